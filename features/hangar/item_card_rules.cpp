/*
 * Turns a module record and the snapshot into the finished contents of the item card, keeping no
 * state between calls. A lookup by id yields a Found, and whether its ship is null then splits the
 * work into a fitted card or a stash card. The card builder reads that, the selected ship and the
 * snapshot, and fills in texts and buttons whose tooltips give the reason when they are disabled.
 * Ids are compared as text and counts go through one clamping reader, so odd snapshot values fall
 * back instead of spreading. The stamp is computed separately from the same Found, so a caller can
 * compare stamps before building again.
 */
#include "hangar/item_card_rules.h"

#include "art/balance_values.h"
#include "art/item_tip.h"
#include "art/module_card.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A count from outside: a finite number held within a sane range, else the fallback.
qint64 count_of(const Var& v, qint64 fallback = 0)
{
    if (!v.is_number()) return fallback;
    const double x = v.to_float();
    // NaN has to be caught here, because clamping would let it through to the integer cast.
    if (!std::isfinite(x)) return fallback;
    // Clamping comes before the cast because converting a double outside the integer's range is
    // undefined. The bound lies just under 2^53, so whole numbers inside it are held exactly.
    // Fractions are cut toward zero: 2.9 gives 2.
    return qint64(std::clamp(x, -9.0e15, 9.0e15));
}

qint64 int_of(const Dict& d, const QString& key, qint64 fallback) { return count_of(d.value(key), fallback); }

ItemCardRules::Button button(const QString& text, bool enabled, const QString& effect, bool primary = false)
{
    ItemCardRules::Button b;
    // Buttons are hidden by default, so assigning the result of this helper is what makes one
    // appear on the card.
    b.shown = true;
    b.text = text;
    b.enabled = enabled;
    b.tip = effect;
    b.primary = primary;
    return b;
}

QString tip_of(const QString& item, const QString& effect) { return Kit::tip(item, effect); }

}  // namespace

const QHash<QString, QString>& ItemCardRules::NEXT()
{
    // Ultimate has no entry, which is how the card knows that no Quanta raise is left; an unknown
    // grade is treated the same way.
    static const QHash<QString, QString> t{
        {"Common", "Uncommon"}, {"Uncommon", "Rare"}, {"Rare", "Legendary"}, {"Legendary", "Ultimate"}};
    return t;
}

const QHash<QString, qint64>& ItemCardRules::COST()
{
    // Each step costs five times the one before it. These are fallbacks for step_cost, which asks
    // the balance values first.
    static const QHash<QString, qint64> t{{"Common", 5}, {"Uncommon", 25}, {"Rare", 125}, {"Legendary", 625}};
    return t;
}

QString ItemCardRules::id_text(const Var& id)
{
    if (id.is_text()) return id.text();
    if (id.is_int()) return QString::number(id.to_int());
    if (id.is_float()) {
        const double x = id.to_float();
        // A whole float must read like the integer it equals, so 42.0 gives "42" and matches an id
        // of 42 or "42". The size limit keeps the cast exact.
        if (std::isfinite(x) && x == std::floor(x) && std::abs(x) < 9.0e15) return QString::number(qint64(x));
        // Seventeen significant digits are enough to keep two different doubles from sharing one
        // text.
        return QString::number(x, 'g', 17);
    }
    return QString();
}

bool ItemCardRules::same_id(const Var& a, const Var& b)
{
    const QString t = id_text(a);
    // An empty text matches nothing, so two records that both lack an id are not taken for the
    // same item.
    return !t.isEmpty() && t == id_text(b);
}

ItemCardRules::Found ItemCardRules::find(const Dict& snap, const Var& item_id)
{
    Found f;
    if (id_text(item_id).isEmpty()) return f;
    for (const Var& ship : snap.get_array(QStringLiteral("ships"))) {
        if (!ship.is_dict()) continue;
        for (const Var& m : ship.dict().get_array(QStringLiteral("fitted"))) {
            if (m.is_dict() && same_id(m.dict().value(QStringLiteral("id")), item_id)) {
                f.item = m.dict();
                f.ship = ship.dict().value(QStringLiteral("id"));
                // A null ship means the stash, so a fitted module whose ship row has no id gets an
                // empty text instead. It still counts as fitted, but its ship can never be found
                // berthed.
                if (f.ship.is_null()) f.ship = Var(QString());
                f.found = true;
                return f;
            }
        }
    }
    for (const Var& m : snap.get_array(QStringLiteral("stash"))) {
        if (m.is_dict() && same_id(m.dict().value(QStringLiteral("id")), item_id)) {
            f.item = m.dict();
            f.found = true;
            return f;
        }
    }
    return f;
}

bool ItemCardRules::berthed(const Dict& snap, const Var& ship)
{
    if (id_text(ship).isEmpty()) return false;
    // The first row with the id decides. A row without `in_space` is read as being in space, so
    // missing data disables berth actions rather than enabling them.
    for (const Var& row : snap.get_array(QStringLiteral("ships")))
        if (row.is_dict() && same_id(row.dict().value(QStringLiteral("id")), ship))
            return !row.dict().get_bool(QStringLiteral("in_space"), true);
    return false;
}

bool ItemCardRules::any_berthed(const Dict& snap)
{
    for (const Var& row : snap.get_array(QStringLiteral("ships")))
        if (row.is_dict() && !row.dict().get_bool(QStringLiteral("in_space"), true)) return true;
    return false;
}

QString ItemCardRules::stamp(const Found& found, const Var& selected, const Dict& snap, qint64 balance_gen)
{
    const Var& materials = snap.value(QStringLiteral("materials"));
    const Var& research = snap.value(QStringLiteral("research"));
    // Position gives each entry its meaning, and absent or malformed materials and research are
    // written as empty dictionaries so that both cases stamp alike. The balance generation is
    // included because step costs and the Scrip price come from the balance values, not from the
    // snapshot.
    const Array list{Var(found.item),
                     found.ship.is_null() ? Var(QString()) : found.ship,
                     Var(int_of(snap, QStringLiteral("quanta"), 0)),
                     Var(int_of(snap, QStringLiteral("scrip"), 0)),
                     Var(snap.get_bool(QStringLiteral("docked"))),
                     materials.is_dict() ? materials : Var(Dict()),
                     research.is_dict() ? research : Var(Dict()),
                     Var(balance_gen),
                     // The berths the rules read: its own ship's, the selected ship's, any ship's.
                     Var(berthed(snap, found.ship)),
                     Var(berthed(snap, selected)),
                     Var(any_berthed(snap))};
    return engine::json::write_text(Var(list));
}

QString ItemCardRules::grade_of(const Dict& item)
{
    const QString g = item.get_text(QStringLiteral("grade"));
    return g.isEmpty() ? QStringLiteral("Common") : g;
}

QString ItemCardRules::capitalised(const QString& id)
{
    QString s = id;
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    // Skipping empty parts guarantees that every word has a first letter to raise; "heavy__laser"
    // becomes "Heavy Laser".
    QStringList words = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& w : words) w[0] = w[0].toUpper();
    return words.join(QLatin1Char(' '));
}

QString ItemCardRules::faction_word(const QString& faction)
{
    const QString word = Pal::faction_name(faction);
    return word.isEmpty() ? capitalised(faction) : word;
}

qint64 ItemCardRules::step_cost(const QString& grade)
{
    // A grade found in neither the balance values nor the table costs 0.
    return Balance::whole(QStringLiteral("rules.QUANTA_STEP.%1").arg(grade), COST().value(grade, 0));
}

qint64 ItemCardRules::quantum_scrip() { return Balance::whole(QStringLiteral("rules.QUANTUM_SCRIP"), QUANTUM_SCRIP); }

QString ItemCardRules::card_words(const Var& item)
{
    const QString words = ItemTip::words(item);
    // Without stats on show there is nothing the description could repeat, so it is returned
    // untouched.
    if (words.isEmpty() || !ModuleCard::has_stats(item)) return words;
    QStringList names;
    QSet<QString> figures;
    // Matches a whole figure with its inner separators, so "1,250.5" is one match, while the full
    // stop after "12." is left out.
    static const QRegularExpression NUMBER(QStringLiteral("\\d+(?:[.,]\\d+)*"));
    auto add_name = [&names](QString n) {
        n = n.trimmed().toLower();
        if (!n.isEmpty() && !names.contains(n)) names << n;
    };
    for (const Var& stat : item.get_array(QStringLiteral("stats"))) {
        if (!stat.is_dict()) continue;
        // The description may name a stat by its shown label, its raw label or its key, so all
        // three are gathered in lower case. A key such as "fire_rate" is stored as "fire rate".
        add_name(ModuleCard::label_of(stat));
        add_name(stat.get_text(QStringLiteral("label")));
        add_name(stat.get_text(QStringLiteral("key")).replace(QLatin1Char('_'), QLatin1Char(' ')));
        auto it = NUMBER.globalMatch(ModuleCard::value_of(stat));
        while (it.hasNext()) figures.insert(it.next().captured(0));
    }
    QStringList kept;
    // Splitting on a point followed by a blank keeps decimals such as 2.5 in one piece.
    for (QString s : words.split(QStringLiteral(". "))) {
        s = s.trimmed();
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        if (s.isEmpty()) continue;
        bool has_number = false, repeats = false;
        auto it = NUMBER.globalMatch(s);
        while (it.hasNext()) {
            has_number = true;
            // Figures are compared as text, so "25" and "25.0" count as different.
            if (figures.contains(it.next().captured(0))) repeats = true;
        }
        // Only a sentence holding a figure can be dropped, either for a figure the stats show or
        // for a stat's name. With a stat "Damage" showing 40, "Deals 40 per hit" and "Damage grows
        // by 5" both go, while "Damage spreads to nearby hulls" stays.
        if (has_number) {
            const QString lower = s.toLower();
            for (const QString& n : names)
                if (lower.contains(n)) repeats = true;
        }
        if (has_number && repeats) continue;
        // Puts back the point that the split or the chop removed.
        kept << s + QLatin1Char('.');
    }
    return kept.join(QLatin1Char(' '));
}

QString ItemCardRules::ship_word(const Dict& snap, const Var& ship)
{
    const Array ships = snap.get_array(QStringLiteral("ships"));
    for (int i = 0; i < ships.size(); ++i) {
        if (!ships[i].is_dict() || !same_id(ships[i].dict().value(QStringLiteral("id")), ship)) continue;
        const Dict& row = ships[i].dict();
        QString name = row.get_text(QStringLiteral("custom_name"));
        if (name.isEmpty()) name = row.get_text(QStringLiteral("name"));
        if (name.isEmpty()) name = QStringLiteral("a ship");
        // The number is the row's place in the whole list, counting malformed rows too; the tenth
        // ship shows 0 and the eleventh 1.
        return QStringLiteral("%1 (%2)").arg(name).arg((i + 1) % 10);
    }
    return QStringLiteral("a ship");
}

QString ItemCardRules::tags_tip(const Dict& item)
{
    const int tier = Pal::rarity_tier(grade_of(item), 1);
    if (ModuleCard::point_item(Var(item)))
        return tip_of(QStringLiteral("Rarity"), QStringLiteral("%1 of 5 notches; improve rarity at the Workbench").arg(tier));
    const bool priced = item.contains(QStringLiteral("grade_step"));
    return tip_of(QStringLiteral("Grade"), QStringLiteral("%1 of 5 notches; a %2 step raises it one grade")
                                               .arg(tier)
                                               .arg(priced ? QStringLiteral("grade") : QStringLiteral("Quantum")));
}

QStringList ItemCardRules::bill_parts(const Var& bill, const Dict& snap)
{
    QStringList parts;
    // A bill that is not a dictionary gives an empty list, which the break-down note then words as
    // "nothing".
    if (!bill.is_dict()) return parts;
    const Dict info = snap.get_dict(QStringLiteral("material_info"));
    for (const auto& [id, count] : bill.dict()) {
        QString name = info.get_dict(id).get_text(QStringLiteral("label"));
        if (name.isEmpty()) name = capitalised(id);
        parts << QStringLiteral("%1 %2").arg(count_of(count)).arg(name);
    }
    return parts;
}

QList<qint64> ItemCardRules::offers(qint64 cost, qint64 held)
{
    QList<qint64> out;
    // The exact shortfall comes first, then the fixed packs, without repeats. Cost 25 with 5 held
    // gives 20, 5, 25; with 20 held the shortfall is itself 5, leaving 5, 25. A shortfall of zero
    // or less is dropped but the packs remain, so the caller checks that Quanta are short before
    // asking.
    for (qint64 q : {cost - held, qint64(5), qint64(25)})
        if (q > 0 && !out.contains(q)) out << q;
    return out;
}

QString ItemCardRules::research_text(const Dict& item, const Dict& snap)
{
    const qint64 points = int_of(item, QStringLiteral("research"), 0);
    const qint64 goal = int_of(snap, QStringLiteral("research_goal"), 100);
    const qint64 held = count_of(snap.get_dict(QStringLiteral("research")).value(item.get_text(QStringLiteral("research_key"))), 0);
    // The points this module would add count toward the goal, but the text shows the amount held
    // before them: 80 held plus 25 against a goal of 100 reads "80 of 100" and promises the copy.
    if (held + points >= goal)
        return QStringLiteral("+%1: that makes a 1-run copy of its blueprint now (%2 of %3).").arg(points).arg(held).arg(goal);
    return QStringLiteral("+%1 toward a 1-run copy of its blueprint: %2 of %3 now.").arg(points).arg(held).arg(goal);
}

ItemCardRules::Card ItemCardRules::card(const Found& found, const Var& selected, const Dict& snap)
{
    Card c;
    const Dict& item = found.item;
    c.fitted = found.fitted();
    const bool own_berth = c.fitted && berthed(snap, found.ship);
    // A fitted module depends on its own ship's berth alone. A stash module is content with the
    // selected ship's berth or that of any other ship.
    c.berthed = c.fitted ? own_berth : (berthed(snap, selected) || any_berthed(snap));
    c.owner = c.fitted ? found.ship : selected;
    const QString grade = grade_of(item);
    const qint64 quanta = int_of(snap, QStringLiteral("quanta"), 0);
    const qint64 scrip = int_of(snap, QStringLiteral("scrip"), 0);
    const Dict materials = snap.get_dict(QStringLiteral("materials"));
    const Var& step = item.value(QStringLiteral("grade_step"));
    const QString not_fitted = QStringLiteral("needs the item fitted first; only equipped items can be raised");

    // Upgrade: the first rule that holds.
    if (ModuleCard::point_item(Var(item))) {
        // No raise button is made for these items; tags_tip points the player to the Workbench
        // instead.
        c.upgrade = Upgrade::Rarity;
    } else if (step.is_dict()) {
        const Dict& s = step.dict();
        // An empty step still takes this branch, so the upgrade stays None and does not fall
        // through to the Quanta raise below.
        if (!s.empty()) {
            c.upgrade = Upgrade::Priced;
            const QString to = s.get_text(QStringLiteral("to"));
            const Dict labels = s.get_dict(QStringLiteral("labels"));
            QStringList parts;
            bool short_of = false;
            const Var& bill = s.value(QStringLiteral("bill"));
            if (bill.is_dict())
                for (const auto& [id, count] : bill.dict()) {
                    QString name = labels.get_text(id);
                    if (name.isEmpty()) name = capitalised(id);
                    const qint64 need = count_of(count), have = count_of(materials.value(id));
                    parts << QStringLiteral("%1 %2 (have %3)").arg(need).arg(name).arg(have);
                    // A single missing material is enough to block the raise, yet the loop goes on
                    // so that the tooltip lists the whole bill with what is held.
                    if (have < need) short_of = true;
                }
            const qint64 step_quanta = int_of(s, QStringLiteral("quanta"), 0);
            if (step_quanta > 0) {
                parts << QStringLiteral("%1 Quanta (have %2)").arg(step_quanta).arg(quanta);
                if (quanta < step_quanta) short_of = true;
            }
            const QString item_text = QStringLiteral("Raise to %1").arg(to);
            QString effect;
            // The tooltip gives the first obstacle in the order fitted, berthed, affordable. The
            // button's enabled test below uses the same three conditions, so a change to one has
            // to be made in the other.
            if (!c.fitted) effect = not_fitted;
            else if (!own_berth) effect = QStringLiteral("dock its ship at Haven first: the bill comes from your stash");
            else if (short_of) effect = QStringLiteral("needs %1").arg(parts.join(QStringLiteral(", ")));
            else effect = QStringLiteral("raises a fitted module to %1 for %2; it never skips a grade").arg(to, parts.join(QStringLiteral(", ")));
            c.raise = button(item_text, c.fitted && own_berth && !short_of, tip_of(item_text, effect), c.fitted);
        }
    } else if (NEXT().contains(grade)) {
        c.upgrade = Upgrade::Quanta;
        const qint64 cost = step_cost(grade);
        const QString next = NEXT().value(grade);
        const QString item_text = QStringLiteral("Raise to %1").arg(next);
        QString effect;
        // Unlike the priced step, this raise asks for no berth; it needs only a fitted module and
        // enough Quanta.
        if (!c.fitted) effect = not_fitted;
        else if (quanta < cost) effect = QStringLiteral("needs %1 Quanta, you have %2").arg(cost).arg(quanta);
        else effect = QStringLiteral("spends %1 Quanta to raise a fitted module one grade; it never skips a grade; you have %2")
                          .arg(cost)
                          .arg(quanta);
        // The button's face carries the cost, while the tooltip's heading keeps the shorter text
        // without it.
        c.raise = button(QStringLiteral("Raise to %1 · %2 Quanta").arg(next).arg(cost), c.fitted && quanta >= cost,
                         tip_of(item_text, effect), c.fitted);
        // Offers depend on the shortfall alone, so they appear for a stash module as well.
        if (quanta < cost) {
            const qint64 price = quantum_scrip();
            for (qint64 q : offers(cost, quanta)) {
                Offer o;
                o.qty = q;
                // With 2 Quanta held toward a cost of 5 and a price of 10000 Scrip, the first
                // offer is 3 for 30000.
                const qint64 total = q * price;
                o.button = button(QStringLiteral("Buy %1").arg(q), scrip >= total,
                                  tip_of(QStringLiteral("Buy %1 %2").arg(q).arg(q == 1 ? QStringLiteral("Quantum") : QStringLiteral("Quanta")),
                                         QStringLiteral("%1 Scrip each: costs %2 Scrip, you have %3").arg(price).arg(total).arg(scrip)));
                c.offers << o;
            }
        }
    }

    // Rank.
    const Var& rank_step = item.value(QStringLiteral("rank_step"));
    if (rank_step.is_dict() && !rank_step.dict().empty()) {
        c.rank_shown = true;
        const QStringList parts = bill_parts(rank_step, snap);
        // The same bill serves both directions: it is worded as the refund for a rank down and as
        // the price for a rank up.
        const QString joined = parts.join(QStringLiteral(", "));
        c.rank_line = QStringLiteral("Rank step: %1.").arg(joined);
        // A material missing from the stash counts as 0, so it blocks the rank up unless the bill
        // asks for none of it.
        bool afforded = true;
        for (const auto& [id, count] : rank_step.dict())
            if (count_of(materials.value(id)) < count_of(count)) afforded = false;
        const qint64 rank = int_of(item, QStringLiteral("rank"), 1);
        const QString down = QStringLiteral("Rank down"), up = QStringLiteral("Rank up");
        // The berth is tested before the rank, so an unberthed rank 1 module is told about the
        // berth first. A missing rank counts as 1.
        if (!c.berthed) c.rank_down = button(down, false, tip_of(down, QStringLiteral("needs the ship berthed at Haven")));
        else if (rank <= 1) c.rank_down = button(down, false, tip_of(down, QStringLiteral("already at rank 1")));
        else c.rank_down = button(down, true, tip_of(down, QStringLiteral("refunds %1").arg(joined)));
        // The rank limit is tested before the materials, so a module at the top is not told to
        // gather more. The tooltip spells out rank 10 itself and must be edited together with
        // RANK_MAX.
        if (!c.berthed) c.rank_up = button(up, false, tip_of(up, QStringLiteral("needs the ship berthed at Haven")));
        else if (rank >= RANK_MAX) c.rank_up = button(up, false, tip_of(up, QStringLiteral("already at rank 10")));
        else if (!afforded) c.rank_up = button(up, false, tip_of(up, QStringLiteral("needs %1 in the stash").arg(joined)));
        else c.rank_up = button(up, true, tip_of(up, QStringLiteral("spends %1").arg(joined)));
    }

    // Repair.
    const qint64 durability = int_of(item, QStringLiteral("durability"), 100);
    const qint64 quality = int_of(item, QStringLiteral("quality"), 100);
    // Missing durability was read as 100, so such a module shows no Repair button at all.
    if (durability < 100) {
        const QString r = QStringLiteral("Repair");
        QString effect;
        // Low quality is reported ahead of the berth because docking would not cure it. A quality
        // of exactly 10 still pays for one repair.
        if (quality < 10) effect = QStringLiteral("quality under 10 cannot be repaired");
        else if (!c.berthed) effect = QStringLiteral("needs the ship berthed at Haven; restores durability to 100 for 10 quality");
        else effect = QStringLiteral("restores durability to 100 for 10 quality");
        c.repair = button(QStringLiteral("Repair: 10 quality"), quality >= 10 && c.berthed, tip_of(r, effect));
    }

    // Remove, or fit and recycle.
    if (c.fitted) {
        c.remove = button(QStringLiteral("Remove"), c.berthed,
                          tip_of(QStringLiteral("Remove"), c.berthed ? QStringLiteral("returns the module to the stash")
                                                                     : QStringLiteral("needs the ship berthed at Haven")));
        // Leaving here keeps the fit and recycle buttons in their hidden default state for a
        // fitted module.
        return c;
    }
    c.fit = button(QStringLiteral("Fit to the selected ship"), c.berthed,
                   tip_of(QStringLiteral("Fit"), c.berthed ? QStringLiteral("puts the module on the selected ship")
                                                           : QStringLiteral("needs a ship berthed at Haven")),
                   true);
    c.recycle = true;
    const QStringList returns = bill_parts(item.value(QStringLiteral("break_down")), snap);
    // The amounts are listed as the record gives them; the 80 percent is wording only and is not
    // applied here.
    c.break_note = QStringLiteral("Returns %1 (80 percent of its bill).")
                       .arg(returns.isEmpty() ? QStringLiteral("nothing") : returns.join(QStringLiteral(", ")));
    c.research_text = research_text(item, snap);
    const QString bd = QStringLiteral("Break down"), rs = QStringLiteral("Research");
    // Starts out enabled; the docked check at the end may still turn it off.
    c.break_down = button(bd, true, tip_of(bd, QStringLiteral("uses the module up; press twice to confirm")));
    const QString faction = item.get_text(QStringLiteral("faction"));
    // Research is refused for these factions wherever the ship is, and the tooltip sends the
    // player to the merchant. One argument fills both places in that text.
    if (FACTION_BLUEPRINTS.contains(faction)) {
        const QString word = faction_word(faction);
        c.research = button(rs, false, tip_of(rs, QStringLiteral("%1 blueprints: %1 merchant. Break it down instead.").arg(word)));
    } else {
        c.research = button(rs, true,
                            tip_of(rs, c.research_text +
                                           QStringLiteral(" Quality, durability, and grade raise the points. Uses the module "
                                                          "up; press twice to confirm.")));
    }
    // Recycling asks for the snapshot's docked flag, not for the berth that fitting and removing
    // use.
    if (!snap.get_bool(QStringLiteral("docked"))) {
        c.dock_note = true;
        for (Button* b : {&c.break_down, &c.research}) {
            // Only a button that is still enabled gets the docking reason. A Research button
            // already refused for its faction keeps that explanation, since docking would not
            // change it.
            if (b->enabled) b->tip = tip_of(b->text, QStringLiteral("needs the ship docked at Haven"));
            b->enabled = false;
        }
    }
    return c;
}
