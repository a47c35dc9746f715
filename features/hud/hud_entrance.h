#pragma once
// The HUD's entrance once the login screen gives way: the login screen fades out as a still
// picture, and the HUD's elements slide and fade in by region (the fleet column from the left,
// the capsule band from above, the contact column from the right, the dock band from below).
// Drawing only: no element's geometry or hit area moves.

#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

class KitGhost;
class QWidget;

class HudEntrance {
public:
    enum class Group { Fleet, Capsule, Contact, Dock };
    struct Step {
        double delay;
        QPointF from;  // where the element starts, relative to its place
    };
    static constexpr double SPAN_SKIP = 0.9;

    static Step step(Group group);
    // The group of an element by the centre of its on-screen rectangle.
    static Group classify(const QRectF& rect, const QRectF& fleet_col, const QRectF& contact_col, const QRectF& view);

    // Elements that take no part: besides the hidden, workspace-driven, leaving and wide ones.
    struct Leave {
        QWidget* hangar = nullptr;
        QList<QWidget*> powers;
        bool powers_too = false;
        // Full-view layers (the column drawers) whose own children enter instead.
        QList<QWidget*> layers;
    };
    static bool takes_part(QWidget* element, const QRectF& view, const Leave& leave);
    // Runs the entrance over the direct children of the layer; gives how many move.
    static int form(QWidget* layer, const QRectF& view, const QRectF& fleet_col, const QRectF& contact_col,
                    const Leave& leave);
    // One element's entrance: it fades in and, when no other motion holds it, slides from.
    static void form_in(QWidget* element, double delay, const QPointF& from);
    // The login screen's still picture laid over the rectangle it came from, fading out.
    static KitGhost* login_ghost(const QPixmap& frame, const QRectF& rect);
};
