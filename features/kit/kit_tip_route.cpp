#include "kit/kit_tip_route.h"

#include "kit/tip_card_host.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QTabBar>
#include <QWidget>

namespace {

QPointer<KitTipRoute>& route() {
    static QPointer<KitTipRoute> one;
    return one;
}

// The kit's widgets that already show their tooltip through the tooltip window, some with
// their own least width or text.
bool routes_itself(const QObject* w) {
    static const char* const OWN[] = {"TipLabel", "TipButton", "TipTabs",    "TipBox",  "KitButton",
                                      "StatusLine", "NewDot",  "KitPicker", "KitMeter"};
    for (const char* name : OWN)
        if (w->inherits(name)) return true;
    return false;
}

}  // namespace

void KitTipRoute::install() {
    if (route() || !qApp) return;
    auto* r = new KitTipRoute();
    r->setParent(qApp);
    qApp->installEventFilter(r);
    route() = r;
}

bool KitTipRoute::installed() { return bool(route()); }

bool KitTipRoute::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (routes_itself(w)) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    // An item view asks its viewport; the item under the pointer gives the text.
    if (auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget()); view && view->viewport() == w) {
        const QModelIndex at = view->indexAt(help->pos());
        const QString text = at.isValid() ? at.data(Qt::ToolTipRole).toString() : QString();
        if (text.isEmpty() && view->toolTip().isEmpty()) {
            TipCardHost::hide_card();
            return true;
        }
        TipCardHost::show_plain(view, text.isEmpty() ? view->toolTip() : text, help->globalPos());
        return true;
    }
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        const int tab = tabs->tabAt(help->pos());
        const QString text = tab >= 0 && !tabs->tabToolTip(tab).isEmpty() ? tabs->tabToolTip(tab) : tabs->toolTip();
        TipCardHost::show_tip(tabs, text, help->globalPos());
        return true;
    }
    if (w->toolTip().isEmpty()) return false;  // the parent's tooltip, through the same road
    TipCardHost::show_tip(w, w->toolTip(), help->globalPos());
    return true;
}
