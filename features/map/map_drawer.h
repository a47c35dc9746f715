#pragma once
// The map drawer: paints one frame of the map in a fixed order. The star layers and the back
// layer come from cached pictures (painted again only when their key changes or the camera
// moves); the frame itself paints only the live cells, the animated marks and the moving
// things over them. Everything it draws comes from the scene it is handed each frame.

#include "engine/var.h"
#include "map/draw_back.h"
#include "map/draw_layout.h"
#include "map/draw_style.h"
#include "map/hex_grid.h"
#include "map/layer_layout.h"
#include "map/map_damage.h"
#include "map/move_tween.h"
#include "map/star_layers.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QSet>
#include <QSizeF>
#include <QStringList>
#include <QTransform>
#include <QVector>

#include <functional>
#include <optional>

class QPainter;

class MapDrawer {
public:
    static constexpr double NODE_SCALE = DrawLayout::NODE_SCALE;
    static constexpr double INNER_SCALE = 0.87;
    static constexpr double STATION_PX = 60.0;
    static constexpr double WRECK_MARKER_RADIUS = 9.0;
    static constexpr double STRUCTURE_BIG_PX = 60.0;
    static constexpr double STRUCTURE_PX = 30.0;
    static constexpr double STRUCTURE_FAN = 0.42;

    // The fights drawn on the map (formations, stacks, effects) plug in here; without them
    // every contact is drawn as a map contact and no formation is shown.
    struct Scene;
    class Fights {
    public:
        virtual ~Fights() = default;
        // At the start of each frame; for each own ship the ordinary painter draws; the side
        // of a structure or station site in a cell.
        virtual void begin(MapDrawer& md, const Scene& s) {}
        virtual void placed(const QString& id, QPointF spot, double radius) {}
        virtual double site_side(QPoint cell, double today) { return today; }
        // Whether the stacks take this contact (drawn at its cell's centre).
        virtual bool take(const engine::Dict& blip, QPointF spot) { return false; }
        virtual void paint_stacks(QPainter& p, double sonar) {}
        // True when the formation painted the own ships.
        virtual bool paint_formation(QPainter& p) { return false; }
        virtual void paint_chips(QPainter& p) {}
        virtual void paint_effects(QPainter& p, const QVector<QPointF>& wreck_spots) {}
        virtual std::optional<QPointF> track_at(QPointF centre) { return centre; }
        // The world area whose drawing moved in the last frame (beams, cues, stacks); empty
        // while nothing of the fights animates.
        virtual QRectF busy() const { return {}; }
    };

    // What one frame is drawn from.
    struct Scene {
        engine::Dict snap;
        QSizeF view{1920, 1080};
        bool camera = true;
        QPointF camera_pos;
        double zoom = 1.0;
        QPoint hover{-1, -1};
        double anim_t = 0.0;      // seconds since start
        double clock = 0.0;       // local clock in seconds (glides)
        double server_now = 0.0;  // server time
        bool reduced_flash = false;
        bool ui_still = false;
        bool phone = false;
        QString background_detail = QStringLiteral("calm");
        int background_epoch = 0;
        QVector<QPoint> danger;
        QVector<QPoint> contact;
        bool storm_soon = false;
        double storm_flash = 0.0;
        // In screen pixels: marker keep-outs, further label keep-outs, the label room, and
        // the shell glass the map darkens under.
        QVector<QRectF> marker_keepouts;
        QVector<QRectF> label_keepouts;
        QRectF label_room;
        QVector<QRectF> shell_dims;
        QString view_wing;
        QImage ship_tex;
        QImage station_tex;
        QColor clear{10, 10, 18};
        QVector<StarLayers::Star> stars;
        QVector<DrawBack::Blob> blobs;
        // The root node's border ghosts and route; without them the drawer reads the layout
        // itself and draws the active ship's path.
        std::optional<QList<DrawLayout::GhostCell>> ghosts;
        std::optional<QVector<QPoint>> route;
        // Changes whenever the quest waypoint's drawing does.
        qint64 goal_key = 0;
    };
    // The border ghosts of a layer layout as the drawer takes them.
    static QList<DrawLayout::GhostCell> ghost_cells(const LayerLayout& layout);

    // Seconds the zoom must hold before the cached layers are painted again at its scale.
    static constexpr double SETTLE_S = 0.15;
    // How far a glide may move between two frames (world pixels): the rectangle a moving
    // thing asks to repaint reaches this far around it.
    static constexpr double GLIDE_PAD = 24.0;

    MapDrawer();

    // Paints the frame on a painter whose device is the view: the kept star and back layer
    // pictures, then the per-frame layer over them (the layer cross-fade goes between).
    void paint(QPainter& p, const Scene& scene);
    // Takes a new snapshot's layout, cells and back layer key (paint_back does it when due).
    void sync(const Scene& s);
    void paint_back(QPainter& p, const Scene& scene);
    void paint_frame(QPainter& p, const Scene& scene);
    // The world-to-screen transform of a scene.
    static QTransform to_screen(const Scene& scene);

    MoveTween motion;
    Fights* fights = nullptr;
    // The quest waypoint, painted in map coordinates after the tutorial target and before the
    // fleet's order lines.
    std::function<void(QPainter& p, const HexGrid& grid, double zoom)> paint_goal;
    const HexGrid& grid() const { return grid_; }
    const DrawLayout& layout() const { return layout_; }
    const DrawBack& back() const { return back_; }
    const StarLayers& stars() const { return stars_; }
    // Pictures of the stars and back layer composed so far (tests).
    int composes() const { return composes_; }
    // What the next frame must repaint, in view pixels: everything (the look changed, the
    // zoom settled, or the star drift stepped), or only the rectangles of what animates.
    // Ambient animation under other widgets (hidden, view pixels) waits for a whole repaint.
    // The near stars' drift moves the whole view: between whole repaints for other reasons
    // (the camera, a snapshot), it steps at most once in DRIFT_HOLD seconds.
    static constexpr double DRIFT_HOLD = 2.0;
    MapDamage::Damage take_damage(const Scene& next, const QRegion& hidden = QRegion());
    // When a frame is wanted to paint the cached layers at a zoom that has come to rest (the
    // scene's clock); none when they are.
    std::optional<double> settle_at() const;
    // Bytes the cached pictures hold, and the most they may hold at any zoom, view size and
    // pixel ratio.
    qint64 bytes() const;
    static constexpr qint64 BYTES_MAX = 2 * 4 * DrawBack::BUDGET_PX + StarLayers::BYTES_MAX;

    // ---- rules the frame uses, open for tests ----
    // Incursion and warning rows.
    static QVector<engine::Dict> incursion_rows(const engine::Dict& snap);
    struct Warning {
        QString faction;
        double left = 0.0;
        QVector<QPoint> cells;
    };
    static QVector<Warning> warning_rows(const engine::Dict& snap, double server_now);
    static QColor incursion_tint(const QString& faction);
    // The label size that keeps labels readable when zoomed out.
    static int warrant_px(double zoom, bool phone);
    // The warrant marks of the snapshot as rows: id, cell, faction, label "Warrant" and the
    // tip naming the squad (outside names stay plain text; the map draws them as text).
    static engine::Array warrant_rows(const engine::Dict& snap);
    // The hunt's tag: "DEV %s", with the whole minutes since it was last seen from a minute on.
    static QString hunt_tag(const engine::Dict& hunt, double server_now);
    static QString structure_line(const engine::Dict& row);
    static QColor structure_hue(const engine::Dict& row);
    // The first wormhole row per cell, painted (cells that pass the frame's checks).
    QVector<QPair<QPoint, engine::Dict>> wormholes(const engine::Dict& snap) const;
    // The hop rule: the cell a step from `from` to `to` is shown toward (the ghost cell of a
    // crossing into the next region; (-1, -1) when that crossing has no ghost).
    QPoint across(QPoint from, QPoint to) const;
    // A ship row whose one-step path crosses a region edge, turned toward its ghost cell.
    engine::Dict hop_row(const engine::Dict& ship) const;
    // The ghost face a ship that has just changed layer glides in from; none otherwise.
    std::optional<QPointF> entry_spot(const std::optional<MoveTween::Left>& left, QPoint here) const;
    // Whether the frame's route already shows a wing's way to its goal.
    bool route_covers(const engine::Dict& snap, const QString& slot, QPoint goal, const QVector<QPoint>& route) const;
    // Where a wing's goal line ends: across a region edge at the ghost of that crossing.
    QPoint goal_shown(const engine::Dict& snap, const QString& slot, QPoint at, QPoint goal) const;
    // The map contacts of a frame (those the fight stacks do not take), one bucket per cell
    // at rest or per drawn pixel while moving; the most urgent relation colours a bucket.
    struct Bucket {
        QPointF spot;
        QPoint cell{-1, -1};  // (-1, -1) for contacts moving between cells
        double radius = 4.4;
        int count = 0;
        QString relation;
        QStringList kinds;
        int class_id = -1;
    };
    QVector<Bucket> contact_buckets(const Scene& s);
    // Where the last frame drew each own ship (not while the fight formation shows them).
    struct Place {
        QString id;
        QPointF spot;
        double scale = 1.0;
        bool in_row = false;
        bool lead = false;
    };
    const QVector<Place>& own_places() const { return places_; }
    // Labels placed by the last frame (screen rectangles), for tests.
    const QVector<QRectF>& raid_labels() const { return raid_labels_; }
    // The names of the regions beyond the edges, as the last frame showed them, with their cells.
    const QVector<QPair<QString, QPoint>>& edge_labels() const { return edge_labels_; }
    // The badges the last frame drew, in the painter's device units.
    const QVector<QRectF>& badges() const { return badges_; }
    // Incursion cells whose marks the last frame drew.
    const QVector<QPoint>& raid_marks() const { return raid_marks_; }

private:
    void paint_live(QPainter& p, const Scene& s, double pulse, double flicker);
    void paint_raids(QPainter& p, const Scene& s, double pulse);
    // The labels of the incursions whose marks paint_raids drew, clear of the badges given.
    void paint_raid_labels(QPainter& p, const Scene& s, const QVector<QRectF>& badges);
    void paint_warnings(QPainter& p, const Scene& s, double pulse);
    void paint_edges(QPainter& p, const Scene& s);
    void paint_structures(QPainter& p, const Scene& s, double pulse);
    void paint_nodes(QPainter& p, const Scene& s, double pulse);
    void paint_events(QPainter& p, const Scene& s, double pulse);
    void paint_warrants(QPainter& p, const Scene& s);
    void paint_fleet(QPainter& p, const Scene& s, double pulse, const QVector<QPoint>& route);
    void paint_contacts(QPainter& p, const Scene& s);
    void paint_own(QPainter& p, const Scene& s);
    void face(QPainter& p, QPoint cell, double scale, const QColor& top, const QColor& bottom) const;
    QPolygonF outline(QPoint cell, double scale) const;
    QVector<QPoint> route(const Scene& s) const;
    // Notes a world area that animates this frame: moving (every frame) or ambient.
    void animates(const QRectF& world, bool moving = false);
    void animates_cell(QPoint cell, bool moving = false);
    void animates_line(QPointF a, QPointF b, bool moving = false);
    MapDamage::Look look_of(const Scene& s, double drift) const;
    QRectF hover_area(const Scene& s) const;
    // The near stars' offset in view pixels for a drift time; (0, 0) when it does not show.
    QPoint near_px(const Scene& s, double drift) const;

    HexGrid grid_;
    DrawLayout layout_;
    LayerLayout own_layout_;
    DrawBack back_;
    StarLayers stars_;
    engine::Dict held_;
    bool held_phone_ = false;
    bool synced_ = false;
    int last_epoch_ = -1;
    QString last_detail_;
    QSet<QPoint> live_;
    QSet<QPoint> danger_, contact_, mine_;
    QVector<QPoint> mine_list_;
    QImage composed_;
    bool composed_valid_ = false;
    int composed_patches_ = 0;
    QTransform last_at_{0, 0, 0, 0, 0, 0};
    QSize last_size_;
    double zoom_seen_ = -1.0;
    double zoom_moved_ = 0.0;
    bool settled_ = false;
    QTransform composed_at_;
    QPoint composed_near_{INT_MIN, INT_MIN};
    int composed_back_ = -1;
    int composes_ = 0;
    double at_ = 0.0;
    bool still_ = false;
    QVector<QPointF> wreck_spots_;
    QVector<QRectF> raid_labels_;
    QVector<QPoint> raid_marks_;
    // Per incursion with marks in view: its tint and the cells that may carry its label.
    struct RaidLabel {
        QColor tint;
        QVector<QPoint> cells;
    };
    QVector<RaidLabel> raid_pending_;
    QVector<QRectF> badges_;
    QVector<QPair<QString, QPoint>> edge_labels_;
    QVector<Place> places_;
    MapDamage damage_;
    double zoom_now_ = 1.0;
    double drift_t_ = 0.0;
};
