/*
 * Works out how a column of cards fits its room, from plain numbers and flags. walk() gives one
 * verdict per card, in the order of the cards, top() places a stack of a given height and
 * clear_run() finds free width between spans.
 */
#include "hud/toast_column.h"

#include <algorithm>

ToastColumn::Walk ToastColumn::walk(const QList<Card>& cards, double room_w, double room_h)
{
    Walk out;
    int shown = 0;
    int waiting = 0;
    for (const Card& c : cards) {
        if (c.removing) {
            out.verdicts << Verdict::Hide;
            continue;
        }
        if (c.caption ? !c.running : !(c.visible || c.waiting)) {
            out.verdicts << (c.caption ? Verdict::Hide : Verdict::Skip);
            continue;
        }
        const double gap = shown > 0 ? SPACING : 0.0;
        // Once one card waits, no later card shows, which keeps their order. Cards of 40 and 30
        // need 40 + 4 + 30 = 74.
        const bool fits = waiting == 0 && room_w >= TAP && c.w <= room_w && out.height + gap + c.h <= room_h;
        if (fits) {
            out.verdicts << Verdict::Show;
            out.height += gap + c.h;
            ++shown;
        }
        else if (c.caption)
            out.verdicts << Verdict::Hide;
        else if (waiting >= QUEUE_LIMIT)
            out.verdicts << Verdict::Remove;
        else {
            out.verdicts << Verdict::Wait;
            ++waiting;
        }
    }
    return out;
}

double ToastColumn::top(double wished, double bound, double floor, double height, bool phone)
{
    double y = phone ? floor - height : wished;
    y = std::min(y, floor - height);
    // The upper bound wins when the stack is too tall for both limits.
    return std::max(y, bound);
}

std::pair<double, double> ToastColumn::clear_run(double left, double right, const QList<std::pair<double, double>>& spans)
{
    QList<std::pair<double, double>> keep_out = spans;
    std::sort(keep_out.begin(), keep_out.end());
    std::pair<double, double> best{left, left};
    double from = left;
    auto offer = [&](double a, double b) {
        // A strict comparison keeps the leftmost of equal runs.
        if (b - a > best.second - best.first) best = {a, b};
    };
    for (const auto& [a, b] : keep_out) {
        if (b <= from || a >= right) continue;
        offer(from, std::max(from, a));
        // Never moves back, so overlapping spans merge: 20 to 40 and 30 to 60 leave 60 to 100 as
        // the widest run of 0 to 100.
        from = std::max(from, b);
    }
    offer(from, std::max(from, right));
    return best;
}
