#pragma once
// The tactical family's part of the HUD: the one-map view behind the HUD's tactical seam
// (region texts, banners, owner flips, the tactical map's snapshot model and the quick-jump
// spool bar), the sector card in the contact drawer, the tactical map screen with its requests
// and the workspace search's regions, the trace panel behind the trace seam, the map's border
// ghosts, and the fan-out steps, the Escape step and the frame work they need. Everything is
// made once the drawers exist, since the card lives in one.

class Hud;
class QWidget;

class HudTactical {
public:
    HudTactical() = delete;
    // Makes the spool bar, the sector card and the trace panel, installs the seams and
    // registers the steps (after the drawers are built).
    static void build(Hud& hud, QWidget* layer);
};
