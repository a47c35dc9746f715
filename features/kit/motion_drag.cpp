/*
 * Filters a panel's mouse events and feeds them to PanelDrag::handle() through a view of the
 * panel's spring drive. For each event the hook builds a new DriveView, which copies the drive's
 * fields in, lets the drag change the copies and writes them back. What must outlast one event,
 * the grab and the trail, is kept in the hook.
 */
#include "kit/motion_drag.h"

#include "kit/kit_motion.h"
#include "kit/panel_drag.h"
#include "kit/kit.h"

#include <QEvent>
#include <QWidget>

namespace {

// The drag's view of a panel's spring drive and of its workspace move: fields are read before
// and written back after each step.
class DriveView : public PanelDragDrive {
public:
    // drive must not be null, as pull() reads through it at once; move may be null when the panel
    // has no workspace move.
    DriveView(KitMotion::PanelRef drive, KitMotion::WorkspaceRef move) : d(std::move(drive)), w(std::move(move))
    {
        pull();
    }

    void pull()
    {
        each_field([](auto& mine, auto& drive) { mine = drive; });
        workspace_drag_close = w && w->drag_close;
    }
    void push()
    {
        each_field([](auto& mine, auto& drive) { drive = mine; });
        if (w) w->drag_close = workspace_drag_close;
    }

    QWidget* panel() const override { return d->node.data(); }
    bool workspace_running() const override { return w && w->running; }
    QRectF workspace_rect() const override
    {
        // The move's rectangle is in window coordinates; the drag works in global ones.
        QWidget* p = panel();
        if (!p || !w) return QRectF();
        return w->rect().translated(QPointF(p->window()->mapToGlobal(QPoint(0, 0))));
    }
    double panel_alpha() const override { return workspace_running() ? w->display_alpha() : d->alpha(); }
    bool workspace_motion() const override { return KitMotion::workspace_enabled(panel()); }
    void rest() override
    {
        // The drive has to hold the drag's values before it acts on them, and rest() may change
        // them, so they are read again afterwards. Without the last pull() the next push() would
        // write the old values back.
        push();
        d->rest();
        if (w) w->rest();
        pull();
    }
    void apply() override
    {
        push();
        d->apply();
    }
    void join_hub() override
    {
        push();
        // The hub gets the drive itself, since this view is gone once the event is handled.
        KitMotion::hub()->add(d);
    }
    void hand_over() override
    {
        push();
        // Set after the last push(). It keeps eventFilter() from pushing again over what the
        // drive's new owner has written since.
        handed = true;
    }
    bool handed = false;

    KitMotion::PanelRef d;
    KitMotion::WorkspaceRef w;

private:
    // The fields the drag shares with the spring drive, each paired with the drive's own.
    template <class F> void each_field(F&& f)
    {
        // Both pull() and push() go through this list, so a field the drag shares must be paired
        // here or its changes never reach the drive.
        f(drag, d->drag);
        f(y, d->y);
        f(v, d->v);
        f(rise, d->rise);
        f(from, d->from);
        f(s0, d->s0);
        f(pivot, d->pivot);
        f(icon, d->icon);
        f(fade, d->fade);
        f(fade_in, d->fade_in);
        f(fade_only, d->fade_only);
        f(response, d->response);
        f(zeta, d->zeta);
        f(closing, d->closing);
        f(carry_off, d->carry_off);
        f(carry_s, d->carry_s);
        f(carry_k, d->carry_k);
        f(carry_kv, d->carry_kv);
    }
};

class DragHook : public QObject {
public:
    // The panel is the parent and so frees the hook, which is why panel_ can be a plain pointer.
    explicit DragHook(QWidget* panel) : QObject(panel), panel_(panel) { panel->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != panel_) return false;
        const QEvent::Type t = event->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease) return false;
        // Looked up for each event rather than stored; a panel without a drive at that moment gets
        // its input untouched.
        KitMotion::PanelRef drive = KitMotion::drive_of(panel_);
        if (!drive) return false;
        DriveView view(drive, KitMotion::workspace_of(panel_));
        view.grab = grab_;
        view.trail = trail_;
        QWidget* w = panel_->window();
        const QRectF shown(QPointF(w->mapToGlobal(QPoint(0, 0))), Kit::view_rect().size());
        const bool used = PanelDrag::handle(view, event, shown);
        // After a closing release the panel's close owns the drive.
        if (!view.handed) view.push();
        // Kept even after a hand-over, so the next event starts from what the drag left.
        grab_ = view.grab;
        trail_ = view.trail;
        return used;
    }

private:
    QWidget* panel_;
    double grab_ = 0.0;
    QList<QPointF> trail_;
};

}  // namespace

void MotionDrag::hook(QWidget* panel)
{
    if (!panel || hooked(panel)) return;
    // The mark hooked() reads, so that a second hook() does not filter the same events twice.
    panel->setProperty("kit_drag_hooked", true);
    new DragHook(panel);
}

bool MotionDrag::hooked(const QWidget* panel) { return panel && panel->property("kit_drag_hooked").toBool(); }
