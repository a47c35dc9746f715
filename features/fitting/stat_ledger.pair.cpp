#include "fitting/stat_ledger.h"

#include "art/module_card.h"

#include <QRegularExpression>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {
const QString K_KEY = QStringLiteral("key");
const QString K_NOW = QStringLiteral("now_text");
const QString K_AFTER = QStringLiteral("after_text");

// A value text as a whole number of steps of 10^-places; false when it is no number or too long.
struct Steps {
    bool ok = false;
    QString whole;
    QString fraction;
    bool negative = false;
};

Steps read_number(const QString& text)
{
    QString s = text;
    s.replace(QChar(0x2212), QLatin1Char('-'));
    s.remove(QLatin1Char('+'));
    s.remove(QStringLiteral(" pts"));
    s.remove(QStringLiteral(" s"));
    s.remove(QLatin1Char('%'));
    s.remove(QLatin1Char(','));
    s = s.trimmed();
    static const QRegularExpression number(QStringLiteral("^(-?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = number.match(s);
    Steps out;
    if (!m.hasMatch()) return out;
    out.negative = !m.captured(1).isEmpty();
    out.whole = m.captured(2);
    out.fraction = m.captured(3);
    if (out.whole.isEmpty() && out.fraction.isEmpty()) return out;
    out.ok = true;
    return out;
}

// The steps of a read number at a precision; false when it would not fit 18 digits.
bool steps_at(const Steps& n, int places, qint64* value)
{
    QString digits = n.whole + n.fraction.leftJustified(places, QLatin1Char('0'));
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    if (digits.isEmpty()) digits = QStringLiteral("0");
    if (digits.size() > 18) return false;
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    if (!ok) return false;
    *value = n.negative ? -v : v;
    return true;
}
}

QString StatLedger::diff_text(const QString& a_text, const QString& b_text)
{
    const Steps a = read_number(a_text), b = read_number(b_text);
    if (!a.ok || !b.ok) return QString();
    const int places = int(std::max(a.fraction.size(), b.fraction.size()));
    if (places > 9) return QString();
    qint64 av = 0, bv = 0;
    if (!steps_at(a, places, &av) || !steps_at(b, places, &bv)) return QString();
    const qint64 diff = bv - av;
    if (diff == 0) return QString();
    const quint64 abs = diff < 0 ? quint64(-diff) : quint64(diff);
    quint64 scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    QString text = QString::number(abs / scale);
    if (places > 0) text += QLatin1Char('.') + QString::number(abs % scale).rightJustified(places, QLatin1Char('0'));
    const QString trimmed = a_text.trimmed();
    const QString unit = trimmed.endsWith(QLatin1Char('%')) ? QStringLiteral(" pts")
                         : trimmed.endsWith(QStringLiteral(" s")) ? QStringLiteral(" s")
                                                                  : QString();
    return (diff > 0 ? QStringLiteral("+") : QString(QChar(0x2212))) + text + unit;
}

std::optional<bool> StatLedger::pair_better(const QString& key, const QString& diff, const Array& sent, const Dict& meta)
{
    const int dir = direction(diff);
    if (dir == 0) return std::nullopt;
    const QString way = meta.value(key).get_text(QStringLiteral("better"));
    if (way == QLatin1String("higher")) return dir > 0;
    if (way == QLatin1String("lower")) return dir < 0;
    for (const Var& row : sent) {
        const int d = direction(row.get_text(QStringLiteral("delta_text")));
        const std::optional<bool> b = better_of(row.get(QStringLiteral("better")));
        if (d == 0 || !b) continue;
        return (dir == d) == *b;
    }
    return std::nullopt;
}

Array StatLedger::pair_rows(const Dict& a, const Dict& b)
{
    const Array a_rows = rows_of(a), b_rows = rows_of(b);
    QHash<QString, Dict> a_by, b_by;
    QStringList order;
    for (const Var& r : a_rows) {
        const QString k = r.get_text(K_KEY);
        if (!a_by.contains(k)) {
            a_by.insert(k, r.dict());
            order << k;
        }
    }
    int cursor = -1;
    for (const Var& r : b_rows) {
        const QString k = r.get_text(K_KEY);
        if (!b_by.contains(k)) b_by.insert(k, r.dict());
        const int at = int(order.indexOf(k));
        if (at >= 0) {
            cursor = at;
        } else {
            order.insert(cursor + 1, k);
            cursor += 1;
        }
    }
    const Dict meta = ModuleCard::stat_meta();
    Array made;
    QStringList groups;
    for (const QString& k : order) {
        const Dict ar = a_by.value(k), br = b_by.value(k);
        const QString a_val = ar.contains(K_AFTER) ? ar.get_text(K_AFTER) : br.get_text(K_NOW);
        const QString b_val = br.contains(K_AFTER) ? br.get_text(K_AFTER) : ar.get_text(K_NOW);
        const Dict& src = ar.empty() ? br : ar;
        const QString diff = diff_text(a_val, b_val);
        const std::optional<bool> better = pair_better(k, diff, Array{Var(ar), Var(br)}, meta);
        made << Var(Dict{{"key", k},
                         {"label", src.get_text(QStringLiteral("label"), k)},
                         {"group", src.get_text(QStringLiteral("group"))},
                         {"a_text", a_val},
                         {"b_text", b_val},
                         {"diff_text", diff},
                         {"better", better ? Var(*better) : Var()}});
    }
    Array out;
    for (const QString& g : GROUP_ORDER())
        for (const Var& r : made)
            if (r.get_text(QStringLiteral("group")) == g) out << r;
    for (const Var& r : made)
        if (!GROUP_ORDER().contains(r.get_text(QStringLiteral("group")))) out << r;
    return out;
}

Array StatLedger::pair_groups(const Array& rows)
{
    QStringList order;
    QHash<QString, QPair<int, int>> counts;
    for (const Var& r : rows) {
        const QString g = r.get_text(QStringLiteral("group"));
        if (!counts.contains(g)) {
            order << g;
            counts.insert(g, {0, 0});
        }
        const std::optional<bool> b = better_of(r.get(QStringLiteral("better")));
        if (b && *b) counts[g].first++;
        else if (b) counts[g].second++;
    }
    Array out;
    for (const QString& g : order) out << Var(Dict{{"group", g}, {"better", counts[g].first}, {"worse", counts[g].second}});
    return out;
}

std::optional<bool> StatLedger::pair_better(const QString& key, const QString& diff, const Array& sent)
{
    return pair_better(key, diff, sent, ModuleCard::stat_meta());
}
