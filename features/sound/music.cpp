#include "sound/music.h"

#include "engine/node.h"
#include "engine/paths.h"
#include "sound/sfx.h"
#include "sound/voice_lines.h"

#include <QFile>

#include <algorithm>
#include <cmath>

Music::Music(std::function<bool(const QString& rel)> file_exists, QObject* parent)
    : MusicPlayer(parent), exists_(std::move(file_exists))
{
    if (!exists_) exists_ = [](const QString& rel) {
        return QFile::exists(QStringLiteral(":/") + rel) || QFile::exists(engine::content_dir() + QLatin1Char('/') + rel);
    };
    setObjectName(QStringLiteral("music"));
    engine::Groups::add(this, QString::fromLatin1(GROUP));
}

QString Music::track_for(const QString& key, bool mixed, const std::function<bool(const QString&)>& pair_built)
{
    struct Row {
        const char* key;
        const char* basic;
        const char* tier;
    };
    static const Row ROWS[] = {{"tier-1", "calm", "t1"},   {"tutorial", "calm", "t1"},   {"tier-2", "drift", "t2"},
                               {"tier-3", "drift", "t3"},  {"tier-4", "patrol", "t4"},   {"tier-5", "pursuit", "t5"},
                               {"tier-6", "pursuit", "t6"}};
    for (const Row& r : ROWS)
        if (key == QLatin1String(r.key)) {
            const QString tier = QString::fromLatin1(r.tier);
            return (mixed && pair_built && pair_built(tier)) ? tier : QString::fromLatin1(r.basic);
        }
    if (key.startsWith(QLatin1String("rift-"))) return QStringLiteral("rift");
    if (key.startsWith(QLatin1String("titan-"))) return QStringLiteral("pursuit");
    return QStringLiteral("drift");
}

QString Music::file_key(const QString& key, bool mixed, const std::function<bool(const QString&)>& pair_built)
{
    if (key == QLatin1String("rift") && mixed && pair_built && pair_built(QStringLiteral("rift_aaa"))) return QStringLiteral("rift_aaa");
    return key;
}

bool Music::has_pair(const QString& key) const { return exists_(QStringLiteral("assets/music/%1_calm.ogg").arg(key)); }

double Music::front_db(double p) { return SILENT_DB + (TARGET_DB - SILENT_DB) * std::sqrt(std::clamp(p, 0.0, 1.0)); }

double Music::back_db(double p)
{
    const double q = std::clamp(p, 0.0, 1.0);
    return TARGET_DB + (SILENT_DB - TARGET_DB) * q * q;
}

Sfx* Music::_sfx()
{
    if (!sfx_) sfx_ = qobject_cast<Sfx*>(engine::Groups::first(Sfx::GROUP));
    return sfx_;
}

void Music::_bed(const QString& bed)
{
    bed_ = bed;
    if (Sfx* s = _sfx()) s->ambience(muted_ ? QString() : bed);
}

void Music::_switch(const QString& key)
{
    if (key == current_) return;
    current_ = key;
    // A new track starts on its calm layer.
    drive_ = 0.0;
}

void Music::play_title()
{
    _bed(QString());
    if (current_ == QLatin1String("launch")) return;
    _switch(QStringLiteral("title"));
}

void Music::play_launch()
{
    _bed(QString());
    if (muted_ || !exists_(QStringLiteral("assets/intro/login_music.ogg"))) _switch(QStringLiteral("title"));
    else _switch(QStringLiteral("launch"));
}

void Music::skip_launch(double)
{
    if (current_ == QLatin1String("launch")) _switch(QStringLiteral("title"));
}

void Music::play_layer(const QString& key, bool docked)
{
    _switch(track_for(key, true, [this](const QString& k) { return has_pair(k); }));
    _bed(VoiceLines::bed_for(docked));
    if (docked) combat_ = false;
}

void Music::set_combat(bool on) { combat_ = on; }

void Music::stop()
{
    _bed(QString());
    _switch(QString());
}

void Music::set_muted(bool on)
{
    if (muted_ == on) return;
    muted_ = on;
    // The beds follow the Music slider.
    _bed(bed_);
}

void Music::tick(double delta)
{
    const double step = std::max(delta, 0.0) / DRIVE_FADE_S;
    drive_ = std::clamp(drive_ + (combat_ ? step : -step), 0.0, 1.0);
}
