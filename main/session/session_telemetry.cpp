// The root node's side of telemetry (feeding it each frame, sending its batches, forwarding the
// two switches) and of the music situation.

#include "main/session/session.h"

#include "engine/node.h"
#include "kit/music_player.h"
#include "main/cues/music_situation.h"
#include "main/core/root_core.h"

#include <QGuiApplication>
#include <QQuickWindow>

using engine::Dict;
using engine::Var;

namespace {

// Joins the Qt platform plugin's name and the graphics API, such as "xcb/opengl"; an API without a
// case of its own is reported as "raster".
QString renderer_name() {
    QString api;
    switch (QQuickWindow::graphicsApi()) {
    case QSGRendererInterface::Software: api = QStringLiteral("software"); break;
    case QSGRendererInterface::OpenGL: api = QStringLiteral("opengl"); break;
    case QSGRendererInterface::Vulkan: api = QStringLiteral("vulkan"); break;
    case QSGRendererInterface::Metal: api = QStringLiteral("metal"); break;
    case QSGRendererInterface::Direct3D11: api = QStringLiteral("d3d11"); break;
    default: api = QStringLiteral("raster"); break;
    }
    return QGuiApplication::platformName() + QLatin1Char('/') + api;
}

}  // namespace

Dict Session::device_props() const {
    const QRectF view = root_.view_rect();
    const QWidget* window = root_.window();
    // Each side is rounded on its own, so a view of 1279.6 by 720 gives "1280x720". Without a
    // window the scale falls back to 1.0.
    return Dict{{"view", Var(QStringLiteral("%1x%2").arg(qRound(view.width())).arg(qRound(view.height())))},
                {"phone", Var(hooks_->hud_phone())},
                {"touch", Var(root_.touch_built)},
                {"scale", Var(window ? window->devicePixelRatioF() : 1.0)},
                {"renderer", Var(renderer_name())}};
}

void Session::_tel_tick(double delta) {
    if (!tel.active()) return;
    // Set once and not cleared here: panels are watched only from the first active frame on which
    // the settings exist.
    if (!tel_panels_fixed_ && hooks_->settings_exists()) tel_panels_fixed_ = true;
    if (tel_panels_fixed_) {
        QList<QPair<QString, bool>> panels;
        for (const QString& id : TEL_PANELS) panels.append({id, hooks_->panel_visible(id)});
        tel.watch(panels);
    }
    // The tick below runs even when this is false and is told so; only the performance record is
    // skipped outright.
    const bool live = state.session_ok && tel.server_takes && root_._online();
    if (live && tel.perf_due()) tel.record_perf(device_props());
    const Dict batch = tel.tick(delta, live);
    if (!batch.empty()) _send(batch);
}

void Session::_on_share_usage(bool on) {
    // The switch is set before the message is built, because "client" reports the resulting
    // tel.active(), not the raw argument. It takes effect locally even when nothing can be sent.
    tel.set_enabled(on);
    if (state.session_ok && tel.server_takes)
        _send(Dict{{QStringLiteral("op"), Var("tel_opt")}, {QStringLiteral("client"), Var(tel.active())}});
}

void Session::_on_play_stats(bool on) {
    // The message carries the opposite sense: switching on sends off = false. Local collection is
    // left as it was.
    if (state.session_ok && tel.server_takes)
        _send(Dict{{QStringLiteral("op"), Var("tel_opt")}, {QStringLiteral("off"), Var(!on)}});
}

bool Session::_play_stats_open() const { return tel.server_takes; }

void Session::_sync_music() {
    const bool login_up = landing_->visible();
    // Done ahead of the player lookup, so the button follows the login screen even when there is
    // no music player.
    if (hooks_->logout_button_exists()) hooks_->set_logout_button_visible(!login_up);
    auto* music = qobject_cast<MusicPlayer*>(engine::Groups::first(QString::fromLatin1(MusicPlayer::GROUP)));
    if (!music) return;
    const MusicSituation::Want want = MusicSituation::decide(root_.snap, login_up);
    // The title excludes the rest: layer and combat are not touched while it is wanted.
    if (want.title) {
        music->play_title();
        return;
    }
    music->play_layer(want.layer, want.docked);
    music->set_combat(want.combat);
}

Dict Session::_hostiles_here() const { return MusicSituation::_hostiles_here(root_.snap); }
