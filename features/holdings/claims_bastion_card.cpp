/*
 * Builds the widgets of one Bastion's card from two records: the claims record held by the tab and
 * the row of that Bastion. The build step stacks head, figures, hull meter and buttons, then calls
 * the helpers for upgrades, Flags and the window hour; the wide flag picks between a compact card
 * and a tiled one with some parts set below it. Record values are read once and copied into labels
 * and click handlers, so a changed record shows only after the card is built again. Clicks are
 * handed to the tab, mostly as a Dict operation, and alter no widget here.
 */
#include "holdings/claims_bastion_card.h"

#include "charter/charter_cards.h"
#include "charter/charter_rules.h"
#include "holdings/claims_rules.h"
#include "holdings/claims_tab.h"
#include "holdings/holdings_dates.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

qint64 whole(const Dict& d, const char* key) { return CharterRules::whole(d.value(QLatin1String(key))); }
// A missing or non-numeric field gives the fallback instead of an error, so callers choose what
// absence means: 1.0 for the hold multiplier, 0 for the hull.
double real(const Dict& d, const char* key, double fallback = 0.0)
{
    const Var& v = d.value(QLatin1String(key));
    return v.is_number() ? v.to_float() : fallback;
}

// Alarm states get the flare tone in both layouts. Online is coloured only when wide; in the
// narrow card it falls through to the dim tone like the remaining states.
QColor state_tone(const QString& state, bool wide)
{
    if (state == QLatin1String("reinforced") || state == QLatin1String("window") || state == QLatin1String("offline"))
        return Pal::FLARE;
    if (wide && state == QLatin1String("online")) return Pal::SEA;
    return CharterCards::dim();
}

// One figure, described once and drawn by either layout: as a caption and value pair when narrow,
// as a tile when wide. An invalid tone means the value keeps its default colour, and the pair
// ignores unit, so narrow values must carry their unit in the text.
struct Item {
    QString label, value, unit, tip;
    QColor tone;
};

// Adds caption and value to the line with a fixed gap after them, so several pairs can follow one
// another. Both labels get the same tip, so hovering either one explains the figure.
TipLabel* pair(QHBoxLayout* line, const Item& it)
{
    TipLabel* l = Kit::label(it.label, Pal::LABEL_PX);
    CharterCards::tone(l, CharterCards::dim());
    l->setToolTip(it.tip);
    TipLabel* v = Kit::label(it.value);
    // The value label is named after its caption, so changing a caption also changes the name by
    // which the widget can be found.
    v->setObjectName(it.label);
    v->setToolTip(it.tip);
    if (it.tone.isValid()) CharterCards::tone(v, it.tone);
    line->addWidget(l);
    line->addWidget(v);
    line->addSpacing(10);
    return v;
}

// The new layout has no parent until addLayout hands it to the column, which then owns it; widgets
// can be added to the returned line straight away.
QHBoxLayout* line_of(QVBoxLayout* into)
{
    auto* line = new QHBoxLayout();
    line->setSpacing(4);
    into->addLayout(line);
    return line;
}

// The Billing piece of this Bastion is in Low Power (daily billing only).
bool low_power(const Dict& claims, const QString& id)
{
    // An empty id is refused first, because it could otherwise match a piece that carries no id.
    if (!ClaimsRules::daily(claims) || id.isEmpty()) return false;
    for (const Var& p : ClaimsRules::rows(claims.get_dict(QStringLiteral("upkeep")), QStringLiteral("pieces")))
        if (p.get_text(QStringLiteral("id")) == id && p.get_bool(QStringLiteral("low_power"))) return true;
    return false;
}

}  // namespace

// Adds a dim, wrapping line of small text and returns it. The width may grow with the column while
// the height keeps to what the wrapped text needs; without a name the label is called "Note".
TipLabel* ClaimsBastionCard::note(QVBoxLayout* into, const QString& text, const QString& name)
{
    TipLabel* l = Kit::label(text, Pal::LABEL_PX);
    l->setObjectName(name.isEmpty() ? QStringLiteral("Note") : name);
    l->setWordWrap(true);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    CharterCards::tone(l, CharterCards::dim());
    into->addWidget(l);
    return l;
}

// Adds the whole card to the given column. In the narrow layout everything ends up inside the
// card; in the wide one the upgrades and the window row go into the outer column, below the card.
// Figures are prepared once as Items before the layouts part, so both show the same data.
void ClaimsBastionCard::build(ClaimsTab& tab, QVBoxLayout* into, const Dict& row, bool wide)
{
    const Dict& claims = tab.record();
    const bool daily = ClaimsRules::daily(claims);
    const QString state = row.get_text(QStringLiteral("state"));
    const QString name = row.get_text(QStringLiteral("name"), row.get_text(QStringLiteral("region")));
    // The value -1 stands for a missing or non-integer colour; it fails the range check below, so
    // the edge falls back to the sea tone instead of indexing outside the palette.
    const qint64 colour = claims.value(QStringLiteral("colour")).is_int() ? claims.value(QStringLiteral("colour")).to_int() : -1;
    // Only the narrow card has a coloured edge; the wide one passes an invalid colour. The upper
    // bound matters because the index comes from the record and may be larger than this palette.
    const QColor edge = !wide ? (colour >= 0 && colour < qint64(Pal::CHARTER.size()) ? Pal::CHARTER[size_t(colour)] : QColor(Pal::SEA)) : QColor();
    QVBoxLayout* card = CharterCards::card(into->parentWidget(), wide, edge, false, QStringLiteral("BastionCard"));

    // Head: name, tier, state, Low Power, Protected.
    QHBoxLayout* head = line_of(card);
    head->setSpacing(6);
    auto* title = new ElideLabel(name);
    title->setObjectName(QStringLiteral("BastionName"));
    title->setToolTip(name);
    if (wide) CharterCards::bold(title);
    head->addWidget(title, 1);
    const QString tier = QStringLiteral("Tier %1").arg(whole(row, "tier"));
    if (wide) head->addWidget(Kit::label(tier));
    else head->addWidget(Kit::pill(tier));
    KitBoxLabel* sp = Kit::pill(ClaimsRules::state_word(state), state_tone(state, wide));
    sp->setObjectName(QStringLiteral("State"));
    head->addWidget(sp);
    if (low_power(claims, row.get_text(QStringLiteral("id")))) {
        KitBoxLabel* lp = Kit::pill(QStringLiteral("Low Power"), Pal::NOTICE);
        lp->setObjectName(QStringLiteral("LowPower"));
        lp->setToolTip(Kit::tip(QStringLiteral("Low Power"), QStringLiteral("active benefits are off. No new reinforcement; existing timers remain "
                                                                            "honored. Pay the current daily fee to restore, without arrears.")));
        head->addWidget(lp);
    }
    // The words depend on the server's time, not the local clock, and are worked out once here, so
    // the pill does not count down by itself. Empty words mean no pill.
    const QString guard = ClaimsRules::protected_words(row, Kit::server_time());
    if (!guard.isEmpty()) {
        KitBoxLabel* pp = Kit::pill(guard, Pal::MOSS);
        pp->setObjectName(QStringLiteral("Protected"));
        pp->setToolTip(Kit::tip(QStringLiteral("Protected"), QStringLiteral("just captured: it and its add-ons take no damage and open no Flags "
                                                                            "window. Repair, restock or deconstruct it meanwhile.")));
        head->addWidget(pp);
    }

    // The pairs (narrow) or tiles (wide).
    const Var& hour = row.value(QStringLiteral("window"));
    // Hour 0 is a real choice (midnight), so unset has to be told by type and range, not by zero.
    // A missing value, -1 or 24 all read "unset".
    const bool set = hour.is_number() && hour.to_int() >= 0 && hour.to_int() <= 23;
    const bool dry = row.get_bool(QStringLiteral("dry"));
    // A tip text in the row wins over the built one. In the built one a row without "full" is
    // measured against 100 points, so 40 points read "40 of 100".
    const QString hold_tip = Kit::tip(QStringLiteral("Hold strength"),
                                      row.contains(QStringLiteral("hold_tip"))
                                          ? row.get_text(QStringLiteral("hold_tip"))
                                          : QStringLiteral("member activity over 72 h: %1 of %2 points; it multiplies the Bastion's hull.")
                                                .arg(whole(row, "points"))
                                                .arg(row.contains(QStringLiteral("full")) ? whole(row, "full") : 100));
    // A row without a hold value shows the neutral "1.00x", not "0.00x".
    const Item hold{QStringLiteral("Hold"), QString::asprintf("%.2fx", real(row, "hold", 1.0)), QString(), hold_tip, QColor()};
    const QString window_tip = Kit::tip(QStringLiteral("Window"), QStringLiteral("the hour the 2-hour Flags window opens once the Bastion is sealed."));
    // The wide tile writes the hour in UTC, so 7 becomes "07:00" with UTC as its unit. The narrow
    // pair leaves the wording to the shared hour helper.
    const Item window_item{QStringLiteral("Window"),
                           set ? (wide ? QString::asprintf("%02d:00", int(hour.to_int())) : HoldingsDates::hour(int(hour.to_int()))) : QStringLiteral("unset"),
                           set && wide ? QStringLiteral("UTC") : QString(), window_tip, QColor()};
    const Item power{QStringLiteral("Power used"), QStringLiteral("%1 / %2").arg(whole(row, "power_used")).arg(whole(row, "power")), QString(),
                     Kit::tip(QStringLiteral("Power"), QStringLiteral("used of this region's own budget for upgrades; it never moves.")), QColor()};
    const Item staff{QStringLiteral("Workforce used"), QStringLiteral("%1 / %2").arg(whole(row, "workforce_used")).arg(whole(row, "workforce")), QString(),
                     Kit::tip(QStringLiteral("Workforce"), QStringLiteral("used of the staff for upgrades; move it between your Bastions up to 5 regions "
                                                                          "apart (1 hour).")),
                     QColor()};
    // The narrow text includes "crates" because a pair has no place for a unit. A dry store turns
    // this value and the days figure to the flare tone together.
    const Item store{wide ? QStringLiteral("Provisions in store") : QStringLiteral("Provisions"),
                     wide ? QString::number(whole(row, "provisions")) : QStringLiteral("%1 crates").arg(whole(row, "provisions")), QString(),
                     Kit::tip(QStringLiteral("Provisions"), daily ? QStringLiteral("crates in the Bastion's store; upgrades are paid from it.")
                                                                  : QStringLiteral("crates in the Bastion's store; the Bastion takes its share every hour.")),
                     dry ? QColor(Pal::FLARE) : QColor()};
    const Var& left = row.value(QStringLiteral("days_left"));
    // Being dry takes precedence: the text then counts days already dry, even if days_left is
    // present. Otherwise 2.46 shows as "2.5", and a value that is not a number shows "-".
    const Item days{QStringLiteral("Days left"),
                    dry ? QStringLiteral("dry %1 d").arg(whole(row, "dry_days")) : left.is_number() ? QString::asprintf("%.1f", left.to_float()) : QStringLiteral("-"),
                    QString(),
                    Kit::tip(QStringLiteral("Days left"), QStringLiteral("how long the store lasts at today's draw. Dry: upgrades off, then hull loss and a "
                                                                         "weaker hold; 3 dry days lose the region.")),
                    dry ? QColor(Pal::FLARE) : QColor()};
    const Item draw{QStringLiteral("Draw"), wide ? QString::asprintf("%.1f", real(row, "per_day")) : QString::asprintf("%.1f a day", real(row, "per_day")),
                    wide ? QStringLiteral("a day") : QString(),
                    Kit::tip(QStringLiteral("Draw"), QStringLiteral("this region's share of the charter's upkeep, in crates.")), QColor()};
    // The discount is a fraction and is rounded, not cut: 0.29 * 100 is slightly under 29 in
    // floating point, and a plain cast would show 28.
    const Item bill{QStringLiteral("Bill"), wide ? CharterRules::money(whole(row, "bill")) : CharterRules::money(whole(row, "bill")) + QStringLiteral(" Scrip"),
                    wide ? QStringLiteral("Scrip") : QString(),
                    Kit::tip(QStringLiteral("Bill"), QStringLiteral("the day's share in Scrip of reference value; activity cuts it by %1% now.")
                                                         .arg(qint64(std::llround(real(row, "discount") * 100)))),
                    QColor()};

    const double hull = real(row, "hull");
    // The maximum is held at 1 or more, so a missing or zero value cannot cause a division by zero
    // in the percentage below. With both hull fields missing the result is 0 of 1.
    const double hull_max = std::max(1.0, real(row, "hull_max", 1.0));
    // The meter changes tone at 30 percent, that mark included: with a maximum of 3000, a hull of
    // 900 is still strong and 899 is shown in the flare tone.
    const bool strong = hull >= 0.3 * hull_max;
    if (!wide) {
        QHBoxLayout* l1 = line_of(card);
        pair(l1, hold);
        pair(l1, window_item);
        l1->addStretch(1);
        QWidget* meter = Kit::bar(hull, hull_max, strong ? QColor(Pal::MOSS) : QColor(Pal::FLARE), nullptr, QStringLiteral("Bastion hull"));
        meter->setObjectName(QStringLiteral("BastionHull"));
        // The bar is looked up by name inside the finished meter, so the height is left alone if
        // no child called "Meter" exists.
        if (QWidget* bar = meter->findChild<QWidget*>(QStringLiteral("Meter"))) bar->setFixedHeight(8);
        card->addWidget(meter);
        // Under daily billing the hourly-draw figures are left out of both layouts. Here that also
        // drops the store's count, while the wide tiles keep it.
        if (!daily) {
            QHBoxLayout* l2 = line_of(card);
            pair(l2, store);
            pair(l2, days);
            l2->addStretch(1);
            QHBoxLayout* l3 = line_of(card);
            pair(l3, draw);
            pair(l3, bill);
            l3->addStretch(1);
        }
        QHBoxLayout* l4 = line_of(card);
        pair(l4, power);
        pair(l4, staff);
        l4->addStretch(1);
        upgrades(tab, card, row, false);
    } else {
        FlowBox* tiles = CharterCards::tiles(card);
        // The list order is the order of the tiles. The three draw figures are appended last, so
        // leaving them out does not shift the others.
        QList<Item> items{hold, window_item, power, staff, store};
        if (!daily) items << days << draw << bill;
        for (const Item& it : items) {
            TipLabel* v = CharterCards::tile(tiles, it.label, it.value, it.unit, it.tip, it.label);
            if (it.tone.isValid()) CharterCards::tone(v, it.tone);
        }
        QWidget* meter = Kit::bar(hull, hull_max, strong ? QColor(Pal::SEA) : QColor(Pal::FLARE), nullptr, QStringLiteral("Bastion hull"));
        meter->setObjectName(QStringLiteral("BastionHull"));
        // The meter's own number is hidden because the note below it gives the hull as a
        // percentage.
        if (QWidget* number = meter->findChild<QWidget*>(QStringLiteral("Number"))) number->hide();
        if (QWidget* bar = meter->findChild<QWidget*>(QStringLiteral("Meter"))) bar->setFixedHeight(8);
        card->addWidget(meter);
        // The percentage is rounded down, so a damaged hull never reads as full: 2990 of 3000 is
        // 99.67 and shows 99.
        note(card,
                           QStringLiteral("Hull %1%. Each upgrade level uses Power and Workforce while installed, and its Provisions are paid once.")
                               .arg(qint64(std::floor(100.0 * hull / hull_max))),
                           QStringLiteral("HullNote"));
    }
    TipButton* entry = Kit::button(QStringLiteral("Make Provisions"),
                                   Kit::tip(QStringLiteral("Make Provisions"),
                                            QStringLiteral("opens the Provisions recipe below; docked at Haven or at your charter's Drydock.")));
    entry->setObjectName(QStringLiteral("ToProvisions"));
    // The handler holds a pointer to the tab, and the tab is also the connection's context object,
    // so Qt drops the connection when the tab is destroyed. The other handlers here follow the
    // same pattern.
    QObject::connect(entry, &TipButton::clicked, &tab, [t = &tab] { t->show_provisions(); });
    QHBoxLayout* el = line_of(card);
    el->addWidget(entry);
    el->addStretch(1);
    if (!wide) {
        window_row(tab, card, row, false);
        flags(card, row);
    } else {
        flags(card, row);
        upgrades(tab, into, row, true);
        window_row(tab, into, row, true);
    }
}

// Lays out one cell per row of the claims record's upgrade table, in table order. The table
// describes the upgrades in general; the Bastion's row adds the levels it has reached.
void ClaimsBastionCard::upgrades(ClaimsTab& tab, QVBoxLayout* into, const Dict& row, bool wide)
{
    const Array table = ClaimsRules::rows(tab.record(), QStringLiteral("upgrade_table"));
    // Leaving before the host is made avoids an empty box in the column when the record has no
    // upgrade table.
    if (table.isEmpty()) return;
    auto* host = new QWidget();
    host->setObjectName(QStringLiteral("Upgrades"));
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(wide ? 2 : 6);
    // A phone gets a single column. Otherwise cells run left to right and then down, as the
    // running index is split into row and column by the cell builder.
    const int columns = Kit::phone() ? 1 : 2;
    int at = 0;
    for (const Var& upgrade_row : table) upgrade(tab, grid, at++, columns, upgrade_row.dict(), row, wide);
    into->addWidget(host);
}

// Builds one upgrade's cell: name and level, then either the next step with its install button or
// a top-level line, and a deconstruct button if at least one level is installed. A level between
// the two ends therefore gets both buttons.
void ClaimsBastionCard::upgrade(ClaimsTab& tab, QGridLayout* grid, int at, int columns, const Dict& upgrade_row, const Dict& row, bool wide)
{
    const QString key = upgrade_row.get_text(QStringLiteral("id"));
    const QString label = upgrade_row.get_text(QStringLiteral("label"), key);
    const Var& lv = row.get_dict(QStringLiteral("upgrades")).value(key);
    // An upgrade absent from the Bastion's row counts as level 0, not installed.
    const qint64 level = lv.is_number() ? lv.to_int() : 0;
    // The number of levels is the length of the "power" list, which holds one entry per level. A
    // table row whose lists differ in length is still measured by this one.
    const qint64 top = upgrade_row.get_array(QStringLiteral("power")).size();
    const qint64 next = level + 1;
    const Array what = upgrade_row.get_array(QStringLiteral("what"));
    // Levels count from 1 but the list from 0, so level 2 reads entry 1. The max keeps level 0
    // from giving index -1; the level check on the next line then leaves its words empty.
    const qint64 now_at = std::max<qint64>(level, 1) - 1;
    const QString now_words = level > 0 && now_at < what.size() ? what.value(now_at).to_text() : QString();
    const QString shown_now = now_words.isEmpty() ? QStringLiteral("Not installed") : now_words;
    const QString name = QStringLiteral("%1 %2").arg(label, ClaimsRules::level_word(level));
    const QString region = row.get_text(QStringLiteral("region"));
    // The display name is for texts on screen; operations sent through the tab use the region
    // value, so the two must not be swapped.
    const QString where = row.get_text(QStringLiteral("name"), region);

    auto* cell = new QWidget();
    cell->setObjectName(QStringLiteral("Upgrade_") + key);
    auto* col = new QVBoxLayout(cell);
    col->setContentsMargins(0, wide ? 4 : 0, 0, wide ? 4 : 0);
    col->setSpacing(2);
    auto* top_line = new QHBoxLayout();
    top_line->setSpacing(6);
    col->addLayout(top_line);
    const QString name_tip = Kit::tip(label, now_words.isEmpty() ? QStringLiteral("not installed.") : now_words);
    if (wide) {
        TipLabel* n = Kit::label(label);
        CharterCards::bold(n);
        n->setObjectName(QStringLiteral("UpgradeName"));
        n->setToolTip(name_tip);
        top_line->addWidget(n);
        TipLabel* w = Kit::label(ClaimsRules::level_word(level));
        CharterCards::tone(w, CharterCards::dim());
        w->setToolTip(name_tip);
        top_line->addWidget(w);
    } else {
        TipLabel* n = Kit::label(name);
        n->setObjectName(QStringLiteral("UpgradeName"));
        n->setToolTip(name_tip);
        top_line->addWidget(n);
    }
    top_line->addStretch(1);

    if (level < top) {
        const QString cost = ClaimsRules::next_cost(upgrade_row, level);
        const QString short_words = ClaimsRules::shortfall(upgrade_row, level, row);
        const QString next_word = ClaimsRules::level_word(next);
        // The current level doubles as the zero-based index of the next one: at level 1, index 1
        // is the entry for level 2. Passing next here would read one level too far.
        const qint64 p = ClaimsRules::entry(upgrade_row, QStringLiteral("power"), level);
        const qint64 w = ClaimsRules::entry(upgrade_row, QStringLiteral("workforce"), level);
        const qint64 crates = ClaimsRules::level_crates(upgrade_row, level);
        // A negative crate count means no figure is known, so the tip names Provisions without a
        // number instead of printing a negative one.
        QString needs = crates >= 0 ? QStringLiteral("needs %1 Provisions, %2 Power and %3 Workforce.").arg(crates).arg(p).arg(w)
                                    : QStringLiteral("needs %1 Power and %2 Workforce, paid in Provisions crates.").arg(p).arg(w);
        // A shortfall replaces the list of needs in the tip but does not disable the button. The
        // check uses the card's copy of the row, which may be behind, so the request can still be
        // made.
        if (!short_words.isEmpty()) needs = QStringLiteral("short: ") + short_words + QStringLiteral(" The server decides.");
        if (wide && !short_words.isEmpty()) {
            TipLabel* s = Kit::label(QStringLiteral("Short, see the row."), Pal::LABEL_PX);
            CharterCards::tone(s, CharterCards::dim());
            top_line->addWidget(s);
        }
        TipButton* plus = Kit::button(QStringLiteral("+"), Kit::tip(QStringLiteral("Install %1").arg(next_word), needs));
        plus->setObjectName(QStringLiteral("Install"));
        top_line->addWidget(plus);
        // The three texts go into one arg call, which fills the places in a single pass; a percent
        // sign inside the words is not taken for a place marker, as it could be with chained
        // calls. The five characters of "uses " are cut because "next ...:" already leads in:
        // "uses 2 Power" becomes "2 Power".
        QString next_line = wide ? QStringLiteral("%1 \u00b7 next %2: %3").arg(shown_now, next_word, cost.startsWith(QLatin1String("uses ")) ? cost.mid(5) : cost)
                                 : QStringLiteral("Next %1: %2").arg(next_word, cost);
        TipLabel* nl = Kit::label(next_line, Pal::LABEL_PX);
        nl->setObjectName(QStringLiteral("Next"));
        nl->setWordWrap(true);
        CharterCards::tone(nl, CharterCards::dim());
        col->addWidget(nl);
        if (!short_words.isEmpty()) {
            TipLabel* sl = Kit::label(wide ? QStringLiteral("Cannot install %1: %2").arg(next_word, short_words)
                                           : QStringLiteral("! Short for %1: %2").arg(next_word, short_words),
                                      Pal::LABEL_PX);
            sl->setObjectName(QStringLiteral("Short"));
            sl->setWordWrap(true);
            CharterCards::tone(sl, Pal::FLARE);
            col->addWidget(sl);
        }
        // The review's rows are fixed when the card is built.
        const Array rows{Array{QStringLiteral("Where"), where}, Array{QStringLiteral("Uses"), cost},
                         QStringLiteral("Paid in Provisions from the Bastion's store.")};
        // The level sent is the one to reach, not a step of one: from level 1 the operation says
        // 2. It is fixed when the card is built, so repeated clicks on the same card keep asking
        // for the same level.
        const Dict op{{"op", "upgrade_set"}, {"region", region}, {"upgrade", key}, {"level", next}};
        const QString title = QStringLiteral("Install %1 %2?").arg(label, next_word);
        const QString primary = QStringLiteral("Install %1").arg(next_word);
        // Rows, operation and texts are captured by value because this function's locals are gone
        // by the time of a click. The inner function ignores the Dict it is given and returns the
        // fixed rows.
        QObject::connect(plus, &TipButton::clicked, &tab, [t = &tab, rows, op, title, primary] {
            t->ask(QStringLiteral("install"), title, [rows](const Dict&) { return rows; }, primary, op);
        });
    } else {
        TipLabel* tl = Kit::label(wide ? QStringLiteral("%1 \u00b7 top level").arg(now_words.isEmpty() ? QStringLiteral("Installed") : now_words)
                                       : QStringLiteral("Top level"),
                                  Pal::LABEL_PX);
        tl->setObjectName(QStringLiteral("Next"));
        CharterCards::tone(tl, CharterCards::dim());
        col->addWidget(tl);
    }
    // This stands outside the branches above, so an upgrade at its top level can still be taken
    // down.
    if (level > 0) {
        TipButton* minus = Kit::button(QStringLiteral("\u2212"), Kit::tip(QStringLiteral("Deconstruct"), QStringLiteral("removes one level and returns part "
                                                                                                                   "of its crates to the store. Lead only.")));
        minus->setObjectName(QStringLiteral("DeconstructLevel"));
        top_line->addWidget(minus);
        // The target carries what the confirmation needs to describe the level, while the
        // operation below names only region and upgrade. Both are passed to the tab together.
        const Dict target{{"id", row.value(QStringLiteral("id"))}, {"region", row.value(QStringLiteral("region"))}, {"level", level}, {"label", name}};
        const Dict op{{"op", "deconstruct"}, {"region", region}, {"upgrade", key}};
        const QString title = QStringLiteral("Deconstruct %1 in %2?").arg(name, where);
        QObject::connect(minus, &TipButton::clicked, &tab, [t = &tab, title, target, op] { t->ask_deconstruct(title, target, op); });
    }
    // The index is split by the column count: with two columns the fourth cell, index 3, goes to
    // row 1, column 1; with one column it goes to row 3, column 0.
    grid->addWidget(cell, at / columns, at % columns);
}

// Builds the row that sets the Flags window's hour and holds the button to deconstruct the whole
// Bastion. The layout is the same in wide and narrow cards.
void ClaimsBastionCard::window_row(ClaimsTab& tab, QVBoxLayout* into, const Dict& row, bool wide)
{
    const QString state = row.get_text(QStringLiteral("state"));
    const bool locked = ClaimsRules::locked(state);
    auto* host = new QWidget();
    host->setObjectName(QStringLiteral("WindowRow"));
    auto* line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    TipLabel* cap = Kit::label(QStringLiteral("Window hour"), Pal::LABEL_PX);
    CharterCards::tone(cap, CharterCards::dim());
    line->addWidget(cap);
    auto* hours = new QComboBox();
    hours->setObjectName(QStringLiteral("WindowHour"));
    // The hour is stored as item data beside its wording, so the value sent does not depend on how
    // the hour is written.
    for (int h = 0; h < 24; ++h) hours->addItem(HoldingsDates::hour(h), h);
    const Var& hour = row.value(QStringLiteral("window"));
    // With no valid hour in the row the box stays on its first entry, as a filled QComboBox does,
    // so pressing Set without choosing sends hour 0.
    if (hour.is_number() && hour.to_int() >= 0 && hour.to_int() <= 23) hours->setCurrentIndex(int(hour.to_int()));
    hours->setToolTip(Kit::tip(QStringLiteral("Window hour"), QStringLiteral("when the 2-hour Flags window opens after a Bastion is sealed.")));
    line->addWidget(hours);
    TipButton* set = Kit::button(QStringLiteral("Set"), Kit::tip(QStringLiteral("Set window"), QStringLiteral("moves the Flags window. Not while sealed.")));
    set->setObjectName(QStringLiteral("SetWindow"));
    line->addWidget(set);
    line->addStretch(1);
    const Var& peak = row.value(QStringLiteral("return_peak"));
    // The returned share is a fraction in the row, shown as a rounded percentage: 0.5 reads "up to
    // 50%". A row without it reads 0%. The last argument gives the button its danger style.
    TipButton* drop = Kit::button(
        QStringLiteral("Deconstruct"),
        Kit::tip(QStringLiteral("Deconstruct Bastion"),
                 QStringLiteral("unclaims the region; the Bastion returns up to %1% of its bill (less when damaged), each add-on its own share, "
                                "plus part of the upgrade crates and the store's stock, to your stash. Lead only, in its sector.")
                     .arg(peak.is_number() ? qint64(std::llround(peak.to_float() * 100)) : 0)),
        QStringLiteral("danger"));
    drop->setObjectName(QStringLiteral("DeconstructBastion"));
    line->addWidget(drop);
    // A locked state disables the hour box and both buttons together. The casts are needed because
    // the braces hold different pointer types, from which the loop could not work out one common
    // type.
    for (QWidget* w : {static_cast<QWidget*>(hours), static_cast<QWidget*>(set), static_cast<QWidget*>(drop)}) w->setEnabled(!locked);
    const QString region = row.get_text(QStringLiteral("region"));
    // The hour is read from the box at the time of the click, unlike the region, which is copied
    // now. The box and the button share one host, so the pointer is valid while the button can be
    // clicked. This request goes out through send, without the question that ask puts first.
    QObject::connect(set, &TipButton::clicked, &tab, [t = &tab, hours, region] {
        t->send(Dict{{"op", "bastion_window"}, {"region", region}, {"hour", hours->currentData().toInt()}});
    });
    const Dict target{{"id", row.value(QStringLiteral("id"))}, {"region", row.value(QStringLiteral("region"))}};
    // The same operation name serves upgrades and the Bastion itself; the fields tell them apart.
    // This one gives the Bastion's id and no upgrade, while the upgrade button gives region and
    // upgrade.
    const Dict op{{"op", "deconstruct"}, {"id", row.value(QStringLiteral("id"))}};
    const QString title = QStringLiteral("Deconstruct the Bastion in %1?").arg(row.get_text(QStringLiteral("name"), region));
    QObject::connect(drop, &TipButton::clicked, &tab, [t = &tab, title, target, op] { t->ask_deconstruct(title, target, op); });
    Q_UNUSED(wide);
    into->addWidget(host);
}

// Adds a heading and one pill per Flag, or nothing at all when the row has no Flags, so no heading
// stands alone.
void ClaimsBastionCard::flags(QVBoxLayout* into, const Dict& row)
{
    const Array list = ClaimsRules::rows(row, QStringLiteral("flags"));
    if (list.isEmpty()) return;
    TipLabel* head = Kit::caps(QStringLiteral("Flags"));
    head->setObjectName(QStringLiteral("FlagsHead"));
    into->addWidget(head);
    FlowBox* flow = CharterCards::frow(into, QStringLiteral("Flags"));
    for (const Var& f : list) {
        const Array cell = f.get_array(QStringLiteral("cell"));
        const int c = int(cell.value(0).to_int()), r = int(cell.value(1).to_int());
        const QString holder = f.get_text(QStringLiteral("holder"));
        // The words take the owner's side: "def" is yours and "atk" is taken. An empty or unknown
        // holder counts as open and gets the dim tone, so word and colour must be changed
        // together.
        const QString word = holder == QLatin1String("def") ? QStringLiteral("yours") : holder == QLatin1String("atk") ? QStringLiteral("taken") : QStringLiteral("open");
        const QColor tone = holder == QLatin1String("def") ? QColor(Pal::MOSS) : holder == QLatin1String("atk") ? QColor(Pal::FLARE) : CharterCards::dim();
        KitBoxLabel* p = Kit::pill(QStringLiteral("%1,%2 %3").arg(c).arg(r).arg(word), tone);
        p->setObjectName(QStringLiteral("Flag"));
        p->setToolTip(Kit::tip(QStringLiteral("Flag %1,%2").arg(c).arg(r),
                               QStringLiteral("attack %1%, defence %2% filled. Sit there 3 minutes with no enemy ship.")
                                   .arg(qint64(f.get(QStringLiteral("atk")).to_float() * 100))
                                   .arg(qint64(f.get(QStringLiteral("def")).to_float() * 100))));
        flow->addWidget(p);
    }
}
