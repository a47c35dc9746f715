/*
 * Keeps the buses in a list and finds them by name, following each bus's send to work out a
 * voice's gain and pan. Changes made through the methods raise an epoch that a reader can compare
 * with the last one it saw. Lookups scan the list from the start, which suits a table of a few
 * entries.
 */
#include "engine/audio/audio_buses.h"

#include <cmath>

namespace engine {

AudioBuses AudioBuses::shipped()
{
    AudioBuses b;
    b.add(QStringLiteral("Master"), QString());
    b.add(QStringLiteral("Music"), QStringLiteral("Master"));
    b.add(QStringLiteral("Effects"), QStringLiteral("Master"));
    b.add(QStringLiteral("Alarms"), QStringLiteral("Effects"));
    b.add(QStringLiteral("Interface"), QStringLiteral("Master"));
    b.add(QStringLiteral("Voice"), QStringLiteral("Master"));
    b.ceiling_db = -1.0;
    return b;
}

AudioBuses& AudioBuses::shared()
{
    static AudioBuses table = shipped();
    return table;
}

int AudioBuses::index(const QString& name) const
{
    for (int i = 0; i < buses_.size(); ++i)
        if (buses_[i].name == name) return i;
    return -1;
}

QStringList AudioBuses::names() const
{
    QStringList out;
    for (const Bus& b : buses_) out << b.name;
    return out;
}

// The pointer leads into the list, so it must not be kept across an add(), which may move the
// entries.
const AudioBuses::Bus* AudioBuses::bus(const QString& name) const
{
    const int i = index(name);
    return i < 0 ? nullptr : &buses_[i];
}

int AudioBuses::add(const QString& name, const QString& send, bool panned, double pan)
{
    const int i = index(name);
    if (i >= 0) return i;
    buses_.append(Bus{name, send, 0.0, false, panned, pan});
    ++epoch_;
    return int(buses_.size()) - 1;
}

void AudioBuses::set_volume_db(const QString& name, double db)
{
    const int i = index(name);
    // An unchanged value leaves the epoch alone, so the mixer does not re-apply its gains for
    // nothing.
    if (i < 0 || buses_[i].volume_db == db) return;
    buses_[i].volume_db = db;
    ++epoch_;
}

void AudioBuses::set_mute(const QString& name, bool mute)
{
    const int i = index(name);
    if (i < 0 || buses_[i].mute == mute) return;
    buses_[i].mute = mute;
    ++epoch_;
}

double AudioBuses::gain(const QString& name) const
{
    double g = 1.0;
    QString at = name;
    // A send naming an unknown bus, or a loop, ends the walk.
    for (int hops = 0; !at.isEmpty() && hops <= buses_.size(); ++hops) {
        const Bus* b = bus(at);
        if (!b) break;
        if (b->mute) return 0.0;
        // Decibels become a factor before multiplying: two buses at -6 dB give about 0.501 * 0.501
        // = 0.251, the same as -12 dB.
        g *= std::pow(10.0, b->volume_db / 20.0);
        at = b->send;
    }
    return g;
}

double AudioBuses::pan(const QString& name) const
{
    QString at = name;
    for (int hops = 0; !at.isEmpty() && hops <= buses_.size(); ++hops) {
        const Bus* b = bus(at);
        if (!b) break;
        // The nearest panned bus wins, even with a pan of 0; pans further along are not added.
        if (b->panned) return b->pan;
        at = b->send;
    }
    return 0.0;
}

}  // namespace engine
