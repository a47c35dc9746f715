#pragma once
// The goal chip as the HUD places it: the "next goal" chip under the status capsule, which on
// a phone opens into the tracker panel. The quests family provides the chip; the HUD only
// sizes it (fit), moves it and shows or hides it.

#include "engine/var.h"

#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>

class WorkspaceEditable;

class HudGoalChip : public QWidget {
public:
    // The tracker panel's desktop width.
    static constexpr double PANEL_W = 300.0;

    explicit HudGoalChip(QWidget* parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("GoalChip")); }

    // The chip's face for the layout editor; none when it cannot be edited.
    virtual WorkspaceEditable* editable() { return nullptr; }
    // The phone tracker opened to its full panel.
    virtual bool expanded() const = 0;
    virtual void set_expanded(bool on) = 0;
    // The goal shown: id, tab, label, text, count, step_count; empty when none.
    virtual engine::Dict item() const = 0;
    // The tracker panel shows (rather than the one-line chip).
    virtual bool panel_mode() const = 0;
    // Sizes the chip within the limits and returns its size.
    virtual QSizeF fit(double max_w, bool phone, double max_h) = 0;
    virtual void set_board(const engine::Dict& board, const engine::Dict& qline) = 0;
    // The goal the chip would track on this board.
    virtual engine::Dict pick(const engine::Dict& board, const engine::Dict& qline) const = 0;

    // What the chip asks of the root node.
    std::function<void(const QString& item_id, const QString& tab)> opened;
    std::function<void(const engine::Dict& goal)> locate_asked;
    std::function<void()> expand_changed;
};
