#pragma once
// Calls from the kit's theme and controls into parts of Kit that live in other source files
// (frame and input watch, interface sounds, phone mode and view metrics). Each call reaches
// the Kit member when it is declared and otherwise takes the desktop answer, so these files
// build whatever order the parts of Kit arrive in.

#include "features/ui_kit.h"

#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <concepts>

namespace kit_links {

template <class K = Kit>
void watch_frames()
{
    if constexpr (requires { K::watch_frames(); }) K::watch_frames();
}

template <class K = Kit>
void watch_input()
{
    if constexpr (requires { K::watch_input(); }) K::watch_input();
}

template <class K = Kit>
void ui_sound(const QString& kind)
{
    if constexpr (requires { K::ui_sound(kind); }) K::ui_sound(kind);
}

// The phone-mode rule for the view now.
template <class K = Kit>
bool phone()
{
    if constexpr (requires { { K::phone() } -> std::convertible_to<bool>; }) return K::phone();
    else return false;
}

// The mode last applied to the tree.
template <class K = Kit>
bool phone_sizes()
{
    if constexpr (requires { { K::phone_sizes() } -> std::convertible_to<bool>; }) return K::phone_sizes();
    else return false;
}

// The phone size of a palette size.
template <class K = Kit>
int phone_px(int px)
{
    if constexpr (requires { { K::phone_px(px) } -> std::convertible_to<int>; }) return K::phone_px(px);
    else return px;
}

// The view in interface units.
template <class K = Kit>
QRectF view_rect()
{
    if constexpr (requires { { K::view_rect() } -> std::convertible_to<QRectF>; }) return K::view_rect();
    else return QRectF(0, 0, 1280, 720);
}

// Sets a least size through the phone-aware tap minimum.
template <class K = Kit>
void tap_min(QWidget* control, const QSize& base)
{
    if constexpr (requires { K::tap_min(control, base); }) {
        K::tap_min(control, base);
    } else if (control && control->minimumSize() != base) {
        control->setMinimumSize(base);
    }
}

// The kit's motion tests: an instant interface animates nothing; reduced motion only fades.
template <class K = Kit>
bool instant_ui()
{
    if constexpr (requires { { K::_instant_ui() } -> std::convertible_to<bool>; }) return K::_instant_ui();
    else return false;
}

template <class K = Kit>
bool fade_only()
{
    if constexpr (requires { { K::fade_only() } -> std::convertible_to<bool>; }) return K::fade_only();
    else return K::reduce_motion;
}

// Sets a tab strip's text size, honouring phone mode.
template <class K = Kit>
void tab_px(QWidget* strip, int px)
{
    if constexpr (requires { K::_tab_px(strip, px); }) {
        K::_tab_px(strip, px);
    } else if (strip) {
        const int want = phone_sizes<K>() ? phone_px<K>(px) : px;
        QFont f = strip->font();
        if (f.pixelSize() != want) {
            f.setPixelSize(want);
            strip->setFont(f);
        }
    }
}

// The phone adjustments of a built theme.
template <class K = Kit>
void phone_theme(::KitTheme* theme)
{
    if constexpr (requires { K::_phone_theme(theme); }) K::_phone_theme(theme);
}

}  // namespace kit_links
