#pragma once
// The tracked items over the map: on a desktop one small painted card per row with a grip to
// drag it and a title to press; on a phone one pill naming one item, with Next, swipes to change
// item and a list that unfolds. In combat it turns passive: bare outlines, no input, no pill.
// Each card and the pill keep only their surfaces as mask, so the map beneath takes the rest.

#include "engine/var.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;
class WorkspacePaintedPart;

class WorkspaceTrackerDisplay : public QObject {
    Q_OBJECT
public:
    static constexpr int LIMIT = 3;
    static constexpr double PHONE_WIDTH = 176.0;
    static constexpr double PASSIVE_ALPHA = 0.28;
    static constexpr double SWIPE_PX = 32.0;
    static constexpr double SWIPE_RATIO = 1.6;
    static constexpr double TAP_SLOP = 6.0;
    static constexpr int GESTURE_MS = 800;

    enum class Gesture { None, Next, Previous, Tap };
    // What a pill gesture was: largest travels, the final horizontal offset, its length in ms
    // and whether it ended on the pill.
    static Gesture classify(double max_dx, double max_dy, double final_dx, qint64 ms, bool inside);

    explicit WorkspaceTrackerDisplay(QWidget* layer);
    ~WorkspaceTrackerDisplay() override;

    void sync_rows(const engine::Array& selected);
    void set_phone(bool on);
    void set_touch(bool on);
    void set_passive(bool on);
    void set_expanded(bool on);
    void cancel_input();
    bool passive() const { return passive_; }
    bool expanded() const { return expanded_; }
    QStringList ids() const;
    QString pill_id() const { return pill_id_; }
    QWidget* card(const QString& id) const;
    QWidget* phone_face() const;
    // Cycles the pill by one row (forward or back), wrapping round.
    void cycle(bool forward);
    // Runs a finished pill gesture.
    void run_gesture(Gesture g);
    // The text painted for a row: title and the sub line of facts.
    QString title_of(const QString& id) const;
    QString sub_of(const QString& id) const;
    double now_override = 0.0;  // for tests: the server time when above 0

Q_SIGNALS:
    void cause_asked(const QString& id);
    void drag_started(const QString& id, const QPointF& pointer);
    void drag_moved(const QString& id, const QPointF& pointer);
    void drag_finished(const QString& id, const QPointF& pointer, bool cancelled);
    void shape_changed();

private:
    friend class TrackerCard;
    friend class TrackerPill;
    void _rebuild();
    double _now() const;
    QPointer<QWidget> layer_;
    QList<engine::Dict> rows_;
    QList<WorkspacePaintedPart*> cards_;
    WorkspacePaintedPart* pill_ = nullptr;
    QString pill_id_;
    QString dragging_;
    bool phone_ = false, touch_ = false, passive_ = false, expanded_ = false;
};
