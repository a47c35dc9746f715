#pragma once
// The Wars tab: declare war through a review, the charter's wars with sides, allies and a live
// clock, the defender's ally invites and surrender offer, the attacker's answer to an offer,
// and the ally invites this charter received. The server keeps every war rule; the tab shows
// the desk's fee and sends it back.

#include "charter/charter_hosted_tab.h"

#include <QList>
#include <QPointer>

class QVBoxLayout;
class TipLabel;

class CharterWarsTab : public CharterHostedTab {
    Q_OBJECT
public:
    static constexpr int WIDE_MIN = 700;
    static inline const QString NO_RIGHT = QStringLiteral("Only the lead or a role with the pay right acts for the charter in a war.");

    explicit CharterWarsTab(QWidget* parent = nullptr);

    static bool shows(const engine::Dict& snap);
    // The desk without its treasury, then whether the treasury covers the fee.
    static QString desk_stamp(const engine::Dict& snap);
    static QString fee_words(qint64 fee, qint64 open, qint64 base = 0);
    static engine::Array declare_rows(const engine::Dict& snap, qint64 fee);
    static engine::Array accept_rows(const engine::Dict& snap, const QString& enemy, qint64 amount);
    // Runs of blanks made single, blanks at both ends removed.
    static QString clean_name(const QString& typed);
    // "Live in %s" before live_at, else "Live, ends in %s".
    static QString clock_text(const engine::Dict& war, double now);

    QString stamp(const engine::Dict& snap) const override { return desk_stamp(snap); }
    void build(const Build& b) override;
    void tick() override;
    void set_snapshot(const engine::Dict& snap, bool layout_only) override;

private:
    void _declare_card(const engine::Dict& desk, const engine::Array& wars);
    void _wars(const engine::Dict& desk, const engine::Array& wars);
    void _war(QVBoxLayout* into, const engine::Dict& desk, const engine::Dict& war);
    void _invites(const engine::Dict& desk);
    QString _fee_rule() const;

    struct Clock {
        engine::Dict war;
        QPointer<TipLabel> label;
    };
    engine::Dict snap_;
    QList<Clock> clocks_;
    QPointer<TipLabel> fee_rule_;
    bool wide_ = false;
    bool phone_ = false;
};
