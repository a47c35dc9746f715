#pragma once
// A layout that lines its items up left to right and wraps them onto further rows.

#include <QLayout>
#include <QList>
#include <QRect>
#include <QWidget>

class FlowBox : public QLayout {
public:
    explicit FlowBox(QWidget* parent = nullptr, int h_gap = 8, int v_gap = 6);
    ~FlowBox() override;

    int h_gap() const { return h_gap_; }
    // Each line ends at the right edge instead of starting at the left one.
    void set_align_end(bool on);
    bool align_end() const { return align_end_; }
    int v_gap() const { return v_gap_; }

    void addItem(QLayoutItem* item) override;
    // Puts a widget at index (appended when out of range).
    void insert_widget(int index, QWidget* widget);
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // The line-up itself, for callers that place their own widgets. Each cell is an item's
    // wanted size and greatest height. Items fill lines of the width, a line as tall as its
    // tallest item; each item takes the line's height up to its greatest, centred in it (a
    // greatest height below 0 keeps the item's own height at the line's top). Gives each
    // cell's rectangle from (0, 0) in `placed` and returns the height used.
    struct Cell {
        QSize size;
        int max_h = QWIDGETSIZE_MAX;
    };
    static int flow(const QList<Cell>& cells, int width, int h_gap, int v_gap, QList<QRect>* placed);

private:
    int arrange(const QRect& rect, bool apply) const;
    QList<QLayoutItem*> items_;
    int h_gap_;
    int v_gap_;
    bool align_end_ = false;
};
