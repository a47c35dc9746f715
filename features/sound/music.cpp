/*
 * Plays the background music through two stream players that swap roles at a switch: the front one
 * takes the new track while the back one fades out. The public calls choose a key and pass it to
 * _switch, which resets the playback state and marks the track as waiting. _attach then loads and
 * starts it, and tick retries that while the files are being read. tick also moves the crossfade
 * and the blend between a track's calm and drive layers, so it has to run regularly. Muting stops
 * the sound but keeps the chosen key, so play can resume.
 */
#include "sound/music.h"

#include "engine/node.h"
#include "engine/paths.h"
#include "sound/sfx.h"
#include "sound/voice_lines.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// Packed resources win over a file of the same path in the content folder. A file that cannot be
// opened gives empty bytes, which _ready records as failed.
QByteArray read_file(const QString& rel)
{
    const QString packed = QStringLiteral(":/") + rel;
    QFile f(QFile::exists(packed) ? packed : engine::content_dir() + QLatin1Char('/') + rel);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace

Music::Music(Options options, QObject* parent) : MusicPlayer(parent), o_(std::move(options))
{
    if (!o_.file_exists) o_.file_exists = [](const QString& rel) {
        return QFile::exists(QStringLiteral(":/") + rel) || QFile::exists(engine::content_dir() + QLatin1Char('/') + rel);
    };
    if (!o_.read) o_.read = read_file;
    setObjectName(QStringLiteral("music"));
    engine::Groups::add(this, QString::fromLatin1(GROUP));
    // The sound node may not exist yet, in which case this makes nothing; _switch and _attach try
    // again.
    _players();
}

Music::Music(std::function<bool(const QString& rel)> file_exists, QObject* parent)
    : Music(Options{std::move(file_exists), {}, false, nullptr, -1}, parent)
{
}

Music::~Music()
{
    for (auto& p : players_)
        if (p) p->stop();
}

// Makes both players or neither, and does nothing once they exist. Code that has found a front
// player can therefore use the back one without a check.
void Music::_players()
{
    if (players_[0]) return;
    engine::AudioMixer* mixer = o_.mixer;
    int voice = o_.voice;
    if (!mixer) {
        Sfx* s = _sfx();
        if (!s) return;
        mixer = &s->mixer();
        voice = Sfx::MUSIC;
        // The players go with the sound node's mixer.
        connect(s, &QObject::destroyed, this, [this] {
            players_[0].reset();
            players_[1].reset();
        });
    }
    for (int i = 0; i < 2; ++i) {
        // The players start two voices apart: a base voice of 4 would give 4 and 6.
        players_[i] = std::make_unique<engine::StreamPlayer>(*mixer, voice + 2 * i, QStringLiteral("Music"));
        players_[i]->set_level(SILENT_DB);
    }
}

const engine::StreamPlayer* Music::front() const { return players_[front_].get(); }
const engine::StreamPlayer* Music::back() const { return players_[1 - front_].get(); }

// Picks a track for a place key. "tier-4" gives "t4" when mixed pairs are wanted and that pair
// exists, otherwise the basic "patrol". Rift and titan keys match by prefix, and an unknown key
// falls back to "drift".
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

// Only the calm file is looked for, since a pair can play without its drive layer.
bool Music::has_pair(const QString& key) const { return o_.file_exists(QStringLiteral("assets/music/%1_calm.ogg").arg(key)); }

// The two fade curves bend so that the tracks overlap instead of leaving a dip. At p = 0.25 the
// front has already covered half of the decibel range, while at p = 0.5 the back has dropped by
// only a quarter of it.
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
    // The bed is remembered even while muted, so that unmuting can bring it back.
    bed_ = bed;
    if (Sfx* s = _sfx()) s->ambience(muted_ ? QString() : bed);
}

// calm_db and drive_db form an equal-power blend: at share 0.5 both give about -3 dB, so the
// loudness holds steady as the layers change over.
double Music::calm_db(double share)
{
    const double c = std::cos(std::clamp(share, 0.0, 1.0) * M_PI / 2.0);
    // The test for 0 keeps log10 from giving minus infinity, and the floor catches tiny leftovers:
    // cos of a quarter turn is about 6e-17 in doubles, not exactly 0.
    return c <= 0.0 ? SILENT_DB : std::max(20.0 * std::log10(c), SILENT_DB);
}

double Music::drive_db(double share)
{
    const double v = std::sin(std::clamp(share, 0.0, 1.0) * M_PI / 2.0);
    return v <= 0.0 ? SILENT_DB : std::max(20.0 * std::log10(v), SILENT_DB);
}

// Lists what _attach must load in the background. The launch track, and the title when the login
// file exists, give an empty list because _build reads that file itself.
QStringList Music::files_of(const QString& key) const
{
    if (key.isEmpty() || key == QLatin1String("launch")) return {};
    if (key == QLatin1String("title"))
        return o_.file_exists(LOGIN_FILE) ? QStringList{} : QStringList{QStringLiteral("assets/music/title.ogg")};
    const QString stem = file_key(key, true, [this](const QString& k) { return has_pair(k); });
    return {QStringLiteral("assets/music/%1_calm.ogg").arg(stem), QStringLiteral("assets/music/%1_drive.ogg").arg(stem)};
}

std::shared_ptr<const QByteArray> Music::_bytes(const QString& rel)
{
    if (failed_.contains(rel)) return nullptr;
    return files_.value(rel);
}

// True means settled, not loaded: the file is either in files_ or in failed_. False means a worker
// is still reading and the caller should ask again.
bool Music::_ready(const QString& rel)
{
    if (files_.contains(rel) || failed_.contains(rel)) return true;
    auto it = loading_.find(rel);
    if (it == loading_.end()) {
        if (!o_.file_exists(rel)) {
            failed_.insert(rel);
            return true;
        }
        // Read and checked on a worker; the frame loop only polls.
        auto read = o_.read;
        // The worker gets copies of the reader and the path, so it does not touch this object.
        // Unreadable sound data comes back as empty bytes, the same as a failed read.
        std::shared_future<QByteArray> f = std::async(std::launch::async, [read, rel] {
            QByteArray b = read(rel);
            return engine::SoundStream::readable(b) ? b : QByteArray();
        }).share();
        // The future has to be kept: dropping the last handle to an unfinished std::async task
        // would block until it ends.
        it = loading_.insert(rel, f);
        if (!o_.sync_loads) return false;
        f.wait();
    }
    if (it->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    const QByteArray b = it->get();
    loading_.erase(it);
    if (b.isEmpty()) failed_.insert(rel);
    else files_.insert(rel, std::make_shared<const QByteArray>(b));
    return true;
}

// Puts a track together from bytes already loaded. Null means there is no main sound; whole turns
// false when a file failed, which tells _attach not to keep the result.
std::shared_ptr<const engine::StreamTrack> Music::_build(const QString& key, bool& whole)
{
    whole = true;
    auto t = std::make_shared<engine::StreamTrack>();
    const bool login = key == QLatin1String("launch") || (key == QLatin1String("title") && o_.file_exists(LOGIN_FILE));
    if (login) {
        // Read at once: the intro starts it.
        if (!files_.contains(LOGIN_FILE) && !failed_.contains(LOGIN_FILE)) {
            const QByteArray b = o_.read(LOGIN_FILE);
            if (engine::SoundStream::readable(b)) files_.insert(LOGIN_FILE, std::make_shared<const QByteArray>(b));
            else failed_.insert(LOGIN_FILE);
        }
        t->main = _bytes(LOGIN_FILE);
        t->loop_from = LOGIN_LOOP_S;
    } else {
        const QStringList files = files_of(key);
        if (files.isEmpty()) return nullptr;
        t->main = _bytes(files.first());
        if (files.size() > 1) {
            t->second = _bytes(files.at(1));
            // A pair without its drive file still plays its calm layer.
            if (!t->second) whole = false;
        }
    }
    if (!t->main) {
        whole = false;
        return nullptr;
    }
    return t;
}

// A single track plays at 0 dB; only a pair follows drive_.
void Music::_parts()
{
    engine::StreamPlayer* f = _front();
    if (!f) return;
    if (f->pair()) f->set_parts(calm_db(drive_), drive_db(drive_));
    else f->set_parts(0.0, 0.0);
}

// Does nothing while muted or when no track is waiting, so tick can call it each frame.
void Music::_attach()
{
    if (muted_ || !waiting_) return;
    _players();
    engine::StreamPlayer* f = _front();
    if (!f) return;
    std::shared_ptr<const engine::StreamTrack> track = streams_.value(current_);
    if (!track) {
        bool ready = true;
        // _ready stands first so that it runs for both files and their loads start together. The
        // other way round, the drive file would wait for the calm one.
        for (const QString& rel : files_of(current_)) ready = _ready(rel) && ready;
        if (!ready) return;
        bool whole = true;
        track = _build(current_, whole);
        // Only whole tracks are kept: a failed file is tried again at the next switch.
        if (track && whole) streams_.insert(current_, track);
    }
    // Cleared even when no track could be built, so a broken file is not tried again each frame.
    waiting_ = false;
    f->set_track(track);
    _parts();
    if (track) f->play(offset_);
}

void Music::_switch(const QString& key, double fade)
{
    // Asking for the current key again leaves it playing without a restart.
    if (key == current_) return;
    _players();
    // The roles swap first, so the old track is now at the back. The new front drops whatever it
    // still held.
    front_ = 1 - front_;
    if (engine::StreamPlayer* f = _front()) {
        f->set_track(nullptr);
        f->set_level(fade > 0.0 ? SILENT_DB : TARGET_DB);
    }
    current_ = key;
    waiting_ = !key.isEmpty();
    // Gives files that failed earlier another chance under the new key.
    failed_.clear();
    // The title skips the intro part of the login file, while the launch key starts at 0 and plays
    // it.
    offset_ = (key == QLatin1String("title") && o_.file_exists(LOGIN_FILE)) ? THEME_START_S : 0.0;
    // A new track starts on its calm layer.
    drive_ = 0.0;
    fade_s_ = fade;
    fade_left_ = fade;
    if (fade <= 0.0)
        if (engine::StreamPlayer* b = _back()) b->stop();
    _attach();
}

void Music::play_title()
{
    _bed(QString());
    // A running intro is not cut short; skip_launch is the way from it to the title.
    if (current_ == QLatin1String("launch")) return;
    _switch(QStringLiteral("title"));
}

void Music::play_launch()
{
    _bed(QString());
    // A fade of 0 stops the old track at once and starts the intro at full level.
    if (muted_ || !o_.file_exists(LOGIN_FILE)) _switch(QStringLiteral("title"));
    else _switch(QStringLiteral("launch"), 0.0);
}

void Music::skip_launch(double fade)
{
    if (current_ == QLatin1String("launch")) _switch(QStringLiteral("title"), fade);
}

void Music::play_layer(const QString& key, bool docked)
{
    _switch(track_for(key, true, [this](const QString& k) { return has_pair(k); }));
    _bed(VoiceLines::bed_for(docked));
    // Docking ends combat, so tick brings the drive layer down.
    if (docked) combat_ = false;
}

void Music::set_combat(bool on) { combat_ = on; }

void Music::stop()
{
    _bed(QString());
    // An empty key leaves the new front player without a track, while the old one fades out in
    // tick.
    _switch(QString());
}

void Music::set_muted(bool on)
{
    if (muted_ == on) return;
    muted_ = on;
    // Both players stop at once; the next frame after unmuting starts the track again.
    if (muted_)
        for (auto& p : players_)
            if (p) p->stop();
    // The beds follow the Music slider.
    _bed(bed_);
}

void Music::tick(double delta)
{
    delta = std::max(delta, 0.0);
    if (muted_) {
        for (auto& p : players_)
            if (p && p->playing()) p->stop();
        return;
    }
    _attach();
    const double step = delta / DRIVE_FADE_S;
    // set_combat only sets the direction; the share moves here and takes DRIVE_FADE_S seconds for
    // the full way.
    drive_ = std::clamp(drive_ + (combat_ ? step : -step), 0.0, 1.0);
    engine::StreamPlayer* f = _front();
    if (!f) return;
    if (f->has_track() && !f->playing()) {
        _parts();
        // After unmuting, an interrupted launch resumes past its intro instead of playing it
        // again.
        f->play(current_ == QLatin1String("launch") ? THEME_START_S : offset_);
    }
    if (fade_left_ > 0.0) {
        fade_left_ = std::max(fade_left_ - delta, 0.0);
        // With a 2 second fade and 1.5 seconds left, p is 0.25. The fade runs on even while the
        // new track is still loading.
        const double p = 1.0 - fade_left_ / std::max(fade_s_, 0.001);
        f->set_level(front_db(p));
        _back()->set_level(back_db(p));
        if (fade_left_ <= 0.0) _back()->stop();
    } else {
        f->set_level(TARGET_DB);
    }
    _parts();
}
