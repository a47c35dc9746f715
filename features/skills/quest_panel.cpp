/*
 * Runs a panel of four tabs that shows quest entries as cards beside a journal list and turns
 * presses on them into requests. refresh stores a new snapshot and settles waiting requests; new
 * ones leave through callbacks such as order_asked and stay marked as pending. State changes lead
 * to _rebuild, which compares the inputs with those last painted and, on a difference, clears the
 * sheet, lets the current tab build its sections and cards, and then builds the journal. Nothing
 * is rebuilt while the panel is hidden, and layout work is deferred until sizes have settled.
 */
#include "skills/quest_panel.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_picker.h"
#include "kit/kit_tabs.h"
#include "kit/palette.h"
#include "kit/status_line.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "skills/active_tab.h"
#include "skills/goal_chip.h"
#include "skills/haven_tab.h"
#include "skills/quest_board.h"
#include "skills/quest_card.h"
#include "skills/quest_entries.h"
#include "skills/quest_journal.h"
#include "skills/quest_tab.h"
#include "skills/quest_line.h"
#include "skills/tutorial_tab.h"
#include "skills/factions_tab.h"
#include "skills/streak_box.h"
#include "map/keymap.h"
#include "skills/goal_model.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

// The order here is the order of the tab bar: tab_index and the currentChanged handler both
// translate between a key and a bar position through this array. The keys are also compared as
// literals in _rebuild and _stamp_text, so renaming one means changing it there too.
const std::array<QuestPanel::Tab, 4> QuestPanel::TABS{{
    {"active", "Active", "what you are working on now: held contracts, the story step, Dispatch steps and faction quests."},
    {"haven", "Haven", "the Haven board: First Flight, Dispatch, weekly and daily contracts, Warrants, Supply and the charter goal."},
    {"factions", "Factions", "each faction's quest; accept and hand in docked at that faction's station or outpost."},
    {"tutorial", "Tutorial", "the tutorial quest line: Core first, then any section in any order; doing a step counts, tracked or not."},
}};

namespace {

// Gives -1 for an unknown or empty key, which open_at and show_tab take as a request to stay on
// the current tab.
int tab_index(const QString& key)
{
    for (int i = 0; i < int(QuestPanel::TABS.size()); ++i)
        if (key == QLatin1String(QuestPanel::TABS[size_t(i)].key)) return i;
    return -1;
}

void empty_box(QLayout* box)
{
    // takeAt hands the layout item over to the caller, so it is deleted here. The widget itself
    // goes through deleteLater, because a rebuild can be started by a click on a widget that is
    // being removed. Hiding and unparenting it takes it out of the panel at once, before the event
    // loop deletes it.
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
            w->setParent(nullptr);
        }
        delete item;
    }
}

// The waypoint on the map now, as the stamp holds it.
QString shown_text()
{
    const WaypointGoal& g = WaypointMarker::shown();
    if (g.empty()) return {};
    // The label is filled in last, so a percent sign followed by a digit inside it is not mistaken
    // for one of the other places.
    return QStringLiteral("%1|%2|%3,%4|%5,%6,%7|%8").arg(g.kind, g.layer).arg(g.cell.x()).arg(g.cell.y())
        .arg(g.area_cell.x()).arg(g.area_cell.y()).arg(g.area_r).arg(g.label);
}

void tone(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Kit::ink(c));
    w->setPalette(p);
}

}  // namespace

// The five builders are created before the frame. journal_ is handed this panel while it is still
// under construction, so its constructor must not rely on the widgets that _build_frame creates
// later.
QuestPanel::QuestPanel(QWidget* parent)
    : KitPanel(parent),
      journal_(std::make_unique<QuestJournal>(*this)),
      active_(std::make_unique<ActiveTab>()),
      haven_(std::make_unique<HavenTab>()),
      factions_(std::make_unique<FactionsTab>()),
      tutorial_(std::make_unique<TutorialTab>())
{
    setObjectName(QStringLiteral("QuestPanel"));
    set_box(Kit::frame_box(true));
    _build_frame();
    hide();
    // Set last: _rebuild and _fit_later return early until then, so events arriving during
    // construction cannot touch a half-made frame.
    built_ = true;
}

// Defined here because the unique_ptr members need the complete tab and journal types, included
// above, to delete them.
QuestPanel::~QuestPanel() = default;

// Creates the widgets that last as long as the panel: head, tabs, pinned strip, picker, notice,
// workspace row and status line. Later repaints only empty and refill the pinned strip, the
// journal and the card list inside this frame.
void QuestPanel::_build_frame()
{
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(18, 14, 18, 14);
    root_->setSpacing(GAP);

    // The head: title, help and close.
    head_ = new QWidget();
    auto* head = KitBoxes::row(head_, 10, QMargins(), QStringLiteral("Head"));
    title_ = Kit::caps_title(QStringLiteral("Quests"));
    title_->setObjectName(QStringLiteral("Title"));
    head->addWidget(title_, 1);
    help_ = Kit::button(QStringLiteral("?"), Kit::tip(QStringLiteral("Help"), QStringLiteral("opens the Quests topic.")));
    help_->setObjectName(QStringLiteral("Help"));
    connect(help_, &QAbstractButton::clicked, this, [this] {
        if (help_asked) help_asked(QStringLiteral("quests"));
    });
    head->addWidget(help_);
    close_ = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel"), QStringLiteral("Esc")),
                         QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close_->setObjectName(QStringLiteral("Close"));
    close_->setMinimumSize(34, 34);
    Kit::bind_workspace_title_close(close_, this, [this] { close_panel(); });
    head->addWidget(close_);
    root_->addWidget(head_);

    // The tabs.
    QStringList names, tips;
    for (const Tab& t : TABS) {
        names << QString::fromLatin1(t.title);
        tips << Kit::tip(QString::fromLatin1(t.title), QString::fromLatin1(t.effect));
    }
    tabs_ = Kit::tabs(names, tips);
    tabs_->setObjectName(QStringLiteral("QuestTabs"));
    tabs_->setFocusPolicy(Qt::NoFocus);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index < 0 || index >= int(TABS.size())) return;
        const QString key = QString::fromLatin1(TABS[size_t(index)].key);
        // Nothing to do when the bar merely catches up with tab_. On a real switch the stamp is
        // cleared, which makes the following _rebuild skip its quick comparison.
        if (key == tab_) return;
        tab_ = key;
        stamp_.clear();
        _rebuild();
    });
    root_->addWidget(tabs_);

    // The pinned strip, the journal picker and the phone's weekly notice.
    pinned_ = new QWidget();
    pinned_->setObjectName(QStringLiteral("PinnedStrip"));
    KitBoxes::column(pinned_, 4, QMargins());
    pinned_->hide();
    root_->addWidget(pinned_);
    picker_ = new KitPicker();
    picker_->setObjectName(QStringLiteral("JournalPicker"));
    picker_->setToolTip(Kit::tip(QStringLiteral("Quest journal"),
                                 QStringLiteral("selects a quest to read its objectives, rewards and actions.")));
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker_->setMinimumContentsLength(12);
    picker_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    picker_->hide();
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        const QString id = picker_->itemData(index).toString();
        // Stored before select, so that a rebuild caused by the selection can already bring the
        // card into view. The extra _reveal on the next frame covers a selection that causes no
        // rebuild. The guarded pointer is needed because the panel may be gone by then.
        reveal_ = id;
        select(id, true);
        QPointer<QuestPanel> self(this);
        engine::FrameLoop::instance().next_frame([self] {
            if (self) self->_reveal();
        });
    });
    root_->addWidget(picker_);
    notice_ = Kit::label(QString(), Pal::BODY_PX);
    notice_->setObjectName(QStringLiteral("WeeklyNotice"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->hide();
    root_->addWidget(notice_);

    // The workspace row: the journal column and the card list.
    work_ = new QWidget();
    work_->setObjectName(QStringLiteral("QuestWork"));
    auto* work = KitBoxes::row(work_, 12, QMargins());
    auto* jcol = new KitPanel();
    jcol->setObjectName(QStringLiteral("JournalColumn"));
    journal_col_ = jcol;
    KitBoxes::column(journal_col_, 0, QMargins());
    journal_list_ = Kit::scroll_body(journal_col_);
    journal_list_->setObjectName(QStringLiteral("JournalList"));
    if (auto* box = qobject_cast<QVBoxLayout*>(journal_list_->layout())) {
        box->setSpacing(6);
        box->setAlignment(Qt::AlignTop);
    }
    journal_scroll_ = KitBoxes::scroll_of(journal_list_);
    if (journal_scroll_) journal_scroll_->setObjectName(QStringLiteral("JournalScroll"));
    journal_col_->hide();
    work->addWidget(journal_col_);
    list_ = Kit::scroll_body(work_);
    list_->setObjectName(QStringLiteral("QuestList"));
    list_box_ = qobject_cast<QVBoxLayout*>(list_->layout());
    list_box_->setSpacing(6);
    list_box_->setAlignment(Qt::AlignTop);
    list_scroll_ = KitBoxes::scroll_of(list_);
    if (list_scroll_) {
        list_scroll_->setObjectName(QStringLiteral("QuestScroll"));
        work->setStretchFactor(list_scroll_, 1);
    }
    root_->addWidget(work_, 1);
    // Size and layout changes of these two widgets decide the height of the journal box;
    // eventFilter passes them on to _fit_journal_height.
    journal_list_->installEventFilter(this);
    work_->installEventFilter(this);

    status_ = StatusLine::make();
    status_->setObjectName(QStringLiteral("Status"));
    root_->addWidget(status_);
    // An empty text is the way to clear the status line through this callback.
    asks_.post = [this](const QString& text, const QString& kind) {
        if (text.isEmpty()) status_->clear();
        else status_->post(text, kind);
    };
    KitTabs::set_content(tabs_, {work_, picker_, notice_});
}

QComboBox* QuestPanel::haven_picker() const { return picker_; }

// ---------------------------------------------------------------- the HUD's side

void QuestPanel::refresh(const Dict& snap)
{
    snap_ = snap;
    // A new snapshot of any content ends the wait begun by press_front, unlike the quest line's
    // marks, which wait for a change of content.
    front_pending_ = false;
    const Dict board = QuestBoard::board_of(snap);
    const Var& line = snap.value(QStringLiteral("qline"));
    const Dict qline = line.is_dict() ? line.dict() : Dict();
    hauls_ = QuestBoard::hauls(snap);
    // A changed quest line, a changed board: remembered (their answers come with their requests).
    if (!qline.same(qline_)) {
        // When same() finds a difference, the written JSON decides whether the content really
        // moved. A copy with equal content therefore keeps the pending marks of ql_press, while a
        // real change drops them all at once. The board below is tested in the same two steps.
        const QByteArray text = engine::json::write(Var(qline));
        if (text != qline_text_) {
            qline_text_ = text;
            ql_pending_ = Dict();
        }
    }
    qline_ = qline;
    // The log watch reads its answer before the board.
    asks_.read_log(snap);
    bool board_moved = false;
    if (!board.same(board_)) {
        const QByteArray text = engine::json::write(Var(board));
        if (text != board_text_) {
            board_text_ = text;
            board_moved = true;
        }
    }
    board_ = board;
    legacy_ = board_.get_bool(QStringLiteral("legacy"));
    if (board_moved) {
        asks_.read_board(board_);
        // Runs only when the board's content moved, since the followed goal is read from the
        // board's rows.
        _follow_waypoint();
    }
    _follow_clock();
    // While hidden, the panel just keeps the new data; open_panel paints it later.
    if (isVisible()) _rebuild();
}

Array QuestPanel::completions(const Dict& before, const Dict& now) const { return QuestBoard::completions(before, now); }

QString QuestPanel::banner_line(const Dict& done, const Dict& next) const { return QuestBoard::banner_line(done, next); }

void QuestPanel::refuse(const QString& reason) { asks_.refuse(reason); }

// ---------------------------------------------------------------- requests and the waypoint

bool QuestPanel::shows_waypoint(const Dict& goal)
{
    // The goal is normalized first, so a goal that is merely written differently from the marker's
    // stored form still matches. An empty goal or an empty marker counts as not shown.
    return !goal.empty() && !WaypointMarker::shown().empty() && WaypointMarker::normalize(goal) == WaypointMarker::shown();
}

QList<QuestButtons::Button> QuestPanel::buttons_of(const Dict& entry) const
{
    const Dict goal = entry.get_dict(QStringLiteral("row")).get_dict(QStringLiteral("goal"));
    QList<QuestButtons::Button> out = QuestButtons::table(entry, board_, shows_waypoint(goal), Keymap::label(QStringLiteral("goal")));
    // Quest-line entries wait in ql_pending_ and the others in asks_, so the marks laid over the
    // buttons must come from the store that fits the entry's kind.
    QuestButtons::lay_pending(out, entry.get_text(QStringLiteral("kind")) == u"qline" ? ql_pending_ : asks_.pending());
    return out;
}

// Routes a pressed button by name first and by op second. The waypoint is handled through its own
// callback and a trace is sent without a pending mark, whereas the remaining ops go through
// ql_press or _ask and show as waiting.
void QuestPanel::press(const QuestButtons::Button& b, const Dict& entry)
{
    if (b.name == u"waypoint") {
        _mark_waypoint(entry);
        return;
    }
    if (b.name == u"trace") {
        if (order_asked) order_asked(Dict{{"op", "trace_start"}, {"row", b.id}});
        return;
    }
    if (b.op == u"qline_track" || b.op == u"qline_skip") {
        ql_press(b.op, b.key, Dict{{"op", b.op}, {"section", b.key}});
        return;
    }
    // A pin button with a null id is passed on as an empty string, which _ask turns back into a
    // null id in the request.
    if (b.op == u"board_pin" && b.id.is_null()) {
        _ask(b.op, QString());
        return;
    }
    _ask(b.op, b.id.to_text());
}

void QuestPanel::_ask(const QString& kind, const QString& id)
{
    // 1. Nothing on the legacy board.
    if (legacy_) return;
    // 2-3. The request and its pending key.
    const Dict op{{"op", kind}, {"id", id.isEmpty() ? Var() : Var(id)}};
    // A request without an id is marked under the entry that is pinned now. With "a1" pinned, an
    // empty id sends a null id but puts the pending mark on "a1".
    const QString key = id.isEmpty() ? board_.get_text(QStringLiteral("pin")) : id;
    asks_.mark(key, kind);
    // 4. The wait line in place of any warning.
    asks_.post_wait(QuestAsks::word_of(kind));
    // 5. Sent; the pressed button shows as pending.
    if (order_asked) order_asked(op);
    // The mark made above has to exist by now, because _follow_clock listens for ticks only while
    // asks_ is busy.
    _follow_clock();
    _rebuild();
}

void QuestPanel::ql_press(const QString& op, const QString& key, const Dict& request)
{
    // The mark is keyed by the section, so a second press on the same section replaces the first
    // op. It stays until refresh sees the quest line's content change.
    ql_pending_.insert(key, op);
    asks_.post_wait(QuestAsks::word_of(op));
    _mark_log();
    if (order_asked) order_asked(request);
    _follow_clock();
    _rebuild();
}

std::optional<bool> QuestPanel::ql_open(const QString& cat) const
{
    // No value means that no fold has been stored for this category, which the caller can tell
    // apart from a stored false.
    if (!ql_open_.contains(cat)) return std::nullopt;
    return ql_open_.get_bool(cat);
}

void QuestPanel::set_ql_open(const QString& cat, bool on)
{
    // A missing key is stored even when the new value is false, so that ql_open then reports a
    // choice instead of no value.
    if (ql_open_.contains(cat) && ql_open_.get_bool(cat) == on) return;
    ql_open_.insert(cat, on);
    // A fold the player toggled is what the sheet shows already.
    if (building_ || stamp_.isEmpty()) return;
    // Both records of the last paint are brought up to date: last_ serves the quick comparison and
    // stamp_ the text comparison. With either left behind, the next refresh could rebuild the
    // sheet for a fold it already shows. During a build, _rebuild does this itself, and an empty
    // stamp forces a repaint anyway.
    last_.ql_open = ql_open_;
    stamp_ = _stamp_text();
}

void QuestPanel::set_ql_faction(const QString& key)
{
    ql_faction_ = key;
    _rebuild();
}

void QuestPanel::confuse(const QString& step)
{
    // The id of the step is part of the painted inputs, so naming another step makes the _rebuild
    // below repaint, and naming the same one again does not.
    ql_confused_ = step;
    if (confused_asked) confused_asked();
    asks_.show(QStringLiteral("I'm confused sent: a note that this step lost you. It opens again on the next step."), QStringLiteral("info"));
    _rebuild();
}

QString QuestPanel::claim_why() const { return QuestLine::claim_why(qline_); }

void QuestPanel::ask_waypoint(const Dict& goal)
{
    if (waypoint_asked) waypoint_asked(goal);
    // The rebuild waits for the event loop, so the button that asked is not torn down inside its
    // own click and the marker has had its chance to change. Unlike _mark_waypoint, this stores no
    // row, so _follow_waypoint does not track the goal asked for here.
    QPointer<QuestPanel> self(this);
    engine::defer([self] {
        if (self) self->_rebuild();
    });
}

void QuestPanel::set_front_faction(const QString& key)
{
    if (key == front_faction_) return;
    front_faction_ = key;
    _rebuild();
}

void QuestPanel::press_front(const Dict& request)
{
    // One front request at a time: a second press is dropped until refresh lowers the flag, and so
    // is a press while the snapshot has no fronts.
    if (front_pending_ || !snap_.contains(QStringLiteral("fronts"))) return;
    front_pending_ = true;
    if (order_asked) order_asked(request);
    stamp_.clear();
    _rebuild();
}

void QuestPanel::buy_streak(const Dict& offer)
{
    // The purchase is held back while any board request is pending, not just another purchase, and
    // also on the legacy board or one without streak data.
    if (legacy_ || board_.get_dict(QStringLiteral("streaks")).empty() || !asks_.pending().empty()) return;
    asks_.mark(QStringLiteral("streak"), QStringLiteral("streak_buy"));
    asks_.show(QStringLiteral("Streak offer sent; waiting for the server."), QStringLiteral("info"));
    if (order_asked) order_asked(StreakBox::request(offer));
    _follow_clock();
    _rebuild();
}

// Enters a section whose widgets were made by the caller into the same three records that
// section() fills for its own.
void QuestPanel::register_section(const QString& key, QWidget* head, QWidget* body)
{
    order_ << key;
    heads_.insert(key, head);
    bodies_.insert(key, body);
}

void QuestPanel::_mark_waypoint(const Dict& entry)
{
    const Dict row = entry.get_dict(QStringLiteral("row"));
    // The row and its goal are remembered, so that later boards can move or clear the marker as
    // the row changes.
    waypoint_row_ = QuestButtons::row_id(entry);
    waypoint_goal_ = row.get_dict(QStringLiteral("goal"));
    if (waypoint_asked) waypoint_asked(waypoint_goal_);
    if (isVisible()) _rebuild();
}

// Keeps the marker in step with the row it was set from. It is cleared when that row has left the
// board, is no longer held or has a goal that cannot be marked; it is asked for again when the
// goal differs from the remembered one.
void QuestPanel::_follow_waypoint()
{
    if (waypoint_row_.isEmpty()) return;
    Dict found;
    for (const Var& r : GoalModel::dicts(board_.value(QStringLiteral("rows"))))
        if (r.dict().get_text(QStringLiteral("id")) == waypoint_row_) found = r.dict();
    const Dict goal = found.get_dict(QStringLiteral("goal"));
    if (found.empty() || found.get_text(QStringLiteral("state")) != u"held" || !WaypointMarker::markable(goal)) {
        // Forgotten before the callback runs, so a call that comes back here finds nothing left to
        // follow.
        waypoint_row_.clear();
        waypoint_goal_ = Dict();
        if (waypoint_cleared) waypoint_cleared();
        return;
    }
    if (goal != waypoint_goal_) {
        waypoint_goal_ = goal;
        if (waypoint_asked) waypoint_asked(waypoint_goal_);
    }
}

void QuestPanel::_follow_clock()
{
    const bool on = asks_.busy();
    // The tick link lives only as long as a request is waiting. asks_.tick() says whether the
    // passing time changed something worth painting, and once nothing is busy the listener removes
    // its own link. Calling this again after each new request is what starts it anew.
    engine::follow_ticks(tick_link_, on, this, [this](double) {
        if (asks_.tick()) _rebuild();
        if (!asks_.busy()) engine::follow_ticks(tick_link_, false, this, {});
    });
}

QStringList QuestPanel::board_value() const
{
    // Returns a sentence and a short badge. With 5 contracts open, 2 of them not seen yet, the
    // texts are "2 new on the Haven board, 5 open in all." and "2 new"; once all 5 are seen, the
    // badge reads "5 open". An id counts as seen from the moment register_card receives it.
    const QStringList open = QuestBoard::open_ids(board_);
    if (open.isEmpty()) return {QStringLiteral("No contracts open."), QString()};
    int fresh = 0;
    for (const QString& id : open)
        if (!seen_.contains(id)) ++fresh;
    if (fresh > 0)
        return {QStringLiteral("%1 new on the Haven board, %2 open in all.").arg(fresh).arg(open.size()), QStringLiteral("%1 new").arg(fresh)};
    return {QStringLiteral("%1 open on the Haven board.").arg(open.size()), QStringLiteral("%1 open").arg(open.size())};
}

// ---------------------------------------------------------------- opening

void QuestPanel::open_panel(bool resume)
{
    // Must come before _rebuild, which returns at once for an invisible panel.
    show();
    raise();
    if (!resume) {
        // Without resume the sheet is painted afresh, and the cleared painted_tab_ keeps the old
        // scroll places from being restored. With resume, an unchanged sheet stays as it was left.
        stamp_.clear();
        painted_tab_.clear();
    }
    fit_layout();
    _rebuild();
}

void QuestPanel::close_panel()
{
    hide();
    Q_EMIT closed();
}

void QuestPanel::open_at(const QString& tab, const QString& item_id, bool resume)
{
    // Resuming is possible only when the request names nothing other than what is open: an empty
    // tab or item counts as a match. Otherwise the tab and focus are set and the sheet is painted
    // afresh.
    if (resume && (tab.isEmpty() || tab == tab_) && (item_id.isEmpty() || item_id == focus_)) {
        open_panel(true);
        return;
    }
    if (const int i = tab_index(tab); i >= 0) {
        tab_ = tab;
        // Blocked because tab_ is already set and open_panel repaints below; the bar only has to
        // follow.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(i);
    }
    focus_ = item_id;
    open_panel(false);
}

void QuestPanel::show_tab(const QString& tab)
{
    if (const int i = tab_index(tab); i >= 0) {
        tab_ = tab;
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(i);
    }
    // Clearing the stamp also matters while hidden: the next opening then repaints, even a resumed
    // one.
    stamp_.clear();
    if (isVisible()) _rebuild();
}

void QuestPanel::select(const QString& id, bool by_player)
{
    // A pick by the player ends the focus that open_at set, so the tint on that earlier card goes
    // with the next repaint.
    if (by_player) focus_.clear();
    journal_->select(id);
}

void QuestPanel::workspace_release()
{
    // Drops the built cards and the view state, meaning folds, focus, selection and scroll places.
    // The board, the quest line, the pending marks and the set of seen ids stay, so the next
    // opening can paint without a new snapshot.
    _clear_built();
    stamp_.clear();
    painted_tab_.clear();
    focus_.clear();
    open_ = Dict();
    ql_open_ = Dict();
    ql_faction_.clear();
    selection_.clear();
    if (list_scroll_) list_scroll_->verticalScrollBar()->setValue(0);
    if (journal_scroll_) journal_scroll_->verticalScrollBar()->setValue(0);
}

void QuestPanel::set_workspace_width(double width)
{
    // Zero stands for no given width, in which case panel_width falls back to the widget's own;
    // negative widths are treated as zero.
    const double w = std::max(0.0, width);
    if (w == workspace_width_) return;
    workspace_width_ = w;
    _fit_later();
}

// ---------------------------------------------------------------- layout

double QuestPanel::panel_width() const { return workspace_width_ > 0.0 ? workspace_width_ : double(width()); }

bool QuestPanel::wide() const
{
    // A negative phone_set_ means that no layout has been chosen yet, so the kit is asked
    // directly; afterwards the layout already applied decides.
    const bool phone = phone_set_ < 0 ? Kit::phone() : phone_set_ == 1;
    return Pal::new_look() && !phone && panel_width() >= WIDE_MIN_W;
}

void QuestPanel::_set_phone(bool on)
{
    phone_set_ = on ? 1 : 0;
    root_->setSpacing(on ? PHONE_GAP : GAP);
    picker_->setMinimumHeight(on ? int(Kit::TAP_PX) : 28);
    Kit::_phone_head(this, head_, on);
    Kit::_queue_tab_fit(tabs_);
}

// Brings the panel in line with the current width and device: phone sizes first, then the place of
// the tab strip, then the wide or narrow journal. It repaints only when one of these modes
// changed, so calling it for each resize is cheap.
void QuestPanel::fit_layout()
{
    const bool phone = Kit::phone();
    const bool phone_moved = phone_set_ != int(phone);
    if (phone_moved) _set_phone(phone);
    // The compact workspace keeps the tab strip in its own row.
    const bool compact = Pal::new_look() && !phone && workspace_width_ > 0.0 && workspace_width_ < SIDE_COMPACT_W;
    tabs_->setProperty("kit_head_apart", compact);
    // A pane that turned compact takes the strip back out of the head, and gives it back when it widens.
    const auto joined = [this] {
        // The strip counts as joined when it or a parent below the panel carries the kit_head_from
        // property.
        for (QWidget* w = tabs_; w && w != this; w = w->parentWidget())
            if (w->property("kit_head_from").isValid()) return true;
        return false;
    };
    if (!phone && compact && joined()) {
        Kit::join_head_tabs(this);
        // Remembers that the compact mode took the strip out. Only then does widening put it back,
        // so a strip that was not in the head before is left alone.
        head_parted_ = !joined();
    } else if (!phone && !compact && head_parted_) {
        head_parted_ = false;
        Kit::join_head_tabs(this);
    }
    const bool w = wide();
    if (phone_moved || int(w) != wide_set_ || compact != compact_) {
        wide_set_ = int(w);
        compact_ = compact;
        // A change of mode alters how sections and the journal are built, so the next repaint is
        // forced even if the panel is hidden now.
        stamp_.clear();
        if (isVisible()) _rebuild();
    }
    QPointer<QuestPanel> self(this);
    engine::defer([self] {
        if (self) self->_fit_journal_height();
    });
}

void QuestPanel::_fit_later()
{
    // Several resizes in a row share one deferred call. The flag is lowered before fit_layout
    // runs, so a resize caused by the fit itself can still ask for another.
    if (fit_due_ || !built_) return;
    fit_due_ = true;
    QPointer<QuestPanel> self(this);
    engine::defer([self] {
        if (!self) return;
        self->fit_due_ = false;
        self->fit_layout();
    });
}

void QuestPanel::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    _fit_later();
}

void QuestPanel::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    // Fits again on showing, since refits of the tabs and journal may be due after a time out of
    // sight.
    _fit_later();
}

bool QuestPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The fit is deferred because the event reaches this filter before the watched widget has
    // handled it. The event is passed on in either case.
    if ((watched == journal_list_ || watched == work_) && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        QPointer<QuestPanel> self(this);
        engine::defer([self] {
            if (self) self->_fit_journal_height();
        });
    }
    return KitPanel::eventFilter(watched, event);
}

void QuestPanel::_style_journal_box()
{
    // The cast holds because _build_frame creates this column as a KitPanel.
    auto* col = static_cast<KitPanel*>(journal_col_);
    const bool w = wide();
    if (w) {
        auto box = Kit::surface(Kit::ink(Pal::NEW_800), Kit::ink(Pal::NEW_LINE), 4);
        box->set_content_margins(QMarginsF(4, 4, 4, 4));
        col->set_box(box);
    } else {
        auto box = Kit::surface(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), 0);
        col->set_box(box);
    }
    col->sync_margins();
    // The 8 makes up for the 4-pixel margins on the left and right of the wide box, so the box as
    // a whole comes to LIST_W.
    if (journal_scroll_) journal_scroll_->setFixedWidth(w ? LIST_W - 8 : JOURNAL_W);
    if (auto* work = qobject_cast<QHBoxLayout*>(work_->layout())) work->setAlignment(journal_col_, w ? Qt::AlignTop : Qt::Alignment());
}

void QuestPanel::_fit_journal_height()
{
    if (!journal_scroll_) return;
    if (!wide()) {
        // Undoes the fixed height that the wide layout may have left behind.
        journal_scroll_->setMinimumHeight(0);
        journal_scroll_->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int content = journal_list_->layout() ? journal_list_->layout()->sizeHint().height() : journal_list_->sizeHint().height();
    // The 8 is the box's top and bottom margin. With a row 500 high the cap is 492: content of 300
    // gets 300 and content of 900 gets 492 and scrolls. The floor of 60 keeps a usable list when
    // the row is very low.
    const int cap = std::max(60, work_->height() - 8);
    const int h = std::min(content, cap);
    // Setting a height only when it differs matters, because the change can send layout events
    // that eventFilter answers by coming back here.
    if (journal_scroll_->minimumHeight() != h || journal_scroll_->maximumHeight() != h) journal_scroll_->setFixedHeight(h);
}

// ---------------------------------------------------------------- repainting

bool QuestPanel::_inputs_same() const
{
    // The quick test before the costlier _stamp_text. An input that affects the painting must be
    // in the Seen record, in this comparison and in the stamp; one missing here would let a change
    // go unpainted. The quest line counts only on the tutorial tab, so its ticks do not repaint
    // the others.
    if (!last_.set) return false;
    const bool tutorial = tab_ == u"tutorial";
    return last_.tab == tab_ && last_.focus == focus_ && last_.board.same(board_) && last_.hauls.same(hauls_) &&
           (!tutorial || last_.qline.same(qline_)) && last_.fronts.same(snap_.get_dict(QStringLiteral("fronts"))) &&
           last_.slots == snap_.value(QStringLiteral("slots")) && last_.command == snap_.value(QStringLiteral("command")) &&
           last_.pending.same(asks_.pending()) && last_.waypoint == WaypointMarker::shown() && last_.open.same(open_) &&
           last_.ql_pending.same(ql_pending_) && last_.ql_open.same(ql_open_) && last_.ql_faction == ql_faction_ &&
           last_.ql_confused == ql_confused_ && last_.front_faction == front_faction_ && last_.front_pending == front_pending_ && last_.phone == phone_layout() && last_.wide == wide() &&
           last_.compact == compact_;
}

QString QuestPanel::_stamp_text() const
{
    // Writes the same inputs out as one JSON text, which shows whether their content differs even
    // when the dictionaries themselves were replaced by equal ones.
    const Dict stamp{{"tab", tab_},
                     {"board", board_},
                     {"hauls", hauls_},
                     {"pending", asks_.pending()},
                     {"open", open_},
                     {"focus", focus_},
                     {"phone", phone_layout()},
                     {"slots", snap_.value(QStringLiteral("slots")).is_null() ? Var(0) : snap_.value(QStringLiteral("slots"))},
                     {"command", snap_.value(QStringLiteral("command"))},
                     {"qline", tab_ == u"tutorial" ? Var(qline_) : Var()},
                     {"fronts", snap_.value(QStringLiteral("fronts"))},
                     {"waypoint", shown_text()},
                     {"ql_pending", ql_pending_},
                     {"ql_open", ql_open_},
                     {"ql_faction", ql_faction_},
                     {"ql_confused", ql_confused_},
                     {"front_faction", front_faction_},
                     {"front_pending", front_pending_},
                     {"wide", wide()},
                     {"compact", compact_}};
    return QString::fromUtf8(engine::json::write(Var(stamp)));
}

void QuestPanel::_clear_built()
{
    // The records below point at widgets or describe entries of the old sheet, so they are emptied
    // together with it and refilled by the next build.
    journal_->clear();
    empty_box(list_box_);
    empty_box(pinned_->layout());
    cards_.clear();
    heads_.clear();
    bodies_.clear();
    order_.clear();
    journal_rows_.clear();
}

void QuestPanel::_rebuild()
{
    // 1. Only while shown, and only for changed inputs.
    if (!built_ || !isVisible()) return;
    // An empty stamp is the sign for a forced repaint and skips this test.
    if (!stamp_.isEmpty() && _inputs_same()) return;
    const QString text = _stamp_text();
    last_ = Seen{board_, hauls_, qline_, snap_.get_dict(QStringLiteral("fronts")), snap_.value(QStringLiteral("slots")),
                 snap_.value(QStringLiteral("command")), tab_, focus_, phone_layout(), wide(), compact_, asks_.pending(), open_,
                 ql_pending_, ql_open_, ql_faction_, ql_confused_, front_faction_, front_pending_, WaypointMarker::shown(), true};
    // Equal content behind replaced dictionaries ends here without a repaint. last_ has been
    // renewed by then, so the next call can stop at the quick test.
    if (text == stamp_) return;
    // 2. The same tab keeps its scroll places.
    const bool keep = painted_tab_ == tab_;
    const int list_at = keep && list_scroll_ ? list_scroll_->verticalScrollBar()->value() : 0;
    const int journal_at = keep && journal_scroll_ ? journal_scroll_->verticalScrollBar()->value() : 0;
    // Taken before _clear_built empties cards_; _tint_focus needs it to tell a card that was
    // already listed from a new one.
    QStringList listed_before = cards_.keys();
    // 3. Afresh.
    stamp_ = text;
    painted_tab_ = tab_;
    ++repaints_;
    _clear_built();
    // While this is set, set_unfolded and set_ql_open store their value without restamping; the
    // comparison after the build catches up on both.
    building_ = true;
    const engine::Dict open_before = open_;
    const engine::Dict ql_open_before = ql_open_;
    // 4. The tab.
    _style_journal_box();
    if (tab_ == u"haven") {
        haven_->build(*this);
        StreakBox::build(*this);
    }
    else if (tab_ == u"factions") factions_->build(*this);
    else if (tab_ == u"tutorial") tutorial_->build(*this);
    else active_->build(*this);
    // 5. The journal and the pinned strip.
    journal_->build();
    // The strip takes no room when the build put nothing into it.
    pinned_->setVisible(pinned_->layout()->count() > 0);
    if (Kit::phone_sizes()) {
        Kit::phone_fit(pinned_, true);
        Kit::phone_fit(list_, true);
    }
    building_ = false;
    // The journal's unfolding of the picked section is part of this repaint, not a change.
    if (!open_.same(open_before) || !ql_open_.same(ql_open_before)) {
        last_.open = open_;
        last_.ql_open = ql_open_;
        stamp_ = _stamp_text();
    }
    // 6. The focus.
    _tint_focus(listed_before, keep);
    // 7. The scroll places after layout.
    if (keep) {
        QPointer<QuestPanel> self(this);
        // Deferred because new content has not been laid out yet: a scroll bar limits a value to
        // its present range, so an old place set now could be cut short.
        engine::defer([self, list_at, journal_at] {
            if (!self) return;
            if (self->list_scroll_) self->list_scroll_->verticalScrollBar()->setValue(list_at);
            if (self->journal_scroll_) self->journal_scroll_->verticalScrollBar()->setValue(journal_at);
        });
    }
    QPointer<QuestPanel> self(this);
    engine::defer([self] {
        if (!self) return;
        self->_fit_journal_height();
        self->_reveal();
    });
}

void QuestPanel::_reveal()
{
    if (reveal_.isEmpty() || !list_scroll_) return;
    const Card* c = card_of(reveal_);
    QWidget* content = list_scroll_->widget();
    // Returns with reveal_ still set when the card is not there or not visible, so a later repaint
    // tries again. It is cleared only once the card can be shown.
    if (!c || !c->card || !content || !c->card->isVisible()) return;
    reveal_.clear();
    // Places the cards now, since the positions read below would otherwise come from before the
    // layout.
    if (content->layout()) content->layout()->activate();
    // The picked entry's card comes into view, its top at least, with as much of its section's
    // head above it as the room holds.
    QWidget* part = c->card;
    while (part && part != content && !part->objectName().startsWith(QLatin1String("Section_"))) part = part->parentWidget();
    // A card outside a named section serves as its own head.
    if (!part || part == content) part = c->card;
    const int card_top = c->card->mapTo(content, QPoint(0, 0)).y();
    const int head_top = part->mapTo(content, QPoint(0, 0)).y();
    const int view_h = list_scroll_->viewport()->height();
    // For a view 400 high and a head at 1000, a card at 1100 gives max(1000, 716), so the view
    // starts at the head. A card at 1600 gives 1216: the head is out of reach, and the top 16
    // pixels of the card stay in view. The outer min stops a view lower than 16 from scrolling
    // past the card's top.
    list_scroll_->verticalScrollBar()->setValue(std::min(card_top, std::max(head_top, card_top - view_h + 16)));
}

void QuestPanel::_tint_focus(const QStringList& listed_before, bool kept_scroll)
{
    const Card* c = card_of(focus_);
    if (!c || !c->card) return;
    Kit::tint_edge(c->card, GoalChip::goal_tone());
    // A card that was already on this tab is tinted but not scrolled to, so a routine refresh does
    // not pull the player back to it.
    if (kept_scroll && listed_before.contains(focus_)) return;
    QPointer<QWidget> card = c->card;
    QPointer<QScrollArea> scroll = list_scroll_;
    // Both pointers are guarded because another repaint may delete the card before the next frame.
    engine::FrameLoop::instance().next_frame([card, scroll] {
        if (!card || !scroll || !card->isVisible()) return;
        // The list takes its phone sizes and its places first, so the card is found where it ends up.
        if (QWidget* content = scroll->widget()) {
            Kit::phone_fit(content, Kit::phone_sizes());
            if (content->layout()) content->layout()->activate();
        }
        scroll->ensureWidgetVisible(card, 0, 0);
    });
}

// ---------------------------------------------------------------- what the tabs build with

QVBoxLayout* QuestPanel::section(const QString& key, const QString& title, qint64 count, const QString& figure,
                                 const QString& figure_tip)
{
    // Builds a holder with a head above a body and returns the body's layout for the caller to
    // fill with cards. The head takes one of three forms: a fold button on the phone, a plain caps
    // title, or a row with the title and its figure.
    order_ << key;
    auto* holder = new QWidget();
    // _reveal finds a card's section by this name prefix, so the two must change together.
    holder->setObjectName(QStringLiteral("Section_") + key);
    auto* col = KitBoxes::column(holder, GAP, QMargins());
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("SectionBody_") + key);
    auto* into = KitBoxes::column(body, 6, QMargins());
    QWidget* head = nullptr;
    // These two sections get no fold button on the phone and stay open.
    const bool fixed = key == u"current" || (key == u"story" && title == u"First Flight");
    if (phone_layout() && !fixed) {
        QString text = title;
        // The count appears only in the phone's fold, and a negative one is left out. Title
        // "Daily", count 3 and figure "2 left" read "Daily · 3 · 2 left".
        if (count >= 0) text += QStringLiteral(" · %1").arg(count);
        if (!figure.isEmpty()) text += QStringLiteral(" · ") + figure;
        TipButton* fold = Kit::button(text, Kit::tip(title, QStringLiteral("shows or folds this section.")), QStringLiteral("toggle"));
        fold->setObjectName(QStringLiteral("Fold_") + key);
        fold->text_left = true;
        fold->setCheckable(true);
        fold->setChecked(unfolded(key));
        fold->setMinimumHeight(int(Kit::TAP_PX));
        fold->setStyleSheet(QString());
        body->setVisible(unfolded(key));
        QPointer<QWidget> b(body);
        connect(fold, &QAbstractButton::toggled, this, [this, key, b](bool on) {
            // The fold is stored and stamped as already shown, and the body is switched directly,
            // so a toggle needs no repaint.
            set_unfolded(key, on);
            if (b) b->setVisible(on);
        });
        head = fold;
    } else if (figure.isEmpty()) {
        head = Kit::caps(title);
    } else {
        head = new QWidget();
        auto* row = KitBoxes::row(head, 8, QMargins());
        TipLabel* t = Kit::label(title, Pal::LABEL_PX);
        t->setTextFormat(Qt::PlainText);
        row->addWidget(t);
        TipLabel* f = Kit::label(figure, Pal::LABEL_PX);
        f->setObjectName(QStringLiteral("Figure"));
        f->setTextFormat(Qt::PlainText);
        tone(f, Pal::INK_300);
        if (!figure_tip.isEmpty()) f->setToolTip(Kit::tip(key == u"story" ? QStringLiteral("Deploy slots") : title, figure_tip));
        row->addWidget(f);
        row->addStretch(1);
    }
    // A fold button keeps the name it was given above; the other two forms are named here.
    head->setObjectName(head->objectName().isEmpty() ? QStringLiteral("Head_") + key : head->objectName());
    col->addWidget(head);
    col->addWidget(body);
    list_box_->addWidget(holder);
    heads_.insert(key, head);
    bodies_.insert(key, body);
    return into;
}

QWidget* QuestPanel::card(QVBoxLayout* into, const Dict& entry, const QString& section_key)
{
    ++cards_built_;
    return QuestCard::build(*this, into, entry, section_key);
}

void QuestPanel::register_card(const QString& id, const Card& card, const Dict& entry)
{
    // From here on board_value no longer counts this entry as new.
    seen_.insert(id);
    // When an id is registered twice, the earlier card is hidden and the later one takes its place
    // in cards_.
    if (auto it = cards_.find(id); it != cards_.end() && it->card) it->card->hide();
    cards_.insert(id, card);
    const QString label = entry.get_text(QStringLiteral("label"));
    const QString tone_name = entry.get_text(QStringLiteral("tone"));
    journal_rows_ << Dict{{"id", id},
                          {"label", label.isEmpty() ? QStringLiteral("Quest") : label},
                          {"text", entry.get_text(QStringLiteral("text"))},
                          {"count", entry.get_bool(QStringLiteral("done")) ? QStringLiteral("Complete")
                                                                           : QuestEntries::group_digits(entry.get_text(QStringLiteral("count")))},
                          {"weekly_reset", entry.get_text(QStringLiteral("weekly_reset"))},
                          {"tone", tone_name.isEmpty() ? QColor(Pal::PEARL).name() : tone_name},
                          {"state", QuestEntries::display_state(entry)}};
}

void QuestPanel::state_line(QVBoxLayout* into, const QString& text)
{
    TipLabel* l = Kit::label(text, Pal::BODY_PX);
    l->setObjectName(QStringLiteral("StateLine"));
    // Plain text keeps characters such as angle brackets in the message from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    tone(l, Pal::INK_200);
    into->addWidget(l);
}

void QuestPanel::set_unfolded(const QString& key, bool on)
{
    // An unstored section reads as false, so the contains test lets a first explicit fold be
    // recorded as well.
    if (open_.get_bool(key) == on && open_.contains(key)) return;
    open_.insert(key, on);
    // A fold the player or the journal opened is what the sheet shows already.
    if (building_ || stamp_.isEmpty()) return;
    last_.open = open_;
    stamp_ = _stamp_text();
}

const QuestPanel::Card* QuestPanel::card_of(const QString& id) const
{
    // Gives null for an empty id, an id without a card, or a card widget that is gone. The pointer
    // leads into cards_, so it must not be kept beyond the next change of that map, such as a
    // repaint.
    if (id.isEmpty()) return nullptr;
    const auto it = cards_.constFind(id);
    return it == cards_.constEnd() || !it->card ? nullptr : &it.value();
}
