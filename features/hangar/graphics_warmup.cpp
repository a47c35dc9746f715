/*
 * Waits for a quiet moment in the game, then runs the 3D preparation once. The first logged-in
 * session connects the frame tick and an application-wide event filter; advance counts time in the
 * game and time since input, and start hands control to run. When run calls its callback, finish
 * closes the state for good, so the warm-up cannot be armed again.
 */
#include "hangar/graphics_warmup.h"

#include "engine/frame_loop.h"
#include "facet/ship_view_3d.h"
#include "hangar/station_window_3d.h"
#include "kit/facet_quick.h"

#include <QApplication>
#include <QEvent>

namespace {

class StationWarm : public StationViewWarm {
public:
    explicit StationWarm(QWidget* parent) : view_(new StationWindow3D(parent)) {}
    // The parent may have destroyed the view first; the QPointer is then null and the delete does
    // nothing.
    ~StationWarm() override { delete view_.data(); }
    QWidget* widget() override { return view_; }
    void sync(const engine::Dict& snap, const engine::Dict& ship) override
    {
        if (view_) view_->sync(snap, ship);
    }
    bool loading() const override { return view_ && view_->loading(); }

private:
    QPointer<StationWindow3D> view_;
};

class ShipWarm : public ShipViewWarm {
public:
    explicit ShipWarm(QWidget* parent) : view_(new ShipView3D(parent)) {}
    ~ShipWarm() override { delete view_.data(); }
    QWidget* widget() override { return view_; }
    bool show_ship(const engine::Dict& ship) override { return view_ && view_->show_ship(ship); }

private:
    QPointer<ShipView3D> view_;
};

}  // namespace

QString HangarGraphicsViews::station_quality() { return StationWindow3D::quality(); }

bool HangarGraphicsViews::ship_view_enabled() { return ShipView3D::enabled() && ShipView3D::has_renderer(); }

bool HangarGraphicsViews::ship_has_hull(const QString& faction, int class_id) { return ShipView3D::has_hull(faction, class_id); }

std::unique_ptr<StationViewWarm> HangarGraphicsViews::make_station_view(QWidget* parent)
{
    return std::make_unique<StationWarm>(parent);
}

std::unique_ptr<ShipViewWarm> HangarGraphicsViews::make_ship_view(QWidget* parent)
{
    return std::make_unique<ShipWarm>(parent);
}

GraphicsWarmup::GraphicsWarmup(QWidget* window) : QObject(window), window_(window)
{
    // The default runner. With the window gone it still calls done, so the warm-up leaves the
    // running state.
    run = [this](std::function<void()> done) {
        if (!window_) return done();
        prep_ = new GraphicsPreparation(window_);
        prep_->prepare_quiet(views_, std::move(done));
    };
}

GraphicsWarmup::~GraphicsWarmup()
{
    disconnect(tick_);
    if (qApp) qApp->removeEventFilter(this);
    delete prep_.data();
}

void GraphicsWarmup::note_session(bool logged_in)
{
    if (!logged_in || armed_ || done_) return;
    armed_ = true;
    qApp->installEventFilter(this);
    tick_ = connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, &GraphicsWarmup::advance);
}

bool GraphicsWarmup::eventFilter(QObject*, QEvent* event)
{
    // Input resets only the idle count, not the time in the game: a key press 2.5 s after arming
    // delays the start to about 4.5 s.
    if (event->isInputEvent()) idle_ = 0;
    return false;
}

void GraphicsWarmup::advance(double dt)
{
    if (running_ || done_) return;
    // A 3D view already shown has paid the first show: nothing left to warm.
    if (FacetQuick::surfaces_made() > 0) return finish();
    in_game_ += dt;
    idle_ += dt;
    if (in_game_ >= AFTER_LOGIN_S && idle_ >= IDLE_S) start();
}

void GraphicsWarmup::start()
{
    running_ = true;
    disconnect(tick_);
    if (qApp) qApp->removeEventFilter(this);
    // The callback may outlive this object, so it holds a guarded pointer instead of this.
    QPointer<GraphicsWarmup> self(this);
    run([self] {
        if (self) self->finish();
    });
}

void GraphicsWarmup::finish()
{
    running_ = false;
    done_ = true;
    disconnect(tick_);
    if (qApp) qApp->removeEventFilter(this);
    // finish can be reached from the preparation's own callback, so the deletion waits for the
    // event loop.
    if (prep_) prep_->deleteLater();
}
