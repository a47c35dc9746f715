#pragma once
// What the player's "next goal" is: the goal items made from the quest board's entries and the
// quest line's sections, the quest-line lookups, the pick order, and the marks and tooltip of an
// item. Pure functions of dictionaries; the goal chip and the quest sheet both use them, so the
// two always agree on which entry comes first and how counts and pay read.

#include "engine/var.h"

#include <QString>

class GoalModel {
public:
    GoalModel() = delete;

    static inline const QString HAVEN_TEXT = QStringLiteral("Visit the Haven board");

    // A whole number read from a value: a finite number inside a sane range, rounded toward
    // zero; anything else (text, NaN, infinities, out of range) gives the fallback.
    static qint64 whole(const engine::Var& value, qint64 fallback = 0);
    static qint64 whole_of(const engine::Dict& row, const QString& key, qint64 fallback = 0);

    // "%d of %d" with have capped at need.
    static QString count_text(qint64 have, qint64 need);
    // Digit groups of three with commas, a leading "-" when negative.
    static QString grouped(qint64 value);
    // "1,500 Scrip, 20 XP, 3 Renown", each part only when above zero; empty when not a dictionary.
    static QString pay_text(const engine::Var& pay);

    // ---- entries' items ----
    static bool story_open(const engine::Dict& board);
    static engine::Dict story_item(const engine::Dict& story, const QString& tab = QStringLiteral("active"));
    static engine::Dict row_item(const engine::Dict& row);
    static engine::Dict faction_item(const engine::Dict& entry);
    static engine::Dict qline_item(const engine::Dict& section, bool suggested);
    static engine::Dict haven_item();

    // ---- quest-line lookups ----
    static engine::Dict qline_section(const engine::Dict& qline, const QString& id);
    static bool qline_open(const engine::Dict& section);
    static engine::Dict qline_step(const engine::Dict& section);
    static engine::Dict step_goal(const engine::Dict& step);
    static engine::Dict qline_tracked(const engine::Dict& qline);
    static engine::Dict qline_suggested(const engine::Dict& qline);

    // ---- the pick ----
    // The goal shown: tracked quest-line section, pin, suggested section, then the board's order.
    static engine::Dict pick(const engine::Dict& board, const engine::Dict& qline = {});
    static engine::Dict _pinned(const engine::Dict& board);
    static engine::Dict _board_pick(const engine::Dict& board);

    // ---- marks and tooltip ----
    static engine::Dict item_goal(const engine::Dict& item, const engine::Dict& board);
    // The item with `pinned`, `goal` and `waypoint`; `shown` is the waypoint on the map (empty: none).
    static engine::Dict with_marks(const engine::Dict& item, const engine::Dict& board, const engine::Dict& shown = {});
    static QString marks_text(const engine::Dict& item);
    static QString tip_effect(const engine::Dict& item);

    // The board's members of a list that are dictionaries.
    static engine::Array dicts(const engine::Var& list);
};
