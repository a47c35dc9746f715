/*
 * Loads scene files off the main thread where threads are allowed, and otherwise on it, one per
 * frame. request() answers from the cache or queues an entry; the pump's _poll(), driven by the
 * frame loop's tick, collects finished entries, caches their scenes and then emits loaded(). The
 * queue, cache, loader and pump pointer are static state without locks, so they belong to the main
 * thread; a worker gets copies of what it needs.
 */
#include "kit/scene_jobs.h"

#include "engine/frame_loop.h"
#include "engine/paths.h"
#include "kit/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace {

QHash<QString, std::weak_ptr<const Scene>>& cache()
{
    // Weak references keep no scene alive: an entry expires once the last outside holder lets go,
    // and cached() removes it at the next lookup.
    static QHash<QString, std::weak_ptr<const Scene>> held;
    return held;
}

SceneJobs::Loader& loader()
{
    static SceneJobs::Loader current = &SceneJobs::read_file;
    return current;
}

bool file_exists(const QString& file) { return !file.isEmpty() && QFileInfo(file).isFile(); }

// Runs the loader; a throwing decoder counts as a failed load.
SceneRef load_with(const SceneJobs::Loader& load, const QString& file, const QString& path)
{
    try {
        return load ? load(file, path) : SceneRef();
    } catch (const std::exception&) {
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

SceneJobs::SceneJobs(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<SceneRef>();
}

SceneRef SceneJobs::read_file(const QString& file, const QString& path)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    auto scene = std::make_shared<Scene>();
    scene->path = path;
    scene->bytes = f.readAll();
    return scene;
}

void SceneJobs::set_loader(Loader load) { loader() = load ? std::move(load) : Loader(&SceneJobs::read_file); }

QString SceneJobs::file_of(const QString& path)
{
    // The empty result fails file_exists(), so such a request ends as a failed load with a null
    // scene.
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return QString();
    return engine::content_path(path);
}

bool SceneJobs::threads_allowed()
{
#if QT_CONFIG(thread)
    return !Platform::headless();
#else
    return false;
#endif
}

SceneRef SceneJobs::cached(const QString& path)
{
    auto it = cache().find(path);
    if (it == cache().end()) return nullptr;
    SceneRef scene = it->lock();
    if (!scene) cache().erase(it);
    return scene;
}

QStringList SceneJobs::pending()
{
    QStringList out;
    for (const Request& r : _requests) out << r.path;
    return out;
}

SceneJobs* SceneJobs::_ensure_pump()
{
    if (!_pump) {
        // The application owns the pump, and the QPointer turns null if it is deleted. Requests
        // are static and outlive it, so a new pump resumes polling for them.
        _pump = new SceneJobs(QCoreApplication::instance());
        // It polls exactly when requests are pending.
        _pump->_set_polling(!_requests.empty());
    }
    return _pump;
}

SceneRef SceneJobs::request(const QString& path, bool allow_threads)
{
    // Null here means already pending, not failed; the caller hears through loaded().
    for (const Request& r : _requests)
        if (r.path == path) return nullptr;
    if (SceneRef scene = cached(path)) return scene;

    Request r;
    r.path = path;
    if (allow_threads && threads_allowed()) {
        const QString file = file_of(path);
        if (file_exists(file)) {
            r.code = OK;
            // The worker gets its own copy, so a later set_loader() cannot change the loader while
            // it runs.
            const Loader load = loader();
            r.future = QtConcurrent::run([load, file, path] { return load_with(load, file, path); });
        } else {
            // Nothing is started, but the failure still waits for the next tick instead of being
            // signalled inside request().
            r.code = FILE_NOT_FOUND;
        }
    }
    _requests.push_back(std::move(r));
    _ensure_pump()->_set_polling(true);
    return nullptr;
}

void SceneJobs::_set_polling(bool on)
{
    // Keeps a single tick connection; a second one would poll twice per frame.
    if (on == polling_) return;
    polling_ = on;
    if (on)
        tick_ = connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, [this](double) { _poll(); });
    else
        disconnect(tick_);
}

void SceneJobs::_poll()
{
    std::vector<std::pair<QString, SceneRef>> done;
    for (auto it = _requests.begin(); it != _requests.end();) {
        if (it->code == MAIN_THREAD_REQUEST) {
            // At most one load on the main thread per frame.
            const QString file = file_of(it->path);
            SceneRef scene = file_exists(file) ? load_with(loader(), file, it->path) : SceneRef();
            done.emplace_back(it->path, scene);
            it = _requests.erase(it);
            // Ends the walk, so entries behind this one wait for the next frame, even finished
            // ones.
            break;
        }
        SceneRef scene;
        if (it->code == OK) {
            if (_synchronous) it->future.waitForFinished();
            if (!it->future.isFinished()) {
                // An unfinished load does not hold up later ones, so signals may arrive out of
                // request order.
                ++it;
                continue;
            }
            if (it->future.resultCount() > 0) scene = it->future.result();
            // Loaded meanwhile by someone else: take the cached one.
            if (!scene) scene = cached(it->path);
        }
        done.emplace_back(it->path, scene);
        it = _requests.erase(it);
    }
    // Cached before any signal, so a handler that requests the same path gets the scene at once.
    // The list holds strong references, which keep the weak entries valid meanwhile.
    for (const auto& [path, scene] : done)
        if (scene) cache().insert(path, scene);
    _set_polling(!_requests.empty());
    // Reported after the walk, so a handler may ask again at once.
    QPointer<SceneJobs> self(this);
    for (const auto& [path, scene] : done) {
        // A handler may delete the pump, for instance through _reset(); the list is local and
        // survives that, but emitting needs a live object.
        if (!self) break;
        Q_EMIT loaded(path, scene);
    }
}

void SceneJobs::_reset()
{
    // Clearing a future does not stop its worker, so running loads are waited for before the state
    // is dropped.
    for (Request& r : _requests)
        if (r.code == OK) r.future.waitForFinished();
    _requests.clear();
    cache().clear();
    if (_pump) delete _pump.data();
    _pump = nullptr;
    _synchronous = false;
    loader() = &SceneJobs::read_file;
}
