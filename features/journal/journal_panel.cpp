/*
 * Keeps the journal's frame, the latest snapshot and the replies, and rebuilds the open tab's body
 * when what it shows has changed. refresh joins the data the tabs read into a stamp and paints
 * only if that text differs from the last one; clearing the stamp forces a paint. _paint notes
 * what is now seen, updates the tab strips and their dots, empties the body and lets the tab's
 * painter fill it. The frame has a desk and a phone form, and the strips move between the column
 * and the title row to suit. Steps that need settled sizes wait a frame through _later.
 */
#include "journal/journal_panel.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "journal/journal_alerts_tab.h"
#include "journal/journal_bounties_tab.h"
#include "journal/journal_combat_tab.h"
#include "journal/journal_crafts_tab.h"
#include "journal/journal_collection_tab.h"
#include "journal/journal_contracts_tab.h"
#include "journal/journal_factions_tab.h"
#include "journal/journal_hiscores_tab.h"
#include "journal/journal_leaders_tab.h"
#include "journal/journal_library_tab.h"
#include "journal/journal_mapping_tab.h"
#include "journal/journal_log_tab.h"
#include "journal/journal_losses_tab.h"
#include "journal/journal_loot_tab.h"
#include "journal/journal_polls_tab.h"
#include "journal/journal_tab.h"
#include "journal/journal_tabs.h"
#include "journal/journal_trade_tab.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_button.h"
#include "kit/flow_box.h"
#include "kit/kit_side_nav.h"
#include "kit/kit_tabs.h"
#include "kit/palette.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "kit/ui_guard.h"
#include "kit/elide_label.h"
#include "art/tip_parts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The time source of now() when no clock is set: milliseconds since the first call, so it starts
// near 0 and never jumps with the system time.
QElapsedTimer& run_clock()
{
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t;
}

// A thin upright rule between the side navigation and the body.
class UprightRule : public QWidget {
public:
    UprightRule()
    {
        setObjectName(QStringLiteral("NavRule"));
        setFixedWidth(1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Kit::hairline());
    }
};

// Empties a layout, nested ones included. Widgets are hidden at once but deleted later, because
// the repaint may have been started by a signal from one of them. The keep widget is only hidden
// and moved to keep_parent, so it outlives the body it sat in.
void empty_layout(QLayout* box, QWidget* keep, QWidget* keep_parent)
{
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            if (w == keep) {
                w->hide();
                w->setParent(keep_parent);
            } else {
                w->hide();
                w->setParent(nullptr);
                w->deleteLater();
            }
        } else if (QLayout* l = item->layout()) {
            empty_layout(l, keep, keep_parent);
        }
        // For a widget this frees just the layout's entry; for a nested layout the item is the
        // layout itself, which is empty by now.
        delete item;
    }
}

QString log_text(const QList<JournalLogRow>& rows)
{
    QString s;
    for (const JournalLogRow& r : rows) {
        // The separator keeps text and count apart: without it the text a1 with count 2 and the
        // text a with count 12 would both give a12.
        s += r.text;
        s += QChar(0x1e);
        s += QString::number(r.count);
        s += r.error ? u'e' : u'-';
    }
    return s;
}

// Refits a label to its whole text at each font change.
class WholeText : public QObject {
public:
    // The label is the parent, so this object goes when the label does. The column's widgets are
    // held by guarded pointers, as they may be deleted earlier.
    WholeText(QLabel* label, const QList<QWidget*>& column) : QObject(label), label_(label)
    {
        for (QWidget* w : column) column_ << w;
        label->installEventFilter(this);
        fit();
    }
    void fit()
    {
        // The text width plus the label's own margins plus 2 to spare: a text of 80 in a label 100
        // wide with 90 of content needs 80 + 10 + 2 = 92.
        const int need = JournalPanel::text_width(label_) + label_->width() - label_->contentsRect().width() + 2;
        const int have = std::max(label_->minimumWidth(), label_->width());
        // A wide enough label isn't enough to stop here: the minimum has to cover the need too, or
        // the layout could squeeze the label later.
        if (need <= have && label_->minimumWidth() >= need) return;
        const int w = std::max(need, label_->minimumWidth());
        // A label with a maximum width of its own gets both limits moved, so that the old maximum
        // doesn't hold it back.
        if (label_->maximumWidth() < QWIDGETSIZE_MAX) label_->setFixedWidth(w);
        else label_->setMinimumWidth(w);
        // The rest of the column is raised to the same width to stay in line. Widths only grow
        // here; a smaller font doesn't shrink them.
        for (const QPointer<QWidget>& c : column_)
            if (c && c->minimumWidth() < w) c->setMinimumWidth(w);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::Show || e->type() == QEvent::Polish) fit();
        return false;
    }

private:
    QLabel* label_;
    QList<QPointer<QWidget>> column_;
};

}  // namespace

void JournalPanel::keep_whole(QLabel* label, const QList<QWidget*>& column)
{
    if (label) new WholeText(label, column);
}

JournalPanel::JournalPanel(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("JournalPanel"));
    set_box(Kit::frame_box(true));
    desk_ = !Kit::phone();
    // The tab table: one painter per key.
    auto own = [this](std::unique_ptr<JournalTab> t) {
        JournalTab* raw = t.get();
        tabs_owned_.push_back(std::move(t));
        return raw;
    };
    painters_.insert(QStringLiteral("alerts"), own(std::make_unique<JournalAlertsTab>()));
    painters_.insert(QStringLiteral("log"), own(std::make_unique<JournalLogTab>()));
    painters_.insert(QStringLiteral("losses"), own(std::make_unique<JournalLossesTab>()));
    painters_.insert(QStringLiteral("loot"), own(std::make_unique<JournalLootTab>()));
    painters_.insert(QStringLiteral("trade"), own(std::make_unique<JournalTradeTab>()));
    painters_.insert(QStringLiteral("bounties"), own(std::make_unique<JournalBountiesTab>()));
    painters_.insert(QStringLiteral("combat"), own(std::make_unique<JournalCombatTab>()));
    painters_.insert(QStringLiteral("crafts"), own(std::make_unique<JournalCraftsTab>()));
    painters_.insert(QStringLiteral("polls"), own(std::make_unique<JournalPollsTab>()));
    painters_.insert(QStringLiteral("leaders"), own(std::make_unique<JournalLeadersTab>()));
    painters_.insert(QStringLiteral("contracts"), own(std::make_unique<JournalContractsTab>()));
    painters_.insert(QStringLiteral("mapping"), own(std::make_unique<JournalMappingTab>()));
    painters_.insert(QStringLiteral("library"), own(std::make_unique<JournalLibraryTab>()));
    painters_.insert(QStringLiteral("factions"), own(std::make_unique<JournalFactionsTab>()));
    {
        // These two tabs are also kept by their own type, because the panel calls more than paint
        // on them: ask, apply, clear and flags.
        auto c = std::make_unique<JournalCollectionTab>();
        collection_ = c.get();
        painters_.insert(QStringLiteral("collection"), own(std::move(c)));
        auto h = std::make_unique<JournalHiscoresTab>();
        hiscores_ = h.get();
        painters_.insert(QStringLiteral("hiscores"), own(std::move(h)));
    }
    _build_frame();
    hide();
    // A press outside the focused field releases it (so snapshots repaint again).
    qApp->installEventFilter(this);
}

// Defined where JournalTab is a complete type, which the unique pointers in tabs_owned_ need to
// delete their tabs.
JournalPanel::~JournalPanel() = default;

qint64 JournalPanel::now() const { return clock ? clock() : run_clock().elapsed(); }

void JournalPanel::_later(std::function<void()> fn)
{
    // The call may come after the panel is gone; the guarded pointer then turns it into nothing.
    // That is what allows callers to capture this.
    QPointer<JournalPanel> self(this);
    engine::FrameLoop::instance().next_frame([self, fn = std::move(fn)] {
        if (self) fn();
    });
}

// ---------------------------------------------------------------- the frame

void JournalPanel::_build_frame()
{
    column_ = KitBoxes::column(this, 8, QMargins(18, 14, 18, 14));

    title_row_ = new QWidget();
    title_row_->setObjectName(QStringLiteral("TitleRow"));
    title_box_ = KitBoxes::row(title_row_, 10, QMargins());
    title_ = Kit::caps_title(QStringLiteral("Journal"));
    title_->setObjectName(QStringLiteral("Title"));
    title_box_->addWidget(title_, 1);
    close_ = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel"), QStringLiteral("Esc")),
                         QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close_->setObjectName(QStringLiteral("Close"));
    close_->setMinimumSize(34, 34);
    Kit::bind_workspace_title_close(close_, this, [this] {
        hide();
        Q_EMIT closed();
    });
    title_box_->addWidget(close_, 0, Qt::AlignVCenter);
    column_->addWidget(title_row_);

    QStringList names, tips;
    for (const JournalTabs::Head& h : JournalTabs::heads(desk_)) {
        names << h.name;
        tips << JournalTabs::head_tip(h);
    }
    heads_ = Kit::tabs(names, tips);
    heads_->setObjectName(QStringLiteral("JournalHeads"));
    heads_->setFocusPolicy(Qt::NoFocus);
    // Both signals are needed. When open_tab hands over to the quests, the strip can stand on a
    // head whose tab isn't open, and another click there changes no index. If one click raises
    // both, the second finds tab_ already in that head and stops in _head_pick.
    connect(heads_, &QTabBar::tabBarClicked, this, [this](int i) { _head_pick(i); });
    connect(heads_, &QTabBar::currentChanged, this, [this](int i) { _head_pick(i); });
    column_->addWidget(heads_);

    // One strip for each phone head, made in either form and in the order of phone_heads().
    // _sub_pick, _sync_tabs and _sync_mapping_tip use the same index, so the order must match.
    for (int i = 0; i < 4; ++i) {
        const JournalTabs::Head& h = JournalTabs::phone_heads().at(i);
        QStringList sub_names, sub_tips;
        for (const QString& k : h.tabs) {
            sub_names << JournalTabs::title(k);
            sub_tips << JournalTabs::tip(k);
        }
        TipTabs* s = Kit::sub_tabs(sub_names, sub_tips);
        s->setObjectName(QStringLiteral("JournalSub") + h.name);
        s->setFocusPolicy(Qt::NoFocus);
        // Read before the phone size is set, so that _sync_groups can go back to it. A font sized
        // in points gives -1, which the px > 0 test there leaves alone.
        sub_px_ = s->font().pixelSize();
        if (Pal::new_look() && Kit::phone()) {
            QFont f = s->font();
            f.setPixelSize(Kit::PHONE_SUB_TAB_PX);
            s->setFont(f);
        }
        s->hide();
        connect(s, &QTabBar::tabBarClicked, this, [this, i](int j) { _sub_pick(i, j); });
        connect(s, &QTabBar::currentChanged, this, [this, i](int j) { _sub_pick(i, j); });
        subs_[size_t(i)] = s;
        column_->addWidget(s);
    }

    content_ = new QWidget();
    content_->setObjectName(QStringLiteral("JournalContent"));
    auto* row = KitBoxes::row(content_, 12, QMargins());
    nav_ = KitSideNav::make(QStringLiteral("Category"), Array(), [this](const QString& id) { open_tab(id); }, NAV_W);
    nav_->setObjectName(QStringLiteral("JournalNav"));
    row->addWidget(nav_);
    nav_rule_ = new UprightRule();
    row->addWidget(nav_rule_);
    body_ = Kit::scroll_body(content_);
    body_->setObjectName(QStringLiteral("JournalBody"));
    body_box_ = qobject_cast<QVBoxLayout*>(body_->layout());
    body_box_->setSpacing(8);
    body_box_->setAlignment(Qt::AlignTop);
    // Kit::scroll_body returns the inner widget, so the scroll area is found by walking up its
    // parents. The lines after the loop count on one being found.
    for (QWidget* w = body_->parentWidget(); w; w = w->parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(w)) {
            scroll_ = s;
            break;
        }
    scroll_->setObjectName(QStringLiteral("JournalScroll"));
    // A resize of the scroll area refits the card grids through eventFilter, without a repaint.
    scroll_->installEventFilter(this);
    row->setStretchFactor(scroll_, 1);
    nav_->setVisible(desk_);
    nav_rule_->setVisible(desk_);
    column_->addWidget(content_, 1);

    status_ = StatusLine::make(this);
    status_->setObjectName(QStringLiteral("JournalStatus"));
    status_->clear();
    // The frame has no settled size during construction, so the phone fit waits for the next
    // frame.
    _later([this] { _fit_phone(); });
}

void JournalPanel::_sync_groups()
{
    const bool phone = Kit::phone();
    // isHidden reads the widget's own flag. isVisible would be false for all children while the
    // panel itself is hidden.
    if (nav_->isHidden() == !phone) nav_->setVisible(!phone);
    if (nav_rule_->isHidden() == !phone) nav_rule_->setVisible(!phone);
    // The rest runs only when the form has changed between desk and phone.
    if (desk_ == !phone) return;
    desk_ = !phone;
    // Removing and adding tabs changes the current index and raises currentChanged; the flag keeps
    // _head_pick from opening a tab because of it.
    retitling_ = true;
    while (heads_->count() > 0) heads_->removeTab(0);
    const QList<JournalTabs::Head>& hs = JournalTabs::heads(desk_);
    for (int i = 0; i < hs.size(); ++i) {
        heads_->addTab(hs.at(i).name);
        heads_->setTabToolTip(i, JournalTabs::head_tip(hs.at(i)));
    }
    heads_->setCurrentIndex(std::max(0, JournalTabs::head_of(desk_, tab_)));
    retitling_ = false;
    // The new tabs start without dots, so the record of lit ones has to go too. Otherwise _set_dot
    // would take them for lit and leave them dark.
    dots_.remove(heads_);
    Kit::_queue_tab_fit(heads_);
    // The phone's sub-tab size.
    for (TipTabs* sub : subs_) {
        QFont f = sub->font();
        const int px = phone && Pal::new_look() ? Kit::PHONE_SUB_TAB_PX : sub_px_;
        if (f.pixelSize() != px && px > 0) {
            f.setPixelSize(px);
            sub->setFont(f);
        }
    }
    // The body is laid out differently in each form, so the next refresh has to paint even with
    // the same data.
    stamp_.clear();
    if (isVisible()) _later([this] { refresh(snap_); });
}

void JournalPanel::_fit_phone()
{
    _sync_groups();
    // Queued before the early return, so the sub-tabs are looked at again after each fit, also
    // when the heads stay where they are. A frame later the heads are in place and can be
    // measured.
    _later([this] { _fit_phone_subs(); });
    const bool phone = Kit::phone();
    const bool in_title = heads_->parentWidget() == title_row_;
    if (phone == in_title) return;
    if (phone) {
        column_->removeWidget(heads_);
        title_box_->insertWidget(1, heads_, 0, Qt::AlignVCenter);
        // In the title row the strip no longer sits in the column, so it is told which widgets are
        // its content: all in the column except the title row. The desk branch clears that list
        // again.
        QList<QWidget*> below;
        for (int i = 0; i < column_->count(); ++i)
            if (QWidget* w = column_->itemAt(i)->widget(); w && w != title_row_) below << w;
        KitTabs::set_content(heads_, below);
    } else {
        title_box_->removeWidget(heads_);
        column_->insertWidget(1, heads_);
        KitTabs::set_content(heads_, {});
    }
    // Qt hides a widget when its parent changes, so the strip has to be shown again after the
    // move.
    heads_->show();
}

void JournalPanel::_fit_phone_subs()
{
    const bool phone = Kit::phone();
    const bool heads_in_title = heads_->parentWidget() == title_row_;
    for (TipTabs* s : subs_) {
        const bool there = s->parentWidget() == title_row_;
        bool join = false;
        // A strip is considered for the title row only on a phone, while it is shown and the heads
        // are there already. In the other cases join stays false, which also sends a strip back to
        // the column.
        if (phone && !s->isHidden() && heads_in_title) {
            // Adds the least width of each shown neighbour and one gap for it. A strip of 150
            // beside a title of 90 and a button of 34, with gaps of 10, needs 150 + 100 + 44 = 294
            // and fits a row of 300.
            int need = s->minimumSizeHint().width();
            for (int i = 0; i < title_box_->count(); ++i) {
                QWidget* w = title_box_->itemAt(i)->widget();
                if (!w || w == s || w->isHidden()) continue;
                int least = w->minimumSizeHint().width();
                // A label may accept less width than its text takes. Counting the full text means
                // the strip joins only if the title stays whole.
                if (auto* l = qobject_cast<QLabel*>(w)) least = std::max(least, l->fontMetrics().horizontalAdvance(l->text()));
                need += least + title_box_->spacing();
            }
            join = need <= title_row_->width();
        }
        if (join && !there) {
            column_->removeWidget(s);
            title_box_->insertWidget(title_box_->indexOf(heads_) + 1, s, 0, Qt::AlignVCenter);
            s->show();
        } else if (!join && there) {
            // Read before the move, because the new parent affects visibility. Setting it again
            // restores what _sync_tabs had chosen.
            const bool shown = !s->isHidden();
            title_box_->removeWidget(s);
            // Placed by the index of the content, so the strip comes back right above the body.
            column_->insertWidget(column_->indexOf(content_), s);
            s->setVisible(shown);
        }
    }
}

void JournalPanel::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    // Several resizes within one frame lead to one fit. The flag falls before the fit runs, so a
    // resize caused by the fit itself is queued again and not lost.
    if (fit_due_) return;
    fit_due_ = true;
    _later([this] {
        fit_due_ = false;
        _fit_phone();
    });
}

bool JournalPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroll_ && event->type() == QEvent::Resize) fit_grids();
    const QEvent::Type t = event->type();
    if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) && isVisible()) {
        // The filter sits on the whole application, so presses from other windows arrive here too;
        // those on this panel or its children are passed on.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) UiGuard::release_outside(this, event);
    }
    return KitPanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------- picking

void JournalPanel::_head_pick(int index)
{
    if (retitling_) return;
    const QList<JournalTabs::Head>& hs = JournalTabs::heads(desk_);
    if (index < 0 || index >= hs.size()) return;
    // A click on the head of the open tab does nothing, so it doesn't throw the player back to
    // that head's first tab.
    if (hs.at(index).tabs.contains(tab_)) return;
    open_tab(JournalTabs::first_shown(hs.at(index), snap_.contains(QStringLiteral("library"))));
}

void JournalPanel::_sub_pick(int head, int index)
{
    if (retitling_) return;
    const QStringList& keys = JournalTabs::phone_heads().at(head).tabs;
    if (index < 0 || index >= keys.size()) return;
    if (keys.at(index) != tab_) open_tab(keys.at(index));
}

void JournalPanel::open_tab(const QString& tab, bool resume)
{
    // When the snapshot has a `board`, contracts are shown elsewhere: the panel asks for that and
    // leaves its own tab and visibility as they are.
    if (tab == QLatin1String("contracts") && snap_.value(QStringLiteral("board")).is_dict()) {
        Q_EMIT quests_asked(QStringLiteral("haven"));
        return;
    }
    if (tab != tab_ && review_ && review_->is_open()) review_->close(QStringLiteral("You left Bounties, so the review closed."));
    // Resuming the same tab keeps the stamp, so it is painted only if its data changed, and the
    // scroll position stays. Any other call clears both, and the tab is painted anew from the top
    // without drafts.
    if (!(resume && tab == tab_)) {
        stamp_.clear();
        painted_tab_.clear();
    }
    tab_ = tab;
    // Must come before refresh, which doesn't paint a hidden panel.
    show();
    const QString op = JournalTabs::request(tab);
    if (op == QLatin1String("collection")) collection_->ask().ask(now());
    if (op == QLatin1String("hiscores")) hiscores_->ask().ask(now());
    if (!op.isEmpty()) Q_EMIT order_asked(Dict{{"op", op}});
    refresh(snap_);
}

QString JournalPanel::workspace_tab(const QString& tab, const QString& group) const
{
    return JournalTabs::workspace_tab(tab, group, tab_, !Kit::phone(), snap_.contains(QStringLiteral("library")));
}

QString JournalPanel::workspace_group() const { return JournalTabs::workspace_group(tab_, desk_); }

// ---------------------------------------------------------------- marks

QSet<QString> JournalPanel::unread() { return marks_.unread(snap_, tab_, log_); }

bool JournalPanel::log_errors_unseen()
{
    // While the log is on screen its newest error counts as seen at once, so the answer is false
    // there.
    if (isVisible() && tab_ == QLatin1String("log")) marks_.see_log(log_);
    return marks_.log_errors_unseen(log_);
}

void JournalPanel::_set_dot(TipTabs* strip, int index, bool on)
{
    // Records which dots are lit, so that repeated calls with the same state don't touch the
    // strip.
    QSet<int>& lit = dots_[strip];
    if (lit.contains(index) == on) return;
    if (on)
        lit.insert(index);
    else
        lit.remove(index);
    Kit::tab_dot(strip, index, on);
}

void JournalPanel::_sync_tabs(const QSet<QString>& unread)
{
    // refresh compares the next set with this one to skip the work when no mark has changed.
    marked_ = unread;
    marked_set_ = true;
    _sync_groups();
    const int hi = JournalTabs::head_of(desk_, tab_);
    // Setting the index here only follows tab_; the flag stops the signal from being taken for a
    // pick by the player.
    retitling_ = true;
    if (hi >= 0 && heads_->currentIndex() != hi) heads_->setCurrentIndex(hi);
    retitling_ = false;
    for (int i = 0; i < 4; ++i) {
        const JournalTabs::Head& h = JournalTabs::phone_heads().at(i);
        TipTabs* s = subs_[size_t(i)];
        // A sub-tab strip is shown only on a phone, for the head that holds the open tab, and only
        // if there is more than one tab to choose from.
        const bool show = !desk_ && h.tabs.contains(tab_) && h.tabs.size() > 1;
        if (s->isHidden() == show) s->setVisible(show);
        bool any = false;
        for (int j = 0; j < h.tabs.size(); ++j) {
            const bool on = unread.contains(h.tabs.at(j));
            any = any || on;
            _set_dot(s, j, on);
        }
        // A head is dotted when at least one of its tabs is. On the desk the same strip carries
        // other heads, which the loop further down handles.
        if (!desk_) _set_dot(heads_, i, any);
        const int at = h.tabs.indexOf(tab_);
        if (show && at >= 0 && s->currentIndex() != at) {
            retitling_ = true;
            s->setCurrentIndex(at);
            retitling_ = false;
        }
    }
    if (!desk_) return;
    const QList<JournalTabs::Head>& hs = JournalTabs::desk_heads();
    for (int i = 0; i < hs.size(); ++i) {
        bool any = false;
        for (const QString& k : hs.at(i).tabs) any = any || unread.contains(k);
        _set_dot(heads_, i, any);
    }
    // head_of gives a negative index when no head holds the tab; the first head then fills the
    // side list.
    const JournalTabs::Head& head = hs.at(std::max(0, hi));
    Array items;
    for (const QString& k : head.tabs) {
        const bool on = unread.contains(k);
        items.append(Var(Dict{{"id", k},
                              {"label", JournalTabs::title(k)},
                              {"count", on ? QStringLiteral("new") : QString()},
                              {"tip", JournalTabs::tip(k) + (on ? QStringLiteral(" Something here is new.") : QString())}}));
    }
    // The items are compared as text, so the side list is rebuilt only when a title, a mark or a
    // tip has changed.
    const QString text = engine::json::write_text(Var(items));
    if (text != nav_text_) {
        nav_text_ = text;
        nav_->set_items(items);
    }
    if (nav_->selected() != tab_) nav_->select(tab_);
    if (ElideLabel* t = nav_->title_label(); t && t->text() != head.nav) {
        t->setText(head.nav);
        t->setToolTip(head.nav);
    }
}

// ---------------------------------------------------------------- refresh and paint

const QString& JournalPanel::_part(int i, const Var& v)
{
    // Each part of the stamp has its slot, found by its position. While the slot's value is still
    // the same one, its text is used again, so a long list is written out only after a change. The
    // result refers into parts_, which a later resize may move, so the caller copies it at once.
    if (parts_.size() <= i) parts_.resize(i + 1);
    Part& p = parts_[i];
    if (p.set && v.same(p.value)) return p.text;
    p.value = v;
    p.text = engine::json::write_text(v);
    p.set = true;
    return p.text;
}

bool JournalPanel::_stamp_changed()
{
    QString s;
    s.reserve(stamp_.size() + 16);
    int i = 0;
    const QChar sep(0x1f);
    auto add = [&](const Var& v) {
        s += _part(i++, v);
        s += sep;
    };
    auto addt = [&](const QString& t) {
        s += t;
        s += sep;
    };
    addt(tab_);
    // The log counts only while its tab is open, so a new log line doesn't repaint the other tabs.
    addt(tab_ == QLatin1String("log") ? log_text(log_) : QString());
    for (const char* k : {"contracts", "mapping", "losses", "loot", "trade", "bounties"}) add(snap_.value(QLatin1String(k)));
    add(leaders_.value(QStringLiteral("boards")));
    add(snap_.value(QStringLiteral("leaders")));
    add(leaders_.value(QStringLiteral("pinnacle")));
    // The number of rows is enough here, because apply_combat clears the stamp on each reply.
    addt(QString::number(combat_.size()));
    add(Var(crafts_));
    addt(crafts_got_ ? QStringLiteral("1") : QStringLiteral("0"));
    const bool on_collection = tab_ == QLatin1String("collection");
    // Off this tab an empty value holds the place, so the parts after it keep their slot and their
    // cached text. The hiscores below do the same.
    add(on_collection ? Var(collection_->kinds()) : Var());
    addt(on_collection ? collection_->flags(now()) : QString());
    const bool on_hiscores = tab_ == QLatin1String("hiscores");
    add(on_hiscores ? Var(hiscores_->boards_got()) : Var());
    add(on_hiscores ? Var(hiscores_->mine()) : Var());
    addt(on_hiscores ? hiscores_->flags(now()) : QString());
    addt(snap_.contains(QStringLiteral("library")) ? QStringLiteral("1") : QStringLiteral("0"));
    add(snap_.value(QStringLiteral("library")));
    add(snap_.value(QStringLiteral("alerts")));
    addt(JournalPollsTab::stamp(snap_, Kit::server_time()));
    add(snap_.value(QStringLiteral("factions")));
    addt(snap_.get_text(QStringLiteral("layer")));
    add(snap_.value(QStringLiteral("rift_storms")));
    // The balance matters on Bounties alone; elsewhere earning or spending Scrip causes no
    // repaint.
    addt(tab_ == QLatin1String("bounties") ? QString::number(snap_.get_int(QStringLiteral("scrip"))) : QStringLiteral("0"));
    // The main storm list is part of the stamp only when its first row is a front. Being optional
    // it comes last, where leaving it out shifts no other slot.
    const Var& storms = snap_.value(QStringLiteral("storms"));
    if (storms.is_array() && !storms.array().isEmpty() && storms.array().first().has(QStringLiteral("front")) &&
        storms.array().first().has(QStringLiteral("regions")))
        add(storms);
    if (s == stamp_) return false;
    stamp_ = s;
    return true;
}

void JournalPanel::refresh(const Dict& snap)
{
    snap_ = snap;
    // Checked before the early returns, so a pending result is settled also while the panel is
    // hidden or a field is being edited.
    post(wait_.check(snap_, now()));
    if (!isVisible()) {
        // The result isn't needed, but the call is: the first look at the losses and the loot sets
        // what counts as seen, even if the panel hasn't been opened.
        marks_.unread(snap_, tab_, log_);
        return;
    }
    // A paint would delete the field the player is typing in. The snapshot is stored and the stamp
    // stays old, so the first refresh after the edit catches up.
    if (UiGuard::editing(this)) return;
    const QSet<QString> un = unread();
    if (!_stamp_changed()) {
        // The body is up to date, but alerts, polls or errors may have changed the marks, so the
        // strips are updated alone.
        if (!marked_set_ || un != marked_) _sync_tabs(un);
        return;
    }
    _paint();
}

void JournalPanel::set_log(const QList<JournalLogRow>& rows, bool repaint)
{
    log_ = rows;
    // The wait gets the new log even when no repaint is asked for.
    post(wait_.take_log(log_, now()));
    if (repaint) refresh(snap_);
}

void JournalPanel::_paint()
{
    // Scroll position and typed text carry over only when the same tab is painted again. open_tab
    // clears painted_tab_ to make this false.
    const bool same_tab = painted_tab_ == tab_;
    const int at = same_tab && scroll_ ? scroll_->verticalScrollBar()->value() : 0;
    // The painter creates new fields, so the typed text has to be taken from the old ones before
    // _clear_body drops them.
    drafts_ = Drafts();
    if (same_tab) {
        if (partner_field) drafts_.partner = partner_field->text();
        if (bounty_name_field) drafts_.bounty_name = bounty_name_field->text();
        if (bounty_amount_field) drafts_.bounty_amount = bounty_amount_field->text();
    }
    painted_tab_ = tab_;
    // Comes before unread() is taken: the log's mark doesn't look at which tab is open, so an
    // error would otherwise be marked as new on the very paint that shows it.
    if (tab_ == QLatin1String("losses") || tab_ == QLatin1String("loot")) marks_.see_list(snap_, tab_);
    if (tab_ == QLatin1String("log")) marks_.see_log(log_);
    _sync_tabs(unread());
    _later([this] { _fit_phone_subs(); });
    const bool status = desk_ || tab_ == QLatin1String("bounties") || tab_ == QLatin1String("polls");
    // The status line shows on the desk for each tab, on a phone only for Bounties and Polls.
    if (status_->isHidden() == status) status_->setVisible(status);
    _sync_mapping_tip(snap_);
    _clear_body();
    if (JournalTab* t = painters_.value(tab_)) t->paint(*this);
    ++paints_;
    _phone_top_empty();
    if (!same_tab) scroll_->verticalScrollBar()->setValue(0);
    if (at > 0) {
        // Once the new body has its height.
        _later([this, at] {
            if (scroll_) scroll_->verticalScrollBar()->setValue(at);
        });
    }
}

void JournalPanel::_phone_top_empty()
{
    // On a phone an empty state sits at the top of the body, with no least height.
    if (!Kit::phone()) return;
    for (QWidget* box : body_->findChildren<QWidget*>(QStringLiteral("EmptyState"))) {
        box->setMinimumHeight(0);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        if (auto* col = qobject_cast<QBoxLayout*>(box->layout()))
            for (int i = 0; i < col->count(); ++i) col->setAlignment(col->itemAt(i)->widget(), Qt::AlignHCenter | Qt::AlignTop);
    }
}

void JournalPanel::_clear_body()
{
    // The review box goes back to the panel instead of being deleted with the body. The field
    // pointers are reset right after, because the fields are now waiting to be deleted; a painter
    // that makes new ones sets them again.
    empty_layout(body_box_, review_, this);
    partner_field = nullptr;
    bounty_name_field = nullptr;
    bounty_amount_field = nullptr;
}

// ---------------------------------------------------------------- replies

void JournalPanel::apply_combat(const Dict& reply)
{
    combat_ = reply.get_array(QStringLiteral("rows"));
    // The stamp holds only the number of shots, so without this a reply with as many rows as
    // before wouldn't be painted.
    stamp_.clear();
    refresh(snap_);
}

void JournalPanel::apply_crafts(const Dict& reply)
{
    const Var& rows = reply.value(QStringLiteral("rows"));
    crafts_ = rows.is_array() ? rows.array() : Array();
    crafts_keep_ = reply.get_int(QStringLiteral("keep"));
    // Tells an empty reply from no reply yet; it is part of the stamp as well.
    crafts_got_ = true;
    stamp_.clear();
    refresh(snap_);
}

void JournalPanel::apply_leaders(const Dict& reply)
{
    Dict l;
    l.insert(QStringLiteral("boards"), Var(reply.get_dict(QStringLiteral("boards"))));
    l.insert(QStringLiteral("mine"), Var(reply.get_dict(QStringLiteral("mine"))));
    // Anything but a text becomes an empty name.
    l.insert(QStringLiteral("me"), Var(reply.value(QStringLiteral("me")).is_text() ? reply.get_text(QStringLiteral("me")) : QString()));
    l.insert(QStringLiteral("ranked"), Var(reply.get_dict(QStringLiteral("ranked"))));
    if (reply.contains(QStringLiteral("titans")) || reply.contains(QStringLiteral("dreads"))) {
        const Dict mine = reply.get_dict(QStringLiteral("mine"));
        // The player's own record is taken from `mine` when that has a `titan_rank`, and from
        // `charter_mine` otherwise.
        const Dict record = mine.contains(QStringLiteral("titan_rank")) ? mine : reply.get_dict(QStringLiteral("charter_mine"));
        l.insert(QStringLiteral("pinnacle"), Var(Dict{{"titans", Var(reply.get_array(QStringLiteral("titans")))},
                                                      {"dreads", Var(reply.get_array(QStringLiteral("dreads")))},
                                                      {"mine", Var(record)}}));
    } else {
        l.insert(QStringLiteral("pinnacle"), Var(Dict()));
    }
    leaders_ = l;
    stamp_.clear();
    refresh(snap_);
}

void JournalPanel::apply_collection(const Dict& reply)
{
    collection_->apply(reply);
    stamp_.clear();
    refresh(snap_);
}

void JournalPanel::apply_hiscores(const Dict& reply)
{
    hiscores_->apply(reply);
    stamp_.clear();
    refresh(snap_);
}

void JournalPanel::clear_collection()
{
    // Only forgets the data and the stamp; the next refresh does the painting.
    collection_->clear();
    stamp_.clear();
}

void JournalPanel::clear_hiscores()
{
    hiscores_->clear();
    stamp_.clear();
}

// Clears everything that belongs to one player: crafts, collection, hiscores, combat rows and the
// own entries in the leaders. The boards themselves stay.
void JournalPanel::clear_crafts()
{
    clear_collection();
    clear_hiscores();
    crafts_ = Array();
    crafts_keep_ = 0;
    crafts_got_ = false;
    // The next pilot sees neither this one's shots nor their "You" rows.
    combat_ = Array();
    leaders_.erase(QStringLiteral("mine"));
    leaders_.erase(QStringLiteral("me"));
    if (leaders_.contains(QStringLiteral("pinnacle"))) {
        // This is a copy, so it has to be put back after its `mine` part is emptied.
        Dict p = leaders_.get_dict(QStringLiteral("pinnacle"));
        if (!p.empty()) {
            p.insert(QStringLiteral("mine"), Var(Dict()));
            leaders_.insert(QStringLiteral("pinnacle"), Var(p));
        }
    }
    stamp_.clear();
}

// ---------------------------------------------------------------- refusals and the result wait

void JournalPanel::take_refused(const QString& op, const QString& reason) { post(wait_.take_refused(op, reason, now())); }

void JournalPanel::refuse(const QString& reason)
{
    if (!status_ || reason.isEmpty()) return;
    post(wait_.refuse(reason));
}

void JournalPanel::await_result(const QString& asked, const Dict& record)
{
    wait_.start(record, log_, now());
    status_->post(asked, QStringLiteral("info"));
}

void JournalPanel::post(const std::optional<JournalWait::Post>& p)
{
    if (!p || !status_) return;
    // The fields are emptied only if they still hold the bounty that went through, so a new one
    // typed meanwhile is left alone. The typed name is trimmed and put in lower case, so p->name
    // has to be in lower case to match. The amount is compared as text: a typed 0500 doesn't equal
    // 500.
    if (p->bounty_done && bounty_name_field && bounty_amount_field &&
        bounty_name_field->text().trimmed().toLower() == p->name &&
        bounty_amount_field->text().trimmed() == QString::number(p->amount)) {
        bounty_name_field->clear();
        bounty_amount_field->clear();
    }
    status_->post(p->text, p->kind);
}

// ---------------------------------------------------------------- workspace hooks

void JournalPanel::workspace_suspend()
{
    if (review_ && review_->is_open()) review_->close();
}

void JournalPanel::workspace_release()
{
    workspace_suspend();
    // Has to come before the review box is deleted below: it takes the box out of the body and
    // back to the panel, and spares it while doing so.
    _clear_body();
    if (review_) {
        review_->hide();
        review_->deleteLater();
        review_ = nullptr;
    }
    stamp_.clear();
    painted_tab_.clear();
    folds_.clear();
    wait_.end();
    status_->clear();
    _later([this] {
        if (scroll_) scroll_->verticalScrollBar()->setValue(0);
    });
}

// ---------------------------------------------------------------- shared painters

int JournalPanel::text_size(int px)
{
    // Any size is brought to one of three: up to 11 the label size, 12 and 13 the body size, and
    // from 14 the head size.
    if (px <= 11) return Pal::LABEL_PX;
    if (px <= 13) return Pal::BODY_PX;
    return Pal::HEAD_PX;
}

TipLabel* JournalPanel::line(const QString& text, const QColor& colour, int px)
{
    TipLabel* l = Kit::label(text, text_size(px));
    l->setObjectName(QStringLiteral("Line"));
    l->setWordWrap(true);
    l->setMinimumWidth(160);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The height of wrapped text depends on its width; this lets the layout ask for the height
    // that fits the width it gives.
    sp.setHeightForWidth(true);
    l->setSizePolicy(sp);
    QPalette p = l->palette();
    // An invalid colour stands for the default ink, which is INK_100 here and INK_200 in small.
    p.setColor(QPalette::WindowText, Kit::ink(colour.isValid() ? colour : Pal::INK_100));
    l->setPalette(p);
    body_box_->addWidget(l);
    return l;
}

TipLabel* JournalPanel::small(const QString& text, const QColor& colour, QWidget* parent)
{
    TipLabel* l = Kit::label(text, Pal::BODY_PX);
    l->setObjectName(QStringLiteral("Note"));
    l->setWordWrap(true);
    l->setMinimumWidth(160);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    l->setSizePolicy(sp);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Kit::ink(colour.isValid() ? colour : Pal::INK_200));
    l->setPalette(p);
    // Goes into the parent it was given, where line adds to the end of the panel's body.
    Kit::_add(parent, l);
    return l;
}

TipButton* JournalPanel::refresh_button(const QString& tip, QWidget* parent)
{
    TipButton* b = Kit::button(QStringLiteral("Refresh"), tip, QStringLiteral("quiet"));
    b->setObjectName(QStringLiteral("Refresh"));
    Kit::slim(b, Pal::LABEL_PX);
    if (parent && parent->layout()) {
        // In a box layout the button is centred in height; with any other parent Kit::_add places
        // it.
        if (auto* row = qobject_cast<QBoxLayout*>(parent->layout())) {
            row->addWidget(b, 0, Qt::AlignVCenter);
            return b;
        }
    }
    Kit::_add(parent, b);
    return b;
}

ElideLabel* JournalPanel::clipped(TipLabel* model)
{
    ElideLabel* l = TipParts::eliding(model);
    l->setProperty("may_elide", true);
    return l;
}

void JournalPanel::numeral_when_typed(QLineEdit* field)
{
    if (!field) return;
    // The font is remembered once, so an emptied field gets exactly its first font back.
    const QFont normal = field->font();
    auto apply = [field, normal](const QString& text) {
        QFont f = text.isEmpty() ? normal : Kit::numeral_font();
        // The numeral font takes over the field's size. A font sized in points gives -1 here, and
        // the body size is used instead.
        if (!text.isEmpty()) f.setPixelSize(normal.pixelSize() > 0 ? normal.pixelSize() : Pal::BODY_PX);
        if (field->font() != f) field->setFont(f);
    };
    apply(field->text());
    // With the field as context the connection ends when the field is deleted by a repaint.
    QObject::connect(field, &QLineEdit::textChanged, field, apply);
}

bool JournalPanel::narrow() const
{
    const double w = Kit::layout()[QStringLiteral("frame_short")].width();
    // A width of 0 means that the frame isn't known, and counts as not narrow.
    return w > 0 && w < NARROW_W;
}

double JournalPanel::room() const
{
    const int w = scroll_ ? scroll_->width() : 0;
    // Keeps 8 free, so a scroll area of 500 gives 492. Before it has a width, 460 is assumed.
    return w > 0 ? w - 8.0 : 460.0;
}

void JournalPanel::fit_grids()
{
    // The grids are looked up by object name; with a tab that has neither, nothing is found and
    // nothing happens.
    if (auto* grid = body_->findChild<QWidget*>(QStringLiteral("Boards"))) JournalLeadersTab::fit(*this, grid);
    if (auto* grid = body_->findChild<QWidget*>(QStringLiteral("FactionCards"))) JournalFactionsTab::fit(*this, grid);
}

void JournalPanel::set_fold(const QString& key, bool open)
{
    if (open)
        folds_.insert(key);
    else
        folds_.remove(key);
}

void JournalPanel::_sync_mapping_tip(const Dict& snap)
{
    const bool fronts = JournalMappingTab::fronts(snap);
    // The tip is rewritten only when the storms change between fronts and layer rows.
    if (fronts == mapping_tip_fronts_ || !subs_[0]) return;
    const QString tip = Kit::tip(QStringLiteral("Mapping"), fronts ? JournalMappingTab::TIP_FRONTS : JournalTabs::effect(QStringLiteral("mapping")));
    for (int i = 0; i < 4; ++i) {
        const int at = JournalTabs::phone_heads().at(i).tabs.indexOf(QStringLiteral("mapping"));
        if (at >= 0) subs_[size_t(i)]->setTabToolTip(at, tip);
    }
    mapping_tip_fronts_ = fronts;
}

QWidget* JournalPanel::chip_row(const QString& name)
{
    auto* bar = new QWidget();
    bar->setObjectName(name + QStringLiteral("Bar"));
    auto* row = KitBoxes::row(bar, 8, QMargins());
    auto* chips = new QWidget();
    chips->setObjectName(name);
    // Tells add_chip which of the two layouts the strip was built with, even if the form changes
    // before the next paint.
    chips->setProperty("flow", desk_);
    if (desk_) {
        new FlowBox(chips, 6, 6);
        QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
        sp.setHeightForWidth(true);
        chips->setSizePolicy(sp);
        row->addWidget(chips, 1);
    } else {
        auto* slide = new QScrollArea();
        slide->setObjectName(name + QStringLiteral("Slide"));
        slide->setFrameShape(QFrame::NoFrame);
        slide->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        slide->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        slide->setWidgetResizable(true);
        slide->setAutoFillBackground(false);
        slide->viewport()->setAutoFillBackground(false);
        chips->setAutoFillBackground(false);
        // The stretch at the end keeps the chips to the left, and add_chip counts on it being the
        // last item.
        KitBoxes::row(chips, 6, QMargins())->addStretch(1);
        slide->setWidget(chips);
        slide->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(slide, 1);
    }
    body_box_->addWidget(bar);
    return bar;
}

void JournalPanel::add_chip(QWidget* chips, KitButton* chip)
{
    if (!chips || !chips->layout()) return;
    if (chips->property("flow").toBool()) {
        chips->layout()->addWidget(chip);
        return;
    }
    auto* row = static_cast<QBoxLayout*>(chips->layout());
    // count() - 1 is the place just before the closing stretch, so chips stand in the order they
    // were added.
    row->insertWidget(row->count() - 1, chip);
    // The sliding strip is as tall as its chips.
    for (QWidget* w = chips->parentWidget(); w; w = w->parentWidget())
        if (auto* slide = qobject_cast<QScrollArea*>(w)) {
            // The size hint is right only after the style has been applied to the chip.
            chip->ensurePolished();
            // The current minimum is among the values, and setFixedHeight raises it, so the strip
            // only grows as chips are added. TAP_PX is the least height.
            slide->setFixedHeight(std::max({slide->minimumHeight(), chips->sizeHint().height(), chip->sizeHint().height(), chip->minimumHeight(), int(Kit::TAP_PX)}));
            break;
        }
}

void JournalPanel::repaint_now()
{
    stamp_.clear();
    refresh(snap_);
}

int JournalPanel::text_width(const QLabel* label)
{
    if (!label) return 0;
    // The rectangle is far larger than any label, so lines break only where the text itself
    // breaks, and the result is the width of the longest one.
    return label->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), int(label->alignment()) | Qt::TextExpandTabs, label->text()).width();
}
