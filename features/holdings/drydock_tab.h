#pragma once
// The Drydock tab of the charter sheet: the head with the count, fuel, growth line, shared
// cooldown and permission; one card per Dreadnought with Deploy or Recall; who may fly them;
// and the Dreadnought bill with its materials, gifts and the contribute row. Costly steps ask
// the sheet's review; the picks live in the sheet's state across rebuilds; the cooldown and
// the time left are re-texted by the tick without a rebuild.

#include "charter/charter_hosted_tab.h"

#include <QPointer>

class QHBoxLayout;
class QVBoxLayout;
class TipLabel;

class DrydockTab : public CharterHostedTab {
    Q_OBJECT
public:
    static constexpr int PICK_W = 230;

    explicit DrydockTab(QWidget* parent = nullptr);

    void build(const Build& b) override;
    void tick() override;
    void set_snapshot(const engine::Dict& snap, bool layout_only) override;

private:
    void _head(const engine::Dict& view, const engine::Dict& hangar);
    void _dread_card(const engine::Dict& hangar, const engine::Dict& dread);
    void _trust(QWidget* into, const engine::Dict& view, const engine::Dict& hangar);
    void _bill(QWidget* into, const engine::Dict& hangar);
    void _start(QVBoxLayout* card, const engine::Dict& hangar);
    void _give(QVBoxLayout* card, const engine::Dict& bill);
    void _give_off(QVBoxLayout* card);
    engine::Dict _picks() const;
    void _keep(const QString& key, const engine::Var& value);
    QWidget* _button_row(QVBoxLayout* card);

    engine::Dict snap_;
    bool wide_ = false;
    bool phone_ = false;
    QPointer<TipLabel> cool_;
    QPointer<TipLabel> done_;
};
