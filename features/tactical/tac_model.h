#pragma once
// The tactical map's snapshot model: which map it shows (the own one, or the other one while the
// player switches to it), the region rows it keeps and when it takes them again (a stamp of the
// block's version, its row count, the charted cells, border links, owners and the war set), and
// the rules that turn a region row into its holder, claim and colours. A plain class: the map
// screen holds one, calls sync() with each snapshot and acts on what sync() reports.

#include "engine/var.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QStringList>

class TacModel {
public:
    // What a sync asks of the screen.
    struct Synced {
        bool rebuilt = false;     // the rows were taken again (a new stamp)
        bool new_map = false;     // the shown map changed: keep the old map's view, fit anew
        bool layout_due = false;  // the layout is due (laid out now when the map shows)
        bool unpicked = false;    // the picked region is no longer a row and was unpicked
    };

    // Takes the full snapshot; now is the server time (the war set counts whole seconds).
    Synced sync(const engine::Dict& snap, double now);
    Synced sync(const engine::Dict& snap);

    // The map switch: the other map's name while the player shows it, empty for the own map.
    void want_map(const QString& map) { wanted_ = map; }
    const QString& wanted_map() const { return wanted_; }
    const QString& shown_map() const { return shown_map_; }
    const engine::Dict& full() const { return full_; }
    const engine::Dict& shown() const { return shown_; }

    // Rows by id, the region order, the gate links; the stamp of the last rebuild.
    const QHash<QString, engine::Dict>& rows() const { return rows_; }
    const QStringList& order() const { return order_; }
    const QList<QPair<QString, QString>>& links() const { return links_; }
    const QString& stamp() const { return stamp_; }
    // Front arrival times by front number; regions with an incursion; still incursion marks.
    const QHash<qint64, double>& front_times() const { return fronts_; }
    int raid_count() const { return raid_count_; }
    bool raids_still() const { return raids_still_; }

    // The hand-off flags: the layout is due; the view is fitted.
    bool layout_due() const { return layout_due_; }
    bool take_layout_due();
    bool fitted() const { return fitted_; }
    void set_fitted(bool on) { fitted_ = on; }
    // The picked region (empty: none).
    const QString& picked() const { return picked_; }
    void pick(const QString& id) { picked_ = id; }

    engine::Dict jump_target(const QString& rid) const;
    engine::Dict jump_spool() const;

    // The war set: the owner keys of the charters at war now, in the order of `tac_owners`.
    static QStringList war_keys(const engine::Dict& full, const engine::Dict& shown, double now);
    // A content hash of a value; equal values hash equal.
    static quint64 content_hash(const engine::Var& value);

    // ---- rules of a region row (the other parts of the tactical map use them) ----
    static engine::Dict _view_of(const engine::Dict& full, const QString& wanted);
    static bool _is_core(const engine::Dict& row);
    static QString _holder(const engine::Dict& row);
    engine::Dict _owner_entry(const QString& key) const;
    QString _claim_key(const engine::Dict& row) const;
    bool _claim_mine(const engine::Dict& row) const;
    QColor _claim_hue(const engine::Dict& row) const;
    QString _charter_key(const engine::Var& colour) const;
    static QColor _entry_hue(const engine::Dict& entry, const QString& fallback);
    double _storm_of(const engine::Dict& row) const;
    engine::Dict _raid(const QString& rid) const;
    QString _me() const;
    static QPointF _pos(const engine::Dict& row);

private:
    // The hash of a key of the shown snapshot, kept while the value is the same shared data.
    struct Hashed {
        engine::Var seen;
        quint64 hash = 0;
    };
    quint64 hashed(Hashed& memo, const engine::Var& value) const;

    engine::Dict full_;
    engine::Dict shown_;
    QString wanted_;
    QString shown_map_;
    QHash<QString, engine::Dict> rows_;
    QStringList order_;
    QList<QPair<QString, QString>> links_;
    QString stamp_;
    QHash<qint64, double> fronts_;
    int raid_count_ = 0;
    bool raids_still_ = false;
    bool layout_due_ = false;
    bool fitted_ = false;
    QString picked_;
    Hashed cells_, border_, owners_;
};
