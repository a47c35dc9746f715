/*
 * Draws the panel's log rows in two passes. The first counts the errors, because both the heading
 * and the tag column depend on them; the second builds one line for each row up to LOG_SHOWN.
 */
#include "journal/journal_log_tab.h"

#include "art/sheet_codex_parts.h"
#include "journal/journal_panel.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>

void JournalLogTab::paint(JournalPanel& p)
{
    const QList<JournalLogRow>& rows = p.log_rows();
    if (rows.isEmpty()) {
        Codex::empty_state(p.body(),
                           QStringLiteral("Nothing logged yet. Moves, docking, jobs and refused orders show here, newest first."));
        return;
    }
    // errors covers the whole list and goes into the heading, while errors_shown covers the drawn
    // rows and decides on the tag column. An error past the limit is therefore counted but
    // reserves no column.
    qint64 errors = 0, errors_shown = 0;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).error) {
            ++errors;
            if (i < LOG_SHOWN) ++errors_shown;
        }
    const qsizetype shown = std::min<qsizetype>(rows.size(), LOG_SHOWN);
    QString count = QString::number(shown);
    if (errors > 0) count += QStringLiteral("  ! ") + Codex::count(errors, QStringLiteral("error"));
    Codex::head(QStringLiteral("Log"), p.body(), count);
    QWidget* list = Codex::rows(p.body());
    for (qsizetype i = 0; i < shown; ++i) {
        const JournalLogRow& r = rows.at(i);
        QString text = r.text;
        if (r.count > 1) text += QStringLiteral("  (x%1)").arg(r.count);
        QWidget* row = Codex::row(list, 10);
        row->setObjectName(r.error ? QStringLiteral("ErrorRow") : QStringLiteral("LogRow"));
        // One visible error gives every row a tag box of the same width, left empty on the other
        // rows, so that all texts start at the same place.
        if (errors_shown > 0) {
            auto* tag = new QWidget();
            tag->setObjectName(QStringLiteral("Tag"));
            tag->setFixedWidth(LOG_TAG_W);
            auto* box = KitBoxes::row(tag, 0, QMargins());
            if (r.error) {
                TipLabel* t = Kit::caps(QStringLiteral("! Error"), nullptr, Pal::WARN);
                t->setObjectName(QStringLiteral("ErrorTag"));
                t->setToolTip(Kit::tip(QStringLiteral("Error"), QStringLiteral("this was refused or failed; the line says why.")));
                box->addWidget(t);
            }
            static_cast<QHBoxLayout*>(row->layout())->addWidget(tag, 0, Qt::AlignVCenter);
        }
        // Brightness falls with position: indexes 0 and 1 get INK_100, 2 to 5 INK_200 and the rest
        // INK_300. An error stays at INK_100 wherever it stands.
        QColor tone = r.error || i < 2 ? Pal::INK_100 : (i < 6 ? Pal::INK_200 : Pal::INK_300);
        // Finished work is recognised by how the log text begins, so rewording those messages
        // would lose the MOSS tone.
        if (!r.error && (r.text.startsWith(QLatin1String("Task done")) || r.text.startsWith(QLatin1String("Job done")) ||
                         r.text.startsWith(QLatin1String("Refining done"))))
            tone = Pal::MOSS;
        Codex::text(row, text, tone);
    }
}
