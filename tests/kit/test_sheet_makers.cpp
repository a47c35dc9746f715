// The question popup and its scrim, empty states, width caps, field light and show_whole.
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Lists the scrim layers now dimming this parent. Only direct children are searched, since stacked
// layers are siblings, and hidden ones are skipped, so a layer waiting to be freed does not count.
QList<QWidget*> scrims_in(QWidget* parent)
{
    QList<QWidget*> out;
    for (QWidget* w : parent->findChildren<QWidget*>(Kit::SCRIM_NAME, Qt::FindDirectChildrenOnly)) {
        if (w->isVisible()) out << w;
    }
    return out;
}
}  // namespace

// Much of what is tested here hangs on static flags: phone layout, touch pointer and the new look.
// Tests set them freely and leave the restoring to cleanup.
class SheetMakersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        engine::FrameLoop::instance().set_manual(true);
        // Scrims appear only in the new look, so it has to be on before any popup is shown.
        Pal::test_new_look(true);
    }
    // Qt calls this even after a failed check, so a test that stops early does not leave its flags
    // to the next one. The final frame runs work that was still put off.
    void cleanup()
    {
        Kit::_phone_on = false;
        Kit::_touch_pointer = false;
        Pal::test_new_look(true);
        engine::FrameLoop::instance().run_frame(0.016);
    }

    void ask_dims_while_it_shows()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        int asked = 0;
        KitPanel* popup = Kit::ask("Log out?", "Log out", "Log out: ends the session.", "Stay", "Stay: keeps playing.",
                                   [&] { ++asked; }, &window);
        // ask only builds the popup, as a hidden child of the window. The caller shows it, and the
        // scrim exists from that show until the next hide.
        QVERIFY(popup->isHidden());
        QCOMPARE(popup->parentWidget(), &window);
        QVERIFY(!Kit::scrim_of(popup));
        popup->show();
        QWidget* layer = Kit::scrim_of(popup);
        QVERIFY(layer);
        QCOMPARE(layer->objectName(), QString("KitScrim"));
        QCOMPARE(layer->parentWidget(), &window);
        QCOMPARE(layer->geometry(), window.rect());
        QWidget* dim = layer->findChild<QWidget*>("Dim");
        QVERIFY(dim && engine::meta::get(dim, Kit::OVERLAY_META).toBool());
        // The layer only dims: with this attribute mouse events pass through it and its children
        // to the widgets beneath.
        QVERIFY(layer->testAttribute(Qt::WA_TransparentForMouseEvents));

        auto* quiet = popup->findChild<TipButton*>("Quiet");
        QVERIFY(quiet);
        QCOMPARE(quiet->minimumWidth(), 96);
        quiet->click();
        QVERIFY(!popup->isVisible());
        QCOMPARE(asked, 0);
        // The layer is gone as soon as the popup hides, with no frame run in between.
        QVERIFY(!Kit::scrim_of(popup));
        QVERIFY(scrims_in(&window).isEmpty());
    }

    // The quiet button is as tall as the primary one beside it, and the row keeps its own height.
    void ask_buttons_share_the_row_height()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        KitPanel* popup = Kit::ask("Leave the fleet?", "Leave", "", "Stay", "", {}, &window);
        popup->adjustSize();
        popup->show();
        QCoreApplication::processEvents();
        auto* quiet = popup->findChild<TipButton*>("Quiet");
        auto* primary = popup->findChild<TipButton*>("Primary");
        QVERIFY(quiet && primary);
        // The natural heights must differ, or the equal heights below would show nothing.
        QVERIFY(primary->sizeHint().height() > quiet->sizeHint().height());
        QCOMPARE(quiet->height(), primary->height());
        QCOMPARE(quiet->y(), primary->y());
        // Adds spare height on purpose: the 120 extra pixels must go elsewhere in the popup and
        // not stretch the buttons.
        popup->resize(popup->width(), popup->height() + 120);
        QCoreApplication::processEvents();
        QCOMPARE(primary->height(), primary->sizeHint().height());
        QCOMPARE(quiet->height(), primary->height());
        delete popup;
    }

    void primary_hides_before_the_callback()
    {
        QWidget window;
        window.show();
        bool shown_inside = true;
        // Declared before the call because the lambda captures it by reference and reads it at the
        // press, when ask has long returned.
        KitPanel* popup = nullptr;
        popup = Kit::ask("Quit?", "Quit", "", "Stay", "", [&] { shown_inside = popup->isVisible(); }, &window);
        popup->show();
        // The focus reaches the primary button only after a frame, not during show.
        engine::FrameLoop::instance().run_frame(0.016);
        auto* primary = popup->findChild<TipButton*>("Primary");
        // focusWidget gives the window's own focus child even when the window is not active, so
        // the check does not depend on the desktop. The cast gives both sides the same type, as
        // QCOMPARE needs.
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(primary));
        primary->click();
        QVERIFY(!shown_inside);
        QVERIFY(!Kit::scrim_of(popup));
    }

    void scrims_stack()
    {
        QWidget window;
        window.show();
        KitPanel* first = Kit::ask("A?", "A", "", "No", "", {}, &window);
        KitPanel* second = Kit::ask("B?", "B", "", "No", "", {}, &window);
        first->show();
        second->show();
        // Each popup brings its own layer, so two open popups dim the window twice.
        QCOMPARE(scrims_in(&window).size(), 2);
        QWidget* first_layer = Kit::scrim_of(first);
        second->hide();
        // Hiding the upper popup removes only its own layer; the first question stays dimmed
        // behind.
        QCOMPARE(scrims_in(&window), QList<QWidget*>{first_layer});
        // Showing again gives a fresh layer.
        second->show();
        QVERIFY(Kit::scrim_of(second) && Kit::scrim_of(second) != first_layer);
        // Deleting a popup while it shows must take its layer along too. That is checked after one
        // frame, while a plain hide takes effect at once.
        delete second;
        engine::FrameLoop::instance().run_frame(0.016);
        QCOMPARE(scrims_in(&window), QList<QWidget*>{first_layer});
    }

    void no_scrim_when_unwanted_or_in_the_older_look()
    {
        QWidget window;
        window.show();
        auto* card = new KitPanel(&window);
        card->hide();
        bool want = false;
        // The condition is asked at each show and not stored, so changing want later is enough and
        // scrim need not be called again.
        Kit::scrim(card, [&] { return want; });
        card->show();
        QVERIFY(!Kit::scrim_of(card));
        card->hide();
        want = true;
        card->show();
        QVERIFY(Kit::scrim_of(card));
        card->hide();
        // want is still true here, so the missing layer comes from the look alone, which is also
        // read at each show.
        Pal::test_new_look(false);
        card->show();
        QVERIFY(!Kit::scrim_of(card));
    }

    void empty_state_parts()
    {
        QWidget* only_title = Kit::empty_state(nullptr, "No ships yet");
        QVERIFY(only_title->findChild<QWidget*>("Mark"));
        QCOMPARE(only_title->findChild<QLabel*>("Title")->text(), QString("No ships yet"));
        // The reason and the action are built only when given; the mark and the title are there
        // either way.
        QVERIFY(!only_title->findChild<QLabel*>("Why"));
        QVERIFY(!only_title->findChild<TipButton*>("Action"));
        QCOMPARE(only_title->minimumHeight(), 120);
        delete only_title;

        Kit::_phone_on = true;
        int pressed = 0;
        QWidget* full = Kit::empty_state(nullptr, "Empty", "<b>Nothing</b> matches.", "Clear filter", [&] { ++pressed; });
        // On a phone the block may be lower: 88 instead of 120.
        QCOMPARE(full->minimumHeight(), 88);
        auto* why = full->findChild<QLabel*>("Why");
        QCOMPARE(why->textFormat(), Qt::PlainText);
        auto* action = full->findChild<TipButton*>("Action");
        // No separate tip was passed, so the button's label serves as its tip.
        QCOMPARE(action->toolTip(), QString("Clear filter"));
        action->click();
        QCOMPARE(pressed, 1);
        delete full;
    }

    // The text width is the box width less 32, held between 160 and 360. A box of 300 gives 268,
    // one of 1000 would give 968 and is held to 360, and one of 100 would give 68 and is raised to
    // 160.
    void empty_state_wraps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("wrap");
        QTest::newRow("300") << 300 << 268;
        QTest::newRow("1000") << 1000 << 360;
        QTest::newRow("100") << 100 << 160;
    }
    void empty_state_wraps()
    {
        QFETCH(int, width);
        QFETCH(int, wrap);
        QWidget* box = Kit::empty_state(nullptr, "No orders", "Place one from the market.");
        // Before any resize the labels already have the lower limit of 160.
        QCOMPARE(box->findChild<QLabel*>("Title")->width(), 160);
        // Shown first because Qt holds back the resize event of a hidden widget, and the wrap
        // width follows the resize.
        box->show();
        box->resize(width, 200);
        QCOMPARE(box->findChild<QLabel*>("Title")->width(), wrap);
        QCOMPARE(box->findChild<QLabel*>("Why")->width(), wrap);
        delete box;
    }

    void empty_line_marks()
    {
        TipLabel* l = Kit::empty_line(nullptr, "No items.");
        QVERIFY(l->property("kit_empty").toBool());
        QVERIFY(l->wordWrap());
        // A wrapping label can be squeezed very narrow by a layout; the minimum width stops that.
        QCOMPARE(l->minimumWidth(), 100);
        delete l;
    }

    void width_caps()
    {
        QWidget body;
        auto* col = new QVBoxLayout(&body);
        // Without margins the column is exactly as wide as the body, so an uncapped child would
        // measure 900.
        col->setContentsMargins(0, 0, 0, 0);
        auto* field = new QLineEdit();
        TipButton* go = Kit::button("Go", "Go: goes.", "primary");
        auto* wide = new QLineEdit();
        // Wider than the field cap of 480 on purpose: the minimum width wins, and the field ends
        // at 520.
        wide->setMinimumWidth(520);
        col->addWidget(field);
        col->addWidget(go);
        col->addWidget(wide);
        Kit::cap_width(field, Kit::FIELD_MAX);
        // _cap_child chooses the cap by the kind of widget: 320 for this button, 480 for a line
        // edit.
        Kit::_cap_child(go);
        Kit::_cap_child(wide);
        body.resize(900, 300);
        body.show();
        // Forces the layout now, so the widths can be read without waiting for events.
        col->activate();
        QCOMPARE(field->width(), 480);
        QCOMPARE(go->width(), 320);
        QCOMPARE(wide->width(), 520);
        QCOMPARE(Kit::cap_of(field), 480.0);

        Kit::_phone_on = true;
        // On a phone the cap reads as 0, meaning none, although one was set. Widgets already laid
        // out are fitted again with _fit_cap before they take the full 900.
        QCOMPARE(Kit::cap_of(field), 0.0);
        Kit::_fit_cap(field);
        Kit::_fit_cap(go);
        col->activate();
        QCOMPARE(field->width(), 900);
        QCOMPARE(go->width(), 900);
    }

    void scroll_bodies_cap_their_children()
    {
        QWidget host;
        new QVBoxLayout(&host);
        QWidget* body = Kit::scroll_body(&host);
        auto* field = new QLineEdit();
        body->layout()->addWidget(field);
        TipButton* go = Kit::button("Go", "Go: goes.", "primary", body);
        TipButton* quiet = Kit::button("Back", "Back: goes back.", "quiet", body);
        auto* capped = new QLineEdit();
        Kit::cap_width(capped, 200);
        body->layout()->addWidget(capped);
        // Children are capped a frame after they are added, so nothing can be checked before this.
        engine::FrameLoop::instance().run_frame(0.016);
        QCOMPARE(Kit::cap_of(field), Kit::FIELD_MAX);
        QCOMPARE(Kit::cap_of(go), Kit::BUTTON_MAX);
        // Only the primary button gets the button cap here; a quiet one keeps its natural width.
        QCOMPARE(Kit::cap_of(quiet), 0.0);
        // A cap set by hand before the widget joined the body is kept and not replaced by the
        // field cap.
        QCOMPARE(Kit::cap_of(capped), 200.0);
        QCOMPARE(capped->maximumWidth(), 200);
        // Caps out of range are held before the width becomes a whole number.
        Kit::cap_width(capped, 1e300);
        QCOMPARE(capped->maximumWidth(), QWIDGETSIZE_MAX);
        // NaN fails every comparison, so limiting the range does not catch it; it has to be
        // treated as no cap.
        Kit::cap_width(capped, std::nan(""));
        QCOMPARE(Kit::cap_of(capped), 0.0);
        QCOMPARE(capped->maximumWidth(), QWIDGETSIZE_MAX);
    }

    void field_light()
    {
        QWidget host;
        auto* col = new QVBoxLayout(&host);
        auto* field = new QLineEdit();
        col->addWidget(field);
        host.show();
        // field_lit returns the state that results, not the one asked for, and the property exists
        // only while the field is lit.
        QVERIFY(Kit::field_lit(field, true));
        QVERIFY(field->property("kit_field_lit").isValid());
        QVERIFY(Kit::field_lit(field, true));
        QVERIFY(!Kit::field_lit(field, false));
        QVERIFY(!field->property("kit_field_lit").isValid());

        // Each block is tried alone, with the others cleared, so each refusal has a single cause:
        // touch, phone layout, then a read-only field.
        Kit::_touch_pointer = true;
        QVERIFY(!Kit::field_lit(field, true));
        Kit::_touch_pointer = false;
        Kit::_phone_on = true;
        QVERIFY(!Kit::field_lit(field, true));
        Kit::_phone_on = false;
        field->setReadOnly(true);
        QVERIFY(!Kit::field_lit(field, true));
    }

    void watched_fields_light_on_hover_and_go_dark_on_touch()
    {
        // The watch has to be running before the field exists, because the field is picked up when
        // it is shown.
        Kit::_watch_fields();
        QWidget host;
        auto* col = new QVBoxLayout(&host);
        host.show();
        auto* field = new QLineEdit();
        col->addWidget(field);
        field->show();
        QVERIFY(field->property("kit_field_hover").toBool());
        // The event is sent by hand, so the test does not depend on where the real pointer is.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(field, &enter);
        QVERIFY(field->property("kit_field_lit").isValid());
        const QPointF at(5, 5);
        // The source flag marks this press as one the system made from a touch. touch_event goes
        // by that, since type and button are the same as for a mouse.
        QMouseEvent touch(QEvent::MouseButtonPress, at, at, field->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier, Qt::MouseEventSynthesizedBySystem);
        QVERIFY(Kit::touch_event(&touch));
        QApplication::sendEvent(field, &touch);
        QVERIFY(Kit::_touch_pointer);
        // One touch both sets the flag and puts out the light that is already on.
        QVERIFY(!field->property("kit_field_lit").isValid());
        QMouseEvent mouse(QEvent::MouseMove, at, at, field->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QVERIFY(!Kit::touch_event(&mouse));
        QApplication::sendEvent(field, &mouse);
        // A real mouse move clears the flag again, so hover lighting can return on devices that
        // have both.
        QVERIFY(!Kit::_touch_pointer);
    }

    // Both shells keep their content in a child named "Row", whose layout carries the spacing: 10
    // in the capsule, 4 in the dock. They are made without a parent, so the test deletes them.
    void capsule_shells()
    {
        KitPanel* cap = Kit::capsule();
        QCOMPARE(cap->objectName(), QString("StatusCapsule"));
        QCOMPARE(cap->minimumSize(), QSize(80, 40));
        QCOMPARE(cap->box()->content_margins(), QMarginsF(16, 0, 16, 0));
        auto* row = cap->findChild<QWidget*>("Row");
        QVERIFY(row);
        QCOMPARE(static_cast<QBoxLayout*>(row->layout())->spacing(), 10);
        KitPanel* dock = Kit::capsule_dock();
        QCOMPARE(dock->objectName(), QString("CapsuleDock"));
        QCOMPARE(dock->minimumSize(), QSize(124, 62));
        QCOMPARE(static_cast<QBoxLayout*>(dock->findChild<QWidget*>("Row")->layout())->spacing(), 4);
        delete cap;
        delete dock;
    }

    // The view is 200 high. A target taller than that is aligned by its top, here 500. One below
    // moves up until its end fits: 600 + 50 - 200 = 450. One above the offset goes to its own top,
    // 100. One from 420 to 470 already lies within 400 to 600, so nothing moves.
    void show_whole_scrolls_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("offset");
        QTest::newRow("taller than the view") << 500 << 300 << 0 << 500;
        QTest::newRow("below the view") << 600 << 50 << 0 << 450;
        QTest::newRow("above the offset") << 100 << 50 << 400 << 100;
        QTest::newRow("already whole") << 420 << 50 << 400 << 400;
    }
    void show_whole_scrolls()
    {
        QFETCH(int, top);
        QFETCH(int, height);
        QFETCH(int, start);
        QFETCH(int, offset);
        QScrollArea scroll;
        // With no frame and no scroll bars the viewport is exactly 300 by 200, which the expected
        // offsets rely on.
        scroll.setFrameShape(QFrame::NoFrame);
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget();
        // The content is tall enough to scroll to 1800, so no expected offset is cut short by the
        // end of the range.
        content->setFixedSize(300, 2000);
        auto* target = new QWidget(content);
        target->setGeometry(0, top, 300, height);
        scroll.setWidget(content);
        scroll.resize(300, 200);
        scroll.show();
        scroll.verticalScrollBar()->setValue(start);
        Kit::show_whole(target);
        engine::FrameLoop::instance().run_frame(0.016);
        // The scroll is put off: the first frame must leave the old offset, and the move has to be
        // done by the third.
        QCOMPARE(scroll.verticalScrollBar()->value(), start);
        engine::FrameLoop::instance().run_frame(0.016);
        engine::FrameLoop::instance().run_frame(0.016);
        QCOMPARE(scroll.verticalScrollBar()->value(), offset);
    }

    void fitted_frame_box_keeps_corners_out_of_the_content()
    {
        auto box = Kit::fitted_frame_box(4, 10, 10, 10);
        QCOMPARE(box->content_margins(), QMarginsF(4, 10, 10, 10));
        QCOMPARE(box->radius(), Kit::safe_radius(4));
        // The cut is checked only when the box has one; the radius is checked either way. Both are
        // measured against 4, the smallest of the four margins.
        if (box->cut() > 0) QCOMPARE(box->cut(), Kit::safe_cut(4));
    }
};

// The test class is declared in this .cpp, so the moc include below is needed for its slots to
// run.
QTEST_MAIN(SheetMakersTest)
#include "test_sheet_makers.moc"
