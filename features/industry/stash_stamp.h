#pragma once
// The snapshot's share of the stash's rebuild stamp: materials, blueprints, the stash tabs
// block, Quanta, material_info, the charter, and every module's id, tab and cell. Each value is
// turned into text only when its container changed identity since the last call, so an
// identical snapshot, or one where only other keys moved, costs a few comparisons.

#include "engine/var.h"

#include <QByteArray>
#include <array>

class StashStamp {
public:
    // The snapshot part of the stamp.
    QByteArray of(const engine::Dict& snap);
    // How many values were turned into text so far (for tests and benchmarks).
    int texts_made() const { return made_; }

private:
    static constexpr int KEY_COUNT = 6;
    std::array<engine::Var, KEY_COUNT> seen_{};
    std::array<QByteArray, KEY_COUNT> text_{};
    std::array<bool, KEY_COUNT> set_{};
    engine::Var stash_seen_;
    QByteArray stash_text_;
    bool stash_set_ = false;
    int made_ = 0;
};
