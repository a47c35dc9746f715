/*
 * Turns a power grid dictionary into wording and a painted bar. The text and the bar both read the
 * dictionary through one helper, which fills in the values after a change from the current ones,
 * so a grid with no pending change needs no special case. Working out the bar is kept apart from
 * painting it: one static step yields rectangles with a look each, another fills them. The widget
 * keeps the grid and costs from its last setup, and its child strip reads them back at each paint,
 * so the bar follows the current width.
 */
#include "fitting/grid_meter.h"

#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVarLengthArray>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Dict;

namespace {

// Anything that is not a number, and also NaN or infinity, yields the fallback, so the arithmetic
// below starts from finite values.
double num(const Dict& d, const QString& key, double fallback)
{
    const engine::Var& v = d.value(key);
    if (!v.is_number()) return fallback;
    const double x = v.to_float();
    return std::isfinite(x) ? x : fallback;
}

struct Values {
    double used, pool, free, after_used, after_pool;
};

// used and pool must be read before the after values, which fall back to them: used 6 with no
// after_used gives after_used 6, which reads as no change. free is taken as supplied, not worked
// out from pool minus used.
Values values_of(const Dict& grid)
{
    Values v;
    v.used = num(grid, QStringLiteral("used"), 0.0);
    v.pool = num(grid, QStringLiteral("pool"), 0.0);
    v.free = num(grid, QStringLiteral("free"), 0.0);
    v.after_used = num(grid, QStringLiteral("after_used"), v.used);
    v.after_pool = num(grid, QStringLiteral("after_pool"), v.pool);
    return v;
}

double hundredth(double x) { return std::round(x * 100.0) / 100.0; }

// Compares what would be printed, not the raw distance: 12.341 and 12.344 are the same, while
// 12.344 and 12.346 differ because they round to 12.34 and 12.35. The 0.005 only absorbs floating
// point error, as neighbouring hundredths lie 0.01 apart.
bool same(double a, double b) { return std::abs(hundredth(a) - hundredth(b)) < 0.005; }

// The tolerance accepts sums that miss a whole number by rounding error; NaN and infinity fail the
// comparison and count as not whole.
bool whole(double x) { return std::abs(x - std::round(x)) < 1e-9; }

QColor look_fill(GridMeter::Look look)
{
    switch (look) {
    case GridMeter::Look::Over: return Pal::FLARE.alpha(0.18);
    case GridMeter::Look::Used: return Pal::PEARL;
    case GridMeter::Look::Freed: return Pal::PEARL.alpha(0.12);
    case GridMeter::Look::Added: return Pal::PEARL.alpha(0.38);
    case GridMeter::Look::Free: return Pal::NEW_700;
    }
    return Pal::NEW_700;
}

// An invalid colour means no outline, which paint tests with isValid; Used and Added take that
// path.
QColor look_edge(GridMeter::Look look)
{
    switch (look) {
    case GridMeter::Look::Over: return Pal::FLARE;
    case GridMeter::Look::Freed: return Pal::PEARL;
    case GridMeter::Look::Free: return Pal::NEW_LINE;
    default: return QColor();
    }
}

// Classifies a piece by its low end alone, which works because bar cuts its pieces where capacity
// c, present use u and later use a fall. The order matters: beyond capacity wins over everything
// else. With c 10, u 6 and a 8, a low of 5 is Used, 6 and 7 are Added, 8 is Free and 10 is Over;
// with a 4 instead, 4 and 5 are Freed.
GridMeter::Look look_at(double low, double c, double u, double a)
{
    if (low >= c) return GridMeter::Look::Over;
    if (low < std::min(u, a)) return GridMeter::Look::Used;
    if (low < u) return GridMeter::Look::Freed;
    if (low < a) return GridMeter::Look::Added;
    return GridMeter::Look::Free;
}

}  // namespace

// ---------------------------------------------------------------- words

QString GridMeter::number(double value, bool sign)
{
    if (!std::isfinite(value)) value = 0.0;
    double v = hundredth(value);
    // Rounding -0.004 gives negative zero; this swaps it for plain zero before it is printed.
    if (std::abs(v) < 0.005) v = 0.0;
    QString text = QString::number(v, 'f', 2);
    // Zeros go first and the point after them, so 12.50 becomes 12.5 and 12.00 becomes 12.
    for (int i = 0; i < 2 && text.endsWith(QLatin1Char('0')); ++i) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    // Tests the rounded value, so a rise of 0.004 prints as 0 and not as +0.
    if (sign && v > 0) text.prepend(QLatin1Char('+'));
    return text;
}

QString GridMeter::free_text(const Dict& grid)
{
    const Values v = values_of(grid);
    return QStringLiteral("%1 free of %2").arg(number(v.free), number(v.pool));
}

// Measures the state after the change, or the present one when no change is given. The difference
// is rounded before the test: 10.3 used of 10 is 0.3 over, but 10.004 of 10 is not over at all.
double GridMeter::over_by(const Dict& grid)
{
    const Values v = values_of(grid);
    const double over = hundredth(v.after_used - v.after_pool);
    return over > 0.0 ? over : 0.0;
}

// An overrun takes the place of the more or less wording, while a changed capacity is added in
// either case. Used 6, pool 10, free 4 and after_used 8 give "Power grid, 4 free of 10, 2 more
// after".
QString GridMeter::spoken(const Dict& grid)
{
    const Values v = values_of(grid);
    QStringList parts{QStringLiteral("Power grid"), free_text(grid)};
    const double over = over_by(grid);
    if (over > 0.0) parts << QStringLiteral("%1 over after").arg(number(over));
    else if (v.after_used > v.used && !same(v.after_used, v.used))
        parts << QStringLiteral("%1 more after").arg(number(v.after_used - v.used));
    else if (v.after_used < v.used && !same(v.after_used, v.used))
        parts << QStringLiteral("%1 less after").arg(number(v.used - v.after_used));
    if (!same(v.after_pool, v.pool)) parts << QStringLiteral("capacity %1 after").arg(number(v.after_pool));
    return parts.join(QStringLiteral(", "));
}

// The "of" figure is the present pool, but the overrun is measured against the pool after the
// change, so a differing capacity is spelled out at the end. Used 6 of 10 with after_used 12 reads
// "6 used of 10 now, 12 with this change; 2 over".
QString GridMeter::tip(const Dict& grid)
{
    const Values v = values_of(grid);
    QString effect;
    if (same(v.after_used, v.used)) {
        effect = QStringLiteral("%1 used of %2; the only fitting limit").arg(number(v.used), number(v.pool));
    } else {
        const double over = over_by(grid);
        effect = QStringLiteral("%1 used of %2 now, %3 with this change%4")
                     .arg(number(v.used), number(v.pool), number(v.after_used),
                          over > 0.0 ? QStringLiteral("; %1 over").arg(number(over)) : QString());
    }
    if (!same(v.after_pool, v.pool)) effect += QStringLiteral("; capacity %1 after").arg(number(v.after_pool));
    return Kit::tip(QStringLiteral("Power grid"), effect);
}

// ---------------------------------------------------------------- the bar

GridMeter::Bar GridMeter::bar(const Dict& grid, const QList<double>& costs, double width, double edge)
{
    Bar out;
    const Values v = values_of(grid);
    width = std::max(0.0, width);
    bool all_whole = whole(v.after_pool) && whole(v.used) && whole(v.after_used);
    for (double c : costs) all_whole = all_whole && std::isfinite(c) && whole(c);
    const double c = std::max(0.0, v.after_pool), u = std::max(0.0, v.used), a = std::max(0.0, v.after_used);
    out.whole = all_whole;

    if (all_whole) {
        // At least one cell, so the division below never meets zero.
        const double cells = std::max({c, a, u, 1.0});
        const double w = width / cells;
        // A width of 120 with 20 cells gives 6 px each and keeps the gaps; with 40 cells it gives
        // 3 px, below MIN_CELL, and the spans are used instead.
        const double gap = w >= MIN_CELL ? CELL_GAP : 0.0;
        // Module ends, in cells.
        QVarLengthArray<double, 32> ends;
        // Running totals of the costs, kept only strictly inside the present use, since the last
        // module's end is already the edge of the used part. Costs 2, 3 and 1 with u 6 give ends
        // at 2 and 5. Negative costs count as zero.
        double run = 0.0;
        for (double cost : costs) {
            run += std::max(0.0, std::round(cost));
            if (run > 0.0 && run < u) ends.append(run);
        }
        if (gap > 0.0) {
            // Cells wide enough for gaps are at most width / MIN_CELL in number.
            const int n = int(cells);
            out.cells = n;
            for (int i = 0; i < n; ++i) {
                // i + 1 is the right edge of cell i, so the module's last cell is the one that
                // shrinks: at 6 px it is 3 px wide where the others are 5.
                const bool ends_here = ends.contains(double(i + 1));
                double cw = w - gap - (ends_here ? GROUP_GAP : 0.0);
                cw = std::max(1.0, cw);
                out.pieces << Piece{QRectF(i * w, 0, cw, BAR_H), look_at(i, c, u, a)};
            }
        } else {
            // Cells too narrow for gaps: runs of one look drawn as one span, module ends as marks.
            out.cells = cells > 1e7 ? 0 : int(cells);
            // Sorting the breakpoints gives at most four spans, and equal neighbours are skipped
            // as empty. With c 50, u 30 and a 40 the result is Used from 0 to 30, Added to 40 and
            // Free to 50.
            double points[5] = {0.0, c, u, a, cells};
            std::sort(points, points + 5);
            for (int i = 0; i + 1 < 5; ++i) {
                const double lo = points[i], hi = points[i + 1];
                if (hi <= lo) continue;
                out.pieces << Piece{QRectF(lo * w, 0, std::max(1.0, (hi - lo) * w), BAR_H), look_at(lo, c, u, a)};
            }
            out.marks.reserve(ends.size());
            // Each mark ends exactly at the module's end, so it lies within that module's own
            // share.
            for (double e : ends) out.marks << QRectF(e * w - edge, 0, edge, BAR_H);
        }
        // The mark stands 2 px above and below the bar, so whoever paints it must leave that room.
        if (a > c && c > 0.0) out.capacity = QRectF(c * w - edge, -2.0, edge, BAR_H + 4.0);
        return out;
    }

    const double top = std::max({1.0, c, u, a});
    const double scale = width / top;
    // With values that all stay under 1, top is still 1 and the fifth point becomes 0, leaving the
    // rest of the width empty instead of classing it as Over. A capacity of 0.5 in 100 px draws
    // only the first 50 px.
    double points[5] = {0.0, c, u, a, std::max({c, u, a}) >= 1.0 ? top : 0.0};
    std::sort(points, points + 5);
    for (int i = 0; i + 1 < 5; ++i) {
        const double lo = points[i], hi = points[i + 1];
        if (hi <= lo) continue;
        out.pieces << Piece{QRectF(lo * scale, 0, (hi - lo) * scale, BAR_H), look_at(lo, c, u, a)};
    }
    double run = 0.0;
    out.marks.reserve(costs.size());
    for (double cost : costs) {
        run += std::isfinite(cost) ? std::max(0.0, cost) : 0.0;
        // Strictly inside the use: a sum that lands on it (up to rounding) marks nothing.
        if (run > 1e-6 && run < u - 1e-6) out.marks << QRectF(run * scale - edge / 2.0, 0, edge, BAR_H);
    }
    if (std::max(u, a) > c && c > 0.0) out.capacity = QRectF(c * scale - edge, -2.0, edge, BAR_H + 4.0);
    return out;
}

// Starts h to the left of the rectangle so that the top left corner is covered too. For a
// rectangle 20 wide and 10 high, k = -6 is cut to run from (0, 4) to (4, 0), and k = 14 from (14,
// 10) to (20, 4).
QList<QLineF> GridMeter::hatch(const QRectF& r)
{
    QList<QLineF> lines;
    const double h = r.height(), w = r.width();
    if (h <= 0 || w <= 0) return lines;
    for (double k = -h; k < w; k += HATCH) {
        // From (left + k, bottom) to (left + k + h, top), ends moved along the line into the rect.
        double x0 = k, y0 = h, x1 = k + h, y1 = 0;
        if (x0 < 0) {
            y0 = h + x0;
            x0 = 0;
        }
        if (x1 > w) {
            y1 = x1 - w;
            x1 = w;
        }
        if (x0 > x1) continue;
        lines << QLineF(r.left() + x0, r.top() + y0, r.left() + x1, r.top() + y1);
    }
    return lines;
}

// ---------------------------------------------------------------- the widget

GridMeter::GridMeter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GridMeter"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
}

void GridMeter::setup(const Dict& grid, const QList<double>& costs, bool own_head)
{
    grid_ = grid;
    costs_ = costs;
    setObjectName(QStringLiteral("GridMeter"));
    auto* col = static_cast<QVBoxLayout*>(layout());
    // takeAt hands over the layout item but deleting it leaves its widget alive. The widget is
    // hidden and detached at once, so it neither shows nor turns up in a search by object name,
    // and is destroyed later from the event loop.
    while (QLayoutItem* item = col->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const Values v = values_of(grid);
    const double over = over_by(grid);

    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("Head"));
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    TipLabel* free = Kit::label(number(v.free), Pal::TITLE_PX);
    free->setObjectName(QStringLiteral("Free"));
    free->setFont(Kit::sized(Kit::numeral_font(), Kit::text_px(Pal::TITLE_PX, Kit::compact())));
    QPalette fp = free->palette();
    fp.setColor(QPalette::WindowText, Pal::NEW_TEXT);
    free->setPalette(fp);
    row->addWidget(free, 0, Qt::AlignBottom);
    TipLabel* of = Kit::label(QStringLiteral("free of %1").arg(number(v.pool)), Pal::BODY_PX);
    of->setObjectName(QStringLiteral("Of"));
    of->setFont(Kit::sized(Kit::tabular_body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
    QPalette op = of->palette();
    op.setColor(QPalette::WindowText, Pal::NEW_DIM);
    of->setPalette(op);
    row->addWidget(of, 1, Qt::AlignBottom);
    if (over > 0.0) {
        TipLabel* o = Kit::label(QStringLiteral("! %1 over").arg(number(over)), Pal::BODY_PX);
        o->setObjectName(QStringLiteral("Over"));
        QPalette pp = o->palette();
        pp.setColor(QPalette::WindowText, Pal::WARN);
        o->setPalette(pp);
        row->addWidget(o, 0, Qt::AlignBottom);
    }
    // Both labels are still built but hidden, and the stretch in front pushes the overrun warning
    // to the right.
    if (!own_head) {
        free->hide();
        of->hide();
        row->insertStretch(0, 1);
        head->setVisible(over > 0.0);
    }
    col->addWidget(head);

    auto* cells = new GridCells(this, this);
    col->addWidget(cells);

    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setToolTip(tip(grid));
    setAccessibleName(spoken(grid));
}

// Mouse events pass through to the meter, which holds the tooltip. The height of 14 px is the
// bar's 10 plus 2 above and 2 below for the capacity mark.
GridCells::GridCells(GridMeter* meter, QWidget* parent) : QWidget(parent), meter_(meter)
{
    setObjectName(QStringLiteral("Cells"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(int(GridMeter::BAR_H + 4));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize GridCells::sizeHint() const { return QSize(120, int(GridMeter::BAR_H + 4)); }

QSize GridCells::minimumSizeHint() const { return QSize(20, int(GridMeter::BAR_H + 4)); }

void GridCells::paintEvent(QPaintEvent*)
{
    if (!meter_) return;
    QPainter p(this);
    const double edge = SurfaceBox::edge_px_at(p);
    // The bar stands 2 px below the top so the capacity mark reaches above it.
    GridMeter::paint(p, GridMeter::bar(meter_->grid(), meter_->costs(), width(), edge), edge, 2);
}

// Draws in layers: pieces first, module marks over them, the capacity mark last so that nothing
// covers it.
void GridMeter::paint(QPainter& p, const Bar& b, double edge, int top)
{
    // Whole pixels: fills of aligned rectangles are plain blits, however many cells the bar has.
    // floor(v + 0.5) by truncation and a step down below zero: std::floor does not inline
    // into one instruction on the base instruction set.
    auto near = [](double v) {
        // Halves round up: 2.5 gives 3. For -0.7, t is -0.2 and truncates to 0, so the step down
        // gives -1.
        const double t = v + 0.5;
        const int i = int(t);
        return i - (t < double(i) ? 1 : 0);
    };
    // Both edges are rounded on their own, so spans that share an edge still meet without a gap or
    // overlap, unless the one pixel minimum widens one. top is added after rounding.
    auto snap = [&near, top](const QRectF& r) {
        const int x0 = near(r.left()), x1 = std::max(x0 + 1, near(r.right()));
        const int y0 = near(r.top()), y1 = std::max(y0 + 1, near(r.bottom()));
        return QRect(x0, y0 + top, x1 - x0, y1 - y0);
    };
    const int line = std::max(1, near(edge));
    for (const Piece& piece : b.pieces) {
        const QRect r = snap(piece.rect);
        const QColor fill = look_fill(piece.look);
        const QColor e = look_edge(piece.look);
        // Filling the edge colour first works only under an opaque fill, since a translucent one
        // would let it show through, and only if some interior remains inside the lines.
        if (e.isValid() && fill.alpha() == 255 && r.width() > 2 * line && r.height() > 2 * line) {
            // An opaque cell with an outline: the edge, then the fill inside it.
            p.fillRect(r, e);
            p.fillRect(r.adjusted(line, line, -line, -line), fill);
            continue;
        }
        p.fillRect(r, fill);
        if (e.isValid()) {
            // The outline as fills of the edge's width (plain fills: no pen or brush to set).
            p.fillRect(QRect(r.left(), r.top(), r.width(), line), e);
            // QRect's bottom() is top + height - 1, hence the + 1 here and for the right side.
            p.fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), e);
            p.fillRect(QRect(r.left(), r.top(), line, r.height()), e);
            p.fillRect(QRect(r.right() - line + 1, r.top(), line, r.height()), e);
        }
        if (piece.look == Look::Over) {
            // The clip trims the pen where it spills past the piece; save and restore keep clip
            // and pen from reaching the next piece.
            p.save();
            p.setClipRect(r);
            p.setPen(QPen(QColor(Pal::FLARE), 1.0));
            for (const QLineF& l : hatch(QRectF(r))) p.drawLine(l);
            p.restore();
        }
    }
    if (!b.marks.isEmpty()) {
        const QColor mark(Pal::NEW_900);
        for (const QRectF& m : b.marks) p.fillRect(snap(m), mark);
    }
    if (!b.capacity.isEmpty()) p.fillRect(snap(b.capacity), QColor(Pal::NEW_TEXT));
}
