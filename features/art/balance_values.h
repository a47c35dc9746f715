#pragma once
// The server's tunable game numbers (the snapshot's "balance" block), one store per client.
// Every reader passes the fallback it uses when the server never sent a block.

#include "engine/var.h"

#include <QString>

class BalanceValues {
public:
    BalanceValues() = delete;

    // Takes a new block; true when its generation differs from the held one.
    static bool update(const engine::Var& block);
    static qint64 gen();
    static void clear();
    // The held state, and its restore.
    static engine::Dict held();
    static void put_back(const engine::Dict& state);

    static double num(const QString& key, double fallback);
    static qint64 whole(const QString& key, qint64 fallback);

    // The rounding rule of whole (halves away from zero) on a bare value; a number outside the
    // 64-bit range gives the fallback.
    static qint64 _whole_of(const engine::Var& value, qint64 fallback);
    // An integer, or a finite real.
    static bool _is_number(const engine::Var& value);

private:
    // The server's balance block lives with the scene: a reload clears it.
    static inline engine::Dict _values;
    static inline qint64 _gen = -1;
};

using Balance = BalanceValues;
