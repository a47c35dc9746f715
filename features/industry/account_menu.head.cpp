// The stash's head: the head row with its list filter, sort, Reverse, search, Show empty and
// Sell all, the compact tab list, the phone column, the old slot filter's move and the head sync.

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

// Compares with the widget's own shown state inside its parent, not with what is on screen, so the
// test also holds while the whole menu is hidden. A null widget is passed over, and one already in
// the wanted state gets no further setVisible call, which matters because _head_sync runs this
// over the whole head.
void set_shown(QWidget* w, bool on)
{
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

}  // namespace

// Creates the head row's controls and wires them. Each handler stores the player's choice in a
// member and repaints; _head_sync later writes the members back into the controls. Handlers on
// signals that also fire for changes made by code test syncing_, so that write-back is not taken
// for a click.
void AccountMenu::_build_head_row(QVBoxLayout* root)
{
    head_row_ = new QWidget();
    head_row_->setObjectName(QStringLiteral("StashHeadRow"));
    head_flow_ = new FlowBox(head_row_, 6, 6);
    filter_ = Kit::list_filter(QStringLiteral("stash"), _taxonomy(tab_), _noun(tab_), nullptr,
                               StashRules::settings_tab(tab_));
    filter_->guard = this;
    // Remembers which tab the filter was built for, so _sync_filter can tell a change of tab from
    // new contents on the same tab.
    filter_tab_ = tab_;
    connect(filter_, &KitListFilter::changed, this, [this] {
        drop_hidden_picks();
        repaint_content();
    });
    head_flow_->addWidget(filter_);

    // Two parallel lists with Cells put ahead of the StashSort entries: index i names the same
    // sort in both, and each picker item carries its key as data.
    QStringList sort_keys{QStringLiteral("cells")}, sort_labels{QStringLiteral("Cells")};
    for (const auto& s : StashSort::SORTS) {
        sort_keys << s.first;
        sort_labels << s.second;
    }
    sort_pick_ = new KitPicker();
    sort_pick_->setObjectName(QStringLiteral("StashSort"));
    sort_pick_->setFocusPolicy(Qt::NoFocus);
    sort_pick_->setToolTip(Kit::tip(QStringLiteral("Sort"), QStringLiteral("orders the stash modules; Cells keeps the grid as you arranged it")));
    for (int i = 0; i < sort_keys.size(); ++i) sort_pick_->addItem(QStringLiteral("Sort: ") + sort_labels.at(i), sort_keys.at(i));
    // A stored sort that is not in the list gives -1, which is raised to 0, so the picker then
    // stands on Cells.
    sort_pick_->setCurrentIndex(std::max(0, int(sort_keys.indexOf(sort_))));
    size_picker(sort_pick_);
    // The activated signal comes only from the player's own choice, so this handler needs no
    // syncing_ test. The key list is captured by value because it is a local that the handler
    // outlives.
    connect(sort_pick_, qOverload<int>(&QComboBox::activated), this, [this, sort_keys](int index) {
        set_sort(sort_keys.value(index, QStringLiteral("cells")), true);
        drop_hidden_picks();
        repaint_content();
    });
    head_flow_->addWidget(sort_pick_);

    reverse_ = Kit::button(QStringLiteral("Reverse"), StashSort::flip_tip(reversed_), QStringLiteral("toggle"));
    reverse_->setObjectName(QStringLiteral("StashReverse"));
    reverse_->setFocusPolicy(Qt::NoFocus);
    reverse_->setChecked(reversed_);
    // The toggled signal also fires for setChecked from code. The comparison with reversed_ stops
    // a needless settings write and repaint when the button is merely brought into line.
    connect(reverse_, &QAbstractButton::toggled, this, [this](bool on) {
        if (syncing_ || on == reversed_) return;
        reversed_ = on;
        engine::settings().set(REVERSE, on);
        repaint_content();
    });
    head_flow_->addWidget(reverse_);

    search_ = new QLineEdit();
    search_->setObjectName(QStringLiteral("StashSearch"));
    search_->setPlaceholderText(QStringLiteral("Search"));
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(104);
    // Searches are kept per tab in searches_, so switching tabs does not carry one tab's text into
    // another.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        searches_.insert(tab_, text);
        drop_hidden_picks();
        repaint_content();
    });
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The clear button changes the text without an edit.
        if (syncing_ || text == searches_.value(tab_)) return;
        searches_.insert(tab_, text);
        drop_hidden_picks();
        repaint_content();
    });
    // Once the player stops typing, the field shows the tab's own search again.
    connect(search_, &QLineEdit::editingFinished, this, [this] {
        if (!UiGuard::editing(this)) _head_sync();
    });
    head_flow_->addWidget(search_);

    empty_box_ = Kit::style_check(new QCheckBox(QStringLiteral("Show empty")));
    empty_box_->setObjectName(QStringLiteral("StashShowEmpty"));
    empty_box_->setFocusPolicy(Qt::NoFocus);
    empty_box_->setToolTip(Kit::tip(QStringLiteral("Show empty"), QStringLiteral("lists material stacks you hold none of.")));
    connect(empty_box_, &QCheckBox::toggled, this, [this](bool on) {
        if (syncing_) return;
        show_empty_ = on;
        repaint_content();
    });
    head_flow_->addWidget(empty_box_);

    sell_all_ = Kit::button(QStringLiteral("Sell all"),
                            Kit::tip(QStringLiteral("Sell all"),
                                     QStringLiteral("lists every Materials stack the Broker, the NPC buy order, takes, at its price and the total Scrip; sells them when you confirm")));
    sell_all_->setObjectName(QStringLiteral("StashSellAll"));
    sell_all_->setFocusPolicy(Qt::NoFocus);
    sell_all_->hide();
    connect(sell_all_, &QAbstractButton::clicked, this, [this] {
        // The click sells nothing: it flips the confirm state and repaints, so a second click
        // takes the question back.
        sell_confirm_ = !sell_confirm_;
        repaint_content();
    });
    head_flow_->addWidget(sell_all_);
    root->addWidget(head_row_);
}

void AccountMenu::size_picker(KitPicker* pick) { pick->hold_widest(); }

// Moves the head rows between the frame and the phone column. phone_set_ has three states:
// negative before the first call, then 0 or 1. A first call with false only records 0; a first
// call with true goes on to move the rows.
void AccountMenu::_set_phone(bool on)
{
    if (phone_set_ == int(on)) return;
    const bool first = phone_set_ < 0;
    phone_set_ = int(on);
    if (first && !on) return;  // the rows stand in the frame as built
    // The list order is the order on screen. Going back, row i is inserted at 2 + i, so heads_
    // lands at 2 and match_ at 8, below the two items that come first in root_. A row added to or
    // taken from the head has to keep this list and that offset in step. The widgets are moved,
    // not rebuilt, so their state and connections stay.
    const QList<QWidget*> rows{heads_, module_tabs_, goods_tabs_, custom_row_, head_row_, room_row_, match_};
    auto* top = qobject_cast<QVBoxLayout*>(phone_top_->layout());
    for (int i = 0; i < rows.size(); ++i) {
        if (on) top->addWidget(rows.at(i));
        else root_->insertWidget(2 + i, rows.at(i));
    }
    phone_top_->setVisible(on);
}

// Fills the compact list and compact_keys_ side by side, one key per item. Captions and separators
// get an empty key, so an index means the same in both: the Modules caption is item 0 and the
// first module tab is item 1. _head_sync relies on this to find the current item.
void AccountMenu::_fill_compact()
{
    compact_pick_->clear();
    compact_keys_.clear();
    auto sep = [this](const QString& label) {
        if (!label.isEmpty()) {
            compact_pick_->addItem(label);
            // QComboBox's default item model keeps an item's flags under this role; writing 0
            // clears them, so the caption is listed but cannot be chosen.
            compact_pick_->setItemData(compact_pick_->count() - 1, 0, Qt::UserRole - 1);  // not pickable
            compact_keys_ << QString();
        } else {
            compact_pick_->insertSeparator(compact_pick_->count());
            compact_keys_ << QString();
        }
    };
    sep(QStringLiteral("Modules"));
    for (const QString& t : StashRules::MODULE_TABS) {
        compact_pick_->addItem(QStringLiteral("  ") + StashSort::tab_label(t));
        compact_keys_ << t;
    }
    sep(QStringLiteral("Goods"));
    for (const QString& t : StashRules::GOODS_TABS) {
        compact_pick_->addItem(QStringLiteral("  ") + StashSort::tab_label(t));
        compact_keys_ << t;
    }
    sep(QString());
    compact_pick_->addItem(QStringLiteral("Custom"));
    compact_keys_ << QStringLiteral("custom");
    size_picker(compact_pick_);
}

// Carries the one old slot filter over into a stored filter pair for each tab, then erases it.
// slot_moved_ limits this to one try per menu, and the erased key ends it for later ones.
void AccountMenu::_old_slot_move()
{
    if (slot_moved_) return;
    slot_moved_ = true;
    engine::Settings& s = engine::settings();
    const QString section = QString::fromLatin1(KitListFilter::SECTION);
    if (!s.has(section, QString::fromLatin1(OLD_SLOT))) return;
    const QString old = s.value(section, QString::fromLatin1(OLD_SLOT)).to_text(QStringLiteral("all"));
    // Custom tabs come from the current snapshot, so only those it lists are seeded.
    QStringList tabs = StashRules::MODULE_TABS;
    for (const Var& row : StashRules::custom_rows(snap_)) tabs << row.get_text(QStringLiteral("id"));
    for (const QString& tab : tabs) {
        const QStringList seed = StashRules::old_slot_seed(tab, old);
        if (seed.isEmpty()) continue;
        const QString key = QString::fromLatin1(KitListFilter::PREFIX) + QStringLiteral("stash_") + StashRules::settings_tab(tab);
        // A filter already stored for the tab wins over the old one.
        if (s.has(section, key)) continue;
        s.set_value(section, key, Var(Array{Var(seed.at(0)), Var(seed.at(1))}));
    }
    // Erased only after the loop, once every tab that takes a seed has been given its pair.
    s.erase(section, QString::fromLatin1(OLD_SLOT));
}

void AccountMenu::_sync_filter()
{
    // The taxonomy's inputs: the blueprints on their tab, else the stash.
    const Var& input = snap_.value(tab_ == QLatin1String("blueprints") ? QStringLiteral("blueprints") : QStringLiteral("stash"));
    // Rebuilding the taxonomy is skipped only if the filter stands on this tab, the last taxonomy
    // was made for it and its input is unchanged. Any one of these failing leads to a rebuild.
    if (tab_ == filter_tab_ && tab_ == taxonomy_tab_ && input.same(taxonomy_seen_)) return;
    taxonomy_seen_ = input;
    taxonomy_tab_ = tab_;
    const Array taxonomy = _taxonomy(tab_);
    if (tab_ != filter_tab_) {
        // Must come before set_tab, so the moved pairs are in the settings when the filter turns
        // to the new tab.
        _old_slot_move();
        filter_tab_ = tab_;
        filter_->noun = _noun(tab_);
        filter_->set_tab(StashRules::settings_tab(tab_), taxonomy);
    } else {
        filter_->set_taxonomy(taxonomy);
    }
}

// One compact picker serves two rows, and its parent tells where it stands now. Under the Custom
// head it goes to custom_row_, because _head_sync can hide head_row_ there and would take the
// picker with it.
void AccountMenu::_place_compact()
{
    const bool in_custom = StashRules::head_of(tab_) == QLatin1String("custom");
    QWidget* want = in_custom ? custom_row_ : head_row_;
    if (compact_pick_->parentWidget() == want) return;
    if (in_custom) rooms_->put_first(compact_pick_);
    else head_flow_->insert_widget(0, compact_pick_);
}

// Brings every head control in line with the menu's members. The custom tab check has to come
// first, since all later steps read tab_. An early return added between the two syncing_ lines
// would leave the handlers deaf.
void AccountMenu::_head_sync()
{
    syncing_ = true;
    // 1. A custom tab that has gone falls back to the Custom head.
    if (StashRules::is_custom(tab_) && !snap_.empty() && StashRules::tab_row(snap_, tab_).empty()) {
        tab_ = QStringLiteral("custom");
        picks_.clear();
        matched_ = false;
        stamp_.clear();
    }
    // 2. What shows.
    const bool on = mode_;
    const bool small = compact();
    const QString head = StashRules::head_of(tab_);
    const bool grid = StashRules::is_grid(tab_);
    const bool phone = phone_layout();
    _set_phone(phone);
    set_shown(heads_, on && !small);
    const int head_index = head == QLatin1String("modules") ? 0 : head == QLatin1String("goods") ? 1 : 2;
    if (heads_->currentIndex() != head_index) heads_->setCurrentIndex(head_index);
    set_shown(module_tabs_, on && !small && head == QLatin1String("modules"));
    set_shown(goods_tabs_, on && !small && head == QLatin1String("goods"));
    // A tab from the other group gives -1 and leaves this bar on its last tab.
    if (const int i = int(StashRules::MODULE_TABS.indexOf(tab_)); i >= 0 && module_tabs_->currentIndex() != i)
        module_tabs_->setCurrentIndex(i);
    if (const int i = int(StashRules::GOODS_TABS.indexOf(tab_)); i >= 0 && goods_tabs_->currentIndex() != i)
        goods_tabs_->setCurrentIndex(i);
    if (on && small) _place_compact();
    set_shown(compact_pick_, on && small);
    {
        // Every custom tab maps to the single Custom entry, since the list holds no item for each
        // of them.
        const int want = int(compact_keys_.indexOf(head == QLatin1String("custom") ? QStringLiteral("custom") : tab_));
        if (want >= 0 && compact_pick_->currentIndex() != want) compact_pick_->setCurrentIndex(want);
    }
    set_shown(custom_row_, on && head == QLatin1String("custom"));
    // Hidden only for the compact Custom head without a grid; a custom tab with a grid still needs
    // its filter, sort and search.
    set_shown(head_row_, on && !(small && head == QLatin1String("custom") && !grid));
    // The room count and Buy row stand in the room row (on phones too: the head row wraps there,
    // and a wrapped flow row in the scrolling column does not grow to hold them).
    rooms_->place_room_box(room_row_);
    set_shown(room_row_, on && grid);
    rooms_->set_room_shown(grid);
    set_shown(filter_, tab_ != QLatin1String("custom"));
    set_shown(sort_pick_, grid);
    set_shown(reverse_, grid);
    reverse_->setEnabled(sort_ != QLatin1String("cells"));
    const bool stacks = tab_ == QLatin1String("materials") || tab_ == QLatin1String("modifiers");
    set_shown(search_, grid || stacks);
    set_shown(empty_box_, stacks);
    // 3. Reverse's tooltip.
    reverse_->setToolTip(sort_ == QLatin1String("cells")
                             ? Kit::tip(QStringLiteral("Reverse the order"),
                                        QStringLiteral("Cells keeps the grid as you arranged it; pick another sort to reverse it."))
                             : StashSort::flip_tip(reversed_));
    if (reverse_->isChecked() != reversed_) reverse_->setChecked(reversed_);
    // 4. The search field.
    search_->setToolTip(grid ? Kit::tip(QStringLiteral("Search"), QStringLiteral("finds this tab's modules by name, slot, grade or faction"))
                             : Kit::tip(QStringLiteral("Search"), QStringLiteral("finds stacks by name")));
    // Text the player is typing is never overwritten by a sync.
    if (!UiGuard::editing(this) && search_->text() != searches_.value(tab_)) search_->setText(searches_.value(tab_));
    // 5. Show empty.
    if (empty_box_->isChecked() != show_empty_) empty_box_->setChecked(show_empty_);
    syncing_ = false;
    // 6. The list filter, then the match row.
    _sync_filter();
    match_->sync();
}
