/*
 * Shared helpers for the look of the skills widgets: setters that write only on a change, two
 * cached fonts, small label builders, and the waiting and dimmed states. The put_ functions ignore
 * a null widget and compare first, so a refresh can call them freely without causing needless
 * relayout or repaint. wait_tint() and strength() keep their state on the widget itself, in
 * dynamic properties and in its graphics effect, so callers need not remember it.
 */
#include "skills/skill_looks.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

void SkillLooks::put_text(QLabel* label, const QString& text)
{
    if (label && label->text() != text) label->setText(text);
}

void SkillLooks::put_tip(QWidget* widget, const QString& tip)
{
    if (widget && widget->toolTip() != tip) widget->setToolTip(tip);
}

void SkillLooks::put_shown(QWidget* widget, bool shown)
{
    // isHidden() is the widget's own setting, whereas isVisible() is also false while a parent is
    // hidden and would mislead this comparison. Equal values mean the state is the wrong way
    // round.
    if (widget && widget->isHidden() == shown) widget->setVisible(shown);
}

void SkillLooks::tone(QLabel* label, const QColor& colour)
{
    if (!label) return;
    // The comparison uses the colour after Kit::ink(), since that is what the palette stores.
    const QColor c = Kit::ink(colour);
    if (label->palette().color(QPalette::WindowText) == c) return;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, c);
    label->setPalette(pal);
}

namespace {

// Filled by _bold() at first use, once the fonts are ready, and reused from then on.
std::optional<QFont>& bold_face()
{
    static std::optional<QFont> f;
    return f;
}

std::optional<QFont>& title_face()
{
    static std::optional<QFont> f;
    return f;
}

}  // namespace

void SkillLooks::_bold(QLabel* label)
{
    if (!label || !Pal::new_look() || !Kit::new_fonts_ready()) return;
    if (!bold_face()) bold_face() = Kit::with_fallbacks(Kit::_file_font(Kit::new_font_path(QStringLiteral("body"), 600)));
    QFont f = *bold_face();
    // Qt reports a pixel size of -1 for a font set in points; the body size stands in then.
    f.setPixelSize(label->font().pixelSize() > 0 ? label->font().pixelSize() : Kit::text_px(Pal::BODY_PX));
    label->setFont(f);
}

void SkillLooks::_title_font(QLabel* label, int px)
{
    if (!label) return;
    if (Pal::new_look() && Kit::new_fonts_ready()) {
        if (!title_face())
            title_face() = Kit::with_fallbacks(Kit::_file_font(Kit::new_font_path(QStringLiteral("face"), 600)));
        label->setFont(Kit::sized(*title_face(), px));
    } else {
        label->setFont(Kit::sized(label->font(), px));
    }
    label->setProperty("kit_px", px);
}

TipLabel* SkillLooks::_dim_note(QBoxLayout* into, const QString& text)
{
    TipLabel* l = Kit::label(text, Pal::LABEL_PX);
    l->setWordWrap(true);
    l->setMinimumWidth(120);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tone(l, Pal::NEW_DIM);
    if (into) into->addWidget(l, 1, Qt::AlignVCenter);
    return l;
}

TipLabel* SkillLooks::bonus_column(const QString& caption, const QColor& colour, QBoxLayout* into, bool column_head)
{
    auto* col = new QWidget();
    auto* box = new QVBoxLayout(col);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(1);
    TipLabel* cap = column_head ? Kit::column_head(caption, nullptr, colour) : Kit::caps(caption, nullptr, colour);
    cap->setObjectName(QStringLiteral("Caption"));
    box->addWidget(cap);
    TipLabel* value = Kit::label(QString(), Pal::LABEL_PX);
    // The object name depends on the caption's exact text, so rewording "Current" at a caller also
    // renames the value label.
    value->setObjectName(caption == QLatin1String("Current") ? QStringLiteral("Current") : QStringLiteral("NextValue"));
    value->setWordWrap(true);
    tone(value, Pal::INK_200);
    box->addWidget(value);
    box->addStretch(1);
    if (into) into->addWidget(col, 1);
    return value;
}

void SkillLooks::wait_tint(TipButton* b, bool waiting)
{
    if (!b) return;
    // The resting colours are saved on the first call only; saving them again during a wait would
    // make the tint permanent.
    if (!b->property("rest_kept").toBool()) {
        b->setProperty("rest_kept", true);
        b->setProperty("rest_normal", b->text_colour(QStringLiteral("normal")));
        b->setProperty("rest_disabled", b->text_colour(QStringLiteral("disabled")));
    }
    const QColor normal = waiting ? QColor(Pal::INK_300) : b->property("rest_normal").value<QColor>();
    const QColor disabled = waiting ? QColor(Pal::INK_300) : b->property("rest_disabled").value<QColor>();
    if (b->text_colour(QStringLiteral("normal")) != normal) b->set_text_colour(QStringLiteral("normal"), normal);
    if (b->text_colour(QStringLiteral("disabled")) != disabled) b->set_text_colour(QStringLiteral("disabled"), disabled);
    b->setProperty("waiting_tint", waiting);
}

void SkillLooks::strength(QWidget* w, double alpha)
{
    if (!w) return;
    // An effect of another type casts to null, so full strength leaves it alone, while dimming
    // replaces it.
    auto* fx = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    if (alpha >= 1.0) {
        // Qt deletes the removed effect, so a later dimming makes a new one.
        if (fx) w->setGraphicsEffect(nullptr);
        return;
    }
    if (fx && std::abs(fx->opacity() - alpha) < 1e-6) return;
    if (!fx) {
        fx = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(fx);
    }
    fx->setOpacity(alpha);
}

void SkillLooks::tap(QWidget* control, bool phone)
{
    const int t = int(Kit::TAP_PX);
    Kit::tap_min(control, phone ? QSize(t, t) : QSize(0, 0));
}
