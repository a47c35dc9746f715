#pragma once
// The region view: the facts and texts that every part showing a region shares, read from the
// snapshot's region blocks (`region`, `tac`, `law`, `flags`, `new_pilot_shield`, with `layer`,
// `layout`, `events` and `charter`). Static functions only; it keeps nothing. A block that is
// missing or not a record reads as empty; a cell that cannot be read is (-1, -1). Names and
// other outside texts come back on one line and bounded.

#include "engine/var.h"

#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QStringList>

class HexGrid;

class OneMap {
public:
    OneMap() = delete;

    static constexpr double STORM_WARN_S = 300.0;
    static constexpr double FLIP_SHOW_S = 600.0;
    // Longest name or outside text a line takes; the rest is cut.
    static constexpr qsizetype TEXT_MAX = 128;
    // The key of the owners-seen record that holds the map id.
    static inline const QString SEEN_MAP = QStringLiteral("_map");

    // "Governed", "Disputed", "NML"; empty for another band.
    static QString band_short(const QString& band);
    // The law text of a band; empty for another band.
    static QString band_law(const QString& band);
    // A flag's pill word and tooltip effect; an unknown flag reads as its word in capitals and
    // the word itself.
    static QString flag_word(const QString& flag);
    static QString flag_tip(const QString& flag);

    static engine::Dict region(const engine::Dict& snap);
    static engine::Dict tac(const engine::Dict& snap);
    static engine::Dict law(const engine::Dict& snap);
    static bool is_on(const engine::Dict& snap);
    static engine::Dict tac_row(const engine::Dict& snap, const QString& rid);
    static bool in_pocket(const engine::Dict& snap);

    // A cell of two numbers, (-1, -1) for anything else.
    static QPoint cell_of(const engine::Var& value);
    // An id as text (a whole number written out).
    static QString id_text(const engine::Var& value);
    // The region's display name: its name, else the name Names gives its id.
    static QString region_name(const engine::Dict& region);

    static QList<engine::Dict> edges_at(const engine::Dict& snap, QPoint cell);
    // Inside cells in the order they first appear in `edges`, each with its edges.
    using EdgeCells = QList<QPair<QPoint, QList<engine::Dict>>>;
    static EdgeCells edge_cells(const engine::Dict& snap);
    // A ghost cell: a cell outside the layout standing for the far side of one edge; the edge is
    // a copy with `from` set to the inside cell.
    struct Ghost {
        QPoint cell;
        engine::Dict edge;
    };
    static QList<Ghost> ghost_cells(const engine::Dict& snap, const HexGrid& hex, const engine::Dict& shape);

    static QString crossing_line(const engine::Dict& snap);
    static double storm_at(const engine::Dict& snap, const QString& rid);
    static bool fronts_on(const engine::Var& rows);
    static QString wait_text(double seconds);
    static QString faction_plural(const QString& faction);
    // The palette's faction name, else the plural form.
    static QString faction_name(const QString& faction);
    static QString owner_line(const QString& owner, bool contested, const QString& band,
                              const QString& challenger = QString(), const QString& npc = QString());
    static bool claim_is_mine(const engine::Dict& snap, const engine::Var& colour);
    // Text, tooltip, band key; empty without a region or a tier.
    static QStringList tier_line(const engine::Dict& snap, bool short_form);
    struct LawLine {
        QString text;
        bool warning = false;
    };
    static LawLine law_line(const engine::Dict& snap, double now);
    static QList<QPair<QString, QStringList>> flag_rows(const engine::Dict& snap);
    // Chip text and tooltip while the new-pilot shield lasts; empty otherwise.
    static QStringList shield_chip(const engine::Dict& snap, double now, bool phone);

    // An owner flip in disputed space: the region, its new owner (empty: none) and when noted.
    struct Flip {
        QString region;
        QString owner;
        double at = 0.0;
        bool operator==(const Flip&) const = default;
    };
    static engine::Dict note_flips(const engine::Dict& seen, const engine::Dict& snap, double now, QList<Flip>& flips);
    struct Banner {
        QString key;
        QString text;
        bool operator==(const Banner&) const = default;
    };
    static QList<Banner> banners(const engine::Dict& snap, double now, const QList<Flip>& flips);
};
