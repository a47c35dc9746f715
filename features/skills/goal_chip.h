#pragma once
// The goal chip (node "GoalChip"): the one-line HUD button under the status capsule that names
// the next goal ("Next: ...") and opens Quests at it. For a tutorial quest-line section it is a
// small tracker panel instead (title and progress, the next step, a meter of steps done, a
// Locate button); on a phone the tracker opens from the one-line chip when tapped. The chip
// shows what GoalModel picks; the HUD sizes (fit), places and shows it.

#include "engine/var.h"
#include "hud/hud_goal_chip.h"
#include "kit/box_style.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

class ElideLabel;
class QWidget;
class TipButton;
class TipLabel;
class WorkspaceSheetStage;

class GoalChip : public HudGoalChip {
public:
    static constexpr double H = 26.0;
    static constexpr double PHONE_H = 44.0;
    static constexpr double PAD = 10.0;
    static constexpr double PAD_Y = 6.0;
    static constexpr double FLASH_S = 0.6;
    static constexpr int ROW_GAP = 6;

    // The goal colour, which the quest sheet uses too.
    static QColor goal_tone();

    explicit GoalChip(QWidget* parent = nullptr);
    ~GoalChip() override;

    // ---- the HUD's side ----
    WorkspaceEditable* editable() override;
    bool expanded() const override { return expanded_; }
    void set_expanded(bool on) override { expanded_ = on; }
    engine::Dict item() const override { return item_; }
    bool panel_mode() const override;
    QSizeF fit(double max_w, bool phone, double max_h) override;
    void set_board(const engine::Dict& board, const engine::Dict& qline) override;
    engine::Dict pick(const engine::Dict& board, const engine::Dict& qline) const override;

    // ---- the chip ----
    void show_item(const engine::Dict& next);
    bool is_qline() const;
    double natural_w() const;
    bool lit() const { return flash_ > 0.0; }
    // On a phone, below the hangar's docked banner when it has an area.
    static double below_docked_banner(double top, const QRectF& banner, bool phone);
    // One frame of the flash (the frame loop drives it; tests call it on their own clock).
    void tick(double delta);
    // How many times the chip's look was written (texts, tooltip, tracker).
    int writes() const { return writes_; }

    // Parts, for the HUD's tests and the pictures.
    QWidget* row() const { return row_; }
    QWidget* panel() const { return panel_; }
    ElideLabel* line() const { return text_; }
    TipLabel* count_label() const { return count_; }
    TipLabel* marks_label() const { return marks_; }
    TipButton* locate_button() const { return locate_; }
    TipButton* quests_button() const { return quests_; }
    TipLabel* hint_label() const { return hint_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void _build();
    void _fill_tracker();
    void _press();
    void _flash();
    QSizeF _fit_row(double max_w);
    QSizeF _fit_panel(double max_w, double max_h);

    engine::Dict item_;
    bool expanded_ = false;
    bool phone_ = false;
    double flash_ = 0.0;
    bool hover_ = false;
    bool down_ = false;
    int writes_ = 0;
    QMetaObject::Connection tick_link_;
    BoxRef rest_box_, hover_box_, flash_box_;
    std::unique_ptr<WorkspaceSheetStage> stage_;

    QWidget* row_ = nullptr;
    ElideLabel* text_ = nullptr;
    TipLabel* count_ = nullptr;
    TipLabel* marks_ = nullptr;
    QWidget* panel_ = nullptr;
    ElideLabel* head_ = nullptr;
    TipLabel* section_count_ = nullptr;
    ElideLabel* step_ = nullptr;
    TipLabel* hint_ = nullptr;
    QWidget* footer_ = nullptr;
    QWidget* meter_ = nullptr;
    TipButton* locate_ = nullptr;
    TipButton* quests_ = nullptr;
};
