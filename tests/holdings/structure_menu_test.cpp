// The structure menu: where it stands beside the fleet column, the texts it reads from a
// structure row, which actions it offers, and its presses driven at points of a window.

#include "holdings/structure_menu.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QKeyEvent>
#include <QLabel>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The clock for status, protection and upgrades. Times in the rows are read against it: 1800003725
// is 3725 s ahead, or 1 h 2 min 5 s.
constexpr double NOW = 1800000000.0;

Dict row(const char* json) { return obj(json); }

// Asks for visibility relative to the menu, so the answer holds even when the window was never
// shown, as in offers(). The close button is left out because it is no action on the structure.
QStringList buttons(const StructureMenu& m)
{
    QStringList out;
    for (TipButton* b : m.findChildren<TipButton*>())
        if (b->isVisibleTo(&m) && b->objectName() != QLatin1String("Close")) out << b->text();
    return out;
}

// The shown child of that name (rebuilt rows leave hidden ones until the event loop frees them).
template <class T = QWidget>
T* shown(const StructureMenu& m, const QString& name)
{
    for (T* w : m.findChildren<T*>(name))
        if (w->isVisibleTo(&m)) return w;
    return nullptr;
}

// A missing label reads as an empty string, so comparing with "" cannot tell a blank label from
// none; use shown() for that.
QString label(const StructureMenu& m, const QString& name)
{
    auto* l = shown<QLabel>(m, name);
    return l ? l->text() : QString();
}

}  // namespace

// Two kinds of test share this class. The first call the static helpers with a row, and where
// needed a clock, and compare texts, points or flags with no window at all. The later ones build a
// menu in a window through open() and refresh(), then read its children, click at them and listen
// to order_asked and closed. Both use the same row format, so a row can move between them.
class StructureMenuTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test and every data row, so no case depends on a clock that an earlier one
    // left behind.
    void init() { Kit::test_now = NOW; }
    void cleanup() { Kit::test_now = 0.0; }

    void anchor_at_data()
    {
        QTest::addColumn<QRectF>("view");
        QTest::addColumn<QRectF>("col");
        QTest::addColumn<double>("top");
        QTest::addColumn<QSize>("want");
        QTest::addColumn<QPoint>("corner");
        // The left edge is the column's right edge plus a gap of 8: 8 + 292 + 8 = 308. The top
        // follows the card while there is room.
        QTest::newRow("beside the column, at the card") << QRectF(0, 0, 1280, 720) << QRectF(8, 80, 292, 500) << 300.0
                                                        << QSize(268, 200) << QPoint(308, 300);
        QTest::newRow("never above 74") << QRectF(0, 0, 1280, 720) << QRectF(8, 80, 292, 500) << 20.0 << QSize(268, 200)
                                        << QPoint(308, 74);
        // The lowest top is 720 - 8 - 200 = 512, so a card at 650 pulls the menu up.
        QTest::newRow("bottom stays 8 above the view's") << QRectF(0, 0, 1280, 720) << QRectF(8, 80, 292, 500) << 650.0
                                                         << QSize(268, 200) << QPoint(308, 512);
        // The bottom rule would give 400 - 8 - 500 = -108; the upper bound of 74 wins and the menu
        // runs out at the bottom, so its head stays in sight.
        QTest::newRow("taller than the view starts at 74") << QRectF(0, 0, 1280, 400) << QRectF(8, 80, 292, 300) << 200.0
                                                           << QSize(268, 500) << QPoint(308, 74);
        // Beside the column would be 308, but 500 - 8 - 268 = 224 is the last place that fits,
        // even though the menu then covers part of the column.
        QTest::newRow("kept off the right edge") << QRectF(0, 0, 500, 720) << QRectF(8, 80, 292, 500) << 100.0
                                                 << QSize(268, 200) << QPoint(224, 100);
        // The right bound gives 200 - 8 - 268 = -76, so the left bound of 8 must be applied last.
        QTest::newRow("too narrow: the left bound wins") << QRectF(0, 0, 200, 720) << QRectF(8, 80, 150, 500) << 100.0
                                                         << QSize(268, 200) << QPoint(8, 100);
    }
    void anchor_at()
    {
        QFETCH(QRectF, view);
        QFETCH(QRectF, col);
        QFETCH(double, top);
        QFETCH(QSize, want);
        QFETCH(QPoint, corner);
        QCOMPARE(StructureMenu::anchor_at({{"view", view}, {"fleet_col", col}}, top, want), corner);
        // The fleet rectangle stands in for a missing column, and nothing for both.
        QCOMPARE(StructureMenu::anchor_at({{"view", view}, {"fleet", col}}, top, want), corner);
    }
    void anchor_without_column() { QCOMPARE(StructureMenu::anchor_at({{"view", QRectF(0, 0, 1280, 720)}}, 100, QSize(268, 100)), QPoint(8, 100)); }

    void names_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("head");
        // Blanks around both texts are cut. The head puts the name in capitals but keeps the
        // charter as written.
        QTest::newRow("label") << R"({"label":"  Kell Post ","charter":" Lantern Reach "})" << "Kell Post" << "KELL POST · Lantern Reach";
        QTest::newRow("kind for a name") << R"({"type":"outpost","charter":"Gloam"})" << "Outpost" << "OUTPOST · Gloam";
        QTest::newRow("kind alone") << R"({"type":"outpost"})" << "Outpost" << "OUTPOST";
        QTest::newRow("underscores read as blanks") << R"({"type":"ore_silo"})" << "Ore Silo" << "ORE SILO";
        // A label of blanks counts as none, and with no type to fall back on the general word is
        // used.
        QTest::newRow("nothing") << R"({"label":"  "})" << "Structure" << "STRUCTURE";
    }
    void names()
    {
        QFETCH(QString, json);
        QFETCH(QString, name);
        QFETCH(QString, head);
        const Dict r = obj(json.toUtf8().constData());
        QCOMPARE(StructureMenu::name_of(r), name);
        QCOMPARE(StructureMenu::head_text(r), head);
    }

    void status_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("guard");
        // The level of an outpost is shown as its vision.
        QTest::newRow("online outpost") << R"({"type":"outpost","state":"online","hull":800,"hull_max":1000,"level":2})"
                                        << "Online, hull 80%, vision 2" << "";
        // 99.9% is cut to 99, so 100% is read only at full hull.
        QTest::newRow("hull cut down, never rounded up") << R"({"state":"online","hull":999,"hull_max":1000})" << "Online, hull 99%" << "";
        // The lower limit of 1 also avoids a division by zero: 0.5 / 1 gives 50%.
        QTest::newRow("hull_max below 1 counts as 1") << R"({"state":"offline","hull":0.5,"hull_max":0})" << "Offline, hull 50%" << "";
        QTest::newRow("59 s read 1 min") << R"({"state":"building","ready_at":1800000059})" << "Building, ready in 1 min" << "";
        // Whole minutes plus one: 59 s give 0 + 1 and 60 s give 1 + 1. A structure that is not
        // ready yet therefore never reads 0 min.
        QTest::newRow("60 s read 2 min") << R"({"state":"building","ready_at":1800000060})" << "Building, ready in 2 min" << "";
        QTest::newRow("protected 1h 02m 05s") << R"({"state":"online","hull":1,"hull_max":1,"protected_until":1800003725})"
                                              << "Online, hull 100%" << "Protected: 1h 02m";
        // Half a second is left, yet there is no line: the remainder is cut to whole seconds and 0
        // counts as over.
        QTest::newRow("under a second left") << R"({"state":"online","hull":1,"hull_max":1,"protected_until":1800000000.5})"
                                             << "Online, hull 100%" << "";
    }
    void status()
    {
        QFETCH(QString, json);
        QFETCH(QString, status);
        QFETCH(QString, guard);
        const Dict r = obj(json.toUtf8().constData());
        QCOMPARE(StructureMenu::status_text(r, NOW), status);
        QCOMPARE(StructureMenu::protect_text(r, NOW), guard);
    }

    void tooltips()
    {
        QCOMPARE(StructureMenu::repair_effect(row(R"({"repair":{"scrip":500,"materials":{"iron":40,"rare_earths":10}}})")),
                 QStringLiteral("costs 40 Iron, 10 Rare Earths and 500 Scrip."));
        QCOMPARE(StructureMenu::repair_effect(row(R"({"repair":{"scrip":500}})")), QStringLiteral("costs 500 Scrip."));
        // 0.57 x 100 falls just below 57 in floating point.
        QCOMPARE(StructureMenu::pack_effect(row(R"({"return_share":0.57,"captured":true,"return_peak":0.8})")),
                 QStringLiteral("removes it; it returns 57% of its bill (captured, 80% at full hull), and any stock comes back whole, to your stash."));
        // Without return_peak the share at full hull reads 80%, and without captured that word is
        // left out.
        QCOMPARE(StructureMenu::pack_effect(row(R"({"return_share":0.4})")),
                 QStringLiteral("removes it; it returns 40% of its bill (80% at full hull), and any stock comes back whole, to your stash."));
        // A row that names no return share gets a sentence without figures, rather than a claim of
        // 0%.
        QCOMPARE(StructureMenu::pack_effect(row("{}")), QStringLiteral("removes the module; its bill and any stock go to your stash."));
    }

    // Its own point and a point in its own cell and layer are skipped; the rest keep their order.
    void jump_points()
    {
        const Dict post = row(R"({"id":"p1","type":"post","state":"online","layer":"surface","cell":[12,9]})");
        // "Home" falls out by its id alone, having no cell. "Rift Post" has the same cell as the
        // post but another layer, so it is a different place and stays.
        const Var jumps = Var(obj(R"({"j":[{"id":"p1","label":"Home"},{"id":"x","label":"Same cell","cell":[12,9],"layer":"surface"},
                                          {"id":"a","label":"Gloam Gate","cell":[4,4],"layer":"surface"},
                                          {"id":"b","label":"Rift Post","cell":[12,9],"layer":"rift-2"}]})").value("j"));
        QStringList ids;
        for (const Var& p : StructureMenu::jumps_from(post, jumps)) ids << p.get_text("id");
        QCOMPARE(ids, (QStringList{"a", "b"}));
        // A missing cell never matches a point's cell.
        Dict loose = post;
        loose.erase("cell");
        QCOMPARE(StructureMenu::jumps_from(loose, Var(Array{Var(obj(R"({"id":"y","cell":[-1,-1]})"))})).size(), 1);
        Dict building = post;
        // The starting post must be online, whatever the points are.
        building.insert("state", "building");
        QVERIFY(StructureMenu::jumps_from(building, jumps).isEmpty());
        Dict silo = post;
        // Only the type differs from the post above: a storehouse is no place to jump from.
        silo.insert("type", "storehouse");
        QVERIFY(StructureMenu::jumps_from(silo, jumps).isEmpty());
    }

    void vision_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("open");
        QTest::newRow("level 2 of 5") << R"({"type":"outpost","state":"online","level":2})" << true;
        // The top level closes the upgrade. In the row above vision_max is absent, and level 2 is
        // still open.
        QTest::newRow("at the top") << R"({"type":"outpost","state":"online","level":5,"vision_max":5})" << false;
        // Due 100 s after NOW, so it is still running. The next row's time lies 1000 s back and no
        // longer blocks.
        QTest::newRow("upgrade running") << R"({"type":"outpost","state":"online","level":2,"upgrade_at":1800000100})" << false;
        QTest::newRow("upgrade over") << R"({"type":"outpost","state":"online","level":2,"upgrade_at":1799999000})" << true;
        QTest::newRow("building") << R"({"type":"outpost","state":"building","level":2})" << false;
        QTest::newRow("a post") << R"({"type":"post","state":"online","level":2})" << false;
    }
    void vision()
    {
        QFETCH(QString, json);
        QFETCH(bool, open);
        QCOMPARE(StructureMenu::vision_open(obj(json.toUtf8().constData()), NOW), open);
    }

    void esc()
    {
        QKeyEvent fresh(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The last argument marks the event as auto-repeat. Holding the key down must not count as
        // a fresh press each time.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QKeyEvent other(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(StructureMenu::esc(fresh));
        QVERIFY(!StructureMenu::esc(repeat));
        QVERIFY(!StructureMenu::esc(other));
        QVERIFY(!StructureMenu::esc(up));
    }

    // The actions offered, table by table, as the built menu shows them.
    void offers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("another charter's, online") << R"({"id":"s9","state":"online","relation":"hostile"})" << QStringList{"Attack"};
        QTest::newRow("another charter's, protected")
            << R"({"id":"s9","state":"online","relation":"hostile","protected_until":1800003725})" << QStringList{};
        QTest::newRow("another charter's, offline") << R"({"id":"s9","state":"offline","relation":"hostile"})" << QStringList{};
        // The list checks order as well as presence. "Vision 3" names the level to be reached, one
        // above the present 2.
        QTest::newRow("own outpost 2 of 5") << R"({"id":"o1","type":"outpost","state":"online","mine":true,"level":2,"repair":{"scrip":500}})"
                                            << QStringList{"Repair", "Jump: Gloam Gate", "Vision 3", "Pack up"};
        QTest::newRow("own outpost building")
            << R"({"id":"o1","type":"outpost","state":"building","mine":true,"level":2,"repair":{"scrip":0}})" << QStringList{"Pack up"};
        QTest::newRow("own, protected, needs repair")
            << R"({"id":"b1","type":"bastion","state":"online","mine":true,"protected_until":1800003725,"repair":{"scrip":20}})"
            << QStringList{"Repair", "Pack up"};
    }
    void offers()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, offered);
        QWidget window;
        window.resize(1280, 720);
        StructureMenu m(&window);
        // Every row gets the same jump point, so a missing Jump comes from the row itself: the
        // bastion, for one, is online and the player's own and still offers none. The window stays
        // unshown, which is enough for building and reading.
        m.open(obj(json.toUtf8().constData()), Var(Array{Var(obj(R"({"id":"g","label":"Gloam Gate","cell":[4,4]})"))}), 200);
        QCOMPARE(buttons(m), offered);
        // Of the rows without offers only the offline one must say so; the protected one is told
        // apart by the word in its JSON.
        if (offered.isEmpty() && !json.contains("protected")) QCOMPARE(label(m, "Offline"), QStringLiteral("Offline."));
        for (TipButton* b : m.findChildren<TipButton*>()) {
            // The close button is checked here too; hidden leftovers are not.
            if (!b->isVisibleTo(&m)) continue;
            QVERIFY(!b->toolTip().isEmpty());
            // A click on a button without focus leaves the keyboard where it was, so keys go on
            // reaching the rest of the window.
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        }
    }

    // A protected foe: head, status, protection and hull bar in the relation tint, no Attack;
    // an offline one is grey. Names are plain text.
    void a_protected_foe_is_shown_whole()
    {
        QWidget window;
        window.resize(1280, 720);
        StructureMenu m(&window);
        window.show();
        m.open(row(R"({"id":"s9","label":"<b>Spire</b>","charter":"Gloam","state":"online","relation":"hostile",
                      "hull":750,"hull_max":1000,"protected_until":1800003725})"),
               Var(Array{}), 200);
        // The tags are put in capitals with the rest of the name, which shows that they are
        // treated as letters and not as markup.
        QCOMPARE(label(m, "Title"), QStringLiteral("<B>SPIRE</B> · Gloam"));
        QCOMPARE(shown<QLabel>(m, "Title")->textFormat(), Qt::PlainText);
        QCOMPARE(label(m, "Status"), QStringLiteral("Online, hull 75%"));
        QCOMPARE(label(m, "Protected"), QStringLiteral("Protected: 1h 02m"));
        QVERIFY(shown(m, "HullBar"));
        QVERIFY(!shown(m, "Attack"));
        QVERIFY(m.width() >= StructureMenu::PANEL_W);
        // Copied before the second open(), which builds the menu again and may free this label.
        const QColor hostile = shown<QLabel>(m, "Title")->palette().color(QPalette::WindowText);
        m.open(row(R"({"id":"s8","state":"offline","relation":"hostile"})"), Var(Array{}), 200);
        QVERIFY(shown<QLabel>(m, "Title")->palette().color(QPalette::WindowText) != hostile);
    }

    // Attack pressed at its place sends "s:" and the id, once, and closes the menu; the close
    // button closes without a request.
    void presses()
    {
        QWidget window;
        window.resize(1280, 720);
        StructureMenu m(&window);
        QList<Dict> ops;
        int closed = 0;
        connect(&m, &StructureMenu::order_asked, &m, [&ops](const Dict& op) { ops << op; });
        connect(&m, &StructureMenu::closed, &m, [&closed] { ++closed; });
        window.show();
        // The clicks below go to points of the window, so it has to be on screen and laid out
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        m.open(row(R"({"id":"s9","state":"online","relation":"hostile"})"), Var(Array{}), 200);
        QCOMPARE(m.structure_id(), QStringLiteral("s9"));
        click_at(&window, centre_in(shown(m, "Attack"), &window));
        // The whole list is compared, so a second request from the same click would fail here. The
        // target is "s:" followed by the id, while the structure_ requests below use bare ids.
        QCOMPARE(ops, (QList<Dict>{obj(R"({"op":"attack","target":"s:s9"})")}));
        QVERIFY(!m.visible());
        QVERIFY(m.structure_id().isEmpty());
        QCOMPARE(closed, 1);

        m.open(row(R"({"id":"p1","type":"post","state":"online","mine":true,"cell":[12,9]})"),
               Var(Array{Var(obj(R"({"id":"g","label":"Gloam Gate","cell":[4,4]})"))}), 200);
        click_at(&window, centre_in(shown(m, "Jump"), &window));
        QCOMPARE(ops.last(), obj(R"({"op":"structure_jump","from":"p1","to":"g"})"));

        // Opened anew after each press, as a press on an action closes the menu. The requests pile
        // up in ops, so each step looks at the last one.
        m.open(row(R"({"id":"p1","type":"post","state":"online","mine":true})"), Var(Array{}), 200);
        click_at(&window, centre_in(shown(m, "PackUp"), &window));
        QCOMPARE(ops.last(), obj(R"({"op":"structure_pack","id":"p1"})"));

        m.open(row(R"({"id":"p1","type":"post","state":"online","mine":true})"), Var(Array{}), 200);
        click_at(&window, centre_in(shown(m, "Close"), &window));
        QVERIFY(!m.visible());
        // Attack, jump and pack make three; closing has added none.
        QCOMPARE(ops.size(), 3);
    }

    // An unchanged row and jump points build nothing; a changed one builds again in place.
    void refresh_builds_on_change_only()
    {
        QWidget window;
        window.resize(1280, 720);
        StructureMenu m(&window);
        const Dict r = row(R"({"id":"p1","type":"post","state":"online","mine":true,"hull":10,"hull_max":10})");
        m.open(r, Var(Array{}), 200);
        const int built = m.builds();
        QWidget* pack = shown(m, "PackUp");
        m.refresh(r, Var(Array{}));
        QCOMPARE(m.builds(), built);
        // The same address means that the button was not replaced, so a press under way on it is
        // not lost when a snapshot changes nothing.
        QCOMPARE(shown(m, "PackUp"), pack);
        Dict hurt = r;
        hurt.insert("hull", 5);
        m.refresh(hurt, Var(Array{}));
        // Exactly one more build for one changed figure; comparing with the count after open()
        // keeps the test free of how many builds opening takes.
        QCOMPARE(m.builds(), built + 1);
        QCOMPARE(label(m, "Status"), QStringLiteral("Online, hull 50%"));
    }
};

// Widgets and real clicks need the full application here as well.
QTEST_MAIN(StructureMenuTest)
#include "structure_menu_test.moc"
