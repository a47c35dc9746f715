#pragma once
// Mirrors the screen history positions into the page's session history on browser builds, so
// that the page's back and forward come back as positions to visit. One page entry per history
// entry, marked with a random session id of this run and the entry's position. A page move that
// is asked for (go) and never answered times out, so a lost popstate does not stall the bridge.

#include "workspace/page_history_port.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class WorkspaceBrowserHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int NO_POSITION = -2;
    // How long a go waits for its popstate before the bridge gives it up.
    static constexpr qint64 GO_TIMEOUT_MS = 2000;

    // now_ms: the run's monotonic clock in milliseconds.
    WorkspaceBrowserHistory(PageHistoryPort& port, std::function<qint64()> now_ms, QObject* parent = nullptr);
    ~WorkspaceBrowserHistory() override;

    void start(int position);
    void push(int position);
    void select(int position);
    void close();
    // Gives up a go whose popstate is overdue and runs the queue on; called every frame.
    void poll();

    bool started() const { return started_; }
    QString session() const { return session_; }
    int position() const { return position_; }
    int pending_position() const { return pending_; }

Q_SIGNALS:
    void position_requested(int position);

private:
    struct Action {
        bool push = false;
        int position = 0;
    };
    engine::Dict _state(int position) const;
    void _run_queue();
    void _on_popstate(const engine::Var& state);

    PageHistoryPort& port_;
    std::function<qint64()> now_ms_;
    bool started_ = false;
    QString session_;
    int first_ = NO_POSITION;
    int last_ = NO_POSITION;
    int position_ = NO_POSITION;
    int pending_ = NO_POSITION;
    qint64 pending_at_ = 0;
    QList<Action> queue_;
};
