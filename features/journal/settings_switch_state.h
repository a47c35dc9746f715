#pragma once
// The rules of the settings rows that the server keeps on the pilot: what the hiscores and
// statistics boxes show, when they are open, and their tooltips, from the login, guest and
// server-statistics state. The snapshot is the truth: a mirrored value is set quietly.

#include <QString>
#include <QStringList>

class SettingsSwitchState {
public:
    static inline const QStringList TEAM_INVITES{"anyone", "charter", "nobody"};
    static inline const QStringList TEAM_CAPTIONS{"Anyone", "Charter only", "Nobody"};
    static inline const QString LOG_IN_FIRST = QStringLiteral("log in first; this switch is saved on your pilot.");

    bool logged_in = false;
    bool guest = false;
    // The server takes statistics (its hello's `tel` is 1).
    bool stats_taken = false;
    // The listing the player or the server wants (true at first).
    bool wanted_hi = true;

    // The hiscores box: what it shows, whether it is open, its tooltip effect.
    bool hi_shown() const { return wanted_hi && !guest; }
    bool hi_open() const { return logged_in && !guest; }
    QString hi_effect(bool on) const;
    bool stats_open() const { return logged_in && stats_taken; }
    QString stats_effect(bool on) const;
    QString share_effect(bool on) const;

    // The picker index of a Fireteam invites value; -1 for any other value.
    static int team_index(const QString& who) { return int(TEAM_INVITES.indexOf(who)); }
    static QString on_off(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }
};
