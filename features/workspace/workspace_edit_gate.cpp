/*
 * Filters the application's events while it is armed and the overlay is visible. Key presses are
 * caught at the QWindow, before a widget gets them, and handed on only to a focused control of the
 * overlay. Pointer presses and wheel turns are swallowed when on_map_ accepts their receiver;
 * other events pass.
 */
#include "workspace/workspace_edit_gate.h"

#include "workspace/workspace_edit_overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

WorkspaceEditGate::WorkspaceEditGate(WorkspaceEditOverlay* overlay, std::function<bool(const QObject*)> on_map,
                                     QObject* parent)
    : QObject(parent), overlay_(overlay), on_map_(std::move(on_map))
{
}

WorkspaceEditGate::~WorkspaceEditGate() { disarm(); }

void WorkspaceEditGate::arm()
{
    if (!qApp)
        return;
    // Filters run newest first: taking the place again keeps the gate ahead of later ones.
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    armed_ = true;
}

void WorkspaceEditGate::disarm()
{
    if (armed_ && qApp)
        qApp->removeEventFilter(this);
    armed_ = false;
}

bool WorkspaceEditGate::holding() const { return armed_ && overlay_ && overlay_->isVisible(); }

bool WorkspaceEditGate::eventFilter(QObject* watched, QEvent* event)
{
    if (!holding())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The sendEvent below runs through this filter again, this time with a widget as receiver;
        // letting that pass is what delivers the key and prevents a loop.
        if (!qobject_cast<QWindow*>(watched))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // A held Escape cancels once; its repeats are swallowed.
            if (!key->isAutoRepeat())
                overlay_->ask_cancel();
            return true;
        }
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == overlay_ || overlay_->isAncestorOf(focus)))
            QCoreApplication::sendEvent(focus, event);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return on_map_ && on_map_(watched);
    default: return false;
    }
}
