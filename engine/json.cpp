#include "engine/json.h"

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

namespace engine::json {

namespace dom = simdjson::dom;

namespace {

QString to_qstring(std::string_view s)
{
    // A text that begins with U+FEFF keeps it: fromUtf8 would drop it as a byte order mark.
    if (s.size() >= 3 && s[0] == '\xEF' && s[1] == '\xBB' && s[2] == '\xBF') {
        QStringDecoder whole(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return whole.decode(QByteArrayView(s.data(), qsizetype(s.size())));
    }
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Direct-mapped cache of recent short strings, so a repeated one shares a QString instead of
// converting and allocating again. A clash replaces the slot; make() gives the slot's text.
template <size_t SLOTS>
class StringCache {
public:
    static constexpr size_t MAX_LENGTH = 30;

    template <typename Make>
    const QString& get(std::string_view s, Make make)
    {
        Slot& slot = slots_[hash(s) & (SLOTS - 1)];
        if (slot.length != s.size() || !same_bytes(slot.bytes, s.data(), s.size())) {
            slot.text = make(s);
            slot.length = quint8(s.size());
            std::memcpy(slot.bytes, s.data(), s.size());
        }
        return slot.text;
    }

private:
    static bool same_bytes(const char* a, const char* b, size_t n)
    {
        for (; n >= 8; a += 8, b += 8, n -= 8) {
            quint64 x, y;
            std::memcpy(&x, a, 8);
            std::memcpy(&y, b, 8);
            if (x != y)
                return false;
        }
        for (; n > 0; ++a, ++b, --n) {
            if (*a != *b)
                return false;
        }
        return true;
    }

    static size_t hash(std::string_view s)
    {
        quint64 h = s.size() * 0x9e3779b97f4a7c15ull;
        const char* p = s.data();
        size_t n = s.size();
        for (; n >= 8; p += 8, n -= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            h = (h ^ w) * 0xff51afd7ed558ccdull;
            h ^= h >> 29;
        }
        if (n > 0) {
            quint64 w = 0;
            std::memcpy(&w, p, n);
            h = (h ^ w) * 0xff51afd7ed558ccdull;
        }
        return size_t(h ^ (h >> 32));
    }

    struct Slot {
        QString text;
        quint8 length = 0xff;  // empty slot
        char bytes[MAX_LENGTH];
    };
    std::unique_ptr<Slot[]> slots_ = std::make_unique<Slot[]>(SLOTS);
};

// Keys are few and repeat: each short one is kept for the whole run in a pool that is never
// freed, and handed out as a QString over that raw data, so copying or dropping a key costs
// no reference count. The pool is bounded; past it keys are ordinary strings.
class KeyPool {
public:
    static constexpr qsizetype BUDGET = qsizetype(1) << 20;  // UTF-16 units, all keys together

    static QString intern(std::string_view s)
    {
        static KeyPool* pool = new KeyPool;  // never freed: the keys point into it
        return pool->lookup(s);
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, QString> known_;
    char16_t* chunk_ = nullptr;
    qsizetype room_ = 0;
    qsizetype used_ = 0;

    QString lookup(std::string_view s)
    {
        std::lock_guard lock(mutex_);
        auto it = known_.find(std::string(s));
        if (it != known_.end())
            return it->second;
        const QString text = to_qstring(s);
        if (text.isEmpty() || used_ + text.size() > BUDGET)
            return text;
        if (text.size() > room_) {
            room_ = 4096;
            chunk_ = new char16_t[size_t(room_)];
        }
        std::memcpy(chunk_, text.constData(), size_t(text.size()) * 2);
        QString raw = QString::fromRawData(reinterpret_cast<const QChar*>(chunk_), text.size());
        chunk_ += text.size();
        room_ -= text.size();
        used_ += text.size();
        known_.emplace(std::string(s), raw);
        return raw;
    }
};

// One parser, one padded input buffer and the string caches per thread, reused line after line.
struct ParseState {
    dom::parser parser;
    std::string buffer;
    StringCache<4096> keys;
    StringCache<1024> texts;

    QString key(std::string_view s)
    {
        if (s.size() > StringCache<4096>::MAX_LENGTH)
            return to_qstring(s);
        return keys.get(s, [](std::string_view k) { return KeyPool::intern(k); });
    }
    QString text(std::string_view s)
    {
        if (s.size() > StringCache<1024>::MAX_LENGTH)
            return to_qstring(s);
        return texts.get(s, to_qstring);
    }
};

ParseState& parse_state()
{
    thread_local ParseState state;
    return state;
}

// Builds Var from the parsed document, in document order.
class Reader {
public:
    explicit Reader(ParseState& state) : state_(state) {}
    bool too_deep = false;

    // depth is the nesting of the container holding e.
    bool read(dom::element e, int depth, Var* out)
    {
        switch (e.type()) {
        case dom::element_type::OBJECT: {
            if (depth >= MAX_DEPTH)
                return too_deep = true, false;
            dom::object object = e.get_object().value_unsafe();
            Dict& dict = out->dict_ref();
            dict.reserve(qsizetype(object.size()));  // also data of its own when empty
            for (dom::key_value_pair field : object) {
                Var& slot = dict.ref(state_.key(field.key));
                if (!slot.is_null())
                    slot = Var();  // a repeated key: the last one wins whole
                if (!read(field.value, depth + 1, &slot))
                    return false;
            }
            return true;
        }
        case dom::element_type::ARRAY: {
            if (depth >= MAX_DEPTH)
                return too_deep = true, false;
            dom::array array = e.get_array().value_unsafe();
            Array& list = out->array_ref();
            const qsizetype n = qsizetype(array.size());
            if (n == 0) {
                list.reserve(1);  // data of its own when empty
                return true;
            }
            list.resize(n);
            Var* slot = list.data();
            for (dom::element item : array) {
                if (!read(item, depth + 1, slot++))
                    return false;
            }
            return true;
        }
        case dom::element_type::STRING:
            *out = Var(state_.text(e.get_string().value_unsafe()));
            return true;
        case dom::element_type::INT64:
            *out = Var(qint64(e.get_int64().value_unsafe()));
            return true;
        case dom::element_type::UINT64:  // above the qint64 range
            *out = Var(double(e.get_uint64().value_unsafe()));
            return true;
        case dom::element_type::DOUBLE:
            *out = Var(e.get_double().value_unsafe());
            return true;
        case dom::element_type::BOOL:
            *out = Var(e.get_bool().value_unsafe());
            return true;
        case dom::element_type::NULL_VALUE:
            *out = Var();
            return true;
        }
        return true;
    }

private:
    ParseState& state_;
};

bool json_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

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

bool parse_into(QByteArrayView text, bool object_only, bool padded, Var* out, QString* error)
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

    Reader reader(state);
    Var value;
    if (!reader.read(root, 0, &value))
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
            if (c < 0x800) {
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
        }
        *o++ = '"';
        pos_ += o - start;
    }
};

}  // namespace

QString pooled_key(QByteArrayView utf8)
{
    const std::string_view s(utf8.data(), size_t(utf8.size()));
    if (s.size() > StringCache<4096>::MAX_LENGTH)
        return to_qstring(s);
    return KeyPool::intern(s);
}

std::optional<Var> parse(QByteArrayView text, QString* error)
{
    Var out;
    if (!parse_into(text, false, false, &out, error))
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
