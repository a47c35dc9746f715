#pragma once
// An in-memory page for the browser history bridge.

#include "workspace/page_history_port.h"

#include <QList>

#include <algorithm>
#include <functional>

// A page session history: entries with their states and the current index. go() moves at once
// and, unless told to lose it, answers with a popstate.
class MemoryPage : public PageHistoryPort {
public:
    QList<engine::Var> entries{engine::Var("before"), engine::Var()};  // an entry of the page before the client's own
    int at = 1;
    bool window = true;
    bool lose_go = false;
    QList<int> gone;
    std::function<void(const engine::Var&)> listener;

    bool has_window() const override { return window; }
    void replace_state(const engine::Dict& state) override { entries[at] = engine::Var(state); }
    void push_state(const engine::Dict& state) override
    {
        entries = entries.mid(0, at + 1);
        entries.append(engine::Var(state));
        ++at;
    }
    void go(int delta) override
    {
        gone << delta;
        at = std::clamp(at + delta, 0, int(entries.size()) - 1);
        if (!lose_go) pop();
    }
    void listen(std::function<void(const engine::Var&)> f) override { listener = std::move(f); }
    void unlisten() override { listener = nullptr; }
    // The player presses the page's back or forward.
    void press(int delta)
    {
        at = std::clamp(at + delta, 0, int(entries.size()) - 1);
        pop();
    }
    void pop()
    {
        if (listener) listener(entries[at]);
    }
};
