// Stock widgets' tooltips go through the kit's tooltip window as plain text, never through the
// toolkit's own tooltip that reads markup: plain containers (the kit's bar), item views, tab
// bars, and a child without a tooltip of its own under a parent with one.

#include "kit/kit.h"
#include "kit/kit_tip_route.h"
#include "kit/tip_card_host.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Read as rich text this would turn into an image and a bold word. The tests look for the literal
// characters, tags included.
const QString MARKUP = QStringLiteral("<img src=x><b>Pilot</b>");

// One way a tooltip reaches the pointer. The widget returned by make gets the help event and need
// not be the one that holds the tip; the host owns whatever make builds.
struct Case {
    std::function<QWidget*(QWidget* host)> make;  // the widget the pointer rests on
    QString shown;
};

}  // namespace

// Stands at global scope because the macro specializes a Qt template; the table column and QFETCH
// carry a Case inside a QVariant.
Q_DECLARE_METATYPE(Case)

class TestTipRoute : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { KitTipRoute::install(); }
    // The card is shared by the whole process, so one left up would still answer shown_text() in
    // the next test.
    void cleanup() { TipCardHost::hide_card(); }

    void outside_text_shows_plain_data() {
        QTest::addColumn<Case>("c");
        // The bar makes its own tip from name, value and maximum, hence the added ": 3 of 10".
        QTest::newRow("bar") << Case{[](QWidget* host) { return Kit::bar(3, 10, Pal::SHIELD, host, MARKUP); },
                                     MARKUP + QStringLiteral(": 3 of 10")};
        QTest::newRow("plain widget") << Case{[](QWidget* host) {
                                                  auto* w = new QWidget(host);
                                                  w->setToolTip(MARKUP);
                                                  return w;
                                              },
                                              MARKUP};
        // The label has no tip, so the text has to come from the parent although the event goes to
        // the label.
        QTest::newRow("child of a tipped parent") << Case{[](QWidget* host) {
                                                              auto* parent = new QWidget(host);
                                                              parent->setToolTip(MARKUP);
                                                              parent->resize(200, 60);
                                                              auto* child = new QLabel(QStringLiteral("x"), parent);
                                                              return child;
                                                          },
                                                          MARKUP};
        // Item views get help events on their viewport and look up the item under the position, so
        // the viewport is returned and not the list.
        QTest::newRow("list item") << Case{[](QWidget* host) {
                                               auto* list = new QListWidget(host);
                                               auto* item = new QListWidgetItem(QStringLiteral("Pilot"), list);
                                               item->setToolTip(MARKUP);
                                               list->resize(200, 100);
                                               return list->viewport();
                                           },
                                           MARKUP};
        QTest::newRow("tab") << Case{[](QWidget* host) {
                                         auto* tabs = new QTabBar(host);
                                         tabs->addTab(QStringLiteral("Pilot"));
                                         // The tip belongs to the tab and not to the bar, so the
                                         // event position decides which text applies.
                                         tabs->setTabToolTip(0, MARKUP);
                                         return tabs;
                                     },
                                     MARKUP};
    }
    void outside_text_shows_plain() {
        QFETCH(Case, c);
        QWidget host;
        host.resize(300, 200);
        // Built before the host is shown, because children added to a visible parent stay hidden.
        QWidget* w = c.make(&host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Close to the corner, so that it falls on the first list item and on tab 0.
        const QPoint at(4, 4);
        QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &help);
        QCOMPARE(TipCardHost::shown_text(), c.shown);
        auto* text = TipCardHost::shown_window()->findChild<QLabel*>("TipText");
        QVERIFY(text);
        // Equal text is not enough: a label left on automatic format would hold the same string
        // and still render the tags.
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QVERIFY(!QToolTip::isVisible());
    }

    // A widget without a tooltip anywhere up its parents shows nothing.
    void no_text_shows_nothing() {
        QWidget host;
        auto* w = new QWidget(&host);
        w->resize(50, 50);
        host.show();
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(w, &help);
        QVERIFY(TipCardHost::shown_text().isEmpty());
        QVERIFY(!QToolTip::isVisible());
    }
};

QTEST_MAIN(TestTipRoute)
#include "test_tip_route.moc"
