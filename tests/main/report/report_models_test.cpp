// The report box's rules without the box: the request for a kind and a text, what Send does for
// the link, the thank-you toast's window, the draft file, and the image's paced upload.

#include "chat/report_shot.h"
#include "main/report/report_draft.h"
#include "main/report/report_form.h"
#include "main/report/report_queue.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The parts the queue sends for a report until it stops, one tick every delta seconds.
QList<Dict> run(ReportQueue& q, double delta, int ticks, bool link_up = true, qint64 now_ms = 0)
{
    // Only delta moves time here; now_ms is the same for each tick, so a run cannot reach the time
    // limit on waiting for a number. Errors in the steps are dropped, so tests that need them call
    // tick themselves.
    QList<Dict> sent;
    for (int i = 0; i < ticks; ++i) {
        const ReportQueue::Step s = q.tick(delta, now_ms, link_up);
        if (s.send) sent << *s.send;
    }
    return sent;
}

}  // namespace

// Each test feeds the rules plain values, with times passed in as numbers, so the 20 and 30 second
// limits are checked without waiting. Only the draft test touches the disk, in a temporary
// directory.
class ReportModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void request_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("sent_text");
        // Blanks are trimmed at both ends before sending: "  the map froze \n" goes out as "the
        // map froze".
        QTest::newRow("bug") << 0 << "  the map froze \n" << true << "bug" << "the map froze";
        QTest::newRow("bug, blank") << 0 << " \n\t " << false << "" << "";
        QTest::newRow("suggestion") << 1 << "more hexes" << true << "suggestion" << "more hexes";
        QTest::newRow("suggestion, empty") << 1 << "" << false << "" << "";
        // This kind may be sent without text, because the request still carries where the player
        // was. A blank bug or suggestion makes no request at all.
        QTest::newRow("confused, empty") << 2 << "" << true << "confused" << "";
        QTest::newRow("confused, text") << 2 << " where is the hold? " << true << "confused" << "where is the hold?";
    }
    void request()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, made);
        QFETCH(QString, wire);
        QFETCH(QString, sent_text);
        const Dict where = ReportForm::where("report_box", "loot_window", false, false, "desktop");
        const auto op = ReportForm::request(kind, text, where, "0.9.3-alpha");
        QCOMPARE(op.has_value(), made);
        // Session and link are both up here, so the action depends only on whether a request was
        // made.
        QCOMPARE(ReportForm::on_send(op, true, true), made ? ReportForm::Action::Send : ReportForm::Action::Nothing);
        // An empty optional must not be read below, and a row without a request has nothing more
        // to check.
        if (!op) return;
        QCOMPARE(op->get_text("op"), QStringLiteral("report"));
        QCOMPARE(op->get_text("kind"), wire);
        QCOMPARE(op->get_text("text"), sent_text);
        QCOMPARE(op->get_text("version"), QStringLiteral("0.9.3-alpha"));
        // The place is passed in for each kind but ends up in the request only for "confused".
        QCOMPARE(op->contains("where"), wire == QLatin1String("confused"));
        if (wire == QLatin1String("confused")) {
            const Dict w = op->get_dict("where");
            QCOMPARE(w.get_text("source"), QStringLiteral("report_box"));
            QCOMPARE(w.get_text("panel"), QStringLiteral("loot_window"));
            QCOMPARE(w.get_text("platform"), QStringLiteral("desktop"));
            // No hint was given to where(), so both keys must be absent rather than present with
            // empty values.
            QVERIFY(!w.contains("hint") && !w.contains("hint_age"));
        }
    }

    void send_for_the_link_data()
    {
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("link");
        QTest::addColumn<int>("action");
        QTest::newRow("logged in, link up") << true << true << int(ReportForm::Action::Send);
        // NotSent means a valid request could not go out, while Nothing in the test above means
        // there was no request to send.
        QTest::newRow("no session") << false << true << int(ReportForm::Action::NotSent);
        QTest::newRow("link down") << true << false << int(ReportForm::Action::NotSent);
        QTest::newRow("neither") << false << false << int(ReportForm::Action::NotSent);
    }
    void send_for_the_link()
    {
        QFETCH(bool, session);
        QFETCH(bool, link);
        QFETCH(int, action);
        const auto op = ReportForm::request(0, "broken", Dict(), "v");
        QCOMPARE(int(ReportForm::on_send(op, session, link)), action);
    }

    void where_names_the_hint_and_platform()
    {
        const Dict w = ReportForm::where("qline", "", true, true, ReportForm::platform(false, true), "first_jump", 42);
        QCOMPARE(w.get_text("source"), QStringLiteral("qline"));
        QCOMPARE(w.get_text("platform"), QStringLiteral("phone"));
        QVERIFY(w.get_bool("phone") && w.get_bool("touch"));
        QCOMPARE(w.get_text("hint"), QStringLiteral("first_jump"));
        QCOMPARE(w.get_int("hint_age"), 42);
        // Both flags are set, and web wins over phone.
        QCOMPARE(ReportForm::platform(true, true), QStringLiteral("web"));
        QCOMPARE(ReportForm::platform(false, false), QStringLiteral("desktop"));
    }

    void thanks_only_within_the_window_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("due");
        QTest::newRow("at once") << true << qint64(300) << qint64(42) << true;
        QTest::newRow("19999 ms") << true << qint64(19999) << qint64(42) << true;
        // The end of the window is excluded. The box sent at 5000, so an answer at 24999 is
        // thanked and one at 25000 is not.
        QTest::newRow("20000 ms") << true << qint64(20000) << qint64(42) << false;
        QTest::newRow("not from the box") << false << qint64(300) << qint64(42) << false;
        // An id of 0 stands for no report number, so there is nothing to thank for even in time.
        QTest::newRow("no number") << true << qint64(300) << qint64(0) << false;
    }
    void thanks_only_within_the_window()
    {
        QFETCH(bool, sent);
        QFETCH(qint64, after);
        QFETCH(qint64, id);
        QFETCH(bool, due);
        QCOMPARE(ReportForm::thanks_due(sent, 5000, 5000 + after, id), due);
        QCOMPARE(ReportForm::thanks(42), QStringLiteral("Report 42 received by the server. Thank you."));
    }

    void the_draft_survives_a_restart_byte_exact()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report_draft.txt");
        // Blanks at both ends, a tab, newlines and non-ASCII letters would each show up a draft
        // that was trimmed or stored in another encoding.
        const QString text = QStringLiteral("  line one\n\tline two with ünïcode and \u2603  \n\n");
        {
            ReportDraft d(path);
            d.note(text);
            QVERIFY(!QFile::exists(path));  // written at the frame's flush, not on each key
            d.flush();
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), text.toUtf8());
        // A fresh object on the same path plays the part of the restarted client.
        QCOMPARE(ReportDraft(path).load(), text);
        // A blank text removes it; none is left behind.
        {
            ReportDraft d(path);
            // No flush is called in this block, so the old file must be gone by the time the draft
            // is destroyed.
            d.note(QStringLiteral("  \n \t\n"));
        }
        QVERIFY(!QFile::exists(path));
        QCOMPARE(ReportDraft(path).load(), QString());
    }

    void parts_go_one_a_frame_and_at_least_a_gap_apart()
    {
        ReportQueue q;
        q.hand_over(QByteArray(30000, 'j'), 0);
        QVERIFY(q.waiting());
        // Nothing goes before the report has its number.
        QVERIFY(run(q, 1.0 / 60.0, 10).isEmpty());
        q.saved(42);
        QVERIFY(!q.waiting());
        const int parts = int(ReportShot::parts(QByteArray(30000, 'j')).size());
        QCOMPARE(parts, 4);
        // At 60 frames a second: one part at once, then one each time 0.08 s have gone.
        QList<Dict> sent;
        int frames = 0;
        QList<int> at;
        // The limit of 200 frames ends the loop if the queue stalls, and the size check after it
        // then fails instead of hanging.
        while (sent.size() < parts && frames < 200) {
            const ReportQueue::Step s = q.tick(1.0 / 60.0, 0, true);
            if (s.send) {
                sent << *s.send;
                at << frames;
            }
            ++frames;
        }
        QCOMPARE(sent.size(), parts);
        // With a gap of 0.08 s, four frames at 60 a second are too short at 0.067 s, so parts go
        // five frames apart at 0.083 s. The small allowance absorbs rounding.
        for (int i = 1; i < at.size(); ++i) QVERIFY((at[i] - at[i - 1]) / 60.0 >= ReportQueue::GAP - 1e-9);
        for (int i = 0; i < parts; ++i) {
            QCOMPARE(sent[i].get_int("id"), 42);
            // Parts count from 0 while "of" holds the total, so this image goes as parts 0 to 3 of
            // 4.
            QCOMPARE(sent[i].get_int("part"), i);
            QCOMPARE(sent[i].get_int("of"), parts);
        }
        QCOMPARE(q.queued(), 0);
        // At a slow frame rate still only one part per frame.
        q.hand_over(QByteArray(30000, 'j'), 0);
        q.saved(43);
        // A tick of 1 s covers the gap many times over, yet two ticks send two parts: lost time is
        // not made up in a burst.
        QCOMPARE(run(q, 1.0, 2).size(), 2);
    }

    void the_wait_for_the_number_ends_after_30_s()
    {
        ReportQueue q;
        q.hand_over(QByteArray(100, 'j'), 1000);
        // Handed over at 1000, the image is still waiting at exactly 31000 and is given up one
        // millisecond later.
        QVERIFY(q.tick(0.016, 1000 + 30000, true).errors.isEmpty());
        const ReportQueue::Step late = q.tick(0.016, 1000 + 30001, true);
        QCOMPARE(late.errors, QStringList{ReportQueue::NOT_CONFIRMED});
        QVERIFY(!q.waiting());
        // A number that comes now sends nothing.
        q.saved(42);
        // The image was dropped with the error, so the late number has nothing left to attach to.
        QVERIFY(run(q, 0.1, 5).isEmpty());
    }

    void a_link_drop_stops_the_upload()
    {
        ReportQueue q;
        q.hand_over(QByteArray(30000, 'j'), 0);
        q.saved(42);
        // One part of four is out, so the drop comes in the middle of the upload.
        QCOMPARE(run(q, 0.1, 1).size(), 1);
        const ReportQueue::Step drop = q.tick(0.1, 0, false);
        QVERIFY(!drop.send);
        QCOMPARE(drop.errors, QStringList{ReportQueue::DROPPED});
        // The link is up again in this run, but the upload does not resume.
        QVERIFY(run(q, 0.1, 5).isEmpty());
    }

    void an_answer_stops_the_rest_of_its_report()
    {
        ReportQueue q;
        q.hand_over(QByteArray(30000, 'j'), 0);
        q.saved(42);
        QCOMPARE(run(q, 0.1, 1).size(), 1);
        // The refusal names the report being uploaded, so the three parts still queued are dropped
        // and the server's reason goes into the message.
        const ReportQueue::Said said = q.answer(Dict{{"type", "report_shot"}, {"id", 42}, {"ok", false}, {"why", "Too big."}});
        QCOMPARE(said.error, QStringLiteral("Screenshot not attached to report 42: Too big. The report itself was saved."));
        QCOMPARE(q.queued(), 0);
        QVERIFY(run(q, 0.1, 5).isEmpty());
        // An answer for another report leaves this one going.
        q.hand_over(QByteArray(30000, 'j'), 0);
        q.saved(44);
        q.answer(Dict{{"id", 43}, {"ok", true}});
        // Each tick of 0.1 s is longer than the gap, so all four parts go within the ten ticks
        // despite the answer for report 43.
        QCOMPARE(run(q, 0.1, 10).size(), 4);
    }

    void a_second_image_replaces_the_waiting_one()
    {
        ReportQueue q;
        q.hand_over(QByteArray(30000, 'a'), 0);
        // Only one image can wait for a number, so this one takes the place of the 30000 bytes
        // above before report 50 is known.
        q.hand_over(QByteArray(100, 'b'), 0);
        q.saved(50);
        const QList<Dict> sent = run(q, 0.1, 10);
        QCOMPARE(sent.size(), 1);
        // The data field is base64 text, and decoding it proves that the second image went out,
        // not the first.
        QCOMPARE(QByteArray::fromBase64(sent[0].get_text("data").toLatin1()), QByteArray(100, 'b'));
        QCOMPARE(ReportQueue::saved_in("Bug report 77 saved. Thanks."), 77);
        QCOMPARE(ReportQueue::saved_in("Suggestion 8 saved."), 8);
        // The number counts only when "saved" follows it directly, so the extra "was" gives 0, the
        // value for no number.
        QCOMPARE(ReportQueue::saved_in("Bug report 77 was saved."), 0);
    }
};

QTEST_MAIN(ReportModelsTest)
#include "report_models_test.moc"
