#pragma once
// An event filter that calls a function: owned by `owner`, it runs fn for every event of the
// objects it is installed on and returns what fn returns.

#include <QObject>

#include <functional>
#include <utility>

namespace engine {

class EventWatch : public QObject {
public:
    EventWatch(QObject* owner, std::function<bool(QObject*, QEvent*)> fn) : QObject(owner), fn_(std::move(fn)) {}
    bool eventFilter(QObject* o, QEvent* e) override { return fn_(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> fn_;
};

}  // namespace engine
