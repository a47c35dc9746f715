/*
 * Draws each log of the snapshot as a block of title, day and full text. paint() takes the entries
 * from rows() and shows the empty state when there are none. Otherwise it builds one of two
 * layouts: on the desk the blocks share a card with a count in its heading, on the phone they go
 * straight into the panel's body. Both use the same tip() and full_text(), and nothing is kept
 * between paints.
 */
#include "journal/journal_library_tab.h"

#include "art/sheet_codex_parts.h"
#include "journal/journal_collection_tab.h"
#include "journal/journal_panel.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

const QString JournalLibraryTab::EMPTY =
    QStringLiteral("No logs yet. Logs lie in derelict rooms; each one you recover is kept here with its full text.");

namespace {

// Works on a copy of the palette and sets it back, so roles other than WindowText are untouched.
void ink(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Kit::ink(c));
    w->setPalette(p);
}

// The full text: wraps at word boundaries and grows to its height, never cut.
TipLabel* full_text(const QString& text, const QColor& tone)
{
    TipLabel* l = Kit::label(text, Pal::BODY_PX);
    l->setObjectName(QStringLiteral("LogText"));
    l->setWordWrap(true);
    l->setMinimumWidth(160);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A new QSizePolicy has height-for-width off, and setting it replaces the label's own policy.
    // Without this line the layout would not derive the height from the width, and wrapped text
    // could lose its last lines.
    sp.setHeightForWidth(true);
    l->setSizePolicy(sp);
    ink(l, tone);
    return l;
}

}  // namespace

Array JournalLibraryTab::rows(const Dict& snap)
{
    Array out;
    const Var& v = snap.value(QStringLiteral("library"));
    // A library that is missing or not an array gives an empty list, which leads paint() to the
    // empty state.
    if (!v.is_array()) return out;
    for (const Var& r : v.array())
        if (r.is_dict()) out.append(r);
    return out;
}

// An n of 1 gives "recovered 1 time" and an n of 3 "recovered 3 times"; the day follows only when
// there is one.
QString JournalLibraryTab::tip(const Dict& row)
{
    const qint64 n = row.get_int(QStringLiteral("n"));
    const QString day = JournalCollectionTab::day(row.get_int(QStringLiteral("t")));
    const QString times = QStringLiteral("recovered %1 %2").arg(n).arg(n == 1 ? QStringLiteral("time") : QStringLiteral("times"));
    // A log without a time names no day.
    return Kit::tip(row.get_text(QStringLiteral("title")), day.isEmpty() ? times + u'.' : QStringLiteral("%1; first on %2 UTC.").arg(times, day));
}

void JournalLibraryTab::paint(JournalPanel& p)
{
    const Array logs = rows(p.snap());
    if (logs.isEmpty()) {
        Codex::empty_state(p.body(), EMPTY);
        return;
    }
    const bool desk = p.desk();
    QWidget* list = p.body();
    // These are the phone's targets; the desk branch points both at the card instead, so the
    // heading and the blocks land inside it.
    QVBoxLayout* into = p.body_box();
    if (desk) {
        into = Codex::card(p.body(), QPointF(14, 12), 0);
        list = into->parentWidget();
        list->setObjectName(QStringLiteral("LibraryCard"));
        // The count is of log entries, not of recoveries: one log recovered three times adds 1.
        Codex::head(QStringLiteral("Library"), list, QStringLiteral("%1 recovered").arg(logs.size()));
    }
    for (const Var& v : logs) {
        // rows() let only dictionaries through, so no type check is needed here.
        const Dict r = v.dict();
        const QString t = tip(r);
        const QString day = JournalCollectionTab::day(r.get_int(QStringLiteral("t")));
        if (desk) {
            auto* entry = new QWidget();
            entry->setObjectName(QStringLiteral("Log"));
            entry->setProperty("id", r.get_text(QStringLiteral("id")));
            entry->setToolTip(t);
            auto* col = KitBoxes::column(entry, 2, QMargins(0, 6, 0, 6));
            ElideLabel* title = JournalPanel::clipped(Kit::head(r.get_text(QStringLiteral("title"))));
            title->setObjectName(QStringLiteral("LogTitle"));
            title->setToolTip(t);
            ink(title, Pal::PEARL);
            col->addWidget(title);
            TipLabel* d = Kit::label(day, Pal::LABEL_PX);
            d->setObjectName(QStringLiteral("LogDay"));
            d->setToolTip(t);
            ink(d, Pal::INK_300);
            col->addWidget(d);
            col->addWidget(full_text(r.get_text(QStringLiteral("text")), Pal::INK_100));
            into->addWidget(entry);
        } else {
            auto* entry = new QWidget();
            entry->setObjectName(QStringLiteral("Log"));
            entry->setProperty("id", r.get_text(QStringLiteral("id")));
            auto* col = KitBoxes::column(entry, 2, QMargins(0, 0, 0, 6));
            QWidget* row = Codex::row(entry);
            // The phone form puts the tip on the line of title and day, where the desk form puts
            // it on the whole entry.
            row->setToolTip(t);
            auto* h = static_cast<QHBoxLayout*>(row->layout());
            ElideLabel* title = JournalPanel::clipped(Kit::label(r.get_text(QStringLiteral("title"))));
            title->setObjectName(QStringLiteral("LogTitle"));
            title->setToolTip(t);
            // The title takes the spare width and is added before the stamp, which keeps the day
            // at the right end of the line.
            h->addWidget(title, 1, Qt::AlignVCenter);
            TipLabel* d = Codex::stamp(row, day, DATE_W);
            d->setObjectName(QStringLiteral("LogDay"));
            d->setToolTip(t);
            col->addWidget(full_text(r.get_text(QStringLiteral("text")), Pal::INK_300));
            into->addWidget(entry);
        }
    }
}
