#pragma once
// The market window's state: the open tab and book, the last accepted `market` reply, the
// catalogue and label tables, the book link, the one pending order request, the view requests
// out, the paint stamp, the periodic refresh, book authority and cache mode, and the answers to
// the workspace. No widgets: the window (a MarketHost) draws what it decides.

#include "engine/var.h"
#include "market/market_host.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class MarketState {
public:
    static constexpr qint64 PENDING_MS = 10000;
    static constexpr qint64 BOOK_LINK_WAIT_MS = 10000;
    static constexpr double REFRESH_S = 3.0;
    static inline const QStringList TAB_KEYS{"browse", "mine"};
    static inline const QString VENDOR_BANNER = QStringLiteral(
        "Alpha test market: the Broker sells everything for testing. From Beta, only players can list items for sale.");
    static inline const QString LAPSE = QStringLiteral(
        "No answer from the server yet; the button is free again. Check My orders and your wallet before you retry.");
    static inline const QString SENT = QStringLiteral("Sent; waiting for the server.");
    static inline const QString LOADING_BOOK = QStringLiteral("Loading order book…");
    static inline const QString SLOW_BOOK = QStringLiteral("The order book is taking longer than expected.");
    static inline const QString LOADING_MARKET = QStringLiteral("Loading Market…");
    static inline const QString PAGE_CHANGED = QStringLiteral("The review closed because its page changed; nothing was sent.");

    enum class Role { Refusal, Notice, Success };

    // clock: monotonic milliseconds; server_clock: server time in seconds (both the kit's by default).
    explicit MarketState(MarketHost* host = nullptr, std::function<qint64()> clock = {},
                         std::function<double()> server_clock = {});

    // ---- called from outside the window ----
    void open_panel(bool resume = false, const QString& book_key = QString(), const engine::Dict& command = {});
    void apply(const engine::Dict& view);
    void refuse(const QString& reason);
    // A refusal of a market op while the window is hidden (the root's toast shows it): the
    // pending request ends without a word.
    void refused_hidden();
    void set_snap(const engine::Dict& snap);
    QString current_book() const;

    // ---- per frame, while visible ----
    void tick(double delta);
    // The window became hidden.
    void hidden();
    // The window's size changed a decision of the layout: repaint on the next frame.
    void queue_resize() { resize_queued_ = true; }
    // Repaint now (no stamp check); deferred while the player types.
    void repaint(bool defer_for_typing = true);

    // ---- the player's steps ----
    void set_tab(const QString& tab);
    void back_to_list();
    void pick_book(const QString& key);
    void select_book(const QString& key);
    void load_market();
    // A confirmed review's op: marks it pending, emits it; false when there is none.
    bool start_pending(const engine::Dict& op);
    void end_pending(bool repaint = true);

    // ---- the workspace ----
    bool can_open_book(const QString& key) const;
    engine::Array workspace_items() const;
    engine::Array workspace_open_orders() const;
    bool can_workspace(const engine::Dict& command) const;
    void workspace_suspend();
    void workspace_resume_layout();
    void workspace_release();
    void workspace_end_session();
    void workspace_cache_only();
    void workspace_present_cache(const engine::Dict& snapshot);
    void publish();

    // ---- sort keys (section "ui", key "market_%s_sort") ----
    QString sort_key(const QString& tab) const;
    void set_sort_key(const QString& tab, const QString& sort_key);

    // ---- the paint stamp ----
    QString paint_stamp() const;
    bool stamp_changed() const { return paint_stamp() != painted_; }
    bool painted_once() const { return !painted_.isEmpty(); }
    int paints() const { return paints_; }
    int generation() const { return generation_; }

    // ---- the status line ----
    void post(const QString& text, Role role);
    void clear_status();
    QString status_text() const { return status_text_; }
    QString status_kind() const { return status_kind_; }
    // The role of a reply's note.
    static Role note_role(const QString& note, bool refused);

    // ---- reads ----
    const QString& tab() const { return tab_; }
    const QString& type() const { return type_; }
    bool listing() const { return listing_; }
    const engine::Dict& view() const { return view_; }
    engine::Dict book() const { return view_.get_dict(QStringLiteral("book")); }
    const engine::Dict& snap() const { return snap_; }
    const engine::Array& tree_data() const { return tree_data_; }
    const QString& tree_json() const { return tree_json_; }
    // Raised whenever the catalogue's text changes (and at release).
    int tree_generation() const { return tree_generation_; }
    bool built_tree() const { return built_tree_; }
    const engine::Dict& catalog_books() const { return catalog_books_; }
    const engine::Dict& listed_books() const { return listed_books_; }
    const engine::Dict& confirmed_books() const { return confirmed_books_; }
    bool authority() const { return authority_; }
    bool suspended() const { return suspended_; }
    bool cached() const { return cached_; }
    const QString& pending_kind() const { return pending_kind_; }
    const QString& pending_order() const { return pending_order_; }
    int pending_skip() const { return pending_skip_; }
    int views_out() const { return int(views_at_.size()); }
    const QString& linked_book() const { return linked_; }
    bool linked_confirmed() const { return linked_confirmed_; }
    qint64 linked_until() const { return linked_until_; }
    bool is_linked(const QString& key) const { return !linked_.isEmpty() && key == linked_; }
    const engine::Dict& sell_preset() const { return preset_; }
    const QString& waiting_order() const { return workspace_order_; }
    const QString& jump() const { return jump_; }
    void clear_jump() { jump_.clear(); }
    const QString& published() const { return published_; }
    bool repaint_deferred() const { return deferred_; }
    bool vendor_line() const { return vendor_line_; }
    QString boost_line() const { return boost_line_; }
    QString selected_sell;  // the picked sell order (shared with the buy form)
    QString sell_pick;      // the picked item to sell
    // Remembered form values under "<book key>|<field>".
    engine::Dict remembered;

private:
    void _paint();
    void _send_view(bool with_tree);
    void _clear_command();
    void _expect_book(const QString& key);
    void _leave_cache();
    bool _take_preset(const engine::Dict& view);
    void _take_orders(const engine::Var& mine);
    void _rebuild_catalog(const engine::Var& tree);
    bool _visible() const { return host_->host_visible(); }
    bool _typing() const { return host_->host_typing(); }
    qint64 _now() const { return clock_(); }

    MarketHost null_host_;
    MarketHost* host_;
    std::function<qint64()> clock_;
    std::function<double()> server_clock_;

    QString tab_ = QStringLiteral("browse");
    bool listing_ = false;
    QString type_;
    QSet<QString> left_types_;
    engine::Dict view_;
    engine::Dict snap_;
    engine::Array tree_data_;
    QString tree_json_;
    int tree_generation_ = 0;
    bool built_tree_ = false;
    engine::Dict catalog_books_, listed_books_, confirmed_books_;
    engine::Array orders_;
    bool authority_ = true;
    QString linked_;
    bool linked_confirmed_ = false;
    qint64 linked_until_ = 0;
    engine::Dict preset_;
    QString workspace_order_;
    QString jump_;
    QString published_;
    bool suspended_ = false;
    bool cached_ = false;
    QString pending_kind_;
    QString pending_order_;
    qint64 pending_until_ = 0;
    int pending_skip_ = 0;
    // Send times of the view requests not answered yet, oldest first.
    QList<qint64> views_at_;
    double refresh_timer_ = 0.0;
    QString painted_;
    int paints_ = 0;
    int generation_ = 0;
    bool deferred_ = false;
    bool resize_queued_ = false;
    bool vendor_line_ = false;
    QString boost_line_;
    mutable QHash<QString, QString> sorts_;
    QString status_text_;
    QString status_kind_;
};
