/*
 * Builds the stash's custom-tab controls and the room box, then refills them from the menu's
 * snapshot. The build functions run once and make the lasting widgets; rebuild() may run many
 * times, rewriting their contents and replacing the two buy buttons, whose price and order are
 * fixed when they are made. Both build functions must come before rebuild(), which uses their
 * widgets and layouts unchecked. Nothing here changes the stash directly: a rename or a purchase
 * goes out as an order through the menu, and the result shows at the next rebuild().
 */
#include "industry/stash_room_rows.h"

#include "industry/account_menu.h"
#include "industry/stash_rules.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_picker.h"
#include "kit/kit_twice.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/ui_guard.h"

#include <QHBoxLayout>
#include <QLineEdit>

using engine::Array;
using engine::Dict;
using engine::Var;

StashRoomRows::StashRoomRows(AccountMenu& menu) : menu_(menu) {}

void StashRoomRows::build_custom_row(QWidget* row)
{
    custom_ = KitBoxes::row(row, 8, QMargins());
    pick_ = new KitPicker();
    pick_->setObjectName(QStringLiteral("StashCustomTabs"));
    pick_->setFocusPolicy(Qt::NoFocus);
    pick_->setToolTip(Kit::tip(QStringLiteral("Custom tab"), QStringLiteral("picks which of your custom tabs to show")));
    pick_->hide();
    // The list index is looked up in pick_ids_, which rebuild() fills in the same order as the
    // entries. An index outside it gives an empty id and is ignored, and choosing the open tab
    // again does nothing.
    QObject::connect(pick_, qOverload<int>(&QComboBox::activated), pick_, [this](int index) {
        const QString id = pick_ids_.value(index);
        if (!id.isEmpty() && id != menu_.current_tab()) menu_.go_tab(id);
    });
    custom_->addWidget(pick_);
    name_ = new QLineEdit();
    name_->setObjectName(QStringLiteral("StashTabName"));
    name_->setPlaceholderText(QStringLiteral("Tab name"));
    name_->setToolTip(Kit::tip(QStringLiteral("Tab name"), QStringLiteral("names the open custom tab; only you see it. Enter saves it")));
    name_->setMinimumWidth(120);
    name_->hide();
    QObject::connect(name_, &QLineEdit::returnPressed, name_, [this] { _rename(); });
    custom_->addWidget(name_, 1);
    rename_ = Kit::button(QStringLiteral("Rename"), Kit::tip(QStringLiteral("Rename"), QStringLiteral("saves the name for the open custom tab")));
    rename_->setObjectName(QStringLiteral("StashRename"));
    rename_->setFocusPolicy(Qt::NoFocus);
    rename_->hide();
    QObject::connect(rename_, &QAbstractButton::clicked, rename_, [this] { _rename(); });
    custom_->addWidget(rename_);
    // The stretch takes the spare width, so the Buy tab button that rebuild() appends after it
    // sits at the far end of the row.
    custom_->addStretch(1);
}

void StashRoomRows::build_room_box(QWidget* room_row)
{
    box_ = new QWidget();
    box_->setObjectName(QStringLiteral("StashRoomBox"));
    box_lay_ = KitBoxes::row(box_, 8, QMargins());
    count_ = new ElideLabel();
    count_->setObjectName(QStringLiteral("StashRoomCount"));
    count_->setTextFormat(Qt::PlainText);
    // The count takes the spare width and leaves the buy button beside it at its own size.
    count_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    box_lay_->addWidget(count_, 1);
    room_row->layout()->addWidget(box_);
}

void StashRoomRows::place_room_box(QWidget* row)
{
    // Does nothing before build_room_box has run or when the box already stands in this row.
    // Otherwise addWidget below moves the same box, with its contents, to the new row.
    if (!box_ || box_->parentWidget() == row) return;
    row->layout()->addWidget(box_);
    // In its own room row the box spreads over the width; in another row it asks for no more than
    // it needs, leaving space for its neighbours.
    box_->setSizePolicy(row == menu_.room_row() ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void StashRoomRows::set_room_shown(bool on)
{
    if (box_ && box_->isVisibleTo(box_->parentWidget()) != on) box_->setVisible(on);
}

// Needs build_custom_row first, as custom_ is used unchecked. A later call puts its control ahead
// of an earlier one.
void StashRoomRows::put_first(QWidget* control) { custom_->insertWidget(0, control); }

void StashRoomRows::_rename()
{
    const QString tab = menu_.current_tab();
    const QString text = name_->text().trimmed();
    // A name of spaces alone is empty after trimming, and a built-in tab cannot be named here;
    // neither sends an order.
    if (text.isEmpty() || !StashRules::is_custom(tab)) return;
    // Gives up focus before the order goes out, since rebuild() leaves the field's text alone
    // while UiGuard::editing holds.
    name_->clearFocus();
    menu_.ask(QStringLiteral("order_asked"), Dict{{"op", Dict{{"op", "stash_tab_name"}, {"tab", tab}, {"name", text}}}});
}

// A tab "Main" with 52 modules in 50 slots gives "! Main 52 / 50 · over by 2". With 30 used and 5
// of 10 rows it gives "Main 30/50 slots used · 5/10 rows unlocked". On a phone the name is left
// out.
QString StashRoomRows::room_text(const Dict& row, const QString& name, bool phone)
{
    const QString lead = phone ? QString() : name + u' ';
    if (row.get_int(QStringLiteral("over")) > 0)
        return QStringLiteral("! %1%2 / %3 · over by %4")
            .arg(lead)
            .arg(row.get_int(QStringLiteral("used")))
            .arg(row.get_int(QStringLiteral("size")))
            .arg(row.get_int(QStringLiteral("over")));
    return QStringLiteral("%1%2/%3 slots used · %4/%5 rows unlocked")
        .arg(lead)
        .arg(row.get_int(QStringLiteral("used")))
        .arg(row.get_int(QStringLiteral("size")))
        .arg(row.get_int(QStringLiteral("rows")))
        .arg(row.get_int(QStringLiteral("rows_max")));
}

void StashRoomRows::rebuild()
{
    const Dict& snap = menu_.snap();
    const QString tab = menu_.current_tab();
    const Dict block = StashRules::tabs_block(snap);
    const qint64 quanta = snap.get_int(QStringLiteral("quanta"));

    // The custom tab list.
    const Array rows = StashRules::custom_rows(snap);
    // The entries and their ids are emptied and refilled together. If they fell out of step, a
    // choice would open the wrong tab.
    pick_->clear();
    pick_ids_.clear();
    for (const Var& r : rows) {
        pick_->addItem(QStringLiteral("%1 %2").arg(r.get_text(QStringLiteral("name")), QString::number(r.get_int(QStringLiteral("used")))));
        pick_ids_ << r.get_text(QStringLiteral("id"));
    }
    // When the open tab is not a custom one, indexOf gives -1 and the selection is left as it is.
    // Setting the index here does not emit activated, so no tab change follows.
    if (const int i = int(pick_ids_.indexOf(tab)); i >= 0) pick_->setCurrentIndex(i);
    AccountMenu::size_picker(pick_);
    pick_->setVisible(!rows.isEmpty());

    // The name field and Rename.
    const bool custom = StashRules::is_custom(tab);
    name_->setVisible(custom);
    rename_->setVisible(custom);
    // The limit goes in before the text, because QLineEdit cuts a text that is longer than its
    // maximum length.
    name_->setMaxLength(StashRules::name_max(snap));
    // A refresh while the user is typing must not replace the half-written name with the stored
    // one.
    if (custom && !UiGuard::editing(&menu_)) name_->setText(StashRules::tab_name(snap, tab));

    // Buy tab.
    if (buy_tab_) buy_tab_->deleteLater();
    // A price of zero or less, or none in the block, means no further tab is for sale, so a
    // disabled button with the reason takes the place of the purchase.
    const qint64 tab_price = block.get_int(QStringLiteral("tab_price"));
    if (tab_price <= 0) {
        TipButton* most = Kit::button(QStringLiteral("Most tabs"),
                                      Kit::tip(QStringLiteral("Buy tab"), QStringLiteral("you have the most custom tabs, %1.")
                                                                              .arg(block.get_int(QStringLiteral("tabs_max")))));
        most->setEnabled(false);
        buy_tab_ = most;
    } else {
        // Holding exactly the price is enough: 100 Quanta buy a tab at 100, while 99 leave the
        // button barred with a tooltip that names both amounts.
        const bool short_of = quanta < tab_price;
        const QString effect = short_of ? QStringLiteral("the next custom tab costs %1 Quanta; you hold %2.").arg(tab_price).arg(quanta)
                                        : QStringLiteral("adds a custom tab you name, which takes any module, for %1 Quanta; you hold %2.")
                                              .arg(tab_price)
                                              .arg(quanta);
        KitTwice* b = menu_.two_press(QStringLiteral("Buy tab · %1 Quanta").arg(tab_price), QStringLiteral("Buy tab"), effect,
                                      QStringLiteral("Sure? %1 Quanta").arg(tab_price), Dict{{"op", "stash_tab_buy"}});
        b->set_allowed(!short_of);
        buy_tab_ = b;
    }
    buy_tab_->setObjectName(QStringLiteral("StashBuyTab"));
    custom_->addWidget(buy_tab_);

    // The room box.
    if (buy_row_) buy_row_->deleteLater();
    // Cleared at once, because a tab that is not a grid returns below without making a new button,
    // and the pointer would still name the one being deleted.
    buy_row_ = nullptr;
    const Dict row = StashRules::tab_row(snap, tab);
    // A tab without a row in the snapshot, or of another kind, has no slots to count, so the text
    // and tooltip are blanked and no Buy row is offered.
    if (row.empty() || row.get_text(QStringLiteral("kind")) != QLatin1String("grid")) {
        count_->setText(QString());
        count_->setToolTip(QString());
        return;
    }
    const QString name = StashRules::tab_name(snap, tab);
    count_->setText(room_text(row, name, menu_.phone_layout()));
    QPalette pal = count_->palette();
    // The text colour is set in both branches, so the warning colour does not linger once the tab
    // is back within its size.
    if (row.get_int(QStringLiteral("over")) > 0) {
        pal.setColor(QPalette::WindowText, Pal::FLARE);
        count_->setToolTip(Kit::tip(QStringLiteral("Over its size"),
                                    QStringLiteral("this tab keeps every module, but Deposit hold leaves new ones in the hold until it is under %1. Buy a row or move modules out.")
                                        .arg(row.get_int(QStringLiteral("size")))));
    } else {
        pal.setColor(QPalette::WindowText, Kit::ink(Pal::INK_200));
        count_->setToolTip(Kit::tip(name, QStringLiteral("%1 rows of %2 slots; a tab grows a row at a time up to %3 rows.")
                                              .arg(row.get_int(QStringLiteral("rows")))
                                              .arg(row.get_int(QStringLiteral("cols")))
                                              .arg(row.get_int(QStringLiteral("rows_max")))));
    }
    count_->setPalette(pal);
    // Works as for tabs: a price of zero or less shows the disabled "Most rows" button.
    const qint64 price = row.get_int(QStringLiteral("row_price"));
    if (price <= 0) {
        TipButton* most = Kit::button(QStringLiteral("Most rows"), Kit::tip(QStringLiteral("Buy row"), QStringLiteral("this tab is at its most rows, %1.")
                                                                                                      .arg(row.get_int(QStringLiteral("rows_max")))));
        most->setEnabled(false);
        buy_row_ = most;
    } else {
        const bool short_of = quanta < price;
        const QString effect =
            short_of ? QStringLiteral("the next row costs %1 Quanta; you hold %2.").arg(price).arg(quanta)
                     : QStringLiteral("adds a row of %1 slots to %2 for %3 Quanta; you hold %4. Each further row on this tab costs more.")
                           .arg(row.get_int(QStringLiteral("cols")))
                           .arg(name)
                           .arg(price)
                           .arg(quanta);
        // The order carries the tab that was open when the button was made. After a change of tab
        // rebuild() must run, or the button would still buy a row for the earlier one.
        KitTwice* b = menu_.two_press(QStringLiteral("Buy row · %1 Quanta").arg(price), QStringLiteral("Buy row"), effect,
                                      QStringLiteral("Sure? %1 Quanta").arg(price), Dict{{"op", "stash_row_buy"}, {"tab", tab}});
        b->set_allowed(!short_of);
        buy_row_ = b;
    }
    buy_row_->setObjectName(QStringLiteral("StashBuyRow"));
    box_lay_->addWidget(buy_row_);
}
