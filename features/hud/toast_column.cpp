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
    return std::max(y, bound);
}
