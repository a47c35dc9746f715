/*
 * Builds the widgets of one quest card from an entry dictionary and, on the wide sheet, rearranges
 * the finished card. build() stacks the parts in one column, whose order after the progress row
 * depends on the phone layout, and registers the card with the panel before _wide_card() runs.
 * That second pass finds the parts by object name, so a name changed in build() must be changed
 * there too. Buttons come from the panel's buttons_of() and clicks go back to its press(); nothing
 * is sent from here.
 */
#include "skills/quest_card.h"
#include "skills/quest_text.h"

#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/kit_boxes.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "skills/goal_chip.h"
#include "skills/goal_model.h"
#include "skills/quest_entries.h"
#include "skills/quest_panel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using quest_text::tone;

TipLabel* caption(const QString& text, const QColor& colour = Pal::INK_300)
{
    TipLabel* l = Kit::caps(text, nullptr, colour);
    // Captions show text taken from the entry. With Qt's automatic format, words that look like
    // HTML would be drawn as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

BoxRef QuestCard::card_box()
{
    auto box = Kit::card_box();
    box->set_content_margins(QMarginsF(10, 6, 10, 6));
    return box;
}

// The face is cached for the life of the program, but only once Kit reports the fonts ready; until
// then each call tries again and answers with the ordinary body font. A label made early therefore
// keeps the fallback until its font is set again. Size is applied to a copy, so the cached face
// serves calls for different sizes.
QFont QuestCard::bold_face(int px)
{
    static std::optional<QFont> face;
    if (!face && Kit::new_fonts_ready()) face = Kit::with_fallbacks(Kit::_file_font(Kit::new_font_path(QStringLiteral("body"), 600)));
    QFont f = face ? *face : Kit::body_font();
    // The file is already asked for at weight 600, so only the fallback has to be thickened.
    if (!face) f.setWeight(QFont::DemiBold);
    return Kit::sized(f, Kit::text_px(px));
}

// Works as bold_face() does but with a cache of its own, so the two faces load independently.
QFont QuestCard::title_face(int px)
{
    static std::optional<QFont> face;
    if (!face && Kit::new_fonts_ready()) face = Kit::with_fallbacks(Kit::_file_font(Kit::new_font_path(QStringLiteral("face"), 600)));
    QFont f = face ? *face : Kit::face();
    if (!face) f.setWeight(QFont::DemiBold);
    return Kit::sized(f, Kit::text_px(px));
}

QColor QuestCard::done_tone() { return Pal::MOSS; }
QColor QuestCard::carried_tone() { return Pal::AZURE; }

// The parts are made without parents and pass to the card as they join its layouts. The steps are
// numbered by their place in the full layout; the meta words and the foot are prepared early
// because phones put them higher up.
QWidget* QuestCard::build(QuestPanel& p, QVBoxLayout* into, const Dict& e, const QString& section)
{
    const QString id = e.get_text(QStringLiteral("id"));
    const bool phone = p.phone_layout();
    const bool done = e.get_bool(QStringLiteral("done"));
    const bool ready = e.get_bool(QStringLiteral("ready"));
    const QString label = e.get_text(QStringLiteral("label")).isEmpty() ? QStringLiteral("Quest") : e.get_text(QStringLiteral("label"));
    const QString text = e.get_text(QStringLiteral("text"));
    const QString why = e.get_text(QStringLiteral("why"));
    // An entry without a tone, or with text QColor cannot read, leaves the colour invalid.
    // isValid() then decides between the tone and the defaults for the edge and the tag.
    const QColor own_tone = e.get_text(QStringLiteral("tone")).isEmpty() ? QColor() : QColor(e.get_text(QStringLiteral("tone")));
    const QString state = QuestEntries::display_state(e);
    const Dict row = e.get_dict(QStringLiteral("row"));
    const QString pick = GoalModel::pick(p.board()).get_text(QStringLiteral("id"));

    // 1. The frame.
    auto* card = new KitPanel();
    card->setObjectName(QStringLiteral("Card_") + id);
    auto box = card_box();
    if (own_tone.isValid())
        if (auto* s = dynamic_cast<SurfaceBox*>(box.get())) s->set_edge(Kit::ink(own_tone));
    card->set_box(box);
    // The tooltip holds the whole briefing, which matters on phones, where the label itself is cut
    // short. Without a briefing it repeats the objective.
    card->setToolTip(Kit::tip(label, why.isEmpty() ? text : why));
    auto* col = new QVBoxLayout(card);
    col->setSpacing(phone ? 6 : 10);
    card->sync_margins();
    // Filled as the parts are made, with the card, its section, the objective label and the
    // buttons by name, and handed to the panel at the end.
    QuestPanel::Card reg;
    reg.card = card;
    reg.section = section;

    // 2. The top row: tag, status, pin.
    auto* top = new QWidget();
    top->setObjectName(QStringLiteral("TagRow"));
    auto* top_row = new QHBoxLayout(top);
    top_row->setContentsMargins(0, 0, 0, 0);
    top_row->setSpacing(8);
    TipLabel* tag = caption(label, own_tone.isValid() ? own_tone : QColor(Pal::INK_300));
    tag->setObjectName(QStringLiteral("Tag"));
    if (p.compact()) {
        // A long tag may wrap in the compact layout; the minimum width keeps it from being
        // squeezed into a sliver beside the status.
        tag->setWordWrap(true);
        tag->setMinimumWidth(120);
    }
    top_row->addWidget(tag, 1);
    // Ready counts as well as Complete because a ready quest shows its own words here, such as
    // "Hand in anywhere", and should still take the done colour.
    const bool good = state == u"Complete" || ready;
    TipLabel* status = caption(state, good ? done_tone() : QColor(Pal::INK_200));
    status->setObjectName(QStringLiteral("Status"));
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top_row->addWidget(status);
    // The empty test keeps an entry without an id from matching a board that has no pin.
    if (!id.isEmpty() && id == p.board().get_text(QStringLiteral("pin"))) {
        KitBoxLabel* pin = Kit::pill(QStringLiteral("PINNED"), GoalChip::goal_tone());
        pin->setObjectName(QStringLiteral("Pinned"));
        pin->setToolTip(Kit::tip(QStringLiteral("Pinned"), QStringLiteral("the goal chip shows this until it is done or unpinned.")));
        top_row->addWidget(pin);
    }
    col->addWidget(top);
    // Called after the row has joined the card, because setVisible(true) on a widget without a
    // parent opens it as a window. Phones hide this row and show a second label named Status in
    // the progress row, so a search for that name should start from the row that is meant.
    top->setVisible(!phone);

    // 3. The objective.
    TipLabel* objective_caption = caption(QStringLiteral("Objective"));
    objective_caption->setObjectName(QStringLiteral("ObjectiveCaption"));
    col->addWidget(objective_caption);
    objective_caption->setVisible(!phone);
    TipLabel* objective = quest_text::plain(text, Pal::HEAD_PX, done ? QColor(Pal::INK_300) : QColor(Pal::INK_100));
    objective->setObjectName(QStringLiteral("Objective"));
    col->addWidget(objective);
    reg.text = objective;

    // 4. The cargo line.
    const Dict item = row.get_dict(QStringLiteral("item"));
    // Tests the value's type and not its content: an empty dictionary still gets a line, "Quest
    // cargo: none aboard yet", while a record without an item gets none.
    if (!done && row.value(QStringLiteral("item")).is_dict()) {
        TipLabel* cargo = quest_text::plain(QuestEntries::item_line(item), Pal::LABEL_PX, Pal::INK_300);
        cargo->setObjectName(QStringLiteral("Cargo"));
        const QString name = item.get_text(QStringLiteral("name")).isEmpty() ? QStringLiteral("Quest cargo") : item.get_text(QStringLiteral("name"));
        cargo->setToolTip(Kit::tip(name, QuestEntries::item_tip(item)));
        col->addWidget(cargo);
    }

    // 5. Progress.
    auto* progress = new QWidget();
    progress->setObjectName(QStringLiteral("Progress"));
    auto* prow = new QHBoxLayout(progress);
    prow->setContentsMargins(0, 0, 0, 0);
    prow->setSpacing(10);
    // The count takes the goal colour when the card is the panel's focus or the board's pick. Done
    // is tested first and wins over both.
    const bool lead = id == p.focus() || id == pick;
    const QColor count_tone = done ? done_tone() : lead ? GoalChip::goal_tone() : QColor(Pal::INK_100);
    TipLabel* count = quest_text::plain(done ? QStringLiteral("Done") : QuestEntries::group_digits(e.get_text(QStringLiteral("count"))),
                                 Pal::BODY_PX, count_tone, false);
    count->setObjectName(QStringLiteral("Count"));
    prow->addWidget(count);
    // An entry without a share, such as a charter offer, gets no meter; the stretch takes its room
    // and keeps the count at the left.
    if (e.contains(QStringLiteral("share"))) {
        // Row and story shares are not capped where they are made, so 6 of 5 arrives as 1.2 and is
        // drawn full. The meter counts in thousandths: a share of 0.375 fills 375 of 1000.
        const double share = std::clamp(e.get_float(QStringLiteral("share")), 0.0, 1.0);
        QWidget* meter = Kit::bar(share * 1000.0, 1000.0, done || ready ? done_tone() : GoalChip::goal_tone(), nullptr,
                                  QStringLiteral("Objective progress"));
        meter->setObjectName(QStringLiteral("ObjectiveProgress"));
        // Hidden because the bar works in thousandths, while the count beside it gives the real
        // figures.
        if (auto* number = meter->findChild<QWidget*>(QStringLiteral("Number"))) number->hide();
        prow->addWidget(meter, 1);
    } else {
        prow->addStretch(1);
    }
    if (phone) {
        TipLabel* s = caption(state, good ? done_tone() : QColor(Pal::INK_200));
        s->setObjectName(QStringLiteral("Status"));
        prow->addWidget(s);
    }
    col->addWidget(progress);

    // 8 (on phones, first in the foot). The meta words.
    const Array meta = e.get_array(QStringLiteral("meta"));
    // Blank words are dropped before joining, so they leave no stray dots, and a list of blanks
    // adds neither caption nor line.
    QStringList words;
    for (const Var& m : meta)
        if (!m.to_text().isEmpty()) words << m.to_text();
    // Held as a lambda because the words stand in a different place in each layout. Phones also do
    // without the caption.
    auto add_meta = [&](QVBoxLayout* where) {
        if (words.isEmpty()) return;
        if (!phone) {
            TipLabel* mc = caption(QuestEntries::names_reward(meta) ? QStringLiteral("Location and rewards") : QStringLiteral("Location"));
            mc->setObjectName(QStringLiteral("MetaCaption"));
            where->addWidget(mc);
        }
        TipLabel* m = quest_text::plain(words.join(QStringLiteral(" · ")), Pal::BODY_PX, Pal::INK_300);
        m->setObjectName(QStringLiteral("Meta"));
        where->addWidget(m);
    };

    // 9. The foot.
    auto* foot = new QWidget();
    foot->setObjectName(QStringLiteral("Foot"));
    auto* frow = new QHBoxLayout(foot);
    frow->setContentsMargins(0, 0, 0, 0);
    frow->setSpacing(8);
    bool foot_used = false;
    if (e.get_bool(QStringLiteral("carried"))) {
        TipLabel* carried = quest_text::plain(QStringLiteral("Carried from last week"), Pal::LABEL_PX, carried_tone(), false);
        carried->setObjectName(QStringLiteral("Carried"));
        frow->addWidget(carried);
        foot_used = true;
    }
    frow->addStretch(1);
    // The card's buttons.
    for (const QuestButtons::Button& b : p.buttons_of(e)) {
        // Only a Take that can be pressed gets the primary look; a disabled one is as quiet as the
        // rest.
        TipButton* btn = Kit::button(b.label, b.tip, b.name == u"take" && b.enabled ? QStringLiteral("primary") : QStringLiteral("quiet"));
        btn->setObjectName(QStringLiteral("Btn_") + b.name);
        btn->setEnabled(b.enabled);
        if (b.pending) btn->set_text_colour(QStringLiteral("disabled"), Kit::ink(Pal::INK_300));
        // Stored on the widget so that a layout can print the reason next to the button without
        // looking up the entry again.
        if (!b.reason.isEmpty()) btn->setProperty("quest_reason", b.reason);
        // The button and the entry are copied into the lambda, since neither reference can be
        // relied on at click time; a press therefore acts on the entry as it was when the card was
        // built. With the panel as context, the connection ends when the panel is destroyed.
        QObject::connect(btn, &QAbstractButton::clicked, &p, [panel = &p, b, e] { panel->press(b, e); });
        frow->addWidget(btn);
        reg.buttons.insert(b.name, btn);
        foot_used = true;
    }

    // On phones the place, rewards and buttons come straight after the progress row, ahead of the
    // briefing. Elsewhere they follow the briefing and the reset line.
    if (phone) {
        if (!words.isEmpty()) add_meta(col);
        if (foot_used) col->addWidget(foot);
    }
    // 6. The briefing.
    if (!why.isEmpty()) {
        TipLabel* brief = quest_text::plain(why, Pal::BODY_PX, Pal::INK_200);
        brief->setObjectName(QStringLiteral("Briefing"));
        if (phone) {
            const QFontMetrics fm(brief->font());
            // Caps the label at three lines: with a line spacing of 16 pixels it can be at most 48
            // high.
            brief->setMaximumHeight(fm.lineSpacing() * PHONE_BRIEF_LINES);
        }
        col->addWidget(brief);
    }
    // 7. The weekly reset line.
    if (const QString reset = QuestEntries::reset_line(e, p.board()); !reset.isEmpty()) {
        // A reset line can announce either outcome, so only the contract that will be lost takes
        // the warning colour.
        const bool expire = e.get_text(QStringLiteral("weekly_reset")) == u"expire";
        TipLabel* r = quest_text::plain(reset, Pal::BODY_PX, expire ? QColor(Pal::WARN) : QColor(Pal::INK_200));
        r->setObjectName(QStringLiteral("WeeklyReset"));
        col->addWidget(r);
    }
    if (!phone) {
        add_meta(col);
        if (foot_used) col->addWidget(foot);
    }
    // An unused foot never joined the column and so has no parent to delete it.
    if (!foot_used) delete foot;

    // 10. Registered, and restyled for the wide sheet.
    into->addWidget(card);
    // The panel now holds pointers to the card, the objective and the buttons. The wide pass may
    // replace the tag label, which is not among them, but must not delete any of these.
    p.register_card(id, reg, e);
    if (p.wide()) _wide_card(p, card, e);
    return card;
}

// Reworks a built card in one of two styles: the column style on the factions tab, with tighter
// margins and a smaller title, and the board style on the other tabs. Run it once per card, since
// each run inserts another title and more filler.
void QuestCard::_wide_card(QuestPanel& p, QWidget* card, const Dict& e)
{
    auto* col = qobject_cast<QVBoxLayout*>(card->layout());
    if (!col) return;
    const bool column_style = p.current_tab() == u"factions";
    auto* panel = qobject_cast<KitPanel*>(card);
    if (panel && panel->own_box()) panel->own_box()->set_content_margins(column_style ? QMarginsF(2, 4, 2, 4) : QMarginsF(6, 8, 6, 8));
    if (panel) panel->sync_margins();
    col->setSpacing(6);
    const bool done = e.get_bool(QStringLiteral("done"));
    const QString state = QuestEntries::display_state(e);
    // The tag row: the status right after the tag, then a filler.
    if (QWidget* top = card->findChild<QWidget*>(QStringLiteral("TagRow"))) {
        auto* row = qobject_cast<QHBoxLayout*>(top->layout());
        auto* tag = top->findChild<TipLabel*>(QStringLiteral("Tag"));
        auto* status = top->findChild<TipLabel*>(QStringLiteral("Status"));
        if (row && tag && status) {
            // build() gave the tag all the spare width, which pushed the status to the right edge.
            // Without that stretch the two stand side by side.
            row->setStretchFactor(tag, 0);
            status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            tone(status, state == u"Complete" || e.get_bool(QStringLiteral("ready")) ? done_tone() : GoalChip::goal_tone());
            // Index 2 is just after the tag and the status, so a PINNED pill, if there is one,
            // moves to the right end.
            row->insertStretch(2, 1);
            tag->setText(tag->text().toUpper());
            if (!column_style) {
                // The tag in a tag frame.
                auto* framed = new KitBoxLabel(tag->text());
                framed->setObjectName(QStringLiteral("Tag"));
                framed->setTextFormat(Qt::PlainText);
                framed->setFont(tag->font());
                framed->set_tone(Kit::ink(Pal::NEW_MID));
                auto frame = Kit::surface(QColor(0, 0, 0, 0), Kit::ink(Pal::NEW_LINE_2), 3);
                frame->set_content_margins(QMarginsF(5, 1, 5, 1));
                framed->set_box(frame);
                row->replaceWidget(tag, framed);
                // After the swap the old label is still a child of the row. Left alive, it would
                // stay on show and two widgets would answer to the name Tag.
                delete tag;
            }
        }
    }
    // The title line.
    TipLabel* title = quest_text::plain(e.get_text(QStringLiteral("text")), column_style ? Pal::BODY_PX : Pal::type_px(QStringLiteral("title")),
                                 done ? Pal::look(QStringLiteral("dim")) : Pal::look(QStringLiteral("text")));
    title->setObjectName(QStringLiteral("Title"));
    title->setFont(column_style ? bold_face(Pal::BODY_PX) : title_face(Pal::type_px(QStringLiteral("title"))));
    // Index 1 is right under the tag row. This relies on the foot being moved to the top later,
    // not before.
    col->insertWidget(1, title);
    // Captions become column heads; the objective drops to body size.
    for (const char* name : {"ObjectiveCaption", "MetaCaption"})
        if (auto* c = card->findChild<TipLabel*>(QString::fromLatin1(name))) c->setText(c->text().toUpper());
    if (auto* o = card->findChild<TipLabel*>(QStringLiteral("Objective"))) {
        o->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX)));
        // The title already shows the same text. The label is hidden and not deleted because the
        // panel keeps a pointer to it.
        if (column_style) o->hide();
    }
    if (column_style)
        if (auto* c = card->findChild<TipLabel*>(QStringLiteral("ObjectiveCaption"))) c->hide();
    // Board style: a fixed-width progress row and the count under it.
    if (!column_style)
        if (QWidget* progress = card->findChild<QWidget*>(QStringLiteral("Progress"))) {
            if (QWidget* meter = progress->findChild<QWidget*>(QStringLiteral("ObjectiveProgress"))) {
                // A fixed width makes the bars equally long from card to card; the spare room goes
                // to the filler added below.
                meter->setFixedWidth(WIDE_FIXED_W);
                if (auto* row = qobject_cast<QHBoxLayout*>(progress->layout())) {
                    row->setStretchFactor(meter, 0);
                    row->addStretch(1);
                }
            }
            if (auto* count = progress->findChild<TipLabel*>(QStringLiteral("Count"))) {
                progress->layout()->removeWidget(count);
                count->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX)));
                // The place is looked up because a cargo line may or may not stand above the
                // progress row. Inserting the label here also moves it from the progress widget to
                // the card.
                col->insertWidget(col->indexOf(progress) + 1, count);
            }
        }
    // The briefing only when it says more than the text.
    if (auto* brief = card->findChild<TipLabel*>(QStringLiteral("Briefing"))) {
        if (brief->text() == e.get_text(QStringLiteral("text"))) brief->hide();
        brief->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX)));
        tone(brief, Pal::look(QStringLiteral("dim")));
    }
    // The weekly reset line at the end, smaller.
    if (auto* reset = card->findChild<TipLabel*>(QStringLiteral("WeeklyReset"))) {
        // Taken out and added again so that it lands behind the place and rewards, which build()
        // put after it.
        col->removeWidget(reset);
        reset->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX)));
        col->addWidget(reset);
    }
    // The foot on top in the board style, at the end in the column style.
    if (QWidget* foot = card->findChild<QWidget*>(QStringLiteral("Foot"))) {
        // Must follow the move of the reset line; done earlier, the foot would not end the card in
        // the column style.
        col->removeWidget(foot);
        if (column_style) col->addWidget(foot);
        else col->insertWidget(0, foot);
    }
}
