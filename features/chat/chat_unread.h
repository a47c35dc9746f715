#pragma once
// The chat dock's unread marks: per channel the highest line id taken in (none until the
// channel was seen in a first snapshot) and the count of lines from other pilots that came
// while the channel was not on screen. Pure.

#include "engine/var.h"

#include <QHash>
#include <QString>

class ChatUnread {
public:
    // Takes a snapshot's chat block; true when a line from another pilot arrived in any
    // channel. Lines present the first time a channel is seen never count.
    bool take(const engine::Dict& chat, const QString& me, const QString& active, bool open);
    // Zeroes a channel's count.
    void clear(const QString& key) { counts_.remove(key); }
    qint64 count(const QString& key) const { return counts_.value(key); }
    qint64 total() const;
    bool seen(const QString& key) const { return marks_.contains(key); }

private:
    QHash<QString, qint64> marks_;
    QHash<QString, qint64> counts_;
};
