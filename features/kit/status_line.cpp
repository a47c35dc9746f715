/*
 * Shows the latest result text either docked in its parent's column or floating over the parent's
 * bottom edge as a timed toast. _fit_mode() picks the mode when the line enters a visible window
 * and whenever that window resizes; set_overlay() then swaps layout membership, mouse handling and
 * box. In overlay mode post() starts a toast: fade in, hold, fade out, hide. The fade, the hold
 * timer and the per-frame placement are separate handles, and stop_toast() must end the first two
 * before a new toast begins.
 */
#include "kit/status_line.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/elide_label.h"
#include "kit/kit_after.h"
#include "kit/kit_motion.h"
#include "kit/tip_card_host.h"
#include "kit/kit.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHelpEvent>
#include <QPainter>

QString StatusLine::glyph(const QString& kind)
{
    if (kind == QLatin1String("ok")) return QStringLiteral("Done:");
    if (kind == QLatin1String("warn")) return QStringLiteral("!");
    return QString();
}

StatusLine::StatusLine(QWidget* parent) : KitPanel(parent)
{
    setObjectName("StatusLine");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumSize(0, int(HEIGHT));
    auto box = Kit::card_box();
    box->set_content_margins(QMarginsF(12, 4, 12, 4));
    set_box(box);
    auto* row = new QHBoxLayout(this);
    label_ = new ElideLabel();
    label_->setObjectName("Text");
    label_->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    label_->setProperty("kit_px", Pal::BODY_PX);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    row->addWidget(label_);
    // Runs last because it writes to the label, and it gives the line its idle text and tone.
    clear();
}

StatusLine* StatusLine::make(QWidget* parent)
{
    auto* line = new StatusLine();
    if (parent) Kit::_add(parent, line);
    return line;
}

// An unparented line is its own window, so this is false until that window is shown.
bool StatusLine::in_tree(const QWidget* w) { return w && w->window() && w->window()->isVisible(); }

void StatusLine::post(const QString& text, const QString& kind)
{
    const bool known = kind == QLatin1String("ok") || kind == QLatin1String("warn") || kind == QLatin1String("info");
    _text = text;
    // An unknown kind is stored as "info", so kind() reports the fallback and not what was passed.
    _kind = known ? kind : QStringLiteral("info");
    // Posting "Saved" as "ok" shows "Done: Saved", while text() and the tooltip keep the bare
    // "Saved".
    const QString word = glyph(_kind);
    // Posted texts often carry server text: the label shows plain text only.
    label_->setText(word.isEmpty() ? text : word + QLatin1Char(' ') + text);
    if (_kind == QLatin1String("ok")) {
        _tone = Pal::MOSS;
    } else if (_kind == QLatin1String("warn")) {
        _tone = Pal::WARN;
    } else {
        _tone = Kit::ink(Pal::INK_200);
    }
    paint_text();
    setToolTip(text);
    if (_overlay) show_toast();
}

void StatusLine::clear()
{
    _text.clear();
    _kind.clear();
    label_->setText(IDLE);
    _tone = Kit::ink(Pal::INK_300);
    paint_text();
    setToolTip(QString());
    if (_overlay && _toast) hide_toast();
    refresh();
}

void StatusLine::paint_text()
{
    QPalette pal = label_->palette();
    QColor c = _tone;
    // Starts from the stored tone at each call, so fade steps do not compound: a tone alpha of 0.8
    // at opacity 0.5 gives 0.4.
    c.setAlphaF(c.alphaF() * _alpha);
    pal.setColor(QPalette::WindowText, c);
    label_->setPalette(pal);
}

void StatusLine::set_alpha(double a)
{
    _alpha = std::clamp(a, 0.0, 1.0);
    paint_text();
    update();
}

void StatusLine::set_overlay(bool on)
{
    // Window resizes call this again with the same mode, so it must still refresh the position
    // without restarting the toast.
    if (on == _overlay) {
        // A floating line added to its parent's column after it floated leaves the column again.
        QWidget* parent = parentWidget();
        auto* box = parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
        if (on && box && box->indexOf(this) >= 0) {
            box->removeWidget(this);
            parent->updateGeometry();
            box->invalidate();
        }
        refresh();
        return;
    }
    _overlay = on;
    // Ends a running fade or hold, which belongs to the mode being left.
    stop_toast();
    QWidget* parent = parentWidget();
    auto* box = parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
    if (on) {
        if (box && box->indexOf(this) >= 0) box->removeWidget(this);
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        engine::meta::set(this, OVERLAY_META, true);
        auto hud = Kit::hud_box();
        // An opaque fill keeps the sheet below from showing through the toast's text.
        QColor fill = hud->fill();
        fill.setAlphaF(1.0);
        hud->set_fill(fill);
        hud->set_content_margins(QMarginsF(12, 6, 12, 6));
        set_box(hud);
        if (parent) raise();
    } else {
        // Docking appends the line, so it returns as the last item of the column.
        if (box && box->indexOf(this) < 0) box->addWidget(this);
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        engine::meta::remove(this, OVERLAY_META);
        auto card = Kit::card_box();
        card->set_content_margins(QMarginsF(12, 4, 12, 4));
        set_box(card);
    }
    if (parent) {
        parent->updateGeometry();
        if (parent->layout()) parent->layout()->invalidate();
    }
    updateGeometry();
    refresh();
}

void StatusLine::_fit_mode() { set_overlay(Kit::phone()); }

void StatusLine::refresh()
{
    if (!_overlay) {
        label_->setVisible(true);
        set_alpha(1.0);
        return;
    }
    // Between toasts the label is hidden here and paintEvent() skips the panel, so the overlay
    // leaves nothing visible although the widget itself is not hidden.
    label_->setVisible(_toast);
    update();
    place();
}

void StatusLine::place()
{
    QWidget* parent = parentWidget();
    if (!_overlay || !parent || !in_tree(this)) return;
    // In a parent 600 high, a 28 high line sits at y 572.
    const int h = std::max(minimumHeight(), minimumSizeHint().height());
    setGeometry(0, parent->height() - h, parent->width(), h);
    raise();
}

void StatusLine::show_toast()
{
    stop_toast();
    _toast = true;
    refresh();
    // No layout manages a floating line, so it is placed again on each tick while the toast is up.
    // The check keeps repeated posts from adding connections.
    if (!_placing) {
        _placing = connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, [this] { place(); });
    }
    if (!Kit::_still_ui()) {
        // Set before the fade starts, so the new text does not flash at full opacity.
        set_alpha(0.0);
        fade(0.0, 1.0, false);
    } else {
        set_alpha(1.0);
    }
    // The hold counts from the post, so the fade in is part of it.
    _hold = Kit::after(this, TOAST_SECS, [this] {
        // Cleared first: hide_toast() calls stop_toast(), which would otherwise delete the timer
        // whose callback is running.
        _hold = nullptr;
        if (Kit::_still_ui() || !in_tree(this)) {
            hide_toast();
        } else {
            // Starts from the current opacity, so a fade in that has not finished turns around
            // without a jump.
            fade(_alpha, 0.0, true);
        }
    });
}

void StatusLine::fade(double from, double to, bool then_hide)
{
    _fade = KitMotion::tween(
        this, Kit::QUICK, from, to, [this](double v) { set_alpha(v); },
        [this, then_hide] {
            if (then_hide) hide_toast();
        },
        {.key = "toast_fade"});
}

void StatusLine::stop_toast()
{
    if (_fade) {
        _fade->stop();
        _fade = nullptr;
    }
    if (_hold) {
        delete _hold.data();
        _hold = nullptr;
    }
}

void StatusLine::hide_toast()
{
    stop_toast();
    _toast = false;
    // Restores full opacity for docking or the next toast; the toast flag, not the opacity, is
    // what hides the panel now.
    set_alpha(1.0);
    if (_placing) {
        disconnect(_placing);
        _placing = {};
    }
    refresh();
}

void StatusLine::paintEvent(QPaintEvent*)
{
    const double panel = _overlay && !_toast ? 0.0 : _alpha;
    if (panel <= 0.0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setOpacity(panel);
    if (const BoxRef b = box()) b->draw(p, QRectF(rect()));
}

bool StatusLine::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The posted text may come from the server: its tooltip is plain text.
        TipCardHost::show_plain(this, toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        // Reported as handled, so Qt's standard tooltip does not open as well.
        return true;
    }
    const bool done = KitPanel::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) {
        QWidget* w = window();
        // Moves the filter along when the line changes windows. The test against itself leaves out
        // an unparented line, and the test against the watched window avoids repeating the setup.
        if (w && w != this && w != _watched_window && in_tree(this)) {
            if (_watched_window) _watched_window->removeEventFilter(this);
            _watched_window = w;
            w->installEventFilter(this);
            _fit_mode();
            // A parent's layout takes its new child only after this event: fit again after it.
            if (event->type() == QEvent::ParentChange)
                QMetaObject::invokeMethod(this, [this] { _fit_mode(); }, Qt::QueuedConnection);
        }
    }
    return done;
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _watched_window && event->type() == QEvent::Resize) _fit_mode();
    return KitPanel::eventFilter(watched, event);
}
