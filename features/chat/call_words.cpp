/*
 * Turns a call, a dictionary with a kind, a cell and a caller, into the text a player reads, and
 * builds the list of items for making new calls. label() and cell() read the raw fields, full()
 * and compact() join them, and tip() wraps full(). No state is kept between calls.
 */
#include "chat/call_words.h"

#include "chat/loot_question.h"
#include "kit/kit.h"

using engine::Array;
using engine::Dict;
using engine::Var;

// Only "target" reads the slot. A kind that matches none of the tests goes to
// LootQuestion::words().
QString CallWords::label(const Dict& call)
{
    const QString kind = call.get_text(QStringLiteral("kind"));
    if (kind == QLatin1String("target")) return QStringLiteral("Target %1").arg(call.get_int(QStringLiteral("slot")));
    if (kind == QLatin1String("spool")) return QStringLiteral("Spool to");
    if (kind == QLatin1String("fire")) return QStringLiteral("Fire here");
    if (kind == QLatin1String("hold")) return QStringLiteral("Hold");
    if (kind == QLatin1String("snared")) return QStringLiteral("Snared");
    return LootQuestion::words(kind);
}

// Each coordinate is checked by itself: [7] gives (7, 0) and an empty array gives (0, 0), which
// can't be told from a real call on that cell.
QPoint CallWords::cell(const Dict& call)
{
    const Array c = call.get_array(QStringLiteral("cell"));
    return QPoint(c.size() > 0 ? int(c.at(0).to_int()) : 0, c.size() > 1 ? int(c.at(1).to_int()) : 0);
}

bool CallWords::snared(const Dict& call) { return call.get_text(QStringLiteral("kind")) == QLatin1String("snared"); }

QString CallWords::full(const Dict& call)
{
    const QPoint c = cell(call);
    const QString action = (snared(call) ? QStringLiteral("! ") : QString()) + label(call);
    return QStringLiteral("%1 \u00B7 %2 \u00B7 %3, %4").arg(action, call.get_text(QStringLiteral("by"))).arg(c.x()).arg(c.y());
}

QString CallWords::compact(const Dict& call)
{
    const QPoint c = cell(call);
    const QString action = (snared(call) ? QStringLiteral("! ") : QString()) + label(call);
    return QStringLiteral("%1 %2\u00B7%3").arg(action).arg(c.x()).arg(c.y());
}

QString CallWords::tip(const Dict& call)
{
    const QPoint c = cell(call);
    return Kit::tip(full(call), QStringLiteral("moves the map to %1, %2.").arg(c.x()).arg(c.y()));
}

Array CallWords::shown(const Array& rows)
{
    Array out;
    // Walks back from the end. An entry that is no dictionary is skipped without using up a place:
    // [A, B, 5, C, D] gives D, C, B.
    for (qsizetype i = rows.size() - 1; i >= 0 && out.size() < MAX_LINES; --i)
        if (rows.at(i).is_dict()) out << rows.at(i);
    return out;
}

// A missing right disables an item but never removes it, so the list has the same six ids in the
// same order for every player.
QList<CallWords::Item> CallWords::menu(const Dict& rights, const QString& lock)
{
    const bool target = rights.get_bool(QStringLiteral("target"));
    const bool move = rights.get_bool(QStringLiteral("move"));
    const bool fire = rights.get_bool(QStringLiteral("fire"));
    QList<Item> items;
    for (int slot = 1; slot <= 3; ++slot) {
        Item t{QStringLiteral("target%1").arg(slot), QStringLiteral("Target %1").arg(slot), QString(), target && !lock.isEmpty()};
        // A disabled target says why. The missing right is named before the missing lock, as
        // locking a target wouldn't help that player.
        if (t.enabled)
            t.tip = Kit::tip(t.text, QStringLiteral("calls your picked ship's lock as the fireteam's target %1.").arg(slot));
        else
            t.tip = target ? QStringLiteral("Lock a target first.")
                           : QStringLiteral("Your fireteam role cannot make Target calls.");
        items << t;
    }
    items << Item{QStringLiteral("spool"), QStringLiteral("Spool to"),
                  Kit::tip(QStringLiteral("Spool to"), QStringLiteral("then click a sector: the fireteam's followers spool there.")),
                  move};
    items << Item{QStringLiteral("fire"), QStringLiteral("Fire here"),
                  Kit::tip(QStringLiteral("Fire here"), QStringLiteral("then click a sector: marks it for the fireteam's guns.")),
                  fire};
    // Hold has no right of its own: it follows "move", as Spool to does.
    items << Item{QStringLiteral("hold"), QStringLiteral("Hold"),
                  Kit::tip(QStringLiteral("Hold"), QStringLiteral("the fireteam's followers drop their spools and stay.")), move};
    return items;
}
