/*
 * Paints ore refining, Scrap recycling, held materials, alloys, Renown and fuel into the sheet's
 * body as two columns of cards. build() reads the sheet's current view and passes the columns to
 * the card functions in turn, with one Primary shared by the ore and alloy cards so that at most
 * one of their buttons is emphasised. No state is kept here between paints: the chosen material
 * group, the batch counts and the refine request in flight live on the sheet. Clicks go back to
 * the sheet as orders, and selling a group or buying a Capital Bulkhead goes through a review box
 * first.
 */
#include "industry/industry_refine_tab.h"

#include "art/art.h"
#include "art/market_parts.h"
#include "industry/industry_jobs_tab.h"
#include "industry/industry_materials.h"
#include "industry/industry_panel.h"
#include "industry/industry_refine.h"
#include "industry/stash_rules.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_list_filter.h"
#include "kit/palette.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "market/buy_all_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using RF = IndustryRefine;

// Forces plain text, so a label that comes from the view is shown as written and cannot be taken
// for markup. The colour goes through Kit::ink before it reaches the style sheet, so callers pass
// a palette tone and not a final colour.
TipLabel* plain(const QString& text, int px = Pal::BODY_PX, const QColor& tone = Pal::INK_200, bool wrap = false)
{
    TipLabel* l = Kit::label(text, px);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(tone).name()));
    l->setWordWrap(wrap);
    return l;
}

// Returns the card's inner layout, while what joins the column is the widget that owns it. That is
// why the object name is set on parentWidget() and callers simply add their rows to the result.
QVBoxLayout* card(QVBoxLayout* into, const QString& name, const QString& title)
{
    QVBoxLayout* c = MarketParts::card(nullptr, QPointF(14, 12), 6);
    c->parentWidget()->setObjectName(name);
    into->addWidget(c->parentWidget());
    c->addWidget(Kit::caps(title.toUpper()));
    return c;
}

// The label keeps its 28 by 28 size even when there is no image for the key, so the names in
// neighbouring rows stay lined up.
QLabel* picture(const QString& key)
{
    auto* l = new QLabel();
    l->setFixedSize(28, 28);
    const QImage img = Art::material(key);
    if (!img.isNull()) l->setPixmap(QPixmap::fromImage(img.scaled(28, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return l;
}

// The one primary button of the tab: the first that asks for it while none is taken.
struct Primary {
    bool taken = false;
};

// Gives out the emphasised style at most once per Primary. A candidate that arrives after the slot
// is taken gets an ordinary row button, so the order in which the cards are built decides who
// wins.
TipButton* action(IndustryPanel& sheet, Primary& p, bool candidate, const QString& text, const QString& tip)
{
    if (candidate && !p.taken) {
        p.taken = true;
        return sheet.primary_button(text, tip);
    }
    return sheet.row_button(text, tip);
}

// Adds one row for each ore held, then a Scrap row when the view offers recycling, then a line
// with the rules. It must run before alloys_card, because it has first claim on the primary
// button.
void ore_card(IndustryPanel& sheet, QVBoxLayout* into, Primary& primary, const IndustryMaterials& mats)
{
    const Dict& v = sheet.view();
    const bool haven = v.get_bool(QStringLiteral("at_haven"));
    QVBoxLayout* c = card(into, QStringLiteral("OreCard"), QStringLiteral("Refine ore at Haven"));
    // Ores with a count of zero are dropped here, so ores.isEmpty() below means nothing to refine,
    // even when the view lists ore kinds.
    Array ores;
    for (const Var& o : v.get_array(QStringLiteral("refine")))
        if (o.get_int(QStringLiteral("have")) > 0) ores.append(o);
    if (ores.isEmpty()) {
        TipLabel* none = plain(QStringLiteral("No ore in the Stash to refine."));
        none->setToolTip(Kit::tip(QStringLiteral("No ore to refine"), QStringLiteral("mine a belt, then Deposit hold.")));
        c->addWidget(none);
    }
    // One request blocks every ore row, not just the one pressed: all the Refine all buttons are
    // disabled until the sheet stops waiting.
    const bool waiting = sheet.refine_waiting();
    for (const Var& o : ores) {
        const QString key = o.get_text(QStringLiteral("ore"));
        const QString label = o.get_text(QStringLiteral("label"), key);
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("Ore_") + key);
        row->setMinimumHeight(44);
        auto* h = KitBoxes::row(row, 8, QMargins());
        if (Pal::new_look()) h->addWidget(picture(key));
        auto* names = new QWidget();
        auto* nv = KitBoxes::column(names, 2, QMargins());
        TipLabel* t = plain(QStringLiteral("%1  ·  %2").arg(label, MarketParts::money(o.get_int(QStringLiteral("have")))), Pal::BODY_PX, Pal::INK_100);
        t->setToolTip(Kit::tip(label, QStringLiteral("%1 in your stash.").arg(MarketParts::money(o.get_int(QStringLiteral("have"))))));
        nv->addWidget(t);
        const QString yield = RF::yield_line(o, v, mats);
        if (!yield.isEmpty()) nv->addWidget(plain(yield, Pal::LABEL_PX, Pal::INK_300));
        h->addWidget(names, 1);
        // Integer division leaves out a part batch. With a batch of 100 and 20 seconds each, 250
        // ore gives 2 batches and a time of 40 s, while 90 ore gives 0 and an empty time cell.
        const qint64 n = o.get_int(QStringLiteral("have")) / RF::batch(v);
        TipLabel* time = plain(n > 0 ? IndustryRules::clock(double(n * RF::seconds(v))) : QString(), Pal::LABEL_PX, Pal::INK_300);
        // The fixed width keeps the buttons in one column whatever the time reads, also when it is
        // empty.
        time->setFixedWidth(64);
        time->setToolTip(Kit::tip(QStringLiteral("Refine time"), QStringLiteral("every batch of this ore, one after another.")));
        h->addWidget(time);
        // Only the row whose ore was sent reads Sending. The other rows keep their usual text and
        // explain in the tip that a request is already on its way.
        const bool pressed = waiting && sheet.refine_ore() == key;
        QString tip = haven ? Kit::tip(QStringLiteral("Refine all"), QStringLiteral("turns every %1 in the stash into materials, one batch at a time; needs Haven. %2")
                                                                         .arg(label.toLower(), RF::rule_text(v)))
                            : Kit::tip(QStringLiteral("Refine all"), QStringLiteral("dock at Haven to refine the ore in your stash."));
        // Waiting replaces the docking tip chosen above, since it is the nearer reason why the
        // button is disabled.
        if (waiting)
            tip = Kit::tip(QStringLiteral("Refine all"), pressed ? QStringLiteral("sent; waiting for the server.")
                                                                 : QStringLiteral("a refine request is being sent; one refining job at a time."));
        // Matched by ore key against the first kept row, so an ore listed earlier in the view but
        // not held does not count as first.
        const bool first = o.get_text(QStringLiteral("ore")) == ores[0].get_text(QStringLiteral("ore"));
        TipButton* b = action(sheet, primary, first && haven && !waiting, pressed ? QStringLiteral("Sending") : QStringLiteral("Refine all"), tip);
        b->setObjectName(QStringLiteral("RefineAll"));
        b->setMinimumWidth(100);
        b->setEnabled(haven && !waiting);
        // The lambda keeps a copy of the key and a guarded pointer to the sheet. The loop's own
        // variables are gone by the time of a click, so nothing here may be captured by reference.
        QObject::connect(b, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet), key] {
            if (s) s->send_refine(key);
        });
        h->addWidget(b);
        c->addWidget(row);
        // Closes the slot after the first ore row, whether or not its button took it. While any
        // ore is held, Recycle and Make therefore stay ordinary buttons, even if Refine all is
        // disabled.
        primary.taken = true;
    }
    // A missing, wrongly typed or empty recycle entry means no Scrap row, and also no Scrap
    // sentence in the closing line of the card.
    const Var& rc = v.value(QStringLiteral("recycle"));
    const bool recycle = rc.is_dict() && !rc.dict().empty();
    if (recycle) {
        const Dict r = rc.dict();
        // The floor of 1 covers a missing or zero batch size. Without it, have >= b would hold for
        // a stash with no Scrap and the button would be enabled with nothing to recycle.
        const qint64 b = std::max<qint64>(1, r.get_int(QStringLiteral("batch"), 1));
        const qint64 have = r.get_int(QStringLiteral("have"));
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("ScrapRow"));
        row->setMinimumHeight(44);
        auto* h = KitBoxes::row(row, 8, QMargins());
        if (Pal::new_look()) h->addWidget(picture(QStringLiteral("scrap")));
        auto* names = new QWidget();
        auto* nv = KitBoxes::column(names, 2, QMargins());
        // Dimmed while there is less than one batch. With a batch of 50, 49 Scrap is dim and 50 is
        // bright, which is the same limit the button uses.
        nv->addWidget(plain(QStringLiteral("Scrap  ·  %1").arg(MarketParts::money(have)), Pal::BODY_PX, have >= b ? Pal::INK_100 : Pal::INK_300));
        TipLabel* line = plain(RF::scrap_line(r, mats), Pal::LABEL_PX, Pal::INK_300);
        line->setObjectName(QStringLiteral("ScrapLine"));
        line->setToolTip(Kit::tip(QStringLiteral("Recycle Scrap"), RF::scrap_rule(r) + QStringLiteral("; whole batches only.")));
        nv->addWidget(line);
        h->addWidget(names, 1);
        // Stands in for the 64 pixel time column of the ore rows, as recycling takes no time, so
        // Recycle sits under the Refine all buttons.
        h->addSpacing(64);
        // Recycle is a candidate only when there are no ore rows. The test does not look at the
        // amount of Scrap or at docking, which decide only whether the button is enabled.
        TipButton* go = action(sheet, primary, ores.isEmpty(), QStringLiteral("Recycle"),
                               Kit::tip(QStringLiteral("Recycle Scrap"),
                                        QStringLiteral("turns the Scrap in your stash into elements at once, in whole batches of %1; needs Haven.%2")
                                            .arg(b)
                                            .arg(have < b ? QStringLiteral(" You need at least %1 Scrap.").arg(b) : QString())));
        go->setObjectName(QStringLiteral("Recycle"));
        go->setMinimumWidth(100);
        go->setEnabled(have >= b && haven);
        QObject::connect(go, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet)] {
            // Asks for "all" and sends no number, so the order does not depend on the amount shown
            // at the last paint.
            if (s) s->emit_order(Dict{{"op", "recycle"}, {"qty", "all"}});
        });
        h->addWidget(go);
        c->addWidget(row);
        // Once the Scrap row exists, no alloy can take the primary button. Make gets it only when
        // the card shows neither ore nor Scrap.
        primary.taken = true;
    }
    c->addWidget(plain(QStringLiteral("Ore: %1 seconds a batch, one refining job at a time; the ore is taken when it starts.%2")
                           .arg(RF::seconds(v))
                           .arg(recycle ? QStringLiteral(" Scrap recycles at once, in whole batches.") : QString()),
                       Pal::LABEL_PX, Pal::INK_300, true));
}

// Lists the held materials under group headings, narrowed by the group filter. Adds no card at all
// when nothing is held.
void materials_card(IndustryPanel& sheet, QVBoxLayout* into, const IndustryMaterials& mats)
{
    const Dict& v = sheet.view();
    QStringList keys;
    // keys, amounts and, further down, names are parallel lists: entry i in each is the same
    // material. The members of a group are indexes into them, so entries must be added to all of
    // them together and never sorted on their own.
    QList<qint64> amounts;
    for (const auto& [key, n] : v.get_dict(QStringLiteral("materials")))
        if (n.to_int() > 0) {
            keys << key;
            amounts << n.to_int();
        }
    if (keys.isEmpty()) return;
    QStringList names;
    for (const QString& k : keys) names << mats.group_of(k);
    const auto groups = mats.sort(names);
    QVBoxLayout* c = card(into, QStringLiteral("MaterialsCard"), QStringLiteral("Materials"));
    // The filter is offered only the groups that have something in them, so the groups are passed
    // on by name with their member lists left empty.
    QList<StashRules::Group> present;
    for (const auto& [g, members] : groups) present << StashRules::Group{g, {}};
    const Array taxonomy = StashRules::group_taxonomy(present);
    auto* row = new QWidget();
    auto* rl = KitBoxes::row(row, 8, QMargins());
    KitListFilter* pair = sheet._list_pair(QStringLiteral("industry_materials"), taxonomy, QStringLiteral("materials"), rl,
                                           {sheet.material_group(), QStringLiteral("all")});
    rl->addStretch(1);
    c->addWidget(row);
    // The filter may settle on another category than the one the sheet remembered, for instance
    // when that group is no longer held. Its answer is written back so that the sheet and the list
    // agree. With no taxonomy there is nothing to settle and the remembered group is used.
    QString pick = sheet.material_group();
    if (!taxonomy.isEmpty()) {
        pick = pair->category;
        sheet.set_material_group(pick);
    }
    // The new group is stored before the repaint, because the repaint builds this card again from
    // what the sheet remembers. Keep the repaint last: the widgets of this paint may not outlive
    // it.
    QObject::connect(pair, &KitListFilter::changed, &sheet, [s = QPointer<IndustryPanel>(&sheet)](const QString& cat, const QString&) {
        if (!s) return;
        s->set_material_group(cat);
        s->repaint_now();
    });
    const Dict sell = v.get_dict(QStringLiteral("sell_all"));
    for (const auto& [g, members] : groups) {
        if (pick != QLatin1String("all") && pick != g) continue;
        auto* head = new QWidget();
        head->setObjectName(QStringLiteral("Group_") + g);
        head->setMinimumHeight(30);
        auto* hh = KitBoxes::row(head, 8, QMargins());
        hh->addWidget(Kit::caps(g.toUpper()), 1);
        // The button appears only for groups named in sell_all. A group that is named but has no
        // stacks keeps a disabled button whose tip gives the reason.
        if (sell.contains(g)) {
            const Dict e = sell.get_dict(g);
            const qint64 stacks = e.get_int(QStringLiteral("stacks"));
            const QString tip = stacks > 0 ? Kit::tip(QStringLiteral("Sell all"),
                                                      QStringLiteral("sells %1 stack%2 of %3 for %4 Scrip at the broker's price, or to a better player buy "
                                                                     "order (taxed); no listing fee. Asks to confirm.")
                                                          .arg(stacks)
                                                          .arg(IndustryRules::s(stacks), g, MarketParts::money(e.get_int(QStringLiteral("scrip")))))
                                           : Kit::tip(QStringLiteral("Sell all"), QStringLiteral("nothing in %1 that the broker buys.").arg(g));
            TipButton* b = sheet.row_button(QStringLiteral("Sell all %1").arg(g), tip);
            b->setObjectName(QStringLiteral("SellAll"));
            b->setEnabled(stacks > 0);
            // The g = g form makes a real copy of the structured binding, which could not be
            // captured by its bare name before C++20. The inner lambda then copies it again, as it
            // runs later still, when the review is confirmed.
            QObject::connect(b, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet), g = g] {
                if (!s) return;
                // The rows are worked out from the view at the time of the click, not from the one
                // painted. The order itself leaves only from the last callback, after the player
                // confirms.
                s->_open_review(QStringLiteral("sell:") + g, QStringLiteral("Sell all %1?").arg(g), RF::sell_rows(g, s->view()),
                                QStringLiteral("Sell all"), [s, g] {
                                    if (s) s->emit_order(Dict{{"op", "market_sell_group"}, {"group", g}});
                                });
            });
            hh->addWidget(b);
        }
        c->addWidget(head);
        for (int i : members) {
            auto* line = new QWidget();
            auto* lh = KitBoxes::row(line, 8, QMargins());
            lh->addWidget(plain(mats.label(keys[i])), 1);
            lh->addWidget(plain(MarketParts::money(amounts[i])));
            c->addWidget(line);
        }
    }
}

// Adds a row for each recipe with its inputs, a batch count and a Make button. No alloys entry in
// the view means no card, while an empty list gives a card that says there are no recipes.
void alloys_card(IndustryPanel& sheet, QVBoxLayout* into, Primary& primary, const IndustryMaterials& mats)
{
    const Dict& v = sheet.view();
    if (!v.contains(QStringLiteral("alloys"))) return;
    QVBoxLayout* c = card(into, QStringLiteral("AlloysCard"), QStringLiteral("Alloys"));
    const Array alloys = v.get_array(QStringLiteral("alloys"));
    if (alloys.isEmpty()) c->addWidget(plain(QStringLiteral("No alloy recipes at this station.")));
    for (const Var& a : alloys) {
        const QString key = RF::alloy_key(a);
        const QString name = a.get_text(QStringLiteral("label"), mats.label(key));
        const QList<RF::Input> ins = RF::inputs(a, v, mats);
        // covered is how many batches the stash can pay for now. It drives the brightness of the
        // name, the upper limit of the batch field and whether that field can be edited.
        const qint64 covered = RF::covered(a, ins);
        // The recipe's own count is used when it has one, even if it is zero; otherwise the count
        // comes from the materials in the view.
        const qint64 held = a.dict().contains(QStringLiteral("have")) ? a.get_int(QStringLiteral("have"))
                                                                     : v.get_dict(QStringLiteral("materials")).get_int(key);
        // The alloy's row, and under it its buy-all card when one is open.
        auto* block = new QWidget();
        block->setObjectName(QStringLiteral("AlloyBlock"));
        auto* bv = KitBoxes::column(block, 4, QMargins());
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("Alloy_") + key);
        row->setMinimumHeight(44);
        bv->addWidget(row);
        auto* h = KitBoxes::row(row, 8, QMargins());
        auto* names = new QWidget();
        auto* nv = KitBoxes::column(names, 2, QMargins());
        TipLabel* t = plain(QStringLiteral("%1  ·  %2").arg(name, MarketParts::money(held)), Pal::BODY_PX, covered > 0 ? Pal::INK_100 : Pal::INK_300);
        t->setToolTip(Kit::tip(name, QStringLiteral("%1 in your stash.").arg(MarketParts::money(held))));
        nv->addWidget(t);
        const QString effect = RF::recipe_effect(a, v, ins);
        TipLabel* recipe = plain(RF::recipe(ins), Pal::LABEL_PX, Pal::INK_300, true);
        recipe->setObjectName(QStringLiteral("Recipe"));
        recipe->setToolTip(Kit::tip(name, effect));
        nv->addWidget(recipe);
        h->addWidget(names, 1);
        auto* field = new QSpinBox();
        field->setObjectName(QStringLiteral("Batches"));
        field->setFixedWidth(72);
        // The field needs a range that is not empty, so with nothing covered it becomes 1 to 1 and
        // is disabled further down.
        const int top = int(std::max<qint64>(1, covered));
        field->setRange(1, top);
        // The remembered count is fitted to what is covered now: a stored 5 with 3 batches covered
        // shows 3. The change signal is connected after this line, so fitting the value does not
        // overwrite what the sheet remembers.
        field->setValue(std::clamp(sheet.alloy_batches(key), 1, top));
        field->setEnabled(covered > 0);
        field->setToolTip(Kit::tip(QStringLiteral("Batches"), QStringLiteral("how many batches to make, 1 to %1: what your stash covers now.").arg(top)));
        QObject::connect(field, &QSpinBox::valueChanged, &sheet, [s = QPointer<IndustryPanel>(&sheet), key](int n) {
            if (s) s->set_alloy_batches(key, n);
        });
        h->addWidget(field);
        // An empty reason means the alloy can be made. The same string decides the emphasis, the
        // tip and the enabled state, so the three cannot disagree.
        const QString why = RF::alloy_reason(a, v, ins);
        TipButton* make = action(sheet, primary, why.isEmpty(), QStringLiteral("Make"),
                                 why.isEmpty() ? Kit::tip(QStringLiteral("Make alloy"), QStringLiteral("makes %1 at Haven, one batch after another; %2").arg(name, effect))
                                               : Kit::tip(QStringLiteral("Make alloy"), QStringLiteral("not now: ") + why));
        make->setObjectName(QStringLiteral("Make"));
        make->setEnabled(why.isEmpty());
        // The field is held by its own guarded pointer, because it belongs to one paint and the
        // click must do nothing once it is gone.
        QObject::connect(make, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet), field = QPointer<QSpinBox>(field), key] {
            if (!s || !field) return;
            // Takes in digits that were typed but not yet committed; otherwise the order could
            // carry the earlier number.
            field->interpretText();
            s->set_alloy_batches(key, field->value());
            s->emit_order(Dict{{"op", "alloy"}, {"alloy", key}, {"batches", qint64(field->value())}});
        });
        h->addWidget(make);
        c->addWidget(block);
        // Closes the slot after the first recipe, so a later Make is never emphasised, even when
        // the first one cannot be made.
        primary.taken = true;
        // Collects the inputs that fall short and have a key to buy by; an input without a key
        // still shows in the recipe but is left out of the purchase. The full need and the amount
        // held are both passed on, not the difference.
        Array missing;
        for (const RF::Input& i : ins)
            if (i.have < i.need && !i.key.isEmpty()) missing.append(Dict{{"key", i.key}, {"need", i.need}, {"have", i.have}});
        if (!missing.isEmpty()) sheet._buy_row(row, BuyAllCard::missing_lines(missing), QStringLiteral("alloy:") + key, block);
    }
}

// Shows the Renown balance, the purchase of a Capital Bulkhead with its shortfall if there is one,
// and the Lockwire count when the view has it.
void renown_card(IndustryPanel& sheet, QVBoxLayout* into)
{
    const Dict& v = sheet.view();
    QVBoxLayout* c = card(into, QStringLiteral("RenownCard"), QStringLiteral("Renown"));
    const qint64 renown = v.get_int(QStringLiteral("renown"));
    const qint64 price = RF::spool_price(v);
    auto* r = new QWidget();
    auto* rh = KitBoxes::row(r, 8, QMargins());
    rh->addWidget(plain(QStringLiteral("Renown on hand")), 1);
    TipLabel* val = plain(MarketParts::money(renown));
    val->setToolTip(Kit::tip(QStringLiteral("Renown"), QStringLiteral("%1 Renown in your stash.").arg(MarketParts::money(renown))));
    rh->addWidget(val);
    c->addWidget(r);
    TipButton* buy = sheet.row_button(QStringLiteral("Buy a Capital Bulkhead for %1 Renown").arg(price),
                                      Kit::tip(QStringLiteral("Buy a Capital Bulkhead"),
                                               QStringLiteral("spends %1 Renown on one Capital Bulkhead, the part capital ships and class 5 modules need. Fair "
                                                              "kills at tier 3 and up pay Renown.")
                                                   .arg(price)));
    buy->setObjectName(QStringLiteral("BuySpool"));
    buy->setEnabled(renown >= price);
    // The price on the confirm button is the one from this paint, while the rows and the gate are
    // read from the view at the time of the click.
    QObject::connect(buy, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet), price] {
        if (!s) return;
        s->_open_review(QStringLiteral("spool"), QStringLiteral("Buy a Capital Bulkhead?"), RF::spool_rows(s->view()),
                        QStringLiteral("Buy for %1 Renown").arg(price), [s] {
                            if (s) s->emit_order(Dict{{"op", "buy_spool"}});
                        });
        // The gate is applied after _open_review, since it acts on the box that call has just
        // opened. A gate with text disables the confirm button and is passed on as the reason.
        const QString gate = RF::spool_gate(s->view());
        s->review_box()->set_primary_enabled(gate.isEmpty(), gate);
    });
    c->addWidget(buy, 0, Qt::AlignLeft);
    if (renown < price)
        c->addWidget(plain(QStringLiteral("You hold %1, %2 short.").arg(MarketParts::money(renown), MarketParts::money(price - renown)), Pal::LABEL_PX,
                           Pal::INK_300));
    if (v.contains(QStringLiteral("lock_held"))) {
        TipLabel* lock = plain(QStringLiteral("Lockwire: %1 held").arg(MarketParts::money(v.get_int(QStringLiteral("lock_held")))), Pal::LABEL_PX, Pal::INK_300);
        lock->setObjectName(QStringLiteral("Lockwire"));
        lock->setToolTip(Kit::tip(QStringLiteral("Lockwire"), RF::lock_tip(v)));
        c->addWidget(lock);
    }
}

void fuel_card(IndustryPanel& sheet, QVBoxLayout* into)
{
    const Dict& v = sheet.view();
    QVBoxLayout* c = card(into, QStringLiteral("FuelCard"), QStringLiteral("Fuel bay"));
    const qint64 he = v.get_dict(QStringLiteral("materials")).get_int(QStringLiteral("helium3"));
    const qint64 fuel = v.get_int(QStringLiteral("fuel"));
    // Both tuples must have the same element types for the braced list to compile, which is why
    // the counts are both held as qint64 before the loop.
    for (const auto& [name, n, tip] : {std::tuple{QStringLiteral("Helium-3 in the Stash"), he, Kit::tip(QStringLiteral("Helium-3"), QStringLiteral("%1 in your stash.").arg(MarketParts::money(he)))},
                                       std::tuple{QStringLiteral("In the Fuel bay"), fuel, Kit::tip(QStringLiteral("Fuel bay"), QStringLiteral("%1 Helium-3 in the charter fuel bay.").arg(MarketParts::money(fuel)))}}) {
        auto* r = new QWidget();
        auto* rh = KitBoxes::row(r, 8, QMargins());
        rh->addWidget(plain(name), 1);
        TipLabel* val = plain(MarketParts::money(n));
        val->setToolTip(tip);
        rh->addWidget(val);
        c->addWidget(r);
    }
    TipButton* move = sheet.row_button(QStringLiteral("Move all Helium-3 to the Fuel bay"),
                                       he > 0 ? Kit::tip(QStringLiteral("Fuel the bay"), QStringLiteral("moves all the Helium-3 in your stash to the charter fuel bay; Helium-3 fuels charter structures."))
                                              : Kit::tip(QStringLiteral("Fuel the bay"), QStringLiteral("there is no Helium-3 in your stash to move.")));
    move->setObjectName(QStringLiteral("FuelMove"));
    move->setEnabled(he > 0);
    QObject::connect(move, &QAbstractButton::clicked, &sheet, [s = QPointer<IndustryPanel>(&sheet)] {
        if (s) s->emit_order(Dict{{"op", "charter_fuel"}});
    });
    c->addWidget(move, 0, Qt::AlignLeft);
}

}  // namespace

// Builds both columns top to bottom and adds them to the body at the end. A call to a card
// function fixes its place in the column, and moving ore_card behind alloys_card would also change
// which button is the primary one.
void IndustryRefineTab::build(IndustryPanel& sheet)
{
    const IndustryMaterials mats(sheet.view(), sheet.material_info());
    auto* cols = new QWidget();
    cols->setObjectName(QStringLiteral("RefineColumns"));
    const bool stacked = sheet.stacked();
    // The casts give both branches the same type. The two layout classes are unrelated to each
    // other, so the conditional would not compile without them.
    QBoxLayout* lay = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(cols)) : static_cast<QBoxLayout*>(new QHBoxLayout(cols));
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(12);
    auto* left = new QWidget();
    auto* lcol = KitBoxes::column(left, 12);
    auto* right = new QWidget();
    auto* rcol = KitBoxes::column(right, 12);
    Primary primary;
    // The primary goes to the first enabled Refine all, else Recycle, else the first Make.
    ore_card(sheet, lcol, primary, mats);
    IndustryJobsTab::job_card(sheet, lcol, QStringLiteral("refine"), QStringLiteral("Refinery"));
    materials_card(sheet, lcol, mats);
    alloys_card(sheet, rcol, primary, mats);
    // The alloy job card is added only while a job of that kind is in the view, whereas the
    // Refinery card is asked for on every paint.
    bool alloy_running = false;
    for (const Var& j : sheet.view().get_array(QStringLiteral("jobs")))
        if (j.get_text(QStringLiteral("kind")) == QLatin1String("alloy")) alloy_running = true;
    if (alloy_running) IndustryJobsTab::job_card(sheet, rcol, QStringLiteral("alloy"), QStringLiteral("Alloys: running"));
    renown_card(sheet, rcol);
    fuel_card(sheet, rcol);
    // Side by side, the shorter column takes up its spare height below the last card and not
    // between cards. Stacked, the stretch would open a gap between the two columns.
    if (!stacked) {
        lcol->addStretch(1);
        rcol->addStretch(1);
    }
    // The factors share the width 14 to 10: with 1200 pixels left after the spacing, about 700 go
    // to the left column and 500 to the right, as far as the minimum sizes allow. Stacked, 0
    // leaves the heights to the contents.
    lay->addWidget(left, stacked ? 0 : 14);
    lay->addWidget(right, stacked ? 0 : 10);
    sheet.body_box()->addWidget(cols);
}
