#pragma once
// The Members tab: everyone in the charter with role, Shard, what the charter counts of it and
// when last seen. A wide table on a wide pane, else a card table whose rows fold their actions
// into "•••" under 640 px. Role picks (a light picker that opens the tab's one role menu), Trade,
// Remove and Rescue send at once; the Rescue buttons re-text each tick without a rebuild, and a
// change in the member rows alone remakes only the rows that changed.

#include "charter/charter_hosted_tab.h"
#include "kit/tip_label.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <QMenu>
class CharterRolePicker;
class QVBoxLayout;
class TipButton;
class TipLabel;

class CharterMembersTab : public CharterHostedTab {
    Q_OBJECT
public:
    static constexpr int MEMBERS_TABLE_W = 860;
    static constexpr int MEMBER_WHY_W = 130;
    static constexpr int MEMBER_GUTTER = 10;
    static constexpr int ROLE_W = 120;
    static constexpr int ROLE_W_WIDE = 140;
    static constexpr int TAP_PX = 44;

    explicit CharterMembersTab(QWidget* parent = nullptr);

    // A Counted figure: the whole number within 0.01 of one, else two decimals.
    static QString num(double value);
    // The roles a lead's picker offers a member, and the one selected (-1: none).
    struct RolePick {
        QStringList labels, keys;
        int selected = -1;
    };
    static RolePick role_pick(const engine::Dict& view, const engine::Dict& member);
    // The actions of another member's row: [text, tooltip, disabled, request, danger] each.
    static engine::Array actions(const engine::Dict& snap, const engine::Dict& member, double now);
    // The tooltip of the folded "•••" button.
    static QString fold_tip(const engine::Array& acts, const QString& who);

    void build(const Build& b) override;
    void tick() override;
    void set_snapshot(const engine::Dict& snap, bool layout_only) override;
    bool take_members(const engine::Dict& snap) override;
    QMenu* member_menu() const { return menu_; }
    QMenu* role_menu() const { return role_menu_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // One member's row: its widgets, the member it shows and its Rescue button with the target.
    struct Row {
        QString who;
        engine::Dict member;
        QPointer<QWidget> entry;
        QWidget* acts = nullptr;
        QWidget* why = nullptr;
        QPointer<TipButton> rescue;
        engine::Dict target;
    };
    // The measures the rows of the last build share.
    struct Shape {
        QString me;
        bool wide = false, narrow = false, fold = false;
        int gap = 10, role_w = ROLE_W, shard_w = 44, counted_w = 56, seen_w = 56, avatar = 22;
    };
    void _build_cards(const Build& b, const engine::Dict& view);
    void _build_wide(const Build& b, const engine::Dict& view);
    Row _card_row(const engine::Dict& view, const engine::Dict& member);
    Row _wide_row(const engine::Dict& view, const engine::Dict& member);
    TipButton* _act_button(const engine::Array& act, Row& row);
    void _fit_rows();
    QString _count_text(const engine::Dict& view) const;
    QString _note_text(const engine::Dict& view) const;
    QWidget* _role_cell(const engine::Dict& view, const engine::Dict& m, bool own, int width, bool wide_tip);
    void _open_roles(CharterRolePicker* pick);
    void _open_menu(QWidget* anchor, const QString& who);
    void _phone_row(QWidget* entry, QWidget* line);
    void _tick_rescue();

    engine::Dict snap_;
    Shape shape_;
    QList<Row> rows_;
    QPointer<QWidget> rows_host_;
    QPointer<TipLabel> count_, note_;
    QPointer<QWidget> acts_head_;
    QPointer<QMenu> menu_;
    QList<engine::Dict> menu_ops_;
    QPointer<QMenu> role_menu_;
    QPointer<CharterRolePicker> role_for_;
    bool phone_ = false;
};
