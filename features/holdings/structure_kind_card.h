#pragma once
// One build card for a kind of charter structure, narrow (a picture well over the text, a full
// width "Build here") or wide (a grid cell: the name with its count, the limit line, the bill
// block and a quiet "Build here" with its reason). The gate and the words come from
// StructureBuildRules; a press of "Build here" calls build with the card's new-patch warning.

#include "engine/var.h"

#include <QString>

#include <functional>

class CharterBills;
class QWidget;

class StructureKindCard {
public:
    StructureKindCard() = delete;

    struct Input {
        engine::Dict snap;
        engine::Dict kind;
        // A member whose role may build.
        bool can_build = false;
        // The Land block, empty in the classic look.
        engine::Dict land;
        bool one_map = false;
        // The sheet's Buy all under bills (null: no Buy all row).
        CharterBills* bills = nullptr;
    };
    using Build = std::function<void(const QString& warn)>;

    static QWidget* narrow(QWidget* parent, const Input& in, const Build& build);
    static QWidget* wide(QWidget* parent, const Input& in, const Build& build);
};
