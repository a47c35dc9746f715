#pragma once
// The interface kit: makers and shared helpers used through the short name Kit.
// One class over several source files, split by concern (kit.<concern>.cpp).

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// Theme, controls, tooltips, labels, buttons and chips.
#include "kit/kit_focus.h"
#include "kit/kit_theme.h"
#include "kit/palette.h"
#include "kit/surface_box.h"

#include "engine/var.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>

// Phone mode, HUD layout, frames and toasts.
#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
class KitPanel;
class KitBoxLabel;
class KitGhost;
class QLabel;

class KitAfter;
class KitButton;
class KitListFilter;
class KitMeter;
class KitRuler;
class KitScrollFade;
class TipButton;
class TipLabel;
class TipTabs;
class QAbstractButton;
class QAbstractScrollArea;
class QCheckBox;
class QPainter;
class QTabBar;
class QVBoxLayout;

class Kit {
public:
    Kit() = delete;

    // ---- theme, fonts and text sizes (kit.theme.cpp) ----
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

    // Theme: a new one per call, that lives as long as the widgets that wear it (KitTheme::use);
    // also sets the default font and starts the frame watch.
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

    // ---- frame watch, reduced motion and interface sounds (kit.watch.cpp) ----
    // Background detail levels, in the order of the settings picker.
    static inline const QStringList BACKGROUND_LEVELS{"full", "calm", "off"};
    // A smoothed frame time above this is slow.
    static constexpr double SLOW_FRAME = 1.0 / 30.0;
    // Seconds of slow frames, with glass showing, before glass turns solid.
    static constexpr double SLOW_HOLD = 3.0;

    // The player's comfort choices (the settings panel applies them). They live for the run: a
    // scene reload keeps them.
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
    // Whether the last pointer event came from touch.
    static bool input_touch() { return _touch_pointer; }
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
    // Starts the comfort and watch state afresh (tests). This state lives for the run: the
    // comfort choices, the slow-frame latch and the watches stay across a scene reload.
    static void _reset_watch();

    // ---- scene reset (kit.cpp) ----
    // Starts afresh the state that lives with the scene: motion, phone mode, the shell state,
    // the held button, the server clock, the scene jobs, and every reset added through
    // on_scene_reset. The scene host calls it when it rebuilds the root node, after the old root
    // has gone. State that lives for the run (fonts, themes, picture caches, the comfort choices,
    // the look switches, the settings) stays.
    static void reset_scene();
    // Adds the reset of state that lives with the scene; true, so that an owner can add it from
    // a static initialiser beside that state.
    static bool on_scene_reset(std::function<void()> reset);

    static inline QString _background;
    static inline bool _slow = false;
    static inline double _slow_time = 0.0;
    static inline double _frame_avg = 0.0;
    static inline bool _watching = false;
    static inline bool _watching_input = false;
    // ---- end frame watch ----

    // ---- small controls, tooltips, labels, buttons and chips (kit.cpp, kit.controls.cpp) ----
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
    // The instance id of the kit button held down now, 0 when none (lives with the scene).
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
    // Gives a card panel its box with the padding inside and a column with the gap, and adds
    // it to parent; returns the column.
    static QVBoxLayout* card_column(QWidget* parent, KitPanel* panel, std::shared_ptr<SurfaceBox> box, QPointF pad,
                                    int gap);

    // A new list filter, added to parent, then set up.
    static KitListFilter* list_filter(const QString& list_key, const engine::Array& taxonomy, const QString& what,
                                      QWidget* parent = nullptr, const QString& list_tab = QString(),
                                      const QStringList& fallback = {});

    // Tab strips (kit.tabs.cpp). A size step: the text size before density and a tab's side margin.
    struct TabStep {
        int px;
        int side;
    };
    static constexpr TabStep TAB_STEPS[] = {{Pal::HEAD_PX, 10}, {Pal::HEAD_PX, 7}, {Pal::BODY_PX, 6}, {Pal::LABEL_PX, 5}};
    static constexpr TabStep SUB_TAB_STEPS[] = {{Pal::LABEL_PX, 9}, {Pal::LABEL_PX, 6}, {Pal::LABEL_PX, 4}};
    static constexpr const char* TAB_ROWS = "kit_tab_rows";
    static TipTabs* tabs(const QStringList& names, const QStringList& tips = {}, QWidget* parent = nullptr);
    static TipTabs* sub_tabs(const QStringList& names, const QStringList& tips = {}, QWidget* parent = nullptr);
    static void _tab_step(TipTabs* strip, int step);
    static void _queue_tab_fit(TipTabs* strip);
    static void _fit_tabs(TipTabs* strip);
    static double _side_margins(const QWidget* control);
    // ---- end controls ----

    // ---- phone mode and view metrics (kit.phone.cpp) ----
    static constexpr QSize PHONE_VIEW{1000, 600};
    static constexpr double PHONE_SCALE = 1.8;
    static constexpr double TAP_PX = 44.0;
    static constexpr double SCROLL_SIDE = 3.0;
    static constexpr double PHONE_SCROLL_SIDE = 6.0;
    static constexpr int PHONE_LABEL_PX = 13;
    static constexpr int PHONE_BODY_PX = 16;
    static constexpr int PHONE_HEAD_PX = 17;
    static constexpr int PHONE_TITLE_PX = 20;
    static constexpr QSize PHONE_TAB{52, 44};
    static constexpr double PHONE_CAPSULE_H = 44.0;
    static constexpr double PHONE_DOCK_H = 56.0;
    static constexpr double PHONE_DOCK_LIFT_H = 94.0;
    static constexpr double PHONE_DOCK_FLOAT = 0.0;
    static constexpr double PHONE_GAP = 4.0;
    static constexpr double DOCK_REST_H = 62.0;
    static constexpr double NEW_DOCK_LIFT_H = 72.0;
    static constexpr double DOCK_FLOAT = 10.0;
    static constexpr int VIEW_MIN = 240;
    static constexpr int VIEW_MAX = 4096;
    static constexpr QSize BASE_CANVAS{1280, 720};
    static constexpr double PC_LOOK = 0.9;
    static inline const QString HOLD_FULL =
        QStringLiteral("! The hold is full. Dock at Haven and Deposit from Fitting > Stash.");

    // The phone mode last applied to the tree. This and the three below live with the scene.
    static inline bool _phone_on = false;
    // Controls that entered the tree since the last flush.
    static inline QList<QPointer<QWidget>> _phone_due;
    // True only while the whole tree is told that its theme changed.
    static inline bool tree_busy = false;
    // The dock bar is lifted for combat.
    static inline bool dock_lifted = false;

    // The scene tree the kit works on (the root node's window); none: the design view.
    static void set_tree(QWidget* root);
    static QWidget* tree();
    // The root window's interface scale factor: Qt's scale factor, fixed before the
    // application starts. set_window_scale replaces the answer (tests).
    static double window_scale();
    static void set_window_scale(double factor);
    // Before QApplication exists: sets Qt's scale factor from --scale= (or a forced view),
    // else from the saved interface size when that is positive.
    static void prime_scale(int argc, char** argv, double saved = 0.0);
    // The canvas size a smaller forced view set; empty when none.
    static QSizeF base_canvas();

    static bool is_phone_size(const QSizeF& view);
    static bool phone_mode(const QSizeF& view);
    static bool phone_scale_on();
    static bool phone();
    static bool phone_sizes() { return _phone_on; }
    static int phone_px(int px);
    static bool sync_phone(QWidget* tree);
    static void phone_fit(QWidget* node, bool on);
    static bool tap_target(const QWidget* control);
    static QSize tap_min(QWidget* control, const QSize& base);
    static double dock_rest_h(bool on_phone) { return on_phone ? PHONE_DOCK_H : DOCK_REST_H; }
    static double dock_lift_h(bool on_phone) { return on_phone ? PHONE_DOCK_LIFT_H : NEW_DOCK_LIFT_H; }
    static double dock_float(bool on_phone) { return on_phone ? PHONE_DOCK_FLOAT : DOCK_FLOAT; }

    // Command-line view arguments (the user arguments, or the given list).
    static double scale_arg();
    static double scale_arg_of(const QStringList& args);
    static QSize view_arg();
    static QSize view_arg_of(const QStringList& args);
    static QSize parse_view(const QString& text);
    static bool pc_view(const QSize& view);
    static void apply_view_arg(QWidget* root);

    // A control's own font size for a size key ("font_size", "normal_font_size",
    // "bold_font_size"); 0 when it has no override of its own.
    static int _font_px(const QWidget* control, const QString& key);
    static void _set_font_px(QWidget* control, const QString& key, int px);
    static void _phone_step(QWidget* control, bool on);
    static void _phone_flush();
    // Phone mode off, nothing due, no hook (a scene reload, tests).
    static void _reset_phone();
    // ---- end phone mode and view metrics ----

    // ---- HUD layout rectangles and placement (kit.layout.cpp) ----
    static constexpr QSize DESIGN{1280, 720};
    static constexpr double COL_W = 292.0;
    static constexpr double COL_MIN = 280.0;
    static constexpr double CENTRE_W = 696.0;
    static constexpr double CARD_BOX_W = 268.0;
    static constexpr double EDGE = 8.0;
    static constexpr double GAP = 4.0;
    static constexpr double CAPSULE_H = 40.0;
    static constexpr double CAPSULE_W = 660.0;
    static constexpr double BAR_H = 62.0;
    static constexpr double BAR_H_NARROW = 114.0;
    static constexpr double NARROW_W = 640.0;
    // A desktop view whose centre between two columns of the least width would be narrower than
    // this is cramped: the columns become drawers, as in the docked workspace, so that the
    // capsule, the panels and the bars of the centre keep their room.
    static constexpr double CRAMPED_W = 300.0;
    static constexpr double COMMAND_H = 60.0;
    static constexpr double SHELL_HEAD = 106.0;
    static constexpr int SHELL_RADIUS = 3;
    static constexpr double GLASS_PAD = 10.0;
    static constexpr double GLASS_JOIN = 16.0;
    static constexpr double HOLD_H = 52.0;
    static constexpr double FOOT_H = 20.0;
    static constexpr double CHAT_PANEL_W = 460.0;
    static constexpr double TOP_BAR_H = 40.0;

    // Shell state, set by the root node and the parts it owns (lives with the scene).
    static inline double shell_top = 0.0;
    static inline double rail_w = 0.0;
    static inline double strip_w = 0.0;
    static inline bool sheet_workspace = false;
    static inline bool docked_workspace = false;

    // The HUD rectangles of one view: named rectangles in interface units from the view's
    // top-left corner, with the view, its scale, and the narrow and phone flags.
    struct Rects {
        double scale = 1.0;
        QRectF view;
        bool narrow = false;
        bool phone = false;
        bool cramped = false;
        double shell_head = 0.0;
        QHash<QString, QRectF> rects;
        // The named rectangle; an empty one for an unknown name.
        QRectF operator[](const QString& name) const { return rects.value(name); }
        bool has(const QString& name) const { return rects.contains(name); }
    };

    static QRectF view_rect();
    // The rectangles for a view; an empty or degenerate view means view_rect().
    static Rects layout(const QRectF& view = QRectF());
    static bool set_shell(double top, double rail, double strip, bool sheet_open);
    static bool set_rail(bool on, double width, QWidget* tree = nullptr);
    static void place(QWidget* control, const QString& key);
    static QRectF placed_rect(const QWidget* control, const Rects& rects);
    static void assign_workspace_rect(QWidget* control, const QRectF& rect, const Rects& rects);
    static void apply(QWidget* control, const Rects& rects);
    static void relayout(QWidget* tree = nullptr);
    // Shrinks a frame that outgrew its rectangle once its content allows (end of frame).
    static void _hold_rect(QWidget* control);
    // ---- end HUD layout rectangles and placement ----

    // ---- frames, glass and bars (kit.frames.cpp) ----
    static constexpr double BAND_ALPHA = 0.45;

    // A full-screen frame with a title row and a close button.
    static KitPanel* frame(const QString& title_text, const QSize& size = QSize(0, 0),
                           const QPoint& at = QPoint(-1, -1), QWidget* parent = nullptr);
    // A scrolling body added to parent; returns the vertical box inside the scroll.
    static QWidget* scroll_body(QWidget* parent, bool horizontal = false);
    static void glass(QWidget* control);
    static void set_glass_alert(QWidget* control, bool on);
    static void set_glass_mix(QWidget* control, double mix);
    static int safe_radius(double margin);
    static bool is_sheet(const QWidget* panel);
    static bool _still_ui();
    static bool fade_only();
    static bool _instant_ui();
    static KitBoxLabel* pill(const QString& text, const QColor& tone = Pal::INK_300, QWidget* parent = nullptr);
    static QWidget* bar(double value, double max_value, const QColor& tone = Pal::SHIELD,
                        QWidget* parent = nullptr, const QString& item = QString());
    static void set_bar(QWidget* row, double value, double max_value);
    static QString bar_tip(const QString& item, double value, double max_value);

    // The surface box a control draws: a panel's panel box, else its own normal box.
    static std::shared_ptr<SurfaceBox> _surface_of(const QWidget* control);
    static void _dress(KitPanel* panel, bool motion = true);
    static void _adopt(KitPanel* panel);
    static void _fit_margins(KitPanel* panel);
    // Draws the glass layer and the header of a dressed panel (under and over its box).
    static void _draw_glass(KitPanel* panel, QPainter& painter);
    static void _draw_header(KitPanel* panel, QPainter& painter);
    // The bottom of the header band; 0 when the panel has no title row.
    static double _header_bottom(const QWidget* panel);
    static void _drop_glass(QWidget* control);
    static void _open_motion(KitPanel* panel, bool shown);
    // ---- end frames, glass and bars ----

    // ---- toasts and small drawn parts (kit.toasts.cpp) ----
    static constexpr double TOAST_ICON_PX = 14.0;
    static constexpr double TOAST_EDGE_PX = 3.0;
    static constexpr QSizeF TOAST_PAD{10.0, 5.0};
    static constexpr double TOAST_MIN_W = 120.0;
    static constexpr double TOAST_MAX_W = 360.0;
    static constexpr const char* TOAST_STACK_TIMING = "kit_toast_stack_timing";
    static constexpr const char* TOAST_TWEEN = "kit_toast_tween";
    static constexpr int TOAST_QUEUE_LIMIT = 12;

    // A toast's card: the base box, a coloured left edge and an icon in the tone.
    class ToastCard : public BoxStyle {
    public:
        BoxRef base;
        QColor tone = Pal::INK_100;
        QImage glyph;
        double glyph_px = TOAST_ICON_PX;
        void setup(BoxRef surface_box, const QColor& edge_tone, const QImage& texture, double size_px);
        void draw(QPainter& painter, const QRectF& rect) const override;
        QRectF draw_rect(const QRectF& rect) const override;
    };

    // A short-lived toast in parent; text is shown as plain text.
    static KitBoxLabel* toast(QWidget* parent, const QString& text, const QColor& tone = Pal::INK_100,
                             double seconds = 3.0);
    static QString toast_icon(const QColor& tone);
    static void _dress_toast(KitBoxLabel* label, const QColor& tone, QWidget* parent);
    static void brackets(QWidget* control, const QColor& tone = Pal::alpha(Pal::INK_200, 0.55),
                         double length = 9.0, double inset = 0.0, const QString& ends = "all");
    static void tint_edge(QWidget* control, const QColor& tone);
    static TipLabel* caps(const QString& text, QWidget* parent = nullptr, const QColor& tone = Pal::INK_300);
    static TipLabel* column_head(const QString& text, QWidget* parent = nullptr, const QColor& tone = Pal::INK_300);
    static TipLabel* caps_title(const QString& text, QWidget* parent = nullptr);
    static TipLabel* numeral(const QString& text, bool hero = false, QWidget* parent = nullptr);
    static QWidget* reading(const QString& value_text, const QString& unit, bool hero = false,
                            QWidget* parent = nullptr);
    // Forwarders to the motion helper.
    static std::pair<double, double> spring_step(double x, double v, double target, double response, double zeta,
                                                 double delta);
    static QWidget* fly(QWidget* what, const QRectF& from_rect, const QRectF& to_rect, double duration,
                        std::function<void()> on_done = {}, double from_alpha = 1.0, double to_alpha = 1.0);
    // A label of a theme type: its font, size and colour from the theme.
    static TipLabel* _typed_label(const QString& text, const QString& type, QWidget* parent);
    // ---- end toasts and small drawn parts ----

    // ---- sheets, capsules, scrims, empty states and the ask popup (kit.sheets.cpp) ----
    static constexpr double SCRIM_ALPHA = 0.46;
    static constexpr int SCRIM_LAYER = 10;
    static constexpr const char* SCRIM_NAME = "KitScrim";
    static constexpr const char* OVERLAY_META = "ui_overlay";
    static constexpr double EMPTY_W = 360.0;
    static constexpr double EMPTY_MIN_W = 160.0;
    static constexpr double EMPTY_ROOM_H = 120.0;
    static constexpr double EMPTY_ROOM_H_PHONE = 88.0;
    static constexpr double FIELD_MAX = 480.0;
    static constexpr double BUTTON_MAX = 320.0;
    static constexpr const char* CAP_META = "kit_cap";
    static constexpr const char* HELP_LINE = "kit_help_line";

    // Every text field is watched for hover; the last pointer event came from touch (both live
    // for the run: the watch sits on the application).
    static inline bool _fields_watched = false;
    static inline bool _touch_pointer = false;

    // A bottom sheet built with its title.
    static class KitSheet* sheet(const QString& title_text, QWidget* parent = nullptr);
    // The HUD's status capsule shell "StatusCapsule", and the dock capsule "CapsuleDock".
    static KitPanel* capsule(QWidget* parent = nullptr);
    static KitPanel* capsule_dock(QWidget* parent = nullptr);
    static KitPanel* _capsule_shell(const QString& name, int height, int gap, int pad, BoxRef box,
                                    QWidget* parent);
    // A quiet button with soft fills for a bare row of buttons.
    static TipButton* dock_item(const QString& text, const QString& tip_text, QWidget* parent = nullptr,
                                const QString& icon_name = QString());
    // The two-button question popup, returned hidden.
    static KitPanel* ask(const QString& question, const QString& primary_text, const QString& primary_tip,
                         const QString& quiet_text, const QString& quiet_tip, std::function<void()> on_primary,
                         QWidget* parent = nullptr);
    // The centred empty-list block "EmptyState"; every text but the title may be empty.
    static QWidget* empty_state(QWidget* parent, const QString& title_text, const QString& reason = QString(),
                                const QString& action_text = QString(), std::function<void()> action = {},
                                const QString& action_tip = QString());
    // A wrapped dim line for an empty list.
    static TipLabel* empty_line(QWidget* parent, const QString& text);
    // The wrap width of an empty state's lines for a container width.
    static double _empty_wrap(double container_w);

    // Box styles.
    struct BarBoxes {
        std::shared_ptr<FlatBox> background;
        std::shared_ptr<FlatBox> fill;
    };
    static BarBoxes bar_boxes(const QColor& tone);
    static QColor tip_hairline();
    static std::shared_ptr<FlatBox> tag_box(const QColor& tone, double margin_h = 8.0, double margin_v = 8.0);
    static std::shared_ptr<SurfaceBox> fitted_frame_box(double left, double top, double right, double bottom,
                                                        bool opaque = false);
    static void flat_tab(QAbstractButton* button, double side, double vertical = 5.0);

    // Scrims: the popup dims the view while it shows; wanted, when given, is asked each time.
    static void scrim(QWidget* popup, std::function<bool()> wanted = {});
    static QWidget* scrim_of(const QWidget* popup);
    static void _sync_scrim(QWidget* popup);
    static void _drop_scrim(QWidget* popup);

    // Width caps (0 from cap_of on a phone or for a control without one).
    static QWidget* cap_width(QWidget* control, double most = FIELD_MAX);
    static double cap_of(const QWidget* control);
    static void _fit_cap(QWidget* control);
    // Caps a scroll body's new direct child: fields FIELD_MAX, primary and danger buttons BUTTON_MAX.
    static void _cap_child(QWidget* child);

    // The hover light of text fields.
    static bool field_hover(QWidget* field);
    static bool field_lit(QWidget* field, bool on);
    static bool touch_event(const class QEvent* event);
    // Wires every text field of the tree now and later; notes touch from input events.
    static void _watch_fields();
    static void _note_pointer(const class QEvent* event);

    // A help line shows only off phones.
    static QWidget* help_line(QWidget* node);
    // Two frames later, scrolls the nearest scroll container so the control is in view.
    static void show_whole(QWidget* control);
    static void _scroll_into(QWidget* control);
    // ---- end sheets, capsules, scrims, empty states and the ask popup ----

    // ---- server clock and live pools (kit.clock.cpp) ----
    // Longest round trip (seconds) that may correct the clock; also a sample's cap.
    static constexpr double CLOCK_TRIP_MAX = 1.0;
    // An estimate this far from the offset (seconds) replaces it at once.
    static constexpr double CLOCK_SNAP = 2.0;

    // Server time minus local time; smoothed round trip (-1: no sample yet): they live with the
    // scene. A fixed server time for self-checks when above 0 (lives for the run).
    static inline double server_offset = 0.0;
    static inline double trip_avg = -1.0;
    static inline double test_now = 0.0;

    static double server_time();
    // Learns the offset from a server time (a number; anything else is ignored).
    static void note_server_now(const engine::Var& now, double trip_s, bool smooth);
    // Seconds until / since a server time; 0 for a missing, non-numeric or non-positive time.
    static double left_of(const engine::Var& at);
    static double left_in(const engine::Var& row, const QString& key);
    static double since_of(const engine::Var& at);
    // A regenerating pool of a row at the present server time / at server time t.
    static double pool(const engine::Var& row, const QString& key, double cap);
    static double pool_at(const engine::Var& row, const QString& key, double cap, double t);
    static double pool_slack(double cap);
    static double pool_fall(const engine::Var& old_row, const engine::Var& new_row, const QString& key);
    static double shield_now(const engine::Var& row);
    static double battery_now(const engine::Var& row);
    static double hull_now(const engine::Var& row);
    // Only a refill time above 0 is a pending refill.
    static bool _refill_set(const engine::Var& row);
    static double _local_now();
    // ---- end server clock and live pools ----

    // ---- panel and workspace motion (kit.motion.cpp) ----
    // Gives a panel the panel motion (a dressed sheet gets it from its dressing).
    static void attach_motion(QWidget* panel);
    // ---- end panel and workspace motion ----

    // ---- phone sheet heads, filter folding and phone theme (kit.phone_theme.cpp) ----
    static inline const QString FILTERS_NAME = QStringLiteral("Filters");
    static constexpr const char* FOLD_HOLDER = "kit_fold_holder";
    static constexpr int HEAD_JOIN_SKIP = 2;
    static constexpr int PHONE_HEAD_GAP = 4;
    static constexpr int PHONE_CAPS_PX = 14;
    static constexpr int PHONE_COLUMN_HEAD_PX = 14;
    static constexpr int PHONE_EYEBROW_PX = 14;
    static constexpr int PHONE_SUB_TAB_PX = 14;
    static constexpr const char* PHONE_ROW = "kit_phone_row";
    static constexpr int PHONE_ROW_PX = 14;
    static constexpr double PHONE_SHEET_PAD_V = 4.0;
    // Sheets waiting for a phone pass at the end of the frame (lives with the scene).
    static inline QList<QPointer<QWidget>> _sheets_due;

    static void phone_sheet(QWidget* panel);
    static void phone_sheet_as(QWidget* panel, bool on);
    static QWidget* phone_head_row(const QWidget* panel);
    static QLabel* workspace_title_label(const QWidget* head);
    static double head_title_width(const QLabel* title);
    // Room a head row leaves its title: its width less the least widths of the other shown parts
    // (and of also, counted whether or not it stands in the row yet) and the gaps between them.
    static double head_title_room(const QLabel* title, const QWidget* head, const QWidget* also = nullptr);
    static int _phone_px_of(const QWidget* control, int px, const QString& key = QStringLiteral("font_size"));
    static bool caps_text(const QWidget* control, const QString& key = QStringLiteral("font_size"));
    static bool condensed_font(const QFont& font);
    static QWidget* phone_row(const QList<QWidget*>& controls);
    static void _tab_px(QWidget* strip, int px);
    static void _phone_theme(KitTheme* theme);
    static double _phone_pad_side(const QWidget* panel, const QString& side, double want);
    static void _refit_frame_margins(QWidget* tree = nullptr);
    // A control placed at "frame", "frame_short", "fitting" or "sheet".
    static bool _phone_sheet_key(const QWidget* control);
    // A control that entered the tree in phone mode: queues the sheet of a new list filter or tab strip.
    static void _phone_sheet_note(QWidget* control);
    static void _phone_head(QWidget* panel, QWidget* head, bool on);
    static void _phone_gap(QWidget* panel, QWidget* head, bool on);
    static void _fit_title(QLabel* title, QWidget* head);
    static bool seat_workspace_history(QWidget* panel, QWidget* controls);
    // Desktop: the tab row under the head joins it; a joined row now marked kit_head_apart goes back.
    static void join_head_tabs(QWidget* panel);
    static QAbstractButton* filters_toggle(const QWidget* panel);
    static int filters_active(const QWidget* panel);
    static void bind_workspace_title_close(QAbstractButton* button, QWidget* panel, std::function<void()> close);
    static void _filter_fold(QWidget* panel, QWidget* head, bool on);
    static void _apply_fold(QWidget* panel);
    static void _relabel_filters(QWidget* panel);
    static void _strip_watch(QWidget* panel, QWidget* head);
    // ---- end phone sheet heads, filter folding and phone theme ----
};
