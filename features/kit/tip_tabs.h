#pragma once
// A kit tab strip: paints its own tabs from per-state boxes and text colours (its own, else
// its theme's "TabBar" ones), never clips or scrolls its tabs, and shows the tooltip of the tab
// under the pointer as a card when long; on a phone such a card is at least half as wide as
// the view.

#include "kit/box_style.h"

#include <QColor>
#include <QHash>
#include <QTabBar>

#include <functional>

class KitTheme;

class TipTabs : public QTabBar {
    Q_OBJECT
public:
    explicit TipTabs(QWidget* parent = nullptr);
    // The least width of a card shown now (half the view on a phone, else 0).
    static int card_least_width();

    // Tab states: "tab_unselected", "tab_hovered", "tab_selected", "tab_disabled", "tab_focus".
    void set_tab_box(const QString& state, BoxRef box);
    BoxRef own_tab_box(const QString& state) const { return boxes_.value(state); }
    BoxRef tab_box(const QString& state) const;
    // Colours: "font_unselected_color", "font_hovered_color", "font_selected_color",
    // "font_disabled_color".
    void set_tab_colour(const QString& name, const QColor& colour);
    QColor tab_colour(const QString& name) const;
    QString tab_state(int index) const;
    KitTheme* theme() const;

    // Drawn under the tabs with every redraw (the pill drive's layer).
    std::function<void(QPainter&)> under;

    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QMarginsF widest_margins() const;
    QHash<QString, BoxRef> boxes_;
    QHash<QString, QColor> colours_;
    int hover_ = -1;
};
