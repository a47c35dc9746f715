#pragma once
// The incursion wave warning of the banner row: the current layer's raid row announces its next
// wave once the wave is due within the warning time, until the player dismisses that wave.

#include "engine/var.h"

#include <QSet>
#include <QString>

#include <optional>

class WaveBanner {
public:
    struct Part {
        QString key;
        QString text;
        QString chip;
    };
    // The wave part for the snapshot, or none. chip is the chip set by the banners before it
    // (a storm or incursion chip), kept when not empty.
    static std::optional<Part> part(const engine::Dict& snap, const QSet<QString>& dismissed, double warn_seconds,
                                    const QString& chip);
    // "Raider" for "raiders" and the other faction names; a faction without name capitalised.
    static QString faction_word(const QString& faction);
};
