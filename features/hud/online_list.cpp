/*
 * Fills a popover with one row per pilot online and turns presses on those rows into menu
 * requests. fill() rebuilds the rows and stores each other pilot's name in a "pilot" property on
 * the row widget. eventFilter() later reads that property to tell whose row was hit. open_at()
 * also puts the filter on the whole application, which is how a press elsewhere closes the
 * popover. The latency texts and tones are static helpers that touch none of this state.
 */
#include "hud/online_list.h"

#include "art/avatar_view.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

using engine::Dict;
using engine::Var;

OnlineList::OnlineList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OnlinePopover"));
    auto* outer = KitBoxes::column(this, 0, QMargins());
    box_ = new KitPanel(this);
    box_->set_box(Kit::fitted_frame_box(12, 10, 12, 10, true));
    outer->addWidget(box_);
    auto* host = KitBoxes::column(box_, 0, QMargins());
    auto* list = new QWidget(box_);
    list->setObjectName(QStringLiteral("OnlineRows"));
    list_ = KitBoxes::column(list, 2, QMargins());
    host->addWidget(list);
    hide();
}

// Just a count of 1 drops the plural, so an empty list reads "0 pilots online".
QString OnlineList::caption(qsizetype count)
{
    return QStringLiteral("%1 pilot%2 online").arg(count).arg(count == 1 ? "" : "s");
}

QString OnlineList::name_text(const Dict& row)
{
    const QString name = row.get_text(QStringLiteral("name"));
    return row.get_bool(QStringLiteral("dev")) ? name + QStringLiteral("   DEV") : name;
}

// The developer test comes first, so a player who is a developer sees their own name in pearl, not
// sea.
QColor OnlineList::name_tone(const Dict& row, const QString& own)
{
    if (row.get_bool(QStringLiteral("dev"))) return Pal::PEARL;
    if (row.get_text(QStringLiteral("name")) == own) return Pal::SEA;
    return Pal::NEW_DIM;
}

// The hold limit is inclusive and the distance limit is not: 450 ms with 11.9 px moved asks for
// the menu, 450 ms with 12 px does not.
bool OnlineList::asks_menu(Qt::MouseButton button, qint64 held_ms, double moved)
{
    if (button == Qt::RightButton) return true;
    return button == Qt::LeftButton && held_ms >= HOLD_MS && moved < HOLD_SLOP;
}

QString OnlineList::lag_text(double ms)
{
    // Written as a negated comparison so that NaN counts as no estimate, just like a negative
    // value.
    if (!(ms >= 0.0)) return QString();
    const QString text = QStringLiteral("%1 ms").arg(qint64(std::llround(ms)));
    return ms >= 250.0 ? QStringLiteral("! ") + text : text;
}

QString OnlineList::cap_ms_text(double ms)
{
    if (!(ms >= 0.0)) return QStringLiteral("\u2014 ms");
    return QStringLiteral("%1 ms").arg(qint64(std::llround(ms)));
}

// The 250 ms limit is the one in lag_text(), so the "! " mark and the flare tone start together.
QColor OnlineList::lag_tone(double ms)
{
    if (!(ms >= 0.0)) return Pal::NEW_DIM;
    if (ms < 100.0) return Pal::MOSS;
    if (ms >= 250.0) return Pal::FLARE;
    return Pal::NEW_MID;
}

void OnlineList::fill(const Var& online, const QString& own)
{
    shown_ = online;
    while (QLayoutItem* item = list_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // The old row is hidden and detached at once, so it no longer counts in the measuring
            // below. Deletion waits for the event loop because a refill may run while one of the
            // row's own events is being handled.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt() hands over the layout item, which is separate from the widget it held.
        delete item;
    }
    const engine::Array& rows = online.array();
    TipLabel* cap = Kit::head(caption(rows.size()), list_->parentWidget());
    cap->setObjectName(QStringLiteral("Caption"));
    cap->setTextFormat(Qt::PlainText);
    list_->addWidget(cap);
    for (const Var& r : rows) {
        const Dict row = r.to_dict();
        auto* line = new QWidget(list_->parentWidget());
        line->setObjectName(QStringLiteral("OnlineRow"));
        auto* h = KitBoxes::row(line, 6, QMargins());
        const QString name = row.get_text(QStringLiteral("name"));
        h->addWidget(AvatarView::make(AVATAR_PX, row.value(QStringLiteral("avatar")), name, line), 0, Qt::AlignVCenter);
        TipLabel* l = Kit::label(name_text(row), Pal::BODY_PX, line);
        // Names are shown letter for letter, never read as rich text.
        l->setTextFormat(Qt::PlainText);
        l->setStyleSheet(QStringLiteral("color: %1").arg(name_tone(row, own).name()));
        // Presses pass through the label to the row, the widget that carries the "pilot" property.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(l, 1);
        if (name != own) {
            line->setProperty("pilot", name);
            line->installEventFilter(this);
        } else {
            // The player's own row has no "pilot" property and lets the mouse through, so it
            // cannot ask for a menu.
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        list_->addWidget(line);
    }
    // The rows take the phone sizes now, before the list is measured.
    Kit::phone_fit(list_->parentWidget(), Kit::phone_sizes());
    // An open popover keeps its corner and takes the size of the new rows.
    if (isVisible()) open_at(QRect(pos(), wanted()));
}

// Item 0 is the caption. Before the first fill() the layout is empty, and the clamp turns -1 into
// 0.
qsizetype OnlineList::row_count() const { return std::max(0, list_->count() - 1); }

QSize OnlineList::wanted() const
{
    const QSize least = list_->parentWidget()->minimumSizeHint().expandedTo(list_->minimumSize());
    // These repeat the frame box margins set in the constructor; the two must change together.
    const QMarginsF m(12, 10, 12, 10);
    return QSize(std::max(MIN_W, int(std::ceil(least.width() + m.left() + m.right()))),
                 int(std::ceil(least.height() + m.top() + m.bottom())));
}

void OnlineList::open_at(const QRect& at)
{
    if (geometry() != at) setGeometry(at);
    if (!isVisible()) {
        show();
        raise();
        qApp->installEventFilter(this);
    }
}

bool OnlineList::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    // A press outside the open popover closes it.
    if (type == QEvent::MouseButtonPress && w != this && !isAncestorOf(w)) {
        // The press is not consumed, so it still reaches the widget it hit.
        hide();
        qApp->removeEventFilter(this);
        return false;
    }
    const QString pilot = w->property("pilot").toString();
    if (pilot.isEmpty()) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        held_.start();
        pressed_at_ = me->globalPosition();
        // With no time held, this can be true only for a right press. The timer is then dropped so
        // that no hold is judged for it.
        if (asks_menu(me->button(), 0, 0.0)) {
            held_.invalidate();
            Q_EMIT pilot_menu_asked(pilot, me->globalPosition());
        }
        return true;
    }
    // A hold is judged on release, without a timer of its own, so the menu is asked for when the
    // button lifts.
    if (me->button() == Qt::LeftButton && held_.isValid()) {
        const QPointF d = me->globalPosition() - pressed_at_;
        if (asks_menu(Qt::LeftButton, held_.elapsed(), std::hypot(d.x(), d.y())))
            Q_EMIT pilot_menu_asked(pilot, me->globalPosition());
        held_.invalidate();
    }
    return true;
}
