/*
 * Tries the hosts in a fixed order and gives the first that applies with its width; phone_fits()
 * then checks a drawer place against the view.
 */
#include "main/workspace/workspace_tray_host.h"

#include <algorithm>

WorkspaceTrayHost::Place WorkspaceTrayHost::place(const Inputs& in)
{
    if (!in.wanted) return {};
    if (in.phone) {
        if (!in.fleet_drawer || in.drawer_tab.isEmpty()) return {};
        const QPointF at(in.drawer_tab.left(), in.drawer_tab.bottom() + EDGE);
        // With the view ending at 390 and the tab starting at 330, 390 - 8 - 330 leaves 52.
        return {Host::Drawer, std::min(PHONE_WIDTH, in.view.right() - EDGE - at.x()), at};
    }
    if (!in.docked && in.top_bar && in.top_bar_room >= TOP_BAR_MIN) return {Host::TopBar, in.top_bar_room, {}};
    if (in.rail) return {Host::Rail, RAIL_WIDTH, {}};
    return {};
}

bool WorkspaceTrayHost::phone_fits(const Place& p, const QSizeF& least, const QRectF& view)
{
    if (p.host != Host::Drawer || p.width < least.width()) return false;
    return view.adjusted(EDGE, EDGE, -EDGE, -EDGE).contains(QRectF(p.at, least));
}
