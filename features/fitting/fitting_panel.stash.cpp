#include "fitting/fitting_panel.h"

#include "art/item_tip.h"
#include "art/stash_sort.h"
#include "engine/frame_loop.h"
#include "fitting/stash_cell.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QApplication>
#include <QScrollArea>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

Dict FittingPanel::_find_stash(const QString& item_id) const
{
    return StashView::find(_snap.get_array(QStringLiteral("stash")), item_id);
}

QString FittingPanel::_focus_key() const
{
    QWidget* f = QApplication::focusWidget();
    for (const QPointer<StashCell>& c : _cell_list)
        if (c && c == f) return c->token();
    return QString();
}

QList<StashCell*> FittingPanel::cells() const
{
    QList<StashCell*> out;
    for (const QPointer<StashCell>& c : _cell_list)
        if (c) out << c;
    return out;
}

void FittingPanel::_build_stash_soon()
{
    if (_stash_due) return;
    _stash_due = true;
    QPointer<FittingPanel> guard(this);
    engine::defer([guard] {
        if (!guard) return;
        guard->_stash_due = false;
        guard->_build_stash(guard->_ship());
    });
}

void FittingPanel::_sync_tab_pick()
{
    const StashView::Tabs tabs = StashView::tabs(_snap.value(QStringLiteral("stash_tabs")));
    if (!tabs.keys.contains(_tab_filter)) _tab_filter = QStringLiteral("all");
    if (tabs.keys != _tab_keys || tabs.entries != _tab_entries) {
        _tab_keys = tabs.keys;
        _tab_entries = tabs.entries;
        const QSignalBlocker block(_tab_pick);
        _tab_pick->clear();
        _tab_pick->addItems(_tab_entries);
    }
    const QSignalBlocker block(_tab_pick);
    _tab_pick->setCurrentIndex(std::max(0, int(_tab_keys.indexOf(_tab_filter))));
    _tab_pick->setVisible(tabs.grid_tabs() > 0);
}

void FittingPanel::_set_filter(const QString& key, bool reveal)
{
    _slot_filter = key;
    _well_open = key != QLatin1String("all");
    const StashSort::Pair pair = StashSort::pair_of(key);
    _filter_pick->pick(pair.first, pair.second);
    if (!(Kit::phone() && !reveal)) _reset_stash_scroll();
    _build_stash(_ship());
}

void FittingPanel::_build_stash(const Dict& ship)
{
    const QString focus = _focus_key();
    auto* flow = static_cast<FlowBox*>(_stash_row->layout());
    while (QLayoutItem* item = flow->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    _cell_list.clear();
    _sync_tab_pick();
    const Array stash = _snap.get_array(QStringLiteral("stash"));
    const int total = StashView::total(stash);
    StashView::Filters f;
    f.slot = _slot_filter;
    f.tab = _tab_filter;
    f.fits_only = _fits_only;
    f.sort = _sort;
    f.reversed = _sort_reversed;
    f.search = _search;
    const QList<StashSort::SortRow> view = ship.empty() ? QList<StashSort::SortRow>() : StashView::view(stash, ship, f);
    _stash_count->setText(StashView::count_text(int(view.size()), total).toUpper());
    const Dict layout = WellRules::layout_of(ship);
    const int hull = StashView::class_of(ship);
    const QString ship_id = WellRules::id_text(ship.value(QStringLiteral("id")));
    StashCell* refocus = nullptr;
    for (const StashSort::SortRow& row : view) {
        const Dict item = row.second.dict();
        auto* cell = new StashCell(item, StashView::token(item, layout));
        _cell_list << cell;
        const bool too_big = StashView::class_of(item) > hull;
        cell->fields.against = Var(ItemTip::fitted_like(Var(ship), Var(item)));
        cell->fields.note = module_need(item, false);
        cell->fields.note_tone = too_big || !_refusal(item).isEmpty() ? QColor(Pal::FLARE) : QColor(Pal::NEW_DIM);
        cell->setToolTip(module_tip(item, false));
        cell->set_too_big(too_big);
        cell->set_picked(!_picked_fitted && !_picked.isEmpty() && cell->item_id() == _picked);
        cell->setProperty("workspace_peek_subject", cell->token());
        cell->drag_began = [this, cell] { _drag_from(cell); };
        cell->unfit_accepts = [this](const QString& id) { return _can_unfit(id); };
        cell->unfit = [this](const QString& id) { _unfit(id); };
        connect(cell, &QAbstractButton::clicked, this, [this, cell] { _pick_stash(cell); });
        flow->addWidget(cell);
        if (!focus.isEmpty() && cell->token() == focus) refocus = cell;
    }
    const bool none = view.isEmpty();
    if (total > 0) {
        const QString text = _filter_pick->active() && _search.isEmpty() ? _filter_pick->empty_text() : QStringLiteral("No match");
        _stash_none->setText(text);
        _stash_none->setToolTip(text);
    }
    const bool hint = none && total == 0;
    _stash_hint->setVisible(hint);
    _stash_none->setVisible(none && !hint);
    _stash_scroll->setVisible(!none);
    if (refocus) refocus->setFocus(Qt::OtherFocusReason);
    if (none != _stash_empty || hint != _hint_shown) {
        _stash_empty = none;
        _hint_shown = hint;
        _mode_soon();
    } else if (Kit::phone()) {
        // The phone's stash list takes only its own height.
        _mode_soon();
    }
    Q_UNUSED(ship_id);
}

void FittingPanel::_pick_stash(StashCell* cell)
{
    if (!cell) return;
    if (cell->pointer_press()) cell->clearFocus();
    // Shift-click pins instead of picking; pins belong to the compare.
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) return;
    _picked = cell->item_id();
    _picked_fitted = false;
    _preview = Dict();
    _stamp.clear();
    Q_EMIT inspect_asked(_picked, WellRules::id_text(_ship().value(QStringLiteral("id"))));
    refresh(_snap);
}

void FittingPanel::_drag_from(StashCell* cell)
{
    if (!cell) return;
    // The module is picked while it is dragged, so the wells where it may land glow.
    _picked = cell->item_id();
    _picked_fitted = false;
    _preview = Dict();
    _stamp.clear();
    refresh(_snap);
}

Dict FittingPanel::peek_candidate(const QWidget* source, const QString& token) const
{
    if (!isVisible() || !source || token.isEmpty()) return Dict();
    const StashCell* from = nullptr;
    for (const QPointer<StashCell>& c : _cell_list)
        if (c && c == source) from = c;
    if (!from || from->token() != token) return Dict();
    const Dict ship = _ship();
    const Dict item = _find_stash(token.section(QLatin1Char('|'), 0, 0));
    if (ship.empty() || item.empty() || !WellRules::fittable(Var(item))) return Dict();
    const Dict layout = WellRules::layout_of(Var(ship));
    if (token.section(QLatin1Char('|'), 1) != _home(item, layout)) return Dict();
    if (_tab_filter != QLatin1String("all") && WellRules::id_text(item.value(QStringLiteral("tab"))) != _tab_filter) return Dict();
    if (!StashSort::keep(Var(item), _slot_filter, _search)) return Dict();
    const bool too_big = StashView::class_of(Var(item)) > StashView::class_of(Var(ship));
    if (_fits_only && too_big) return Dict();
    return Dict{{"token", token},
                {"kind", "item"},
                {"item", item},
                {"against", ItemTip::fitted_like(Var(ship), Var(item))},
                {"note", module_need(item, false)},
                {"note_tone", (too_big || !_refusal(item).isEmpty()) ? QStringLiteral("warn") : QStringLiteral("dim")}};
}
