// Platform words, development hooks behind DevOnly and DebugGate, and the plain flag.

#include "engine/build.h"
#include "kit/debug_gate.h"
#include "kit/dev_only.h"
#include "kit/platform.h"

#include <QtTest>

namespace {

// Checks the words used for platforms, the rules that decide which development hooks load, and the
// handling of --plain. Platform answers are tested on made-up Device values, then on the running
// machine with overrides that are taken off again. NamedHook stands in for a real hook and records
// how often it is called. Hooks live in a registry shared by the tests, so each test that adds one
// removes it. A message handler is installed for the whole run to count one exact log line.
class NamedHook : public DevHook {
public:
    explicit NamedHook(QStringList checks = {}) : checks_(std::move(checks)) {}
    // Counts the call before looking at the entry, so a call for another entry shows up in the
    // counter too. Only "checks" gets a list; other names get an empty Var.
    engine::Var call(const QString& entry, const engine::Var&) override
    {
        ++calls;
        if (entry != QLatin1String("checks")) return engine::Var();
        engine::Array out;
        for (const QString& c : checks_) out << engine::Var(c);
        return engine::Var(out);
    }
    int calls = 0;

private:
    QStringList checks_;
};

// Counts the lines the gate prints about an ignored --plain.
int g_plain_lines = 0;
// Holds the handler that was active before, both to pass other messages on and to put it back at
// the end.
QtMessageHandler g_previous = nullptr;
// Compares the whole text, so a change of wording in the gate makes the rows that expect one line
// fail. The counted line is swallowed; other messages go to the earlier handler if there was one.
void count_lines(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (msg == QLatin1String("--plain is ignored in a release build: it connects with TLS")) ++g_plain_lines;
    else if (g_previous) g_previous(type, ctx, msg);
}

}  // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { g_previous = qInstallMessageHandler(count_lines); }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }

    // The match is exact and case-sensitive. Whatever is not "Android" or "Web" becomes "desktop",
    // including "android", "iOS" and the empty name.
    void wire_name_for_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("word");
        QTest::newRow("Android") << "Android" << "android";
        QTest::newRow("Web") << "Web" << "web";
        QTest::newRow("android other case") << "android" << "desktop";
        QTest::newRow("WEB other case") << "WEB" << "desktop";
        QTest::newRow("iOS") << "iOS" << "desktop";
        QTest::newRow("Linux") << "Linux" << "desktop";
        QTest::newRow("Windows") << "Windows" << "desktop";
        QTest::newRow("empty") << "" << "desktop";
    }

    void wire_name_for()
    {
        QFETCH(QString, os);
        QFETCH(QString, word);
        QCOMPARE(Platform::wire_name_for(os), word);
    }

    // Phone, touch and fingers are separate answers, and several rows exist because they differ.
    void devices_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("browser_mobile");
        QTest::addColumn<bool>("touchscreen");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("touch");
        QTest::addColumn<bool>("fingers");
        QTest::addColumn<QString>("word");

        QTest::newRow("desktop") << "Linux" << false << false << false << QStringList() << false << false << false << "desktop";
        // A native desktop ignores its touchscreen for all three answers; --touch in the next row
        // turns on fingers alone.
        QTest::newRow("desktop with a touchscreen") << "Windows" << false << false << true << QStringList() << false << false << false << "desktop";
        QTest::newRow("desktop with --touch") << "Linux" << false << false << false << QStringList{"--touch"} << false << false << true << "desktop";
        QTest::newRow("desktop with --touch=1 is no touch flag") << "Linux" << false << false << false << QStringList{"--touch=1"} << false << false << false << "desktop";
        QTest::newRow("native Android") << "Android" << false << false << false << QStringList() << true << true << true << "android";
        // A phone by every answer, yet its wire word is "desktop", so the word must not be used to
        // detect phones.
        QTest::newRow("native iOS") << "iOS" << false << false << false << QStringList() << true << true << true << "desktop";
        QTest::newRow("web on a phone, touch reported") << "Web" << true << true << true << QStringList() << true << true << true << "web";
        // A mobile browser counts as fingers first even when it reports no touch.
        QTest::newRow("web on a phone, no touch reported") << "Web" << true << true << false << QStringList() << true << false << true << "web";
        // The reverse case: touch is available, but a desktop browser is not treated as fingers
        // first.
        QTest::newRow("web on a desktop with a touchscreen") << "Web" << true << false << true << QStringList() << false << true << false << "web";
        QTest::newRow("web on a desktop") << "Web" << true << false << false << QStringList() << false << false << false << "web";
    }

    void devices()
    {
        QFETCH(QString, os);
        QFETCH(bool, web);
        QFETCH(bool, browser_mobile);
        QFETCH(bool, touchscreen);
        QFETCH(QStringList, args);
        QFETCH(bool, phone);
        QFETCH(bool, touch);
        QFETCH(bool, fingers);
        QFETCH(QString, word);
        // The device is filled by hand, so the result does not depend on the machine that runs the
        // test.
        Platform::Device d;
        d.os_name = os;
        d.web = web;
        d.browser_mobile = browser_mobile;
        d.touchscreen = touchscreen;
        QCOMPARE(Platform::is_phone_on(d), phone);
        QCOMPARE(Platform::touch_available_on(d), touch);
        QCOMPARE(Platform::fingers_first_on(d, args), fingers);
        QCOMPARE(Platform::wire_name_for(d.os_name), word);
    }

    void this_machine_and_user_args()
    {
        // The tests run on a desktop build.
        QVERIFY(!Platform::is_web());
        QVERIFY(!Platform::is_phone());
        QCOMPARE(Platform::wire_name(), QString("desktop"));
        QVERIFY(Platform::headless());  // offscreen

        Platform::set_user_args(QStringList{"--touch"});
        QVERIFY(Platform::fingers_first());
        Platform::set_user_args(QStringList{});
        QVERIFY(!Platform::fingers_first());
        // nullopt removes the override, and the real command line shows through, without the
        // program name at index 0.
        Platform::set_user_args(std::nullopt);
        QCOMPARE(Platform::user_args(), QCoreApplication::arguments().mid(1));

        Platform::set_headless_override(false);
        QVERIFY(!Platform::headless());
        // Returns to detection. The override is static, so leaving it at false would reach the
        // tests that run later.
        Platform::set_headless_override(std::nullopt);
        QVERIFY(Platform::headless());
    }

    void dev_only_follows_the_build()
    {
        QCOMPARE(DevOnly::on(), engine::dev_build());
        auto hook = std::make_shared<NamedHook>();
        // Only a development build keeps hooks at all.
        QCOMPARE(DevOnly::add_hook("tools/audit", hook), engine::dev_build());
        QCOMPARE(DevOnly::script("tools/audit") != nullptr, engine::dev_build());
        // Passing false acts as a release build: the hook is not given out even if it is
        // registered.
        QVERIFY(DevOnly::script("tools/audit", false) == nullptr);
        QVERIFY(DevOnly::script("tools/missing", true) == nullptr);
        // An empty path or a null hook is refused in both kinds of build.
        QVERIFY(!DevOnly::add_hook("", hook));
        QVERIFY(!DevOnly::add_hook("tools/null", nullptr));
        DevOnly::remove_hook("tools/audit");
        QVERIFY(DevOnly::script("tools/audit", true) == nullptr);
    }

    // A path loads when the build is a development one, it starts with "debug/", it has no ".." in
    // it, and a hook is registered for it.
    void load_script_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("dev");
        QTest::addColumn<bool>("loads");
        QTest::newRow("entry in a development build") << "debug/debug_entry" << true << true;
        QTest::newRow("entry in a release build") << "debug/debug_entry" << false << false;
        QTest::newRow("canned data") << "debug/canned" << true << true;
        QTest::newRow("canned data in a release build") << "debug/canned" << false << false;
        QTest::newRow("outside the debug folder") << "tools/audit" << true << false;
        QTest::newRow("dot-dot inside the folder") << "debug/../tools/audit" << true << false;
        // The dots are searched for anywhere in the text. "sub..x" climbs no folder and is refused
        // all the same.
        QTest::newRow("dot-dot elsewhere") << "debug/sub..x" << true << false;
        QTest::newRow("folder without slash") << "debugger/x" << true << false;
        QTest::newRow("nothing registered") << "debug/missing" << true << false;
        QTest::newRow("empty path") << "" << true << false;
    }

    void load_script()
    {
        // In a release build add_hook stores nothing, so the rows that expect a hook could not
        // pass.
        if constexpr (!engine::dev_build()) QSKIP("a release build keeps no hooks to gate");
        QFETCH(QString, path);
        QFETCH(bool, dev);
        QFETCH(bool, loads);
        // Every path that the gate must refuse has a hook too, so only the gate's rules stop it.
        for (const char* p : {"debug/debug_entry", "debug/canned", "tools/audit", "debug/../tools/audit",
                              "debug/sub..x", "debugger/x"})
            DevOnly::add_hook(p, std::make_shared<NamedHook>());
        QCOMPARE(DebugGate::load_script(path, dev) != nullptr, loads);
        // Without the second argument the gate goes by the build itself, so the entry loads
        // exactly where hooks are on.
        QCOMPARE(DebugGate::load_script(QString::fromLatin1(DebugGate::ENTRY)) != nullptr, DevOnly::on());
        // Clears the registry for the next row and for checks_and_available, which starts by
        // expecting no entry.
        for (const char* p : {"debug/debug_entry", "debug/canned", "tools/audit", "debug/../tools/audit",
                              "debug/sub..x", "debugger/x"})
            DevOnly::remove_hook(p);
    }

    void release_build_has_no_hooks()
    {
        if constexpr (engine::dev_build()) QSKIP("a development build keeps hooks");
        QVERIFY(!DevOnly::add_hook("debug/debug_entry", std::make_shared<NamedHook>()));
        QVERIFY(DebugGate::load_script() == nullptr);
        QVERIFY(!DebugGate::available());
    }

    void checks_and_available()
    {
        // Without an entry: one failure sentence, whatever the build.
        QCOMPARE(DebugGate::checks(true).size(), 1);
        QCOMPARE(DebugGate::checks(false).size(), 1);
        QVERIFY(!DebugGate::available(true));
        if constexpr (engine::dev_build()) {
            auto entry = std::make_shared<NamedHook>(QStringList{"gate: a", "gate: b"});
            DevOnly::add_hook(DebugGate::ENTRY, entry);
            QVERIFY(DebugGate::available());
            QVERIFY(!DebugGate::available(false));
            QCOMPARE(DebugGate::checks(), (QStringList{"gate: a", "gate: b"}));
            // One call, although available() ran twice before: it finds the entry without calling
            // it, and checks() makes the single call.
            QCOMPARE(entry->calls, 1);
            // A release build never asks the entry.
            QCOMPARE(DebugGate::checks(false).size(), 1);
            // Still one: with false passed, the failure sentence is made without the entry.
            QCOMPARE(entry->calls, 1);
            DevOnly::remove_hook(DebugGate::ENTRY);
        }
    }

    void honour_plain_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("dev");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("lines");
        QTest::newRow("development build") << QStringList{"--plain"} << true << true << 0;
        QTest::newRow("release build") << QStringList{"--plain"} << false << false << 1;
        // The line is printed once per call, not once per flag found.
        QTest::newRow("release build, flag twice, one line") << QStringList{"--plain", "--plain"} << false << false << 1;
        QTest::newRow("no flag") << QStringList{"--touch"} << false << false << 0;
        // Only the exact text --plain counts. Even a development build answers false here, and
        // nothing is printed because no flag was seen.
        QTest::newRow("near miss") << QStringList{"--plain=1", "-plain"} << true << false << 0;
        QTest::newRow("among others") << QStringList{"--server=x:1", "--plain"} << true << true << 0;
    }

    void honour_plain()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, dev);
        QFETCH(bool, plain);
        QFETCH(int, lines);
        g_plain_lines = 0;
        QCOMPARE(DebugGate::plain_arg(args, dev), plain);
        // Both calls return the same answer, but this one alone prints. If plain_arg printed too,
        // a release row would count 2 lines instead of 1.
        QCOMPARE(DebugGate::honour_plain(args, dev), plain);
        QCOMPARE(g_plain_lines, lines);
        // The build's own answer.
        g_plain_lines = 0;
        // Without the second argument the build decides: a development build accepts the flag
        // silently, a release build refuses it and prints one line.
        QCOMPARE(DebugGate::honour_plain({"--plain"}), engine::dev_build());
        QCOMPARE(g_plain_lines, engine::dev_build() ? 0 : 1);
    }
};

// No widgets are used here, so a QCoreApplication is enough; user_args still needs it for the real
// argument list.
QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
