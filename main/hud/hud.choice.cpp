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

// Fills one shared menu for the ship whose card asked. The row comes from the snapshot overlaid
// with choices still pending, so the menu agrees with requests the snapshot does not show yet. The
// ship id is kept in card_menu_ship, because the triggered signal carries only the action's
// number.
void Hud::_on_card_menu(const QString& id)
{
    const Dict row = ShipChoice::ship_row(sheets_.pending_choice.overlay(root_.snap), id);
    const QList<ShipChoice::MenuRow> rows = ShipChoice::card_menu(row, Pal::new_look());
    if (rows.isEmpty() || !shell_.hud_layer) return;
    // Made and connected once, then reused; connecting at each opening would run the handler
    // several times for one choice.
    if (!sheets_.card_menu) {
        sheets_.card_menu = new QMenu(shell_.hud_layer);
        sheets_.card_menu->setObjectName(QStringLiteral("CardMenu"));
        QObject::connect(sheets_.card_menu, &QMenu::triggered, shell_.hud_layer, [this](QAction* a) { _on_card_menu_item(a->data().toInt()); });
    }
    sheets_.card_menu_ship = id;
    sheets_.card_menu->clear();
    for (const ShipChoice::MenuRow& r : rows) {
        // Id 0 marks a row that cannot be chosen: a separator without text, a section title with
        // it.
        if (r.id == 0) {
            if (r.text.isEmpty()) sheets_.card_menu->addSeparator();
            else sheets_.card_menu->addSection(r.text);
            continue;
        }
        QAction* a = sheets_.card_menu->addAction(r.text);
        a->setData(r.id);
        a->setCheckable(r.checkable);
        a->setChecked(r.checked);
    }
    sheets_.card_menu->setMinimumSize(240, 10);
    sheets_.card_menu->adjustSize();
    _nl_card_menu_fit(sheets_.card_menu);
    sheets_.card_menu->popup(QCursor::pos());
}

void Hud::_on_card_menu_item(int item)
{
    // Read again at the moment of choice, since the snapshot may have changed while the menu was
    // open. An empty row ends it with nothing opened or sent.
    const Dict row = ShipChoice::ship_row(sheets_.pending_choice.overlay(root_.snap), sheets_.card_menu_ship);
    if (row.empty()) return;
    if (item == ShipChoice::INSPECT) {
        screens_->open(QStringLiteral("inspect"), Dict{{"ship", sheets_.card_menu_ship}, {"own", true}});
        return;
    }
    const double ceiling =
        ShipChoice::reinforce_ceiling(Balance::num(QStringLiteral("fleet.REINFORCE_LINE_MAX"), ShipChoice::REINFORCE_CEILING));
    const Dict op = ShipChoice::trigger(item, sheets_.card_menu_ship, row, ceiling);
    // An empty op asks nothing, and a request that send refuses leaves the pending choices as they
    // were.
    if (!op.empty() && send(op)) sheets_.pending_choice.note_trigger(op);
}
