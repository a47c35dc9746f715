#pragma once
// Drawing of the tactical map: the land and its four child layers recorded once as pictures in
// map units (moved and scaled with the camera, recorded again only at 10 % zoom steps, on new
// land, a layer switch, a new snapshot stamp or phone mode), their zoom fades and pulse as
// opacity, and the screen-space marks: rings, flags, bars, crosshairs, rockets, crests, Bastion
// and FOB marks, sites, storm and incursion marks, names and the "you" marker.

#include "engine/var.h"
#include "tactical/tac_labels.h"
#include "tactical/tac_land.h"

#include <QColor>
#include <array>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class TacMap;

class TacPaint {
public:
    static constexpr double MID_LO = 1.5, MID_HI = 2.0, NEAR_LO = 2.8, NEAR_HI = 3.6;
    static constexpr double PULSE_LOW = 0.45, RAID_STILL = 0.8;
    static constexpr double MARK_MIN = 10, MARK_MAX = 16, CREST_PX = 18, STRUCTURE_PX = 14, SITE_PX = 5, SITE_REACH = 10;
    static constexpr double YOU_PX = 2.5;
    static constexpr double STORM_MARK_S = 86400;
    static constexpr double PHONE_LINE = 1.25;

    explicit TacPaint(TacMap& map) : map_(map) {}

    static double smooth(double lo, double hi, double x);
    static double beat_at(double t, bool still);
    double mid_level() const;
    double near_level() const;
    double line_factor() const;

    // The layer rules: true when the land pictures were recorded again.
    bool sync_land(bool force);
    void drop_land() { stamp_.clear(); }
    void drop_plans() { plans_key_.clear(); }
    void paint(QPainter& p);

    struct Mark {
        QString id, kind;
        QColor colour;
        QRectF box;
    };
    struct Site {
        QString id;
        engine::Dict row;
        QPointF at;
    };
    QList<Mark> station_marks() const;
    QList<Mark> structure_marks() const;
    QList<Site> site_marks() const;
    QRectF you_rect() const;
    QRectF free_area() const;
    bool in_free(QPointF p) const;
    QList<QRectF> panel_rects() const;
    QList<TacLabels::Placed> owner_labels() const;
    QList<TacLabels::Placed> region_labels() const;
    bool names_shown() const;
    QString site_at(QPointF p, engine::Dict* row = nullptr) const;
    static QString site_tip(const engine::Dict& row);

    static void hex_mark(QPainter& p, QPointF c, double radius, const QColor& colour, bool filled);
    static void storm_mark(QPainter& p, QPointF at, int px);
    static void site_mark(QPainter& p, QPointF at, double half, const QColor& colour, double alpha, bool filled);
    static void draw_label(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour);

private:
    void record();
    void layer(QPainter& p, int i, const QPicture& pic, double alpha);
    void plans() const;
    TacLabels::Sizes sizes() const;

    TacMap& map_;
    QPicture land_, grid_, mid_, pulse_, dots_;
    static constexpr int RASTER_MARGIN = 256;
    struct Raster {
        QImage img;
        QPointF c0;
        double s0 = 1.0;
        bool ok = false;
    };
    std::array<Raster, 5> rasters_;
    QString stamp_;
    int zoom_step_ = 0;
    bool capped_ = false;
    bool grid_ok_ = false;
    mutable QString plans_key_;
    QString backdrop_key_;
    mutable quint64 site_key_ = 0;
    mutable QString site_map_;
    mutable engine::Var site_block_;
    mutable QList<Site> site_spots_;
    QImage backdrop_;
    mutable QList<TacLabels::Placed> owner_plan_, region_plan_;
    mutable QList<TacLand::Land> plan_lands_;
};
