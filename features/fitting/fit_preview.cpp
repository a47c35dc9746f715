/*
 * Decides which fit preview to ask for, matches replies to asks and keeps the answers. Asks pass
 * through _send_preview, which holds one in flight and one queued; _tick fires due dwells and
 * times out asks. show_preview files a module's reply in _cache and _seen before it becomes the
 * pick's _preview or the _hover. An ask that ends normally leads to _after_reply, which sends the
 * queued ask or looks for a missing answer. An empty item id stands for the removal of the picked
 * fitted module, whose own id then travels as the swap.
 */
#include "fitting/fit_preview.h"

#include "engine/json.h"
#include "fitting/compare_target.h"
#include "fitting/well_rules.h"

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {
const QString K_ITEM = QStringLiteral("item");
const QString K_SIG = QStringLiteral("_sig");
const QString K_ID = QStringLiteral("id");
}

// The host is held by reference and must outlive this object.
FitPreview::FitPreview(Host& host, Clock clock, Sender sender)
    : host_(host), clock_(std::move(clock)), sender_(std::move(sender))
{
}

// ---------------------------------------------------------------- keys and signatures

QString FitPreview::_picked_key(bool* has_pick) const
{
    const QString picked = host_.fp_picked();
    if (has_pick) *has_pick = !picked.isEmpty();
    if (picked.isEmpty()) return QString();
    return host_.fp_picked_fitted() ? QString() : picked;
}

// Fingerprint of a stash row without its place, so moving a module to another cell or tab keeps
// its answers. The fixed seed makes equal text hash alike on each call; the length after the colon
// separates rows of different size whose hashes collide. A module gone from the stash gets the
// signature of an empty row, which no longer matches its old one.
QString FitPreview::_sig(const QString& item_id) const
{
    Dict row = item_id.isEmpty() ? Dict() : host_.fp_stash_row(item_id);
    row.erase(QStringLiteral("cell"));
    row.erase(QStringLiteral("tab"));
    const QByteArray text = engine::json::write(Var(row));
    return QString::number(qHash(text, 0x5eed), 16) + QLatin1Char(':') + QString::number(text.size());
}

// Empty when the reply names no replaced module.
QString FitPreview::_said_swaps(const Dict& reply)
{
    const Var& r = reply.value(QStringLiteral("replaces"));
    return r.is_dict() ? WellRules::id_text(r.get(K_ITEM)) : QString();
}

// ---------------------------------------------------------------- compare targets

FitPreview::Rows FitPreview::_target_rows(const QString& item_id) const
{
    Rows rows;
    const Dict ship = host_.fp_ship();
    const Dict layout = WellRules::layout_of(Var(ship));
    const Dict item = item_id.isEmpty() ? Dict() : host_.fp_stash_row(item_id);
    const QString slot = _seen.value(item_id).get_text(QStringLiteral("slot"));
    // The slot named by the module's last reply wins over the one worked out from its row, as long
    // as the ship's layout has it.
    rows.well = !slot.isEmpty() && layout.contains(slot) ? slot : WellRules::well_of(Var(item), layout);
    rows.title = WellRules::slot_title(rows.well);
    rows.capacity = layout.contains(rows.well) ? WellRules::count(layout, rows.well) : 1;
    if (item.empty()) return rows;
    rows.fitted = WellRules::fitted_by_well(Var(ship), layout).value(rows.well);
    // The check for an empty list matters at capacity 0: 0 >= 0 would call the well full with no
    // module to swap. With capacity 2, one fitted module leaves room and two fill it.
    rows.full = !rows.fitted.isEmpty() && rows.fitted.size() >= rows.capacity;
    return rows;
}

// A choice kept in _targets wins even when it is an empty string; only a module without an entry
// gets the default.
QString FitPreview::_own_target(const QString& item_id) const
{
    const auto it = _targets.constFind(item_id);
    if (it != _targets.constEnd()) return it.value();
    const Rows rows = _target_rows(item_id);
    return CompareTarget::default_id(rows.fitted, rows.full);
}

// The hover goes before the pick, and a fitted pick without a hover has no pair. A module that is
// not pinned pairs with the pin its chip chose: with pins A and B, hovering C with fp_vs_pin 1
// gives {B, C}. Hovering A, or nothing at all, gives {A, B} if both pins are set.
QStringList FitPreview::_pair_ids() const
{
    const QStringList pins = host_.fp_pins();
    const QString a = pins.value(0), b = pins.value(1);
    const QString picked = host_.fp_picked();
    const bool fitted = host_.fp_picked_fitted();
    if (!picked.isEmpty() && fitted && _hover.isEmpty()) return {};
    const QString module = !_hover.isEmpty() ? _hover : (!picked.isEmpty() && !fitted ? picked : QString());
    if (!module.isEmpty() && module != a && module != b) {
        const int vs = host_.fp_vs_pin(module);
        const QString pin = vs == 0 ? a : vs == 1 ? b : QString();
        if (pin.isEmpty()) return {};
        return {pin, module};
    }
    if (!a.isEmpty() && !b.isEmpty()) return {a, b};
    return {};
}

QString FitPreview::_target_of(const QString& item_id) const
{
    if (item_id.isEmpty()) return host_.fp_picked_fitted() ? host_.fp_picked() : QString();
    const QStringList pair = _pair_ids();
    if (pair.size() == 2 && pair.contains(item_id)) {
        const QStringList pins = host_.fp_pins();
        // The pair shares the lead's target, so both are measured against the same fitted module.
        // In {A, B} both are pins and A leads; in {B, C} with only B pinned, C leads and B takes
        // C's target. Modules of different wells keep their own targets, as they cannot replace
        // the same one.
        const QString lead = pins.contains(pair[1]) ? pair[0] : pair[1];
        if (lead != item_id && _target_rows(lead).well == _target_rows(item_id).well) return _own_target(lead);
    }
    return _own_target(item_id);
}

// Tells whether a swap is possible in the module's well: with room only the empty swap is, in a
// full well only the id of a module fitted there.
bool FitPreview::_honoured(const QString& item_id, const QString& swaps) const
{
    const Rows rows = _target_rows(item_id);
    if (!rows.full) return swaps.isEmpty();
    if (swaps.isEmpty()) return false;
    for (const Var& f : rows.fitted)
        if (WellRules::id_text(f.get(K_ID)) == swaps) return true;
    return false;
}

// ---------------------------------------------------------------- kept answers and display

Dict FitPreview::_cached(const QString& item_id) const
{
    if (item_id.isEmpty()) return Dict();
    // The key includes the present target, so a change of target misses the older answer without
    // erasing it, and going back finds it again.
    return _cache.value(_ck(item_id, _target_of(item_id)));
}

// The module's last reply whatever target it was filed under, unlike _cached.
Dict FitPreview::_echo_of(const QString& item_id) const
{
    const auto it = _seen.constFind(item_id);
    if (it != _seen.constEnd()) return it.value();
    if (!item_id.isEmpty() && _preview.get_text(K_ITEM) == item_id) return _preview;
    return Dict();
}

Dict FitPreview::_shown() const
{
    if (!_hover.isEmpty()) {
        const Dict kept = _cached(_hover);
        if (!kept.empty()) return kept;
    }
    return _preview;
}

QString FitPreview::_shown_key() const
{
    if (!_want.isEmpty()) return _want;
    return _picked_key();
}

bool FitPreview::_shown_failed() const
{
    bool has_pick = false;
    _picked_key(&has_pick);
    // An empty key means a removal as well as no pick. Without this test a failed removal left in
    // _failed would show as a failure once nothing is picked.
    if (_want.isEmpty() && !has_pick) return false;
    return _failed.contains(_shown_key());
}

// ---------------------------------------------------------------- asking

void FitPreview::_send_preview(const QString& item_id, const QString& swaps)
{
    // Holds back asks until a deliberate _request lifts the flag.
    if (_workspace_cached) return;
    // A removal names the module it takes off; without one there is nothing to ask.
    if (item_id.isEmpty() && swaps.isEmpty()) return;
    const qint64 now = clock_();
    // A stale ask still holds the wire until its reply or the timeout; past the timeout a new ask
    // simply takes its place.
    if (_in_flight.on && now - _in_flight.at < TIMEOUT_MS) {
        // The newest question is already on the wire, so whatever waited behind it is no longer
        // needed.
        if (_in_flight.item == item_id && _in_flight.swaps == swaps && !_in_flight.stale) {
            _queued = Ask();
            return;
        }
        // The newest question replaces the queued one: with X in flight, asking Y and then Z
        // leaves only Z waiting.
        _queued = Ask();
        _queued.on = true;
        _queued.item = item_id;
        _queued.swaps = swaps;
        return;
    }
    _in_flight = Ask();
    _in_flight.on = true;
    _in_flight.item = item_id;
    _in_flight.swaps = swaps;
    _in_flight.at = now;
    // Taken at the time of asking, so show_preview can tell whether the row changed while the ask
    // was out.
    _in_flight.sig = item_id.isEmpty() ? QString() : _sig(item_id);
    _in_flight.ship = host_.fp_ship_id();
    if (sender_) sender_(_in_flight.ship, item_id, swaps);
    _sync_ticking();
}

void FitPreview::_request(const QString& item_id, bool deliberate)
{
    if (deliberate) _workspace_cached = false;
    _send_preview(item_id, _target_of(item_id));
}

// A kept answer shows at once and needs no dwell. Otherwise _hover is cleared, so the pick's
// preview shows until the reply arrives. Each call drops the previous dwell, and an empty id ends
// the hover.
void FitPreview::_start_dwell(const QString& item_id, const void* pointer, CellCheck current, const QString& candidate)
{
    const QString hover_before = _hover;
    _want = item_id;
    _dwell = Dwell();
    const bool kept = _has_cached(item_id);
    if (!item_id.isEmpty() && !kept) {
        _dwell.pending = true;
        _dwell.item = item_id;
        _dwell.due = clock_() + DWELL_MS;
        _dwell.pointer = pointer;
        _dwell.current = std::move(current);
        _dwell.candidate = candidate;
    }
    _hover = kept ? item_id : QString();
    if (_hover != hover_before) host_.fp_rebuild_stats();
    _sync_ticking();
}

void FitPreview::_cancel_pointer_dwell()
{
    // Once a dwell has fired its item is empty, so a _want that is already being asked for
    // survives the cancel.
    if (_dwell.item == _want) _want.clear();
    _dwell = Dwell();
}

void FitPreview::suppress_workspace_pointer_preview(const void* source)
{
    // The pointer serves only as an identity and is never dereferenced here.
    if (_dwell.pending && _dwell.pointer && _dwell.pointer == source) _cancel_pointer_dwell();
    _sync_ticking();
}

void FitPreview::_tick(qint64 now)
{
    if (_dwell.pending && now >= _dwell.due) {
        // A keyboard dwell has no pointer and always counts as current. A pointer dwell must still
        // pass its cell check and have its module in the stash, or it is dropped without an ask.
        const bool current = !_dwell.pointer
                             || (!_dwell.candidate.isEmpty() && _dwell.current && _dwell.current(_dwell.candidate)
                                 && !host_.fp_stash_row(_dwell.item).empty());
        if (!current) {
            _cancel_pointer_dwell();
        } else {
            const QString item = _dwell.item;
            _dwell = Dwell();
            if (item == _want && !_has_cached(item)) _request(item, false);
        }
    }
    if (_in_flight.on) {
        const qint64 age = now - _in_flight.at;
        bool has_pick = false;
        const QString pick_key = _picked_key(&has_pick);
        // The has_pick test is needed because a removal and no pick share the empty key.
        const bool on_display = !_in_flight.stale && ((!_want.isEmpty() && _in_flight.item == _want)
                                                      || (has_pick && _in_flight.item == pick_key));
        if (age >= TIMEOUT_MS) {
            // The slot is freed before _after_reply, which sends nothing on while an ask is in
            // flight. An ask 4000 ms old fails; one of 150 ms or more only turns on the loading
            // line, and only if it is on display.
            const Ask ended = _in_flight;
            _in_flight = Ask();
            const bool was_loading = _loading;
            _loading = false;
            // A stale ask says nothing about the present fit, so its timeout does not mark the
            // module as failed.
            if (!ended.stale) _failed.insert(ended.item);
            if (on_display || was_loading) host_.fp_rebuild_stats();
            _after_reply();
        } else if (age >= LOADING_MS && on_display && !_loading) {
            _loading = true;
            host_.fp_rebuild_stats();
        }
    }
    _sync_ticking();
}

// Whether an answer for this key would still be used: the hover, the stash pick or a pin, or for
// the empty key a fitted pick.
bool FitPreview::_wanted(const QString& key) const
{
    const QString picked = host_.fp_picked();
    const bool fitted = host_.fp_picked_fitted();
    if (key.isEmpty()) return !picked.isEmpty() && fitted;
    return key == _want || (key == picked && !fitted) || host_.fp_pins().contains(key);
}

void FitPreview::_after_reply()
{
    if (!_in_flight.on && _queued.on) {
        const QString key = _queued.item;
        _queued = Ask();
        // The target is worked out again, since it may have changed while the ask waited in the
        // queue.
        if (_wanted(key)) _send_preview(key, _target_of(key));
    }
    // Runs only if the queue sent nothing.
    if (!_in_flight.on) _ask_missing();
    _sync_ticking();
}

// No pick counts as gone. A stash pick is looked up in the stash, a fitted one in the ship's
// fitted list.
bool FitPreview::_pick_gone() const
{
    const QString picked = host_.fp_picked();
    if (picked.isEmpty()) return true;
    if (!host_.fp_picked_fitted()) return host_.fp_stash_row(picked).empty();
    for (const Var& f : host_.fp_ship().get_array(QStringLiteral("fitted")))
        if (f.is_dict() && WellRules::id_text(f.get(K_ID)) == picked) return false;
    return true;
}

// Sends the first missing answer in the order pick, hover, pins, and then stops. The end of that
// ask leads back here through _after_reply, so the rest follow one by one. Keys in _failed are
// passed over, or a module without an answer would be asked for endlessly.
void FitPreview::_ask_missing()
{
    if (_workspace_cached || !host_.fp_visible() || !host_.fp_has_snapshot()) return;
    const QString picked = host_.fp_picked();
    const bool fitted = host_.fp_picked_fitted();
    bool has_pick = false;
    const QString pick_key = _picked_key(&has_pick);
    QStringList candidates;
    if (has_pick && !_pick_gone()) {
        bool moved = false;
        if (!fitted && !_preview.empty()) {
            const QString now_target = _target_of(picked);
            const QString said = _said_swaps(_preview);
            // The pick is asked again when its target is no longer the module its preview
            // replaced, for example M2 chosen after a reply for M1. Both must be possible swaps,
            // so a preview that names no replaced module in a full well does not set off repeated
            // asks.
            moved = now_target != said && _honoured(picked, now_target) && _honoured(picked, said);
        }
        if (_preview.empty() || moved) candidates << pick_key;
    }
    // A hover still in its dwell is left to _tick, or the wait would be skipped.
    if (!_want.isEmpty() && !_has_cached(_want) && !(_dwell.pending && _dwell.item == _want)) candidates << _want;
    for (const QString& pin : host_.fp_pins())
        if (!pin.isEmpty() && !_has_cached(pin)) candidates << pin;
    for (const QString& key : candidates) {
        if (_failed.contains(key)) continue;
        if (key.isEmpty() && !(has_pick && fitted)) continue;
        _send_preview(key, _target_of(key));
        return;
    }
}

// ---------------------------------------------------------------- replies

void FitPreview::show_preview(const Dict& reply_in)
{
    const QString key = WellRules::id_text(reply_in.value(K_ITEM));
    // A reply for another ship than the one shown never shows here, nor ends this ship's ask.
    const QString ship = host_.fp_ship_id();
    const Var& said_ship = reply_in.value(QStringLiteral("ship"));
    // A reply that names no ship passes here and is judged by the ship of the ask it ends.
    if (!said_ship.is_null() && WellRules::id_text(said_ship) != ship) {
        _sync_ticking();
        return;
    }
    const Ask flight = _in_flight;
    const bool was_loading = _loading;
    bool ended = false;
    // The item alone ends the ask; which swap the reply answers is settled when it is filed.
    if (_in_flight.on && _in_flight.item == key) {
        _in_flight = Ask();
        _loading = false;
        ended = true;
    }
    // While suspended, the reply frees the slot but is neither kept nor followed by another ask.
    if (_workspace_suspended) {
        _sync_ticking();
        return;
    }
    if (was_loading && !_loading && host_.fp_visible()) host_.fp_rebuild_stats();
    if (ended && flight.stale) {
        _after_reply();
        return;
    }
    // The ask it ends was made for another ship.
    if (ended && flight.ship != ship) {
        _after_reply();
        return;
    }
    const QString picked = host_.fp_picked();
    const bool fitted = host_.fp_picked_fitted();
    bool is_pick = false;
    if (key.isEmpty()) {
        if (!picked.isEmpty() && fitted) {
            const Var& r = reply_in.value(QStringLiteral("replaces"));
            // A removal reply must concern the module picked now. If it does not name the module,
            // the swap sent with the ask decides.
            is_pick = r.is_dict() ? WellRules::id_text(r.get(K_ITEM)) == picked : (flight.on && flight.swaps == picked);
        }
    } else if (!picked.isEmpty() && !fitted && key == picked) {
        is_pick = true;
    }
    const bool is_hover = !key.isEmpty() && key == _want;
    const bool is_pin = !key.isEmpty() && host_.fp_pins().contains(key);
    // Nothing on display or pinned uses this answer, so it is not kept.
    if (!is_pick && !is_hover && !is_pin) {
        _after_reply();
        return;
    }
    _failed.remove(key);
    Dict reply = reply_in;
    if (!key.isEmpty()) {
        const QString said = _said_swaps(reply);
        const bool answers = ended && flight.item == key;
        QString filed;
        // Files the reply under the swap it really answers. Say a full well holds M1 and M2 and M1
        // was asked: a reply naming M1 is filed under M1, one naming M2 under M2. If the asked
        // swap is no longer possible in the well, the reply stays under it; a reply that names no
        // usable swap otherwise goes under the present target.
        if (answers && (said == flight.swaps || !_honoured(key, flight.swaps))) filed = flight.swaps;
        else if (_honoured(key, said)) filed = said;
        else filed = _target_of(key);
        const QString sig = answers ? flight.sig : _sig(key);
        // The module's row changed between ask and reply, so the numbers describe an older state
        // and are dropped.
        if (sig != _sig(key)) {
            _after_reply();
            return;
        }
        reply.insert(K_SIG, sig);
        _cache.insert(_ck(key, filed), reply);
        _seen.insert(key, reply);
        // Compared after _seen took the reply, because its slot can move the module to another
        // well and change the target. An answer for another target stays in the cache but is not
        // shown.
        if (filed != _target_of(key)) {
            _after_reply();
            return;
        }
    }
    if (is_pick) _preview = reply;
    if (is_hover) _hover = key;
    _loading = false;
    if (is_pick) host_.fp_rebuild_sheet();
    else if (host_.fp_visible()) host_.fp_rebuild_side();
    _after_reply();
}

// ---------------------------------------------------------------- upkeep and clearing

void FitPreview::upkeep(const Dict& snap, const Dict& ship)
{
    // A null counts as its empty value, so a field going from missing to empty is not taken for a
    // change.
    auto or_value = [](const Var& v, const Var& fallback) { return v.is_null() ? fallback : v; };
    const QString fit_key = engine::json::write_text(
        Var(Array{Var(WellRules::id_text(ship.value(K_ID))), or_value(ship.value(QStringLiteral("fitted")), Var(Array())),
                  or_value(ship.value(QStringLiteral("stats")), Var(Dict()))}));
    const bool fit_changed = fit_key != _cache_key;
    // Each kept answer was worked out against the old fit, so all go, along with the chosen
    // targets. _want stays, which lets _ask_missing ask for the hovered module again. The running
    // ask is marked stale rather than removed, so its late reply ends it without being shown.
    if (fit_changed) {
        _cache_key = fit_key;
        _cache.clear();
        _seen.clear();
        _hover.clear();
        _preview = Dict();
        _failed.clear();
        _targets.clear();
        if (_in_flight.on) _in_flight.stale = true;
        _loading = false;
    }
    const QString stash_key = engine::json::write_text(or_value(snap.value(QStringLiteral("stash")), Var(Array())));
    const bool stash_changed = stash_key != _stash_key;
    _stash_key = stash_key;
    // With an unchanged fit only the answers of modules whose own row changed are dropped. After a
    // fit change there is nothing left to check.
    if (stash_changed && !fit_changed) {
        QHash<QString, QString> sigs;
        // A module can have one cached answer per target, so its signature is computed once and
        // reused.
        auto sig_of = [&](const QString& id) {
            auto it = sigs.constFind(id);
            if (it == sigs.constEnd()) it = sigs.insert(id, _sig(id));
            return it.value();
        };
        for (auto it = _cache.begin(); it != _cache.end();) {
            const QString id = it.value().get_text(K_ITEM);
            if (it.value().get_text(K_SIG) != sig_of(id)) it = _cache.erase(it);
            else ++it;
        }
        for (auto it = _seen.begin(); it != _seen.end();) {
            if (it.value().get_text(K_SIG) != sig_of(it.key())) it = _seen.erase(it);
            else ++it;
        }
        const QString picked = host_.fp_picked();
        if (!picked.isEmpty() && !host_.fp_picked_fitted() && _preview.contains(K_SIG)
            && _preview.get_text(K_SIG) != sig_of(picked))
            _preview = Dict();
        // _hover is kept only while an answer backs it; _want still remembers the module.
        if (!_hover.isEmpty() && !_has_cached(_hover)) _hover.clear();
    }
    if (fit_changed || stash_changed) _ask_missing();
    _sync_ticking();
}

// Leaves the dwell, the asks and the chosen targets alone; _clear_preview_state resets those too.
void FitPreview::_clear_preview_display()
{
    _preview = Dict();
    _hover.clear();
    _want.clear();
    _failed.clear();
    _cache.clear();
    _seen.clear();
}

void FitPreview::_clear_preview_state()
{
    _clear_preview_display();
    _dwell = Dwell();
    _queued = Ask();
    // The ask keeps its slot until its reply or the timeout, so a new one queues behind it.
    if (_in_flight.on) _in_flight.stale = true;
    _loading = false;
    _targets.clear();
    _sync_ticking();
}

// Must follow each change to the dwell or the ask in flight. The host hears only real changes, not
// every call.
void FitPreview::_sync_ticking()
{
    const bool on = ticking();
    if (on == ticking_) return;
    ticking_ = on;
    host_.fp_ticking(on);
}
