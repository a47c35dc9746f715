/*
 * Filters a widget's drag events so that a fitted module the accepts callback agrees to can be
 * dropped on it, handing its id to unfit.
 */
#include "fitting/unfit_zone.h"

#include "fitting/fit_drag.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

UnfitZone::UnfitZone(QWidget* target, std::function<bool(const QString&)> accepts, std::function<void(const QString&)> unfit)
    : QObject(target), accepts_(std::move(accepts)), unfit_(std::move(unfit))
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool UnfitZone::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const auto payload = FitDrag::read(drop->mimeData());
    const bool takes = payload && payload->key == QLatin1String(FitDrag::FITTED) && accepts_ && accepts_(payload->id);
    if (!takes) {
        drop->ignore();
        // True on refusal too, so the target's own drag handling never sees these three events;
        // the payload is checked anew on each of them.
        return true;
    }
    drop->acceptProposedAction();
    if (t == QEvent::Drop && unfit_) unfit_(payload->id);
    return true;
}
