#pragma once
// The stored fleets sheet (screen "fleets"): the pilot's named fleets with their ships, the
// spare bay and the New fleet card, with the requests and reviews they lead to. It rebuilds
// from the snapshot only when what it shows changes, and never under a typing player.

#include "engine/var.h"
#include "fleets/fleet_waits.h"
#include "fleets/restock_state.h"
#include "kit/kit_panel.h"
#include "workspace/workspace_screen.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>

class KitListFilter;
class QMenu;
class QLineEdit;
class QScrollArea;
class QHBoxLayout;
class QVBoxLayout;
class ReviewBox;
class StatusLine;

class FleetsPanel : public KitPanel, public WorkspaceScreen {
    Q_OBJECT
public:
    static constexpr int CARD_H = 34;
    static constexpr int NAME_LEN = 20;
    static constexpr double NARROW_W = 560.0;
    static constexpr double TWO_COL_W = 900.0;
    static constexpr int MOVE_BUTTONS_MAX = 3;
    static constexpr int MOVE_TEXT_W = 120;
    static constexpr int MOVE_PICK_W = 184;
    static constexpr double SNAP_ROW_MAX = 72.0;

    explicit FleetsPanel(QWidget* parent = nullptr);

    // Takes every request; false when the root node did not send it.
    std::function<bool(const engine::Dict&)> send_order;

    void open_panel(bool resume = false);
    void refresh(const engine::Dict& snap);
    void refuse(const QString& reason);

    ReviewBox* review_box() const { return review_; }
    StatusLine* status_line() const { return status_; }
    FleetWaits& waits() { return waits_; }
    QString review_kind() const { return review_kind_; }
    // The swap menu a move button opened last (none until one did).
    QMenu* swap_menu() const { return swap_menu_; }
    // The layout flags of the last build's width: narrow, two columns, folded actions.
    bool narrow() const { return _narrow(); }
    bool two_columns() const { return _two_col(); }
    bool folded() const { return _folded(); }

    // The row trim's height for rows (top, height) in the body and the scroll's full height:
    // room so that the scroll's bottom edge cuts no row of 16 to 72 px in half.
    static int trim_for(const QList<QPair<double, double>>& rows, double full);
    QWidget* row_trim() const { return trim_; }

    // The list filter's categories from every fleet ship and spare.
    static engine::Array ship_taxonomy(const engine::Dict& block);
    // What the review of kind (with its argument) shows for the snapshot: {title, rows,
    // primary, op, why} or {gone}.
    static engine::Dict review_for(const QString& kind, const engine::Var& arg, const engine::Dict& snap);

    // Presses, as the controls make them (also reached by tests).
    void press_rename(int fleet);
    // Closes a fleet's rename box without renaming (Escape in the box).
    void cancel_rename(int fleet);
    void open_review(const QString& kind, const engine::Var& arg, const QString& anchor);

    // Workspace hooks.
    void workspace_suspend() override;
    void workspace_release() override;
    void set_workspace_width(double width) override;

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _send(const engine::Dict& op, const QString& what);
    QString _stamp() const;
    void _rebuild(bool width_change = false);
    void _snap_rows();
    void _clear_body();
    void _build_totals(QVBoxLayout* into);
    void _build_fleet(QVBoxLayout* into, const engine::Dict& row, int fleet_count);
    QWidget* _build_ship(const engine::Dict& row, const engine::Dict& ship, int place, bool fielded,
                         const QList<engine::Dict>& rows);
    void _move_controls(QHBoxLayout* into, const engine::Dict& row, const engine::Dict& ship,
                        const QList<engine::Dict>& rows);
    void _move_list(QHBoxLayout* into, const engine::Dict& row, const engine::Dict& ship,
                    const QList<engine::Dict>& rows);
    void _open_swap_menu(QWidget* under, const QString& ship_id, qint64 to, const QList<engine::Dict>& mates);
    void _build_spares(QVBoxLayout* into);
    void _build_new_fleet(QVBoxLayout* into);
    void _sync_review();
    void _place_review();
    void _refresh_workspace_width();
    bool _docked() const;
    bool _narrow() const;
    bool _two_col() const;
    bool _folded() const;
    double _layout_w() const;

    engine::Dict snap_;
    QString stamp_;
    QHash<int, QString> drafts_;
    QStringList names_;
    QString new_fleet_text_;
    double workspace_w_ = 0.0;
    bool reflow_ = false;
    bool trim_due_ = false;
    QWidget* trim_ = nullptr;
    QPointer<QLineEdit> new_fleet_;
    QPointer<KitListFilter> filter_;
    QPointer<QMenu> swap_menu_;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* body_lay_ = nullptr;
    ReviewBox* review_ = nullptr;
    StatusLine* status_ = nullptr;
    FleetWaits waits_;
    QString review_kind_;
    engine::Var review_arg_;
    QString review_anchor_;
    engine::Dict review_op_;
};
