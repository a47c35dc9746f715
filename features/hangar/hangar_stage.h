#pragma once
// The hangar's stage, drawn in the cradle: on desktops in the new look a projector pad with the
// ship's portrait standing on it (unless a 3D view floats there), on phones a floor ring
// under the hull's picture turned a quarter turn, the ring's dots turning and its glow
// breathing. Also the art the stage shows and its used rectangle, which the fitting stage
// measures and draws with the same statics.

#include "engine/var.h"
#include "hangar/hangar_stage_shape.h"

#include <QHash>
#include <QImage>
#include <QMetaObject>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QWidget>

class QPainter;

class HangarStage : public QWidget {
public:
    explicit HangarStage(QWidget* parent = nullptr);

    // What the stage draws in: the cradle, the ruler, the phone flag and whether the pad is on.
    void set_frame(const QRectF& cradle, const QRectF& ruler, bool phone, bool pad_on);
    // The active ship row: its art is looked up again (the turned phone picture once per source).
    void set_ship(const engine::Dict& ship);
    // While set, no ship art is drawn.
    void set_hide_hero(bool on);
    // While a 3D view stands over the pad, the pad draws without the 2D art.
    void set_view_shown(bool on);
    // Runs the stage clock each frame (phones, visible, not still); stops it otherwise.
    void set_animating(bool on);

    QRectF cradle() const { return cradle_; }
    bool animating() const { return bool(ticks_); }
    double clock() const { return clock_; }
    bool phone() const { return phone_; }
    bool pad_on() const { return pad_on_; }
    int redraws() const { return redraws_; }
    // The art the stage shows (the turned picture on a phone), and its used rectangle.
    QImage art() const { return art_; }
    QRect art_region() const;
    // Where the art stands, in this widget's coordinates; empty when there is none to draw.
    QRectF hero_rect() const;
    HangarStageShape::Ellipse pad() const;
    double ship_y() const { return ruler_.bottom() + HangarStageShape::SHIP_DROP; }
    // How many turned pictures were made (tests count them).
    static int turns_made() { return _turns; }

    // The rectangle of a picture's pixels that are not fully transparent; the whole picture
    // when it cannot be read or that rectangle is 4 px or less in either direction. Kept per
    // picture for the run, shared with every user.
    static QRect art_bounds(const QImage& texture);
    static void forget_bounds(const QImage& texture);
    // The pad drawn about a centre with its radii, its beam reaching up into area.
    static void projector_pad(QPainter& canvas, const QPointF& centre, double rx, double ry, const QRectF& area);
    // points + 1 points around the ellipse, the last equal to the first.
    static QPolygonF pad_ellipse(const QPointF& centre, const QSizeF& radii, int points = 64);
    // A ship's art key checks: the faction a known one (else humans), the line [a-z0-9_]+ only.
    static QString art_faction(const engine::Dict& ship);
    static QString art_line(const engine::Dict& ship);
    static bool is_titan(const engine::Dict& ship);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pick_art();
    void draw_ring(QPainter& p);
    void tick(double delta);

    QRectF cradle_;
    QRectF ruler_;
    bool phone_ = false;
    bool pad_on_ = false;
    bool hide_hero_ = false;
    bool view_shown_ = false;
    engine::Dict ship_;
    QImage art_;
    // The phone's turned picture and the picture it was turned from.
    QImage turned_;
    qint64 turned_from_ = 0;
    double clock_ = 0.0;
    QMetaObject::Connection ticks_;
    int redraws_ = 0;

    static inline QHash<qint64, QRect> _bounds;
    static inline int _turns = 0;
};
