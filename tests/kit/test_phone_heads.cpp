// Phone sheet heads: the tab strip joins the head on a phone and goes back on desktop, the
// title clips, the column packs, and the phone theme and padding.

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_panel.h"
#include "kit/platform.h"
#include "kit/kit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Builds small sheets and checks what phone mode does to their heads: tabs move up beside the
// title, long titles are cut, filters fold behind a toggle, and padding shrinks. Most tests build
// a Sheet with make_sheet, switch it with phone_sheet_as(panel, true), look at parents and layout
// indexes, then switch back and expect the old arrangement. Two tests go through sync_phone
// instead, to show that the real mode switch reaches a sheet. The pointers in Sheet are borrowed:
// the panel belongs to the window and is deleted in cleanup() together with its children.
struct Sheet {
    KitPanel* panel = nullptr;
    QWidget* column = nullptr;
    QWidget* head = nullptr;
    QLabel* title = nullptr;
    QWidget* close = nullptr;
    QTabBar* tabs = nullptr;
};

// A sheet: a head row (title, close), then `passive` caption rows, optionally a button row,
// then a tab strip and a body row.
Sheet make_sheet(QWidget* window, int passive, bool button_row, const QString& title_text = "Market")
{
    Sheet s;
    s.panel = new KitPanel(window);
    // The frame kind is what phone mode rearranges; fitting_sheet_is_never_touched changes this
    // value to show the other case.
    s.panel->setProperty("kit_rect", "frame");
    s.panel->setGeometry(0, 0, 400, 300);
    s.column = new QWidget(s.panel);
    auto* col = new QVBoxLayout(s.column);
    // The desktop value that joins() expects back after the column was packed.
    col->setSpacing(10);
    s.head = new QWidget();
    auto* row = new QHBoxLayout(s.head);
    s.title = new QLabel(title_text);
    s.title->setObjectName("Title");
    row->addWidget(s.title);
    s.close = new QPushButton("x");
    s.close->setObjectName("Close");
    row->addWidget(s.close);
    // Adding the head to the column layout also gives it its parent; it was created without one.
    col->addWidget(s.head);
    for (int i = 0; i < passive; ++i) col->addWidget(new QLabel(QString("caption %1").arg(i)));
    if (button_row) col->addWidget(new QPushButton("Buy"));
    s.tabs = new QTabBar();
    s.tabs->addTab("Buy");
    s.tabs->addTab("Sell");
    engine::Groups::add(s.tabs, "kit_tab_rows");
    col->addWidget(s.tabs);
    // A row after the strip makes the way back testable. Without it, appending the strip to the
    // end would look the same as putting it back at its old index.
    col->addWidget(new QLabel("body"));
    s.panel->show();
    return s;
}

}  // namespace

class TestPhoneHeads : public QObject {
    Q_OBJECT

private:
    QWidget window_;

private Q_SLOTS:
    // The window is shown so that the layouts inside it are active and processEvents gives the
    // rows real sizes.
    void init()
    {
        Platform::set_user_args(QStringList{});
        Kit::_reset_phone();
        Kit::set_tree(&window_);
        window_.resize(1280, 720);
        window_.show();
    }
    void cleanup()
    {
        // Direct children alone are listed, so a panel nested in another cannot be deleted twice.
        // The list is a copy of the pointers, so deleting during the loop is fine.
        for (QWidget* w : window_.findChildren<KitPanel*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
        Platform::set_user_args(QStringList{});
        Kit::_reset_phone();
    }

    // Up to two plain captions may stand between head and strip. A third one, or a single button
    // row, keeps the strip in the column.
    void joins_data()
    {
        QTest::addColumn<int>("passive");
        QTest::addColumn<bool>("button_row");
        QTest::addColumn<bool>("joins");
        QTest::newRow("right below") << 0 << false << true;
        QTest::newRow("below two captions") << 2 << false << true;
        QTest::newRow("below three captions") << 3 << false << false;
        QTest::newRow("below a button row") << 0 << true << false;
    }
    void joins()
    {
        QFETCH(int, passive);
        QFETCH(bool, button_row);
        QFETCH(bool, joins);
        Sheet s = make_sheet(&window_, passive, button_row);
        auto* col = static_cast<QBoxLayout*>(s.column->layout());
        // Taken before the switch, because a joined strip leaves the column and its old place can
        // no longer be read there.
        const int index = col->indexOf(s.tabs);
        Kit::phone_sheet_as(s.panel, true);
        QCOMPARE(s.tabs->parentWidget() == s.head, joins);
        if (joins) {
            auto* row = static_cast<QBoxLayout*>(s.head->layout());
            // The expected order in the head is the title, then the strip right after it, with the
            // close button still last.
            QCOMPARE(row->indexOf(s.tabs), row->indexOf(s.title) + 1);
            QCOMPARE(row->indexOf(s.close), row->count() - 1);
            QVERIFY(s.tabs->property("kit_tab_content").isValid());
        }
        // The column is packed in each of the rows, even where the strip did not join.
        QCOMPARE(col->spacing(), Kit::PHONE_HEAD_GAP);
        Kit::phone_sheet_as(s.panel, false);
        QCOMPARE(s.tabs->parentWidget(), s.column);
        QCOMPARE(col->indexOf(s.tabs), index);
        QCOMPARE(col->spacing(), 10);
        // Both notes must be gone after the return; if they stayed, the strip would still look
        // joined to the next switch.
        QVERIFY(!s.tabs->property("kit_tab_content").isValid());
        QVERIFY(!s.tabs->property("kit_head_from").isValid());
    }

    // Uses the same layout as the "right below" row, which does join, so the property alone keeps
    // the strip in the column.
    void apart_strip_never_joins()
    {
        Sheet s = make_sheet(&window_, 0, false);
        s.tabs->setProperty("kit_head_apart", true);
        Kit::phone_sheet_as(s.panel, true);
        QCOMPARE(s.tabs->parentWidget(), s.column);
    }

    void fitting_sheet_is_never_touched()
    {
        Sheet s = make_sheet(&window_, 0, false);
        s.panel->setProperty("kit_rect", "fitting");
        Kit::phone_sheet_as(s.panel, true);
        QCOMPARE(s.tabs->parentWidget(), s.column);
        // Without this mark the sheet was skipped as a whole, not just left with its tabs in
        // place.
        QVERIFY(!s.panel->property("kit_phone_sheet").isValid());
    }

    void long_title_clips_and_returns()
    {
        // 24 characters taken 8 times make 192, far more than a 300 px head can show.
        const QString text = QString("A very long sheet title ").repeated(8);
        Sheet s = make_sheet(&window_, 0, false, text);
        Kit::phone_sheet_as(s.panel, true);
        s.head->resize(300, 44);
        // The cut follows from the new head width, so pending layout events have to run before the
        // text is read.
        QCoreApplication::processEvents();
        QVERIFY(s.title->text().endsWith(QChar(0x2026)));
        // The title's minimum must drop below its full text width, or the label would hold the
        // head open and never be cut.
        QVERIFY(s.title->minimumWidth() < Kit::head_title_width(s.title));
        Kit::phone_sheet_as(s.panel, false);
        // Compares with the full text, so the cut version must not have replaced the stored one.
        QCOMPARE(s.title->text(), text);
        QCOMPARE(s.title->minimumWidth(), 0);
    }

    // A sheet that retitles its open phone head keeps the new title, cut or whole, and gets it
    // back when phone mode goes off.
    void retitled_head_keeps_the_new_title()
    {
        Sheet s = make_sheet(&window_, 0, false, "Market");
        Kit::phone_sheet_as(s.panel, true);
        // Wide enough for "Market" and "Trade", so those two must show whole and only the long
        // title is cut.
        s.column->resize(600, 200);
        QCoreApplication::processEvents();
        QCOMPARE(s.title->text(), QString("Market"));
        // Stands for a sheet that sets its own label while the head is in phone form. The kit has
        // to take this as the new full title and not write "Market" back.
        s.title->setText("Trade");
        QCoreApplication::processEvents();
        QCOMPARE(s.title->text(), QString("Trade"));
        const QString long_text = QString("A very long sheet title ").repeated(8);
        s.title->setText(long_text);
        QCoreApplication::processEvents();
        QVERIFY(s.title->text().startsWith("A very long"));
        QVERIFY(s.title->text().endsWith(QChar(0x2026)));
        Kit::phone_sheet_as(s.panel, false);
        // The uncut new title returns, neither the first one nor the text with the ellipsis.
        QCOMPARE(s.title->text(), long_text);
    }

    // Here the strip is not moved by a direct call. sync_phone switches the mode, and the sheet's
    // strip is checked after the next frame in both directions.
    void sheet_pass_runs_after_the_switch()
    {
        Sheet s = make_sheet(&window_, 0, false);
        Kit::place(s.panel, "frame");
        engine::FrameLoop::instance().set_manual(true);
        Platform::set_user_args(QStringList{"--view=800x480"});
        Kit::apply_view_arg(&window_);
        QVERIFY(Kit::sync_phone(&window_));
        engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCOMPARE(s.tabs->parentWidget(), s.head);
        Platform::set_user_args(QStringList{});
        QVERIFY(!Kit::sync_phone(&window_));
        engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCOMPARE(s.tabs->parentWidget(), s.column);
        // The loop is one shared instance, so manual mode is switched off for the tests that
        // follow.
        engine::FrameLoop::instance().set_manual(false);
    }

    // Covers the fold from start to end: parts move into hidden holders, the toggle counts the
    // active ones, and desktop puts them back into their row.
    void filters_fold_behind_one_toggle()
    {
        Sheet s = make_sheet(&window_, 0, false);
        auto* col = static_cast<QBoxLayout*>(s.column->layout());
        auto* row = new QWidget();
        auto* rl = new QHBoxLayout(row);
        auto* filter = new KitListFilter();
        // The @ shows how the holder gets its name: "Fold" and the control's name without that
        // sign, so Fil@ter gives FoldFilter.
        filter->setObjectName("Fil@ter");
        auto* search = new QLineEdit();
        auto* check = new QCheckBox("Owned");
        rl->addWidget(filter);
        // The stretch of 2 must pass to the holder while folded and return to the field
        // afterwards; both are checked below.
        rl->addWidget(search, 2);
        rl->addWidget(check);
        col->insertWidget(col->indexOf(s.tabs) + 1, row);
        QCoreApplication::processEvents();

        Kit::phone_sheet_as(s.panel, true);
        QAbstractButton* toggle = Kit::filters_toggle(s.panel);
        QVERIFY(toggle);
        QCOMPARE(toggle->objectName(), QString("Filters"));
        QVERIFY(toggle->isCheckable());
        QVERIFY(!toggle->isHidden());
        auto* hb = static_cast<QBoxLayout*>(s.head->layout());
        // The toggle goes right before the close button, which keeps its place at the end of the
        // head.
        QCOMPARE(hb->indexOf(toggle), hb->indexOf(s.close) - 1);
        // Folded: every part sits in a hidden holder.
        QWidget* holder = filter->parentWidget();
        QCOMPARE(holder->objectName(), QString("FoldFilter"));
        QVERIFY(holder->isHidden());
        QVERIFY(search->parentWidget()->isHidden());
        QCOMPARE(rl->stretch(rl->indexOf(search->parentWidget())), 2);
        QCOMPARE(toggle->text(), QString("Filters"));

        // Counting: blanks do not count, a pressed check box does, a chosen category does.
        search->setText("   ");
        QCOMPARE(Kit::filters_active(s.panel), 0);
        check->setChecked(true);
        // The text changes at once through the check box, without another call to the kit.
        QCOMPARE(toggle->text(), QString("Filters \u00B7 1"));
        search->setText("ore");
        filter->category = "weapons";
        filter->setProperty("kit_fold_extra", 1);
        // Four parts add up: the text "ore", the pressed check box, the chosen category and the
        // extra of 1 from kit_fold_extra.
        QCOMPARE(Kit::filters_active(s.panel), 4);

        toggle->setChecked(true);
        QVERIFY(!holder->isHidden());
        toggle->setChecked(false);
        QVERIFY(holder->isHidden());

        // Desktop: the parts are back in their row at their places; the toggle hides.
        Kit::phone_sheet_as(s.panel, false);
        QCOMPARE(filter->parentWidget(), row);
        QCOMPARE(rl->indexOf(filter), 0);
        QCOMPARE(rl->indexOf(search), 1);
        // The three parts return in their old order, with the field's stretch of 2 at index 1.
        QCOMPARE(rl->stretch(1), 2);
        QCOMPARE(rl->indexOf(check), 2);
        QVERIFY(!filter->isHidden());
        // The toggle is kept and hidden rather than deleted, so the pointer can still be read.
        QVERIFY(toggle->isHidden());
    }

    // A sheet that lays out its own column (head row first, no column widget) folds its filters
    // too; a body rebuilt under the fold (its old row freed) folds the new row.
    void own_column_sheet_folds_rebuilt_rows()
    {
        auto* panel = new KitPanel(&window_);
        panel->setProperty("kit_rect", "frame");
        panel->setGeometry(0, 0, 400, 300);
        auto* col = new QVBoxLayout(panel);
        auto* head = new QWidget();
        auto* hl = new QHBoxLayout(head);
        hl->addWidget(new QLabel("Industry"));
        auto* close = new QPushButton("x");
        close->setObjectName("Close");
        hl->addWidget(close);
        col->addWidget(head);
        auto* body = new QWidget();
        auto* bl = new QVBoxLayout(body);
        col->addWidget(body);
        // Builds the same filter row twice: once at the start and once after the first row was
        // deleted, like a body that is rebuilt.
        const auto add_row = [&] {
            auto* row = new QWidget();
            auto* rl = new QHBoxLayout(row);
            rl->addWidget(new KitListFilter());
            rl->addWidget(new QLineEdit());
            bl->addWidget(row);
            return row;
        };
        QWidget* row = add_row();
        panel->show();
        QCoreApplication::processEvents();
        QCOMPARE(Kit::phone_head_row(panel), head);
        Kit::phone_sheet_as(panel, true);
        QAbstractButton* toggle = Kit::filters_toggle(panel);
        QVERIFY(toggle && !toggle->isHidden());
        QCOMPARE(toggle->parentWidget(), head);
        // Takes the folded parts with it while phone mode is on. The kit must cope with parts that
        // are gone, and the toggle survives because it sits in the head.
        delete row;
        QWidget* again = add_row();
        Kit::_apply_fold(panel);
        // Calling this again on a sheet that is already in phone form must be harmless and leave
        // the new row folded.
        Kit::phone_sheet_as(panel, true);
        KitListFilter* filter = again->findChild<KitListFilter*>();
        // The property tells a holder from an ordinary parent; without the fold, the parent would
        // be the row itself.
        QVERIFY(filter->parentWidget()->property(Kit::FOLD_HOLDER).toBool());
        QVERIFY(filter->parentWidget()->isHidden());
        toggle->setChecked(true);
        QVERIFY(!filter->parentWidget()->isHidden());
        // The body hidden (a page over the list): the toggle goes with it, and comes back.
        body->hide();
        // The toggle follows the body's visibility after a frame and its events, not inside hide()
        // itself.
        engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::processEvents();
        QVERIFY(toggle->isHidden());
        body->show();
        engine::FrameLoop::instance().run_frame(1.0 / 60);
        QCoreApplication::processEvents();
        QVERIFY(!toggle->isHidden());
    }

    // The strip can join the head on desktop too. The order then is title, history, strip, and
    // leaving phone form undoes this join as well.
    void desktop_join_and_history()
    {
        Sheet s = make_sheet(&window_, 0, false);
        auto* history = new QWidget();
        history->setMinimumSize(40, 20);
        QVERIFY(Kit::seat_workspace_history(s.panel, history));
        auto* hb = static_cast<QBoxLayout*>(s.head->layout());
        QCOMPARE(hb->indexOf(history), hb->indexOf(s.title) + 1);
        auto* other = new QWidget(s.panel);
        // With a history already seated, another widget is refused. The head itself is refused
        // too, as it cannot be placed inside its own row.
        QVERIFY(!Kit::seat_workspace_history(s.panel, other));
        QVERIFY(!Kit::seat_workspace_history(s.panel, s.head));
        Kit::join_head_tabs(s.panel);
        QCOMPARE(s.tabs->parentWidget(), s.head);
        QCOMPARE(hb->indexOf(s.tabs), hb->indexOf(history) + 1);
        QCOMPARE(Kit::workspace_title_label(s.head), s.title);
        Kit::phone_sheet_as(s.panel, false);
        QCOMPARE(s.tabs->parentWidget(), s.column);
    }

    void phone_padding_and_theme()
    {
        auto* panel = new KitPanel(&window_);
        // The test keeps hold of the box it gives the panel and reads the panel's padding from it
        // throughout.
        auto box = Kit::frame_box();
        panel->set_box(box);
        panel->setProperty("kit_rect", "frame");
        Kit::_fit_margins(panel);
        QCOMPARE(box->content_margins(), QMarginsF(12, 11, 12, 11));
        Platform::set_user_args(QStringList{"--view=800x480"});
        Kit::apply_view_arg(&window_);
        Kit::sync_phone(&window_);
        // Top and bottom shrink from 11 to 4 to save height, while the sides stay at 12. No frame
        // has to pass for this.
        QCOMPARE(box->content_margins(), QMarginsF(12, 4, 12, 4));
        QCOMPARE(Kit::_phone_pad_side(panel, "left", 12), 12.0);
        // The window is no framed panel, so its 11 comes back unchanged where the panel's top
        // would shrink.
        QCOMPARE(Kit::_phone_pad_side(&window_, "top", 11), 11.0);
        KitTheme* theme = Kit::theme();
        Kit::_phone_theme(theme);
        QCOMPARE(theme->font_size("ColumnHead"), Kit::PHONE_COLUMN_HEAD_PX);
        QCOMPARE(theme->font_size("SectionHead"), Kit::PHONE_EYEBROW_PX);
        QVERIFY(theme->box("Frame", "panel")->content_margins().top() <= 4.0);

        // A sub-tab strip at 11 px shows 14 on a phone; one marked phone_keep keeps its size.
        QTabBar sub;
        sub.setProperty("kit_sub_tabs", true);
        // The strip has no parent and is outside the tree, so the size is asked for directly here
        // and again after the switch back.
        Kit::_tab_px(&sub, 11);
        QCOMPARE(sub.font().pixelSize(), 14);
        QTabBar kept;
        kept.setProperty("phone_keep", true);
        Kit::_tab_px(&kept, 11);
        QCOMPARE(kept.font().pixelSize(), 11);

        Platform::set_user_args(QStringList{});
        Kit::sync_phone(&window_);
        QCOMPARE(box->content_margins(), QMarginsF(12, 11, 12, 11));
        Kit::_tab_px(&sub, 11);
        QCOMPARE(sub.font().pixelSize(), 11);
        delete panel;
    }
};

// QTEST_MAIN makes the QApplication first, which the window_ member needs in order to be
// constructed.
QTEST_MAIN(TestPhoneHeads)
#include "test_phone_heads.moc"
