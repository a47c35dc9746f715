#pragma once
// The 3D ship view: one ship as a model with its fitted modules standing on their hardpoints,
// drawn through a FacetRenderer into the control's rectangle. Dragging turns it; let go, it
// eases back to a rest pose (broadside, nose to the right) and drifts gently. In the new look
// its surfaces wear the hologram shaders over a projector light (ShipHologram).
//
// The class-level side: which model file stands for a hull, Titan or module, the bounded scene
// cache, instances, the hardpoint wells, which module stands on which hardpoint, and how a module
// takes its placeholder's place and size.

#include "engine/facet_renderer.h"
#include "engine/facet_scene.h"
#include "engine/var.h"

#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class ShipHologram;

class ShipView3D : public QWidget {
    Q_OBJECT
public:
    // ---- models and hardpoints ----
    static constexpr float FACET_TURN = 3.14159265f;
    static constexpr float FIT_SNAP = 0.05f;
    static constexpr int SCENE_CACHE_MAX = 24;
    static const QStringList FACTIONS;
    static const QHash<QString, QString> MODEL_KIND;
    static const QStringList WELLS;

    static QString faction_of(const engine::Dict& ship);
    static QString hull_path(const QString& faction, int class_id, const QString& line = QString());
    static QString ship_path(const engine::Dict& ship);
    // The Titan's faction, or empty when the row is not a Titan.
    static QString titan_faction(const engine::Dict& ship);
    static bool has_hull(const QString& faction, int class_id);
    static QString module_path(const engine::Dict& item, const QString& faction);
    static engine::Dict assign(const engine::Dict& ship);
    static QString point_well(const QString& slot);
    static int well_count(const QString& well, const engine::Dict& slots);
    static bool has_well(const QString& point, const engine::Dict& slots);
    static std::unique_ptr<engine::FacetNode> facet_instance(const QString& path);
    static float fit_scale(const engine::FacetBox& module_box, const engine::FacetBox& slot_box);

    static engine::FacetSceneRef _scene(const QString& path);
    static std::unique_ptr<engine::FacetNode> _instance(const QString& path);
    static void _keep_own(engine::FacetNode& node);
    static QMatrix4x4 _to_root(const engine::FacetNode* node, const engine::FacetNode* root);
    static int _strip_fit(engine::FacetNode& hull);
    static engine::FacetBox _local_box(const engine::FacetNode& node);
    // Whether a model file exists (a shipped resource or a plain file) for a path under models/.
    static bool _model_exists(const QString& path);
    // Paths in the cache, least recently used first.
    static QStringList _cached_paths();
    static void _clear_cache();
    // The folder model paths resolve in ("" : the shipped content). Tests point it elsewhere.
    static void _set_models_root(const QString& root);

    // ---- the view ----
    static constexpr float REST_YAW = -3.14159265f / 2;
    static constexpr float REST_PITCH = 0.06f;
    static constexpr float DRIFT_YAW = 0.07f, DRIFT_PITCH = 0.025f, DRIFT_PERIOD = 11.0f;
    static constexpr float EASE = 7.0f;
    // At rest the drift draws a new picture when the hull's rim has moved this far (pixels).
    static constexpr float DRIFT_STEP_PX = 0.5f;
    static constexpr float DRAG_YAW = 0.012f, DRAG_PITCH = 0.008f;
    static constexpr float PITCH_MIN = -0.2f, PITCH_MAX = 1.15f;
    static constexpr float FOV = 30.0f;
    static constexpr float MODULE_RISE = 1.0f;
    static constexpr float FIT_MARGIN = 1.08f;
    static constexpr int MAX_PIXELS = 2500000;
    static constexpr float AMBIENT_ENERGY = 0.45f, KEY_ENERGY = 1.2f;
    static constexpr float PLAIN_AMBIENT = 0.55f, PLAIN_KEY = 1.5f;
    static constexpr float TURN = 0.2f, TURNTABLE_PITCH = 0.42f;

    static bool enabled();
    static bool default_on();
    static void set_enabled(bool on);
    static int epoch();
    static bool available(const engine::Dict& ship);
    // A new view under parent (what holders call).
    static ShipView3D* make(QWidget* parent);

    // The renderer backend of new views: the Qt Quick 3D one where a full renderer runs. Tests
    // install the recording one; null means no renderer, so no ship is available.
    using RendererMaker = std::function<std::unique_ptr<engine::FacetRenderer>()>;
    static void set_renderer_maker(RendererMaker maker);
    static bool has_renderer();

    // Holders' stand-in for tests of a holder: replaces available/epoch/make.
    struct Maker {
        std::function<bool(const engine::Dict& row)> available;
        std::function<int()> epoch;
        std::function<ShipView3D*(QWidget* parent)> make;
    };
    static void install(Maker maker);
    static void uninstall();

    explicit ShipView3D(QWidget* parent = nullptr);
    ~ShipView3D() override;

    virtual bool show_ship(const engine::Dict& ship);
    virtual void place(const QPointF& at, const QSizeF& area, const QPointF& focus);
    void set_focus(const QPointF& at);
    float eye_elevation() const;
    float yaw() const { return yaw_; }
    float elevation() const { return pitch_; }
    engine::FacetNode* hull_node() const { return hull_; }
    QString hull_path_shown() const { return path_; }
    QSize target_size() const { return target_; }
    engine::FacetRenderer* renderer() const { return renderer_.get(); }
    ShipHologram* hologram() const { return holo_.get(); }
    float radius() const { return radius_; }
    QPointF focus() const { return focus_; }
    // One frame of the view's own work (the frame loop calls it while the view is visible).
    void advance(double dt);
    // Ends a drag as a release would (tests of the rest pose).
    void set_pose(float yaw, float pitch);

    engine::Dict mounted;
    bool turntable = false;
    bool hold_scan_on_reparent = false;

    // The camera distance at which the framing box's corners fit for a pose (exposed for tests).
    float fit_distance(float yaw, float pitch, const QPointF& at, const QSizeF& size) const;
    std::vector<QVector3D> framing_corners() const { return corners_; }
    // Where a view-space point lands on the control, in pixels (exposed for tests).
    QPointF project(const QVector3D& world) const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    static Maker& maker();
    void clear_hull();
    void mount_fit(const engine::Dict& ship, const QString& faction);
    void take_bounds();
    void reframe();
    void update_mode();
    void resize_target();
    std::pair<float, float> rest_pose() const;
    bool moving() const;
    // How far (pixels, an upper bound at the hull's rim) the picture moves from the shown pose to this one.
    float pose_px(float yaw, float pitch) const;
    void set_running(bool on);
    bool shown_in_tree() const;

    std::unique_ptr<engine::FacetRenderer> renderer_;
    std::unique_ptr<ShipHologram> holo_;
    std::unique_ptr<engine::FacetNode> world_;  // lights live in the renderer; world holds the pivot
    engine::FacetNode* pivot_ = nullptr;
    engine::FacetNode* hull_ = nullptr;
    QPointer<QWidget> surface_;
    QString path_;
    QString fit_key_;
    float radius_ = 1;
    std::vector<QVector3D> corners_;
    float yaw_ = REST_YAW, pitch_ = REST_PITCH;
    bool dragging_ = false, easing_ = false, always_ = false;
    double drift_ = 0;
    QPointF focus_{-1, -1};
    QPoint last_;
    QSize target_;
    engine::FacetCamera camera_;
    QMetaObject::Connection tick_;
};
