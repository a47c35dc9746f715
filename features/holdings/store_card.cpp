/*
 * Shows one storehouse as a card and turns clicks into operations passed to send_; the stock it
 * displays is never changed here. _fill() draws the card from in_, in the order materials, tabs
 * with their modules, blueprints and the row for storing. Choosing a tab writes its id into state_
 * under this storehouse's id and runs _fill() again on the same input. Purchases use buttons that
 * ask twice, and these are collected in twice_ so that refused() can reach them. The state is used
 * through a plain pointer, so it must outlive the card.
 */
#include "holdings/store_card.h"

#include "art/place_names.h"
#include "charter/charter_cards.h"
#include "charter/charter_rules.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_button.h"
#include "kit/kit_twice.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Starts with a blank because it is appended to finished tooltip sentences.
const QString SHIP_THERE = QStringLiteral(" A ship of yours must be in its sector.");

qint64 whole(const Dict& d, const char* key, qint64 fallback = 0) { return CharterRules::whole(d.value(QLatin1String(key)), fallback); }

// Adding the row to the parent layout hands over its ownership, so callers only fill it. Rows
// appear in the order of the calls.
QHBoxLayout* lr(QVBoxLayout* into)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    into->addLayout(row);
    return row;
}

// The label may be cut short when space is tight, so the full text is repeated as its tooltip. Its
// stretch of 1 pushes whatever is added next to the right edge. The kit_px property holds the base
// size, while the font itself uses the size adjusted for compact mode.
ElideLabel* left_text(QHBoxLayout* row, const QString& text, const QString& name)
{
    auto* l = new ElideLabel(text);
    l->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    l->setProperty("kit_px", int(Pal::BODY_PX));
    l->setObjectName(name);
    l->setToolTip(text);
    row->addWidget(l, 1);
    return l;
}

// A tab without a name is shown by its id, so chips and tooltips are not left blank.
QString tab_name(const Dict& tab)
{
    const QString n = tab.get_text(QStringLiteral("name"));
    return n.isEmpty() ? tab.value(QStringLiteral("id")).to_text() : n;
}

}  // namespace

StoreCard::StoreCard(const Input& in, Dict* state, Send send, QWidget* parent)
    : QWidget(parent), in_(in), state_(state), send_(std::move(send))
{
    // Has to be set before _fill(), because the operations and the remembered tab are keyed by it.
    id_ = in_.row.value(QStringLiteral("id")).to_text();
    setObjectName(QStringLiteral("Store_") + id_);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    _fill();
}

// Reads the list at tabs.tabs, as the outer dictionary also holds prices and limits. Other kinds
// of tab and malformed entries are dropped, and the order is kept.
Array StoreCard::grid_tabs(const Dict& store)
{
    Array out;
    for (const Var& t : store.get_dict(QStringLiteral("tabs")).value(QStringLiteral("tabs")).array())
        if (t.is_dict() && t.get_text(QStringLiteral("kind")) == QLatin1String("grid")) out.append(t);
    return out;
}

// Tries the remembered tab, then the first tab that holds something, then the first of all. With A
// empty and B holding 3, nothing remembered gives B, A remembered gives A, and a remembered tab
// that no longer exists gives B again. No grid tabs at all gives an empty dictionary.
Dict StoreCard::open_tab(const Dict& store, const QString& remembered)
{
    const Array tabs = grid_tabs(store);
    for (const Var& t : tabs)
        if (!remembered.isEmpty() && t.get(QStringLiteral("id")).to_text() == remembered) return t.dict();
    for (const Var& t : tabs)
        if (t.get(QStringLiteral("used")).to_float() > 0) return t.dict();
    return tabs.isEmpty() ? Dict() : tabs.value(0).dict();
}

// Passes the refusal to all the living purchase buttons, since the card does not track which one
// sent the order. The pointers are tested because a rebuild or deletion may have removed a button.
void StoreCard::refused()
{
    for (const QPointer<KitTwice>& b : twice_)
        if (b) b->refused();
}

void StoreCard::_fill()
{
    // This can run inside the click handler of a chip that sits on the old panel, so the panel
    // must not be deleted on the spot. Hiding it makes it vanish at once, and deleteLater()
    // removes it after the handler has returned.
    if (panel_) {
        panel_->hide();
        panel_->deleteLater();
    }
    // The old purchase buttons go with the old panel; the methods below collect the new ones.
    twice_.clear();
    col_ = CharterCards::card(this, false, QColor(), false, QStringLiteral("StoreCard"));
    // card() returns the layout, so the widget behind it is remembered for the next _fill() to
    // remove.
    panel_ = col_->parentWidget();
    const Dict& row = in_.row;
    const Dict store = row.get_dict(QStringLiteral("store"));
    const Array cell = row.get_array(QStringLiteral("cell"));
    TipLabel* title = Kit::caps(QStringLiteral("Storehouse %1 %2,%3")
                                    .arg(PlaceNames::layer(row.get_text(QStringLiteral("layer"))))
                                    .arg(CharterRules::whole(cell.value(0)))
                                    .arg(CharterRules::whole(cell.value(1))));
    title->setObjectName(QStringLiteral("StoreTitle"));
    col_->addWidget(title);
    _materials(col_, store);
    _tabs(col_, store);
    _blueprints(col_, store);
    _store_row(col_);
}

void StoreCard::_materials(QVBoxLayout* into, const Dict& store)
{
    // Amounts of zero or less get no row, so Take all never asks for nothing.
    for (const auto& [key, qty] : store.get_dict(QStringLiteral("materials"))) {
        const qint64 n = CharterRules::whole(qty);
        if (n <= 0) continue;
        const QString words = CharterRules::words(key);
        QHBoxLayout* r = lr(into);
        left_text(r, QStringLiteral("%1 %2").arg(n).arg(words), QStringLiteral("StoreMaterial"));
        TipButton* take = Kit::button(QStringLiteral("Take all"), Kit::tip(QStringLiteral("Take all"),
                                                                           QStringLiteral("moves all %1 %2 to your stash.").arg(n).arg(words) + SHIP_THERE));
        take->setObjectName(QStringLiteral("TakeAll"));
        // The operation carries the raw key, while the label shows its readable words; a key of
        // ore would be sent as mat:ore. The quantity is the one shown when the card was filled.
        const Dict op{{"op", "store_out"}, {"id", id_}, {"type", QStringLiteral("mat:") + key}, {"qty", n}};
        connect(take, &QAbstractButton::clicked, this, [this, op] { send_(op); });
        r->addWidget(take);
    }
}

// One row takes one module. The type is the fixed word mod:item and the module is named by its id
// in a field of its own, unlike materials, whose key is part of the type.
void StoreCard::_module_line(QVBoxLayout* into, const Dict& item)
{
    const QString name = item.get_text(QStringLiteral("name"));
    QHBoxLayout* r = lr(into);
    left_text(r, name, QStringLiteral("StoreModule"));
    TipButton* take = Kit::button(QStringLiteral("Take"), Kit::tip(QStringLiteral("Take"), QStringLiteral("moves %1 to your stash.").arg(name) + SHIP_THERE));
    take->setObjectName(QStringLiteral("TakeModule"));
    const Dict op{{"op", "store_out"}, {"id", id_}, {"type", "mod:item"}, {"item", item.value(QStringLiteral("id")).to_text()}};
    connect(take, &QAbstractButton::clicked, this, [this, op] { send_(op); });
    r->addWidget(take);
}

// Wraps a purchase in a button that needs a confirming second step, with sure as the wording for
// it. The callback returns the result of send_ to the button. A caller states when the purchase is
// off, and that is inverted into what the button allows.
KitTwice* StoreCard::_twice(const QString& text, const QString& item, const QString& effect, bool off, const QString& sure,
                            const Dict& op)
{
    auto* b = new KitTwice(text, item, effect, sure, [this, op] { return send_(op); });
    b->set_allowed(!off);
    twice_ << b;
    return b;
}

void StoreCard::_tabs(QVBoxLayout* into, const Dict& store)
{
    const Array items = store.get_array(QStringLiteral("items"));
    const Array tabs = grid_tabs(store);
    // A storehouse without grid tabs gets a plain list of its modules. The return also leaves out
    // the row purchase, the module picker and the custom tab controls, since all of them refer to
    // an open tab.
    if (tabs.isEmpty()) {
        for (const Var& it : items)
            if (it.is_dict()) _module_line(into, it.dict());
        return;
    }
    // One dictionary maps storehouse ids to tab ids, so each storehouse remembers its own open
    // tab.
    Dict remembered_all = state_->get_dict(QStringLiteral("store_tabs"));
    const Dict open = open_tab(store, remembered_all.get_text(id_));
    const QString open_id = open.value(QStringLiteral("id")).to_text();
    const QString open_name = tab_name(open);

    FlowBox* strip = CharterCards::frow(into, QStringLiteral("StoreTabs"));
    for (const Var& t : tabs) {
        const Dict tab = t.dict();
        const QString name = tab_name(tab);
        const QString tid = tab.value(QStringLiteral("id")).to_text();
        KitButton* chip = Kit::chip(QStringLiteral("%1 %2").arg(name).arg(whole(tab, "used")));
        chip->setObjectName(QStringLiteral("StoreTab_") + tid);
        chip->setToolTip(Kit::tip(name, QStringLiteral("shows the storehouse's %1 tab: %2 of %3 held.").arg(name).arg(whole(tab, "used")).arg(whole(tab, "size"))));
        chip->setChecked(tid == open_id);
        chip->setFocusPolicy(Qt::NoFocus);
        // Saves the choice before redrawing, because _fill() finds the open tab by reading it
        // back. The dictionary is read afresh at the click, which keeps choices made for other
        // storehouses in the meantime.
        connect(chip, &QAbstractButton::clicked, this, [this, tid] {
            Dict all = state_->get_dict(QStringLiteral("store_tabs"));
            all.insert(id_, tid);
            state_->insert(QStringLiteral("store_tabs"), all);
            _fill();
        });
        strip->addWidget(chip);
    }

    // The open tab's count line and its row purchase.
    QHBoxLayout* count_row = lr(into);
    const qint64 over = whole(open, "over");
    TipLabel* count = Kit::label(QString(), Pal::LABEL_PX);
    count->setObjectName(QStringLiteral("StoreCount"));
    if (over > 0) {
        count->setText(QStringLiteral("! %1 %2 / %3 \u00b7 over by %4").arg(open_name).arg(whole(open, "used")).arg(whole(open, "size")).arg(over));
        count->setToolTip(Kit::tip(QStringLiteral("Over its size"), QStringLiteral("this tab keeps every module, but takes no more until it is under %1. Buy a row or take modules out.")
                                                                     .arg(whole(open, "size"))));
        CharterCards::tone(count, Pal::FLARE);
    } else {
        count->setText(QStringLiteral("%1 %2 / %3 \u00b7 %4 of %5 rows")
                           .arg(open_name)
                           .arg(whole(open, "used"))
                           .arg(whole(open, "size"))
                           .arg(whole(open, "rows"))
                           .arg(whole(open, "rows_max")));
        count->setToolTip(Kit::tip(open_name, QStringLiteral("%1 rows of %2 slots; a tab grows a row at a time up to %3 rows.")
                                                  .arg(whole(open, "rows"))
                                                  .arg(whole(open, "cols"))
                                                  .arg(whole(open, "rows_max"))));
    }
    count->setWordWrap(true);
    count->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    count_row->addWidget(count, 1);
    const qint64 quanta = CharterRules::whole(in_.snap.value(QStringLiteral("quanta")));
    const qint64 price = whole(open, "row_price");
    TipButton* buy_row = nullptr;
    // A price of zero or less means that no further row is for sale, so a disabled button takes
    // the place of the purchase.
    if (price <= 0) {
        buy_row = Kit::button(QStringLiteral("Most rows"), Kit::tip(QStringLiteral("Buy row"), QStringLiteral("this tab is at its most rows, %1.").arg(whole(open, "rows_max"))));
        buy_row->setEnabled(false);
    } else {
        // Permission is tested before money, so someone who may not buy reads that reason even
        // when short of Quanta too. At a price of 200, holding 150 shows the shortfall and
        // disables the button, while holding exactly 200 is enough.
        const QString effect = !in_.can_buy ? QStringLiteral("only the lead or a quartermaster buys storehouse rows.")
                               : quanta < price
                                   ? QStringLiteral("the next row costs %1 Quanta; you hold %2.").arg(price).arg(quanta)
                                   : QStringLiteral("adds a row of %1 slots to the storehouse's %2 tab for %3 Quanta, from your own; you hold %4.")
                                         .arg(whole(open, "cols"))
                                         .arg(open_name)
                                         .arg(price)
                                         .arg(quanta);
        buy_row = _twice(QStringLiteral("Buy row \u00b7 %1 Quanta").arg(price), QStringLiteral("Buy row"), effect,
                         !in_.can_buy || quanta < price, QStringLiteral("Sure? %1 Quanta").arg(price),
                         Dict{{"op", "stash_row_buy"}, {"tab", open_id}, {"store", id_}});
    }
    // Set after both branches, so the button is found under one name whether or not a row can be
    // bought.
    buy_row->setObjectName(QStringLiteral("BuyRow"));
    count_row->addWidget(buy_row);

    // The open tab's modules by slot.
    QList<Dict> on_tab;
    for (const Var& it : items)
        if (it.is_dict() && it.get(QStringLiteral("tab")).to_text() == open_id) on_tab << it.dict();
    // Orders the modules by cell. The sort is stable, so modules with equal cells keep the order
    // in which the storehouse lists them.
    std::stable_sort(on_tab.begin(), on_tab.end(), [](const Dict& a, const Dict& b) {
        return a.value(QStringLiteral("cell")).to_float() < b.value(QStringLiteral("cell")).to_float();
    });
    if (on_tab.isEmpty()) CharterCards::note(into, QStringLiteral("No modules on this tab."), QStringLiteral("NoModules"));
    for (const Dict& it : on_tab) _module_line(into, it);

    // Store module.
    QHBoxLayout* put = lr(into);
    auto* pick = new QComboBox();
    pick->setObjectName(QStringLiteral("ModulePick"));
    pick->setMaximumWidth(320);
    pick->setToolTip(Kit::tip(QStringLiteral("Module"), QStringLiteral("the stash module to put in the storehouse.")));
    // Entries without an id are passed over, as the operation could not name them. Rows of the
    // combo may therefore not line up with the stash, which is why the id is stored as item data
    // and read from there.
    for (const Var& m : in_.snap.value(QStringLiteral("stash")).array()) {
        if (!m.is_dict()) continue;
        const QString mid = m.get(QStringLiteral("id")).to_text();
        if (mid.isEmpty()) continue;
        QString name = m.get_text(QStringLiteral("name"));
        if (name.isEmpty()) name = CharterRules::words(m.get_text(QStringLiteral("slot")));
        pick->addItem(name, mid);
    }
    // With an empty stash the combo is hidden, and the disabled button's tooltip gives the reason.
    const bool any = pick->count() > 0;
    pick->setVisible(any);
    put->addWidget(pick, 1);
    put->addStretch(1);
    TipButton* store_module = Kit::button(
        QStringLiteral("Store module"),
        any ? Kit::tip(QStringLiteral("Store module"), QStringLiteral("puts the picked module on the storehouse's %1 tab when it may sit there, else on its family's tab.").arg(open_name) + SHIP_THERE)
            : Kit::tip(QStringLiteral("Store module"), QStringLiteral("needs a module in your stash.")));
    store_module->setObjectName(QStringLiteral("StoreModule"));
    store_module->setEnabled(any);
    // The module is read at the click, but the tab is the one open when the card was filled;
    // opening another tab rebuilds this button with the new id.
    connect(store_module, &QAbstractButton::clicked, this, [this, pick, open_id] {
        if (pick->currentIndex() < 0) return;
        send_(Dict{{"op", "store_in"}, {"id", id_}, {"type", "mod:"}, {"item", pick->currentData().toString()}, {"tab", open_id}});
    });
    put->addWidget(store_module);
    _custom(into, store, open);
}

void StoreCard::_custom(QVBoxLayout* into, const Dict& store, const Dict& tab)
{
    const Dict block = store.get_dict(QStringLiteral("tabs"));
    const QString tid = tab.value(QStringLiteral("id")).to_text();
    QHBoxLayout* r = lr(into);
    // The id's prefix decides whether a tab can be renamed. For other tabs a stretch takes the
    // place of the field, so the Buy tab button stays at the right.
    if (tid.startsWith(QLatin1String("custom_"))) {
        auto* name = new QLineEdit(tab.get_text(QStringLiteral("name")));
        name->setObjectName(QStringLiteral("TabName"));
        name->setPlaceholderText(QStringLiteral("Tab name"));
        // The limit falls back to 16 and is kept between 1 and 256, so a stated 0 becomes 1 and
        // 1000 becomes 256.
        const qint64 max = CharterRules::whole(block.value(QStringLiteral("name_max")), 16);
        name->setMaxLength(int(std::clamp<qint64>(max, 1, 256)));
        name->setReadOnly(!in_.can_buy);
        const QString lead_only = QStringLiteral("only the lead or a quartermaster names storehouse tabs.");
        name->setToolTip(Kit::tip(QStringLiteral("Tab name"), in_.can_buy ? QStringLiteral("names the storehouse's open custom tab; the whole charter sees it. Enter saves it.") : lead_only));
        name->setMaximumWidth(240);
        r->addWidget(name, 1);
        TipButton* rename = Kit::button(QStringLiteral("Rename"), Kit::tip(QStringLiteral("Rename"), in_.can_buy ? QStringLiteral("saves the name for the open custom tab.") : lead_only));
        rename->setObjectName(QStringLiteral("Rename"));
        rename->setEnabled(in_.can_buy);
        r->addWidget(rename);
        // Enter and the Rename button share this. Enter does not go through the button, so
        // disabling that is not enough and the permission is tested again. Blanks around the name
        // are cut off, and a name of nothing but blanks is not sent.
        auto save = [this, name, tid] {
            if (!in_.can_buy) return;
            const QString text = name->text().trimmed();
            if (text.isEmpty()) return;
            name->clearFocus();
            send_(Dict{{"op", "stash_tab_name"}, {"tab", tid}, {"name", text}, {"store", id_}});
        };
        connect(name, &QLineEdit::returnPressed, this, save);
        connect(rename, &QAbstractButton::clicked, this, save);
    } else {
        r->addStretch(1);
    }
    // The price is read from the storehouse's tab block and not from the open tab, so it is the
    // same whichever tab is open. Zero or less again means no more can be bought.
    const qint64 price = whole(block, "tab_price");
    const qint64 quanta = CharterRules::whole(in_.snap.value(QStringLiteral("quanta")));
    TipButton* buy = nullptr;
    if (price <= 0) {
        buy = Kit::button(QStringLiteral("Most tabs"), Kit::tip(QStringLiteral("Buy tab"), QStringLiteral("the storehouse has the most custom tabs, %1.").arg(whole(block, "tabs_max"))));
        buy->setEnabled(false);
    } else {
        // The reasons come in the same order as for rows: permission first, then money. The
        // condition passed to _twice() repeats both tests, and the two must stay in step or the
        // tooltip would contradict the button.
        const QString effect = !in_.can_buy ? QStringLiteral("only the lead or a quartermaster buys storehouse tabs.")
                               : quanta < price ? QStringLiteral("the next custom tab costs %1 Quanta; you hold %2.").arg(price).arg(quanta)
                                                : QStringLiteral("adds a custom tab to the storehouse, which takes any module, for %1 Quanta from your own; you hold %2.")
                                                      .arg(price)
                                                      .arg(quanta);
        buy = _twice(QStringLiteral("Buy tab \u00b7 %1 Quanta").arg(price), QStringLiteral("Buy tab"), effect, !in_.can_buy || quanta < price,
                     QStringLiteral("Sure? %1 Quanta").arg(price), Dict{{"op", "stash_tab_buy"}, {"store", id_}});
    }
    buy->setObjectName(QStringLiteral("BuyTab"));
    r->addWidget(buy);
}

// Blueprints are listed for everyone, and can_withdraw affects only the button and its tooltip. A
// blueprint without a name is still listed, under a general word.
void StoreCard::_blueprints(QVBoxLayout* into, const Dict& store)
{
    for (const Var& bp : store.value(QStringLiteral("blueprints")).array()) {
        if (!bp.is_dict()) continue;
        QString name = bp.get_text(QStringLiteral("name"));
        if (name.isEmpty()) name = QStringLiteral("Blueprint");
        QHBoxLayout* r = lr(into);
        left_text(r, QStringLiteral("Blueprint: %1").arg(name), QStringLiteral("StoreBlueprint"));
        TipButton* out = Kit::button(QStringLiteral("Withdraw"),
                                     in_.can_withdraw ? Kit::tip(QStringLiteral("Withdraw"), QStringLiteral("moves this blueprint to your stash.") + SHIP_THERE)
                                                      : Kit::tip(QStringLiteral("Withdraw"), QStringLiteral("only the lead or a quartermaster can withdraw.")));
        out->setObjectName(QStringLiteral("Withdraw"));
        out->setEnabled(in_.can_withdraw);
        // Blueprints have an operation of their own, with the id under bp, instead of a type
        // inside store_out.
        const Dict op{{"op", "store_bp_out"}, {"id", id_}, {"bp", bp.get(QStringLiteral("id")).to_text()}};
        connect(out, &QAbstractButton::clicked, this, [this, op] { send_(op); });
        r->addWidget(out);
    }
}

void StoreCard::_store_row(QVBoxLayout* into)
{
    QHBoxLayout* r = lr(into);
    auto* pick = new QComboBox();
    pick->setObjectName(QStringLiteral("MaterialPick"));
    pick->setMaximumWidth(320);
    pick->setToolTip(Kit::tip(QStringLiteral("Material"), QStringLiteral("what you put in the storehouse, with how much you hold.")));
    // Only materials actually held are offered. The text shows readable words and the amount,
    // while the raw key rides along as item data for the operation.
    for (const auto& [key, qty] : in_.snap.get_dict(QStringLiteral("materials"))) {
        const qint64 n = CharterRules::whole(qty);
        if (n > 0) pick->addItem(QStringLiteral("%1 (%2)").arg(CharterRules::words(key)).arg(n), key);
    }
    r->addWidget(pick, 1);
    auto* qty = new QSpinBox();
    qty->setMaximumWidth(110);
    qty->setObjectName(QStringLiteral("StoreQty"));
    // The range is the same for every material and does not follow the pick; the amount held is
    // shown in the combo's text.
    qty->setRange(1, 999999);
    qty->setValue(1);
    qty->setToolTip(Kit::tip(QStringLiteral("Quantity"), QStringLiteral("how much to store.")));
    r->addWidget(qty);
    r->addStretch(1);
    const bool any = pick->count() > 0;
    TipButton* store = Kit::button(QStringLiteral("Store"),
                                   any ? Kit::tip(QStringLiteral("Store"), QStringLiteral("puts the picked material in the storehouse.") + SHIP_THERE)
                                       : Kit::tip(QStringLiteral("Store"), QStringLiteral("needs a material in your stash.")));
    store->setObjectName(QStringLiteral("Store"));
    store->setEnabled(any);
    // Both inputs are read when the button is clicked, so the operation carries what they show at
    // that moment. An empty combo sends nothing.
    connect(store, &QAbstractButton::clicked, this, [this, pick, qty] {
        if (pick->currentIndex() < 0) return;
        send_(Dict{{"op", "store_in"}, {"id", id_}, {"type", QStringLiteral("mat:") + pick->currentData().toString()}, {"qty", qty->value()}});
    });
    r->addWidget(store);
}
