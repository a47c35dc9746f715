/*
 * Lays a see-through child over a target widget and paints one-pixel corner strips on it. An event
 * filter on the target keeps the layer at the target's size and on top. Each paint asks strips()
 * for the rectangles at the present size and fills them with the tone.
 */
#include "kit/kit_brackets.h"

#include <QEvent>
#include <QPainter>

KitBrackets::KitBrackets(QWidget* target) : QWidget(target)
{
    setObjectName("KitBrackets");
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    target->installEventFilter(this);
    setGeometry(target->rect());
    raise();
    show();
}

bool KitBrackets::eventFilter(QObject* watched, QEvent* event)
{
    // A child added later is stacked above the layer, so its arrival raises the layer again.
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        setGeometry(static_cast<QWidget*>(watched)->rect());
        raise();
    }
    return false;
}

QList<QRectF> KitBrackets::strips(const QSizeF& size) const
{
    const QRectF r = QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset);
    const bool all = ends == QLatin1String("all");
    const bool top = all || ends == QLatin1String("top");
    const bool bottom = all || ends == QLatin1String("bottom");
    // Two arms share an edge: with length 9 and inset 0, a width of 17 draws nothing. The height
    // must be 18 for "all", but 9 is enough for one end.
    if (r.width() < 2 * length) return {};
    if (all ? r.height() < 2 * length : r.height() < length) return {};
    const double L = length;
    QList<QRectF> out;
    if (top) {
        out << QRectF(r.left(), r.top(), L, 1) << QRectF(r.left(), r.top(), 1, L);
        out << QRectF(r.right() - L, r.top(), L, 1) << QRectF(r.right() - 1, r.top(), 1, L);
    }
    if (bottom) {
        out << QRectF(r.right() - L, r.bottom() - 1, L, 1) << QRectF(r.right() - 1, r.bottom() - L, 1, L);
        out << QRectF(r.left(), r.bottom() - 1, L, 1) << QRectF(r.left(), r.bottom() - L, 1, L);
    }
    return out;
}

void KitBrackets::paintEvent(QPaintEvent*)
{
    const QList<QRectF> list = strips(QSizeF(size()));
    if (list.isEmpty()) return;
    QPainter p(this);
    for (const QRectF& s : list) p.fillRect(s, tone);
}
