/*
 * Gives the workspace and the fleets family their access to the HUD through two adapters over the
 * same Hud object. They largely pass calls straight on and keep widgets, menus and timers in the
 * HUD's own groups, so what one side stores there the other can see. The workspace's adapter adds
 * logic of its own: it finds parts by name, judges whether a spot leaves the capsule enough room,
 * closes overlays one at a time and converts popup places between global and layer coordinates.
 */
#include "main/hud/hud_family_seams.h"

#include "hud/status_capsule.h"
#include "hud/titan_panel.h"
#include "kit/kit.h"

#include "hud/dock_bar.h"
#include "hud/dock_bar_tray.h"

#include "fleets/command_bar.h"
#include "hud/hud_cards.h"
#include "hud/hud_layer.h"
#include "hud/news_ticker_strip.h"
#include "hud/hud_tac.h"
#include "kit/kit_panel.h"
#include "hud/skill_polls.h"
#include "hud/titan_panel.h"
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include "hud/top_bar.h"
#include "kit/tip_button.h"
#include "login/landing.h"
#include "main/hud/fleet_command.h"
#include "main/fleets/fleet_hud.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"

#include <QScrollArea>

#include <algorithm>

// ---------------------------------------------------------------- the workspace's side

QWidget* HudWorkspaceSide::layer() const { return hud_.shell().hud_layer; }

QWidget* HudWorkspaceSide::landing() const { return hud_.landing(); }

// Null means either an unknown name or a part that is not there now, so callers have to check. The
// loot prompt also comes back null while it is hidden, since shown_prompt() tests that; the other
// branches make no visibility test here.
QWidget* HudWorkspaceSide::part(const QString& name) const {
    if (name == u"top_bar") return hud_.top().top_bar;
    if (name == u"nav_row") return hud_.shell().nav_row;
    if (name == u"capsule") return hud_.caps().capsule.data();
    if (name == u"orders") return hud_.strips().command_bar.data();
    if (name == u"goal") return hud_.quests().goal_chip.data();
    if (name == u"news_ticker") return hud_.caps().news_ticker;
    if (name == u"titan") return hud_.caps().titan_hud;
    if (name == u"touch_strip") return hud_.shell().touch_strip.data();
    if (name == u"jump_spool") return hud_.sheets().jump_spool.data();
    if (name == u"alert_banner") return hud_.sheets().alert_banner;
    if (name == u"qline_toasts") return hud_.quests().qline_toasts;
    if (name == u"loot_prompt") return hud_.chat().shown_prompt();
    // Found by its object name among the layer's descendants, not through the chat share, so
    // renaming that object would make this lookup return null.
    if (name == u"call_row") return layer() ? layer()->findChild<QWidget*>(QStringLiteral("CallRow")) : nullptr;
    return nullptr;
}

// Only the orders and the goal can be edited; other names give null, and so do these two until
// their fleet HUD or goal chip exists.
WorkspaceEditable* HudWorkspaceSide::editable(const QString& name) const {
    if (name == u"orders") return hud_.fleets ? hud_.fleets->bar() : nullptr;
    if (name == u"goal") return hud_.quests().goal_chip ? hud_.quests().goal_chip->editable() : nullptr;
    return nullptr;
}

bool HudWorkspaceSide::in_combat() const { return hud_.top().in_combat; }

bool HudWorkspaceSide::modal_up() const { return hud_.shell().modal_scrim && hud_.shell().modal_scrim->isVisible(); }

bool HudWorkspaceSide::chat_open() const { return hud_.chat().is_open(); }
bool HudWorkspaceSide::report_open() const { return hud_.sheets().report_box && hud_.sheets().report_box->isVisible(); }

HudTacticalMap* HudWorkspaceSide::tac_map() const { return hud_.sheets().tac_map.get(); }

QString HudWorkspaceSide::drawer_open() const { return hud_.drawer_open(); }

QWidget* HudWorkspaceSide::drawer(const QString& key) const { return hud_.shell().drawers.value(key); }

QWidget* HudWorkspaceSide::drawer_tab(const QString& key) const { return hud_.shell().drawer_tabs.value(key); }

// True when the spot may be taken without squeezing the capsule. Only the strip to the right of
// the spot is measured: with the band ending at 900 and the spot at 600, the 300 between them less
// Kit::EDGE must still reach DRAWER_BAND_MIN.
bool HudWorkspaceSide::capsule_clears(const QRectF& spot) const
{
    QWidget* cap = hud_.caps().cap;
    if (!cap || !cap->isVisible()) return true;
    // The capsule's band, down to the foot of the Titan panel under it.
    QRectF band = hud_._drawer_band(hud_.rects()["capsule"]);
    band.setTop(cap->y());
    double foot = cap->geometry().bottom();
    // The larger of the two feet counts, so a Titan panel ending higher than the capsule can't
    // shorten the band.
    if (QWidget* titan = hud_.caps().titan_hud; titan && titan->isVisible()) foot = std::max(foot, double(titan->geometry().bottom()));
    band.setBottom(foot);
    if (!band.intersects(spot)) return true;
    // The band narrows beside the spot where that leaves it its least width.
    return band.right() - (spot.right() + Kit::EDGE) >= Hud::DRAWER_BAND_MIN;
}

void HudWorkspaceSide::open_drawer(const QString& key, bool fold_immediately) { hud_._open_drawer(key, fold_immediately); }

void HudWorkspaceSide::layout_hud() { hud_._layout_hud(); }

void HudWorkspaceSide::repin(QWidget* node) { hud_._repin(node); }

void HudWorkspaceSide::place_goal_chip() { hud_._place_goal_chip(); }

engine::Dict HudWorkspaceSide::goal_pick() const
{
    return hud_.quests().goal_chip ? hud_.quests().goal_chip->item() : engine::Dict();
}

bool HudWorkspaceSide::danger_under(const QRectF& rect) const { return hud_._danger_under(rect, false); }

double HudWorkspaceSide::dock_foot() const { return hud_._dock_foot(); }

QRectF HudWorkspaceSide::own_cell() const { return hud_._own_hex_screen(); }

// Rectangles in the HUD layer's coordinates. Heads, feet and the nav row count only while visible;
// the tactical map's sector card is added whenever that map exists, with no visibility test here.
QList<QRectF> HudWorkspaceSide::column_parts() const
{
    QList<QRectF> out;
    QWidget* layer = hud_.shell().hud_layer;
    if (!layer) return out;
    const auto add = [&](const QWidget* w) {
        // Mapped through the parents because geometry() would be relative to the widget's direct
        // parent; mapTo needs the layer to be an ancestor of the widget.
        if (w && w->isVisible()) out << QRectF(w->mapTo(layer, QPoint(0, 0)), QSizeF(w->size()));
    };
    for (const KitPanel* p : hud_.shell().shell_heads) add(p);
    for (const KitPanel* p : hud_.shell().shell_feet) add(p);
    add(hud_.shell().nav_row);
    if (HudTacticalMap* tac = hud_.sheets().tac_map.get()) out << tac->sector_card();
    return out;
}

void HudWorkspaceSide::set_history_menu(QWidget* menu) { hud_.menus().workspace_history_menu = menu; }

bool HudWorkspaceSide::close_top_popup() { return hud_._close_top_popup(); }

// Closes at most one thing per call and reports whether it did, so the order of the tests is the
// order in which repeated calls peel things away. With the chat open and a text field focused, the
// first call only takes the focus from the field and the next one reaches the chat. False means
// nothing here was open.
bool HudWorkspaceSide::close_workspace_overlay()
{
    if (QWidget* menu = hud_.menus().workspace_history_menu; menu && menu->isVisible()) {
        menu->hide();
        return true;
    }
    if (HudTacticalMap* tac = hud_.sheets().tac_map.get(); tac && tac->shown()) {
        tac->close();
        return true;
    }
    if (!hud_.drawer_open().isEmpty()) {
        hud_._open_drawer(QString(), true);
        return true;
    }
    // Only text entry counts: a focused button must not use up the call, or the chat and the boxes
    // below would need one more.
    if (QWidget* focus = QApplication::focusWidget();
        focus && (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))) {
        focus->clearFocus();
        return true;
    }
    if (hud_.chat().is_open()) {
        hud_._open_chat(false, false);
        return true;
    }
    if (HudTierCard* card = hud_.sheets().tier_card.get(); card && card->visible()) {
        card->close();
        return true;
    }
    if (QWidget* box = hud_.sheets().report_box; box && box->isVisible()) {
        box->hide();
        return true;
    }
    return false;
}

engine::Array HudWorkspaceSide::view_contacts() const { return hud_._view_contacts(); }

// Only ever lengthens the hold: with 3 seconds left, asking for 1 keeps 3 and asking for 5 gives
// 5.
void HudWorkspaceSide::hold_command(double seconds) { hud_.strips().command_left = std::max(hud_.strips().command_left, seconds); }

// One callback is kept, so a second call replaces the first.
void HudWorkspaceSide::on_placed(std::function<void(QWidget* node)> placed) { hud_.shell().placed_part = std::move(placed); }

void HudWorkspaceSide::popup_menu(QMenu* menu, QWidget* from) { hud_._popup_menu(menu, from); }

// The anchor comes in global coordinates, is placed in the layer's and goes back out as global.
// With the layer's origin at (100, 50), an anchor at (300, 250) is placed from (200, 200) and the
// result is shifted back by the same (100, 50).
QRect HudWorkspaceSide::popup_rect(const QRectF& anchor, const QSizeF& want)
{
    QWidget* layer = hud_.shell().hud_layer;
    if (!layer) return WorkspaceHud::popup_rect(anchor, want);
    const QPointF origin = layer->mapToGlobal(QPoint(0, 0));
    const bool phone = hud_.rects().phone;
    const QRect at = hud_._anchor_popup(anchor.translated(-origin), want, -1.0, true, phone ? hud_._dock_foot() - Kit::EDGE : 0.0);
    return at.translated(origin.toPoint());
}

// Needs the top bar to be there already, as an earlier call is dropped without a trace. Each call
// adds another connection, and the bar as context ends them with it.
void HudWorkspaceSide::on_search_pressed(std::function<void()> pressed) {
    if (hud_.top().top_bar) QObject::connect(hud_.top().top_bar, &TopBar::search_pressed, hud_.top().top_bar, std::move(pressed));
}

// ---------------------------------------------------------------- the fleets family's side

RootCore& HudFleetSide::root() const { return hud_.root(); }

FleetHud* HudFleetSide::fleets() const { return hud_.fleets.get(); }

QWidget* HudFleetSide::layer() const { return hud_.shell().hud_layer; }

QWidget* HudFleetSide::ship_box() const { return hud_.strips().ship_box; }

QWidget* HudFleetSide::fleet_scroll() const { return hud_.strips().fleet_scroll; }

QWidget* HudFleetSide::wing_foot() const { return hud_.strips().wing_foot; }

QWidget* HudFleetSide::landing() const { return hud_.landing(); }

// Null until the dock bar exists.
QWidget* HudFleetSide::powers_bar() const
{
    DockBar* bar = hud_.dock_bar();
    return bar ? static_cast<QWidget*>(bar->tray()) : nullptr;
}

const Kit::Rects& HudFleetSide::rects() { return hud_.rects(); }

void HudFleetSide::pin(QWidget* node, HudPins::Place place) { hud_._pin(node, std::move(place)); }

void HudFleetSide::repin(QWidget* node) { hud_._repin(node); }

bool HudFleetSide::send(const engine::Dict& op) { return hud_.send(op); }

bool HudFleetSide::wire(const QString& panel, const QString& signal, const engine::Dict& args)
{
    return hud_.wire(panel, signal, args);
}

void HudFleetSide::open(const QString& id, const engine::Dict& params) { hud_.open(id, params); }

bool HudFleetSide::workspace_built() const { return hud_.workspace() != nullptr; }

bool HudFleetSide::centre_open() { return hud_.centre_open(); }

// The bar and its FleetCommand are set together so that both describe the same bar; the
// FleetCommand held before is destroyed.
void HudFleetSide::set_command_bar(CommandBar* bar) {
    hud_.strips().command_bar = bar;
    hud_.strips().command = std::make_unique<FleetCommand>(bar);
}

// Sets the time outright, unlike the workspace's hold: with 3 seconds left, asking for 1 leaves 1.
void HudFleetSide::hold_command(double seconds) { hud_.strips().command_left = seconds; }

void HudFleetSide::chat_or_more(bool chat_first) { hud_._chat_or_more(chat_first); }

void HudFleetSide::add_hint_target(const QString& name, QWidget* target) { hud_.shell().hint_targets.insert(name, target); }

void HudFleetSide::card_menu(const QString& ship_id) { hud_._on_card_menu(ship_id); }

void HudFleetSide::beacon_card(const engine::Var& ship_id) { hud_._on_beacon_card(ship_id); }

// A reference into the HUD's sheets, so what the caller changes is changed for the HUD too.
ShipChoice::Pending& HudFleetSide::pending_choice() { return hud_.sheets().pending_choice; }

// Takes ownership, and an inspect set earlier is destroyed.
void HudFleetSide::set_inspect(std::unique_ptr<HudInspect> inspect) { hud_.sheets().inspect = std::move(inspect); }

WorkspacePeekCard* HudFleetSide::peek_card() const { return hud_.workspace() ? hud_.workspace()->peek_card() : nullptr; }
