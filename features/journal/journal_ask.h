#pragma once
// How the Collection and Hiscores tabs ask the server and keep their pick: the ask out and its
// time on the panel's clock, late after LATE_MS, whether a reply came and was readable, and the
// pick, read once from the settings service and saved on every choice. Pure: no widgets.

#include "engine/settings.h"

#include <QString>

class JournalAsk {
public:
    static constexpr qint64 LATE_MS = 6000;

    // The pick's setting; its fallback is the first pick.
    explicit JournalAsk(const engine::Setting<QString>& pick) : setting_(pick), pick_(pick.fallback) {}

    // An ask sent at now_ms (the ask stays out until answered or cleared).
    void ask(qint64 now_ms);
    // A reply came: readable or not.
    void answer(bool readable);
    // A new login: nothing received, nothing out; the pick stays.
    void clear();
    // An ask is out and more than LATE_MS have passed since it was sent.
    bool overdue(qint64 now_ms) const;

    bool received() const { return received_; }
    bool unreadable() const { return unreadable_; }
    bool out() const { return out_; }
    qint64 asked_at() const { return at_; }

    // The pick, read once from the settings (kept when the settings file did not load).
    const QString& pick();
    // Another key in place of a pick that the reply does not hold; the settings keep the saved one.
    void fall_back(const QString& key) { pick_ = key; }
    // The player's choice: kept and saved (only in memory while the settings file failed to load).
    void choose(const QString& key);
    bool pick_read() const { return read_; }
    // The pick as it stands, read or not.
    const QString& current() const { return pick_; }

private:
    engine::Setting<QString> setting_;
    QString pick_;
    bool read_ = false;
    bool received_ = false;
    bool unreadable_ = false;
    bool out_ = false;
    qint64 at_ = 0;
};
