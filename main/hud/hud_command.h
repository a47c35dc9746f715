#pragma once
// What the HUD needs of the command bar's compact phone form: whether it is compact and its
// More chip. The command bar provides it; the base class stands in (never compact) until then.

class HudCommand {
public:
    virtual ~HudCommand() = default;
    virtual bool compact() const { return false; }
    virtual bool more_pressed() const { return false; }
    // Presses or releases the More chip (the bar folds back to its orders when released).
    virtual void set_more(bool on) {}
};
