#pragma once
// The application's style: the stock controls (text fields, combo boxes and their lists, spin
// boxes, scroll bars, popup menus, check boxes) drawn from the kit theme's boxes and colours, so
// that none shows the toolkit's light greys and blue highlights. A text field draws the box it
// wears (the lit box of its hover light while that is on), a lighter edge on hover and the
// theme's focus ring. Combo lists drop below their box, ten rows at most. A menu marked
// TAP_ROWS has rows of at least a tap's height, a hairline between them.

#include <QProxyStyle>

class KitStyle : public QProxyStyle {
    Q_OBJECT
public:
    KitStyle();

    // The menu property that asks for tap-sized rows.
    static constexpr const char* TAP_ROWS = "kit_tap_rows";

    // Makes the kit style the application's (once; later calls do nothing).
    static void install();
    // The kit's palette: the theme's fills, lines and text colours for every role.
    static QPalette kit_palette();

    QPalette standardPalette() const override;
    void polish(QPalette& palette) override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override;
    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size, const QWidget* w) const override;
    int styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override;

private:
    void draw_field(QPainter* p, const QRect& r, const QStyleOption* opt, const QWidget* w) const;
    void draw_chevron(QPainter* p, const QRect& r, bool up, const QColor& tone) const;
};
