/*
 * Decides from one static table what a panel's signal leads to, and carries it out on a Sink.
 * make_rows() writes the table with small builders, find() picks the first row that fits the
 * panel, the signal and the request, and route() runs that row. A run goes through the handlers in
 * before, then the row's own action, then the handlers in after, and gathers their results into
 * one flag. Row order matters where two rows share a panel and signal, since the first match wins.
 */
#include "hud/panel_wiring.h"

using engine::Dict;
using engine::Var;

namespace {

using Row = PanelWiring::Row;
using Kind = PanelWiring::Kind;

QString op_of(const Dict& op) { return op.get_text(QStringLiteral("op")); }

// Without an op the row forwards the request found in the signal's arguments, and fields is then
// not read.
Row plain(const char* panel, const char* signal, const QString& op = QString(), QStringList fields = {})
{
    Row r;
    r.panel = panel;
    r.signal = signal;
    r.kind = Kind::Plain;
    r.op = op;
    r.fields = std::move(fields);
    return r;
}

// Builds on plain(), so the request is formed the same way. The cue and the by value are handed to
// Sink::send_cued() along with it.
Row cued(const char* panel, const char* signal, const QString& op, QStringList fields, const QString& cue,
         const QString& by = QStringLiteral("goods"))
{
    Row r = plain(panel, signal, op, std::move(fields));
    r.kind = Kind::Cued;
    r.cue = cue;
    r.by = by;
    return r;
}

// The signal's arguments reach the screen only through "$" values in params; a row without params
// opens its screen with none.
Row opens(const char* panel, const char* signal, const QString& screen, Dict params = {})
{
    Row r;
    r.panel = panel;
    r.signal = signal;
    r.kind = Kind::Open;
    r.screen = screen;
    r.params = std::move(params);
    return r;
}

// The handler receives all the signal's arguments, with any params of the row added by route().
Row calls(const char* panel, const char* signal, const QString& handler)
{
    Row r;
    r.panel = panel;
    r.signal = signal;
    r.kind = Kind::Call;
    r.handler = handler;
    return r;
}

// Edits a copy of the row through f and returns it, so fields the builders do not take, such as
// before, after or cue_of, can be set inside the one expression that adds the row.
template <typename F>
Row with(Row r, F f)
{
    f(r);
    return r;
}

QList<Row> make_rows()
{
    // These are wire names; request() reads their values from the arguments item_id and ship_id.
    const QStringList item_ship{"item", "ship"};
    // route() replaces "$topic" with the signal's topic argument when the screen opens.
    const Dict topic{{"topic", "$topic"}};
    QList<Row> t;
    // Fleets and command.
    t << plain("fleets_panel", "order_asked");
    // Both handlers run in this order before the request is sent, and the send happens even if one
    // of them is unknown to the sink.
    t << with(plain("command_bar", "order_asked"), [](Row& r) { r.before = {"press_sound", "_touch_keep_bar"}; });
    t << with(calls("command_bar", "wing_asked", "_on_wing"), [](Row& r) { r.after = {"_touch_keep_bar"}; });
    // The chat dock's visibility_changed calls the same handler with chat_first true; this flag is
    // how the handler can tell the two apart.
    t << with(calls("command_bar", "more_toggled", "_chat_or_more"), [](Row& r) { r.params = Dict{{"chat_first", false}}; });
    t << calls("command_bar", "min_size_changed", "dock_bar_fit_deferred");
    t << calls("command_bar", "new_wing_visibility", "repin_fleet_list_deferred");
    // Ship fitting.
    t << with(cued("fitting_panel", "fit_asked", "fit", item_ship, "fit"), [](Row& r) { r.after = {"inspector_follow"}; });
    t << with(cued("fitting_panel", "remove_asked", "remove", item_ship, "unfit"), [](Row& r) { r.after = {"inspector_follow"}; });
    t << calls("fitting_panel", "preview_asked", "_send_fit_preview");
    t << calls("fitting_panel", "fit_swap_asked", "_send_fit_swap");
    t << opens("fitting_panel", "market_asked", "market");
    t << plain("fitting_panel", "ship_asked", "select", {"ship"});
    // The preview handler comes after the send, and route() runs it whether or not the send went
    // out.
    t << with(plain("fitting_panel", "rank_asked", "rank", {"item", "ship", "direction"}), [](Row& r) { r.after = {"_repreview"}; });
    t << opens("fitting_panel", "stash_asked", "stash");
    t << with(cued("fitting_panel", "order_asked", QString(), {}, "fit"), [](Row& r) {
        // Since cue_of is set, the row's plain cue "fit" is not read: fit_reset_seen goes out with
        // an empty cue, other ops with "fit".
        r.cue_of = [](const Dict& op, bool) { return op_of(op) == QLatin1String("fit_reset_seen") ? QString() : QStringLiteral("fit"); };
    });
    // The card opens on the module; the request itself carries no fields.
    t << with(plain("fitting_panel", "inspect_asked", "inspect"), [](Row& r) {
        r.before = {"inspector_open_item", "fitting_bring_list_soon"};
    });
    t << calls("fitting_panel", "closed", "inspector_hide");
    // Item inspector.
    t << cued("inspector", "fit_asked", "fit", item_ship, "fit");
    t << cued("inspector", "remove_asked", "remove", item_ship, "unfit");
    t << cued("inspector", "upgrade_asked", "quanta_upgrade", {"item"}, "market_fill", "industry");
    // qty has no special argument name, so arg_of() returns it unchanged and the value comes from
    // the argument qty.
    t << plain("inspector", "quanta_buy_asked", "quanta_buy", {"qty"});
    t << cued("inspector", "repair_asked", "repair", item_ship, "fit");
    t << cued("inspector", "break_down_asked", "reprocess", {"item"}, "fit", "industry");
    t << cued("inspector", "research_asked", "research_module", {"item"}, "fit", "industry");
    t << with(cued("inspector", "rank_asked", "rank", {"item", "ship", "direction"}, "fit"), [](Row& r) { r.after = {"_repreview"}; });
    t << calls("inspector", "market_book_asked", "_open_fitting_market_book");
    // Market and merchants.
    t << with(cued("market_window", "order_asked", QString(), {}, "market_order", "market"), [](Row& r) {
        r.cue_of = [](const Dict& op, bool) {
            return op_of(op) == QLatin1String("market_view") ? QString() : QStringLiteral("market_order");
        };
    });
    t << calls("market_window", "workspace_book_changed", "_workspace_market_book_changed");
    t << with(cued("merchant_panel", "order_asked", QString(), {}, QString()), [](Row& r) {
        // merchant_buy has a cue in either sound mix, corvan_buy only in the new one. Other
        // merchant ops are still sent, with an empty cue.
        r.cue_of = [](const Dict& op, bool new_mix) {
            const QString o = op_of(op);
            if (o == QLatin1String("merchant_buy") || (o == QLatin1String("corvan_buy") && new_mix))
                return QStringLiteral("market_order");
            return QString();
        };
    });
    t << opens("merchant_panel", "help_asked", "help", topic);
    // Industry, workbench and stash.
    t << plain("account_menu", "deposit_asked", "deposit");
    t << opens("account_menu", "fitting_asked", "fitting");
    t << plain("account_menu", "stash_move_asked", "stash_move", {"item", "cell"});
    t << cued("account_menu", "break_down_asked", "reprocess", {"item"}, "fit", "industry");
    t << cued("account_menu", "research_asked", "research_module", {"item"}, "fit", "industry");
    t << plain("account_menu", "order_asked");
    t << with(cued("industry_panel", "order_asked", QString(), {}, QString(), "goods"), [](Row& r) {
        // Limits this row to ops that start with "workbench_"; the rest fall through to the next
        // industry_panel row.
        r.when = [](const Dict& op) { return op_of(op).startsWith(QLatin1String("workbench_")); };
        r.cue_of = [](const Dict& op, bool) {
            // Viewing, quoting and declining carry no cue. A workbench_decide with accept true
            // gets "market_order", one with accept false gets an empty cue.
            const QString o = op_of(op);
            if (o == QLatin1String("workbench_view") || o == QLatin1String("workbench_quote")) return QString();
            if (o == QLatin1String("workbench_decide") && !op.get_bool(QStringLiteral("accept"))) return QString();
            return QStringLiteral("market_order");
        };
    });
    // This row has no predicate and must stay after the workbench row. Placed first, it would take
    // the workbench ops too and send them by "industry" instead of "goods".
    t << with(cued("industry_panel", "order_asked", QString(), {}, QString(), "industry"), [](Row& r) {
        r.cue_of = [](const Dict& op, bool) {
            return op_of(op) == QLatin1String("industry_view") ? QString() : QStringLiteral("market_order");
        };
    });
    t << opens("workbench", "help_asked", "help", topic);
    // Charter: a trade_open that went out also opens the journal's trade tab.
    t << with(cued("charter_panel", "order_asked", QString(), {}, "charter", "charter"), [](Row& r) {
        // On a cued row, route() uses the screen and params only for a trade_open that was sent.
        // Other charter ops leave the journal alone.
        r.screen = QStringLiteral("journal");
        r.params = Dict{{"tab", "trade"}};
    });
    t << opens("charter_panel", "help_asked", "help", topic);
    // Charter holdings.
    t << plain("structure_menu", "order_asked");
    // Skills, quests and tiers.
    t << plain("skills_panel", "order_asked");
    t << opens("skills_panel", "help_asked", "help", topic);
    t << calls("skills_panel", "tiers_asked", "_open_tier_card");
    // Journal, help and settings.
    t << opens("journal_panel", "quests_asked", "quests", Dict{{"tab", "$tab"}, {"via", "journal"}});
    t << opens("journal_panel", "merchant_asked", "merchant", Dict{{"faction", "$faction"}});
    t << calls("journal_panel", "show_cell", "_journal_show_cell");
    t << plain("journal_panel", "order_asked");
    // Neither value starts with "$", so both reach the screen exactly as written here.
    t << opens("help_panel", "tutorial_asked", "quests", Dict{{"tab", "tutorial"}, {"via", "help"}});
    t << plain("settings_panel", "flash_asked", "flash", {"on"});
    t << calls("settings_panel", "timeline_changed", "_sync_workspace_timeline");
    t << calls("settings_panel", "trackers_asked", "_open_workspace_tracker_picker");
    t << calls("settings_panel", "logout_asked", "_log_out_asked");
    t << calls("settings_panel", "quit_asked", "quit");
    t << plain("settings_panel", "op_asked");
    t << calls("settings_panel", "avatar_asked", "_open_avatar_picker");
    t << calls("settings_panel", "account_deleted", "_on_account_deleted");
    t << calls("settings_panel", "share_usage_changed", "_on_share_usage");
    t << calls("settings_panel", "play_stats_changed", "_on_play_stats");
    // Chat, fireteams, loot and reports.
    t << plain("chat_dock", "send_asked", "chat", {"channel", "text"});
    t << opens("chat_dock", "market_asked", "market");
    t << opens("chat_dock", "charter_asked", "charter");
    t << plain("chat_dock", "fireteam_op_asked");
    t << opens("chat_dock", "journal_asked", "journal");
    t << calls("chat_dock", "message_heard", "play_chat_cue");
    t << calls("chat_dock", "unread_changed", "_on_chat_unread");
    t << with(calls("chat_dock", "visibility_changed", "_chat_or_more"), [](Row& r) {
        // The true value is added to the signal's arguments before the handler is called; the
        // handler in after gets the arguments without it.
        r.params = Dict{{"chat_first", true}};
        r.after = {"seat_loot_prompt_deferred"};
    });
    t << calls("chat_dock", "resized", "seat_loot_prompt_deferred");
    // For wreck_id 7 this sends op "harvest" with wreck 7.
    t << plain("loot_window", "take_asked", "harvest", {"wreck"});
    // Tactical map, regions and trace.
    t << calls("sector_card", "geometry_changed", "_sync_shell_glass");
    t << plain("sector_card", "wormhole_asked", "wormhole");
    t << opens("sector_card", "industry_asked", "industry");
    t << opens("sector_card", "merchant_asked", "merchant", Dict{{"faction", "$faction"}});
    t << calls("sector_card", "trace_asked", "trace_start");
    t << plain("sector_card", "port_attack_asked", "attack", {"target"});
    t << calls("sector_card", "tac_asked", "_toggle_tac_map");
    // goal and layer keep their names on the wire, since arg_of() renames only item, ship and
    // wreck.
    t << plain("sector_card", "cross_asked", "move", {"goal", "layer"});
    // The guest nudge.
    t << calls("guest_nudge", "save_pressed", "_open_guest_save");
    return t;
}

}  // namespace

// The table is built on the first call and then stays for the life of the program, so the pointers
// find() returns remain valid. It is const because every caller shares it.
const QList<PanelWiring::Row>& PanelWiring::rows()
{
    static const QList<Row> table = make_rows();
    return table;
}

// A field not listed here is read from the argument of the same name. A new wire field whose
// argument is named differently needs a line here.
QString PanelWiring::arg_of(const QString& field)
{
    if (field == QLatin1String("item")) return QStringLiteral("item_id");
    if (field == QLatin1String("ship")) return QStringLiteral("ship_id");
    if (field == QLatin1String("wreck")) return QStringLiteral("wreck_id");
    return field;
}

// Scans in table order and stops at the first match. The predicate sees the op argument of the
// signal, not the request a row would build itself.
const PanelWiring::Row* PanelWiring::find(const QString& panel, const QString& signal, const Dict& args)
{
    const Dict op = args.get_dict(QStringLiteral("op"));
    for (const Row& r : rows()) {
        if (r.panel != panel || r.signal != signal) continue;
        if (r.when && !r.when(op)) continue;
        return &r;
    }
    return nullptr;
}

// A row with op "fit" and the fields item and ship, given item_id 5 and ship_id 9, yields op
// "fit", item 5, ship 9. Arguments that are not listed as fields are left out.
Dict PanelWiring::request(const Row& row, const Dict& args)
{
    if (row.op.isEmpty()) return args.get_dict(QStringLiteral("op"));
    Dict out{{"op", row.op}};
    for (const QString& f : row.fields) out.insert(f, args.value(arg_of(f)));
    return out;
}

// The return value says only that a row was found; a failed send still returns true and shows up
// in done alone. Opening a screen reports nothing, so it cannot make done false.
bool PanelWiring::route(const QString& panel, const QString& signal, const Dict& args, Sink& sink, bool* done)
{
    const Row* row = find(panel, signal, args);
    if (done) *done = false;
    if (!row) return false;
    bool ok = true;
    // The call stands left of &&, so each handler runs even after an earlier one has failed. The
    // sends and calls below keep the same order for the same reason.
    for (const QString& h : row->before) ok = sink.call(h, args) && ok;
    auto params = [&] {
        Dict p;
        for (const QString& k : row->params.keys()) {
            const Var& v = row->params.value(k);
            const QString text = v.to_text();
            // Only text values are looked up: "$tab" becomes the argument tab, while a boolean or
            // a text such as "trade" is copied as it is.
            if (v.kind() == Var::Kind::Text && text.startsWith(QLatin1Char('$'))) p.insert(k, args.value(text.mid(1)));
            else p.insert(k, v);
        }
        return p;
    };
    switch (row->kind) {
    case Kind::Plain:
        ok = sink.send(request(*row, args)) && ok;
        break;
    case Kind::Cued: {
        const Dict op = request(*row, args);
        // The cue is chosen from the finished request, so cue_of sees the op and its fields as
        // they will be sent.
        const QString cue = row->cue_of ? row->cue_of(op, sink.new_mix()) : row->cue;
        const bool sent = sink.send_cued(op, cue, row->by);
        // A charter trade opens the journal's trade tab once the request went out.
        if (sent && !row->screen.isEmpty() && op_of(op) == QLatin1String("trade_open")) sink.open(row->screen, params());
        ok = sent && ok;
        break;
    }
    case Kind::Open:
        sink.open(row->screen, params());
        break;
    case Kind::Call: {
        Dict a = args;
        // Row params replace arguments of the same name. They are inserted raw here, without the
        // "$" lookup that params() does for screens.
        for (const QString& k : row->params.keys()) a.insert(k, row->params.value(k));
        ok = sink.call(row->handler, a) && ok;
        break;
    }
    }
    // These run whatever came of the action above, so a handler in after cannot take it that the
    // send succeeded.
    for (const QString& h : row->after) ok = sink.call(h, args) && ok;
    if (done) *done = ok;
    return true;
}
