#pragma once
// The quest waypoint on the hex map: one goal at a time, set by a named source and cleared by
// that source (or by a clear naming none). It paints a ring around the goal's cell or a dashed
// circle around its area, with a flag and the label, and while the goal lies on this layer but
// outside the open part of the view it shows the edge arrow "GoalArrow" on the rim of that
// part, pointing at the goal. Also the normalised goal record that the chip and the sheet
// compare their goals with, and the goal on the map now (`shown`).

#include "engine/var.h"
#include "skills/goal_arrow.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QStaticText>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>

class BoxStyle;
class HexGrid;
class QPainter;
class QWidget;

// The normalised goal of the waypoint; compared field by field.
struct WaypointGoal {
    bool set = false;
    QString kind = QStringLiteral("point");
    QString layer;
    QString layer_name;
    QPoint cell{-1, -1};
    QPoint area_cell{-1, -1};
    int area_r = -1;
    QString label;
    QString text;
    QString to_name;
    bool live = false;
    bool empty() const { return !set; }
    bool operator==(const WaypointGoal& o) const = default;
};


class WaypointMarker : public QObject {
    Q_OBJECT
public:
    static constexpr double HIT_PX = 22.0;
    static constexpr int DESK_H = 32;
    static constexpr int PHONE_H = 44;
    static constexpr int ARROW_W = 30;
    static constexpr double GLOW_S = 0.18;

    using Goal = WaypointGoal;

    // One frame's placement.
    struct Place {
        QString layer;
        bool hidden = true;
        QTransform to_screen;
        QPointF world;
        QRectF open;
        int distance = 0;
        bool phone = false;
    };

    // The arrow lives on the given layer (none: a loose hidden widget the marker owns).
    explicit WaypointMarker(QWidget* layer = nullptr);
    ~WaypointMarker() override;

    static Goal normalize(const engine::Dict& raw);
    // Whether a raw goal can be marked: its cell is a list or its area a dictionary.
    static bool markable(const engine::Dict& raw);
    // The goal on the map now (empty when none); reset with the scene.
    static const Goal& shown() { return shown_; }
    static void reset_shown() { shown_ = Goal(); }

    void set_goal(const engine::Dict& raw, const QString& from);
    void clear(const QString& from = QString());
    const Goal& goal() const { return goal_; }
    // The raw goal as it was set.
    const engine::Dict& raw() const { return raw_; }
    const QString& source() const { return source_; }
    QPoint spot() const;
    bool here(const QString& layer) const;
    void sync(const Place& place);
    const Place& place() const { return place_; }
    bool hit(QPointF at) const;
    QString tip_text() const;
    // The goal's name in sentences: its text, else its label, else "the goal".
    QString goal_name() const;
    void paint(QPainter& p, const HexGrid& hex, double zoom, const QFont& font, bool reduced) const;
    // The arrow's frame for a button state ("normal", "hover", "pressed", "hover_pressed", "disabled").
    static std::shared_ptr<BoxStyle> state_box(const QString& state);

    // Moves the arrow onto a layer (the HUD's, once built).
    void adopt(QWidget* layer);
    GoalArrow* arrow() const { return arrow_; }
    QString arrow_text() const { return arrow_text_; }
    QPointF direction() const { return dir_; }
    bool on_map = false;
    // The glow of a fresh goal at a time in milliseconds.
    double glow_at(qint64 now_ms, bool reduced) const;
    // Changes whenever what paint draws changes (the goal, on the map or not, the glow).
    qint64 draw_key(qint64 now_ms, bool reduced) const;

Q_SIGNALS:
    void centre_asked();

private:
    void hide_arrow();

    static inline Goal shown_;
    Goal goal_;
    engine::Dict raw_;
    QString source_;
    qint64 changed_ms_ = -100000;
    qint64 revision_ = 1;
    Place place_;
    std::optional<QPointF> screen_;
    QPointF dir_{1.0, 0.0};
    QString arrow_text_;
    // The arrow's last size inputs: its text width is measured only when they change.
    QString sized_text_;
    bool sized_phone_ = false;
    int sized_w_ = 0;
    QString tip_;
    QPointer<GoalArrow> arrow_;
    std::unique_ptr<GoalArrow> loose_;
    // What paint keeps between frames.
    struct Paints {
        QColor azure;
        double line_w = -1.0, pole_s = -1.0;
        bool area = false;
        QPen line, pole, text;
        QBrush fill, dot;
        QFont label_font;
        int label_px = -1;
        QString label_text;
        QStaticText label;
        double ascent = 0.0;
    };
    mutable Paints paints_;
};
