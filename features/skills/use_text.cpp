/*
 * Turns the use data of a SkillModel into the texts and numbers that the rows show. Nothing is
 * remembered between calls: each function reads the model it is given. use_state() yields the
 * status line and what the buttons may do, and use_tip() joins that line with the level and
 * training sources. bar() and compare_lines() calculate from the level tables in the use view.
 * List entries of an unexpected type are skipped instead of being shown as zero.
 */
#include "skills/use_text.h"

#include "kit/kit.h"
#include "skills/skill_model.h"

#include <QRegularExpression>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

// Pairs an action key of the use view with its wording. A key missing here is silently left out of
// the "Trained by" text. The order of this table has no effect there, since trained_by() follows
// the order of the actions.
const QList<QPair<QString, QString>>& UseText::action_labels()
{
    static const QList<QPair<QString, QString>> table{
        {"ore", "ore delivered"},
        {"ore_deep", "Monazite delivered"},
        {"gas", "gas delivered"},
        {"salvage", "salvage delivered"},
        {"chart", "a region charted"},
        {"faction_quest", "faction quests"},
        {"refine", "refining"},
        {"manufacture", "manufacturing"},
        {"research_me", "material research"},
        {"research_te", "time research"},
        {"copy", "copying"},
        {"alloy", "alloying"},
        {"contract", "board contracts"},
        {"dispatch", "Dispatch steps"},
    };
    return table;
}

// Only the first character changes, so "board contracts" becomes "Board contracts" and capitals
// further on are kept.
QString UseText::capital(const QString& text)
{
    if (text.isEmpty()) return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString UseText::level_text(const SkillModel& m, const QString& id)
{
    QString out = QStringLiteral("Level %1").arg(m.use_level(id));
    if (const int p = m.use_prestige(id); p > 0) out += QStringLiteral(" · Prestige %1").arg(p);
    return out;
}

qint64 UseText::unlock_price(const SkillModel& m, const QString& id) { return m.price(m.next_tier(id)); }

// The waiting flag affects only the permissions and the reason, never the line, which is why
// use_tip() can pass false and get the same text.
Dict UseText::use_state(const SkillModel& m, const QString& id, bool waiting)
{
    const Dict row = m.use_row(id);
    const int level = m.use_level(id);
    const int top = m.use_top();
    const int held = m.held(id);
    const double xp = SkillModel::number(row.value(QStringLiteral("xp")));
    const bool locked = row.get_bool(QStringLiteral("locked"));
    const qint64 price = unlock_price(m, id);
    QString line = QStringLiteral("%1 XP").arg(SkillModel::_num(xp, 2));
    // The lock is tested before the top level, so a locked skill shows its gate and price even if
    // it has reached the top.
    if (locked) {
        const qint64 gate = SkillModel::whole(row.value(QStringLiteral("gate")), level, 0, 1000000);
        line += QStringLiteral(" · Locked at %1 · %2 Scrip").arg(gate).arg(SkillModel::grouped(price));
    } else if (level >= top) {
        const Array levels = m.use_view().get_array(QStringLiteral("levels"));
        // levels is indexed by the level itself, so the entry for top needs a table of top + 1
        // entries; a shorter one gives 0. With levels[100] at 5000 and 5600 XP, the line reports
        // 600 past 100.
        const double past = top < levels.size() ? std::max(0.0, xp - SkillModel::number(levels[top])) : 0.0;
        line += QStringLiteral(" · %1 XP past %2").arg(SkillModel::_num(past, 2)).arg(top);
    } else {
        line += QStringLiteral(" · next %1 XP").arg(SkillModel::_num(SkillModel::number(row.value(QStringLiteral("next"))), 2));
    }
    QString why;
    // The first reason that applies wins: a pending request hides a shortage of Scrip, and the
    // offer text appears only when neither stands in the way.
    if (waiting) why = QStringLiteral("waiting for the server.");
    else if (m.scrip < price)
        why = QStringLiteral("needs %1 Scrip; you hold %2.").arg(SkillModel::grouped(price), SkillModel::grouped(m.scrip));
    else
        why = QStringLiteral("unlocks %1 on %2 for %3 Scrip.")
                  .arg(SkillModel::TIER_NAMES[m.next_tier(id)], m.skill_name(id), SkillModel::grouped(price));
    // unlock_ok looks at tiers held, waiting and Scrip but not at the level; UseRows::update()
    // hides the button at the top level.
    return Dict{{"line", line},
                {"locked", locked},
                {"unlock_ok", held < 2 && !waiting && m.scrip >= price},
                {"unlock_why", why},
                {"prestige_ok", level >= top && !waiting}};
}

// The view lists skill ids under each action, so this searches the other way round. If "ore" and
// "gas" both list the skill, the result is "Trained by: ore delivered, gas delivered." A skill
// that no labelled action lists gets an empty string.
QString UseText::trained_by(const SkillModel& m, const QString& id)
{
    const Dict actions = m.use_view().get_dict(QStringLiteral("actions"));
    QStringList labels;
    for (const auto& [key, list] : actions) {
        if (!list.is_array()) continue;
        bool holds = false;
        for (const Var& v : list.array())
            if (SkillModel::id_text(v) == id) holds = true;
        if (!holds) continue;
        for (const auto& [k, label] : action_labels())
            if (k == key && !labels.contains(label)) labels << label;
    }
    return labels.isEmpty() ? QString() : QStringLiteral("Trained by: %1.").arg(labels.join(QStringLiteral(", ")));
}

QString UseText::use_tip(const SkillModel& m, const QString& id)
{
    const Dict row = m.use_row(id);
    QString detail = level_text(m, id) + QStringLiteral(" · ") + use_state(m, id, false).get_text("line");
    const QString trained = trained_by(m, id);
    if (!trained.isEmpty()) detail += QStringLiteral(". ") + trained;
    const double past = SkillModel::number(row.value(QStringLiteral("past")));
    // Lifetime XP is the current XP plus past: 300 and 5000 give 5300. The sentence is left out
    // when past is zero. A full stop left by the training text is removed first, so the join does
    // not produce two.
    if (past > 0.0) {
        if (detail.endsWith(u'.')) detail.chop(1);
        detail += QStringLiteral(". Lifetime XP: %1.")
                      .arg(SkillModel::_num(SkillModel::number(row.value(QStringLiteral("xp"))) + past, 2));
    }
    return Kit::tip(m.skill_name(id), m.row(id).get_text(QStringLiteral("text"))) + u'\n' + detail;
}

// Shortens each decimal number inside a text and copies the rest unchanged. In "+3.14159%" only
// 3.14159 is reformatted; the sign and the percent mark lie outside the match. Whole numbers are
// not touched, because the pattern needs digits on both sides of the point.
QString UseText::bonus_figures(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral("\\d+\\.\\d+"));
    QString out;
    qsizetype at = 0;
    auto it = figure.globalMatch(text);
    while (it.hasNext()) {
        const auto mt = it.next();
        out += text.mid(at, mt.capturedStart() - at);
        out += SkillModel::_num(mt.captured().toDouble(), 2);
        at = mt.capturedEnd();
    }
    out += text.mid(at);
    return out;
}

// Bonuses without a text for the chosen level give no line, so an empty result means there is
// nothing to show, and UseRows hides the block on that.
QString UseText::bonus_text(const SkillModel& m, const QString& id, bool next_level)
{
    QStringList lines;
    for (const Var& b : m.use_row(id).get_array(QStringLiteral("bonuses"))) {
        if (!b.is_dict()) continue;
        const QString figure = b.dict().get_text(next_level ? QStringLiteral("next_text") : QStringLiteral("current_text"));
        if (figure.isEmpty()) continue;
        const QString label = b.dict().get_text(QStringLiteral("label"), QStringLiteral("Bonus"));
        lines << bonus_figures(label + QStringLiteral("  ") + figure);
    }
    return lines.join(u'\n');
}

QStringList UseText::compare_lines(const SkillModel& m, const QString& id, int level)
{
    QStringList out;
    const Array power = m.use_view().get_array(QStringLiteral("bonus_level_power"));
    // The power table starts at level 1, hence the index level - 1, unlike levels, which is
    // indexed by the level itself. A level outside the table returns no lines.
    if (level < 1 || level > power.size()) return out;
    const double p = SkillModel::number(power[level - 1]);
    for (const Var& b : m.use_row(id).get_array(QStringLiteral("bonuses"))) {
        if (!b.is_dict()) continue;
        const Var& tc = b.dict().value(QStringLiteral("training_coefficient"));
        const Var& pp = b.dict().value(QStringLiteral("prestige_points"));
        if (!tc.is_number() || !pp.is_number()) continue;
        // Training scales with the level and prestige adds a fixed amount: a coefficient of 0.5, a
        // power of 20 and 3 prestige points make 13. Zero gets a plus sign as well, while negative
        // values bring their own minus.
        const double points = SkillModel::number(tc) * p + SkillModel::number(pp);
        const QString label = b.dict().get_text(QStringLiteral("label"), QStringLiteral("Bonus"));
        out << bonus_figures(label + QStringLiteral("  ") + (points >= 0.0 ? QStringLiteral("+") : QString()) +
                             SkillModel::_num(points, 6) + QStringLiteral(" stat points"));
    }
    return out;
}

// Returns progress within the current level as value and maximum. With levels[10] at 1000, 1250 XP
// and 150 still to go at level 10, the bar is 250 of 400. The maximum is at least 1, so a skill
// with no figures gives 0 of 1 and not an empty range. At the top level the bar is simply full.
QPair<double, double> UseText::bar(const SkillModel& m, const QString& id)
{
    const Dict row = m.use_row(id);
    const int level = m.use_level(id);
    if (level >= m.use_top()) return {1.0, 1.0};
    const Array levels = m.use_view().get_array(QStringLiteral("levels"));
    const double floor = level >= 0 && level < levels.size() ? SkillModel::number(levels[level]) : 0.0;
    const double gained = std::max(0.0, SkillModel::number(row.value(QStringLiteral("xp"))) - floor);
    return {gained, std::max(1.0, gained + SkillModel::number(row.value(QStringLiteral("next"))))};
}
