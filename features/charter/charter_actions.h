#pragma once
// The Overview's actions card (invite a pilot, rename the charter, leave it, the pilots invited
// so far and the invitations received) and its colour card (the palette's twelve swatches for
// the lead, the current one for everyone else). Requests leave through the sheet.

#include "engine/var.h"

#include <QString>

class CharterPanel;
class CharterSwatch;
class QLineEdit;
class TipButton;

class CharterActions {
public:
    static constexpr int GOAL_WAIT_MS = 3000;

    CharterActions() = delete;

    // The actions card; the wide layout when the sheet is wide.
    static void build(CharterPanel& sheet, const engine::Dict& view);
    // The colour card, or nothing when the view has no colour to show.
    static void colour(CharterPanel& sheet, const engine::Dict& view, bool wide = false);
    // Whether the view shows a colour card at all.
    static bool shows_colour(const engine::Dict& view);
    // The rename review's rows from a snapshot: the Quanta before and after (or the cost), then the rule.
    static engine::Array rename_rows(const engine::Dict& snap, qint64 cost);
    // A swatch pressed: dims it while it waits (3 s), and asks for the colour.
    static void pick_colour(CharterPanel& sheet, CharterSwatch* swatch, int at);

private:
    static void _build_wide(CharterPanel& sheet, const engine::Dict& view);
    static void _wire_invite(CharterPanel& sheet, QLineEdit* field, TipButton* go);
    static void _wire_rename(CharterPanel& sheet, QLineEdit* field, TipButton* go, qint64 cost);
    static QString _pending(const engine::Dict& view);
    static TipButton* _leave(CharterPanel& sheet);
};
