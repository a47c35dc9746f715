/*
 * Runs the column of HUD cards: it makes them, finds room for them and ends them. The calls for
 * refusals, alarms, captions and rewards each change a label in the column and then call place(),
 * the one routine that measures the cards, asks ToastColumn::walk for a verdict on each and
 * applies it. Between two calls the state stays on the widgets themselves, as the WAITING and
 * REMOVED properties and the card's life tween. plug() connects the quests part to the same two
 * steps, dressing and placing. The Hud methods here look the stack up through of() and do nothing
 * while the column does not exist.
 */
#include "main/hud/hud_toast_stack.h"

#include "engine/settings.h"
#include "hud/goal_chip_place.h"
#include "hud/hangar_handoff.h"
#include "hud/hangar_seam.h"
#include "hud/hud_goal_chip.h"
#include "hud/hud_layer.h"
#include "hud/status_capsule.h"
#include "hud/titan_panel.h"
#include "hud/toast_column.h"
#include "journal/settings_section.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/kit_motion.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "skills/quest_line.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>

using engine::Dict;

namespace {

constexpr const char* SEAT = "ToastStackSeat";
constexpr const char* CAPTION_KEY = "caption";

// A card given to deleteLater stays a valid pointer until the event loop deletes it, so the mark,
// not the pointer, tells whether it still counts.
bool alive_card(const QWidget* w)
{
    return w && !w->property(HudToastStack::REMOVED).toBool();
}

// The mark has to be set because deletion is deferred: until then the widget is still a child of
// the column, and place() would otherwise measure it again. Null is accepted.
void take_out(QWidget* w)
{
    if (!w) return;
    w->setProperty(HudToastStack::REMOVED, true);
    w->hide();
    w->deleteLater();
}

// Gives null for a card without a life tween, so callers test the result before using it.
KitTween* life_of(QWidget* w)
{
    return qobject_cast<KitTween*>(w->property(Kit::TOAST_TWEEN).value<QObject*>());
}

}  // namespace

// The column is the QObject parent and so owns the stack; the object name is what of() searches
// for.
HudToastStack::HudToastStack(Hud& hud, QWidget* column) : QObject(column), hud_(hud), column_(column)
{
    setObjectName(QLatin1String(SEAT));
}

// Keeps one stack for each column by looking for the named direct child before making one. The
// stack dies with its column, so fetch it here each time instead of storing the pointer.
HudToastStack* HudToastStack::of(Hud& hud)
{
    QWidget* column = hud.quests().qline_toasts;
    if (!column) return nullptr;
    if (auto* seat = column->findChild<HudToastStack*>(QLatin1String(SEAT), Qt::FindDirectChildrenOnly)) return seat;
    return new HudToastStack(hud, column);
}

// The stack is looked up when a call arrives, not here, so this may run before the column exists.
// The lambdas hold the HUD by reference, so it must outlive them.
void HudToastStack::plug(Hud& hud)
{
    HudQuestsPart& q = hud.quests();
    q.place_qline_toasts = [&hud] {
        if (HudToastStack* s = of(hud)) s->place();
    };
    q.dress_qline_toast = [&hud](QWidget* toast) {
        if (HudToastStack* s = of(hud)) {
            // Dressing comes before placing because the box margins count in the width that fit()
            // measures.
            s->card(toast);
            s->place();
        }
    };
}

void HudToastStack::refusal(const QString& text)
{
    // The same reason repeated while its card is on screen changes nothing, not even the card's
    // remaining time. A card hidden in the queue fails the visibility test and is replaced by a
    // new one.
    if (refusal_ && alive_card(refusal_) && refusal_->isVisible()) {
        if (auto* l = qobject_cast<QLabel*>(refusal_.data()); l && l->text() == text) return;
    }
    // The old card is marked and forgotten before the new one is made, so the column never counts
    // two live refusals.
    take_out(refusal_);
    refusal_.clear();
    place();
    refusal_ = Kit::toast(column_, text, QColor(Pal::FLARE), REFUSAL_TOAST_S);
    if (refusal_) refusal_->setObjectName(QStringLiteral("RefusalToast"));
    place();
}

// Unlike refusal(), this does not compare texts or replace an earlier card, so several alarms can
// stand or queue together.
void HudToastStack::alarm(const QString& text)
{
    if (KitBoxLabel* t = Kit::toast(column_, QStringLiteral("! ") + text, QColor(Pal::FLARE), REFUSAL_TOAST_S))
        t->setObjectName(QStringLiteral("AlarmToast"));
    place();
}

// The caption label is kept and reused, so its existence says nothing; only the unfinished tween
// under CAPTION_KEY tells that a caption is on.
bool HudToastStack::caption_running() const
{
    if (!caption_) return false;
    KitTween* t = KitMotion::tween_of(caption_, CAPTION_KEY);
    return t && !t->done();
}

int HudToastStack::caption_px(bool on_phone)
{
    return on_phone ? Kit::phone_px(Pal::BODY_PX) : Kit::text_px(Pal::BODY_PX, Kit::compact());
}

// One label serves each caption in turn: a new text takes over the label and starts the hold and
// fade again. The speaker's name is not used.
void HudToastStack::radio_said(const QString&, const QString& text, double seconds)
{
    if (text.isEmpty()) return;
    if (!engine::settings().get(SettingsSection::RADIO_CAPTIONS)) return;
    if (!caption_) {
        caption_ = new KitBoxLabel();
        caption_->setObjectName(QStringLiteral("RadioCaption"));
        // Plain text keeps Qt from reading markup in a caption.
        caption_->setTextFormat(Qt::PlainText);
        caption_->setProperty("kit_px", Pal::BODY_PX);
        caption_->set_tone(Pal::INK_100);
        caption_->hide();
        caption_->setParent(column_);
        card(caption_);
    }
    if (auto* box = qobject_cast<QBoxLayout*>(column_->layout())) {
        // The reused label still has its old slot in the layout, so it is taken out first and then
        // put at the top.
        box->removeWidget(caption_);
        box->insertWidget(0, caption_, 0, Qt::AlignHCenter);
    }
    QFont f = caption_->font();
    f.setPixelSize(caption_px(hud_.rects().phone));
    caption_->setFont(f);
    caption_->setText(QStringLiteral("Radio: ") + text);
    // The last fade left the label at zero alpha; without this reset the next caption would stay
    // invisible.
    caption_->set_alpha(1.0);
    caption_->show();
    // Very short lines still get half a second plus the hold: 0.2 s gives 1.3 s before the fade
    // starts, and 4 s gives 4.8 s.
    const double hold = std::max(seconds, 0.5) + CAPTION_HOLD;
    // The callbacks run later, when the label may be gone, so they hold a guarded pointer.
    QPointer<KitBoxLabel> c(caption_);
    KitMotion::tween(
        caption_, CAPTION_FADE, 1.0, 0.0,
        [c](double a) {
            if (c) c->set_alpha(a);
        },
        [this, c] {
            if (c) c->hide();
            place();
        },
        {.ease = KitMotion::Ease::Linear, .still = KitMotion::Still::Reduced, .delay = hold, .key = CAPTION_KEY});
    place();
}

// Adds the standard box only where the label has none, so a card that brings its own keeps it.
// Clicks pass through to what lies below. Setting the alignment works only for a widget already in
// the layout, which is why radio_said() passes it again on inserting the caption.
void HudToastStack::card(QWidget* node)
{
    auto* label = qobject_cast<KitBoxLabel*>(node);
    if (label && !label->box()) {
        auto box = Kit::hud_box();
        box->set_content_margins(QMarginsF(10, 4, 10, 4));
        label->set_box(box);
    }
    node->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (QLayout* l = column_->layout()) l->setAlignment(node, Qt::AlignHCenter);
}

// Sets the label to its natural width or the room, whichever is less, but the room counts as at
// least ToastColumn::TAP. With 120.3 px of text and box margins of 10 on each side, the natural
// width is ceil(120.3 + 20 + 2) = 143; in a room of 100, if TAP is no more than that, the label
// becomes 100 wide and wraps.
QSize HudToastStack::fit(QLabel* label, double room_w)
{
    double least = 0.0;
    if (auto* box_label = qobject_cast<KitBoxLabel*>(label); box_label && box_label->box()) {
        const QMarginsF m = box_label->box()->content_margins();
        least = m.left() + m.right();
    }
    const double natural = std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text()) + least + 2.0);
    const int w = int(std::min(natural, std::floor(std::max(room_w, ToastColumn::TAP))));
    label->setWordWrap(natural > w);
    label->setMinimumWidth(w);
    label->resize(w, label->height());
    // A label's height for width counts its least height: the one left from a narrower fit
    // would keep it tall.
    label->setMinimumHeight(0);
    int h = label->sizeHint().height();
    if (label->wordWrap() && label->hasHeightForWidth()) h = std::max(h, label->heightForWidth(w));
    label->setMinimumHeight(h);
    return {w, h};
}

// Works out a free rectangle, fits the cards to its width and lets the walk share out the height
// from bound to floor. Without the capsule or the layer nothing is placed, and the cards stay as
// they are until a later call.
void HudToastStack::place()
{
    StatusCapsule* cap = hud_.caps().cap;
    QWidget* layer = hud_.shell().hud_layer;
    if (!cap || !layer) return;
    RootCore& root = hud_.root();
    const Kit::Rects& r = hud_.rects();
    const bool phone = r.phone;
    const bool sheet = hud_.centre_open();
    HudGoalChip* chip = hud_.quests().goal_chip;
    const bool chip_shown = chip && chip->isVisible();
    // 2. The top.
    double bound = hud_._cap_foot() + GAP;
    // bound is the hard upper limit and sets the height the walk may fill; wished is only the
    // preferred start. QRect::bottom() is the last row inside, hence the + 1: a chip at y 40 and
    // 30 high gives 69 + 1 + 6 = 76.
    double wished = bound;
    if (!phone && chip_shown) wished = chip->geometry().bottom() + 1 + GAP;
    // 3. The range.
    QRectF band = r["capsule"];
    double left = band.left(), right = band.right();
    HangarSeam* hangar = hud_.dock().hangar;
    const bool in_hangar = phone && !sheet && root.snap.get_bool(QStringLiteral("docked")) && hangar &&
                           hangar->isVisible() && !HangarHandoff::leaving(hangar);
    if (phone) {
        // Each limit can only narrow the range, so the result is the part common to all of them.
        const QRectF room = GoalChipPlace::overlay_room(r.view);
        left = std::max(left, room.left());
        right = std::min(right, room.right());
        if (in_hangar) {
            const double w = hangar->phone_tracker_width();
            const double mid = hangar->mapTo(layer, hangar->rect().center()).x();
            left = std::max(left, mid - w / 2.0);
            right = std::min(right, mid + w / 2.0);
            // In the hangar the chip raises bound itself, so its height is taken off the room
            // given to the walk.
            if (chip_shown) bound = std::max(bound, chip->geometry().bottom() + 1 + GAP);
        }
    }
    // 4. The floor.
    double floor = hud_._dock_foot() - GAP;
    // The hangar reports this height in global coordinates, so it is mapped to the layer before
    // the comparison.
    if (in_hangar) floor = std::min(floor, double(layer->mapFromGlobal(QPoint(0, int(hangar->phone_notice_floor()))).y()));
    if (QWidget* bar = hud_.strips().command_bar; bar && bar->isVisible()) floor = std::min(floor, bar->geometry().top() - GAP);
    // On a phone the loot prompt's band stands over the dock across the view: cards stay above it.
    if (QWidget* band = phone ? layer->findChild<QWidget*>(QStringLiteral("LootPrompt")) : nullptr; band && band->isVisible()) {
        const QRect b(band->mapTo(layer, QPoint(0, 0)), band->size());
        // The prompt counts only if it overlaps the column sideways and starts below bound;
        // otherwise raising the floor to it would cost room for nothing or leave none.
        if (b.top() > bound && b.right() > left && b.left() < right) floor = std::min(floor, b.top() - GAP);
    }
    // On a phone in space the cards keep clear of the own hex, and of the Titan panel, the calls
    // row and the quick-jump spool where they stand level with the column: at each level (the
    // bound, or under some of them) in the widest run beside the rest. The seat that shows the
    // most cards wins, then the wider one, then the higher one.
    struct Seat {
        double left, right, bound;
    };
    QList<Seat> seats;
    if (phone && !in_hangar && !sheet) {
        QList<std::pair<double, double>> hex_out;
        const QRectF hex = hud_._own_hex_screen();
        if (!hex.isEmpty()) hex_out.append({hex.left(), hex.right()});
        struct Block {
            double left, right, under;
        };
        QList<Block> blocks;
        QList<double> levels{bound};
        QWidget* titan = hud_.caps().titan_hud;
        QWidget* spool = hud_.sheets().jump_spool;
        for (QWidget* w : {titan, layer->findChild<QWidget*>(QStringLiteral("CallRow")), spool}) {
            if (!w || !w->isVisible()) continue;
            const QRect b(w->mapTo(layer, QPoint(0, 0)), w->size());
            if (b.bottom() + 1 <= bound || b.top() >= floor || b.right() + 1 <= left || b.left() >= right) continue;
            // Sides and foot include the gap. A widget at x 100, y 50, sized 60 by 20, becomes
            // left 94, right 166 and under 76.
            blocks.append({b.left() - GAP, b.right() + 1 + GAP, b.bottom() + 1 + GAP});
            levels.append(b.bottom() + 1 + GAP);
        }
        // std::unique drops only neighbouring duplicates, so the sort must come first. The rising
        // order also makes the last level the lowest on screen and settles ties below.
        std::sort(levels.begin(), levels.end());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        for (double level : levels) {
            // The own hex narrows every level, while a block stops counting from the level at its
            // under value: one with under 76 narrows level 50 but not level 76.
            QList<std::pair<double, double>> out = hex_out;
            for (const Block& b : blocks)
                if (b.under > level) out.append({b.left, b.right});
            const auto run = ToastColumn::clear_run(left, right, out);
            // A run narrower than a tap shows nothing; the lowest level stays as the last resort.
            if (run.second - run.first >= ToastColumn::TAP || level == levels.last()) seats.append({run.first, run.second, level});
        }
        // Only the last seat can be narrower than a tap, and it is not needed once another seat
        // exists.
        if (seats.size() > 1 && seats.last().right - seats.last().left < ToastColumn::TAP) seats.removeLast();
    }
    // 5. The room, and 6. the cards.
    QList<QWidget*> labels;
    QList<ToastColumn::Card> cards;
    // Fills labels and cards in step, so one index serves both. It also resizes the labels through
    // fit(), so the lists and the sizes belong to the latest width passed in.
    auto measure = [&](double room_w) {
        labels.clear();
        cards.clear();
        for (QObject* o : column_->children()) {
            auto* label = qobject_cast<QLabel*>(o);
            if (!label) continue;
            ToastColumn::Card c;
            c.caption = label == caption_.data();
            c.running = c.caption && caption_running();
            KitTween* life = c.caption ? nullptr : life_of(label);
            c.removing = label->property(REMOVED).toBool() || (life && life->done());
            // A card not yet placed counts as shown: the layout may still hold it hidden.
            c.visible = !label->isHidden() || !label->property(WAITING).isValid();
            c.waiting = label->property(WAITING).toBool();
            // Only cards that may claim room are fitted; a finished caption or a card being
            // removed is listed without being resized.
            if (!c.removing && (c.caption ? c.running : (c.visible || c.waiting))) {
                if (in_hangar) Kit::phone_fit(label, true);
                const QSize sz = fit(label, room_w);
                c.w = sz.width();
                c.h = sz.height();
            }
            labels << label;
            cards << c;
        }
        // Children follow the layout's order, not the creation order, once the caption moved first.
        if (caption_ && labels.contains(caption_.data()) && labels.first() != caption_.data()) {
            // Both lists get the same move, since the verdicts are later matched to the labels by
            // index.
            const int i = labels.indexOf(caption_.data());
            labels.move(i, 0);
            cards.move(i, 0);
        }
    };
    if (seats.size() > 1) {
        auto shown = [&](const Seat& st) {
            const double w = std::max(1.0, std::floor(st.right - st.left));
            measure(w);
            return int(ToastColumn::walk(cards, w, floor - st.bound).verdicts.count(ToastColumn::Verdict::Show));
        };
        int best = 0, best_shown = shown(seats[0]);
        for (int i = 1; i < seats.size(); ++i) {
            const int n = shown(seats[i]);
            const double w = seats[i].right - seats[i].left, best_w = seats[best].right - seats[best].left;
            // Three cards in a narrow seat beat two in a wide one. With equal counts a seat must
            // be over half a pixel wider to win, so otherwise the earlier, higher one stays.
            if (n > best_shown || (n == best_shown && w > best_w + 0.5)) {
                best = i;
                best_shown = n;
            }
        }
        seats = {seats[best]};
    }
    if (!seats.isEmpty()) {
        left = seats.first().left;
        right = seats.first().right;
        bound = seats.first().bound;
        wished = std::max(wished, bound);
    }
    const double room_w = std::max(1.0, std::floor(right - left));
    // The trials left the labels sized for other seats, so they are measured again for the chosen
    // width.
    measure(room_w);
    const ToastColumn::Walk walk = ToastColumn::walk(cards, room_w, floor - bound);
    for (int i = 0; i < labels.size(); ++i) {
        QWidget* label = labels[i];
        KitTween* life = label == caption_.data() ? nullptr : life_of(label);
        switch (walk.verdicts[i]) {
        case ToastColumn::Verdict::Skip:
            break;
        case ToastColumn::Verdict::Hide:
            label->hide();
            break;
        case ToastColumn::Verdict::Show:
            // Writing false, rather than leaving the property unset, also records that the card
            // has been placed once; from then on measure() believes its hidden state.
            label->setProperty(WAITING, false);
            label->show();
            if (life && life->paused()) life->play();
            break;
        case ToastColumn::Verdict::Wait:
            label->setProperty(WAITING, true);
            label->hide();
            // Waiting time does not use up the card's life: the tween stops here and goes on when
            // the card is shown.
            if (life && life->running()) life->pause();
            break;
        case ToastColumn::Verdict::Remove:
            if (label == refusal_.data()) refusal_.clear();
            take_out(label);
            break;
        }
    }
    // 7. The column's rectangle.
    const double top = ToastColumn::top(wished, bound, floor, walk.height, phone);
    const QRect box(int(std::floor(left)), int(std::floor(top)), int(std::ceil(room_w)), int(std::ceil(walk.height)));
    if (column_->geometry() != box) column_->setGeometry(box);
    if (column_->isHidden()) column_->show();
    // Forces the layout to run now, because the positions read below would otherwise be the old
    // ones.
    if (QLayout* l = column_->layout()) l->activate();
    // 8. On a phone in space the goal chip keeps off the shown cards: it is placed again when
    // they move.
    QRect shown_at;
    for (QWidget* label : labels)
        if (label->isVisible()) shown_at |= QRect(label->mapTo(layer, QPoint(0, 0)), label->size());
    const QRect was = cards_at_;
    cards_at_ = phone && !in_hangar && !sheet ? shown_at : QRect();
    // cards_at_ already holds the new rectangle here, so a call to cards_rect() during the chip's
    // placing gets the current one. Leaving the phone's map view empties it, which counts as a
    // change too.
    if (cards_at_ != was) hud_._place_goal_chip();
}

QRect HudToastStack::cards_rect() const { return cards_at_; }

// ---------------------------------------------------------------- the HUD's toast calls

bool Hud::toast_stack() { return quests_.qline_toasts != nullptr; }

void Hud::refusal_toast(const QString& text)
{
    if (HudToastStack* s = HudToastStack::of(*this)) s->refusal(text);
}

void Hud::alarm_toast(const QString& text)
{
    if (HudToastStack* s = HudToastStack::of(*this)) s->alarm(text);
}

void Hud::radio_said(const QString& name, const QString& caption, double seconds)
{
    if (HudToastStack* s = HudToastStack::of(*this)) s->radio_said(name, caption, seconds);
}

// An empty line means the tick brought no reward, so there is neither sound nor card.
void HudToastStack::reward(const QString& line)
{
    if (line.isEmpty()) return;
    if (hud_.root().hooks.sound->has_sfx()) hud_.root().hooks.sound->play(QStringLiteral("quest_step"));
    if (KitBoxLabel* t = Kit::toast(column_, line, QColor(Pal::MOSS), QLINE_TOAST_S)) t->setObjectName(QStringLiteral("RewardToast"));
    place();
}

// The snapshot is updated before the quests are synced, and the chip is placed before the reward
// card, whose place() reads the chip's geometry. The reward is shown even if the snapshot has no
// quest line.
void Hud::qline_tick(const Dict& tick)
{
    // 1. The quest line takes the tick; the quests and the goal chip follow.
    if (root_.snap.value(QStringLiteral("qline")).is_dict()) {
        root_.snap.insert(QStringLiteral("qline"), engine::Var(QuestLine::apply_tick(root_.snap.get_dict(QStringLiteral("qline")), tick)));
        _sync_quests();
        _place_goal_chip();
    }
    // 2. to 4. The reward card.
    if (HudToastStack* s = HudToastStack::of(*this)) s->reward(QuestLine::reward_line(tick));
}
