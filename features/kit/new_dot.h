#pragma once
// The unread mark: a soft pearl dot at a control's top-right corner.

#include <QImage>
#include <QWidget>

class NewDot : public QWidget {
    Q_OBJECT
public:
    explicit NewDot(const QImage& dot, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Keeps the dot 2 pixels in from the parent's top and right edges.
    void place();

private:
    QImage dot_;
};
