#pragma once
// The HUD's view of the command bar's compact phone form, served by the fleets' command bar.

#include "main/hud/hud_command.h"

#include <QPointer>

class CommandBar;

class FleetCommand : public HudCommand {
public:
    explicit FleetCommand(CommandBar* bar) : bar_(bar) {}
    bool compact() const override;
    bool more_pressed() const override;
    void set_more(bool on) override;

private:
    QPointer<CommandBar> bar_;
};
