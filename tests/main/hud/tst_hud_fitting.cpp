// The fitting sheet in the HUD: its screen row replaces the placeholder, the opener sends
// `card` and shows the sheet on the asked ship, the sheet's signals reach the server as the
// wiring table says (the item card's stand-in records what it is asked), its refusals make no
// toast while it shows, the fan-out step feeds it only while it shows, the ship the root node
// takes follows into it, and its history context is the shown ship. F6 gives a stat the focus
// and Enter opens its details (the chat otherwise); on a phone the history bar's Search seated
// in the sheet's header turns its loading line into "Updating".

#include "hud_scene.h"

#include "engine/json.h"
#include "hud/hud_layer.h"
#include "fitting/fitting_panel.h"
#include "fitting/item_card.h"
#include "fitting/recording_item_card.h"
#include "fitting/slot_well.h"
#include "fitting/stat_sheet.h"
#include "kit/platform.h"
#include "main/hud/hud_fitting.h"
#include "main/workspace/root_workspace.h"
#include "tests/support/click_at.h"
#include "tests/support/test_user.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

FittingPanel* fitting_of(HudScene& s)
{
    return s.hud()->shell().hud_layer->findChild<FittingPanel*>(QStringLiteral("FittingPanel"));
}

// The requests sent since the mark, parsed.
QList<Dict> sent_since(HudScene& s, int mark)
{
    QList<Dict> out;
    const QStringList& lines = s.fake->sent();
    for (int i = mark; i < lines.size(); ++i)
        if (auto d = engine::json::parse_object(lines[i].toUtf8())) out << *d;
    return out;
}

// The item card the HUD makes: the recording stand-in, kept here to read what it was asked.
RecordingItemCard* last_card = nullptr;
void record_cards()
{
    ItemCard::maker = [](QWidget*) {
        auto card = std::make_unique<RecordingItemCard>();
        last_card = card.get();
        return std::unique_ptr<ItemCard>(std::move(card));
    };
}

bool has_op(const QList<Dict>& sent, const QString& op, Dict* found = nullptr)
{
    for (const Dict& d : sent)
        if (d.get_text("op") == op) {
            if (found) *found = d;
            return true;
        }
    return false;
}

}  // namespace

class TstHudFitting : public QObject {
    Q_OBJECT
    TestUser user_;

private Q_SLOTS:
    void init()
    {
        user_.open_settings(QStringLiteral("corvan_settings.cfg"), true);
        record_cards();
    }
    void cleanup()
    {
        user_.close_settings();
        ItemCard::maker = nullptr;
        last_card = nullptr;
    }

    void opens_and_wires()
    {
        HudScene s(QSize(1920, 1080), true);
        s.enter_game();
        Hud* hud = s.hud();
        RootWorkspace* ws = hud->workspace();
        QVERIFY(ws);
        QVERIFY(!ws->screen_table()->placeholder(QStringLiteral("fitting")));
        FittingPanel* panel = fitting_of(s);
        QVERIFY(panel && !panel->isVisible());
        int mark = int(s.fake->sent().size());
        ws->open(QStringLiteral("fitting"), Dict{{"ship", "102"}});
        s.settle();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->current_ship(), QStringLiteral("102"));
        QVERIFY(has_op(sent_since(s, mark), "card"));
        QVERIFY(ws->screens.in_front(QStringLiteral("fitting")));
        // The history context is the shown ship.
        QCOMPARE(ws->_workspace_context(QStringLiteral("fitting"), {}), (Dict{{"ship", "102"}}));

        // A stash module dropped on a well sends fit; the card follows it.
        mark = int(s.fake->sent().size());
        Q_EMIT panel->fit_swap_asked("m08", "102", "");
        s.settle();
        Dict fit;
        QVERIFY(has_op(sent_since(s, mark), "fit", &fit));
        QCOMPARE(fit, (Dict{{"op", "fit"}, {"item", "m08"}, {"ship", "102"}}));
        // A pick opens the card in the sheet's room, then asks inspect with no fields.
        mark = int(s.fake->sent().size());
        Q_EMIT panel->inspect_asked("m_cr1", "102");
        s.settle();
        Dict inspect;
        QVERIFY(has_op(sent_since(s, mark), "inspect", &inspect));
        QCOMPARE(inspect, (Dict{{"op", "inspect"}}));
        // Requests of the sheet's own controls, and the reset notice's plain send.
        mark = int(s.fake->sent().size());
        Q_EMIT panel->order_asked(Dict{{"op", "fitting_save"}, {"ship", "102"}, {"name", "Hauler"}});
        Q_EMIT panel->order_asked(Dict{{"op", "fit_reset_seen"}});
        Q_EMIT panel->remove_asked("m_cr1", "102");
        Q_EMIT panel->ship_asked("101");
        s.settle();
        const QList<Dict> sent = sent_since(s, mark);
        QVERIFY(has_op(sent, "fitting_save"));
        QVERIFY(has_op(sent, "fit_reset_seen"));
        Dict remove, select;
        QVERIFY(has_op(sent, "remove", &remove));
        QCOMPARE(remove, (Dict{{"op", "remove"}, {"item", "m_cr1"}, {"ship", "102"}}));
        QVERIFY(has_op(sent, "select", &select));
        QCOMPARE(select, (Dict{{"op", "select"}, {"ship", "101"}}));
    }

    void item_card_stand_in_records()
    {
        HudScene s(QSize(1920, 1080), true);
        s.enter_game();
        RootWorkspace* ws = s.hud()->workspace();
        ws->open(QStringLiteral("fitting"), {});
        s.settle();
        FittingPanel* panel = fitting_of(s);
        RecordingItemCard* card = last_card;
        QVERIFY(card);
        // Pressing a filled well opens the card inside the sheet's room, clear of the stat column.
        SlotWell* filled = nullptr;
        for (SlotWell* w : panel->wells())
            if (!w->empty()) filled = w;
        QVERIFY(filled);
        click_at(&s.window, centre_in(filled, &s.window));
        s.settle();
        QVERIFY2(!card->asked.isEmpty() && card->asked.first().startsWith("open " + filled->module_id() + " 101 room="),
                 qPrintable(card->asked.join(" | ")));
        const QRectF room = card->last_room;
        QVERIFY(room.width() > 0 && room.height() > 0);
        const QRectF column(QPointF(panel->stats_scroll()->mapTo(&s.window, QPoint())), QSizeF(panel->stats_scroll()->size()));
        QVERIFY(room.right() <= column.left());
        // A fit follows the module; closing the sheet hides the card.
        Q_EMIT panel->fit_swap_asked("m04", "101", "k_sh1");
        s.settle();
        QCOMPARE(card->asked.last(), QStringLiteral("follow m04 101"));
        panel->hide_panel();
        s.settle();
        QCOMPARE(card->asked.last(), QStringLiteral("hide"));
    }

    void refusals_and_feed()
    {
        HudScene s(QSize(1920, 1080), true);
        s.enter_game();
        Hud* hud = s.hud();
        RootWorkspace* ws = hud->workspace();
        FittingPanel* panel = fitting_of(s);
        QVERIFY(!hud->sheet_visible(Sheet::Fitting));
        ws->open(QStringLiteral("fitting"), {});
        s.settle();
        QVERIFY(hud->sheet_visible(Sheet::Fitting));
        // The fan-out feeds the shown sheet; a hidden one keeps only the snapshot.
        const int built = panel->rebuilds();
        Root* root = s.root();
        Array ships = root->snap.get_array("ships");
        Dict kestrel = ships[0].dict();
        kestrel.insert("custom_name", "Wasp");
        ships[0] = Var(kestrel);
        root->snap.insert("ships", Var(ships));
        hud->_refresh();
        QCOMPARE(panel->rebuilds(), built + 1);
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("ShipTitle"))->text(), QStringLiteral("WASP"));
        // The root node takes another ship: the shown sheet follows it.
        hud->call(QStringLiteral("_on_select"), Dict{{"id", 103}});
        s.settle();
        QCOMPARE(panel->current_ship(), QStringLiteral("103"));
        panel->hide_panel();
        s.settle();
        QVERIFY(!hud->sheet_visible(Sheet::Fitting));
        const int hidden_built = panel->rebuilds();
        hud->_refresh();
        QCOMPARE(panel->rebuilds(), hidden_built);
    }

    // F6 opens the sheet with a stat focused: Enter opens that stat's details and leaves the
    // chat shut; with no stat focused Enter opens the chat as anywhere else.
    void enter_opens_the_focused_stat()
    {
        HudScene s(QSize(1920, 1080), true);
        s.enter_game();
        FittingPanel* panel = fitting_of(s);
        s.window.activateWindow();
        QTest::keyClick(&s.window, Qt::Key_F6);
        s.settle();
        QVERIFY(panel->isVisible());
        QVERIFY(panel->has_stat_focus());
        QWidget* stat = QApplication::focusWidget();
        QVERIFY(stat && panel->isAncestorOf(stat));
        QVERIFY(!panel->stat_details() || !panel->stat_details()->isVisible());
        QTest::keyClick(stat, Qt::Key_Return);
        s.settle();
        QVERIFY(panel->stat_details() && panel->stat_details()->isVisible());
        QVERIFY2(!s.chat->open, qPrintable(s.chat->asked.join(" | ")));
        // Escape closes the details; with the focus on no stat Enter goes to the chat.
        QTest::keyClick(&s.window, Qt::Key_Escape);
        s.settle();
        QVERIFY(!panel->stat_details()->isVisible());
        QVERIFY(panel->isVisible());
        if (QWidget* fw = QApplication::focusWidget()) fw->clearFocus();
        QVERIFY(!panel->has_stat_focus());
        QTest::keyClick(&s.window, Qt::Key_Enter, Qt::KeypadModifier);
        s.settle();
        QVERIFY(s.chat->open);
        QVERIFY(!panel->stat_details()->isVisible());
    }

    // Last: the phone's forced view stays with the kit for the rest of the run. The history
    // bar seats in the sheet's header with its Search; the sheet's loading line then reads
    // "Updating", and the Search there is the control a press at its centre hits.
    void phone_search_in_the_header()
    {
        Platform::set_user_args(QStringList{QStringLiteral("--view=800x480")});
        HudScene s(QSize(800, 480), true);
        s.enter_game();
        RootWorkspace* ws = s.hud()->workspace();
        FittingPanel* panel = fitting_of(s);
        ws->open(QStringLiteral("fitting"), {});
        s.settle();
        QVERIFY(panel->isVisible());
        auto* search = s.window.findChild<QWidget*>(QStringLiteral("WorkspaceSearchButton"));
        QVERIFY(search && search->isVisible());
        QVERIFY(panel->isAncestorOf(search));
        auto* loading = panel->findChild<QLabel*>(QStringLiteral("PhonePreviewLoading"));
        QVERIFY(loading);
        QCOMPARE(loading->text(), QStringLiteral("Updating"));
        QVERIFY(!loading->toolTip().isEmpty());
        QWidget* hit = widget_at(&s.window, centre_in(search, &s.window));
        QVERIFY(hit == search || search->isAncestorOf(hit));
    }
};

QTEST_MAIN(TstHudFitting)
#include "tst_hud_fitting.moc"
