#pragma once
// The key map: the one table of the player's input actions and the only place that knows which
// key or mouse button runs what. All state is static, one copy per process. Bindings are
// tokens ("Key:Q", "Mouse:X1", "none"); key names are Qt's Qt::Key names without "Key_", and
// the wheel's two directions count as buttons. The bindings live in the settings file,
// sections "keys" and "map", read and written through the one settings service.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QEvent;
class QKeyEvent;

namespace engine {
class Settings;
}

class Keymap {
public:
    Keymap() = delete;

    struct Action {
        const char* id;
        const char* group;
        const char* label;
        const char* token;  // the default
    };

    // What became of an attempt to bind: "bound", "conflict", "refused", "cancel" or "ignored".
    struct Result {
        QString result;
        QString token;
        QString note;
        QString other;
        QStringList others;
    };

    // One input as the matcher compares it: a key code or a button (the wheel's two directions
    // are the buttons WHEEL_UP and WHEEL_DOWN), with the modifiers that must be held.
    struct Input {
        int key = 0;
        int button = 0;
        Qt::KeyboardModifiers modifiers;
        bool valid() const { return key > 0 || button != 0; }
    };

    static constexpr int ACTION_COUNT = 62;
    static const Action ACTIONS[ACTION_COUNT];
    static inline const QStringList GROUPS{"Map",    "Fleet",  "Orders", "Wings",
                                           "Powers", "Camera", "Other",  "Workspaces"};
    static inline const QString NONE = QStringLiteral("none");
    static inline const QString PREFIX = QStringLiteral("corvan_");
    static inline const QString DRAG = QStringLiteral("pan_drag");
    static inline const QStringList REQUIRED{"move", "context_order"};
    // Synthesised buttons of the wheel, outside Qt's button bits.
    static constexpr int WHEEL_UP = 1 << 28;
    static constexpr int WHEEL_DOWN = 1 << 29;

    // ---- state ----
    // True while the bindings tab waits for an input: no part runs actions from keys then.
    static inline bool capturing = false;
    // One more after every setup and every set_binding.
    static inline int version = 0;
    static inline QString zoom_speed = QStringLiteral("normal");
    static inline bool invert_wheel = false;
    static inline bool smooth_zoom = false;
    // Actions that loading unbound or put back on their default for a doubled input.
    static inline QSet<QString> warned;

    // ---- lookups ----
    static QStringList ids();
    static bool has(const QString& id);
    static QString default_of(const QString& id);
    static QString group_of(const QString& id);
    static QString action_label(const QString& id);
    static QString binding(const QString& id);
    static bool is_default(const QString& id);
    static QStringList tokens_of(const QString& id);
    // The input event a token stands for (no modifiers); null when it has none.
    static std::unique_ptr<QEvent> event_of(const QString& token);
    // The token of a key, mouse-button or wheel event; empty when it has none.
    static QString token_of(const QEvent* event);
    static Input input_of(const QString& token);
    static QString token_text(const QString& token);
    static QString label(const QString& id);
    static QString short_text(const QString& id);

    // ---- matching ----
    static bool pressed(const QString& id, const QEvent* event);
    static QString action_of(const QEvent* event);
    static bool shares(const QString& a, const QString& b);
    static bool is_drag(const QEvent* event);
    static Qt::MouseButton drag_button();
    static bool drag_key_down();
    // The held keys drag_key_down() reads, fed from the application's key events.
    static void note_key(const QKeyEvent* event);
    static void release_keys();
    static bool key_down(int key);

    // ---- zoom ----
    static double zoom_step();
    static double zoom_multiplier(bool zoom_in, double factor, bool wheel);

    // ---- binding rules ----
    static QString refuse_reason(const QString& id, const QString& token);
    static QStringList holders_of(const QString& token, const QString& id);
    static QString holder_of(const QString& token, const QString& id);
    static QString holders_text(const QStringList& others);
    static QString shared_note(const QString& id, const QString& token);
    static Result attempt(const QString& id, const QString& token);
    static Result capture(const QString& id, const QEvent* event);
    static Result resolve(const QString& id, const QString& token, const QString& other, const QString& mode);
    static bool clear(const QString& id);
    static void set_binding(const QString& id, const QString& token);

    // ---- set-up and persistence ----
    // Defaults, then the player's bindings from settings when given (null: defaults only).
    static void setup(const engine::Settings* settings);
    static void reset_all() { setup(nullptr); }
    // Writes sections "keys" and "map" and saves the file now; false when it was not saved.
    static bool save_to(engine::Settings& settings);
    static void load_from(const engine::Settings& settings);

private:
    static const Action* row(const QString& id);
    static int key_code(const QString& name);
    static QString key_name(int code);
    static void _register(const QString& id);
    static bool matches(const Input& input, const QEvent* event, bool exact);

    static inline QHash<QString, QString> _bindings;
    static inline QHash<QString, QList<Input>> _inputs;
    static inline QSet<int> _held;
};
