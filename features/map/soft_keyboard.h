#pragma once
// The soft keyboard: every text field goes through it on touch clients. It shows the platform's
// on-screen keyboard when the player taps a wired field and hides it when the field loses focus
// or is submitted, tells when the keyboard was put away (the close watch), measures how much of
// the view it covers, and says how far to raise a field so that it stays visible (lift).
// The platform's keyboard is behind SoftKeyboard::Keys; the desktop build has the stand-in that
// answers "no keyboard". All state is class-level.

#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QWidget;

class SoftKeyboard {
public:
    SoftKeyboard() = delete;

    static constexpr double FALLBACK_SHARE = 0.8;
    static constexpr double FALLBACK_TALL = 0.5;
    static constexpr double ABOVE = 8.0;
    static constexpr double TOP_KEEP = 4.0;
    static constexpr qint64 CLOSE_MS = 300;
    static constexpr qint64 POLL_MS = 150;
    static constexpr double SHRUNK = 0.85;
    static constexpr qint64 GUARD_MS = 1000;
    static constexpr const char* META = "soft_keyboard";

    enum class Type { Default, Email, Number, Password, Url };

    // What the platform's keyboard is asked to show.
    struct Request {
        QString text;
        QRectF rect;
        Type type = Type::Default;
        Qt::InputMethodHints hints;
        int max_length = -1;
        int caret = 0;
        bool multi_line = false;
    };

    // The platform's on-screen keyboard.
    class Keys {
    public:
        virtual ~Keys() = default;
        virtual bool available() const = 0;
        virtual void show(const Request& request) = 0;
        virtual void hide() = 0;
        // The covered height in window pixels; 0 when none.
        virtual int height() const = 0;
        // Browser builds: the bottom and top shares of the page probes (-1 without a text input).
        virtual bool browser() const { return false; }
    };
    // The desktop stand-in: no keyboard.
    class NoKeys : public Keys {
    public:
        bool available() const override { return false; }
        void show(const Request&) override {}
        void hide() override {}
        int height() const override { return 0; }
    };
    static void set_keys(std::unique_ptr<Keys> keys);
    static Keys& keys();

    // The input hints a field of the type hands the platform.
    static Qt::InputMethodHints hints_for(Type type);
    // The keyboard a field asks for: a masked field's is the password keyboard, else the kind
    // its owner gave it in its input hints (e-mail, number, web address), else the default.
    static Type type_of(const QWidget* field);

    // ---- state ----
    static inline bool up = false;
    static inline int asks = 0;
    // Development and test overrides: while test_share is 0 or more (or -1 for "no text input"
    // from a browser probe; -2 is off), it and test_top and test_shrunk stand in for every
    // measurement; test_window_h stands in for the window's height when 0 or more.
    static inline double test_share = -2.0;
    static inline double test_top = 0.0;
    static inline bool test_shrunk = false;
    static inline int test_window_h = -1;
    static inline int test_touchscreen = -1;  // -1: ask the platform
    static inline qint64 now_ms = -1;

    // ---- interface ----
    // Whether keyboard handling applies (--touch, or a touch screen on a phone or in phone mode).
    static bool touch();
    static void wire(QWidget* field, Type type = Type::Default);
    static void show_for(QWidget* field);
    static void hide();
    static int height(double view_h);
    // (top, bottom) in view pixels.
    static std::pair<double, double> band(double view_h);
    static bool shrunk();
    static bool active(double view_h);
    // How far to raise a field (its rectangle at rest) so it stays in the band; may be negative.
    static double lift(const QRectF& field, double view_h);
    static double fallback_share(const QSize& screen);
    // Answers whether the keyboard is still up after a reading of share at now (the close watch).
    static bool _watch(double share, qint64 now);
    // Back to the start (tests, scene reset).
    static void reset();

    static int remembered_window_h() { return _window_h; }

private:
    static qint64 now();
    static int window_h(const QWidget* field);
    static double _read();
    static void note_window(const QWidget* field);

    static inline bool _seen = false;
    static inline qint64 _closed_ms = -1;
    static inline qint64 _shown_ms = 0;
    static inline double _share = -1.0;
    static inline double _last = 0.0;
    static inline bool _read_once = false;
    static inline double _top = 0.0;
    static inline int _window_h = 0;
    static inline qint64 _hidden_ms = -1000000;
    static inline QPointer<QWidget> _tapped;
    static inline qint64 _tapped_ms = -1000000;
    static inline QPointer<QWidget> _field;

    friend class SoftKeyboardWatch;
};
