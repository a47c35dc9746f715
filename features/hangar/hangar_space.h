#pragma once
// The view of space through the hangar's window: the void, the current layer's nebula, far and
// near stars (the near ones drifting left), an edge light, and the 3D station window over them.
// How much is drawn follows the background detail setting.

#include "engine/var.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "hangar/station_window_3d.h"

class HangarSpace : public QWidget {
    Q_OBJECT
public:
    struct Level {
        double nebula, far_stars, near_stars;
    };
    static const QHash<QString, Level>& LEVELS();
    static constexpr double REDRAW_STEP = 1.0 / 30.0;

    explicit HangarSpace(QWidget* parent = nullptr);

    void sync(const engine::Dict& snap, const engine::Dict& ship = engine::Dict());

    QString art_key() const { return art_key_; }
    double clock() const { return clock_; }
    int redraws() const { return redraws_; }
    bool working() const { return working_; }
    StationWindow3D* station() const { return station_; }
    // One frame (the frame loop calls it while the backdrop works every frame).
    void advance(double dt);

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void evaluate_motion();
    void redraw();

    QString art_key_ = QStringLiteral("tier-1");
    double clock_ = 0, since_ = 0;
    int redraws_ = 0;
    bool working_ = false;
    QPointer<StationWindow3D> station_;
    QMetaObject::Connection tick_;
};
