#pragma once
// The fitting sheet's fit preview machine: what to ask the server (fit_preview) and when, the
// answers it keeps per module and compare target, and which answer still answers the question
// on display. One ask is on the wire at a time with a queue of one place behind it; a hover asks
// only after a dwell, an ask without answer shows a loading line and then fails. It holds no
// widget: the sheet gives it the shown ship, the stash, the pick and the pins through Host, a
// monotonic clock and a sender, and hears back through Host which parts to rebuild.

#include "engine/var.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class FitPreview {
public:
    static constexpr int DWELL_MS = 150;
    static constexpr int LOADING_MS = 150;
    static constexpr int TIMEOUT_MS = 4000;

    // What the machine reads of the sheet and how it asks the sheet to redraw.
    class Host {
    public:
        virtual ~Host() = default;
        virtual QString fp_ship_id() const = 0;
        virtual engine::Dict fp_ship() const = 0;
        // The module's stash row; empty when it is not in the stash.
        virtual engine::Dict fp_stash_row(const QString& item_id) const = 0;
        virtual bool fp_visible() const = 0;
        virtual bool fp_has_snapshot() const = 0;
        virtual QString fp_picked() const = 0;
        virtual bool fp_picked_fitted() const = 0;
        virtual QStringList fp_pins() const = 0;
        // The pin (0 for A, 1 for B) a module's chip chose to compare against; -1 for none.
        virtual int fp_vs_pin(const QString& item_id) const = 0;
        // A pick's reply: the whole sheet. Another shown reply: the item strip and the stat column.
        virtual void fp_rebuild_sheet() = 0;
        virtual void fp_rebuild_side() = 0;
        virtual void fp_rebuild_stats() = 0;
        // The tick joins the frame loop only while this is on.
        virtual void fp_ticking(bool on) = 0;
    };

    using Clock = std::function<qint64()>;
    using Sender = std::function<void(const QString& ship_id, const QString& item_id, const QString& swaps_id)>;

    // A pointer dwell's check that its stash cell is still current for the candidate token.
    using CellCheck = std::function<bool(const QString& candidate)>;

    struct Dwell {
        bool pending = false;
        QString item;
        qint64 due = 0;
        const void* pointer = nullptr;  // the cell's identity; null for a keyboard dwell
        CellCheck current;
        QString candidate;
    };
    struct Ask {
        bool on = false;
        QString item;
        QString swaps;
        qint64 at = 0;
        QString sig;
        QString ship;
        bool stale = false;
    };
    struct Rows {
        QString well;
        engine::Array fitted;
        int capacity = 1;
        bool full = false;
        QString title;
    };

    FitPreview(Host& host, Clock clock, Sender sender);

    // ---- what the root node and the sheet call ----
    void show_preview(const engine::Dict& reply);
    void ask_preview(const QString& item_id) { _request(item_id, true); }
    // The workspace peek opened over this cell: a pointer dwell started on it is cancelled.
    void suppress_workspace_pointer_preview(const void* source);
    void _request(const QString& item_id, bool deliberate = true);
    void _start_dwell(const QString& item_id, const void* pointer = nullptr, CellCheck current = {},
                      const QString& candidate = QString());
    void _cancel_pointer_dwell();
    void _ask_missing();
    void _tick(qint64 now);
    // The snapshot upkeep (the sheet is visible and the snapshot not empty).
    void upkeep(const engine::Dict& snap, const engine::Dict& ship);
    void _clear_preview_display();
    void _clear_preview_state();

    // ---- compare targets ----
    Rows _target_rows(const QString& item_id) const;
    QString _own_target(const QString& item_id) const;
    QString _target_of(const QString& item_id) const;
    bool _honoured(const QString& item_id, const QString& swaps) const;
    static QString _said_swaps(const engine::Dict& reply);
    // The two modules compared (A first), or none.
    QStringList _pair_ids() const;

    // ---- kept answers ----
    engine::Dict _cached(const QString& item_id) const;
    bool _has_cached(const QString& item_id) const { return !_cached(item_id).empty(); }
    engine::Dict _echo_of(const QString& item_id) const;
    // The pick's key: empty for a fitted pick (its removal); has_pick false with no pick.
    QString _picked_key(bool* has_pick = nullptr) const;
    QString _sig(const QString& item_id) const;
    static QString _ck(const QString& item_id, const QString& swaps) { return item_id + QLatin1Char('|') + swaps; }

    // ---- what is on display ----
    engine::Dict _shown() const;
    QString _shown_key() const;
    bool _shown_failed() const;
    bool ticking() const { return _dwell.pending || _in_flight.on; }

    // Fields, under the sheet's names.
    QString _want;
    QString _hover;
    engine::Dict _preview;
    Dwell _dwell;
    Ask _in_flight;
    Ask _queued;
    QHash<QString, QString> _targets;
    bool _loading = false;
    QSet<QString> _failed;
    QHash<QString, engine::Dict> _cache;
    QHash<QString, engine::Dict> _seen;
    QString _cache_key;
    QString _stash_key;
    bool _workspace_cached = false;
    bool _workspace_suspended = false;

private:
    void _send_preview(const QString& item_id, const QString& swaps);
    void _after_reply();
    bool _wanted(const QString& key) const;
    bool _pick_gone() const;
    void _sync_ticking();

    Host& host_;
    Clock clock_;
    Sender sender_;
    bool ticking_ = false;
};
