/*
 * Runs the Industry sheet: it sends orders out through the order_asked signal, takes replies in
 * through apply() and rebuilds the body for the current tab. A tab's page is built by its own tab
 * code, which gets this panel or the shared body layout, while the panel keeps the view, pick,
 * filters and clocks between rebuilds. A rebuild that can't happen now sets pending_, and a later
 * tick or open_panel() makes up for it. In cache_only_ mode the sheet shows stored data and asks
 * for nothing until the user does something that sends an order. Widgets in the body live only
 * until the next _paint().
 */
#include "industry/industry_panel.h"

#include "engine/frame_loop.h"
#include "industry/industry_blueprints_tab.h"
#include "industry/industry_jobs_tab.h"
#include "industry/industry_refine_tab.h"
#include "industry/industry_shop_tab.h"
#include "industry/workbench_tab.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_box_label.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_meter.h"
#include "kit/kit_notice.h"
#include "kit/palette.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "kit/ui_guard.h"
#include "market/buy_all_card.h"

#include <QApplication>
#include <algorithm>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Reply arrival, countdowns and the refine wait are all read from this one clock, so their
// differences are real elapsed milliseconds.
qint64 now_ms() { return engine::FrameLoop::instance().msec(); }

void clear_layout(QLayout* lay)
{
    while (QLayoutItem* item = lay->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            // A rebuild can start from a click on one of these very widgets, so they are deleted
            // later, from the event loop. They are hidden first because until then they would
            // still show over the new content.
            w->deleteLater();
        } else if (QLayout* l = item->layout()) {
            clear_layout(l);
            delete l;
        }
        delete item;
    }
}

}  // namespace

// The frame comes first because everything after it uses its widgets, and built_ turns true only
// once they exist; the resize and tab placing code returns early before that. The sheet starts
// hidden and is shown by open_panel() or workspace_present_cache().
IndustryPanel::IndustryPanel(QWidget* parent) : KitPanel(parent), workbench_(std::make_unique<WorkbenchTab>())
{
    setObjectName(QStringLiteral("IndustryPanel"));
    set_box(Kit::frame_box(true));
    _build_frame();
    _wire_workbench();
    buy_.send = [this](const Dict& op) { emit_order(op); };
    buy_.shown = [this] { return isVisible(); };
    // A repaint asked for while the sheet is hidden isn't lost: pending_ carries it to the next
    // time the sheet opens.
    buy_.repaint = [this] {
        if (isVisible()) _paint();
        else pending_ = true;
    };
    // A purchase that no ask took, while the sheet shows: the view is asked again.
    buy_.refresh = [this](const Dict&) {
        if (isVisible()) _ask();
    };
    commit_runs = [this] { return IndustryBlueprintsTab::commit_runs(*this); };
    built_ = true;
    hide();
    // The filter sits on the application, so eventFilter() sees events for every object, not just
    // this panel's children. The destructor takes it off again.
    qApp->installEventFilter(this);
}

IndustryPanel::~IndustryPanel()
{
    qApp->removeEventFilter(this);
    if (ticking_) disconnect(ticking_);
}

// ---------------------------------------------------------------- the frame

void IndustryPanel::_build_frame()
{
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(PAD, 14, PAD, 14);
    root_->setSpacing(8);

    head_ = new QWidget();
    head_->setObjectName(QStringLiteral("IndustryHead"));
    head_box_ = KitBoxes::row(head_, 14, QMargins());
    title_ = Kit::caps_title(QStringLiteral("Industry"));
    title_->setObjectName(QStringLiteral("Title"));
    head_box_->addWidget(title_);
    QStringList tips;
    const QStringList effects = IndustryRules::tab_tips();
    for (int i = 0; i < IndustryRules::TAB_NAMES.size(); ++i) tips << Kit::tip(IndustryRules::TAB_NAMES[i], effects[i]);
    tabs_ = Kit::tabs(IndustryRules::TAB_NAMES, tips);
    tabs_->setObjectName(QStringLiteral("IndustryTabs"));
    tabs_->setCurrentIndex(int(IndustryRules::TAB_KEYS.indexOf(tab_)));
    // tabBarClicked also fires with -1 for a click beside the tabs, hence the range test. It fires
    // for the current tab too, so clicking that one repaints it.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (syncing_tabs_ || index < 0 || index >= IndustryRules::TAB_KEYS.size()) return;
        switch_tab(IndustryRules::TAB_KEYS[index]);
    });
    head_box_->addWidget(tabs_);
    head_box_->addStretch(1);
    hull_ = Kit::button(QStringLiteral("Build hull"),
                        Kit::tip(QStringLiteral("Start a hull"), QStringLiteral("opens your hull blueprint, or the hull copies in the shop.")));
    hull_->setObjectName(QStringLiteral("BuildHull"));
    connect(hull_, &QAbstractButton::clicked, this, [this] { open_hulls(); });
    head_box_->addWidget(hull_);
    tier_ = Kit::pill(QString(), Pal::AZURE);
    tier_->setObjectName(QStringLiteral("TierPill"));
    tier_->hide();
    head_box_->addWidget(tier_);
    close_ = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel."), QStringLiteral("Esc")),
                         QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close_->setObjectName(QStringLiteral("Close"));
    close_->setMinimumSize(34, 34);
    Kit::bind_workspace_title_close(close_, this, [this] { _close_sheet(); });
    head_box_->addWidget(close_);
    root_->addWidget(head_);

    tab_row_ = new QWidget();
    tab_row_->setObjectName(QStringLiteral("IndustryTabRow"));
    tab_row_box_ = KitBoxes::row(tab_row_, 8, QMargins());
    // The sheet places its tabs itself: the kit never joins this row to the head.
    tab_row_->setProperty("kit_head_apart", true);
    tab_row_->hide();
    root_->addWidget(tab_row_);

    status_label_ = Kit::label(QString(), Pal::BODY_PX);
    status_label_->setObjectName(QStringLiteral("IndustryStatus"));
    status_label_->setTextFormat(Qt::PlainText);
    status_label_->setWordWrap(true);
    status_label_->hide();
    root_->addWidget(status_label_);

    notice_ = KitNotice::make(this);
    notice_->setObjectName(QStringLiteral("CraftingTest"));
    root_->addWidget(notice_);

    body_ = Kit::scroll_body(this);
    body_->setObjectName(QStringLiteral("IndustryBody"));
    body_box_ = qobject_cast<QVBoxLayout*>(body_->layout());
    body_box_->setSpacing(12);
    body_scroll_ = KitBoxes::scroll_of(body_);
    body_scroll_->setObjectName(QStringLiteral("IndustryScroll"));
    // Only the scroll area has a stretch factor, so it takes the spare height while the head,
    // status label, notice and status line keep their own.
    root_->setStretch(root_->indexOf(body_scroll_), 1);

    review_scroll_ = new QScrollArea();
    review_scroll_->setObjectName(QStringLiteral("ReviewArea"));
    review_scroll_->setWidgetResizable(true);
    review_scroll_->setFrameShape(QFrame::NoFrame);
    review_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* review_host = new QWidget();
    review_host->setAutoFillBackground(false);
    auto* rh = KitBoxes::column(review_host);
    review_ = ReviewBox::make();
    rh->addWidget(review_);
    review_scroll_->setWidget(review_host);
    review_scroll_->viewport()->setAutoFillBackground(false);
    review_scroll_->hide();
    root_->addWidget(review_scroll_);
    connect(review_, &ReviewBox::closed, this, [this](const QString& reason) {
        // The workbench has to hear of the close before review_key_ is cleared, since the key is
        // what tells whose review this was.
        if (review_key_ == QLatin1String("workbench")) workbench_->drop_review();
        review_key_.clear();
        review_scroll_->hide();
        _release_held();
        if (!reason.isEmpty()) post(reason);
    });

    status_ = StatusLine::make(this);
    status_->setObjectName(QStringLiteral("IndustryStatusLine"));
    root_->addWidget(status_);
}

void IndustryPanel::_wire_workbench()
{
    WorkbenchTab* w = workbench_.get();
    connect(w, &WorkbenchTab::order_asked, this, [this](const Dict& op) {
        // emit_order() ends cached mode, so a workbench order raised while only stored data is
        // shown must stop here. When the user does ask, _ask() calls emit_order() first, and the
        // workbench's own order then gets through.
        if (!cache_only_) emit_order(op);
    });
    connect(w, &WorkbenchTab::review_asked, this,
            [this](const QString& title, const Array& rows, const QString& primary, std::function<void()> act) {
                _open_review(QStringLiteral("workbench"), title, rows, primary, std::move(act));
            });
    connect(w, &WorkbenchTab::status_posted, this, [this](const QString& text, const QString& kind) { post(text, kind); });
    connect(w, &WorkbenchTab::repaint_asked, this, [this] {
        // The open review is checked again even if no paint follows, because the data it was
        // opened on may have changed.
        _recheck_review();
        if (isVisible() && tab_ == QLatin1String("workbench")) _paint();
    });
}

// Hands mouse presses and releases on the panel or its descendants to UiGuard::release_outside().
// The event type is tested first because this runs for every event in the application. The event
// is never swallowed here; the base class decides the result.
bool IndustryPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) && isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) UiGuard::release_outside(this, event);
    }
    return KitPanel::eventFilter(watched, event);
}

void IndustryPanel::_close_sheet()
{
    hide();
    Q_EMIT closed();
}

void IndustryPanel::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    // The tick runs only between show and hide. The test keeps a second show event from connecting
    // twice, which would run _tick() two times a frame.
    if (!ticking_)
        ticking_ = connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, this, [this](double) { _tick(); });
    _place_tabs();
}

// Stops the tick, so hidden countdowns cost nothing, and closes any open review. Clearing ticking_
// lets the next showEvent() connect again.
void IndustryPanel::hideEvent(QHideEvent* event)
{
    KitPanel::hideEvent(event);
    if (ticking_) disconnect(ticking_);
    ticking_ = {};
    _close_review();
}

void IndustryPanel::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    if (!built_) return;
    const int was = event->oldSize().width();
    const int w = event->size().width();
    _place_tabs();
    // True when the two widths lie on different sides of the line; a width equal to the line
    // counts as the wide side. Resizes that stay on one side only place the tabs again and don't
    // rebuild the body.
    const auto crossed = [was, w](int line) { return (was < line) != (w < line); };
    // The old width is -1 on a widget's first resize, so was > 0 skips that one. The paint waits
    // for the next frame, so the body isn't torn down inside the resize event and several things
    // can settle first.
    if (was > 0 && (crossed(IndustryRules::APART_W) || crossed(IndustryRules::NARROW_W)) && has_view()) {
        if (isVisible())
            engine::FrameLoop::instance().next_frame([self = QPointer<IndustryPanel>(this)] {
                if (self && self->isVisible()) self->_paint();
            });
        else
            pending_ = true;
    }
}

// A width given by the workspace wins over the widget's own, so layout choices follow the place
// the sheet is going to have, even before Qt has resized it.
double IndustryPanel::placed_width() const { return workspace_w_ > 0 ? workspace_w_ : width(); }

// On a phone rows split into a first line and a tail line too: the tap-sized buttons need the room.
bool IndustryPanel::narrow() const { return placed_width() < IndustryRules::NARROW_W || Kit::phone(); }

bool IndustryPanel::stacked() const { return narrow() || Kit::phone(); }

// Decides whether the tabs sit in the head or in a row of their own, by adding up the width the
// head needs. It moves the one tab bar between the two layouts, and does nothing when the bar is
// already in the right one, so it can be called freely.
void IndustryPanel::_place_tabs()
{
    if (!built_) return;
    const double w = placed_width();
    head_box_->setSpacing(Kit::phone() ? 8 : 14);
    // Every part the head holds counts, the workspace's history controls and the phone's
    // Filters toggle too; a phone always gives the tabs their own row.
    int need = tabs_->minimumSizeHint().width() + PAD * 2;
    for (int i = 0; i < head_box_->count(); ++i) {
        QWidget* part = head_box_->itemAt(i)->widget();
        // The tabs and the title are skipped because both are counted outside the loop, the title
        // by its drawn width. A stretch has no widget and adds nothing.
        if (!part || part == tabs_ || part == title_) continue;
        // Each part brings its own spacing: at spacing 14, a part with a minimum hint of 34 adds
        // 48. The close and hull buttons count even when they are hidden at the moment.
        if (part->isVisibleTo(this) || part == close_ || part == hull_) need += part->minimumSizeHint().width() + head_box_->spacing();
    }
    need += int(Kit::head_title_width(title_)) + 2 + head_box_->spacing();
    const bool apart = Kit::phone() || w < IndustryRules::APART_W || need > w;
    const bool inline_now = head_box_->indexOf(tabs_) >= 0;
    if (apart && inline_now) {
        head_box_->removeWidget(tabs_);
        tab_row_box_->addWidget(tabs_);
        tab_row_box_->addStretch(1);
        tab_row_->show();
    } else if (!apart && !inline_now) {
        tab_row_box_->removeWidget(tabs_);
        // Without this, each move out of the head and back would leave one more stretch in the
        // row.
        clear_layout(tab_row_box_);  // the stretch left behind
        // The tabs go back right after the title, ahead of the head's stretch, so the buttons stay
        // on the right.
        head_box_->insertWidget(head_box_->indexOf(title_) + 1, tabs_);
        tabs_->show();
        tab_row_->hide();
    }
}

// ---------------------------------------------------------------- opening and asking

bool IndustryPanel::_route(const QString& tab, const Dict& filter)
{
    bool changed = false;
    if (tab == QLatin1String("blueprints")) {
        bool moved = false;
        if (IndustryRules::route_blueprints(bp_filter_, filter, blueprint_rows(), &moved)) seen_.insert(QStringLiteral("industry_blueprints"));
        if (moved) bp_scroll_ = 0;
        changed = moved;
    } else if (tab == QLatin1String("shop")) {
        const Var& q = filter.value(QStringLiteral("query"));
        if (q.is_text() && q.text() != shop_.search) {
            shop_.search = q.text();
            changed = true;
        }
    }
    return changed;
}

// Opens the sheet on live data. An unknown tab key keeps the current tab. The sheet is shown
// before any painting, because _paint() on a hidden panel only sets pending_. The stored view is
// painted at once and the ask goes out last, so the user isn't left waiting for the reply.
void IndustryPanel::open_panel(const QString& tab, const Dict& filter)
{
    cache_only_ = false;
    show();
    raise();
    const QString next = IndustryRules::TAB_KEYS.contains(tab) ? tab : tab_;
    const bool routed = _route(next, filter);
    const bool rerouted = next != tab_ || routed;
    if (rerouted) {
        // The workbench isn't asked here, as _ask() at the end does so for that tab; passing true
        // would send the request twice.
        _go_tab(next, false);
    }
    _sync_crafting();
    // With the same tab and filter a repaint is needed only if one was held back or the body shows
    // another tab.
    if (!rerouted && (pending_ || (has_view() && painted_tab_ != tab_))) {
        if (has_view()) _sync_header();
        _paint();
    }
    _ask(true);
}

void IndustryPanel::open_hulls()
{
    _close_review();
    // open_panel() skips painting when tab and filter stay the same. This forces it, since the
    // pick or the shop filters below change without its knowing.
    pending_ = true;
    // The first blueprint whose piece is a hull wins. If the player has none, the loop falls
    // through to the shop, filtered to hulls and with the old search cleared.
    for (const Var& r : blueprint_rows())
        if (r.get_text(QStringLiteral("piece")) == QLatin1String("hull")) {
            pick_.bp = r.get_text(QStringLiteral("id"));
            open_panel(QStringLiteral("blueprints"));
            return;
        }
    shop_.kind = QStringLiteral("hull");
    shop_.cls = QStringLiteral("0");
    shop_.search.clear();
    shop_.piece.clear();
    seen_.insert(QStringLiteral("industry_shop"));
    open_panel(QStringLiteral("shop"));
}

// Sends the current pick and, on the Workbench tab, the workbench request too. In cached mode only
// a deliberate ask goes through, so background refreshes such as an expired clock send nothing.
void IndustryPanel::_ask(bool deliberate)
{
    if (cache_only_ && !deliberate) return;
    // The pick is settled against the current rows before anything is compared or sent, so the
    // review check and the order below use the same pick.
    pick_ = IndustryRules::settled(pick_, blueprint_rows());
    if (review_key_.startsWith(QLatin1String("start:"))) {
        const Dict op = IndustryRules::ask_op(pick_);
        // The review key is "start:" plus the key of the job it was opened for, so mid(6) gives
        // that job key. A review that no longer matches the settings is closed before the user can
        // confirm a different job.
        if (review_key_.mid(6) != IndustryRules::start_key(op))
            _close_review(QStringLiteral("The job settings changed, so the review closed."));
    }
    emit_order(IndustryRules::ask_op(pick_));
    if (tab_ == QLatin1String("workbench")) workbench_->ask_view();
}

// Every order the panel sends passes here, and sending one ends cached mode.
void IndustryPanel::emit_order(const Dict& op)
{
    cache_only_ = false;
    Q_EMIT order_asked(op);
}

void IndustryPanel::post(const QString& text, const QString& kind)
{
    if (!text.isEmpty()) status_->post(text, kind);
}

void IndustryPanel::refuse(const QString& reason) { post(reason, QStringLiteral("warn")); }

Dict IndustryPanel::current_filter() const
{
    if (tab_ == QLatin1String("blueprints")) return Dict{{"kind", bp_filter_.kind}, {"class", bp_filter_.cls}};
    if (tab_ == QLatin1String("shop")) return Dict{{"query", shop_.search}};
    return {};
}

// ---------------------------------------------------------------- replies and snapshots

void IndustryPanel::apply(const Dict& view)
{
    view_ = view;
    arrival_ms_ = now_ms();
    // Jobs the reply no longer lists forget their zero asks.
    for (auto it = zero_asks_.begin(); it != zero_asks_.end();)
        it = IndustryRules::job(view_, it.key()).empty() ? zero_asks_.erase(it) : std::next(it);
    pick_.runs = IndustryRules::adopt_runs(view_, pick_);
    if (view_.value(QStringLiteral("workbench")).is_dict()) workbench_->apply(view_.get_dict(QStringLiteral("workbench")));
    // Any reply ends the refine wait.
    refine_ore_.clear();
    refine_at_ = -1;
    const QString note = view_.get_text(QStringLiteral("note"));
    if (!note.isEmpty()) post(note);
    else if (status_->text() == QLatin1String("Loading Industry…")) status_->clear();
    if (!isVisible()) {
        pending_ = true;
        return;
    }
    _sync_header();
    _recheck_review();
    if (!pick_.bp.isEmpty() && !view_.value(QStringLiteral("preview")).is_dict() && !cache_only_) {
        // One re-ask per pick: a server that keeps leaving the preview out is not asked again
        // until the pick or a setting changes.
        if (!(reasked_ == pick_)) {
            reasked_ = pick_;
            emit_order(IndustryRules::ask_op(pick_));
            return;
        }
    }
    // A rebuild would throw away the field being typed in, so the paint waits until _tick() finds
    // the editing over. A reply that carries a note doesn't wait.
    if (note.isEmpty() && _editing()) {
        pending_ = true;
        return;
    }
    _paint();
}

// The reply is stored whichever tab is open, but a paint is due only on the Workbench tab. Other
// tabs don't show this data, and switching to the workbench paints anyway.
void IndustryPanel::apply_workbench(const Dict& reply)
{
    workbench_->apply(reply);
    _recheck_review();
    if (tab_ != QLatin1String("workbench")) return;
    if (!isVisible() || _editing()) pending_ = true;
    else _paint();
}

// Takes only the parts the snapshot holds, so a partial snapshot leaves the earlier materials,
// blueprints and stash tabs in place. The crafting test differs: if its key is present but not a
// dict, the stored one is emptied. The closed reason is worked out anew each time.
void IndustryPanel::note_snapshot(const Dict& snap)
{
    if (snap.contains(QStringLiteral("crafting_test"))) {
        const Var& c = snap.value(QStringLiteral("crafting_test"));
        crafting_ = c.is_dict() ? c.dict() : Dict();
    }
    if (snap.value(QStringLiteral("material_info")).is_dict()) material_info_ = snap.get_dict(QStringLiteral("material_info"));
    if (snap.value(QStringLiteral("blueprints")).is_array()) blueprints_hint = snap.get_array(QStringLiteral("blueprints"));
    if (snap.value(QStringLiteral("stash_tabs")).is_dict()) workbench_->tabs_view = snap.get_dict(QStringLiteral("stash_tabs"));
    closed_reason_ = BuyAllCard::closed_reason(snap);
    if (isVisible()) _sync_crafting();
}

void IndustryPanel::_sync_header()
{
    const bool haven = view_.get_bool(QStringLiteral("at_haven"));
    const qint64 tier = view_.get_int(QStringLiteral("tier"));
    // On a phone the head has no room for the tier pill beside Build hull and the close button.
    if (haven && tier > 0 && !Kit::phone()) {
        tier_->setText(QStringLiteral("Charter tier %1").arg(tier));
        tier_->setToolTip(Kit::tip(QStringLiteral("Charter service tier"), QStringLiteral("at Haven; your charter's tier %1.").arg(tier)));
        tier_->show();
    } else {
        tier_->hide();
    }
    if (!haven) {
        status_label_->setText(QStringLiteral("Dock at Haven to start jobs."));
        status_label_->setToolTip(Kit::tip(QStringLiteral("Away from Haven"),
                                           QStringLiteral("industry jobs, refining, and the shop work at a Haven; running jobs keep going anywhere.")));
        status_label_->show();
    } else {
        status_label_->clear();
        status_label_->hide();
    }
    _sync_crafting();
}

void IndustryPanel::_sync_crafting()
{
    const Var& c = view_.value(QStringLiteral("crafting_test"));
    // The view wins whenever it has the key, even with an empty value; the snapshot's copy is used
    // only when the view doesn't mention it.
    notice_->show_crafting_test(view_.contains(QStringLiteral("crafting_test")) ? c : Var(crafting_));
}

// ---------------------------------------------------------------- painting

bool IndustryPanel::_editing() const { return UiGuard::editing(this); }

// A drop-down belongs to a box in the body, so a rebuild would close it under the user's pointer.
// _paint() and _tick() both hold back while one is open.
bool IndustryPanel::_lists_open() const
{
    if (tab_ == QLatin1String("workbench") && workbench_->lists_open()) return true;
    for (const QComboBox* box : body_->findChildren<QComboBox*>())
        if (box->view() && box->view()->isVisible()) return true;
    return false;
}

// Rebuilds the whole body for the current tab. If the sheet is hidden or a list is open it only
// sets pending_. The old clocks must go before the old widgets do, and the tab builders register
// new ones.
void IndustryPanel::_paint()
{
    if (!isVisible() || _lists_open()) {
        pending_ = true;
        return;
    }
    pending_ = false;
    // Each paint gets a new number. Work queued for a later frame compares it and drops out if the
    // body has been rebuilt since.
    ++gen_;
    // The seconds left in the view were true when the reply arrived, not at this paint, so a late
    // repaint of the same view still counts down correctly.
    clocks_base_ = arrival_ms_;
    clocks_.clear();
    reask_armed_ = true;
    _place_tabs();
    // The flag makes the tab click handler ignore anything raised while the code itself moves the
    // tab bar.
    syncing_tabs_ = true;
    tabs_->setCurrentIndex(int(IndustryRules::TAB_KEYS.indexOf(tab_)));
    syncing_tabs_ = false;
    const bool keep = tab_ == painted_tab_ && tab_ != QLatin1String("blueprints");
    const int at = keep ? body_scroll_->verticalScrollBar()->value() : 0;
    // Emptying the body would shrink the scroll range and pull the position to the top. Holding
    // the old height keeps the position valid until the new content is laid out.
    if (keep && at > 0) body_->setMinimumHeight(body_->height());
    painted_tab_ = tab_;
    clear_layout(body_box_);
    // Blueprints scrolls its own lists.
    body_scroll_->setVerticalScrollBarPolicy(tab_ == QLatin1String("blueprints") ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (cache_only_ && (!has_view() || tab_ == QLatin1String("workbench"))) {
        _paint_cache_card();
    } else if (tab_ == QLatin1String("overview")) {
        IndustryJobsTab::build(*this);
    } else if (tab_ == QLatin1String("blueprints")) {
        body_scroll_->verticalScrollBar()->setValue(0);
        IndustryBlueprintsTab::build(*this);
    } else if (tab_ == QLatin1String("shop")) {
        IndustryShopTab::build(*this);
    } else if (tab_ == QLatin1String("refine")) {
        IndustryRefineTab::build(*this);
    } else if (tab_ == QLatin1String("workbench")) {
        workbench_->build(body_box_, view_, placed_width());
    }
    if (tab_ != QLatin1String("blueprints")) body_box_->addStretch(1);
    if (keep || tab_ == QLatin1String("shop")) {
        body_scroll_->verticalScrollBar()->setValue(at);
        const int g = gen_;
        const QString t = tab_;
        // The position is set now and once more on the next frame, when the new layout has its
        // real height and the held minimum can go. If another paint came in between, that one sees
        // to the height.
        engine::FrameLoop::instance().next_frame([self = QPointer<IndustryPanel>(this), g, t, at] {
            if (!self || self->gen_ != g) return;
            self->body_->setMinimumHeight(0);
            if (self->tab_ == t) self->body_scroll_->verticalScrollBar()->setValue(at);
        });
    } else {
        body_->setMinimumHeight(0);
        body_scroll_->verticalScrollBar()->setValue(0);
    }
    _hold_primaries();
}

void IndustryPanel::_paint_cache_card()
{
    const bool bench = tab_ == QLatin1String("workbench");
    QWidget* card = Kit::empty_state(body_, bench ? QStringLiteral("Workbench data unavailable") : QStringLiteral("Industry data unavailable"),
                                     QString(),
                                     QStringLiteral("Load Industry"),
                                     [self = QPointer<IndustryPanel>(this)] {
                                         if (!self) return;
                                         self->post(QStringLiteral("Loading Industry…"));
                                         self->_ask(true);
                                     },
                                     Kit::tip(QStringLiteral("Load Industry"), QStringLiteral("requests the current Industry view.")));
    card->setObjectName(QStringLiteral("EmptyState"));
}

// Runs each frame while the sheet shows: it does a held paint once nothing blocks it, then moves
// the countdowns and asks again when one has run out.
void IndustryPanel::_tick()
{
    if (!isVisible()) return;
    if (pending_ && !_editing() && !_lists_open()) _paint();
    if (clocks_.isEmpty()) return;
    const qint64 now = now_ms();
    const double elapsed = double(now - clocks_base_) / 1000.0;
    bool zero = false;
    for (Clock& c : clocks_) {
        if (!c.label) continue;
        // A job with 90 seconds left in a reply that came 4 seconds ago shows 86. With a whole of
        // 120 its meter stands at 34.
        const double left = c.left - elapsed;
        // A job with no earlier zero ask gives a default entry here, and value() doesn't insert
        // one. A job still in its back-off doesn't trigger an ask.
        if (left <= 0 && now >= zero_asks_.value(c.job).next_ms) zero = true;
        const QString text = IndustryRules::left_text(left, cache_only_);
        // Label and meter change only when the text does, so most frames touch no widgets.
        if (text == c.text) continue;
        c.text = text;
        c.label->setText(text);
        if (c.meter) {
            const double done = std::max(0.0, c.whole - std::max(0.0, left));
            c.meter->set_value(done, c.whole);
            c.meter->setToolTip(IndustryJobsTab::meter_tip(done, c.whole));
        }
    }
    if (zero && reask_armed_ && !cache_only_) {
        // Once per painted set; a job the server keeps listing at 0 after its ask backs off
        // (2 s, 4 s, ... up to a minute) instead of asking at every reply.
        reask_armed_ = false;
        // One ask covers all the jobs that are at zero, so each of them has its next time pushed
        // back, not just the one that set it off.
        for (const Clock& c : clocks_) {
            if (c.left - elapsed > 0) continue;
            ZeroAsk& z = zero_asks_[c.job];
            // Counts 0 to 4 wait 2000, 4000, 8000, 16000 and 32000 ms; from 5 on the 64000 is cut
            // to 60000. Limiting the shift to 5 keeps the number in range however long the job
            // stays listed.
            z.next_ms = now + std::min<qint64>(60000, 2000LL << std::min(z.count, 5));
            ++z.count;
        }
        _ask();
    }
}

// For the tab builders to call during a paint, as each paint empties the list. Pass the seconds
// left as the view gives them: _tick() takes off the time since the reply arrived itself.
void IndustryPanel::add_clock(const QString& job, TipLabel* label, KitMeter* meter, double left, double whole)
{
    clocks_.append(Clock{job, label, meter, left, whole, label ? label->text() : QString()});
}

// ---------------------------------------------------------------- tabs

void IndustryPanel::_go_tab(const QString& tab, bool ask_workbench)
{
    if (tab != tab_) _close_review();
    tab_ = tab;
    if (ask_workbench && tab_ == QLatin1String("workbench") && !cache_only_) workbench_->ask_view();
    _paint();
}

void IndustryPanel::switch_tab(const QString& tab)
{
    if (!IndustryRules::TAB_KEYS.contains(tab)) return;
    if (!cache_only_) {
        _go_tab(tab, true);
        return;
    }
    // In cached mode the stored data is painted first, then the click counts as a deliberate ask,
    // which also requests the workbench when that is the new tab.
    _go_tab(tab, false);
    _ask(true);
}

void IndustryPanel::pick_blueprint(const QString& id, bool reset_runs)
{
    pick_.bp = id;
    if (reset_runs) pick_.runs = 1;
    if (tab_ != QLatin1String("blueprints")) _go_tab(QStringLiteral("blueprints"), false);
    _ask(true);
}

TipButton* IndustryPanel::row_button(const QString& text, const QString& tip, const QString& kind)
{
    TipButton* b = Kit::button(text, tip, kind);
    b->setMinimumHeight(IndustryRules::ROW_BUTTON_H);
    return b;
}

TipButton* IndustryPanel::primary_button(const QString& text, const QString& tip)
{
    TipButton* b = row_button(text, tip, QStringLiteral("primary"));
    b->setProperty(PRIMARY, true);
    return b;
}

// ---------------------------------------------------------------- workspace hooks

void IndustryPanel::workspace_present_cache(const Dict& snapshot, const QString& tab, const Dict& filter)
{
    if (snapshot.empty()) return;
    cache_only_ = true;
    note_snapshot(snapshot);
    const QString next = IndustryRules::TAB_KEYS.contains(tab) ? tab : tab_;
    _route(next, filter);
    show();
    if (!has_view()) {
        pick_.bp.clear();
        tier_->hide();
        status_label_->hide();
        _sync_crafting();
    } else {
        _sync_header();
    }
    _go_tab(next, false);
}

void IndustryPanel::workspace_suspend()
{
    _close_review();
    refocus_ = false;
    if (buy_.has_quote()) pending_ = true;
    // Whether a purchase is still under way has to be read before suspend() is called on it.
    buy_left_ = buy_.in_flight();
    buy_.suspend();
}

// Drops the view and the built body but keeps the pick, the filters and the zero-ask back-offs,
// which workspace_end_session() or a later reply clears where needed. pending_ is reset after
// workspace_suspend(), since that call may set it.
void IndustryPanel::workspace_release()
{
    cache_only_ = false;
    workspace_suspend();
    view_ = Dict();
    arrival_ms_ = 0;
    clocks_base_ = 0;
    reask_armed_ = true;
    pending_ = false;
    painted_tab_.clear();
    ++gen_;
    clocks_.clear();
    // The new gen_ cancels the queued step that would have let go of a held height, so it is let
    // go here.
    body_->setMinimumHeight(0);
    body_scroll_->verticalScrollBar()->setValue(0);
    bp_scroll_ = 0;
    clear_layout(body_box_);
    workbench_->release();
    tier_->hide();
    status_label_->hide();
}

void IndustryPanel::workspace_end_session()
{
    workspace_release();
    pick_ = IndustryRules::Pick();
    zero_asks_.clear();
    refine_ore_.clear();
    refine_at_ = -1;
    alloy_batches_.clear();
    // This marker differs from the fresh pick set above, so the one re-ask per pick is available
    // again in the next session.
    reasked_ = IndustryRules::Pick{QStringLiteral("\x01")};
    buy_.refuse_buy_all();
    buy_.drop_quote();
    buy_left_ = false;
    closed_reason_.clear();
    blueprints_hint = Array();
    crafting_ = Dict();
    material_info_ = Dict();
    // Runs after the view and crafting_ are both emptied; earlier, the notice would still be
    // filled from the old session.
    _sync_crafting();
    status_->clear();
    workbench_->end_session();
}

// Zero or a negative width hands the choice back to the widget's own width. Crossing a layout line
// rebuilds the body on the next frame, while a smaller change only places the tabs again.
void IndustryPanel::set_workspace_width(double width)
{
    if (!built_) return;
    const double was = placed_width();
    workspace_w_ = width > 0 ? width : 0.0;
    const double now = placed_width();
    const auto crossed = [was, now](int line) { return (was < line) != (now < line); };
    if (crossed(IndustryRules::APART_W) || crossed(IndustryRules::NARROW_W)) {
        if (isVisible())
            engine::FrameLoop::instance().next_frame([self = QPointer<IndustryPanel>(this)] {
                if (!self || !self->isVisible()) return;
                self->_place_tabs();
                self->_paint();
            });
        else if (tab_ == QLatin1String("overview") && has_view())
            pending_ = true;
    } else if (was != now && isVisible()) {
        engine::FrameLoop::instance().next_frame([self = QPointer<IndustryPanel>(this)] {
            if (self) self->_place_tabs();
        });
    }
}

// ---------------------------------------------------------------- the Blueprints tab's settings

void IndustryPanel::set_pick_kind(const QString& kind)
{
    // Choosing the same kind again sends nothing, but it does redraw the controls from the stored
    // pick.
    if (pick_.kind == kind) {
        _paint();
        return;
    }
    pick_.kind = kind;
    _ask(true);
}

void IndustryPanel::set_pick_runs(int runs)
{
    // Out-of-range input is brought to the nearest end, so 0 becomes 1; if the pick already has 1
    // run, nothing is sent.
    runs = std::clamp(runs, 1, IndustryRules::RUNS_MAX);
    if (pick_.runs == runs) return;
    pick_.runs = runs;
    _drop_focus();
    _ask(true);
}

void IndustryPanel::set_pick_mult(double mult)
{
    _drop_focus();
    pick_.mult = mult;
    _ask(true);
}

void IndustryPanel::_drop_focus()
{
    QWidget* f = QApplication::focusWidget();
    // Focus is cleared only when it lies inside this panel, so a field elsewhere in the
    // application keeps it.
    if (f && isAncestorOf(f)) f->clearFocus();
}

void IndustryPanel::repaint_now()
{
    engine::FrameLoop::instance().next_frame([self = QPointer<IndustryPanel>(this)] {
        if (self && self->isVisible()) self->_paint();
    });
}

void IndustryPanel::after_frame(std::function<void()> fn)
{
    const int g = gen_;
    // The callback is dropped if the body was rebuilt or released in the meantime, so it may refer
    // to widgets of the paint that queued it.
    engine::FrameLoop::instance().next_frame([self = QPointer<IndustryPanel>(this), g, fn = std::move(fn)] {
        if (self && self->gen_ == g) fn();
    });
}

KitListFilter* IndustryPanel::_list_pair(const QString& key, const Array& taxonomy, const QString& what, QLayout* into,
                                         const QStringList& now)
{
    KitListFilter* pair = nullptr;
    if (!seen_.contains(key)) {
        pair = Kit::list_filter(key, taxonomy, what, nullptr, QString(), now);
        // The key counts as seen only once there are entries to filter. A first build with an
        // empty list therefore doesn't use up the fresh start, and later builds resume the earlier
        // choice.
        if (!taxonomy.isEmpty()) seen_.insert(key);
    } else {
        pair = new KitListFilter();
        pair->resume(key, taxonomy, what, now);
    }
    pair->setObjectName(key);
    if (into) into->addWidget(pair);
    return pair;
}

QString IndustryPanel::_pair_empty(const QString& key, const QString& fallback) const
{
    // The filter is found by the object name that _list_pair() gave it. An active filter supplies
    // its own wording for an empty list; otherwise the caller's text stands.
    for (KitListFilter* p : body_->findChildren<KitListFilter*>(key))
        if (p->active()) return p->empty_text();
    return fallback;
}

void IndustryPanel::shop_search_typed()
{
    refocus_ = true;
    // Several keystrokes before the deferred call runs share that one call, which reads the latest
    // search text.
    if (search_queued_) return;
    search_queued_ = true;
    engine::FrameLoop::instance().defer([self = QPointer<IndustryPanel>(this)] {
        if (!self) return;
        self->search_queued_ = false;
        if (!self->isVisible() || self->tab_ != QLatin1String("shop")) return;
        // Refiltering in place keeps the search field, so there is no focus to bring back. A full
        // paint replaces the field, and refocus_ stays set for it.
        if (IndustryShopTab::refilter(*self)) self->refocus_ = false;
        else self->_paint();
    });
}

bool IndustryPanel::refine_waiting() const
{
    // refine_at_ is -1 when no refine is waiting. The time limit ends the wait even if no reply
    // ever comes.
    return refine_at_ >= 0 && now_ms() - refine_at_ < BuyAllCard::ASK_WAIT_MS;
}

void IndustryPanel::send_refine(const QString& ore)
{
    if (refine_waiting()) return;
    refine_ore_ = ore;
    refine_at_ = now_ms();
    emit_order(Dict{{"op", "refine"}, {"ore", ore}});
    const qint64 at = refine_at_;
    Kit::after(this, 8.05, [self = QPointer<IndustryPanel>(this), at] {
        // The start time identifies the wait. If a reply ended it, or a newer refine has begun
        // since, this timer leaves the state alone.
        if (!self || self->refine_at_ != at) return;
        self->refine_at_ = -1;
        self->refine_ore_.clear();
        if (self->isVisible() && self->tab_ == QLatin1String("refine")) self->_paint();
    });
    repaint_now();
}

// Only the workbench's wait is ended for an order that wasn't sent, and op_refused() does the same
// for a refused one. A refine wait ends by a reply or its own timer.
void IndustryPanel::order_unsent(const Dict& op)
{
    if (op.get_text(QStringLiteral("op")).startsWith(QLatin1String("workbench_"))) workbench_->end_wait();
}

void IndustryPanel::op_refused(const QString& op)
{
    if (op.startsWith(QLatin1String("workbench_"))) workbench_->end_wait();
}
