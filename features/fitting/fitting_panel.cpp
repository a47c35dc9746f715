/*
 * Builds the fitting sheet's widgets once and refills them from the latest snapshot. refresh()
 * stores the snapshot, drops stale pins, updates the preview state and rebuilds only when
 * stamp_of() differs from the stored _stamp, so clearing _stamp makes the next refresh that gets
 * that far rebuild. Opening picks the ship to show and restores scroll positions; hiding suspends
 * the preview and reports the close once per opening. Changes of size only ask for a new layout
 * through _mode_soon().
 */
#include "fitting/fitting_panel.h"

#include "art/module_card.h"
#include "art/stash_sort.h"
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/node.h"
#include "fitting/fit_reset_notice.h"
#include "fitting/fitting_modes.h"
#include "fitting/fitting_stage.h"
#include "fitting/item_card.h"
#include "fitting/pad_input.h"
#include "fitting/stat_sheet.h"
#include "fitting/stat_ledger.h"
#include "fitting/thumb_bar.h"
#include "fitting/unfit_zone.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_motion.h"
#include "kit/kit_picker.h"
#include "kit/kit_tween.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/ui_guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

FittingPanel::FittingPanel(QWidget* parent) : KitPanel(parent)
{
    // The preview state reaches back into this sheet by reference, and its asks leave as the
    // preview_asked signal. It is made before the handlers below, which use _fp without a null
    // check.
    _fp = std::make_unique<FitPreview>(
        *this, [] { return engine::now_msec(); },
        [this](const QString& ship, const QString& item, const QString& swaps) { Q_EMIT preview_asked(ship, item, swaps); });
    setObjectName(QStringLiteral("FittingPanel"));
    set_box(Kit::frame_box(true));
    for (int i = 0; i < StashSort::FILTERS.size(); ++i) _filter_buttons.insert(StashSort::FILTERS[i].first, i);
    _build();
    // The pad's Y button pins like the pin key.
    connect(&PadInput::port(), &PadInput::pressed, this, [this](const QString& button) {
        if (button != QLatin1String("y") || !isVisible()) return;
        // The item wanted for a preview goes before the picked one. A fitted pick is passed over,
        // because refresh() lets go of pins that _find_stash() does not find.
        const QString target = !_fp->_want.isEmpty() ? _fp->_want : (!_picked_fitted ? _picked : QString());
        if (!target.isEmpty()) pin(target);
    });
    hide();
    Kit::place(this, QStringLiteral("fitting"));
    // An item card opened without a room of its own asks this sheet for inspector_room.
    engine::Groups::add(this, QString::fromLatin1(ItemCard::ROOM_GROUP));
    _mode_soon();
}

FittingPanel::~FittingPanel()
{
    // The stat details stand on the window; they go with the sheet.
    delete _stat_details.data();
}

// ---------------------------------------------------------------- building

void FittingPanel::_build()
{
    _root = new QVBoxLayout(this);
    _root->setContentsMargins(16, 12, 16, 12);
    _root->setSpacing(10);
    _build_head_row();

    _phone_loading = Kit::label(StatLedger::LOADING_WORDS, Pal::LABEL_PX);
    _phone_loading->setObjectName(QStringLiteral("PhonePreviewLoading"));
    _phone_loading->setAccessibleName(StatLedger::LOADING_WORDS);
    _phone_loading->hide();
    _root->addWidget(_phone_loading);

    _panes = new QWidget(this);
    _panes->setObjectName(QStringLiteral("Panes"));
    _panes_lay = new QHBoxLayout(_panes);
    _panes_lay->setContentsMargins(0, 0, 0, 0);
    _panes_lay->setSpacing(int(STACK_GAP));
    _root->addWidget(_panes, 1);
    // _build_page() adds its scroll area to the row itself, while _build_stats_column() leaves
    // that to the line after it. Keep this order, or the stat column lands before the page.
    _build_page();
    _build_stats_column();
    _panes_lay->addWidget(_stats_scroll, 0);

    _thumb = new ThumbBar(this);
    _thumb->hide();
    _thumb->pin->hide();
    connect(_thumb, &ThumbBar::back_pressed, this, [this] { _thumb_back(); });
    connect(_thumb, &ThumbBar::pin_pressed, this, [this] {
        if (!_picked.isEmpty() && !_picked_fitted) pin(_picked);
    });
    connect(_thumb, &ThumbBar::commit_pressed, this, [this] { _commit_now(); });
    _root->addWidget(_thumb);
    _build_foot();
    // Presses and releases anywhere in the sheet: a click outside the focused field lets it go.
    qApp->installEventFilter(this);
}

void FittingPanel::_build_head_row()
{
    _head = new QWidget(this);
    _head->setObjectName(QStringLiteral("FittingHead"));
    _head_lay = new QHBoxLayout(_head);
    _head_lay->setContentsMargins(0, 0, 0, 0);
    _head_lay->setSpacing(14);
    TipLabel* title = Kit::caps_title(QStringLiteral("Fitting"));
    title->setObjectName(QStringLiteral("Title"));
    _head_lay->addWidget(title, 0, Qt::AlignVCenter);

    _ship_scroll = new QScrollArea(_head);
    _ship_scroll->setObjectName(QStringLiteral("ShipTabStrip"));
    _ship_scroll->setFrameShape(QFrame::NoFrame);
    _ship_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _ship_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _ship_scroll->setWidgetResizable(true);
    _ship_scroll->setMinimumHeight(36);
    _ship_scroll->viewport()->setAutoFillBackground(false);
    _ships = new QWidget();
    _ships->setObjectName(QStringLiteral("ShipTabs"));
    auto* tabs = new QHBoxLayout(_ships);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(2);
    tabs->addStretch(1);
    _ship_scroll->setWidget(_ships);
    // QScrollArea::setWidget() turns the widget's background fill on, so it is turned off after
    // that call and not before. The page, the stash row and the stat grid follow the same order.
    _ships->setAutoFillBackground(false);
    // The strip and the row inside it are both watched. A resize of the strip refits the phone
    // tabs and trims, while a resize or layout request of the row only trims; eventFilter() tells
    // them apart by object.
    _ship_scroll->installEventFilter(this);
    _ships->installEventFilter(this);
    connect(_ship_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { _trim_ship_strip(); });
    connect(_ship_scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { _trim_ship_strip_soon(); });
    _head_lay->addWidget(_ship_scroll, 1);

    _phone_filters = Kit::button(QStringLiteral("Filters"),
                                 Kit::tip(QStringLiteral("Filters"), QStringLiteral("show the module filters and stash")),
                                 QStringLiteral("quiet"));
    _phone_filters->setObjectName(QStringLiteral("FittingFilters"));
    _phone_filters->hide();
    connect(_phone_filters, &QAbstractButton::clicked, this, [this] { _reset_stash_scroll(); });
    _head_lay->addWidget(_phone_filters, 0, Qt::AlignVCenter);

    _close = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes Fitting"), QStringLiteral("Esc")),
                         QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    _close->setObjectName(QStringLiteral("Close"));
    _close->setFixedSize(34, 34);
    Kit::bind_workspace_title_close(_close, this, [this] { hide_panel(); });
    _head_lay->addWidget(_close, 0, Qt::AlignVCenter);
    _root->addWidget(_head);
}

void FittingPanel::_build_page()
{
    _page_scroll = new QScrollArea(_panes);
    _page_scroll->setObjectName(QStringLiteral("FittingPage"));
    _page_scroll->setFrameShape(QFrame::NoFrame);
    _page_scroll->setWidgetResizable(true);
    _page_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _page_scroll->viewport()->setAutoFillBackground(false);
    Kit::edge_fade(_page_scroll);
    _page = new QWidget();
    _page->setObjectName(QStringLiteral("PageBody"));
    _page_lay = new QVBoxLayout(_page);
    _page_lay->setContentsMargins(0, 0, 0, 0);
    _page_lay->setSpacing(8);

    _notice = new FitResetNotice(_page);
    connect(_notice, &FitResetNotice::seen_now, this, [this] {
        // The notice only signals; the order to the server leaves from here.
        Q_EMIT order_asked(Dict{{"op", "fit_reset_seen"}});
        // The wide mode sized the stage by the notice's height.
        _mode_soon();
    });
    _page_lay->addWidget(_notice);

    _body = new QWidget(_page);
    _body->setObjectName(QStringLiteral("FittingBody"));
    _body_lay = new QBoxLayout(QBoxLayout::TopToBottom, _body);
    _body_lay->setContentsMargins(0, 0, 0, 0);
    _body_lay->setSpacing(int(STACK_GAP));
    _stage = new FittingStage(_body);
    _body_lay->addWidget(_stage);
    // The slots stand inside the stage's own tray and not in the page's layout, so they go
    // wherever the stage places that tray.
    _tray_col = new QWidget(_stage->tray);
    _tray_col->setObjectName(QStringLiteral("TrayColumn"));
    _tray_col_lay = new QVBoxLayout(_tray_col);
    _tray_col_lay->setContentsMargins(0, 0, 0, 0);
    _tray_col_lay->setSpacing(6);
    _slots_box = new QWidget(_tray_col);
    _slots_box->setObjectName(QStringLiteral("SlotGrid"));
    _slots_grid = new QGridLayout(_slots_box);
    _slots_grid->setContentsMargins(0, 0, 0, 0);
    _slots_grid->setHorizontalSpacing(int(GROUP_GAP));
    _slots_grid->setVerticalSpacing(7);
    _tray_col_lay->addWidget(_slots_box, 0, Qt::AlignLeft);
    _stage->tray_lay->addWidget(_tray_col);
    // The body keeps to its least height; the spare height of the page goes to the stash list.
    _body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    _page_lay->addWidget(_body);

    // The item strip: filled by the pick's builder; hidden while nothing is picked.
    _card_box = new QWidget(_page);
    _card_box->setObjectName(QStringLiteral("ItemStrip"));
    _card_box->hide();
    _page_lay->addWidget(_card_box);

    _build_stash_bar(_page_lay);
    _stash_scroll = new QScrollArea(_page);
    _stash_scroll->setObjectName(QStringLiteral("StashList"));
    _stash_scroll->setFrameShape(QFrame::NoFrame);
    _stash_scroll->setWidgetResizable(true);
    _stash_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One row of cells keeps its height however short the page gets; the stretch given when the
    // list is added hands it the spare height.
    _stash_scroll->setMinimumHeight(int(CELL + 4));
    _stash_scroll->viewport()->setAutoFillBackground(false);
    _stash_row = new QWidget();
    _stash_row->setObjectName(QStringLiteral("StashRow"));
    new FlowBox(_stash_row, 6, 6);
    _stash_scroll->setWidget(_stash_row);
    _stash_row->setAutoFillBackground(false);
    _page_lay->addWidget(_stash_scroll, 1);
    _build_stash_hint(_page_lay);
    _page_lay->addStretch(0);

    auto accepts = [this](const QString& id) { return _can_unfit(id); };
    auto unfit = [this](const QString& id) { _unfit(id); };
    // The viewport, the row of cells on it and the bar share one test and one action, so the empty
    // part of the list takes an item back just as the cells and the bar do.
    new UnfitZone(_stash_scroll->viewport(), accepts, unfit);
    new UnfitZone(_stash_row, accepts, unfit);
    new UnfitZone(_stash_bar, accepts, unfit);

    _page_scroll->setWidget(_page);
    _page->setAutoFillBackground(false);
    // A resize of either the scroll area or its content asks for the mode again, since the page's
    // height can change while the sheet's size stays the same.
    _page_scroll->installEventFilter(this);
    _page->installEventFilter(this);
    _panes_lay->addWidget(_page_scroll, 1);
}

void FittingPanel::_build_foot()
{
    _foot = new QWidget(this);
    _foot->setObjectName(QStringLiteral("FittingFoot"));
    auto* row = new QHBoxLayout(_foot);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    TipButton* stash = Kit::button(QStringLiteral("Stash"), Kit::tip(QStringLiteral("Stash"), QStringLiteral("opens the stash tabs")),
                                   QStringLiteral("quiet"), nullptr, QStringLiteral("package"));
    stash->setObjectName(QStringLiteral("OpenStash"));
    connect(stash, &QAbstractButton::clicked, this, &FittingPanel::stash_asked);
    row->addWidget(stash, 0, Qt::AlignTop);
    _tools = new QWidget(_foot);
    _tools->setObjectName(QStringLiteral("FitTools"));
    // The tools flow ends at the foot's right edge and wraps onto more lines when narrow.
    auto* tools = new FlowBox(_tools, 6, 4);
    tools->set_align_end(true);
    row->addWidget(_tools, 1);
    _root->addWidget(_foot);
}

void FittingPanel::_build_stats_column()
{
    _stats_scroll = new QScrollArea(_panes);
    _stats_scroll->setObjectName(QStringLiteral("StatColumn"));
    _stats_scroll->setFrameShape(QFrame::NoFrame);
    _stats_scroll->setWidgetResizable(true);
    _stats_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt's own bar stays off here. eventFilter() calls _sync_stats_bar() when the column or its
    // grid is resized and when the grid asks for a new layout.
    _stats_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _stats_scroll->viewport()->setAutoFillBackground(false);
    _stats_box = new QWidget();
    _stats_box->setObjectName(QStringLiteral("StatGrid"));
    _stats_grid = new QGridLayout(_stats_box);
    _stats_grid->setContentsMargins(0, 0, 0, 0);
    _stats_grid->setSpacing(6);
    _stats_grid->setAlignment(Qt::AlignTop);
    _stats_scroll->setWidget(_stats_box);
    _stats_box->setAutoFillBackground(false);
    _stats_scroll->installEventFilter(this);
    _stats_box->installEventFilter(this);
    _build_stats_bar();
}

// ---------------------------------------------------------------- the shown ship

Dict FittingPanel::_ship() const
{
    // Three passes find the ship: the remembered id, then the one marked selected, then the first
    // entry that is a dictionary. The last two write the id they found into _ship_id although the
    // method is const, so a call can change which ship the sheet stands on. An empty remembered id
    // matches nothing, even a ship without an id. Without ships the result is an empty dictionary.
    const Array ships = _snap.get_array(QStringLiteral("ships"));
    for (const Var& r : ships)
        if (r.is_dict() && WellRules::id_text(r.get(QStringLiteral("id"))) == _ship_id && !_ship_id.isEmpty()) return r.dict();
    for (const Var& r : ships)
        if (r.is_dict() && r.get_bool(QStringLiteral("selected"))) {
            const_cast<FittingPanel*>(this)->_ship_id = WellRules::id_text(r.get(QStringLiteral("id")));
            return r.dict();
        }
    for (const Var& r : ships)
        if (r.is_dict()) {
            const_cast<FittingPanel*>(this)->_ship_id = WellRules::id_text(r.get(QStringLiteral("id")));
            return r.dict();
        }
    return Dict();
}

// The flag is the outer loop, so an active ship anywhere in the list goes before a selected one:
// with A selected and B active, B is returned even if A comes first. The result is empty if
// neither flag is set.
QString FittingPanel::_active_ship_id() const
{
    const Array ships = _snap.get_array(QStringLiteral("ships"));
    for (const char* flag : {"active", "selected"})
        for (const Var& r : ships)
            if (r.is_dict() && r.get_bool(QString::fromLatin1(flag))) return WellRules::id_text(r.get(QStringLiteral("id")));
    return QString();
}

bool FittingPanel::_ship_known(const QString& id) const
{
    if (id.isEmpty()) return false;
    for (const Var& r : _snap.get_array(QStringLiteral("ships")))
        if (r.is_dict() && WellRules::id_text(r.get(QStringLiteral("id"))) == id) return true;
    return false;
}

// The pilot's own name for the ship goes first, then its plain name; "Ship" stands in when the
// value is not a dictionary.
QString FittingPanel::ship_display_name(const Var& ship)
{
    const QString custom = ship.is_dict() ? ship.get_text(QStringLiteral("custom_name")) : QString();
    if (!custom.isEmpty()) return custom;
    return ship.is_dict() ? ship.get_text(QStringLiteral("name"), QStringLiteral("Ship")) : QStringLiteral("Ship");
}

// ---------------------------------------------------------------- opening and hiding

void FittingPanel::open_panel(bool resume, const QString& ship_id)
{
    // An id that the snapshot does not hold is treated like no id, and the active ship is picked
    // instead.
    _fp->_workspace_cached = false;
    const bool exact = _ship_known(ship_id);
    const QString pick = exact ? ship_id : _active_ship_id();
    // The old view is kept if its ship still exists and is the one picked, or if no known ship was
    // asked for and the active ship is the one noted at suspension. Say the pilot was looking at A
    // while B was active: reopening without an id keeps A as long as B is still active, and goes
    // to C once C is.
    const bool same = resume && _ship_known(_ship_id) &&
                      (pick == _ship_id || (!exact && pick == _workspace_active_ship && !pick.isEmpty()));
    if (!same) {
        if (resume) {
            _picked.clear();
            _picked_fitted = false;
            _page_scroll->verticalScrollBar()->setValue(0);
            _stats_scroll->verticalScrollBar()->setValue(0);
        }
        if (!pick.isEmpty()) _ship_id = pick;
        // An empty _shown_ship tells _rebuild() that no ship was on show before, so the new one
        // appears without the slide. The cleared stamp makes the refresh below rebuild.
        _shown_ship.clear();
        _stamp.clear();
        _fp->_clear_preview_state();
    }
    _fp->_workspace_suspended = false;
    _closed_told = false;
    int page = 0, stats = 0, list = 0;
    // The offsets are read before the sheet is shown and refreshed, because a rebuild can change
    // the scroll ranges and so move the bars.
    _note_offsets(&page, &stats, &list);
    show();
    raise();
    // This has to follow show(), since refresh() only stores the snapshot while the sheet is
    // hidden.
    refresh(_snap);
    if (same) _fp->_ask_missing();
    if (same && (page || stats || list)) {
        // A scroll bar clamps its value to its range, so the offsets are set a frame later, when
        // the layout has had time to settle. The token drops this step if another restore was
        // started meanwhile; the guard and the ship check drop it if the sheet is gone, hidden or
        // on another ship.
        const int token = ++restore_token_;
        const QString on = _ship_id;
        QPointer<FittingPanel> guard(this);
        engine::FrameLoop::instance().next_frame([guard, token, on, page, stats, list] {
            if (!guard || guard->restore_token_ != token || !guard->isVisible() || guard->_ship_id != on) return;
            guard->_page_scroll->verticalScrollBar()->setValue(page);
            guard->_stats_scroll->verticalScrollBar()->setValue(stats);
            guard->_stash_scroll->verticalScrollBar()->setValue(list);
        });
    }
    _stage->resume_view();
    _mode_soon();
}

void FittingPanel::_note_offsets(int* page, int* stats, int* list) const
{
    *page = _page_scroll->verticalScrollBar()->value();
    *stats = _stats_scroll->verticalScrollBar()->value();
    *list = _stash_scroll->verticalScrollBar()->value();
}

void FittingPanel::hide_panel()
{
    // A shown sheet suspends and says so as it hides (hideEvent); a hidden one does it here.
    if (!isHidden()) hide();
    // If hide() has already brought hideEvent() here, this second call finds both flags set and
    // does nothing more.
    _closing();
}

void FittingPanel::_closing()
{
    // Suspending and telling have a flag each, because the sheet can be suspended through
    // workspace_suspend() alone; the close is then still reported when it hides. open_panel()
    // resets both flags.
    workspace_suspend();
    if (_closed_told) return;
    _closed_told = true;
    Q_EMIT closed();
}

void FittingPanel::hideEvent(QHideEvent* event)
{
    // Qt also sends this event when a parent is hidden, but isHidden() is then still false for the
    // sheet, so that does not count as closing it.
    KitPanel::hideEvent(event);
    // Hidden by the workspace (Escape, another screen) as by its own Close.
    if (isHidden()) _closing();
}

void FittingPanel::workspace_suspend()
{
    if (_fp->_workspace_suspended) return;
    _fp->_workspace_suspended = true;
    // open_panel() compares this with the active ship at the next opening to decide whether the
    // old view still fits.
    _workspace_active_ship = _active_ship_id();
    // The widgets may still show the preview that is dropped below, so the stamp goes too and the
    // next refresh draws the plain fit.
    if (!_fp->_preview.empty() || !_fp->_hover.isEmpty()) _stamp.clear();
    _fp->_preview = Dict();
    _fp->_hover.clear();
    _fp->_want.clear();
    _fp->_dwell = FitPreview::Dwell();
    _fp->_queued = FitPreview::Ask();
    // An answer to an ask made before the suspension is dropped when it comes.
    if (_fp->_in_flight.on) _fp->_in_flight.stale = true;
    _fp->_loading = false;
    _close_stat_details();
    _stop_slide();
    if (Kit::phone()) _stage->release_view();
}

void FittingPanel::workspace_resume_layout() { _fp->_workspace_suspended = false; }

void FittingPanel::workspace_cache_only() { _fp->_workspace_cached = true; }

void FittingPanel::_reset_picks()
{
    _picked.clear();
    _picked_fitted = false;
    // The list keeps two entries even when nothing is pinned, because refresh() reads both by
    // index.
    _pins = QStringList{QString(), QString()};
    _vs_pin = Dict();
    _ledger_all = false;
}

void FittingPanel::workspace_release()
{
    _fp->_workspace_cached = false;
    // Suspending comes first because it writes _workspace_active_ship, which is cleared below. It
    // returns at once if the sheet is already suspended, and releases the stage only on a phone,
    // so the stage is released again at the end in every case.
    workspace_suspend();
    _reset_picks();
    _ship_id.clear();
    _workspace_active_ship.clear();
    _shown_ship.clear();
    _stamp.clear();
    _well_open = false;
    _tab_filter = QStringLiteral("all");
    _tab_pick->setCurrentIndex(0);
    {
        // The blocker keeps the field from signalling its change, so no filter handler runs
        // halfway through the reset. _search has to be cleared by hand for the same reason.
        const QSignalBlocker block(_stash_search);
        _stash_search->clear();
    }
    _search.clear();
    _page_scroll->verticalScrollBar()->setValue(0);
    _stats_scroll->verticalScrollBar()->setValue(0);
    _stash_scroll->verticalScrollBar()->setValue(0);
    if (_fit_name) _fit_name->clear();
    if (_ship_name) _ship_name->clear();
    _ship_name_baseline.clear();
    _stage->release_view();
}

void FittingPanel::take_ship(const QString& ship_id)
{
    // A hidden sheet does not follow the switch; open_panel() chooses the ship then.
    if (!isVisible() || ship_id.isEmpty() || ship_id == _ship_id) return;
    // _shown_ship keeps the old id on purpose of the rebuild: _rebuild() sees the two differ and
    // slides the stage, unlike after open_panel(), which clears it.
    _ship_id = ship_id;
    _close_stat_details();
    _picked.clear();
    _picked_fitted = false;
    _fp->_preview = Dict();
    _stamp.clear();
    refresh(_snap);
}

// ---------------------------------------------------------------- refresh

Array FittingPanel::stamp_of(const Dict& snap, const Dict& ship, const QString& picked, const Dict& preview)
{
    // The values stand in a fixed order and refresh() compares the whole array, so a field that a
    // rebuild draws must be listed here or its change goes unnoticed until another one differs. A
    // null is replaced by its fallback where one is given: a null scrip and a scrip of 0 make the
    // same stamp and cause no rebuild.
    auto or_value = [](const Var& v, const Var& fallback) { return v.is_null() ? fallback : v; };
    const Dict region = snap.get_dict(QStringLiteral("region"));
    Array parts;
    parts << Var(WellRules::id_text(ship.value(QStringLiteral("id")))) << Var(picked)
          << or_value(ship.value(QStringLiteral("fitted")), Var(Array())) << or_value(ship.value(QStringLiteral("stats")), Var(Dict()))
          << or_value(snap.value(QStringLiteral("stash")), Var(Array())) << or_value(preview.value(QStringLiteral("item")), Var(QString()))
          << or_value(ship.value(QStringLiteral("in_space")), Var(true)) << or_value(ship.value(QStringLiteral("insured")), Var(false))
          << or_value(ship.value(QStringLiteral("insure_cost")), Var(0))
          << or_value(ship.value(QStringLiteral("reinsure_gain")), Var(false))
          << or_value(snap.value(QStringLiteral("fittings")), Var(Array())) << or_value(snap.value(QStringLiteral("scrip")), Var(0))
          << or_value(ship.value(QStringLiteral("custom_name")), Var(QString()))
          << or_value(ship.value(QStringLiteral("tempo")), Var(false)) << or_value(ship.value(QStringLiteral("slots")), Var(Dict()))
          << snap.value(QStringLiteral("fit_reset"))
          // What the sheet also shows: the stash tabs, the berth and the free port, the
          // insurance term and payouts, and the stat definitions.
          << snap.value(QStringLiteral("stash_tabs")) << snap.value(QStringLiteral("berth_here"))
          << region.value(QStringLiteral("free_port")) << ship.value(QStringLiteral("insure_minutes"))
          << ship.value(QStringLiteral("insure_pays")) << ship.value(QStringLiteral("reinsure_pays"))
          << snap.value(QStringLiteral("stat_meta"));
    return parts;
}

void FittingPanel::refresh(const Dict& snap)
{
    // Stored even while hidden, so that open_panel() can refresh from the latest snapshot.
    _snap = snap;
    ModuleCard::set_stat_meta(snap.value(QStringLiteral("stat_meta")));
    if (!isVisible() || snap.empty()) return;
    // _ship() may settle _ship_id, which the rebuild relies on, so it runs before anything else
    // looks at the ship.
    const Dict ship = _ship();
    // Pins whose module left the stash are let go, B moving up to A.
    for (int i = 0; i < 2; ++i)
        if (!_pins[i].isEmpty() && _find_stash(_pins[i]).empty()) _pins[i].clear();
    if (_pins[0].isEmpty() && !_pins[1].isEmpty()) _pins = QStringList{_pins[1], QString()};
    _fp->upkeep(snap, ship);
    // A rebuild would replace widgets under the pilot's typing, so it waits, while the pins and
    // the preview above are kept up. The new stamp is not stored yet, so the first refresh after
    // editing still sees the difference.
    if (UiGuard::editing(this)) return;
    const Array stamp = stamp_of(snap, ship, _picked, _fp->_preview);
    if (stamp == _stamp) return;
    _stamp = stamp;
    _rebuild(ship);
}

void FittingPanel::_rebuild(const Dict& ship)
{
    ++rebuilds_;
    _notice->build(_snap, Kit::phone());
    // Tells the tab builder whether the ship differs from the one drawn last.
    _build_ships(_shown_ship != _ship_id);
    _build_head(ship);
    _build_tools(ship);
    _build_slots(ship);
    _build_stats(ship);
    _build_card(ship);
    _build_stash(ship);
    _mode_soon();
    if (!_shown_ship.isEmpty() && _shown_ship != _ship_id) {
        int old_place = -1, new_place = -1;
        const Array ships = _snap.get_array(QStringLiteral("ships"));
        for (int i = 0; i < ships.size(); ++i) {
            const QString id = WellRules::id_text(ships[i].get(QStringLiteral("id")));
            if (id == _shown_ship) old_place = i;
            if (id == _ship_id) new_place = i;
        }
        // The step is the distance between the two tabs: from index 0 to 2 it is 2, and back it is
        // -2. If either ship is no longer in the list it is 0, which gives no sideways movement.
        _switch_hero(old_place < 0 || new_place < 0 ? 0 : new_place - old_place);
    }
    // Set last, because both the tab builder's argument and the slide above compare it with
    // _ship_id.
    _shown_ship = _ship_id;
}

// ---------------------------------------------------------------- the ship switch slide

void FittingPanel::_stop_slide()
{
    // The tween is stopped before the shift is cleared, so that a later step cannot move the stage
    // off its place again.
    if (_switch_tween) _switch_tween->stop();
    _switch_tween = nullptr;
    _stage->clear_shift();
}

void FittingPanel::_switch_hero(int step)
{
    _stop_slide();
    if (Kit::_still_ui() || !isVisible()) return;
    // Only the sign of the step counts: three tabs to the right slide as far as one.
    const double from = SWITCH_SLIDE * (step > 0 ? 1 : step < 0 ? -1 : 0);
    // The starting state is set at once, so the new ship does not appear at rest before the first
    // step of the tween. Halfway, at t = 0.5, the shift is half of from and the second value is
    // 0.575.
    _stage->set_shift(from, 0.15);
    QPointer<FittingStage> stage(_stage);
    _switch_tween = KitMotion::tween(
        _stage, Kit::STANDARD, 0.0, 1.0,
        [stage, from](double t) {
            if (stage) stage->set_shift(from * (1.0 - t), 0.15 + 0.85 * t);
        },
        [stage] {
            if (stage) stage->clear_shift();
        },
        {.ease = KitTween::Ease::Out, .still = KitTween::Still::Reduced, .key = QByteArrayLiteral("fitting_switch")});
}

// ---------------------------------------------------------------- rooms and scrolling

QRectF FittingPanel::_screen_rect(const QWidget* w)
{
    if (!w) return QRectF();
    // Positions are relative to the window and not to the monitor, so rectangles of widgets in the
    // same window can be compared and intersected. A null widget gives an empty rectangle.
    const QWidget* top = w->window();
    return QRectF(QPointF(w->mapTo(top, QPoint(0, 0))), QSizeF(w->size()));
}

QRectF FittingPanel::hero_rect() const { return _stage ? _screen_rect(_stage) : QRectF(); }

QRectF FittingPanel::list_rect() const
{
    if (!_stash_scroll || !_stash_scroll->isVisible()) return QRectF();
    // Cut to the page's view, so a list scrolled partly out reports only the part that shows.
    return _screen_rect(_stash_scroll).intersected(_screen_rect(_page_scroll->viewport()));
}

QRectF FittingPanel::inspector_room() const
{
    if (!isVisible()) return QRectF();
    FittingModes::RoomIn in;
    in.sheet = _screen_rect(this);
    const QRectF view = _screen_rect(_page_scroll->viewport());
    // A bar scrolled out of the view leaves an empty rectangle here, and
    // FittingModes::inspector_room() then ignores it and turns to the list.
    if (_stash_bar->isVisible()) in.bar = _screen_rect(_stash_bar).intersected(view);
    in.list_shows = _stash_scroll->isVisible();
    in.list = _screen_rect(_stash_scroll);
    // The column narrows the room only while it stands in the panes row next to the page; the
    // parent check rules out the times when it is placed elsewhere.
    in.column_beside = _wide && !_phone_panes && _stats_scroll->isVisible() && _stats_scroll->parentWidget() == _panes;
    in.column = _screen_rect(_stats_scroll);
    in.card_w = ItemCard::WIDTH;
    in.slots = _slots_shown();
    in.phone = Kit::phone();
    return FittingModes::inspector_room(in);
}

void FittingPanel::bring_list()
{
    if (!_stash_scroll->isVisible()) return;
    // On a phone a fitted pick leaves the scroll alone, so the page does not move away from the
    // slots toward the stash.
    if (Kit::phone() && _picked_fitted && !_picked.isEmpty()) return;
    const QRectF list = _screen_rect(_stash_scroll);
    const QRectF view = _screen_rect(_page_scroll->viewport());
    QScrollBar* bar = _page_scroll->verticalScrollBar();
    const int want = FittingModes::bring_list_scroll(list.top(), list.height(), _screen_rect(this).top(), view.top(), view.bottom(),
                                                     bar->value(), Kit::phone());
    if (want != bar->value()) bar->setValue(want);
}

void FittingPanel::bring_list_soon()
{
    QPointer<FittingPanel> guard(this);
    // Waits a frame so that pending layout work can settle before the positions are measured; the
    // guard covers a sheet deleted or hidden by then.
    engine::FrameLoop::instance().next_frame([guard] {
        if (guard && guard->isVisible()) guard->bring_list();
    });
}

double FittingPanel::page_w(double inner) const { return FittingModes::page_w(inner, _wide && !_phone_panes); }

QWidget* FittingPanel::foot_home() const { return const_cast<FittingPanel*>(this); }

void FittingPanel::_let_go()
{
    QWidget* f = QApplication::focusWidget();
    // Focus outside the sheet is left alone.
    if (f && isAncestorOf(f)) f->clearFocus();
}

// ---------------------------------------------------------------- events

bool FittingPanel::event(QEvent* e)
{
    return KitPanel::event(e);
}

bool FittingPanel::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type t = e->type();
    // The filter sits on the whole application, so watched can be any object, also outside the
    // sheet. The preview handler comes first and can swallow the event; the steps below only react
    // and pass it on.
    if (isVisible() && _preview_events(watched, e)) return true;
    if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) && isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) UiGuard::release_outside(this, e);
    }
    // New or renamed tabs can change the row's layout without resizing the strip, so the layout
    // request is watched as well.
    if (t == QEvent::LayoutRequest && watched == _ships) _trim_ship_strip_soon();
    if (t == QEvent::Resize) {
        if (watched == _page_scroll || watched == _page) _mode_soon();
        if (watched == _ship_scroll) _fit_phone_ship_tabs(true);
        if (watched == _ship_scroll || watched == _ships) _trim_ship_strip_soon();
        if (watched == _stats_scroll || watched == _stats_box) _sync_stats_bar();
    }
    if (t == QEvent::LayoutRequest && watched == _stats_box) _sync_stats_bar();
    return KitPanel::eventFilter(watched, e);
}

void FittingPanel::resizeEvent(QResizeEvent* e)
{
    KitPanel::resizeEvent(e);
    _mode_soon();
}
