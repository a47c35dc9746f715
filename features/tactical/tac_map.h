#pragma once
// The tactical map "TacMap": a full-view overlay of the HUD layer showing every region of one
// map as land, with its header (map switch, search, storm line, Shortcuts, Legend, Close), the
// legend with its layer switches, the region card, the quick-jump spool box and the search
// list. It holds the snapshot model, the lattice build, the land, the camera and the input;
// the root node opens it, feeds it snapshots and sends what its signals ask.
// Closed it has no frame work; open, countdowns move every half second and the land is only
// redrawn at 10 % zoom steps, on new land, a layer switch or a new snapshot stamp.

#include "engine/var.h"
#include "tactical/tac_camera.h"
#include "tactical/tac_input.h"
#include "tactical/tac_land.h"
#include "tactical/tac_lattice.h"
#include "tactical/tac_legend.h"
#include "tactical/tac_model.h"
#include "tactical/tac_search.h"

#include <QList>
#include <QMetaObject>
#include <QPicture>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ElideLabel;
class KitPanel;
class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TacPaint;
class TipButton;
class TipLabel;

class TacMap : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 PENDING_MS = 3000;
    static constexpr double REDRAW_S = 0.5;
    static constexpr int GEO_KEEP = 2;
    static constexpr double PULSE_S = 2.5;

    explicit TacMap(QWidget* parent = nullptr);
    ~TacMap() override;

    // ---- the screen ----
    void open();
    void close();
    bool is_open() const { return isVisible(); }
    void show_map(const QString& map);
    void sync(const engine::Dict& snap);
    QString shown_map() const { return model_.shown_map(); }
    void clear_pending();
    bool risky_on() const;
    bool risky_pending() const { return pending_.has_value(); }
    int region_count() const { return int(model_.order().size()); }
    int dot_count() const { return lattice_.geo().dot_total; }
    QString close_key() const;
    QString map_tip() const;

    // ---- camera and picking ----
    void pick(const QString& id);
    QString picked() const { return model_.picked(); }
    QPointF region_screen(const QString& id) const;
    QPointF name_screen(const QString& id) const;
    QString region_at(QPointF screen) const;
    double zoom_level() const { return cam_.zoom; }
    QPointF camera_at() const { return cam_.centre; }
    const TacCamera& camera() const { return cam_; }
    TacCamera::Edges room_edges() const;
    QRectF land_rect() const;
    void zoom_at(QPointF screen, double factor);
    void pan_by(QPointF offset);

    // ---- search ----
    QList<TacSearch::Hit> find_matches(const QString& text, int limit = TacSearch::FIND_MAX) const;
    void find_go(const QString& id, const QString& map = QString());
    const QList<TacSearch::Hit>& find_hits() const { return hits_; }

    // ---- legend and layers ----
    QList<TacLegend::Line> legend_lines() const;
    bool layer_on(const QString& key) const { return legend_.on(key); }
    void layer_press(const QString& key, bool alone);

    // ---- facts ----
    QStringList facts(const QString& rid) const;
    QString region_tip(QPointF screen) const;

    // ---- layout read-outs ----
    const TacModel& model() const { return model_; }
    const TacLattice& lattice() const { return lattice_; }
    const TacLand& land() const { return land_; }
    bool building() const { return lattice_.busy() || land_.looks_left(); }
    int land_draws() const { return land_draws_; }
    int raster_draws() const { return raster_draws_; }
    // What the names and the "you" marker show now: the region names placed, and "ring",
    // "arrow" or "" for the player's region.
    QStringList region_names() const;
    // Where the owner and region names stand now, in the map's coordinates.
    QList<QRectF> name_boxes() const;
    QString you_marker() const;
    int geo_builds() const { return geo_builds_; }
    bool ticking() const { return bool(tick_); }
    // The frame step (the frame loop calls it while the map is open).
    void frame(double dt);

    // Time budget of a build slice in microseconds; 0: no slicing.
    qint64 slice_us = 4000;
    // Loads and saves the layer switches through the settings service.
    bool save_layers = true;
    // Clocks (the kit's by default) and the tac_map key's label ("Unbound" when unbound).
    std::function<qint64()> ms_clock;
    std::function<double()> server_clock;
    std::function<QString()> key_label;

    // Parts for tests and pictures.
    KitPanel* head() const { return head_; }
    KitPanel* card() const { return card_; }
    KitPanel* legend_box() const { return legend_box_; }
    KitPanel* spool_box() const { return spool_box_; }
    KitPanel* find_list() const { return find_list_; }
    QLineEdit* find_field() const { return find_; }

Q_SIGNALS:
    void route_asked(const QString& region, bool risky);
    void risky_asked(bool on);
    void jump_asked(const QString& region);
    void jump_cancel_asked();
    void open_map_asked(const QString& region);
    void site_tip_asked(const QString& text, const QPoint& at);
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TacPaint;
    qint64 now_ms() const;
    double now_s() const;
    bool phone() const;
    void build_head();
    void build_card();
    void build_legend();
    void build_find();
    void place();
    void place_legend();
    void place_spool();
    void place_find();
    void fit_view();
    void lay_out();
    void lay_out_land();
    void keep_view();
    bool recall_view();
    void centre_on_me(bool limits);
    void apply_centring();
    void fill_card();
    void fill_actions(const QString& rid);
    void fill_spool();
    void fill_legend();
    void fill_find();
    void sync_switch();
    void sync_storm_line();
    void sync_pending(const engine::Dict& snap);
    void lapse_pending();
    void set_ticking(bool on);
    void load_layers();
    void save_layers_now();
    void redraw_land();
    void tap(QPointF at);
    void site_tap(QPointF at);
    void legend_toggled(bool on);
    void clear_search();
    bool legend_shows() const;
    QString where_line() const;
    QVector<QPair<QString, QPointF>> spots() const;
    int index_of(const QString& id) const;
    TacLattice::Input input_of() const;

    TacModel model_;
    TacLattice lattice_;
    TacLand land_;
    TacCamera cam_;
    TacInput input_;
    TacLegend legend_;
    TacPaint* paint_ = nullptr;
    QList<TacLattice::Geo> saved_;
    QList<TacLand> saved_land_;
    quint64 geo_key_ = 0;
    bool geo_started_ = false;
    int geo_builds_ = 0;
    qint64 build_end_frame_ = -1;
    qint64 frame_no_ = 0;
    bool sides_due_ = false;
    int land_draws_ = 0;
    int raster_draws_ = 0;
    bool layers_loaded_ = false;
    bool legend_set_ = false;
    std::optional<bool> pending_;
    qint64 pending_ms_ = 0;
    std::optional<qint64> jump_ms_;
    double redraw_sum_ = 0.0;
    double pulse_ = 0.0;
    QString centre_target_;
    QList<TacSearch::Hit> hits_;
    int selection_ = 0;
    QString legend_stamp_;
    QMetaObject::Connection tick_;
    bool filling_legend_ = false;

    // Children.
    QWidget* band_ = nullptr;
    KitPanel* head_ = nullptr;
    QHBoxLayout* head_row_ = nullptr;
    QHBoxLayout* find_row_ = nullptr;
    QWidget* find_row_box_ = nullptr;
    QWidget* map_switch_ = nullptr;
    TipButton* main_ = nullptr;
    TipButton* rift_ = nullptr;
    TipLabel* where_ = nullptr;
    QLineEdit* find_ = nullptr;
    ElideLabel* storms_ = nullptr;
    TipButton* risky_ = nullptr;
    TipButton* legend_toggle_ = nullptr;
    TipButton* close_ = nullptr;
    KitPanel* legend_box_ = nullptr;
    QScrollArea* legend_scroll_ = nullptr;
    QWidget* legend_list_ = nullptr;
    QVBoxLayout* legend_rows_ = nullptr;
    KitPanel* card_ = nullptr;
    ElideLabel* card_name_ = nullptr;
    TipLabel* card_band_ = nullptr;
    TipLabel* card_owner_ = nullptr;
    TipLabel* card_claim_ = nullptr;
    TipLabel* card_more_ = nullptr;
    TipButton* open_map_ = nullptr;
    TipButton* route_ = nullptr;
    TipButton* jump_ = nullptr;
    KitPanel* spool_box_ = nullptr;
    ElideLabel* spool_line_ = nullptr;
    TipButton* spool_cancel_ = nullptr;
    bool cancel_dim_ = false;
    KitPanel* find_list_ = nullptr;
    QVBoxLayout* find_rows_ = nullptr;
};
