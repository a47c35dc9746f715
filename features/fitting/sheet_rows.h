#pragma once
// What the ship sheet shows, worked out without widgets: the change mark rule, the rows of
// Offense, Defense, Navigation, Capacitor and hold and Hull traits, the phone's pool blocks,
// the three resist chips and the power grid card's values, from a ship row and the stats
// after a previewed change.

#include "engine/var.h"

#include <QColor>
#include <QList>
#include <QString>

class SheetRows {
public:
    SheetRows() = delete;

    // A change mark: empty text for none.
    struct Delta {
        QString text;
        bool good = true;
        QString after;
        bool shown() const { return !text.isEmpty(); }
    };
    struct Row {
        QString name;   // object name of the row
        QString key;    // the stat it reads (empty for none)
        QString label;
        QString value;
        QString tip;    // the whole tooltip text; empty for none
        Delta change;
        QColor tone;    // the value's colour; invalid for the plain one
    };
    struct Reading {
        QString value;
        QString unit;
        QString tip;
        Delta change;
    };
    struct Pool {
        QString name;
        QString key;
        QString caption;
        QString value;
        double now = 0.0;
        double after = -1.0;
        QColor tone;
        bool meter = false;
        Delta change;
    };
    struct Resist {
        QString type;
        QString tag;
        QString text;
        QColor tag_tone;
        QColor tone;     // the number's colour
        bool changed = false;
        bool up = false;
        QString tip;
    };
    struct Power {
        double used = 0.0, pool = 0.0, after_used = 0.0, after_pool = 0.0;
        bool over = false;
        bool over_now = false;
        bool known = false;
        QString caption;
        QString value;  // "%s / %s"
        QString tip;
        engine::Dict grid;  // what the grid meter is given
    };

    // The change of one stat; none when after lacks the key, the change is below 0.005 or
    // reads as zero in fmt.
    static Delta delta(const QString& key, const engine::Dict& now, const engine::Dict& after, bool higher_good = true,
                       const QString& fmt = QStringLiteral("%+.0f"), const QString& shown_fmt = QStringLiteral("%.0f"));
    // A number in a printf form ("%.1f", "%+.2f s", "%d%%").
    static QString form(const QString& fmt, double value);
    static bool reads_zero(const QString& text);

    // The ship's stats: its `stats`, with grid and grid_max from the row when stats lacks them.
    static engine::Dict stats_of(const engine::Var& ship);

    // ---- Offense ----
    static bool several(const engine::Dict& stats);
    static bool armed(const engine::Dict& stats);
    static bool stuck(const engine::Dict& stats);
    static Reading dps(const engine::Dict& stats, const engine::Dict& after);
    static QList<Row> offense(const engine::Dict& stats, const engine::Dict& after);
    static QString damage_name(const QString& type);

    // ---- Defense ----
    static QList<Row> defense(const engine::Dict& stats, const engine::Dict& after);
    static QList<Pool> pools(const engine::Dict& stats, const engine::Dict& after);
    static QList<Row> defense_tail(const engine::Dict& stats, const engine::Dict& after);
    static QList<Resist> resists(const engine::Dict& stats, const engine::Dict& after);
    static QColor resist_ground();

    // ---- the power grid card ----
    // The after capacity counts whenever after carries grid_max.
    static Power power(const engine::Var& ship, const engine::Dict& after);
    // The fitted modules' grid costs above 0, in fitted order.
    static QList<double> grid_costs(const engine::Var& ship);

    // ---- Navigation, Capacitor and hold, Hull traits ----
    static QList<Row> navigation(const engine::Dict& stats, const engine::Dict& after);
    static QList<Row> capacitor(const engine::Dict& stats, const engine::Dict& after);
    static QList<Row> traits(const engine::Dict& stats);

    // Whether the snapshot's stat_meta gives the key a scale.
    static bool scaled(const QString& key);
};
