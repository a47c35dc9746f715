/*
 * Supplies the shared root state's view rectangle and a forced layout pass over a widget subtree.
 */
#include "main/core/root_core.h"

#include "engine/build.h"
#include "map/hex_grid.h"

#include <QLayout>

RootCore::RootCore(QWidget* parent) : QWidget(parent), dev_build(engine::dev_build()) {}

RootCore::~RootCore() = default;

QRectF RootCore::view_rect() const {
    const QRectF kit = hooks.kit->view_rect();
    if (!kit.isEmpty()) return kit;
    // Until the widget has been given a size explicitly, the fixed 1280 by 720 applies.
    if (width() > 0 && height() > 0 && testAttribute(Qt::WA_Resized)) return QRectF(rect());
    return QRectF(0, 0, 1280, 720);
}

void RootCore::_sort_now(QWidget* node) {
    if (!node || !node->isVisible()) return;
    // The parent's layout runs first because it sets the sizes its children lay out within.
    if (QLayout* layout = node->layout()) layout->activate();
    for (QObject* child : node->children()) {
        if (auto* w = qobject_cast<QWidget*>(child)) _sort_now(w);
    }
}
