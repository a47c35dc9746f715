#pragma once
// What the settings panel asks of the device: a web build, a phone device, a desktop build for
// a computer. Taken from the platform, or given (tests).

#include "kit/platform.h"

struct SettingsDevice {
    bool web = false;
    bool phone = false;

    // A desktop build for a computer: not in a browser, not on a phone.
    bool computer() const { return !web && !phone; }
    static SettingsDevice current() { return {Platform::is_web(), Platform::is_phone()}; }
};
