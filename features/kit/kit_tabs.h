#pragma once
// The tab drive: marks the selected tab of a kit strip with one drawn box that slides from the
// old tab to the new one, draws a faint hover line under the tab the mouse is over, and fades
// the content below the strip up after a tab change. One per strip, kept on it as kit_tabs.

#include "kit/box_style.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class TipTabs;
class KitTween;

class KitTabs : public QObject {
    Q_OBJECT
public:
    static constexpr double HOVER_ALPHA = 0.35;
    static constexpr double CONTENT_FROM = 0.35;

    // The nodes that fade after a tab change, as kept in kit_tab_content.
    using Content = QList<QPointer<QWidget>>;

    static KitTabs* attach(TipTabs* tab_strip, BoxRef pill, BoxRef flat);
    static KitTabs* restyle(TipTabs* tab_strip, BoxRef pill, BoxRef flat);
    static void set_content(TipTabs* tab_strip, const QList<QWidget*>& nodes);
    // The strip's drive, or nullptr.
    static KitTabs* of(const QWidget* tab_strip);

    ~KitTabs() override;

    TipTabs* strip() const { return strip_; }
    BoxRef box() const { return box_; }
    BoxRef clear() const { return clear_; }
    int hover_tab = -1;

    bool hover_shown() const;
    void set_hover(int index);
    // Whether the drive owns the strip's selected look (its selected style is still clear).
    bool owns() const;
    // Where the box is painted now, the layer's opacity, and whether a slide runs.
    QRectF rect() const { return rect_; }
    double opacity() const { return opacity_; }
    bool sliding() const;
    QRectF target() const;

    // Fades the content below the strip up over secs (end of a tab change).
    void fade_content(double secs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KitTabs(TipTabs* strip, BoxRef pill, BoxRef flat);
    void paint(QPainter& p);
    void tab_changed();
    void stop();

    QPointer<TipTabs> strip_;
    BoxRef box_;
    BoxRef clear_;
    QRectF rect_;
    double opacity_ = 1.0;
    QPointer<KitTween> slide_;
};
