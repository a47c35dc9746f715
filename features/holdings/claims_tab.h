#pragma once
// The charter sheet's Claims tab: the regions the charter holds through Bastions, with their
// state, hold, Flags window hour, budgets and stores, the upkeep in patch or daily billing, the
// FOB, the upgrade rows, the deconstructs and the Provisions card. It rebuilds only when the
// Claims record changes (its stamp is worked out only when the record changed identity). Every
// action goes through a review: the sheet's, or the tab's own box when no sheet listens. The
// built-in sample is a picture: its controls are off, so no made-up id is ever sent.

#include "charter/charter_hosted_tab.h"
#include "engine/var.h"
#include "holdings/provisions_wait.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QSpinBox;
#include "holdings/structure_fitting_controls.h"
class QVBoxLayout;
#include "kit/review_box.h"
#include "kit/tip_label.h"

class ClaimsTab : public CharterHostedTab {
    Q_OBJECT
public:
    static constexpr int WIDE_MIN = 700;
    static constexpr int RAIL = 180 + 14;
    static constexpr int RAIL_MIN_FRAME = 900;

    explicit ClaimsTab(QWidget* parent = nullptr);

    // The wide layout: new look, no phone, and the pane (else the frame less the rail) at 700 or more.
    static bool wide_sheet(double pane_width, double frame_width = 0.0);
    static const engine::Dict& sample();

    void build(const Build& b) override;
    void tick() override;
    void set_snapshot(const engine::Dict& snap, bool layout_only) override;
    void refresh(const engine::Dict& snap) { set_snapshot(snap, false); }

    // The fallback box's title and row texts while it is open, else "".
    QString confirm_text() const;
    ReviewBox* own_review() const { return own_review_; }
    int rebuilds() const { return rebuilds_; }
    bool wide() const { return wide_; }
    // The snapshot's own record is shown (not the sample): controls act.
    bool live() const { return live_; }
    const engine::Dict& record() const { return claims_; }
    const engine::Dict& snap() const { return snap_; }

    // ---- what the cards call ----
    using Rows = std::function<engine::Array(const engine::Dict& snap)>;
    // A review of an action, then act on confirm; never act without one.
    void ask(const QString& kind, const QString& title, Rows rows, const QString& primary, const engine::Dict& op);
    void ask_deconstruct(const QString& title, const engine::Dict& target, const engine::Dict& op);
    void send(const engine::Dict& op);
    void show_provisions();

private:
    void _rebuild();
    QString _stamp(const engine::Dict& snap);
    void _header(QVBoxLayout* into, int regions);
    void _billing(QVBoxLayout* into);
    void _empty(QVBoxLayout* into);
    void _fob(QVBoxLayout* into);
    void _provisions(QVBoxLayout* into);
    void _read_provisions();
    void _paint_note();
    void _open_own(const QString& title, Rows rows, const QString& primary, std::function<void()> act);
    void _make(qint64 count);

    engine::Dict snap_;
    engine::Dict claims_;
    engine::Var held_claims_, held_kinds_;
    QString stamp_, claims_json_, kinds_json_;
    bool have_json_ = false;
    double pane_width_ = 0.0;
    bool wide_ = false;
    bool live_ = false;
    bool built_ = false;
    int rebuilds_ = 0;
    QWidget* content_ = nullptr;
    QPointer<ReviewBox> own_review_;
    QPointer<QWidget> provisions_card_;
    QPointer<TipLabel> note_;
    QPointer<QSpinBox> count_;
    QList<QPointer<StructureFittingControls>> blocks_;
    QString own_title_;
    Rows own_rows_;
    engine::Dict own_state_;
};
