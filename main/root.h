#pragma once
// The root node: shared state of the client, its start-up and its per-frame update.
// Each family (connection, session, HUD, map, workspace, report, cues) is its own class
// that holds the root and works on the state below.

#include "engine/var.h"
#include "main/map/root_map.h"
#include "main/root_hooks.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class Connection;
class RootFlags;
class Session;
class Transport;

class Root : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* CLIENT_VERSION = "0.9.3-alpha";
    static constexpr int PROTOCOL = 10;
    static constexpr double COOL_STEP = 0.1;
    static constexpr double ZOOM_MIN = 0.35;
    static constexpr double ZOOM_MAX = 4.0;
    static constexpr double PHONE_MAP_ZOOM = 1.6;
    static constexpr quint32 STAR_SEED = 20261017;
    static constexpr int STAR_COUNT = 320;
    static constexpr int NEBULA_COUNT = 7;
    static constexpr double STAR_MARGIN = 260.0;
    static constexpr double STORM_FADE = 1.4;
    static constexpr int TAP_PX = 44;

    explicit Root(QWidget* parent = nullptr);
    ~Root() override;

    // Runs the start-up once; the frame loop drives tick() afterwards.
    void start();
    // The per-frame update, with the frame time in seconds.
    void tick(double delta);
    // Whether the per-frame update runs (off while the graphics preparation runs).
    bool frame_on() const { return frame_on_; }

    // Command-line user arguments (after the program name); settable before start().
    QStringList user_args;
    // Whether the build is a development build (--plain honoured); settable before start().
    bool dev_build;

    // The parts built on top of the root node; set before start().
    RootHooks hooks;
    // Makes the transport of step 9 (web, use_tls); the real backends when unset.
    std::function<std::unique_ptr<Transport>(bool web, bool use_tls)> transport_factory;

    // Whether the link is up.
    bool _online() const;
    // Writes a request; true only when it went out on the link.
    bool _send(const engine::Dict& op);
    // The same; an order sent with Shift held gains `queue` in the caller's map.
    bool _send(engine::Dict& op);


    // ---- snapshot ----
    engine::Dict snap;

    // ---- session, connection and latency, kept by their families ----
    // The server confirmed the session.
    bool session_ok() const;
    // The player is logged in.
    bool logged() const;
    // The smoothed round trip in milliseconds; -1 while there is no sample.
    double latency_ms() const;
    // Seconds until the next latency probe.
    double latency_wait() const;

    // ---- frame-loop timers ----
    double clock_tick = 0.0;
    double cool_wait = 0.0;
    double anim_t = 0.0;
    double storm_flash = 0.0;
    double alert_left = 0.0;

    // ---- map view: the map family's state, under the names the other parts use ----
private:
    // Made first among the members below, with the map's widget as the root's first child.
    std::unique_ptr<RootMap> map_ = std::make_unique<RootMap>(*this);

public:
    using Star = MapState::Star;
    using Nebula = MapState::Nebula;
    std::unique_ptr<HexGrid>& hex = map_->state.hex;
    MapCamera*& camera = map_->state.camera;
    MapBackdrop*& map_back = map_->state.map_back;
    QPoint& hover_cell = map_->state.hover_cell;
    QVector<Star>& star_field = map_->state.star_field;
    QVector<QPointF>& stars = map_->state.stars;
    QVector<Nebula>& nebula = map_->state.nebula;
    bool& camera_phone = map_->state.camera_phone;
    double& camera_phone_mult = map_->state.camera_phone_mult;
    QImage& ship_tex = map_->state.ship_tex;
    QImage& station_tex = map_->state.station_tex;
    // The colour the map is cleared with (invalid until start-up sets it).
    QColor& clear_colour = map_->state.clear_colour;
    // Whether the touch input was built.
    bool touch_built = false;

    // ---- flags the interface kit reads ----
    bool shot = false;
    bool tour_shot = false;
    bool motion_shot = false;
    bool reduced_flash = false;

    // ---- map helpers, on the map family ----
    void _load_ship() { map_->_load_ship(); }
    void _load_station() { map_->_load_station(); }
    void _build_camera() { map_->_build_camera(); }
    void _build_stars() { map_->_build_stars(); }
    int _box_side() const { return map_->_box_side(); }
    double _box_fit_zoom() const { return map_->_box_fit_zoom(); }
    double _phone_tap_zoom() const { return map_->_phone_tap_zoom(); }
    double _phone_zoom_to(double z, bool to_phone) { return map_->_phone_zoom_to(z, to_phone); }
    // Forces a layout pass over the visible containers of a subtree, the node first.
    static void _sort_now(QWidget* node);
    // The visible view rectangle (the design size before there is a view).
    QRectF view_rect() const;

    // ---- connection and log, on the root node ----
    void _set_address(const QString& address);
    int _dial();
    void _tick_connection(double delta);
    void _reconnect_now();
    void _on_full(const engine::Dict& message);
    void _save_settings();
    void _latency_tick(double delta);
    QString _latency_text() const;
    void _note_local(const QString& text);
    void _note_error(const QString& text);
    void _mark_log_error(const QString& text, bool add);
    void _sync_log(bool repaint = true);

    // ---- session, on the root node ----
    void _tick_login();
    void _read();

    // Families of the root node.
    Connection* connection() const { return connection_.get(); }
    Session* session() const { return session_.get(); }
    RootMap* map() const { return map_.get(); }

Q_SIGNALS:
    void combat_changed(bool on);
    void docked_changed(bool on, const engine::Dict& station);

private:
    void finish_start();

    bool started_ = false;
    bool frame_on_ = false;
    bool prep_done_ = false;
    bool touch_arg_ = false;
    int keymap_seen_ = -1;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Session> session_;
    // What the kit reads of the run flags below (shot, reduced_flash, ...).
    std::unique_ptr<RootFlags> flags_;
};
