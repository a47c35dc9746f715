#pragma once
// What the fleets family needs of the HUD it lives in: the fleet column's widgets, pins and
// rectangles, sending and opening screens, the command bar's hold, the card menu, the pending
// picks, and the workspace's peek card. The HUD fills it when it builds the fleets family.

#include "engine/var.h"
#include "hud/hud_pins.h"
#include "hud/ship_choice.h"
#include "kit/kit.h"

#include <QString>

#include <memory>

class CommandBar;
class FleetHud;
class HudInspect;
class RootCore;
class QWidget;
class WorkspacePeekCard;

class FleetSide {
public:
    virtual ~FleetSide() = default;

    virtual RootCore& root() const = 0;
    // The fleets family's part of the HUD, once built.
    virtual FleetHud* fleets() const = 0;
    // The HUD layer, the fleet column's box, its scroll area and the phone's foot row of the
    // wing button; the login screen while it exists.
    virtual QWidget* layer() const = 0;
    virtual QWidget* ship_box() const = 0;
    virtual QWidget* fleet_scroll() const = 0;
    virtual QWidget* wing_foot() const = 0;
    virtual QWidget* landing() const = 0;
    virtual const Kit::Rects& rects() = 0;
    virtual void pin(QWidget* node, HudPins::Place place) = 0;
    virtual void repin(QWidget* node) = 0;

    virtual bool send(const engine::Dict& op) = 0;
    // A panel's signal, through the HUD's panel wiring: whether its sends went out.
    virtual bool wire(const QString& panel, const QString& signal, const engine::Dict& args) = 0;
    // Opens a screen through the HUD's screen registry.
    virtual void open(const QString& id, const engine::Dict& params) = 0;
    // Whether that registry is the workspace's (a stand-in registry opens nothing).
    virtual bool workspace_built() const = 0;
    virtual bool centre_open() = 0;

    // The command bar is built: the HUD pins, fades and edits it from now on.
    virtual void set_command_bar(CommandBar* bar) = 0;
    // Keeps the command bar up for seconds after an order.
    virtual void hold_command(double seconds) = 0;
    // On a phone the chat dock and the command bar's More chip exclude each other.
    virtual void chat_or_more(bool chat_first) = 0;
    // A control the hint ring may circle, under its name.
    virtual void add_hint_target(const QString& name, QWidget* target) = 0;

    virtual void card_menu(const QString& ship_id) = 0;
    virtual void beacon_card(const engine::Var& ship_id) = 0;
    // Picks and reinforce lines asked for and not yet in the snapshot.
    virtual ShipChoice::Pending& pending_choice() = 0;
    // The inspect sheet behind the HUD's inspect seam.
    virtual void set_inspect(std::unique_ptr<HudInspect> inspect) = 0;
    // The workspace's peek card; none without the workspace.
    virtual WorkspacePeekCard* peek_card() const = 0;
};
