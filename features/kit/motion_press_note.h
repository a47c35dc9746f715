#pragma once
// Where the kit's press motion tells panel motion which button was pressed last, so that the
// next panel that opens can grow out of it. Panel motion installs its note_press; until then
// a press is noted nowhere.

#include <QWidget>

#include <functional>

class MotionPressNote {
public:
    MotionPressNote() = delete;
    static void install(std::function<void(QWidget*)> note) { fn() = std::move(note); }
    static void note_press(QWidget* source)
    {
        if (fn()) fn()(source);
    }

private:
    static std::function<void(QWidget*)>& fn()
    {
        static std::function<void(QWidget*)> f;
        return f;
    }
};
