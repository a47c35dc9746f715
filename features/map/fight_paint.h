#pragma once
// The fights on the map, plugged into the map drawer: contact stacks and fight cells, the
// formation view with its beams, and the effect cues (incoming bolts, hit flares, death rings,
// damage and heal numbers). Each frame it plans into records it keeps (reset in place) and
// paints only what the plans hold. Numbers are outlined text at a constant screen size, drawn
// from pictures cached per text.

#include "map/fight_fire.h"
#include "map/fight_fx.h"
#include "map/fight_layout.h"
#include "map/fight_stacks.h"
#include "map/map_drawer.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>

class FightPaint : public MapDrawer::Fights {
public:
    static constexpr double NUMBER_S = 1.0;
    static constexpr double NUMBER_HOLD = 0.5;
    static constexpr double FLARE_S = 0.35;
    static constexpr double BOLT_HOLD = 0.4;
    static constexpr double CALM_HOLD = 0.8;
    static constexpr double RING_S = 0.6;
    static constexpr double RING_GROW = 1.2;
    static constexpr double CALM_RING = 1.6;
    static constexpr double RISE_PX = 8.0;
    static constexpr double GAP_PX = 4.0;
    static constexpr double STROKE_PX = 1.6;
    static constexpr int OUTLINE_PX = 3;
    static constexpr double CALM_A = 0.75;
    static constexpr int NUMBER_BUDGET = 24;
    static constexpr double CONTACT_R = 4.4;
    static constexpr double WRECK_MARKER_RADIUS = 9.0;

    void begin(MapDrawer& md, const MapDrawer::Scene& s) override;
    bool take(const engine::Dict& blip, QPointF spot) override;
    void paint_stacks(QPainter& p, double sonar) override;
    bool paint_formation(QPainter& p) override;
    void paint_chips(QPainter& p) override;
    void paint_effects(QPainter& p, const QVector<QPointF>& wreck_spots) override;
    std::optional<QPointF> track_at(QPointF centre) override;
    void placed(const QString& id, QPointF spot, double radius) override;
    double site_side(QPoint cell, double today) override;
    QRectF busy() const override;

    // ---- the curves and steps of the effects, open for tests ----
    static double text_scale(double zoom) { return 1.0 / std::max(zoom, 0.05); }
    static double flare_alpha(double age, bool calm);
    static double number_alpha(double age, bool calm);
    static double rise(double age, bool calm);
    static double ring_radius(double r, double age, bool calm);
    static double ring_alpha(double age, bool calm);
    static int number_px(bool phone);
    // Indices of the cues that get a number this frame: damage newest first, then heals.
    static QVector<int> budget(const QVector<FightFx::Cue>& cues);
    // How far a box must rise to clear the wreck marker squares (side 18 around each spot).
    static double wreck_lift(QRectF box, const QVector<QPointF>& spots, double gap, double half = WRECK_MARKER_RADIUS);
    // Text and colour of a number; empty text when it rounds to 0.
    static QString number_text(const FightFx::Cue& cue);

    // One laid-out number of the last frame, in screen pixels (tests).
    struct Number {
        QString text;
        QPointF base;  // left end of the baseline
        double alpha = 1.0;
        bool heal = false;
    };
    const QVector<Number>& numbers() const { return numbers_; }
    const FightLayout::Plan& formation() const { return plan_; }
    const FightStacks::Pass& pass() const { return pass_; }
    // Marks drawn by the last stack pass, with their cells.
    const QVector<QPair<QPoint, FightStacks::Mark>>& marks() const { return drawn_marks_; }
    // Pictures of numbers made so far (tests: cached, not made every frame).
    int number_pictures() const { return pictures_made_; }

private:
    struct Picture {
        QImage image;
        double width = 0.0;   // text advance in screen pixels
        double left = 0.0;    // text origin inside the picture
        double base = 0.0;    // baseline inside the picture
    };
    const Picture& picture(qint64 amount, bool heal, int px, qreal dpr);
    FightFx::Spot contact_spot(const engine::Dict& blip) const;
    // A count chip at a scale around its centre, from a cached picture.
    void badge(QPainter& p, QPointF at, const QString& text, const QColor& hue, double k);

    MapDrawer* md_ = nullptr;
    const MapDrawer::Scene* s_ = nullptr;
    engine::Dict noted_;
    bool calm_ = false;
    double zoom_ = 1.0;
    double hex_r_ = 46.0;
    FightStacks::Pass pass_;
    FightLayout::Plan plan_;
    QVector<FightStacks::Mark> marks_;
    QVector<QPair<QPoint, FightStacks::Mark>> drawn_marks_;
    QVector<FightFire::Shot> shots_;
    QVector<Number> numbers_;
    QHash<QPair<qint64, int>, Picture> pictures_;
    int pictures_made_ = 0;
    QHash<QString, QPair<QImage, QPointF>> badges_;
    QFont font_;
};
