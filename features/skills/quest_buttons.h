#pragma once
// The buttons of a quest card: which a card gets, their labels, whether each can be pressed,
// tooltips, the reason a Take or Reroll is off, and what each press asks. A pure table made
// from the entry, the board and the waypoint shown; the pending look is laid over it.

#include "engine/var.h"

#include <QList>
#include <QString>

class QuestButtons {
public:
    QuestButtons() = delete;

    static inline const QString SENT = QStringLiteral("sent; waiting for the server.");

    struct Button {
        QString name;     // "take", "drop", "trace", "waypoint", "pin", "reroll"
        QString label;
        bool enabled = true;
        QString tip;
        QString reason;   // why a Take or Reroll is off (the wide layout's note)
        QString op;       // the request ("waypoint" marks the map instead)
        engine::Var id;   // the id sent (null to unpin)
        QString key;      // the pending key
        bool pending = false;
    };

    // In the order they stand in the foot: Take, Drop, Trace, Waypoint, Pin, Reroll.
    // shown_here: the entry's goal is the waypoint on the map; goal_key: the key of the
    // `goal` input action (empty when it has none).
    static QList<Button> table(const engine::Dict& entry, const engine::Dict& board, bool shown_here,
                               const QString& goal_key = QString());
    // A tutorial section card's Track and Skip (entry kind "qline": section, core, open,
    // tracked, skipped, locked).
    static QList<Button> qline_table(const engine::Dict& entry);
    // The pending look: a button whose key waits with its own request.
    static void lay_pending(QList<Button>& buttons, const engine::Dict& pending);
    // The id of the record an entry stands for: the record's `id`, else the entry's.
    static QString row_id(const engine::Dict& entry);
};
