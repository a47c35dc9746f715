/*
 * Turns a snapshot dictionary into the tab's stack of cards. build() first copies the snapshot,
 * rights and pane width into fields, then runs the helpers, which read those fields and the
 * `structures` part of the snapshot. _mine and _stores fill clocks_ and stores_, and between
 * builds tick() and refused() work through these lists without making new widgets. A press on a
 * kind card comes back through a callback to _ask_build, which wraps the kind in a review and
 * emits it for the host to show. What must outlast a build, the structure ids already seen and a
 * pending focus time, is kept in `state`.
 */
#include "holdings/structures_tab.h"

#include "charter/charter_cards.h"
#include "charter/charter_rules.h"
#include "engine/json.h"
#include "holdings/store_card.h"
#include "holdings/structure_build_rules.h"
#include "holdings/structure_kind_card.h"
#include "holdings/structure_list_rules.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/tip_label.h"
#include "engine/frame_loop.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;
using Rules = StructureBuildRules;
using List = StructureListRules;

namespace {

Dict view_of(const Dict& snap) { return snap.get_dict(QStringLiteral("structures")); }

QString plural(qint64 n) { return CharterRules::plural(n); }

// The font gets the size after Kit::text_px has adjusted it for compact mode, while `kit_px` keeps
// the size as it was asked for.
ElideLabel* elide(const QString& text, int px)
{
    auto* l = new ElideLabel(text);
    l->setFont(Kit::sized(Kit::body_font(), Kit::text_px(px, Kit::compact())));
    l->setProperty("kit_px", px);
    return l;
}

// Only Dim depends on the layout. Good leaves the switch and takes the final return, so Moss is
// also the answer for a value outside the listed cases.
QColor tone_of(List::Tone t, bool wide)
{
    switch (t) {
    case List::Tone::Dim: return wide ? QColor(Pal::LANTERN) : CharterCards::dim();
    case List::Tone::Bad: return Pal::FLARE;
    case List::Tone::Good: break;
    }
    return Pal::MOSS;
}

}  // namespace

StructuresTab::StructuresTab(QWidget* parent) : CharterHostedTab(parent)
{
    setObjectName(QStringLiteral("StructuresTab"));
    box_ = new QVBoxLayout(this);
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(10);
}

// Gathers the chosen fields into one dictionary and writes it as JSON, so that a change in any of
// them gives a different string. A field that a card reads and that the sheet's own stamp leaves
// out belongs in this list, or a change to it will not cause a rebuild.
QString StructuresTab::stamp(const Dict& snap) const
{
    const Dict v = view_of(snap);
    Dict part;
    for (const char* key : {"kinds", "can_build", "can_withdraw", "layers", "shoots"}) part.insert(QLatin1String(key), v.value(QLatin1String(key)));
    part.insert(QStringLiteral("upkeep"), snap.get_dict(QStringLiteral("claims")).value(QStringLiteral("upkeep")));
    return engine::json::write_text(Var(part));
}

// The 10 that is added equals the grid's spacing in _cards. A pane of 700 gives 678 / 220 = 3.08,
// so 3 columns; a pane of 100 gives 0.35, which floors to 0 and is raised to 1. The lower bound
// matters because _cards divides by this number.
int StructuresTab::columns(double pane_width) { return std::clamp(int(std::floor((pane_width - 32.0 + 10.0) / CARD_W)), 1, 4); }

// Everything the review needs later is captured by value, so it depends neither on the tab nor on
// the card that asked for it. The rows and the check each take a snapshot of their own when they
// are called, while the kind, the warning and the place stay as they were at the time of asking.
CharterReviewAsk StructuresTab::review(const Dict& snap, const Dict& kind, const QString& warn)
{
    const QString type = kind.get_text(QStringLiteral("type"));
    const QString label = Rules::label(kind);
    const QString region = view_of(snap).get_dict(QStringLiteral("land")).get_text(QStringLiteral("region"));
    // Worked out once, from the snapshot of the moment of asking. The check below measures later
    // snapshots against this value, so computing it inside the lambda would compare a place with
    // itself.
    const QString place = Rules::build_place(snap, type);
    CharterReviewAsk a;
    a.kind = QStringLiteral("build");
    a.title = QStringLiteral("Build a %1 here?").arg(label);
    a.primary = QStringLiteral("Build the %1").arg(label);
    a.cancel = QStringLiteral("Cancel");
    a.rows = [kind, warn, region](const Dict& s) { return Rules::review_rows(s, kind, warn, region); };
    a.op = Rules::request(kind);
    a.check = [type, place, label](const Dict& s) { return Rules::check(s, type, place, label); };
    return a;
}

// snap_ may be newer than the card, since set_snapshot replaces it without a rebuild; the kind is
// still the one the card was built from.
void StructuresTab::_ask_build(const Dict& kind, const QString& warn) { Q_EMIT review_asked(review(snap_, kind, warn)); }

void StructuresTab::build(const Build& b)
{
    // The fields have to be set before any helper runs: _card, _intro, _tiles and the others read
    // them instead of taking them as parameters.
    snap_ = b.snap;
    member_ = b.member;
    wide_ = b.wide;
    pane_w_ = b.pane_width;
    const Dict view = view_of(snap_);
    // Membership is folded in here, so can_build_ is false for a non-member whatever the view
    // says.
    can_build_ = member_ && view.get_bool(QStringLiteral("can_build"));
    // The presence of `land` decides, not its content: an empty `land` still selects the grouped
    // Bastion layout in _cards.
    one_map_ = view.contains(QStringLiteral("land"));
    land_ = view.get_dict(QStringLiteral("land"));
    // Both lists are refilled by _mine and _stores below. Without clearing them, entries from the
    // previous build would pile up and be visited again on each tick or refusal.
    clocks_.clear();
    stores_.clear();
    if (wide_) {
        _note(view);
        _tiles(view);
    } else {
        _intro(view);
    }
    _cards(view);
    // Non-members get no list of structures, but _stores still runs for them and makes its cards
    // without the right to withdraw.
    if (member_) _mine(view);
    _stores(view);
    tick();
}

// Swaps the snapshot and leaves the widgets alone. The next review is made from the new one, while
// the clocks go on with the rows they copied during the last build.
void StructuresTab::set_snapshot(const Dict& snap, bool layout_only)
{
    Q_UNUSED(layout_only);
    snap_ = snap;
}

// Rewords the detail of structures still under construction from the stored row and the current
// server time. Only the text changes here; the tone stays as _mine set it.
void StructuresTab::tick()
{
    const double now = Kit::server_time();
    for (const Clock& c : clocks_) {
        // The label is held by a QPointer, which turns null when the widget is deleted, so a clock
        // that has lost its label is skipped.
        if (!c.label) continue;
        const QString text = List::detail(c.row, now).text;
        // Comparing first avoids a needless layout and repaint while the wording stays the same
        // between ticks.
        if (c.label->text() != text) c.label->setText(text);
    }
}

// Passes the refusal on to the storehouse cards that still exist; the kind cards are not told.
void StructuresTab::refused()
{
    for (const QPointer<StoreCard>& s : stores_)
        if (s) s->refused();
}

// Bundles the tab's fields with one kind and hands them to the narrow or wide card builder. The
// snapshot and kind are those of this build, so a changed quote needs a new card.
QWidget* StructuresTab::_card(QWidget* parent, const Dict& kind)
{
    StructureKindCard::Input in;
    in.snap = snap_;
    in.kind = kind;
    in.can_build = can_build_;
    in.land = land_;
    in.one_map = one_map_;
    in.bills = bills;
    // The card keeps the callback, so it guards the tab with a QPointer and does nothing once the
    // tab is gone. The kind is copied into it because the loop variable in the caller does not
    // last that long.
    QPointer<StructuresTab> self(this);
    auto ask = [self, kind](const QString& warn) {
        if (self) self->_ask_build(kind, warn);
    };
    return wide_ ? StructureKindCard::wide(parent, in, ask) : StructureKindCard::narrow(parent, in, ask);
}

// The narrow layout's opening card. Membership is tested before the build right because can_build_
// is also false for non-members, who would otherwise be told about ranks instead of joining.
void StructuresTab::_intro(const Dict& view)
{
    QVBoxLayout* card = CharterCards::card(this, false, QColor(), false, QStringLiteral("StructuresIntro"));
    TipLabel* title = Kit::caps_title(QStringLiteral("Structures"));
    title->setObjectName(QStringLiteral("StructuresTitle"));
    title->setToolTip(Kit::tip(QStringLiteral("Structures"), List::how(view)));
    card->addWidget(title);
    if (!member_) CharterCards::note(card, QStringLiteral("Join or found a charter to build these."), QStringLiteral("Notice"));
    else if (!can_build_) CharterCards::note(card, QStringLiteral("Only the lead and quartermasters build."), QStringLiteral("Notice"));
}

// The wide counterpart of _intro: the same two notices, in the same order of tests, are appended
// to one running text instead of getting their own lines.
void StructuresTab::_note(const Dict& view)
{
    const QString ship = List::ship_words(snap_);
    // The placeholder takes the end of the first sentence with its full stop. With a ship it
    // becomes a colon, the ship's words and a stop; with empty words it becomes the docked clause.
    QString text = QStringLiteral("\"Build here\" deploys at the active ship's sector%1 Materials come from the stash; the Scrip from the treasury.")
                       .arg(ship.isEmpty() ? QStringLiteral("; you are docked, so there is no ship in space.") : QStringLiteral(": ") + ship + u'.');
    if (!member_) text += QStringLiteral(" Join or found a charter to build these.");
    else if (!can_build_) text += QStringLiteral(" Only the lead and quartermasters build.");
    QVBoxLayout* card = CharterCards::card(this, true, QColor(), true, QStringLiteral("StructuresNote"));
    TipLabel* l = CharterCards::note(card, text, QStringLiteral("BuildNote"));
    l->setMinimumWidth(360);
    l->setToolTip(Kit::tip(QStringLiteral("Structures"), List::how(view)));
}

// Adds one pill per upkeep line to the given row. With daily flat fees, or when the upkeep is not
// a list, it adds nothing, so a caller must cope with a row that stays empty.
void StructuresTab::_upkeep_pills(QWidget* into)
{
    if (Rules::daily(snap_)) return;
    const Var& upkeep = snap_.get_dict(QStringLiteral("claims")).value(QStringLiteral("upkeep"));
    if (!upkeep.is_array()) return;
    // Tells patch_words that there is more than one line to tell apart.
    const bool both = upkeep.array().size() > 1;
    for (const Var& line : upkeep.array()) {
        if (!line.is_dict()) continue;
        // A surcharge above zero turns the pill to the warning colour; zero or less keeps the
        // quiet one.
        const bool dear = line.get(QStringLiteral("surcharge")).to_float() > 0.0;
        KitBoxLabel* pill = Kit::pill(Rules::patch_words(line.dict(), both), dear ? QColor(Pal::WARN) : QColor(Pal::INK_300));
        pill->setObjectName(QStringLiteral("PatchPill"));
        pill->setToolTip(Kit::tip(QStringLiteral("Upkeep"), pill->text()));
        Kit::_add(into, pill);
    }
}

void StructuresTab::_tiles(const Dict& view)
{
    QVBoxLayout* card = CharterCards::card(this, true, QColor(), false, QStringLiteral("StructureTiles"));
    FlowBox* tiles = CharterCards::tiles(card);
    // A negative figure means that the viewer may not read the treasury. It must be tested before
    // formatting, or the marker would be shown as an amount of Scrip.
    const qint64 treasury = Rules::treasury_now(snap_);
    QString tip = Kit::tip(QStringLiteral("Charter treasury"), QStringLiteral("pays the Scrip part of a bill and the daily upkeep."));
    if (treasury < 0) tip += QStringLiteral(" Only members who may see the treasury read its figure.");
    CharterCards::tile(tiles, QStringLiteral("Charter treasury"), treasury < 0 ? QStringLiteral("Not shown") : CharterRules::money(treasury),
                       treasury < 0 ? QString() : QStringLiteral("Scrip"), tip, QStringLiteral("TreasuryTile"));
    const bool daily = Rules::daily(snap_);
    CharterCards::tile(tiles, QStringLiteral("Upkeep"), CharterRules::money(List::bill_of_day(snap_)), QStringLiteral("Scrip/day"),
                       Kit::tip(QStringLiteral("Upkeep"), daily ? QStringLiteral("flat fees per structure, paid from the treasury at 00:00 UTC.")
                                                                : QStringLiteral("what the charter's land costs a day.")),
                       QStringLiteral("UpkeepTile"));
    // Takes the first kind that carries a quote and stops. With an unquoted kind followed by two
    // quoted ones, the second entry supplies both the region count and the multiplier.
    Dict quote;
    for (const Var& k : view.value(QStringLiteral("kinds")).array())
        if (k.is_dict() && Rules::quoted(k.dict())) {
            quote = k.dict();
            break;
        }
    // Prefers the region count the quote was priced with, so that it agrees with the multiplier
    // beside it, and falls back to the land's own count when no kind is quoted.
    const qint64 regions = !quote.empty() ? CharterRules::whole(quote.value(QStringLiteral("priced_regions")))
                                          : CharterRules::whole(land_.value(QStringLiteral("regions")));
    QString unit;
    if (!quote.empty()) {
        const Var& m = quote.value(QStringLiteral("sprawl_multiplier"));
        // Three decimals are shown, so 1.25 reads ×1.250. A multiplier that is not a number counts
        // as 1, and without a quote the unit stays blank.
        unit = QStringLiteral("\u00d7%1 on bills").arg(m.is_number() ? m.to_float() : 1.0, 0, 'f', 3);
    }
    CharterCards::tile(tiles, QStringLiteral("Construction basis"), QStringLiteral("%1 region%2").arg(regions).arg(plural(regions)), unit,
                       Kit::tip(QStringLiteral("Construction basis"), QStringLiteral("new construction costs grow with current Charter territory across both maps.")),
                       QStringLiteral("BasisTile"));
    FlowBox* pills = CharterCards::frow(card, QStringLiteral("UpkeepPills"));
    _upkeep_pills(pills->parentWidget());
    // Hides the row when _upkeep_pills added nothing, which is the normal case with daily fees; an
    // empty row would still take up spacing in the card.
    if (pills->count() == 0) pills->parentWidget()->hide();
}

// Chooses between three arrangements: a grid when wide, Bastion and add-on groups when narrow with
// `land`, and otherwise a plain list in the order of the view.
void StructuresTab::_cards(const Dict& view)
{
    const Array kinds = view.get_array(QStringLiteral("kinds"));
    if (wide_) {
        auto* grid_host = new QWidget();
        grid_host->setObjectName(QStringLiteral("KindGrid"));
        auto* grid = new QGridLayout(grid_host);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(10);
        const int cols = columns(pane_w_);
        // Counts placed cards, not list positions, so a skipped entry leaves no hole. With 3
        // columns the fifth card has `at` 4 and lands in row 1, column 1.
        int at = 0;
        for (const Var& k : kinds) {
            if (!k.is_dict()) continue;
            auto* cell = new QWidget();
            auto* cell_box = new QVBoxLayout(cell);
            cell_box->setContentsMargins(0, 0, 0, 0);
            _card(cell, k.dict());
            // Takes up the spare height, so a short card stays at the top of its cell next to a
            // taller neighbour.
            cell_box->addStretch(1);
            grid->addWidget(cell, at / cols, at % cols);
            ++at;
        }
        // Equal stretch is set on columns without a card too, so two cards in a four-column grid
        // keep a quarter of the width each.
        for (int c = 0; c < cols; ++c) grid->setColumnStretch(c, 1);
        box_->addWidget(grid_host);
        return;
    }
    if (one_map_) {
        _land_groups(view);
        return;
    }
    for (const Var& k : kinds)
        if (k.is_dict()) _card(this, k.dict());
}

// Walks the kinds once for the Bastion and once for the rest, which puts each kind in exactly one
// group and keeps the view's order inside it.
void StructuresTab::_land_groups(const Dict& view)
{
    const Array kinds = view.get_array(QStringLiteral("kinds"));
    const bool daily = Rules::daily(snap_);
    // One quoted Bastion is enough to choose the tooltip about costs that grow with territory,
    // even when upkeep is not daily.
    bool quoted_bastion = false;
    for (const Var& k : kinds)
        if (k.is_dict() && Rules::is_bastion(k.dict()) && Rules::quoted(k.dict())) quoted_bastion = true;
    QVBoxLayout* head = CharterCards::card(this, false, QColor(), true, QStringLiteral("BastionHead"));
    TipLabel* title = Kit::caps_title(QStringLiteral("Bastion"));
    title->setObjectName(QStringLiteral("BastionTitle"));
    title->setToolTip(Kit::tip(QStringLiteral("Bastion"),
                               daily || quoted_bastion
                                   ? QStringLiteral("claims one region. New construction costs grow with current Charter territory across both maps; daily upkeep is a flat Scrip fee per structure.")
                                   : QStringLiteral("claims a region, one per region. A charter may hold any number of regions; each one adds upkeep, and the charter's upkeep grows faster than its regions.")));
    head->addWidget(title);
    FlowBox* pills = CharterCards::frow(head, QStringLiteral("LandPills"));
    const qint64 regions = CharterRules::whole(land_.value(QStringLiteral("regions")));
    KitBoxLabel* holds = Kit::pill(QStringLiteral("Holds %1 region%2").arg(regions).arg(plural(regions)), Pal::MOSS);
    holds->setObjectName(QStringLiteral("HoldsPill"));
    holds->setToolTip(Kit::tip(QStringLiteral("Regions"), holds->text()));
    pills->addWidget(holds);
    KitBoxLabel* bill = Kit::pill(QStringLiteral("Upkeep %1 Scrip a day").arg(CharterRules::money(List::bill_of_day(snap_))), Pal::INK_300);
    bill->setObjectName(QStringLiteral("UpkeepPill"));
    bill->setToolTip(Kit::tip(QStringLiteral("Upkeep"), bill->text()));
    pills->addWidget(bill);
    _upkeep_pills(pills->parentWidget());
    for (const Var& k : kinds)
        if (k.is_dict() && Rules::is_bastion(k.dict())) _card(this, k.dict());
    QVBoxLayout* addons = CharterCards::card(this, false, QColor(), true, QStringLiteral("AddonsHead"));
    addons->addWidget(Kit::caps_title(QStringLiteral("Add-ons")));
    CharterCards::note(addons, QStringLiteral("Built around a Bastion, in its region."));
    for (const Var& k : kinds)
        if (k.is_dict() && !Rules::is_bastion(k.dict())) _card(this, k.dict());
}

// Builds one row per structure, registers the clocks that tick() updates, then settles which row,
// if any, to scroll to. The focus step comes last because it needs the finished row widgets.
void StructuresTab::_mine(const Dict& view)
{
    const Array mine = view.get_array(QStringLiteral("mine"));
    QVBoxLayout* card = CharterCards::card(this, wide_, QColor(), false, QStringLiteral("YourStructures"));
    if (wide_) {
        TipLabel* head = Kit::column_head(QStringLiteral("Your structures (%1)").arg(mine.size()));
        head->setObjectName(QStringLiteral("MineHead"));
        card->addWidget(head);
    } else {
        TipLabel* head = Kit::caps(QStringLiteral("YOUR STRUCTURES  (%1)").arg(mine.size()));
        head->setObjectName(QStringLiteral("MineHead"));
        card->addWidget(head);
    }
    if (mine.isEmpty())
        CharterCards::note(card, one_map_ ? QStringLiteral("None yet. Build a Bastion first.") : QStringLiteral("None yet. Build a Post first."),
                           QStringLiteral("MineEmpty"));
    QWidget* rows = CharterCards::rows(card);
    const double now = Kit::server_time();
    // Gets one host per dictionary row, in order. The index from focus_row counts in `ids`, so the
    // two lists must stay in step for the right row to be shown.
    QList<QWidget*> made;
    for (const Var& r : mine) {
        if (!r.is_dict()) continue;
        const Dict row = r.dict();
        const QString label = row.get_text(QStringLiteral("label"));
        QHBoxLayout* line = CharterCards::lr(rows, 34, QStringLiteral("Mine_") + row.value(QStringLiteral("id")).to_text());
        QWidget* host = line->parentWidget();
        made << host;
        const List::Detail d = List::detail(row, now);
        TipLabel* detail = Kit::label(d.text, Pal::LABEL_PX);
        detail->setObjectName(QStringLiteral("Detail"));
        CharterCards::tone(detail, tone_of(d.tone, wide_));
        // Only rows under construction get a clock; the detail of the others stays as written
        // until the next build.
        if (row.get_text(QStringLiteral("state")) == QLatin1String("building")) clocks_ << Clock{row, detail};
        if (wide_) {
            const QString where = List::place(row, true);
            auto* names = new QVBoxLayout();
            names->setSpacing(0);
            ElideLabel* name = elide(label, Pal::BODY_PX);
            name->setObjectName(QStringLiteral("MineName"));
            CharterCards::bold(name);
            ElideLabel* place = elide(where, Pal::LABEL_PX);
            place->setObjectName(QStringLiteral("MinePlace"));
            CharterCards::tone(place, CharterCards::dim());
            // Both labels can be cut short, so each carries the full name and place as its
            // tooltip.
            for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(place)}) {
                w->setToolTip(QStringLiteral("%1, %2").arg(label, where));
                names->addWidget(w);
            }
            line->addLayout(names, 1);
            detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            line->addWidget(detail);
        } else {
            // A widget can hold only one layout, so the horizontal one has to go before the column
            // is installed. `line` is invalid from here on, which is why `host` was fetched
            // earlier.
            delete line->parentWidget()->layout();
            auto* col = new QVBoxLayout(host);
            col->setContentsMargins(0, 4, 0, 4);
            col->setSpacing(2);
            const QString title = QStringLiteral("%1  \u00b7  %2").arg(label, List::place(row, false));
            ElideLabel* name = elide(title, Pal::BODY_PX);
            name->setObjectName(QStringLiteral("MineName"));
            name->setToolTip(title);
            col->addWidget(name);
            col->addWidget(detail);
        }
    }
    // The new structure after a confirmed build, brought into view once.
    const QStringList ids = List::ids(mine);
    const Var& at = state->value(QStringLiteral("focus_at"));
    // `focus_at` is a reading of the frame loop's millisecond clock. If it is missing, not a
    // number or older than the wait, no focus is pending and the key is dropped.
    const bool focus_up = at.is_number() && engine::FrameLoop::instance().msec() - at.to_int() <= List::FOCUS_WAIT_MS;
    if (!focus_up) state->erase(QStringLiteral("focus_at"));
    // The ids stored by the previous build; focus_row compares them with the current ones to find
    // the new row.
    QStringList seen;
    for (const Var& s : state->value(QStringLiteral("seen")).array()) seen << s.to_text();
    const int pick = List::focus_row(seen, ids, focus_up);
    if (pick >= 0 && pick < made.size()) {
        // Removing the key makes the scroll happen once; a later build inside the wait would
        // otherwise be free to scroll again.
        state->erase(QStringLiteral("focus_at"));
        Kit::show_whole(made.at(pick));
    }
    // Stored only after the comparison above. Written earlier, the new structure would already
    // count as seen.
    Array keep;
    for (const QString& id : ids) keep.append(id);
    state->insert(QStringLiteral("seen"), keep);
}

// Adds a card for each storehouse that is not under construction.
void StructuresTab::_stores(const Dict& view)
{
    // An explicit `can_withdraw` wins, even when false. Only a view without that key falls back to
    // the build right, and non-members get neither.
    const bool can_withdraw = member_ && (view.contains(QStringLiteral("can_withdraw")) ? view.get_bool(QStringLiteral("can_withdraw"))
                                                                                         : view.get_bool(QStringLiteral("can_build")));
    for (const Var& r : view.value(QStringLiteral("mine")).array()) {
        if (!r.is_dict() || r.get_text(QStringLiteral("type")) != QLatin1String("storehouse") ||
            r.get_text(QStringLiteral("state")) == QLatin1String("building"))
            continue;
        StoreCard::Input in;
        in.snap = snap_;
        in.row = r.dict();
        in.can_withdraw = can_withdraw;
        in.can_buy = can_build_;
        QPointer<StructuresTab> self(this);
        // Operations go through the tab's send; once the tab is gone the callback answers false,
        // as for an operation that was not sent.
        auto* card = new StoreCard(in, state, [self](const Dict& op) { return self ? self->send(op) : false; });
        box_->addWidget(card);
        stores_ << card;
    }
}
