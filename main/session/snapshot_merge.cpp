#include "main/session/snapshot_merge.h"

#include <QHash>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString K_SAME = QStringLiteral("same");
const QString K_ID = QStringLiteral("id");
const QString K_NAME = QStringLiteral("name");
const QString K_SHIPS = QStringLiteral("ships");

bool is_stub(const Var& row) { return row.is_dict() && row.dict().contains(K_SAME); }

// Previous rows by id text; rows without an id are not indexed.
using RowIndex = QHash<QString, const Var*>;

void index_rows(const Var& old_rows, RowIndex& index) {
    if (!old_rows.is_array()) return;
    const Array& old = old_rows.array();
    index.reserve(old.size());
    for (const Var& row : old) {
        if (!row.is_dict()) continue;
        QString id = SnapshotMerge::id_text(row.dict().value(K_ID));
        if (!id.isEmpty()) index.insert(id, &row);
    }
}

}  // namespace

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
        double f = id.to_float();
        if (f == double(qint64(f))) return QString::number(qint64(f));
        return QString::number(f, 'g', 17);
    }
    case Var::Kind::Bool: return id.to_bool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString();
    }
}

Array SnapshotMerge::merge_stubs(const Array& rows, const Var& old_rows, bool* broken) {
    bool any = false;
    for (const Var& row : rows) {
        if (is_stub(row)) {
            any = true;
            break;
        }
    }
    if (!any) return rows;

    RowIndex index;
    index_rows(old_rows, index);
    Array out;
    out.reserve(rows.size());
    bool lost = false;
    for (const Var& row : rows) {
        if (!is_stub(row)) {
            out.append(row);
            continue;
        }
        QString id = id_text(row.dict().value(K_ID));
        const Var* prev = id.isEmpty() ? nullptr : index.value(id, nullptr);
        if (prev)
            out.append(*prev);
        else
            lost = true;
    }
    if (broken && lost) *broken = true;
    return out;
}

void SnapshotMerge::keep_ship_fields(Array& ships, const Var& old_ships) {
    const QStringList& kept = kept_ship_keys();
    RowIndex index;
    bool indexed = false;
    for (qsizetype i = 0; i < ships.size(); ++i) {
        const Var& row = ships.at(i);
        if (!row.is_dict()) continue;
        const Dict& d = row.dict();
        bool lacks = false;
        for (const QString& k : kept) {
            if (!d.contains(k)) {
                lacks = true;
                break;
            }
        }
        if (!lacks) continue;
        if (!indexed) {
            indexed = true;
            index_rows(old_ships, index);
        }
        QString id = id_text(d.value(K_ID));
        const Var* prev = id.isEmpty() ? nullptr : index.value(id, nullptr);
        if (!prev) continue;
        const Dict& p = prev->dict();
        // Only touch the row (and so copy it) when the previous row has something to give.
        bool gives = false;
        for (const QString& k : kept) {
            if (!d.contains(k) && p.contains(k)) {
                gives = true;
                break;
            }
        }
        if (!gives) continue;
        Dict& w = ships[i].dict_ref();
        for (const QString& k : kept) {
            if (!w.contains(k) && p.contains(k)) w.insert(k, p.value(k));
        }
    }
}

bool SnapshotMerge::other_pilot(const Dict& snap, const Dict& msg) {
    const Var& now = snap.value(K_NAME);
    const Var& next = msg.value(K_NAME);
    if (!now.is_text() || !next.is_text()) return false;
    QString a = now.to_text(), b = next.to_text();
    return !a.isEmpty() && !b.isEmpty() && a != b;
}

bool SnapshotMerge::merge(Dict& snap, const Dict& msg) {
    bool whole = true;
    snap.reserve(snap.size() + msg.size());
    for (auto it = msg.begin(); it != msg.end(); ++it) {
        const QString& key = it->first;
        const Var& value = it->second;
        if (!value.is_array() || !stub_keys().contains(key)) {
            snap.insert(key, value);
            continue;
        }
        bool broken = false;
        Array rows = merge_stubs(value.array(), snap.value(key), &broken);
        if (broken) whole = false;
        if (key == K_SHIPS) keep_ship_fields(rows, snap.value(key));
        snap.insert(key, Var(std::move(rows)));
    }
    return whole;
}
