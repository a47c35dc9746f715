#include "main/map/root_input.h"

#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "kit/kit.h"
#include "kit/kit_sheet.h"
#include "kit/key_labels.h"
#include "main/map/key_map_actions.h"
#include "main/map/root_map.h"
#include "main/core/root_core.h"
#include "map/bindings_tab.h"
#include "map/keymap.h"
#include "map/map_view.h"
#include "map/soft_keyboard.h"
#include "map/touch_input.h"
#include "map/touch_scroll.h"
#include "map/touch_strip.h"
#include "map/touch_tips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWindow>

// ---------------------------------------------------------------- key map

void RootKeyMap::setup(const QString& settings_path)
{
    // An empty path (self-check runs) keeps the defaults; otherwise the run's settings.
    Keymap::setup(settings_path.isEmpty() ? nullptr : &engine::settings());
    KeyLabels::install([](const QString& action) {
        return Keymap::binding(action) == Keymap::NONE ? QString() : Keymap::label(action);
    });
}

int RootKeyMap::version() { return Keymap::version; }

bool RootKeyMap::drag_key_down() { return Keymap::drag_key_down(); }

void RootKeyMap::refresh_key_labels()
{
    // Only while that input is still the root node's.
    if (input_ && root_.hooks.input.get() == input_ && input_->strip()) input_->strip()->refresh_tips();
}

QString RootKeyMap::label(const QString& action)
{
    return Keymap::binding(action) == Keymap::NONE ? QString() : Keymap::label(action);
}

// ---------------------------------------------------------------- input

RootInput::RootInput(RootCore& root, std::unique_ptr<InputHooks> pointer)
    : root_(root), pointer_(pointer ? std::move(pointer) : std::make_unique<InputHooks>())
{
    qApp->installEventFilter(this);
}

RootInput::~RootInput()
{
    if (qApp) qApp->removeEventFilter(this);
    if (touch_ && TouchInput::current() == touch_) TouchInput::set_current(nullptr);
    Keymap::release_keys();
}

void RootInput::create_pointer(RootCore& root) { pointer_->create_pointer(root); }
bool RootInput::has_pointer() { return pointer_->has_pointer(); }
void RootInput::set_pointer_key_down(bool down) { pointer_->set_pointer_key_down(down); }
void RootInput::poll_pointer(bool drag_button_down) { pointer_->poll_pointer(drag_button_down); }
bool RootInput::drag_button_down() { return pointer_->drag_button_down(); }
std::optional<QPointF> RootInput::mouse_in_view() { return pointer_->mouse_in_view(); }

bool RootInput::typing()
{
    if (pointer_->typing()) return true;
    // A field that was hidden with the focus still in it (the login's password) takes no keys.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible()) return false;
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus);
}

void RootInput::build_touch(RootCore& root)
{
    if (touch_) return;
    touch_ = new TouchInput(&root);
    TouchInput::set_current(touch_);
    // A desktop started with --touch makes touches from the mouse; a touch screen makes mouse
    // presses from fingers (Qt's default).
    TouchInput::mouse_makes_touch = root.user_args.contains(QStringLiteral("--touch")) && !root.hooks.kit->touch_available();
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, true);
    if (TouchInput::mouse_makes_touch) QCoreApplication::setAttribute(Qt::AA_SynthesizeTouchForUnhandledMouseEvents, true);
    scroll_ = new TouchScroll(&root, &root);
    tips_ = new TouchTips(&root);
    touch_->on_long_press = [this](QPointF at) { tips_->long_tip(at); };
    touch_->on_hide_tip = [this] { tips_->hide_tip(); };
    touch_->on_poll_tips = [this] { tips_->poll(); };
    touch_->popup_open = [] { return TouchTips::popup_open(); };
    strip_ = new TouchStrip(
        [this](const QString& id) {
            if (run_strip) run_strip(id);
        },
        &root);
    strip_->hide();
    // Finger gestures on the map: a tap is a left click's action, a hold the long-press
    // waypoint, a pan and a pinch move and zoom the camera.
    RootMap* map = root.map();
    QObject::connect(touch_, &TouchInput::tapped, touch_, [map](QPointF at) {
        map->clicks._on_pointer_click(map->actions->action_of_button(Qt::LeftButton, Qt::NoModifier), at);
    });
    QObject::connect(touch_, &TouchInput::held, touch_, [map](QPointF at) { map->waypoint._on_touch_hold(at); });
    QObject::connect(touch_, &TouchInput::panned, touch_, [map](QPointF rel) { map->camera_rig._on_pointer_pan(rel); });
    QObject::connect(touch_, &TouchInput::pinched, touch_,
                     [map](double factor, QPointF at) { map->camera_rig._zoom_toward(factor, at); });
    if (!run_strip) run_strip = [map](const QString& id) { map->clicks._on_touch_strip(id); };
    pointer_->build_touch(root);
}

bool RootInput::has_touch() { return touch_ != nullptr; }

void RootInput::poll_touch()
{
    if (!touch_) return;
    touch_->poll();
    scroll_->tick(engine::FrameLoop::instance().delta());
    pointer_->poll_touch();
}

void RootInput::sync_touch_strip()
{
    if (!strip_) return;
    // Logged in only: the strip's orders mean nothing before there is a fleet.
    const bool show = root_.logged();
    if (strip_->isVisible() != show) strip_->setVisible(show);
    if (!show || TouchStrip::strip_pointer_held()) return;
    const Kit::Rects r = Kit::layout(root_.view_rect());
    strip_->fit_strip(r.phone);
    const QRect place = TouchStrip::strip_rect(r["centre"], r["capsule"], r["command"], r.phone, strip_->grid_size())
                            .toAlignedRect();
    if (strip_->geometry() != place) strip_->setGeometry(place);
    strip_->raise();
    pointer_->sync_touch_strip();
}

bool RootInput::_back_swipe(const QTouchEvent& event)
{
    MapShell* shell = root_.map() ? root_.map()->shell.get() : nullptr;
    if (!shell || !touch_) return false;
    const QRectF view(QPointF(0, 0), QSizeF(root_.size()));
    const QRectF sheet = shell->back_swipe_sheet();
    // Two fingers swipe back on a tablet; a phone's one-finger edge swipe is the iOS build's.
    const bool tablet = !shell->rects(view).phone;
    bool matched = false;
    for (const QEventPoint& p : event.points()) {
        TouchInput::Swipe s{TouchInput::Swipe::Drag, p.id(), root_.mapFromGlobal(p.globalPosition())};
        if (event.type() == QEvent::TouchCancel) s.kind = TouchInput::Swipe::Cancel;
        else if (p.state() == QEventPoint::Pressed) s.kind = TouchInput::Swipe::Press;
        else if (p.state() == QEventPoint::Released) s.kind = TouchInput::Swipe::Lift;
        matched = touch_->workspace_back_swipe(s, sheet, view, tablet, false) || matched;
    }
    if (matched) shell->go_back();
    return matched;
}

bool RootInput::on_map(const QObject* watched) const
{
    const MapView* view = root_.map() ? root_.map()->view() : nullptr;
    return watched == &root_ || (view && watched == view->widget());
}

void RootInput::lost_focus()
{
    Keymap::release_keys();
    if (touch_) touch_->reset();
    if (scroll_) scroll_->reset();
}

bool RootInput::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationStateChange) {
        if (QGuiApplication::applicationState() != Qt::ApplicationActive) lost_focus();
        return false;
    }
    // Text fields of a touch client go through the soft keyboard; a field met the first time it
    // takes the focus is wired then, with the keyboard its kind asks for (a password's hidden,
    // no-prediction hints; the e-mail, number and web address keyboards).
    if (type == QEvent::FocusIn && SoftKeyboard::touch()) {
        auto* field = qobject_cast<QWidget*>(watched);
        const auto* line = qobject_cast<QLineEdit*>(watched);
        const auto* plain = qobject_cast<QPlainTextEdit*>(watched);
        const auto* rich = qobject_cast<QTextEdit*>(watched);
        const bool text = (line && !line->isReadOnly()) || (plain && !plain->isReadOnly()) || (rich && !rich->isReadOnly());
        if (text && !field->property(SoftKeyboard::META).toBool() && root_.isAncestorOf(field)) {
            SoftKeyboard::wire(field, SoftKeyboard::type_of(field));
            SoftKeyboard::show_for(field);
        }
        return false;
    }
    // Input is looked at once, where the root's window receives it before any control does.
    const QWidget* window = root_.window();
    if (!window || watched != window->windowHandle()) return false;
    if (type == QEvent::FocusOut || type == QEvent::Hide) {
        lost_focus();
        return false;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        Keymap::note_key(key);
        // Tab runs its action before Qt's focus chain takes it, while no control holds the focus.
        if (type == QEvent::KeyPress && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            run_key_action && !Keymap::capturing) {
            const QWidget* focus = QApplication::focusWidget();
            const QString action = Keymap::action_of(key);
            if ((!focus || on_map(focus)) && !action.isEmpty()) {
                run_key_action(action, *key);
                return true;
            }
        }
        return false;
    }
    if (!touch_) return false;
    if (type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd ||
        type == QEvent::TouchCancel) {
        auto* t = static_cast<QTouchEvent*>(event);
        // A back swipe on the front sheet steps back and goes no further.
        if (_back_swipe(*t)) return true;
        touch_->screen(t);
        return false;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(event);
        touch_->observe(event);
        if (scroll_->observe(event)) return true;
        if (type == QEvent::MouseButtonPress && m->button() == Qt::LeftButton && TouchInput::owns(m)) {
            // A press that no control takes lands on the map's widget (or the root itself).
            const QPoint at = root_.mapFromGlobal(m->globalPosition()).toPoint();
            QWidget* hit = root_.childAt(at);
            if (!hit || on_map(hit)) touch_->map_press(QPointF(at));
        }
    }
    return false;
}

void bind_root_input(RootCore& root)
{
    auto keymap = std::make_unique<RootKeyMap>(root);
    RootKeyMap* keys = keymap.get();
    root.hooks.keymap = std::move(keymap);
    // The map asks the player's bindings which action a button, a notch or a key runs.
    root.map()->actions = std::make_unique<KeyMapActions>();
    auto input = std::make_unique<RootInput>(root, std::move(root.hooks.input));
    RootMap* map = root.map();
    input->run_key_action = [map](const QString& action, const QKeyEvent& event) {
        const Qt::KeyboardModifiers mods = event.modifiers();
        map->clicks._run_action(action, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
    };
    keys->set_input(input.get());
    root.hooks.input = std::move(input);
}
