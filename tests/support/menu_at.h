#pragma once
// Chooses a menu entry as a player does: a click on the button that opens the menu, then a
// click at the entry's place in the open menu. A button that does not open the menu, or an
// entry that is not there, fails the choice.

#include "tests/support/click_at.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <QTest>

inline bool choose_in_menu(QWidget* window, QWidget* button, QMenu* menu, const QString& text)
{
    click_at(window, centre_in(button, window));
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) return false;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && a->text() == text) {
            click_at(menu, menu->actionGeometry(a).center());
            return !menu->isVisible() || QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000);
        }
    menu->close();
    return false;
}
