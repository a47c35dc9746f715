// The settings section round trip through the settings service, in a temporary folder.

#include "engine/settings.h"
#include "journal/settings_section.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using S = SettingsSection;

// All tests share one folder and one path. What keeps them apart is init(), which removes the
// file.
class SettingsSectionTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString path() const { return dir_.filePath(QStringLiteral("corvan_settings.cfg")); }
    // The file is closed when f goes out of scope, so a Settings opened after this call reads the
    // full text.
    void write(const QByteArray& text)
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Gives an empty array when the file cannot be opened, so a missing file and an empty one look
    // the same here.
    QByteArray read() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Runs before each test and before each row of a table, so each starts without a file.
    void init() { QFile::remove(path()); }

    void missing_file_reads_defaults_and_saves_them()
    {
        {
            engine::Settings s(path());
            const S::Values v = S::load(s, {});
            QCOMPARE(v, S::Values());
            // The two flags say whether this is a phone and whether the timeline box exists; with
            // both false those keys are left out.
            S::save(s, v, false, false);
            QVERIFY(s.flush());
        }
        engine::Settings again(path());
        QCOMPARE(S::load(again, {}), S::Values());
        // Saved even with plain defaults. It marks the interface level as converted, so the next
        // load will not scale it by the effects level.
        QVERIFY(again.get(S::INTERFACE_BUS));
        // No size keys on a desktop, no timeline key without the box.
        QVERIFY(!again.has(S::SCALE));
        QVERIFY(!again.has(S::SCALE_PICKED));
        QVERIFY(!again.has(S::WORKSPACE_TIMELINE));
    }

    // An older file has interface sounds that played under the effects level. The first load folds
    // that in, 0.8 x 0.5 = 0.4 or 40%, and the save sets a marker. Without the marker the next
    // load would multiply again and give 0.2.
    void interface_level_taken_once_and_other_sections_kept()
    {
        // The other sections are there to show that saving touches [settings] alone, down to a
        // nested value.
        write("[keys]\nfire=\"Space\"\n[login]\nname=\"skarn\"\n[layout]\nstate={\"v\":1}\n[ui]\nchat_offset=3\n"
              "[settings]\nui_sounds=0.8\neffects=0.5\n");
        S::Values v;
        {
            engine::Settings s(path());
            v = S::load(s, {});
            QCOMPARE(S::percent(v.ui_sounds), 40);
            // An unrelated change, so the save has something besides the converted level to store.
            v.master = 0.3;
            S::save(s, v, false, false);
            QVERIFY(s.flush());
        }
        engine::Settings again(path());
        QVERIFY(again.get(S::INTERFACE_BUS));
        QCOMPARE(again.get(S::UI_SOUNDS), 0.4);
        QCOMPARE(S::percent(S::load(again, {}).ui_sounds), 40);
        QCOMPARE(again.value("keys", "fire").to_text(), QStringLiteral("Space"));
        QCOMPARE(again.value("login", "name").to_text(), QStringLiteral("skarn"));
        QCOMPARE(again.value("layout", "state").to_dict().get_int("v"), 1);
        QCOMPARE(again.value("ui", "chat_offset").to_int(), 3);
        // Saving the same values again writes nothing.
        const int writes = again.writes();
        S::save(again, S::load(again, {}), false, false);
        QVERIFY(again.flush());
        QCOMPARE(again.writes(), writes);
    }

    // saved is -1 for nothing stored, 0 for 100% and 4 for Phone. On a desktop the result is the
    // PC size even when Phone is stored. On a phone with nothing stored the short side decides:
    // 412 gives Phone, while 800 or an unknown 0 gives the PC size.
    void start_scale_index_data()
    {
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<int>("short_side");
        QTest::addColumn<int>("index");
        QTest::newRow("desktop, phone saved") << 4 << true << false << 412 << S::PC_SIZE;
        QTest::newRow("desktop, nothing saved") << -1 << false << false << 0 << S::PC_SIZE;
        QTest::newRow("phone 412, nothing saved") << -1 << false << true << 412 << S::PHONE_SIZE;
        QTest::newRow("phone 800, nothing saved") << -1 << false << true << 800 << S::PC_SIZE;
        QTest::newRow("phone, short side unknown") << -1 << false << true << 0 << S::PC_SIZE;
        QTest::newRow("phone 412, 100% picked") << 0 << true << true << 412 << S::PC_SIZE;
        // A stored 0 counts only together with picked. Without it, 0 is treated as nothing chosen,
        // and the short side decides again.
        QTest::newRow("phone 412, 100% not picked") << 0 << false << true << 412 << S::PHONE_SIZE;
        // A stored 4 needs no picked flag, and wins over a wide screen.
        QTest::newRow("phone 800, phone saved") << 4 << false << true << 800 << S::PHONE_SIZE;
        QTest::newRow("phone 412, stray 1") << 1 << true << true << 412 << S::PHONE_SIZE;
    }
    void start_scale_index()
    {
        QFETCH(int, saved);
        QFETCH(bool, picked);
        QFETCH(bool, phone);
        QFETCH(int, short_side);
        QFETCH(int, index);
        QCOMPARE(S::start_scale_index(saved, picked, phone, short_side), index);
    }

    // A size worked out from the screen must not be saved, or it would later pass for a choice of
    // the pilot's.
    void phone_size_saved_only_when_picked()
    {
        engine::Settings s(path());
        // The braces give phone, short side and quiet run, in that order. On a phone, the camera
        // and ship settings also start from lighter defaults.
        S::Values v = S::load(s, {true, 412, false, QString()});
        QCOMPARE(v.size, S::PHONE_SIZE);
        QVERIFY(v.station_camera == QLatin1String("still"));
        QVERIFY(!v.ship_3d);
        S::save(s, v, true, false);
        QVERIFY(!s.has(S::SCALE));
        v.size = S::PC_SIZE;
        v.size_picked = true;
        S::save(s, v, true, false);
        QCOMPARE(s.get(S::SCALE), 0);
        QVERIFY(s.get(S::SCALE_PICKED));
        // The same 412 screen now gives the PC size: the picked flag is what makes the stored 0
        // hold.
        QCOMPARE(S::load(s, {true, 412, false, QString()}).size, S::PC_SIZE);
        // The same values on a desktop leave the size keys alone.
        s.erase_section("settings");
        S::save(s, v, false, false);
        QVERIFY(!s.has(S::SCALE));
    }

    // Each row is one odd [settings] text and the values it must load as; a row lists the defaults
    // for whatever it does not touch.
    void values_read_as_their_rows_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("contrast");
        QTest::addColumn<double>("master");
        QTest::addColumn<int>("window");
        QTest::newRow("bright reads as calm") << QByteArray("background_detail=\"bright\"\n") << false << "calm" << "standard" << 0.8 << 0;
        QTest::newRow("off kept") << QByteArray("background_detail=\"off\"\n") << false << "off" << "standard" << 0.8 << 0;
        QTest::newRow("high contrast") << QByteArray("contrast=\"high\"\n") << false << "calm" << "high" << 0.8 << 0;
        // A quiet run reads high contrast as standard, though the file says otherwise.
        QTest::newRow("high contrast, quiet run") << QByteArray("contrast=\"high\"\n") << true << "calm" << "standard" << 0.8 << 0;
        // A number stored as text is still read, and then moved to the nearest step of 0.05: 0.33
        // becomes 0.35.
        QTest::newRow("text number, off the steps") << QByteArray("master=\"0.33\"\n") << false << "calm" << "standard" << 0.35 << 0;
        // Too large a level is held at the top, 7 becoming 1.0, while an unknown window number
        // such as 3 goes back to 0.
        QTest::newRow("above the range") << QByteArray("master=7\nwindow=1\n") << false << "calm" << "standard" << 1.0 << 1;
        QTest::newRow("unknown window") << QByteArray("window=3\n") << false << "calm" << "standard" << 0.8 << 0;
    }
    void values_read_as_their_rows()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, quiet);
        QFETCH(QString, background);
        QFETCH(QString, contrast);
        QFETCH(double, master);
        QFETCH(int, window);
        write("[settings]\n" + text);
        engine::Settings s(path());
        // Odd values are not a failed load: the file parses, and load() puts the values right one
        // by one.
        QVERIFY(!s.load_failed());
        const S::Values v = S::load(s, {false, 0, quiet, QString()});
        QCOMPARE(v.background_detail, background);
        QCOMPARE(v.contrast, contrast);
        QCOMPARE(v.master, master);
        QCOMPARE(v.window, window);
    }

    // A file that cannot be parsed must stay as it is, so that its text is not lost. Defaults come
    // back even for master, whose line is well formed.
    void failed_load_leaves_the_file()
    {
        const QByteArray broken("[settings]\nmaster=0.5\n[keys\nfire=\"Space\n");
        write(broken);
        // Taken before the service opens the file, so a rewrite with the same bytes could still
        // show up in the time.
        const QDateTime before = QFileInfo(path()).lastModified();
        {
            engine::Settings s(path());
            QVERIFY(s.load_failed());
            S::Values v = S::load(s, {});
            QCOMPARE(v, S::Values());
            v.master = 0.2;
            S::save(s, v, false, false);
            s.flush();
            // The change holds for the run.
            QCOMPARE(s.get(S::MASTER), 0.2);
        }
        QCOMPARE(read(), broken);
        QCOMPARE(QFileInfo(path()).lastModified(), before);
    }
};

// No widgets are used here, so the tests run with a core application and need no display.
QTEST_GUILESS_MAIN(SettingsSectionTest)
#include "settings_section_test.moc"
