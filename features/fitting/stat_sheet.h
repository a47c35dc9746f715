#pragma once
// The stat details popup: a stat's current reading, its value after the previewed change, a
// note, and one button per fitted module that feeds it (each opens that module).

#include "engine/var.h"

#include <QRectF>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class TipButton;
class TipLabel;

class StatSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr QSizeF SIZE{396.0, 340.0};

    explicit StatSheet(QWidget* parent = nullptr);

    void show_stat(const QString& label, const QString& value, const QString& preview, const engine::Array& sources,
                   const QRectF& room, const QRectF& anchor, const QString& note = QString());
    void fit_stat(const QRectF& room, const QRectF& anchor);
    // Where the sheet stands for a room and an anchor (the parent's coordinates).
    static QRect place(const QRectF& room, const QRectF& anchor, bool phone);
    static QString source_caption(const engine::Dict& source);
    TipButton* close_button() const { return close_; }
    int generation() const { return generation_; }

Q_SIGNALS:
    void source_asked(const QString& item_id);
    void hidden();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    TipLabel* title_ = nullptr;
    TipButton* close_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* rows_box_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QRect placed_;
    int generation_ = 0;
};
