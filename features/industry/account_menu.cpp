/*
 * Runs the stash panel: builds its fixed frame once, then fills the content list from a snapshot
 * handed to refresh(). Each refresh stores the inputs and updates the frame, then compares a byte
 * stamp of the state with the last one and rebuilds the list only when they differ. Tab changes
 * and filter changes end in the same refresh with the stored snapshot, after clearing the stamp to
 * force a rebuild. Requests leave through ask(), and the button that sent one can wait in a table
 * until a refusal or the next rebuild. The panel must be opened before a refresh can fill the
 * list, as a hidden or released panel stops early.
 */
#include "industry/account_menu.h"

#include "art/stash_sort.h"
#include "engine/frame_loop.h"
#include "industry/stash_goods.h"
#include "industry/stash_grid.h"
#include "industry/stash_match_row.h"
#include "industry/stash_room_rows.h"
#include "industry/stash_rules.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/kit_twice.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "kit/ui_guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QStringList head_labels()
{
    QStringList out;
    for (const StashRules::Head& h : StashRules::HEADS) out << h.label;
    return out;
}

QStringList tab_labels(const QStringList& tabs)
{
    QStringList out;
    for (const QString& t : tabs) out << StashSort::tab_label(t);
    return out;
}

// isVisibleTo(parent) tells whether the widget would show if its parent did, so the test also
// holds while the whole panel is hidden. A null widget is skipped, and setVisible() runs only on a
// real change.
void set_shown(QWidget* w, bool on)
{
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

}  // namespace

// The three helpers are made before the widget pointers declared after them are initialized and
// before _build_frame() runs, so their constructors must only keep the reference to the panel.
// They must exist by then, because _build_frame() already calls rooms_.
AccountMenu::AccountMenu(QWidget* parent)
    : KitPanel(parent),
      grid_(std::make_unique<StashGrid>(*this)),
      goods_(std::make_unique<StashGoods>(*this)),
      rooms_(std::make_unique<StashRoomRows>(*this))
{
    setObjectName(QStringLiteral("AccountMenu"));
    set_box(Kit::frame_box(true));
    sort_ = StashSort::known(StashSort::SORTS, engine::settings().get(SORT), QStringLiteral("cells"));
    if (engine::settings().get(SORT) == QLatin1String("cells")) sort_ = QStringLiteral("cells");
    reversed_ = engine::settings().get(REVERSE);
    _build_frame();
    hide();
    // A filter on the application sees events sent to child widgets too, which the panel's own
    // event handlers would miss.
    qApp->installEventFilter(this);
}

// Runs for every event of the application's objects, so the cheap type test comes first. Only
// presses and releases on the panel or its descendants are handed to UiGuard; a watched object
// that is no widget fails the cast. The result is the base class's, so this code does not swallow
// the click.
bool AccountMenu::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) && isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) UiGuard::release_outside(this, event);
    }
    return KitPanel::eventFilter(watched, event);
}

// Defaulted here and not in the header, because the unique_ptr members need the full helper types
// to delete them and the header only forward-declares those.
AccountMenu::~AccountMenu() = default;

// ---------------------------------------------------------------- the frame

void AccountMenu::_build_frame()
{
    // Rows stand on the panel in the order they are added to root_. Rows that depend on the tab or
    // on the snapshot start hidden.
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(PAD, 14, PAD, 14);
    root_->setSpacing(8);

    // 1. The title row.
    auto* title_row = new QWidget();
    title_row->setObjectName(QStringLiteral("StashTitleRow"));
    auto* tr = KitBoxes::row(title_row, 8, QMargins());
    title_ = Kit::caps_title(QStringLiteral("Stash"));
    title_->setObjectName(QStringLiteral("Title"));
    // The stretch of 1 gives the title all spare width, which pushes the buttons to the right
    // edge.
    tr->addWidget(title_, 1);
    fitting_ = Kit::button(QStringLiteral("Fitting"), Kit::tip(QStringLiteral("Fitting"), QStringLiteral("opens the fitting screen for your ships.")));
    fitting_->setObjectName(QStringLiteral("StashFitting"));
    connect(fitting_, &QAbstractButton::clicked, this, [this] {
        hide_panel();
        ask(QStringLiteral("fitting_asked"));
    });
    tr->addWidget(fitting_);
    deposit_ = Kit::button(QStringLiteral("Deposit hold"),
                           Kit::tip(QStringLiteral("Deposit hold"),
                                    QStringLiteral("moves every stack in the hold to its own slot in the stash and keeps each module's cell; Haven only.")));
    deposit_->setObjectName(QStringLiteral("StashDeposit"));
    connect(deposit_, &QAbstractButton::clicked, this, [this] { ask(QStringLiteral("deposit_asked")); });
    tr->addWidget(deposit_);
    close_ = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel"), QStringLiteral("Esc")),
                         QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close_->setObjectName(QStringLiteral("Close"));
    close_->setMinimumSize(34, 34);
    Kit::bind_workspace_title_close(close_, this, [this] { hide_panel(); });
    tr->addWidget(close_);
    root_->addWidget(title_row);

    // 2. The Haven line.
    haven_ = Kit::label(QStringLiteral("Opens at Haven, outside a fight."), Pal::BODY_PX);
    haven_->setObjectName(QStringLiteral("StashHavenLine"));
    haven_->setTextFormat(Qt::PlainText);
    haven_->hide();
    root_->addWidget(haven_);

    // 3. The head strip and 4. its sub-tab strips.
    QStringList head_tips;
    for (const StashRules::Head& h : StashRules::HEADS) head_tips << Kit::tip(h.label, QStringLiteral("shows ") + h.shows);
    heads_ = Kit::tabs(head_labels(), head_tips);
    heads_->setObjectName(QStringLiteral("StashHeads"));
    heads_->setFocusPolicy(Qt::NoFocus);
    // Both signals below lead here, so one click can call this twice. The head_of() test ends the
    // second call once tab_ lies under the chosen head, and it also keeps the current sub-tab when
    // its own head is clicked again. While syncing_ is set, a change of the strip does not change
    // the tab.
    auto head_chosen = [this](int index) {
        if (syncing_ || index < 0 || index >= StashRules::HEADS.size()) return;
        const QString head = StashRules::HEADS.at(index).key;
        if (StashRules::head_of(tab_) == head) return;
        if (head == QLatin1String("modules")) go_tab(QStringLiteral("weapons"));
        else if (head == QLatin1String("goods")) go_tab(QStringLiteral("materials"));
        else go_tab(_first_custom());
    };
    connect(heads_, &QTabBar::tabBarClicked, this, head_chosen);
    connect(heads_, &QTabBar::currentChanged, this, head_chosen);
    root_->addWidget(heads_);
    auto sub_strip = [this](const QStringList& tabs, const char* name) {
        QStringList tips;
        for (const QString& t : tabs) tips << Kit::tip(StashSort::tab_label(t), QStringLiteral("shows ") + StashRules::tab_shows(t));
        TipTabs* strip = Kit::sub_tabs(tab_labels(tabs), tips);
        strip->setObjectName(QString::fromLatin1(name));
        strip->setFocusPolicy(Qt::NoFocus);
        // The tab list is captured by value because the connection outlives this call. The index
        // of a strip's tab is its index in that list, so the two must keep the same order.
        connect(strip, &QTabBar::currentChanged, this, [this, tabs](int index) {
            if (syncing_ || index < 0 || index >= tabs.size()) return;
            if (tabs.at(index) != tab_) go_tab(tabs.at(index));
        });
        strip->hide();
        root_->addWidget(strip);
        return strip;
    };
    module_tabs_ = sub_strip(StashRules::MODULE_TABS, "StashModuleTabs");
    goods_tabs_ = sub_strip(StashRules::GOODS_TABS, "StashGoodsTabs");

    // The compact tab list (placed into the custom row or the head row by the head sync).
    compact_pick_ = new KitPicker();
    compact_pick_->setObjectName(QStringLiteral("StashCompactTabs"));
    compact_pick_->setToolTip(Kit::tip(QStringLiteral("Tab"),
                                       QStringLiteral("picks the stash tab to show: a module family, a goods tab or your custom tabs")));
    compact_pick_->setFocusPolicy(Qt::NoFocus);
    _fill_compact();
    // activated fires only on a user's choice, so setting the index from code does not come here
    // and no syncing_ test is needed.
    connect(compact_pick_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // value() yields an empty string for an index outside the list, which the next test turns
        // into no action.
        const QString key = compact_keys_.value(index);
        if (key.isEmpty()) return;
        // One entry stands for all custom tabs: it opens the first of them, but leaves the tab
        // alone when a custom one is already shown.
        if (key == QLatin1String("custom")) {
            if (StashRules::head_of(tab_) == QLatin1String("custom")) return;
            go_tab(_first_custom());
            return;
        }
        if (key != tab_) go_tab(key);
    });
    compact_pick_->hide();

    // 5. The custom row.
    custom_row_ = new QWidget();
    custom_row_->setObjectName(QStringLiteral("StashCustomRow"));
    rooms_->build_custom_row(custom_row_);
    custom_row_->hide();
    root_->addWidget(custom_row_);

    // 6. The head row.
    _build_head_row(root_);

    // 7. The room row.
    room_row_ = new QWidget();
    room_row_->setObjectName(QStringLiteral("StashRoomRow"));
    KitBoxes::row(room_row_, 8, QMargins());
    rooms_->build_room_box(room_row_);
    room_row_->hide();
    root_->addWidget(room_row_);

    // 8. The match row.
    match_ = new StashMatchRow(*this);
    match_->hide();
    root_->addWidget(match_);

    // 9. The content.
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("StashBody"));
    KitBoxes::column(body, 0, QMargins());
    QWidget* column = Kit::scroll_body(body);
    auto* column_box = qobject_cast<QVBoxLayout*>(column->layout());
    column_box->setSpacing(8);
    // Top alignment keeps short content together at the top and leaves the spare height below it.
    column_box->setAlignment(Qt::AlignTop);
    // On phones the head rows stand here, above the content, and scroll with it.
    phone_top_ = new QWidget();
    phone_top_->setObjectName(QStringLiteral("StashPhoneRows"));
    KitBoxes::column(phone_top_, 8, QMargins());
    phone_top_->hide();
    column_box->addWidget(phone_top_);
    list_ = new QWidget();
    list_->setObjectName(QStringLiteral("StashList"));
    list_box_ = KitBoxes::column(list_, 8, QMargins());
    list_box_->setAlignment(Qt::AlignTop);
    column_box->addWidget(list_);
    scroll_ = KitBoxes::scroll_of(column);
    // scroll_ may be null, and inner_width() has a fallback for that case.
    if (scroll_) {
        scroll_->setObjectName(QStringLiteral("StashScroll"));
        scroll_->setMinimumHeight(120);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    root_->addWidget(body, 1);
}





// ---------------------------------------------------------------- the root node's side

bool AccountMenu::can_open_workspace(const QString& tab, const QString& group, const Dict& snap) const
{
    // Judged on the snapshot passed in, not on the stored one.
    return StashRules::can_open_workspace(tab, group, snap);
}

// Makes the panel visible and turns mode_ on, the two conditions refresh() needs to go past the
// head sync. It draws no content itself. Without resume the cleared stamp makes the next refresh
// rebuild; with resume, unchanged inputs keep the list as it was.
void AccountMenu::open_stash(bool resume)
{
    raise();
    show();
    mode_ = true;
    if (!resume) stamp_.clear();
    // A caps title, as the title row made it.
    title_->setText(QStringLiteral("Stash").toUpper());
    set_shown(fitting_, true);
}

// While mode_ is on, hiding keeps mode_, the stamp and the picks, so a resumed panel can show the
// same list again.
void AccountMenu::hide_panel()
{
    hide();
    lower();
    if (!mode_) workspace_release();
}

Array AccountMenu::workspace_destinations(const Dict& snap) const { return StashRules::workspace_destinations(snap); }

// Describes the current place so that it can be reopened. A custom tab gives an empty Dict. The
// group is added in one case only: hull_fittings filtered to shield while a shield is held gives
// tab "hull_fittings" and group "shield".
Dict AccountMenu::workspace_context() const
{
    Dict out;
    if (!StashRules::built_in(tab_)) return out;
    out.insert(QStringLiteral("tab"), tab_);
    if (tab_ == QLatin1String("hull_fittings") && filter_->category == QLatin1String("shield") && StashRules::shield_held(snap_))
        out.insert(QStringLiteral("group"), QStringLiteral("shield"));
    return out;
}

// The check uses the last stored snapshot, and a refused destination changes nothing. The tab goes
// first because the group belongs to the filter of that tab. Hidden picks are dropped after
// pick(), since the test reads the filter's new category.
void AccountMenu::show_workspace_tab(const QString& tab, const QString& group)
{
    if (tab.isEmpty() || !StashRules::can_open_workspace(tab, group, snap_)) return;
    if (tab != tab_) go_tab(tab);
    if (!group.isEmpty() && group != filter_->category) {
        _sync_filter();
        filter_->pick(group);
        drop_hidden_picks();
    }
    repaint_content();
}

// Withdraws an open Sell all confirmation, so it is not still waiting when the panel comes back.
// Tab, picks and search stay.
void AccountMenu::workspace_suspend()
{
    if (sell_confirm_) {
        sell_confirm_ = false;
        stamp_.clear();
    }
}

// With mode_ off, later refreshes only keep the inputs and sync the head. The cleared stamp makes
// the next opening rebuild, even a resumed one.
void AccountMenu::workspace_release()
{
    workspace_suspend();
    mode_ = false;
    stamp_.clear();
}

// Zero means the panel is not in a pane, and negative widths count as zero. compact() is read
// before and after the new width is stored: going from 600 to 500 crosses 560 and syncs the head,
// while 500 to 400 only refits.
void AccountMenu::set_workspace_width(double width)
{
    width = std::max(0.0, width);
    if (width == workspace_w_) return;
    const bool was = compact();
    workspace_w_ = width;
    if (compact() != was) _head_sync();
    _fit();
}

// With a wire set, the Qt signals stay silent and its answer is returned. Otherwise a name without
// a branch here emits nothing and still returns true, so a new request needs its own branch.
bool AccountMenu::ask(const QString& signal, const Dict& args)
{
    if (wire) return wire(signal, args);
    if (signal == QLatin1String("order_asked")) Q_EMIT order_asked(args.get_dict(QStringLiteral("op")));
    else if (signal == QLatin1String("deposit_asked")) Q_EMIT deposit_asked();
    else if (signal == QLatin1String("fitting_asked")) Q_EMIT fitting_asked();
    else if (signal == QLatin1String("break_down_asked")) Q_EMIT break_down_asked(args.get_text(QStringLiteral("item_id")));
    else if (signal == QLatin1String("research_asked")) Q_EMIT research_asked(args.get_text(QStringLiteral("item_id")));
    return true;
}

// Keyed by the op's name: a second button with the same op replaces the first, and a refusal then
// reaches only the later one.
void AccountMenu::note_waiting(const QString& op, KitTwice* button) { waiting_.insert(op, button); }

// The callback needs the button, which does not exist until its constructor returns, so a shared
// holder is made first and filled afterwards. The QPointer in it turns null if the button is
// destroyed. The button has no parent yet; the caller must place it in a layout.
KitTwice* AccountMenu::two_press(const QString& label, const QString& item, const QString& effect, const QString& armed,
                                 const Dict& op)
{
    auto self = std::make_shared<QPointer<KitTwice>>();
    auto* b = new KitTwice(label, item, effect, armed, [this, self, op] {
        const bool went = ask(QStringLiteral("order_asked"), Dict{{"op", op}});
        if (went && *self) note_waiting(op.get_text(QStringLiteral("op")), *self);
        return went;
    });
    *self = b;
    return b;
}

// take() removes the entry, so one refusal resets a button once. An unknown op or a destroyed
// button gives null and is skipped; the goods and the grid are told in either case.
void AccountMenu::refused(const QString& op)
{
    if (QPointer<KitTwice> b = waiting_.take(op)) b->refused();
    goods_->refused(op);
    grid_->refused(op);
}

// ---------------------------------------------------------------- state

bool AccountMenu::compact() const
{
    // A pane of 559 is compact and one of 560 is not. A width of 0 means no pane, so only the
    // phone test counts.
    return phone_layout() || (workspace_w_ > 0 && workspace_w_ < COMPACT_WORKSPACE_W);
}

bool AccountMenu::phone_layout() const { return Kit::phone(); }

bool AccountMenu::selling() const { return open_now_ && !StashRules::sandboxed(snap_); }

// Keeps the result for one tab at a time. It is reused while both the tab and the stash value are
// the same, and asking for another tab replaces it. Entries that are not dicts are left out.
Array AccountMenu::tab_modules(const QString& tab) const
{
    const Var& stash = snap_.value(QStringLiteral("stash"));
    if (tab == modules_tab_ && stash.same(modules_seen_)) return modules_;
    Array out;
    for (const Var& m : stash.array())
        if (m.is_dict() && StashRules::tab_of(m) == tab) out << m;
    modules_seen_ = stash;
    modules_tab_ = tab;
    modules_ = out;
    return out;
}

// The search is tested first, then the list filter. Both belong to the current tab, so a module of
// another tab must not be judged here.
bool AccountMenu::passes(const Var& module) const
{
    if (!StashSort::keep(module, QStringLiteral("all"), search())) return false;
    return StashRules::pair_keeps(tab_, module, filter_->category, filter_->subcategory);
}

// A search of spaces alone does not count as narrowing.
bool AccountMenu::narrowed() const { return filter_->active() || !search().trimmed().isEmpty(); }

// The minimum width stands in while the viewport is narrower than that, and 14 is taken off the
// larger one. A width of 500 gives 486, and 180 gives 166, which is raised to 200.
int AccountMenu::inner_width() const
{
    if (!scroll_) return 620;
    const int w = std::max(scroll_->minimumWidth(), scroll_->viewport()->width());
    return std::max(200, w - 14);
}

// The picker is moved only when its index differs, which avoids a needless change signal; a sort
// it does not list leaves it alone. Nothing is redrawn here, but the sort is part of the stamp, so
// the next refresh rebuilds.
void AccountMenu::set_sort(const QString& sort, bool save)
{
    sort_ = sort;
    if (save) engine::settings().set(SORT, sort);
    const int i = sort_pick_->findData(sort);
    if (i >= 0 && sort_pick_->currentIndex() != i) sort_pick_->setCurrentIndex(i);
}

QString AccountMenu::_first_custom() const
{
    const Array rows = StashRules::custom_rows(snap_);
    return rows.isEmpty() ? QStringLiteral("custom") : rows.at(0).get_text(QStringLiteral("id"));
}

// A single pick becomes the carried module, so it must be read before picks_ is cleared. With none
// or several picked, an earlier carry stays. A tab without a grid drops the carry. The sale
// confirmation survives only a move to materials.
void AccountMenu::go_tab(const QString& tab)
{
    if (picks_.size() == 1) carried_ = picks_.first();
    if (!StashRules::is_grid(tab)) carried_.clear();
    tab_ = tab;
    picks_.clear();
    matched_ = false;
    sell_confirm_ = sell_confirm_ && tab == QLatin1String("materials");
    stamp_.clear();
    refresh(snap_, busy_);
}

// Applies the same search and filter tests as passes(), so a module that is no longer listed
// cannot stay picked. Call it after the filter has changed.
void AccountMenu::drop_hidden_picks()
{
    picks_ = StashRules::shown_picks(picks_, snap_.get_array(QStringLiteral("stash")), QStringLiteral("all"), search(), tab_,
                                     [this](const Var& m) {
                                         return StashRules::pair_keeps(tab_, m, filter_->category, filter_->subcategory);
                                     });
}

// A real stamp is never empty, since each field ends with a separator, so an empty stamp_ always
// forces the rebuild. On a hidden panel the rebuild waits for the first refresh after opening.
void AccountMenu::repaint_content()
{
    stamp_.clear();
    refresh(snap_, busy_);
}

// Material and modifier groups come from fixed lists, while blueprint and module groups are worked
// out from what the snapshot holds.
Array AccountMenu::_taxonomy(const QString& tab) const
{
    if (tab == QLatin1String("materials")) return StashRules::group_taxonomy(StashRules::MATERIAL_GROUPS);
    if (tab == QLatin1String("modifiers")) return StashRules::group_taxonomy(StashRules::MODIFIER_GROUPS);
    if (tab == QLatin1String("blueprints")) return StashRules::blueprint_taxonomy(snap_.get_array(QStringLiteral("blueprints")));
    return StashRules::module_taxonomy(tab, tab_modules(tab));
}

QString AccountMenu::_noun(const QString& tab) const
{
    if (tab == QLatin1String("materials") || tab == QLatin1String("modifiers") || tab == QLatin1String("blueprints")) return tab;
    return QStringLiteral("modules");
}





// ---------------------------------------------------------------- refresh and rebuild

void AccountMenu::_sync_deposit()
{
    // A count of 3 gives "Deposit hold (3)" and 0 gives the plain label. The button and the Haven
    // line are never shown together. open_now_ must be up to date before this runs.
    const qint64 n = StashRules::deposit_count(snap_);
    const QString text = n > 0 ? QStringLiteral("Deposit hold (%1)").arg(n) : QStringLiteral("Deposit hold");
    if (deposit_->text() != text) deposit_->setText(text);
    set_shown(deposit_, open_now_);
    set_shown(haven_, !open_now_);
}

// The inputs are stored even while the panel is hidden, so a later tab change or repaint can reuse
// them. After the early return, open_now_, the picks and the stamp keep their older values until a
// refresh finds the panel open.
void AccountMenu::refresh(const Dict& snap, bool busy)
{
    // 1.-3.
    snap_ = snap;
    busy_ = busy;
    set_shown(fitting_, mode_);
    _head_sync();
    // 4.
    if (isHidden() || !mode_) return;
    // 5.
    open_now_ = StashRules::open_now(snap_, busy_);
    // 6. Picks and the carry that left the stash.
    // (Picks are taken from the stash shown, so an unchanged stash keeps every one.)
    const Var& stash = snap_.value(QStringLiteral("stash"));
    // A stash that is not an array is checked on each refresh and leaves no ids, so the picks and
    // the carry are dropped. With picks a, b, c and a stash of a and c, the picks become a, c in
    // the same order.
    if (!stash.same(held_seen_) || !stash.is_array()) {
        held_seen_ = stash;
        QSet<QString> held;
        for (const Var& m : stash.array()) held.insert(m.get_text(QStringLiteral("id")));
        picks_.erase(std::remove_if(picks_.begin(), picks_.end(), [&held](const QString& id) { return !held.contains(id); }),
                     picks_.end());
        if (!carried_.isEmpty() && !held.contains(carried_)) carried_.clear();
    }
    // 7. Sell all.
    bool sell_shows = selling() && tab_ == QLatin1String("materials");
    if (sell_shows) {
        const Array broker = StashRules::npc_rows(snap_);
        // One positive bid is enough; an empty list or bids of 0 alone hide the button.
        sell_shows = std::any_of(broker.begin(), broker.end(), [](const Var& r) { return r.get_int(QStringLiteral("bid")) > 0; });
    }
    set_shown(sell_all_, sell_shows);
    // Must come before _stamp(), so that a confirmation whose button has gone also leaves the
    // content.
    if (!sell_shows) sell_confirm_ = false;
    // 8.-10.
    _sync_deposit();
    const QByteArray stamp = _stamp();
    if (stamp == stamp_) return;
    // 11.
    stamp_ = stamp;
    _rebuild();
}

// State that the content depends on must be added here, or a change to it will not be drawn. The
// separator after each field keeps neighbours apart: "ab" then "c" differs from "a" then "bc".
// Only the current tab's search counts.
QByteArray AccountMenu::_stamp()
{
    QByteArray out;
    auto add = [&out](const QString& text) {
        out += text.toUtf8();
        out += '\x1e';
    };
    add(tab_);
    add(picks_.join(u','));
    add(open_now_ ? "1" : "0");
    add(snap_.get_bool(QStringLiteral("docked")) ? "1" : "0");
    add(busy_ ? "1" : "0");
    add(carried_);
    add(filter_->store_key() + u'|' + filter_->category + u'|' + filter_->subcategory);
    add(sort_);
    add(reversed_ ? "1" : "0");
    add(search());
    add(show_empty_ ? "1" : "0");
    add(sell_confirm_ ? "1" : "0");
    add(compact() ? "1" : "0");
    out += stamper_.of(snap_);
    return out;
}

// deleteLater() is used because a rebuild can start from a click on one of these very widgets.
// Taking the parent away at once removes them from list_, so _fit() does not find them. The layout
// item does not own its widget and is deleted separately.
void AccountMenu::_clear_list()
{
    while (QLayoutItem* item = list_box_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
            w->setParent(nullptr);
        }
        delete item;
    }
}

void AccountMenu::_sub_tab_tips()
{
    // A grid tab with 12 of 40 cells used adds "12 of 40 held."; other kinds add only the count. A
    // tab without a row in the snapshot keeps the plain text.
    auto tip_of = [this](const QString& tab) {
        QString effect = QStringLiteral("shows ") + StashRules::tab_shows(tab) + u'.';
        const Dict row = StashRules::tab_row(snap_, tab);
        if (!row.empty()) {
            if (row.get_text(QStringLiteral("kind")) == QLatin1String("grid"))
                effect += QStringLiteral(" %1 of %2 held.").arg(row.get_int(QStringLiteral("used"))).arg(row.get_int(QStringLiteral("size")));
            else
                effect += QStringLiteral(" %1 held.").arg(StashGoods::grouped(row.get_int(QStringLiteral("used"))));
        }
        return Kit::tip(StashSort::tab_label(tab), effect);
    };
    for (int i = 0; i < StashRules::MODULE_TABS.size(); ++i) module_tabs_->setTabToolTip(i, tip_of(StashRules::MODULE_TABS.at(i)));
    for (int i = 0; i < StashRules::GOODS_TABS.size(); ++i) goods_tabs_->setTabToolTip(i, tip_of(StashRules::GOODS_TABS.at(i)));
}

// The waiting table is emptied first because the buttons in the list are about to go; a late
// refusal then finds no old button. The fit comes last, since it works on the widgets just built.
void AccountMenu::_rebuild()
{
    ++rebuilds_;
    waiting_.clear();
    _clear_list();
    _sub_tab_tips();
    rooms_->rebuild();
    if (tab_ == QLatin1String("materials")) {
        goods_->build_materials(StashRules::MATERIAL_GROUPS, QStringLiteral("No materials yet"),
                                QStringLiteral("Mine a belt, then use Deposit hold."));
        if (sell_confirm_ && sell_all_->isVisibleTo(this)) goods_->build_sell_confirm();
    } else if (tab_ == QLatin1String("modifiers")) {
        goods_->build_materials(StashRules::MODIFIER_GROUPS, QStringLiteral("No modifiers yet"),
                                QStringLiteral("Wrecks, salvage, maps and quests yield modifiers."));
    } else if (tab_ == QLatin1String("blueprints")) {
        goods_->build_blueprints();
    } else if (StashRules::is_grid(tab_)) {
        grid_->build(tab_modules(tab_));
    } else {
        Kit::empty_state(list_, QStringLiteral("No custom tabs yet"), QStringLiteral("Buy a tab to organize your modules."));
    }
    _fit();
}

// ---------------------------------------------------------------- fitting

void AccountMenu::_fit()
{
    // The pane's width wins over the panel's own when it is set. A width of 700 leaves 668 after
    // both pads; 210 leaves 178, which is raised to 200.
    const int width = workspace_w_ > 0 ? int(workspace_w_) : this->width();
    const int content = std::max(CONTENT_MIN_W, width - 2 * PAD);
    haven_->setMaximumWidth(content);
    // A builder marks its widget for fitting by setting the property; its value is not read here.
    // Only direct children of the list are looked at, so a marked widget nested deeper is not
    // fitted.
    for (QWidget* w : list_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->property(MODULE_GRID_COLUMNS).isValid()) grid_->fit(w);
        if (w->property(MATERIAL_GRID_SELLING).isValid()) goods_->fit(w);
    }
}

void AccountMenu::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    // Outside a pane a new width builds the content afresh (once, at the end of the frame).
    if (workspace_w_ <= 0 && isVisible() && mode_ && event->oldSize().width() != event->size().width() && !relayout_due_) {
        // The flag joins several resizes within a frame into one rebuild.
        relayout_due_ = true;
        QPointer<AccountMenu> self(this);
        engine::FrameLoop::instance().next_frame([self] {
            if (!self) return;
            // Cleared even when the panel is hidden by then, or later resizes could not ask for a
            // rebuild again.
            self->relayout_due_ = false;
            if (self->isVisible()) self->repaint_content();
        });
    }
    // Compares with the last form seen here, so the head is synced only when compact() flips.
    // Waiting for the next frame keeps the change of rows out of this resize event, and the
    // QPointer covers a panel destroyed in between.
    if (compact_set_ != compact()) {
        compact_set_ = compact();
        QPointer<AccountMenu> self(this);
        engine::FrameLoop::instance().next_frame([self] {
            if (self) self->_head_sync();
        });
    }
    // Fits the present content at once, so it follows the width until any rebuild due next frame.
    _fit();
}
