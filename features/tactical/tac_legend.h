#pragma once
// The tactical map's legend: its lines for the shown map (who holds how much, the charters
// holding land, regions per band or Rift tier, the map key), the five layer switches with their
// state (only the layers loaded or switched are held; a missing one is on), and the switch
// gesture (a tap flips a layer; a hold of 450 ms or a right-click shows it alone).

#include "engine/var.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>

class TacModel;

class TacLegend {
public:
    static constexpr qint64 LONG_PRESS_MS = 450;
    static constexpr double DRAG_PX = 6.0;
    static constexpr int LEGEND_W = 210;
    static inline const QStringList LAYERS{QStringLiteral("bands"), QStringLiteral("factions"), QStringLiteral("charters"),
                                           QStringLiteral("links"), QStringLiteral("storms")};
    static QString layer_name(const QString& key);

    struct Line {
        QString kind;
        QColor colour;
        QString words;
        QString count;
        bool operator==(const Line&) const = default;
    };
    // The layer a line switches, empty for a plain line.
    static QString layer_of(const Line& line);
    static QString count_text(int n);
    static QList<Line> lines(const TacModel& model, const QMap<QString, bool>& layers, bool sites_here);
    // "You are in the Rift" or "You are in the main map" by the own map's name.
    static QString where_text(const TacModel& model);

    // ---- layer state ----
    QMap<QString, bool> state;
    bool on(const QString& key) const { return state.value(key, true); }
    void press(const QString& key, bool alone);
    // Takes each layer key held with a bool value from a stored dictionary.
    void load(const engine::Var& stored);
    engine::Dict saved() const;

    // ---- the switch gesture ----
    // Outcomes of a release: none, flip the layer, show it alone.
    enum class Outcome { None, Flip, Alone };
    void gesture_press(qint64 ms, QPointF at);
    void gesture_drag(QPointF delta);  // a touch drag's movement
    void gesture_move(QPointF at);     // a mouse motion
    Outcome gesture_release(qint64 ms, QPointF at);

private:
    bool pressed_ = false;
    qint64 press_ms_ = 0;
    QPointF press_at_;
    double drag_sum_ = 0.0;
};
