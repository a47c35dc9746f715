#pragma once
// A chip of the command bar: a square kit button that draws its own text, the words first and
// the short key faint after them ("H·Hold position" shows Hold position, then a faint H). Every
// press is reported with its button, modifiers and whether it was a double click.

#include "kit/kit_button.h"

#include <QString>

class CommandChip : public KitButton {
    Q_OBJECT
public:
    explicit CommandChip(const QString& text, bool toggle, QWidget* parent = nullptr);
    // The words and the key of a chip text (see the class comment); the key is "" without "·".
    struct Parts {
        QString words;
        QString key;
    };
    static Parts parts(const QString& text);
    // Sets the pressed look without emitting.
    void set_pressed(bool on);
    // The chip's own tint (a flash mixes it toward the warning colour); white at rest.
    void set_tint(const QColor& tint);
    QColor tint() const { return tint_; }
    // The bar's edit look: the chip paints at scale 1 through a painter scaled by `scale`, at
    // `opacity`; the bar gives it its scaled place.
    void set_look(double scale, double opacity);
    double look_scale() const { return scale_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void pressed_with(Qt::MouseButton button, Qt::KeyboardModifiers mods, bool double_click);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // A deferred finger press, played back once it is a tap or a hold.
    void _replay(QMouseEvent* event);
    QColor tint_{255, 255, 255};
    double scale_ = 1.0, opacity_ = 1.0;
};
