// Keys no control took: bound keys run their actions, Escape steps before the typing test,
// typing keeps keys in the field, Enter opens the chat, order keys hold the command bar.

#include "main/hud/unclaimed_input.h"
#include "map/key_map.h"
#include "tests/main/hud/hud_scene.h"

#include <QLineEdit>
#include <QtTest>

class TstUnclaimedInput : public QObject {
    Q_OBJECT

    struct Rig {
        HudScene s;
        int escapes = 0, chats = 0, holds = 0;
        bool editing = false;
        UnclaimedInput* input = nullptr;
        Rig() {
            s.enter_game();
            input = new UnclaimedInput(*s.root(), {[this] { return editing; }, [this](bool) { ++escapes; },
                                                   [this] { ++chats; }, {}, [this] { ++holds; }});
            seen = s.fake->sent().size();
        }
        qsizetype seen = 0;
        // The lines sent since the last look.
        QStringList sent() {
            const QStringList all = s.fake->sent();
            const QStringList fresh = all.mid(seen);
            seen = all.size();
            return fresh;
        }
    };

private Q_SLOTS:
    void initTestCase() { KeyMap::reset_all(); }

    void bound_keys_run() {
        Rig r;
        QTest::keyClick(&r.s.window, Qt::Key_H);
        r.s.frame();
        const QStringList sent = r.sent();
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.first().contains(QStringLiteral("\"op\":\"order\"")) && sent.first().contains(QStringLiteral("\"kind\":\"hold\"")),
                 qPrintable(sent.first()));
        QCOMPARE(r.holds, 1);
        // A key bound to nothing does nothing.
        QTest::keyClick(&r.s.window, Qt::Key_K);
        r.s.frame();
        QVERIFY(r.sent().isEmpty());
    }

    void escape_before_typing_and_typing_keeps_keys() {
        Rig r;
        auto* field = new QLineEdit(r.s.root());
        field->show();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_H);
        r.s.frame();
        QCOMPARE(field->text(), QStringLiteral("h"));
        QVERIFY(r.sent().isEmpty());
        // Escape is not a field's key: it reaches the root and takes a step.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(r.escapes, 1);
        delete field;
    }

    void enter_opens_the_chat_and_the_editor_takes_all() {
        Rig r;
        QTest::keyClick(&r.s.window, Qt::Key_Return);
        QCOMPARE(r.chats, 1);
        r.editing = true;
        QTest::keyClick(&r.s.window, Qt::Key_H);
        QTest::keyClick(&r.s.window, Qt::Key_Escape);
        r.s.frame();
        QVERIFY(r.sent().isEmpty());
        QCOMPARE(r.escapes, 0);
    }

    void capture_and_repeats_run_nothing() {
        Rig r;
        KeyMap::capturing = true;
        QTest::keyClick(&r.s.window, Qt::Key_H);
        KeyMap::capturing = false;
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"), true);
        QVERIFY(!r.input->key(repeat));
        r.s.frame();
        QVERIFY(r.sent().isEmpty());
    }
};

QTEST_MAIN(TstUnclaimedInput)
#include "tst_unclaimed_input.moc"
