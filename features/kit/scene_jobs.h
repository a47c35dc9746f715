#pragma once
// Background loading of 3D scene files. A request either comes back from the scene cache at
// once or is reported later, exactly once, through loaded(); one pump polls the pending
// loads once per frame while any are pending.

#include <QByteArray>
#include <QFuture>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A loaded scene file. A decoder may derive from it to carry what it parsed.
class Scene {
public:
    virtual ~Scene() = default;
    QString path;      // the path it was asked for
    QByteArray bytes;  // the file's content
};
using SceneRef = std::shared_ptr<const Scene>;
Q_DECLARE_METATYPE(SceneRef)

class SceneJobs : public QObject {
    Q_OBJECT
public:
    // A request to be loaded on the main thread.
    static constexpr int MAIN_THREAD_REQUEST = -1;
    // Result codes of a started background load.
    static constexpr int OK = 0;
    static constexpr int FILE_NOT_FOUND = 7;

    // Reads the scene at a file path; null when it cannot. Runs on worker threads, so it must
    // touch no shared state.
    using Loader = std::function<SceneRef(const QString& file, const QString& path)>;

    // Connects slot of receiver to loaded(); never twice for the same slot.
    template <class R>
    static void watch(R* receiver, void (R::*slot)(const QString&, SceneRef))
    {
        connect(_ensure_pump(), &SceneJobs::loaded, receiver, slot, Qt::UniqueConnection);
    }

    // A pending path: nothing, and nothing new starts. A cached scene: returned at once (no
    // signal follows). Otherwise the request is recorded and the scene arrives via loaded().
    static SceneRef request(const QString& path, bool allow_threads = true);

    // The scene the cache holds for path (held while anyone keeps it), or null.
    static SceneRef cached(const QString& path);
    // The file of a path: inside the shipped content, empty when it leads outside.
    static QString file_of(const QString& path);
    // Whether background loads can run in this build and run.
    static bool threads_allowed();

    static SceneJobs* _ensure_pump();
    static SceneJobs* pump() { return _pump; }
    // Pending requests, in the order asked.
    static QStringList pending();
    bool polling() const { return polling_; }

    // The decoder of scene files (the default reads the file's bytes).
    static void set_loader(Loader loader);
    static SceneRef read_file(const QString& file, const QString& path);
    // Tests: the pump waits for each background load instead of reading its status.
    static void set_synchronous(bool on) { _synchronous = on; }
    // Tests and scene reloads: drops every request, the cache and the pump.
    static void _reset();

Q_SIGNALS:
    // One per finished request: the path asked for and the scene, or null when it failed.
    void loaded(const QString& path, SceneRef scene);

private:
    explicit SceneJobs(QObject* parent = nullptr);
    void _set_polling(bool on);
    void _poll();

    struct Request {
        QString path;
        int code = MAIN_THREAD_REQUEST;
        QFuture<SceneRef> future;
    };

    // The pump and the requests live with the scene (Kit::reset_scene drops them).
    static inline QPointer<SceneJobs> _pump;
    static inline std::vector<Request> _requests;
    static inline bool _synchronous = false;

    bool polling_ = false;
    QMetaObject::Connection tick_;
};
