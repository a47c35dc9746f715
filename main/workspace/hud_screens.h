#pragma once
// What the HUD needs of the screen registry: the screen records (title, icon, effects and
// their places in the nav row and the game menu), opening a screen and asking whether it is in
// front. The workspace manager provides the real registry; NullScreens stands in until then.

#include "engine/var.h"

#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

class HudScreens {
public:
    struct Record {
        QString id;
        QString title;
        QString icon;
        QString effect;
        QString nav_effect;
        int nav = 0;   // place in the nav row; 0 when not there
        int menu = 0;  // place in the game menu; 0 when not there
    };

    virtual ~HudScreens() = default;
    // Every screen record, in the registry's order.
    virtual QList<Record> records() const = 0;
    virtual void open(const QString& id, const engine::Dict& params, QWidget* from = nullptr) = 0;
    virtual bool in_front(const QString& id) const = 0;
    // Whether any screen is open in the centre.
    virtual bool centre_open() const = 0;
    // Closes the front centre screen; whether one was closed.
    virtual bool close_centre() = 0;
    // History: whether a previous screen exists, and walking back to it.
    virtual bool history_moves() const { return false; }
    virtual bool walk_back() { return false; }
    // A pair that one pane had filled can be restored; restoring it.
    virtual bool pair_restorable() const { return false; }
    // The front screen's rectangle on the HUD layer; empty when none is open.
    virtual QRectF front_sheet() const { return {}; }
    virtual bool restore_pair() { return false; }

    // The registry's own widgets on the HUD layer, for the HUD's stacking: the screen panels in
    // the registry's order, the rail, and the topmost group (the history row, the pair
    // controls, the trackers). build_widgets makes them now, while the HUD is built.
    struct Stack {
        QList<QWidget*> panels;
        QWidget* rail = nullptr;
        QList<QWidget*> top;
    };
    virtual void build_widgets() {}
    virtual Stack stack() const { return {}; }
};
