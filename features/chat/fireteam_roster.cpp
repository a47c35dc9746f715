/*
 * Paints a pilot's fireteam as a column of sections (heading, members, waiting loot rolls,
 * settings, raid links, Rift objectives) and turns each control into a request. Data comes in
 * through update_from, which stores it and runs _repaint; RosterWords::view then decides which
 * sections and controls show. Nothing here changes the team itself: clicks and picks leave as
 * op_asked, and the display follows when a later update_from brings different data. The arranged
 * signal goes out after a repaint, a fold or a move of the loot controls, so that listeners can
 * measure again with cuts.
 */
#include "chat/fireteam_roster.h"

#include "chat/loot_prompt.h"
#include "chat/pilot_safety.h"
#include "chat/roster_words.h"
#include "engine/json.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/kit_picker.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "map/soft_keyboard.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

void put_shown(QWidget* w, bool on)
{
    // isVisibleTo the parent asks for the widget's own shown state, even while an ancestor is
    // hidden. Plain isVisible would be false for everything in a closed dock, and an update there
    // would call setVisible needlessly.
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

// A null label is ignored and equal text is left alone, so a repaint touches just the labels whose
// words changed.
void put_text(QLabel* l, const QString& text)
{
    if (l && l->text() != text) l->setText(text);
}

// Replaces the widget's whole style sheet, so a second call drops the first colour and any other
// rule set this way. The colour is written as red, green and blue, without its alpha.
void ink(QWidget* w, const QColor& c) { w->setStyleSheet(QStringLiteral("color: %1").arg(c.name())); }

// Selects an index without a signal, only when it differs.
void quiet_select(KitPicker* pick, int index)
{
    // An index outside the list is refused, so -1 can't clear the selection by accident. With
    // three items, 0 to 2 are accepted and 3 is ignored.
    if (!pick || index < 0 || index >= pick->count() || pick->currentIndex() == index) return;
    // The earlier blocking state is put back rather than switched off, so a caller that had
    // already blocked the picker still has it blocked afterwards.
    const bool was = pick->blockSignals(true);
    pick->setCurrentIndex(index);
    pick->blockSignals(was);
}

}  // namespace

// Builds every section once, in the order it stands in the column. Later updates show, hide or
// refill these widgets; only member rows, waiting rolls and menu entries are created anew.
// _repaint uses nearly all of the widgets without null checks, so it has to come last here.
FireteamRoster::FireteamRoster(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FireteamRoster"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(4);
    // Ties the roster's minimum size to what its visible contents need, so that a parent layout
    // can't squash the rows when sections appear.
    column_->setSizeConstraint(QLayout::SetMinimumSize);

    head_row_ = new QWidget(this);
    head_row_->setObjectName(QStringLiteral("RosterHead"));
    head_box_ = new QHBoxLayout(head_row_);
    head_box_->setContentsMargins(0, 0, 0, 0);
    head_box_->setSpacing(6);
    title_ = Kit::label(QStringLiteral("Fireteam"), Pal::BODY_PX, head_row_);
    title_->setObjectName(QStringLiteral("RosterTitle"));
    title_->setTextFormat(Qt::PlainText);
    ink(title_, Pal::relation(QStringLiteral("fireteam")));
    // The stretch of 1 gives the title the spare width, which pushes Leave, and on a phone the
    // loot controls too, to the right edge.
    head_box_->addWidget(title_, 1);
    leave_ = Kit::button(QStringLiteral("Leave"),
                         Kit::tip(QStringLiteral("Leave"), QStringLiteral("leaves your fireteam. Not during a fight with a pilot.")),
                         QStringLiteral("danger"), head_row_);
    leave_->setObjectName(QStringLiteral("RosterLeave"));
    // Without a focus policy a click leaves keyboard focus where it was, so pressing a roster
    // button doesn't pull the cursor out of a text field. The other buttons in the roster follow
    // the same rule.
    leave_->setFocusPolicy(Qt::NoFocus);
    head_box_->addWidget(leave_);
    connect(leave_, &QAbstractButton::clicked, this, [this] { Q_EMIT op_asked(Dict{{"op", "fireteam_leave"}}); });
    column_->addWidget(head_row_);

    empty_ = Kit::label(QStringLiteral("No fireteam yet. Right-click a pilot's chat line, or hold it, and pick Invite to "
                                       "fireteam. Up to 5 pilots, any charter."),
                        Pal::BODY_PX, this);
    empty_->setObjectName(QStringLiteral("RosterEmpty"));
    empty_->setTextFormat(Qt::PlainText);
    empty_->setWordWrap(true);
    // A word-wrapped label can shrink to a very narrow, tall column; the floor of 200 keeps the
    // hint readable.
    empty_->setMinimumWidth(200);
    ink(empty_, Kit::ink(Pal::INK_300));
    column_->addWidget(empty_);

    rows_box_ = new QWidget(this);
    rows_box_->setObjectName(QStringLiteral("RosterRows"));
    rows_column_ = new QVBoxLayout(rows_box_);
    rows_column_->setContentsMargins(0, 0, 0, 0);
    rows_column_->setSpacing(2);
    column_->addWidget(rows_box_);

    waiting_ = new QWidget(this);
    waiting_->setObjectName(QStringLiteral("LootWaiting"));
    waiting_column_ = new QVBoxLayout(waiting_);
    waiting_column_->setContentsMargins(0, 0, 0, 0);
    waiting_column_->setSpacing(2);
    column_->addWidget(waiting_);

    settings_row_ = new QWidget(this);
    settings_row_->setObjectName(QStringLiteral("RosterSettings"));
    settings_box_ = new QHBoxLayout(settings_row_);
    settings_box_->setContentsMargins(0, 0, 0, 0);
    settings_box_->setSpacing(6);
    settings_text_ = Kit::label(QString(), Pal::LABEL_PX, settings_row_);
    settings_text_->setObjectName(QStringLiteral("RosterSettingsText"));
    settings_text_->setTextFormat(Qt::PlainText);
    settings_text_->setWordWrap(true);
    ink(settings_text_, Kit::ink(Pal::INK_300));
    settings_box_->addWidget(settings_text_, 1);
    loot_ = new KitPicker(settings_row_);
    loot_->setObjectName(QStringLiteral("LootRule"));
    // The readable label is what the pilot sees and the key is kept as item data. Requests and the
    // match in _repaint both use the key, so a label can be reworded without touching either.
    for (const RosterWords::Rule& r : RosterWords::rules()) loot_->addItem(QString::fromLatin1(r.label), QString::fromLatin1(r.key));
    loot_->setToolTip(Kit::tip(QStringLiteral("Loot rule"),
                               QStringLiteral("how the fireteam shares an NPC wreck's item and copy: Free, Round robin (Take or "
                                              "Pass in turn) or Need or greed (a roll). Materials stay with the killer.")));
    PilotSafety::fit_picks(loot_);
    // activated fires for a pick by the user and not for setCurrentIndex, so painting the team's
    // current rule doesn't send it back as a request. The request carries just the mode; the grade
    // picker below sends the same op with just a grade.
    connect(loot_, &QComboBox::activated, this, [this](int i) {
        Q_EMIT op_asked(Dict{{"op", "fireteam_loot"}, {"mode", loot_->itemData(i).toString()}});
    });
    grade_ = new KitPicker(settings_row_);
    grade_->setObjectName(QStringLiteral("LootGrade"));
    grade_->setToolTip(Kit::tip(QStringLiteral("Roll from"),
                                QStringLiteral("the lowest item grade Need or greed rolls; a lower item stays in the wreck for "
                                               "anyone. Every blueprint copy rolls.")));
    PilotSafety::fit_picks(grade_);
    connect(grade_, &QComboBox::activated, this, [this](int i) {
        Q_EMIT op_asked(Dict{{"op", "fireteam_loot"}, {"grade", grade_->itemData(i).toString()}});
    });
    share_ = Kit::button(QStringLiteral("Contract share"),
                         Kit::tip(QStringLiteral("Contract share"),
                                  QStringLiteral("splits Haven board contract Scrip evenly with members online nearby in the same "
                                                 "region when it pays.")),
                         QStringLiteral("toggle"), settings_row_);
    share_->setObjectName(QStringLiteral("ContractShare"));
    share_->setFocusPolicy(Qt::NoFocus);
    // Unlike activated on the pickers, toggled also fires when code calls setChecked. _repaint
    // must therefore block this button's signals while it copies the team's value in, or each
    // change received would go out again as a request.
    connect(share_, &QAbstractButton::toggled, this, [this](bool on) { Q_EMIT op_asked(Dict{{"op", "fireteam_share"}, {"on", on}}); });
    for (QWidget* w : {static_cast<QWidget*>(loot_), static_cast<QWidget*>(grade_), static_cast<QWidget*>(share_)})
        settings_box_->addWidget(w);
    column_->addWidget(settings_row_);

    raid_box_ = new QWidget(this);
    raid_box_->setObjectName(QStringLiteral("RaidBox"));
    auto* raid = new QVBoxLayout(raid_box_);
    raid->setContentsMargins(0, 0, 0, 0);
    raid->setSpacing(4);
    raid_info_ = Kit::label(QString(), Pal::LABEL_PX, raid_box_);
    raid_info_->setObjectName(QStringLiteral("RaidInfo"));
    raid_info_->setTextFormat(Qt::PlainText);
    raid_info_->setWordWrap(true);
    raid->addWidget(raid_info_);
    raid_field_ = new QLineEdit(raid_box_);
    raid_field_->setObjectName(QStringLiteral("RaidLeader"));
    raid_field_->setPlaceholderText(QStringLiteral("Fireteam leader"));
    raid_field_->setToolTip(Kit::tip(QStringLiteral("Fireteam leader"),
                                     QStringLiteral("the leader of an existing fireteam to invite or remove. Support and quests "
                                                    "stay with each five-pilot fireteam.")));
    SoftKeyboard::wire(raid_field_);
    raid->addWidget(raid_field_);
    auto* buttons = new QWidget(raid_box_);
    auto* flow = new FlowBox(buttons, 6, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    raid->addWidget(buttons);
    // Makes one raid button whose op string serves three purposes: its object name, its key in
    // raid_buttons_ for the visibility choice in _repaint, and the op it sends. A new op needs a
    // branch in _repaint as well, or it shows under the same condition as Remove and Rally here.
    auto add = [this, buttons, flow](const QString& text, const QString& op) {
        TipButton* b = Kit::button(text, Kit::tip(text, QStringLiteral("asks the server to update your linked fireteams. Combat "
                                                                       "and privacy restrictions apply.")),
                                   QStringLiteral("quiet"), nullptr);
        b->setParent(buttons);
        b->setObjectName(QStringLiteral("Raid_%1").arg(op));
        b->setFocusPolicy(Qt::NoFocus);
        flow->addWidget(b);
        raid_buttons_ << qMakePair(op, b);
        connect(b, &QAbstractButton::clicked, this, [this, op] {
            Dict req{{"op", op}};
            // Only these two ops name another fireteam's leader. The field is read at the click,
            // not when the button is built, and spaces around the name are trimmed.
            if (op == QLatin1String("raid_invite") || op == QLatin1String("raid_kick"))
                req.insert(QStringLiteral("name"), raid_field_->text().trimmed());
            // A rally point is the pilot's own cell, looked up in the members list as it stands at
            // the click. When the own row is absent or its cell is not an array, the request goes
            // out without a cell.
            if (op == QLatin1String("raid_call")) {
                for (const Var& m : team_.get_array(QStringLiteral("members")))
                    if (m.is_dict() && m.dict().get_text(QStringLiteral("name")) == me_ &&
                        m.dict().value(QStringLiteral("cell")).is_array())
                        req.insert(QStringLiteral("cell"), m.dict().value(QStringLiteral("cell")));
            }
            Q_EMIT op_asked(req);
        });
    };
    add(QStringLiteral("Invite"), QStringLiteral("raid_invite"));
    add(QStringLiteral("Join"), QStringLiteral("raid_join"));
    add(QStringLiteral("Decline"), QStringLiteral("raid_decline"));
    add(QStringLiteral("Leave raid"), QStringLiteral("raid_leave"));
    add(QStringLiteral("Remove"), QStringLiteral("raid_kick"));
    add(QStringLiteral("Rally here"), QStringLiteral("raid_call"));
    column_->addWidget(raid_box_);

    objectives_row_ = new QWidget(this);
    objectives_row_->setObjectName(QStringLiteral("RiftObjectives"));
    auto* orow = new QHBoxLayout(objectives_row_);
    orow->setContentsMargins(0, 0, 0, 0);
    orow->setSpacing(6);
    objectives_ = new KitPicker(objectives_row_);
    objectives_->setObjectName(QStringLiteral("ObjectivePick"));
    objectives_->setMinimumWidth(120);
    objectives_->setToolTip(Kit::tip(QStringLiteral("Rift objectives"),
                                     QStringLiteral("each cell needs a team. Clear every objective, then keep ships at all "
                                                    "objectives together after every wave.")));
    PilotSafety::fit_picks(objectives_);
    orow->addWidget(objectives_, 1);
    objective_move_ = Kit::button(QStringLiteral("Move"),
                                  Kit::tip(QStringLiteral("Move"), QStringLiteral("asks your selected ships to travel to the chosen "
                                                                                  "Rift objective using normal movement rules.")),
                                  QStringLiteral("quiet"), objectives_row_);
    objective_move_->setObjectName(QStringLiteral("ObjectiveMove"));
    objective_move_->setFocusPolicy(Qt::NoFocus);
    orow->addWidget(objective_move_);
    connect(objective_move_, &QAbstractButton::clicked, this, [this] {
        const int i = objectives_->currentIndex();
        // The picker gives -1 when empty. It can also hold more entries than objective_rows_,
        // because _repaint replaces the rows each time but refills the picker only while the
        // section shows; the check covers both.
        if (i < 0 || i >= objective_rows_.size()) return;
        Q_EMIT op_asked(Dict{{"op", "move"}, {"goal", objective_rows_.at(i).dict().value(QStringLiteral("cell"))}});
    });
    column_->addWidget(objectives_row_);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("MemberMenu"));
    // QMenu does not show the tooltips of its actions by default, and the entries made in
    // open_menu rely on theirs to explain what they do.
    menu_->setToolTipsVisible(true);
    // Paints the empty team, so that the right sections are hidden before the first update_from
    // arrives. This also makes repaints() 1 on a new roster.
    _repaint();
}

bool FireteamRoster::in_team() const { return RosterWords::in_team(team_); }

bool FireteamRoster::is_lead() const { return RosterWords::is_lead(team_, me_); }

// Joins all four inputs into one text stamp and does nothing when it equals the last one. A caller
// may thus pass the same state often without member rows being rebuilt under the pointer. An input
// added later must go into the stamp too, or a change in it alone will not repaint.
void FireteamRoster::update_from(const Dict& team, const QString& my_name, const QStringList& rescue_names, const Dict& encounter)
{
    Array names;
    for (const QString& n : rescue_names) names << Var(n);
    // The separator character keeps neighbouring parts from running together, so text that moves
    // from one input to the next still changes the stamp.
    const QString stamp = engine::json::write_text(Var(team)) + QLatin1Char('\x1f') + my_name + QLatin1Char('\x1f') +
                          engine::json::write_text(Var(names)) + QLatin1Char('\x1f') + engine::json::write_text(Var(encounter));
    if (stamp == stamp_) return;
    stamp_ = stamp;
    team_ = team;
    me_ = my_name;
    rescue_ = rescue_names;
    encounter_ = encounter;
    _repaint();
}

// Folding affects two rows, so it asks for a fresh view and sets those alone instead of running
// _repaint. Member rows and their buttons survive, and repaints() does not move. The flag is kept,
// so a later _repaint passes it to the view again.
void FireteamRoster::fold_controls(bool folded)
{
    if (folded == folded_) return;
    folded_ = folded;
    const RosterWords::View v = RosterWords::view(team_, me_, encounter_, folded_, Kit::phone());
    put_shown(head_row_, v.head);
    put_shown(settings_row_, v.settings_row);
    Q_EMIT arranged();
}

// Brings every section in line with the stored team, name, rescue list and encounter. Visibility
// comes from a single RosterWords::view, which keeps the sections consistent with each other. Raid
// links and objectives are handled before the team check, so they can show for a pilot who has no
// fireteam; the loot controls are handled after it.
void FireteamRoster::_repaint()
{
    ++repaints_;
    const bool phone = Kit::phone();
    const RosterWords::View v = RosterWords::view(team_, me_, encounter_, folded_, phone);
    const bool in = RosterWords::in_team(team_);
    put_text(title_, RosterWords::title(team_));
    put_shown(leave_, v.leave);
    put_shown(empty_, v.empty);
    put_shown(head_row_, v.head);
    put_shown(settings_row_, v.settings_row);
    _rebuild_members();
    _rebuild_waiting();
    // The raid box.
    put_shown(raid_box_, v.raid_box);
    if (v.raid_box) {
        put_text(raid_info_, RosterWords::raid_info(team_, me_));
        put_shown(raid_field_, v.leader_field);
        // as_const stops the loop from detaching the shared list, which would copy it.
        for (const auto& [op, b] : std::as_const(raid_buttons_)) {
            bool on = false;
            if (op == QLatin1String("raid_invite")) on = v.leader_field;
            else if (op == QLatin1String("raid_join") || op == QLatin1String("raid_decline")) on = v.join_decline;
            else if (op == QLatin1String("raid_leave")) on = v.leave_raid;
            else on = v.remove_rally;
            put_shown(b, on);
        }
    }
    // The Rift objectives.
    put_shown(objectives_row_, v.objectives);
    // Replaced even when the section is hidden, so the Move button's handler reads the cells of
    // the current encounter. Picker entry i belongs to row i here, and the refill below has to
    // keep that order.
    objective_rows_ = RosterWords::objectives(encounter_);
    if (v.objectives) {
        // Clearing the picker loses the selection, so the index is remembered first and an empty
        // picker counts as 0.
        const int was = std::max(0, objectives_->currentIndex());
        const bool blocked = objectives_->blockSignals(true);
        objectives_->clear();
        for (int i = 0; i < objective_rows_.size(); ++i) {
            const Dict& o = objective_rows_.at(i).dict();
            objectives_->addItem(RosterWords::objective_item(i + 1, o));
            objectives_->setItemData(i, RosterWords::objective_tip(i + 1, o), Qt::ToolTipRole);
        }
        // Holds the old position within the new list. With the third entry chosen (2) and two
        // objectives left, min(2, 1) selects the second; an empty list gives -1, which means no
        // selection.
        objectives_->setCurrentIndex(std::min(was, int(objective_rows_.size()) - 1));
        objectives_->blockSignals(blocked);
        objective_move_->setEnabled(encounter_.get_text(QStringLiteral("status")) != QLatin1String("cleared"));
    }
    // Without a fireteam there is no loot rule, share or grade to paint. The sections above may
    // still have changed, so arranged goes out before leaving.
    if (!in) {
        Q_EMIT arranged();
        return;
    }
    // Must run before the put_shown calls below: giving a widget a new parent hides it, and those
    // calls bring back the controls that the view wants.
    _seat_loot_controls();
    put_shown(loot_, v.loot_pick);
    put_shown(share_, v.share);
    put_shown(grade_, v.grade_pick);
    // A team without a loot key counts as "free". A key that matches no item leaves the picker on
    // its earlier choice.
    const QString rule = team_.get_text(QStringLiteral("loot"), QStringLiteral("free"));
    for (int i = 0; i < loot_->count(); ++i)
        if (loot_->itemData(i).toString() == rule) quiet_select(loot_, i);
    if (share_->isChecked() != team_.get_bool(QStringLiteral("share"))) {
        // setChecked emits toggled, and that handler sends fireteam_share, so the button is muted
        // while the team's value is copied in.
        const bool was = share_->blockSignals(true);
        share_->setChecked(team_.get_bool(QStringLiteral("share")));
        share_->blockSignals(was);
    }
    {
        // The grades come with the team data, so the list is refilled on each repaint and the
        // current grade is then found by its item data. Entries that are not text are skipped, and
        // a team without a grade key counts as "Uncommon".
        const bool was = grade_->blockSignals(true);
        grade_->clear();
        for (const Var& g : team_.get_array(QStringLiteral("grades")))
            if (g.is_text()) grade_->addItem(QStringLiteral("From %1").arg(g.text()), g.text());
        const QString grade = team_.get_text(QStringLiteral("grade"), QStringLiteral("Uncommon"));
        for (int i = 0; i < grade_->count(); ++i)
            if (grade_->itemData(i).toString() == grade) grade_->setCurrentIndex(i);
        grade_->blockSignals(was);
    }
    put_text(settings_text_, RosterWords::settings_label(team_, me_));
    Q_EMIT arranged();
}

// Moves the loot, grade and share controls between the heading on a phone and the settings row
// elsewhere. They are the same widgets in both places, so their connections and values stay. Moved
// controls end up hidden, and the caller has to set their visibility afterwards, as _repaint and
// resizeEvent do.
void FireteamRoster::_seat_loot_controls()
{
    if (Kit::tree_busy) return;
    const bool phone = Kit::phone();
    QList<QWidget*> controls{loot_, grade_, share_};
    if (phone) {
        // The three controls move together, so the parent of loot_ tells where all of them are.
        // Leaving here avoids hiding and reordering controls that are already in place.
        if (loot_->parentWidget() == head_row_) return;
        // Starts at the Leave button's position and counts up, so the controls land before it in
        // list order. With the title at 0 and Leave at 1, loot goes to 1, grade to 2 and share to
        // 3, and Leave ends at 4.
        int at = head_box_->indexOf(leave_);
        for (QWidget* w : controls) {
            settings_box_->removeWidget(w);
            w->setParent(head_row_);
            head_box_->insertWidget(at++, w);
        }
    } else {
        if (loot_->parentWidget() == settings_row_) return;
        for (QWidget* w : controls) {
            head_box_->removeWidget(w);
            w->setParent(settings_row_);
            settings_box_->addWidget(w);
        }
    }
}

// A resize can accompany a switch between phone and wide layout, which changes no team data and so
// would not get past the stamp in update_from. This compares where the loot controls sit with
// where they belong and moves them if the two differ.
void FireteamRoster::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!RosterWords::in_team(team_)) return;
    const bool phone = Kit::phone();
    const bool in_head = loot_->parentWidget() == head_row_;
    if (phone != in_head) {
        QPointer<FireteamRoster> self(this);
        // The move waits for the next turn of the event loop, because changing parents and layouts
        // inside a resize would disturb the layout pass that is delivering it. The view is
        // computed when the timer fires, so it uses the state of that moment. If several resizes
        // queue up, the later calls find the controls already seated.
        QTimer::singleShot(0, this, [self] {
            if (!self) return;
            self->_seat_loot_controls();
            const RosterWords::View v = RosterWords::view(self->team_, self->me_, self->encounter_, self->folded_, Kit::phone());
            put_shown(self->settings_row_, v.settings_row);
            put_shown(self->loot_, v.loot_pick);
            put_shown(self->share_, v.share);
            put_shown(self->grade_, v.grade_pick);
            Q_EMIT self->arranged();
        });
    }
}

// Throws away all member rows and builds them again from the team data. Entries that are not
// dictionaries are skipped, and the box is hidden when no row remains.
void FireteamRoster::_rebuild_members()
{
    while (QLayoutItem* it = rows_column_->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            // takeAt hands over the layout item but not the widget, so both need disposal. The
            // widget is hidden at once because deleteLater keeps it alive until the event loop
            // runs, and deletion is deferred because the rebuild may have been started by a click
            // on one of its own buttons.
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    const bool lead = RosterWords::is_lead(team_, me_);
    for (const Var& v : team_.get_array(QStringLiteral("members"))) {
        if (!v.is_dict()) continue;
        const Dict& m = v.dict();
        const QString name = m.get_text(QStringLiteral("name"));
        // The check for an empty name stops a nameless entry from passing as the pilot's own row
        // while me_ is still empty.
        const bool mine = !name.isEmpty() && name == me_;
        auto* row = new QWidget(rows_box_);
        row->setObjectName(QStringLiteral("MemberRow"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        TipLabel* who = Kit::label(name, Pal::BODY_PX, row);
        who->setObjectName(QStringLiteral("MemberName"));
        // Pilot names are drawn as typed. With automatic detection a name containing markup would
        // be rendered as rich text.
        who->setTextFormat(Qt::PlainText);
        ink(who, mine ? QColor(Pal::SEA) : Pal::relation(QStringLiteral("fireteam")));
        h->addWidget(who);
        for (const QString& tag : RosterWords::tags(m)) {
            const QColor tone = tag == QLatin1String("Lead")    ? Pal::relation(QStringLiteral("fireteam"))
                                : tag == QLatin1String("Away") ? Pal::INK_300
                                                                : QColor(Pal::SHIELD);
            KitBoxLabel* pill = Kit::pill(tag, tone, row);
            pill->setObjectName(QStringLiteral("MemberTag"));
            Kit::_set_font_px(pill, QStringLiteral("font_size"), Pal::BODY_PX);
            h->addWidget(pill);
        }
        auto* where = new ElideLabel(RosterWords::place(m), row);
        where->setObjectName(QStringLiteral("MemberPlace"));
        where->setProperty("may_elide", true);
        Kit::_set_font_px(where, QStringLiteral("font_size"), Pal::LABEL_PX);
        ink(where, Kit::ink(Pal::INK_300));
        // The place takes the spare width and may be shortened, so the name, the tags and the
        // buttons keep their full size in a narrow dock.
        h->addWidget(where, 1);
        if (const QString hull = RosterWords::hull(m); !hull.isEmpty()) {
            TipLabel* l = Kit::label(hull, Pal::LABEL_PX, row);
            l->setObjectName(QStringLiteral("MemberHull"));
            h->addWidget(l);
        }
        // Rescue is offered for members in the rescue list and never on the pilot's own row.
        if (!mine && rescue_.contains(name)) {
            TipButton* b = Kit::button(QStringLiteral("Rescue"),
                                       Kit::tip(QStringLiteral("Rescue"),
                                                QStringLiteral("jumps your ships in that region to %1; they cannot fire or be "
                                                               "locked for the tier's rescue delay.")
                                                    .arg(name)),
                                       QStringLiteral("quiet"), row);
            b->setObjectName(QStringLiteral("Rescue"));
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QAbstractButton::clicked, this, [this, name] { Q_EMIT op_asked(Dict{{"op", "rescue"}, {"name", name}}); });
            h->addWidget(b);
        }
        if (lead && !mine) {
            TipButton* b = Kit::button(QStringLiteral("Manage"),
                                       Kit::tip(QStringLiteral("Manage"),
                                                QStringLiteral("sets %1's rights, passes the lead, or removes them.").arg(name)),
                                       QStringLiteral("quiet"), row);
            b->setObjectName(QStringLiteral("Manage"));
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QAbstractButton::clicked, this, [this, b, name] {
                // The menu opens at the button's lower left corner. mapToGlobal is needed because
                // open_menu expects screen coordinates.
                open_menu(name, QPointF(b->mapToGlobal(QPoint(0, b->height()))));
            });
            h->addWidget(b);
        }
        rows_column_->addWidget(row);
    }
    put_shown(rows_box_, rows_column_->count() > 0);
}

// Lists the rolls that RosterWords::waiting_rolls picks from the team's rolls, one line each with
// its answer buttons. Old lines are removed as in _rebuild_members, and with nothing waiting the
// section is hidden and no heading is made.
void FireteamRoster::_rebuild_waiting()
{
    while (QLayoutItem* it = waiting_column_->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    const Array waiting = RosterWords::waiting_rolls(team_.get_array(QStringLiteral("rolls")));
    put_shown(waiting_, !waiting.isEmpty() && RosterWords::in_team(team_));
    if (waiting.isEmpty()) return;
    TipLabel* head = Kit::label(QStringLiteral("Loot waiting \u00B7 %1").arg(waiting.size()), Pal::LABEL_PX, waiting_);
    head->setObjectName(QStringLiteral("LootWaitingHead"));
    ink(head, Kit::ink(Pal::INK_300));
    waiting_column_->addWidget(head);
    auto ask = [this](const Dict& op) { Q_EMIT op_asked(op); };
    for (const Var& v : waiting) {
        const Dict& roll = v.dict();
        auto* line = new QWidget(waiting_);
        line->setObjectName(QStringLiteral("WaitingRoll"));
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        auto* label = new ElideLabel(roll.get_text(QStringLiteral("label")), line);
        label->setProperty("may_elide", true);
        ink(label, Kit::ink(Pal::INK_200));
        h->addWidget(label, 1);
        const QString lot = LootQuestion::id_text(roll.value(QStringLiteral("id")));
        for (const Var& p : roll.get_array(QStringLiteral("picks")))
            if (p.is_text()) h->addWidget(LootPrompt::add_pick(line, lot, p.text(), ask));
        waiting_column_->addWidget(line);
    }
}

// Fills the shared menu for one member and opens it at the given point. The entries are rebuilt on
// each opening, so their check marks show the rights in the team data of that moment. If no member
// has this name, the row stays empty and the rights and Greed only show as off.
void FireteamRoster::open_menu(const QString& who, const QPointF& at)
{
    // Kept in a field because the actions read the name when they are triggered; it has to match
    // the member the menu was filled for.
    menu_who_ = who;
    menu_->clear();
    Dict row;
    for (const Var& v : team_.get_array(QStringLiteral("members")))
        if (v.is_dict() && v.dict().get_text(QStringLiteral("name")) == who) row = v.dict();
    const Dict rights = row.get_dict(QStringLiteral("rights"));
    for (const RosterWords::Right& r : RosterWords::rights()) {
        const QString key = QString::fromLatin1(r.key), label = QString::fromLatin1(r.label);
        QAction* a = menu_->addAction(label);
        a->setObjectName(QStringLiteral("Right_%1").arg(key));
        a->setCheckable(true);
        const bool on = rights.get_bool(key);
        a->setChecked(on);
        a->setToolTip(Kit::tip(label, QStringLiteral("turns this right on or off for %1.").arg(who)));
        connect(a, &QAction::triggered, this, [this, key, on] {
            // Sends the opposite of the value painted at opening, not the action's own checked
            // state, which Qt has already flipped by then. A right shown as on therefore asks for
            // off.
            Q_EMIT op_asked(Dict{{"op", "fireteam_rights"}, {"name", menu_who_}, {"right", key}, {"on", !on}});
        });
    }
    QAction* greed = menu_->addAction(QStringLiteral("Greed only"));
    greed->setObjectName(QStringLiteral("GreedOnly"));
    greed->setCheckable(true);
    const bool greedy = row.get_bool(QStringLiteral("greed_only"));
    greed->setChecked(greedy);
    greed->setToolTip(Kit::tip(QStringLiteral("Greed only"),
                               QStringLiteral("%1 answers Need or greed rolls with Greed or Pass, from the next kill.").arg(who)));
    connect(greed, &QAction::triggered, this, [this, greedy] {
        Q_EMIT op_asked(Dict{{"op", "fireteam_rights"}, {"name", menu_who_}, {"right", "greed_only"}, {"on", !greedy}});
    });
    QAction* lead = menu_->addAction(QStringLiteral("Make leader"));
    lead->setObjectName(QStringLiteral("MakeLeader"));
    lead->setToolTip(Kit::tip(QStringLiteral("Make leader"), QStringLiteral("passes the lead to %1.").arg(who)));
    connect(lead, &QAction::triggered, this, [this] { Q_EMIT op_asked(Dict{{"op", "fireteam_lead"}, {"name", menu_who_}}); });
    QAction* kick = menu_->addAction(QStringLiteral("Remove from fireteam"));
    kick->setObjectName(QStringLiteral("RemoveMember"));
    kick->setToolTip(Kit::tip(QStringLiteral("Remove"), QStringLiteral("removes %1; they cannot be invited back for 10 minutes.").arg(who)));
    connect(kick, &QAction::triggered, this, [this] { Q_EMIT op_asked(Dict{{"op", "fireteam_kick"}, {"name", menu_who_}}); });
    PilotSafety::pop_menu(menu_, at);
}

// Collects the lower edges in the roster's coordinates: first the member rows, then the sections.
// The list is not sorted and can repeat a value, since the last row and its box may end at the
// same height.
QList<double> FireteamRoster::cuts() const
{
    QList<double> out;
    for (QWidget* row : rows_box_->findChildren<QWidget*>(QStringLiteral("MemberRow"), Qt::FindDirectChildrenOnly))
        if (row->isVisibleTo(const_cast<FireteamRoster*>(this)) && !row->testAttribute(Qt::WA_WState_Hidden))
            out << row->mapTo(const_cast<FireteamRoster*>(this), QPoint(0, row->height())).y();
    for (QWidget* part : {head_row_, rows_box_, waiting_, settings_row_, raid_box_, objectives_row_})
        if (part->isVisibleTo(const_cast<FireteamRoster*>(this))) out << part->geometry().bottom() + 1;
    return out;
}
