#pragma once
// The page's session history as the browser history bridge sees it: replace and push entries
// with a state object, go by a number of entries, and the popstate callback. The desktop build
// has no page (NullPageHistoryPort); the tests drive an in-memory page.

#include "engine/var.h"

#include <functional>

class PageHistoryPort {
public:
    virtual ~PageHistoryPort() = default;
    // Whether a page window exists; the bridge stays unstarted without one.
    virtual bool has_window() const = 0;
    virtual void replace_state(const engine::Dict& state) = 0;
    virtual void push_state(const engine::Dict& state) = 0;
    virtual void go(int delta) = 0;
    // popstate: called with the state of the entry the page moved to (null for none).
    virtual void listen(std::function<void(const engine::Var& state)> on_popstate) = 0;
    virtual void unlisten() = 0;
};

class NullPageHistoryPort : public PageHistoryPort {
public:
    bool has_window() const override { return false; }
    void replace_state(const engine::Dict&) override {}
    void push_state(const engine::Dict&) override {}
    void go(int) override {}
    void listen(std::function<void(const engine::Var&)>) override {}
    void unlisten() override {}
};
