#pragma once
// The screen registry's stand-in while the workspace manager is not built: it knows the
// fifteen screen records with their nav row and game menu places, opens nothing and has
// nothing in front.

#include "main/workspace/hud_screens.h"

class NullScreens : public HudScreens {
public:
    QList<Record> records() const override;
    void open(const QString&, const engine::Dict&, QWidget*) override {}
    bool in_front(const QString&) const override { return false; }
    bool centre_open() const override { return false; }
    bool close_centre() override { return false; }
};
