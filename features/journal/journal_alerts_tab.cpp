/*
 * Draws the snapshot's alert rows into the panel's body, or a single empty line when there are
 * none.
 */
#include "journal/journal_alerts_tab.h"

#include "art/sheet_codex_parts.h"
#include "journal/journal_panel.h"
#include "journal/journal_text.h"
#include "kit/ruled_column.h"

using engine::Array;
using engine::Var;

void JournalAlertsTab::paint(JournalPanel& p)
{
    const Var& alerts = p.snap().value(QStringLiteral("alerts"));
    // A value that is not a dict gives no rows and so ends in the empty state.
    const Array rows = alerts.is_dict() ? alerts.get_array(QStringLiteral("rows")) : Array();
    if (rows.isEmpty()) {
        Codex::empty_state(p.body(), QStringLiteral("No alerts yet."));
        return;
    }
    Codex::head(QStringLiteral("Alerts"), p.body(), QString::number(rows.size()));
    QWidget* list = Codex::rows(p.body());
    // Walking from the last index down gives newest first as long as the array is kept oldest
    // first.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const Var& r = rows.at(i);
        QWidget* row = Codex::row(list);
        row->setObjectName(QStringLiteral("Alert"));
        Codex::stamp(row, JournalText::time_of_day(double(r.get_int(QStringLiteral("t")))));
        Codex::text(row, r.get_text(QStringLiteral("text")));
    }
}
