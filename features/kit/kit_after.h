#pragma once
// The kit's one-shot timer: calls its function once and deletes itself; dies with its node.

#include <QTimer>

#include <functional>

class KitAfter : public QTimer {
    Q_OBJECT
public:
    KitAfter(QObject* node, double secs, std::function<void()> fn);

private:
    std::function<void()> fn_;
};
