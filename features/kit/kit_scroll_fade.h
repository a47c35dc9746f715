#pragma once
// The scroll edge fade: bands that shade the clipped top and bottom edges of a scroll area.
// One per scroll area, kept on it as the metadata kit_edge_fade; it draws on a layer of its
// own above the area's children and repaints only on scroll, range, visibility, resize and
// layout changes.

#include <QColor>
#include <QPair>
#include <QPointer>
#include <QAbstractScrollArea>
#include <QWidget>

class KitScrollFade : public QObject {
    Q_OBJECT
public:
    static constexpr double DEPTH = 36.0;
    static constexpr double PHONE_DEPTH = 16.0;
    static constexpr double PHONE_SHARE = 0.12;
    static constexpr double ALPHA = 0.8;
    static constexpr double MIN_ALPHA = 0.55;
    static constexpr double KNEE = 0.4;
    static constexpr double KNEE_ALPHA = 0.7;
    static constexpr double EDGE_PX = 5.0;
    static constexpr double EDGE_ALPHA = 0.97;
    static constexpr int ON_TOP = 1 << 20;  // the layer's draw order among the area's children

    // Follows phone mode for every fade at once (the kit's phone switch sets it); lives with the
    // scene, as phone mode does.
    static inline bool phone = false;

    // Gives the scroll area its fade unless it already has one; returns the fade.
    static KitScrollFade* attach(QAbstractScrollArea* target);
    // Frees the drawing layer with the fade.
    ~KitScrollFade() override;

    // Top clipped, bottom clipped.
    QPair<bool, bool> clipped() const;
    void paint();
    QColor backdrop() const;
    static double edge_alpha(const QColor& tone);

    QAbstractScrollArea* scroll() const { return scroll_; }
    QWidget* layer() const { return layer_; }
    // The band depth this fade draws now.
    double depth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KitScrollFade(QAbstractScrollArea* target);
    void draw(QPainter& p);
    void place();
    void restack();

    class Layer;
    QPointer<QAbstractScrollArea> scroll_;
    QPointer<QWidget> layer_;
};
