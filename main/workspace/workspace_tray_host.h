#pragma once
// Where the tray of parked screens stands: on a phone in the open fleet drawer under its tab;
// on a desktop in space in the top bar's row while 64 px remain there; else in the rail's
// footer; without a host it hides. Pure: the root node hands in what the HUD shows.

#include <QPointF>
#include <QRectF>

class WorkspaceTrayHost {
public:
    WorkspaceTrayHost() = delete;

    static constexpr double TOP_BAR_MIN = 64.0;
    static constexpr double RAIL_WIDTH = 64.0;  // the rail's 76 px less 12
    static constexpr double PHONE_WIDTH = 100.0;
    static constexpr double EDGE = 8.0;

    enum class Host { None, Drawer, TopBar, Rail };

    struct Inputs {
        bool wanted = false;  // parked or pending, actions allowed, no modal card, no tactical map
        bool phone = false;
        bool fleet_drawer = false;  // the fleet drawer is open and its tab shows
        QRectF drawer_tab;          // the tab's rectangle on the HUD layer
        QRectF view;
        bool docked = false;
        bool top_bar = false;
        double top_bar_room = 0.0;
        bool rail = false;
    };

    struct Place {
        Host host = Host::None;
        double width = 0.0;
        QPointF at;  // the phone's top-left corner in the drawer
    };

    static Place place(const Inputs& in);
    // A phone tray of this size at its spot shows only inside the view inset by 8 px.
    static bool phone_fits(const Place& p, const QSizeF& least, const QRectF& view);
};
