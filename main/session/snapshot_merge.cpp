#include "main/session/snapshot_merge.h"

#include "engine/json.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString K_SAME = engine::json::pooled_key("same");
const QString K_ID = engine::json::pooled_key("id");
const QString K_NAME = QStringLiteral("name");
const QString K_SHIPS = QStringLiteral("ships");
const Var NONE;  // the id of a row without one

bool is_stub(const Var& row) { return row.is_dict() && row.dict().contains(K_SAME); }

// qint64 range as doubles: [-2^63, 2^63). Both bounds are exact in double.
constexpr double INT_LOW = -9223372036854775808.0;
constexpr double INT_HIGH = 9223372036854775808.0;

// f as a whole qint64, checked in double before any conversion.
bool whole_number(double f, qint64* out) {
    if (!(f >= INT_LOW && f < INT_HIGH) || std::trunc(f) != f) return false;  // NaN fails too
    *out = qint64(f);
    return true;
}

// Text that QString::number gives for some qint64: optional '-', digits, no leading zero.
bool plain_digits(QStringView t, qint64* out) {
    const qsizetype n = t.size();
    if (n == 0 || n > 20) return false;
    const bool negative = t[0] == u'-';
    qsizetype i = negative ? 1 : 0;
    if (i == n || (t[i] == u'0' && (n - i > 1 || negative))) return false;
    const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    quint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return false;
        const quint64 digit = c - u'0';
        if (v > (limit - digit) / 10) return false;
        v = v * 10 + digit;
    }
    *out = negative ? qint64(0 - v) : qint64(v);
    return true;
}

quint32 mix(quint64 x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return quint32(x);
}

// A row id by value: whole numbers, and texts that spell one in plain digits, are numbers;
// any other id is its text. Two keys are equal exactly when the ids' id_text are.
struct IdKey {
    enum Kind : quint8 { None, Number, Text } kind = None;
    qint64 number = 0;
    QStringView text;          // into the id, or into own
    const QString* source = nullptr;  // the id's own text, when text views it
    const void* box = nullptr;        // the id's text box, for a text id
    const Var* id = nullptr;          // the id itself, for a text id
    QString own;               // the text of a fractional or boolean id
    quint64 head[2] = {0, 0};  // a text id's first eight units, zero-padded

    explicit IdKey(const Var& id) {
        switch (id.kind()) {
        case Var::Kind::Int: set_number(id.to_int()); break;
        case Var::Kind::Text:
            box = id.text_box();
            this->id = &id;
            if (!plain_digits(id.text(), &number)) {
                set_text(id.text());
                source = &id.text();
            } else {
                set_number(number);
            }
            break;
        case Var::Kind::Float:
        case Var::Kind::Bool:
            if (id.is_float() && whole_number(id.to_float(), &number)) {
                set_number(number);
            } else {
                own = SnapshotMerge::id_text(id);
                set_text(own);
                source = &own;
            }
            break;
        default: break;
        }
    }
    IdKey(const IdKey&) = delete;

    void set_number(qint64 n) {
        kind = Number;
        number = n;
        hash_ = mix(quint64(n));
        hashed_ = true;
    }
    void set_text(QStringView t) {
        if (t.isEmpty()) return;  // an empty id names no row
        kind = Text;
        text = t;
        hashed_ = false;  // made when first asked: a row found in its place needs none
        std::memcpy(head, t.data(), size_t(std::min<qsizetype>(t.size(), 8)) * 2);
    }
    quint32 hash() const {
        if (!hashed_) {
            hash_ = quint32(qHash(text, 0)) ^ 0x5bd1e995u;
            hashed_ = true;
        }
        return hash_;
    }

private:
    mutable quint32 hash_ = 0;
    mutable bool hashed_ = true;
};

const Var& row_id(const Var& row) { return row.dict().value(K_ID); }

// Whether a text id's box is one the reader shares between messages: interned, or counted more
// than once (the reader's table holds one reference to each of its counted texts).
inline bool shared_box(const Var& id) {
    return id.text_interned() ||
           static_cast<const engine::detail::TextBox*>(id.text_box())->ref.loadRelaxed() > 1;
}

// Whether the bytes (from sizeof(W) to twice that) at a and b agree: their first and last W.
template <typename W>
inline bool same_ends(const char* a, const char* b, size_t bytes) {
    W x, y, u, v;
    std::memcpy(&x, a, sizeof(W));
    std::memcpy(&y, b, sizeof(W));
    std::memcpy(&u, a + bytes - sizeof(W), sizeof(W));
    std::memcpy(&v, b + bytes - sizeof(W), sizeof(W));
    return x == y && u == v;
}

// Whether the n units (1 to 8) at t are those of head (zero past them): reads only those units.
inline bool same_units(const QChar* t, const quint64* head, qsizetype n) {
    const char* a = reinterpret_cast<const char*>(t);
    const char* b = reinterpret_cast<const char*>(head);
    const size_t bytes = size_t(n) * 2;
    if (bytes >= 8) return same_ends<quint64>(a, b, bytes);
    if (bytes >= 4) return same_ends<quint32>(a, b, bytes);
    return bytes == 2 && t[0].unicode() == reinterpret_cast<const char16_t*>(head)[0];
}

bool same_key(const QString& k, const QString& known) {
    return k.size() == known.size() &&
           (k.constData() == known.constData() || (k.size() > 0 && k.front() == known.front() && k == known));
}

}  // namespace

// Positions of the rows of one list by id, kept from merge to merge: entries in the order
// their ids first came, each an id by value with the position of its row in the list indexed
// and the generation of that list, found through open-addressed slots (the id's hash in the
// high half, the entry + 1 in the low half). A merge notes the new list's positions under the
// next generation beside the old ones, so the stubs of a message still find the rows of the
// list before it, and no row of either list is read to find one. Entries of ids that left the
// list stay until they outnumber the live ones; then only the live ones are kept.
class SnapshotMerge::RowIndex {
public:
    Array rows;          // the list indexed; held so its identity stays meaningful
    bool valid = false;  // rows is indexed

    bool serves(const Var& list) const {
        return valid && list.is_array() && rows.isSharedWith(list.array());
    }

    void clear() {
        if (!entries_.empty() || slots_.size() != 16) {
            entries_.clear();
            slots_.assign(16, 0);
            mask_ = 15;
        }
        by_pos_.clear();
        gen_ = 1;
        valid = false;
        rows = Array();
    }

    // Indexes list whole (its rows under the current generation); rows without an id are
    // left out, and a later row with the same id takes its place.
    void build(const Var& list) {
        clear();
        if (list.is_array()) {
            const Array& all = list.array();
            reserve(all.size());
            by_pos_.assign(size_t(all.size()), Place{});
            for (qsizetype i = 0; i < all.size(); ++i) {
                const Var& row = all.at(i);
                if (!row.is_dict()) continue;
                IdKey key(row_id(row));
                if (key.kind == IdKey::None) continue;
                const quint32 slot = slot_of(key);
                set_place(by_pos_, i, put(slot, entry_in(slot), key, i, gen_));
            }
            rows = all;
        }
        valid = true;
    }

    // The entry of key, or -1. Rows come mostly in the order of the list before, so the row
    // after the last one found (at expect) is tried first, without a search.
    qint32 find_entry(const IdKey& key, qsizetype expect, quint32* slot) const {
        if (expect >= 0 && size_t(expect) < by_pos_.size()) {
            const qint32 e = by_pos_[size_t(expect)].entry;
            if (e >= 0 && matches(entries_[size_t(e)], key) && old_pos(e) == expect) {
                *slot = NO_SLOT;
                return e;
            }
        }
        *slot = slot_of(key);
        return entry_in(*slot);
    }
    qint32 find_entry(const IdKey& key) const {
        quint32 slot;
        return find_entry(key, -1, &slot);
    }
    // The entry of the row at expect in the list before when id is plainly that row's: the
    // same whole number, the text box that entry was noted with, or a text of the same units;
    // else -1 (an id of another kind, or a text that spells a number, is left to the search).
    // Reads neither the row nor, for an id up to eight units, the entry.
    qint32 find_in_place(const Var& id, qsizetype expect) const {
        if (expect < 0 || size_t(expect) >= by_pos_.size()) return -1;
        const Place& p = by_pos_[size_t(expect)];
        return holds(p, id) ? p.entry : -1;
    }
    // How many positions are noted (those of rows).
    qsizetype places() const { return qsizetype(by_pos_.size()); }
    // find_in_place() >= 0 for a position below places().
    bool in_place(const Var& id, qsizetype pos) const { return holds(by_pos_[size_t(pos)], id); }
    // After a row at pos was found in place: an id of a shared text box other than the one
    // noted gives its box to the entry and the place, so that the next message with it is told
    // by its box. (A text of its own comes in a new box with every message: not worth noting.)
    [[gnu::always_inline]] void refresh(qsizetype pos, const Var& id) {
        Place& p = by_pos_[size_t(pos)];
        const void* box = id.text_box();
        if (!box || box == p.box || !shared_box(id)) return;
        Entry& c = entries_[size_t(p.entry)];
        c.box = box;
        c.pin = id;
        p.box = box;
    }
    // The position in rows of the entry's row, or -1.
    qsizetype old_pos(qint32 e) const {
        if (e < 0) return -1;
        const Entry& c = entries_[size_t(e)];
        if (c.gen == gen_) return c.pos;
        if (c.gen == gen_ + 1 && c.prev_gen == gen_) return c.prev_pos;
        return -1;
    }

    // Starts a list of up to n rows.
    void start_next(qsizetype n) {
        reserve(n);
        by_next_.assign(size_t(n), Place{});
    }
    // Notes that the row at pos of the list being built has key, whose entry is e (or, when
    // -1, would go in slot).
    void note_next(qint32 e, quint32 slot, const IdKey& key, qsizetype pos) {
        if (e < 0 && slot == NO_SLOT) slot = slot_of(key);
        e = put(slot, e, key, pos, gen_ + 1);
        Entry& c = entries_[size_t(e)];
        if (key.box && c.box != key.box) {
            c.box = key.box;
            c.pin = *key.id;
        }
        set_place(by_next_, pos, e);
    }
    // The same for an entry found (e >= 0).
    void note_next(qint32 e, qsizetype pos) { set_place(by_next_, pos, move_entry(e, pos, gen_ + 1)); }

    // The row at pos of the list being built is the row at pos of the list indexed (found in
    // place).
    void note_in_place(qsizetype pos) { note_next(by_pos_[size_t(pos)].entry, pos); }
    // list has the ids of the list indexed at the same positions: it becomes the indexed list,
    // and every entry stays as it is.
    void keep(const Array& list) {
        rows = list;
        valid = true;
    }

    // The list being built is done: it becomes the indexed list. live: the ids noted for it.
    void finish(const Array& list, qsizetype live) {
        gen_ += 1;
        rows = list;
        valid = true;
        by_next_.resize(size_t(list.size()));
        by_pos_.swap(by_next_);
        if (gen_ > 0x7ffffff0u || qsizetype(entries_.size()) > 2 * live + 64) compact();
    }

private:
    static constexpr quint32 NO_SLOT = 0xffffffffu;
    struct Entry {
        QString text;        // the id's text, for a text id
        qint64 number = 0;   // the id, for a number id
        quint64 head[2] = {0, 0};  // the text's first eight units
        const void* box = nullptr; // the text box of the id last noted, held by pin
        Var pin;                   // keeps box alive, so that an equal box is this id
        quint32 hash = 0;
        IdKey::Kind kind = IdKey::None;
        qint32 pos = 0, prev_pos = 0;    // positions, in the lists of gen and prev_gen
        quint32 gen = 0, prev_gen = 0;
    };
    std::vector<Entry> entries_;
    std::vector<quint64> slots_ = std::vector<quint64>(16, 0);
    // A position of a list: the entry of its row's id, and what find_in_place compares (the
    // entry's box, and its number or the first eight units of its text), beside the index so
    // that checking a row in place reads no entry.
    struct Place {
        qint32 entry = -1;
        quint16 size = 0;  // of a text id, at most 0xffff (longer ones compare whole)
        IdKey::Kind kind = IdKey::None;
        quint64 head[2] = {0, 0};  // the number, or the text's first eight units zero-padded
        const void* box = nullptr;
    };
    static_assert(sizeof(Place) == 32);
    std::vector<Place> by_pos_;   // each position of rows (entry -1: none)
    std::vector<Place> by_next_;  // the same for the list being built
    quint32 mask_ = 15;
    quint32 gen_ = 1;  // the generation of rows

    // Whether id is the id of the place's entry. A box held by the entry is that text while it
    // lives; any other text compares by its units.
    [[gnu::always_inline]] bool holds(const Place& p, const Var& id) const {
        if (p.entry < 0) return false;
        if (id.is_int()) return p.kind == IdKey::Number && p.head[0] == quint64(id.to_int());
        const void* box = id.text_box();
        if (!box) return false;
        if (box == p.box) return true;
        if (p.kind != IdKey::Text) return false;
        const QString& t = id.text();
        const qsizetype n = t.size();
        if (n != p.size) return false;
        if (n <= 8) return same_units(t.constData(), p.head, n);
        return same_units(t.constData(), p.head, 8) && entries_[size_t(p.entry)].text == t;
    }

    // Short text ids compare from the entry alone, without reading either string.
    static bool matches(const Entry& c, const IdKey& key) {
        if (c.kind != key.kind) return false;
        if (key.kind == IdKey::Number) return c.number == key.number;
        if (c.text.size() != key.text.size() || c.head[0] != key.head[0] || c.head[1] != key.head[1]) return false;
        return key.text.size() <= 8 || c.text == key.text;
    }
    // The slot where key is or would go.
    quint32 slot_of(const IdKey& key) const {
        const quint32 hash = key.hash();
        for (quint32 i = hash & mask_;; i = (i + 1) & mask_) {
            const quint64 s = slots_[i];
            if (!s) return i;
            if (quint32(s >> 32) == hash && matches(entries_[size_t(quint32(s)) - 1], key)) return i;
        }
    }
    qint32 entry_in(quint32 slot) const {
        const quint64 s = slots_[slot];
        return s ? qint32(quint32(s)) - 1 : -1;
    }
    void reserve(qsizetype n) {
        const quint64 need = (quint64(entries_.size()) + quint64(n)) * 2;
        if (need <= quint64(mask_) + 1) return;
        quint32 count = mask_ + 1;
        while (quint64(count) < need) count *= 2;
        reslot(count);
    }
    void reslot(quint32 count) {
        slots_.assign(count, 0);
        mask_ = count - 1;
        for (size_t e = 0; e < entries_.size(); ++e) {
            quint32 i = entries_[e].hash & mask_;
            while (slots_[i]) i = (i + 1) & mask_;
            slots_[i] = (quint64(entries_[e].hash) << 32) | quint64(e + 1);
        }
    }
    // Keeps the entries of the list indexed alone.
    void compact() {
        const bool restart = gen_ > 0x7ffffff0u;  // generations start again
        std::vector<Entry> live;
        live.reserve(entries_.size() / 2 + 1);
        std::fill(by_pos_.begin(), by_pos_.end(), Place{});
        for (Entry& c : entries_) {
            if (c.gen != gen_) continue;
            if (restart) {
                c.gen = 1;
                c.prev_gen = 0;
            }
            live.push_back(std::move(c));
            if (size_t(live.back().pos) < by_pos_.size()) place(by_pos_[size_t(live.back().pos)], live.back(), qint32(live.size()) - 1);
        }
        if (restart) gen_ = 1;
        entries_.swap(live);
        quint32 count = 16;
        while (quint64(count) < quint64(entries_.size()) * 2 + 2) count *= 2;
        reslot(count);
    }
    static void place(Place& p, const Entry& c, qint32 e) {
        p.entry = e;
        p.kind = c.kind;
        p.size = quint16(std::min<qsizetype>(c.text.size(), 0xffff));
        if (c.kind == IdKey::Number) {
            p.head[0] = quint64(c.number);
            p.head[1] = 0;
        } else {
            p.head[0] = c.head[0];
            p.head[1] = c.head[1];
        }
        p.box = c.box;
    }
    void set_place(std::vector<Place>& places, qsizetype pos, qint32 e) {
        place(places[size_t(pos)], entries_[size_t(e)], e);
    }
    // Notes pos (in the list of gen) for key, in its entry e or, when -1, a new one in slot
    // (a reserve() made room for it). Answers the entry.
    // Notes pos (in the list of gen) in the entry e. Answers e.
    qint32 move_entry(qint32 e, qsizetype pos, quint32 gen) {
        Entry& c = entries_[size_t(e)];
        if (c.gen == gen) {  // a later row of the same list: the earlier one is no longer the id's
            std::vector<Place>& places = gen == gen_ ? by_pos_ : by_next_;
            if (size_t(c.pos) < places.size()) places[size_t(c.pos)] = Place{};
        } else if (c.gen + 1 == gen) {  // the list before: keep its position beside
            c.prev_pos = c.pos;
            c.prev_gen = c.gen;
        } else if (c.gen != gen) {
            c.prev_gen = 0;
        }
        c.pos = qint32(pos);
        c.gen = gen;
        return e;
    }
    qint32 put(quint32 slot, qint32 e, const IdKey& key, qsizetype pos, quint32 gen) {
        if (e >= 0) return move_entry(e, pos, gen);
        Entry c;
        c.kind = key.kind;
        c.hash = key.hash();
        c.number = key.number;
        if (key.kind == IdKey::Text) {
            c.text = key.source ? *key.source : key.text.toString();
            c.head[0] = key.head[0];
            c.head[1] = key.head[1];
        }
        c.box = key.box;
        if (key.box) c.pin = *key.id;
        c.pos = qint32(pos);
        c.gen = gen;
        entries_.push_back(std::move(c));
        slots_[slot] = (quint64(entries_.back().hash) << 32) | quint64(entries_.size());
        return qint32(entries_.size()) - 1;
    }
};

// A sent row that takes the place of the old row at pos.
struct SnapshotMerge::Replaced {
    qsizetype pos;
    Var row;
    bool lacking = false;  // a ship row still to be given the kept fields it lacks
};

namespace {

using RowIndex = SnapshotMerge::RowIndex;

bool any_stub(const Array& rows) {
    for (const Var& row : rows)
        if (is_stub(row)) return true;
    return false;
}

// The ship fields a sent row keeps from the row before when it lacks them.
constexpr const char* KEPT_NAMES[] = {"fitted", "stats", "slots"};
constexpr int KEPT = int(std::size(KEPT_NAMES));
constexpr unsigned ALL_KEPT = (1u << KEPT) - 1;

// The kept fields d has, a bit for each (in the order of kept_ship_keys()); with values, the
// address of each one's value too. One pass over d: parsed keys match the pooled ones by
// address, other keys are compared only when one of the same length matched none.
unsigned kept_in(const Dict& d, const Var** values = nullptr) {
    const QString* kept = SnapshotMerge::kept_ship_keys().constData();
    unsigned found = 0;
    for (const auto& [k, v] : d) {
        int hit = -1;
        for (int i = 0; i < KEPT && hit < 0; ++i)
            if (k.constData() == kept[i].constData() && k.size() == kept[i].size()) hit = i;
        for (int i = 0; i < KEPT && hit < 0; ++i)
            if (k.size() == kept[i].size() && k.front() == kept[i].front() && k == kept[i]) hit = i;
        if (hit < 0) continue;
        found |= 1u << hit;
        if (values) values[hit] = &v;
    }
    return found;
}

bool lacks_kept(const Dict& d) { return kept_in(d) != ALL_KEPT; }

// row with the kept fields it lacks copied from prev, where prev has them; row itself when
// prev has nothing to give (so it is not copied).
Var with_kept(const Var& row, const Var& prev) {
    const Var* given[KEPT] = {};
    const unsigned gives = kept_in(prev.dict(), given) & ~kept_in(row.dict());
    if (!gives) return row;
    const QString* kept = SnapshotMerge::kept_ship_keys().constData();
    Var out = row;
    Dict& w = out.dict_ref();
    w.reserve(w.size() + qsizetype(__builtin_popcount(gives)));  // one copy, with room for what it is given
    for (int i = 0; i < KEPT; ++i)
        if (gives & (1u << i)) w.append_new(kept[i]) = *given[i];
    return out;
}

// The rows of the list before, read in place or, when that list is the merge's alone, taken
// out of it: a row taken is moved, not copied, so its count is not touched.
class OldRows {
public:
    OldRows(const Array& rows, Var* own) : rows_(rows), own_(own) {
        if (own_) moved_to_.assign(size_t(rows.size()), -1);
    }
    // The row at pos, put at the end of out.
    void take(qsizetype pos, Array& out) {
        if (!own_) {
            // Copying a row counts a reference in its block: ask for the rows a little ahead.
            if (pos + AHEAD < rows_.size()) rows_.at(pos + AHEAD).prefetch();
            out.append(rows_.at(pos));
        } else if (moved_to_[size_t(pos)] >= 0) {
            out.append(Var(out.at(moved_to_[size_t(pos)])));  // a second stub for it
        } else {
            moved_to_[size_t(pos)] = qint32(out.size());
            out.append(std::move(own_[pos]));
        }
    }
    const Var& at(qsizetype pos, const Array& out) const {
        if (own_ && moved_to_[size_t(pos)] >= 0) return out.at(moved_to_[size_t(pos)]);
        return own_ ? own_[pos] : rows_.at(pos);
    }

private:
    static constexpr qsizetype AHEAD = 8;
    const Array& rows_;
    Var* own_;
    std::vector<qint32> moved_to_;
};

constexpr qsizetype AHEAD = 8;  // rows read ahead of the one resolved

// The rows of a message just parsed lie past the first cache levels: asks for the entries of
// the row a little ahead of at (a stub's two keys fill its first two lines).
inline void touch(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));  // GCC drops the builtin here
#else
    __builtin_prefetch(p);
#endif
}

// Asks for the block of a dictionary: its header and every line of its entries.
inline void touch_dict(const Var& v) {
    if (!v.is_dict() || v.dict().empty()) return;
    const char* from = reinterpret_cast<const char*>(v.dict().begin());
    const char* to = reinterpret_cast<const char*>(v.dict().end());
    touch(from - 1);
    for (const char* p = from; p < to; p += 64) touch(p);
    touch(to - 1);
}

inline void read_ahead(const Var* at, const Var* end) {
    if (end - at > AHEAD && at[AHEAD].is_dict()) {
        const char* entries = reinterpret_cast<const char*>(at[AHEAD].dict().begin());
        __builtin_prefetch(entries);
        __builtin_prefetch(entries + 2 * sizeof(Dict::Entry) - 1);
    }
}

// A message row's id (NONE when it has none) and whether it is a stub, in one pass over its
// keys; parsed keys match by address.
inline const Var& id_and_stub(const Dict& d, bool* stub) {
    if (d.size() == 2) {  // a parsed stub: {"same": .., "id": ..}, its keys the pooled ones
        const Dict::Entry* e = d.begin();
        if (e[0].first.constData() == K_SAME.constData() && e[1].first.constData() == K_ID.constData() &&
            e[0].first.size() == K_SAME.size() && e[1].first.size() == K_ID.size()) {
            *stub = true;
            return e[1].second;
        }
    }
    const Var* id = &NONE;
    *stub = false;
    for (const auto& [k, v] : d) {
        if (same_key(k, K_ID)) id = &v;
        else if (same_key(k, K_SAME)) *stub = true;
    }
    return *id;
}

// rows from the row at from on, with the stubs resolved through the index of the list before
// and, with keep, ship rows given the kept fields they lack, put at the end of out; notes their
// positions in the index (started for the whole message, its rows before from noted already).
// A stub without a previous row is left out and sets *lost. Returns how many rows had an id.
qsizetype resolve(const Array& rows, qsizetype from, RowIndex& index, OldRows& old, bool keep, bool* lost,
                  Array* out) {
    qsizetype ids = 0;
    qsizetype expect = from;  // where the next row most likely was in the list before
    const Var* const end = rows.end();
    for (const Var* at_row = rows.begin() + from; at_row != end; ++at_row) {
        const Var& row = *at_row;
        read_ahead(at_row, end);
        if (!row.is_dict()) {
            out->append(row);
            continue;
        }
        const Dict& d = row.dict();
        bool stub = false;
        const Var* id = &id_and_stub(d, &stub);
        // Most rows come where they were: such a row is found in place, by its number, the
        // shared text box seen last time, or its units, without a search.
        const qint32 known = index.find_in_place(*id, expect);
        if (known >= 0) {
            index.refresh(expect, *id);
            if (stub) {
                old.take(expect, *out);
            } else {
                out->append(!keep || !lacks_kept(d) ? row : with_kept(row, old.at(expect, *out)));
            }
            index.note_next(known, out->size() - 1);
            ++ids;
            ++expect;
            continue;
        }
        IdKey key(*id);
        const bool named = key.kind != IdKey::None;
        quint32 slot = 0;
        const qint32 e = named ? index.find_entry(key, expect, &slot) : -1;
        const qsizetype at = index.old_pos(e);
        if (at >= 0) expect = at + 1;
        if (stub) {
            if (at < 0) {
                *lost = true;
                continue;
            }
            old.take(at, *out);
        } else {
            out->append(at < 0 || !keep || !lacks_kept(d) ? row : with_kept(row, old.at(at, *out)));
        }
        if (named) {
            index.note_next(e, slot, key, out->size() - 1);
            ++ids;
        }
    }
    return ids;
}

using Replaced = SnapshotMerge::Replaced;

// How many leading rows of the message stand where their rows stood in old (a list a panel
// holds too): each a stub or a sent row whose id is plainly that of old's row at its position
// (find_in_place). The sent ones among them go to *sent, with the kept fields they lack.
qsizetype in_place_run(const Array& rows, RowIndex& index, const Array& old, bool keep,
                       std::vector<Replaced>* sent) {
    const qsizetype n = std::min({rows.size(), old.size(), index.places()});
    const Var* const begin = rows.begin();
    const Var* const end = begin + n;
    const QChar* const same_at = K_SAME.constData();
    const QChar* const id_at = K_ID.constData();
    const qsizetype same_size = K_SAME.size(), id_size = K_ID.size();
    qsizetype run = n;
    bool lacking = false;
    for (const Var* at_row = begin; at_row != end; ++at_row) {
        read_ahead(at_row, end);
        const qsizetype pos = at_row - begin;
        if (!at_row->is_dict()) {
            run = pos;
            break;
        }
        const Dict& d = at_row->dict();
        const Dict::Entry* e = d.begin();
        // A parsed stub: {"same": .., "id": ..}, its keys the pooled ones.
        const bool parsed_stub = d.size() == 2 && e[0].first.constData() == same_at && e[1].first.constData() == id_at &&
                                 e[0].first.size() == same_size && e[1].first.size() == id_size;
        bool stub = parsed_stub;
        const Var& id = parsed_stub ? e[1].second : id_and_stub(d, &stub);
        if (!index.in_place(id, pos)) {
            run = pos;
            break;
        }
        index.refresh(pos, id);
        if (!stub) {
            sent->push_back({pos, *at_row, keep && lacks_kept(d)});
            lacking = lacking || sent->back().lacking;
        }
    }
    if (lacking) {
        // The old rows that give kept fields lie apart: ask for all of them, then copy.
        for (const Replaced& r : *sent)
            if (r.lacking) touch_dict(old.at(r.pos));
        for (Replaced& r : *sent) {
            if (!r.lacking) continue;
            r.row = with_kept(r.row, old.at(r.pos));
            r.lacking = false;
        }
    }
    return run;
}

}  // namespace

SnapshotMerge::SnapshotMerge() : indexes_(std::make_unique<RowIndex[]>(size_t(stub_keys().size()))) {}
SnapshotMerge::~SnapshotMerge() = default;

const QStringList& SnapshotMerge::stub_keys() {
    static const QStringList keys{QStringLiteral("ships"), QStringLiteral("npcs"), QStringLiteral("blips")};
    return keys;
}

const QStringList& SnapshotMerge::kept_ship_keys() {
    // Pooled, as parsed keys are, so that a row's keys match them by address.
    static const QStringList keys = [] {
        QStringList out;
        for (const char* name : KEPT_NAMES) out << engine::json::pooled_key(name);
        return out;
    }();
    return keys;
}

QString SnapshotMerge::id_text(const Var& id) {
    switch (id.kind()) {
    case Var::Kind::Text: return id.to_text();
    case Var::Kind::Int: return QString::number(id.to_int());
    case Var::Kind::Float: {
        qint64 n = 0;
        if (whole_number(id.to_float(), &n)) return QString::number(n);
        return QString::number(id.to_float(), 'g', 17);
    }
    case Var::Kind::Bool: return id.to_bool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString();
    }
}

Array SnapshotMerge::merge_stubs(const Array& rows, const Var& old_rows, bool* broken) {
    if (!any_stub(rows)) return rows;
    RowIndex index;
    index.build(old_rows);
    OldRows old(index.rows, nullptr);
    bool lost = false;
    Array out;
    out.reserve(rows.size());
    index.start_next(rows.size());
    resolve(rows, 0, index, old, false, &lost, &out);
    if (broken && lost) *broken = true;
    return out;
}

void SnapshotMerge::keep_ship_fields(Array& ships, const Var& old_ships) {
    bool lacking = false;
    for (const Var& row : ships) {
        if (row.is_dict() && lacks_kept(row.dict())) {
            lacking = true;
            break;
        }
    }
    if (!lacking) return;
    RowIndex old;
    old.build(old_ships);
    for (qsizetype i = 0; i < ships.size(); ++i) {
        const Var& row = ships.at(i);
        if (!row.is_dict() || !lacks_kept(row.dict())) continue;
        const qsizetype at = old.old_pos(old.find_entry(IdKey(row_id(row))));
        if (at < 0) continue;
        const Var& prev = old.rows.at(at);
        if (!prev.same(row)) ships[i] = with_kept(row, prev);
    }
}

bool SnapshotMerge::other_pilot(const Dict& snap, const Dict& msg) {
    const Var& now = snap.value(K_NAME);
    const Var& next = msg.value(K_NAME);
    if (!now.is_text() || !next.is_text()) return false;
    QString a = now.to_text(), b = next.to_text();
    return !a.isEmpty() && !b.isEmpty() && a != b;
}

bool SnapshotMerge::apply(Dict& snap, const Dict& msg) {
    bool whole = true;
    snap.reserve(snap.size() + msg.size());
    const QStringList& stubbed = stub_keys();
    for (auto it = msg.begin(); it != msg.end(); ++it) {
        const QString& key = it->first;
        const Var& value = it->second;
        const qsizetype which = value.is_array() ? stubbed.indexOf(key) : -1;
        if (which < 0) {
            snap.insert(key, value);
            continue;
        }
        RowIndex& index = indexes_[size_t(which)];
        const Array& rows = value.array();
        const bool ships = key == K_SHIPS;
        bool work = false;  // a stub, or a ship row that lacks a kept field
        for (const Var& row : rows) {
            if (!row.is_dict()) continue;
            const Dict& d = row.dict();
            if (d.contains(K_SAME) || (ships && lacks_kept(d))) {
                work = true;
                break;
            }
        }
        if (!work) {
            index.clear();  // made again from this list when a stub comes for it
            snap.insert(key, value);
            continue;
        }
        if (!index.serves(snap.value(key))) {
            index.build(snap.value(key));
            ++rebuilds_;
        }
        // When nothing but the snapshot holds the list before, its rows move to the new list
        // instead of being shared with the list about to go.
        index.rows = Array();
        Var& current = snap.ref(key);
        const bool alone = current.is_array() && current.array().isDetached();
        Array out;
        // While the message's rows stand where theirs stood, the new list is the list before
        // with the sent rows put in: changed in place when nothing else holds it, else a copy
        // (one tight pass).
        sent_.clear();
        const qsizetype from = in_place_run(rows, index, current.array(), ships, &sent_);
        if (from == rows.size() && from == current.array().size()) {
            if (!alone) {
                out = current.array();
                out.detach();
                current = Var(std::move(out));
            }
            Var* items = current.array_ref().data();
            for (Replaced& r : sent_) items[r.pos] = std::move(r.row);
            sent_.clear();
            index.keep(current.array());
            continue;
        }
        out.reserve(rows.size());
        index.start_next(rows.size());
        if (from > 0) {  // the rows in place so far, then the rest by id
            const Array& before = current.array();
            auto next = sent_.begin();
            for (qsizetype pos = 0; pos < from; ++pos) {
                if (next != sent_.end() && next->pos == pos) out.append(std::move((next++)->row));
                else out.append(before.at(pos));
                index.note_in_place(pos);
            }
            sent_.clear();
        }
        OldRows old(current.array(), alone ? current.array_ref().data() : nullptr);
        bool lost = false;
        const qsizetype ids = from + resolve(rows, from, index, old, ships, &lost, &out);
        if (lost) whole = false;
        index.finish(out, ids);
        current = Var(std::move(out));
    }
    return whole;
}

bool SnapshotMerge::merge(Dict& snap, const Dict& msg) {
    thread_local SnapshotMerge merger;
    return merger.apply(snap, msg);
}
