#pragma once
// Sectioned key-value settings file: "[section]" headers and "key=value" lines whose values
// are JSON texts of Var. Saved through a temporary file beside the target that then replaces it,
// under a lock file beside it, so saves of several processes never cross. A new file is
// readable and writable by the owner alone.

#include "engine/var.h"

#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace engine {

class ConfigFile {
public:
    // Normal: a new file is owner-only, an existing one keeps its access. Private: always
    // readable and writable by the owner alone.
    enum class Mode { Normal, Private };

    // What one copy changed since it last matched the file: keys set or erased, and whole
    // sections erased (and filled again).
    struct Changes {
        QSet<QPair<QString, QString>> keys;
        QSet<QString> sections;
        bool empty() const { return keys.isEmpty() && sections.isEmpty(); }
        void clear() {
            keys.clear();
            sections.clear();
        }
    };

    ConfigFile() = default;
    explicit ConfigFile(const QString& path, Mode mode = Mode::Normal);

    const QString& path() const { return path_; }
    void set_path(const QString& path) { path_ = path; }
    Mode mode() const { return mode_; }
    void set_mode(Mode mode) { mode_ = mode; }

    // Reads the file. A missing file is an empty, successful load. A file that exists but
    // cannot be read or parsed fails: the content is emptied and load_failed() holds until
    // the next successful load, and save() refuses, so the file on disk is never lost.
    bool load(QString* error = nullptr);
    // Reads the content from bytes as load() reads the file's (the file is not touched).
    bool load_bytes(const QByteArray& bytes, QString* error = nullptr);
    bool load_failed() const { return load_failed_; }
    const QString& error() const { return error_; }

    bool has_section(const QString& section) const;
    bool has(const QString& section, const QString& key) const;
    Var get(const QString& section, const QString& key, const Var& fallback = Var()) const;
    void set(const QString& section, const QString& key, const Var& value);
    bool erase(const QString& section, const QString& key);
    bool erase_section(const QString& section);
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    void clear();

    // Writes every section. False (with the reason) when the last load failed on an existing
    // file or when writing or replacing fails; the old file then stays whole.
    bool save(QString* error = nullptr);
    // Writes only what changes names over the file as it stands: under the lock it reads the
    // file again, applies this copy's value of every key named (erasing those this copy lacks)
    // and of every section named, writes the result and takes it as this copy. A key another
    // process changed since is kept. False (with the reason) as save(), and when the file on
    // disk no longer loads.
    bool save_changes(const Changes& changes, QString* error = nullptr);

    // The lock file a save of path holds: ".<name>.lock" beside the file the path names.
    static QString lock_path(const QString& path);

    // The text that save() writes. Keys before any section header live in the unnamed
    // section "" (written first, without a header); a value that is not JSON loads as text.
    QByteArray serialize() const { return serialize(data_); }
    static QByteArray serialize(const Dict& data);

    // Test seam: while set, save() stops after writing the temporary file, as a crash before
    // the replace would, and fails; the target stays as it was.
    static void set_fail_before_replace(bool fail);

private:
    static bool parse(const QByteArray& bytes, const QString& name, Dict& out, QString& why);
    bool write_file(const QByteArray& bytes, QString& why) const;

    QString path_;
    Mode mode_ = Mode::Normal;
    Dict data_;  // section -> Dict of key -> value, in file order
    bool load_failed_ = false;
    QString error_;
};

}  // namespace engine
