#pragma once
// What the market's state asks of the window that shows it. The state decides; the host draws,
// sends and reports what only a widget knows (visible, typing, the layout terms). The default
// host draws nothing and is always visible: tests record what it is asked.

#include "engine/var.h"
#include "market/market_layout.h"

#include <QString>

class MarketHost {
public:
    virtual ~MarketHost() = default;
    virtual bool host_visible() const { return true; }
    // The player types in a field of the window, or a filter menu is open: repaints wait.
    virtual bool host_typing() const { return false; }
    virtual MarketLayout host_layout() const { return {}; }
    virtual void host_send(const engine::Dict& op) { (void)op; }
    // Paint the page from the state (the state records the stamp).
    virtual void host_paint() {}
    virtual void host_fill_tree(bool keep_scroll) { (void)keep_scroll; }
    virtual void host_show() {}
    virtual void host_close_review(const QString& reason) { (void)reason; }
    virtual void host_book_changed(const QString& key) { (void)key; }
    // The status line's text or kind changed (the state holds them).
    virtual void host_status() {}
    // Release: the search emptied, Owned unticked, the tree and page emptied, scrolls to the top.
    virtual void host_release() {}
};
