/*
 * Boils the open rolls and prompts down to one question with its line, tip and answers. choose()
 * takes the first live row of each list, compares their seconds and builds the answers through
 * pick() for a roll or choice() for a prompt, while tail() counts the rows left out. A row is live
 * when its `left` is a number of 0 or more. No state is kept between calls.
 */
#include "chat/loot_question.h"

#include "kit/kit.h"

#include <QStringList>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A missing or non-numeric `left` makes a row not live; 0 still counts, so a question stays up
// through its last second.
bool live(const Dict& row)
{
    const Var& left = row.value(QStringLiteral("left"));
    return left.is_number() && left.to_float() >= 0.0;
}

}  // namespace

// The list's order decides, not the seconds: live rows with 20 and then 5 left give the one with
// 20.
Dict LootQuestion::first_shown(const Array& rows)
{
    for (const Var& v : rows)
        if (v.is_dict() && live(v.dict())) return v.dict();
    return {};
}

QString LootQuestion::mode_prefix(const QString& mode)
{
    if (mode == QLatin1String("need_greed")) return QStringLiteral("Need or greed");
    if (mode == QLatin1String("round_robin")) return QStringLiteral("Round robin");
    return QStringLiteral("Loot");
}

// Empty parts are dropped and the rest of a word is lowered, so "ROUND__robin" gives "Round
// Robin".
QString LootQuestion::words(const QString& key)
{
    QStringList out;
    for (const QString& w : key.split(QLatin1Char('_'), Qt::SkipEmptyParts))
        out << w.left(1).toUpper() + w.mid(1).toLower();
    return out.join(QLatin1Char(' '));
}

// A number goes through an integer, so it shows no decimals; a value of another type gives an
// empty id.
QString LootQuestion::id_text(const Var& id)
{
    if (id.is_text()) return id.text();
    if (id.is_number()) return QString::number(id.to_int());
    return QString();
}

QString LootQuestion::tail(const Array& rolls, const Array& prompts, const Dict& shown)
{
    // Rolls that are not live count as waiting, but a prompt counts as more whatever its `left`.
    // With one live roll shown, another live roll, one roll without `left` and one prompt, the
    // tail reads 2 more and 1 waiting.
    qint64 more = 0, waiting = 0;
    for (const Var& v : rolls) {
        if (!v.is_dict() || v.dict().same(shown)) continue;
        if (live(v.dict())) ++more;
        else ++waiting;
    }
    for (const Var& v : prompts)
        if (v.is_dict() && !v.dict().same(shown)) ++more;
    QString t;
    if (more > 0) t += QStringLiteral(" \u00B7 %1 more after this").arg(more);
    if (waiting > 0) t += QStringLiteral(" \u00B7 %1 waiting in Fireteam chat").arg(waiting);
    return t;
}

LootQuestion::Answer LootQuestion::pick(const QString& key)
{
    Answer a;
    a.key = key;
    QString effect;
    if (key == QLatin1String("need")) {
        a.text = QStringLiteral("Need");
        a.primary = true;
        effect = QStringLiteral("rolls 1 to 100 against every other Need; a Need always beats a Greed.");
    } else if (key == QLatin1String("greed")) {
        a.text = QStringLiteral("Greed");
        effect = QStringLiteral("rolls 1 to 100 against every other Greed, only if nobody picks Need.");
    } else if (key == QLatin1String("take")) {
        a.text = QStringLiteral("Take");
        a.primary = true;
        effect = QStringLiteral("takes it: the item waits in the wreck, held for you for a short time.");
    } else if (key == QLatin1String("pass")) {
        a.text = QStringLiteral("Pass");
        effect = QStringLiteral("lets the others have it. No answer in time also counts as Pass.");
    } else {
        // A key not listed above still gets a usable button, named from the key itself.
        a.text = words(key);
        effect = QStringLiteral("answers the roll.");
    }
    a.tip = Kit::tip(a.text, effect);
    return a;
}

LootQuestion::Answer LootQuestion::choice(const Dict& choice, const QString& default_key, bool first)
{
    Answer a;
    a.key = choice.get_text(QStringLiteral("key"));
    a.text = choice.get_text(QStringLiteral("label"));
    if (a.text.isEmpty()) a.text = words(a.key);
    QString effect = choice.get_text(QStringLiteral("tip"));
    if (effect.isEmpty()) effect = QStringLiteral("answers the prompt.");
    // The empty check matters: a choice without a key would otherwise match a prompt without a
    // default and claim to be the timeout answer.
    if (!a.key.isEmpty() && a.key == default_key) effect += QStringLiteral(" No answer in time also counts as %1.").arg(a.text);
    a.tip = Kit::tip(a.text, effect);
    a.primary = first;
    return a;
}

LootQuestion::Shown LootQuestion::choose(const Array& rolls, const Array& prompts)
{
    Shown out;
    const Dict roll = first_shown(rolls);
    const Dict prompt = first_shown(prompts);
    // True as well when both rows are empty; the check on prompt further down then returns
    // Kind::None. The strict comparison gives a tie to the roll: 9 against 9 asks the roll, 8
    // against 9 asks the prompt.
    const bool use_prompt =
        roll.empty() || (!prompt.empty() && prompt.get_float(QStringLiteral("left")) < roll.get_float(QStringLiteral("left")));
    if (!use_prompt) {
        out.kind = Kind::Roll;
        out.id = id_text(roll.value(QStringLiteral("id")));
        out.text = QStringLiteral("%1 \u00B7 %2 (%3 s)")
                       .arg(mode_prefix(roll.get_text(QStringLiteral("mode"))), roll.get_text(QStringLiteral("label")))
                       .arg(roll.get_int(QStringLiteral("left"))) +
                   tail(rolls, prompts, roll);
        out.tip = out.text;
        for (const Var& p : roll.get_array(QStringLiteral("picks")))
            if (p.is_text()) out.answers << pick(p.text());
        return out;
    }
    if (prompt.empty()) return out;
    out.kind = Kind::Prompt;
    out.id = id_text(prompt.value(QStringLiteral("id")));
    const QString title = prompt.get_text(QStringLiteral("title"));
    const QString text = prompt.get_text(QStringLiteral("text"));
    out.text = QStringLiteral("%1 \u00B7 %2 (%3 s)").arg(title, text).arg(prompt.get_int(QStringLiteral("left"))) +
               tail(rolls, prompts, prompt);
    out.tip = title + QLatin1Char('\n') + text;
    const QString fallback = prompt.get_text(QStringLiteral("default"));
    // Being first goes with the place in the list, so a leading entry that is not a dictionary
    // uses it up and no button is primary. The cap counts accepted answers, not entries.
    bool first = true;
    for (const Var& c : prompt.get_array(QStringLiteral("choices"))) {
        if (out.answers.size() >= MAX_CHOICES) break;
        if (!c.is_dict()) {
            first = false;
            continue;
        }
        out.answers << choice(c.dict(), fallback, first);
        first = false;
    }
    return out;
}
