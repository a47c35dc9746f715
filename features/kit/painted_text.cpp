/*
 * Keeps, per control and key, the last text noted, in one table shared by the whole process.
 */
#include "kit/painted_text.h"

#include <QHash>
#include <QObject>
#include <QWidget>

namespace {

QHash<const QWidget*, QHash<QString, PaintedText::Box>>& table()
{
    static QHash<const QWidget*, QHash<QString, PaintedText::Box>> all;
    return all;
}

}  // namespace

void PaintedText::note(QWidget* control, const QString& key, const QString& text, const QRectF& room, double need)
{
    if (!control) return;
    auto& all = table();
    // Connected with a control's first entry only; the removal keeps a later widget at the same
    // address from inheriting old texts.
    if (!all.contains(control))
        QObject::connect(control, &QObject::destroyed, [control] { table().remove(control); });
    all[control].insert(key, Box{key, text, room, need});
}

QList<PaintedText::Box> PaintedText::boxes(const QWidget* control)
{
    return table().value(control).values();
}
