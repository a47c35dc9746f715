#pragma once
// The settings file's `settings` section, owned by the settings panel: every key with its
// default, how a loaded file reads as the panel's values and how the values are written back.
// No file work of its own: everything goes through the settings service.

#include "engine/settings.h"

#include <QSize>
#include <QString>
#include <QStringList>

class SettingsSection {
public:
    SettingsSection() = delete;

    static inline const engine::Setting<double> MASTER{"settings", "master", 0.8};
    static inline const engine::Setting<double> MUSIC{"settings", "music", 0.7};
    static inline const engine::Setting<double> EFFECTS{"settings", "effects", 1.0};
    static inline const engine::Setting<double> UI_SOUNDS{"settings", "ui_sounds", 0.8};
    static inline const engine::Setting<bool> INTERFACE_BUS{"settings", "interface_bus", false};
    static inline const engine::Setting<double> VOICE{"settings", "voice", 0.8};
    static inline const engine::Setting<bool> FOCUS_MUTE{"settings", "focus_mute", true};
    static inline const engine::Setting<bool> RADIO_CAPTIONS{"settings", "radio_captions", true};
    static inline const engine::Setting<int> WINDOW{"settings", "window", 0};
    static inline const engine::Setting<int> SCALE{"settings", "scale", -1};
    static inline const engine::Setting<bool> SCALE_PICKED{"settings", "scale_picked", false};
    static inline const engine::Setting<bool> FPS_CAP{"settings", "fps_cap", true};
    static inline const engine::Setting<bool> REDUCE_TRANSPARENCY{"settings", "reduce_transparency", false};
    static inline const engine::Setting<bool> REDUCE_MOTION{"settings", "reduce_motion", false};
    // The phone default is false; see ship_3d_default().
    static inline const engine::Setting<bool> SHIP_3D{"settings", "ship_3d", true};
    // The phone default is "still"; see station_camera_default().
    static inline const engine::Setting<QString> STATION_CAMERA{"settings", "station_camera", QStringLiteral("high")};
    static inline const engine::Setting<bool> GOAL_CHIP{"settings", "goal_chip", true};
    static inline const engine::Setting<bool> WORKSPACE_TIMELINE{"settings", "workspace_timeline", false};
    static inline const engine::Setting<bool> CENTRE_ON_JUMP{"settings", "centre_on_jump", true};
    static inline const engine::Setting<bool> NEWS_TICKER{"settings", "news_ticker", true};
    static inline const engine::Setting<bool> SHARE_USAGE{"settings", "share_usage", true};
    static inline const engine::Setting<QString> BACKGROUND_DETAIL{"settings", "background_detail", QStringLiteral("calm")};
    static inline const engine::Setting<QString> CONTRAST{"settings", "contrast", QStringLiteral("standard")};

    // The Interface size list: index 0 is "100%", index 1 (phone devices only) is "Phone".
    static constexpr int PC_SIZE = 0;
    static constexpr int PHONE_SIZE = 1;
    // The saved `scale` of each size.
    static constexpr int SCALE_PC = 0;
    static constexpr int SCALE_PHONE = 4;
    // A phone whose short side is below this many points starts in the phone layout.
    static constexpr int PHONE_SHORT_PX = 600;

    static inline const QStringList WINDOW_ITEMS{"Windowed", "Fullscreen"};
    static inline const QStringList CONTRASTS{"standard", "high"};
    static inline const QStringList CONTRAST_CAPTIONS{"Standard", "High contrast"};
    static inline const QStringList BACKGROUNDS{"full", "calm", "off"};
    static inline const QStringList BACKGROUND_CAPTIONS{"Full", "Calm", "Off"};
    static inline const QStringList CAMERAS{"high", "standard", "still"};
    static inline const QStringList CAMERA_CAPTIONS{"High detail (live)", "Standard (live)", "Still image"};

    // What the panel shows, one field per row.
    struct Values {
        double master = 0.8;
        double music = 0.7;
        double effects = 1.0;
        double ui_sounds = 0.8;
        double voice = 0.8;
        bool focus_mute = true;
        bool radio_captions = true;
        int window = 0;
        int size = PC_SIZE;
        bool size_picked = false;
        bool fps_cap = true;
        bool reduce_transparency = false;
        bool reduce_motion = false;
        bool ship_3d = true;
        QString station_camera = QStringLiteral("high");
        bool goal_chip = true;
        bool workspace_timeline = false;
        bool centre_on_jump = true;
        bool news_ticker = true;
        bool share_usage = true;
        QString background_detail = QStringLiteral("calm");
        QString contrast = QStringLiteral("standard");
        bool operator==(const Values&) const = default;
    };

    // What a load depends on besides the file.
    struct Device {
        bool phone = false;
        // The screen's short side in points (phones only; 0 when unknown).
        int short_side = 0;
        // The interface runs quiet (no display, a self-test or a screenshot run): standard colours.
        bool quiet = false;
        // The station view's quality now ("" when there is none to ask).
        QString station_quality;
    };

    static bool ship_3d_default(bool phone) { return !phone; }
    static QString station_camera_default(bool phone) { return phone ? QStringLiteral("still") : QStringLiteral("high"); }

    // The file's values with the defaults where keys are missing or unreadable.
    static Values load(const engine::Settings& s, const Device& device);
    // Writes every key of the section from the values; only what changed reaches the file.
    // `scale` and `scale_picked` are written only on a phone device once the player picked a
    // size; `workspace_timeline` only when the Timeline box exists.
    static void save(engine::Settings& s, const Values& v, bool phone, bool has_timeline);

    // The Interface level to show: `ui_sounds`, times `effects` for a file from before the
    // interface bus (no `interface_bus` true but an `effects` key).
    static double interface_level(const engine::Settings& s);
    static int default_scale_index(bool on_phone, int short_side);
    static int start_scale_index(int saved, bool picked, bool on_phone, int short_side);
    // The short side in points of a screen of that size in pixels at that density (Android).
    static int short_side_dp(const QSize& screen_size, double dpi);
    // The screen's short side in points divided by its scale, at least 1 (0 without a screen).
    static int screen_short_side();

    // A slider value: clamped to 0..1 in steps of 0.05.
    static double step(double value);
    static int percent(double value);
};
