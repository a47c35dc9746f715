#pragma once
// The music player as the root node and the intro player call it. The sound subsystem derives
// its player from this and adds it to the node group "music"; every call does nothing here.

#include <QObject>
#include <QString>

class MusicPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr const char* GROUP = "music";
    // The long fade, in seconds.
    static constexpr double FADE = 2.5;

    using QObject::QObject;
    ~MusicPlayer() override = default;

    // Silences music and ambience.
    virtual void stop() {}
    // The title music (not while the launch music plays).
    virtual void play_title() {}
    // The layer's music with the docked or space ambience; docked ends the combat layer.
    virtual void play_layer(const QString& key, bool docked) {}
    virtual void set_combat(bool on) {}
    // The launch music of the intro (the title music when muted or without the track).
    virtual void play_launch() {}
    // Leaves the launch music for the title music with that fade.
    virtual void skip_launch(double fade = 0.4) {}
};
