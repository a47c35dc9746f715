// Hud: replies several panels share (buy-all, trace), the skill polls and skill notices, the
// tactical map toggle and news rows, requests of other parts, and picking ships and wings by key.
#include "main/hud/hud.h"

#include "hud/hangar_handoff.h"

#include "engine/frame_loop.h"
#include "hud/buy_all_route.h"
#include "hud/contact_sort.h"
#include "hud/hud_cards.h"
#include "hud/hud_layer.h"
#include "hud/hud_tac.h"
#include "hud/key_pick.h"
#include "hud/news_ticker.h"
#include "hud/news_ticker_strip.h"
#include "hud/skill_polls.h"
#include "hud/station_card.h"
#include "hud/trace_route.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "engine/settings.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"
#include "main/session/connection.h"
#include "main/session/session.h"
#include "main/workspace/root_workspace.h"

using engine::Array;
using engine::Dict;
using engine::Var;

// ---------------------------------------------------------------- buy-all and trace replies

bool Hud::route_buy_all(const Dict& msg)
{
    // The three parts of the outcome are acted on separately: a reply can play the fill sound or
    // leave a note and still come back as not consumed. The caller must therefore go by the return
    // value alone when it decides whether to pass the message on.
    const BuyAllRoute::Outcome o = BuyAllRoute::route(msg, sheets_.industry_buy, sheets_.charter_buy);
    SessionHooks& hooks = root_.session()->hooks();
    if (o.fill && hooks.has_sound()) hooks.play(QStringLiteral("market_fill"));
    if (!o.note.isEmpty()) root_._note_local(o.note);
    return o.consumed;
}

// Acts on the outcome in a fixed order: hide, then the error line, then the local line, then the
// one panel step. A reply can thus hide the panel and still print its line. Without a trace panel
// the whole reply is dropped, its lines included.
void Hud::on_trace_reply(const Dict& msg)
{
    if (!sheets_.trace_panel) return;
    // The route is given the panel's visibility and row as they stand before this reply. Asking it
    // after hide_panel() would make it judge a panel already gone.
    const TraceRoute::Outcome o = TraceRoute::route(msg, sheets_.trace_panel->visible(), sheets_.trace_panel->row_id());
    if (o.hide) sheets_.trace_panel->hide_panel();
    if (!o.error_line.isEmpty()) root_._note_error(o.error_line);
    if (!o.local_line.isEmpty()) root_._note_local(o.local_line);
    switch (o.panel) {
    case TraceRoute::Panel::Open:
        // The centre is cleared first, so that the clearing acts on what stood there before and
        // not on the panel opened next.
        screens_->close_centre();
        sheets_.trace_panel->open(msg);
        _sync_hangar();
        break;
    case TraceRoute::Panel::View: sheets_.trace_panel->apply_view(msg); break;
    case TraceRoute::Panel::Probe: sheets_.trace_panel->apply_probe(msg); break;
    case TraceRoute::Panel::Refuse: sheets_.trace_panel->refuse(o.refusal); break;
    case TraceRoute::Panel::None: break;
    }
}

// ---------------------------------------------------------------- skill polls

bool Hud::skills_pending() { return !SkillPolls::may_send(Dict{{"op", "skills"}}, sheets_.skill_sheet); }

// Records a skills request as sent; nothing goes out from here. Like skills_pending() it uses the
// static SkillPolls calls with the skill sheet, so it works before any skill_polls object has been
// made.
void Hud::skill_poll_sent() { SkillPolls::note_sent(Dict{{"op", "skills"}}, true, sheets_.skill_sheet); }

void Hud::skill_poll_refused(const QString& op) { SkillPolls::note_refused(op, sheets_.skill_sheet); }

// Makes the poller when there is none yet, so a reset may come before the skill sheet was ever
// opened. A poller made here has no send function; _open_skills() fills that in before it polls.
void Hud::reset_skill_polls()
{
    if (!sheets_.skill_polls) sheets_.skill_polls = std::make_unique<SkillPolls>();
    sheets_.skill_polls->reset(sheets_.skill_sheet);
}

// The order matters when both parts exist: the tier card is fed from the sheet's skills_view(), so
// the sheet has to apply the reply first or the card would get the older view. Without a sheet the
// card takes the raw message instead.
void Hud::skills_reply(const Dict& msg)
{
    if (sheets_.skill_sheet) sheets_.skill_sheet->apply_reply(msg);
    if (sheets_.tier_card) sheets_.tier_card->apply_skills_view(sheets_.skill_sheet ? sheets_.skill_sheet->skills_view() : msg);
}

// The card is made on first use by _open_tier_card(); a reply that comes before then is dropped.
void Hud::tier_reply(const Dict& msg)
{
    if (sheets_.tier_card) sheets_.tier_card->apply_view(msg);
}

// Also false while there is no skill sheet, so a caller can't tell a missing sheet from the mode
// being off.
bool Hud::skills_by_doing() { return sheets_.skill_sheet && sheets_.skill_sheet->by_doing(); }

// ---------------------------------------------------------------- picking by key

void Hud::_cycle_wing(int step)
{
    // Built on the selections asked and not yet shown, so that quick steps add up.
    const Dict s = sheets_.pending_choice.overlay(root_.snap);
    // When the overlaid snapshot has no wings to cycle, the same key steps through single ships
    // instead.
    if (!KeyPick::cycles_wings(s)) {
        // Docked with the hangar showing, the key steps through the ships its filter keeps.
        const bool hangar = s.get_bool(QStringLiteral("docked")) && dock_.hangar && dock_.hangar->isVisible() &&
                            !HangarHandoff::leaving(dock_.hangar);
        // What filtered_step() returns is still a step and not an index: _cycle_ship() passes it
        // to KeyPick::next_ship(), which counts over the snapshot's full ship list.
        _cycle_ship(hangar ? dock_.hangar->filtered_step(step) : step);
        return;
    }
    // No slot means there is no wing to go to, and then nothing is sent.
    if (const std::optional<QString> slot = KeyPick::next_wing(s, step)) {
        const Dict op{{"op", "wing_select"}, {"slot", *slot}};
        send(op);
    }
}

// Works on the plain snapshot, without the overlay of pending choices that _cycle_wing() uses. A
// negative index means no ship to pick. The index belongs to the ships array of this same
// snapshot, so both are read within this one call.
void Hud::_cycle_ship(int step)
{
    const int i = KeyPick::next_ship(root_.snap, step);
    if (i < 0) return;
    const Array ships = root_.snap.get_array(QStringLiteral("ships"));
    call(QStringLiteral("_on_select"), Dict{{"id", ships[i].dict().value(QStringLiteral("id"))}});
}

// Selects the ship at a list position. When press() returns true the map also glides to the ship,
// and the selection follows in either case. An index outside the list is ignored before the press
// is recorded.
void Hud::_select_index(int index)
{
    const Array ships = root_.snap.get_array(QStringLiteral("ships"));
    if (index < 0 || index >= ships.size()) return;
    // Kept between calls, so that press() can weigh this press against an earlier one; a new
    // object for each press would have nothing to compare with.
    if (!sheets_.key_pick) sheets_.key_pick = std::make_unique<KeyPick>();
    const Dict& ship = ships[index].dict();
    // A clock_ms function, when set, replaces the engine clock. It has to count in milliseconds as
    // well.
    if (sheets_.key_pick->press(index, clock_ms ? clock_ms() : engine::now_msec())) {
        const Var& cell = ship.value(QStringLiteral("cell"));
        // A ship whose cell is not an array sends the map to cell 8, 8 instead.
        call(QStringLiteral("_glide_to_cell"), Dict{{"cell", cell.is_array() ? cell : Var(Array{8, 8})}});
    }
    call(QStringLiteral("_on_select"), Dict{{"id", ship.value(QStringLiteral("id"))}});
}

// ---------------------------------------------------------------- requests of other parts

bool Hud::_send_fit_preview(const QString& ship, const QString& item, const QString& swaps_id)
{
    // An empty item goes out as a null under its key, so the op still carries the key. An empty
    // swaps_id is left out altogether.
    Dict op{{"op", "fit_preview"}, {"ship", ship}, {"item", item.isEmpty() ? Var() : Var(item)}};
    if (!swaps_id.isEmpty()) op.insert(QStringLiteral("swaps_id"), swaps_id);
    return send(op);
}

bool Hud::_send_fit_swap(const QString& item, const QString& ship, const QString& swaps_id)
{
    // Unlike in the preview, the item is passed on as given, with no null in place of an empty
    // one.
    Dict op{{"op", "fit"}, {"item", item}, {"ship", ship}};
    if (!swaps_id.isEmpty()) op.insert(QStringLiteral("swaps_id"), swaps_id);
    // The item card then follows the module on that ship (the fitting part's handler of this call).
    return send_cued(op, QStringLiteral("fit"), QString());
}

void Hud::_arm_call(const QString& kind)
{
    // This only arms the map's click state and tells the player; the call itself waits for a click
    // on a sector. Only the kind "spool" reads "Spool to", and other kinds read "Fire here".
    root_.map()->clicks.call_armed = kind;
    root_._note_local(QStringLiteral("Click a sector to call %1. Esc drops it.")
                          .arg(kind == QLatin1String("spool") ? QStringLiteral("Spool to") : QStringLiteral("Fire here")));
}

// False for an empty row id, with nothing sent; otherwise whatever send() returns. _focus_on()
// keeps the same rule for its target.
bool Hud::_trace_start(const QString& row_id)
{
    if (row_id.isEmpty()) return false;
    return send(Dict{{"op", "trace_start"}, {"row", row_id}});
}

bool Hud::_focus_on(const QString& id)
{
    if (id.isEmpty()) return false;
    return send(Dict{{"op", "order"}, {"kind", "focus"}, {"target", id}});
}

// ---------------------------------------------------------------- tactical map and news

void Hud::_toggle_tac_map()
{
    if (!sheets_.tac_map) return;
    // Closing is tried before the data check, so an open map can still be shut when its data has
    // gone.
    if (sheets_.tac_map->shown()) {
        sheets_.tac_map->close();
        return;
    }
    if (!sheets_.tac_map->has_data()) return;
    screens_->close_centre();
    // An empty key closes the drawer, and true folds it at once, so no drawer is still sliding
    // while the map opens.
    _open_drawer(QString(), true);
    sheets_.tac_map->open(root_.snap);
}

void Hud::tac_clear_pending()
{
    if (sheets_.tac_map) sheets_.tac_map->clear_pending();
}

// A row leads to one of three places: a skill gain to the skills screen, a region the map can pick
// to the tactical map, and the rest to the journal's alerts. A row with a region also ends in the
// journal when the map has no data.
void Hud::_open_news(const Dict& row)
{
    if (row.get_text(QStringLiteral("kind")) == QLatin1String("skill_xp")) {
        screens_->open(QStringLiteral("skills"), Dict{{"toggle", true}}, caps_.news_ticker);
        return;
    }
    const QString region = row.get_text(QStringLiteral("region"));
    if (!region.isEmpty() && sheets_.tac_map && sheets_.tac_map->has_data()) {
        // The check is needed because _toggle_tac_map() would close a map that is already up.
        if (!sheets_.tac_map->shown()) _toggle_tac_map();
        // A region of the other map: the journal's alerts tell of it.
        if (sheets_.tac_map->pick_region(region)) return;
    }
    screens_->open(QStringLiteral("journal"), Dict{{"tab", "alerts"}}, caps_.news_ticker);
}

// ---------------------------------------------------------------- balance and skill notices

void Hud::help_reload() { sheets_.help_panel->reload(); }
void Hud::session_ended() { sheets_.help_panel->session_ended(); }

void Hud::balance_changed()
{
    // The skills and tier views are asked for again only while their panels show; a hidden one
    // gets its data when it is next opened.
    if (sheets_.skill_sheet && sheets_.skill_sheet->visible()) send(Dict{{"op", "skills"}, {"hash", ""}});
    if (sheets_.tier_card && sheets_.tier_card->visible()) send(Dict{{"op", "tier"}});
    // The Industry sheet asks its view again while it shows.
    call(QStringLiteral("industry_balance"), Dict());
}

void Hud::_skill_xp_notice(const QString& text)
{
    static const QString PREFIX = QStringLiteral("Skill XP: +");
    // The prefix includes the plus sign, so a line that names skill XP without a gain is passed
    // over.
    if (!root_.connection()->game_log.skill_notice_ready || !text.startsWith(PREFIX) || !shell_.hud_layer) return;
    // The news ticker takes the gain as a row of its own; with the ticker off, a toast.
    if (caps_.news_ticker && engine::settings().get(NEWS_TICKER)) {
        // The cut is one character shorter than PREFIX, which keeps the plus: "Skill XP: +12"
        // becomes "+12" in the ticker.
        caps_.news_ticker->push_local(text.mid(QStringLiteral("Skill XP: ").size()), top_.server_now ? top_.server_now() : Kit::server_time());
        _place_news_ticker();
        return;
    }
    // Only the newest gain keeps a toast. The earlier one is deleted when control returns to the
    // event loop, not in the middle of this call.
    if (sheets_.skill_xp_toast) sheets_.skill_xp_toast->deleteLater();
    KitBoxLabel* t = Kit::toast(shell_.hud_layer, text, QColor(Pal::MOSS), 4.0);
    if (!t) return;
    t->setObjectName(QStringLiteral("SkillXpToast"));
    t->setWordWrap(true);
    sheets_.skill_xp_toast = t;
}

// ---------------------------------------------------------------- openers

void Hud::_open_skills(bool resume)
{
    // Works as a toggle: a visible sheet is closed, and resume then has no effect.
    if (!sheets_.skill_sheet) return;
    if (sheets_.skill_sheet->visible()) {
        sheets_.skill_sheet->close_panel();
        return;
    }
    // In the workspace the sheet takes its pane; without one the centre is only cleared.
    if (workspace_) workspace_->_show_centre(QStringLiteral("skills"), Dict{{"resume", resume}});
    else screens_->close_centre();
    sheets_.skill_sheet->apply_snapshot(root_.snap);
    sheets_.skill_sheet->open_panel(resume);
    if (!sheets_.skill_polls) sheets_.skill_polls = std::make_unique<SkillPolls>();
    // The function is set only when empty, since reset_skill_polls() may have made the poller
    // without one. It holds this Hud, so the poller must not outlive it.
    if (!sheets_.skill_polls->send) sheets_.skill_polls->send = [this](const Dict& op) { return send(op); };
    sheets_.skill_polls->poll_open(root_.snap, *sheets_.skill_sheet);
}

void Hud::_open_inspect(const QString& id, bool own)
{
    // The id must name a row of the current snapshot, an own ship or an npc as own says. Ids are
    // compared in the text form id_text() gives them, because the caller passes a string.
    if (!sheets_.inspect || !Pal::new_look() || id.isEmpty()) return;
    bool found = false;
    for (const Var& row : root_.snap.get_array(own ? QStringLiteral("ships") : QStringLiteral("npcs")))
        if (row.is_dict() && ContactSort::id_text(row.dict().value(QStringLiteral("id"))) == id) found = true;
    // Checked before the centre is closed, so an id that has left the snapshot does not cost the
    // player the screen in view.
    if (!found) return;
    screens_->close_centre();
    sheets_.inspect->open(id, own, root_.snap);
}

void Hud::_sync_inspect()
{
    if (sheets_.inspect && sheets_.inspect->visible()) sheets_.inspect->refresh(root_.snap);
}

// The card is made once by the make_tier_card function; without that function, or when it gives
// nothing, the call does nothing.
void Hud::_open_tier_card()
{
    if (!sheets_.tier_card) {
        if (!sheets_.make_tier_card) return;
        sheets_.tier_card = sheets_.make_tier_card();
        if (!sheets_.tier_card) return;
    }
    screens_->close_centre();
    sheets_.tier_card->apply_snapshot(root_.snap);
    // The card opens at once with what the snapshot and the skill sheet hold. The answer to this
    // request reaches it later through tier_reply().
    send(Dict{{"op", "tier"}});
    if (sheets_.skill_sheet) sheets_.tier_card->apply_skills_view(sheets_.skill_sheet->skills_view());
    sheets_.tier_card->open(rects()["sheet"]);
}

// True only when this call closed the card. With a centre screen open it declines and leaves the
// card alone, so the caller can deal with the centre first.
bool Hud::_close_tier_card()
{
    if (!sheets_.tier_card || !sheets_.tier_card->visible() || screens_->centre_open()) return false;
    sheets_.tier_card->close();
    return true;
}
