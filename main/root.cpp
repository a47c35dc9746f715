#include "main/root.h"

#include "engine/build.h"
#include "engine/frame_loop.h"
#include "engine/paths.h"
#include "engine/picture.h"
#include "engine/settings.h"
#include "map/hex_grid.h"
#include "kit/palette.h"
#include "kit/root_flags.h"
#include "net/transport.h"
#include "net/transport_native.h"
#include "net/transport_web.h"
#include "main/session/connection.h"
#include "main/session/session.h"
#include "main/map/root_map.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

class RootFlagsOf : public RootFlags {
public:
    explicit RootFlagsOf(const Root& root) : root_(root) {}
    bool shot() const override { return root_.shot; }
    bool tour_shot() const override { return root_.tour_shot; }
    bool motion_shot() const override { return root_.motion_shot; }
    bool reduced_flash() const override { return root_.reduced_flash; }

private:
    const Root& root_;
};

}  // namespace

Root::Root(QWidget* parent) : RootCore(parent) {
    setObjectName("main");
    // The root paints nothing: the map's widget covers it and its other children draw
    // themselves, so the root is never erased or repainted on its own.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMinimumSize(240, 240);
    map_family_ = std::make_unique<RootMap>(*this);
    map_ = map_family_.get();
    connection_family_ = std::make_unique<Connection>(*this);
    connection_ = connection_family_.get();
    session_family_ = std::make_unique<Session>(*this);
    session_ = session_family_.get();
    flags_ = std::make_unique<RootFlagsOf>(*this);
    RootFlags::set_provider(flags_.get());
}

Root::~Root() {
    if (RootFlags::provider() == flags_.get()) RootFlags::set_provider(nullptr);
    // The families go before the shared state they hold, the session first.
    session_family_.reset();
    session_ = nullptr;
    connection_family_.reset();
    connection_ = nullptr;
    map_family_.reset();
    map_ = nullptr;
}

bool Root::_online() const {
    // A link that reads online is used only once the frame's connected step has marked it, so
    // nothing is written on it before that step has reset the login watch.
    const Transport* link = connection_->link();
    return link && link->online() && connection_->state.was_connected;
}

bool Root::_send(const engine::Dict& op) { return session_->_send(op); }

bool Root::_send(engine::Dict& op) { return session_->_send(op); }

bool Root::session_ok() const { return session_->state.session_ok; }
bool Root::logged() const { return session_->state.logged; }
double Root::latency_ms() const { return connection_->state.latency_ms; }
double Root::latency_wait() const { return connection_->state.latency_wait; }

// ---------------------------------------------------------------- start-up

void Root::start() {
    if (started_) return;
    started_ = true;
    RootHooks& h = hooks;
    auto& loop = engine::FrameLoop::instance();
    connect(&loop, &engine::FrameLoop::tick, this, &Root::tick);
    // Focus regained or resumed: no stale latency figure, probe in the next frame.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) connection_->forget_latency();
        });
    }

    // 1. User arguments.
    const QStringList args = user_args;
    touch_arg_ = args.contains(QStringLiteral("--touch"));
    // 2. Hex geometry, map drawer, dock bar.
    hex = std::make_unique<HexGrid>();
    h.map_draw->create(*this);
    h.dock_bar->create(*this);
    // 3. The look, before anything is styled.
    h.kit->new_look();
    // 4. View size and content scale.
    h.kit->apply_view_arg(window(), args);
    const double scale = h.kit->scale_arg(args);
    if (scale > 0.0) h.kit->set_content_scale(window(), scale);
    // 5. Key map.
    h.keymap->setup(engine::settings().path());
    // 6. Map pointer.
    h.input->create_pointer(*this);
    // 7. Touch input.
    if (h.kit->touch_available() || touch_arg_) {
        h.input->build_touch(*this);
        touch_built = true;
    }
    // 8. Server address.
    connection_->_load_server_default();
    connection_->apply_args(args, dev_build);
    // 9. Transport.
    const bool web = h.kit->is_web();
    connection_->make_link(web, transport_factory);
    if (web) connection_->_hook_page_hide();
    // 10. Clear colour.
    clear_colour = Pal::VOID;
    // 11. Fallback pictures.
    _load_ship();
    _load_station();
    // 12. Camera, star field, map backdrop.
    _build_camera();
    // 13. Sound and music.
    h.sound->create_sfx(*this);
    h.sound->create_music(*this);
    // 14. The interface.
    h.hud->build_interface(*this);
    // A settings file that did not read is told once in the run.
    if (const QString warning = engine::settings().take_warning(); !warning.isEmpty()) _note_error(warning);
    // A change that the unread file drops is told on the status line, once.
    QObject::connect(&engine::settings(), &engine::Settings::change_dropped, this,
                     [this] { connection()->_note_unsaved(engine::Settings::LOAD_WARNING); });
    // 15. Graphics preparation, with the per-frame update off.
    frame_on_ = false;
    prep_done_ = false;
    QPointer<Root> self(this);
    h.graphics_prep->prepare(*this, [self] {
        if (self && !self->prep_done_) {
            self->prep_done_ = true;
            self->finish_start();
        }
    });
    if (!loop.manual()) loop.start();
}

void Root::finish_start() {
    frame_on_ = true;
    // 16. First dial.
    connection_->dial_at_start();
}

// ---------------------------------------------------------------- frame loop

void Root::tick(double delta) {
    if (!frame_on_) return;
    RootHooks& h = hooks;
    // 1. Screen search popup.
    if (h.hud->search_open()) {
        if (!logged() || h.hud->fight_busy())
            h.hud->hide_search();
        else
            h.hud->fit_search();
    }
    // 2. Latency probe.
    _latency_tick(delta);
    // 3. Clock.
    clock_tick -= delta;
    if (clock_tick <= 0.0) {
        clock_tick = 1.0;
        h.hud->sync_clock();
    }
    // 4. Cooldowns.
    cool_wait -= delta;
    if (cool_wait <= 0.0) {
        cool_wait = COOL_STEP;
        h.hud->tick_cools();
    }
    // 5-7. Animation time, star drift, storm flash.
    anim_t += delta;
    h.map_draw->drift_stars();
    if (storm_flash > 0.0) storm_flash = std::max(0.0, storm_flash - STORM_FADE * delta);
    // 8. Hovered cell.
    hover_cell = QPoint(-1, -1);
    if (camera && hex) {
        std::optional<QPointF> mouse = h.input->mouse_in_view();
        if (!mouse && isVisible()) mouse = QPointF(mapFromGlobal(QCursor::pos()));
        if (mouse) {
            const QPointF centre = view_rect().center();
            const double zx = std::max(camera->zoom.x(), 1e-4), zy = std::max(camera->zoom.y(), 1e-4);
            const QPointF world = camera->position +
                                  QPointF((mouse->x() - centre.x()) / zx, (mouse->y() - centre.y()) / zy);
            const QPoint cell = hex->cell_at(world);
            if (HexGrid::on_grid(cell)) hover_cell = cell;
        }
    }
    // 9. Connection.
    _tick_connection(delta);
    // 10. Telemetry.
    h.telemetry->tick(delta);
    // 11. Music.
    h.sound->sync_music();
    session_->_sync_music();
    // 12. Camera and pointer.
    if (camera) {
        h.camera->tick(delta);
        if (h.input->has_pointer()) {
            h.input->set_pointer_key_down(h.keymap->drag_key_down() && !h.input->typing());
            h.input->poll_pointer(h.input->drag_button_down());
        }
    }
    // 13. Touch.
    if (touch_built && h.input->has_touch()) {
        h.input->poll_touch();
        h.input->sync_touch_strip();
    }
    // 14. Report box.
    h.report->tick(delta);
    // 15. Key labels after a rebinding.
    const int version = h.keymap->version();
    if (version != keymap_seen_) {
        keymap_seen_ = version;
        h.keymap->refresh_key_labels();
    }
    // 16. Login and reading, only while the link is up.
    if (_online()) {
        _tick_login();
        _read();
    }
    // 17. The map repaints what moved since its last frame (only the map's widget).
    map_->_request_frame();
    // 18. Alert banner: its time runs only where it can be seen.
    if (alert_left > 0.0 && (!h.hud->centre_open() || !h.hud->notice_rect().isEmpty())) {
        alert_left -= delta;
        if (alert_left <= 0.0) {
            alert_left = 0.0;
            h.hud->hide_alert_banner();
        }
    }
    // 19-21. Shell tick (not while the login screen hides the shell), waypoint, hint overlay.
    if (!session_->landing().visible()) h.hud->tick_shell(delta);
    h.waypoint->tick();
    if (h.hud->hint_overlay()) h.hud->redraw_hint();
}

// ---------------------------------------------------------------- forwarding

void Root::_set_address(const QString& address) { connection_->_set_address(address); }
int Root::_dial() { return connection_->_dial(); }
void Root::_tick_connection(double delta) { connection_->_tick_connection(delta); }
void Root::_reconnect_now() { connection_->_reconnect_now(); }
void Root::_on_full(const engine::Dict& message) { connection_->_on_full(message); }
void Root::_save_settings() { connection_->_save_settings(); }
void Root::_latency_tick(double delta) { connection_->_latency_tick(delta); }
QString Root::_latency_text() const { return connection_->_latency_text(); }
void Root::_note_local(const QString& text) { connection_->_note_local(text); }
void Root::_note_error(const QString& text) { connection_->_note_error(text); }
void Root::_mark_log_error(const QString& text, bool add) { connection_->_mark_log_error(text, add); }
void Root::_sync_log(bool repaint) { connection_->_sync_log(repaint); }
void Root::_tick_login() { session_->_tick_login(); }
void Root::_read() { session_->_read(); }

void Root::_load_ship() { map_->_load_ship(); }
void Root::_load_station() { map_->_load_station(); }
void Root::_build_camera() { map_->_build_camera(); }
void Root::_build_stars() { map_->_build_stars(); }
int Root::_box_side() const { return map_->_box_side(); }
double Root::_box_fit_zoom() const { return map_->_box_fit_zoom(); }
double Root::_phone_tap_zoom() const { return map_->_phone_tap_zoom(); }
double Root::_phone_zoom_to(double z, bool to_phone) { return map_->_phone_zoom_to(z, to_phone); }
void Root::_sync_map_snapshot() { map_->_sync_snapshot(); }
bool Root::_shift_held() const { return map_->clicks._shift_held(); }
