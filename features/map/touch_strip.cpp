/*
 * Builds five buttons from one constant table and keeps them in a grid whose columns, face size
 * and gap change with the layout. For a phone preset, phone_strip_metrics measures the buttons and
 * works out a geometry, fit_strip takes it over, and regrid places the buttons and fixes the
 * widget's size. The measured size is cached and dropped on a style or font change. A tap on Queue
 * sets a flag on the current TouchInput, while the other buttons hand their id to the callback
 * given at construction.
 */
#include "map/touch_strip.h"

#include "kit/kit.h"
#include "kit/tip_button.h"
#include "map/keymap.h"
#include "map/touch_input.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>

#include <algorithm>
#include <cmath>

// The order here is the order in the grid. Each id is also the key into buttons_, the argument of
// run and, where key is empty, the name looked up in the key map. The count 5 is written out again
// in grid_size and phone_strip_metrics, so a new row must change those too.
const TouchStrip::Button TouchStrip::STRIP[5] = {
    {"regroup", "Gather", "Gather", "arms a Gather; the next wing chip tapped is the wing the picked wing gathers on.", ""},
    {"cancel", "Cancel", "Cancel",
     "the Esc step: closes the open panel, drops an armed order, or stops the picked wing's spool.", "Esc"},
    {"center", "Center", "Center", "centers the camera on the ship picked for powers.", ""},
    {"ship_next", "Next", "Next wing", "picks the next wing with ships.", ""},
    {"queue", "Queue", "Queue",
     "while on, a card tap picks it and a wing chip adds to the picked wings, as held Shift does.", "Shift"},
};

namespace {

QString tip_of(const TouchStrip::Button& b)
{
    // A fixed key wins; otherwise the label is read from the key map at this moment, so a tooltip
    // keeps its old key until refresh_tips builds it again.
    const QString key = *b.key ? QString::fromLatin1(b.key) : Keymap::label(QString::fromLatin1(b.id));
    return Kit::tip(QString::fromLatin1(b.item), QString::fromLatin1(b.effect), key);
}

}  // namespace

TouchStrip::TouchStrip(std::function<void(const QString&)> run, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TouchStrip"));
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(GAP);
    for (const Button& b : STRIP) {
        const QString id = QString::fromLatin1(b.id);
        const bool queue = id == QLatin1String("queue");
        TipButton* button =
            Kit::button(QString::fromLatin1(b.label), tip_of(b), queue ? QStringLiteral("toggle") : QStringLiteral("quiet"));
        button->setObjectName(QStringLiteral("Strip_") + id);
        button->setProperty("phone_keep", true);
        button->setMinimumSize(STRIP_W, STRIP_BUTTON_H);
        // A tap must not move the keyboard focus away from whatever holds it.
        button->setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
        if (queue) {
            button->setCheckable(true);
            connect(button, &QAbstractButton::toggled, this, [](bool on) {
                if (TouchInput* touch = TouchInput::current()) touch->queue_on = on;
            });
        } else {
            // run and id are captured by copy, since both are gone when the constructor or the
            // loop pass ends.
            connect(button, &QAbstractButton::clicked, this, [run, id] {
                if (run) run(id);
            });
        }
        buttons_.insert(id, button);
    }
    // The first layout has to happen here: fit_strip returns early when asked for the values the
    // members start with.
    regrid();
}

bool TouchStrip::event(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) intrinsic_.reset();
    return QWidget::event(event);
}

bool TouchStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) intrinsic_.reset();
    return QWidget::eventFilter(watched, event);
}

// Fills the cells row by row: with two columns, index 3 lands in row 1, column 1, and Queue, index
// 4, starts row 2. columns_ must be at least 1, as it divides here and in grid_size.
void TouchStrip::regrid()
{
    for (const Button& b : STRIP) grid_->removeWidget(buttons_.value(QString::fromLatin1(b.id)));
    int i = 0;
    for (const Button& b : STRIP) {
        TipButton* button = buttons_.value(QString::fromLatin1(b.id));
        button->setFixedSize(face_);
        grid_->addWidget(button, i / columns_, i % columns_);
        ++i;
    }
    grid_->setSpacing(gap_);
    setFixedSize(grid_size());
}

QSize TouchStrip::grid_size() const
{
    // Division rounded up: five buttons in two columns give (5 + 1) / 2 = 3 rows, the last one
    // half filled.
    const int rows = (5 + columns_ - 1) / columns_;
    return {columns_ * face_.width() + (columns_ - 1) * gap_, rows * face_.height() + (rows - 1) * gap_};
}

// Metrics count only on a phone; without them a phone gets the stock faces. Their size member is
// not read, since regrid derives the size from columns, face and gap.
void TouchStrip::fit_strip(bool on_phone, const std::optional<Metrics>& metrics)
{
    int columns = 1;
    QSize face(STRIP_W, STRIP_BUTTON_H);
    int gap = GAP;
    if (on_phone) {
        columns = PHONE_STRIP_COLUMNS;
        face = QSize(PHONE_STRIP_W, PHONE_STRIP_H);
        if (metrics) {
            columns = metrics->columns;
            face = metrics->face;
            gap = metrics->gap;
        }
    }
    if (columns == columns_ && face == face_ && gap == gap_) return;
    columns_ = columns;
    face_ = face;
    gap_ = gap;
    regrid();
}

QSize TouchStrip::intrinsic()
{
    if (!intrinsic_) {
        // A default QSize is -1 by -1, so the first hint replaces it.
        QSize largest;
        for (TipButton* b : buttons_) largest = largest.expandedTo(b->minimumSizeHint());
        intrinsic_ = largest;
    }
    return *intrinsic_;
}

std::optional<TouchStrip::Metrics> TouchStrip::strip_metrics(const QString& preset, double scale, QSize stock_face,
                                                             int stock_gap, QSize intrinsic, int tap_floor)
{
    static const QStringList PRESETS{"standard", "left_handed", "compact"};
    if (!PRESETS.contains(preset) || !std::isfinite(scale) || scale < 0.9 || scale > 1.1) return std::nullopt;
    if (stock_face.width() < 0 || stock_face.height() < 0 || stock_gap < 0 || intrinsic.width() < 0 ||
        intrinsic.height() < 0 || tap_floor < 0)
        return std::nullopt;
    const bool compact = preset == QLatin1String("compact");
    // Scaling down never takes a face below 44 pixels a side: a stock height of 44 at scale 0.9
    // gives 39.6 and is raised to 44 again.
    const double tap = std::max(44, tap_floor);
    const double w = std::max({stock_face.width() * (compact ? 0.875 : 1.0) * scale, double(intrinsic.width()), tap});
    const double h = std::max({stock_face.height() * scale, double(intrinsic.height()), tap});
    Metrics m;
    // Rounded up, forgiving the float noise of the products.
    m.face = QSize(int(std::ceil(w - 1e-9)), int(std::ceil(h - 1e-9)));
    // Compact halves the gap: a stock gap of 4 becomes 2 at scale 1.0, and 2.2, rounded up to 3,
    // at scale 1.1.
    m.gap = int(std::ceil(stock_gap * scale * (compact ? 0.5 : 1.0) - 1e-9));
    return m;
}

std::optional<TouchStrip::Metrics> TouchStrip::phone_strip_metrics(const QString& preset, double scale, int columns)
{
    if (buttons_.size() != 5 || columns < 2 || columns > 5) return std::nullopt;
    std::optional<Metrics> m =
        strip_metrics(preset, scale, QSize(PHONE_STRIP_W, PHONE_STRIP_H), GAP, intrinsic(), int(Kit::TAP_PX));
    if (!m) return m;
    m->columns = columns;
    // Three columns make two rows; with faces of 76 by 44 and a gap of 4 the size is 236 by 92.
    const int rows = (5 + columns - 1) / columns;
    m->size = QSize(columns * m->face.width() + (columns - 1) * m->gap, rows * m->face.height() + (rows - 1) * m->gap);
    return m;
}

bool TouchStrip::strip_pointer_held()
{
    if (QApplication::mouseButtons() & Qt::LeftButton) return true;
    const TouchInput* touch = TouchInput::current();
    return touch && touch->fingers() > 0;
}

// These are the stock grids worked out by hand: 2 * 76 + 4 by 3 * 44 + 2 * 4 on a phone, 84 by 5 *
// 40 + 4 * 4 otherwise. They must follow any change to the constants.
QSize TouchStrip::strip_size(bool on_phone) { return on_phone ? QSize(156, 140) : QSize(84, 216); }

QRectF TouchStrip::strip_rect(const QRectF& centre, const QRectF& capsule, const QRectF& command, bool on_phone,
                              QSize least)
{
    const QSize size = strip_size(on_phone).expandedTo(least);
    const double top = capsule.bottom() + 8.0;
    const double bottom = command.top() - 8.0;
    // The strip is centred in the free height. With the capsule ending at 100, the command bar
    // starting at 500 and a height of 216, 168 is free and y is 108 + 84 = 192. When the space is
    // too short, y stays at top and the strip runs on downwards.
    const double free_h = bottom - top - size.height();
    const double y = top + std::max(0.0, std::floor(free_h / 2.0));
    return {centre.left() + Kit::EDGE, y, double(size.width()), double(size.height())};
}

void TouchStrip::refresh_tips()
{
    for (const Button& b : STRIP) buttons_.value(QString::fromLatin1(b.id))->setToolTip(tip_of(b));
}
