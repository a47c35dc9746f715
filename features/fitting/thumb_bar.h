#pragma once
// The phone's thumb bar: Back, Pin and the commit of the pick, the commit always at the right
// end. A blocked commit stays on the bar, disabled, in a locked look (a square dark box with a
// dashed red edge and a padlock) and its words without the leading "! ".

#include "engine/var.h"

#include <QWidget>

class TipButton;
class QHBoxLayout;

class ThumbBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int BAR_H = 56;
    static constexpr double DASH = 3.0;
    static constexpr QSize LOCK{10, 12};
    static constexpr int LOCK_PAD = 22;
    static constexpr int COMMIT_MAX = 240;

    explicit ThumbBar(QWidget* parent = nullptr);

    TipButton* back = nullptr;
    TipButton* pin = nullptr;
    TipButton* commit = nullptr;
    bool blocked = false;

    void set_pin(const QString& text, bool enabled, const QString& tip_text);
    // Replaces the commit by one built from the record ({state, text, kind, enabled, tip});
    // an empty record hides it.
    void set_commit(const engine::Dict& info);
    // The commit's least width: its words in its own font plus its look's side margins.
    void fit_commit();
    static std::shared_ptr<class SurfaceBox> blocked_box();

Q_SIGNALS:
    void back_pressed();
    void pin_pressed();
    void commit_pressed();

private:
    QHBoxLayout* row_ = nullptr;
};
