/*
 * Turns the difference between two successive snapshots into sounds, spoken lines and alarms.
 * listen() compares the new record with was_ and then stores it, so each change sounds once, and
 * the first record after a reset or a change of pilot is silent. observe_own_losses() separately
 * works out which own ships were lost by matching vanished ships with receipts, and listen() takes
 * such a list to tell destruction and respawn from docking. ChatCue keeps its own mark of the
 * newest message.
 */
#include "main/cues/snapshot_audio.h"

#include "kit/kit.h"

using engine::Array;
using engine::Dict;
using engine::Var;
using Record = SnapshotWatch::Record;
using Ship = SnapshotWatch::Ship;

namespace {

// Both rows must carry the pool, so a field that appears or disappears is no hit. A fall within
// the slack for the pool's maximum is ignored.
bool pool_hit(const Var& before, const Var& now, const QString& key)
{
    if (!before.is_dict() || !now.is_dict() || !before.has(key) || !now.has(key)) return false;
    return Kit::pool_fall(before, now, key) > Kit::pool_slack(now.get_float(key + QStringLiteral("_max"), 0.0));
}

}  // namespace

// jammed_at_ is left alone, so the gap between jammed lines runs on across a reset.
void SnapshotAudio::reset()
{
    was_ = Record();
    fresh_ = true;
    heard_.clear();
    have_base_ = false;
    base_ships_.clear();
    have_receipts_ = false;
    base_receipts_ = Var();
    held_.clear();
    dock_wait_ = false;
    dock_ids_.clear();
}

SfxMix::Place SnapshotAudio::_at(const Var& row) const
{
    return row.is_dict() ? env_.place(row.get(QStringLiteral("cell"))) : SfxMix::NO_PLACE;
}

QSet<QString> SnapshotAudio::_pilots(const Dict& snap) const
{
    QSet<QString> out;
    for (const Var& b : snap.get_array(QStringLiteral("blips")))
        if (b.is_dict() && b.get_bool(QStringLiteral("pilot"))) out.insert(SnapshotWatch::id_of(b));
    return out;
}

void SnapshotAudio::listen(const Dict& snap, const Dict& lost, bool saw_loss_receipt)
{
    if (!env_.has_sound() || !env_.session_open()) return;
    const double now = env_.server_now();
    Record n = SnapshotWatch::watch(snap, now, was_);
    // This refers to was_ itself, so was_ must not be assigned before the last comparison below.
    const Record& w = was_;
    // 2. Only the same pilot's next record is compared; otherwise it is the baseline.
    if (fresh_ || !w.valid || w.ev_name != n.ev_name) {
        // Pilots already in view at the baseline count as heard and do not ping.
        heard_ = _pilots(snap);
        was_ = n;
        fresh_ = false;
        return;
    }
    auto play = [this](const QString& name, SfxMix::Place at = SfxMix::NO_PLACE) { env_.play(name, at); };
    const Ship* active = n.ship(n.active_id);
    // 3. Docking.
    _observe_dock_audio(snap, n, lost, saw_loss_receipt);
    // 4. A transit began.
    if (n.transit && !w.transit) play(QStringLiteral("wormhole"), active ? _at(active->row) : SfxMix::NO_PLACE);
    // 5. An incursion in the same layer.
    const bool incursion = !w.layer.isEmpty() && w.layer == n.layer && SnapshotWatch::incursion_started(w.incursions, n.incursions);
    if (incursion) {
        play(QStringLiteral("incursion"));
        alarm(QStringLiteral("An incursion has started in this region."));
    }
    // 6. A new sensor ping: the first pilot not heard before.
    if (n.ping > w.ping + 1.0 && !n.docked) {
        for (const Var& b : snap.get_array(QStringLiteral("blips"))) {
            if (!b.is_dict() || !b.get_bool(QStringLiteral("pilot"))) continue;
            if (heard_.contains(SnapshotWatch::id_of(b))) continue;
            play(QStringLiteral("ping"), _at(b));
            break;
        }
        // Replaces the set instead of adding to it, so a pilot missing from this ping can be heard
        // again on a later one.
        heard_ = _pilots(snap);
    }
    // 7. Hits, refills and locks on ships in both records.
    for (const Ship& s : n.ships) {
        const Ship* p = w.ship(s.id);
        // A ship without an earlier row has nothing to compare with, so newly listed ships are
        // silent here.
        if (!p) continue;
        const SfxMix::Place at = _at(s.row);
        // One ship can sound a hull and a shield hit in the same snapshot, but a hull hit rules
        // out a refill.
        if (pool_hit(p->row, s.row, QStringLiteral("hull"))) play(QStringLiteral("hit_hull"), at);
        else if (s.hull > p->hull + SnapshotWatch::REFILL_RISE && !n.docked) play(QStringLiteral("refill"));
        if (pool_hit(p->row, s.row, QStringLiteral("shield"))) play(QStringLiteral("hit_shield"), at);
        if (s.locked && !p->locked) play(QStringLiteral("lock_done"), at);
    }
    // 8. Low hull on the same active ship.
    if (active && w.active_id == n.active_id && n.low && !w.low) {
        // Needs the same active ship in both records, so switching to a damaged ship does not set
        // it off.
        play(QStringLiteral("alarm"));
        env_.say(QStringLiteral("heavy_fire"));
        QString name = active->row.get_text(QStringLiteral("custom_name"));
        if (name.isEmpty()) name = active->row.get_text(QStringLiteral("name"));
        if (name.isEmpty()) name = QStringLiteral("your ship");
        alarm(QStringLiteral("Low hull on %1.").arg(name));
    }
    // 9. Weapon fire on a restarted cycle.
    for (const Ship& s : n.ships) {
        const Ship* p = w.ship(s.id);
        if (!p || !s.row.get_bool(QStringLiteral("firing"))) continue;
        // A missing total is passed on as no value, so that it is not mistaken for a total of 0.
        const std::optional<double> last_total =
            p->row.has(QStringLiteral("cycle_total")) ? std::optional<double>(p->cycle_total) : std::nullopt;
        if (!SnapshotWatch::cycle_restarted(s.cycle, s.cycle_total, p->cycle, last_total)) continue;
        const QString layer = s.row.get_text(QStringLiteral("layer"));
        // A row without a layer counts as being in the current one. The active ship's fire sounds
        // even when this is false.
        const bool here = s.row.get_bool(QStringLiteral("in_space")) && !n.layer.isEmpty() && (layer.isEmpty() || layer == n.layer);
        if (s.id == n.active_id || here) play(SnapshotWatch::fire_cue(s.row.dict()), _at(s.row));
    }
    // 10. Destroyed in space.
    if (!n.docked && !w.docked && !n.transit && !lost.empty()) play(QStringLiteral("destroyed"), _at(lost.begin()->second));
    // 11. Jammed, at most every two minutes.
    if (w.active_id == n.active_id && n.active_jammed && !w.active_jammed && env_.now() - jammed_at_ > JAMMED_GAP_MS) {
        jammed_at_ = env_.now();
        env_.say(QStringLiteral("jammed"));
    }
    // 12. Hostiles in an own ship's cell.
    if (!n.docked && n.hostiles.size() >= 2 && w.hostiles.isEmpty()) env_.say(QStringLiteral("contacts"));
    // 13. Reinforcements with an incursion.
    if (incursion) env_.say(QStringLiteral("reinforcements"));
    // 14. and 15. Contracts and tutorial steps.
    if (n.contracts > w.contracts) {
        play(QStringLiteral("success"));
        env_.say(QStringLiteral("accomplished"));
    }
    if (n.tut_step > w.tut_step) play(QStringLiteral("success"));
    // 16. Event cues.
    for (const QString& cue : SnapshotWatch::event_cues(w, n, now, false)) play(cue);
    // 17.
    was_ = n;
    fresh_ = false;
}

// Chooses between dock, undock and respawn. When all flying ships vanish on docking, they may have
// docked or been lost, so the choice waits for a loss receipt or for the time limit.
void SnapshotAudio::_observe_dock_audio(const Dict& snap, const Record& n, const Dict& lost, bool saw)
{
    QSet<QString> present;
    for (const Var& row : snap.get_array(QStringLiteral("ships"))) present.insert(SnapshotWatch::id_of(row));
    if (n.docked != was_.docked) {
        // Needs at least one ship that was flying; a single one still listed settles it as a
        // normal docking.
        bool all_gone = n.docked && !was_.flying_ids.isEmpty();
        for (const QString& id : was_.flying_ids)
            if (present.contains(id)) all_gone = false;
        if (all_gone) {
            dock_wait_ = true;
            dock_ids_ = was_.flying_ids;
            dock_at_ = env_.now();
        }
        else {
            dock_wait_ = false;
            env_.play(n.docked ? QStringLiteral("dock") : QStringLiteral("undock"), SfxMix::NO_PLACE);
        }
    }
    // With a receipt already seen, a wait opened just above is settled in the same call.
    if (!dock_wait_ || !(saw || env_.now() - dock_at_ >= SnapshotWatch::DOCK_WAIT_MS)) return;
    bool respawn = true;
    // Respawn needs every awaited ship to be both absent and confirmed lost; one exception makes
    // it a docking.
    for (const QString& id : dock_ids_)
        if (present.contains(id) || !lost.contains(id)) respawn = false;
    env_.play(respawn ? QStringLiteral("respawn") : (!n.docked ? QStringLiteral("undock") : QStringLiteral("dock")), SfxMix::NO_PLACE);
    dock_wait_ = false;
    dock_ids_.clear();
}

// Returns the own ships that a receipt list confirms as lost, judged against the baseline in
// base_ships_. Without a receipt list nothing is reported, and vanished ships are held until one
// comes or the hold time runs out. With compare false the baseline is renewed without reporting.
Dict SnapshotAudio::observe_own_losses(const Array& ships, const Var& receipts, bool compare)
{
    Dict rows;
    for (const Var& row : ships)
        if (row.is_dict() && row.get(QStringLiteral("id")).is_text()) rows.insert(row.get(QStringLiteral("id")).text(), row);
    const qint64 now = env_.now();
    // 2. Held ships back in the list, or held too long, are let go; gone ones leave the baseline.
    for (auto it = held_.begin(); it != held_.end();) {
        const bool back = rows.contains(it.key());
        if (back || now - it.value() > SnapshotWatch::VANISH_HOLD_MS) {
            // A ship held too long leaves the baseline, so a later receipt list is no longer
            // matched against it. A ship that came back stays in.
            if (!back) base_ships_.erase(it.key());
            it = held_.erase(it);
        }
        else
            ++it;
    }
    // 3. A receipt list: the ships it confirms lost.
    if (receipts.is_array()) {
        Dict lost;
        // The first receipt list only sets the baseline, because its entries may be older than the
        // watch.
        if (compare && have_receipts_) lost = SnapshotWatch::cue_ship_losses(base_ships_, rows, base_receipts_, receipts);
        base_ships_ = rows;
        base_receipts_ = receipts;
        have_base_ = have_receipts_ = true;
        held_.clear();
        return lost;
    }
    // 4. Ships that vanished wait for their receipt.
    if (compare && have_base_) {
        // A ship already held keeps its first time, so repeated snapshots do not extend the hold.
        for (const auto& [id, row] : base_ships_)
            if (!rows.contains(id) && !held_.contains(id)) held_.insert(id, now);
        // Rows are merged in, not swapped, so that vanished ships stay in the baseline for their
        // receipt.
        for (const auto& [id, row] : rows) base_ships_.insert(id, row);
    }
    else {
        base_ships_ = rows;
        have_base_ = true;
    }
    return {};
}

QString ChatCue::pick(const Dict& snap)
{
    const Dict chat = snap.get_dict(QStringLiteral("chat"));
    // Must be read before newest_ moves on, or no message would be newer than the mark. The first
    // call finds -1 and gives the plain cue, so mentions from before the start are not announced.
    const bool named = newest_ != -1 && SnapshotWatch::chat_names(chat, snap.get_text(QStringLiteral("name")), newest_);
    newest_ = SnapshotWatch::chat_newest(chat);
    return named ? QStringLiteral("chat_mention") : QStringLiteral("chat");
}
