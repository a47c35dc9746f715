// The fuzz target of the reader: the input is what the server sends, read as lines by a session
// on the scripted backend. The first byte picks the session's state (before login, logged in,
// or a session already open), so the handlers of each state see the lines.

#include "engine/settings.h"
#include "tests/support/session_rig.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Harness {
    int argc = 1;
    char name[16] = "fuzz_reader";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    QTemporaryDir data;
    std::unique_ptr<engine::Settings> settings;

    Harness() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("CORVAN_USER_DATA", data.path().toUtf8());
        app = std::make_unique<QApplication>(argc, argv);
        settings = std::make_unique<engine::Settings>(data.filePath("settings.cfg"));
        engine::Settings::install(settings.get());
        // The printed log of every input would drown the fuzzer's own.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    }
};

// Lives to the end of the process: torn down among the other statics at exit, its settings
// would save through a frame loop that is already gone.
Harness& harness() {
    static Harness* h = new Harness;
    return *h;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    harness();
    if (size == 0) return 0;
    Rig rig;
    switch (data[0] % 3) {
    case 0: break;
    case 1: rig.session_state().login_sent = true; break;
    default: rig.logged_in(); break;
    }
    const QByteArray lines(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    rig.fake->queue_text(lines);
    rig.session()._read();
    // A second read sees the stream after the first, as the next frame does.
    rig.session()._read();
    return 0;
}
