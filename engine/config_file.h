#pragma once
// Sectioned key-value settings file: "[section]" headers and "key=value" lines whose values
// are JSON texts of Var. Saved through a temporary file beside the target that then replaces it.

#include "engine/var.h"

#include <QString>
#include <QStringList>

namespace engine {

class ConfigFile {
public:
    enum class Mode { Normal, Private };  // Private: readable and writable by the owner alone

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

    // The text that save() writes. Keys before any section header live in the unnamed
    // section "" (written first, without a header); a value that is not JSON loads as text.
    QByteArray serialize() const;

    // Test seam: while set, save() stops after writing the temporary file, as a crash before
    // the replace would, and fails; the target stays as it was.
    static void set_fail_before_replace(bool fail);

private:
    QString path_;
    Mode mode_ = Mode::Normal;
    Dict data_;  // section -> Dict of key -> value, in file order
    bool load_failed_ = false;
    QString error_;
};

}  // namespace engine
