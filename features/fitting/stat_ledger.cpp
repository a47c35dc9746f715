#include "fitting/stat_ledger.h"

#include "fitting/change_chip.h"
#include "fitting/grid_meter.h"
#include "kit/kit.h"

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {
const QString K_ROWS = QStringLiteral("rows");
const QString K_REFUSAL = QStringLiteral("refusal");
}

const QStringList& StatLedger::GROUP_ORDER()
{
    static const QStringList order{"offense", "defense", "mobility", "sensors", "fitting", "utility"};
    return order;
}

QString StatLedger::group_name(const QString& key)
{
    static const QHash<QString, QString> names{{"offense", "Offense"}, {"defense", "Defense"}, {"mobility", "Mobility"},
                                               {"sensors", "Sensors"}, {"fitting", "Fitting"}, {"utility", "Utility"}};
    const auto it = names.constFind(key);
    if (it != names.constEnd()) return it.value();
    QStringList words = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString& w : words) w = w.left(1).toUpper() + w.mid(1);
    return words.join(QLatin1Char(' '));
}

QString StatLedger::cause_text(const QString& cause)
{
    if (cause == QLatin1String("set_lost")) return QStringLiteral("Faction set lost");
    if (cause == QLatin1String("set_gained")) return QStringLiteral("Faction set formed");
    if (cause == QLatin1String("first_of_kind")) return QStringLiteral("Only the first counts");
    return QString();
}

bool StatLedger::hard_code(const QString& code)
{
    static const QStringList hard{"illegal", "kind_fitted", "class_lock", "wrong_well", "no_well"};
    return hard.contains(code);
}

int StatLedger::direction(const QString& delta_text)
{
    const QString t = delta_text.trimmed();
    if (t.startsWith(QLatin1Char('+'))) return 1;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212))) return -1;
    return 0;
}

QString StatLedger::grouped(qint64 value)
{
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -quint64(value) : quint64(value));
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return negative ? QStringLiteral("-") + digits : digits;
}

QString StatLedger::chip_text(const QString& delta_text)
{
    const int dir = direction(delta_text);
    if (dir > 0) return delta_text + QLatin1Char(' ') + UP;
    if (dir < 0) return delta_text + QLatin1Char(' ') + DOWN;
    return delta_text;
}

ChangeChip* StatLedger::chip(const QString& delta_text, std::optional<bool> better, const QString& tip_text,
                             QWidget* parent)
{
    auto* c = new ChangeChip(chip_text(delta_text), better, parent);
    c->setObjectName(QStringLiteral("Delta"));
    if (delta_text.trimmed().isEmpty()) {
        c->setText(QString());
        c->setVisible(false);
        c->setProperty("chip_blank", true);
    }
    if (!tip_text.isEmpty()) c->setToolTip(tip_text);
    else c->setAttribute(Qt::WA_TransparentForMouseEvents);
    return c;
}

Array StatLedger::rows_of(const Dict& reply)
{
    Array out;
    for (const Var& r : reply.value(K_ROWS).array())
        if (r.is_dict()) out << r;
    return out;
}

bool StatLedger::has_rows(const Dict& reply) { return reply.value(K_ROWS).is_array(); }

QString StatLedger::refusal_code(const Dict& reply)
{
    const Var& r = reply.value(K_REFUSAL);
    return r.is_dict() ? r.get_text(QStringLiteral("code")) : QString();
}

QString StatLedger::refusal_text(const Dict& reply)
{
    const Var& r = reply.value(K_REFUSAL);
    if (r.is_dict()) return r.get_text(QStringLiteral("text"));
    if (rows_of(reply).isEmpty()) return reply.get_text(QStringLiteral("note"));
    return QString();
}

bool StatLedger::hard_refusal(const Dict& reply)
{
    const QString code = refusal_code(reply);
    if (hard_code(code)) return true;
    return code.isEmpty() && !refusal_text(reply).isEmpty();
}

QString StatLedger::verdict_word(const Dict& reply)
{
    const QString verdict = reply.get_text(QStringLiteral("verdict"));
    const bool exact = reply.get_bool(QStringLiteral("exact"));
    if (exact && verdict == QLatin1String("upgrade")) return QStringLiteral("Upgrade");
    if (exact && verdict == QLatin1String("downgrade")) return QStringLiteral("Downgrade");
    if (verdict == QLatin1String("none") && rows_of(reply).isEmpty()) return QStringLiteral("No change");
    return QStringLiteral("Mixed");
}

QString StatLedger::groups_line(const Array& groups)
{
    QStringList parts;
    for (const Var& g : groups) {
        if (!g.is_dict()) continue;
        QStringList counts;
        const qint64 better = g.get_int(QStringLiteral("better")), worse = g.get_int(QStringLiteral("worse"));
        if (better > 0) counts << QStringLiteral("%1 better").arg(better);
        if (worse > 0) counts << QStringLiteral("%1 worse").arg(worse);
        parts << group_name(g.get_text(QStringLiteral("group"))) + QStringLiteral(": ")
                     + (counts.isEmpty() ? QStringLiteral("no change") : counts.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral(" · "));
}

std::optional<bool> StatLedger::better_of(const Var& v)
{
    if (v.is_bool()) return v.to_bool();
    return std::nullopt;
}

QString StatLedger::spoken(const Dict& row)
{
    QStringList parts;
    const QString key = row.get_text(QStringLiteral("key"));
    parts << row.get_text(QStringLiteral("label"), key);
    parts << QStringLiteral("%1 to %2").arg(row.get_text(QStringLiteral("now_text")), row.get_text(QStringLiteral("after_text")));
    const QString delta = row.get_text(QStringLiteral("delta_text")).trimmed();
    if (!delta.isEmpty()) {
        const int dir = direction(delta);
        if (dir > 0) parts << QStringLiteral("up ") + delta.mid(1);
        else if (dir < 0) parts << QStringLiteral("down ") + delta.mid(1);
        else parts << delta;
    }
    const std::optional<bool> better = better_of(row.value(QStringLiteral("better")));
    if (better) parts << (*better ? QStringLiteral("better") : QStringLiteral("worse"));
    return parts.join(QStringLiteral(", "));
}

QString StatLedger::element_key(const QString& key)
{
    QString out = key;
    for (QChar& c : out)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) c = QLatin1Char('_');
    return out;
}

Dict StatLedger::commit_for(const Dict& reply, bool removing, qint64 scrip, const QString& item_name, const QString& out_name)
{
    const bool swap = reply.value(QStringLiteral("replaces")).is_dict();
    const QString verb = removing ? QStringLiteral("Remove") : swap ? QStringLiteral("Swap") : QStringLiteral("Fit");
    const QString does = removing ? QStringLiteral("sends %1 to the stash").arg(item_name)
                         : swap   ? QStringLiteral("%1 in, %2 to the stash")
                                      .arg(item_name, out_name.isEmpty() ? QStringLiteral("the fitted one") : out_name)
                                  : QStringLiteral("puts %1 on this ship").arg(item_name);
    const QString code = refusal_code(reply);
    const QString refused = refusal_text(reply);
    auto rec = [](int state, const QString& text, bool primary, bool enabled, const QString& tip) {
        return Dict{{"state", state}, {"text", text}, {"kind", primary ? "primary" : "quiet"}, {"enabled", enabled}, {"tip", tip}};
    };
    if (code == QLatin1String("illegal") || code == QLatin1String("class_lock") || (code.isEmpty() && !refused.isEmpty()))
        return rec(4, QStringLiteral("! ") + refused, false, false, Kit::tip(verb, refused));
    if (code == QLatin1String("wrong_well") || code == QLatin1String("no_well"))
        return rec(5, QStringLiteral("! Wrong well"), false, false, Kit::tip(verb, refused));
    if (code == QLatin1String("kind_fitted"))
        return rec(6, QStringLiteral("! ") + refused, false, false, Kit::tip(verb, refused));
    const Var& source = reply.value(QStringLiteral("source"));
    if (source.is_dict() && source.has(QStringLiteral("price")) && scrip >= 0) {
        const qint64 price = qint64(std::llround(source.get_float(QStringLiteral("price"))));
        if (price - scrip > 0)
            return rec(2, QStringLiteral("! Need %1 more").arg(grouped(price - scrip)), false, false,
                       Kit::tip(verb, QStringLiteral("costs %1 Scrip; you hold %2").arg(grouped(price), grouped(scrip))));
    }
    if (code == QLatin1String("over_grid")) {
        const Var& g = reply.value(QStringLiteral("grid"));
        const double over = GridMeter::over_by(g.is_dict() ? g.dict() : Dict());
        const QString text = over > 0 ? QStringLiteral("! %1 grid over").arg(GridMeter::number(over)) : QStringLiteral("! ") + refused;
        return rec(3, text, false, false, Kit::tip(verb, refused));
    }
    if (code == QLatin1String("not_docked"))
        return rec(8, QStringLiteral("! Dock at Haven to %1").arg(removing ? QStringLiteral("remove") : QStringLiteral("fit")), false,
                   false, Kit::tip(verb, refused));
    const Var& no_effect = reply.value(QStringLiteral("no_effect"));
    if (no_effect.is_dict()) {
        QString rule = no_effect.get_text(QStringLiteral("rule"));
        if (rule.endsWith(QLatin1Char('.'))) rule.chop(1);
        return rec(6, QStringLiteral("Fit anyway"), false, true, Kit::tip(QStringLiteral("Fit anyway"), rule + QStringLiteral("; ") + does));
    }
    if (rows_of(reply).isEmpty()) {
        const QString words = removing ? verb : QStringLiteral("Fit anyway");
        return rec(7, words, false, true, Kit::tip(words, QStringLiteral("no change to this ship; ") + does));
    }
    const QString word = verdict_word(reply);
    if (word == QLatin1String("Upgrade")) return rec(9, verb, true, true, Kit::tip(verb, does));
    if (word == QLatin1String("Downgrade"))
        return rec(10, QStringLiteral("! ") + verb, false, true, Kit::tip(verb, QStringLiteral("every change is worse; ") + does));
    return rec(11, verb, true, true, Kit::tip(verb, does));
}
