// The Members, Standings and Wars tabs driven at points of the window: Counted figures, the
// role picker's choice, the card table folding into "•••" under 640 px with its menu, the wide
// table with its note column, Rescue re-texting without a rebuild, rows remade in place when
// only the member rows change (and the Treasury left as built), the standings lists with
// Clear and the form in both layouts, and the wars' clocks, reviews, offers and fee rule.

#include "charter/charter_members_tab.h"
#include "tests/charter/charter_rig.h"
#include "charter/charter_panel.h"
#include "charter/charter_role_picker.h"
#include "charter/charter_standings_tab.h"
#include "charter/charter_treasury_tab.h"
#include "charter/charter_wars_tab.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"
#include "tests/support/menu_at.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const char* VIEW = R"({"name":"Vessa Kade","log":["a"],
  "rescue":{"ready_at":0,"targets":[{"name":"Orrin Vale","layer":"surface","delay":10}]},
  "standings":{"personal":[{"label":"Hask Morrow","level":"Hostile","relation":"hostile"}],
               "charter":[{"kind":"charter","label":"Iron Compact","target":"ch-2","level":"KOS","relation":"kos"}],
               "can_edit_charter":true},
  "charter":{"id":"c1","name":"Lantern Reach","my_role":"lead","member_cap":60,"can_roles":true,"can_kick":true,
  "members":[{"name":"Vessa Kade","online":true,"role":"lead","role_label":"Lead","level":24,"contribution":24},
             {"name":"Orrin Vale","online":true,"role":"warden","role_label":"Warden","level":18,"contribution":17.996},
             {"name":"<b>Sable</b>","online":false,"role":"member","role_label":"Hauler","level":15,"contribution":14.5,"days_away":3}],
  "roles":[{"key":"lead","label":"Lead"},{"key":"member","label":"Member"},{"key":"warden","label":"Warden"},
           {"key":"custom-1","label":"Hauler","custom":true,"active":true}]}})";

const char* WARS = R"({"name":"Vessa Kade","log":["a"],
  "charter":{"id":"c1","name":"Lantern Reach","my_role":"lead","members":[{"name":"Vessa Kade","online":true}]},
  "war_desk":{"fee":20000000,"treasury":30000000,"can":true,"notice_hours":24,"length_days":7,"allies_max":3,
              "invites":[{"id":"w-9","attacker":"Ashfall","defender":"Cinder Vow","allies":1}]},
  "wars":[{"id":"w-1","with":"Gloam","side":"attacker","state":"live","live_at":900,"ends":4600,"attacker":"Lantern Reach",
           "defender":"Gloam","offer":{"scrip":1000000}},
          {"id":"w-2","with":"Hollow Crown","side":"defender","live_at":1090,"ends":9000,"attacker":"Hollow Crown",
           "defender":"Lantern Reach","allies":["Cinder Vow"],"invited":["Tide"]}]})";

struct Rig : CharterRig {
    Rig(int width, const QString& tab, const Dict& s = obj(VIEW)) : CharterRig(width, 900) { open(s, tab); }
    // Opens the picker at its place and walks its open list to the item with that text.
    void pick(QComboBox* box, const QString& text)
    {
        const int row = box->findText(text);
        QVERIFY(row >= 0);
        CharterRig::pick(box, row);
    }
    // Opens a role picker at its place and clicks the role in the menu it opens.
    void pick(CharterRolePicker* box, const QString& text)
    {
        press(box);
        QMenu* menu = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            menu = sheet->findChild<QMenu*>("RoleMenu");
            return menu && menu->isVisible();
        }, 2000));
        for (QAction* a : menu->actions())
            if (a->text() == text) {
                click_at(menu, menu->actionGeometry(a).center());
                settle();
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no role ") + text));
    }
    QWidget* row(const QString& who) const { return find<QWidget>(QStringLiteral("Member_") + who); }
};

Dict with(const Dict& base, const QString& path, const Var& value)
{
    Dict s = base;
    const QStringList keys = path.split(u'.');
    if (keys.size() == 1) {
        s.insert(path, value);
        return s;
    }
    Dict inner = s.get_dict(keys.first());
    inner.insert(keys.at(1), value);
    s.insert(keys.first(), inner);
    return s;
}

}  // namespace

class CharterMembersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Kit::test_now = 0.0; }

    void counted_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 18.0 << "18";
        QTest::newRow("within a hundredth") << 17.996 << "18";
        QTest::newRow("half") << 17.5 << "17.50";
        QTest::newRow("near zero") << 0.004 << "0";
        QTest::newRow("thirds") << 3.333 << "3.33";
    }
    void counted()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(CharterMembersTab::num(value), text);
    }

    void role_choice_data()
    {
        QTest::addColumn<QString>("roles");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("selected");
        const QString fixed = R"([{"key":"lead","label":"Lead"},{"key":"member","label":"Member"},)";
        QTest::newRow("custom match wins") << fixed + R"({"key":"c1","label":"Hauler","custom":true}])"
                                           << R"({"role":"member","role_label":"Hauler"})" << QStringList{"Lead", "Member", "Hauler"} << 2;
        QTest::newRow("paused custom not offered") << fixed + R"({"key":"c1","label":"Hauler","custom":true,"active":false}])"
                                                   << R"({"role":"member","role_label":"Hauler"})" << QStringList{"Lead", "Member"} << 1;
        QTest::newRow("last of two customs") << fixed + R"({"key":"c1","label":"Hauler","custom":true},{"key":"c2","label":"Hauler","custom":true}])"
                                             << R"({"role":"member","role_label":"Hauler"})" << QStringList{"Lead", "Member", "Hauler", "Hauler"} << 3;
        QTest::newRow("fixed role") << fixed + R"({"key":"warden","label":"Warden"}])" << R"({"role":"warden","role_label":"Warden"})"
                                    << QStringList{"Lead", "Member", "Warden"} << 2;
        QTest::newRow("no match") << fixed + R"(7])" << R"({"role":"ghost"})" << QStringList{"Lead", "Member"} << -1;
    }
    void role_choice()
    {
        QFETCH(QString, roles);
        QFETCH(QString, member);
        QFETCH(QStringList, offered);
        QFETCH(int, selected);
        const Dict view{{"roles", obj(qPrintable(QStringLiteral(R"({"r":%1})").arg(roles))).value("r")}};
        const CharterMembersTab::RolePick p = CharterMembersTab::role_pick(view, obj(qPrintable(member)));
        QCOMPARE(p.labels, offered);
        QCOMPARE(p.selected, selected);
    }

    // Under 640 px every other row folds into "•••"; the away member's menu holds a disabled
    // Trade and Remove with its icon, and Remove sends at once.
    void card_table_folds()
    {
        Rig r(639, QStringLiteral("members"));
        QVERIFY(r.find<QWidget>("MembersTab"));
        QCOMPARE(r.find<TipLabel>("MemberCount")->text(), QStringLiteral("3 of 60  \u00b7  2 online"));
        QVERIFY(!r.find<TipButton>("MemberActions", r.row("Vessa Kade")));
        QVERIFY(!r.find<QWidget>("RolePick", r.row("Vessa Kade")));
        auto* more = r.find<TipButton>("MemberActions", r.row("Orrin Vale"));
        QVERIFY(more);
        QVERIFY(more->toolTip().contains(QStringLiteral("Rescue, Trade, Remove for Orrin Vale.")));
        TipButton* away = r.find<TipButton>("MemberActions", r.row("<b>Sable</b>"));
        r.press(away);
        auto* menu = r.sheet->findChild<QMenu*>("MemberMenu");
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Trade"));
        QVERIFY(!menu->actions().at(0)->isEnabled());
        QVERIFY(!menu->actions().at(1)->icon().isNull());
        click_at(menu, menu->actionGeometry(menu->actions().at(1)).center());
        r.settle();
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_kick","name":"<b>Sable</b>"})"));
        // The name stays plain text; every row fits the pane.
        auto* name = r.find<ElideLabel>("MemberName", r.row("<b>Sable</b>"));
        QCOMPARE(name->textFormat(), Qt::PlainText);
        for (const char* who : {"Vessa Kade", "Orrin Vale", "<b>Sable</b>"})
            QVERIFY(r.row(who)->mapTo(r.sheet, QPoint(r.row(who)->width(), 0)).x() <= r.sheet->width());
        // The lead's picker shows the custom role and a pick sends at once.
        auto* pick = r.find<CharterRolePicker>("RolePick", r.row("<b>Sable</b>"));
        QCOMPARE(pick->current_text(), QStringLiteral("Hauler"));
        r.pick(pick, QStringLiteral("Warden"));
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_role","name":"<b>Sable</b>","role":"warden"})"));
    }

    // The wide table: "· You", one note column so Remove lines up, and a member's own view.
    void wide_table()
    {
        Rig r(1100 + 194, QStringLiteral("members"));
        QVERIFY(r.sheet->pane_width() >= CharterMembersTab::MEMBERS_TABLE_W);
        QCOMPARE(r.find<TipLabel>("MemberCount")->text(), QStringLiteral("3 of 60 \u00b7 role changes apply at once"));
        QCOMPARE(r.find<TipLabel>("MemberMark", r.row("Vessa Kade"))->text(), QStringLiteral("\u00b7 You"));
        QVERIFY(!r.find<TipButton>("Trade", r.row("Vessa Kade")));
        // Nothing in a row overlaps its neighbour.
        for (const char* who : {"Vessa Kade", "Orrin Vale", "<b>Sable</b>"}) {
            int right = -1;
            for (QWidget* c : r.row(who)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                QVERIFY2(c->x() >= right, qPrintable(QStringLiteral("%1 overlaps in %2").arg(c->objectName(), who)));
                right = c->geometry().right();
            }
        }
        QWidget* why = r.find<QWidget>("Why", r.row("<b>Sable</b>"));
        QWidget* slot = r.find<QWidget>("WhySlot", r.row("Orrin Vale"));
        QVERIFY(why && slot);
        QCOMPARE(why->width(), slot->width());
        TipButton* kick_on = r.find<TipButton>("Remove", r.row("Orrin Vale"));
        TipButton* kick_off = r.find<TipButton>("Remove", r.row("<b>Sable</b>"));
        QCOMPARE(kick_on->mapTo(r.sheet, QPoint()).x(), kick_off->mapTo(r.sheet, QPoint()).x());
        QVERIFY(!r.find<TipButton>("Trade", r.row("<b>Sable</b>"))->isEnabled());
        r.press(r.find<TipButton>("Trade", r.row("Orrin Vale")));
        QCOMPARE(r.ops.last(), obj(R"({"op":"trade_open","name":"Orrin Vale"})"));
        r.press(r.find<TipButton>("Rescue", r.row("Orrin Vale")));
        QCOMPARE(r.ops.last(), obj(R"({"op":"rescue","name":"Orrin Vale"})"));
        // A plain member sees labels, no picker, no Remove.
        Dict c = r.snap.get_dict("charter");
        c.insert("can_roles", false);
        c.insert("can_kick", false);
        c.insert("my_role", "member");
        Array ms = c.get_array("members");
        Dict me = ms.first().dict();
        me.insert("role_label", "");
        ms.replace(0, me);
        c.insert("members", ms);
        r.push(with(r.snap, "charter", c));
        QVERIFY(!r.find<QWidget>("RolePick"));
        QVERIFY(!r.find<TipButton>("Remove"));
        QVERIFY(r.find<TipLabel>("MemberView")->text().startsWith(
            QStringLiteral("You are Member: you see the roles; the lead and roles with the right change them.")));
    }

    // Rescue counts down on each refresh without a rebuild, and is a plain button again when ready.
    void rescue_ticks()
    {
        Kit::test_now = 1000.0;
        Rig r(1100 + 194, QStringLiteral("members"), with(obj(VIEW), "rescue.ready_at", 1030.0));
        TipButton* rescue = r.find<TipButton>("Rescue", r.row("Orrin Vale"));
        QCOMPARE(rescue->text(), QStringLiteral("Rescue 30s"));
        QVERIFY(!rescue->isEnabled());
        const int built = r.sheet->rebuilds();
        Kit::test_now = 1020.5;
        r.push(r.snap);
        QCOMPARE(r.sheet->rebuilds(), built);
        QCOMPARE(rescue->text(), QStringLiteral("Rescue 10s"));
        QVERIFY(rescue->toolTip().contains(QStringLiteral("waits 10 s")));
        Kit::test_now = 1031.0;
        r.push(r.snap);
        rescue = r.find<TipButton>("Rescue", r.row("Orrin Vale"));
        QCOMPARE(rescue->text(), QStringLiteral("Rescue"));
        QVERIFY(rescue->isEnabled());
    }

    // A change in the member rows alone remakes only the rows that changed: the others keep
    // their widgets, the sheet does not rebuild, the count and the columns follow; a member
    // who joins or leaves is a row more or less; a change beside the rows rebuilds.
    void rows_in_place_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("cards") << 639;
        QTest::newRow("wide") << 1100 + 194;
    }
    void rows_in_place()
    {
        QFETCH(int, width);
        Rig r(width, QStringLiteral("members"));
        const bool wide = width > 1000;
        QWidget* vessa = r.row("Vessa Kade");
        QWidget* orrin = r.row("Orrin Vale");
        QWidget* sable = r.row("<b>Sable</b>");
        const int built = r.sheet->rebuilds();
        const auto members = [&](const std::function<void(Array&)>& edit) {
            Dict c = r.snap.get_dict("charter");
            Array ms = c.get_array("members");
            edit(ms);
            c.insert("members", ms);
            r.push(with(r.snap, "charter", c));
        };
        members([](Array& ms) {
            Dict o = ms.at(1).dict();
            o.insert("online", false);
            o.insert("days_away", 1);
            ms.replace(1, o);
        });
        QCOMPARE(r.sheet->rebuilds(), built);
        QCOMPARE(r.row("Vessa Kade"), vessa);
        QCOMPARE(r.row("<b>Sable</b>"), sable);
        QVERIFY(r.row("Orrin Vale") && r.row("Orrin Vale") != orrin);
        if (wide) {
            QCOMPARE(r.find<TipLabel>("MemberMark", r.row("Orrin Vale"))->text(), QStringLiteral("offline"));
            QVERIFY(!r.find<TipButton>("Trade", r.row("Orrin Vale"))->isEnabled());
            // The note column and Remove still line up across the rows.
            QCOMPARE(r.find<QWidget>("Why", r.row("Orrin Vale"))->width(), r.find<QWidget>("Why", r.row("<b>Sable</b>"))->width());
            QCOMPARE(r.find<TipButton>("Remove", r.row("Orrin Vale"))->mapTo(r.sheet, QPoint()).x(),
                     r.find<TipButton>("Remove", r.row("<b>Sable</b>"))->mapTo(r.sheet, QPoint()).x());
        } else {
            QCOMPARE(r.find<TipLabel>("MemberCount")->text(), QStringLiteral("3 of 60  \u00b7  1 online"));
            QCOMPARE(r.find<ElideLabel>("MemberName", r.row("Orrin Vale"))->text(), QStringLiteral("Orrin Vale  offline"));
        }
        // One joins at the top, one leaves: the rows follow the server's order.
        members([](Array& ms) {
            ms.removeAt(2);
            ms.insert(0, Dict{{"name", "Tern"}, {"online", true}, {"role", "member"}, {"role_label", "Member"}, {"level", 3}, {"contribution", 3}});
        });
        QCOMPARE(r.sheet->rebuilds(), built);
        QVERIFY(!r.row("<b>Sable</b>"));
        QCOMPARE(r.row("Vessa Kade"), vessa);
        QWidget* tern = r.row("Tern");
        QVERIFY(tern);
        QVERIFY(tern->y() < vessa->y() && vessa->y() < r.row("Orrin Vale")->y());
        if (!wide) QCOMPARE(r.find<TipLabel>("MemberCount")->text(), QStringLiteral("3 of 60  \u00b7  2 online"));
        // The new row's picker works as any other.
        auto* pick = r.find<CharterRolePicker>("RolePick", tern);
        QVERIFY(pick);
        r.pick(pick, QStringLiteral("Warden"));
        QCOMPARE(r.ops.last(), obj(R"({"op":"charter_role","name":"Tern","role":"warden"})"));
        // A change beside the rows rebuilds the tab.
        Dict c = r.snap.get_dict("charter");
        c.insert("member_cap", 61);
        r.push(with(r.snap, "charter", c));
        QCOMPARE(r.sheet->rebuilds(), built + 1);
        QVERIFY(r.row("Vessa Kade") != vessa);
    }

    // An open role menu holds rebuilds, as an open list does; once it closes the next refresh rebuilds.
    void role_menu_holds_rebuilds()
    {
        Rig r(1100 + 194, QStringLiteral("members"));
        r.press(r.find<CharterRolePicker>("RolePick", r.row("<b>Sable</b>")));
        auto* menu = r.sheet->findChild<QMenu*>("RoleMenu");
        QVERIFY(menu && menu->isVisible());
        const int built = r.sheet->rebuilds();
        Dict c = r.snap.get_dict("charter");
        c.insert("member_cap", 61);
        r.push(with(r.snap, "charter", c));
        QCOMPARE(r.sheet->rebuilds(), built);
        menu->close();
        r.settle();
        r.push(r.snap);
        QCOMPARE(r.sheet->rebuilds(), built + 1);
    }

    // The Treasury shows only the members' names: an online change leaves it as built (the Pay
    // pick too), a new member rebuilds it with one recipient more.
    void treasury_member_change()
    {
        Dict s = obj(VIEW);
        Dict c = s.get_dict("charter");
        c.insert("treasury", 2450000);
        c.insert("can_pay", true);
        Rig r(1100, QStringLiteral("treasury"), with(s, "charter", c));
        QComboBox* to = r.find<QComboBox>("PayTo");
        QVERIFY(to);
        to->setCurrentIndex(2);
        const int built = r.sheet->rebuilds();
        Array ms = c.get_array("members");
        Dict o = ms.at(1).dict();
        o.insert("online", false);
        ms.replace(1, o);
        c.insert("members", ms);
        r.push(with(r.snap, "charter", c));
        QCOMPARE(r.sheet->rebuilds(), built);
        QCOMPARE(r.find<QComboBox>("PayTo"), to);
        QCOMPARE(to->currentIndex(), 2);
        ms.append(Dict{{"name", "Tern"}});
        c.insert("members", ms);
        r.push(with(r.snap, "charter", c));
        QCOMPARE(r.sheet->rebuilds(), built + 1);
        QCOMPARE(r.find<QComboBox>("PayTo")->count(), 4);
    }

    // Clear sends the row's list and, for a charter, its target; a row without kind is a pilot.
    void standings_clear_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("cards") << 500;
        QTest::newRow("wide") << 1100;
    }
    void standings_clear()
    {
        QFETCH(int, width);
        Rig r(width, QStringLiteral("standings"));
        QWidget* own = r.find<QWidget>("Standings_personal");
        QWidget* theirs = r.find<QWidget>("Standings_charter");
        QVERIFY(own && theirs);
        r.press(r.find<TipButton>("Clear", own));
        QCOMPARE(r.ops.last(), obj(R"({"op":"standing_set","scope":"personal","kind":"pilot","target":"Hask Morrow","value":0})"));
        r.press(r.find<TipButton>("Clear", theirs));
        QCOMPARE(r.ops.last(), obj(R"({"op":"standing_set","scope":"charter","kind":"charter","target":"ch-2","value":0})"));
        // The form: the level starts at Hostile; the charter's list can be picked.
        auto* name = r.find<QLineEdit>("StandName");
        r.press(name);
        QTest::keyClicks(name, QStringLiteral("Rift Runners"));
        r.pick(r.find<QComboBox>("StandKind"), QStringLiteral("Charter"));
        r.pick(r.find<QComboBox>("StandScope"), width < 560 ? QStringLiteral("Charter") : QStringLiteral("The charter's"));
        r.press(r.find<TipButton>(width < 560 ? "SetStanding" : "SetStandingGo"));
        QCOMPARE(r.ops.last(), obj(R"({"op":"standing_set","scope":"charter","kind":"charter","target":"Rift Runners","value":"hostile"})"));
        if (width < 560) QVERIFY(r.find<TipButton>("SetStanding")->y() > name->mapTo(r.find<TipButton>("SetStanding")->parentWidget(), QPoint(0, name->height())).y());
    }

    // Without the right the charter's rows are locked and only the own list is offered;
    // with no standings at all the wide panels say so.
    void standings_locked()
    {
        Dict s = obj(VIEW);
        Dict st = s.get_dict("standings");
        st.insert("can_edit_charter", false);
        Rig r(500, QStringLiteral("standings"), with(s, "standings", st));
        QVERIFY(!r.find<TipButton>("Clear", r.find<QWidget>("Standings_charter"))->isEnabled());
        QCOMPARE(r.find<QComboBox>("StandScope")->count(), 1);
        Rig w(1100, QStringLiteral("standings"), with(obj(VIEW), "standings", Var()));
        int none = 0;
        for (QLabel* l : w.sheet->findChildren<QLabel*>("NoneYet")) none += l->isVisible() && l->text() == QLatin1String("None set yet.");
        QCOMPARE(none, 2);
        QVERIFY(w.find<QWidget>("SetStanding"));
    }
    // A review row added to a list stays one label-and-value row (the Pay review's day limit).
    void pay_review_rows()
    {
        const Array rows = CharterTreasuryTab::pay_rows(obj(R"({"treasury":1000,"pay_left":400})"), QStringLiteral("Orrin Vale"), 100);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(3), Var(Array{"Your role may pay today", "400 Scrip"}));
    }

    void fee_words_data()
    {
        QTest::addColumn<qint64>("open");
        QTest::addColumn<qint64>("base");
        QTest::addColumn<QString>("text");
        QTest::newRow("none open") << qint64(0) << qint64(0)
                                   << "Fee now 20,000,000 Scrip: none of your declared wars is still open. Paid from the treasury.";
        QTest::newRow("one, no base") << qint64(1) << qint64(0)
                                      << "Fee now 20,000,000 Scrip: the base fee, doubled for each of the 1 war your charter declared that has not ended. Paid from the treasury.";
        QTest::newRow("two with a base") << qint64(2) << qint64(5000000)
                                         << "Fee now 20,000,000 Scrip: the base fee of 5,000,000 Scrip, doubled for each of the 2 wars your charter declared that have not ended. Paid from the treasury.";
    }
    void fee_words()
    {
        QFETCH(qint64, open);
        QFETCH(qint64, base);
        QFETCH(QString, text);
        QCOMPARE(CharterWarsTab::fee_words(20000000, open, base), text);
    }

    // Clocks by live_at alone; Declare with a collapsed name through its review, which a fee
    // change closes; Accept through its review and Refuse at once; Join at once.
    void wars_reviews_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("cards") << 500;
        QTest::newRow("wide") << 1100;
    }
    void wars_reviews()
    {
        QFETCH(int, width);
        Kit::test_now = 1000.0;
        Rig r(width, QStringLiteral("wars"), obj(WARS));
        QVERIFY(r.find<QWidget>("WarsTab"));
        QCOMPARE(r.find<TipLabel>("WarClock", r.find<QWidget>("War_w-1"))->text(), QStringLiteral("Live, ends in 1h 00m"));
        QCOMPARE(r.find<TipLabel>("WarClock", r.find<QWidget>("War_w-2"))->text(), QStringLiteral("Live in 1m 30s"));
        Kit::test_now = 1091.0;
        r.push(r.snap);
        QCOMPARE(r.find<TipLabel>("WarClock", r.find<QWidget>("War_w-2"))->text(), QStringLiteral("Live, ends in 2h 11m"));
        // Declare.
        auto* target = r.find<QLineEdit>("WarTarget");
        r.press(target);
        QTest::keyClicks(target, QStringLiteral("  Rift   Runners "));
        QTest::keyClick(target, Qt::Key_Return);
        r.settle();
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("war_declare"));
        QStringList shown;
        for (QLabel* l : r.sheet->review_box()->findChildren<QLabel*>())
            if (l->isVisible()) shown << l->text();
        QVERIFY2(shown.contains(QStringLiteral("30,000,000 \u2192 10,000,000 Scrip")), qPrintable(shown.join(" | ")));
        target->clearFocus();
        r.press(r.sheet->review_box()->primary_button());
        QCOMPARE(r.ops.last(), obj(R"({"op":"war_declare","charter":"Rift Runners","fee":20000000})"));
        r.press(r.find<QLineEdit>("WarTarget"));
        QTest::keyClicks(r.find<QLineEdit>("WarTarget"), QStringLiteral("Tide"));
        r.press(r.find<TipButton>("Declare"));
        QVERIFY(r.sheet->review_box()->is_open());
        r.find<QLineEdit>("WarTarget")->clearFocus();
        r.push(with(r.snap, "war_desk.fee", 40000000));
        QVERIFY(!r.sheet->review_box()->is_open());
        QCOMPARE(r.sheet->status_line()->text(), QStringLiteral("The war fee changed, so the Declare review closed. Review it again."));
        // The offer to us.
        const int sent = r.ops.size();
        r.press(r.find<TipButton>("Refuse"));
        QCOMPARE(r.ops.size(), sent + 1);
        QCOMPARE(r.ops.last(), obj(R"({"op":"war_surrender_answer","war":"w-1","accept":false,"amount":1000000})"));
        r.press(r.find<TipButton>("Accept"));
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("war_accept"));
        r.press(r.sheet->review_box()->primary_button());
        QCOMPARE(r.ops.last(), obj(R"({"op":"war_surrender_answer","war":"w-1","accept":true,"amount":1000000})"));
        r.press(r.find<TipButton>("Join", r.find<QWidget>("Invite_w-9")));
        QCOMPARE(r.ops.last(), obj(R"({"op":"war_ally_join","war":"w-9"})"));
    }

    // The defender's offer goes through the one amount parser: only a whole number above 0 opens
    // the review; Invite ally sends at once with the name's blanks collapsed.
    void war_offer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("grouped") << "1,500" << qint64(1500);
        QTest::newRow("words") << "abc" << qint64(-1);
        QTest::newRow("negative") << "-5" << qint64(-1);
        QTest::newRow("negative grouped") << "-5,000" << qint64(-1);
        QTest::newRow("zero") << "0" << qint64(-1);
    }
    void war_offer()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, amount);
        Kit::test_now = 1000.0;
        Rig r(500, QStringLiteral("wars"), obj(WARS));
        QWidget* own = r.find<QWidget>("DefenderActions");
        QVERIFY(own);
        auto* field = r.find<QLineEdit>("OfferAmount", own);
        r.press(field);
        QTest::keyClicks(field, typed);
        r.press(r.find<TipButton>("OfferSurrender", own));
        if (amount < 0) {
            QVERIFY(!r.sheet->review_box()->is_open());
            QVERIFY(r.ops.isEmpty());
            return;
        }
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("war_offer"));
        field->clearFocus();
        r.press(r.sheet->review_box()->primary_button());
        QCOMPARE(r.ops.last(), obj(qPrintable(QStringLiteral(R"({"op":"war_surrender_offer","war":"w-2","amount":%1})").arg(amount))));
        auto* ally = r.find<QLineEdit>("AllyName");
        r.press(ally);
        QTest::keyClicks(ally, QStringLiteral(" Tide   Keepers "));
        QTest::keyClick(ally, Qt::Key_Return);
        QCOMPARE(r.ops.last(), obj(R"({"op":"war_ally_invite","war":"w-2","charter":"Tide Keepers"})"));
    }

    // Without the right Declare, Accept and Refuse are off and there is no defender row; a
    // treasury change that keeps the fee paid re-texts the fee rule without a rebuild.
    void war_rights_and_treasury()
    {
        Kit::test_now = 1000.0;
        Rig r(1100, QStringLiteral("wars"), obj(WARS));
        const int built = r.sheet->rebuilds();
        r.push(with(r.snap, "war_desk.treasury", 25000000));
        QCOMPARE(r.sheet->rebuilds(), built);
        QVERIFY(r.find<TipLabel>("FeeRule")->text().contains(QStringLiteral("(25,000,000)")));
        r.push(with(r.snap, "war_desk.treasury", 100));
        QCOMPARE(r.sheet->rebuilds(), built + 1);
        QVERIFY(!r.find<TipButton>("Declare")->isEnabled());
        QVERIFY(r.find<TipButton>("Declare")->toolTip().contains(QStringLiteral("the treasury holds 100 of 20,000,000 Scrip.")));
        r.push(with(r.snap, "war_desk.can", false));
        for (const char* b : {"Declare", "Accept", "Refuse"}) {
            QVERIFY(!r.find<TipButton>(b)->isEnabled());
            QVERIFY(r.find<TipButton>(b)->toolTip().contains(CharterWarsTab::NO_RIGHT));
        }
        QVERIFY(!r.find<QWidget>("DefenderActions"));
    }
};

QTEST_MAIN(CharterMembersTest)
#include "charter_members_test.moc"
