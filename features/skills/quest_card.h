#pragma once
// The quest card: one entry of the quest sheet as a card (tag and status, the objective, the
// cargo line, progress with its meter, the briefing, the weekly reset line, place and rewards,
// the foot), tighter on phones, and restyled for the wide sheet (a title line, the foot on top).
// Also the card frame and the two faces the sheet's labels share.

#include "engine/var.h"
#include "kit/box_style.h"

#include <QFont>
#include <QString>

class QVBoxLayout;
class QWidget;
class QuestPanel;

class QuestCard {
public:
    QuestCard() = delete;

    static constexpr int WIDE_FIXED_W = 320;
    static constexpr int PHONE_BRIEF_LINES = 3;

    // The quest card frame: the kit's card surface with margins 10 across and 6 down.
    static BoxRef card_box();
    // The bold body face and the title face, loaded once the new fonts are ready.
    static QFont bold_face(int px);
    static QFont title_face(int px);
    static QColor done_tone();
    static QColor carried_tone();

    // Builds the entry's card into the box and registers it with the sheet.
    static QWidget* build(QuestPanel& panel, QVBoxLayout* into, const engine::Dict& entry, const QString& section);

private:
    static void _wide_card(QuestPanel& panel, QWidget* card, const engine::Dict& entry);
};
