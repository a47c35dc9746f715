#pragma once
// The login screen's title scene: the painted plate, two drifting star layers, the floating mark
// with its light sweep, the title picture, corner brackets, corner labels and the sync meter,
// all placed on a 1920 by 1080 clip scaled by the view height. It draws behind the login
// screen's controls and takes no input.

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <vector>

class TitleScene : public QWidget {
    Q_OBJECT
public:
    static constexpr double CLIP_W = 1920.0;
    static constexpr double CLIP_H = 1080.0;
    static constexpr quint32 STAR_SEED = 7031;
    static constexpr int TALL_PX = 1260;  // views taller than this use the "_1440" pictures
    // Starts reading the pictures a view of this height in device pixels will show, so that
    // they are ready (or nearly) when the scene first lays out.
    static void preload(int view_height_px);
    static constexpr double SWEEP_EVERY = 7.0;
    static constexpr double SWEEP_RUN = 1.8;
    static constexpr double SWEEP_WIDTH = 0.08;

    enum Label { TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT };

    explicit TitleScene(QWidget* parent = nullptr);

    // The client version (the bottom-left label shows it up to its first "-").
    void set_version(const QString& version);
    // While the link is lost the sync label reads 0 and the meter dims.
    void set_link_lost(bool lost);
    // Opacity of the mark and title picture (they dim behind the card or the drawer).
    void set_hero_opacity(double opacity);
    // Opacity of the title picture over the hero opacity (the login screen hides it where the
    // card's edge would cut it), and where it stands in the view.
    void set_title_opacity(double opacity);
    double title_opacity() const { return title_opacity_; }
    QRectF title_rect() const;
    // The bottom-left label fades in with the login capsule.
    void set_bottom_left_opacity(double opacity);
    // Corner label visibility and transparency, set by the login screen's layout rules.
    void set_label_shown(Label label, bool shown);
    void set_label_clear(Label label, bool clear);
    // The rectangle a corner label takes in the view.
    QRectF label_rect(Label label) const;
    // Starts the drift clock (once).
    void start_drift();
    bool drifting() const { return drift_start_ms_ >= 0; }
    // Each frame while shown: redraws while the scene moves, once more when it turns still.
    void tick();
    // Chooses and loads the pictures for the view's device height and places the pieces.
    void lay_out();
    // Whether the tall-view pictures are in use.
    bool tall() const { return tall_; }
    // Whether the pictures are read and drawn (until then the scene shows its ground alone).
    bool pictured() const { return pictures_loaded_ && !waiting_; }

    // ---- pure parts, for the drawing and the checks ----
    // The drift clock from raw seconds since the drift start: t^2/4 for 2 s, then t - 1.
    static double drift_read(double t);
    // Cubic ease-in-out and ease-out of a share (clamped to 0..1).
    static double ease_in_out(double f);
    static double ease_out(double f);
    // The vignette factor at a clip point.
    static double vignette(QPointF clip_point);
    // The two star tiles (grey stars in INK_100 on transparency), made once per run when asked
    // for (the scene itself keeps their lit pixels alone).
    static const QImage& star_tile(int layer);
    // Both tiles made afresh (what star_tile keeps), layer 1 first.
    static std::array<QImage, 2> make_star_tiles();
    // The centre of the sweep band across the mark at a drift clock reading; none (NaN) while
    // it is out of sight.
    static double sweep_centre(double clock);
    // Star strength and breathing depth of a background detail level.
    static double star_strength(const QString& detail);
    static double breathing_depth(const QString& detail);

    // The scene's drift clock and life(delay, span) as the drawing reads them now.
    double clock() const;
    double life(double delay, double span) const;
    // The clip rectangle centred across the view, and a clip point placed either way.
    QRectF clip_rect() const;
    QPointF centred(QPointF clip_point) const;
    QPointF anchored(QPointF clip_point) const;
    double k() const { return height() / CLIP_H; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What a frame draws, quantised to what shows: whole star steps, the mark to half a
    // device pixel, the breathing light to one shade. A tick repaints only when it differs
    // from the pose last drawn, and only the mark's area when the rest stands.
    struct Pose {
        QPoint stars[2];
        double star_alpha = 0.0;
        double breath = 0.0;
        QPointF mark_at;
        double turn = 0.0;
        double sweep = 0.0;  // NaN while out of sight
        double light = 0.0;
        bool operator==(const Pose& o) const;
        bool same_field(const Pose& o) const;
    };
    Pose pose() const;
    QRect mark_bounds(const Pose& pose) const;
    QRect hero_bounds() const;

    bool still() const;
    bool pictures_pending() const;
    void load_pictures();
    // The pictures as read, read again when they were let go; and letting them go.
    void keep_sources();
    void release_sources();
    void scale_pictures();
    void make_field(const Pose& pose);
    void add_stars(const Pose& pose);
    void draw_mark(QPainter& p, const Pose& pose);
    void draw_title(QPainter& p);
    void draw_frame(QPainter& p);
    void draw_labels(QPainter& p);
    void draw_label(QPainter& p, Label label);
    double device_px() const;

    QString version_;
    bool link_lost_ = false;
    double hero_opacity_ = 1.0;
    double bottom_left_opacity_ = 0.0;
    double title_opacity_ = 1.0;
    std::array<bool, 4> label_shown_{{true, true, true, true}};
    std::array<bool, 4> label_clear_{{false, false, false, false}};
    qint64 drift_start_ms_ = -1;
    Pose drawn_;
    bool drawn_valid_ = false;
    QString detail_seen_;
    bool tall_ = false;
    bool pictures_loaded_ = false;
    bool waiting_ = false;  // for pictures still being read

    // The pictures as read, kept only a while after the last scaling.
    QImage plate_src_, title_src_, mark_src_;
    QTimer release_timer_;
    QImage title_, mark_;  // scaled to the view (title tinted)
    QImage backdrop_;      // the plate with its side bands, the size of the view
    QRect plate_part_;     // where the plate stands in it, in device pixels
    QImage layer_;                 // the mark turned and placed for the pose below
    QPoint layer_origin_;
    QPointF layer_at_;
    double layer_turn_ = 0.0;
    QSize scaled_for_;
    double scaled_dpr_ = 0.0;
    // The field behind the mark (the plate, its breathing light and the stars) as one picture
    // the size of the view, made again only when a star layer steps a whole pixel or the light
    // a shade; the plate with its light beside it, made again only when the light steps. A
    // repaint copies the field's part of it.
    QImage glow_, field_;
    double glow_level_ = -1.0;
    Pose field_pose_;
    bool field_valid_ = false;
    // The lit pixels of each star tile at device size (x, y, premultiplied colour), and the
    // same at the stars' strength now.
    struct Dot {
        int x, y;
        QRgb rgba;
    };
    std::vector<Dot> dots_[2];
    std::vector<QRgb> dot_lit_[2];
    double dots_alpha_ = -1.0;
    int tile_side_[2] = {0, 0};
};
