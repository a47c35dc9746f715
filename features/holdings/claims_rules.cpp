/*
 * Turns the dictionaries of a snapshot into the words, costs and review rows of the Claims tab,
 * keeping no state and leaving its input unchanged. Upgrade costs start at entry, which reports a
 * gap in the data as -1; level_crates, next_cost and shortfall build on that. A deconstruct starts
 * at deconstruct_target, which finds the Bastion again in the given snapshot; deconstruct_rows
 * then takes bastion_drop_rows for the whole Bastion or level_rows for one upgrade. Review rows
 * are arrays of a label and a value, with a bare string as the closing note.
 */
#include "holdings/claims_rules.h"

#include "charter/charter_rules.h"

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Adds 1e-9 before the floor, so a count stored as 2.9999999999 reads as 3 while 2.5 still reads
// as 2. A missing or non-numeric value gives the fallback.
qint64 num(const Dict& d, const char* key, qint64 fallback = 0)
{
    const Var& v = d.value(QLatin1String(key));
    return v.is_number() ? qint64(std::floor(v.to_float() + 1e-9)) : fallback;
}

// Keeps the fraction that num would cut off, which the 0 to 1 shares in return_words need.
double real(const Dict& d, const char* key, double fallback)
{
    const Var& v = d.value(QLatin1String(key));
    return v.is_number() ? v.to_float() : fallback;
}

// Gives an empty dictionary when there is no record, so callers can look keys up without testing
// first.
Dict claims_of(const Dict& snap)
{
    const Var& c = snap.value(QStringLiteral("claims"));
    return c.is_dict() ? c.dict() : Dict();
}

}  // namespace

bool ClaimsRules::has_record(const Dict& snap) { return snap.value(QStringLiteral("claims")).is_dict(); }

bool ClaimsRules::daily(const Dict& claims)
{
    // In patch billing the same key holds a list of map lines instead, so the type is tested
    // before the mode is read.
    const Var& u = claims.value(QStringLiteral("upkeep"));
    return u.is_dict() && u.get_text(QStringLiteral("mode")) == QLatin1String("daily_scrip");
}

// Keeps the order of the list and drops entries that are not dictionaries, so callers can use
// dict() on a result without a check. A missing or wrongly typed list gives no rows.
Array ClaimsRules::rows(const Dict& d, const QString& key)
{
    Array out;
    const Var& list = d.value(key);
    if (!list.is_array()) return out;
    for (const Var& r : list.array())
        if (r.is_dict()) out.append(r);
    return out;
}

QString ClaimsRules::level_word(qint64 level)
{
    if (level <= 0) return QStringLiteral("off");
    if (level == 1) return QStringLiteral("I");
    if (level == 2) return QStringLiteral("II");
    return QStringLiteral("III");
}

QString ClaimsRules::state_word(const QString& state)
{
    if (state == QLatin1String("building")) return QStringLiteral("Building");
    if (state == QLatin1String("online")) return QStringLiteral("Online");
    if (state == QLatin1String("reinforced")) return QStringLiteral("Sealed");
    if (state == QLatin1String("window")) return QStringLiteral("Flags");
    if (state == QLatin1String("offline")) return QStringLiteral("Offline");
    // Skipping empty parts matters for the next step: w[0] needs a word of at least one letter. An
    // unknown "very_low__power" becomes "Very Low Power", and an empty state stays empty.
    QStringList words = state.split(u'_', Qt::SkipEmptyParts);
    for (QString& w : words) w[0] = w[0].toUpper();
    return words.join(u' ');
}

bool ClaimsRules::locked(const QString& state)
{
    return state == QLatin1String("reinforced") || state == QLatin1String("window");
}

QString ClaimsRules::protected_words(const Dict& row, double now)
{
    const Var& until = row.value(QStringLiteral("protected_until"));
    if (!until.is_number()) return {};
    // Both times are cut to whole seconds before the subtraction. With 7500 seconds left the text
    // is "Protected: 2h 05m", and the last 59 seconds still show as "0h 00m" until nothing is
    // left.
    const qint64 left = qint64(std::floor(until.to_float())) - qint64(std::floor(now));
    if (left <= 0) return {};
    return QStringLiteral("Protected: %1h %2m").arg(left / 3600).arg((left % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QString ClaimsRules::piece_label(const Dict& piece)
{
    QString label = piece.get_text(QStringLiteral("name"));
    if (label.isEmpty()) label = piece.get_text(QStringLiteral("label"));
    if (label.isEmpty()) {
        const QString type = piece.get_text(QStringLiteral("type"));
        // The type keys differ from the words players see: shipyard reads as Drydock, berth as
        // Repair Bay and garrison as Battery. A type outside this list becomes Structure.
        label = type == QLatin1String("bastion")    ? QStringLiteral("Bastion")
                : type == QLatin1String("shipyard") ? QStringLiteral("Drydock")
                : type == QLatin1String("berth")    ? QStringLiteral("Repair Bay")
                : type == QLatin1String("garrison") ? QStringLiteral("Battery")
                : type == QLatin1String("drill")    ? QStringLiteral("Drill")
                                                    : QStringLiteral("Structure");
    }
    const QString region = piece.get_text(QStringLiteral("region_name"));
    if (!region.isEmpty()) label += QStringLiteral(" \u00b7 ") + region;
    return label;
}

Dict ClaimsRules::bastion_quote(const Dict& snap)
{
    Dict quote;
    for (const Var& k : rows(snap.get_dict(QStringLiteral("structures")), QStringLiteral("kinds")))
        if (k.get_text(QStringLiteral("type")) == QLatin1String("bastion")) quote = k.dict();
    return quote;
}

Array ClaimsRules::bastion_rows(const Dict& snap)
{
    Array out{Array{QStringLiteral("Where"), QStringLiteral("the region your active ship is in")}};
    for (const Var& k : rows(snap.get_dict(QStringLiteral("structures")), QStringLiteral("kinds"))) {
        // A bastion kind without a quote_id adds no price, so the review then shows just the place
        // and the materials. Each quoted bastion row adds its own pair here, while bastion_quote
        // keeps the last one.
        if (k.get_text(QStringLiteral("type")) != QLatin1String("bastion") || !k.has(QStringLiteral("quote_id"))) continue;
        out.append(Var(Array{QStringLiteral("Treasury"), QStringLiteral("%1 Scrip").arg(CharterRules::money(num(k.dict(), "scrip")))}));
        out.append(Var(Array{QStringLiteral("Upkeep"), QStringLiteral("%1 Scrip a day").arg(CharterRules::money(num(k.dict(), "daily_fee")))}));
    }
    out.append(QStringLiteral("Builder materials come from your stash."));
    return out;
}

// Entries count from 0, so entry n belongs to the step from level n to n + 1. A list of one item
// gives a value at level 0 and -1 at level 1. Callers must test for a negative result before using
// it in a sum.
qint64 ClaimsRules::entry(const Dict& upgrade_row, const QString& key, qint64 n)
{
    const Var& list = upgrade_row.value(key);
    if (!list.is_array() || n < 0 || n >= list.array().size()) return -1;
    const Var& v = list.array().at(n);
    return v.is_number() ? qint64(std::llround(v.to_float())) : -1;
}

// Takes the current level and prices the next one. With install_provisions of 40, 100, 180, level
// 0 costs 40 and level 1 costs 100 - 40 = 60. If the earlier total can't be read it counts as 0,
// so the full running total is returned.
qint64 ClaimsRules::level_crates(const Dict& upgrade_row, qint64 level)
{
    const qint64 at = std::max<qint64>(level, 0);
    const qint64 total = entry(upgrade_row, QStringLiteral("install_provisions"), at);
    if (total < 0) return -1;
    if (at == 0) return total;
    const qint64 before = entry(upgrade_row, QStringLiteral("install_provisions"), at - 1);
    return total - std::max<qint64>(before, 0);
}

// Power and Workforce are shown as the list gives them for the next level, not as the rise over
// the current one; shortfall works out the rise. With totals of 40, 100 for crates, 10, 20 for
// power and 5, 10 for workforce, level 1 reads "uses 60 Provisions, 20 Power, 10 Workforce".
QString ClaimsRules::next_cost(const Dict& upgrade_row, qint64 level)
{
    const qint64 at = std::max<qint64>(level, 0);
    const qint64 power = entry(upgrade_row, QStringLiteral("power"), at);
    const qint64 workforce = entry(upgrade_row, QStringLiteral("workforce"), at);
    const qint64 crates = level_crates(upgrade_row, level);
    QStringList parts;
    if (crates >= 0) {
        parts << QStringLiteral("uses %1 Provisions").arg(crates);
        if (power >= 0) parts << QStringLiteral("%1 Power").arg(power);
        if (workforce >= 0) parts << QStringLiteral("%1 Workforce").arg(workforce);
        return parts.join(QStringLiteral(", "));
    }
    // Without a crate list the number is unknown, so the text ends with "paid in Provisions" in
    // place of a count.
    if (power >= 0) parts << QStringLiteral("%1 Power").arg(power);
    if (workforce >= 0) parts << QStringLiteral("%1 Workforce").arg(workforce);
    QString out = parts.join(QStringLiteral(", "));
    if (!out.isEmpty()) out.prepend(QStringLiteral("uses "));
    return out + QStringLiteral("; paid in Provisions");
}

// Gathers what the next level lacks into one sentence; an empty string means that no lack was
// found. Costs that the table doesn't give are passed over and not reported as missing.
QString ClaimsRules::shortfall(const Dict& upgrade_row, qint64 level, const Dict& row)
{
    const qint64 at = std::max<qint64>(level, 0);
    QStringList parts;
    const qint64 crates = level_crates(upgrade_row, level);
    // A row without a provisions key skips the store check, since num would otherwise read the
    // missing stock as 0 and report a shortage.
    if (crates >= 0 && row.contains(QStringLiteral("provisions"))) {
        const qint64 store = num(row, "provisions");
        if (crates > store) parts << QStringLiteral("%1 Provisions (the store holds %2)").arg(crates).arg(store);
    }
    const auto lack = [&](const QString& key, const char* budget_key, const char* used_key, const QString& word) {
        const qint64 next = entry(upgrade_row, key, at);
        if (next < 0) return;
        // The next level replaces the current one in the budget, so just the difference has to be
        // free. Going from II to III on a 10, 20, 30 list needs 10 more; with 35 of 41 used, 6 are
        // free and the text is "10 more Power (6 free: 35 of 41 used)". An exact fit passes.
        const qint64 more = next - (at > 0 ? std::max<qint64>(entry(upgrade_row, key, at - 1), 0) : 0);
        const qint64 budget = num(row, budget_key);
        const qint64 used = num(row, used_key);
        const qint64 free = budget - used;
        if (more > free)
            parts << QStringLiteral("%1 more %2 (%3 free: %4 of %5 used)").arg(more).arg(word).arg(free).arg(used).arg(budget);
    };
    lack(QStringLiteral("power"), "power", "power_used", QStringLiteral("Power"));
    lack(QStringLiteral("workforce"), "workforce", "workforce_used", QStringLiteral("Workforce"));
    if (parts.isEmpty()) return {};
    return QStringLiteral("needs ") + parts.join(QStringLiteral(", and ")) + u'.';
}

// A missing share falls back to the peak, a missing peak to 0.8 and a missing hull to 1. The added
// 0.0001 keeps a clean percentage from dropping by one: 0.29 * 100 is slightly under 29 in
// floating point and a bare floor would show 28.
QString ClaimsRules::return_words(const Dict& row)
{
    const double peak = real(row, "return_peak", 0.8);
    const double share = real(row, "return_share", peak);
    const double hull = real(row, "return_hull", 1.0);
    return QStringLiteral("%1% of its bill (%2%3% at full hull; this one is at %4% hull)")
        .arg(qint64(std::floor(share * 100 + 0.0001)))
        .arg(row.get_bool(QStringLiteral("captured")) ? QStringLiteral("captured, ") : QString())
        .arg(qint64(std::llround(peak * 100)))
        .arg(qint64(std::floor(hull * 100 + 0.0001)));
}

Array ClaimsRules::bastion_drop_rows(const Dict& snap, const QString& region, const Dict& row, const Dict& claims)
{
    // The row and claims passed in are the fallback. When the snapshot still lists the Bastion,
    // its row and its record are taken together, so the levels and the upgrade_table that labels
    // them come from the same record.
    Dict use = row;
    Dict record = claims;
    const Dict now = claims_of(snap);
    const QString id = row.get_text(QStringLiteral("id"));
    // The region has to match, and the id too when the passed row has one; without an id the first
    // Bastion of that region is taken.
    for (const Var& r : rows(now, QStringLiteral("bastions")))
        if (r.get_text(QStringLiteral("region")) == region && (id.isEmpty() || r.get_text(QStringLiteral("id")) == id)) {
            use = r.dict();
            record = now;
            break;
        }
    QStringList losses;
    for (const Var& p : use.get_array(QStringLiteral("pieces"))) {
        if (!p.is_dict()) continue;
        QString label = p.get_text(QStringLiteral("label"));
        if (label.isEmpty()) label = p.get_text(QStringLiteral("type"));
        if (label.isEmpty()) label = QStringLiteral("piece");
        losses << label;
    }
    const Dict installed = use.get_dict(QStringLiteral("upgrades"));
    // Walking the table, not the installed levels, fixes the order and supplies the labels. Levels
    // of ore 2 and defense 1 add "Ore prospecting II, Defense grid I"; an upgrade at level 0 is
    // left out.
    for (const Var& u : rows(record, QStringLiteral("upgrade_table"))) {
        const QString key = u.get_text(QStringLiteral("id"));
        const Var& lv = installed.value(key);
        const qint64 level = lv.is_number() ? lv.to_int() : 0;
        if (level > 0) losses << u.get_text(QStringLiteral("label"), key) + u' ' + level_word(level);
    }
    QString lost = QStringLiteral("The region's claim, the Bastion");
    if (!losses.isEmpty()) lost += QStringLiteral(", ") + losses.join(QStringLiteral(", "));
    return Array{Array{QStringLiteral("Lost"), lost},
                 Array{QStringLiteral("Bastion returns"), return_words(use)},
                 Array{QStringLiteral("Each add-on"), QStringLiteral("Its own share, the same way")},
                 Array{QStringLiteral("Upgrades return"), QStringLiteral("%1 Provisions").arg(num(use, "upgrades_return"))},
                 Array{QStringLiteral("Store's stock"), QStringLiteral("Comes back whole")},
                 QStringLiteral("All of it goes to your stash.")};
}

// Both the id and the region must match, so a Bastion that has been replaced by another in the
// same region is not taken for the target. An empty result tells the caller that the target is
// gone.
Dict ClaimsRules::deconstruct_target(const Dict& snap, const Dict& target)
{
    const Var& id = target.value(QStringLiteral("id"));
    const Var& region = target.value(QStringLiteral("region"));
    if (id.is_null() || region.is_null()) return {};
    const Var& claims = snap.value(QStringLiteral("claims"));
    if (!claims.is_dict() || !claims.get(QStringLiteral("bastions")).is_array()) return {};
    for (const Var& r : claims.get(QStringLiteral("bastions")).array())
        if (r.is_dict() && r.get(QStringLiteral("id")) == id && r.get(QStringLiteral("region")) == region) return r.dict();
    return {};
}

Array ClaimsRules::level_rows(const QString& label, qint64 returns)
{
    return Array{Array{QStringLiteral("Lost"), QStringLiteral("%1 and its effect, at once").arg(label)},
                 Array{QStringLiteral("Returns"), QStringLiteral("%1 Provisions to the Bastion's store").arg(returns)},
                 QStringLiteral("A level that came with a capture returns less.")};
}

// Returns no rows when the target is gone. An empty upgrade key means the whole Bastion; otherwise
// the key picks the refund from upgrade_returns, and a refund that isn't listed shows as 0.
Array ClaimsRules::deconstruct_rows(const Dict& snap, const Dict& target, const QString& upgrade)
{
    const Dict row = deconstruct_target(snap, target);
    if (row.empty()) return {};
    if (upgrade.isEmpty())
        return bastion_drop_rows(snap, row.get_text(QStringLiteral("region")), row, claims_of(snap));
    const Var& returns = row.value(QStringLiteral("upgrade_returns"));
    const qint64 back = returns.is_dict() && returns.get(upgrade).is_number() ? qint64(std::llround(returns.get(upgrade).to_float())) : 0;
    return level_rows(target.get_text(QStringLiteral("label")), back);
}

// The fixed refusals are matched by their opening words, so their endings may vary. The shortage
// line is matched by its middle and its end, as its beginning is not fixed.
bool ClaimsRules::refusal_line(const QString& text)
{
    for (const QString& r : MAKE_REFUSED)
        if (text.startsWith(r)) return true;
    return text.contains(QLatin1String(" Provisions need ")) && text.endsWith(QLatin1String(" in the stash."));
}
