/*
 * Makes a station view and a ship view outside the visible area, lets them run for some frames,
 * frees them and then calls back. prepare decides which views are wanted and puts up a cover;
 * _make_views, _wait_station and _finish then follow through frame callbacks, so the event loop
 * keeps running between steps. prepare_quiet is handed its view factory and shows no cover. All
 * ways through prepare end in _finish.
 */
#include "kit/graphics_preparation.h"

#include "engine/frame_loop.h"
#include "kit/kit_theme.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Lives for the run.
std::unique_ptr<GraphicsViews>& installed()
{
    static std::unique_ptr<GraphicsViews> views = std::make_unique<GraphicsViews>();
    return views;
}

// A made-up snapshot that gives the station view a tier 1 layer to build without real data.
engine::Dict station_snap()
{
    engine::Dict region;
    region.insert(QStringLiteral("tier"), engine::Var(1));
    engine::Dict snap;
    snap.insert(QStringLiteral("layer"), engine::Var(QStringLiteral("tier-1")));
    snap.insert(QStringLiteral("region"), engine::Var(region));
    return snap;
}

// A made-up ship with nothing fitted. Its faction and class are the ones _make_views checks with
// ship_has_hull, so change them together.
engine::Dict warm_ship()
{
    engine::Dict ship;
    ship.insert(QStringLiteral("class_id"), engine::Var(0));
    ship.insert(QStringLiteral("faction"), engine::Var(QStringLiteral("humans")));
    ship.insert(QStringLiteral("line"), engine::Var(QStringLiteral("line")));
    ship.insert(QStringLiteral("slots"), engine::Var(engine::Dict()));
    ship.insert(QStringLiteral("fitted"), engine::Var(engine::Array()));
    return ship;
}

}  // namespace

// The holder starts with a default GraphicsViews and install replaces null by another, so there is
// always an object to refer to.
GraphicsViews& GraphicsViews::current() { return *installed(); }

void GraphicsViews::install(std::unique_ptr<GraphicsViews> views)
{
    installed() = views ? std::move(views) : std::make_unique<GraphicsViews>();
}

GraphicsPreparation::GraphicsPreparation(QWidget* root) : QWidget(root)
{
    setObjectName(QStringLiteral("graphics_preparation"));
    // paintEvent fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    if (root) root->installEventFilter(this);
}

GraphicsPreparation::~GraphicsPreparation()
{
    *alive_ = false;
    if (qApp) qApp->removeEventFilter(this);
}

QString GraphicsPreparation::head_text() const { return head_ ? head_->text() : QString(); }
QString GraphicsPreparation::detail_text() const { return detail_ ? detail_->text() : QString(); }

void GraphicsPreparation::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Pal::VOID);
}

// Serves two installations: on the parent, to follow its size, and on the application while the
// cover is in use, where it sees input before the receiving widget does.
bool GraphicsPreparation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        _fit();
        return false;
    }
    // While the cover shows, no input reaches anything; the caller removes it when done.
    if (isVisible() && event->isInputEvent()) return true;
    return false;
}

void GraphicsPreparation::_fit()
{
    if (parentWidget()) setGeometry(parentWidget()->rect());
}

// Queues itself again for each further frame: a count of 4 passes through 3, 2 and 1 and then runs
// then. A count below 1 still waits one frame. The weak pointer expires with this object, so a
// callback that comes too late returns before touching a member.
void GraphicsPreparation::_after_frames(int frames, std::function<void()> then)
{
    std::weak_ptr<bool> alive = alive_;
    engine::FrameLoop::instance().next_frame([this, alive, frames, then = std::move(then)]() mutable {
        if (alive.expired()) return;
        // The frame has been processed; draw it before counting it.
        if (isVisible()) {
            raise();
            repaint();
        }
        if (frames <= 1) then();
        else _after_frames(frames - 1, std::move(then));
    });
}

void GraphicsPreparation::prepare(std::function<void()> done)
{
    done_ = std::move(done);
    finished_ = false;
    // Here, and when no view is wanted, done is called before prepare returns, so the caller must
    // be ready for that.
    if (Platform::headless() || Platform::is_phone()) return _finish();

    wants_station_ = views().station_quality() != QLatin1String("still");
    wants_ship_ = views().ship_view_enabled();
    if (!wants_station_ && !wants_ship_) return _finish();
    if (views_) return _make_views();

    // The cover: the kit's theme, a centred column of two labels, on top of everything.
    if (KitTheme* theme = Kit::theme()) theme->use(this);
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    head_ = Kit::label(QString::fromUtf8(HEAD_TEXT), Pal::HEAD_PX, this);
    detail_ = Kit::label(QString::fromUtf8(wants_station_ ? STATION_TEXT : SHIP_TEXT), Pal::BODY_PX, this);
    for (QLabel* l : {head_, detail_}) {
        l->setAlignment(Qt::AlignCenter);
        column->addWidget(l, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    _fit();
    show();
    raise();
    qApp->installEventFilter(this);

    // One frame goes by first so that the cover is painted before the views are made in one go.
    _after_frames(1, [this] { _make_views(); });
}

void GraphicsPreparation::prepare_quiet(GraphicsViews& views, std::function<void()> done)
{
    views_ = &views;
    prepare(std::move(done));
}

void GraphicsPreparation::_make_views()
{
    {
        GraphicsViews& views = this->views();
        QWidget* host = parentWidget();
        if (wants_station_) {
            station_ = views.make_station_view(host);
            if (station_ && station_->widget()) {
                // At x -4096 and 900 wide the view ends near -3196, outside the host, yet it still
                // counts as shown.
                station_->widget()->setGeometry(-4096, 0, 900, 300);
                station_->widget()->show();
            }
            if (station_) station_->sync(station_snap(), engine::Dict());
        }
        if (wants_ship_ && views.ship_has_hull(QStringLiteral("humans"), 0)) {
            ship_ = views.make_ship_view(host);
            if (ship_ && ship_->widget()) {
                ship_->widget()->setGeometry(-4096, 350, 320, 180);
                ship_->widget()->show();
            }
            if (ship_) ship_->show_ship(warm_ship());
        }
        // Child widgets made later stack above the cover, so it is brought to the front again.
        if (isVisible()) raise();
        deadline_ = engine::now_msec() + DEADLINE_MS;
        _wait_station();
    }
}

void GraphicsPreparation::_wait_station()
{
    // Checks once a frame until the station has loaded or the deadline passes, so a station that
    // never finishes cannot hold things up for good. With no station it goes straight on.
    if (station_ && station_->loading() && engine::now_msec() < deadline_) {
        _after_frames(1, [this] { _wait_station(); });
        return;
    }
    // Four frames pass with the views alive and four more after they are freed, before done is
    // called.
    _after_frames(4, [this] {
        station_.reset();
        ship_.reset();
        _after_frames(4, [this] { _finish(); });
    });
}

void GraphicsPreparation::run(QWidget* root, std::function<void()> done)
{
    // The parent may delete the widget while frames are still pending, so the callback holds a
    // QPointer and not a bare pointer.
    QPointer<GraphicsPreparation> prep = new GraphicsPreparation(root);
    prep->prepare([prep, done = std::move(done)] {
        if (prep) {
            prep->hide();
            // Deletion is put off because this callback runs inside the object's own _finish.
            // Hiding it first already stops the input filter.
            prep->deleteLater();
        }
        if (done) done();
    });
}

void GraphicsPreparation::_finish()
{
    if (finished_) return;
    finished_ = true;
    // The callback is moved into a local so that it stays alive while it runs, even if it destroys
    // this object.
    if (auto done = std::move(done_)) done();
}
