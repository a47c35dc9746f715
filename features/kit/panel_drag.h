#pragma once
// Dragging an attached panel down by its top band: a release fast or far enough closes the
// panel through its own close operation, any other springs it back. The drag works on the
// panel's motion drive through PanelDragDrive, which panel motion's drive implements.

#include <QList>
#include <QPointF>
#include <QRectF>

class QEvent;
class QWidget;

// What the drag reads and writes of a panel's motion drive.
class PanelDragDrive {
public:
    virtual ~PanelDragDrive() = default;

    bool drag = false;
    double grab = 0.0;
    QList<QPointF> trail;
    double y = 0.0;
    double v = 0.0;
    double rise = 1.0;
    QPointF from;
    double s0 = 1.0;
    QPointF pivot;
    QRectF icon;
    double fade = -1.0;
    bool fade_in = true;
    bool fade_only = false;
    double response = 0.35;
    double zeta = 1.0;
    bool closing = false;
    QPointF carry_off;
    double carry_s = 1.0;
    double carry_k = 0.0;
    double carry_kv = 0.0;
    bool workspace_drag_close = false;

    // The panel the drive moves.
    virtual QWidget* panel() const = 0;
    // A workspace move runs, and the rectangle it draws the panel at.
    virtual bool workspace_running() const { return false; }
    virtual QRectF workspace_rect() const { return QRectF(); }
    // The panel's drawn alpha now.
    virtual double panel_alpha() const { return 1.0; }
    // Whether workspace motion is on for the panel.
    virtual bool workspace_motion() const { return false; }
    // Ends all motion (a workspace move stops); the panel stands at rest.
    virtual void rest() = 0;
    // Draws the pose of the fields.
    virtual void apply() = 0;
    // Lets the per-frame hub advance the drive.
    virtual void join_hub() = 0;
    // The drag hands the panel to its close: the drive holds the drag's fields from here on.
    virtual void hand_over() {}

    // The pose at travel position at, and the drawn pose now.
    QPointF offset_at(double at) const;
    double scale_at(double at) const;
    double vis_scale() const;
    QPointF vis_offset() const;
};

class PanelDrag {
public:
    PanelDrag() = delete;

    // Handles one of the panel's own input events; true when the drag consumed it. The view is
    // the kit's view rectangle in global coordinates.
    static bool handle(PanelDragDrive& drive, QEvent* event, const QRectF& view);
    // Re-expresses the drawn pose as a vertical drag position plus a decaying carry.
    static void vertical(PanelDragDrive& drive, const QRectF& rest, const QRectF& view);
    // The panel's own close: hide_panel, else close_panel, else hidden and its closed signal.
    static void close_panel(QWidget* panel);
    // The panel's global rectangle.
    static QRectF rest_rect(const QWidget* panel);

private:
    static bool press(PanelDragDrive& drive, QEvent* event, const QRectF& view);
    static void release(PanelDragDrive& drive);
};
