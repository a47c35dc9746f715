#include "fitting/fitting_panel.h"

#include "fitting/ship_sheet.h"
#include "fitting/stat_cards.h"
#include "kit/kit.h"

#include <QGridLayout>
#include <QScrollArea>

using engine::Dict;
using engine::Var;

void FittingPanel::_build_stats(const Dict& ship)
{
    for (const QPointer<QWidget>& card : _stat_cards) {
        if (!card) continue;
        card->hide();
        card->setParent(nullptr);
        card->deleteLater();
    }
    _stat_cards.clear();
    while (QLayoutItem* item = _stats_grid->takeAt(0)) delete item;
    if (ship.empty()) return;
    // The ship sheet, with the shown preview's after stats when a preview without rows shows.
    const Dict after = _preview.value(QStringLiteral("rows")).is_array() ? Dict() : _preview.get_dict(QStringLiteral("after"));
    for (QWidget* card : ShipSheet::build(Var(ship), after, true, _bar_room)) {
        card->setParent(_stats_box);
        _stat_cards << card;
    }
    _place_stat_cards();
}

void FittingPanel::_place_stat_cards()
{
    while (QLayoutItem* item = _stats_grid->takeAt(0)) delete item;
    const int columns = std::max(1, _columns);
    int i = 0;
    for (const QPointer<QWidget>& card : _stat_cards) {
        if (!card) continue;
        _stats_grid->addWidget(card, i / columns, i % columns, Qt::AlignTop);
        StatCards::rule_open(card, i >= columns, _bar_room);
        card->show();
        ++i;
    }
    for (int c = 0; c < columns; ++c) _stats_grid->setColumnStretch(c, 1);
    _sync_stats_height();
}

void FittingPanel::_build_card(const Dict& ship)
{
    _card_box->hide();
    if (_picked.isEmpty()) return;
    // A pick that left the ship and the stash is dropped.
    bool found = false;
    if (_picked_fitted) {
        for (const Var& f : ship.value(QStringLiteral("fitted")).to_array())
            if (f.is_dict() && WellRules::id_text(f.get(QStringLiteral("id"))) == _picked) found = true;
    } else {
        found = !_find_stash(_picked).empty();
    }
    if (!found) {
        _picked.clear();
        _picked_fitted = false;
    }
}
