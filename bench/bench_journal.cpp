// The journal on a snapshot with 30 log rows and 50 losses, 200 shots and the 7 leaders boards:
// (a) `refresh` with the unchanged snapshot while the Losses tab shows (nothing repaints), and
// (b) a repaint of the Losses tab. Each reports p50 and p95 over 300 passes beside the floor of
// the same run: parsing that snapshot line once (target for (a): below the floor). Run it on
// one core (taskset -c 0).

#include "bench_app.h"
#include "percentiles.h"
#include "engine/json.h"
#include "journal/journal_panel.h"
#include "kit/kit.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using bench::Percentiles;
using bench::percentiles;
using bench::timed;

// Both benchmarks and the floor take this many samples, so their percentiles compare like with
// like; with 300, about 15 samples lie above p95.
constexpr int PASSES = 300;

// Nothing here is random, so the separate calls from `floor_p50` and `Open` get the same bytes.
QByteArray snap_line()
{
    Array log, losses, loot;
    for (int i = 0; i < 30; ++i) log << Var(QStringLiteral("Kestrel arrived at cell %1,9.").arg(i));
    // The day stays within 01 to 28 whatever the row: i = 27 gives 28 and i = 28 starts again at
    // 01. `stowed` is true for every seventh row, 8 of the 50.
    for (int i = 0; i < 50; ++i)
        losses << Dict{{"at", QStringLiteral("2026-12-%1 18:05").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                       {"hull", QStringLiteral("Hull %1").arg(i)},
                       {"by", "Raider Lancer"},
                       {"layer", "tier-3"},
                       {"cell", Array{Var(4 + i), Var(11)}},
                       {"insurance", 1000 * i},
                       {"taken", Dict{{"plasma", 812.4 + i}, {"impact", 230.5}}},
                       {"kept", Array{Var("Pulse Laser"), Var("Ion Drive")}},
                       {"broke", Array{Var("Guard Shield")}},
                       {"wear", 12},
                       {"stowed", i % 7 == 0},
                       {"fee", 250}};
    for (int i = 0; i < 20; ++i) loot << Dict{{"at", "2026-12-31 21:10"}, {"how", "Salvage"}, {"layer", "tier-3"}, {"got", Dict{{"iron", i}}}};
    Dict alerts{{"seen", 3}, {"rows", Array{Var(Dict{{"id", 4}, {"t", 3600}, {"text", "Tamsin Lark calls for rescue."}})}}};
    Dict polls{{"open", Array{Var(Dict{{"id", 7}, {"question", "A third storm lane?"}, {"votes", 12}, {"turnout_needed", 50}, {"may_vote", true}})}}};
    return engine::json::write(Var(Dict{{"type", "snap"}, {"name", "Vessa Kade"}, {"scrip", 48250}, {"log", log}, {"losses", losses},
                                        {"loot", loot}, {"alerts", alerts}, {"polls", polls}, {"trade", Dict()}, {"bounties", Dict()}}));
}

Dict combat()
{
    Array rows;
    // Rows are 3 apart in `t` and alternate direction, even ones "out" and odd ones "in".
    for (int i = 0; i < 200; ++i)
        rows << Dict{{"t", 1767303600 + i * 3}, {"dir", i % 2 ? "in" : "out"}, {"what", "Raider Skiff"}, {"who", "Raider Skiff"},
                     {"type", "plasma"}, {"dealt", 80}, {"raw", 120}};
    return Dict{{"type", "combat_log"}, {"rows", rows}};
}

Dict leaders()
{
    Dict boards;
    // All boards get the same ten rows, falling by 777 from 100000 to 93007. Only npc_kills has an
    // entry under `mine`, at rank 14, which is past those ten rows.
    for (const char* key : {"scrip", "shard", "pvp_kills", "npc_kills", "bounty_claimed", "mapped", "charters"}) {
        Array rows;
        for (int i = 0; i < 10; ++i) rows << Dict{{"name", QStringLiteral("Pilot %1").arg(i)}, {"value", 100000 - i * 777}};
        boards.insert(QLatin1String(key), Var(rows));
    }
    return Dict{{"type", "leaders"}, {"boards", boards}, {"me", "Vessa Kade"}, {"mine", Dict{{"npc_kills", Dict{{"rank", 14}, {"value", 9}}}}}};
}

// The floor: parsing the snapshot line once.
double floor_p50()
{
    // Zero means not measured yet. The first `report` of the process measures the floor after its
    // own passes are done, and later ones reuse that figure.
    static double floor = 0.0;
    if (floor > 0.0) return floor;
    const QByteArray line = snap_line();
    const auto runs = timed(PASSES, [&](int) { benchmark::DoNotOptimize(engine::json::parse_object(line)); });
    floor = percentiles(runs).p50;
    return floor;
}

void report(benchmark::State& state, const std::vector<double>& runs)
{
    bench::put_vs_floor(state, runs, floor_p50(), 1e6, "p50_us", "p95_us", "floor_us");
}

// The panel is a child of `host`, which deletes it, so `p` is never deleted here. The application
// object must exist before this is built, because Qt widgets need one.
struct Open {
    QWidget host;
    JournalPanel* p = nullptr;
    Dict snap;
    Open()
    {
        Kit::set_reduce_motion(true);
        host.resize(1600, 900);
        p = new JournalPanel(&host);
        p->setGeometry(0, 0, 1600, 900);
        host.show();
        snap = *engine::json::parse_object(snap_line());
        QList<JournalLogRow> rows;
        // Prepending reverses the log: the snapshot's last row, cell 29, ends up first in the
        // list.
        for (const Var& l : snap.get_array(QStringLiteral("log"))) rows.prepend(JournalLogRow{l.to_text(), 1, false});
        p->set_log(rows, false);
        p->apply_combat(combat());
        p->apply_leaders(leaders());
        // The benchmark passes this same `snap` again, so even its first timed refresh brings
        // nothing new.
        p->refresh(snap);
        p->open_tab(QStringLiteral("losses"));
        // Three frames of 1/60 s and the delivery of posted events let work left over from the
        // set-up finish here, not in the first timed pass.
        for (int i = 0; i < 3; ++i) engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::sendPostedEvents();
    }
};

void BM_journal_refresh_unchanged(benchmark::State& state)
{
    bench::ensure_app();
    Open o;
    for (auto _ : state) {
        // Taking the difference leaves out the paints made while `Open` was set up.
        const int paints = o.p->paints();
        const auto runs = timed(PASSES, [&](int) { o.p->refresh(o.snap); });
        state.counters["paints"] = o.p->paints() - paints;
        report(state, runs);
    }
}

void BM_journal_losses_repaint(benchmark::State& state)
{
    bench::ensure_app();
    Open o;
    for (auto _ : state) {
        const auto runs = timed(PASSES, [&](int) {
            o.p->open_tab(QStringLiteral("losses"));
            // Qt posts update requests as events and no event loop runs here, so they are
            // delivered by hand to make the paint fall inside the timed pass.
            QCoreApplication::sendPostedEvents();
        });
        report(state, runs);
    }
}

}  // namespace

// One iteration already holds all the passes, and a further one would overwrite the counters. The
// benchmark's own time covers the whole batch, plus the floor when it is measured there, so read
// the percentile counters instead.
BENCHMARK(BM_journal_refresh_unchanged)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_journal_losses_repaint)->Unit(benchmark::kMillisecond)->Iterations(1);
