/*
 * Checks how ConfigFile loads and saves, using real files in a temporary folder. A typical test
 * writes a file by hand or through a save, then loads it into a second ConfigFile, so that what is
 * compared comes from the disk and not from the first object's memory. The tests share that folder
 * and a static switch that makes saves fail; init() resets both, so no test depends on the one
 * before it. Several tests also use POSIX locks, file modes and the umask to stand in for another
 * process, a crash or a refused access.
 */
#include "engine/config_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using engine::Array;
using engine::ConfigFile;
using engine::Dict;
using engine::Var;

namespace {

// A file that cannot be opened gives a marker text instead of an empty array, so it cannot pass
// for an empty file in a comparison.
QByteArray read_all(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// A failed check in here returns from this helper only. The calling test is marked as failed but
// runs on.
void write_all(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Equal values of the same kinds, dictionaries in the same key order.
bool identical(const Var& a, const Var& b)
{
    // Kinds are compared before values, so a 1.0 that came back as the integer 1 is a difference
    // whatever == says about the two.
    if (a.kind() != b.kind())
        return false;
    if (a.is_array()) {
        if (a.array().size() != b.array().size())
            return false;
        for (qsizetype i = 0; i < a.array().size(); ++i) {
            if (!identical(a.array()[i], b.array()[i]))
                return false;
        }
        return true;
    }
    if (a.is_dict()) {
        // The key lists are compared in order, so z, a and a, z differ. Once they match, each key
        // looked up below exists on both sides.
        if (a.dict().keys() != b.dict().keys())
            return false;
        for (const QString& k : a.dict().keys()) {
            if (!identical(a.dict().value(k), b.dict().value(k)))
                return false;
        }
        return true;
    }
    return a == b;
}

// The mask drops the file type bits and keeps the permission bits. A failed stat gives 0, which
// matches none of the modes expected below. Links are followed, so the mode is that of the target.
mode_t file_mode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

}  // namespace

class TestConfig : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run and is deleted together with the test object.
    QTemporaryDir dir_;
    QString path(const QString& name = QStringLiteral("settings.cfg")) const { return dir_.filePath(name); }

private Q_SLOTS:
    // Qt Test calls this before each test function and, where there is a data table, before each
    // row.
    void init()
    {
        QVERIFY(dir_.isValid());
        // This removes the folder itself as well as its content, so it has to be made again at the
        // same path.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        // The switch is static and outlives a ConfigFile. A test that stopped while it was on
        // would otherwise make the saves of later tests fail.
        ConfigFile::set_fail_before_replace(false);
    }

    void save_keeps_other_sections_and_order()
    {
        write_all(path(),
                  "; written by hand\n"
                  "[login]\n"
                  "name=\"ada\"\n"
                  "age=31\n"
                  "\n"
                  "# keys of the map\n"
                  "[map]\n"
                  "zoom=1.5\n"
                  "layers={\"b\":1,\"a\":2}\n"
                  "[ui]\n"
                  "filter=\"all\"\n"
                  "seen=[1,2,3]\n");
        ConfigFile cfg(path());
        QVERIFY(cfg.load());
        // An overwritten key keeps its place and a new one goes to the end of its section, hence
        // zoom, layers, grid further down.
        cfg.set("map", "zoom", 2.25);
        cfg.set("map", "grid", true);
        QVERIFY(cfg.erase("ui", "filter"));
        QVERIFY(cfg.save());

        ConfigFile again(path());
        QVERIFY(again.load());
        QCOMPARE(again.sections(), QStringList({"login", "map", "ui"}));
        QCOMPARE(again.keys("login"), QStringList({"name", "age"}));
        QCOMPARE(again.keys("map"), QStringList({"zoom", "layers", "grid"}));
        QCOMPARE(again.keys("ui"), QStringList({"seen"}));
        QVERIFY(identical(again.get("login", "name"), Var("ada")));
        QVERIFY(identical(again.get("login", "age"), Var(31)));
        QVERIFY(identical(again.get("map", "zoom"), Var(2.25)));
        // The keys of layers are b, a in the file and must not come back sorted.
        QCOMPARE(again.get("map", "layers").dict().keys(), QStringList({"b", "a"}));
        QVERIFY(identical(again.get("ui", "seen"), Var(Array{1, 2, 3})));
        QVERIFY(!again.has("ui", "filter"));
        QVERIFY(again.get("ui", "filter", Var("fallback")) == Var("fallback"));
    }

    // Each row is a value that could change its kind, precision or order on the way through the
    // text file.
    void values_round_trip_data()
    {
        QTest::addColumn<Var>("value");
        QTest::newRow("null") << Var();
        QTest::newRow("true") << Var(true);
        QTest::newRow("false") << Var(false);
        QTest::newRow("int") << Var(qint64(-42));
        // This is 2^53 + 1, which a double cannot hold: read through one, it would come back as
        // 9007199254740992.
        QTest::newRow("int64") << Var(qint64(9007199254740993LL));
        QTest::newRow("whole float") << Var(1.0);
        QTest::newRow("float") << Var(-0.1);
        QTest::newRow("big float") << Var(1e300);
        QTest::newRow("empty text") << Var(QString());
        // Line breaks, quotes and the signs of the file's own syntax must not end the value early
        // or start a new entry.
        QTest::newRow("tricky text") << Var(QStringLiteral("a=b\nc\r\n\"q\" \\ [s] ; # é\t"));
        // Text that looks like a dictionary must come back as text.
        QTest::newRow("text like json") << Var(QStringLiteral("{\"x\":1}"));
        Dict inner{{"z", 1}, {"a", 2.0}, {"m", Array{Var(), "t", false}}};
        QTest::newRow("dict order") << Var(Dict{{"k", inner}, {"b", Dict()}, {"a", Array()}});
        QTest::newRow("array") << Var(Array{1, 1.0, "1", Array{Dict{{"y", 0}}}});
    }

    void values_round_trip()
    {
        QFETCH(Var, value);
        ConfigFile cfg(path());
        // The neighbours on both sides show that the value neither swallows the next line nor
        // spills into it. If the check at the end fails, the raw file is printed.
        cfg.set("s", "before", 1);
        cfg.set("s", "v", value);
        cfg.set("s", "after", 2);
        QVERIFY(cfg.save());
        ConfigFile again(path());
        QVERIFY(again.load());
        QCOMPARE(again.keys("s"), QStringList({"before", "v", "after"}));
        QVERIFY2(identical(again.get("s", "v"), value), read_all(path()).constData());
    }

    void odd_keys_round_trip()
    {
        // Written bare, most of these would be read as something else: a split at the wrong =, a
        // header, a comment, or two lines. The padded and the empty key must survive as well, so
        // trimming has to spare them.
        const QStringList keys{"a=b", " padded ", "[not a section]", ";not a comment", "#nor this",
                               "\"quoted\"", "line\nbreak", QString(), "plain_key"};
        ConfigFile cfg(path());
        for (int i = 0; i < keys.size(); ++i)
            cfg.set("odd", keys[i], i);
        QVERIFY(cfg.save());
        ConfigFile again(path());
        QVERIFY(again.load());
        QCOMPARE(again.sections(), QStringList({"odd"}));
        QCOMPARE(again.keys("odd"), keys);
        // Each key holds its own index, so swapped keys show up. The fallback -1 is no valid index
        // and cannot hide a missing number.
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(again.get("odd", keys[i]).to_int(-1), i);
    }

    // Input as an editor may leave it: a byte order mark, CRLF line ends, spaces around keys and
    // values, and text without quotes.
    void lenient_lines()
    {
        write_all(path(),
                  "\xEF\xBB\xBFtop=1\r\n"
                  "[s]\r\n"
                  "  name = plain words  \r\n"
                  "empty=\n"
                  "n= 7 \n");
        ConfigFile cfg(path());
        QVERIFY(cfg.load());
        QVERIFY(!cfg.load_failed());
        // The byte order mark must not become part of the first key. Keys ahead of the first
        // header belong to the section with the empty name.
        QVERIFY(identical(cfg.get("", "top"), Var(1)));
        // A value that does not parse is taken as trimmed text, while the 7 below, also trimmed,
        // becomes an integer.
        QVERIFY(identical(cfg.get("s", "name"), Var("plain words")));
        QVERIFY(identical(cfg.get("s", "empty"), Var(QString())));
        QVERIFY(identical(cfg.get("s", "n"), Var(7)));
        // Keys without a section stay ahead of every header.
        cfg.set("t", "x", 1);
        // This key is set after section t exists. Written at the end of the file, it would be read
        // back as a key of t, so the save has to put it next to top.
        cfg.set("", "late", 2);
        QVERIFY(cfg.save());
        QVERIFY(read_all(path()).startsWith("top=1\nlate=2\n\n[s]\n"));
        ConfigFile again(path());
        QVERIFY(again.load());
        QCOMPARE(again.keys(""), QStringList({"top", "late"}));
        QCOMPARE(again.sections(), QStringList({"", "s", "t"}));
    }

    // A missing file is no failure: load() succeeds with no sections, and saving stays allowed.
    // The save makes both missing folders, deep and er.
    void missing_file_loads_empty_and_save_creates_folders()
    {
        const QString p = path("deep/er/remember.cfg");
        ConfigFile cfg(p);
        QVERIFY(cfg.load());
        QVERIFY(!cfg.load_failed());
        QVERIFY(cfg.sections().isEmpty());
        cfg.set("remember", "name", "ada");
        QVERIFY(cfg.save());
        ConfigFile again(p);
        QVERIFY(again.load());
        QCOMPARE(again.get("remember", "name").to_text(), QStringLiteral("ada"));
    }

    void failed_load_never_overwrites_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("unreadable");
        // The byte E9 followed by a quote is not valid UTF-8.
        QTest::newRow("not utf-8") << QByteArray("[s]\nname=\"caf\xE9\"\n") << false;
        // The length is given because the text would otherwise end at the NUL: 4 bytes of header,
        // 4 of k=1, the NUL and a line feed make 10.
        QTest::newRow("nul byte") << QByteArray("[s]\nk=1\n\0\n", 10) << false;
        QTest::newRow("garbage line") << QByteArray("[s]\nk=1\nthis is not a setting\n") << false;
        QTest::newRow("open header") << QByteArray("[s\nk=1\n") << false;
        QTest::newRow("broken quoted key") << QByteArray("[s]\n\"open=1\n") << false;
        QTest::newRow("no permission") << QByteArray("[s]\nk=1\n") << true;
    }

    // After a failed load the object refuses to save, so a file it could not understand is never
    // replaced by the little it has in memory. Only a load that succeeds lifts this.
    void failed_load_never_overwrites()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, unreadable);
        if (unreadable && ::geteuid() == 0)
            QSKIP("file permissions do not bind the superuser");
        write_all(path(), bytes);
        // The owner may still write, so the file could be overwritten; only reading it fails.
        if (unreadable)
            QVERIFY(QFile::setPermissions(path(), QFileDevice::WriteOwner));

        ConfigFile cfg(path());
        QString error;
        QVERIFY(!cfg.load(&error));
        QVERIFY(cfg.load_failed());
        QVERIFY(!error.isEmpty());
        // Nothing is kept from a partly good file, even where k=1 stands before the bad line.
        QVERIFY(cfg.sections().isEmpty());
        // Setting a value does not lift the refusal, and the refused save leaves load_failed() as
        // it was.
        cfg.set("s", "k", 2);
        QVERIFY(!cfg.save(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(cfg.load_failed());

        // Read access has to be back before the bytes can be compared.
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(read_all(path()), bytes);

        // Once the file is mended, a load succeeds and saving works again.
        write_all(path(), "[s]\nk=1\n");
        QVERIFY(cfg.load());
        QVERIFY(!cfg.load_failed());
        cfg.set("s", "k", 3);
        QVERIFY(cfg.save());
        QCOMPARE(read_all(path()), QByteArray("[s]\nk=3\n"));
    }

    void crash_before_replace_keeps_old_file()
    {
        ConfigFile cfg(path(), ConfigFile::Mode::Private);
        cfg.set("layout", "state", Dict{{"desk", Array{1, 2, 3}}});
        cfg.set("ui", "x", "old");
        QVERIFY(cfg.save());
        const QByteArray old = read_all(path());

        cfg.set("ui", "x", QString(100000, u'n'));
        // The save now fails just before the new file would take the old one's place, with the
        // temporary already written.
        ConfigFile::set_fail_before_replace(true);
        QString error;
        QVERIFY(!cfg.save(&error));
        // Switched off at once, since the save after the simulated crash has to go through.
        ConfigFile::set_fail_before_replace(false);
        QVERIFY(!error.isEmpty());
        QCOMPARE(read_all(path()), old);
        // The half-done save is left beside it, as a crash leaves it, readable by the owner
        // alone, and so is the lock file of the saves.
        const QStringList files = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        // The three are the settings file, its lock file and the one temporary.
        QCOMPARE(files.size(), 3);
        QVERIFY(files.contains("settings.cfg"));
        QVERIFY(files.contains(".settings.cfg.lock"));
        for (const QString& f : files)
            QCOMPARE(file_mode(dir_.filePath(f)), mode_t(0600));

        // A new object stands for the next start of the program. It must see the old value, and
        // the leftovers must not get in the way of its save.
        ConfigFile after_crash(path());
        QVERIFY(after_crash.load());
        QCOMPARE(after_crash.get("ui", "x").to_text(), QStringLiteral("old"));
        after_crash.set("ui", "y", 1);
        QVERIFY(after_crash.save());
        ConfigFile again(path());
        QVERIFY(again.load());
        QCOMPARE(again.keys("ui"), QStringList({"x", "y"}));
        QCOMPARE(again.keys("layout"), QStringList({"state"}));
    }

    // Temporaries left by saves that died are removed at the next load. While a save of
    // another process holds the lock, a fresh one may be its own and stays until it is stale;
    // with the lock free every one goes. Files of other names stay.
    void load_removes_stale_temporaries()
    {
        // The test plays the other process here. A flock belongs to the open file description, so
        // this one also blocks a separate open of the lock file within the same process.
        const int holder = ::open(QFile::encodeName(ConfigFile::lock_path(path())).constData(),
                                  O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(holder >= 0);
        // LOCK_NB makes the test fail instead of hang if the lock is already taken.
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
        write_all(path(), "[ui]\nx=1\n");
        const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
        // The time is set after the content, because writing would renew it.
        const auto left = [&](const QString& name, const QDateTime& when) {
            write_all(path(name), "[ui]\nx=2\n");
            QFile f(path(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        };
        // The ending of a temporary is six letters or digits. These three are an hour old, which
        // counts as stale, so they go even while the lock is held.
        for (const char* name : {".settings.cfg.a1B2c3", ".settings.cfg.ZZZZZZ", ".settings.cfg.000000"})
            left(name, old);
        left(".settings.cfg.fresh1", QDateTime::currentDateTimeUtc());
        // Near misses that must stay although they are old: another file's temporary, an ending of
        // seven characters, and a name without the leading dot.
        left(".other.cfg.a1B2c3", old);
        left(".settings.cfg.toolong", old);
        left("settings.cfg.a1B2c3", old);
        ConfigFile cfg(path());
        QVERIFY(cfg.load());
        // The leftovers all hold x=2, so a 1 shows that the load read the real file.
        QCOMPARE(cfg.get("ui", "x").to_int(), 1);
        QStringList files = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        QCOMPARE(files, QStringList({".other.cfg.a1B2c3", ".settings.cfg.fresh1", ".settings.cfg.lock",
                                     ".settings.cfg.toolong", "settings.cfg", "settings.cfg.a1B2c3"}));
        // The save ends (or dies): the next start removes the fresh orphan too.
        ::close(holder);
        // Closing the only descriptor released the lock, so age no longer protects the fresh
        // temporary.
        QVERIFY(cfg.load());
        QVERIFY(!QFile::exists(path(".settings.cfg.fresh1")));
        // Also with no lock file at all (no save of this kind ran here).
        QVERIFY(QFile::remove(ConfigFile::lock_path(path())));
        left(".settings.cfg.fresh2", QDateTime::currentDateTimeUtc());
        QVERIFY(cfg.load());
        QVERIFY(!QFile::exists(path(".settings.cfg.fresh2")));
        // Also when the file itself is missing.
        QVERIFY(QFile::remove(path()));
        left(".settings.cfg.q9q9q9", old);
        QVERIFY(cfg.load());
        QVERIFY(!QFile::exists(path(".settings.cfg.q9q9q9")));
    }

    // Saving through a symbolic link must change the file it points to. Replacing the path as
    // given would put a plain file where the link was and leave real.cfg old.
    void normal_mode_keeps_access_and_links()
    {
        write_all(path("real.cfg"), "[s]\nk=1\n");
        QVERIFY(QFile::setPermissions(path("real.cfg"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ReadGroup | QFileDevice::WriteGroup));
        QVERIFY(QFile::link(path("real.cfg"), path("link.cfg")));
        ConfigFile cfg(path("link.cfg"));
        QVERIFY(cfg.load());
        cfg.set("s", "k", 2);
        QVERIFY(cfg.save());
        QVERIFY(QFileInfo(path("link.cfg")).isSymLink());
        QCOMPARE(read_all(path("real.cfg")), QByteArray("[s]\nk=2\n"));
        // Read and write for owner and group, as set above: the new content must not fall back to
        // default permissions.
        QCOMPARE(file_mode(path("real.cfg")), mode_t(0660));
    }

    void unwritable_folder_keeps_old_file()
    {
        if (::geteuid() == 0)
            QSKIP("folder permissions do not bind the superuser");
        ConfigFile cfg(path());
        cfg.set("s", "k", 1);
        QVERIFY(cfg.save());
        const QByteArray old = read_all(path());
        // Without write access to the folder no new file can be made in it. The save has to report
        // this and leave the old content whole.
        QVERIFY(QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        cfg.set("s", "k", 2);
        const bool saved = cfg.save();
        // Access is restored before the checks, because a failed check returns at once and init()
        // could then not empty the folder.
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!saved);
        QCOMPARE(read_all(path()), old);
    }

    // A private save must give mode 0600 both to a file it creates and to one that was readable by
    // others, here 0644.
    void private_mode_is_owner_only()
    {
        const mode_t old_mask = ::umask(0);  // a file created 0666 would show as such
        ConfigFile fresh(path("remember.cfg"), ConfigFile::Mode::Private);
        fresh.set("remember", "token", "secret");
        // The umask holds for the whole process, so the results of the saves are kept and checked
        // after it is put back.
        const bool saved_fresh = fresh.save();

        write_all(path("existing.cfg"), "[guest]\nname=\"g\"\n");
        QVERIFY(QFile::setPermissions(path("existing.cfg"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        ConfigFile existing(path("existing.cfg"), ConfigFile::Mode::Private);
        QVERIFY(existing.load());
        existing.set("guest", "token", "secret");
        const bool saved_existing = existing.save();
        ::umask(old_mask);

        QVERIFY(saved_fresh);
        QVERIFY(saved_existing);
        QCOMPARE(file_mode(path("remember.cfg")), mode_t(0600));
        QCOMPARE(file_mode(path("existing.cfg")), mode_t(0600));
        // Qt also reports flags for the current user next to those of owner, group and others. The
        // mask leaves them out, so the comparison sees only the file's own mode.
        const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(path("remember.cfg")) & all, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "test_config.moc"
