#pragma once
// What one Escape press (or one Back request) closes or cancels: a fixed ladder of steps, the
// first that applies acts. The ladder is pure: it reads a picture of the situation and the
// snapshot, and the HUD carries out the step it returns.

#include "engine/var.h"

#include <QString>

#include <vector>

class EscapeLadder {
public:
    enum class Step {
        HideHistoryMenu,      // the workspace history menu
        CloseTacticalMap,
        CloseDrawers,
        ReleaseFocus,         // typing in a field that is not the open chat's own
        CloseChat,
        CloseTierCard,
        HideReportSheet,
        RestorePair,          // a workspace pair one pane had filled
        WalkHistoryBack,      // only when history is used (Back)
        CloseCentrePanel,
        DisarmAttack,
        DropCall,             // writes "Call dropped."
        DisarmCommandBar,     // Gather or Assign armed on the command bar
        ReturnView,           // back to the active ship from another wing's sector
        ClearWingSelection,   // sends wing_select with no slots
    };

    // What is open or armed now. The snapshot supplies the wing selection and transit.
    struct Situation {
        bool history_menu = false;
        bool tactical_map = false;
        bool drawer_open = false;
        bool typing = false;
        bool typing_in_chat = false;  // the focus is the open chat's own field
        bool chat_open = false;
        bool tier_card = false;       // the tier card shows and no centre panel is open
        bool report_sheet = false;
        bool pair_restorable = false;
        bool history_moves = false;   // the registry's history has a previous screen
        bool centre_open = false;
        bool attack_armed = false;
        bool call_armed = false;
        bool command_armed = false;
        bool viewing_wing = false;
    };

    // The steps that apply now, in ladder order; one Escape press carries out the first.
    static std::vector<Step> steps(const Situation& now, const engine::Dict& snap, bool use_history);
    // The first of them, when there is one.
    static bool first(const Situation& now, const engine::Dict& snap, bool use_history, Step* out);

    // Whether the server has something the request cancel would stop: an undock goal, a
    // transit, a route or a cancelling or travelling phase of a ship in space, a wing
    // retreating or gathering with ships present.
    static bool has_cancel(const engine::Dict& snap);
    // Wings are selected and the fleet is not in transit.
    static bool wings_selected(const engine::Dict& snap);

    // The request of a step that sends one; an empty dictionary for the others.
    static engine::Dict request(Step step);
};
