#pragma once
// The fold-out "Fitting & research" block of one charter structure: folded, a toggle with the
// structure's name; unfolded, its budget and sheet, the installed, installable and locker
// modules with their action buttons, and the charter research it runs. It sends one request at
// a time and then waits for the next snapshot.
//
// Use (the Claims tab, one block per entry of the claims record's "fittings"):
//     auto* block = new StructureFittingControls(card);
//     block->setup(view, state);   // state: the sheet-kept fitting_state (the tab's `state`)
//     connect(block, &StructureFittingControls::order_asked, tab, &CharterHostedTab::order_asked);
// and on every snapshot: StructureFittingControls::end_waits(*state) unless it is layout-only
// (then rebuild), else block->tick() to move the research countdown.
//
// The fitting state is a dictionary from structure id to that block's state, {"open": bool,
// "pending": bool}; the block reads and writes the entry of its view's "id" (made on the first
// write), so the fold and the wait outlive the block. The state must outlive the block.

#include "engine/var.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

class StructureFittingControls : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* OPEN = "open";
    static constexpr const char* PENDING = "pending";
    static inline const QString WAITING = QStringLiteral("Request sent; waiting for an update.");
    static inline const QString NO_STATS = QStringLiteral("Installed, but currently contributes no stats.");

    explicit StructureFittingControls(QWidget* parent = nullptr);

    // Takes a structure fitting view and the sheet-kept fitting state (null: a state of the
    // block's own) and renders the block: folded unless the view's entry holds "open".
    void setup(const engine::Dict& view, engine::Dict* fitting_state);
    // Re-texts the running research line; nothing else changes.
    void tick();
    // Ends the wait of every block state in the fitting state; true when one was waiting.
    static bool end_waits(engine::Dict& fitting_state);

    // Formatting the block shows (pure).
    // "Cost: 1,500 Iron, 2,500 Scrip · 90 s · +2.5 points" for a research quote.
    static QString cost_line(const engine::Dict& quote);
    // Whether a branch's Research button may be pressed: a quote with an id and a request
    // number from 1, no wait, the research right, the branch startable and no job running.
    static bool research_enabled(const engine::Dict& view, const engine::Dict& branch, bool pending);

    // ---- parts (tests and pictures read them) ----
    QString structure_id() const { return id_; }
    bool is_open() const;
    bool pending() const;
    QAbstractButton* fold_button() const;
    QWidget* body() const { return body_; }
    TipLabel* running_line() const { return running_; }

Q_SIGNALS:
    // A request: structure_unfit, structure_fit, structure_fit_take or structure_research_start.
    void order_asked(const engine::Dict& op);

private:
    void _render();
    void _fill();
    void _toggled(bool on);
    void _send(const engine::Dict& op);
    void _items(QVBoxLayout* into, const QString& title, const QString& list, const QString& op,
                const QString& action, bool allowed);
    void _research(QVBoxLayout* into, const engine::Dict& research);
    TipLabel* _line(QVBoxLayout* into, const QString& text, const QString& name);
    engine::Dict _state() const;
    void _set_state(const char* key, bool on);

    engine::Dict view_;
    engine::Dict* states_ = nullptr;
    engine::Dict own_states_;
    QString id_;
    // The running job's end (server time), 0 without one.
    double completes_ = 0.0;
    QString running_label_;
    QVBoxLayout* box_ = nullptr;
    QPointer<TipButton> fold_;
    QPointer<QWidget> body_;
    QPointer<TipLabel> running_;
};
