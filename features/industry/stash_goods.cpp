/*
 * Builds the stash lists of material stacks and blueprints, and the review card for selling the
 * lot. Each build method reads the menu's current snapshot and adds fresh widgets to the menu's
 * list box. A Sell press goes out through the menu's ask as an order_asked op; sells_ remembers
 * the buttons whose order went out, and refused passes a refusal back to them. A material grid
 * carries its mode and column count as widget properties, so fit can lay it out again later
 * without a rebuild.
 */
#include "industry/stash_goods.h"

#include "art/art.h"
#include "industry/account_menu.h"
#include "industry/stash_plain_tips.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_panel.h"
#include "kit/kit_twice.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

void tone(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Kit::ink(c));
    w->setPalette(p);
}

TipLabel* line(const QString& text, const QColor& c, int px = Pal::BODY_PX, bool wrap = true)
{
    TipLabel* l = Kit::label(text, px);
    // Plain text keeps Qt from detecting markup in a name or message and drawing it as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    tone(l, c);
    return l;
}

QWidget* swatch(const QColor& c)
{
    auto* w = new QWidget();
    w->setFixedSize(8, 8);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    return w;
}

}  // namespace

StashGoods::StashGoods(AccountMenu& menu) : menu_(menu) {}

// Commas go in from the right, so the positions still to come stay valid: 1234567 has 7 digits,
// gets one at 4 and then one at 1, and ends as 1,234,567. The sign is set aside first, or -123
// would come out as -,123.
QString StashGoods::grouped(qint64 value)
{
    const bool neg = value < 0;
    QString digits = QString::number(neg ? -value : value);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, u',');
    return neg ? QStringLiteral("-") + digits : digits;
}

int StashGoods::material_columns(bool selling) const
{
    if (menu_.workspace_width() > 0 && menu_.workspace_width() < AccountMenu::COMPACT_WORKSPACE_W) return 1;
    const int w = menu_.inner_width();
    // A plain column is the 150 px chip plus the 6 px gap; a selling one is 40 px wider for the
    // Sell button. The 6 added to w makes up for the last column having no gap after it. At w =
    // 800 that gives 806 / 156 = 5 plain columns or 806 / 196 = 4 selling ones.
    return selling ? std::max(1, (w + 6) / 196) : std::max(2, (w + 6) / 156);
}

// Makes one stack card. A count of zero is still drawn, in fainter colours, for when the menu
// shows empty stacks. Sell appears only if the list is selling, the stack is held and the material
// has a bid above zero.
QWidget* StashGoods::_chip(const QString& key, qint64 count, bool selling)
{
    const Dict& snap = menu_.snap();
    const Dict info = snap.get_dict(QStringLiteral("material_info")).get_dict(key);
    const QString label = StashRules::material_label(snap, key);
    const bool held = count > 0;
    auto* chip = new KitPanel();
    chip->setObjectName(QStringLiteral("StashStack_") + key);
    const QColor mat = Pal::material(key);
    chip->set_box(Kit::card_box(held ? Pal::alpha(mat, 0.35) : QColor(10, 10, 18, 0)));
    chip->setMinimumSize(150, 34);
    chip->setToolTip(QStringLiteral("%1: %2").arg(label, info.get_text(QStringLiteral("use"))));
    StashPlainTips::watch(chip);
    auto* row = KitBoxes::row(chip, 8, QMargins(10, 6, 10, 6));
    row->addWidget(swatch(held ? mat : Pal::alpha(Pal::INK_300, 0.5)), 0, Qt::AlignVCenter);
    auto* name = new ElideLabel(label);
    name->setTextFormat(Qt::PlainText);
    tone(name, held ? Pal::INK_100 : Pal::INK_300);
    row->addWidget(name, 1);
    TipLabel* n = Kit::numeral(grouped(count));
    tone(n, held ? QColor(Pal::PEARL) : QColor(Pal::INK_300));
    row->addWidget(n);
    const qint64 bid = info.get_int(QStringLiteral("bid"));
    if (selling && held && bid > 0) {
        // The press handler needs its own button but is made before the button exists, so both
        // share a pointer that is filled in after construction. The QPointer turns null if the
        // button is deleted, which keeps a dead one out of sells_.
        auto self = std::make_shared<QPointer<KitTwice>>();
        auto* sell = new KitTwice(QStringLiteral("Sell"), QStringLiteral("Sell"),
                                  QStringLiteral("sells all %1 %2 to the Broker, the NPC buy order, at %3 Scrip each: %4 Scrip. Press twice.")
                                      .arg(grouped(count), label, grouped(bid), grouped(count * bid)),
                                  QStringLiteral("Sure?"), [this, key, self] {
                                      const bool went = menu_.ask(QStringLiteral("order_asked"),
                                                                  Dict{{"op", Dict{{"op", "stash_sell"}, {"mat", key}}}});
                                      if (went && *self) sells_.insert(key, *self);
                                      return went;
                                  });
        *self = sell;
        sell->setObjectName(QStringLiteral("StashSell_") + key);
        sell->setMinimumWidth(0);
        row->addWidget(sell);
    }
    return chip;
}

// Draws the groups in the order given and their stacks in stack_order, with no heading for a group
// left without stacks. To be drawn, a stack needs a kind from the group, an amount above zero
// unless empties are shown, and a label or key that contains the search text. Clearing sells_
// first forgets the buttons of the last paint.
void StashGoods::build_materials(const QList<StashRules::Group>& groups, const QString& empty_title, const QString& empty_hint)
{
    sells_.clear();
    const Dict& snap = menu_.snap();
    const Dict mats = snap.get_dict(QStringLiteral("materials"));
    const QStringList order = StashRules::stack_order(snap);
    QVBoxLayout* box = menu_.list_box();
    KitListFilter* filter = menu_.list_filter();
    // Counts what these groups hold before the filter and search apply, so the end of the method
    // can tell an empty stash from a narrowed one. Negative amounts count as zero.
    qint64 total = 0;
    for (const QString& key : order)
        if (!StashRules::group_of(StashRules::material_kind(snap, key), groups).isEmpty()) total += std::max<qint64>(0, mats.get_int(key));
    const QString needle = menu_.search().trimmed().toLower();
    // Another tab built through this method gets no Sell buttons, even while the menu's selling
    // mode is on.
    const bool selling = menu_.selling() && menu_.current_tab() == QLatin1String("materials");
    const int cols = material_columns(selling);
    int shown = 0;
    for (const StashRules::Group& g : groups) {
        if (!filter->keeps(g.name)) continue;
        QStringList keys;
        qint64 sum = 0;
        for (const QString& key : order) {
            if (!g.kinds.contains(StashRules::material_kind(snap, key))) continue;
            const qint64 n = std::max<qint64>(0, mats.get_int(key));
            if (n <= 0 && !menu_.show_empty()) continue;
            const QString hay = (StashRules::material_label(snap, key) + u' ' + key).toLower();
            if (!needle.isEmpty() && !hay.contains(needle)) continue;
            keys << key;
            // The heading adds up only the stacks that passed: 400 and 1,100 read as 1,500, or as
            // 400 if the search drops the second.
            sum += n;
        }
        if (keys.isEmpty()) continue;
        auto* head = new QWidget();
        head->setObjectName(QStringLiteral("StashGroup_") + g.name);
        auto* hl = KitBoxes::row(head, 8, QMargins());
        hl->addWidget(Kit::caps(g.name));
        hl->addWidget(line(grouped(sum), Pal::INK_200, Pal::LABEL_PX, false));
        hl->addStretch(1);
        box->addWidget(head);
        auto* grid = new QWidget();
        grid->setObjectName(QStringLiteral("StashStacks_") + g.name);
        grid->setProperty(AccountMenu::MATERIAL_GRID_SELLING, selling);
        auto* gl = new QGridLayout(grid);
        gl->setContentsMargins(0, 0, 0, 0);
        gl->setSpacing(6);
        for (int i = 0; i < keys.size(); ++i) {
            gl->addWidget(_chip(keys.at(i), std::max<qint64>(0, mats.get_int(keys.at(i))), selling), i / cols, i % cols);
            ++shown;
        }
        grid->setProperty("stash_fit_columns", cols);
        box->addWidget(grid);
    }
    // The order of these tests matters. With the empty stash tested first, a search that finds
    // nothing in an empty stash would show the empty-stash text instead of saying that nothing
    // matches.
    if (shown == 0 && !needle.isEmpty()) {
        box->addWidget(line(QStringLiteral("No material matches the search."), Pal::INK_300));
    } else if (shown == 0 && total > 0 && filter->active()) {
        TipLabel* l = line(filter->empty_text(), Pal::INK_200);
        l->setObjectName(QStringLiteral("ListFilterEmpty"));
        box->addWidget(l);
    } else if (total == 0 && !menu_.show_empty()) {
        Kit::empty_state(menu_.list(), empty_title, empty_hint);
    }
}

void StashGoods::fit(QWidget* grid)
{
    auto* gl = qobject_cast<QGridLayout*>(grid->layout());
    if (!gl) return;
    const int cols = material_columns(grid->property(AccountMenu::MATERIAL_GRID_SELLING).toBool());
    if (grid->property("stash_fit_columns").toInt() == cols) return;
    QList<QWidget*> chips;
    // Deleting a layout item leaves its widget alone, so the chips stay children of the grid and
    // are only placed again. Taking from the front keeps their order.
    while (QLayoutItem* it = gl->takeAt(0)) {
        if (it->widget()) chips << it->widget();
        delete it;
    }
    for (int i = 0; i < chips.size(); ++i) gl->addWidget(chips.at(i), i / cols, i % cols);
    grid->setProperty("stash_fit_columns", cols);
}

// Lists what a full sale would bring, then offers Cancel and Go. Both turn the menu's confirm flag
// off and repaint, but only Go sends an order. Rows without a bid are named as kept and stay out
// of the total.
void StashGoods::build_sell_confirm()
{
    const Dict& snap = menu_.snap();
    const Array rows = StashRules::npc_rows(snap);
    auto* card = new KitPanel();
    card->setObjectName(QStringLiteral("SellAllConfirm"));
    card->set_box(Kit::card_box());
    auto* col = KitBoxes::column(card, 8, QMargins(14, 12, 14, 12));
    col->addWidget(Kit::caps(QStringLiteral("Sell all to the Broker"), nullptr, Pal::INK_200));
    col->addWidget(line(QStringLiteral("The Broker is the NPC buy order. Player orders are not touched; each stack sells whole at its price."),
                        Pal::INK_200));
    auto* list = new RuledColumn([] { return Kit::hairline(); }, false, 0);
    list->setObjectName(QStringLiteral("SellAllRows"));
    qint64 total = 0;
    QStringList kept;
    for (const Var& r : rows) {
        const QString key = r.get_text(QStringLiteral("key")), label = r.get_text(QStringLiteral("label"));
        const qint64 qty = r.get_int(QStringLiteral("qty")), bid = r.get_int(QStringLiteral("bid"));
        if (bid <= 0) {
            kept << QStringLiteral("%1 %2").arg(grouped(qty), label);
            continue;
        }
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("SellAllRow_") + key);
        auto* rl = KitBoxes::row(row, 8, QMargins(0, 4, 0, 4));
        auto* what = new ElideLabel(QStringLiteral("%1 %2").arg(grouped(qty), label));
        what->setTextFormat(Qt::PlainText);
        what->setToolTip(what->text());
        rl->addWidget(what, 1);
        rl->addWidget(line(QStringLiteral("Broker, %1 each").arg(grouped(bid)), Pal::INK_300, Pal::LABEL_PX, false));
        TipLabel* n = Kit::numeral(grouped(qty * bid));
        tone(n, Pal::PEARL);
        rl->addWidget(n);
        list->column()->addWidget(row);
        // Stacks of 200 at 5 and 30 at 12 add up to 1,000 + 360 = 1,360, the figure on both the
        // Total row and the Go button.
        total += qty * bid;
    }
    col->addWidget(list);
    if (!kept.isEmpty()) {
        TipLabel* k = line(QStringLiteral("Kept, no NPC buyer: ") + kept.join(QStringLiteral(", ")), Pal::INK_300);
        k->setObjectName(QStringLiteral("SellAllKept"));
        col->addWidget(k);
    }
    auto* total_row = new QWidget();
    auto* tl = KitBoxes::row(total_row, 8, QMargins());
    tl->addWidget(Kit::caps(QStringLiteral("Total")));
    tl->addStretch(1);
    TipLabel* t = Kit::numeral(QStringLiteral("%1 Scrip").arg(grouped(total)));
    t->setObjectName(QStringLiteral("SellAllTotal"));
    tone(t, Pal::PEARL);
    tl->addWidget(t);
    col->addWidget(total_row);
    // The tax is mentioned but not subtracted, so the total and the Go button show the sum before
    // tax.
    const qint64 tax = snap.get_dict(QStringLiteral("charter")).get_int(QStringLiteral("tax"));
    if (tax > 0) col->addWidget(line(QStringLiteral("Your charter's %1% tax comes off the total.").arg(tax), Pal::INK_200));
    auto* actions = new QWidget();
    auto* al = KitBoxes::row(actions, 8, QMargins());
    al->addStretch(1);
    TipButton* cancel = Kit::button(QStringLiteral("Cancel"), Kit::tip(QStringLiteral("Cancel"), QStringLiteral("closes this list and sells nothing.")));
    cancel->setObjectName(QStringLiteral("SellAllCancel"));
    // The handlers and their timers run later, so they hold a guarded pointer and test it before
    // each use.
    QPointer<AccountMenu> menu(&menu_);
    QObject::connect(cancel, &QAbstractButton::clicked, cancel, [menu] {
        if (!menu) return;
        menu->set_sell_confirm(false);
        // The short delay lets the click handler finish before the repaint. The menu is tested
        // again because it may be gone by then.
        Kit::after(menu, 0.001, [menu] {
            if (menu) menu->repaint_content();
        });
    });
    al->addWidget(cancel);
    TipButton* go = Kit::button(QStringLiteral("Sell for %1 Scrip").arg(grouped(total)),
                                Kit::tip(QStringLiteral("Sell all"), QStringLiteral("sells the stacks listed above to the Broker at the prices shown.")),
                                QStringLiteral("primary"));
    go->setObjectName(QStringLiteral("SellAllGo"));
    QObject::connect(go, &QAbstractButton::clicked, go, [menu, go] {
        if (!menu) return;
        // Disabled before the order goes out, so a second click ahead of the repaint cannot send
        // it twice.
        go->setEnabled(false);
        menu->set_sell_confirm(false);
        menu->ask(QStringLiteral("order_asked"), Dict{{"op", Dict{{"op", "stash_sell_all"}}}});
        Kit::after(menu, 0.001, [menu] {
            if (menu) menu->repaint_content();
        });
    });
    al->addWidget(go);
    col->addWidget(actions);
    menu_.list_box()->insertWidget(0, card);
    sell_go_ = go;
}

// Adds one row for each blueprint that passes the filter on kind and class. Entries that are not
// dictionaries are skipped, and a missing kind counts as a copy. Having no blueprints at all
// points to the shop, while a list emptied by the filter shows the filter's own text.
void StashGoods::build_blueprints()
{
    const Array prints = menu_.snap().get_array(QStringLiteral("blueprints"));
    QVBoxLayout* box = menu_.list_box();
    if (prints.isEmpty()) {
        Kit::empty_state(menu_.list(), QStringLiteral("No blueprints yet"), QStringLiteral("The Blueprint shop in Industry sells copies."));
        return;
    }
    KitListFilter* filter = menu_.list_filter();
    auto* list = new RuledColumn([] { return Kit::hairline(); }, false, 10);
    list->setObjectName(QStringLiteral("StashBlueprints"));
    int shown = 0;
    for (const Var& row : prints) {
        if (!row.is_dict()) continue;
        const QString kind = row.get_text(QStringLiteral("kind"), QStringLiteral("copy"));
        const qint64 cls = row.get_int(QStringLiteral("class_id"));
        // The filter gets the class number as stored, while the tip and the Class reading show it
        // plus one: class_id 0 reads as Class 1.
        if (!filter->keeps(kind, QString::number(cls))) continue;
        ++shown;
        const bool original = kind == QLatin1String("original");
        const QString name = row.get_text(QStringLiteral("name"), QStringLiteral("Blueprint"));
        const qint64 runs = row.get_int(QStringLiteral("runs"), 1);
        const qint64 me = row.get_int(QStringLiteral("me")), te = row.get_int(QStringLiteral("te"));
        auto* line_w = new QWidget();
        line_w->setObjectName(QStringLiteral("StashBlueprint"));
        line_w->setMinimumHeight(32);
        // The runs text is completed before it goes into the outer one, so the two sets of place
        // numbers do not mix. A runs value of 1 gives "1 run", and 5 gives "5 runs".
        line_w->setToolTip(QStringLiteral("%1  %2. Class %3. %4. ME %5  TE %6")
                               .arg(original ? QStringLiteral("ORIGINAL") : QStringLiteral("COPY"), name)
                               .arg(cls + 1)
                               .arg(original ? QStringLiteral("infinite runs")
                                             : QStringLiteral("%1 run%2").arg(runs).arg(runs == 1 ? QString() : QStringLiteral("s")))
                               .arg(me)
                               .arg(te));
        StashPlainTips::watch(line_w);
        auto* rl = KitBoxes::row(line_w, 10, QMargins(0, 4, 0, 4));
        if (!menu_.phone_layout()) {
            const QImage pic = Art::blueprint_item(row.dict());
            if (!pic.isNull()) {
                auto* p = new QLabel();
                p->setPixmap(QPixmap::fromImage(pic.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
                p->setFixedSize(24, 24);
                rl->addWidget(p);
            }
        }
        TipLabel* tag = Kit::caps(original ? QStringLiteral("Original") : QStringLiteral("Copy"), nullptr,
                                  original ? QColor(Pal::PEARL) : QColor(Pal::INK_300));
        tag->setMinimumWidth(64);
        rl->addWidget(tag);
        auto* n = new ElideLabel(name);
        n->setTextFormat(Qt::PlainText);
        n->setMinimumWidth(60);
        tone(n, original ? QColor(Pal::INK_100) : Pal::faction(row.get_text(QStringLiteral("faction"))));
        rl->addWidget(n, 1);
        rl->addWidget(Kit::reading(QString::number(cls + 1), QStringLiteral("Class")));
        rl->addWidget(Kit::reading(original ? QStringLiteral("∞") : QString::number(runs), QStringLiteral("Runs")));
        rl->addWidget(Kit::reading(QString::number(me), QStringLiteral("ME")));
        rl->addWidget(Kit::reading(QString::number(te), QStringLiteral("TE")));
        list->column()->addWidget(line_w);
    }
    if (shown == 0) {
        TipLabel* l = line(filter->empty_text(), Pal::INK_200);
        l->setObjectName(QStringLiteral("ListFilterEmpty"));
        box->addWidget(l);
        // The column was not added to a layout and has no parent to free it, so it is deleted by
        // hand.
        delete list;
        return;
    }
    box->addWidget(list);
}

// A refusal names the op but not the stack, so each remembered button is told and the memory is
// then emptied. Buttons already deleted read as null and are skipped.
void StashGoods::refused(const QString& op)
{
    if (op != QLatin1String("stash_sell")) return;
    for (auto it = sells_.begin(); it != sells_.end(); ++it)
        if (it.value()) it.value()->refused();
    sells_.clear();
}
