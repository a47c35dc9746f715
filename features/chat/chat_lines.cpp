#include "chat/chat_lines.h"

#include "engine/json.h"
#include "kit/palette.h"

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

struct Tab {
    const char* key;
    const char* title;
};

constexpr Tab TABS[] = {{"layer", "Region"}, {"charter", "Charter"}, {"fireteam", "Fireteam"},
                        {"market", "Market"}, {"global", "Global"}};

QString span(const QString& inner, const QColor& colour, int px = 0)
{
    QString style = QStringLiteral("color:%1;").arg(colour.name());
    if (px > 0) style += QStringLiteral("font-size:%1px;").arg(px);
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, inner);
}

// A hover target: drawn like the text around it, not underlined.
QString target(const QString& kind, int index, const QString& inner, const QColor& colour)
{
    return QStringLiteral("<a href=\"%1:%2\" style=\"color:%3;text-decoration:none;\">%4</a>")
        .arg(kind)
        .arg(index)
        .arg(colour.name(), inner);
}

}  // namespace

const QStringList& ChatLines::keys()
{
    static const QStringList k = [] {
        QStringList out;
        for (const Tab& t : TABS) out << QString::fromLatin1(t.key);
        return out;
    }();
    return k;
}

QString ChatLines::channel_name(const QString& key)
{
    for (const Tab& t : TABS)
        if (key == QLatin1String(t.key)) return QString::fromLatin1(t.title);
    return key.left(1).toUpper() + key.mid(1);
}

QColor ChatLines::channel_colour(const QString& key)
{
    if (key == QLatin1String("layer")) return Pal::SEA;
    if (key == QLatin1String("charter")) return Pal::AZURE;
    if (key == QLatin1String("fireteam")) return Pal::relation(QStringLiteral("fireteam"));
    if (key == QLatin1String("market")) return Pal::INK_300;
    return Pal::INK_200;
}

QString ChatLines::escape(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        case '\n': out += QLatin1String("<br/>"); break;
        case '\r': break;
        default: out += c;
        }
    }
    return out;
}

bool ChatLines::name_char(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
}

QList<QPair<int, int>> ChatLines::mentions(const QString& text, const QString& me)
{
    QList<QPair<int, int>> out;
    if (me.isEmpty()) return out;
    const QString mark = QLatin1Char('@') + me;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(mark, from, Qt::CaseInsensitive);
        if (at < 0) break;
        const qsizetype end = at + mark.size();
        const bool before_ok = at == 0 || !name_char(text.at(at - 1));
        const bool after_ok = end >= text.size() || !name_char(text.at(end));
        if (before_ok && after_ok) {
            out.append({int(at), int(mark.size())});
            from = end;
        } else {
            from = at + 1;
        }
    }
    return out;
}

ChatLines::Para ChatLines::paragraph(const Dict& row, const QString& channel, const QString& me, bool cards,
                                     bool new_look, int label_px, int body_px)
{
    Para p;
    const QString author = row.get_text(QStringLiteral("from"));
    const QString text = row.get_text(QStringLiteral("text"));
    const qint64 id = row.get_int(QStringLiteral("id"));
    const bool dev = row.get_bool(QStringLiteral("dev"));
    p.system = row.get_bool(QStringLiteral("system"));
    p.author = author;
    p.look = row.value(QStringLiteral("avatar"));
    const QColor dim = new_look ? QColor(Pal::NEW_DIM) : Pal::INK_300;
    const QColor mid = new_look ? QColor(Pal::NEW_MID) : Pal::INK_200;
    QColor colour = author == me && !me.isEmpty() ? QColor(Pal::SEA) : channel_colour(channel);
    if (dev) colour = Pal::PEARL;
    if (p.system) colour = Pal::NOTICE;

    const bool card = cards && id > 0 && !p.system && !author.isEmpty();
    QString who = escape(author);
    if (card) who = target(AUTHOR, 0, who, colour);
    QString name = QStringLiteral("<b>%1</b>").arg(span(who, colour));
    if (dev) name += span(QStringLiteral("<b>%1</b>").arg(escape(QStringLiteral(" [DEV]"))), colour);

    QString said;
    if (card) {
        int from = 0, index = 0;
        for (const auto& [at, length] : mentions(text, me)) {
            said += escape(text.mid(from, at - from));
            said += target(SELF, index++, escape(text.mid(at, length)), mid);
            from = at + length;
        }
        said += escape(text.mid(from));
    } else {
        said = escape(text);
    }

    const QString gap = QStringLiteral("&nbsp;&nbsp;");
    p.html = span(escape(row.get_text(QStringLiteral("at"))), dim, label_px) + gap + name + gap +
             QStringLiteral("<span style=\"color:%1;font-size:%2px;white-space:pre-wrap;\">%3</span>")
                 .arg(mid.name())
                 .arg(body_px)
                 .arg(said);
    p.avatar = !p.system;
    if (card)
        p.card = Dict{{"channel", channel}, {"id", id}, {"author", author}, {"viewer", me}, {"avatar", p.look}};
    if (!p.system && (author != me || me.isEmpty()) && !author.isEmpty())
        p.menu = Dict{{"from", author}, {"id", id}, {"text", text}};
    return p;
}

Array ChatLines::shown_rows(const Array& rows)
{
    Array out;
    for (qsizetype i = rows.size() - 1; i >= 0 && out.size() < SHOWN_MAX; --i)
        if (rows.at(i).is_dict()) out.prepend(rows.at(i));
    return out;
}

QString ChatLines::stamp(const QString& channel, const Array& rows, const QString& me, bool cards)
{
    return channel + QLatin1Char('\x1f') + engine::json::write_text(Var(rows)) + QLatin1Char('\x1f') +
           (cards ? me : QString()) + QLatin1Char('\x1f') + (cards ? QLatin1Char('1') : QLatin1Char('0'));
}

QString ChatLines::empty_text(const QString& channel)
{
    return QStringLiteral("Nothing in %1 chat yet. Type below to start it.").arg(channel_name(channel));
}

qint64 ChatLines::newest_id(const Array& rows)
{
    qint64 best = 0;
    for (const Var& r : rows)
        if (r.is_dict()) best = std::max(best, r.dict().get_int(QStringLiteral("id")));
    return best;
}
