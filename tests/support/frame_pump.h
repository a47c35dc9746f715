#pragma once
// Runs a hand-driven frame loop in test rigs, with the sockets between frames.

#include "engine/frame_loop.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>

// Runs frames of 50 ms until done() or the frames run out; returns done().
inline bool pump_frames(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QTest::qWait(1);
        engine::FrameLoop::instance().run_frame(0.05);
    }
    return done();
}
