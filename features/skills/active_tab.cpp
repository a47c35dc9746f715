/*
 * Fills the quest panel's list in one pass: a held territorial assignment, then the active entries
 * in the order active_order gives them, or a line and a button when there are none. The assignment
 * does not count as an entry, so its card can stand above "Nothing in progress".
 */
#include "skills/active_tab.h"

#include "kit/kit.h"
#include "kit/tip_button.h"
#include "skills/quest_entries.h"
#include "skills/fronts_card.h"
#include "skills/quest_panel.h"

#include <QPointer>
#include <QVBoxLayout>

using engine::Var;

void ActiveTab::build(QuestPanel& p)
{
    // The territorial card first while an assignment is held.
    if (!p.snap().get_dict(QStringLiteral("fronts")).get_dict(QStringLiteral("assignment")).empty()) FrontsCard::build(p);
    const engine::Array entries = QuestEntries::active_order(p.board(), p.hauls());
    if (entries.isEmpty()) {
        p.state_line(p.list_box(), QStringLiteral("Nothing in progress. The Haven tab lists contracts to pick up."));
        TipButton* go = Kit::button(QStringLiteral("Haven board"),
                                    Kit::tip(QStringLiteral("Haven board"),
                                             QStringLiteral("shows the contracts, Warrants and Supply orders on offer.")));
        go->setObjectName(QStringLiteral("HavenBoard"));
        // The click comes later than this call, so the panel is held weakly and a click after its
        // end does nothing.
        QPointer<QuestPanel> sheet(&p);
        QObject::connect(go, &QAbstractButton::clicked, go, [sheet] {
            if (sheet) sheet->show_tab(QStringLiteral("haven"));
        });
        p.list_box()->addWidget(go, 0, Qt::AlignLeft);
        return;
    }
    for (const Var& e : entries) p.card(p.list_box(), e.dict());
}
