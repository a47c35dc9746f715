/*
 * Turns a snapshot and the filter's picks into plain values for the dock: filter groups, arrow
 * steps, labels, tooltips and menu entries. It holds no state, so callers pass the same fleet and
 * picks to each function they want to agree. Picks::keeps is the one test behind both the step and
 * the arrow's state, and it reads classes through class_of just as ship_taxonomy does, so a key
 * offered by the filter matches the rows it came from. Rows of the wrong type are skipped, and
 * missing fields fall back to defaults.
 */
#include "hangar/hangar_ships.h"

#include "hangar/hangar_status.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

constexpr qint64 CLASS_MAX = 99;

// Reads the class as a whole number from 0 to 99: 2.7 gives 2, -3 gives 0, 250 gives 99, and a
// missing or non-numeric id gives 0. The finite test must come before the conversion, because
// clamp lets NaN through and casting NaN to an integer is undefined.
qint64 class_of(const Dict& row)
{
    const Var& v = row.value(QStringLiteral("class_id"));
    if (!v.is_number()) return 0;
    const double x = v.to_float();
    if (!std::isfinite(x)) return 0;
    return qint64(std::clamp(x, 0.0, double(CLASS_MAX)));
}

QString faction_label(const QString& faction)
{
    const QString word = Pal::faction_name(faction);
    if (!word.isEmpty()) return word;
    return faction.left(1).toUpper() + faction.mid(1);
}

// A blank pick counts as "all", so a cleared pick filters nothing.
bool all(const QString& pick) { return pick.isEmpty() || pick == QLatin1String("all"); }

// The ships the picks keep other than the flown one, and whether they keep the flown one.
struct Kept {
    int others = 0;
    bool flown = false;
};

// Tells the flown ship apart by its index, so two rows with equal content still count as two
// ships.
Kept kept_of(const Array& ships, const HangarShips::Picks& picks)
{
    Kept k;
    const int flown = HangarStatus::flown_index(ships);
    for (int i = 0; i < ships.size(); ++i) {
        if (!picks.keeps(ships[i])) continue;
        if (i == flown) k.flown = true;
        else ++k.others;
    }
    return k;
}

}  // namespace

bool HangarShips::Picks::active() const { return !all(category) || !all(sub); }

bool HangarShips::Picks::keeps(const Var& row) const
{
    if (!row.is_dict()) return false;
    const Dict& d = row.dict();
    // The category is compared as text with the clamped class, so "99" also keeps rows with higher
    // ids. The faction is compared by its raw key, not by the label shown.
    return (all(category) || category == QString::number(class_of(d))) &&
           (all(sub) || sub == d.get_text(QStringLiteral("faction")));
}

Array HangarShips::ship_taxonomy(const Array& ships)
{
    QList<qint64> classes;
    QHash<qint64, QStringList> factions;
    for (const Var& row : ships) {
        if (!row.is_dict()) continue;
        const qint64 c = class_of(row.dict());
        if (!classes.contains(c)) classes << c;
        const QString f = row.dict().get_text(QStringLiteral("faction"));
        // A row without a faction still lists its class, only with no entry beneath it. Factions
        // keep the order in which they first appear.
        if (!f.isEmpty() && !factions[c].contains(f)) factions[c] << f;
    }
    std::sort(classes.begin(), classes.end());
    Array out;
    for (qint64 c : classes) {
        Array subs;
        // Each pair holds the key that Picks compares and then the label to show. A class 2 with
        // one faction "humans" becomes ["2", class name, [["humans", label]]].
        for (const QString& f : factions.value(c)) subs.append(Var(Array{Var(f), Var(faction_label(f))}));
        out.append(Var(Array{Var(QString::number(c)), Var(HangarStatus::class_name(c)), Var(subs)}));
    }
    return out;
}

int HangarShips::filtered_step(const Array& ships, const Picks& picks, int step)
{
    // Without a filter the step goes back untouched, size included. With one, only its sign
    // counts, and 0 means forward.
    if (ships.isEmpty() || !picks.active()) return step;
    const int n = int(ships.size());
    const int flown = HangarStatus::flown_index(ships);
    const int dir = step >= 0 ? 1 : -1;
    // Stops at n - 1, so the search goes round once and does not come back to the flown ship.
    for (int k = 1; k < n; ++k) {
        // The remainder of a negative number is negative in C++, hence the second wrap. With 5
        // ships, ship 1 flown and three steps back, -2 % 5 is -2, and adding 5 gives index 3. The
        // result is then -3, an offset that is not wrapped, so whoever applies it has to wrap it.
        const int i = ((flown + dir * k) % n + n) % n;
        if (picks.keeps(ships[i])) return dir * k;
    }
    return 0;
}

QString HangarShips::scope_text(const QString& key)
{
    if (key.isEmpty()) return QString();
    return QStringLiteral("The ship arrows and %1 step only through the ships it keeps.").arg(key);
}

HangarShips::Arrow HangarShips::arrow(bool next, const Array& ships, const Picks& picks, const QString& key,
                                      const QString& empty_text)
{
    const QString item = next ? QStringLiteral("Next ship") : QStringLiteral("Previous ship");
    Arrow a;
    if (ships.size() <= 1) {
        a.tip = Kit::tip(item, QStringLiteral("only one ship is in this fleet."));
        return a;
    }
    const bool active = picks.active();
    // The same condition under which filtered_step finds nothing and returns 0, so a disabled
    // arrow and a step of 0 go together. The fleet size is tested earlier, so a lone ship gets its
    // own explanation and not the filter's.
    if (active && kept_of(ships, picks).others == 0) {
        // The filter keeps no ship to step to (none at all, or the flown one alone).
        a.tip = Kit::tip(item, empty_text);
        return a;
    }
    a.enabled = true;
    // Fills the gap in the sentence, as in "the next ship the filter keeps in your fleet". The
    // previous arrow shows the key with "Shift+" in front, but stays blank when unbound so that no
    // bare "Shift+" appears.
    const QString kept = active ? QStringLiteral(" the filter keeps") : QString();
    if (next)
        a.tip = Kit::tip(item, QStringLiteral("take control of the next ship%1 in your fleet.").arg(kept), key);
    else
        a.tip = Kit::tip(item, QStringLiteral("take control of the ship%1 before this one in your fleet.").arg(kept),
                         key.isEmpty() ? QString() : QStringLiteral("Shift+") + key);
    return a;
}

qint64 HangarShips::hold_count(const Dict& snap)
{
    const Var& h = snap.value(QStringLiteral("hold"));
    if (!h.is_dict()) return 0;
    double n = 0.0;
    for (const auto& [key, value] : h.dict()) {
        // "items" counts its list entries, while every other key adds its own amount; negative and
        // non-finite amounts add nothing. An ore amount of 12.5, a gas amount of -3 and two items
        // make 14.5, returned as 14.
        if (key == QLatin1String("items")) n += value.is_array() ? double(value.array().size()) : 0.0;
        else if (value.is_number() && std::isfinite(value.to_float())) n += std::max(0.0, value.to_float());
    }
    // The cap keeps even an infinite sum within the range of qint64, where the cast would
    // otherwise be undefined.
    return qint64(std::min(n, 9.0e15));
}

QString HangarShips::deposit_text(qint64 count)
{
    return count > 0 ? QStringLiteral("Deposit hold (%1)").arg(count) : QStringLiteral("Deposit hold");
}

QString HangarShips::deposit_tip(qint64 count)
{
    return Kit::tip(QStringLiteral("Deposit hold"), count > 0 ? QStringLiteral("move every hold into the stash at this station.")
                                                              : QStringLiteral("the holds are empty."));
}

QString HangarShips::deploy_text(const Dict& snap)
{
    const Var& h = snap.value(QStringLiteral("hangar"));
    // A missing or non-numeric count is taken as one spare hull, so the button reads "Deploy"
    // until the snapshot says there is none.
    const double spare = h.is_number() ? h.to_float() : 1.0;
    return spare > 0.0 ? QStringLiteral("Deploy") : QStringLiteral("Build hull");
}

Array HangarShips::routes(const Dict& snap)
{
    Array out;
    const Var& er = snap.value(QStringLiteral("enclave_routes"));
    // Rows already found are held back until the routes are ready. home() does not wait for this
    // flag.
    if (!er.is_dict() || !er.dict().get_bool(QStringLiteral("ready"))) return out;
    const Var& found = er.dict().value(QStringLiteral("found"));
    if (!found.is_array()) return out;
    for (const Var& row : found.array())
        if (row.is_dict() && !row.dict().get_text(QStringLiteral("faction")).isEmpty()) out.append(row);
    return out;
}

bool HangarShips::home(const Dict& snap)
{
    const Var& er = snap.value(QStringLiteral("enclave_routes"));
    return er.is_dict() && er.dict().get_bool(QStringLiteral("home"));
}

QString HangarShips::route_name(const Dict& row)
{
    const QString name = row.get_text(QStringLiteral("name"));
    if (!name.isEmpty()) return name;
    const QString f = row.get_text(QStringLiteral("faction"));
    const QString word = Pal::faction_name(f);
    return QStringLiteral("%1 Enclave").arg(word.isEmpty() ? f : word);
}

QString HangarShips::more_tip(qsizetype routes, bool home)
{
    // Routes win over the way home: with both, the tooltip speaks of the Enclaves only.
    if (routes > 0) return Kit::tip(QStringLiteral("More"), QStringLiteral("Deploy a spare hull, or travel to an Enclave you have found."));
    if (home) return Kit::tip(QStringLiteral("More"), QStringLiteral("Deploy a spare hull, or travel back to Haven."));
    return Kit::tip(QStringLiteral("More"), QStringLiteral("Deploy a spare hull."));
}

QList<HangarShips::Entry> HangarShips::entries(const Dict& snap)
{
    QList<Entry> out;
    Entry deploy;
    deploy.id = DEPLOY_ID;
    deploy.text = deploy_text(snap);
    deploy.icon = QStringLiteral("rocket-launch");
    deploy.service = QStringLiteral("deploy");
    out << deploy;
    const Array found = routes(snap);
    const bool back = home(snap);
    // Leaves before the separator is added, so the menu does not end in a bare line.
    if (found.isEmpty() && !back) return out;
    Entry sep;
    sep.separator = true;
    // Entry's default id is DEPLOY_ID, so the separator needs one of its own that no action uses.
    sep.id = -1;
    out << sep;
    if (back) {
        Entry e;
        e.id = HOME_ID;
        e.text = QStringLiteral("Travel to Haven");
        e.icon = QStringLiteral("hexagon");
        e.tip = Kit::tip(e.text, QStringLiteral("free, back to Haven. It undocks the fleet first."));
        e.service = QStringLiteral("enclave:home");
        out << e;
    }
    for (int i = 0; i < found.size(); ++i) {
        const Dict& row = found[i].dict();
        Entry e;
        // The id is 100 plus the position in routes(), so it can be mapped back only against the
        // same snapshot. The service text carries the faction itself and does not depend on the
        // position.
        e.id = ROUTE_ID + i;
        e.text = QStringLiteral("Travel to ") + route_name(row);
        e.icon = QStringLiteral("rocket-launch");
        e.tip = Kit::tip(e.text, QStringLiteral("free, from this Haven: the route opened when you entered the Enclave "
                                                "through its wandering door. It undocks the fleet first."));
        e.service = QStringLiteral("enclave:") + row.get_text(QStringLiteral("faction"));
        out << e;
    }
    return out;
}
