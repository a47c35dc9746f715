#pragma once
// What the HUD asks of the docked hangar (the centre view while the player is docked: the
// ship on its stage, the station's service cards, its own dock capsule) and hears from it.
// The hangar screen fills it; the answers here are the neutral ones a part that leaves a
// question alone gives (test hangars derive from it and answer what they record).

#include "engine/var.h"

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class HangarSeam : public QWidget {
public:
    explicit HangarSeam(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Hangar"));
        setAttribute(Qt::WA_NoSystemBackground);
    }

    // Shows the snapshot with the active ship (the flown ship's row, or an empty one).
    virtual void sync(const engine::Dict& snap, const engine::Dict& active)
    {
        Q_UNUSED(snap);
        Q_UNUSED(active);
    }
    // Where the stage draws the ship's picture, in the window's coordinates; empty when none.
    virtual QRectF hero_rect() const { return {}; }
    // The ship's picture, cut to its used pixels; null when none.
    virtual QPixmap hero_texture() const { return {}; }
    // While set the stage leaves the ship's picture out (a flying picture stands in for it).
    virtual void set_hide_hero(bool on)
    {
        if (hide_hero_ == on) return;
        hide_hero_ = on;
        update();
    }
    bool hide_hero() const { return hide_hero_; }
    // Whether the hangar brings its own dock row (Undock and the services); while it shows,
    // the dock bar's powers step aside for it. The stand-in has none, so the bar stays.
    virtual bool has_dock_row() const { return false; }
    // The ship name caption, in the window's coordinates; empty when none.
    virtual QRectF caption_rect() const { return {}; }
    // How wide the goal tracker may be over the hangar on a phone.
    virtual double phone_tracker_width() const { return width(); }
    // The screen y below which the quest line's toasts stay on a phone.
    virtual double phone_notice_floor() const { return mapToGlobal(QPoint(0, height())).y(); }
    // Keeps room for the goal tracker (global coordinates) on a phone; an empty rectangle
    // gives it back. Whether the hangar agreed.
    virtual bool reserve_phone_tracker(const QRectF& global)
    {
        Q_UNUSED(global);
        return true;
    }
    // The row offset the ship_next key asks for while the hangar shows (its ship filter
    // applied); the step itself when nothing filters.
    virtual int filtered_step(int step) const { return step; }

    // The Haven board's status line and its short form, set by the HUD before each sync.
    QStringList board_status;

    // The "Haven board" service card's long status and short count (shown when the count is
    // not empty).
    virtual void set_board_value(const QString& status, const QString& count)
    {
        Q_UNUSED(status);
        Q_UNUSED(count);
    }

    // What the hangar asks the root node for.
    std::function<void()> undock_asked;
    std::function<void(int step)> switch_ship_asked;
    std::function<void()> open_fleet_asked;
    std::function<void(const QString& key)> service_asked;

protected:
    bool hide_hero_ = false;
};
