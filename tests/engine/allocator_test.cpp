// The programs run on jemalloc with the client's settings, and Qt's own allocations go through it.

#include <jemalloc/jemalloc.h>

#include <QByteArray>
#include <QtTest>

class AllocatorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void programs_run_on_the_clients_allocator();
};

void AllocatorTest::programs_run_on_the_clients_allocator()
{
    unsigned arenas = 0;
    size_t len = sizeof(arenas);
    QCOMPARE(mallctl("opt.narenas", &arenas, &len, nullptr, 0), 0);
    QCOMPARE(arenas, 1u);
    ssize_t decay = 0;
    len = sizeof(decay);
    QCOMPARE(mallctl("opt.dirty_decay_ms", &decay, &len, nullptr, 0), 0);
    QCOMPARE(decay, ssize_t(1000));
    // A Qt container's storage is counted by jemalloc for this thread.
    uint64_t* allocated = nullptr;
    len = sizeof(allocated);
    QCOMPARE(mallctl("thread.allocatedp", &allocated, &len, nullptr, 0), 0);
    const uint64_t before = *allocated;
    QByteArray block(4 << 20, 'x');
    QVERIFY(*allocated - before >= uint64_t(block.size()));
}

QTEST_GUILESS_MAIN(AllocatorTest)
#include "allocator_test.moc"
