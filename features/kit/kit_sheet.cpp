/*
 * Runs the sheet on one number, _y: how many pixels its top is drawn below the resting place
 * _rest_top, from 0 when open to _rise when out of view. open() and hide_panel() start a spring
 * that tick() steps, a drag writes _y straight from the pointer, and release() hands the sheet
 * back to the spring with the velocity of the drag. Offsets reach the screen through apply_pose(),
 * which also refreshes the scrim. Once the sheet is hidden, visibility() clears the motion state,
 * so the next open() starts afresh. The head helpers at the end are static and share none of this
 * state.
 */
#include "kit/kit_sheet.h"

#include "engine/frame_loop.h"
#include "kit/kit_motion.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace {

// The sheet's scrim: drawn under the sheet over the whole view, never taking the pointer.
class SheetScrim : public QWidget {
public:
    explicit SheetScrim(KitSheet* sheet) : QWidget(nullptr), sheet_(sheet)
    {
        setObjectName("SheetScrim");
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!sheet_) return;
        const double a = sheet_->scrim_alpha();
        if (a <= 0.0) return;
        QPainter p(this);
        p.fillRect(rect(), Pal::alpha(Pal::VOID, a));
    }

private:
    // A guarded pointer, because the scrim is a sibling of the sheet and not its child;
    // paintEvent() draws nothing once the sheet is gone.
    QPointer<KitSheet> sheet_;
};

// Keeps an Escape hint in step with the room its head row has.
class HintRoom : public QObject {
public:
    // The row owns the filter, so both go together. The hint is held by a guarded pointer since it
    // may be deleted before the row.
    HintRoom(QWidget* row, QLabel* hint) : QObject(row), hint_(hint) { row->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && hint_) KitSheet::sync_esc_hint(hint_);
        // The row must still handle its own resize, so the event is passed on.
        return false;
    }

private:
    QPointer<QLabel> hint_;
};

// Finds the horizontal layout that w sits in by way of its parent widget. The result is null for a
// null w, a w without a parent, or a parent laid out in another way.
QHBoxLayout* row_box_of(const QWidget* w)
{
    QWidget* row = w ? w->parentWidget() : nullptr;
    return row ? qobject_cast<QHBoxLayout*>(row->layout()) : nullptr;
}

}  // namespace

// Without a parent the caller owns the sheet and has to put it somewhere; until then in_tree() is
// false and open() settles it at once, without motion.
KitSheet* Kit::sheet(const QString& title_text, QWidget* parent)
{
    auto* s = new KitSheet();
    s->build(title_text);
    if (parent) {
        s->setParent(parent);
        s->hide();
    }
    return s;
}

KitSheet::KitSheet(QWidget* parent) : KitPanel(parent)
{
    connect(this, &KitPanel::visibility_changed, this, [this](bool shown) { visibility(shown); });
}

// The scrim belongs to the sheet's parent, so it would outlive the sheet if it were not deleted
// here. If the parent has already deleted it, the pointer is null and the delete does nothing.
KitSheet::~KitSheet() { delete _scrim.data(); }

void KitSheet::build(const QString& title_text)
{
    setObjectName("Sheet");
    hide();
    auto box = Kit::glass_box(RADIUS);
    box->set_lit(0.0);
    box->set_lit_fade(true);
    box->set_content_margins(QMarginsF(24, 22, 24, 20));
    set_box(box);
    Kit::place(this, QStringLiteral("sheet"));
    Kit::_dress(this, false);
    // The origin that offsets are measured from. moveEvent() replaces it whenever something other
    // than apply_pose() moves the sheet.
    _rest_top = y();

    auto* outer = KitBoxes::column(this);
    auto* body = new QWidget();
    auto* column = KitBoxes::column(body, KitBoxes::STYLE_SPACING, {}, "Body");
    outer->addWidget(body);

    auto* top = new QWidget();
    auto* row = KitBoxes::row(top, KitBoxes::STYLE_SPACING, {}, "Top");
    column->addWidget(top);

    TipLabel* title = Kit::caps_title(title_text);
    title->setObjectName("Title");
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(title, 1);

    TipButton* close = Kit::button(QString(), Kit::tip("Close", "closes this panel", "Esc"), "quiet", nullptr, "x");
    close->setObjectName("Close");
    Kit::tap_min(close, QSize(34, 34));
    row->addWidget(close, 0, Qt::AlignVCenter);
    connect(close, &QAbstractButton::clicked, this, [this] { hide_panel(); });
    // Comes after the close button has joined the row, because the hint finds its row through the
    // button's parent.
    esc_hint(close);
    column->addStretch(1);
}

bool KitSheet::in_tree() const { return parentWidget() && window() && window()->isVisible(); }

double KitSheet::view_bottom() const { return Kit::view_rect().bottom(); }

// Gives the resting top in window coordinates. It starts from _rest_top and not y(), so a sheet in
// mid travel still reports where it will rest.
double KitSheet::rest_top_in_view() const
{
    QWidget* p = parentWidget();
    if (!p) return _rest_top;
    return p->mapTo(p->window(), QPoint(0, _rest_top)).y();
}

// The share of the travel already covered: with _rise 400 and _y 100 it is 0.75, which makes the
// scrim's alpha 0.46 * 0.75 = 0.345. A sheet pulled above its resting place clamps to 1, and a
// zero _rise returns early to avoid dividing by it.
double KitSheet::progress() const
{
    if (_rise <= 0.0) return 1.0;
    return std::clamp(1.0 - _y / _rise, 0.0, 1.0);
}

double KitSheet::scrim_alpha() const { return isHidden() ? 0.0 : SCRIM * progress(); }

void KitSheet::open()
{
    // A sheet that is closing may be opened again; one that is already open is left alone.
    if (!isHidden() && !closing) return;
    closing = false;
    show();
    Kit::ui_sound("open");
    _rise = std::max(0.0, view_bottom() - rest_top_in_view());
    stop_fade();
    if (Kit::_instant_ui() || !in_tree()) {
        settle(0.0);
        return;
    }
    if (Kit::fade_only()) {
        settle(0.0);
        fade_to(1.0, false);
        return;
    }
    // Only a sheet at rest starts from below the view. One caught while closing keeps its offset
    // and velocity, so the spring turns it round without a jump.
    if (_y <= 0.0 && std::abs(_v) < 0.01) _y = _rise;
    _response = RESPONSE;
    _zeta = 1.0;
    set_processing(true);
    apply_pose();
}

void KitSheet::hide_panel()
{
    if (isHidden() || closing) return;
    // Listeners hear this before the sheet moves, while it is still shown and closing is still
    // false.
    Q_EMIT closed();
    Kit::ui_sound("close");
    stop_fade();
    if (Kit::_instant_ui() || !in_tree()) {
        hide();
        return;
    }
    closing = true;
    _drag = false;
    if (Kit::fade_only()) {
        set_processing(false);
        fade_to(0.0, true);
        return;
    }
    // The floor of 1 lets a sheet with no room to travel still finish: tick() then hides it from
    // _rise - 2 = -1 upwards, which an offset of 0 already meets. _v is kept, so a downward drag
    // carries on into the close.
    _rise = std::max(1.0, view_bottom() - rest_top_in_view());
    _response = CLOSE_RESPONSE;
    _zeta = 1.0;
    set_processing(true);
}

void KitSheet::set_processing(bool on)
{
    engine::follow_ticks(_ticking, on, this, [this](double delta) { tick(delta); });
}

void KitSheet::tick(double delta)
{
    if (_drag) return;
    // The frame after a long stall moves the sheet as a quarter second would: a bounded step.
    const double frame = std::clamp(std::isfinite(delta) ? delta : 0.0, 0.0, KitMotion::MAX_STEP);
    const auto [y, v] = KitMotion::Spring::step(_y, _v, closing ? _rise : 0.0, _response, _zeta, frame);
    _y = y;
    _v = v;
    // Hides two pixels early, at 398 of a 400 pixel travel, so the sheet does not linger over the
    // spring's slow tail.
    if (closing && _y >= _rise - 2.0) {
        hide();
        return;
    }
    // Both tests are needed: a sheet swinging through its resting place is near 0 but still fast,
    // and must not be stopped there.
    if (!closing && std::abs(_y) < 0.5 && std::abs(_v) < 4.0) {
        settle(0.0);
        return;
    }
    apply_pose();
}

void KitSheet::settle(double at)
{
    _y = at;
    _v = 0.0;
    _drag = false;
    set_processing(false);
    apply_pose();
}

// Keeps _posing set around the move, so that moveEvent() does not take the drawn position for a
// new resting place.
void KitSheet::apply_pose()
{
    // A plain slide of a free-placed panel: the sheet itself moves by the drawn offset.
    _posing = true;
    const int want = _rest_top + int(std::lround(_y));
    if (y() != want) move(x(), want);
    _posing = false;
    sync_scrim();
}

void KitSheet::moveEvent(QMoveEvent* event)
{
    KitPanel::moveEvent(event);
    if (_posing) return;
    // A layout pass placed the sheet at its resting place; a moving sheet keeps its offset from it.
    _rest_top = y();
    // If a layout puts the sheet at 300 while _y is 120, _rest_top becomes 300 and the sheet is
    // moved on to 420.
    if (_y != 0.0) apply_pose();
}

void KitSheet::sync_scrim()
{
    QWidget* p = parentWidget();
    if (!p) return;
    if (!_scrim) _scrim = new SheetScrim(this);
    if (_scrim->parentWidget() != p) _scrim->setParent(p);
    QWidget* w = p->window();
    // The scrim covers the whole window, but its geometry is in the parent's coordinates: for a
    // parent 40 pixels down the window, the scrim's top is at -40. Sharing that parent is also
    // what lets stackUnder() place it below the sheet.
    _scrim->setGeometry(QRect(p->mapFrom(w, QPoint(0, 0)), w->size()));
    _scrim->setVisible(!isHidden());
    _scrim->stackUnder(this);
    _scrim->update();
}

// Hiding by any route ends here. Clearing _y and _v matters most, as open() takes those zeros as
// the sign to start from below the view.
void KitSheet::visibility(bool shown)
{
    if (!shown) {
        stop_fade();
        closing = false;
        settle(0.0);
    }
    sync_scrim();
}

void KitSheet::stop_fade()
{
    if (_fade) _fade->stop();
    _fade = nullptr;
    if (_alpha) {
        // Removing the effect from the widget also deletes it.
        setGraphicsEffect(nullptr);
        _alpha = nullptr;
    }
}

// Fades from the opposite opacity, so to = 1 runs 0 to 1 and to = 0 runs 1 to 0. The effect is
// removed at the end, and the sheet is then drawn directly again.
void KitSheet::fade_to(double to, bool then_hide)
{
    _alpha = new QGraphicsOpacityEffect(this);
    _alpha->setOpacity(1.0 - to);
    setGraphicsEffect(_alpha);
    QPointer<QGraphicsOpacityEffect> effect = _alpha;
    // The fade is the still form itself: it runs under reduced motion too.
    _fade = KitMotion::tween(
        this, Kit::QUICK, 1.0 - to, to,
        [effect](double v) {
            if (effect) effect->setOpacity(v);
        },
        [this, then_hide] {
            // Cleared before hide(), whose visibility change calls stop_fade(); that must not find
            // this finished tween.
            _fade = nullptr;
            if (_alpha) {
                setGraphicsEffect(nullptr);
                _alpha = nullptr;
            }
            if (then_hide) hide();
        },
        {.ease = to > 0.5 ? KitMotion::Ease::Out : KitMotion::Ease::In, .still = KitMotion::Still::Instant,
         .key = "fade"});
}

// ---- dragging ----

void KitSheet::mousePressEvent(QMouseEvent* event)
{
    // The drawn sheet is this widget: its band is the top GRAB_BAND pixels, and 4 above.
    const double at = event->position().y();
    if (event->button() != Qt::LeftButton || closing || at < -4.0 || at > GRAB_BAND) {
        KitPanel::mousePressEvent(event);
        return;
    }
    _drag = true;
    // Global coordinates are used because the widget moves under the pointer. A press at 500 with
    // _y 0 stores 500, and a move to 560 then gives an offset of 60. Subtracting _y lets a sheet
    // caught in mid spring be held where it is.
    _grab = event->globalPosition().y() - _y;
    _rise = std::max(1.0, view_bottom() - rest_top_in_view() + _y);
    _trail = {QPointF(double(engine::now_msec()), _y)};
    set_processing(false);
    event->accept();
}

void KitSheet::mouseMoveEvent(QMouseEvent* event)
{
    if (!_drag) {
        KitPanel::mouseMoveEvent(event);
        return;
    }
    const double raw = event->globalPosition().y() - _grab;
    // Downward the sheet follows the pointer exactly; above the resting place it lags behind.
    _y = raw >= 0.0 ? raw : rubber(raw, height());
    _trail.append(QPointF(double(engine::now_msec()), _y));
    while (_trail.size() > 8) _trail.removeFirst();
    apply_pose();
    event->accept();
}

void KitSheet::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_drag || event->button() != Qt::LeftButton) {
        KitPanel::mouseReleaseEvent(event);
        return;
    }
    release();
    event->accept();
}

void KitSheet::release()
{
    _drag = false;
    const double v = trail_velocity(_trail);
    _v = v;
    if (release_closes(_y, v, height())) {
        hide_panel();
        if (Kit::_instant_ui()) settle(0.0);
        return;
    }
    if (Kit::_still_ui()) {
        settle(0.0);
        return;
    }
    // Downward flicks have already closed the sheet above, so this branch is for fast upward ones,
    // which get the less damped spring.
    if (std::abs(v) > FLICK_V) {
        _response = FLICK_RESPONSE;
        _zeta = FLICK_DAMPING;
    } else {
        _response = RESPONSE;
        _zeta = 1.0;
    }
    set_processing(true);
}

// ---- the release rule ----

double KitSheet::projected(double y, double v) { return y + v / 1000.0 * DECEL / (1.0 - DECEL); }

bool KitSheet::release_closes(double y, double v, double height)
{
    return projected(y, v) > height * 0.5 || v > FLICK_V;
}

// Resistance grows with the pull and the result never reaches the height: for a height of 600, a
// pull of -100 draws about -50.
double KitSheet::rubber(double o, double height)
{
    if (height <= 0.0) return 0.0;
    return o * height * RUBBER / (height + RUBBER * std::abs(o));
}

// Measures from the oldest sample within 100 ms of the newest, so earlier movement does not count.
// For samples (0, 0), (50, 10) and (120, 52) it starts at the second: 42 pixels in 70 ms is 600
// per second. Too few samples, or no time between them, give 0.
double KitSheet::trail_velocity(const QList<QPointF>& trail)
{
    if (trail.size() < 2) return 0.0;
    const QPointF newest = trail.last();
    QPointF from = newest;
    for (const QPointF& s : trail) {
        if (newest.x() - s.x() <= 100.0) {
            from = s;
            break;
        }
    }
    const double ms = newest.x() - from.x();
    if (ms <= 0.0) return 0.0;
    return (newest.y() - from.y()) / ms * 1000.0;
}

// ---- drawing ----

void KitSheet::paintEvent(QPaintEvent* event)
{
    KitPanel::paintEvent(event);
    if (Pal::new_look()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    auto grabber = Pal::box(Pal::PEARL.alpha(0.38), Pal::PEARL.alpha(0.38), 3, 0);
    grabber->set_corner_detail(6);
    const QRectF bar((width() - GRABBER.width()) / 2.0, GRABBER_TOP, GRABBER.width(), GRABBER.height());
    grabber->draw(p, bar);
}

// ---- head helpers ----

QLabel* KitSheet::esc_hint(QAbstractButton* close)
{
    QHBoxLayout* row = row_box_of(close);
    if (!row) return nullptr;
    QWidget* host = close->parentWidget();
    auto* hint = host->findChild<QLabel*>("EscHint", Qt::FindDirectChildrenOnly);
    if (!hint) {
        TipLabel* made = Kit::label("Esc closes", Pal::LABEL_PX);
        made->setObjectName("EscHint");
        QPalette pal = made->palette();
        pal.setColor(QPalette::WindowText, Kit::ink(Pal::INK_300));
        made->setPalette(pal);
        made->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        made->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        made->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        made->hide();
        row->insertWidget(row->indexOf(close), made, 0, Qt::AlignVCenter);
        new HintRoom(host, made);
        hint = made;
    }
    sync_esc_hint(hint);
    return hint;
}

void KitSheet::sync_esc_hint(QLabel* hint)
{
    QHBoxLayout* row = row_box_of(hint);
    if (!row) return;
    QWidget* host = hint->parentWidget();
    double room = 0.0;
    int parts = 0;
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = row->itemAt(i)->widget();
        if (!w || w == hint || w->isHidden() || w->isWindow()) continue;
        room += natural_width(w);
        ++parts;
    }
    // One gap for each other part, as the hint adds one more widget to the row. Parts of 120 and
    // 34, a spacing of 8 and a hint of 60 need 154 + 16 + 60 = 230 pixels.
    room += row->spacing() * parts;
    const double least = std::max(hint->minimumWidth(), 0);
    room += least > 0 ? least : QFontMetricsF(hint->font()).horizontalAdvance(hint->text());
    const bool show = !Kit::phone_sizes() && host->width() > 0 && room <= host->width();
    if (show == hint->isHidden()) hint->setVisible(show);
}

// Measures what a part needs and not its present width, since a stretched title would otherwise
// seem to fill the row. Containers are measured through their shown children, summed across a
// horizontal layout and taken at the widest in others.
double KitSheet::natural_width(const QWidget* part)
{
    if (!part) return 0.0;
    const double least = std::max(part->minimumWidth(), part->minimumSizeHint().width());
    if (auto* label = qobject_cast<const QLabel*>(part); label && !label->text().isEmpty()) {
        return std::max(least, QFontMetricsF(label->font()).horizontalAdvance(label->text()));
    }
    if (auto* tabs = qobject_cast<const QTabBar*>(part); tabs && tabs->count() > 0) {
        // QRect::right() is the last pixel inside the tab, hence the added 1.
        return std::max(least, double(tabs->tabRect(tabs->count() - 1).right() + 1));
    }
    if (QLayout* box = part->layout()) {
        const bool across = qobject_cast<QHBoxLayout*>(box) != nullptr;
        double sum = 0.0, most = 0.0;
        for (int i = 0; i < box->count(); ++i) {
            QWidget* w = box->itemAt(i)->widget();
            if (!w || w->isHidden() || w->isWindow()) continue;
            const double n = natural_width(w);
            sum += n;
            most = std::max(most, n);
        }
        return std::max(least, across ? sum : most);
    }
    return least;
}

void KitSheet::inline_tabs(QWidget* panel)
{
    if (!panel || !Pal::new_look() || panel->isHidden()) return;
    Kit::join_head_tabs(panel);
}
