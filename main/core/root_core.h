#pragma once
// What every family of the root node shares: the snapshot, the frame-loop timers, the map
// view's state, the run flags, the seams of the parts built on top of it, and the calls that
// the connection and session families answer (sending, the link, the log). The root node
// (main/root.h) is this state with its start-up and its frame loop; each family holds a
// RootCore and works on the state below.

#include "engine/var.h"
#include "main/core/map_state.h"
#include "main/core/root_hooks.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class Connection;
class RootMap;
class Session;
class Transport;

class RootCore : public QWidget {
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

    explicit RootCore(QWidget* parent = nullptr);
    ~RootCore() override;

    // Command-line user arguments (after the program name); settable before start-up.
    QStringList user_args;
    // Whether the build is a development build (--plain honoured); settable before start-up.
    bool dev_build;

    // The parts built on top of the root node; set before start-up.
    RootHooks hooks;
    // Makes the transport of the start-up (web, use_tls); the real backends when unset.
    std::function<std::unique_ptr<Transport>(bool web, bool use_tls)> transport_factory;

    // ---- the link and the session (answered by the connection and session families) ----
    // Whether the link is up.
    virtual bool _online() const = 0;
    // Writes a request; true only when it went out on the link.
    virtual bool _send(const engine::Dict& op) = 0;
    // The same; an order sent with Shift held gains `queue` in the caller's map.
    virtual bool _send(engine::Dict& op) = 0;
    // The server confirmed the session.
    virtual bool session_ok() const = 0;
    // The player is logged in.
    virtual bool logged() const = 0;
    // The smoothed round trip in milliseconds; -1 while there is no sample.
    virtual double latency_ms() const = 0;
    // Seconds until the next latency probe.
    virtual double latency_wait() const = 0;

    // ---- connection and log ----
    virtual void _set_address(const QString& address) = 0;
    virtual int _dial() = 0;
    virtual void _tick_connection(double delta) = 0;
    virtual void _reconnect_now() = 0;
    virtual void _on_full(const engine::Dict& message) = 0;
    virtual void _save_settings() = 0;
    virtual void _latency_tick(double delta) = 0;
    virtual QString _latency_text() const = 0;
    virtual void _note_local(const QString& text) = 0;
    virtual void _note_error(const QString& text) = 0;
    virtual void _mark_log_error(const QString& text, bool add) = 0;
    virtual void _sync_log(bool repaint = true) = 0;

    // ---- session ----
    virtual void _tick_login() = 0;
    virtual void _read() = 0;

    // ---- map (answered by the map family) ----
    // The map's share of a new snapshot: its layout, the storm watch, then travel.
    virtual void _sync_map_snapshot() = 0;
    // Shift is held for the map's orders (queued orders).
    virtual bool _shift_held() const = 0;

    // ---- snapshot ----
    engine::Dict snap;

    // ---- frame-loop timers ----
    double clock_tick = 0.0;
    double cool_wait = 0.0;
    double anim_t = 0.0;
    double storm_flash = 0.0;
    double alert_left = 0.0;

    // ---- map view: the map family's state, under the names the other parts use ----
    MapState map_state;
    using Star = MapState::Star;
    using Nebula = MapState::Nebula;
    std::unique_ptr<HexGrid>& hex = map_state.hex;
    MapCamera*& camera = map_state.camera;
    MapBackdrop*& map_back = map_state.map_back;
    QPoint& hover_cell = map_state.hover_cell;
    QVector<Star>& star_field = map_state.star_field;
    QVector<QPointF>& stars = map_state.stars;
    QVector<Nebula>& nebula = map_state.nebula;
    bool& camera_phone = map_state.camera_phone;
    double& camera_phone_mult = map_state.camera_phone_mult;
    QImage& ship_tex = map_state.ship_tex;
    QImage& station_tex = map_state.station_tex;
    // The colour the map is cleared with (invalid until start-up sets it).
    QColor& clear_colour = map_state.clear_colour;
    QString& view_wing = map_state.view_wing;
    // Whether the touch input was built.
    bool touch_built = false;

    // ---- flags the interface kit reads ----
    bool shot = false;
    bool tour_shot = false;
    bool motion_shot = false;
    bool reduced_flash = false;

    // Forces a layout pass over the visible containers of a subtree, the node first.
    static void _sort_now(QWidget* node);
    // The visible view rectangle (the design size before there is a view).
    QRectF view_rect() const;

    // Families of the root node (made by the root node with it).
    Connection* connection() const { return connection_; }
    Session* session() const { return session_; }
    RootMap* map() const { return map_; }

Q_SIGNALS:
    void combat_changed(bool on);
    void docked_changed(bool on, const engine::Dict& station);

protected:
    Connection* connection_ = nullptr;
    Session* session_ = nullptr;
    RootMap* map_ = nullptr;
};
