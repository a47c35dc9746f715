/*
 * Draws a member's charter overview from one view Dict, in a two-column or a one-column
 * arrangement chosen by the sheet's wide(). The counts are gathered into a Figures value first,
 * and tiles, stats and tooltips all read from it, so a number and its tooltip agree. The services
 * method fills a card its caller has made, while trophies makes its own card in the sheet; the
 * order of the calls in build is thus the order down the page. No state is kept between builds, so
 * a changed view shows only after build runs again.
 */
#include "charter/charter_overview.h"

#include "art/art.h"
#include "art/dread_view.h"
#include "charter/charter_actions.h"
#include "charter/charter_cards.h"
#include "charter/charter_goal_card.h"
#include "charter/charter_panel.h"
#include "charter/charter_rules.h"
#include "charter/charter_shard_mark.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The font a kit maker gives, without keeping the label.
QFont font_of(TipLabel* made)
{
    // The font is copied out before the delete because font() returns a reference into the label.
    // This function takes ownership of the label, so pass only a fresh one that no parent or
    // layout holds.
    const QFont f = made->font();
    delete made;
    return f;
}

// The head, the row tooltips and the services note all take the sum from here, so it reads the
// same wherever it appears.
QString sum_text(const Dict& view) { return CharterRules::short_number(view.value(QStringLiteral("shard_sum")).to_float()); }

QString sum_tip()
{
    return Kit::tip(QStringLiteral("Counted Shard sum"),
                    QStringLiteral("every member's Shard as the charter counts it (Members, Counted); services open as it grows."));
}

// The flags tell a missing value from a zero. A view with "fuel" at 0 has has_fuel set and still
// gets a Fuel bay figure reading zero, while a view without the key gets none; cap does the same
// for the "of N" beside the member count.
struct Figures {
    qint64 members = 0, online = 0, open = 0, services = 0;
    bool cap = false, has_services = false, has_fuel = false;
    qint64 cap_n = 0, fuel = 0;
};

// Counts only entries that are dicts, the same test the service rows use, so the figures match the
// rows shown. Members of one online dict, one offline dict and a null give members 2 and online 1.
// An empty or missing services list leaves has_services false, which drops both the services
// figure and the services card.
Figures figures(const Dict& view)
{
    Figures f;
    for (const Var& m : view.value(QStringLiteral("members")).array()) {
        if (!m.is_dict()) continue;
        ++f.members;
        if (m.get_bool(QStringLiteral("online"))) ++f.online;
    }
    f.cap = view.contains(QStringLiteral("member_cap"));
    f.cap_n = CharterRules::whole(view.value(QStringLiteral("member_cap")));
    for (const Var& s : view.value(QStringLiteral("services")).array()) {
        if (!s.is_dict()) continue;
        ++f.services;
        if (s.get_bool(QStringLiteral("open"))) ++f.open;
    }
    f.has_services = f.services > 0;
    f.has_fuel = view.contains(QStringLiteral("fuel"));
    f.fuel = CharterRules::whole(view.value(QStringLiteral("fuel")));
    return f;
}

QString members_tip(const Figures& f)
{
    return Kit::tip(QStringLiteral("Members"), f.cap ? QStringLiteral("%1 in the charter, of a cap of %2. Membership ranks raise the cap.")
                                                           .arg(f.members)
                                                           .arg(f.cap_n)
                                                     : QStringLiteral("%1 in the charter.").arg(f.members));
}
QString online_tip(const Figures& f)
{
    return Kit::tip(QStringLiteral("Online"), QStringLiteral("%1 of %2 members on now.").arg(f.online).arg(f.members));
}
// Meant for a view with services: the callers test has_services first, so "0 of the 0" is not
// shown.
QString services_tip(const Figures& f)
{
    return Kit::tip(QStringLiteral("Services"),
                    QStringLiteral("%1 of the %2 services the Shard sum opens are open.").arg(f.open).arg(f.services));
}
QString fuel_tip(const Figures& f)
{
    return Kit::tip(QStringLiteral("Fuel bay"),
                    QStringLiteral("%1 Helium-3 for charter structures and Dreadnoughts.").arg(CharterRules::money(f.fuel)));
}

// The role words: the pilot's member row label when set (two columns only), else the key as words.
QString role_words(const CharterPanel& sheet, const Dict& view, bool use_row)
{
    // The pilot's row is found by comparing the snapshot's name with each member's name. The first
    // match ends the search even if its label is empty, and the role key from the view is then
    // used, as it is when no row matches.
    if (use_row) {
        const QString me = sheet.snap().get_text(QStringLiteral("name"));
        for (const Var& m : view.value(QStringLiteral("members")).array())
            if (m.is_dict() && m.get(QStringLiteral("name")).to_text() == me) {
                const QString label = m.get(QStringLiteral("role_label")).to_text();
                if (!label.isEmpty()) return label;
                break;
            }
    }
    return CharterRules::words(view.value(QStringLiteral("my_role")).to_text());
}

CharterShardMark* mark(const Dict& view, int side)
{
    // Without a "points" dict the mark is drawn for 0 points, and the tooltip is told of the
    // absence through is_dict(), so it can tell no data from a true zero.
    const Var& pts = view.value(QStringLiteral("points"));
    const qint64 n = pts.is_dict() ? CharterRules::whole(pts.get(QStringLiteral("points"))) : 0;
    // The clamp works on 64 bits before the cast to int, so a large count cannot wrap: 5000000000
    // becomes 100000 and -3 becomes 0. The tooltip below gets the count as it came, not the
    // clamped one.
    auto* m = new CharterShardMark(side, int(std::clamp<qint64>(n, 0, 100000)));
    m->setToolTip(Kit::tip(QStringLiteral("Charter Shard"), CharterShardMark::effect(pts.is_dict(), n)));
    return m;
}

}  // namespace

// Names the first service in list order that is not open, which is the next to open only if the
// view lists them by rising need. With A open at 20, B shut at 50 and C shut at 90, the note
// speaks of B and 50. If none is shut, or the list is empty, the shorter sentence explains "at"
// and gives the sum alone.
QString CharterOverview::services_note(const Dict& view)
{
    const QString sum = sum_text(view);
    for (const Var& s : view.value(QStringLiteral("services")).array())
        if (s.is_dict() && !s.get_bool(QStringLiteral("open")))
            return QStringLiteral("\"at\" is the counted Shard sum a service needs. The %1 opens at %2; the charter counts %3.")
                .arg(s.get(QStringLiteral("name")).to_text())
                .arg(CharterRules::whole(s.get(QStringLiteral("need"))))
                .arg(sum);
    return QStringLiteral("\"at\" is the counted Shard sum a service needs; the charter counts %1.").arg(sum);
}

// Reads the shared values once, then takes one of two separate paths. The two-column path returns
// at its end, so what follows it serves one column only. A figure added to one path does not
// appear in the other, and both give the name, role pill and sum the same object names.
void CharterOverview::build(CharterPanel& sheet, const Dict& view)
{
    const bool two = sheet.wide();
    QWidget* into = sheet.cards();
    const Figures f = figures(view);
    const qint64 shard = CharterRules::whole(view.value(QStringLiteral("my_shard")));
    const QString name = view.get_text(QStringLiteral("name"), QStringLiteral("Charter"));
    if (two) {
        // Head row: mark, name and role, the sum at the right.
        auto* head = new QWidget();
        head->setObjectName(QStringLiteral("OverviewHead"));
        auto* row = new QHBoxLayout(head);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(mark(view, 40), 0, Qt::AlignVCenter);
        auto* mid = new QVBoxLayout();
        mid->setSpacing(2);
        mid->addWidget(Kit::column_head(QStringLiteral("Charter")));
        auto* line = new QHBoxLayout();
        line->setSpacing(10);
        TipLabel* title = Kit::title(name);
        title->setObjectName(QStringLiteral("CharterName"));
        title->setToolTip(name);
        line->addWidget(title);
        const QString role = role_words(sheet, view, true);
        KitBoxLabel* pill = Kit::pill(QStringLiteral("You: %1 \u00b7 your Shard %2").arg(role).arg(shard), Pal::SEA);
        pill->setObjectName(QStringLiteral("RolePill"));
        pill->setToolTip(Kit::tip(QStringLiteral("Your role"), QStringLiteral("%1; your own Resonance Shard is level %2.").arg(role).arg(shard)));
        line->addWidget(pill, 0, Qt::AlignVCenter);
        line->addStretch(1);
        mid->addLayout(line);
        row->addLayout(mid, 1);
        auto* sum_col = new QVBoxLayout();
        sum_col->setSpacing(2);
        TipLabel* cap = Kit::column_head(QStringLiteral("Counted Shard sum"));
        cap->setAlignment(Qt::AlignRight);
        cap->setToolTip(sum_tip());
        sum_col->addWidget(cap, 0, Qt::AlignRight);
        TipLabel* sum = Kit::numeral(sum_text(view), true);
        sum->setObjectName(QStringLiteral("ShardSum"));
        sum->setAlignment(Qt::AlignRight);
        sum->setToolTip(sum_tip());
        sum_col->addWidget(sum, 0, Qt::AlignRight);
        row->addLayout(sum_col);
        Kit::_add(into, head);

        auto* tiles_host = new QWidget();
        auto* tiles_col = new QVBoxLayout(tiles_host);
        tiles_col->setContentsMargins(0, 0, 0, 0);
        FlowBox* tiles = CharterCards::tiles(tiles_col, QStringLiteral("OverviewTiles"));
        CharterCards::tile(tiles, QStringLiteral("Members"), QString::number(f.members), f.cap ? QStringLiteral("of %1").arg(f.cap_n) : QString(),
                           members_tip(f));
        CharterCards::tile(tiles, QStringLiteral("Online"), QString::number(f.online), QString(), online_tip(f));
        // Without services in the view the tile is left out, not shown as "0 of 0 open". The fuel
        // tile instead depends on the key being there, whatever its value.
        if (f.has_services)
            CharterCards::tile(tiles, QStringLiteral("Services"), QString::number(f.open), QStringLiteral("of %1 open").arg(f.services),
                               services_tip(f));
        if (f.has_fuel)
            CharterCards::tile(tiles, QStringLiteral("Fuel bay"), CharterRules::money(f.fuel), QStringLiteral("Helium-3"), fuel_tip(f));
        Kit::_add(into, tiles_host);

        // Services and goal side by side; either takes the first cell alone.
        auto* grid_host = new QWidget();
        grid_host->setObjectName(QStringLiteral("OverviewGrid"));
        // The Maximum policy makes the size hint the greatest height, so spare room on a tall pane
        // does not stretch this block.
        grid_host->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        auto* grid = new QGridLayout(grid_host);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(12);
        int cell = 0;
        if (f.has_services) {
            auto* holder = new QWidget();
            auto* hb = new QVBoxLayout(holder);
            hb->setContentsMargins(0, 0, 0, 0);
            QVBoxLayout* card = CharterCards::card(holder, true, QColor(), false, QStringLiteral("ServicesCard"));
            services(sheet, card, view, true);
            grid->addWidget(holder, 0, cell++, Qt::AlignTop);
        }
        auto* goal_holder = new QWidget();
        auto* gb = new QVBoxLayout(goal_holder);
        gb->setContentsMargins(0, 0, 0, 0);
        CharterGoalCard::build(sheet, goal_holder, view, true);
        // The goal builder may add nothing, and the item count of the holder's layout is how that
        // is seen here. The holder has no parent yet at this point, so an unused one must be
        // deleted by hand.
        if (gb->count() > 0) {
            grid->addWidget(goal_holder, 0, cell++, Qt::AlignTop);
        } else {
            delete goal_holder;
        }
        // Both columns get the same stretch even if only one is filled, so a lone card keeps to
        // its half instead of spreading over the full width.
        for (int c = 0; c < 2; ++c) grid->setColumnStretch(c, 1);
        // With neither card there is nothing to show; the host was never given a parent, so it is
        // deleted here, and no empty block is left between tiles and actions.
        if (cell > 0) Kit::_add(into, grid_host);
        else delete grid_host;

        CharterActions::build(sheet, view);
        trophies(sheet, view, true);
        CharterActions::colour(sheet, view, true);
        return;
    }

    // One column: the top card, then goal, services, trophies, colour and actions.
    QVBoxLayout* top = CharterCards::card(into, false, QColor(), false, QStringLiteral("OverviewTop"));
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    row->addWidget(mark(view, 72), 0, Qt::AlignVCenter);
    auto* mid = new QVBoxLayout();
    mid->setSpacing(2);
    mid->addWidget(Kit::caps(QStringLiteral("Charter")));
    auto* title = new ElideLabel();
    title->setObjectName(QStringLiteral("CharterName"));
    title->setText(name);
    title->setToolTip(name);
    title->setMinimumWidth(80);
    // The label is not made by the kit, so it borrows the title font from a throwaway kit label to
    // match the heading of the two-column path.
    title->setFont(font_of(Kit::title(QString())));
    CharterCards::tone(title, Kit::ink(Pal::PEARL));
    mid->addWidget(title);
    // Passing false skips the member row, so this pill words the role from its key even when the
    // row has a label of its own.
    const QString role = role_words(sheet, view, false);
    KitBoxLabel* pill = Kit::pill(QStringLiteral("%1  \u00b7  Shard %2").arg(role).arg(shard), Pal::SEA);
    pill->setObjectName(QStringLiteral("RolePill"));
    pill->setToolTip(Kit::tip(QStringLiteral("Your role"), QStringLiteral("%1; your own Resonance Shard is level %2.").arg(role).arg(shard)));
    mid->addWidget(pill, 0, Qt::AlignLeft);
    row->addLayout(mid, 1);
    auto* sum_col = new QVBoxLayout();
    TipLabel* cap = Kit::caps(QStringLiteral("Counted Shard sum"));
    cap->setToolTip(sum_tip());
    sum_col->addWidget(cap, 0, Qt::AlignRight);
    TipLabel* sum = Kit::numeral(sum_text(view), false);
    sum->setObjectName(QStringLiteral("ShardSum"));
    CharterCards::tone(sum, Kit::ink(Pal::LILAC));
    sum->setToolTip(sum_tip());
    sum_col->addWidget(sum, 0, Qt::AlignRight);
    row->addLayout(sum_col);
    top->addLayout(row);
    top->addWidget(CharterCards::hairline());
    auto* grid_host = new QWidget();
    grid_host->setObjectName(QStringLiteral("OverviewFigures"));
    auto* grid = new QGridLayout(grid_host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    // A pane under NARROW_W gets two figures to a line, a wider one four.
    const int cols = sheet.pane_width() < CharterPanel::NARROW_W ? 2 : 4;
    // The counter moves only when a figure is added, so a skipped one leaves no hole: without
    // services, Fuel bay takes cell 2 instead of 3.
    int at = 0;
    CharterCards::stat(grid, at++, cols, QStringLiteral("Members"),
                       f.cap ? QStringLiteral("%1 of %2").arg(f.members).arg(f.cap_n) : QString::number(f.members), members_tip(f));
    CharterCards::stat(grid, at++, cols, QStringLiteral("Online"), QString::number(f.online), online_tip(f));
    if (f.has_services)
        CharterCards::stat(grid, at++, cols, QStringLiteral("Services"), QStringLiteral("%1 of %2").arg(f.open).arg(f.services),
                           services_tip(f));
    if (f.has_fuel) CharterCards::stat(grid, at++, cols, QStringLiteral("Fuel bay"), CharterRules::money(f.fuel), fuel_tip(f));
    top->addWidget(grid_host);

    CharterGoalCard::build(sheet, into, view, false);
    if (f.has_services) {
        QVBoxLayout* card = CharterCards::card(into, false, QColor(), false, QStringLiteral("ServicesCard"));
        services(sheet, card, view, false);
    }
    trophies(sheet, view, false);
    CharterActions::colour(sheet, view);
    CharterActions::build(sheet, view);
}

// Fills a card the caller has already made, and counts the figures again from the view, so it
// needs nothing worked out beforehand. Call it only when the view has services, or the card holds
// a heading of "0 of 0 open" and no rows. The two_column flag picks the row height and whether
// name and state are separate labels or one text.
void CharterOverview::services(CharterPanel& sheet, QVBoxLayout* card, const Dict& view, bool two_column)
{
    Q_UNUSED(sheet);
    const Figures f = figures(view);
    CharterCards::head_row(card, two_column, two_column ? QStringLiteral("Services") : QStringLiteral("Services opened"),
                           QStringLiteral("%1 of %2 open").arg(f.open).arg(f.services));
    QWidget* rows = CharterCards::rows(card);
    const QString sum = sum_text(view);
    int n = 0;
    for (const Var& v : view.value(QStringLiteral("services")).array()) {
        if (!v.is_dict()) continue;
        const Dict s = v.dict();
        const QString name = s.value(QStringLiteral("name")).to_text();
        // Open or shut comes from the view's own flag and is not worked out by comparing need with
        // the sum; need serves only the "at" figure and its tooltip.
        const bool open = s.get_bool(QStringLiteral("open"));
        const qint64 need = CharterRules::whole(s.value(QStringLiteral("need")));
        QHBoxLayout* line = CharterCards::lr(rows, two_column ? 34 : 28, QStringLiteral("Service_%1").arg(n++));
        const QString at_tip = Kit::tip(name, QStringLiteral("opens at a counted Shard sum of %1; the charter counts %2.").arg(need).arg(sum));
        if (two_column) {
            auto* label = new ElideLabel();
            label->setFont(font_of(Kit::label(QString())));
            label->setText(name);
            label->setToolTip(name);
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            line->addWidget(label, 1);
            TipLabel* state = Kit::label(open ? QStringLiteral("open") : QStringLiteral("shut"), Pal::LABEL_PX);
            state->setObjectName(QStringLiteral("State"));
            CharterCards::tone(state, open ? Kit::ink(Pal::SEA) : CharterCards::dim());
            line->addWidget(state);
            TipLabel* at = Kit::label(QStringLiteral("at %1").arg(need), Pal::LABEL_PX);
            at->setObjectName(QStringLiteral("At"));
            // Each row is a layout of its own, so without a shared minimum width the "open" and
            // "shut" words would shift from row to row with the length of the number, as between
            // "at 5" and "at 120".
            at->setMinimumWidth(52);
            at->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            CharterCards::tone(at, CharterCards::dim());
            at->setToolTip(at_tip);
            line->addWidget(at);
        } else {
            TipLabel* label = Kit::label(QStringLiteral("%1  %2").arg(name, open ? QStringLiteral("open") : QStringLiteral("shut")), Pal::BODY_PX);
            CharterCards::tone(label, open ? Kit::ink(Pal::MOSS) : CharterCards::dim());
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            line->addWidget(label, 1);
            TipLabel* at = Kit::numeral(QStringLiteral("at %1").arg(need), false);
            at->setObjectName(QStringLiteral("At"));
            CharterCards::tone(at, open ? Kit::ink(Pal::INK_100) : CharterCards::dim());
            at->setToolTip(at_tip);
            line->addWidget(at);
        }
    }
    CharterCards::note(card, services_note(view), QStringLiteral("ServicesNote"));
}

// A view whose "trophies" is missing or not an array gets no card. An empty array does get one,
// with each faction marked as not felled yet.
void CharterOverview::trophies(CharterPanel& sheet, const Dict& view, bool two_column)
{
    const Var& list = view.value(QStringLiteral("trophies"));
    if (!list.is_array()) return;
    // Indexes the trophies by faction for the loop below. Entries naming a faction outside
    // DreadView::FACTIONS are dropped, and if a faction comes twice the later entry replaces the
    // earlier one; their kills are not added up.
    QHash<QString, Dict> by;
    for (const Var& t : list.array())
        if (t.is_dict() && DreadView::FACTIONS.contains(t.get(QStringLiteral("faction")).to_text()))
            by.insert(t.get(QStringLiteral("faction")).to_text(), t.dict());
    // The card gets its coloured edge only in one column and only when at least one known faction
    // has a trophy; otherwise the invalid QColor() is passed.
    const QColor edge = !two_column && !by.isEmpty() ? QColor(Pal::LANTERN) : QColor();
    QVBoxLayout* card = CharterCards::card(sheet.cards(), two_column, edge, false, QStringLiteral("TrophyCard"));
    TipLabel* head = Kit::caps(QStringLiteral("Titan trophies"));
    CharterCards::tone(head, CharterCards::dim());
    card->addWidget(head);
    FlowBox* flow = CharterCards::frow(card, QStringLiteral("Trophies"));
    // The loop runs over the fixed faction list, not over the hash, so the cells keep one order,
    // which QHash does not promise, and factions without a trophy get a cell too.
    for (const QString& faction : DreadView::FACTIONS) {
        const bool felled = by.contains(faction);
        // For a faction with no trophy this is an empty Dict, so the lookups further down find no
        // keys.
        const Dict row = by.value(faction);
        auto* cell = new QWidget();
        cell->setObjectName(QStringLiteral("Trophy_") + faction);
        cell->setMinimumWidth(150);
        auto* col = new QVBoxLayout(cell);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(2);
        auto* headline = new QHBoxLayout();
        headline->setSpacing(6);
        const QImage emblem = Art::emblem(faction);
        // A faction without an emblem image shows its text alone.
        if (!emblem.isNull()) {
            auto* icon = new QLabel();
            // The image is fitted inside 28 by 28 with its proportions kept, so 56 by 28 becomes
            // 28 by 14. The fixed label size then lets the texts start at the same place whatever
            // the image's shape.
            icon->setPixmap(QPixmap::fromImage(emblem.scaled(28, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            icon->setFixedSize(28, 28);
            if (!felled) {
                // The label takes ownership of the effect, so it needs no cleanup here.
                auto* fx = new QGraphicsOpacityEffect(icon);
                fx->setOpacity(0.3);
                icon->setGraphicsEffect(fx);
            }
            headline->addWidget(icon);
        }
        // A trophy without a "kills" entry counts as one kill. The suffix appears from two upward,
        // so 3 kills add " x3" while 1 leaves the plain name.
        const qint64 kills = row.contains(QStringLiteral("kills")) ? CharterRules::whole(row.value(QStringLiteral("kills")), 1) : 1;
        QString text = QStringLiteral("%1 Titan").arg(DreadView::faction_word(faction));
        if (felled && kills > 1) text += QStringLiteral(" x%1").arg(kills);
        TipLabel* t = Kit::label(text, Pal::BODY_PX);
        t->setObjectName(QStringLiteral("TrophyHead"));
        CharterCards::tone(t, felled ? Kit::ink(Pal::faction(faction)) : CharterCards::dim());
        headline->addWidget(t);
        headline->addStretch(1);
        col->addLayout(headline);
        TipLabel* by_line = Kit::label(felled ? QStringLiteral("Last by %1.").arg(row.value(QStringLiteral("by")).to_text())
                                              : QStringLiteral("Not felled yet."),
                                       Pal::LABEL_PX);
        by_line->setObjectName(QStringLiteral("TrophyBy"));
        CharterCards::tone(by_line, CharterCards::dim());
        col->addWidget(by_line);
        flow->addWidget(cell);
    }
}
