#pragma once
// The 3D views' warm-up after login. At start-up the graphics preparation warms nothing (the
// renderer's libraries and Mesa's compiler would take the login screen's memory from ~110 MB to
// ~260 MB); instead, once the player is in and has left the controls alone for a moment, the
// same preparation runs without a cover: a 3D station view and a 3D ship view render off screen
// once and are freed, so the first dock does not stall. Nothing runs when a 3D view has already
// been shown, when neither view is wanted, on a phone or without a display.

#include "kit/graphics_preparation.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// The graphics preparation's views made of the 3D station window and the 3D ship view.
class HangarGraphicsViews : public GraphicsViews {
public:
    QString station_quality() override;
    bool ship_view_enabled() override;
    bool ship_has_hull(const QString& faction, int class_id) override;
    std::unique_ptr<StationViewWarm> make_station_view(QWidget* parent) override;
    std::unique_ptr<ShipViewWarm> make_ship_view(QWidget* parent) override;
};

class GraphicsWarmup : public QObject {
    Q_OBJECT
public:
    // Seconds in the game, then seconds without input, before the warm-up starts.
    static constexpr double AFTER_LOGIN_S = 3.0, IDLE_S = 2.0;

    // Warms views made under window (the HUD's layer).
    explicit GraphicsWarmup(QWidget* window);
    ~GraphicsWarmup() override;

    // A snapshot arrived while logged in (or not): arms the wait once.
    void note_session(bool logged_in);
    // What runs the warm-up (the quiet graphics preparation); tests record instead.
    std::function<void(std::function<void()> done)> run;

    bool armed() const { return armed_; }
    bool running() const { return running_; }
    bool done() const { return done_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void advance(double dt);
    void start();
    void finish();

    QPointer<QWidget> window_;
    HangarGraphicsViews views_;
    QPointer<GraphicsPreparation> prep_;
    bool armed_ = false, running_ = false, done_ = false;
    double in_game_ = 0, idle_ = 0;
    QMetaObject::Connection tick_;
};
