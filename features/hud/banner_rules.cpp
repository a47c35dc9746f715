/*
 * Turns the snapshot's events, raids and incursion warnings into the banner's items, chip, icon,
 * texts and tooltip. BannerRules::collect goes through its sources in a fixed order, which sets
 * the order of the texts and decides who gets the chip. Keys carry identity and no countdown, so a
 * ticking text is not a new banner and a dismissal holds while the seconds run down. The joined
 * keys form the signature; Timers::note compares it with the last one and restarts the timers on a
 * change, and Timers::run counts them down.
 */
#include "hud/banner_rules.h"

#include "kit/palette.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A value that is not a number, or a time at or below zero, counts as no time and gives 0, the
// same as a time already past.
double left_until(const Var& at, double now)
{
    if (at.kind() != Var::Kind::Int && at.kind() != Var::Kind::Float) return 0.0;
    const double t = at.to_float();
    // Written as a negated comparison so that NaN ends here too.
    if (!(t > 0.0)) return 0.0;
    return std::max(0.0, t - now);
}

// The small subtraction keeps floating-point noise from adding a second: 5.0000000001 gives 5,
// while 4.2 still gives 5.
int up(double seconds) { return int(std::ceil(std::max(0.0, seconds) - 1e-9)); }

QString min_sec(int seconds) { return QString::asprintf("%d:%02d", seconds / 60, seconds % 60); }

QString cell_key(const QPoint& c) { return QStringLiteral("%1,%2").arg(c.x()).arg(c.y()); }

// The current region's raid row: a dictionary keyed by region, or a list of rows with a layer.
Dict raid_of(const Var& raids, const QString& layer)
{
    if (raids.kind() == Var::Kind::Dict) {
        // A row keyed by the region wins; only without one is the dictionary itself tried as a
        // single raid row.
        const Var& row = raids.get(layer);
        if (row.kind() == Var::Kind::Dict) return row.to_dict();
        // A single row that names no layer counts as the current region's, because the lookup
        // falls back to the layer asked for.
        if (raids.has(QStringLiteral("wave_at")) && raids.get_text(QStringLiteral("layer"), layer) == layer)
            return raids.to_dict();
        return {};
    }
    for (const Var& row : raids.array())
        if (row.kind() == Var::Kind::Dict && row.get_text(QStringLiteral("layer")) == layer) return row.to_dict();
    return {};
}

}  // namespace

QString BannerRules::faction_word(const QString& faction)
{
    if (Pal::is_faction(faction)) return Pal::faction_name(faction);
    return QStringLiteral("Unknown");
}

// Reads a cell as a list whose first two entries are numbers, or as a dictionary with numeric x
// and y; anything else gives no cell.
std::optional<QPoint> BannerRules::warning_cell(const Var& raw)
{
    auto number = [](const Var& v) { return v.kind() == Var::Kind::Int || v.kind() == Var::Kind::Float; };
    auto whole = [](const Var& v) {
        const double d = v.to_float();
        // Fractions are cut towards zero, so 3.9 gives 3 and -2.5 gives -2. The clamp comes before
        // the cast because a double outside int's range has no defined conversion.
        return int(std::clamp(std::trunc(d), -1.0e6, 1.0e6));
    };
    if (raw.kind() == Var::Kind::Array) {
        const Array& a = raw.array();
        if (a.size() >= 2 && number(a[0]) && number(a[1])) return QPoint(whole(a[0]), whole(a[1]));
        return std::nullopt;
    }
    if (raw.kind() == Var::Kind::Dict && number(raw.get(QStringLiteral("x"))) && number(raw.get(QStringLiteral("y"))))
        return QPoint(whole(raw.get(QStringLiteral("x"))), whole(raw.get(QStringLiteral("y"))));
    return std::nullopt;
}

// A lone dictionary is treated as a list of one. Unreadable cells are dropped one by one, but
// their row stays, so a warning can come out with no cells or with 0 seconds left; callers must
// check before taking the first cell.
QList<BannerRules::Warning> BannerRules::warning_rows(const Var& warnings, double now)
{
    Array rows;
    if (warnings.kind() == Var::Kind::Dict) rows << warnings;
    else if (warnings.kind() == Var::Kind::Array) rows = warnings.array();
    QList<Warning> out;
    for (const Var& row : rows) {
        if (row.kind() != Var::Kind::Dict) continue;
        Warning w;
        w.faction = row.get_text(QStringLiteral("faction"));
        w.left = left_until(row.get(QStringLiteral("at")), now);
        // "cells" wins whenever it is present, even if empty; "sectors" is read only in its
        // absence.
        const Var& cells = row.has(QStringLiteral("cells")) ? row.get(QStringLiteral("cells")) : row.get(QStringLiteral("sectors"));
        for (const Var& c : cells.array())
            if (const std::optional<QPoint> p = warning_cell(c)) w.cells << *p;
        out << w;
    }
    return out;
}

int BannerRules::storm_left(const Dict& storm, double now)
{
    const Var& at = storm.value(QStringLiteral("at"));
    // 999 lies above the default STORM_SOON of 60, so by default a storm without a time does not
    // count as close.
    if (at.kind() != Var::Kind::Int && at.kind() != Var::Kind::Float) return STORM_NO_AT;
    return up(at.to_float() - now);
}

QString BannerRules::clock_local(double at)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(qint64(std::floor(at)));
    const int h = t.time().hour();
    const int m = t.time().minute();
    // Hours 0 and 12 both read as 12: 0:05 gives "12:05 AM" and 15:00 gives "3 PM".
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    const QString ap = h < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    if (m == 0) return QStringLiteral("%1 %2").arg(h12).arg(ap);
    return QString::asprintf("%d:%02d ", h12, m) + ap;
}

// The chip goes to the first of the storm, the incursion warnings and the raid wave that adds an
// item; the other sources never set it.
BannerRules::Result BannerRules::collect(const Inputs& in)
{
    Result r;
    const Dict& ev = in.events;
    auto shown = [&](const QString& key) { return !in.dismissed.contains(key); };
    auto add = [&](const QString& key, const QString& text) { r.items << Item{key, text}; };

    // 1. The dev hunt.
    const Dict hunt = ev.get_dict(QStringLiteral("hunt"));
    if (!hunt.empty()) {
        const qint64 prize = hunt.get_int(QStringLiteral("prize"));
        // The prize is part of the key, so a changed prize brings back a hunt that was dismissed.
        const QString key = QStringLiteral("hunt:%1:%2").arg(hunt.get_text(QStringLiteral("dev"))).arg(prize);
        if (shown(key)) {
            const std::optional<QPoint> c = warning_cell(hunt.value(QStringLiteral("cell")));
            const QPoint cell = c.value_or(QPoint(0, 0));
            // The sign is set aside while the commas go in, else -123 would become "-,123". Commas
            // are placed from the right: 1234567 becomes 1234,567 and then 1,234,567.
            QString digits = QString::number(prize < 0 ? -prize : prize);
            for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
            if (prize < 0) digits.prepend(QLatin1Char('-'));
            add(key, QStringLiteral("HUNT THE DEV: %1 on %2 near %3,%4, prize %5 Scrip")
                         .arg(hunt.get_text(QStringLiteral("dev")), hunt.get_text(QStringLiteral("layer")))
                         .arg(cell.x())
                         .arg(cell.y())
                         .arg(digits));
        }
    }
    // 2. The storm.
    const Dict storm = ev.get_dict(QStringLiteral("storm"));
    const int storm_s = storm_left(storm, in.now);
    const bool storm_soon = !storm.empty() && storm_s <= in.storm_soon;
    if (!storm.empty() && !in.news_on) {
        const QString key =
            QStringLiteral("storm:%1:%2").arg(storm.get_text(QStringLiteral("layer_id")), storm.get_text(QStringLiteral("name")));
        // A dismissed storm returns once it is within storm_soon seconds. With the default 60,
        // 60.2 s left rounds up to 61 and stays hidden, while 59.5 s rounds to 60 and shows.
        if (shown(key) || storm_soon) {
            add(key, QStringLiteral("%1 is building on %2: it reshapes in %3")
                         .arg(storm.get_text(QStringLiteral("name"), QStringLiteral("A storm")),
                              storm.get_text(QStringLiteral("layer")), min_sec(storm_s)));
            r.storm_item = true;
            r.chip = QStringLiteral("Storm ") + min_sec(storm_s);
        }
    }
    // 3. The pay boost.
    const Dict boost = ev.get_dict(QStringLiteral("boost"));
    if (!boost.empty()) {
        const double mult = boost.get_float(QStringLiteral("mult"));
        // A whole factor is printed through an integer, since 1000000 as a double would read
        // 1e+06; 1.5 stays 1.5.
        const QString m = mult == std::trunc(mult) ? QString::number(qint64(mult)) : QString::number(mult);
        const QString key = QStringLiteral("boost:%1").arg(m);
        // Minutes are rounded up as well, so 61 seconds left reads as 2 min.
        if (shown(key))
            add(key, QStringLiteral("PAY BOOST x%1, %2 min left").arg(m).arg(up(left_until(boost.value(QStringLiteral("at")), in.now) / 60.0)));
    }
    // 4. The server's own banners.
    for (const Var& row : ev.get_array(QStringLiteral("banners"))) {
        if (row.kind() != Var::Kind::Dict) continue;
        const QString text = row.get_text(QStringLiteral("text"));
        // The hunt and the boost are built from their own fields above. Skipping the server's
        // wording avoids showing them twice, and keeps a dismissed one from coming back under
        // another key.
        if (text.startsWith(QLatin1String("HUNT THE DEV")) || text.startsWith(QLatin1String("PAY BOOST"))) continue;
        if (row.get_bool(QStringLiteral("news")) && in.news_on) continue;
        // The "om!" prefix on band rows is what the storming test further down looks for; plain
        // rows get only "b" and the id.
        const QString key = (row.get_text(QStringLiteral("kind")) == QLatin1String("band") ? QStringLiteral("om!b%1")
                                                                                           : QStringLiteral("b%1"))
                                .arg(row.get_int(QStringLiteral("id")));
        if (shown(key)) add(key, text);
    }
    // 5. The region map's banners.
    for (const Item& item : in.map_banners) {
        if (!shown(item.key)) continue;
        if (in.news_on && (item.key.startsWith(QLatin1String("om:flip:")) || item.key.startsWith(QLatin1String("om!front:"))))
            continue;
        add(item.key, item.text);
    }
    // 6. Incursion warnings.
    for (const Warning& w : warning_rows(in.incursion_warning, in.now)) {
        // Only the faction and the first cell identify a warning, so it stays dismissed when its
        // time or its other cells change.
        const QString key = QStringLiteral("warn:%1:%2").arg(w.faction, w.cells.isEmpty() ? QString() : cell_key(w.cells.first()));
        if (!shown(key)) continue;
        const QString near = w.cells.isEmpty() ? QString()
                                               : QStringLiteral(" near %1,%2").arg(w.cells.first().x()).arg(w.cells.first().y());
        add(key, QStringLiteral("%1 incursion in %2 s%3").arg(faction_word(w.faction)).arg(up(w.left)).arg(near));
        if (r.chip.isEmpty()) r.chip = QStringLiteral("Incursion %1 s").arg(up(w.left));
    }
    // 7. The next wave of the current region's raid.
    const Dict raid = raid_of(in.raids, in.layer);
    if (raid.contains(QStringLiteral("wave_at"))) {
        const double left = left_until(raid.value(QStringLiteral("wave_at")), in.now);
        const qint64 wave = raid.get_int(QStringLiteral("next_wave"));
        // The wave number is in the key, so dismissing wave 3 does not hide wave 4.
        const QString key = QStringLiteral("warn:wave:%1:%2").arg(in.layer).arg(wave);
        // A missing or past time gives 0 and no item. With the default 60, 45.3 s left shows as 46
        // s, and 61 s left is still too early.
        if (left > 0.0 && left <= in.wave_warn && shown(key)) {
            add(key, QStringLiteral("%1 incursion: wave %2 in %3 s")
                         .arg(faction_word(raid.get_text(QStringLiteral("faction"))))
                         .arg(wave)
                         .arg(up(left)));
            if (r.chip.isEmpty()) r.chip = QStringLiteral("Wave %1 in %2 s").arg(wave).arg(up(left));
        }
    }

    QStringList texts;
    for (const Item& item : r.items) {
        r.keys << item.key;
        texts << item.text;
        // "warn:" covers both the incursion warnings and the raid wave, as both build their keys
        // with it.
        if (item.key.startsWith(QLatin1String("storm:")) || item.key.startsWith(QLatin1String("warn:")) ||
            item.key.startsWith(QLatin1String("om!")))
            r.storming = true;
    }
    // A storm item decides the icon even when warnings are present too.
    r.icon = r.storm_item ? QStringLiteral("hexagon") : r.storming ? QStringLiteral("crosshair") : QStringLiteral("flag");
    r.short_text = texts.join(SEP);
    r.full_text = r.short_text;
    // The suffix changes the signature when the storm comes close although the keys stay the same,
    // so Timers::note opens the banner again.
    r.signature = r.keys.join(QLatin1Char('|')) + (storm_soon ? QStringLiteral(":soon") : QString());
    if (r.items.isEmpty()) r.chip.clear();

    QStringList tip = texts;
    const Dict next = ev.get_dict(QStringLiteral("next_storm"));
    if (!next.empty()) {
        const QString line = QStringLiteral("Next storm: %1 at %2")
                                 .arg(next.get_text(QStringLiteral("layer")), clock_local(next.get_float(QStringLiteral("at"))));
        // The banner gets this line only beside an item and while a storm event is present; the
        // tooltip gets it regardless. fit relies on this exact layout of short text, SEP and line.
        if (!r.items.isEmpty() && !storm.empty()) r.full_text += SEP + line;
        tip << line;
    }
    const Dict rift = ev.get_dict(QStringLiteral("next_rift_storm"));
    if (!rift.empty())
        tip << QStringLiteral("Next Rift storm: %1 at %2")
                   .arg(rift.get_text(QStringLiteral("layer")), clock_local(rift.get_float(QStringLiteral("at"))));
    // The empty entry puts a blank line before the hint.
    tip << QString() << QStringLiteral("Click to dismiss. The full text stays in Global chat.");
    r.tooltip = tip.join(QLatin1Char('\n'));
    return r;
}

QString BannerRules::fit(const QString& short_text, const QString& full_text, double width,
                         const std::function<double(const QString&)>& measure)
{
    // Without a usable width or measure nothing can be judged, so the full text is returned.
    if (full_text == short_text || width <= 0.0 || !measure) return full_text;
    if (measure(full_text) <= width - 1.0) return full_text;
    // Skips the short text and SEP to get the added line. At width 300, a full text of 420 with an
    // added line of 180 breaks into two lines; with an added line of 320 the short text stands
    // alone.
    const QString extra = full_text.mid(short_text.size() + SEP.size());
    if (measure(extra) <= width - 1.0) return short_text + QLatin1Char('\n') + extra;
    return short_text;
}

// An unchanged signature leaves the timers running, so calling this with each collected result
// does not hold the banner open. A change to no items sets both timers to 0.
bool BannerRules::Timers::note(const Result& r)
{
    if (r.signature == sig) return false;
    sig = r.signature;
    const bool any = !r.items.isEmpty();
    notice_left = any ? BANNER_LINGER : 0.0;
    storm_left = any && r.storming ? STORM_OPEN : 0.0;
    return true;
}

// The signature is kept when the timers reach 0, so the same banner does not open again.
void BannerRules::Timers::run(double delta)
{
    notice_left = std::max(0.0, notice_left - delta);
    storm_left = std::max(0.0, storm_left - delta);
}
