/*
 * Turns cue names into running mixer voices and keeps their levels right from frame to frame. A
 * request passes the repeat guard, gets its file set, level and bus, takes a slot from the pool,
 * and start_voice() then recomputes every level that ducking touches. The slots mirror the pool
 * voices of the mixer, so they are refreshed before a pick and cleared in tick(). enter() has to
 * run before fades can move over time, since it loads the basic files and joins the frame tick.
 * The mastered set follows after the frame, or sooner when a request needs it.
 */
#include "sound/sfx.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "sound/sfx_levels.h"
#include "sound/voice_lines.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

const QString MASTER = QStringLiteral("Master");
constexpr double FADE_UP_S = 0.25;
constexpr double FADE_DOWN_S = 0.4;

}  // namespace

// The mixer is sized to the end of the music range: with a pool of eight, the radio is voice 8,
// the beds 9 and 10 and the music 11 to 14, so 15 voices in all.
Sfx::Sfx(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), mixer_(MUSIC + MUSIC_VOICES)
{
    // The defaults have to be filled in before output_ is built, because it is handed
    // options_.clock.
    if (!options_.clock) options_.clock = [] { return engine::now_msec(); };
    if (!options_.random) {
        // The seed is fixed, so the same order of requests rolls the same jitter and variants in
        // each run. The generator is shared, so copies of the function carry on one sequence.
        auto gen = std::make_shared<QRandomGenerator>(20270101u);
        options_.random = [gen] { return gen->generateDouble(); };
    }
    if (options_.content.isEmpty()) options_.content = engine::content_dir();
    output_ = std::make_unique<engine::AudioOutput>(mixer_, options_.clock, options_.device, this);
    for (int i = 0; i < SfxMix::VOICES; ++i) slots_.append(SfxMix::Slot{});
}

Sfx::~Sfx()
{
    // The tick lambda captures this, so the link is cut before the members go.
    if (tick_link_) QObject::disconnect(tick_link_);
    engine::Groups::remove(this, GROUP);
}

qint64 Sfx::now() const { return options_.clock(); }
// Clamped because the caller may supply the random function.
double Sfx::roll() const { return std::clamp(options_.random(), 0.0, 1.0); }

// Gives the buffers of a cue with the main file first, or an empty list when the main file does
// not load; the numbered variants are not tried then.
QVector<unsigned> Sfx::load_set(const QString& folder, const QString& name)
{
    // Paths are only ever built for the names of the cue tables.
    QVector<unsigned> out;
    auto load = [&](const QString& file) -> unsigned {
        const QString rel = QStringLiteral("assets/%1/%2.wav").arg(folder, file);
        const QString packed = QStringLiteral(":/") + rel;
        // A packed resource wins over the file in the content folder.
        engine::SoundClip clip = QFile::exists(packed) ? engine::SoundClip::load(packed)
                                                       : engine::SoundClip::load(options_.content + QLatin1Char('/') + rel);
        return mixer_.buffer(clip);
    };
    const unsigned main = load(name);
    if (!main) return out;
    out << main;
    // A missing number does not end the list.
    for (int n = 2; n <= 4; ++n)
        if (const unsigned b = load(QStringLiteral("%1_%2").arg(name).arg(n))) out << b;
    return out;
}

void Sfx::enter()
{
    // A second call does nothing, so the node joins the group and the tick only once.
    if (in_scene_) return;
    in_scene_ = true;
    for (const QString& name : SfxMix::basic_names()) {
        QVector<unsigned> v = load_set(QStringLiteral("sfx"), name);
        if (!v.isEmpty()) basic_.insert(name, v);
    }
    for (const VoiceLine& l : VoiceLines::table())
        if (const unsigned b = load_voice(QStringLiteral("voice"), QString::fromLatin1(l.name))) voice_basic_.insert(QString::fromLatin1(l.name), b);
    for (const SfxLevel& l : SfxLevels::table()) set_level(QString::fromLatin1(l.bus), SfxLevels::stored(l));
    focus_mute_ = engine::settings().get(SfxLevels::FOCUS_MUTE);
    engine::Groups::add(this, GROUP);
    if (options_.follow_frames) engine::follow_ticks(tick_link_, true, this, [this](double) { tick(); });
    // The deferred call may run after this node is destroyed; the guarded pointer then reads null
    // and the load is skipped.
    QPointer<Sfx> self(this);
    engine::defer([self] {
        if (self) self->load_mastered();
    });
}

void Sfx::load_mastered()
{
    if (mastered_loaded_) return;
    // Set before the loading starts, so files that fail are not tried again at the next request.
    mastered_loaded_ = true;
    for (const QStringList* list : {&SfxMix::basic_names(), &SfxMix::event_names()})
        for (const QString& name : *list) {
            QVector<unsigned> v = load_set(QStringLiteral("sfx_aaa"), name);
            if (!v.isEmpty()) mastered_.insert(name, v);
        }
    for (const VoiceLine& l : VoiceLines::table())
        if (const unsigned b = load_voice(QStringLiteral("voice_aaa"), QString::fromLatin1(l.name))) voice_aaa_.insert(QString::fromLatin1(l.name), b);
    // The basic files only stood in until now: a name the mastered set has never plays them again.
    // A file still playing is kept.
    for (auto it = basic_.begin(); it != basic_.end();) {
        if (!mastered_.contains(it.key())) {
            ++it;
            continue;
        }
        // Buffers that release() refuses stay listed under their name; the entry goes only when
        // none are left.
        QVector<unsigned> kept;
        for (unsigned b : std::as_const(it.value()))
            if (!mixer_.release(b)) kept << b;
        if (kept.isEmpty()) it = basic_.erase(it);
        else (it++).value() = kept;
    }
    for (auto it = voice_basic_.begin(); it != voice_basic_.end();) {
        if (voice_aaa_.contains(it.key()) && mixer_.release(it.value())) it = voice_basic_.erase(it);
        else ++it;
    }
}

bool Sfx::has_file(const QString& name) const { return basic_.contains(name) || mastered_.contains(name); }

// Frees slots whose voice has ended since the last tick. Without this, pick_voice() would still
// count ended cues as busy.
void Sfx::refresh_slots()
{
    for (int i = 0; i < slots_.size(); ++i)
        if (slots_[i].busy && !mixer_.playing(i)) slots_[i] = SfxMix::Slot{};
}

bool Sfx::duck_on() const
{
    for (int i = 0; i < slots_.size(); ++i)
        if (slots_[i].busy && SfxMix::ducks(slots_[i].cue)) return true;
    return false;
}

// Levels are rebuilt from the stored base each time, so ducking never adds up over repeated calls
// and lifts fully once no ducking cue is left.
void Sfx::reduck()
{
    const bool on = duck_on();
    for (int i = 0; i < slots_.size(); ++i)
        if (slots_[i].busy) mixer_.set_level(i, slots_[i].base + SfxMix::duck_db(slots_[i].lane, on));
    apply_beds();
}

void Sfx::start_voice(int voice, unsigned buffer, const QString& lane, double heard, double base, const QString& cue,
                      const QString& bus, double pitch)
{
    mixer_.stop(voice);
    // The slot is filled before duck_on() is asked, so a cue that ducks already counts for its own
    // start level. The reduck() at the end brings the other voices and the beds in line.
    slots_[voice] = SfxMix::Slot{true, lane, now(), heard, base, cue};
    engine::AudioMixer::Start how;
    how.level_db = base + SfxMix::duck_db(lane, duck_on());
    how.pitch = pitch;
    how.bus = bus;
    mixer_.start(voice, buffer, how);
    reduck();
}

void Sfx::play(const QString& name, double pitch, double trim_db, SfxMix::Place place)
{
    if (!SfxMix::known(name)) return;
    if (name == QLatin1String("lock_start")) {
        // Only the mastered set counts for this cue, so it is loaded before deciding. Without it,
        // a request at pitch 1.0 and trim 0 dB plays lock_done at pitch 1.5 and -6 dB, and the
        // repeat guard runs under that name.
        load_mastered();
        if (!mastered_.contains(name)) {
            play(QStringLiteral("lock_done"), pitch * 1.5, trim_db - 6.0, place);
            return;
        }
    }
    // A cue outside the basic set may be asked for before the deferred load has run, so the load
    // happens here and now.
    if (!basic_.contains(name)) load_mastered();
    if (!has_file(name)) return;
    const qint64 t = now();
    const auto asked = asked_at_.constFind(name);
    // A refused request leaves the stored time alone, so a cue asked for every frame still sounds
    // once per guard interval. An accepted one is stored even if no voice is found for it below.
    if (asked != asked_at_.constEnd() && t - *asked < SfxMix::REPEAT_GUARD_MS) return;
    asked_at_.insert(name, t);

    const bool mastered = mastered_.contains(name);
    const QVector<unsigned>& files = mastered ? mastered_[name] : basic_[name];
    // Rolled in separate statements because the evaluation order of call arguments is not fixed,
    // and a seeded run should repeat.
    const double r = roll();
    const double s = roll();
    const SfxMix::Jittered j = SfxMix::jitter(name, pitch, trim_db, r, s);
    double trim = j.trim_db;
    QString bus = SfxMix::bus_of(name);
    if (place.given() && SfxMix::map_cue(name)) {
        trim += SfxMix::zoom_db(place.zoom);
        const int step = SfxMix::pan_step(SfxMix::pan_of(place.x));
        bus = SfxMix::pan_bus(step);
        // Pan buses are made on first use and kept.
        mixer_.buses().add(bus, QStringLiteral("Effects"), true, -SfxMix::PAN_WIDTH + step * SfxMix::PAN_WIDTH / 2.0);
    }
    const double base = SfxMix::mix_db(name, mastered, trim);
    const double heard = SfxMix::heard_db(name, mastered, base);
    const QString lane = SfxMix::lane_of(name);
    refresh_slots();
    // The pick compares the heard level, while the mixer is given base. A negative result means
    // the cue is dropped, and the last variant stays as it was.
    const int voice = SfxMix::pick_voice(slots_, lane, heard);
    if (voice < 0) return;
    const int variant = SfxMix::pick_variant(int(files.size()), last_variant_.value(name, -1), roll());
    last_variant_.insert(name, variant);
    start_voice(voice, files[variant], lane, heard, base, name, bus, j.pitch);
}

// Press and toggle both ask for ui_click and so share its repeat guard: a toggle right after a
// press within that interval is silent. Unknown kinds are ignored.
void Sfx::ui(const QString& kind)
{
    if (kind == QLatin1String("press")) play(QStringLiteral("ui_click"), 1.0, -9.0);
    else if (kind == QLatin1String("toggle")) play(QStringLiteral("ui_click"), 1.3, -10.0);
    else if (kind == QLatin1String("open")) play(QStringLiteral("ui_open"), 1.0, -6.0);
    else if (kind == QLatin1String("close")) play(QStringLiteral("ui_close"), 1.0, -6.0);
}

// Returns false when the action has no sound here or its file does not load. True means it was
// handled, even if the guard or a full pool kept it silent.
bool Sfx::workspace_ui(const QString& action)
{
    QString file;
    if (action == QLatin1String("back") || action == QLatin1String("park")) file = QStringLiteral("ui_click_2");
    else if (action == QLatin1String("pin") || action == QLatin1String("snap")) file = QStringLiteral("ui_click_3");
    else return false;
    if (!workspace_files_.contains(file)) {
        const QString rel = QStringLiteral("assets/sfx_aaa/%1.wav").arg(file);
        const QString packed = QStringLiteral(":/") + rel;
        // A failed load is stored as 0, so a missing file is looked up only once.
        workspace_files_.insert(file, mixer_.buffer(QFile::exists(packed) ? engine::SoundClip::load(packed)
                                                                           : engine::SoundClip::load(options_.content + QLatin1Char('/') + rel)));
    }
    const unsigned buffer = workspace_files_.value(file);
    if (!buffer) return false;
    // The guard is kept per action, so back and park do not block each other although they share a
    // file, and neither blocks ui_click.
    const QString key = QStringLiteral("ws:") + action;
    const qint64 t = now();
    const auto asked = asked_at_.constFind(key);
    if (asked != asked_at_.constEnd() && t - *asked < SfxMix::REPEAT_GUARD_MS) return true;
    asked_at_.insert(key, t);
    // Level and slot follow the ui_click cue, without its jitter or variant choice.
    const QString cue = QStringLiteral("ui_click");
    const double base = SfxMix::mix_db(cue, true, -6.0);
    const double heard = SfxMix::heard_db(cue, true, base);
    refresh_slots();
    const int voice = SfxMix::pick_voice(slots_, QStringLiteral("interface"), heard);
    if (voice >= 0) start_voice(voice, buffer, QStringLiteral("interface"), heard, base, cue, QStringLiteral("Interface"), 1.0);
    return true;
}

void Sfx::apply_level(const QString& bus, double value, double focus)
{
    engine::AudioBuses& buses = engine::AudioBuses::shared();
    if (!buses.has(bus)) return;
    // Focus scales Master alone. A value of 0.5 gives about -6 dB, and with focus at 0.5 about -12
    // dB. Zero is held at -60 dB to keep the logarithm finite, and the bus is muted as well.
    const double level = bus == MASTER ? value * focus : value;
    buses.set_volume_db(bus, 20.0 * std::log10(std::max(level, 0.001)));
    buses.set_mute(bus, level <= 0.0);
}

void Sfx::set_level(const QString& bus, double value)
{
    // The plain slider value is stored without the focus factor, so each fade step can multiply it
    // afresh.
    levels_.insert(bus, value);
    apply_level(bus, value, focus_);
}

double Sfx::level(const QString& bus) const
{
    if (levels_.contains(bus)) return levels_.value(bus);
    return bus == MASTER ? 1.0 : -1.0;
}

void Sfx::apply_master() { apply_level(MASTER, level(MASTER), focus_); }

void Sfx::focus_changed(bool focused)
{
    const double goal = (focused || !focus_mute_) ? 1.0 : 0.0;
    // Any running fade ends here, and a new one starts from the present focus_, so a change of
    // focus halfway through makes no jump.
    fade_.running = false;
    if (focus_ == goal) return;
    // Applied at once before enter(), as no tick has been joined yet to carry a fade, and in the
    // browser when the level falls.
    if ((options_.browser && goal < focus_) || !in_scene_) {
        focus_ = goal;
        apply_master();
        return;
    }
    fade_ = Fade{true, focus_, goal, now(), goal > focus_ ? FADE_UP_S : FADE_DOWN_S};
}

void Sfx::set_focus_mute(bool on)
{
    focus_mute_ = on;
    // Switching the option off brings the level back up even if the window is unfocused. Switching
    // it on takes effect at the next focus change.
    if (!on) focus_changed(true);
}

void Sfx::tick()
{
    // Bed and focus levels are set before pump(), so the audio rendered in this frame already has
    // them.
    step_beds();
    if (fade_.running) {
        // For example, 100 ms into the 0.4 s fade down t is 0.25 and focus_ is 0.75.
        const double t = std::clamp(double(now() - fade_.start) / (fade_.seconds * 1000.0), 0.0, 1.0);
        focus_ = fade_.from + (fade_.goal - fade_.from) * t;
        if (t >= 1.0) {
            // Set exactly, because focus_changed() compares focus_ with the goal by equality.
            focus_ = fade_.goal;
            fade_.running = false;
        }
        apply_master();
    }
    output_->pump();
    const QList<int> done = mixer_.take_finished();
    if (!done.isEmpty()) {
        // The list covers the whole mixer, so radio, bed and music voices are skipped; they have
        // no slot.
        for (int v : done)
            if (v < slots_.size()) slots_[v] = SfxMix::Slot{};
        reduck();
    }
}

// ---------------------------------------------------------------- the radio

unsigned Sfx::load_voice(const QString& folder, const QString& name)
{
    // Paths are only built for the names of the line table.
    if (!VoiceLines::known(name)) return 0;
    const QString rel = QStringLiteral("assets/%1/%2.wav").arg(folder, name);
    const QString packed = QStringLiteral(":/") + rel;
    return mixer_.buffer(QFile::exists(packed) ? engine::SoundClip::load(packed)
                                               : engine::SoundClip::load(options_.content + QLatin1Char('/') + rel));
}

bool Sfx::radio_playing() const { return mixer_.playing(RADIO); }

void Sfx::say(const QString& name)
{
    // Nothing is loaded here: a line whose buffer is not in either table yet is dropped.
    const bool mastered = voice_aaa_.contains(name);
    const unsigned buffer = mastered ? voice_aaa_.value(name) : voice_basic_.value(name);
    if (!buffer) return;
    if (radio_playing()) return;
    const qint64 t = now();
    // radio_at_ starts at half the lowest value, so the first line passes and the subtraction
    // cannot overflow. Only a line that starts moves it.
    if (t - radio_at_ < VoiceLines::GAP_MS) return;
    radio_at_ = t;
    engine::AudioMixer::Start how;
    how.level_db = VoiceLines::line_db(mastered);
    how.bus = QStringLiteral("Voice");
    mixer_.start(RADIO, buffer, how);
    Q_EMIT said(name, VoiceLines::caption_of(name, mastered), mixer_.buffer_seconds(buffer));
}

// ---------------------------------------------------------------- the ambience beds

void Sfx::ambience(const QString& wanted)
{
    // 1. A bed without its mastered file is no bed.
    QString bed = wanted;
    if (!bed.isEmpty()) {
        // Beds come from the mastered set alone, so it must be loaded before the bed can be judged
        // missing.
        load_mastered();
        if (SfxMix::group_of(bed) != QLatin1String("ambience") || !mastered_.contains(bed)) bed.clear();
    }
    // 2.
    if (bed == bed_) return;
    bed_ = bed;
    // 4. The front player: the one holding the bed, else the quieter one takes it from silence.
    front_ = -1;
    // For silence front_ stays -1, so both players count as back and fade out.
    if (!bed.isEmpty()) {
        for (int i = 0; i < 2; ++i)
            if (beds_[i].name == bed) front_ = i;
        if (front_ < 0) {
            // With shares of 0.8 and 0.3 player 1 is taken and its old bed is cut. On a tie player
            // 0 is taken.
            front_ = beds_[1].share < beds_[0].share ? 1 : 0;
            mixer_.stop(BED + front_);
            beds_[front_].name = bed;
            beds_[front_].share = 0.0;
        }
    }
    // 5. Each fade starts from the present share.
    for (int i = 0; i < 2; ++i) beds_[i].start = VoiceLines::start_angle(beds_[i].share, i == front_);
    // 6.
    bed_fading_ = true;
    bed_fade_at_ = now();
    apply_beds();
    // A bed called back while still fading out keeps its loop running and only its share turns
    // round.
    if (front_ >= 0 && !mixer_.playing(BED + front_)) {
        engine::AudioMixer::Start how;
        how.level_db = VoiceLines::bed_db(bed, beds_[front_].share, duck_on());
        how.bus = SfxMix::bus_of(bed);
        how.loop = true;
        mixer_.start(BED + front_, mastered_.value(bed).value(0), how);
    }
    // Without a frame tick to finish it, the change is completed here.
    if (!in_scene_) step_beds();
}

void Sfx::apply_beds()
{
    const bool duck = duck_on();
    for (int i = 0; i < 2; ++i)
        if (!beds_[i].name.isEmpty()) mixer_.set_level(BED + i, VoiceLines::bed_db(beds_[i].name, beds_[i].share, duck));
}

void Sfx::step_beds()
{
    if (!bed_fading_) return;
    // 7. Along the equal-power curve from where each player stood; at once outside the scene.
    const double p = in_scene_ ? std::clamp(double(now() - bed_fade_at_) / (VoiceLines::BED_FADE_S * 1000.0), 0.0, 1.0) : 1.0;
    for (int i = 0; i < 2; ++i) beds_[i].share = VoiceLines::share_at(beds_[i].start, p, i == front_);
    apply_beds();
    if (p < 1.0) return;
    bed_fading_ = false;
    // The name stays with the stopped player, so the same bed asked for again finds this player
    // and restarts it from a share of 0.
    for (int i = 0; i < 2; ++i)
        if (i != front_) {
            beds_[i].share = 0.0;
            mixer_.stop(BED + i);
        }
}
