#pragma once
// What the chat dock shows of a channel: the channel table, the paragraphs built from the
// snapshot's chat rows (HTML made of escaped pieces only, with hover targets for the author and
// the player's own mentions), the rebuild stamp and the empty line. Pure: no widgets.

#include "engine/var.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class ChatLines {
public:
    ChatLines() = delete;

    static constexpr int SHOWN_MAX = 40;
    static constexpr int AVATAR_PX = 18;
    static constexpr int AVATAR_GAP = 6;
    static constexpr int LINE_MIN_W = 200;
    static constexpr int LINE_GAP = 3;
    // The text of a line with an avatar starts this far in.
    static constexpr int INDENT = AVATAR_PX + AVATAR_GAP;

    // Hover target kinds; a target's link is the kind, ":" and its index in the paragraph.
    static inline const QString AUTHOR = QStringLiteral("chat-author");
    static inline const QString SELF = QStringLiteral("chat-self");

    // The channel keys in tab order.
    static const QStringList& keys();
    // A key's shown name (the tab title); a key outside the table capitalised.
    static QString channel_name(const QString& key);
    // The author colour of other pilots' lines in a channel.
    static QColor channel_colour(const QString& key);

    // Text made safe for rich text: every character that opens markup or an entity is
    // escaped, white space kept as typed; nothing is removed or shortened.
    static QString escape(const QString& text);
    // ASCII letters, digits, "_" and "-".
    static bool name_char(QChar c);
    // The player's own mentions in a text ("@" and the name, any case, not inside a longer
    // name): (start, length) pairs in order; none for an empty name.
    static QList<QPair<int, int>> mentions(const QString& text, const QString& me);

    // One shown row.
    struct Para {
        QString html;
        bool system = false;
        bool avatar = false;     // drawn at the top-left, the text indented
        engine::Var look;        // the author's avatar look
        QString author;
        engine::Dict card;       // identity card data; empty when the row offers none
        engine::Dict menu;       // pilot menu data (from, id, text); empty when none
    };
    // The paragraph of a row. cards: identity cards are on (new look, not a phone).
    static Para paragraph(const engine::Dict& row, const QString& channel, const QString& me, bool cards, bool new_look,
                          int label_px, int body_px);
    // The rows shown: the last SHOWN_MAX dictionaries of the list.
    static engine::Array shown_rows(const engine::Array& rows);
    // The rebuild stamp of a channel's rows.
    static QString stamp(const QString& channel, const engine::Array& rows, const QString& me, bool cards);
    // "Nothing in %s chat yet. Type below to start it."
    static QString empty_text(const QString& channel);
    // The highest `id` among a channel's rows, 0 for none.
    static qint64 newest_id(const engine::Array& rows);
};
