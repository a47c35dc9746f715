#pragma once
// What the client asks about the machine it runs on: web, phone, touch, the platform word
// sent to the server, whether there is a display, and the command-line user arguments.

#include <QString>
#include <QStringList>

#include <optional>

class Platform {
public:
    Platform() = delete;

    // What the platform answers depend on; device() describes this build and machine.
    struct Device {
        QString os_name;            // "Android", "iOS", "Web", "Linux", "Windows", "macOS", ...
        bool web = false;           // runs in a web browser
        bool browser_mobile = false;  // web build opened in a browser on Android or iOS
        bool touchscreen = false;   // the display reports a touchscreen
    };
    static Device device();

    static bool is_web();
    // wire_name_for of the operating system's name.
    static QString wire_name();
    // "android" for "Android", "web" for "Web", "desktop" for every other name.
    static QString wire_name_for(const QString& os_name);
    static bool is_phone();
    static bool is_phone_on(const Device& d);
    static bool touch_available();
    static bool touch_available_on(const Device& d);
    // is_phone(), or "--touch" among the user arguments.
    static bool fingers_first();
    static bool fingers_first_on(const Device& d, const QStringList& args);

    // True when the client runs without a display (the offscreen or minimal platform, or no
    // GUI application at all).
    static bool headless();
    // The 3D renderer that runs: "full" (desktop OpenGL), "mobile" (phones and the web) or "none"
    // (no display: the 3D views are not available).
    static QString renderer_kind();
    // Tests: force the headless answer; nullopt goes back to asking the platform.
    static void set_headless_override(std::optional<bool> headless);

    // The command-line arguments after the program.
    static QStringList user_args();
    // Tests: replace the user arguments; nullopt goes back to the real ones.
    static void set_user_args(std::optional<QStringList> args);
};
