#pragma once
// The market's plug into the HUD: the "market" screen's row (the market window made once in the
// HUD layer, its requests sent through the panel wiring's cued send), the snapshot step that
// keeps it current whether it shows or not, the sheet that takes the refusals of market ops
// while it shows, and the handlers by which the session hands it `market` replies.

#include <QImage>
#include <QString>

class Hud;
class MarketWindow;
class QWidget;

class HudMarket {
public:
    HudMarket() = delete;
    static void plug(Hud& hud);
    // The market window in the HUD layer; none before the workspace made it.
    static MarketWindow* window(const Hud& hud);
    // After the item card opened the market on a book: the module's picture flies from the
    // visible part of shows (clipped up to card) to the market's hero for that book, once the
    // window shows it, looking each frame for at most the book link wait. A newer book change
    // in the window cancels it.
    static void fly_to_hero(Hud& hud, const QString& key, const QImage& picture, QWidget* shows, QWidget* card);
    // The visible part of w, in its window's coordinates, clipped by each parent up to stop.
    static QRectF visible_part(QWidget* w, QWidget* stop);
};
