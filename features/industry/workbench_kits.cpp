/*
 * Works out which modifier kits are held, whether one can be applied, and what request applies it,
 * using only the dictionaries passed in and one constant table. MODS gives known kits their name,
 * aim and effect; mods merges these into the held rows, and mod picks one row out. The row's aim
 * then steers the rest: why_not chooses its checks by it, and acts_on_line uses it to decide
 * whether apply_op sends the picked line. Call why_not before apply_op, which builds its request
 * without checking anything.
 */
#include "industry/workbench_kits.h"

#include "art/module_lines.h"

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

const QList<WorkbenchKits::Kit>& WorkbenchKits::MODS()
{
    // Built on the first call and kept for the rest of the run, so the pointers kit_of returns
    // into it stay valid.
    static const QList<Kit> kits{
        {"retrofit_kit", "Retrofit Kit", "slot", "fills one empty open line with a random line from the slot's pool"},
        {"recalibration_kit", "Recalibration Kit", "all", "rerolls the stat and value of every unlocked open line"},
        {"rewire_kit", "Rewire Kit", "line", "rerolls the picked line's value; its stat stays"},
        {"lockwire", "Lockwire", "lock", "locks the picked line: the next reroll leaves it, then the lock clears"},
        {"teardown_kit", "Teardown Kit", "line", "clears the picked line; its slot is empty again"},
        {"impact_converter", "Impact Converter", "type", "sets the picked line's type to Impact"},
        {"phase_converter", "Phase Converter", "type", "sets the picked line's type to Phase"},
        {"plasma_converter", "Plasma Converter", "type", "sets the picked line's type to Plasma"},
        {"thermal_tile", "Thermal Tile", "grade", "raises a Common module to Uncommon; the new open line is empty"},
        {"cryocooler", "Cryocooler", "grade", "raises an Uncommon module to Rare; the new open line is empty"}};
    return kits;
}

QString WorkbenchKits::grade_from(const QString& id)
{
    if (id == QLatin1String("thermal_tile")) return QStringLiteral("Common");
    if (id == QLatin1String("cryocooler")) return QStringLiteral("Uncommon");
    // why_not takes an empty grade as no grade rule for this kit.
    return QString();
}

namespace {

const WorkbenchKits::Kit* kit_of(const QString& id)
{
    for (const WorkbenchKits::Kit& k : WorkbenchKits::MODS())
        if (k.id == id) return &k;
    return nullptr;
}

// Makes a label for an id outside the table: "nano_patch" becomes "Nano Patch". A doubled
// underscore leaves an empty word, which has no first letter to raise.
QString worded(QString id)
{
    id.replace(QLatin1Char('_'), QLatin1Char(' '));
    QStringList words = id.split(QLatin1Char(' '));
    for (QString& w : words)
        if (!w.isEmpty()) w[0] = w[0].toUpper();
    return words.join(QLatin1Char(' '));
}

}  // namespace

Array WorkbenchKits::mods(const Dict& view)
{
    const Var& src = view.contains(QStringLiteral("mods")) ? view.value(QStringLiteral("mods")) : view.value(QStringLiteral("modifiers"));
    Array rows;
    if (src.is_dict()) {
        for (const auto& [id, count] : src.dict()) rows.append(Dict{{"id", id}, {"count", count.to_int()}});
    } else if (src.is_array()) {
        for (const Var& r : src.array())
            if (r.is_dict()) rows.append(r);
    }
    Array out;
    for (const Var& r : rows) {
        Dict d = r.dict();
        const Kit* k = kit_of(d.get_text(QStringLiteral("id")));
        // Values the row already carries win; the table fills only the empty ones. A dictionary
        // entry of lockwire with 3 ends as a row with count 3, label Lockwire and aim lock, while
        // an id outside the table gets a worded label and no aim.
        if (d.get_text(QStringLiteral("label")).isEmpty()) d.insert(QStringLiteral("label"), k ? k->name : worded(d.get_text(QStringLiteral("id"))));
        if (d.get_text(QStringLiteral("aim")).isEmpty() && k) d.insert(QStringLiteral("aim"), k->aim);
        if (d.get_text(QStringLiteral("effect")).isEmpty() && k) d.insert(QStringLiteral("effect"), k->effect);
        out.append(d);
    }
    return out;
}

Dict WorkbenchKits::mod(const Dict& view, const QString& id)
{
    for (const Var& m : mods(view))
        if (m.get_text(QStringLiteral("id")) == id) return m.dict();
    return {};
}

QString WorkbenchKits::why_not(const Dict& m, const Dict& item, const QString& away, int line)
{
    if (!away.isEmpty()) return away;
    // A verdict carried by the row replaces every check below, the held count included.
    if (m.contains(QStringLiteral("ok"))) {
        if (m.get_bool(QStringLiteral("ok"))) return QString();
        return m.get_text(QStringLiteral("why"), QStringLiteral("Not on this module."));
    }
    if (m.get_int(QStringLiteral("count")) <= 0) return QStringLiteral("None held.");
    if (item.empty()) return QStringLiteral("Pick a module first.");
    const Var it(item);
    if (ModuleLines::is_unique(it)) return QStringLiteral("Uniques are fixed.");
    const QString aim = m.get_text(QStringLiteral("aim"));
    // Tested before the slot count, because a Common module has no open lines: a Thermal Tile
    // would otherwise be refused for the very lack it cures.
    if (aim == QLatin1String("grade")) {
        const QString from = grade_from(m.get_text(QStringLiteral("id")));
        if (!from.isEmpty() && ModuleLines::grade_of(it) != from) return QStringLiteral("Raises a %1 module only.").arg(from);
        return QString();
    }
    const int slots = ModuleLines::open_slots(it);
    if (slots <= 0) return QStringLiteral("No open lines. Raise the grade first.");
    const Array lines = ModuleLines::open_lines(it);
    // Two slots with one line leave room for another; two slots with two lines do not.
    if (aim == QLatin1String("slot")) return lines.size() < slots ? QString() : QStringLiteral("No empty line.");
    if (aim == QLatin1String("all")) {
        for (const Var& l : lines)
            if (!ModuleLines::is_locked(l)) return QString();
        return QStringLiteral("No unlocked line to reroll.");
    }
    if (aim == QLatin1String("line") || aim == QLatin1String("lock") || aim == QLatin1String("type")) {
        // Covers both -1 for no pick and an index past the end, so the read below stays in range.
        if (line < 0 || line >= lines.size()) return QStringLiteral("Pick an open line first.");
        const Var& l = lines[line];
        if (ModuleLines::is_locked(l)) return aim == QLatin1String("lock") ? QStringLiteral("That line is already locked.") : QStringLiteral("That line is locked.");
        if (aim == QLatin1String("type") && l.get_text(QStringLiteral("type")).isEmpty()) return QStringLiteral("That line carries no type.");
    }
    return QString();
}

int WorkbenchKits::lock_wires(const Dict& item, const Dict& reply)
{
    const Var& own = reply.value(QStringLiteral("lock_wires"));
    const Var& table = own.is_dict() ? own : item.value(QStringLiteral("lock_wires"));
    const QString grade = item.get_text(QStringLiteral("grade"));
    // One Lockwire is the price when no table is sent or the grade is not in it. The reply's table
    // goes before the item's, and an entry of 0 still costs 1.
    if (!table.is_dict() || grade.isEmpty() || !table.dict().contains(grade)) return 1;
    return int(std::max<qint64>(1, table.dict().get_int(grade)));
}

bool WorkbenchKits::acts_on_line(const Dict& m)
{
    const QString aim = m.get_text(QStringLiteral("aim"));
    // The needs_line flag lets a row ask for a line even if its aim does not.
    return aim == QLatin1String("line") || aim == QLatin1String("lock") || aim == QLatin1String("type") || m.get_bool(QStringLiteral("needs_line"));
}

Dict WorkbenchKits::apply_op(const Dict& item, const Dict& m, int line)
{
    return Dict{{"op", "workbench_apply"},
                {"item", item.get_text(QStringLiteral("id"))},
                {"mod", m.get_text(QStringLiteral("id"))},
                {"line", qint64(acts_on_line(m) ? line : -1)}};
}
