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

// The temporary files that saves of target leave beside it when they die before the replace
// (".<name>.XXXXXX"); those untouched for STALE_AFTER_S seconds belong to no save in progress.
void remove_stale_temporaries(const QString& target)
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
        if (!random || f.lastModified().toUTC().secsTo(now) < STALE_AFTER_S)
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
    if (!path_.isEmpty())
        remove_stale_temporaries(target_of(path_));
    const QFileInfo info(path_);
    if (!info.exists() && !info.isSymLink()) {
        load_failed_ = false;
        return true;
    }
    QFile file(path_);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1: %2").arg(path_, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Cannot read %1: %2").arg(path_, file.errorString()));
    if (bytes.contains('\0'))
        return fail(QStringLiteral("%1 is not a text file").arg(path_));

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return fail(QStringLiteral("%1 is not UTF-8 text").arg(path_));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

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
                return fail(QStringLiteral("%1: line %2 is not a section header").arg(path_).arg(line_no));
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
                return fail(QStringLiteral("%1: line %2 has a broken key").arg(path_).arg(line_no));
            key = parsed->to_text();
            rest = line.mid(len).trimmed();
            if (!rest.startsWith(u'='))
                return fail(QStringLiteral("%1: line %2 has no '='").arg(path_).arg(line_no));
            rest = rest.mid(1);
        } else {
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0)
                return fail(QStringLiteral("%1: line %2 has no '='").arg(path_).arg(line_no));
            key = line.left(eq).trimmed().toString();
            if (key.isEmpty())
                return fail(QStringLiteral("%1: line %2 has no key").arg(path_).arg(line_no));
            rest = line.mid(eq + 1);
        }
        const QString value_text = rest.trimmed().toString();
        // A value that is not JSON (a hand edit) is kept as its text.
        std::optional<Var> value = json::parse(value_text.toUtf8());
        data.ref(section).dict_ref().insert(key, value ? std::move(*value) : Var(value_text));
    }
    data_ = std::move(data);
    load_failed_ = false;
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

QByteArray ConfigFile::serialize() const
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

bool ConfigFile::save(QString* error)
{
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

    // A symbolic link stays a link: the file it points to is the one replaced.
    const QString target = target_of(path_);
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));

    // The temporary file is created readable and writable by the owner alone.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path_, temp.errorString()));
    // Permissions are final before any content goes in, so a secret is never readable by others.
    QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (mode_ == Mode::Normal)
        perms = info.exists() ? QFile::permissions(target) : perms | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!temp.setPermissions(perms))
        return fail(QStringLiteral("Cannot set the access of %1").arg(path_));

    const QByteArray bytes = serialize();
    if (temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0)
        return fail(QStringLiteral("Cannot write %1: %2").arg(path_, temp.errorString()));
    const QString temp_name = temp.fileName();
    temp.close();
    if (g_fail_before_replace) {
        temp.setAutoRemove(false);  // as a crash would leave it
        return fail(QStringLiteral("Cannot replace %1: stopped before the replace").arg(path_));
    }
    if (std::rename(QFile::encodeName(temp_name).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        return fail(QStringLiteral("Cannot replace %1: %2").arg(path_, why));  // the temporary file goes
    }
    temp.setAutoRemove(false);
    // Make the new name durable too.
    const int dir_fd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
    error_.clear();
    return true;
}

}  // namespace engine
