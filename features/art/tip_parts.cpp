/*
 * Makes and dresses the small widgets that tips are put together from. Font sizes pass through
 * Kit::text_px with the compact setting, while the kit_px property keeps the size before that
 * step.
 */
#include "art/tip_parts.h"

#include "kit/elide_label.h"
#include "kit/kit_theme.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QFontMetricsF>

// A px of 0 or less means the type's own size. Without a theme, the kit's body font, body size and
// default ink stand in, so a label comes out either way.
TipLabel* TipParts::typed(const QString& text, const QString& type, int px)
{
    auto* l = new TipLabel(text);
    KitTheme* theme = KitTheme::of(nullptr);
    const QFont f = theme ? theme->font(type) : Kit::body_font();
    const int size = px > 0 ? px : (theme ? theme->font_size(type) : Pal::BODY_PX);
    l->setFont(Kit::sized(f, Kit::text_px(size, Kit::compact())));
    l->setProperty("theme_type", type);
    l->setProperty("kit_px", size);
    set_ink(l, theme ? theme->colour(type, "font_color", Pal::NEW_TEXT) : QColor(Pal::NEW_TEXT));
    return l;
}

TipLabel* TipParts::caps(const QString& text, const QColor& tone) { return Kit::caps(text, nullptr, tone); }

TipLabel* TipParts::numeral(const QString& text, int px)
{
    TipLabel* l = Kit::numeral(text, false, nullptr);
    QFont f = l->font();
    f.setPixelSize(Kit::text_px(px, Kit::compact()));
    l->setFont(f);
    l->setProperty("kit_px", px);
    return l;
}

// The cut is measured with the label's font at this moment, so set the font first; a later change
// of font or width needs a new call.
void TipParts::elide(QLabel* label, const QString& text, double width)
{
    const QFontMetricsF fm(label->font());
    label->setText(fm.elidedText(text, Qt::ElideRight, width));
    label->setAccessibleName(text);
}

QWidget* TipParts::hairline(double width)
{
    auto* line = new QWidget();
    line->setObjectName(QStringLiteral("Hairline"));
    line->setFixedSize(int(width), 1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, Kit::tip_hairline());
    line->setPalette(pal);
    line->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    return line;
}

void TipParts::set_ink(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

// Copies what makes up the look, the kit's marks included through the dynamic properties, then
// deletes the model. The caller's pointer to the model is dead after this call.
ElideLabel* TipParts::eliding(TipLabel* model)
{
    auto* l = new ElideLabel(model->text());
    l->setFont(model->font());
    l->setPalette(model->palette());
    l->setObjectName(model->objectName());
    l->setAlignment(model->alignment());
    for (const QByteArray& name : model->dynamicPropertyNames()) l->setProperty(name.constData(), model->property(name.constData()));
    delete model;
    return l;
}
