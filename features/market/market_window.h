#pragma once
// The market window (screen "market"): one order book at a time on Browse, the pilot's open
// orders on My orders. Its parts are built once and move between four arrangements by width
// ("stack" on a phone; "columns", "fold" and "fold1" on a desktop); the page is rebuilt only
// when the state's paint stamp changes. The window holds no link to the server: its requests
// leave as order_asked, its replies come through apply and refuse.

#include "engine/var.h"
#include "kit/kit_panel.h"
#include "market/market_forms.h"
#include "market/market_host.h"
#include "market/market_keys.h"
#include "market/market_page.h"
#include "market/market_state.h"
#include "workspace/workspace_screen.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

class MarketBrowse;

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class ReviewBox;
class StatusLine;
class TipButton;
class TipLabel;
class TipTabs;

class MarketWindow : public KitPanel, public WorkspaceScreen, public MarketHost {
    Q_OBJECT
public:
    static constexpr double HEAD_MIN_H = 46.0;

    // forms: the trading forms (none: the market's own).
    explicit MarketWindow(QWidget* parent = nullptr, std::unique_ptr<MarketForms> forms = nullptr);
    ~MarketWindow() override;

    // ---- called from outside ----
    void open_panel(bool resume = false, const QString& book_key = QString(), const engine::Dict& command = {});
    void apply(const engine::Dict& view) { state_.apply(view); }
    void refuse(const QString& reason) { state_.refuse(reason); }
    void refused_hidden() { state_.refused_hidden(); }
    void set_snap(const engine::Dict& snap) { state_.set_snap(snap); }
    void refit();
    QString current_book() const { return state_.current_book(); }
    bool can_open_book(const QString& key) const { return state_.can_open_book(key); }
    QWidget* book_hero(const QString& key) const;
    engine::Array workspace_items() const { return state_.workspace_items(); }
    engine::Array workspace_open_orders() const { return state_.workspace_open_orders(); }
    bool can_workspace(const engine::Dict& command) const { return state_.can_workspace(command); }
    void close_panel();

    // ---- workspace hooks ----
    void workspace_suspend() override { state_.workspace_suspend(); }
    void workspace_release() override { state_.workspace_release(); }
    void workspace_end_session() override { state_.workspace_end_session(); }
    void workspace_resume_layout() override { state_.workspace_resume_layout(); }
    void workspace_cache_only() override { state_.workspace_cache_only(); }
    // The market has no tabs to restore: tab and filter are not read.
    void workspace_present_cache(const engine::Dict& snapshot, const QString& tab = QString(), const engine::Dict& filter = {}) override;
    void set_workspace_width(double width) override;

    // The book key of a module item (the item inspector's market link).
    static QString module_book_key(const engine::Var& item) { return MarketKeys::module_book_key(item); }
    // Narrow: phone mode, or below 662 px.
    static bool narrow_at(double width);

    // ---- reads (tests, the screens) ----
    MarketState& state() { return state_; }
    const MarketState& state() const { return state_; }
    MarketBrowse* browse() const { return browse_; }
    StatusLine* status_line() const { return status_; }
    ReviewBox* review() const { return review_; }
    TipTabs* tab_strip() const { return tabs_; }
    QScrollArea* page_scroll() const { return scroll_; }
    const QString& arrangement() const { return arranged_; }
    bool narrow() const { return narrow_; }
    bool folded() const { return folded_; }
    bool sided() const { return sided_; }
    double room_w() const;
    // The title beside the workspace's history controls: its least width and its cut (desktop,
    // tabs under the head).
    void _fit_title();
    double avail_w() const;
    const MarketPage& page() const { return page_; }

    // ---- MarketHost ----
    bool host_visible() const override { return isVisible(); }
    bool host_typing() const override;
    MarketLayout host_layout() const override;
    void host_send(const engine::Dict& op) override { Q_EMIT order_asked(op); }
    void host_paint() override;
    void host_fill_tree(bool keep_scroll) override;
    void host_show() override;
    void host_close_review(const QString& reason) override;
    void host_book_changed(const QString& key) override { Q_EMIT workspace_book_changed(key); }
    void host_status() override;
    void host_release() override;

Q_SIGNALS:
    void order_asked(const engine::Dict& op);
    void closed();
    void workspace_book_changed(const QString& book_key);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build();
    void _arrange(bool desktop, bool folded, bool sided);
    void _unsplit();
    void _make_split();
    void _head_row(bool tabs_in_head);
    void _on_visible(bool shown);
    double _books_room() const;
    bool _desktop() const;

    MarketState state_;
    std::unique_ptr<MarketForms> forms_;
    MarketPage page_;
    QVBoxLayout* main_ = nullptr;
    QWidget* head_ = nullptr;
    QHBoxLayout* head_row_ = nullptr;
    TipButton* back_ = nullptr;
    QLabel* art_ = nullptr;
    QWidget* names_ = nullptr;
    TipLabel* title_ = nullptr;
    QString title_full_;
    QString title_cut_;
    QWidget* notches_ = nullptr;
    QWidget* gap_ = nullptr;
    TipButton* close_ = nullptr;
    QWidget* bar_ = nullptr;
    QHBoxLayout* bar_row_ = nullptr;
    TipTabs* tabs_ = nullptr;
    QWidget* purse_ = nullptr;
    TipLabel* purse_value_ = nullptr;
    QWidget* banner_ = nullptr;
    TipLabel* vendor_ = nullptr;
    TipLabel* boost_ = nullptr;
    MarketBrowse* browse_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* body_col_ = nullptr;
    QWidget* trim_ = nullptr;
    StatusLine* status_ = nullptr;
    ReviewBox* review_ = nullptr;
    QWidget* split_ = nullptr;
    QHBoxLayout* split_row_ = nullptr;
    QWidget* rule1_ = nullptr;
    QWidget* rule2_ = nullptr;
    QScrollArea* trade_ = nullptr;
    QVBoxLayout* trade_col_ = nullptr;

    QString arranged_ = QStringLiteral("stack");
    bool mocked_ = true;
    bool narrow_ = false;
    bool folded_ = false;
    bool sided_ = false;
    double workspace_width_ = 0.0;
    QMetaObject::Connection ticks_;
};
