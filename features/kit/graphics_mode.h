#pragma once
// The renderer choice of desktop builds, kept for the next start in graphics_override.cfg
// (section "rendering"): the platform's modern renderer ("auto") or the compatibility one.
// Beside it, the map's surface: chosen by the renderer ("auto"), or forced to the raster
// widget or to OpenGL.

#include "engine/settings.h"

#include <QString>
#include <QStringList>

class GraphicsMode {
public:
    GraphicsMode() = delete;

    enum Error {
        OK = 0,
        UNAVAILABLE,        // not a desktop build
        INVALID_PARAMETER,  // not one of MODES
        CANT_WRITE,         // the file could not be written
    };

    static constexpr const char* FILE_NAME = "graphics_override.cfg";
    static constexpr const char* SECTION = "rendering";
    // The entry the start-up reads, and its two values.
    static constexpr const char* KEY = "rhi_backend";
    static constexpr const char* COMPATIBILITY_VALUE = "opengl";
    static constexpr const char* MODERN_VALUE = "default";

    static inline const QStringList MODES{"auto", "compatibility"};
    static inline const QStringList CAPTIONS{"Automatic", "Compatibility"};

    // The override file in the user data folder.
    static QString PATH();

    // Desktop builds only (not web, not mobile).
    static bool available();
    // "compatibility" when the file loads and its entry names the compatibility renderer,
    // "auto" in every other case.
    static QString saved_choice(const QString& path = PATH());
    // The choice this run started with.
    static QString startup_choice();
    // Writes a fresh file holding only the entry; takes effect at the next start.
    static Error save_choice(const QString& choice, const QString& path = PATH());
    // "Compatibility" while the compatibility renderer runs, else "Modern".
    static QString current_caption();

    // Reads the saved choice once for this run and, for "compatibility", selects the
    // compatibility renderer. Call before the first 3D view or Quick window is made.
    static void launch(const QString& path = PATH());

    // The map's surface: "auto" (OpenGL on a hardware renderer, else raster), "raster" or
    // "opengl"; any other stored value reads as "auto".
    static inline const QStringList MAP_SURFACES{"auto", "raster", "opengl"};
    static inline const engine::Setting<QString> MAP_SURFACE{"graphics", "map_surface", QStringLiteral("auto")};
    static QString map_surface();

    // Tests: forget the launch choice.
    static void _reset();

private:
    // The choice this run started with lives for the run.
    static inline QString _launch_choice;
    static inline bool _forced = false;
};
