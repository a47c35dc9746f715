/*
 * Derives the wording and enabled state of ship-wide controls from loosely typed ship and snapshot
 * data, changing nothing. Small readers settle names, berth, free port and module count, and the
 * control builders combine them into a Control holding text, tip and flags. Where several
 * obstacles can apply, each builder tests them in a fixed order and words the first one. The
 * wording and the enabled flag are often worked out from the same conditions separately, so a new
 * condition has to go into both.
 */
#include "fitting/head_rules.h"

#include "fitting/stat_ledger.h"
#include "fitting/well_rules.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {
QString money(qint64 v) { return StatLedger::grouped(v); }
}  // namespace

// The custom name wins, then the ship's own name, then "Ship", which also stands in for a value
// that is not a dictionary.
QString HeadRules::display_name(const Var& ship)
{
    const QString custom = ship.is_dict() ? ship.get_text(QStringLiteral("custom_name")) : QString();
    if (!custom.isEmpty()) return custom;
    return ship.is_dict() ? ship.get_text(QStringLiteral("name"), QStringLiteral("Ship")) : QStringLiteral("Ship");
}

// A ship whose data lacks in_space counts as not berthed, so unknown whereabouts disable the
// actions that need a berth, such as Apply and Unfit all.
bool HeadRules::berthed(const Var& ship)
{
    if (!ship.is_dict() || !ship.has(QStringLiteral("in_space"))) return false;
    return !ship.get_bool(QStringLiteral("in_space"), true);
}

bool HeadRules::carrier(const Var& ship) { return ship.is_dict() && ship.get(QStringLiteral("class_id")).to_int(0) == CARRIER; }

// Place 10 shows 0 and place 11 shows 1 again, so the number is unique only among ten neighbouring
// tabs.
int HeadRules::tab_number(int place) { return place % 10; }

// The length of the whole row decides: with a sixth ship every tab drops to its number, and the
// name remains in the tab's tip.
QString HeadRules::tab_text(int place, const Var& ship, int ships)
{
    if (ships <= TABS_NAMED_MAX) return QStringLiteral("%1  %2").arg(tab_number(place)).arg(display_name(ship));
    return QStringLiteral(" %1 ").arg(tab_number(place));
}

QString HeadRules::tab_tip(int place, const Var& ship)
{
    return Kit::tip(QStringLiteral("%1  %2").arg(tab_number(place)).arg(display_name(ship)), QStringLiteral("shows this ship's fit"));
}

// A missing faction, or one the palette does not know, is worded as humans.
QString HeadRules::faction_word(const Var& ship)
{
    const QString f = ship.is_dict() ? ship.get_dict(QStringLiteral("stats")).get_text(QStringLiteral("faction"), QStringLiteral("humans"))
                                     : QStringLiteral("humans");
    return Pal::is_faction(f) ? Pal::faction_name(f) : Pal::faction_name(QStringLiteral("humans"));
}

QString HeadRules::hull_title(const Var& ship)
{
    const QString name = ship.is_dict() ? ship.get_text(QStringLiteral("name"), QStringLiteral("Ship")) : QStringLiteral("Ship");
    return QStringLiteral("%1 %2 hull").arg(faction_word(ship), name);
}

// Unlike display_name, a ship without a custom name gets the full hull wording with its faction,
// not just its name.
QString HeadRules::title(const Var& ship)
{
    const QString custom = ship.is_dict() ? ship.get_text(QStringLiteral("custom_name")) : QString();
    return custom.isEmpty() ? hull_title(ship) : custom;
}

// The hull is named in the effect only when a custom name has displaced it from the title;
// otherwise it would appear twice.
QString HeadRules::title_tip(const Var& ship)
{
    const QString custom = ship.is_dict() ? ship.get_text(QStringLiteral("custom_name")) : QString();
    return Kit::tip(title(ship), custom.isEmpty() ? QStringLiteral("the ship this sheet fits")
                                                  : QStringLiteral("%1, the ship this sheet fits").arg(hull_title(ship)));
}

// Negative minutes count as zero, and the remainder is padded to two digits: 125 gives "2 h 05
// min".
QString HeadRules::term_left(qint64 minutes)
{
    minutes = std::max<qint64>(0, minutes);
    return QStringLiteral("Term left: %1 h %2 min undocked.").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The region's free_port entry must be an array; a plain true does not count. Having a berth here
// overrides it, so such a port is treated like an ordinary one.
bool HeadRules::free_port(const Dict& snap)
{
    return snap.get_dict(QStringLiteral("region")).value(QStringLiteral("free_port")).is_array() &&
           !snap.get_bool(QStringLiteral("berth_here"));
}

// Counts only dictionary entries, so the result can be smaller than the length of the fitted list.
qint64 HeadRules::fitted_count(const Var& ship)
{
    qint64 n = 0;
    if (!ship.is_dict()) return 0;
    for (const Var& f : ship.get(QStringLiteral("fitted")).array())
        if (f.is_dict()) ++n;
    return n;
}

// Chooses among three states: insured with a better policy on offer, insured with nothing to gain,
// and not insured. The first two must be told apart before the last, since both carry a running
// term to show.
HeadRules::Control HeadRules::insure(const Var& ship, qint64 scrip)
{
    Control c;
    const bool insured = ship.get_bool(QStringLiteral("insured"));
    const bool gain = ship.get_bool(QStringLiteral("reinsure_gain"));
    const qint64 cost = ship.get_int(QStringLiteral("insure_cost"));
    // For an insured ship this is what the current policy pays, with the offer in reinsure_pays;
    // for an uninsured one it is what a new policy would pay.
    const qint64 pays = ship.get_int(QStringLiteral("insure_pays"));
    const qint64 minutes = ship.get_int(QStringLiteral("insure_minutes"));
    const QString term = term_left(minutes);
    const bool docked = berthed(ship);
    // Stays empty when the purchase is possible, and that emptiness is what enables the button.
    // The berth is checked before the money, and having exactly the cost is enough. Each reason
    // ends in "; " because the effect is joined straight after it.
    QString reason;
    if (!docked) reason = QStringLiteral("needs the ship berthed at Haven; ");
    else if (scrip < cost) reason = QStringLiteral("needs %1 Scrip, you have %2; ").arg(money(cost), money(scrip));
    if (insured && gain) {
        c.text = QStringLiteral("Re-insure %1").arg(money(cost));
        c.enabled = reason.isEmpty();
        c.tip = Kit::tip(QStringLiteral("Re-insure"),
                         reason + QStringLiteral("write a new policy for the fit you have now; it replaces the current one. "
                                                 "Costs %1 Scrip, pays up to %2 instead of %3, with a fresh 4 undocked hours")
                                      .arg(money(cost), money(ship.get_int(QStringLiteral("reinsure_pays"))), money(pays)) +
                             QLatin1Char('\n') + term);
    } else if (insured) {
        // The label formats the time itself, so it repeats the clamp at zero: 125 minutes read
        // "Insured 2h 05m".
        c.text = QStringLiteral("Insured %1h %2m").arg(std::max<qint64>(0, minutes) / 60).arg(std::max<qint64>(0, minutes) % 60, 2, 10, QLatin1Char('0'));
        c.enabled = false;
        c.moss = true;
        c.tip = Kit::tip(QStringLiteral("Insured"),
                         QStringLiteral("pays 80 percent of the hull and lost fittings, in Scrip, on its next destruction: "
                                        "up to %1 Scrip, for the fit as insured")
                                 .arg(money(pays)) +
                             QLatin1Char('\n') + term);
    } else {
        c.text = QStringLiteral("Insure %1").arg(money(cost));
        c.enabled = reason.isEmpty();
        c.tip = Kit::tip(QStringLiteral("Insure"),
                         reason + QStringLiteral("costs %1 Scrip and pays up to %2: 80 percent of this hull and any fittings "
                                                 "lost with it, once, within 4 undocked hours")
                                      .arg(money(cost), money(pays)));
    }
    return c;
}

// Looks only at the tempo flag: once on, the button turns into a disabled status. The ship's class
// and berth are not consulted here.
HeadRules::Control HeadRules::tempo(const Var& ship)
{
    Control c;
    const bool on = ship.get_bool(QStringLiteral("tempo"));
    c.text = on ? QStringLiteral("Tempo on") : QStringLiteral("Broadcast Tempo");
    c.enabled = !on;
    c.tip = Kit::tip(QStringLiteral("Broadcast Tempo"),
                     QStringLiteral("one Carrier per fleet broadcasts: allied moves in its sector are 15 percent faster; "
                                    "Jam takes it for that fight"));
    return c;
}

HeadRules::Control HeadRules::unfit_all(const Var& ship, const Dict& snap)
{
    Control c;
    c.text = QStringLiteral("Unfit all");
    const QString moves = QStringLiteral("moves every fitted module on this ship to your stash");
    const bool any = fitted_count(ship) > 0, docked = berthed(ship), port = free_port(snap);
    QString effect;
    // First match wins: nothing fitted, then not berthed, then a free port. The last two still say
    // what the button does; the first leaves that out. The enabled flag below repeats the same
    // three tests and must stay in step with them.
    if (!any) effect = QStringLiteral("needs at least one fitted module");
    else if (!docked) effect = QStringLiteral("needs the ship berthed at Haven; ") + moves;
    else if (port) effect = QStringLiteral("a free port only docks and repairs; ") + moves;
    else effect = moves;
    c.enabled = any && docked && !port;
    c.tip = Kit::tip(QStringLiteral("Unfit all"), effect);
    return c;
}

// Entries that are not dictionaries are skipped, so a position in the result may not match the
// position in the input; the id in each pair is what identifies a fitting.
QList<QPair<QString, QString>> HeadRules::fit_entries(const Var& fittings)
{
    QList<QPair<QString, QString>> out;
    for (const Var& f : fittings.to_array()) {
        if (!f.is_dict()) continue;
        out.append({WellRules::id_text(f.get(QStringLiteral("id"))),
                    QStringLiteral("%1 (%2)").arg(f.get_text(QStringLiteral("name"))).arg(f.get_int(QStringLiteral("count")))});
    }
    return out;
}

// The text is filled only when there is nothing to pick; with saved fittings it stays empty.
HeadRules::Control HeadRules::fit_pick(const Var& ship, bool any)
{
    Control c;
    c.enabled = any;
    c.text = any ? QString() : QStringLiteral("No saved fittings");
    c.tip = Kit::tip(QStringLiteral("Saved fittings"),
                     QStringLiteral("Apply puts the best matching stash modules on a %1 of the same class")
                         .arg(ship.get_text(QStringLiteral("name"), QStringLiteral("Ship"))));
    return c;
}

HeadRules::Control HeadRules::apply(const Var& ship, bool any)
{
    Control c;
    c.text = QStringLiteral("Apply");
    const bool docked = berthed(ship);
    c.enabled = any && docked;
    // The missing fitting is named before the missing berth, so an undocked ship with nothing
    // saved is told to save a fit first.
    c.tip = Kit::tip(QStringLiteral("Apply"), !any      ? QStringLiteral("needs a saved fitting; Save fit makes one")
                                              : !docked ? QStringLiteral("needs the ship berthed at Haven")
                                                        : QStringLiteral("fits the picked saved fitting from the stash"));
    return c;
}

HeadRules::Control HeadRules::remove_fit(bool any)
{
    Control c;
    c.enabled = any;
    c.tip = Kit::tip(QStringLiteral("Delete"), any ? QStringLiteral("deletes the picked saved fitting; the modules stay where they are")
                                                   : QStringLiteral("needs a saved fitting"));
    return c;
}

HeadRules::Control HeadRules::save_fit(const Var& ship, bool picked)
{
    Control c;
    c.text = QStringLiteral("Save fit");
    const bool any = fitted_count(ship) > 0;
    c.enabled = any;
    // Depends only on whether a fitting is picked, not on enabled: a ship with no modules and
    // nothing picked gets a button that is primary yet disabled.
    c.primary = !picked;
    c.tip = Kit::tip(QStringLiteral("Save fit"), any ? QStringLiteral("stores this ship's fitted modules under the name")
                                                     : QStringLiteral("needs at least one fitted module"));
    return c;
}
