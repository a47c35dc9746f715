// The typing guard: editing() and releasing a field on a click outside it.
#include "kit/ui_guard.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

namespace {

QPoint centre_of(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// Hands the event straight to the guard and not to the widget under the position. Qt's own click
// handling never runs, so a change of focus comes from the guard alone.
void send(QWidget* panel, QEvent::Type type, const QPoint& global, Qt::MouseButton button = Qt::LeftButton,
          Qt::MouseEventSource source = Qt::MouseEventNotSynthesized)
{
    const QPointF local = panel->mapFromGlobal(global);
    // A release reports no button held, as Qt does when the last button goes up. The panel
    // position serves as both local and scene position.
    QMouseEvent e(type, local, local, QPointF(global), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier,
                  source);
    UiGuard::release_outside(panel, &e);
}

// Press and release take separate positions because the guard judges both, as in a drag that
// starts in a field and ends elsewhere.
void click(QWidget* panel, const QPoint& press_at, const QPoint& release_at)
{
    send(panel, QEvent::MouseButtonPress, press_at);
    send(panel, QEvent::MouseButtonRelease, release_at);
}

}  // namespace

// Each test gets a fresh widget tree: init() builds it and cleanup() deletes it, so neither focus
// nor the guard's mark on the panel passes from one test to the next.
class UiGuardTest : public QObject {
    Q_OBJECT

    QWidget* window = nullptr;
    // The panel under guard, which holds the fields below except other_field.
    QWidget* panel = nullptr;
    // A sibling in the same window; typing there must not count as editing in panel.
    QWidget* other = nullptr;
    QLineEdit* field = nullptr;
    QPlainTextEdit* notes = nullptr;
    QSpinBox* spin = nullptr;
    QPushButton* button = nullptr;
    QLineEdit* other_field = nullptr;
    QTextBrowser* reader = nullptr;

private Q_SLOTS:
    void init()
    {
        window = new QWidget();
        auto* col = new QVBoxLayout(window);
        panel = new QWidget();
        auto* p = new QVBoxLayout(panel);
        field = new QLineEdit();
        notes = new QPlainTextEdit();
        spin = new QSpinBox();
        // Keeps the spinner wide enough for its arrows to lie clear of its line edit, which the
        // arrow test relies on.
        spin->setMinimumWidth(120);
        button = new QPushButton("Go");
        reader = new QTextBrowser();
        // The list type is spelled out because the pointers have different types and a bare braced
        // list would not deduce one.
        for (QWidget* w : std::initializer_list<QWidget*>{field, notes, spin, button, reader}) p->addWidget(w);
        other = new QWidget();
        auto* o = new QVBoxLayout(other);
        other_field = new QLineEdit();
        o->addWidget(other_field);
        // The layout makes the window the parent, so deleting the window frees everything built
        // here.
        col->addWidget(panel);
        col->addWidget(other);
        window->resize(400, 600);
        window->show();
        // Keyboard focus takes effect only in the active window.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() { delete window; }

    void editing_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("typing");
        QTest::newRow("line edit") << "field" << true;
        QTest::newRow("text editor") << "notes" << true;
        QTest::newRow("spinner") << "spin" << true;
        QTest::newRow("button") << "button" << false;
        // A text browser is a text edit by class but read-only, so focus in it is not typing.
        QTest::newRow("rich text view") << "reader" << false;
        QTest::newRow("panel itself") << "panel" << false;
        QTest::newRow("field of another panel") << "other_field" << false;
    }
    void editing()
    {
        QFETCH(QString, focus);
        QFETCH(bool, typing);
        // Names are turned into widgets here because the data function runs before init(), when
        // the widgets of the row do not exist yet.
        const QHash<QString, QWidget*> by_name{{"field", field},   {"notes", notes},   {"spin", spin},
                                               {"button", button}, {"reader", reader}, {"panel", panel},
                                               {"other_field", other_field}};
        QWidget* w = by_name.value(focus);
        w->setFocusPolicy(Qt::StrongFocus);
        w->setFocus();
        QCOMPARE(UiGuard::editing(panel), typing);
    }

    void spinner_line_edit_counts()
    {
        QLineEdit* inner = spin->findChild<QLineEdit*>();
        QVERIFY(inner);
        QVERIFY(UiGuard::typing_control(inner));
        // The inner line edit stands for the whole spinner, so the arrows count as part of the
        // field. The cast gives QCOMPARE two values of the same type.
        QCOMPARE(UiGuard::field_area(inner), static_cast<QWidget*>(spin));
    }

    void outside_the_tree_is_never_editing()
    {
        // This window is never shown, so setFocus() in it gives its field no real keyboard focus.
        QWidget loose;
        auto* l = new QVBoxLayout(&loose);
        auto* f = new QLineEdit();
        l->addWidget(f);
        f->setFocus();
        QVERIFY(!UiGuard::editing(&loose));
        QVERIFY(!UiGuard::editing(nullptr));
    }

    void clicks_data()
    {
        QTest::addColumn<bool>("press_outside");
        QTest::addColumn<bool>("release_outside");
        QTest::addColumn<bool>("keeps");
        // Focus goes only when press and release both fall outside; a drag that selects text past
        // the edge of the field keeps it, and so does one that ends in it.
        QTest::newRow("both outside") << true << true << false;
        QTest::newRow("release over the field") << true << false << true;
        QTest::newRow("press over the field") << false << true << true;
        QTest::newRow("both over the field") << false << false << true;
    }
    void clicks()
    {
        QFETCH(bool, press_outside);
        QFETCH(bool, release_outside);
        QFETCH(bool, keeps);
        field->setFocus();
        const QPoint out = centre_of(button), in = centre_of(field);
        click(panel, press_outside ? out : in, release_outside ? out : in);
        // The window still remembers its focus widget while it is inactive and hasFocus() is
        // false, so either one counts as kept.
        QCOMPARE(field->hasFocus() || window->focusWidget() == field, keeps);
        // The guard notes an outside press as a property on the panel. It must be gone after the
        // release, or it could be paired with a later one.
        QVERIFY(!panel->property(UiGuard::PRESSED_OUTSIDE).isValid());
    }

    void spinner_arrows_keep_the_focus()
    {
        spin->setFocus();
        QVERIFY(UiGuard::editing(panel));
        QLineEdit* inner = spin->findChild<QLineEdit*>();
        // The arrows lie inside the spinner but outside its line edit.
        const QPoint arrows = spin->mapToGlobal(QPoint(spin->width() - 4, spin->height() / 2));
        QVERIFY(!QRect(inner->mapToGlobal(QPoint(0, 0)), inner->size()).contains(arrows));
        click(panel, arrows, arrows);
        QVERIFY(UiGuard::editing(panel));
    }

    void other_input_never_releases()
    {
        field->setFocus();
        const QPoint out = centre_of(button);
        // Touch arrives as synthesized mouse events.
        send(panel, QEvent::MouseButtonPress, out, Qt::LeftButton, Qt::MouseEventSynthesizedBySystem);
        send(panel, QEvent::MouseButtonRelease, out, Qt::LeftButton, Qt::MouseEventSynthesizedBySystem);
        QVERIFY(UiGuard::editing(panel));
        // A wheel turn over the button is no click, so scrolling the panel must not end the
        // typing.
        QWheelEvent wheel(panel->mapFromGlobal(QPointF(out)), QPointF(out), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        UiGuard::release_outside(panel, &wheel);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        UiGuard::release_outside(panel, &key);
        // The back button is ignored even with press and release both outside, unlike the right
        // button in the next test.
        send(panel, QEvent::MouseButtonPress, out, Qt::BackButton);
        send(panel, QEvent::MouseButtonRelease, out, Qt::BackButton);
        QVERIFY(UiGuard::editing(panel));
    }

    void right_and_middle_buttons_release()
    {
        field->setFocus();
        const QPoint out = centre_of(button);
        send(panel, QEvent::MouseButtonPress, out, Qt::RightButton);
        send(panel, QEvent::MouseButtonRelease, out, Qt::RightButton);
        QVERIFY(!UiGuard::editing(panel));
    }

    void press_while_not_typing_does_not_release_later_focus()
    {
        // With focus on a button there is no typing to end, so this press must leave no mark. The
        // field gets focus before the release, which would otherwise take it away again.
        button->setFocus();
        const QPoint out = centre_of(button);
        send(panel, QEvent::MouseButtonPress, out);
        field->setFocus();
        send(panel, QEvent::MouseButtonRelease, out);
        QVERIFY(UiGuard::editing(panel));
    }
};

QTEST_MAIN(UiGuardTest)
#include "test_ui_guard.moc"
