/*
 * Builds the text keys that name order books and takes them apart again. A key is a row of fields
 * joined by colons, and a module's starts with mod, slot, faction and grade, followed by optional
 * fields in a fixed order with the size last. The builders and readers depend on that order, so
 * they must change together. An empty result from module_book_key means the item has no exact key,
 * and callers may then use plain_module_key.
 */
#include "market/market_keys.h"

#include "art/gear_icons.h"

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A whole number from an integer, a finite number without a fraction or text of an integer.
bool whole_class(const Var& v, qint64& out)
{
    if (v.is_int()) {
        out = v.to_int();
        return true;
    }
    if (v.is_float()) {
        const double d = v.to_float();
        // Infinity equals its own truncation, so the finite test is what keeps it from the integer
        // cast, where the result would be undefined. 2.0 passes as 2, while 2.5 is refused.
        if (!std::isfinite(d) || d != std::trunc(d)) return false;
        out = qint64(d);
        return true;
    }
    if (v.is_text()) {
        bool ok = false;
        const qint64 n = v.text().trimmed().toLongLong(&ok);
        if (!ok) return false;
        out = n;
        return true;
    }
    return false;
}

}  // namespace

// Used for weapons whose damage_type is none of the three known ones: the family and the end of
// the name then decide. The families must be those module_book_key accepts, or a row can never
// match.
const QList<MarketKeys::WeaponName>& MarketKeys::WEAPON_BOOK_NAMES()
{
    static const QList<WeaponName> names{
        {"gun", "Railgun", "impact"},          {"gun", "Phase Beam", "phase"},
        {"gun", "Plasma Cannon", "plasma"},    {"driver", "Mass Driver", "impact"},
        {"driver", "Phase Driver", "phase"},   {"driver", "Plasma Driver", "plasma"},
        {"lance", "Particle Lance", "impact"}, {"lance", "Phase Lance", "phase"},
        {"lance", "Plasma Lance", "plasma"},
    };
    return names;
}

// Accepts ASCII letters, digits and underscores, with no digit in front. Colons and hyphens are
// refused, so an accepted name cannot add a field to a key or pass for a marked one such as "c-2".
bool MarketKeys::identifier(const QString& text, bool lower_only)
{
    if (text.isEmpty() || text.at(0).isDigit()) return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool lower = u >= 'a' && u <= 'z';
        const bool upper = u >= 'A' && u <= 'Z';
        const bool digit = u >= '0' && u <= '9';
        if (!(lower || digit || u == '_' || (upper && !lower_only))) return false;
    }
    return true;
}

// More lenient than whole_class: a fraction is cut off and an unreadable class becomes 0. A class
// of 2.5 therefore gets no exact key, yet plain_module_key files it under size 2.
int MarketKeys::module_size(const Var& item)
{
    const Var& c = item.is_dict() ? item.dict().value(QStringLiteral("class_id")) : Var();
    qint64 n = 0;
    if (c.is_int()) {
        n = c.to_int();
    } else if (c.is_float()) {
        const double d = c.to_float();
        n = std::isfinite(d) ? qint64(std::trunc(d)) : 0;
    } else if (c.is_text()) {
        bool ok = false;
        n = c.text().trimmed().toLongLong(&ok);
        if (!ok) n = 0;
    }
    // Classes beyond the range are pulled to its nearest end, so a negative one counts as size 0.
    return int(qBound<qint64>(qint64(0), n, qint64(MODULE_SIZES - 1)));
}

QString MarketKeys::module_book_key(const Var& v)
{
    if (!v.is_dict()) return {};
    const Dict& item = v.dict();
    const QString slot = item.get_text(QStringLiteral("slot"));
    const QString faction = item.get_text(QStringLiteral("faction"));
    const QString grade = item.get_text(QStringLiteral("grade"));
    const QString variant = item.get_text(QStringLiteral("variant"));
    const QString unique = item.get_text(QStringLiteral("unique"));
    if (slot == QLatin1String("junk") || !identifier(slot) || !identifier(faction) || !identifier(grade)) return {};
    qint64 cls = 0;
    if (!whole_class(item.value(QStringLiteral("class_id")), cls)) return {};
    const bool plain = variant.isEmpty() || variant == QLatin1String("plain");
    if (!plain && !identifier(variant, true)) return {};
    // A unique is accepted only on a plain variant, so a key never holds both a v- and a u- field.
    if (!unique.isEmpty() && (!plain || !identifier(unique))) return {};
    QString key = QStringLiteral("mod:%1:%2:%3").arg(slot, faction, grade);
    if (slot == QLatin1String("weapon")) {
        const QString family = GearIcons::family_of(item);
        if (family != QLatin1String("gun") && family != QLatin1String("driver") && family != QLatin1String("lance")) return {};
        QString damage;
        const QString type = item.get_text(QStringLiteral("damage_type"));
        // For this faction the damage field is fixed, whatever damage_type says.
        if (faction == QLatin1String("humans")) {
            damage = QStringLiteral("mixed");
        } else if (type == QLatin1String("impact") || type == QLatin1String("phase") || type == QLatin1String("plasma")) {
            damage = type;
        } else {
            const QString name = item.get_text(QStringLiteral("name"));
            for (const WeaponName& w : WEAPON_BOOK_NAMES()) {
                if (family != QLatin1String(w.family)) continue;
                const QString n = QString::fromLatin1(w.name);
                // The space before the name demands a whole-word ending: "Old Phase Lance" matches
                // "Phase Lance", but a longer word that merely ends in those letters does not.
                if (name == n || name.endsWith(u' ' + n)) {
                    damage = QString::fromLatin1(w.damage);
                    break;
                }
            }
        }
        if (damage.isEmpty()) return {};
        key += u':' + damage;
        // A gun gets no family field. A driver of faction humans, grade g and class 2 ends up as
        // "mod:weapon:humans:g:mixed:f-driver:c-2".
        if (family != QLatin1String("gun")) key += QStringLiteral(":f-") + family;
    }
    if (!plain) key += QStringLiteral(":v-") + variant;
    if (!unique.isEmpty()) key += QStringLiteral(":u-") + unique;
    const int size = module_size(item);
    // Size 0 is left unwritten, and key_size reads a missing size field as 0.
    if (size > 0) key += QStringLiteral(":c-%1").arg(size);
    return key;
}

int MarketKeys::key_size(const QString& key)
{
    const QStringList f = key.split(u':');
    // The first four fields are the fixed ones, so a size can only stand from the fifth on; this
    // keeps a grade from being read as a size.
    if (f.size() <= 4 || f.first() != QLatin1String("mod")) return 0;
    const QString& last = f.last();
    if (!last.startsWith(QLatin1String("c-"))) return 0;
    bool ok = false;
    const int n = last.mid(2).toInt(&ok);
    return ok ? n : 0;
}

// Descends through nested dictionaries and arrays and counts the dictionaries with a non-empty
// type. Such an entry counts as 1 and is not searched further, so types nested inside it add
// nothing.
int MarketKeys::count_types(const Var& data)
{
    if (data.is_dict()) {
        if (!data.dict().get_text(QStringLiteral("type")).isEmpty()) return 1;
        int n = 0;
        for (const auto& [k, v] : data.dict()) n += count_types(v);
        return n;
    }
    if (data.is_array()) {
        int n = 0;
        for (const Var& v : data.array()) n += count_types(v);
        return n;
    }
    return 0;
}

// Joins the fields without checking them and leaves out damage, family, variant and unique, so
// modules differing only in those share one key.
QString MarketKeys::plain_module_key(const Dict& item)
{
    QString key = QStringLiteral("mod:%1:%2:%3")
                      .arg(item.get_text(QStringLiteral("slot")), item.get_text(QStringLiteral("faction")),
                           item.get_text(QStringLiteral("grade")));
    const int size = module_size(Var(item));
    if (size > 0) key += QStringLiteral(":c-%1").arg(size);
    return key;
}

// A key without a colon is returned whole.
QString MarketKeys::prefix_of(const QString& key)
{
    const qsizetype at = key.indexOf(u':');
    return at < 0 ? key : key.left(at);
}

QString MarketKeys::part_of(const QString& key)
{
    const QStringList f = key.split(u':');
    // In a blueprint key the name sits behind kind and faction, so the fourth field is taken;
    // other keys have it second. A key that is too short gives an empty text.
    if (f.first() == QLatin1String("bp")) return f.size() > 3 ? f.at(3) : QString();
    return f.size() > 1 ? f.at(1) : QString();
}

QString MarketKeys::material_of(const QString& key)
{
    if (!key.startsWith(QLatin1String("mat:"))) return {};
    const QString id = key.mid(4);
    // A second colon means this is no plain material key, so the result is empty, which
    // material_count turns into 0.
    return id.contains(u':') ? QString() : id;
}
