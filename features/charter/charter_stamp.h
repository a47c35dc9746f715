#pragma once
// The charter sheet's stamp: a text summary of what the shown tab draws from. Timers are steadied
// (running or not, whole minutes, hull in steps of 500) so that countdowns tick in place. Each part
// is written again only when the key it covers changed identity (same()) or its steadied bits
// moved; an identical snapshot costs no JSON at all. The charter's member rows are a part of their
// own, so the sheet can tell a change in them alone.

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
    // Where the charter's member rows stand in the last made stamp.
    struct Span {
        qsizetype at = -1, size = 0;
    };
    Span members_span() const { return members_; }
    // Whether two stamps differ in their member rows only.
    static bool members_only(const QString& before, Span at_before, const QString& after, Span at_after);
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

    Slot view_, members_rows_, standings_, rescue_, materials_, blueprints_, ships_, wars_, recruit_, land_;
    int written_ = 0;
    Span members_;
};
