#include <QtTest>
class T : public QObject { Q_OBJECT };
QTEST_MAIN(T)
#include "ship_strip_test.moc"
