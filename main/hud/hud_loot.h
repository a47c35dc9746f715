#pragma once
// The HUD's Wrecks window: the `loot` screen's panel, made once by the screen table, with the
// wreck rules the wreck chip and the out-of-space check read.

#include "hud/hud_wrecks.h"

#include <QPointer>

class Hud;
class LootWindow;

class HudLoot : public HudWrecks {
public:
    explicit HudLoot(Hud& hud) : hud_(hud) {}

    qint64 wrecks_here(const engine::Dict& snap) const override;
    bool out_of_space(const engine::Dict& snap) const override;
    bool visible() const override;
    void open(const engine::Dict& snap) override;
    void close() override;
    void refresh(const engine::Dict& snap) override;
    QWidget* make_window(QWidget* layer) override;

    LootWindow* window() const;

private:
    Hud& hud_;
    QPointer<LootWindow> window_;
};
