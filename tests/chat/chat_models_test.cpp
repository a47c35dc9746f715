// The chat folder's rules without its widgets: unread marks, what a line shows (escaped,
// mentions, avatars, menus), where the dock stands, the pilot menu's press rule and the quote,
// the roster's controls and texts, the calls row's words and gating, the loot question, the
// wreck rules and the report image's preparation.

#include "chat/call_words.h"
#include "chat/chat_lines.h"
#include "chat/chat_place.h"
#include "chat/chat_unread.h"
#include "chat/fireteam_roster.h"
#include "chat/loot_question.h"
#include "chat/pilot_safety.h"
#include "chat/report_shot.h"
#include "chat/roster_words.h"
#include "chat/wreck_rules.h"
#include "engine/json.h"

#include <QBuffer>
#include <QImageWriter>
#include <QMouseEvent>
#include <QTextDocument>
#include <QtTest>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Builds one chat row in the shape the snapshot uses. Keys in `more` go in last, so a test can add
// flags such as `system` or `dev` without spelling out the whole row.
Dict line(qint64 id, const QString& from, const QString& text, const Dict& more = {})
{
    Dict d{{"id", id}, {"from", from}, {"text", text}, {"at", "12:00"}};
    for (const auto& [k, v] : more) d.insert(k, v);
    return d;
}

// What a paragraph reads as once Qt has laid out its rich text.
QString shown(const ChatLines::Para& p)
{
    // Qt's own rich text engine does the reading, so markup that slipped through unescaped would
    // vanish or change here instead of appearing as typed. Non-breaking spaces come back as plain
    // blanks, which lets the checks compare against the typed text.
    QTextDocument doc;
    doc.setHtml(p.html);
    return doc.toPlainText();
}

// A PNG of flat 10 x 10 blocks: a smooth gradient with noise between blocks.
QByteArray blocky_png(int w, int h)
{
    // RGB32 has no alpha channel, so `setPixel` stores the colour as it is.
    QImage picture(w, h, QImage::Format_RGB32);
    // The fixed seed gives the same picture on every run, so the size of its encoded bytes does
    // not wander between runs.
    quint32 seed = 7;
    for (int by = 0; by < h; by += 10)
        for (int bx = 0; bx < w; bx += 10) {
            // Unsigned arithmetic wraps modulo 2^32 by definition, which this generator relies on.
            seed = seed * 1664525u + 1013904223u;
            // The shift by 27 leaves the top five bits, so the noise lies in 0 to 31.
            const int noise = int(seed >> 27);
            // The modulo keeps each channel in the 0 to 255 that QColor accepts. For w = 2400 and
            // bx = 2390 the gradient gives 253; with noise 31 that is 284, which wraps to 28.
            const QColor c((bx * 255 / w + noise) % 256, (by * 255 / h + noise) % 256, (bx + by + noise) % 256);
            // The `std::min` bounds clip the last row and column of blocks when the size is not a
            // multiple of 10; without them `setPixel` would be called outside the picture.
            for (int y = by; y < std::min(h, by + 10); ++y)
                for (int x = bx; x < std::min(w, bx + 10); ++x) picture.setPixel(x, y, c.rgb());
        }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    picture.save(&buf, "PNG");
    return bytes;
}

// Encodes in memory through the named Qt format. The picture is written with the format given here
// and no file name is involved, so the tests know which signature the bytes carry.
QByteArray encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    picture.save(&buf, format);
    return bytes;
}

// CRC-32 as PNG chunks use it, one bit at a time with the reflected polynomial. `png_claiming`
// needs it to sign the header it changes.
quint32 crc32(const QByteArray& data)
{
    quint32 c = 0xffffffffu;
    for (const char ch : data) {
        // The cast to `quint8` matters where `char` is signed: a byte of 0x80 or more would
        // otherwise be sign-extended and flip the upper 24 bits of the sum.
        c ^= quint8(ch);
        // `0u - (c & 1u)` is all ones when the low bit is set and zero when it is not, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// A tiny but valid PNG whose header claims w x h pixels.
QByteArray png_claiming(quint32 w, quint32 h)
{
    // A real 4 x 4 picture supplies valid chunks. Afterwards the header's size fields and checksum
    // are replaced, so the pixel data stays tiny whatever size is claimed.
    QByteArray png = encoded(QImage(4, 4, QImage::Format_RGB32), "PNG");
    // The IHDR chunk starts at byte 8: length (4), "IHDR" (4), width, height, ... then its CRC.
    auto put32 = [&](int at, quint32 v) {
        // PNG stores numbers with the highest byte first. For 30000, which is 0x7530, the four
        // bytes written are 00 00 75 30.
        for (int i = 0; i < 4; ++i) png[at + i] = char((v >> (24 - 8 * i)) & 0xff);
    };
    // Width sits at 16: 8 bytes of signature, 4 of length and 4 of chunk type. Height follows at
    // 20.
    put32(16, w);
    put32(20, h);
    // The checksum covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and is
    // stored right behind them at 29. It has to be computed after both sizes are written, or a
    // reader that checks it would reject the header for a reason the test does not mean.
    put32(29, crc32(png.mid(12, 17)));
    return png;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in `_data` fills the table for the slot
// of the same name, which then runs once per row and reads its columns with QFETCH. A column's
// name and type must therefore match in both places. Expected values are written out by hand, so a
// changed rule in the chat code shows up as a failing row.
class ChatModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---------------------------------------------------------------- unread marks

    void unread_through_one_snapshot_sequence()
    {
        // One object lives through the whole sequence, and every step builds on what the earlier
        // `take` calls have seen. Moving or removing a step changes the counts expected further
        // down.
        ChatUnread u;
        const QString me = QStringLiteral("Vessa");
        // Ids are kept apart by channel here: `layer` starts at 1 and 2, `market` at 5.
        Dict chat{{"layer", Array{line(1, "Kite", "hi"), line(2, "Moth", "yo")}}, {"market", Array{line(5, "Kite", "wts")}}};
        // The first snapshot counts nothing and is silent.
        QVERIFY(!u.take(chat, me, "layer", false));
        // Three lines were already there, yet nothing is unread: history from before the first
        // snapshot must not greet the player as new.
        QCOMPARE(u.total(), 0);
        // Another pilot's line in a closed dock counts once and sounds; the same snapshot
        // again adds nothing.
        chat.insert("layer", Array{line(1, "Kite", "hi"), line(2, "Moth", "yo"), line(3, "Kite", "again")});
        // Ids 1 and 2 were in the first snapshot, so of the three rows only id 3 is new. The
        // result of `take` tells whether to sound; the counts are kept separately.
        QVERIFY(u.take(chat, me, "layer", false));
        QCOMPARE(u.count("layer"), 1);
        // Snapshots repeat rows that were already delivered, so taking one twice must neither
        // sound nor count again.
        QVERIFY(!u.take(chat, me, "layer", false));
        QCOMPARE(u.count("layer"), 1);
        // The player's own line: nothing.
        chat.insert("market", Array{line(5, "Kite", "wts"), line(6, me, "wtb")});
        // Id 6 is new, but its author equals `me`. It leaves both the sound and the count
        // untouched.
        QVERIFY(!u.take(chat, me, "layer", false));
        QCOMPARE(u.count("market"), 0);
        // A channel seen first later (absent before counts as seen empty): a new line counts.
        chat.insert("global", Array{line(9, "Kite", "hello all")});
        // Unlike the very first snapshot, a channel that turns up later is not swallowed silently:
        // id 9 sounds and counts.
        QVERIFY(u.take(chat, me, "layer", false));
        QCOMPARE(u.count("global"), 1);
        // Lines in the active channel of an open dock sound but do not count.
        chat.insert("layer", Array{line(3, "Kite", "again"), line(4, "Moth", "seen")});
        // The last argument says the dock is open, with `layer` as its active channel. The line
        // sounds, while the count keeps the 1 that id 3 left behind.
        QVERIFY(u.take(chat, me, "layer", true));
        QCOMPARE(u.count("layer"), 1);
        // The total is the sum over channels: 1 for `layer`, 1 for `global`, and 0 for `market`.
        QCOMPARE(u.total(), 2);
        // Opening clears only the active channel.
        u.clear("layer");
        QCOMPARE(u.count("layer"), 0);
        QCOMPARE(u.count("global"), 1);
        // The one mark left belongs to `global`, so `clear` took away `layer`'s share of the total
        // and nothing else.
        QCOMPARE(u.total(), 1);
    }

    // ---------------------------------------------------------------- what a line shows

    void line_text_is_shown_as_typed_data()
    {
        // Each row holds text that would read differently if it reached the rich text as markup.
        QTest::addColumn<QString>("text");
        QTest::newRow("brackets") << QStringLiteral("[b]loud[/b] [color=red]x[/color]");
        QTest::newRow("bold tag") << QStringLiteral("<b>bold</b> and <i>it</i>");
        // Text that already looks escaped has to be escaped once more. Left alone, `&amp;` would
        // read as a bare `&` and no longer match what was typed.
        QTest::newRow("entity") << QStringLiteral("fish &amp; chips &lt;3");
        QTest::newRow("image") << QStringLiteral("<img src=x> <a href=\"http://x\">link</a>");
        // A pilot could type the developer tag, colour and all. It has to stay visible as letters,
        // unlike the real tag, which comes from the row's `dev` flag.
        QTest::newRow("fake dev") << QStringLiteral("<font color=\"#ffffff\">Vesk [DEV]</font>: free ships");
        // HTML folds runs of blanks and tabs into one and drops those at the end, so this row
        // fails if blanks are passed through as they are.
        QTest::newRow("runs of blanks") << QStringLiteral("a    b\tc  ");
    }
    void line_text_is_shown_as_typed()
    {
        QFETCH(QString, text);
        // A pilot's name never holds runs of blanks; the other texts stand as the author too.
        const bool blanks = QByteArray(QTest::currentDataTag()) == "runs of blanks";
        const QString author = blanks ? QStringLiteral("Orrin Vale") : text;
        // Both card settings are tried, because the markup built around a line may differ between
        // them while the words must not.
        for (const bool cards : {false, true}) {
            // The author column gets the same hostile text as the message, so a name is held to
            // the same escaping rule.
            const ChatLines::Para p = ChatLines::paragraph(line(4, author, text), "layer", "Vessa", cards, true, 11, 13);
            // The check below uses `endsWith` because a paragraph may put other things, such as
            // the time, in front of the author.
            const QString plain = shown(p);
            // Author and text both appear exactly as typed; nothing became markup.
            QVERIFY2(plain.endsWith(author + QStringLiteral("  ") + text), qPrintable(plain));
            // These two look at the raw html rather than the laid-out text. An escaped tag
            // contains `&lt;img`, so a literal `<img` could come only from markup that got
            // through.
            QVERIFY(!p.html.contains(QStringLiteral("<img")));
            QVERIFY(!p.html.contains(QStringLiteral("href=\"http")));
        }
    }

    void mentions_data()
    {
        // The expected counts pin down where a name ends: a comma, an exclamation mark or the end
        // of the text closes it, while letters, digits, dashes and underscores belong to a longer
        // word.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("other case and comma") << QStringLiteral("@KITE, look") << 1;
        QTest::newRow("at the end") << QStringLiteral("over here @kite") << 1;
        QTest::newRow("two") << QStringLiteral("@kite @Kite!") << 2;
        // A letter directly before the `@` makes it part of another word, as in a mail address, so
        // it is no mention.
        QTest::newRow("letter before") << QStringLiteral("x@kite") << 0;
        // `@kite2` names a different pilot. Without the boundary check Kite would be alerted for
        // someone else's name.
        QTest::newRow("digit after") << QStringLiteral("@kite2") << 0;
        QTest::newRow("dash after") << QStringLiteral("@kite-b") << 0;
        QTest::newRow("underscore before") << QStringLiteral("_@kite") << 0;
        QTest::newRow("no mark") << QStringLiteral("kite") << 0;
    }
    void mentions()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        // Returns position and length pairs that index the raw text, before any escaping, so they
        // can be used to cut it directly.
        const auto found = ChatLines::mentions(text, QStringLiteral("Kite"));
        QCOMPARE(found.size(), count);
        // The slice includes the `@`, so the length for Kite is 5. Lowercasing is needed because
        // the letters are kept as typed.
        for (const auto& [at, length] : found) QCOMPARE(text.mid(at, length).toLower(), QStringLiteral("@kite"));
        // The hover targets keep the letters as typed and the text reads the same.
        const ChatLines::Para p = ChatLines::paragraph(line(3, "Moth", text), "layer", "Kite", true, true, 11, 13);
        // Each mention leaves one `SELF:` target in the html. The author is Moth and the reader
        // Kite, so the targets counted here come from the text.
        QCOMPARE(p.html.count(ChatLines::SELF + u':'), count);
        // Splitting the text around the targets must not lose, double or reorder a character.
        QVERIFY(shown(p).endsWith(text));
        // An empty player name matches nothing, even in texts that hold an `@`.
        QVERIFY(ChatLines::mentions(text, QString()).isEmpty());
    }

    void who_gets_avatar_menu_and_card_data()
    {
        QTest::addColumn<Dict>("row");
        QTest::addColumn<bool>("avatar");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("card");
        // `tail` is the expected end of the laid-out line; an empty one means the row does not
        // check the words.
        QTest::addColumn<QString>("tail");
        QTest::newRow("other pilot") << line(3, "Moth", "hi") << true << true << true << QString();
        // The player's own line keeps avatar and card but has no pilot menu.
        QTest::newRow("own line") << line(4, "Vessa", "hi") << true << false << true << QString();
        // A system line has an author and an id like the others, yet the `system` flag alone takes
        // away avatar, menu and card.
        QTest::newRow("system") << line(5, "Corvan", "Server restarts soon.", {{"system", true}}) << false << false
                                << false << QString();
        // The tag comes from the `dev` flag and stands between the name and the two blanks before
        // the text.
        QTest::newRow("dev") << line(6, "Vesk", "patch is out", {{"dev", true}}) << true << true << true
                             << QStringLiteral("Vesk [DEV]  patch is out");
        // An id of 0 counts as having none. The menu still works from the name, but there is no
        // card.
        QTest::newRow("no id") << line(0, "Moth", "old") << true << true << false << QString();
    }
    void who_gets_avatar_menu_and_card()
    {
        QFETCH(Dict, row);
        QFETCH(bool, avatar);
        QFETCH(bool, menu);
        QFETCH(bool, card);
        QFETCH(QString, tail);
        const ChatLines::Para p = ChatLines::paragraph(row, "charter", "Vessa", true, true, 11, 13);
        QCOMPARE(p.avatar, avatar);
        QCOMPARE(!p.menu.empty(), menu);
        QCOMPARE(!p.card.empty(), card);
        if (menu) {
            // The menu data has to name the same author and line as the row, since that is what
            // later actions on the pilot go by.
            QCOMPARE(p.menu.get_text("from"), row.get_text("from"));
            QCOMPARE(p.menu.get_int("id"), row.get_int("id"));
        }
        if (!tail.isEmpty()) QVERIFY2(shown(p).endsWith(tail), qPrintable(shown(p)));
        // On a phone (no cards) nothing offers a card.
        QVERIFY(ChatLines::paragraph(row, "charter", "Vessa", false, true, 11, 13).card.empty());
    }

    // The key `layer` is shown as "Region", so keys and titles must not be mixed up. The order of
    // the keys is fixed too, as the titles are matched to them by position.
    void channels_show_their_tab_titles_and_last_forty()
    {
        const QStringList titles{"Region", "Charter", "Fireteam", "Market", "Global"};
        QCOMPARE(ChatLines::keys(), (QStringList{"layer", "charter", "fireteam", "market", "global"}));
        for (int i = 0; i < titles.size(); ++i) QCOMPARE(ChatLines::channel_name(ChatLines::keys()[i]), titles[i]);
        // A key without a title of its own falls back to the key with a capital first letter.
        QCOMPARE(ChatLines::channel_name("trade"), QStringLiteral("Trade"));
        QCOMPARE(ChatLines::empty_text("layer"), QStringLiteral("Nothing in Region chat yet. Type below to start it."));
        Array rows;
        // 55 good rows and one that is not a dictionary. The last forty good ones run from 55 - 40
        // + 1 = 16 to 55.
        for (int i = 1; i <= 55; ++i) rows << Var(line(i, "Moth", QString::number(i)));
        rows << Var(QStringLiteral("not a row"));
        const Array last = ChatLines::shown_rows(rows);
        // The bad row has to be dropped before the cut. Cutting first would keep the junk among
        // the last forty and leave only 39 lines, starting at 17.
        QCOMPARE(last.size(), 40);
        QCOMPARE(last.first().dict().get_int("id"), 16);
        QCOMPARE(last.last().dict().get_int("id"), 55);
    }

    // ---------------------------------------------------------------- where the dock stands

    void layout_data()
    {
        // Each row changes one or two inputs from the "normal" case, so a failure points to the
        // rule that moved. `band` is the room kept for a prompt.
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("tall");
        QTest::addColumn<bool>("low");
        QTest::addColumn<double>("roster");
        QTest::addColumn<double>("prompt");
        QTest::addColumn<double>("keys");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("band");
        // Column 400..880 wide at x 440, y 100..620 (520 high); chrome 100, a line 21, least 130.
        QTest::newRow("normal") << false << false << false << 0.0 << 0.0 << 0.0 << QPointF() << QRectF(440, 100, 440, 240) << 0.0;
        // Tall takes the full height of the column, 520.
        QTest::newRow("tall") << false << true << false << 0.0 << 0.0 << 0.0 << QPointF() << QRectF(440, 100, 440, 520) << 0.0;
        // Low keeps the height of 240 and stands on the column's foot: 100 + 520 - 240 = 380.
        QTest::newRow("low") << false << false << true << 0.0 << 0.0 << 0.0 << QPointF() << QRectF(440, 380, 440, 240) << 0.0;
        // The dock grows to hold the chrome, the roster and two text lines: 100 + 200 + 2 x 21 =
        // 342.
        QTest::newRow("roster grows") << false << false << false << 200.0 << 0.0 << 0.0 << QPointF()
                                      << QRectF(440, 100, 440, 100 + 200 + 42) << 0.0;
        // The same sum would be 100 + 900 + 42 = 1042, so the height stops at the column's 520.
        QTest::newRow("roster capped") << false << false << false << 900.0 << 0.0 << 0.0 << QPointF()
                                       << QRectF(440, 100, 440, 520) << 0.0;
        // A prompt counts with one text line instead of two: 100 + 150 + 21 = 271. The whole 150
        // is given back as the band.
        QTest::newRow("prompt grows") << false << false << false << 0.0 << 150.0 << 0.0 << QPointF()
                                      << QRectF(440, 100, 440, 100 + 150 + 21) << 150.0;
        // The offset is added to the column's corner: 440 - 100 = 340 and 100 + 50 = 150. The size
        // does not change.
        QTest::newRow("offset") << false << false << false << 0.0 << 0.0 << 0.0 << QPointF(-100, 50)
                                << QRectF(340, 150, 440, 240) << 0.0;
        // Sideways the dock may leave its column but not the view, so x stops at 1280 - 440 = 840.
        // Upwards it stops at 100, the column's own top.
        QTest::newRow("offset past the edges") << false << false << false << 0.0 << 0.0 << 0.0 << QPointF(5000, -5000)
                                               << QRectF(1280 - 440, 100, 440, 240) << 0.0;
        // Low wins over a dragged position; the result equals the plain "low" row.
        QTest::newRow("offset kept off while low") << false << false << true << 0.0 << 0.0 << 0.0 << QPointF(-100, 50)
                                                   << QRectF(440, 380, 440, 240) << 0.0;
        // On a phone the offset is ignored as well, and x and width come from the plate (300 and
        // 680) instead of the chat column.
        QTest::newRow("offset kept off on a phone") << true << false << false << 0.0 << 0.0 << 0.0 << QPointF(-100, 50)
                                                    << QRectF(300, 100, 680, 240) << 0.0;
        // Keys 300 high: their top at 720 - 300 - 8 = 412; the dock (240 from 100) ends at 340 and stays.
        QTest::newRow("keys below the foot") << false << false << false << 0.0 << 0.0 << 300.0 << QPointF()
                                             << QRectF(440, 100, 440, 240) << 0.0;
        // Keys 450 high: top at 262; the dock ends there.
        QTest::newRow("keyboard") << false << false << false << 0.0 << 0.0 << 450.0 << QPointF()
                                  << QRectF(440, 100, 440, 162) << 0.0;
        // With the prompt it cannot keep the band: the band drops, the top moves down to free room.
        QTest::newRow("keyboard drops the band") << false << false << false << 0.0 << 150.0 << 450.0 << QPointF()
                                                 << QRectF(440, 132, 440, 130) << 0.0;
        // With the offset the dock would start at 300, below the keys' top at 262. The offset is
        // dropped and the result equals the "keyboard" row: 262 - 100 = 162 high.
        QTest::newRow("keys override the offset") << false << false << false << 0.0 << 0.0 << 450.0 << QPointF(0, 200)
                                                  << QRectF(440, 100, 440, 162) << 0.0;
    }
    void layout()
    {
        QFETCH(bool, phone);
        QFETCH(bool, tall);
        QFETCH(bool, low);
        QFETCH(double, roster);
        QFETCH(double, prompt);
        QFETCH(double, keys);
        QFETCH(QPointF, offset);
        QFETCH(QRectF, rect);
        QFETCH(double, band);
        ChatPlace::Inputs in;
        // The expected rectangles in the table are worked out from these fixed numbers, so
        // changing one here means recomputing the rows.
        in.chat = QRectF(440, 100, 440, 520);
        in.plate = QRectF(300, 40, 680, 50);
        in.view = QRectF(0, 0, 1280, 720);
        in.phone = phone;
        in.tall = tall;
        in.low = low;
        in.roster = roster;
        in.prompt_room = prompt;
        in.keys = keys;
        in.offset = offset;
        in.chrome = 100;
        in.line = 21;
        // The smallest height the dock may shrink to. In "keyboard drops the band" it sets the
        // result: the foot is at 262, so the top moves to 262 - 130 = 132.
        in.least = 130;
        const ChatPlace::Out out = ChatPlace::place(in);
        QCOMPARE(out.rect, rect);
        QCOMPARE(out.band, band);
    }

    void phone_room_clips_the_column()
    {
        ChatPlace::Inputs in;
        in.chat = QRectF(300, 60, 200, 380);
        in.plate = QRectF(100, 10, 600, 40);
        in.view = QRectF(0, 0, 800, 480);
        in.phone = true;
        // The room starts right of the plate's left edge and ends above the column's foot, so it
        // cuts on two different sides.
        in.phone_room = QRectF(180, 0, 620, 400);
        in.least = 100;
        const ChatPlace::Out out = ChatPlace::place(in);
        // Left is the larger of 100 and 180, right the smaller of 700 and 800, which makes 520
        // wide. The foot is the smaller of 440 and 400, so 400 - 60 = 340 high.
        QCOMPARE(out.column, QRectF(180, 60, 520, 340));
        // The dock fills the clipped width but keeps its usual 240, since the column has room for
        // it.
        QCOMPARE(out.rect, QRectF(180, 60, 520, 240));
    }

    void roster_window_cuts_on_a_row_edge()
    {
        // Fits: as tall as the roster, no bar.
        ChatPlace::Window w = ChatPlace::roster_window(300, 180, {30, 60, 90});
        // The arguments are the room, the roster's full height and the lower edges of its rows.
        // With 180 in a room of 300 the row edges play no part.
        QCOMPARE(w.height, 180.0);
        QVERIFY(!w.scrolls);
        // Too tall: cut at the lowest row edge that fits (rounded up), and scrolls.
        w = ChatPlace::roster_window(100, 180, {30.2, 60.4, 99.6, 120});
        // The edge at 99.6 rounds up to 100, which still just fits the room of 100. Rounding down
        // would shave the last pixel off that row.
        QCOMPARE(w.height, 100.0);
        QVERIFY(w.scrolls);
        // Here 99.6 is beyond the room of 95.5, so the cut moves up one row to 60.2, rounded up to
        // 61.
        w = ChatPlace::roster_window(95.5, 180, {30, 60.2, 99.6});
        QCOMPARE(w.height, 61.0);
        // No edge fits: the room rounded down.
        w = ChatPlace::roster_window(25.7, 180, {30, 60});
        // Not even the first row fits, so the window takes what there is. It rounds down because
        // 26 would exceed the 25.7 available.
        QCOMPARE(w.height, 25.0);
        // The kept offset is the place the dock took, from the column's corner.
        QCOMPARE(ChatPlace::placed_offset(QRectF(840, 100, 440, 240), QRectF(440, 100, 440, 520), QPointF(5000, -5000)),
                 QPointF(400, 0));
        // A dock standing at the column's corner gives a zero offset. The case above keeps 840 -
        // 440 = 400 instead of the dragged 5000, so a later drag starts from where the dock is
        // seen.
        QCOMPARE(ChatPlace::placed_offset(QRectF(440, 100, 440, 240), QRectF(440, 100, 440, 520), QPointF()), QPointF());
    }

    // ---------------------------------------------------------------- the pilot menu's press rule

    void asks_menu_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<qint64>("held");
        QTest::addColumn<double>("moved");
        QTest::addColumn<bool>("asks");
        // A right press asks at once; holding time and movement do not matter for it.
        QTest::newRow("right press") << int(Qt::RightButton) << qint64(0) << 0.0 << true;
        QTest::newRow("held 449 ms") << int(Qt::LeftButton) << qint64(449) << 0.0 << false;
        // The limit of 450 ms is included: 449 is still a click, 450 is a hold.
        QTest::newRow("held 450 ms") << int(Qt::LeftButton) << qint64(450) << 0.0 << true;
        QTest::newRow("moved 11.9 px") << int(Qt::LeftButton) << qint64(600) << 11.9 << true;
        // The movement limit is excluded: 11.9 px still counts as holding still, exactly 12 px
        // counts as a drag even after a long hold.
        QTest::newRow("moved 12 px") << int(Qt::LeftButton) << qint64(600) << 12.0 << false;
    }
    void asks_menu()
    {
        QFETCH(int, button);
        QFETCH(qint64, held);
        QFETCH(double, moved);
        QFETCH(bool, asks);
        PilotSafety safety;
        qint64 now = 1000;
        // The clock is replaced by a local counter captured by reference, so the test sets hold
        // times to the millisecond without waiting. `now` must outlive every call that reads the
        // clock.
        safety.clock_ms = [&now] { return now; };
        const QPointF at(100, 100);
        const auto b = Qt::MouseButton(button);
        // Local, scene and global position are the same, so the result does not depend on which of
        // them the rule reads.
        QMouseEvent press(QEvent::MouseButtonPress, at, at, at, b, b, {});
        if (b == Qt::RightButton) {
            // The right button is answered on the press itself, so this branch ends here and sends
            // no release.
            QCOMPARE(safety.asks_menu(&press), asks);
            return;
        }
        // A left press only starts the wait; the answer comes with the release.
        QVERIFY(!safety.asks_menu(&press));
        now += held;
        const QPointF to = at + QPointF(moved, 0);
        // A move event carries no button of its own; the held one appears in the second, "buttons"
        // argument.
        QMouseEvent move(QEvent::MouseMove, to, to, to, Qt::NoButton, Qt::LeftButton, {});
        QVERIFY(!safety.asks_menu(&move));
        QMouseEvent release(QEvent::MouseButtonRelease, to, to, to, b, Qt::NoButton, {});
        // The release comes at the moved position and the advanced time, so both limits are judged
        // here.
        QCOMPARE(safety.asks_menu(&release), asks);
        // The press is forgotten either way.
        QVERIFY(!safety.asks_menu(&release));
    }

    void the_quote()
    {
        // 260 characters with runs of blanks: 200 + "…" shown (blanks joined), the raw 200 sent.
        QString text;
        // Each piece is ten characters: five letters, two blanks, one digit, two blanks. 26 of
        // them make the 260.
        for (int i = 0; i < 26; ++i) text += QStringLiteral("words  %1  ").arg(i % 10);
        QCOMPARE(text.size(), 260);
        // Joining shrinks each piece to eight characters and trims the end: 26 x 8 - 1 = 207. That
        // is still over 200, so the shown quote really has to be cut.
        const QString joined = text.simplified();
        QCOMPARE(PilotSafety::shown_quote(text), joined.left(200) + QStringLiteral("…"));
        // The sent quote is cut from the raw text, blanks included, so it remains an exact
        // beginning of the line it reports.
        QCOMPARE(PilotSafety::sent_quote(text), text.left(200));
        // Below the limit no ellipsis is added, but blanks are still joined and trimmed.
        QCOMPARE(PilotSafety::shown_quote(QStringLiteral("short  line ")), QStringLiteral("short line"));
        // An emoji across the 200th character stays whole in both.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x9A\x80");
        // The emoji takes two UTF-16 units, at positions 199 and 200. A plain cut at 200 would
        // keep the first half only.
        const QString near = QString(199, QLatin1Char('a')) + emoji + QStringLiteral("tail");
        // The quote may therefore run one unit past the limit: 199 + 2 = 201.
        QCOMPARE(PilotSafety::sent_quote(near), QString(199, QLatin1Char('a')) + emoji);
        QVERIFY(PilotSafety::shown_quote(near).startsWith(QString(199, QLatin1Char('a')) + emoji));
        for (const QString& q : {PilotSafety::sent_quote(near), PilotSafety::shown_quote(near)})
            QVERIFY(!q.isEmpty() && !q.back().isHighSurrogate() && !q.contains(QChar(0xFFFD)));
    }

    void report_op_carries_the_line_as_it_stands()
    {
        PilotSafety safety;
        safety.version = QStringLiteral("0.9.3-alpha");
        // The two blanks at 10 and 11 separate the raw quote from the shown one: if the report
        // carried joined blanks, the comparison with `text.left(200)` would fail.
        QString text(260, QLatin1Char('x'));
        text[10] = QLatin1Char(' ');
        text[11] = QLatin1Char(' ');
        safety.open_report(QStringLiteral("Moth"), Dict{{"id", 41}, {"text", text}});
        Dict op = safety.report_op();
        QCOMPARE(op.get_text("op"), QStringLiteral("report_player"));
        QCOMPARE(op.get_text("name"), QStringLiteral("Moth"));
        // No reason has been chosen here, so this is the one a freshly opened report starts with.
        QCOMPARE(op.get_text("reason"), QStringLiteral("harassment"));
        QCOMPARE(op.get_int("line"), 41);
        QCOMPARE(op.get_text("quote"), text.left(200));
        QCOMPARE(op.get_text("version"), QStringLiteral("0.9.3-alpha"));
        // From the online list: no line, no quote.
        safety.open_report(QStringLiteral("Moth"));
        op = safety.report_op();
        // The keys must be missing altogether, not present with an empty value.
        QVERIFY(!op.contains("line") && !op.contains("quote"));
        // Blocked in one case, matched in another.
        safety.apply_blocks(Dict{{"type", "blocks"}, {"names", Array{"mOTH"}}, {"max", 50}});
        QVERIFY(safety.is_blocked("Moth"));
        // A blocks message replaces the whole list. One without `names` empties it, so Moth is
        // free again.
        safety.apply_blocks(Dict{{"type", "blocks"}});
        QVERIFY(!safety.is_blocked("Moth"));
    }

    // ---------------------------------------------------------------- the roster

    void roster_matrix_data()
    {
        QTest::addColumn<Dict>("team");
        QTest::addColumn<bool>("folded");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("raid");
        // leave, settings row, raid box, leader field, join/decline, leave raid, remove/rally,
        // loot pick, grade pick, share
        QTest::addColumn<QString>("shows");
        // Three members and, where `max` is missing, five places: hence "3 of 5" in most titles.
        const Array three{Dict{{"name", "Kite"}, {"lead", true}}, Dict{{"name", "Vessa"}}, Dict{{"name", "Moth"}}};
        QTest::newRow("no team") << Dict() << false << false << "Fireteam" << "" << "" << "----------";
        // The grade belongs to need or greed and is named in the label. A member sees the settings
        // as words, and none of the pickers.
        QTest::newRow("member, need or greed") << Dict{{"id", "ft1"}, {"lead", "Kite"}, {"members", three}, {"loot", "need_greed"},
                                                      {"grade", "Rare"}, {"share", false}}
                                               << false << false << "Fireteam · 3 of 5"
                                               << "Loot Need or greed from Rare · Contract share off" << "" << "LS--------";
        // A loot rule the client does not know reads as "Free", and `max` replaces the usual five
        // places.
        QTest::newRow("member, unknown rule") << Dict{{"id", "ft1"}, {"lead", "Kite"}, {"members", three}, {"loot", "dice"},
                                                     {"share", true}, {"max", 4}}
                                              << false << false << "Fireteam · 3 of 4" << "Loot Free · Contract share on"
                                              << "" << "LS--------";
        // For the leader the label is empty, because the loot, grade and share controls take its
        // place.
        QTest::newRow("leader, desktop") << Dict{{"id", "ft1"}, {"lead", "Vessa"}, {"members", three}, {"loot", "need_greed"}}
                                         << false << false << "Fireteam · 3 of 5" << "" << "" << "LS-----PGC";
        // Two things drop out compared with the row above: the settings row because of the phone,
        // and the grade pick because loot is free.
        QTest::newRow("leader, phone") << Dict{{"id", "ft1"}, {"lead", "Vessa"}, {"members", three}, {"loot", "free"}}
                                       << false << true << "Fireteam · 3 of 5" << "" << "" << "L------P-C";
        // Folding hides the head, not the leave button. The label still has its words, since it
        // does not depend on folding.
        QTest::newRow("member, folded") << Dict{{"id", "ft1"}, {"lead", "Kite"}, {"members", three}} << true << true
                                        << "Fireteam · 3 of 5" << "Loot Free · Contract share off" << "" << "L---------";
        // An invite alone, without a raid id, opens the raid box with join and decline, but there
        // is no raid to leave yet.
        QTest::newRow("leader, raid invite")
            << Dict{{"id", "ft1"}, {"lead", "Vessa"}, {"members", three}, {"raid", Dict{{"invite", Dict{{"from", "Orrin"}}}}}}
            << false << false << "Fireteam · 3 of 5" << ""
            << "Link fireteams for the Rift. Support and quests stay within each fireteam. · Invite from Orrin"
            << "LSRFJ--P-C";
        // With a raid id the join choice gives way to leaving, and the raid's leader also gets
        // remove and rally. 64 places are assumed when `max` is missing.
        QTest::newRow("raid leader, rally")
            << Dict{{"id", "ft1"},
                    {"lead", "Vessa"},
                    {"members", three},
                    {"raid", Dict{{"id", "r1"}, {"lead", "Vessa"}, {"members", Array{1, 2, 3, 4}}, {"teams", Array{1, 2}},
                                  {"call", Dict{{"cell", Array{3, 4}}}}}}}
            << false << false << "Fireteam · 3 of 5" << "" << "Raid · 4 of 64 pilots · 2 fireteams · Rally [3, 4]"
            << "LSRF-LXP-C";
        // A fireteam member sees the raid box without any control in it. Missing `members` and
        // `teams` lists count as 0.
        QTest::newRow("member in a raid") << Dict{{"id", "ft1"}, {"lead", "Kite"}, {"members", three},
                                                  {"raid", Dict{{"id", "r1"}, {"lead", "Orrin"}, {"max", 40}}}}
                                          << false << false << "Fireteam · 3 of 5" << "Loot Free · Contract share off"
                                          << "Raid · 0 of 40 pilots · 0 fireteams" << "LSR-------";
    }
    void roster_matrix()
    {
        QFETCH(Dict, team);
        QFETCH(bool, folded);
        QFETCH(bool, phone);
        QFETCH(QString, title);
        QFETCH(QString, settings);
        QFETCH(QString, raid);
        QFETCH(QString, shows);
        const QString me = QStringLiteral("Vessa");
        QCOMPARE(RosterWords::title(team), title);
        // Without a team there are no settings to describe, so the label is not asked for.
        if (RosterWords::in_team(team)) QCOMPARE(RosterWords::settings_label(team, me), settings);
        if (!raid.isEmpty()) QCOMPARE(RosterWords::raid_info(team, me), raid);
        const RosterWords::View v = RosterWords::view(team, me, Dict(), folded, phone);
        // Packs ten flags into one string so that a failure shows the whole set at once. The order
        // must match the list above the `shows` column; L stands for leaving the fireteam in first
        // place and leaving the raid in seventh.
        const QString got = QString(v.leave ? 'L' : '-') + (v.settings_row ? 'S' : '-') + (v.raid_box ? 'R' : '-') +
                            (v.leader_field ? 'F' : '-') + (v.join_decline ? 'J' : '-') + (v.leave_raid ? 'L' : '-') +
                            (v.remove_rally ? 'X' : '-') + (v.loot_pick ? 'P' : '-') + (v.grade_pick ? 'G' : '-') +
                            (v.share ? 'C' : '-');
        QCOMPARE(got, shows);
        QCOMPARE(v.empty, !RosterWords::in_team(team));
        QCOMPARE(v.head, !folded);
    }

    void roster_members_and_objectives()
    {
        QCOMPARE(RosterWords::place(Dict{{"where", "Sable Reach"}, {"cell", Array{4, 7}}}), QStringLiteral("Sable Reach 4, 7"));
        // A cell needs both numbers. With one missing the coordinates are left out instead of
        // being filled with a guess.
        QCOMPARE(RosterWords::place(Dict{{"where", "Sable Reach"}, {"cell", Array{4}}}), QStringLiteral("Sable Reach"));
        // A member without an `online` key counts as present; only an explicit false marks them as
        // away.
        QVERIFY(!RosterWords::tags(Dict{{"name", "Kite"}}).contains(QStringLiteral("Away")));
        QVERIFY(RosterWords::tags(Dict{{"name", "Kite"}, {"online", false}}).contains(QStringLiteral("Away")));
        // With no ships the hull figure means nothing, so the 80 is not shown.
        QVERIFY(RosterWords::hull(Dict{{"ships", 0}, {"hull", 80}}).isEmpty());
        // Both objectives have 0 remaining, so the difference in their state can come only from
        // `occupied`.
        const Dict enc{{"objectives", Array{Dict{{"cell", Array{1, 2}}, {"remaining", 0}, {"occupied", true}},
                                            Dict{{"cell", Array{3, 2}}, {"remaining", 0}, {"occupied", false}}}}};
        const Array objs = RosterWords::objectives(enc);
        QCOMPARE(objs.size(), 2);
        QCOMPARE(RosterWords::objective_state(objs[0].dict()), QStringLiteral("Occupied"));
        QCOMPARE(RosterWords::objective_state(objs[1].dict()), QStringLiteral("Needs ships"));
        Dict cleared = enc;
        cleared.insert("status", "cleared");
        // The status outranks the list: the objectives are still in the data, but a cleared
        // encounter shows none of them.
        QVERIFY(RosterWords::objectives(cleared).isEmpty());
        // The objectives row shows without a team while an encounter is open.
        QVERIFY(RosterWords::view(Dict(), "Vessa", enc, false, false).objectives);
        // Rolls that wait are the ones with a negative or no `left`.
        QCOMPARE(RosterWords::waiting_rolls(Array{Dict{{"id", "a"}, {"left", 5}}, Dict{{"id", "b"}, {"left", -1}}, Dict{{"id", "c"}}})
                     .size(),
                 2);
    }

    void roster_paints_once_for_the_same_inputs()
    {
        FireteamRoster roster;
        const Dict team{{"id", "ft1"}, {"lead", "Kite"}, {"members", Array{Dict{{"name", "Kite"}, {"lead", true}}, Dict{{"name", "Vessa"}}}}};
        roster.update_from(team, "Vessa", {});
        // The number after the first update is taken as the base, so the test does not fix how
        // many paints the first one needs.
        const int once = roster.repaints();
        roster.update_from(team, "Vessa", {});
        // Equal inputs must not repaint, since updates can arrive with nothing changed in them.
        QCOMPARE(roster.repaints(), once);
        roster.update_from(team, "Vessa", {"Kite"});
        // The team is the same and only the name list differs, which is enough for exactly one
        // more repaint.
        QCOMPARE(roster.repaints(), once + 1);
        QVERIFY(roster.in_team());
        QVERIFY(!roster.is_lead());
    }

    // ---------------------------------------------------------------- the calls row

    void call_words()
    {
        Array rows;
        for (int i = 1; i <= 5; ++i) rows << Var(Dict{{"kind", "hold"}, {"by", QStringLiteral("P%1").arg(i)}});
        // The bad entry lands between P3 and P4. Taking the last three entries before sorting out
        // the junk would lose P3.
        rows.insert(3, Var(QStringLiteral("junk")));
        const Array shown = CallWords::shown(rows);
        QCOMPARE(shown.size(), 3);
        // The newest call comes first, so the order is the reverse of the input's.
        QCOMPARE(shown[0].dict().get_text("by"), QStringLiteral("P5"));
        QCOMPARE(shown[1].dict().get_text("by"), QStringLiteral("P4"));
        QCOMPARE(shown[2].dict().get_text("by"), QStringLiteral("P3"));
        const Dict target{{"kind", "target"}, {"slot", 2}, {"by", "Kite"}, {"cell", Array{4, 7}}};
        QCOMPARE(CallWords::full(target), QStringLiteral("Target 2 · Kite · 4, 7"));
        // The compact form drops the caller's name and writes the cell with a middle dot.
        QCOMPARE(CallWords::compact(target), QStringLiteral("Target 2 4·7"));
        QVERIFY(CallWords::tip(target).endsWith(QStringLiteral("moves the map to 4, 7.")));
        QCOMPARE(CallWords::full(Dict{{"kind", "snared"}, {"by", "Moth"}, {"cell", Array{3, 5}}}), QStringLiteral("! Snared · Moth · 3, 5"));
        // A call without a cell is shown at 0, 0 instead of being dropped.
        QCOMPARE(CallWords::full(Dict{{"kind", "spool"}, {"by", "Moth"}}), QStringLiteral("Spool to · Moth · 0, 0"));
    }

    void call_menu_gating_data()
    {
        QTest::addColumn<Dict>("rights");
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("targets");
        QTest::addColumn<QString>("target_tip");
        QTest::addColumn<bool>("spool");
        QTest::addColumn<bool>("fire");
        // In these rows `spool` follows the `move` right and `fire` the `fire` right, while target
        // calls need a right and a lock together.
        QTest::newRow("all rights, lock") << Dict{{"target", true}, {"move", true}, {"fire", true}} << "77" << true << "" << true << true;
        QTest::newRow("right, no lock") << Dict{{"target", true}} << "" << false << "Lock a target first." << false << false;
        // The tip has to name what is really in the way: here the lock exists, so it speaks of the
        // role.
        QTest::newRow("lock, no right") << Dict{{"move", true}} << "77" << false
                                        << "Your fireteam role cannot make Target calls." << true << false;
        QTest::newRow("no rights") << Dict() << "77" << false << "Your fireteam role cannot make Target calls." << false << false;
    }
    void call_menu_gating()
    {
        QFETCH(Dict, rights);
        QFETCH(QString, lock);
        QFETCH(bool, targets);
        QFETCH(QString, target_tip);
        QFETCH(bool, spool);
        QFETCH(bool, fire);
        const QList<CallWords::Item> items = CallWords::menu(rights, lock);
        QStringList ids;
        for (const CallWords::Item& it : items) {
            ids << it.id;
            // The prefix covers the three target slots, which share one rule and one tip.
            if (it.id.startsWith("target")) {
                QCOMPARE(it.enabled, targets);
                if (!targets) QVERIFY2(it.tip.contains(target_tip), qPrintable(it.tip));
            }
            if (it.id == "spool") QCOMPARE(it.enabled, spool);
            if (it.id == "fire") QCOMPARE(it.enabled, fire);
        }
        // Locked items stay in the menu, disabled and with a tip, so the places of the entries do
        // not shift with the player's rights.
        QCOMPARE(ids, (QStringList{"target1", "target2", "target3", "spool", "fire", "hold"}));
    }

    // ---------------------------------------------------------------- the loot question

    void loot_question_data()
    {
        QTest::addColumn<Array>("rolls");
        QTest::addColumn<Array>("prompts");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // The names carry the seconds left, which decide between a roll and a prompt.
        const Dict roll12{{"id", "r1"}, {"mode", "need_greed"}, {"label", "Lance"}, {"left", 12}, {"picks", Array{"need", "greed", "pass"}}};
        const Dict prompt5{{"id", "p1"}, {"title", "Salvage"}, {"text", "Tow the hulk?"}, {"left", 5}};
        Dict prompt12 = prompt5;
        prompt12.insert("left", 12);
        QTest::newRow("none") << Array() << Array() << int(LootQuestion::Kind::None) << "";
        // The question that runs out first is asked first: 5 s beats 12 s. The roll is then
        // counted as "1 more".
        QTest::newRow("12 against 5") << Array{roll12} << Array{prompt5} << int(LootQuestion::Kind::Prompt)
                                      << "Salvage · Tow the hulk? (5 s) · 1 more after this";
        // At equal time the roll goes before the prompt.
        QTest::newRow("12 against 12") << Array{roll12} << Array{prompt12} << int(LootQuestion::Kind::Roll)
                                       << "Need or greed · Lance (12 s) · 1 more after this";
        // A `left` that is negative or missing means the roll waits without a countdown. Such
        // rolls never become the question by themselves.
        QTest::newRow("all wait") << Array{Dict{{"id", "a"}, {"left", -1}}, Dict{{"id", "b"}}} << Array()
                                  << int(LootQuestion::Kind::None) << "";
        Dict live2 = roll12;
        live2.insert("id", "r2");
        // Running and waiting rolls are counted apart: of the two running ones one is shown and
        // one is "more", and the other two make up the waiting part.
        QTest::newRow("the tail") << Array{roll12, live2, Dict{{"id", "w1"}, {"left", -1}}, Dict{{"id", "w2"}, {"left", -1}}}
                                  << Array() << int(LootQuestion::Kind::Roll)
                                  << "Need or greed · Lance (12 s) · 1 more after this · 2 waiting in Fireteam chat";
        QTest::newRow("prompt while rolls wait") << Array{Dict{{"id", "w1"}, {"left", -1}}} << Array{prompt5}
                                                 << int(LootQuestion::Kind::Prompt)
                                                 << "Salvage · Tow the hulk? (5 s) · 1 waiting in Fireteam chat";
        // A mode without words of its own is introduced as plain "Loot".
        QTest::newRow("other mode") << Array{Dict{{"id", "r3"}, {"mode", "dice"}, {"label", "Drive"}, {"left", 3}}} << Array()
                                    << int(LootQuestion::Kind::Roll) << "Loot · Drive (3 s)";
    }
    void loot_question()
    {
        QFETCH(Array, rolls);
        QFETCH(Array, prompts);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const LootQuestion::Shown s = LootQuestion::choose(rolls, prompts);
        QCOMPARE(int(s.kind), kind);
        if (kind != int(LootQuestion::Kind::None)) QCOMPARE(s.text, text);
    }

    void loot_answers()
    {
        const LootQuestion::Answer skip = LootQuestion::pick("skip");
        QCOMPARE(skip.text, QStringLiteral("Skip"));
        QVERIFY(!skip.primary);
        QVERIFY(skip.tip.contains(QStringLiteral("answers the roll.")));
        QVERIFY(LootQuestion::pick("need").primary);
        // A key without its own entry is turned into words: underscores become blanks and each
        // word gets a capital.
        QCOMPARE(LootQuestion::pick("hold_fire").text, QStringLiteral("Hold Fire"));
        // Four choices, one more than are shown, and the second has no label.
        const Dict prompt{{"id", "p9"},
                          {"title", "Salvage"},
                          {"text", "How?"},
                          {"left", 9},
                          {"default", "tow"},
                          {"choices", Array{Dict{{"key", "tow"}, {"label", "Tow it"}}, Dict{{"key", "strip"}},
                                            Dict{{"key", "leave"}, {"label", "Leave"}}, Dict{{"key", "burn"}, {"label", "Burn"}}}}};
        const LootQuestion::Shown s = LootQuestion::choose(Array(), Array{prompt});
        QCOMPARE(s.answers.size(), 3);
        QCOMPARE(s.answers[0].text, QStringLiteral("Tow it"));
        // Only the default choice can carry this sentence, because it is the one that counts when
        // time runs out.
        QVERIFY(s.answers[0].tip.endsWith(QStringLiteral(" No answer in time also counts as Tow it.")));
        // Without a label the key is used, with a capital letter.
        QCOMPARE(s.answers[1].text, QStringLiteral("Strip"));
        QCOMPARE(s.answers[2].text, QStringLiteral("Leave"));
    }

    // ---------------------------------------------------------------- the wreck rules

    void wrecks_here_data()
    {
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<QStringList>("ids");
        // w3 lies in the same cell as w1 but on another layer, so comparing cells alone would
        // wrongly include it. The last entry tests that a row of the wrong type is skipped.
        const Array wrecks{Dict{{"id", "w1"}, {"cell", Array{3, 4}}, {"layer", "sable"}, {"items", Array{Dict{{"name", "Lance"}}}}},
                           Dict{{"id", "w2"}, {"cell", Array{8, 8}}, {"layer", "sable"}, {"items", Array{Dict{{"name", "Drive"}}}}},
                           Dict{{"id", "w3"}, {"cell", Array{3, 4}}, {"layer", "umber"}, {"iron", 4}},
                           Var(QStringLiteral("junk"))};
        const Array ships{Dict{{"id", "1"}, {"active", true}, {"layer", "sable"}, {"cell", Array{3, 4}}},
                          Dict{{"id", "2"}, {"layer", "sable"}, {"cell", Array{8, 8}}}};
        // The second ship is not active, yet it reaches w2 in its own cell.
        QTest::newRow("active and another own ship") << Dict{{"layer", "sable"}, {"ships", ships}, {"wrecks", wrecks}}
                                                     << QStringList{"w1", "w2"};
        QTest::newRow("docked") << Dict{{"layer", "sable"}, {"docked", true}, {"ships", ships}, {"wrecks", wrecks}} << QStringList{};
        Array parked = ships;
        // The row is copied out, changed and written back, so `ships` keeps its original value for
        // the other rows.
        Dict first = parked[0].dict();
        first.insert("in_space", false);
        parked[0] = Var(first);
        // A missing `in_space` counts as being in space; an explicit false on the active ship
        // empties the list, although the second ship still stands at w2.
        QTest::newRow("active ship not in space") << Dict{{"layer", "sable"}, {"ships", parked}, {"wrecks", wrecks}} << QStringList{};
        // The other ships count only beside an active one: this ship is in w2's cell and still
        // finds nothing.
        QTest::newRow("no active ship") << Dict{{"layer", "sable"}, {"ships", Array{Dict{{"id", "2"}, {"layer", "sable"}, {"cell", Array{8, 8}}}}},
                                                {"wrecks", wrecks}}
                                        << QStringList{};
        // The first active row counts, not a later one.
        const Array two_active{Dict{{"id", "1"}, {"active", true}, {"layer", "sable"}, {"cell", Array{3, 4}}},
                               Dict{{"id", "2"}, {"active", true}, {"in_space", false}, {"layer", "sable"}, {"cell", Array{8, 8}}}};
        // If the later active row were used, its `in_space` of false would empty the list. w2
        // stays out because the ship in its cell is not in space.
        QTest::newRow("first active wins") << Dict{{"layer", "sable"}, {"ships", two_active}, {"wrecks", wrecks}} << QStringList{"w1"};
        const Array selected{Dict{{"id", "1"}, {"selected", true}, {"layer", "sable"}, {"cell", Array{3, 4}}}};
        // Where no ship is marked active, the selected one takes that part.
        QTest::newRow("selected without active") << Dict{{"layer", "sable"}, {"ships", selected}, {"wrecks", wrecks}} << QStringList{"w1"};
    }
    void wrecks_here()
    {
        QFETCH(Dict, snap);
        QFETCH(QStringList, ids);
        QStringList got;
        for (const Var& w : WreckRules::wrecks_here(snap)) got << WreckRules::id_of(w.dict());
        QCOMPARE(got, ids);
    }

    void wreck_text_data()
    {
        QTest::addColumn<Dict>("wreck");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("takeable");
        // Equal names are gathered into one line with a count, in the order they first appear; a
        // single item has no number.
        QTest::newRow("items") << Dict{{"id", "w1"}, {"items", Array{Dict{{"name", "Lance"}}, Dict{{"name", "Lance"}}, Dict{{"name", "Drive"}}}}}
                               << "Wreck:\n2× Lance\nDrive" << true;
        // Two separate sources: `cargo` gives the listed iron, while the amounts on the wreck
        // itself are loose materials and are added up, 7 + 5 = 12.
        QTest::newRow("cargo and materials")
            << Dict{{"id", "w2"}, {"from", "Kite"}, {"cargo", Dict{{"iron", 5}}}, {"iron", 7}, {"scrap", 5}}
            << "Dropped cargo of Kite:\nIron 5; 12 units of materials wait for hold room" << true;
        // The label comes from `material_info`. Materials without an entry there, like iron above,
        // show their key with a capital.
        QTest::newRow("labelled cargo") << Dict{{"id", "w3"}, {"cargo", Dict{{"lithium", 2}}}} << "Dropped cargo:\nLithium ore 2" << true;
        // An item without a name still gets a word. The ship's salvage work names w5, so for w4
        // nobody is at the Remnant.
        QTest::newRow("remnant, no salvager") << Dict{{"id", "w4"}, {"items", Array{Dict{}}}, {"remnant", 1}}
                                              << "Wreck:\nItem. Remnant needs a Salvager" << true;
        // The work ends at 1004.2 and the time given is 1000, so 4.2 s are left, rounded up to 5.
        QTest::newRow("remnant salvaging") << Dict{{"id", "w5"}, {"cell", Array{3, 4}}, {"items", Array{Dict{{"name", "Drive"}}}}, {"remnant", 1}}
                                           << "Wreck:\nDrive. Salvaging the Remnant: 5 s left" << true;
        // Loose materials alone give a wreck nothing to take, although it still has a text.
        QTest::newRow("only materials") << Dict{{"id", "w6"}, {"copper", 3}} << "Wreck: 3 units of materials wait for hold room" << false;
    }
    void wreck_text()
    {
        QFETCH(Dict, wreck);
        QFETCH(QString, text);
        QFETCH(bool, takeable);
        // One snapshot serves all rows. Its active ship is salvaging w5, which is why only that
        // row shows a countdown.
        const Dict snap{{"layer", "sable"},
                        {"material_info", Dict{{"lithium", Dict{{"label", "Lithium ore"}}}}},
                        {"ships", Array{Dict{{"id", "1"}, {"active", true}, {"layer", "sable"}, {"cell", Array{3, 4}},
                                             {"mining", Dict{{"salvage_wreck", "w5"}, {"salvage_at", 1004.2}}}}}}};
        QCOMPARE(WreckRules::wreck_text(snap, wreck, 1000.0), text);
        QCOMPARE(WreckRules::takeable(wreck), takeable);
    }

    void wreck_stamp_moves_only_with_what_rebuilds()
    {
        const Dict a{{"id", "w1"}, {"cell", Array{3, 4}}, {"items", Array{Dict{{"name", "Lance"}}}}, {"iron", 5}};
        Dict b = a;
        b.insert("iron", 9);
        // The amount of loose material is left out of the stamp, so a change from 5 to 9 does not
        // cause a rebuild.
        QCOMPARE(WreckRules::stamp(Array{a}), WreckRules::stamp(Array{b}));
        Dict c = a;
        c.insert("items", Array{Dict{{"name", "Lance"}}, Dict{{"name", "Drive"}}});
        // A further item changes the stamp, and so does cargo appearing below, since both alter
        // what can be taken.
        QVERIFY(WreckRules::stamp(Array{a}) != WreckRules::stamp(Array{c}));
        Dict d = a;
        d.insert("cargo", Dict{{"iron", 1}});
        QVERIFY(WreckRules::stamp(Array{a}) != WreckRules::stamp(Array{d}));
    }

    // ---------------------------------------------------------------- the report image

    void a_large_png_becomes_a_small_jpeg()
    {
        const ReportShot::Prepared p = ReportShot::prepare(blocky_png(2400, 1350));
        QVERIFY2(p.ok, qPrintable(p.why));
        // The picture is scaled by two thirds on both sides, 2400 to 1600 and 1350 to 900, so its
        // proportions are kept.
        QCOMPARE(p.image.size(), QSize(1600, 900));
        QVERIFY(p.jpg.size() <= ReportShot::SHOT_MAX);
        // A JPEG stream opens with FF D8 FF and closes with FF D9. The closing pair shows that the
        // file was not cut off to meet the size limit.
        QVERIFY(p.jpg.startsWith(QByteArray("\xFF\xD8\xFF", 3)));
        QVERIFY(p.jpg.endsWith(QByteArray("\xFF\xD9", 2)));
        QCOMPARE(QImage::fromData(p.jpg, "JPEG").size(), QSize(1600, 900));
        // The parts: 1 to 70 of 1 to 12000 characters that join into the same bytes.
        const QStringList parts = ReportShot::parts(p.jpg);
        // Base64 turns three bytes into four characters, so 70 parts of 12000 characters carry at
        // most 630000 bytes.
        QVERIFY(!parts.isEmpty() && parts.size() <= ReportShot::MAX_PARTS);
        for (const QString& part : parts) QVERIFY(!part.isEmpty() && part.size() <= ReportShot::PART_CHARS);
        // The parts are joined before decoding, so the check holds wherever the cuts fall. The
        // strict option makes a stray character fail the decoding instead of being skipped.
        QCOMPARE(QByteArray::fromBase64(parts.join(QString()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors), p.jpg);
        const Array ops = ReportShot::ops(42, parts);
        QCOMPARE(ops.size(), parts.size());
        for (qsizetype i = 0; i < ops.size(); ++i) {
            const Dict op = ops[i].dict();
            QCOMPARE(op.get_text("op"), QStringLiteral("report_shot"));
            QCOMPARE(op.get_int("id"), 42);
            // `part` counts from 0 while `of` is the full count, so the last message has part `of`
            // - 1.
            QCOMPARE(op.get_int("part"), i);
            QCOMPARE(op.get_int("of"), parts.size());
            QCOMPARE(op.get_text("data"), parts[i]);
        }
    }

    void what_the_preparation_refuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("four bytes") << QByteArray("\x01\x02\x03\x04", 4) << ReportShot::NOT_IMAGE;
        // At four bytes a pixel this would need 3.6 GB. The file itself holds 16 pixels, so the
        // refusal has to come from the size in the header.
        QTest::newRow("claims 30000 x 30000") << png_claiming(30000, 30000) << ReportShot::TOO_BIG_PICTURE;
        QTest::newRow("claims 9000 x 9000") << png_claiming(9000, 9000) << ReportShot::TOO_BIG_PICTURE;
        QByteArray broken = encoded(QImage(64, 64, QImage::Format_RGB32), "PNG");
        // The signature and header chunk take 8 + 25 = 33 bytes. At 40 the type and size can still
        // be read but the pixel data is gone, which leads to the third reason and not to one of
        // the first two.
        broken.truncate(40);
        QTest::newRow("cut short") << broken << ReportShot::NOT_OPENED;
    }
    void what_the_preparation_refuses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const ReportShot::Prepared p = ReportShot::prepare(bytes);
        QVERIFY(!p.ok);
        QCOMPARE(p.why, why);
    }

    void small_and_misnamed_pictures()
    {
        QImage small(320, 200, QImage::Format_RGB32);
        small.fill(QColor(40, 90, 140));
        const QByteArray jpg = encoded(small, "JPEG");
        QCOMPARE(ReportShot::kind_of(jpg), QStringLiteral("jpg"));
        const ReportShot::Prepared p = ReportShot::prepare(jpg);
        QVERIFY(p.ok);
        // A picture below the limit keeps its size and is not enlarged.
        QCOMPARE(p.image.size(), QSize(320, 200));
        QCOMPARE(ReportShot::kind_of(encoded(small, "PNG")), QStringLiteral("png"));
        // The length of 16 is given because the text holds zero bytes; without it the array would
        // end after "RIFF".
        QCOMPARE(ReportShot::kind_of(QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16)), QStringLiteral("webp"));
    }

    void a_misnamed_file_is_read_by_its_bytes()
    {
        QTemporaryDir dir;
        QImage small(320, 200, QImage::Format_RGB32);
        small.fill(Qt::darkCyan);
        const QString path = dir.filePath("shot.png");
        // The explicit format overrides the suffix, so the file is a JPEG under a PNG name.
        QVERIFY(small.save(path, "JPEG"));
        ReportShot shot;
        // The spy has to be connected before `take_file`, because the signal has already been sent
        // when that call returns.
        QSignalSpy picked(&shot, &ReportShot::picked);
        shot.take_file(path);
        QCOMPARE(picked.size(), 1);
        // The second argument is the bare file name, without the folder.
        QCOMPARE(picked[0][1].toString(), QStringLiteral("shot.png"));
        const QByteArray bytes = picked[0][0].toByteArray();
        // The bytes are passed on as they are in the file, and their signature decides the kind,
        // not the name.
        QCOMPARE(ReportShot::kind_of(bytes), QStringLiteral("jpg"));
        QVERIFY(ReportShot::prepare(bytes).ok);
    }
};

// Supplies `main` with the application object Qt needs and runs the tests. The moc include after
// it is required because a Q_OBJECT class defined in a .cpp file has its meta-object code
// generated separately.
QTEST_MAIN(ChatModelsTest)
#include "chat_models_test.moc"
