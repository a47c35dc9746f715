/*
 * Reads and updates the nested record of the tutorial quest line: categories hold sections,
 * sections hold steps, and both upper levels carry their own done and total counts. A tick names
 * one step; apply_tick finds it, writes its new progress and raises the counts above it, while
 * reward_line turns the same tick into toast text. The count readers work from the stored counts
 * and do not recount steps. Nothing is kept between calls, so the caller must hold on to the
 * returned dictionary.
 */
#include "skills/quest_line.h"

#include "skills/goal_model.h"

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

qint64 num(const Dict& d, const char* key, qint64 fallback = 0) { return GoalModel::whole_of(d, QString::fromLatin1(key), fallback); }

}  // namespace

Array QuestLine::cats(const Dict& qline) { return GoalModel::dicts(qline.value(QStringLiteral("cats"))); }

Dict QuestLine::core(const Dict& qline)
{
    for (const Var& c : cats(qline))
        if (c.dict().get_text(QStringLiteral("id")) == u"core") return c.dict();
    return {};
}

QString QuestLine::count_of(const Dict& r)
{
    // The floor of 1 covers a missing total too, so an empty record reads as 0 of 1.
    return GoalModel::count_text(num(r, "done"), std::max<qint64>(1, num(r, "total")));
}

QString QuestLine::line_count(const Dict& qline)
{
    qint64 done = 0, total = 0;
    // Summed from the categories' own counts: 3 of 10 and 2 of 5 give 5 of 15.
    for (const Var& c : cats(qline)) {
        done += num(c.dict(), "done");
        total += num(c.dict(), "total");
    }
    return GoalModel::count_text(done, std::max<qint64>(1, total));
}

Dict QuestLine::apply_tick(const Dict& qline, const Dict& tick)
{
    const QString id = tick.get_text(QStringLiteral("step"));
    // A tick without a step id, like one whose id matches no step, gives the line back as it came.
    if (id.isEmpty()) return qline;
    Array cat_list = qline.get_array(QStringLiteral("cats"));
    for (qsizetype ci = 0; ci < cat_list.size(); ++ci) {
        if (!cat_list[ci].is_dict()) continue;
        Dict cat = cat_list[ci].dict();
        Array sections = cat.get_array(QStringLiteral("sections"));
        for (qsizetype si = 0; si < sections.size(); ++si) {
            if (!sections[si].is_dict()) continue;
            Dict section = sections[si].dict();
            Array steps = section.get_array(QStringLiteral("steps"));
            for (qsizetype ti = 0; ti < steps.size(); ++ti) {
                if (!steps[ti].is_dict() || steps[ti].dict().get_text(QStringLiteral("id")) != id) continue;
                Dict step = steps[ti].dict();
                const bool was = step.get_bool(QStringLiteral("done"));
                // The tick's value counts only when it is a number; otherwise the step keeps its
                // own, with the fallback for a step that has none.
                auto take = [&](const char* key, qint64 fallback) {
                    const QString k = QString::fromLatin1(key);
                    if (tick.value(k).is_number()) return GoalModel::whole(tick.value(k), GoalModel::whole_of(step, k, fallback));
                    return GoalModel::whole_of(step, k, fallback);
                };
                step.insert(QStringLiteral("progress"), take("progress", 0));
                step.insert(QStringLiteral("count"), take("count", 1));
                // A tick without a boolean done leaves the flag as it was, so a pure progress tick
                // cannot finish a step.
                const bool now = tick.value(QStringLiteral("done")).is_bool() ? tick.get_bool(QStringLiteral("done")) : was;
                step.insert(QStringLiteral("done"), now);
                steps[ti] = Var(step);
                section.insert(QStringLiteral("steps"), steps);
                // The counts rise only on the change from not done to done: a section at 2 goes to
                // 3, and the same tick applied again leaves it at 3.
                if (!was && now) {
                    section.insert(QStringLiteral("done"), num(section, "done") + 1);
                    cat.insert(QStringLiteral("done"), num(cat, "done") + 1);
                }
                // The edit was made on local values, so it is put back level by level: step,
                // section, category, line. Leaving out a level would lose it.
                sections[si] = Var(section);
                cat.insert(QStringLiteral("sections"), sections);
                cat_list[ci] = Var(cat);
                Dict out = qline;
                out.insert(QStringLiteral("cats"), cat_list);
                return out;
            }
        }
    }
    return qline;
}

QString QuestLine::reward_line(const Dict& tick)
{
    const Dict r = tick.get_dict(QStringLiteral("reward"));
    if (r.empty()) return {};
    const QString kind = r.get_text(QStringLiteral("kind"));
    // A kind other than section or cat, or a missing one, is headed as a step.
    const QString head = kind == u"section" ? QStringLiteral("Section done") : kind == u"cat" ? QStringLiteral("Category done") : QStringLiteral("Step done");
    QStringList parts;
    if (const qint64 xp = num(r, "xp"); xp > 0) parts << QStringLiteral("+%1 XP").arg(xp);
    if (const qint64 scrip = num(r, "scrip"); scrip > 0) parts << QStringLiteral("+%1 Scrip").arg(GoalModel::grouped(scrip));
    if (const qint64 held = num(r, "held_scrip"); held > 0)
        parts << QStringLiteral("%1 Scrip held until you save your pilot").arg(GoalModel::grouped(held));
    return parts.isEmpty() ? head : head + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

QString QuestLine::claim_why(const Dict& qline)
{
    if (!qline.get_bool(QStringLiteral("core_done"))) {
        const Dict c = core(qline);
        if (c.empty()) return QStringLiteral("finish Core first.");
        return QStringLiteral("finish Core first: %1 Core steps done.").arg(count_of(c));
    }
    // The scan goes on past the first open section, because a skipped one further down takes
    // precedence in the answer.
    Dict first;
    for (const Var& c : cats(qline))
        for (const Var& s : GoalModel::dicts(c.dict().value(QStringLiteral("sections")))) {
            const Dict& section = s.dict();
            if (!GoalModel::qline_open(section)) continue;
            const QString title = section.get_text(QStringLiteral("title")).isEmpty() ? QStringLiteral("A section") : section.get_text(QStringLiteral("title"));
            if (section.get_bool(QStringLiteral("skipped")))
                return QStringLiteral("%1 was skipped, and a skipped section is not done; do its steps to claim.").arg(title);
            if (first.empty()) first = section;
        }
    if (!first.empty()) {
        const QString title = first.get_text(QStringLiteral("title")).isEmpty() ? QStringLiteral("A section") : first.get_text(QStringLiteral("title"));
        return QStringLiteral("%1 has %2 steps done.").arg(title, count_of(first));
    }
    // Reached when Core is done and no section counts as open.
    return QStringLiteral("every step must be done first.");
}

Dict QuestLine::tracked_step(const Dict& qline)
{
    const Dict item = GoalModel::qline_tracked(qline);
    if (item.empty()) return {};
    return GoalModel::qline_step(GoalModel::qline_section(qline, item.get_text(QStringLiteral("section"))));
}
