/*
 * Paints a standing as a marker on a strip of coloured bands, with optional marks for a later
 * value and a goal, and puts the same numbers into the tooltip. show_value stores the values and
 * asks for a repaint; paintEvent turns them into positions through x_of. The marker and the level
 * word both go through shown, so they agree with the one decimal in the text.
 */
#include "art/standing_bar.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_card_host.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double REACH = 0.000001;

// NONE and anything below it mean that no value was given; NaN fails the test too.
bool given(double v) { return v > StandingBar::NONE; }
}  // namespace

StandingBar::Greys StandingBar::greys()
{
    if (Pal::new_look())
        return {QColor(Pal::NEW_LINE_2), Pal::alpha(Pal::NEW_LINE_2, 0.6), Pal::alpha(Pal::NEW_DIM, 0.6)};
    return {Pal::INK_500, Pal::alpha(Pal::INK_500, 0.6), Pal::alpha(Pal::INK_300, 0.6)};
}

QColor StandingBar::band_colour(int i)
{
    switch (i) {
    case 0: return Pal::relation(QStringLiteral("kos"));
    case 1: return Pal::FLARE;
    case 2: return greys().neutral;
    default: return Pal::MOSS;
    }
}

// The limits are steps of one decimal, so callers round with shown first: 4.96 becomes 5.0 and is
// Friendly, while unrounded it would be Neutral. REACH absorbs floating-point error at a limit.
QString StandingBar::_level(double v)
{
    if (v >= 5.0 - REACH) return QStringLiteral("Friendly");
    if (v >= -2.4 - REACH) return QStringLiteral("Neutral");
    if (v >= -4.9 - REACH) return QStringLiteral("Hostile");
    return QStringLiteral("KOS");
}

double StandingBar::shown(double v)
{
    if (!std::isfinite(v)) return v;
    bool ok = false;
    const double r = QString::asprintf("%.1f", v).toDouble(&ok);
    return ok ? r : v;
}

// Values outside LOW to HIGH are held at the ends of the bar, and NaN lands on the zero line.
double StandingBar::x_of(double v, double w)
{
    const double c = std::isnan(v) ? 0.0 : std::clamp(v, LOW, HIGH);
    return (c - LOW) / (HIGH - LOW) * w;
}

QString StandingBar::effect(double now, double after, double goal, const QString& label)
{
    QString out = QString::asprintf("%+.1f", now) + QStringLiteral(" (%1)").arg(label.isEmpty() ? _level(shown(now)) : label);
    if (given(after)) out += QString::asprintf(", after: %+.1f", after);
    if (given(goal)) out += QString::asprintf(", goal needs %.1f", goal);
    return out;
}

StandingBar::StandingBar(QWidget* parent) : QWidget(parent), tint_(Pal::PEARL)
{
    setObjectName(QStringLiteral("StandingBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(Kit::tip(QStringLiteral("Standing"), effect(value_, ghost_, tick_, QString())));
}

void StandingBar::show_value(double now, const QColor& colour, double after, double goal, const QString& label)
{
    const QString tip = Kit::tip(QStringLiteral("Standing"), effect(now, after, goal, label));
    // Comes before the early return because a new label changes the tip but nothing that is
    // painted.
    if (tip != toolTip()) setToolTip(tip);
    if (now == value_ && colour == tint_ && after == ghost_ && goal == tick_) return;
    value_ = now;
    tint_ = colour;
    ghost_ = after;
    tick_ = goal;
    update();
}

QSize StandingBar::sizeHint() const { return minimumSizeHint(); }

QSize StandingBar::minimumSizeHint() const { return QSize(320, 22); }

void StandingBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double w = width();
    const double h = height();
    const Greys g = greys();
    // At the hinted height of 22 the strip is 14 px high, so the markers stand out above and below
    // it.
    const QRectF strip(0.0, 4.0, w, std::max(0.0, h - 8.0));
    for (int i = 0; i < int(BANDS.size()); ++i) {
        const double a = x_of(BANDS[i].lower, w);
        const double b = x_of(BANDS[i].upper, w);
        p.fillRect(QRectF(a, strip.top(), b - a, strip.height()), Pal::alpha(band_colour(i), 0.22));
    }
    p.setPen(QPen(g.edge, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(strip.adjusted(0.5, 0.5, -0.5, -0.5));
    p.fillRect(QRectF(x_of(0.0, w), 2.0, 1.0, std::max(0.0, h - 4.0)), g.zero);
    // Order matters from here: the goal lies lowest, the see-through later value over it and the
    // current value on top.
    if (given(tick_)) p.fillRect(QRectF(x_of(tick_, w) - 1.0, 0.0, 2.0, h), QColor(Pal::PEARL));
    if (given(ghost_)) p.fillRect(QRectF(x_of(ghost_, w) - 3.0, 2.0, 6.0, std::max(0.0, h - 4.0)), Pal::alpha(tint_, 0.35));
    p.fillRect(QRectF(x_of(shown(value_), w) - 4.0, 0.0, 8.0, h), tint_);
}

bool StandingBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        TipCardHost::show_plain(this, toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        // Returning true ends the handling here, so QWidget doesn't show its own tooltip as well.
        return true;
    }
    return QWidget::event(event);
}

// Ignored mouse events pass to the parent, so a click on the bar reaches what holds it. Making the
// bar transparent to the mouse would cost it its tooltip.
void StandingBar::mousePressEvent(QMouseEvent* event) { event->ignore(); }
void StandingBar::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }
void StandingBar::mouseDoubleClickEvent(QMouseEvent* event) { event->ignore(); }
void StandingBar::mouseMoveEvent(QMouseEvent* event) { event->ignore(); }
