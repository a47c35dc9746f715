#pragma once
// A picture of a control drawn over the window, moved, scaled and faded, while the control
// itself keeps its place and hit area. Ghosts ignore the pointer.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class KitGhost : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE set_alpha)
    Q_PROPERTY(QPointF offset READ offset WRITE set_offset)
    Q_PROPERTY(double scale READ scale WRITE set_scale)
public:
    // A ghost of source's picture at source's place, in source's window.
    static KitGhost* of(QWidget* source);
    // What the control draws, on a clear picture: no window background behind it, so cut or
    // rounded corners stay see-through.
    static QPixmap picture_of(QWidget* source);
    KitGhost(QWidget* host, const QPixmap& picture, const QRectF& at);

    double alpha() const { return alpha_; }
    void set_alpha(double a);
    QPointF offset() const { return offset_; }
    void set_offset(const QPointF& o);
    double scale() const { return scale_; }
    void set_scale(double s);
    // The picture's rectangle in the host's coordinates before offset and scale.
    QRectF at() const { return at_; }
    void set_at(const QRectF& at);
    QPixmap picture() const { return picture_; }
    // The transform origin, relative to the picture's rectangle (0.5, 0.5 is its centre).
    QPointF pivot{0.5, 0.5};
    // The mask: rounded corners of this radius, or a top-right corner cut of this size.
    double radius = 0.0;
    double cut = 0.0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    QRectF at_;
    double alpha_ = 1.0;
    QPointF offset_;
    double scale_ = 1.0;
};
