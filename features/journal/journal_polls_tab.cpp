/*
 * Draws each open poll as a card with vote buttons and the closed polls as a results list, all
 * read from the panel's snapshot. The painter reads the server clock once, hands each open row to
 * the card builder and lays the closed rows out itself. A click sends the vote as an order and
 * then starts the panel's wait for that poll and choice; it edits no snapshot data. The repaint
 * stamp is built from the same snapshot entry and cuts its time left with the same helper as the
 * cards, so both work from the same seconds.
 */
#include "journal/journal_polls_tab.h"

#include "art/sheet_codex_parts.h"
#include "engine/json.h"
#include "journal/journal_panel.h"
#include "journal/journal_text.h"
#include "journal/journal_wait.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Changes the first letter only and leaves an empty string empty. The result also goes into object
// names: "yes" becomes "Yes", which names its button VoteYes.
QString cap(const QString& s) { return s.left(1).toUpper() + s.mid(1); }

// Copies the widget's palette, changes one role and sets it back, so the other colors stay as they
// were.
void ink(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Kit::ink(c));
    w->setPalette(p);
}

}  // namespace

qint64 JournalPollsTab::left(const Var& row, double server_now)
{
    const Var& at = row.get(QStringLiteral("closes_at"));
    // A missing, non-numeric or non-positive time counts as no time left, so the subtraction below
    // never works on a made-up closing time.
    if (!at.is_number() || at.to_float() <= 0) return 0;
    // The fraction is dropped before the clamp: 100.9 seconds left gives 100, and a poll that
    // closed 5 seconds ago gives 0 instead of -5.
    return std::max<qint64>(0, qint64(std::floor(at.to_float() - server_now)));
}

QString JournalPollsTab::stamp(const Dict& snap, double server_now)
{
    const Var& polls = snap.value(QStringLiteral("polls"));
    // No written array can equal this text, so the stamp changes as soon as the snapshot first
    // brings polls.
    if (!polls.is_dict()) return QStringLiteral("-");
    Array parts;
    // The time goes in as whole minutes because the card's time text depends on nothing finer.
    // Anything from 3540 to 3599 seconds divides to 59, so the stamp holds still for that minute
    // instead of changing every second.
    for (const Var& r : polls.get(QStringLiteral("open")).array())
        parts.append(Var(Array{r.get(QStringLiteral("id")), r.get(QStringLiteral("mine")), r.get(QStringLiteral("votes")),
                               r.get(QStringLiteral("yes")), Var(left(r, server_now) / 60), r.get(QStringLiteral("turnout_needed"))}));
    parts.append(polls.get(QStringLiteral("closed")));
    return engine::json::write_text(Var(parts));
}

// Only a passed poll gets the MOSS tone. A result not listed here is shown as the server sent it,
// in the same tone as the other outcomes, so a new result word still appears in the list.
std::pair<QString, QColor> JournalPollsTab::verdict(const QString& result)
{
    if (result == QLatin1String("passed")) return {QStringLiteral("Passed"), Pal::MOSS};
    if (result == QLatin1String("failed")) return {QStringLiteral("Did not pass"), Pal::INK_400};
    if (result == QLatin1String("no quorum")) return {QStringLiteral("Not enough votes"), Pal::INK_400};
    if (result == QLatin1String("cancelled")) return {QStringLiteral("Canceled"), Pal::INK_400};
    return {result, Pal::INK_400};
}

void JournalPollsTab::poll_card(JournalPanel& p, const Dict& row, double now)
{
    // The helper returns the card's layout; the card itself is the layout's parent widget, and the
    // helpers below that take a widget need that one.
    QVBoxLayout* col = Codex::card(p.body(), QPointF(14, 12), 6);
    QWidget* card = col->parentWidget();
    const qint64 id = row.get_int(QStringLiteral("id"));
    card->setObjectName(QStringLiteral("Poll%1").arg(id));
    const qint64 votes = row.get_int(QStringLiteral("votes"));
    // A row without a needed turnout is shown as needing 1 vote.
    const qint64 need = row.get_int(QStringLiteral("turnout_needed"), 1);
    // With 183600 seconds left, 4 votes and 10 needed, the count reads "2 d 3 h left  ·  4 of 10
    // votes in".
    QWidget* head = Codex::head(QStringLiteral("Poll #%1").arg(id), card,
                                QStringLiteral("%1  ·  %2 of %3 votes in").arg(JournalText::poll_left(left(Var(row), now))).arg(votes).arg(need));
    // The tooltip is hung on the child named "Count" and is skipped when the head has none. The
    // two texts from the row go in last and in a single arg call, so a percent marker inside one
    // of them is not filled in by the other.
    if (auto* count = head->findChild<QLabel*>(QStringLiteral("Count")))
        count->setToolTip(Kit::tip(QStringLiteral("Turnout"),
                                   QStringLiteral("%1 votes in so far, yours counted once you vote; %2 are needed for the result to count. "
                                                  "%3, needs %4 of the votes.")
                                       .arg(votes)
                                       .arg(need)
                                       .arg(row.get_text(QStringLiteral("kind_label")), row.get_text(QStringLiteral("need")))));
    TipLabel* q = Kit::head(row.get_text(QStringLiteral("question")));
    q->setObjectName(QStringLiteral("Question"));
    q->setWordWrap(true);
    ink(q, Pal::PEARL);
    col->addWidget(q);
    // The presence of the key decides, not its value: a tally of 0 still counts as live. The same
    // flag picks the wording of the note under the buttons.
    const bool live = row.contains(QStringLiteral("yes"));
    if (live)
        JournalPanel::small(QStringLiteral("Live tally (dev only): Yes %1, No %2").arg(row.get_int(QStringLiteral("yes"))).arg(row.get_int(QStringLiteral("no"))),
                            Pal::NOTICE, card);
    if (!row.get_text(QStringLiteral("details")).isEmpty()) JournalPanel::small(row.get_text(QStringLiteral("details")), Pal::INK_200, card);
    // Empty means no vote yet. This one value marks the chosen button, picks the wait text and
    // picks the note.
    const QString mine = row.get_text(QStringLiteral("mine"));
    const bool may = row.get_bool(QStringLiteral("may_vote"));
    auto* buttons = new QWidget();
    buttons->setObjectName(QStringLiteral("Votes"));
    auto* h = KitBoxes::row(buttons, 8, QMargins());
    // The lower-case words are the values sent in the order and compared with the stored vote, so
    // they must stay as they are; only the labels are capitalised.
    for (const QString choice : {QStringLiteral("yes"), QStringLiteral("no")}) {
        const bool own = choice == mine;
        TipButton* b = Kit::button(cap(choice) + (own ? QStringLiteral(" · your vote") : QString()),
                                   Kit::tip(QStringLiteral("Vote ") + cap(choice),
                                            may ? QStringLiteral("casts your one vote; you can change it until the poll closes.")
                                                : QStringLiteral("dev accounts, and accounts made after the poll opened, cannot vote in it.")),
                                   QStringLiteral("toggle"));
        b->setObjectName(QStringLiteral("Vote") + cap(choice));
        // Setting the check from code does not emit clicked, so marking the present vote sends no
        // order.
        b->setChecked(own);
        b->setEnabled(may);
        // The id, choice and earlier vote are copied because the row and the locals are gone by
        // the time of a click. The panel is held by reference and must outlive the button. The
        // earlier vote is the one at paint time: with "yes" stored, clicking No on poll 7 waits
        // with "Changing your vote on poll #7 to No."
        QObject::connect(b, &QAbstractButton::clicked, b, [&p, id, choice, mine] {
            p.ask(Dict{{"op", "poll_vote"}, {"id", id}, {"choice", choice}});
            p.await_result(mine.isEmpty() ? QStringLiteral("Voting %1 on poll #%2.").arg(cap(choice)).arg(id)
                                          : QStringLiteral("Changing your vote on poll #%1 to %2.").arg(id).arg(cap(choice)),
                           JournalWait::poll(id, choice));
        });
        h->addWidget(b);
    }
    const QString state = !mine.isEmpty() ? QStringLiteral("You can change your vote until the poll closes.")
                          : may            ? QStringLiteral("You have not voted.")
                                           : QStringLiteral("You cannot vote in this poll.");
    // When the card itself shows the split, the note says it is hidden from players, since this
    // reader can see it.
    const QString split = live ? QStringLiteral(" The Yes / No split stays hidden from players until it closes; the count above is turnout only.")
                               : QStringLiteral(" The Yes / No split stays hidden until it closes; the count above is turnout only.");
    TipLabel* note = Kit::label(state + split, Pal::LABEL_PX);
    note->setObjectName(QStringLiteral("VoteNote"));
    note->setWordWrap(true);
    ink(note, Pal::INK_300);
    col->addWidget(buttons);
    // On the phone the note gets its own line under the buttons; on the desktop it joins their row
    // and takes the width left over.
    if (!p.desk()) {
        col->addWidget(note);
    } else {
        h->addSpacing(12);
        h->addWidget(note, 1);
    }
}

void JournalPollsTab::paint(JournalPanel& p)
{
    const Var& polls = p.snap().value(QStringLiteral("polls"));
    // Without a polls entry both lists are empty, so the tab shows the same line as when no poll
    // is open and stops before the results.
    const Array open = polls.is_dict() ? polls.get_array(QStringLiteral("open")) : Array();
    const Array closed = polls.is_dict() ? polls.get_array(QStringLiteral("closed")) : Array();
    // Read once, so all cards count down from the same moment.
    const double now = Kit::server_time();
    if (open.isEmpty()) p.line(QStringLiteral("No poll is open right now."), Pal::INK_400);
    for (const Var& r : open) poll_card(p, r.to_dict(), now);
    if (closed.isEmpty()) return;
    // The list's parent: the tab body on the phone, the results card on the desktop.
    QWidget* into = p.body();
    if (p.desk()) {
        QVBoxLayout* col = Codex::card(p.body(), QPointF(14, 12), 4);
        into = col->parentWidget();
        into->setObjectName(QStringLiteral("Results"));
        Codex::head(QStringLiteral("Results"), into, QString::number(closed.size()));
        auto* heads = new QWidget();
        auto* h = KitBoxes::row(heads, 8, QMargins());
        TipLabel* hash = Kit::column_head(QStringLiteral("#"));
        // The same 36 as the number stamp in each row below, and the verdict width is shared in
        // the same way; change them together or the heads no longer stand over their columns.
        hash->setFixedWidth(36);
        h->addWidget(hash);
        h->addWidget(Kit::column_head(QStringLiteral("Question")), 1);
        TipLabel* tally = Kit::column_head(QStringLiteral("Yes / No"));
        tally->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(tally);
        TipLabel* v = Kit::column_head(QStringLiteral("Verdict"));
        v->setFixedWidth(VERDICT_W);
        h->addWidget(v);
        col->addWidget(heads);
    } else {
        Codex::rule(p.body());
        Codex::head(QStringLiteral("Results"), p.body(), QString::number(closed.size()));
    }
    QWidget* list = Codex::rows(into);
    for (const Var& r : closed) {
        const auto [word, tone] = verdict(r.get_text(QStringLiteral("result")));
        const qint64 yes = r.get_int(QStringLiteral("yes")), no = r.get_int(QStringLiteral("no"));
        const QString mine = r.get_text(QStringLiteral("mine"));
        QWidget* row = Codex::row(list);
        row->setObjectName(QStringLiteral("Closed"));
        // An unchecked cast: it relies on the row helper giving its rows a horizontal layout.
        auto* box = static_cast<QHBoxLayout*>(row->layout());
        Codex::stamp(row, QStringLiteral("#%1").arg(r.get_int(QStringLiteral("id"))), 36);
        TipLabel* q = Codex::text(row, r.get_text(QStringLiteral("question")));
        // The vote is added only when there is one, as in "yes 5, no 2, you voted no."
        q->setToolTip(Kit::tip(word, QStringLiteral("yes %1, no %2%3.").arg(yes).arg(no).arg(mine.isEmpty() ? QString() : QStringLiteral(", you voted %1").arg(mine))));
        Codex::figure(row, QStringLiteral("%1 / %2").arg(yes).arg(no))->setToolTip(Kit::tip(QStringLiteral("Votes"), QStringLiteral("yes %1 / no %2.").arg(yes).arg(no)));
        TipLabel* v = Kit::label(word);
        v->setObjectName(QStringLiteral("Verdict"));
        ink(v, tone);
        // Only the desktop has column heads to line up with; on the phone the verdict keeps its
        // natural width.
        if (p.desk()) v->setFixedWidth(VERDICT_W);
        box->addWidget(v, 0, Qt::AlignVCenter);
    }
}
