// The avatar picker: cells, requests through a recording sender, pending, confirm, refuse,
// expire and lapse on the test frame loop, the scrim and outside presses.

#include "engine/frame_loop.h"
#include "art/avatar_art.h"
#include "art/avatar_picker.h"
#include "art/avatar_view.h"
#include "kit/kit_button.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/kit.h"

#include <QLabel>
#include <QScrollArea>
#include <QWheelEvent>
#include <QtTest>

using engine::Dict;
using engine::FrameLoop;
using engine::Var;

namespace {

// Arguments come as glyph, frame, tone. All three are QString, so two swapped arguments still
// compile and only show up as a failed comparison.
Dict look(const QString& glyph, const QString& frame, const QString& tone)
{
    return Dict{{"glyph", glyph}, {"tone", tone}, {"frame", frame}};
}

}  // namespace

// Drives one picker through its public calls and reads back its state, labels and child widgets.
// Each test gets a new root and picker, with a sender that records into sent_ instead of using a
// connection. The frame loop is under manual control, so a close that is put off, or a wait that
// runs out, happens only when a test moves the loop. Replies are played by calling confirm,
// refuse, lapse or expire directly.
class TestAvatarPicker : public QObject {
    Q_OBJECT

    QList<Dict> sent_;
    // The sender reads this at each call, so a test can drop the link after init() has installed
    // the sender.
    bool link_up_ = true;
    QWidget* root_ = nullptr;
    // A child of root_, which owns it; never delete it on its own.
    AvatarPicker* picker_ = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // Without manual stepping, the tests for expiry and for closing at the end of the frame
        // would depend on real time.
        FrameLoop::instance().set_manual(true);
        Pal::test_new_look(true);
    }

    // Qt Test runs this before each test function and again before each data row, so the rows of
    // endings() do not share a picker.
    void init()
    {
        // The test object itself lives through the whole run, so its members have to be reset by
        // hand.
        sent_.clear();
        link_up_ = true;
        root_ = new QWidget();
        // placement() computes its expected positions from this same 1280 by 720 size.
        root_->resize(1280, 720);
        picker_ = new AvatarPicker(root_);
        picker_->sender = [this](const Dict& op) {
            // Returning before the append means sent_ holds accepted requests only. The false
            // result is how the picker learns that nothing went out.
            if (!link_up_)
                return false;
            sent_ << op;
            return true;
        };
        // A child widget reports isVisible() only when its parents are shown, so the visibility
        // checks need this.
        root_->show();
    }

    void cleanup()
    {
        // Deleting the root also deletes the picker and any other child a test has added to it.
        delete root_;
        root_ = nullptr;
        picker_ = nullptr;
    }

    void cells()
    {
        const QList<KitButton*> cells = picker_->cells();
        // One cell for each glyph, frame and tone, with none left out and none doubled.
        QCOMPARE(cells.size(), AvatarArt::GLYPHS.size() + AvatarArt::FRAMES.size() + AvatarArt::TONES.size());
        for (KitButton* cell : cells) {
            QVERIFY(!cell->toolTip().isEmpty());
            // Neither a click nor Tab can move the keyboard focus to a cell.
            QCOMPARE(cell->focusPolicy(), Qt::NoFocus);
            QVERIFY(cell->findChild<AvatarView*>());
        }
        QCOMPARE(picker_->close_button()->objectName(), QString("Close"));
        QVERIFY(picker_->close_button()->text().isEmpty());
    }

    void open_defaults_and_keep()
    {
        picker_->open(Var(), "Nova");
        QVERIFY(picker_->isVisible());
        QCOMPARE(picker_->pick, look("chevron", "hex", "pearl"));
        // Nothing is saved for this pilot, so there is nothing to clear.
        QVERIFY(!picker_->clear_button()->isEnabled());
        picker_->choose("glyph", "comet");
        picker_->open(Var(), "Nova");
        QCOMPARE(picker_->pick.get_text("glyph"), QString("comet"));  // kept for the same pilot
        // The unsaved pick belongs to the pilot name. Another name drops the comet and starts
        // again from the default chevron.
        picker_->open(Var(), "Vega");
        QCOMPARE(picker_->pick.get_text("glyph"), QString("chevron"));
        picker_->open(Var(look("star", "circle", "moss")), "Vega");
        QCOMPARE(picker_->saved, look("star", "circle", "moss"));
        // The cell of each chosen field is pressed, the others not.
        int pressed = 0;
        for (KitButton* cell : picker_->cells())
            pressed += cell->isChecked() ? 1 : 0;
        // Three, because glyph, frame and tone each have exactly one chosen cell.
        QCOMPARE(pressed, 3);
    }

    void save_not_connected()
    {
        link_up_ = false;
        picker_->open(Var(), "Nova");
        // The sender returns false, so the picker must not start waiting for a reply that cannot
        // come; it shows an error marked with "! " instead.
        picker_->_send_save();
        QVERIFY(!picker_->is_pending());
        QVERIFY(picker_->status_label()->text().startsWith("! "));
        // With no sender installed at all, sending must still return normally and leave nothing
        // pending.
        picker_->sender = nullptr;
        picker_->_send_clear();
        QVERIFY(!picker_->is_pending());
    }

    void save_and_confirm()
    {
        picker_->open(Var(), "Nova");
        picker_->choose("glyph", "comet");
        picker_->choose("frame", "shield");
        picker_->choose("tone", "sea");
        picker_->_send_save();
        QCOMPARE(sent_.size(), 1);
        // The whole look travels in one message, even though it was picked field by field.
        QCOMPARE(sent_[0], (Dict{{"op", "set_avatar"}, {"avatar", look("comet", "shield", "sea")}}));
        QVERIFY(picker_->is_pending());
        QVERIFY(!picker_->save_button()->isEnabled());
        QVERIFY(picker_->preview()->dim);
        // While a save waits, the shown look is the requested one, not the saved one.
        QCOMPARE(picker_->shown_look(), look("comet", "shield", "sea"));
        // Another look in the snapshot leaves the request waiting.
        picker_->confirm(Var(Dict()));
        // An empty avatar does not match the requested look, so it cannot end the save.
        QVERIFY(picker_->is_pending());
        // The server's key order does not matter.
        picker_->confirm(Var(Dict{{"frame", "shield"}, {"tone", "sea"}, {"glyph", "comet"}}));
        QVERIFY(!picker_->is_pending());
        QCOMPARE(picker_->saved.get_text("glyph"), QString("comet"));
        QCOMPARE(picker_->status_label()->text(), QString("Saved."));
        // The pick now equals the saved look, so there is nothing left to save, and the tooltip
        // gives that reason.
        QVERIFY(!picker_->save_button()->isEnabled());
        QVERIFY(picker_->save_button()->toolTip().contains("this is your emblem now."));
        QVERIFY(picker_->clear_button()->isEnabled());
    }

    void clear_and_confirm()
    {
        picker_->open(Var(look("star", "circle", "moss")), "Nova");
        picker_->_send_clear();
        // Clearing uses the same op as saving, with an empty avatar. pending_clear is what tells
        // the two requests apart.
        QCOMPARE(sent_.last(), (Dict{{"op", "set_avatar"}, {"avatar", Dict()}}));
        QVERIFY(picker_->pending_clear);
        QVERIFY(picker_->shown_look().empty());
        // The old look is still in place here, so the clear has not taken effect yet and keeps
        // waiting.
        picker_->confirm(Var(look("star", "circle", "moss")));
        QVERIFY(picker_->is_pending());
        // An unknown glyph without frame or tone counts as no avatar, which is what a clear waits
        // for.
        picker_->confirm(Var(Dict{{"glyph", "nothing"}}));
        QVERIFY(!picker_->is_pending());
        QCOMPARE(picker_->status_label()->text(), QString("Cleared. Your initials show."));
    }

    void endings_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("status");
        // refuse() and lapse() get the bare sentence and the picker puts "! " before it. expire()
        // takes no text, so its sentence comes from the picker.
        QTest::newRow("refuse") << "refuse" << "! Too many changes today.";
        QTest::newRow("lapse") << "lapse" << "! Avatar not saved: the connection dropped. Try again.";
        QTest::newRow("expire") << "expire" << "! Avatar not saved: the server did not answer. Try again.";
    }
    void endings()
    {
        QFETCH(QString, how);
        QFETCH(QString, status);
        picker_->open(Var(), "Nova");
        picker_->_send_save();
        QVERIFY(picker_->is_pending());
        if (how == "refuse") {
            picker_->refuse("Too many changes today.");
        } else if (how == "lapse") {
            picker_->lapse("Avatar not saved: the connection dropped. Try again.");
        } else {
            // The limit itself still counts as waiting: at 5.0 s expire() does nothing, and at 5.1
            // s it ends the request.
            FrameLoop::instance().advance(5.0);
            picker_->expire();
            QVERIFY2(picker_->is_pending(), "5000 ms is not yet more than the wait");
            FrameLoop::instance().advance(0.1);
            picker_->expire();
        }
        QVERIFY(!picker_->is_pending());
        QCOMPARE(picker_->status_label()->text(), status);
        // The look is still unsaved after a failure, so the user can try again at once.
        QVERIFY(picker_->save_button()->isEnabled());
        // Nothing waits: a lapse changes nothing.
        picker_->lapse("other");
        QCOMPARE(picker_->status_label()->text(), status);
    }

    void closing_keeps_the_request()
    {
        picker_->open(Var(), "Nova");
        picker_->choose("glyph", "key");
        picker_->_send_save();
        // Closing hides the window but does not cancel the request, so a reply can still settle it
        // later.
        picker_->close();
        QVERIFY(!picker_->isVisible());
        QVERIFY(picker_->is_pending());
        picker_->open(Var(), "Nova");
        QCOMPARE(picker_->pick.get_text("glyph"), QString("key"));
    }

    void reply_roads()
    {
        const Dict avatar_error{{"type", "error"}, {"op", "set_avatar"}, {"error", "No."}};
        const Dict market_error{{"type", "error"}, {"op", "market_buy"}, {"error", "Sold out."}};
        QVERIFY(!picker_->owns_reply(avatar_error));  // nothing waits
        picker_->open(Var(), "Nova");
        picker_->_send_save();
        // A reply is claimed only while a request waits and only for the picker's own op; the
        // market error below must go elsewhere.
        QVERIFY(picker_->owns_reply(avatar_error));
        QVERIFY(!picker_->owns_reply(market_error));
        QVERIFY(!picker_->owns_reply(Dict{{"error", "No."}}));
        // The right op alone is not enough: this dictionary has neither a type nor an error.
        QVERIFY(!picker_->owns_reply(Dict{{"op", "set_avatar"}}));
    }

    void scrim_and_outside_presses()
    {
        picker_->open(Var(), "Nova");
        QWidget* scrim = picker_->scrim();
        QVERIFY(scrim);
        QCOMPARE(scrim->objectName(), QString("AvatarScrim"));
        QCOMPARE(scrim->geometry(), root_->rect());
        QVERIFY(Pal::NEW_MODAL_SCRIM.alphaF() >= 0.85);
        const QObjectList kids = root_->children();
        // Qt stacks siblings in child order, so the scrim lies directly beneath the picker, with
        // no other widget between them.
        QCOMPARE(kids.indexOf(scrim) + 1, kids.indexOf(picker_));
        // The scrim follows the view.
        root_->resize(1000, 600);
        QCOMPARE(scrim->geometry(), root_->rect());
        // A wheel turn outside never closes.
        QWheelEvent wheel(QPointF(2, 2), scrim->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scrim, &wheel);
        QVERIFY(picker_->isVisible());
        // A left press outside closes at the end of the frame; the scrim stays until then.
        QTest::mousePress(scrim, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QVERIFY(picker_->isVisible());
        FrameLoop::instance().run_frame(1.0 / 60.0);
        QVERIFY(!picker_->isVisible());
        // The old pointer is still read here, so closing may hide the scrim but must not have
        // destroyed it by this point, although scrim() already returns null.
        QVERIFY(!scrim->isVisible());
        QVERIFY(!picker_->scrim());
        // Reopening cancels a close that is still due.
        picker_->open(Var(), "Nova");
        QTest::mousePress(picker_->scrim(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        picker_->open(Var(), "Nova");
        // The press before the second open() had asked for a close. If open() did not cancel it,
        // this frame would hide the picker again.
        FrameLoop::instance().run_frame(1.0 / 60.0);
        QVERIFY(picker_->isVisible());
    }

    void today_look_presses()
    {
        // Returns the previous setting, which the last line of the test puts back because the
        // setting is shared by all tests.
        const bool before = Pal::test_new_look(false);
        auto* badge = new QWidget(root_);
        badge->setGeometry(900, 600, 40, 40);
        auto* elsewhere = new QWidget(root_);
        elsewhere->setGeometry(1000, 600, 40, 40);
        // Children added to a parent that is already visible stay hidden until they are shown.
        badge->show();
        elsewhere->show();
        // A press on a listed widget does not close the picker. Otherwise the press would close it
        // and the widget's own toggle could open it again.
        picker_->toggles = {badge};
        picker_->open(Var(), "Nova");
        QVERIFY(!picker_->scrim());
        QTest::mousePress(badge, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(picker_->isVisible());  // the badge's own press decides
        QTest::mousePress(elsewhere, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(!picker_->isVisible());  // at once, without the scrim
        Pal::test_new_look(before);
    }

    void escape_closes()
    {
        picker_->open(Var(), "Nova");
        QTest::keyPress(picker_, Qt::Key_Escape);
        QVERIFY(!picker_->isVisible());
    }

    void desktop_arrangement()
    {
        picker_->open(Var(), "Nova");
        QVERIFY(!picker_->compact());
        QCOMPARE(picker_->columns(), AvatarPicker::GLYPH_COLS);
        // The preview sits above the grids, inside the scroll area.
        QVERIFY(picker_->scroll_area()->widget()->isAncestorOf(picker_->preview()));
        // The actions stay outside the scrolled part, so scrolling the grids cannot move them out
        // of sight.
        QVERIFY(!picker_->scroll_area()->widget()->isAncestorOf(picker_->save_button()));
        const QRect inside = root_->rect().adjusted(8, 8, -8, -8);
        // The picker keeps 8 px from each edge unless it is taller than the 704 px that 720
        // leaves.
        QVERIFY(inside.contains(picker_->geometry()) || picker_->height() > inside.height());
    }

    void placement()
    {
        picker_->open(Var(), "Nova");
        const QRectF fleet = Kit::layout(QRectF(0, 0, 1280, 720))["fleet_col"];
        // Without an anchor it sits 6 px right of the fleet column, pulled left if needed to keep
        // 8 px from the view's right edge.
        QCOMPARE(picker_->x(), std::min(int(fleet.right()) + 6, 1280 - picker_->width() - 8));
        // Beside an anchor (a global rectangle), or left of it near the right edge.
        const QPoint origin = root_->mapToGlobal(QPoint(0, 0));
        picker_->open(Var(), "Nova", QRect(origin + QPoint(300, 40), QSize(60, 20)));
        QCOMPARE(picker_->pos(), QPoint(300 + 60 + 6, 40));
        picker_->open(Var(), "Nova", QRect(origin + QPoint(1200, 40), QSize(60, 20)));
        // To the right it would start at 1200 + 60 + 6 = 1266, leaving 14 px of the 1280, so it
        // flips to the left side with the same 6 px gap.
        QCOMPARE(picker_->x(), 1200 - picker_->width() - 6);
    }

    // A cell grown to the phone tap size keeps its avatar in the middle.
    void cells_centre_their_avatar()
    {
        picker_->open(Var(), "Nova");
        KitButton* cell = picker_->cells().first();
        auto* view = cell->findChild<AvatarView*>();
        QVERIFY(view);
        QCOMPARE(view->geometry().center(), cell->rect().center());
        cell->setMinimumSize(44, 44);
        cell->resize(44, 44);
        // The 24 px avatar keeps its size, and (44 - 24) / 2 leaves 10 px on each side.
        QCOMPARE(view->geometry(), QRect(10, 10, 24, 24));
    }

    void phone_arrangement()
    {
        picker_->open(Var(), "Nova");
        picker_->_set_compact(true);
        QVERIFY(picker_->compact());
        // Preview and actions move into the head row; the preview name is one trimmed line.
        QVERIFY(!picker_->scroll_area()->widget()->isAncestorOf(picker_->preview()));
        // The preview sits in a row widget that is itself a direct child of the picker.
        QCOMPARE(picker_->preview()->parentWidget()->parentWidget(), picker_);
        QVERIFY(!picker_->preview_name()->wordWrap());
        QCOMPARE(picker_->status_label()->minimumWidth(), 550);
        // Going back has to undo each change: the preview's parent, the word wrap and the minimum
        // width.
        picker_->_set_compact(false);
        QVERIFY(picker_->scroll_area()->widget()->isAncestorOf(picker_->preview()));
        QVERIFY(picker_->preview_name()->wordWrap());
        QCOMPARE(picker_->status_label()->minimumWidth(), 240);
    }

    void short_view_scrolls()
    {
        root_->resize(1280, 200);
        picker_->open(Var(), "Nova");
        QCOMPARE(picker_->scroll_area()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The 200 px view less 8 px above and below leaves 184.
        QVERIFY(picker_->height() <= 200 - 16);
        QVERIFY(picker_->scroll_area()->minimumHeight() >= 60);
    }
};

// Builds the application object and runs the private slots. The class is declared in a .cpp file,
// so its moc output has to be included after it.
QTEST_MAIN(TestAvatarPicker)
#include "test_avatar_picker.moc"
