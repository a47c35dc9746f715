/*
 * Draws a row of small squares in three equal groups and keeps the counts that decide how each
 * square looks. set_pips clamps and stores the counts, then asks for a repaint; paintEvent passes
 * them to the static paint, which other code can also call with its own painter. strip_width and
 * paint lay out the same steps and gaps, so they must change together.
 */
#include "art/pip_strip.h"

#include "kit/palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

PipStrip::PipStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Pips"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int PipStrip::strip_width(int per_tier)
{
    const int per = std::clamp(per_tier, 1, PER_MOST);
    // For 3 ranks a group is 3 * 8 - 2 = 22 wide, and the strip 3 * 22 + 12 = 78.
    return 3 * (per * (PIP + PIP_GAP) - PIP_GAP) + 2 * GROUP_GAP;
}

QColor PipStrip::edge(bool open)
{
    if (Pal::new_look()) return open ? QColor(Pal::NEW_DIM) : QColor(Pal::NEW_LINE_2);
    return open ? QColor(Pal::INK_400) : QColor(Pal::INK_600);
}

void PipStrip::set_pips(int per_tier, int solid, int light, int unlocked)
{
    const int per = std::clamp(per_tier, 1, PER_MOST);
    const int top = 3 * per;
    const int s = std::clamp(solid, 0, top);
    // A light count below the solid one is raised to it, since light counts from the first pip.
    const int l = std::clamp(light, s, top);
    const int u = std::clamp(unlocked, 0, 2);
    if (per == per_ && s == solid_ && l == light_ && u == unlocked_) return;
    // Only the ranks per tier change the size hint; the other counts need just a repaint.
    const bool resize = per != per_;
    per_ = per;
    solid_ = s;
    light_ = l;
    unlocked_ = u;
    if (resize) updateGeometry();
    update();
}

void PipStrip::set_fill(bool on)
{
    if (fill_ == on) return;
    fill_ = on;
    setSizePolicy(on ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

QSize PipStrip::sizeHint() const { return QSize(strip_width(per_), strip_height()); }

QSize PipStrip::minimumSizeHint() const { return sizeHint(); }

void PipStrip::paint(QPainter& p, const QRectF& rect, int per_tier, int solid, int light, int unlocked)
{
    const int per = std::clamp(per_tier, 1, PER_MOST);
    const QColor sea = Pal::SEA;
    const double y = rect.top() + std::floor((rect.height() - PIP) / 2.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 3 * per; ++i) {
        const int t = i / per;
        const int k = i % per;
        // With 5 ranks per tier, pip 7 is t 1, k 2, at 1 * 44 + 2 * 8 = 60 from the left.
        const double x = rect.left() + t * (per * (PIP + PIP_GAP) - PIP_GAP + GROUP_GAP) + k * (PIP + PIP_GAP);
        const QRectF box(x, y, PIP, PIP);
        if (i < solid) {
            p.fillRect(box, sea);
        } else if (i < light) {
            p.fillRect(box, Pal::alpha(sea, 0.3));
            p.setPen(QPen(sea, 1.0));
            p.setBrush(Qt::NoBrush);
            // The half-pixel inset keeps the one-pixel outline inside the box of a filled pip.
            p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        } else {
            p.setPen(QPen(edge(t <= unlocked), 1.0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    p.restore();
}

void PipStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(rect()), per_, solid_, light_, unlocked_);
}
