#pragma once
// Clicks as a player does: at a point of the window, on whatever widget stands there
// (childAt), so a covered, click-through or dead control misses. Returns the widget hit.

#include <QPoint>
#include <QTest>
#include <QWidget>

inline QWidget* widget_at(QWidget* window, QPoint at)
{
    QWidget* hit = window->childAt(at);
    return hit ? hit : window;
}

inline QWidget* click_at(QWidget* window, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* hit = widget_at(window, at);
    QTest::mouseClick(hit, button, {}, hit->mapFrom(window, at));
    return hit;
}

// The centre of a widget in the window's coordinates.
inline QPoint centre_in(const QWidget* w, const QWidget* window) { return w->mapTo(window, w->rect().center()); }
