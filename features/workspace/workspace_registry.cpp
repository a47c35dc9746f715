/*
 * Holds a fixed table of screens and decides how each one opens, closes, is kept alive and is
 * remembered. open turns a request into a resume or a new mount, runs the bound opener and hands
 * the context to visit_visible, which updates mount_, recent_ and history_. walk_history goes
 * through the same open with walking_ set, so the visit is parked in walk_entry_ and stored only
 * once the screen is in front. Panels are not held here but asked for through panel_of each time.
 * A screen must be bound before open accepts it.
 */
#include "workspace/workspace_registry.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "workspace/workspace_screen.h"

#include <QWidget>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The parts of a filter that context_of lets through, and only when they are text.
const QStringList FILTER_KEYS{"kind", "class", "query"};

}  // namespace

// ---------------------------------------------------------------- the table

const QList<WorkspaceRegistry::Record>& WorkspaceRegistry::table()
{
    // id, title, icon, key, panel, topic, effect, nav effect; rail, menu, nav; side, min size, keep alive
    static const QList<Record> rows{
        {"journal", "Journal", "book-open", "ws_journal", "journal_panel", "journal",
         "alerts, the game log, polls, leaders and the rest of your history.", "", 7, 2, -1, false, 500, true},
        {"market", "Market", "storefront", "ws_market", "market_window", "market",
         "buy and sell with other players; reachable anywhere.", "", 2, 5, 2, true, 440, true},
        {"fitting", "Fitting", "wrench", "ws_fitting", "fitting_panel", "fitting",
         "fit your ships: drag modules into slots and watch the power grid.", "", 0, 3, 0, false, 530, true},
        {"help", "Help", "question", "help", "help_panel", "controls",
         "every system, and the tutorial; opens help about the open screen.", "", 8, 8, -1, true, 480, true},
        {"fleets", "Fleets", "rocket-launch", "ws_fleets", "fleets_panel", "stored_fleets",
         "stored fleets, spare ships and wings.", "", 1, 7, -1, true, 420, true},
        {"charter", "Charter", "users-three", "ws_charter", "charter_panel", "charter",
         "your charter, members, structures and wars.",
         "found or join a charter, see members and the Shard sum, and set standings.", 4, 6, 3, false, 520, true},
        {"industry", "Industry", "factory", "ws_industry", "industry_panel", "manufacturing",
         "blueprints, jobs, refining, and the Haven blueprint shop.", "", 3, 4, 1, false, 500, true},
        {"settings", "Settings", "gear", "ws_settings", "settings_panel", "settings",
         "sound, display, interface and keybinds.", "", 9, 0, -1, false, 0, true},
        {"stash", "Stash", "package", "", "account_menu", "stash", "", "", -1, -1, -1, true, 420, true},
        {"merchant", "Merchant", "", "", "merchant_panel", "factions", "", "", -1, -1, -1, false, 0, false},
        {"skills", "Skills", "hexagon", "passives", "skills_panel", "skills",
         "your skills, levels and the unlock gates.", "", 6, -1, -1, true, 420, true},
        {"quests", "Quests", "scroll", "ws_quests", "quest_panel", "quests",
         "active quests, the Haven board, factions and the tutorial.", "", 5, 1, -1, true, 420, true},
        {"trace", "Trace", "", "", "trace_panel", "trace", "", "", -1, -1, -1, false, 0, false},
        {"loot", "Wrecks", "package", "", "loot_window", "wrecks", "", "", -1, -1, -1, false, 0, false},
        {"inspect", "Inspect", "", "", "ship_inspect", "", "", "", -1, -1, -1, false, 0, false},
    };
    // The rail, menu and nav numbers give the order in that place, and -1 keeps a screen out of
    // it. A min size of 0 bars a screen from being the main one of a pair. The list is static, so
    // pointers from find stay valid.
    return rows;
}

const WorkspaceRegistry::Record* WorkspaceRegistry::find(const QString& id)
{
    for (const Record& r : table())
        if (r.id == id) return &r;
    return nullptr;
}

Dict WorkspaceRegistry::record(const QString& id)
{
    const Record* r = find(id);
    if (!r) return {};
    Dict d{{"id", r->id}, {"title", r->title}, {"icon", r->icon}, {"effect", r->effect}};
    // Left out when empty, so a reader can tell a screen with its own nav text from one without.
    if (!r->nav_effect.isEmpty()) d.insert("nav_effect", r->nav_effect);
    d.insert("key", r->key);
    d.insert("topic", r->topic);
    d.insert("panel", r->panel);
    d.insert("rail", r->rail);
    d.insert("menu", r->menu);
    d.insert("nav", r->nav);
    d.insert("placement", "center");
    d.insert("allow", Dict{{"side", r->side}, {"float", false}});
    d.insert("singleton", true);
    d.insert("min_size", r->min_size);
    d.insert("phone", "sheet");
    d.insert("keep_alive", r->keep_alive);
    return d;
}

// The order of the two matters: fitting with market beside it is allowed, market with fitting
// beside it is not, since fitting may not sit at the side. Quests pairs with any partner that
// passes the first two checks, but settings beside quests fails on its side flag.
bool WorkspaceRegistry::pair_allowed(const QString& main, const QString& side)
{
    const Record* m = find(main);
    const Record* s = find(side);
    if (main == side || !m || m->min_size <= 0) return false;
    if (!s || !s->side) return false;
    if (main == QLatin1String("quests") || side == QLatin1String("quests")) return true;
    if (main == QLatin1String("fitting")) return side == QLatin1String("market") || side == QLatin1String("stash");
    if (main == QLatin1String("industry")) return side == QLatin1String("market");
    if (main == QLatin1String("charter")) return side == QLatin1String("help");
    return false;
}

QStringList WorkspaceRegistry::ids()
{
    QStringList out;
    for (const Record& r : table()) out << r.id;
    return out;
}

// Sorts by the place's number, not by table order: "nav" gives fitting, industry, market, charter.
// An unknown place gives an empty list.
QStringList WorkspaceRegistry::listed(const QString& place)
{
    QList<std::pair<int, QString>> rows;
    for (const Record& r : table()) {
        const int at = place == QLatin1String("rail") ? r.rail
                       : place == QLatin1String("menu") ? r.menu
                       : place == QLatin1String("nav")  ? r.nav
                                                        : -1;
        if (at >= 0) rows.append({at, r.id});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList out;
    for (const auto& row : rows) out << row.second;
    return out;
}

QString WorkspaceRegistry::menu_id(int index)
{
    // index is the row's menu number, so 0 finds settings. Without the check for a negative index,
    // -1 would match stash, the first row that is off the menu.
    for (const Record& r : table())
        if (r.menu == index && index >= 0) return r.id;
    return {};
}

// Leaves out help and skills, whose keys lack the prefix, though id_of_key still finds them.
QStringList WorkspaceRegistry::workspace_keys()
{
    QStringList out;
    for (const Record& r : table())
        if (r.key.startsWith(QLatin1String("ws_"))) out << r.key;
    return out;
}

QString WorkspaceRegistry::id_of_key(const QString& action)
{
    // Several rows have no key, and an empty action would match the first of them.
    if (action.isEmpty()) return {};
    for (const Record& r : table())
        if (r.key == action) return r.id;
    return {};
}

// Cuts a request down to what says which content to show. Bools other than own are dropped, so
// flags such as toggle and replay never count as context; empty text is dropped too.
Dict WorkspaceRegistry::context_of(const Dict& params)
{
    Dict out;
    for (const QString& key : CONTEXT_KEYS) {
        const Var& v = params.value(key);
        if (key == QLatin1String("own")) {
            if (v.is_bool()) out.insert(key, v);
        } else if (key == QLatin1String("filter")) {
            if (!v.is_dict()) continue;
            Dict f;
            for (const QString& k : FILTER_KEYS)
                if (v.dict().value(k).is_text()) f.insert(k, v.dict().value(k));
            // A filter with nothing left is not stored, so the context can still come out empty,
            // which open reads as "nothing asked for". A filter with a text kind and a numeric
            // page keeps just the kind.
            if (!f.empty()) out.insert(key, f);
        } else if (v.is_text() && !v.text().isEmpty()) {
            out.insert(key, v);
        }
    }
    return out;
}

// ---------------------------------------------------------------- binding

WorkspaceRegistry::WorkspaceRegistry(QObject* parent)
    : QObject(parent), new_look([] { return Pal::new_look(); }), phone([] { return Kit::phone(); })
{
}

// Binding an id again replaces its opener but keeps the old closer if none is given, and keeps its
// first place in bind_order_, the order end_session follows.
void WorkspaceRegistry::bind(const QString& id, Opener open, std::function<void()> close)
{
    Bound& b = openers_[id];
    if (!bind_order_.contains(id)) bind_order_ << id;
    b.open = std::move(open);
    if (close) b.close = std::move(close);
}

QString WorkspaceRegistry::id_of(const QWidget* sheet) const
{
    // A null sheet must stop here, or it would match the first screen that has no panel.
    if (!sheet || !panel_of) return {};
    for (const Record& r : table())
        if (panel_of(r.id) == sheet) return r.id;
    return {};
}

bool WorkspaceRegistry::in_front(const QString& id) const
{
    QWidget* p = _live_panel(id);
    // isHidden looks at the panel's own state, so a panel shown inside a hidden parent still
    // counts as in front.
    return p && !p->isHidden();
}

QWidget* WorkspaceRegistry::_live_panel(const QString& id) const
{
    if (!panel_of || !find(id)) return nullptr;
    return panel_of(id);
}

// hooks_of, when set, takes the place of the cast and is asked only while a panel exists. Without
// it, a panel that is no WorkspaceScreen gives null, so callers must check.
WorkspaceScreen* WorkspaceRegistry::_hooks(const QString& id) const
{
    if (hooks_of) return _live_panel(id) ? hooks_of(id) : nullptr;
    return dynamic_cast<WorkspaceScreen*>(_live_panel(id));
}

bool WorkspaceRegistry::_recording() const { return new_look() && history_enabled && history_enabled(); }

Dict WorkspaceRegistry::_resolved(const QString& id, const Dict& context) const
{
    return resolved_context ? context_of(resolved_context(id, context)) : context;
}

// ---------------------------------------------------------------- opening

bool WorkspaceRegistry::open(const QString& id, const Dict& params, QWidget* from, const QRectF& source_rect,
                             bool reverse, bool restore_from_tray, const KitMotion::Intent& audio_intent)
{
    if (!openers_.contains(id)) return false;
    // A toggle that closes returns false: the result tells whether the screen is in front, not
    // whether the request was handled.
    if (params.get_bool("toggle") && in_front(id)) {
        close(id);
        return false;
    }
    Dict route = params;
    Dict context = context_of(params);
    const bool replay = walking_ || params.get_bool("replay");
    if (replay && in_front(id) && mount_.value(id) == context && focus_arranged && focus_arranged(id)) return true;
    // Old content may come back only if no context was asked for, or if a replay asks for the very
    // one mounted. A plain open with a context mounts anew, even when that context equals the
    // mounted one.
    const bool same_mount = context.empty() || (replay && mount_.value(id) == context);
    const bool resume = retains(id) && !in_front(id) && !params.get_bool("fresh") && same_mount;
    route.insert("resume", resume);
    // A resumed screen shows its old content, so that context is what the history has to record.
    if (resume && context.empty()) context = mount_.value(id);

    QWidget* panel = _recording() ? _live_panel(id) : nullptr;
    // A tray restore can only bring back a retained, living panel; otherwise it stops before any
    // motion begins or an opener runs.
    if (restore_from_tray && !(resume && panel && resume_from_tray)) return false;
    if (panel && panel->isHidden())
        KitMotion::prepare_workspace_open(panel, from, reverse, source_rect, restore_from_tray, audio_intent);
    // A parked panel is resumed as it is, without running its opener.
    if (restore_from_tray) resume_from_tray(panel);
    else openers_.value(id).open(route, from);
    if (panel) KitMotion::finish_workspace_open(panel);
    visit_visible(id, context);
    // The opener's own outcome is not known, so the panel's state is asked instead.
    return in_front(id);
}

void WorkspaceRegistry::visit_visible(const QString& id, const Dict& context)
{
    if (!_recording() || !in_front(id)) return;
    // What the screen really shows may differ from what was asked, and that is what gets stored.
    const Dict shown = _resolved(id, context);
    mount_.insert(id, shown);
    recent_.removeAll(id);
    recent_.prepend(id);
    while (recent_.size() > RECENTS_LIMIT) recent_.removeLast();
    const Dict entry{{"id", id}, {"params", shown}};
    // During a history walk the entry is only parked: walk_history writes it to its target, and
    // the entries ahead of the cursor survive.
    if (walking_) {
        walk_entry_ = entry;
        return;
    }
    // Showing the same content again adds no step, but the order of recents may have changed, so
    // listeners are still told.
    if (cursor_ >= 0 && history_.value(cursor_).dict() == entry) {
        Q_EMIT history_changed();
        return;
    }
    while (history_.size() > cursor_ + 1) history_.removeLast();
    // Entries ahead of the cursor are gone by now: with A, B, C and the cursor on A, visiting D
    // leaves A, D.
    history_.append(entry);
    if (history_.size() > HISTORY_LIMIT) {
        history_.removeFirst();
        // Counts the entries dropped from the front, so positions handed out earlier still name
        // the same entries.
        ++history_start_;
    }
    cursor_ = int(history_.size()) - 1;
    Q_EMIT history_changed();
    Q_EMIT history_position_changed(history_position(), true);
}

void WorkspaceRegistry::close(const QString& id)
{
    if (!in_front(id)) return;
    // A screen for which focus_arranged returns true is left open.
    if (focus_arranged && focus_arranged(id)) return;
    // The screen's own closer comes first, then close_exact, then default_close; with none of them
    // nothing happens.
    std::function<void()> closer = openers_.value(id).close;
    if (!closer && close_exact) closer = [this, id] { close_exact(id); };
    if (!closer) closer = default_close;
    if (!closer) return;
    KitMotion::workspace_audio_close(_live_panel(id), closer);
}

// ---------------------------------------------------------------- retention

bool WorkspaceRegistry::retains(const QString& id) const { return new_look() && retained_.contains(id); }

void WorkspaceRegistry::retain(const QString& id)
{
    const Record* r = find(id);
    if (!new_look() || !r || !r->keep_alive) return;
    // Moving the id to the end keeps the list ordered from the longest unused to the latest, which
    // trim_retained relies on.
    retained_.removeAll(id);
    retained_.append(id);
    trim_retained();
}

void WorkspaceRegistry::suspend(const QString& id)
{
    if (!retains(id)) return;
    if (WorkspaceScreen* s = _hooks(id)) s->workspace_suspend();
}

void WorkspaceRegistry::trim_retained()
{
    const int limit = phone() ? PHONE_KEEP : DESKTOP_KEEP;
    while (retained_.size() > limit) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < retained_.size(); ++i) {
            if (!(protect_retained && protect_retained(retained_[i]))) {
                at = i;
                break;
            }
        }
        // With every screen protected the list stays over its limit.
        if (at < 0) return;
        // The id leaves the list before the hook runs, so retains is already false inside it. Its
        // entry in mount_ stays, so open_recent can still ask for the last context.
        const QString id = retained_.takeAt(at);
        if (WorkspaceScreen* s = _hooks(id)) s->workspace_release();
    }
}

void WorkspaceRegistry::clear_retained(bool release)
{
    if (release) {
        // Works on a copy, since a hook may change retained_ while the loop runs.
        const QStringList ids = retained_;
        for (const QString& id : ids)
            if (WorkspaceScreen* s = _hooks(id)) s->workspace_release();
    }
    retained_.clear();
    mount_.clear();
}

void WorkspaceRegistry::end_session()
{
    // Reaches every bound screen with a live panel, retained or not. Retained ones then get
    // workspace_release as well, so a screen must cope with both calls in this order.
    for (const QString& id : bind_order_)
        if (WorkspaceScreen* s = _hooks(id)) s->workspace_end_session();
    clear_retained(true);
    clear_history();
}

// ---------------------------------------------------------------- history

void WorkspaceRegistry::note_context(const QString& id)
{
    // Updates the current entry in place when its screen changes what it shows, without adding a
    // step. If another screen holds the current entry, nothing changes.
    if (cursor_ < 0 || !resolved_context) return;
    Dict entry = history_.value(cursor_).dict();
    if (entry.get_text("id") != id) return;
    const Dict shown = _resolved(id, entry.get_dict("params"));
    entry.insert("params", shown);
    history_[cursor_] = entry;
    mount_.insert(id, shown);
}

// direction may be more than one step, as visit_history_position uses it; an empty result means
// there is no such entry.
QString WorkspaceRegistry::history_target(int direction) const
{
    if (!_recording() || cursor_ < 0) return {};
    const qsizetype at = qsizetype(cursor_) + direction;
    if (at < 0 || at >= history_.size()) return {};
    return history_[at].get_text("id");
}

bool WorkspaceRegistry::walk_history(int direction, const QRectF& source_rect)
{
    const QString id = history_target(direction);
    if (id.isEmpty() || walking_) return false;
    const int target = cursor_ + direction;
    Dict params = history_[target].get_dict("params");
    params.insert("via", "history");
    // Cleared first, so a leftover entry can't pass for a successful visit.
    walk_entry_ = Dict();
    walking_ = true;
    const KitMotion::Intent token = direction < 0 ? KitMotion::workspace_audio_intent("back") : KitMotion::Intent();
    open(id, params, nullptr, source_rect, direction < 0, false, token);
    walking_ = false;
    const Dict entry = walk_entry_;
    walk_entry_ = Dict();
    // The cursor has not moved yet, so a walk that fails leaves the user's place in the history as
    // it was.
    if (entry.empty() || !in_front(entry.get_text("id"))) return false;
    // The history may have been cleared or shortened while open ran.
    if (target >= history_.size()) return false;
    // Stores what was really shown, which may differ from what the entry held before.
    history_[target] = entry;
    cursor_ = target;
    KitMotion::commit_workspace_audio(token);
    Q_EMIT history_changed();
    Q_EMIT history_position_changed(history_position(), false);
    return true;
}

bool WorkspaceRegistry::visit_history_position(int position, const QRectF& source_rect)
{
    // position is absolute: from position 10, asking for 7 walks -3 steps.
    if (position == history_position()) return true;
    return walk_history(position - history_position(), source_rect);
}

Array WorkspaceRegistry::back_entries() const
{
    Array out;
    if (!_recording() || cursor_ <= 0) return out;
    const int last = std::min(cursor_, RECENTS_LIMIT);
    for (int d = 1; d <= last; ++d) {
        Dict e = history_[cursor_ - d].dict();
        // Nearest entry first, each with its absolute position: with the cursor at 3 and 5 entries
        // dropped earlier, the positions are 7, 6 and 5.
        e.insert("position", history_start_ + cursor_ - d);
        out.append(e);
    }
    return out;
}

bool WorkspaceRegistry::open_recent(const QString& id, const QRectF& source_rect)
{
    if (!recent_.contains(id)) return false;
    Dict params = mount_.value(id);
    // Lets open resume the retained screen though a context is given, as it equals the mounted
    // one.
    params.insert("replay", true);
    return open(id, params, nullptr, source_rect);
}

void WorkspaceRegistry::clear_history()
{
    // Nothing to clear means no signals. mount_ is left alone here; clear_retained empties it.
    if (history_.isEmpty() && recent_.isEmpty()) return;
    history_.clear();
    recent_.clear();
    cursor_ = -1;
    history_start_ = 0;
    Q_EMIT history_changed();
    Q_EMIT history_position_changed(-1, false);
}
