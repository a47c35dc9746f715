// The music generator reproduces the shipped music byte for byte: the committed files are what
// its scores make.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class MusicContentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generator_makes_the_shipped_files()
    {
        QTemporaryDir dir;
        QProcess gen;
        // MUSIC_GEN has to be a string literal from the build. The temporary directory is the
        // generator's one argument and becomes the root of its output.
        gen.start(QStringLiteral(MUSIC_GEN), {dir.path()});
        // Allows two minutes, as the default wait is 30 seconds. A generator that cannot start
        // fails here too.
        QVERIFY(gen.waitForFinished(120000));
        QCOMPARE(gen.exitCode(), 0);
        QStringList made = QDir(dir.filePath(QStringLiteral("assets/music"))).entryList({QStringLiteral("*.ogg")});
        // Adding or dropping a track means changing this count.
        QCOMPARE(made.size(), 25);
        QStringList rels;
        for (const QString& f : made) rels << QStringLiteral("assets/music/") + f;
        // Lies outside assets/music, so the listing misses it.
        rels << QStringLiteral("assets/intro/login_music.ogg");
        for (const QString& rel : rels) {
            QFile a(dir.filePath(rel)), b(QStringLiteral(CORVAN_SOURCE_DIR "/") + rel);
            QVERIFY2(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), qPrintable(rel));
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(rel + QStringLiteral(" differs from what the generator makes")));
        }
    }
};

QTEST_MAIN(MusicContentTest)
#include "music_content_test.moc"
