#pragma once
// The tactical map's layout: region display positions, sector spots, and the hexagonal land
// lattice grown from them, with each region's cells, neighbours and outline loops. The build
// is a resumable step machine: step() works until its time budget is spent and carries on at
// the next call, so a frame never stalls. The same input gives the same land on every run and
// machine (the noise is a fixed 32-bit FNV-1a hash). Server sizes are bounded before they
// allocate: box sides cap at 64, the lattice at 4 M cells (past that: no land, marks remain).

#include "engine/var.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

class TacLattice {
public:
    static constexpr double CLUSTER = 0.76;
    static constexpr double CELL_SHARE = 0.8;
    static constexpr double JITTER = 0.1;
    static constexpr double NEAR_UNITS = 1.6;
    static constexpr double DOT_PULL = 0.1;
    static constexpr int BOX_DEFAULT = 8;
    static constexpr int BOX_MAX = 64;
    static constexpr int LAND_GROW = 4;
    static constexpr int LAND_TRIM = 2;
    static constexpr qint64 CELLS_MAX = 4 * 1024 * 1024;
    static constexpr int CHECK_EVERY = 256;
    static constexpr double SQRT3_2 = 0.8660254;
    static constexpr std::array<QPoint, 6> DIRS{{{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}}};

    // One region as the layout reads it.
    struct Row {
        QString id;
        QPointF pos;
        engine::Var box;
        bool core = false;
        engine::Var cells;  // the row's own cells (read only without tac_cells)
    };
    struct Input {
        QString map;
        QList<Row> rows;
        QList<QPair<int, int>> links;  // region indices
        engine::Var tac_cells;         // null: the snapshot has none
        engine::Var border_links;
    };

    struct Frame {
        QPointF c;
        double turn = 0.0;
        int n = BOX_DEFAULT;
        bool charted = false;
        QVector<QPointF> seeds;
    };

    // One laid-out geometry (what the cache of two keeps).
    struct Geo {
        quint64 key = 0;
        QString map;
        double unit = 1.0, pitch = 1.0, hex = 1.0;
        QStringList ids;
        QVector<QPointF> disp;
        QVector<QVector<int>> near;
        QVector<Frame> frames;
        QVector<QVector<QPointF>> spots;
        QVector<QVector<QPoint>> spot_cells;  // the sector coordinates of each spot
        QVector<int> sectors;
        int dot_total = 0;
        QVector<QLineF> links_in, gates, rims;
        // The lattice.
        int wide = 0, high = 0;
        QPoint origin;
        QVector<int> land;
        std::array<int, 6> steps{};
        QVector<QVector<int>> cells;
        QVector<QVector<int>> adj;
        QVector<quint64> sig;
        QVector<QVector<QPolygonF>> loops;
        int zone_cells = 0;
        double cells_mean = 1.0;
        bool refused = false;  // too large a lattice: no land
        bool built = false;

        QPointF hex_at(int index) const;
        int index_of(QPoint qr) const;
        bool inside(QPoint qr) const;
        QRectF bounds() const;  // display positions
        QRectF land_rect() const;  // every loop point; bounds grown by half a unit without
    };

    // ---- pure helpers ----
    static quint32 fnv1a(const QByteArray& bytes);
    static double noise(const QString& id, qint64 salt);
    static QPoint axial(QPointF p, double hex);
    static QPointF centre_of(QPoint qr, double hex);
    static QPointF corner(int k, double hex);  // offset from a cell's centre
    static QPoint corner_key(QPoint qr, int k);
    static int box_side(const engine::Var& v);
    static double unit_of(const Input& in);
    static quint64 geo_key(const Input& in, double unit);
    // The spot of sector (x, y) of region i.
    static QPointF cell_spot(const Geo& g, int i, const QString& id, int x, int y);

    // ---- the build ----
    // Starts a build of in (a new generation); the previous one is abandoned.
    void start(const Input& in);
    // Works until the budget (microseconds; 0: no limit) is spent; true when done.
    bool step(qint64 budget_us);
    bool busy() const { return phase_ != Phase::Idle; }
    int slices() const { return slices_; }
    const Geo& geo() const { return geo_; }
    Geo& geo() { return geo_; }
    // Replaces the geometry (a cache restore); abandons a running build.
    void restore(const Geo& g);

private:
    enum class Phase { Idle, Spots, Seed, Grow, Outside, Holes, Trim, Edges, Loops, Finish };
    bool spend();  // true when the budget is spent (at a check point)

    Input in_;
    Geo geo_;
    Phase phase_ = Phase::Idle;
    int at_ = 0;  // progress within the phase
    int pass_ = 0;
    bool filled_ = false;
    qint64 budget_ = 0;
    QElapsedTimer clock_;
    bool fresh_ = true;
    int slices_ = 0;
    // Work state.
    QVector<int> dist_, queue_;
    QVector<char> kept_, outside_;
    QVector<int> rims_, next_rims_, holes_;
    struct Edge {
        QPoint from, to;
        QPointF at;
    };
    QVector<QVector<Edge>> edges_;
    QVector<QVector<quint64>> cross_;
    QVector<int> loop_order_;
};
