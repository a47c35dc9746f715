#pragma once
// The notices the snapshot raises on the HUD's banner: new alerts (the first batch after
// login shows one, silently), the hold moved into the stash, a legacy quest done. Pure state
// over the snapshots; the banner widget shows what these return.

#include "engine/var.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <optional>

class AlertNotices {
public:
    static constexpr double SHOW_S = 6.0;
    static constexpr double REGION_WARN_S = 6.0;

    struct Notice {
        QString target = QStringLiteral("alerts");  // alerts, region, stash, quests
        QString kind;
        QString text;
        double seconds = SHOW_S;
        QString cue = QStringLiteral("notice_info");  // empty: silent
        QString quest_tab = QStringLiteral("active");
        QString quest_item;
        bool operator==(const Notice&) const = default;
    };
    // What the banner shows now (for the region crossing merge); target empty when hidden.
    struct Shown {
        QString target;
        QString text;
        double left = 0.0;
        QString cue;
    };

    static bool warning(const QString& kind) { return kind == QLatin1String("band"); }

    // How the banner looks for a target and kind: fill, icon, tooltip and the stash button.
    struct Look {
        QColor fill;
        QString icon;
        QString tip_item;
        QString tip_effect;
        bool stash_button = false;
    };
    // region_band: the colour of the band of the region the player is in.
    static Look look(const QString& target, const QString& kind, const QColor& region_band);

    // Unread alerts plus open polls awaiting the player's vote.
    static qint64 unread(const engine::Dict& snap);
    // New alerts in this snapshot; a band alert during a region crossing merges into it.
    std::optional<Notice> alerts(const engine::Dict& snap, const Shown& shown);
    // A new stash stamp with items (never on the first snapshot).
    std::optional<Notice> dock_stash(const engine::Dict& snap);
    // The last legacy quest that flipped to done since the previous snapshot.
    std::optional<Notice> quest_done(const engine::Dict& snap, bool in_tutorial);
    static QString stash_text(qint64 items);
    static QString quest_text(const engine::Dict& row);

    // Back to the state of a fresh login.
    void reset();

private:
    qint64 alert_shown_ = 0;
    double dock_stash_seen_ = -1.0;
    QHash<QString, bool> quest_done_seen_;
};
