/*
 * Forwards the HUD's structure menu calls to the popup through a weak pointer: once the popup is
 * deleted, the queries answer false, an empty id or null, and opening, refreshing or closing does
 * nothing.
 */
#include "main/hud/hud_structure_seat.h"

#include "holdings/structure_menu.h"

HudStructureSeat::HudStructureSeat(StructureMenu* menu) : menu_(menu) {}

bool HudStructureSeat::visible() const { return menu_ && menu_->visible(); }

QString HudStructureSeat::structure_id() const { return menu_ ? menu_->structure_id() : QString(); }

void HudStructureSeat::open(const engine::Dict& row, const engine::Var& jump_points, double top)
{
    if (menu_) menu_->open(row, jump_points, top);
}

void HudStructureSeat::refresh(const engine::Dict& row, const engine::Var& jump_points)
{
    if (menu_) menu_->refresh(row, jump_points);
}

void HudStructureSeat::close()
{
    if (menu_) menu_->close_menu();
}

QWidget* HudStructureSeat::widget() const { return menu_.data(); }
