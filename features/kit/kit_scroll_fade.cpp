/*
 * Fades the top and bottom edges of a scroll area where content continues out of sight, in the
 * colour of the panel behind it. The fade is a child of the area and keeps a mouse-transparent
 * layer over it, which an event filter holds at the right size and stacking. Scrolling and layout
 * events only ask that layer to repaint; its paint event calls draw, which reads the scroll
 * position, depth and backdrop afresh, so no drawing state can go stale.
 */
#include "kit/kit_scroll_fade.h"

#include "kit/palette.h"
#include "kit/surface_box.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* FADE_KEY = "kit_edge_fade";
constexpr const char* PANEL_BOX_KEY = "kit_panel_box";
}  // namespace

// The fade's own drawing layer: a child of the scroll area above its other children.
class KitScrollFade::Layer : public QWidget {
public:
    Layer(KitScrollFade* fade, QWidget* parent) : QWidget(parent), fade_(fade)
    {
        setObjectName("KitEdgeFade");
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setAttribute(Qt::WA_NoSystemBackground, true);
        setFocusPolicy(Qt::NoFocus);
        setProperty("kit_z", KitScrollFade::ON_TOP);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!fade_) return;
        QPainter p(this);
        fade_->draw(p);
    }

private:
    QPointer<KitScrollFade> fade_;
};

KitScrollFade* KitScrollFade::attach(QAbstractScrollArea* target)
{
    if (!target) return nullptr;
    // The constructor stores the fade in this property, so attaching twice returns the first fade
    // instead of stacking a second.
    if (auto* old = qobject_cast<KitScrollFade*>(target->property(FADE_KEY).value<QObject*>())) return old;
    return new KitScrollFade(target);
}

KitScrollFade::KitScrollFade(QAbstractScrollArea* target) : QObject(target), scroll_(target)
{
    target->setProperty(FADE_KEY, QVariant::fromValue<QObject*>(this));
    layer_ = new Layer(this, target);
    target->installEventFilter(this);
    QScrollBar* bar = target->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &KitScrollFade::paint);
    connect(bar, &QScrollBar::rangeChanged, this, &KitScrollFade::paint);
    // The bars are filtered too, because showing, hiding or resizing one moves the edges that the
    // fade is drawn against.
    bar->installEventFilter(this);
    target->horizontalScrollBar()->installEventFilter(this);
    place();
}

KitScrollFade::~KitScrollFade()
{
    // The layer is a child of the scroll area, which may have deleted it already; the pointer is
    // then null and the delete does nothing.
    delete layer_.data();
}

void KitScrollFade::place()
{
    if (!layer_ || !scroll_) return;
    layer_->setGeometry(scroll_->rect());
    restack();
    layer_->show();
}

void KitScrollFade::restack()
{
    if (!layer_ || !scroll_) return;
    // The fade draws above the area's children, except those of a higher draw order (kit_z),
    // which stand above it in their order.
    layer_->raise();
    QList<QWidget*> over;
    for (QObject* o : scroll_->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != layer_ && w->property("kit_z").toInt() > ON_TOP) over << w;
    // Raising in ascending order leaves the highest kit_z on top. The stable sort keeps children
    // of equal order as they stood.
    std::stable_sort(over.begin(), over.end(),
                     [](QWidget* a, QWidget* b) { return a->property("kit_z").toInt() < b->property("kit_z").toInt(); });
    for (QWidget* w : over) w->raise();
}

bool KitScrollFade::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::Show:
    case QEvent::Hide:
        // Only a new size of the area itself moves the layer; the other events need just a
        // repaint.
        if (watched == scroll_ && event->type() == QEvent::Resize) place();
        paint();
        break;
    case QEvent::ChildAdded:
        // A child added later must not cover the fade, unless its draw order is higher (read
        // once the child is made).
        if (watched == scroll_ && layer_) QMetaObject::invokeMethod(this, &KitScrollFade::restack, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // The filter only observes, so each event still reaches its widget.
    return false;
}

QPair<bool, bool> KitScrollFade::clipped() const
{
    if (!scroll_) return {false, false};
    const QScrollBar* bar = scroll_->verticalScrollBar();
    const double v = bar->value();
    const double m = bar->maximum() + bar->pageStep();  // the range maximum in page units
    const double hidden = m - bar->pageStep();
    // The half-unit margins keep an edge clear when the view rests at it. With a maximum of 300,
    // value 0 fades only the bottom, 150 both edges and 300 only the top; a maximum of 0 fades
    // neither.
    return {v > 0.5, hidden > 0.5 && v < hidden - 0.5};
}

double KitScrollFade::depth() const
{
    if (!scroll_) return 0.0;
    const QScrollBar* hbar = scroll_->horizontalScrollBar();
    const double floor_y = scroll_->height() - (hbar->isVisible() ? hbar->height() : 0);
    // The depth is capped by a share of the visible height, so a low area is not swallowed by its
    // fades: off the phone, 40 pixels of height allow at most 10 for each edge.
    return phone ? std::min(PHONE_DEPTH, floor_y * PHONE_SHARE) : std::min(DEPTH, floor_y * 0.25);
}

void KitScrollFade::paint()
{
    if (!layer_ || !scroll_) return;
    layer_->update();
}

void KitScrollFade::draw(QPainter& p)
{
    if (!scroll_) return;
    const QScrollBar* vbar = scroll_->verticalScrollBar();
    const QScrollBar* hbar = scroll_->horizontalScrollBar();
    const double bar_w = vbar->isVisible() ? vbar->width() : 0;
    const double floor_y = scroll_->height() - (hbar->isVisible() ? hbar->height() : 0);
    // In a right-to-left layout the vertical bar stands on the left, so the fade starts after it.
    const double x = scroll_->layoutDirection() == Qt::RightToLeft ? bar_w : 0.0;
    const double w = scroll_->width() - bar_w;
    const double d = depth();
    if (w <= 0 || d <= 0) return;

    const QColor back = backdrop();
    auto at = [&back](double a) {
        QColor c = back;
        c.setAlphaF(std::clamp(a, 0.0, 1.0));
        return c;
    };
    // Each edge has three zones going inward: a thin rim of constant alpha, a gradient from the
    // rim to the knee, and a longer one from the knee to clear. The clear end keeps the backdrop's
    // colour and drops only its alpha, so the fade does not shift in hue.
    const double solid = edge_alpha(back);
    const QColor knee = at(solid * KNEE_ALPHA), clear = at(0.0), rim = at(EDGE_ALPHA);
    const double near_d = d * KNEE;
    // At most half of the near zone goes to the rim, which leaves room for the gradient beside it
    // when the depth is small.
    const double rim_d = std::min(EDGE_PX, near_d * 0.5);

    auto band = [&](double top, double h, const QColor& c0, const QColor& c1) {
        if (h <= 0) return;
        QLinearGradient g(0, top, 0, top + h);
        g.setColorAt(0, c0);
        g.setColorAt(1, c1);
        p.fillRect(QRectF(x, top, w, h), g);
    };
    const auto [top_clip, bottom_clip] = clipped();
    if (top_clip) {
        band(0, rim_d, rim, rim);
        band(rim_d, near_d - rim_d, rim, knee);
        band(near_d, d - near_d, knee, clear);
    }
    // The same zones mirrored, ending at floor_y so that they stop above a visible horizontal bar.
    if (bottom_clip) {
        band(floor_y - d, d - near_d, clear, knee);
        band(floor_y - near_d, near_d - rim_d, knee, rim);
        band(floor_y - rim_d, rim_d, rim, rim);
    }
}

QColor KitScrollFade::backdrop() const
{
    // The nearest ancestor with a usable box gives the colour. A flat box that does not draw its
    // centre shows what lies behind it, so the search goes on past it.
    for (QWidget* w = scroll_ ? scroll_->parentWidget() : nullptr; w; w = w->parentWidget()) {
        QObject* box = w->property(PANEL_BOX_KEY).value<QObject*>();
        if (!box) continue;
        if (auto* surface = qobject_cast<SurfaceBox*>(box)) return surface->drawn_fill();
        if (auto* flat = qobject_cast<FlatBox*>(box); flat && flat->draw_center()) return flat->fill();
    }
    return Pal::INK_900;
}

// A nearly transparent backdrop still gets a fade of MIN_ALPHA, and an opaque one is held to
// ALPHA.
double KitScrollFade::edge_alpha(const QColor& tone) { return std::clamp(double(tone.alphaF()), MIN_ALPHA, ALPHA); }
