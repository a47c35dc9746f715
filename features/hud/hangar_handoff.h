#pragma once
// The change between the map and the docked hangar: which of the two shows, and the motion
// between them. On docking the camera glides to the ship and zooms in a little while the
// ship's picture flies from the map into the hangar's stage and the hangar fades in; on
// undocking the picture flies back, the hangar fades out and the zoom returns. The dock bar's
// powers fade out while the hangar shows. Every motion is drawing only.

#include "engine/var.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

#include "hud/hangar_seam.h"

class HangarHandoff : public QObject {
public:
    static constexpr double DOCK_ZOOM = 1.08;
    static constexpr double ZOOM_RATE = 6.0;
    static constexpr double ZOOM_MIN = 0.35;
    static constexpr double ZOOM_MAX = 4.0;
    static constexpr double SHIP_BOX_H = 40.0;
    static constexpr double AWAY_SCALE = 1.03;
    static constexpr double FLY_DELAY = 0.08;
    static constexpr double FLIGHT = 0.5;
    static constexpr double UNDOCK_ALPHA = 0.25;
    static constexpr const char* LEAVING = "leaving";

    // What the hand-off needs of the map camera.
    class Camera {
    public:
        virtual ~Camera() = default;
        virtual bool exists() const = 0;
        // Glides to the centre of a cell (jumps there under the still interface).
        virtual void glide_to(const QPoint& cell) = 0;
        virtual double zoom() const = 0;
        // Eases the zoom about the view's centre toward the target at this rate per second.
        virtual void ease_zoom(double target, double rate) = 0;
        // The screen point of a cell's centre.
        virtual QPointF screen_of(const QPoint& cell) const = 0;
    };

    struct State {
        engine::Dict snap;
        engine::Dict active;
        bool centre_open = false;
        // The trace panel asks for the dock to be hidden.
        bool dock_hidden = false;
        bool still = false;
        QRectF view;
    };

    HangarHandoff(HangarSeam* hangar, Camera& camera, QObject* parent = nullptr);

    void set_powers(QWidget* bar, QWidget* row);
    // Sets the kit's docked-workspace flag (closing drawers and laying out again on a change).
    std::function<void(bool)> docked_workspace;

    void sync(const State& state);
    void settle();
    void hangar_in(bool docking, bool fresh, const State& state);
    void hangar_out(bool undocking, const State& state);
    void end_fly();
    void fade_dock(bool show);
    // Where the active ship sits on screen with the shape of aspect; empty when it is not
    // wholly in view.
    QRectF ship_screen_rect(const QSizeF& aspect, const State& state) const;
    static QPoint ship_cell(const engine::Dict& active);

    static bool leaving(const QWidget* w);
    HangarSeam* hangar() const { return hangar_; }
    std::optional<bool> docked_seen() const { return docked_seen_; }
    double dock_zoom() const { return dock_zoom_; }
    QWidget* flight() const { return fly_; }

private:
    static void set_leaving(QWidget* w, bool on);
    static void let_pointer(QWidget* w, bool on);

    QPointer<HangarSeam> hangar_;
    Camera& camera_;
    QPointer<QWidget> bar_;
    QPointer<QWidget> row_;
    QPointer<QWidget> fly_;
    std::optional<bool> docked_seen_;
    double dock_zoom_ = 0.0;
};
