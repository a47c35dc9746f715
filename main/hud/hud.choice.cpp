// The ship card's menu of automatic triggers: Inspect, the reinforce line, auto Jam and
// Grapple; its choices become trigger requests built on what was asked and not yet shown.

#include "main/hud/hud.h"

#include "art/balance_values.h"
#include "hud/hud_layer.h"
#include "hud/ship_choice.h"
#include "kit/palette.h"
#include "main/core/root_core.h"

#include <QCursor>
#include <QMenu>

using engine::Dict;
using engine::Var;

void Hud::_on_card_menu(const QString& id)
{
    const Dict row = ShipChoice::ship_row(pending_choice.overlay(root_.snap), id);
    const QList<ShipChoice::MenuRow> rows = ShipChoice::card_menu(row, Pal::new_look());
    if (rows.isEmpty() || !hud_layer) return;
    if (!card_menu) {
        card_menu = new QMenu(hud_layer);
        card_menu->setObjectName(QStringLiteral("CardMenu"));
        QObject::connect(card_menu, &QMenu::triggered, hud_layer, [this](QAction* a) { _on_card_menu_item(a->data().toInt()); });
    }
    card_menu_ship = id;
    card_menu->clear();
    for (const ShipChoice::MenuRow& r : rows) {
        if (r.id == 0) {
            if (r.text.isEmpty()) card_menu->addSeparator();
            else card_menu->addSection(r.text);
            continue;
        }
        QAction* a = card_menu->addAction(r.text);
        a->setData(r.id);
        a->setCheckable(r.checkable);
        a->setChecked(r.checked);
    }
    card_menu->setMinimumSize(240, 10);
    card_menu->adjustSize();
    _nl_card_menu_fit(card_menu);
    card_menu->popup(QCursor::pos());
}

void Hud::_on_card_menu_item(int item)
{
    const Dict row = ShipChoice::ship_row(pending_choice.overlay(root_.snap), card_menu_ship);
    if (row.empty()) return;
    if (item == ShipChoice::INSPECT) {
        screens_->open(QStringLiteral("inspect"), Dict{{"ship", card_menu_ship}, {"own", true}});
        return;
    }
    const double ceiling =
        ShipChoice::reinforce_ceiling(Balance::num(QStringLiteral("fleet.REINFORCE_LINE_MAX"), ShipChoice::REINFORCE_CEILING));
    const Dict op = ShipChoice::trigger(item, card_menu_ship, row, ceiling);
    if (!op.empty() && send(op)) pending_choice.note_trigger(op);
}
