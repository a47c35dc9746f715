/*
 * Finds boxes for the map's names by trying sizes and offsets in order and taking the first that
 * fits. Both plans append what they place to the caller's taken list, so the order of calls and of
 * items decides who gets the room, and a name that fits nowhere is left out.
 */
#include "tactical/tac_labels.h"

#include <algorithm>

namespace {

bool touches(const QRectF& a, const QRectF& b) { return a.intersects(b); }

}  // namespace

std::optional<TacLabels::Fit> TacLabels::fit_text(QPointF at, const QString& text, const QList<int>& sizes, const QList<Offset>& offsets,
                                                  const QList<QRectF>& taken, const QRectF& panel, const QList<QRectF>& panel_rects, bool keep,
                                                  const Measure& measure)
{
    std::optional<Fit> first;
    for (const int px : sizes) {
        const QSizeF box(measure(text, px), 1.3 * px);
        for (const Offset& off : offsets) {
            // The centre moves by a fixed part plus a share of the box. At 13 px the box is 16.9
            // high, so a share of -1.2 lifts the centre by 20.28.
            const QPointF c = at + off.o + QPointF(off.f.x() * box.width(), off.f.y() * box.height());
            const QRectF r(c.x() - box.width() / 2, c.y() - box.height() / 2, box.width(), box.height());
            // Remembered before the tests, as the fallback for names that must be kept.
            if (!first) first = Fit{r, px};
            if (!panel.contains(r)) continue;
            const QRectF grown = r.adjusted(-GAP_X, -GAP_Y, GAP_X, GAP_Y);
            if (std::none_of(taken.begin(), taken.end(), [&](const QRectF& t) { return touches(grown, t); })) return Fit{r, px};
        }
    }
    // A kept name may overlap taken boxes and cross the panel's edge, but it is still dropped if
    // it touches one of panel_rects.
    if (keep && first && std::none_of(panel_rects.begin(), panel_rects.end(), [&](const QRectF& t) { return touches(first->box, t); }))
        return first;
    return std::nullopt;
}

QList<TacLabels::Placed> TacLabels::owner_plan(const QList<Land>& lands, double cells_mean, const QRectF& panel, const QList<QRectF>& panel_rects,
                                               QList<QRectF>& taken, const Sizes& sizes, const Measure& measure)
{
    QList<int> order;
    for (int i = 0; i < lands.size(); ++i) order << i;
    auto rank = [&](int i) { return lands.at(i).mine ? 0 : lands.at(i).charter ? 1 : 2; };
    // Own land goes first, then charters, then the rest, and smaller lands before larger within a
    // rank, so they choose while more room is free.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        if (lands.at(a).cells != lands.at(b).cells) return lands.at(a).cells < lands.at(b).cells;
        return a < b;
    });
    static const QList<Offset> offsets{{{0, 0}, {0, 0}},       {{0, 0}, {0, -0.6}},    {{0, 0}, {0, 0.6}},     {{0, 0}, {-0.3, 0}},
                                       {{0, 0}, {0.3, 0}},     {{0, 0}, {0, -1.2}},    {{0, 0}, {0, 1.2}},     {{0, 0}, {-0.6, 0}},
                                       {{0, 0}, {0.6, 0}},     {{0, 0}, {-0.6, -1.2}}, {{0, 0}, {0.6, -1.2}}, {{0, 0}, {-0.6, 1.2}},
                                       {{0, 0}, {0.6, 1.2}}};
    QList<Placed> out;
    for (const int i : order) {
        const Land& l = lands.at(i);
        if (!l.shown || !panel.contains(l.at)) continue;
        // Size relative to the mean, with both floors at 1 so a zero mean cannot divide. 12 cells
        // against a mean of 5 give 2.4, which tries head, body and then label.
        const double area = std::max(1.0, l.cells / std::max(1.0, cells_mean));
        QList<int> px;
        if (area >= 6) px = {sizes.title, sizes.head};
        else if (area >= 2) px = {sizes.head, sizes.body};
        else px = {sizes.body};
        px << sizes.label;
        const auto fit = fit_text(l.at, l.name, px, offsets, taken, panel, panel_rects, l.mine, measure);
        if (!fit) continue;
        taken << fit->box;
        // The index points into lands as the caller passed them, not into the sorted order.
        out << Placed{i, l.name, fit->box, fit->px};
    }
    return out;
}

QList<TacLabels::Placed> TacLabels::label_plan(const QList<Region>& regions, double r, const QRectF& panel, const QList<QRectF>& panel_rects,
                                               QList<QRectF>& taken, const Sizes& sizes, const Measure& measure)
{
    // The last four put the box edge exactly r from the point: {0, r} with {0, 0.5} sets its top
    // edge r below.
    const QList<Offset> offsets{{{0, 0}, {0, 0}},    {{0, 0}, {0, -1.2}},  {{0, 0}, {0, 1.2}},   {{0, 0}, {0, -2.2}},  {{0, 0}, {0, 2.2}},
                                {{0, r}, {0, 0.5}},  {{0, -r}, {0, -0.5}}, {{r, 0}, {0.5, 0}},   {{-r, 0}, {-0.5, 0}}};
    QList<Placed> out;
    for (int i = 0; i < regions.size(); ++i) {
        const Region& g = regions.at(i);
        const auto fit = fit_text(g.at, g.text, {sizes.body, sizes.label}, offsets, taken, panel, panel_rects, g.keep, measure);
        if (!fit) continue;
        taken << fit->box;
        out << Placed{i, g.text, fit->box, fit->px};
    }
    return out;
}
