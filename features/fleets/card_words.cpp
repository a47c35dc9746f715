/*
 * Turns a ship's row, a dictionary of flags, timers and nested records, into the short words and
 * colours a card shows. status_tags collects a tag for each state that holds, while contact_state
 * and risk stop at the first that does, so there the order of the checks is the priority. role and
 * subtitle word the order and stance through order_word, and the relation methods put police ahead
 * of any other standing. Timers go through left and power_left, and a result of 0 leaves the word
 * out. Nothing is stored between calls.
 */
#include "fleets/card_words.h"

#include "fleets/constabulary.h"
#include "fleets/fleet_keys.h"
#include "fleets/ship_rows.h"
#include "art/gear_icons.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

double left(const Dict& row, const char* key) { return Kit::left_in(Var(row), QLatin1String(key)); }
// Rounds up, so 0.2 s left still reads 1; tenths rounds to the nearest, so 2.34 reads 2.3.
QString secs(double s) { return QString::number(std::ceil(s), 'f', 0); }
QString tenths(double s) { return QString::number(s, 'f', 1); }

// A power field from powers[op][field], else the flat key op_field.
Var power_field(const Dict& row, const QString& op, const QString& field)
{
    // The nested value wins as soon as its key is present, even if it is empty. The choice is made
    // per field: an op with on in powers but no at there still takes its at from the flat op_at.
    const Var& p = row.value(QStringLiteral("powers"));
    if (p.is_dict()) {
        const Var& e = p.dict().value(op);
        if (e.is_dict() && e.dict().contains(field)) return e.dict().value(field);
    }
    return row.value(op + QLatin1Char('_') + field);
}

double power_left(const Dict& row, const QString& op)
{
    const Var at = power_field(row, op, QStringLiteral("at"));
    return Kit::left_of(at);
}

bool power_on(const Dict& row, const QString& op)
{
    // A running timer or the plain flag is enough, so a power without an end time can still count
    // as on.
    return power_left(row, op) > 0.0 || power_field(row, op, QStringLiteral("on")).to_bool();
}

const QString MINUS = QString(QChar(0x2212));
const QString DOT = QString(QChar(0x00b7));

}  // namespace

bool CardWords::spooling(const Dict& row, bool own)
{
    // Own and other rows tell it differently: an own row by the cancel phase with a non-empty
    // path, and only in space; another by its spool flag and a timer that has not run out.
    if (own) {
        return row.get_text(QStringLiteral("phase")) == QLatin1String("cancel") &&
               !row.get_array(QStringLiteral("path")).isEmpty() && row.get_bool(QStringLiteral("in_space"), true);
    }
    return row.get_bool(QStringLiteral("spool")) && left(row, "spool_at") > 0.0;
}

QString CardWords::spool_word(const Dict& row)
{
    const Var& e = row.value(QStringLiteral("spool_edge"));
    // A missing edge becomes -1 and, like one past the end of SPOOL_EDGES, gives the bare word;
    // the range check must come before the index.
    const qint64 edge = e.is_number() ? e.to_int() : -1;
    if (edge >= 0 && edge < SPOOL_EDGES.size()) return QStringLiteral("SPOOLING ") + SPOOL_EDGES[edge];
    return QStringLiteral("SPOOLING");
}

QList<CardWords::Tag> CardWords::status_tags(const Dict& row)
{
    QList<Tag> t;
    auto add = [&t](const QString& text, const QColor& c, bool urgent) { t << Tag{text, c, urgent}; };
    const QColor warn = Pal::WARN, lilac = Pal::LILAC;
    if (row.get_bool(QStringLiteral("held"))) {
        const QString k = FleetKeys::short_key(QStringLiteral("cut_free"));
        add(k.isEmpty() ? QStringLiteral("GRAPPLED") : QStringLiteral("GRAPPLED ") + DOT + QLatin1Char(' ') + k, warn, true);
    }
    if (row.get_bool(QStringLiteral("contact"))) add(QStringLiteral("CONTACT"), warn, true);
    const Var& mining = row.value(QStringLiteral("mining"));
    // An absent or malformed mining record becomes an empty one. The two tests on mine exclude
    // each other: HOLD FULL when full, otherwise MINING or SALVAGING further down, by whether a
    // resource key is there.
    const Dict mine = mining.is_dict() ? mining.dict() : Dict();
    if (!mine.empty() && mine.get_bool(QStringLiteral("full"))) add(QStringLiteral("HOLD FULL"), warn, true);
    // The condition declares s and tests it for non-zero, so a timer at 0 adds no tag; 4.2 s left
    // reads JAMMED 5.
    if (double s = left(row, "jam_at")) add(QStringLiteral("JAMMED ") + secs(s), lilac, true);
    if (double s = left(row, "marked_at")) add(QStringLiteral("MARKED ") + secs(s), warn, true);
    if (double s = left(row, "spoofed_at")) add(QStringLiteral("SPOOFED ") + secs(s), lilac, true);
    if (double s = left(row, "painted_at")) add(QStringLiteral("PAINTED ") + secs(s), warn, true);
    if (row.get_int(QStringLiteral("drained")) > 0) add(QStringLiteral("BEING DRAINED"), warn, true);
    if (double s = left(row, "siege_at")) add(QStringLiteral("SIEGE ") + secs(s), warn, true);
    if (row.get_bool(QStringLiteral("clamping"))) add(QStringLiteral("GRAPPLING"), Pal::faction(QStringLiteral("raiders")), true);
    // Passing true reads the row as an own ship, so spool and spool_at play no part here.
    if (spooling(row, true)) add(QStringLiteral("SPOOLING"), Pal::SEA, false);
    if (row.get_bool(QStringLiteral("hunted"))) add(QStringLiteral("HUNT"), warn, true);
    if (row.get_bool(QStringLiteral("picked"))) add(QStringLiteral("PICKED"), Pal::PEARL, false);
    if (!row.get_text(QStringLiteral("safe_down")).isEmpty())
        add(QStringLiteral("DISABLED ") + DOT + QStringLiteral(" SAFE"), Pal::AZURE, false);
    if (!mine.empty() && !mine.get_bool(QStringLiteral("full")))
        add(mine.contains(QStringLiteral("resource")) ? QStringLiteral("MINING") : QStringLiteral("SALVAGING"), Pal::MOSS, false);
    if (row.get_bool(QStringLiteral("mending"))) add(QStringLiteral("MENDING"), Pal::MOSS, false);
    const bool canopy = row.get_bool(QStringLiteral("canopy_on"));
    // A ship's own canopy hides the tag for being under one. A canopy_rate of 2.5 reads CANOPY
    // −2.5/s.
    if (canopy)
        add(QStringLiteral("CANOPY ") + MINUS + QString::number(row.get_float(QStringLiteral("canopy_rate")), 'f', 1) +
                QStringLiteral("/s"),
            Pal::SHIELD, false);
    if (row.get_bool(QStringLiteral("canopy_cover")) && !canopy) add(QStringLiteral("UNDER CANOPY"), Pal::SHIELD, false);
    const QString pause = row.get_text(QStringLiteral("spine_pause"));
    if (!pause.isEmpty()) {
        // Reasons outside the three named ones read PAUSED. A pause also hides the linked count,
        // which appears only in the else branch: 3 links at 1.5 read SPINE · 3 LINKED −1.5/s.
        const QString w = pause == QLatin1String("floor")     ? QStringLiteral("BELOW FLOOR")
                          : pause == QLatin1String("battery") ? QStringLiteral("NO BATTERY")
                          : pause == QLatin1String("drain")   ? QStringLiteral("DRAINED")
                                                              : QStringLiteral("PAUSED");
        add(QStringLiteral("SPINE ") + DOT + QLatin1Char(' ') + w, Pal::INK_300, false);
    } else if (row.get_int(QStringLiteral("spine_links")) > 0) {
        add(QStringLiteral("SPINE ") + DOT + QStringLiteral(" %1 LINKED ").arg(row.get_int(QStringLiteral("spine_links"))) +
                MINUS + QString::number(row.get_float(QStringLiteral("spine_rate")), 'f', 1) + QStringLiteral("/s"),
            Pal::MOSS, false);
    }
    const QString rib = row.get_text(QStringLiteral("rib_state"));
    // rib_share is printed as it stands, so 40 gives SPINE 40%; it must already be a percentage. A
    // rib state not listed here adds no tag.
    if (rib == QLatin1String("linked"))
        add(QStringLiteral("SPINE %1%").arg(QString::number(row.get_float(QStringLiteral("rib_share")), 'f', 0)), Pal::MOSS, false);
    else if (rib == QLatin1String("battery")) add(QStringLiteral("RIB ") + DOT + QStringLiteral(" ANCHOR OUT OF BATTERY"), Pal::INK_300, false);
    else if (rib == QLatin1String("floor")) add(QStringLiteral("RIB ") + DOT + QStringLiteral(" ANCHOR BELOW FLOOR"), Pal::INK_300, false);
    else if (rib == QLatin1String("drain")) add(QStringLiteral("RIB ") + DOT + QStringLiteral(" ANCHOR DRAINED"), Pal::INK_300, false);
    else if (rib == QLatin1String("none")) add(QStringLiteral("RIB ") + DOT + QStringLiteral(" NO ANCHOR"), Pal::INK_300, false);
    if (power_on(row, QStringLiteral("drain"))) add(QStringLiteral("DRAIN"), lilac, true);
    // Tests the timer alone, as the tag needs seconds to show; the on flag by itself adds nothing.
    // Lower case lets Plasma match plasma, and a type outside the three changes only the colour.
    if (double s = power_left(row, QStringLiteral("harden"))) {
        const QString type = power_field(row, QStringLiteral("harden"), QStringLiteral("type")).to_text().toLower();
        const bool known = type == QLatin1String("plasma") || type == QLatin1String("impact") || type == QLatin1String("phase");
        const QColor c = known ? Pal::damage(type) : QColor(Pal::MOSS);
        add(QStringLiteral("HARDENED ") + secs(s), c, false);
    }
    if (power_on(row, QStringLiteral("recharge"))) add(QStringLiteral("RECHARGE"), Pal::SHIELD, false);
    if (double s = power_left(row, QStringLiteral("burn"))) add(QStringLiteral("BURN ") + secs(s), Pal::SEA, false);
    if (double s = left(row, "refill_at")) add(QStringLiteral("REFILL ") + secs(s), Pal::MOSS, false);
    if (row.get_bool(QStringLiteral("auto"))) add(QStringLiteral("AUTO"), Pal::SEA, false);
    if (row.get_bool(QStringLiteral("tempo"))) add(QStringLiteral("TEMPO"), Pal::SEA, false);
    if (row.get_bool(QStringLiteral("revealed"))) add(QStringLiteral("REVEALED"), Pal::PEARL, false);
    if (row.get_bool(QStringLiteral("cloaked"))) add(QStringLiteral("CLOAK"), Pal::INK_300, false);
    if (row.get_bool(QStringLiteral("dreadnought"))) add(QStringLiteral("DREAD"), Pal::INK_300, false);
    if (row.get_bool(QStringLiteral("god"))) add(QStringLiteral("GOD"), lilac, true);
    if (row.get_bool(QStringLiteral("dev"))) add(QStringLiteral("DEV"), Pal::PEARL, false);
    return t;
}

// Five kinds share Hold and two share Gather; an unknown kind falls to Follow, so a new kind needs
// its own line here to be told apart.
QString CardWords::order_word(const QString& kind)
{
    if (kind == QLatin1String("hold") || kind == QLatin1String("stand") || kind == QLatin1String("defend") ||
        kind == QLatin1String("attack_move") || kind == QLatin1String("focus"))
        return QStringLiteral("Hold");
    if (kind == QLatin1String("gather") || kind == QLatin1String("regroup")) return QStringLiteral("Gather");
    if (kind == QLatin1String("retreat")) return QStringLiteral("Retreat");
    return QStringLiteral("Follow");
}

QString CardWords::role(const Dict& row, bool active, bool badge, bool grouped)
{
    QString word;
    if (!row.get_bool(QStringLiteral("in_space"), true)) word = QStringLiteral("BERTHED");
    else if (active) word = QStringLiteral("POWERS");
    else {
        const Var& o = row.value(QStringLiteral("order"));
        const QString kind = o.is_dict() ? o.dict().get_text(QStringLiteral("kind"), QStringLiteral("follow")) : QStringLiteral("follow");
        word = order_word(kind).toUpper();
        const int rank = ShipRows::wing_rank(row);
        // The wing goes in front only when badge and grouped are both false. Rank 2 with a regroup
        // order and a passive stance ends as W2 · GATHER · HOLD FIRE.
        if (rank > 0 && !badge && !grouped) word = QStringLiteral("W%1 ").arg(rank) + DOT + QLatin1Char(' ') + word;
    }
    const QString stance = row.get_text(QStringLiteral("stance"));
    // Added to whichever word was chosen, BERTHED and POWERS included.
    if (stance == QLatin1String("hold") || stance == QLatin1String("passive"))
        word += QLatin1Char(' ') + DOT + QStringLiteral(" HOLD FIRE");
    return word;
}

QColor CardWords::relation_tone(const Dict& row)
{
    // Police is tested first here and in relation_word, so colour and word agree whatever the
    // relation says.
    if (Constabulary::is_police(Var(row))) return Pal::POLICE_BLUE;
    return Pal::relation(ShipRows::relation(row));
}

QString CardWords::relation_word(const Dict& row)
{
    if (Constabulary::is_police(Var(row))) return QStringLiteral("Police");
    const QString r = ShipRows::relation(row);
    if (r == QLatin1String("hostile")) return QStringLiteral("Hostile");
    if (r == QLatin1String("kos")) return QStringLiteral("Kill on sight");
    if (r == QLatin1String("neutral")) return QStringLiteral("Neutral");
    if (r == QLatin1String("friendly")) return QStringLiteral("Friendly");
    if (r == QLatin1String("fireteam")) return QStringLiteral("Fireteam");
    const QString f = Pal::faction_name(row.get_text(QStringLiteral("faction")));
    return f.isEmpty() ? QStringLiteral("NPC") : f;
}

QString CardWords::damage_short(const QString& d)
{
    if (d == QLatin1String("impact")) return QStringLiteral("IMP");
    if (d == QLatin1String("phase")) return QStringLiteral("PHS");
    if (d == QLatin1String("plasma")) return QStringLiteral("PLS");
    if (d == QLatin1String("mixed")) return QStringLiteral("SPLIT");
    // An unknown type gives an empty text, which contact_state takes as no word.
    return QString();
}

// Gives one word at most. The first check that holds returns, so a boss that is also jammed reads
// WORLD BOSS; moving a line changes what wins.
std::optional<CardWords::Word> CardWords::contact_state(const Dict& row, const QColor& accent, bool skip_lock)
{
    const QColor gold = Pal::LANTERN, flare = Pal::FLARE, lilac = Pal::LILAC;
    if (!skip_lock) {
        if (double s = ShipRows::lock_left(row)) return Word{QStringLiteral("LOCK %1 s").arg(tenths(s)), gold};
        if (row.get_bool(QStringLiteral("locking"))) return Word{QStringLiteral("FIRING"), gold};
    }
    if (row.get_bool(QStringLiteral("snared"))) return Word{QStringLiteral("! SNARED"), Pal::WARN};
    if (spooling(row, false)) return Word{spool_word(row), relation_tone(row)};
    if (row.get_bool(QStringLiteral("dragged"))) return Word{QStringLiteral("DRAGGED"), lilac};
    if (row.get_bool(QStringLiteral("captain"))) return Word{QStringLiteral("CAPTAIN"), flare};
    if (row.get_bool(QStringLiteral("named"))) return Word{QStringLiteral("LEADER"), flare};
    if (row.get_bool(QStringLiteral("boss"))) return Word{QStringLiteral("WORLD BOSS"), flare};
    if (row.get_bool(QStringLiteral("pilot")) && ShipRows::relation(row) == QLatin1String("kos"))
        return Word{QStringLiteral("KOS"), Pal::relation(QStringLiteral("kos"))};
    // Allied pilots (friendly or fireteam) are never offered as a snare.
    if (row.get_bool(QStringLiteral("snare_ready")) && !ShipRows::is_ally(row)) {
        const QString r = ShipRows::relation(row);
        if (r != QLatin1String("friendly") && r != QLatin1String("fireteam"))
            return Word{QStringLiteral("SNARE READY"), flare};
    }
    if (double s = left(row, "jam_at")) return Word{QStringLiteral("JAMMED ") + tenths(s), lilac};
    if (double s = left(row, "marked_at")) return Word{QStringLiteral("MARKED ") + tenths(s), flare};
    if (double s = left(row, "spoofed_at")) return Word{QStringLiteral("SPOOFED ") + tenths(s), lilac};
    // drain is a text and drained a count, two separate fields; a row with both reads DRAIN.
    if (!row.get_text(QStringLiteral("drain")).isEmpty()) return Word{QStringLiteral("DRAIN"), lilac};
    if (row.get_int(QStringLiteral("drained")) > 0) return Word{QStringLiteral("DRAINED"), lilac};
    if (double s = left(row, "painted_at")) return Word{QStringLiteral("PAINTED ") + tenths(s), flare};
    if (row.get_bool(QStringLiteral("clamping"))) return Word{QStringLiteral("GRAPPLING"), flare};
    if (row.get_bool(QStringLiteral("canopy"))) return Word{QStringLiteral("CANOPY"), Pal::SHIELD};
    if (row.get_bool(QStringLiteral("spine"))) return Word{QStringLiteral("SPINE"), Pal::MOSS};
    if (row.get_bool(QStringLiteral("hunted"))) return Word{QStringLiteral("HUNT"), flare};
    if (row.get_bool(QStringLiteral("god"))) return Word{QStringLiteral("GOD MODE"), lilac};
    if (row.get_bool(QStringLiteral("dev"))) return Word{QStringLiteral("DEV"), Pal::PEARL};
    if (row.get_bool(QStringLiteral("mending"))) return Word{QStringLiteral("MENDING"), Pal::MOSS};
    if (row.get_bool(QStringLiteral("revealed"))) return Word{QStringLiteral("REVEALED"), Pal::PEARL};
    if (row.get_bool(QStringLiteral("shielded"))) return Word{QStringLiteral("SHIELDED"), Pal::SHIELD};
    if (!row.get_text(QStringLiteral("safe")).isEmpty()) return Word{QStringLiteral("LAYER 1 SAFE"), Pal::INK_300};
    if (row.get_bool(QStringLiteral("inc"))) return Word{QStringLiteral("INCURSION"), flare};
    // The last resort is the damage type in the caller's accent colour; a type without a short
    // form leaves no word at all.
    const QString d = damage_short(row.get_text(QStringLiteral("damage")));
    if (!d.isEmpty()) return Word{d, accent};
    return std::nullopt;
}

QString CardWords::sector(const Dict& row)
{
    const Array c = row.get_array(QStringLiteral("cell"));
    // Falls back to 0,0 for a missing, short or non-number cell; further entries are ignored, so
    // [3, -2, 7] gives 3,-2.
    if (c.size() < 2 || !c[0].is_number() || !c[1].is_number()) return QStringLiteral("0,0");
    return QStringLiteral("%1,%2").arg(c[0].to_int()).arg(c[1].to_int());
}

QString CardWords::subtitle(const Dict& row, bool active)
{
    QString role_word;
    if (active) role_word = QStringLiteral("Powers");
    else {
        const Var& o = row.value(QStringLiteral("order"));
        role_word = order_word(o.is_dict() ? o.dict().get_text(QStringLiteral("kind"), QStringLiteral("follow")) : QString());
    }
    // Returns before stance, sector and move, so a berthed ship shows only its role word and
    // Berthed.
    if (!row.get_bool(QStringLiteral("in_space"), true)) return role_word + QStringLiteral("  Berthed");
    const QString stance = row.get_text(QStringLiteral("stance"));
    const QString fire = (stance == QLatin1String("hold") || stance == QLatin1String("passive")) ? QStringLiteral("HOLD FIRE") : QString();
    // The three texts go in with one arg call, so a percent sign in one of them is not taken for a
    // marker. The move time added below reads 0.75 when the row gives none.
    QString s = QStringLiteral("%1 %2  %3").arg(role_word, fire, sector(row));
    if (active) s += QStringLiteral("  Move %1 s").arg(QString::number(row.get_float(QStringLiteral("move"), 0.75), 'f', 2));
    return s;
}

// Levels run from 0 for the first check to 3 for the last, so a ship that is both grappled and low
// on hull reports 0. When no check holds, the result is a default Risk.
CardWords::Risk CardWords::risk(const Dict& row)
{
    if (row.get_bool(QStringLiteral("held"))) return {0, QStringLiteral("GRAPPLED"), Pal::WARN};
    if (row.get_bool(QStringLiteral("contact"))) return {1, QStringLiteral("CONTACT"), Pal::WARN};
    if (left(row, "jam_at") > 0.0) return {2, QStringLiteral("JAMMED"), Pal::LILAC};
    // Hull counts only in space. A ratio of exactly 0.3 is not low, 0.29 is.
    if (row.get_bool(QStringLiteral("in_space"), true) &&
        ShipRows::ratio(Kit::hull_now(Var(row)), row.get_float(QStringLiteral("hull_max"), 1.0)) < 0.3)
        return {3, QStringLiteral("LOW HULL"), Pal::FLARE};
    return {};
}

// Raises the first letter and keeps the rest as it is: shield mender gives Shield mender.
QString CardWords::capital(const QString& w)
{
    if (w.isEmpty()) return w;
    return w.left(1).toUpper() + w.mid(1);
}
