/*
 * Turns the leaders reply held by the panel into cards: one for each entry of boards(), plus two
 * charter cards when pinnacle() returns data. paint() makes each card with shell() and fills it
 * through board_card() or charter_board(), which both draw their lines with board_row(). The cards
 * first stand in a single column, then fit() spreads them over the columns the room allows. The
 * dynamic properties board_at on a card and columns on the grid carry the layout state from one
 * fit() to the next, so paint() sets them before calling it.
 */
#include "journal/journal_leaders_tab.h"

#include "art/sheet_codex_parts.h"
#include "art/tip_parts.h"
#include "journal/journal_panel.h"
#include "journal/journal_text.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Changes just the WindowText role in a copy of the palette, so the widget's other colours stay as
// they were.
void ink(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Kit::ink(c));
    w->setPalette(p);
}

}  // namespace

// The key looks up the board in the reply's boards, mine and ranked dictionaries and also ends the
// card's object name, so it has to match the reply. The order here is the order of the cards.
const QList<JournalLeadersTab::Board>& JournalLeadersTab::boards()
{
    static const QList<Board> b{
        {"scrip", "Richest", "Scrip on hand"},
        {"shard", "Resonance Shard", "Personal Shard level"},
        {"pvp_kills", "Pilot kills", "Pilots destroyed"},
        {"npc_kills", "NPC kills", "NPCs destroyed"},
        {"bounty_claimed", "Bounty hunter", "Bounty Scrip claimed"},
        {"mapped", "Cartographer", "Regions fully mapped"},
        {"charters", "Charters", "Counted Shard sum: each member's Shard, less the decay for days away"},
    };
    return b;
}

QString JournalLeadersTab::you_name(const QString& me) { return me.isEmpty() ? QStringLiteral("You") : QStringLiteral("%1 · You").arg(me); }

// Looks for the player among the shown rows first and falls back on the entry in mine only when no
// row matched, so a marked row and a shown line never occur together. With the name at index 3,
// marked is 3 and no line follows; with no match and rank 42 in mine, marked stays -1 and the line
// shows rank 42.
JournalLeadersTab::Own JournalLeadersTab::own_line(const QString& key, const Array& rows, const Dict& mine, const QString& me)
{
    Own o;
    const Dict entry = mine.get_dict(key);
    // This board ranks charters, not pilots, so the name to match comes from the player's entry in
    // mine instead of from me.
    const bool charters = key == QLatin1String("charters");
    const QString own = charters ? entry.get_text(QStringLiteral("name")) : QString();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString name = rows.at(i).get_text(QStringLiteral("name"));
        // An empty name on the player's side never matches, otherwise a row without a name would
        // be marked as theirs.
        const bool is_mine = charters ? (!own.isEmpty() && name == own) : (!me.isEmpty() && name == me);
        if (is_mine) {
            o.marked = int(i);
            break;
        }
    }
    const qint64 rank = entry.get_int(QStringLiteral("rank"));
    // A rank of 0 or less counts as unranked. A charter line also needs its name, since there is
    // no "You" to fall back on.
    if (o.marked < 0 && !entry.empty() && rank > 0 && (!charters || !own.isEmpty())) {
        o.shown = true;
        o.rank = rank;
        o.name = charters ? own : you_name(me);
        o.value = entry.get_int(QStringLiteral("value"));
    }
    return o;
}

Dict JournalLeadersTab::pinnacle(const Dict& snap, const Dict& leaders)
{
    const Var& s = snap.value(QStringLiteral("leaders"));
    // The test is for the presence of a key, so a list that is there but empty still wins over the
    // reply.
    if (s.is_dict() && (s.has(QStringLiteral("titans")) || s.has(QStringLiteral("dreads"))))
        return Dict{{"titans", Var(s.get_array(QStringLiteral("titans")))},
                    {"dreads", Var(s.get_array(QStringLiteral("dreads")))},
                    {"mine", Var(s.get_dict(QStringLiteral("mine")))}};
    // An empty result makes paint() leave out both charter cards.
    return leaders.get_dict(QStringLiteral("pinnacle"));
}

// Callers may rename the returned row, as the own lines do. An of of 0 means the total is not
// known, and value_w is the figure width shared by the rows of a board.
QWidget* JournalLeadersTab::board_row(QWidget* list, bool phone, qint64 rank, const QString& who, qint64 value, bool mine, qint64 of,
                                      int value_w)
{
    QWidget* row = Codex::row(list);
    row->setObjectName(mine ? QStringLiteral("MyRow") : QStringLiteral("BoardRow"));
    // The cast is unchecked and relies on Codex::row() using a QHBoxLayout.
    auto* box = static_cast<QHBoxLayout*>(row->layout());
    QColor stamp_tone = Pal::INK_200;
    // On the desk the player's colour goes before the rank colours, so a player in first place
    // gets SEA and not LANTERN, and rank 2 keeps the default. The phone form colours the stamp by
    // rank alone.
    if (!phone) {
        if (mine)
            stamp_tone = Pal::SEA;
        else if (rank == 1)
            stamp_tone = Pal::LANTERN;
        else if (rank == 3)
            stamp_tone = Pal::faction(QStringLiteral("raiders"));
    } else {
        stamp_tone = rank == 1 ? QColor(Pal::PEARL) : rank == 2 ? QColor(Pal::INK_200) : QColor(Pal::INK_400);
    }
    TipLabel* stamp = Codex::stamp(row, QStringLiteral("#%1").arg(rank), phone ? 20 : 30, stamp_tone);
    stamp->setObjectName(QStringLiteral("Rank"));
    // The total is named only when it can contain the rank: rank 3 with 120 ranked reads "#3 of
    // 120 ranked on this board", while a total of 0 or 2 gives "#3 on this board".
    stamp->setToolTip(Kit::tip(QStringLiteral("Rank"), of >= rank && rank > 0 ? QStringLiteral("#%1 of %2 ranked on this board").arg(rank).arg(of)
                                                                               : QStringLiteral("#%1 on this board").arg(rank)));
    ElideLabel* name = JournalPanel::clipped(Kit::label(who));
    name->setObjectName(QStringLiteral("Name"));
    name->setToolTip(who);
    ink(name, mine ? QColor(Pal::SEA) : rank == 1 ? QColor(Pal::PEARL) : QColor(Pal::INK_200));
    box->addWidget(name, 1, Qt::AlignVCenter);
    // A charter's own line on a pinnacle board has a rank and no count (value -1): no figure.
    TipLabel* v = Codex::figure(row, value < 0 ? QString() : JournalText::grouped(value), mine ? QColor(Pal::SEA) : rank == 1 ? QColor(Pal::PEARL) : QColor(Pal::INK_300),
                                value_w);
    v->setObjectName(QStringLiteral("Value"));
    return row;
}

// Returns a card that holds just its heading, without a parent; adding it to the grid in paint()
// gives it one. The phone form shows the title alone and leaves the caption to the tooltip.
QWidget* JournalLeadersTab::shell(bool phone, const QString& title, const QString& caption)
{
    QVBoxLayout* col = Codex::card(nullptr, QPointF(12, 10), 4);
    QWidget* card = col->parentWidget();
    card->setMinimumWidth(190);
    const QString tip = Kit::tip(title, caption);
    if (!phone) {
        auto* head = new QWidget();
        auto* h = KitBoxes::row(head, 8, QMargins());
        TipLabel* t = Kit::head(title);
        t->setObjectName(QStringLiteral("BoardTitle"));
        t->setToolTip(tip);
        h->addWidget(t);
        // Only the part before the first colon is shown, so the charters caption shortens to
        // "Counted Shard sum" while the tooltip keeps it whole. A caption without a colon is
        // unchanged.
        ElideLabel* c = JournalPanel::clipped(Kit::label(caption.section(u':', 0, 0), Pal::LABEL_PX));
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->setToolTip(tip);
        ink(c, Pal::INK_300);
        h->addWidget(c, 1);
        col->addWidget(head);
    } else {
        ElideLabel* t = JournalPanel::clipped(Kit::caps(title, nullptr, Pal::INK_200));
        t->setObjectName(QStringLiteral("BoardTitle"));
        t->setToolTip(tip);
        col->addWidget(t);
    }
    return card;
}

void JournalLeadersTab::board_card(JournalPanel& p, QWidget* card, const Board& b)
{
    const bool phone = !p.desk();
    const Dict& l = p.leaders();
    const Array rows = l.get_dict(QStringLiteral("boards")).get_array(b.key);
    const Dict mine = l.get_dict(QStringLiteral("mine"));
    const Dict me = mine.get_dict(b.key);
    const QString my_name = l.get_text(QStringLiteral("me"));
    RuledColumn* list = Codex::rows(card);
    if (rows.isEmpty()) Kit::empty_line(list, QStringLiteral("Nobody yet."));
    QFont f = Kit::numeral_font();
    f.setPixelSize(Pal::BODY_PX);
    const QFontMetrics fm(f);
    // The figures are measured before any row is built, because every row of the card gets the
    // same width. A widest text of 40 pixels becomes 42 here and 48 in value_w.
    int widest = 0;
    for (const Var& r : rows) widest = std::max(widest, fm.horizontalAdvance(JournalText::grouped(r.get_int(QStringLiteral("value")))) + 2);
    // The player's figure is measured too, as on the desk it stands in a separate list and still
    // has to line up with the board.
    if (!me.empty()) widest = std::max(widest, fm.horizontalAdvance(JournalText::grouped(me.get_int(QStringLiteral("value")))) + 2);
    const int value_w = widest + 6;
    const Var& ranked = l.get_dict(QStringLiteral("ranked")).value(b.key);
    // A count that is missing or not a number becomes 0, which board_row() treats as unknown.
    const qint64 of = ranked.is_number() ? qint64(ranked.to_float()) : 0;
    const Own own = own_line(b.key, rows, mine, my_name);
    // The rank is the position in the list, so the rows have to arrive in rank order. A marked of
    // -1 equals no index and colours no row.
    for (qsizetype i = 0; i < rows.size(); ++i)
        board_row(list, phone, i + 1, rows.at(i).get_text(QStringLiteral("name")), rows.at(i).get_int(QStringLiteral("value")), own.marked == i, of,
                  value_w);
    if (!own.shown) return;
    QWidget* into = list;
    // The desk sets the own line apart under a rule and a caption; on the phone it joins the
    // board's list as its last row.
    if (!phone) {
        Kit::rule(card);
        TipLabel* cap = Kit::label(QStringLiteral("Your rank"), Pal::LABEL_PX);
        cap->setObjectName(QStringLiteral("YourRank"));
        ink(cap, Pal::INK_400);
        Kit::_add(card, cap);
        into = Codex::rows(card);
    }
    board_row(into, phone, own.rank, own.name, own.value, true, of, value_w)->setObjectName(QStringLiteral("OwnLine"));
}

// Fills a charter card from rows that count kills for titans and built otherwise. No total is
// passed on, so the rank tooltips name none.
void JournalLeadersTab::charter_board(QWidget* card, bool phone, const Array& rows, bool titans, const QString& charter, qint64 rank)
{
    RuledColumn* list = Codex::rows(card);
    if (rows.isEmpty()) Kit::empty_line(list, QStringLiteral("No charter yet."));
    bool marked = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Var& r = rows.at(i);
        const QString name = r.get_text(QStringLiteral("charter"));
        // The note about factions is added to shown only; name stays bare for the comparison with
        // the player's charter.
        QString shown = name;
        if (titans) {
            QStringList note;
            const Var& by = r.get(QStringLiteral("by"));
            for (const QString f : {QStringLiteral("raiders"), QStringLiteral("sentries"), QStringLiteral("breakers")}) {
                const qint64 n = by.is_dict() ? by.get_int(f) : 0;
                if (n > 0) note << QStringLiteral("%1 %2").arg(Pal::faction_name(f)).arg(n);
            }
            if (!note.isEmpty()) shown += QStringLiteral("  ·  ") + note.join(QStringLiteral(", "));
        }
        const bool mine = !charter.isEmpty() && name == charter;
        marked = marked || mine;
        board_row(list, phone, i + 1, shown, r.get_int(titans ? QStringLiteral("kills") : QStringLiteral("built")), mine, 0);
    }
    // A ranked charter absent from the rows gets a closing line with its own rank; a rank of 0
    // adds nothing.
    if (!charter.isEmpty() && !marked && rank > 0) board_row(list, phone, rank, charter, -1, true, 0)->setObjectName(QStringLiteral("OwnLine"));
}

void JournalLeadersTab::paint(JournalPanel& p)
{
    auto* head = new QWidget();
    head->setObjectName(QStringLiteral("LeadersHead"));
    auto* h = KitBoxes::row(head, 8, QMargins());
    h->addWidget(Kit::caps(QStringLiteral("Top ten on each board")), 1);
    TipButton* again = JournalPanel::refresh_button(Kit::tip(QStringLiteral("Refresh"), QStringLiteral("reloads the boards from the server.")), head);
    again->setFocusPolicy(Qt::NoFocus);
    // The lambda holds a reference to the panel, so the panel must outlive the button. Passing the
    // button as context ends the connection with it.
    QObject::connect(again, &QAbstractButton::clicked, again, [&p] { p.ask(Dict{{"op", "leaders"}}); });
    p.body_box()->addWidget(head);
    const Dict& l = p.leaders();
    // Empty boards are taken as a reply still to come. The refresh button is already in place by
    // then, so the player can ask again.
    if (l.get_dict(QStringLiteral("boards")).empty()) {
        p.line(QStringLiteral("Loading."), Pal::INK_400);
        return;
    }
    auto* grid = new QWidget();
    grid->setObjectName(QStringLiteral("Boards"));
    auto* g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(10);
    const bool phone = !p.desk();
    QList<QWidget*> cards;
    for (const Board& b : boards()) {
        QWidget* card = shell(phone, b.title, b.caption);
        card->setObjectName(QStringLiteral("Board_") + b.key);
        board_card(p, card, b);
        cards << card;
    }
    const Dict pin = pinnacle(p.snap(), l);
    if (!pin.empty()) {
        const Dict record = pin.get_dict(QStringLiteral("mine"));
        const QString charter = record.get_text(QStringLiteral("charter"));
        QWidget* t = shell(phone, QStringLiteral("Titan hunters"), QStringLiteral("Titans felled by charter"));
        t->setObjectName(QStringLiteral("Board_titans"));
        charter_board(t, phone, pin.get_array(QStringLiteral("titans")), true, charter, record.get_int(QStringLiteral("titan_rank")));
        cards << t;
        QWidget* d = shell(phone, QStringLiteral("Dreadnought builders"), QStringLiteral("Dreadnoughts built by charter"));
        d->setObjectName(QStringLiteral("Board_dreads"));
        charter_board(d, phone, pin.get_array(QStringLiteral("dreads")), false, charter, record.get_int(QStringLiteral("dread_rank")));
        cards << d;
    }
    // This first placement makes the cards direct children of the grid, which is how fit() finds
    // them again. board_at keeps their order.
    for (int i = 0; i < cards.size(); ++i) {
        cards.at(i)->setProperty("board_at", i);
        g->addWidget(cards.at(i), i, 0);
    }
    // Zero marks a grid not yet fitted, so the first fit() does not take its early return.
    grid->setProperty("columns", 0);
    p.body_box()->addWidget(grid);
    fit(p, grid);
}

// Can run again on the same grid: it does nothing while the column count is unchanged, and
// otherwise moves the existing cards without rebuilding them.
void JournalLeadersTab::fit(JournalPanel& p, QWidget* grid)
{
    auto* g = qobject_cast<QGridLayout*>(grid ? grid->layout() : nullptr);
    if (!g) return;
    const int n = JournalText::board_columns(p.room(), !p.desk());
    if (grid->property("columns").toInt() == n) return;
    grid->setProperty("columns", n);
    QList<QWidget*> cards;
    for (QWidget* c : grid->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (c->property("board_at").isValid()) cards << c;
    std::sort(cards.begin(), cards.end(), [](QWidget* a, QWidget* b) { return a->property("board_at").toInt() < b->property("board_at").toInt(); });
    // Every card leaves the layout before any is placed again, so no old cell stays taken.
    // removeWidget() does not delete a card, which remains a child of the grid.
    for (QWidget* c : cards) g->removeWidget(c);
    // Cards fill row by row: with 3 columns, the card at index 4 goes to row 1, column 1. The
    // division needs n to be at least 1.
    for (int i = 0; i < cards.size(); ++i) g->addWidget(cards.at(i), i / n, i % n);
    // Columns past n are set back to 0, otherwise going from 3 columns to 2 would leave the empty
    // third one its share of the width.
    for (int c = 0; c < 4; ++c) g->setColumnStretch(c, c < n ? 1 : 0);
}
