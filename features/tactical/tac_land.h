#pragma once
// The land drawn from the lattice: for each region a piece (its cell fills, its boundary lines
// by kind, the thin lines between regions of one owner, hatch spots and label points), merged
// into one set of lines per kind and two fill meshes; the line sets inset for the current scale
// so lines keep their screen width and, zoomed in, never cover a sector dot; and the lands (the
// largest connected patch of each owner) whose names the labels place. Pieces are cached by a
// key of their look, cells and neighbours, so an owner change rebuilds a few of them.

#include "tactical/tac_lattice.h"

#include <QColor>
#include <QElapsedTimer>
#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

class TacModel;

class TacLand {
public:
    enum Kind { T_BAND, T_STRONG, T_OWN, T_CHARTER, T_MINE, T_CONTEST, T_WAR, T_WAR_BAND, T_WEDGE, KINDS };
    static constexpr int DEEP = 1 << 20;
    static constexpr int LABEL_DEEP = 3;
    static constexpr double BAND_ALPHA = 0.8;
    static constexpr double FADED_SHARE = 0.45;
    static constexpr double LINE_ROOM = 0.35;
    static constexpr double HEX_TURN = 0.57735;
    static constexpr double HATCH_PX = 7.0;
    static constexpr double NEAR_START = 2.8;

    struct KindInfo {
        double width, depth;
        bool casing, dashed;
        const char* layer;
    };
    static const std::array<KindInfo, KINDS>& kinds();

    struct Owner {
        bool valid = false;
        QString key, name;
        QColor hue;
        bool faded = false, charter = false;
    };
    struct Look {
        QString zone, key;
        QColor hue;
        int tier = T_OWN;
        bool faded = false, contested = false, war = false;
        quint64 hash() const;
    };
    struct Entry {
        QPointF a, b, in;
        int ma = 1, mb = 1;
        QColor colour;
    };
    struct Piece {
        std::array<QVector<Entry>, KINDS> sides;
        QVector<QLineF> region;
        QVector<QPolygonF> fills;
        QVector<QColor> fill_hues;
        QVector<QPointF> hatch;
        QColor hatch_hue;
        bool charter = false;
        int meets = 0, count = 0, owned = 0;
        QPointF sum;
        int deep = -1;
        QPointF deep_at, inner_at;
    };
    struct SideSet {
        KindInfo info{};
        QVector<Entry> entries;
        QVector<QLineF> lines;
        double w = 0.0;
    };
    struct Land {
        QString key, name;
        QColor hue;
        QStringList ids;
        int cells = 0;
        QPointF at;
        bool charter = false, mine = false;
    };
    struct Fill {
        QVector<QPolygonF> polys;
        QVector<QColor> hues;
    };

    // The owner record and look of every region of the geometry, from the model.
    static Owner owner_of(const TacModel& model, const engine::Dict& row);
    void take_looks(const TacModel& model, const TacLattice::Geo& geo, double now);

    // Builds the pieces whose key changed (within budget_us when sliced) and merges; true while
    // looks are left for a later frame.
    bool build_looks(const TacLattice::Geo& geo, bool from_frame, bool sliced, qint64 budget_us);
    bool looks_left() const { return looks_left_; }
    void mark_looks_left() { looks_left_ = true; }
    int pieces_built() const { return pieces_built_; }
    void drop_pieces();
    void find_lands(const TacLattice::Geo& geo);
    // Insets the sides for the scale (pixels per map unit); true when they were recomputed.
    bool sync_sides(const TacLattice::Geo& geo, double scale, double line, double fit);
    bool capped(double scale, double fit) const { return scale >= fit * NEAR_START * 0.999; }
    double line_reach(int kind, const TacLattice::Geo& geo, double scale, double line, double fit) const;
    int spill_count(const TacLattice::Geo& geo, double scale, double fit) const;

    // Read-outs.
    const std::array<SideSet, KINDS>& sides() const { return sides_; }
    const QVector<QLineF>& region_lines() const { return region_lines_; }
    const QVector<QLineF>& hatch_lines() const { return hatch_lines_; }
    const QVector<QColor>& hatch_hues() const { return hatch_line_hues_; }
    const Fill& faction_fill() const { return factions_; }
    const Fill& charter_fill() const { return charters_; }
    const QList<Land>& lands() const { return lands_; }
    const QVector<Look>& looks() const { return looks_; }
    const QVector<Owner>& owners() const { return owners_; }
    const QVector<Piece>& pieces() const { return pieces_; }
    QPointF inner_at(int region) const;
    const QString& land_map() const { return land_map_; }
    void clear_land();
    QList<int> land_counts() const;
    QList<int> zone_counts() const { return {zone_cells_, zone_meets_}; }
    bool merged() const { return merged_; }

private:
    Piece build_piece(const TacLattice::Geo& geo, int a);
    void merge(const TacLattice::Geo& geo);

    QVector<Owner> owners_;
    QVector<Look> looks_;
    QString map_;
    QVector<Piece> pieces_;
    QVector<quint64> keys_;
    quint64 lattice_key_ = 0;
    QVector<int> fill_d_, line_d_, rim_d_;
    bool looks_left_ = false, merge_due_ = false, merged_ = false;
    int pieces_built_ = 0;
    std::array<SideSet, KINDS> sides_;
    QVector<QLineF> region_lines_;
    QVector<QPointF> hatch_spots_;
    QVector<QColor> hatch_hues_;
    QVector<QLineF> hatch_lines_;
    QVector<QColor> hatch_line_hues_;
    Fill factions_, charters_;
    QList<Land> lands_;
    QString land_map_;
    int land_count_ = 0, zone_meets_ = 0, zone_cells_ = 0;
    double side_scale_ = 0.0, hatch_step_ = 0.0;
    bool side_capped_ = false, sides_stale_ = true;
};
