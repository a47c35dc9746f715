#include "main/session/snapshot_merge.h"

#include "engine/json.h"

#include <QHashFunctions>

#include <cmath>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString K_SAME = engine::json::pooled_key("same");
const QString K_ID = engine::json::pooled_key("id");
const QString K_NAME = QStringLiteral("name");
const QString K_SHIPS = QStringLiteral("ships");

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
    QStringView text;  // into the id, or into own
    QString own;       // the text of a fractional or boolean id
    quint32 hash = 0;

    explicit IdKey(const Var& id) {
        switch (id.kind()) {
        case Var::Kind::Int: set_number(id.to_int()); break;
        case Var::Kind::Text:
            if (!plain_digits(id.text(), &number)) {
                set_text(id.text());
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
            }
            break;
        default: break;
        }
    }
    IdKey(const IdKey&) = delete;

    void set_number(qint64 n) {
        kind = Number;
        number = n;
        hash = mix(quint64(n));
    }
    void set_text(QStringView t) {
        if (t.isEmpty()) return;  // an empty id names no row
        kind = Text;
        text = t;
        hash = quint32(qHash(t, 0)) ^ 0x5bd1e995u;
    }

    // Whether id (a row's id) is this key.
    bool matches(const Var& id) const {
        switch (id.kind()) {
        case Var::Kind::Int: return kind == Number && id.to_int() == number;
        case Var::Kind::Text: {
            qint64 n = 0;
            if (kind == Number) return plain_digits(id.text(), &n) && n == number;
            return kind == Text && id.text() == text;  // text is not plain digits, so neither is id
        }
        case Var::Kind::Float: {
            qint64 n = 0;
            if (whole_number(id.to_float(), &n)) return kind == Number && n == number;
            return kind == Text && SnapshotMerge::id_text(id) == text;
        }
        case Var::Kind::Bool: return kind == Text && SnapshotMerge::id_text(id) == text;
        default: return false;
        }
    }
};

const Var& row_id(const Var& row) { return row.dict().value(K_ID); }

}  // namespace

// Positions of the rows of one list by id, open-addressed: each cell holds the id's hash
// (high half) and the position + 1 (low half, 0 for an empty cell); beside them, each
// position's id value, inside its row. The rows are held, and a held row never changes (a
// change detaches it first), so those ids stay where they are.
class SnapshotMerge::RowIndex {
public:
    Array rows;          // the list indexed; held so its identity stays meaningful
    bool valid = false;  // rows is indexed

    bool serves(const Var& list) const {
        return valid && list.is_array() && rows.isSharedWith(list.array());
    }

    void start(qsizetype n) {
        quint32 count = 16;
        while (count < quint64(n) * 2) count *= 2;
        cells_.assign(count, 0);
        ids_.assign(size_t(n), nullptr);
        mask_ = count - 1;
        valid = false;
        rows = Array();
    }

    // Indexes list whole; rows without an id are left out.
    void build(const Var& list) {
        if (!list.is_array()) {
            start(0);
            valid = true;
            return;
        }
        const Array& all = list.array();
        start(all.size());
        for (qsizetype i = 0; i < all.size(); ++i) {
            const Var& row = all.at(i);
            if (!row.is_dict()) continue;
            const Var& id = row_id(row);
            IdKey key(id);
            if (key.kind != IdKey::None) put(key, i, &id);
        }
        rows = all;
        valid = true;
    }

    // Notes that the row at pos has key, its id being *id; a later row with the same id takes
    // its place.
    void put(const IdKey& key, qsizetype pos, const Var* id) {
        if (size_t(pos) >= ids_.size()) ids_.resize(size_t(pos) + 1, nullptr);
        ids_[size_t(pos)] = id;
        quint32 cell = key.hash & mask_;
        for (; cells_[cell]; cell = (cell + 1) & mask_) {
            const quint64 c = cells_[cell];
            if (quint32(c >> 32) == key.hash && key.matches(*ids_[size_t(quint32(c)) - 1])) break;
        }
        cells_[cell] = (quint64(key.hash) << 32) | quint64(pos + 1);
    }

    // The position of the indexed row with key, or -1.
    qsizetype find(const IdKey& key) const {
        if (key.kind == IdKey::None) return -1;
        for (quint32 cell = key.hash & mask_; cells_[cell]; cell = (cell + 1) & mask_) {
            const quint64 c = cells_[cell];
            if (quint32(c >> 32) != key.hash) continue;
            const size_t pos = size_t(quint32(c)) - 1;
            if (key.matches(*ids_[pos])) return qsizetype(pos);
        }
        return -1;
    }
    const Var* row(qsizetype pos) const { return pos < 0 ? nullptr : &rows.at(pos); }
    const Var* id(qsizetype pos) const { return ids_[size_t(pos)]; }

private:
    std::vector<quint64> cells_;
    std::vector<const Var*> ids_;
    quint32 mask_ = 0;
};

namespace {

using RowIndex = SnapshotMerge::RowIndex;

bool any_stub(const Array& rows) {
    for (const Var& row : rows)
        if (is_stub(row)) return true;
    return false;
}

bool lacks_kept(const Dict& d) {
    for (const QString& k : SnapshotMerge::kept_ship_keys())
        if (!d.contains(k)) return true;
    return false;
}

// row with the kept fields it lacks copied from prev, where prev has them; row itself when
// prev has nothing to give (so it is not copied).
Var with_kept(const Var& row, const Var& prev) {
    const QStringList& kept = SnapshotMerge::kept_ship_keys();
    const Dict& d = row.dict();
    const Dict& p = prev.dict();
    bool gives = false;
    for (const QString& k : kept) {
        if (!d.contains(k) && p.contains(k)) {
            gives = true;
            break;
        }
    }
    if (!gives) return row;
    Var out = row;
    Dict& w = out.dict_ref();
    for (const QString& k : kept) {
        if (!w.contains(k) && p.contains(k)) w.insert(k, p.value(k));
    }
    return out;
}

// rows with the stubs resolved through old and, with keep, ship rows given the kept fields
// they lack; fills fresh with the result's own index. A stub without a previous row is left
// out and sets *lost.
Array resolve(const Array& rows, const RowIndex& old, bool keep, bool* lost, RowIndex* fresh) {
    Array out;
    out.reserve(rows.size());
    fresh->start(rows.size());
    for (const Var& row : rows) {
        if (!row.is_dict()) {
            out.append(row);
            continue;
        }
        const Dict& d = row.dict();
        IdKey key(d.value(K_ID));
        if (d.contains(K_SAME)) {
            const qsizetype at = old.find(key);
            if (at < 0) {
                *lost = true;
                continue;
            }
            out.append(*old.row(at));
            fresh->put(key, out.size() - 1, old.id(at));  // the same row, so the same id
            continue;
        }
        const qsizetype at = keep && lacks_kept(d) ? old.find(key) : -1;
        out.append(at < 0 ? row : with_kept(row, *old.row(at)));
        if (key.kind != IdKey::None) fresh->put(key, out.size() - 1, &row_id(out.constLast()));
    }
    return out;
}

}  // namespace

SnapshotMerge::SnapshotMerge() : indexes_(std::make_unique<RowIndex[]>(size_t(stub_keys().size()))) {}
SnapshotMerge::~SnapshotMerge() = default;

const QStringList& SnapshotMerge::stub_keys() {
    static const QStringList keys{QStringLiteral("ships"), QStringLiteral("npcs"), QStringLiteral("blips")};
    return keys;
}

const QStringList& SnapshotMerge::kept_ship_keys() {
    static const QStringList keys{QStringLiteral("fitted"), QStringLiteral("stats"), QStringLiteral("slots")};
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
    RowIndex old, fresh;
    old.build(old_rows);
    bool lost = false;
    Array out = resolve(rows, old, false, &lost, &fresh);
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
        const Var* prev = old.row(old.find(IdKey(row_id(row))));
        if (prev && !prev->same(row)) ships[i] = with_kept(row, *prev);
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
            index.start(0);  // made again from this list when a stub comes for it
            snap.insert(key, value);
            continue;
        }
        const Var& old = snap.value(key);
        if (!index.serves(old)) {
            index.build(old);
            ++rebuilds_;
        }
        RowIndex fresh;
        bool lost = false;
        Array out = resolve(rows, index, ships, &lost, &fresh);
        if (lost) whole = false;
        fresh.rows = out;
        fresh.valid = true;
        std::swap(index, fresh);
        snap.insert(key, Var(std::move(out)));
    }
    return whole;
}

bool SnapshotMerge::merge(Dict& snap, const Dict& msg) {
    thread_local SnapshotMerge merger;
    return merger.apply(snap, msg);
}
