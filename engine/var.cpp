#include "engine/var.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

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

// ---- Dict blocks
// Dictionaries come and go by the thousand with every parsed message, so their blocks are kept
// on free lists of this thread by size class instead of going back to malloc, where a burst of
// frees followed by a burst of allocations walks the allocator's slow paths. A block freed on
// another thread than the one that made it simply joins that thread's lists.

namespace {

// Capacities of the pooled classes; larger blocks go to malloc.
constexpr qint32 CLASS_CAPACITY[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64};
constexpr int CLASSES = int(sizeof CLASS_CAPACITY / sizeof CLASS_CAPACITY[0]);
constexpr qint32 POOLED_MAX = CLASS_CAPACITY[CLASSES - 1];
// Bytes of free blocks one thread keeps at most.
constexpr size_t CACHE_BYTES = size_t(8) << 20;

struct ClassTable {
    qint8 of[POOLED_MAX + 1] = {};  // the smallest class that holds a capacity
    constexpr ClassTable()
    {
        int c = 0;
        for (int n = 0; n <= POOLED_MAX; ++n) {
            while (CLASS_CAPACITY[c] < n)
                ++c;
            of[n] = qint8(c);
        }
    }
};
constexpr ClassTable CLASS_OF;

struct FreeBlock {
    FreeBlock* next;
};

struct BlockCache {
    FreeBlock* heads[CLASSES] = {};
    size_t bytes = 0;
    ~BlockCache();
};

thread_local bool cache_gone = false;  // trivially destructible: still readable after exit
thread_local BlockCache cache;

BlockCache::~BlockCache()
{
    for (FreeBlock*& head : heads) {
        while (head)
            std::free(std::exchange(head, head->next));
    }
    cache_gone = true;
}

}  // namespace

// ---- Dict

// One block: this header, then capacity entries. Large dictionaries also own an index of
// open-addressed cells, each the key's hash (high half) and its position + 1 (low half, 0 for
// an empty slot); every key is hashed once when it goes in, and the stored hashes serve
// every later growth of the index.
struct Dict::Data {
    QAtomicInt ref;
    qint32 size;
    qint32 capacity;
    quint32 mask;     // index cells - 1, when there is an index
    quint64* index;   // null while small

    Entry* entries() { return reinterpret_cast<Entry*>(this + 1); }
    const Entry* entries() const { return reinterpret_cast<const Entry*>(this + 1); }

    // Room for at least capacity entries (pooled blocks round up to their class).
    static Data* allocate(qsizetype capacity)
    {
        qsizetype room = capacity;
        Data* d = static_cast<Data*>(block_take(&room));
        d->ref.storeRelaxed(1);
        d->size = 0;
        d->capacity = qint32(room);
        d->mask = 0;
        d->index = nullptr;
        return d;
    }
    // Gives the block back; its entries are already gone (or moved out).
    static void deallocate(Data* d) noexcept { block_give(d, d->capacity); }

    // The index from the keys, with room for twice the entries; none while small.
    void rebuild_index()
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
    void grow_index()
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

    static quint64* new_index(quint32 count)
    {
        auto* out = static_cast<quint64*>(std::calloc(count, sizeof(quint64)));
        if (!out)
            throw std::bad_alloc();
        return out;
    }
    static quint32 key_hash(QStringView key) { return quint32(qHash(key, 0)); }
    static void index_put(quint64* index, quint32 mask, quint32 hash, qsizetype pos)
    {
        quint32 slot = hash & mask;
        while (index[slot])
            slot = (slot + 1) & mask;
        index[slot] = (quint64(hash) << 32) | quint64(pos + 1);
    }
};
static_assert(sizeof(Dict::Entry) % alignof(Dict::Entry) == 0);

void* Dict::block_take(qsizetype* capacity)
{
    int c = -1;
    if (*capacity <= POOLED_MAX) {
        c = CLASS_OF.of[std::max<qsizetype>(*capacity, 1)];
        *capacity = CLASS_CAPACITY[c];
    }
    const size_t bytes = sizeof(Data) + size_t(*capacity) * sizeof(Entry);
    if (c >= 0 && !cache_gone) {
        if (FreeBlock* b = cache.heads[c]) {
            cache.heads[c] = b->next;
            cache.bytes -= bytes;
            return b;
        }
    }
    void* block = std::malloc(bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void Dict::block_give(void* block, qsizetype capacity) noexcept
{
    if (capacity <= POOLED_MAX && !cache_gone) {
        const int c = CLASS_OF.of[capacity];
        const size_t bytes = sizeof(Data) + size_t(capacity) * sizeof(Entry);
        if (CLASS_CAPACITY[c] == capacity && cache.bytes + bytes <= CACHE_BYTES) {
            auto* b = static_cast<FreeBlock*>(block);
            b->next = cache.heads[c];
            cache.heads[c] = b;
            cache.bytes += bytes;
            return;
        }
    }
    std::free(block);
}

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

Dict::Dict() = default;

Dict::Dict(std::initializer_list<std::pair<QString, Var>> items)
{
    reserve(qsizetype(items.size()));
    for (const auto& item : items)
        insert(item.first, item.second);
}

Dict::Dict(const Dict& other) noexcept : d_(other.d_)
{
    if (d_)
        d_->ref.ref();
}

Dict::Dict(Dict&& other) noexcept : d_(std::exchange(other.d_, nullptr)) {}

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

Dict::~Dict()
{
    if (d_)
        release(d_);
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
        qsizetype capacity = std::max<qsizetype>({need, qsizetype(d_->capacity) * 2, 4});
        Data* grown = static_cast<Data*>(block_take(&capacity));
        std::memcpy(static_cast<void*>(grown), d_, sizeof(Data) + size_t(size) * sizeof(Entry));
        grown->capacity = qint32(capacity);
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

qsizetype Dict::size() const { return d_ ? d_->size : 0; }
bool Dict::empty() const { return size() == 0; }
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

Dict::const_iterator Dict::begin() const { return d_ ? d_->entries() : nullptr; }
Dict::const_iterator Dict::end() const { return d_ ? d_->entries() + d_->size : nullptr; }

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

// ---- Var

Var::Var(const char* utf8) : kind_(Kind::Text), text_(QString::fromUtf8(utf8)) {}
Var::Var(const Array& v) : kind_(Kind::Array), array_(v) {}
Var::Var(Array&& v) noexcept : kind_(Kind::Array), array_(std::move(v)) {}
Var::Var(const engine::Dict& v) : kind_(Kind::Dict), dict_(v) {}
Var::Var(engine::Dict&& v) noexcept : kind_(Kind::Dict), dict_(std::move(v)) {}

Var& Var::operator=(const Var& other)
{
    if (this != &other) {
        Var copy(other);  // other may live inside this value's container
        destroy();
        take(copy);
    }
    return *this;
}

void Var::destroy() noexcept
{
    switch (kind_) {
    case Kind::Text: text_.~QString(); break;
    case Kind::Array: array_.~Array(); break;
    case Kind::Dict: dict_.~Dict(); break;
    default: break;
    }
    kind_ = Kind::Null;
    i_ = 0;
}

void Var::copy_container(const Var& other)
{
    switch (other.kind_) {
    case Kind::Text: new (&text_) QString(other.text_); break;
    case Kind::Array: new (&array_) Array(other.array_); break;
    case Kind::Dict: new (&dict_) engine::Dict(other.dict_); break;
    default: break;
    }
    kind_ = other.kind_;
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

QString Var::to_text(const QString& fallback) const { return kind_ == Kind::Text ? text_ : fallback; }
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
    case Kind::Text: return text_ == other.text_;
    case Kind::Array: return array_ == other.array_;
    case Kind::Dict: return dict_ == other.dict_;
    }
    return false;
}

}  // namespace engine
