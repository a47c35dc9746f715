#pragma once
// The HUD parts the layout editor can move, scale and fade, in chooser order, and the room,
// the keep-outs and the toolbar's place of an edit. The captured open screen uses the whole
// room and keeps clear only of the top chrome; every other part keeps an edge inset and stays
// clear of the chrome and of the other editable parts by that edge.

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class WorkspaceEditParts {
public:
    WorkspaceEditParts() = delete;

    static constexpr double EDGE = 8.0;
    static constexpr double TOUCH_LOWEST_SCALE = 1.0;
    static inline const QStringList ORDER{"orders", "goal", "timeline", "docked_sheet"};
    // The rectangles every edit keeps clear of, named as the part ids are: the top bar with its
    // row of screen buttons, the rail and the capsule.
    static inline const QStringList CHROME{"top_bar", "nav_row", "rail", "capsule"};

    // The chooser's label of a part; empty for an unknown id.
    static QString label(const QString& part);
    // The part's room: the safe view less the inset (none for the open screen, EDGE else), its
    // bottom raised to the dock's top less the inset when that is higher; never negative.
    static QRectF room(const QRectF& safe_view, const QRectF& dock, const QString& part);
    // What the part keeps clear of, from the named rectangles (chrome and parts, window
    // coordinates): the part itself and empty rectangles are left out.
    static QList<QRectF> keepouts(const QString& part, const QHash<QString, QRectF>& named);
    // The toolbar's place: flush in the room's top-left, top-right, bottom-left, bottom-right
    // corner, else centred; the first that stays inside the room, off the target grown by EDGE
    // and off every keep-out. Empty when none does (or the size has no area).
    static QRectF toolbar(const QRectF& room, const QSizeF& size, const QRectF& target, const QList<QRectF>& keepouts);
    // The smallest scale an edit may give: full size on touch-first platforms.
    static double lowest_scale(bool touch_first);
};
