#pragma once
// The toast stack's rules: which cards of the column show, wait for room or drop, and how
// much height the shown ones take. Pure: the HUD's stack hands in what each card is.

#include <QList>

#include <utility>

class ToastColumn {
public:
    ToastColumn() = delete;

    static constexpr double SPACING = 4.0;
    static constexpr double TAP = 44.0;
    static constexpr int QUEUE_LIMIT = 12;

    struct Card {
        bool caption = false;
        // The caption's timer runs.
        bool running = false;
        bool removing = false;
        bool visible = false;
        bool waiting = false;
        double w = 0.0;
        double h = 0.0;
    };
    enum class Verdict { Hide, Show, Wait, Remove, Skip };
    struct Walk {
        QList<Verdict> verdicts;
        double height = 0.0;
    };

    // Walks the cards in order for a room of room_w by room_h. Skip leaves a card as it is.
    static Walk walk(const QList<Card>& cards, double room_w, double room_h);
    // The widest run of [left, right] clear of every span (from, to) in keep_out; of runs
    // equally wide the leftmost. An empty run (left == right) when nothing is clear.
    static std::pair<double, double> clear_run(double left, double right, const QList<std::pair<double, double>>& keep_out);
    // The stack's top: the wished top, on a phone just above the floor, held between the top
    // bound and the floor.
    static double top(double wished, double bound, double floor, double height, bool phone);
};
