/*
 * Reads the points block and skill rows of a charter view and works out ranks, prices, refusals
 * and display texts. A skill runs through three tiers of per ranks, and per, rank, active and
 * unlocked clamp the raw values first, so the other functions can divide and index by them. The
 * reason and refusal functions return the first obstacle as a sentence, or an empty text when
 * nothing stands in the way. Nothing is stored and the view is not changed; time comes in as now,
 * in seconds.
 */
#include "charter/charter_skill_rules.h"

#include "charter/charter_rules.h"
#include "charter/charter_tabs.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

constexpr int PER_MOST = 20;

QString plural(qint64 n) { return CharterRules::plural(n); }

}  // namespace

Dict CharterSkillRules::points(const Dict& view)
{
    const Var& p = view.value(QStringLiteral("points"));
    // A missing block becomes an empty one, so callers can look up keys without testing for it.
    return p.is_dict() ? p.dict() : Dict();
}

int CharterSkillRules::per(const Dict& view)
{
    const Dict p = points(view);
    if (!p.contains(QStringLiteral("ranks_per_tier"))) return 5;
    // At least 1, because callers divide by the result; a view saying 0 gives 1, one saying 50
    // gives 20, and a value that is not a number gives 5.
    return int(std::clamp<qint64>(CharterRules::whole(p.value(QStringLiteral("ranks_per_tier")), 5), 1, PER_MOST));
}

Array CharterSkillRules::rows(const Dict& view)
{
    Array out;
    // Entries that are not dicts are dropped here, so the loops over rows can call dict() without
    // a test.
    for (const Var& r : view.value(QStringLiteral("skills")).array())
        if (r.is_dict()) out.append(r);
    return out;
}

QString CharterSkillRules::label(const Dict& row)
{
    // A label that is present wins even when it is empty; the id is turned into words just when
    // the key is missing.
    if (row.contains(QStringLiteral("label"))) return row.value(QStringLiteral("label")).to_text();
    return CharterRules::words(row.value(QStringLiteral("id")).to_text());
}

qint64 CharterSkillRules::rank(const Dict& row, int per)
{
    // The rank counts through all three tiers: with 5 per tier it runs from 0 to 15.
    return std::clamp<qint64>(CharterRules::whole(row.value(QStringLiteral("rank"))), 0, 3 * qint64(per));
}

qint64 CharterSkillRules::active(const Dict& row, int per)
{
    const qint64 r = rank(row, per);
    // No active key means that no rank is paused. The clamp to r below keeps r - a from going
    // negative where paused ranks are counted.
    if (!row.contains(QStringLiteral("active"))) return r;
    return std::clamp<qint64>(CharterRules::whole(row.value(QStringLiteral("active"))), 0, r);
}

int CharterSkillRules::unlocked(const Dict& row)
{
    // The highest tier opened, counted from 0: 0 leaves just the first tier, 2 opens all three.
    return int(std::clamp<qint64>(CharterRules::whole(row.value(QStringLiteral("unlocked"))), 0, 2));
}

bool CharterSkillRules::lead(const Dict& view) { return view.value(QStringLiteral("my_role")).to_text() == QLatin1String("lead"); }

bool CharterSkillRules::can_train(const Dict& view)
{
    const Var& rights = view.value(QStringLiteral("my_rights"));
    // A rights list decides by itself, even for the lead: without skills in it the answer is no.
    // The role is consulted just when the view has no such list.
    if (rights.is_array()) {
        for (const Var& r : rights.array())
            if (r.to_text() == QLatin1String("skills")) return true;
        return false;
    }
    const QString role = view.value(QStringLiteral("my_role")).to_text();
    return role == QLatin1String("lead") || role == QLatin1String("quartermaster");
}

QString CharterSkillRules::train_reason(const Dict& view, const Dict& row)
{
    const int p = per(view);
    const qint64 r = rank(row, p);
    if (!can_train(view)) return QStringLiteral("Only the lead or a quartermaster can train charter skills.");
    // Must come before the tier test: at full rank r / p is 3, above any unlocked value, and the
    // reason would wrongly ask for an unlock.
    if (r >= 3 * p) return QStringLiteral("%1 is fully trained.").arg(label(row));
    // r / p is the tier of the next rank, not of the present one. With 5 per tier, rank 4 still
    // trains in tier 0, while rank 5 needs tier 1 unlocked.
    if (r / p > unlocked(row))
        return QStringLiteral("Unlock %1 on %2 first.").arg(TIER_WORDS.value(int(std::min<qint64>(r / p, 2))), label(row));
    const Dict pts = points(view);
    // Paused points block training whatever is unspent. A negative unspent counts as 0, so a skill
    // whose next cost is 0 still passes.
    if (CharterRules::whole(pts.value(QStringLiteral("paused"))) > 0 ||
        std::max<qint64>(0, CharterRules::whole(pts.value(QStringLiteral("unspent")))) < CharterRules::whole(row.value(QStringLiteral("next_cost"))))
        return QStringLiteral("No charter points to spend.");
    return QString();
}

QString CharterSkillRules::train_effect(const Dict& view, const Dict& row)
{
    const int p = per(view);
    const qint64 r = rank(row, p);
    const qint64 cost = CharterRules::whole(row.value(QStringLiteral("next_cost")));
    // Names the rank about to be bought: rank 7 with 5 per tier gives tier 1 and 7 % 5 + 1 = 3, so
    // Advanced 3.
    return QStringLiteral("%1 %2 for %3 point%4.")
        .arg(TIER_WORDS.value(int(std::min<qint64>(r / p, 2))))
        .arg(r % p + 1)
        .arg(cost)
        .arg(plural(cost));
}

bool CharterSkillRules::unlock_shown(const Dict& view, const Dict& row)
{
    const int p = per(view);
    const int u = unlocked(row);
    // The tier before the one on offer must be full: with 5 per tier that is rank 5 for the first
    // unlock and 10 for the second. Trained ranks count here, paused ones included.
    return lead(view) && u < 2 && rank(row, p) >= qint64(u + 1) * p;
}

QString CharterSkillRules::unlock_tier(const Dict& row) { return TIER_WORDS.value(unlocked(row) + 1); }

qint64 CharterSkillRules::unlock_price(const Dict& view, const Dict& row)
{
    const Dict prices = points(view).get_dict(QStringLiteral("unlock"));
    // A price missing from the block reads as 0, which an empty treasury also meets.
    return CharterRules::whole(prices.value(unlocked(row) == 0 ? QStringLiteral("advanced") : QStringLiteral("expert")));
}

QString CharterSkillRules::unlock_reason(const Dict& view, const Dict& row)
{
    const int p = per(view);
    const Dict pts = points(view);
    // The sum, member and skill conditions belong to the Expert unlock; the Advanced one is held
    // back by its price alone.
    if (unlocked(row) == 1) {
        const double sum = pts.value(QStringLiteral("sum")).to_float();
        const double need = pts.value(QStringLiteral("expert_sum")).to_float();
        // The small slack lets a sum of fractions that lands a hair under the target still pass.
        if (sum + 1e-9 < need)
            return QStringLiteral("Expert needs a skill sum of %1; the charter has %2.")
                .arg(CharterRules::money(qint64(std::llround(need))), CharterRules::short_number(sum));
        // The count in the points block is preferred; the length of the member list stands in when
        // it is absent.
        const qint64 members = pts.contains(QStringLiteral("members")) ? CharterRules::whole(pts.value(QStringLiteral("members")))
                                                                        : view.value(QStringLiteral("members")).array().size();
        const qint64 need_members = CharterRules::whole(pts.value(QStringLiteral("expert_members")));
        if (members < need_members) return QStringLiteral("Expert needs %1 members; the charter has %2.").arg(need_members).arg(members);
        for (const Var& r : rows(view)) {
            // A skill without an active value counts as 0 here, unlike in active(), which falls
            // back to the rank. Such a skill therefore holds the Expert unlock back. With 5 per
            // tier, each skill needs 10 active ranks.
            const qint64 a = r.dict().contains(QStringLiteral("active")) ? CharterRules::whole(r.get(QStringLiteral("active"))) : 0;
            if (a < 2 * p) return QStringLiteral("Expert needs every charter skill at Advanced %1 first.").arg(p);
        }
    }
    const qint64 treasury = CharterRules::whole(view.value(QStringLiteral("treasury")));
    const qint64 price = unlock_price(view, row);
    if (treasury < price)
        return QStringLiteral("The treasury holds %1 of %2 Scrip.").arg(CharterRules::money(treasury), CharterRules::money(price));
    return QString();
}

QString CharterSkillRules::where(const Dict& row, int per)
{
    const qint64 r = rank(row, per);
    if (r == 0) return QStringLiteral("Not trained");
    // Counts from r - 1 so that a full tier reads as its last rank: with 5 per tier, rank 5 is
    // Basic 5 and rank 6 is Advanced 1. Rank 0 has to return earlier, as it has no rank to name.
    const qint64 tier = std::min<qint64>((r - 1) / per, 2);
    QString out = QStringLiteral("%1 %2").arg(TIER_WORDS.value(int(tier))).arg((r - 1) % per + 1);
    const qint64 a = active(row, per);
    // The figure is the active total over all tiers, not the place within the tier just named.
    if (r > a) out += QStringLiteral(" (%1 active)").arg(a);
    return out;
}

QString CharterSkillRules::effect(const Dict& row, int per)
{
    // A value sent with the row replaces the fixed tips. A missing sign counts as plus: value 2.5
    // with unit km and 5 per tier reads "+2.50 km at Expert 5."
    if (row.contains(QStringLiteral("value"))) {
        const bool minus = CharterRules::whole(row.value(QStringLiteral("sign")), 1) < 0;
        return QStringLiteral("%1%2 %3 at Expert %4.")
            .arg(minus ? CharterRules::MINUS : QStringLiteral("+"))
            .arg(CharterRules::short_number(row.value(QStringLiteral("value")).to_float()))
            .arg(row.value(QStringLiteral("unit")).to_text())
            .arg(per);
    }
    static const QHash<QString, QString> TIPS{
        {"hangar", "a faster Dreadnought deploy and recall; Expert opens a third Drydock slot."},
        {"outposts", "a higher outpost vision top and more outposts, at Advanced and Expert."},
        {"berths", "more berths at Advanced and Expert."},
        {"storehouse", "more storehouses at Advanced and Expert, and more room in each storehouse tab."},
        {"membership", "raises the member cap with every rank."},
        {"roles", "Basic lets the lead give Wardens more rights; Advanced and Expert open custom roles."},
        {"fees", "a lower job fee on hulls built at the charter's own shipyard, at Advanced and Expert."},
    };
    return TIPS.value(row.value(QStringLiteral("id")).to_text(), QStringLiteral("a charter skill."));
}

QString CharterSkillRules::pips_sentence(const Dict& row, int per)
{
    const qint64 r = rank(row, per);
    const qint64 a = active(row, per);
    const int u = unlocked(row);
    QStringList tiers;
    // Splits one rank over the three tiers: rank 7 with 5 per tier gives 5, 2 and 0. A tier above
    // the unlocked one is marked as locked.
    for (int t = 0; t < 3; ++t)
        tiers << QStringLiteral("%1 %2 of %3%4")
                     .arg(TIER_WORDS[t])
                     .arg(std::clamp<qint64>(r - qint64(t) * per, 0, per))
                     .arg(per)
                     .arg(t > u ? QStringLiteral(" (locked)") : QString());
    return tiers.join(QStringLiteral(", ")) + (r > a ? QStringLiteral(", %1 paused.").arg(r - a) : QStringLiteral("."));
}

QString CharterSkillRules::doctrine_label(const Dict& row)
{
    if (row.contains(QStringLiteral("doctrine_label"))) return row.value(QStringLiteral("doctrine_label")).to_text();
    return CharterRules::words(row.value(QStringLiteral("doctrine")).to_text());
}

QString CharterSkillRules::doctrine_state(const Dict& row, int per)
{
    // On is tested first, since a doctrine can be set and yet not on while its skill has too few
    // active ranks; that case is worded as waiting.
    if (row.get_bool(QStringLiteral("doctrine_on"))) return QStringLiteral("on");
    if (row.get_bool(QStringLiteral("doctrine_set")))
        return QStringLiteral("switched on, waiting for %1 at Advanced %2").arg(label(row)).arg(per);
    return QStringLiteral("off");
}

QString CharterSkillRules::doctrine_description(const Dict& row, int per)
{
    QString text = row.value(QStringLiteral("doctrine_text")).to_text();
    // The closing full stop goes so that the state can follow a semicolon: "Faster docks." becomes
    // "Faster docks; off."
    if (text.endsWith(u'.')) text.chop(1);
    return QStringLiteral("%1; %2.").arg(text, doctrine_state(row, per));
}

bool CharterSkillRules::doctrine_locked(const Dict& row, int per)
{
    // Bars switching on, not switching off: a doctrine already set stays unlocked even after its
    // ranks pause. Otherwise 2 * per active ranks are needed, 10 with 5 per tier.
    return !row.get_bool(QStringLiteral("doctrine_set")) && active(row, per) < 2 * qint64(per);
}

qint64 CharterSkillRules::reset_hours(const Dict& view, double now)
{
    const double at = points(view).value(QStringLiteral("reset_at")).to_float();
    // Rounded up, so a single second left still counts as 1 hour and 0 means that the wait is
    // over. 3601 seconds give 2.
    return at > now ? qint64(std::ceil((at - now) / 3600.0)) : 0;
}

QString CharterSkillRules::reset_text(const Dict& view, double now)
{
    const qint64 h = reset_hours(view, now);
    return h > 0 ? QStringLiteral("Reset in %1 h").arg(h) : QStringLiteral("Reset skills");
}

QString CharterSkillRules::reset_effect(const Dict& view, double now)
{
    const qint64 h = reset_hours(view, now);
    // The wait is named before the lack of ranks, so the tooltip agrees with reset_text, which
    // shows the hours on the button.
    if (h > 0) return QStringLiteral("resets again in %1 h.").arg(h);
    if (!points(view).get_bool(QStringLiteral("can_reset"))) return QStringLiteral("no charter ranks to reset.");
    return QStringLiteral("free: every rank and doctrine switch goes back to the charter's points; unlocks stay paid.");
}

bool CharterSkillRules::reset_enabled(const Dict& view, double now)
{
    return points(view).get_bool(QStringLiteral("can_reset")) && reset_hours(view, now) == 0;
}

Array CharterSkillRules::reset_rows(const Dict& view)
{
    qint64 ranks = 0;
    const int p = per(view);
    // Adds trained ranks, not active ones, so paused ranks are listed among what the reset takes
    // back.
    for (const Var& r : rows(view)) ranks += rank(r.dict(), p);
    return Array{Array{QStringLiteral("Cost"), QStringLiteral("Free")},
                 Array{QStringLiteral("Lost"), QStringLiteral("%1 rank%2 and every doctrine switch").arg(ranks).arg(plural(ranks))},
                 Array{QStringLiteral("Comes back"), QStringLiteral("The charter's points, to train again")},
                 Array{QStringLiteral("Kept"), QStringLiteral("Unlocks stay paid")}};
}

QString CharterSkillRules::reset_refusal(const Dict& view, const QString& charter_id, double now)
{
    // charter_id is the charter the caller began with. It is compared first, because the lead,
    // cooldown and rank answers below would otherwise describe a different charter from the one
    // under review.
    if (CharterTabs::id_of(view) != charter_id) return QStringLiteral("Your charter changed. Open a new review.");
    if (!lead(view)) return QStringLiteral("Only the charter lead can reset skills.");
    if (reset_hours(view, now) > 0) return QStringLiteral("Reset is on cooldown. Check the Skills tab for the time remaining.");
    if (!points(view).get_bool(QStringLiteral("can_reset"))) return QStringLiteral("There are no charter ranks to reset.");
    return QString();
}
