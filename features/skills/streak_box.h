#pragma once
// The Warrant streak box at the foot of the Haven tab: the streak line, a faction's blocked
// Warrants, and one row per offer with its Buy, Use or Equipped button. One board press at a
// time: while any waits, every offer is off.

#include "engine/var.h"

#include <QString>

class QuestPanel;

class StreakBox {
public:
    StreakBox() = delete;

    static QString streak_line(const engine::Dict& streaks);
    // "%s Warrants blocked until %s UTC." or "" without a blocked faction.
    static QString blocked_line(const engine::Dict& streaks);
    static QString button_text(const engine::Dict& offer);
    static QString button_tip(const engine::Dict& offer);
    // "yyyy-MM-dd hh:mm:ss" in UTC, or "" for a time out of range.
    static QString utc_text(const engine::Var& unix_seconds);
    // The request of an offer.
    static engine::Dict request(const engine::Dict& offer);

    static void build(QuestPanel& panel);
};
