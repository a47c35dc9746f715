/*
 * Turns the board's streaks dictionary into widgets at the end of the quest panel's list: a
 * summary, a line for blocked Warrants if there are any, and a row with a button for each offer.
 * The text functions map a dictionary to a string, and build() puts their results into labels and
 * buttons. Nothing is kept between calls. Whether a button is enabled is settled at build time, so
 * a changed pending press shows only after another build.
 */
#include "skills/streak_box.h"

#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "skills/goal_model.h"
#include "skills/quest_panel.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

qint64 num(const Dict& d, const char* key) { return GoalModel::whole_of(d, QString::fromLatin1(key)); }

}  // namespace

QString StreakBox::streak_line(const Dict& s)
{
    // With count 3, points 40 and next_points 15 this reads "Warrant streak 3 · 40 points · Next
    // +15"; a label, if there is one, goes in front.
    const QString line = QStringLiteral("Warrant streak %1 · %2 points · Next +%3").arg(num(s, "count")).arg(num(s, "points")).arg(num(s, "next_points"));
    const QString label = s.get_text(QStringLiteral("label"));
    return label.isEmpty() ? line : label + QStringLiteral(" · ") + line;
}

QString StreakBox::utc_text(const Var& v)
{
    // Checked in double before the conversion: a year 9999 bound keeps the date sane.
    if (!v.is_number()) return {};
    const double d = v.to_float();
    // Negative, infinite and NaN times give an empty string too. Fractions of a second are cut
    // off: 86400.9 gives "1970-01-02 00:00:00".
    if (!std::isfinite(d) || d < 0.0 || d > 253402300799.0) return {};
    return QDateTime::fromSecsSinceEpoch(qint64(d), Qt::UTC).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString StreakBox::blocked_line(const Dict& s)
{
    const QString key = s.get_text(QStringLiteral("faction"));
    if (key.isEmpty()) return {};
    // A faction without a display name is shown by its key.
    const QString name = Pal::faction_name(key).isEmpty() ? key : Pal::faction_name(key);
    return QStringLiteral("%1 Warrants blocked until %2 UTC.").arg(name, utc_text(s.value(QStringLiteral("until"))));
}

QString StreakBox::button_text(const Dict& o)
{
    // Equipped is tested before owned, so an offer with both flags reads as equipped.
    if (o.get_bool(QStringLiteral("equipped"))) return QStringLiteral("Equipped");
    if (o.get_bool(QStringLiteral("owned"))) return QStringLiteral("Use");
    return QStringLiteral("Buy · %1 points").arg(num(o, "cost"));
}

QString StreakBox::button_tip(const Dict& o)
{
    const QString item = o.get_text(QStringLiteral("item"));
    if (item == u"skip") return Kit::tip(QStringLiteral("Skip"), QStringLiteral("Replace this offer's faction."));
    if (item == u"block") return Kit::tip(QStringLiteral("Block"), QStringLiteral("Hide this faction's offers."));
    return Kit::tip(QStringLiteral("Label"), o.get_bool(QStringLiteral("owned")) ? QStringLiteral("Equip for free.") : QStringLiteral("Unlock and equip."));
}

Dict StreakBox::request(const Dict& o)
{
    Dict op{{"op", "streak_buy"}, {"item", o.get_text(QStringLiteral("item"))}};
    // The id and faction are copied only if the offer has them, so the request carries no empty
    // fields.
    if (o.contains(QStringLiteral("id"))) op.insert(QStringLiteral("id"), o.value(QStringLiteral("id")));
    if (o.contains(QStringLiteral("faction"))) op.insert(QStringLiteral("faction"), o.value(QStringLiteral("faction")));
    return op;
}

void StreakBox::build(QuestPanel& p)
{
    const Dict s = p.board().get_dict(QStringLiteral("streaks"));
    // Without streak data no box is added at all.
    if (s.empty()) return;
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("StreakBox"));
    box->setToolTip(Kit::tip(QStringLiteral("Warrant streak"), QStringLiteral("Complete Warrants for points.")));
    auto* col = KitBoxes::column(box, 8, QMargins());
    TipLabel* line = Kit::label(streak_line(s), Pal::BODY_PX);
    line->setObjectName(QStringLiteral("StreakLine"));
    // Plain text shows any markup in the label as typed instead of formatting it.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    col->addWidget(line);
    if (const QString blocked = blocked_line(s); !blocked.isEmpty()) {
        TipLabel* b = Kit::label(blocked, Pal::LABEL_PX);
        b->setObjectName(QStringLiteral("StreakBlocked"));
        b->setTextFormat(Qt::PlainText);
        b->setWordWrap(true);
        col->addWidget(b);
    }
    // One pending press switches off the buttons of the whole box.
    const bool busy = !p.pending().empty();
    int i = 0;
    for (const Var& v : GoalModel::dicts(s.value(QStringLiteral("offers")))) {
        const Dict o = v.dict();
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("Offer_%1").arg(i++));
        auto* r = KitBoxes::row(row, 8, QMargins());
        TipLabel* label = Kit::label(o.get_text(QStringLiteral("label")), Pal::BODY_PX);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        r->addWidget(label, 1);
        TipButton* buy = Kit::button(button_text(o), button_tip(o), QStringLiteral("quiet"));
        buy->setObjectName(QStringLiteral("OfferButton"));
        buy->setEnabled(o.get_bool(QStringLiteral("ready")) && !busy);
        // The offer is captured by value because the loop's copy ends with its turn. With the
        // panel as context, the connection goes when the panel does.
        QObject::connect(buy, &QAbstractButton::clicked, &p, [panel = &p, o] { panel->buy_streak(o); });
        r->addWidget(buy);
        col->addWidget(row);
    }
    p.list_box()->addWidget(box);
    // Done last, once the rows exist to be fitted.
    if (Kit::phone_sizes()) Kit::phone_fit(box, true);
}
