#pragma once
// Where the tactical map writes its names: owner names over each land at every zoom, region
// names from zoom 2.2, each fitted at the first size and offset that keeps clear of the panels,
// the marks and the names placed before it (4 px beside, 1 px above and below).

#include <QFont>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class TacLabels {
public:
    static constexpr double NAME_ZOOM = 2.2;
    static constexpr double GAP_X = 4.0;
    static constexpr double GAP_Y = 1.0;

    struct Fit {
        QRectF box;
        int px = 0;
    };
    struct Offset {
        QPointF o, f;
    };
    // Width of a text at a size (the painter's font metrics by default).
    using Measure = std::function<double(const QString& text, int px)>;

    static std::optional<Fit> fit_text(QPointF at, const QString& text, const QList<int>& sizes, const QList<Offset>& offsets,
                                       const QList<QRectF>& taken, const QRectF& panel, const QList<QRectF>& panel_rects, bool keep,
                                       const Measure& measure);

    struct Land {
        QString name;
        QPointF at;  // on screen
        int cells = 0;
        bool charter = false, mine = false, shown = true;
    };
    struct Placed {
        int index = -1;
        QString text;
        QRectF box;
        int px = 0;
    };
    // title, head, body and label sizes (the phone's when on a phone).
    struct Sizes {
        int title = 18, head = 14, body = 13, label = 11;
    };
    static QList<Placed> owner_plan(const QList<Land>& lands, double cells_mean, const QRectF& panel, const QList<QRectF>& panel_rects,
                                    QList<QRectF>& taken, const Sizes& sizes, const Measure& measure);

    struct Region {
        QString id, text;
        QPointF at;  // the name point on screen
        bool keep = false;
    };
    // Regions in placing order (the caller sorts: picked, own, nearest the centre first).
    static QList<Placed> label_plan(const QList<Region>& regions, double r, const QRectF& panel, const QList<QRectF>& panel_rects,
                                    QList<QRectF>& taken, const Sizes& sizes, const Measure& measure);
};
