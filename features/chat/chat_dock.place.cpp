// ChatDock: where the dock stands and how tall it is, its drag and its kept place, the band it
// keeps for the loot prompt and the roster's window.
#include "chat/chat_dock.h"

#include "chat/chat_line.h"
#include "chat/chat_place.h"
#include "chat/fireteam_roster.h"
#include "chat/pilot_safety.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_tabs.h"
#include "map/soft_keyboard.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Var;

namespace {

void put_shown(QWidget* w, bool on)
{
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

bool finite_pair(const Var& v, QPointF* out)
{
    if (!v.is_array() || v.array().size() != 2) return false;
    const Var& x = v.array().at(0);
    const Var& y = v.array().at(1);
    if (!x.is_number() || !y.is_number()) return false;
    const double fx = x.to_float(), fy = y.to_float();
    if (!std::isfinite(fx) || !std::isfinite(fy)) return false;
    *out = QPointF(fx, fy);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- inputs

void ChatDock::set_low(bool on)
{
    low_ = on;
    _layout();
}

void ChatDock::set_phone_room(const QRectF& room)
{
    phone_room_ = room;
    _layout();
}

void ChatDock::set_prompt_room(double height)
{
    const double want = std::max(0.0, std::ceil(height));
    if (want == prompt_room_) return;
    prompt_room_ = want;
    _layout();
}

void ChatDock::set_tall(bool on)
{
    tall_ = on;
    _layout();
}

// ---------------------------------------------------------------- queries

double ChatDock::prompt_band() const { return band_->isVisibleTo(const_cast<ChatDock*>(this)) ? band_->height() : 0.0; }

double ChatDock::body_top() const { return y() + MARGIN_T + header_->minimumSizeHint().height() + GAP; }

double ChatDock::prompt_top() const
{
    return body_top() + (roster_scroll_->isVisibleTo(const_cast<ChatDock*>(this)) ? roster_scroll_->height() : 0);
}

double ChatDock::field_top() const { return y() + height() - MARGIN_B - field_->minimumSizeHint().height(); }

QRectF ChatDock::inner_rect() const
{
    return QRectF(x() + MARGIN_L, y(), std::max(0, width() - MARGIN_L - MARGIN_R), height());
}

int ChatDock::visible_member_count() const
{
    if (!roster_scroll_->isVisibleTo(const_cast<ChatDock*>(this))) return 0;
    QWidget* vp = roster_scroll_->viewport();
    const QRectF window = QRectF(vp->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    int n = 0;
    for (QWidget* row : roster_->rows_box()->findChildren<QWidget*>(QStringLiteral("MemberRow"), Qt::FindDirectChildrenOnly)) {
        if (!row->isVisibleTo(roster_)) continue;
        const QRectF at(QPointF(row->mapTo(vp, QPoint(0, 0))), QSizeF(row->size()));
        if (window.contains(at)) ++n;
    }
    return n;
}

double ChatDock::_chat_line() const
{
    const int px = Kit::phone_sizes() ? Kit::phone_px(Pal::BODY_PX) : Pal::BODY_PX;
    QFont f = Kit::body_font();
    f.setPixelSize(Kit::text_px(px));
    return ChatPlace::line_height(QFontMetricsF(f).height(), px);
}

double ChatDock::_chrome() const
{
    return MARGIN_T + MARGIN_B + header_->minimumSizeHint().height() + composer_->minimumSizeHint().height() + 2 * GAP;
}

double ChatDock::_least_for_keys() const { return _chrome() + _chat_line(); }

// ---------------------------------------------------------------- fill

void ChatDock::_solid_low(bool on)
{
    const bool solid = on || over_drawer_;
    QColor fill = box_->fill();
    fill.setAlphaF(solid ? 1.0 : (Pal::new_look() ? NEW_GLASS_FILL : Kit::HUD_FILL));
    if (box_->fill() != fill) {
        box_->set_fill(fill);
        update();
    }
    const bool phone = Kit::phone();
    if (!backing_known_ || phone != phone_backing_) {
        backing_known_ = true;
        phone_backing_ = phone;
        if (phone) {
            const QColor back = Pal::new_look() ? QColor(Pal::NEW_900) : Pal::INK_900;
            roster_scroll_->viewport()->setAutoFillBackground(true);
            QPalette p = roster_scroll_->viewport()->palette();
            p.setColor(QPalette::Window, back);
            roster_scroll_->viewport()->setPalette(p);
        } else {
            roster_scroll_->viewport()->setAutoFillBackground(false);
        }
    }
}

// ---------------------------------------------------------------- layout

void ChatDock::_relayout_later()
{
    if (relayout_due_) return;
    relayout_due_ = true;
    QPointer<ChatDock> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->relayout_due_ = false;
        if (self->isVisible()) self->_layout();
    });
}

namespace {

// The roster's least height at its width now: its wrapped lines included.
double roster_natural(const QWidget* roster)
{
    int h = roster->minimumSizeHint().height();
    if (roster->hasHeightForWidth()) h = std::max(h, roster->heightForWidth(roster->width()));
    return h;
}

}  // namespace

void ChatDock::_layout()
{
    // 1. The fill, Send and the Team toggle.
    _solid_low(low_);
    const Kit::Rects r = rects ? rects() : Kit::layout();
    put_shown(send_, Pal::new_look() && r.phone);
    _sync_team();
    // 2. A drag stops while low, typing on the soft keyboard or on a phone.
    if (dragging_ && (low_ || keys_ > 0.0 || r.phone)) {
        dragging_ = false;
        offset_ = drag_before_;
    }
    const bool team = active_ == QLatin1String("fireteam");
    ChatPlace::Inputs in;
    in.chat = r["chat"];
    in.plate = r["plate"];
    in.view = r.view;
    in.phone = r.phone;
    in.tall = tall_;
    in.offset = offset_;
    in.low = low_;
    in.phone_room = r.phone ? phone_room_ : QRectF();
    in.prompt_room = prompt_room_;
    in.keys = keys_;
    roster_->setFixedWidth(std::max(0, int(in.chat.width()) - MARGIN_L - MARGIN_R - 2));
    in.roster = team ? roster_natural(roster_) : 0.0;
    in.chrome = _chrome();
    in.line = _chat_line();
    in.least = _least_for_keys();
    const ChatPlace::Out out = ChatPlace::place(in);
    if (out.keys_least >= 0.0) keys_least_ = out.keys_least;
    // 6. The header's words.
    const QString word = tall_ ? QStringLiteral("Shorter") : QStringLiteral("Taller");
    if (taller_->text() != word) {
        taller_->setText(word);
        taller_->setToolTip(tall_ ? Kit::tip(QStringLiteral("Shorter"), QStringLiteral("returns chat to its usual height."))
                                  : Kit::tip(QStringLiteral("Taller"), QStringLiteral("makes the chat taller.")));
    }
    put_shown(reset_, !r.phone && !offset_.isNull());
    // 10. The prompt band.
    const int band = int(std::lround(out.band));
    if (band > 0) {
        if (band_->height() != band) band_->setFixedHeight(band);
        put_shown(band_, true);
    } else {
        put_shown(band_, false);
    }
    // 11. The roster's window.
    if (team) {
        roster_->adjustSize();
        const double room = out.rect.height() - in.chrome - in.line - (band > 0 ? band : 0);
        const ChatPlace::Window w = ChatPlace::roster_window(room, roster_natural(roster_), roster_->cuts());
        const int h = int(std::lround(w.height));
        // The holder keeps the roster's whole height, wrapped lines included, so the window
        // scrolls over all of it.
        const int natural = int(std::ceil(roster_natural(roster_)));
        if (roster_holder_->minimumHeight() != natural) roster_holder_->setMinimumHeight(natural);
        if (roster_scroll_->height() != h || roster_scroll_->minimumHeight() != h) roster_scroll_->setFixedHeight(h);
        roster_scroll_->setVerticalScrollBarPolicy(w.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    // 12. The place.
    const QRect at = out.rect.toAlignedRect();
    if (minimumSize() != at.size() || maximumSize() != at.size()) setFixedSize(at.size());
    if (geometry() != at) setGeometry(at);
}

// ---------------------------------------------------------------- the frame

void ChatDock::tick()
{
    if (dragging_ && !(left_down && left_down())) end_drag();
    const double keys = isVisible() && field_->hasFocus() ? SoftKeyboard::height(rects ? rects().view.height() : height()) : 0.0;
    if (std::abs(keys - keys_) >= 1.0) {
        keys_ = keys;
        _layout();
    }
}

// ---------------------------------------------------------------- dragging

bool ChatDock::_header_press(QWidget* watched, QMouseEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonPress) {
        if (event->button() != Qt::LeftButton) return false;
        if (watched == tabs_ && tabs_->tabAt(event->position().toPoint()) >= 0) return false;
        const Kit::Rects r = rects ? rects() : Kit::layout();
        if (r.phone || low_ || keys_ > 0.0) return false;
        _start_drag(event->globalPosition());
        return true;
    }
    if (!dragging_) return false;
    if (t == QEvent::MouseMove) {
        const QPointF now = event->globalPosition();
        drag_by(now - drag_last_);
        drag_last_ = now;
        return true;
    }
    if (t == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) {
        end_drag();
        return true;
    }
    return false;
}

void ChatDock::_start_drag(const QPointF& global)
{
    dragging_ = true;
    drag_before_ = offset_;
    const Kit::Rects r = rects ? rects() : Kit::layout();
    drag_run_ = ChatPlace::placed_offset(QRectF(geometry()), r["chat"], offset_);
    drag_last_ = global;
}

void ChatDock::drag_by(const QPointF& delta)
{
    if (!dragging_) {
        const Kit::Rects r = rects ? rects() : Kit::layout();
        if (r.phone || low_ || keys_ > 0.0) return;
        _start_drag(drag_last_);
    }
    drag_run_ += delta;
    offset_ = drag_run_;
    _layout();
}

void ChatDock::end_drag()
{
    if (!dragging_) return;
    dragging_ = false;
    const Kit::Rects r = rects ? rects() : Kit::layout();
    offset_ = QRectF(geometry()).topLeft() - r["chat"].topLeft();
    if (offset_.manhattanLength() < 0.01) offset_ = QPointF();
    _layout();
    _save_offset();
}

void ChatDock::reset_position()
{
    dragging_ = false;
    offset_ = QPointF();
    _layout();
    _save_offset();
}

void ChatDock::hideEvent(QHideEvent* event)
{
    end_drag();
    for (ChatLine* l : std::as_const(pool_))
        if (!l->offer.isEmpty()) _withdraw(l);
    KitPanel::hideEvent(event);
}

// ---------------------------------------------------------------- the kept place

void ChatDock::_load_offset()
{
    if (Kit::quiet_ui()) return;
    QPointF at;
    if (finite_pair(engine::settings().get(OFFSET), &at)) offset_ = at;
}

void ChatDock::_save_offset()
{
    if (Kit::quiet_ui()) return;
    engine::settings().set(OFFSET, Var(Array{Var(offset_.x()), Var(offset_.y())}));
}
