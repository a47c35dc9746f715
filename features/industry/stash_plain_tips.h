#pragma once
// Shows the tooltips of the stash's plain widgets (cells, stacks, blueprint lines) as the kit's
// plain-text tip cards, so names from the server never read as markup; a control the workspace
// peek shows for keeps its tip to itself.

#include <QObject>

class QWidget;

class StashPlainTips : public QObject {
    Q_OBJECT
public:
    // Watches the widget's tooltip events (the filter lives with the widget).
    static void watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
