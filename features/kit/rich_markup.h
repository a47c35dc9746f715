#pragma once
// Turns the help panel's bracket markup into the HTML of a rich-text view. Known tags: [b], [/b],
// [color=rrggbb], [/color], [url=topic_id], [/url], [hr ...] and [lb] (a literal "["). Every other
// character is HTML-escaped, unknown tags show as written, and links only ever name help topics.

#include <QString>

class RichMarkup {
public:
    RichMarkup() = delete;

    static QString to_html(const QString& markup);
    // A topic id a link may name: lower-case letters, digits and underscores.
    static bool topic_id(const QString& id);
};
