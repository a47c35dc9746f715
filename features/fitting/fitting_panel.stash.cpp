/*
 * Builds the stash bar, the card for an empty stash and the strip of module cells. Each control
 * stores its choice in a field, and _build_stash reads all those fields together to make the cells
 * anew from the snapshot, so the bar, card and strip must exist before it runs. Typing goes
 * through _build_stash_soon, which folds several changes into one rebuild. Clicking or dragging a
 * cell sets the pick that the wells share and then refreshes the panel. Cells do not survive a
 * rebuild, so focus and peeks follow a cell's token instead of its pointer.
 */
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
#include "kit/elide_label.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

// ---------------------------------------------------------------- the stash bar and the empty card

void FittingPanel::_build_stash_bar(QVBoxLayout* page)
{
    _stash_bar = new QWidget(_page);
    _stash_bar->setObjectName(QStringLiteral("StashBar"));
    _stash_bar_lay = new QBoxLayout(QBoxLayout::LeftToRight, _stash_bar);
    _stash_bar_lay->setContentsMargins(0, 0, 0, 0);
    _stash_bar_lay->setSpacing(8);

    _filter_row = new QWidget(_stash_bar);
    _filter_row->setObjectName(QStringLiteral("StashFilterRow"));
    auto* flow = new FlowBox(_filter_row, 6, 4);
    _stash_count = Kit::caps(QStringLiteral("Modules"));
    _stash_count->setObjectName(QStringLiteral("StashCount"));
    _stash_count->setMinimumWidth(76);
    flow->addWidget(_stash_count);
    Array taxonomy;
    for (const StashSort::Category& c : StashSort::family_taxonomy()) {
        Array subs;
        // Each subcategory pair becomes a two-element array, first then second, inside its
        // category's entry.
        for (const StashSort::Pair& s : c.subs) subs << Var(Array{Var(s.first), Var(s.second)});
        taxonomy << KitListFilter::entry(c.key, c.label, subs);
    }
    _filter_pick = Kit::list_filter(QString::fromLatin1(LIST_KEY), taxonomy, QStringLiteral("stash modules"));
    _filter_pick->guard = this;
    _filter_pick->set_pick_width(FIT_PICK_W);
    // Reads the starting choice back from the picker, so the field and the picker agree before the
    // first change signal.
    _slot_filter = StashSort::filter_of(_filter_pick->category, _filter_pick->subcategory);
    connect(_filter_pick, &KitListFilter::changed, this, [this](const QString& cat, const QString& sub) {
        _slot_filter = StashSort::filter_of(cat, sub);
        // A choice made in the picker itself does not count as an opened well; _set_filter sets
        // the flag for the other case.
        _well_open = false;
        _reset_stash_scroll();
        _build_stash(_ship());
        _build_stats(_ship());
    });
    flow->addWidget(_filter_pick);

    _tab_pick = new KitPicker();
    _tab_pick->setObjectName(QStringLiteral("StashTabPick"));
    _tab_pick->setFont(_filter_pick->cat_pick->font());
    _tab_pick->setMinimumWidth(110);
    _tab_pick->addItem(QStringLiteral("Every tab"));
    _tab_pick->setToolTip(Kit::tip(QStringLiteral("Stash tab"), QStringLiteral("shows the modules of one stash tab, or of every tab")));
    _tab_pick->setFocusPolicy(Qt::NoFocus);
    _tab_pick->hide();
    // The activated signal comes only from a user's choice, so the index that _sync_tab_pick sets
    // during a rebuild does not start another one.
    connect(_tab_pick, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // _tab_keys runs parallel to the picker's entries. An index outside it, as with the first
        // entry before any keys are loaded, means every tab.
        _tab_filter = index >= 0 && index < _tab_keys.size() ? _tab_keys[index] : QStringLiteral("all");
        _reset_stash_scroll();
        _build_stash(_ship());
    });
    flow->addWidget(_tab_pick);

    _fits_check = Kit::style_check(new QCheckBox(QStringLiteral("Fits")));
    _fits_check->setObjectName(QStringLiteral("FitsCheck"));
    // The box takes no focus on a click, so a focused cell keeps it and _build_stash can pass it
    // on to the rebuilt cell.
    _fits_check->setFocusPolicy(Qt::NoFocus);
    _fits_check->setToolTip(Kit::tip(QStringLiteral("Fits"), QStringLiteral("shows only modules this ship can take: its class and below")));
    connect(_fits_check, &QCheckBox::toggled, this, [this](bool on) {
        _fits_only = on;
        _build_stash(_ship());
    });
    flow->addWidget(_fits_check);

    _stash_none = Kit::label(QString(), Pal::LABEL_PX);
    _stash_none->setObjectName(QStringLiteral("StashNone"));
    QPalette np = _stash_none->palette();
    np.setColor(QPalette::WindowText, Pal::NEW_DIM);
    _stash_none->setPalette(np);
    _stash_none->setWordWrap(true);
    _stash_none->hide();
    flow->addWidget(_stash_none);
    _stash_bar_lay->addWidget(_filter_row, 1);

    _tools_row = new QWidget(_stash_bar);
    _tools_row->setObjectName(QStringLiteral("StashTools"));
    auto* tools = new QHBoxLayout(_tools_row);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(6);
    tools->addStretch(1);
    _sort_pick = new KitPicker();
    _sort_pick->setObjectName(QStringLiteral("StashSort"));
    _sort_pick->setFont(_filter_pick->cat_pick->font());
    for (const StashSort::Pair& s : StashSort::SORTS) _sort_pick->addItem(QStringLiteral("Sort: ") + s.second, s.first);
    _sort_pick->setToolTip(Kit::tip(QStringLiteral("Sort"), QStringLiteral("orders the stash modules")));
    _sort_pick->setFocusPolicy(Qt::NoFocus);
    connect(_sort_pick, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // The entries were added in the order of SORTS, so the picker's index fits the list. An
        // index out of range gives an empty key, which becomes "newest".
        _sort = StashSort::SORTS.value(index).first;
        if (_sort.isEmpty()) _sort = QStringLiteral("newest");
        _build_stash(_ship());
    });
    tools->addWidget(_sort_pick);
    _reverse = Kit::button(QStringLiteral("Reverse"), StashSort::flip_tip(false), QStringLiteral("toggle"));
    _reverse->setObjectName(QStringLiteral("SortReverse"));
    _reverse->setCheckable(true);
    _reverse->setFocusPolicy(Qt::NoFocus);
    connect(_reverse, &QAbstractButton::toggled, this, [this](bool on) {
        _sort_reversed = on;
        // The tip depends on the direction, so it is set again at each toggle.
        _reverse->setToolTip(StashSort::flip_tip(on));
        _build_stash(_ship());
    });
    tools->addWidget(_reverse);
    _stash_search = new QLineEdit();
    _stash_search->setObjectName(QStringLiteral("StashSearch"));
    _stash_search->setPlaceholderText(QStringLiteral("Search"));
    _stash_search->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    _stash_search->setClearButtonEnabled(true);
    _stash_search->setMinimumWidth(104);
    _stash_search->setToolTip(Kit::tip(QStringLiteral("Search"),
                                       QStringLiteral("finds stash modules by name, slot, grade or faction; drag a module "
                                                      "onto a slot, or pick it and press Fit")));
    connect(_stash_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Trimmed and lowered once here, so "  Laser " is stored as "laser" and a text of blanks
        // alone counts as no search.
        _search = text.trimmed().toLower();
        if (Kit::phone()) _reset_stash_scroll();
        // Waits for the event loop instead of rebuilding the strip at every keystroke.
        _build_stash_soon();
    });
    tools->addWidget(_stash_search);
    _stash_bar_lay->addWidget(_tools_row, 0);
    page->addWidget(_stash_bar);
}

// The card starts hidden; _build_stash shows it only when the stash holds no modules at all, not
// when the filters leave none.
void FittingPanel::_build_stash_hint(QVBoxLayout* page)
{
    auto* hint = new KitPanel(_page);
    hint->setObjectName(QStringLiteral("StashEmpty"));
    auto box = Kit::card_box();
    box->set_content_margins(QMarginsF(12, 2, 12, 2));
    hint->set_box(box);
    auto* outer = new QHBoxLayout(hint);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QWidget(hint);
    row->setObjectName(QStringLiteral("Row"));
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(10);
    TipLabel* title = Kit::label(STASH_EMPTY_TITLE, Pal::BODY_PX);
    title->setObjectName(QStringLiteral("Title"));
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, Pal::NEW_TEXT);
    title->setPalette(tp);
    lay->addWidget(title);
    auto* why = new ElideLabel(STASH_EMPTY_WHY);
    why->setObjectName(QStringLiteral("Why"));
    why->setProperty("may_elide", true);
    why->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    QPalette wp = why->palette();
    wp.setColor(QPalette::WindowText, Pal::NEW_MID);
    why->setPalette(wp);
    // The label may be cut short in a narrow row, so its tip carries the whole sentence.
    why->setToolTip(STASH_EMPTY_WHY);
    why->setMinimumWidth(40);
    lay->addWidget(why, 1);
    _hint_market = Kit::button(QStringLiteral("Open Market"), Kit::tip(QStringLiteral("Open Market"), QStringLiteral("buy modules to fit")),
                               QStringLiteral("quiet"), nullptr, QStringLiteral("storefront"));
    _hint_market->setObjectName(QStringLiteral("OpenMarket"));
    Kit::slim(_hint_market);
    connect(_hint_market, &QAbstractButton::clicked, this, &FittingPanel::market_asked);
    lay->addWidget(_hint_market);
    outer->addWidget(row);
    hint->setMaximumHeight(int(CELL + 4));
    _stash_hint = hint;
    hint->hide();
    page->addWidget(hint);
}

// ---------------------------------------------------------------- the strip

Dict FittingPanel::_find_stash(const QString& item_id) const
{
    // Looks in the current snapshot, so an id that was picked earlier may no longer be found;
    // callers test for an empty Dict.
    return StashView::find(_snap.get_array(QStringLiteral("stash")), item_id);
}

// Gives the focused cell's token, or an empty text when the focus is elsewhere. A pointer would
// not do, because the rebuild that asks for it destroys the cell.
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

// Folds requests together: three keystrokes before the deferred call runs set the flag once and
// cause one rebuild, which uses the last search text.
void FittingPanel::_build_stash_soon()
{
    if (_stash_due) return;
    _stash_due = true;
    // The panel may be destroyed before the deferred call runs; the QPointer is then null and the
    // call does nothing.
    QPointer<FittingPanel> guard(this);
    engine::defer([guard] {
        if (!guard) return;
        // Cleared before the build, so a request made during the build is scheduled and not lost.
        guard->_stash_due = false;
        guard->_build_stash(guard->_ship());
    });
}

void FittingPanel::_sync_tab_pick()
{
    const StashView::Tabs tabs = StashView::tabs(_snap.value(QStringLiteral("stash_tabs")));
    // When the chosen tab is gone from the snapshot the filter falls back to "all"; otherwise the
    // strip would be filtered by a tab that can no longer be chosen.
    if (!tabs.keys.contains(_tab_filter)) _tab_filter = QStringLiteral("all");
    // Refills the picker only when keys or entries differ, since this runs at every stash build.
    if (tabs.keys != _tab_keys || tabs.entries != _tab_entries) {
        _tab_keys = tabs.keys;
        _tab_entries = tabs.entries;
        const QSignalBlocker block(_tab_pick);
        _tab_pick->clear();
        _tab_pick->addItems(_tab_entries);
    }
    const QSignalBlocker block(_tab_pick);
    // indexOf gives -1 for a missing key, which becomes 0, the first entry.
    _tab_pick->setCurrentIndex(std::max(0, int(_tab_keys.indexOf(_tab_filter))));
    _tab_pick->setVisible(tabs.grid_tabs() > 0);
}

// Sets the filter from code, as a well press does, and moves the picker along so that it shows the
// same choice.
void FittingPanel::_set_filter(const QString& key, bool reveal)
{
    _slot_filter = key;
    _well_open = key != QLatin1String("all");
    const StashSort::Pair pair = StashSort::pair_of(key);
    _filter_pick->pick(pair.first, pair.second);
    // The scroll stays in one case only: on a phone when reveal is false. In the other three
    // combinations the strip starts from its beginning.
    if (!(Kit::phone() && !reveal)) _reset_stash_scroll();
    _build_stash(_ship());
}

// Throws away all cells and makes new ones from the snapshot and the filter fields, then decides
// whether the strip, the "no match" text or the empty card is shown.
void FittingPanel::_build_stash(const Dict& ship)
{
    // Must be read before the cells are removed, as hiding the focused cell takes its focus away.
    const QString focus = _focus_key();
    // The cast is unchecked: it relies on the strip's layout being a FlowBox.
    auto* flow = static_cast<FlowBox*>(_stash_row->layout());
    while (QLayoutItem* item = flow->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // A dwell that holds this cell sees it is going.
            w->setProperty("being_freed", true);
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    _cell_list.clear();
    // Comes before the filters are gathered, because it may reset _tab_filter to "all".
    _sync_tab_pick();
    const Array stash = _snap.get_array(QStringLiteral("stash"));
    // Counts the stash before filtering, which later tells an empty stash from filters that match
    // nothing.
    const int total = StashView::total(stash);
    StashView::Filters f;
    f.slot = _slot_filter;
    f.tab = _tab_filter;
    f.fits_only = _fits_only;
    f.sort = _sort;
    f.reversed = _sort_reversed;
    f.search = _search;
    // Without a ship no cells are made, even if the stash holds modules.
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
        // Gives the cell what the ship has fitted of the same sort, to compare the module against.
        cell->fields.against = Var(ItemTip::fitted_like(Var(ship), Var(item)));
        cell->fields.note = module_need(item, false);
        // A module that is too big or refused gets the warning colour. peek_candidate applies the
        // same test, so change both together.
        cell->fields.note_tone = too_big || !_refusal(item).isEmpty() ? QColor(Pal::FLARE) : QColor(Pal::NEW_DIM);
        cell->setToolTip(module_tip(item, false));
        cell->set_too_big(too_big);
        // Only a stash pick marks a cell; a fitted pick is marked on its well instead.
        cell->set_picked(!_picked_fitted && !_picked.isEmpty() && cell->item_id() == _picked);
        cell->setProperty("workspace_peek_subject", cell->token());
        cell->drag_began = [this, cell] { _drag_from(cell); };
        cell->unfit_accepts = [this](const QString& id) { return _can_unfit(id); };
        cell->unfit = [this](const QString& id) { _unfit(id); };
        connect(cell, &QAbstractButton::clicked, this, [this, cell] { _pick_stash(cell); });
        flow->addWidget(cell);
        // The rebuilt cell is found by token, which includes the home well, so a module whose home
        // has changed does not get the focus back.
        if (!focus.isEmpty() && cell->token() == focus) refocus = cell;
    }
    const bool none = view.isEmpty();
    if (total > 0) {
        // The filter's own text is used only when it is active and nothing is searched for; with a
        // search, the filter may not be the reason for the empty strip.
        const QString text = _filter_pick->active() && _search.isEmpty() ? _filter_pick->empty_text() : QStringLiteral("No match");
        _stash_none->setText(text);
        _stash_none->setToolTip(text);
    }
    // With 0 modules in the stash the card shows; with 12 modules and none left by the filters the
    // text shows; with at least one match the strip shows.
    const bool hint = none && total == 0;
    _stash_hint->setVisible(hint);
    _stash_none->setVisible(none && !hint);
    _stash_scroll->setVisible(!none);
    // Waits until the scroll area's visibility is settled, because a hidden widget cannot take
    // keyboard focus at once.
    if (refocus) refocus->setFocus(Qt::OtherFocusReason);
    // The mode is worked out again only when the strip turns empty or filled or the card comes or
    // goes.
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
    // A pointer press leaves no focus on the cell, while a pick made by keyboard keeps it, so
    // _build_stash can restore it.
    if (cell->pointer_press()) cell->clearFocus();
    // Shift-click pins instead of picking; pins belong to the compare.
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) {
        pin(cell->item_id());
        // Leaves before the pick, preview and request are touched, so pinning does not disturb the
        // module now picked.
        return;
    }
    _picked = cell->item_id();
    _picked_fitted = false;
    // A kept answer shows at once; the click asks again all the same.
    _fp->_preview = _fp->_cached(_picked);
    _stamp.clear();
    _fp->_request(_picked);
    Q_EMIT inspect_asked(_picked, WellRules::id_text(_ship().value(QStringLiteral("id"))));
    refresh(_snap);
}

void FittingPanel::_drag_from(StashCell* cell)
{
    if (!cell) return;
    // The module is picked while it is dragged, so the wells where it may land glow.
    _picked = cell->item_id();
    _picked_fitted = false;
    // Unlike a click, a drag asks for no preview and sends no inspect signal; the old preview goes
    // because it may belong to another module.
    _fp->_preview = Dict();
    _stamp.clear();
    refresh(_snap);
}

// Describes the cell under a peek, or gives an empty Dict as soon as the cell, its module or the
// filters no longer bear it out. It repeats the strip's conditions because the state may have
// changed since the cell was made.
Dict FittingPanel::peek_candidate(const QWidget* source, const QString& token) const
{
    if (!isVisible() || !source || token.isEmpty()) return Dict();
    const StashCell* from = nullptr;
    // The source pointer is only compared with the live cells, not followed, so it need not point
    // to a widget that still exists.
    for (const QPointer<StashCell>& c : _cell_list)
        if (c && c == source) from = c;
    if (!from || from->token() != token) return Dict();
    const Dict ship = _ship();
    // The token is the item's id, a bar and the home well; the part before the first bar is the
    // id.
    const Dict item = _find_stash(token.section(QLatin1Char('|'), 0, 0));
    if (ship.empty() || item.empty() || !WellRules::fittable(Var(item))) return Dict();
    const Dict layout = WellRules::layout_of(Var(ship));
    // A preview reply can change a module's home after the cell was made; the token then names the
    // old well and the peek is dropped.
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
