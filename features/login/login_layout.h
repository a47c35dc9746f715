#pragma once
// The numbers that place the login screen's pieces: tightness of short views, the card's named
// gaps and control heights, its width and rest top, the login capsule, the news drawer and the
// Log in link. Pure functions of the view; the login screen applies them in its layout pass.

#include <QRectF>
#include <QSizeF>
#include <QString>

class LoginLayout {
public:
    LoginLayout() = delete;

    static constexpr double TALL_H = 720.0;   // the kit's design height
    static constexpr double SHORT_H = 576.0;
    static constexpr double CLIP_W = 1920.0;
    static constexpr double CLIP_H = 1080.0;
    static constexpr double DESKTOP_CARD_W = 384.0;
    static constexpr double PHONE_CARD_MAX_W = 560.0;
    static constexpr double DRAWER_W = 400.0;
    static constexpr double DRAWER_TOP = 64.0;
    static constexpr double DRAWER_MIN_H = 200.0;
    static constexpr double PHONE_LABEL_W = 132.0;
    static constexpr double TAP = 44.0;

    // 0 for views 720 px high or more, 1 for 576 or less, linear between.
    static double tightness(double view_h);
    // The clip scale: the view height over 1080.
    static double clip_k(double view_h) { return view_h / CLIP_H; }
    // A named gap (top, close, head, label, server, field, row, indent, enter, swap, tail,
    // bottom); -1 for an unknown name. A tightness past 1 (up to 2) squeezes the card further
    // for views too short for it at the short height.
    static int gap(const QString& name, double tight, bool phone, bool signup_rows = false);
    // Control heights: "field", "server", "primary", "quiet" (swap, guest, Forgot password);
    // a phone's stay at the tap size however squeezed.
    static int height(const QString& kind, double tight, bool phone);
    // The card's width for a view width.
    static double card_width(double view_w, bool phone, bool signup_rows);
    // The floor gap at the top of the view and above the capsule.
    static double floor_gap(bool phone) { return phone ? 8.0 : 12.0; }
    // The capsule's centre line (clip y 1005.5), raised to keep its bottom above the floor.
    static double capsule_centre_y(double view_h, double capsule_h);
    // The card's rest top: centred less 14 px, at least the floor gap from the top and, where
    // there is room, the floor gap above the capsule.
    static double card_rest_top(double view_h, double card_h, double capsule_top, bool phone);
    // The news drawer: 400 wide, centred, 64 from the top, down to 14 above the capsule.
    static QRectF drawer_rect(const QSizeF& view, double capsule_top);
    // The Log in link's top (clip y 806), raised to keep its bottom 16 px above the capsule.
    static double link_top(double view_h, double link_h, double capsule_top);

private:
    static int blend(double tall, double tight_size, double tight);
};
