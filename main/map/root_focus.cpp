/*
 * Turns focus changes, pauses and back requests into calls on the map's shell. Losing the app or
 * window closes the peek and resets touch, while gaining either makes the connection forget its
 * latency. Back requests are filtered by frame and by time since the last accepted step, and one
 * that passes goes to the shell.
 */
#include "main/map/root_focus.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "main/map/map_shell.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"
#include "main/session/connection.h"

#include "kit/kit_panel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

void RootFocus::_ask_quit() {
    // The QPointer turns null when the panel is destroyed, so the next call builds a new one.
    if (!quit_ask_) {
        quit_ask_ = Kit::ask(QStringLiteral("Quit Corvan?"), QStringLiteral("Quit"),
                             Kit::tip(QStringLiteral("Quit"), QStringLiteral("closes Corvan.")), QStringLiteral("Stay"),
                             Kit::tip(QStringLiteral("Stay"), QStringLiteral("keeps Corvan open; Back does the same.")),
                             [this] {
                                 if (quit)
                                     quit();
                                 else
                                     QCoreApplication::quit();
                             },
                             &root_);
    }
    QWidget* ask = quit_ask_;
    const QRectF view = root_.view_rect();
    // At least 20 px stay free on each side: a 300 px wide view gives a 260 px panel.
    const int width = int(std::min(320.0, view.width() - 40.0));
    ask->adjustSize();
    ask->resize(width, ask->sizeHint().height());
    ask->move(int(view.center().x() - width / 2.0), int(view.center().y() - ask->height() / 2.0));
    ask->show();
    ask->raise();
}

void RootFocus::notify(Event event) {
    MapShell& shell = *root_.map()->shell;
    const bool app_lost = event == Event::APP_FOCUS_LOST;
    const bool paused = event == Event::APP_PAUSED;
    const bool window_lost = event == Event::WINDOW_FOCUS_LOST;
    if (app_lost || paused) shell.cancel_layout_edit();
    if (window_lost) shell.ask_cancel_layout_edit();
    if (app_lost || paused || window_lost) {
        shell.dismiss_peek();
        shell.reset_touch();
    }
    if ((app_lost || event == Event::APP_FOCUS_GAINED) && !root_.shot && !Kit::quiet_ui())
        shell.sound_focus(event == Event::APP_FOCUS_GAINED);
    if (event == Event::APP_FOCUS_GAINED || event == Event::WINDOW_FOCUS_GAINED || event == Event::APP_RESUMED)
        root_.connection()->forget_latency();
}

bool RootFocus::back_request(qint64 frame) {
    const qint64 now = engine::now_msec();
    // The wait counts from the last accepted step, not from dropped requests: after a step at 1000
    // ms, one at 1200 is dropped and one at 1300 passes if its frame is new.
    const bool step = frame != back_frame && now - back_at_ms >= BACK_REPEAT_MS;
    const qint64 since = back_seen_ms < 0 ? -1 : now - back_seen_ms;
    back_seen_ms = now;
    back_line_ = QStringLiteral("BACK %1 +%2 frame %3").arg(step ? "step" : "dropped").arg(since).arg(frame);
    std::printf("%s\n", qPrintable(back_line_));
    std::fflush(stdout);
    if (!step) return false;
    back_frame = frame;
    back_at_ms = now;
    root_.map()->shell->go_back();
    return true;
}
