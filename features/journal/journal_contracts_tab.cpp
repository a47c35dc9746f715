/*
 * Lists the day's contracts from the panel's snapshot under a done count. rows() filters the
 * snapshot once per paint, and the same filtered list feeds the count, its tooltip and the lines,
 * so the three agree. The counting and text helpers are static and keep no state.
 */
#include "journal/journal_contracts_tab.h"

#include "art/sheet_codex_parts.h"
#include "journal/journal_panel.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

// A missing or non-array `contracts` gives an empty list, which paint() shows as no contracts.
// Entries that are not dictionaries are dropped, so they count neither as done nor in the total:
// five entries with one malformed and two done read "2/4".
Array JournalContractsTab::rows(const Dict& snap)
{
    Array out;
    const Var& v = snap.value(QStringLiteral("contracts"));
    if (!v.is_array()) return out;
    for (const Var& r : v.array())
        if (r.is_dict()) out.append(r);
    return out;
}

qint64 JournalContractsTab::done_count(const Array& rows)
{
    qint64 n = 0;
    for (const Var& r : rows) n += r.get_bool(QStringLiteral("done")) ? 1 : 0;
    return n;
}

QString JournalContractsTab::reading(const Array& rows) { return QStringLiteral("%1/%2").arg(done_count(rows)).arg(rows.size()); }

QString JournalContractsTab::reading_tip(const Array& rows)
{
    return Kit::tip(QStringLiteral("Contracts"), QStringLiteral("%1 of today's %2 done.").arg(done_count(rows)).arg(rows.size()));
}

void JournalContractsTab::paint(JournalPanel& p)
{
    const Array list = rows(p.snap());
    if (list.isEmpty()) {
        Codex::empty_state(p.body(), QStringLiteral("No contracts today."));
        return;
    }
    auto* top = new QWidget();
    top->setObjectName(QStringLiteral("ContractsTop"));
    auto* h = KitBoxes::row(top, 8, QMargins());
    // Built after the empty check, so the reading never shows "0/0".
    QWidget* r = Kit::reading(reading(list), QStringLiteral("done"), true);
    r->setObjectName(QStringLiteral("DoneReading"));
    r->setToolTip(reading_tip(list));
    h->addWidget(r);
    h->addStretch(1);
    p.body_box()->addWidget(top);
    RuledColumn* col = Codex::rows(p.body());
    col->setObjectName(QStringLiteral("Contracts"));
    for (const Var& c : list) {
        const bool done = c.get_bool(QStringLiteral("done"));
        const qint64 xp = c.get_int(QStringLiteral("xp"));
        QWidget* row = Codex::row(col, 10);
        row->setObjectName(QStringLiteral("Contract"));
        row->setMinimumHeight(34);
        KitBoxLabel* pill = Kit::pill(done ? QStringLiteral("Done") : QStringLiteral("Open"), done ? QColor(Pal::MOSS) : QColor(Pal::AZURE));
        pill->setObjectName(QStringLiteral("State"));
        pill->setMinimumWidth(48);
        pill->setAlignment(Qt::AlignCenter);
        // The cast is unchecked and relies on Codex::row giving a widget with a QHBoxLayout.
        static_cast<QHBoxLayout*>(row->layout())->addWidget(pill, 0, Qt::AlignVCenter);
        // An open contract takes its faction's colour; a finished one turns grey whatever its
        // faction.
        const QColor tone = done ? QColor(Pal::INK_300) : Pal::faction(c.get_text(QStringLiteral("faction")));
        TipLabel* t = Codex::text(row, c.get_text(QStringLiteral("text")), tone);
        t->setToolTip(Kit::tip(QStringLiteral("Contract"), QStringLiteral("pays %1 XP on completion.").arg(xp)));
        Codex::figure(row, QStringLiteral("%1 XP").arg(xp), Pal::INK_200)->setObjectName(QStringLiteral("Xp"));
    }
}
