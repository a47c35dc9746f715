/*
 * Builds the screen table from constants on each call and keeps no state, so screens can be listed
 * with their titles and places although none can be opened.
 */
#include "main/hud/null_screens.h"

// Values are matched to the record's fields by position alone, so keep the column order. Nav
// places run from 1 to 4 and menu places from 1 to 9, each used once; 0 is shared by many rows and
// so is no position. Market, for example, has nav place 3 and menu place 6.
QList<HudScreens::Record> NullScreens::records() const
{
    // id, title, icon, effect, nav effect, nav, menu
    return {
        {"journal", "Journal", "book-open", "alerts, the log, losses, loot, trade and standings.", "", 0, 3},
        {"market", "Market", "storefront", "buy and sell with other pilots.", "", 3, 6},
        {"fitting", "Fitting", "wrench", "fit modules into your ships.", "", 1, 4},
        {"help", "Help", "question", "every system, and the tutorial.", "", 0, 9},
        {"fleets", "Fleets", "rocket-launch", "stored fleets: switch, restock, and move ships at Haven.", "", 0, 8},
        {"charter", "Charter", "users-three", "your charter, members, structures and wars.",
         "found or join a charter, see members and the Shard sum, and set standings.", 4, 7},
        {"industry", "Industry", "hexagon", "blueprints, jobs, refining and research.", "", 2, 5},
        {"settings", "Settings", "gear", "sound, display, interface and account.", "", 0, 1},
        {"stash", "Stash", "package", "the items kept at Haven.", "", 0, 0},
        {"merchant", "Merchant", "storefront", "trade with a faction's merchant.", "", 0, 0},
        {"skills", "Skills", "sliders-horizontal", "train skills and spend Shard.", "", 0, 0},
        {"quests", "Quests", "scroll", "take and hand in quests.", "", 0, 2},
        {"trace", "Trace", "crosshair", "trace probes.", "", 0, 0},
        {"loot", "Loot", "package", "the wrecks where your ships are.", "", 0, 0},
        {"inspect", "Inspect", "magnifying-glass", "a ship or a scanned contact in detail.", "", 0, 0},
    };
}
