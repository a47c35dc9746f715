// Live content: shipped files and their hash, wanted kinds, the store and its cache.
#include "engine/json.h"
#include "art/live_content.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using engine::Dict;
using engine::Var;

namespace {

// A QVERIFY that fails in here returns from the helper alone, so the test that called it runs on
// without the file.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The first 16 hex digits of SHA-256, which are the first 8 bytes of the digest. The tests compare
// this with LiveContent::current_hash for shipped files, so the two must be cut to the same
// length.
QString hash16(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

// Builds the table of kind to hash that LiveContent::wanted takes, in the same shape in which the
// tests let a server name its versions.
Var versions(std::initializer_list<std::pair<QString, Var>> items) { return Var(Dict(items)); }

}  // namespace

// Each test works with two folders, one for the shipped files and one for the cache, and with what
// LiveContent holds in memory. fresh_run() replaces all three; restart() drops only the memory, so
// whatever a test still finds afterwards was read from disk.
class LiveContentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> content_;
    // Replacing the pointer destroys the old QTemporaryDir, which removes its folder and with it
    // the cache of the test before.
    std::unique_ptr<QTemporaryDir> user_;
    // Kept as raw bytes because the expected hash is taken over the file exactly as written; a
    // change of spacing alone would change it.
    const QByteArray help_ = R"({"home":"welcome","topics":{"welcome":{"title":"Help","body":"Hi"}},"categories":[]})";
    const QByteArray gear_ = R"({"slots":[{"key":"weapon","label":"Weapon"}]})";

    // A fresh run: new folders, the shipped files, nothing in memory.
    void fresh_run()
    {
        // Both folders are new and both variables set before the reset, so the first read of a
        // test finds its own files. The notes file is left out on purpose, as the tests need one
        // known kind without shipped content.
        content_ = std::make_unique<QTemporaryDir>();
        user_ = std::make_unique<QTemporaryDir>();
        qputenv("CORVAN_CONTENT_DIR", content_->path().toUtf8());
        qputenv("CORVAN_USER_DATA", user_->path().toUtf8());
        write(content_->filePath("help/topics.json"), help_);
        write(content_->filePath("help/gear_guide.json"), gear_);
        LiveContent::_reset();
    }
    // The same build started again: memory forgotten, files kept.
    void restart() { LiveContent::_reset(); }

private Q_SLOTS:
    void init() { fresh_run(); }

    void shipped_file_and_hash()
    {
        QCOMPARE(LiveContent::data("help").get_text("home"), QString("welcome"));
        QCOMPARE(LiveContent::current_hash("help"), hash16(help_));
        QCOMPARE(LiveContent::current_hash("help").size(), 16);
        // The notes file is missing from this build.
        QVERIFY(LiveContent::data("notes").empty());
        // A kind without a file has an empty hash and empty data, while bundled_data answers null,
        // just as it does for the unknown kind "other".
        QCOMPARE(LiveContent::current_hash("notes"), QString());
        QVERIFY(LiveContent::bundled_data("notes").is_null());
        QVERIFY(LiveContent::bundled_data("other").is_null());
    }

    // A kind is wanted when the server names a hash other than the one held. Lists, unknown kinds
    // and hashes that are no text ask for nothing and raise no error.
    void wanted_kinds_data()
    {
        QTest::addColumn<Var>("versions");
        QTest::addColumn<QStringList>("expected");
        const QString shipped = hash16(help_);
        QTest::newRow("shipped hash") << versions({{"help", Var(shipped)}}) << QStringList();
        QTest::newRow("new help, empty notes") << versions({{"help", Var("abc")}, {"notes", Var("")}}) << QStringList{"help"};
        QTest::newRow("not a dictionary") << Var(engine::Array{Var("help")}) << QStringList();
        QTest::newRow("unknown kinds only") << versions({{"maps", Var("x1")}}) << QStringList();
        // The server names gear before notes, but the answer has notes first: the order is
        // LiveContent's own and not that of the message.
        QTest::newRow("bundled order") << versions({{"gear", Var("g2")}, {"notes", Var("n2")}}) << QStringList{"notes", "gear"};
        QTest::newRow("hash not a text") << versions({{"help", Var(7)}}) << QStringList();
    }
    void wanted_kinds()
    {
        // This local hides the helper function of the same name for the rest of the test.
        QFETCH(Var, versions);
        QFETCH(QStringList, expected);
        QCOMPARE(LiveContent::wanted(versions), expected);
    }

    void store_serves_at_once_and_after_a_restart()
    {
        // The ask must come first, because store() accepts only a kind that wanted() has asked
        // for.
        QCOMPARE(LiveContent::wanted(versions({{"gear", Var("g-77")}})), QStringList{"gear"});
        // Differs from the shipped gear file on purpose: no slots here, one slot there. The last
        // check of this test counts 1 and so proves that bundled_data did not pick up the stored
        // copy.
        const Dict content{{"slots", Var(engine::Array{})}, {"grades", Var(engine::Array{Var("Rare")})}};
        QVERIFY(LiveContent::store("gear", "g-77", content));
        QCOMPARE(LiveContent::data("gear"), content);
        QCOMPARE(LiveContent::current_hash("gear"), QString("g-77"));
        QVERIFY(QFile::exists(user_->filePath("live_content/gear.json")));

        // Memory is gone from here on, so the same content and the same hash must come from
        // live_content/gear.json in the user folder.
        restart();
        QCOMPARE(LiveContent::data("gear"), content);
        QCOMPARE(LiveContent::current_hash("gear"), QString("g-77"));
        // The server naming the held version asks nothing.
        QVERIFY(LiveContent::wanted(versions({{"gear", Var("g-77")}})).isEmpty());
        // The shipped file is still the shipped file.
        QCOMPARE(LiveContent::bundled_data("gear").get("slots").size(), 1);
    }

    void cache_of_another_build_is_ignored()
    {
        LiveContent::wanted(versions({{"gear", Var("g-77")}}));
        QVERIFY(LiveContent::store("gear", "g-77", Dict{{"slots", Var(engine::Array{})}}));
        // A new shipped file stands for a new build. The stored copy has no grades and the new
        // file has one, so a count of 1 shows that the cache was passed over and the shipped file
        // read.
        write(content_->filePath("help/gear_guide.json"), R"({"slots":[],"grades":["Common"]})");
        restart();
        QCOMPARE(LiveContent::data("gear").get_array("grades").size(), 1);
        QCOMPARE(LiveContent::current_hash("gear"), hash16(R"({"slots":[],"grades":["Common"]})"));
    }

    void corrupt_cache_is_passed_over_data()
    {
        QTest::addColumn<QByteArray>("cache");
        QTest::newRow("not json") << QByteArray("{oops");
        QTest::newRow("not an object") << QByteArray("[1]");
        // This row has every field of a cache file and is wrong only in "data". The "B" is a mark
        // that the test swaps for the real hash of the shipped help file, so the cache cannot be
        // turned down merely for belonging to another build.
        QTest::newRow("data not an object") << QByteArray("{\"hash\":\"h\",\"bundled\":\"B\",\"data\":[1]}");
    }
    void corrupt_cache_is_passed_over()
    {
        QFETCH(QByteArray, cache);
        // The first two rows hold no "B" and pass through unchanged.
        cache.replace("\"B\"", ("\"" + hash16(help_) + "\"").toUtf8());
        // Written before this test's first call for data, so that call meets the damaged cache and
        // has to fall back to the shipped file and its hash.
        write(user_->filePath("live_content/help.json"), cache);
        QCOMPARE(LiveContent::data("help").get_text("home"), QString("welcome"));
        QCOMPARE(LiveContent::current_hash("help"), hash16(help_));
    }

    void store_refuses_what_was_not_asked_for()
    {
        // An unknown kind: nothing changes, no file.
        LiveContent::wanted(versions({{"maps", Var("m")}}));
        // Naming an unknown kind in wanted() does not count as an ask, so the store is refused and
        // not even the cache folder is created.
        QVERIFY(!LiveContent::store("maps", "m", Dict{{"a", Var(1)}}));
        QVERIFY(LiveContent::data("maps").empty());
        QVERIFY(!QFileInfo::exists(user_->filePath("live_content")));
        // A known kind the client never asked for.
        QVERIFY(!LiveContent::store("help", "h2", Dict{{"home", Var("x")}}));
        QCOMPARE(LiveContent::data("help").get_text("home"), QString("welcome"));
        // One answer per ask.
        LiveContent::wanted(versions({{"help", Var("h2")}}));
        // This store uses up the ask for help. The next one is refused, and "home" keeps the value
        // "x" from this one.
        QVERIFY(LiveContent::store("help", "h2", Dict{{"home", Var("x")}}));
        QVERIFY(!LiveContent::store("help", "h3", Dict{{"home", Var("y")}}));
        QCOMPARE(LiveContent::data("help").get_text("home"), QString("x"));
    }

    void oversized_content_is_refused()
    {
        // Asks first, so that the refusal below is due to the size and not to a missing ask.
        LiveContent::wanted(versions({{"notes", Var("n9")}}));
        // The text alone is MAX_BYTES characters of one byte each in UTF-8; the key, quotes and
        // braces around it take the content over the limit.
        Dict big{{"notes", Var(QString(LiveContent::MAX_BYTES, u'x'))}};
        QVERIFY(!LiveContent::store("notes", "n9", big));
        QVERIFY(LiveContent::data("notes").empty());
    }

    void shipped_content_of_the_project_parses()
    {
        qunsetenv("CORVAN_CONTENT_DIR");
        // Reads the project's real files. The user folder is still the empty one from init(), so
        // no cached copy can stand in for them.
        qputenv("CORVAN_CONTENT_DIR", QByteArray(CORVAN_SOURCE_DIR));
        LiveContent::_reset();
        const Dict help = LiveContent::data("help");
        // The start page must be a topic that exists. The loop below asks the same of each topic
        // id listed in a category and prints the id that has no topic.
        QVERIFY(help.get_dict("topics").contains(help.get_text("home")));
        for (const Var& cat : help.get_array("categories")) {
            for (const Var& id : cat.get_array("topics")) QVERIFY2(help.get_dict("topics").contains(id.text()), qPrintable(id.text()));
        }
        QVERIFY(!LiveContent::data("notes").get_array("notes").isEmpty());
        const Dict gear = LiveContent::data("gear");
        QCOMPARE(gear.get_array("slots").first().get_text("key"), QString("weapon"));
        // The entries of "lines" are found by one joined key, with a bar between its two words.
        QVERIFY(gear.get_array("slots").first().get("lines").has("raiders|Common"));
    }
};

QTEST_GUILESS_MAIN(LiveContentTest)
#include "live_content_test.moc"
