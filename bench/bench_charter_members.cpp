// The charter sheet's Members tab with 200 members, each with an avatar: (a) rebuilt from a fresh
// snapshot that changes the charter (its member cap), in the wide table and in the card table
// (where the avatars show); (b) a fresh snapshot where one member's `online` flipped, which the
// tab takes in place (`rebuilds` 0). Each pass also delivers the posted events, as the frame that
// follows does. p50 and p95 over the passes beside the floor of the same run, laying out 200 rows
// of five plain labels once. Run it on one core (taskset -c 0).

#include "bench_app.h"
#include "percentiles.h"
#include "art/avatar_art.h"
#include "charter/charter_panel.h"
#include "engine/json.h"
#include "kit/kit.h"

#include <benchmark/benchmark.h>

#include <QHBoxLayout>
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

constexpr int MEMBERS = 200;
constexpr int PASSES = 30;

Dict members_snap(int flip, int cap = 250)
{
    Array members;
    for (int i = 0; i < MEMBERS; ++i)
        members << Dict{{"name", QStringLiteral("Pilot %1").arg(i)},
                        {"online", (i == 1) ? (flip % 2 == 1) : (i % 3 == 0)},
                        {"avatar", Dict{{"glyph", AvatarArt::GLYPHS.value(i % AvatarArt::GLYPHS.size())},
                                        {"tone", AvatarArt::TONES.value(i % AvatarArt::TONES.size())},
                                        {"frame", AvatarArt::FRAMES.value(i % AvatarArt::FRAMES.size())}}},
                        {"role", i == 0 ? "lead" : "member"},
                        {"role_label", i == 0 ? "Lead" : "Member"},
                        {"level", 10 + i % 30},
                        {"contribution", 9 + i % 30},
                        {"days_away", i % 7}};
    const Array roles{Dict{{"key", "lead"}, {"label", "Lead"}}, Dict{{"key", "member"}, {"label", "Member"}},
                      Dict{{"key", "warden"}, {"label", "Warden"}}};
    const Dict charter{{"id", "c1"}, {"name", "Lantern Reach"}, {"my_role", "lead"}, {"members", members},
                       {"roles", roles}, {"can_roles", true}, {"can_kick", true}, {"member_cap", cap}};
    return Dict{{"name", "Pilot 0"}, {"log", Array{Var("a")}}, {"charter", charter}};
}

// Floor: 200 rows of five plain labels laid out once.
double floor_p50()
{
    static double floor = 0.0;
    if (floor > 0.0) return floor;
    std::vector<double> runs;
    for (int k = 0; k < 15; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        QWidget host;
        host.resize(1100, 900);
        auto* col = new QVBoxLayout(&host);
        for (int i = 0; i < MEMBERS; ++i) {
            auto* row = new QHBoxLayout();
            for (const QString& t : {QStringLiteral("Pilot %1").arg(i), QStringLiteral("Member"), QString::number(10 + i % 30),
                                     QString::number(9 + i % 30), QStringLiteral("now")})
                row->addWidget(new QLabel(t));
            col->addLayout(row);
        }
        col->activate();
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    floor = percentiles(runs).p50;
    return floor;
}

// Width 1294: the wide table; 800: the card table with its avatars.
void run(benchmark::State& state, int width, bool one_member)
{
    bench::ensure_app();
    Kit::set_reduce_motion(true);
    QWidget host;
    host.resize(width, 900);
    std::vector<Dict> snaps;
    for (int i = 0; i < PASSES; ++i)
        snaps.push_back(engine::json::parse_object(engine::json::write(one_member ? members_snap(i + 1) : members_snap(0, 251 + i))).value());
    auto* sheet = new CharterPanel(&host);
    sheet->setGeometry(0, 0, width, 900);
    host.show();
    sheet->open_panel(members_snap(0), false, QStringLiteral("members"));
    QCoreApplication::sendPostedEvents();
    for (auto _ : state) {
        const int rebuilds = sheet->rebuilds();
        const auto runs = timed(PASSES, [&](int i) {
            sheet->refresh(snaps[size_t(i)]);
            if (QLayout* l = sheet->layout()) l->activate();
            QCoreApplication::sendPostedEvents();
        });
        state.counters["rebuilds"] = sheet->rebuilds() - rebuilds;
        bench::put_vs_floor(state, runs, floor_p50(), 1e3, "members_p50_ms", "members_p95_ms", "members_floor_ms");
    }
}

void BM_charter_members_rebuild(benchmark::State& state) { run(state, 1294, false); }
void BM_charter_members_rebuild_cards(benchmark::State& state) { run(state, 800, false); }
void BM_charter_members_one_changed(benchmark::State& state) { run(state, 1294, true); }

}  // namespace

BENCHMARK(BM_charter_members_rebuild)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_charter_members_rebuild_cards)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_charter_members_one_changed)->Iterations(1)->Unit(benchmark::kMillisecond);
