#pragma once
// A kit tab strip: the tooltip of the tab under the pointer shows as a card when long; on a
// phone such a card is at least half as wide as the view.

#include <QTabBar>

class TipTabs : public QTabBar {
    Q_OBJECT
public:
    explicit TipTabs(QWidget* parent = nullptr) : QTabBar(parent) {}
    // The least width of a card shown now (half the view on a phone, else 0).
    static int card_least_width();

protected:
    bool event(QEvent* event) override;
};
