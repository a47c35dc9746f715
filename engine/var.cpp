#include "engine/var.h"

#include <cmath>
#include <new>

namespace engine {

struct Dict::Data : QSharedData {
    Map map;
};

namespace {

const Dict::Map& empty_map()
{
    static const Dict::Map map;
    return map;
}

const Array& empty_array()
{
    static const Array array;
    return array;
}

const Dict& empty_dict()
{
    static const Dict dict;
    return dict;
}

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

const Var& null_var()
{
    static const Var null;
    return null;
}

// ---- Dict

Dict::Dict() = default;

Dict::Dict(std::initializer_list<std::pair<QString, Var>> items)
{
    reserve(qsizetype(items.size()));
    for (const auto& item : items)
        d_->map.insert_or_assign(item.first, item.second);
}

Dict::Dict(const Dict& other) noexcept = default;
Dict::Dict(Dict&& other) noexcept = default;
Dict& Dict::operator=(const Dict& other) noexcept = default;
Dict& Dict::operator=(Dict&& other) noexcept = default;
Dict::~Dict() = default;

void Dict::detach()
{
    if (!d_)
        d_ = new Data;
    else
        d_.detach();
}

qsizetype Dict::size() const { return d_ ? qsizetype(d_->map.size()) : 0; }
bool Dict::empty() const { return size() == 0; }
bool Dict::contains(const QString& key) const { return d_ && d_->map.find(key) != d_->map.end(); }

const Var& Dict::value(const QString& key) const
{
    if (!d_)
        return null_var();
    auto it = d_->map.find(key);
    return it == d_->map.end() ? null_var() : it->second;
}

void Dict::insert(const QString& key, const Var& value)
{
    Var copy(value);  // value may live inside this dictionary
    detach();
    d_->map.insert_or_assign(key, std::move(copy));
}

void Dict::insert(const QString& key, Var&& value)
{
    Var moved(std::move(value));
    detach();
    d_->map.insert_or_assign(key, std::move(moved));
}

Var& Dict::ref(const QString& key)
{
    detach();
    return d_->map[key];
}

Var& Dict::ref(QString&& key)
{
    detach();
    return d_->map[std::move(key)];
}

bool Dict::erase(const QString& key)
{
    if (!contains(key))
        return false;
    detach();
    d_->map.erase(key);  // shifts the later entries: order is kept
    return true;
}

void Dict::clear()
{
    if (!d_)
        return;
    if (d_->ref.loadRelaxed() == 1)
        d_->map.clear();
    else
        d_ = new Data;
}

void Dict::reserve(qsizetype n)
{
    detach();
    if (n > 0)
        d_->map.reserve(size_t(n));
}

QStringList Dict::keys() const
{
    QStringList out;
    if (!d_)
        return out;
    out.reserve(qsizetype(d_->map.size()));
    for (const auto& item : d_->map)
        out.append(item.first);
    return out;
}

Dict::const_iterator Dict::begin() const { return d_ ? d_->map.cbegin() : empty_map().cbegin(); }
Dict::const_iterator Dict::end() const { return d_ ? d_->map.cend() : empty_map().cend(); }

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
    if (size() == 0)
        return true;
    auto a = d_->map.cbegin();
    auto b = other.d_->map.cbegin();
    for (; a != d_->map.cend(); ++a, ++b) {
        if (a->first != b->first || a->second != b->second)
            return false;
    }
    return true;
}

// ---- Var

Var::Var() noexcept : kind_(Kind::Null), i_(0) {}
Var::Var(std::nullptr_t) noexcept : kind_(Kind::Null), i_(0) {}
Var::Var(bool v) noexcept : kind_(Kind::Bool), b_(v) {}
Var::Var(int v) noexcept : kind_(Kind::Int), i_(v) {}
Var::Var(qint64 v) noexcept : kind_(Kind::Int), i_(v) {}
Var::Var(long v) noexcept : kind_(Kind::Int), i_(v) {}
Var::Var(double v) noexcept : kind_(Kind::Float), f_(v) {}
Var::Var(const QString& v) : kind_(Kind::Text), text_(v) {}
Var::Var(QString&& v) noexcept : kind_(Kind::Text), text_(std::move(v)) {}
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

void Var::take_container(Var& other) noexcept
{
    switch (other.kind_) {
    case Kind::Text: new (&text_) QString(std::move(other.text_)); break;
    case Kind::Array: new (&array_) Array(std::move(other.array_)); break;
    case Kind::Dict: new (&dict_) engine::Dict(std::move(other.dict_)); break;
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

const QString& Var::text() const
{
    static const QString empty;
    return kind_ == Kind::Text ? text_ : empty;
}
const Array& Var::array() const { return kind_ == Kind::Array ? array_ : empty_array(); }
const engine::Dict& Var::dict() const { return kind_ == Kind::Dict ? dict_ : empty_dict(); }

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
