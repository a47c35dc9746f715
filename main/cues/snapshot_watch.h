#pragma once
// The snapshot audio watchers' pure rules: the watch record built from a snapshot, the event
// cues between two records, weapon cycles, incursions, the dock cue, loss matching against
// receipts, receipt lists grown at the front, and chat lines that name the pilot.

#include "engine/var.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class SnapshotWatch {
public:
    SnapshotWatch() = delete;

    static constexpr double LOW_HULL = 0.3;
    static constexpr double REFILL_RISE = 50.0;
    static constexpr double MINING_GAP_S = 4.0;
    static constexpr int RECEIPT_CAP = 10;
    static constexpr qint64 VANISH_HOLD_MS = 4000;
    static constexpr qint64 DOCK_WAIT_MS = 1200;

    struct Ship {
        QString id;
        engine::Var row;
        double hull = 0.0;
        double shield = 0.0;
        bool locked = false;
        double cycle = 0.0;
        double cycle_total = 0.0;
        double ev_shield = -1.0;
        QString ev_target;
    };
    struct Record {
        bool valid = false;
        bool docked = false;
        bool transit = false;
        QString layer;
        QSet<QString> incursions;
        double ping = 0.0;
        // Own ship rows in snapshot order.
        QList<Ship> ships;
        QString active_id;
        bool low = false;
        QSet<QString> flying_ids;
        bool active_jammed = false;
        QSet<QString> hostiles;
        int contracts = 0;
        int tut_step = 0;
        // The event fields.
        QString ev_name;
        int ev_shard = -1;
        bool has_quests = false;
        QSet<QString> ev_quests;
        std::optional<QStringList> ev_trade;
        int ev_prints = 0;
        QString ev_research;
        QString ev_duel;
        bool ev_storm = false;
        QString ev_spool;
        qint64 ev_hold = 0;
        bool ev_mining = false;
        QSet<QString> ev_contacts;
        double ev_mined_at = -1000.0;

        const Ship* ship(const QString& id) const;
    };

    // The record of a snapshot at server time now; the mining time carries from the previous one.
    static Record watch(const engine::Dict& snap, double now, const Record& was);
    // The event cues in their order; none when fresh, without a usable previous record or for
    // another pilot. Notes the mining time on now_watch.
    static QStringList event_cues(const Record& was, Record& now_watch, double now, bool fresh);
    static bool cycle_restarted(double cycle, double total, double last, std::optional<double> last_total);
    static QSet<QString> incursion_ids(const engine::Var& rows);
    static bool incursion_started(const QSet<QString>& before, const QSet<QString>& after);
    // The ids of a row list (rows with a text or number id), in order.
    static QString id_of(const engine::Var& row);
    // Ships confirmed lost: receipts added at the front, each fitting exactly one vanished ship.
    static engine::Dict cue_ship_losses(const engine::Dict& before, const engine::Dict& current,
                                        const engine::Var& prior, const engine::Var& receipts);
    static std::optional<QStringList> trade_log_print(const engine::Var& rows);
    static bool trade_receipt_added(const std::optional<QStringList>& before, const std::optional<QStringList>& after);
    static int receipt_prepend_count(const engine::Var& before, const engine::Var& after, int cap);
    static bool chat_names(const engine::Dict& chat, const QString& me, qint64 after);
    static qint64 chat_newest(const engine::Dict& chat);
    // The hull name of a ship row: its class name, else its name.
    static QString hull_name(const engine::Dict& row);
    static QString fire_cue(const engine::Dict& row);
};
