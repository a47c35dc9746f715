#pragma once
// The HUD's answers to the map family: the HUD rectangles and shell state the camera and the
// pointer keep clear of, the Escape and Back steps, and what map actions ask of the HUD
// (picking ships and wings, powers, the command bar's armed orders, the context order,
// screens, the tactical map).

#include "main/map/map_orders.h"
#include "main/map/map_shell.h"

class Hud;

class HudMapShell : public MapShell {
public:
    explicit HudMapShell(Hud& hud) : hud_(hud) {}
    bool hud_built() override { return true; }
    QList<QWidget*> glass_columns() override;
    Rects rects(const QRectF& view) override;
    bool login_showing() override;
    bool centre_open() override;
    bool drawer_open() override;
    bool chat_open() override;
    void go_back() override;
    QRectF back_swipe_sheet() override;
    void escape_step() override;
    void raise_command(double seconds) override;

private:
    Hud& hud_;
};

class HudMapOrders : public MapOrders {
public:
    explicit HudMapOrders(Hud& hud) : hud_(hud) {}
    void select_index(int index) override;
    void wing_key(int number, bool shift, bool ctrl) override;
    void cycle_wing(bool back) override;
    void run_power(const QString& action) override;
    void run_canopy() override;
    void arm_gather() override;
    void set_armed(const QString& kind) override;
    void context_order(RootCore& root, QPoint cell) override;
    void open_screen(const QString& id, const engine::Dict& params) override;
    void toggle_tac_map() override;

private:
    Hud& hud_;
};
