/*
 * Turns button and motion input into callbacks through one held press, which is either waiting or
 * panning, never both. press() starts it; release() or poll() finishes it through end().
 */
#include "map/map_pointer.h"

#include <cmath>

void MapPointer::press(int button, QPointF at, const QString& action) {
    if (drag_button != 0 && button == drag_button) {
        held_ = button;
        action_ = action;
        press_at_ = at;
        moved_ = QPointF();
        waiting_ = !action.isEmpty();
        panning_ = action.isEmpty();
        return;
    }
    if (!action.isEmpty()) emit_click(action, at);
}

void MapPointer::motion(QPointF relative) {
    if (waiting_) {
        moved_ += relative;
        // Net displacement counts, not path length: (3, 4) gives 5 and keeps waiting, (4, 5) gives
        // about 6.4 and pans.
        if (std::hypot(moved_.x(), moved_.y()) >= DRAG_PIXELS) {
            waiting_ = false;
            panning_ = true;
            // Sends the whole travel so far, so the pan loses nothing to the threshold.
            emit_pan(moved_);
        }
        return;
    }
    if (panning_ || key_down) emit_pan(relative);
}

void MapPointer::release(int button) {
    if (held_ == 0 || button != held_) return;
    const bool click = waiting_;
    const QString action = action_;
    const QPointF at = press_at_;
    // end() clears waiting_ and action_, hence the copies above; the callback then finds no press
    // held.
    end();
    if (click) emit_click(action, at);
}

void MapPointer::poll(bool drag_down) {
    // Ends a press whose release never arrived, without clicking.
    if (held_ != 0 && !drag_down) end();
}

void MapPointer::end() {
    held_ = 0;
    waiting_ = false;
    panning_ = false;
    action_.clear();
    moved_ = QPointF();
}

void MapPointer::emit_click(const QString& action, QPointF at) const {
    if (clicked) clicked(action, at);
}

void MapPointer::emit_pan(QPointF relative) const {
    if (panned) panned(relative);
}
