#pragma once
// Input that no control took: key presses that reach the root window unaccepted after the
// focused control and its parents had them. Escape takes one step of the HUD's ladder (before
// the typing test); while the player types nothing else happens; Enter opens a focused stat
// of Fitting in front, else the chat; a key
// the workspace maps runs its action; any other key runs its bound action (ship_next never:
// the root's earlier handler runs it). Wheel, mouse and touch on the map are the map pointer's
// and the touch input's.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;
class RootCore;

class UnclaimedInput : public QObject {
public:
    static constexpr double COMMAND_HOLD_S = 3.0;

    struct Calls {
        std::function<bool()> editing_layout;         // the layout editor takes everything
        std::function<void(bool menu)> escape_step;
        std::function<void()> open_chat;              // Enter while logged in, when the screen did not take it
        std::function<bool(const QKeyEvent&)> workspace_key;
        std::function<void()> hold_command_bar;       // an order or wing key keeps the bar up
        std::function<bool()> enter_on_screen;        // Enter taken by the screen in front (a focused stat)
    };

    // Watches the root node and its window.
    UnclaimedInput(RootCore& root, Calls calls);

    // One key press, as it reached the root unaccepted; true when it was taken.
    bool key(const QKeyEvent& event);
    // Whether an action keeps the command bar on screen (orders and wing keys).
    static bool holds_command_bar(const QString& action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RootCore& root_;
    Calls calls_;
    QPointer<QWidget> window_;
};
