#pragma once
// The bottom sheet: a panel that rises from the bottom of the view on a spring, dims the view
// behind it with a scrim that follows its travel, and closes when dragged down by its top band
// and let go fast or far enough. Its release rule, rubber band and drag velocity serve the drag
// of attached panels alike; its head helpers (the Escape hint, natural widths, inline tabs)
// serve every full screen.

#include "kit/kit_panel.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

class QAbstractButton;
class QGraphicsOpacityEffect;
class QLabel;
class KitTween;

class KitSheet : public KitPanel {
    Q_OBJECT
public:
    static constexpr int RADIUS = 32;
    static constexpr double RESPONSE = 0.35;
    static constexpr double FLICK_RESPONSE = 0.42;
    static constexpr double FLICK_DAMPING = 0.86;
    static constexpr double CLOSE_RESPONSE = 0.3;
    static constexpr double SCRIM = 0.46;
    static constexpr double GRAB_BAND = 28.0;
    static constexpr double DECEL = 0.998;
    static constexpr double FLICK_V = 900.0;
    static constexpr double RUBBER = 0.55;
    static constexpr QSizeF GRABBER{40.0, 5.0};
    static constexpr double GRABBER_TOP = 8.0;

    explicit KitSheet(QWidget* parent = nullptr);
    ~KitSheet() override;

    // True from the start of a hide until the sheet is hidden.
    bool closing = false;

    void build(const QString& title_text);
    void open();
    Q_INVOKABLE void hide_panel();
    double progress() const;

    // Where a release at y moving at v comes to rest; whether it closes a sheet of height.
    static double projected(double y, double v);
    static bool release_closes(double y, double v, double height);
    // The drawn offset of a drag o above the resting place (negative).
    static double rubber(double o, double height);
    // Pixels per second of a trail of [milliseconds, position] samples.
    static double trail_velocity(const QList<QPointF>& trail);

    // The "Esc closes" hint beside a head row's close button.
    static QLabel* esc_hint(QAbstractButton* close);
    static void sync_esc_hint(QLabel* hint);
    static double natural_width(const QWidget* part);
    static void inline_tabs(QWidget* panel);

    // Read-outs of the motion state.
    double drawn_y() const { return _y; }
    double velocity() const { return _v; }
    double rise() const { return _rise; }
    double response() const { return _response; }
    double zeta() const { return _zeta; }
    bool dragging() const { return _drag; }
    bool processing() const { return bool(_ticking); }
    double scrim_alpha() const;
    QWidget* scrim_layer() const { return _scrim; }

Q_SIGNALS:
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tick(double delta);
    void set_processing(bool on);
    void settle(double at);
    void apply_pose();
    void release();
    void stop_fade();
    void fade_to(double to, bool then_hide);
    void visibility(bool shown);
    void sync_scrim();
    double view_bottom() const;
    double rest_top_in_view() const;
    bool in_tree() const;

    double _y = 0.0;
    double _v = 0.0;
    double _rise = 0.0;
    double _response = RESPONSE;
    double _zeta = 1.0;
    bool _drag = false;
    double _grab = 0.0;
    QList<QPointF> _trail;
    QPointer<KitTween> _fade;
    QPointer<QGraphicsOpacityEffect> _alpha;
    QPointer<QWidget> _scrim;
    QMetaObject::Connection _ticking;
    int _rest_top = 0;
    bool _posing = false;
};
