/*
 * Shows one charter sheet from snapshots and sends the player's orders out. Each snapshot goes
 * through refresh(), which boils the shown tab's state down to a stamp and compares it with the
 * stamp last painted. An equal stamp leads to a light _tick(), a change in the member rows alone
 * may be patched in place, and anything else leads to _rebuild(), which empties the body and draws
 * the tab again. An empty stamp_ is the shared signal that a rebuild is due, so code that changes
 * what is shown clears it and then refreshes. Drafts, scroll place and tab state live in the panel
 * because the widgets do not outlast a rebuild.
 */
#include "charter/charter_panel.h"

#include "charter/charter_cards.h"
#include "charter/charter_claim_review.h"
#include "charter/charter_rules.h"
#include "charter/charter_no_charter.h"
#include "charter/charter_overview.h"
#include "charter/charter_roles_card.h"
#include "charter/charter_skills_tab.h"
#include "charter/charter_treasury_tab.h"
#include "charter/charter_tab_registry.h"
#include "charter/charter_tabs.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/ui_guard.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Frame loop milliseconds, used for the goal check and for "asked_ms". The stamp and the rescue
// buttons run on Kit::server_time() instead, so values of the two clocks must not be mixed.
qint64 now_ms() { return engine::FrameLoop::instance().msec(); }

// The 14 px gap between rail and pane, with a hairline down its middle.
class RailGap : public QWidget {
public:
    RailGap()
    {
        // The width is fixed because pane_width() subtracts RAIL_GAP as a constant.
        setFixedWidth(CharterPanel::RAIL_GAP);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Kit::hairline(), 1));
        p.drawLine(width() / 2, 0, width() / 2, height());
    }
};

}  // namespace

CharterPanel::CharterPanel(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("CharterPanel"));
    set_box(Kit::frame_box(true));
    _build_frame();
    // The bills get callbacks, not values, so visibility and snapshot are read when they are
    // needed and not as they stood at construction.
    bills_.attach([this](const Dict& op) { emit_order(op); }, [this] { repaint_now(); }, [this] { return isVisible(); },
                  [this] { return snap_; });
    // An explicitly hidden child stays hidden when its parent is shown, so the sheet waits for
    // open_panel().
    hide();
    qApp->installEventFilter(this);
}

CharterPanel::~CharterPanel()
{
    // The filter sits on the application, which outlives the panel; it comes off first, so that no
    // event is filtered through a panel that is half destroyed.
    qApp->removeEventFilter(this);
    if (ticking_) disconnect(ticking_);
}

// ---------------------------------------------------------------- the frame

void CharterPanel::_build_frame()
{
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(16, 14, 16, 14);
    root_->setSpacing(10);

    head_ = new QWidget();
    head_->setObjectName(QStringLiteral("CharterHead"));
    head_box_ = KitBoxes::row(head_, 14);
    title_ = Kit::caps_title(QStringLiteral("Charter"));
    title_->setObjectName(QStringLiteral("Title"));
    head_box_->addWidget(title_);
    slot_ = new QWidget();
    slot_->setObjectName(QStringLiteral("TabSlot"));
    slot_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    slot_box_ = KitBoxes::row(slot_, 2);
    left_mark_ = Kit::label(QStringLiteral("\u2039"), Pal::HEAD_PX);
    left_mark_->setObjectName(QStringLiteral("ScrollLeft"));
    left_mark_->hide();
    right_mark_ = Kit::label(QStringLiteral("\u203a"), Pal::HEAD_PX);
    right_mark_->setObjectName(QStringLiteral("ScrollRight"));
    right_mark_->hide();
    // The order matters to _place_tabs(): it inserts the tab strip at index 1, between the left
    // mark and the stretch.
    slot_box_->addWidget(left_mark_);
    slot_box_->addStretch(1);
    slot_box_->addWidget(right_mark_);
    head_box_->addWidget(slot_, 1);
    close_ = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel"), QStringLiteral("Esc")),
                         QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close_->setObjectName(QStringLiteral("Close"));
    close_->setFixedSize(34, 34);
    Kit::bind_workspace_title_close(close_, this, [this] { _close_sheet(); });
    head_box_->addWidget(close_);
    root_->addWidget(head_);

    // The tab strip: one flat toggle per tab, scrolling sideways, never down.
    strip_scroll_ = new QScrollArea();
    strip_scroll_->setObjectName(QStringLiteral("CharterTabs"));
    strip_scroll_->setFrameShape(QFrame::NoFrame);
    strip_scroll_->setWidgetResizable(true);
    strip_scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip_scroll_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    strip_row_ = new QWidget();
    strip_row_box_ = KitBoxes::row(strip_row_, 2);
    const bool tight = placed_width() > 0 && placed_width() < NARROW_W;
    for (const CharterTabs::Tab& t : CharterTabs::TABS()) {
        TipButton* b = Kit::button(t.label, Kit::tip(t.label, t.effect), QStringLiteral("toggle"));
        b->setObjectName(QStringLiteral("Tab_") + t.key);
        b->setFocusPolicy(Qt::NoFocus);
        Kit::flat_tab(b, tight ? 4 : 12);
        connect(b, &QAbstractButton::clicked, this, [this, key = t.key] { pick_tab(key); });
        strip_row_box_->addWidget(b);
        // Each tab needs an entry here and in sections_: _sync_tabs() looks up both by key and
        // uses the buttons without a null check.
        tab_buttons_.insert(t.key, b);
    }
    strip_row_box_->addStretch(1);
    strip_scroll_->setWidget(strip_row_);
    strip_row_->setAutoFillBackground(false);
    strip_scroll_->viewport()->setAutoFillBackground(false);
    // The vertical bar is switched off, so the fixed height has to hold the whole row: its size
    // hint plus 10 px.
    strip_scroll_->setFixedHeight(strip_row_->sizeHint().height() + 10);
    // The marks depend on both the scroll position and the scroll range. The range changes without
    // any scrolling when tabs appear or the strip gets narrower, so both signals are needed.
    connect(strip_scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { _fit_marks(); });
    connect(strip_scroll_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { _fit_marks(); });
    root_->addWidget(strip_scroll_);

    content_ = new QWidget();
    content_->setObjectName(QStringLiteral("CharterContent"));
    auto* content_box = KitBoxes::row(content_, 0);
    rail_ = new QWidget();
    rail_->setObjectName(QStringLiteral("CharterRail"));
    rail_->setFixedWidth(RAIL_W);
    auto* rail_box = KitBoxes::column(rail_, 6);
    rail_box->addSpacing(6);
    rail_title_ = Kit::column_head(QStringLiteral("Charter"));
    rail_title_->setObjectName(QStringLiteral("RailTitle"));
    rail_box->addWidget(rail_title_);
    auto* list = new QWidget();
    list->setObjectName(QStringLiteral("Sections"));
    auto* list_box = KitBoxes::column(list, 3);
    for (const CharterTabs::Tab& t : CharterTabs::TABS()) {
        TipButton* b = Kit::button(t.label, Kit::tip(t.label, t.effect), QStringLiteral("toggle"));
        b->setObjectName(QStringLiteral("Section_") + t.key);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Clear at rest, lightly filled on hover, filled with an edge when picked.
        const auto margins = [](std::shared_ptr<SurfaceBox> box) {
            // The same margins go on the box of each state, so the label does not shift when the
            // button is hovered or pressed.
            box->margins(10, 6);
            return box;
        };
        b->set_box(QStringLiteral("normal"), margins(Kit::surface(Pal::alpha(Pal::NEW_700, 0.0), Pal::alpha(Pal::NEW_LINE, 0.0), 3)));
        b->set_box(QStringLiteral("hover"), margins(Kit::surface(Pal::alpha(Pal::NEW_700, 0.5), Pal::alpha(Pal::NEW_LINE, 0.0), 3)));
        for (const char* state : {"pressed", "hover_pressed"})
            b->set_box(QString::fromLatin1(state), margins(Kit::surface(Pal::NEW_700, Pal::NEW_LINE_2, 3)));
        b->set_px(Pal::BODY_PX);
        b->setStyleSheet(QStringLiteral("text-align: left;"));
        connect(b, &QAbstractButton::clicked, this, [this, key = t.key] { pick_tab(key); });
        list_box->addWidget(b);
        sections_.insert(t.key, b);
    }
    rail_box->addWidget(list);
    rail_box->addStretch(1);
    danger_ = new QWidget();
    danger_->setObjectName(QStringLiteral("DangerZone"));
    auto* danger_box = KitBoxes::column(danger_, 6);
    danger_box->addWidget(CharterCards::hairline());
    danger_box->addWidget(Kit::column_head(QStringLiteral("Danger zone"), nullptr, Pal::FLARE));
    TipButton* leave = Kit::button(QStringLiteral("Leave charter"),
                                   Kit::tip(QStringLiteral("Leave charter"), QStringLiteral("asks first; your Resonance Shard leaves with you.")),
                                   QStringLiteral("danger"));
    leave->setObjectName(QStringLiteral("LeaveCharter"));
    connect(leave, &QAbstractButton::clicked, this, [this] { ask_leave(); });
    danger_box->addWidget(leave);
    // Hidden until _sync_tabs() finds that the viewer is a member.
    danger_->hide();
    rail_box->addWidget(danger_);
    content_box->addWidget(rail_);
    rail_line_ = new RailGap();
    content_box->addWidget(rail_line_);
    // Rail and gap start hidden; _place_tabs() shows them together, and hides the strip, once the
    // width allows it.
    rail_->hide();
    rail_line_->hide();

    body_ = Kit::scroll_body(content_);
    body_->setObjectName(QStringLiteral("CharterBody"));
    auto* body_box = qobject_cast<QVBoxLayout*>(body_->layout());
    body_box->setSpacing(10);
    body_box->setAlignment(Qt::AlignTop);
    body_scroll_ = KitBoxes::scroll_of(body_);
    body_scroll_->setObjectName(QStringLiteral("CharterScroll"));
    root_->addWidget(content_, 1);
    // The review box lives inside body_ among the tab's cards, which is why _clear_body() has to
    // step around it.
    review_.make(body_, [this](const QString& reason) { post_status(reason); });
    review_.set_pane(content_box, body_scroll_, [this] { return tab_; }, [this] { return isVisible(); });

    status_ = StatusLine::make(this);
    status_->setObjectName(QStringLiteral("CharterStatus"));
    root_->addWidget(status_);

    // The sheet's own handler runs before the root node's send.
    connect(this, &CharterPanel::order_asked, this, &CharterPanel::_own_order);
}

// Watches mouse presses and releases across the application and acts on those that land in this
// visible panel. isAncestorOf() is false across windows, so a click inside an open drop-down list,
// which is a window of its own, does not count. The event is not consumed here; the base class
// decides the result.
bool CharterPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) && isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) UiGuard::release_outside(this, event);
    }
    return KitPanel::eventFilter(watched, event);
}

void CharterPanel::_close_sheet()
{
    // hide() runs hideEvent() at once, so the review is closed and the recruit closing orders are
    // sent before listeners of closed() react.
    hide();
    Q_EMIT closed();
}

void CharterPanel::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    _place_tabs();
}

void CharterPanel::hideEvent(QHideEvent* event)
{
    KitPanel::hideEvent(event);
    // When the window system hides the window, for example on minimising, Qt sends a hide event
    // while isVisible() stays true. The sheet is then still open, so nothing is torn down.
    if (isVisible()) return;
    workspace_suspend();
    status_->clear();
    result_.stop();
    drop_focus_new();
    _detach_recruit();
}

void CharterPanel::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    // With a workspace width set, that width rules the layout and set_workspace_width() does this
    // work.
    if (workspace_w_ > 0) return;
    const QString key = layout_key();
    // A rebuild is worth its cost only where the layout changes form, so the old and new widths
    // are compared on either side of the two limits. A resize that stays between them just places
    // the tabs again.
    const bool crossed = (event->oldSize().width() < NARROW_W) != (event->size().width() < NARROW_W) ||
                         (event->oldSize().width() < RAIL_MIN_FRAME) != (event->size().width() < RAIL_MIN_FRAME);
    _place_tabs();
    if (crossed && isVisible() && painted_)
        engine::FrameLoop::instance().next_frame([self = QPointer<CharterPanel>(this)] {
            if (self && self->isVisible()) self->repaint_now();
        });
}

// ---------------------------------------------------------------- measures

Dict CharterPanel::view() const { return CharterTabs::view(snap_); }

bool CharterPanel::member() const { return CharterTabs::member(view()); }

bool CharterPanel::phone() const { return Kit::phone(); }

double CharterPanel::placed_width() const
{
    // A workspace width wins over the widget's own width, which may not have followed it yet.
    // Layout decisions should ask here and not call width().
    if (workspace_w_ > 0) return workspace_w_;
    return width();
}

bool CharterPanel::rail_on() const { return !phone() && placed_width() >= RAIL_MIN_FRAME; }

// The width left for the cards: the rail and its gap come off only while the rail is on. The
// frame's own side margins are not subtracted.
double CharterPanel::pane_width() const { return placed_width() - (rail_on() ? RAIL_W + RAIL_GAP : 0); }

QString CharterPanel::layout_key() const
{
    // Without a workspace width the key is empty, and resizeEvent() looks for crossed limits
    // itself.
    if (workspace_w_ <= 0) return QString();
    // Three flags instead of the width: "1,0,1" means rail on, not narrow, pane at least WIDE_MIN.
    // Widths that give the same flags give the same key, so dragging an edge does not rebuild at
    // each pixel.
    return QStringLiteral("%1,%2,%3").arg(rail_on()).arg(narrow()).arg(pane_width() >= WIDE_MIN);
}

// Where the builders put their cards: a redirect target if one is set, else the body.
// _clear_body() drops the redirect, so it lasts for one build at most.
QWidget* CharterPanel::cards() const { return card_to_ ? card_to_.data() : body_; }

// ---------------------------------------------------------------- opening and refresh

void CharterPanel::open_panel(const Dict& snap, bool resume, const QString& tab)
{
    // Leaves cache-only mode before refresh() runs, so that a recruit tab built now is not marked
    // layout-only. show() must also come first, because refresh() stops early on a hidden panel.
    _resume_recruit();
    show();
    raise();
    if (CharterTabs::index_of(tab) >= 0 && tab != tab_) {
        tab_ = tab;
        stamp_.clear();
    }
    // A fresh opening forgets what was painted, so _rebuild() carries over no scroll place and no
    // field text. On a resume that record stays, and although hiding cleared the stamp, the same
    // tab of the same charter comes back with both.
    if (!resume) {
        stamp_.clear();
        painted_tab_.clear();
        painted_ = false;
    }
    refresh(snap);
}

void CharterPanel::refresh(const Dict& snap, bool layout_only)
{
    // Stored even while hidden, so that a later opening or repaint has the latest data.
    snap_ = snap;
    if (!isVisible()) return;
    _read_result();
    review_.stack_inline();
    // The review is brought up to date ahead of the editing hold below, so an open review still
    // follows the snapshot while the player types.
    review_.refresh(member());
    // A rebuild would destroy the field or list in use. stamp_ is left as it was, so the first
    // refresh after the hold still sees the difference and catches up.
    if (UiGuard::editing(this) || _lists_open()) return;
    const QHash<QString, bool> gates = CharterTabs::gates(snap_, CharterTabRegistry::has(QStringLiteral("claims")));
    // A tab the gates do not mention counts as open. When the shown tab has closed, the sheet
    // falls back to the overview and the cleared stamp forces it to be drawn.
    if (!gates.value(tab_, true)) {
        tab_ = QStringLiteral("overview");
        stamp_.clear();
    }
    if (goal_.check(view(), now_ms())) stamp_.clear();
    const QString stamp = _stamp();
    // An empty stamp_ means a forced rebuild, so it must neither match here nor reach the member
    // patch below.
    if (!stamp_.isEmpty() && stamp == stamp_) {
        _tick();
        return;
    }
    if (!stamp_.isEmpty() && _take_members(stamp)) return;
    // host() reads this flag while the tab is being built. It is reset straight after, or later
    // rebuilds with new data would pass for layout changes.
    layout_only_ = layout_only;
    _rebuild(stamp);
    layout_only_ = false;
}

bool CharterPanel::_take_members(const QString& stamp)
{
    // Only the charter's member rows changed: the shown tab takes them in place where it can.
    const CharterStamp::Span span = stamper_.members_span();
    // members_span() belongs to the stamp made last, so _stamp() must have run just before. The
    // old and new stamps are compared with their own spans, since a changed member list can move
    // where the span ends.
    if (!painted_ || painted_tab_ != tab_ || !CharterStamp::members_only(stamp_, members_span_, stamp, span)) return false;
    const Dict v = view();
    bool taken = false;
    if (tab_ == QLatin1String("treasury")) {
        // The treasury can keep its widgets only if the list of recipients is the same before and
        // after.
        taken = CharterTreasuryTab::recipients(painted_view_) == CharterTreasuryTab::recipients(v);
    } else if (tab_ == QLatin1String("members") && !hosted_.isEmpty()) {
        taken = true;
        // Once one tab refuses, the rest are not asked. The false result leads to a full rebuild,
        // which also replaces any tab that had already taken the rows.
        for (const QPointer<CharterHostedTab>& h : hosted_) taken = taken && h && h->take_members(snap_);
    }
    if (!taken) return false;
    ++member_patches_;
    // Stamp, span and painted view move forward together, so the next comparison is made against
    // what is now on screen.
    stamp_ = stamp;
    members_span_ = span;
    painted_view_ = v;
    _tick();
    return true;
}

QString CharterPanel::_stamp()
{
    CharterStamp::Input in;
    in.tab = tab_;
    in.snap = snap_;
    in.layout_key = layout_key();
    in.member = member();
    in.wide = wide();
    in.recruit_mode = recruit_state_.get_text(QStringLiteral("mode"));
    in.now = Kit::server_time();
    // The shown hosted tab's own part, from a kept probe of its class (never shown).
    if (!CharterTabs::builds_itself(tab_)) {
        // The probe is made on first use and kept per tab key. It is used without a null check, so
        // the registry must supply a class for each tab that does not build itself.
        std::unique_ptr<CharterHostedTab>& probe = probes_[tab_];
        if (!probe) probe.reset(CharterTabRegistry::make(tab_));
        in.hosted = probe->stamp(snap_);
    }
    return stamper_.make(in);
}

bool CharterPanel::_lists_open() const
{
    // An open drop-down is the active popup, a window of its own under one of our lists.
    for (QWidget* w = QApplication::activePopupWidget(); w; w = w->parentWidget())
        if (w == this) return true;
    return false;
}

void CharterPanel::repaint_now()
{
    // The cleared stamp outlasts a refresh that stops early, so a repaint asked for while the
    // player is typing still happens at the next refresh that gets through.
    stamp_.clear();
    refresh(snap_);
}

void CharterPanel::pick_tab(const QString& key, bool repaint)
{
    // An unknown key changes nothing. With repaint false just the choice is stored and the next
    // refresh draws it; a tab that is gated shut is swapped for the overview there.
    if (CharterTabs::index_of(key) < 0) return;
    if (key != tab_ && review_.is_open()) review_.close();
    tab_ = key;
    stamp_.clear();
    if (!repaint) return;
    if (key == QLatin1String("recruit") || key == QLatin1String("overview")) _resume_recruit();
    refresh(snap_);
}

QList<QPair<QString, QString>> CharterPanel::workspace_destinations(const Dict& snap) const
{
    QList<QPair<QString, QString>> out;
    for (const CharterTabs::Tab& t : CharterTabs::destinations(snap, CharterTabRegistry::has(QStringLiteral("claims"))))
        out << qMakePair(t.key, t.label);
    return out;
}

// The key must stay the same from build to build: _rebuild() uses it to put typed text back into
// the new field. A second field under the same key replaces the first.
void CharterPanel::own_field(const QString& key, QLineEdit* field) { fields_.insert(key, field); }

void CharterPanel::set_pay_form(const QString& charter, QComboBox* pick, QLineEdit* amount)
{
    // The charter is kept with the fields so that a half-filled form is not carried to another
    // charter. _rebuild() clears all three, so the form has to register again at each build.
    pay_charter_ = charter;
    pay_pick_ = pick;
    pay_amount_ = amount;
}

void CharterPanel::_rebuild(const QString& stamp)
{
    ++rebuilds_;
    const Dict v = view();
    const QString charter = CharterTabs::id_of(v);
    // Scroll place and typed text are carried over only when the same tab of the same charter is
    // drawn again.
    const bool keep = painted_ && painted_tab_ == tab_ && painted_charter_ == charter;
    int scroll = 0;
    QHash<QString, QString> drafts;
    if (keep) {
        // Read now, because _clear_body() empties fields_ and discards the widgets.
        scroll = body_scroll_->verticalScrollBar()->value();
        for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
            if (it.value()) drafts.insert(it.key(), it.value()->text());
    }
    // Drafts belong to one charter, so joining, leaving or changing charter drops them.
    if (painted_ && painted_charter_ != charter) {
        role_drafts_ = Dict();
        recruit_state_.erase(QStringLiteral("draft"));
    }
    pay_draft_ = {};
    // A pay draft is kept from one treasury build to the next, for the same charter and with a
    // recipient picked. Moving to another tab loses it, since the form pointers are cleared just
    // below.
    if (tab_ == QLatin1String("treasury") && pay_charter_ == charter && !charter.isEmpty() && pay_pick_ &&
        pay_pick_->currentIndex() >= 0)
        pay_draft_ = {pay_pick_->currentText(), pay_amount_ ? pay_amount_->text() : QString()};
    pay_charter_.clear();
    pay_pick_ = nullptr;
    pay_amount_ = nullptr;
    stamp_ = stamp;
    members_span_ = stamper_.members_span();
    painted_view_ = v;
    painted_tab_ = tab_;
    painted_charter_ = charter;
    painted_ = true;
    _clear_body();
    _sync_tabs(CharterTabs::gates(snap_, CharterTabRegistry::has(QStringLiteral("claims"))), v);
    _draw_tab(v);
    review_.stack_inline();
    // The text goes into the fields that were just built under the same keys; text whose field no
    // longer exists is dropped.
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it)
        if (QLineEdit* f = fields_.value(it.key())) f->setText(it.value());
    if (scroll > 0)
        engine::FrameLoop::instance().next_frame([self = QPointer<CharterPanel>(this), scroll] {
            if (!self) return;
            // The new body is laid out first, so that its height allows the old place.
            QCoreApplication::sendPostedEvents();
            if (QLayout* l = self->body_->layout()) l->activate();
            // The scroll bar clamps to its present range: with a saved place of 600 and a bar that
            // still ends at 200, setValue() would stop at 200. So the body is grown to its size
            // hint first.
            self->body_->resize(self->body_->width(), std::max(self->body_->height(), self->body_->sizeHint().height()));
            self->body_scroll_->verticalScrollBar()->setValue(scroll);
        });
}

void CharterPanel::_clear_body()
{
    // A hidden focus widget hands its focus on down the chain, maybe into a field of the next
    // build, where it would hold every later rebuild as typing: it lets go of it here.
    if (QWidget* f = QApplication::focusWidget(); f && body_->isAncestorOf(f) && f != review_.box() && !review_.box()->isAncestorOf(f))
        f->clearFocus();
    QLayout* lay = body_->layout();
    // Runs backwards because takeAt() shifts the later items down. The review box is skipped and
    // stays in the layout, so an open review survives the rebuild.
    for (int i = lay->count() - 1; i >= 0; --i) {
        QLayoutItem* item = lay->itemAt(i);
        QWidget* w = item->widget();
        if (w && w == review_.box()) continue;
        lay->takeAt(i);
        if (w) {
            // The rebuild may have been started by a click on one of these widgets, so deletion
            // waits for the event loop. Hiding it now keeps the old card from showing beside the
            // new ones.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // These lists point at widgets that are on their way out, so they are emptied with the body
    // and filled again by the next build.
    fields_.clear();
    rescue_ticks_.clear();
    hosted_.clear();
    card_to_ = nullptr;
}

void CharterPanel::_sync_tabs(const QHash<QString, bool>& gates, const Dict& view)
{
    for (const CharterTabs::Tab& t : CharterTabs::TABS()) {
        const bool open = gates.value(t.key, true);
        const QString tip = Kit::tip(t.label, CharterTabs::effect(t.key, view));
        for (TipButton* b : {tab_buttons_.value(t.key), sections_.value(t.key)}) {
            // setChecked() does not emit clicked(), so this does not call pick_tab() again. It
            // also restores the mark on a toggle that was switched off by a click on the tab
            // already shown.
            b->setChecked(t.key == tab_);
            b->setVisible(open);
            b->setToolTip(tip);
        }
    }
    const bool in = CharterTabs::member(view);
    const QString name = in ? view.get_text(QStringLiteral("name"), QStringLiteral("Charter")) : QString();
    const QString rail_text = in ? QStringLiteral("Charter") + QStringLiteral(" \u00b7 ") + name : QStringLiteral("Charter");
    // A long name is cut to the rail's width; the tooltip below keeps it whole.
    rail_title_->setText(rail_title_->fontMetrics().elidedText(rail_text, Qt::ElideRight, RAIL_W));
    rail_title_->setToolTip(rail_text);
    danger_->setVisible(in);
    // Comes last, because the tabs just shown or hidden change the width the strip needs.
    _place_tabs();
}

void CharterPanel::_place_tabs()
{
    const bool rail = rail_on();
    rail_->setVisible(rail);
    rail_line_->setVisible(rail);
    strip_scroll_->setVisible(!rail);
    if (rail) return;
    // The least width for a single line: the strip, the title and the close button, with the
    // head's 14 px spacing for each of the last two.
    int need = strip_row_->minimumSizeHint().width();
    for (QWidget* part : {static_cast<QWidget*>(title_), static_cast<QWidget*>(close_)}) need += part->minimumSizeHint().width() + 14;
    const QMargins m = contentsMargins();
    // If the panel has no side margins of its own, the root layout's 16 + 16 px are taken. A 900
    // px panel then has 868 px of room, and with the 8 px of slack below the tabs fit the head up
    // to a need of 860.
    const int room = int(placed_width()) - (m.left() + m.right() > 0 ? m.left() + m.right() : 32);
    const bool in_head = phone() || need + 8 <= room;
    const bool now_in_head = slot_box_->indexOf(strip_scroll_) >= 0;
    if (in_head != now_in_head) {
        if (in_head) {
            root_->removeWidget(strip_scroll_);
            slot_box_->insertWidget(1, strip_scroll_, 1);
        } else {
            slot_box_->removeWidget(strip_scroll_);
            // Goes back directly under the head, whatever else the root layout holds.
            root_->insertWidget(root_->indexOf(head_) + 1, strip_scroll_);
        }
        // The move gives the strip a new parent, and Qt hides a widget when its parent changes.
        strip_scroll_->show();
        // The scroll range is right only after the new layout has run, so the marks wait a frame.
        engine::FrameLoop::instance().next_frame([self = QPointer<CharterPanel>(this)] {
            if (self) self->_fit_marks();
        });
    }
    // On a phone the two arrow marks stand in for the scroll bar.
    strip_scroll_->setHorizontalScrollBarPolicy(phone() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (phone())
        engine::FrameLoop::instance().next_frame([self = QPointer<CharterPanel>(this)] {
            if (!self || !self->strip_scroll_->isVisible()) return;
            if (TipButton* b = self->tab_buttons_.value(self->tab_)) self->strip_scroll_->ensureWidgetVisible(b, 8, 0);
        });
}

void CharterPanel::_fit_marks()
{
    const bool in_head = slot_box_->indexOf(strip_scroll_) >= 0;
    QScrollBar* bar = strip_scroll_->horizontalScrollBar();
    const bool on = phone() && in_head && strip_scroll_->isVisible();
    // One pixel of play at either end counts as the end. With a maximum of 120, a value of 60
    // shows both marks, while 119 shows just the left one.
    left_mark_->setVisible(on && bar->value() > 1);
    right_mark_->setVisible(on && bar->maximum() - bar->value() > 1);
}

void CharterPanel::_draw_tab(const Dict& v)
{
    const bool in = CharterTabs::member(v);
    const bool w = wide();
    if (tab_ == QLatin1String("overview")) {
        if (in) CharterOverview::build(*this, v);
        else CharterNoCharter::build(*this, v, false);
    } else if (tab_ == QLatin1String("members")) {
        if (in) {
            host(QStringLiteral("members"), true);
            CharterRolesCard::build(*this, v);
        } else {
            CharterCards::empty_card(cards(), w, QStringLiteral("Members"), QStringLiteral("Join or found a charter to see its members."));
        }
    } else if (tab_ == QLatin1String("passives")) {
        if (!in)
            CharterCards::empty_card(cards(), w, QStringLiteral("Skills"), QStringLiteral("Join or found a charter to train its skills."));
        else if (!v.value(QStringLiteral("skills")).is_array())
            CharterCards::empty_card(cards(), w, QStringLiteral("Skills"), QStringLiteral("Charter skills are not open yet."));
        else
            CharterSkillsTab::build(*this, v);
    } else if (tab_ == QLatin1String("treasury")) {
        CharterTreasuryTab::build(*this, v);
    } else {
        // The recruit tab is always built as for a member; the other hosted tabs get the real
        // membership.
        host(tab_, tab_ == QLatin1String("recruit") ? true : in);
    }
}

CharterHostedTab* CharterPanel::host(const QString& key, bool member_flag)
{
    CharterHostedTab* t = CharterTabRegistry::make(key);
    t->setObjectName(key == QLatin1String("wars") ? QStringLiteral("WarsTab")
                     : key == QLatin1String("claims") ? QStringLiteral("ClaimsTab")
                     : key == QLatin1String("recruit") ? QStringLiteral("RecruitTab")
                                                       : t->objectName());
    // The tab object is thrown away at each rebuild, so its state is kept in the panel and lent by
    // pointer. Claims and structures have their own; the remaining tabs share recruit_state_.
    t->state = key == QLatin1String("claims")       ? &claims_fitting_state_
               : key == QLatin1String("structures") ? &structures_state_
                                                    : &recruit_state_;
    t->bills = &bills_;
    connect(t, &CharterHostedTab::order_asked, this, [this, key, t](const Dict& op) {
        // An order from a recruit tab in cache-only mode ends that mode. If it opens the browse
        // list, the time of asking is noted as well.
        if (key == QLatin1String("recruit") && cache_only_) {
            _resume_recruit();
            if (op.get_text(QStringLiteral("op")) == QLatin1String("recruit_browse") && !op.get_bool(QStringLiteral("close")))
                recruit_state_.insert(QStringLiteral("asked_ms"), now_ms());
        }
        t->note_went(emit_order(op));
    });
    connect(t, &CharterHostedTab::help_asked, this, &CharterPanel::help_asked);
    connect(t, &CharterHostedTab::redraw_asked, this, [this] {
        _resume_recruit();
        stamp_.clear();
        // Waits a frame, because the refresh may discard the very tab that is sending this signal.
        engine::FrameLoop::instance().next_frame([self = QPointer<CharterPanel>(this)] {
            if (self && self->isVisible()) self->refresh(self->snap_);
        });
    });
    connect(t, &CharterHostedTab::review_asked, this, [this](const CharterReviewAsk& ask) {
        // An ask with both a target and a finder takes its own route; the rest of this handler is
        // for plain reviews.
        if (!ask.target.empty() && ask.find) {
            CharterClaimReview::ask(*this, ask);
            return;
        }
        // Copied out of the ask, because the callbacks below run long after the signal's argument
        // has gone.
        const Dict op = ask.op;
        const QString kind = ask.kind;
        std::function<void()> act = ask.act;
        // A ready-made order takes precedence over the tab's own action.
        if (!op.empty()) act = [this, op] { emit_order(op); };
        auto rows = ask.rows;
        // A check answers with the reason to close the review, or with an empty text while the
        // terms still hold. It reads snap_ at each call, so it judges the latest data.
        CharterReviewMount::Check check;
        if (kind == QLatin1String("war_declare"))
            check = [this, op] {
                const qint64 fee = CharterRules::whole(snap_.get_dict(QStringLiteral("war_desk")).value(QStringLiteral("fee")));
                return fee != CharterRules::whole(op.value(QStringLiteral("fee")))
                           ? QStringLiteral("The war fee changed, so the Declare review closed. Review it again.")
                           : QString();
            };
        else if (kind == QLatin1String("war_accept"))
            check = [this, op] {
                // The offer stands only if the same war is still listed, still has an offer, and
                // asks the same amount the player was shown. A missing war, a withdrawn offer or a
                // new sum all end in the message below.
                for (const Var& w : snap_.get_array(QStringLiteral("wars")))
                    if (w.is_dict() && w.get(QStringLiteral("id")) == op.value(QStringLiteral("war")) &&
                        w.get(QStringLiteral("offer")).is_dict() &&
                        w.get(QStringLiteral("offer")).get(QStringLiteral("scrip")) == op.value(QStringLiteral("amount")))
                        return QString();
                return QStringLiteral("The surrender offer changed, so the review closed.");
            };
        else if (ask.check)
            check = [this, own = ask.check] { return own(snap_); };
        else if (kind == QLatin1String("bastion_build") && ask.place) {
            // The text for the place is taken at opening and compared with a fresh one at each
            // check. This branch is reached only when the ask brings no check of its own.
            const QString at_open = ask.place(snap_);
            check = [this, place = ask.place, at_open] {
                return place(snap_) != at_open
                           ? QStringLiteral("The ship moved or the Bastion's quote changed, so the Build review closed. Review it again.")
                           : QString();
            };
        }
        CharterReviewMount::Rows shown;
        // Without rows or patch words, shown stays an empty function and the review opens without
        // a row source.
        if (rows || ask.patch_words)
            shown = [this, rows, kind, words = ask.patch_words] {
                Array out = rows ? rows(snap_) : Array();
                if (kind == QLatin1String("bastion_build") && words) {
                    const Var& preview = snap_.get_dict(QStringLiteral("structures")).get_dict(QStringLiteral("land")).value(
                        QStringLiteral("bastion_preview"));
                    // The extra words are added only while the latest preview says that a new
                    // patch is made, so they can come and go while the review is open.
                    if (preview.is_dict() && preview.get_bool(QStringLiteral("new_patch"))) out.append(words(preview.dict()));
                }
                return out;
            };
        review_.open(kind, ask.title, shown, ask.primary, act, ask.cancel, check);
    });
    Kit::_add(cards(), t);
    CharterHostedTab::Build b;
    b.snap = snap_;
    b.member = member_flag;
    b.pane_width = pane_width();
    // A recruit tab in cache-only mode counts as a layout-only build too, whatever caused the
    // rebuild.
    b.layout_only = layout_only_ || cache_only_;
    b.wide = wide();
    t->build(b);
    hosted_ << t;
    return t;
}

// Runs when nothing in the stamp has changed: it updates what moves with time, without replacing
// widgets.
void CharterPanel::_tick()
{
    ++ticks_;
    const double now = Kit::server_time();
    for (RescueTick& r : rescue_ticks_) {
        if (!r.button) continue;
        const Array e = rescue_act(snap_, r.who, r.target, now);
        const QString text = e.value(0).to_text();
        // Text and tip are set only when they differ, which spares the button needless layout
        // work. The third value of the answer means blocked, so it is inverted for setEnabled().
        if (r.button->text() != text) r.button->setText(text);
        const QString tip = e.value(1).to_text();
        if (r.button->toolTip() != tip) r.button->setToolTip(tip);
        r.button->setEnabled(!e.value(2).to_bool());
    }
    for (const QPointer<CharterHostedTab>& h : hosted_)
        if (h) {
            h->tick();
            h->set_snapshot(snap_, false);
        }
}

// ---------------------------------------------------------------- workspace hooks

void CharterPanel::set_workspace_width(double width)
{
    if (width == workspace_w_) return;
    // Stored at once, so placed_width() answers with it straight away; the visible work follows in
    // the next frame.
    workspace_w_ = width;
    engine::FrameLoop::instance().next_frame([self = QPointer<CharterPanel>(this)] {
        if (!self || !self->isVisible()) return;
        // Done for each new width, because whether the tabs fit the head depends on the exact
        // width and not just on the layout key.
        self->_place_tabs();
        const QString key = self->layout_key();
        if (key != self->layout_key_) {
            self->layout_key_ = key;
            // The refresh is marked layout-only: the data is the same and just the arrangement
            // differs. When several width changes are queued, the first to run records the key and
            // the others skip this.
            self->refresh(self->snap_, true);
        }
        Kit::relayout(self);
    });
}

void CharterPanel::workspace_suspend()
{
    review_.close();
    bills_.suspend();
    // Makes the first refresh after a suspend draw the tab again.
    stamp_.clear();
}

// Goes further than a suspend: the body is emptied and the painted record, role, recruit and pay
// drafts are dropped, so the next opening starts afresh. The review is closed first, as
// _clear_body() leaves its box in place.
void CharterPanel::workspace_release()
{
    cache_only_ = false;
    workspace_suspend();
    _clear_body();
    stamp_.clear();
    painted_tab_.clear();
    painted_charter_.clear();
    painted_ = false;
    role_drafts_ = Dict();
    recruit_state_ = Dict();
    pay_charter_.clear();
    pay_pick_ = nullptr;
    pay_amount_ = nullptr;
    pay_draft_ = {};
    status_->clear();
    engine::FrameLoop::instance().next_frame([self = QPointer<CharterPanel>(this)] {
        if (self) self->body_scroll_->verticalScrollBar()->setValue(0);
    });
}

void CharterPanel::_resume_recruit()
{
    if (!cache_only_) return;
    cache_only_ = false;
    // The tab was built as layout-only, so it has to be built again as a normal one.
    stamp_.clear();
}

// Tells the other side to stop serving the recruit list and page when the sheet is hidden. What
// the snapshot shows as open is closed first; in cache-only mode that part is skipped.
void CharterPanel::_detach_recruit()
{
    Array ops;
    bool browse = false, page = false;
    if (!cache_only_) {
        const Var& r = snap_.value(QStringLiteral("recruit"));
        if (r.is_dict()) {
            if (r.dict().contains(QStringLiteral("browse"))) {
                ops.append(Dict{{"op", "recruit_browse"}, {"close", true}});
                browse = true;
            }
            if (r.get(QStringLiteral("view")).is_dict()) {
                ops.append(Dict{{"op", "recruit_view"}, {"id", ""}});
                page = true;
            }
        }
    }
    // Covers a request whose answer is not in the snapshot yet. If browse was asked for but is
    // absent, the block above adds nothing and one close is added here; if it was present, no
    // second close is sent.
    if (recruit_browse_asked_ && !browse) ops.append(Dict{{"op", "recruit_browse"}, {"close", true}});
    if (recruit_page_asked_ && !page) ops.append(Dict{{"op", "recruit_view"}, {"id", ""}});
    recruit_state_.erase(QStringLiteral("asked_ms"));
    // quiet_ is up just for these closing orders, which the player did not give, and must come
    // down again before any other order is sent.
    quiet_ = true;
    for (const Var& op : ops) emit_order(op.dict());
    quiet_ = false;
}
