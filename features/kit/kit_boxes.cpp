/*
 * Builds Qt layouts through one template that sets margins, spacing and an optional name, and
 * finds the scroll area around a widget by climbing its parents.
 */
#include "kit/kit_boxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace {

template <class Box>
Box* make(QWidget* owner, int spacing, const QMargins& margins, const QString& name) {
    // A layout built with an owner installs itself as that widget's layout; without one it has no
    // parent until the caller nests it.
    auto* box = owner ? new Box(owner) : new Box();
    box->setContentsMargins(margins);
    box->setSpacing(spacing);
    if (!name.isEmpty()) {
        if (owner)
            owner->setObjectName(name);
        else
            box->setObjectName(name);
    }
    return box;
}

}  // namespace

QVBoxLayout* KitBoxes::column(QWidget* owner, int spacing, const QMargins& margins, const QString& name) {
    return make<QVBoxLayout>(owner, spacing, margins, name);
}

QHBoxLayout* KitBoxes::row(QWidget* owner, int spacing, const QMargins& margins, const QString& name) {
    return make<QHBoxLayout>(owner, spacing, margins, name);
}

QGridLayout* KitBoxes::grid(QWidget* owner, int spacing, const QMargins& margins, const QString& name) {
    return make<QGridLayout>(owner, spacing, margins, name);
}

QScrollArea* KitBoxes::scroll_of(QWidget* body)
{
    // The climb starts at the parent, so a body that is itself a scroll area gets the one around
    // it, if any.
    QWidget* w = body ? body->parentWidget() : nullptr;
    while (w && !qobject_cast<QScrollArea*>(w)) w = w->parentWidget();
    return qobject_cast<QScrollArea*>(w);
}
