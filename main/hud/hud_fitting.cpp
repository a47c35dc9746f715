/*
 * Ties the fitting sheet to the HUD's slots and to the workspace. plug() makes one shared
 * HudFitting, and the callbacks it registers hold copies of that pointer, which keeps the object
 * alive as long as they are. The panel and the item card come later, when the screen row's maker
 * calls make(), so the handlers have to cope with a null panel or card. Snapshots come in through
 * sync() and open_inventory(), while the panel's own requests leave as signals that _wire() passes
 * to hud.wire().
 */
#include "main/hud/hud_fitting.h"

#include "engine/frame_loop.h"
#include "fitting/fitting_panel.h"
#include "fitting/item_card.h"
#include "fitting/well_rules.h"
#include "kit/kit.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"

#include <QWidget>

using engine::Dict;

namespace {
// The workspace's way into the fitting sheet: stat focus, Enter on a stat, the header's
// Search and the peek's pointer dwell.
class FittingPort : public WorkspaceFittingPort {
public:
    // Holds a weak pointer, so the port handed to the workspace does not by itself keep HudFitting
    // alive.
    explicit FittingPort(std::weak_ptr<HudFitting> fit) : fit_(std::move(fit)) {}
    void focus_stat_details() override
    {
        if (FittingPanel* p = panel()) p->focus_stat_details();
    }
    bool has_stat_focus() const override
    {
        // With no panel there is no focus, so both this and activate_focused_stat() answer false
        // and the caller can treat the key as not handled here.
        FittingPanel* p = panel();
        return p && p->has_stat_focus();
    }
    bool activate_focused_stat() override
    {
        FittingPanel* p = panel();
        return p && p->activate_focused_stat();
    }
    void set_workspace_search_in_header(bool on) override
    {
        if (FittingPanel* p = panel()) p->set_workspace_search_in_header(on);
    }
    void suppress_workspace_pointer_preview(QWidget* control) override
    {
        if (FittingPanel* p = panel()) p->suppress_workspace_pointer_preview(control);
    }

private:
    FittingPanel* panel() const
    {
        // Looked up afresh on each call, because the panel may be made after the port or destroyed
        // before it. Null means that HudFitting is gone or that it holds no panel at the moment.
        const auto fit = fit_.lock();
        return fit ? fit->panel() : nullptr;
    }
    std::weak_ptr<HudFitting> fit_;
};
}

HudFitting::HudFitting(Hud& hud) : hud_(hud) {}

// Defaulted here and not in the header: destroying the unique_ptr needs the full ItemCard type,
// which the header only forward declares.
HudFitting::~HudFitting() = default;

void HudFitting::plug(Hud& hud)
{
    // This is the shared owner that the lambdas below copy. A callback that captured a plain
    // pointer instead would not keep the object alive once plug() returns.
    auto fit = std::make_shared<HudFitting>(hud);
    HudSlots& s = hud.slots();
    // The sheet shows every new snapshot while it is visible.
    s.add_step({QStringLiteral("fitting"), QStringLiteral("inspect"), [fit] { fit->sync(); }});
    // Refusals of requests whose op begins with "fit" make no toast while the sheet shows.
    s.add_refusal_sheet({Sheet::Fitting, [fit] { return fit->panel() && fit->panel()->isVisible(); }, [](const QString&) {}});
    s.add_handler({QStringLiteral("inspector_open_item"), [fit](const Dict& args) {
                       FittingPanel* p = fit->panel();
                       if (!fit->card() || !p) return;
                       // The card gets a function for its room, not a fixed rectangle, and may
                       // call it after the panel is destroyed. The QPointer then reads null and
                       // the function returns an empty rectangle.
                       QPointer<FittingPanel> room(p);
                       fit->card()->open_item(args.get_text(QStringLiteral("item_id")), args.get_text(QStringLiteral("ship_id")),
                                              fit->hud_.root().snap,
                                              [room] { return room ? room->inspector_room() : QRectF(); }, true);
                   }});
    // Escape closes the stat details before it closes the sheet.
    s.add_escape_step({QStringLiteral("stat_details"), EscapeLadder::Step::CloseCentrePanel,
                       [fit] {
                           FittingPanel* p = fit->panel();
                           return p && p->stat_details() && p->stat_details()->isVisible();
                       },
                       [fit] {
                           if (FittingPanel* p = fit->panel(); p && p->stat_details()) p->stat_details()->hide();
                       }});
    // Every fit_preview reply reaches the sheet, shown or not; it drops what no longer fits.
    s.add_handler({QStringLiteral("show_preview"), [fit](const Dict& msg) {
                       if (fit->panel()) fit->panel()->show_preview(msg);
                   }});
    // After a rank change from the item card the picked stash module is asked again.
    s.add_handler({QStringLiteral("_repreview"), [fit](const Dict&) {
                       FittingPanel* p = fit->panel();
                       // Asks only for a picked module that is not fitted; with nothing picked, or
                       // a fitted one picked, no request goes out.
                       if (p && !p->picked().isEmpty() && !p->picked_fitted()) p->ask_preview(p->picked());
                   }});
    s.add_handler({QStringLiteral("fitting_bring_list_soon"), [fit](const Dict&) {
                       if (fit->panel()) fit->panel()->bring_list_soon();
                   }});
    // Both names share one reaction, since each carries item_id and ship_id and the card only has
    // to follow that pair.
    for (const char* name : {"inspector_follow", "_send_fit_swap"})
        s.add_handler({QString::fromLatin1(name), [fit](const Dict& args) {
                           if (fit->card())
                               fit->card()->follow(args.get_text(QStringLiteral("item_id")), args.get_text(QStringLiteral("ship_id")));
                       }});
    s.add_handler({QStringLiteral("inspector_hide"), [fit](const Dict&) {
                       if (fit->card()) fit->card()->hide();
                   }});
    // The root node took another ship: a sheet that shows a different one follows it.
    s.add_handler({QStringLiteral("_on_select"), [fit](const Dict& args) {
                       if (fit->panel()) fit->panel()->take_ship(WellRules::id_text(args.value(QStringLiteral("id"))));
                   }});
    // Without a workspace neither the port nor the screen row is registered. The handlers above
    // stay in place and do nothing while no panel exists.
    if (!hud.workspace()) return;
    hud.workspace()->set_fitting_port(std::make_unique<FittingPort>(fit));
    // The row takes three functions in order: the maker, the opener and the history context. The
    // context stores the ship under "ship", the same key that the opener reads, so a saved context
    // can be used as a route again.
    s.screens().add({QStringLiteral("fitting"),
                     [fit](QWidget* layer) -> ScreenPanel {
                         FittingPanel* p = fit->make(layer);
                         return {p, p};
                     },
                     [fit](const Dict& route, QWidget* from) {
                         fit->open_inventory(from, route.get_bool(QStringLiteral("resume")),
                                             WellRules::id_text(route.value(QStringLiteral("ship"))));
                     },
                     [fit]() -> Dict {
                         return fit->panel() ? Dict{{"ship", fit->panel()->current_ship()}} : Dict();
                     }});
}

FittingPanel* HudFitting::make(QWidget* layer)
{
    // Repeated calls return the same panel, so its signals are not connected twice. If the panel
    // has been destroyed, the QPointer is null and a new panel and card are made and wired.
    if (panel_) return panel_;
    panel_ = new FittingPanel(layer);
    card_ = ItemCard::make(layer);
    _wire();
    return panel_;
}

// Passes each panel signal on to hud.wire() under the panel's name, the signal's name and a Dict
// of named arguments. The receiver depends on those key names. The panel is the context object of
// each connection, so the connections end with it.
void HudFitting::_wire()
{
    FittingPanel* p = panel_;
    const QString panel = QStringLiteral("fitting_panel");
    // The lambdas capture the Hud through this local reference and not through this; the reference
    // stays good after _wire() returns because it names the Hud itself.
    Hud& hud = hud_;
    auto ids = [](const QString& item, const QString& ship) { return Dict{{"item_id", item}, {"ship_id", ship}}; };
    QObject::connect(p, &FittingPanel::fit_swap_asked, p, [&hud, panel](const QString& item, const QString& ship, const QString& swaps) {
        hud.wire(panel, QStringLiteral("fit_swap_asked"), Dict{{"item_id", item}, {"ship_id", ship}, {"swaps_id", swaps}});
    });
    QObject::connect(p, &FittingPanel::remove_asked, p, [&hud, panel, ids](const QString& item, const QString& ship) {
        hud.wire(panel, QStringLiteral("remove_asked"), ids(item, ship));
    });
    QObject::connect(p, &FittingPanel::preview_asked, p, [&hud, panel](const QString& ship, const QString& item, const QString& swaps) {
        hud.wire(panel, QStringLiteral("preview_asked"), Dict{{"ship_id", ship}, {"item_id", item}, {"swaps_id", swaps}});
    });
    QObject::connect(p, &FittingPanel::market_asked, p, [&hud, panel] { hud.wire(panel, QStringLiteral("market_asked")); });
    QObject::connect(p, &FittingPanel::stash_asked, p, [&hud, panel] { hud.wire(panel, QStringLiteral("stash_asked")); });
    QObject::connect(p, &FittingPanel::ship_asked, p, [&hud, panel](const QString& ship) {
        hud.wire(panel, QStringLiteral("ship_asked"), Dict{{"ship_id", ship}});
    });
    QObject::connect(p, &FittingPanel::inspect_asked, p, [&hud, panel, ids](const QString& item, const QString& ship) {
        hud.wire(panel, QStringLiteral("inspect_asked"), ids(item, ship));
    });
    QObject::connect(p, &FittingPanel::order_asked, p, [&hud, panel](const Dict& op) {
        // The order stays whole under "op", so its own keys cannot mix with the wire arguments.
        hud.wire(panel, QStringLiteral("order_asked"), Dict{{"op", op}});
    });
    QObject::connect(p, &FittingPanel::closed, p, [&hud, panel] { hud.wire(panel, QStringLiteral("closed")); });
    QObject::connect(p, &FittingPanel::fit_asked, p, [&hud, panel, ids](const QString& item, const QString& ship) {
        hud.wire(panel, QStringLiteral("fit_asked"), ids(item, ship));
    });
    QObject::connect(p, &FittingPanel::rank_asked, p, [&hud, panel](const QString& item, const QString& ship, int direction) {
        hud.wire(panel, QStringLiteral("rank_asked"), Dict{{"item_id", item}, {"ship_id", ship}, {"direction", direction}});
    });
}

// Opens the sheet in a fixed order: measure the card, send the op, refresh, show, then open on the
// ship. The flight comes last and only if a starting rectangle was found.
void HudFitting::open_inventory(QWidget* from_card, bool resume, const QString& ship_id)
{
    if (!panel_) return;
    QRectF from;
    // Measured before anything on screen changes, in window coordinates. If the sheet already
    // shows, or the card is null or hidden, the rectangle stays empty and nothing flies.
    if (!panel_->isVisible() && from_card && from_card->isVisible())
        from = QRectF(QPointF(from_card->mapTo(from_card->window(), QPoint(0, 0))), QSizeF(from_card->size()));
    hud_.send(Dict{{"op", "card"}});
    // sync() skips a hidden sheet, so its data may be older than the current snapshot; this brings
    // it up to date before it opens.
    panel_->refresh(hud_.root().snap);
    if (RootWorkspace* ws = hud_.workspace()) ws->_show_centre(QStringLiteral("fitting"), Dict());
    panel_->open_panel(resume, ship_id);
    if (!from.isEmpty()) {
        QPointer<QWidget> card(from_card);
        QPointer<FittingPanel> p(panel_);
        // Deferred, so hero_rect() is read after open_panel() has returned. The card or the panel
        // may be gone by then, and the guarded pointers cancel the flight in that case.
        engine::defer([this, card, p, from] {
            if (card && p) _fly_card(card, from);
        });
    }
}

void HudFitting::_fly_card(QWidget* card, const QRectF& from)
{
    QRectF to = panel_->hero_rect();
    // With no hero area to aim at, the card flies to the middle of the sheet at its own size. For
    // a 200 by 100 card and a sheet centred on (800, 450), the target starts at (700, 400).
    if (to.isEmpty()) {
        const QRectF sheet = Kit::layout()["sheet"];
        to = QRectF(sheet.center() - QPointF(from.width() / 2, from.height() / 2), from.size());
    }
    Kit::fly(card, from, to, Kit::HERO);
}

void HudFitting::sync()
{
    // A hidden sheet is left alone; open_inventory() refreshes it before showing it.
    if (panel_ && panel_->isVisible()) panel_->refresh(hud_.root().snap);
}
