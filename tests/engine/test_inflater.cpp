/*
 * Checks a streaming zlib decompressor against streams built on the spot with zlib's own deflate.
 * compress() packs a list of batches into one stream and records where each batch ends; the tests
 * cut that stream at chosen offsets, pass the pieces in order to one Inflater and compare what it
 * appended with the plain batches. feed() is tried with pieces taken whole, inflate_into() with
 * output limited per call, and both with streams that turn bad. Pieces must follow each other
 * without gap or overlap, because an Inflater carries its state between calls.
 */
#include "engine/inflater.h"

#include <QRandomGenerator>
#include <QTest>

#include <zlib.h>

#include <cstring>

using engine::Inflater;

namespace {

// A zlib stream of batches, each ended by a sync flush (finish: the last one ends the stream).
struct Stream {
    QByteArray bytes;
    QList<qsizetype> batch_end;  // offset just past each batch's last byte
};

Stream compress(const QList<QByteArray>& batches, bool finish = false)
{
    Stream s;
    z_stream z;
    // zlib reads the allocator fields before it sets anything up; zeroes select its default
    // allocators.
    std::memset(&z, 0, sizeof z);
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        qFatal("deflateInit failed");
    for (qsizetype i = 0; i < batches.size(); ++i) {
        const QByteArray& in = batches[i];
        // A sync flush pushes out everything given so far and aligns the stream to a byte, but
        // keeps the compression window. Later batches can therefore refer back into earlier ones.
        const int flush = finish && i == batches.size() - 1 ? Z_FINISH : Z_SYNC_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = uInt(in.size());
        int ret;
        // A full buffer may mean that more output is waiting, so deflate runs again with the same
        // flush until it leaves room. With Z_FINISH only Z_STREAM_END proves that the trailer is
        // out.
        do {
            char buf[4096];
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            ret = deflate(&z, flush);
            s.bytes.append(buf, qsizetype(sizeof buf - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && ret != Z_STREAM_END));
        s.batch_end.append(s.bytes.size());
    }
    deflateEnd(&z);
    return s;
}

// The same arguments give the same bytes, so tests call this again to rebuild the expected text.
// The multiplier scatters the names: row 1 is named "row 919" and row 2 "row 838".
QByteArray lines(int batch, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "{\"type\":\"snap\",\"batch\":" + QByteArray::number(batch) + ",\"row\":" + QByteArray::number(i)
            + ",\"name\":\"row " + QByteArray::number(i * 7919 % 1000) + "\"}\n";
    return out;
}

// Text that compresses poorly, so its stream is large too.
QByteArray noisy_lines(qsizetype size)
{
    // The fixed seed makes every call produce the same letters, so a shorter text is a prefix of a
    // longer one. Whole lines of 61 bytes are added until the size is reached: 5000 asks for 82
    // lines and returns 5002 bytes.
    QRandomGenerator rng(1234);
    QByteArray out;
    while (out.size() < size) {
        for (int i = 0; i < 60; ++i)
            out += char('a' + rng.bounded(26));
        out += '\n';
    }
    return out;
}

}  // namespace

class TestInflater : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void batches_complete_at_their_last_byte_data()
    {
        QTest::addColumn<QString>("split");
        QTest::addColumn<int>("out_step");
        QTest::newRow("one byte at a time") << QStringLiteral("bytes") << 16;
        QTest::newRow("inside the header") << QStringLiteral("header") << 64;
        QTest::newRow("right after each flush") << QStringLiteral("flush") << 64;
        QTest::newRow("inside each flush marker") << QStringLiteral("marker") << 64;
        QTest::newRow("all at once") << QStringLiteral("once") << (1 << 20);
        QTest::newRow("ragged pieces") << QStringLiteral("ragged") << 100;
    }

    void batches_complete_at_their_last_byte()
    {
        QFETCH(QString, split);
        QFETCH(int, out_step);
        const QList<QByteArray> batches{lines(0, 3), lines(1, 1), noisy_lines(5000), lines(3, 40)};
        const Stream s = compress(batches);

        // Whichever way the stream is split, the last cut is its end; otherwise the final
        // comparison with all batches would fail.
        QList<qsizetype> cuts;  // piece ends
        if (split == "bytes") {
            for (qsizetype i = 1; i <= s.bytes.size(); ++i)
                cuts << i;
        } else if (split == "header") {
            // The zlib header is two bytes long, so a cut after the first one splits it.
            cuts << 1 << s.bytes.size();
        } else if (split == "flush") {
            cuts = s.batch_end;
        } else if (split == "marker") {
            // A sync flush ends with the bytes 00 00 FF FF. Cutting two bytes early leaves the
            // batch's end mark half received.
            for (qsizetype end : s.batch_end)
                cuts << end - 2 << end;
        } else if (split == "once") {
            cuts << s.bytes.size();
        } else {
            QRandomGenerator rng(99);
            // Pieces are 1 to 40 bytes long. The added 1 guarantees progress when the generator
            // returns 0.
            for (qsizetype i = 0; i < s.bytes.size();)
                cuts << (i = std::min(s.bytes.size(), i + 1 + qsizetype(rng.bounded(40))));
        }

        Inflater inflater(out_step);
        QByteArray out;
        qsizetype at = 0;
        for (qsizetype cut : cuts) {
            QVERIFY(inflater.feed(QByteArrayView(s.bytes).sliced(at, cut - at), out));
            at = cut;
            QByteArray whole;
            for (qsizetype b = 0; b < batches.size(); ++b) {
                if (s.batch_end[b] > at)
                    break;
                whole += batches[b];
            }
            // Every batch whose last byte came is out in full; nothing comes out that was not sent.
            QVERIFY2(out.startsWith(whole), qPrintable(QStringLiteral("cut at %1").arg(at)));
            QVERIFY(batches.join().startsWith(out));
            // Between batch ends the output may already hold part of the next batch. At an exact
            // end it may not, and the equal size together with the prefix check makes it equal to
            // the finished batches.
            if (s.batch_end.contains(at))
                QCOMPARE(out.size(), whole.size());
        }
        QCOMPARE(out, batches.join());
        QVERIFY(!inflater.broken());
        // compress() was called without finish, so the stream was flushed but never ended.
        QVERIFY(!inflater.finished());
    }

    void large_batch_inflates_fully()
    {
        const QByteArray big = noisy_lines(3 << 20);
        const Stream s = compress({big, lines(1, 5)});
        // The batch is a little over 3 MiB, hundreds of times the 4096-byte step but below the 64
        // MiB bound, so a single feed has to go on until all of it is out.
        Inflater inflater(4096, 64 << 20);
        QByteArray out;
        QVERIFY(inflater.feed(QByteArrayView(s.bytes).first(s.batch_end[0]), out));
        QCOMPARE(out.size(), big.size());
        QVERIFY(out == big);
        QVERIFY(inflater.feed(QByteArrayView(s.bytes).sliced(s.batch_end[0]), out));
        QCOMPARE(out, big + lines(1, 5));
    }

    void corrupt_data_breaks_the_stream_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const Stream good = compress({lines(0, 4)});
        QTest::newRow("not zlib") << QByteArray("hello world\n");
        // After the flush the next bits start on a byte. Ones there announce the reserved block
        // type 3, which no deflate stream may use.
        QTest::newRow("bad block after a batch") << good.bytes + QByteArray(8, '\xFF');
        QByteArray flipped = good.bytes;
        // The two header bytes, read as a big-endian number, must be a multiple of 31. Flipping
        // this bit moves the number by 256, which is 8 more than a multiple of 31.
        flipped[0] = char(flipped[0] ^ 0x01);
        QTest::newRow("bad header check") << flipped;
        QByteArray dictionary = good.bytes;
        // The first byte is 0x78, and 0x7820 is 30752, or 31 * 992, so the check passes and only
        // the dictionary flag stops the stream.
        dictionary[1] = char(0x20);  // a valid check, but asks for a preset dictionary
        QTest::newRow("preset dictionary") << dictionary;
        QByteArray window = good.bytes;
        window[0] = char(0x88);  // a 64 KiB window
        // 0x88 * 256 is 34816, which leaves 3 when divided by 31, so this byte becomes 28 and the
        // header check passes. The window size, above deflate's 32 KiB maximum, is then the only
        // fault.
        window[1] = char(31 - (0x88 * 256) % 31);
        QTest::newRow("window too large") << window;
    }

    void corrupt_data_breaks_the_stream()
    {
        QFETCH(QByteArray, bytes);
        Inflater inflater(64);
        QByteArray out("kept");
        QVERIFY(!inflater.feed(bytes, out));
        QVERIFY(inflater.broken());
        // A failed feed adds nothing, not even the good batch that came ahead of the bad block in
        // the same call.
        QCOMPARE(out, QByteArray("kept"));
        // A valid stream after the break does not revive it.
        QVERIFY(!inflater.feed(compress({lines(0, 1)}).bytes, out));
        QCOMPARE(out, QByteArray("kept"));
    }

    void output_bound_is_per_feed()
    {
        const QByteArray a(6000, 'a');
        const QByteArray b(20000, 'b');
        const Stream s = compress({a, a, b});
        Inflater inflater(1024, 10000);
        QByteArray out;
        QVERIFY(inflater.feed(QByteArrayView(s.bytes).first(s.batch_end[0]), out));
        // The total is now 12000 bytes, over the bound of 10000, yet each feed produced only 6000.
        // The third batch exceeds the bound within one feed and breaks the stream.
        QVERIFY(inflater.feed(QByteArrayView(s.bytes).sliced(s.batch_end[0], s.batch_end[1] - s.batch_end[0]), out));
        QCOMPARE(out, a + a);
        QVERIFY(!inflater.feed(QByteArrayView(s.bytes).sliced(s.batch_end[1]), out));
        QVERIFY(inflater.broken());
        QCOMPARE(out, a + a);
    }

    // Output comes in pieces of at most the limit, straight onto the buffer; what did not fit
    // comes with the next calls even when no new input arrives.
    void bounded_pieces_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("out_step");
        QTest::newRow("limit below the step") << 1000 << 4096;
        QTest::newRow("limit above the step") << 70000 << 1024;
        QTest::newRow("one byte") << 1 << 64;
    }

    void bounded_pieces()
    {
        QFETCH(int, limit);
        QFETCH(int, out_step);
        const QByteArray text = noisy_lines(40000) + QByteArray(200000, '\n') + lines(1, 30);
        const Stream s = compress({text});
        Inflater inflater(out_step);
        QByteArray out("head:");
        qsizetype at = 0;
        int calls = 0;
        while (at < s.bytes.size() || inflater.has_output()) {
            // The text is a little over 240000 bytes, so the one-byte limit needs more calls than
            // that. The cap only turns a loop without progress into a failure.
            QVERIFY(++calls < 400000);
            const qsizetype before = out.size();
            // The input in two halves; the second half arrives only once the first is taken.
            const qsizetype half = s.bytes.size() / 2;
            const QByteArrayView in = at < half ? QByteArrayView(s.bytes).sliced(at, half - at)
                                                : QByteArrayView(s.bytes).sliced(at);
            const qsizetype taken = inflater.inflate_into(in, out, limit);
            QVERIFY(taken >= 0 && taken <= in.size());
            // A call may take only part of its input, or none while held output fills the limit.
            // The caller has to offer the rest again.
            at += taken;
            QVERIFY(out.size() - before <= limit);
            // A call that fills the limit exactly reports more output even if none is left; the
            // call after it then adds 0 bytes and clears the flag.
            QCOMPARE(inflater.has_output(), out.size() - before == limit);
        }
        QCOMPARE(out, "head:" + text);
        QVERIFY(calls >= text.size() / limit);
        // Nothing is left inside, and the stream goes on.
        QCOMPARE(inflater.inflate_into({}, out, limit), 0);
        QVERIFY(!inflater.has_output());
    }

    void bounded_pieces_break_cleanly()
    {
        const Stream good = compress({lines(0, 50)});
        QByteArray bytes = good.bytes;
        bytes.append(QByteArray(64, '\xFF'));
        Inflater inflater(256);
        QByteArray out;
        qsizetype at = 0;
        qsizetype taken = 0;
        qsizetype before = 0;
        do {
            // Taken ahead of each call, so after the loop it holds the size just before the call
            // that failed.
            before = out.size();
            taken = inflater.inflate_into(QByteArrayView(bytes).sliced(at), out, 300);
            // The -1 of a broken stream must not move the position back.
            at += std::max<qsizetype>(taken, 0);
        } while (taken > 0 || (taken == 0 && inflater.has_output()));
        QCOMPARE(taken, -1);
        QVERIFY(inflater.broken());
        // The call that broke added nothing; what came before it is the good stream's start.
        QCOMPARE(out.size(), before);
        QVERIFY(out.size() > 0);
        QVERIFY(lines(0, 50).startsWith(out));
        const QByteArray kept = out;
        QCOMPARE(inflater.inflate_into(good.bytes, out, 300), -1);
        QCOMPARE(out, kept);
    }

    // Large pieces of input and small ones are inflated apart (and faster so), the window going
    // from one to the other: small batches that repeat the end of a large one, and large ones
    // that start with the small one before, read back exactly.
    void large_and_small_pieces_share_the_window_data()
    {
        QTest::addColumn<int>("ragged");  // 0: each batch whole; else pieces of up to that many bytes
        QTest::newRow("batch by batch") << 0;
        QTest::newRow("ragged pieces") << 3000;
        QTest::newRow("two batches at a time") << -1;
    }

    void large_and_small_pieces_share_the_window()
    {
        QFETCH(int, ragged);
        const QByteArray tail = lines(7, 40);
        QList<QByteArray> batches;
        // The noisy part grows each round and is longer than deflate's 32 KiB window, so its
        // repeat in the next round is out of reach. The short tail stays within reach of the batch
        // after it.
        for (int i = 0; i < 4; ++i) {
            batches << noisy_lines(80000 + i * 7000) + tail;  // large: its end in the window
            batches << tail + lines(i, 2);                    // small: repeats that end
            batches << lines(i, 3);                           // small
            batches << tail + noisy_lines(70000);             // large: starts with what came before
        }
        const Stream s = compress(batches);
        QList<qsizetype> cuts;
        if (ragged > 0) {
            QRandomGenerator rng(7);
            for (qsizetype i = 0; i < s.bytes.size();)
                cuts << (i = std::min(s.bytes.size(), i + 1 + qsizetype(rng.bounded(ragged))));
        } else if (ragged < 0) {
            // There are 16 batches, so the ends at odd indexes pair them up and the last cut falls
            // on the end of the stream.
            for (qsizetype b = 1; b < s.batch_end.size(); b += 2)
                cuts << s.batch_end[b];
        } else {
            cuts = s.batch_end;
        }
        Inflater inflater(1 << 16);
        QByteArray out;
        qsizetype at = 0;
        for (qsizetype cut : cuts) {
            QVERIFY(inflater.feed(QByteArrayView(s.bytes).sliced(at, cut - at), out));
            at = cut;
        }
        QCOMPARE(out.size(), batches.join().size());
        QVERIFY(out == batches.join());
        QVERIFY(!inflater.broken());
    }

    void stream_end_ignores_what_follows()
    {
        const Stream s = compress({lines(0, 2), lines(1, 2)}, true);
        Inflater inflater;
        QByteArray out;
        QVERIFY(inflater.feed(s.bytes + QByteArray("trailing junk"), out));
        QVERIFY(inflater.finished());
        QVERIFY(!inflater.broken());
        QCOMPARE(out, lines(0, 2) + lines(1, 2));
        // Input after the end is accepted and dropped, unlike input after a break, where feed()
        // returns false.
        QVERIFY(inflater.feed(QByteArray("more"), out));
        QCOMPARE(out, lines(0, 2) + lines(1, 2));
    }
};

QTEST_GUILESS_MAIN(TestInflater)
#include "test_inflater.moc"
