#pragma once
// The root node: the shared state of the client (RootCore) with its start-up and its
// per-frame update. It makes the families that answer the shared calls (connection, session,
// map) and installs nothing else: the parts built on top of it come in through its hooks.

#include "main/core/root_core.h"
#include "main/map/root_map.h"

#include <memory>

class RootFlags;

class Root : public RootCore {
    Q_OBJECT
public:
    explicit Root(QWidget* parent = nullptr);
    ~Root() override;

    // Runs the start-up once; the frame loop drives tick() afterwards.
    void start();
    // The per-frame update, with the frame time in seconds.
    void tick(double delta);
    // Whether the per-frame update runs (off while the graphics preparation runs).
    bool frame_on() const { return frame_on_; }

    bool _online() const override;
    bool _send(const engine::Dict& op) override;
    bool _send(engine::Dict& op) override;
    bool session_ok() const override;
    bool logged() const override;
    double latency_ms() const override;
    double latency_wait() const override;

    void _set_address(const QString& address) override;
    int _dial() override;
    void _tick_connection(double delta) override;
    void _reconnect_now() override;
    void _on_full(const engine::Dict& message) override;
    void _save_settings() override;
    void _latency_tick(double delta) override;
    QString _latency_text() const override;
    void _note_local(const QString& text) override;
    void _note_error(const QString& text) override;
    void _mark_log_error(const QString& text, bool add) override;
    void _sync_log(bool repaint = true) override;
    void _tick_login() override;
    void _read() override;
    void _sync_map_snapshot() override;
    bool _shift_held() const override;

    // ---- map helpers, on the map family ----
    void _load_ship();
    void _load_station();
    void _build_camera();
    void _build_stars();
    int _box_side() const;
    double _box_fit_zoom() const;
    double _phone_tap_zoom() const;
    double _phone_zoom_to(double z, bool to_phone);

private:
    void finish_start();

    // Made first, with the map's widget as the root's first child.
    std::unique_ptr<RootMap> map_family_;
    std::unique_ptr<Connection> connection_family_;
    std::unique_ptr<Session> session_family_;
    // What the kit reads of the run flags (shot, reduced_flash, ...).
    std::unique_ptr<RootFlags> flags_;
    bool started_ = false;
    bool frame_on_ = false;
    bool prep_done_ = false;
    bool touch_arg_ = false;
    int keymap_seen_ = -1;
};
