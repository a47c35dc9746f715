/*
 * Builds the fold-out fitting and research block of one structure from a view dictionary and turns
 * button presses into request dictionaries. setup() stores the view, picks the state dictionary
 * and calls _render(), which lays out the fold button and the body; _fill() adds the content only
 * once the body is open. The open and pending flags live in the state dictionary under the
 * structure's id, so a new block over the same dictionary resumes where the old one stood. A press
 * runs through _send(), which sets pending, emits order_asked and renders again with the action
 * buttons disabled, until end_waits() clears the flag and the block is set up anew.
 */
#include "holdings/structure_fitting_controls.h"

#include "art/module_card.h"
#include "charter/charter_cards.h"
#include "charter/charter_rules.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString SEP = QStringLiteral(" \u00b7 ");

QString two(double v) { return QString::number(v, 'f', 2); }

// Cuts toward zero, so 3.9 gives 3 and -3.9 gives -3. Anything that is not a number, and an
// infinity or NaN, gives the fallback; the finite test has to come before the cast, because
// casting a non-finite double to an integer is undefined.
qint64 whole_of(const Var& v, qint64 fallback = 0)
{
    if (!v.is_number()) return fallback;
    const double f = v.to_float();
    return std::isfinite(f) ? qint64(std::trunc(f)) : fallback;
}

// The first right of the chain the view carries; false when it carries none.
bool right(const Dict& view, std::initializer_list<const char*> keys)
{
    for (const char* k : keys) {
        const QString key = QLatin1String(k);
        // The first key present decides even when it holds false: with can_fit false and can_build
        // true, the chain can_fit, can_build gives false. Callers therefore list the specific
        // right before the general one.
        if (view.contains(key)) return view.value(key).to_bool(false);
    }
    return false;
}

// A missing or differently typed value becomes an empty dictionary, so lookups can be chained
// without testing each step.
Dict dict_of(const Var& v) { return v.is_dict() ? v.dict() : Dict(); }

// One row of a module list, in a single form whichever shape it arrived in; can_fit holds unless
// the row itself says otherwise.
struct Entry {
    Dict item;
    QString source;
    QString reason;
    bool can_fit = true;
};

Entry entry_of(const Dict& raw)
{
    Entry e;
    // Rows come in two shapes: a wrapper with the module under "item" beside its source, reason
    // and can_fit, or the bare module itself. A bare module has no source or reason here and
    // counts as fittable.
    const Var& inner = raw.value(QStringLiteral("item"));
    if (inner.is_dict()) {
        e.item = inner.dict();
        e.source = raw.get_text(QStringLiteral("source"));
        e.reason = raw.get_text(QStringLiteral("reason"));
        e.can_fit = raw.value(QStringLiteral("can_fit")).to_bool(true);
    } else {
        e.item = raw;
    }
    return e;
}

// The tip for a row that brings no reason of its own. The last return serves structure_fit, the
// one other op that _fill() passes.
QString default_tip(const QString& op)
{
    if (op == QLatin1String("structure_unfit")) return QStringLiteral("returns this installed module to this structure's locker.");
    if (op == QLatin1String("structure_fit_take")) return QStringLiteral("withdraws this real module into your stash.");
    return QStringLiteral("asks to install this real module; the server checks its type and grid.");
}

// Falls from the label to the id in words and then to "Research", so a branch with neither still
// has a name to show.
QString branch_label(const Dict& branch)
{
    const QString label = branch.get_text(QStringLiteral("label"));
    if (!label.isEmpty()) return label;
    const QString id = branch.get_text(QStringLiteral("id"));
    return id.isEmpty() ? QStringLiteral("Research") : CharterRules::words(id);
}

// Empty when the view has no research or no job in it; research_enabled() and _research() both
// take an empty result to mean that nothing runs.
Dict running_of(const Dict& view) { return dict_of(dict_of(view.value(QStringLiteral("research"))).value(QStringLiteral("running"))); }

}  // namespace

// Makes just the empty outer layout. The content comes with setup(), and until then states_ is
// null, which _state() and _set_state() allow for.
StructureFittingControls::StructureFittingControls(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StructureFitting"));
    box_ = new QVBoxLayout(this);
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(6);
}

void StructureFittingControls::setup(const Dict& view, Dict* fitting_state)
{
    view_ = view;
    // Without a shared state the block points at its own dictionary, so the fold and the wait work
    // the same way but end with the block. states_ and id_ must both be set before _render(),
    // which finds the flags through them.
    states_ = fitting_state ? fitting_state : &own_states_;
    id_ = view.get_text(QStringLiteral("id"));
    _render();
}

// Changes the flags alone: a block already on screen keeps its disabled buttons until it is set up
// again.
bool StructureFittingControls::end_waits(Dict& fitting_state)
{
    bool ended = false;
    for (const QString& id : fitting_state.keys()) {
        // An entry that is not waiting is left untouched, so the result is true only when a flag
        // was really cleared.
        if (!fitting_state.value(id).get_bool(QLatin1String(PENDING))) continue;
        fitting_state.ref(id).dict_ref().insert(QLatin1String(PENDING), false);
        ended = true;
    }
    return ended;
}

Dict StructureFittingControls::_state() const { return states_ ? states_->value(id_).to_dict() : Dict(); }

void StructureFittingControls::_set_state(const char* key, bool on)
{
    if (!states_) return;
    // ref() and dict_ref() reach the stored entry in place, so the write lands in the shared
    // dictionary and the entry's other flag survives.
    states_->ref(id_).dict_ref().insert(QLatin1String(key), on);
}

bool StructureFittingControls::is_open() const { return _state().get_bool(QLatin1String(OPEN)); }

bool StructureFittingControls::pending() const { return _state().get_bool(QLatin1String(PENDING)); }

QAbstractButton* StructureFittingControls::fold_button() const { return fold_; }

TipLabel* StructureFittingControls::_line(QVBoxLayout* into, const QString& text, const QString& name)
{
    TipLabel* l = Kit::label(text);
    l->setObjectName(name);
    l->setWordWrap(true);
    into->addWidget(l);
    return l;
}

void StructureFittingControls::_render()
{
    // The old content may hold the button being pressed: it goes once the press is over.
    for (QWidget* old : {static_cast<QWidget*>(fold_.data()), body_.data()}) {
        if (!old) continue;
        // deleteLater() waits for the event loop, so hide() takes the old widgets off the screen
        // at once. The loop below frees the layout items, not the widgets they held.
        old->hide();
        old->deleteLater();
    }
    while (QLayoutItem* item = box_->takeAt(0)) delete item;
    // The old running line lives until the deferred delete, so its guarded pointer would not be
    // null yet. Dropping it by hand keeps tick() from writing to a hidden label when the new body
    // is folded and makes no line of its own.
    running_ = nullptr;
    completes_ = 0.0;

    const QString name = view_.get_text(QStringLiteral("name"), QStringLiteral("Charter structure"));
    QString text = QStringLiteral("Fitting & research") + SEP + name;
    if (view_.get_bool(QStringLiteral("low_power"))) text += SEP + QStringLiteral("Low Power");
    fold_ = Kit::button(text, Kit::tip(QStringLiteral("Fitting & research"), QStringLiteral("shows this structure's equipment, limits and charter research.")),
                        QStringLiteral("toggle"));
    fold_->setObjectName(QStringLiteral("FittingFold"));
    fold_->elide = true;
    fold_->text_left = true;
    fold_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const bool open = is_open();
    // Has to come before the connect below. Once connected, checking an open fold would run
    // _toggled() during the rebuild and store a flag that was just read from the state.
    fold_->setChecked(open);
    box_->addWidget(fold_);

    body_ = new QWidget();
    body_->setObjectName(QStringLiteral("FittingBody"));
    auto* bl = new QVBoxLayout(body_);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(6);
    body_->setVisible(open);
    box_->addWidget(body_);
    box_->addStretch(1);
    connect(fold_, &QAbstractButton::toggled, this, &StructureFittingControls::_toggled);
    // A folded body keeps an empty layout, which _toggled() reads as "not filled yet" and fills at
    // the first unfold.
    if (open) _fill();
    if (Kit::phone_sizes()) Kit::phone_fit(this, true);
}

void StructureFittingControls::_toggled(bool on)
{
    _set_state(OPEN, on);
    if (!body_) return;
    body_->setVisible(on);
    // Fills once. A later unfold finds the layout occupied, since _fill() adds the budget line in
    // every case, and just shows the same widgets again.
    if (on && body_->layout()->isEmpty()) {
        _fill();
        // Content filled this late missed the pass at the end of _render(), so the body gets its
        // own.
        if (Kit::phone_sizes()) Kit::phone_fit(body_, true);
    }
}

// Appends to the body's layout and so expects it empty. Optional texts such as region and reason
// leave out their line when empty, while the budget and sheet lines appear in every case.
void StructureFittingControls::_fill()
{
    auto* into = qobject_cast<QVBoxLayout*>(body_->layout());
    const QString region = view_.get_text(QStringLiteral("region_name"));
    if (!region.isEmpty()) _line(into, region, QStringLiteral("Region"));
    const QString reason = view_.get_text(QStringLiteral("reason"));
    if (!reason.isEmpty()) CharterCards::tone(_line(into, reason, QStringLiteral("Reason")), Pal::NOTICE);
    if (pending()) _line(into, WAITING, QStringLiteral("Waiting"));

    const Dict budget = dict_of(view_.value(QStringLiteral("fit_budget")));
    // A grid_used of 12.5, a grid_max of 40 and a capacity of 6 read "Grid 12.50 / 40.00 · 6
    // fitting positions". A capacity that is not a number reads 0.
    _line(into, QStringLiteral("Grid %1 / %2").arg(two(budget.get_float(QStringLiteral("grid_used"))), two(budget.get_float(QStringLiteral("grid_max")))) + SEP +
                    QStringLiteral("%1 fitting positions").arg(whole_of(budget.value(QStringLiteral("capacity")))),
          QStringLiteral("Budget"));
    const QString largest = budget.get_text(QStringLiteral("module_class_label"));
    if (!largest.isEmpty()) _line(into, QStringLiteral("Largest module: ") + largest, QStringLiteral("Largest"));
    QStringList wells;
    for (const auto& [kind, count] : dict_of(budget.value(QStringLiteral("wells"))))
        wells << QStringLiteral("%1 \u00d7%2").arg(CharterRules::words(kind)).arg(whole_of(count));
    if (!wells.isEmpty()) _line(into, QStringLiteral("Allowed: ") + wells.join(QStringLiteral(", ")), QStringLiteral("Allowed"));

    const Dict sheet = dict_of(view_.value(QStringLiteral("sheet")));
    _line(into, QStringLiteral("Hull %1").arg(two(sheet.get_float(QStringLiteral("hull_max")))) + SEP + QStringLiteral("shield %1").arg(two(sheet.get_float(QStringLiteral("shield_max")))) +
                    SEP + QStringLiteral("battery %1").arg(two(sheet.get_float(QStringLiteral("battery_max")))),
          QStringLiteral("Sheet"));
    const double sustain = sheet.get_float(QStringLiteral("sustain"));
    const bool drill = view_.get_text(QStringLiteral("type")) == QLatin1String("drill");
    // A figure above zero is shown for every type. Zero is shown only for a structure that is not
    // a drill and whose sheet carries the key, so a drill without guns gets no "0.00" line.
    if (sustain > 0 || (!drill && sheet.contains(QStringLiteral("sustain")))) {
        TipLabel* dps = _line(into, QStringLiteral("Nominal gun DPS %1").arg(two(sustain)), QStringLiteral("Dps"));
        dps->setToolTip(Kit::tip(QStringLiteral("Nominal gun DPS"), QStringLiteral("before target defenses, hit application and battery limits")));
    }
    for (const auto& [key, amount] : dict_of(sheet.value(QStringLiteral("production")))) {
        TipLabel* p = _line(into, QStringLiteral("%1 %2 per hour").arg(CharterRules::words(key), two(amount.to_float())), QStringLiteral("Production"));
        p->setToolTip(Kit::tip(QStringLiteral("Potential production"), QStringLiteral("requires working fitted gathering tools and their operating energy")));
    }

    // Each list names its rights from specific to general: for a return can_unfit decides if
    // present, then can_fit, then can_build. Taking from the locker has no such fallback, so a
    // view without can_withdraw leaves those buttons disabled.
    _items(into, QStringLiteral("Installed modules"), QStringLiteral("fitted"), QStringLiteral("structure_unfit"), QStringLiteral("Return to locker"),
           right(view_, {"can_unfit", "can_fit", "can_build"}));
    _items(into, QStringLiteral("Available to install"), QStringLiteral("available"), QStringLiteral("structure_fit"), QStringLiteral("Install"),
           right(view_, {"can_fit", "can_build"}));
    _items(into, QStringLiteral("This structure's locker"), QStringLiteral("locker"), QStringLiteral("structure_fit_take"), QStringLiteral("Take to stash"),
           right(view_, {"can_withdraw"}));
    const Dict research = dict_of(view_.value(QStringLiteral("research")));
    if (!research.empty()) _research(into, research);
}

// Builds one list: a heading, then for each entry a holder with the module's card and the button
// that sends op for it.
void StructureFittingControls::_items(QVBoxLayout* into, const QString& title, const QString& list, const QString& op,
                                      const QString& action, bool allowed)
{
    into->addSpacing(6);
    TipLabel* head = Kit::caps(title);
    head->setObjectName(QStringLiteral("ListHead"));
    into->addWidget(head);
    // Entries that are not dictionaries are dropped before the emptiness test, so a list holding
    // nothing else also shows "None."
    Array entries;
    for (const Var& e : view_.get_array(list))
        if (e.is_dict()) entries.append(e);
    if (entries.isEmpty()) {
        TipLabel* none = _line(into, QStringLiteral("None."), QStringLiteral("None"));
        CharterCards::tone(none, CharterCards::dim());
        return;
    }
    // Two cases differ from the plain list: the inactive notice belongs to fitted modules, and
    // can_fit matters to installs.
    const bool installed = list == QLatin1String("fitted");
    const bool install = op == QLatin1String("structure_fit");
    const bool waiting = pending();
    for (const Var& raw : entries) {
        const Entry e = entry_of(raw.dict());
        const QString item_id = e.item.get_text(QStringLiteral("id"));
        // Missing figures take defaults, so a module that carries none of them reads "Q100 · rank
        // 0 · durability 100".
        QString note = QStringLiteral("Q%1 \u00b7 rank %2 \u00b7 durability %3")
                           .arg(whole_of(e.item.value(QStringLiteral("quality")), 100))
                           .arg(whole_of(e.item.value(QStringLiteral("rank")), 0))
                           .arg(whole_of(e.item.value(QStringLiteral("durability")), 100));
        if (e.source == QLatin1String("stash")) note += SEP + QStringLiteral("your stash");
        else if (e.source == QLatin1String("charter")) note += SEP + QStringLiteral("charter locker");

        auto* holder = new QWidget();
        holder->setObjectName(QStringLiteral("Entry_") + item_id);
        auto* hb = new QVBoxLayout(holder);
        hb->setContentsMargins(0, 0, 0, 0);
        hb->setSpacing(4);
        QWidget* card = ModuleCard::build(Var(e.item), note, Pal::INK_300, true);
        hb->addWidget(card, 0, Qt::AlignLeft);

        if (installed) {
            bool inactive = false;
            QString why;
            // The module's own flag wins when it is there, along with its own reason. Otherwise
            // the view's "inactive" list is searched for the id and the first match supplies the
            // reason; no match means the module is active.
            if (e.item.contains(QStringLiteral("active"))) {
                inactive = !e.item.get_bool(QStringLiteral("active"), true);
                why = e.item.get_text(QStringLiteral("inactive_reason"));
            } else {
                for (const Var& in : view_.get_array(QStringLiteral("inactive"))) {
                    if (!in.is_dict() || in.get_text(QStringLiteral("id")) != item_id) continue;
                    inactive = true;
                    why = in.get_text(QStringLiteral("reason"));
                    break;
                }
            }
            if (inactive) {
                auto* lay = qobject_cast<QVBoxLayout*>(card->layout());
                KitBoxLabel* pill = Kit::pill(QStringLiteral("Inactive"), Pal::NOTICE);
                pill->setObjectName(QStringLiteral("Inactive"));
                TipLabel* line = Kit::label(why.isEmpty() ? NO_STATS : why, Pal::LABEL_PX);
                line->setObjectName(QStringLiteral("InactiveReason"));
                line->setWordWrap(true);
                // Taking the card's width makes a long reason wrap onto more lines instead of
                // widening the card.
                line->setFixedWidth(card->width());
                CharterCards::tone(line, Pal::NOTICE);
                // Positions 1 and 2 put the pill and then its reason right after the card's first
                // item. The pill goes in first because the second position counts it.
                lay->insertWidget(1, pill, 0, Qt::AlignLeft);
                lay->insertWidget(2, line);
            }
        }

        TipButton* b = Kit::button(action, Kit::tip(action, e.reason.isEmpty() ? default_tip(op) : e.reason), QStringLiteral("quiet"));
        b->setObjectName(QStringLiteral("Action"));
        // A press is blocked by a request under way, by a missing right or, for installs alone, by
        // a row with can_fit false. Such a row in the locker list can still be taken out.
        b->setEnabled(!waiting && allowed && !(install && !e.can_fit));
        const Dict req{{"op", op}, {"id", id_}, {"item", item_id}};
        // The lambda keeps its own copy of the request, so a press sends the ids this row was
        // rendered with.
        connect(b, &QAbstractButton::clicked, this, [this, req] { _send(req); });
        hb->addWidget(b, 0, Qt::AlignLeft);
        into->addWidget(holder);
    }
}

// Materials come first, in the dictionary's order, then Scrip when it is above zero. Seconds are
// rounded to a whole number, so 89.6 reads "90 s".
QString StructureFittingControls::cost_line(const Dict& quote)
{
    QStringList costs;
    for (const auto& [key, qty] : dict_of(quote.value(QStringLiteral("materials"))))
        costs << CharterRules::money(CharterRules::whole(qty)) + QLatin1Char(' ') + CharterRules::words(key);
    const double scrip = quote.get_float(QStringLiteral("scrip"));
    if (scrip > 0) costs << CharterRules::money(CharterRules::whole(Var(scrip))) + QStringLiteral(" Scrip");
    return QStringLiteral("Cost: ") + costs.join(QStringLiteral(", ")) + SEP +
           QStringLiteral("%1 s").arg(QString::number(quote.get_float(QStringLiteral("seconds")), 'f', 0)) + SEP +
           QStringLiteral("+%1 points").arg(ModuleCard::point_number(quote.get_float(QStringLiteral("points"))));
}

bool StructureFittingControls::research_enabled(const Dict& view, const Dict& branch, bool waiting)
{
    const Dict quote = dict_of(branch.value(QStringLiteral("quote")));
    if (quote.empty() || waiting) return false;
    // whole_of() cuts fractions, so 0.9 becomes 0 and is refused, as is a missing number.
    if (whole_of(quote.value(QStringLiteral("next_request"))) < 1) return false;
    if (quote.get_text(QStringLiteral("quote_id")).isEmpty()) return false;
    if (!right(view, {"can_research", "can_build"})) return false;
    // An absent can_start counts as startable, whereas the absent rights tested above refuse.
    if (!branch.value(QStringLiteral("can_start")).to_bool(true)) return false;
    // A running job blocks every branch of the structure, not just its own.
    return running_of(view).empty();
}

void StructureFittingControls::_research(QVBoxLayout* into, const Dict& research)
{
    into->addSpacing(6);
    TipLabel* head = Kit::caps(QStringLiteral("Charter structure research"));
    head->setObjectName(QStringLiteral("ResearchHead"));
    into->addWidget(head);
    const Dict running = running_of(view_);
    if (!running.empty()) {
        // Kept in a member because tick() writes the whole line anew from it each time the
        // countdown moves.
        running_label_ = running.get_text(QStringLiteral("label"));
        if (running_label_.isEmpty()) {
            const QString branch = running.get_text(QStringLiteral("branch"));
            running_label_ = branch.isEmpty() ? QStringLiteral("Research") : CharterRules::words(branch);
        }
        completes_ = running.get_float(QStringLiteral("completes"));
        // Created empty so that tick() is the one place that words the line. The label and
        // completes_ must be set before that call.
        running_ = _line(into, QString(), QStringLiteral("Running"));
        CharterCards::tone(running_, Pal::NOTICE);
        tick();
    }
    const bool waiting = pending();
    for (const Var& raw : research.get_array(QStringLiteral("branches"))) {
        if (!raw.is_dict()) continue;
        const Dict branch = raw.dict();
        const QString label = branch_label(branch);
        _line(into, QStringLiteral("%1 \u00b7 level %2 / %3").arg(label).arg(whole_of(branch.value(QStringLiteral("level")))).arg(whole_of(branch.value(QStringLiteral("max")))),
              QStringLiteral("Branch"));
        const QString description = branch.get_text(QStringLiteral("description"));
        if (!description.isEmpty()) CharterCards::tone(_line(into, description, QStringLiteral("Description")), CharterCards::dim());
        const Dict quote = dict_of(branch.value(QStringLiteral("quote")));
        // A branch without a quote still shows its level and description, but has no cost line and
        // no button.
        if (quote.empty()) continue;
        _line(into, cost_line(quote), QStringLiteral("Cost"));
        const QString reason = branch.get_text(QStringLiteral("reason"));
        TipButton* b = Kit::button(QStringLiteral("Research ") + label,
                                   Kit::tip(QStringLiteral("Research"), reason.isEmpty() ? QStringLiteral("pays the displayed quote and starts charter research.") : reason),
                                   QStringLiteral("quiet"));
        b->setObjectName(QStringLiteral("Research"));
        b->setEnabled(research_enabled(view_, branch, waiting));
        // The branch's own id comes first; the one named in its quote stands in when that is
        // empty.
        QString branch_id = branch.get_text(QStringLiteral("id"));
        if (branch_id.isEmpty()) branch_id = quote.get_text(QStringLiteral("branch"));
        // The request number and quote id go back as they came with the displayed quote, so the
        // request names the very quote whose cost was shown.
        const Dict req{{"op", "structure_research_start"},
                       {"id", id_},
                       {"branch", branch_id},
                       {"request", whole_of(quote.value(QStringLiteral("next_request")))},
                       {"quote_id", quote.get_text(QStringLiteral("quote_id"))}};
        connect(b, &QAbstractButton::clicked, this, [this, req] { _send(req); });
        into->addWidget(b, 0, Qt::AlignLeft);
    }
}

void StructureFittingControls::tick()
{
    if (!running_) return;
    // Rounded up, so 12.2 seconds left read 13 and the line does not show 0 while time remains.
    const qint64 left = qint64(std::ceil(Kit::left_of(Var(completes_))));
    const QString text = QStringLiteral("%1 \u00b7 completes in %2 s").arg(running_label_).arg(left);
    // Ticks that fall within the same second leave the label alone, which spares a needless layout
    // pass.
    if (running_->text() != text) running_->setText(text);
}

void StructureFittingControls::_send(const Dict& op)
{
    if (pending()) return;
    // Set before the signal goes out, so a slot that reads the state or triggers another press
    // during the emit already finds the wait.
    _set_state(PENDING, true);
    // A slot may delete this block while the signal is being delivered. The guarded pointer then
    // reads null and the render is skipped.
    QPointer<StructureFittingControls> self(this);
    Q_EMIT order_asked(op);
    if (self) _render();
}
