// SkillsPanel: the frame, replies and snapshots, the presses and the workspace's calls. The
// layout, the live refresh and the list build are in skills_panel.layout.cpp.
#include "skills/skills_panel.h"

#include "art/pip_strip.h"
#include "engine/frame_loop.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_tabs.h"
#include "kit/palette.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "skills/queue_column.h"
#include "skills/rank_rows.h"
#include "skills/skill_looks.h"
#include "skills/skill_reviews.h"
#include "skills/use_rows.h"
#include "skills/wide_page.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using engine::Dict;
using engine::Var;

// press_ works directly on model_, and the row, review and queue helpers each get a reference to
// this panel while it is still being built. built_ turns true only once the frame exists, because
// the resize, show and width handlers test it before they plan a layout.
SkillsPanel::SkillsPanel(QWidget* parent)
    : KitPanel(parent),
      press_(model_),
      rank_rows_(std::make_unique<RankRows>(*this)),
      use_rows_(std::make_unique<UseRows>(*this)),
      wide_(std::make_unique<WidePage>(*this)),
      reviews_(std::make_unique<SkillReviews>(*this)),
      queue_(std::make_unique<QueueColumn>(*this))
{
    setObjectName(QStringLiteral("SkillsPanel"));
    set_box(Kit::frame_box(true));
    _build_frame();
    hide();
    built_ = true;
    engine::follow_ticks(tick_link_, true, this, [this](double delta) { tick(delta); });
    _build_list();
    _build_queue();
    _refresh_live();
}

// A chip row that has a parent is deleted by Qt along with it; without one nothing else owns it,
// so it is deleted here.
SkillsPanel::~SkillsPanel()
{
    // The chip row is kept detached while the families stand in their column.
    if (chips_ && !chips_->parent()) delete chips_.data();
}

// Makes the lasting parts once, from top to bottom: head, meters, role tabs, warning line, split
// and status line. The list and queue bodies start empty and are filled by _build_list and
// _build_queue.
void SkillsPanel::_build_frame()
{
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(18, 14, 18, 14);
    root_->setSpacing(GAP);

    // The head: title, Tiers, Reset, Help and the close button.
    head_ = new QWidget();
    head_box_ = KitBoxes::row(head_, 10, QMargins(), QStringLiteral("Head"));
    title_ = Kit::caps_title(QStringLiteral("Skills"));
    title_->setObjectName(QStringLiteral("Title"));
    head_box_->addWidget(title_, 1);
    tiers_ = Kit::button(QStringLiteral("Tiers"),
                         Kit::tip(QStringLiteral("Test tiers"),
                                  QStringLiteral("pick the Free, Basic or Premium tier; free while Corvan is in alpha.")),
                         QStringLiteral("quiet"), nullptr, QStringLiteral("hexagon"));
    tiers_->setObjectName(QStringLiteral("Tiers"));
    connect(tiers_, &QAbstractButton::clicked, this, [this] { Q_EMIT tiers_asked(); });
    head_box_->addWidget(tiers_);
    reset_ = Kit::button(QStringLiteral("Reset"), Kit::tip(QStringLiteral("Reset"), QStringLiteral("the one free reset.")),
                         QStringLiteral("danger"));
    reset_->setObjectName(QStringLiteral("Reset"));
    connect(reset_, &QAbstractButton::clicked, this, [this] { _press_reset(); });
    head_box_->addWidget(reset_);
    help_ = Kit::button(QStringLiteral("?"), Kit::tip(QStringLiteral("Help"), QStringLiteral("opens the Skills topic.")),
                        QStringLiteral("quiet"));
    help_->setObjectName(QStringLiteral("Help"));
    connect(help_, &QAbstractButton::clicked, this, [this] { Q_EMIT help_asked(help_topic()); });
    head_box_->addWidget(help_);
    close_ = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel"), QStringLiteral("Esc")),
                         QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close_->setObjectName(QStringLiteral("Close"));
    close_->setFixedSize(34, 34);
    Kit::bind_workspace_title_close(close_, this, [this] { close_panel(); });
    head_box_->addWidget(close_);
    root_->addWidget(head_);

    // The meters: the pool and the weekly mark.
    meters_ = new QWidget();
    auto* meters = KitBoxes::row(meters_, 14, QMargins(), QStringLiteral("Meters"));
    spend_ = Kit::label(QStringLiteral("XP to spend: 0"), Pal::BODY_PX);
    spend_->setObjectName(QStringLiteral("Spend"));
    meters->addWidget(spend_);
    week_caption_ = Kit::caps(QStringLiteral("This week"));
    week_caption_->setObjectName(QStringLiteral("WeekCaption"));
    week_caption_->setToolTip(Kit::tip(QStringLiteral("This week"),
                                       QStringLiteral("trickle and play XP since Monday 00:00 UTC against the full-rate mark.")));
    meters->addWidget(week_caption_);
    week_bar_ = Kit::bar(0, 1, Pal::SEA, nullptr, QStringLiteral("Week"));
    week_bar_->setObjectName(QStringLiteral("WeekBar"));
    meters->addWidget(week_bar_, 1);
    week_note_ = Kit::label(QString(), Pal::LABEL_PX);
    week_note_->setObjectName(QStringLiteral("WeekNote"));
    SkillLooks::tone(week_note_, Pal::INK_200);
    meters->addWidget(week_note_);
    root_->addWidget(meters_);

    // The role tabs.
    QStringList names;
    QStringList tips;
    for (const SkillModel::Role& r : SkillModel::roles()) {
        names << r.name;
        tips << Kit::tip(r.name, r.effect);
    }
    tabs_ = Kit::tabs(names, tips);
    tabs_->setObjectName(QStringLiteral("RoleTabs"));
    tabs_->setFocusPolicy(Qt::NoFocus);
    // Connected after the bar has its tabs, so an index change while it is being filled does not
    // reach _pick_tab before the list exists.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { _pick_tab(index); });
    root_->addWidget(tabs_);

    // The warning line.
    warn_ = new ElideLabel();
    warn_->setObjectName(QStringLiteral("Warning"));
    warn_->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX)));
    SkillLooks::tone(warn_, Pal::WARN);
    warn_->hide();
    root_->addWidget(warn_);

    // The split: families, the skill list and the queue column.
    split_ = new QWidget();
    split_box_ = KitBoxes::row(split_, 14, QMargins(), QStringLiteral("Split"));
    fam_col_ = new QWidget();
    fam_box_ = KitBoxes::column(fam_col_, 4, QMargins(), QStringLiteral("Families"));
    fam_box_->setAlignment(Qt::AlignTop);
    fam_col_->setFixedWidth(FAM_W);
    split_box_->addWidget(fam_col_);
    list_ = Kit::scroll_body(split_);
    list_->setObjectName(QStringLiteral("SkillList"));
    list_box_ = qobject_cast<QVBoxLayout*>(list_->layout());
    list_box_->setSpacing(4);
    list_box_->setAlignment(Qt::AlignTop);
    list_scroll_ = KitBoxes::scroll_of(list_);
    if (list_scroll_) list_scroll_->setObjectName(QStringLiteral("SkillScroll"));
    split_box_->setStretchFactor(list_scroll_, 1);
    queue_col_ = new QWidget();
    auto* qcol = KitBoxes::column(queue_col_, 6, QMargins(), QStringLiteral("QueueColumn"));
    queue_col_->setFixedWidth(QUEUE_W);
    queue_head_ = new QWidget();
    auto* qhead = KitBoxes::row(queue_head_, 8, QMargins(), QStringLiteral("QueueHead"));
    qhead->addWidget(Kit::caps(QStringLiteral("Queue")));
    queue_count_ = Kit::label(QString(), Pal::LABEL_PX);
    queue_count_->setObjectName(QStringLiteral("QueueCount"));
    SkillLooks::tone(queue_count_, Pal::INK_300);
    qhead->addWidget(queue_count_, 1);
    clear_ = Kit::button(QStringLiteral("Clear"), QString(), QStringLiteral("quiet"), nullptr, QStringLiteral("trash"));
    clear_->setObjectName(QStringLiteral("Clear"));
    // Clearing is a queue_set press with an empty id list, so it obeys the same one-press rule as
    // the other presses.
    connect(clear_, &QAbstractButton::clicked, this, [this] { _ask(QStringLiteral("queue_set"), QString(), {}); });
    qhead->addWidget(clear_);
    qcol->addWidget(queue_head_);
    queue_list_ = Kit::scroll_body(queue_col_);
    queue_list_->setObjectName(QStringLiteral("QueueList"));
    queue_box_ = qobject_cast<QVBoxLayout*>(queue_list_->layout());
    queue_box_->setSpacing(4);
    queue_box_->setAlignment(Qt::AlignTop);
    queue_scroll_ = KitBoxes::scroll_of(queue_list_);
    split_box_->addWidget(queue_col_);
    root_->addWidget(split_, 1);
    KitTabs::set_content(tabs_, {warn_, split_});

    // The family chips, kept detached until the families are chips.
    chips_ = new QWidget();
    chips_->setObjectName(QStringLiteral("FamilyChips"));
    new FlowBox(chips_, 6, 6);

    status_ = StatusLine::make(nullptr);
    status_->setObjectName(QStringLiteral("Status"));
    root_->addWidget(status_);
    status_->hide();
}

// ---------------------------------------------------------------- seam: replies and snapshots

void SkillsPanel::apply_reply(const Dict& reply)
{
    // The order matters: the poll count is settled first, then the model takes the reply, and only
    // then can after_reply compare the press signature with the new state.
    const bool was_poll = press_.count_reply();
    const SkillModel::Reply r = model_.take_reply(reply);
    // Done even while the panel is hidden, and before any rebuild below, so an outdated review is
    // closed and not carried into new rows.
    reviews_->sync_open();
    if (r.switched) {
        // An armed Reset does not outlive the switch, so the next press cannot confirm something
        // armed before it.
        press_.disarm();
        if (isVisible()) _fit_layout();
    }
    const SkillPress::Out out = press_.after_reply(was_poll);
    for (const auto& [text, kind] : out.posts) status_->post(text, kind);
    if (isVisible()) _refresh_reply(r.rebuild);
}

// By doing, the rows are rebuilt only when the model calls for it and are otherwise refreshed in
// place; in the rank model every reply rebuilds the list and the queue.
void SkillsPanel::_refresh_reply(bool rebuild)
{
    if (rebuild || !by_doing()) {
        _build_list();
        _build_queue();
    }
    _refresh_live();
}

void SkillsPanel::apply_snapshot(const Dict& snap)
{
    const SkillModel::Snap s = model_.take_snapshot(snap);
    // Asks for the skills again only when the head moved while the rank sheet is on screen, not
    // cached and with a view loaded; a waiting press holds the request back. asked_head is set
    // before the signal, so a slot that runs at once finds it current.
    if (s.head_moved && isVisible() && !cached_ && !by_doing() && !press_.waiting() && model_.has_view()) {
        model_.asked_head = model_.block_head();
        Q_EMIT order_asked(Dict{{"op", "skills"}, {"hash", model_.hash}});
    }
    if (s.log_moved) {
        SkillPress::Out out = press_.read_log();
        out.add(press_.read_result());
        _after(out);
    }
    if (isVisible() && model_.rev != rows_at_.first) _refresh_live();
}

// The leading "! " marks a warning and is cut before posting, so "! Closed." shows as "Closed."; a
// text left empty posts nothing.
void SkillsPanel::refuse(const QString& reason)
{
    QString text = reason;
    if (text.startsWith(QLatin1String("! "))) text = text.mid(2);
    if (!text.isEmpty()) status_->post(text, QStringLiteral("warn"));
}

void SkillsPanel::poll_refused(const QString& op) { _after(press_.poll_refused(op)); }

// Posts and the Reset button are handled even while the panel is hidden; the rest waits, since
// opening refreshes it. An ended press needs the live refresh so that every row leaves its waiting
// look; otherwise only the warning line is updated.
void SkillsPanel::_after(const SkillPress::Out& out, bool rebuild_queue)
{
    for (const auto& [text, kind] : out.posts) status_->post(text, kind);
    if (out.arm_out) _sync_reset();
    if (!isVisible()) return;
    if (out.ended) {
        if (rebuild_queue) _build_queue();
        _refresh_live();
    } else {
        _show_warn();
    }
}

// ---------------------------------------------------------------- presses

void SkillsPanel::_ask(const QString& kind, const QString& id, const QStringList& ids)
{
    SkillPress::Out out;
    const Dict op = press_.ask(kind, id, ids, &out);
    // An empty request means nothing may be pressed now, for instance while another press waits,
    // so nothing is sent or redrawn.
    if (op.empty()) return;
    cached_ = false;
    for (const auto& [text, k] : out.posts) status_->post(text, k);
    Q_EMIT order_asked(op);
    _build_queue();
    _refresh_live();
}

// In the rank model Reset takes two presses: the first arms it, and a second sends the request if
// it is still armed and reset_why gives no objection. It is disarmed before the request, so a
// further reset has to be armed anew.
void SkillsPanel::_press_reset()
{
    if (by_doing()) return;
    if (press_.armed() && press_.reset_why().isEmpty()) {
        press_.disarm();
        _ask(QStringLiteral("reset"), QString());
        return;
    }
    press_.press_reset();
    _sync_reset();
}

// press_ is ticked even while the panel is hidden, so a waiting press can still time out. While
// shown, frame times add up in tick_ until they reach 1.0: at 0.25 a frame, every fourth frame
// refreshes. A time-out redraws at once and leaves tick_ as it was.
void SkillsPanel::tick(double delta)
{
    const bool shown = isVisible();
    const SkillPress::Out out = press_.tick(delta, shown);
    if (out.timed_out) {
        if (shown) {
            _build_queue();
            _refresh_live();
        }
        return;
    }
    if (!shown) return;
    if (out.arm_out) _sync_reset();
    tick_ += delta;
    if (tick_ >= 1.0) {
        tick_ = 0.0;
        _refresh_live();
    }
}

// ---------------------------------------------------------------- opening and the workspace

void SkillsPanel::open_panel(bool resume)
{
    cached_ = false;
    // Resuming keeps the rows, the status line and the last answer. After workspace_release the
    // rows are gone, so even a resume takes the full opening below.
    const bool resumed = resume && !released_;
    show();
    raise();
    if (resumed) {
        _fit_layout();
        _build_queue();
        _refresh_live();
        return;
    }
    released_ = false;
    // A press still waiting keeps its warning and status line; otherwise those of the last visit
    // are cleared.
    if (!press_.waiting()) {
        press_.clear_answer();
        status_->clear();
    }
    press_.disarm();
    ++model_.rev;
    _fit_layout();
    _build_list();
    _build_queue();
    _refresh_live();
}

// Hides and suspends before the signal, so slots of closed find the review gone and Reset at rest.
void SkillsPanel::close_panel()
{
    hide();
    workspace_suspend();
    Q_EMIT closed();
}

// Leaves a waiting press alone: its request is already out, and tick and the replies go on
// settling it.
void SkillsPanel::workspace_suspend()
{
    press_.disarm();
    reviews_->drop();
    _sync_reset();
}

// A visible panel is only suspended and keeps its rows. Otherwise the row records are cleared
// before their widgets go, and released_ makes the next open_panel rebuild everything.
void SkillsPanel::workspace_release()
{
    cached_ = false;
    workspace_suspend();
    if (isVisible()) return;
    released_ = true;
    rows_.clear();
    _empty(list_box_);
    _empty(queue_box_);
}

// Negative widths count as 0, so -20 after 0 changes nothing. A new width is stored even before
// the frame is built, but plans a layout only afterwards.
void SkillsPanel::set_workspace_width(double width)
{
    const double w = std::max(0.0, width);
    if (w == workspace_width_) return;
    workspace_width_ = w;
    if (built_) _fit_later();
}

void SkillsPanel::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    if (built_) _fit_later();
}

void SkillsPanel::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    if (built_) _fit_later();
}

// Joins several causes into one pass: opening can bring both a show and a resize event, and
// fit_due_ lets only the first plan the work. The panel may be gone when it runs, hence the guard.
// The flag is cleared before the layout, so a resize caused by the layout itself can plan another
// pass.
void SkillsPanel::_fit_later()
{
    if (fit_due_) return;
    fit_due_ = true;
    engine::defer([guard = QPointer<SkillsPanel>(this)] {
        if (!guard) return;
        guard->fit_due_ = false;
        guard->_fit_layout();
        guard->_build_queue();
        guard->_refresh_live();
    });
}

// ---------------------------------------------------------------- small services

QColor SkillsPanel::pip_edge(bool open) { return PipStrip::edge(open); }

QString SkillsPanel::grouped(qint64 value) { return SkillModel::grouped(value); }

QString SkillsPanel::help_topic() const
{
    return by_doing() ? QStringLiteral("skills_by_doing") : QStringLiteral("skills");
}

ReviewBox* SkillsPanel::review() const { return reviews_->box(); }

QString SkillsPanel::warn_line() const
{
    if (by_doing()) return press_.warning;
    // isHidden() tells whether the label itself was hidden, so its text is still reported while
    // the whole panel is closed.
    return warn_->isHidden() ? QString() : warn_->text();
}

TipLabel* SkillsPanel::_state_line(const QString& text)
{
    TipLabel* l = Kit::label(text, Pal::BODY_PX);
    l->setObjectName(QStringLiteral("State"));
    l->setWordWrap(true);
    SkillLooks::tone(l, Pal::INK_200);
    list_box_->addWidget(l);
    return l;
}

// Goes from the last item to the first, so takeAt does not shift the indexes still to come. The
// queue head and the chip row stay, as they are made only once. Other widgets are hidden and
// detached at once, because deleteLater waits for the event loop and they would show until then.
// takeAt hands over the layout item, so it is deleted here.
void SkillsPanel::_empty(QVBoxLayout* box)
{
    if (!box) return;
    for (int i = box->count() - 1; i >= 0; --i) {
        QLayoutItem* item = box->itemAt(i);
        QWidget* w = item->widget();
        if (w && (w == queue_head_ || w == chips_.data())) continue;
        box->takeAt(i);
        if (w) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
}
