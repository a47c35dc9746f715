/*
 * Draws one hiscores board at a time, picked by a row of chips, from the server's last reply.
 * apply() stores the parts of that reply, and paint() settles the pick, builds the chips and
 * Refresh, and stops early while there is nothing readable to show. The memorial board then goes
 * to paint_aside(), which has a column per figure, while the other boards share a single value
 * column with the player's own rank above it. ask_ holds the pick and the state of the request, so
 * the buttons change it first and repaint the panel afterwards.
 */
#include "journal/journal_hiscores_tab.h"

#include "art/sheet_codex_parts.h"
#include "journal/journal_collection_tab.h"
#include "journal/journal_leaders_tab.h"
#include "journal/journal_panel.h"
#include "journal/journal_text.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_button.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

const QString JournalHiscoresTab::NO_GRAVES = QStringLiteral("No Ironman run has ended yet.");

namespace {

// Works on a copy of the widget's palette and changes the text role alone, so the other colours
// stay as they were.
void ink(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Kit::ink(c));
    w->setPalette(p);
}

const QString MEMORIAL = QStringLiteral("memorial");

// A missing or non-numeric field gives 0, which memorial_run() reads as no date; a fraction is cut
// off.
qint64 seconds(const Dict& row, const QString& key)
{
    const Var& v = row.value(key);
    return v.is_number() ? qint64(v.to_float()) : 0;
}

// Measures the text as it is shown, with its grouping, in the numeral font at body size, then
// rounds up and adds 2 pixels of slack.
int grouped_w(qint64 v)
{
    QFont f = Kit::numeral_font();
    f.setPixelSize(Pal::BODY_PX);
    return int(std::ceil(QFontMetricsF(f).horizontalAdvance(JournalText::grouped(v)))) + 2;
}

}  // namespace

// The chips appear in this order, and the first entry is what board() falls back to. Each key also
// names the board's entry in the reply's "boards", "mine" and "ranked" parts, so a change here
// must match the server.
const QList<JournalHiscoresTab::Board>& JournalHiscoresTab::boards()
{
    static const QList<Board> b{
        {"skill", "Skill total", "the sum of every skill's rank"},
        {"npc_kills", "NPC kills", "NPC ships destroyed"},
        {"pvp_kills", "Pilot kills", "pilot ships destroyed"},
        {"log", "Collection log", "collection log entries found at least once; held only does not count"},
        {"memorial", "Ironman memorials", "every Ironman run that ended with its last ship lost, under its main, by skill total at the end"},
    };
    return b;
}

// The field serves twice: it is the key of the figure in a memorial row, and the ending of the
// "Head_" and "Value_" object names by which paint_aside() pairs a head with its values.
const QList<JournalHiscoresTab::Column>& JournalHiscoresTab::memorial_columns()
{
    static const QList<Column> c{
        {"skill", "Skill", "skill total"},
        {"npc_kills", "NPC", "NPC kills"},
        {"pvp_kills", "Pilots", "pilot kills"},
        {"log", "Log", "collection log"},
    };
    return c;
}

// An unknown key gives the first board instead of failing. The reference points into the static
// list, so callers may keep it.
const JournalHiscoresTab::Board& JournalHiscoresTab::board(const QString& key)
{
    for (const Board& b : boards())
        if (b.key == key) return b;
    return boards().first();
}

// Each stored part is replaced, so a reply without a proper "boards" dictionary also drops the
// older rows, and ask_ is told that it was not readable. A "me" that is not text becomes empty,
// which turns off matching by name.
void JournalHiscoresTab::apply(const Dict& reply)
{
    const Var& b = reply.value(QStringLiteral("boards"));
    boards_ = b.is_dict() ? b.dict() : Dict();
    mine_ = reply.get_dict(QStringLiteral("mine"));
    ranked_ = reply.get_dict(QStringLiteral("ranked"));
    const Var& me = reply.value(QStringLiteral("me"));
    me_ = me.is_text() ? me.text() : QString();
    ask_.answer(b.is_dict());
}

void JournalHiscoresTab::clear()
{
    boards_ = Dict();
    mine_ = Dict();
    ranked_ = Dict();
    me_.clear();
    ask_.clear();
}

// Packs the request's state into a short text: a reply that is received, readable and not overdue
// gives "r--:" followed by ask_.current(). The result depends on the time passed in, since a
// request can become overdue with no new reply.
QString JournalHiscoresTab::flags(qint64 now_ms) const
{
    return QStringLiteral("%1%2%3:%4").arg(ask_.received() ? 'r' : '-').arg(ask_.unreadable() ? 'u' : '-').arg(ask_.overdue(now_ms) ? 'l' : '-').arg(ask_.current());
}

// Keeps only the dictionaries, in the order sent, which is why paint_aside() can call dict() on
// each row without a check. A missing board or one that is not an array comes out empty.
Array JournalHiscoresTab::rows_of(const Dict& boards, const QString& key)
{
    Array out;
    const Var& r = boards.value(key);
    if (!r.is_array()) return out;
    for (const Var& v : r.array())
        if (v.is_dict()) out.append(v);
    return out;
}

// The total is at least the number of rows at hand: with 25 rows, a count of 140 gives 140, while
// a count of 10 or none at all gives 25.
qint64 JournalHiscoresTab::ranked(const Dict& counts, const QString& key, qint64 rows)
{
    const Var& n = counts.value(key);
    return std::max(rows, n.is_number() ? qint64(n.to_float()) : rows);
}

// This is wording only and cuts no rows. A total of 26 reads "Top 25 of 26 pilots", 25 reads "25
// pilots", and 1 takes the singular.
QString JournalHiscoresTab::caption(qint64 ranked)
{
    if (ranked > 25) return QStringLiteral("Top 25 of %1 pilots").arg(JournalText::grouped(ranked));
    if (ranked == 1) return QStringLiteral("1 pilot");
    return QStringLiteral("%1 pilots").arg(ranked);
}

QString JournalHiscoresTab::memorial_caption(qint64 listed)
{
    if (listed > 25) return QStringLiteral("Top 25 of %1 memorials").arg(listed);
    if (listed == 1) return QStringLiteral("1 memorial");
    return QStringLiteral("%1 memorials").arg(listed);
}

// The server's own entry for the player comes first, as it can hold a rank that lies outside the
// listed rows. Without it, the rows are searched by name and the first match counts. An empty name
// ends the search before it starts, or a row with no name would match it.
JournalHiscoresTab::Entry JournalHiscoresTab::entry(const Dict& mine, const QString& key, const Array& rows, const QString& me)
{
    Entry e;
    const Var& m = mine.value(key);
    if (m.is_dict() && !m.dict().empty()) {
        e.ranked = true;
        e.rank = m.get_int(QStringLiteral("rank"));
        e.value = m.get_int(QStringLiteral("value"));
        return e;
    }
    if (me.isEmpty()) return e;
    for (const Var& r : rows)
        if (r.get_text(QStringLiteral("name")) == me) {
            e.ranked = true;
            e.rank = r.get_int(QStringLiteral("rank"));
            e.value = r.get_int(QStringLiteral("value"));
            break;
        }
    return e;
}

// The rule about needing at least 1 is added to the text only on the desktop; on a phone you_tip()
// carries it instead, so that the line stays short.
QString JournalHiscoresTab::you_text(const Entry& e, qint64 ranked, const QString& title, bool desk)
{
    if (e.ranked)
        return QStringLiteral("You: #%1 of %2 on %3  ·  %4").arg(e.rank).arg(JournalText::grouped(ranked), title, JournalText::grouped(e.value));
    return QStringLiteral("You: not ranked on %1.").arg(title) + (desk ? QStringLiteral(" This board ranks every pilot with at least 1.") : QString());
}

QString JournalHiscoresTab::you_tip(const Entry& e, bool desk)
{
    QString effect = QStringLiteral("your place on this board from the server's last copy of the hiscores; guests are not ranked.");
    if (!desk && !e.ranked) effect += QStringLiteral(" This board ranks every pilot with at least 1.");
    return Kit::tip(QStringLiteral("Your rank"), effect);
}

// The text opens with a separator because paint() sets it right after the caption, in a row with
// no spacing.
QString JournalHiscoresTab::notes(const QString& key)
{
    const Board& b = board(key);
    QString out = QStringLiteral(" · %1: %2.").arg(b.title, b.what);
    if (key == QLatin1String("npc_kills") || key == QLatin1String("pvp_kills")) out += QStringLiteral(" The same ranking feeds the Leaders boards.");
    return out;
}

// The leading comma lets the result follow the main's name in the tip. With no end date it is
// empty, and with an end but no start it gives the end alone.
QString JournalHiscoresTab::memorial_run(const Dict& row)
{
    const qint64 died = seconds(row, QStringLiteral("died"));
    if (died <= 0) return QString();
    const qint64 since = seconds(row, QStringLiteral("since"));
    if (since > 0)
        return QStringLiteral(", ran %1 to %2 UTC").arg(JournalCollectionTab::day(since), JournalCollectionTab::day(died));
    return QStringLiteral(", ended %1 UTC").arg(JournalCollectionTab::day(died));
}

QString JournalHiscoresTab::memorial_tip(const Dict& row)
{
    auto g = [&row](const char* k) { return JournalText::grouped(row.get_int(QLatin1String(k))); };
    // The seven values go in through one arg() call, which fills the places in a single pass, so a
    // name containing something like "%3" is not taken for a place to fill.
    return Kit::tip(row.get_text(QStringLiteral("name")),
                    QStringLiteral("Ironman of %1%2; skill total %3, NPC kills %4, pilot kills %5, collection log %6.")
                        .arg(row.get_text(QStringLiteral("main")), memorial_run(row), g("skill"), g("npc_kills"), g("pvp_kills"), g("log")));
}

// The widths must be in the order of memorial_columns(), one per column, as measured by
// paint_aside().
void JournalHiscoresTab::memorial_row(QWidget* list, const Dict& row, const QString& me, const QList<int>& widths)
{
    const QString main = row.get_text(QStringLiteral("main"));
    // A memorial belongs to the player when its main is the player's name; the empty check keeps a
    // row without a main from matching an empty name.
    const bool mine = !main.isEmpty() && main == me;
    const qint64 rank = row.get_int(QStringLiteral("rank"));
    const QString tip = memorial_tip(row);
    QWidget* line = Codex::row(list);
    line->setObjectName(mine ? QStringLiteral("MyGrave") : QStringLiteral("Grave"));
    line->setToolTip(tip);
    auto* box = static_cast<QHBoxLayout*>(line->layout());
    // The player's own colour goes before the rank's, so an own memorial at rank 1 shows in SEA
    // and not in PEARL.
    const QColor stamp_tone = mine ? QColor(Pal::SEA) : rank == 1 ? QColor(Pal::PEARL) : rank == 2 ? QColor(Pal::INK_300) : QColor(Pal::INK_400);
    TipLabel* st = Codex::stamp(line, QStringLiteral("#%1").arg(rank), 20, stamp_tone);
    st->setObjectName(QStringLiteral("Rank"));
    st->setToolTip(tip);
    auto* names = new QWidget();
    auto* col = KitBoxes::column(names, 0, QMargins());
    ElideLabel* name = JournalPanel::clipped(Kit::label(row.get_text(QStringLiteral("name"))));
    name->setObjectName(QStringLiteral("Name"));
    name->setToolTip(tip);
    ink(name, mine ? QColor(Pal::SEA) : rank == 1 ? QColor(Pal::PEARL) : QColor(Pal::INK_100));
    col->addWidget(name);
    ElideLabel* of = JournalPanel::clipped(Kit::label(QStringLiteral("Ironman of %1").arg(main), Pal::LABEL_PX));
    of->setObjectName(QStringLiteral("Main"));
    of->setToolTip(tip);
    ink(of, mine ? QColor(Pal::SEA) : QColor(Pal::INK_400));
    col->addWidget(of);
    names->setToolTip(tip);
    box->addWidget(names, 1, Qt::AlignVCenter);
    for (int i = 0; i < memorial_columns().size(); ++i) {
        // At rank 1 only the first figure, the skill total that the board is ranked by, gets the
        // leading colour.
        const QColor tone = mine ? QColor(Pal::SEA) : (rank == 1 && i == 0) ? QColor(Pal::PEARL) : QColor(Pal::INK_300);
        TipLabel* v = Codex::figure(line, JournalText::grouped(row.get_int(memorial_columns().at(i).field)), tone, widths.value(i));
        v->setObjectName(QStringLiteral("Value_") + memorial_columns().at(i).field);
        v->setToolTip(tip);
    }
}

// paint() comes here for an empty board of any kind, or for the memorials. Past the empty check
// the rows are therefore memorials, and the key no longer matters.
void JournalHiscoresTab::paint_aside(JournalPanel& p, const Array& rows, const QString& key)
{
    if (rows.isEmpty()) {
        Codex::empty_state(p.body(), key == MEMORIAL ? NO_GRAVES : QStringLiteral("Nobody is ranked on this board yet."));
        return;
    }
    const qint64 listed = ranked(ranked_, MEMORIAL, rows.size());
    TipLabel* cap = p.line(memorial_caption(listed), Pal::INK_200);
    cap->setObjectName(QStringLiteral("Caption"));
    cap->setToolTip(Kit::tip(QStringLiteral("Ironman memorials"),
                             QStringLiteral("an Ironman stays here, under its main, once its last ship is lost. Ranked by skill total at the end; ties "
                                            "go to the earlier end.")));
    QList<int> widths;
    auto* heads = new QWidget();
    heads->setObjectName(QStringLiteral("Heads"));
    auto* h = KitBoxes::row(heads, 8, QMargins());
    auto* gap = new QWidget();
    // This blank is as wide as the rank stamp in memorial_row(), so the heads stand over their
    // columns.
    gap->setFixedWidth(20);
    h->addWidget(gap);
    h->addWidget(Kit::column_head(QStringLiteral("Ironman")), 1);
    for (const Column& c : memorial_columns()) {
        int w = 0;
        for (const Var& r : rows) w = std::max(w, grouped_w(r.get_int(c.field)));
        TipLabel* l = Kit::column_head(c.head);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setToolTip(Kit::tip(c.head, QStringLiteral("%1 when the run ended.").arg(c.words)));
        l->setObjectName(QStringLiteral("Head_") + c.field);
        // The column takes the larger of the widest value plus 6 and the head's own width: values
        // up to 40 pixels under a head of 52 give 52, under a head of 30 they give 46. The same
        // number then goes to the rows.
        w = std::max(w + 6, l->sizeHint().width());
        l->setFixedWidth(w);
        widths << w;
        h->addWidget(l);
    }
    p.body_box()->addWidget(heads);
    RuledColumn* list = Codex::rows(p.body());
    list->setObjectName(QStringLiteral("Graves"));
    for (const Var& r : rows) memorial_row(list, r.dict(), me_, widths);
    // A head wider than its values widens its whole column.
    for (const Column& c : memorial_columns()) {
        auto* head = heads->findChild<QLabel*>(QStringLiteral("Head_") + c.field);
        JournalPanel::keep_whole(head, list->findChildren<QWidget*>(QStringLiteral("Value_") + c.field));
    }
}

void JournalHiscoresTab::paint(JournalPanel& p)
{
    QWidget* bar = p.chip_row(QStringLiteral("HiscoresChips"));
    QWidget* chips = bar->findChild<QWidget*>(QStringLiteral("HiscoresChips"));
    bool known = false;
    // The pick is checked against the list before anything uses it, so the chips, the rows and the
    // title below agree on one board.
    for (const Board& b : boards()) known = known || b.key == ask_.pick();
    if (!known) ask_.fall_back(QStringLiteral("skill"));
    const QString picked = ask_.pick();
    // The handlers outlive this call, so they capture a copy of this pointer; the panel and the
    // tab must both outlive the buttons.
    JournalPanel* panel = &p;
    for (const Board& b : boards()) {
        KitButton* chip = Kit::chip(b.title, Pal::SEA);
        chip->setObjectName(QStringLiteral("Chip_") + b.key);
        chip->setToolTip(Kit::tip(b.title, b.key == MEMORIAL ? QStringLiteral("%1; shows the top 25.").arg(b.what)
                                                             : QStringLiteral("%1; shows this board's top 25 and your rank.").arg(b.what)));
        chip->setChecked(b.key == picked);
        chip->setFocusPolicy(Qt::NoFocus);
        JournalPanel::add_chip(chips, chip);
        const QString key = b.key;
        // Changing the board sends no request from here, because one reply holds the boards
        // together.
        QObject::connect(chip, &QAbstractButton::clicked, chip, [this, panel, key] {
            ask_.choose(key);
            panel->repaint_now();
        });
    }
    TipButton* again = JournalPanel::refresh_button(
        Kit::tip(QStringLiteral("Refresh"), QStringLiteral("reloads the hiscores from the server, which copies them about once a minute.")), bar);
    again->setFocusPolicy(Qt::NoFocus);
    QObject::connect(again, &QAbstractButton::clicked, again, [this, panel] {
        // The request is stamped with the panel's clock, the same one that the overdue checks
        // below are given, and is noted before the repaint so that the new paint sees it.
        ask_.ask(panel->now());
        panel->ask(Dict{{"op", "hiscores"}});
        panel->repaint_now();
    });
    const qint64 now = p.now();
    // The order of these checks matters. Without a first reply there are no rows to show, so this
    // case returns; a late refresh after a readable reply only adds a note further down and still
    // draws the old rows.
    if (!ask_.received()) {
        Codex::empty_state(p.body(), ask_.overdue(now) ? QStringLiteral("The server did not send the hiscores. Press Refresh to ask again.")
                                                       : QStringLiteral("Loading the hiscores."));
        return;
    }
    if (ask_.unreadable()) {
        Codex::empty_state(p.body(), QStringLiteral("The hiscores could not be read. Press Refresh to ask again."));
        return;
    }
    if (ask_.overdue(now))
        p.line(QStringLiteral("Could not refresh. These rows are from the last reply; press Refresh to ask again."), Pal::INK_300)
            ->setObjectName(QStringLiteral("Stale"));
    const Array rows = rows_of(boards_, picked);
    // Both cases leave before the part about the player's rank, so a board with no rows shows just
    // its empty message.
    if (rows.isEmpty() || picked == MEMORIAL) {
        paint_aside(p, rows, picked);
        return;
    }
    const Board& b = board(picked);
    const bool desk = p.desk();
    const qint64 n = ranked(ranked_, picked, rows.size());
    const Entry e = entry(mine_, picked, rows, me_);
    TipLabel* you = Kit::label(you_text(e, n, b.title, desk));
    you->setObjectName(QStringLiteral("You"));
    you->setWordWrap(true);
    you->setToolTip(you_tip(e, desk));
    ink(you, e.ranked ? QColor(Pal::SEA) : QColor(Pal::INK_300));
    TipLabel* cap = Kit::label(caption(n), Pal::BODY_PX);
    cap->setObjectName(QStringLiteral("Caption"));
    cap->setToolTip(Kit::tip(QStringLiteral("Hiscores"), QStringLiteral("every pilot with at least 1 on a board is ranked; ties go by name. Guests are not ranked.")));
    ink(cap, Pal::INK_200);
    if (desk) {
        QVBoxLayout* card = e.ranked ? Codex::card(p.body(), QPointF(14, 10), 4, Pal::alpha(Pal::SEA, 0.6)) : Codex::card(p.body(), QPointF(14, 10), 4);
        card->parentWidget()->setObjectName(QStringLiteral("YouCard"));
        card->addWidget(you);
        auto* line = new QWidget();
        line->setObjectName(QStringLiteral("Notes"));
        auto* h = KitBoxes::row(line, 0, QMargins());
        h->addWidget(cap, 0, Qt::AlignTop);
        TipLabel* more = JournalPanel::small(notes(picked), Pal::INK_300, line);
        more->setObjectName(QStringLiteral("More"));
        // The notes take the spare width and the caption keeps its own, so a long explanation runs
        // on beside the caption.
        h->setStretchFactor(more, 1);
        p.body_box()->addWidget(line);
    } else {
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("YouRow"));
        auto* h = KitBoxes::row(row, 8, QMargins());
        h->addWidget(you, 1);
        h->addWidget(cap, 0, Qt::AlignVCenter);
        p.body_box()->addWidget(row);
    }
    int widest = 0;
    for (const Var& r : rows) widest = std::max(widest, grouped_w(r.get_int(QStringLiteral("value"))));
    const Var& own = mine_.value(picked);
    // The player's own value counts towards the width even when it is not among the listed rows.
    if (own.is_dict() && !own.dict().empty()) widest = std::max(widest, grouped_w(own.get_int(QStringLiteral("value"))));
    const int value_w = widest + 6;
    if (desk) {
        auto* heads = new QWidget();
        heads->setObjectName(QStringLiteral("Heads"));
        auto* h = KitBoxes::row(heads, 8, QMargins());
        TipLabel* hash = Kit::column_head(QStringLiteral("#"));
        hash->setFixedWidth(30);
        h->addWidget(hash);
        h->addWidget(Kit::column_head(QStringLiteral("Pilot")), 1);
        TipLabel* t = Kit::column_head(b.title);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // This is a minimum and not a fixed width, so a title longer than the values is not cut.
        t->setMinimumWidth(value_w);
        h->addWidget(t);
        p.body_box()->addWidget(heads);
    }
    RuledColumn* list = Codex::rows(p.body());
    list->setObjectName(QStringLiteral("Ranked"));
    for (const Var& r : rows) {
        const QString name = r.get_text(QStringLiteral("name"));
        // The row is marked as the player's only when a name is known; otherwise a row without a
        // name would equal the empty one. The shared value_w keeps the figures in line from row to
        // row.
        JournalLeadersTab::board_row(list, !desk, r.get_int(QStringLiteral("rank")), name, r.get_int(QStringLiteral("value")), !me_.isEmpty() && name == me_, 0,
                                     value_w);
    }
}
