#pragma once
// The waypoint's edge arrow ("GoalArrow"): a small square-cornered button on the rim of the
// open map area with a triangle pointing toward the goal and the distance (or the destination)
// beside it. Pressing it asks the map to centre on the goal.

#include "kit/tip_button.h"

#include <QPointF>
#include <QString>

class GoalArrow : public TipButton {
    Q_OBJECT
public:
    explicit GoalArrow(QWidget* parent = nullptr);

    // Sets what the face shows; repaints only when it changed.
    void set_face(const QString& text, QPointF direction);
    QString face_text() const { return text_; }
    QPointF face_direction() const { return dir_; }
    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QPointF dir_{1.0, 0.0};
};
