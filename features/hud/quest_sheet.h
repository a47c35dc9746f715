#pragma once
// What the HUD reads of the quest sheet and asks of it: the snapshot goes in, the board and
// the quest line come out, with the two board helpers of the quest rules (the goals done
// between two boards, the notice line for one of them). The quests family provides the sheet;
// this base is the null sheet: no widget, an empty board, no completions.

#include "engine/var.h"

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QWidget;

class QuestSheet {
public:
    virtual ~QuestSheet() = default;

    // The sheet's panel on the HUD layer; none for the null sheet.
    virtual QWidget* panel() const { return nullptr; }
    // The Haven picker of the sheet's journal part; none when it has none.
    virtual QComboBox* haven_picker() const { return nullptr; }

    virtual void refresh(const engine::Dict& snap) { (void)snap; }
    // Shows the sheet on a tab at an item (either may be empty); resume keeps what it shows.
    virtual void open_at(const QString& tab, const QString& item_id, bool resume)
    {
        (void)tab;
        (void)item_id;
        (void)resume;
    }
    virtual bool visible() const { return false; }
    // The refusal of one of the sheet's own requests, while it shows.
    virtual void refuse(const QString& reason) { (void)reason; }
    // The Haven board's status and short count for the hangar's service card.
    virtual QStringList board_value() const { return {QStringLiteral("No contracts open."), QString()}; }
    virtual engine::Dict board() const { return {}; }
    virtual engine::Dict qline() const { return {}; }
    // The Haven board's status line and its short form for the hangar's board card; empty
    // while there is no board to speak of.
    virtual QStringList board_status() const { return {}; }

    // The goals done since the previous board, oldest first.
    virtual engine::Array completions(const engine::Dict& before, const engine::Dict& now) const
    {
        (void)before;
        (void)now;
        return {};
    }
    // The banner line for a goal done, with the goal the chip tracks next.
    virtual QString banner_line(const engine::Dict& done, const engine::Dict& next) const
    {
        (void)done;
        (void)next;
        return {};
    }

    // What the sheet asks of the root node.
    std::function<void(const engine::Dict& op)> order_asked;
    std::function<void(const QString& topic)> help_asked;
    std::function<void(const engine::Dict& goal)> waypoint_asked;
    std::function<void()> waypoint_cleared;
    std::function<void()> confused_asked;
};
