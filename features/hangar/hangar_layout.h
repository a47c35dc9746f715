#pragma once
// Where every part of the hangar stands, on desktops, narrow desktops and phones: the dock
// capsule and the ship filter, the service cards, the window onto space, the ship's name
// strip and its ruler, the back wall, and the cradle where the ship stands; on phones also
// the cradle's room and the goal tracker it makes room for. Pure geometry in the hangar's own
// coordinates.

#include <QList>
#include <QRectF>
#include <QSizeF>

class HangarLayout {
public:
    HangarLayout() = delete;

    static constexpr double NARROW_W = 640;
    static constexpr double CARD_H = 72;
    static constexpr double CARD_H_NARROW = 52;
    static constexpr double ROW_H = 36;
    static constexpr double ROW_GAP = 4;
    static constexpr double CARD_GAP = 8;
    static constexpr double CAPSULE_H = 62;
    static constexpr double PHONE_CAPSULE_H = 56;
    static constexpr double FLOAT = 14;
    static constexpr double PHONE_FLOAT = 6;
    static constexpr double PHONE_CARD_H = 52;
    static constexpr double PHONE_CARD_GAP = 6;
    static constexpr double PHONE_WINDOW_MIN_H = 72;
    static constexpr double PHONE_WINDOW_SHORT_H = 40;
    static constexpr double PHONE_NAME_H = 36;
    static constexpr double PHONE_CRADLE_MIN_H = 40;
    static constexpr double PHONE_WINDOW_RESERVE = 108;
    static constexpr double TAP = 44;
    static constexpr double EDGE = 8;
    static constexpr double RULER_W = 200;
    static constexpr double RULER_H = 7;
    static constexpr int CARDS = 7;

    struct In {
        QSizeF size;
        bool phone = false;
        // The bottom of the HUD rectangle `plate`, in the hangar's coordinates.
        double plate_bottom = 0.0;
        // The capsule row's least width without the ship filter, and the filter's least size.
        double row_w = 0.0;
        QSizeF filter;
        // The goal tracker kept on a phone, in the hangar's coordinates (empty: none).
        QRectF tracker;
    };

    struct Out {
        bool phone = false;
        bool narrow = false;
        double top = 0.0;
        double floor = 0.0;
        QRectF capsule;
        bool filter_in_row = true;
        QRectF filter;  // on its own line; empty in the row
        QRectF window;  // no height: dropped
        QRectF backdrop;
        bool backdrop_shown = false;
        QRectF name;
        QRectF ruler;
        bool ruler_shown = true;
        double stage_top = 0.0;
        QRectF wall;
        QRectF cradle;
        QRectF cradle_room;  // phones: the cradle before a tracker takes its top
        QRectF tracker;      // phones: the tracker it keeps room for
        bool tracker_fits = true;
        QList<QRectF> cards;  // in card order
        bool cards_narrow = false;
        double middle_w = 0.0;  // phones: the middle column's width
    };

    static Out layout(const In& in);
    // Fits the phone cradle around a tracker (hangar coordinates); whether the tracker fits.
    // A refused tracker leaves the cradle as the whole room.
    static bool fit_cradle(Out& out, const QRectF& tracker);

private:
    static void desktop(const In& in, Out& out);
    static void phone(const In& in, Out& out);
    static void columns(Out& out, double w, double block_top, double card_w, double card_h, double row_h, double gap);
};
