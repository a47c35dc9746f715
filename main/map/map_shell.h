#pragma once
// What the map's glue reads of the HUD shell and asks of it: the HUD rectangles, which
// sheets, drawers and pages show, the Escape and Back steps, touch tips and rings, and the
// workspace's and sound player's reactions to focus. The stock shell has no HUD: the view is
// the whole root and nothing is open.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QWidget;

class MapShell {
public:
    struct Rects {
        QRectF view;
        QRectF centre;
        QRectF capsule;
        QRectF command;
        QRectF dock;
        // The command bar's own rectangle while it shows (empty otherwise).
        QRectF bar;
        // The quick-jump spool while it shows (empty otherwise).
        QRectF spool;
        // The fleet and contact tabs on a phone (empty when none).
        QRectF tabs;
        // The timeline-safe part of the view.
        QRectF safe;
        QList<QRectF> drawer_tabs;
        bool phone = false;
    };

    virtual ~MapShell() = default;
    // Whether the HUD is built over the map (its parts are keep-outs of markers and labels).
    virtual bool hud_built() { return false; }
    // The HUD's glass side columns; the map darkens under them.
    virtual QList<QWidget*> glass_columns() { return {}; }
    // The HUD rectangles for a view; the stock ones give the whole view as the centre.
    virtual Rects rects(const QRectF& view) {
        Rects r;
        r.view = r.centre = r.safe = view;
        r.capsule = QRectF(view.left(), view.top(), view.width(), 0);
        r.command = r.dock = QRectF(view.left(), view.bottom(), view.width(), 0);
        return r;
    }
    // The touch strip's rectangle while it shows; empty otherwise.
    virtual QRectF touch_strip() { return {}; }
    // A custom strip seat for a phone layout is applied.
    virtual bool strip_seat_applied() { return false; }
    virtual bool login_showing() { return false; }
    virtual bool centre_open() { return false; }
    virtual bool drawer_open() { return false; }
    virtual bool chat_open() { return false; }
    // The workspace is in its phone form and the player's layout is loaded and custom.
    virtual bool custom_phone_layout() { return false; }
    virtual void go_back() {}
    // Where a back swipe may run, in the root's coordinates: the front workspace sheet while
    // there is a screen to go back to, no drawer is open and the player is not typing; empty
    // otherwise.
    virtual QRectF back_swipe_sheet() { return {}; }
    virtual void escape_step() {}
    // Keeps the command bar raised for seconds.
    virtual void raise_command(double seconds) {}
    virtual void touch_tip(QPointF at, const QString& text) {}
    virtual void touch_ring(QPointF at) {}
    // Drops fingers, pending presses and tips of the touch input.
    virtual void reset_touch() {}
    // Drops the peek's held Alt and dismisses the workspace peek.
    virtual void dismiss_peek() {}
    // The layout editor: cancel after the current step, or ask whether to cancel.
    virtual void cancel_layout_edit() {}
    virtual void ask_cancel_layout_edit() {}
    virtual void sound_focus(bool gained) {}
};
