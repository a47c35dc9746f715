#pragma once
// The hangar's dock capsule along its foot: Undock, the ship filter with the previous and
// next ship arrows, Fleet, Deposit hold and More with its menu (deploy a spare hull, travel
// back to Haven or to a found Enclave). Its presses leave through the callbacks; the hangar
// places it and decides whether the filter stands in its row or on a line of its own.

#include "engine/var.h"
#include "hangar/hangar_ships.h"
#include "kit/kit_panel.h"

#include <QMenu>
#include <QPointer>
#include <QString>

#include <functional>

class KitListFilter;
class PowerButton;
class QHBoxLayout;
class TipButton;

class HangarDock : public KitPanel {
    Q_OBJECT
public:
    static constexpr const char* LIST_KEY = "hangar_ships";
    static constexpr int ROW_GAP = 4;
    static constexpr int PAD = 10;

    // guard: the panel whose typing holds the filter (the hangar).
    explicit HangarDock(QWidget* guard, QWidget* parent = nullptr);

    // At each sync of the hangar: Deposit hold, the arrows, and the More menu.
    void sync(const engine::Dict& snap);
    // The arrows' state and tooltips, and the filter's scope and taxonomy.
    void refresh_arrows();
    // The row offset an arrow or Tab asks for under the filter's picks.
    int filtered_step(int step) const;
    HangarShips::Picks picks() const;

    // The row's least width without the filter, and the filter's least size.
    double row_width() const;
    QSizeF filter_size() const;
    // Moves the filter into the row (before the previous arrow) or onto the hangar.
    void set_filter_in_row(bool in);
    bool filter_in_row() const { return filter_in_row_; }
    // Opens the More menu over its button.
    void open_more();

    KitListFilter* filter() const { return filter_; }
    PowerButton* undock_button() const { return undock_; }
    PowerButton* fleet_button() const { return fleet_; }
    PowerButton* deposit_button() const { return deposit_; }
    PowerButton* more_button() const { return more_; }
    TipButton* prev_button() const { return prev_; }
    TipButton* next_button() const { return next_; }
    QMenu* menu() const { return menu_; }
    // How many times the travel entries were rebuilt, and the arrows' state written.
    int menu_builds() const { return menu_builds_; }
    int arrow_writes() const { return arrow_writes_; }

    std::function<void()> undock_asked;
    std::function<void(int step)> switch_ship_asked;
    std::function<void()> open_fleet_asked;
    std::function<void(const QString& key)> service_asked;
    // Deposit hold's text changed, so the row's width did.
    std::function<void()> row_changed;

protected:
    // The menu's entry tooltips go through the kit's tooltip window as plain text.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync_deposit();
    void sync_menu();
    void step(int direction);
    void write_arrow(TipButton* button, const HangarShips::Arrow& arrow, HangarShips::Arrow& shown);

    QWidget* hangar_;
    QHBoxLayout* row_ = nullptr;
    QWidget* row_host_ = nullptr;
    PowerButton* undock_ = nullptr;
    KitListFilter* filter_ = nullptr;
    TipButton* prev_ = nullptr;
    TipButton* next_ = nullptr;
    PowerButton* fleet_ = nullptr;
    PowerButton* deposit_ = nullptr;
    PowerButton* more_ = nullptr;
    QPointer<QMenu> menu_;
    bool filter_in_row_ = true;
    engine::Dict snap_;
    engine::Array taxonomy_;
    bool taxonomy_set_ = false;
    HangarShips::Arrow prev_shown_, next_shown_;
    bool arrows_written_ = false;
    // What the travel entries were last built from.
    engine::Array menu_routes_;
    bool menu_home_ = false;
    int menu_count_ = -1;
    int menu_builds_ = 0;
    int arrow_writes_ = 0;
};
