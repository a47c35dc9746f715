#pragma once
// The root node's reaction to the window or app losing and gaining focus, the app pausing and
// resuming, and the platform's back request (one step per frame and per 300 ms).

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class RootCore;

class RootFocus {
public:
    static constexpr int BACK_REPEAT_MS = 300;
    enum class Event { APP_FOCUS_LOST, APP_FOCUS_GAINED, APP_PAUSED, APP_RESUMED, WINDOW_FOCUS_LOST, WINDOW_FOCUS_GAINED };

    explicit RootFocus(RootCore& root) : root_(root) {}

    qint64 back_at_ms = -BACK_REPEAT_MS;
    qint64 back_frame = -1;
    qint64 back_seen_ms = -1;

    void notify(Event event);
    // A back request in a frame; true when it stepped back.
    bool back_request(qint64 frame);
    // The quit question for a back request with nothing left to close; built once, shown
    // centred each time.
    void _ask_quit();
    QWidget* quit_ask() const { return quit_ask_.data(); }
    // What the quit button does (quits the application).
    std::function<void()> quit;
    // The line printed for the last back request.
    const QString& last_back_line() const { return back_line_; }

private:
    RootCore& root_;
    QString back_line_;
    QPointer<QWidget> quit_ask_;
};
