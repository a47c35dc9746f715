// The stat column: the pins row, the empty-well card, then the pair card, the Preview card with
// its ledger, grid meter and commit, or the ship sheet; and the small routines they share.

#include "fitting/fitting_panel.h"

#include "art/module_card.h"
#include "art/stash_sort.h"
#include "engine/frame_loop.h"
#include "fitting/grid_meter.h"
#include "fitting/ship_sheet.h"
#include "fitting/stat_cards.h"
#include "fitting/stat_ledger.h"
#include "fitting/well_rules.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {
// A row that is no dict, or has no class, reads as 0. Clamping before the cast keeps odd values in
// 0 to 99: -3 gives 0 and 250 gives 99.
int class_id(const Var& row) { return int(std::clamp<qint64>(row.is_dict() ? row.get(QStringLiteral("class_id")).to_int(0) : 0, 0, 99)); }
}

// Hands back the shown reply only while it still describes what is on screen. Loading, a failure,
// an open pair, another ship or item, or a hard refusal gives an empty Dict instead, so figures
// from an outdated reply are not wired to the preview rows.
Dict FittingPanel::_stat_echo() const
{
    const Dict shown = _shown();
    if (shown.empty() || _fp->_loading || _shown_failed() || _pair().size() == 4) return Dict();
    if (WellRules::id_text(shown.value(QStringLiteral("ship"))) != fp_ship_id()) return Dict();
    const QString key = _shown_key();
    if (WellRules::id_text(shown.value(QStringLiteral("item"))) != key) return Dict();
    // The same item can be aimed at another well, so the swap the reply names must match the
    // current target too. An empty key has no target to compare.
    if (!key.isEmpty() && FitPreview::_said_swaps(shown) != _fp->_target_of(key)) return Dict();
    if (StatLedger::hard_code(StatLedger::refusal_code(shown))) return Dict();
    return shown;
}

// The section is made without a parent, then moved into the stats box. Being listed in _stat_heads
// gives it a full-width row in _place_stat_cards and has the next _build_stats free it. The caller
// fills the card through col.
QWidget* FittingPanel::_head_card(const QString& title, const QString& name, QVBoxLayout** col)
{
    *col = StatCards::section(nullptr, title, false, _bar_room, name);
    QWidget* card = (*col)->parentWidget();
    card->setParent(_stats_box);
    _stat_heads << card;
    return card;
}

// Rebuilds the column from nothing each time: retire the old cards, build the new ones into
// _stat_heads and _stat_cards, then place them. The builders only fill the two lists, so placing
// has to come after all of them.
void FittingPanel::_build_stats(const Dict& ship)
{
    // Read while the old cards still exist; _rebind_stat_details needs it at the end, when they
    // have been retired.
    const Dict prior = _focused_stat_subject();
    if (Kit::phone()) _phone_loading->setVisible(_fp->_loading);
    for (QList<QPointer<QWidget>>* list : {&_stat_heads, &_stat_cards}) {
        for (const QPointer<QWidget>& card : *list) {
            if (!card) continue;
            // Left in place until freed (moving a tree out costs more than the rebuild); lookups
            // skip what is being freed.
            card->setProperty("being_freed", true);
            card->hide();
            // Deletion waits for the event loop, so a handler still running inside the old card
            // can finish.
            card->deleteLater();
        }
        list->clear();
    }
    while (QLayoutItem* item = _stats_grid->takeAt(0)) delete item;
    // Without a ship the column stays blank, and details left open would have no row to belong to.
    if (ship.empty()) {
        _close_stat_details();
        return;
    }
    _build_pins();
    const Dict shown = _shown();
    const QString empty_text = _empty_well_text(ship);
    if (!empty_text.isEmpty()) _empty_well(empty_text);
    // The empty-well card brings its own Open Market button, so the separate hint gives way to it.
    if (_hint_market) _hint_market->setVisible(empty_text.isEmpty());
    const Array pair = _pair();
    // A pair counts only with exactly four entries, the same test _stat_echo uses, and it wins
    // over a preview that is also available.
    if (pair.size() == 4) {
        _build_pair(ship, pair);
    } else if (StatLedger::has_rows(shown)) {
        _build_preview_card(ship, shown);
    } else {
        // The ship sheet, with a shown reply's after stats when it came without rows.
        const Dict after = shown.get_dict(QStringLiteral("after"));
        for (QWidget* card : ShipSheet::build(Var(ship), after, true, _bar_room)) {
            card->setParent(_stats_box);
            _wire_sheet_stats(card, shown);
            _stat_cards << card;
        }
    }
    _place_stat_cards();
    _sync_thumb(ship);
    _sync_card_tell();
    _rebind_stat_details(ship, prior);
}

void FittingPanel::_build_preview_card(const Dict& ship, const Dict& shown)
{
    QVBoxLayout* col = nullptr;
    _head_card(QStringLiteral("Preview"), QStringLiteral("PreviewCard"), &col);
    const QString item_id = WellRules::id_text(shown.value(QStringLiteral("item")));
    // A reply without an item, while a fitted module is picked, previews taking that module out.
    // The module is then looked up on the ship, not in the stash, and gets no chip.
    const bool removal = item_id.isEmpty() && _picked_fitted && !_picked.isEmpty();
    const Dict module = removal ? _fitted_item(ship, _picked) : _find_stash(item_id);
    if (!removal && !module.empty()) _add_chip(col, item_id, module);
    auto* ledger = new StatLedger();
    // The ledger is made anew on every rebuild, so the panel remembers whether it was expanded.
    ledger->expanded = _ledger_all;
    ledger->item = module;
    ledger->fits_text = _fits_text(module, ship);
    col->addWidget(ledger);
    ledger->apply(shown);
    QPointer<FittingPanel> self(this);
    connect(ledger, &StatLedger::show_all_toggled, this, [self](bool on) {
        if (!self) return;
        self->_ledger_all = on;
        // The rebuild retires the ledger that is sending this signal, so it waits until the
        // handler has returned. The panel may be gone by then, hence the second check of self.
        engine::defer([self] {
            if (self) self->_rebuild_ledger();
        });
    });
    // The module is captured by value because the deferred call runs after this function's locals
    // are gone.
    connect(ledger, &StatLedger::show_fitted_asked, this, [self, module] {
        engine::defer([self, module] {
            if (self) self->_show_fitted(module);
        });
    });
    connect(ledger, &StatLedger::retry_asked, this, [this] { _retry(); });
    if (_fp->_loading) ledger->set_loading(true);
    if (_shown_failed()) ledger->set_failed(true);
    _wire_preview_stats(ledger, _stat_echo());
    const Var& grid = shown.value(QStringLiteral("grid"));
    if (grid.is_dict()) {
        auto* meter = new GridMeter();
        meter->setup(grid.dict(), _grid_costs(ship));
        col->addWidget(meter);
    }
    _build_commit(col, ship);
    // An expanded ledger is followed by the ship sheet with no after stats. Its cards go into
    // _stat_cards, so they flow in columns below the Preview card.
    if (_ledger_all)
        for (QWidget* card : ShipSheet::build(Var(ship), Dict(), false, _bar_room)) {
            card->setParent(_stats_box);
            _wire_sheet_stats(card, Dict());
            _stat_cards << card;
        }
}

void FittingPanel::_rebuild_ledger()
{
    // This runs deferred, and the panel may have been hidden in the meantime.
    if (!isVisible()) return;
    _build_stats(_ship());
    _mode_soon();
}

// Heads take one full-width row each, then the cards fill the columns from left to right. With two
// heads and three columns, the card at i = 4 lands in row 2 + 4 / 3 = 3, column 1.
void FittingPanel::_place_stat_cards()
{
    while (QLayoutItem* item = _stats_grid->takeAt(0)) delete item;
    // At least one column, since the count is used as a divisor below.
    const int columns = std::max(1, _columns);
    int row = 0;
    for (const QPointer<QWidget>& head : _stat_heads) {
        if (!head) continue;
        _stats_grid->addWidget(head, row++, 0, 1, columns, Qt::AlignTop);
        head->show();
    }
    int i = 0;
    for (const QPointer<QWidget>& card : _stat_cards) {
        if (!card) continue;
        _stats_grid->addWidget(card, row + i / columns, i % columns, Qt::AlignTop);
        // The flag is false for the first row of cards and true for the rows under it.
        StatCards::rule_open(card, i >= columns, _bar_room);
        card->show();
        ++i;
    }
    for (int c = 0; c < columns; ++c) _stats_grid->setColumnStretch(c, 1);
    _sync_stats_height();
}

// ---------------------------------------------------------------- the empty-well card

QString FittingPanel::_empty_well_text(const Dict& ship) const
{
    // The card needs an open well with a specific filter that has a button, nothing picked and no
    // search text. An empty result means no card.
    if (!_well_open || _slot_filter == QLatin1String("all") || !_filter_buttons.contains(_slot_filter) || !_picked.isEmpty()
        || !_search.isEmpty())
        return QString();
    // One fittable stash item that passes the filter is enough to keep the card away.
    for (const Var& item : _snap.get_array(QStringLiteral("stash")))
        if (WellRules::fittable(item) && StashSort::keep(item, _slot_filter, QString())) return QString();
    const Dict layout = WellRules::layout_of(Var(ship));
    QString kinds = WellRules::well_kinds(_slot_filter, layout);
    if (kinds.isEmpty()) kinds = WellRules::slot_title(_slot_filter);
    // The upper limit is one above the ship's class: class 3 reads "C1 to C4".
    return QStringLiteral("No spare matching modules in stash. Modules for this well: %1 (C1 to C%2).").arg(kinds).arg(class_id(Var(ship)) + 1);
}

void FittingPanel::_empty_well(const QString& text)
{
    QVBoxLayout* col = nullptr;
    _head_card(WellRules::slot_title(_slot_filter) + QStringLiteral(" well"), QStringLiteral("EmptyWell"), &col);
    TipLabel* words = Kit::label(text, Pal::BODY_PX);
    words->setObjectName(QStringLiteral("Empty"));
    words->setWordWrap(true);
    // A floor for the wrapped text, so a narrow column can't squeeze it into a tall sliver.
    words->setMinimumWidth(120);
    QPalette pal = words->palette();
    pal.setColor(QPalette::WindowText, Kit::ink(Pal::INK_200));
    words->setPalette(pal);
    col->addWidget(words);
    TipButton* market = Kit::button(QStringLiteral("Open Market"), Kit::tip(QStringLiteral("Open Market"), QStringLiteral("buy a module for this well")),
                                    QStringLiteral("quiet"), nullptr, QStringLiteral("storefront"));
    market->setObjectName(QStringLiteral("OpenMarket"));
    connect(market, &QAbstractButton::clicked, this, [this] { Q_EMIT market_asked(); });
    col->addWidget(market, 0, Qt::AlignLeft);
}

// ---------------------------------------------------------------- small routines

QString FittingPanel::_fits_text(const Dict& item, const Dict& ship) const
{
    if (item.empty()) return QString();
    return QStringLiteral("Fits: %1 wells").arg(WellRules::slot_title(_home(item, WellRules::layout_of(Var(ship)))));
}

Dict FittingPanel::_fitted_item(const Dict& ship, const QString& item_id) const
{
    // An empty id could otherwise match a fitted row that has no id.
    if (item_id.isEmpty()) return Dict();
    for (const Var& f : ship.get_array(QStringLiteral("fitted")))
        if (f.is_dict() && WellRules::id_text(f.get(QStringLiteral("id"))) == item_id) return f.dict();
    return Dict();
}

// Modules without a positive cost are left out, so positions in this list do not match positions
// in the fitted list.
QList<double> FittingPanel::_grid_costs(const Dict& ship) const
{
    QList<double> out;
    for (const Var& f : ship.get_array(QStringLiteral("fitted"))) {
        const double cost = ModuleCard::grid_stat(f).get_float(QStringLiteral("value"));
        if (cost > 0) out << cost;
    }
    return out;
}
