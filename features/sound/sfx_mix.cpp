/*
 * Works out how loud a cue plays, on which bus, and which playback voice it takes, from constant
 * tables and the caller's arguments. A cue's name leads to a group, the group to a loudness
 * target, and the lane, mostly equal to the group, to a cap on voices. mix_db gives a file's
 * playing level, heard_db turns that level into the loudness that pick_voice compares, and further
 * methods add jitter, pan, zoom and ducking. Only lookup tables built on first use persist between
 * calls, so the caller keeps the slots and the previous variant.
 */
#include "sound/sfx_mix.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// mix_db subtracts lufs from the group's target, so a replaced basic file needs its new
// measurement here or it plays too loud or too soft.
struct Basic {
    const char* name;
    const char* group;
    double lufs;
};

// The basic cues: group and the measured loudness of the basic file.
const Basic BASIC[] = {
    {"ui_click", "interface", -20.1},  {"ui_open", "interface", -16.6},   {"ui_close", "interface", -21.6},
    {"error", "alarms", -14.25},       {"deny", "alarms", -20.9},         {"fit", "interface", -18.8},
    {"unfit", "interface", -19.8},     {"lock_done", "weapons", -17.4},   {"hit_shield", "hits", -17.1},
    {"hit_hull", "hits", -12.0},       {"jam", "weapons", -22.3},         {"brace", "weapons", -19.1},
    {"ping", "world", -21.6},          {"market_order", "world", -19.2},  {"market_fill", "world", -16.6},
    {"chat", "interface", -15.8},      {"charter", "world", -15.9},       {"wormhole", "world", -16.0},
    {"dock", "world", -10.1},          {"undock", "world", -19.3},        {"incursion", "alarms", -11.4},
    {"refill", "hits", -14.9},         {"success", "interface", -8.6},    {"fire_impact", "weapons", -12.9},
    {"fire_phase", "weapons", -13.42}, {"fire_plasma", "weapons", -9.7},  {"fire_mixed", "weapons", -15.0},
    {"kill", "hits", -20.4},           {"destroyed", "hits", -10.7},      {"alarm", "alarms", -14.5},
};

struct Event {
    const char* name;
    const char* group;
};

// These cues carry no measurement, so basic_lufs answers UNKNOWN_LUFS for them.
const Event EVENT[] = {
    {"skill_up", "interface"},   {"quest_accept", "interface"}, {"quest_step", "interface"},
    {"chat_mention", "interface"}, {"trade_done", "interface"}, {"craft_done", "interface"},
    {"research_done", "interface"}, {"notice_info", "interface"}, {"notice_warn", "interface"},
    {"link_back", "interface"},  {"duel_offer", "interface"},   {"lock_start", "weapons"},
    {"lock_lost", "weapons"},    {"shield_break", "hits"},      {"storm_onset", "alarms"},
    {"link_lost", "alarms"},     {"arrive", "world"},           {"jump_spool", "world"},
    {"scan", "world"},           {"respawn", "world"},          {"deposit", "world"},
    {"mining", "world"},         {"engine", "engines"},         {"ambience_station", "ambience"},
    {"ambience_space", "ambience"},
};

struct Group {
    const char* name;
    double target;
    int cap;
};

// Rows serve as groups and as lanes. No cue has the group refusals: lane_of leads to that row for
// its cap, and the level methods do not use its target.
const Group GROUPS[] = {
    {"interface", -24.0, 2}, {"weapons", -24.5, 3}, {"hits", -22.0, 3},  {"alarms", -20.5, 1}, {"refusals", 0.0, 1},
    {"world", -21.5, 2},     {"engines", -26.0, 2}, {"ambience", -30.0, 1}, {"voice", -20.0, 1},
};

const Group* group_row(const QString& name)
{
    for (const Group& g : GROUPS)
        if (name == QLatin1String(g.name)) return &g;
    return nullptr;
}

const QHash<QString, QString>& groups_by_name()
{
    // Built once, on the first call. An event with a basic cue's name would replace that cue's
    // group, so names must stay distinct across both tables.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const Basic& b : BASIC) t.insert(QString::fromLatin1(b.name), QString::fromLatin1(b.group));
        for (const Event& e : EVENT) t.insert(QString::fromLatin1(e.name), QString::fromLatin1(e.group));
        return t;
    }();
    return table;
}

bool one_of(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == QLatin1String(n)) return true;
    return false;
}

}  // namespace

const QStringList& SfxMix::basic_names()
{
    static const QStringList names = [] {
        QStringList out;
        for (const Basic& b : BASIC) out << QString::fromLatin1(b.name);
        return out;
    }();
    return names;
}

const QStringList& SfxMix::event_names()
{
    static const QStringList names = [] {
        QStringList out;
        for (const Event& e : EVENT) out << QString::fromLatin1(e.name);
        return out;
    }();
    return names;
}

bool SfxMix::is_basic(const QString& name) { return basic_names().contains(name); }
bool SfxMix::is_event(const QString& name) { return event_names().contains(name); }
bool SfxMix::known(const QString& name) { return groups_by_name().contains(name); }

double SfxMix::basic_lufs(const QString& name)
{
    for (const Basic& b : BASIC)
        if (name == QLatin1String(b.name)) return b.lufs;
    return UNKNOWN_LUFS;
}

QString SfxMix::group_of(const QString& sound, bool voice_line)
{
    if (voice_line) return QStringLiteral("voice");
    const auto it = groups_by_name().constFind(sound);
    if (it != groups_by_name().constEnd()) return *it;
    // An unlisted name still gets a group that has a target: ui_hover would be interface, door
    // would be world.
    return sound.startsWith(QLatin1String("ui_")) ? QStringLiteral("interface") : QStringLiteral("world");
}

QString SfxMix::lane_of(const QString& sound, bool voice_line)
{
    // Both cues keep the alarms loudness target but count in their own lane, so a refusal does not
    // use up the single voice that alarms may hold.
    if (!voice_line && (sound == QLatin1String("error") || sound == QLatin1String("deny"))) return QStringLiteral("refusals");
    return group_of(sound, voice_line);
}

double SfxMix::target_of(const QString& group)
{
    const Group* g = group_row(group);
    return g ? g->target : 0.0;
}

int SfxMix::lane_cap(const QString& lane)
{
    const Group* g = group_row(lane);
    return g ? g->cap : VOICES;
}

QString SfxMix::bus_of(const QString& sound, bool voice_line)
{
    if (voice_line) return QStringLiteral("Voice");
    // The prefix is tested before the group; interface cues without it, such as chat, end up on
    // Effects.
    if (sound.startsWith(QLatin1String("ui_"))) return QStringLiteral("Interface");
    if (group_of(sound) == QLatin1String("alarms")) return QStringLiteral("Alarms");
    return QStringLiteral("Effects");
}

QString SfxMix::pan_bus(int step) { return QStringLiteral("Effects Pan %1").arg(std::clamp(step, 0, PAN_STEPS - 1)); }

double SfxMix::mastered_trim(const QString& name)
{
    if (name == QLatin1String("alarm")) return 8.0;
    if (name == QLatin1String("incursion")) return 7.0;
    if (name == QLatin1String("storm_onset")) return 13.0;
    return 0.0;
}

double SfxMix::mix_db(const QString& name, bool mastered, double trim_db)
{
    // A basic file is brought to its group's target, a mastered one gets only its fixed trim.
    // Basic ui_click: -24.0 + 20.1 = -3.9, then the offset of -9 gives -12.9 dB.
    const double own = mastered ? mastered_trim(name) : target_of(group_of(name)) - basic_lufs(name);
    return own + MASTER_OFFSET_DB + trim_db;
}

double SfxMix::heard_db(const QString& name, bool mastered, double base_db, bool voice_line)
{
    // A mastered file is taken to sit at its group's target already. Basic ui_click at -12.9 dB is
    // heard at -20.1 - 12.9 = -33.0.
    return (mastered ? target_of(group_of(name, voice_line)) : basic_lufs(name)) + base_db;
}

// One pass finds the first free slot, the lane's voice count and the oldest voices that may be
// replaced; the lane's cap then decides which of them counts.
int SfxMix::pick_voice(const QList<Slot>& slots, const QString& lane, double heard)
{
    int free = -1;
    int same = 0;
    int oldest_same = -1;
    int oldest_open = -1;
    for (int i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        if (!s.busy) {
            if (free < 0) free = i;
            continue;
        }
        if (s.lane == lane) {
            ++same;
            if (oldest_same < 0 || s.at < slots[oldest_same].at) oldest_same = i;
        }
        // An alarm is never cut off by a sound of another lane.
        const bool guarded = ducks(s.cue) && s.lane != lane;
        if (!guarded && (oldest_open < 0 || s.at < slots[oldest_open].at)) oldest_open = i;
    }
    int candidate;
    if (same < lane_cap(lane)) {
        if (free >= 0) return free;
        candidate = oldest_open;
    } else {
        // At its cap the lane can only replace its own oldest voice, even when another slot is
        // free.
        candidate = oldest_same;
    }
    if (candidate < 0) return -1;
    // The new sound has to be at least as loud as the one it cuts off; on a tie the newer one
    // wins.
    return heard >= slots[candidate].heard ? candidate : -1;
}

int SfxMix::pick_variant(int count, int last, double roll)
{
    if (count <= 1) return 0;
    if (last < 0 || last >= count) return std::clamp(int(roll * count), 0, count - 1);
    // Draws among the other count - 1 files and steps over the last pick, so a variant never
    // repeats at once. With count 4, last 1 and roll 0.5, the draw is 1 and becomes 2.
    int i = std::clamp(int(roll * (count - 1)), 0, count - 2);
    if (i >= last) ++i;
    return i;
}

bool SfxMix::jittered(const QString& name)
{
    return one_of(name, {"fire_impact", "fire_phase", "fire_plasma", "fire_mixed", "hit_shield", "hit_hull", "ui_click",
                         "kill", "lock_done"});
}

SfxMix::Jittered SfxMix::jitter(const QString& name, double pitch, double trim_db, double r, double s)
{
    if (!jittered(name)) return {pitch, trim_db};
    // Rolls from 0 to 1 map to -1..1, so 0.5 changes nothing; r = 1 raises the pitch by 3 % and s
    // = 0 lowers the level by 1 dB.
    return {pitch * (1.0 + (2.0 * r - 1.0) * PITCH_JITTER), trim_db + (2.0 * s - 1.0) * GAIN_JITTER_DB};
}

bool SfxMix::map_cue(const QString& name)
{
    return one_of(name, {"fire_impact", "fire_phase", "fire_plasma", "fire_mixed", "hit_shield", "hit_hull", "kill",
                         "destroyed", "wormhole", "ping", "lock_done", "lock_start"});
}

double SfxMix::pan_of(double x) { return (2.0 * std::clamp(x, 0.0, 1.0) - 1.0) * PAN_WIDTH; }

int SfxMix::pan_step(double pan)
{
    // Maps -PAN_WIDTH..PAN_WIDTH to 0..4 and rounds to the nearest bus. A cue at x = 0.75 has pan
    // 0.3, so (0.5 + 1) * 2 = 3.
    const double at = (pan / PAN_WIDTH + 1.0) * 2.0;
    return std::clamp(int(std::floor(at + 0.5)), 0, PAN_STEPS - 1);
}

double SfxMix::zoom_db(double ratio)
{
    if (ratio >= 1.0) return 0.0;
    // The inner max keeps the logarithm finite for a zero or negative ratio, which then gets the
    // floor. A ratio of 0.5 gives about -3 dB.
    return std::max(10.0 * std::log10(std::max(ratio, 0.0001)), ZOOM_FLOOR_DB);
}

bool SfxMix::ducks(const QString& sound) { return one_of(sound, {"alarm", "incursion", "storm_onset", "link_lost"}); }

double SfxMix::duck_db(const QString& lane, bool duck_on)
{
    if (!duck_on || lane == QLatin1String("alarms") || lane == QLatin1String("voice")) return 0.0;
    return DUCK_DB;
}
