#pragma once
// The row trim of the market's page scroll: an invisible spacer after the scroll area grows so
// that, at rest, the page never ends in a part of a row. Fits run at the next idle moment after
// the scroll area or its content changes size, shows or hides.

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <functional>

class QScrollArea;
class QWidget;

class MarketRowTrim : public QObject {
public:
    static constexpr int SNAP_ROW_MIN = 16;
    static constexpr int SNAP_ROW_MAX = 72;

    // off: the trim stands aside (a phone on the Browse tab); separation: the column's spacing.
    MarketRowTrim(QScrollArea* scroll, QWidget* spacer, std::function<bool()> off, std::function<int()> separation);

    // The deepest cut of rows (top, height) measured from the viewport's top by a view of the
    // given full height: a row that starts above it and ends below it is cut by its visible
    // part plus 2 pixels. 0 when none is cut.
    static int cut_of(const QList<QPair<int, int>>& rows, int full);

    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void later();

    QPointer<QScrollArea> scroll_;
    QPointer<QWidget> spacer_;
    QPointer<QWidget> content_;
    std::function<bool()> off_;
    std::function<int()> separation_;
    bool queued_ = false;
};
