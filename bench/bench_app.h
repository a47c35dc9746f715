#pragma once
// The one application of a benchmark run: the widgets the benchmarks build need it, on the
// headless platform unless one is set, with the frame loop driven by hand.

#include "engine/frame_loop.h"

#include <QApplication>
#include <QByteArray>

namespace bench {

inline void ensure_app() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "corvan_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    engine::FrameLoop::instance().set_manual(true);
}

}  // namespace bench
