/*
 * Turns place keys into names to show, preferring names learned from snapshots over the fixed
 * tables and worded keys. learn_regions fills the shared regions map, and layer reads it, so a
 * key's name can change once a snapshot has been learned. Belt keys are peeled down to the layer
 * they belong to and named after it.
 */
#include "art/place_names.h"

#include "art/title_words.h"

#include <QStringList>

#include <algorithm>

using engine::Var;

const QList<QPair<QString, QString>> PlaceNames::LAYER{
    {"tier-1", "Tier 1"}, {"tier-2", "Tier 2"}, {"tier-3", "Tier 3"}, {"tier-4", "Tier 4"},
    {"tier-5", "Tier 5"}, {"tier-6", "Tier 6"}, {"tutorial", "Tutorial"}};

const QList<QPair<QString, QString>> PlaceNames::BAND{
    {"governed", "Governed"}, {"disputed", "Disputed"}, {"nml", "No Man's Land"}};

namespace {

QString name_in(const QList<QPair<QString, QString>>& table, const QString& key)
{
    for (const auto& row : table) {
        if (row.first == key) return row.second;
    }
    return QString();
}

// A key that is no learned region and no belt.
QString plain_layer(const QString& key)
{
    if (key.startsWith(QLatin1String("rift-"))) {
        const QString rest = key.mid(5);
        bool ok = false;
        const int n = rest.toInt(&ok);
        // toInt also takes a sign, so "rift-+3" is ruled out by the digit check. "rift-3" gives
        // "Rift 3"; "rift-9" gives "a Rift".
        const bool plain_digits = !rest.isEmpty() && std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); });
        return ok && plain_digits && n >= 1 && n <= 6 ? QStringLiteral("Rift ") + rest : QStringLiteral("a Rift");
    }
    if (key.startsWith(QLatin1String("titan-"))) return QStringLiteral("Titan pocket");
    const QString fixed = name_in(PlaceNames::LAYER, key);
    return fixed.isEmpty() ? TitleWords::of(key, true) : fixed;
}

void learn(const QString& id, const QString& name)
{
    // Empty names are not stored, so they cannot hide the fallback wording in layer.
    if (!id.isEmpty() && !name.isEmpty()) PlaceNames::regions.insert(id, name);
}

}  // namespace

bool PlaceNames::is_layer_key(const QString& key) { return !name_in(LAYER, key).isEmpty(); }

void PlaceNames::learn_regions(const Var& snap)
{
    const Var& tac = snap.get("tac");
    if (tac.is_dict() && tac.get("regions").is_array()) {
        for (const Var& row : tac.get("regions").array()) {
            if (row.is_dict()) learn(row.get_text("id"), row.get_text("name"));
        }
    }
    const Var& region = snap.get("region");
    if (!region.is_dict()) return;
    // Learned after the `tac` rows, so on a shared id the current region and its edges replace
    // those names.
    learn(region.get_text("id"), region.get_text("name"));
    for (const Var& edge : region.get("edges").array()) {
        if (edge.is_dict()) learn(edge.get_text("to"), edge.get_text("name"));
    }
}

QString PlaceNames::belt_parent(const QString& key)
{
    if (!key.startsWith(QLatin1String("belt-"))) return key;
    const QString rest = key.mid(5);
    const qsizetype last = rest.lastIndexOf(u'-');
    // Drops the last dash and what follows: "belt-tier-1-4" gives "tier-1". Without a dash past
    // the first character, the rest stays whole.
    return last >= 1 ? rest.left(last) : rest;
}

QString PlaceNames::layer(const QString& full_key)
{
    if (const auto it = regions.constFind(full_key); it != regions.constEnd()) return it.value();
    // Each "belt-" names the belt of the layer after it; the walk is a loop over a key cut to
    // KEY_MAX, so any key costs little.
    QString key = full_key.left(KEY_MAX);
    int belts = 0;
    QString name;
    for (;;) {
        // The uncut key was already looked up above, so the map is asked again only after a belt
        // is peeled off.
        if (belts > 0) {
            if (const auto it = regions.constFind(key); it != regions.constEnd()) {
                name = it.value();
                break;
            }
        }
        if (!key.startsWith(QLatin1String("belt-"))) {
            name = plain_layer(key);
            break;
        }
        // Each pass removes at least "belt-", so the loop ends. "belt-belt-tier-2-1-3" becomes
        // "belt-tier-2-1", then "tier-2", with belts at 2.
        key = belt_parent(key);
        ++belts;
    }
    for (int i = 0; i < belts; ++i) name += QStringLiteral(" asteroid belt");
    return name;
}

QString PlaceNames::band(const QString& key)
{
    const QString fixed = name_in(BAND, key);
    return fixed.isEmpty() ? TitleWords::of(key, true) : fixed;
}
