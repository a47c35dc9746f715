/*
 * Turns the snapshot's two storm lists and its `mapping` rows into a storm schedule followed by
 * one card per region. paint first decides for each list whether it comes as fronts, draws the
 * schedule, and then builds one lookup of storm times that the cards share. Sorting, day labels,
 * grid order and wording sit in static helpers that work from their arguments, apart from the
 * widgets. The server time is read once per paint, so the waits shown are all measured from the
 * same moment.
 */
#include "journal/journal_mapping_tab.h"

#include "art/place_names.h"
#include "art/sheet_codex_parts.h"
#include "journal/journal_panel.h"
#include "journal/journal_text.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_meter.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_label.h"
#include "tactical/one_map_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

// JournalPanel puts this text on the Mapping sub-tab in place of the usual tip while storms come
// as fronts.
const QString JournalMappingTab::TIP_FRONTS = QStringLiteral(
    "a storm front rolls across the map edge to edge every 14 days, reshaping each region once on its way, so neighbors "
    "storm on nearby days. The Rift's front takes 7 days. A storm darkens your map of that region: chart every open "
    "sector of its new shape to be paid again. A charter's Storm Shield holds its region through the storm");

namespace {

// Rounds down and not toward zero: 90.7 left gives 90, and 0.5 past gives -1. storm_line raises a
// negative result to 0.
qint64 left_of(double at, double now) { return qint64(std::floor(at - now)); }

}  // namespace

Array JournalMappingTab::storm_rows(const Dict& snap, const QString& key)
{
    const Var& v = snap.value(key);
    return v.is_array() ? v.array() : Array();
}

bool JournalMappingTab::fronts(const Dict& snap)
{
    return OneMap::fronts_on(snap.value(QStringLiteral("storms"))) || OneMap::fronts_on(snap.value(QStringLiteral("rift_storms")));
}

Array JournalMappingTab::by_time(const Array& rows)
{
    // Rows that aren't dictionaries are dropped here, so the painters can read fields from the
    // result without testing each row again.
    Array out;
    for (const Var& r : rows)
        if (r.is_dict()) out.append(r);
    // The sort is stable, so rows with the same `at` stay in the order they were given.
    std::stable_sort(out.begin(), out.end(), [](const Var& a, const Var& b) {
        return a.get_float(QStringLiteral("at")) < b.get_float(QStringLiteral("at"));
    });
    return out;
}

QStringList JournalMappingTab::day_labels(const Array& sorted)
{
    QStringList out;
    qint64 before = 0;
    for (const Var& r : sorted) {
        // `front` counts from 0 and the label from 1. In time order a smaller day means the cycle
        // has begun again: fronts 12, 13, 0 and 1 give Day 13, Day 14, Day 1 · next cycle and a
        // plain Day 2, as only the row at the turn is below the one before it.
        const qint64 day = r.get_int(QStringLiteral("front")) + 1;
        out << (day < before ? QStringLiteral("Day %1 · next cycle").arg(day) : QStringLiteral("Day %1").arg(day));
        before = day;
    }
    return out;
}

QList<int> JournalMappingTab::grid_order(int n, int columns)
{
    QList<int> out;
    // Without this test a column count of 0 would divide by zero in the next step.
    if (n <= 0 || columns <= 0) return out;
    const int per = (n + columns - 1) / columns;
    for (int p = 0; p < per * columns; ++p) {
        // Items run down the columns while places run along the rows. With 7 items in 3 columns,
        // per is 3 and the order is 0, 3, 6, 1, 4, -1, 2, 5, -1: place 4 is column 1, row 1, so 1
        // * 3 + 1 = 4.
        const int i = (p % columns) * per + p / columns;
        out << (i < n ? i : -1);
    }
    return out;
}

// Never below 1, since percent divides by it. The card's meter and sector count use the same
// figure.
qint64 JournalMappingTab::total(const Dict& row) { return std::max<qint64>(1, row.get_int(QStringLiteral("total"), 1)); }

qint64 JournalMappingTab::percent(const Dict& row)
{
    const qint64 seen = row.get_int(QStringLiteral("seen"));
    // Rounded down so that an unfinished chart doesn't read 100%: 199 of 200 sectors is 99.5 and
    // shows as 99.
    return qint64(std::floor(100.0 * double(seen) / double(total(row))));
}

QString JournalMappingTab::reward(const Dict& row)
{
    // The presence of `renown` decides, not its value: a row with 0 Renown is still worded in
    // Renown, and `quanta` is read only when the field is absent.
    if (row.contains(QStringLiteral("renown"))) return QStringLiteral("%1 Renown").arg(row.get_int(QStringLiteral("renown")));
    return Codex::count(row.get_int(QStringLiteral("quanta")), QStringLiteral("Quantum"), QStringLiteral("Quanta"));
}

QString JournalMappingTab::pay_line(const Dict& row)
{
    const qint64 xp = row.get_int(QStringLiteral("xp"));
    return row.get_bool(QStringLiteral("done")) ? QStringLiteral("Charted: %1 XP and %2 paid").arg(xp).arg(reward(row))
                                                : QStringLiteral("Pays %1 XP and %2 when charted").arg(xp).arg(reward(row));
}

QHash<QString, double> JournalMappingTab::next_storms(const Array& main, const Array& rift)
{
    QHash<QString, double> out;
    // Pointers, so that the loop copies neither array. Rift rows come second, and an insert for a
    // key already present replaces its time.
    for (const Array* rows : {&main, &rift})
        for (const Var& r : *rows) {
            if (!r.is_dict()) continue;
            const double at = r.get_float(QStringLiteral("at"));
            // A front covers a list of regions and gives them all its time; a row without `front`
            // stands for the single layer in `layer_id`.
            if (r.has(QStringLiteral("front"))) {
                for (const Var& id : r.get_array(QStringLiteral("regions"))) out.insert(OneMap::id_text(id), at);
            } else {
                out.insert(r.get_text(QStringLiteral("layer_id")), at);
            }
        }
    return out;
}

QString JournalMappingTab::storm_line(const Dict& snap, const Dict& row, const QHash<QString, double>& next, double now)
{
    const QString key = row.get_text(QStringLiteral("layer"));
    // The shield is tested before the schedule, so a held region says so even when a storm time is
    // known for it.
    if (OneMap::tac_row(snap, key).get_bool(QStringLiteral("storm_held"))) return QStringLiteral("Storm Shield holds");
    // An empty text makes card leave the storm label out.
    if (!next.contains(key)) return QString();
    return QStringLiteral("Storm in ") + JournalText::wait(std::max<qint64>(0, left_of(next.value(key), now)));
}

void JournalMappingTab::paint_fronts(JournalPanel& p, const Array& rows, const QString& title, double now)
{
    const Array sorted = by_time(rows);
    auto* section = new QWidget();
    // The object name depends on the exact title that paint passes, so the two texts have to
    // change together.
    section->setObjectName(title == QLatin1String("Storm fronts") ? QStringLiteral("Fronts") : QStringLiteral("RiftFronts"));
    // With a maximum size policy and the left alignment below, the section stays as wide as its
    // content instead of filling the panel.
    section->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* col = KitBoxes::column(section, 4, QMargins());
    Codex::head(title, section, QStringLiteral("soonest first"));
    RuledColumn* list = Codex::rows(section);
    // One label per sorted row, in the same order, so index i serves both lists in the loop.
    const QStringList days = day_labels(sorted);
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const Var& r = sorted.at(i);
        QWidget* row = Codex::row(list);
        row->setObjectName(QStringLiteral("Front"));
        TipLabel* day = Codex::key(row, days.at(i));
        day->setObjectName(QStringLiteral("Day"));
        day->setMinimumWidth(120);
        const Array regions = r.get_array(QStringLiteral("regions"));
        TipLabel* n = Codex::text(row, Codex::count(regions.size(), QStringLiteral("region")), Pal::INK_200);
        n->setObjectName(QStringLiteral("Regions"));
        n->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!regions.isEmpty()) {
            QStringList names;
            for (const Var& id : regions) names << PlaceNames::layer(OneMap::id_text(id));
            // The tip names the day without the next-cycle note, straight from `front`, and lists
            // the region names behind the count.
            n->setToolTip(Kit::tip(QStringLiteral("Day %1").arg(r.get_int(QStringLiteral("front")) + 1), names.join(QStringLiteral(", ")) + u'.'));
        }
        Codex::figure(row, JournalText::wait(left_of(r.get_float(QStringLiteral("at")), now)), Pal::INK_200, 100)->setObjectName(QStringLiteral("When"));
    }
    col->addStretch(0);
    p.body_box()->addWidget(section, 0, Qt::AlignLeft);
    // The day keys are never cut.
    for (QLabel* d : section->findChildren<QLabel*>(QStringLiteral("Day"))) JournalPanel::keep_whole(d);
}

void JournalMappingTab::paint_rift(JournalPanel& p, const Array& rows, double now)
{
    const Array sorted = by_time(rows);
    Codex::head(QStringLiteral("Rift storms"), p.body(), QStringLiteral("soonest first"));
    auto* grid = new QWidget();
    grid->setObjectName(QStringLiteral("RiftGrid"));
    auto* g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(16);
    g->setVerticalSpacing(0);
    // The number of columns is settled when the tab is painted: a panel width of 620 or more gives
    // 3, a smaller one 2.
    const int c = rift_columns(p.width());
    const QList<int> order = grid_order(int(sorted.size()), c);
    for (int place = 0; place < order.size(); ++place) {
        const int i = order.at(place);
        if (i < 0) continue;
        const Var& r = sorted.at(i);
        auto* cell = new QWidget();
        cell->setObjectName(QStringLiteral("RiftStorm"));
        // Gives the cell the layout that the row and the rule below are placed in; the pointer
        // itself isn't needed afterwards.
        auto* v = KitBoxes::column(cell, 0, QMargins());
        QWidget* row = Codex::row(cell);
        Codex::key(row, r.get_text(QStringLiteral("layer")));
        Codex::figure(row, JournalText::wait(left_of(r.get_float(QStringLiteral("at")), now)), Pal::INK_200);
        Codex::rule(cell, 0);
        (void)v;
        // Places count along the rows, so with 3 columns place 4 lands in row 1, column 1. A -1
        // was skipped above and leaves its cell free.
        g->addWidget(cell, place / c, place % c);
    }
    for (int i = 0; i < c; ++i) g->setColumnStretch(i, 1);
    p.body_box()->addWidget(grid);
}

void JournalMappingTab::card(JournalPanel& p, const Dict& row, bool fronts_on, const QHash<QString, double>& next, double now)
{
    const bool done = row.get_bool(QStringLiteral("done"));
    QVBoxLayout* col = done ? Codex::card(p.body(), QPointF(14, 12), 6, Pal::alpha(Pal::MOSS, 0.6)) : Codex::card(p.body());
    // Codex::card hands back the layout, so the card widget is reached through it. The storm label
    // further down needs it as its parent.
    QWidget* card = col->parentWidget();
    card->setObjectName(QStringLiteral("MapCard"));
    const QString key = row.get_text(QStringLiteral("layer"));
    const QString name = PlaceNames::layer(key);
    const QString pattern = row.get_text(QStringLiteral("pattern"));
    auto* top = new QWidget();
    auto* h = KitBoxes::row(top, 8, QMargins());
    // The name takes the spare width and is shortened when there is too little, so the charted
    // reading keeps its room; the tip holds the whole name.
    ElideLabel* title = JournalPanel::clipped(Kit::head(name));
    title->setObjectName(QStringLiteral("Region"));
    title->setToolTip(pattern.isEmpty() ? name : Kit::tip(name, QStringLiteral("shape: %1.").arg(pattern)));
    h->addWidget(title, 1, Qt::AlignVCenter);
    QWidget* reading = Kit::reading(QStringLiteral("%1%").arg(percent(row)), QStringLiteral("charted"), true);
    reading->setObjectName(QStringLiteral("Charted"));
    h->addWidget(reading, 0, Qt::AlignVCenter);
    col->addWidget(top);
    const qint64 seen = row.get_int(QStringLiteral("seen"));
    KitMeter* meter = Kit::meter(double(seen), double(total(row)), QStringLiteral("sea"), nullptr, QStringLiteral("Charted this shift"));
    meter->setSizePolicy(QSizePolicy::Expanding, meter->sizePolicy().verticalPolicy());
    col->addWidget(meter);
    auto* foot = new QWidget();
    foot->setObjectName(QStringLiteral("Foot"));
    auto* fh = KitBoxes::row(foot, 12, QMargins());
    TipLabel* sectors = Codex::figure(foot, QStringLiteral("%1 / %2").arg(seen).arg(Codex::count(total(row), QStringLiteral("sector"))), Pal::INK_200);
    sectors->setObjectName(QStringLiteral("Sectors"));
    sectors->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TipLabel* pay = JournalPanel::small(pay_line(row), done ? QColor(Pal::MOSS) : QColor(Pal::INK_300), foot);
    pay->setObjectName(QStringLiteral("Pay"));
    // A stretch factor can be set only for a widget already in the layout; JournalPanel::small has
    // put the label into the foot by now.
    fh->setStretchFactor(pay, 1);
    col->addWidget(foot);
    const QString storm = storm_line(p.snap(), row, next, now);
    if (!storm.isEmpty()) {
        TipLabel* s = JournalPanel::small(storm, Pal::INK_300, card);
        s->setObjectName(QStringLiteral("Storm"));
    }
    (void)fronts_on;
}

void JournalMappingTab::paint(JournalPanel& p)
{
    const Dict& snap = p.snap();
    const double now = Kit::server_time();
    const Array main = storm_rows(snap, QStringLiteral("storms"));
    const Array rift = storm_rows(snap, QStringLiteral("rift_storms"));
    const bool main_fronts = OneMap::fronts_on(Var(main));
    const bool rift_fronts = OneMap::fronts_on(Var(rift));
    const bool fronts_on = main_fronts || rift_fronts;
    // A main list that doesn't come as fronts gets no schedule here. Its times still reach the
    // cards through next_storms.
    if (main_fronts) paint_fronts(p, main, QStringLiteral("Storm fronts"), now);
    // The Rift list has two forms, one heading each. by_time is asked first so that a list without
    // a usable row draws no empty grid.
    if (rift_fronts)
        paint_fronts(p, rift, QStringLiteral("Rift storm fronts"), now);
    else if (!by_time(rift).isEmpty())
        paint_rift(p, rift, now);
    Array rows;
    const Var& m = snap.value(QStringLiteral("mapping"));
    if (m.is_array())
        for (const Var& r : m.array())
            if (r.is_dict()) rows.append(r);
    // This test comes after the schedule, so the storms are shown even when nothing has been
    // charted.
    if (rows.isEmpty()) {
        Codex::empty_state(p.body(), QStringLiteral("No sectors visited yet."));
        return;
    }
    Codex::head(QStringLiteral("This shift"), p.body(), Codex::count(rows.size(), fronts_on ? QStringLiteral("region") : QStringLiteral("layer")))
        ->setObjectName(QStringLiteral("ThisShift"));
    const QHash<QString, double> next = next_storms(main, rift);
    for (const Var& r : rows) card(p, r.dict(), fronts_on, next, now);
}
