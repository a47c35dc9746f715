/*
 * Turns a topic body's bracket tags into rich text, and separately into the plain text a reader
 * sees. Both conversions take one line at a time through the same tokenizer, which has already
 * turned refused or unknown tags into ordinary text. Both keep a stack of open tags that carries
 * over from line to line and lets an end tag close only the innermost one, so a change to that
 * rule has to be made in both. Topic links are written with a scheme of their own, which topic_of
 * reads back when a link is pressed.
 */
#include "journal/help_codex.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {

// For an Open or Close token, text keeps the tag as it was typed, so an end tag that matches
// nothing can still be shown word for word.
struct Token {
    enum Kind { Text, Open, Close } kind = Text;
    QString tag;    // b, color, size, url
    QString value;  // the open tag's value, checked
    QString text;   // what the token reads as text
};

// Decides whether an open tag counts as a tag at all. A null value means the tag had no equals
// sign, which is the one form b accepts; an unknown tag name falls through to false.
bool good_value(const QString& tag, const QString& value)
{
    static const QRegularExpression id(QStringLiteral("^[a-z0-9_]{1,64}$"));
    static const QRegularExpression hex(QStringLiteral("^#(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
    static const QRegularExpression name(QStringLiteral("^[a-z]{3,20}$"));
    if (tag == u"b") return value.isNull();
    if (tag == u"url") return id.match(value).hasMatch();
    // The pattern limits the spelling and QColor then decides whether the colour exists, so a
    // made-up name such as "bluish" passes the first test and fails the second.
    if (tag == u"color") return (hex.match(value).hasMatch() || name.match(value).hasMatch()) && QColor(value).isValid();
    if (tag == u"size") {
        bool ok = false;
        const int px = value.toInt(&ok);
        return ok && px >= HelpCodex::TAG_PX_MIN && px <= HelpCodex::TAG_PX_MAX;
    }
    return false;
}

// One line cut into text runs and the tags read; anything else is text.
QList<Token> tokens(const QString& line)
{
    // Names run to 8 letters and values to 80 characters, and a value can't hold a bracket, so a
    // tag ends at its first closing bracket.
    static const QRegularExpression tag(QStringLiteral("\\[(/?)([a-z]{1,8})(?:=([^\\[\\]\\n]{0,80}))?\\]"));
    QList<Token> out;
    QString text;
    const auto flush = [&] {
        if (!text.isEmpty()) out.append(Token{Token::Text, {}, {}, text});
        text.clear();
    };
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] != u'[') {
            text += line[i++];
            continue;
        }
        // The match has to start exactly at i. In "[x[b]" the first bracket fails and becomes
        // text, x follows as text, and then "[b]" is read as a tag.
        const QRegularExpressionMatch m = tag.match(line, i, QRegularExpression::NormalMatch,
                                                    QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            text += line[i++];
            continue;
        }
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2);
        const QString value = m.captured(3);
        // Tells "[url=]" from "[url]": the captured value is empty in both, but the group has a
        // start position only when the equals sign was there.
        const bool valued = m.capturedStart(3) >= 0;
        // The escaped bracket goes straight into the text run and is not scanned again, so
        // "[lb]b]" reads as the text "[b]" and opens nothing.
        if (!closing && !valued && (name == u"lb" || name == u"rb")) {
            text += name == u"lb" ? u'[' : u']';
        } else if (closing && !valued && (name == u"b" || name == u"color" || name == u"size" || name == u"url")) {
            flush();
            out.append(Token{Token::Close, name, {}, m.captured(0)});
        } else if (!closing && good_value(name, valued ? value : QString())) {
            flush();
            out.append(Token{Token::Open, name, value, m.captured(0)});
        } else {
            text += m.captured(0);
        }
        i = m.capturedEnd(0);
    }
    flush();
    return out;
}

// Expects a token that good_value accepted: the number and colour are parsed without another
// check, and the url id goes into the attribute unescaped because it holds only lower-case
// letters, digits and underscores.
QString opening(const Token& t, const HelpCodex::Tones& tones)
{
    if (t.tag == u"b") return QStringLiteral("<b><span style=\"color:%1\">").arg(tones.bold.name());
    if (t.tag == u"color") return QStringLiteral("<span style=\"color:%1\">").arg(QColor(t.value).name(QColor::HexArgb));
    if (t.tag == u"size") return QStringLiteral("<span style=\"font-size:%1px\">").arg(t.value.toInt());
    return QStringLiteral("<a href=\"%1:%2\" style=\"color:%3; text-decoration:none\">")
        .arg(HelpCodex::LINK_SCHEME, t.value, tones.link.name());
}

// Has to mirror opening: b opens two elements, so it closes two, inner one first, while color and
// size share the plain span.
QString closing(const QString& tag)
{
    if (tag == u"b") return QStringLiteral("</span></b>");
    if (tag == u"url") return QStringLiteral("</a>");
    return QStringLiteral("</span>");
}

// A line as rich text; the tags still open at its end are closed there and carried on into the
// next line.
QString line_html(const QString& line, QList<Token>& open, const HelpCodex::Tones& tones)
{
    QString out;
    // Tags left open by the line before are opened again here, so each line's markup is complete
    // in itself and can be joined with breaks or rules.
    for (const Token& t : open) out += opening(t, tones);
    for (const Token& t : tokens(line)) {
        if (t.kind == Token::Text) {
            out += t.text.toHtmlEscaped();
        } else if (t.kind == Token::Open) {
            open.append(t);
            // Only the innermost tag can be closed. In "[b]a[color=red]b[/b]" the color is
            // innermost, so "[/b]" is shown as text and both tags stay open.
            out += opening(t, tones);
        } else if (!open.isEmpty() && open.last().tag == t.tag) {
            open.removeLast();
            out += closing(t.tag);
        } else {
            out += t.text.toHtmlEscaped();
        }
    }
    // Closes from the innermost outwards but leaves the stack as it is, which is how the next line
    // knows what to open again.
    for (qsizetype i = open.size() - 1; i >= 0; --i) out += closing(open[i].tag);
    return out;
}

}  // namespace

// The words may hold no brackets, so a bold run with another tag or an escape inside is an
// ordinary line. "[b] Tiers [/b]:" gives "Tiers"; when the result is false, words is left
// untouched.
bool HelpCodex::heading(const QString& line, QString* words)
{
    static const QRegularExpression run(QStringLiteral("^\\[b\\]([^\\[\\]]*)\\[/b\\]:?$"));
    const QRegularExpressionMatch m = run.match(line.trimmed());
    if (!m.hasMatch() || m.captured(1).trimmed().isEmpty()) return false;
    if (words) *words = m.captured(1).trimmed();
    return true;
}

QString HelpCodex::article(const QString& body, int heading_px, const Tones& tones)
{
    QStringList lines;
    QList<Token> open;
    const QStringList source = body.split(u'\n');
    for (qsizetype i = 0; i < source.size(); ++i) {
        QString words;
        // A line inside a tag carried over from above is never taken as a heading, since that
        // would drop the open tag's styling for the line.
        if (open.isEmpty() && heading(source[i], &words)) {
            if (i > 0) lines << QStringLiteral("<span style=\"font-size:6px\">&nbsp;</span>");
            // The words are upper-cased before escaping, as the other order would turn "&amp;"
            // into "&AMP;". They are also filled in last, so a percent sign with a digit in them
            // isn't taken for a placeholder.
            lines << QStringLiteral("<b><span style=\"color:%1; font-size:%2px\">%3</span></b>")
                         .arg(tones.heading.name())
                         .arg(heading_px)
                         .arg(words.toUpper().toHtmlEscaped());
            continue;
        }
        lines << line_html(source[i], open, tones);
    }
    const QString rule =
        QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr><td height=\"1\" "
                       "bgcolor=\"%1\"></td></tr></table>")
            .arg(tones.rule.name());
    QString joined = lines.join(u'\n');
    // Each empty line (two line feeds in a row, taken left to right) is a rule.
    joined.replace(QStringLiteral("\n\n"), QStringLiteral("\x01"));
    // Pairs of line feeds have to be replaced before single ones, or none would be left to find.
    // "a\n\nb" becomes a, rule, b with no extra break, while a third feed in a row adds one break
    // after the rule.
    joined.replace(u'\n', QStringLiteral("<br>"));
    joined.replace(u'\x01', rule);
    return joined;
}

// Follows the same matching as line_html but writes no markup, so "[b]Tiers[/b] [lb]x[rb]" gives
// "Tiers [x]". A heading keeps its own letter case and its colon here.
QString HelpCodex::plain(const QString& body)
{
    QStringList lines;
    QStringList open;
    for (const QString& line : body.split(u'\n')) {
        QString out;
        for (const Token& t : tokens(line)) {
            if (t.kind == Token::Text) {
                out += t.text;
            } else if (t.kind == Token::Open) {
                open << t.tag;
            } else if (!open.isEmpty() && open.last() == t.tag) {
                open.removeLast();
            } else {
                out += t.text;  // an end tag with nothing to end shows as it is
            }
        }
        lines << out;
    }
    return lines.join(u'\n');
}

QString HelpCodex::topic_of(const QString& href)
{
    const QUrl url(href);
    if (url.scheme() != LINK_SCHEME) return {};
    const QString id = url.path();
    static const QRegularExpression good(QStringLiteral("^[a-z0-9_]{1,64}$"));
    return good.match(id).hasMatch() ? id : QString();
}
