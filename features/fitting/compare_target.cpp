/*
 * Lets the player choose what a module is compared against, through a button that opens a menu.
 * The static helpers build the list of choices and a starting id; setup takes both and rebuilds
 * the button and menu. A pick from the menu goes through pick_index, which updates the label and
 * emits target_changed. Setup itself emits nothing, so its caller already has to know the starting
 * pick.
 */
#include "fitting/compare_target.h"

#include "fitting/well_rules.h"
#include "kit/kit.h"
#include "kit/tip_button.h"

#include <QHBoxLayout>
#include <QMenu>

using engine::Array;
using engine::Var;

QList<CompareTarget::Choice> CompareTarget::choices_for(const Array& fitted, bool full, const QString& title)
{
    // A well with room offers one choice with an empty id, the same id default_id returns in that
    // case.
    if (!full) return {Choice{QString(), QStringLiteral("Empty well"), QString()}};
    QList<Choice> out;
    int place = 0;
    for (const Var& f : fitted) {
        ++place;
        const QString text = fitted.size() == 1 ? QStringLiteral("Fitted: %1").arg(title)
                                                : QStringLiteral("Fitted: %1 %2").arg(title).arg(place);
        out << Choice{WellRules::id_text(f.get(QStringLiteral("id"))), text,
                      f.get_text(QStringLiteral("name"), QStringLiteral("Module"))};
    }
    return out;
}

QList<CompareTarget::Choice> CompareTarget::with_pins(const QList<Choice>& list, const QList<QPair<QString, QString>>& pins)
{
    QList<Choice> out = list;
    // The prefix marks an id as a pin's; the letter is lowered in the id but shown as given in the
    // label.
    for (const auto& [letter, name] : pins)
        out << Choice{PIN_PREFIX + letter.toLower(), QStringLiteral("Pinned ") + letter, name};
    return out;
}

double CompareTarget::rank_value(const Var& item)
{
    bool has_dps = false, has_volley = false;
    double dps = 0, volley = 0, cycle = 0;
    for (const Var& s : item.get_array(QStringLiteral("stats"))) {
        const QString key = s.get_text(QStringLiteral("key"));
        const double v = s.get_float(QStringLiteral("value"));
        if (key == QLatin1String("dps")) {
            dps = v;
            has_dps = true;
        } else if (key == QLatin1String("volley")) {
            volley = v;
            has_volley = true;
        } else if (key == QLatin1String("cycle")) {
            cycle = v;
        }
    }
    // A listed dps wins even when it is 0. Otherwise a volley of 120 on a cycle of 4 ranks as 30,
    // and without a positive cycle the bare volley is used, which also avoids dividing by zero.
    if (has_dps) return dps;
    if (cycle > 0) return volley / cycle;
    return has_volley ? volley : 0.0;
}

QString CompareTarget::default_id(const Array& fitted, bool full)
{
    if (!full || fitted.isEmpty()) return QString();
    QString best;
    double low = 0;
    bool first = true;
    for (const Var& f : fitted) {
        const double v = rank_value(f);
        // The lowest rank wins and ties keep the earlier module: ranks 30, 20, 20 pick the second.
        // The flag is needed because low starts at 0, which positive ranks would never beat.
        if (first || v < low) {
            low = v;
            best = WellRules::id_text(f.get(QStringLiteral("id")));
            first = false;
        }
    }
    return best;
}

CompareTarget::CompareTarget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CompareTarget"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
}

const CompareTarget::Choice* CompareTarget::_shown() const
{
    for (const Choice& c : choices)
        if (c.id == picked) return &c;
    // An id that matches no choice shows the first one, but picked keeps its value. Null comes
    // back only for an empty list.
    return choices.isEmpty() ? nullptr : &choices.first();
}

QString CompareTarget::label_text() const
{
    const Choice* c = _shown();
    return QStringLiteral("vs ") + (c ? c->text : QStringLiteral("Empty well"));
}

void CompareTarget::setup(const QList<Choice>& list, const QString& pick)
{
    choices = list;
    picked = pick;
    // Deletion is deferred because setup may be reached from a signal of the old button or menu,
    // which must outlive its own handler.
    if (button_) button_->deleteLater();
    if (menu_) menu_->deleteLater();
    const Choice* c = _shown();
    const QString said = c ? c->name : QString();
    const bool many = choices.size() >= 2;
    QString effect;
    if (!many)
        effect = said.isEmpty() ? QStringLiteral("an empty well: this module goes in beside the others, nothing is swapped")
                                : QStringLiteral("%1, the only module in this well").arg(said);
    else
        effect = QStringLiteral("%1; click to compare against another fitted or pinned module")
                     .arg(said.isEmpty() ? QStringLiteral("an empty well") : said);
    button_ = Kit::button(label_text(), Kit::tip(QStringLiteral("Compare against"), effect));
    button_->setObjectName(QStringLiteral("Target"));
    // With fewer than two choices there is nothing to switch to, so the button only states the
    // target.
    button_->setEnabled(many);
    button_->setAccessibleName(QStringLiteral("Compare against %1").arg(said.isEmpty() ? QStringLiteral("an empty well") : said));
    button_->setProperty("may_elide", true);
    button_->setMinimumWidth(40);
    // The Ignored policy keeps a long label from widening the row; the layout may squeeze the
    // button down to 40 pixels.
    button_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout()->addWidget(button_);
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("Choices"));
    for (int i = 0; i < choices.size(); ++i) {
        const Choice& ch = choices[i];
        QAction* a = menu_->addAction(ch.name.isEmpty() ? ch.text : ch.text + QStringLiteral(": ") + ch.name);
        // The captured index is valid for the current list only, so the menu must be rebuilt
        // whenever choices changes.
        connect(a, &QAction::triggered, this, [this, i] { pick_index(i); });
    }
    connect(button_, &QAbstractButton::clicked, this, [this] { _open_menu(); });
}

void CompareTarget::_open_menu()
{
    if (!menu_ || !button_) return;
    menu_->setFixedWidth(std::max(button_->width(), menu_->sizeHint().width()));
    menu_->popup(button_->mapToGlobal(QPoint(0, button_->height())));
}

void CompareTarget::pick_index(int index)
{
    if (index < 0 || index >= choices.size()) return;
    const QString id = choices[index].id;
    // Picking the current target again is silent, so listeners hear only real changes.
    if (id == picked) return;
    // Set before the label is refreshed, since label_text reads it, and before the signal, so
    // listeners see the new pick.
    picked = id;
    if (button_) button_->setText(label_text());
    Q_EMIT target_changed(id);
}
