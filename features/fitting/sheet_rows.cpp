/*
 * Turns a ship's stats and an optional preview of them into finished texts, colours and change
 * marks, so the widget code only has to place them. Numbers are mostly read through num, printed
 * through form and compared through delta, which is where missing, non-finite and negligible
 * values are dealt with. An empty preview means no change. The functions keep no state and can be
 * called in any order, but those that take stats expect the result of stats_of, while power and
 * grid_costs take the ship row itself.
 */
#include "fitting/sheet_rows.h"

#include "art/module_card.h"
#include "fitting/grid_meter.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A missing key, a value that is not a number, and a NaN or infinity all give the fallback, so the
// rounding and comparing done with the result never meets a non-finite value.
double num(const Dict& d, const QString& key, double fallback = 0.0)
{
    const Var& v = d.value(key);
    if (!v.is_number()) return fallback;
    const double x = v.to_float();
    return std::isfinite(x) ? x : fallback;
}

// Gives whole percent, a half rounding away from zero: 0.125 becomes 13. Callers that compare two
// of these results compare what the player reads, not the raw fractions.
int pct(double fraction) { return int(std::lround(fraction * 100.0)); }

QString cap_first(const QString& s) { return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1); }

SheetRows::Row row(const QString& name, const QString& key, const QString& label, const QString& value,
                   const QString& tip = QString(), const SheetRows::Delta& d = {}, const QColor& tone = QColor())
{
    SheetRows::Row r;
    r.name = name;
    r.key = key;
    r.label = label;
    r.value = value;
    r.tip = tip;
    r.change = d;
    r.tone = tone;
    return r;
}

}  // namespace

// ---------------------------------------------------------------- changes and forms

QString SheetRows::form(const QString& fmt, double value)
{
    // A NaN or infinity prints as 0, because lround has no defined result for it and the text
    // would otherwise read "nan" or "inf".
    if (!std::isfinite(value)) value = 0.0;
    const QByteArray f = fmt.toUtf8();
    // The variadic call needs the argument type to match the placeholder: an int for %d, a double
    // for the rest. Only the spellings %d and %+d are recognised, so fmt must hold one number
    // placeholder and must not use an integer form with a width, such as %3d.
    if (fmt.contains(QLatin1String("%d")) || fmt.contains(QLatin1String("%+d")))
        return QString::asprintf(f.constData(), int(std::lround(value)));
    return QString::asprintf(f.constData(), value);
}

// Looks for a digit from 1 to 9 and nothing else, so "+0", "-0.0 s" and a text without digits all
// read as zero, while "+0.1" does not.
bool SheetRows::reads_zero(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0')) return false;
    return true;
}

SheetRows::Delta SheetRows::delta(const QString& key, const Dict& now, const Dict& after, bool higher_good,
                                  const QString& fmt, const QString& shown_fmt)
{
    // A preview that lacks the stat says nothing about it, so there is no mark rather than a drop
    // to 0. The other way round, a stat missing from now counts as 0, and the whole new value
    // becomes the change.
    if (after.empty() || !after.contains(key) || !after.value(key).is_number()) return {};
    const double a = num(after, key), n = num(now, key, 0.0);
    const double change = a - n;
    if (std::abs(change) < 0.005) return {};
    const QString text = form(fmt, change);
    // The threshold above works on the raw difference; this one works on the printed text. A
    // change of 0.3 passes the first but prints as "+0" in "%+.0f", and a mark saying that would
    // be noise.
    if (reads_zero(text)) return {};
    return Delta{text, higher_good ? change > 0 : change < 0, form(shown_fmt, a)};
}

// Works on a copy, so the ship row is not altered. A ship that is not a dictionary gives empty
// stats, which the row builders then read as their defaults.
Dict SheetRows::stats_of(const Var& ship)
{
    Dict stats = ship.is_dict() ? ship.get_dict(QStringLiteral("stats")) : Dict();
    for (const char* k : {"grid", "grid_max"}) {
        const QString key = QString::fromLatin1(k);
        // A value already in stats wins over the one in the row, even when it is not a number. The
        // row's value is taken only if it is a number, so power can still tell an unknown grid
        // from a grid of 0.
        if (!stats.contains(key) && ship.is_dict() && ship.get(key).is_number()) stats.insert(key, ship.get(key));
    }
    return stats;
}

// A key without a metadata dictionary, or with an empty scale text, has no scale; pools then
// leaves out its meter.
bool SheetRows::scaled(const QString& key)
{
    const Var& meta = ModuleCard::stat_meta().value(key);
    return meta.is_dict() && !meta.get_text(QStringLiteral("scale")).isEmpty();
}

// An unknown type shows its raw key instead of an empty label.
QString SheetRows::damage_name(const QString& type)
{
    const QString name = Pal::damage_name(type);
    return name.isEmpty() ? type : name;
}

// ---------------------------------------------------------------- Offense

bool SheetRows::several(const Dict& stats) { return stats.get_array(QStringLiteral("weapons")).size() > 1; }

// The key battery_dps has to be present, but its value does not matter here: 0 is a valid reading
// that stuck picks up. Without positive sustain there is no fire to describe, and the battery rows
// show a dash.
bool SheetRows::armed(const Dict& stats)
{
    return stats.contains(QStringLiteral("battery_dps")) && num(stats, QStringLiteral("sustain")) > 0.0;
}

// Needs armed first, so that a ship without guns is not reported as unable to fire. A battery_dps
// that is not a finite number reads as 0 and counts as stuck.
bool SheetRows::stuck(const Dict& stats) { return armed(stats) && num(stats, QStringLiteral("battery_dps")) <= 0.0; }

SheetRows::Reading SheetRows::dps(const Dict& stats, const Dict& after)
{
    Reading r;
    // A ship without guns reads 0.0, and the change below starts from that 0: previewing a first
    // gun with a sustain of 42.5 marks "+42.5".
    r.value = form(QStringLiteral("%.1f"), num(stats, QStringLiteral("sustain")));
    r.unit = QStringLiteral("DPS");
    r.tip = Kit::tip(QStringLiteral("DPS"),
                     QStringLiteral("combined nominal damage per second from each weapon; hit chance, crits, resists, "
                                    "faction edge and battery waits are not included"));
    r.change = delta(QStringLiteral("sustain"), stats, after, true, QStringLiteral("%+.1f"), QStringLiteral("%.1f"));
    return r;
}

// Starts with the two battery rows in either case. A ship with several weapons then gets one row
// for each weapon and returns early; a ship with one or none gets the ship-wide damage, volley,
// cycle and hit rows instead.
QList<SheetRows::Row> SheetRows::offense(const Dict& stats, const Dict& after)
{
    QList<Row> out;
    // These are judged from the current stats and not from the preview, so previewing a second gun
    // keeps the single-weapon layout until the gun is really fitted.
    const bool many = several(stats), is_armed = armed(stats), is_stuck = stuck(stats);
    const QString battery = form(QStringLiteral("%.0f"), num(stats, QStringLiteral("battery")));

    // The battery row.
    {
        QString value = !is_armed ? QStringLiteral("—")
                        : is_stuck ? QStringLiteral("Cannot fire")
                                   : form(QStringLiteral("%.1f"), num(stats, QStringLiteral("battery_dps")));
        Delta d;
        // Unarmed and stuck ships show a dash or words here, so there is no displayed number that
        // a difference could refer to.
        if (is_armed && !is_stuck)
            d = delta(QStringLiteral("battery_dps"), stats, after, true, QStringLiteral("%+.1f"), QStringLiteral("%.1f"));
        QString tip;
        if (many)
            tip = Kit::tip(QStringLiteral("Energy estimate"),
                           QStringLiteral("approximate DPS from shared battery refill; independent weapon cycles and "
                                          "other powers can change which shots fire"));
        else if (is_stuck)
            tip = Kit::tip(QStringLiteral("On battery"),
                           QStringLiteral("one shot costs more than the whole battery holds (%1), so the guns never fire")
                               .arg(battery));
        else
            tip = Kit::tip(QStringLiteral("On battery"),
                           QStringLiteral("DPS once the battery is spent: the guns fire as fast as it refills, %1 in %2 s")
                               .arg(battery, form(QStringLiteral("%.1f"), num(stats, QStringLiteral("snap"), 10.0))));
        // An unarmed ship's row carries no stat key, because its dash stands for no reading.
        out << row(QStringLiteral("OnBattery"), is_armed ? QStringLiteral("battery_dps") : QString(),
                   many ? QStringLiteral("Energy estimate") : QStringLiteral("On battery"), value, tip, d);
    }
    // The endurance row.
    {
        // Zero or less, which includes a missing value, means the battery does not run dry at full
        // fire. That reads "Never", so the unarmed and stuck cases have to be sorted out first or
        // they would read the same.
        const double lasts = num(stats, QStringLiteral("battery_empty"));
        QString value = !is_armed ? QStringLiteral("—")
                        : is_stuck ? QStringLiteral("Cannot fire")
                        : lasts > 0 ? form(QStringLiteral("%.1f s"), lasts)
                                    : QStringLiteral("Never");
        Delta d;
        // The preview must itself be armed and able to fire before its battery_empty is trusted.
        // Otherwise a preview that removes the gun would have a time of 0 and be marked as lasting
        // for ever.
        if (is_armed && !is_stuck && after.contains(QStringLiteral("battery_dps")) &&
            num(after, QStringLiteral("sustain")) > 0 && num(after, QStringLiteral("battery_dps")) > 0) {
            const double t = num(after, QStringLiteral("battery_empty"));
            // A plain difference exists only between two finite times: 12.0 to 15.5 gives "+3.5
            // s". Going from a finite time to none marks "Never" as good, and going from none to a
            // finite time marks the new time itself as bad. If neither runs dry, there is no mark.
            if (lasts > 0 && t > 0)
                d = delta(QStringLiteral("battery_empty"), stats, after, true, QStringLiteral("%+.1f s"),
                          QStringLiteral("%.1f s"));
            else if (lasts > 0)
                d = Delta{QStringLiteral("Never"), true, QStringLiteral("Never")};
            else if (t > 0)
                d = Delta{form(QStringLiteral("%.1f s"), t), false, form(QStringLiteral("%.1f s"), t)};
        }
        // The armed test keeps a ship without guns, whose time also reads as 0, from being told
        // that its battery outpaces its guns; it gets the general explanation instead.
        QString effect = is_stuck ? QStringLiteral("one shot costs more than the whole battery holds, so the guns never fire")
                         : (is_armed && lasts <= 0)
                             ? QStringLiteral("the battery refills faster than the guns spend it, so the full DPS holds")
                             : QStringLiteral("seconds of fire at the full DPS from a full battery, before a shot waits for charge");
        out << row(QStringLiteral("BatteryLasts"), is_armed ? QStringLiteral("battery_empty") : QString(),
                   many ? QStringLiteral("Full-rate estimate") : QStringLiteral("Battery lasts"), value,
                   Kit::tip(QStringLiteral("Battery lasts"), effect), d, Pal::LILAC);
    }
    const Var& ship_points = stats.value(QStringLiteral("point_metadata"));
    if (many) {
        const Array weapons = stats.get_array(QStringLiteral("weapons"));
        for (int i = 0; i < weapons.size(); ++i) {
            // A skipped entry still uses up its index, so the row name and label keep the weapon's
            // place in the array: after a bad second entry the next row is Weapon3.
            if (!weapons[i].is_dict()) continue;
            const Dict w = weapons[i].dict();
            // A weapon without its own point metadata reads the ship's.
            Dict wstats = w;
            if (!w.value(QStringLiteral("point_metadata")).is_dict() && ship_points.is_dict())
                wstats.insert(QStringLiteral("point_metadata"), ship_points);
            // Asked only after the fallback above has been filled in. This call and the tracking
            // text below take wstats rather than w, so that the ship's point metadata reaches
            // both.
            const bool neutral = ModuleCard::base_hit(Var(wstats));
            const QString type = w.get_text(QStringLiteral("damage_type"));
            QStringList lines;
            lines << QStringLiteral("%1 · %2").arg(damage_name(type),
                                                  cap_first(w.get_text(QStringLiteral("family"), QStringLiteral("gun"))));
            lines << QStringLiteral("%1 DPS · %2 battery per shot")
                         .arg(form(QStringLiteral("%.1f"), num(w, QStringLiteral("sustain"))),
                              form(QStringLiteral("%.1f"), num(w, QStringLiteral("shot_cost"))));
            // Missing values default to a sure hit, no crits and a crit factor of 1.5. A hit
            // chance of 0.85 with a crit chance of 0.1 reads "Hit 85% · Crit 10% ×1.50", followed
            // by the tracking.
            lines << QStringLiteral("%1 %2% · Crit %3% ×%4 · Tracking %5")
                         .arg(neutral ? QStringLiteral("Base hit") : QStringLiteral("Hit"))
                         .arg(pct(num(w, QStringLiteral("hit_chance"), 1.0)))
                         .arg(pct(num(w, QStringLiteral("crit_chance"), 0.0)))
                         .arg(form(QStringLiteral("%.2f"), num(w, QStringLiteral("crit_damage"), 1.5)))
                         .arg(ModuleCard::application_value(Var(wstats), QStringLiteral("tracking")));
            QString last = QStringLiteral("Weapons fire separately after the ship acquires its target. Equally ready "
                                          "guns use fitting order when battery cannot pay both.");
            if (neutral) last += QStringLiteral(" Base hit is a neutral reference; actual hit chance depends on the target.");
            lines << last;
            // The value pairs damage with time: a volley of 42.4 and a cycle of 2.5 read "42 /
            // 2.50 s". All weapon rows share the key "weapon", so only the name tells them apart,
            // and they carry no change mark.
            out << row(QStringLiteral("Weapon%1").arg(i + 1), QStringLiteral("weapon"),
                       QStringLiteral("Weapon %1").arg(i + 1),
                       QStringLiteral("%1 / %2 s")
                           .arg(form(QStringLiteral("%.0f"), num(w, QStringLiteral("volley"))),
                                form(QStringLiteral("%.2f"), num(w, QStringLiteral("cycle"), 1.0))),
                       Kit::tip(w.get_text(QStringLiteral("name"), QStringLiteral("Weapon")), lines.join(QLatin1Char('\n'))));
        }
        return out;
    }
    // One weapon or none.
    const QString type = after.contains(QStringLiteral("damage_type")) ? after.get_text(QStringLiteral("damage_type"))
                                                                        : stats.get_text(QStringLiteral("damage_type"));
    // The preview's type has priority whenever it carries the key, so a previewed gun shows its
    // own damage type and colour. An empty type leaves the row out.
    if (!type.isEmpty()) {
        const QColor tone = Pal::damage(type) == QColor(Pal::INK_300) ? QColor(Pal::NEW_DIM) : Pal::damage(type);
        out << row(QStringLiteral("Damage"), QString(), QStringLiteral("Damage"), damage_name(type), QString(), {}, tone);
    }
    // From here the rows are present even without a weapon. With those stats missing they read 0,
    // 0.00 s and 100% / 0% ×1.5.
    out << row(QStringLiteral("Volley"), QStringLiteral("volley"), QStringLiteral("Volley"),
               form(QStringLiteral("%.0f"), num(stats, QStringLiteral("volley"))), QString(),
               delta(QStringLiteral("volley"), stats, after));
    // A shorter cycle is the better one, hence the false for higher_good.
    out << row(QStringLiteral("Cycle"), QStringLiteral("cycle"), QStringLiteral("Cycle"),
               form(QStringLiteral("%.2f s"), num(stats, QStringLiteral("cycle"))), QString(),
               delta(QStringLiteral("cycle"), stats, after, false, QStringLiteral("%+.2f s"), QStringLiteral("%.2f s")));
    const bool neutral = ModuleCard::base_hit(Var(stats));
    out << row(QStringLiteral("HitCrit"), QStringLiteral("hit_crit"),
               neutral ? QStringLiteral("Base hit / crit") : QStringLiteral("Hit / crit"),
               QStringLiteral("%1% / %2% ×%3")
                   .arg(pct(num(stats, QStringLiteral("hit_chance"), 1.0)))
                   .arg(pct(num(stats, QStringLiteral("crit_chance"), 0.0)))
                   .arg(form(QStringLiteral("%.1f"), num(stats, QStringLiteral("crit_damage"), 1.5))));
    return out;
}

// ---------------------------------------------------------------- Defense

QList<SheetRows::Row> SheetRows::defense(const Dict& stats, const Dict& after)
{
    // These rows are the text counterpart of pools, with the same hull, shield and evasion
    // readings but no meters.
    QList<Row> out;
    out << row(QStringLiteral("Hull"), QStringLiteral("hull_max"), QStringLiteral("Hull"),
               form(QStringLiteral("%.0f"), num(stats, QStringLiteral("hull_max"))), QString(),
               delta(QStringLiteral("hull_max"), stats, after));
    out << row(QStringLiteral("Shield"), QStringLiteral("shield_max"), QStringLiteral("Shield"),
               form(QStringLiteral("%.0f"), num(stats, QStringLiteral("shield_max"))), QString(),
               delta(QStringLiteral("shield_max"), stats, after));
    // The text comes from ModuleCard because evasion can be a points value or another unit,
    // depending on the ship's metadata. It gets no change mark.
    out << row(QStringLiteral("Evasion"), QStringLiteral("evasion"), QStringLiteral("Evasion"),
               ModuleCard::application_value(Var(stats), QStringLiteral("evasion")));
    return out;
}

QList<SheetRows::Pool> SheetRows::pools(const Dict& stats, const Dict& after)
{
    QList<Pool> out;
    auto pool = [&](const QString& name, const QString& key, const QString& caption, const QColor& tone) {
        Pool p;
        p.name = name;
        p.key = key;
        p.caption = caption;
        p.now = num(stats, key);
        // The -1 means that the preview has no value for this pool, which keeps it distinct from a
        // preview that brings the pool down to 0.
        p.after = after.contains(key) && after.value(key).is_number() ? num(after, key) : -1.0;
        p.value = form(QStringLiteral("%.0f"), p.now);
        p.tone = tone;
        p.meter = scaled(key);
        p.change = delta(key, stats, after);
        return p;
    };
    out << pool(QStringLiteral("HullPool"), QStringLiteral("hull_max"), QStringLiteral("Hull"), Pal::MOSS);
    out << pool(QStringLiteral("ShieldPool"), QStringLiteral("shield_max"), QStringLiteral("Shield"), Pal::SHIELD);
    // Evasion is filled in by hand because it has its own units. It keeps the defaults for the
    // rest: no meter, no change mark and -1 for after.
    Pool e;
    e.name = QStringLiteral("EvasionPool");
    e.key = QStringLiteral("evasion");
    // With points the caption names the unit and the value is the bare number; otherwise the
    // formatted value has to speak for itself.
    const bool points = ModuleCard::point_unit(Var(stats), QStringLiteral("evasion"));
    e.caption = points ? QStringLiteral("Evasion points") : QStringLiteral("Evasion");
    e.now = num(stats, QStringLiteral("evasion"));
    e.value = points ? ModuleCard::point_number(e.now) : ModuleCard::application_value(Var(stats), QStringLiteral("evasion"));
    e.tone = Pal::NEW_TEXT;
    out << e;
    return out;
}

QList<SheetRows::Row> SheetRows::defense_tail(const Dict& stats, const Dict& after)
{
    QList<Row> out;
    out << row(QStringLiteral("Tracking"), QStringLiteral("tracking"), QStringLiteral("Tracking"),
               ModuleCard::application_value(Var(stats), QStringLiteral("tracking")));
    const double now = num(stats, QStringLiteral("set_bonus"));
    // Without a usable preview value this equals now, so the texts and the change below come out
    // as unchanged.
    const double then = after.contains(QStringLiteral("set_bonus")) ? num(after, QStringLiteral("set_bonus"), now) : now;
    // The row appears when the bonus is held now or would be gained, so a ship that has nothing to
    // do with faction sets does not show a +0% line.
    if (now > 0 || then > 0) {
        QString effect;
        // Three cases remain: the bonus is kept, gained or lost. With now at 0 and then at 0.15
        // the second applies: the row reads "+0%", its mark is "+15" and its after value "15%".
        if (now > 0 && then > 0)
            effect = QStringLiteral("shield and armor match the hull's faction: +%1% shield, armor hull and their resists")
                         .arg(pct(now));
        else if (now <= 0)
            effect = QStringLiteral("no bonus now; with this module the shield and armor match the hull's faction: +%1%")
                         .arg(pct(then));
        else
            effect = QStringLiteral("+%1% now; this module breaks the matched shield and armor").arg(pct(now));
        Delta d;
        // Subtracts the rounded percents, so the mark agrees with the two figures on screen: 0.101
        // to 0.104 is 10% both times and gives no mark.
        const int change = pct(then) - pct(now);
        if (!after.empty() && after.contains(QStringLiteral("set_bonus")) && change != 0)
            d = Delta{form(QStringLiteral("%+.0f"), change), change > 0, QStringLiteral("%1%").arg(pct(then))};
        out << row(QStringLiteral("FactionSet"), QStringLiteral("set_bonus"), QStringLiteral("Faction set"),
                   QStringLiteral("+%1%").arg(pct(now)), Kit::tip(QStringLiteral("Faction set"), effect), d);
    }
    return out;
}

QColor SheetRows::resist_ground() { return Pal::NEW_700; }

QList<SheetRows::Resist> SheetRows::resists(const Dict& stats, const Dict& after)
{
    QList<Resist> out;
    const Dict resist = stats.get_dict(QStringLiteral("resist"));
    const Dict after_resist = after.get_dict(QStringLiteral("resist"));
    // The order of this list is the order of the chips, and a type with no resist data still gets
    // a chip at 0%.
    for (const char* t : {"plasma", "impact", "phase"}) {
        const QString type = QString::fromLatin1(t);
        const int s = pct(num(resist.get_dict(QStringLiteral("shield")), type));
        const int h = pct(num(resist.get_dict(QStringLiteral("hull")), type));
        // The preview values start from the current ones and are replaced layer by layer, so a
        // preview that carries only the shield resist does not make the hull's look lost.
        int s2 = s, h2 = h;
        if (!after.empty()) {
            const Dict as = after_resist.get_dict(QStringLiteral("shield")), ah = after_resist.get_dict(QStringLiteral("hull"));
            if (as.value(type).is_number()) s2 = pct(num(as, type));
            if (ah.value(type).is_number()) h2 = pct(num(ah, type));
        }
        Resist r;
        r.type = type;
        r.tag = Pal::damage_short(type);
        r.tag_tone = Pal::damage(type);
        r.changed = s2 != s || h2 != h;
        // A trade between layers is judged by the sum. Shield 20 to 30 with hull 10 to 5 goes from
        // 30 to 35 and counts as up; an even swap from 20/10 to 10/20 is changed but not up, and
        // takes the FLARE colour.
        r.up = s2 + h2 > s + h;
        // A changed chip shows the previewed figures, and only its tooltip keeps the old ones.
        // Equal layers are merged: 20 and 20 read "20%", 20 and 10 read "20/10%".
        const int a = r.changed ? s2 : s, b = r.changed ? h2 : h;
        r.text = a == b ? QStringLiteral("%1%").arg(a) : QStringLiteral("%1/%2%").arg(a).arg(b);
        r.tone = !r.changed ? QColor(Pal::NEW_TEXT) : r.up ? QColor(Pal::MOSS) : QColor(Pal::FLARE);
        const QString name = damage_name(type);
        r.tip = r.changed ? Kit::tip(QStringLiteral("%1 resist").arg(name),
                                     QStringLiteral("shield %1% to %2%, hull %3% to %4% with this module")
                                         .arg(s).arg(s2).arg(h).arg(h2))
                          : Kit::tip(QStringLiteral("%1 resist").arg(name),
                                     QStringLiteral("shield %1%, hull %2%: the share of %3 damage each layer stops")
                                         .arg(s).arg(h).arg(name.toLower()));
        out << r;
    }
    return out;
}

// ---------------------------------------------------------------- power grid

QList<double> SheetRows::grid_costs(const Var& ship)
{
    QList<double> out;
    if (!ship.is_dict()) return out;
    for (const Var& f : ship.get(QStringLiteral("fitted")).array()) {
        const Dict g = ModuleCard::grid_stat(f);
        const double v = g.get_float(QStringLiteral("value"));
        // Modules without a positive finite cost are dropped, so the list can be shorter than the
        // fitted array and an index in it is not a slot number.
        if (std::isfinite(v) && v > 0) out << v;
    }
    return out;
}

SheetRows::Power SheetRows::power(const Var& ship, const Dict& after)
{
    Power p;
    const Dict stats = stats_of(ship);
    // One of the two numbers is enough. This keeps a ship with no grid data apart from one whose
    // grid is really 0, since both read as 0 below.
    p.known = stats.value(QStringLiteral("grid")).is_number() || stats.value(QStringLiteral("grid_max")).is_number();
    p.used = num(stats, QStringLiteral("grid"));
    p.pool = num(stats, QStringLiteral("grid_max"));
    // Falls back to the present use, so without a preview the after values equal the current ones
    // and over equals over_now.
    p.after_used = !after.empty() && after.value(QStringLiteral("grid")).is_number() ? num(after, QStringLiteral("grid")) : p.used;
    // A capacity the change brings (a reactor) counts whenever the preview carries it.
    p.after_pool = after.value(QStringLiteral("grid_max")).is_number() ? num(after, QStringLiteral("grid_max")) : p.pool;
    // The small margin absorbs floating-point error in summed costs: 0.1 + 0.2 comes out slightly
    // above 0.3 and would otherwise count as over a pool of 0.3. This flag judges the preview and
    // the next one the present state, so with 40 of 50 used and a preview of 55 only this one is
    // set.
    p.over = p.after_used > p.after_pool + 1e-9;
    p.over_now = p.used > p.pool + 1e-9;
    p.caption = p.over ? QStringLiteral("! Power grid") : QStringLiteral("Power grid");
    // The text and the tooltip stay with the current use and capacity; a preview shows only in the
    // caption and in the dictionary below.
    p.value = QStringLiteral("%1 / %2").arg(GridMeter::number(p.used), GridMeter::number(p.pool));
    p.tip = Kit::tip(QStringLiteral("Power grid"),
                     QStringLiteral("%1 of %2 in use by the fitted modules; power grid is the only fitting limit")
                         .arg(GridMeter::number(p.used), GridMeter::number(p.pool)));
    // The free share is not clamped, so it goes negative when the ship is over its grid: 50 used
    // of 40 gives -10.
    p.grid = Dict{{"used", p.used}, {"pool", p.pool}, {"free", p.pool - p.used}, {"after_used", p.after_used}};
    // The key is added only when the preview states a capacity, so its presence tells a previewed
    // figure from the fallback to the current pool.
    if (after.value(QStringLiteral("grid_max")).is_number()) p.grid.insert(QStringLiteral("after_pool"), p.after_pool);
    return p;
}

// ---------------------------------------------------------------- the other groups

QList<SheetRows::Row> SheetRows::navigation(const Dict& stats, const Dict& after)
{
    QList<Row> out;
    // Both stats are times in seconds where less is better. Each label also serves as the row's
    // name, so changing the wording would change the object name the sheet derives from it.
    for (const auto& [key, label] : {std::pair{"move", "Move"}, std::pair{"lock", "Lock"}}) {
        const QString k = QString::fromLatin1(key);
        out << row(QString::fromLatin1(label), k, QString::fromLatin1(label), form(QStringLiteral("%.2f s"), num(stats, k)),
                   QString(), delta(k, stats, after, false, QStringLiteral("%+.2f s"), QStringLiteral("%.2f s")));
    }
    return out;
}

QList<SheetRows::Row> SheetRows::capacitor(const Dict& stats, const Dict& after)
{
    QList<Row> out;
    out << row(QStringLiteral("Battery"), QStringLiteral("battery"), QStringLiteral("Battery"),
               form(QStringLiteral("%.0f"), num(stats, QStringLiteral("battery"))),
               Kit::tip(QStringLiteral("Battery"),
                        QStringLiteral("full from empty in %1 s").arg(form(QStringLiteral("%.1f"), num(stats, QStringLiteral("snap"), 10.0)))),
               delta(QStringLiteral("battery"), stats, after), Pal::LILAC);
    // Printed as a 64-bit whole number, a half rounding away from zero, so 12.5 reads 13.
    out << row(QStringLiteral("Cargo"), QStringLiteral("cargo"), QStringLiteral("Hold capacity"),
               QString::number(qint64(std::llround(num(stats, QStringLiteral("cargo"))))), QString(),
               delta(QStringLiteral("cargo"), stats, after));
    return out;
}

QList<SheetRows::Row> SheetRows::traits(const Dict& stats)
{
    QList<Row> out;
    int i = 0;
    for (const Var& t : stats.get_array(QStringLiteral("traits"))) {
        // Entries that are not text are skipped before the counter moves, so the names run Trait1,
        // Trait2 without gaps. This differs from the weapon rows, which keep their array
        // positions.
        if (!t.is_text()) continue;
        const QString full = t.text();
        QString text = full;
        // Only the text in the row loses its final full stop; the tooltip gets the full sentence.
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        const int cut = text.indexOf(QStringLiteral(": "));
        QString label = QStringLiteral("Trait"), value = text;
        // Splits at the first ": " and needs at least one character before it, so a label is not
        // empty. "Armored: takes less damage." gives the label "Armored" and the value "takes less
        // damage"; a text without the separator goes whole under "Trait".
        if (cut >= 1) {
            label = text.left(cut);
            value = text.mid(cut + 2);
        }
        out << row(QStringLiteral("Trait%1").arg(++i), QString(), label, value, Kit::tip(label, full));
    }
    return out;
}
