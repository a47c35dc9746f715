/*
 * Turns key presses that no control accepted into HUD and map actions. The filter on the root and
 * its window passes each press to key(), which tries its handlers in a fixed order, from the
 * layout editor down to the bound action. The first one that settles the press ends the search,
 * and a true result stops the event.
 */
#include "main/hud/unclaimed_input.h"

#include "main/map/root_map.h"
#include "main/core/root_core.h"
#include "map/keymap.h"

#include <QKeyEvent>

UnclaimedInput::UnclaimedInput(RootCore& root, Calls calls) : QObject(&root), root_(root), calls_(std::move(calls)) {
    root.installEventFilter(this);
    window_ = root.window();
    // A root that is its own window is already watched by the line above.
    if (window_ && window_ != &root) window_->installEventFilter(this);
}

bool UnclaimedInput::holds_command_bar(const QString& action) {
    static const QStringList ORDER_KEYS{QStringLiteral("follow"), QStringLiteral("stand"), QStringLiteral("retreat"),
                                        QStringLiteral("regroup")};
    // Wing actions match by prefix, so wing_2 needs no entry in the list.
    return ORDER_KEYS.contains(action) || action.startsWith(QLatin1String("wing_"));
}

bool UnclaimedInput::key(const QKeyEvent& event) {
    // Comes before the repeat test, so held keys are swallowed too while the layout is edited.
    if (calls_.editing_layout && calls_.editing_layout()) return true;
    if (Keymap::capturing) return false;
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return false;
    if (event.key() == Qt::Key_Escape) {
        if (calls_.escape_step) calls_.escape_step(true);
        return true;
    }
    // Past this point letters could belong to a text being typed, so the press is left alone.
    if (root_.map()->_typing()) return false;
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && root_.logged()) {
        if (calls_.enter_on_screen && calls_.enter_on_screen()) return true;
        if (calls_.open_chat) calls_.open_chat();
        return true;
    }
    if (calls_.workspace_key && calls_.workspace_key(event)) return true;
    const QString action = Keymap::action_of(&event);
    if (action.isEmpty()) return false;
    if (holds_command_bar(action) && calls_.hold_command_bar) calls_.hold_command_bar();
    if (action == QLatin1String("ship_next")) return false;
    const Qt::KeyboardModifiers mods = event.modifiers();
    root_.map()->clicks._run_action(action, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
    return true;
}

bool UnclaimedInput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    // Only what reached the root or its window unaccepted: a child that took the key
    // accepted it, and the event stops there.
    if (watched != &root_ && watched != window_.data()) return false;
    // Keys sent to the window itself pass the root on their way; take each press once.
    return key(*static_cast<QKeyEvent*>(event));
}
