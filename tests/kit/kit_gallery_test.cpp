// Saves the kit gallery in both contrasts (each contrast is fixed per run, so each is its own
// process) and checks the pictures are there and differ.
#include "features/kit_gallery.h"
#include "features/platform.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs its own program twice as a child process, once per contrast, and then compares the two sets
// of saved pictures. The argument --shoot makes main save the gallery instead of running tests, so
// a child never starts further children.
class KitGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void both_contrasts()
    {
        // Setting this variable keeps the pictures for viewing; otherwise they vanish with the
        // temporary folder.
        const QString keep = qEnvironmentVariable("KIT_GALLERY_DIR");
        QTemporaryDir tmp;
        const QString dir = keep.isEmpty() ? tmp.path() : keep;
        for (const char* contrast : {"standard", "high"}) {
            QProcess run;
            run.start(QCoreApplication::applicationFilePath(),
                      {"--shoot", dir, QStringLiteral("--contrast=%1").arg(contrast)});
            QVERIFY(run.waitForFinished(60000));
            QCOMPARE(run.exitCode(), 0);
        }
        for (const char* part : {"labels", "buttons", "controls", "boxes", "tooltip", "lists", "item_tips",
                                 "module_cards", "market_parts", "fleet_parts", "codex_parts", "licenses"}) {
            const QImage a(QStringLiteral("%1/kit_%2_standard.png").arg(dir, part));
            const QImage b(QStringLiteral("%1/kit_%2_high.png").arg(dir, part));
            QVERIFY2(!a.isNull() && !b.isNull(), part);
            QVERIFY2(a.width() > 60 && a.height() > 30, part);
            // Equal pictures would mean that the contrast did not reach that part.
            QVERIFY2(a != b, part);
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc >= 4 && QByteArray(argv[1]) == "--shoot") {
        // The contrast must be set before the gallery is drawn, as it is fixed for the run.
        Platform::set_user_args(QStringList{QString::fromLocal8Bit(argv[3])});
        // Twelve is the number of parts listed in the test, so a missing picture makes the child's
        // exit code 1.
        return KitGallery::save(QString::fromLocal8Bit(argv[2])).size() == 12 ? 0 : 1;
    }
    KitGalleryTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "kit_gallery_test.moc"
