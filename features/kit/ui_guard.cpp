/*
 * Tells whether the user is typing inside a panel, and takes the focus off a field once a mouse
 * click both starts and ends outside it. release_outside must be given the press and then the
 * release for the same panel: the press leaves a mark on the panel, and the release reads and
 * removes it.
 */
#include "kit/ui_guard.h"

#include "engine/node.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextEdit>

bool UiGuard::in_tree(const QWidget* panel)
{
    // A control is in the tree while its window is shown.
    return panel && panel->window() && panel->window()->isVisible();
}

bool UiGuard::typing_control(const QWidget* control)
{
    if (!control) return false;
    if (qobject_cast<const QLineEdit*>(control)) return true;
    if (qobject_cast<const QPlainTextEdit*>(control)) return true;
    // A rich-text view is for reading.
    if (qobject_cast<const QTextEdit*>(control)) return !qobject_cast<const QTextBrowser*>(control);
    // Qt gives a spinner's focus to the spinner or to its own line edit.
    if (qobject_cast<const QAbstractSpinBox*>(control)) return true;
    return qobject_cast<const QAbstractSpinBox*>(control->parentWidget()) != nullptr;
}

QWidget* UiGuard::field_area(QWidget* control)
{
    if (!control) return nullptr;
    // The arrow buttons belong to the spinner, so its whole area must count as the field, not only
    // its line edit.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control->parentWidget())) return spin;
    return control;
}

bool UiGuard::editing(const QWidget* panel)
{
    if (!in_tree(panel)) return false;
    const QWidget* focused = panel->window()->focusWidget();
    // Focus on the panel itself is not editing; it must sit on a descendant.
    if (!focused || focused == panel || !panel->isAncestorOf(focused)) return false;
    return typing_control(focused);
}

void UiGuard::release_outside(QWidget* panel, const QEvent* event)
{
    if (!panel || !event) return;
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release) return;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const Qt::MouseButton b = mouse->button();
    if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton) return;
    // Touch reaches widgets as emulated mouse events; touch never releases a field.
    if (mouse->source() != Qt::MouseEventNotSynthesized) return;

    bool outside = false;
    QWidget* field = nullptr;
    // editing() only asks that the panel's window is shown, so the panel's own visibility is
    // checked here.
    if (editing(panel) && panel->isVisible()) {
        field = field_area(panel->window()->focusWidget());
        const QPoint at = mouse->globalPosition().toPoint();
        const QRect area(field->mapToGlobal(QPoint(0, 0)), field->size());
        outside = !area.contains(at);
    }
    if (press) {
        engine::meta::set(panel, PRESSED_OUTSIDE, outside);
        return;
    }
    const bool pressed_outside = engine::meta::get(panel, PRESSED_OUTSIDE, false).toBool();
    engine::meta::remove(panel, PRESSED_OUTSIDE);
    // Both ends must be outside: dragging a text selection from the field past its border keeps
    // the focus.
    if (pressed_outside && outside && field) {
        if (QWidget* focused = panel->window()->focusWidget()) focused->clearFocus();
    }
}
