/*
 * Draws the Claims tab from a snapshot and turns its buttons into orders. set_snapshot compares a
 * JSON stamp of the record and either ticks the fitting blocks or replaces the whole content
 * widget. Questions go through ask or ask_deconstruct, which pass them to a connected sheet or
 * open the tab's own review box; a confirm ends in an emitted order, with _make handling
 * Provisions. The Provisions wait is kept in the state store and not in a widget, so its note
 * comes back after a rebuild. Without a live record the sample is drawn and the order paths stop
 * at live_.
 */
#include "holdings/claims_tab.h"

#include "charter/charter_cards.h"
#include "charter/charter_rules.h"
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "holdings/claims_bastion_card.h"
#include "holdings/claims_rules.h"
#include "holdings/claims_sample.h"
#include "holdings/holdings_dates.h"
#include "holdings/structure_build_rules.h"
#include "holdings/structure_fitting_controls.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QMetaMethod>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using Card = ClaimsBastionCard;

qint64 whole(const Dict& d, const char* key) { return CharterRules::whole(d.value(QLatin1String(key))); }

QString scrip(qint64 v) { return CharterRules::money(v) + QStringLiteral(" Scrip"); }

// Adds a dim caption and its value, and returns the value label. That label takes the caption as
// its object name, so it can be found by it; the optional tone colours the value alone.
TipLabel* pair(QHBoxLayout* line, const QString& label, const QString& value, const QString& tip, const QColor& tone = QColor())
{
    TipLabel* l = Kit::label(label, Pal::LABEL_PX);
    CharterCards::tone(l, CharterCards::dim());
    l->setToolTip(tip);
    TipLabel* v = Kit::label(value);
    v->setObjectName(label);
    v->setToolTip(tip);
    if (tone.isValid()) CharterCards::tone(v, tone);
    line->addWidget(l);
    line->addWidget(v);
    line->addSpacing(10);
    return v;
}

}  // namespace

ClaimsTab::ClaimsTab(QWidget* parent) : CharterHostedTab(parent)
{
    setObjectName(QStringLiteral("ClaimsTab"));
    // Starts on the tab's own store, so waits can be saved without a host. Other methods still
    // test the pointer, since it can be changed from outside the constructor.
    state = &own_state_;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    own_review_ = ReviewBox::make();
    own_review_->setObjectName(QStringLiteral("ClaimsReview"));
    // The box belongs to the tab and not to the content widget, so a rebuild leaves an open review
    // in place. _rebuild inserts the content at index 0, which keeps this box below it.
    box->addWidget(own_review_);
    own_review_->hide();
}

const Dict& ClaimsTab::sample() { return ClaimsSample::record(); }

bool ClaimsTab::wide_sheet(double pane_width, double frame_width)
{
    if (!Pal::new_look() || Kit::phone()) return false;
    // A known pane width decides alone. Otherwise the room is estimated from the frame, less the
    // rail when the frame is wide enough to have one.
    if (pane_width > 0) return pane_width >= WIDE_MIN;
    const double room = frame_width >= RAIL_MIN_FRAME ? frame_width - RAIL : frame_width;
    return room >= WIDE_MIN;
}

void ClaimsTab::build(const Build& b)
{
    // Has to come before set_snapshot, because a rebuild started there reads this width to choose
    // the layout.
    pane_width_ = b.pane_width;
    set_snapshot(b.snap, b.layout_only);
}

void ClaimsTab::tick()
{
    // The pointers are QPointers, so a block destroyed along with old content reads as null and is
    // skipped.
    for (const QPointer<StructureFittingControls>& b : blocks_)
        if (b) b->tick();
}

// Returns text that changes when something the tab draws from the record changes. The JSON parts
// are cached beside the values they were written from, so an unchanged snapshot doesn't cost a new
// serialisation.
QString ClaimsTab::_stamp(const Dict& snap)
{
    const Var& claims = snap.value(QStringLiteral("claims"));
    const Var& kinds = snap.get_dict(QStringLiteral("structures")).value(QStringLiteral("kinds"));
    // A dictionary counts as unchanged by same() alone; for any other value, such as a missing
    // record, equality is asked as well. have_json_ forces the first write, when nothing is held
    // yet.
    if (!have_json_ || !claims.same(held_claims_) || (!claims.is_dict() && !(claims == held_claims_))) {
        held_claims_ = claims;
        // A missing record is written as an empty dictionary, so the stamp is well defined while
        // the sample is shown.
        claims_json_ = engine::json::write_text(claims.is_dict() ? claims : Var(Dict()));
    }
    if (!have_json_ || !kinds.same(held_kinds_) || (!kinds.is_array() && !(kinds == held_kinds_))) {
        held_kinds_ = kinds;
        kinds_json_ = engine::json::write_text(kinds);
    }
    have_json_ = true;
    QString out = claims_json_;
    const Dict record = claims.is_dict() ? claims.dict() : Dict();
    // The kinds matter just when _empty shows a quote, which is in daily mode with no Bastions.
    // Without them in the stamp, a new price or quote_id would leave the old one on the card and
    // in its order.
    if (ClaimsRules::daily(record) && ClaimsRules::rows(record, QStringLiteral("bastions")).isEmpty())
        out += u'|' + kinds_json_;
    return out;
}

void ClaimsTab::set_snapshot(const Dict& snap, bool layout_only)
{
    // Must be worked out before snap_ is overwritten, or the new snapshot would be compared with
    // itself.
    const bool fresh = !snap.same(snap_);
    snap_ = snap;
    // Runs before the stamp check because the log is not part of the stamp: an answer to a
    // Provisions order has to reach the note even when nothing gets rebuilt.
    _read_provisions();
    // A waiting structure block stops waiting at a new snapshot; the tab rebuilds then.
    if (fresh && !layout_only && state && StructureFittingControls::end_waits(*state)) stamp_.clear();
    const QString stamp = _stamp(snap);
    // A stamp holds at least the JSON of an empty dictionary, so a cleared stamp_ can't match and
    // forces the rebuild. On a match the widgets stay, and with them what the user typed into the
    // crate count.
    if (built_ && stamp == stamp_) {
        tick();
        return;
    }
    stamp_ = stamp;
    _rebuild();
}

void ClaimsTab::_rebuild()
{
    ++rebuilds_;
    // live_ and claims_ are set first because the build steps below read them, and so do the
    // guards in send and ask.
    live_ = ClaimsRules::has_record(snap_);
    claims_ = live_ ? snap_.get_dict(QStringLiteral("claims")) : ClaimsSample::record();
    const QWidget* frame = window();
    // window() returns the tab itself when it has no parent window; its own width says nothing
    // about a frame, so 0 is passed then.
    wide_ = wide_sheet(pane_width_, frame && frame != this ? frame->width() : 0.0);
    if (content_) {
        // Hidden at once so old and new content don't show together. deleteLater keeps the old
        // widgets alive until the event loop runs again, so a rebuild set off by one of their own
        // signals doesn't destroy the sender.
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget();
    content_->setObjectName(QStringLiteral("ClaimsContent"));
    auto* col = new QVBoxLayout(content_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // The cast relies on the constructor having installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, content_);

    const bool daily = ClaimsRules::daily(claims_);
    const Array bastions = ClaimsRules::rows(claims_, QStringLiteral("bastions"));
    _header(col, int(bastions.size()));
    // Narrow, the bill stands above the Bastions; wide, it follows them. The two tests exclude
    // each other, so the card is built once at most.
    if (daily && !wide_) _billing(col);
    if (bastions.isEmpty()) _empty(col);
    for (const Var& b : bastions) ClaimsBastionCard::build(*this, col, b.dict(), wide_);
    if (daily && wide_) _billing(col);
    if (claims_.value(QStringLiteral("fob")).is_dict()) _fob(col);
    // The old blocks may still be alive, waiting for deletion, so a QPointer alone would not keep
    // tick away from them.
    blocks_.clear();
    for (const Var& view : claims_.get_array(QStringLiteral("fittings"))) {
        if (!view.is_dict()) continue;
        QVBoxLayout* card = CharterCards::card(content_, wide_, QColor(), true, QStringLiteral("FittingCard"));
        auto* block = new StructureFittingControls();
        card->addWidget(block);
        // The block gets the same state store as the tab, which is where set_snapshot ends its
        // waits. Its orders go through send and so pass the live_ check.
        block->setup(view.dict(), state);
        connect(block, &StructureFittingControls::order_asked, this, &ClaimsTab::send);
        blocks_ << block;
    }
    _provisions(col);
    // Turns off the inputs of the sample after everything is built, so the widgets made by the
    // cards are caught too. Combo boxes are matched by class name, which needs no header for them.
    if (!live_)
        for (QWidget* w : content_->findChildren<QWidget*>())
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) || w->inherits("QComboBox")) {
                w->setEnabled(false);
                w->setToolTip(Kit::tip(QStringLiteral("Sample"), QStringLiteral("a picture of the Claims tab; your charter holds no record yet.")));
            }
    // Runs after all the cards are in, since it works on the finished content.
    Kit::phone_fit(content_, Kit::phone());
    built_ = true;
}

void ClaimsTab::_header(QVBoxLayout* into, int regions)
{
    auto* line = new QHBoxLayout();
    line->setSpacing(8);
    TipLabel* title = Kit::label(QStringLiteral("Claims"), wide_ ? Pal::HEAD_PX + 2 : Pal::HEAD_PX);
    title->setObjectName(QStringLiteral("ClaimsTitle"));
    if (wide_) CharterCards::bold(title);
    line->addWidget(title);
    // Narrow, the stretch pushes the pills to the right edge. Wide, the pills take the spare width
    // themselves through the stretch factor given below.
    if (!wide_) line->addStretch(1);
    auto* pills = new QWidget();
    pills->setObjectName(QStringLiteral("ClaimsPills"));
    auto* flow = new FlowBox(pills, 6, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    // Returns the pill so that a caller can name it, as the Sample pill does.
    const auto add = [&](const QString& text, const QColor& tone, const QString& tip = QString()) {
        KitBoxLabel* p = Kit::pill(text, tone);
        if (!tip.isEmpty()) p->setToolTip(tip);
        flow->addWidget(p);
        return p;
    };
    add(QStringLiteral("%1 region%2").arg(regions).arg(CharterRules::plural(regions)), Pal::INK_300);
    const bool daily = ClaimsRules::daily(claims_);
    const Dict upkeep = claims_.get_dict(QStringLiteral("upkeep"));
    // The total sits in a different place in each mode: bill_day on the record for patches,
    // daily_total inside upkeep for daily fees. Narrow daily mode leaves the pill out, as the
    // billing card follows directly below.
    if (!daily) add(QStringLiteral("%1 Scrip a day").arg(CharterRules::money(whole(claims_, "bill_day"))), Pal::INK_300);
    else if (wide_) add(QStringLiteral("%1 Scrip a day").arg(CharterRules::money(whole(upkeep, "daily_total"))), Pal::INK_300);
    if (!daily) {
        const Array lines = ClaimsRules::rows(claims_, QStringLiteral("upkeep"));
        const Var& ps = claims_.value(QStringLiteral("patch_surcharge"));
        // A surcharge of 0.5 reads as 50%, which is also what a missing or non-numeric value
        // gives.
        const qint64 pct = qint64(std::llround((ps.is_number() ? ps.to_float() : 0.5) * 100));
        const QString tip = Kit::tip(QStringLiteral("Patches"),
                                     QStringLiteral("land joined region to region is one patch. Each extra patch on a map adds %1% to that "
                                                    "map's upkeep; the main map and the Rift count apart.")
                                         .arg(pct));
        // One pill for each map line. patch_words is told whether there are several lines, and a
        // line with a surcharge above 0 takes the notice colour.
        for (const Var& l : lines)
            add(StructureBuildRules::patch_words(l.dict(), lines.size() > 1),
                l.get(QStringLiteral("surcharge")).to_float() > 0 ? QColor(Pal::NOTICE) : QColor(Pal::INK_300), tip);
    }
    if (!live_) add(QStringLiteral("Sample"), CharterCards::dim())->setObjectName(QStringLiteral("SamplePill"));
    line->addWidget(pills, wide_ ? 1 : 0);
    into->addLayout(line);
}

void ClaimsTab::_billing(QVBoxLayout* into)
{
    const Dict upkeep = claims_.get_dict(QStringLiteral("upkeep"));
    QVBoxLayout* card = CharterCards::card(into->parentWidget(), wide_, QColor(), false, QStringLiteral("BillingCard"));
    CharterCards::head_row(card, wide_, QStringLiteral("Daily structure upkeep"));
    const QString treasury_tip = Kit::tip(QStringLiteral("Treasury"), QStringLiteral("pays complete affordable structure fees, oldest structures first."));
    const QString total_tip = Kit::tip(QStringLiteral("Daily total"),
                                       QStringLiteral("flat fees per structure type; territory growth affects construction, not these daily fees."));
    QString due = QStringLiteral("Due 00:00 UTC daily");
    // A missing or zero next_due leaves the date off, so the line keeps to the fixed hour.
    if (whole(upkeep, "next_due") > 0) due += QStringLiteral(" \u00b7 next ") + HoldingsDates::utc(whole(upkeep, "next_due"));
    const QString first = QStringLiteral(
        "First charge: midnight after completion. Current-day payment restores operation; no arrears. Conquest has no construction fee.");
    const QString low_tip = Kit::tip(QStringLiteral("Low Power"),
                                     QStringLiteral("no active benefits or new reinforcement. Existing reinforcement timers remain honored. "
                                                    "Destruction otherwise removes the frame with normal loot. Pay the current day's fee to "
                                                    "restore operation; no arrears."));
    const Array pieces = ClaimsRules::rows(upkeep, QStringLiteral("pieces"));
    // Narrow puts the totals on one line and writes each piece as a single text; wide uses ruled
    // rows with the status at the right. Both read the same pieces and tips, so a change to the
    // wording belongs in both branches.
    if (!wide_) {
        auto* line = new QHBoxLayout();
        pair(line, QStringLiteral("Treasury"), scrip(whole(upkeep, "treasury")), treasury_tip);
        pair(line, QStringLiteral("Daily total"), scrip(whole(upkeep, "daily_total")), total_tip);
        line->addStretch(1);
        card->addLayout(line);
        Card::note(card, due, QStringLiteral("Due"));
        Card::note(card, first);
        for (const Var& p : pieces) {
            const bool low = p.get_bool(QStringLiteral("low_power"));
            // Low Power outranks Paid: a piece with both flags set shows as Low Power.
            const QString status = low ? QStringLiteral("Low Power") : p.get_bool(QStringLiteral("paid")) ? QStringLiteral("Paid") : QStringLiteral("Not due");
            // All three values go into one arg call, which replaces them in a single pass. With
            // chained calls, a region name containing "%2" would be filled in by the next value.
            TipLabel* l = CharterCards::text(QStringLiteral("%1 \u00b7 %2 Scrip/day \u00b7 %3")
                                                 .arg(ClaimsRules::piece_label(p.dict()), CharterRules::money(whole(p.dict(), "fee")), status),
                                             low ? QColor(Pal::NOTICE) : QColor());
            l->setObjectName(QStringLiteral("Piece"));
            if (low) l->setToolTip(low_tip);
            card->addWidget(l);
        }
        return;
    }
    QWidget* rows = CharterCards::rows(card);
    // Used for the two totals. The tip is put on both labels so that it shows over either end of
    // the row.
    const auto ruled = [&](const QString& left, const QString& right, const QString& tip, const QColor& tone, bool bold) {
        QHBoxLayout* r = CharterCards::lr(rows, 30, QStringLiteral("Piece"));
        TipLabel* l = Kit::label(left);
        l->setToolTip(tip);
        r->addWidget(l, 1);
        TipLabel* v = Kit::label(right);
        v->setObjectName(QStringLiteral("Right"));
        v->setToolTip(tip);
        if (bold) CharterCards::bold(v);
        if (tone.isValid()) CharterCards::tone(v, tone);
        r->addWidget(v);
    };
    ruled(QStringLiteral("Treasury"), scrip(whole(upkeep, "treasury")), treasury_tip, QColor(), true);
    ruled(QStringLiteral("Daily total"), scrip(whole(upkeep, "daily_total")), total_tip, QColor(), true);
    Card::note(card, due, QStringLiteral("Due"));
    Card::note(card, first);
    QWidget* list = CharterCards::rows(card);
    for (const Var& p : pieces) {
        const bool low = p.get_bool(QStringLiteral("low_power"));
        const bool paid = p.get_bool(QStringLiteral("paid"));
        QHBoxLayout* r = CharterCards::lr(list, 30, QStringLiteral("Piece"));
        r->addWidget(Kit::label(QStringLiteral("%1 \u00b7 %2 Scrip/day").arg(ClaimsRules::piece_label(p.dict()), CharterRules::money(whole(p.dict(), "fee")))), 1);
        TipLabel* s = Kit::label(low ? QStringLiteral("Low Power") : paid ? QStringLiteral("Paid") : QStringLiteral("Not due"));
        s->setObjectName(QStringLiteral("Status"));
        CharterCards::tone(s, low ? QColor(Pal::LANTERN) : paid ? QColor(Pal::SEA) : CharterCards::dim());
        if (low) s->setToolTip(low_tip);
        r->addWidget(s);
    }
}

void ClaimsTab::_empty(QVBoxLayout* into)
{
    QVBoxLayout* card = CharterCards::card(into->parentWidget(), wide_, QColor(), false, QStringLiteral("EmptyCard"));
    card->addWidget(CharterCards::text(QStringLiteral("No claimed land yet.")));
    Card::note(card, QStringLiteral("Fly to an unclaimed No Man's Land or Rift region and build a Bastion to claim it."), QStringLiteral("Hint"));
    const bool daily = ClaimsRules::daily(claims_);
    // Patch billing has no quote, so the button stays enabled there and its order carries no
    // quote_id.
    const Dict quote = daily ? ClaimsRules::bastion_quote(snap_) : Dict();
    TipButton* go = Kit::button(QStringLiteral("Build Bastion"),
                                Kit::tip(QStringLiteral("Build Bastion"), QStringLiteral("claims the region your active ship is in.")), QStringLiteral("primary"));
    go->setObjectName(QStringLiteral("BuildBastion"));
    auto* line = new QHBoxLayout();
    line->addWidget(go);
    line->addStretch(1);
    card->addLayout(line);
    Dict op{{"op", "bastion_build"}};
    if (daily) {
        const QString id = quote.get_text(QStringLiteral("quote_id"));
        // A quote that doesn't mention availability counts as available. An empty quote has no
        // quote_id, though, and that alone disables the button below.
        const bool available = quote.value(QStringLiteral("available")).to_bool(true);
        if (!available) {
            const QString why = quote.get_text(QStringLiteral("reason"));
            go->setToolTip(Kit::tip(QStringLiteral("Build Bastion"), why.isEmpty() ? QStringLiteral("Construction is unavailable here.") : why));
        }
        go->setEnabled(!id.isEmpty() && available);
        // The order names the quote whose prices the card shows. It is fixed at build time, which
        // is why _stamp has to notice a changed quote.
        op.insert(QStringLiteral("quote_id"), id);
        Card::note(card,
                           QStringLiteral("Build: %1 treasury Scrip plus builder materials. Upkeep: %2 Scrip/day.")
                               .arg(CharterRules::money(whole(quote, "scrip")), CharterRules::money(whole(quote, "daily_fee"))),
                           QStringLiteral("Quote"));
    }
    // The rows are a function of a snapshot and not a finished list, so the review can work them
    // out again for a later one. The order is captured by value and doesn't depend on the card.
    connect(go, &TipButton::clicked, this, [this, op] {
        ask(QStringLiteral("bastion_build"), QStringLiteral("Build a Bastion here?"), [](const Dict& s) { return ClaimsRules::bastion_rows(s); },
            QStringLiteral("Build the Bastion"), op);
    });
}

void ClaimsTab::_fob(QVBoxLayout* into)
{
    const Dict fob = claims_.get_dict(QStringLiteral("fob"));
    QVBoxLayout* card = CharterCards::card(into->parentWidget(), wide_, QColor(), false, QStringLiteral("FobCard"));
    CharterCards::head_row(card, wide_, QStringLiteral("FOB: %1").arg(fob.get_text(QStringLiteral("name"))));
    // In daily mode the treasury pays, so the stock and hourly draw below are left out.
    if (ClaimsRules::daily(claims_)) {
        Card::note(card, QStringLiteral("Daily upkeep is paid from the Charter treasury."));
        return;
    }
    const QString words = fob.get_text(QStringLiteral("description"));
    // Tests for the key itself. When the record brings its own description, that text replaces
    // both built-in tips and the draw gets two decimals.
    const bool described = fob.contains(QStringLiteral("description"));
    auto* line = new QHBoxLayout();
    pair(line, QStringLiteral("Provisions"), QStringLiteral("%1 crates").arg(whole(fob, "provisions")),
         Kit::tip(QStringLiteral("FOB Provisions"), described ? words : QStringLiteral("its own small store; each piece draws a crate an hour.")),
         fob.get_bool(QStringLiteral("dry")) ? QColor(Pal::FLARE) : QColor());
    const double per_hour = fob.value(QStringLiteral("per_hour")).to_float();
    // A draw of 2.5 reads "2.50 an hour" with a description; without one the number is cut to a
    // whole, so 3 reads "3 an hour".
    pair(line, QStringLiteral("Draw"),
         described ? QStringLiteral("%1 an hour").arg(per_hour, 0, 'f', 2) : QStringLiteral("%1 an hour").arg(qint64(per_hour)),
         Kit::tip(QStringLiteral("FOB draw"), described ? words : QStringLiteral("a crate an hour per piece. Dry, every piece loses hull.")));
    line->addStretch(1);
    card->addLayout(line);
}

void ClaimsTab::_provisions(QVBoxLayout* into)
{
    const bool daily = ClaimsRules::daily(claims_);
    QVBoxLayout* card = CharterCards::card(into->parentWidget(), wide_, QColor(), false, QStringLiteral("ProvisionsCard"));
    // Remembered for show_provisions, which scrolls to the card frame and not to the layout inside
    // it.
    provisions_card_ = card->parentWidget();
    QHBoxLayout* head = CharterCards::head_row(card, wide_, daily ? QStringLiteral("Upgrade materials") : QStringLiteral("Provisions"));
    const Var& materials = snap_.value(QStringLiteral("materials"));
    const qint64 held = materials.is_dict() ? CharterRules::whole(materials.get(QStringLiteral("provisions"))) : 0;
    KitBoxLabel* stash = Kit::pill(QStringLiteral("%1 in stash").arg(held));
    stash->setObjectName(QStringLiteral("InStash"));
    stash->setToolTip(Kit::tip(QStringLiteral("Provisions in stash"),
                               daily ? QStringLiteral("crafting material for structure upgrades; upkeep uses treasury Scrip.")
                                     : QStringLiteral("crates ready to haul to a Bastion's or FOB's store.")));
    head->addWidget(stash);
    auto* line = new QHBoxLayout();
    count_ = new QSpinBox();
    count_->setObjectName(QStringLiteral("ProvisionsCount"));
    count_->setRange(1, INT_MAX);
    count_->setSingleStep(1);
    double per_day = 0;
    // Sums the daily draw of all Bastions to suggest a day's supply. Two at 41.5 give 83; the 1e-9
    // keeps a sum a hair above 83 from becoming 84, and the minimum of 1 suits the range of the
    // box. Daily billing doesn't draw crates, so it starts at 1.
    for (const Var& b : ClaimsRules::rows(claims_, QStringLiteral("bastions"))) per_day += b.get(QStringLiteral("per_day")).to_float();
    count_->setValue(daily ? 1 : int(std::max(1.0, std::ceil(per_day - 1e-9))));
    count_->setToolTip(Kit::tip(QStringLiteral("Crates"), QStringLiteral("how many Provisions to make; the server rounds up to whole batches.")));
    line->addWidget(count_);
    TipButton* make = Kit::button(QStringLiteral("Make Provisions"),
                                  Kit::tip(QStringLiteral("Make Provisions"),
                                           QStringLiteral("makes the crates from the recipe in your stash, into your stash. Docked at Haven or at "
                                                          "your charter's Drydock.")));
    make->setObjectName(QStringLiteral("MakeProvisions"));
    line->addWidget(make);
    line->addStretch(1);
    card->addLayout(line);
    note_ = Kit::label(QString(), Pal::LABEL_PX);
    note_->setObjectName(QStringLiteral("ProvisionsNote"));
    note_->setWordWrap(true);
    card->addWidget(note_);
    // Fills the new, empty label from the saved wait, so a note that was showing before a rebuild
    // appears again.
    _paint_note();
    connect(make, &TipButton::clicked, this, [this] {
        // The count is read once at the click and used in the title, the rows and the order, so
        // the three agree even if the box is changed while the review is open.
        const qint64 n = std::max(1, count_ ? count_->value() : 1);
        const Array rows{Array{QStringLiteral("Crates"), QStringLiteral("%1, rounded up to whole batches").arg(n)},
                         QStringLiteral("Made from the recipe in your stash, into your stash. Docked at Haven or at your charter's Drydock.")};
        ask(QStringLiteral("make"), QStringLiteral("Make %1 Provisions?").arg(n), [rows](const Dict&) { return rows; },
            QStringLiteral("Make Provisions"), Dict{{"op", "provisions_make"}, {"count", n}});
    });
}

// Starts the wait for an answer and then sends the order. It is reached through the confirm of a
// review, which is why live_ is tested again here.
void ClaimsTab::_make(qint64 count)
{
    if (!live_ || !state) return;
    ProvisionsWait w = ProvisionsWait::load(*state);
    const Dict op = w.ask(CharterRules::log_of(snap_), count, engine::now_msec());
    // Saved before the signal goes out: a receiver that brings in a new snapshot straight away
    // makes _read_provisions load the wait from the store, and it must find this one.
    w.save(*state);
    _paint_note();
    Q_EMIT order_asked(op);
}

// Looks for the answer to a pending Provisions order in the log of the new snapshot. Without a
// pending order it returns early and leaves the store untouched.
void ClaimsTab::_read_provisions()
{
    if (!state) return;
    ProvisionsWait w = ProvisionsWait::load(*state);
    if (!w.waiting()) return;
    // The wait is saved whatever read returns, so changes made inside it are kept. The note is
    // repainted just when read returns true.
    if (w.read(CharterRules::log_of(snap_), engine::now_msec())) {
        w.save(*state);
        _paint_note();
    } else {
        w.save(*state);
    }
}

// Shows the note of the saved wait, which makes the store the single source for it. The label is
// hidden while there is no note, so it takes up no room.
void ClaimsTab::_paint_note()
{
    if (!note_ || !state) return;
    const ProvisionsWait w = ProvisionsWait::load(*state);
    if (note_->text() != w.note) note_->setText(w.note);
    note_->setVisible(!w.note.isEmpty());
    // A warning wins over waiting, so a wait that carries a warning is shown in the warning
    // colour.
    CharterCards::tone(note_, w.warning ? QColor(Pal::FLARE) : w.waiting() ? QColor(Pal::INK_300) : QColor(Pal::INK_200));
}

void ClaimsTab::send(const Dict& op)
{
    // The sample is a picture: nothing of it reaches the server.
    if (!live_) return;
    Q_EMIT order_asked(op);
}

// Puts an order up for confirmation. act is what a confirm runs: Provisions go to _make, because
// they need a wait recorded, and other orders go to send.
void ClaimsTab::ask(const QString& kind, const QString& title, Rows rows, const QString& primary, const Dict& op)
{
    if (!live_) return;
    const bool make = op.get_text(QStringLiteral("op")) == QLatin1String("provisions_make");
    // The sheet may make a new tab while its review is open: the confirm then finds the shown one.
    std::function<void()> act = [self = QPointer<ClaimsTab>(this), host = QPointer<QWidget>(parentWidget()), make, op] {
        // Picks the tab at the moment of the confirm: this one if it lives and isn't hidden, else
        // a tab under the same parent that isn't hidden, else this one even if hidden. If none is
        // left, nothing is sent. isHidden asks about the tab itself, so a hidden parent doesn't
        // rule it out.
        ClaimsTab* t = self && !self->isHidden() ? self.data() : nullptr;
        if (!t && host)
            for (ClaimsTab* c : host->findChildren<ClaimsTab*>())
                if (!c->isHidden()) t = c;
        if (!t) t = self.data();
        if (!t) return;
        if (make) t->_make(op.value(QStringLiteral("count")).to_int());
        else t->send(op);
    };
    // Asks whether anyone listens to review_asked. Without a listener the signal would vanish and
    // the button would do nothing, so the tab opens its own box instead.
    if (isSignalConnected(QMetaMethod::fromSignal(&CharterHostedTab::review_asked))) {
        CharterReviewAsk a;
        a.kind = kind;
        a.title = title;
        a.rows = rows;
        a.primary = primary;
        // A plain request is sent by the sheet itself, whatever became of this tab.
        if (make) a.act = act;
        else a.op = op;
        if (kind == QLatin1String("bastion_build")) {
            a.patch_words = &StructureBuildRules::new_patch_words;
            a.place = [](const Dict& s) {
                // What closes the Build review: ships in space, the land, and the Bastion kind's quote.
                Array ships;
                for (const Var& sh : s.get_array(QStringLiteral("ships")))
                    if (sh.is_dict() && sh.get_bool(QStringLiteral("in_space")))
                        ships.append(Var(Array{sh.get(QStringLiteral("id")), sh.get(QStringLiteral("layer")), sh.get(QStringLiteral("cell")),
                                               sh.get(QStringLiteral("alive"))}));
                // The parts are written in a fixed order, so two snapshots give equal text while
                // the ships, the land and the quote stay the same. A changed price or quote_id
                // alters the text, but a change in the count of stashed Provisions doesn't.
                const Dict q = ClaimsRules::bastion_quote(s);
                Array kind;
                for (const char* k : {"count", "cap", "quote_id", "available", "scrip", "daily_fee"}) kind.append(q.value(QLatin1String(k)));
                return engine::json::write_text(Var(Array{ships, s.get_dict(QStringLiteral("structures")).value(QStringLiteral("land")), kind}));
            };
        }
        Q_EMIT review_asked(a);
        return;
    }
    _open_own(title, std::move(rows), primary, std::move(act));
}

// Asks before a Bastion or one of its upgrades is taken down. The target is passed by its keys and
// looked up again in the snapshot at hand, so the rows show current returns, or none if the
// Bastion is gone.
void ClaimsTab::ask_deconstruct(const QString& title, const Dict& target, const Dict& op)
{
    if (!live_) return;
    // An empty text means that the order is for the whole Bastion; deconstruct_rows makes the same
    // distinction.
    const QString upgrade = op.get_text(QStringLiteral("upgrade"));
    Rows rows = [target, upgrade](const Dict& s) { return ClaimsRules::deconstruct_rows(s, target, upgrade); };
    if (isSignalConnected(QMetaMethod::fromSignal(&CharterHostedTab::review_asked))) {
        CharterReviewAsk a;
        a.kind = QStringLiteral("deconstruct");
        a.title = title;
        a.rows = rows;
        a.primary = QStringLiteral("Deconstruct");
        a.op = op;
        a.target = target;
        // Gives the receiver a way to check that the target still exists: the result is its
        // current row, or an empty dictionary once it is gone.
        a.find = [](const Dict& s, const Dict& t) { return ClaimsRules::deconstruct_target(s, t); };
        Q_EMIT review_asked(a);
        return;
    }
    // Unlike the confirm in ask, this doesn't look for a replacement tab: if this one has been
    // destroyed, nothing is sent.
    _open_own(title, std::move(rows), QStringLiteral("Deconstruct"), [self = QPointer<ClaimsTab>(this), op] {
        if (self) self->send(op);
    });
}

void ClaimsTab::_open_own(const QString& title, Rows rows, const QString& primary, std::function<void()> act)
{
    if (!own_review_) return;
    // The title and the row function are kept because confirm_text puts the wording together from
    // them.
    own_title_ = title;
    own_rows_ = rows;
    // A missing row function is allowed and gives an empty review. Calling an empty std::function
    // would throw.
    const Array shown = rows ? rows(snap_) : Array();
    own_review_->open(title, shown, primary, std::move(act), QStringLiteral("Cancel"), {},
                      primary == QLatin1String("Deconstruct") ? QStringLiteral("danger") : QStringLiteral("primary"));
    Kit::show_whole(own_review_);
}

// Joins the title and the rows into one line of text, with the cells of a row one after another.
// The rows are computed from the current snapshot, and the result is empty while the tab's own
// review is closed.
QString ClaimsTab::confirm_text() const
{
    if (!own_review_ || !own_review_->is_open()) return {};
    QStringList parts{own_title_};
    for (const Var& r : own_rows_ ? own_rows_(snap_) : Array()) {
        if (r.is_array())
            for (const Var& e : r.array()) parts << ReviewBox::text_of(e);
        else parts << ReviewBox::text_of(r);
    }
    return parts.join(u' ');
}

void ClaimsTab::show_provisions()
{
    if (!provisions_card_) return;
    // Climbs to the nearest scroll area around the tab and brings the card into view with a
    // vertical margin of 8. If no parent is a scroll area, nothing happens.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->ensureWidgetVisible(provisions_card_, 0, 8);
            return;
        }
}
