#pragma once
// A market state on a test clock over a host that records what it is asked.

#include "engine/var.h"
#include "market/market_state.h"

#include <QStringList>

struct RecordingHost : MarketHost {
    bool visible = true;
    bool typing = false;
    MarketLayout layout;
    QList<engine::Dict> sent;
    int paints = 0;
    int fills = 0;
    QStringList books;
    QStringList closes;
    bool host_visible() const override { return visible; }
    bool host_typing() const override { return typing; }
    MarketLayout host_layout() const override { return layout; }
    void host_send(const engine::Dict& op) override { sent << op; }
    void host_paint() override { ++paints; }
    void host_fill_tree(bool) override { ++fills; }
    void host_close_review(const QString& reason) override { closes << reason; }
    void host_book_changed(const QString& key) override { books << key; }
    QStringList ops() const
    {
        QStringList out;
        for (const engine::Dict& d : sent) out << d.get_text(QStringLiteral("op"));
        return out;
    }
};

struct StateRig {
    qint64 now = 1000;
    double server_now = 5000.0;
    RecordingHost host;
    MarketState s{&host, [this] { return now; }, [this] { return server_now; }};
    // Frames of 1/60 s for the given seconds (and one more), moving the clock.
    void run(double seconds)
    {
        const int frames = int(seconds * 60 + 0.5) + 1;
        for (int i = 0; i < frames; ++i) {
            now += 17;
            s.tick(1.0 / 60);
        }
    }
};
