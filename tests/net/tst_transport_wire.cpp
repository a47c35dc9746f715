// Line framing, the zlib switch and the web address helpers, on the scripted backend.

#include "net/transport.h"
#include "tests/support/transport_fake.h"

#include <QtTest>

#include <zlib.h>

#include <chrono>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// One zlib stream; every batch ends with a sync flush, as the server writes them.
class Deflater {
public:
    Deflater() {
        // deflateInit reads zalloc, zfree and opaque from the struct; zeroed, they select zlib's
        // own allocator.
        std::memset(&z_, 0, sizeof z_);
        deflateInit(&z_, Z_BEST_SPEED);
    }
    ~Deflater() { deflateEnd(&z_); }
    // All batches of one object belong to one stream that is never finished, so they must be
    // inflated in the order they were made, by one inflater. Rows that need an independent stream
    // make a new Deflater.
    QByteArray batch(const QByteArray& text) {
        QByteArray out;
        // zlib declares next_in without const although deflate only reads from it, hence the cast.
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
        z_.avail_in = uInt(text.size());
        char chunk[1 << 16];
        // A completely filled chunk means more output may be pending, so deflate is called again
        // with the same flush. Room left over in the chunk means the flush is complete.
        do {
            z_.next_out = reinterpret_cast<Bytef*>(chunk);
            z_.avail_out = sizeof chunk;
            deflate(&z_, Z_SYNC_FLUSH);
            out.append(chunk, qsizetype(sizeof chunk - z_.avail_out));
        } while (z_.avail_out == 0);
        return out;
    }

private:
    z_stream z_;
};

struct Frame {
    QByteArray bytes;
    // Chooses between queue_text and queue_binary. The rows rely on the difference: a text frame
    // ends its line by itself, a binary one only where it holds a line feed.
    bool text = false;
};

// What one frame delivers, then what one read must give.
struct Step {
    // The rows fill this struct by position, so the order of the fields matters; trailing ones
    // that a row leaves out keep their defaults.
    QList<Frame> frames;
    // Carried out before the frames of the step are queued, so those frames belong to the new
    // connection.
    bool redial = false;
    QStringList expect;
    // Does not exclude lines in expect: those that came before the fault in the same read are
    // still delivered.
    bool broke = false;
    // Stays true after a break inside the zlib stream; only a new dial brings the link back to
    // plain.
    bool inflating = false;
};

Frame text(const QByteArray& b) { return {b, true}; }
Frame binary(const QByteArray& b) { return {b, false}; }

// The line feed sits in a literal of its own because a raw string would keep the backslash and the
// n as two characters.
const QByteArray MARKER = R"({"type":"deflate"})" "\n";
// Has no line feed, so a binary frame that carries it must add one, while a text frame need not.
const QByteArray HELLO = R"({"type":"hello","server":"test"})";

// The lines of one read, as text.
QStringList texts(const LineSlice& slice) {
    QStringList out;
    for (const QByteArrayView line : slice)
        out.append(QString::fromUtf8(line));
    return out;
}

// Bytes the heap holds now (0 where it cannot be told).
qint64 heap_in_use() {
#if defined(__GLIBC__)
    return qint64(mallinfo2().uordblks);
#else
    // Both samples in slices() are then equal, so heap_most stays 0 and the memory limit holds
    // without having measured anything.
    return 0;
#endif
}

// The text must end with a line feed: "a\nb\n" splits into "a", "b" and an empty rest, and the
// rest is removed. Without the final feed a real line would be lost.
QStringList lines_of(const QByteArray& text) {
    QStringList out;
    for (const QByteArray& l : text.split('\n'))
        out.append(QString::fromUtf8(l));
    out.removeLast();  // after the final line feed
    return out;
}

const QByteArray BATCH1 =
    R"({"type":"snap","ships":[{"id":1,"name":"Kestrel"},{"id":2,"name":"Osprey"}]})" "\n"
    R"({"type":"chat","channel":"local","text":"fly safe"})" "\n"
    R"({"type":"latency","t":1712345678.25})" "\n";
const QByteArray BATCH2 = R"({"type":"snap","credits":1500})" "\n" R"({"type":"log","text":"Docked."})" "\n";

}  // namespace

// QTest::addColumn and QFETCH pass values through QMetaType, which has to know the types of the
// columns.
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(QList<Frame>)

class TransportWire : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs a slot once for each row of its _data twin, and the link is a local there, so
    // no row inherits state from another.
    void framing_data();
    void framing();
    void slices_data();
    void slices();
    void slice_outlives_redial();
    void link_states();
    void web_url_data();
    void web_url();
    void socket_status_data();
    void socket_status();
};

void TransportWire::framing_data() {
    QTest::addColumn<QList<Step>>("steps");

    // The empty frame still ends a line of its own: empty lines are skipped, never delivered.
    QTest::newRow("text frames with and without line feed")
        << QList<Step>{{{text(HELLO), text(R"({"type":"b"})" "\n"), text(""), text("\n\n"), text(HELLO)},
                        false,
                        {QString::fromUtf8(HELLO), R"({"type":"b"})", QString::fromUtf8(HELLO)}}};

    {
        Deflater d;
        const QByteArray z = d.batch(BATCH1);
        // With 30 bytes or fewer, the first step would already hold the whole batch and the second
        // would have nothing left to deliver.
        QVERIFY(z.size() > 30);
        QTest::newRow("plain, marker and 30 bytes in one frame, then the rest")
            << QList<Step>{{{binary(HELLO + "\n" + MARKER + z.left(30))}, false, {QString::fromUtf8(HELLO)}, false, true},
                           {{binary(z.mid(30))}, false, lines_of(BATCH1), false, true}};
    }
    {
        Deflater d;
        const QByteArray z = d.batch(BATCH1);
        // The bytes after the marker's line feed must go to the inflater within the same read,
        // although they share a frame with the marker.
        QTest::newRow("marker and a whole batch in one read")
            << QList<Step>{{{text(HELLO), binary(MARKER + z)}, false,
                            QStringList{QString::fromUtf8(HELLO)} + lines_of(BATCH1), false, true}};
    }
    {
        Deflater d;
        const QByteArray z1 = d.batch(BATCH1);
        const QByteArray z2 = d.batch(BATCH2);
        // What the first half leaves behind must be kept between reads, since the second step
        // expects all of BATCH1. The second batch continues the same zlib stream, so the inflater
        // has to survive the end of a batch.
        const qsizetype half = z1.size() / 2;
        QTest::newRow("batch split over two reads, then a second batch")
            << QList<Step>{{{text(MARKER), binary(z1.left(half))}, false, {}, false, true},
                           {{binary(z1.mid(half))}, false, lines_of(BATCH1), false, true},
                           {{binary(z2)}, false, lines_of(BATCH2), false, true}};
    }
    {
        const QByteArray chat = R"({"type":"chat","text":"deflate","from":"deflate"})";
        const QByteArray word = R"("deflate")";
        // The marker without its closing brace. Like the bare word and the chat line it is
        // delivered as an ordinary line, and the plain HELLO in the next step shows that the
        // stream did not switch.
        const QByteArray cut = R"({"type":"deflate")";
        QTest::newRow("deflate in a chat line is no marker")
            << QList<Step>{{{text(chat), text(word), text(cut)}, false,
                            {QString::fromUtf8(chat), QString::fromUtf8(word), QString::fromUtf8(cut)}},
                           {{text(HELLO)}, false, {QString::fromUtf8(HELLO)}}};
    }
    // The line before the marker is still delivered. The second step shows that the break lasts: a
    // good frame that arrives later gives no line and breaks again.
    QTest::newRow("garbage after the marker breaks the stream")
        << QList<Step>{{{text(HELLO), text(MARKER), binary("this is not a zlib stream\n")}, false,
                        {QString::fromUtf8(HELLO)}, true, true},
                       {{text(HELLO)}, false, {}, true, true}};
    {
        // Good lines, then a block of a reserved type in the same read: none of the read's
        // inflated lines is delivered, however many inflate steps of them came out first.
        QByteArray many;
        // The fixed start and the unsigned arithmetic, which wraps at 2^32, give the same digits
        // in every run.
        quint32 r = 1;
        for (int i = 0; i < 6000; ++i) {
            many += R"({"type":"log","n":)" + QByteArray::number(i) + R"(,"r":[)";
            for (int k = 0; k < 12; ++k) {
                r = r * 1664525u + 1013904223u;
                many += (k ? "," : "") + QByteArray::number(r);
            }
            many += "]}\n";
        }
        // More than three inflate steps means that lines are ready well before the fault; less
        // than one slice means that the fault still falls in the same read. Both bounds must hold
        // if the constants or the row count change.
        QVERIFY(many.size() > 3 * Transport::INFLATE_STEP && many.size() < Transport::SLICE_BYTES);
        // The sync flush leaves the stream at a byte boundary, so the inflater takes these bytes
        // as the start of the next block.
        const QByteArray reserved_block("\x07\x07\x07\x07", 4);
        for (const QByteArray& batch : {BATCH1, many}) {
            Deflater d;
            const QByteArray z = d.batch(batch);
            QTest::newRow(batch == BATCH1 ? "a fault after a small batch in the same read"
                                          : "a fault after several steps of lines in the same read")
                << QList<Step>{{{text(HELLO), text(MARKER), binary(z + reserved_block)}, false,
                                {QString::fromUtf8(HELLO)}, true, true},
                               {{text(HELLO)}, false, {}, true, true}};
        }
    }
    {
        // Ten bytes leave the inflater in the middle of a batch. The redial has to drop it, or the
        // plain HELLO would be fed to it.
        Deflater d;
        const QByteArray z = d.batch(BATCH1);
        QTest::newRow("a new dial starts plain")
            << QList<Step>{{{text(MARKER), binary(z.left(10))}, false, {}, false, true},
                           {{text(HELLO)}, true, {QString::fromUtf8(HELLO)}, false, false}};
    }
    {
        // There is no line feed at all: a line that is still unfinished breaks the stream as soon
        // as it exceeds the limit, so it cannot grow without end.
        const QByteArray big(Transport::MAX_LINE + 1, 'x');
        // One half is within the limit and two are beyond it. With a limit of 10, a half would be
        // 6 and the two together 12.
        const QByteArray half(Transport::MAX_LINE / 2 + 1, 'y');
        QTest::newRow("over-long line in one read")
            << QList<Step>{{{text(HELLO), binary(big)}, false, {QString::fromUtf8(HELLO)}, true}};
        QTest::newRow("over-long line over two reads")
            << QList<Step>{{{binary(half)}, false, {}, false},
                           {{binary(half)}, false, {}, true},
                           {{text(HELLO)}, false, {}, true}};
    }
    {
        Deflater d;
        // The repeated byte compresses to far less than MAX_LINE, so the row shows that the limit
        // applies to the inflated line and not to what arrived.
        const QByteArray z = d.batch(QByteArray(Transport::MAX_LINE + 1, 'a'));
        QTest::newRow("inflated over-long line")
            << QList<Step>{{{text(MARKER), binary(z)}, false, {}, true, true}};
    }
}

void TransportWire::framing() {
    QFETCH(QList<Step>, steps);
    // The link takes ownership on the next line; the raw pointer remains to feed frames and states
    // to the backend and is valid as long as the link.
    auto* fake = new Transport::Fake;
    Transport link{std::unique_ptr<Transport::Backend>(fake)};
    QCOMPARE(link.dial("127.0.0.1", "127.0.0.1", 9775), Transport::OK);
    // The fake has no socket behind it, so the test must set the connected state itself after
    // every dial.
    fake->set_state(Transport::STATUS_CONNECTED);

    int n = 0;
    for (const Step& step : steps) {
        ++n;
        if (step.redial) {
            link.close();
            QCOMPARE(link.dial("127.0.0.1", "127.0.0.1", 9775), Transport::OK);
            QVERIFY(!link.inflating());
            // Half a line or an unfinished zlib batch from the old connection must not be put in
            // front of the new one's bytes.
            QCOMPARE(link.buffered(), 0);
            fake->set_state(Transport::STATUS_CONNECTED);
        }
        for (const Frame& f : step.frames)
            f.text ? fake->queue_text(f.bytes) : fake->queue_binary(f.bytes);
        // Counts whole frames that wait. The single read below must take them all, so the count is
        // 0 afterwards.
        QCOMPARE(link.pending(), step.frames.size());
        const QStringList got = texts(link.read_lines());
        QVERIFY2(got == step.expect, qPrintable(QStringLiteral("step %1: %2 lines").arg(n).arg(got.size())));
        QCOMPARE(link.broke(), step.broke);
        QCOMPARE(link.inflating(), step.inflating);
        QCOMPARE(link.pending(), 0);
        // A broken stream keeps nothing back, so no remains can surface in a later read.
        if (step.broke)
            QCOMPARE(link.buffered(), 0);
    }
    // Nothing waiting: no lines, and the break of an earlier read is not repeated.
    QVERIFY(link.read_lines().isEmpty());
    QVERIFY(!link.broke());
}

// A stream queued at once, then read frame after frame with nothing new arriving: every read
// stays within one slice (lines and bytes) and within a small multiple of it in memory, the
// rest comes on the next reads in order, and a stream that keeps every read full breaks.
void TransportWire::slices_data() {
    QTest::addColumn<QList<Frame>>("frames");
    QTest::addColumn<QList<QByteArray>>("expect");  // every line of the stream, in order
    QTest::addColumn<int>("min_reads");
    QTest::addColumn<int>("broken_at");  // the read that breaks the stream; 0: none does

    const QByteArray end = R"({"type":"end"})";
    {
        // Compresses to a few kilobytes; whole, it once became one list of millions of lines.
        Deflater d;
        // Empty lines are dropped without being delivered, yet getting through them must be spread
        // over at least six reads. The end line proves that the reader reached the far side.
        const QByteArray z = d.batch(QByteArray(24 << 20, '\n') + end + "\n");
        QTest::newRow("24 MiB of empty lines, compressed")
            << QList<Frame>{text(HELLO), text(MARKER), binary(z)} << QList<QByteArray>{HELLO, end} << 6 << 0;
    }
    {
        QByteArray stream;
        QList<QByteArray> expect{HELLO};
        for (int i = 0; i < 40000; ++i) {
            const QByteArray line = R"({"n":)" + QByteArray::number(i) + "}";
            expect.append(line);
            // Every third line, for i = 0, 3, 6 and so on, is followed by two empty lines that
            // must not appear in the result.
            stream += line + (i % 3 ? "\n" : "\n\n\n");
        }
        Deflater d;
        const QByteArray z = d.batch(stream);
        // The compressed bytes are cut in the middle without regard to lines, so the inflater has
        // to carry on across the two frames.
        QTest::newRow("numbered lines over several slices, compressed")
            << QList<Frame>{text(HELLO), text(MARKER), binary(z.first(z.size() / 2)), binary(z.sliced(z.size() / 2))}
            << expect << 5 << 0;
        // HELLO is left out because the plain stream is queued without it.
        QList<QByteArray> plain = expect.sliced(1);
        QTest::newRow("numbered lines over several slices, plain")
            << QList<Frame>{binary(stream)} << plain << 5 << 0;
    }
    {
        QByteArray stream;
        QList<QByteArray> expect;
        for (int i = 0; i < 6; ++i) {
            // Every line has its own filler letter, 'a' to 'f', so a mix-up of two lines shows in
            // the comparison.
            const QByteArray line = R"({"big":")" + QByteArray(3 << 20, char('a' + i)) + R"("})";
            expect.append(line);
            stream += line + "\n";
        }
        Deflater d;
        QTest::newRow("lines of 3 MiB come whole")
            << QList<Frame>{text(MARKER), binary(d.batch(stream))} << expect << 4 << 0;
    }
    {
        // Two million empty objects: sixteen full reads in a row, and the stream breaks.
        Deflater d;
        // Three bytes a line make only six million bytes, too few to fill sixteen reads by size.
        // Here it is the number of lines that fills each read.
        QByteArray stream;
        for (int i = 0; i < 2000000; ++i)
            stream += "{}\n";
        // All two million lines are listed, but as the stream breaks, only those delivered before
        // that are compared.
        QTest::newRow("millions of empty objects")
            << QList<Frame>{text(MARKER), binary(d.batch(stream))} << QList<QByteArray>(2000000, "{}")
            << Transport::MAX_FULL_SLICES << Transport::MAX_FULL_SLICES;
    }
    {
        Deflater d;
        // The 4096 bytes beyond the full slices keep data waiting at the last permitted read. No
        // line is ever delivered, so this row shows that reads count as full by the bytes they go
        // through, too.
        const QByteArray z = d.batch(QByteArray(Transport::MAX_FULL_SLICES * Transport::SLICE_BYTES + 4096, '\n'));
        QTest::newRow("empty lines past sixteen slices")
            << QList<Frame>{text(MARKER), binary(z)} << QList<QByteArray>{} << Transport::MAX_FULL_SLICES
            << Transport::MAX_FULL_SLICES;
    }
    {
        // Every line is complete and only 1001 bytes long, so the break comes from the amount that
        // waits and not from an over-long line. It happens in the first read, before any line is
        // delivered.
        QByteArray flood;
        while (flood.size() <= Transport::MAX_CARRY)
            flood += QByteArray(1000, 'z') + "\n";
        QTest::newRow("more arrived at once than may wait") << QList<Frame>{binary(flood)} << QList<QByteArray>{} << 1 << 1;
    }
}

void TransportWire::slices() {
    QFETCH(QList<Frame>, frames);
    QFETCH(QList<QByteArray>, expect);
    QFETCH(int, min_reads);
    QFETCH(int, broken_at);
    auto* fake = new Transport::Fake;
    Transport link{std::unique_ptr<Transport::Backend>(fake)};
    QCOMPARE(link.dial("127.0.0.1", "127.0.0.1", 9775), Transport::OK);
    fake->set_state(Transport::STATUS_CONNECTED);
    for (const Frame& f : frames)
        f.text ? fake->queue_text(f.bytes) : fake->queue_binary(f.bytes);
    frames.clear();

    // The longest line with its line feed. Lines are delivered whole, so the size limits below
    // have to grow with it; it stays 0 when no line is expected.
    qsizetype longest = 0;
    for (const QByteArray& line : expect)
        longest = std::max(longest, line.size() + 1);
    // Sampled after the frames are queued, so the figure shows what reading adds to them. A fall
    // below this level is ignored, as heap_most starts at 0.
    const qint64 heap_before = heap_in_use();
    qint64 heap_most = 0;
    qint64 slowest_ms = 0;
    qsizetype got = 0;
    int reads = 0;
    // A single compressed frame can take many reads, so pending() must stay above 0 until the last
    // of it has been delivered, or the loop would stop early.
    while (link.pending() > 0) {
        QVERIFY2(reads < 1000, "the reads never end");
        ++reads;
        const auto t0 = std::chrono::steady_clock::now();
        // Only the read is timed, not the comparisons that follow. The reference is used up before
        // the next round reads again.
        const LineSlice& slice = link.read_lines();
        slowest_ms = std::max<qint64>(
            slowest_ms, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
        heap_most = std::max(heap_most, heap_in_use() - heap_before);
        QVERIFY2(slice.size() <= Transport::SLICE_LINES, qPrintable(QString::number(slice.size())));
        // Works out as one longest line plus the larger of SLICE_BYTES and that line: a read may
        // go past its limit by a whole line, but not without bound.
        QVERIFY2(slice.bytes() <= std::max(Transport::SLICE_BYTES + longest, 2 * longest),
                 qPrintable(QString::number(slice.bytes())));
        QVERIFY(link.held() <= 4 * Transport::SLICE_BYTES + 2 * longest);
        // In order, nothing skipped, nothing twice.
        for (const QByteArrayView line : slice) {
            // Must come before the next check, which uses got as an index into expect.
            QVERIFY2(got < expect.size(), "more lines than were sent");
            QVERIFY2(line == expect[got], qPrintable(QStringLiteral("line %1").arg(got)));
            ++got;
        }
        if (link.broke()) {
            // Rows with broken_at 0 fail here on any break, because reads is at least 1 by now.
            QCOMPARE(reads, broken_at);
            QCOMPARE(link.pending(), 0);
            QCOMPARE(link.held(), 0);
            break;
        }
        // Reaching the named read without a break is a failure as well, so the break can come
        // neither early nor late.
        QVERIFY(reads != broken_at);
    }
    QVERIFY2(reads >= min_reads, qPrintable(QString::number(reads)));
    // Where the stream breaks, the remaining lines are lost by design, so only a stream that ends
    // well must deliver them all.
    if (broken_at == 0)
        QCOMPARE(got, expect.size());
    // A small multiple of one slice, whatever the stream inflates to.
    QVERIFY2(heap_most <= 6 * Transport::SLICE_BYTES + 3 * longest, qPrintable(QString::number(heap_most)));
    // Bounds the slowest single read, since the frame loop has to wait for each one.
    QVERIFY2(slowest_ms < 250, qPrintable(QString::number(slowest_ms)));
    QVERIFY(link.read_lines().isEmpty());
}

// The lines of a read stay readable when the link is dialled again while they are handled.
void TransportWire::slice_outlives_redial() {
    auto* fake = new Transport::Fake;
    Transport link{std::unique_ptr<Transport::Backend>(fake)};
    link.dial("127.0.0.1", "127.0.0.1", 9775);
    fake->set_state(Transport::STATUS_CONNECTED);
    Deflater d;
    fake->queue_text(HELLO);
    fake->queue_binary(MARKER + d.batch(BATCH1));
    // Kept as a reference across close() and dial() on purpose: neither may clear the slice or
    // reuse its storage, even though the dial resets the inflater. Only after both are the lines
    // compared.
    const LineSlice& slice = link.read_lines();
    link.close();
    link.dial("127.0.0.1", "127.0.0.1", 9775);
    QVERIFY(!link.inflating());
    QCOMPARE(texts(slice), QStringList{QString::fromUtf8(HELLO)} + lines_of(BATCH1));
}

void TransportWire::link_states() {
    auto* fake = new Transport::Fake;
    Transport link{std::unique_ptr<Transport::Backend>(fake)};
    QVERIFY(!link.resolves_relays());

    // Never dialled: down, and a line does not go.
    QCOMPARE(link.status(), Transport::STATUS_NONE);
    QVERIFY(!link.online());
    QVERIFY(!link.send_line(R"({"op":"hello"})"));

    QCOMPARE(link.dial("127.0.0.1", "127.0.0.1", 9775), Transport::OK);
    QCOMPARE(fake->url(), QStringLiteral("ws://127.0.0.1:9775"));
    // Stays connecting until the test sets another state, and a line sent meanwhile is turned down
    // rather than queued for later.
    QCOMPARE(link.poll(), Transport::STATUS_CONNECTING);
    QVERIFY(!link.online());
    QVERIFY(!link.send_line(R"({"op":"hello"})"));

    fake->set_state(Transport::STATUS_CONNECTED);
    QCOMPARE(link.poll(), Transport::STATUS_CONNECTED);
    QVERIFY(link.online());
    QVERIFY(link.send_line(R"({"op":"hello","v":10})"));
    QCOMPARE(fake->sent(), QStringList{R"({"op":"hello","v":10})"});

    // Left unread on purpose, to show that close() discards frames that still wait: pending() goes
    // from 2 to 0.
    fake->queue_text("{}");
    fake->queue_text("{}");
    QCOMPARE(link.pending(), 2);

    link.close();
    QCOMPARE(link.status(), Transport::STATUS_NONE);
    QVERIFY(!link.online());
    QCOMPARE(link.pending(), 0);
    QVERIFY(!link.send_line(R"({"op":"x"})"));
    // Still the one line sent while online; none of the sends that returned false reached the
    // backend.
    QCOMPARE(fake->sent().size(), 1);

    QCOMPARE(link.dial("localhost", "localhost", 9775), Transport::OK);
    fake->set_state(Transport::STATUS_CONNECTED);
    // Takes the link offline by itself, with no close() and no state set on the fake.
    link.hang_up();
    QVERIFY(!link.online());
    QVERIFY(!link.send_line(R"({"op":"x"})"));
}

// Loopback hosts get ws, everything else wss, so a host wrongly taken for loopback would be
// dialled without TLS.
void TransportWire::web_url_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("loopback");
    QTest::newRow("loopback v4") << "127.0.0.1" << 9775 << "ws://127.0.0.1:9775" << true;
    QTest::newRow("other loopback v4") << "127.8.0.2" << 443 << "ws://127.8.0.2:443" << true;
    QTest::newRow("localhost") << "localhost" << 9775 << "ws://localhost:9775" << true;
    QTest::newRow("host name") << "play.corvan.example" << 9775 << "wss://play.corvan.example:9775" << false;
    // Comparing only the start of the text with "127." would take this name for loopback; the
    // whole host has to be an address.
    QTest::newRow("name that begins with 127.") << "127.corvan.example" << 8443 << "wss://127.corvan.example:8443" << false;
    // 300 does not fit in one byte of an address, so this counts as a name and gets wss.
    QTest::newRow("not a valid address") << "127.0.0.300" << 8443 << "wss://127.0.0.300:8443" << false;
    QTest::newRow("private address") << "10.0.0.5" << 9775 << "wss://10.0.0.5:9775" << false;
    // IPv6 addresses go in brackets, so that their colons cannot be confused with the one before
    // the port.
    QTest::newRow("loopback v6") << "::1" << 9775 << "ws://[::1]:9775" << true;
    QTest::newRow("v6") << "2001:db8::7" << 8443 << "wss://[2001:db8::7]:8443" << false;
}

void TransportWire::web_url() {
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, url);
    QFETCH(bool, loopback);
    QCOMPARE(Wire::is_loopback(host), loopback);
    QCOMPARE(Wire::web_url(host, port), url);
}

// Both socket backends read their socket's state through this one mapping.
void TransportWire::socket_status_data() {
    QTest::addColumn<int>("state");
    // The status to give when the socket state alone does not decide. The rows for looking up,
    // connecting and connected set it to something other than the expected status, to show that it
    // is ignored there.
    QTest::addColumn<int>("otherwise");
    QTest::addColumn<int>("status");
    QTest::newRow("looking up") << int(QAbstractSocket::HostLookupState) << Transport::STATUS_ERROR
                                << Transport::STATUS_CONNECTING;
    QTest::newRow("connecting") << int(QAbstractSocket::ConnectingState) << Transport::STATUS_NONE
                                << Transport::STATUS_CONNECTING;
    QTest::newRow("connected") << int(QAbstractSocket::ConnectedState) << Transport::STATUS_ERROR
                               << Transport::STATUS_CONNECTED;
    // This row and the next share one socket state and differ only in the second column, which
    // must come back unchanged.
    QTest::newRow("closed, stream ended") << int(QAbstractSocket::UnconnectedState) << Transport::STATUS_NONE
                                          << Transport::STATUS_NONE;
    QTest::newRow("closed, stream failed") << int(QAbstractSocket::UnconnectedState) << Transport::STATUS_ERROR
                                           << Transport::STATUS_ERROR;
    QTest::newRow("closing") << int(QAbstractSocket::ClosingState) << Transport::STATUS_ERROR
                             << Transport::STATUS_ERROR;
    QTest::newRow("bound, not connected") << int(QAbstractSocket::BoundState) << Transport::STATUS_NONE
                                          << Transport::STATUS_NONE;
}

void TransportWire::socket_status() {
    QFETCH(int, state);
    QFETCH(int, otherwise);
    QFETCH(int, status);
    QCOMPARE(Wire::socket_status(QAbstractSocket::SocketState(state), otherwise), status);
}

QTEST_GUILESS_MAIN(TransportWire)
#include "tst_transport_wire.moc"
