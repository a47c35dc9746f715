/*
 * Builds the cards for skills trained by use and keeps them current. make() creates a card's
 * widgets, stores their handles in the panel's rows() map under the skill id, then lets update()
 * fill in the texts, tones and button states that change. Figures come from SkillModel and wording
 * from UseText, so little is worked out here. refresh_use() renews title and totals on every call
 * and goes through the rows when the panel reports them due. One compare level is shared by all
 * sliders, so moving one rewrites the comparison of every row that has a slider.
 */
#include "skills/use_rows.h"

#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "skills/rank_rows.h"
#include "skills/skill_looks.h"
#include "skills/skill_reviews.h"
#include "skills/skills_panel.h"
#include "skills/use_text.h"
#include "skills/wide_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

using engine::Dict;
using engine::Var;

namespace {

// Stands in on the bonus columns when a skill's data carries no bonus_scope text. The compare
// lines do not use it; their tooltip is bonus_scope as it comes, even if empty.
const QString SCOPE_DEFAULT =
    QStringLiteral("This skill's contribution; other fitted equipment and skills may also affect the result.");

QString compare_tip()
{
    return Kit::tip(QStringLiteral("Compare level"), QStringLiteral("preview this skill at another level, keeping your current "
                                                                    "prestige. Does not train or spend anything."));
}

}  // namespace

// Only a reference is kept and the widgets' click and slider handlers capture this object, so the
// panel must outlive it, and it must outlive the widgets it makes.
UseRows::UseRows(SkillsPanel& panel) : p_(panel) {}

// In a card the lines go under the slider across the full width; in a detail pane they stand to
// its right. Only the four compare handles of parts are filled. The caller has to put parts into
// rows() itself, because _update_comparison() looks the row up there by id.
void UseRows::add_compare(SkillRowParts& parts, QBoxLayout* into, bool detail)
{
    const int top = p_.model().use_top();
    TipLabel* caption = detail ? Kit::column_head(QStringLiteral("Compare: Level %1").arg(compare_level_))
                               : Kit::caps(QStringLiteral("Compare: Level %1").arg(compare_level_));
    caption->setObjectName(QStringLiteral("CompareCaption"));
    into->addWidget(caption);
    auto* line = new QWidget();
    line->setObjectName(QStringLiteral("Compare"));
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("CompareSlider"));
    // The range has to come before the value: a new QSlider ends at 99, so a compare level of 100
    // set first would be cut to 99.
    slider->setRange(1, top);
    slider->setSingleStep(1);
    // A page step moves a tenth of the range but at least one level: a top of 100 gives 10, while
    // a top of 5 divides to 0 and is raised to 1.
    slider->setPageStep(std::max(1, top / 10));
    slider->setValue(std::clamp(compare_level_, 1, top));
    slider->setToolTip(compare_tip());
    slider->setMinimumWidth(detail ? 160 : 120);
    Kit::tap_min(slider, QSize(detail ? 160 : 120, p_.phone_layout() ? int(Kit::TAP_PX) : 0));
    // Connected after setValue(), so placing the slider does not count as a user's choice.
    // Otherwise a level clamped to a lower top would overwrite the shared one while the card is
    // still being built.
    QObject::connect(slider, &QSlider::valueChanged, slider, [this](int v) { _set_compare_level(v); });
    h->addWidget(slider, detail ? 0 : 1);
    TipLabel* lines = Kit::label(QString(), Pal::LABEL_PX);
    lines->setObjectName(QStringLiteral("CompareLines"));
    lines->setWordWrap(true);
    if (detail) lines->setMinimumWidth(220);
    if (detail) h->addWidget(lines, 1);
    into->addWidget(line);
    if (!detail) into->addWidget(lines);
    parts.compare = line;
    parts.compare_caption = caption;
    parts.compare_slider = slider;
    parts.compare_lines = lines;
}

// Takes only the id and the description from row; the other figures are read from the model by
// update(). A row without an id is dropped, since the id is the key under which later updates find
// the card.
void UseRows::make(const Dict& row)
{
    const QString id = SkillModel::id_text(row.value(QStringLiteral("id")));
    if (id.isEmpty()) return;
    const bool phone = p_.phone_layout();
    SkillRowParts parts;
    auto* card = new KitPanel();
    card->set_box(Kit::card_box());
    card->setObjectName(QStringLiteral("Row_") + id);
    card->setMinimumHeight(p_.row_height());
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(12, 10, 12, 10);
    col->setSpacing(6);

    auto* heading = new QWidget();
    auto* hb = new QHBoxLayout(heading);
    hb->setContentsMargins(0, 0, 0, 0);
    hb->setSpacing(8);
    auto* name = new ElideLabel(p_.model().skill_name(id));
    name->setObjectName(QStringLiteral("Name"));
    name->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::HEAD_PX)));
    hb->addWidget(name, 1);
    TipLabel* level = Kit::label(QString(), Pal::BODY_PX);
    level->setObjectName(QStringLiteral("Level"));
    hb->addWidget(level);

    TipLabel* text = Kit::label(row.get_text(QStringLiteral("text")), Pal::LABEL_PX);
    text->setObjectName(QStringLiteral("Text"));
    text->setWordWrap(true);
    SkillLooks::tone(text, Pal::NEW_DIM);
    // Phones save the height of the description. The tooltip that update() puts on the name, level
    // and cost labels still includes the model's text.
    text->setVisible(!phone);

    auto* bonuses = new QWidget();
    bonuses->setObjectName(QStringLiteral("Bonuses"));
    auto* bb = new QHBoxLayout(bonuses);
    bb->setContentsMargins(0, 0, 0, 0);
    bb->setSpacing(12);
    parts.current = SkillLooks::bonus_column(QStringLiteral("Current"), Pal::SEA, bb);
    parts.next_rank = SkillLooks::bonus_column(QStringLiteral("Next level"), Pal::NEW_DIM, bb);

    // Starts as an empty 0 of 1 until update() sets real values. The bar's own number is hidden
    // because the cost label already states the XP.
    QWidget* bar = Kit::bar(0, 1, Pal::SEA, nullptr, p_.model().skill_name(id));
    bar->setObjectName(QStringLiteral("Bar"));
    if (QWidget* n = bar->findChild<QWidget*>(QStringLiteral("Number"))) n->hide();

    auto* actions = new QWidget();
    actions->setObjectName(QStringLiteral("Actions"));
    auto* ab = new QHBoxLayout(actions);
    ab->setContentsMargins(0, 0, 0, 0);
    ab->setSpacing(8);
    TipLabel* state = Kit::label(QString(), Pal::LABEL_PX);
    state->setObjectName(QStringLiteral("Cost"));
    state->setWordWrap(true);
    SkillLooks::tone(state, Pal::INK_200);
    TipButton* unlock = Kit::button(QStringLiteral("Unlock"),
                                    Kit::tip(QStringLiteral("Unlock"), QStringLiteral("unlocks the next tier for Scrip.")),
                                    QStringLiteral("quiet"));
    unlock->setObjectName(QStringLiteral("Unlock"));
    SkillLooks::tap(unlock, phone);
    // The id is captured by value because it is a local that is gone by the time of a click. The
    // click only hands the id to reviews(); nothing in the model or the card is changed here.
    QObject::connect(unlock, &QAbstractButton::clicked, unlock, [this, id] { p_.reviews().review_unlock(id); });
    TipButton* prestige = Kit::button(QStringLiteral("Prestige"),
                                      Kit::tip(QStringLiteral("Prestige"), QStringLiteral("opens a review of what resets; nothing "
                                                                                          "changes until you confirm there.")),
                                      QStringLiteral("danger"));
    prestige->setObjectName(QStringLiteral("Prestige"));
    SkillLooks::tap(prestige, phone);
    QObject::connect(prestige, &QAbstractButton::clicked, prestige, [this, id] { p_.reviews().press_prestige(id); });

    // Both branches place the same widgets in a different order. A widget added to one branch must
    // be added to the other too, or it is left without a parent and never appears in the card.
    if (phone && Pal::new_look()) {
        // The phone card: name, level and state beside the buttons, then the bar.
        auto* stack = new QWidget();
        auto* sb = new QVBoxLayout(stack);
        sb->setContentsMargins(0, 0, 0, 0);
        sb->setSpacing(2);
        sb->addWidget(heading);
        sb->addWidget(state);
        ab->addWidget(stack, 1);
        ab->addWidget(unlock, 0, Qt::AlignVCenter);
        ab->addWidget(prestige, 0, Qt::AlignVCenter);
        col->addWidget(actions);
        col->addWidget(bar);
        col->addWidget(text);
        col->addWidget(bonuses);
        add_compare(parts, col, false);
    } else {
        col->addWidget(heading);
        col->addWidget(text);
        col->addWidget(bonuses);
        add_compare(parts, col, false);
        col->addWidget(bar);
        ab->addWidget(state, 1);
        ab->addWidget(unlock, 0, Qt::AlignVCenter);
        ab->addWidget(prestige, 0, Qt::AlignVCenter);
        col->addWidget(actions);
    }
    parts.line = card;
    parts.info = card;
    parts.info_box = col;
    parts.name = name;
    parts.level = level;
    parts.cost = state;
    parts.bar = bar;
    parts.bonuses = bonuses;
    parts.unlock = unlock;
    parts.prestige = prestige;
    p_.list_box()->addWidget(card);
    // Every handle must be set before this insert, as the local parts ends with this method.
    // update() comes after it because it finds the card only through rows().
    p_.rows().insert(id, parts);
    update(id);
}

// Called on every update, so it remembers what it last drew in a property on the bar and returns
// early if nothing differs. For 250 of 400 the stamp is "250|400|" followed by the tooltip. The
// tooltip is appended after the arg() calls, so a percent sign in it cannot be read as a
// placeholder.
void UseRows::set_bar(QWidget* bar, const QString& id)
{
    if (!bar) return;
    const auto [value, most] = UseText::bar(p_.model(), id);
    const QString tip = UseText::use_tip(p_.model(), id);
    const QString stamp = QStringLiteral("%1|%2|").arg(value).arg(most) + tip;
    if (bar->property("bar_stamp").toString() == stamp) return;
    bar->setProperty("bar_stamp", stamp);
    Kit::set_bar(bar, value, most);
    bar->setToolTip(tip);
    if (QWidget* meter = bar->findChild<QWidget*>(QStringLiteral("Meter"))) meter->setToolTip(tip);
}

// Works in stages: name, level, cost and their tooltip for each kind of entry, then an early exit
// for compact rows, then bonuses, comparison and buttons for cards and detail panes. An unknown id
// is ignored. The state is computed once and reused down to the detail pane, so the text and the
// buttons agree.
void UseRows::update(const QString& id)
{
    auto it = p_.rows().find(id);
    if (it == p_.rows().end()) return;
    SkillRowParts& parts = *it;
    const SkillModel& m = p_.model();
    const SkillPress& press = p_.press();
    const bool waiting = press.waiting();
    const Dict st = UseText::use_state(m, id, waiting);
    const QString tip = UseText::use_tip(m, id);
    const bool locked = st.get_bool("locked");
    const int level = m.use_level(id);
    const int top = m.use_top();
    const int held = m.held(id);

    SkillLooks::put_text(parts.name, m.skill_name(id));
    SkillLooks::put_text(parts.level, UseText::level_text(m, id));
    SkillLooks::put_text(parts.cost, st.get_text("line"));
    for (QWidget* w : {static_cast<QWidget*>(parts.name.data()), static_cast<QWidget*>(parts.level.data()),
                       static_cast<QWidget*>(parts.cost.data())})
        SkillLooks::put_tip(w, tip);
    if (parts.wide_row) {
        SkillLooks::put_tip(parts.line, tip);
        SkillLooks::tone(parts.cost, locked ? QColor(Pal::LANTERN) : QColor(Pal::NEW_DIM));
        // A compact row stops here with just its bar brought up to date; the code below is for
        // entries that show bonuses and actions.
        if (!parts.detail) {
            set_bar(parts.bar, id);
            return;
        }
    }

    const QString current = UseText::bonus_text(m, id, false);
    SkillLooks::put_text(parts.current, current);
    SkillLooks::put_text(parts.next_rank, UseText::bonus_text(m, id, true));
    // The current text alone decides whether the bonus block shows; a skill with only a next-level
    // text keeps it hidden.
    SkillLooks::put_shown(parts.bonuses, !current.isEmpty());
    _update_comparison(id);
    const QString scope = m.use_row(id).get_text(QStringLiteral("bonus_scope"));
    SkillLooks::put_tip(parts.current, scope.isEmpty() ? SCOPE_DEFAULT : scope);
    SkillLooks::put_tip(parts.next_rank, scope.isEmpty() ? SCOPE_DEFAULT : scope);
    set_bar(parts.bar, id);
    // On the new phone card a locked skill loses its bar, and the cost line turns to the lantern
    // tone to carry the lock message instead.
    if (p_.phone_layout() && Pal::new_look() && !parts.detail) {
        SkillLooks::put_shown(parts.bar, !locked);
        SkillLooks::tone(parts.cost, locked ? QColor(Pal::LANTERN) : QColor(Pal::INK_200));
    }
    if (parts.unlock) {
        // Unlock and Prestige are never shown together. With a top of 100, level 60 with one tier
        // held shows Unlock, level 60 with two held shows neither, and level 100 shows only
        // Prestige whatever is held. A shown button can still be disabled, and its tooltip then
        // gives the reason.
        SkillLooks::put_shown(parts.unlock, held < 2 && level < top);
        if (parts.unlock->isEnabled() != st.get_bool("unlock_ok")) parts.unlock->setEnabled(st.get_bool("unlock_ok"));
        SkillLooks::put_tip(parts.unlock, Kit::tip(QStringLiteral("Unlock"), st.get_text("unlock_why")));
    }
    if (parts.prestige) {
        SkillLooks::put_shown(parts.prestige, level >= top);
        if (parts.prestige->isEnabled() != st.get_bool("prestige_ok")) parts.prestige->setEnabled(st.get_bool("prestige_ok"));
        SkillLooks::put_tip(parts.prestige,
                            Kit::tip(QStringLiteral("Prestige"),
                                     waiting ? SkillPress::WAIT
                                             : QStringLiteral("opens a review: this skill back to level 1 for a permanent mark, "
                                                              "both unlocks removed; lifetime XP stays. Nothing changes until "
                                                              "you confirm there.")));
    }
    p_.reviews().sync(id);
    // A pending request disables these buttons on every row, but the waiting tint goes only to the
    // button that matches both the pending skill and the kind of request.
    const bool mine = waiting && press.pending_id() == id;
    SkillLooks::wait_tint(parts.unlock, mine && press.kind() == QLatin1String("unlock"));
    SkillLooks::wait_tint(parts.prestige, mine && press.kind() == QLatin1String("prestige"));
    if (parts.detail) p_.wide_page().update_detail(id, parts, st);
}

// Stores the level for all rows, held within 1 to top, then redraws each comparison. The loop
// keeps an iterator into rows(), so nothing it calls may add or remove entries.
void UseRows::_set_compare_level(int value)
{
    compare_level_ = std::clamp(value, 1, p_.model().use_top());
    for (auto it = p_.rows().cbegin(); it != p_.rows().cend(); ++it)
        if (it->compare_slider) _update_comparison(it.key());
}

// Clamps the shared level again because top may have changed since it was stored. With 100 stored
// and a top of 50 the row shows level 50, while the stored 100 stays and applies again if top
// rises.
void UseRows::_update_comparison(const QString& id)
{
    auto it = p_.rows().find(id);
    if (it == p_.rows().end() || !it->compare_slider) return;
    SkillRowParts& parts = *it;
    const int top = p_.model().use_top();
    const int level = std::clamp(compare_level_, 1, top);
    const QStringList lines = UseText::compare_lines(p_.model(), id, level);
    SkillLooks::put_text(parts.compare_caption, QStringLiteral("Compare: Level %1").arg(level));
    {
        // Without the blocker, moving this slider would emit valueChanged, which calls
        // _set_compare_level() and so starts the loop over all rows again from inside itself. The
        // range is set first because setValue() is limited by it.
        const QSignalBlocker quiet(parts.compare_slider);
        if (parts.compare_slider->maximum() != top) parts.compare_slider->setRange(1, top);
        if (parts.compare_slider->value() != level) parts.compare_slider->setValue(level);
    }
    SkillLooks::put_text(parts.compare_lines, lines.join(u'\n'));
    SkillLooks::put_tip(parts.compare_lines, p_.model().use_row(id).get_text(QStringLiteral("bonus_scope")));
    // With nothing to compare the whole block disappears. The lines are hidden separately because
    // in a card they sit outside the slider's widget.
    const bool on = !lines.isEmpty();
    SkillLooks::put_shown(parts.compare, on);
    SkillLooks::put_shown(parts.compare_caption, on);
    SkillLooks::put_shown(parts.compare_lines, on);
}

// The total is taken from the view, not added up from the rows. The maximum is the number of
// skills times the top level: 12 skills with a top of 100 give 1200. The cast comes before the
// multiplication so the product is formed in 64 bits.
QString UseRows::total_text() const
{
    const SkillModel& m = p_.model();
    const qint64 total = SkillModel::whole(m.use_view().value(QStringLiteral("total")), 0, 0, 1000000000LL);
    return QStringLiteral("Total level: %1/%2")
        .arg(SkillModel::grouped(total), SkillModel::grouped(qint64(m.rows.size()) * m.use_top()));
}

QString UseRows::total_tip() const
{
    const Dict bd = p_.model().use_view();
    // The test is for the key, not its value, so an xp_life of 0 is shown as 0 and xp serves only
    // when the key is absent.
    const Var& life = bd.contains(QStringLiteral("xp_life")) ? bd.value(QStringLiteral("xp_life")) : bd.value(QStringLiteral("xp"));
    return Kit::tip(QStringLiteral("Total level"),
                    QStringLiteral("all skill levels added together; lifetime XP: %1.").arg(SkillModel::_num(SkillModel::number(life), 2)));
}

// Totals, title, reset state and warning are renewed on each call, the rows only when _rows_due()
// says so. Rows come first, then the rank cells, then the wide page.
void UseRows::refresh_use()
{
    const SkillModel& m = p_.model();
    TipLabel* spend = p_.spend_label();
    const QString text = total_text();
    SkillLooks::put_text(spend, text);
    SkillLooks::put_tip(spend, total_tip());
    const QString title = p_.phone_layout()
                              ? QStringLiteral("Skills · %1")
                                    .arg(SkillModel::grouped(SkillModel::whole(m.use_view().value(QStringLiteral("total")), 0, 0, 1000000000LL)))
                              : QStringLiteral("Skills");
    TipLabel* t = p_.title_label();
    // The label holds the title in capitals, so the text as composed is kept in a property for the
    // comparison. On a phone it includes the total and changes with it; elsewhere it stays
    // "Skills".
    if (t->property("title_text").toString() != title) {
        t->setProperty("title_text", title);
        SkillLooks::put_text(t, title.toUpper());
    }
    SkillLooks::put_tip(t, text + u'\n' + total_tip());
    if (p_._rows_due()) {
        for (auto it = p_.rows().cbegin(); it != p_.rows().cend(); ++it) p_._update_row(it.key(), 0.0);
        p_.rank_rows().refresh_cells();
        p_.wide_page().refresh();
    }
    p_._sync_reset();
    p_._show_warn();
}
