// The charter's Claims tab with 10 Bastions, each with the five upgrade rows, and 10 unfolded
// fitting and research blocks: a rebuild from a changed record, and a refresh with an equal
// record newly read (as every fresh snapshot is), p50 and p95 beside the floor of the same run:
// laying out as many plain labels as the tab holds, once. The refresh must create no widget.
// Run it on one core (taskset -c 0).

#include "bench_app.h"
#include "percentiles.h"
#include "engine/json.h"
#include "holdings/claims_sample.h"
#include "holdings/claims_tab.h"
#include "kit/kit.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <chrono>
#include <vector>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using bench::percentiles;
using bench::timed;

constexpr int BASTIONS = 10;
// Also serves as the bill of the last changed record, so the equal records can match it; see where
// both lists are filled.
constexpr int PASSES = 30;

// Two calls with the same bill give records equal in value but built and parsed separately; a
// different bill makes the records differ in `bill_day`.
Dict claims_snap(int bill)
{
    Dict claims = ClaimsSample::record();
    // Taken before `bastions` is replaced below. The ten rows are copies of this one sample row
    // and differ only in id, region and name.
    const Dict first = claims.get_array(QStringLiteral("bastions")).value(0).to_dict();
    Array rows;
    for (int i = 0; i < BASTIONS; ++i) {
        Dict b = first;
        b.insert(QStringLiteral("id"), QStringLiteral("st-%1").arg(i));
        b.insert(QStringLiteral("region"), QStringLiteral("r-%1").arg(i));
        b.insert(QStringLiteral("name"), QStringLiteral("Region %1").arg(i));
        rows << b;
    }
    claims.insert(QStringLiteral("bastions"), rows);
    claims.insert(QStringLiteral("bill_day"), bill);
    Array fittings;
    // The ids repeat those of the bastion rows, st-0 to st-9, so each block pairs with its row.
    for (int i = 0; i < BASTIONS; ++i)
        fittings << Dict{{"id", QStringLiteral("st-%1").arg(i)},
                         {"name", QStringLiteral("Bastion %1").arg(i)},
                         {"region_name", QStringLiteral("Region %1").arg(i)},
                         {"fit_budget", Dict{{"grid_used", 4}, {"grid_max", 12}, {"capacity", 3}, {"wells", Dict{{"weapon", 2}}}}},
                         {"sheet", Dict{{"hull_max", 64000}, {"shield_max", 12000}, {"battery_max", 400}, {"production", Dict{{"ore", 12}}}}},
                         {"fitted", Array()}, {"available", Array()}, {"locker", Array()},
                         {"research", Dict{{"running", Dict()}, {"branches", Array()}}}};
    claims.insert(QStringLiteral("fittings"), fittings);
    const Dict snap{{"claims", claims}, {"log", Array{Var("Docked.")}}, {"materials", Dict{{"provisions", 4}}}};
    // Writing and parsing again gives the record the form of one newly read, with containers of
    // its own.
    return engine::json::parse_object(engine::json::write(snap)).value();
}

// Floor: as many plain labels as the built tab holds, laid out once in a column.
double floor_p50(int labels)
{
    // The clock covers making the host and its labels as well as the layout. It is read before
    // `host` goes out of scope, so tearing the labels down is not counted.
    std::vector<double> runs;
    for (int k = 0; k < 15; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        QWidget host;
        host.resize(1000, 900);
        auto* col = new QVBoxLayout(&host);
        for (int i = 0; i < labels; ++i) col->addWidget(new QLabel(QStringLiteral("Label %1").arg(i)));
        col->activate();
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return percentiles(runs).p50;
}

void BM_claims_rebuild_and_refresh(benchmark::State& state)
{
    // Must run before the first QWidget, which needs an application object.
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    QWidget host;
    host.resize(1000, 900);
    auto* col = new QVBoxLayout(&host);
    auto* tab = new ClaimsTab();
    // Hands the tab to `host`, which deletes it when the function ends.
    col->addWidget(tab);
    host.show();
    // Every structure block unfolded.
    for (int i = 0; i < BASTIONS; ++i) tab->state->insert(QStringLiteral("st-%1").arg(i), Dict{{"open", true}});
    CharterHostedTab::Build b;
    b.snap = claims_snap(0);
    b.pane_width = 900;
    tab->build(b);
    QCoreApplication::sendPostedEvents();
    // Counted on the built tab, so the floor lays out the same number of labels.
    const int labels = int(tab->findChildren<QLabel*>().size());
    std::vector<Dict> changed, equal;
    for (int i = 0; i < PASSES; ++i) {
        // The tab was built with bill 0 and these run from 1 to 30, so each pass brings a bill
        // unlike the one before.
        changed.push_back(claims_snap(i + 1));
        // All carry bill 30, the same as the last changed record. The refresh passes therefore
        // start from a tab that already shows an equal record, which is why they must follow the
        // rebuild passes.
        equal.push_back(claims_snap(PASSES));
    }
    for (auto _ : state) {
        const int before = tab->rebuilds();
        const auto rebuild = timed(PASSES, [&](int i) {
            tab->refresh(changed[size_t(i)]);
            if (QLayout* l = host.layout()) l->activate();
            // Widgets given up with deleteLater are destroyed inside the timed pass, so they
            // neither pile up nor enter the widget count taken next.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        state.counters["rebuilds"] = tab->rebuilds() - before;
        const qsizetype widgets = tab->findChildren<QWidget*>().size();
        const int kept = tab->rebuilds();
        const auto refresh = timed(PASSES, [&](int i) {
            tab->refresh(equal[size_t(i)]);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        state.counters["refresh_rebuilds"] = tab->rebuilds() - kept;
        // A net difference over all the refresh passes; 0 means the tab ends with as many widgets
        // as it had.
        state.counters["refresh_new_widgets"] = double(tab->findChildren<QWidget*>().size() - widgets);
        state.counters["labels"] = labels;
        const double floor = floor_p50(labels);
        bench::put_vs_floor(state, rebuild, floor, 1e3, "rebuild_p50_ms", "rebuild_p95_ms", "floor_ms");
        bench::put_vs_floor(state, refresh, floor, 1e3, "refresh_p50_ms", "refresh_p95_ms", "floor_ms");
        // A ratio under these general names could not tell which of the two measurements it
        // belongs to, so each gets its own below.
        state.counters.erase("p50_vs_floor");
        state.counters.erase("p95_vs_floor");
        // Both values are in seconds, so the ratio has no unit: 0.006 over 0.002 gives 3.
        state.counters["rebuild_p50_vs_floor"] = percentiles(rebuild).p50 / floor;
        state.counters["refresh_p50_vs_floor"] = percentiles(refresh).p50 / floor;
    }
}

}  // namespace

// One iteration is enough, as its body makes all 30 passes of each kind itself.
BENCHMARK(BM_claims_rebuild_and_refresh)->Iterations(1)->Unit(benchmark::kMillisecond);
