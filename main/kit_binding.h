#pragma once
// The root node's seams bound to the parts that exist: the interface kit, the platform, the
// web page bridge and the server's balance values.

#include "main/root_hooks.h"

class KitBinding : public KitHooks {
public:
    bool new_look() override;
    void apply_view_arg(QWidget* window, const QStringList& args) override;
    double scale_arg(const QStringList& args) override;
    bool phone() override;
    bool touch_available() override;
    bool is_web() override;
    bool hook_page_hide(std::function<void()> handler) override;
};

class BalanceBinding : public BalanceHooks {
public:
    void clear() override;
};

// Installs every binding above on a root node's hooks.
void bind_root_kit(RootHooks& hooks);
