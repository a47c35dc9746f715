#pragma once
// The journal's plug into the HUD: the "journal" screen's row (the panel made once in the HUD
// layer, its requests sent through the plain send), the snapshot step that hands it every
// snapshot shown or hidden, the root's journal seat (the game log, the Journal button's
// error dot, the journal's replies, the craft reset and refused messages), the sheet that
// takes bounty and poll refusals while it shows, and the workspace search's journal tabs.

class Hud;
class JournalPanel;

class HudJournal {
public:
    HudJournal() = delete;
    static void plug(Hud& hud);
    // The journal in the HUD layer; none before the workspace made it.
    static JournalPanel* panel(const Hud& hud);
};
