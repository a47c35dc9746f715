#pragma once
// The merchant panel (screen "merchant"): one faction merchant at a time, with a head row of
// title, faction picks, help and close; the greeting, the standing strip and the crafting test
// notice; and the Quests, Shop and Standing tabs in one scrolling column. It stores every
// snapshot, repaints only while shown, never while one of its fields has the focus, and only
// when the stamp of its inputs changed. Requests leave through order_asked; their effect is
// the next snapshot. The tabs paint in merchant_panel.quests.cpp, .shop.cpp and .standing.cpp.

#include "engine/var.h"
#include "kit/kit_panel.h"
#include "market/merchant_rules.h"
#include "workspace/workspace_screen.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimeZone>

class KitListFilter;
class KitNotice;
class MarketRowTrim;
class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class StandingBar;
class TipButton;
class TipLabel;
class TipTabs;

class MerchantPanel : public KitPanel, public WorkspaceScreen {
    Q_OBJECT
public:
    using Rules = MerchantRules;

    explicit MerchantPanel(QWidget* parent = nullptr);
    ~MerchantPanel() override;

    void open_for(const QString& faction, const QString& tab = QString());
    void refresh(const engine::Dict& snap);
    // Hides the panel and emits closed (the close button and the shell's Escape).
    void close_panel();
    QString faction() const { return faction_; }
    QString tab() const { return tab_; }

    // ---- state, read by the shell and the tests ----
    QString confirm() const { return confirm_; }
    QString pick() const { return pick_; }
    int qty() const { return qty_; }
    QString reply() const { return reply_; }
    bool awaiting() const { return awaiting_; }
    QString section() const { return section_; }
    int class_filter() const { return class_filter_; }
    QByteArray stamp() const { return stamp_; }
    StandingBar* standing_bar() const { return bar_; }
    QWidget* body() const { return body_; }
    bool phone_arranged() const { return phone_col_ != nullptr; }
    // A text colour through the kit's ink, also for labels inside a button (which draw in the
    // button text role).
    static void _ink(QWidget* w, const QColor& colour);
    // The zone the Standing log's times are shown in (the system's by default).
    void set_log_zone(const QTimeZone& zone) { zone_ = zone; }

    // ---- workspace hooks ----
    void workspace_suspend() override {}
    void workspace_release() override {}

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    void help_asked(const QString& topic);
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MerchantPanelTest;
    void _build();
    void _fit_phone();
    void _fit_picks();
    void _part_tabs();
    void _fit_later();
    void _paint();
    void _repaint_now();
    void _clear_body();
    void _send(const engine::Dict& op);

    // ---- snapshot helpers ----
    engine::Dict _view() const { return Rules::view_of(snap_, faction_); }
    bool _docked() const { return _view().get_bool(QStringLiteral("docked")); }
    double _standing() const { return _view().get_float(QStringLiteral("standing")); }
    qint64 _scrip() const { return snap_.get_int(QStringLiteral("scrip")); }
    engine::Array _rows() const { return Rules::rows_of(snap_, faction_); }
    QColor _tone() const;
    // A wrapping plain label in parent's layout, at least 120 px wide.
    TipLabel* _into(QWidget* parent, const QString& text, const QColor& colour, int px);
    TipLabel* _line(const QString& text, const QColor& colour, int px);

    // ---- Quests (merchant_panel.quests.cpp) ----
    void _take_reply();
    void _paint_quests(const engine::Dict& view);
    void _offer_card(QWidget* parent, const engine::Dict& offer, const engine::Dict& view, bool busy);
    void _chip_line(QWidget* parent, const engine::Dict& quest, bool as_offer, const QString& tip);
    void _active_card(const engine::Dict& quest, const engine::Dict& view);
    void _locked_card(const engine::Dict& view);

    // ---- Shop (merchant_panel.shop.cpp) ----
    void _paint_shop();
    void _filter_row();
    void _shop_card(const Rules::Card& card);
    void _shop_row(QWidget* parent, const engine::Dict& row, bool mark_col);
    void _preview();
    void _preview_pinnacle(const engine::Dict& row);
    QVBoxLayout* _card(const QColor& edge, bool tight = false);
    void _cost(QWidget* box, double spend, qint64 fee);
    QString _buy_tip(const Rules::Status& st) const;
    void _price_heads(QWidget* parent, bool mark_col, QWidget* section);

    // ---- Standing and rumour (merchant_panel.standing.cpp) ----
    void _paint_standing();
    void _rumour_card();

    engine::Dict snap_;
    QByteArray stamp_;
    QString faction_ = QStringLiteral("raiders");
    QString tab_ = QStringLiteral("quests");
    QString confirm_;
    QString reply_;
    bool awaiting_ = false;
    QStringList reroll_log_;
    bool primary_used_ = false;
    QString pick_;
    int qty_ = 1;
    bool can_only_ = false;
    QString section_ = QStringLiteral("all");
    QString slot_filter_;
    int class_filter_ = -1;
    bool list_seen_ = false;
    QTimeZone zone_ = QTimeZone::systemTimeZone();
    bool fit_due_ = false;

    QVBoxLayout* root_ = nullptr;
    QWidget* head_ = nullptr;
    TipLabel* title_ = nullptr;
    QHash<QString, TipButton*> picks_;
    TipLabel* greeting_ = nullptr;
    QWidget* strip_ = nullptr;
    StandingBar* bar_ = nullptr;
    TipLabel* level_ = nullptr;
    TipLabel* figure_ = nullptr;
    QWidget* scrip_ = nullptr;
    KitNotice* notice_ = nullptr;
    TipTabs* tabs_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* body_box_ = nullptr;
    QWidget* trim_ = nullptr;
    MarketRowTrim* trimmer_ = nullptr;
    QPointer<QWidget> phone_pad_;
    QPointer<QWidget> phone_col_;
};
