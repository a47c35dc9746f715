/*
 * Decides when a sent jam, brace or lock request has earned its sound. arm() stores a baseline of
 * the log and the ships involved, one wait per lane; observe() then holds each incoming message
 * against that baseline, and finish() plays what has been proven. Proof needs both a matching note
 * in the log and a newer stamp on a ship that has not moved. A contradiction closes the wait and
 * leaves a quiet mark in quiet_, which makes arm() refuse that lane until it passes. arm() has to
 * see the state from before the reply, or the baseline would already hold the change it looks for.
 */
#include "main/cues/owned_cues.h"

#include "main/cues/cue_prints.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The walking order of observe(), finish() and silence_all(); when several lanes are proven
// together, jam plays first and lock last.
const QStringList LANES{"jam", "brace", "lock"};

// Names the ship field whose change proves the lane. Whatever is not jam or brace is treated as
// lock, so a new lane needs its own branch here.
QString stamp_field(const QString& lane)
{
    if (lane == QLatin1String("jam")) return QStringLiteral("jam_cd_at");
    if (lane == QLatin1String("brace")) return QStringLiteral("brace_at");
    return QStringLiteral("lock_at");
}

// A lock depends on no module, so it has no slot; slot_module() turns the empty slot into an empty
// fit.
QString power_slot(const QString& lane)
{
    if (lane == QLatin1String("jam")) return QStringLiteral("jam");
    if (lane == QLatin1String("brace")) return QStringLiteral("hull_brace");
    return QString();
}

// The id of the first fitted module in the slot; "" when none.
QString slot_module(const Dict& ship, const QString& slot)
{
    if (slot.isEmpty()) return QString();
    for (const Var& item : ship.value(QStringLiteral("fitted")).array())
        if (item.is_dict() && item.get(QStringLiteral("slot")) == Var(slot)) return CuePrints::text_of(item.get(QStringLiteral("id")));
    return QString();
}

// Unlike slot_module(), this does not look at the module's id, so a fitted module without a usable
// id still counts as present.
bool has_slot(const Dict& ship, const QString& slot)
{
    for (const Var& item : ship.value(QStringLiteral("fitted")).array())
        if (item.is_dict() && item.get(QStringLiteral("slot")) == Var(slot)) return true;
    return false;
}

// The result points into the given array and must not be kept beyond it. With repeated ids the
// first row wins.
const Dict* row_of(const Var& ships, const QString& id)
{
    for (const Var& r : ships.array())
        if (r.is_dict() && CuePrints::text_of(r.get(QStringLiteral("id"))) == id) return &r.dict();
    return nullptr;
}

// Keeps the order of the rows. observe() compares this list with the recorded one as a whole, so a
// mere reordering counts as a change.
QStringList ids_of(const QList<Dict>& rows)
{
    QStringList out;
    for (const Dict& r : rows) out << CuePrints::text_of(r.value(QStringLiteral("id")));
    return out;
}

}  // namespace

// Attack and wing focus share one lane, so a request of one kind overlaps with an open wait of the
// other. An empty result makes arm() ignore the request.
QString OwnedCues::lane_of(const QString& op)
{
    if (op == QLatin1String("jam")) return QStringLiteral("jam");
    if (op == QLatin1String("reinforce") || op == QLatin1String("brace")) return QStringLiteral("brace");
    if (op == QLatin1String("attack") || op == QLatin1String("wing_focus")) return QStringLiteral("lock");
    return QString();
}

// Lists the ships a request concerns: the crown ship for jam and brace, the ships in space of the
// chosen wings for a lock. arm() records the result and observe() works it out again, so the same
// inputs must give the same list. Input that cannot be read gives an empty list, which arm()
// answers by silencing the lane.
QList<Dict> OwnedCues::scope(const QString& lane, const QString& kind, const Var& explicit_wings, const Dict& state)
{
    const std::optional<Dict> lead = CuePrints::crown(state.value(QStringLiteral("ships")));
    if (lane != QLatin1String("lock")) {
        if (!lead || !has_slot(*lead, power_slot(lane))) return {};
        // A brace also needs the crown ship to be the fleet's active ship.
        if (lane == QLatin1String("brace") &&
            CuePrints::text_of(state.get_dict(QStringLiteral("fleet")).value(QStringLiteral("active"))) !=
                lead->get_text(QStringLiteral("id")))
            return {};
        return {*lead};
    }
    const Var& ships = state.value(QStringLiteral("ships"));
    const Var& fleet = state.value(QStringLiteral("fleet"));
    if (!ships.is_array() || !fleet.is_dict()) return {};
    Array wing_list;
    // Wing focus brings its own wings, while an attack uses the fleet's current selection. A
    // single text or number is taken as a list of one, and null as an empty list.
    const Var& wings_v = kind == QLatin1String("wing_focus") ? explicit_wings : fleet.get(QStringLiteral("wing_sel"));
    if (wings_v.is_array()) wing_list = wings_v.array();
    else if (wings_v.is_text() || wings_v.is_number()) wing_list.append(wings_v);
    else if (!wings_v.is_null()) return {};
    if (kind == QLatin1String("wing_focus") && wing_list.isEmpty()) return {};
    QStringList wings;
    for (const Var& w : wing_list) {
        const QString t = CuePrints::text_of(w);
        // One unknown wing voids the whole request instead of being skipped: "1" and "5" together
        // give no ships, not those of wing 1.
        if (!QStringList{"1", "2", "3", "4"}.contains(t)) return {};
        wings << t;
    }
    // Only an attack gets here without wings, and an empty selection then stands for all four.
    if (wings.isEmpty()) wings = QStringList{"1", "2", "3", "4"};
    QList<Dict> out;
    QSet<QString> seen;
    for (const Var& r : ships.array()) {
        // A single malformed row rejects the whole list, because it would be unknown whether that
        // ship belongs to it.
        if (!r.is_dict() || !r.get(QStringLiteral("in_space")).is_bool() || !r.get(QStringLiteral("wing")).is_text()) return {};
        if (!r.get(QStringLiteral("in_space")).to_bool() || !wings.contains(r.get(QStringLiteral("wing")).text())) continue;
        const Var& id = r.get(QStringLiteral("id"));
        // The baseline in arm() is keyed by id, so an empty or repeated id would leave ships that
        // cannot be told apart.
        if (!id.is_text() || id.text().isEmpty() || seen.contains(id.text())) return {};
        seen.insert(id.text());
        out << r.dict();
    }
    // With no ship flying in the selected wings, an attack falls back to the crown ship. A wing
    // focus stays empty.
    if (out.isEmpty() && kind == QLatin1String("attack") && lead) out << *lead;
    return out;
}

// Checks one log line against the exact wording of a lock note for this kind of target, so a note
// about another kind of target does not confirm the request.
bool OwnedCues::lock_note(const QString& line, const QString& target)
{
    QString head;
    // Must be tested before the plain "s:" prefix, which these targets carry as well.
    if (target.startsWith(QLatin1String("s:fp:"))) {
        head = QStringLiteral("Locking the free port\\. ");
    } else if (target.startsWith(QLatin1String("s:"))) {
        head = QStringLiteral("Locking the (?:Post|Shipyard|Garrison|Storehouse|Berth|Outpost|Bastion|Drydock|Repair Bay|Battery|Drill)\\. ");
    } else {
        head = QStringLiteral("Locking\\. ");
    }
    // The time needs exactly two decimals and the sentence about ships may be missing. "Locking.
    // 2.50 s. 3 ships lock it." matches for a target without the "s:" prefix.
    const QRegularExpression re(QStringLiteral("^%1([0-9]+\\.[0-9]{2}) s\\.(?: ([1-9][0-9]*) ships lock it\\.)?$").arg(head));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch() || !std::isfinite(m.captured(1).toDouble())) return false;
    // The plural sentence makes sense from two ships up, so "1 ships" is refused. A count too
    // large for 64 bits converts to 0 and is refused too.
    return m.captured(2).isEmpty() || m.captured(2).toLongLong() >= 2;
}

// Jam and lock give a plain count, and observe() rejects more than one. Brace gives 1, 0 or -1,
// because its confirmation is a pair of lines.
int OwnedCues::note_count(const QString& lane, const Array& lines, const QString& target)
{
    if (lane == QLatin1String("jam")) {
        int n = 0;
        for (const Var& l : lines) n += l == Var(JAM_NOTE) ? 1 : 0;
        return n;
    }
    if (lane == QLatin1String("brace")) {
        int on = 0, fire = 0, off = 0;
        qsizetype on_at = -1, fire_at = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Var& l = lines.at(i);
            if (l == Var(BRACE_ON)) { ++on; on_at = i; }
            else if (l == Var(BRACE_FIRE)) { ++fire; fire_at = i; }
            else if (l == Var(BRACE_OFF)) ++off;
        }
        // The on line must be followed directly by the fire line. On at index 0 and fire at index
        // 1 gives 1; fire before on, either one alone, or an off line gives -1; no brace line at
        // all gives 0.
        if (on == 1 && fire == 1 && off == 0 && fire_at == on_at + 1) return 1;
        return on + fire + off > 0 ? -1 : 0;
    }
    int n = 0;
    for (const Var& l : lines) n += l.is_text() && lock_note(l.text(), target) ? 1 : 0;
    return n;
}

void OwnedCues::silence(const QString& lane, qint64 until)
{
    qint64 mark = std::max(quiet_.value(lane, -1), until);
    // The wait's start has to be read before the wait is removed below. The mark can move later
    // but not earlier.
    if (waits_.contains(lane)) mark = std::max(mark, waits_[lane].get_int(QStringLiteral("at")) + CueEnv::CUE_WAIT_MS);
    quiet_.insert(lane, mark);
    waits_.remove(lane);
}

void OwnedCues::silence_all()
{
    for (const QString& lane : LANES) silence(lane);
}

// Opens a wait for a request that went out. Orders that affect the lock lane come first, then the
// lane and session checks, then overlap, then the baseline. From the overlap check on, each
// refusal also quiets the lane, since a late reply to this request could otherwise be credited to
// the next one.
void OwnedCues::arm(const Dict& op, const Dict& state)
{
    const QString kind = op.get_text(QStringLiteral("op"));
    const qint64 now = env_.now();
    const Var& target_v = op.value(QStringLiteral("target"));
    // A focus order with a target closes the lock lane for a full wait even when no lock wait was
    // open.
    if (kind == QLatin1String("order") && op.get_text(QStringLiteral("kind")) == QLatin1String("focus") && target_v.is_text() &&
        !target_v.text().isEmpty()) {
        silence(QStringLiteral("lock"), now + CueEnv::CUE_WAIT_MS);
        return;
    }
    // Stand and hold cancel an open lock wait and leave the other lanes alone; the lane then stays
    // quiet at least until that wait would have ended.
    if (kind == QLatin1String("stand") || kind == QLatin1String("hold") ||
        (kind == QLatin1String("order") && (op.get_text(QStringLiteral("kind")) == QLatin1String("stand") ||
                                            op.get_text(QStringLiteral("kind")) == QLatin1String("hold")))) {
        if (waits_.contains(QStringLiteral("lock"))) silence(QStringLiteral("lock"));
        return;
    }
    const QString lane = lane_of(kind);
    if (lane.isEmpty() || !env_.has_sound() || !env_.session_open()) return;
    // Two requests in flight could not be told apart by their notes, so the second drops the first
    // and gets no cue either. The quiet time restarts from now, so steady repeats keep the lane
    // quiet.
    if (now < quiet_.value(lane, -1) ||
        (waits_.contains(lane) && now - waits_[lane].get_int(QStringLiteral("at")) <= CueEnv::CUE_WAIT_MS)) {
        silence(lane, now + CueEnv::CUE_WAIT_MS);
        return;
    }
    const qint64 receipt = receipt_at_();
    const double server = env_.server_now();
    const Var& name = state.value(QStringLiteral("name"));
    const QString target = target_v.is_text() ? target_v.text() : QString();
    // The baseline must be recent and complete: a snapshot message within the wait time, a usable
    // server clock, a named pilot and a log. Docked has to be explicitly false, so a missing field
    // refuses as well. Jam and brace may come without a target, a lock may not.
    if (receipt < 0 || now - receipt > CueEnv::CUE_WAIT_MS || !std::isfinite(server) || server <= 0.0 || !name.is_text() ||
        name.text().isEmpty() || !state.value(QStringLiteral("log")).is_array() ||
        (op.contains(QStringLiteral("target")) && !target_v.is_text()) || (lane == QLatin1String("lock") && target.isEmpty()) ||
        state.value(QStringLiteral("docked")) != Var(false)) {
        silence(lane, now + CueEnv::CUE_WAIT_MS);
        return;
    }
    const QList<Dict> ships = scope(lane, kind, op.value(QStringLiteral("wings")), state);
    Dict before;
    // Only ships whose rows could later show a clear change enter the baseline.
    for (const Dict& s : ships) {
        const Var& cell = s.value(QStringLiteral("cell"));
        const Var& layer = s.value(QStringLiteral("layer"));
        // observe() requires cell and layer to be unchanged, so a ship without them could prove
        // nothing.
        if (!cell.is_array() || cell.array().size() != 2 || !layer.is_text() || layer.text().isEmpty()) continue;
        const double stamp = CuePrints::scan_stamp(s.value(stamp_field(lane)));
        // A jam stamp already ahead of the server clock was there before this request.
        if (lane == QLatin1String("jam") && stamp > server) continue;
        // observe() looks for reinforce_on being true, which means nothing on a ship that already
        // has it. A missing field counts as off.
        if (lane == QLatin1String("brace") && s.contains(QStringLiteral("reinforce_on")) &&
            s.value(QStringLiteral("reinforce_on")) != Var(false))
            continue;
        // A ship already on this target would look confirmed from the start.
        if (lane == QLatin1String("lock") && (!s.value(QStringLiteral("lock_target")).is_text() ||
                                              s.value(QStringLiteral("lock_target")).text() == target))
            continue;
        before.insert(s.get_text(QStringLiteral("id")).isEmpty() ? CuePrints::text_of(s.value(QStringLiteral("id")))
                                                                 : s.get_text(QStringLiteral("id")),
                      Var(Dict{{"cell", cell}, {"layer", layer}, {"stamp", stamp},
                               {"fit", slot_module(s, power_slot(lane))}, {"wing", s.value(QStringLiteral("wing"))}}));
    }
    if (before.empty()) {
        silence(lane, now + CueEnv::CUE_WAIT_MS);
        return;
    }
    // Takes the whole scope, including ships left out of the baseline above, because observe()
    // compares against the full list.
    Array members;
    for (const QString& id : ids_of(ships)) members.append(Var(id));
    // Two clocks are kept: "at" is local time for the timeout, "sent" is server time for comparing
    // stamps. "tail" is the log before the reply, from which the new lines are found.
    waits_.insert(lane, Dict{{"at", now}, {"sent", server}, {"pilot", name}, {"kind", kind},
                             {"explicit", op.value(QStringLiteral("wings"))}, {"target", target},
                             {"tail", state.value(QStringLiteral("log"))}, {"members", Var(members)}, {"before", Var(before)},
                             {"enabled", false}, {"proven", false}});
}

// Moves each open wait one step: it stays open while no note has come, and is judged once a note
// and ship rows arrive together. A brace may pass through "enabled" first and be proven by a later
// message.
void OwnedCues::observe(const Dict& msg, const Dict& state)
{
    const qint64 now = env_.now();
    const double server = env_.server_now();
    for (const QString& lane : LANES) {
        if (!waits_.contains(lane)) continue;
        Dict w = waits_[lane];
        if (w.get_bool(QStringLiteral("proven"))) continue;
        const QList<Dict> ships = scope(lane, w.get_text(QStringLiteral("kind")), w.value(QStringLiteral("explicit")), state);
        QStringList recorded;
        for (const Var& id : w.value(QStringLiteral("members")).array()) recorded << id.text();
        // A timeout, another pilot, docking or a changed list of ships means the baseline no
        // longer fits.
        if (now - w.get_int(QStringLiteral("at")) > CueEnv::CUE_WAIT_MS ||
            state.get_text(QStringLiteral("name")) != w.get_text(QStringLiteral("pilot")) ||
            state.value(QStringLiteral("docked")) != Var(false) || ids_of(ships) != recorded) {
            silence(lane);
            continue;
        }
        bool enabled = w.get_bool(QStringLiteral("enabled"));
        const QString target = w.get_text(QStringLiteral("target"));
        bool noted = false;
        // The log is compared with the one stored at arming until the note is found; an enabled
        // brace does not read it again. Lines that cannot be worked out become -1 and end the wait
        // like a contradiction.
        if (msg.contains(QStringLiteral("log")) && !enabled) {
            const std::optional<Array> lines = CuePrints::private_log_append(w.value(QStringLiteral("tail")), msg.value(QStringLiteral("log")));
            const int n = lines ? note_count(lane, *lines, target) : -1;
            if (n < 0 || n > 1) {
                silence(lane);
                continue;
            }
            noted = n == 1;
        }
        const bool with_ships = msg.value(QStringLiteral("ships")).is_array();
        // The note and the ship rows must share a message. Rows without a note are passed over,
        // while a note without rows closes the lane.
        if ((!noted && !enabled) || !with_ships) {
            if (noted && !with_ships) silence(lane);
            continue;
        }
        bool proven = false;
        bool became = false;
        const Dict before = w.get_dict(QStringLiteral("before"));
        // One ship is enough proof, so the loop stops at the first.
        for (auto it = before.begin(); it != before.end() && !proven; ++it) {
            const Dict* row = row_of(state.value(QStringLiteral("ships")), it->first);
            if (!row) continue;
            const Dict was = it->second.dict();
            // A ship that changed cell, layer or wing is skipped, but the others can still prove
            // the request.
            if (row->value(QStringLiteral("cell")) != was.value(QStringLiteral("cell")) ||
                row->value(QStringLiteral("layer")) != was.value(QStringLiteral("layer")) ||
                row->value(QStringLiteral("wing")) != was.value(QStringLiteral("wing")))
                continue;
            const double stamp = CuePrints::scan_stamp(row->value(stamp_field(lane)));
            const double old = was.get_float(QStringLiteral("stamp"));
            const bool fresh = stamp > server && stamp != old;
            if (lane == QLatin1String("lock")) {
                const double total = row->get_float(QStringLiteral("lock_total"), 0.0);
                // The stamp is the lock's end, so stamp minus total is its start, which must not
                // lie before the sending by more than 0.01. With sent 100.00 and total 2.50, a
                // stamp of 102.495 passes (99.995 + 0.01) and 102.48 fails (99.98 + 0.01).
                if (fresh && total > 0.0 && stamp - total + 0.01 >= w.get_float(QStringLiteral("sent")) &&
                    row->value(QStringLiteral("firing")) == Var(true) && row->value(QStringLiteral("locked")) == Var(false) &&
                    row->value(QStringLiteral("lock_target")) == Var(target)) {
                    proven = true;
                    // The place is stored now because finish() gets no ship rows.
                    const SfxMix::Place p = env_.place(row->value(QStringLiteral("cell")));
                    w.insert(QStringLiteral("place_x"), p.x);
                    w.insert(QStringLiteral("place_zoom"), p.zoom);
                }
                continue;
            }
            // A swapped module could bring a stamp of its own, so the fit must be the one
            // recorded.
            if (slot_module(*row, power_slot(lane)) != was.get_text(QStringLiteral("fit"))) continue;
            if (lane == QLatin1String("brace")) {
                if (row->value(QStringLiteral("reinforce_on")) != Var(true)) continue;
                // Being switched on keeps the wait open, but the sound still needs the stamp
                // below.
                became = true;
            }
            // Jam and brace stamps must have grown, whereas a lock's stamp only has to differ.
            if (fresh && stamp > old) proven = true;
        }
        // Ends a wait whose note came without a matching ship, and also an enabled brace that a
        // later message shows as off.
        if (!proven && !became) {
            silence(lane);
            continue;
        }
        if (became) w.insert(QStringLiteral("enabled"), true);
        if (proven) w.insert(QStringLiteral("proven"), true);
        waits_.insert(lane, w);
    }
}

// Plays the proven lanes. The wait is taken out before the sound check, so a cue that cannot play
// now is dropped, not played later.
void OwnedCues::finish()
{
    for (const QString& lane : LANES) {
        if (!waits_.contains(lane) || !waits_[lane].get_bool(QStringLiteral("proven"))) continue;
        const Dict w = waits_.take(lane);
        if (!env_.has_sound() || !env_.session_open()) continue;
        const QString cue = lane == QLatin1String("lock") ? QStringLiteral("lock_start") : lane;
        SfxMix::Place place = SfxMix::NO_PLACE;
        // Only a lock stores a place; jam and brace play without one.
        if (w.contains(QStringLiteral("place_x")))
            place = SfxMix::Place{w.get_float(QStringLiteral("place_x")), w.get_float(QStringLiteral("place_zoom"))};
        env_.play(cue, place);
    }
}

// Clears the quiet marks too, so old refusals do not carry over.
void OwnedCues::reset()
{
    waits_.clear();
    quiet_.clear();
}
