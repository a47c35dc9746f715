// Notices from snapshots: alerts after login and in bursts, the band merge, the stash notice,
// legacy quests done, the unread count.

#include "hud/alert_notices.h"
#include "kit/palette.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The id is what the notices compare with the read mark, so the tests give newer alerts higher
// ids. The popup flag defaults to off and marks a row that wins over newer plain ones.
Var alert(qint64 id, const QString& kind, const QString& text, bool popup = false) {
    return Var(Dict{{"id", id}, {"kind", kind}, {"text", text}, {"popup", popup}});
}

// Wraps the rows in the nested shape a snapshot has. An alert counts as read when its id is not
// above seen.
Dict alerts(Array rows, qint64 seen) { return Dict{{"alerts", Dict{{"rows", Var(rows)}, {"seen", seen}}}}; }

Dict quests(Array rows) { return Dict{{"quests", Var(rows)}}; }

// The extra keys go in after the four base ones. The tests pass only keys the base row lacks, so
// nothing here depends on what insert does with a key that already exists.
Var quest(const QString& faction, bool done, Dict extra = {}) {
    Dict row{{"faction", faction}, {"kind", "haul"}, {"text", "Bring ore"}, {"done", done}};
    for (auto it = extra.begin(); it != extra.end(); ++it) row.insert(it->first, it->second);
    return Var(row);
}

}  // namespace

// The tests that need memory between snapshots each make their own AlertNotices, so the ids,
// stamps and quest states one test records cannot reach another. Within a test the order of calls
// matters, since each snapshot is judged against the ones before it.
class AlertNoticesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With seen at 3, rows 4, 5 and 6 are unread. The newest popup, 5, is chosen although the
    // plain row 6 is newer. The repeat then offers row 6 with seen still at 3, so it stays quiet
    // only because the object remembers the ids it has already handled.
    void login_batch_is_one_and_silent() {
        AlertNotices n;
        const auto first = n.alerts(alerts({alert(3, "info", "old"), alert(4, "info", "pop a", true),
                                            alert(5, "info", "pop b", true), alert(6, "info", "newest")},
                                           3),
                                    {});
        QVERIFY(first);
        QCOMPARE(first->text, QStringLiteral("pop b"));
        // An empty cue means no sound; later batches do carry one, as the next test checks.
        QVERIFY(first->cue.isEmpty());
        // The same rows again raise nothing.
        QVERIFY(!n.alerts(alerts({alert(6, "info", "newest")}, 3), {}));
    }

    // The first call uses up the silent login batch, so the later ones count as live. Of rows 3
    // and 4 only the newest, "b", is shown.
    void bursts_show_one() {
        AlertNotices n;
        n.alerts(alerts({alert(2, "info", "seen")}, 2), {});
        auto shown = n.alerts(alerts({alert(2, "info", "seen"), alert(3, "info", "a"), alert(4, "info", "b")}, 2), {});
        QVERIFY(shown);
        QCOMPARE(shown->text, QStringLiteral("b"));
        QCOMPARE(shown->cue, QStringLiteral("notice_info"));
        // Popup 5 wins over the newer row 6, and the cue follows the chosen row: its kind "band"
        // gives the warning cue, where row 6 would have given the info one.
        shown = n.alerts(alerts({alert(5, "band", "popup one", true), alert(6, "info", "newest")}, 2), {});
        QVERIFY(shown);
        QCOMPARE(shown->text, QStringLiteral("popup one"));
        QCOMPARE(shown->cue, QStringLiteral("notice_warn"));
        // Read on another device: nothing new above seen.
        QVERIFY(!n.alerts(alerts({alert(7, "info", "read")}, 7), {}));
    }

    void band_joins_a_region_crossing() {
        AlertNotices n;
        n.alerts(alerts({alert(1, "info", "x")}, 1), {});
        // The values fill target, text, seconds and cue by position, so a change to the order of
        // these fields in Shown must be made here too.
        const AlertNotices::Shown crossing{"region", "Entered Ashfall Reach", 2.5, "notice_info"};
        // The crossing is passed in as the notice already due. The merged one keeps its target and
        // puts its text first, but stays up for 6 s instead of 2.5 and sounds the warning cue.
        const auto merged = n.alerts(alerts({alert(2, "band", "Disputed space")}, 1), crossing);
        QVERIFY(merged);
        QCOMPARE(merged->target, QStringLiteral("region"));
        QCOMPARE(merged->text, QStringLiteral("Entered Ashfall Reach. Disputed space"));
        QCOMPARE(merged->seconds, 6.0);
        QCOMPARE(merged->cue, QStringLiteral("notice_warn"));
    }

    void stash() {
        AlertNotices n;
        // The stamp tells whether a snapshot is news and the item count whether there is anything
        // to say; a notice needs both. Inside this function the lambda hides the slot of the same
        // name.
        auto stash = [](double at, qint64 items) { return Dict{{"dock_stash", Dict{{"at", at}, {"items", items}}}}; };
        QVERIFY(!n.dock_stash(stash(100, 5)));   // the first snapshot only records
        QVERIFY(!n.dock_stash(stash(100, 5)));   // same stamp
        QVERIFY(!n.dock_stash(stash(200, 0)));   // nothing moved
        auto one = n.dock_stash(stash(300, 1));
        QVERIFY(one);
        QCOMPARE(one->text, QStringLiteral("Hold moved to stash: 1 item"));
        QCOMPARE(one->target, QStringLiteral("stash"));
        QCOMPARE(one->cue, QStringLiteral("deposit"));
        // The count is grouped by thousands and takes the plural, where 1 above gives "1 item".
        QCOMPARE(n.dock_stash(stash(400, 1250))->text, QStringLiteral("Hold moved to stash: 1,250 items"));
    }

    void quests_done() {
        AlertNotices n;
        QVERIFY(!n.quest_done(quests({quest("humans", true), quest("raiders", false)}), false));  // done when first seen
        // Only the step from not done to done raises a notice: raiders make it here, while humans
        // were done already and stay quiet.
        auto done = n.quest_done(quests({quest("humans", true), quest("raiders", true)}), false);
        QVERIFY(done);
        QCOMPARE(done->target, QStringLiteral("quests"));
        // The item is named by the raw faction key, not by the word shown in the text.
        QCOMPARE(done->quest_item, QStringLiteral("faction:raiders"));
        // The faction word is read from the start of the text itself, so this checks that the same
        // word appears in both places without fixing what raiders are called.
        QVERIFY(done->text.endsWith(QStringLiteral(" quest done. Return to a ") + done->text.section(' ', 0, 0) +
                                    QStringLiteral(" station or outpost to hand in.")));
        // Humans have their own word, as the palette's faction names do.
        n.quest_done(quests({quest("humans", false)}), false);
        done = n.quest_done(quests({quest("humans", true)}), false);
        QCOMPARE(done->text, QStringLiteral("Human quest done. Return to a Human station or outpost to hand in."));
        // A restitution quest uses its label in place of the faction word and has its own hand-in
        // line, even though the row still carries a faction.
        n.quest_done(quests({quest("humans", false, {{"restitution", true}, {"label", "Ledger"}})}), false);
        done = n.quest_done(quests({quest("humans", true, {{"restitution", true}, {"label", "Ledger"}})}), false);
        QCOMPARE(done->text, QStringLiteral("Ledger restitution done. Hand it in from anywhere."));
        // In the tutorial nothing shows, but the memory still moves on.
        n.quest_done(quests({quest("humans", false)}), true);
        QVERIFY(!n.quest_done(quests({quest("humans", true)}), true));
        // This would return a notice if the tutorial call before it had not recorded the quest as
        // done.
        QVERIFY(!n.quest_done(quests({quest("humans", true)}), false));
    }

    void looks_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("stash");
        // The same colour is passed to look() in the test body, so the two must change together.
        // The plain region row expects it back unchanged.
        const QColor band(10, 200, 30);
        QTest::newRow("alert") << "alerts" << "info" << QColor(Pal::AZURE) << "book-open" << "Alert" << false;
        QTest::newRow("warning") << "alerts" << "band" << QColor(Pal::FLARE) << "crosshair" << "Warning" << false;
        QTest::newRow("region") << "region" << "" << band << "flag" << "Region crossed" << false;
        // The "band" kind replaces the region's fill and icon, but the tip item still follows the
        // target.
        QTest::newRow("region warning") << "region" << "band" << QColor(Pal::FLARE) << "crosshair" << "Region crossed" << false;
        QTest::newRow("stash") << "stash" << "" << QColor(Pal::SEA) << "package" << "Hold stashed" << true;
        // Here the warning changes only the fill; the stash keeps its package icon and its button.
        QTest::newRow("stash icon over a warning") << "stash" << "band" << QColor(Pal::FLARE) << "package" << "Hold stashed" << true;
        QTest::newRow("quests") << "quests" << "" << QColor(Pal::MOSS) << "check" << "Quest done" << false;
    }
    void looks() {
        QFETCH(QString, target);
        QFETCH(QString, kind);
        QFETCH(QColor, fill);
        QFETCH(QString, icon);
        QFETCH(QString, item);
        QFETCH(bool, stash);
        const auto look = AlertNotices::look(target, kind, QColor(10, 200, 30));
        QCOMPARE(look.fill, fill);
        QCOMPARE(look.icon, icon);
        QCOMPARE(look.tip_item, item);
        QCOMPARE(look.stash_button, stash);
    }

    // Alerts 5 and 6 lie above the read mark 4 and make two. Of the polls only the first counts,
    // since the second already has a vote in "mine" and the third may not be voted on, so the
    // total is 3.
    void unread() {
        Dict snap = alerts({alert(4, "info", "a"), alert(5, "info", "b"), alert(6, "info", "c")}, 4);
        snap.insert("polls", Dict{{"open", Var(Array{Var(Dict{{"may_vote", true}}), Var(Dict{{"may_vote", true}, {"mine", "yes"}}),
                                                     Var(Dict{{"may_vote", false}})})}});
        QCOMPARE(AlertNotices::unread(snap), 3);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(AlertNoticesTest)
#include "alert_notices_test.moc"
