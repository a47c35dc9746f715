#pragma once
// A full-width column that draws a 1-pixel line across its width at the top of every visible
// child but the first visible one; with honour_no_rule, children marked no_rule get none.

#include <QColor>
#include <QWidget>

#include <functional>

class QVBoxLayout;

class RuledColumn : public QWidget {
    Q_OBJECT
public:
    RuledColumn(std::function<QColor()> tone, bool honour_no_rule, int gap, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }
    // The y of every line drawn at the last layout, top to bottom.
    QList<int> rule_rows() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QColor()> tone_;
    bool honour_no_rule_;
    QVBoxLayout* column_;
};
