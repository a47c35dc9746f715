/*
 * Lays out the quest board's sections in the panel it is given, taking their contents from
 * QuestEntries. The panel supplies the board, snapshot and hauls, and creates the sections, cards
 * and text lines, so the tab adds no state. The notes row depends on wide() and the Current
 * section on phone_layout(), two separate tests made before the main loop.
 */
#include "skills/haven_tab.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_label.h"
#include "skills/quest_entries.h"
#include "skills/quest_panel.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

using engine::Dict;
using engine::Var;

void HavenTab::_notes(QuestPanel& p)
{
    // One trailing full stop is cut because the notes stand side by side. A line that is empty, or
    // was nothing but a full stop, gets no label.
    QStringList lines{QuestEntries::roll_line(p.board(), QStringLiteral("daily")),
                      QuestEntries::roll_line(p.board(), QStringLiteral("weekly")),
                      QStringLiteral("One free reroll per row a day or week")};
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("HavenNotes"));
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(18);
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('.'))) line.chop(1);
        if (line.isEmpty()) continue;
        TipLabel* l = Kit::label(line, Pal::LABEL_PX);
        l->setTextFormat(Qt::PlainText);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Kit::ink(Pal::look(QStringLiteral("dim"))));
        l->setPalette(pal);
        box->addWidget(l);
    }
    box->addStretch(1);
    // The strip must already have a layout here, as the result is used without a check.
    p.pinned_strip()->layout()->addWidget(row);
}

void HavenTab::build(QuestPanel& p)
{
    if (p.wide()) _notes(p);
    // On phones: the board's own pick first, under a plain head.
    if (p.phone_layout()) {
        const Dict current = QuestEntries::current_entry(p.board(), p.hauls());
        // Without a pick the section is not made at all, so no bare "Current" head appears.
        if (!current.empty()) {
            QVBoxLayout* into = p.section(QStringLiteral("current"), QStringLiteral("Current"), -1, QString(), QString());
            p.card(into, current, QStringLiteral("current"));
        }
    }
    for (const Var& v : QuestEntries::haven_sections(p.board(), p.snap())) {
        const Dict& s = v.dict();
        const QString key = s.get_text(QStringLiteral("key"));
        // A section without a count passes -1, as the Current head does above.
        QVBoxLayout* into = p.section(key, s.get_text(QStringLiteral("title")), s.get_int(QStringLiteral("count"), -1),
                                      s.get_text(QStringLiteral("figure")), s.get_text(QStringLiteral("figure_tip")));
        for (const Var& line : s.get_array(QStringLiteral("lines"))) p.state_line(into, line.to_text());
        for (const Var& e : s.get_array(QStringLiteral("entries"))) p.card(into, e.dict(), key);
        if (!s.get_text(QStringLiteral("empty")).isEmpty()) p.state_line(into, s.get_text(QStringLiteral("empty")));
    }
}
