/*
 * Converts bracket markup to HTML in a single pass from left to right. At a "[" the text up to the
 * next "]" is compared with the known tags; a match writes its HTML and jumps past the bracket,
 * and anything else falls through to per-character escaping. Counters of open tags let a closing
 * tag through only when there is something to close, and supply the missing closers at the end of
 * the text.
 */
#include "kit/rich_markup.h"

#include <QRegularExpression>

// An empty id fails, as does one with capitals, so "[url=]" and "[url=Help]" are shown as written.
bool RichMarkup::topic_id(const QString& id)
{
    static const QRegularExpression re(QStringLiteral("^[a-z0-9_]{1,64}$"));
    return re.match(id).hasMatch();
}

QString RichMarkup::to_html(const QString& markup)
{
    // Two further hex digits are accepted but dropped: "color=#ff8800cc" gives ff8800.
    static const QRegularExpression colour(QStringLiteral("^color=#?([0-9a-fA-F]{6})(?:[0-9a-fA-F]{2})?$"));
    static const QRegularExpression rule_colour(QStringLiteral("color=#([0-9a-fA-F]{6})"));
    QString out;
    out.reserve(markup.size() + markup.size() / 4);
    int open_colours = 0, open_links = 0, open_bold = 0;
    qsizetype i = 0;
    while (i < markup.size()) {
        const QChar c = markup.at(i);
        if (c == u'[') {
            const qsizetype end = markup.indexOf(u']', i + 1);
            if (end > i) {
                const QString tag = markup.mid(i + 1, end - i - 1);
                bool known = true;
                if (tag == QLatin1String("lb")) {
                    out += QLatin1String("[");
                } else if (tag == QLatin1String("b")) {
                    out += QLatin1String("<b>");
                    ++open_bold;
                } else if (tag == QLatin1String("/b") && open_bold > 0) {
                    out += QLatin1String("</b>");
                    --open_bold;
                } else if (const auto m = colour.match(tag); m.hasMatch()) {
                    out += QStringLiteral("<span style=\"color:#%1\">").arg(m.captured(1));
                    ++open_colours;
                } else if (tag == QLatin1String("/color") && open_colours > 0) {
                    out += QLatin1String("</span>");
                    --open_colours;
                } else if (tag.startsWith(QLatin1String("url=")) && topic_id(tag.mid(4))) {
                    out += QStringLiteral("<a href=\"topic:%1\">").arg(tag.mid(4));
                    ++open_links;
                } else if (tag == QLatin1String("/url") && open_links > 0) {
                    out += QLatin1String("</a>");
                    --open_links;
                } else if (tag.startsWith(QLatin1String("hr"))) {
                    // Any tag starting with "hr" draws a rule, and its colour may stand anywhere
                    // in the tag after other attributes.
                    const auto m = rule_colour.match(tag);
                    const QString tone = m.hasMatch() ? m.captured(1) : QStringLiteral("425062");
                    out += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                                          "<td height=\"1\" bgcolor=\"#%1\"></td></tr></table>")
                               .arg(tone);
                } else {
                    // Only the "[" is then written and the scan moves on by one character, so a
                    // tag further in is still found: "[a[b]" gives "[a" followed by bold.
                    known = false;
                }
                if (known) {
                    i = end + 1;
                    continue;
                }
            }
        }
        if (c == u'\n') out += QLatin1String("<br>");
        else if (c == u'<') out += QLatin1String("&lt;");
        else if (c == u'>') out += QLatin1String("&gt;");
        else if (c == u'&') out += QLatin1String("&amp;");
        else if (c == u'"') out += QLatin1String("&quot;");
        else out += c;
        ++i;
    }
    while (open_links-- > 0) out += QLatin1String("</a>");
    while (open_colours-- > 0) out += QLatin1String("</span>");
    while (open_bold-- > 0) out += QLatin1String("</b>");
    return out;
}
