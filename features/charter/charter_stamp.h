#pragma once
// The charter sheet's stamp: a text summary of what the shown tab draws from. Timers are steadied
// (running or not, whole minutes, hull in steps of 500) so that countdowns tick in place. Each part
// is written again only when the key it covers changed identity (same()) or its steadied bits
// moved; an identical snapshot costs no JSON at all.

#include "engine/var.h"

#include <QString>

#include <functional>

class CharterStamp {
public:
    struct Input {
        QString tab;
        engine::Dict snap;
        QString layout_key;
        bool member = false;
        bool wide = false;
        QString recruit_mode;
        // What the hosted tab shown adds (the war desk's stamp on the Wars tab, the kinds on Structures).
        QString hosted;
        double now = 0.0;
    };

    QString make(const Input& in);
    // How many parts were written afresh by the last make (the benchmark and tests read it).
    int written() const { return written_; }
    void forget();

    // The charter view steadied: the hangar's cool_at and its build's at as 1 while ahead, else 0.
    static engine::Dict steady_view(const engine::Dict& view, double now);
    // The own structures, coarse: id, state, hull / 500, whole minutes left, store, level, upgrading.
    static engine::Array coarse_structures(const engine::Dict& snap, double now);

private:
    struct Slot {
        engine::Var held;
        QString extra;
        QString json;
        bool set = false;
    };
    const QString& part(Slot& slot, const engine::Var& v, const QString& extra, const std::function<QString()>& write);

    Slot view_, standings_, rescue_, materials_, blueprints_, ships_, wars_, recruit_, land_;
    int written_ = 0;
};
