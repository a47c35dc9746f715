#pragma once
// The Structures tab of the charter sheet: how building works, the land and its upkeep, one
// build card per kind (narrow or wide), your structures with their state, and a card per
// finished storehouse. "Build here" asks the sheet for the Build review, which closes when the
// ship, the land or the kind's quote moves. After a confirmed build the new structure's row is
// brought into view once, within StructureListRules::FOCUS_WAIT_MS.

#include "charter/charter_hosted_tab.h"

#include <QList>
#include <QPointer>

class QGridLayout;
class QVBoxLayout;
class StoreCard;
class TipLabel;

class StructuresTab : public CharterHostedTab {
    Q_OBJECT
public:
    static constexpr int CARD_W = 220;

    explicit StructuresTab(QWidget* parent = nullptr);

    // The kinds, the rights and texts of the view and the claims' upkeep: the sheet's own stamp
    // leaves them out, so a new quote rebuilds through this part.
    QString stamp(const engine::Dict& snap) const override;
    void build(const Build& b) override;
    void tick() override;
    void set_snapshot(const engine::Dict& snap, bool layout_only) override;
    void refused() override;

    // The wide grid's columns for a pane width: (width - 32 + 10) / 220, 1 to 4.
    static int columns(double pane_width);
    // The review a kind's "Build here" asks for.
    static CharterReviewAsk review(const engine::Dict& snap, const engine::Dict& kind, const QString& warn);

private:
    void _intro(const engine::Dict& view);
    void _note(const engine::Dict& view);
    void _tiles(const engine::Dict& view);
    void _cards(const engine::Dict& view);
    void _land_groups(const engine::Dict& view);
    void _mine(const engine::Dict& view);
    void _stores(const engine::Dict& view);
    void _upkeep_pills(QWidget* into);
    QWidget* _card(QWidget* parent, const engine::Dict& kind);
    void _ask_build(const engine::Dict& kind, const QString& warn);

    engine::Dict snap_;
    bool member_ = false;
    bool can_build_ = false;
    bool wide_ = false;
    bool one_map_ = false;
    double pane_w_ = 0.0;
    engine::Dict land_;
    QVBoxLayout* box_ = nullptr;
    struct Clock {
        engine::Dict row;
        QPointer<TipLabel> label;
    };
    QList<Clock> clocks_;
    QList<QPointer<StoreCard>> stores_;
};
