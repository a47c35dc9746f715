#pragma once
// The client's one dynamic value: messages, the snapshot, rows and settings values.
// Dict keeps insertion order in one block: keys and values inline, found by a linear search
// while small and through a hash index (built only past SMALL entries) when large.
// Array and Dict are implicitly shared (copy-on-write).
// same() tells containers apart by their shared data: a copy is the same container as the
// original until one side changes; two default-constructed (data-less) empty containers count
// as the same, while every parsed or built container has data of its own.

#include <QList>
#include <QMetaType>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

class Var;
class Dict;

using Array = QList<Var>;

class Dict {
public:
    using Entry = std::pair<QString, Var>;
    using const_iterator = const Entry*;
    // Up to this many entries a look-up is a linear search; past it an index is kept.
    static constexpr qsizetype SMALL = 16;

    Dict();  // no allocation until the first insert
    Dict(std::initializer_list<std::pair<QString, Var>> items);
    Dict(const Dict& other) noexcept;
    Dict(Dict&& other) noexcept;
    Dict& operator=(const Dict& other) noexcept;
    Dict& operator=(Dict&& other) noexcept;
    ~Dict();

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
    struct Data;
    Data* d_ = nullptr;
    // Own, unshared data with room for at least need entries.
    void detach(qsizetype need);
    static void release(Data* d) noexcept;
    // A block for a header and *capacity entries (raised to the block's real room), and back.
    static void* block_take(qsizetype* capacity);
    static void block_give(void* block, qsizetype capacity) noexcept;
    qsizetype find(QStringView key) const;  // -1 when missing
    qsizetype find_hashed(QStringView key, quint32 hash) const;  // indexed only
    Var& append(QString&& key, quint32 hash);
};

class Var {
public:
    enum class Kind : quint8 { Null, Bool, Int, Float, Text, Array, Dict };

    Var() noexcept : kind_(Kind::Null), i_(0) {}
    Var(std::nullptr_t) noexcept : kind_(Kind::Null), i_(0) {}
    Var(bool v) noexcept : kind_(Kind::Bool), i_(0) { b_ = v; }
    Var(int v) noexcept : kind_(Kind::Int), i_(v) {}
    Var(qint64 v) noexcept : kind_(Kind::Int), i_(v) {}
    Var(long v) noexcept : kind_(Kind::Int), i_(v) {}
    Var(double v) noexcept : kind_(Kind::Float), f_(v) {}
    Var(const QString& v) : kind_(Kind::Text), text_(v) {}
    Var(QString&& v) noexcept : kind_(Kind::Text), text_(std::move(v)) {}
    Var(const char* utf8);
    Var(const Array& v);
    Var(Array&& v) noexcept;
    Var(const engine::Dict& v);
    Var(engine::Dict&& v) noexcept;
    Var(const Var& other) : kind_(other.kind_), i_(0)
    {
        if (kind_ < Kind::Text)
            i_ = other.i_;
        else
            copy_container(other);
    }
    Var(Var&& other) noexcept : kind_(Kind::Null), i_(0) { take(other); }
    Var& operator=(const Var& other);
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
    Array to_array() const;          // empty when not an array
    engine::Dict to_dict() const;    // empty when not a dictionary

    // Borrowed views of the text and containers; a shared empty one when the kind differs.
    const QString& text() const;
    const Array& array() const;
    const engine::Dict& dict() const;
    // Mutable access; turns a value of another kind into an empty container first.
    Array& array_ref();
    engine::Dict& dict_ref();

    // Dictionary shortcuts (a non-dictionary behaves as an empty one).
    bool has(const QString& key) const { return dict().contains(key); }
    const Var& get(const QString& key) const { return dict().value(key); }
    const Var& operator[](const QString& key) const { return dict().value(key); }
    bool get_bool(const QString& key, bool fallback = false) const { return dict().get_bool(key, fallback); }
    qint64 get_int(const QString& key, qint64 fallback = 0) const { return dict().get_int(key, fallback); }
    double get_float(const QString& key, double fallback = 0.0) const { return dict().get_float(key, fallback); }
    QString get_text(const QString& key, const QString& fallback = QString()) const { return dict().get_text(key, fallback); }
    Array get_array(const QString& key) const { return dict().get_array(key); }
    engine::Dict get_dict(const QString& key) const { return dict().get_dict(key); }

    // Array length or dictionary size; 0 for scalars.
    qsizetype size() const;

    // Identity of containers: true when both hold the same shared array or dictionary.
    // Scalars are never the same.
    bool same(const Var& other) const;

    // Deep equality; an int and a float are equal when their values are.
    bool operator==(const Var& other) const;
    bool operator!=(const Var& other) const { return !(*this == other); }

private:
    void destroy() noexcept;
    // Both expect *this to hold no container.
    void copy_container(const Var& other);
    // Moves other's value here and leaves other null. Every kind is relocatable (a text, an
    // array and a dictionary are handles), so the value moves as its bytes, and other, left
    // null, has nothing to free.
    void take(Var& other) noexcept
    {
        std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(Var));
        other.kind_ = Kind::Null;
        other.i_ = 0;
    }

    Kind kind_ = Kind::Null;
    union {
        bool b_;
        qint64 i_;
        double f_;
        QString text_;
        Array array_;
        engine::Dict dict_;
    };
};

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

inline const QString& Var::text() const { return kind_ == Kind::Text ? text_ : detail::empty_text(); }
inline const Array& Var::array() const { return kind_ == Kind::Array ? array_ : detail::empty_array(); }
inline const engine::Dict& Var::dict() const { return kind_ == Kind::Dict ? dict_ : detail::empty_dict(); }

}  // namespace engine

Q_DECLARE_TYPEINFO(engine::Dict, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(engine::Var, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(engine::Var)
Q_DECLARE_METATYPE(engine::Dict)
