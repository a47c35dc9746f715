/*
 * Turns each raw snapshot into the state the map screen reads. A sync first chooses which map
 * block to show, then condenses the inputs that shape the land into a stamp, and takes region rows
 * and links again only when that stamp differs from the last one. Front times and the raid count
 * are refreshed on every sync, after the rows, because the raid count looks them up. The row rules
 * below read the snapshots stored by the last sync, so their answers change with it.
 */
#include "tactical/tac_model.h"

#include "engine/json.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "tactical/one_map_view.h"

#include <QSet>

#include <cmath>
#include <cstring>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString K_TAC = QStringLiteral("tac");
const QString K_TAC_ALT = QStringLiteral("tac_alt");
const QString K_MAP = QStringLiteral("map");
const QString K_REGIONS = QStringLiteral("regions");
const QString K_OWNERS = QStringLiteral("tac_owners");
const QString K_CELLS = QStringLiteral("tac_cells");
const QString K_BORDER = QStringLiteral("tac_border_links");
const QString K_KIND = QStringLiteral("kind");
const QString K_COLOUR_KEY = QStringLiteral("colour_key");
const QString K_CLAIM_COLOUR = QStringLiteral("claim_colour");
const QString K_CLAIM_OWNER = QStringLiteral("claim_owner");

// Accepts only numbers of magnitude below 1e15, which a double holds exactly as whole numbers and
// which fit a qint64, so callers can truncate and cast the result. When v is not a number, out
// keeps the value the caller gave it.
bool finite_number(const Var& v, double& out)
{
    if (!v.is_number()) return false;
    out = v.to_float();
    return std::isfinite(out) && std::abs(out) < 1.0e15;
}

// A number written as a whole number, for comparing with an owner entry's text key.
QString whole_text(double v) { return QString::number(qint64(std::trunc(v))); }

constexpr quint64 FNV_PRIME = 1099511628211ull;

// Order matters here: mixing a then b gives a different result from b then a. The unsigned
// arithmetic wraps, which is well defined.
inline quint64 mix(quint64 h, quint64 v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * FNV_PRIME;
}

// Folds a value into h recursively. Each kind starts with its own tag, so the whole number 1 and
// the float 1.0 hash differently. Dict entries are folded in iteration order, so the same entries
// in another order give another hash.
quint64 hash_of(const Var& v, quint64 h)
{
    switch (v.kind()) {
    case Var::Kind::Null: return mix(h, 1);
    case Var::Kind::Bool: return mix(h, v.to_bool() ? 3 : 2);
    case Var::Kind::Int: return mix(mix(h, 4), quint64(v.to_int()));
    case Var::Kind::Float: {
        double d = v.to_float();
        // Negative zero compares equal to 0.0 but has a different bit pattern, and the bits are
        // what is hashed below.
        if (d == 0.0) d = 0.0;  // one zero
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return mix(mix(h, 5), bits);
    }
    case Var::Kind::Text: return mix(mix(h, 6), qHash(v.text()));
    case Var::Kind::Array: {
        h = mix(h, 7);
        for (const Var& e : v.array()) h = hash_of(e, h);
        // The closing size marks where a nested array ends, so [[1], 2] and [[1, 2]] do not feed
        // the same sequence.
        return mix(h, quint64(v.array().size()));
    }
    case Var::Kind::Dict: {
        h = mix(h, 8);
        for (const auto& [key, value] : v.dict()) h = hash_of(value, mix(h, qHash(key)));
        return mix(h, quint64(v.dict().size()));
    }
    }
    return h;
}

}  // namespace

quint64 TacModel::content_hash(const Var& value) { return hash_of(value, 14695981039346656037ull); }

quint64 TacModel::hashed(Hashed& memo, const Var& value) const
{
    // The snapshot merge replaces a key only when the server sends it again: the same shared
    // value is the same content.
    if (!memo.seen.is_null() && memo.seen.same(value)) return memo.hash;
    // The memo keeps the value beside its hash, so the two must be replaced together. A null value
    // never takes the shortcut above.
    memo.seen = value;
    memo.hash = content_hash(value);
    return memo.hash;
}

// ---------------------------------------------------------------- sync

TacModel::Synced TacModel::sync(const Dict& snap) { return sync(snap, Kit::server_time()); }

Dict TacModel::_view_of(const Dict& full, const QString& wanted)
{
    // Builds the snapshot as seen from the wanted map. Without a usable alternative block of that
    // name the full snapshot comes back unchanged, and sync relies on that to notice the fallback.
    // Otherwise the alternative block takes the place of the own one and brings its owners if it
    // has them; all other keys stay shared between both maps.
    const Dict own = full.get_dict(K_TAC);
    const Var& alt = full.value(K_TAC_ALT);
    if (wanted.isEmpty() || wanted == OneMap::id_text(own.value(K_MAP)) || !alt.is_dict() ||
        OneMap::id_text(alt.get(K_MAP)) != wanted)
        return full;
    Dict shown = full;
    shown.insert(K_TAC, alt);
    const Var& owners = alt.get(QStringLiteral("owners"));
    if (owners.is_dict()) shown.insert(K_OWNERS, owners);
    return shown;
}

TacModel::Synced TacModel::sync(const Dict& snap, double now)
{
    Synced out;
    // 1. The full snapshot, the shown one, its block.
    full_ = snap;
    shown_ = _view_of(full_, wanted_);
    // Falling back to the own map also drops the wish, so a later snapshot that carries the other
    // map again does not switch the screen by itself.
    if (shown_.same(full_)) wanted_.clear();
    const Dict block = shown_.get_dict(K_TAC);

    // 2. The stamp.
    const Var& regions = block.value(K_REGIONS);
    const Var& cells = shown_.value(K_CELLS);
    const Var& border = shown_.value(K_BORDER);
    const Var& owners = shown_.value(K_OWNERS);
    // Missing cells give -1 and a value of the wrong kind gives 0, so cells that first appear or
    // vanish change the stamp.
    const qint64 cells_hash = cells.is_null() ? -1 : cells.is_dict() ? qint64(hashed(cells_, cells)) : 0;
    const qint64 border_hash = border.is_array() ? qint64(hashed(border_, border)) : 0;
    const qint64 owners_hash = owners.is_dict() ? qint64(hashed(owners_, owners)) : 0;
    // The war set depends on the clock as well as on the snapshot, so it is worked out on every
    // sync: a war that starts or ends changes the stamp even when the same snapshot is passed
    // again.
    Array wars;
    for (const QString& k : war_keys(full_, shown_, now)) wars << Var(k);
    const Var& v = block.value(QStringLiteral("v"));
    const QString map = OneMap::id_text(block.value(K_MAP));
    // The rows themselves are not hashed. A changed row is taken only when v, the row count or
    // another part of the stamp changes too.
    const QString stamp = engine::json::write_text(Var(Array{v, Var(map), Var(qint64(regions.is_array() ? regions.array().size() : 0)),
                                                             Var(cells_hash), Var(border_hash), Var(owners_hash), Var(wars)}));

    // 3. A new stamp: the rows again.
    if (stamp != stamp_) {
        stamp_ = stamp;
        out.rebuilt = true;
        rows_.clear();
        order_.clear();
        links_.clear();
        for (const Var& row : regions.array()) {
            if (!row.is_dict()) continue;
            const QString id = OneMap::id_text(row.get(QStringLiteral("id")));
            // The first row of a repeated id wins, which keeps the order list free of duplicates
            // and in step with the row table.
            if (id.isEmpty() || rows_.contains(id)) continue;
            rows_.insert(id, row.dict());
            order_ << id;
        }
        for (const Var& link : block.get_array(QStringLiteral("links"))) {
            const Array pair = link.to_array();
            if (pair.size() < 2) continue;
            const QString a = OneMap::id_text(pair.at(0)), b = OneMap::id_text(pair.at(1));
            // Links are kept only between known rows, so the row loop has to finish first.
            if (rows_.contains(a) && rows_.contains(b)) links_.append({a, b});
        }
        // Only a change of map resets the fit; a new stamp on the same map leaves the player's
        // view alone.
        if (map != shown_map_) {
            shown_map_ = map;
            fitted_ = false;
            out.new_map = true;
        }
        // Stays set across later syncs until take_layout_due clears it, so a sync without a
        // rebuild still reports an outstanding layout.
        layout_due_ = true;
        if (!picked_.isEmpty() && !rows_.contains(picked_)) {
            picked_.clear();
            out.unpicked = true;
        }
    }
    out.layout_due = layout_due_;

    // 6. Front times.
    fronts_.clear();
    for (const Var& f : block.get_array(QStringLiteral("fronts"))) {
        if (!f.is_dict()) continue;
        const Var& n = f.get(QStringLiteral("front"));
        double front = 0.0;
        if (n.is_null() || !finite_number(n, front)) continue;
        double at = 0.0;
        finite_number(f.get(QStringLiteral("at")), at);
        // The key is cut to a whole number just as _storm_of cuts it, so front 3.0 and 3 meet at
        // the same entry. A repeated front number keeps the last time, and a time that is not a
        // number is stored as 0.
        fronts_.insert(qint64(std::trunc(front)), at);
    }
    // 7. Incursions.
    raid_count_ = 0;
    for (const auto& [rid, raid] : shown_.get_dict(QStringLiteral("raids")))
        if (rows_.contains(rid) && raid.is_dict() && !raid.dict().empty()) ++raid_count_;
    raids_still_ = shown_.get_bool(QStringLiteral("reduced_flash")) || Kit::_instant_ui();
    return out;
}

bool TacModel::take_layout_due()
{
    const bool due = layout_due_;
    layout_due_ = false;
    return due;
}

// ---------------------------------------------------------------- war set

QStringList TacModel::war_keys(const Dict& full, const Dict& shown, double now)
{
    QStringList out;
    const Var& wars = full.value(QStringLiteral("wars"));
    const Var& owners = shown.value(K_OWNERS);
    if (!wars.is_array() || !owners.is_dict()) return out;
    // Whole seconds keep the set steady within a second. With live_at 100, a war is left out at
    // 99.9 and counted from 100.0; with ends 200, it drops out at 200.0.
    const double sec = std::floor(now);
    QSet<QString> names;
    for (const Var& w : wars.array()) {
        if (!w.is_dict()) continue;
        const QString with = w.get_text(QStringLiteral("with"));
        double live = 0.0, ends = 0.0;
        if (with.isEmpty() || !finite_number(w.get(QStringLiteral("live_at")), live) || live > sec) continue;
        // A war without a readable end counts as still running.
        if (finite_number(w.get(QStringLiteral("ends")), ends) && ends <= sec) continue;
        names.insert(with);
        // Allies are added only for wars where the side is "attacker"; otherwise just the named
        // opponent counts.
        if (w.get_text(QStringLiteral("side")) == QLatin1String("attacker"))
            for (const Var& ally : w.get_array(QStringLiteral("allies")))
                if (ally.is_text() && !ally.text().isEmpty()) names.insert(ally.text());
    }
    if (names.isEmpty()) return out;
    // Walking the owners rather than the unordered name set gives a repeatable order, which the
    // stamp needs to stay equal between syncs.
    for (const auto& [key, entry] : owners.dict())
        if (entry.is_dict() && entry.get_text(K_KIND) == QLatin1String("charter") && names.contains(entry.get_text(QStringLiteral("name"))))
            out << key;
    return out;
}

// ---------------------------------------------------------------- quick jumps

Dict TacModel::jump_target(const QString& rid) const
{
    // Jump data comes from the full snapshot, so it does not depend on which map is shown.
    const Dict targets = full_.get_dict(QStringLiteral("quick_jump")).get_dict(QStringLiteral("targets"));
    return targets.get_dict(rid);
}

Dict TacModel::jump_spool() const { return full_.get_dict(QStringLiteral("quick_jump")).get_dict(QStringLiteral("spool")); }

// ---------------------------------------------------------------- row rules

bool TacModel::_is_core(const Dict& row)
{
    const Var& core = row.value(QStringLiteral("core"));
    // An explicit flag decides, even when false. Without one, a row is core if it is governed,
    // tier 1, unowned and has no front; an empty owner text counts as unowned.
    if (row.contains(QStringLiteral("core"))) return core.to_bool();
    const Var& owner = row.value(QStringLiteral("owner"));
    const bool owned = owner.is_text() ? !owner.text().isEmpty() : !owner.is_null();
    return row.get_text(QStringLiteral("band")) == QLatin1String("governed") && row.get_int(QStringLiteral("tier")) == 1 && !owned &&
           row.value(QStringLiteral("front")).is_null();
}

QString TacModel::_holder(const Dict& row)
{
    const QString owner = row.get_text(QStringLiteral("owner"));
    if (!owner.isEmpty()) return owner;
    return _is_core(row) ? QStringLiteral("humans") : QString();
}

Dict TacModel::_owner_entry(const QString& key) const { return shown_.get_dict(K_OWNERS).get_dict(key); }

QString TacModel::_charter_key(const Var& colour) const
{
    double c = 0.0;
    if (!finite_number(colour, c)) return QString();
    for (const auto& [key, entry] : shown_.get_dict(K_OWNERS)) {
        if (!entry.is_dict() || entry.get_text(K_KIND) != QLatin1String("charter")) continue;
        const Var& ck = entry.get(K_COLOUR_KEY);
        double n = 0.0;
        // The key may be stored as a number or as text, so colour 12.0 matches both 12 and "12".
        // The first matching charter entry wins.
        if ((finite_number(ck, n) && n == c) || (ck.is_text() && ck.text() == whole_text(c))) return key;
    }
    return QString();
}

QString TacModel::_claim_key(const Dict& row) const
{
    const Var& colour = row.value(K_CLAIM_COLOUR);
    if (colour.is_null()) return QString();
    const QString owner = row.get_text(K_CLAIM_OWNER);
    if (!owner.isEmpty()) return owner;
    const QString key = _charter_key(colour);
    if (!key.isEmpty()) return key;
    double c = 0.0;
    // A claim that no owner entry explains still gets a non-empty key: colour 12 becomes
    // "charter:12".
    return QStringLiteral("charter:%1").arg(finite_number(colour, c) ? whole_text(c) : OneMap::id_text(colour));
}

bool TacModel::_claim_mine(const Dict& row) const
{
    const Var& colour = row.value(K_CLAIM_COLOUR);
    if (colour.is_null()) return false;
    const QString owner = row.get_text(K_CLAIM_OWNER);
    const QString mine = OneMap::id_text(full_.get_dict(QStringLiteral("charter")).value(QStringLiteral("id")));
    // When both ids are known they settle it, and a mismatch is not retried by colour. The colour
    // comparison serves only when one of them is missing.
    if (!owner.isEmpty() && !mine.isEmpty()) return owner == mine;
    return OneMap::claim_is_mine(shown_, colour);
}

QColor TacModel::_claim_hue(const Dict& row) const
{
    const Var& ck = _owner_entry(_claim_key(row)).value(K_COLOUR_KEY);
    if (ck.is_number()) return Pal::charter(ck);
    // Reached when the claimant has no entry or its colour key is not a number; the claim colour
    // of the row itself is used then.
    return Pal::charter(row.value(K_CLAIM_COLOUR));
}

QColor TacModel::_entry_hue(const Dict& entry, const QString& fallback)
{
    const Var& ck = entry.contains(K_COLOUR_KEY) && !entry.value(K_COLOUR_KEY).is_null() ? entry.value(K_COLOUR_KEY) : Var(fallback);
    if (ck.is_number()) return Pal::charter(ck);
    if (ck.is_text()) {
        if (Pal::is_faction(ck.text())) return Pal::faction(ck.text());
        bool whole = false;
        const qint64 n = ck.text().toLongLong(&whole);
        // Text holding a whole number, such as "12", takes the charter colour of that number;
        // other text that is no faction ends at the fallback.
        if (whole) return Pal::charter(Var(n));
    }
    return Pal::faction(fallback);
}

double TacModel::_storm_of(const Dict& row) const
{
    double at = 0.0;
    // The row's own storm time outranks that of its front. A result of 0 means no time is known.
    if (finite_number(row.value(QStringLiteral("storm_at")), at)) return at;
    const Var& front = row.value(QStringLiteral("front"));
    double n = 0.0;
    if (front.is_null() || !finite_number(front, n)) return 0.0;
    return fronts_.value(qint64(std::trunc(n)), 0.0);
}

Dict TacModel::_raid(const QString& rid) const { return shown_.get_dict(QStringLiteral("raids")).get_dict(rid); }

QString TacModel::_me() const { return OneMap::id_text(shown_.get_dict(K_TAC).value(QStringLiteral("me"))); }

QPointF TacModel::_pos(const Dict& row)
{
    const Array pos = row.get_array(QStringLiteral("pos"));
    double x = 0.0, y = 0.0;
    // A missing or unreadable position becomes the point (0, 0).
    if (pos.size() < 2 || !finite_number(pos.at(0), x) || !finite_number(pos.at(1), y)) return {};
    return {x, y};
}
