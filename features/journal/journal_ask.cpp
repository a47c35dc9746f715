#include "journal/journal_ask.h"

void JournalAsk::ask(qint64 now_ms)
{
    at_ = now_ms;
    out_ = true;
}

void JournalAsk::answer(bool readable)
{
    received_ = true;
    unreadable_ = !readable;
    out_ = false;
    at_ = 0;
}

void JournalAsk::clear()
{
    received_ = false;
    unreadable_ = false;
    out_ = false;
    at_ = 0;
}

// The ask keeps its own "out" mark: an ask sent at clock 0 is late like any other.
bool JournalAsk::overdue(qint64 now_ms) const { return out_ && now_ms - at_ > LATE_MS; }

const QString& JournalAsk::pick()
{
    if (!read_) {
        read_ = true;
        engine::Settings& s = engine::settings();
        if (!s.load_failed()) pick_ = s.value(QString::fromUtf8(setting_.section), QString::fromUtf8(setting_.key), pick_).to_text(pick_);
    }
    return pick_;
}

void JournalAsk::choose(const QString& key)
{
    read_ = true;
    pick_ = key;
    // A file that did not load is never replaced: the pick then lives for the run only.
    engine::Settings& s = engine::settings();
    if (!s.load_failed()) s.set(setting_, key);
}
