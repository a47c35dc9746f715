#pragma once
// The HUD's seam of the structure menu filled with the holdings' popup; the popup belongs to
// the HUD layer, so the seam holds it weakly.

#include "hud/hud_cards.h"

#include <QPointer>

class StructureMenu;

class HudStructureSeat : public HudStructureMenu {
public:
    explicit HudStructureSeat(StructureMenu* menu);
    bool visible() const override;
    QString structure_id() const override;
    void open(const engine::Dict& row, const engine::Var& jump_points, double top) override;
    void refresh(const engine::Dict& row, const engine::Var& jump_points) override;
    void close() override;
    QWidget* widget() const override;

private:
    QPointer<StructureMenu> menu_;
};
