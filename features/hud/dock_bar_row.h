#pragma once
// The dock bar's row of buttons: lays its children left to right in lines, each line centred,
// in the order it is given, SEP apart between children and between lines. It sits over the
// tray, which stops the clicks that miss a button.

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

class DockBarRow : public QWidget {
public:
    explicit DockBarRow(QWidget* parent = nullptr);

    // The order the children are laid out in; hidden children take no room.
    void set_order(const QList<QWidget*>& order);
    QList<QWidget*> order() const;
    // Runs after each re-sort of the children (the dock bar fits itself again).
    std::function<void()> on_sorted;

    // Where children of these sizes go in a row this wide.
    static QList<QRect> flow(const QList<QSize>& sizes, int width, int sep);
    static int height_for(const QList<QSize>& sizes, int width, int sep);
    // The minimum sizes of the visible children, in order.
    QList<QSize> shown_sizes() const;
    // The width of all visible children on one line.
    int one_line_width() const;
    int sorts() const { return sorts_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void sort();

    QList<QPointer<QWidget>> order_;
    int sorts_ = 0;
};
