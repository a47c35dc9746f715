#pragma once
// The action runner every input road ends in (mouse clicks through the map pointer, wheel
// notches and bound keys, touch taps and the touch strip), and the map click that turns a
// move or context order on a cell into a request through the root node's send.

#include <QPoint>
#include <QPointF>
#include <QString>

#include <optional>

class RootCore;

class RootClicks {
public:
    explicit RootClicks(RootCore& root) : root_(root) {}

    // An attack-move armed from the command bar.
    bool arm_attack = false;
    // The kind of a fireteam call armed from the call row, "" when none.
    QString call_armed;
    // The cell of the last move request, (-1, -1) for none (the path preview's goal).
    QPoint aim{-1, -1};

    void _run_action(const QString& action, bool shift = false, bool ctrl = false, QPointF at = {},
                     double factor = 1.0, bool wheel = false);
    void _on_pointer_click(const QString& action, QPointF at);
    void _map_click(const QString& action, QPointF at, std::optional<QPointF> cursor = std::nullopt);
    bool tap_again_cancels(QPoint cell) const;
    bool _shift_held() const;
    // A touch strip button: "cancel" takes an Escape step, "regroup" keeps the command bar
    // raised for 3 s and arms Gather, any other id runs its action.
    void _on_touch_strip(const QString& id);
    // The touch strip shows: the fleet is not docked, no centre sheet is open and the login
    // page is not showing.
    bool _touch_strip_wanted() const;

private:
    RootCore& root_;
};
