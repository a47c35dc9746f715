/*
 * Paints a label's text by hand, shortened to the current width at each paint, while text() keeps
 * the full string.
 */
#include "kit/elide_label.h"

#include <QPainter>
#include <QStyle>

ElideLabel::ElideLabel(const QString& text, QWidget* parent) : TipLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // Ignored lets a layout make the label narrower than its text; minimumSizeHint() matches by
    // asking only for the margins in width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElideLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return QSize(m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom());
}

QString ElideLabel::shown_text() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElideLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shown_text());
}
