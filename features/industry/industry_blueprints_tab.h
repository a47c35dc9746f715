#pragma once
// The Industry sheet's Blueprints tab: the blueprint list under its list pair, and the job
// preview of the picked blueprint (kind, runs, spend tiers, the priced tiles, the bill with its
// buy-all row, Start job with its review, Add to queue, and the scrap card). Built into the
// sheet's body at each paint; every setting change asks the server for a fresh preview.

#include "engine/var.h"

#include <QPointer>
#include <QString>

class IndustryPanel;
class QSpinBox;
class QVBoxLayout;
class QWidget;

class IndustryBlueprintsTab {
public:
    IndustryBlueprintsTab() = delete;
    static void build(IndustryPanel& sheet);
    // Commits what is typed in the runs field; true when that changed the runs (and asked).
    static bool commit_runs(IndustryPanel& sheet);

private:
    static void list(IndustryPanel& sheet, QVBoxLayout* into, const engine::Array& rows);
    static void preview(IndustryPanel& sheet, QVBoxLayout* into, QVBoxLayout* foot, const engine::Dict& bp);
    static void bill(IndustryPanel& sheet, QVBoxLayout* into, const engine::Dict& preview, const engine::Dict& bp);
    static void actions(IndustryPanel& sheet, QVBoxLayout* into, const engine::Dict& preview, const engine::Dict& bp);
    static void scrap(IndustryPanel& sheet, QVBoxLayout* into, const engine::Dict& bp);
};
