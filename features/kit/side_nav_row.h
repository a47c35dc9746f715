#pragma once
// A row of the side navigation: a quiet kit button whose text is left-aligned and ends in an
// ellipsis before its optional count at the right end.

#include "kit/tip_button.h"

class QLabel;

class SideNavRow : public TipButton {
    Q_OBJECT
public:
    explicit SideNavRow(QWidget* parent = nullptr);

    // The count at the right end; an empty text takes it away.
    void set_count(const QString& text);
    QLabel* count_label() const;
    // The right text margin the row's boxes keep.
    double right_margin() const;
    // A row shrinks to its margins: its text clips with an ellipsis instead of widening it.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The count label's least size changed: the row restyles itself to make room.
    void room_changed();

protected:
    QRectF text_room() const override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place_count();
};
