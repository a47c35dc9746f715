#pragma once
// A kit label that wears a box behind its text (pills, toasts) and can fade as a whole.
// Its text is always plain text.

#include "kit/box_style.h"
#include "kit/tip_label.h"

class KitBoxLabel : public TipLabel {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE set_alpha)
public:
    explicit KitBoxLabel(const QString& text = QString(), QWidget* parent = nullptr);

    void set_box(BoxRef box);
    BoxRef box() const { return box_; }
    // 0 draws nothing, 1 draws fully; the text colour and the box fade together.
    double alpha() const { return alpha_; }
    void set_alpha(double a);
    // The text colour at full alpha.
    void set_tone(const QColor& tone);
    QColor tone() const { return tone_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync_margins();
    void sync_palette();
    BoxRef box_;
    QMetaObject::Connection watched_;
    double alpha_ = 1.0;
    QColor tone_;
};
