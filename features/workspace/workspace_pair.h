#pragma once
// The paired panes: which screens stand side by side, which pane has the focus, which side the
// side pane is on, the main pane's share and the maximized pane, and the pane rooms.

#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>

class WorkspacePair {
public:
    QString main_id;
    QString side_id;
    QString focused_id;
    bool side_left = false;
    double main_share = 0.5;
    QString maximized_id;

    struct Rooms {
        QHash<QString, QRectF> panes;  // the panes to show; a screen not here is hidden
        bool tabs = false;
        QRectF divider, grip;
        bool empty() const { return panes.isEmpty(); }
    };

    bool has_pair() const { return !main_id.isEmpty() && !side_id.isEmpty(); }
    bool contains(const QString& id) const { return has_pair() && !id.isEmpty() && (id == main_id || id == side_id); }
    QString partner(const QString& id) const;
    bool configure(const QString& main, const QString& side, bool on_left);
    void clear() { *this = WorkspacePair(); }
    bool focus(const QString& id);
    void swap_sides();
    bool toggle_maximize(const QString& id);
    bool restore_pair();
    Rooms rooms(const QRectF& room, const QSizeF& minima, bool touch, bool phone, double native_scale = 1.0) const;
};
