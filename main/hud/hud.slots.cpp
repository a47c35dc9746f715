#include "main/hud/hud.h"

#include "fleets/fleets_panel.h"
#include "fleets/ship_inspect.h"
#include "main/fleets/fleet_hud.h"
#include "main/fleets/fleet_screens.h"
#include "main/hud/hud_fitting.h"
#include "main/hud/hud_graphics_warmup.h"
#include "main/hud/hud_journal.h"
#include "main/hud/hud_help_plug.h"
#include "main/hud/hud_hints_plug.h"
#include "main/hud/hud_toast_stack.h"
#include "main/hud/hud_market.h"
#include "main/hud/hud_merchant.h"
#include "main/hud/hud_settings.h"
#include "main/hud/hud_quests.h"
#include "main/hud/hud_skills.h"
#include "main/hud/hud_industry_plug.h"
#include "main/hud/hud_stash_plug.h"
#include "main/hud/hud_charter_plug.h"
#include "main/hud/hud_holdings_plug.h"
#include "kit/palette.h"
#include "main/hud/hud_item_card.h"
#include "main/workspace/root_workspace.h"

using engine::Dict;

// The HUD's own registrations. The screen rows: screen id -> panel maker and opener; a row's
// maker runs once, when the workspace is built in the HUD layer, its opener on every open.
// Screens without a row show the placeholder. Rows run only with the workspace's registry.
void Hud::_plug_own_parts()
{
    HudSlots& s = slots_;
    // The workspace's layout chooser, from the game menu.
    s.add_menu_entry({QStringLiteral("Layouts"), QStringLiteral("Layouts"), QString(),
                      [this] {
                          if (workspace_) workspace_->_open_workspace_layout_chooser(menus_.menu_button);
                      },
                      [] { return Pal::new_look(); }});
    // The stored fleets sheet takes the refusals of its own requests while it shows.
    s.add_refusal_sheet({Sheet::Fleets,
                         [this] { return fleets && fleets->screens() && fleets->screens()->fleets_visible(); },
                         [this](const QString& reason) {
                             if (fleets && fleets->screens()) fleets->screens()->refuse(reason);
                         }});
    // The item card follows every snapshot the fan-out spreads.
    s.add_step({QStringLiteral("item_card"), QString(), [this] { HudItemCard::refresh(*this); }});
    // The fitting sheet: its screen row, snapshot step, refusals and wiring handlers.
    HudFitting::plug(*this);
    // The skills sheet and the test tier card of the skills family.
    HudSkills::plug(*this);
    // The quest sheet and the goal chip of the quests family.
    HudQuests::plug(*this);
    // The stash screen of the industry family.
    HudStashPlug::plug(*this);
    // The Industry sheet.
    HudIndustryPlug::plug(*this);
    // The charter sheet.
    HudCharterPlug::plug(*this);
    // The charter holdings' tabs in the charter sheet, and the structure menu.
    HudHoldingsPlug::plug(*this);
    // The market window.
    HudMarket::plug(*this);
    // The merchant panel.
    HudMerchant::plug(*this);
    // The journal.
    HudJournal::plug(*this);
    // The 3D views warmed off screen after login, in a quiet moment.
    HudGraphicsWarmup::plug(*this);
    // The help screen of the journal and help family.
    HudHelpPlug::plug(*this);
    HudHintsPlug::plug(*this);
    // The toast stack under the capsule.
    HudToastStack::plug(*this);
    // The settings panel.
    HudSettings::plug(*this);
    if (!workspace_) return;
    ScreenTable& t = s.screens();
    // The stored fleets sheet and the inspect sheet of the fleets family.
    t.add({QStringLiteral("fleets"),
           [this](QWidget*) -> ScreenPanel {
               FleetsPanel* p = fleets && fleets->screens() ? fleets->screens()->make_panel() : nullptr;
               return {p, p};
           },
           [this](const Dict& route, QWidget*) {
               if (!fleets || !fleets->screens() || !fleets->screens()->panel()) return;
               workspace_->_show_centre(QStringLiteral("fleets"), route);
               fleets->screens()->open_fleets(route);
           }});
    t.add({QStringLiteral("inspect"),
           [this](QWidget*) -> ScreenPanel {
               return {fleets && fleets->screens() ? fleets->screens()->make_inspect() : nullptr, nullptr};
           },
           [this](const Dict& route, QWidget*) {
               if (fleets && fleets->screens() && fleets->screens()->open_inspect_route(route))
                   workspace_->_show_centre(QStringLiteral("inspect"), route);
           }});
    // The Wrecks window.
    t.add({QStringLiteral("loot"),
           [this](QWidget* layer) -> ScreenPanel { return {sheets_.wrecks->make_window(layer), nullptr}; },
           [this](const Dict&, QWidget*) { _open_loot(); }});
}

bool Hud::sheet_visible(Sheet sheet)
{
    for (const HudSlots::RefusalSheet& r : slots_.refusal_sheets())
        if (r.sheet == sheet && r.visible && r.visible()) return true;
    return false;
}

bool Hud::sheet_claims(Sheet sheet, const QString& op)
{
    bool claimed = false;
    for (const HudSlots::RefusalSheet& r : slots_.refusal_sheets())
        if (r.sheet == sheet && r.claims && r.claims(op)) claimed = true;
    return claimed;
}

void Hud::sheet_refuse(Sheet sheet, const QString& reason)
{
    for (const HudSlots::RefusalSheet& r : slots_.refusal_sheets())
        if (r.sheet == sheet && r.visible && r.visible() && r.refuse) {
            r.refuse(reason);
            return;
        }
}

namespace {

bool has_handler(const HudSlots& slots, const QString& name)
{
    for (const HudSlots::Handler& h : slots.handlers())
        if (h.name == name && h.run) return true;
    return false;
}

}  // namespace

bool Hud::market_exists() { return has_handler(slots_, QStringLiteral("market_apply")); }

void Hud::market_apply(const Dict& msg)
{
    if (market_exists()) call(QStringLiteral("market_apply"), msg);
}

void Hud::industry_apply(const Dict& msg)
{
    if (has_handler(slots_, QStringLiteral("industry_apply"))) call(QStringLiteral("industry_apply"), msg);
}

void Hud::apply_workbench(const Dict& msg)
{
    if (has_handler(slots_, QStringLiteral("apply_workbench"))) call(QStringLiteral("apply_workbench"), msg);
}

void Hud::market_refused_hidden()
{
    if (has_handler(slots_, QStringLiteral("market_refused_hidden"))) call(QStringLiteral("market_refused_hidden"), Dict());
}
