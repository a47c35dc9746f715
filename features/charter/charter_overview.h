#pragma once
// The Overview of a member: the Shard mark, the name and the pilot's role, the counted Shard
// sum, the figures, the services the sum opens, the weekly goal, the actions, the Titan trophies
// and the colour; in two columns on a wide pane, in one on a phone or a pane under 560 px.

#include "engine/var.h"

class CharterPanel;
class QVBoxLayout;

class CharterOverview {
public:
    CharterOverview() = delete;

    static void build(CharterPanel& sheet, const engine::Dict& view);
    // The services note: the word "at" in quotes, then the rule or the first shut service.
    static QString services_note(const engine::Dict& view);

private:
    static void services(CharterPanel& sheet, QVBoxLayout* card, const engine::Dict& view, bool two_column);
    static void trophies(CharterPanel& sheet, const engine::Dict& view, bool two_column);
};
