#pragma once
// The kit's road to the sound node: the node joins the node group "sfx" and implements this.

#include <QString>

class SoundSink {
public:
    virtual ~SoundSink() = default;

    // Plays the interface sound of a kit kind ("press", "toggle", "open", "close").
    virtual void ui(const QString& kind) = 0;
    // Plays a workspace action's own sound. True when it played, was held back by the repeat
    // guard, or sounds are muted; false when the kit should play its fallback sound instead.
    virtual bool workspace_ui(const QString& action) = 0;
};
