/*
 * Adds an optional count label to a navigation button and keeps the button's text clear of it. The
 * label's own size hint drives everything: right_margin() widens by it, place_count() pins the
 * label to the right edge, and room_changed tells the owner that the margins may differ. Row
 * resizes and layout requests from the label run the placement again.
 */
#include "kit/side_nav_row.h"

#include "kit/kit_side_nav.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QEvent>
#include <QLabel>

#include <cmath>

SideNavRow::SideNavRow(QWidget* parent) : TipButton(parent)
{
    text_left = true;
    elide = true;
}

// The label lives in a dynamic property; without one the cast yields null, which callers take as
// no count.
QLabel* SideNavRow::count_label() const { return qobject_cast<QLabel*>(property("nav_count").value<QObject*>()); }

void SideNavRow::set_count(const QString& text)
{
    QLabel* count = count_label();
    if (text.isEmpty()) {
        if (count) {
            // Cleared before the delete, so count_label() cannot hand out a dying label.
            setProperty("nav_count", QVariant());
            delete count;
            Q_EMIT room_changed();
        }
        return;
    }
    if (!count) {
        count = Kit::label(QString(), Pal::BODY_PX, nullptr);
        count->setParent(this);
        count->setObjectName("Count");
        count->setTextFormat(Qt::PlainText);
        // Lets clicks on the count reach the row beneath it.
        count->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->installEventFilter(this);
        setProperty("nav_count", QVariant::fromValue<QObject*>(count));
        count->show();
    }
    if (count->text() != text) {
        count->setText(text);
        count->adjustSize();
    }
    place_count();
    Q_EMIT room_changed();
}

double SideNavRow::right_margin() const
{
    double m = KitSideNav::ROW_PAD_H;
    if (QLabel* count = count_label()) m += KitSideNav::COUNT_GAP + count->minimumSizeHint().width();
    return m;
}

QSize SideNavRow::minimumSizeHint() const
{
    const QSize full = TipButton::minimumSizeHint();
    // The text's width is left out, which is what allows the row to become narrower than its text.
    return QSize(int(std::ceil(KitSideNav::ROW_PAD_H + right_margin())), full.height());
}

void SideNavRow::place_count()
{
    QLabel* count = count_label();
    if (!count) return;
    const int w = count->minimumSizeHint().width();
    // With a 200 wide row, 10 of padding and a 24 wide label, the label starts at 166.
    count->setGeometry(int(width() - KitSideNav::ROW_PAD_H - w), 0, w, height());
}

void SideNavRow::resizeEvent(QResizeEvent* event)
{
    TipButton::resizeEvent(event);
    place_count();
}

bool SideNavRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == count_label() && event->type() == QEvent::LayoutRequest) {
        place_count();
        Q_EMIT room_changed();
    }
    return TipButton::eventFilter(watched, event);
}

QRectF SideNavRow::text_room() const
{
    const BoxRef b = box(state());
    // A box brings its own margins; without one, right_margin() reserves the count's room here.
    const QMarginsF m = b ? b->content_margins()
                          : QMarginsF(KitSideNav::ROW_PAD_H, KitSideNav::ROW_PAD_V, right_margin(), KitSideNav::ROW_PAD_V);
    return QRectF(rect()).marginsRemoved(m);
}
