/*
 * Judges whether a hangar, Dreadnought or Corvan request really took effect by comparing two state
 * snapshots. At the send, before checks that the request could change something and copies the
 * facts to compare into a record; confirmed later reads that record against a newer snapshot. No
 * state is kept here, so the caller carries the record from one call to the next. The helpers turn
 * malformed fields into empty values or -1, which the conditions then reject, so doubtful data
 * gives an empty record or false rather than a wrong cue.
 */
#include "sound/hangar_cues.h"

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Wrong types become an empty string, so one isEmpty() test covers a missing, mistyped or blank
// field.
QString text(const Var& v) { return v.is_text() ? v.text() : QString(); }
Dict dict(const Var& v) { return v.is_dict() ? v.dict() : Dict(); }

// -1 marks a missing, non-numeric, infinite or NaN value. A real negative number can look the
// same, so callers use it where only values from 0 up have meaning.
double number(const Var& v)
{
    if (!v.is_number()) return -1.0;
    const double d = v.to_float();
    return std::isfinite(d) ? d : -1.0;
}

// A whole number of at least 0, else -1.
double amount(const Var& v)
{
    // 3.0 passes as 3, while 2.5 and -4 both come back as -1.
    const double d = number(v);
    return d >= 0.0 && std::floor(d) == d ? d : -1.0;
}

// The result points into the given rows, so it must not outlive them or be kept across a change to
// them. Null means either no match or no list; a caller that takes null as proof of absence has to
// check for the list itself.
const Var* named_row(const Var& rows, const QString& field, const Var& value)
{
    if (!rows.is_array()) return nullptr;
    // An empty search value would match rows whose field is missing or blank, so it finds nothing.
    if (value.is_null() || (value.is_text() && value.text().isEmpty())) return nullptr;
    for (const Var& r : rows.array())
        if (r.is_dict() && r.dict().value(field) == value) return &r;
    return nullptr;
}

// The pilot's Corvan blueprint (with a given id when id is not empty).
const Var* corvan_bp(const Dict& state, const QString& id = QString())
{
    // Rows without a text id are skipped even when no id is asked for, and the first fitting row
    // wins. The pointer is tied to the state's own list, as in named_row.
    const Var& rows = state.value(QStringLiteral("blueprints"));
    if (!rows.is_array()) return nullptr;
    for (const Var& r : rows.array()) {
        if (!r.is_dict() || text(r.get(QStringLiteral("kind"))) != QLatin1String("corvan")) continue;
        const QString rid = text(r.get(QStringLiteral("id")));
        if (rid.isEmpty()) continue;
        if (id.isEmpty() || rid == id) return &r;
    }
    return nullptr;
}

// Collects the pilot's Dreadnoughts that have a text id. An empty result does not prove that none
// are owned, because the ship list itself may be missing; callers test ships for being a list as
// well.
Array dreads_owned(const Dict& state)
{
    Array out;
    for (const Var& r : state.value(QStringLiteral("ships")).array())
        if (r.is_dict() && r.get(QStringLiteral("dreadnought")) == Var(true) && !text(r.get(QStringLiteral("id"))).isEmpty())
            out.append(r);
    return out;
}

// The one hull out with this pilot; two count as none.
Dict hull_out(const Dict& hangar, const QString& pilot)
{
    Dict found;
    int n = 0;
    for (const Var& r : hangar.value(QStringLiteral("dreads")).array()) {
        if (!r.is_dict()) continue;
        if (text(r.get(QStringLiteral("state"))) == QLatin1String("out") && text(r.get(QStringLiteral("pilot"))) == pilot) {
            found = r.dict();
            ++n;
        }
    }
    // With two matching rows it would be a guess which hull the request is about, so the last one
    // found is dropped.
    return n == 1 ? found : Dict();
}

// Tells "gave nothing yet" from "cannot be read": a pilot or key not in the bill gives 0, while a
// wrongly typed table, entry or amount gives -1. A first contribution therefore starts from 0 and
// can still be judged.
double gave_of(const Dict& bill, const QString& pilot, const QString& key)
{
    const Var& gave = bill.value(QStringLiteral("gave"));
    if (!gave.is_dict()) return -1.0;
    if (!gave.dict().contains(pilot)) return 0.0;
    const Var& entry = gave.dict().value(pilot);
    if (!entry.is_dict()) return -1.0;
    if (!entry.dict().contains(key)) return 0.0;
    return amount(entry.dict().value(key));
}

bool in_members(const Dict& charter, const QString& name)
{
    return named_row(charter.value(QStringLiteral("members")), QStringLiteral("name"), Var(name)) != nullptr;
}

bool trusted_has(const Var& trusted, const QString& name)
{
    for (const Var& t : trusted.array())
        if (t.is_text() && t.text() == name) return true;
    return false;
}

}  // namespace

// before handles dreadnought_recall as its unmatched last case, so a new op added here needs its
// own branch ahead of that tail, and one in confirmed, which otherwise answers false.
const QStringList& HangarCues::OPS()
{
    static const QStringList ops{"hangar_trust", "hangar_build", "hangar_contribute",
                                 "dreadnought_deploy", "dreadnought_recall", "corvan_buy"};
    return ops;
}

bool HangarCues::is_op(const QString& op) { return OPS().contains(op); }

Dict HangarCues::before(const Dict& req, const Dict& state)
{
    const QString op = text(req.value(QStringLiteral("op")));
    const QString pilot = text(state.value(QStringLiteral("name")));
    if (!is_op(op) || pilot.isEmpty()) return {};
    Dict w{{"op", op}, {"pilot", pilot}};
    if (op == QLatin1String("corvan_buy")) {
        const QString faction = text(req.value(QStringLiteral("faction")));
        // confirmed accepts a Corvan blueprint of the right faction as proof of the purchase. That
        // only works if the pilot had none at the send, so owning one already gives no record.
        if (faction.isEmpty() || !state.value(QStringLiteral("blueprints")).is_array() || corvan_bp(state)) return {};
        w.insert(QStringLiteral("faction"), faction);
        return w;
    }
    const Dict charter = dict(state.value(QStringLiteral("charter")));
    const QString charter_id = text(charter.value(QStringLiteral("id")));
    const Dict hangar = dict(charter.value(QStringLiteral("hangar")));
    // The remaining ops all act on a charter's hangar. The charter id goes into the record so that
    // a later snapshot of another charter cannot confirm them.
    if (charter_id.isEmpty() || hangar.empty()) return {};
    w.insert(QStringLiteral("charter"), charter_id);

    if (op == QLatin1String("hangar_trust")) {
        const QString member = text(req.value(QStringLiteral("name"))).trimmed();
        const Var& on = req.value(QStringLiteral("on"));
        const Var& trusted = hangar.value(QStringLiteral("trusted"));
        // The switch must be a real bool and differ from the present state: trusting a member who
        // is already in the trusted list changes nothing, so there would be nothing to confirm.
        if (member.isEmpty() || member == pilot || !on.is_bool() || !trusted.is_array() || !in_members(charter, member) ||
            trusted_has(trusted, member) == on.to_bool())
            return {};
        w.insert(QStringLiteral("target"), member);
        w.insert(QStringLiteral("on"), on);
        return w;
    }
    if (op == QLatin1String("hangar_build")) {
        const QString bp = text(req.value(QStringLiteral("bp")));
        const Var* row = bp.isEmpty() ? nullptr : corvan_bp(state, bp);
        const QString faction = row ? text(row->get(QStringLiteral("faction"))) : QString();
        // The build field must be present and null, meaning no bill is open. If the field is
        // absent, that is unknown, and the request is not judged.
        if (bp.isEmpty() || faction.isEmpty() || !hangar.contains(QStringLiteral("build")) ||
            !hangar.value(QStringLiteral("build")).is_null())
            return {};
        w.insert(QStringLiteral("bp"), bp);
        w.insert(QStringLiteral("faction"), faction);
        return w;
    }
    if (op == QLatin1String("hangar_contribute")) {
        const Dict bill = dict(hangar.value(QStringLiteral("build")));
        const QString key = text(req.value(QStringLiteral("key")));
        const double qty = amount(req.value(QStringLiteral("qty")));
        const QString faction = text(bill.value(QStringLiteral("faction")));
        const Dict need = dict(bill.value(QStringLiteral("need")));
        const Var& have_v = bill.value(QStringLiteral("have"));
        // A key not yet in the have table counts as 0, but a missing table gives -1 and fails the
        // check below.
        const double have = have_v.is_dict() ? (have_v.dict().contains(key) ? amount(have_v.dict().value(key)) : 0.0) : -1.0;
        const double gave = gave_of(bill, pilot, key);
        // The negated comparison also rejects a key the bill does not need: number gives -1 for
        // it, which is not above have. A key already filled, such as need 200 and have 200, is
        // rejected too.
        if (key.isEmpty() || qty < 1 || faction.isEmpty() || text(bill.value(QStringLiteral("state"))) != QLatin1String("bill") ||
            have < 0 || gave < 0 || !(number(need.value(key)) > have))
            return {};
        w.insert(QStringLiteral("key"), key);
        w.insert(QStringLiteral("qty"), qty);
        w.insert(QStringLiteral("faction"), faction);
        // The whole need table is stored, not just this key, so confirmed can tell that it is
        // looking at the same bill.
        w.insert(QStringLiteral("need"), need);
        w.insert(QStringLiteral("have"), have);
        w.insert(QStringLiteral("gave"), gave);
        return w;
    }
    const Var& ships = state.value(QStringLiteral("ships"));
    if (op == QLatin1String("dreadnought_deploy")) {
        const Var id = req.value(QStringLiteral("id"));
        const QString to = text(req.value(QStringLiteral("to")));
        const Var* hull = named_row(hangar.value(QStringLiteral("dreads")), QStringLiteral("id"), id);
        const QString faction = hull ? text(hull->get(QStringLiteral("faction"))) : QString();
        // The pilot must own no Dreadnought yet, since confirmed expects exactly one afterwards.
        // The hull has to stand in the hangar and the destination has to be among the listed
        // targets.
        if (text(id).isEmpty() || to.isEmpty() || !hull || text(hull->get(QStringLiteral("state"))) != QLatin1String("hangar") ||
            faction.isEmpty() || !ships.is_array() || !dreads_owned(state).isEmpty() || !hull_out(hangar, pilot).empty() ||
            !named_row(hangar.value(QStringLiteral("targets")), QStringLiteral("id"), Var(to)))
            return {};
        w.insert(QStringLiteral("dread"), text(id));
        w.insert(QStringLiteral("faction"), faction);
        return w;
    }
    // dreadnought_recall
    const Dict hull = hull_out(hangar, pilot);
    // hull_out gives an empty Dict when no single hull is out, which leaves id empty and stops the
    // recall below.
    const QString id = text(hull.value(QStringLiteral("id")));
    const QString faction = text(hull.value(QStringLiteral("faction")));
    const Array own = dreads_owned(state);
    // The ship list may hold no Dreadnought or one, but one that is there must share the faction
    // of the hull that is out; otherwise the two views disagree.
    if (id.isEmpty() || faction.isEmpty() || !ships.is_array() || own.size() > 1 ||
        !state.value(QStringLiteral("log")).is_array() ||
        (own.size() == 1 && text(own.at(0).get(QStringLiteral("faction"))) != faction))
        return {};
    w.insert(QStringLiteral("dread"), id);
    w.insert(QStringLiteral("faction"), faction);
    // confirmed does not read this stored log; it takes the added lines through notes.
    w.insert(QStringLiteral("log"), state.value(QStringLiteral("log")));
    // Either cooldown field may be absent and is then stored as -1, which confirmed raises to 0.
    w.insert(QStringLiteral("cool_at"), number(hangar.value(QStringLiteral("cool_at"))));
    w.insert(QStringLiteral("cool_left"), number(hangar.value(QStringLiteral("cool_left"))));
    return w;
}

bool HangarCues::confirmed(const Dict& w, const Dict& state, const Var& notes)
{
    const QString pilot = text(w.value(QStringLiteral("pilot")));
    // An empty record from before ends here, because its pilot is empty. A snapshot of a different
    // pilot ends here too.
    if (pilot.isEmpty() || pilot != text(state.value(QStringLiteral("name")))) return false;
    const QString op = text(w.value(QStringLiteral("op")));
    const QString faction = text(w.value(QStringLiteral("faction")));
    if (op == QLatin1String("corvan_buy")) {
        const Var* bp = corvan_bp(state);
        return bp && text(bp->get(QStringLiteral("faction"))) == faction;
    }
    const Dict charter = dict(state.value(QStringLiteral("charter")));
    const Dict hangar = dict(charter.value(QStringLiteral("hangar")));
    if (hangar.empty() || text(charter.value(QStringLiteral("id"))) != text(w.value(QStringLiteral("charter")))) return false;
    const Dict bill = dict(hangar.value(QStringLiteral("build")));
    const QString bill_state = text(bill.value(QStringLiteral("state")));
    // before takes contributions only in the state "bill", but by the later snapshot the bill may
    // already have moved on to "building", so both count.
    const bool bill_open = bill_state == QLatin1String("bill") || bill_state == QLatin1String("building");

    if (op == QLatin1String("hangar_trust")) {
        const Var& trusted = hangar.value(QStringLiteral("trusted"));
        const QString member = text(w.value(QStringLiteral("target")));
        return trusted.is_array() && in_members(charter, member) &&
               trusted_has(trusted, member) == w.value(QStringLiteral("on")).to_bool();
    }
    if (op == QLatin1String("hangar_build")) {
        const Var& bps = state.value(QStringLiteral("blueprints"));
        // The proof has two sides: a bill of the right faction is open, and the blueprint used is
        // gone from the pilot's list. The is_array test matters because named_row also gives null
        // when there is no list.
        return bill_open && text(bill.value(QStringLiteral("faction"))) == faction &&
               !dict(bill.value(QStringLiteral("need"))).empty() && bps.is_array() &&
               !named_row(bps, QStringLiteral("id"), w.value(QStringLiteral("bp")));
    }
    if (op == QLatin1String("hangar_contribute")) {
        const QString key = text(w.value(QStringLiteral("key")));
        const double gave = gave_of(bill, pilot, key);
        const Var& have_v = bill.value(QStringLiteral("have"));
        const double have = have_v.is_dict() ? (have_v.dict().contains(key) ? amount(have_v.dict().value(key)) : 0.0) : -1.0;
        // Growth is what this pilot's own share gained, and it may be less than the quantity sent.
        // With qty 50, gave 10 to 40 and have 100 to 145, growth is 30: it is within 50, and the
        // stock rose by 45, at least 30, which leaves room for gifts from others. The new stock
        // must still not exceed the need.
        const double growth = gave - w.value(QStringLiteral("gave")).to_float();
        const Dict need = dict(bill.value(QStringLiteral("need")));
        return bill_open && text(bill.value(QStringLiteral("faction"))) == faction && need == w.get_dict(QStringLiteral("need")) &&
               gave >= 0 && growth > 0 && growth <= w.value(QStringLiteral("qty")).to_float() && have >= 0 &&
               have - w.value(QStringLiteral("have")).to_float() >= growth && have <= number(need.value(key));
    }
    const Var* hull = named_row(hangar.value(QStringLiteral("dreads")), QStringLiteral("id"), w.value(QStringLiteral("dread")));
    if (!hull) return false;
    const Array own = dreads_owned(state);
    if (op == QLatin1String("dreadnought_deploy")) {
        // The hangar row and the ship list must agree: the hull is out with this pilot, and the
        // pilot's one Dreadnought is in space with the same faction.
        return text(hull->get(QStringLiteral("state"))) == QLatin1String("out") && text(hull->get(QStringLiteral("pilot"))) == pilot &&
               text(hull->get(QStringLiteral("faction"))) == faction && own.size() == 1 &&
               own.at(0).get(QStringLiteral("in_space")) == Var(true) && text(own.at(0).get(QStringLiteral("faction"))) == faction;
    }
    if (op == QLatin1String("dreadnought_recall")) {
        // The mirror of the deploy check: the hull is back in the hangar with an empty pilot
        // field, and a readable ship list holds no Dreadnought.
        if (text(hull->get(QStringLiteral("state"))) != QLatin1String("hangar") || hull->get(QStringLiteral("pilot")) != Var(QString()) ||
            text(hull->get(QStringLiteral("faction"))) != faction || !state.value(QStringLiteral("ships")).is_array() || !own.isEmpty())
            return false;
        // An unknown old value of -1 becomes 0, so a new cooldown must be above 0 to count.
        // Without this, a later 0 would pass as a rise from -1.
        const double cool_at = std::max(w.value(QStringLiteral("cool_at")).to_float(), 0.0);
        const double cool_left = std::max(w.value(QStringLiteral("cool_left")).to_float(), 0.0);
        // One of the two fields rising is enough; an absent one reads as -1 and cannot pass.
        if (!(number(hangar.value(QStringLiteral("cool_at"))) > cool_at || number(hangar.value(QStringLiteral("cool_left"))) > cool_left))
            return false;
        if (!notes.is_array()) return false;
        int n = 0;
        for (const Var& line : notes.array())
            if (line.is_text() && line.text() == RECALL_NOTE) ++n;
        // No line leaves the recall unproven, and two lines cannot be tied to a single recall.
        // Null notes were already turned down above.
        return n == 1;
    }
    return false;
}
