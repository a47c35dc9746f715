/*
 * Matches each lost ship of a fleet row against the spare hulls and turns the result into a
 * verdict per ship, one overall flag and the texts of the button. One of two rules is picked for
 * the whole call: by class and hull line when the rows carry the needed fields, else by class
 * alone. A lost ship is judged on its own and uses up no spare, so one hull can back several
 * verdicts.
 */
#include "fleets/restock_state.h"

#include "fleets/fleet_book.h"

#include <QStringList>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Keeps first-met order, so two lost ships of one class are named once in a text.
void add_once(QStringList& list, const QString& name)
{
    if (!list.contains(name)) list << name;
}

QString cap_n(QString text)
{
    if (!text.isEmpty()) text[0] = QLatin1Char('N');
    return text;
}

}  // namespace

RestockState RestockState::of(const Dict& row, const Array& spares)
{
    QList<Dict> lost;
    // A row without the alive field counts as alive; only an explicit false makes a lost slot.
    for (const Var& s : row.get_array(QStringLiteral("ships")))
        if (s.is_dict() && !s.get_bool(QStringLiteral("alive"), true)) lost << s.dict();
    QList<Dict> bay;
    for (const Var& s : spares)
        if (s.is_dict()) bay << s.dict();
    // A single row without its field sends the whole call to the class rule, so verdicts of the
    // two rules do not mix. With no lost ships and no spares the flag stays true.
    bool exact = true;
    for (const Dict& s : lost) exact = exact && s.contains(QStringLiteral("line"));
    for (const Dict& s : bay)
        exact = exact && s.contains(QStringLiteral("line")) && s.contains(QStringLiteral("restock"));
    RestockState out;
    out.by_line = exact;
    if (exact) out.by_hull_line(lost, bay);
    else out.by_class(lost, bay);
    return out;
}

void RestockState::by_class(const QList<Dict>& lost, const QList<Dict>& spares)
{
    QList<qint64> plain, fitted;
    // Stowed spares can earn no better than FITTED, the others SPARE.
    for (const Dict& s : spares)
        (s.get_bool(QStringLiteral("stowed")) ? fitted : plain) << s.get_int(QStringLiteral("class_id"), -1);
    QStringList only_fitted, none;
    for (const Dict& s : lost) {
        const qint64 c = s.get_int(QStringLiteral("class_id"), -1);
        const QString name = FleetBook::class_word(c);
        QString v;
        // A plain hull wins over a fitted one. With plain {2} and fitted {2, 3}, a lost class 2
        // gets SPARE and a lost class 3 gets FITTED.
        if (plain.contains(c)) v = SPARE;
        else if (fitted.contains(c)) {
            v = FITTED;
            add_once(only_fitted, name);
        } else {
            v = NONE;
            add_once(none, name);
        }
        // FITTED counts as fillable here; under the hull line rule only SPARE sets the flag.
        if (v != NONE) any = true;
        per.insert(s.get_text(QStringLiteral("id")), v);
    }
    QStringList notes;
    if (!only_fitted.isEmpty())
        notes << QStringLiteral("Only a fitted spare %1 is in the bay; Restock takes a plain hull, and a fitted one "
                                "only if it carries nothing but the starter gun.")
                     .arg(only_fitted.join(QStringLiteral(" and ")));
    // Left out when nothing can be filled, because the tip then names these classes itself.
    if (!none.isEmpty() && any)
        notes << QStringLiteral("No spare %1 is in the bay.").arg(none.join(QStringLiteral(" or ")));
    note = notes.join(QLatin1Char(' '));
    tip = any ? QStringLiteral("fills each lost slot from a spare hull of its class and refits the modules it "
                               "carried; the server refuses a slot no spare fits. Asks first.")
              : QStringLiteral("no spare %1 hull is in the bay.").arg(none.join(QStringLiteral(" or ")));
}

void RestockState::by_hull_line(const QList<Dict>& lost, const QList<Dict>& spares)
{
    QStringList off_line, kept, none;
    for (const Dict& s : lost) {
        const qint64 c = s.get_int(QStringLiteral("class_id"), -1);
        const QString line = s.value(QStringLiteral("line")).to_text();
        bool same_class = false, same_line = false, fills = false;
        // The three flags are nested: a spare reaches the line test only past the class test, and
        // the restock test only past the line test. The best spare decides, wherever it stands in
        // the bay.
        for (const Dict& b : spares) {
            if (b.get_int(QStringLiteral("class_id"), -1) != c) continue;
            same_class = true;
            if (b.value(QStringLiteral("line")).to_text() != line) continue;
            same_line = true;
            if (b.get_bool(QStringLiteral("restock"))) fills = true;
        }
        const QString name = FleetBook::class_word(c);
        QString v;
        // Tested from the nearest match down. For a lost class 1 of line A, a spare 1/A with the
        // restock flag gives SPARE, 1/A without it KEPT, 1/B alone LINE, and no class 1 at all
        // NONE.
        if (fills) v = SPARE;
        else if (same_line) {
            v = KEPT;
            add_once(kept, name);
        } else if (same_class) {
            v = LINE;
            add_once(off_line, name);
        } else {
            v = NONE;
            add_once(none, name);
        }
        if (v == SPARE) any = true;
        per.insert(s.get_text(QStringLiteral("id")), v);
    }
    QStringList notes;
    if (!off_line.isEmpty())
        notes << QStringLiteral("The spare %1 in the bay is on another hull line; Restock fills a slot from its own "
                                "line only.")
                     .arg(off_line.join(QStringLiteral(" and ")));
    if (!kept.isEmpty())
        notes << QStringLiteral("The spare %1 in the bay carries a fit, cargo or a policy, or is out on a Drydock; "
                                "Restock takes only a plain hull.")
                     .arg(kept.join(QStringLiteral(" and ")));
    if (!none.isEmpty() && any)
        notes << QStringLiteral("No spare %1 is in the bay.").arg(none.join(QStringLiteral(" or ")));
    note = notes.join(QLatin1Char(' '));
    if (any) {
        tip = QStringLiteral("fills each lost slot from a spare hull of its class and hull line and refits the "
                             "modules it carried. Asks first.");
    } else {
        // One class can be in two lists, as when two lost ships of it differ in line, so the names
        // are merged without repeats.
        QStringList names;
        for (const QStringList* list : {&off_line, &kept, &none})
            for (const QString& n : *list) add_once(names, n);
        tip = QStringLiteral("no spare %1 hull in the bay can fill its slot.").arg(names.join(QStringLiteral(" or ")));
    }
}

QString RestockState::verdict_text(const QString& verdict, const QString& class_name)
{
    if (verdict == SPARE) return QStringLiteral("a spare %1 hull").arg(class_name);
    if (verdict == FITTED) return QStringLiteral("only a fitted spare %1").arg(class_name);
    if (verdict == LINE) return QStringLiteral("a spare %1 on another hull line").arg(class_name);
    if (verdict == KEPT) return QStringLiteral("a spare %1 that cannot restock").arg(class_name);
    // NONE ends here, and so does a verdict string not tested above.
    return QStringLiteral("no spare %1 in the bay").arg(class_name);
}
