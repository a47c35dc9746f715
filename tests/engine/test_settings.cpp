// The settings service: one copy shared by every part, typed entries with their fallbacks,
// restarts over the same file, a file that did not load, and writes coalesced per pass.
#include "engine/config_file.h"
#include "engine/frame_loop.h"
#include "engine/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using engine::Array;
using engine::ConfigFile;
using engine::Setting;
using engine::Settings;
using engine::Var;

namespace {

const Setting<double> LOCKED_UNTIL{"age", "locked_until", 0.0};
const Setting<QString> MOTD{"ui", "news_motd", QString()};
const Setting<bool> GOAL_CHIP{"settings", "goal_chip", true};
const Setting<int> VOLUME{"audio", "volume", 80};
const Setting<QString> DETAIL{"settings", "background_detail", QStringLiteral("calm")};

QByteArray read_all(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

void write_all(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Lets the waiting save run, as the end of a frame would.
void end_of_pass() { QCoreApplication::processEvents(); }

mode_t file_mode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path(const QString& name = QStringLiteral("settings.cfg")) const { return dir_.filePath(name); }

private Q_SLOTS:
    void init() { QFile::remove(path()); }

    // The age lock, the news drawer and the root's login save write their own sections of the
    // one copy in any order; a restart over the same file finds every one of them.
    void parts_in_any_order_survive_a_login_and_a_restart_data()
    {
        QTest::addColumn<QString>("order");  // a: age lock, n: news drawer, l: the root's login save
        QTest::newRow("age, login, news") << "aln";
        QTest::newRow("news, age, login") << "nal";
        QTest::newRow("login, news, age") << "lna";
        QTest::newRow("age, news, login, age again") << "anla";
    }
    void parts_in_any_order_survive_a_login_and_a_restart()
    {
        QFETCH(QString, order);
        write_all(path(), "[keys]\nmove=\"M\"\n");  // stored by an earlier run
        {
            Settings run(path());
            Settings::Use use(run);
            for (QChar part : order) {
                if (part == u'a') {
                    engine::settings().set(LOCKED_UNTIL, 1.9e9);
                } else if (part == u'n') {
                    engine::settings().set(MOTD, QStringLiteral("12345"));
                } else {
                    // The login keeps only its own section and leaves the rest as the others wrote it.
                    engine::settings().set_value("login", "server", Var("h.example:9770"));
                    engine::settings().set_value("login", "name", Var("Vela"));
                    QVERIFY(engine::settings().flush());
                }
                end_of_pass();
            }
        }
        Settings restart(path());
        QVERIFY(!restart.load_failed());
        QCOMPARE(restart.get(LOCKED_UNTIL), 1.9e9);
        QCOMPARE(restart.get(MOTD), QString("12345"));
        QCOMPARE(restart.value("login", "name"), Var("Vela"));
        QCOMPARE(restart.value("login", "server"), Var("h.example:9770"));
        QCOMPARE(restart.value("keys", "move"), Var("M"));
        QCOMPARE(restart.sections().size(), 4);
    }

    void typed_entries_read_their_fallbacks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("chip");
        QTest::addColumn<int>("volume");
        QTest::addColumn<QString>("detail");
        QTest::newRow("no file") << QByteArray() << true << 80 << "calm";
        QTest::newRow("stored") << QByteArray("[settings]\ngoal_chip=false\nbackground_detail=\"off\"\n[audio]\nvolume=30\n")
                                << false << 30 << "off";
        QTest::newRow("other kinds") << QByteArray("[settings]\ngoal_chip=\"no\"\nbackground_detail=3\n[audio]\nvolume=true\n")
                                     << true << 80 << "calm";
        QTest::newRow("float for an int") << QByteArray("[audio]\nvolume=42.9\n") << true << 42 << "calm";
        QTest::newRow("other section") << QByteArray("[ui]\ngoal_chip=false\nvolume=1\n") << true << 80 << "calm";
    }
    void typed_entries_read_their_fallbacks()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, chip);
        QFETCH(int, volume);
        QFETCH(QString, detail);
        if (!file.isEmpty())
            write_all(path(), file);
        Settings s(path());
        QCOMPARE(s.get(GOAL_CHIP), chip);
        QCOMPARE(s.get(VOLUME), volume);
        QCOMPARE(s.get(DETAIL), detail);
        // Set, then dropped: back to the fallback.
        s.set(VOLUME, 55);
        QCOMPARE(s.get(VOLUME), 55);
        QCOMPARE(s.value("audio", "volume"), Var(55));
        s.reset(VOLUME);
        QVERIFY(!s.has(VOLUME));
        QCOMPARE(s.get(VOLUME), 80);
    }

    // Raw access for whole sections and keys made at run time.
    void sections_and_raw_values()
    {
        Settings s(path());
        QSignalSpy changed(&s, &Settings::changed);
        s.set_value("keys", "move", Var("M"));
        s.set_value("keys", "zoom", Var(1.25));
        s.set_value("ui", "list_filter_market", Var(Array{"hull", "all"}));
        QCOMPARE(s.section("keys"), (engine::Dict{{"move", Var("M")}, {"zoom", Var(1.25)}}));
        QCOMPARE(s.keys("keys"), (QStringList{"move", "zoom"}));
        QVERIFY(s.erase_section("keys"));
        QVERIFY(!s.has_section("keys"));
        QVERIFY(!s.erase("keys", "move"));
        QCOMPARE(changed.size(), 4);
        QCOMPARE(changed.last(), (QVariantList{"keys", ""}));
        QVERIFY(s.flush());
        ConfigFile file(path());
        QVERIFY(file.load());
        QCOMPARE(file.sections(), QStringList{"ui"});
    }

    // A file that exists but does not load is never written over; the session runs on the
    // fallbacks and what it sets, and the warning is handed out once.
    void a_file_that_did_not_load_is_kept_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // empty: a folder in place of the file
        QTest::newRow("broken line") << QByteArray("[age]\nlocked_until=1900000000\nnot a setting\n");
        QTest::newRow("not UTF-8") << QByteArray("[ui]\nnews_motd=\"\xff\xfe\"\n");
        QTest::newRow("binary") << QByteArray("[ui]\n\0\0\0", 8);
        QTest::newRow("a folder") << QByteArray();
    }
    void a_file_that_did_not_load_is_kept()
    {
        QFETCH(QByteArray, bytes);
        const QString p = path(QStringLiteral("bad_%1.cfg").arg(QTest::currentDataTag()).replace(u' ', u'_'));
        if (bytes.isEmpty())
            QVERIFY(QDir().mkpath(p));
        else
            write_all(p, bytes);
        {
            Settings s(p);
            QVERIFY(s.load_failed());
            QVERIFY(!s.error().isEmpty());
            QCOMPARE(s.get(LOCKED_UNTIL), 0.0);
            s.set(LOCKED_UNTIL, 2.0e9);
            s.set(MOTD, QStringLiteral("7"));
            QCOMPARE(s.get(LOCKED_UNTIL), 2.0e9);  // this session still sees it
            QVERIFY(!s.pending());
            end_of_pass();
            QVERIFY(s.flush());
            QCOMPARE(s.writes(), 0);
            QCOMPARE(s.take_warning(), Settings::LOAD_WARNING);
            QCOMPARE(s.take_warning(), QString());
        }
        if (bytes.isEmpty())
            QVERIFY(QFileInfo(p).isDir());
        else
            QCOMPARE(read_all(p), bytes);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter(".bad_").size(), 0);
    }

    void a_good_file_has_no_warning()
    {
        write_all(path(), "[ui]\nnews_motd=\"1\"\n");
        Settings s(path());
        QVERIFY(!s.load_failed());
        QCOMPARE(s.take_warning(), QString());
    }

    // Many changes in one pass are one write of the whole file; nothing is written before the
    // pass ends, and a value set again unchanged writes nothing.
    void changes_in_one_pass_are_one_write()
    {
        Settings s(path());
        for (int i = 0; i < 100; ++i) {
            s.set(VOLUME, i);
            s.set_value("ui", QStringLiteral("list_filter_%1").arg(i % 7), Var(Array{"hull", QString::number(i)}));
        }
        s.set(GOAL_CHIP, false);
        QVERIFY(s.pending());
        QVERIFY(!QFile::exists(path()));
        end_of_pass();
        QCOMPARE(s.writes(), 1);
        QVERIFY(!s.pending());
        {
            ConfigFile file(path());
            QVERIFY(file.load());
            QCOMPARE(file.get("audio", "volume"), Var(99));
            QCOMPARE(file.get("ui", "list_filter_1"), Var(Array{"hull", "99"}));
            QCOMPARE(file.keys("ui").size(), 7);
        }
        s.set(VOLUME, 99);
        s.set(GOAL_CHIP, false);
        end_of_pass();
        QCOMPARE(s.writes(), 1);  // nothing changed
        s.set(VOLUME, 98);
        end_of_pass();
        end_of_pass();
        QCOMPARE(s.writes(), 2);
        QCOMPARE(s.get(VOLUME), 98);
    }

    // While the frame loop runs, changes on every pass of the event loop still write at most
    // once a frame. The loop runs with a long interval and the test runs its frames, so each
    // frame sees several passes however loaded the machine is.
    void running_frames_write_at_most_once_a_frame()
    {
        Settings s(path());
        engine::FrameLoop& loop = engine::FrameLoop::instance();
        loop.set_manual(false);
        loop.set_interval_ms(3600 * 1000);
        loop.start();
        QVERIFY(loop.running());
        const qint64 first = loop.frame();
        int passes = 0;
        constexpr int FRAMES = 5;
        for (int f = 0; f < FRAMES; ++f) {
            for (int p = 0; p < 6; ++p) {
                s.set(VOLUME, ++passes);
                QTest::qWait(10);  // past the settings' recheck, several passes
            }
            loop.run_frame(1.0 / 60.0);
        }
        QTest::qWait(10);
        const qint64 frames = loop.frame() - first;
        loop.stop();
        loop.set_interval_ms(16);
        QCOMPARE(frames, qint64(FRAMES));
        QVERIFY2(s.writes() >= 2 && s.writes() <= frames + 1,
                 qPrintable(QStringLiteral("%1 writes in %2 frames").arg(s.writes()).arg(frames)));
        QVERIFY(s.flush());
        QCOMPARE(Settings(path()).get(VOLUME), passes);
    }

    void a_change_waiting_is_written_on_destruction()
    {
        {
            Settings s(path());
            s.set(MOTD, QStringLiteral("42"));
        }
        Settings again(path());
        QCOMPARE(again.get(MOTD), QString("42"));
    }

    // A write that fails leaves the old file whole; the next change tries again.
    void a_failed_write_is_tried_at_the_next_change()
    {
        write_all(path(), "[ui]\nnews_motd=\"1\"\n");
        Settings s(path());
        s.set(MOTD, QStringLiteral("2"));
        ConfigFile::set_fail_before_replace(true);
        QVERIFY(!s.flush());
        ConfigFile::set_fail_before_replace(false);
        QCOMPARE(read_all(path()), QByteArray("[ui]\nnews_motd=\"1\"\n"));
        s.set(VOLUME, 5);
        QVERIFY(s.flush());
        Settings again(path());
        QCOMPARE(again.get(MOTD), QString("2"));
        QCOMPARE(again.get(VOLUME), 5);
        for (const QString& left : QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir_.filePath(left));  // the temporary file a crash would leave
    }

    // Two clients on one user folder, each with the copy it loaded: a save writes only what
    // its own process changed, so the other's keys (the age lock among them) stay, a key the
    // other changed since is kept, and what one erased is gone for both.
    void two_clients_keep_each_others_keys()
    {
        write_all(path(), "[keys]\nmove=\"M\"\n[ui]\nnews_motd=\"old\"\nfilter=\"all\"\n");
        Settings first(path());
        Settings second(path());
        first.set(LOCKED_UNTIL, 1.9e9);
        first.set(MOTD, QStringLiteral("first"));
        QVERIFY(first.flush());
        second.set(VOLUME, 30);
        QVERIFY(second.erase(QStringLiteral("ui"), QStringLiteral("filter")));
        QVERIFY(second.flush());
        // The second copy now holds the file as written.
        QCOMPARE(second.get(LOCKED_UNTIL), 1.9e9);
        first.set(GOAL_CHIP, false);
        first.set_value(QStringLiteral("keys"), QStringLiteral("fire"), Var("F"));
        QVERIFY(first.flush());
        QVERIFY(second.erase_section(QStringLiteral("keys")));
        second.set_value(QStringLiteral("keys"), QStringLiteral("zoom"), Var("Z"));
        QVERIFY(second.flush());

        Settings after(path());
        QCOMPARE(after.get(LOCKED_UNTIL), 1.9e9);
        QCOMPARE(after.get(MOTD), QString("first"));
        QCOMPARE(after.get(VOLUME), 30);
        QCOMPARE(after.get(GOAL_CHIP), false);
        QVERIFY(!after.has(QStringLiteral("ui"), QStringLiteral("filter")));
        QCOMPARE(after.keys(QStringLiteral("keys")), QStringList({"zoom"}));
    }

    // Two client processes save at the same time, each many times from the copy it loaded:
    // no save loses a key of the other, nor one this process wrote before them.
    void client_processes_saving_at_once_lose_nothing()
    {
        constexpr int COUNT = 40;
        Settings mine(path());
        mine.set(LOCKED_UNTIL, 1.9e9);
        QVERIFY(mine.flush());
        QProcess a, b;
        a.start(QStringLiteral(SETTINGS_WRITER), {path(), QStringLiteral("a"), QString::number(COUNT)});
        b.start(QStringLiteral(SETTINGS_WRITER), {path(), QStringLiteral("b"), QString::number(COUNT)});
        QVERIFY(a.waitForFinished(30000) && b.waitForFinished(30000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        // This copy, loaded before them, saves a change of its own over both.
        mine.set(MOTD, QStringLiteral("mine"));
        QVERIFY(mine.flush());
        Settings after(path());
        for (int i = 0; i < COUNT; ++i) {
            for (const char* prefix : {"a", "b"}) {
                const QString key = QString::fromLatin1(prefix) + QString::number(i);
                QVERIFY2(after.value(QStringLiteral("ui"), key) == Var(i), qPrintable(key));
            }
        }
        QCOMPARE(after.get(LOCKED_UNTIL), 1.9e9);
        QCOMPARE(after.get(MOTD), QString("mine"));
    }

    // A save that died before its replace leaves its temporary file; the next start removes
    // it however young it is, since no save of another client runs at that moment.
    void a_start_removes_an_orphan_temporary_file()
    {
        write_all(path(), "[ui]\nnews_motd=\"kept\"\n");
        write_all(path(".settings.cfg.a1B2c3"), "[ui]\nnews_motd=\"half\"\n");
        Settings s(path());
        QCOMPARE(s.get(MOTD), QString("kept"));
        QVERIFY(!QFile::exists(path(".settings.cfg.a1B2c3")));
    }

    // The file names the account: it and its temporary files are the owner's alone.
    void a_new_file_is_owner_only()
    {
        const mode_t old_mask = ::umask(0);
        {
            Settings s(path());
            s.set(MOTD, QStringLiteral("x"));
            ConfigFile::set_fail_before_replace(true);
            s.flush();
            ConfigFile::set_fail_before_replace(false);
            s.set(VOLUME, 1);
            s.flush();
        }
        ::umask(old_mask);
        const QStringList files = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(files.size() >= 2);  // the file and the temporary one a crash left, at least
        for (const QString& f : files)
            QVERIFY2(file_mode(dir_.filePath(f)) == mode_t(0600), qPrintable(f));
        for (const QString& f : files)
            QFile::remove(dir_.filePath(f));
    }

    // Asking for the run's settings before the copy over the run's file was installed is said
    // as a fault and reaches that copy: no second copy is made over the same file; a second
    // copy made by hand is said too.
    void no_second_copy_over_one_file()
    {
        qputenv("CORVAN_USER_DATA", dir_.path().toUtf8());
        Settings* was = Settings::install(nullptr);
        {
            Settings run(Settings::default_path());
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("asked for before the instance over .* was installed"));
            QCOMPARE(&engine::settings(), &run);
            engine::settings().set(MOTD, QStringLiteral("once"));
            QCOMPARE(run.get(MOTD), QStringLiteral("once"));
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("a second copy of .* was made"));
            Settings twin(Settings::default_path());
        }
        Settings::install(was);
    }

    void the_installed_instance_is_the_one_every_part_reaches()
    {
        Settings outer(path("outer.cfg"));
        Settings::Use use_outer(outer);
        QCOMPARE(&engine::settings(), &outer);
        {
            Settings inner(path("inner.cfg"));
            Settings::Use use_inner(inner);
            QCOMPARE(&engine::settings(), &inner);
            engine::settings().set(MOTD, QStringLiteral("in"));
        }
        QCOMPARE(&engine::settings(), &outer);
        QCOMPARE(outer.get(MOTD), QString());
        {
            auto gone = std::make_unique<Settings>(path("gone.cfg"));
            Settings::install(gone.get());
        }
        QVERIFY(Settings::installed() == nullptr);  // a destroyed instance leaves the place
        Settings::install(&outer);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
