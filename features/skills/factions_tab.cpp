/*
 * Turns each faction row of the board into one entry dictionary and hands it to the panel's card
 * maker. A row with a non-empty "active" goes through QuestEntries, the others through idle_entry,
 * so both kinds reach the same drawing code. Only the placement differs: the wide sheet lays the
 * cards out row by row, the narrow one stacks them.
 */
#include "skills/factions_tab.h"

#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "skills/fronts_card.h"
#include "skills/goal_model.h"
#include "skills/quest_entries.h"
#include "skills/quest_panel.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

int FactionsTab::columns(int entries) { return std::clamp(entries, 1, 3); }

Dict FactionsTab::idle_entry(const Dict& f)
{
    const QString key = f.get_text(QStringLiteral("faction"));
    const QString word = FrontsCard::faction_word(key);
    const bool found = f.get_bool(QStringLiteral("found"));
    QString text;
    // A locked faction shows the hint from its own row, or the Enclave door sentence when that is
    // empty; once the faction is found the hint is no longer looked at.
    if (found) text = QStringLiteral("No active quest. Take one at a %1 station or outpost.").arg(word);
    else text = f.get_text(QStringLiteral("hint")).isEmpty() ? QStringLiteral("Find the %1 Enclave door.").arg(word) : f.get_text(QStringLiteral("hint"));
    return Dict{{"id", QStringLiteral("faction:") + key},
                {"kind", "faction_idle"},
                {"label", found ? QStringLiteral("%1 quest").arg(word) : QStringLiteral("%1, locked").arg(word)},
                {"text", text},
                {"why", text},
                {"display_state", found ? QStringLiteral("No active quest") : QStringLiteral("Undiscovered")},
                {"tone", Pal::faction(key).name()},
                {"meta", Array()},
                {"count", ""},
                {"done", false}};
}

void FactionsTab::build(QuestPanel& p)
{
    // 1. The territorial assignment card.
    FrontsCard::build(p);
    const Array factions = GoalModel::dicts(p.board().value(QStringLiteral("factions")));
    // 2. None.
    if (factions.isEmpty()) {
        p.state_line(p.list_box(), NONE_FOUND);
        return;
    }
    Array entries;
    for (const Var& v : factions) {
        const Dict& f = v.dict();
        if (!f.get_dict(QStringLiteral("active")).empty()) entries << Var(QuestEntries::faction_entry(f, p.hauls()));
        else entries << Var(idle_entry(f));
    }
    // 3. The wide grid, else the list.
    if (p.wide()) {
        auto* grid_box = new QWidget();
        grid_box->setObjectName(QStringLiteral("FactionGrid"));
        auto* grid = new QGridLayout(grid_box);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(10);
        const int cols = columns(int(entries.size()));
        for (int c = 0; c < cols; ++c) grid->setColumnStretch(c, 1);
        p.list_box()->addWidget(grid_box);
        int i = 0;
        for (const Var& e : entries) {
            // The card is added to a box layout, which a grid cell is not, so each cell gets a
            // column of its own.
            auto* cell = new QWidget();
            auto* into = KitBoxes::column(cell, 0, QMargins());
            p.card(into, e.dict(), QStringLiteral("factions"));
            // With five entries there are 3 columns, and the fifth (i = 4) lands in row 1, column
            // 1. columns() answers at least 1, so the divisor is never 0.
            grid->addWidget(cell, i / cols, i % cols, Qt::AlignTop);
            ++i;
        }
        return;
    }
    for (const Var& e : entries) p.card(p.list_box(), e.dict(), QStringLiteral("factions"));
}
