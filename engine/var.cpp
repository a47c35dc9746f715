#include "engine/var.h"

#include "engine/block_ahead.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// qint64 range as doubles: [-2^63, 2^63). Both bounds are exact in double.
constexpr double INT_LOW = -9223372036854775808.0;
constexpr double INT_HIGH = 9223372036854775808.0;

bool float_to_int(double f, qint64* out)
{
    if (!(f >= INT_LOW && f < INT_HIGH))  // also false for NaN
        return false;
    *out = static_cast<qint64>(f);
    return true;
}

bool int_equals_float(qint64 i, double f)
{
    qint64 as_int = 0;
    return std::trunc(f) == f && float_to_int(f, &as_int) && as_int == i;
}

// Registered once so queued connections and QVariant carry the values.
const int registered = [] {
    qRegisterMetaType<Var>();
    qRegisterMetaType<Dict>();
    return 0;
}();

}  // namespace

// ---- Blocks
// Dictionaries, lists and texts come and go by the thousand with every parsed message, so their
// blocks are kept on free lists of this thread by size class instead of going back to malloc,
// where a burst of frees followed by a burst of allocations walks the allocator's slow paths.
// A block freed on another thread than the one that made it simply joins that thread's lists.

namespace {

// Bytes of the small pooled classes, found through a table.
constexpr quint32 CLASS_BYTES[] = {32,  48,  64,  80,  96,   112,  128,  144,  160,  192,  224,  256,  320,  384,
                                   448, 512, 640, 768, 896,  1024, 1280, 1536, 1792, 2048, 2560, 3072, 3584, 4096};
constexpr int SMALL_CLASSES = int(sizeof CLASS_BYTES / sizeof CLASS_BYTES[0]);
constexpr size_t POOLED_MAX = CLASS_BYTES[SMALL_CLASSES - 1];
// Past them, up to LARGE_MAX, four classes to each doubling: long lists are kept too, so that a
// message's large blocks do not go through malloc (whose large requests first sweep up every
// small block anyone else freed). Larger blocks go to malloc.
constexpr int LARGE_SHIFT_FIRST = 13;  // (4 KiB, 8 KiB]
constexpr int LARGE_SHIFT_LAST = 20;   // (512 KiB, 1 MiB]
constexpr size_t LARGE_MAX = size_t(1) << LARGE_SHIFT_LAST;
constexpr int CLASSES = SMALL_CLASSES + 4 * (LARGE_SHIFT_LAST - LARGE_SHIFT_FIRST + 1);
// Bytes of free blocks one thread keeps at most.
constexpr size_t CACHE_BYTES = size_t(32) << 20;

struct ClassTable {
    qint8 of[POOLED_MAX / 16 + 1] = {};  // the smallest class that holds 16 * i bytes
    constexpr ClassTable()
    {
        int c = 0;
        for (size_t i = 0; i <= POOLED_MAX / 16; ++i) {
            while (CLASS_BYTES[c] < i * 16)
                ++c;
            of[i] = qint8(c);
        }
    }
};
constexpr ClassTable CLASS_OF;

// The class of a block of room bytes (at most LARGE_MAX); room is raised to the class's bytes.
[[gnu::always_inline]] inline int class_of(size_t* room)
{
    if (*room <= POOLED_MAX) {
        const int c = CLASS_OF.of[(*room + 15) / 16];
        *room = CLASS_BYTES[c];
        return c;
    }
    const int shift = 64 - __builtin_clzll(quint64(*room - 1));  // 2^shift >= room > 2^(shift - 1)
    const size_t base = size_t(1) << (shift - 1);
    const size_t step = base / 4;
    const size_t k = (*room - base + step - 1) / step;  // 1 to 4
    *room = base + k * step;
    return SMALL_CLASSES + 4 * (shift - LARGE_SHIFT_FIRST) + int(k) - 1;
}

// The free blocks of each class on a stack of their addresses: taking one reads the stack, not
// the block, so a run of takes is not a chain of cache misses through cold blocks.
struct FreeStack {
    void** items = nullptr;
    qsizetype size = 0;
    qsizetype capacity = 0;
    qsizetype low = 0;  // fewest blocks held since the last sweep: the ones below were not taken
};

struct BlockCache {
    FreeStack stacks[CLASSES];
    size_t given = 0;           // bytes put on the stacks, less the swept ones
    size_t taken = 0;           // bytes taken off them
    size_t missed = 0;          // bytes asked of an empty stack
    size_t asked_at_sweep = 0;  // taken + missed at the last sweep
    bool ahead = false;         // see BlockAhead
    size_t held() const { return given - taken; }
    size_t asked() const { return taken + missed; }
    ~BlockCache();
};

// A full cache looks for blocks to drop once this many bytes were asked of it since it last
// looked: a block still untaken after that is not in use.
constexpr size_t SWEEP_ASKED = CACHE_BYTES / 2;

thread_local bool cache_gone = false;  // trivially destructible: still readable after exit
thread_local BlockCache cache;

BlockCache::~BlockCache()
{
    for (FreeStack& stack : stacks) {
        for (qsizetype i = 0; i < stack.size; ++i)
            std::free(stack.items[i]);
        std::free(stack.items);
    }
    cache_gone = true;
}

// Room on the stack for one more address; false when none can be had.
bool stack_room(FreeStack& stack) noexcept
{
    if (stack.size < stack.capacity)
        return true;
    const qsizetype grown = std::max<qsizetype>(stack.capacity * 2, 256);
    void* items = std::realloc(stack.items, size_t(grown) * sizeof(void*));
    if (!items)
        return false;
    stack.items = static_cast<void**>(items);
    stack.capacity = grown;
    return true;
}

// Bytes of a block of class c.
size_t class_bytes(int c)
{
    if (c < SMALL_CLASSES)
        return CLASS_BYTES[c];
    const int k = c - SMALL_CLASSES;
    const size_t base = size_t(1) << (LARGE_SHIFT_FIRST + k / 4 - 1);
    return base + size_t(k % 4 + 1) * (base / 4);
}

// Frees the blocks that stayed on their stack, untaken, since the last sweep: the classes one
// large message of another shape filled do not keep the room from the classes in use now.
void sweep(BlockCache& pool) noexcept
{
    for (int c = 0; c < CLASSES; ++c) {
        FreeStack& stack = pool.stacks[c];
        const qsizetype stale = std::min(stack.low, stack.size);
        if (stale > 0) {
            for (qsizetype i = 0; i < stale; ++i)
                std::free(stack.items[i]);
            stack.size -= stale;
            std::memmove(stack.items, stack.items + stale, size_t(stack.size) * sizeof(void*));
            pool.given -= size_t(stale) * class_bytes(c);
        }
        stack.low = stack.size;
    }
    pool.asked_at_sweep = pool.asked();
}

// Asks for the first lines of the block the next take of its class gives, so that the cache
// misses of writing into a recycled block overlap the work before it: a parsed message fills
// its blocks one after another, each soon after the last of its class.
[[gnu::always_inline]] inline void prefetch_block(const void* block, size_t room) noexcept
{
    constexpr size_t LINES = 8;
    const char* p = static_cast<const char*>(block);
    const size_t n = std::min(room, LINES * 64);
    for (size_t at = 0; at < n; at += 64) {
#if defined(__x86_64__) || defined(__i386__)
        // In asm: the compiler may drop its own prefetch of a line it sees no use of.
        asm volatile("prefetcht0 %0" : : "m"(p[at]));
#else
        __builtin_prefetch(p + at, 1);
#endif
    }
}

}  // namespace

namespace detail {

void* block_take(size_t* room)
{
    if (*room <= LARGE_MAX) {
        const int c = class_of(room);
        if (!cache_gone) {
            BlockCache& pool = cache;
            FreeStack& stack = pool.stacks[c];
            if (stack.size > 0) {
                pool.taken += *room;
                void* block = stack.items[--stack.size];
                if (stack.size < stack.low) [[unlikely]]
                    stack.low = stack.size;
                if (pool.ahead && stack.size > 0)
                    prefetch_block(stack.items[stack.size - 1], *room);
                return block;
            }
            pool.missed += *room;
        }
    }
    void* block = std::malloc(*room);
    if (!block)
        throw std::bad_alloc();
    return block;
}

BlockAhead::BlockAhead() noexcept : was_(!cache_gone && cache.ahead)
{
    if (!cache_gone)
        cache.ahead = true;
}

BlockAhead::~BlockAhead()
{
    if (!cache_gone)
        cache.ahead = was_;
}

BlockStats block_stats() noexcept
{
    if (cache_gone)
        return {};
    return {cache.held(), cache.asked(), cache.missed};
}

void block_give(void* block, size_t room) noexcept
{
    if (room <= LARGE_MAX && !cache_gone) {
        BlockCache& pool = cache;
        if (pool.held() + room > CACHE_BYTES) {
            if (pool.asked() - pool.asked_at_sweep < SWEEP_ASKED) {
                std::free(block);
                return;
            }
            sweep(pool);
            if (pool.held() + room > CACHE_BYTES) {
                std::free(block);
                return;
            }
        }
        // The block is of the smallest class that holds room (what block_take gave for it).
        const int c = class_of(&room);
        FreeStack& stack = pool.stacks[c];
        if (stack_room(stack)) {
            stack.items[stack.size++] = block;
            pool.given += room;
            return;
        }
    }
    std::free(block);
}

TextBox* TextBox::make(QString&& text)
{
    size_t room = sizeof(TextBox);
    auto* box = static_cast<TextBox*>(block_take(&room));
    new (box) TextBox{1, 0, std::move(text)};
    return box;
}

namespace {
// The string's header as Qt lays it out: the characters start right after it.
constexpr size_t TEXT_HEADER = 16;
static_assert(sizeof(QArrayData) <= TEXT_HEADER);
}  // namespace

TextBox* TextBox::make_ascii(const char* bytes, qsizetype n)
{
    // [string header][n characters and a terminator][the box], in one block.
    const size_t at = (TEXT_HEADER + size_t(n + 1) * sizeof(char16_t) + 7) & ~size_t(7);
    size_t room = at + sizeof(TextBox);
    char* block = static_cast<char*>(block_take(&room));
    auto* header = reinterpret_cast<QArrayData*>(block);
    header->ref_.storeRelaxed(1);
    header->flags = QArrayData::ArrayOptions();
    header->alloc = n;
    auto* chars = reinterpret_cast<char16_t*>(block + TEXT_HEADER);
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes widened at a time.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(chars + i), _mm_unpacklo_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(chars + i + 8), _mm_unpackhi_epi8(b, zero));
    }
#endif
    for (; i < n; ++i)
        chars[i] = char16_t(quint8(bytes[i]));
    chars[n] = 0;
    auto* box = reinterpret_cast<TextBox*>(block + at);
    new (box) TextBox{1, quint32(room),
                      QString(QString::DataPointer(static_cast<QTypedArrayData<char16_t>*>(header), chars, n))};
    return box;
}

void TextBox::destroy() noexcept
{
    if (tag == 0) {
        text.~QString();
        block_give(this, sizeof(TextBox));
        return;
    }
    // An own block: back to the pool when no string outside holds the characters; else the
    // last of those frees it, as any string's data.
    QArrayData* header = text.data_ptr().d_ptr();
    if (header->ref_.loadAcquire() == 1)
        block_give(header, tag);
    else
        text.~QString();
}

}  // namespace detail

using detail::block_give;
using detail::block_take;

// ---- Dict

// One block: this header, then capacity entries. Large dictionaries also own an index of
// open-addressed cells, each the key's hash (high half) and its position + 1 (low half, 0 for
// an empty slot); every key is hashed once when it goes in, and the stored hashes serve
// every later growth of the index.
Dict::Data* Dict::Data::allocate(qsizetype capacity)
{
    size_t room = bytes_for(capacity);
    Data* d = static_cast<Data*>(block_take(&room));
    d->ref.storeRelaxed(1);
    d->size = 0;
    d->capacity = qint32((room - sizeof(Data)) / sizeof(Entry));
    d->mask = 0;
    d->index = nullptr;
    return d;
}

void Dict::Data::deallocate(Data* d) noexcept { block_give(d, bytes_for(d->capacity)); }

// The index from the keys, with room for twice the entries; none while small.
void Dict::Data::rebuild_index()
{
    std::free(std::exchange(index, nullptr));
    mask = 0;
    if (size <= SMALL)
        return;
    quint32 count = 32;
    while (count < quint32(size) * 2)
        count *= 2;
    quint64* fresh = new_index(count);
    const Entry* e = entries();
    for (qint32 i = 0; i < size; ++i)
        index_put(fresh, count - 1, key_hash(e[i].first), i);
    index = fresh;
    mask = count - 1;
}

// Twice the cells; the stored hashes carry over.
void Dict::Data::grow_index()
{
    const quint32 count = (mask + 1) * 2;
    quint64* fresh = new_index(count);
    for (quint32 s = 0; s <= mask; ++s) {
        if (index[s])
            index_put(fresh, count - 1, quint32(index[s] >> 32), qsizetype(quint32(index[s])) - 1);
    }
    std::free(index);
    index = fresh;
    mask = count - 1;
}

quint64* Dict::Data::new_index(quint32 count)
{
    auto* out = static_cast<quint64*>(std::calloc(count, sizeof(quint64)));
    if (!out)
        throw std::bad_alloc();
    return out;
}

quint32 Dict::Data::key_hash(QStringView key) { return quint32(qHash(key, 0)); }

void Dict::Data::index_put(quint64* index, quint32 mask, quint32 hash, qsizetype pos)
{
    quint32 slot = hash & mask;
    while (index[slot])
        slot = (slot + 1) & mask;
    index[slot] = (quint64(hash) << 32) | quint64(pos + 1);
}
static_assert(sizeof(Dict::Entry) % alignof(Dict::Entry) == 0);

namespace {

using Entry = Dict::Entry;

// Keys are short: compared inline, eight bytes at a time; pooled keys match by address.
bool key_equals(const QString& a, QStringView b)
{
    const qsizetype n = b.size();
    if (a.size() != n)
        return false;
    const char* p = reinterpret_cast<const char*>(a.constData());
    const char* q = reinterpret_cast<const char*>(b.data());
    if (p == q)
        return true;
    qsizetype bytes = n * 2;
    for (; bytes >= 8; p += 8, q += 8, bytes -= 8) {
        quint64 x, y;
        std::memcpy(&x, p, 8);
        std::memcpy(&y, q, 8);
        if (x != y)
            return false;
    }
    for (; bytes >= 2; p += 2, q += 2, bytes -= 2) {
        quint16 x, y;
        std::memcpy(&x, p, 2);
        std::memcpy(&y, q, 2);
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

void Dict::release(Data* d) noexcept
{
    // A sole owner needs no atomic step: nobody else can take a reference meanwhile.
    if (d->ref.loadAcquire() != 1 && d->ref.deref())
        return;
    Entry* e = d->entries();
    for (qint32 i = 0; i < d->size; ++i)
        e[i].~Entry();
    std::free(d->index);
    Data::deallocate(d);
}

Dict::Dict(const Dict& other) noexcept : d_(other.d_)
{
    if (d_)
        d_->ref.ref();
}

Dict::Dict(std::initializer_list<std::pair<QString, Var>> items)
{
    reserve(qsizetype(items.size()));
    for (const auto& item : items)
        insert(item.first, item.second);
}

Dict& Dict::operator=(const Dict& other) noexcept
{
    if (d_ != other.d_) {
        Data* old = d_;
        d_ = other.d_;
        if (d_)
            d_->ref.ref();
        if (old)
            release(old);
    }
    return *this;
}

Dict& Dict::operator=(Dict&& other) noexcept
{
    if (this != &other) {
        Data* old = std::exchange(d_, std::exchange(other.d_, nullptr));
        if (old)
            release(old);
    }
    return *this;
}

void Dict::detach(qsizetype need)
{
    if (!d_) {
        d_ = Data::allocate(need);
        return;
    }
    const qsizetype size = d_->size;
    if (d_->ref.loadRelaxed() == 1) {
        if (need <= d_->capacity)
            return;
        // Entries are relocatable: header and entries move as they are.
        const qsizetype capacity = std::max<qsizetype>({need, qsizetype(d_->capacity) * 2, 4});
        size_t room = Data::bytes_for(capacity);
        Data* grown = static_cast<Data*>(block_take(&room));
        std::memcpy(static_cast<void*>(grown), d_, sizeof(Data) + size_t(size) * sizeof(Entry));
        grown->capacity = qint32((room - sizeof(Data)) / sizeof(Entry));
        Data::deallocate(std::exchange(d_, grown));
        return;
    }
    Data* copy = Data::allocate(std::max(need, size));
    const Entry* from = d_->entries();
    Entry* to = copy->entries();
    for (qsizetype i = 0; i < size; ++i)
        new (to + i) Entry(from[i]);
    copy->size = qint32(size);
    if (d_->index) {
        const size_t bytes = (size_t(d_->mask) + 1) * sizeof(quint64);
        copy->index = static_cast<quint64*>(std::malloc(bytes));
        if (!copy->index)
            throw std::bad_alloc();
        std::memcpy(copy->index, d_->index, bytes);
        copy->mask = d_->mask;
    }
    release(std::exchange(d_, copy));
}

qsizetype Dict::find(QStringView key) const
{
    if (!d_)
        return -1;
    if (!d_->index) {
        const Entry* e = d_->entries();
        for (qint32 i = 0; i < d_->size; ++i) {
            if (key_equals(e[i].first, key))
                return i;
        }
        return -1;
    }
    return find_hashed(key, Data::key_hash(key));
}

qsizetype Dict::find_hashed(QStringView key, quint32 hash) const
{
    const Entry* e = d_->entries();
    for (quint32 slot = hash & d_->mask;; slot = (slot + 1) & d_->mask) {
        const quint64 s = d_->index[slot];
        if (!s)
            return -1;
        if (quint32(s >> 32) == hash) {
            const qsizetype pos = qsizetype(quint32(s)) - 1;
            if (key_equals(e[pos].first, key))
                return pos;
        }
    }
}

// Expects unshared data with room for one more entry; hash is the key's when indexed.
Var& Dict::append(QString&& key, quint32 hash)
{
    const qint32 pos = d_->size;
    Entry* slot = new (d_->entries() + pos) Entry(std::move(key), Var());
    d_->size = pos + 1;
    if (d_->index) {
        if (quint32(d_->size) * 2 > d_->mask + 1)
            d_->grow_index();
        Data::index_put(d_->index, d_->mask, hash, pos);
    } else if (d_->size > SMALL) {
        d_->rebuild_index();
    }
    return slot->second;
}

bool Dict::contains(const QString& key) const { return find(key) >= 0; }
bool Dict::indexed() const { return d_ && d_->index; }

const Var& Dict::value(const QString& key) const
{
    const qsizetype i = find(key);
    return i < 0 ? null_var() : d_->entries()[i].second;
}

void Dict::insert(const QString& key, const Var& value)
{
    Var copy(value);  // value may live inside this dictionary
    insert(key, std::move(copy));
}

void Dict::insert(const QString& key, Var&& value)
{
    Var moved(std::move(value));
    const qsizetype i = find(key);
    if (i >= 0) {
        detach(size());
        d_->entries()[i].second = std::move(moved);
        return;
    }
    detach(size() + 1);
    append(QString(key), d_->index ? Data::key_hash(key) : 0) = std::move(moved);
}

Var& Dict::append_new(const QString& key)
{
    Q_ASSERT(find(key) < 0);
    Data* d = d_;
    if (d && d->size < d->capacity && d->size < SMALL && d->ref.loadRelaxed() == 1) {
        // The common case of a reader filling a reserved block: no index to keep.
        Entry* slot = new (d->entries() + d->size) Entry(key, Var());
        d->size += 1;
        return slot->second;
    }
    detach(size() + 1);
    return append(QString(key), d_->index ? Data::key_hash(key) : 0);
}

Var& Dict::ref(const QString& key) { return ref(QString(key)); }

Var& Dict::ref(QString&& key)
{
    const bool indexed = d_ && d_->index;
    const quint32 hash = indexed ? Data::key_hash(key) : 0;  // once, for the search and the index
    const qsizetype i = indexed ? find_hashed(key, hash) : find(key);
    if (i >= 0) {
        detach(size());
        return d_->entries()[i].second;
    }
    detach(size() + 1);
    return append(std::move(key), hash);
}

bool Dict::erase(const QString& key)
{
    const qsizetype i = find(key);
    if (i < 0)
        return false;
    detach(size());
    Entry* e = d_->entries();
    e[i].~Entry();
    std::memmove(static_cast<void*>(e + i), e + i + 1, size_t(d_->size - i - 1) * sizeof(Entry));
    d_->size -= 1;
    if (d_->index)
        d_->rebuild_index();  // positions after i moved down
    return true;
}

void Dict::clear()
{
    if (!d_)
        return;
    if (d_->ref.loadRelaxed() == 1) {
        Entry* e = d_->entries();
        for (qint32 i = 0; i < d_->size; ++i)
            e[i].~Entry();
        d_->size = 0;
        d_->rebuild_index();
    } else {
        release(std::exchange(d_, Data::allocate(0)));
    }
}

void Dict::reserve(qsizetype n)
{
    detach(std::max(n, size()));
}

QStringList Dict::keys() const
{
    QStringList out;
    out.reserve(size());
    for (const Entry& item : *this)
        out.append(item.first);
    return out;
}


bool Dict::get_bool(const QString& key, bool fallback) const { return value(key).to_bool(fallback); }
qint64 Dict::get_int(const QString& key, qint64 fallback) const { return value(key).to_int(fallback); }
double Dict::get_float(const QString& key, double fallback) const { return value(key).to_float(fallback); }
QString Dict::get_text(const QString& key, const QString& fallback) const { return value(key).to_text(fallback); }
Array Dict::get_array(const QString& key) const { return value(key).to_array(); }
Dict Dict::get_dict(const QString& key) const { return value(key).to_dict(); }

bool Dict::operator==(const Dict& other) const
{
    if (d_ == other.d_)
        return true;
    if (size() != other.size())
        return false;
    const Entry* a = begin();
    const Entry* b = other.begin();
    for (qsizetype i = 0; i < size(); ++i) {
        if (a[i].first != b[i].first || a[i].second != b[i].second)
            return false;
    }
    return true;
}

// ---- Array

Array::Data* Array::allocate(qsizetype capacity)
{
    size_t room = sizeof(Data) + size_t(capacity) * sizeof(Var);
    Data* d = static_cast<Data*>(block_take(&room));
    d->ref.storeRelaxed(1);
    d->size = 0;
    d->capacity = qint32((room - sizeof(Data)) / sizeof(Var));
    d->spare = 0;
    return d;
}

void Array::release(Data* d) noexcept
{
    // A sole owner needs no atomic step: nobody else can take a reference meanwhile.
    if (d->ref.loadAcquire() != 1 && d->ref.deref())
        return;
    Var* v = d->items();
    for (qint32 i = 0; i < d->size; ++i)
        v[i].~Var();
    deallocate(d);
}

void Array::deallocate(Data* d) noexcept { block_give(d, sizeof(Data) + size_t(d->capacity) * sizeof(Var)); }

void Array::detach_to(qsizetype need)
{
    if (!d_) {
        d_ = allocate(need);
        return;
    }
    const qsizetype n = d_->size;
    if (d_->ref.loadRelaxed() == 1) {
        if (need <= d_->capacity)
            return;
        // Values are relocatable: header and values move as they are.
        Data* grown = allocate(std::max<qsizetype>({need, qsizetype(d_->capacity) * 2, 4}));
        std::memcpy(static_cast<void*>(grown->items()), d_->items(), size_t(n) * sizeof(Var));
        grown->size = qint32(n);
        const size_t old_room = sizeof(Data) + size_t(d_->capacity) * sizeof(Var);
        block_give(std::exchange(d_, grown), old_room);
        return;
    }
    Data* copy = allocate(std::max(need, n));
    const Var* from = d_->items();
    Var* to = copy->items();
    for (qsizetype i = 0; i < n; ++i)
        new (to + i) Var(from[i]);
    copy->size = qint32(n);
    release(std::exchange(d_, copy));
}

Array::Array(std::initializer_list<Var> items)
{
    reserve(qsizetype(items.size()));
    for (const Var& item : items)
        append(item);
}

Array::Array(qsizetype n) { resize(n); }

Array::Array(qsizetype n, const Var& value)
{
    reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        append(value);
}

Array::Array(const QList<Var>& list)
{
    reserve(list.size());
    for (const Var& item : list)
        append(item);
}

Array& Array::operator=(const Array& other) noexcept
{
    if (d_ != other.d_) {
        Data* old = d_;
        d_ = other.d_;
        if (d_)
            d_->ref.ref();
        if (old)
            release(old);
    }
    return *this;
}

Array& Array::operator=(Array&& other) noexcept
{
    if (this != &other) {
        Data* old = std::exchange(d_, std::exchange(other.d_, nullptr));
        if (old)
            release(old);
    }
    return *this;
}

Array& Array::operator=(std::initializer_list<Var> items)
{
    *this = Array(items);
    return *this;
}

Var& Array::operator[](qsizetype i)
{
    detach_to(size());
    return d_->items()[i];
}

Var Array::value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : Var(); }
Var Array::value(qsizetype i, const Var& fallback) const { return i >= 0 && i < size() ? at(i) : fallback; }

Var& Array::first() { return (*this)[0]; }
Var& Array::last() { return (*this)[size() - 1]; }

Array Array::mid(qsizetype pos, qsizetype n) const
{
    const qsizetype total = size();
    if (pos < 0) {
        if (n >= 0)
            n += pos;
        pos = 0;
    }
    if (pos >= total)
        return Array();
    if (n < 0 || n > total - pos)
        n = total - pos;
    if (pos == 0 && n == total)
        return *this;
    Array out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out.append(at(pos + i));
    return out;
}

Var* Array::data()
{
    if (!d_)
        return nullptr;
    detach_to(size());
    return d_->items();
}

Array::iterator Array::begin() { return data(); }
Array::iterator Array::end() { return data() + size(); }

void Array::append(const Array& other)
{
    if (other.isEmpty())
        return;
    if (isEmpty() && !d_) {
        *this = other;
        return;
    }
    const Array keep(other);  // other may be this list
    reserve(size() + keep.size());
    for (const Var& item : keep)
        append(item);
}

void Array::insert(qsizetype i, const Var& value)
{
    Var copy(value);
    insert(i, std::move(copy));
}

void Array::insert(qsizetype i, Var&& value)
{
    Var moved(std::move(value));
    grow_one();
    Var* v = d_->items();
    std::memmove(static_cast<void*>(v + i + 1), static_cast<const void*>(v + i), size_t(d_->size - i) * sizeof(Var));
    new (v + i) Var(std::move(moved));
    d_->size += 1;
}

void Array::replace(qsizetype i, const Var& value)
{
    Var copy(value);
    (*this)[i] = std::move(copy);
}

void Array::remove(qsizetype i, qsizetype n)
{
    if (n <= 0)
        return;
    detach_to(size());
    Var* v = d_->items();
    for (qsizetype k = i; k < i + n; ++k)
        v[k].~Var();
    std::memmove(static_cast<void*>(v + i), static_cast<const void*>(v + i + n), size_t(d_->size - i - n) * sizeof(Var));
    d_->size -= qint32(n);
}

Var Array::takeAt(qsizetype i)
{
    detach_to(size());
    Var out(std::move(d_->items()[i]));
    remove(i, 1);
    return out;
}

bool Array::removeOne(const Var& value)
{
    const qsizetype i = indexOf(value);
    if (i < 0)
        return false;
    removeAt(i);
    return true;
}

qsizetype Array::removeAll(const Var& value)
{
    const Var keep(value);  // value may live in this list
    return removeIf([&keep](const Var& v) { return v == keep; });
}

Array::iterator Array::erase(const_iterator pos) { return erase(pos, pos + 1); }

Array::iterator Array::erase(const_iterator first, const_iterator last)
{
    const qsizetype i = first - constData();
    remove(i, last - first);
    return d_ ? d_->items() + i : nullptr;
}

void Array::move(qsizetype from, qsizetype to)
{
    if (from == to)
        return;
    Var v = takeAt(from);
    insert(to, std::move(v));
}

void Array::swapItemsAt(qsizetype i, qsizetype j)
{
    detach_to(size());
    Var* v = d_->items();
    std::swap(v[i], v[j]);
}

void Array::clear()
{
    if (!d_)
        return;
    if (d_->ref.loadRelaxed() == 1) {
        Var* v = d_->items();
        for (qint32 i = 0; i < d_->size; ++i)
            v[i].~Var();
        d_->size = 0;
    } else {
        *this = Array();
    }
}

void Array::reserve(qsizetype n) { detach_to(std::max(n, size())); }

void Array::resize(qsizetype n)
{
    if (n < size()) {
        remove(n, size() - n);
        return;
    }
    detach_to(n);
    Var* v = d_->items();
    for (qsizetype i = d_->size; i < n; ++i)
        new (v + i) Var();
    d_->size = qint32(n);
}

void Array::fill(const Var& value, qsizetype n)
{
    const Var keep(value);
    if (n >= 0)
        resize(n);
    for (qsizetype i = 0; i < size(); ++i)
        (*this)[i] = keep;
}

qsizetype Array::indexOf(const Var& value, qsizetype from) const
{
    if (from < 0)
        from = std::max<qsizetype>(from + size(), 0);
    for (qsizetype i = from; i < size(); ++i)
        if (at(i) == value)
            return i;
    return -1;
}

qsizetype Array::lastIndexOf(const Var& value, qsizetype from) const
{
    if (from < 0)
        from += size();
    else if (from >= size())
        from = size() - 1;
    for (qsizetype i = from; i >= 0; --i)
        if (at(i) == value)
            return i;
    return -1;
}

qsizetype Array::count(const Var& value) const
{
    qsizetype n = 0;
    for (const Var& item : *this)
        n += item == value ? 1 : 0;
    return n;
}

bool Array::startsWith(const Var& value) const { return !isEmpty() && first() == value; }
bool Array::endsWith(const Var& value) const { return !isEmpty() && last() == value; }

bool Array::operator==(const Array& other) const
{
    if (d_ == other.d_)
        return true;
    if (size() != other.size())
        return false;
    for (qsizetype i = 0; i < size(); ++i)
        if (at(i) != other.at(i))
            return false;
    return true;
}

QList<Var> Array::toList() const
{
    QList<Var> out;
    out.reserve(size());
    for (const Var& item : *this)
        out.append(item);
    return out;
}

// ---- Var

Var::Var(const char* utf8) : t_(detail::TextBox::make(QString::fromUtf8(utf8))), kind_(Kind::Text) {}

void Var::destroy() noexcept
{
    switch (kind_) {
    case Kind::Text: t_->release(); break;
    case Kind::Array: array_.~Array(); break;
    case Kind::Dict: dict_.~Dict(); break;
    default: break;
    }
    kind_ = Kind::Null;
    i_ = 0;
}

bool Var::to_bool(bool fallback) const { return kind_ == Kind::Bool ? b_ : fallback; }

qint64 Var::to_int(qint64 fallback) const
{
    if (kind_ == Kind::Int)
        return i_;
    qint64 out = 0;
    if (kind_ == Kind::Float && float_to_int(f_, &out))  // truncates toward zero
        return out;
    return fallback;
}

double Var::to_float(double fallback) const
{
    if (kind_ == Kind::Float)
        return f_;
    if (kind_ == Kind::Int)
        return double(i_);
    return fallback;
}

QString Var::to_text(const QString& fallback) const { return kind_ == Kind::Text ? t_->text : fallback; }
Array Var::to_array() const { return kind_ == Kind::Array ? array_ : Array(); }
engine::Dict Var::to_dict() const { return kind_ == Kind::Dict ? dict_ : engine::Dict(); }

Array& Var::array_ref()
{
    if (kind_ != Kind::Array) {
        destroy();
        new (&array_) Array();
        kind_ = Kind::Array;
    }
    return array_;
}

engine::Dict& Var::dict_ref()
{
    if (kind_ != Kind::Dict) {
        destroy();
        new (&dict_) engine::Dict();
        kind_ = Kind::Dict;
    }
    return dict_;
}

qsizetype Var::size() const
{
    switch (kind_) {
    case Kind::Array: return array_.size();
    case Kind::Dict: return dict_.size();
    default: return 0;
    }
}

bool Var::same(const Var& other) const
{
    if (kind_ != other.kind_)
        return false;
    if (kind_ == Kind::Array)
        return array_.isSharedWith(other.array_);
    if (kind_ == Kind::Dict)
        return dict_.same(other.dict_);
    return false;
}

bool Var::operator==(const Var& other) const
{
    if (kind_ != other.kind_) {
        if (kind_ == Kind::Int && other.kind_ == Kind::Float)
            return int_equals_float(i_, other.f_);
        if (kind_ == Kind::Float && other.kind_ == Kind::Int)
            return int_equals_float(other.i_, f_);
        return false;
    }
    switch (kind_) {
    case Kind::Null: return true;
    case Kind::Bool: return b_ == other.b_;
    case Kind::Int: return i_ == other.i_;
    case Kind::Float: return f_ == other.f_;
    case Kind::Text: return t_ == other.t_ || t_->text == other.t_->text;
    case Kind::Array: return array_ == other.array_;
    case Kind::Dict: return dict_ == other.dict_;
    }
    return false;
}

}  // namespace engine
