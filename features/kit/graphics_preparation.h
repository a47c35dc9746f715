#pragma once
// The start-up graphics preparation: a cover over the whole window while the 3D station
// view and the 3D ship view render off screen once, so that their first real showing does
// not stall. The views are reached through GraphicsViews; without them nothing is warmed.

#include "engine/var.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

// What the preparation needs of a 3D station view.
class StationViewWarm {
public:
    virtual ~StationViewWarm() = default;
    virtual QWidget* widget() = 0;
    virtual void sync(const engine::Dict& snap, const engine::Dict& ship) = 0;
    // True while a requested scene has not arrived or its staged build is queued or running.
    virtual bool loading() const = 0;
};

// What the preparation needs of a 3D ship view.
class ShipViewWarm {
public:
    virtual ~ShipViewWarm() = default;
    virtual QWidget* widget() = 0;
    virtual bool show_ship(const engine::Dict& ship) = 0;
};

// The 3D views the preparation warms. This base builds none: the station camera is "still",
// the ship view is off, and no view is made.
class GraphicsViews {
public:
    virtual ~GraphicsViews() = default;
    // "high", "standard" or "still".
    virtual QString station_quality() { return QStringLiteral("still"); }
    virtual bool ship_view_enabled() { return false; }
    virtual bool ship_has_hull(const QString& faction, int class_id) { return false; }
    virtual std::unique_ptr<StationViewWarm> make_station_view(QWidget* parent) { return nullptr; }
    virtual std::unique_ptr<ShipViewWarm> make_ship_view(QWidget* parent) { return nullptr; }

    // The views of this run; the do-nothing base until the 3D views install theirs.
    static GraphicsViews& current();
    static void install(std::unique_ptr<GraphicsViews> views);
};

class GraphicsPreparation : public QWidget {
    Q_OBJECT
public:
    static constexpr int DEADLINE_MS = 30000;
    // The cover's drawing layer: above every other part of the interface.
    static constexpr int LAYER = 127;
    static constexpr const char* HEAD_TEXT = "Preparing graphics";
    static constexpr const char* STATION_TEXT = "Preparing the station view\u2026";
    static constexpr const char* SHIP_TEXT = "Preparing ship views\u2026";

    // A cover over root (hidden until prepare() decides it is needed).
    explicit GraphicsPreparation(QWidget* root);
    ~GraphicsPreparation() override;

    // Runs the preparation over the next frames and calls done once when it has finished;
    // at once, without covering anything, when there is nothing to prepare (no display, a
    // phone, no 3D view wanted). The cover stays, swallowing input, until it is removed.
    void prepare(std::function<void()> done);
    // The same steps with these views and no cover: nothing is hidden and input goes on (the
    // views render off screen while the player plays). The views must outlive the run.
    void prepare_quiet(GraphicsViews& views, std::function<void()> done);
    // Adds a preparation over root, runs it, removes it once it has finished, then calls done.
    static void run(QWidget* root, std::function<void()> done);

    bool finished() const { return finished_; }
    bool covering() const { return isVisible(); }
    QString head_text() const;
    QString detail_text() const;
    // Whether the station view was made and still lives (tests).
    bool station_view_alive() const { return bool(station_); }
    bool ship_view_alive() const { return bool(ship_); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _after_frames(int frames, std::function<void()> then);
    void _make_views();
    void _wait_station();
    void _finish();
    void _fit();

    GraphicsViews& views() const { return views_ ? *views_ : GraphicsViews::current(); }

    std::function<void()> done_;
    GraphicsViews* views_ = nullptr;
    bool finished_ = false;
    bool wants_station_ = false;
    bool wants_ship_ = false;
    QLabel* head_ = nullptr;
    QLabel* detail_ = nullptr;
    std::unique_ptr<StationViewWarm> station_;
    std::unique_ptr<ShipViewWarm> ship_;
    qint64 deadline_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
