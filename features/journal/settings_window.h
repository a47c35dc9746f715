#pragma once
// The window port of the settings panel: whether there is a display, the window mode, the frame
// rate cap and the view scale. HostWindow acts on the program's top window and frame loop.

#include <QPointer>
#include <QWidget>

class SettingsWindow {
public:
    virtual ~SettingsWindow() = default;
    // Whether the program has a display (offscreen has none).
    virtual bool has_display() const = 0;
    virtual bool fullscreen() const = 0;
    virtual void set_fullscreen(bool on) = 0;
    virtual void set_fps_cap(bool on) = 0;
    // The view scale given on the command line (`--scale=`, `--view=`), 0 when none.
    virtual double scale_arg() const = 0;
    virtual double view_scale() const = 0;
    virtual void set_view_scale(double factor) = 0;
};

class HostWindow : public SettingsWindow {
public:
    // The frame interval with the cap on, and the one without it.
    static constexpr int CAPPED_MS = 16;
    static constexpr int UNCAPPED_MS = 8;

    // Acts on the top window of that widget.
    explicit HostWindow(QWidget* inside) : inside_(inside) {}
    bool has_display() const override;
    bool fullscreen() const override;
    // A maximized window counts as windowed: Windowed leaves it maximized.
    void set_fullscreen(bool on) override;
    void set_fps_cap(bool on) override;
    double scale_arg() const override;
    double view_scale() const override;
    void set_view_scale(double factor) override;

private:
    QPointer<QWidget> inside_;
};
