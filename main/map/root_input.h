#pragma once
// The root node's key map and touch seams. RootKeyMap loads the bindings at start-up and answers
// the per-frame questions (version, the map drag key). RootInput adds the touch input, finger
// scrolling, the touch strip and long-press tooltips on top of the map pointer's seams, which it
// passes on to the part it wraps. One application-level filter, seen before every control:
// it keeps the held keys for the map drag, feeds finger events to the touch input, and catches
// a bound Tab before Qt's focus chain moves the focus with it.

#include "main/core/root_hooks.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;
class QTouchEvent;
class TouchInput;
class TouchScroll;
class TouchStrip;
class TouchTips;

class RootInput;

class RootKeyMap : public KeyMapHooks {
public:
    explicit RootKeyMap(RootCore& root) : root_(root) {}
    void setup(const QString& settings_path) override;
    int version() override;
    bool drag_key_down() override;
    void refresh_key_labels() override;
    QString label(const QString& action) override;
    // The input whose touch strip shows key labels.
    void set_input(RootInput* input) { input_ = input; }

private:
    RootCore& root_;
    RootInput* input_ = nullptr;
};

class RootInput : public QObject, public InputHooks {
public:
    // pointer: the map pointer's seams, which this part passes on (a do-nothing one when null).
    RootInput(RootCore& root, std::unique_ptr<InputHooks> pointer);
    ~RootInput() override;

    // ---- the map pointer, passed on ----
    void create_pointer(RootCore& root) override;
    bool has_pointer() override;
    void set_pointer_key_down(bool down) override;
    void poll_pointer(bool drag_button_down) override;
    bool drag_button_down() override;
    bool typing() override;
    std::optional<QPointF> mouse_in_view() override;

    // ---- touch ----
    void build_touch(RootCore& root) override;
    bool has_touch() override;
    void poll_touch() override;
    void sync_touch_strip() override;

    // Runs a key-map action from a key that no control takes (Tab before the focus chain);
    // the root node's action runner sets it.
    std::function<void(const QString& action, const QKeyEvent& event)> run_key_action;
    // Runs a strip button ("cancel" is the Escape step, the others key-map actions).
    std::function<void(const QString& id)> run_strip;

    TouchInput* touch() const { return touch_; }
    TouchScroll* scroll() const { return scroll_; }
    TouchStrip* strip() const { return strip_; }
    TouchTips* tips() const { return tips_; }
    InputHooks& pointer() const { return *pointer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool on_map(const QObject* watched) const;
    // Feeds the touch points to the back swipe; true when they completed one (stepped back).
    bool _back_swipe(const QTouchEvent& event);
    void lost_focus();

    RootCore& root_;
    std::unique_ptr<InputHooks> pointer_;
    TouchInput* touch_ = nullptr;
    TouchScroll* scroll_ = nullptr;
    TouchStrip* strip_ = nullptr;
    TouchTips* tips_ = nullptr;
};

// Installs the key map's seams and wraps the input seams installed so far (the map pointer's).
void bind_root_input(RootCore& root);

