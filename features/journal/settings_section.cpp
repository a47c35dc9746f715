/*
 * Turns the stored settings into the panel's values and back. Loading passes each level through a
 * tolerant number reader and step(), and replaces unknown choices with a default, so the panel
 * gets values it can show. Some defaults depend on the device, which the caller describes. Saving
 * rounds the levels again and sets the interface bus mark, which tells the next load not to scale
 * the interface level by the effects level.
 */
#include "journal/settings_section.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

int index_in(const QStringList& list, const QString& value, int fallback)
{
    const int i = int(list.indexOf(value));
    return i < 0 ? fallback : i;
}

// A real from a key of any kind: a text that reads as a number counts as that number.
double real(const engine::Settings& s, const engine::Setting<double>& key)
{
    const engine::Var v = s.value(QString::fromUtf8(key.section), QString::fromUtf8(key.key));
    // Text such as " 0.5 " counts as 0.5, while text that is no number gives the key's default.
    if (v.is_text()) {
        bool ok = false;
        const double d = v.to_text().trimmed().toDouble(&ok);
        return ok ? d : key.fallback;
    }
    return s.get(key);
}

}  // namespace

double SettingsSection::step(double value)
{
    if (!std::isfinite(value)) return 0.0;
    // Twenty steps make 0.05 each: 0.83 becomes 16.6, rounds to 17 and gives 0.85.
    return std::round(std::clamp(value, 0.0, 1.0) * 20.0) / 20.0;
}

// Rounds instead of cutting off, because 0.29 * 100 lands just below 29 in floating point.
int SettingsSection::percent(double value) { return int(std::lround(value * 100.0)); }

double SettingsSection::interface_level(const engine::Settings& s)
{
    double level = real(s, UI_SOUNDS);
    // With ui_sounds 0.8 and effects 0.5 an older file gives 0.4. The clamp keeps an effects level
    // above 1 from raising the result.
    if (!s.get(INTERFACE_BUS) && s.has(EFFECTS)) level *= std::clamp(real(s, EFFECTS), 0.0, 1.0);
    return level;
}

int SettingsSection::default_scale_index(bool on_phone, int short_side)
{
    // A short side of 0 means unknown and gives the PC size. On a phone 599 gives the phone size
    // and 600 the PC size.
    return on_phone && short_side > 0 && short_side < PHONE_SHORT_PX ? PHONE_SIZE : PC_SIZE;
}

int SettingsSection::start_scale_index(int saved, bool picked, bool on_phone, int short_side)
{
    if (!on_phone) return PC_SIZE;
    if (saved == SCALE_PHONE) return PHONE_SIZE;
    // A saved PC scale counts only if the player picked it; otherwise the screen decides. A saved
    // phone scale counts either way.
    if (saved == SCALE_PC && picked) return PC_SIZE;
    return default_scale_index(on_phone, short_side);
}

int SettingsSection::short_side_dp(const QSize& screen_size, double dpi)
{
    if (dpi <= 0.0) return 0;
    // A 1080 by 2400 screen at 420 dpi gives 1080 * 160 / 420, cut down to 411.
    return int(std::min(screen_size.width(), screen_size.height()) * 160.0 / dpi);
}

int SettingsSection::screen_short_side()
{
    // A screen can be asked for only under a GUI application; with a plain core application or
    // none the cast gives null.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return 0;
    // Qt reports the screen in device-independent points already.
    const QSize size = screen->size();
    // The floor of 1 keeps 0 free to mean that there is no screen.
    return std::max(1, std::min(size.width(), size.height()));
}

SettingsSection::Values SettingsSection::load(const engine::Settings& s, const Device& device)
{
    Values v;
    v.master = step(real(s, MASTER));
    v.music = step(real(s, MUSIC));
    v.effects = step(real(s, EFFECTS));
    v.ui_sounds = step(interface_level(s));
    v.voice = step(real(s, VOICE));
    v.focus_mute = s.get(FOCUS_MUTE);
    v.radio_captions = s.get(RADIO_CAPTIONS);
    v.window = s.get(WINDOW) == 1 ? 1 : 0;
    v.size = start_scale_index(s.get(SCALE), s.get(SCALE_PICKED), device.phone, device.short_side);
    v.size_picked = device.phone && s.get(SCALE_PICKED);
    v.fps_cap = s.get(FPS_CAP);
    v.reduce_transparency = s.get(REDUCE_TRANSPARENCY);
    v.reduce_motion = s.get(REDUCE_MOTION);
    // The key is rebuilt with the device's own default, so a missing entry reads as off on a phone
    // and on elsewhere.
    v.ship_3d = s.get(engine::Setting<bool>{SHIP_3D.section, SHIP_3D.key, ship_3d_default(device.phone)});
    const QString camera_fallback = station_camera_default(device.phone);
    const QString camera = device.station_quality.isEmpty()
                               ? s.get(engine::Setting<QString>{STATION_CAMERA.section, STATION_CAMERA.key, camera_fallback})
                               : device.station_quality;
    // An unknown quality falls back to the device's default: on a phone "ultra" is not found, so
    // index 2, "still", is used.
    v.station_camera = CAMERAS.at(index_in(CAMERAS, camera, index_in(CAMERAS, camera_fallback, 0)));
    v.goal_chip = s.get(GOAL_CHIP);
    v.workspace_timeline = s.get(WORKSPACE_TIMELINE);
    v.centre_on_jump = s.get(CENTRE_ON_JUMP);
    v.news_ticker = s.get(NEWS_TICKER);
    v.share_usage = s.get(SHARE_USAGE);
    v.background_detail = BACKGROUNDS.at(index_in(BACKGROUNDS, s.get(BACKGROUND_DETAIL), 1));
    v.contrast = !device.quiet && s.get(CONTRAST) == QLatin1String("high") ? QStringLiteral("high") : QStringLiteral("standard");
    return v;
}

void SettingsSection::save(engine::Settings& s, const Values& v, bool phone, bool has_timeline)
{
    s.set(MASTER, step(v.master));
    s.set(MUSIC, step(v.music));
    s.set(EFFECTS, step(v.effects));
    s.set(UI_SOUNDS, step(v.ui_sounds));
    // Without this mark the next load would scale the level again: a shown 0.4 with effects at 0.5
    // would come back as 0.2.
    s.set(INTERFACE_BUS, true);
    s.set(VOICE, step(v.voice));
    s.set(FOCUS_MUTE, v.focus_mute);
    s.set(RADIO_CAPTIONS, v.radio_captions);
    s.set(WINDOW, v.window == 1 ? 1 : 0);
    // An unpicked size is left out of the file, so the screen goes on deciding it at each start.
    if (phone && v.size_picked) {
        s.set(SCALE, v.size == PHONE_SIZE ? SCALE_PHONE : SCALE_PC);
        s.set(SCALE_PICKED, true);
    }
    s.set(FPS_CAP, v.fps_cap);
    s.set(REDUCE_TRANSPARENCY, v.reduce_transparency);
    s.set(REDUCE_MOTION, v.reduce_motion);
    s.set(SHIP_3D, v.ship_3d);
    s.set(STATION_CAMERA, v.station_camera);
    s.set(GOAL_CHIP, v.goal_chip);
    if (has_timeline) s.set(WORKSPACE_TIMELINE, v.workspace_timeline);
    s.set(CENTRE_ON_JUMP, v.centre_on_jump);
    s.set(NEWS_TICKER, v.news_ticker);
    s.set(SHARE_USAGE, v.share_usage);
    s.set(BACKGROUND_DETAIL, v.background_detail);
    s.set(CONTRAST, v.contrast == QLatin1String("high") ? QStringLiteral("high") : QStringLiteral("standard"));
}
