#pragma once
// The one settings service of the run: a single in-memory copy of the settings file that every
// part reads and writes. A change schedules a save for the end of the current pass of the event
// loop, at most one per frame while the frame loop runs, so many changes in a frame are one
// write. A save writes only what this process changed, over the file as it stands (read, apply,
// write atomically, under the file's lock), so another client on the same user folder keeps
// its keys; after it the copy holds the file as written.
// A file that exists but does not load is never overwritten; load_failed() tells, and
// take_warning() hands the player's warning out once.
//
// A setting is declared once beside the part that owns it:
//     inline const engine::Setting<bool> GOAL_CHIP{"settings", "goal_chip", true};
//     if (engine::settings().get(GOAL_CHIP)) ...
//     engine::settings().set(GOAL_CHIP, false);

#include "engine/config_file.h"
#include "engine/var.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <type_traits>

namespace engine {

// A typed entry: its section, its key and the value it has when missing or of another kind.
template <typename T>
struct Setting {
    const char* section;
    const char* key;
    T fallback;
};

class Settings : public QObject {
    Q_OBJECT
public:
    static inline const QString LOAD_WARNING =
        QStringLiteral("Settings could not be read; changes this session will not be saved.");

    // The run's settings file in the user data folder.
    static QString default_path();

    // Loads the file at once.
    explicit Settings(const QString& path = default_path(), ConfigFile::Mode mode = ConfigFile::Mode::Normal,
                      QObject* parent = nullptr);
    // Writes a change that still waits.
    ~Settings() override;

    // Makes s the instance settings() returns (nullptr: back to the fallback); returns the one
    // it replaces. The instance leaves the place by itself when destroyed.
    static Settings* install(Settings* s);
    static Settings* installed();

    // Installs a Settings for a scope and puts the previous one back after it (tests).
    class Use {
    public:
        explicit Use(Settings& s) : previous_(install(&s)) {}
        ~Use() { install(previous_); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        Settings* previous_;
    };

    const QString& path() const { return file_.path(); }
    // The file exists but did not load: the session runs on defaults and nothing is saved.
    bool load_failed() const { return file_.load_failed(); }
    // The reason of the last failed load or save; empty after a good save.
    const QString& error() const { return file_.error(); }
    // LOAD_WARNING the first time after a failed load, then empty.
    QString take_warning();

    // ---- typed entries ----
    template <typename T>
    T get(const Setting<T>& s) const
    {
        return convert(value(QString::fromUtf8(s.section), QString::fromUtf8(s.key)), s.fallback);
    }
    template <typename T>
    void set(const Setting<T>& s, const std::type_identity_t<T>& v)
    {
        set_value(QString::fromUtf8(s.section), QString::fromUtf8(s.key), Var(v));
    }
    template <typename T>
    bool has(const Setting<T>& s) const
    {
        return has(QString::fromUtf8(s.section), QString::fromUtf8(s.key));
    }
    // Drops the entry, so it reads as its fallback again.
    template <typename T>
    void reset(const Setting<T>& s)
    {
        erase(QString::fromUtf8(s.section), QString::fromUtf8(s.key));
    }

    // ---- raw values, by section and key (keys made at run time, whole sections) ----
    bool has(const QString& section, const QString& key) const { return file_.has(section, key); }
    Var value(const QString& section, const QString& key, const Var& fallback = Var()) const
    {
        return file_.get(section, key, fallback);
    }
    void set_value(const QString& section, const QString& key, const Var& v);
    bool erase(const QString& section, const QString& key);
    // Every key of a section with its value, in file order.
    Dict section(const QString& section) const;
    bool has_section(const QString& section) const { return file_.has_section(section); }
    bool erase_section(const QString& section);
    QStringList sections() const { return file_.sections(); }
    QStringList keys(const QString& section) const { return file_.keys(section); }

    // ---- saving ----
    // Whether a change waits for its save.
    bool pending() const { return dirty_; }
    // Writes a waiting change now; true when nothing waits or the write went through.
    bool flush();
    // Writes that went through since this instance was made.
    int writes() const { return writes_; }

Q_SIGNALS:
    // A value was set or erased (section, key); an erased section reports an empty key.
    void changed(const QString& section, const QString& key);
    // The first change that could not be saved because the file did not load (once per instance).
    void change_dropped();

private:
    static constexpr int RECHECK_MS = 4;

    void touch(const QString& section, const QString& key);
    void save_due();

    static bool convert(const Var& v, bool fallback) { return v.to_bool(fallback); }
    static int convert(const Var& v, int fallback) { return int(v.to_int(fallback)); }
    static qint64 convert(const Var& v, qint64 fallback) { return v.to_int(fallback); }
    static double convert(const Var& v, double fallback) { return v.to_float(fallback); }
    static QString convert(const Var& v, const QString& fallback) { return v.to_text(fallback); }
    static Var convert(const Var& v, const Var& fallback) { return v.is_null() ? fallback : v; }

    ConfigFile file_;
    // What this process changed since its copy last matched the file.
    ConfigFile::Changes changes_;
    QTimer save_timer_;
    bool dirty_ = false;
    bool warned_ = false;
    bool write_failed_ = false;
    bool dropped_told_ = false;
    int writes_ = 0;
    qint64 written_frame_ = -1;
};

// The run's settings: the installed instance, else one over default_path() made on first use.
Settings& settings();

}  // namespace engine
