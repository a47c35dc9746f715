/*
 * Joins the cached texts of the watched snapshot values into one byte string, remaking a text only
 * when unchanged reports a difference from the value seen last.
 */
#include "industry/stash_stamp.h"

#include "engine/json.h"

using engine::Dict;
using engine::Var;

namespace {

// A container is the same as before by identity; a scalar by value.
bool unchanged(const Var& was, const Var& now)
{
    if (was.kind() != now.kind()) return false;
    // A new container with equal contents counts as changed; that costs a rewrite, not a wrong
    // text.
    if (now.is_array() || now.is_dict()) return was.same(now);
    return was == now;
}

}  // namespace

QByteArray StashStamp::of(const Dict& snap)
{
    static const char* const KEYS[KEY_COUNT] = {"materials", "blueprints", "stash_tabs", "quanta", "material_info", "charter"};
    QByteArray out;
    for (int i = 0; i < KEY_COUNT; ++i) {
        const Var& now = snap.value(QString::fromLatin1(KEYS[i]));
        // The flag forces the first write, as a default seen value could equal a missing key's
        // value.
        if (!set_[size_t(i)] || !unchanged(seen_[size_t(i)], now)) {
            seen_[size_t(i)] = now;
            text_[size_t(i)] = engine::json::write(now);
            set_[size_t(i)] = true;
            ++made_;
        }
        out += text_[size_t(i)];
        // The separator keeps neighbours apart: 1 then 23 must not read like 12 then 3.
        out += '\x1f';
    }
    const Var& stash = snap.value(QStringLiteral("stash"));
    if (!stash_set_ || !unchanged(stash_seen_, stash)) {
        stash_seen_ = stash;
        stash_set_ = true;
        ++made_;
        stash_text_.clear();
        for (const Var& m : stash.array()) {
            if (!m.is_dict()) continue;
            stash_text_ += m.get_text(QStringLiteral("id")).toUtf8();
            stash_text_ += '|';
            stash_text_ += m.get_text(QStringLiteral("tab")).toUtf8();
            stash_text_ += '|';
            stash_text_ += QByteArray::number(m.get_int(QStringLiteral("cell"), -1));
            stash_text_ += ';';
        }
    }
    out += stash_text_;
    return out;
}
