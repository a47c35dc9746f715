/*
 * Builds a Qt Test program around an object without test slots.
 */
#include <QtTest>
class T : public QObject { Q_OBJECT };
QTEST_MAIN(T)
#include "test_kit_watch.moc"
