/*
 * Builds repeatable input for benchmarks from one seeded generator. The row builders draw from an
 * Rng passed by reference, so the order and number of draws decide the later values. full_snapshot
 * uses them for complete rows, while stub_message mixes light rows with stubs under the same ids
 * and serialises the result to JSON.
 */
#pragma once
// The stub-heavy world the read and merge benchmarks share: 500 ships and 2,000 contacts, a full
// snapshot of them, and `snap` messages in which nearly every row is a stub.

#include "engine/json.h"
#include "engine/var.h"

#include <QByteArray>
#include <QString>

namespace bench {

using engine::Array;
using engine::Dict;
using engine::Var;

inline constexpr int SHIPS = 500;
inline constexpr int CONTACTS = 2000;
// 2000 * 3 / 4 gives 1500 npcs; the remaining 500 contacts, from index 1500 up, become blips.
inline constexpr int NPCS = CONTACTS * 3 / 4;

struct Rng {
    quint64 state = 0x2545f4914f6cdd1dull;
    quint32 next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Keeps the top 31 bits of the state, as the low bits of such a generator repeat in short
        // cycles. It also keeps unit() below 1, since that divides by 2^31.
        return quint32(state >> 33);
    }
    // n must be above zero, since it is the divisor.
    int below(int n) { return int(next() % quint32(n)); }
    double unit() { return double(next()) / double(1u << 31); }
};

inline Dict ship_row(Rng& rng, int i, bool heavy) {
    Dict row{{"id", i + 1},
             {"name", QString("Wren %1").arg(i)},
             {"cell", Array{Var(1 + rng.below(28)), Var(1 + rng.below(28))}},
             {"hp", rng.below(1000)},
             {"in_space", rng.below(2) == 0},
             {"alive", true}};
    // A light row stops after four draws; a heavy one takes sixteen more, for eight levels and
    // eight stats.
    if (!heavy) return row;
    Array fitted;
    for (int m = 0; m < 8; ++m)
        fitted.append(Dict{{"id", QString("m%1-%2").arg(i).arg(m)}, {"slot", QString("s%1").arg(m)},
                           {"kind", m % 2 ? "laser" : "shield"}, {"level", rng.below(6)}});
    row.insert("fitted", fitted);
    Dict stats;
    for (const char* k : {"attack", "armour", "speed", "range", "cargo", "sensor", "evasion", "power"})
        stats.insert(k, rng.unit() * 100.0);
    row.insert("stats", stats);
    row.insert("slots", Array{Var("hi"), Var("hi"), Var("mid"), Var("lo"), Var("lo")});
    return row;
}

inline Dict contact_row(Rng& rng, int i) {
    return Dict{{"id", QString("c%1").arg(i)},
                {"cell", Array{Var(1 + rng.below(28)), Var(1 + rng.below(28))}},
                {"relation", rng.below(3) ? "hostile" : "neutral"},
                {"hp", rng.unit()},
                {"name", QString("Contact %1").arg(i)}};
}

inline Dict full_snapshot() {
    Rng rng{0x2545f4914f6cdd1dull};
    Dict snap{{"type", "snap"}, {"name", "Ann"}, {"credits", 1200}, {"docked", false}};
    Array ships, npcs, blips;
    for (int i = 0; i < SHIPS; ++i) ships.append(ship_row(rng, i, true));
    for (int i = 0; i < NPCS; ++i) npcs.append(contact_row(rng, i));
    for (int i = NPCS; i < CONTACTS; ++i) blips.append(contact_row(rng, i));
    snap.insert("ships", ships);
    snap.insert("npcs", npcs);
    snap.insert("blips", blips);
    return snap;
}

// Nearly every row a stub; one in twenty sent again (ships without their heavy fields).
inline QByteArray stub_message(quint64 seed) {
    // The multiplier is odd, so different seeds always give different starting states.
    Rng rng{0x51edull ^ (seed * 0x9e3779b97f4a7c15ull)};
    Dict msg{{"type", "snap"}, {"credits", 1200 + rng.below(100)}};
    auto list = [&](int from, int to, bool ship) {
        Array out;
        for (int i = from; i < to; ++i) {
            // Over 2,500 rows this sends about 125 again. The draw happens for stubs too, and a
            // row sent again takes further draws from the same generator.
            if (rng.below(20) == 0)
                out.append(ship ? ship_row(rng, i, false) : contact_row(rng, i));
            else
                out.append(Dict{{"same", 1}, {"id", ship ? Var(i + 1) : Var(QString("c%1").arg(i))}});
        }
        return out;
    };
    msg.insert("ships", list(0, SHIPS, true));
    msg.insert("npcs", list(0, NPCS, false));
    msg.insert("blips", list(NPCS, CONTACTS, false));
    return engine::json::write(Var(msg));
}

}  // namespace bench
