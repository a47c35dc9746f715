#include <QtTest>
class T : public QObject { Q_OBJECT };
QTEST_MAIN(T)
#include "command_bar_test.moc"
