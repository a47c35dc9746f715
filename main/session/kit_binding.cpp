/*
 * Forwards the root node's hook calls to the static interfaces of the kit, the palette, the
 * platform, the balance values and the graphics preparation. The binding classes add no state of
 * their own, so an answer reflects what those parts report at the time of the call. The root
 * reaches them only after bind_root_kit has filled its hooks.
 */
#include "main/session/kit_binding.h"

#include "engine/web_bridge.h"
#include "art/balance_values.h"
#include "kit/graphics_preparation.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "main/core/root_core.h"

#include <QObject>

bool KitBinding::new_look() { return Pal::new_look(); }

void KitBinding::apply_view_arg(QWidget* window, const QStringList&) { Kit::apply_view_arg(window); }

// The factor itself was fixed before the application started (Kit::prime_scale in main), since
// Qt's scale factor cannot change afterwards; the root node only learns it here.
double KitBinding::scale_arg(const QStringList& args) { return Kit::scale_arg_of(args); }

bool KitBinding::phone() { return Kit::phone(); }

bool KitBinding::touch_available() { return Platform::touch_available(); }

bool KitBinding::is_web() { return Platform::is_web(); }

// Off the web the handler is dropped and false tells the caller that no hook exists.
bool KitBinding::hook_page_hide(std::function<void()> handler) {
    engine::WebBridge& bridge = engine::WebBridge::instance();
    if (!bridge.on_web()) return false;
    // The bridge is both sender and context, so the connection lasts as long as the bridge, and a
    // second call adds a second handler.
    QObject::connect(&bridge, &engine::WebBridge::page_hidden, &bridge, [handler = std::move(handler)] { handler(); });
    return true;
}

void KitBinding::note_server_now(const engine::Var& now, double trip_seconds, bool smooth) {
    Kit::note_server_now(now, trip_seconds, smooth);
}

void BalanceBinding::clear() { BalanceValues::clear(); }

void GraphicsPrepBinding::prepare(RootCore& root, std::function<void()> done) {
    GraphicsPreparation::run(&root, std::move(done));
}

void bind_root_kit(RootHooks& hooks) {
    hooks.kit = std::make_unique<KitBinding>();
    hooks.balance = std::make_unique<BalanceBinding>();
    hooks.graphics_prep = std::make_unique<GraphicsPrepBinding>();
}

