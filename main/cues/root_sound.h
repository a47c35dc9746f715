#pragma once
// The root node's sound: it makes the sound node at start-up (after the camera, before the
// panels), holds it, plays cues on it and tells it when the window loses or gains focus.

#include "main/core/root_hooks.h"
#include "main/cues/snapshot_audio.h"

#include <QMetaObject>
#include <QPointer>

class Sfx;

class RootSound : public SoundHooks {
public:
    RootSound() = default;
    ~RootSound() override;

    void create_sfx(RootCore& root) override;
    // The music node, after the sound node; it hands the ambience bed to it.
    void create_music(RootCore& root) override;
    bool has_sfx() const override;
    void play(const QString& name, double pitch = 1.0, double trim_db = 0.0, QPointF place = {-1.0, -1.0}) override;
    // The radio speaks a line; its caption goes to the HUD's toast stack.
    void say(const QString& name) override;
    // A new chat line from another pilot: "chat", or "chat_mention" when it names the pilot.
    void chat_heard(const engine::Dict& snap) override;

    Sfx* sfx() const;

private:
    QPointer<QObject> sfx_;
    QPointer<QObject> music_;
    QMetaObject::Connection music_tick_;
    QMetaObject::Connection focus_;
    ChatCue chat_;
};
