#pragma once
// Calls from the kit's theme and controls into the kit's frame watch, input watch and
// interface sounds, which live in another source file of Kit.

#include "features/ui_kit.h"

#include <QString>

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

}  // namespace kit_links
