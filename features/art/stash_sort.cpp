/*
 * Turns slot keys into names, families, filters and sort positions, and applies these to stash
 * items. The functions read the tables at the top: the row order of KIND_NAME becomes TYPE_ORDER,
 * which type_index, the type sort and both taxonomies follow. A picked category and subcategory go
 * through filter_of to one filter key, which keep tests against an item, and pair_of turns such a
 * key back into the pair. There is no state beyond the tables; order sorts the caller's rows in
 * place.
 */
#include "art/stash_sort.h"

#include "art/item_tip.h"
#include "art/title_words.h"
#include "kit/kit.h"

#include <QSet>

#include <algorithm>

using engine::Array;
using engine::Var;

// The keys mix families (defence) with single slot kinds (scanner); keep takes either, because it
// compares the filter with both the item's home and its slot.
const QList<StashSort::Pair> StashSort::FILTERS{
    {"all", "All"},       {"weapon", "Weapons"}, {"defence", "Defense"}, {"offence", "Offense"}, {"utility", "Utility"},
    {"scanner", "Scanner"}, {"armor", "Armor"},  {"shield", "Shield"},   {"drive", "Drive"},     {"hold", "Hold"}};

const QList<StashSort::Pair> StashSort::SORTS{{"newest", "Newest"}, {"type", "Type"},   {"grade", "Grade"},
                                              {"quality", "Quality"}, {"size", "Size"}, {"name", "Name"}};

// The keys must equal what family_of returns: family_taxonomy drops a slot whose family has no row
// here.
const QList<StashSort::Pair> StashSort::FAMILY_ORDER{
    {"weapon", "Weapons"}, {"defence", "Defense"}, {"offence", "Offense"}, {"utility", "Utility"}, {"hull", "Hull fittings"}};

const QList<StashSort::Pair> StashSort::TAB_LABEL{
    {"weapons", "Weapons"},     {"defence", "Defense"},   {"offence", "Offense"},
    {"utility", "Utility"},     {"hull_fittings", "Hull fittings"}, {"uniques", "Uniques"},
    {"materials", "Materials"}, {"modifiers", "Modifiers"}, {"blueprints", "Blueprints"}};

// Row order is behaviour here: it sets the type sort and the order of the subcategories, so a row
// moved or inserted shifts the type_index of those after it.
const QList<StashSort::Pair> StashSort::KIND_NAME{
    {"weapon", "Weapon"},
    {"miner", "Mining laser"},
    {"harvester", "Gas harvester"},
    {"salvager", "Salvager"},
    {"hull_brace", "Armor Repairer"},
    {"hardener", "Hardener"},
    {"shield_recharger", "Shield Booster"},
    {"mender", "Remote Armor Repairer"},
    {"shield_mender", "Remote Shield Booster"},
    {"rib", "Armor Rib"},
    {"reactor", "Reactor"},
    {"damage_amplifier", "Damage Amplifier"},
    {"battery_cell", "Battery Cell"},
    {"targeting_computer", "Targeting Computer"},
    {"grapple", "Grapple"},
    {"jam", "Jammer"},
    {"sensor", "Sensor"},
    {"designator", "Designator"},
    {"spoofer", "Spoofer"},
    {"painter", "Target Painter"},
    {"sapper", "Sapper"},
    {"spool_damper", "Spool Damper"},
    {"thruster", "Thruster"},
    {"scanner", "Scanner"},
    {"mobility", "Mobility Projector"},
    {"suppression", "Suppression Projector"},
    {"interception", "Canopy Projector"},
    {"spine", "Armor Spine"},
    {"drive", "Drive"},
    {"armor", "Armor"},
    {"shield", "Shield"},
    {"hold", "Hold"}};

namespace {

QString label_in(const QList<StashSort::Pair>& rows, const QString& key)
{
    for (const auto& r : rows) {
        if (r.first == key) return r.second;
    }
    return QString();
}

bool has_key(const QList<StashSort::Pair>& rows, const QString& key)
{
    return std::any_of(rows.begin(), rows.end(), [&](const StashSort::Pair& r) { return r.first == key; });
}

int size_of(const Var& item) { return ItemTip::size_class(item.get("class_id")); }

}  // namespace

const QStringList& StashSort::TYPE_ORDER()
{
    static const QStringList order = [] {
        QStringList out;
        for (const auto& r : KIND_NAME) out.append(r.first);
        return out;
    }();
    return order;
}

// The known kinds take 0 to 31, so 99 puts unknown kinds behind them; slot_taxonomy then orders
// those among themselves by key.
int StashSort::type_index(const QString& slot)
{
    const qsizetype i = TYPE_ORDER().indexOf(slot);
    return i < 0 ? 99 : int(i);
}

int StashSort::grade_rank(const QString& grade)
{
    const qsizetype i = GRADES.indexOf(grade);
    return i < 0 ? 0 : int(i);
}

// The weapon slot list decides before the family table does. A slot with no family is its own
// home, which lets keep match it by its own key.
QString StashSort::home(const QString& slot)
{
    const QString family = ItemTip::FAMILY().value(slot);
    if (ItemTip::WEAPON_SLOTS.contains(slot) || family == QLatin1String("weapon")) return QStringLiteral("weapon");
    return family.isEmpty() ? slot : family;
}

QString StashSort::family_of(const QString& slot)
{
    return HULL_SLOTS.contains(slot) ? QStringLiteral("hull") : home(slot);
}

QString StashSort::kind_name(const QString& slot)
{
    const QString name = label_in(KIND_NAME, slot);
    return name.isEmpty() ? TitleWords::of(slot) : name;
}

// A non-empty name in the tabs view wins over TAB_LABEL. A tab found in neither gets its key
// title-cased: spare_parts becomes Spare Parts.
QString StashSort::tab_label(const QString& tab, const Var& tabs_view)
{
    for (const Var& t : tabs_view.get("tabs").array()) {
        if (t.is_dict() && t.get("id").is_text() && t.get_text("id") == tab && !t.get_text("name").isEmpty())
            return t.get_text("name");
    }
    const QString label = label_in(TAB_LABEL, tab);
    return label.isEmpty() ? TitleWords::of(tab) : label;
}

// Lists the five families in fixed order, each with its known kinds even when no item has them,
// then appends kinds found just on the items. Items can add subcategories but no new family.
StashSort::Taxonomy StashSort::family_taxonomy(const Array& items)
{
    Taxonomy out;
    for (const auto& f : FAMILY_ORDER) out.append({f.first, f.second, {}});
    auto add = [&out](const QString& slot) {
        const QString family = family_of(slot);
        for (Category& c : out) {
            if (c.key != family) continue;
            if (!has_key(c.subs, slot)) c.subs.append({slot, kind_name(slot)});
            return;
        }
    };
    for (const QString& slot : TYPE_ORDER()) add(slot);
    for (const Var& item : items) {
        const QString slot = item.get_text("slot");
        if (slot.isEmpty() || TYPE_ORDER().contains(slot)) continue;
        add(slot);
    }
    return out;
}

// Offers the slots that occur among the items, each with the sizes that occur. Sizes gather in a
// set, which has no order of its own, so they are sorted before the labels are made.
StashSort::Taxonomy StashSort::slot_taxonomy(const Array& items)
{
    QStringList slots;
    QHash<QString, QSet<int>> sizes;
    for (const Var& item : items) {
        if (!item.is_dict()) continue;
        const QString slot = item.get_text("slot");
        if (slot.isEmpty()) continue;
        if (!slots.contains(slot)) slots.append(slot);
        sizes[slot].insert(size_of(item));
    }
    std::stable_sort(slots.begin(), slots.end(), [](const QString& a, const QString& b) {
        const int ia = type_index(a), ib = type_index(b);
        if (ia != ib) return ia < ib;
        return a < b;
    });
    Taxonomy out;
    for (const QString& slot : slots) {
        QList<int> classes = sizes.value(slot).values();
        std::sort(classes.begin(), classes.end());
        Category c{slot, kind_name(slot), {}};
        for (int k : classes)
            c.subs.append({QString::number(k), QStringLiteral("%1 (%2)").arg(ItemTip::SIZE_NAMES.at(k), ItemTip::SIZE_TAGS.at(k))});
        out.append(c);
    }
    return out;
}

// The inverse of filter_of. The family test comes before the slot case because weapon is both a
// family and a kind, and it reads as the family: (weapon, all). The key drive becomes (hull,
// drive), and filter_of turns that back into drive. The key system has no category, so it shows as
// all.
StashSort::Pair StashSort::pair_of(const QString& key)
{
    if (key.isEmpty() || key == QLatin1String("all") || key == QLatin1String("system")) return {"all", "all"};
    if (has_key(FAMILY_ORDER, key)) return {key, "all"};
    return {family_of(key), key};
}

QString StashSort::filter_of(const QString& category, const QString& subcategory)
{
    return subcategory == QLatin1String("all") ? category : subcategory;
}

bool StashSort::keep(const Var& item, const QString& slot_filter, const QString& search)
{
    const QString slot = item.get_text("slot");
    const QString group = home(slot);
    // Here system means defence, offence and utility together, less the scanner, which FILTERS
    // offers on its own.
    if (slot_filter == QLatin1String("system")) {
        if (!(group == QLatin1String("defence") || group == QLatin1String("offence") || group == QLatin1String("utility"))
            || slot == QLatin1String("scanner"))
            return false;
    } else if (slot_filter == QLatin1String("hull")) {
        if (!HULL_SLOTS.contains(slot)) return false;
    } else if (slot_filter != QLatin1String("all")) {
        if (group != slot_filter && slot != slot_filter) return false;
    }
    const QString needle = search.trimmed().toLower();
    if (needle.isEmpty()) return true;
    // One string with blanks between the fields, so a search can run across them: "armor rare"
    // finds an item with slot armor and grade Rare.
    const QString hay = QStringList{item.get_text("name"), slot, item.get_text("grade"), item.get_text("faction")}
                            .join(u' ')
                            .toLower();
    return hay.contains(needle);
}

// The sorts differ in direction: type, size and name go up, grade and quality go down, best first.
// Rows equal on those keys fall back to the higher stash position, so the newer comes first; for
// newest, or an unknown sort, that decides everything.
void StashSort::order(QList<SortRow>& rows, const QString& sort, bool reversed)
{
    // Negative: a before b; positive: b before a; 0: equal on the sort's own keys.
    auto keys = [&sort](const Var& a, const Var& b) -> int {
        if (sort == QLatin1String("type")) {
            const int ta = type_index(a.get_text("slot")), tb = type_index(b.get_text("slot"));
            if (ta != tb) return ta < tb ? -1 : 1;
            return QString::compare(a.get_text("name"), b.get_text("name"), Qt::CaseSensitive);
        }
        if (sort == QLatin1String("grade")) {
            const int ga = grade_rank(a.get_text("grade", "Common")), gb = grade_rank(b.get_text("grade", "Common"));
            return ga == gb ? 0 : (ga > gb ? -1 : 1);
        }
        if (sort == QLatin1String("quality")) {
            const double qa = a.get_float("quality", 0.0), qb = b.get_float("quality", 0.0);
            return qa == qb ? 0 : (qa > qb ? -1 : 1);
        }
        if (sort == QLatin1String("size")) {
            const double sa = a.get_float("class_id", 0.0), sb = b.get_float("class_id", 0.0);
            return sa == sb ? 0 : (sa < sb ? -1 : 1);
        }
        if (sort == QLatin1String("name")) return QString::compare(a.get_text("name"), b.get_text("name"), Qt::CaseSensitive);
        return 0;
    };
    std::stable_sort(rows.begin(), rows.end(), [&keys](const SortRow& a, const SortRow& b) {
        const int k = keys(a.second, b.second);
        if (k != 0) return k < 0;
        return a.first > b.first;
    });
    // Reversing the finished list flips the tie-break too: of positions 4 and 7 with equal keys, 7
    // comes first normally and 4 when reversed.
    if (reversed) std::reverse(rows.begin(), rows.end());
}

// The limits are upper bounds: grade Uncommon with quality 60 takes a Common item at 60, but not
// one at 61, nor a Rare one. A negative number sets no bound, and with no limit at all nothing
// matches. Legendary and Ultimate items are refused whatever the limits.
bool StashSort::matches(const Var& item, const QString& grade, int quality, int durability)
{
    if (grade.isEmpty() && quality < 0 && durability < 0) return false;
    QString own = item.get_text("grade");
    if (own.isEmpty()) own = QStringLiteral("Common");
    if (item.get_text("slot").isEmpty() || !MATCH_GRADES.contains(own)) return false;
    if (MATCH_GRADES.contains(grade) && MATCH_GRADES.indexOf(own) > MATCH_GRADES.indexOf(grade)) return false;
    // A missing quality or durability counts as 100, so a bound below 100 leaves the item out.
    if (quality >= 0 && item.get_float("quality", 100.0) > quality) return false;
    if (durability >= 0 && item.get_float("durability", 100.0) > durability) return false;
    return true;
}

QString StashSort::flip_tip(bool reversed)
{
    return reversed ? Kit::tip(QStringLiteral("Reverse the order"),
                               QStringLiteral("on: the stash sort runs the other way. Click to restore it."))
                    : Kit::tip(QStringLiteral("Reverse the order"), QStringLiteral("runs the stash sort the other way round."));
}

// The key class is read as size before the look-up. The fallback is returned without being looked
// up in rows.
QString StashSort::known(const QList<Pair>& rows, const QString& key, const QString& fallback)
{
    const QString k = key == QLatin1String("class") ? QStringLiteral("size") : key;
    return has_key(rows, k) ? k : fallback;
}

// A missing key gives the first row; 0 also comes back for an empty list.
int StashSort::index_of(const QList<Pair>& rows, const QString& key)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].first == key) return i;
    }
    return 0;
}
