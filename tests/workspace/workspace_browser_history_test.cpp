// The browser history bridge against an in-memory page: pushes follow the screen history,
// selects move the page and wait for their echo, the page's own Back asks for a position, a
// foreign entry is ignored, and a go whose popstate never comes times out.

#include "tests/workspace/memory_page.h"
#include "workspace/workspace_browser_history.h"

#include <QSignalSpy>
#include <QtTest>

using engine::Dict;
using engine::Var;

class WorkspaceBrowserHistoryTest : public QObject {
    Q_OBJECT

    qint64 now_ = 0;

private Q_SLOTS:
    void init() { now_ = 0; }

    void push_back_and_select()
    {
        MemoryPage page;
        WorkspaceBrowserHistory b(page, [this] { return now_; });
        QSignalSpy asked(&b, &WorkspaceBrowserHistory::position_requested);
        b.start(0);
        QCOMPARE(b.session().size(), 32);
        b.push(1);
        b.push(2);
        b.push(4);  // not the next position: dropped
        QCOMPARE(page.entries.size(), 4);
        QCOMPARE(page.entries[page.at].get_int("corvanWorkspacePosition"), 2);
        page.press(-1);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.last().at(0).toInt(), 1);
        // The registry's walk to 1 selects 1: already current, so the page does not move.
        b.select(1);
        QVERIFY(page.gone.isEmpty());
        // A select elsewhere moves the page, and its echo asks for nothing.
        b.select(0);
        QCOMPARE(page.gone, QList<int>({-1}));
        QCOMPARE(b.position(), 0);
        QCOMPARE(asked.size(), 1);
        b.select(7);  // outside the entries
        QCOMPARE(page.gone.size(), 1);
    }

    void foreign_entries_are_ignored()
    {
        MemoryPage page;
        WorkspaceBrowserHistory b(page, [this] { return now_; });
        QSignalSpy asked(&b, &WorkspaceBrowserHistory::position_requested);
        b.start(0);
        b.push(1);
        // Back onto the entry before the client started: off the bridge's entries.
        page.press(-1);
        page.press(-1);
        QCOMPARE(b.position(), WorkspaceBrowserHistory::NO_POSITION);
        b.push(2);
        QCOMPARE(page.entries.size(), 3);
        // Another run's state, a fraction and an out-of-range position never reach the client.
        for (const Dict& state : {Dict{{"corvanWorkspaceSession", "0123"}, {"corvanWorkspacePosition", 1}},
                                  Dict{{"corvanWorkspaceSession", b.session()}, {"corvanWorkspacePosition", 0.5}},
                                  Dict{{"corvanWorkspaceSession", b.session()}, {"corvanWorkspacePosition", 9}}}) {
            page.listener(Var(state));
        }
        QCOMPARE(asked.size(), 1);  // the first press, onto position 0
        // Forward onto its own entries: live again.
        page.press(1);
        QCOMPARE(b.position(), 0);
        QCOMPARE(asked.size(), 2);
        b.push(1);
        QCOMPARE(b.position(), 1);
    }

    void a_lost_go_times_out()
    {
        MemoryPage page;
        WorkspaceBrowserHistory b(page, [this] { return now_; });
        b.start(0);
        b.push(1);
        b.push(2);
        page.lose_go = true;
        b.select(0);
        QCOMPARE(b.pending_position(), 0);
        b.push(3);  // waits behind the go
        QCOMPARE(page.entries.size(), 4);
        now_ += WorkspaceBrowserHistory::GO_TIMEOUT_MS - 1;
        b.poll();
        QCOMPARE(b.pending_position(), 0);
        now_ += 1;
        b.poll();
        // The bridge no longer waits: the queued push runs from where it last knew the page.
        QCOMPARE(b.pending_position(), WorkspaceBrowserHistory::NO_POSITION);
        QCOMPARE(b.position(), 3);
        QCOMPARE(page.entries.last().get_int("corvanWorkspacePosition"), 3);
        QCOMPARE(page.gone, QList<int>({-2}));
    }

    void close_and_no_window()
    {
        MemoryPage page;
        WorkspaceBrowserHistory b(page, [this] { return now_; });
        b.start(0);
        const QString first = b.session();
        b.close();
        QVERIFY(!page.listener);
        QVERIFY(!b.started());
        b.start(0);
        QVERIFY(b.session() != first);

        MemoryPage desktop;
        desktop.window = false;
        WorkspaceBrowserHistory none(desktop, [this] { return now_; });
        none.start(0);
        none.push(1);
        QVERIFY(!none.started());
        QCOMPARE(desktop.entries.size(), 2);
        NullPageHistoryPort null_port;
        WorkspaceBrowserHistory on_desktop(null_port, [this] { return now_; });
        on_desktop.start(0);
        QVERIFY(!on_desktop.started());
    }
};

QTEST_MAIN(WorkspaceBrowserHistoryTest)
#include "workspace_browser_history_test.moc"
