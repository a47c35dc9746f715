/*
 * Speaks a fleet order once the log and the wings agree that it took effect. arm() stores a
 * witness of the fleet before the change, observe() tests each message against it through
 * receipt(), and finish() speaks a wait marked ready. An order that can't be tied to one clear
 * result is dropped, and quiet_until_ then keeps later orders from being armed while its traces
 * may still arrive.
 */
#include "main/cues/order_cue.h"

#include "main/cues/cue_prints.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Takes 3.0 but not 3.5, NaN or infinity; out is written only on success.
bool whole(const Var& v, qint64* out)
{
    if (!v.is_number()) return false;
    const double d = v.to_float();
    if (!std::isfinite(d) || std::floor(d) != d) return false;
    *out = qint64(d);
    return true;
}

bool order_line(const QString& line)
{
    for (const char* kind : {"hold", "follow", "retreat"})
        if (line.startsWith(OrderCue::label(QString::fromLatin1(kind)) + QStringLiteral(": "))) return true;
    return false;
}

QStringList to_list(const Var& v)
{
    QStringList out;
    for (const Var& e : v.array()) out << e.text();
    return out;
}

}  // namespace

// Also serves as the check for known kinds: an empty label makes arm() and witness() turn the
// order away.
QString OrderCue::label(const QString& kind)
{
    if (kind == QLatin1String("hold")) return QStringLiteral("Hold position");
    if (kind == QLatin1String("follow")) return QStringLiteral("Follow");
    if (kind == QLatin1String("retreat")) return QStringLiteral("Retreat");
    return QString();
}

const QStringList& OrderCue::SLOTS()
{
    static const QStringList slots{"1", "2", "3", "4"};
    return slots;
}

// No value means malformed input, while an empty list is valid and means no wing was chosen.
// Duplicates go and the rest is sorted, so [3, "1", 3] becomes "1", "3" and two selections compare
// equal whatever their order.
std::optional<QStringList> OrderCue::order_slots(const Var& value)
{
    Array items;
    if (value.is_text() || value.is_number()) items.append(value);
    else if (value.is_array()) items = value.array();
    else return std::nullopt;
    QStringList out;
    for (const Var& e : items) {
        QString t;
        qint64 n = 0;
        if (e.is_text()) t = e.text();
        else if (whole(e, &n)) t = QString::number(n);
        else return std::nullopt;
        if (!SLOTS().contains(t)) return std::nullopt;
        if (!out.contains(t)) out << t;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// All slots must be well formed, with present between 0 and the number of members; one bad wing
// voids the whole result, as receipt() compares every slot.
std::optional<Dict> OrderCue::wing_facts(const Var& fleet)
{
    const Var& wings = fleet.get(QStringLiteral("wings"));
    if (!wings.is_dict()) return std::nullopt;
    Dict facts;
    for (const QString& slot : SLOTS()) {
        if (!wings.dict().contains(slot)) return std::nullopt;
        const Var& row = wings.dict().value(slot);
        if (!row.is_dict()) return std::nullopt;
        const Var& members = row.get(QStringLiteral("members"));
        const Var& order = row.get(QStringLiteral("order"));
        qint64 present = -1;
        if (!members.is_array() || !order.is_text() || !whole(row.get(QStringLiteral("present")), &present) || present < 0 ||
            present > members.array().size())
            return std::nullopt;
        facts.insert(slot, Var(Dict{{"order", order}, {"present", present}, {"members", members}}));
    }
    return facts;
}

Dict OrderCue::witness(const Dict& op, const Dict& state)
{
    const QString kind = op.get_text(QStringLiteral("kind"));
    const QString lbl = label(kind);
    if (op.get_text(QStringLiteral("op")) != QLatin1String("order") || lbl.isEmpty()) return {};
    const Var& fleet = state.value(QStringLiteral("fleet"));
    const std::optional<Dict> facts = wing_facts(fleet);
    const Var& name = state.value(QStringLiteral("name"));
    if (!facts || !name.is_text() || name.text().isEmpty() || !state.value(QStringLiteral("log")).is_array() ||
        state.value(QStringLiteral("docked")) == Var(true))
        return {};
    const bool named = op.contains(QStringLiteral("wing"));
    // A missing wing key gives an empty list, but a malformed one gives no value and ends the
    // witness below.
    const std::optional<QStringList> wings = named ? order_slots(op.value(QStringLiteral("wing"))) : QStringList();
    const std::optional<QStringList> picked = order_slots(fleet.get(QStringLiteral("wing_sel")));
    if (!wings || !picked) return {};
    // Wings named in the order win, then the fleet's selection, then all slots. With no wing named
    // and "2" and "3" selected, the scope is those two.
    const QStringList scope = !wings->isEmpty() ? *wings : !picked->isEmpty() ? *picked : SLOTS();
    QStringList active;
    bool changes = false;
    for (const QString& s : scope) {
        const Dict f = facts->get_dict(s);
        // Wings with nobody present are left out of active, so their order is not expected to
        // change.
        if (f.get_int(QStringLiteral("present")) <= 0) continue;
        active << s;
        if (f.get_text(QStringLiteral("order")) != kind) changes = true;
    }
    // If the present wings already have this order, no change could prove the request.
    if (!changes) return {};
    // The text must equal the log line exactly, since receipt() compares whole lines. Scope 2 and
    // 3 with only 3 present gives "Wing 3"; with both present it gives "2 wings". A full scope
    // says "All wings" even if some are empty.
    const QString wings_label = scope.size() == 4 ? QStringLiteral("All wings")
                                : active.size() == 1 ? QStringLiteral("Wing %1").arg(active.first())
                                                     : QStringLiteral("%1 wings").arg(active.size());
    auto list = [](const QStringList& l) {
        Array a;
        for (const QString& s : l) a.append(Var(s));
        return Var(a);
    };
    return Dict{{"pilot", name},
                {"kind", kind},
                {"before", Var(*facts)},
                {"lines", state.value(QStringLiteral("log"))},
                {"named", !wings->isEmpty()},
                {"picked", list(*picked)},
                {"scope", list(scope)},
                {"active", list(active)},
                {"note", QStringLiteral("%1: %2.").arg(lbl, wings_label)},
                {"ready", false}};
}

// Returns 1 when the message proves the order, 0 when it says nothing about it, and -1 when it
// contradicts the witness or leaves doubt.
int OrderCue::receipt(const Dict& wait, const Dict& msg)
{
    const QString note = wait.get_text(QStringLiteral("note"));
    bool noted = false;
    if (msg.contains(QStringLiteral("log"))) {
        const std::optional<Array> lines = CuePrints::private_log_append(wait.value(QStringLiteral("lines")), msg.value(QStringLiteral("log")));
        if (!lines) return -1;
        int orders = 0;
        int expected = 0;
        for (const Var& l : *lines) {
            if (!l.is_text()) return -1;
            if (order_line(l.text())) ++orders;
            if (l.text() == note) ++expected;
        }
        // The expected note is itself an order line, so both counts rise together. Any other order
        // line breaks the tie: the note plus "Follow: Wing 2." for a hold order gives 2 against 1.
        if (orders != expected || expected > 1) return -1;
        noted = expected == 1;
    }
    // The note and the wing change must come in one message, so a note without a fleet is a
    // failure.
    if (!msg.contains(QStringLiteral("fleet"))) return noted ? -1 : 0;
    const Var& fleet = msg.value(QStringLiteral("fleet"));
    const std::optional<Dict> facts = wing_facts(fleet);
    if (!facts) return -1;
    // An order without named wings depended on the selection, so a changed selection puts its
    // scope in doubt.
    if (!wait.get_bool(QStringLiteral("named"))) {
        const std::optional<QStringList> picked = order_slots(fleet.get(QStringLiteral("wing_sel")));
        if (!picked || *picked != to_list(wait.value(QStringLiteral("picked")))) return -1;
    }
    const QStringList scope = to_list(wait.value(QStringLiteral("scope")));
    const QStringList active = to_list(wait.value(QStringLiteral("active")));
    const Dict before = wait.get_dict(QStringLiteral("before"));
    const QString kind = wait.get_text(QStringLiteral("kind"));
    bool changed = false;
    bool all_kind = true;
    for (const QString& s : SLOTS()) {
        const Dict was = before.get_dict(s);
        const Dict now = facts->get_dict(s);
        // If people joined, left or changed presence in a wing in scope, the witness no longer
        // describes it.
        if (scope.contains(s) && (was.value(QStringLiteral("members")) != now.value(QStringLiteral("members")) ||
                                  was.value(QStringLiteral("present")) != now.value(QStringLiteral("present"))))
            return -1;
        const bool order_changed = was.value(QStringLiteral("order")) != now.value(QStringLiteral("order"));
        if (active.contains(s)) {
            changed = changed || order_changed;
            all_kind = all_kind && now.get_text(QStringLiteral("order")) == kind;
        } else if (order_changed) {
            return -1;
        }
    }
    if (!noted) return changed ? -1 : 0;
    // One active wing must have changed and all must now have the ordered kind. For hold, wings
    // going from follow and hold to hold and hold pass.
    return changed && all_kind ? 1 : -1;
}

void OrderCue::arm(const Dict& op, const Dict& state)
{
    if (!env_.session_open()) return;
    const qint64 now = env_.now();
    // Two orders close together can't be told apart, so neither speaks and the quiet time
    // restarts. With a 4000 ms window, orders at 0 and 1000 give quiet until 5000, and a third at
    // 4500 extends it to 8500.
    if ((!wait_.empty() && now - wait_.get_int(QStringLiteral("at")) <= CueEnv::CUE_WAIT_MS) || now < quiet_until_) {
        wait_.clear();
        quiet_until_ = now + CueEnv::CUE_WAIT_MS;
        return;
    }
    wait_.clear();
    if (label(op.get_text(QStringLiteral("kind"))).isEmpty()) return;
    Dict w;
    // The witness is only as good as the state behind it, so a message must have arrived within
    // the window; -1 means none since the reset.
    if (receipt_at_ >= 0 && now - receipt_at_ <= CueEnv::CUE_WAIT_MS) w = witness(op, state);
    // The order went out even though it can't be proven, so its effects could be mistaken for
    // those of the next one.
    if (w.empty()) {
        quiet_until_ = now + CueEnv::CUE_WAIT_MS;
        return;
    }
    w.insert(QStringLiteral("at"), now);
    wait_ = w;
}

void OrderCue::observe(const Dict& msg, const Dict& state)
{
    // Recorded even with no wait, because arm() needs it to judge how fresh the state is.
    receipt_at_ = env_.now();
    if (wait_.empty()) return;
    if (receipt_at_ - wait_.get_int(QStringLiteral("at")) > CueEnv::CUE_WAIT_MS ||
        state.get_text(QStringLiteral("name")) != wait_.get_text(QStringLiteral("pilot")) ||
        state.value(QStringLiteral("docked")) == Var(true)) {
        silence();
        return;
    }
    // Once proven, later messages no longer go through receipt(), though the age, pilot and docked
    // checks above still apply until finish().
    if (wait_.get_bool(QStringLiteral("ready"))) return;
    const int verdict = receipt(wait_, msg);
    if (verdict < 0) silence();
    else if (verdict > 0) wait_.insert(QStringLiteral("ready"), true);
}

void OrderCue::finish()
{
    if (wait_.empty() || !wait_.get_bool(QStringLiteral("ready"))) return;
    const QString kind = wait_.get_text(QStringLiteral("kind"));
    // Cleared before speaking, so one proof gives one call; a session closed in the meantime uses
    // it up silently.
    wait_.clear();
    if (env_.session_open()) env_.say(kind);
}

void OrderCue::silence()
{
    if (wait_.empty()) return;
    // Quiet lasts to the end of the dropped order's own window and never shortens a longer one:
    // armed at 1000, it runs to 5000.
    quiet_until_ = std::max(quiet_until_, wait_.get_int(QStringLiteral("at")) + CueEnv::CUE_WAIT_MS);
    wait_.clear();
}

void OrderCue::reset()
{
    wait_.clear();
    receipt_at_ = -1;
    quiet_until_ = -1;
}
