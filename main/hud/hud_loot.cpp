/*
 * Puts the wreck rules and the LootWindow behind the HudWrecks interface. The rule checks read
 * only the snapshot they are given, while window calls do nothing until make_window() has run.
 */
#include "main/hud/hud_loot.h"

#include "chat/loot_window.h"
#include "chat/wreck_rules.h"
#include "main/hud/hud.h"

using engine::Dict;

qint64 HudLoot::wrecks_here(const Dict& snap) const { return WreckRules::wrecks_here(snap).size(); }

bool HudLoot::out_of_space(const Dict& snap) const { return WreckRules::out_of_space(snap); }

LootWindow* HudLoot::window() const { return window_.data(); }

bool HudLoot::visible() const { return window_ && window_->isVisible(); }

void HudLoot::open(const Dict& snap)
{
    if (!window_) return;
    window_->open(snap);
    window_->raise();
}

void HudLoot::close()
{
    if (window_) window_->hide();
}

void HudLoot::refresh(const Dict& snap)
{
    if (window_) window_->refresh(snap);
}

QWidget* HudLoot::make_window(QWidget* layer)
{
    // Repeated calls return the same window, which keeps take_asked from being connected twice. If
    // the window was destroyed, the QPointer is null and a new one is made.
    if (window_) return window_;
    window_ = new LootWindow(layer);
    QObject::connect(window_, &LootWindow::take_asked, layer, [this](const QString& id) {
        hud_.wire(QStringLiteral("loot_window"), QStringLiteral("take_asked"), Dict{{"wreck_id", id}});
    });
    return window_;
}
