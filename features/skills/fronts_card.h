#pragma once
// The territorial assignment card: the regional assault band (when the server names the region
// the pilot is in) and the patrol assignment band (the held assignment's stage and work, or the
// faction picker with Support control and Open neutral territory). It shows the server's flags
// and reasons and never judges eligibility. One front press until the next snapshot.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class QuestPanel;

class FrontsCard {
public:
    FrontsCard() = delete;

    static inline const QStringList FACTIONS{QStringLiteral("humans"), QStringLiteral("raiders"), QStringLiteral("sentries"),
                                             QStringLiteral("breakers")};

    // One control of the card: its label, tooltip effect, whether it can be pressed, its request.
    struct Control {
        QString name;
        QString label;
        QString effect;
        bool enabled = false;
        bool primary = false;
        engine::Dict request;
    };
    struct Band {
        QString caption;
        QStringList lines;
        QList<Control> controls;
        bool picker = false;
    };

    // The bands of the card (empty when the snapshot has no `fronts` key).
    static QList<Band> bands(const engine::Dict& snap, const QString& faction, bool pending);
    static QString faction_word(const QString& key);

    static void build(QuestPanel& panel);
};
