/*
 * Turns the industry view and its rows into the numbers, sentences and review rows for refining
 * ore, scrapping, making alloys, selling a group and buying a Capital Bulkhead. The functions keep
 * no state: each result comes from the arguments alone. For alloys, inputs() first joins the
 * recipe with the stock, and its list then feeds the batch count, the recipe texts and the reason
 * why not. The reason and gate functions return an empty string when nothing stands in the way.
 */
#include "industry/industry_refine.h"

#include "art/market_parts.h"
#include "industry/industry_materials.h"
#include "industry/industry_rules.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

qint64 IndustryRefine::batch(const Dict& view)
{
    const qint64 b = view.get_int(QStringLiteral("refine_batch"), 10);
    // The default above covers a missing field; this covers a zero or negative one, because
    // yield_line divides by the result.
    return b > 0 ? b : 10;
}

qint64 IndustryRefine::seconds(const Dict& view) { return view.get_int(QStringLiteral("refine_seconds"), 5); }

QString IndustryRefine::rule_text(const Dict& view)
{
    return QStringLiteral("Ore refines in batches of %1; each batch takes %2 s. One refining job runs at a time, shown below and under Jobs.")
        .arg(batch(view))
        .arg(seconds(view));
}

QString IndustryRefine::yield_line(const Var& ore, const Dict& view, const IndustryMaterials& mats)
{
    // Whole batches only: 37 ore at 10 a batch gives 3, and the 7 left over are not mentioned. The
    // output amounts are printed as they come in the row, not multiplied by this count.
    const qint64 n = ore.get_int(QStringLiteral("have")) / batch(view);
    QStringList outs;
    for (const auto& [key, amount] : ore.get_dict(QStringLiteral("out"))) outs << QStringLiteral("%1 %2").arg(mats.label(key)).arg(amount.to_int());
    if (n <= 0 || outs.isEmpty()) return QString();
    return QStringLiteral("%1 batch%2 → %3").arg(n).arg(n == 1 ? QString() : QStringLiteral("es"), outs.join(QStringLiteral(", ")));
}

// 2.50 becomes "2.5" and 3.00 becomes "3". The loop stops once the point is gone, so 10.00 ends as
// "10" and keeps its own zero.
QString IndustryRefine::short_real(double v)
{
    QString t = QString::number(v, 'f', 2);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    return t;
}

QString IndustryRefine::scrap_rule(const Dict& r)
{
    // At least 1, as in scrap_line, where the same figure is a divisor.
    const qint64 b = std::max<qint64>(1, r.get_int(QStringLiteral("batch"), 1));
    return QStringLiteral("%1 Scrap a batch, %2 elements a Scrap").arg(b).arg(short_real(r.get_float(QStringLiteral("yield"))));
}

// With 25 Scrap at 10 a batch the line speaks of 2 batches of 10. Without a full batch, or without
// an output above zero, it falls back to the general rule, so the text is not empty.
QString IndustryRefine::scrap_line(const Dict& r, const IndustryMaterials& mats)
{
    const qint64 b = std::max<qint64>(1, r.get_int(QStringLiteral("batch"), 1));
    const qint64 n = r.get_int(QStringLiteral("have")) / b;
    QStringList outs;
    for (const auto& [key, amount] : r.get_dict(QStringLiteral("out")))
        if (amount.to_int() > 0) outs << QStringLiteral("%1 %2").arg(mats.label(key)).arg(amount.to_int());
    if (n <= 0 || outs.isEmpty()) return scrap_rule(r);
    return QStringLiteral("%1 batch%2 of %3 → %4  ·  at once").arg(n).arg(n == 1 ? QString() : QStringLiteral("es")).arg(b).arg(outs.join(QStringLiteral(", ")));
}

QString IndustryRefine::alloy_key(const Var& row)
{
    const QString id = row.get_text(QStringLiteral("id"));
    return id.isEmpty() ? row.get_text(QStringLiteral("alloy")) : id;
}

// Reads a recipe in either of two shapes. A dict maps each key to its need, and the stock comes
// from the view's materials. An array holds lines that may carry their own label and stock; what
// they lack is filled from the materials.
QList<IndustryRefine::Input> IndustryRefine::inputs(const Var& row, const Dict& view, const IndustryMaterials& mats)
{
    QList<Input> out;
    const Dict stock = view.get_dict(QStringLiteral("materials"));
    const Var& in = row.dict().value(QStringLiteral("inputs"));
    if (in.is_dict()) {
        for (const auto& [key, need] : in.dict()) out << Input{key, mats.label(key), need.to_int(), stock.get_int(key)};
    } else if (in.is_array()) {
        for (const Var& l : in.array()) {
            const QString key = l.get_text(QStringLiteral("key"));
            // A line's own "have" wins whenever it is present, even at 0; the view's stock is used
            // only when the field is absent.
            out << Input{key, l.get_text(QStringLiteral("label"), mats.label(key)), l.get_int(QStringLiteral("need")),
                         l.dict().contains(QStringLiteral("have")) ? l.get_int(QStringLiteral("have")) : stock.get_int(key)};
        }
    }
    return out;
}

// How many batches can be made now. The row's own count wins when present, with negatives raised
// to 0. Otherwise the scarcest input decides: 13 held at 4 each gives 3, 5 held at 2 each gives 2,
// so the answer is 2.
qint64 IndustryRefine::covered(const Var& row, const QList<Input>& ins)
{
    if (row.dict().contains(QStringLiteral("batches"))) return std::max<qint64>(0, row.get_int(QStringLiteral("batches")));
    // -1 means no input has been counted yet. Inputs with no need are skipped, which also avoids a
    // division by zero, and a recipe without countable inputs ends as 0.
    qint64 best = -1;
    for (const Input& i : ins)
        if (i.need > 0) best = best < 0 ? i.have / i.need : std::min(best, i.have / i.need);
    return std::max<qint64>(0, best);
}

QString IndustryRefine::recipe(const QList<Input>& ins)
{
    QStringList parts;
    for (const Input& i : ins) parts << QStringLiteral("%1 %2").arg(i.label).arg(i.need);
    return parts.join(QStringLiteral(" + "));
}

QString IndustryRefine::recipe_effect(const Var& row, const Dict& view, const QList<Input>& ins)
{
    QStringList parts;
    for (const Input& i : ins) parts << QStringLiteral("%1 %2").arg(i.label).arg(i.need);
    // The row's own output and time come before the view's general ones; a figure of zero or less
    // drops its phrase from the sentence.
    const qint64 out = row.get_int(QStringLiteral("out"), view.get_int(QStringLiteral("alloy_batch")));
    const double secs = row.get_float(QStringLiteral("seconds"), view.get_float(QStringLiteral("alloy_seconds")));
    return QStringLiteral("one batch takes %1%2%3.")
        .arg(parts.isEmpty() ? QStringLiteral("its inputs") : parts.join(QStringLiteral(", ")),
             out > 0 ? QStringLiteral(" and makes %1").arg(out) : QString(),
             secs > 0 ? QStringLiteral(" in %1").arg(IndustryRules::clock(secs)) : QString());
}

// The first reason that applies is given: the station, then the row's own error, then the stock.
// Only a covered batch with none of these gives an empty string.
QString IndustryRefine::alloy_reason(const Var& row, const Dict& view, const QList<Input>& ins)
{
    if (!view.get_bool(QStringLiteral("at_haven"))) return QStringLiteral("needs the Haven station.");
    QString err = row.get_text(QStringLiteral("error"));
    // The "! " mark in front of an error is cut off, so the text reads as a plain reason.
    if (err.startsWith(QLatin1String("! "))) err = err.mid(2);
    if (!err.isEmpty()) return err;
    if (covered(row, ins) > 0) return QString();
    QStringList short_of;
    for (const Input& i : ins)
        if (i.have < i.need) short_of << i.label;
    // No input may be short although nothing is covered, for instance when the row itself reports
    // 0 batches; the general sentence serves then.
    return short_of.isEmpty() ? QStringLiteral("your stash does not cover one batch.")
                              : QStringLiteral("short of %1.").arg(short_of.join(QStringLiteral(", ")));
}

Array IndustryRefine::sell_rows(const QString& group, const Dict& view)
{
    const Dict e = view.get_dict(QStringLiteral("sell_all")).get_dict(group);
    const qint64 stacks = e.get_int(QStringLiteral("stacks"));
    // The first two rows are pairs of label and value; the last is a bare line of text.
    return Array{Var(Array{QStringLiteral("Sells"), QStringLiteral("%1 stack%2 of %3").arg(stacks).arg(IndustryRules::s(stacks), group)}),
                 Var(Array{QStringLiteral("About"), MarketParts::money(e.get_int(QStringLiteral("scrip"))) + QStringLiteral(" Scrip")}),
                 QStringLiteral("At the broker's price, or to a better player buy order (taxed); no listing fee.")};
}

// The view's price rounded to the nearest whole number, so 37.5 becomes 38. A missing, zero or
// negative price falls back to SPOOL_RENOWN_OLD.
qint64 IndustryRefine::spool_price(const Dict& view)
{
    const double p = view.get_float(QStringLiteral("spool_renown"));
    return p > 0 ? qint64(std::llround(p)) : SPOOL_RENOWN_OLD;
}

Array IndustryRefine::spool_rows(const Dict& view)
{
    return Array{Var(Array{QStringLiteral("Buys"), QStringLiteral("1 Capital Bulkhead")}),
                 Var(Array{QStringLiteral("Price"), MarketParts::money(spool_price(view)) + QStringLiteral(" Renown")}),
                 Var(Array{QStringLiteral("You have"), MarketParts::money(view.get_int(QStringLiteral("renown"))) + QStringLiteral(" Renown")})};
}

// Holding exactly the price is enough. With 25 Renown against a price of 40 the text is "Short by
// 15 Renown."
QString IndustryRefine::spool_gate(const Dict& view)
{
    const qint64 have = view.get_int(QStringLiteral("renown")), price = spool_price(view);
    return have >= price ? QString() : QStringLiteral("Short by %1 Renown.").arg(MarketParts::money(price - have));
}

QString IndustryRefine::lock_tip(const Dict& view)
{
    QStringList wires;
    for (const auto& [grade, n] : view.get_dict(QStringLiteral("lock_wires"))) wires << QStringLiteral("%1 on %2").arg(n.to_int()).arg(grade);
    // The sentence about grades, with its leading space, is added only when the view lists some.
    return QStringLiteral("you hold %1; one locks an open line through one reroll at the Workbench. %2%3")
        .arg(MarketParts::money(view.get_int(QStringLiteral("lock_held"))), view.get_text(QStringLiteral("lock_note")),
             wires.isEmpty() ? QString() : QStringLiteral(" A Lock spends Lockwire by grade: %1.").arg(wires.join(QStringLiteral(", "))));
}
