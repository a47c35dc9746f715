// Scene jobs: each requested path is reported once, failures included; the cache answers at
// once; main-thread loads go one per frame.

#include "engine/frame_loop.h"
#include "kit/platform.h"
#include "kit/scene_jobs.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <atomic>

namespace {

// Records each report in three lists that grow together, so index i of heard, scenes and frames
// belongs to the same report. The scenes list also keeps the loaded scenes alive, and with them
// their cache entries.
class Listener : public QObject {
    Q_OBJECT
public:
    void on_loaded(const QString& path, SceneRef scene)
    {
        heard << path;
        scenes << scene;
        frames << engine::frame_count();
        // The isNull test matters: in Qt a null string equals an empty one, so without it a
        // listener that never set ask_again_for would ask again when the empty path is reported.
        if (!ask_again_for.isNull() && ask_again_for == path) again = SceneJobs::request(path);
    }
    QStringList heard;
    QList<SceneRef> scenes;
    QList<qint64> frames;
    QString ask_again_for;
    SceneRef again;
};

void run_frames(int n)
{
    for (int i = 0; i < n; ++i) engine::FrameLoop::instance().run_frame(1.0 / 60.0);
}

}  // namespace

// The slots share one content folder, written once, and the static state of SceneJobs and
// Platform, which is reset around each of them. The usual course is to choose where loads run,
// attach a Listener, request paths, step frames and compare what was heard.
class TestSceneJobs : public QObject {
    Q_OBJECT

private:
    QTemporaryDir content_;

    void write(const QString& rel, const QByteArray& bytes)
    {
        const QString file = content_.filePath(rel);
        // QFile does not create folders, so the parent path has to exist before the open.
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(content_.isValid());
        // The relative paths used below exist only in this temporary folder, so the content root
        // must point here before the first request.
        qputenv("CORVAN_CONTENT_DIR", content_.path().toUtf8());
        engine::FrameLoop::instance().set_manual(true);
        // The files hold plain words, not real models; read_file hands back the raw bytes, which
        // is enough to tell the scenes apart.
        write("assets/models/station.glb", "station");
        write("assets/models/rock.glb", "rock");
        write("assets/models/hull.glb", "hull");
    }

    // Qt runs this before each data row too, so a row never inherits pending paths, a loader or
    // synchronous mode from the one before.
    void init()
    {
        SceneJobs::_reset();
        Platform::set_headless_override(std::nullopt);
    }

    void cleanup()
    {
        // Some loaders capture a test's locals by reference, and those are gone once the test
        // returns. Nothing may call such a loader after this point.
        SceneJobs::_reset();
        Platform::set_headless_override(std::nullopt);
    }

    void once_per_path_data()
    {
        QTest::addColumn<bool>("threads");
        QTest::newRow("main thread") << false;
        QTest::newRow("background") << true;
    }

    // Asking twice while pending starts one load and reports once; a missing file is
    // reported with nothing.
    void once_per_path()
    {
        QFETCH(bool, threads);
        // Without a display loads run on the main thread, so the override is the reverse of the
        // threads column.
        Platform::set_headless_override(!threads);
        // Makes the background row finish within a known number of frames, with no wait on the
        // thread pool.
        SceneJobs::set_synchronous(true);
        // Atomic because the loader may run on a pool thread while the test reads the count.
        std::atomic<int> loads{0};
        SceneJobs::set_loader([&loads](const QString& file, const QString& path) {
            ++loads;
            return SceneJobs::read_file(file, path);
        });
        Listener l;
        SceneJobs::watch(&l, &Listener::on_loaded);
        SceneJobs::watch(&l, &Listener::on_loaded);  // never connected twice

        QVERIFY(!SceneJobs::request("assets/models/station.glb"));
        QVERIFY(!SceneJobs::request("assets/models/station.glb"));
        QVERIFY(!SceneJobs::request("assets/models/missing.glb"));
        // Pending paths keep the order of the requests, and the second request for the station
        // adds no entry.
        QCOMPARE(SceneJobs::pending(), (QStringList{"assets/models/station.glb", "assets/models/missing.glb"}));
        QVERIFY(SceneJobs::pump()->polling());

        // Two paths need at most two frames when loads go one per frame; the spare frames would
        // bring out a second report.
        run_frames(4);
        QCOMPARE(l.heard, (QStringList{"assets/models/station.glb", "assets/models/missing.glb"}));
        QVERIFY(l.scenes[0]);
        QCOMPARE(l.scenes[0]->bytes, QByteArray("station"));
        QCOMPARE(l.scenes[0]->path, QString("assets/models/station.glb"));
        QVERIFY(!l.scenes[1]);
        QCOMPARE(loads.load(), 1);  // the missing file is never handed to the loader
        QVERIFY(SceneJobs::pending().isEmpty());
        QVERIFY(!SceneJobs::pump()->polling());
    }

    void cached_scene_comes_back_at_once()
    {
        Listener l;
        SceneJobs::watch(&l, &Listener::on_loaded);
        SceneJobs::request("assets/models/rock.glb");
        run_frames(1);
        QCOMPARE(l.heard.size(), 1);
        // The scene now has two holders, this reference and the listener's list.
        SceneRef held = l.scenes[0];
        QVERIFY(held);

        SceneRef again = SceneJobs::request("assets/models/rock.glb");
        QCOMPARE(again.get(), held.get());
        QVERIFY(SceneJobs::pending().isEmpty());
        run_frames(2);
        QCOMPARE(l.heard.size(), 1);  // no signal follows

        // The cache holds a scene only while someone keeps it.
        l.scenes.clear();
        held.reset();
        // The list and held have let go, so again alone keeps the entry alive.
        QVERIFY(SceneJobs::cached("assets/models/rock.glb"));
        again.reset();
        QVERIFY(!SceneJobs::cached("assets/models/rock.glb"));
        // Once the last holder is gone, a request behaves like a first one: it returns nothing and
        // queues a load.
        QVERIFY(!SceneJobs::request("assets/models/rock.glb"));
        QCOMPARE(SceneJobs::pending(), QStringList{"assets/models/rock.glb"});
    }

    // Either condition is enough to keep loads on the main thread: no display, or a request that
    // does not allow threads.
    void main_thread_loads_one_per_frame_data()
    {
        QTest::addColumn<bool>("headless");
        QTest::addColumn<bool>("allow_threads");
        QTest::newRow("no display") << true << true;
        QTest::newRow("threads not allowed") << false << false;
    }

    void main_thread_loads_one_per_frame()
    {
        QFETCH(bool, headless);
        QFETCH(bool, allow_threads);
        Platform::set_headless_override(headless);
        Listener l;
        SceneJobs::watch(&l, &Listener::on_loaded);
        const qint64 start = engine::frame_count();
        for (const char* p : {"assets/models/station.glb", "assets/models/rock.glb", "assets/models/hull.glb"})
            SceneJobs::request(p, allow_threads);
        run_frames(1);
        QCOMPARE(l.heard, QStringList{"assets/models/station.glb"});
        run_frames(1);
        QCOMPARE(l.heard.size(), 2);
        run_frames(1);
        QCOMPARE(l.heard, (QStringList{"assets/models/station.glb", "assets/models/rock.glb", "assets/models/hull.glb"}));
        // All three were asked for in the same frame, so the spacing comes from the pump. With
        // start at 10 the reports land in frames 11, 12 and 13.
        QCOMPARE(l.frames, (QList<qint64>{start + 1, start + 2, start + 3}));
        for (const SceneRef& s : l.scenes) QVERIFY(s);
    }

    void background_loads_finishing_together_report_together()
    {
        Platform::set_headless_override(false);
        // The semaphore starts with no permits, so each load blocks in acquire until the test
        // releases it.
        QSemaphore gate;
        SceneJobs::set_loader([&gate](const QString& file, const QString& path) {
            gate.acquire();
            return SceneJobs::read_file(file, path);
        });
        Listener l;
        SceneJobs::watch(&l, &Listener::on_loaded);
        for (const char* p : {"assets/models/station.glb", "assets/models/rock.glb", "assets/models/hull.glb"})
            SceneJobs::request(p);
        run_frames(3);
        QVERIFY(l.heard.isEmpty());  // still in progress: nothing reported, nothing lost
        QCOMPARE(SceneJobs::pending().size(), 3);

        gate.release(3);
        // One permit per load lets all three finish, in turn if the pool has fewer threads.
        // Waiting here makes every result ready before the next frame.
        QThreadPool::globalInstance()->waitForDone();
        const qint64 frame = engine::frame_count() + 1;
        run_frames(1);
        QCOMPARE(l.heard.size(), 3);
        // Finished background loads are not spread out: one frame reports them all, unlike loads
        // on the main thread.
        QCOMPARE(l.frames, (QList<qint64>{frame, frame, frame}));
        for (const SceneRef& s : l.scenes) QVERIFY(s);
        QVERIFY(!SceneJobs::pump()->polling());
    }

    void failures_are_reported_data()
    {
        QTest::addColumn<bool>("threads");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("decoder_fails");
        QTest::newRow("no file, background") << true << "assets/models/none.glb" << false;
        QTest::newRow("no file, main thread") << false << "assets/models/none.glb" << false;
        QTest::newRow("leads outside the content") << true << "../outside.glb" << false;
        QTest::newRow("absolute path") << false << "/etc/hostname" << false;
        QTest::newRow("empty path") << true << "" << false;
        QTest::newRow("decoder fails, background") << true << "assets/models/hull.glb" << true;
        QTest::newRow("decoder throws, main thread") << false << "assets/models/hull.glb" << true;
    }

    // Every kind of failure must end the same way: one report within one frame, with the path
    // exactly as asked and no scene, and nothing left in the cache.
    void failures_are_reported()
    {
        QFETCH(bool, threads);
        QFETCH(QString, path);
        QFETCH(bool, decoder_fails);
        Platform::set_headless_override(!threads);
        SceneJobs::set_synchronous(true);
        if (decoder_fails) {
            SceneJobs::set_loader([threads](const QString&, const QString&) -> SceneRef {
                if (threads) return nullptr;
                // The exception is thrown inside run_frame, so it has to be caught there and
                // turned into a failed report.
                throw std::runtime_error("bad scene");
            });
        }
        Listener l;
        SceneJobs::watch(&l, &Listener::on_loaded);
        QVERIFY(!SceneJobs::request(path));
        run_frames(1);
        QCOMPARE(l.heard, QStringList{path});
        QVERIFY(!l.scenes[0]);
        QVERIFY(!SceneJobs::cached(path));
        // The extra frames would show a failed path being tried or reported again.
        run_frames(2);
        QCOMPARE(l.heard.size(), 1);
    }

    void a_handler_may_ask_again()
    {
        Listener l;
        l.ask_again_for = "assets/models/station.glb";
        SceneJobs::watch(&l, &Listener::on_loaded);
        SceneJobs::request("assets/models/station.glb");
        run_frames(1);
        QCOMPARE(l.heard.size(), 1);
        // This holds only if the scene is in the cache before the handlers are called.
        QCOMPARE(l.again.get(), l.scenes[0].get());  // from the cache, at once
        run_frames(2);
        // A request answered from the cache queues nothing, so the handler is not called a second
        // time and cannot loop.
        QCOMPARE(l.heard.size(), 1);
    }

    void a_freed_pump_is_made_again()
    {
        SceneJobs::request("assets/models/rock.glb");
        QPointer<SceneJobs> first = SceneJobs::pump();
        QVERIFY(first);
        // The pending request must outlive the pump object, since the new pump is expected to
        // finish it.
        delete first.data();
        Listener l;
        // The listener is attached after the delete, because connections to a destroyed QObject go
        // with it.
        SceneJobs::watch(&l, &Listener::on_loaded);
        QVERIFY(SceneJobs::pump());
        QVERIFY(SceneJobs::pump()->polling());  // requests were pending
        run_frames(1);
        QCOMPARE(l.heard, QStringList{"assets/models/rock.glb"});
    }
};

// QTEST_MAIN gives the test an application object and event loop support; the moc include below
// supplies the meta-object code for both classes declared here.
QTEST_MAIN(TestSceneJobs)
#include "test_scene_jobs.moc"
