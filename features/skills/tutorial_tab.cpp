#include "skills/tutorial_tab.h"
#include "skills/quest_text.h"

#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/kit_boxes.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "skills/goal_chip.h"
#include "skills/goal_model.h"
#include "skills/quest_card.h"
#include "skills/quest_line.h"
#include "skills/quest_panel.h"
#include "skills/waypoint_marker.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using quest_text::plain;
using quest_text::tone;

// Falls back to the key with its first letter raised when the palette has no name, so an unlisted
// key "abc" reads "Abc". An empty key stays empty.
QString faction_word(const QString& key)
{
    const QString name = Pal::faction_name(key);
    if (!name.isEmpty()) return name;
    return key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
}

bool holds(const Dict& cat, const QString& section)
{
    // An empty id means no focus or nothing tracked. Without this line it would match a section
    // whose own id is empty and open that category.
    if (section.isEmpty()) return false;
    for (const Var& s : GoalModel::dicts(cat.value(QStringLiteral("sections"))))
        if (s.dict().get_text(QStringLiteral("id")) == section) return true;
    return false;
}

}  // namespace

// Flattens a section into the entry from which the panel makes a card and _steps() makes its rows.
// Text and state are chosen separately: an unfinished section outside Core, with Core not done,
// reads "Next: ..." but has the state Locked and no hint.
Dict TutorialTab::section_entry(const Dict& qline, const Dict& cat, const Dict& section)
{
    const QString sid = section.get_text(QStringLiteral("id"));
    const bool core_done = qline.get_bool(QStringLiteral("core_done"));
    const bool core = cat.get_text(QStringLiteral("id")) == u"core";
    const bool locked = !core && !core_done;
    const bool open = GoalModel::qline_open(section);
    const bool skipped = section.get_bool(QStringLiteral("skipped"));
    // With nothing tracked this compares against an empty id. build() passes no section without an
    // id, so two empty ids can't make a section count as tracked.
    const bool tracked = GoalModel::qline_tracked(qline).get_text(QStringLiteral("section")) == sid;
    const Dict step = GoalModel::qline_step(section);
    QString text;
    if (!open) text = QStringLiteral("Done");
    else if (skipped) text = QStringLiteral("Skipped; any progress still counts");
    else text = QStringLiteral("Next: ") + step.get_text(QStringLiteral("title"));
    QString state;
    // The order of the tests is the rule: a finished section is Complete even if it was locked or
    // skipped, and Locked wins over Skipped.
    if (!open) state = QStringLiteral("Complete");
    else if (locked) state = QStringLiteral("Locked");
    else if (skipped) state = QStringLiteral("Skipped");
    else state = QStringLiteral("In progress");
    Array meta;
    if (tracked) meta << Var(QStringLiteral("Tracked"));
    // The "ql:" prefix ties the entry to the panel's focus: build() strips it to find the focused
    // section, and the Locate button compares against it. "done" is false even for a finished
    // section; "open" and "display_state" tell that.
    Dict e{{"id", QStringLiteral("ql:") + sid},
           {"kind", "qline"},
           {"label", section.get_text(QStringLiteral("title"))},
           {"text", text},
           {"count", QuestLine::count_of(section)},
           {"meta", meta},
           {"why", open && !locked ? step.get_text(QStringLiteral("hint")) : QString()},
           {"display_state", state},
           {"done", false},
           {"section", sid},
           {"core", core},
           {"open", open},
           {"tracked", tracked},
           {"skipped", skipped},
           {"locked", locked},
           {"steps", section.value(QStringLiteral("steps"))},
           {"step", step}};
    if (tracked) e.insert(QStringLiteral("tone"), GoalChip::goal_tone().name());
    return e;
}

void TutorialTab::build(QuestPanel& p)
{
    const Dict qline = p.qline();
    const Array cats = QuestLine::cats(qline);
    // 1. No line.
    if (cats.isEmpty()) {
        QVBoxLayout* into = p.section(QStringLiteral("tutorial"), QStringLiteral("Tutorial"), -1, QString(), QString());
        p.state_line(into, NO_LINE);
        return;
    }
    const bool core_done = qline.get_bool(QStringLiteral("core_done"));
    const Dict step = QuestLine::tracked_step(qline);
    // 2-5. The top row.
    _top_row(p, qline, step);
    // 3. Wide: the categories beside a reward column.
    const Dict finale = qline.get_dict(QStringLiteral("finale"));
    const bool wide = p.wide();
    // In the narrow layout this stays the panel's own list and reward_box stays null, so the
    // finale and the categories share one column.
    QVBoxLayout* cats_box = p.list_box();
    QVBoxLayout* reward_box = nullptr;
    QWidget* reward_col = nullptr;
    if (wide) {
        auto* body = new QWidget();
        body->setObjectName(QStringLiteral("TutorialColumns"));
        auto* row = KitBoxes::row(body, 12, QMargins());
        auto* left = new QWidget();
        left->setObjectName(QStringLiteral("TutorialCats"));
        cats_box = KitBoxes::column(left, 8, QMargins());
        cats_box->setAlignment(Qt::AlignTop);
        // The stretch of 1 gives the categories the spare width, while the reward column, with a
        // stretch of 0, keeps at least REWARD_W.
        row->addWidget(left, 1);
        reward_col = new QWidget();
        reward_col->setObjectName(QStringLiteral("RewardColumn"));
        reward_col->setMinimumWidth(REWARD_W);
        reward_box = KitBoxes::column(reward_col, 8, QMargins());
        reward_box->setAlignment(Qt::AlignTop);
        // This caption is the column's first item. The check at the end of build() relies on it: a
        // count of 1 means that no finale card was added.
        reward_box->addWidget(Kit::caps(QStringLiteral("Reward")));
        row->addWidget(reward_col, 0, Qt::AlignTop);
        p.list_box()->addWidget(body);
    }
    // 6. The ready or claimed finale first.
    const bool ready = finale.get_bool(QStringLiteral("ready")), claimed = finale.get_bool(QStringLiteral("claimed"));
    // A finale that can be claimed, or has been, goes above the categories; one still waiting is
    // added after them. The two conditions exclude each other, so the card is built at most once.
    // In the wide layout both land in the reward column.
    if (!finale.empty() && (ready || claimed)) {
        if (QWidget* card = _finale(p, qline)) (reward_box ? reward_box : cats_box)->addWidget(card);
    }
    // 7. The categories.
    const QString focus = p.focus().startsWith(QLatin1String("ql:")) ? p.focus().mid(3) : QString();
    const QString tracked = GoalModel::qline_tracked(qline).get_text(QStringLiteral("section"));
    for (const Var& c : cats) {
        const Dict& cat = c.dict();
        const QString cid = cat.get_text(QStringLiteral("id"));
        const bool core = cid == u"core";
        const bool locked = !core && !core_done;
        const bool has_focus = holds(cat, focus) || holds(cat, tracked);
        bool open;
        // A remembered fold wins over the defaults, except that with a section in focus, the
        // category holding the focused or the tracked section opens anyway. With no remembered
        // fold, that category opens, and so does Core until it is done.
        if (const auto kept = p.ql_open(cid)) open = *kept || (!focus.isEmpty() && has_focus);
        else open = has_focus || (core && !core_done);
        // The outcome is stored even when it came from the defaults, so the panel's record matches
        // what is shown before the head is first pressed.
        p.set_ql_open(cid, open);
        auto* holder = new QWidget();
        holder->setObjectName(QStringLiteral("Category_") + cid);
        auto* col = KitBoxes::column(holder, 6, QMargins());
        const QString title = cat.get_text(QStringLiteral("title")).isEmpty() ? cid : cat.get_text(QStringLiteral("title"));
        TipButton* head = Kit::button(title + QStringLiteral(" · ") + (locked ? QStringLiteral("after Core") : QuestLine::count_of(cat)),
                                      Kit::tip(title, QStringLiteral("shows or folds this category's sections.")), QStringLiteral("toggle"));
        head->setObjectName(QStringLiteral("Cat_") + cid);
        head->setCheckable(true);
        // Set before the toggled handler is connected, so building the head doesn't run the
        // handler.
        head->setChecked(open);
        head->setMinimumHeight(44);
        head->text_left = true;
        col->addWidget(head);
        auto* body = new QWidget();
        body->setObjectName(QStringLiteral("CatBody_") + cid);
        auto* into = KitBoxes::column(body, 6, QMargins());
        col->addWidget(body);
        body->setVisible(open);
        // The handler belongs to the head and the panel, not to the body, so a guarded pointer
        // lets it find out that the body has been deleted.
        QPointer<QWidget> b(body);
        QObject::connect(head, &QAbstractButton::toggled, &p, [panel = &p, cid, b](bool on) {
            panel->set_ql_open(cid, on);
            if (b) b->setVisible(on);
        });
        // The same "cat:" key goes to p.card() below, which ties each section card to this head
        // and body.
        p.register_section(QStringLiteral("cat:") + cid, head, body);
        cats_box->addWidget(holder);
        for (const Var& s : GoalModel::dicts(cat.value(QStringLiteral("sections")))) {
            // The id names the entry and its card, so a section without one can't be told apart
            // and is left out.
            if (s.dict().get_text(QStringLiteral("id")).isEmpty()) continue;
            const Dict e = section_entry(qline, cat, s.dict());
            QWidget* card = p.card(into, e, QStringLiteral("cat:") + cid);
            _steps(p, card, e);
        }
    }
    // 8. The waiting finale after the categories.
    if (!finale.empty() && !ready && !claimed)
        if (QWidget* card = _finale(p, qline)) (reward_box ? reward_box : cats_box)->addWidget(card);
    // 10. A reward column with nothing but its head goes.
    if (reward_box && reward_box->count() <= 1) delete reward_col;
}

void TutorialTab::_top_row(QuestPanel& p, const Dict& qline, const Dict& step)
{
    const bool core_done = qline.get_bool(QStringLiteral("core_done"));
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("TutorialTop"));
    auto* box = KitBoxes::row(row, 10, QMargins());
    const QString count = QStringLiteral("Steps done: ") + QuestLine::line_count(qline);
    auto* lead_col = new QWidget();
    auto* lead_box = KitBoxes::column(lead_col, 2, QMargins());
    TipLabel* lead = plain(core_done ? count : QStringLiteral("Finish Core to open the other categories"), Pal::BODY_PX, Pal::INK_100);
    lead->setObjectName(QStringLiteral("TutorialLead"));
    lead_box->addWidget(lead);
    if (p.wide() && !core_done) {
        TipLabel* second = plain(count, Pal::LABEL_PX, Pal::look(QStringLiteral("dim")));
        second->setObjectName(QStringLiteral("TutorialCount"));
        lead_box->addWidget(second);
    }
    box->addWidget(lead_col, 1);
    const QString step_id = step.get_text(QStringLiteral("id"));
    // The button stays off while the tracked step is the one last reported, and comes back as soon
    // as another step is tracked. With no tracked step the id is empty and never counts as sent.
    const bool sent = !step_id.isEmpty() && step_id == p.ql_confused();
    if (!p.phone_layout()) {
        TipLabel* note = plain(sent ? QStringLiteral("Sent. It opens again on the next step.") : QStringLiteral("Sends a note, not help"),
                               Pal::LABEL_PX, Pal::look(QStringLiteral("dim")), false);
        note->setObjectName(QStringLiteral("ConfusedNote"));
        box->addWidget(note);
    }
    TipButton* confused = Kit::button(
        QStringLiteral("I'm confused"),
        Kit::tip(QStringLiteral("I'm confused"),
                 sent ? QStringLiteral("sent; thanks. It opens again on the next step.")
                      : QStringLiteral("sends the team a note that this step lost you, with no text to type. It does not open help; Help is the ? button.")),
        QStringLiteral("quiet"));
    confused->setObjectName(QStringLiteral("Confused"));
    confused->setEnabled(!sent);
    // The step id is copied at build time, so a press reports the step the row was built for, even
    // if the line has moved on since.
    QObject::connect(confused, &QAbstractButton::clicked, &p, [panel = &p, step_id] { panel->confuse(step_id); });
    box->addWidget(confused);
    p.pinned_strip()->layout()->addWidget(row);
}

// Adds the step rows to a section card the panel has made, using the entry from section_entry(). A
// null card, or one whose layout is not a QVBoxLayout, is left as it is.
void TutorialTab::_steps(QuestPanel& p, QWidget* card, const Dict& e)
{
    auto* col = card ? qobject_cast<QVBoxLayout*>(card->layout()) : nullptr;
    if (!col) return;
    const bool open = e.get_bool(QStringLiteral("open"));
    const bool locked = e.get_bool(QStringLiteral("locked"));
    const QString current = e.get_dict(QStringLiteral("step")).get_text(QStringLiteral("id"));
    // A section that is not open gets its count in the done tone.
    if (!open)
        if (auto* count = card->findChild<TipLabel*>(QStringLiteral("Count"))) tone(count, QuestCard::done_tone());
    auto* steps = new QWidget();
    steps->setObjectName(QStringLiteral("Steps"));
    auto* box = KitBoxes::column(steps, 4, QMargins());
    const bool wide = p.wide();
    for (const Var& v : GoalModel::dicts(e.value(QStringLiteral("steps")))) {
        const Dict& st = v.dict();
        const QString sid = st.get_text(QStringLiteral("id"));
        const bool done = st.get_bool(QStringLiteral("done"));
        // A finished section has no current step, whatever id its entry carries, so none of its
        // rows gets the bright ink, the hint or the button.
        const bool is_current = open && sid == current;
        auto* line = new QWidget();
        line->setObjectName(QStringLiteral("Step_") + sid);
        auto* lrow = KitBoxes::row(line, 8, QMargins());
        const QColor ink = done ? Pal::look(QStringLiteral("dim")) : is_current ? QColor(Pal::INK_100) : Pal::look(QStringLiteral("mid"));
        TipLabel* title = plain(st.get_text(QStringLiteral("title")), Pal::BODY_PX, ink, false);
        title->setObjectName(QStringLiteral("StepTitle"));
        title->setMinimumWidth(40);
        // With the Ignored policy the title's text length no longer sets the row's width: the
        // title takes what the pill and figure leave, down to 40 pixels, so a long title can't
        // push them out.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        lrow->addWidget(title, 1);
        // A missing count is taken as 1. A single step not yet begun shows no figure, 2 of 5 shows
        // both numbers, and a count of 0 with progress is raised to 1 so the total is never below
        // one.
        const qint64 count = GoalModel::whole_of(st, QStringLiteral("count"), 1);
        const qint64 progress = GoalModel::whole_of(st, QStringLiteral("progress"));
        QString figure;
        if (done) figure = QStringLiteral("Done");
        else if (count > 1 || progress > 0) figure = GoalModel::count_text(progress, std::max<qint64>(1, count));
        // Adding the button to this row's layout also takes it out of the pinned strip, so a later
        // search there no longer finds it. In the narrow layout it stays in the top row.
        if (wide && is_current && e.get_bool(QStringLiteral("tracked"))) {
            KitBoxLabel* pill = Kit::pill(QStringLiteral("Tracking"), GoalChip::goal_tone());
            pill->setObjectName(QStringLiteral("Tracking"));
            lrow->addWidget(pill);
            // "I'm confused" moves from the top row into the tracked step's line.
            if (auto* confused = p.pinned_strip()->findChild<TipButton*>(QStringLiteral("Confused"))) lrow->addWidget(confused);
        }
        if (!figure.isEmpty()) {
            TipLabel* f = plain(figure, Pal::LABEL_PX, done ? QuestCard::done_tone() : is_current ? GoalChip::goal_tone() : Pal::look(QStringLiteral("dim")), false);
            f->setObjectName(QStringLiteral("StepFigure"));
            lrow->addWidget(f);
        }
        line->setToolTip(Kit::tip(st.get_text(QStringLiteral("title")), st.get_text(QStringLiteral("hint"))));
        box->addWidget(line);
        // The current step's hint in full, and on a phone the Locate button.
        if (is_current && !locked) {
            if (const QString hint = st.get_text(QStringLiteral("hint")); !hint.isEmpty()) {
                TipLabel* h = plain(hint, Pal::LABEL_PX, Pal::INK_200);
                h->setObjectName(QStringLiteral("StepHint"));
                box->addWidget(h);
            }
            const Dict goal = GoalModel::step_goal(st);
            // Locate appears only on a phone, for the section in focus, and only when the step has
            // a goal to mark.
            if (p.phone_layout() && p.focus() == e.get_text(QStringLiteral("id")) && !goal.empty()) {
                const bool set = QuestPanel::shows_waypoint(goal);
                TipButton* locate = Kit::button(set ? QStringLiteral("Waypoint set") : QStringLiteral("Locate"),
                                                Kit::tip(set ? QStringLiteral("Waypoint set") : QStringLiteral("Locate"),
                                                         set ? QStringLiteral("this step's place is marked on the map.")
                                                             : QStringLiteral("marks this step's place on the map.")),
                                                QStringLiteral("quiet"));
                locate->setObjectName(QStringLiteral("Locate"));
                const QString section = e.get_text(QStringLiteral("section"));
                // The goal is kept in normalized form, so the press can compare it with the live
                // goal by value.
                const WaypointGoal made = WaypointMarker::normalize(goal);
                QPointer<TipButton> self(locate);
                QObject::connect(locate, &QAbstractButton::clicked, &p, [panel = &p, self, section, sid, made] {
                    // Acts only while what it was made for still holds.
                    if (!self || !self->isVisible() || panel->current_tab() != u"tutorial" || panel->focus() != QStringLiteral("ql:") + section) return;
                    // The line is read again at the press, because the section may have been
                    // finished, locked or moved to another step since the button was made. The
                    // lock test follows the rule of section_entry(): only Core is open before Core
                    // is done.
                    const Dict ql = panel->qline();
                    const Dict sec = GoalModel::qline_section(ql, section);
                    if (!GoalModel::qline_open(sec) || (sec.get_text(QStringLiteral("cat")) != u"core" && !ql.get_bool(QStringLiteral("core_done")))) return;
                    const Dict now = GoalModel::qline_step(sec);
                    const Dict live = GoalModel::step_goal(now);
                    // The same step can be given a new place, so the goal is compared as well as
                    // the id. On a mismatch nothing is sent.
                    if (now.get_text(QStringLiteral("id")) != sid || live.empty() || !(WaypointMarker::normalize(live) == made)) return;
                    panel->ask_waypoint(live);
                });
                box->addWidget(locate);
            }
        }
    }
    // Right under the tag row; the wide card shows only its tag row, its steps and its foot.
    QWidget* tags = card->findChild<QWidget*>(QStringLiteral("TagRow"));
    // A tag row at position 0 puts the steps at 1. If there is none, or it isn't directly in this
    // layout, the steps also go in at 1, after the first item.
    const int at = tags ? col->indexOf(tags) : -1;
    col->insertWidget(at >= 0 ? at + 1 : 1, steps);
    if (wide)
        for (const char* name : {"Title", "ObjectiveCaption", "Objective", "Progress", "Count", "Briefing", "MetaCaption", "Meta"})
            for (QWidget* w : card->findChildren<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly)) w->hide();
}

// Makes the finale card in one of three forms: claimed, with text only; ready, with faction chips
// and a Claim button; or waiting, with the reason and a disabled button. The caller adds the card
// to a layout, which gives it its parent.
QWidget* TutorialTab::_finale(QuestPanel& p, const Dict& qline)
{
    const Dict finale = qline.get_dict(QStringLiteral("finale"));
    const bool ready = finale.get_bool(QStringLiteral("ready")), claimed = finale.get_bool(QStringLiteral("claimed"));
    auto* card = new KitPanel();
    card->setObjectName(QStringLiteral("Finale"));
    auto box = QuestCard::card_box();
    if (auto* s = dynamic_cast<SurfaceBox*>(box.get())) s->set_edge(Kit::ink(claimed || ready ? QuestCard::done_tone() : QColor(Pal::INK_600)));
    card->set_box(box);
    auto* col = new QVBoxLayout(card);
    col->setSpacing(8);
    card->sync_margins();
    QuestPanel::Card reg;
    reg.card = card;
    reg.section = QStringLiteral("finale");
    // The claimed card has nothing to press, so it returns before the card is registered with the
    // panel.
    if (claimed) {
        TipLabel* head = plain(QStringLiteral("Tutorial complete"), Pal::HEAD_PX, QuestCard::done_tone());
        head->setObjectName(QStringLiteral("FinaleHead"));
        col->addWidget(head);
        col->addWidget(plain(QStringLiteral("Premium week and carrier claimed."), Pal::BODY_PX, QuestCard::done_tone()));
        return card;
    }
    const bool pending = p.ql_pending().get_text(QStringLiteral("finale")) == u"qline_finale";
    if (ready) {
        TipLabel* head = plain(QStringLiteral("Tutorial complete: claim your reward"), Pal::HEAD_PX, Pal::INK_100);
        head->setObjectName(QStringLiteral("FinaleHead"));
        col->addWidget(head);
        col->addWidget(plain(QStringLiteral("7 days of Premium and a fitted carrier of the faction you pick. Once per account."), Pal::BODY_PX,
                             Pal::INK_200));
        auto* chips = new QWidget();
        chips->setObjectName(QStringLiteral("FactionChips"));
        auto* crow = KitBoxes::row(chips, 6, QMargins());
        // Gathers the factions the server offers now. The panel's pick may date from an earlier
        // list, so Claim needs it to be among these.
        QStringList offered;
        for (const Var& f : finale.get_array(QStringLiteral("factions"))) {
            const QString key = f.to_text();
            if (key.isEmpty()) continue;
            offered << key;
            const QString name = faction_word(key);
            TipButton* chip = Kit::button(name, Kit::tip(name, QStringLiteral("a %1 carrier with a starter fit.").arg(name)), QStringLiteral("toggle"));
            chip->setObjectName(QStringLiteral("Chip_") + key);
            chip->setCheckable(true);
            chip->setChecked(key == p.ql_faction());
            // Switching a chip on picks its faction, and switching the picked one off clears the
            // pick. Switching off a chip that isn't the pick sets the present pick again, so it
            // can't clear another chip's choice.
            QObject::connect(chip, &QAbstractButton::toggled, &p, [panel = &p, key](bool on) {
                if (on) panel->set_ql_faction(key);
                else if (panel->ql_faction() == key) panel->set_ql_faction(QString());
                else panel->set_ql_faction(panel->ql_faction());
            });
            crow->addWidget(chip);
            reg.buttons.insert(QStringLiteral("chip:") + key, chip);
        }
        crow->addStretch(1);
        col->addWidget(chips);
        const QString pick = p.ql_faction();
        const bool can = !pick.isEmpty() && offered.contains(pick);
        QString tip = can ? Kit::tip(QStringLiteral("Claim"), QStringLiteral("claims 7 days of Premium and a %1 carrier.").arg(faction_word(pick)))
                          : Kit::tip(QStringLiteral("Claim"), QStringLiteral("pick a faction first."));
        // A request under way replaces either tip, and the button is disabled below so the claim
        // can't be pressed twice.
        if (pending) tip = Kit::tip(QStringLiteral("Claim"), QuestButtons::SENT);
        TipButton* claim = Kit::button(QStringLiteral("Claim"), tip, QStringLiteral("primary"));
        claim->setObjectName(QStringLiteral("Claim"));
        claim->setEnabled(can && !pending);
        if (pending) claim->set_text_colour(QStringLiteral("disabled"), Kit::ink(Pal::INK_300));
        // The pick is copied when the card is built, as are the button's tip and enabled state. A
        // newly chosen faction reaches the claim only once the card is built again.
        QObject::connect(claim, &QAbstractButton::clicked, &p, [panel = &p, pick] {
            panel->ql_press(QStringLiteral("qline_finale"), QStringLiteral("finale"), Dict{{"op", "qline_finale"}, {"faction", pick}});
        });
        col->addWidget(claim, 0, Qt::AlignLeft);
        reg.buttons.insert(QStringLiteral("claim"), claim);
    } else {
        const QString why = QStringLiteral("Not yet: ") + p.claim_why();
        TipLabel* line = plain(why, Pal::BODY_PX, Pal::look(QStringLiteral("dim")));
        line->setObjectName(QStringLiteral("FinaleWhy"));
        col->addWidget(line);
        TipButton* claim = Kit::button(QStringLiteral("Claim"), Kit::tip(QStringLiteral("Claim"), p.claim_why()), QStringLiteral("quiet"));
        claim->setObjectName(QStringLiteral("Claim"));
        // The button stays in view so that its tip can give the same reason as the line above. It
        // has no click handler.
        claim->setEnabled(false);
        col->addWidget(claim, 0, Qt::AlignLeft);
        reg.buttons.insert(QStringLiteral("claim"), claim);
    }
    // Registered last, when reg holds every button made above; one added to reg after this call
    // might not reach the panel.
    p.register_card(QStringLiteral("finale"), reg, Dict{{"label", "Tutorial complete"}, {"text", "Claim your reward"}});
    return card;
}
