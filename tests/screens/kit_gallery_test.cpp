// Saves the kit gallery in both contrasts (each contrast is fixed per run, so each is its own
// process) and checks the pictures are there, differ between contrasts, and that the frames of
// the panel motion differ from one another.
#include "tests/screens/kit_gallery.h"
#include "kit/platform.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList PAGES{"labels", "buttons", "controls", "boxes", "tooltip", "lists", "item_tips", "module_cards",
                        "market_parts", "fleet_parts", "codex_parts", "licenses", "frames_desktop", "frames_phone",
                        "empty_desktop", "empty_phone", "ask_desktop", "ask_phone", "review_desktop", "review_phone",
                        "toasts_desktop", "toasts_phone", "side_nav_sheet", "ships",
                        "avatars", "avatar_picker_desktop", "avatar_picker_phone", "shard"};
constexpr int MOTION_FRAMES = 12;

QStringList all_parts()
{
    QStringList parts = PAGES;
    for (int i = 1; i <= MOTION_FRAMES; ++i) parts << QStringLiteral("motion_%1").arg(i, 2, 10, QLatin1Char('0'));
    return parts;
}

QString file_of(const QString& dir, const QString& part, const char* contrast)
{
    return QStringLiteral("%1/kit_%2_%3.png").arg(dir, part, QString::fromLatin1(contrast));
}

}  // namespace

class KitGalleryTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString dir_;

private Q_SLOTS:
    void initTestCase()
    {
        const QString keep = qEnvironmentVariable("KIT_GALLERY_DIR");
        dir_ = keep.isEmpty() ? tmp_.path() : keep;
        for (const char* contrast : {"standard", "high"}) {
            QProcess run;
            run.start(QCoreApplication::applicationFilePath(),
                      {"--shoot", dir_, QStringLiteral("--contrast=%1").arg(contrast)});
            QVERIFY(run.waitForFinished(120000));
            QCOMPARE(run.exitCode(), 0);
        }
    }

    void pages_data()
    {
        QTest::addColumn<QString>("part");
        for (const QString& part : all_parts()) QTest::newRow(qPrintable(part)) << part;
    }
    void pages()
    {
        QFETCH(QString, part);
        const QImage a(file_of(dir_, part, "standard"));
        const QImage b(file_of(dir_, part, "high"));
        QVERIFY(!a.isNull() && !b.isNull());
        QVERIFY(a.width() > 60 && a.height() > 30);
        // Not one flat colour: something was drawn.
        const QImage small = a.scaled(32, 32);
        bool varied = false;
        for (int y = 0; y < small.height() && !varied; ++y)
            for (int x = 0; x < small.width() && !varied; ++x) varied = small.pixel(x, y) != small.pixel(0, 0);
        QVERIFY(varied);
        QVERIFY(a != b);
    }

    void motion_frames_differ()
    {
        QList<QImage> frames;
        for (int i = 1; i <= MOTION_FRAMES; ++i) {
            frames << QImage(file_of(dir_, QStringLiteral("motion_%1").arg(i, 2, 10, QLatin1Char('0')), "standard"));
        }
        const int half = MOTION_FRAMES / 2;
        // Each frame of the opening and of the closing moves on from the one before.
        for (int i = 1; i < MOTION_FRAMES; ++i) {
            if (i == half) continue;
            QVERIFY2(frames[i] != frames[i - 1], qPrintable(QString::number(i + 1)));
        }
        // The panel shows at rest between the two, and the closing leaves the view as it was
        // before the opening.
        QVERIFY(frames[0] != frames[half - 1]);
        QCOMPARE(frames[MOTION_FRAMES - 1], frames[0]);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc >= 4 && QByteArray(argv[1]) == "--shoot") {
        Platform::set_user_args(QStringList{QString::fromLocal8Bit(argv[3])});
        const QStringList saved = KitGallery::save(QString::fromLocal8Bit(argv[2]));
        return saved.size() == PAGES.size() + MOTION_FRAMES ? 0 : 1;
    }
    KitGalleryTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "kit_gallery_test.moc"
