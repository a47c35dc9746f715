#pragma once
// The Members tab: everyone in the charter with role, Shard, what the charter counts of it and
// when last seen. A wide table on a wide pane, else a card table whose rows fold their actions
// into "•••" under 640 px. Role picks, Trade, Remove and Rescue send at once; the Rescue
// buttons re-text each tick without a rebuild.

#include "charter/charter_hosted_tab.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <QMenu>
class QVBoxLayout;
class TipButton;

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
    QMenu* member_menu() const { return menu_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void _build_cards(const Build& b, const engine::Dict& view);
    void _build_wide(const Build& b, const engine::Dict& view);
    QWidget* _role_cell(const engine::Dict& view, const engine::Dict& m, bool own, int width, bool wide_tip);
    void _open_menu(QWidget* anchor, const QString& who);
    void _phone_row(QWidget* entry, QWidget* line);
    void _tick_rescue();

    struct Rescue {
        QString who;
        engine::Dict target;
        QPointer<TipButton> button;
    };
    engine::Dict snap_;
    QList<Rescue> rescues_;
    QPointer<QMenu> menu_;
    QList<engine::Dict> menu_ops_;
    bool phone_ = false;
};
