/*
 * Turns the industry view and the player's choices into the words, review rows and order
 * dictionaries that an industry sheet shows or sends. The functions keep no state between calls,
 * and route_blueprints is the one that changes something passed in. For starting a job, settled
 * and ask_op shape the request, adopt_runs takes the run count back from the preview, and
 * start_rows and start_op build the review and the order from that same preview. Missing entries
 * in the view mostly lead to a fallback text or an empty result, which callers have to read as
 * "nothing to show" or "no objection".
 */
#include "industry/industry_rules.h"

#include "art/market_parts.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Makes a readable name from a key: "heavy_plate" becomes "Heavy Plate". Letters after the first
// are left alone. Two underscores in a row give an empty word, which must be skipped because it
// has no first letter to change.
QString capitalised(QString text)
{
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& w : words)
        if (!w.isEmpty()) w[0] = w[0].toUpper();
    return words.join(QLatin1Char(' '));
}

}  // namespace

// The tips carry no key, so their position in the list is all that ties one to its tab.
QStringList IndustryRules::tab_tips()
{
    return {QStringLiteral("every running job and the queue behind it, with Cancel."),
            QStringLiteral("your blueprints with a job preview: materials, efficiency, time, fee and output."),
            QStringLiteral("turns ore into materials and materials into alloys at Haven; also the Renown and charter fuel bay."),
            QStringLiteral("buys blueprint copies at the Haven station with Scrip."),
            QStringLiteral("applies modifiers to a stash module's open lines, where Industry opens.")};
}

// A kind that is not in the table still gets a usable label from its key, so "bulk_copy" would
// read "Bulk Copy".
QString IndustryRules::kind_label(const QString& kind)
{
    static const QHash<QString, QString> NAMES{{"manufacture", "Manufacture"}, {"me", "Material research"},
                                               {"te", "Time research"},        {"copy", "Copy"},
                                               {"refine", "Refining"},         {"alloy", "Alloy"}};
    const auto it = NAMES.find(kind);
    return it != NAMES.end() ? it.value() : capitalised(kind);
}

// An unknown kind gets the same icon as manufacture.
QString IndustryRules::kind_icon(const QString& kind)
{
    static const QHash<QString, QString> ICONS{{"manufacture", "factory"}, {"me", "wrench"},     {"te", "gear"},
                                               {"copy", "scroll"},         {"refine", "hexagon"}, {"alloy", "package"}};
    return ICONS.value(kind, QStringLiteral("factory"));
}

// Rounds to whole seconds before splitting, so 59.6 reads "1 min 00 s" and not "60 s". From an
// hour up the seconds are dropped: 3725 gives "1 h 02 min". Negative times count as 0, and hours
// are not turned into days.
QString IndustryRules::clock(double seconds)
{
    const qint64 t = std::max<qint64>(0, qint64(std::llround(seconds)));
    if (t >= 3600) return QStringLiteral("%1 h %2 min").arg(t / 3600).arg((t % 3600) / 60, 2, 10, QLatin1Char('0'));
    if (t >= 60) return QStringLiteral("%1 min %2 s").arg(t / 60).arg(t % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 s").arg(t);
}

// With cache_only set, a time that has run out reads "Time elapsed", which does not claim that the
// job is done. A rest below half a second still counts as time left and reads "0 s left".
QString IndustryRules::left_text(double left, bool cache_only)
{
    if (left > 0) return clock(left) + QStringLiteral(" left");
    return cache_only ? QStringLiteral("Time elapsed") : QStringLiteral("Done");
}

// Begins with a space so that it can be added straight to the end of a phrase, and is empty when
// the view gives no positive number. The floor of 1 keeps 0.4 from rounding to "every 0 seconds".
QString IndustryRules::retry_words(const Dict& view)
{
    const Var& r = view.value(QStringLiteral("queue_retry"));
    if (!r.is_number() || r.to_float() <= 0) return QString();
    const qint64 n = std::max<qint64>(1, std::llround(r.to_float()));
    return QStringLiteral(" every %1 second%2").arg(n).arg(s(n));
}

// A sentence ends at a full stop followed by a space, so the stop in "1.5" does not cut it: "Needs
// 1.5 units. Then wait." gives "Needs 1.5 units." Text without such a stop comes back whole.
QString IndustryRules::first_sentence(const QString& text)
{
    for (int i = 1; i + 1 < text.size(); ++i)
        if (text[i] == QLatin1Char('.') && text[i + 1] == QLatin1Char(' ')) return text.left(i + 1);
    return text;
}

// The hint stands in whenever the view has no blueprints, whether the list is missing or empty.
Array IndustryRules::blueprint_rows(const Dict& view, const Array& hint)
{
    const Array rows = view.get_array(QStringLiteral("blueprints"));
    return rows.isEmpty() ? hint : rows;
}

// An empty id returns at once, as it would otherwise match a row that has no id. An unknown id
// gives an empty Dict, which callers test with empty().
Dict IndustryRules::blueprint(const Array& rows, const QString& id)
{
    if (id.isEmpty()) return {};
    for (const Var& r : rows)
        if (r.is_dict() && r.get_text(QStringLiteral("id")) == id) return r.dict();
    return {};
}

// A copy can only be used to manufacture, so a research or copy choice left over from another
// blueprint is changed to that. An original, or a blueprint not found in the rows, keeps the kind
// as picked.
IndustryRules::Pick IndustryRules::settled(const Pick& pick, const Array& rows)
{
    Pick p = pick;
    const Dict row = blueprint(rows, p.bp);
    if (!row.empty() && row.get_text(QStringLiteral("kind")) == QLatin1String("copy") && p.kind != QLatin1String("manufacture"))
        p.kind = QStringLiteral("manufacture");
    return p;
}

// Without a blueprint the request is the bare view; with one it also carries the whole choice.
Dict IndustryRules::ask_op(const Pick& pick)
{
    Dict op{{"op", "industry_view"}};
    if (pick.bp.isEmpty()) return op;
    op.insert(QStringLiteral("bp"), pick.bp);
    op.insert(QStringLiteral("kind"), pick.kind);
    op.insert(QStringLiteral("runs"), qint64(pick.runs));
    op.insert(QStringLiteral("mult"), pick.mult);
    return op;
}

// Takes the run count from the preview only if that preview is for the picked blueprint, is a
// manufacture or copy job, and holds a number. In any other case the player's own count stands, so
// a late answer about another blueprint cannot change it.
int IndustryRules::adopt_runs(const Dict& view, const Pick& pick)
{
    const Var& pv = view.value(QStringLiteral("preview"));
    if (!pv.is_dict() || pick.bp.isEmpty()) return pick.runs;
    const Dict& p = pv.dict();
    const QString kind = p.get_text(QStringLiteral("kind"));
    if (p.get_text(QStringLiteral("bp")) != pick.bp || (kind != QLatin1String("manufacture") && kind != QLatin1String("copy")) ||
        !p.value(QStringLiteral("runs")).is_number())
        return pick.runs;
    // Clamped as a 64-bit value before the cast to int, so a huge number becomes RUNS_MAX and does
    // not wrap round; 0 becomes 1.
    return int(std::clamp<qint64>(p.get_int(QStringLiteral("runs")), 1, RUNS_MAX));
}

// A row with no kind counts as a copy. The filter and the route both ask here, so they sort such a
// row the same way.
QString IndustryRules::row_kind(const Var& row)
{
    const QString k = row.get_text(QStringLiteral("kind"));
    return k.isEmpty() ? QStringLiteral("copy") : k;
}

// Applies the kind and class of a route to the filter. Each part is taken only if it is empty,
// which clears that field, or if some row matches it; a part that is absent or refused leaves its
// field as it was. The result says whether a part was accepted, while changed says whether the
// filter now differs, so a route to the present filter returns true with changed set to false.
bool IndustryRules::route_blueprints(BlueprintFilter& filter, const Dict& route, const Array& rows, bool* changed)
{
    bool counted = false;
    const BlueprintFilter before = filter;
    const Var& kind = route.value(QStringLiteral("kind"));
    if (kind.is_text()) {
        bool ok = kind.text().isEmpty();
        for (const Var& r : rows)
            if (!ok && row_kind(r) == kind.text()) ok = true;
        if (ok) {
            filter.kind = kind.text();
            counted = true;
        }
    }
    // The class has to come after the kind, because its check looks only at rows that pass the
    // kind just set.
    const Var& cls = route.value(QStringLiteral("class"));
    if (cls.is_text()) {
        bool ok = cls.text().isEmpty();
        QString as_text;
        if (!ok) {
            bool number = false;
            const int n = cls.text().toInt(&number);
            if (number && n >= 0) {
                // Writing the number out again removes other spellings: "03" becomes "3", the form
                // in which shows() compares classes. For an empty class as_text stays empty, and
                // storing it clears the filter.
                as_text = QString::number(n);
                for (const Var& r : rows)
                    if ((filter.kind.isEmpty() || row_kind(r) == filter.kind) &&
                        QString::number(r.get_int(QStringLiteral("class_id"))) == as_text)
                        ok = true;
            }
        }
        if (ok) {
            filter.cls = as_text;
            counted = true;
        }
    }
    if (changed) *changed = filter.kind != before.kind || filter.cls != before.cls;
    return counted;
}

// Returns why a queue row cannot move, or an empty string when it can. In a queue of 3, index 0
// cannot go up and index 2 cannot go down.
QString IndustryRules::move_refusal(const QString& way, int index, int count)
{
    if (way == QLatin1String("up") && index <= 0) return QStringLiteral("Already first.");
    if (way == QLatin1String("down") && index >= count - 1) return QStringLiteral("Already last.");
    return QString();
}

// The note about waiting for a slot is added when a running job has the same kind as the queued
// row. One match is enough, so the search stops there.
QString IndustryRules::queue_line(const Var& row, const Array& jobs)
{
    const QString kind = row.get_text(QStringLiteral("kind"));
    QString waits;
    for (const Var& j : jobs)
        if (j.get_text(QStringLiteral("kind")) == kind) {
            waits = QStringLiteral("  ·  waits for the %1 slot").arg(kind_label(kind));
            break;
        }
    return QStringLiteral("Queued  ·  %1  ·  %2%3").arg(kind_label(kind), clock(row.get_float(QStringLiteral("seconds"))), waits);
}

// The total is never less than the time left, so a progress share worked out from the two cannot
// go below zero. With start 40, end 100 and 75 left, the span of 60 gives way to 75.
double IndustryRules::whole_time(const Var& job)
{
    const double span = job.get_float(QStringLiteral("end")) - job.get_float(QStringLiteral("start"));
    return std::max(span, job.get_float(QStringLiteral("left")));
}

// Tries the view's labels, then the info passed in, then the view's own material_info, and at last
// makes a name from the key. The first label that is not empty wins, so the order of the steps
// decides which name is shown.
QString IndustryRules::material_name(const QString& key, const Dict& view, const Dict& info)
{
    const QString label = view.get_dict(QStringLiteral("labels")).get_text(key);
    if (!label.isEmpty()) return label;
    const QString from_info = info.get_dict(key).get_text(QStringLiteral("label"));
    if (!from_info.isEmpty()) return from_info;
    const QString from_view = view.get_dict(QStringLiteral("material_info")).get_dict(key).get_text(QStringLiteral("label"));
    return from_view.isEmpty() ? capitalised(key) : from_view;
}

QString IndustryRules::cancel_title(const Var& job)
{
    const QString out = job.get_text(QStringLiteral("output"));
    return QStringLiteral("Cancel %1?").arg(out.isEmpty() ? QStringLiteral("this job") : out);
}

// Builds the review rows for cancelling a job. Pairs are name and value; a bare string stands as a
// line of its own. Refining ends early, as it has neither blueprint nor fee rows.
Array IndustryRules::cancel_rows(const Var& job, const Dict& view, const Dict& info)
{
    const QString kind = job.get_text(QStringLiteral("kind"));
    Array bill;
    const Var& b = job.dict().value(QStringLiteral("bill"));
    // The bill comes in two shapes. A Dict maps keys to amounts and its names have to be looked
    // up; a list has lines with their own label, or failing that a key. Anything else leaves the
    // bill empty.
    if (b.is_dict()) {
        for (const auto& [key, amount] : b.dict())
            bill.append(Var(Array{material_name(key, view, info), MarketParts::money(amount.to_int())}));
    } else if (b.is_array()) {
        for (const Var& l : b.array()) {
            if (!l.is_dict()) continue;
            QString name = l.get_text(QStringLiteral("label"));
            if (name.isEmpty()) name = l.get_text(QStringLiteral("key"));
            bill.append(Var(Array{name, MarketParts::money(l.get_int(QStringLiteral("need")))}));
        }
    }
    Array rows;
    rows.append(Var(Array{QStringLiteral("Job"),
                      QStringLiteral("%1, %2").arg(job.get_text(QStringLiteral("output")), kind_label(kind).toLower())}));
    if (kind == QLatin1String("refine")) {
        rows.append(QStringLiteral("Back to the stash:"));
        if (bill.isEmpty()) rows.append(Var(Array{QStringLiteral("Ore"), QStringLiteral("all of it")}));
        for (const Var& r : bill) rows.append(r);
        return rows;
    }
    // A job without a run count is treated as a single run, which takes the simpler wording below.
    const qint64 runs = job.dict().contains(QStringLiteral("runs")) ? job.get_int(QStringLiteral("runs"), 1) : 1;
    // With several runs some may be finished already. The amounts listed are those of the bill as
    // given, so the heading has to say that only a share of them comes back.
    if ((kind == QLatin1String("manufacture") || kind == QLatin1String("alloy")) && runs > 1)
        rows.append(QStringLiteral("Finished %1 are kept; of this bill, the share of the rest comes back:")
                        .arg(kind == QLatin1String("alloy") ? QStringLiteral("batches") : QStringLiteral("runs")));
    else
        rows.append(bill.isEmpty() ? QStringLiteral("No materials come back.") : QStringLiteral("Back to the stash:"));
    for (const Var& r : bill) rows.append(r);
    // An alloy job uses no blueprint, so it gets neither the blueprint row nor the fee row.
    if (kind != QLatin1String("alloy")) {
        rows.append(Var(Array{QStringLiteral("Blueprint"), QStringLiteral("free again")}));
        if (job.dict().contains(QStringLiteral("fee")))
            rows.append(Var(Array{QStringLiteral("Fee kept"), MarketParts::money(job.get_int(QStringLiteral("fee"))) + QStringLiteral(" Scrip")}));
    }
    return rows;
}

// Returns an empty Dict for an id that is not among the jobs; busy_words relies on this when it
// asks for the kind.
Dict IndustryRules::job(const Dict& view, const QString& id)
{
    for (const Var& j : view.get_array(QStringLiteral("jobs")))
        if (j.is_dict() && j.get_text(QStringLiteral("id")) == id) return j.dict();
    return {};
}

// Joins the four values that define a start into one comparable string, such as "bp7|copy|3|1.00".
// The fixed two decimals make 1 and 1.0 give the same key.
QString IndustryRules::start_key(const Dict& preview)
{
    return QStringList{preview.get_text(QStringLiteral("bp")), preview.get_text(QStringLiteral("kind")),
                       QString::number(preview.get_int(QStringLiteral("runs"))),
                       QString::number(preview.get_float(QStringLiteral("mult")), 'f', 2)}
        .join(QLatin1Char('|'));
}

QString IndustryRules::kind_short(const QString& kind)
{
    if (kind == QLatin1String("me")) return QStringLiteral("ME research");
    if (kind == QLatin1String("te")) return QStringLiteral("TE research");
    return kind_label(kind);
}

// Joins what the blueprint is doing now with how often it is queued, as in "in a copy job · 2
// queued". Empty means it is free. A job of another kind, or one not found in the view, reads "in
// a job".
QString IndustryRules::busy_words(const Dict& bp, const Dict& view)
{
    QStringList parts;
    const QString job = bp.get_text(QStringLiteral("job"));
    const QString id = bp.get_text(QStringLiteral("id"));
    if (!job.isEmpty()) {
        const QString kind = IndustryRules::job(view, job).get_text(QStringLiteral("kind"));
        parts << (kind == QLatin1String("me")     ? QStringLiteral("in material research")
                  : kind == QLatin1String("te")   ? QStringLiteral("in time research")
                  : kind == QLatin1String("copy") ? QStringLiteral("in a copy job")
                                                  : QStringLiteral("in a job"));
    }
    int queued = 0;
    for (const Var& q : view.get_array(QStringLiteral("queue")))
        if (q.get_text(QStringLiteral("bp")) == id) ++queued;
    // The plain list of ids is a fallback for when no queue row names the blueprint. It sets the
    // count to 1 and does not add up, so an id listed twice still counts once.
    if (queued == 0)
        for (const Var& q : view.get_array(QStringLiteral("queued_bps")))
            if (q.to_text() == id) queued = 1;
    if (queued > 0) parts << QStringLiteral("%1 queued").arg(queued);
    return parts.join(QStringLiteral(" · "));
}

// Any kind other than "original" is tagged as a copy with its runs, for example "BPC 5 runs".
QString IndustryRules::kind_tag(const Dict& bp)
{
    if (bp.get_text(QStringLiteral("kind")) == QLatin1String("original")) return QStringLiteral("BPO");
    const qint64 runs = bp.get_int(QStringLiteral("runs"));
    return QStringLiteral("BPC %1 run%2").arg(runs).arg(s(runs));
}

namespace {
QString lower_first(QString t)
{
    if (!t.isEmpty()) t[0] = t[0].toLower();
    return t;
}
}  // namespace

// Returns why a job cannot be queued, or an empty string when it can. The checks run from the
// queue as a whole, through the queue error and the blueprint, to the general preview error, and
// the first hit is the one shown.
QString IndustryRules::queue_gate(const Dict& view, const Dict& bp, const QString& kind)
{
    // A limit in the view overrides the built-in one, but only if it is a number; a missing entry
    // must not be read as a limit of 0, which would close the queue.
    const qint64 limit = view.value(QStringLiteral("queue_limit")).is_number() ? view.get_int(QStringLiteral("queue_limit")) : QUEUE_LIMIT;
    const qint64 held = view.get_array(QStringLiteral("queue")).size();
    if (held >= limit) return QStringLiteral("the queue holds %1 jobs.").arg(held);
    const Dict preview = view.get_dict(QStringLiteral("preview"));
    const QString qerr = preview.get_text(QStringLiteral("queue_error"));
    if (!qerr.isEmpty()) return lower_first(qerr);
    if (bp.get_text(QStringLiteral("kind")) != QLatin1String("original") && kind != QLatin1String("manufacture"))
        return QStringLiteral("only an original can be researched or copied.");
    // The kind also serves as the key here: "me" and "te" name both the research job and the
    // blueprint's level on that track.
    if ((kind == QLatin1String("me") || kind == QLatin1String("te")) && bp.get_int(kind) >= 10) return QStringLiteral("that track is at 10.");
    QString err = preview.get_text(QStringLiteral("error"));
    // The "! " mark has to go first, or the error would not match the entries in QUEUE_WAITS.
    if (err.startsWith(QLatin1String("! "))) err = err.mid(2);
    // Errors that only mean the job has to wait are no reason to refuse, as waiting is what the
    // queue is for. A busy slot is matched by its ending, so the words before it may vary.
    if (err.isEmpty() || QUEUE_WAITS.contains(err) || err.endsWith(QLatin1String("slot is busy."))) return QString();
    return lower_first(err);
}

QString IndustryRules::mult_text(double mult)
{
    if (std::abs(mult - std::round(mult)) < 1e-9) return QString::number(qint64(std::llround(mult)));
    return QString::number(mult, 'g', 6);
}

// Splits a leading count from the name: "20 Iron Plate" gives "20" and "Iron Plate". If the first
// word is not a whole number, or nothing follows it, the full text comes back as the first part
// and the second is empty.
QPair<QString, QString> IndustryRules::output_parts(const QString& output)
{
    const int sp = output.indexOf(QLatin1Char(' '));
    if (sp > 0) {
        bool whole = false;
        output.left(sp).toLongLong(&whole);
        if (whole && sp + 1 < output.size()) return {output.left(sp), output.mid(sp + 1)};
    }
    return {output, QString()};
}

// Lists what the player agrees to when starting a job, taken from the preview. Runs appear only
// for manufacture and copy, and the materials heading only when there are lines to put under it.
Array IndustryRules::start_rows(const Dict& p)
{
    const QString kind = p.get_text(QStringLiteral("kind"));
    Array rows;
    rows.append(Var(Array{QStringLiteral("Job"), QStringLiteral("%1, %2").arg(p.get_text(QStringLiteral("output")), kind_label(kind).toLower())}));
    if (kind == QLatin1String("manufacture") || kind == QLatin1String("copy"))
        rows.append(Var(Array{QStringLiteral("Runs"), QString::number(p.get_int(QStringLiteral("runs"), 1))}));
    const double mult = p.get_float(QStringLiteral("mult"), 1.0);
    // The Spend row is left out at the normal multiplier of 1 or without a quality, since it would
    // then tell the player nothing.
    if (p.get_int(QStringLiteral("quality")) > 0 && std::abs(mult - 1.0) > 1e-9)
        rows.append(Var(Array{QStringLiteral("Spend"), QStringLiteral("x%1, quality %2").arg(mult_text(mult)).arg(p.get_int(QStringLiteral("quality")))}));
    rows.append(Var(Array{QStringLiteral("Time"), clock(p.get_float(QStringLiteral("seconds")))}));
    const Array lines = p.get_array(QStringLiteral("lines"));
    if (!lines.isEmpty()) {
        rows.append(QStringLiteral("Materials taken now:"));
        for (const Var& l : lines) {
            QString name = l.get_text(QStringLiteral("label"));
            if (name.isEmpty()) name = l.get_text(QStringLiteral("key"));
            rows.append(Var(Array{name, MarketParts::money(l.get_int(QStringLiteral("need")))}));
        }
    }
    rows.append(Var(Array{QStringLiteral("Fee"), MarketParts::money(p.get_int(QStringLiteral("fee"))) + QStringLiteral(" Scrip")}));
    return rows;
}

// The preview's values come first and the pick only fills gaps, so the order asks for the job that
// start_rows described, even if the pick has moved on since.
Dict IndustryRules::start_op(const Dict& p, const Pick& pick)
{
    return Dict{{"op", "job_start"},
                {"bp", p.get_text(QStringLiteral("bp"), pick.bp)},
                {"kind", p.get_text(QStringLiteral("kind"), pick.kind)},
                {"runs", p.get_int(QStringLiteral("runs"), pick.runs)},
                {"mult", p.get_float(QStringLiteral("mult"), pick.mult)}};
}

// The scrap_self flag is tested before the scrap text, so a copy made by a Copy job reads as
// returning nothing even if the row lists materials.
QString IndustryRules::scrap_text(const Dict& bp)
{
    const QString label = bp.get_text(QStringLiteral("label"), QStringLiteral("Blueprint"));
    const QString what = bp.get_text(QStringLiteral("kind")) == QLatin1String("original")
                             ? QStringLiteral("this original (%1, BPO)").arg(label)
                             : QStringLiteral("one run of this copy (%1, BPC)").arg(label);
    const QString scrap = bp.get_text(QStringLiteral("scrap"));
    const QString back = bp.get_bool(QStringLiteral("scrap_self"))
                             ? QStringLiteral("nothing, because a copy made by a Copy job scraps for nothing")
                         : !scrap.isEmpty() ? QStringLiteral("a quarter of one build's materials: %1").arg(scrap)
                                            : QStringLiteral("nothing");
    return QStringLiteral("Removes %1 at Haven and returns %2. The Runs setting does not change what is scrapped.").arg(what, back);
}

// Follows the same order as scrap_text, with the flag before the materials, so the tip and the
// longer text agree.
QString IndustryRules::scrap_tip(const Dict& bp)
{
    if (bp.get_bool(QStringLiteral("scrap_self")))
        return QStringLiteral("at Haven: consumes one run of this copy and returns nothing, because a copy made by a Copy job scraps for nothing.");
    const QString scrap = bp.get_text(QStringLiteral("scrap"));
    return QStringLiteral("at Haven: consumes the blueprint (one run of a stacked copy) and returns %1.")
        .arg(scrap.isEmpty() ? QStringLiteral("nothing") : scrap);
}

// Both ways of getting nothing back, the flag and an empty material text, end in the same word in
// the Returns row.
Array IndustryRules::scrap_rows(const Dict& bp)
{
    const QString scrap = bp.get_text(QStringLiteral("scrap"));
    const bool nothing = bp.get_bool(QStringLiteral("scrap_self")) || scrap.isEmpty();
    return Array{Var(Array{QStringLiteral("Blueprint"),
                           QStringLiteral("%1, %2").arg(bp.get_text(QStringLiteral("label"), QStringLiteral("Blueprint")),
                                                        bp.get_text(QStringLiteral("kind")) == QLatin1String("original") ? QStringLiteral("original")
                                                                                                                       : QStringLiteral("copy"))}),
                 Var(Array{QStringLiteral("Returns"), nothing ? QStringLiteral("nothing") : scrap})};
}

// Both parts of the filter must match, and an empty part lets everything through. Classes are
// compared as text, so the filter must hold the plain number as route_blueprints stores it.
bool IndustryRules::shows(const Dict& bp, const BlueprintFilter& f)
{
    if (!f.cls.isEmpty() && QString::number(bp.get_int(QStringLiteral("class_id"))) != f.cls) return false;
    return f.kind.isEmpty() || row_kind(Var(bp)) == f.kind;
}
