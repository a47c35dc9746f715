#pragma once
// The station the player is docked at, seen through the hangar's window: the station model at
// its size in metres before the region's sky, lit by a sun, with three passing ships of the
// standard human line and three far rocks. Loaded through the scene jobs and built over three
// frames; until then, at the "still" quality and whenever the scene cannot be built, the still
// picture of the station shows.

#include "engine/facet_renderer.h"
#include "engine/facet_scene.h"
#include "engine/var.h"
#include "kit/scene_jobs.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>

class StationWindow3D : public QWidget {
    Q_OBJECT
public:
    static const QStringList QUALITIES;
    static const QStringList FACTION_STATIONS;
    static constexpr double SPAN_BERTH_M = 900;
    static constexpr double ROCK_SPAN_M = 300;
    static constexpr double VIEW_FOV = 38, VIEW_FILL = 0.78, VIEW_ELEVATION = 0.22;
    static constexpr double TRAFFIC_M[3] = {180, 800, 2200};
    static constexpr double ROCK_M[3] = {3600, 4800, 6000};
    // A passing ship crosses TRAFFIC_SWEEP times its distance in TRAFFIC_CROSS_S seconds; rocks turn at ROCK_SPIN rad/s.
    static constexpr double TRAFFIC_CROSS_S = 34, TRAFFIC_SWEEP = 1.4, ROCK_SPIN = 0.008;
    // While live, a new picture once the fastest thing in view has moved this far (screen pixels).
    static constexpr double STEP_PX = 0.5;

    static QString quality();
    static void set_quality(const QString& value);
    static QString model_key(const engine::Dict& snap, const engine::Dict& ship);
    static QString station_controller(const engine::Dict& region);
    static double span_metres(const QString& model, double span_units);
    static double traffic_length(int index);
    static QString model_path(const QString& key);
    // Tests: forget the quality read so far and the point files.
    static void _reset();

    explicit StationWindow3D(QWidget* parent = nullptr);
    ~StationWindow3D() override;

    void sync(const engine::Dict& snap, const engine::Dict& ship);
    bool loading() const;
    QImage still_art() const;

    QString key() const { return key_; }
    bool render_ready() const { return ready_; }
    bool building() const { return building_; }
    int generation() const { return generation_; }
    int stage() const { return stage_; }
    engine::FacetRenderer* renderer() const { return renderer_.get(); }
    engine::FacetNode* world() const { return world_.get(); }
    // Whether traffic ship i shows, and where, after the last animation.
    bool ship_visible(int i) const;
    QVector3D ship_position(int i) const;
    void animate(double t);
    // One frame of the window's own work.
    void advance(double dt);
    int pictures() const { return pictures_; }

    // The renderer of new scenes (tests install the recording one; null: none, the still picture stays).
    using RendererMaker = std::function<std::unique_ptr<engine::FacetRenderer>()>;
    static void set_renderer_maker(RendererMaker maker);

Q_SIGNALS:
    void assembly_wake();

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void clear();
    void request_scenes();
    void on_loaded(const QString& path, SceneRef scene);
    void queue_build();
    void start_build();
    void run_stage(int gen);
    bool stage_one();
    void stage_two();
    void stage_three();
    void frame();
    void update_motion();
    static double traffic_phase(int index, double t);
    // Which passing ships show at time t (a bit per ship).
    int traffic_shown(double t) const;
    // An upper bound of how far (screen pixels) anything in view moves in that many seconds.
    double motion_px(double elapsed) const;
    void resize_target();
    bool visible_in_tree() const;
    engine::FacetSceneRef prepared(const QString& path) const;

    engine::Dict snap_, ship_;
    bool synced_ = false;
    QString signature_;
    QString key_ = QStringLiteral("station_haven");
    QString path_;
    std::unique_ptr<engine::FacetRenderer> renderer_;
    std::unique_ptr<engine::FacetNode> world_;
    engine::FacetNode* station_ = nullptr;
    struct Traffic {
        engine::FacetNode* node;
        int index;
        double length_m, distance_m;
        bool visible = false;
    };
    std::vector<Traffic> traffic_;
    struct Rock {
        engine::FacetNode* node;
        int index;
        double distance_m;
    };
    std::vector<Rock> rocks_;
    double time_ = 0, clock_ = 0, drawn_ = 0;
    double metres_per_unit_ = 1;
    engine::FacetBox bounds_m_;
    QSet<QString> loading_;
    QHash<QString, engine::FacetSceneRef> scenes_;
    bool queued_ = false, building_ = false, ready_ = false;
    int generation_ = 0, stage_ = 0, pictures_ = 0;
    engine::FacetCamera camera_;
    QPointer<QWidget> surface_;
    QMetaObject::Connection tick_;
    bool running_ = false;
};
