// The review box: its press contract, rows, note, kinds, showing and the consequence scroll.
#include "engine/frame_loop.h"
#include "kit/review_box.h"
#include "kit/tip_button.h"
#include "kit/kit.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using engine::Array;
using engine::Var;

namespace {
// Flattens the card's rows into one string per layout item, top to bottom, so a test can compare
// them as a list. A bare label gives its own text; a container gives its labels joined with "|",
// so a row made from Array{"Price", 4} reads "Price|4". The card must already have a child named
// "Rows" with a layout.
QStringList row_texts(ReviewBox* card)
{
    QStringList out;
    auto* rows = card->findChild<QWidget*>("Rows");
    for (int i = 0; i < rows->layout()->count(); ++i) {
        QWidget* w = rows->layout()->itemAt(i)->widget();
        QStringList parts;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            parts << l->text();
        } else {
            // Only direct child labels count, and they come in child order, not by position on
            // screen. The key label therefore has to be added to its row before the value label.
            for (QLabel* l : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) parts << l->text();
        }
        out << parts.join("|");
    }
    return out;
}
}  // namespace

// Each slot builds its own card, so the frame loop is the one thing they share. Most drive the
// card through open and its two buttons, then read back is_open, the note, the rows and the closed
// signal.
class ReviewBoxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Frames move only when a test calls run_frame, so work put off to a later frame cannot land
    // between two checks.
    void initTestCase() { engine::FrameLoop::instance().set_manual(true); }

    // Buttons on one line of the actions share its height.
    void actions_share_their_line_height()
    {
        QWidget sheet;
        new QVBoxLayout(&sheet);
        ReviewBox* card = ReviewBox::make(&sheet);
        sheet.resize(500, 300);
        sheet.show();
        card->open("Buy 30 Iron ore?", Array{Var(Array{"Total", "1,230"})}, "Buy", {}, "Cancel", {});
        // Lets the pending layout run, since height and y mean nothing until the buttons have been
        // placed.
        QCoreApplication::processEvents();
        TipButton* buy = card->primary_button();
        TipButton* cancel = card->cancel_button();
        // The two natural heights must differ, or the equal heights below would prove nothing
        // about the shared line.
        QVERIFY(buy->sizeHint().height() > cancel->sizeHint().height());
        QCOMPARE(cancel->height(), buy->height());
        QCOMPARE(cancel->y(), buy->y());
    }

    void primary_press_closes_before_its_callback_runs_once()
    {
        QWidget sheet;
        auto* box = new QVBoxLayout(&sheet);
        Q_UNUSED(box);
        ReviewBox* card = ReviewBox::make(&sheet);
        sheet.show();
        // The spy is attached before open, so a closed signal sent by open itself would also be
        // counted.
        QSignalSpy spy(card, &ReviewBox::closed);
        int calls = 0, cancels = 0;
        // Both records start at values the checks reject, so a callback that never ran cannot pass
        // by accident.
        bool open_inside = true;
        int closed_before = -1;
        card->open("Buy 3 Iron?", Array{Var(Array{"Wallet", "1,200"})}, "Buy",
                   [&] {
                       ++calls;
                       open_inside = card->is_open();
                       // Reading the spy inside the callback fixes the order: 1 here means closed
                       // had already been sent when the callback began.
                       closed_before = int(spy.count());
                   },
                   "Cancel", [&] { ++cancels; });
        QVERIFY(card->is_open());
        QVERIFY(card->isVisible());
        QCOMPARE(card->primary_button()->text(), QString("Buy"));
        QTest::mouseClick(card->primary_button(), Qt::LeftButton);
        QCOMPARE(calls, 1);
        QCOMPARE(cancels, 0);
        QCOMPARE(closed_before, 1);
        QVERIFY(!open_inside);
        QCOMPARE(spy.count(), 1);
        // A close by button carries an empty reason; text is there only when close is called with
        // it.
        QCOMPARE(spy.at(0).at(0).toString(), QString());
        QVERIFY(!card->isVisible());
        // A second press on the hidden card does nothing.
        card->primary_button()->click();
        // Qt's click() still works on a hidden button, so being out of sight is not what keeps the
        // count at 1.
        QCOMPARE(calls, 1);
    }

    void cancel_runs_only_the_cancel_callback()
    {
        QWidget sheet;
        new QVBoxLayout(&sheet);
        ReviewBox* card = ReviewBox::make(&sheet);
        sheet.show();
        QStringList requests;
        int cancels = 0;
        card->open("Sell?", {}, "Sell", [&] { requests << "market_sell"; }, "Keep", [&] { ++cancels; });
        QCOMPARE(card->cancel_button()->text(), QString("Keep"));
        QSignalSpy spy(card, &ReviewBox::closed);
        QTest::mouseClick(card->cancel_button(), Qt::LeftButton);
        QVERIFY(requests.isEmpty());
        QCOMPARE(cancels, 1);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!card->is_open());
    }

    void callback_may_reopen_the_card()
    {
        QWidget sheet;
        new QVBoxLayout(&sheet);
        ReviewBox* card = ReviewBox::make(&sheet);
        sheet.show();
        // The inner open runs while the first press is still being handled. It lasts only because
        // the card closes before calling back; closing afterwards would shut the second question
        // as well.
        card->open("First?", {}, "Go", [&] { card->open("Second?", {}, "Go", {}); });
        card->primary_button()->click();
        QVERIFY(card->is_open());
        QCOMPARE(card->title_text(), QString("Second?"));
    }

    void disabled_primary_shows_the_reason()
    {
        ReviewBox* card = ReviewBox::make();
        int calls = 0;
        card->open("Cancel orders?", {}, "Cancel orders", [&] { ++calls; });
        // The reason goes into the note behind a "! " mark, and enabling the button again clears
        // it.
        card->set_primary_enabled(false, "Nothing is left to cancel.");
        QCOMPARE(card->note_text(), QString("! Nothing is left to cancel."));
        card->primary_button()->click();
        QCOMPARE(calls, 0);
        QVERIFY(card->is_open());
        card->set_primary_enabled(true);
        QCOMPARE(card->note_text(), QString());
        card->set_primary_enabled(false);
        // Disabling without a reason must leave the note empty, not show a bare "! ".
        QCOMPARE(card->note_text(), QString());
        // open always enables the button again.
        card->open("Again?", {}, "Go", {});
        // The button was left disabled two steps earlier, so being enabled here is the work of
        // open.
        QVERIFY(card->primary_button()->isEnabled());
        delete card;
    }

    // The primary button is kept while the kind stays the same and replaced when it changes. Code
    // that holds the pointer from primary_button() must fetch it again after an open with another
    // kind.
    void kinds_swap_the_primary_button()
    {
        ReviewBox* card = ReviewBox::make();
        card->open("Scrap?", {}, "Scrap", {}, "Cancel", {}, "danger");
        TipButton* danger = card->primary_button();
        QCOMPARE(danger->property("kit_kind").toString(), QString("danger"));
        // The object name stays "Primary" for the danger kind too, so a lookup by name finds the
        // button whatever its kind.
        QCOMPARE(danger->objectName(), QString("Primary"));
        card->open("Scrap more?", {}, "Scrap", {}, "Cancel", {}, "danger");
        QCOMPARE(card->primary_button(), danger);
        card->open("Buy?", {}, "Buy", {}, "Cancel", {}, "primary");
        // This compares addresses, so the old button must not be freed before the new one is made,
        // or both could land on the same address.
        QVERIFY(card->primary_button() != danger);
        QCOMPARE(card->primary_button()->property("kit_kind").toString(), QString("primary"));
        TipButton* primary = card->primary_button();
        card->open("Buy?", {}, "Buy", {}, "Cancel", {}, "warn");
        // "warn" has no button of its own here: it keeps the one made for "primary".
        QCOMPARE(card->primary_button(), primary);
        // The fresh button still confirms.
        int calls = 0;
        card->open("Buy?", {}, "Buy", [&] { ++calls; }, "Cancel", {}, "danger");
        card->primary_button()->click();
        QCOMPARE(calls, 1);
        // Runs a frame while the card is still alive, so work the swaps put off does not meet a
        // deleted card.
        engine::FrameLoop::instance().run_frame(0.016);
        delete card;
    }

    // An array of two or more elements becomes a key and a value; anything else becomes one line
    // of text.
    void row_forms_data()
    {
        QTest::addColumn<Var>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("key and value") << Var(Array{"Wallet", "1,200"}) << "Wallet|1,200";
        QTest::newRow("text line") << Var("This cannot be undone.") << "This cannot be undone.";
        QTest::newRow("extra elements ignored") << Var(Array{1, 2, 3}) << "1|2";
        // A one-element array is not unwrapped: the whole array is turned to text, brackets and
        // quotes included.
        QTest::newRow("one element is a text line") << Var(Array{"alone"}) << "[\"alone\"]";
        QTest::newRow("number") << Var(12.5) << "12.5";
    }
    void row_forms()
    {
        QFETCH(Var, row);
        QFETCH(QString, shown);
        ReviewBox card;
        card.open("T", Array{row}, "Go", {});
        QCOMPARE(row_texts(&card), QStringList{shown});
    }

    void rows_show_outside_text_plainly()
    {
        ReviewBox card;
        card.open("<b>T</b>", Array{Var("<i>x</i>")}, "Go", {});
        // QLabel guesses the format by default and would render these tags. Every label in the
        // card, the title included, has to be set to plain text.
        for (QLabel* l : card.findChildren<QLabel*>()) QCOMPARE(l->textFormat(), Qt::PlainText);
    }

    void update_rows_keeps_the_card_open()
    {
        ReviewBox card;
        QSignalSpy spy(&card, &ReviewBox::closed);
        card.open("T", Array{Var("a")}, "Go", {});
        card.update_rows(Array{Var("b"), Var(Array{"Price", 4})});
        QVERIFY(card.is_open());
        QCOMPARE(spy.count(), 0);
        // The old "a" row must be gone at once, with no frame run in between. The outer
        // parentheses stop the macro from splitting its arguments at the comma.
        QCOMPARE(row_texts(&card), (QStringList{"b", "Price|4"}));
    }

    void open_and_close_signals()
    {
        ReviewBox card;
        QSignalSpy spy(&card, &ReviewBox::closed);
        card.open("T", {}, "Go", {});
        // Opening a card that is already open replaces its content and does not count as a close.
        card.open("T2", {}, "Go", {});
        QCOMPARE(spy.count(), 0);
        card.close("The bounty changed, so the review closed.");
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("The bounty changed, so the review closed."));
        card.close("again");
        // Closing a closed card is silent, so listeners hear one signal for each open spell.
        QCOMPARE(spy.count(), 1);
    }

    void showing_counts_visible_cards_only()
    {
        QWidget root;
        new QVBoxLayout(&root);
        auto* sheet = new QWidget();
        new QVBoxLayout(sheet);
        root.layout()->addWidget(sheet);
        ReviewBox* card = ReviewBox::make(sheet);
        root.show();
        QVERIFY(!ReviewBox::showing(&root));
        card->open("T", {}, "Go", {});
        QVERIFY(ReviewBox::showing(&root));
        sheet->hide();
        // Hiding the parent does not close the card. is_open keeps the card's own state, while
        // showing also needs it to be visible.
        QVERIFY(card->is_open());
        QVERIFY(!ReviewBox::showing(&root));
        sheet->show();
        QVERIFY(ReviewBox::showing(&root));
        card->deleteLater();
        // deleteLater has only scheduled the deletion and no event loop has run, so the card still
        // exists here and showing has to leave it out.
        QVERIFY(!ReviewBox::showing(&root));
    }

    void consequence_scroll_round_trip()
    {
        ReviewBox card;
        card.open("T", Array{Var("a")}, "Go", {});
        auto* column = card.layout();
        QWidget* rows = card.findChild<QWidget*>("Rows");
        QWidget* note = card.findChild<QWidget*>("Note");
        // Remembers the slot of the rows, because the scroll area must take exactly that place and
        // later give it back.
        const int at = column->indexOf(rows);
        card.set_consequence_scroll(true);
        auto* scroll = card.findChild<QScrollArea*>("Consequences");
        QVERIFY(scroll);
        QCOMPARE(scroll->widget(), rows);
        QCOMPARE(column->indexOf(scroll), at);
        QCOMPARE(card.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        card.set_consequence_scroll(false);
        QCOMPARE(column->indexOf(rows), at);
        // The note directly after the rows shows that the scroll area has left the column.
        QCOMPARE(column->indexOf(note), at + 1);
        // The scroll area is hidden, not deleted at once, so this pointer can still be read.
        QVERIFY(scroll->isHidden());
        QVERIFY(card.sizePolicy().verticalPolicy() != QSizePolicy::Expanding);
    }
};

// The test class is declared in a .cpp, so its moc output has to be included below for the slots
// to be found.
QTEST_MAIN(ReviewBoxTest)
#include "test_review_box.moc"
