/*
 * Keeps at most one row per registry id, in the order added; a refused row changes nothing but the
 * refusal list.
 */
#include "main/workspace/screen_table.h"

#include "workspace/workspace_registry.h"

bool ScreenTable::add(ScreenRow row) {
    if (!WorkspaceRegistry::find(row.id)) {
        refused_ << QStringLiteral("unknown %1").arg(row.id);
        return false;
    }
    if (find(row.id)) {
        refused_ << QStringLiteral("duplicate %1").arg(row.id);
        return false;
    }
    rows_ << std::move(row);
    return true;
}

// The pointer aims into rows_, so a later add() can leave it dangling.
const ScreenRow* ScreenTable::find(const QString& id) const {
    for (const ScreenRow& r : rows_)
        if (r.id == id) return &r;
    return nullptr;
}

bool ScreenTable::placeholder(const QString& id) const {
    const ScreenRow* r = find(id);
    return !r || !r->make;
}
