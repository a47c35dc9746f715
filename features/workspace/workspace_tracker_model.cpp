/*
 * Turns open market orders, industry jobs and one picked goal into tracker rows of one shape, and
 * turns such a row back into display text. rows() filters each source, prefixes the ids and hands
 * each row to put(), which keeps ids unique. title() and facts() read the same keys that rows()
 * writes, so a key renamed on one side must be renamed on the other. Nothing is kept between
 * calls: the current time comes in as `now` and must use the same clock as the deadlines.
 */
#include "workspace/workspace_tracker_model.h"

#include "art/sheet_codex_parts.h"

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A text that is not blank after trimming, else "".
QString clean(const Var& v)
{
    // A number is not converted to text, so an entry with a numeric id counts as having none and
    // rows() drops it.
    return v.is_text() ? v.text().trimmed() : QString();
}

// A finite future end, else NaN.
double deadline(const Var& v, double now)
{
    if (!v.is_number())
        return NAN;
    const double t = v.to_float(NAN);
    // An infinite end would pass the comparison with now, so finiteness is tested too; facts()
    // later casts the remaining time to a 64-bit integer.
    return std::isfinite(t) && t > now ? t : NAN;
}

void put(QList<Dict>& out, const Dict& row)
{
    const QString id = row.get_text(QStringLiteral("id"));
    for (Dict& have : out) {
        if (have.get_text(QStringLiteral("id")) == id) {
            // Overwriting in place keeps the position: orders a, b, a give two rows, first a with
            // the last data, then b.
            have = row;
            return;
        }
    }
    out.append(row);
}

const QStringList GOAL_TABS{"active", "haven", "factions", "tutorial"};

}  // namespace

QList<Dict> WorkspaceTrackerModel::rows(bool active_session, const Dict& snap, const Array& private_orders,
                                        const Dict& goal_pick, double now)
{
    QList<Dict> out;
    if (!active_session || snap.empty())
        return out;
    for (const Var& entry : private_orders) {
        if (!entry.is_dict())
            continue;
        const QString id = clean(entry[QStringLiteral("id")]);
        const QString side = entry.get_text(QStringLiteral("side"));
        const Var& left = entry[QStringLiteral("left")];
        // Only a whole number counts (a real such as 3.0 is not one); it may need 64 bits.
        if (id.isEmpty() || (side != u"buy" && side != u"sell") || !left.is_int() || left.to_int() <= 0)
            continue;
        const QString label = clean(entry[QStringLiteral("label")]);
        Dict row;
        // The prefix keeps an order and a job with the same raw id apart in put(); source_id holds
        // the bare id.
        row.insert(QStringLiteral("id"), QStringLiteral("market:") + id);
        row.insert(QStringLiteral("source"), int(MARKET_ORDER));
        row.insert(QStringLiteral("source_id"), id);
        row.insert(QStringLiteral("label"), label.isEmpty() ? QStringLiteral("Market order") : label);
        row.insert(QStringLiteral("detail"), QStringLiteral("%1 · %2 left")
                                                 .arg(side == u"buy" ? QStringLiteral("Buy") : QStringLiteral("Sell"))
                                                 .arg(left.to_int()));
        // Without a future end the row gets no `at` key, and facts() then shows no time.
        const double at = deadline(entry[QStringLiteral("at")], now);
        if (std::isfinite(at)) {
            row.insert(QStringLiteral("at"), at);
            row.insert(QStringLiteral("estimated"), true);
        }
        put(out, row);
    }
    for (const Var& job : snap.get_array(QStringLiteral("jobs"))) {
        if (!job.is_dict())
            continue;
        const QString id = clean(job[QStringLiteral("id")]);
        if (id.isEmpty())
            continue;
        const QString output = clean(job[QStringLiteral("output")]);
        Dict row;
        row.insert(QStringLiteral("id"), QStringLiteral("job:") + id);
        row.insert(QStringLiteral("source"), int(INDUSTRY_JOB));
        row.insert(QStringLiteral("source_id"), id);
        row.insert(QStringLiteral("label"), output.isEmpty() ? QStringLiteral("Industry job") : output);
        row.insert(QStringLiteral("detail"), QString());
        const double at = deadline(job[QStringLiteral("end")], now);
        if (std::isfinite(at)) {
            row.insert(QStringLiteral("at"), at);
            row.insert(QStringLiteral("estimated"), false);
        }
        put(out, row);
    }
    const QString quest = clean(goal_pick.value(QStringLiteral("id")));
    const QString text = clean(goal_pick.value(QStringLiteral("text")));
    const QString tab = goal_pick.get_text(QStringLiteral("tab"));
    // The quest id "haven" is refused although the tab "haven" is accepted. A pick without text or
    // with an unlisted tab gives no row.
    if (!quest.isEmpty() && quest != u"haven" && !text.isEmpty() && GOAL_TABS.contains(tab)) {
        const QString label = clean(goal_pick.value(QStringLiteral("label")));
        Dict row;
        row.insert(QStringLiteral("id"), QStringLiteral("quest:") + quest);
        row.insert(QStringLiteral("source"), int(QUEST));
        row.insert(QStringLiteral("source_id"), quest);
        row.insert(QStringLiteral("label"), label.isEmpty() ? QStringLiteral("Next goal") : label);
        row.insert(QStringLiteral("detail"), text);
        row.insert(QStringLiteral("tab"), tab);
        // Both counts may be empty here; facts() leaves empty parts out.
        row.insert(QStringLiteral("count"), clean(goal_pick.value(QStringLiteral("count"))));
        row.insert(QStringLiteral("step_count"), clean(goal_pick.value(QStringLiteral("step_count"))));
        put(out, row);
    }
    return out;
}

QString WorkspaceTrackerModel::title(const Dict& row)
{
    // Rows made by rows() carry no `title` key and so show their label.
    const QString t = row.get_text(QStringLiteral("title"));
    return t.isEmpty() ? row.get_text(QStringLiteral("label")) : t;
}

QString WorkspaceTrackerModel::facts(const Dict& row, double now)
{
    QStringList parts;
    for (const char* key : {"detail", "count", "step_count"}) {
        const QString v = row.get_text(QString::fromLatin1(key));
        if (!v.isEmpty())
            parts << v;
    }
    const Var& at = row.value(QStringLiteral("at"));
    // The end is checked against now again, since a row may be older than this call; once it has
    // passed, the time drops out of the line.
    if (at.is_number() && at.to_float() > now) {
        // Rounds up, so 10.2 left counts as 11 and a wait still running is never passed on as 0.
        const qint64 left = qint64(std::ceil(at.to_float() - now));
        const QString wait = SheetCodexParts::wait(left);
        parts << (row.get_bool(QStringLiteral("estimated")) ? QStringLiteral("About ") + wait : wait);
    }
    return parts.join(QStringLiteral(" · "));
}

bool WorkspaceTrackerModel::known_id(const QString& id)
{
    // Tests only the shape: "job:7" passes and "job:" does not, but a passing id may have no row
    // behind it.
    for (const char* prefix : {"market:", "job:", "quest:"}) {
        const QString p = QString::fromLatin1(prefix);
        if (id.startsWith(p) && id.size() > p.size())
            return true;
    }
    return false;
}
