/*
 * Holds the state of two paired screens and turns it into rectangles. configure() must name two
 * different screens before focus, swap or maximize have an effect; those only change fields, and
 * rooms() reads them.
 */
#include "workspace/workspace_pair.h"

#include "workspace/workspace_split.h"

QString WorkspacePair::partner(const QString& id) const
{
    if (!contains(id)) return {};
    return id == main_id ? side_id : main_id;
}

bool WorkspacePair::configure(const QString& main, const QString& side, bool on_left)
{
    if (main.isEmpty() || side.isEmpty() || main == side) return false;
    // New ids reset the share, focus and maximized pane, and exchanging main and side counts as
    // new. The same ids with another on_left keep them.
    if (main != main_id || side != side_id) {
        main_share = 0.5;
        maximized_id.clear();
        focused_id = main;
    }
    main_id = main;
    side_id = side;
    side_left = on_left;
    return true;
}

bool WorkspacePair::focus(const QString& id)
{
    if (!contains(id)) return false;
    focused_id = id;
    // While a pane is maximized, focusing its partner maximizes the partner instead.
    if (!maximized_id.isEmpty()) maximized_id = id;
    return true;
}

void WorkspacePair::swap_sides()
{
    if (has_pair()) side_left = !side_left;
}

bool WorkspacePair::toggle_maximize(const QString& id)
{
    if (!contains(id)) return false;
    focused_id = id;
    maximized_id = maximized_id == id ? QString() : id;
    return true;
}

bool WorkspacePair::restore_pair()
{
    if (maximized_id.isEmpty()) return false;
    maximized_id.clear();
    return true;
}

WorkspacePair::Rooms WorkspacePair::rooms(const QRectF& room, const QSizeF& minima, bool touch, bool phone,
                                          double native_scale) const
{
    Rooms out;
    if (!has_pair() || room.width() <= 0 || room.height() <= 0) return out;
    if (!phone && maximized_id.isEmpty()) {
        const WorkspaceSplit::Split s = WorkspaceSplit::arrange(room, minima, !side_left, main_share, touch, native_scale);
        if (s.split) {
            out.panes.insert(main_id, s.main);
            out.panes.insert(side_id, s.side);
            out.divider = s.divider;
            out.grip = s.grip;
            return out;
        }
    }
    // One pane takes the whole room: the maximized one, else the focused one, else main. Tabs show
    // only off a phone when arrange() gave no split.
    const QString alone = !maximized_id.isEmpty() ? maximized_id : (focused_id.isEmpty() ? main_id : focused_id);
    out.panes.insert(alone, room);
    out.tabs = !phone && maximized_id.isEmpty();
    return out;
}
