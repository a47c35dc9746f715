/*
 * Turns the server's loosely typed data into checked cells and readings, and derives the board's
 * texts and marks from them on demand. Both open and apply_probe end in apply_view, which rebuilds
 * the cell and reading tables together, so the same checks hold for a full view and for a merged
 * answer. The cell table is the one test of what is on the board. A probe becomes pending in
 * try_probe and stays so until its reading arrives, the server refuses it, tick times it out or a
 * board is opened.
 */
#include "tactical/trace_model.h"

#include "engine/printable.h"
#include "kit/kit.h"
#include "tactical/one_map_view.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString K_CELL = QStringLiteral("cell");
const QString K_READING = QStringLiteral("reading");
const QString K_PROBES = QStringLiteral("probes");

// A whole number within bounds from a number; nothing for anything else.
std::optional<qint64> whole(const Var& v, qint64 low = -1000000, qint64 high = 1000000)
{
    if (!v.is_number()) return std::nullopt;
    const double d = v.to_float();
    // The bounds are checked before the cast, because converting an out-of-range or non-finite
    // double to an integer is undefined. A fraction within bounds is cut towards zero, so 2.9
    // becomes 2.
    if (!std::isfinite(d) || d < double(low) || d > double(high)) return std::nullopt;
    return qint64(std::trunc(d));
}

// An axial cell of two whole numbers; none for anything else.
std::optional<QPoint> axial(const Var& v)
{
    if (!v.is_array() || v.array().size() < 2) return std::nullopt;
    // The tight bounds also keep the sums in steps() far from integer overflow.
    const auto q = whole(v.array().at(0), -1000, 1000), r = whole(v.array().at(1), -1000, 1000);
    if (!q || !r) return std::nullopt;
    return QPoint(int(*q), int(*r));
}

// Distance in cells from (0, 0): the third cube coordinate is -(x + y), and half the sum of the
// three sizes is the step count. For (2, -1) that is (2 + 1 + 1) / 2 = 2.
int steps(QPoint c) { return (std::abs(c.x()) + std::abs(c.y()) + std::abs(c.x() + c.y())) / 2; }

Dict deep_copy(const Dict& d) { return d; }

}  // namespace

// ---------------------------------------------------------------- geometry

QSizeF TraceModel::board_size(double flat, int n) { return {flat * (2 * n + 1), flat / SQRT3 * (3 * n + 2)}; }

// Each row down shifts half a cell to the right and 1.5 radii down: with r = 1, cell (0, 1) lies
// at about (0.866, 1.5). pick() inverts this formula, so the two must change together.
QPointF TraceModel::cell_pos(QPoint c, double r) { return {r * SQRT3 * (c.x() + c.y() / 2.0), r * 1.5 * c.y()}; }

std::optional<QPoint> TraceModel::pick(QPointF p, double r) const
{
    // Guards the divisions below while the board has no size yet.
    if (r <= 0.0) return std::nullopt;
    const double q = (SQRT3 / 3.0 * p.x() - p.y() / 3.0) / r;
    const double rr = (2.0 / 3.0 * p.y()) / r;
    const double s = -q - rr;
    double rq = std::round(q), rrr = std::round(rr), rs = std::round(s);
    const double dq = std::abs(rq - q), dr = std::abs(rrr - rr), ds = std::abs(rs - s);
    // The three rounded coordinates must sum to zero, so the one with the largest rounding error
    // is recomputed from the other two. For q = 0.4, rr = 0.4, s = -0.8 they round to 0, 0, -1;
    // the second is replaced by 1, giving cell (0, 1).
    if (dq > dr && dq > ds) rq = -rrr - rs;
    else if (dr > ds) rrr = -rq - rs;
    const QPoint cell{int(rq), int(rrr)};
    if (!on_board(cell)) return std::nullopt;
    return cell;
}

// ---------------------------------------------------------------- the view

void TraceModel::open(const Dict& view)
{
    warn_.clear();
    hint_.clear();
    pending_.reset();
    pending_age_ = 0.0;
    keys_ = false;
    fades_.clear();
    apply_view(view, false);
    // Set after apply_view, which fills the cell table and by itself moves the cursor only when it
    // is off the new board. An empty board leaves it at (0, 0).
    set_cursor(on_board({0, 0}) ? QPoint(0, 0) : order_.isEmpty() ? QPoint(0, 0) : order_.first());
}

void TraceModel::apply_view(const Dict& view, bool animate)
{
    // Kept from before the rebuild to tell a new fix from one already shown.
    const QHash<QPoint, Dict> before = reads_;
    view_ = deep_copy(view);
    row_ = OneMap::id_text(view_.value(QStringLiteral("row")));
    // The radius sizes the board: held within 1 and RADIUS_MAX.
    const Var& n = view_.value(QStringLiteral("radius"));
    // A missing or unusable radius becomes 2; others are clamped, so 0 becomes 1 and 9 becomes 6.
    radius_ = n.is_null() ? 2 : int(std::clamp<qint64>(whole(n).value_or(2), 1, RADIUS_MAX));
    // Cells within the radius, each once, in the server's order.
    order_.clear();
    kinds_.clear();
    for (const Var& e : view_.get_array(QStringLiteral("cells"))) {
        const Array a = e.to_array();
        if (a.size() < 3) continue;
        const std::optional<QPoint> c = axial(e);
        // The first entry for a cell wins; a repeat would otherwise put it in the order twice.
        if (!c || steps(*c) > radius_ || kinds_.contains(*c)) continue;
        kinds_.insert(*c, engine::one_line(a.at(2).to_text(), 32));
        order_ << *c;
    }
    reads_.clear();
    for (const Var& e : view_.get_array(K_PROBES)) {
        if (!e.is_dict()) continue;
        const std::optional<QPoint> c = axial(e.get(K_CELL));
        if (!c || !kinds_.contains(*c)) continue;
        // Here the last entry for a cell wins, unlike the cells above, so a reading appended by
        // apply_probe replaces an older one.
        reads_.insert(*c, e.dict());
        if (animate && e.get_text(K_READING) == QLatin1String("fix") && !before.contains(*c) && !Kit::_still_ui()) fades_.insert(*c, 0.0);
    }
    // Drops fades of cells the new board lacks; erase returns the next iterator, so the loop must
    // not advance again.
    for (auto it = fades_.begin(); it != fades_.end();) it = kinds_.contains(it.key()) ? std::next(it) : fades_.erase(it);
    // The reading itself is what ends the wait, whether it came in a full view or a single answer.
    if (pending_ && reads_.contains(*pending_)) {
        pending_.reset();
        warn_.clear();
    }
    if (!on_board(cursor_) && !order_.isEmpty()) set_cursor(on_board({0, 0}) ? QPoint(0, 0) : order_.first());
}

void TraceModel::apply_probe(const Dict& answer, bool animate)
{
    if (answer.contains(QStringLiteral("cells"))) {
        apply_view(answer, animate);
        return;
    }
    // A partial answer is merged into a copy of the current view and sent through apply_view
    // again. The whole answer becomes the probe entry when it names a cell, and counters it does
    // not carry keep their old values.
    Dict copy = view_;
    if (answer.value(K_CELL).is_array()) {
        Array probes = copy.get_array(K_PROBES);
        probes << Var(answer);
        copy.insert(K_PROBES, Var(probes));
    }
    for (const char* key : {"used", "fixed", "state", "note", "budget"}) {
        const QString k = QString::fromLatin1(key);
        if (answer.contains(k)) copy.insert(k, answer.value(k));
    }
    apply_view(copy, animate);
}

void TraceModel::refuse(const QString& reason)
{
    // The cell gets no reading, so it can be probed again after a refusal.
    pending_.reset();
    warn_ = engine::one_line(reason, NOTE_MAX).trimmed();
}

// The checks run from the broadest reason to the narrowest and the first match wins, so a finished
// trace is reported before anything about the cell. Nothing is sent here: an empty result tells
// the caller that the probe may go out, and the cell is already marked pending by then.
QString TraceModel::try_probe(QPoint cell)
{
    QString why;
    const QString st = state();
    if (!on_board(cell)) why = QStringLiteral("Pick a cell on the board.");
    else if (st == QLatin1String("solved")) why = QStringLiteral("The trace is solved.");
    else if (st == QLatin1String("failed")) why = probes_left() == 0 ? QStringLiteral("Out of probes.") : QStringLiteral("The trace is over.");
    else if (pending_) why = QStringLiteral("Waiting for the reading.");
    else if (read(cell)) why = QStringLiteral("That cell is probed.");
    else if (kind(cell) == QLatin1String("debris")) why = QStringLiteral("Debris cannot be probed.");
    else if (probes_left() == 0) why = QStringLiteral("Out of probes.");
    // Also clears the hint of an earlier stopped probe when this one passes.
    hint_ = why;
    if (why.isEmpty()) {
        warn_.clear();
        pending_ = cell;
        pending_age_ = 0.0;
    }
    return why;
}

bool TraceModel::tick(double delta)
{
    bool changed = false;
    if (pending_) {
        // Ageing alone does not count as a change; only the time-out does. After it the same cell
        // can be tried again.
        pending_age_ += delta;
        if (pending_age_ >= PENDING_S) {
            pending_.reset();
            warn_ = QStringLiteral("No answer from the server. Try the probe again.");
            changed = true;
        }
    }
    for (auto it = fades_.begin(); it != fades_.end();) {
        // Fades hold elapsed seconds, not opacity. The step that removes an entry still reports a
        // change, so the cell gets a last repaint at full opacity.
        it.value() += delta;
        changed = true;
        it = it.value() >= FADE_S ? fades_.erase(it) : std::next(it);
    }
    return changed;
}

// ---------------------------------------------------------------- what it holds

int TraceModel::count(const char* key) const
{
    // Missing, non-numeric and negative values all count as 0. A view without a budget therefore
    // leaves no probes, and try_probe stops every one.
    return int(std::clamp<qint64>(whole(view_.value(QString::fromLatin1(key))).value_or(0), 0, 1000000));
}

QString TraceModel::state() const
{
    const QString s = view_.get_text(QStringLiteral("state"));
    return s.isEmpty() ? QStringLiteral("open") : s;
}

int TraceModel::read_radius() const
{
    const Var& v = view_.value(QStringLiteral("read_radius"));
    // Unlike the board radius, 0 is allowed here; only a missing or unusable value becomes 2.
    return v.is_null() ? 2 : int(std::clamp<qint64>(whole(v).value_or(2), 0, 1000));
}

QString TraceModel::note() const { return engine::one_line(view_.get_text(QStringLiteral("note")), NOTE_MAX).trimmed(); }

double TraceModel::fade(QPoint cell) const
{
    const auto it = fades_.constFind(cell);
    // Cells without an entry are fully opaque; 0.09 s into the 0.18 s fade gives 0.5.
    return it == fades_.constEnd() ? 1.0 : std::clamp(it.value() / FADE_S, 0.0, 1.0);
}

// ---------------------------------------------------------------- the cursor

void TraceModel::set_cursor(QPoint cell)
{
    cursor_ = cell;
    // The aim is the cell's horizontal place at radius 1, which Up and Down try to stay near.
    // Sideways moves pass through here and so set a new aim.
    aim_ = cell_pos(cell, 1.0).x();
}

void TraceModel::move_cursor(Step step)
{
    if (step == Step::Left || step == Step::Right) {
        const QPoint n(cursor_.x() + (step == Step::Left ? -1 : 1), cursor_.y());
        if (on_board(n)) set_cursor(n);
        return;
    }
    const int dy = step == Step::Up ? -1 : 1;
    // A cell touches two cells in the next row, half a cell to either side. From (0, 0), Up weighs
    // (0, -1) against (1, -1), equally far from aim 0, and the first wins. Up again finds (1, -2)
    // exactly on the aim, so the run zigzags around one column.
    const QPoint a(cursor_.x(), cursor_.y() + dy), b(cursor_.x() - dy, cursor_.y() + dy);
    std::optional<QPoint> best;
    double best_d = 0.0;
    for (const QPoint& c : {a, b}) {
        if (!on_board(c)) continue;
        const double d = std::abs(cell_pos(c, 1.0).x() - aim_);
        // The margin keeps rounding noise from deciding a tie, so the first candidate holds unless
        // the second is clearly nearer.
        if (!best || d < best_d - 0.01) {
            best = c;
            best_d = d;
        }
    }
    if (best) cursor_ = *best;  // the aim stays, so a run keeps to one column line
}

// ---------------------------------------------------------------- texts

QString TraceModel::status_text(bool phone) const
{
    // The order is the priority: a warning hides all else, then the wait, then the end of the
    // trace. The hint of a stopped probe comes before the server's note, and general advice shows
    // only when neither exists.
    if (!warn_.isEmpty()) return QStringLiteral("! ") + warn_;
    if (pending_) return QStringLiteral("Waiting for the reading.");
    const QString st = state();
    if (st == QLatin1String("solved")) return QStringLiteral("Traced. Every source is fixed.");
    if (st == QLatin1String("failed")) {
        const QString n = note();
        return (probes_left() == 0 ? QStringLiteral("Out of probes. ") : QString()) + (n.isEmpty() ? QStringLiteral("Start again from the Sector card.") : n);
    }
    if (!hint_.isEmpty()) return hint_;
    if (!note().isEmpty()) return note();
    if (reads_.isEmpty())
        return phone ? QStringLiteral("Tap a cell to probe it.") : QStringLiteral("Click a cell, or pick one with the arrow keys and press Enter.");
    return QStringLiteral("Fix every source before the probes run out.");
}

QString TraceModel::reading_text(const Dict& reading)
{
    const QString r = reading.get_text(K_READING);
    if (r == QLatin1String("fix")) return QStringLiteral("Fix");
    if (r == QLatin1String("echo")) return QStringLiteral("Echo");
    if (r == QLatin1String("quiet")) return QStringLiteral("Quiet");
    if (r == QLatin1String("blind")) return QStringLiteral("Not here");
    if (r == QLatin1String("n")) {
        // A range needs both ends; with only one of them the reading falls back to the single
        // number.
        if (reading.contains(QStringLiteral("lo")) && reading.contains(QStringLiteral("hi")))
            return QStringLiteral("%1 to %2").arg(whole(reading.value(QStringLiteral("lo"))).value_or(0)).arg(whole(reading.value(QStringLiteral("hi"))).value_or(0));
        return QString::number(whole(reading.value(QStringLiteral("n"))).value_or(0));
    }
    return QString();
}

QPair<int, int> TraceModel::reading_rings(const Dict& reading)
{
    if (reading.get_text(K_READING) != QLatin1String("n")) return {0, 0};
    if (reading.contains(QStringLiteral("lo")) && reading.contains(QStringLiteral("hi"))) {
        const int solid = int(std::clamp<qint64>(whole(reading.value(QStringLiteral("lo"))).value_or(0), 0, RING_MAX));
        // The dashed rings cover the uncertain part beyond the solid ones, and both together stay
        // within RING_MAX. For 1 to 3 the result is 1 solid and 2 dashed; for 3 to 9 it is 3 and
        // 1. A high end below the low one gives no dashed rings.
        const int dashed = int(std::clamp<qint64>(whole(reading.value(QStringLiteral("hi"))).value_or(0) - solid, 0, RING_MAX - solid));
        return {solid, dashed};
    }
    return {int(std::clamp<qint64>(whole(reading.value(QStringLiteral("n"))).value_or(0), 0, RING_MAX)), 0};
}

QString TraceModel::kind_name(const QString& kind)
{
    if (kind == QLatin1String("debris")) return QStringLiteral("Debris");
    if (kind == QLatin1String("nebula")) return QStringLiteral("Nebula");
    if (kind == QLatin1String("ion")) return QStringLiteral("Ion");
    // Kinds not known here are named as open cells, and kind_text describes them the same way.
    return QStringLiteral("Open");
}

QString TraceModel::kind_text(const QString& kind)
{
    if (kind == QLatin1String("debris")) return QStringLiteral("cannot be probed.");
    if (kind == QLatin1String("nebula")) return QStringLiteral("a probe reads only this cell: Fix, Echo or Not here.");
    if (kind == QLatin1String("ion")) return QStringLiteral("a probe reads a range, such as 1 to 2.");
    return QStringLiteral("a probe reads the distance to the nearest source.");
}

QString TraceModel::cell_text(QPoint cell) const
{
    // The pending cell is checked first, as it has no reading yet and would otherwise look
    // untouched.
    if (pending_ && *pending_ == cell) return QStringLiteral("Sent");
    return read(cell) ? reading_text(reads_.value(cell)) : QString();
}

QString TraceModel::cell_tip(QPoint cell) const
{
    if (!on_board(cell)) return QString();
    const QString item = QStringLiteral("%1 cell").arg(kind_name(kind(cell)));
    if (pending_ && *pending_ == cell) return Kit::tip(item, QStringLiteral("probe sent; waiting for the reading."));
    if (!read(cell)) return Kit::tip(item, kind_text(kind(cell)));
    const Dict r = reads_.value(cell);
    const QString reading = r.get_text(K_READING);
    if (reading == QLatin1String("fix")) return Kit::tip(item + QStringLiteral(", Fix"), QStringLiteral("a source was here; it is fixed."));
    if (reading == QLatin1String("echo")) return Kit::tip(item + QStringLiteral(", Echo"), QStringLiteral("a decoy was here; it no longer counts."));
    if (reading == QLatin1String("quiet"))
        return Kit::tip(item + QStringLiteral(", Quiet"), QStringLiteral("nothing within %1 cells.").arg(read_radius()));
    if (reading == QLatin1String("blind"))
        return Kit::tip(item + QStringLiteral(", Not here"), QStringLiteral("no source in this cell; a nebula hides the rest."));
    const QString text = reading_text(r);
    // An unknown reading has no text, so the tip describes the cell's kind instead.
    if (text.isEmpty()) return Kit::tip(item, kind_text(kind(cell)));
    return Kit::tip(item + QStringLiteral(", ") + text, QStringLiteral("the nearest source is %1 cells away.").arg(text));
}

QString TraceModel::fit_word(const QString& text, const QFontMetricsF& metrics, double flat)
{
    // The usable width is 94 % of the cell less 4 pixels, so a flat size of 50 leaves 43.
    // fit_lines repeats this formula and must stay in step. The short word is taken only if it
    // fits itself; otherwise the full text is left for fit_lines to break.
    const double room = flat * 0.94 - 4.0;
    if (text == QLatin1String("Not here") && metrics.horizontalAdvance(text) > room &&
        metrics.horizontalAdvance(QStringLiteral("Empty")) <= room)
        return QStringLiteral("Empty");
    return text;
}

QStringList TraceModel::fit_lines(const QString& text, const QFontMetricsF& metrics, double flat)
{
    if (text.isEmpty()) return {};
    const QString fitted = fit_word(text, metrics, flat);
    const double room = flat * 0.94 - 4.0;
    const qsizetype blank = fitted.indexOf(u' ');
    // Only the first blank breaks the text, so a wide "1 to 2" becomes "1" and "to 2". The second
    // line is not measured, and a text without a blank stays whole even when too wide.
    if (metrics.horizontalAdvance(fitted) > room && blank > 0) return {fitted.left(blank), fitted.mid(blank + 1)};
    return {fitted};
}
