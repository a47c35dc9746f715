#pragma once
// The layout editor's overlay: covers the room, shows the grid, the part's starting outline and
// its preview, and a toolbar with scale, opacity, Cancel and Apply. Dragging the preview (or the
// arrow keys) proposes snapped places; Apply asks the root node to store the placement.

#include "engine/var.h"

#include <QList>
#include <QRectF>
#include <QWidget>

class QLabel;
class QSlider;
class TipButton;

class WorkspaceEditOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr double DRAG_PX = 4.0;
    static constexpr double MIN_OPACITY = 0.85;
    static constexpr double MAX_OPACITY = 1.0;

    explicit WorkspaceEditOverlay(QWidget* parent = nullptr);

    // Rectangles are in the parent's coordinates.
    bool begin(const QString& part_id, const QString& title, const QRectF& original, double original_scale,
               const QRectF& view, const QList<QRectF>& keepouts, const QRectF& toolbar, double minimum_scale = 0.85,
               bool phone_profile = false, double original_opacity = 1.0);
    QSize toolbar_minimum() const;
    QRectF preview_rect() const;
    void ask_cancel();
    void cancel_gesture();
    void finish_apply(bool accepted, const QString& reason = QString());
    void dismiss();
    QString part_id() const { return part_; }
    QString status() const;
    bool applying() const { return applying_; }
    double opacity() const { return opacity_; }
    // For the tests and the keys: a pointer step in parent coordinates, and the sliders.
    void press_at(const QPointF& p);
    void move_to(const QPointF& p, bool button_down);
    void release_at(const QPointF& p);
    void nudge(int dx, int dy);
    void set_scale_percent(int v);
    void set_opacity_percent(int v);
    void press_apply();
    QSlider* scale_slider() const { return scale_; }
    TipButton* apply_button() const { return apply_; }

Q_SIGNALS:
    void apply_asked(const QString& part_id, const engine::Dict& slot);
    void cancel_asked(const QString& part_id);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    bool _propose(const QPointF& top_left, double scale, bool position_edit);
    double _scale() const;
    void _repaint();

    QString part_;
    QRectF room_, original_;
    double original_scale_ = 1.0, original_opacity_ = 1.0, opacity_ = 1.0, minimum_ = 0.85;
    QList<QRectF> keepouts_;
    engine::Dict proposal_, press_start_;
    bool pressed_ = false, dragging_ = false, blocked_ = false, applying_ = false;
    QPointF press_point_, grab_;

    QWidget* tools_ = nullptr;
    QLabel* title_ = nullptr;
    QSlider* scale_ = nullptr;
    QLabel* scale_label_ = nullptr;
    QSlider* opacity_slider_ = nullptr;
    QLabel* opacity_label_ = nullptr;
    QLabel* status_ = nullptr;
    TipButton* cancel_ = nullptr;
    TipButton* apply_ = nullptr;
};
