// The quest sheet in a window, driven at points of the window: a hidden sheet builds nothing,
// an identical snapshot rebuilds nothing, opening at a tab and an item shows that card alone
// with the goal edge, a journal pick drops the focus, an unknown tab changes nothing, the Haven
// board's count of new contracts, the wide layout's threshold, and the journal's height.
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "kit/kit_picker.h"
#include "kit/kit_style.h"
#include "kit/platform.h"
#include "kit/surface_box.h"
#include "kit/tip_tabs.h"
#include "skills/goal_chip.h"
#include "skills/quest_journal.h"
#include "skills/quest_journal_row.h"
#include "skills/quest_panel.h"
#include "tests/support/click_at.h"
#include "tests/support/json_obj.h"

#include <QScrollArea>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const char* SNAP = R"({"slots":3,"board":{"pin":"w1","story":{"id":"ff","step":1,"steps":5,"text":"Dock at Haven"},
    "chains":[{"id":"ch","step":0,"steps":2,"text":"Carry parts"}],
    "rows":[{"id":"d1","src":"daily","label":"Daily","state":"held","text":"Mine ore","have":2,"need":4},
            {"id":"d2","src":"daily","label":"Daily","state":"offer","text":"Scan wrecks"},
            {"id":"k1","src":"weekly","label":"Weekly","state":"held","text":"Break hulls","have":1,"need":2,"weekly_reset":"expire"},
            {"id":"w1","src":"warrant","label":"Warrant","state":"held","text":"Hunt the Lancer"},
            {"id":"x1","src":"daily","label":"Daily","state":"done","text":"Dock twice"}]}})";

void set_phone(bool on)
{
    Platform::set_user_args(on ? QStringList{QStringLiteral("--view=900x500")} : QStringList{});
    Kit::_reset_phone();
    if (on) {
        Kit::apply_view_arg(nullptr);
        QWidget tree;
        Kit::sync_phone(&tree);
    }
}

struct Sheet {
    QWidget window;
    QuestPanel* panel = nullptr;
    explicit Sheet(int width = 700, int height = 700)
    {
        window.resize(width + 40, height);
        panel = new QuestPanel(&window);
        panel->setGeometry(0, 0, width, height);
        window.show();
        frames(2);
    }
    static void frames(int n = 1)
    {
        for (int i = 0; i < n; ++i) engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::sendPostedEvents();
    }
    QWidget* card(const QString& id) const { return panel->findChild<QWidget*>(QStringLiteral("Card_") + id); }
    QStringList shown_cards() const
    {
        QStringList out;
        for (QWidget* w : panel->findChildren<QWidget*>())
            if (w->objectName().startsWith(QStringLiteral("Card_")) && w->isVisibleTo(panel)) out << w->objectName().mid(5);
        out.sort();
        return out;
    }
    bool press(QWidget* w)
    {
        QCoreApplication::sendPostedEvents();
        if (!w || !w->isVisible()) return false;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w);
        QCoreApplication::sendPostedEvents();
        click_at(&window, centre_in(w, &window));
        frames(2);
        return true;
    }
};

}  // namespace

class QuestPanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        KitStyle::install();
        Kit::set_reduce_motion(true);
        engine::FrameLoop::instance().set_manual(true);
    }
    void init() { set_phone(false); }
    void cleanup()
    {
        set_phone(false);
        engine::FrameLoop::instance().reset();
    }

    // Hidden, the sheet takes snapshots and builds no card; an identical snapshot (even a new
    // copy of it) rebuilds nothing once shown; a changed board does.
    void builds_only_what_changed()
    {
        Sheet s;
        for (int i = 0; i < 3; ++i) s.panel->refresh(obj(SNAP));
        QCOMPARE(s.panel->cards_built(), 0);
        QCOMPARE(s.panel->board().get_text("pin"), QStringLiteral("w1"));
        s.panel->open_at("active", "", false);
        Sheet::frames(2);
        const int built = s.panel->cards_built(), repaints = s.panel->repaints();
        QVERIFY(built > 0);
        s.panel->refresh(obj(SNAP));
        Sheet::frames(2);
        QCOMPARE(s.panel->cards_built(), built);
        QCOMPARE(s.panel->repaints(), repaints);
        Dict snap = obj(SNAP);
        Dict board = snap.get_dict("board");
        board.insert("pin", Var());
        snap.insert("board", board);
        s.panel->refresh(snap);
        QCOMPARE(s.panel->repaints(), repaints + 1);
    }

    // Opened at a tab and an item: that tab, only that card, its edge in the goal colour; a pick
    // in the journal column drops the focus and shows the picked card.
    void opens_at_an_item_and_the_journal_picks()
    {
        Sheet s(1000);
        s.panel->refresh(obj(SNAP));
        s.panel->open_at("haven", "k1", false);
        Sheet::frames(3);
        QCOMPARE(s.panel->current_tab(), QStringLiteral("haven"));
        QCOMPARE(s.panel->tab_strip()->currentIndex(), 1);
        QCOMPARE(s.shown_cards(), QStringList{"k1"});
        QCOMPARE(s.panel->journal().selected(), QStringLiteral("k1"));
        auto* box = dynamic_cast<SurfaceBox*>(static_cast<KitPanel*>(s.card("k1"))->box().get());
        QVERIFY(box);
        QCOMPARE(box->edge(), Kit::ink(GoalChip::goal_tone()));
        // Only the section that holds the card shows.
        QVERIFY(s.panel->section_body("weekly")->isVisible());
        QVERIFY(!s.panel->section_body("daily")->isVisible());
        QVERIFY(s.panel->journal().column_shown());
        QuestJournalRow* row = s.panel->findChild<QuestJournalRow*>(QStringLiteral("Journal_d2"));
        QVERIFY(s.press(row));
        QCOMPARE(s.panel->focus(), QString());
        QCOMPARE(s.shown_cards(), QStringList{"d2"});
        QVERIFY(row->isChecked());
        QVERIFY(s.panel->section_body("daily")->isVisible());
        // The next snapshot keeps the player's pick.
        Dict snap = obj(SNAP);
        snap.insert("slots", 4);
        s.panel->refresh(snap);
        Sheet::frames(2);
        QCOMPARE(s.shown_cards(), QStringList{"d2"});
    }

    void an_unknown_tab_changes_nothing()
    {
        Sheet s;
        s.panel->refresh(obj(SNAP));
        s.panel->open_at("haven", "", false);
        Sheet::frames(2);
        const QStringList shown = s.shown_cards();
        s.panel->show_tab("nope");
        Sheet::frames(2);
        QCOMPARE(s.panel->current_tab(), QStringLiteral("haven"));
        QCOMPARE(s.shown_cards(), shown);
        const int repaints = s.panel->repaints();
        // A press on a tab switches it.
        TipTabs* tabs = s.panel->tab_strip();
        click_at(&s.window, tabs->mapTo(&s.window, tabs->tabRect(0).center()));
        Sheet::frames(2);
        QCOMPARE(s.panel->current_tab(), QStringLiteral("active"));
        QCOMPARE(s.panel->repaints(), repaints + 1);
    }

    // The Active tab's weights: the board's pick (the pin) first, a weekly before an equal daily,
    // then the story by its share.
    void the_active_order_reaches_the_journal()
    {
        Sheet s;
        s.panel->refresh(obj(SNAP));
        s.panel->open_at("active", "", false);
        Sheet::frames(2);
        QStringList ids;
        for (const Var& r : s.panel->journal_rows()) ids << r.get_text("id");
        QCOMPARE(ids, (QStringList{"w1", "k1", "d1", "ff", "ch"}));
        QCOMPARE(s.panel->journal().selected(), QStringLiteral("w1"));
        QVERIFY(s.panel->picker()->isVisible());
    }

    // An open row counts as new until its card was built once, on any tab.
    void the_board_value_counts_new_rows()
    {
        Sheet s;
        s.panel->refresh(obj(SNAP));
        QCOMPARE(s.panel->board_value(), (QStringList{"4 new on the Haven board, 4 open in all.", "4 new"}));
        s.panel->open_at("active", "", false);
        Sheet::frames(2);
        QCOMPARE(s.panel->board_value(), (QStringList{"1 new on the Haven board, 4 open in all.", "1 new"}));
        s.panel->show_tab("haven");
        Sheet::frames(2);
        QCOMPARE(s.panel->board_value(), (QStringList{"4 open on the Haven board.", "4 open"}));
        s.panel->refresh(obj(R"({"board":{"rows":[{"id":"x","state":"done"}]}})"));
        QCOMPARE(s.panel->board_value(), (QStringList{"No contracts open.", ""}));
    }

    void wide_from_820_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("wide");
        QTest::newRow("819") << 819 << false << false;
        QTest::newRow("820") << 820 << false << true;
        QTest::newRow("phone 880") << 880 << true << false;
    }
    void wide_from_820()
    {
        QFETCH(int, width);
        QFETCH(bool, phone);
        QFETCH(bool, wide);
        set_phone(phone);
        Sheet s(width, 480);
        s.panel->refresh(obj(SNAP));
        s.panel->open_at("haven", "", false);
        Sheet::frames(3);
        QCOMPARE(s.panel->wide(), wide);
        QCOMPARE(s.panel->journal().column_shown(), wide);
        QCOMPARE(s.panel->picker()->isVisible(), !wide);
        // The wide card carries its title line; a phone never does.
        QCOMPARE(s.card(s.panel->journal().selected())->findChild<QWidget*>(QStringLiteral("Title")) != nullptr, wide);
        // The workspace's pane width counts over the sheet's own.
        s.panel->set_workspace_width(wide ? 700 : 900);
        Sheet::frames(3);
        QCOMPARE(s.panel->wide(), !wide && !phone);
    }

    // The wide journal keeps to its rows, and stops at the workspace height less 8.
    void the_journal_height()
    {
        Sheet s(1000, 700);
        s.panel->refresh(obj(R"({"board":{"rows":[{"id":"a","src":"daily","state":"held","text":"One"},
            {"id":"b","src":"daily","state":"held","text":"Two"}]}})"));
        s.panel->open_at("active", "", false);
        Sheet::frames(4);
        QScrollArea* scroll = s.panel->journal_scroll();
        int rows = 0;
        for (QuestJournalRow* r : s.panel->journal().rows()) rows += r->height();
        QVERIFY(std::abs(scroll->height() - (rows + 6)) <= 2);
        Array many;
        for (int i = 0; i < 40; ++i)
            many << Dict{{"id", QStringLiteral("r%1").arg(i)}, {"src", "daily"}, {"state", "held"}, {"text", QStringLiteral("Row %1").arg(i)}};
        s.panel->refresh(Dict{{"board", Dict{{"rows", many}}}});
        Sheet::frames(4);
        QCOMPARE(scroll->height(), s.panel->workspace_row()->height() - 8);
    }
};

QTEST_MAIN(QuestPanelTest)
#include "quest_panel_test.moc"
