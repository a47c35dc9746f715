/*
 * Works out from a snapshot dictionary whether a structure may be built, what its card says and
 * what the Build review shows. The gate rests on the count for the current look, on a ship being
 * in space and on the kind's quote. For the review, build_place condenses the relevant state into
 * one text; the caller keeps it and hands it to check with the same type, which computes it again
 * from a newer snapshot and compares. Nothing is stored between calls, so each answer is only as
 * fresh as the snapshot passed in.
 */
#include "holdings/structure_build_rules.h"

#include "charter/charter_review_mount.h"
#include "charter/charter_rules.h"
#include "engine/json.h"

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QString money(const Var& v) { return CharterRules::money(CharterRules::whole(v)); }

// True only for an explicit boolean false. A missing or non-boolean value does not count, so a
// ship without "alive" passes as alive and a quote without "available" as available.
bool is_false(const Var& v) { return v.is_bool() && !v.to_bool(); }

// Rounds instead of truncating, because 0.29 * 100 is slightly below 29 in floating point and a
// plain cast would show 28.
qint64 percent(const Var& fraction) { return qint64(std::llround(fraction.to_float() * 100.0)); }

}  // namespace

bool StructureBuildRules::daily(const Dict& snap)
{
    const Var& upkeep = snap.get_dict(QStringLiteral("claims")).value(QStringLiteral("upkeep"));
    return upkeep.is_dict() && upkeep.get_text(QStringLiteral("mode")) == QLatin1String("daily_scrip");
}

bool StructureBuildRules::ship_in_space(const Dict& snap)
{
    // One matching ship is enough. build_place filters ships by the same condition, so the two
    // must change together.
    for (const Var& s : snap.value(QStringLiteral("ships")).array())
        if (s.is_dict() && s.get_bool(QStringLiteral("in_space")) && !is_false(s.get(QStringLiteral("alive")))) return true;
    return false;
}

qint64 StructureBuildRules::treasury_now(const Dict& snap)
{
    const Var& charter = snap.value(QStringLiteral("charter"));
    // Tests for the key, not for a positive amount, so a treasury of 0 is reported as it is and
    // does not fall through to the upkeep's figure or to -1.
    if (charter.is_dict() && charter.dict().contains(QStringLiteral("treasury")))
        return CharterRules::whole(charter.get(QStringLiteral("treasury")));
    const Var& upkeep = snap.get_dict(QStringLiteral("claims")).value(QStringLiteral("upkeep"));
    if (upkeep.is_dict() && upkeep.dict().contains(QStringLiteral("treasury")))
        return CharterRules::whole(upkeep.get(QStringLiteral("treasury")));
    return -1;
}

QString StructureBuildRules::label(const Dict& kind)
{
    const QString own = kind.get_text(QStringLiteral("label"));
    return own.isEmpty() ? CharterRules::words(kind.get_text(QStringLiteral("type"))) : own;
}

QString StructureBuildRules::build_time(const Dict& kind)
{
    // Presence decides here: an empty build_text is returned empty and does not fall back to the
    // hours.
    if (kind.contains(QStringLiteral("build_text"))) return kind.get_text(QStringLiteral("build_text"));
    return QStringLiteral("%1 h").arg(CharterRules::whole(kind.value(QStringLiteral("hours"))));
}

QString StructureBuildRules::gun_words(const Dict& kind, bool one_map)
{
    const qint64 gun = CharterRules::whole(kind.value(QStringLiteral("gun")));
    if (one_map && gun <= 0) return QString();
    const Var& cycle = kind.value(QStringLiteral("cycle"));
    // A cycle that is not a number counts as 2 seconds. No decimals are shown, so a gun of 40 with
    // a cycle of 2.8 reads "Gun 40 every 3 s".
    return QStringLiteral("Gun %1 every %2 s").arg(gun).arg(cycle.is_number() ? cycle.to_float() : 2.0, 0, 'f', 0);
}

StructureBuildRules::Count StructureBuildRules::count(const Dict& kind, const Dict& land, bool one_map)
{
    Count c;
    if (!one_map) {
        c.built = CharterRules::whole(kind.value(QStringLiteral("built")));
        c.cap = CharterRules::whole(kind.value(QStringLiteral("cap")), 1);
        return c;
    }
    // In the one-map look a Bastion is counted by whether the region is held, giving 0 of 1 or 1
    // of 1; the kind's own cap is ignored.
    if (is_bastion(kind)) {
        c.built = land.get_bool(QStringLiteral("held")) ? 1 : 0;
        c.cap = 1;
        return c;
    }
    // Other kinds are counted per region, from the land's "built" dictionary keyed by type, while
    // the cap still comes from the kind.
    c.built = CharterRules::whole(land.get_dict(QStringLiteral("built")).value(kind.get_text(QStringLiteral("type"))));
    c.cap = CharterRules::whole(kind.value(QStringLiteral("cap")), 1);
    return c;
}

QStringList StructureBuildRules::description(const Dict& kind, bool daily_billing)
{
    // These fixed lines replace the kind's own "what" lines for a Bastion when either the kind is
    // quoted or billing is daily.
    if (is_bastion(kind) && (quoted(kind) || daily_billing))
        return {QStringLiteral("Claims one eligible region; daily upkeep is a flat Scrip fee."),
                QStringLiteral("Construction prices grow with current Charter territory across both maps. Daily upkeep is a flat Scrip fee per structure."),
                QStringLiteral("Holds the region's shared store and supports its upgrades.")};
    QStringList out;
    for (const Var& line : kind.value(QStringLiteral("what")).array())
        if (line.is_text()) out << line.to_text();
    return out;
}

StructureBuildRules::Gate StructureBuildRules::gate(const Dict& kind, const Dict& land, bool one_map, const Dict& snap)
{
    // Checks run from the most specific block to the quote, and each later one writes the reason
    // only if it is still empty. With 2 built of 2 and no ship out, the player reads about the
    // cap, not the ship.
    Gate g;
    const Count c = count(kind, land, one_map);
    const QString region = land.get_text(QStringLiteral("region"));
    if (!one_map) {
        if (c.built >= c.cap) {
            g.at_cap = true;
            g.reason = QStringLiteral("the charter already has %1 of %2.").arg(c.built).arg(c.cap);
        }
    } else if (is_bastion(kind)) {
        if (land.get_bool(QStringLiteral("held"))) {
            g.at_cap = true;
            g.reason = QStringLiteral("your charter already holds %1.").arg(region);
        }
    } else if (c.built >= c.cap) {
        g.at_cap = true;
        g.reason = QStringLiteral("%1 already has %2 of up to %3.").arg(region).arg(c.built).arg(c.cap);
    } else if (land.get_bool(QStringLiteral("held")) && is_false(land.value(QStringLiteral("online")))) {
        // at_cap also covers a held region whose Bastion is offline, although the count is below
        // the cap. Readers of the flag should take it as "blocked by the place", not as a full
        // count.
        g.at_cap = true;
        g.reason = QStringLiteral("The region's Bastion must be online.");
    }
    const bool ship = ship_in_space(snap);
    if (g.reason.isEmpty() && !ship) g.reason = NO_SHIP;
    bool quote_off = false;
    if (quoted(kind)) {
        const bool available = !is_false(kind.value(QStringLiteral("available")));
        if (!available) {
            // quote_reason is filled even when a cap or ship reason already took the main slot, so
            // both texts can be present at once.
            g.quote_reason = kind.get_text(QStringLiteral("reason"));
            if (g.quote_reason.isEmpty()) g.quote_reason = QStringLiteral("Construction is unavailable here.");
            if (g.reason.isEmpty()) g.reason = g.quote_reason;
        }
        // An empty quote id disables building like an unavailable quote does, but sets no reason
        // text.
        quote_off = !available || kind.value(QStringLiteral("quote_id")).to_text().isEmpty();
    }
    g.enabled = !g.at_cap && ship && !quote_off;
    return g;
}

QString StructureBuildRules::warning(const Dict& kind, const Dict& land, bool one_map)
{
    // Only an unquoted Bastion in the one-map look can carry the warning, and only when its
    // preview marks a new patch.
    if (!one_map || !is_bastion(kind) || quoted(kind)) return QString();
    const Var& preview = land.value(QStringLiteral("bastion_preview"));
    if (!preview.is_dict() || !preview.get_bool(QStringLiteral("new_patch"))) return QString();
    return new_patch_words(preview.dict());
}

QString StructureBuildRules::patch_words(const Dict& line, bool both)
{
    // Three patches with a surcharge of 0.1 on the Rift map give "Rift: 3 patches: upkeep +10%"
    // when both is set. Any map value other than "rift" is labelled as the main map.
    const qint64 patches = CharterRules::whole(line.value(QStringLiteral("patches")), 1);
    QString out = QStringLiteral("%1 patch%2").arg(patches).arg(patches == 1 ? QString() : QStringLiteral("es"));
    const Var& surcharge = line.value(QStringLiteral("surcharge"));
    if (surcharge.to_float() > 0.0) out += QStringLiteral(": upkeep +%1%").arg(percent(surcharge));
    if (both)
        out.prepend(line.get_text(QStringLiteral("map")) == QLatin1String("rift") ? QStringLiteral("Rift: ") : QStringLiteral("Main map: "));
    return out;
}

QString StructureBuildRules::new_patch_words(const Dict& preview)
{
    // With patches_after 2, map "rift" and surcharge_after 0.1 the middle reads "makes 2 patches
    // in the Rift: upkeep +10%". The arguments must stay in placeholder order, since each arg call
    // fills the lowest number left.
    return QStringLiteral("New patch: this region is apart from your land, so a Bastion here makes %1 patches%2: upkeep +%3%. "
                          "That map's upkeep goes from %4 to %5 Scrip a day.")
        .arg(CharterRules::whole(preview.value(QStringLiteral("patches_after")), 2))
        .arg(preview.get_text(QStringLiteral("map")) == QLatin1String("rift") ? QStringLiteral(" in the Rift") : QString())
        .arg(percent(preview.value(QStringLiteral("surcharge_after"))))
        .arg(money(preview.value(QStringLiteral("bill_now"))), money(preview.value(QStringLiteral("bill_after"))));
}

Dict StructureBuildRules::kind_of(const Dict& snap, const QString& type)
{
    Dict found;
    // The loop does not stop at a match, so a later row of the same type overrides an earlier one.
    for (const Var& k : snap.get_dict(QStringLiteral("structures")).value(QStringLiteral("kinds")).array())
        if (k.is_dict() && k.get_text(QStringLiteral("type")) == type) found = k.dict();
    return found;
}

QString StructureBuildRules::build_place(const Dict& snap, const QString& type)
{
    Array ships;
    // Layer, cell and id go in per ship, so moving, docking or losing a ship changes the text.
    // Ships keep their snapshot order, so a reordered list changes it too.
    for (const Var& s : snap.value(QStringLiteral("ships")).array())
        if (s.is_dict() && s.get_bool(QStringLiteral("in_space")) && !is_false(s.get(QStringLiteral("alive"))))
            ships.append(Var(Array{s.get(QStringLiteral("layer")), s.get(QStringLiteral("cell")), s.get(QStringLiteral("id"))}));
    const Dict structures = snap.get_dict(QStringLiteral("structures"));
    const Dict kind = kind_of(snap, type);
    Array k;
    // The price is part of the fingerprint, so a new "scrip" value closes an open review. The
    // kind's bill and daily_fee are not, and a change in them alone leaves the text the same.
    for (const char* key : {"built", "cap", "quote_id", "available", "scrip"}) k.append(kind.value(QLatin1String(key)));
    return engine::json::write_text(Var(Array{Var(ships), structures.value(QStringLiteral("land")), Var(k)}));
}

Dict StructureBuildRules::request(const Dict& kind)
{
    Dict op{{"op", "structure_build"}, {"type", kind.get_text(QStringLiteral("type"))}};
    // An unquoted kind's request has no quote_id key at all, rather than an empty one.
    if (quoted(kind)) op.insert(QStringLiteral("quote_id"), kind.value(QStringLiteral("quote_id")).to_text());
    return op;
}

Array StructureBuildRules::review_rows(const Dict& snap, const Dict& kind, const QString& warn, const QString& region)
{
    Array rows;
    rows.append(Var(Array{QStringLiteral("Where"), region.isEmpty() ? QStringLiteral("the active ship's sector")
                                                                    : QStringLiteral("the active ship's sector in %1").arg(region)}));
    const Dict held = snap.get_dict(QStringLiteral("materials"));
    // One row per material in the bill, showing the stash before and after: 50 held and 20 taken
    // goes from 50 to 30. The stash comes from the snapshot passed in, not from the kind.
    for (const auto& [key, qty] : kind.get_dict(QStringLiteral("bill"))) {
        const qint64 taken = CharterRules::whole(qty);
        const qint64 have = CharterRules::whole(held.value(key));
        rows.append(Var(Array{QStringLiteral("Stash: %1 %2").arg(CharterRules::money(taken), CharterRules::words(key)),
                              CharterRules::money(have) + CharterRules::ARROW + CharterRules::money(have - taken)}));
    }
    if (quoted(kind)) {
        const qint64 scrip = CharterRules::whole(kind.value(QStringLiteral("scrip")));
        // before_after takes the change as a signed amount, hence the minus on the cost. The first
        // argument is -1 when the snapshot carries no treasury.
        rows.append(Var(Array{QStringLiteral("Treasury: %1 Scrip").arg(CharterRules::money(scrip)),
                              CharterReviewMount::before_after(treasury_now(snap), -scrip)}));
        rows.append(Var(Array{QStringLiteral("Upkeep"), QStringLiteral("%1 Scrip a day from the treasury").arg(money(kind.value(QStringLiteral("daily_fee"))))}));
    }
    // The warning is a bare text while the other rows are pairs of label and value, so whoever
    // draws the rows has to handle both shapes.
    if (!warn.isEmpty()) rows.append(warn);
    return rows;
}

QString StructureBuildRules::check(const Dict& snap, const QString& type, const QString& place_at_open, const QString& label)
{
    // The role is tested first, so losing the right to build is the reason given even if the place
    // changed as well.
    if (!snap.get_dict(QStringLiteral("structures")).get_bool(QStringLiteral("can_build"))) return NO_ROLE;
    // Plain text equality, so place_at_open must be the unaltered result of build_place for this
    // same type.
    if (build_place(snap, type) != place_at_open)
        return QStringLiteral("The ship moved or the %1's place or count changed, so the Build review closed. Review it again.").arg(label);
    return QString();
}
