#pragma once
// The kit's motion: named durations, a damped spring, the one tween behind every timed fade and
// move, the opening and closing motion of attached panels (a panel grows out of the control that
// opened it or rises from the bottom, and a ghost of its last pose leaves when it closes),
// flights of pictures, and the workspace screens' own moves and sounds. Motion is visual only: while a panel moves, a picture of it
// is drawn in the motion overlay and the panel itself keeps its geometry and hit area.

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include "kit/kit_tween.h"

#include <functional>
#include <memory>
#include <utility>

class KitGhost;

// A prepared opening of a workspace screen.
struct KitWorkspaceRoute {
    quintptr id = 0;
    QRectF source;
    bool reverse = false;
    QRectF carry{0, 0, 1, 1};
    double alpha = 0.94;
    quintptr reverse_from = 0;
    bool tray_restore = false;
    std::shared_ptr<QVariantMap> audio_intent;
    bool has_reopen = false;
    QRectF reopen_pose;
};

class KitMotion {
public:
    KitMotion() = delete;

    static constexpr double QUICK = 0.18;
    static constexpr double STANDARD = 0.35;
    static constexpr double HERO = 0.5;
    static constexpr double ICON_SCALE = 0.94;
    static constexpr double ICON_PULL = 0.12;
    static constexpr qint64 SOURCE_MS = 1500;
    static constexpr qint64 REBUILD_MS = 50;
    static constexpr int OVERLAY_LAYER = 90;
    // The longest frame time a spring takes in one step: the frame after a long stall moves
    // the spring as far as a quarter second would, instead of running millions of sub-steps.
    static constexpr double MAX_STEP = 0.25;

    static constexpr double WORKSPACE_MOVE = 0.24;
    static constexpr double WORKSPACE_PHONE_TIME = 0.8;
    static constexpr double WORKSPACE_TRAVEL = 10.0;
    static constexpr double WORKSPACE_EDGE_TRAVEL = 16.0;
    static constexpr double WORKSPACE_SCALE = 0.97;
    static constexpr double WORKSPACE_OPEN_ALPHA = 0.94;

    // The quartic ease-out every tween of the client uses.
    static double ease_out(double t);

    struct Spring {
        // One step of a damped spring; the frame time is cut into sub-steps of at most 1/240 s.
        static std::pair<double, double> step(double x, double v, double target, double response, double zeta,
                                              double delta);
        // The number of sub-steps step() takes for a frame time.
        static int substeps(double delta);
    };

    using Ease = KitTween::Ease;
    using Still = KitTween::Still;

    // Eases a number from one value to another over seconds on the frame tick: on_value gets
    // each eased value, the end value last, then on_done runs. A running tween with the same
    // owner and key is stopped first; the owner's death ends the tween without a done call.
    // Under the still form of style.still the tween jumps to its end (after its delay).
    static KitTween* tween(QObject* owner, double seconds, double from, double to,
                           std::function<void(double)> on_value, std::function<void()> on_done = {},
                           const KitTween::Style& style = {});
    // The running tween of an owner under a key, or none.
    static KitTween* tween_of(const QObject* owner, const QByteArray& key = {});

    // What every drive has: the node it moves, the rectangle it opened from, and for a panel the
    // picture drawn in its place while it is not at rest. The hub ticks drives of both kinds.
    class Drive {
    public:
        virtual ~Drive() = default;

        QPointer<QWidget> node;
        // A ghost's drive frees its node when it ends.
        bool ghost = false;
        QRectF icon;
        QPointer<KitGhost> stand_in;

        // The drawn rectangle for the resting one, and the drawn alpha.
        virtual QRectF visual_rect(const QRectF& rest) const = 0;
        virtual double alpha() const = 0;
        // Draws the pose; false from tick ends the drive.
        virtual void apply() = 0;
        virtual bool tick(double delta) = 0;
        // Ends the motion: a panel stands at rest and draws itself again.
        virtual void rest();
        // At the end of the drive: a ghost goes, a panel rests.
        virtual void finish();

    protected:
        // Shows the stand-in picture for the panel (false when none can show) and lets it go.
        bool raise_stand_in();
        void drop_stand_in();
    };
    using DriveRef = std::shared_ptr<Drive>;

    // The spring motion of an attached panel, or of the ghost a closing panel leaves.
    class PanelDrive : public Drive {
    public:
        double y = 0, v = 0, y0 = 0, rise = 1;
        QPointF from, pivot, base;
        double s0 = 1;
        double response = 0.35, zeta = 1;
        bool closing = false;
        bool drag = false;
        double fade = -1;
        bool fade_in = true;
        bool fade_only = false;
        QPointF carry_off;
        double carry_s = 1, carry_k = 0, carry_kv = 0;
        // The picture taken at the panel's last hide.
        QPixmap last_picture;

        QPointF offset_at(double at) const;
        double scale_at(double at) const;
        double vis_scale() const;
        QPointF vis_offset() const;
        QRectF visual_rect(const QRectF& rest) const override;
        double alpha() const override;
        void apply() override;
        bool tick(double delta) override;
        void rest() override;
        void open(const QRectF& source, const QRectF& view, double response_s);
        void open_fade();
        void close_from(const PanelDrive& panel, const QPointF& ghost_pivot, const QPointF& at, double close_response);
        void fade_out();
    };
    using PanelRef = std::shared_ptr<PanelDrive>;

    // A timed workspace move of a screen, of its ghost, or of a flying picture, with the
    // bookkeeping of the screen's showing and hiding.
    class WorkspaceDrive : public Drive {
    public:
        bool running = false;
        QRectF from, to;
        double elapsed = 0, seconds = QUICK;
        Ease ease = Ease::Out;
        double alpha_from = 1, alpha_to = 1;
        bool fade_only = false;
        int hide_serial = 0;
        bool showing = false;
        bool pending_hide = false;
        QRectF hidden_pose;
        double hidden_alpha = 1;
        QVariantMap park;
        QPixmap park_shot;
        quintptr park_owner = 0;
        bool drag_close = false;
        quintptr reverse_from = 0;
        double captured_alpha = 1;
        qint64 drawn = 0;
        quintptr owner = 0;
        QRectF launch;
        QString key;

        void begin(const QRectF& start, const QRectF& end, double seconds, Ease easing, double alpha, double end_alpha,
                   bool fade_in_place = false);
        double t() const;
        QRectF rect() const;
        // The move's alpha now, and the drawn alpha of a ghost with its captured alpha.
        double move_alpha() const;
        double display_alpha() const;
        double fraction() const;
        QRectF visual_rect(const QRectF& rest) const override;
        double alpha() const override;
        void apply() override;
        bool tick(double delta) override;
        void rest() override;
        void finish() override;
    };
    using WorkspaceRef = std::shared_ptr<WorkspaceDrive>;

    // Advances every running tween and drive each frame and counts key and mouse-button presses.
    class Hub : public QObject {
    public:
        Hub();
        QList<DriveRef> drives;
        QList<QPointer<KitTween>> tweens;
        qint64 presses = 0;
        void add(const DriveRef& d);
        void remove(const DriveRef& d);
        void frame(double delta);

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;
    };

    static std::pair<double, double> step(double x, double v, double target, double response, double zeta,
                                          double delta)
    {
        return Spring::step(x, v, target, response, zeta, delta);
    }
    static std::pair<QPointF, QPointF> step2(const QPointF& x, const QPointF& v, const QPointF& target,
                                             double response, double zeta, double delta);
    static bool still();
    static bool instant();
    static bool faded();
    static void note_press(QWidget* control);
    static QWidget* overlay();
    struct Shot {
        QPixmap picture;
        QRectF rect;
        bool valid() const { return !picture.isNull(); }
    };
    static Shot capture(const QRectF& rect);
    static QWidget* fly(QWidget* what, const QRectF& from_rect, const QRectF& to_rect, double duration,
                        std::function<void()> on_done = {}, double from_alpha = 1.0, double to_alpha = 1.0);
    static QWidget* fly(const QPixmap& what, const QRectF& from_rect, const QRectF& to_rect, double duration,
                        std::function<void()> on_done = {}, double from_alpha = 1.0, double to_alpha = 1.0);
    static void attach(QWidget* panel);
    static QRectF visual_source(QWidget* control);

    // The spring drive of an attached panel, its workspace drive (workspace_attach), or none.
    static PanelRef drive_of(const QWidget* node);
    static WorkspaceRef workspace_of(const QWidget* panel);
    // The drive of the ghost a panel left, of either kind, or none.
    static DriveRef ghost_of(const QWidget* panel);
    // The rectangle and alpha a panel is drawn at now: its workspace move while one runs, else
    // its spring pose.
    static QRectF pose_of(const QWidget* panel);
    static double pose_alpha(const QWidget* panel);
    static Hub* hub();
    // The panel's resting rectangle in its window's coordinates.
    static QRectF rest_rect(const QWidget* panel);
    static void _shown(QWidget* panel);
    static void _hidden(QWidget* panel);
    static void _rest(const DriveRef& d);
    static void _drop_ghost(QWidget* panel);
    static void _drop_ghosts();
    static QRectF _take_source(QWidget* panel, bool keep_hidden);

    // ---- workspace motion ----
    static double _workspace_time(double seconds);
    static void workspace_attach(QWidget* panel, std::function<bool()> enabled = {});
    static bool workspace_enabled(const QWidget* panel);
    static void workspace_reset();
    static void prepare_workspace_open(QWidget* panel, QWidget* source = nullptr, bool reverse = false,
                                       const QRectF& source_rect = QRectF(), bool restore_from_tray = false,
                                       const QVariantMap& audio_intent = {});
    static void finish_workspace_open(QWidget* panel);
    static void prepare_workspace_park(QWidget* panel, const QRectF& target);
    static QWidget* workspace_fly(QWidget* owner, const QPixmap& what, const QRectF& from_rect, const QRectF& to_rect,
                                  const QString& key = QString());
    static void cancel_workspace_fly(QWidget* owner);
    static double workspace_progress(const QWidget* panel);
    static void workspace_audio_passive(const std::function<void()>& run);
    static void workspace_audio_close(QWidget* panel, const std::function<void()>& run);
    // The intent is shared: the opening marks it, the caller commits it.
    using Intent = std::shared_ptr<QVariantMap>;
    static Intent workspace_audio_intent(const QString& action);
    static void prepare_workspace_open(QWidget* panel, QWidget* source, bool reverse, const QRectF& source_rect,
                                       bool restore_from_tray, const Intent& audio_intent);
    static void commit_workspace_audio(const Intent& intent);
    static bool tray_target(const QRectF& rect);
    // The start of an opening screen toward its source (rest R, source S).
    static QRectF toward_start(const QRectF& rest, const QRectF& source);
    static void _workspace_shown(QWidget* panel);
    static void _workspace_hidden(QWidget* panel);

    // Starts the whole motion state afresh (a scene reload, tests). Everything below, like the
    // drives, ghosts, tweens and the overlay, lives with the scene.
    static void _reset();

    static inline QPointer<QWidget> _source;
    static inline QRectF _source_rect;
    static inline qint64 _source_at = -100000;
    static inline qint64 _source_presses = 0;
    static inline QPointer<QWidget> _opened;
    static inline qint64 _opened_at = -100000;

    using OpenRoute = KitWorkspaceRoute;
    static inline OpenRoute _workspace_open;
    static inline QPointer<QWidget> _workspace_front;
    static inline WorkspaceRef _workspace_shared;
    static inline int _workspace_epoch = 0;
    static inline int _workspace_audio_passive_depth = 0;
    static inline QPointer<QWidget> _workspace_audio_closing;
};

using Motion = KitMotion;
