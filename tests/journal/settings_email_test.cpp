// The e-mail rows' rules without widgets: states, one ask at a time, the lapse, the notes.

#include "journal/settings_email.h"

#include <QTest>

using engine::Dict;
using E = SettingsEmail;

class SettingsEmailTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void states_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("word");
        QTest::newRow("no address") << "" << false << "Not verified";
        QTest::newRow("waiting") << "a@b.c" << false << "Code sent";
        QTest::newRow("verified") << "a@b.c" << true << "Verified";
    }
    void states()
    {
        QFETCH(QString, email);
        QFETCH(bool, verified);
        QFETCH(QString, word);
        QCOMPARE(E::word(E::state_of(Dict{{"email", email}, {"email_verified", verified}})), word);
    }

    void one_ask_at_a_time_and_the_lapse()
    {
        E e;
        const Dict view{{"email", "wait@example.com"}, {"email_verified", false}};
        // Not logged in, or an empty address for a pilot: nothing goes out.
        QVERIFY(e.ask("email_set", " x@y.z ", {}, view, false, false, 0).op.empty());
        QCOMPARE(e.ask("email_set", "  ", {}, view, false, true, 0).warning, QStringLiteral("Type an email address first."));
        QCOMPARE(e.ask("email_verify", {}, " ", view, false, true, 0).warning, QStringLiteral("Type the code from the email first."));
        // A guest's empty address goes out; the server's answer explains.
        E guest;
        QCOMPARE(guest.ask("email_set", "", {}, Dict(), true, true, 0).op.get_text("addr"), QString());
        // Resend names the waiting address, not the field.
        const E::Ask resend = e.ask("email_resend", "typed@example.com", {}, view, false, true, 1000);
        QCOMPARE(resend.op.get_text("op"), QStringLiteral("email_set"));
        QCOMPARE(resend.op.get_text("addr"), QStringLiteral("wait@example.com"));
        // While it waits a second press sends nothing and the buttons say why.
        QVERIFY(e.ask("email_verify", {}, "123456", view, false, true, 1100).op.empty());
        QCOMPARE(e.reason(true, {}), QStringLiteral("waiting for the server's answer."));
        QVERIFY(!e.lapse(1000 + E::LAPSE_MS));
        QVERIFY(e.lapse(1001 + E::LAPSE_MS));
        QVERIFY(e.pending.isEmpty());
        QCOMPARE(e.reason(false, {}), QStringLiteral("log in first; the email belongs to a pilot."));
    }

    void answers_and_notes()
    {
        QVERIFY(!E::identity_of(Dict{{"ok", true}, {"note", "x"}}));
        const auto view = E::identity_of(Dict{{"ok", true}, {"email", "a@b.c"}, {"email_verified", false}, {"op", "email_set"}});
        QVERIFY(view);
        QCOMPARE(view->keys().size(), 2);
        QCOMPARE(E::note_text("Too many requests. Slow down.", true), QStringLiteral("! Too many requests. Slow down."));
        QCOMPARE(E::note_text("! Already marked.", true), QStringLiteral("! Already marked."));
        QCOMPARE(E::status_text("! Too many requests. Slow down.", true), QStringLiteral("Too many requests."));
        QCOMPARE(E::status_text("Save your pilot first, then add an email in Settings.", true),
                 QStringLiteral("Save your pilot first, then add an email in Settings."));
    }
};

QTEST_GUILESS_MAIN(SettingsEmailTest)
#include "settings_email_test.moc"
