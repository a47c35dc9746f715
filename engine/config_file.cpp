#include "engine/config_file.h"

#include "engine/json.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

bool g_fail_before_replace = false;

// A key that the plain "key=value" form would not read back the same is written as a JSON
// string.
bool key_needs_quotes(const QString& key)
{
    if (key.isEmpty())
        return true;
    const QChar first = key.front();
    if (first == u'[' || first == u';' || first == u'#' || first == u'"')
        return true;
    if (first.isSpace() || key.back().isSpace())
        return true;
    for (QChar c : key) {
        if (c == u'=' || c == u'\n' || c == u'\r' || c == QChar(0))
            return true;
    }
    return false;
}

// Length of the JSON string that starts at text[0] ('"'), including both quotes; 0 when it
// does not end on this line.
qsizetype json_string_length(QStringView text)
{
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == u'\\')
            ++i;
        else if (text[i] == u'"')
            return i + 1;
    }
    return 0;
}

// The file a path names, through a symbolic link, as save() replaces it.
QString target_of(const QString& path)
{
    const QFileInfo link(path);
    return link.isSymLink() ? link.symLinkTarget() : link.absoluteFilePath();
}

// The lock file of saves of target: held (flock) while a save writes its temporary file and
// replaces the target, so saves of several processes run one after the other. The lock goes
// with the holder, also when it dies; the file itself stays.
class SaveLock {
public:
    static constexpr int WAIT_MS = 3000;

    explicit SaveLock(const QString& target) : path_(ConfigFile::lock_path(target)) {}
    ~SaveLock() { release(); }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Whether the lock file exists: no save of this kind ever ran beside the target otherwise.
    bool exists() const { return QFileInfo::exists(path_); }
    // Takes the lock (making the lock file, owner-only, when missing), waiting up to wait_ms for
    // a save of another process to end.
    bool take(int wait_ms)
    {
        if (fd_ < 0)
            fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0)
            return false;
        for (int waited = 0;; waited += 5) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return false;
            if (waited >= wait_ms)
                return false;
            ::usleep(5000);
        }
    }
    void release()
    {
        if (fd_ < 0)
            return;
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }

private:
    QString path_;
    int fd_ = -1;
};

// The temporary files that saves of target leave beside it when they die before the replace
// (".<name>.XXXXXX"). With no save running (idle: the lock was free), every one is an orphan;
// otherwise only those untouched for STALE_AFTER_S seconds are.
void remove_stale_temporaries(const QString& target, bool idle)
{
    constexpr qint64 STALE_AFTER_S = 10;
    const QFileInfo info(target);
    const QString prefix = QStringLiteral(".") + info.fileName() + QStringLiteral(".");
    QDir dir(info.absolutePath());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo& f : dir.entryInfoList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.isSymLink() || !f.isFile() || f.ownerId() != ::getuid())
            continue;
        const QString tail = f.fileName().mid(prefix.size());
        const bool random = std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
        if (!random || (!idle && f.lastModified().toUTC().secsTo(now) < STALE_AFTER_S))
            continue;
        QFile::remove(f.absoluteFilePath());
    }
}

bool valid_section_name(const QString& section)
{
    return !section.contains(u'\n') && !section.contains(u'\r') && !section.contains(QChar(0));
}

}  // namespace

ConfigFile::ConfigFile(const QString& path, Mode mode) : path_(path), mode_(mode) {}

void ConfigFile::set_fail_before_replace(bool fail)
{
    g_fail_before_replace = fail;
}

QString ConfigFile::lock_path(const QString& path)
{
    const QFileInfo info(target_of(path));
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

bool ConfigFile::parse(const QByteArray& bytes, const QString& name, Dict& out, QString& why)
{
    if (bytes.contains('\0')) {
        why = QStringLiteral("%1 is not a text file").arg(name);
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        why = QStringLiteral("%1 is not UTF-8 text").arg(name);
        return false;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    auto fail = [&](const QString& reason) {
        why = reason;
        return false;
    };
    Dict data;
    QString section;  // keys before any section header belong to the unnamed section ""
    int line_no = 0;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        ++line_no;
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#')
            continue;
        if (line.front() == u'[') {
            if (line.size() < 3 || line.back() != u']')
                return fail(QStringLiteral("%1: line %2 is not a section header").arg(name).arg(line_no));
            section = line.mid(1, line.size() - 2).toString();
            if (!data.contains(section))
                data.insert(section, Dict());
            continue;
        }
        QString key;
        QStringView rest;
        if (line.front() == u'"') {
            const qsizetype len = json_string_length(line);
            std::optional<Var> parsed;
            if (len > 0)
                parsed = json::parse(line.left(len).toUtf8());
            if (!parsed || !parsed->is_text())
                return fail(QStringLiteral("%1: line %2 has a broken key").arg(name).arg(line_no));
            key = parsed->to_text();
            rest = line.mid(len).trimmed();
            if (!rest.startsWith(u'='))
                return fail(QStringLiteral("%1: line %2 has no '='").arg(name).arg(line_no));
            rest = rest.mid(1);
        } else {
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0)
                return fail(QStringLiteral("%1: line %2 has no '='").arg(name).arg(line_no));
            key = line.left(eq).trimmed().toString();
            if (key.isEmpty())
                return fail(QStringLiteral("%1: line %2 has no key").arg(name).arg(line_no));
            rest = line.mid(eq + 1);
        }
        const QString value_text = rest.trimmed().toString();
        // A value that is not JSON (a hand edit) is kept as its text.
        std::optional<Var> value = json::parse(value_text.toUtf8());
        data.ref(section).dict_ref().insert(key, value ? std::move(*value) : Var(value_text));
    }
    out = std::move(data);
    return true;
}

namespace {

// What a read of path found.
enum class Read { Missing, Loaded, Failed };

Read read_file(const QString& path, QByteArray& bytes, QString& why)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return Read::Missing;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return Read::Failed;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        why = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return Read::Failed;
    }
    return Read::Loaded;
}

}  // namespace

bool ConfigFile::load(QString* error)
{
    auto fail = [&](const QString& why) {
        data_.clear();
        load_failed_ = true;
        error_ = why;
        if (error)
            *error = why;
        return false;
    };

    data_.clear();
    error_.clear();
    if (!path_.isEmpty()) {
        // A save that holds the lock may be writing its temporary file right now.
        const QString target = target_of(path_);
        SaveLock lock(target);
        const bool idle = !lock.exists() || lock.take(0);
        remove_stale_temporaries(target, idle);
    }
    QByteArray bytes;
    QString why;
    switch (read_file(path_, bytes, why)) {
    case Read::Missing:
        load_failed_ = false;
        return true;
    case Read::Failed:
        return fail(why);
    case Read::Loaded:
        break;
    }
    Dict data;
    if (!parse(bytes, path_, data, why))
        return fail(why);
    data_ = std::move(data);
    load_failed_ = false;
    return true;
}

bool ConfigFile::load_bytes(const QByteArray& bytes, QString* error)
{
    QString why;
    Dict data;
    if (!parse(bytes, path_, data, why)) {
        data_.clear();
        load_failed_ = true;
        error_ = why;
        if (error)
            *error = why;
        return false;
    }
    data_ = std::move(data);
    load_failed_ = false;
    error_.clear();
    return true;
}

bool ConfigFile::has_section(const QString& section) const
{
    return data_.contains(section);
}

bool ConfigFile::has(const QString& section, const QString& key) const
{
    return data_.value(section).dict().contains(key);
}

Var ConfigFile::get(const QString& section, const QString& key, const Var& fallback) const
{
    const Dict& keys = data_.value(section).dict();
    if (!keys.contains(key))
        return fallback;
    return keys.value(key);
}

void ConfigFile::set(const QString& section, const QString& key, const Var& value)
{
    if (!valid_section_name(section)) {
        qWarning("ConfigFile: section name with a line break ignored");
        return;
    }
    data_.ref(section).dict_ref().insert(key, value);
}

bool ConfigFile::erase(const QString& section, const QString& key)
{
    if (!data_.contains(section))
        return false;
    return data_.ref(section).dict_ref().erase(key);
}

bool ConfigFile::erase_section(const QString& section)
{
    return data_.erase(section);
}

QStringList ConfigFile::sections() const
{
    return data_.keys();
}

QStringList ConfigFile::keys(const QString& section) const
{
    return data_.value(section).dict().keys();
}

void ConfigFile::clear()
{
    data_.clear();
}

QByteArray ConfigFile::serialize(const Dict& data_)
{
    QByteArray out;
    auto write_keys = [&out](const Dict& keys) {
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            const QString& key = it->first;
            if (key_needs_quotes(key))
                out += json::write(Var(key));
            else
                out += key.toUtf8();
            out += '=';
            out += json::write(it->second);
            out += '\n';
        }
    };
    // The unnamed section has no header, so it goes first.
    if (data_.contains(QString()))
        write_keys(data_.value(QString()).dict());
    bool first = !data_.contains(QString()) || data_.value(QString()).dict().empty();
    for (auto it = data_.begin(); it != data_.end(); ++it) {
        if (it->first.isEmpty())
            continue;
        if (!first)
            out += '\n';
        first = false;
        out += '[';
        out += it->first.toUtf8();
        out += "]\n";
        write_keys(it->second.dict());
    }
    return out;
}

bool ConfigFile::write_file(const QByteArray& bytes, QString& why) const
{
    // A symbolic link stays a link: the file it points to is the one replaced.
    const QString target = target_of(path_);
    const QFileInfo info(target);

    // The temporary file is created readable and writable by the owner alone, and a new file
    // stays so; an existing one keeps its access (Normal) or becomes owner-only (Private).
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open()) {
        why = QStringLiteral("Cannot write %1: %2").arg(path_, temp.errorString());
        return false;
    }
    // Permissions are final before any content goes in, so a secret is never readable by others.
    QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (mode_ == Mode::Normal && info.exists())
        perms = QFile::permissions(target);
    if (!temp.setPermissions(perms)) {
        why = QStringLiteral("Cannot set the access of %1").arg(path_);
        return false;
    }
    if (temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0) {
        why = QStringLiteral("Cannot write %1: %2").arg(path_, temp.errorString());
        return false;
    }
    const QString temp_name = temp.fileName();
    temp.close();
    if (g_fail_before_replace) {
        temp.setAutoRemove(false);  // as a crash would leave it
        why = QStringLiteral("Cannot replace %1: stopped before the replace").arg(path_);
        return false;
    }
    if (std::rename(QFile::encodeName(temp_name).constData(), QFile::encodeName(target).constData()) != 0) {
        why = QStringLiteral("Cannot replace %1: %2").arg(path_, QString::fromLocal8Bit(std::strerror(errno)));
        return false;  // the temporary file goes
    }
    temp.setAutoRemove(false);
    // Make the new name durable too.
    const int dir_fd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
    return true;
}

bool ConfigFile::save(QString* error)
{
    return save_changes(Changes{}, error);
}

bool ConfigFile::save_changes(const Changes& changes, QString* error)
{
    // Empty changes (save()): the whole of this copy replaces the file.
    const bool whole = changes.empty();
    auto fail = [&](const QString& why) {
        error_ = why;
        if (error)
            *error = why;
        return false;
    };
    if (load_failed_)
        return fail(QStringLiteral("Not saving %1: it did not load, and saving would lose it").arg(path_));
    if (path_.isEmpty())
        return fail(QStringLiteral("No settings file path"));
    const QString target = target_of(path_);
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));

    SaveLock lock(target);
    if (!lock.take(SaveLock::WAIT_MS))
        return fail(QStringLiteral("Cannot lock %1: another save holds it").arg(path_));

    Dict merged;
    if (whole) {
        merged = data_;
    } else {
        QByteArray bytes;
        QString why;
        switch (read_file(path_, bytes, why)) {
        case Read::Missing: break;
        case Read::Failed: return fail(QStringLiteral("Not saving %1: %2").arg(path_, why));
        case Read::Loaded:
            if (!parse(bytes, path_, merged, why))
                return fail(QStringLiteral("Not saving %1: it no longer loads (%2)").arg(path_, why));
            break;
        }
        // Whole sections first, then single keys, in this copy's order; keys this copy lacks go.
        for (const QString& section : changes.sections)
            merged.erase(section);
        for (auto s = data_.begin(); s != data_.end(); ++s) {
            const bool whole_section = changes.sections.contains(s->first);
            if (whole_section && !merged.contains(s->first))
                merged.insert(s->first, Dict());
            const Dict& keys = s->second.dict();
            for (auto k = keys.begin(); k != keys.end(); ++k) {
                if (whole_section || changes.keys.contains({s->first, k->first}))
                    merged.ref(s->first).dict_ref().insert(k->first, k->second);
            }
        }
        for (const auto& [section, key] : changes.keys) {
            if (!has(section, key) && merged.contains(section))
                merged.ref(section).dict_ref().erase(key);
        }
    }
    QString why;
    if (!write_file(serialize(merged), why))
        return fail(why);
    data_ = std::move(merged);
    error_.clear();
    return true;
}

}  // namespace engine
