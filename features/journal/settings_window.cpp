/*
 * Carries window requests to the top-level window, the frame loop and the kit's scale, holding
 * only a guarded pointer that turns null when its widget is destroyed.
 */
#include "journal/settings_window.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/platform.h"

bool HostWindow::has_display() const { return !Platform::headless(); }

bool HostWindow::fullscreen() const
{
    const QWidget* top = inside_ ? inside_->window() : nullptr;
    return top && top->isFullScreen();
}

void HostWindow::set_fullscreen(bool on)
{
    QWidget* top = inside_ ? inside_->window() : nullptr;
    // Equal states stop here, which also keeps a maximized window from reaching showNormal() and
    // losing its size.
    if (!top || top->isFullScreen() == on) return;
    if (on) top->showFullScreen();
    else top->showNormal();
}

void HostWindow::set_fps_cap(bool on) { engine::FrameLoop::instance().set_interval_ms(on ? CAPPED_MS : UNCAPPED_MS); }

double HostWindow::scale_arg() const
{
    // An explicit scale wins over one that follows from a view argument.
    if (Kit::scale_arg() > 0.0) return Kit::scale_arg();
    return Kit::view_arg().isEmpty() ? 0.0 : Kit::window_scale();
}

double HostWindow::view_scale() const { return Kit::window_scale(); }

void HostWindow::set_view_scale(double factor) { Kit::set_window_scale(factor); }
