/*
 * Builds the ship sheet as a list of cards from the values SheetRows works out. The ship row is
 * reduced to one stats dictionary, each card draws its texts and marks from that and the preview,
 * and the power card goes back to the row for the fitted modules' costs. Whether rows are open is
 * asked once and handed to every card, so they all take the same layout. The cards are created
 * without a parent, so the caller has to place them in its own layout or delete them.
 */
#include "fitting/ship_sheet.h"

#include "fitting/fitting_meter.h"
#include "fitting/grid_meter.h"
#include "fitting/sheet_rows.h"
#include "fitting/stat_cards.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using engine::Dict;
using engine::Var;

namespace {

// Each row gets its object name from the data with a prefix, so the row named Hull can be found as
// Row_Hull.
void add_rows(QWidget* rows, const QList<SheetRows::Row>& list)
{
    for (const SheetRows::Row& r : list) {
        QWidget* w = StatCards::row(rows, r.label, r.value, r.change, r.tone);
        w->setObjectName(QStringLiteral("Row_") + r.name);
        if (!r.tip.isEmpty()) w->setToolTip(r.tip);
    }
}

// The section helper hands back the card's inner layout rather than the card, and the layout's
// parent widget is the card itself. This holds only while the layout is installed on a widget.
QWidget* card_of(QVBoxLayout* col) { return col->parentWidget(); }

QWidget* group(const QString& name, const QString& title, const QList<SheetRows::Row>& list, bool open, double bar_room)
{
    QVBoxLayout* col = StatCards::section(nullptr, title, open, bar_room, name);
    add_rows(StatCards::rows(col), list);
    return card_of(col);
}

// Changes a copy of the label's palette and sets it back, so only the text colour differs and the
// other roles stay as they were.
void tint(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

}  // namespace

QList<QWidget*> ShipSheet::build(const Var& ship, const Dict& after, bool power, double bar_room)
{
    const Dict stats = SheetRows::stats_of(ship);
    const bool open = StatCards::open_rows();
    QList<QWidget*> out;
    out << offense(stats, after, open, bar_room);
    out << defense(stats, after, open, bar_room);
    // The power card takes the whole ship because the costs come from its fitted list, which stats
    // does not hold. A caller that shows the grid elsewhere can leave it out.
    if (power) out << power_card(ship, after, open, bar_room);
    out << group(QStringLiteral("SheetNavigation"), QStringLiteral("Navigation"), SheetRows::navigation(stats, after), open,
                 bar_room);
    out << group(QStringLiteral("SheetCapacitor"), QStringLiteral("Capacitor and hold"), SheetRows::capacitor(stats, after),
                 open, bar_room);
    const QList<SheetRows::Row> traits = SheetRows::traits(stats);
    // A ship without readable traits gets no card here, so the length of the returned list varies.
    if (!traits.isEmpty()) out << group(QStringLiteral("SheetTraits"), QStringLiteral("Hull traits"), traits, open, bar_room);
    return out;
}

QWidget* ShipSheet::offense(const Dict& stats, const Dict& after, bool open, double bar_room)
{
    QVBoxLayout* col = StatCards::section(nullptr, QStringLiteral("Offense"), open, bar_room, QStringLiteral("SheetOffense"));
    const SheetRows::Reading dps = SheetRows::dps(stats, after);
    auto* head = new QWidget();
    head->setObjectName(QStringLiteral("DpsReading"));
    auto* hl = new QHBoxLayout(head);
    hl->setContentsMargins(0, 2, 0, 4);
    hl->setSpacing(6);
    QWidget* reading = Kit::reading(dps.value, dps.unit, true);
    reading->setToolTip(dps.tip);
    hl->addWidget(reading, 0, Qt::AlignBottom);
    if (dps.change.shown()) hl->addWidget(StatCards::change(dps.change), 0, Qt::AlignVCenter);
    hl->addStretch(1);
    // The headline goes in before the rows container is asked for, which keeps the DPS figure
    // above the battery and weapon rows.
    col->addWidget(head);
    add_rows(StatCards::rows(col), SheetRows::offense(stats, after));
    return card_of(col);
}

QWidget* ShipSheet::defense(const Dict& stats, const Dict& after, bool open, double bar_room)
{
    QVBoxLayout* col = StatCards::section(nullptr, QStringLiteral("Defense"), open, bar_room, QStringLiteral("SheetDefense"));
    // Open rows list hull, shield and evasion as text; closed ones show them as blocks side by
    // side. Tracking, the faction set and the resist chips follow in both layouts.
    if (open) {
        QWidget* rows = StatCards::rows(col);
        add_rows(rows, SheetRows::defense(stats, after));
        add_rows(rows, SheetRows::defense_tail(stats, after));
    } else {
        auto* pools = new QWidget();
        pools->setObjectName(QStringLiteral("Pools"));
        auto* pl = new QHBoxLayout(pools);
        pl->setContentsMargins(0, 2, 0, 2);
        pl->setSpacing(8);
        const QList<SheetRows::Pool> list = SheetRows::pools(stats, after);
        bool any_meter = false;
        // Needs its own pass before any block is built: a block without a meter has to know
        // whether another one has a meter, so that it can reserve the same height.
        for (const SheetRows::Pool& p : list) any_meter = any_meter || p.meter;
        for (int i = 0; i < list.size(); ++i) {
            const SheetRows::Pool& p = list[i];
            auto* block = new QWidget();
            block->setObjectName(p.name);
            auto* bl = new QVBoxLayout(block);
            bl->setContentsMargins(0, 0, 0, 0);
            bl->setSpacing(3);
            TipLabel* value = Kit::numeral(p.value, true);
            value->setObjectName(QStringLiteral("Value"));
            tint(value, p.tone);
            bl->addWidget(value);
            if (p.meter) {
                auto* m = new FittingMeter();
                // The third argument is the larger of the two values, so neither exceeds it. Hull
                // 200 with a preview of 260 passes 260; without a preview after is -1 and 200 is
                // passed.
                m->setup(p.now, p.after, std::max(p.now, p.after), p.tone, p.caption);
                bl->addWidget(m);
            } else if (any_meter) {
                // Stands in for the missing meter, so the captions of all blocks stay on one line.
                auto* blank = new QWidget();
                blank->setFixedHeight(FittingMeter::HEIGHT);
                bl->addWidget(blank);
            }
            auto* foot = new QHBoxLayout();
            foot->setSpacing(4);
            TipLabel* cap = Kit::caps(p.caption);
            cap->setObjectName(QStringLiteral("Caption"));
            foot->addWidget(cap);
            if (p.change.shown()) foot->addWidget(StatCards::change(p.change));
            foot->addStretch(1);
            bl->addLayout(foot);
            // The first block gets a stretch of 4 and the others 3, so with hull, shield and
            // evasion the width is shared 4:3:3.
            pl->addWidget(block, i == 0 ? 4 : 3);
        }
        col->addWidget(pools);
        add_rows(StatCards::rows(col), SheetRows::defense_tail(stats, after));
    }
    col->addWidget(resist_chips(stats, after));
    return card_of(col);
}

QWidget* ShipSheet::resist_chips(const Dict& stats, const Dict& after)
{
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("Resists"));
    auto* flow = new FlowBox(box, 6, 4);
    flow->setContentsMargins(0, 4, 0, 2);
    for (const SheetRows::Resist& r : SheetRows::resists(stats, after)) {
        auto* chip = new KitPanel();
        chip->setObjectName(QStringLiteral("Resist_") + r.type);
        // Each chip gets a box of its own, so a later change to one chip's box would not reach the
        // others.
        auto ground = std::make_shared<FlatBox>();
        ground->set_fill(SheetRows::resist_ground());
        ground->set_border(0);
        ground->set_radius(0);
        ground->set_content_margins(QMarginsF(6, 2, 6, 2));
        chip->set_box(ground);
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        TipLabel* tag = Kit::label(r.tag, Pal::LABEL_PX);
        tag->setObjectName(QStringLiteral("Tag"));
        tint(tag, r.tag_tone);
        TipLabel* num = Kit::numeral(r.text);
        num->setObjectName(QStringLiteral("Value"));
        // The number takes the same base size as its tag, adjusted for the compact layout, so the
        // two match within the chip.
        num->setFont(Kit::sized(num->font(), Kit::text_px(Pal::LABEL_PX, Kit::compact())));
        tint(num, r.tone);
        row->addWidget(tag);
        row->addWidget(num);
        chip->setToolTip(r.tip);
        flow->addWidget(chip);
    }
    return box;
}

QWidget* ShipSheet::power_card(const Var& ship, const Dict& after, bool open, double bar_room)
{
    const SheetRows::Power p = SheetRows::power(ship, after);
    auto* card = new KitPanel();
    card->setObjectName(QStringLiteral("PowerGrid"));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    // Created before the two layouts part and added after them, so the meter ends up below
    // whichever heading was built.
    auto* meter = new GridMeter();
    meter->setup(p.grid, SheetRows::grid_costs(ship), !open);
    if (open) {
        StatCards::open_section(card, bar_room);
        auto* head = new QWidget();
        head->setObjectName(QStringLiteral("GridHead"));
        auto* hl = new QHBoxLayout(head);
        hl->setContentsMargins(0, 0, 0, 0);
        hl->setSpacing(6);
        // The caption warns about the previewed state and the value about the present one. With 40
        // of 50 used and a preview of 55, the caption turns FLARE while the figures stay plain.
        TipLabel* cap = Kit::caps(p.caption, nullptr, p.over ? QColor(Pal::FLARE) : QColor(Pal::INK_300));
        cap->setObjectName(QStringLiteral("Caption"));
        hl->addWidget(cap, 1);
        TipLabel* value = Kit::label(p.value, Pal::BODY_PX);
        value->setObjectName(QStringLiteral("Value"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (p.over_now) tint(value, Pal::FLARE);
        hl->addWidget(value);
        head->setToolTip(p.tip);
        col->addWidget(head);
    } else {
        // Closed, the card has no figures or tooltip, so the warning rests on the caption and on
        // this colour, which is fully transparent while the grid is not exceeded.
        auto box = Kit::card_box(p.over ? Pal::FLARE.alpha(0.8) : QColor(10, 10, 18, 0));
        box->margins(14, 6);
        card->set_box(box);
        TipLabel* cap = Kit::caps(p.caption, nullptr, p.over ? QColor(Pal::FLARE) : QColor(Pal::INK_300));
        cap->setObjectName(QStringLiteral("Caption"));
        col->addWidget(cap);
    }
    col->addWidget(meter);
    return card;
}
