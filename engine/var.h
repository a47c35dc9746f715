#pragma once
// The client's one dynamic value: messages, the snapshot, rows and settings values.
// A Var is sixteen bytes: its kind and a scalar, or a handle to shared data (a text, an array
// or a dictionary). Dict keeps insertion order in one block: keys and values inline, found by a
// linear search while small and through a hash index (built only past SMALL entries) when large.
// Array is a list of values in one block. Texts, arrays and dictionaries are implicitly shared
// (copy-on-write).
// same() tells containers apart by their shared data: a copy is the same container as the
// original until one side changes; two default-constructed (data-less) empty containers count
// as the same, while every parsed or built container has data of its own.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

class Var;
class Dict;
class Array;

namespace detail {

// Blocks of the containers come from free lists of this thread by size class instead of going
// back to malloc: dictionaries, lists and texts come and go by the thousand with every parsed
// message. room is raised to the block's real size; a block goes back with any room between
// what was asked for it and that.
void* block_take(size_t* room);
void block_give(void* block, size_t room) noexcept;

// The reference count of a shared text, list or dictionary. Plain, not atomic: values are made,
// copied and freed on the main thread only (the one worker that runs client code, the map's
// paint, runs while the main thread waits for it), and a locked add per copied row was half
// the cost of merging a list whose rows a panel still holds.
struct Count {
    int n;
    constexpr Count(int v = 0) noexcept : n(v) {}
    void ref() noexcept { ++n; }
    bool deref() noexcept { return --n != 0; }  // false when that was the last reference
    int loadRelaxed() const noexcept { return n; }
    int loadAcquire() const noexcept { return n; }
    void storeRelaxed(int v) noexcept { n = v; }
};

// A shared text. Made once and never freed when interned (the parser's pools): copies then
// touch no count. A text the reader makes from ASCII bytes keeps its characters in the box's
// own block, ahead of the box, as the string's data (the block is a malloc'd one, as the
// string's data must be), so that it costs one pooled block and no allocation.
struct TextBox {
    detail::Count ref;
    quint32 tag;  // INTERNED: lives for the run, never counted; else the bytes of an own block
    QString text;

    static constexpr quint32 INTERNED = 1;
    static TextBox* make(QString&& text);
    // A box for n ASCII bytes, its characters in its block.
    static TextBox* make_ascii(const char* bytes, qsizetype n);
    void retain() noexcept
    {
        if (tag != INTERNED)
            ref.ref();
    }
    void release() noexcept
    {
        if (tag != INTERNED && (ref.loadRelaxed() == 1 || !ref.deref()))
            destroy();
    }
    void destroy() noexcept;
};

struct Building;  // the reader's access to raw blocks

}  // namespace detail

// A list of values in one shared block.
class Array {
public:
    using value_type = Var;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using reference = Var&;
    using const_reference = const Var&;
    using pointer = Var*;
    using const_pointer = const Var*;
    using iterator = Var*;
    using const_iterator = const Var*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    Array() noexcept = default;  // no allocation until the first insert
    Array(std::initializer_list<Var> items);
    explicit Array(qsizetype n);
    Array(qsizetype n, const Var& value);
    template <typename It, typename = typename std::iterator_traits<It>::iterator_category>
    Array(It first, It last)
    {
        for (; first != last; ++first)
            append(Var(*first));
    }
    Array(const QList<Var>& list);
    Array(const Array& other) noexcept : d_(other.d_)
    {
        if (d_)
            d_->ref.ref();
    }
    Array(Array&& other) noexcept : d_(std::exchange(other.d_, nullptr)) {}
    Array& operator=(const Array& other) noexcept;
    Array& operator=(Array&& other) noexcept;
    Array& operator=(std::initializer_list<Var> items);
    ~Array()
    {
        if (d_)
            release(d_);
    }

    qsizetype size() const noexcept { return d_ ? d_->size : 0; }
    qsizetype count() const noexcept { return size(); }
    qsizetype length() const noexcept { return size(); }
    bool isEmpty() const noexcept { return size() == 0; }
    bool empty() const noexcept { return size() == 0; }
    qsizetype capacity() const noexcept { return d_ ? d_->capacity : 0; }

    const Var& at(qsizetype i) const noexcept;
    const Var& operator[](qsizetype i) const noexcept;
    Var& operator[](qsizetype i);
    Var value(qsizetype i) const;
    Var value(qsizetype i, const Var& fallback) const;
    const Var& first() const noexcept;
    const Var& last() const noexcept;
    const Var& constFirst() const noexcept { return first(); }
    const Var& constLast() const noexcept { return last(); }
    const Var& front() const noexcept { return first(); }
    const Var& back() const noexcept { return last(); }
    Var& first();
    Var& last();
    Var& front() { return first(); }
    Var& back() { return last(); }
    Array first(qsizetype n) const { return mid(0, n); }
    Array last(qsizetype n) const { return mid(size() - n, n); }
    Array mid(qsizetype pos, qsizetype n = -1) const;
    Array sliced(qsizetype pos) const { return mid(pos); }
    Array sliced(qsizetype pos, qsizetype n) const { return mid(pos, n); }

    const Var* constData() const noexcept;
    const Var* data() const noexcept { return constData(); }
    Var* data();

    const_iterator begin() const noexcept { return constData(); }
    const_iterator end() const noexcept;
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    const_iterator constBegin() const noexcept { return begin(); }
    const_iterator constEnd() const noexcept { return end(); }
    iterator begin();
    iterator end();
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const noexcept { return rbegin(); }
    const_reverse_iterator crend() const noexcept { return rend(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }

    void append(const Var& value);
    void append(Var&& value);
    void append(const Array& other);
    void push_back(const Var& value) { append(value); }
    void push_back(Var&& value);
    template <typename... Args>
    Var& emplace_back(Args&&... args);
    void prepend(const Var& value) { insert(qsizetype(0), value); }
    void push_front(const Var& value) { insert(qsizetype(0), value); }
    void insert(qsizetype i, const Var& value);
    void insert(qsizetype i, Var&& value);
    void replace(qsizetype i, const Var& value);
    void removeAt(qsizetype i) { remove(i, 1); }
    void remove(qsizetype i, qsizetype n = 1);
    void removeFirst() { remove(0, 1); }
    void removeLast() { remove(size() - 1, 1); }
    void pop_back() { removeLast(); }
    void pop_front() { removeFirst(); }
    Var takeAt(qsizetype i);
    Var takeFirst();
    Var takeLast();
    bool removeOne(const Var& value);
    qsizetype removeAll(const Var& value);
    template <typename Pred>
    qsizetype removeIf(Pred pred);
    iterator erase(const_iterator pos);
    iterator erase(const_iterator first, const_iterator last);
    void move(qsizetype from, qsizetype to);
    void swapItemsAt(qsizetype i, qsizetype j);
    void clear();
    void reserve(qsizetype n);
    void resize(qsizetype n);
    void squeeze() {}
    void fill(const Var& value, qsizetype n = -1);

    bool contains(const Var& value) const { return indexOf(value) >= 0; }
    qsizetype indexOf(const Var& value, qsizetype from = 0) const;
    qsizetype lastIndexOf(const Var& value, qsizetype from = -1) const;
    qsizetype count(const Var& value) const;
    bool startsWith(const Var& value) const;
    bool endsWith(const Var& value) const;

    Array& operator+=(const Var& value)
    {
        append(value);
        return *this;
    }
    Array& operator+=(const Array& other)
    {
        append(other);
        return *this;
    }
    Array& operator<<(const Var& value)
    {
        append(value);
        return *this;
    }
    Array& operator<<(const Array& other)
    {
        append(other);
        return *this;
    }
    Array operator+(const Array& other) const
    {
        Array out(*this);
        out.append(other);
        return out;
    }

    // Deep equality, in order.
    bool operator==(const Array& other) const;
    bool operator!=(const Array& other) const { return !(*this == other); }

    // True when both share the same data (the same list, not just equal contents).
    bool isSharedWith(const Array& other) const noexcept { return d_ == other.d_; }
    // True when nothing else shares the data.
    bool isDetached() const noexcept { return !d_ || d_->ref.loadRelaxed() == 1; }
    void detach() { detach_to(size()); }
    void swap(Array& other) noexcept { std::swap(d_, other.d_); }

    QList<Var> toList() const;

private:
    friend struct detail::Building;
    friend class Var;
    struct Data {
        detail::Count ref;
        qint32 size;
        qint32 capacity;
        qint32 spare;
        Var* items() { return reinterpret_cast<Var*>(this + 1); }
        const Var* items() const { return reinterpret_cast<const Var*>(this + 1); }
    };
    Data* d_ = nullptr;

    static Data* allocate(qsizetype capacity);
    static void release(Data* d) noexcept;
    // Gives the block back; its values are already gone (or moved out).
    static void deallocate(Data* d) noexcept;
    // Own, unshared data with room for at least need values.
    void detach_to(qsizetype need);
    // Room for one more at the end; the slot, not yet constructed.
    Var* grow_one();
};

class Dict {
public:
    using Entry = std::pair<QString, Var>;
    using const_iterator = const Entry*;
    // Up to this many entries a look-up is a linear search; past it an index is kept.
    static constexpr qsizetype SMALL = 16;

    Dict() noexcept = default;  // no allocation until the first insert
    Dict(std::initializer_list<std::pair<QString, Var>> items);
    Dict(const Dict& other) noexcept;
    Dict(Dict&& other) noexcept : d_(std::exchange(other.d_, nullptr)) {}
    Dict& operator=(const Dict& other) noexcept;
    Dict& operator=(Dict&& other) noexcept;
    ~Dict()
    {
        if (d_)
            release(d_);
    }

    qsizetype size() const;
    bool empty() const;
    bool contains(const QString& key) const;

    // The value at key, or a null value when missing.
    const Var& value(const QString& key) const;
    const Var& operator[](const QString& key) const { return value(key); }

    // Inserts at the end, or replaces in place (the key keeps its position).
    void insert(const QString& key, const Var& value);
    void insert(const QString& key, Var&& value);
    // Mutable access; inserts a null value at the end when missing.
    Var& ref(const QString& key);
    Var& ref(QString&& key);
    // Appends key, which the caller knows is not there yet, without searching for it; for
    // readers that track their keys themselves. A reserve() first keeps the block in place.
    Var& append_new(const QString& key);
    // Removes the key and keeps the order of the rest. Returns whether it was there.
    bool erase(const QString& key);
    void clear();
    // Room for n entries; also gives an empty dictionary data of its own.
    void reserve(qsizetype n);

    QStringList keys() const;
    const_iterator begin() const;
    const_iterator end() const;

    // Typed getters with the caller's fallback; a missing or mistyped value is the fallback.
    bool get_bool(const QString& key, bool fallback = false) const;
    qint64 get_int(const QString& key, qint64 fallback = 0) const;
    double get_float(const QString& key, double fallback = 0.0) const;
    QString get_text(const QString& key, const QString& fallback = QString()) const;
    Array get_array(const QString& key) const;
    Dict get_dict(const QString& key) const;

    // True when both share the same data (the same container, not just equal contents).
    bool same(const Dict& other) const { return d_ == other.d_; }

    // Deep equality, in order: the same keys in the same order with equal values.
    bool operator==(const Dict& other) const;
    bool operator!=(const Dict& other) const { return !(*this == other); }

    // Whether a hash index is kept (only for large dictionaries); for tests.
    bool indexed() const;

private:
    friend struct detail::Building;
    friend class Var;
    struct Data;
    Data* d_ = nullptr;
    // Own, unshared data with room for at least need entries.
    void detach(qsizetype need);
    static void release(Data* d) noexcept;
    qsizetype find(QStringView key) const;  // -1 when missing
    qsizetype find_hashed(QStringView key, quint32 hash) const;  // indexed only
    Var& append(QString&& key, quint32 hash);
};

class Var {
public:
    enum class Kind : quint8 { Null, Bool, Int, Float, Text, Array, Dict };

    Var() noexcept : i_(0), kind_(Kind::Null) {}
    Var(std::nullptr_t) noexcept : i_(0), kind_(Kind::Null) {}
    Var(bool v) noexcept : i_(0), kind_(Kind::Bool) { b_ = v; }
    Var(int v) noexcept : i_(v), kind_(Kind::Int) {}
    Var(qint64 v) noexcept : i_(v), kind_(Kind::Int) {}
    Var(long v) noexcept : i_(v), kind_(Kind::Int) {}
    Var(double v) noexcept : f_(v), kind_(Kind::Float) {}
    Var(const QString& v) : t_(detail::TextBox::make(QString(v))), kind_(Kind::Text) {}
    Var(QString&& v) : t_(detail::TextBox::make(std::move(v))), kind_(Kind::Text) {}
    Var(const char* utf8);
    Var(const engine::Array& v) noexcept : array_(v), kind_(Kind::Array) {}
    Var(engine::Array&& v) noexcept : array_(std::move(v)), kind_(Kind::Array) {}
    Var(const engine::Dict& v) noexcept : dict_(v), kind_(Kind::Dict) {}
    Var(engine::Dict&& v) noexcept : dict_(std::move(v)), kind_(Kind::Dict) {}
    Var(const Var& other) noexcept : i_(other.i_), kind_(other.kind_)
    {
        if (kind_ >= Kind::Text)
            retain();
    }
    Var(Var&& other) noexcept : i_(other.i_), kind_(other.kind_)
    {
        other.kind_ = Kind::Null;
        other.i_ = 0;
    }
    Var& operator=(const Var& other) noexcept
    {
        if (this != &other) {
            Var copy(other);  // other may live inside this value's container
            if (kind_ >= Kind::Text)
                destroy();
            take(copy);
        }
        return *this;
    }
    Var& operator=(Var&& other) noexcept
    {
        if (this == &other)
            return *this;
        if (kind_ < Kind::Text) {
            take(other);
        } else {
            Var moved(std::move(other));  // other may live inside this value's container
            destroy();
            take(moved);
        }
        return *this;
    }
    ~Var()
    {
        if (kind_ >= Kind::Text)
            destroy();
    }

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    bool is_bool() const { return kind_ == Kind::Bool; }
    bool is_int() const { return kind_ == Kind::Int; }
    bool is_float() const { return kind_ == Kind::Float; }
    bool is_number() const { return kind_ == Kind::Int || kind_ == Kind::Float; }
    bool is_text() const { return kind_ == Kind::Text; }
    bool is_array() const { return kind_ == Kind::Array; }
    bool is_dict() const { return kind_ == Kind::Dict; }

    // Conversions with the caller's fallback. Numbers convert between int and float
    // (a float out of the int range, or NaN, gives the fallback); nothing else converts.
    bool to_bool(bool fallback = false) const;
    qint64 to_int(qint64 fallback = 0) const;
    double to_float(double fallback = 0.0) const;
    QString to_text(const QString& fallback = QString()) const;
    engine::Array to_array() const;  // empty when not an array
    engine::Dict to_dict() const;    // empty when not a dictionary

    // Borrowed views of the text and containers; a shared empty one when the kind differs.
    const QString& text() const;
    const engine::Array& array() const;
    const engine::Dict& dict() const;
    // Mutable access; turns a value of another kind into an empty container first.
    engine::Array& array_ref();
    engine::Dict& dict_ref();

    // Dictionary shortcuts (a non-dictionary behaves as an empty one).
    bool has(const QString& key) const { return dict().contains(key); }
    const Var& get(const QString& key) const { return dict().value(key); }
    const Var& operator[](const QString& key) const { return dict().value(key); }
    bool get_bool(const QString& key, bool fallback = false) const { return dict().get_bool(key, fallback); }
    qint64 get_int(const QString& key, qint64 fallback = 0) const { return dict().get_int(key, fallback); }
    double get_float(const QString& key, double fallback = 0.0) const { return dict().get_float(key, fallback); }
    QString get_text(const QString& key, const QString& fallback = QString()) const { return dict().get_text(key, fallback); }
    engine::Array get_array(const QString& key) const { return dict().get_array(key); }
    engine::Dict get_dict(const QString& key) const { return dict().get_dict(key); }

    // Array length or dictionary size; 0 for scalars.
    qsizetype size() const;

    // Identity of containers: true when both hold the same shared array or dictionary.
    // Scalars are never the same.
    bool same(const Var& other) const;

    // A text's shared box, to tell texts apart without reading them (null for other kinds):
    // while both values live, equal boxes are equal texts. An interned box (text_interned())
    // lives for the whole run, so a box kept from it stays that text.
    const void* text_box() const noexcept { return kind_ == Kind::Text ? t_ : nullptr; }
    bool text_interned() const noexcept { return kind_ == Kind::Text && t_->tag == detail::TextBox::INTERNED; }

    // Deep equality; an int and a float are equal when their values are.
    bool operator==(const Var& other) const;
    bool operator!=(const Var& other) const { return !(*this == other); }

    // Asks for the shared data of a text or container to be brought into the cache, for a
    // loop that will copy or read the value a little later.
    void prefetch() const noexcept
    {
        if (kind_ >= Kind::Text && i_)
            __builtin_prefetch(reinterpret_cast<const void*>(i_), 1);
    }

private:
    friend struct detail::Building;
    void destroy() noexcept;
    void retain() noexcept;
    // Moves other's value here and leaves other null. Every kind is relocatable (a text, an
    // array and a dictionary are handles), so the value moves as its bytes, and other, left
    // null, has nothing to free.
    void take(Var& other) noexcept
    {
        i_ = other.i_;
        kind_ = other.kind_;
        other.kind_ = Kind::Null;
        other.i_ = 0;
    }

    union {
        bool b_;
        qint64 i_;
        double f_;
        detail::TextBox* t_;
        engine::Array array_;
        engine::Dict dict_;
    };
    Kind kind_ = Kind::Null;
};
static_assert(sizeof(Var) == 16);

// One block: this header, then capacity entries. Large dictionaries also own an index of
// open-addressed cells, each the key's hash (high half) and its position + 1 (low half, 0 for
// an empty slot); every key is hashed once when it goes in, and the stored hashes serve
// every later growth of the index.
struct Dict::Data {
    detail::Count ref;
    qint32 size;
    qint32 capacity;
    quint32 mask;    // index cells - 1, when there is an index
    quint64* index;  // null while small

    Entry* entries() { return reinterpret_cast<Entry*>(this + 1); }
    const Entry* entries() const { return reinterpret_cast<const Entry*>(this + 1); }

    static size_t bytes_for(qsizetype capacity) { return sizeof(Data) + size_t(capacity) * sizeof(Entry); }
    // Room for at least capacity entries (pooled blocks round up to their class).
    static Data* allocate(qsizetype capacity);
    // Gives the block back; its entries are already gone (or moved out).
    static void deallocate(Data* d) noexcept;
    void rebuild_index();
    void grow_index();
    static quint64* new_index(quint32 count);
    static quint32 key_hash(QStringView key);
    static void index_put(quint64* index, quint32 mask, quint32 hash, qsizetype pos);
};
static_assert(sizeof(Dict::Entry) == 40);

inline qsizetype Dict::size() const { return d_ ? d_->size : 0; }
inline bool Dict::empty() const { return size() == 0; }
inline Dict::const_iterator Dict::begin() const { return d_ ? d_->entries() : nullptr; }
inline Dict::const_iterator Dict::end() const { return d_ ? d_->entries() + d_->size : nullptr; }

inline void Var::retain() noexcept
{
    switch (kind_) {
    case Kind::Text: t_->retain(); break;
    case Kind::Array:
        if (array_.d_)
            array_.d_->ref.ref();
        break;
    case Kind::Dict:
        if (dict_.d_)
            dict_.d_->ref.ref();
        break;
    default: break;
    }
}

namespace detail {
inline const QString& empty_text()
{
    static const QString text;
    return text;
}
inline const Array& empty_array()
{
    static const Array array;
    return array;
}
inline const Dict& empty_dict()
{
    static const Dict dict;
    return dict;
}
}  // namespace detail

inline const Var& null_var()
{
    static const Var null;
    return null;
}

inline const QString& Var::text() const { return kind_ == Kind::Text ? t_->text : detail::empty_text(); }
inline const Array& Var::array() const { return kind_ == Kind::Array ? array_ : detail::empty_array(); }
inline const engine::Dict& Var::dict() const { return kind_ == Kind::Dict ? dict_ : detail::empty_dict(); }

inline const Var& Array::at(qsizetype i) const noexcept { return d_->items()[i]; }
inline const Var& Array::operator[](qsizetype i) const noexcept { return d_->items()[i]; }
inline const Var& Array::first() const noexcept { return d_->items()[0]; }
inline const Var& Array::last() const noexcept { return d_->items()[d_->size - 1]; }
inline const Var* Array::constData() const noexcept { return d_ ? d_->items() : nullptr; }
inline Array::const_iterator Array::end() const noexcept { return d_ ? d_->items() + d_->size : nullptr; }
inline Var Array::takeFirst() { return takeAt(0); }
inline Var Array::takeLast() { return takeAt(size() - 1); }

inline Var* Array::grow_one()
{
    if (!d_ || d_->ref.loadRelaxed() != 1 || d_->size == d_->capacity)
        detach_to(size() + 1);
    return d_->items() + d_->size;
}

inline void Array::append(Var&& value)
{
    Var moved(std::move(value));  // value may live inside this list
    Var* slot = grow_one();
    new (slot) Var(std::move(moved));
    d_->size += 1;
}

inline void Array::append(const Var& value)
{
    Var copy(value);  // value may live inside this list
    Var* slot = grow_one();
    new (slot) Var(std::move(copy));
    d_->size += 1;
}

inline void Array::push_back(Var&& value) { append(std::move(value)); }

template <typename... Args>
Var& Array::emplace_back(Args&&... args)
{
    Var made(std::forward<Args>(args)...);
    Var* slot = grow_one();
    new (slot) Var(std::move(made));
    d_->size += 1;
    return *slot;
}

template <typename Pred>
qsizetype Array::removeIf(Pred pred)
{
    qsizetype removed = 0;
    for (qsizetype i = size() - 1; i >= 0; --i) {
        if (pred(at(i))) {
            removeAt(i);
            ++removed;
        }
    }
    return removed;
}

}  // namespace engine

Q_DECLARE_TYPEINFO(engine::Array, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(engine::Dict, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(engine::Var, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(engine::Var)
Q_DECLARE_METATYPE(engine::Dict)
Q_DECLARE_METATYPE(engine::Array)
