// The kit's comfort switches, slow-frame watch, input watch and interface sounds.

#include "kit/kit.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "kit/glass_layer.h"
#include "kit/kit_focus.h"
#include "kit/platform.h"
#include "kit/root_flags.h"
#include "kit/sound_sink.h"
#include "kit/surface_box.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace {

QPointer<QObject> g_sound;
QMetaObject::Connection g_frame_tick;

const char* const GLASS_GROUP = "kit_glass";
const char* const SOUND_GROUP = "sfx";

bool has_root_window()
{
    // Also fails when there is no application or only a core one, so the window list is asked for
    // only under a GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w && w->isVisible()) return true;
    }
    return false;
}

bool is_input(const QEvent* e)
{
    return e->isInputEvent();
}

// Keys that move focus: focus next or previous, and the four arrows.
bool navigates(const QKeyEvent* k)
{
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Shift is left out of the mask, so Shift+Tab still counts, while Ctrl+Tab or Alt+Left
        // does not.
        return !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    default:
        return false;
    }
}

class InputWatch : public QObject {
public:
    using QObject::QObject;

protected:
    // Always returns false, so the watch only observes and events travel on. An application-wide
    // filter can meet one press several times on its way to a widget; the comparison with
    // KitFocus::keys makes the repeats do nothing.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Touch is noted by the field watch that watch_input starts.
        if (!is_input(e)) return false;
        // -1 means the event says nothing about the mode: typing a letter leaves it alone, an
        // arrow key gives 1 and a mouse press gives 0.
        int keys = -1;
        if (e->type() == QEvent::KeyPress && navigates(static_cast<QKeyEvent*>(e))) keys = 1;
        else if (e->type() == QEvent::MouseButtonPress) keys = 0;
        if (keys >= 0 && bool(keys) != KitFocus::keys) {
            KitFocus::keys = bool(keys);
            if (QWidget* focus = QApplication::focusWidget()) focus->update();
        }
        return false;
    }
};

QPointer<InputWatch> g_input_watch;

// The level the title scene's background starts the run with.
const engine::Setting<QString> BACKGROUND_DETAIL{"settings", "background_detail", QStringLiteral("calm")};

}  // namespace

// ---- comfort switches ----

void Kit::set_reduce_transparency(bool on)
{
    reduce_transparency = on;
    _apply_solid();
}

void Kit::set_reduce_motion(bool on) { reduce_motion = on; }

QString Kit::_background_level(const QString& level)
{
    return BACKGROUND_LEVELS.contains(level) ? level : QStringLiteral("calm");
}

QString Kit::background_detail()
{
    // Empty means not loaded yet, so the setting is read on first use and then kept.
    if (_background.isEmpty()) {
        _background = _background_level(engine::settings().get(BACKGROUND_DETAIL));
    }
    return _background;
}

void Kit::set_background_detail(const QString& level)
{
    // Normalised before comparing, so an unknown level while "calm" is active changes nothing and
    // leaves the epoch alone. The new level is held in memory only; nothing is written to the
    // settings here.
    const QString norm = _background_level(level);
    if (norm == _background) return;
    _background = norm;
    ++background_epoch;
}

// ---- solid glass ----

void Kit::_apply_solid()
{
    // Either reason is enough. Turning the comfort switch off therefore does not bring glass back
    // once _slow is set.
    const bool want = reduce_transparency || _slow;
    if (want == SurfaceBox::solid) return;
    SurfaceBox::solid = want;
    ++SurfaceBox::epoch;
    for (QObject* node : engine::Groups::nodes(QString::fromLatin1(GLASS_GROUP))) {
        auto* w = qobject_cast<QWidget*>(node);
        if (!w) continue;
        // Layers are dropped only on the way to solid; on the way back the widgets are just asked
        // to repaint.
        if (want) GlassLayer::drop(w);
        w->update();
    }
}

// ---- slow-frame watch ----

void Kit::watch_frames()
{
    if (_watching || Platform::headless()) return;
    _watching = true;
    // The connection is kept because the lambda has no receiver object to end it; _reset_watch
    // disconnects it by this handle.
    g_frame_tick = QObject::connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick,
                                    [](double delta) { _watch_frame(delta, engine::frame_count()); });
}

bool Kit::_glass_shows()
{
    for (QObject* node : engine::Groups::nodes(QString::fromLatin1(GLASS_GROUP))) {
        auto* w = qobject_cast<QWidget*>(node);
        if (!w || !GlassLayer::live(w)) continue;
        // A widget can count as visible yet be fully covered or clipped away, so its visible
        // region is checked too.
        if (w->isVisible() && !w->visibleRegion().isEmpty()) return true;
    }
    return false;
}

void Kit::_watch_frame(double step, qint64 frame)
{
    // Glass is on while it is built in and not solid.
    const bool glass = GLASS && !SurfaceBox::solid;
    // _slow is a latch: once set, measuring stops, and only _reset_watch clears it.
    if (_slow || !glass || !has_root_window()) return;
    // Written as a negated test so that NaN is rejected along with zero and negative steps.
    if (!(step > 0.0) || step > 0.5) return;  // a hitch or a pause
    // Running average in which each frame weighs 5%, seeded by the first one. From 0.016, a step
    // of 0.036 moves it to 0.017, so a single slow frame barely counts.
    _frame_avg = _frame_avg <= 0.0 ? step : _frame_avg + (step - _frame_avg) * 0.05;
    if (_frame_avg <= SLOW_FRAME) {
        // One average back within the limit clears the tally, so the slowness has to be unbroken
        // to reach SLOW_HOLD.
        _slow_time = 0.0;
        return;
    }
    // Slow frames with no glass on screen are not held against it. The check walks every node of
    // the group, so it runs on one frame in fifteen.
    if (frame % 15 == 0 && !_glass_shows()) {
        _slow_time = 0.0;
        return;
    }
    _slow_time += step;
    if (_slow_time >= SLOW_HOLD) {
        _slow = true;
        qInfo().noquote() << QString::asprintf("KIT glass: solid fallback, frames at %.0f ms", _frame_avg * 1000.0);
        _apply_solid();
    }
}

// ---- input watch ----

void Kit::watch_input()
{
    if (_watching_input) return;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Leaves before the flag is set, so a call made too early can simply be repeated once a window
    // is up.
    if (!app || !has_root_window()) return;
    _watching_input = true;
    g_input_watch = new InputWatch(app);
    app->installEventFilter(g_input_watch);
    _watch_fields();
}

// ---- interface sounds ----

bool Kit::quiet_ui()
{
    if (Platform::headless()) return true;
    // The argument has an effect in development builds only.
    if (engine::dev_build() && Platform::user_args().contains(QStringLiteral("--self-test"))) return true;
    return RootFlags::is_shot();
}

SoundSink* Kit::_sound_node()
{
    const QString group = QString::fromLatin1(SOUND_GROUP);
    // The cached node is trusted only while it is alive and still in the group; otherwise the
    // group is searched again and its first SoundSink is cached.
    if (g_sound && engine::Groups::in_group(g_sound, group)) {
        if (auto* sink = dynamic_cast<SoundSink*>(g_sound.data())) return sink;
    }
    g_sound = nullptr;
    for (QObject* node : engine::Groups::nodes(group)) {
        if (auto* sink = dynamic_cast<SoundSink*>(node)) {
            g_sound = node;
            return sink;
        }
    }
    return nullptr;
}

void Kit::ui_sound(const QString& kind)
{
    if (quiet_ui()) return;
    if (SoundSink* sink = _sound_node()) sink->ui(kind);
}

void Kit::workspace_sound(const QString& action, const QString& fallback)
{
    if (quiet_ui()) return;
    SoundSink* sink = _sound_node();
    if (!sink) return;
    // The workspace sound gets the first chance under the new mix. If the sink returns false, the
    // fallback plays, and an empty fallback means silence.
    if (Pal::new_mix() && sink->workspace_ui(action)) return;
    if (!fallback.isEmpty()) sink->ui(fallback);
}

void Kit::_reset_watch()
{
    reduce_transparency = false;
    reduce_motion = false;
    _background.clear();
    background_epoch = 0;
    _slow = false;
    _slow_time = 0.0;
    _frame_avg = 0.0;
    _touch_pointer = false;
    if (_watching) QObject::disconnect(g_frame_tick);
    _watching = false;
    // Destroying the filter also detaches it from the application, so watch_input can install a
    // new one.
    if (g_input_watch) delete g_input_watch.data();
    _watching_input = false;
    g_sound = nullptr;
    // Resets the flag directly instead of through _apply_solid, so no widget is repainted here;
    // the epoch still moves on to mark the change.
    if (SurfaceBox::solid) {
        SurfaceBox::solid = false;
        ++SurfaceBox::epoch;
    }
}
