// The help index, one keystroke in its search box: the whole list rebuilt for the new text and
// laid out, over the shipped topics and over a 400-topic fixture. Reports p50 and p95 over 300
// keystrokes beside the floor of the same run: building as many plain rows in a scroll area.
// Target: p95 within 16 ms. Run it on one core (taskset -c 0).

#include "bench_app.h"
#include "percentiles.h"

#include "art/live_content.h"
#include "journal/help_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using engine::Array;
using engine::Dict;

namespace {

// 400 topics in 20 categories, with bodies in the article markup.
Dict fixture()
{
    static const char* WORDS[] = {"shield", "cargo", "laser", "haven", "storm", "warrant", "scan", "drive", "armor", "market"};
    Dict topics;
    Array categories;
    for (int c = 0; c < 20; ++c) {
        Array ids;
        for (int t = 0; t < 20; ++t) {
            const int i = c * 20 + t;
            const QString id = QStringLiteral("topic_%1").arg(i);
            const QString a = QString::fromLatin1(WORDS[i % 10]);
            const QString b = QString::fromLatin1(WORDS[(i / 10) % 10]);
            QString body;
            for (int p = 0; p < 6; ++p)
                body += QStringLiteral("[b]%1 and %2[/b]:\nThe %1 keeps the %2 steady; see [url=topic_%3]the next topic[/url] "
                                       "for how a pilot reads it at Haven.\n\n")
                            .arg(a, b)
                            .arg((i + p + 1) % 400);
            topics.insert(id, Dict{{"title", QStringLiteral("%1 %2 %3").arg(a, b).arg(i)}, {"body", body}});
            ids.append(id);
        }
        categories.append(Dict{{"title", QStringLiteral("Group %1").arg(c)}, {"topics", ids}});
    }
    return Dict{{"home", "topic_0"}, {"topics", topics}, {"categories", categories}};
}

// The keystrokes: typed words, one letter at a time, then erased, until 300 are taken.
QStringList keystrokes()
{
    static const QStringList WORDS{"shield", "haven storm", "warrant", "cargo laser", "market", "scan drive", "armor"};
    QStringList out;
    while (out.size() < 300)
        for (const QString& w : WORDS) {
            for (int n = 1; n <= w.size() && out.size() < 300; ++n) out << w.left(n);
            for (int n = w.size() - 1; n >= 0 && out.size() < 300; --n) out << w.left(n);
        }
    return out;
}

void run(benchmark::State& state, const Dict& content)
{
    bench::ensure_app();
    QWidget window;
    window.resize(1100, 720);
    auto* panel = new HelpPanel(&window);
    if (!content.empty()) panel->_load_from(content);
    panel->setGeometry(0, 0, 1100, 720);
    window.show();
    panel->open_topic(panel->content().home());
    QCoreApplication::processEvents();
    const QStringList keys = keystrokes();
    for (auto _ : state) {
        int most_rows = 0;
        const auto runs = bench::timed(int(keys.size()), [&](int i) {
            panel->search_box()->setText(keys[i]);
            Q_EMIT panel->search_box()->textEdited(keys[i]);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            most_rows = std::max(most_rows, int(panel->content().index(keys[i], true).rows.size()));
        });
        // The floor: as many plain rows built in a scroll area.
        QScrollArea scroll(&window);
        scroll.setGeometry(0, 0, 210, 600);
        scroll.setWidgetResizable(true);
        scroll.show();
        const auto floor = bench::timed(int(keys.size()), [&](int i) {
            auto* list = new QWidget;
            auto* column = new QVBoxLayout(list);
            const int n = int(panel->content().index(keys[i], true).rows.size());
            for (int r = 0; r < n; ++r) column->addWidget(new QLabel(keys[i], list));
            scroll.setWidget(list);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        });
        const bench::Percentiles p = bench::percentiles(runs);
        const bench::Percentiles f = bench::percentiles(floor);
        state.counters["help_search_p50_ms"] = p.p50 * 1e3;
        state.counters["help_search_p95_ms"] = p.p95 * 1e3;
        state.counters["help_search_floor_p50_ms"] = f.p50 * 1e3;
        state.counters["help_search_floor_p95_ms"] = f.p95 * 1e3;
        state.counters["help_search_rows_max"] = most_rows;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_help_search_shipped(benchmark::State& state) { run(state, Dict()); }
void BM_help_search_400_topics(benchmark::State& state) { run(state, fixture()); }

}  // namespace

BENCHMARK(BM_help_search_shipped)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_help_search_400_topics)->Unit(benchmark::kMillisecond)->Iterations(1);
