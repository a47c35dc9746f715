#pragma once
// The timeline strip: the next timed events as countdown buttons in a thin HUD band, each over
// its mark on an axis that is linear for twelve seconds and logarithmic up to seven days (six
// on a desktop), or side by side on a phone (three). Painted by itself, so that the layout
// editor's scale and opacity apply to the whole strip.

#include "workspace/workspace_painted_part.h"

#include "engine/var.h"
#include "kit/box_style.h"

#include <QHash>

class WorkspaceTimeline : public WorkspacePaintedPart {
    Q_OBJECT
public:
    static constexpr int PHONE_LIMIT = 3;
    static constexpr int DESKTOP_LIMIT = 6;
    static constexpr double DESKTOP_H = 54;
    static constexpr double DESKTOP_BUTTON_H = 32;
    static constexpr double DESKTOP_BUTTON_W = 112;
    static constexpr double MAX_BUTTON_W = 180;
    static constexpr double PHONE_BUTTON_W = 104;
    static constexpr double GAP = 6;
    static constexpr double INSET = 6;
    static constexpr double CLOCK_STEP = 0.12;
    static constexpr double IMMINENT_S = 3.0;
    static constexpr double NEAR_S = 12.0;
    static constexpr double NEAR_SHARE = 0.58;
    static constexpr double HORIZON_S = 604800;

    explicit WorkspaceTimeline(QWidget* parent = nullptr);

    static QSizeF minimum_room(bool phone, int count = 3, bool touch = false);
    static QRectF edge_room(const QRectF& safe, const QList<QRectF>& blocked, bool phone, int count, bool touch = false);
    static double axis_fraction(double seconds);
    static QString duration(double left, bool compact = false);
    static int phone_slots(double width);

    void fit(const QRectF& room, bool phone, bool touch = false);
    void sync(const QList<engine::Dict>& upcoming, bool in_combat, bool details_allowed);
    // A stored placement of the layout editor (top-left in the parent and the edit look), used by
    // every refresh in place of the room's corner; an empty slot drops it.
    void set_placement(const QRectF& placed, double scale, double opacity);
    // The ids seated by the last refresh, in seat order, and their button texts and rectangles.
    QStringList seated() const { return seated_ids_; }
    QString text_of(const QString& id) const;
    QRectF button_rect(const QString& id) const;
    // The tooltip and the spoken name of a seated button.
    QString tip_of(const QString& id) const;
    QString spoken_of(const QString& id) const;
    // The mark of a seated button on the axis (desktop), and whether it is urgent.
    double marker_of(const QString& id) const;
    bool urgent(const QString& id) const;
    // The seated button with the keyboard focus while the strip has it (empty when none).
    QString focused() const;
    // Gives the keyboard focus back to a button after the details closed: event_id's, else
    // the first seated one; true when the strip took it.
    bool restore_focus(const QString& event_id = QString());
    // Whether a press may open the details now.
    bool details_open() const { return details_ && !combat_; }
    QRectF room() const { return room_; }
    const QList<engine::Dict>& rows() const { return rows_; }
    void refresh();
    double now_override = 0.0;  // for tests: the server time when above 0

Q_SIGNALS:
    void details_asked(const QString& event_id, const QRectF& source);

protected:
    void paint_part(QPainter& p) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;

private:
    struct Seat {
        QString id;
        QRectF rect;
        QString text;
        QString tip;
        QString spoken;
        bool urgent = false;
        double marker = 0.0;
    };
    void _ask(int seat);
    void _sync_focus_name();
    double _now() const;
    double _button_h() const;
    double _band_h() const;

    QList<engine::Dict> rows_;
    QList<Seat> seats_;
    QStringList seated_ids_;
    QRectF room_;
    QRectF placed_;
    bool phone_ = false, touch_ = false, combat_ = false, details_ = false;
    int pressed_ = -1;
    int clock_ = 0;
    QString focus_id_;
    // With reduced motion on a desktop: id -> (at, left when that at was first seen).
    QHash<QString, std::pair<double, double>> reduced_;
    BoxRef surface_;
};
