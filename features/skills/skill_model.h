#pragma once
// The skills sheet's model: the rows of the last `skills` reply that carried the sheet, the view
// (the last reply less its sheet), the snapshot's skills block, the pilot's Scrip, the queue and
// the log lines last seen; the pool and week arithmetic, the rank and tier arithmetic and the row
// state of the rank system; how replies and snapshots enter it. The server owns every rule and
// number: the model only mirrors them and explains what each skill can do now.

#include "engine/var.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class SkillModel {
public:
    static inline const QStringList TIER_KEYS{QStringLiteral("basic"), QStringLiteral("advanced"),
                                              QStringLiteral("expert")};
    static inline const QStringList TIER_NAMES{QStringLiteral("Basic"), QStringLiteral("Advanced"),
                                               QStringLiteral("Expert")};
    static constexpr int QUEUE_MAX = 50;
    static constexpr int PER_TIER = 5;
    // The most the server's counts are taken as before anything is sized by them: ranks per
    // tier, the top level by doing, a queue's length and the queue limit.
    static constexpr int PER_TIER_MOST = 20;
    static constexpr int LEVEL_MOST = 1000;
    static constexpr int QUEUE_MOST = 500;

    struct Role {
        QString key;
        QString name;
        QString effect;
        QStringList families;
    };
    // The three roles in tab order, with their families in order.
    static const QList<Role>& roles();
    // The role index that lists a family; -1 when none does.
    static int role_of(const QString& family);

    // ---- class-level arithmetic and texts ----
    // The pool and the week's count at a moment (the server time when now is negative).
    static double pool_now(const engine::Dict& block, double now = -1.0);
    static double week_now(const engine::Dict& block, double now = -1.0);
    static QString week_line(const engine::Dict& block);
    // Money: digits in groups of three with commas (the tier card's grouping).
    static QString grouped(qint64 value);
    // The whole part of a number, grouped.
    static QString grouped_whole(double value);
    // A number with places decimals, trailing zeros and a trailing point dropped.
    static QString _num(double value, int places);
    // A duration in words: "%d d %d h", "%d h %d min", "%d min" (at least 1).
    static QString _span(double seconds);
    // The queue limit: the balance value "rules.SKILL_QUEUE_MAX", else QUEUE_MAX.
    static int queue_max();
    // A number of the server as a whole number kept in [lo, hi] (checked as a double before it
    // becomes an integer); fallback when it is not a finite number.
    static qint64 whole(const engine::Var& value, qint64 fallback, qint64 lo, qint64 hi);
    // A finite number, else fallback.
    static double number(const engine::Var& value, double fallback = 0.0);
    // The text of a value that names something (a skill id in a queue); empty when not text.
    static QString id_text(const engine::Var& value);

    // ---- state ----
    QList<engine::Dict> rows;  // the sheet, in order
    QHash<QString, int> index;
    QHash<QString, QString> family_names;
    QString hash;
    engine::Dict view;
    engine::Dict block;
    qint64 scrip = 0;
    QStringList queue;
    QString asked_head;
    int rev = 0;
    QStringList log;  // the snapshot's log lines last taken

    bool has_view() const { return !view.empty(); }
    bool has_rows() const { return !rows.isEmpty(); }
    // The skills block arrived at least once.
    bool block_seen = false;

    // ---- skills by doing ----
    bool by_doing() const;
    engine::Dict use_view() const;
    int use_top() const;
    engine::Dict use_row(const QString& id) const;
    int use_level(const QString& id) const;
    int use_prestige(const QString& id) const;

    // ---- ranks and tiers ----
    int per_tier() const;
    int top() const { return 3 * per_tier(); }
    int tier_of(int rank) const;
    QString rank_text(int rank) const;
    qint64 cost(int rank) const;
    int rank(const QString& id) const;
    int held(const QString& id) const;
    // The Scrip price of unlocking a tier (1 Advanced, 2 Expert); 0 when not given.
    qint64 price(int tier) const;
    // The tier an unlock of this skill opens now (1 or 2) and its price.
    int next_tier(const QString& id) const;
    QString skill_name(const QString& id) const;
    const engine::Dict& row(const QString& id) const;
    bool has(const QString& id) const { return index.contains(id); }
    // How often the id stands in the queue.
    int queued(const QString& id) const;

    // ---- families ----
    QString family_name(const QString& fam) const;
    QList<engine::Dict> family_rows(const QString& fam) const;
    // The family's name, a blank and its "trained/possible" count.
    QString family_text(const QString& fam) const;
    QString family_count(const QString& fam) const;

    // The row state of a skill at a pool of xp: line and the three flags with their sentences
    // (by doing: the by-doing state).
    engine::Dict row_state(const QString& id, double xp, bool waiting) const;

    // ---- intake ----
    struct Reply {
        bool rebuild = false;   // the reply carried the sheet or switched the model
        bool switched = false;  // skills by doing went on or off
    };
    Reply take_reply(const engine::Dict& reply);
    struct Snap {
        bool moved = false;      // the revision rose
        bool log_moved = false;  // the log lines changed
        bool head_moved = false; // the block's queue head differs from the one last asked about
    };
    Snap take_snapshot(const engine::Dict& snap);
    // The JSON text of the block's queue head.
    QString block_head() const;
};
