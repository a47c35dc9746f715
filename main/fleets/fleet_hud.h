#pragma once
// The fleets in the HUD: the fleet cards in the fleet column (with the station strip first and
// the "+ New wing" button last), the command bar above the dock and the own-ship strip beside
// the rail; their signals become the root node's requests.

#include "engine/var.h"
#include "kit/kit.h"
#include "fleets/command_bar.h"
#include "fleets/contact_attack.h"
#include "fleets/ship_strip.h"
#include "fleets/ship_tile.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class FleetScreens;
class FleetSide;
class QWidget;

class FleetHud {
public:
    // The gap between the fleet list and the phone's wing button row under it.
    static constexpr int WING_FOOT_GAP = 4;
    explicit FleetHud(FleetSide& hud);
    ~FleetHud();
    // Builds the station strip, the command bar, the new-wing button and the strip.
    void build(QWidget* layer);
    // Spreads a new snapshot over the fleet cards and the command bar.
    void sync();
    // The fleet card list's rectangle (the fleet box): on a phone the "+ New wing" button
    // stands in a footer row just under the list, shown only while the button shows; elsewhere it is the list's last item.
    QRectF fleet_list_rect(const Kit::Rects& r);
    // Every frame: the strip while a centre screen covers the map on a desktop.
    void tick();

    CommandBar* bar() const { return bar_; }
    ShipStrip* strip() const { return strip_; }
    ShipTile* station() const { return station_; }
    ShipTile* card(const QString& id) const { return cards_.value(id); }
    QList<ShipTile*> cards() const;
    // Whether the strip is wanted now; the workspace shell may replace the rule (a desktop
    // shell with a centre screen open).
    std::function<bool()> strip_wanted;
    // The wing whose sector the camera shows away from the active ship; "" for none.
    QString view_wing() const;

    // The handlers of the cards' and the bar's signals.
    void on_select(const QString& id);
    void on_pick(const QString& id);
    void on_beacon(const QString& id);
    void on_wing(const QString& slot, const QString& mode);
    void on_wing_key(int number, bool shift, bool ctrl);
    // The camera and the contacts follow the wing's sector, when it has one away from the
    // active ship; return_view brings them back to the active ship.
    void view_wing_of(const QString& slot);
    // A contact card's Attack (asks first before a police ship) and a context order's focus.
    void on_attack_asked(const QString& id, bool solo);
    // The police question the last attack opened, while it shows.
    QWidget* police_ask() const { return police_ask_; }
    void focus_order(const QString& id);
    // Connects a pooled contact card's attack_asked to on_attack_asked with the id of the row
    // it shows at that moment.
    void wire_contact(ShipTile* card);
    void return_view();
    // The stored fleets and inspect sheets.
    FleetScreens* screens() const { return screens_.get(); }

private:
    bool _send(const engine::Dict& op);
    ContactAttack::Context _attack_context();
    ShipTile* _make_card(const QString& id);
    // Jumps the camera (no glide) to a cell's centre; (8, 8) for a missing cell.
    void _jump_camera(const engine::Var& cell);

    FleetSide& hud_;
    QPointer<CommandBar> bar_;
    QPointer<ShipStrip> strip_;
    QPointer<ShipTile> station_;
    QHash<QString, QPointer<ShipTile>> cards_;
    QPointer<QWidget> police_ask_;
    qint64 last_wing_key_ms_ = -100000;
    int last_wing_key_ = 0;
    std::unique_ptr<FleetScreens> screens_;
};
