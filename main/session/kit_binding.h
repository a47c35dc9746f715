#pragma once
// The root node's seams bound to the parts that exist: the interface kit, the platform, the
// web page bridge, the server's balance values and the start-up graphics preparation.

#include "main/core/root_hooks.h"

class KitBinding : public KitHooks {
public:
    bool new_look() override;
    void apply_view_arg(QWidget* window, const QStringList& args) override;
    double scale_arg(const QStringList& args) override;
    bool phone() override;
    bool touch_available() override;
    bool is_web() override;
    bool hook_page_hide(std::function<void()> handler) override;
    void note_server_now(const engine::Var& now, double trip_seconds, bool smooth) override;
};

class BalanceBinding : public BalanceHooks {
public:
    void clear() override;
};

// The graphics preparation over the root node, waited for at start-up.
class GraphicsPrepBinding : public GraphicsPrepHooks {
public:
    void prepare(RootCore& root, std::function<void()> done) override;
};

// Installs every binding above on a root node's hooks.
void bind_root_kit(RootHooks& hooks);
