#pragma once
// The Overview of a pilot outside a charter: the founding card, the invitations, the public
// recruit list when the server offers one, and what a charter gives. Also the invitation card
// that the overview's action block shows to members.

#include "engine/var.h"

class CharterPanel;
class QWidget;

class CharterNoCharter {
public:
    CharterNoCharter() = delete;

    static void build(CharterPanel& sheet, const engine::Dict& view, bool layout_only);
    // Nothing when the view holds no invitations.
    static void invites(CharterPanel& sheet, QWidget* into, const engine::Dict& view);
};
