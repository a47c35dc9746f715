#include "chat/chat_unread.h"

#include "chat/chat_lines.h"

using engine::Array;
using engine::Dict;
using engine::Var;

bool ChatUnread::take(const Dict& chat, const QString& me, const QString& active, bool open)
{
    bool heard = false;
    for (const QString& key : ChatLines::keys()) {
        const Array rows = chat.get_array(key);
        const qint64 newest = ChatLines::newest_id(rows);
        if (!marks_.contains(key)) {
            marks_.insert(key, newest);
            continue;
        }
        const qint64 mark = marks_.value(key);
        if (newest <= mark) continue;
        for (const Var& v : rows) {
            if (!v.is_dict()) continue;
            const Dict& row = v.dict();
            if (row.get_int(QStringLiteral("id")) <= mark || row.get_text(QStringLiteral("from")) == me) continue;
            heard = true;
            if (!(open && key == active)) counts_[key] += 1;
        }
        marks_.insert(key, newest);
    }
    return heard;
}

qint64 ChatUnread::total() const
{
    qint64 sum = 0;
    for (qint64 n : counts_) sum += n;
    return sum;
}
