#pragma once
// Small placement rules of the HUD's drop-downs and pop-ups: the anchored popup rectangle,
// a drop-down menu's phone fit, the goal chip's top under the docked hangar's caption and
// whether the help panel offers the streaks topic.

#include "engine/var.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>

class QWidget;

class HudMenus {
public:
    HudMenus() = delete;

    static constexpr double BELOW = 4.0;
    static constexpr double ROW_H = 44.0;
    static constexpr int MENU_GAP = 4;

    // A whole-pixel rectangle of the wanted size (at most the room: the view shrunk by EDGE,
    // above the floor when floor > 0) under the larger of the anchor's bottom and lower,
    // right-aligned with the anchor (left-aligned when that crosses the room's left edge);
    // else above the anchor; else, when scrolling is allowed and the larger space holds three
    // rows, in that space with its height cut; else beside the anchor; last clamped.
    static QRect anchor_popup(const QRectF& view, const QRectF& anchor, const QSizeF& want, double lower, bool scrolls,
                              double floor = 0.0);
    // Where a drop-down (a menu, or a picker's list) opened from anchor stands on a phone: its
    // content size (at least min_width wide) anchored with scrolling above the floor, with the
    // phone font and tap-sized rows. Empty on a desktop, where a drop-down fitted for a phone
    // before loses its limits.
    static QRect phone_menu(QWidget* menu, const QRectF& view, const QRectF& anchor, bool phone, double floor,
                            int min_width = 0);
    // A drop-down's rows for the layout: the phone font and rows of a tap target on a phone;
    // on a desktop the limits a phone fit set are dropped.
    static void fit_rows(QWidget* menu, bool phone);
    // The goal chip's top: below the docked hangar's caption (plus 6 px) while it shows on a
    // phone, else the top given.
    static double goal_top(double top, bool phone, bool hangar_shows, const QRectF& caption);
    // The streaks topic is offered while a session is open and the board holds streaks.
    static bool streaks_on(bool session_open, const engine::Dict& snap);
};
