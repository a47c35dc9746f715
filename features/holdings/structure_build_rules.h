#pragma once
// The pure rules of the structure build cards and the Build review: counts in the classic and
// the one-map look, the gate of "Build here", the description lines, the patch words, the
// Build place fingerprint, the review's rows and its check. No widgets.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class StructureBuildRules {
public:
    StructureBuildRules() = delete;

    struct Count {
        qint64 built = 0;
        qint64 cap = 1;
    };
    struct Gate {
        bool at_cap = false;
        bool enabled = true;
        // The first reason that applies (cap, no ship, unavailable quote); "" when none.
        QString reason;
        // The quote's own reason when it is unavailable ("" otherwise).
        QString quote_reason;
    };

    static inline const QString NO_SHIP = QStringLiteral("Undock a ship first.");
    static inline const QString NO_ROLE = QStringLiteral("Your role can no longer build, so the Build review closed.");
    static inline const QString BUILD_TIP =
        QStringLiteral("deploys at the active ship's sector. Materials come from the stash.");

    static bool is_bastion(const engine::Dict& kind) { return kind.get_text(QStringLiteral("type")) == QLatin1String("bastion"); }
    // A kind is quoted when it carries the key quote_id, whatever its value.
    static bool quoted(const engine::Dict& kind) { return kind.contains(QStringLiteral("quote_id")); }
    // The claims' upkeep is a dictionary whose mode is "daily_scrip".
    static bool daily(const engine::Dict& snap);
    static bool ship_in_space(const engine::Dict& snap);
    // The charter's treasury, else the daily upkeep's, else -1 (hidden).
    static qint64 treasury_now(const engine::Dict& snap);
    // The kind's label, else its type written as words.
    static QString label(const engine::Dict& kind);
    // The build time: build_text when present, else "%d h".
    static QString build_time(const engine::Dict& kind);
    // "Gun %d every %.0f s" when the look shows it (classic always, one-map when gun > 0), else "".
    static QString gun_words(const engine::Dict& kind, bool one_map);

    static Count count(const engine::Dict& kind, const engine::Dict& land, bool one_map);
    static QStringList description(const engine::Dict& kind, bool daily_billing);
    static Gate gate(const engine::Dict& kind, const engine::Dict& land, bool one_map, const engine::Dict& snap);
    // The new-patch warning of the one-map Bastion card ("" when none).
    static QString warning(const engine::Dict& kind, const engine::Dict& land, bool one_map);

    static QString patch_words(const engine::Dict& line, bool both);
    static QString new_patch_words(const engine::Dict& preview);

    // The kind row of that type in kinds (the last one), or an empty dictionary.
    static engine::Dict kind_of(const engine::Dict& snap, const QString& type);
    // The Build place fingerprint: the in-space ships' places, the land and the kind's count,
    // cap and quote.
    static QString build_place(const engine::Dict& snap, const QString& type);
    // The request the review's primary sends, fixed when it opens.
    static engine::Dict request(const engine::Dict& kind);
    // The review's rows against a snapshot.
    static engine::Array review_rows(const engine::Dict& snap, const engine::Dict& kind, const QString& warn,
                                     const QString& region);
    // The review's check: "" while it holds, else why it closed.
    static QString check(const engine::Dict& snap, const QString& type, const QString& place_at_open, const QString& label);
};
