/*
 * Decides when the on-screen keyboard is asked for and how much room it leaves. wire puts a field
 * under one shared event filter, whose focus and mouse events lead to show_for and hide; these
 * keep the class-level state and pass the request to the installed Keys. Layout code asks height,
 * band, active or lift, which measure the covered share anew and run it through _watch. Such a
 * question can therefore itself find the keyboard closed and clear up.
 */
#include "map/soft_keyboard.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/platform.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

// Watches the wired fields: focus shows and hides, a press records the tapped field, a
// release on a focused field brings back a keyboard the player put away.
class SoftKeyboardWatch : public QObject {
public:
    static SoftKeyboardWatch& instance()
    {
        // Made on first use as a child of qApp, so the application object must exist before the
        // first field is wired.
        static SoftKeyboardWatch* watch = new SoftKeyboardWatch(qApp);
        return *watch;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* field = qobject_cast<QWidget*>(watched);
        if (!field) return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            if (!guard(field)) SoftKeyboard::show_for(field);
            break;
        case QEvent::FocusOut:
            SoftKeyboard::hide();
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                SoftKeyboard::_tapped = field;
                SoftKeyboard::_tapped_ms = SoftKeyboard::now();
            }
            break;
        case QEvent::MouseButtonRelease:
            // This also runs while the keyboard is already up; show_for then starts the measuring
            // over.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && field->hasFocus())
                SoftKeyboard::show_for(field);
            break;
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;

    // Focus that code moved off the field the player just tapped goes back to it, with no
    // keyboard for the field that took it.
    static bool guard(QWidget* field)
    {
        // A held left button means the player's own press is moving the focus, which is not to be
        // undone.
        if (!SoftKeyboard::touch() || (QApplication::mouseButtons() & Qt::LeftButton)) return false;
        QPointer<QWidget> tapped = SoftKeyboard::_tapped;
        const qint64 at = SoftKeyboard::_tapped_ms;
        if (!tapped || tapped == field || !tapped->isVisible() || SoftKeyboard::now() - at > SoftKeyboard::GUARD_MS)
            return false;
        // Waits until the current focus change is done, then checks again, since a newer tap may
        // have been recorded. The returning focus passes guard because the field is then the
        // tapped one, and so brings up the keyboard.
        QTimer::singleShot(0, tapped, [tapped, at] {
            if (tapped && SoftKeyboard::_tapped == tapped && SoftKeyboard::_tapped_ms == at &&
                SoftKeyboard::now() - at <= SoftKeyboard::GUARD_MS)
                tapped->setFocus(Qt::OtherFocusReason);
        });
        return true;
    }
};

namespace {

// Rounds a pixel count up, forgiving the float noise of a share times a height.
int ceil_px(double x) { return int(std::ceil(x - 1e-9)); }

std::unique_ptr<SoftKeyboard::Keys>& keys_slot()
{
    static std::unique_ptr<SoftKeyboard::Keys> keys = std::make_unique<SoftKeyboard::NoKeys>();
    return keys;
}

}  // namespace

void SoftKeyboard::set_keys(std::unique_ptr<Keys> keys)
{
    // The slot is never left empty, so keys() can dereference it without a check. The old Keys is
    // destroyed here, which ends references obtained from keys().
    keys_slot() = keys ? std::move(keys) : std::make_unique<NoKeys>();
}

SoftKeyboard::Keys& SoftKeyboard::keys() { return *keys_slot(); }

Qt::InputMethodHints SoftKeyboard::hints_for(Type type)
{
    switch (type) {
    case Type::Email:
        return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
    case Type::Number:
        return Qt::ImhDigitsOnly;
    case Type::Password:
        return Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    case Type::Url:
        return Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
    case Type::Default:
        break;
    }
    return Qt::ImhNone;
}

qint64 SoftKeyboard::now() { return now_ms >= 0 ? now_ms : engine::now_msec(); }

bool SoftKeyboard::touch()
{
    if (Platform::user_args().contains(QStringLiteral("--touch"))) return true;
    const bool screen = test_touchscreen >= 0 ? test_touchscreen > 0 : Platform::touch_available();
    if (!screen) return false;
    return Platform::is_phone() || Kit::phone();
}

SoftKeyboard::Type SoftKeyboard::type_of(const QWidget* field)
{
    if (!field) return Type::Default;
    if (const auto* line = qobject_cast<const QLineEdit*>(field); line && line->echoMode() != QLineEdit::Normal)
        return Type::Password;
    const Qt::InputMethodHints h = field->inputMethodHints();
    if (h & Qt::ImhEmailCharactersOnly) return Type::Email;
    if (h & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly)) return Type::Number;
    if (h & Qt::ImhUrlCharactersOnly) return Type::Url;
    return Type::Default;
}

void SoftKeyboard::wire(QWidget* field, Type type)
{
    if (!field) return;
    field->setProperty(META, true);
    const Qt::InputMethodHints hints = hints_for(type);
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setInputMethodHints(hints);
        // show_for reads the type back from this property; a line edit without it yields 0, which
        // is Default.
        line->setProperty("soft_keyboard_type", int(type));
        QObject::connect(line, &QLineEdit::returnPressed, line, [] { SoftKeyboard::hide(); });
    } else {
        // Fields other than line edits ignore the type and are treated as multi-line.
        field->setInputMethodHints(Qt::ImhMultiLine);
    }
    field->installEventFilter(&SoftKeyboardWatch::instance());
}

int SoftKeyboard::window_h(const QWidget* field)
{
    if (test_window_h >= 0) return test_window_h;
    const QWidget* w = field ? field->window() : (_field ? _field->window() : nullptr);
    return w ? w->height() : 0;
}

void SoftKeyboard::note_window(const QWidget* field)
{
    const int now_h = window_h(field);
    // Keeps the height of the window without a keyboard, which shrunk compares against. A smaller
    // height is accepted only while the keyboard is down and the last hide is at least 300 ms
    // past; before that the window may still be squeezed. With 800 remembered and hide 100 ms ago,
    // a reading of 500 leaves 800.
    if (!up && now() - _hidden_ms >= CLOSE_MS) _window_h = now_h;
    _window_h = std::max(_window_h, now_h);
}

void SoftKeyboard::show_for(QWidget* field)
{
    if (!touch() || !field || !field->window()) return;
    // Must come before up is set, or a smaller window would not be taken as the new full height.
    note_window(field);
    up = true;
    ++asks;
    _seen = false;
    _closed_ms = -1;
    _shown_ms = now();
    _share = -1.0;
    _last = 0.0;
    _read_once = false;
    _top = 0.0;
    _field = field;
    // The state above is set even without a platform keyboard, so the test overrides still drive
    // the measuring.
    if (!keys().available()) return;
    Request r;
    r.rect = QRectF(field->mapToGlobal(QPointF(0, 0)), QSizeF(field->size()));
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        r.text = line->text();
        r.type = Type(line->property("soft_keyboard_type").toInt());
        r.hints = line->inputMethodHints();
        r.max_length = line->maxLength();
        r.caret = line->cursorPosition();
    } else {
        r.multi_line = true;
        r.hints = Qt::ImhMultiLine;
        if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
            r.text = plain->toPlainText();
            r.caret = plain->textCursor().positionInBlock();
        } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
            r.text = rich->toPlainText();
            r.caret = rich->textCursor().positionInBlock();
        }
    }
    keys().show(r);
}

void SoftKeyboard::hide()
{
    // Also ends here when _watch already found the keyboard closed, so the platform is not told to
    // hide it again.
    if (!up) return;
    up = false;
    _hidden_ms = now();
    if (keys().available()) keys().hide();
}

double SoftKeyboard::_read()
{
    if (test_share > -2.0) {
        _top = test_top;
        _read_once = true;
        return test_share;
    }
    const int h = keys().height();
    // A share of the window's height: 400 covered pixels of 800 give 0.5. The lower bound of 1
    // avoids dividing by zero when there is no window.
    if (h > 0) return double(h) / std::max(1, window_h(nullptr));
    if (!keys().browser()) return 0.0;
    // Browser builds read the page probes through the bridge; this build has none.
    _read_once = true;
    return 0.0;
}

// A positive share marks the keyboard as seen. Until then a share of 0 means it is still awaited,
// without a time limit, and a negative one is tolerated for 300 ms after showing. Later the share
// must stay at 0 or below for 300 ms: first read so at 1000, the keyboard counts as closed at
// 1300.
bool SoftKeyboard::_watch(double share, qint64 t)
{
    if (share > 0.0) {
        _seen = true;
        _closed_ms = -1;
        return true;
    }
    if (!_seen && share == 0.0) return true;
    if (!_seen && t - _shown_ms < CLOSE_MS) return true;
    if (_closed_ms < 0) _closed_ms = t;
    if (t - _closed_ms < CLOSE_MS) return true;
    up = false;
    return false;
}

bool SoftKeyboard::shrunk()
{
    if (test_share > -2.0) return up && test_shrunk;
    // With 800 remembered the limit is 680: a window 679 high counts as shrunk, one of 680 does
    // not.
    return up && _window_h > 0 && window_h(nullptr) < int(std::floor(_window_h * SHRUNK));
}

int SoftKeyboard::height(double view_h)
{
    if (!up) return 0;
    const double share = _read();
    const bool small = shrunk();
    // A shrunk window proves the keyboard is there even when it covers nothing, so a share of 0 is
    // raised just enough for _watch to count it as seen.
    const double watched = small && share >= 0.0 ? std::max(share, 0.0001) : share;
    if (!_watch(watched, now())) return 0;
    if (small) return ceil_px(std::max(share, 0.0) * view_h);
    if (share > 0.0) _last = share;
    // Holds the last positive share while _watch waits, so the layout does not jump when a single
    // reading drops to 0.
    if (_seen) return ceil_px(_last * view_h);
    if (keys().browser() && !_read_once) {
        const QSize screen = _field && _field->window() ? _field->window()->size() : QSize();
        return int(std::lround(view_h * fallback_share(screen)));
    }
    return 0;
}

std::pair<double, double> SoftKeyboard::band(double view_h)
{
    // Read first, because it may clear up and it refreshes _top. With a view of 1000 and a share
    // of 0.4 the band is 0 to 600.
    const int h = height(view_h);
    if (!up) return {0.0, view_h};
    const double top = std::clamp(double(std::lround(_top * view_h)), 0.0, view_h);
    return {top, std::max(0.0, view_h - h)};
}

bool SoftKeyboard::active(double view_h)
{
    const auto [top, bottom] = band(view_h);
    // A shrunk window counts even when the band spans the whole view.
    return up && (top > 0.0 || bottom < view_h || shrunk());
}

double SoftKeyboard::lift(const QRectF& field, double view_h)
{
    if (!active(view_h)) return 0.0;
    const auto [top, bottom] = band(view_h);
    // The field's bottom goes 8 above the band's end, but its top stays at least 4 below the
    // band's start. In a band of 0 to 600, a field from 640 to 680 rises 88; one from 100 to 700
    // would need 108 and gets 96. A field above the band's start gets a negative rise, which
    // lowers it.
    double rise = std::max(0.0, field.bottom() + ABOVE - bottom);
    if (field.top() - rise < top + TOP_KEEP) rise = field.top() - (top + TOP_KEEP);
    return rise;
}

double SoftKeyboard::fallback_share(const QSize& screen)
{
    return screen.height() > screen.width() ? FALLBACK_TALL : FALLBACK_SHARE;
}

// The large negative times make the last hide and tap count as long past. The installed Keys and
// the test overrides stay as they are.
void SoftKeyboard::reset()
{
    up = false;
    asks = 0;
    _seen = false;
    _closed_ms = -1;
    _shown_ms = 0;
    _share = -1.0;
    _last = 0.0;
    _read_once = false;
    _top = 0.0;
    _window_h = 0;
    _hidden_ms = -1000000;
    _tapped = nullptr;
    _tapped_ms = -1000000;
    _field = nullptr;
}
