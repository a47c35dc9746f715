#pragma once
// The pieces of one entry of the workspace history menu: its label (the screen's title, and
// for a screen with tabs the tab's name), the entry button with its tooltip, the miniature
// that stands for the screen in the Back list, and the rectangle inside a popup from which a
// screen opened from it flies out. The menu itself belongs to the workspace manager.

#include "engine/var.h"

#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

#include <functional>

class QWidget;
class TipButton;

class HistoryEntries {
public:
    HistoryEntries() = delete;

    // A screen's tabs as (key, name) pairs, in the screen's own order.
    using Tabs = QList<QPair<QString, QString>>;

    static constexpr int THUMB_MARGIN = 62;
    static constexpr int THUMB_RIGHT = 8;
    static constexpr int MIN_W = 218;
    static constexpr int THUMB_W = 46;
    static constexpr int THUMB_H = 30;
    static constexpr int THUMB_ICON = 14;

    // The screens whose entries name their tab.
    static bool names_tab(const QString& screen);
    // The label of a history entry: the title, then " · " and the tab's name when the screen
    // names its tabs and the entry's tab key is one of them.
    static QString label(const engine::Dict& entry, const QString& title, const Tabs& tabs);
    // A quiet, left-aligned entry button added to list; a press computes its source rectangle,
    // calls action with it and then closes the menu (done).
    static TipButton* add_choice(QWidget* list, const QString& label, std::function<void(const QRectF&)> action,
                                 const QString& icon, bool thumbnail, std::function<void()> done);
    // Turns an entry button into one with a miniature of the screen (the icon, "list" when
    // the screen has none, and two rules standing for its content).
    static void add_thumbnail(TipButton* choice, const QString& icon);
    // The control's rectangle in the main window's coordinates when it lies in a popup window
    // of that window; empty otherwise.
    static QRectF popup_source(const QWidget* control, const QWidget* main_window);
};
