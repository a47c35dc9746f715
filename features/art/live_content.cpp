/*
 * Serves text content by kind from three places in turn: memory, a cache file holding the last
 * server version, and the file shipped with the build. The first read of a kind goes through
 * _load, which fills _data and _hash and marks the kind in _loaded. An update takes two steps in a
 * fixed order: wanted compares the server's hashes with the current ones and notes the differing
 * kinds in _asked, then store accepts content for those kinds only. A scene reset empties all four
 * containers, while the cache files stay on disk and are read again on the next use.
 */
#include "art/live_content.h"

#include "engine/json.h"
#include "engine/paths.h"
#include "kit/kit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

using engine::Dict;
using engine::Var;

namespace {

const bool g_scene_reset = Kit::on_scene_reset(&LiveContent::_reset);

}  // namespace

namespace {

// This table decides which kinds exist: a kind without an entry gets nullptr, which known turns
// into a refusal in _load, _cache_path and store.
const char* shipped_file(const QString& kind)
{
    if (kind == QLatin1String("help")) return "help/topics.json";
    if (kind == QLatin1String("notes")) return "help/patch_notes.json";
    if (kind == QLatin1String("gear")) return "help/gear_guide.json";
    return nullptr;
}

bool known(const QString& kind) { return shipped_file(kind) != nullptr; }

// The file's bytes, or nothing when it is missing, unreadable or larger than the bound.
std::optional<QByteArray> read_bounded(const QString& path)
{
    if (path.isEmpty()) return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // The extra 1024 bytes leave room for the hashes and key names that store writes around a body
    // of up to MAX_BYTES.
    if (f.size() > LiveContent::MAX_BYTES + 1024) return std::nullopt;
    return f.readAll();
}

}  // namespace

QString LiveContent::_bundled_path(const QString& kind)
{
    const char* file = shipped_file(kind);
    return file ? engine::content_path(QString::fromLatin1(file)) : QString();
}

QString LiveContent::_cache_path(const QString& kind)
{
    if (!known(kind)) return QString();
    return engine::user_path(QStringLiteral("%1/%2.json").arg(QLatin1String(CACHE_DIR), kind));
}

QString LiveContent::_bundled_hash(const QString& kind)
{
    const auto bytes = read_bounded(_bundled_path(kind));
    if (!bytes) return QString();
    return QString::fromLatin1(QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex().left(16));
}

Var LiveContent::bundled_data(const QString& kind)
{
    const auto bytes = read_bounded(_bundled_path(kind));
    if (!bytes) return Var();
    auto parsed = engine::json::parse(*bytes);
    return parsed ? *parsed : Var();
}

void LiveContent::_load(const QString& kind)
{
    // The kind is marked as loaded with empty values first, so a failed read gives empty content
    // and is not tried again until _reset.
    _loaded.insert(kind);
    _data.insert(kind, Dict());
    _hash.insert(kind, QString());
    if (!known(kind)) return;
    const QString shipped = _bundled_hash(kind);
    if (const auto bytes = read_bounded(_cache_path(kind))) {
        const auto cache = engine::json::parse_object(*bytes);
        // The cache counts only while its "bundled" hash equals that of the file shipped now; a
        // build with a changed file falls through to its own copy.
        if (cache && cache->value(QStringLiteral("data")).is_dict()
            && cache->value(QStringLiteral("bundled")).is_text()
            && cache->value(QStringLiteral("bundled")).text() == shipped) {
            _data.insert(kind, cache->value(QStringLiteral("data")).dict());
            _hash.insert(kind, cache->get_text(QStringLiteral("hash")));
            return;
        }
    }
    const Var file = bundled_data(kind);
    if (file.is_dict()) {
        _data.insert(kind, file.dict());
        _hash.insert(kind, shipped);
    }
}

Dict LiveContent::data(const QString& kind)
{
    if (!_loaded.contains(kind)) _load(kind);
    return _data.value(kind);
}

QString LiveContent::current_hash(const QString& kind)
{
    if (!_loaded.contains(kind)) _load(kind);
    return _hash.value(kind);
}

QStringList LiveContent::wanted(const Var& versions)
{
    QStringList out;
    if (!versions.is_dict()) return out;
    for (const QString& kind : KINDS) {
        const Var& v = versions.get(kind);
        if (!v.is_text() || v.text().isEmpty()) continue;
        // current_hash loads the kind if needed, so a valid cached version is not asked for again.
        if (v.text() == current_hash(kind)) continue;
        out.append(kind);
        _asked.insert(kind);
    }
    return out;
}

bool LiveContent::store(const QString& kind, const QString& code, const Dict& content)
{
    if (!known(kind) || !_asked.contains(kind)) return false;
    const QByteArray body = engine::json::write(Var(content));
    if (body.size() > MAX_BYTES) return false;
    // One ask covers one store: a second call for the kind is refused until wanted names it again.
    // Content refused above for its size leaves the ask open.
    _asked.remove(kind);
    // Without this mark the next data call would run _load and overwrite the new content.
    _loaded.insert(kind);
    _data.insert(kind, content);
    _hash.insert(kind, code);

    Dict cache;
    cache.insert(QStringLiteral("hash"), Var(code));
    cache.insert(QStringLiteral("bundled"), Var(_bundled_hash(kind)));
    cache.insert(QStringLiteral("data"), Var(content));
    const QString path = _cache_path(kind);
    if (path.isEmpty()) return true;
    // A folder or file that cannot be written is skipped: the content still serves from memory.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return true;
    // QSaveFile writes to a temporary file and replaces the old cache only on commit, so an
    // interrupted write leaves the earlier cache whole.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(engine::json::write(Var(cache)));
        out.commit();
    }
    return true;
}

void LiveContent::_reset()
{
    _data.clear();
    _hash.clear();
    _loaded.clear();
    _asked.clear();
}
