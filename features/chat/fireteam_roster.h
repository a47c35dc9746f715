#pragma once
// The fireteam roster in the chat dock's Fireteam channel: the members and where they are, the
// leader's controls for rights, lead and removal, the loot rule and contract share, loot rolls
// that wait, rescue jumps, raid links between fireteams and the Rift objectives. It holds no
// state of its own beyond what it last painted; every control emits a request.

#include "engine/var.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

class KitPicker;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QVBoxLayout;
class TipButton;
class TipLabel;

class FireteamRoster : public QWidget {
    Q_OBJECT
public:
    static constexpr double CHAT_LINE = 1.6;

    explicit FireteamRoster(QWidget* parent = nullptr);

    // Repaints when the four inputs differ from the last repaint's.
    void update_from(const engine::Dict& team, const QString& my_name, const QStringList& rescue_names,
                     const engine::Dict& encounter = {});
    bool in_team() const;
    bool is_lead() const;
    void fold_controls(bool folded);
    bool folded() const { return folded_; }
    // at: a point in global coordinates.
    void open_menu(const QString& who, const QPointF& at);

    TipLabel* title() const { return title_; }
    QWidget* rows_box() const { return rows_box_; }
    QMenu* member_menu() const { return menu_; }
    // The lower edges (from the roster's top) where the dock may cut its window: every visible
    // member row and every visible part.
    QList<double> cuts() const;
    int repaints() const { return repaints_; }

    // Named controls (tests read them).
    TipButton* leave_button() const { return leave_; }
    KitPicker* loot_pick() const { return loot_; }
    KitPicker* grade_pick() const { return grade_; }
    TipButton* share_toggle() const { return share_; }
    QWidget* settings_row() const { return settings_row_; }
    TipLabel* settings_label() const { return settings_text_; }
    QWidget* raid_box() const { return raid_box_; }
    TipLabel* raid_info() const { return raid_info_; }
    QWidget* objectives_row() const { return objectives_row_; }
    KitPicker* objectives_pick() const { return objectives_; }
    TipLabel* empty_text() const { return empty_; }
    QWidget* head_row() const { return head_row_; }

Q_SIGNALS:
    void op_asked(const engine::Dict& op);
    // The roster re-arranged its children (the dock fits its window again).
    void arranged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _repaint();
    void _seat_loot_controls();
    void _rebuild_members();
    void _rebuild_waiting();

    engine::Dict team_;
    QString me_;
    QStringList rescue_;
    engine::Dict encounter_;
    QString stamp_;
    QString menu_who_;
    bool folded_ = false;
    int repaints_ = 0;

    QVBoxLayout* column_ = nullptr;
    QWidget* head_row_ = nullptr;
    QHBoxLayout* head_box_ = nullptr;
    TipLabel* title_ = nullptr;
    TipButton* leave_ = nullptr;
    TipLabel* empty_ = nullptr;
    QWidget* rows_box_ = nullptr;
    QVBoxLayout* rows_column_ = nullptr;
    QWidget* waiting_ = nullptr;
    QVBoxLayout* waiting_column_ = nullptr;
    QWidget* settings_row_ = nullptr;
    QHBoxLayout* settings_box_ = nullptr;
    TipLabel* settings_text_ = nullptr;
    KitPicker* loot_ = nullptr;
    KitPicker* grade_ = nullptr;
    TipButton* share_ = nullptr;
    QWidget* raid_box_ = nullptr;
    TipLabel* raid_info_ = nullptr;
    QLineEdit* raid_field_ = nullptr;
    QList<QPair<QString, TipButton*>> raid_buttons_;
    QWidget* objectives_row_ = nullptr;
    KitPicker* objectives_ = nullptr;
    TipButton* objective_move_ = nullptr;
    engine::Array objective_rows_;
    QMenu* menu_ = nullptr;
};
