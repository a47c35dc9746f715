/*
 * Forwards to the command bar; once that is gone, queries give false and set_more does nothing.
 */
#include "main/hud/fleet_command.h"

#include "fleets/command_bar.h"

bool FleetCommand::compact() const { return bar_ && bar_->compact(); }
bool FleetCommand::more_pressed() const { return bar_ && bar_->more_pressed(); }
void FleetCommand::set_more(bool on)
{
    if (bar_) bar_->set_more(on);
}
