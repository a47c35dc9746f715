/*
 * Keeps the kinds of the last collection reply and draws them as chips above the entries of the
 * picked kind. apply stores a reply and settles ask_, which tracks the request and the pick; paint
 * reads both and ends in a loading, late or unreadable message, a hint on how to earn entries, or
 * the rows. Clicks on a chip or on Refresh change ask_ first and then repaint, so the drawing
 * stays in paint. Throughout, a row's "n" above 0 means found, and "h" above 0 without it means
 * held.
 */
#include "journal/journal_collection_tab.h"

#include "art/sheet_codex_parts.h"
#include "journal/journal_panel.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_button.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QDateTime>
#include <QTimeZone>
#include <QHBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

void ink(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Kit::ink(c));
    w->setPalette(p);
}

// A label that is missing, not text or empty becomes "Entries", so a chip and its tip always have
// a name.
QString label_of(const Dict& kind)
{
    const Var& l = kind.value(QStringLiteral("label"));
    return l.is_text() && !l.text().isEmpty() ? l.text() : QStringLiteral("Entries");
}

}  // namespace

// Entries that are not dicts are dropped here, which lets paint call dict() on each kind. A reply
// without a "kinds" array counts as unreadable and also empties the kinds kept so far; an empty
// array is a readable reply.
void JournalCollectionTab::apply(const Dict& reply)
{
    const Var& k = reply.value(QStringLiteral("kinds"));
    Array kinds;
    if (k.is_array())
        for (const Var& v : k.array())
            if (v.is_dict()) kinds.append(v);
    kinds_ = kinds;
    ask_.answer(k.is_array());
}

void JournalCollectionTab::clear()
{
    // The kinds go together with the marks in ask_, so the next paint shows the loading line and
    // not the rows of the earlier login.
    kinds_ = Array();
    ask_.clear();
}

// Sums up the ask's state as text: a readable reply with a late refresh and the pick "kill" gives
// "r-l:kill". The clock is passed in because lateness sets in by time alone, with no new reply.
// current() is used since pick() may load the settings and is not const.
QString JournalCollectionTab::flags(qint64 now_ms) const
{
    return QStringLiteral("%1%2%3:%4").arg(ask_.received() ? 'r' : '-').arg(ask_.unreadable() ? 'u' : '-').arg(ask_.overdue(now_ms) ? 'l' : '-').arg(ask_.current());
}

Array JournalCollectionTab::rows_of(const Dict& kind)
{
    Array out;
    const Var& r = kind.value(QStringLiteral("rows"));
    if (!r.is_array()) return out;
    for (const Var& v : r.array())
        if (v.is_dict()) out.append(v);
    return out;
}

// Counts rows, not finds: rows with "n" of 3, 0 and 1 give 2.
qint64 JournalCollectionTab::found(const Dict& kind)
{
    qint64 n = 0;
    for (const Var& r : rows_of(kind)) n += r.get_int(QStringLiteral("n")) > 0 ? 1 : 0;
    return n;
}

// With 2 rows found and a total of 10 the chip ends in "2/10"; a total that is missing or not a
// number leaves just the 2.
QString JournalCollectionTab::chip_text(const Dict& kind)
{
    const Var& total = kind.value(QStringLiteral("total"));
    if (total.is_number()) return QStringLiteral("%1 %2/%3").arg(label_of(kind)).arg(found(kind)).arg(total.to_int());
    return QStringLiteral("%1 %2").arg(label_of(kind)).arg(found(kind));
}

QString JournalCollectionTab::chip_tip(const Dict& kind)
{
    const Var& total = kind.value(QStringLiteral("total"));
    const QString f = total.is_number() ? QStringLiteral("found %1 of %2").arg(found(kind)).arg(total.to_int())
                                        : QStringLiteral("found %1").arg(found(kind));
    return Kit::tip(label_of(kind), QStringLiteral("%1; a row only held does not count. Shows this part of your log.").arg(f));
}

// The text paint shows when the picked kind has no rows. A kind that is not in the table gets the
// general line, so a new one from the server still reads properly.
QString JournalCollectionTab::earn(const QString& kind)
{
    static const QHash<QString, QString> texts{
        {"unique", "Uniques come from Rift incursions and Titans. Each one you find or get is logged here."},
        {"variant", "Heavy, Light and special modules you find or get are logged here."},
        {"bpo", "Blueprint originals you find or get are logged here. Incursions and Titans can reward one."},
        {"captain", "Kill a named Captain to log them here."},
        {"rift", "Reach a Rift region to log it here. Wormholes lead into the Rift."},
        {"incursion", "Clear an incursion to log it here, with its faction and region."},
        {"kill", "Destroy an NPC ship to log its faction and hull class here."},
    };
    return texts.value(kind, QStringLiteral("Nothing is logged here yet."));
}

// Found wins over held: a row with "n" 2 and "h" 1 reads "Found".
QString JournalCollectionTab::word(const Dict& row)
{
    if (row.get_int(QStringLiteral("n")) > 0) return QStringLiteral("Found");
    if (row.get_int(QStringLiteral("h")) > 0) return QStringLiteral("Held");
    return QStringLiteral("Not found");
}

QString JournalCollectionTab::day(qint64 t)
{
    // Zero or less means no time was logged, and the empty result keeps 1970-01-01 off the screen.
    // 86400 gives 1970-01-02.
    if (t <= 0) return QString();
    return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd"));
}

QString JournalCollectionTab::row_tip(const Dict& row)
{
    const QString name = row.get_text(QStringLiteral("name"));
    const qint64 n = row.get_int(QStringLiteral("n"));
    const qint64 h = row.get_int(QStringLiteral("h"));
    if (n <= 0 && h <= 0) return Kit::tip(name, QStringLiteral("not found yet."));
    // Names just the counts that apply: "n" 2 and "h" 0 give "found 2", 0 and 3 give "held 3", and
    // 2 and 3 give both.
    const QString counts = h == 0 ? QStringLiteral("found %1").arg(n)
                         : n == 0 ? QStringLiteral("held %1").arg(h)
                                  : QStringLiteral("found %1, held %2").arg(n).arg(h);
    const QString d = day(row.get_int(QStringLiteral("t")));
    // A row without a time names no day.
    if (d.isEmpty()) return Kit::tip(name, counts + u'.');
    return Kit::tip(name, QStringLiteral("%1; first logged %2 UTC.").arg(counts, d));
}

void JournalCollectionTab::row(QWidget* list, bool desk, const Dict& r)
{
    const QString w = word(r);
    // The state is told from the text that word() returns, so a change of wording there has to be
    // made here as well.
    const bool is_found = w == QLatin1String("Found");
    const bool none = w == QLatin1String("Not found");
    const QString tip = row_tip(r);
    QWidget* line = Codex::row(list);
    line->setObjectName(QStringLiteral("Entry"));
    line->setProperty("key", r.get_text(QStringLiteral("key")));
    line->setToolTip(tip);
    auto* box = static_cast<QHBoxLayout*>(line->layout());
    ElideLabel* name = JournalPanel::clipped(Kit::label(r.get_text(QStringLiteral("name"))));
    name->setObjectName(QStringLiteral("Name"));
    ink(name, none ? QColor(Pal::INK_300) : QColor(Pal::INK_100));
    box->addWidget(name, 1, Qt::AlignVCenter);
    TipLabel* d = Codex::stamp(line, day(r.get_int(QStringLiteral("t"))), DAY_W);
    d->setObjectName(QStringLiteral("Day"));
    // The figure follows the status word: finds for a found row, the held number for a held one. A
    // row not found shows a blank, not a 0.
    const qint64 count = is_found ? r.get_int(QStringLiteral("n")) : none ? 0 : r.get_int(QStringLiteral("h"));
    TipLabel* c = Codex::figure(line, none ? QString() : QString::number(count), Pal::INK_200, COUNT_W);
    c->setObjectName(QStringLiteral("Count"));
    TipLabel* s = Kit::label(w, Pal::BODY_PX);
    s->setObjectName(QStringLiteral("Word"));
    s->setMinimumWidth(WORD_W);
    s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ink(s, is_found ? QColor(Pal::SEA) : QColor(Pal::INK_300));
    box->addWidget(s, 0, Qt::AlignVCenter);
    for (QWidget* part : {static_cast<QWidget*>(name), static_cast<QWidget*>(d), static_cast<QWidget*>(c), static_cast<QWidget*>(s)})
        part->setToolTip(tip);
    (void)desk;
}

void JournalCollectionTab::paint(JournalPanel& p)
{
    QWidget* bar = p.chip_row(QStringLiteral("CollectionChips"));
    QWidget* chips = bar->findChild<QWidget*>(QStringLiteral("CollectionChips"));
    ask_.pick();
    // A pick that the reply does not hold gives way to the first kind. With no kinds yet the check
    // is skipped, so the saved pick is still there when the reply comes.
    if (!kinds_.isEmpty()) {
        bool held = false;
        for (const Var& k : kinds_) held = held || k.get_text(QStringLiteral("kind")) == ask_.pick();
        if (!held) ask_.fall_back(kinds_.first().get_text(QStringLiteral("kind")));
    }
    const QString picked = ask_.pick();
    // Stays empty when no kind matches, which leads to the empty state further down.
    Dict shown;
    for (const Var& k : kinds_) {
        const Dict kind = k.dict();
        const QString key = kind.get_text(QStringLiteral("kind"));
        if (key == picked) shown = kind;
        KitButton* chip = Kit::chip(chip_text(kind), Pal::SEA);
        chip->setObjectName(QStringLiteral("Chip_") + key);
        chip->setToolTip(chip_tip(kind));
        chip->setChecked(key == picked);
        chip->setFocusPolicy(Qt::NoFocus);
        JournalPanel::add_chip(chips, chip);
        JournalPanel* panel = &p;
        // One reply carries the rows of every kind, so a new pick needs a repaint but no new
        // request.
        QObject::connect(chip, &QAbstractButton::clicked, chip, [this, panel, key] {
            ask_.choose(key);
            panel->repaint_now();
        });
    }
    TipButton* again = JournalPanel::refresh_button(Kit::tip(QStringLiteral("Refresh"), QStringLiteral("reloads your collection log from the server.")), bar);
    again->setFocusPolicy(Qt::NoFocus);
    JournalPanel* panel = &p;
    QObject::connect(again, &QAbstractButton::clicked, again, [this, panel] {
        // The ask is marked before the repaint so that paint sees it as out. The received mark
        // stays set, so the old rows remain on screen while the new request runs.
        ask_.ask(panel->now());
        panel->ask(Dict{{"op", "collection"}});
        panel->repaint_now();
    });
    const qint64 now = p.now();
    // Before the first reply there are no rows to fall back on. An ask sent at 1000 ms still shows
    // the loading line at 7000 and turns late at 7001.
    if (!ask_.received()) {
        Codex::empty_state(p.body(), ask_.overdue(now) ? QStringLiteral("The server did not send your collection log. Press Refresh to ask again.")
                                                       : QStringLiteral("Loading your collection log."));
        return;
    }
    if (ask_.unreadable()) {
        Codex::empty_state(p.body(), QStringLiteral("Your collection log could not be read. Press Refresh to ask again."));
        return;
    }
    // Reached with a readable earlier reply in hand, so a late refresh adds a line above the old
    // rows and does not replace them.
    if (ask_.overdue(now))
        p.line(QStringLiteral("Could not refresh. These rows are from the last reply; press Refresh to ask again."), Pal::INK_300)
            ->setObjectName(QStringLiteral("Stale"));
    const Array rows = rows_of(shown);
    if (rows.isEmpty()) {
        Codex::empty_state(p.body(), earn(picked));
        return;
    }
    const bool desk = p.desk();
    if (desk) {
        auto* heads = new QWidget();
        heads->setObjectName(QStringLiteral("Heads"));
        auto* h = KitBoxes::row(heads, 8, QMargins());
        h->addWidget(Kit::column_head(QStringLiteral("Item")), 1);
        struct Col {
            const char* text;
            int w;
            bool right;
        };
        // The heads take the same width constants as the cells in row(), so a column is resized
        // for both in one place.
        for (const Col& c : {Col{"First", DAY_W, false}, Col{"#", COUNT_W, true}, Col{"Status", WORD_W, true}}) {
            TipLabel* l = Kit::column_head(QString::fromUtf8(c.text));
            l->setFixedWidth(c.w);
            if (c.right) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            h->addWidget(l);
        }
        p.body_box()->addWidget(heads);
    }
    RuledColumn* list = Codex::rows(p.body());
    list->setObjectName(QStringLiteral("Entries"));
    for (const Var& r : rows) row(list, desk, r.dict());
}
