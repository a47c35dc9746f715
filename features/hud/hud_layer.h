#pragma once
// The HUD layer: one transparent container over the map that holds every HUD widget. It lets
// the pointer pass through itself: a pointer event that lands on the layer, not on one of its
// widgets, goes on to the widget below (the map). While blocked (the login screen is up) nothing
// inside takes the pointer. A fitted layer (a drawer laid over the rest of the HUD) is shaped to
// its own widgets, so between them the pointer and the hover reach the HUD beneath it.

#include <QPointer>
#include <QWidget>

class HudLayer : public QWidget {
    Q_OBJECT
public:
    explicit HudLayer(QWidget* parent = nullptr);

    // The widget under the layer that receives what passes through.
    void set_below(QWidget* below) { below_ = below; }
    QWidget* below() const { return below_; }
    // Switches the pointer off (or on again) for everything inside the layer.
    void set_blocked(bool on);
    bool blocked() const { return testAttribute(Qt::WA_TransparentForMouseEvents); }
    // The widget inside that takes the pointer at a point of the layer; null where it passes.
    QWidget* taker(const QPoint& at) const;
    // A solid back painted behind the layer's widgets (a phone drawer); empty for none.
    void set_solid(const QRectF& rect);
    QRectF solid() const { return solid_; }
    // Shapes the layer to its shown widgets (and its solid back), kept as they move and show.
    void set_fitted(bool on);
    bool fitted() const { return fitted_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _fit();

    QPointer<QWidget> below_;
    QRectF solid_;
    bool fitted_ = false;
};
