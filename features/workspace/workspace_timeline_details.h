#pragma once
// The timeline details popup "TimelineDetails": every upcoming event with its time left, the
// chosen event's detail and date, and "Show cause" for an event that belongs to a screen. The
// root node presents it for a strip button, gives it new events and its room, and routes the
// cause. Event texts are shown as plain text.

#include "engine/var.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"

#include <QHash>
#include <QPointer>
#include <QRectF>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

class WorkspaceTimelineDetails : public KitPanel {
    Q_OBJECT
public:
    static constexpr double CLOCK_STEP = 0.15;
    static constexpr int MAX_W = 396;
    static constexpr int MAX_H = 350;

    using RouteTest = std::function<bool(const engine::Dict& event)>;

    explicit WorkspaceTimelineDetails(QWidget* parent = nullptr);

    // Opens on event_id; with no events it does not open.
    void present(const QList<engine::Dict>& events, const QString& event_id, const QRectF& room, bool phone,
                 RouteTest can_route);
    void sync(const QList<engine::Dict>& events);
    void fit_room(const QRectF& room);
    // Hidden by the root node: the focus is left alone and no closed() follows.
    void dismiss();
    // The popup's place in a room.
    static QRect bounds(const QRectF& room, bool phone);
    // The time left as the popup reads it ("1 h 2 min", "1 min 0 s", "4 s").
    static QString until(double left);
    // A server time as "YYYY-MM-DD hh:mm:ss UTC".
    static QString utc_text(double at);

    QString selected() const { return selected_; }
    QString caption_text() const;
    TipButton* event_button(const QString& id) const { return buttons_.value(id); }
    QStringList listed() const;
    TipButton* cause_button() const { return cause_; }
    TipButton* close_button() const { return close_; }
    // Chooses an event as its button does.
    void choose(const QString& id);
    // Repaints at the time now (the clock does this every CLOCK_STEP).
    void paint_now();
    double now_override = 0.0;  // for tests: the server time when above 0

Q_SIGNALS:
    void cause_asked(const QString& event_id);
    // The player closed the popup (Close or Escape).
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    double _now() const;
    void _take(const QList<engine::Dict>& events);
    engine::Dict _event(const QString& id) const;
    engine::Dict _routable_selection() const;
    void _ask_cause();
    void _place_again();
    void _focus_close_from(QWidget* w);

    QList<engine::Dict> events_;
    QHash<QString, QPointer<TipButton>> buttons_;
    QString selected_;
    engine::Dict cause_attempt_;
    QRectF room_;
    bool phone_ = false;
    RouteTest can_route_;
    int clock_ = 0;

    TipButton* close_ = nullptr;
    QLabel* caption_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    TipButton* cause_ = nullptr;
};
