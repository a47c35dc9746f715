/*
 * Compares successive snapshots with remembered markers and yields at most one notice per call for
 * alerts, for a hold stashed on docking and for a finished quest. The first reading of each source
 * sets its marker, so old events are not announced as new; alerts may still bring up one unseen
 * popup row at that point. look() chooses the appearance for a target and kind, and unread()
 * counts without touching the markers. reset() returns the markers to their first-reading state.
 */
#include "hud/alert_notices.h"

#include "kit/palette.h"

#include <QLocale>

using engine::Array;
using engine::Dict;
using engine::Var;

// The target is tested before the kind, so a warning aimed at the stash keeps the stash icon and
// words and changes only its colour, while a region warning also swaps its icon.
AlertNotices::Look AlertNotices::look(const QString& target, const QString& kind, const QColor& region_band) {
    Look l;
    if (target == QLatin1String("quests")) {
        l = {QColor(Pal::MOSS), QStringLiteral("check"), QStringLiteral("Quest done"),
             QStringLiteral("opens Quests, which says where to hand it in and what comes next.")};
    } else if (target == QLatin1String("stash")) {
        l = {QColor(Pal::SEA), QStringLiteral("package"), QStringLiteral("Hold stashed"),
             QStringLiteral("docking at Haven moved the hold into the stash; opens the stash."), true};
    } else if (target == QLatin1String("region")) {
        l = {region_band, QStringLiteral("flag"), QStringLiteral("Region crossed"),
             QStringLiteral("the capsule's tier word keeps the region you are in. Click to dismiss.")};
        if (warning(kind)) l.icon = QStringLiteral("crosshair");
    } else if (warning(kind)) {
        l = {QColor(Pal::FLARE), QStringLiteral("crosshair"), QStringLiteral("Warning"),
             QStringLiteral("opens the Journal's alerts.")};
    } else {
        l = {QColor(Pal::AZURE), QStringLiteral("book-open"), QStringLiteral("Alert"),
             QStringLiteral("opens the Journal's alerts.")};
    }
    // A warning takes the flare over the target's colour.
    if (warning(kind)) l.fill = QColor(Pal::FLARE);
    return l;
}

// Adds alert rows above the `seen` id to open polls still awaiting this player's vote. With `seen`
// 5, rows 4, 6 and 7 and one such poll, the result is 3.
qint64 AlertNotices::unread(const Dict& snap) {
    const Dict alerts = snap.value(QStringLiteral("alerts")).dict();
    const qint64 seen = alerts.get_int(QStringLiteral("seen"));
    qint64 n = 0;
    for (const Var& row : alerts.value(QStringLiteral("rows")).array())
        if (row.get_int(QStringLiteral("id")) > seen) ++n;
    for (const Var& poll : snap.value(QStringLiteral("polls")).get_array(QStringLiteral("open"))) {
        const Var& mine = poll.get(QStringLiteral("mine"));
        // Null, empty text and an empty list or dictionary mean no vote. Any other value counts as
        // one, including the number 0, which can be a valid choice.
        const bool voted = !(mine.is_null() || (mine.is_text() && mine.text().isEmpty()) ||
                             ((mine.is_array() || mine.is_dict()) && mine.size() == 0));
        if (poll.get_bool(QStringLiteral("may_vote")) && !voted) ++n;
    }
    return n;
}

std::optional<AlertNotices::Notice> AlertNotices::alerts(const Dict& snap, const Shown& shown) {
    const Dict block = snap.value(QStringLiteral("alerts")).dict();
    const Array rows = block.value(QStringLiteral("rows")).array();
    if (rows.isEmpty()) return std::nullopt;
    const qint64 seen = block.get_int(QStringLiteral("seen"));
    qint64 newest = 0;
    for (const Var& row : rows) newest = std::max(newest, row.get_int(QStringLiteral("id")));

    // Zero marks that no batch has been handled. An empty list returns earlier and leaves it at
    // zero, so the first batch with rows is the one treated as the login batch.
    if (alert_shown_ == 0) {
        // The first batch after login: one popup row shows, without a sound.
        alert_shown_ = newest;
        // Searches from the end, so the last unseen popup row in list order is taken.
        for (qsizetype i = rows.size() - 1; i >= 0; --i) {
            const Var& row = rows[i];
            if (row.get_int(QStringLiteral("id")) > seen && row.get_bool(QStringLiteral("popup"))) {
                Notice n;
                n.kind = row.get_text(QStringLiteral("kind"));
                n.text = row.get_text(QStringLiteral("text"));
                n.cue.clear();
                return n;
            }
        }
        return std::nullopt;
    }
    if (newest <= alert_shown_ || newest <= seen) return std::nullopt;
    // Rows at or below either marker are old. With 10 shown and 12 seen, a popup with id 11 is
    // passed over.
    const qint64 floor = std::max(alert_shown_, seen);
    Var candidate;
    Var popup;
    for (const Var& row : rows) {
        const qint64 id = row.get_int(QStringLiteral("id"));
        if (id == newest && candidate.is_null()) candidate = row;
        // Among new popup rows the highest id wins, and it beats a newer plain row. With a floor
        // of 10, popup 11 and plain 12, the text comes from 11.
        if (id > floor && row.get_bool(QStringLiteral("popup")) &&
            (popup.is_null() || id >= popup.get_int(QStringLiteral("id"))))
            popup = row;
    }
    if (!popup.is_null()) candidate = popup;
    // Moves to the newest id, not the chosen one, so the rows passed over in this batch are not
    // announced later.
    alert_shown_ = newest;

    Notice n;
    n.kind = candidate.get_text(QStringLiteral("kind"));
    const QString text = candidate.get_text(QStringLiteral("text"));
    // A band alert that arrives while the region notice is up extends that notice instead of
    // replacing it, and keeps it up for at least REGION_WARN_S.
    if (n.kind == QLatin1String("band") && shown.target == QLatin1String("region")) {
        n.target = QStringLiteral("region");
        n.text = shown.text + QStringLiteral(". ") + text;
        n.seconds = std::max(shown.left, REGION_WARN_S);
        n.cue = QStringLiteral("notice_warn");
        return n;
    }
    n.text = text;
    n.cue = warning(n.kind) ? QStringLiteral("notice_warn") : QStringLiteral("notice_info");
    return n;
}

QString AlertNotices::stash_text(qint64 items) {
    return QStringLiteral("Hold moved to stash: %1 item%2")
        .arg(QLocale(QLocale::English).toString(items), items == 1 ? QString() : QStringLiteral("s"));
}

std::optional<AlertNotices::Notice> AlertNotices::dock_stash(const Dict& snap) {
    const Dict block = snap.value(QStringLiteral("dock_stash")).dict();
    const double at = block.get_float(QStringLiteral("at"));
    // Negative means nothing has been read yet. The first time stamp is only stored, so a docking
    // from before login stays quiet.
    if (dock_stash_seen_ < 0.0) {
        dock_stash_seen_ = at;
        return std::nullopt;
    }
    if (at <= 0.0 || at == dock_stash_seen_) return std::nullopt;
    // Stored before the item count is checked, so a docking that moved nothing is used up as well.
    dock_stash_seen_ = at;
    const qint64 items = block.get_int(QStringLiteral("items"));
    if (items <= 0) return std::nullopt;
    Notice n;
    n.target = QStringLiteral("stash");
    n.text = stash_text(items);
    n.cue = QStringLiteral("deposit");
    return n;
}

QString AlertNotices::quest_text(const Dict& row) {
    QString word = row.get_text(QStringLiteral("label"));
    if (word.isEmpty()) {
        const QString faction = row.get_text(QStringLiteral("faction"));
        if (!faction.isEmpty()) word = Pal::faction_name(faction);
    }
    if (row.get_bool(QStringLiteral("restitution"))) return QStringLiteral("%1 restitution done. Hand it in from anywhere.").arg(word);
    // arg() replaces both %1 markers with the same word.
    return QStringLiteral("%1 quest done. Return to a %1 station or outpost to hand in.").arg(word);
}

// Reports a quest only when an earlier call saw it undone; one that first appears as done is
// stored silently. If several finish together, the last in the list is reported.
std::optional<AlertNotices::Notice> AlertNotices::quest_done(const Dict& snap, bool in_tutorial) {
    QHash<QString, bool> now;
    Dict flipped;
    for (const Var& row : snap.value(QStringLiteral("quests")).array()) {
        if (!row.is_dict()) continue;
        const QString key = row.get_text(QStringLiteral("faction")) + QLatin1Char('|') +
                            row.get_text(QStringLiteral("kind")) + QLatin1Char('|') + row.get_text(QStringLiteral("text"));
        const bool done = row.get_bool(QStringLiteral("done"));
        if (done && quest_done_seen_.contains(key) && !quest_done_seen_.value(key)) flipped = row.dict();
        now.insert(key, done);
    }
    // Replaced before the tutorial test, so a quest finished during the tutorial is not announced
    // afterwards. Quests that left the list are forgotten.
    quest_done_seen_ = now;
    if (in_tutorial || flipped.empty()) return std::nullopt;
    Notice n;
    n.target = QStringLiteral("quests");
    n.quest_item = QStringLiteral("faction:") + flipped.get_text(QStringLiteral("faction"));
    n.text = quest_text(flipped);
    return n;
}

void AlertNotices::reset() {
    alert_shown_ = 0;
    // Zero would not do here, because it can be a stored reading.
    dock_stash_seen_ = -1.0;
    quest_done_seen_.clear();
}
