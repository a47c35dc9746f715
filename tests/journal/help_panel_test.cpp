// The help panel over the shipped topics, driven at points of its window: a link in the article
// opens its topic and Back returns; the search lists matches with a count, Enter opens the first
// and Clear empties the box; category rows fold; the tools stand in the reader's row or in the
// title row's well by the pane's width; Tutorial waits for a quest line; the version line.

#include "journal/help_panel.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tests/support/click_at.h"

#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// A window of 1100 by 720 with the panel filling it, already open on the welcome topic. The tests
// here build their own, so no topic, search text or fold state passes from one to the next. The
// window is the panel's parent and deletes it.
struct Window {
    QWidget window;
    HelpPanel* panel = nullptr;
    Window()
    {
        window.resize(1100, 720);
        panel = new HelpPanel(&window);
        panel->setGeometry(0, 0, 1100, 720);
        window.show();
        panel->open_topic(QStringLiteral("welcome"));
        settle();
    }
    void settle()
    {
        // Handling one event can post others, such as a layout after a refill, so a single pass
        // could leave positions half settled. Points should be measured after this.
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
    // The point of the window where a link with that text shows in the article.
    QPoint link_at(const QString& words) const
    {
        QTextBrowser* a = panel->article();
        // The search ignores case and stops at the first occurrence, so the words must appear in
        // the link before they appear in plain text. A miss gives a null point, which the caller
        // has to check before clicking.
        const QTextCursor found = a->document()->find(words);
        if (found.isNull()) return {};
        QTextCursor mid(a->document());
        // The middle of the match keeps the point off the link's edges: a match from 40 to 50
        // gives position 45.
        mid.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
        const QRect r = a->cursorRect(mid);
        // cursorRect answers in the viewport's coordinates, with scrolling already counted in, so
        // the mapping starts at the viewport and not at the browser.
        return a->viewport()->mapTo(&const_cast<QWidget&>(window), r.center());
    }
    QWidget* row_of(const QString& topic) const
    {
        // Rows carry their topic in a dynamic property. The visibility check makes a null result
        // mean that the topic has no row on show, which the folding test relies on.
        for (QWidget* w : panel->list()->findChildren<QWidget*>())
            if (w->property("help_topic").toString() == topic && w->isVisible()) return w;
        return nullptr;
    }
    // The shown child of the list by that name (rows of earlier fills wait hidden for deletion).
    template <typename T = QWidget>
    T* shown(const char* name) const
    {
        for (T* w : panel->list()->findChildren<T*>(QString::fromLatin1(name)))
            if (w->isVisible()) return w;
        return nullptr;
    }
    QStringList row_topics() const
    {
        // Collects the topics of the rows on show in the order of the child search, without
        // removing duplicates.
        QStringList out;
        for (QWidget* w : panel->list()->findChildren<QWidget*>())
            if (!w->property("help_topic").toString().isEmpty() && w->isVisible()) out << w->property("help_topic").toString();
        return out;
    }
};

}  // namespace

class HelpPanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void a_link_opens_its_topic_and_back_returns()
    {
        Window w;
        QCOMPARE(w.panel->current_topic(), QString("welcome"));
        QCOMPARE(w.panel->header()->text(), QString("Welcome to Corvan"));
        QVERIFY(w.panel->category_line()->isVisible());
        QCOMPARE(w.panel->category_line()->text(), QString("Getting started"));
        // Clicking a null point would land in the window's corner and fail later with a misleading
        // message, so the point is checked first.
        const QPoint link = w.link_at(QStringLiteral("Logging in"));
        QVERIFY(!link.isNull());
        click_at(&w.window, link);
        w.settle();
        QCOMPARE(w.panel->current_topic(), QString("login"));
        QCOMPARE(w.panel->header()->text(), QString("Logging in"));
        // The reader's Back at its point.
        TipButton* back = nullptr;
        for (TipButton* b : w.panel->tool_row()->findChildren<TipButton*>())
            if (b->text() == QLatin1String("Back")) back = b;
        QVERIFY(back && back->isVisible());
        click_at(&w.window, centre_in(back, &w.window));
        w.settle();
        QCOMPARE(w.panel->current_topic(), QString("welcome"));
        // The index row of a topic opens it.
        QWidget* row = w.row_of(QStringLiteral("guest"));
        // A missing row has to stop the test here, because the next line measures the row's
        // centre.
        QVERIFY(row);
        click_at(&w.window, centre_in(row, &w.window));
        QCOMPARE(w.panel->current_topic(), QString("guest"));
    }

    void search_lists_counts_and_opens_the_first_hit()
    {
        Window w;
        click_at(&w.window, centre_in(w.panel->search_box(), &w.window));
        // The text has one letter more than the "reset" in password_reset, so finding that topic
        // takes more than looking for the typed text inside its id.
        QTest::keyClicks(w.panel->search_box(), QStringLiteral("resett"));
        w.settle();
        QVERIFY(w.panel->clear_button()->isVisible());
        auto* count = w.shown<TipLabel>("HelpCount");
        QVERIFY(count);
        // Only the end of the line is compared, since the number of hits depends on the shipped
        // topics and may change with them.
        QVERIFY2(count->text().endsWith(QLatin1String(" for \"resett\"")), qPrintable(count->text()));
        const QStringList rows = w.row_topics();
        QVERIFY(rows.contains("password_reset"));
        QTest::keyClick(w.panel->search_box(), Qt::Key_Return);
        w.settle();
        QCOMPARE(w.panel->current_topic(), QString("password_reset"));  // the Best match
        // Opening a hit leaves the search as typed, so the reader can go on to another result.
        QCOMPARE(w.panel->search_box()->text(), QString("resett"));
        click_at(&w.window, centre_in(w.panel->clear_button(), &w.window));
        w.settle();
        QVERIFY(w.panel->search_box()->text().isEmpty());
        QVERIFY(!w.panel->clear_button()->isVisible());
        QVERIFY(!w.shown("HelpCount"));
        // Nothing found: the count in the plural and the no match line.
        click_at(&w.window, centre_in(w.panel->search_box(), &w.window));
        QTest::keyClicks(w.panel->search_box(), QStringLiteral("zzqx"));
        w.settle();
        QVERIFY(w.shown<TipLabel>("HelpCount"));
        QCOMPARE(w.shown<TipLabel>("HelpCount")->text(), QString("0 results for \"zzqx\""));
        QVERIFY(w.shown("HelpNoMatch"));
        // Return with no hits must leave the open topic alone, so the topic from the first search
        // is still current.
        QTest::keyClick(w.panel->search_box(), Qt::Key_Return);
        QCOMPARE(w.panel->current_topic(), QString("password_reset"));
    }

    void category_rows_fold()
    {
        Window w;
        // The starting state that the rest depends on: Getting started is unfolded and Connection
        // is folded.
        QVERIFY(w.row_of(QStringLiteral("login")));
        QVERIFY(!w.row_of(QStringLiteral("connection")));
        QWidget* getting = nullptr;
        QWidget* connection = nullptr;
        for (QWidget* c : w.panel->list()->findChildren<QWidget*>(QStringLiteral("HelpCategoryRow"))) {
            if (c->property("help_category").toString() == QLatin1String("Getting started")) getting = c;
            if (c->property("help_category").toString() == QLatin1String("Connection")) connection = c;
        }
        QVERIFY(getting && connection);
        click_at(&w.window, centre_in(connection, &w.window));
        w.settle();
        QVERIFY(w.row_of(QStringLiteral("connection")));
        // Unfolding Connection may have refilled the list, so the row found before the click can
        // be a hidden leftover. The row on show is looked up again before its centre is used.
        for (QWidget* c : w.panel->list()->findChildren<QWidget*>(QStringLiteral("HelpCategoryRow")))
            if (c->property("help_category").toString() == QLatin1String("Getting started") && c->isVisible()) getting = c;
        click_at(&w.window, centre_in(getting, &w.window));
        w.settle();
        QVERIFY(!w.row_of(QStringLiteral("login")));
        // Folding one category leaves the other open, so the folds are independent of one another.
        QVERIFY(w.row_of(QStringLiteral("connection")));
    }

    void tools_follow_the_pane_width_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("in_row");
        // Width 0 stands for no pane at all and is not treated as a very narrow one, so the tools
        // stay in the reader's row.
        QTest::newRow("no pane") << 0.0 << true;
        QTest::newRow("a wide pane") << 1000.0 << true;
        QTest::newRow("a narrow pane") << 400.0 << false;
    }
    void tools_follow_the_pane_width()
    {
        QFETCH(double, width);
        QFETCH(bool, in_row);
        Window w;
        w.panel->set_workspace_width(width);
        w.settle();
        QCOMPARE(w.panel->tool_row()->isVisible(), in_row);
        // Checked together with the line above, this shows that the tools are in exactly one of
        // the two places, neither doubled nor lost.
        QCOMPARE(w.panel->tool_well()->isVisible(), !in_row);
    }

    void tutorial_waits_for_a_quest_line()
    {
        Window w;
        QSignalSpy asked(w.panel, &HelpPanel::tutorial_asked);
        TipButton* tutorial = w.panel->tutorial_button(false);
        QVERIFY(tutorial->isVisible() && !tutorial->isEnabled());
        QVERIFY(tutorial->toolTip().contains(QLatin1String("log in first")));
        // A real click on the disabled button, to show that it stays silent; the spy must still
        // count 0 before the state changes.
        click_at(&w.window, centre_in(tutorial, &w.window));
        QCOMPARE(asked.size(), 0);
        w.panel->set_tutorial_state(true);
        QVERIFY(tutorial->isEnabled());
        click_at(&w.window, centre_in(tutorial, &w.window));
        QCOMPARE(asked.size(), 1);
        w.panel->reset_tutorial_state();
        // The reset is read through the other argument, so it has to reach that button as well as
        // the one clicked above.
        QVERIFY(!w.panel->tutorial_button(true)->isEnabled());
    }

    void text_size_and_version()
    {
        Window w;
        QCOMPARE(w.panel->version_line()->text(), QString("Corvan help"));
        w.panel->set_client_version(QStringLiteral("1.2.3"));
        QCOMPARE(w.panel->version_line()->text(), QString("Corvan help, client 1.2.3"));
        TipButton* larger = nullptr;
        for (TipButton* b : w.panel->tool_row()->findChildren<TipButton*>())
            if (b->text() == QLatin1String("Text +")) larger = b;
        QVERIFY(larger);
        for (int i = 0; i < 12; ++i) click_at(&w.window, centre_in(larger, &w.window));
        QCOMPARE(w.panel->content().text_px(), 22);
        // The size is checked twice, in the content's setting and in the document's font, because
        // a changed setting that never reached the article would pass the first check alone.
        QCOMPARE(w.panel->article()->document()->defaultFont().pixelSize(), 22);
    }

    void licenses_page()
    {
        Window w;
        QWidget* row = w.row_of(QStringLiteral("licenses"));
        QVERIFY(row);
        click_at(&w.window, centre_in(row, &w.window));
        w.settle();
        QCOMPARE(w.panel->header()->text(), QString("Licenses"));
        QCOMPARE(w.panel->category_line()->text(), QString("About"));
        // The page opens from its own row and yet does not count as a listed topic.
        QVERIFY(!w.panel->listed(QStringLiteral("licenses")));
        // Asks for some text and not for given words, so the licenses can change without breaking
        // the test.
        QVERIFY(!w.panel->article()->toPlainText().trimmed().isEmpty());
    }
};

// The test class is declared in a source file, so the moc output has to be included below it for
// its slots to be found.
QTEST_MAIN(HelpPanelTest)
#include "help_panel_test.moc"
