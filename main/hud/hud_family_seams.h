/*
 * Two thin adapters put one Hud behind the interfaces that the workspace and the fleets family
 * call. Each adapter holds nothing but a reference to that Hud, so there is no second copy of HUD
 * state here to keep in step. Both mix questions about layout, sheets and the fight with calls
 * that send, open or repin something.
 */
#pragma once
// The HUD's answers to the families below it: the workspace's view of the HUD (its layer,
// parts, drawers and fight state) and the fleets family's (the fleet column, pins, sending
// and the card menu).

#include "main/fleets/fleet_side.h"
#include "main/workspace/workspace_hud.h"

class Hud;

class HudWorkspaceSide : public WorkspaceHud {
public:
    explicit HudWorkspaceSide(Hud& hud) : hud_(hud) {}
    // A constant: this adapter cannot be constructed without a Hud, so a caller that asks first
    // gets yes for the adapter's whole life.
    bool built() const override { return true; }
    QWidget* layer() const override;
    QWidget* landing() const override;
    QWidget* part(const QString& name) const override;
    WorkspaceEditable* editable(const QString& name) const override;
    bool in_combat() const override;
    bool modal_up() const override;
    bool chat_open() const override;
    bool report_open() const override;
    HudTacticalMap* tac_map() const override;
    QString drawer_open() const override;
    QWidget* drawer(const QString& key) const override;
    QWidget* drawer_tab(const QString& key) const override;
    bool capsule_clears(const QRectF& spot) const override;
    void open_drawer(const QString& key, bool fold_immediately) override;
    void layout_hud() override;
    void repin(QWidget* node) override;
    void place_goal_chip() override;
    engine::Dict goal_pick() const override;
    engine::Array view_contacts() const override;
    bool danger_under(const QRectF& rect) const override;
    double dock_foot() const override;
    QRectF own_cell() const override;
    bool close_top_popup() override;
    bool close_workspace_overlay() override;
    void set_history_menu(QWidget* menu) override;
    QList<QRectF> column_parts() const override;
    void hold_command(double seconds) override;
    // Takes a callback, so whatever it captures must still be valid whenever it is called later.
    void on_placed(std::function<void(QWidget* node)> placed) override;
    void on_search_pressed(std::function<void()> pressed) override;
    void popup_menu(QMenu* menu, QWidget* from) override;
    QRect popup_rect(const QRectF& anchor, const QSizeF& want) override;

private:
    // Not owned: the Hud has to outlive this adapter, and a reference member cannot be pointed at
    // another Hud afterwards.
    Hud& hud_;
};

class HudFleetSide : public FleetSide {
public:
    explicit HudFleetSide(Hud& hud) : hud_(hud) {}
    RootCore& root() const override;
    FleetHud* fleets() const override;
    QWidget* layer() const override;
    QWidget* ship_box() const override;
    QWidget* fleet_scroll() const override;
    QWidget* wing_foot() const override;
    QWidget* landing() const override;
    QWidget* powers_bar() const override;
    // Returned by const reference: the caller reads the rectangles in place and cannot change the
    // layout through it.
    const Kit::Rects& rects() override;
    void pin(QWidget* node, HudPins::Place place) override;
    void repin(QWidget* node) override;
    bool send(const engine::Dict& op) override;
    bool wire(const QString& panel, const QString& signal, const engine::Dict& args) override;
    void open(const QString& id, const engine::Dict& params) override;
    bool workspace_built() const override;
    bool centre_open() override;
    void set_command_bar(CommandBar* bar) override;
    void hold_command(double seconds) override;
    void chat_or_more(bool chat_first) override;
    void add_hint_target(const QString& name, QWidget* target) override;
    void card_menu(const QString& ship_id) override;
    void beacon_card(const engine::Var& ship_id) override;
    // A mutable reference: what the caller writes changes the pending choice itself, not a copy of
    // it.
    ShipChoice::Pending& pending_choice() override;
    // Ownership moves in with the call, so the caller's own pointer is empty afterwards.
    void set_inspect(std::unique_ptr<HudInspect> inspect) override;
    WorkspacePeekCard* peek_card() const override;

private:
    Hud& hud_;
};
