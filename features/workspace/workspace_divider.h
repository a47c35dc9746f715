#pragma once
// The divider between paired panes: dragged, double-clicked or stepped with the arrow keys. It
// reports where the grip centre is to go, in its parent's coordinates; the root node turns that
// into a share.

#include <QRectF>
#include <QWidget>

class WorkspaceDivider : public QWidget {
    Q_OBJECT
public:
    static constexpr double DRAG_PX = 4.0;
    static constexpr double KEY_STEP = 16.0;
    static constexpr double HANDLE_HEIGHT = 44.0;

    explicit WorkspaceDivider(QWidget* parent = nullptr);

    // Shows the divider over divider (parent coordinates) with its grip; hides it when either is
    // not finite, the grip has no area or the divider does not enclose it.
    void place(const QRectF& divider, const QRectF& grip);
    void cancel_drag();
    bool dragging() const { return dragging_; }
    // The grip in the divider's own coordinates; empty while hidden.
    QRectF grip() const { return grip_; }

Q_SIGNALS:
    void resize_preview(double pointer_x);
    void resize_committed(double pointer_x);
    void resize_cancelled();
    void reset_requested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    double _parent_x(double local_x) const;

    QRectF grip_;
    bool armed_ = false;
    bool dragging_ = false;
    double press_x_ = 0.0;
    double grab_ = 0.0;
};
