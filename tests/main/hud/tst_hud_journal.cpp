// The journal in the client with its workspace, on a quiet scripted link: the Journal button
// opens it (sending journal_open and alerts_read), a refused bounty reaches its wait and its
// error line the Log and the button's dot, the journal's replies reach their tabs, and a new
// login forgets the last pilot's shots and crafts.

#include "tests/workspace/workspace_client.h"

#include "journal/journal_panel.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "main/hud/hud_journal.h"
#include "tests/support/click_at.h"
#include "workspace/workspace_rail.h"

#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

void feed(HudScene& s, const QList<Dict>& lines)
{
    QByteArray bytes;
    for (const Dict& d : lines) bytes += engine::json::write_text(Var(d)).toUtf8() + '\n';
    s.fake->queue_text(bytes);
    s.settle(3);
}

Dict jd(const char* json) { return engine::json::parse_object(QByteArray(json)).value_or(Dict()); }

QStringList ops(const QStringList& sent)
{
    QStringList out;
    for (const QString& line : sent)
        if (auto d = engine::json::parse_object(line.toUtf8())) out << d->get_text(QStringLiteral("op"));
    return out;
}

}  // namespace

class TstHudJournal : public QObject {
    Q_OBJECT

    QTemporaryDir user_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }

    void wired()
    {
        WorkspaceClient c;
        c.enter_game();
        feed(c, {jd(R"({"type":"snap","scrip":48250})")});
        Hud* hud = c.hud();
        JournalPanel* j = HudJournal::panel(*hud);
        QVERIFY(j);
        // The HUD's Journal button carries the count (the rail's entry stands for it on a desktop).
        QWidget* button = hud->menus().journal_button;
        QVERIFY(button);
        // The world's alerts and poll count on the button.
        QVERIFY(button->toolTip().contains(QStringLiteral("unread alert")));
        QVERIFY(c.ws()->rail()->item_button(QStringLiteral("journal"))->findChild<QWidget*>(QStringLiteral("NewDot")));
        const qsizetype before = c.fake->sent().size();
        QWidget* entry = c.ws()->rail()->item_button(QStringLiteral("journal"));
        QVERIFY(entry && entry->isVisible());
        click_at(&c.window, centre_in(entry, &c.window));
        c.settle(6);
        QVERIFY(j->isVisible());
        QCOMPARE(j->current_tab(), QStringLiteral("alerts"));
        const QStringList asked = ops(c.fake->sent().mid(before));
        QVERIFY2(asked.contains(QStringLiteral("journal_open")) && asked.contains(QStringLiteral("alerts_read")), qPrintable(asked.join(u',')));

        // A bounty refused: the panel's wait ends with the reason, the line is a Log error and the
        // button says so until the Log tab has shown it.
        j->open_tab(QStringLiteral("bounties"));
        j->await_result(QStringLiteral("Placing a bounty of 5 Scrip on Grel."), JournalWait::bounty(QStringLiteral("Grel"), 5, -1, 100));
        feed(c, {jd(R"({"type":"refused","op":"bounty_place","note":"Bounty of 5 Scrip on Grel refused."})"),
                 jd(R"({"type":"snap","log":["Undocked from Haven.","Bounty of 5 Scrip on Grel refused."]})")});
        QCOMPARE(j->status_line()->kind(), QStringLiteral("warn"));
        QCOMPARE(j->status_line()->text(), QStringLiteral("Bounty of 5 Scrip on Grel refused."));
        QVERIFY(j->log_rows().first().error);
        QVERIFY(button->toolTip().contains(QStringLiteral("a new error in the Log")));
        j->open_tab(QStringLiteral("log"));
        feed(c, {jd(R"({"type":"snap","scrip":1})")});
        QVERIFY(!button->toolTip().contains(QStringLiteral("a new error in the Log")));

        // Replies reach their tabs, shown or hidden.
        feed(c, {jd(R"({"type":"combat_log","rows":[{"t":10,"dir":"out","what":"Raider Skiff","dealt":5,"raw":9}]})"),
                 jd(R"({"type":"craft_history","rows":[{"id":"m1","name":"Guard","at":0}],"keep":50})")});
        QCOMPARE(j->combat().size(), 1);
        QVERIFY(j->crafts_got());
        // A new login forgets the last pilot's shots and crafts.
        feed(c, {jd(R"({"type":"bye"})")});
        QCOMPARE(j->combat().size(), 0);
        QVERIFY(!j->crafts_got());
    }
};

QTEST_MAIN(TstHudJournal)
#include "tst_hud_journal.moc"
