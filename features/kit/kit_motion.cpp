/*
 * Panels are animated by drives that a single hub advances on every frame loop tick, together with
 * the tweens. While a panel moves, its live widget is veiled and a picture of it moves on an
 * overlay above the window; a closing panel leaves a ghost picture that outlives the hide. Show
 * and hide events enter through Watch, which picks the spring path or the workspace path. A hide
 * records the pose at once but defers the closing decision, so a panel that returns or is replaced
 * in the meantime can be told from one that really closed.
 */
#include "kit/kit_motion.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/kit_ghost.h"
#include "kit/motion_drag.h"
#include "kit/motion_press_note.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "kit/kit.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLayout>

#include <algorithm>
#include <cmath>

namespace {

// The address serves as an identity only: ids are compared with each other and are not turned back
// into pointers.
quintptr id_of(const QObject* o) { return reinterpret_cast<quintptr>(o); }

// The drives of attached panels, their workspace drives and their ghosts live with the scene.
QHash<const QObject*, KitMotion::PanelRef>& drives()
{
    // The keys are bare addresses, so attach() removes a panel's entries when it is destroyed;
    // otherwise a later widget at the same address would inherit old state.
    static QHash<const QObject*, KitMotion::PanelRef> d;
    return d;
}

QHash<const QObject*, KitMotion::WorkspaceRef>& workspaces()
{
    static QHash<const QObject*, KitMotion::WorkspaceRef> w;
    return w;
}

QHash<const QObject*, KitMotion::DriveRef>& ghosts()
{
    static QHash<const QObject*, KitMotion::DriveRef> g;
    return g;
}

QHash<const QObject*, std::function<bool()>>& gates()
{
    static QHash<const QObject*, std::function<bool()>> g;
    return g;
}

// The hub lives for the run (on the application); the overlay lives with the scene.
QPointer<KitMotion::Hub> g_hub;
QPointer<QWidget> g_overlay;

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Besides empty rectangles this rejects NaN and infinite ones, so callers can divide by the width
// and height afterwards.
bool has_area(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()) &&
           r.width() > 0 && r.height() > 0;
}

// Caps the length and keeps the direction: (30, 40) has length 50, so with a limit of 25 it
// becomes (15, 20). Shorter vectors pass unchanged.
QPointF shorten(const QPointF& p, double most)
{
    const double len = std::hypot(p.x(), p.y());
    return len > most && len > 0 ? p * (most / len) : p;
}

// Hides the panel's own drawing while its picture moves; the panel keeps its place and input.
bool veil(QWidget* panel, bool on)
{
    if (!panel) return false;
    auto* mine = panel->property("kit_motion_veil").toBool() ? panel->graphicsEffect() : nullptr;
    // An effect that another part put on the panel is never replaced: the panel then shows at rest.
    if (on && !mine && panel->graphicsEffect()) return false;
    // Zero opacity is used rather than hide(), since hiding would send a Hide event that Watch
    // takes for a close.
    if (on && !mine) {
        auto* e = new QGraphicsOpacityEffect(panel);
        e->setOpacity(0.0);
        panel->setGraphicsEffect(e);
        panel->setProperty("kit_motion_veil", true);
    } else if (!on && mine) {
        // Qt deletes the old effect when it is replaced by null, so no separate delete is needed.
        panel->setGraphicsEffect(nullptr);
        panel->setProperty("kit_motion_veil", false);
    }
    return true;
}

// Whether a panel's moving picture can be drawn: its window holds the motion overlay.
bool drawable(const QWidget* panel)
{
    // Asking for the overlay also creates it, or fits and raises it over the current window, so
    // this test has side effects.
    QWidget* ov = KitMotion::overlay();
    return panel && ov && ov->parentWidget() && panel->window() == ov->parentWidget();
}

// A picture of the panel as it is drawn now (its moving picture while one shows).
// The picture that stands in for a panel now, of either of its drives.
KitGhost* stand_in_of(const QWidget* panel)
{
    if (const KitMotion::PanelRef d = KitMotion::drive_of(panel); d && d->stand_in) return d->stand_in;
    if (const KitMotion::WorkspaceRef w = KitMotion::workspace_of(panel); w && w->stand_in) return w->stand_in;
    return nullptr;
}

QPixmap picture_of(QWidget* panel)
{
    if (!panel) return {};
    if (KitGhost* shown = stand_in_of(panel)) return shown->picture();
    // Lay out what changed this frame, so the picture shows the panel as it will be drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (panel->layout()) panel->layout()->activate();
    return KitGhost::picture_of(panel);
}

// The overlay owns the ghost as its parent. Drives hold it through guarded pointers, because the
// overlay can be deleted with its pictures in it.
KitGhost* make_ghost(const QPixmap& pic, const QRectF& at, const char* name)
{
    QWidget* host = KitMotion::overlay();
    auto* g = new KitGhost(host, pic, at);
    g->setObjectName(QString::fromLatin1(name));
    g->setFocusPolicy(Qt::NoFocus);
    if (host) host->raise();
    return g;
}

// The moving picture that stands in for a panel while the panel's own drawing is veiled; false
// when none can show (the panel then stands at rest).
bool raise_stand_in(QPointer<KitGhost>& stand_in, QWidget* node)
{
    if (stand_in) return true;
    if (!drawable(node)) return false;
    // The picture has to be taken before the veil goes on, or it would be a picture of a fully
    // transparent panel. If another effect blocks the veil, the picture is dropped and the panel
    // stays visible.
    const QPixmap pic = picture_of(node);
    if (!veil(node, true)) return false;
    stand_in = make_ghost(pic, KitMotion::rest_rect(node), "MotionStandIn");
    return true;
}

double box_radius(const QWidget* panel)
{
    const auto surface = Kit::_surface_of(panel);
    return surface ? double(surface->radius()) : double(Kit::FRAME_RADIUS);
}

double box_cut(const QWidget* panel)
{
    const auto surface = Kit::_surface_of(panel);
    return surface ? double(surface->cut()) : 0.0;
}

// Watches an attached panel's own visibility.
class Watch : public QObject {
public:
    // The filter is a child of the panel it watches, so it goes away with it and needs no removal.
    explicit Watch(QWidget* panel) : QObject(panel) { panel->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Spontaneous events come from the window system, for example when the window is minimised
        // or restored, and do not mean that the panel was opened or closed.
        if (event->spontaneous()) return false;
        auto* panel = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            // The gate is asked again on each event, so a panel can be shown by one path and
            // hidden by the other; clear_workspace_state() tidies up after that.
            if (KitMotion::workspace_enabled(panel)) KitMotion::_workspace_shown(panel);
            else KitMotion::_shown(panel);
        } else if (event->type() == QEvent::Hide) {
            if (KitMotion::workspace_enabled(panel)) KitMotion::_workspace_hidden(panel);
            else KitMotion::_hidden(panel);
        }
        return false;
    }
};

void install_press_note()
{
    // Both the static initialiser below and attach() call this; the flag keeps the hook from being
    // installed twice.
    static bool done = false;
    if (done) return;
    done = true;
    MotionPressNote::install([](QWidget* w) { KitMotion::note_press(w); });
}

const bool g_press_note = (install_press_note(), true);

}  // namespace

// ---- easing and the spring ----

double KitMotion::ease_out(double t) { return KitTween::eased(Ease::Out, t); }

// Slices are at most 1/240 second: a 1/60 second frame within MAX_STEP gives 4. The 1e-9 stops
// rounding from making that 5, and the minimum of 1 keeps step() from dividing by zero.
int KitMotion::Spring::substeps(double delta)
{
    const double d = std::clamp(std::isfinite(delta) ? delta : 0.0, 0.0, MAX_STEP);
    return std::max(1, int(std::ceil(d * 240.0 - 1e-9)));
}

// Integrates a damped spring with the velocity updated first and the position moved by the new
// velocity, which stays stable at larger steps than the opposite order. A response in seconds sets
// the frequency and zeta the damping, where 1 is critical. A zero, negative or non-finite delta
// leaves both values unchanged.
std::pair<double, double> KitMotion::Spring::step(double x, double v, double target, double response, double zeta,
                                                  double delta)
{
    const double d = std::clamp(std::isfinite(delta) ? delta : 0.0, 0.0, MAX_STEP);
    const double w = 2.0 * M_PI / std::max(response, 0.01);
    const int n = substeps(d);
    const double h = d / n;
    for (int i = 0; i < n; ++i) {
        v += (-w * w * (x - target) - 2.0 * zeta * w * v) * h;
        x += v * h;
    }
    return {x, v};
}

std::pair<QPointF, QPointF> KitMotion::step2(const QPointF& x, const QPointF& v, const QPointF& target,
                                             double response, double zeta, double delta)
{
    const auto a = Spring::step(x.x(), v.x(), target.x(), response, zeta, delta);
    const auto b = Spring::step(x.y(), v.y(), target.y(), response, zeta, delta);
    return {QPointF(a.first, b.first), QPointF(a.second, b.second)};
}

// The three tests differ in reach: still() stops movement but lets fades in place run, instant()
// stops those too, and faded() selects a fade in place of a move. Headless runs count as both
// still and instant.
bool KitMotion::still() { return Kit::_still_ui() || Platform::headless(); }
bool KitMotion::instant() { return Kit::_instant_ui() || Platform::headless(); }
bool KitMotion::faded() { return Kit::fade_only() && !instant(); }

// ---- the drives ----

bool KitMotion::Drive::raise_stand_in() { return ::raise_stand_in(stand_in, node); }

// The picture is hidden at once because deleteLater() leaves it until the event loop runs, and it
// would be drawn over the unveiled panel until then. Repeated calls do no harm.
void KitMotion::Drive::drop_stand_in()
{
    if (stand_in) {
        stand_in->hide();
        stand_in->deleteLater();
    }
    stand_in = nullptr;
    veil(node, false);
}

void KitMotion::Drive::rest()
{
    if (!ghost && node) drop_stand_in();
}

// Ending a panel's drive brings the panel back to its live drawing, while ending a ghost's drive
// discards the picture itself. Clearing node makes a second finish() on the same ghost harmless,
// which _reset() relies on.
void KitMotion::Drive::finish()
{
    if (!ghost) {
        rest();
        return;
    }
    if (node) {
        node->hide();
        node->deleteLater();
    }
    node = nullptr;
}

// ---- the panel drive ----

QPointF KitMotion::PanelDrive::offset_at(double at) const { return from * (at / std::max(rise, 1.0)); }

// Scale runs from s0 at y = rise to 1 at y = 0. With rise 400, s0 0.9 and y 100 it is 0.975. The
// share is clamped here, unlike the offset, so overshoot moves the panel without scaling it past
// either end.
double KitMotion::PanelDrive::scale_at(double at) const
{
    return lerp(1.0, s0, std::clamp(at / std::max(rise, 1.0), 0.0, 1.0));
}

double KitMotion::PanelDrive::vis_scale() const { return scale_at(y) * lerp(1.0, carry_s, carry_k); }

QPointF KitMotion::PanelDrive::vis_offset() const { return offset_at(y) + carry_off * carry_k; }

// The pivot stays in place under scaling. With the rest left edge at 100, a pivot of 50 and scale
// 0.9, the edge moves to 105 and the pivot lands at 105 + 45 = 150, where it was before; the
// offset is then added.
QRectF KitMotion::PanelDrive::visual_rect(const QRectF& rest) const
{
    const double s = vis_scale();
    return QRectF(rest.topLeft() + pivot * (1.0 - s) + vis_offset(), rest.size() * s);
}

// A negative fade means that no fade runs and the panel is opaque. Both curves give 0.9375 at half
// time: fading in gains most of its strength early, and fading out holds it until late.
double KitMotion::PanelDrive::alpha() const
{
    if (fade < 0) return 1.0;
    const double t = std::clamp(fade / QUICK, 0.0, 1.0);
    return fade_in ? 1.0 - std::pow(1.0 - t, 4) : 1.0 - std::pow(t, 4);
}

void KitMotion::PanelDrive::apply()
{
    if (!node) return;
    if (ghost) {
        auto* g = qobject_cast<KitGhost*>(node.data());
        if (!g) return;
        const QSizeF size = g->at().size();
        g->pivot = QPointF(size.width() > 0 ? pivot.x() / size.width() : 0.5,
                           size.height() > 0 ? pivot.y() / size.height() : 0.5);
        // The ghost's picture already shows the pose at y0, so only the change since then is
        // applied. If the panel was at scale 0.95 when caught, the ghost starts at 1.0 rather than
        // shrinking a second time.
        g->set_scale(scale_at(y) / std::max(scale_at(y0), 0.01));
        g->set_offset(offset_at(y) - offset_at(y0));
        g->set_alpha(alpha());
        return;
    }
    const double s = vis_scale();
    const QPointF off = vis_offset();
    const double a = alpha();
    const bool at_rest = std::abs(s - 1.0) < 1e-6 && std::abs(off.x()) < 1e-6 && std::abs(off.y()) < 1e-6 &&
                         a >= 1.0 - 1e-9;
    // At rest the live panel takes over from its picture, so the final frame is the real widget
    // and not a copy.
    if (at_rest) {
        drop_stand_in();
        return;
    }
    if (!raise_stand_in()) return;
    // The rest place is read again on each call, so a layout change or window resize during the
    // move carries the picture along.
    stand_in->set_at(rest_rect(node));
    const QSizeF size = stand_in->at().size();
    stand_in->pivot = QPointF(size.width() > 0 ? pivot.x() / size.width() : 0.5,
                              size.height() > 0 ? pivot.y() / size.height() : 0.5);
    stand_in->set_scale(s);
    stand_in->set_offset(off);
    stand_in->set_alpha(a);
}

// Returning false tells the hub to remove the drive and call finish(), so every ending must leave
// the panel or ghost ready for that.
bool KitMotion::PanelDrive::tick(double delta)
{
    if (fade >= 0) fade += std::max(0.0, delta);
    if (carry_k > 0) {
        const auto [k, kv] = Spring::step(carry_k, carry_kv, 0.0, QUICK, 1.0, delta);
        // The critically damped carry approaches zero without reaching it, so it is cut off at
        // 0.01. Without the cut the settled test below would keep waiting for carry_k to be zero.
        carry_k = k <= 0.01 ? 0.0 : k;
        carry_kv = carry_k == 0.0 ? 0.0 : kv;
    }
    // During a drag the spring is not advanced, so y keeps the value it was given, and the drive
    // stays in the hub for the moment the drag ends.
    if (drag) {
        apply();
        return true;
    }
    if (fade_only) {
        if (fade >= QUICK) return false;
        apply();
        return true;
    }
    const auto [ny, nv] = Spring::step(y, v, closing ? rise : 0.0, response, zeta, delta);
    y = ny;
    v = nv;
    if (closing) {
        // The spring only creeps up to its target, so closing counts as done 2 units short of
        // rise. A close toward an icon can end earlier, when its fade has run out.
        if (y >= rise - 2) return false;
        if (!fade_in && fade >= QUICK) return false;
    } else if (std::abs(y) < 0.5 && std::abs(v) < 4 && (fade < 0 || fade >= QUICK) && carry_k == 0.0) {
        // Opening ends only when place, speed, fade and carry have all settled; stopping on place
        // alone would cut off a fade or a spring passing quickly through zero.
        return false;
    }
    apply();
    return true;
}

// With y and carry_k at zero, the leftover from, pivot and s0 have no effect, so the pose equals
// the rest rectangle again.
void KitMotion::PanelDrive::rest()
{
    y = v = 0;
    fade = -1;
    fade_only = closing = drag = false;
    carry_k = 0;
    Drive::rest();
}

// The travel is the distance from the panel's top to the bottom of the view, at least 8: a view
// bottom of 800 and a top of 200 give 600. With a source the panel grows from the point nearest
// it; without one it slides up from below the view at full size.
void KitMotion::PanelDrive::open(const QRectF& source, const QRectF& view, double response_s)
{
    const QRectF rest_r = rest_rect(node);
    rise = std::max(8.0, view.bottom() - rest_r.top());
    closing = drag = false;
    v = 0;
    response = response_s;
    zeta = 1;
    icon = source;
    if (has_area(source)) {
        const QPointF c = source.center() - rest_r.topLeft();
        pivot = QPointF(std::clamp(c.x(), 0.0, rest_r.width()), std::clamp(c.y(), 0.0, rest_r.height()));
        from = (source.center() - rest_r.center()) * ICON_PULL;
        s0 = ICON_SCALE;
    } else {
        pivot = QPointF(rest_r.width() * 0.5, rest_r.height() * 0.5);
        from = QPointF(0, rise);
        s0 = 1;
    }
    y = rise;
    fade = 0;
    fade_in = true;
    fade_only = false;
    carry_k = 0;
    // Applying the start pose at once keeps the panel from being painted at its final place before
    // the hub's first tick.
    apply();
}

// With y at 0, scale 1 and no offset the pose is the rest pose, so only alpha changes; fade_only
// makes tick() end on the fade clock instead of the spring.
void KitMotion::PanelDrive::open_fade()
{
    const QRectF rest_r = rest_rect(node);
    rise = 1;
    closing = drag = false;
    y = v = 0;
    from = QPointF();
    s0 = 1;
    pivot = QPointF(rest_r.width() * 0.5, rest_r.height() * 0.5);
    icon = QRectF();
    carry_k = 0;
    fade = 0;
    fade_in = true;
    fade_only = true;
    apply();
}

// Position and speed are copied from the panel, so one closed halfway through opening turns round
// without a jump. y0 records the pose that the picture shows. A known icon gets a fading return
// toward it; otherwise the ghost drops down opaque.
void KitMotion::PanelDrive::close_from(const PanelDrive& panel, const QPointF& ghost_pivot, const QPointF& at,
                                       double close_response)
{
    ghost = true;
    y = panel.y;
    v = panel.v;
    rise = panel.rise;
    from = panel.from;
    s0 = panel.s0;
    icon = panel.icon;
    y0 = y;
    base = at;
    closing = true;
    response = close_response;
    zeta = 1;
    pivot = ghost_pivot;
    if (has_area(icon)) {
        fade = 0;
        fade_in = false;
        fade_only = false;
    } else {
        rise = std::max(rise, y + 1);
        from = QPointF(0, rise);
        fade = -1;
    }
}

// Expects close_from() to have run first: putting y back to y0 holds the ghost where the picture
// was taken, and only alpha changes from there.
void KitMotion::PanelDrive::fade_out()
{
    y = y0;
    v = 0;
    fade = 0;
    fade_in = false;
    fade_only = true;
}

// ---- the workspace drive ----

void KitMotion::WorkspaceDrive::begin(const QRectF& start, const QRectF& end, double length, Ease easing,
                                      double alpha_start, double alpha_end, bool fade_in_place)
{
    // A running move can be restarted by calling this again: the clock goes back to zero and the
    // new start is applied at once. The minimum length of 1 ms keeps the progress division
    // defined.
    running = true;
    from = start;
    to = end;
    seconds = std::max(length, 1e-3);
    elapsed = 0;
    ease = easing;
    alpha_from = alpha_start;
    alpha_to = alpha_end;
    fade_only = fade_in_place;
    apply();
}

double KitMotion::WorkspaceDrive::t() const { return KitTween::eased(ease, elapsed / std::max(seconds, 1e-6)); }

QRectF KitMotion::WorkspaceDrive::rect() const
{
    const double k = t();
    return QRectF(lerp(from.x(), to.x(), k), lerp(from.y(), to.y(), k), lerp(from.width(), to.width(), k),
                  lerp(from.height(), to.height(), k));
}

double KitMotion::WorkspaceDrive::move_alpha() const { return lerp(alpha_from, alpha_to, t()); }

// Combines the alpha the panel had when captured with the ghost's own fade, so 0.8 and 0.5 give
// 0.4. A panel reopened over its closing ghost starts from this value.
double KitMotion::WorkspaceDrive::display_alpha() const
{
    auto* g = qobject_cast<KitGhost*>(node.data());
    return captured_alpha * (g ? g->alpha() : 1.0);
}

// This is raw elapsed time, not eased progress, and an idle drive reports 1, the same as a
// completed one.
double KitMotion::WorkspaceDrive::fraction() const
{
    return running ? std::clamp(elapsed / std::max(seconds, 1e-6), 0.0, 1.0) : 1.0;
}

QRectF KitMotion::WorkspaceDrive::visual_rect(const QRectF& rest) const { return running ? rect() : rest; }

double KitMotion::WorkspaceDrive::alpha() const { return running ? move_alpha() : 1.0; }

void KitMotion::WorkspaceDrive::apply()
{
    if (!node || !running) return;
    const double a = move_alpha();
    if (ghost) {
        if (auto* g = qobject_cast<KitGhost*>(node.data())) {
            g->set_at(fade_only ? from : rect());
            g->set_offset(QPointF());
            g->set_scale(1.0);
            g->set_alpha(a);
        }
        return;
    }
    if (!raise_stand_in()) return;
    // The rectangle itself already carries both place and size, so pivot, offset and scale are
    // neutralised to avoid applying them twice.
    stand_in->pivot = QPointF(0, 0);
    stand_in->set_offset(QPointF());
    stand_in->set_scale(1.0);
    stand_in->set_at(fade_only ? rest_rect(node) : rect());
    stand_in->set_alpha(a);
}

bool KitMotion::WorkspaceDrive::tick(double delta)
{
    if (!running) return false;
    elapsed += std::max(0.0, delta);
    // The setting is read on each tick, so turning motion off during a move ends it on the next
    // frame, with the panel at its rest place.
    const bool off = fade_only ? instant() : still();
    if (elapsed >= seconds || off) return false;
    apply();
    return true;
}

void KitMotion::WorkspaceDrive::rest()
{
    running = fade_only = drag_close = false;
    Drive::rest();
}

void KitMotion::WorkspaceDrive::finish()
{
    if (ghost) park_owner = 0;
    Drive::finish();
}

// ---- the hub ----

KitMotion::Hub::Hub()
{
    // Parenting the hub to the application gives it the run's lifetime, and the application-wide
    // filter lets it count presses in any widget.
    setObjectName("MotionHub");
    if (qApp) {
        setParent(qApp);
        qApp->installEventFilter(this);
    }
    connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, &Hub::frame);
}

void KitMotion::Hub::add(const DriveRef& d)
{
    // Adding a drive that is already running does nothing, so restarting one cannot make it
    // advance twice in a frame.
    if (d && !drives.contains(d)) drives.append(d);
}

void KitMotion::Hub::remove(const DriveRef& d) { drives.removeAll(d); }

void KitMotion::Hub::frame(double delta)
{
    if (!tweens.isEmpty()) {
        // The list is copied because a tween's callback may start or stop other tweens and change
        // it during the loop.
        const QList<QPointer<KitTween>> running = tweens;
        for (const QPointer<KitTween>& t : running) {
            if (t) t->advance(delta);
        }
        tweens.removeIf([](const QPointer<KitTween>& t) { return !t || t->done(); });
    }
    if (drives.isEmpty()) return;
    const QList<DriveRef> now = drives;
    for (const DriveRef& d : now) {
        // An earlier drive's tick in this same frame may have removed this one, and the copied
        // list would still hold it.
        if (!drives.contains(d)) continue;
        if (!d->node) {
            drives.removeAll(d);
            continue;
        }
        if (!d->tick(delta)) {
            // Removal comes before finish(), so nothing that finish() triggers can find the ended
            // drive still queued.
            drives.removeAll(d);
            d->finish();
        }
    }
}

bool KitMotion::Hub::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // A held key counts as one press. The counter lets _take_source() notice that some other
        // input came after the recorded press, and returning false leaves every event to its
        // receiver.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) ++presses;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        ++presses;
        break;
    default:
        break;
    }
    return false;
}

KitMotion::Hub* KitMotion::hub()
{
    if (!g_hub) g_hub = new Hub();
    return g_hub;
}

// ---- overlay, capture, sources and flights ----

QWidget* KitMotion::overlay()
{
    QWidget* root = Kit::tree();
    QWidget* host = root ? root->window() : nullptr;
    // When the scene's window has changed, the old overlay is discarded and a new one is made as a
    // child of the new window.
    if (g_overlay && g_overlay->parentWidget() != host) {
        g_overlay->deleteLater();
        g_overlay = nullptr;
    }
    if (!g_overlay) {
        auto* o = new QWidget(host);
        o->setObjectName("MotionOverlay");
        o->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        o->setAttribute(Qt::WA_NoSystemBackground, true);
        o->setProperty("ui_overlay", true);
        o->setProperty("kit_layer", OVERLAY_LAYER);
        g_overlay = o;
    }
    if (host) {
        // Each request refits and raises the overlay, so it follows window resizes and stays above
        // siblings created since the last call.
        if (g_overlay->geometry() != host->rect()) g_overlay->setGeometry(host->rect());
        g_overlay->raise();
        if (!g_overlay->isVisible() && host->isVisible()) g_overlay->show();
    }
    return g_overlay;
}

KitMotion::Shot KitMotion::capture(const QRectF& rect)
{
    QWidget* root = Kit::tree();
    if (!root || Platform::headless()) return {};
    QWidget* host = root->window();
    // The area is rounded outward to whole pixels and clipped to the window: x 10.4 with width 20
    // becomes x 10 with width 21. The returned rectangle is therefore the one really grabbed,
    // which may differ from the one requested.
    const QRect px = rect.toAlignedRect() & host->rect();
    if (px.width() < 2 || px.height() < 2) return {};
    const QPixmap pic = host->grab(px);
    if (pic.isNull()) return {};
    return {pic, QRectF(px)};
}

QRectF KitMotion::rest_rect(const QWidget* panel)
{
    if (!panel) return {};
    QWidget* host = panel->window();
    return QRectF(QPointF(panel->mapTo(host, QPoint(0, 0))), QSizeF(panel->size()));
}

QRectF KitMotion::visual_source(QWidget* control)
{
    QWidget* root = Kit::tree();
    if (!control || !root || !control->isVisible() || control->window() != root->window()) return {};
    QRectF r = rest_rect(control);
    // A control inside a moving panel is seen where the panel's picture is. With the nearest
    // attached ancestor at rest x 100 and width 400, posed at x 120 and width 360, a control at x
    // 200 appears at 120 + 100 * 0.9 = 210.
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
        if (!drive_of(up)) continue;
        const QRectF rest = rest_rect(up);
        if (!has_area(rest)) break;
        const QRectF pose = pose_of(up);
        const double k = pose.width() / rest.width();
        const double ky = pose.height() / rest.height();
        r = QRectF(pose.x() + (r.x() - rest.x()) * k, pose.y() + (r.y() - rest.y()) * ky, r.width() * k,
                   r.height() * ky);
        break;
    }
    return r;
}

// The rectangle is stored along with the control because the press may hide the control before the
// panel opens. The press count is stored to recognise later input.
void KitMotion::note_press(QWidget* control)
{
    if (!control) return;
    _source = control;
    _source_rect = visual_source(control);
    _source_at = engine::now_msec();
    _source_presses = hub()->presses;
}

QRectF KitMotion::_take_source(QWidget* panel, bool keep_hidden)
{
    const QPointer<QWidget> pressed = _source;
    const bool had = _source_at > -100000;
    const bool fresh = had && engine::now_msec() - _source_at <= SOURCE_MS && hub()->presses == _source_presses;
    const QRectF recorded = _source_rect;
    // The record is cleared whether or not it is used, so one press can be the origin of at most
    // one opening.
    _source = nullptr;
    _source_at = -100000;
    _source_rect = QRectF();
    if (!fresh) return {};
    // A control inside the opening panel is no place for that panel to come from.
    if (pressed && panel && (pressed == panel || panel->isAncestorOf(pressed))) return {};
    // With keep_hidden the place at press time is enough even if the control has gone; otherwise
    // the control must still be visible and is measured again where it stands now.
    if (keep_hidden) return recorded;
    if (!pressed || !pressed->isVisible()) return {};
    return visual_source(pressed);
}

// ---- tweens ----

KitTween* KitMotion::tween(QObject* owner, double seconds, double from, double to,
                           std::function<void(double)> on_value, std::function<void()> on_done,
                           const KitTween::Style& style)
{
    Q_ASSERT(owner);
    if (!owner) return nullptr;
    // An owner has one live tween per key, so starting a new one stops its predecessor and the two
    // do not write the same value in turn.
    if (KitTween* old = tween_of(owner, style.key)) old->stop();
    bool jump = false;
    switch (style.still) {
    case Still::Reduced: jump = Kit::_still_ui(); break;
    case Still::Instant: jump = Kit::_instant_ui(); break;
    case Still::Never: break;
    }
    auto* t = new KitTween(owner, jump ? 0.0 : seconds, from, to, std::move(on_value), std::move(on_done), style);
    // With no duration and no delay the tween is finished on the spot and is not handed to the
    // hub. A tween that only has a delay still waits for it.
    if (t->seconds() <= 0.0 && t->delay() <= 0.0) {
        t->finish();
        return t;
    }
    if (t->delay() <= 0.0) t->advance(0.0);
    hub()->tweens.append(t);
    return t;
}

// Tweens are looked up among the owner's direct children, so one moved to another parent would no
// longer be found. Finished ones are passed over while they await deletion.
KitTween* KitMotion::tween_of(const QObject* owner, const QByteArray& key)
{
    if (!owner) return nullptr;
    for (QObject* child : owner->children()) {
        auto* t = qobject_cast<KitTween*>(child);
        if (t && !t->done() && t->key() == key) return t;
    }
    return nullptr;
}

namespace {

QWidget* start_flight(KitGhost* g, const QRectF& from_rect, const QRectF& to_rect, double duration,
                      std::function<void()> on_done, double from_alpha, double to_alpha)
{
    g->setObjectName("FlyGhost");
    g->set_alpha(from_alpha);
    QPointer<KitGhost> guard(g);
    // The ghost owns its tween, and the callbacks hold the ghost through a guarded pointer, so a
    // ghost deleted along with the overlay is not touched.
    KitMotion::tween(
        g, duration, 0.0, 1.0,
        [guard, from_rect, to_rect, from_alpha, to_alpha](double t) {
            if (!guard) return;
            guard->set_at(QRectF(lerp(from_rect.x(), to_rect.x(), t), lerp(from_rect.y(), to_rect.y(), t),
                                 lerp(from_rect.width(), to_rect.width(), t),
                                 lerp(from_rect.height(), to_rect.height(), t)));
            if (from_alpha != to_alpha) guard->set_alpha(lerp(from_alpha, to_alpha, t));
        },
        [guard, on_done] {
            // The callback runs before the ghost is released, so the caller can reveal the real
            // item while the picture still covers its place.
            if (on_done) on_done();
            if (guard) guard->deleteLater();
        });
    return g;
}

}  // namespace

QWidget* KitMotion::fly(const QPixmap& what, const QRectF& from_rect, const QRectF& to_rect, double duration,
                        std::function<void()> on_done, double from_alpha, double to_alpha)
{
    // When nothing can fly, on_done still runs, before this function returns. Callers must cope
    // with the callback arriving synchronously and with a null result.
    if (still() || !Kit::tree() || what.isNull()) {
        if (on_done) on_done();
        return nullptr;
    }
    KitGhost* g = make_ghost(what, from_rect, "FlyGhost");
    return start_flight(g, from_rect, to_rect, duration, std::move(on_done), from_alpha, to_alpha);
}

QWidget* KitMotion::fly(QWidget* what, const QRectF& from_rect, const QRectF& to_rect, double duration,
                        std::function<void()> on_done, double from_alpha, double to_alpha)
{
    // A control flies as its picture: the copy is what it draws, never a second live control.
    const QPixmap pic = what && !still() && Kit::tree() ? KitGhost::picture_of(what) : QPixmap();
    return fly(pic, from_rect, to_rect, duration, std::move(on_done), from_alpha, to_alpha);
}

// ---- attached panels ----

KitMotion::PanelRef KitMotion::drive_of(const QWidget* node) { return drives().value(node); }

KitMotion::WorkspaceRef KitMotion::workspace_of(const QWidget* panel) { return workspaces().value(panel); }

// A running workspace move takes precedence over the spring, and a panel without either is at
// rest. pose_alpha() uses the same order, so place and alpha come from the same drive.
QRectF KitMotion::pose_of(const QWidget* panel)
{
    const QRectF rest = rest_rect(panel);
    if (const WorkspaceRef w = workspace_of(panel); w && w->running) return w->rect();
    const PanelRef d = drive_of(panel);
    return d ? d->visual_rect(rest) : rest;
}

double KitMotion::pose_alpha(const QWidget* panel)
{
    if (const WorkspaceRef w = workspace_of(panel); w && w->running) return w->move_alpha();
    const PanelRef d = drive_of(panel);
    return d ? d->alpha() : 1.0;
}

KitMotion::DriveRef KitMotion::ghost_of(const QWidget* panel) { return ghosts().value(panel); }

void KitMotion::attach(QWidget* panel)
{
    if (!panel || drives().contains(panel)) return;
    install_press_note();
    auto d = std::make_shared<PanelDrive>();
    d->node = panel;
    drives().insert(panel, d);
    panel->setProperty("kit_drive", true);
    // By the time this signal arrives the widget part is already gone, so the address is used only
    // as a key. The panel's own drives are dropped without finishing, as there is no panel left to
    // unveil, while its ghost is finished and so deleted.
    QObject::connect(panel, &QObject::destroyed, [panel] {
        if (DriveRef g = ghosts().take(panel)) {
            if (g_hub) g_hub->remove(g);
            g->finish();
        }
        if (DriveRef own = drives().take(panel)) {
            if (g_hub) g_hub->remove(own);
        }
        if (DriveRef own = workspaces().take(panel)) {
            if (g_hub) g_hub->remove(own);
        }
        gates().remove(panel);
    });
    new Watch(panel);
    MotionDrag::hook(panel);
}

void KitMotion::_rest(const DriveRef& d)
{
    if (!d) return;
    // A ghost only stops here and keeps its picture; finish() is what deletes it.
    if (d->ghost || !d->node) {
        if (g_hub) g_hub->remove(d);
        d->rest();
        return;
    }
    // A panel rests whole: its spring and its workspace move.
    for (const DriveRef& own : {DriveRef(drive_of(d->node)), DriveRef(workspace_of(d->node))}) {
        if (!own) continue;
        if (g_hub) g_hub->remove(own);
        own->rest();
    }
}

void KitMotion::_drop_ghost(QWidget* panel)
{
    const DriveRef g = ghosts().take(panel);
    if (!g) return;
    if (g_hub) g_hub->remove(g);
    g->finish();
}

void KitMotion::_drop_ghosts()
{
    for (auto it = ghosts().begin(); it != ghosts().end();) {
        // The shared flying item belongs to a transition between panels, so it survives the
        // clearing of closing ghosts.
        if (it.value() == _workspace_shared) {
            ++it;
            continue;
        }
        const DriveRef g = it.value();
        it = ghosts().erase(it);
        if (g_hub) g_hub->remove(g);
        g->finish();
    }
    if (!g_hub) return;
    // A second pass over the hub catches ghosts that are moving but are not, or no longer, listed
    // in the map under a panel.
    const QList<DriveRef> all = g_hub->drives;
    for (const DriveRef& d : all) {
        if (d->ghost && d != _workspace_shared) {
            g_hub->remove(d);
            d->finish();
        }
    }
}

namespace {

bool passive_for(const QWidget* panel)
{
    return KitMotion::_workspace_audio_passive_depth > 0 && panel && panel->property("kit_workspace_motion").toBool();
}

// A panel was left in a workspace state by workspace motion that has since gone off.
bool clear_workspace_state(QWidget* panel)
{
    const KitMotion::WorkspaceRef d = KitMotion::workspace_of(panel);
    // A true result means that workspace state was still set and has been cleared, which _hidden()
    // takes as the whole of the hide.
    if (!d || (!d->showing && !d->pending_hide)) return false;
    d->showing = d->pending_hide = false;
    KitMotion::_rest(d);
    KitMotion::_drop_ghost(panel);
    return true;
}

// Another visible panel was shown within the rebuild time of this hide: it replaced this one.
bool replaced(const QWidget* panel, qint64 hidden_at)
{
    return KitMotion::_opened && KitMotion::_opened != panel && KitMotion::_opened->isVisible() &&
           std::llabs(KitMotion::_opened_at - hidden_at) < KitMotion::REBUILD_MS;
}

void close_ghost(QPointer<QWidget> panel, qint64 hidden_at)
{
    // This runs after the hide has returned, so the panel may be gone or visible again by now; in
    // both cases there is nothing to close.
    if (!panel || panel->isVisible()) return;
    const KitMotion::PanelRef d = KitMotion::drive_of(panel);
    if (!d) return;
    if (replaced(panel, hidden_at)) {
        KitMotion::_rest(d);
        return;
    }
    const QRectF rest = KitMotion::rest_rect(panel);
    const QRectF shown = d->visual_rect(rest);
    const double shown_scale = d->vis_scale();
    const QPixmap pic = d->last_picture;
    // The drive is copied before _rest(), which zeroes its position and carry, so that the ghost
    // can continue from the interrupted pose.
    const KitMotion::PanelDrive copy = *d;
    // This is the pivot as it appears inside the picture: a pivot of 50 at scale 0.9 comes out as
    // 45 from the shown left edge.
    const QPointF ghost_pivot = rest.topLeft() + d->pivot + d->vis_offset() - shown.topLeft();
    KitMotion::_rest(d);
    d->last_picture = QPixmap();
    if (pic.isNull() || !Kit::tree() || !has_area(shown)) return;
    KitGhost* g = make_ghost(pic, shown, "SheetGhost");
    g->radius = Kit::FRAME_RADIUS * shown_scale;
    auto gd = std::make_shared<KitMotion::PanelDrive>();
    gd->node = g;
    gd->close_from(copy, ghost_pivot, shown.topLeft(), 0.3);
    if (KitMotion::faded()) gd->fade_out();
    // The previous ghost is dropped before the map entry is overwritten, or it would go on moving
    // without being found through its panel.
    KitMotion::_drop_ghost(panel);
    ghosts().insert(panel.data(), gd);
    gd->apply();
    KitMotion::hub()->add(gd);
}

}  // namespace

void KitMotion::_shown(QWidget* panel)
{
    const PanelRef d = drive_of(panel);
    if (!panel || !d) return;
    clear_workspace_state(panel);
    const qint64 now = engine::now_msec();
    panel->setProperty("kit_shown_at", now);
    _opened = panel;
    _opened_at = now;
    const qint64 hidden_at = panel->property("kit_hidden_at").isValid() ? panel->property("kit_hidden_at").toLongLong()
                                                                         : -100000;
    // Hidden and shown again within REBUILD_MS counts as one stay, so no sound or move follows.
    // The -100000 default puts a missing stamp far in the past, so a first showing does not match.
    if (now - hidden_at < REBUILD_MS) {
        // A rebuild: the panel stays as it stood, and a pending ghost of it is not made.
        d->last_picture = QPixmap();
        return;
    }
    _drop_ghost(panel);
    _drop_ghosts();
    if (!passive_for(panel)) Kit::ui_sound("open");
    if (instant()) {
        _rest(d);
        return;
    }
    if (faded()) {
        d->open_fade();
    } else {
        d->open(_take_source(panel, false), Kit::view_rect(), 0.35);
    }
    hub()->add(d);
}

void KitMotion::_hidden(QWidget* panel)
{
    const PanelRef d = drive_of(panel);
    if (!panel || !d) return;
    if (clear_workspace_state(panel)) return;
    const qint64 now = engine::now_msec();
    panel->setProperty("kit_hidden_at", now);
    d->drag = false;
    const qint64 shown_at = panel->property("kit_shown_at").isValid() ? panel->property("kit_shown_at").toLongLong()
                                                                       : -100000;
    // A panel that was visible for less than REBUILD_MS closes silently and without a ghost.
    if (now - shown_at < REBUILD_MS) {
        _rest(d);
        return;
    }
    QPointer<QWidget> guard(panel);
    if (!passive_for(panel)) {
        // The sound waits so that it can be dropped if the panel came back, left the scene's tree,
        // or gave way to another panel in the meantime.
        engine::defer([guard, now] {
            if (!guard || guard->isVisible()) return;
            QWidget* root = Kit::tree();
            if (root && guard != root && !root->isAncestorOf(guard)) return;
            if (replaced(guard, now)) return;
            Kit::ui_sound("close");
        });
    }
    if (instant()) {
        _rest(d);
        return;
    }
    d->last_picture = picture_of(panel);
    engine::defer([guard, now] { close_ghost(guard, now); });
}

// ---- workspace motion ----

double KitMotion::_workspace_time(double seconds) { return Kit::phone() ? seconds * WORKSPACE_PHONE_TIME : seconds; }

void KitMotion::workspace_attach(QWidget* panel, std::function<bool()> enabled)
{
    if (!panel) return;
    attach(panel);
    // Attaching again keeps the existing drive and any move it is making, and only the gate is
    // replaced or removed.
    if (!workspaces().contains(panel)) {
        auto d = std::make_shared<WorkspaceDrive>();
        d->node = panel;
        workspaces().insert(panel, d);
    }
    panel->setProperty("kit_workspace_motion", true);
    panel->setProperty("kit_workspace_enabled", bool(enabled));
    if (enabled) gates().insert(panel, std::move(enabled));
    else gates().remove(panel);
}

bool KitMotion::workspace_enabled(const QWidget* panel)
{
    if (!Pal::new_look() || !panel || !panel->property("kit_workspace_motion").toBool()) return false;
    const auto gate = gates().value(panel);
    // A panel without a gate counts as enabled; the gate is called each time, so its answer may
    // change between a show and the following hide.
    return !gate || gate();
}

void KitMotion::workspace_reset()
{
    // Raising the epoch makes pending park requests and sound intents stale, because they carry
    // the number under which they were created.
    ++_workspace_epoch;
    _workspace_open = OpenRoute{};
    _workspace_front = nullptr;
    _source = nullptr;
    _source_at = -100000;
    _source_rect = QRectF();
    if (_workspace_shared) {
        const WorkspaceRef s = std::exchange(_workspace_shared, nullptr);
        if (g_hub) g_hub->remove(s);
        s->finish();
    }
    if (!g_hub) return;
    const QList<DriveRef> all = g_hub->drives;
    for (const DriveRef& d : all) {
        const auto moving = std::dynamic_pointer_cast<WorkspaceDrive>(d);
        if (!moving || !moving->running) continue;
        g_hub->remove(d);
        d->finish();
    }
    for (auto it = ghosts().begin(); it != ghosts().end();) {
        // Finishing a ghost clears its node, so this sweep removes the entries just ended and
        // leaves the ghosts of plain springs alone.
        if (!it.value()->node) it = ghosts().erase(it);
        else ++it;
    }
}

bool KitMotion::tray_target(const QRectF& rect)
{
    // Half a unit of slack on each side accepts a rectangle that touches the view's edge but is
    // off by rounding.
    return has_area(rect) && Kit::view_rect().adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect);
}

// The start is shifted toward the source and shrunk around the panel point nearest it. The shrink
// is limited so that shift and scaling together move no corner further than the edge limit: with
// 20 units of room left and the furthest corner 500 from the anchor, it is at most 0.04.
QRectF KitMotion::toward_start(const QRectF& r, const QRectF& s)
{
    const QPointF toward = shorten(s.center() - r.center(), WORKSPACE_TRAVEL);
    const QPointF a = s.center() - r.topLeft();
    const QPointF anchor(std::clamp(a.x(), 0.0, r.width()), std::clamp(a.y(), 0.0, r.height()));
    const double room = WORKSPACE_EDGE_TRAVEL - std::hypot(toward.x(), toward.y());
    const double reach = std::hypot(std::max(anchor.x(), r.width() - anchor.x()), std::max(anchor.y(), r.height() - anchor.y()));
    const double shrink = std::min(1.0 - WORKSPACE_SCALE, reach > 0 ? room / reach : 0.0);
    return QRectF(r.topLeft() + toward + anchor * shrink, r.size() * (1.0 - shrink));
}

void KitMotion::prepare_workspace_open(QWidget* panel, QWidget* source, bool reverse, const QRectF& source_rect,
                                       bool restore_from_tray, const QVariantMap& audio_intent)
{
    Intent intent = audio_intent.isEmpty() ? nullptr : std::make_shared<QVariantMap>(audio_intent);
    prepare_workspace_open(panel, source, reverse, source_rect, restore_from_tray, intent);
}

void KitMotion::prepare_workspace_open(QWidget* panel, QWidget* source, bool reverse, const QRectF& source_rect,
                                       bool restore_from_tray, const Intent& audio_intent)
{
    if (!panel || !workspace_enabled(panel)) return;
    QRectF origin = has_area(source_rect) ? source_rect : visual_source(source);
    // A restore whose origin lies outside the view gets no origin at all, so the panel does not
    // fly in from an unseen place.
    if (restore_from_tray && !tray_target(origin)) origin = QRectF();
    OpenRoute route;
    route.id = id_of(panel);
    route.source = origin;
    route.reverse = reverse;
    route.tray_restore = restore_from_tray;
    route.audio_intent = audio_intent;
    // Going back, the new panel takes up the front panel's current displacement. A front at rest
    // (100, 100, 400, 300) and posed at (110, 100, 380, 285) gives a carry of offset (10, 0) and
    // factors 0.95, which are later applied to the new panel's own size.
    if (reverse && _workspace_front && _workspace_front->isVisible() && _workspace_front != panel) {
        QWidget* front = _workspace_front;
        route.reverse_from = id_of(front);
        const QRectF rest = rest_rect(front);
        if (has_area(rest)) {
            const QRectF pose = pose_of(front);
            route.carry = QRectF(pose.topLeft() - rest.topLeft(),
                                 QSizeF(pose.width() / rest.width(), pose.height() / rest.height()));
            route.alpha = pose_alpha(front);
        }
    }
    const WorkspaceRef d = workspace_of(panel);
    // The panel was hidden but its deferred close has not run yet, so it reopens from the pose and
    // alpha it had then. This alpha replaces one taken from the front panel.
    if (d && d->showing && d->pending_hide) {
        route.has_reopen = true;
        route.reopen_pose = d->hidden_pose;
        route.alpha = d->hidden_alpha;
    }
    _workspace_open = route;
}

void KitMotion::finish_workspace_open(QWidget* panel)
{
    // Clears a route that its panel did not use, so a later, unrelated show does not pick it up; a
    // route for another panel is left alone.
    if (panel && _workspace_open.id == id_of(panel)) _workspace_open = OpenRoute{};
}

void KitMotion::_workspace_shown(QWidget* panel)
{
    const WorkspaceRef d = workspace_of(panel);
    if (!panel || !d || !panel->isVisible()) return;
    const bool passive = passive_for(panel);
    const bool routed = _workspace_open.id == id_of(panel);
    const OpenRoute route = routed ? _workspace_open : OpenRoute{};
    // The route is taken once, before the early returns below, so none of them can leave it behind
    // for the next show.
    if (routed) _workspace_open = OpenRoute{};
    const qint64 now = engine::now_msec();
    _workspace_front = panel;
    _opened = panel;
    _opened_at = now;
    d->showing = true;

    // An unrouted show before the deferred close has run cancels that close. The move continues
    // from where the hide stopped it, with no sound and no new start.
    if (d->pending_hide && !routed) {
        d->pending_hide = false;
        if (d->running) hub()->add(d);
        return;
    }
    d->pending_hide = false;
    d->reverse_from = route.reverse_from;

    const QRectF rest = rest_rect(panel);
    bool from_ghost = false;
    QRectF start = route.has_reopen ? route.reopen_pose : rest;
    double alpha0 = routed ? route.alpha : WORKSPACE_OPEN_ALPHA;
    // The pose of a still closing ghost is read here because the ghost is dropped just below;
    // opening from it avoids a jump.
    if (const auto g = std::dynamic_pointer_cast<WorkspaceDrive>(ghost_of(panel)); g && g->running && g->node) {
        start = g->rect();
        alpha0 = g->display_alpha();
        from_ghost = true;
    }
    _drop_ghost(panel);
    _drop_ghosts();
    _rest(d);

    if (!passive) {
        // With an intent the sound is left to commit_workspace_audio(), and the opening is only
        // noted in the shared map. Without one, or with an empty one, it plays here.
        if (!route.audio_intent || route.audio_intent->isEmpty()) {
            Kit::workspace_sound(QStringLiteral("open"), QStringLiteral("open"));
        } else {
            route.audio_intent->insert("opened", true);
        }
    }
    d->drawn = engine::frame_count();

    QRectF source = route.source;
    if (!has_area(source) && !route.reverse && !route.tray_restore) source = _take_source(panel, true);
    d->icon = source;
    const bool reopen = route.has_reopen;

    if (route.tray_restore) {
        // A restore starts from the ghost, then the reopening pose, then the tray rectangle,
        // whichever exists first. With none of them the panel simply appears at rest.
        if (!still() && has_area(rest) && (from_ghost || reopen || has_area(source))) {
            const QRectF from_r = from_ghost ? start : (reopen ? route.reopen_pose : source);
            d->begin(from_r, rest, _workspace_time(WORKSPACE_MOVE), Ease::Out, alpha0, 1.0);
            hub()->add(d);
        }
        return;
    }
    if (instant() || !has_area(rest)) return;
    if (faded()) {
        d->begin(rest, rest, _workspace_time(QUICK), Ease::Out, (from_ghost || reopen) ? alpha0 : 0.0, 1.0,
                           true);
        hub()->add(d);
        return;
    }
    // A new start is chosen in order: the displacement carried from the front panel, a place near
    // the source, or a sideways shift. The last comes from the left when going back and from the
    // right otherwise.
    if (!from_ghost && !reopen) {
        if (route.carry != QRectF(0, 0, 1, 1)) {
            start = QRectF(rest.topLeft() + route.carry.topLeft(),
                           QSizeF(rest.width() * route.carry.width(), rest.height() * route.carry.height()));
        } else if (has_area(source)) {
            start = toward_start(rest, source);
        } else {
            start = rest.translated(route.reverse ? -WORKSPACE_TRAVEL : WORKSPACE_TRAVEL, 0);
        }
    }
    d->begin(start, rest, _workspace_time(QUICK), Ease::Out, alpha0, 1.0);
    hub()->add(d);
}

namespace {

// Holds what was true at the moment of hiding. It is copied into the deferred close because the
// drive and the current epoch may have changed by then.
struct HideRead {
    int stamp = 0;
    QRectF drawn;
    QRectF icon;
    double alpha = 1;
    QVariantMap park;
    QPixmap park_shot;
    int epoch = 0;
    bool requested = false;
    QPixmap picture;
};

void workspace_close(QPointer<QWidget> panel, const HideRead& h)
{
    const KitMotion::WorkspaceRef d = KitMotion::workspace_of(panel);
    // The stamp ties this call to one particular hide: if the panel was shown and hidden again,
    // the older deferred call finds a higher serial and leaves the newer one to act.
    if (!panel || !d || panel->isVisible() || !d->pending_hide || d->hide_serial != h.stamp) return;
    d->pending_hide = false;
    d->showing = false;
    QWidget* other = KitMotion::_opened;
    const bool swapped = other && other != panel && other->isVisible();
    const KitMotion::WorkspaceRef od = KitMotion::workspace_of(other);
    // The visible panel was opened in reverse from this one, so the swap is a step back, and a
    // shared item should return to its launch place.
    const bool history_return = swapped && KitMotion::workspace_enabled(other) && od &&
                                od->reverse_from == id_of(panel);
    const bool enabled = KitMotion::workspace_enabled(panel);

    if (const KitMotion::WorkspaceRef s = KitMotion::_workspace_shared; s && s->owner == id_of(panel) && s->node) {
        if (KitMotion::still() || !enabled || (swapped && !history_return)) {
            KitMotion::cancel_workspace_fly(panel);
        } else {
            auto* g = qobject_cast<KitGhost*>(s->node.data());
            const double a = g ? g->alpha() : 1.0;
            const QRectF at = s->rect();
            // Clearing the owner lets the return flight outlive the panel, since
            // cancel_workspace_fly() acts only for a matching owner.
            s->owner = 0;
            s->begin(at, s->launch, KitMotion::_workspace_time(KitMotion::WORKSPACE_MOVE),
                               KitMotion::Ease::InOut, a, 0.0);
            KitMotion::hub()->add(s);
        }
    }
    if (!enabled) {
        KitMotion::_rest(d);
        return;
    }
    const bool may_sound = !Pal::new_mix() || h.epoch == KitMotion::_workspace_epoch;
    // A replaced panel leaves no ghost, because the new panel's entrance is the whole transition.
    // The close sound plays only if this close was explicitly requested or dragged.
    if (swapped) {
        if (may_sound && h.requested) Kit::workspace_sound("close", QString());
        KitMotion::_rest(d);
        return;
    }
    if (may_sound) Kit::workspace_sound("close", "close");
    // After a drag the spring still holds the dragged position and speed, so the close is handed
    // to close_ghost() before anything rests the panel, and the motion continues from the player's
    // hand.
    if (d->drag_close && !KitMotion::still()) {
        d->drag_close = false;
        if (const KitMotion::PanelRef spring = KitMotion::drive_of(panel)) spring->last_picture = h.picture;
        close_ghost(panel, -100000);
        return;
    }
    KitMotion::_rest(d);
    // A panel hidden in the same frame in which it was shown has not had a later frame to appear
    // in, so it gets no ghost.
    if (KitMotion::instant() || engine::frame_count() <= d->drawn) return;
    if (h.picture.isNull() || !has_area(h.drawn) || !Kit::tree()) return;
    KitGhost* g = make_ghost(h.picture, h.drawn, "WorkspaceSheetGhost");
    // Corner sizes follow the scale of the picture: a panel 400 wide caught at 360 gives 0.9, and
    // a radius of 10 becomes 9.
    const double k = panel->width() > 0 ? h.drawn.width() / panel->width() : 1.0;
    g->radius = box_radius(panel) * k;
    g->cut = box_cut(panel) * k;
    const bool fade_only = KitMotion::faded();
    const QPointF drift = has_area(h.icon) ? shorten(h.icon.center() - h.drawn.center(), KitMotion::WORKSPACE_TRAVEL)
                                           : QPointF(0, KitMotion::WORKSPACE_TRAVEL);
    auto gd = std::make_shared<KitMotion::WorkspaceDrive>();
    gd->ghost = true;
    gd->node = g;
    gd->captured_alpha = h.alpha;
    gd->begin(h.drawn, fade_only ? h.drawn : h.drawn.translated(drift),
                        KitMotion::_workspace_time(KitMotion::QUICK), KitMotion::Ease::In, 1.0, 0.0, fade_only);
    KitMotion::_drop_ghost(panel);
    ghosts().insert(panel.data(), gd);
    KitMotion::hub()->add(gd);
}

void workspace_park_close(QPointer<QWidget> panel, const HideRead& h)
{
    const KitMotion::WorkspaceRef d = KitMotion::workspace_of(panel);
    if (!panel || !d || panel->isVisible() || !d->pending_hide || d->hide_serial != h.stamp) return;
    QWidget* root = Kit::tree();
    if (root && panel != root && !root->isAncestorOf(panel)) return;
    d->pending_hide = false;
    d->showing = false;
    KitMotion::_rest(d);
    // A workspace reset since the request makes it stale: the panel is already at rest, and
    // neither the sound nor the flight follows.
    if (h.park.value("epoch").toInt() != KitMotion::_workspace_epoch || !KitMotion::workspace_enabled(panel)) return;
    KitMotion::cancel_workspace_fly(panel);
    if (h.epoch >= 0) Kit::workspace_sound("park", "close");
    const QRectF target = h.park.value("target").toRectF();
    const QRectF shown = h.park.value("shown").toRectF();
    if (KitMotion::still() || h.park_shot.isNull() || !KitMotion::tray_target(target)) return;
    KitGhost* g = make_ghost(h.park_shot, shown, "WorkspaceParkGhost");
    g->radius = h.park.value("radius").toDouble();
    g->cut = h.park.value("cut").toDouble();
    auto gd = std::make_shared<KitMotion::WorkspaceDrive>();
    gd->ghost = true;
    gd->node = g;
    gd->park_owner = id_of(panel);
    gd->captured_alpha = h.park.value("alpha").toDouble();
    gd->begin(shown, target, KitMotion::_workspace_time(KitMotion::WORKSPACE_MOVE), KitMotion::Ease::InOut,
                        1.0, 0.0);
    KitMotion::_drop_ghost(panel);
    ghosts().insert(panel.data(), gd);
    QPointer<KitGhost> gg(g);
    QObject::connect(g, &QObject::destroyed, [p = panel, gd] {
        // The entry is removed only if it still names this drive, since a later ghost of the same
        // panel may have taken its place.
        if (p && ghosts().value(p.data()) == gd) ghosts().remove(p.data());
    });
    KitMotion::hub()->add(gd);
}

}  // namespace

void KitMotion::_workspace_hidden(QWidget* panel)
{
    const WorkspaceRef d = workspace_of(panel);
    if (!panel || !d) return;
    const bool passive = passive_for(panel);
    HideRead h;
    // Each hide gets its own serial before anything is deferred, so overlapping closes can be told
    // apart.
    h.stamp = ++d->hide_serial;
    d->pending_hide = true;
    if (g_hub) {
        // Both of the panel's drives stop here; the close below decides what moves on.
        g_hub->remove(d);
        g_hub->remove(drive_of(panel));
    }
    h.drawn = pose_of(panel);
    h.icon = d->icon;
    h.alpha = pose_alpha(panel);
    // The park request is moved out of the drive, so it serves one hide only and the clean-up
    // deferred by prepare_workspace_park() cannot erase it.
    h.park = std::exchange(d->park, {});
    h.park_shot = std::exchange(d->park_shot, {});
    // A passive hide is marked with -1 now, because the passive depth will already have been
    // restored when the deferred close decides on sound.
    h.epoch = passive ? -1 : _workspace_epoch;
    h.requested = _workspace_audio_closing == panel || d->drag_close;
    if (!h.park.isEmpty()) {
        d->hidden_pose = h.park.value("shown").toRectF();
        d->hidden_alpha = h.park.value("alpha").toDouble();
    } else {
        d->hidden_pose = h.drawn;
        d->hidden_alpha = h.alpha;
    }
    // A parked panel brings the picture taken when parking was prepared, so no second one is made.
    if (!instant() && h.park.isEmpty()) h.picture = picture_of(panel);
    QPointer<QWidget> guard(panel);
    if (!h.park.isEmpty()) engine::defer([guard, h] { workspace_park_close(guard, h); });
    else engine::defer([guard, h] { workspace_close(guard, h); });
}

void KitMotion::prepare_workspace_park(QWidget* panel, const QRectF& target)
{
    const WorkspaceRef d = workspace_of(panel);
    if (!panel || !d || !panel->isVisible() || !workspace_enabled(panel)) return;
    const QRectF rest = rest_rect(panel);
    const QRectF shown = pose_of(panel);
    const double scale = shown.width() / std::max(rest.width(), 1.0);
    QPixmap shot;
    // Without motion, a usable target or a frame since opening, there is nothing to fly; the
    // request is still stored, and the hide then parks without a ghost.
    if (!still() && tray_target(target) && has_area(shown) && engine::frame_count() > d->drawn) {
        shot = picture_of(panel);
    }
    const double alpha = pose_alpha(panel);
    d->park = QVariantMap{{"target", target},
                                    {"shown", shown},
                                    {"alpha", alpha},
                                    {"epoch", _workspace_epoch},
                                    {"radius", box_radius(panel) * scale},
                                    {"cut", box_cut(panel) * scale},
                                    {"shot", !shot.isNull()}};
    d->park_shot = shot;
    std::weak_ptr<WorkspaceDrive> weak = d;
    // The request has to be followed by the hide in the same turn; if none comes, it is cleared so
    // that a later ordinary hide is not taken for parking. The weak pointer avoids keeping the
    // drive of a destroyed panel alive.
    engine::defer([weak] {
        if (auto dd = weak.lock()) {
            dd->park.clear();
            dd->park_shot = QPixmap();
        }
    });
}

QWidget* KitMotion::workspace_fly(QWidget* owner, const QPixmap& what, const QRectF& from_rect, const QRectF& to_rect,
                                  const QString& key)
{
    if (still() || !owner || !workspace_enabled(owner) || !has_area(from_rect) || !has_area(to_rect)) return nullptr;
    QRectF start = from_rect;
    double alpha0 = 1.0;
    WorkspaceRef s = _workspace_shared;
    // A flight with the same non-empty key is redirected from its present place and alpha, keeping
    // its picture and first launch place. An empty key does not match, so it replaces the old
    // flight.
    if (s && s->node && !key.isEmpty() && key == s->key) {
        start = s->rect();
        if (auto* g = qobject_cast<KitGhost*>(s->node.data())) alpha0 = g->alpha();
    } else {
        if (s) {
            if (g_hub) g_hub->remove(s);
            s->finish();
        }
        _workspace_shared = nullptr;
        if (what.isNull() || !Kit::tree()) return nullptr;
        KitGhost* g = make_ghost(what, from_rect, "WorkspaceItemGhost");
        s = std::make_shared<WorkspaceDrive>();
        s->ghost = true;
        s->node = g;
        s->launch = from_rect;
        s->key = key;
        _workspace_shared = s;
    }
    // The latest caller becomes the owner, and closing that panel decides whether the item is
    // cancelled or sent back.
    s->owner = id_of(owner);
    s->begin(start, to_rect, _workspace_time(WORKSPACE_MOVE), Ease::InOut, alpha0, 0.0);
    hub()->add(s);
    return s->node;
}

void KitMotion::cancel_workspace_fly(QWidget* owner)
{
    const WorkspaceRef s = _workspace_shared;
    if (!s || !owner || s->owner != id_of(owner)) return;
    _workspace_shared = nullptr;
    if (g_hub) g_hub->remove(s);
    s->finish();
}

double KitMotion::workspace_progress(const QWidget* panel)
{
    if (!drive_of(panel)) return 1.0;
    // A hidden panel is measured by its closing ghost and a visible one by its own drive. With no
    // move to measure the answer is 1.
    if (!panel->isVisible()) {
        const auto g = std::dynamic_pointer_cast<WorkspaceDrive>(ghost_of(panel));
        return g ? g->fraction() : 1.0;
    }
    const WorkspaceRef d = workspace_of(panel);
    return d ? d->fraction() : 1.0;
}

void KitMotion::workspace_audio_passive(const std::function<void()>& run)
{
    if (!run) return;
    if (!Pal::new_mix()) {
        run();
        return;
    }
    // A counter rather than a flag, so that nested calls stay passive until the outermost one
    // ends.
    ++_workspace_audio_passive_depth;
    run();
    --_workspace_audio_passive_depth;
}

void KitMotion::workspace_audio_close(QWidget* panel, const std::function<void()>& run)
{
    if (!run) return;
    if (!Pal::new_mix() || !panel) {
        run();
        return;
    }
    // The previous value is restored afterwards, so a close nested in another does not clear the
    // outer panel's mark.
    const QPointer<QWidget> before = _workspace_audio_closing;
    _workspace_audio_closing = panel;
    run();
    _workspace_audio_closing = before;
}

KitMotion::Intent KitMotion::workspace_audio_intent(const QString& action)
{
    // An empty map means no intent: _workspace_shown() then plays its usual opening sound, and
    // committing the map does nothing.
    if (!Pal::new_mix() || _workspace_audio_passive_depth > 0) return std::make_shared<QVariantMap>();
    if (action != QLatin1String("back") && action != QLatin1String("pin")) return std::make_shared<QVariantMap>();
    return std::make_shared<QVariantMap>(QVariantMap{{"action", action}, {"opened", false}, {"epoch", _workspace_epoch}});
}

void KitMotion::commit_workspace_audio(const Intent& intent)
{
    if (!intent || intent->isEmpty()) return;
    const QString action = intent->value("action").toString();
    const QString fallback = intent->value("opened").toBool() ? QStringLiteral("open") : QString();
    const int epoch = intent->value("epoch").toInt();
    // The shared map is emptied before playing, so committing the same intent twice sounds once.
    // The epoch is read beforehand and keeps an intent from before a reset silent.
    intent->clear();
    if (Pal::new_mix() && epoch == _workspace_epoch) Kit::workspace_sound(action, fallback);
}

void KitMotion::_reset()
{
    if (g_hub) {
        const QList<DriveRef> all = g_hub->drives;
        // The live list is emptied before the drives are finished, and the loop runs over a copy,
        // so the hub no longer refers to any of them.
        g_hub->drives.clear();
        for (const DriveRef& d : all) d->finish();
        g_hub->presses = 0;
        const QList<QPointer<KitTween>> tweens = std::exchange(g_hub->tweens, {});
        for (const QPointer<KitTween>& t : tweens) {
            if (t) t->stop();
        }
    }
    // The overlay and the pictures in it belong to the scene; the next use makes it anew.
    if (g_overlay) delete g_overlay.data();
    g_overlay = nullptr;
    // Ghosts whose pictures went with the overlay have empty node pointers by now, so finishing
    // them does not delete anything twice. The panels themselves stay attached, with their drives
    // kept for later use.
    for (const DriveRef& g : ghosts()) g->finish();
    ghosts().clear();
    _workspace_shared = nullptr;
    _workspace_open = OpenRoute{};
    _workspace_front = nullptr;
    _workspace_audio_passive_depth = 0;
    _workspace_audio_closing = nullptr;
    _source = nullptr;
    _source_at = -100000;
    _source_rect = QRectF();
    _opened = nullptr;
    _opened_at = -100000;
}
