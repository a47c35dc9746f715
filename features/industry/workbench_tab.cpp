/*
 * Shows the stash's modules beside the picked one and turns picks into requests. Replies enter
 * through apply, which replaces reply_ and settles the picks; build draws from reply_ and the pick
 * fields, and a pick emits repaint_asked instead of changing widgets itself. A kit is spent in
 * steps: press_apply emits review_asked, the confirmed review calls send, and sent_ then blocks
 * module, line and kit picks until a reply or end_wait clears it. Point-mode messages are handed
 * to take_points, and build draws that mode on a separate path.
 */
#include "industry/workbench_tab.h"

#include "art/art.h"
#include "art/market_parts.h"
#include "art/module_lines.h"
#include "art/stash_sort.h"
#include "kit/kit_list_filter.h"
#include "industry/workbench_kits.h"
#include "industry/workbench_parts.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_button.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QCollator>
#include <QComboBox>
#include <QDateTime>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Position in the rising order of grades, so Rare gives 2. A grade outside the list gives 0 and
// sorts with Common.
int grade_rank(const QString& g)
{
    static const QStringList RANK{"Common", "Uncommon", "Rare", "Legendary", "Ultimate"};
    const int i = int(RANK.indexOf(g));
    return i < 0 ? 0 : i;
}

}  // namespace

// ---------------------------------------------------------------- the settings flag

bool WorkbenchTab::should_show() { return !engine::settings().get(SEEN); }

// Sets the flag that should_show reads inverted. The Got it button in build also sets dismissed_,
// which hides the introduction in this tab without relying on the setting.
void WorkbenchTab::mark_seen() { engine::settings().set(SEEN, true); }

// ---------------------------------------------------------------- messages and requests

void WorkbenchTab::ask_view()
{
    // The item key is sent only once something is picked; apply adopts the id of the item a reply
    // carries when nothing is. Unlike send, this leaves sent_ alone, so asking for a view does not
    // block the picks.
    Dict op{{"op", "workbench_view"}};
    if (!item_.isEmpty()) op.insert(QStringLiteral("item"), item_);
    Q_EMIT order_asked(op);
}

// Takes a reply in a fixed order. Point-mode messages leave first; then the old state is saved,
// reply_ is replaced, and the status message, the beat and the picks are worked out against the
// new reply.
void WorkbenchTab::apply(const Dict& reply)
{
    const QString type = reply.get_text(QStringLiteral("type"));
    if (reply.get_bool(QStringLiteral("point_mode")) || type == QLatin1String("workbench_quote") ||
        type == QLatin1String("workbench_candidate")) {
        take_points(reply);
        return;
    }
    points_.on = false;
    // This and the next line must run before reply_ and sent_ change: was_waiting tells whether an
    // application was open, and before holds the line wordings that the new reply overwrites.
    const bool was_waiting = sent_;
    const Dict before = picked_item();
    reply_ = reply;
    sent_ = false;
    QString refusal = reply.get_text(QStringLiteral("error"));
    const Var& ok = reply.value(QStringLiteral("ok"));
    // A false ok without an error counts as a refusal too, with the note as its text. A reply that
    // has no ok is not refused by this test.
    if (refusal.isEmpty() && ok.is_bool() && !ok.to_bool()) refusal = reply.get_text(QStringLiteral("note"));
    const QString note = reply.get_text(QStringLiteral("note"));
    // A refusal is posted when it ends a wait or differs from the last one kept, so repeated views
    // with the same error do not post it again. A note is posted only when it ends a wait.
    if (!refusal.isEmpty() && (was_waiting || refusal != refusal_)) Q_EMIT status_posted(refusal, QStringLiteral("warn"));
    else if (refusal.isEmpty() && was_waiting && !note.isEmpty()) Q_EMIT status_posted(note, QStringLiteral("ok"));
    refusal_ = refusal;
    const Dict item = reply.get_dict(QStringLiteral("item"));
    if (item_.isEmpty() && !item.get_text(QStringLiteral("id")).isEmpty()) item_ = item.get_text(QStringLiteral("id"));
    // The line an answered application changed shows its old wording for a beat.
    beat_line_ = -1;
    beat_old_.clear();
    if (was_waiting && refusal.isEmpty()) {
        // The new reply is already in place here, so this is the module after the change, while
        // before still shows it as it was. The index of the altered line comes from the reply,
        // else from the module, and is -1 when neither names one.
        const Dict now = picked_item();
        const int at = int(reply.contains(QStringLiteral("changed")) ? reply.get_int(QStringLiteral("changed"), -1)
                                                                     : now.get_int(QStringLiteral("changed"), -1));
        QString old = reply.get_text(QStringLiteral("old"));
        const Array was = ModuleLines::open_lines(Var(before));
        // Without an old wording in the reply, the saved module supplies it. If it had two lines,
        // index 1 finds the second one's wording; index 2, a slot that was still empty, finds
        // none, and no beat is shown.
        if (old.isEmpty() && at >= 0 && at < was.size()) old = ModuleLines::line_text(was[at]);
        if (at >= 0 && !old.isEmpty()) {
            beat_line_ = at;
            beat_old_ = old;
            beat_until_ = QDateTime::currentMSecsSinceEpoch() + BEAT_MS;
        }
    }
    // A kit that ran out is unpicked, and a line beyond the module's lines.
    if (!mod_.isEmpty()) {
        const Dict m = WorkbenchKits::mod(reply_, mod_);
        // Only a kit still listed with a count of 0 or less is unpicked. One that the reply does
        // not list stays in mod_, and apply_reason then answers as if no modifier were picked.
        if (!m.empty() && m.get_int(QStringLiteral("count")) <= 0) mod_.clear();
    }
    // Uses the new module: if one of two lines was cleared, one remains, and a picked index of 1
    // is dropped. An index of -1 passes untouched.
    if (line_ >= ModuleLines::open_lines(Var(picked_item())).size()) line_ = -1;
}

// Gives up a wait without a reply. The picks stay as they were, and the repaint makes the controls
// usable again.
void WorkbenchTab::end_wait()
{
    if (!sent_) return;
    sent_ = false;
    Q_EMIT repaint_asked();
}

// Opens the wait. sent_ is set before order_asked because a directly connected listener runs
// inside the emit, and a reply it passes to apply must already find the wait open. Emptying
// review_op_ ends the review, so review_reason has nothing left to judge.
void WorkbenchTab::send(const Dict& op)
{
    if (sent_) return;
    sent_ = true;
    refusal_.clear();
    review_op_ = Dict();
    Q_EMIT order_asked(op);
    Q_EMIT repaint_asked();
}

bool WorkbenchTab::bench(const Dict& industry_view) const
{
    // The reply outranks the industry view: bench first, then docked, even when the value is
    // false. Only a reply with neither key falls back to the view passed in, or to the one build
    // stored if that is empty.
    if (reply_.contains(QStringLiteral("bench"))) return reply_.get_bool(QStringLiteral("bench"));
    if (reply_.contains(QStringLiteral("docked"))) return reply_.get_bool(QStringLiteral("docked"));
    const Dict& v = industry_view.empty() ? bench_view_ : industry_view;
    return v.get_bool(QStringLiteral("at_haven")) || v.get_bool(QStringLiteral("bench"));
}

QString WorkbenchTab::away_text() const
{
    const QString away = reply_.get_text(QStringLiteral("away"));
    // The reply's own text goes first; the fixed sentence keeps the reason from being empty, which
    // apply_reason would otherwise return as permission to apply.
    return away.isEmpty() ? QStringLiteral("Dock at a Haven or your charter's berth to use the Workbench.") : away;
}

Array WorkbenchTab::items() const
{
    const Var& a = reply_.value(QStringLiteral("items")).is_array() ? reply_.value(QStringLiteral("items")) : reply_.value(QStringLiteral("stash"));
    Array out;
    if (!a.is_array()) return out;
    for (const Var& r : a.array()) {
        if (!r.is_dict()) continue;
        // A row that sends an empty slot is left out, while a row without a slot key stays.
        if (r.dict().contains(QStringLiteral("slot")) && r.get_text(QStringLiteral("slot")).isEmpty()) continue;
        out.append(r);
    }
    return out;
}

// A module counts as picked only while its row is in the list: without the row the result is
// empty, even if the reply carries a full item. With it, the full item's values overwrite the
// row's and add the keys the row lacks, provided the ids agree.
Dict WorkbenchTab::picked_item() const
{
    Dict out;
    for (const Var& r : items())
        if (r.get_text(QStringLiteral("id")) == item_) out = r.dict();
    if (out.empty()) return out;
    const Dict full = reply_.get_dict(QStringLiteral("item"));
    if (full.get_text(QStringLiteral("id")) == item_)
        for (const auto& [k, v] : full) out.insert(k, v);
    return out;
}

// list_taxonomy groups by this category and shown_rows filters by it, so both depend on the same
// rule. A sent tab or family wins; otherwise uniques share one category whatever their slot, other
// modules go by slot, and a row without one lands in "other".
QString WorkbenchTab::row_tab(const Var& row)
{
    for (const char* key : {"tab", "family"}) {
        const QString t = row.get_text(QString::fromLatin1(key));
        if (!t.isEmpty()) return t;
    }
    if (ModuleLines::is_unique(row)) return QStringLiteral("uniques");
    const QString slot = row.get_text(QStringLiteral("slot"));
    return slot.isEmpty() ? QStringLiteral("other") : slot;
}

// Categories and their slots keep the order in which the rows first bring them up: rows in the
// categories a, b, a give two entries, a first. A row without a slot adds its category but no
// subcategory.
Array WorkbenchTab::list_taxonomy(const Array& rows, const Dict& tabs_view)
{
    QStringList tabs;
    QHash<QString, QStringList> slots;
    for (const Var& r : rows) {
        const QString t = row_tab(r);
        if (!tabs.contains(t)) tabs << t;
        const QString slot = r.get_text(QStringLiteral("slot"));
        if (!slot.isEmpty() && !slots[t].contains(slot)) slots[t] << slot;
    }
    Array out;
    for (const QString& t : tabs) {
        Array subs;
        for (const QString& s : slots.value(t)) subs.append(Var(Array{s, StashSort::kind_name(s)}));
        out.append(KitListFilter::entry(t, StashSort::tab_label(t, tabs_view), subs));
    }
    return out;
}

Array WorkbenchTab::shown_rows() const
{
    // The category and slot filters compare whole values, while the search looks for its text
    // inside the name, slot and grade joined by spaces. A search of blanks only filters nothing.
    const QString q = search_.trimmed().toLower();
    QList<Dict> rows;
    for (const Var& r : items()) {
        if (filter_ != QLatin1String("all") && row_tab(r) != filter_) continue;
        if (sub_ != QLatin1String("all") && r.get_text(QStringLiteral("slot")) != sub_) continue;
        const QString text = QStringList{r.get_text(QStringLiteral("name")), r.get_text(QStringLiteral("slot")), r.get_text(QStringLiteral("grade"))}
                                 .join(QLatin1Char(' '))
                                 .toLower();
        if (q.isEmpty() || text.contains(q)) rows << r.dict();
    }
    // Numeric mode compares runs of digits as numbers, so "Coil 2" comes before "Coil 10"; plain
    // text order would reverse them.
    QCollator natural;
    natural.setNumericMode(true);
    natural.setCaseSensitivity(Qt::CaseInsensitive);
    // Grades run from the highest down and empty lines from the most down; ties, and any other
    // sort_, are settled by name. The stable sort keeps modules with equal names in the server's
    // order, so identical ones do not swap places between repaints.
    std::stable_sort(rows.begin(), rows.end(), [&](const Dict& a, const Dict& b) {
        if (sort_ == QLatin1String("grade")) {
            const int ga = grade_rank(a.get_text(QStringLiteral("grade"))), gb = grade_rank(b.get_text(QStringLiteral("grade")));
            if (ga != gb) return ga > gb;
        } else if (sort_ == QLatin1String("lines")) {
            const auto empty = [](const Dict& d) {
                // Two slots with one line give 1, which puts the module ahead of a full one with
                // 0.
                return ModuleLines::open_slots(Var(d)) - int(ModuleLines::open_lines(Var(d)).size());
            };
            if (empty(a) != empty(b)) return empty(a) > empty(b);
        }
        return natural.compare(a.get_text(QStringLiteral("name")), b.get_text(QStringLiteral("name"))) < 0;
    });
    Array out;
    for (const Dict& d : rows) out.append(d);
    return out;
}

// ---------------------------------------------------------------- picks

void WorkbenchTab::pick_item(const QString& id)
{
    // The pick is held during a wait because apply compares the picked module before and after the
    // answer; a switch in between would make it compare the wrong one.
    if (sent_) return;
    if (id != item_) {
        item_ = id;
        // A line index means nothing on another module, so it goes with the old pick, as does the
        // beat. In point mode, repick looks for the new module's pending candidate in the view
        // already kept, before ask_view requests a newer one.
        line_ = -1;
        refusal_.clear();
        beat_line_ = -1;
        odds_shown_ = false;
        if (points_.on) points_.repick(reply_, item_);
        ask_view();
    }
    Q_EMIT repaint_asked();
}

void WorkbenchTab::pick_line(int line)
{
    if (sent_ || !bench()) return;
    // A second click on the picked line unpicks it. Unlike a kit, a line can be picked only at a
    // bench.
    line_ = line_ == line ? -1 : line;
    refusal_.clear();
    Q_EMIT repaint_asked();
}

void WorkbenchTab::pick_mod(const QString& id)
{
    if (sent_) return;
    // A second click unpicks the kit. line_ is left alone, so a line picked first still serves a
    // kit picked after it.
    mod_ = mod_ == id ? QString() : id;
    refusal_.clear();
    Q_EMIT repaint_asked();
}

void WorkbenchTab::next_sort()
{
    // The remainder leads from the last entry back to the first. A sort_ outside SORTS gives
    // indexOf -1, so the step lands on entry 0.
    sort_ = SORTS[(SORTS.indexOf(sort_) + 1) % SORTS.size()];
    Q_EMIT repaint_asked();
}

int WorkbenchTab::fee(const Dict& item) const
{
    // The module's own fee wins even when it is 0; the reply's fee applies only if the item has no
    // such key.
    if (item.contains(QStringLiteral("fee"))) return int(item.get_int(QStringLiteral("fee")));
    return int(reply_.get_int(QStringLiteral("fee")));
}

// An empty result means press_apply may go on. Being away is settled here first, so why_not gets
// an empty away text and begins with the kit's own verdict.
QString WorkbenchTab::apply_reason(const Dict& item) const
{
    if (!bench()) return away_text();
    const Dict m = WorkbenchKits::mod(reply_, mod_);
    if (mod_.isEmpty() || m.empty()) return QStringLiteral("Pick a modifier first.");
    return WorkbenchKits::why_not(m, item, QString(), line_);
}

void WorkbenchTab::press_apply()
{
    const Dict item = picked_item();
    const Dict m = WorkbenchKits::mod(reply_, mod_);
    if (sent_ || m.empty() || !apply_reason(item).isEmpty()) return;
    // Built once, then kept for review_reason and captured by the confirm callback, so the request
    // that was reviewed is the one sent even if the picks move meanwhile.
    const Dict op = WorkbenchKits::apply_op(item, m, line_);
    // The application always goes through its review: a tab without a listener sends nothing.
    const bool listened = isSignalConnected(QMetaMethod::fromSignal(&WorkbenchTab::review_asked));
    Q_ASSERT(listened);
    if (!listened) return;
    review_op_ = op;
    const QString label = m.get_text(QStringLiteral("label"));
    // Only the Lockwire's price depends on the grade: a table entry of 2 makes the row say 2
    // units. Other kits spend 1.
    const int units = mod_ == WorkbenchKits::LOCK_ID ? WorkbenchKits::lock_wires(item, reply_) : 1;
    const QString wear = ModuleLines::wear_text(Var(item), true);
    Array rows;
    rows.append(Var(Array{QStringLiteral("Module"), item.get_text(QStringLiteral("name"), QStringLiteral("Module")) + (wear.isEmpty() ? QString() : ", " + wear)}));
    const Array lines = ModuleLines::open_lines(Var(item));
    // Read back from the request, not from line_: a kit that does not act on a line carries -1
    // there, so its review has no Line row even while a line is picked.
    const int at = int(op.get_int(QStringLiteral("line")));
    if (at >= 0 && at < lines.size()) rows.append(Var(Array{QStringLiteral("Line"), ModuleLines::line_text(lines[at])}));
    rows.append(Var(Array{QStringLiteral("Modifier"), label}));
    rows.append(Var(Array{QStringLiteral("Spends"), QStringLiteral("%1 %2").arg(units).arg(label)}));
    if (fee(item) > 0) rows.append(Var(Array{QStringLiteral("Fee"), MarketParts::money(fee(item)) + QStringLiteral(" Scrip")}));
    rows.append(QStringLiteral("Values may roll lower. The kit applies to this exact module."));
    // The review may outlive the tab. A QPointer turns null when the tab is destroyed, and the
    // callback then does nothing.
    QPointer<WorkbenchTab> self(this);
    Q_EMIT review_asked(QStringLiteral("Apply %1?").arg(label), rows, QStringLiteral("Apply %1").arg(label), [self, op] {
        if (self) self->send(op);
    });
}

// Says why an open review no longer holds; empty while it does, or when none is open. The module
// is checked first, then the kit, then the picks, so a vanished module or a spent kit is named as
// such instead of as a changed pick.
QString WorkbenchTab::review_reason() const
{
    if (review_op_.empty()) return QString();
    const QString id = review_op_.get_text(QStringLiteral("item"));
    bool listed = false;
    for (const Var& r : items())
        if (r.get_text(QStringLiteral("id")) == id) listed = true;
    if (!listed) return QStringLiteral("That module left the stash, so the review closed.");
    const Dict m = WorkbenchKits::mod(reply_, review_op_.get_text(QStringLiteral("mod")));
    if (m.empty() || m.get_int(QStringLiteral("count")) <= 0) return QStringLiteral("You no longer hold that modifier, so the review closed.");
    const Dict now = WorkbenchKits::apply_op(picked_item(), WorkbenchKits::mod(reply_, mod_), line_);
    if (item_ != id || mod_ != review_op_.get_text(QStringLiteral("mod")) || now != review_op_)
        return QStringLiteral("The pick changed, so the review closed.");
    return QString();
}

// Drops the server's data, the open review and the beat, but keeps the picks, the refusal and
// sent_. end_session starts with this and then clears those too.
void WorkbenchTab::release()
{
    reply_ = Dict();
    bench_view_ = Dict();
    review_op_ = Dict();
    rows_ = nullptr;
    beat_line_ = -1;
    points_.release();
}

void WorkbenchTab::end_session()
{
    release();
    item_.clear();
    line_ = -1;
    mod_.clear();
    sent_ = false;
    refusal_.clear();
    points_.end_session();
}

// ---------------------------------------------------------------- the build

void WorkbenchTab::build(QVBoxLayout* body, const Dict& view, double width)
{
    // The column must already belong to a widget, whose visibility also decides below whether the
    // beat's timer may start.
    QWidget* host = body ? body->parentWidget() : nullptr;
    if (!host) return;
    bench_view_ = view;
    // Cleared first because several paths below return without drawing a list, and the search
    // handler refills rows_ whenever it is set. list sets it again.
    rows_ = nullptr;
    const bool has_rows = reply_.contains(QStringLiteral("items")) || reply_.contains(QStringLiteral("stash"));
    // Point mode without rows falls through, so that the waiting or refusal state further down can
    // be shown.
    if (points_.on && has_rows) {
        build_points(body, width);
        return;
    }
    // A phone with rows: the action row first, holding the introduction and the compact controls.
    compact_ = Kit::phone() && !items().isEmpty();
    kit_box_ = nullptr;
    FlowBox* actions = nullptr;
    if (compact_) {
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("WorkbenchActions"));
        actions = new FlowBox(row, 8, 4);
        body->addWidget(row);
    }
    if (!dismissed_ && should_show()) {
        QVBoxLayout* into = body;
        // card adds to a box column, which the flowing action row is not, so a holder widget
        // carries the introduction there.
        if (actions) {
            auto* holder = new QWidget();
            into = KitBoxes::column(holder, 0, QMargins());
            actions->addWidget(holder);
        }
        QVBoxLayout* intro = WorkbenchParts::card(into, QStringLiteral("WorkbenchIntro"), QStringLiteral("The Workbench"));
        auto* row = new QWidget();
        auto* h = KitBoxes::row(row, 8, QMargins());
        TipLabel* line = WorkbenchParts::plain(QStringLiteral("Pick a module, pick a kit you hold, then Apply; a reroll can roll lower."), Pal::BODY_PX, Pal::INK_300, true);
        line->setMinimumWidth(120);
        line->setToolTip(Kit::tip(QStringLiteral("The Workbench"),
                                  QStringLiteral("pick a module from the stash: its fixed lines, open lines and empty slots. Pick a kit you hold; its "
                                                 "chip shows how many. Apply spends it; a reroll can roll lower.")));
        h->addWidget(Kit::help_line(line), 1);
        TipButton* help = Kit::button(QStringLiteral("Help: Workbench"), Kit::tip(QStringLiteral("Help: Workbench"), QStringLiteral("opens the Workbench help topic.")),
                                      QStringLiteral("quiet"), nullptr, QStringLiteral("question"));
        help->setObjectName(QStringLiteral("WorkbenchHelp"));
        connect(help, &QAbstractButton::clicked, this, [this] { Q_EMIT help_asked(QStringLiteral("workbench")); });
        h->addWidget(help);
        TipButton* got = Kit::button(QStringLiteral("Got it"), Kit::tip(QStringLiteral("Got it"), QStringLiteral("dismisses the Workbench introduction.")));
        got->setObjectName(QStringLiteral("WorkbenchGotIt"));
        connect(got, &QAbstractButton::clicked, this, [this] {
            mark_seen();
            dismissed_ = true;
            Q_EMIT repaint_asked();
        });
        h->addWidget(got);
        intro->addWidget(row);
    }
    if (!bench(view)) body->addWidget(WorkbenchParts::state_line(QStringLiteral("Away from the Workbench"), away_text()));
    if (reply_.empty() || (points_.on && !has_rows)) {
        // In point mode a refusal takes the place of the waiting line, since a request that was
        // refused brings no rows to wait for.
        if (points_.on && !refusal_.isEmpty()) unavailable(body);
        else body->addWidget(WorkbenchParts::state_line(QStringLiteral("Waiting for the server"), QStringLiteral("Reading your stash.")));
        return;
    }
    const Array rows = items();
    if (rows.isEmpty()) {
        body->addWidget(WorkbenchParts::state_line(QStringLiteral("Empty stash"), QStringLiteral("Deposit modules to work on them.")));
        return;
    }
    bool listed = false;
    for (const Var& r : rows)
        if (r.get_text(QStringLiteral("id")) == item_) listed = true;
    // Nothing was picked yet, or the picked module left the stash, so the first row takes over and
    // the line index goes. This must come before compact_controls and split, which draw the picked
    // module.
    if (!listed) {
        item_ = rows[0].get_text(QStringLiteral("id"));
        line_ = -1;
        queue_ask();
    }
    if (actions) actions->addWidget(compact_controls(picked_item()));
    split(body, width, 10, [this](QVBoxLayout* col, bool narrow) { details(col, narrow); });
    // The changed line's old wording goes after its beat.
    if (beat_line_ >= 0 && !beat_timer_ && !Kit::_still_ui() && host->isVisible()) {
        beat_timer_ = true;
        QPointer<WorkbenchTab> self(this);
        // If the beat ended 200 ms ago the difference is -200, and the floor of 1 clears it almost
        // at once. The repaint then draws the line without its old wording.
        QTimer::singleShot(std::max<qint64>(1, beat_until_ - QDateTime::currentMSecsSinceEpoch()), this, [self] {
            if (!self) return;
            self->beat_timer_ = false;
            self->beat_line_ = -1;
            Q_EMIT self->repaint_asked();
        });
    }
}

// Sends the view request from the event loop instead of from inside build, where a listener that
// repaints at once could start a second build within the first. The guarded pointer covers a tab
// destroyed in between.
void WorkbenchTab::queue_ask()
{
    QPointer<WorkbenchTab> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self) self->ask_view();
    }, Qt::QueuedConnection);
}

// List and details side by side by the placed width (a pane's in a workspace).
void WorkbenchTab::split(QVBoxLayout* body, double width, int gap, const std::function<void(QVBoxLayout*, bool)>& fill)
{
    // At 639 the list sits above the details; from 640 on they stand side by side and share the
    // width 10 to 16, so 1300 gives the list about 500 before spacing and minimum widths count.
    const bool narrow = width < 640;
    auto* split = new QWidget();
    split->setObjectName(QStringLiteral("WorkbenchSplit"));
    QBoxLayout* lay = narrow ? static_cast<QBoxLayout*>(new QVBoxLayout(split)) : static_cast<QBoxLayout*>(new QHBoxLayout(split));
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(12);
    auto* left = new QWidget();
    auto* lcol = KitBoxes::column(left, 6);
    list(lcol);
    // Side by side, the stretches at the end of both columns hold the cards at the top when one
    // column is shorter. Stacked, the parts simply follow each other.
    if (!narrow) {
        left->setMinimumWidth(int(Kit::phone() ? PHONE_LIST_W : LIST_W));
        lcol->addStretch(1);
    }
    lay->addWidget(left, narrow ? 0 : 10);
    auto* right = new QWidget();
    auto* rcol = KitBoxes::column(right, gap);
    fill(rcol, narrow);
    if (!narrow) rcol->addStretch(1);
    lay->addWidget(right, narrow ? 0 : 16);
    body->addWidget(split);
}

void WorkbenchTab::list(QVBoxLayout* into)
{
    QVBoxLayout* c = WorkbenchParts::card(into, QStringLiteral("WorkbenchList"), QStringLiteral("Modules"), QString::number(items().size()));
    auto* tools = new QWidget();
    auto* th = KitBoxes::row(tools, 8, QMargins());
    auto* search = new QLineEdit();
    search->setObjectName(QStringLiteral("WorkbenchSearch"));
    search->setPlaceholderText(QStringLiteral("Search"));
    search->setMinimumWidth(90);
    // Each build makes a new field, so the typed text is put back. setText does not emit
    // textEdited, which fires only for the user's own edits.
    search->setText(search_);
    search->setToolTip(Kit::tip(QStringLiteral("Search"), QStringLiteral("shows the modules whose name, slot or grade holds this text.")));
    // Typing refills only the rows, so the field keeps its focus.
    connect(search, &QLineEdit::textEdited, this, [this](const QString& t) {
        search_ = t;
        if (rows_) fill_rows(rows_);
    });
    // The phone's compact form has the sort button in the action row and the search beside the filter.
    const bool compact = compact_ && !points_.on;
    // The point-mode path in build does not update compact_, so an earlier value can remain; that
    // is why the flag is combined with points_.on above.
    if (!compact) {
        th->addWidget(search, 1);
        th->addWidget(sort_button());
        c->addWidget(tools);
    } else {
        // The search field has not been added to this row, so it survives the deletion and goes
        // into the filter row below.
        delete tools;
    }
    // Made from all modules, not from the rows shown, so choosing one category does not remove the
    // others from the filter.
    const Array taxonomy = list_taxonomy(items(), tabs_view);
    KitListFilter* pair = nullptr;
    // Only this tab's first list goes through Kit::list_filter. Later builds resume a new widget
    // with the choices held in filter_ and sub_, so they carry over a repaint.
    if (!list_seen_) {
        pair = Kit::list_filter(QStringLiteral("workbench"), taxonomy, QStringLiteral("modules"), nullptr, QString(), {filter_, sub_});
        list_seen_ = true;
    } else {
        pair = new KitListFilter();
        pair->resume(QStringLiteral("workbench"), taxonomy, QStringLiteral("modules"), {filter_, sub_});
    }
    pair->setObjectName(QStringLiteral("WorkbenchFilter"));
    // Read back from the widget before fill_rows runs, because shown_rows filters by these fields
    // and must agree with what the widget holds.
    filter_ = pair->category;
    sub_ = pair->subcategory;
    empty_text_ = pair->active() ? pair->empty_text() : QString();
    connect(pair, &KitListFilter::changed, this, [this](const QString& cat, const QString& s) {
        filter_ = cat;
        sub_ = s;
        Q_EMIT repaint_asked();
    });
    if (compact) {
        auto* frow = new QWidget();
        frow->setObjectName(QStringLiteral("WorkbenchFilterRow"));
        auto* flow = new FlowBox(frow, 8, 6);
        flow->addWidget(pair);
        flow->addWidget(search);
        c->insertWidget(1, frow);
    } else {
        // Inserted instead of appended, so the filter stands above the search and sort row that
        // was added earlier.
        c->insertWidget(1, pair);
    }
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("WorkbenchRows"));
    rows_ = KitBoxes::column(box, 2);
    fill_rows(rows_);
    c->addWidget(box);
}

void WorkbenchTab::fill_rows(QVBoxLayout* rows)
{
    // takeAt hands over the layout item but not its widget, so each needs its own removal. Hiding
    // the widget at once keeps old rows from showing beside the new ones, and deleteLater waits
    // for the event loop, so a row is not destroyed while one of its own handlers runs.
    while (QLayoutItem* it = rows->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    const Array shown = shown_rows();
    if (shown.isEmpty()) {
        // The filter is named as the cause only when the search is blank, the filter has a text
        // for it and the stash holds modules. If a search is active too, the general wording and
        // its hint about clearing the search are used.
        const bool by_filter = search_.trimmed().isEmpty() && !empty_text_.isEmpty() && !items().isEmpty();
        TipLabel* none = WorkbenchParts::plain(by_filter ? empty_text_ : QStringLiteral("No module matches."), Pal::BODY_PX, Pal::INK_300, true);
        none->setObjectName(QStringLiteral("WorkbenchNone"));
        none->setToolTip(by_filter ? Kit::tip(QStringLiteral("No match"), QStringLiteral("pick All in the category or subcategory."))
                                   : Kit::tip(QStringLiteral("No match"), QStringLiteral("clear the search or pick All.")));
        rows->addWidget(none);
        return;
    }
    for (const Var& r : shown) {
        const Dict d = r.dict();
        const QString id = d.get_text(QStringLiteral("id"));
        auto* row = Kit::button(QString(),
                                sent_ ? Kit::tip(d.get_text(QStringLiteral("name"), QStringLiteral("Module")), QStringLiteral("wait for the server to answer the Apply first."))
                                      : ModuleLines::row_tip(r, QStringLiteral("click to work on it.")),
                                QStringLiteral("toggle"));
        row->setObjectName(QStringLiteral("WorkbenchRow_") + id);
        row->setCheckable(true);
        row->setChecked(id == item_);
        row->setFocusPolicy(Qt::NoFocus);
        // Matches the guard in pick_item, while the tooltip above gives the reason for the wait.
        row->setEnabled(!sent_);
        row->setMinimumHeight(int(ROW_H));
        auto* h = KitBoxes::row(row, 8, QMargins(8, 4, 8, 4));
        auto* pic = new QLabel();
        pic->setFixedSize(26, 26);
        pic->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QImage img = Art::module_item(d);
        if (!img.isNull()) pic->setPixmap(QPixmap::fromImage(img.scaled(26, 26, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        h->addWidget(pic);
        auto* names = new QWidget();
        names->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* nv = KitBoxes::column(names, 1, QMargins());
        nv->addWidget(WorkbenchParts::plain(d.get_text(QStringLiteral("name"), QStringLiteral("Module")), Pal::BODY_PX, id == item_ ? QColor(Pal::SEA) : Pal::INK_100));
        nv->addWidget(WorkbenchParts::plain(ModuleLines::grade_of(r), Pal::LABEL_PX, Pal::INK_300));
        h->addWidget(names, 1);
        auto* right = new QWidget();
        right->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* rv = KitBoxes::column(right, 1, QMargins());
        const int slots = ModuleLines::open_slots(r);
        // Phones get the short form, such as "1/2 lines" for two slots with one filled. Uniques
        // and modules without slots keep the general wording.
        const QString count = Kit::phone() && !ModuleLines::is_unique(r) && slots > 0
                                  ? QStringLiteral("%1/%2 lines").arg(ModuleLines::open_lines(r).size()).arg(slots)
                                  : ModuleLines::count_text(r);
        rv->addWidget(WorkbenchParts::plain(count, Pal::LABEL_PX, Pal::INK_300));
        const QString wear = ModuleLines::wear_text(r, true);
        if (!wear.isEmpty()) rv->addWidget(WorkbenchParts::plain(wear, Pal::LABEL_PX, Pal::INK_300));
        h->addWidget(right);
        // Reaches nested labels as well, so a click anywhere on the row lands on the button and
        // not on a child covering it.
        for (QWidget* w : row->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(row, &QAbstractButton::clicked, this, [this, id] { pick_item(id); });
        rows->addWidget(row);
    }
}

void WorkbenchTab::details(QVBoxLayout* into, bool narrow)
{
    const Dict item = picked_item();
    // Empty when the picked id has no row in the list, in which case there is nothing to describe.
    if (item.empty()) return;
    const Var it(item);
    auto* head = new QWidget();
    head->setObjectName(QStringLiteral("WorkbenchHead"));
    auto* hh = KitBoxes::row(head, 10, QMargins());
    auto* pic = new QLabel();
    pic->setFixedSize(52, 52);
    const QImage img = Art::module_item(item);
    if (!img.isNull()) pic->setPixmap(QPixmap::fromImage(img.scaled(52, 52, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    hh->addWidget(pic);
    auto* names = new QWidget();
    auto* nv = KitBoxes::column(names, 2, QMargins());
    TipLabel* name = Kit::head(item.get_text(QStringLiteral("name"), QStringLiteral("Module")));
    name->setTextFormat(Qt::PlainText);
    name->setToolTip(ModuleLines::row_tip(it, QStringLiteral("the module a modifier acts on.")));
    nv->addWidget(name);
    QString sub = QStringLiteral("  ·  Stash");
    if (item.contains(QStringLiteral("quality")) || item.contains(QStringLiteral("durability")))
        sub += QStringLiteral("  ·  quality %1  ·  durability %2").arg(item.get_int(QStringLiteral("quality"), 100)).arg(item.get_int(QStringLiteral("durability"), 100));
    auto* gl = new QWidget();
    auto* gh = KitBoxes::row(gl, 0, QMargins());
    gh->addWidget(WorkbenchParts::plain(ModuleLines::grade_of(it), Pal::LABEL_PX, Pal::rarity(ModuleLines::grade_of(it))));
    gh->addWidget(WorkbenchParts::plain(sub, Pal::LABEL_PX, Pal::INK_300), 1);
    nv->addWidget(gl);
    hh->addWidget(names, 1);
    into->addWidget(head);
    // On a phone the two cards stack even where split placed the list and details side by side.
    item_card(into, item, narrow || Kit::phone());
    // In the compact form build has already put compact_controls into the action row, so the full
    // kit and apply cards would repeat them.
    if (compact_) return;
    mods_card(into, item);
    apply_card(into, item);
}

// Draws the fixed lines and the open lines as two cards, stacked or 10 to 14 by width. Only the
// open lines can be clicked; their buttons set line_ through pick_line, and the next build marks
// the picked one.
void WorkbenchTab::item_card(QVBoxLayout* into, const Dict& item, bool narrow)
{
    const Var it(item);
    auto* pair = new QWidget();
    QBoxLayout* lay = narrow ? static_cast<QBoxLayout*>(new QVBoxLayout(pair)) : static_cast<QBoxLayout*>(new QHBoxLayout(pair));
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(10);
    auto* fixed_w = new QWidget();
    auto* fcol = KitBoxes::column(fixed_w, 0);
    QVBoxLayout* fixed = WorkbenchParts::card(fcol, QStringLiteral("FixedLines"), QStringLiteral("Fixed lines"));
    const Var& fl = item.contains(QStringLiteral("fixed")) ? item.value(QStringLiteral("fixed")) : item.value(QStringLiteral("fixed_lines"));
    const bool unique = ModuleLines::is_unique(it);
    if (unique) {
        // unique_line goes first, with rule as the fallback; with neither, the card shows no rule.
        const QString rule = item.get_text(QStringLiteral("unique_line"), item.get_text(QStringLiteral("rule")));
        if (!rule.isEmpty()) {
            TipLabel* r = WorkbenchParts::plain(rule, Pal::BODY_PX, Pal::INK_200, true);
            r->setToolTip(Kit::tip(QStringLiteral("Unique rule"), QStringLiteral("this unique's own line; no modifier changes it.")));
            fixed->addWidget(r);
        }
    }
    if (fl.is_array() && !fl.array().isEmpty()) {
        for (const Var& f : fl.array()) {
            QString n, v;
            if (f.is_dict()) {
                n = f.get_text(QStringLiteral("label"));
                // Without a label the name is made from the stat, so "heat_sink" reads "Heat
                // Sink". Empty words from doubled underscores are skipped, as they have no first
                // letter.
                if (n.isEmpty()) {
                    QStringList w = f.get_text(QStringLiteral("stat")).split(QLatin1Char('_'));
                    for (QString& x : w)
                        if (!x.isEmpty()) x[0] = x[0].toUpper();
                    n = w.join(QLatin1Char(' '));
                }
                v = f.get_text(QStringLiteral("text"));
                if (v.isEmpty() && f.dict().value(QStringLiteral("value")).is_number()) {
                    const QString full = ModuleLines::line_text(f);
                    const QString stat = f.get_text(QStringLiteral("label")).isEmpty() ? QString() : f.get_text(QStringLiteral("label"));
                    v = full.section(QLatin1Char(' '), stat.isEmpty() ? 1 : int(stat.count(QLatin1Char(' '))) + 1);
                }
            } else {
                n = f.to_text();
            }
            auto* row = new QWidget();
            row->setFixedHeight(34);
            auto* h = KitBoxes::row(row, 8, QMargins());
            h->addWidget(WorkbenchParts::plain(n), 1);
            if (!v.isEmpty()) h->addWidget(WorkbenchParts::plain(v, Pal::BODY_PX, Pal::INK_300));
            row->setToolTip(Kit::tip(v.isEmpty() ? n : n + " " + v, QStringLiteral("set by the module's grade; no modifier changes it.")));
            fixed->addWidget(row);
        }
    } else if (!unique) {
        // Shown for ordinary modules only; a unique without fixed lines has its rule, if sent, and
        // needs no such note.
        TipLabel* none = WorkbenchParts::plain(QStringLiteral("None sent yet."), Pal::BODY_PX, Pal::INK_300);
        none->setToolTip(Kit::tip(QStringLiteral("Fixed lines"), QStringLiteral("set by the module's grade; they show once the server sends the picked module.")));
        fixed->addWidget(none);
    }
    lay->addWidget(fixed_w, 10);
    auto* open_w = new QWidget();
    auto* ocol = KitBoxes::column(open_w, 0);
    const int slots = ModuleLines::open_slots(it);
    QVBoxLayout* open = WorkbenchParts::card(ocol, QStringLiteral("OpenLines"), QStringLiteral("Open lines"), !unique && slots > 0 ? ModuleLines::count_text(it) : QString());
    const bool here = bench();
    if (unique) {
        TipLabel* l = WorkbenchParts::plain(QStringLiteral("Uniques are fixed."), Pal::BODY_PX, Pal::INK_300);
        l->setToolTip(Kit::tip(QStringLiteral("Uniques are fixed"), QStringLiteral("a unique has no open lines; modifiers do not act on it.")));
        open->addWidget(l);
    } else if (slots <= 0) {
        TipLabel* l = WorkbenchParts::plain(QStringLiteral("No open lines. Raise the grade first."), Pal::BODY_PX, Pal::INK_300, true);
        l->setToolTip(Kit::tip(QStringLiteral("No open lines"), QStringLiteral("a Common module has none; a Thermal Tile raises it to Uncommon with one empty line.")));
        open->addWidget(l);
    } else {
        const Array lines = ModuleLines::open_lines(it);
        // Runs over the slots, not the lines: three slots with two lines give two buttons and one
        // "Empty line". i is also the index that pick_line stores and the request carries, so the
        // order must stay that of open_lines.
        for (int i = 0; i < slots; ++i) {
            if (i >= lines.size()) {
                TipLabel* e = WorkbenchParts::plain(QStringLiteral("Empty line"), Pal::BODY_PX, Pal::INK_300);
                e->setObjectName(QStringLiteral("EmptyLine"));
                e->setFixedHeight(34);
                e->setAlignment(Qt::AlignCenter);
                e->setToolTip(Kit::tip(QStringLiteral("Empty line"), QStringLiteral("an open slot with no line; a Retrofit Kit fills it.")));
                open->addWidget(e);
                continue;
            }
            QString text = ModuleLines::line_text(lines[i]);
            // During the beat the altered line shows its old and new wording joined by an arrow.
            // Here beat_line_ is an index into the new module's lines, and -1 matches none.
            if (i == beat_line_ && !Kit::_still_ui()) text = beat_old_ + QStringLiteral(" → ") + text;
            const bool locked = ModuleLines::is_locked(lines[i]);
            // The first reason that applies is shown: being away, then the wait, then the lock. A
            // locked line can still be picked here; why_not is what refuses a kit on it.
            const QString why = !here ? away_text()
                                : sent_ ? QStringLiteral("wait for the server to answer the Apply first.")
                                : locked ? QStringLiteral("locked: the next reroll leaves it, then the lock clears; it cannot be removed.")
                                         : QStringLiteral("click to pick it for a Rewire Kit, Lockwire, Teardown Kit or a converter.");
            auto* b = Kit::button(QString(), Kit::tip(text, why), QStringLiteral("toggle"));
            b->setObjectName(QStringLiteral("OpenLine_%1").arg(i));
            b->setCheckable(true);
            b->setChecked(i == line_);
            b->setFocusPolicy(Qt::NoFocus);
            // The same two conditions that pick_line tests, so an enabled button is one whose
            // click has an effect.
            b->setEnabled(here && !sent_);
            b->setFixedHeight(34);
            auto* h = KitBoxes::row(b, 6, QMargins(8, 0, 8, 0));
            auto* words = new ElideLabel(text);
            words->setObjectName(QStringLiteral("LineWords"));
            words->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(i == line_ ? QColor(Pal::SEA) : Pal::INK_100).name()));
            words->setMinimumWidth(40);
            h->addWidget(words, 1);
            if (locked) ModuleLines::lock_tag(b);
            h->addWidget(WorkbenchParts::plain(i == line_ ? QStringLiteral("Picked") : QStringLiteral("Pick"), Pal::LABEL_PX, i == line_ ? QColor(Pal::SEA) : Pal::INK_300));
            // As in the module rows, the words and tags let clicks through, so the whole width of
            // the line works as one button.
            for (QWidget* w : b->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
            connect(b, &QAbstractButton::clicked, this, [this, i] { pick_line(i); });
            open->addWidget(b);
        }
    }
    lay->addWidget(open_w, 14);
    into->addWidget(pair);
}
