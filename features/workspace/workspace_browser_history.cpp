/*
 * Keeps the range of positions first_ to last_ in step with the page's entries and turns page
 * moves into position_requested. push and select only queue actions; _run_queue carries them out
 * in order and stops while a go waits for its popstate. _on_popstate either confirms that go and
 * runs the queue on, or takes the move as made on the page, drops the queue and emits the
 * position. start has to come first, as push and select do nothing before it.
 */
#include "workspace/workspace_browser_history.h"

#include <QRandomGenerator>

#include <cmath>

using engine::Dict;
using engine::Var;

WorkspaceBrowserHistory::WorkspaceBrowserHistory(PageHistoryPort& port, std::function<qint64()> now_ms,
                                                 QObject* parent)
    : QObject(parent), port_(port), now_ms_(std::move(now_ms))
{
}

WorkspaceBrowserHistory::~WorkspaceBrowserHistory()
{
    // The callback given to listen captures this, so it must not outlive the bridge.
    if (started_) port_.unlisten();
}

Dict WorkspaceBrowserHistory::_state(int position) const
{
    return Dict{{"corvanWorkspaceSession", session_}, {"corvanWorkspacePosition", position}};
}

void WorkspaceBrowserHistory::start(int position)
{
    // NO_POSITION is -2, so -1 still counts as a position to start from.
    if (started_ || position <= NO_POSITION || !port_.has_window()) return;
    QString hex;
    for (int i = 0; i < 4; ++i) hex += QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    session_ = hex;
    first_ = last_ = position_ = position;
    pending_ = NO_POSITION;
    queue_.clear();
    started_ = true;
    port_.replace_state(_state(position));
    port_.listen([this](const Var& state) { _on_popstate(state); });
}

void WorkspaceBrowserHistory::push(int position)
{
    if (!started_ || position_ == NO_POSITION) return;
    queue_.append({true, position});
    _run_queue();
}

void WorkspaceBrowserHistory::select(int position)
{
    if (!started_ || position_ == NO_POSITION) return;
    queue_.append({false, position});
    _run_queue();
}

void WorkspaceBrowserHistory::close()
{
    if (started_) port_.unlisten();
    started_ = false;
    session_.clear();
    first_ = last_ = position_ = pending_ = NO_POSITION;
    queue_.clear();
}

void WorkspaceBrowserHistory::poll()
{
    if (!started_ || pending_ == NO_POSITION) return;
    if (now_ms_() - pending_at_ < GO_TIMEOUT_MS) return;
    // The page never answered: it is taken to stand where the bridge last knew it.
    pending_ = NO_POSITION;
    _run_queue();
}

void WorkspaceBrowserHistory::_run_queue()
{
    poll();
    while (pending_ == NO_POSITION && !queue_.isEmpty() && position_ != NO_POSITION) {
        const Action a = queue_.takeFirst();
        if (a.push) {
            // Only the next position may be pushed: from 3, a push of 4 goes through and one of 6
            // is dropped.
            if (a.position != position_ + 1) continue;
            port_.push_state(_state(a.position));
            // A push discards the page's forward entries, so last_ may shrink here.
            position_ = last_ = a.position;
        } else {
            if (a.position < first_ || a.position > last_ || a.position == position_) continue;
            // Set before go, so a port that answers from within the call already finds the
            // position it confirms.
            pending_ = a.position;
            pending_at_ = now_ms_();
            port_.go(a.position - position_);
        }
    }
}

void WorkspaceBrowserHistory::_on_popstate(const Var& state)
{
    if (!started_) return;
    int read = NO_POSITION;
    if (state.is_dict() && state.get_text("corvanWorkspaceSession") == session_) {
        const Var& p = state.get("corvanWorkspacePosition");
        const double x = p.is_number() ? p.to_float(NAN) : NAN;
        if (std::isfinite(x) && x == std::floor(x) && x >= first_ && x <= last_) read = int(x);
    }
    const bool echo = read != NO_POSITION && read == pending_;
    pending_ = NO_POSITION;
    // An entry without a valid mark leaves NO_POSITION here; push and select then do nothing until
    // a popstate lands on a known entry.
    position_ = read;
    if (echo) {
        _run_queue();
        return;
    }
    queue_.clear();
    if (read != NO_POSITION) Q_EMIT position_requested(read);
}
