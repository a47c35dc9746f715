#pragma once
// What the kit's theme and tooltips ask of phone mode and the view. Answers installed here
// win (tests); otherwise the kit's phone mode and HUD layout answer, and without them the view
// is a 1280 by 720 desktop.

#include "features/ui_kit_links.h"

#include <QRectF>

#include <functional>

class KitPhoneProbe {
public:
    KitPhoneProbe() = delete;

    static constexpr double SCROLL_SIDE = 3.0;
    static constexpr double PHONE_SCROLL_SIDE = 6.0;

    struct Answers {
        std::function<bool()> phone;          // the phone-mode rule for the view now
        std::function<bool()> phone_sizes;    // the mode last applied to the tree
        std::function<int(int)> phone_px;     // the phone size of a palette size
        std::function<QRectF()> view_rect;    // the view in interface units
    };
    static void install(Answers answers) { answers_() = std::move(answers); }

    static bool phone() { return answers_().phone ? answers_().phone() : kit_links::phone(); }
    static bool phone_sizes() { return answers_().phone_sizes ? answers_().phone_sizes() : kit_links::phone_sizes(); }
    static int phone_px(int px) { return answers_().phone_px ? answers_().phone_px(px) : kit_links::phone_px(px); }
    static QRectF view_rect() { return answers_().view_rect ? answers_().view_rect() : kit_links::view_rect(); }

private:
    static Answers& answers_()
    {
        static Answers a;
        return a;
    }
};
