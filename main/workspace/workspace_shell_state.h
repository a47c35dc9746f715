#pragma once
// The desktop shell's state for one frame: on while logged in, off a phone and behind no login
// screen; then a 40 px top bar, the 76 px rail and, while a sheet is open, the 58 px ship
// strip. Which of the three show (none while the tactical map does). Pure.

#include <QString>
#include <QStringList>

class WorkspaceShellState {
public:
    // The top bar's Tier chip from the region's long tier line [text, tooltip, band]: the
    // region's name is cut from the end when the line ends with it (the bar shows the place
    // beside the chip); any other line stays whole. Empty without a tier.
    static QStringList top_tier(const QStringList& tier_line, const QString& region_name)
    {
        if (tier_line.size() < 3 || tier_line[0].isEmpty()) return {};
        QString text = tier_line[0];
        const QString tail = QStringLiteral(" · ") + region_name;
        if (!region_name.isEmpty() && text.endsWith(tail)) text.chop(tail.size());
        return {text, tier_line[1], tier_line[2]};
    }

    static constexpr double TOP = 40.0;
    static constexpr double RAIL = 76.0;
    static constexpr double STRIP = 58.0;

    struct Inputs {
        bool logged = false;
        bool phone = false;
        bool login_shown = false;
        bool tac_map = false;
        bool sheet_open = false;  // a centre sheet, or the report box within the shell
    };

    bool shell_on = false;
    double top = 0.0, rail = 0.0, strip = 0.0;
    bool sheet = false;
    bool rail_shown = false, top_bar_shown = false, strip_shown = false;

    static WorkspaceShellState of(const Inputs& in)
    {
        WorkspaceShellState s;
        s.shell_on = in.logged && !in.phone && !in.login_shown;
        if (!s.shell_on) return s;
        s.top = TOP;
        s.rail = RAIL;
        s.sheet = in.sheet_open;
        s.strip = in.sheet_open ? STRIP : 0.0;
        s.rail_shown = s.top_bar_shown = !in.tac_map;
        s.strip_shown = in.sheet_open && !in.tac_map;
        return s;
    }
};
