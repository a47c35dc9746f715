/*
 * Keeps the point mode's choices and turns them into requests. The flow runs from quote_op through
 * a workbench_quote message to attempt_op, then through a pending workbench_candidate to
 * decide_op; take stores what each message brings. A changed action, target or protection empties
 * the quote, and attempt_op returns nothing without one, so a new quote has to come before the
 * next attempt. The remaining functions word quotes, odds and candidates for display.
 */
#include "industry/workbench_points.h"

#include "art/market_parts.h"
#include "art/module_lines.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Var protect_var(const QList<int>& protect)
{
    Array a;
    for (int i : protect) a.append(Var(i));
    return Var(a);
}

}  // namespace

// Whole numbers print without a fraction, other numbers in Qt's short form, so 2.5 reads "2.5";
// anything else uses its own text.
QString WorkbenchPoints::target_text(const Var& t)
{
    if (t.is_int()) return QString::number(t.to_int());
    if (t.is_number()) return QString::number(t.to_float());
    return t.to_text();
}

// Null matches only null, so no target never equals a real one. Two numbers compare by value,
// making 3 and 3.0 equal; mixed kinds compare as text, making the number 3 and the text "3" equal.
bool WorkbenchPoints::same_target(const Var& a, const Var& b)
{
    if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
    if (a.is_number() && b.is_number()) return a.to_float() == b.to_float();
    return target_text(a) == target_text(b);
}

Dict WorkbenchPoints::pending_for(const Dict& view, const QString& item)
{
    const Var& p = view.value(QStringLiteral("pending"));
    // An empty id stops here; otherwise it could match an entry that names no item.
    if (!p.is_array() || item.isEmpty()) return Dict();
    for (const Var& c : p.array())
        if (c.is_dict() && c.get_text(QStringLiteral("item")) == item) return c.dict();
    return Dict();
}

WorkbenchPoints::Taken WorkbenchPoints::take(const Dict& msg, Dict& view, QString& item)
{
    Taken out;
    on = true;
    // Copied before the error check, so even a refused request updates the bench state in the kept
    // view.
    if (msg.contains(QStringLiteral("bench"))) {
        view.insert(QStringLiteral("bench"), msg.value(QStringLiteral("bench")));
        view.insert(QStringLiteral("away"), msg.get_text(QStringLiteral("away")));
    }
    const QString error = msg.get_text(QStringLiteral("error"));
    if (!error.isEmpty()) {
        out.refusal = error;
        // A refusal drops the quote but leaves the candidate, action and target alone.
        quote = Dict();
        return out;
    }
    const QString type = msg.get_text(QStringLiteral("type"));
    if (type == QLatin1String("workbench_quote")) {
        // A quote for a choice the player has since changed never shows.
        const Dict q = msg.get_dict(QStringLiteral("quote"));
        // If the player asks with target 3 and then picks 4, the answer for 3 fails same_target.
        // choose_target has already emptied the quote, so it stays empty until the answer for 4
        // comes.
        if (!item.isEmpty() && q.get_text(QStringLiteral("item")) == item && q.get_text(QStringLiteral("action")) == action &&
            same_target(q.value(QStringLiteral("target")), target))
            quote = q;
        return out;
    }
    if (type == QLatin1String("workbench_candidate")) {
        const QString id = msg.get_text(QStringLiteral("item"));
        if (!id.isEmpty()) item = id;
        if (msg.get_text(QStringLiteral("status")) == QLatin1String("pending")) {
            // The whole message is kept, since decide_op later needs its transaction.
            candidate = msg;
        } else {
            // Any status other than pending settles the matter: the choices made for the old item
            // go, and ask requests a fresh view because the kept one may now be out of date.
            candidate = Dict();
            protect.clear();
            target = Var();
            toast = toast_for(msg);
            out.ask = true;
        }
        // Either way the quote is used up, and attempt_op stays empty until another arrives.
        quote = Dict();
        return out;
    }
    // A full view replaces the kept one, including the bench and away values set above. With
    // nothing picked, the first row that has an id becomes the pick.
    view = msg;
    if (item.isEmpty()) {
        const Var& rows = view.value(QStringLiteral("items")).is_array() ? view.value(QStringLiteral("items")) : view.value(QStringLiteral("stash"));
        if (rows.is_array())
            for (const Var& r : rows.array())
                if (r.is_dict() && !r.get_text(QStringLiteral("id")).isEmpty()) {
                    item = r.get_text(QStringLiteral("id"));
                    break;
                }
    }
    // Taken anew from each view, so a candidate the server no longer lists as pending disappears.
    candidate = pending_for(view, item);
    return out;
}

// Target and protections were chosen for the old action, so they go with it; a waiting candidate
// stays.
void WorkbenchPoints::choose_action(const QString& a)
{
    action = a;
    target = Var();
    quote = Dict();
    protect.clear();
}

void WorkbenchPoints::toggle_protect(int index)
{
    // A second call with the same index lifts the protection. The quote goes either way, as it was
    // made for another set.
    if (protect.contains(index)) protect.removeAll(index);
    else protect.append(index);
    quote = Dict();
}

void WorkbenchPoints::choose_target(const Var& t)
{
    target = t;
    quote = Dict();
}

void WorkbenchPoints::repick(const Dict& view, const QString& item)
{
    quote = Dict();
    protect.clear();
    candidate = pending_for(view, item);
}

Dict WorkbenchPoints::quote_op(const QString& item) const
{
    return Dict{{"op", "workbench_quote"}, {"item", item}, {"action", action}, {"protect", protect_var(protect)}, {"target", target}};
}

Dict WorkbenchPoints::attempt_op(const QString& item) const
{
    if (quote.empty()) return Dict();
    const Var& p = quote.value(QStringLiteral("protect"));
    // Action, protections and target come from the quote, not from the fields, so the attempt
    // matches what was quoted. The quote's next_request becomes this attempt's request value.
    return Dict{{"op", "workbench_attempt"},
                {"item", item},
                {"action", quote.value(QStringLiteral("action"))},
                {"protect", p.is_array() ? p : Var(Array())},
                {"target", quote.value(QStringLiteral("target"))},
                {"fingerprint", quote.value(QStringLiteral("fingerprint"))},
                {"quote_id", quote.value(QStringLiteral("quote_id"))},
                {"request", quote.value(QStringLiteral("next_request"))}};
}

Dict WorkbenchPoints::decide_op(bool accept) const
{
    if (candidate.empty()) return Dict();
    return Dict{{"op", "workbench_decide"}, {"transaction", candidate.value(QStringLiteral("transaction"))}, {"accept", accept}};
}

// Keeps the action, target, protections and toast; end_session resets those.
// WorkbenchTab::end_session calls both, since neither clears everything alone.
void WorkbenchPoints::release()
{
    on = false;
    quote = Dict();
    candidate = Dict();
}

void WorkbenchPoints::end_session()
{
    action = QStringLiteral("roll");
    target = Var();
    protect.clear();
    toast.clear();
}

// ---------------------------------------------------------------- words

QString WorkbenchPoints::key_words(const QString& key)
{
    // Skipping empty parts guarantees each word a first letter, so "_copper__wire" also gives
    // "Copper Wire".
    QStringList w = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString& x : w) x[0] = x[0].toUpper();
    return w.join(QLatin1Char(' '));
}

QString WorkbenchPoints::toast_for(const Dict& msg)
{
    // Every status but accepted reads as keeping the old item, so take calls this only for a
    // candidate that is no longer pending.
    if (msg.get_text(QStringLiteral("status")) != QLatin1String("accepted")) return QStringLiteral("Kept the existing item.");
    const QString a = msg.get_dict(QStringLiteral("quote")).get_text(QStringLiteral("action"));
    if (a == QLatin1String("roll")) return QStringLiteral("Candidate accepted.");
    if (a == QLatin1String("rank")) return QStringLiteral("Rank changed.");
    return QStringLiteral("Rarity changed.");
}

QString WorkbenchPoints::cost_line(const Dict& q)
{
    QStringList parts{QStringLiteral("%1 Scrip").arg(MarketParts::money(q.get_int(QStringLiteral("scrip"))))};
    const Dict held = q.get_dict(QStringLiteral("balances")).get_dict(QStringLiteral("materials"));
    // A material entry of 3 with 5 in the balances reads "3 Copper Wire (have 5)".
    for (const auto& [key, n] : q.get_dict(QStringLiteral("materials")))
        parts << QStringLiteral("%1 %2 (have %3)").arg(n.to_int()).arg(key_words(key)).arg(held.get_int(key));
    return QStringLiteral("Cost: ") + parts.join(QStringLiteral(", "));
}

QString WorkbenchPoints::refund_line(const Dict& q)
{
    QStringList parts;
    for (const auto& [key, n] : q.get_dict(QStringLiteral("refund_materials"))) parts << QStringLiteral("%1 %2").arg(n.to_int()).arg(key_words(key));
    // Empty without refunds, so the caller can leave the line out.
    return parts.isEmpty() ? QString() : QStringLiteral("Returned materials: ") + parts.join(QStringLiteral(", "));
}

QString WorkbenchPoints::odds_line(const Dict& q)
{
    QStringList parts;
    for (const auto& [key, p] : q.get_dict(QStringLiteral("property_odds")))
        parts << QStringLiteral("%1 %2%").arg(key_words(key), QString::asprintf("%.2f", p.to_float() * 100.0));
    return QStringLiteral("Chance to appear: ") + parts.join(QStringLiteral("; "));
}

QStringList WorkbenchPoints::odds_block(const Dict& view)
{
    QStringList out;
    for (const auto& [key, outcomes] : view.get_dict(QStringLiteral("point_odds"))) {
        out << key_words(key);
        // A key without a list of outcomes still keeps its heading.
        if (!outcomes.is_array()) continue;
        for (const Var& o : outcomes.array())
            out << QString::asprintf("%+.4f points: %.6f%%", o.get_float(QStringLiteral("value")), o.get_float(QStringLiteral("probability")) * 100.0);
    }
    return out;
}

QStringList WorkbenchPoints::compare_lines(const Dict& msg)
{
    const Array before = ModuleLines::open_lines(msg.value(QStringLiteral("before")));
    const Array after = ModuleLines::open_lines(msg.value(QStringLiteral("candidate")));
    QStringList out;
    // The shorter list is padded: one line before and two after give a second row that starts with
    // "Empty property".
    const auto side = [](const Array& a, qsizetype i) { return i < a.size() ? ModuleLines::line_text(a[i]) : QStringLiteral("Empty property"); };
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
        out << QStringLiteral("%1 → %2").arg(side(before, i), side(after, i));
    return out;
}
