// The Workbench tab's kits: the Modifiers card and Apply card of the desktop, and the phone's
// compact controls (the sort button, the kit drop-down and Apply in the action row).

#include "industry/workbench_tab.h"

#include "art/market_parts.h"
#include "art/module_lines.h"
#include "industry/workbench_kits.h"
#include "industry/workbench_parts.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_button.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

// Builds one chip per held kit. Each chip's enabled state and tooltip come from
// WorkbenchKits::why_not, and a click goes through pick_mod, so the card holds no pick of its own
// and shows mod_ as it stood when built.
void WorkbenchTab::mods_card(QVBoxLayout* into, const Dict& item)
{
    QVBoxLayout* c = WorkbenchParts::card(into, QStringLiteral("ModifiersCard"), QStringLiteral("Modifiers"));
    Array held;
    // Kits with a count of zero or less get no chip; if that leaves none, the card ends early with
    // a hint.
    for (const Var& m : WorkbenchKits::mods(reply_))
        if (m.get_int(QStringLiteral("count")) > 0) held.append(m);
    if (held.isEmpty()) {
        TipLabel* none = WorkbenchParts::plain(QStringLiteral("No modifiers. Wrecks, salvage, maps and quests yield them."), Pal::BODY_PX, Pal::INK_300, true);
        none->setToolTip(Kit::tip(QStringLiteral("No modifiers"), QStringLiteral("each kit comes from its own loop; Help > Workbench lists them.")));
        c->addWidget(none);
        return;
    }
    auto* chips = new QWidget();
    auto* flow = new FlowBox(chips, 6, 6);
    for (const Var& m : held) {
        const Dict d = m.dict();
        const QString id = d.get_text(QStringLiteral("id"));
        const QString label = d.get_text(QStringLiteral("label"));
        const qint64 count = d.get_int(QStringLiteral("count"));
        // An empty string means the kit can be used on this item and open line. The away text is
        // passed only when bench() is false, so being away from the bench can serve as the reason
        // too.
        const QString why = WorkbenchKits::why_not(d, item, bench() ? QString() : away_text(), line_);
        QString effect = d.get_text(QStringLiteral("effect"));
        // The empty check must come first, since effect[0] on an empty string is out of range.
        if (!effect.isEmpty()) effect[0] = effect[0].toUpper();
        KitButton* chip = Kit::chip(QStringLiteral("%1 ×%2").arg(label).arg(count), Pal::SEA);
        chip->setObjectName(QStringLiteral("Kit_") + id);
        chip->setChecked(id == mod_);
        // A running request locks every chip, so the pick cannot change while the server is still
        // answering for it.
        chip->setEnabled(why.isEmpty() && !sent_);
        // The refusal reason takes the effect's place, and the held count follows either one: with
        // a count of 3 the tip ends in ". You hold 3."
        chip->setToolTip(Kit::tip(label, (why.isEmpty() ? effect : why) + QStringLiteral(". You hold %1.").arg(count)));
        // The id is captured by value because the loop's local is gone by the time the chip is
        // clicked.
        connect(chip, &QAbstractButton::clicked, this, [this, id] { pick_mod(id); });
        flow->addWidget(chip);
    }
    c->addWidget(chips);
}

// Names the exact module, then shows the cost, the button and, beside it, the reason the button is
// disabled. cost_line is empty whenever apply_reason has text, so cost and reason never appear
// together.
void WorkbenchTab::apply_card(QVBoxLayout* into, const Dict& item)
{
    QVBoxLayout* c = WorkbenchParts::card(into, QStringLiteral("ApplyCard"), QStringLiteral("Apply to this module"));
    const QString reason = apply_reason(item);
    const QString wear = ModuleLines::wear_text(Var(item), true);
    c->addWidget(WorkbenchParts::plain(QStringLiteral("The kit applies to this exact module: %1, Stash%2.")
                                           .arg(item.get_text(QStringLiteral("name"), QStringLiteral("this module")), wear.isEmpty() ? QString() : ", " + wear),
                                       Pal::LABEL_PX, Pal::INK_300, true));
    const QString cost = cost_line(item);
    if (!cost.isEmpty()) c->addWidget(WorkbenchParts::plain(cost, Pal::LABEL_PX, Pal::INK_300));
    auto* row = new QWidget();
    auto* h = KitBoxes::row(row, 10, QMargins());
    h->addWidget(apply_button(item, false));
    // While a request waits the reason is left out, as the button itself reads "Applying"; the
    // stretch then keeps the button at the left.
    if (!reason.isEmpty() && !sent_) {
        TipLabel* why = WorkbenchParts::plain(reason, Pal::LABEL_PX, Pal::INK_300, true);
        why->setObjectName(QStringLiteral("ApplyReason"));
        h->addWidget(why, 1);
    } else {
        h->addStretch(1);
    }
    c->addWidget(row);
}

// Returns an empty string unless a known kit is picked and nothing blocks the apply, so callers
// add no label for it. With 2 units and no fee it reads "Uses 2. Values may roll lower."
QString WorkbenchTab::cost_line(const Dict& item) const
{
    if (WorkbenchKits::mod(reply_, mod_).empty() || !apply_reason(item).isEmpty()) return QString();
    // Only the lock kit can spend more than one unit, with lock_wires giving the number; any other
    // kit spends one.
    const int units = mod_ == WorkbenchKits::LOCK_ID ? WorkbenchKits::lock_wires(item, reply_) : 1;
    const int f = fee(item);
    return QStringLiteral("Uses %1%2. Values may roll lower.").arg(units).arg(f > 0 ? QStringLiteral(" and %1 Scrip").arg(MarketParts::money(f)) : QString());
}

// Shared by the desktop card and the phone's action row. Waiting outranks a blocking reason, which
// outranks the description of what will be spent; the button is enabled only when neither of the
// first two holds.
TipButton* WorkbenchTab::apply_button(const Dict& item, bool compact)
{
    const Dict m = WorkbenchKits::mod(reply_, mod_);
    const QString reason = apply_reason(item);
    const int units = mod_ == WorkbenchKits::LOCK_ID ? WorkbenchKits::lock_wires(item, reply_) : 1;
    const int f = fee(item);
    const QString label = m.get_text(QStringLiteral("label"));
    // One unit is written as a word; otherwise the label gets a plural s, so 3 units of a kit
    // labelled "Wire" give "3 Wires". Without a label the word "modifier" stands in.
    const QString spends = units == 1 ? QStringLiteral("one") : QStringLiteral("%1 %2s").arg(units).arg(label.isEmpty() ? QStringLiteral("modifier") : label);
    const QString tip = sent_ ? QStringLiteral("waiting for the server's answer.")
                        : !reason.isEmpty() ? reason
                                            : QStringLiteral("%1 on %2; spends %3%4.")
                                                  .arg(m.get_text(QStringLiteral("effect")), item.get_text(QStringLiteral("name"), QStringLiteral("this module")), spends,
                                                       f > 0 ? QStringLiteral(" and %1 Scrip").arg(MarketParts::money(f)) : QString());
    // The compact form leaves out the kit's label, which the drop-down beside it already shows.
    const QString text = sent_ ? QStringLiteral("Applying") : (label.isEmpty() || compact ? QStringLiteral("Apply") : QStringLiteral("Apply ") + label);
    TipButton* apply = Kit::button(text, Kit::tip(QStringLiteral("Apply"), tip), QStringLiteral("primary"), nullptr, QStringLiteral("check"));
    apply->setObjectName(QStringLiteral("WorkbenchApply"));
    apply->setProperty("primary", true);
    apply->setEnabled(reason.isEmpty() && !sent_);
    connect(apply, &QAbstractButton::clicked, this, [this] { press_apply(); });
    return apply;
}

TipButton* WorkbenchTab::sort_button()
{
    // The keys must match the values sort_ can take, listed in SORTS; a key missing here would
    // leave the button reading "Sort: " with nothing after it.
    static const QHash<QString, QString> SORT_WORDS{{"name", "Name, A to Z"}, {"grade", "Grade"}, {"lines", "Open lines"}};
    TipButton* sort = Kit::button(QStringLiteral("Sort: ") + SORT_WORDS.value(sort_),
                                  Kit::tip(QStringLiteral("Sort"), QStringLiteral("orders the list by name, grade or open lines; click for the next.")));
    sort->setObjectName(QStringLiteral("WorkbenchSort"));
    connect(sort, &QAbstractButton::clicked, this, [this] { next_sort(); });
    return sort;
}

// kit_box_ is a QPointer, so it turns null when the box is destroyed and this answers false rather
// than reading a dead widget. It is also false when no compact controls were built.
bool WorkbenchTab::lists_open() const { return kit_box_ && kit_box_->view() && kit_box_->view()->isVisible(); }

// Returns a widget without a parent, so the caller must place it in a layout or otherwise own it.
// The pick, the wait and the apply button follow the same state as the desktop cards.
QWidget* WorkbenchTab::compact_controls(const Dict& item)
{
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("WorkbenchCompact"));
    auto* col = KitBoxes::column(box, 4, QMargins());
    auto* row = new QWidget();
    auto* h = KitBoxes::row(row, 10, QMargins());
    h->addWidget(sort_button());
    // The kit drop-down: "Choose modifier" stands for no kit, then one entry per held kit.
    Array held;
    for (const Var& m : WorkbenchKits::mods(reply_))
        if (m.get_int(QStringLiteral("count")) > 0) held.append(m);
    auto* kits = new QComboBox();
    kits->setObjectName(QStringLiteral("WorkbenchKits"));
    kits->setMinimumWidth(156);
    kits->setMinimumHeight(int(Kit::TAP_PX));
    // The box is the model's parent because setModel does not take ownership; the model is freed
    // along with the box.
    auto* model = new QStandardItemModel(kits);
    const QString first = held.isEmpty() ? QStringLiteral("No modifiers") : QStringLiteral("Choose modifier");
    // Row 0 carries no UserRole data, which is what makes choosing it clear the pick.
    model->appendRow(new QStandardItem(first));
    QString picked_tip;
    int picked = 0;
    for (const Var& m : held) {
        const Dict d = m.dict();
        const QString id = d.get_text(QStringLiteral("id"));
        const QString label = d.get_text(QStringLiteral("label"));
        const qint64 count = d.get_int(QStringLiteral("count"));
        const QString why = WorkbenchKits::why_not(d, item, bench() ? QString() : away_text(), line_);
        QString effect = d.get_text(QStringLiteral("effect"));
        if (!effect.isEmpty()) effect[0] = effect[0].toUpper();
        auto* e = new QStandardItem(QStringLiteral("%1 ×%2").arg(label).arg(count));
        e->setData(id, Qt::UserRole);
        const QString tip = Kit::tip(label, (why.isEmpty() ? effect : why) + QStringLiteral(". You hold %1.").arg(count));
        e->setToolTip(tip);
        // An unusable kit stays listed but cannot be chosen, and its tooltip says why.
        e->setEnabled(why.isEmpty());
        model->appendRow(e);
        if (id == mod_) {
            // The entry was just appended, so it is the last row: the first held kit makes the row
            // count 2 and gets index 1, after the placeholder. Without a match the placeholder
            // stays current.
            picked = int(model->rowCount()) - 1;
            picked_tip = tip;
        }
    }
    kits->setModel(model);
    // The index is set after the model, since setModel resets the current row.
    kits->setCurrentIndex(picked);
    kits->setEnabled(!held.isEmpty() && !sent_);
    kits->setToolTip(!picked_tip.isEmpty() ? picked_tip
                     : sent_            ? Kit::tip(first, QStringLiteral("wait for the server to answer the Apply first."))
                     : held.isEmpty()   ? Kit::tip(first, QStringLiteral("wrecks, salvage, maps and quests yield modifiers."))
                                        : Kit::tip(first, QStringLiteral("pick a kit to apply to this module.")));
    // activated fires only on a user's choice, not on setCurrentIndex, so building the box cannot
    // ask for a repaint and start a loop.
    connect(kits, &QComboBox::activated, this, [this, kits](int index) {
        // A request may have started after this box was built enabled, so the wait is checked
        // again here.
        if (sent_) return;
        // For the placeholder itemData is invalid and toString gives an empty id, meaning no kit.
        // The old refusal is cleared too, as it belonged to the earlier pick.
        mod_ = kits->itemData(index, Qt::UserRole).toString();
        refusal_.clear();
        Q_EMIT repaint_asked();
    });
    // Remembered so that lists_open can tell whether this box's list is showing.
    kit_box_ = kits;
    h->addWidget(kits, 1);
    h->addWidget(apply_button(item, true));
    col->addWidget(row);
    const QString cost = cost_line(item);
    if (!cost.isEmpty()) col->addWidget(WorkbenchParts::plain(cost, Pal::LABEL_PX, Pal::INK_300));
    return box;
}
