#pragma once
// One row of a book card: cells in a line, drawn over its own background (the best row and the
// picked row lit, a hairline above a row below another, a pearl edge on the picked row). A
// pickable row takes the press; its cells ignore the pointer.

#include <QWidget>

class QHBoxLayout;

class MarketRow : public QWidget {
    Q_OBJECT
public:
    MarketRow(bool pickable, bool best, bool picked, bool below, QWidget* parent = nullptr);

    QHBoxLayout* cells() const { return cells_; }
    bool pickable() const { return pickable_; }
    bool best() const { return best_; }
    bool picked() const { return picked_; }

Q_SIGNALS:
    void pressed_row();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QHBoxLayout* cells_ = nullptr;
    bool pickable_ = false;
    bool best_ = false;
    bool picked_ = false;
    bool below_ = false;
    bool hover_ = false;
    bool down_ = false;
};
