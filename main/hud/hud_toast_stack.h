#pragma once
// The HUD's toast stack: the column of short cards under the status capsule (on a phone above
// the dock) for refusals, alarms, the quest line's rewards, the radio's captions and the cards
// other parts add, with a queue for cards that do not fit. It lives as a child of the column
// and fills the quests part's placing and dressing calls.

#include "engine/var.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class Hud;
#include "kit/kit_box_label.h"
#include <QWidget>

class QLabel;

class HudToastStack : public QObject {
    Q_OBJECT
public:
    static constexpr double REFUSAL_TOAST_S = 3.0;
    static constexpr double QLINE_TOAST_S = 4.0;
    static constexpr double CAPTION_HOLD = 0.8;
    static constexpr double CAPTION_FADE = 0.35;
    static constexpr double GAP = 6.0;
    // Marks a card that waits for room, and one taken out of the column.
    static constexpr const char* WAITING = "toast_waiting";
    static constexpr const char* REMOVED = "toast_removed";

    static void plug(Hud& hud);
    // The stack's seat once the column exists; none before.
    static HudToastStack* of(Hud& hud);

    // "! " and the reason, once while the same card shows; a new reason replaces it.
    void refusal(const QString& text);
    void alarm(const QString& text);
    void radio_said(const QString& name, const QString& caption, double seconds);
    // A reward line of the quest line in MOSS for 4 s, with `quest_step`.
    void reward(const QString& line);
    void place();
    void card(QWidget* node);
    static QSize fit(QLabel* label, double room_w);
    static int caption_px(bool on_phone);

    QWidget* refusal_card() const { return refusal_.data(); }
    // Where the shown cards stand on the HUD layer while the stack keeps to a phone's map view;
    // empty otherwise.
    QRect cards_rect() const;
    KitBoxLabel* caption() const { return caption_.data(); }
    bool caption_running() const;

private:
    HudToastStack(Hud& hud, QWidget* column);
    Hud& hud_;
    QWidget* column_;
    QPointer<QWidget> refusal_;
    QPointer<KitBoxLabel> caption_;
    QRect cards_at_;
};
