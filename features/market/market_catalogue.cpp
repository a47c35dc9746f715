/*
 * Turns the server's catalogue tree into a filter taxonomy and files single book keys under it.
 * taxonomy walks the tree once and fills three things together: the rows the filter shows, a map
 * from key prefix to category, and a map from prefix and part to subcategory. cat_of and sub_of
 * then answer from that result alone, so it has to be built again when the tree, the listed keys
 * or the owned set change. All functions are free of stored state.
 */
#include "market/market_catalogue.h"

#include "art/material_groups.h"
#include "art/stash_sort.h"
#include "market/market_keys.h"

#include <QStringList>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

// Spaces are replaced one for one, so two spaces inside a label give two underscores; those at the
// ends are trimmed first.
QString MarketCatalogue::key_of(const QString& label) { return label.trimmed().toLower().replace(u' ', u'_'); }

QString MarketCatalogue::first_type(const Var& slot)
{
    for (const Var& g : slot.get_array(QStringLiteral("groups")))
        for (const Var& r : g.get_array(QStringLiteral("types"))) {
            const QString t = r.get_text(QStringLiteral("type"));
            if (!t.isEmpty()) return t;
        }
    return {};
}

// A category takes one of three forms: dynamic, with slots, or with a plain list of types. Entries
// that are not dictionaries are skipped.
MarketCatalogue::Taxonomy MarketCatalogue::taxonomy(const Array& tree, const Dict& snap, const Array& listed, const Dict& owned)
{
    Taxonomy t;
    const Dict info = snap.get_dict(QStringLiteral("material_info"));
    const auto sub_pair = [](const QString& key, const QString& label) { return Var(Array{Var(key), Var(label)}); };
    for (const Var& c : tree) {
        if (!c.is_dict()) continue;
        const Dict& cat = c.dict();
        const QString label = cat.get_text(QStringLiteral("label"));
        const QString ck = key_of(label);
        Array subs;
        if (cat.get_bool(QStringLiteral("dynamic"))) {
            // Subcategories here are the pieces themselves and are not written to t.subs; sub_of
            // handles this prefix by itself.
            t.cats.insert(QStringLiteral("bp"), ck);
            QStringList seen;
            for (const Var& slot : cat.get_array(QStringLiteral("vendor_slots"))) {
                const QString piece = MarketKeys::part_of(first_type(slot));
                if (piece.isEmpty() || seen.contains(piece)) continue;
                seen << piece;
                const QString sl = slot.get_text(QStringLiteral("label"));
                subs.append(sub_pair(piece, sl.isEmpty() ? piece : sl));
            }
            QStringList keys;
            // Listed and owned keys can name pieces that no vendor slot has, and these are added
            // after the slots' own. `seen` keeps a piece from appearing twice, so a slot's label
            // wins over the generic kind name.
            for (const Var& k : listed) keys << k.to_text();
            keys << owned.keys();
            for (const QString& k : keys) {
                if (!k.startsWith(QLatin1String("bp:"))) continue;
                const QString piece = MarketKeys::part_of(k);
                if (piece.isEmpty() || seen.contains(piece)) continue;
                seen << piece;
                subs.append(sub_pair(piece, StashSort::kind_name(piece)));
            }
        } else if (cat.contains(QStringLiteral("slots"))) {
            const Array sections = cat.get_array(QStringLiteral("sections"));
            QStringList used;
            QStringList labels;
            for (const Var& slot : cat.get_array(QStringLiteral("slots"))) {
                const QString first = first_type(slot);
                if (first.isEmpty()) continue;
                const QString prefix = MarketKeys::prefix_of(first);
                t.cats.insert(prefix, ck);
                const QString section = slot.get_text(QStringLiteral("section"));
                const QString sl = slot.get_text(QStringLiteral("label"));
                // With sections, slots are grouped under their section; without them, each slot's
                // label is a subcategory of its own.
                const QString into = sections.isEmpty() ? key_of(sl) : key_of(section);
                // Inserting replaces an earlier value, so if two slots share a prefix and part,
                // the later one decides.
                t.subs.insert(prefix + u':' + MarketKeys::part_of(first), into);
                if (sections.isEmpty()) {
                    if (!labels.contains(sl)) labels << sl;
                } else if (!used.contains(section)) {
                    used << section;
                }
            }
            // Sections come out in the order the category lists them, not in slot order, and one
            // that no usable slot refers to is left out. Labels keep the order of first
            // appearance.
            if (sections.isEmpty())
                for (const QString& l : labels) subs.append(sub_pair(key_of(l), l));
            else
                for (const Var& s : sections)
                    if (used.contains(s.to_text())) subs.append(sub_pair(key_of(s.to_text()), s.to_text()));
        } else {
            QStringList found;
            for (const Var& row : cat.get_array(QStringLiteral("types"))) {
                const QString key = row.get_text(QStringLiteral("type"));
                if (key.isEmpty()) continue;
                const QString prefix = MarketKeys::prefix_of(key);
                const QString part = MarketKeys::part_of(key);
                t.cats.insert(prefix, ck);
                const QString kind = info.get_dict(part).get_text(QStringLiteral("kind"));
                // A material in several groups makes all of them appear in the filter, but the map
                // holds one value per part, so the last group is the one it is filed under.
                for (const QString& g : MaterialGroups::groups_of(kind)) {
                    t.subs.insert(prefix + u':' + part, key_of(g));
                    if (!found.contains(g)) found << g;
                }
            }
            // Walking the fixed group list gives the filter a steady order, whatever order the
            // types arrived in.
            for (const MaterialGroups::Group& g : MaterialGroups::MATERIAL_GROUPS())
                if (found.contains(g.name)) subs.append(sub_pair(key_of(g.name), g.name));
        }
        t.rows.append(Var(Array{Var(ck), Var(label), Var(subs)}));
    }
    return t;
}

QString MarketCatalogue::cat_of(const Taxonomy& t, const QString& key) { return t.cats.value(MarketKeys::prefix_of(key)); }

QString MarketCatalogue::sub_of(const Taxonomy& t, const QString& key)
{
    const QString prefix = MarketKeys::prefix_of(key);
    const QString at = prefix + u':' + MarketKeys::part_of(key);
    const auto it = t.subs.constFind(at);
    if (it != t.subs.constEnd()) return it.value();
    // For "bp" the part is itself the subcategory key, matching the pairs taxonomy builds. Other
    // unknown keys yield an empty string.
    return prefix == QLatin1String("bp") ? MarketKeys::part_of(key) : QString();
}

// QHash hands out keys in no fixed order; sorting before inserting gives equal maps the same
// sequence.
Dict MarketCatalogue::subs_dict(const Taxonomy& t)
{
    QStringList keys = t.subs.keys();
    std::sort(keys.begin(), keys.end());
    Dict d;
    for (const QString& k : keys) d.insert(k, Var(t.subs.value(k)));
    return d;
}
