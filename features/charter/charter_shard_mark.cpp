/*
 * Paints the charter emblem in a fixed square and words its tooltip. The level given at
 * construction does not change afterwards, so another level needs another widget.
 */
#include "charter/charter_shard_mark.h"

#include "art/shard_art.h"
#include "charter/charter_rules.h"

#include <QPainter>

#include <algorithm>

CharterShardMark::CharterShardMark(int side, int level, QWidget* parent) : QWidget(parent), level_(level)
{
    setObjectName(QStringLiteral("ShardMark"));
    setFixedSize(side, side);
}

QString CharterShardMark::effect(bool has_points, qint64 points)
{
    return QStringLiteral("the charter's mark; its lattice grows with the %1 %2 point%3.")
        .arg(has_points ? QStringLiteral("charter skills'") : QStringLiteral("charter's"))
        .arg(points)
        .arg(CharterRules::plural(points));
}

void CharterShardMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter edge sets the size, so a 50 pixel square gives a radius of 20.
    const double side = std::min(width(), height());
    ShardArt::draw_charter(p, QPointF(width() / 2.0, height() / 2.0), side * 0.4, level_, 0.0);
}
