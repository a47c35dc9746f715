/*
 * Works out rectangles for a layout edit from the values handed in and stores nothing between
 * calls. The room and the keep-outs are computed separately, and the toolbar search takes both,
 * testing its candidate places in turn with WorkspaceEditGeometry::clear. The open screen is the
 * special case: it gets no inset and ignores the other parts.
 */
#include "workspace/workspace_edit_parts.h"

#include "workspace/workspace_edit_geometry.h"

#include <algorithm>

QString WorkspaceEditParts::label(const QString& part)
{
    if (part == u"orders") return QStringLiteral("Orders");
    if (part == u"goal") return QStringLiteral("Goal");
    if (part == u"timeline") return QStringLiteral("Timeline");
    if (part == u"docked_sheet") return QStringLiteral("Open screen");
    return {};
}

QRectF WorkspaceEditParts::room(const QRectF& safe_view, const QRectF& dock, const QString& part)
{
    const double inset = part == u"docked_sheet" ? 0.0 : EDGE;
    QRectF r = safe_view.adjusted(inset, inset, -inset, -inset);
    // With the dock's top at 700 and an inset of 8 the bottom becomes 692.
    if (!dock.isNull() && dock.top() - inset < r.bottom())
        r.setBottom(dock.top() - inset);
    // A dock above the room's top turns the height negative; the room then collapses at its own
    // top.
    if (r.height() < 0)
        r.setHeight(0);
    return r;
}

QList<QRectF> WorkspaceEditParts::keepouts(const QString& part, const QHash<QString, QRectF>& named)
{
    const bool sheet = part == u"docked_sheet";
    const QStringList names = sheet ? CHROME : CHROME + ORDER;
    const double grow = sheet ? 0.0 : EDGE;
    QList<QRectF> out;
    for (const QString& name : names) {
        const QRectF r = named.value(name);
        // A name missing from the hash gives a null rectangle and drops out here too.
        if (name == part || r.width() <= 0 || r.height() <= 0)
            continue;
        out << r.adjusted(-grow, -grow, grow, grow);
    }
    return out;
}

QRectF WorkspaceEditParts::toolbar(const QRectF& room, const QSizeF& size, const QRectF& target,
                                   const QList<QRectF>& keepouts)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    const double w = size.width(), h = size.height();
    const QList<QPointF> corners{room.topLeft(), QPointF(room.right() - w, room.top()),
                                 QPointF(room.left(), room.bottom() - h), QPointF(room.right() - w, room.bottom() - h),
                                 room.center() - QPointF(w / 2, h / 2)};
    QList<QRectF> blocked = keepouts;
    // Growing an empty target by EDGE would block a 16 by 16 patch around its origin.
    if (target.width() > 0 && target.height() > 0)
        blocked << target.adjusted(-EDGE, -EDGE, EDGE, EDGE);
    for (const QPointF& at : corners) {
        const QRectF r(at, size);
        if (WorkspaceEditGeometry::clear(room, r, blocked))
            return r;
    }
    return {};
}

double WorkspaceEditParts::lowest_scale(bool touch_first)
{
    return touch_first ? TOUCH_LOWEST_SCALE : WorkspaceEditGeometry::MIN_SCALE;
}
