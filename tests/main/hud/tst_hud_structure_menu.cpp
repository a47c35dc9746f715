// The structure menu on the whole client window: a press on a structure card in the fleet
// column opens it beside the column, its presses stay off the map, Escape closes it and goes
// no further down the HUD's ladder, and Attack goes out on the link.

#include "holdings/structure_menu.h"
#include "hud/hud_layer.h"
#include "tests/main/hud/hud_scene.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

constexpr double NOW = 1800000000.0;

// Counts the pointer presses that reach a widget.
class PressCount : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) ++presses;
        return false;
    }
};

}  // namespace

class HudStructureMenuTest : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

    static Dict with_structures(const Dict& structures)
    {
        Dict snap = HudScene::world_snap();
        snap.insert("structures", Var(structures));
        return snap;
    }
    static StructureMenu* menu_of(HudScene& s) { return s.window.findChild<StructureMenu*>("StructureMenu"); }
    static QWidget* shown(StructureMenu* m, const QString& name)
    {
        for (QWidget* w : m->findChildren<QWidget*>(name))
            if (w->isVisibleTo(m)) return w;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }
    void init() { Kit::test_now = NOW; }
    void cleanup() { Kit::test_now = 0.0; }

    void opened_from_its_card_and_closed_by_escape()
    {
        HudScene s(QSize(1280, 720), true, true);
        s.enter_game(with_structures(obj(R"({"here":[{"id":"st9","label":"Gloam Spire","charter":"Gloam","type":"bastion",
                                                      "state":"online","relation":"hostile","hull":600,"hull_max":1000,
                                                      "cell":[12,9],"layer":"surface"}],"jump_points":[]})")));
        s.hud()->_refresh();
        s.settle();
        Hud* hud = s.hud();
        QCOMPARE(hud->contacts().structure_cards.size(), 1);
        StructureMenu* m = menu_of(s);
        QVERIFY(m && !m->visible());
        QWidget* card = hud->contacts().structure_cards[0].second->widget();
        QVERIFY(card->isVisible());
        click_at(&s.window, centre_in(card, &s.window));
        s.settle(2);
        QVERIFY(m->visible());
        QCOMPARE(m->structure_id(), QStringLiteral("st9"));
        const Kit::Rects r = Kit::layout();
        const QRectF col = r.has("fleet_col") ? r["fleet_col"] : r["fleet"];
        QCOMPARE(m->x(), qRound(col.right() + StructureMenu::EDGE));
        QVERIFY(m->y() >= StructureMenu::TOP);

        // A press on the menu's face stays on it.
        auto* layer = qobject_cast<HudLayer*>(m->parentWidget());
        QVERIFY(layer && layer->below());
        PressCount map;
        layer->below()->installEventFilter(&map);
        click_at(&s.window, centre_in(shown(m, "Status"), &s.window));
        click_at(&s.window, m->mapTo(&s.window, QPoint(m->width() - 3, m->height() - 3)));
        QCOMPARE(map.presses, 0);
        QVERIFY(m->visible());

        // Escape closes it and nothing more: no request, no game menu.
        const qsizetype before = s.fake->sent().size();
        QTest::keyClick(&s.window, Qt::Key_Escape);
        s.frame();
        QVERIFY(!m->visible());
        QVERIFY(m->structure_id().isEmpty());
        QCOMPARE(s.fake->sent().size(), before);
        QVERIFY(!hud->menus().menu_node->isVisible());

        // The first-visit card stands over the menu; the player puts it off first.
        if (QWidget* later = s.window.findChild<QWidget*>(QStringLiteral("WelcomeLater")); later && later->isVisible()) {
            click_at(&s.window, centre_in(later, &s.window));
            s.settle(2);
        }
        // Open again: Attack goes out as the player pressed it, and the menu closes.
        click_at(&s.window, centre_in(card, &s.window));
        s.settle(2);
        QVERIFY(m->visible());
        click_at(&s.window, centre_in(shown(m, "Attack"), &s.window));
        s.frame();
        QVERIFY(!m->visible());
        QVERIFY2(QStringList(s.fake->sent().mid(before)).join(u' ').contains(QStringLiteral("\"target\":\"s:st9\"")),
                 qPrintable(QStringList(s.fake->sent().mid(before)).join(u' ')));
        layer->below()->removeEventFilter(&map);
    }

    // A snapshot that moves the structure away closes the menu; one that changes its row rebuilds it.
    void follows_the_snapshot()
    {
        HudScene s(QSize(1280, 720), true, true);
        const char* here = R"({"here":[{"id":"p1","type":"post","state":"online","mine":true,"relation":"own","hull":10,"hull_max":10,
                                         "cell":[12,9],"layer":"surface"}],
                                 "jump_points":[{"id":"g","label":"Gloam Gate","cell":[4,4],"layer":"surface"}]})";
        s.enter_game(with_structures(obj(here)));
        s.hud()->_refresh();
        s.settle();
        StructureMenu* m = menu_of(s);
        click_at(&s.window, centre_in(s.hud()->contacts().structure_cards[0].second->widget(), &s.window));
        s.settle(2);
        QVERIFY(shown(m, "Jump"));
        const int built = m->builds();
        s.root()->snap.insert("scrip", 12);
        s.hud()->_refresh();
        QCOMPARE(m->builds(), built);
        Dict moved = s.root()->snap;
        Dict st = obj(here);
        Array rows = st.get_array("here");
        Dict p = rows[0].dict();
        p.insert("hull", 5);
        rows[0] = Var(p);
        st.insert("here", rows);
        s.root()->snap.insert("structures", Var(st));
        s.hud()->_refresh();
        QCOMPARE(m->builds(), built + 1);
        p.insert("cell", Var(Array{4, 4}));
        rows[0] = Var(p);
        st.insert("here", rows);
        s.root()->snap.insert("structures", Var(st));
        s.hud()->_refresh();
        QVERIFY(!m->visible());
    }
};

QTEST_MAIN(HudStructureMenuTest)
#include "tst_hud_structure_menu.moc"
