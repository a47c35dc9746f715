/*
 * Holds the three match bounds and turns them into picks, an order to the server and button texts.
 * A user's choice in a bound list is saved to the settings, then _chosen drops stale matched picks
 * and repaints the menu. The same bounds feed matching(), which both the count in sync() and the
 * Pick matching button use, so the number shown and the modules picked follow one rule. The Auto
 * list sends the bounds with the chosen action, and sync() later sets that list from the rule in
 * the snapshot. An empty grade or a step of -1 means no bound.
 */
#include "industry/stash_match_row.h"

#include "art/stash_sort.h"
#include "industry/account_menu.h"
#include "industry/stash_rules.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_picker.h"
#include "kit/tip_button.h"

#include <QElapsedTimer>
#include <QStandardItemModel>

using engine::Dict;
using engine::Var;

namespace {

QElapsedTimer& started()
{
    // The static is built on the first call and started in the same step, so later calls read one
    // running clock.
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

KitPicker* picker(const char* name, const QString& tip)
{
    auto* p = new KitPicker();
    p->setObjectName(QString::fromLatin1(name));
    p->setFocusPolicy(Qt::NoFocus);
    p->setToolTip(tip);
    return p;
}

}  // namespace

// Milliseconds become seconds as a double: 1500 elapsed with no shift gives 1.5. HOLD_S is
// measured on this clock.
double StashMatchRow::now() { return started().elapsed() / 1000.0 + clock_shift; }

StashMatchRow::StashMatchRow(AccountMenu& menu, QWidget* parent) : QWidget(parent), menu_(menu)
{
    setObjectName(QStringLiteral("StashMatchRow"));
    // Called for its side effect: it starts the clock with the first row instead of at the first
    // reading.
    started();
    auto* flow = new FlowBox(this, 6, 6);
    grade_pick_ = picker("StashMatchGrade", Kit::tip(QStringLiteral("Grade"),
                                                     QStringLiteral("Pick matching takes modules of this grade or lower; Legendary and above are never matched")));
    grade_pick_->addItem(QStringLiteral("Grade: any"), QString());
    for (const QString& g : StashSort::MATCH_GRADES) grade_pick_->addItem(QStringLiteral("Grade ≤ %1").arg(g), g);
    // Fills a bound list from MATCH_STEPS, with the step itself as item data. The -1 entry reads
    // "Quality: any" and 30 reads "Quality ≤ 30", so handlers and findData work on values and
    // never parse the text.
    auto steps = [](KitPicker* p, const QString& word) {
        for (int s : MATCH_STEPS)
            p->addItem(s < 0 ? QStringLiteral("%1: any").arg(word) : QStringLiteral("%1 ≤ %2").arg(word).arg(s), s);
    };
    quality_pick_ = picker("StashMatchQuality", Kit::tip(QStringLiteral("Quality"), QStringLiteral("Pick matching takes modules at this quality or lower")));
    steps(quality_pick_, QStringLiteral("Quality"));
    durability_pick_ = picker("StashMatchDurability",
                              Kit::tip(QStringLiteral("Durability"), QStringLiteral("Pick matching takes modules at this durability or lower")));
    steps(durability_pick_, QStringLiteral("Durability"));
    pick_ = Kit::button(QStringLiteral("Pick matching"), QString());
    pick_->setObjectName(QStringLiteral("StashPickMatching"));
    pick_->setFocusPolicy(Qt::NoFocus);
    auto_ = picker("StashAuto", QString());
    auto_->addItem(QStringLiteral("Auto: off"), QStringLiteral("off"));
    auto_->addItem(QStringLiteral("Auto: break down"), QStringLiteral("break"));
    auto_->addItem(QStringLiteral("Auto: research"), QStringLiteral("research"));
    for (KitPicker* p : {grade_pick_, quality_pick_, durability_pick_, auto_}) AccountMenu::size_picker(p);
    for (QWidget* w : {static_cast<QWidget*>(grade_pick_), static_cast<QWidget*>(quality_pick_),
                       static_cast<QWidget*>(durability_pick_), static_cast<QWidget*>(pick_), static_cast<QWidget*>(auto_)})
        flow->addWidget(w);

    engine::Settings& s = engine::settings();
    // Saved values pass through the read functions, since a settings file can hold a grade or step
    // the lists do not offer.
    grade_ = read_grade(s.get(GRADE));
    quality_ = read_step(s.get(QUALITY));
    durability_ = read_step(s.get(DURABILITY));
    _show_choices();

    // The activated signal comes from a user's choice, not from setCurrentIndex. That lets
    // _show_choices and sync() move the lists without saving settings or sending an order.
    connect(grade_pick_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        grade_ = grade_pick_->itemData(i).toString();
        engine::settings().set(GRADE, grade_);
        _chosen();
    });
    connect(quality_pick_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        quality_ = quality_pick_->itemData(i).toInt();
        engine::settings().set(QUALITY, quality_);
        _chosen();
    });
    connect(durability_pick_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        durability_ = durability_pick_->itemData(i).toInt();
        engine::settings().set(DURABILITY, durability_);
        _chosen();
    });
    // Replaces the earlier picks instead of adding to them. The matched mark records that the
    // picks came from the bounds, which _chosen needs to know when a bound changes.
    connect(pick_, &QAbstractButton::clicked, this, [this] {
        menu_.picks() = matching();
        menu_.set_matched(true);
        menu_.repaint_content();
    });
    connect(auto_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        // Starts the hold before the order goes out, so a sync() that still sees the old rule does
        // not flip the list back at once.
        sent_at_ = now();
        menu_.ask(QStringLiteral("order_asked"), Dict{{"op", Dict{{"op", "stash_rule"},
                                                                  {"action", auto_->itemData(i).toString()},
                                                                  {"grade", grade_},
                                                                  {"quality", quality_},
                                                                  {"durability", durability_}}}});
    });
}

// A grade outside MATCH_GRADES becomes the empty grade, which means no bound.
QString StashMatchRow::read_grade(const QString& grade) { return StashSort::MATCH_GRADES.contains(grade) ? grade : QString(); }

// Accepts listed steps alone: 30 stays 30, while 35 becomes -1, meaning any, and is not rounded to
// a neighbour.
int StashMatchRow::read_step(qint64 step) { return MATCH_STEPS.contains(int(step)) ? int(step) : -1; }

void StashMatchRow::_show_choices()
{
    // findData gives -1 for a value the list lacks; max turns that into index 0, the "any" entry,
    // so a list is never left blank.
    grade_pick_->setCurrentIndex(std::max(0, grade_pick_->findData(grade_)));
    quality_pick_->setCurrentIndex(std::max(0, quality_pick_->findData(quality_)));
    durability_pick_->setCurrentIndex(std::max(0, durability_pick_->findData(durability_)));
}

void StashMatchRow::_chosen()
{
    // Picks made by Pick matching no longer fit the new bounds and are dropped. Picks made by hand
    // carry no matched mark and stay.
    if (menu_.matched()) {
        menu_.picks().clear();
        menu_.set_matched(false);
    }
    menu_.repaint_content();
}

QString StashMatchRow::rule_words(const QString& grade, int quality, int durability)
{
    // Only the bounds that are set get a part: Common, 30 and -1 give "Common or lower, quality 30
    // or less". With no bounds the result is empty.
    QStringList parts;
    if (!grade.isEmpty()) parts << QStringLiteral("%1 or lower").arg(grade);
    if (quality >= 0) parts << QStringLiteral("quality %1 or less").arg(quality);
    if (durability >= 0) parts << QStringLiteral("durability %1 or less").arg(durability);
    return parts.join(QStringLiteral(", "));
}

QStringList StashMatchRow::matching() const
{
    QStringList out;
    // Without this check an unset filter would put no limit on the modules, and one press could
    // pick the whole tab.
    if (!filter_set()) return out;
    for (const Var& m : menu_.tab_modules(menu_.current_tab())) {
        // A module with no cell, or a negative one, is not placed in the grid and is skipped, as
        // is one the menu's own filters hide.
        if (m.get_int(QStringLiteral("cell"), -1) < 0 || !menu_.passes(m)) continue;
        if (StashSort::matches(m, grade_, quality_, durability_)) out << m.get_text(QStringLiteral("id"));
    }
    return out;
}

// Safe to repeat: each run derives the row from the snapshot and the current bounds. The order
// matters, since the first rule may replace the bounds, and the count, texts and tooltips after it
// must use the new ones.
void StashMatchRow::sync()
{
    // 1. Shown in stash mode on a grid tab; on phones only with the Filters toggle pressed.
    bool shown = menu_.stash_mode() && StashRules::is_grid(menu_.current_tab());
    if (shown && menu_.phone_layout()) {
        // Behind the kit's Filters toggle when the sheet has one; unfolded filters keep the row.
        QAbstractButton* t = Kit::filters_toggle(&menu_);
        shown = !t || t->isChecked();
    }
    // isVisibleTo asks about this row's own state relative to its parent. isVisible would be false
    // whenever an ancestor is hidden and cause needless setVisible calls.
    if (isVisibleTo(parentWidget()) != shown) setVisible(shown);
    // 2. The first rule the server reports.
    const Dict rule = menu_.snap().get_dict(QStringLiteral("stash_rule"));
    // The first rule that is not empty uses up the one chance, even when its action is "off". In
    // that case the saved bounds stay, and later rules never overwrite what the user has set.
    if (!rule_seen_ && !rule.empty()) {
        rule_seen_ = true;
        if (rule.get_text(QStringLiteral("action"), QStringLiteral("off")) != QLatin1String("off")) {
            grade_ = read_grade(rule.get_text(QStringLiteral("grade")));
            quality_ = read_step(rule.get_int(QStringLiteral("quality"), -1));
            durability_ = read_step(rule.get_int(QStringLiteral("durability"), -1));
            _show_choices();
        }
    }
    // 3.-4. Pick matching.
    const bool set = filter_set();
    // Counts only when a filter is set; a count of 0 with a filter also disables the button, under
    // its own tooltip.
    const int count = set ? int(matching().size()) : 0;
    const QString words = rule_words(grade_, quality_, durability_);
    const QString text = set ? QStringLiteral("Pick matching (%1)").arg(count) : QStringLiteral("Pick matching");
    if (pick_->text() != text) pick_->setText(text);
    pick_->setEnabled(set && count > 0);
    const QString item = QStringLiteral("Pick matching");
    pick_->setToolTip(!set        ? Kit::tip(item, QStringLiteral("set a grade, quality or durability first."))
                      : count == 0 ? Kit::tip(item, QStringLiteral("no shown module is at %1.").arg(words))
                                   : Kit::tip(item, QStringLiteral("picks the %1 shown modules at %2; then Break down or Research uses up all of them.")
                                                        .arg(count)
                                                        .arg(words)));
    // 5. The Auto list follows the rule once the hold is over.
    const QString action = rule.get_text(QStringLiteral("action"), QStringLiteral("off"));
    // After a send at 20.0 the list keeps the user's entry at 21.0 and follows the snapshot again
    // from just past 21.5. The initial sent_at_ of -10 lets the first sync() through. An open menu
    // is left alone so the entry does not move under the pointer.
    if (now() - sent_at_ > HOLD_S && !auto_->menu_open()) {
        // An action the list does not know falls back to index 0, "Auto: off".
        const int i = std::max(0, auto_->findData(action));
        if (auto_->currentIndex() != i) auto_->setCurrentIndex(i);
    }
    // 6. The on-entries need a filter.
    if (auto* model = qobject_cast<QStandardItemModel*>(auto_->model()))
        for (int i = 1; i < model->rowCount(); ++i)
            if (QStandardItem* it = model->item(i)) it->setEnabled(set);
    // 7. Its tooltip.
    const QString head = QStringLiteral("Auto on deposit");
    if (action == QLatin1String("off") || !RULE_ACTIONS.contains(action)) {
        auto_->setToolTip(set ? Kit::tip(head, QStringLiteral("breaks down or researches the modules this filter matches as Deposit hold brings them in at Haven; never Legendary or above. Off by default."))
                              : Kit::tip(head, QStringLiteral("set a grade, quality or durability to turn it on.")));
    } else {
        // Describes the bounds of the rule in force, read from the snapshot, not the bounds in the
        // lists. The two can differ, because changing a filter sends nothing.
        auto_->setToolTip(Kit::tip(head, QStringLiteral("on: %1 new deposited modules at %2. A filter change keeps it; pick an Auto entry to save the filter shown.")
                                             .arg(action == QLatin1String("break") ? QStringLiteral("breaks down") : QStringLiteral("researches"))
                                             .arg(rule_words(read_grade(rule.get_text(QStringLiteral("grade"))),
                                                             read_step(rule.get_int(QStringLiteral("quality"), -1)),
                                                             read_step(rule.get_int(QStringLiteral("durability"), -1))))));
    }
}
