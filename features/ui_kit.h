#pragma once
// The interface kit: makers and shared helpers used through the short name Kit.
// One class over several source files, split by concern (ui_kit_*.cpp).

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// Theme, controls, tooltips, labels, buttons and chips.
#include "features/kit_focus.h"
#include "features/kit_theme.h"
#include "features/palette.h"
#include "features/surface_box.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>

class KitAfter;
class KitButton;
class KitMeter;
class KitRuler;
class KitScrollFade;
class TipButton;
class TipLabel;
class QAbstractButton;
class QAbstractScrollArea;
class QCheckBox;
class QPainter;
class QTabBar;

class Kit {
public:
    Kit() = delete;

    // ---- theme, fonts and text sizes (ui_kit_theme.cpp) ----
    // Motion durations in seconds.
    static constexpr double QUICK = 0.18;
    static constexpr double STANDARD = 0.35;
    static constexpr double HERO = 0.5;

    static constexpr int ICON_PX = 16;
    static constexpr int HERO_PX = 24;
    static constexpr int DISPLAY_PX = 40;
    static constexpr int HERO_TRACK = -1;
    static constexpr int CORNER_PX = 12;
    static constexpr bool ICON_TINTS = true;
    static constexpr int COMPACT_STEP = 1;
    static constexpr double COMPACT_SPACE = 0.75;
    static constexpr int BOX_GAP = 4;

    static constexpr int CONTROL_CUT = 6;
    static constexpr int CARD_CUT = 8;
    static constexpr int FRAME_CUT = 16;
    static constexpr int CONTROL_RADIUS = 4;
    static constexpr int CARD_RADIUS = 4;
    static constexpr int FRAME_RADIUS = 6;
    static constexpr int CHIP_RADIUS = 3;
    static constexpr int HUD_RADIUS = 3;
    static constexpr double NEW_HUD_FILL = 0.86;
    static constexpr double HUD_FILL = 0.92;
    static constexpr double HOVER_GLOW = 0.12;
    static constexpr int NEW_UNDERLINE = 2;
    static constexpr double OPEN_RISE = 8.0;
    static inline const QStringList FRAME_KEYS{"frame", "frame_short", "fitting"};
    static constexpr double NEW_SHEET_GAP = 12.0;
    static constexpr bool GLASS = true;

    // Fonts. The folder they load from is content_path("assets/fonts"); set_font_dir points it
    // elsewhere (tests) and forgets every font built so far.
    static QString font_dir();
    static void set_font_dir(const QString& dir);
    static bool new_fonts_ready();
    static bool _new_faces();
    static QString font_path(const QString& role, int weight = 0);
    static QString new_font_path(const QString& role, int weight = 0);
    // Fallback families: the symbol fonts, then (new faces) Inter; system adds the platform's.
    static QStringList fallbacks(bool system = false);
    static QFont with_fallbacks(const QFont& font, bool system = false);
    // The font a file holds, with its family and style; a default QFont when it does not load.
    static QFont _file_font(const QString& path);
    static QFont face();
    static QFont _inter(int weight, bool tabular = false);
    static QFont body_font();
    static QFont tabular_body_font();
    static QFont hero_value_font();
    static QFont numeral_font();
    static QFont hero_numeral_font();
    static QFont caps_title_font();
    static QFont section_font();
    static void _set_default_font();
    // A font at a pixel size.
    static QFont sized(QFont font, int px);

    // Text sizes.
    static bool compact() { return true; }
    static int text_px(int px, bool tight = false);
    static int _theme_px(int px, bool tight);
    static void density(KitTheme* theme, bool tight);
    static void retext(const QList<QWidget*>& nodes, bool tight);

    // Theme: a new one per call; also sets the default font and starts the frame watch.
    static KitTheme* theme();
    // The theme controls use when no widget up their parents wears one.
    static KitTheme* _own_theme();
    // Themes built so far that still live.
    static QList<KitTheme*> themes();

    // Boxes.
    static std::shared_ptr<SurfaceBox> surface(const QColor& fill, const QColor& edge, int radius,
                                               double lit = 0.0, bool raised = false);
    static std::shared_ptr<SurfaceBox> cut_box(const QColor& fill, const QColor& edge, int corner = CONTROL_CUT);
    static std::shared_ptr<SurfaceBox> sheet_box(int corner = FRAME_CUT);
    static std::shared_ptr<SurfaceBox> frame_box(bool opaque = false);
    static std::shared_ptr<SurfaceBox> glass_box(int radius, bool opaque = false);
    static std::shared_ptr<SurfaceBox> card_box(const QColor& tone = QColor(10, 10, 18, 0), double lit = 0.0);
    static std::shared_ptr<SurfaceBox> hud_box(int radius = HUD_RADIUS);
    static std::shared_ptr<SurfaceBox> capsule_box();
    static std::shared_ptr<SurfaceBox> glow(std::shared_ptr<SurfaceBox> box, const QColor& tone = QColor());
    static std::shared_ptr<FlatBox> _clear(double margin_h = 10.0, double margin_v = 4.0);
    static std::shared_ptr<FlatBox> _underline(double margin_h, double margin_v, const QColor& tone = QColor());
    static std::shared_ptr<FlatBox> focus_ring(int radius = 9);
    static std::shared_ptr<KitFocus> key_ring(int radius = CONTROL_RADIUS + 2);

    // Colours and corners.
    static QColor hairline();
    static QColor ink(const QColor& colour);
    static int safe_cut(double margin);
    static bool glass_on();

    // Check box icons (16 by 16), drawn once per combination.
    static QImage check_icon(bool on, bool disabled = false);
    static QCheckBox* style_check(QCheckBox* box);
    // ---- end theme ----

    // ---- frame watch, reduced motion and interface sounds (ui_kit_watch.cpp) ----
    // Background detail levels, in the order of the settings picker.
    static inline const QStringList BACKGROUND_LEVELS{"full", "calm", "off"};
    // A smoothed frame time above this is slow.
    static constexpr double SLOW_FRAME = 1.0 / 30.0;
    // Seconds of slow frames, with glass showing, before glass turns solid.
    static constexpr double SLOW_HOLD = 3.0;

    // The player's comfort choices (the settings panel applies them).
    static inline bool reduce_transparency = false;
    static inline bool reduce_motion = false;
    // Raised at each change of the background detail level.
    static inline int background_epoch = 0;

    static void set_reduce_transparency(bool on);
    static void set_reduce_motion(bool on);
    // "full", "calm" or "off"; read from the settings file when nothing set it yet.
    static QString background_detail();
    static void set_background_detail(const QString& level);
    static QString _background_level(const QString& level);

    // Starts the slow-frame watch once (never without a display).
    static void watch_frames();
    // Starts the input watch once, when there is a root window.
    static void watch_input();
    // Whether the last input event came from touch.
    static bool input_touch() { return _input_touch; }
    // The glass gave up for this run after slow frames.
    static bool slow() { return _slow; }

    // No interface sounds: without a display, in self-test runs, in screenshot runs.
    static bool quiet_ui();
    static void ui_sound(const QString& kind);
    static void workspace_sound(const QString& action, const QString& fallback = QString());

    // Re-decides whether glass is drawn solid.
    static void _apply_solid();
    // One frame of the slow-frame watch.
    static void _watch_frame(double step, qint64 frame);
    // Whether a control of "kit_glass" holds a live glass layer and shows on screen.
    static bool _glass_shows();
    // The sound node (first of the group "sfx" that is a SoundSink), held weakly.
    static class SoundSink* _sound_node();
    // Starts the comfort and watch state afresh (a scene reload, tests).
    static void _reset_watch();

    static inline QString _background;
    static inline bool _slow = false;
    static inline double _slow_time = 0.0;
    static inline double _frame_avg = 0.0;
    static inline bool _watching = false;
    static inline bool _watching_input = false;
    static inline bool _input_touch = false;
    // ---- end frame watch ----

    // ---- small controls, tooltips, labels, buttons and chips (ui_kit.cpp, ui_kit_controls.cpp) ----
    // Small drawn parts.
    static KitMeter* meter(double value, double max_value, const QString& kind = "shield",
                           QWidget* parent = nullptr, const QString& item = QString(), int blocks = 0);
    static KitRuler* ruler(QWidget* parent = nullptr, double width = 0.0);
    static KitRuler* rule(QWidget* parent = nullptr, double width = 0.0);
    static KitScrollFade* edge_fade(QAbstractScrollArea* scroll);
    static void draw_sweep(QPainter& on, const QRectF& rect, double remaining, double radius = 14.0);

    // Tooltip text: "item: effect", then " (key)" when a key does it.
    static QString tip(const QString& item, const QString& effect, const QString& key = QString());

    // Labels and icons.
    static constexpr double PRESS_SCALE = 0.96;
    static constexpr const char* ICON_PATH = "assets/ui_icons/%1.svg";
    static TipLabel* label(const QString& text, int size = Pal::BODY_PX, QWidget* parent = nullptr);
    static TipLabel* head(const QString& text, QWidget* parent = nullptr);
    static TipLabel* title(const QString& text, QWidget* parent = nullptr);
    // The interface icon of that name (white, to be tinted), cached; a null image when missing.
    static QImage icon(const QString& name);

    // Buttons.
    static TipButton* button(const QString& text, const QString& tip_text, const QString& kind = "quiet",
                             QWidget* parent = nullptr, const QString& icon_name = QString());
    static void slim(QAbstractButton* node, int px = Pal::BODY_PX, const QColor& edge = Pal::INK_600,
                     double left = 10.0, double right = 10.0);
    static void press_motion(QAbstractButton* node);
    // The instance id of the kit button held down now, 0 when none.
    static inline quintptr held_button = 0;
    static void _settle(QWidget* control);
    static void _let_go(QAbstractButton* button);
    static void _press_step(QAbstractButton* button, bool down);
    static int pick_width(QAbstractButton* pick, int px = 0);
    static void _fit_toggle(QAbstractButton* button);

    // Chips, timers and unread dots.
    static KitButton* chip(const QString& text, const QColor& tone = Pal::PEARL, QWidget* parent = nullptr);
    static KitAfter* after(QObject* node, double secs, std::function<void()> fn);
    static QImage dot_texture();
    static void dot(QWidget* control, bool on);
    static void tab_dot(QTabBar* strip, int index, bool on);

    // Adds child to parent as its last child (into the parent's layout when it has one).
    static void _add(QWidget* parent, QWidget* child);
    // ---- end controls ----

    // ---- phone mode and view metrics (ui_kit_phone.cpp) ----
    // ---- end phone mode and view metrics ----

    // ---- HUD layout rectangles and placement (ui_kit_layout.cpp) ----
    // ---- end HUD layout rectangles and placement ----

    // ---- frames, glass and bars (ui_kit_frames.cpp) ----
    // ---- end frames, glass and bars ----

    // ---- toasts and small drawn parts (ui_kit_toasts.cpp) ----
    // ---- end toasts and small drawn parts ----

    // ---- sheets, capsules, scrims, empty states and the ask popup (ui_kit_sheets.cpp) ----
    // ---- end sheets, capsules, scrims, empty states and the ask popup ----

    // ---- server clock and live pools (ui_kit_clock.cpp) ----
    // ---- end server clock and live pools ----

    // ---- panel and workspace motion (ui_kit_motion.cpp) ----
    // ---- end panel and workspace motion ----

    // ---- phone sheet heads, filter folding and phone theme (ui_kit_phone_theme.cpp) ----
    // ---- end phone sheet heads, filter folding and phone theme ----
};
