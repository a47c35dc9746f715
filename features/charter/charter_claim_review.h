#pragma once
// The sheet's danger review of a claim's deconstruct (a Bastion or one upgrade level): checked
// before it opens, at every snapshot while open and once more at the confirm, each problem told
// in one sentence on the status line. The claims' rows and target finder come with the ask.

#include "charter/charter_hosted_tab.h"
#include "engine/var.h"

#include <QString>

class CharterPanel;

class CharterClaimReview {
public:
    CharterClaimReview() = delete;
    using Find = std::function<engine::Dict(const engine::Dict& snap, const engine::Dict& target)>;

    // The sentence that stops the deconstruct, or "".
    static QString problem(const engine::Dict& snap, const QString& charter_id, const engine::Dict& target,
                           const QString& upgrade, const Find& find);
    // The ship is known to be away from the Bastion at (region, cell).
    static bool ship_known_away(const engine::Var& ship, const QString& region, const engine::Var& cell);
    // Opens the review on the sheet, or posts the problem and opens nothing.
    static void ask(CharterPanel& sheet, const CharterReviewAsk& ask);
};
