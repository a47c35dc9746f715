/*
 * Wraps a contact ShipTile as a HudCard: HUD calls go down to the tile, its clicks come back
 * through on_chosen and on_inspect, and attack and hold asks go to FleetHud. Every forwarding call
 * checks the tile first, because its parent widget may destroy it before the card.
 */
#include "main/fleets/fleet_cards.h"

#include "fleets/ship_rows.h"
#include "fleets/ship_tile.h"
#include "main/fleets/contact_card_peek.h"
#include "main/fleets/fleet_hud.h"
#include "main/fleets/fleet_side.h"
#include "main/core/root_core.h"

#include <QPointer>

namespace {

class FleetCard : public HudCard {
public:
    FleetCard(RootCore& root, FleetHud* fleets, std::function<WorkspacePeekCard*()> peek_card, QWidget* parent)
        : root_(root), tile_(ShipTile::make_contact(parent)) {
        if (fleets) fleets->wire_contact(tile_);
        QObject::connect(tile_, &ShipTile::chosen, tile_, [this] {
            if (on_chosen) on_chosen();
        });
        QObject::connect(tile_, &ShipTile::inspect_asked, tile_, [this] {
            if (on_inspect) on_inspect();
        });
        // The lambda keeps a plain pointer, so the FleetHud has to outlive the card.
        view_wing_ = [fleets] { return fleets ? fleets->view_wing() : QString(); };
        // The peek: offered while the card shows an inspectable contact.
        peek_ = new ContactCardPeek(tile_, [&root]() -> const engine::Dict& { return root.snap; }, std::move(peek_card));
    }
    // If the parent widget has already deleted the tile, the pointer is null and the delete does
    // nothing.
    ~FleetCard() override { delete tile_.data(); }

    QWidget* widget() override { return tile_; }
    void set_tile(const engine::Dict& row, bool friendly, bool active) override {
        if (!tile_) return;
        const engine::Dict& snap = root_.snap;
        tile_->set_tile(ShipRows::derive_contact(row, ShipRows::active_ship(snap), ShipRows::tracked_id(snap, view_wing_())),
                        friendly, active);
        // The peek gets the raw row, not the derived one the tile was given, and must come second
        // because it reads the tile's new row id.
        if (peek_) peek_->shown_row(row);
    }
    void set_threat(bool on) override {
        if (tile_) tile_->set_threat(on);
    }
    void set_reduced_flash(bool on) override {
        if (tile_) tile_->set_reduced_flash(on);
    }
    QString card_id() const override { return tile_ ? tile_->row_id() : QString(); }

private:
    RootCore& root_;
    QPointer<ShipTile> tile_;
    std::function<QString()> view_wing_;
    QPointer<ContactCardPeek> peek_;
};

}  // namespace

std::unique_ptr<HudCard> FleetCards::make_card(QWidget* parent) {
    FleetSide* hud = &hud_;
    auto peek_card = [hud]() -> WorkspacePeekCard* { return hud->peek_card(); };
    return std::make_unique<FleetCard>(hud_.root(), hud_.fleets(), peek_card, parent);
}
