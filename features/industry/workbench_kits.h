#pragma once
// The workbench's modifier kits without widgets: the kit table, the held kits of a view, why a
// kit cannot be applied to a module now (in a fixed order of checks), the Lockwire a lock
// spends by grade, whether a kit acts on one line, and the workbench_apply request.

#include "engine/var.h"

#include <QList>
#include <QString>

class WorkbenchKits {
public:
    WorkbenchKits() = delete;

    struct Kit {
        QString id;
        QString name;
        QString aim;
        QString effect;
    };
    static const QList<Kit>& MODS();
    static inline const QString LOCK_ID = QStringLiteral("lockwire");
    // The grade a grade kit raises from.
    static QString grade_from(const QString& id);

    // The held kits of a view (`mods`, else `modifiers`; a dictionary of counts or rows),
    // filled from the table.
    static engine::Array mods(const engine::Dict& view);
    static engine::Dict mod(const engine::Dict& view, const QString& id);
    // Why the kit cannot be applied to the item now; empty when it can. away: the away text
    // when not at a workbench, else empty. line: the picked open line's index, -1 for none.
    static QString why_not(const engine::Dict& mod, const engine::Dict& item, const QString& away, int line);
    static int lock_wires(const engine::Dict& item, const engine::Dict& reply);
    static bool acts_on_line(const engine::Dict& mod);
    static engine::Dict apply_op(const engine::Dict& item, const engine::Dict& mod, int line);
};
