#pragma once
// Shows the tooltips of kit controls in one tooltip window that wears the theme's tooltip panel:
// long or multi-line texts as cards made by the item tip, everything else as a plain one-line
// text in the theme's tooltip text colour, always as plain text.

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

class TipCardHost {
public:
    TipCardHost() = delete;

    // The item tip's custom_tip: a card for a text, or nullptr for the plain tooltip. The item
    // tip registers it when it loads; the hooks ask for it only when a tooltip is about to show.
    using CardMaker = std::function<QWidget*(const QString& text)>;
    static void set_card_maker(CardMaker maker);
    static QWidget* custom_tip(const QString& text);

    // The tooltip hook of TipLabel, TipButton and TipTabs: a card when the item tip gives one
    // (its least width raised to least_width), else the plain tooltip. An empty text shows none.
    static void show_tip(QWidget* owner, const QString& text, const QPoint& global_pos,
                         int least_width = 0);
    // The plain tooltip only (chips, meters and other controls that never show cards).
    static void show_plain(QWidget* owner, const QString& text, const QPoint& global_pos);

    // The card on screen now, or nullptr (a plain tooltip is no card).
    static QWidget* shown_card();
    // The text of the plain tooltip on screen now, or "" when none shows.
    static QString shown_text();
    // The tooltip window while it shows (card or plain), or nullptr.
    static QWidget* shown_window();
    // Hides the tooltip window, whether it holds a card or a plain text.
    static void hide_card();
};
