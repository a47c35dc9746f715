#include "main/hud/hud_market.h"

#include "hud/hud_layer.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "main/workspace/workspace_ports.h"
#include "market/market_window.h"

#include <QPointer>

#include <memory>

using engine::Array;
using engine::Dict;

namespace {

// The workspace's market port filled with the window: its books, open orders and commands.
class MarketPort : public WorkspaceMarketPort {
public:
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

}  // namespace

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
    // The published book changed: no picture flies toward the window yet, so none is cancelled.
    s.add_handler({QStringLiteral("_workspace_market_book_changed"), [](const Dict&) {}});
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
                         hud.workspace()->set_market_port(std::make_unique<MarketPort>(w));
                         return {w, w};
                     },
                     [seat, &hud](const Dict& route, QWidget*) {
                         MarketWindow* w = *seat;
                         if (!w || !hud.workspace()) return;
                         w->set_snap(hud.root().snap);
                         // A command the window cannot carry out opens it with a line that says so.
                         const Dict command = route.get_dict(QStringLiteral("command"));
                         hud.workspace()->_show_centre(QStringLiteral("market"), route);
                         w->open_panel(route.get_bool(QStringLiteral("resume")), route.get_text(QStringLiteral("item")), command);
                     },
                     [seat]() -> Dict {
                         if (!*seat || (*seat)->current_book().isEmpty()) return {};
                         return Dict{{"item", (*seat)->current_book()}};
                     },
                     // A room the shell narrowed: the window takes its narrow form by itself.
                     [seat] {
                         if (*seat) (*seat)->refit();
                     }});
}
