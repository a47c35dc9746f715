/*
 * Shows a hex board with its counters and status line and turns clicks and keys on it into probe
 * requests. The model holds the game state. View and probe answers, refusals and input change the
 * model first, then refresh() copies it into the labels and repaints the board. _fit() picks the
 * desktop or phone layout, has build() make the widgets, and derives flat_, the cell width that
 * drawing, picking and text sizes share. open() must show and fit the panel before the board can
 * take focus, and it starts the frame ticks that the Hide event stops.
 */
#include "tactical/trace_panel.h"

#include "engine/frame_loop.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tactical/trace_board.h"

#include <QHBoxLayout>
#include <QInputDevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Dict;

namespace {

// The board's tones: the new look's, or the older look's inks in development builds.
QColor tone(const QColor& new_look, const QColor& older)
{
    return Pal::new_look() ? new_look : older;
}

// Debris is tested first, so a debris cell keeps its own fill even when it has been read.
QColor fill_of(const TraceModel& m, QPoint cell)
{
    if (m.kind(cell) == QLatin1String("debris")) return tone(Pal::NEW_900, Pal::INK_900);
    if (m.read(cell)) return tone(Pal::NEW_700, Pal::INK_700);
    return tone(Pal::NEW_800, Pal::INK_800);
}

// Corners start at -30 degrees and step by 60, so the hexagon stands on a point with upright left
// and right sides. With radius 10 the first two corners are (8.66, -5) and (8.66, 5), and the
// width is radius times the root of 3.
QPolygonF hexagon(const QPointF& c, double radius)
{
    QPolygonF out;
    for (int i = 0; i < 6; ++i) {
        const double a = (60.0 * i - 30.0) * M_PI / 180.0;
        out << c + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    return out;
}

// Compares against the colour after Kit::ink(), because that is the value stored in the palette.
// An unchanged tone then sets no palette and causes no repaint.
void put_tone(QWidget* w, const QColor& c)
{
    const QColor want = Kit::ink(c);
    if (w->palette().color(QPalette::WindowText) == want) return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, want);
    w->setPalette(p);
}

void put_text(QLabel* l, const QString& text)
{
    if (l->text() != text) l->setText(text);
}

// Setting a tooltip sends a change event, so refresh() goes through here to leave equal tips
// alone.
void put_tip(QWidget* w, const QString& tip)
{
    if (w->toolTip() != tip) w->setToolTip(tip);
}

// SourceIn keeps the icon's alpha and replaces its colour, which is why the image is first
// converted to a format with alpha. A null icon gives a null image, and the caller tests for that
// before drawing.
QImage tinted(const QImage& icon, const QColor& c, int px)
{
    if (icon.isNull()) return {};
    QImage out = icon.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), c);
    return out;
}

}  // namespace

// The panel starts hidden and without content: built_ stays None until the first _fit(), and only
// the outer column that build() fills exists here.
TracePanel::TracePanel(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("TracePanel"));
    set_box(Kit::frame_box(true));
    KitBoxes::column(this, 0);
    // Watches the parent for resizes. A parent given later is picked up by the ParentChange case
    // in event().
    if (parent) parent->installEventFilter(this);
    Kit::place(this, QStringLiteral("frame"));
    hide();
}

QRectF TracePanel::phone_rect(const QSizeF& view)
{
    const double top = Kit::EDGE + Kit::PHONE_CAPSULE_H + Kit::PHONE_GAP;
    return {Kit::EDGE, top, view.width() - 2 * Kit::EDGE, view.height() - top - Kit::EDGE};
}

bool TracePanel::hides_dock() const { return isVisible() && built_ == Built::Phone; }

// The result depends on built_, so fonts must be sized after the layout has been chosen.
int TracePanel::px(int base) const { return built_ == Built::Phone ? Kit::phone_px(base) : Kit::text_px(base, true); }

// Steps up with the cell size: a flat_ of 55 gives the label size, 56 the body size. number_px()
// switches at the same point.
int TracePanel::word_px() const { return px(flat_ >= FLAT_BIG ? Pal::BODY_PX : Pal::LABEL_PX); }

int TracePanel::number_px() const { return px(flat_ >= FLAT_BIG ? Pal::TITLE_PX : Pal::HEAD_PX); }

// ---------------------------------------------------------------- content

void TracePanel::build(Built mode)
{
    // Set before any widget is made, because px() reads it for each font size below.
    built_ = mode;
    const bool phone = mode == Built::Phone;
    // The old content is hidden at once so that the two trees don't show together, but deleted
    // only from the event loop. The member pointers into it are all replaced further down.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("TraceContent"));
    layout()->addWidget(content_);
    auto keep = [](QWidget* w) {
        w->setProperty("phone_keep", true);
        return w;
    };
    auto label = [&](const QString& name, int base) {
        TipLabel* l = Kit::label(QString(), base);
        l->setObjectName(name);
        l->setFont(Kit::sized(Kit::body_font(), px(base)));
        keep(l);
        return l;
    };
    // The head row: the title, Help and Close.
    head_row_ = new QWidget();
    head_row_->setObjectName(QStringLiteral("TraceHead"));
    auto* head = KitBoxes::row(head_row_, GAP);
    title_ = Kit::caps_title(QStringLiteral("Trace"));
    title_->setObjectName(QStringLiteral("TraceTitle"));
    title_->setFont(Kit::sized(Kit::caps_title_font(), px(Pal::TITLE_PX)));
    keep(title_);
    head->addWidget(title_, 1);
    const int button_px = phone ? int(Kit::TAP_PX) : CLOSE_PX;
    help_ = Kit::button(QStringLiteral("?"), Kit::tip(QStringLiteral("Help"), QStringLiteral("opens the Trace topic.")));
    help_->setObjectName(QStringLiteral("TraceHelp"));
    help_->set_px(px(Pal::BODY_PX));
    // Without a focus policy the buttons leave the keyboard with the board, so the arrow keys
    // still work after a click on Help.
    help_->setFocusPolicy(Qt::NoFocus);
    help_->setFixedSize(button_px, button_px);
    keep(help_);
    head->addWidget(help_);
    close_ = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel and pauses the trace; Quit ends it."),
                                             QStringLiteral("Esc")),
                         QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close_->setObjectName(QStringLiteral("TraceClose"));
    close_->set_px(px(Pal::BODY_PX));
    close_->setFocusPolicy(Qt::NoFocus);
    close_->setFixedSize(button_px, button_px);
    keep(close_);
    head->addWidget(close_);
    connect(help_, &QAbstractButton::clicked, this, [this] { Q_EMIT help_asked(QStringLiteral("trace")); });
    connect(close_, &QAbstractButton::clicked, this, [this] { hide_panel(); });
    // The counters, the status line and Quit.
    probes_ = label(QStringLiteral("TraceProbes"), Pal::BODY_PX);
    probes_->setToolTip(QStringLiteral("Probes: probes left of this attempt's budget; a fitted scanner adds probes."));
    fixed_ = label(QStringLiteral("TraceFixed"), Pal::BODY_PX);
    fixed_->setToolTip(QStringLiteral("Fixed: sources fixed of the sources on this board."));
    quit_ = Kit::button(QStringLiteral("Quit"), QString(), QStringLiteral("danger"));
    quit_->setObjectName(QStringLiteral("TraceQuit"));
    quit_->set_px(px(Pal::HEAD_PX));
    quit_->setFocusPolicy(Qt::NoFocus);
    keep(quit_);
    // Only asks for the end of the attempt: the model and the panel stay as they are until an
    // answer is applied. The state is tested again here, besides the disabling in refresh().
    connect(quit_, &QAbstractButton::clicked, this, [this] {
        if (model_.state() == QLatin1String("open")) Q_EMIT quit_requested(model_.row());
    });
    // Parented to the panel for now. Adding it to a layout below moves it into content_, so the
    // next build() deletes it with the rest.
    board_ = new Board(this);
    if (phone) {
        auto* status = new TipLabel();
        status->setObjectName(QStringLiteral("TraceStatus"));
        status->setFont(Kit::sized(Kit::body_font(), px(Pal::BODY_PX)));
        status->setWordWrap(true);
        status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Reserves the room of three lines even for a short status. At a 14 px font that is 3 *
        // 1.3 * 14 = 54.6, so 55 px at least and 59 at most.
        status->setMinimumHeight(int(std::ceil(STATUS_LINES * 1.3 * px(Pal::BODY_PX))));
        status->setMaximumHeight(int(std::ceil(STATUS_LINES * 1.3 * px(Pal::BODY_PX))) + 4);
        keep(status);
        status_ = status;
        quit_->setFixedSize(88, 44);
        auto* row = KitBoxes::row(content_, PHONE_GAP);
        row->addWidget(board_, 1);
        auto* side = new QWidget();
        side->setObjectName(QStringLiteral("TraceSide"));
        // _fit() subtracts the same SIDE_W and PHONE_GAP to find the board's width, so the two
        // places must change together.
        side->setFixedWidth(SIDE_W);
        auto* col = KitBoxes::column(side, PHONE_GAP);
        col->addWidget(head_row_);
        counters_row_ = new QWidget();
        auto* counters = KitBoxes::column(counters_row_, 2);
        counters->addWidget(probes_);
        counters->addWidget(fixed_);
        col->addWidget(counters_row_);
        col->addWidget(status_);
        col->addStretch(1);
        col->addWidget(quit_, 0, Qt::AlignLeft);
        row->addWidget(side);
    } else {
        auto* status = new ElideLabel();
        status->setObjectName(QStringLiteral("TraceStatus"));
        status->setFont(Kit::sized(Kit::body_font(), px(Pal::BODY_PX)));
        keep(status);
        status_ = status;
        quit_->setFixedHeight(CLOSE_PX);
        // Four rows with three gaps between them. _fit() counts on this when it subtracts the
        // other rows' heights and 3 * GAP.
        auto* col = KitBoxes::column(content_, GAP);
        col->addWidget(head_row_);
        counters_row_ = new QWidget();
        counters_row_->setObjectName(QStringLiteral("TraceCounters"));
        auto* counters = KitBoxes::row(counters_row_, 16);
        counters->addWidget(probes_);
        counters->addWidget(fixed_);
        counters->addStretch(1);
        counters->addWidget(quit_);
        col->addWidget(counters_row_);
        col->addWidget(board_, 1);
        col->addWidget(status_);
    }
    content_->show();
    // The new labels are empty, so they are filled from the model at once. A change of layout in
    // mid-game keeps its state this way.
    refresh();
}

void TracePanel::refresh()
{
    // Before the first build() the label and board pointers are still null.
    if (built_ == Built::None) return;
    put_text(probes_, QStringLiteral("Probes left %1 of %2").arg(model_.probes_left()).arg(model_.budget()));
    put_text(fixed_, QStringLiteral("Fixed %1 of %2").arg(model_.fixed()).arg(model_.sources()));
    const QString status = status_text();
    QString shown = status;
    if (built_ == Built::Phone) {
        // At most three lines, cut with an ellipsis.
        const QFontMetricsF fm(status_->font());
        // The text is measured as one long line against three side widths, less four average
        // characters for the ragged ends that word wrap leaves. With 7 px characters that is 630 -
        // 28 = 602 px.
        const double room = std::max(1.0, double(SIDE_W) * STATUS_LINES - fm.averageCharWidth() * 4);
        if (fm.horizontalAdvance(status) > room) shown = fm.elidedText(status, Qt::ElideRight, room);
    }
    put_text(status_, shown);
    // The tip carries the whole status, including what was cut from the label.
    put_tip(status_, status);
    const QString st = model_.state();
    QColor c = Pal::INK_200;
    // The first match wins: a warning outranks a probe in flight, which outranks a solved board.
    if (!model_.warn().isEmpty()) c = Pal::FLARE;
    else if (model_.pending()) c = Pal::INK_300;
    else if (st == QLatin1String("solved")) c = Pal::MOSS;
    put_tone(status_, c);
    const bool open = st == QLatin1String("open");
    if (quit_->isEnabled() != open) quit_->setEnabled(open);
    put_tip(quit_, open ? QStringLiteral("Quit: ends this attempt; the Signal stays, and a new board opens after a short wait.")
                        : QStringLiteral("Quit: the trace is over; Close puts the sheet away."));
    board_->update();
}

QString TracePanel::status_text() const { return model_.status_text(built_ == Built::Phone); }

// ---------------------------------------------------------------- the view

void TracePanel::open(const Dict& view)
{
    // The model comes first because _fit() needs its radius. Focus comes after _fit(), which may
    // have just created the board.
    model_.open(view);
    show();
    // Arms the Hide case in event(), which sends closed() only while this flag is set.
    shown_ = true;
    raise();
    _fit();
    refresh();
    if (board_) board_->setFocus(Qt::OtherFocusReason);
    engine::follow_ticks(ticks_, true, this, [this](double delta) { tick(delta); });
}

void TracePanel::apply_view(const Dict& view)
{
    // The flag tells the model whether the panel is open and built at this moment.
    model_.apply_view(view, built_ != Built::None && shown_);
    // Data can arrive before the first open(). Building now gives refresh() its labels, while the
    // panel stays hidden.
    if (built_ == Built::None) _fit();
    refresh();
}

void TracePanel::apply_probe(const Dict& answer)
{
    model_.apply_probe(answer, built_ != Built::None && shown_);
    if (built_ == Built::None) _fit();
    refresh();
}

void TracePanel::refuse(const QString& reason)
{
    model_.refuse(reason);
    refresh();
}

void TracePanel::hide_panel() { hide(); }

// The model decides: an empty answer means the probe was accepted, and only then is the request
// emitted. The refresh follows in both cases, and the caller gets the refusal text back.
QString TracePanel::try_probe(QPoint cell)
{
    const QString why = model_.try_probe(cell);
    if (why.isEmpty()) Q_EMIT probe_requested(model_.row(), cell);
    refresh();
    return why;
}

// Samples the fade and the pending probe before the model advances, then compares. A probe that
// was pending and is gone afterwards needs the full refresh, since status and colour change. A
// fade needs only a repaint, and sampling it beforehand means its last step is still drawn.
void TracePanel::tick(double delta)
{
    if (!isVisible()) return;
    const bool fading = model_.fading();
    const std::optional<QPoint> pending = model_.pending();
    if (!model_.tick(delta)) return;
    if (pending && !model_.pending()) refresh();
    else if (fading && board_) board_->update();
}

bool TracePanel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Hide:
        // A hidden parent sends this event too, so closed() covers that as well as Close. Clearing
        // the flag first gives one closed() for each open(), and the hide() in the constructor
        // gives none.
        if (shown_) {
            shown_ = false;
            engine::follow_ticks(ticks_, false, this, {});
            Q_EMIT closed();
        }
        break;
    case QEvent::ParentChange:
        // The former parent may still carry the filter, which does no harm because eventFilter()
        // compares the sender with the current parent.
        if (parentWidget()) parentWidget()->installEventFilter(this);
        break;
    default: break;
    }
    return KitPanel::event(event);
}

bool TracePanel::eventFilter(QObject* watched, QEvent* event)
{
    // Gathers a burst of resizes into one fit: the first schedules it for the next frame and the
    // others find fit_due_ set. The event itself is passed on as usual.
    if (watched == parentWidget() && event->type() == QEvent::Resize && !fit_due_) {
        fit_due_ = true;
        // The panel may be deleted before the next frame runs, so the callback holds a guarded
        // pointer instead of this.
        QPointer<TracePanel> self(this);
        engine::FrameLoop::instance().next_frame([self] {
            if (!self) return;
            // Cleared even when the panel is hidden, or later resizes would be ignored. A hidden
            // panel skips the fit because open() does one anyway.
            self->fit_due_ = false;
            if (self->isVisible()) self->_fit();
        });
    }
    return KitPanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------- layout

void TracePanel::_fit()
{
    // The order matters: build first, so that the rows exist to be measured, then place the panel,
    // so that width() and height() are current, then the margins, and the cell size last.
    const Kit::Rects r = Kit::layout();
    const Built want = r.phone ? Built::Phone : Built::Desktop;
    if (want != built_) build(want);
    if (r.phone) Kit::assign_workspace_rect(this, phone_rect(r.view.size()), r);
    else Kit::assign_workspace_rect(this, room ? room(r) : QRectF(), r);
    // The inner margin: the frame's own, raised to PAD per axis.
    const QMargins own = contentsMargins();
    // Example with own margins of 10 left and 12 right and a PAD width of 16: mx is 16, so the
    // layout adds 6 and 4 and both sides end at 16. An own margin of 20 on one side would raise
    // both to 20.
    const int mx = std::max(PAD.width(), std::max(own.left(), own.right())), my = std::max(PAD.height(), std::max(own.top(), own.bottom()));
    const QMargins pad(std::max(0, mx - own.left()), std::max(0, my - own.top()), std::max(0, mx - own.right()), std::max(0, my - own.bottom()));
    if (layout()->contentsMargins() != pad) layout()->setContentsMargins(pad);
    const QMargins m(own.left() + pad.left(), own.top() + pad.top(), own.right() + pad.right(), own.bottom() + pad.bottom());
    const int n = model_.radius();
    double room_w = 0.0, room_h = 0.0;
    if (r.phone) {
        room_w = width() - m.left() - m.right() - SIDE_W - PHONE_GAP;
        room_h = height() - m.top() - m.bottom();
    } else {
        room_w = width() - m.left() - m.right();
        room_h = height() - m.top() - m.bottom() - head_row_->sizeHint().height() - counters_row_->sizeHint().height() -
                 status_->sizeHint().height() - 3 * GAP;
    }
    // A board of radius n is 2n + 1 cells wide and 3n + 2 corner radii high, and the tighter axis
    // wins. With n = 3 and a room of 560 by 500, width allows 80 and height 78.7, so flat_ is 78.
    // A room below zero gives 0, for which _draw_board() draws nothing.
    flat_ = std::floor(std::max(0.0, std::min({room_w / (2 * n + 1), room_h * TraceModel::SQRT3 / (3 * n + 2), FLAT_MAX})));
    const QSizeF least = board_size(flat_, n);
    // Keeps the layout from squeezing the board below the size its cells were just computed for.
    board_->setMinimumSize(QSize(int(std::ceil(least.width())), int(std::ceil(least.height()))));
    board_->update();
}

// ---------------------------------------------------------------- the board

QPointF TracePanel::cell_centre(QPoint cell) const
{
    // Cells are placed from the middle of the board widget. Picking subtracts the same middle and
    // uses the same corner_r(), so a cell is hit where it is drawn.
    const QPointF mid = board_ ? QRectF(board_->rect()).center() : QPointF();
    return mid + TraceModel::cell_pos(cell, corner_r());
}

QString TracePanel::_tip_at(const QPointF& at) const
{
    if (!board_) return QString();
    const std::optional<QPoint> cell = model_.pick(at - QRectF(board_->rect()).center(), corner_r());
    return cell ? model_.cell_tip(*cell) : QString();
}

bool TracePanel::_board_input(QEvent* event)
{
    // Gives NO_CELL for points outside the cells, so the cases below can compare plain values.
    auto cell_at = [this](const QPointF& p) {
        return model_.pick(p - QRectF(board_->rect()).center(), corner_r()).value_or(TraceModel::NO_CELL);
    };
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint c = cell_at(static_cast<QMouseEvent*>(event)->position());
        // Repaints only when the pointer crosses into another cell, not on each move.
        if (c != model_.hover) {
            model_.hover = c;
            board_->update();
        }
        return true;
    }
    case QEvent::Leave:
        if (model_.hover != TraceModel::NO_CELL) {
            model_.hover = TraceModel::NO_CELL;
            board_->update();
        }
        return true;
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        // A press only records its cell and time. The probe is decided on release, so sliding off
        // the cell cancels it.
        model_.press = cell_at(e->position());
        model_.press_ms = clock_ms ? clock_ms() : engine::now_msec();
        board_->setFocus(Qt::MouseFocusReason);
        e->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        const QPoint c = cell_at(e->position());
        const bool touch = touch_press ? touch_press()
                                       : (e->pointingDevice() && e->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen) ||
                                             Kit::input_touch();
        // Both ends of the press must read the same clock, so the choice between clock_ms and the
        // engine's clock is the same as at the press.
        const qint64 held = (clock_ms ? clock_ms() : engine::now_msec()) - model_.press_ms;
        const QPoint pressed = model_.press;
        model_.press = TraceModel::NO_CELL;
        e->accept();
        // Example: a touch held for 500 ms on one cell passes LONG_MS and sends nothing, while a
        // mouse button held as long still probes. A release outside the cells or on another cell
        // than the pressed one is swallowed as well.
        if (c == TraceModel::NO_CELL || c != pressed || (touch && held >= LONG_MS)) return true;
        // Moves the keyboard cursor along, so the arrow keys go on from the clicked cell.
        model_.set_cursor(c);
        try_probe(c);
        return true;
    }
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The cursor ring is drawn only while keys() holds, so a key press switches to
            // keyboard mode before it acts.
            model_.set_keys();
            try_probe(model_.cursor());
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            model_.set_keys();
            using S = TraceModel::Step;
            const S step = e->key() == Qt::Key_Left ? S::Left : e->key() == Qt::Key_Right ? S::Right : e->key() == Qt::Key_Up ? S::Up : S::Down;
            model_.move_cursor(step);
            board_->update();
            return true;
        }
        // False reports the key as not handled here.
        default: return false;
        }
    }
    default: return false;
    }
}

void TracePanel::draw_text(QPainter& p, const QString& text, const QPointF& at, const QFont& font, const QColor& tone_c, bool patch,
                           const QColor& fill)
{
    if (text.isEmpty()) return;
    const QFontMetricsF fm(font);
    // Lines are fitted to the cell width and stacked around the given point. Two lines of 16 px at
    // y = 100 start at 84 and 100.
    const QStringList lines = TraceModel::fit_lines(text, fm, flat_);
    const double line_h = fm.height();
    double y = at.y() - line_h * lines.size() / 2.0;
    p.setFont(font);
    for (const QString& l : lines) {
        const double w = fm.horizontalAdvance(l);
        if (patch) {
            // The patch hides rings and texture behind the words. It is capped to stay inside the
            // cell: with a flat_ of 60 at most 54.4 px wide.
            const double pw = std::min(w + 8.0, flat_ * CELL_GAP - 2.0);
            p.fillRect(QRectF(at.x() - pw / 2.0, y - 1.0, pw, line_h + 2.0), fill);
        }
        p.setPen(tone_c);
        p.drawText(QPointF(at.x() - w / 2.0, y + fm.ascent()), l);
        y += line_h;
    }
}

void TracePanel::_draw_board(QPainter& p)
{
    // Each cell is painted from back to front, so the numbered steps can't be swapped freely: the
    // text patches must cover the rings, and the hover and cursor outlines go over all of it.
    const double R = corner_r();
    if (R <= 0.0 || !board_) return;
    p.setRenderHint(QPainter::Antialiasing);
    const QColor line = tone(Pal::NEW_LINE_2, Pal::INK_600);
    const QColor dim = tone(Pal::NEW_DIM, Pal::INK_300);
    const QColor mid = tone(Pal::NEW_MID, Pal::INK_200);
    const QColor text = tone(Pal::NEW_TEXT, Pal::INK_100);
    QFont word = Kit::sized(Kit::body_font(), word_px());
    QFont number = Kit::sized(Kit::numeral_font(), number_px());
    const bool open = model_.state() == QLatin1String("open");
    const double icon_px = flat_ >= FLAT_BIG ? 20.0 : 16.0;
    // Loaded once and kept, while the tinted copy is made for each paint because its size follows
    // flat_.
    static QImage cross_white = Kit::icon(QStringLiteral("crosshair"));
    const QImage cross = tinted(cross_white, Pal::MOSS, int(icon_px));
    for (const QPoint& cell : model_.cells()) {
        const QPointF c = cell_centre(cell);
        // CELL_GAP shrinks the drawn hexagon but not the grid. At a flat_ of 60 the cell is 56.4
        // px wide, which leaves 3.6 px between neighbours.
        const QPolygonF hex = hexagon(c, CELL_GAP * R);
        const QColor fill = fill_of(model_, cell);
        const QString kind = model_.kind(cell);
        const bool read = model_.read(cell);
        const bool pending = model_.pending() && *model_.pending() == cell;
        // 1. The cell.
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPolygon(hex);
        // 2. Its kind's texture.
        if (kind == QLatin1String("debris")) {
            // The slanted lines run past the cell and are cut by this clip. The save and restore
            // around it keep the clip from reaching the next cells.
            QPainterPath clip;
            clip.addPolygon(hex);
            p.save();
            p.setClipPath(clip);
            p.setPen(QPen(line, 1.0));
            for (double o = -2 * R; o <= 2 * R; o += 6.0)
                p.drawLine(c + QPointF(o - 1.2 * R, 1.2 * R), c + QPointF(o + 1.2 * R, -1.2 * R));
            p.restore();
        } else if (kind == QLatin1String("nebula")) {
            // The dots spread with the cell but stay at least 7 px apart: a flat_ of 96 gives
            // 11.52, a flat_ of 40 would give 4.8 and gets 7.
            const double pitch = std::max(7.0, 0.12 * flat_);
            const QPolygonF inner = hexagon(c, CELL_GAP * 0.72 * R);
            QColor dot = dim;
            // Fainter dots leave the reading or the word for a sent probe legible.
            if (read || pending) dot.setAlphaF(0.35);
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            int row = 0;
            // Odd rows shift by half a pitch and rows lie 0.866 of a pitch apart, which makes a
            // grid of even triangles. Testing against the smaller hexagon keeps dots away from the
            // outline.
            for (double y = c.y() - R; y <= c.y() + R; y += 0.866 * pitch, ++row)
                for (double x = c.x() - R + (row % 2 ? pitch / 2 : 0); x <= c.x() + R; x += pitch)
                    if (inner.containsPoint(QPointF(x, y), Qt::OddEvenFill)) p.drawEllipse(QPointF(x, y), 1.2, 1.2);
        }
        // 3. The outline.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(line, 1.0));
        p.drawPolygon(hex);
        // 4. The ion zigzag.
        if (kind == QLatin1String("ion")) {
            const QPolygonF ring = hexagon(c, CELL_GAP * 0.84 * R);
            QPolygonF zig;
            // Each side is cut in six and every odd point is pulled 2.5 px towards the centre. The
            // side's end corner is left to the next side, so the 36 points hold no duplicates.
            for (int side = 0; side < 6; ++side) {
                const QPointF a = ring[side], b = ring[(side + 1) % 6];
                for (int k = 0; k < 6; ++k) {
                    QPointF pt = a + (b - a) * (k / 6.0);
                    if (k % 2 == 1) {
                        const QPointF in = c - pt;
                        const double len = std::hypot(in.x(), in.y());
                        if (len > 0) pt += in / len * 2.5;
                    }
                    zig << pt;
                }
            }
            p.setPen(QPen(dim, 1.0));
            p.drawPolygon(zig);
        }
        // 5. The reading, or the probe in flight.
        if (read) {
            const Dict r = model_.reading(cell);
            const QString reading = r.get_text(QStringLiteral("reading"));
            if (reading == QLatin1String("fix")) {
                p.save();
                // Applies to the crosshair and its word together. The restore below brings back
                // full opacity for later cells.
                p.setOpacity(model_.fade(cell));
                const QFontMetricsF fm(word);
                // Icon, a 2 px gap and the word are centred as one block: with a 20 px icon and a
                // 16 px line the total is 38, so it starts 19 px above the centre.
                const double total = icon_px + 2 + fm.height();
                const double top = c.y() - total / 2.0;
                if (!cross.isNull()) p.drawImage(QPointF(c.x() - icon_px / 2.0, top), cross);
                p.setFont(word);
                p.setPen(QColor(Pal::MOSS));
                const QString w = QStringLiteral("Fix");
                p.drawText(QPointF(c.x() - fm.horizontalAdvance(w) / 2.0, top + icon_px + 2 + fm.ascent()), w);
                p.restore();
            } else {
                const auto [solid, dashed] = TraceModel::reading_rings(r);
                // A reading that has a "lo" key is a range: its rings are fainter and its text
                // uses the word font on a patch instead of the large numeral.
                const bool range = r.contains(QStringLiteral("lo"));
                QColor ring = dim;
                if (range) ring.setAlphaF(0.6);
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(ring, 1.0));
                for (int i = 0; i < solid; ++i) p.drawEllipse(c, R * (0.4 + 0.13 * i), R * (0.4 + 0.13 * i));
                // Dashed rings continue the numbering of the solid ones. With two solid and one
                // dashed, the radii are 0.40, 0.53 and 0.66 of R.
                for (int i = solid; i < solid + dashed; ++i) {
                    const double rad = R * (0.4 + 0.13 * i);
                    for (int d = 0; d < 12; ++d) {
                        QPolygonF dash;
                        // Five points trace the first half of each 30 degree step, so a 15 degree
                        // dash is followed by a 15 degree gap.
                        for (int s = 0; s <= 4; ++s) {
                            const double a = (d + s / 8.0) * 2 * M_PI / 12.0;
                            dash << c + QPointF(rad * std::cos(a), rad * std::sin(a));
                        }
                        p.drawPolyline(dash);
                    }
                }
                const QString t = TraceModel::reading_text(r);
                if (reading == QLatin1String("n") && !range) draw_text(p, t, c, number, text, false, fill);
                else if (reading == QLatin1String("n")) draw_text(p, t, c, word, text, true, fill);
                else if (reading == QLatin1String("echo")) draw_text(p, t, c, word, dim, true, fill);
                else draw_text(p, t, c, word, mid, true, fill);
            }
        } else if (pending) {
            draw_text(p, QStringLiteral("Sent"), c, word, dim, true, fill);
        }
        // 6. The hover.
        if (open && model_.hover == cell) {
            // Once the trace is no longer open, no cell is marked as a target.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(dim, 1.5));
            p.drawPolygon(hex);
        }
        // 7. The keyboard cursor.
        if (model_.keys() && board_->hasFocus() && model_.cursor() == cell) {
            // Drawn 1 px further in than the hover, so the two outlines differ when they fall on
            // the same cell.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(Pal::PEARL), 2.0));
            p.drawPolygon(hexagon(c, CELL_GAP * R - 1.0));
        }
    }
}
