// The Overview's actions and colour cards driven at points of the window: the swatches (the
// lead's twelve with the charter's and the neighbours' ones shut, a member's one, none), a
// pressed swatch that waits dimmed, Invite by button and by Enter, Rename through its review
// (the reviewed name is the one sent), Leave only while the rail is off, and the wide layout's
// panels or its note for a pilot without either right.

#include "tests/charter/charter_rig.h"
#include "charter/charter_actions.h"
#include "charter/charter_panel.h"
#include "charter/charter_swatch.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const char* VIEW = R"({"name":"Vessa Kade","quanta":120,"log":["a"],"charter":{
  "id":"c1","name":"Lantern Reach","my_role":"lead","my_shard":12,"shard_sum":40,
  "members":[{"name":"Vessa Kade","online":true,"role":"lead","role_label":"Lead"}],
  "can_invite":true,"can_roles":true,"rename_cost":100,"pending":["Hask Morrow","<i>Tern</i>"],
  "colour":3,"colour_picked":true,"colours_taken":[5,8],
  "invites":[{"id":"inv-3","name":"Cinder Vow","from":"Hask Morrow"}]}})";

struct Rig : CharterRig {
    explicit Rig(int width, const Dict& s = obj(VIEW)) : CharterRig(width, 900) { open(s, QStringLiteral("overview")); }
    QList<CharterSwatch*> swatches() const { return all<CharterSwatch>(QString()); }
    CharterSwatch* swatch(int i) const { return find<CharterSwatch>(QStringLiteral("Swatch%1").arg(i)); }
    void enter(QLineEdit* f, const QString& text)
    {
        type(f, text);
        QTest::keyClick(f, Qt::Key_Return);
        settle();
    }
};

// The view with some keys replaced (a null Var erases the key).
Dict view_with(const QVariantMap& keys)
{
    Dict s = obj(VIEW);
    Dict c = s.get_dict("charter");
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (!it.value().isValid()) c.erase(it.key());
        else c.insert(it.key(), obj(qPrintable(QStringLiteral(R"({"v":%1})").arg(it.value().toString()))).value("v"));
    }
    s.insert("charter", c);
    return s;
}

}  // namespace

class CharterActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void swatches_data()
    {
        QTest::addColumn<QVariantMap>("keys");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("beside");
        QTest::newRow("lead, picked") << QVariantMap{} << 12 << 3 << "";
        QTest::newRow("lead, automatic") << QVariantMap{{"colour_picked", "false"}} << 12 << 3 << "automatic";
        QTest::newRow("lead, none yet") << QVariantMap{{"colour", "null"}} << 12 << -1 << "none yet";
        QTest::newRow("member") << QVariantMap{{"colours_taken", QVariant()}} << 1 << 3 << "";
        QTest::newRow("member, none set") << QVariantMap{{"colours_taken", QVariant()}, {"colour", "null"}} << 0 << -1 << "";
        QTest::newRow("no colours") << QVariantMap{{"colour", QVariant()}} << 0 << -1 << "";
    }
    void swatches()
    {
        QFETCH(QVariantMap, keys);
        QFETCH(int, count);
        QFETCH(int, picked);
        QFETCH(QString, beside);
        for (int width : {1100, 559}) {
            Rig r(width, view_with(keys));
            const QList<CharterSwatch*> all = r.swatches();
            QCOMPARE(all.size(), count);
            QCOMPARE(bool(r.find<QWidget>("ColourCard")), count > 0);
            if (count == 0) continue;
            auto* head = r.find<QWidget>("ColourCard")->findChild<TipLabel*>("Count");
            QCOMPARE(head ? head->text() : QString(), beside);
            const bool lead = count == 12;
            for (CharterSwatch* s : all) {
                QCOMPARE(s->picked(), s->index() == picked);
                QCOMPARE(s->width(), CharterSwatch::SWATCH_PX);
                const bool blocked = lead && (s->index() == 5 || s->index() == 8);
                QCOMPARE(s->blocked(), blocked);
                QCOMPARE(s->isEnabled(), lead && !blocked && s->index() != picked);
            }
            if (lead) {
                QVERIFY(r.swatch(5)->toolTip().contains(QStringLiteral("a neighboring charter's land already wears it.")));
                QVERIFY(r.swatch(0)->toolTip().startsWith(QStringLiteral("Color 1")));
            } else {
                QVERIFY(all.first()->toolTip().contains(QStringLiteral("The lead picks it.")));
            }
        }
    }

    // Pressing a free swatch sends its index at once and dims it for the wait; a second press
    // in the wait sends again; a shut one sends nothing.
    void swatch_press()
    {
        Rig r(1100);
        CharterSwatch* zero = r.swatch(0);
        r.press(zero);
        QCOMPARE(r.ops, QList<Dict>{obj(R"({"op":"charter_colour","colour":0})")});
        QVERIFY(zero->waiting());
        QCOMPARE(zero->shown(), QColor(Pal::INK_300));
        r.press(zero);
        QCOMPARE(r.ops.size(), 2);
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_colour","colour":0})"));
        QVERIFY(QTest::qWaitFor([zero] { return !zero->waiting(); }, CharterActions::GOAL_WAIT_MS + 2000));
        QCOMPARE(zero->shown(), Pal::CHARTER[0]);
        for (int shut : {3, 5}) {
            const QPoint at = centre_in(r.swatch(shut), &r.window);
            QTest::mouseClick(widget_at(&r.window, at), Qt::LeftButton, {}, widget_at(&r.window, at)->mapFrom(&r.window, at));
            r.settle();
        }
        QCOMPARE(r.ops.size(), 2);
    }

    // Invite sends the field as typed; Enter in a blank field sends nothing. In both layouts.
    void invite_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1100;
        QTest::newRow("cards") << 559;
    }
    void invite()
    {
        QFETCH(int, width);
        Rig r(width);
        QLineEdit* f = r.find<QLineEdit>("InviteField");
        QVERIFY(f);
        QCOMPARE(f->placeholderText(), QStringLiteral("Pilot name"));
        r.enter(f, "   ");
        QVERIFY(r.ops.isEmpty());
        r.enter(f, " Hask Morrow");
        QCOMPARE(r.ops, QList<Dict>{obj(R"({"op":"charter_invite","name":" Hask Morrow"})")});
        r.type(f, "Tern");
        r.press(r.find<TipButton>("Invite"));
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_invite","name":"Tern"})"));
        // The pilots invited so far, as plain text, and the invitations received.
        auto* pending = r.find<TipLabel>("Pending");
        QCOMPARE(pending->text(), QStringLiteral("Invited: Hask Morrow, <i>Tern</i>"));
        QCOMPARE(pending->textFormat(), Qt::PlainText);
        QVERIFY(r.find<QWidget>("InvitesCard"));
    }

    // Rename: blank warns; a name opens the review, and confirm sends the trimmed name the
    // review showed, even when the field changed since.
    void rename_data() { invite_data(); }
    void rename()
    {
        QFETCH(int, width);
        Rig r(width);
        TipButton* go = r.find<TipButton>("Rename");
        QCOMPARE(go->text(), QStringLiteral("Rename (100 Quanta)"));
        QLineEdit* f = r.find<QLineEdit>("RenameField");
        r.type(f, "  ");
        r.press(go);
        QCOMPARE(r.sheet->status_line()->text(), QStringLiteral("Type the charter's new name, then press Rename."));
        QCOMPARE(r.sheet->status_line()->kind(), QStringLiteral("warn"));
        QVERIFY(!r.sheet->review_box()->is_open());
        r.enter(f, "  Ember <b>Reach</b> ");
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("rename"));
        QCOMPARE(r.sheet->review_box()->title_text(), QStringLiteral("Rename the charter to Ember <b>Reach</b>?"));
        QVERIFY(r.review_rows().contains(QStringLiteral("120 \u2192 20")));
        QVERIFY(r.review_rows().contains(QStringLiteral("Same name rules as founding it.")));
        QCOMPARE(r.sheet->review_box()->primary_button()->text(), QStringLiteral("Rename (100 Quanta)"));
        QVERIFY(r.ops.isEmpty());
        // Rows follow the Quanta; without Quanta the cost alone.
        Dict s = r.snap;
        s.erase("quanta");
        r.push(s);
        QVERIFY(r.review_rows().contains(QStringLiteral("100")));
        r.type(f, "Something else");
        r.press(r.sheet->review_box()->primary_button());
        QCOMPARE(r.ops, QList<Dict>{obj(R"({"op":"charter_rename","name":"Ember <b>Reach</b>"})")});
    }

    // Leave charter sits in the actions only while the section rail is off.
    void leave()
    {
        {
            Rig r(1100);
            QVERIFY(r.sheet->rail_on());
            QVERIFY(!r.find<TipButton>("Leave"));
        }
        Rig r(559);
        r.press(r.find<TipButton>("Leave"));
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("leave"));
        QVERIFY(r.ops.isEmpty());
    }

    // The wide layout: a panel per right, or the note for a pilot with neither.
    void wide_panels()
    {
        Rig r(1100);
        QVERIFY(r.find<QWidget>("OverviewActions"));
        QVERIFY(r.find<QWidget>("InviteCard"));
        QVERIFY(r.find<QWidget>("RenameCard"));
        QVERIFY(r.shows_text(QStringLiteral("Lead only.")));
        QVERIFY(!r.find<QWidget>("ActionsNote"));
        r.push(view_with({{"can_invite", "false"}, {"can_roles", "false"}}));
        QVERIFY(!r.find<QWidget>("OverviewActions"));
        QCOMPARE(r.find<TipLabel>("ActionsNote")->text(), QStringLiteral("Invites and the charter's name are the lead's."));
        QVERIFY(r.find<TipLabel>("Pending"));
        QVERIFY(!r.find<QLineEdit>("InviteField"));
    }
};

QTEST_MAIN(CharterActionsTest)
#include "charter_actions_test.moc"
