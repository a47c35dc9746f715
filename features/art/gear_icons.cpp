/*
 * Holds the wording, colours and line art for ship gear, and reads the state of the powers that
 * gear gives. Keys from items pass through kind_of or family_of, which turn aliases into the keys
 * the tables use; _glyph_key joins both steps for icons. Drawing goes from a key to a Glyph of
 * strokes in a unit square and on to paint_strokes, either at once through draw or later through a
 * GlyphTexture. Power state is read from the ship dictionary on each call, so only the fixed
 * tables are held here.
 */
#include "art/gear_icons.h"

#include "art/title_words.h"
#include "kit/kit.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <cmath>
#include <numbers>

using engine::Dict;
using engine::Var;

// The same keys as KINDS in a fixed order, since a QHash iterates in no set order. A new kind
// needs an entry in both.
const QStringList GearIcons::KIND_ORDER{
    "hardener", "shield_recharger", "damage_amplifier", "battery_cell", "targeting_computer",
    "thruster", "designator", "spoofer", "painter", "sapper", "spool_damper"};

// The third text is the op of a row in POWERS, and is empty for a kind that has no power.
const QHash<QString, GearIcons::KindRow> GearIcons::KINDS{
    {"hardener", {"Hardener", "Defense", "harden"}},
    {"shield_recharger", {"Shield Booster", "Defense", "recharge"}},
    {"damage_amplifier", {"Damage Amplifier", "Offense", ""}},
    {"battery_cell", {"Battery Cell", "Offense", ""}},
    {"targeting_computer", {"Targeting Computer", "Offense", ""}},
    {"thruster", {"Thruster", "Utility", "burn"}},
    {"designator", {"Designator", "Utility", "mark"}},
    {"spoofer", {"Spoofer", "Utility", "spoof"}},
    {"painter", {"Target Painter", "Utility", "paint"}},
    {"sapper", {"Sapper", "Utility", "drain"}},
    {"spool_damper", {"Spool Damper", "Utility", "drag"}}};

// kind_of lowers its key and tries KINDS first, so an alias must be lower case and must not be a
// KINDS key itself. The lookup is done once, without chaining, so each target has to be a KINDS
// key.
const QHash<QString, QString> GearIcons::KIND_ALIAS{
    {"kind_1", "hardener"}, {"kind_2", "shield_recharger"}, {"shield_booster", "shield_recharger"},
    {"booster", "shield_recharger"}, {"kind_3", "damage_amplifier"}, {"amplifier", "damage_amplifier"},
    {"kind_4", "battery_cell"}, {"kind_5", "thruster"}, {"kind_6", "targeting_computer"},
    {"targeter", "targeting_computer"}, {"kind_7", "designator"}, {"target_painter", "designator"},
    {"kind_8", "spoofer"}, {"sensor_dampener", "spoofer"}, {"dampener", "spoofer"},
    {"damper", "spool_damper"}};

// op also forms the flat ship fields, such as burn_cd_at. The tone word must be one that
// GearIcons::tone knows, or the colour falls back to INK_300. power_row and power_for_key return
// the first match, so a repeated op or key would hide the later row.
const QList<GearIcons::PowerRow> GearIcons::POWERS{
    {"harden", "Harden", "hardener", "harden", "moss",
     "a resist burst against one damage type, set with the type button beside Harden."},
    {"recharge", "Recharge", "shield_recharger", "recharge", "shield",
     "refills the shield each cycle while on, for battery; Jam silences it. Press again to stop."},
    {"burn", "Burn", "thruster", "burn", "sea",
     "a burst of speed that breaks a Grapple on the ship; evasion drops while it burns."},
    {"mark", "Mark", "designator", "mark", "flare",
     "the locked target takes more damage from every source, NPCs included."},
    {"spoof", "Spoof", "spoofer", "spoof", "lilac",
     "the locked target locks slower; repeats on one target follow the Jam ladder."},
    {"paint", "Paint", "painter", "paint", "flare",
     "the locked target counts as one class larger for locks and evasion for a few seconds."},
    {"drain", "Drain", "sapper", "drain", "lilac",
     "while on, takes the locked target's battery each cycle for some of yours; ordinary NPCs have none. "
     "Press again to stop."},
    {"drag", "Drag", "spool_damper", "drag", "lilac",
     "the locked target's wing spools slower for a few seconds; repeats follow the Jam ladder."}};

const QHash<QString, QString> GearIcons::FAMILY_NAME{{"gun", "Gun"}, {"lance", "Lance"}, {"driver", "Driver"}};

// Used by both family_of and _glyph_key; a family not listed here passes through them unchanged.
const QHash<QString, QString> GearIcons::FAMILY_ALIAS{
    {"fam_1", "driver"}, {"launcher", "driver"}, {"fam_2", "lance"}, {"beam", "lance"}};

const QHash<QString, QString> GearIcons::FAMILY_TIP{
    {"gun", "the standard weapon, in Rapid, Standard and Heavy profiles."},
    {"lance", "steady pulses that cost more battery; strong against hull, weaker on shields."},
    {"driver", "heavy volleys on a long cycle; part of each hit goes past the shield to the hull."}};

const QHash<QString, QString> GearIcons::VARIANT_NAME{
    {"heavy", "Heavy"}, {"light", "Light"}, {"splitter", "Splitter"}, {"reactive", "Reactive"},
    {"bulwark", "Bulwark"}, {"auto", "Auto"}, {"chain", "Chain"}, {"echo", "Echo"}};

// card_rows puts another sentence straight after the tip, so each entry ends with a full stop.
const QHash<QString, QString> GearIcons::VARIANT_TIP{
    {"heavy", "the main stat is stronger and the second stat weaker."},
    {"light", "the second stat is better and the main stat lower."},
    {"splitter", "hits two locked targets at once, each for less."},
    {"reactive", "its resist leans toward the last damage type taken."},
    {"bulwark", "no refill pause after hits, on a smaller pool."},
    {"auto", "fires on its own at a higher hull mark, restoring less."},
    {"chain", "repairs two allies at once, each for less."},
    {"echo", "its target locks slower for a while after the silence ends."}};

const QHash<QString, QString> GearIcons::UNIQUE_NAME{
    {"bloodfire", "Bloodfire"}, {"overload", "Overload"}, {"aegis", "Aegis"}, {"mirror", "Mirror"},
    {"bastion", "Bastion"}, {"last_stand", "Last Stand"}, {"prism", "Prism"}, {"lifeline", "Lifeline"},
    {"siphon", "Siphon"}, {"coral", "Coral"}, {"null", "Null"}, {"lantern", "Lantern"}};

namespace GlyphStrokes {

// Points are fractions of the icon's box, with (0, 0) at the top left and y growing downwards.
// paint_strokes scales them to the target rectangle.
GlyphStroke line(std::initializer_list<QPointF> pts)
{
    GlyphStroke s;
    s.points = pts;
    return s;
}

// Draws the curve as 20 straight segments with both ends included. Angles are in radians and, as y
// grows downwards, increase clockwise on screen: -PI/2 to 0 runs from the top to the right.
GlyphStroke arc(QPointF c, double r, double a0, double a1)
{
    GlyphStroke s;
    for (int i = 0; i <= 20; ++i) {
        const double a = a0 + (a1 - a0) * i / 20.0;
        s.points.emplace_back(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return s;
}

// A full turn in steps of 18 degrees. The last point lands on the first, so the open polyline
// looks closed.
GlyphStroke ring(QPointF c, double r)
{
    return arc(c, r, 0.0, 2.0 * std::numbers::pi);
}

// Leaves points empty: the dot flag alone sends paint_strokes to its filled circle. The radius is
// a fraction of the box's width.
GlyphStroke dot(QPointF c, double r)
{
    GlyphStroke s;
    s.dot = true;
    s.centre = c;
    s.radius = r;
    return s;
}

GlyphStroke shield_outline()
{
    // The first point is repeated at the end because paint_strokes draws open polylines and closes
    // nothing itself.
    return line({{0.5, 0.08}, {0.86, 0.22}, {0.82, 0.56}, {0.5, 0.92}, {0.18, 0.56}, {0.14, 0.22}, {0.5, 0.08}});
}

}  // namespace GlyphStrokes

namespace {

using namespace GlyphStrokes;

const QHash<QString, Glyph>& glyphs()
{
    constexpr double PI = std::numbers::pi;
    // Built on the first call and shared afterwards. Keys must be in resolved form, a KINDS key or
    // a family after FAMILY_ALIAS, because _glyph_key looks up nothing else.
    static const QHash<QString, Glyph> table{
        {"hardener", {shield_outline(), line({{0.5, 0.3}, {0.64, 0.48}, {0.5, 0.66}, {0.36, 0.48}, {0.5, 0.3}})}},
        {"shield_recharger",
         {shield_outline(), line({{0.34, 0.58}, {0.5, 0.4}, {0.66, 0.58}}), line({{0.5, 0.4}, {0.5, 0.72}})}},
        {"damage_amplifier",
         {line({{0.22, 0.46}, {0.5, 0.18}, {0.78, 0.46}}), line({{0.22, 0.7}, {0.5, 0.42}, {0.78, 0.7}}),
          line({{0.22, 0.86}, {0.78, 0.86}})}},
        {"battery_cell",
         {line({{0.14, 0.3}, {0.8, 0.3}, {0.8, 0.7}, {0.14, 0.7}, {0.14, 0.3}}),
          line({{0.8, 0.42}, {0.88, 0.42}, {0.88, 0.58}, {0.8, 0.58}}),
          line({{0.5, 0.36}, {0.4, 0.52}, {0.54, 0.5}, {0.44, 0.64}})}},
        {"targeting_computer",
         {ring({0.5, 0.5}, 0.3), line({{0.5, 0.06}, {0.5, 0.28}}), line({{0.5, 0.72}, {0.5, 0.94}}),
          line({{0.06, 0.5}, {0.28, 0.5}}), line({{0.72, 0.5}, {0.94, 0.5}}), dot({0.5, 0.5}, 0.06)}},
        {"thruster",
         {line({{0.5, 0.12}, {0.7, 0.4}, {0.62, 0.56}, {0.38, 0.56}, {0.3, 0.4}, {0.5, 0.12}}),
          line({{0.4, 0.68}, {0.36, 0.88}}), line({{0.5, 0.68}, {0.5, 0.92}}), line({{0.6, 0.68}, {0.64, 0.88}})}},
        {"designator",
         {ring({0.5, 0.64}, 0.24), line({{0.36, 0.1}, {0.64, 0.1}, {0.5, 0.34}, {0.36, 0.1}}), dot({0.5, 0.64}, 0.06)}},
        {"spoofer",
         {arc({0.3, 0.7}, 0.2, -PI / 2, 0.0), arc({0.3, 0.7}, 0.4, -PI / 2, 0.0),
          arc({0.3, 0.7}, 0.6, -0.42 * PI, -0.08 * PI), line({{0.16, 0.16}, {0.86, 0.86}}), dot({0.3, 0.7}, 0.06)}},
        {"painter",
         {ring({0.62, 0.38}, 0.24), line({{0.08, 0.92}, {0.5, 0.5}}), line({{0.14, 0.7}, {0.3, 0.86}}),
          dot({0.62, 0.38}, 0.06)}},
        {"sapper",
         {line({{0.14, 0.14}, {0.7, 0.14}, {0.7, 0.48}, {0.14, 0.48}, {0.14, 0.14}}),
          line({{0.7, 0.24}, {0.78, 0.24}, {0.78, 0.38}, {0.7, 0.38}}),
          line({{0.42, 0.6}, {0.3, 0.78}, {0.42, 0.9}, {0.54, 0.78}, {0.42, 0.6}})}},
        {"spool_damper",
         {ring({0.5, 0.5}, 0.3), ring({0.5, 0.5}, 0.14), line({{0.14, 0.86}, {0.86, 0.14}}), dot({0.5, 0.5}, 0.05)}},
        {"lance",
         {line({{0.1, 0.62}, {0.42, 0.62}, {0.42, 0.38}, {0.1, 0.38}, {0.1, 0.62}}), line({{0.42, 0.5}, {0.92, 0.5}}),
          line({{0.56, 0.4}, {0.56, 0.6}}), line({{0.72, 0.42}, {0.72, 0.58}})}},
        {"driver",
         {line({{0.12, 0.38}, {0.6, 0.38}, {0.88, 0.5}, {0.6, 0.62}, {0.12, 0.62}, {0.12, 0.38}}),
          line({{0.26, 0.38}, {0.26, 0.62}}), line({{0.04, 0.5}, {0.12, 0.5}})}}};
    return table;
}

QColor modulated(const QColor& tone, const QColor& by)
{
    // Multiplies channel by channel, so white leaves the tone as it is and an alpha of 0.5 halves
    // its opacity.
    return QColor::fromRgbF(tone.redF() * by.redF(), tone.greenF() * by.greenF(), tone.blueF() * by.blueF(),
                            tone.alphaF() * by.alphaF());
}

}  // namespace

// ---- words ----

QString GearIcons::kind_of(const QString& key)
{
    // Spaces and case are ignored: " Booster " becomes booster and then, through the alias table,
    // shield_recharger. An unknown key gives an empty string, which item_kind and _glyph_key test
    // for.
    const QString k = key.trimmed().toLower();
    if (KINDS.contains(k))
        return k;
    return KIND_ALIAS.value(k);
}

// The slot is the second choice, used when kind is empty or unknown: an unknown kind with slot
// kind_5 gives thruster.
QString GearIcons::item_kind(const Dict& item)
{
    const QString k = kind_of(item.get_text("kind"));
    return k.isEmpty() ? kind_of(item.get_text("slot")) : k;
}

// An item without a family counts as a gun when its slot is weapon, and otherwise has no family.
// An unknown family is kept in lower case, so card_rows can still show a row for it.
QString GearIcons::family_of(const Dict& item)
{
    const QString f = item.get_text("family").trimmed().toLower();
    if (f.isEmpty())
        return item.get_text("slot") == "weapon" ? QStringLiteral("gun") : QString();
    return FAMILY_ALIAS.value(f, f);
}

// ---- powers ----

Dict GearIcons::_row_dict(const PowerRow& row)
{
    // tone reads its word back from this dictionary, so the key names here and there must agree.
    return Dict{{"op", row.op}, {"word", row.word}, {"kind", row.kind},
                {"key", row.key}, {"tone", row.tone}, {"effect", row.effect}};
}

// No match gives an empty dictionary, so callers must be ready for a row without fields.
Dict GearIcons::power_row(const QString& op)
{
    for (const PowerRow& row : POWERS)
        if (row.op == op)
            return _row_dict(row);
    return Dict();
}

Dict GearIcons::power_for_key(const QString& action)
{
    if (action.isEmpty())
        return Dict();
    for (const PowerRow& row : POWERS)
        if (row.key == action)
            return _row_dict(row);
    return Dict();
}

QColor GearIcons::tone(const Dict& row)
{
    const QString word = row.get_text("tone");
    if (word == "moss")
        return Pal::MOSS;
    if (word == "shield")
        return Pal::SHIELD;
    if (word == "sea")
        return Pal::SEA;
    if (word == "flare")
        return Pal::FLARE;
    if (word == "lilac")
        return Pal::LILAC;
    return Pal::INK_300;
}

// Accepts two layouts, tried field by field. For op burn and field cd_at, the entry cd_at inside
// powers, burn wins, then burn_cd_at on the ship itself, then the fallback. A nested entry that
// lacks the field does not block the flat one.
Var GearIcons::power_value(const Dict& ship, const QString& op, const QString& field, const Var& fallback)
{
    const Var& powers = ship.value("powers");
    if (powers.is_dict()) {
        const Var& entry = powers.get(op);
        if (entry.is_dict() && entry.has(field))
            return entry.get(field);
    }
    const QString flat = op + "_" + field;
    if (ship.contains(flat))
        return ship.value(flat);
    return fallback;
}

// A value that is not a number, not finite, zero or negative means that no time is running and
// gives 0. The rest go through Kit::left_of, with a negative result raised to 0, so callers can
// test for more than 0.
double GearIcons::_left(const Var& at)
{
    if (!at.is_number())
        return 0.0;
    const double v = at.to_float(0.0);
    if (!std::isfinite(v) || v <= 0.0)
        return 0.0;
    return std::max(0.0, Kit::left_of(at));
}

double GearIcons::power_left(const Dict& ship, const QString& op)
{
    return _left(power_value(ship, op, "at", Var()));
}

double GearIcons::power_cd_left(const Dict& ship, const QString& op)
{
    return _left(power_value(ship, op, "cd_at", Var()));
}

// Time left wins over the flag. The flag covers a power without an end time: a ship with drain_on
// true and no drain_at counts as on.
bool GearIcons::power_on(const Dict& ship, const QString& op)
{
    if (power_left(ship, op) > 0.0)
        return true;
    return power_value(ship, op, "on", Var(false)).to_bool(false);
}

// ---- card rows ----

QList<GearIcons::CardRow> GearIcons::card_rows(const Dict& item)
{
    // Adds rows in the order Family, Variant, Unique and skips what the item lacks. Labels carried
    // by the item come before the tables, and a key found in neither is worded by TitleWords::of,
    // so an unknown variant or unique still gets a row.
    QList<CardRow> rows;
    const QString family = family_of(item);
    if (!family.isEmpty()) {
        QString word;
        // Presence decides here, so an empty family_label is used as it is. The variant and unique
        // labels below fall back to the tables when empty.
        if (item.contains("family_label"))
            word = item.get_text("family_label");
        else
            word = FAMILY_NAME.value(family, TitleWords::of(family));
        rows.append({"Family", word, Kit::tip(word, FAMILY_TIP.value(family, "a weapon family."))});
    }
    const QString variant = item.get_text("variant").trimmed().toLower();
    // The word plain is treated the same as no variant.
    if (!variant.isEmpty() && variant != "plain") {
        QString word = item.get_text("variant_label");
        if (word.isEmpty())
            word = VARIANT_NAME.value(variant, TitleWords::of(variant));
        QString effect = item.get_text("variant_tip");
        if (effect.isEmpty())
            effect = VARIANT_TIP.value(variant, "a variant with its own trade-off.");
        rows.append({"Variant", word, Kit::tip(word, effect + " Fixed for the item's life.")});
    }
    const QString unique = item.get_text("unique").trimmed().toLower();
    if (!unique.isEmpty()) {
        QString word = item.get_text("unique_name");
        if (word.isEmpty())
            word = UNIQUE_NAME.value(unique, TitleWords::of(unique));
        QString rule = item.get_text("unique_rule").trimmed();
        QString effect;
        if (!rule.isEmpty()) {
            // Takes off one closing full stop before adding ". ", so a rule reads the same whether
            // or not it came with one.
            if (rule.endsWith('.'))
                rule.chop(1);
            effect = rule + ". ";
        }
        effect += "A fixed rule line; no modifier changes it.";
        rows.append({"Unique", word, Kit::tip(word, effect)});
    }
    return rows;
}

// ---- glyphs ----

QString GearIcons::_glyph_key(const QString& key)
{
    // Kinds are tried before families. With beam, kind_of finds nothing, the family alias gives
    // lance, and the table has it. With gun the key passes through unchanged but has no drawing,
    // so the result is empty. A key that is returned is sure to be in the table.
    QString k = kind_of(key);
    if (k.isEmpty()) {
        const QString lower = key.toLower();
        k = FAMILY_ALIAS.value(lower, lower);
    }
    return glyphs().contains(k) ? k : QString();
}

Glyph GearIcons::glyph(const QString& key)
{
    const QString k = _glyph_key(key);
    return k.isEmpty() ? Glyph() : glyphs().value(k);
}

bool GearIcons::has_icon(const QString& key)
{
    return !_glyph_key(key).isEmpty();
}

void GearIcons::paint_strokes(QPainter& canvas, const Glyph& strokes, const QRectF& rect, const QColor& colour)
{
    // A twelfth of the width, so a box 24 wide gets a line of 2. Below a width of 15 the floor of
    // 1.25 takes over and keeps small icons legible.
    const double width = std::max(1.25, rect.width() / 12.0);
    auto map = [&](const QPointF& p) {
        // Each axis is scaled on its own, so a rectangle that is not square stretches the lines.
        // Dots stay round, because their radius follows the width alone.
        return QPointF(rect.left() + p.x() * rect.width(), rect.top() + p.y() * rect.height());
    };
    // Paired with the restore at the end, so the caller's pen, brush and render hints come back
    // unchanged.
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const GlyphStroke& s : strokes) {
        if (s.dot) {
            canvas.setPen(Qt::NoPen);
            canvas.setBrush(colour);
            // The floor of 1 keeps a dot visible in a small box: a radius of 0.06 at a width of 12
            // would be only 0.72.
            const double r = std::max(1.0, s.radius * rect.width());
            canvas.drawEllipse(map(s.centre), r, r);
        } else if (s.points.size() >= 2) {
            canvas.setPen(pen);
            canvas.setBrush(Qt::NoBrush);
            QPolygonF poly;
            for (const QPointF& p : s.points)
                poly << map(p);
            canvas.drawPolyline(poly);
        }
    }
    canvas.restore();
}

// False means that the key has no drawing and nothing was painted, which lets the caller show
// something else.
bool GearIcons::draw(QPainter& canvas, const QString& key, const QRectF& rect, const QColor& tone)
{
    const Glyph g = glyph(key);
    if (g.empty())
        return false;
    paint_strokes(canvas, g, rect, tone);
    return true;
}

// The texture keeps strokes, not pixels, so one object can be drawn at different sizes; px is only
// the size used by GlyphTexture::draw. A key without a drawing gives nullptr, so test the result
// before use.
std::shared_ptr<GlyphTexture> GearIcons::texture(const QString& key, const QColor& tone, int px)
{
    const Glyph g = glyph(key);
    if (g.empty())
        return nullptr;
    auto t = std::make_shared<GlyphTexture>();
    t->strokes = g;
    t->tone = tone;
    t->px = px;
    return t;
}

// position is the top left corner of a square with sides of px; draw_rect takes its size from the
// caller instead.
void GlyphTexture::draw(QPainter& canvas, const QPointF& position, const QColor& modulate) const
{
    GearIcons::paint_strokes(canvas, strokes, QRectF(position, QSizeF(px, px)), modulated(tone, modulate));
}

void GlyphTexture::draw_rect(QPainter& canvas, const QRectF& rect, const QColor& modulate) const
{
    GearIcons::paint_strokes(canvas, strokes, rect, modulated(tone, modulate));
}

void GlyphTexture::draw_rect_region(QPainter& canvas, const QRectF& rect, const QRectF& region,
                                    const QColor& modulate) const
{
    // Strokes have no source pixels to cut from, so the whole glyph fills rect whatever the region
    // is.
    Q_UNUSED(region);
    draw_rect(canvas, rect, modulate);
}
