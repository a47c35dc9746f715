#pragma once
// A kit button: a QAbstractButton that paints itself from its own looks or its theme's, with
// the shared press scale. Its tooltip is always the plain one (TipButton adds cards).

#include "kit/box_style.h"

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QImage>

class KitTheme;
class QHelpEvent;

class KitButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit KitButton(QWidget* parent = nullptr);

    // The theme type the button reads when it has no look of its own for a state:
    // "Button", "QuietButton" or "ArtButton".
    QString variation = "Button";

    // State names: "normal", "hover", "pressed", "hover_pressed", "disabled", "focus".
    QString state() const;
    void set_box(const QString& state, BoxRef box);
    BoxRef box(const QString& state) const;  // own look, else the theme's
    bool has_own_box(const QString& state) const { return boxes_.contains(state); }
    void set_text_colour(const QString& state, const QColor& colour);
    QColor text_colour(const QString& state) const;
    void set_icon_tints(const QColor& rest, const QColor& lit);
    QColor icon_tint(const QString& state) const;
    void set_icon_image(const QImage& icon);
    QImage icon_image() const { return icon_; }
    // The button's own text size; 0 shows the theme's default size.
    void set_px(int px);
    int px() const { return px_; }
    QFont draw_font() const;
    double press_scale() const;
    KitTheme* theme() const;

    // The text starts at the left of the content instead of its centre; with elide an
    // overlong text ends in an ellipsis, and the button may shrink below its text.
    bool text_left = false;
    bool elide = false;
    // The text as drawn at the present size.
    QString shown_text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Where the icon and text go: inside the present look's content margins.
    virtual QRectF text_room() const;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    virtual void show_tooltip(QHelpEvent* event);

private:
    int icon_width() const;
    QHash<QString, BoxRef> boxes_;
    QHash<QString, QColor> text_colours_;
    QColor tint_rest_, tint_lit_;
    QImage icon_;
    int px_ = 0;
};
