#pragma once
// The quick-jump spool bar "HudJumpSpool": while the server spools a quick jump, where the fleet
// jumps, the seconds left, how far the spool has wound, and a Cancel button. sync() takes each
// snapshot's spool; fit() runs once a frame while the bar shows and writes only what changed.

#include "engine/var.h"

#include <QWidget>

#include <functional>

class ElideLabel;
class KitPanel;
class KitValueBar;
class TipButton;
class TipLabel;

class JumpSpool : public QWidget {
    Q_OBJECT
public:
    static inline const QString TIP_EFFECT = QStringLiteral("the whole fleet jumps when the count ends; any hit on it cancels the jump.");
    static constexpr int BAR_H = 4;
    static constexpr int LINE_MIN = 120;
    static constexpr int CANCEL_MIN_W = 72;

    explicit JumpSpool(QWidget* parent = nullptr);

    // The `spool` of the `quick_jump` block when both are records; empty otherwise.
    static engine::Dict spool_of(const engine::Dict& snap);
    // The wound share from 0 to 1, or -1 without a positive `total`.
    static double share_done(const engine::Dict& spool, double now);

    void sync(const engine::Dict& snap);
    bool spooling() const { return !spool_.empty(); }
    // Writes the line, tooltips and progress for now, sizes the bar to at most max_w, and
    // returns its size.
    QSize fit(int max_w);
    int chrome_w() const;
    // What the bar shows: line, caption, bar (-1 while the progress is hidden), pending.
    engine::Dict shown() const;
    TipButton* cancel_button() const { return cancel_; }

    // The server clock (the kit's by default).
    std::function<double()> clock;

Q_SIGNALS:
    void cancel_asked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void set_pending(bool on);

    engine::Dict spool_;
    bool pending_ = false;
    KitPanel* box_ = nullptr;
    TipLabel* caption_ = nullptr;
    ElideLabel* line_ = nullptr;
    KitValueBar* progress_ = nullptr;
    TipButton* cancel_ = nullptr;
};
