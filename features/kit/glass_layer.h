#pragma once
// What the kit's frame watch needs of the live glass layers that the glass drawing keeps:
// a control holding one is marked with the metadata "kit_glass"; the glass drawing installs
// the dropper that frees a control's layer when glass turns solid.

#include "engine/node.h"

#include <QWidget>

#include <functional>

class GlassLayer {
public:
    GlassLayer() = delete;

    static bool live(const QWidget* control)
    {
        return control && engine::meta::get(control, "kit_glass").isValid();
    }
    static void drop(QWidget* control)
    {
        if (control && dropper_) dropper_(control);
    }
    static void set_dropper(std::function<void(QWidget*)> dropper) { dropper_ = std::move(dropper); }

private:
    // Installed once by the kit; lives for the run.
    static inline std::function<void(QWidget*)> dropper_;
};
