#include "engine/json.h"

#include "engine/block_ahead.h"

#include <simdjson.h>

#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {

// The reader's access to the blocks of the values it makes: each container in one block of
// its exact size, written in place into a null value.
struct detail::Building {
    static Dict::Data* data_of(Dict& d) { return d.d_; }
    static Dict::Data* dict(Var* out, qsizetype n)
    {
        Dict::Data* d = Dict::Data::allocate(n);
        out->dict_.d_ = d;
        out->kind_ = Var::Kind::Dict;
        return d;
    }
    static Dict& dict_of(Var* out) { return out->dict_; }
    static Array::Data* array_data(Var* out) { return out->array_.d_; }
    // Moves the entries of out's dictionary (being built, its own) into a block of room
    // for n.
    static Dict::Data* regrow_dict(Var* out, qsizetype n)
    {
        Dict::Data* old = out->dict_.d_;
        Dict::Data* d = Dict::Data::allocate(n);
        std::memcpy(static_cast<void*>(d->entries()), old->entries(), size_t(old->size) * sizeof(Dict::Entry));
        d->size = old->size;
        Dict::Data::deallocate(old);
        out->dict_.d_ = d;
        return d;
    }
    static Array::Data* regrow_array(Var* out, qsizetype n)
    {
        Array::Data* old = out->array_.d_;
        Array::Data* d = Array::allocate(n);
        std::memcpy(static_cast<void*>(d->items()), old->items(), size_t(old->size) * sizeof(Var));
        d->size = old->size;
        Array::deallocate(old);
        out->array_.d_ = d;
        return d;
    }
    // A new entry for key at the end of out's dictionary (being built, its own), its value
    // null; a full block moves to one twice its size.
    static Var* append_entry(Var* out, const QString& key)
    {
        Dict::Data* d = out->dict_.d_;
        if (d->size == d->capacity) [[unlikely]]
            d = regrow_dict(out, qsizetype(d->capacity) * 2);
        Var* slot = &(new (d->entries() + d->size) Dict::Entry(key, Var()))->second;
        d->size += 1;
        return slot;
    }
    // The same for an item at the end of out's array.
    static Var* append_item(Var* out)
    {
        Array::Data* d = out->array_.d_;
        if (d->size == d->capacity) [[unlikely]]
            d = regrow_array(out, qsizetype(d->capacity) * 2);
        Var* slot = new (d->items() + d->size) Var();
        d->size += 1;
        return slot;
    }
    static Array::Data* array(Var* out, qsizetype n)
    {
        Array::Data* d = Array::allocate(n);
        out->array_.d_ = d;
        out->kind_ = Var::Kind::Array;
        return d;
    }
    static void text(Var* out, detail::TextBox* box)
    {
        out->t_ = box;
        out->kind_ = Var::Kind::Text;
    }
    static void integer(Var* out, qint64 v)
    {
        out->i_ = v;
        out->kind_ = Var::Kind::Int;
    }
    static void real(Var* out, double v)
    {
        out->f_ = v;
        out->kind_ = Var::Kind::Float;
    }
    static void boolean(Var* out, bool v)
    {
        out->i_ = 0;
        out->b_ = v;
        out->kind_ = Var::Kind::Bool;
    }
};

}  // namespace engine

namespace engine::json {

namespace dom = simdjson::dom;

namespace {

// Writes code point c as UTF-8 at o; answers the byte after it.
[[gnu::always_inline]] inline char* put_utf8(char32_t c, char* o)
{
    if (c < 0x80) {
        *o++ = char(c);
    } else if (c < 0x800) {
        *o++ = char(0xc0 | (c >> 6));
        *o++ = char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        *o++ = char(0xe0 | (c >> 12));
        *o++ = char(0x80 | ((c >> 6) & 0x3f));
        *o++ = char(0x80 | (c & 0x3f));
    } else {
        *o++ = char(0xf0 | (c >> 18));
        *o++ = char(0x80 | ((c >> 12) & 0x3f));
        *o++ = char(0x80 | ((c >> 6) & 0x3f));
        *o++ = char(0x80 | (c & 0x3f));
    }
    return o;
}

QString to_qstring(std::string_view s)
{
    // A text that begins with U+FEFF keeps it: fromUtf8 would drop it as a byte order mark.
    if (s.size() >= 3 && s[0] == '\xEF' && s[1] == '\xBB' && s[2] == '\xBF') {
        QStringDecoder whole(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return whole.decode(QByteArrayView(s.data(), qsizetype(s.size())));
    }
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

quint64 load8(const char* p)
{
    quint64 w;
    std::memcpy(&w, p, 8);
    return w;
}
quint32 load4(const char* p)
{
    quint32 w;
    std::memcpy(&w, p, 4);
    return w;
}

// A hash of a short string (at most 32 bytes are looked at: the first and last sixteen).
[[gnu::always_inline]] inline quint64 short_hash(const char* p, size_t n)
{
    quint64 a, b;
    if (n >= 16) {
        a = load8(p) ^ (load8(p + n - 16) * 0x9e3779b97f4a7c15ull);
        b = load8(p + 8) ^ (load8(p + n - 8) * 0xc2b2ae3d27d4eb4full);
    } else if (n >= 8) {
        a = load8(p);
        b = load8(p + n - 8);
    } else if (n >= 4) {
        a = load4(p);
        b = load4(p + n - 4);
    } else {
        a = n ? quint8(p[0]) | quint32(quint8(p[n / 2])) << 8 | quint32(quint8(p[n - 1])) << 16 : 0;
        b = 0;
    }
    quint64 h = (a ^ n) * 0xff51afd7ed558ccdull;
    h ^= (b + (h >> 31)) * 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 29);
}

// A slot for hash h in a table of mask + 1 slots (a power of two): from the high bits of a
// multiple of h, as the low bits of short_hash() alone cluster for texts that share a prefix
// ("npc-0001", "npc-0002", ...).
[[gnu::always_inline]] inline size_t home(quint64 h, size_t mask)
{
    return size_t((h * 0x9e3779b97f4a7c15ull) >> 40) & mask;
}

// The bytes of a short string of each length up to 16, as masks of its two words.
struct Masks {
    quint64 lo, hi;
};
struct MaskTable {
    Masks of[17] = {};
    constexpr MaskTable()
    {
        for (size_t n = 0; n <= 16; ++n) {
            of[n].lo = n >= 8 ? ~quint64(0) : (quint64(1) << (8 * n)) - 1;
            of[n].hi = n >= 16 ? ~quint64(0) : n <= 8 ? 0 : (quint64(1) << (8 * (n - 8))) - 1;
        }
    }
};
constexpr MaskTable SHORT_MASKS;

// Whether the n bytes at p are the n bytes at padded, which holds zeros past them up to 16
// bytes. p may be read up to 16 bytes past its end (the parser pads its strings).
[[gnu::always_inline]] inline bool same_short(const char* p, const char* padded, size_t n)
{
    if (n > 16)
        return std::memcmp(p, padded, n) == 0;
    const Masks& m = SHORT_MASKS.of[n];
    return (((load8(p) ^ load8(padded)) & m.lo) | ((load8(p + 8) ^ load8(padded + 8)) & m.hi)) == 0;
}

// A text box for the bytes of a parsed string.
detail::TextBox* make_text(std::string_view s)
{
    // Every byte or-ed together, eight at a time: a branch-free pass.
    const char* p = s.data();
    size_t n = s.size();
    quint64 bits = 0;
    for (; n >= 8; p += 8, n -= 8)
        bits |= load8(p);
    for (; n > 0; ++p, --n)
        bits |= quint8(*p);
    if (bits & 0x8080808080808080ull)
        return detail::TextBox::make(to_qstring(s));
    return detail::TextBox::make_ascii(s.data(), qsizetype(s.size()));
}

// The longest interned string, in UTF-8 bytes.
constexpr size_t INTERNED_MOST = 64;

// One interned string: made once per run and never freed, so its text is a QString over raw
// data that copies and drops without any reference count. Its id is small and dense.
struct Interned {
    detail::TextBox box;  // the text, never counted
    quint32 id;
    quint32 length;  // UTF-8 bytes
    // The bytes' length when they stand for themselves inside a JSON string (no backslash or
    // quote among them), else none that a string has.
    quint32 raw_length;
    char bytes[8];  // the UTF-8 bytes, zero-padded to at least 16 (the record runs on)

    const QString& text() const { return box.text; }
    bool is(const char* p, size_t n) const { return length == n && same_short(p, bytes, n); }
    // Whether the JSON string whose text starts at p is this one, unescaped.
    bool whole_at(const char* p) const
    {
        return raw_length <= INTERNED_MOST && p[raw_length] == '"' && same_short(p, bytes, raw_length);
    }
};

// A bounded set of interned strings (by their text, all of them together); past the bound
// strings are ordinary ones. The keys of the protocol are a few hundred; texts that repeat
// (kinds, relations, names seen again) share a second pool.
class Pool {
public:
    static constexpr size_t MAX_LENGTH = INTERNED_MOST;

    explicit Pool(qsizetype budget) : budget_(budget) {}

    // Every interned string points into its pool: the pools live for the whole run.
    static Pool& keys()
    {
        static Pool* pool = new Pool(qsizetype(1) << 20);
        return *pool;
    }
    static Pool& texts()
    {
        static Pool* pool = new Pool(qsizetype(1) << 18);
        return *pool;
    }

    // The string's record, or null when it is too long or the pool is full.
    const Interned* intern(std::string_view s)
    {
        if (s.size() > MAX_LENGTH)
            return nullptr;
        std::lock_guard lock(mutex_);
        auto it = known_.find(s);
        if (it != known_.end())
            return it->second;
        const QString text = to_qstring(s);
        if (text.isEmpty() || used_ + text.size() > budget_)
            return nullptr;  // an empty text stays an ordinary (empty, not null) string
        if (text.size() > room_) {
            room_ = 4096;
            chunk_ = new char16_t[size_t(room_)];
        }
        std::memcpy(chunk_, text.constData(), size_t(text.size()) * 2);
        void* block = ::operator new(sizeof(Interned) + std::max<size_t>(s.size(), 16));
        auto* rec = new (block) Interned{
            {1, 1, QString::fromRawData(reinterpret_cast<const QChar*>(chunk_), text.size())},
            quint32(count_++), quint32(s.size()),
            s.find_first_of("\\\"") == std::string_view::npos ? quint32(s.size()) : ~quint32(0), {}};
        std::memset(rec->bytes, 0, std::max<size_t>(s.size(), 16));
        std::memcpy(rec->bytes, s.data(), s.size());
        chunk_ += text.size();
        room_ -= text.size();
        used_ += text.size();
        known_.emplace(std::string_view(rec->bytes, s.size()), rec);
        return rec;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string_view, const Interned*> known_;
    qsizetype budget_;
    qsizetype count_ = 0;
    char16_t* chunk_ = nullptr;
    qsizetype room_ = 0;
    qsizetype used_ = 0;
};
using KeyRec = Interned;

// The short texts met again are shared. This thread's table of them (open addressing; each
// slot the text's bytes and its box) is looked up first. A text not in it is marked in a filter
// of texts seen, and shared when the filter says it was seen before, so that a text met once
// costs no room. A shared text is interned while the pool has room, else a counted box the
// table holds a reference to (each hit counts one more). Once the table is full, a text met
// again takes the place of one not met since the hand that goes round the slots last passed
// it, so that the texts of the last messages are the ones shared, however many came before.
// The filter starts again once a quarter of its bits are set; a false "seen" shares a text met
// once, which costs a slot.
class TextCache {
public:
    static constexpr size_t MAX_LENGTH = 22;

    [[gnu::always_inline]] detail::TextBox* get(std::string_view s)
    {
        if (s.size() > MAX_LENGTH)
            return make_text(s);
        return get(s, short_hash(s.data(), s.size()));
    }

    // get() for a short text (at most MAX_LENGTH bytes) whose short_hash() is h.
    [[gnu::always_inline]] detail::TextBox* get(std::string_view s, quint64 h)
    {
        Slot* slots = slots_.get();
        size_t i = home(h, mask_);
        for (;; i = (i + 1) & mask_) {
            Slot& slot = slots[i];
            if (slot.length == s.size() && same_short(s.data(), slot.bytes, s.size())) {
                const quint8 flags = slot.flags;
                if (flags == USED) [[likely]]  // interned, and marked since the hand passed
                    return slot.box;
                if (!(flags & USED))
                    slot.flags = flags | USED;
                if (flags & COUNTED)
                    slot.box->ref.ref();
                return slot.box;
            }
            if (slot.length == EMPTY)
                return miss(s, h, i);
        }
    }

private:
    // s is not in the table; i is the empty slot where it would go.
    [[gnu::noinline]] detail::TextBox* miss(std::string_view s, quint64 h, size_t i)
    {
        if (s.empty() || !seen_before(h))
            return make_text(s);
        detail::TextBox* box = nullptr;
        if (!pool_full_) {
            if (const Interned* rec = Pool::texts().intern(s))
                box = const_cast<detail::TextBox*>(&rec->box);
            else
                pool_full_ = true;  // texts interned so far are still found there, later ones counted
        }
        const bool counted = !box;
        if (counted) {
            box = make_text(s);
            box->ref.ref();  // the table's
        }
        if (full_) {
            evict();
            for (i = home(h, mask_); slots_[i].length != EMPTY; i = (i + 1) & mask_) {
            }
        }
        put(slots_[i], s, box, counted);
        if (!full_ && ++count_ * 2 > mask_ + 1) {
            if (mask_ + 1 < MAX_SLOTS)
                grow();
            else
                full_ = true;  // from now on a text comes in for another
        }
        return box;
    }

    // Empties the next slot from the hand on whose text was not met since the hand last came
    // by (clearing the mark of those that were), and moves the slots after it that may go back
    // toward their home (no slot is then past an empty one on its way).
    void evict()
    {
        size_t j = hand_;
        for (;; j = (j + 1) & mask_) {
            Slot& slot = slots_[j];
            if (slot.length == EMPTY)
                continue;
            if (!(slot.flags & USED))
                break;
            slot.flags &= ~USED;
        }
        hand_ = (j + 1) & mask_;
        if (slots_[j].flags & COUNTED)
            slots_[j].box->release();
        for (size_t k = (j + 1) & mask_; slots_[k].length != EMPTY; k = (k + 1) & mask_) {
            const size_t at = home(short_hash(slots_[k].bytes, slots_[k].length), mask_);
            const bool stays = j < k ? j < at && at <= k : j < at || at <= k;
            if (!stays) {
                slots_[j] = slots_[k];
                j = k;
            }
        }
        slots_[j] = Slot();
    }

    static constexpr quint8 EMPTY = 0xff;
    static constexpr quint8 COUNTED = 1;  // the box is counted, one reference the table's (else interned)
    static constexpr quint8 USED = 2;     // met since the hand last passed
    struct Slot {
        quint8 length = EMPTY;
        char bytes[MAX_LENGTH];  // zero-padded past the length
        quint8 flags = 0;        // COUNTED, USED
        detail::TextBox* box = nullptr;
    };
    static_assert(sizeof(Slot::bytes) >= 16 && sizeof(Slot) == 32);
    static constexpr size_t FIRST_SLOTS = 1024;
    // At most this many slots (half of them used): a larger table is a cache miss a look-up,
    // dearer than the plain text it saves.
    static constexpr size_t MAX_SLOTS = 16384;
    static constexpr size_t FILTER_BITS = size_t(1) << 16;

    struct FreeSlots {
        void operator()(Slot* p) const { std::free(p); }
    };
    using Slots = std::unique_ptr<Slot[], FreeSlots>;
    // A table of count empty slots, on cache lines of their own (a look-up reads one line).
    static Slots make_slots(size_t count)
    {
        void* p = std::aligned_alloc(64, count * sizeof(Slot));
        if (!p)
            throw std::bad_alloc();
        Slot* slots = static_cast<Slot*>(p);
        for (size_t i = 0; i < count; ++i)
            new (slots + i) Slot();
        return Slots(slots);
    }
    Slots slots_ = make_slots(FIRST_SLOTS);
    size_t mask_ = FIRST_SLOTS - 1;
    size_t count_ = 0;
    bool full_ = false;
    bool pool_full_ = false;
    size_t hand_ = 0;  // where the next slot to give up is looked for
    // (When the thread ends, counted boxes still in the table keep its reference, as interned
    // ones are never freed.)
    std::unique_ptr<quint64[]> filter_ = std::make_unique<quint64[]>(FILTER_BITS / 64);
    size_t filter_set_ = 0;

    static void put(Slot& slot, std::string_view s, detail::TextBox* box, bool counted)
    {
        slot.length = quint8(s.size());
        std::memset(slot.bytes, 0, sizeof slot.bytes);
        std::memcpy(slot.bytes, s.data(), s.size());
        slot.flags = USED | (counted ? COUNTED : 0);
        slot.box = box;
    }

    // Whether the filter had the text of hash h; marks it when not.
    bool seen_before(quint64 h)
    {
        bool seen = true;
        const quint64 mixed = h * 0xc2b2ae3d27d4eb4full;
        for (const unsigned bit : {unsigned(mixed >> 48) & (FILTER_BITS - 1), unsigned(mixed >> 32) & (FILTER_BITS - 1)}) {
            quint64& word = filter_[bit / 64];
            const quint64 mask = quint64(1) << (bit % 64);
            if (!(word & mask)) {
                seen = false;
                word |= mask;
                ++filter_set_;
            }
        }
        if (filter_set_ > FILTER_BITS / 4) {
            std::memset(filter_.get(), 0, FILTER_BITS / 8);
            filter_set_ = 0;
        }
        return seen;
    }

    void grow()
    {
        const size_t count = (mask_ + 1) * 2;
        Slots fresh = make_slots(count);
        for (size_t s = 0; s <= mask_; ++s) {
            const Slot& slot = slots_[s];
            if (slot.length == EMPTY)
                continue;
            size_t i = home(short_hash(slot.bytes, slot.length), count - 1);
            while (fresh[i].length != EMPTY)
                i = (i + 1) & (count - 1);
            fresh[i] = slot;
        }
        slots_ = std::move(fresh);
        mask_ = count - 1;
    }
};

// One parser, one padded input buffer and the caches per thread, reused line after line.
//
// Keys: the i-th key of an object is first guessed to be the i-th key of the last object met
// under the same parent key (rows of one list share their keys), or of the last one before it
// that differed there (a list of full rows and stubs), then looked up in a small
// cache by hash, then in the pool. Each interned key keeps the stamp of the last object that
// had it; only a stamp at or past the open object's own (it or an object inside it had the key)
// makes the object search its keys, so a repeated key is found without searching on every key.
struct ParseState {
    dom::parser parser;
    std::string buffer;
    TextCache texts;
    // By context (as guesses): how many fields the last object had, and items the last array.
    std::vector<quint32> object_sizes, array_sizes;
    static quint32 expected(const std::vector<quint32>& sizes, quint32 context)
    {
        return context < sizes.size() ? sizes[context] : 0;
    }
    static void remember(std::vector<quint32>& sizes, quint32 context, qint32 n)
    {
        if (context >= sizes.size())
            sizes.resize(std::max<size_t>(context + 1, sizes.size() * 2), 0);
        sizes[context] = quint32(n);
    }
    static constexpr size_t KEY_SLOTS = 4096;
    std::unique_ptr<const KeyRec*[]> key_slots = std::make_unique<const KeyRec*[]>(KEY_SLOTS);
    struct Guess {
        const KeyRec* last = nullptr;
        const KeyRec* other = nullptr;  // what last replaced
    };
    std::vector<std::vector<Guess>> guesses;  // by parent key id + 1 (0: no parent key)
    std::vector<quint32> stamps;              // by key id: the object that last had it
    quint32 object = 0;

    [[gnu::always_inline]] const KeyRec* key(std::string_view s, quint32 context, size_t i)
    {
        std::vector<Guess>& guess = guesses[context];
        if (i < guess.size()) {
            const Guess& g = guess[i];
            if (g.last && g.last->is(s.data(), s.size()))
                return g.last;
            if (g.other && g.other->is(s.data(), s.size()))
                return g.other;
        }
        const KeyRec*& slot = key_slots[home(short_hash(s.data(), s.size()), KEY_SLOTS - 1)];
        const KeyRec* rec = slot && slot->is(s.data(), s.size()) ? slot : Pool::keys().intern(s);
        if (!rec)
            return nullptr;
        slot = rec;
        if (rec->id >= stamps.size()) {
            stamps.resize(std::max<size_t>(rec->id + 1, stamps.size() * 2), 0);
            guesses.resize(stamps.size() + 1);
        }
        std::vector<Guess>& own = guesses[context];  // the resize may have moved it
        if (i >= own.size())
            own.resize(i + 1);
        own[i].other = own[i].last;
        own[i].last = rec;
        return rec;
    }

    // Stamps grow through a document, so every object read while an object is open (its
    // descendants) has a larger stamp than it; they start again between documents.
    quint32 next_object() { return ++object; }
    void start_document()
    {
        if (object > 0x7fffffffu) {
            std::fill(stamps.begin(), stamps.end(), 0);
            object = 0;
        }
    }

    ParseState() : guesses(1) {}
};

ParseState& parse_state()
{
    thread_local ParseState state;
    return state;
}

using detail::Building;

// Builds Var from the parsed document, in document order.
class Reader {
public:
    explicit Reader(ParseState& state) : state_(state) {}
    bool too_deep = false;

    // Writes e into out (null) when it is a scalar, and says whether it was: the loops below
    // read their scalars in place, without a call of read() for each.
    [[gnu::always_inline]] bool scalar(dom::element e, Var* out)
    {
        switch (e.type()) {
        case dom::element_type::STRING: {
            const std::string_view s = e.get_string().value_unsafe();
            Building::text(out, state_.texts.get(s));
            return true;
        }
        case dom::element_type::INT64:
            Building::integer(out, qint64(e.get_int64().value_unsafe()));
            return true;
        case dom::element_type::UINT64:  // above the qint64 range
            Building::real(out, double(e.get_uint64().value_unsafe()));
            return true;
        case dom::element_type::DOUBLE:
            Building::real(out, e.get_double().value_unsafe());
            return true;
        case dom::element_type::BOOL:
            Building::boolean(out, e.get_bool().value_unsafe());
            return true;
        case dom::element_type::NULL_VALUE:
            return true;
        default:
            return false;
        }
    }

    // depth is the nesting of the container holding e; context is the id + 1 of the key the
    // value sits under (the list's, for a row of a list), 0 for none. out is null.
    bool read(dom::element e, int depth, Var* out, quint32 context)
    {
        switch (e.type()) {
        case dom::element_type::OBJECT: {
            if (depth >= MAX_DEPTH)
                return too_deep = true, false;
            dom::object object = e.get_object().value_unsafe();
            auto* d = Building::dict(out, qsizetype(object.size()));  // data of its own when empty
            const quint32 stamp = state_.next_object();
            size_t i = 0;
            for (dom::key_value_pair field : object) {
                const KeyRec* rec = state_.key(field.key, context, i++);
                Var* slot;
                if (rec && state_.stamps[rec->id] < stamp && d->size < Dict::SMALL) {
                    // The common case: a key not yet in this object, no index to keep.
                    state_.stamps[rec->id] = stamp;
                    slot = &(new (d->entries() + d->size) Dict::Entry(rec->text(), Var()))->second;
                    d->size += 1;
                } else {
                    Dict& dict = Building::dict_of(out);
                    if (!rec) {
                        slot = &dict.ref(to_qstring(field.key));
                        if (!slot->is_null())
                            *slot = Var();  // a repeated key: the last one wins whole
                    } else if (state_.stamps[rec->id] >= stamp) {
                        // This object or one inside it had the key: search, as it may be repeated.
                        state_.stamps[rec->id] = stamp;
                        slot = &dict.ref(rec->text());
                        *slot = Var();
                    } else {
                        state_.stamps[rec->id] = stamp;
                        slot = &dict.append_new(rec->text());
                    }
                    d = Building::data_of(dict);
                }
                if (!scalar(field.value, slot) && !read(field.value, depth + 1, slot, rec ? rec->id + 1 : 0))
                    return false;
            }
            return true;
        }
        case dom::element_type::ARRAY: {
            if (depth >= MAX_DEPTH)
                return too_deep = true, false;
            dom::array array = e.get_array().value_unsafe();
            auto* d = Building::array(out, qsizetype(array.size()));  // data of its own when empty
            Var* slot = d->items();
            for (dom::element item : array) {
                new (slot) Var();
                d->size += 1;
                if (!scalar(item, slot) && !read(item, depth + 1, slot, context))
                    return false;
                ++slot;
            }
            return true;
        }
        default:
            return scalar(e, out);
        }
    }

private:
    ParseState& state_;
};

bool json_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether any of the n bytes at p (n at most 16; p readable 16 bytes on) is a backslash.
[[gnu::always_inline]] inline bool short_has_backslash(const char* p, size_t n)
{
    constexpr quint64 ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    constexpr quint64 slashes = ones * quint8('\\');
    const Masks& m = SHORT_MASKS.of[n];
    const quint64 a = load8(p) ^ slashes, b = load8(p + 8) ^ slashes;
    // A zero byte in a or b (within the length) is a backslash.
    return ((((a - ones) & ~a & highs) & m.lo) | (((b - ones) & ~b & highs) & m.hi)) != 0;
}

// Builds Var straight from the first stage's structural positions (the place of every
// bracket, colon and comma, and the first byte of every scalar), with no document in
// between. It reads valid JSON the way Reader reads the parsed document, and gives up on
// anything else or anything unusual (a fault, an escape it does not take, a number beyond
// the usual forms, nesting past MAX_DEPTH, a large object with keys past the pool), so that
// the parser's own path then reads it, or reports it, as before.
class Walker {
public:
    Walker(ParseState& state, const char* buf, const uint32_t* at, uint32_t count)
        : state_(state), buf_(buf), at_(at), end_(at + count)
    {
    }

    // Reads the one container the text holds.
    bool root(Var* out)
    {
        const char c = buf_[*at_];
        if (!(c == '{' ? object(out, 0, 0) : c == '[' && array(out, 0, 0)))
            return false;
        return at_ == end_;
    }

private:
    ParseState& state_;
    const char* const buf_;
    const uint32_t* at_;  // the next structural
    const uint32_t* const end_;
    std::string unescaped_;
    size_t unescaped_length_ = 0;

    // The byte at the next structural, or 0 past the last.
    [[gnu::always_inline]] char next() const { return at_ < end_ ? buf_[*at_] : '\0'; }

    // Whether a scalar that ends just before e is whole: the next structural or a blank
    // follows it.
    [[gnu::always_inline]] bool ends_at(const char* e) const
    {
        return e == buf_ + at_[1] || json_blank(*e);
    }

    // The unescaped bytes of a string holding a backslash, in unescaped_ (readable 16 bytes
    // past its end, for the short look-ups); false for an escape left to the parser.
    bool unescape(std::string_view raw)
    {
        // Unescaped, a text is never longer than its escaped form.
        if (unescaped_.size() < raw.size() + 16)
            unescaped_.resize(raw.size() + 16);
        char* const start = unescaped_.data();
        char* o = start;
        const char* p = raw.data();
        const char* const end = p + raw.size();
        while (p < end) {
            const char* slash = static_cast<const char*>(std::memchr(p, '\\', size_t(end - p)));
            if (!slash)
                slash = end;
            std::memcpy(o, p, size_t(slash - p));
            o += slash - p;
            p = slash;
            if (p == end)
                break;
            if (++p == end)
                return false;
            switch (*p++) {
            case '"': *o++ = '"'; break;
            case '\\': *o++ = '\\'; break;
            case '/': *o++ = '/'; break;
            case 'b': *o++ = '\b'; break;
            case 'f': *o++ = '\f'; break;
            case 'n': *o++ = '\n'; break;
            case 'r': *o++ = '\r'; break;
            case 't': *o++ = '\t'; break;
            case 'u': {
                char32_t cp;
                if (!hex4(p, end, &cp))
                    return false;
                p += 4;
                if (cp >= 0xdc00 && cp < 0xe000)
                    return false;  // a lone low surrogate
                if (cp >= 0xd800 && cp < 0xdc00) {
                    char32_t low;
                    if (end - p < 6 || p[0] != '\\' || p[1] != 'u' || !hex4(p + 2, end, &low) || low < 0xdc00 || low >= 0xe000)
                        return false;
                    p += 6;
                    cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
                }
                o = put_utf8(cp, o);
                break;
            }
            default:
                return false;
            }
        }
        unescaped_length_ = size_t(o - start);
        return true;
    }
    static bool hex4(const char* p, const char* end, char32_t* v)
    {
        if (end - p < 4)
            return false;
        char32_t r = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = p[k];
            r <<= 4;
            if (h >= '0' && h <= '9')
                r |= char32_t(h - '0');
            else if (h >= 'a' && h <= 'f')
                r |= char32_t(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                r |= char32_t(h - 'A' + 10);
            else
                return false;
        }
        *v = r;
        return true;
    }

    // The text of the string at the next structural, unescaped; false to give up.
    // Its bytes end at the last quote before the next structural (only blanks lie between).
    [[gnu::always_inline]] bool text_of(std::string_view* s)
    {
        const char* first = buf_ + at_[0] + 1;
        const char* last = buf_ + at_[1] - 1;  // the stage's final entry is the text's length
        while (json_blank(*last))
            --last;
        if (*last != '"' || last < first)
            return false;
        *s = std::string_view(first, size_t(last - first));
        const bool slash = s->size() <= 16 ? short_has_backslash(s->data(), s->size())
                                           : std::memchr(s->data(), '\\', s->size()) != nullptr;
        if (slash) [[unlikely]] {
            if (!unescape(*s))
                return false;
            *s = std::string_view(unescaped_.data(), unescaped_length_);
        }
        return true;
    }

    // Writes a number as the parser's document would hold it.
    struct NumberOut {
        Var* out;
        void append_s64(int64_t v) { Building::integer(out, qint64(v)); }
        void append_u64(uint64_t v) { Building::real(out, double(v)); }  // above the qint64 range
        void append_double(double v) { Building::real(out, v); }
        void skip_double() {}
    };

    // Reads the number at the next structural into out, with the parser's own number reading.
    bool number(Var* out)
    {
        if (at_ + 1 >= end_)
            return false;  // nothing after it: not in a container, and the text's end is unknown
        NumberOut to{out};
        return simdjson::fallback::numberparsing::parse_number(reinterpret_cast<const uint8_t*>(buf_ + *at_), to) ==
               simdjson::SUCCESS;
    }

    // Reads the scalar at the next structural into out (null) and steps past it.
    [[gnu::always_inline]] bool scalar(char c, Var* out)
    {
        switch (c) {
        case '"': {
            std::string_view s;
            if (!text_of(&s))
                return false;
            if (s.size() > TextCache::MAX_LENGTH)
                Building::text(out, make_text(s));
            else
                Building::text(out, state_.texts.get(s, short_hash(s.data(), s.size())));
            break;
        }
        case 't':
            if (std::memcmp(buf_ + *at_, "true", 4) != 0 || !ends_at(buf_ + *at_ + 4))
                return false;
            Building::boolean(out, true);
            break;
        case 'f':
            if (std::memcmp(buf_ + *at_, "false", 5) != 0 || !ends_at(buf_ + *at_ + 5))
                return false;
            Building::boolean(out, false);
            break;
        case 'n':
            if (std::memcmp(buf_ + *at_, "null", 4) != 0 || !ends_at(buf_ + *at_ + 4))
                return false;
            break;
        default:
            if (c != '-' && quint8(c - '0') > 9)
                return false;
            if (!number(out))
                return false;
        }
        ++at_;
        return true;
    }

    // Reads the value at the next structural into out (null). depth: the nesting of the
    // container holding it; context: as Reader's.
    [[gnu::always_inline]] bool value(Var* out, int depth, quint32 context)
    {
        const char c = next();
        if (c == '{')
            return object(out, depth + 1, context);
        if (c == '[')
            return array(out, depth + 1, context);
        return c && scalar(c, out);
    }

    // Containers are built in place, in a block sized as the last one under the same key;
    // one that outgrows it moves to a block twice the size, and one that ends at less than
    // half of it to one of its own size.
    static constexpr qsizetype FIRST_ROOM = 4;

    // The object at the next structural. depth: its own nesting.
    bool object(Var* out, int depth, quint32 context)
    {
        if (depth >= MAX_DEPTH)
            return false;
        ++at_;
        const quint32 stamp = state_.next_object();
        if (next() == '}') {
            ++at_;
            Building::dict(out, 0);
            return true;
        }
        const quint32 expect = ParseState::expected(state_.object_sizes, context);
        Building::dict(out, expect ? qsizetype(expect) : FIRST_ROOM);
        // The guesses of this context and the stamps, held here while nothing may move them
        // (a key met for the first time, here or in a value inside).
        const ParseState::Guess* guess;
        size_t guesses;
        quint32* stamps;
        auto hold = [&] {
            const std::vector<ParseState::Guess>& g = state_.guesses[context];
            guess = g.data();
            guesses = g.size();
            stamps = state_.stamps.data();
        };
        hold();
        size_t i = 0;
        for (;;) {
            if (next() != '"')
                return false;
            std::string_view key;
            const char* const raw = buf_ + *at_ + 1;
            const KeyRec* rec = nullptr;
            if (i < guesses) {
                const ParseState::Guess& g = guess[i];
                rec = g.last && g.last->whole_at(raw) ? g.last : g.other && g.other->whole_at(raw) ? g.other : nullptr;
            }
            if (!rec) {
                if (!text_of(&key))
                    return false;
                rec = state_.key(key, context, i);
                hold();
            }
            ++i;
            ++at_;
            if (next() != ':')
                return false;
            ++at_;
            Var* slot;
            if (rec && stamps[rec->id] < stamp) [[likely]] {
                // The common case: a key not yet in this object.
                stamps[rec->id] = stamp;
                slot = Building::append_entry(out, rec->text());
            } else {
                if (rec)
                    stamps[rec->id] = stamp;
                slot = place(out, rec ? rec->text() : to_qstring(key));
                if (!slot)
                    return false;
            }
            const char v = next();
            if (!value(slot, depth, rec ? rec->id + 1 : 0))
                return false;
            if (v == '{' || v == '[')
                hold();
            const char c = next();
            ++at_;
            if (c == '}')
                break;
            if (c != ',')
                return false;
        }
        auto* d = Building::data_of(Building::dict_of(out));
        if (d->size * 2 < d->capacity)
            d = Building::regrow_dict(out, d->size);
        if (d->size > Dict::SMALL)
            d->rebuild_index();
        ParseState::remember(state_.object_sizes, context, d->size);
        return true;
    }

    // The slot for a key this object may have had already (or one past the pool), null: the
    // last one wins whole, at the place of the first. Null to give up.
    [[gnu::noinline]] Var* place(Var* out, const QString& key)
    {
        auto* d = Building::data_of(Building::dict_of(out));
        if (d->size >= SEARCH_MOST)
            return nullptr;  // the parser's path keeps an index
        for (qint32 k = 0; k < d->size; ++k) {
            Dict::Entry& e = d->entries()[k];
            if (e.first == key) {
                e.second = Var();
                return &e.second;
            }
        }
        return Building::append_entry(out, key);
    }
    static constexpr qint32 SEARCH_MOST = 256;

    // The array at the next structural. depth: its own nesting.
    bool array(Var* out, int depth, quint32 context)
    {
        if (depth >= MAX_DEPTH)
            return false;
        ++at_;
        if (next() == ']') {
            ++at_;
            Building::array(out, 0);
            return true;
        }
        const quint32 expect = ParseState::expected(state_.array_sizes, context);
        Building::array(out, expect ? qsizetype(expect) : FIRST_ROOM);
        for (;;) {
            if (!value(Building::append_item(out), depth, context))
                return false;
            const char s = next();
            ++at_;
            if (s == ']')
                break;
            if (s != ',')
                return false;
        }
        auto* d = Building::array_data(out);
        if (d->size * 2 < d->capacity)
            d = Building::regrow_array(out, d->size);
        ParseState::remember(state_.array_sizes, context, d->size);
        return true;
    }
};

// The parser refuses integers beyond 64 bits; they are read as floats instead. Rewrites
// every integer token outside strings that does not fit qint64 with a ".0" suffix.
// Returns false when there is none (the number error is then a real one).
bool mark_big_integers(std::string& text, size_t length)
{
    std::string out;
    out.reserve(length + 64);
    bool changed = false;
    bool in_string = false;
    size_t i = 0;
    while (i < length) {
        const char c = text[i];
        if (in_string) {
            out += c;
            if (c == '\\' && i + 1 < length) {
                out += text[++i];
            } else if (c == '"') {
                in_string = false;
            }
            ++i;
            continue;
        }
        if (c == '"') {
            in_string = true;
            out += c;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i;
            bool integer = true;
            while (end < length && !json_blank(text[end]) && text[end] != ',' && text[end] != ']' &&
                   text[end] != '}' && text[end] != ':') {
                const char t = text[end];
                if (t == '.' || t == 'e' || t == 'E')
                    integer = false;
                ++end;
            }
            out.append(text, i, end - i);
            if (integer) {
                long long v = 0;
                auto result = std::from_chars(text.data() + i, text.data() + end, v);
                if (result.ec == std::errc::result_out_of_range && result.ptr == text.data() + end) {
                    out += ".0";
                    changed = true;
                }
            }
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    if (!changed)
        return false;
    text = std::move(out);
    return true;
}

static_assert(PADDING >= qsizetype(simdjson::SIMDJSON_PADDING));

// A document of at least this many values (tape words, or structurals) reads with its blocks
// asked for ahead.
constexpr size_t LARGE = 1024;

// The first stage alone, then the Walker, for a text (padded) that is one object or array;
// false leaves it to the parser's whole path.
bool walk(ParseState& state, const char* input, size_t length, Var* out)
{
    if (input[0] != '{' && input[0] != '[')
        return false;
    dom::parser& parser = state.parser;
    if ((!parser.implementation || parser.capacity() < length) && parser.allocate(length))
        return false;
    simdjson::internal::dom_parser_implementation& stage = *parser.implementation;
    if (stage.stage1(reinterpret_cast<const uint8_t*>(input), length, simdjson::stage1_mode::regular))
        return false;
    state.start_document();
    Var value;
    bool read;
    const uint32_t* const at = stage.structural_indexes.get();
    const uint32_t count = stage.n_structural_indexes;
    if (count < LARGE) {
        read = Walker(state, input, at, count).root(&value);
    } else {
        const detail::BlockAhead blocks;
        read = Walker(state, input, at, count).root(&value);
    }
    if (!read)
        return false;  // the partly read value goes with it
    *out = std::move(value);
    return true;
}

bool parse_into(QByteArrayView text, bool object_only, bool padded, Var* out, QString* error, bool quick = true)
{
    auto report = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    qsizetype begin = 0, end = text.size();
    while (begin < end && json_blank(text[begin]))
        ++begin;
    while (end > begin && json_blank(text[end - 1]))
        --end;
    if (begin == end)
        return report(QStringLiteral("empty input"));
    if (object_only && text[begin] != '{')
        return report(QStringLiteral("not a JSON object"));

    ParseState& state = parse_state();
    size_t length = size_t(end - begin);
    const char* input = text.data() + begin;  // padded: read in place
    if (!padded) {
        if (state.buffer.size() < length + simdjson::SIMDJSON_PADDING)
            state.buffer.resize(length + simdjson::SIMDJSON_PADDING);
        std::memcpy(state.buffer.data(), input, length);
        input = state.buffer.data();
    }

    if (quick && walk(state, input, length, out))
        return true;

    dom::element root;
    auto code = state.parser.parse(input, length, false).get(root);
    if (code == simdjson::NUMBER_ERROR) {
        std::string copy(input, length);
        if (mark_big_integers(copy, length)) {
            length = copy.size();
            copy.resize(length + simdjson::SIMDJSON_PADDING);
            state.buffer = std::move(copy);
            code = state.parser.parse(state.buffer.data(), length, false).get(root);
        }
    }
    if (code)
        return report(QStringLiteral("invalid JSON: %1").arg(QString::fromUtf8(simdjson::error_message(code))));
    if (object_only && root.type() != dom::element_type::OBJECT)
        return report(QStringLiteral("not a JSON object"));

    state.start_document();
    Var value;
    bool read;
    if (size_t(state.parser.doc.tape[0] & simdjson::internal::JSON_VALUE_MASK) < LARGE) {
        read = Reader(state).read(root, 0, &value, 0);
    } else {
        const detail::BlockAhead blocks;
        read = Reader(state).read(root, 0, &value, 0);
    }
    if (!read)
        return report(QStringLiteral("nesting deeper than %1").arg(MAX_DEPTH));
    *out = std::move(value);
    return true;
}

// ---- writing

// Appends into one growing buffer through a raw cursor.
class Writer {
public:
    QByteArray take()
    {
        out_.truncate(pos_);
        return std::move(out_);
    }

    void value(const Var& v)
    {
        switch (v.kind()) {
        case Var::Kind::Null: raw("null", 4); break;
        case Var::Kind::Bool: v.to_bool() ? raw("true", 4) : raw("false", 5); break;
        case Var::Kind::Int: {
            char* p = room(24);
            pos_ += std::to_chars(p, p + 24, v.to_int()).ptr - p;
            break;
        }
        case Var::Kind::Float: number(v.to_float()); break;
        case Var::Kind::Text: string(v.text()); break;
        case Var::Kind::Array: {
            put('[');
            bool first = true;
            for (const Var& item : v.array()) {
                if (!first)
                    put(',');
                first = false;
                value(item);
            }
            put(']');
            break;
        }
        case Var::Kind::Dict: {
            put('{');
            bool first = true;
            for (const auto& item : v.dict()) {
                if (!first)
                    put(',');
                first = false;
                string(item.first);
                put(':');
                value(item.second);
            }
            put('}');
            break;
        }
        }
    }

private:
    QByteArray out_;
    char* base_ = nullptr;
    qsizetype pos_ = 0;

    char* room(qsizetype n)
    {
        if (pos_ + n > out_.size()) {
            out_.resize(std::max<qsizetype>(out_.size() * 2, pos_ + n + 256));
            base_ = out_.data();
        }
        return base_ + pos_;
    }
    void put(char c) { *room(1) = c, ++pos_; }
    void raw(const char* s, qsizetype n)
    {
        std::memcpy(room(n), s, size_t(n));
        pos_ += n;
    }

    void number(double f)
    {
        if (!std::isfinite(f)) {
            raw("null", 4);
            return;
        }
        char* start = room(40);
        char* end = std::to_chars(start, start + 38, f).ptr;  // shortest text that reads back
        if (!std::memchr(start, '.', size_t(end - start)) && !std::memchr(start, 'e', size_t(end - start))) {
            *end++ = '.';  // keep it a float when read back
            *end++ = '0';
        }
        pos_ += end - start;
    }

    void string(const QString& s)
    {
        static const char hex[] = "0123456789abcdef";
        const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
        const char16_t* const e = p + s.size();
        char* start = room(2 + 6 * s.size());  // the most one UTF-16 unit can take
        char* o = start;
        *o++ = '"';
        while (p < e) {
            char32_t c = *p++;
            if (c < 0x80) {
                if (c >= 0x20 && c != u'"' && c != u'\\') {
                    *o++ = char(c);
                    continue;
                }
                *o++ = '\\';
                switch (c) {
                case u'"': *o++ = '"'; break;
                case u'\\': *o++ = '\\'; break;
                case u'\n': *o++ = 'n'; break;
                case u'\r': *o++ = 'r'; break;
                case u'\t': *o++ = 't'; break;
                case u'\b': *o++ = 'b'; break;
                case u'\f': *o++ = 'f'; break;
                default:
                    *o++ = 'u';
                    *o++ = '0';
                    *o++ = '0';
                    *o++ = hex[(c >> 4) & 0xf];
                    *o++ = hex[c & 0xf];
                }
                continue;
            }
            if (c >= 0xd800 && c < 0xdc00 && p < e && *p >= 0xdc00 && *p < 0xe000)
                c = 0x10000 + ((c - 0xd800) << 10) + (char32_t(*p++) - 0xdc00);
            else if (c >= 0xd800 && c < 0xe000)
                c = 0xfffd;  // a lone surrogate has no UTF-8 form
            o = put_utf8(c, o);
        }
        *o++ = '"';
        pos_ += o - start;
    }
};

}  // namespace

QString pooled_key(QByteArrayView utf8)
{
    const std::string_view s(utf8.data(), size_t(utf8.size()));
    const KeyRec* rec = Pool::keys().intern(s);
    return rec ? rec->text() : to_qstring(s);
}

std::optional<Var> parse(QByteArrayView text, QString* error)
{
    Var out;
    if (!parse_into(text, false, false, &out, error))
        return std::nullopt;
    return out;
}

std::optional<Var> parse_through_document(QByteArrayView text, QString* error)
{
    Var out;
    if (!parse_into(text, false, false, &out, error, false))
        return std::nullopt;
    return out;
}

std::optional<Dict> parse_object(QByteArrayView text, QString* error)
{
    Var out;
    if (!parse_into(text, true, false, &out, error))
        return std::nullopt;
    return std::move(out.dict_ref());
}

std::optional<Dict> parse_object_padded(QByteArrayView text, QString* error)
{
    Var out;
    if (!parse_into(text, true, true, &out, error))
        return std::nullopt;
    return std::move(out.dict_ref());
}

QByteArray write(const Var& value)
{
    Writer writer;
    writer.value(value);
    return writer.take();
}

QString write_text(const Var& value) { return QString::fromUtf8(write(value)); }

}  // namespace engine::json
