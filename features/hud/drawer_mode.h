#pragma once
// When the two HUD columns turn into drawers, and which one is open. Drawer mode holds on a
// phone, in the docked workspace, in a cramped desktop view (too narrow for both columns beside
// the centre) and while the desktop shell has a sheet open (sheet fold); under sheet fold no
// drawer opens and no tab shows. At most one drawer is open.

#include <QString>

class DrawerMode {
public:
    static inline const QString FLEET = QStringLiteral("fleet_col");
    static inline const QString CONTACT = QStringLiteral("contact_col");

    struct Shell {
        bool phone = false;
        double shell_top = 0.0;
        bool sheet_workspace = false;
        bool docked_workspace = false;
        bool cramped = false;
    };

    static bool desktop_shell(const Shell& s) { return !s.phone && s.shell_top > 0.0; }
    static bool sheet_fold(const Shell& s) { return desktop_shell(s) && s.sheet_workspace; }
    static bool drawer_mode(const Shell& s) { return s.phone || s.docked_workspace || s.cramped || sheet_fold(s); }
    static bool tabs_shown(const Shell& s) { return drawer_mode(s) && !sheet_fold(s); }

    // The open drawer after asking for key (empty closes): drawers open only on a phone, in
    // the docked workspace or in a cramped view.
    static QString ask(const Shell& s, const QString& key)
    {
        return (s.phone || s.docked_workspace || s.cramped) ? key : QString();
    }
    // The open drawer as the mode allows it.
    static QString allowed(const Shell& s, const QString& open)
    {
        return (drawer_mode(s) && !sheet_fold(s)) ? open : QString();
    }
    // Whether a column shows.
    static bool column_shown(const Shell& s, const QString& key, const QString& open)
    {
        return !drawer_mode(s) || key == open;
    }
};
