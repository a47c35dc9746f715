/*
 * Builds labels, state lines and titled cards for the Workbench, with state_line resting on plain.
 * The caller fills the column that card returns.
 */
#include "industry/workbench_parts.h"

#include "art/market_parts.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

TipLabel* WorkbenchParts::plain(const QString& text, int px, const QColor& tone, bool wrap)
{
    TipLabel* l = Kit::label(text, px);
    // QLabel guesses the format by default, so text holding tags would otherwise be drawn as
    // markup.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(tone).name()));
    l->setWordWrap(wrap);
    return l;
}

TipLabel* WorkbenchParts::state_line(const QString& name, const QString& text, const QColor& tone)
{
    TipLabel* l = plain(text, Pal::BODY_PX, tone, true);
    l->setObjectName(name);
    QString why = text;
    // One full stop is cut and put back after lower-casing, so the tooltip ends in one whether or
    // not the text did.
    if (why.endsWith(QLatin1Char('.'))) why.chop(1);
    l->setToolTip(Kit::tip(name, why.toLower() + QStringLiteral(".")));
    return l;
}

QVBoxLayout* WorkbenchParts::card(QVBoxLayout* into, const QString& name, const QString& title, const QString& count)
{
    QVBoxLayout* c = MarketParts::card(nullptr, QPointF(14, 12), 6);
    c->parentWidget()->setObjectName(name);
    into->addWidget(c->parentWidget());
    auto* head = new QWidget();
    auto* h = KitBoxes::row(head, 8, QMargins());
    // The stretch pushes the count to the right edge.
    h->addWidget(Kit::caps(title.toUpper()), 1);
    if (!count.isEmpty()) h->addWidget(Kit::caps(count));
    c->addWidget(head);
    return c;
}
