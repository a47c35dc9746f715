#pragma once
// The HUD's chat share: builds the chat dock, the pilot safety box, the loot prompt and the
// calls row in the HUD layer, wires their requests to the root node's plain send, feeds them
// from the snapshot fan-out, and seats the prompt (clear of the chat, under it, or in the band
// the dock keeps) and the calls row (over the frame's foot, off the own hex and danger).

#include "main/hud/hud_chat.h"

#include <QList>
#include <QPointer>
#include <QRectF>

class CallRow;
class ChatDock;
class Hud;
class LootPrompt;
class PilotSafety;

class HudChatShare : public HudChat {
public:
    explicit HudChatShare(Hud& hud);
    ~HudChatShare() override;

    bool exists() const override;
    bool is_open() const override;
    bool typing() const override;
    void open_panel(bool focus) override;
    void hide_panel() override;
    bool low() const override;
    void set_low(bool on) override;
    QRectF phone_room() const override;
    void set_phone_room(const QRectF& room) override;
    void build(QWidget* layer) override;
    void tick(double delta) override;
    void layout() override;
    void apply_blocks(const engine::Dict& msg) override;
    QWidget* dock_widget() const override;
    QWidget* frame_prompt() const override;
    QWidget* shown_prompt() const override;
    QWidget* titan_calls() const override;

    ChatDock* dock() const;
    PilotSafety* safety() const;
    LootPrompt* prompt() const;
    CallRow* call_row() const;

    // The fan-out's share: the dock from the snapshot, the prompt and the calls row.
    void sync_chat();
    void sync_team();
    // Where the prompt stands now, and the band it asks of the dock.
    void seat_loot_prompt();
    QRectF loot_prompt_rect();
    QRectF call_row_rect();
    void seat_call_row();

private:
    void _build_pilot_safety(QWidget* layer);
    void _on_safety_op(const engine::Dict& op);
    void _seat_later();
    QRectF _prompt_seat(bool apply_room);

    Hud& hud_;
    QPointer<ChatDock> dock_;
    QPointer<PilotSafety> safety_;
    QPointer<LootPrompt> prompt_;
    QPointer<CallRow> call_row_;
    bool seat_due_ = false;
    bool over_drawer_ = false;
    QRectF call_at_;
    bool calls_under_titan_ = false;
    bool calls_roomless_ = false;  // a desktop map with no clear place for the calls row
    // The prompt's place by its own rule while it stands over the frame, before the frame's
    // top column moved it down; empty in or under the chat dock and on a phone.
    QRectF prompt_rule_;
    // What the prompt was last seated against on a phone: the dock bar's top, the command bar
    // and the Titan panel; a change seats it again.
    QList<double> seated_against_;
};
