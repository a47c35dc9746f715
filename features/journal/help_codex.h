#pragma once
// The help article's markup: bracket tags in topic bodies turned into the reader's rich text.
// Only [b], [color=], [size=], [url=topic] and the bracket escapes [lb] [rb] are read; anything
// else (another tag, a tag with a bad value, an unmatched end tag, any HTML) reaches the view as
// escaped text, so a body, which may come from the server, can never load a file or a page.
// A line holding one bold run (and at most one colon) is a heading; an empty line is a rule.

#include <QColor>
#include <QString>

class HelpCodex {
public:
    HelpCodex() = delete;

    // The scheme of topic links in the rich text: "topic:<id>".
    static inline const QString LINK_SCHEME = QStringLiteral("topic");
    static constexpr int TAG_PX_MIN = 6;
    static constexpr int TAG_PX_MAX = 64;

    struct Tones {
        QColor heading, bold, link, rule;
    };

    // The body as the view's rich text, headings set at heading_px.
    static QString article(const QString& body, int heading_px, const Tones& tones);
    // What a reader sees of the body: the tags read above removed, the escapes resolved.
    static QString plain(const QString& body);
    // Whether a line is a heading; its words (trimmed, without the colon) in words.
    static bool heading(const QString& line, QString* words = nullptr);
    // The topic id of a link target ("topic:tiers" -> "tiers"); "" for any other link.
    static QString topic_of(const QString& href);
};
