#pragma once
// The words that ship cards show and say: status tags and role words of own ships, state words
// and relation words of contacts, the spool word, the subtitle line and a folded wing's risk.

#include "engine/var.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class CardWords {
public:
    CardWords() = delete;

    struct Tag {
        QString text;
        QColor colour;
        bool urgent = false;
    };
    struct Word {
        QString text;
        QColor colour;
    };
    struct Risk {
        int level = 99;
        QString text;
        QColor colour;
    };

    static inline const QStringList SPOOL_EDGES{"E", "NE", "NW", "W", "SW", "SE"};

    // An own ship spools while its phase is "cancel" with a non-empty path in space; any other
    // row while spool is true with time left on spool_at.
    static bool spooling(const engine::Dict& row, bool own);
    static QString spool_word(const engine::Dict& row);
    // The status tags of an own ship, in their fixed order.
    static QList<Tag> status_tags(const engine::Dict& row);
    // The role word: BERTHED, POWERS, or the order word, with the wing and the fire stance.
    static QString role(const engine::Dict& row, bool active, bool badge, bool grouped);
    static QString order_word(const QString& kind);
    // The contact's state word (lock rules skipped with skip_lock); none when no rule holds.
    static std::optional<Word> contact_state(const engine::Dict& row, const QColor& accent, bool skip_lock = false);
    static QColor relation_tone(const engine::Dict& row);
    static QString relation_word(const engine::Dict& row);
    // The second line of an own ship's tooltip.
    static QString subtitle(const engine::Dict& row, bool active);
    // A folded wing head's risk of one card; level 99 with no text when none.
    static Risk risk(const engine::Dict& row);
    // "impact" as "Impact".
    static QString capital(const QString& word);
    static QString damage_short(const QString& damage);
    static QString sector(const engine::Dict& row);
};
