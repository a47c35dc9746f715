#pragma once
// The audio buses: a table of named gains and mutes, each bus feeding another (Master feeds
// nothing). A voice's gain is its own level times every bus on its way to Master; a bus with a
// pan places the voices under it. The layout shipped with the game is `shipped()`; the run's
// table is `shared()`, which the sound node and the settings read and write.

#include <QList>
#include <QString>
#include <QStringList>

namespace engine {

class AudioBuses {
public:
    struct Bus {
        QString name;
        QString send;          // the bus it feeds; empty for Master
        double volume_db = 0.0;
        bool mute = false;
        bool panned = false;   // the bus has a panner
        double pan = 0.0;      // -1 (left) .. 1 (right)
    };

    // Master; Music, Effects, Interface and Voice feeding Master; Alarms feeding Effects.
    static AudioBuses shipped();
    // The run's table (the shipped layout until changed).
    static AudioBuses& shared();

    // The ceiling of the output after the limiter, in dBFS.
    double ceiling_db = -1.0;

    bool has(const QString& name) const { return index(name) >= 0; }
    int index(const QString& name) const;
    QStringList names() const;
    const Bus* bus(const QString& name) const;
    // Appends a bus (no effect when the name exists); returns its index.
    int add(const QString& name, const QString& send, bool panned = false, double pan = 0.0);
    // Missing buses are ignored.
    void set_volume_db(const QString& name, double db);
    void set_mute(const QString& name, bool mute);

    // The linear gain of a voice on this bus: every bus on the way to Master multiplied, 0 when
    // any of them is muted; 1 for a bus the table lacks.
    double gain(const QString& name) const;
    // The pan of the first panned bus on the way to Master; 0 when none.
    double pan(const QString& name) const;

    // Grows at every change, so the mixer knows when to re-apply its gains.
    quint64 epoch() const { return epoch_; }

private:
    QList<Bus> buses_;
    quint64 epoch_ = 0;
};

}  // namespace engine
