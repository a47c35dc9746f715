/*
 * Turns a view's size and a tightness figure into gaps, control heights and positions for the
 * login screen's pieces. Nothing here keeps state; the one table is built on first use and then
 * only read. Results feed each other: tightness goes into the gaps and heights, and the capsule's
 * centre gives the top edge that the card, drawer and link are placed against.
 */
#include "login/login_layout.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Gaps at the design height, at the short height, on a phone and in the phone's sign-up rows,
// and squeezed (tightness 2: a view too short for the card even at the short height).
struct Gap {
    int tall, tight, phone, phone_signup, squeezed;
};

const QHash<QString, Gap>& gaps() {
    static const QHash<QString, Gap> table{
        {"top", {20, 14, 6, 4, 4}},     {"close", {10, 10, 10, 10, 10}}, {"head", {10, 6, 6, 6, 2}},
        {"label", {7, 7, 8, 8, 2}},     {"server", {14, 8, 6, 6, 3}},    {"field", {14, 8, 6, 6, 3}},
        {"row", {16, 10, 6, 6, 3}},     {"indent", {9, 9, 9, 9, 9}},     {"enter", {24, 14, 8, 8, 4}},
        {"swap", {6, 2, 8, 8, 0}},      {"tail", {8, 8, 8, 8, 8}},
        // The last control ends above the card's lower corner brackets (16 px in).
        {"bottom", {24, 18, 18, 18, 18}},
    };
    return table;
}

}  // namespace

double LoginLayout::tightness(double view_h) {
    // A 648 px view gives (720 - 648) / 144 = 0.5. The result never passes 1, so the squeezed
    // range above 1 has to come from the caller.
    return std::clamp((TALL_H - view_h) / (TALL_H - SHORT_H), 0.0, 1.0);
}

int LoginLayout::blend(double tall, double tight_size, double tight) {
    // Clamping here lets callers pass a tightness outside 0 to 1 without leaving the two end
    // sizes.
    return int(std::lround(tall + (tight_size - tall) * std::clamp(tight, 0.0, 1.0)));
}

int LoginLayout::gap(const QString& name, double tight, bool phone, bool signup_rows) {
    const auto it = gaps().constFind(name);
    if (it == gaps().constEnd()) return -1;
    // These two names keep the desktop path on a phone, so the sign-up rows do not change them.
    const bool own = name == QLatin1String("indent") || name == QLatin1String("tail");
    const double squeeze = std::clamp(tight - 1.0, 0.0, 1.0);
    if (phone && !own) return blend(signup_rows ? it->phone_signup : it->phone, it->squeezed, squeeze);
    // Past 1 the blend starts from the tight size, so the two ranges meet without a jump: "top" is
    // 14 at 1, 9 at 1.5 and 4 at 2.
    if (tight > 1.0) return blend(it->tight, it->squeezed, squeeze);
    return blend(it->tall, it->tight, tight);
}

int LoginLayout::height(const QString& kind, double tight, bool phone) {
    if (phone) return int(TAP);
    struct Size {
        int tall, tight, squeezed;
    };
    const Size size = kind == QLatin1String("server")    ? Size{40, 36, 30}
                      : kind == QLatin1String("primary") ? Size{48, 42, 36}
                      : kind == QLatin1String("quiet")   ? Size{38, 34, 28}
                                                         : Size{46, 40, 32};
    if (tight > 1.0) return blend(size.tight, size.squeezed, tight - 1.0);
    return blend(size.tall, size.tight, tight);
}

double LoginLayout::card_width(double view_w, bool phone, bool signup_rows) {
    if (!phone) return DESKTOP_CARD_W;
    if (signup_rows) return std::max(0.0, view_w - 48.0);
    return std::clamp(view_w - 24.0, 0.0, PHONE_CARD_MAX_W);
}

double LoginLayout::capsule_centre_y(double view_h, double capsule_h) {
    const double k = clip_k(view_h);
    const double floor = view_h - 40.0 * k - 4.0;
    return std::min(1005.5 * k, floor - capsule_h / 2.0);
}

double LoginLayout::card_rest_top(double view_h, double card_h, double capsule_top, bool phone) {
    const double floor = floor_gap(phone);
    double top = std::round((view_h - card_h) / 2.0 - 14.0);
    // Keep clear of the capsule where there is room; never leave the view at the top.
    const double above_capsule = capsule_top - floor - card_h;
    // For a 720 px view, a 600 px card and a capsule top at 640, centring gives 46 but the limit
    // is 28. A card too tall for the room makes the limit small or negative, and the last line
    // then holds the card at the floor gap.
    if (top > above_capsule) top = above_capsule;
    return std::max(top, floor);
}

QRectF LoginLayout::drawer_rect(const QSizeF& view, double capsule_top) {
    const double h = std::max(DRAWER_MIN_H, capsule_top - 14.0 - DRAWER_TOP);
    return QRectF(std::round((view.width() - DRAWER_W) / 2.0), DRAWER_TOP, DRAWER_W, h);
}

double LoginLayout::link_top(double view_h, double link_h, double capsule_top) {
    return std::min(806.0 * clip_k(view_h), capsule_top - 16.0 - link_h);
}
