/*
 * Connects the MarketWindow to the HUD and the workspace, and flies a module's picture into it
 * from the item card. plug() shares one seat among the snapshot step, refusal sheet, reply
 * handlers and screen row; the row's maker fills it and also gives the workspace a MarketPort onto
 * the same window. fly_to_hero() starts a HeroFlight that waits on frame ticks until the window
 * shows the wanted book, then hands the picture to KitMotion. At most one named flight waits at a
 * time, since a new one or a book change drops the last.
 */
#include "main/hud/hud_market.h"

#include "hud/hud_layer.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "main/workspace/workspace_ports.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_motion.h"
#include "market/market_state.h"
#include "market/market_window.h"

#include <QPixmap>
#include <QPointer>

#include <memory>

using engine::Array;
using engine::Dict;

namespace {

// The workspace's market port filled with the window: its books, open orders and commands.
class MarketPort : public WorkspaceMarketPort {
public:
    // The port is handed to the workspace and the window belongs to the HUD layer, so either may
    // go first. The QPointer makes a port without its window answer with empty lists and false.
    explicit MarketPort(MarketWindow* w) : w_(w) {}
    void set_snap(const Dict& snap) override
    {
        if (w_) w_->set_snap(snap);
    }
    Array workspace_items() const override { return w_ ? w_->workspace_items() : Array(); }
    Array workspace_open_orders() const override { return w_ ? w_->workspace_open_orders() : Array(); }
    bool can_workspace(const Dict& command) const override { return w_ && w_->can_workspace(command); }

private:
    QPointer<MarketWindow> w_;
};

// Waits, frame by frame, for the market's hero of one book, then launches the picture at it.
class HeroFlight : public QObject {
public:
    // HeroFlight has no Q_OBJECT and so cannot be searched for by type; drop_flight() finds it by
    // this name.
    static constexpr const char* NAME = "MarketHeroFlight";
    // The window is the Qt parent, so a waiting flight is destroyed with it.
    HeroFlight(MarketWindow* w, const QString& key, const QPixmap& picture, const QRectF& from)
        : QObject(w), w_(w), key_(key), picture_(picture), from_(from)
    {
        setObjectName(NAME);
        connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, [this](double delta) { step(delta); });
    }

private:
    void step(double delta)
    {
        // The tick's delta is in seconds and the limit in milliseconds: a frame of 0.02 adds 20.
        waited_ms_ += delta * 1000.0;
        if (!w_ || waited_ms_ > double(MarketState::BOOK_LINK_WAIT_MS)) {
            deleteLater();
            return;
        }
        QWidget* hero = w_->book_hero(key_);
        // The window does not show this book yet, so the flight stays and looks again at the next
        // tick.
        if (!hero) return;
        const QRectF to = HudMarket::visible_part(hero, w_);
        // Both rectangles are in top-level window coordinates, as visible_part() returns them. A
        // hero clipped away entirely gets no animation, but the flight still ends below.
        if (!to.isEmpty()) KitMotion::workspace_fly(w_, picture_, from_, to, QStringLiteral("market:") + key_);
        deleteLater();
    }
    QPointer<MarketWindow> w_;
    QString key_;
    QPixmap picture_;
    QRectF from_;
    double waited_ms_ = 0.0;
};

void drop_flight(MarketWindow* w)
{
    if (!w) return;
    for (QObject* o : w->findChildren<QObject*>(QLatin1String(HeroFlight::NAME), Qt::FindDirectChildrenOnly)) {
        // deleteLater() leaves the object in place until the event loop runs. Clearing the name
        // keeps a later search from finding it again in the meantime.
        o->setObjectName(QString());
        o->deleteLater();
    }
}

}  // namespace

QRectF HudMarket::visible_part(QWidget* w, QWidget* stop)
{
    // A hidden or missing widget gives an empty rectangle, which callers read as nothing to fly
    // from or to.
    if (!w || !w->isVisible()) return QRectF();
    QWidget* top = w->window();
    QRectF r(w->mapTo(top, QPoint(0, 0)), QSizeF(w->size()));
    // Clips by each parent in turn, stop included. A widget spanning y 80 to 120 in a parent that
    // ends at 100 comes out as 80 to 100; one scrolled fully out comes out empty. If stop is not
    // among the parents, the walk goes on to the last one.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        r = r.intersected(QRectF(p->mapTo(top, QPoint(0, 0)), QSizeF(p->size())));
        if (p == stop) break;
    }
    return r;
}

void HudMarket::fly_to_hero(Hud& hud, const QString& key, const QImage& picture, QWidget* shows, QWidget* card)
{
    MarketWindow* w = window(hud);
    // The flight is decoration only: with no window, picture or source widget, or with reduced
    // motion on, the market just opens without it.
    if (!w || picture.isNull() || !shows || Kit::reduce_motion) return;
    const QRectF from = visible_part(shows, card);
    // Comes before the check for an empty source, so an older waiting flight ends even when the
    // new one cannot start.
    drop_flight(w);
    if (from.isEmpty()) return;
    // Nobody keeps this pointer: the object belongs to the window and deletes itself when it has
    // launched or waited too long.
    new HeroFlight(w, key, QPixmap::fromImage(picture), from);
}

MarketWindow* HudMarket::window(const Hud& hud)
{
    QWidget* layer = hud.shell().hud_layer;
    return layer ? layer->findChild<MarketWindow*>(QStringLiteral("MarketWindow")) : nullptr;
}

void HudMarket::plug(Hud& hud)
{
    auto seat = std::make_shared<QPointer<MarketWindow>>();
    HudSlots& s = hud.slots();
    // The window follows every snapshot, shown or not.
    s.add_step({QStringLiteral("market"), QString(), [seat, &hud] {
                    if (*seat) (*seat)->set_snap(hud.root().snap);
                }});
    s.add_refusal_sheet({Sheet::Market, [seat] { return *seat && (*seat)->isVisible(); },
                         [seat](const QString& reason) {
                             if (*seat) (*seat)->refuse(reason);
                         }});
    s.add_handler({QStringLiteral("market_apply"), [seat](const Dict& msg) {
                       if (*seat) (*seat)->apply(msg);
                   }});
    s.add_handler({QStringLiteral("market_refused_hidden"), [seat](const Dict&) {
                       if (*seat) (*seat)->refused_hidden();
                   }});
    // The published book changed: a picture still waiting for or flying to the hero stops.
    s.add_handler({QStringLiteral("_workspace_market_book_changed"), [&hud](const Dict&) {
                       // Both stages need stopping: drop_flight() ends one that still waits for
                       // the hero, and cancel_workspace_fly() one already in the air.
                       if (MarketWindow* w = window(hud)) {
                           drop_flight(w);
                           KitMotion::cancel_workspace_fly(w);
                       }
                   }});
    // With no workspace there is no screen row, so the window is never made and the entries above
    // find an empty seat.
    if (!hud.workspace()) return;
    s.screens().add({QStringLiteral("market"),
                     [seat, &hud](QWidget* layer) -> ScreenPanel {
                         auto* w = new MarketWindow(layer);
                         *seat = w;
                         QObject::connect(w, &MarketWindow::order_asked, w, [&hud](const Dict& op) {
                             hud.wire(QStringLiteral("market_window"), QStringLiteral("order_asked"), Dict{{"op", op}});
                         });
                         QObject::connect(w, &MarketWindow::workspace_book_changed, w, [&hud](const QString& key) {
                             hud.wire(QStringLiteral("market_window"), QStringLiteral("workspace_book_changed"), Dict{{"book_key", key}});
                         });
                         w->set_snap(hud.root().snap);
                         // The port is set here because it needs the finished window. The
                         // workspace takes ownership of it.
                         hud.workspace()->set_market_port(std::make_unique<MarketPort>(w));
                         return {w, w};
                     },
                     [seat, &hud](const Dict& route, QWidget*) {
                         MarketWindow* w = *seat;
                         // The opener works through the workspace, so both it and the window must
                         // exist.
                         if (!w || !hud.workspace()) return;
                         w->set_snap(hud.root().snap);
                         // A command the window cannot carry out opens it with a line that says so.
                         const Dict command = route.get_dict(QStringLiteral("command"));
                         // The screen is brought to the centre before open_panel() picks its
                         // content. A route from the item card holds just "item", so resume is
                         // false and the command is empty.
                         hud.workspace()->_show_centre(QStringLiteral("market"), route);
                         w->open_panel(route.get_bool(QStringLiteral("resume")), route.get_text(QStringLiteral("item")), command);
                     },
                     [seat]() -> Dict {
                         // With no book selected the route is empty, so no blank item key is
                         // recorded.
                         if (!*seat || (*seat)->current_book().isEmpty()) return {};
                         return Dict{{"item", (*seat)->current_book()}};
                     },
                     // A room the shell narrowed: the window takes its narrow form by itself.
                     [seat] {
                         if (*seat) (*seat)->refit();
                     }});
}
