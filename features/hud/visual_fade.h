#pragma once
// Drawing-only motion of a HUD element: a picture of it on the motion overlay is moved,
// scaled and faded while the element keeps its geometry and hit area and draws nothing of its
// own; when the motion ends the element draws itself again. Under the still interface the
// motion ends at once.

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

class KitGhost;

class VisualFade {
public:
    struct Pose {
        double alpha = 1.0;
        QPointF offset;
        double scale = 1.0;
    };

    // Starts a motion of the element from one pose to another after a delay; done runs at the
    // end (not after stop). Gives the picture, or none when the motion ended at once.
    static KitGhost* run(QWidget* element, const Pose& from, const Pose& to, double seconds, double delay,
                         std::function<void()> done = {});
    // Ends the element's running motion where it is, without its done call; gives the pose it
    // was drawn at (the resting pose when none ran).
    static Pose stop(QWidget* element);
    static bool running(const QWidget* element);
    // The pose the element is drawn at now.
    static Pose pose(const QWidget* element);
    // Whether someone else already draws the element through an effect of its own.
    static bool effect_taken(const QWidget* element);
};
