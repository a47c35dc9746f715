/*
 * Picks out the parts of a snapshot that a request should change, so that the picks of two
 * snapshots can be compared to see whether it took effect. cue_op_value looks the request up in a
 * table of paths and falls back to the broad groups of cue_value when it is not listed; the print
 * functions write the same picks as JSON text. Role changes go another way: role_evidence is taken
 * from the state at the send and handed to role_confirmed with a later state. Nothing is kept
 * between calls except constant tables built on first use.
 */
#include "main/cues/cue_prints.h"

#include "engine/json.h"
#include "sound/hangar_cues.h"

#include <QHash>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The lists are not owned copies. They stay valid because WATCHES is a static aggregate, so a row
// must not be built in a local scope and kept.
struct Watch {
    std::initializer_list<const char*> ops;
    std::initializer_list<const char*> paths;
};

// A path is a chain of dotted keys into the state. An op with no paths, such as recruit_view, is
// not the same as an unlisted op: it yields an empty array that is equal in every state, while an
// unlisted op falls back to the group named by the caller.
const Watch WATCHES[] = {
    {{"fit", "remove", "unfit_all", "fitting_apply"}, {"ships.fitted"}},
    {{"rank", "workbench_apply", "workbench_attempt", "workbench_decide"}, {"ships.fitted", "stash", "materials"}},
    {{"repair", "quanta_upgrade"}, {"ships.fitted", "stash"}},
    {{"insure"}, {"ships.insured"}},
    {{"ship_name"}, {"ships.custom_name"}},
    {{"tempo"}, {"ships.tempo"}},
    {{"fitting_save", "fitting_delete"}, {"fittings"}},
    {{"deposit"}, {"hold"}},
    {{"merchant_buy"}, {"blueprints", "materials"}},
    {{"deploy"}, {"ships.id"}},
    {{"reprocess"}, {"stash", "materials"}},
    {{"research_module"}, {"research", "blueprints"}},
    {{"charter_create", "charter_accept", "charter_leave"}, {"charter.id"}},
    {{"charter_decline"}, {"charter.invites"}},
    {{"charter_invite"}, {"charter.pending"}},
    {{"charter_kick"}, {"charter.members.name"}},
    {{"charter_rename"}, {"charter.name"}},
    {{"charter_colour"}, {"charter.colour"}},
    {{"charter_role_set"}, {"charter.roles", "charter.members.role", "charter.members.role_label"}},
    {{"charter_deposit", "charter_pay"}, {"charter.treasury", "charter.books_total"}},
    {{"charter_tax"}, {"charter.tax"}},
    {{"charter_goal_pick"}, {"charter.goal"}},
    {{"charter_doctrine", "charter_skill_buy", "charter_skill_unlock", "charter_board_reset"}, {"charter.skills", "charter.points"}},
    {{"recruit_apply", "recruit_withdraw", "recruit_answer"}, {"recruit"}},
    {{"recruit_page"}, {"recruit.page"}},
    {{"recruit_view", "recruit_browse", "report_player"}, {}},
    {{"rescue"}, {"rescue"}},
    {{"standing_set"}, {"standings"}},
    {{"trade_open"}, {"trade"}},
    {{"structure_build"}, {"structures"}},
    {{"stash_row_buy", "stash_tab_buy"}, {"stash_size", "stash_tabs", "structures"}},
    {{"stash_tab_name"}, {"stash_tabs", "structures"}},
    {{"store_in", "store_out"}, {"stash", "materials", "blueprints"}},
    {{"store_bp_out"}, {"blueprints"}},
    {{"war_declare", "war_ally_invite", "war_ally_join", "war_surrender_offer", "war_surrender_answer"}, {"wars", "war_desk"}},
};

// Gives every op of a row the same path list. The table must be one static object, since op_keys
// compares iterators taken from separate calls.
const QHash<QString, QStringList>& watch_table()
{
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> t;
        for (const Watch& w : WATCHES) {
            QStringList paths;
            for (const char* p : w.paths) paths << QString::fromLatin1(p);
            // insert replaces, so an op named in two rows would keep only the later row's paths.
            for (const char* op : w.ops) t.insert(QString::fromLatin1(op), paths);
        }
        return t;
    }();
    return table;
}

QStringList list(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names) out << QString::fromLatin1(n);
    return out;
}

QString text(const Var& v) { return v.is_text() ? v.text() : QString(); }

// Checks no bounds: the caller keeps both ranges inside their arrays. With n = 0 the result is
// true, so an empty log is a prefix of any other.
bool lines_equal(const Array& a, qsizetype a_from, const Array& b, qsizetype b_from, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (a.at(a_from + i) != b.at(b_from + i)) return false;
    return true;
}

}  // namespace

const QStringList& CuePrints::SHIP_KEYS()
{
    static const QStringList k = list({"id", "fitted", "custom_name", "insured", "tempo"});
    return k;
}

const QStringList& CuePrints::GOODS_KEYS()
{
    static const QStringList k = list({"stash", "dock_stash", "hold", "materials", "blueprints", "fittings", "scrip", "quanta"});
    return k;
}

const QStringList& CuePrints::CHARTER_KEYS()
{
    static const QStringList k = list({"charter", "claims", "wars", "war_desk", "standings", "rescue", "trade", "hangar"});
    return k;
}

const QStringList& CuePrints::GOODS_SETTLED()
{
    static const QStringList k = list({"reprocess", "research_module", "quanta_upgrade"});
    return k;
}

const QStringList& CuePrints::DENY_OPS()
{
    static const QStringList k = list({"deposit", "deploy", "enclave_travel"});
    return k;
}

QString CuePrints::text_of(const Var& v)
{
    switch (v.kind()) {
    case Var::Kind::Text: return v.text();
    case Var::Kind::Int: return QString::number(v.to_int());
    case Var::Kind::Float: {
        const double d = v.to_float();
        // A whole float is written like an integer, so an id of 7.0 matches one of 7, while 2.5
        // stays "2.5". The 9e15 bound keeps the cast in range and below 2^53, up to which a double
        // holds every integer exactly.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case Var::Kind::Bool: return v.to_bool() ? QStringLiteral("true") : QStringLiteral("false");
    case Var::Kind::Null: return QString();
    default: return engine::json::write_text(v);
    }
}

std::optional<QStringList> CuePrints::op_keys(const QString& op)
{
    const auto it = watch_table().constFind(op);
    if (it == watch_table().constEnd()) return std::nullopt;
    return *it;
}

// An array uses up no key: the same path is applied to each element, so "ships.fitted" over two
// ships gives an array of two values. A scalar or null met before the path ends gives null, and
// inside an array that null keeps its slot, so the positions still line up.
Var CuePrints::cue_pick(const Var& value, const QStringList& path)
{
    if (path.isEmpty()) return value;
    if (value.is_array()) {
        Array out;
        out.reserve(value.array().size());
        for (const Var& e : value.array()) out.append(cue_pick(e, path));
        return Var(out);
    }
    if (value.is_dict()) return cue_pick(value.dict().value(path.first()), path.mid(1));
    return Var();
}

QString CuePrints::print(const Var& value) { return engine::json::write_text(value); }

Var CuePrints::cue_op_value(const QString& op, const QString& ship, const QString& by, const Dict& state)
{
    // A null result means there is nothing to compare. charter_role is proved through
    // role_evidence and role_confirmed instead.
    if (HangarCues::is_op(op) || op == QLatin1String("charter_role")) return Var();
    const std::optional<QStringList> keys = op_keys(op);
    if (!keys) return cue_value(by, state);
    Array values;
    const QString SHIPS = QStringLiteral("ships");
    for (const QString& key : *keys) {
        const QStringList path = key.split(QLatin1Char('.'));
        // With a ship id, a "ships." path is narrowed to that ship's row, so a change on another
        // ship does not count. For "fit" on ship "7" the path becomes just "fitted", applied to
        // row 7. Without an id the path runs over all ships.
        if (path.size() > 1 && path.first() == SHIPS && !ship.isEmpty()) {
            Var row;
            for (const Var& r : state.value(SHIPS).array())
                if (r.is_dict() && text_of(r.get(QStringLiteral("id"))) == ship) row = r;
            // A ship that is not found still adds a null, which keeps one value per watched path.
            values.append(row.is_null() ? Var() : cue_pick(row, path.mid(1)));
        } else {
            values.append(cue_pick(Var(state), path));
        }
    }
    return Var(values);
}

// "charter" is a superset of "goods": it holds the same ship rows and goods, plus the charter
// keys. Any other name gives null. Values are stored by position without their keys, so compare
// only results made for the same group.
Var CuePrints::cue_value(const QString& by, const Dict& state)
{
    const bool charter = by == QLatin1String("charter");
    if (!charter && by != QLatin1String("goods")) return Var();
    Array out;
    for (const Var& r : state.value(QStringLiteral("ships")).array()) {
        if (!r.is_dict()) continue;
        Array row;
        for (const QString& k : SHIP_KEYS()) row.append(r.dict().value(k));
        out.append(Var(row));
    }
    Array goods;
    for (const QString& k : GOODS_KEYS()) goods.append(state.value(k));
    out.append(Var(goods));
    if (charter) {
        Array c;
        for (const QString& k : CHARTER_KEYS()) c.append(state.value(k));
        out.append(Var(c));
    }
    return Var(out);
}

QString CuePrints::cue_op_print(const QString& op, const QString& ship, const QString& by, const Dict& state)
{
    const Var v = cue_op_value(op, ship, by, state);
    // A listed op without paths has a non-null value, so it does not end up as the empty text that
    // marks nothing to compare.
    return v.is_null() ? QString() : print(v);
}

QString CuePrints::cue_print(const QString& by, const Dict& state)
{
    const Var v = cue_value(by, state);
    return v.is_null() ? QString() : print(v);
}

QString CuePrints::cue_industry_print(const Dict& view)
{
    Array out;
    for (const Var& r : view.value(QStringLiteral("jobs")).array()) {
        if (!r.is_dict()) continue;
        Dict copy = r.dict();
        // Two views that differ only in a job's "left" must print the same. The key is erased from
        // a copy, so the caller's view is unchanged.
        copy.erase(QStringLiteral("left"));
        out.append(Var(copy));
    }
    for (const char* k : {"queue", "blueprints", "materials", "quanta", "upgrades"}) out.append(view.value(QString::fromLatin1(k)));
    return print(Var(out));
}

// The log is treated as a window of at most LOG_LIMIT lines. An empty array means no change, while
// nullopt means the added lines cannot be told, so callers must keep the two apart.
std::optional<Array> CuePrints::private_log_append(const Var& previous, const Var& current)
{
    if (!previous.is_array() || !current.is_array()) return std::nullopt;
    const Array& prev = previous.array();
    const Array& cur = current.array();
    if (prev.size() > LOG_LIMIT || cur.size() > LOG_LIMIT) return std::nullopt;
    if (prev == cur) return Array();
    // A log that is not yet full has lost no lines, so previous must be a prefix of it: [a, b]
    // then [a, b, c] gives [c].
    if (cur.size() < LOG_LIMIT) {
        if (prev.size() <= cur.size() && lines_equal(cur, 0, prev, 0, prev.size())) return cur.mid(prev.size());
        return std::nullopt;
    }
    int found = -1;
    int count = 0;
    const qsizetype shorter = std::min(prev.size(), cur.size());
    // A full log may have dropped old lines, so the end of previous is matched with the start of
    // current. From a..h to c..j only k = 6 fits, and the added lines are i and j.
    for (qsizetype k = 1; k <= shorter; ++k) {
        if (lines_equal(prev, prev.size() - k, cur, 0, k)) {
            found = int(k);
            ++count;
        }
    }
    // Every overlap is tried because repeated lines can fit at several lengths: eight times a,
    // followed by seven times a and b, fits at k = 1 to 7, so the answer is unknown. No overlap at
    // all is unknown too, as is an empty previous against a full log.
    if (count != 1) return std::nullopt;
    return cur.mid(found);
}

// The selected ship leads if it is in space, otherwise the first ship in space does. A malformed
// row met before the selected one voids the whole result instead of being skipped.
std::optional<Dict> CuePrints::crown(const Var& rows)
{
    if (!rows.is_array()) return std::nullopt;
    std::optional<Dict> first_in_space;
    std::optional<Dict> lead;
    for (const Var& r : rows.array()) {
        if (!r.is_dict()) return std::nullopt;
        const Var& in_space = r.get(QStringLiteral("in_space"));
        const Var& selected = r.get(QStringLiteral("selected"));
        if (!in_space.is_bool() || !selected.is_bool()) return std::nullopt;
        if (!in_space.to_bool()) continue;
        if (selected.to_bool()) {
            lead = r.dict();
            break;
        }
        if (!first_in_space) first_in_space = r.dict();
    }
    if (!lead) lead = first_in_space;
    // The id must be non-empty text here; unlike with text_of, a numeric id is not accepted.
    if (!lead || text(lead->value(QStringLiteral("id"))).isEmpty()) return std::nullopt;
    return lead;
}

// 0 stands for no stamp: non-numbers, NaN, infinities, zero and negative values all end there.
double CuePrints::scan_stamp(const Var& value)
{
    if (!value.is_number()) return 0.0;
    const double d = value.to_float();
    return std::isfinite(d) && d > 0.0 ? d : 0.0;
}

Var CuePrints::blip_cell(const Dict& state, const QString& id)
{
    // Ids are compared as text, so a numeric 12 matches "12".
    for (const Var& r : state.value(QStringLiteral("blips")).array())
        if (r.is_dict() && text_of(r.get(QStringLiteral("id"))) == id) return r.get(QStringLiteral("cell"));
    return Var();
}

// Resolves the member's role to a key of the charter's role list. An empty result means the role
// is missing, malformed or ambiguous, and both role checks then refuse to conclude anything.
Dict CuePrints::role_fact(const Var& charter, const QString& member)
{
    const Var& members = charter.get(QStringLiteral("members"));
    const Var& roles = charter.get(QStringLiteral("roles"));
    if (!members.is_array() || !roles.is_array()) return {};
    const Var* row = nullptr;
    for (const Var& m : members.array())
        if (m.is_dict() && m.get(QStringLiteral("name")) == Var(member)) {
            row = &m;
            break;
        }
    if (!row) return {};
    const Var& fixed_v = row->get(QStringLiteral("role"));
    const Var& label_v = row->get(QStringLiteral("role_label"));
    if (!fixed_v.is_text() || !label_v.is_text()) return {};
    const QString fixed = fixed_v.text();
    const QString label = label_v.text();
    QString candidate;
    int candidates = 0;
    for (const Var& r : roles.array()) {
        if (!r.is_dict() || !r.get(QStringLiteral("key")).is_text()) continue;
        const QString key = r.get(QStringLiteral("key")).text();
        const bool custom = r.get(QStringLiteral("custom")) == Var(true);
        // A role other than "member" is matched by key among the non-custom roles. If none fits,
        // no candidate is ever counted and the result is empty.
        if (fixed != QLatin1String("member")) {
            if (!custom && key == fixed) return Dict{{"key", key}, {"fixed", fixed}, {"label", label}};
            continue;
        }
        // "member" covers the plain role and the custom ones alike, so only the label tells them
        // apart. With the label "Scout", one active custom role of that label gives its key; two
        // of them make two candidates and an empty fact.
        if (r.get(QStringLiteral("label")) != Var(label)) continue;
        if ((custom && r.get(QStringLiteral("active")) == Var(true)) || (!custom && key == QLatin1String("member"))) {
            candidate = key;
            ++candidates;
        }
    }
    if (candidates != 1) return {};
    return Dict{{"key", candidate}, {"fixed", fixed}, {"label", label}};
}

Dict CuePrints::role_evidence(const Dict& op, const Dict& state)
{
    const QString pilot = text(state.value(QStringLiteral("name")));
    const QString member = text(op.value(QStringLiteral("name")));
    const QString role = text(op.value(QStringLiteral("role")));
    if (pilot.isEmpty() || member.isEmpty() || role.isEmpty()) return {};
    const Var& charter = state.value(QStringLiteral("charter"));
    const Dict fact = role_fact(charter, member);
    const QString id = text(charter.get(QStringLiteral("id")));
    // If the member already holds the requested role, no later state could prove the request, so
    // no evidence is given.
    if (fact.empty() || fact.get_text(QStringLiteral("key")) == role || id.isEmpty()) return {};
    return Dict{{"pilot", pilot}, {"charter", id}, {"member", member}, {"role", role}, {"held", fact}};
}

bool CuePrints::role_confirmed(const Dict& ev, const Dict& state)
{
    // The evidence counts only for the same pilot and, below, the same charter; a state of another
    // one proves nothing.
    if (ev.empty() || text(state.value(QStringLiteral("name"))) != ev.get_text(QStringLiteral("pilot"))) return false;
    const Var& charter = state.value(QStringLiteral("charter"));
    if (!charter.is_dict() || text(charter.get(QStringLiteral("id"))) != ev.get_text(QStringLiteral("charter"))) return false;
    const Dict now = role_fact(charter, ev.get_text(QStringLiteral("member")));
    if (now.empty() || now.get_text(QStringLiteral("key")) != ev.get_text(QStringLiteral("role"))) return false;
    const Dict held = ev.get_dict(QStringLiteral("held"));
    // Reaching the requested key is not enough, as the key can change through the role list alone,
    // for example when one custom role is switched off and another with the same label is active.
    // The member's own row must differ too: going from one custom role to another keeps "member"
    // as the fixed part but changes the label.
    return now.get_text(QStringLiteral("fixed")) != held.get_text(QStringLiteral("fixed")) ||
           now.get_text(QStringLiteral("label")) != held.get_text(QStringLiteral("label"));
}
