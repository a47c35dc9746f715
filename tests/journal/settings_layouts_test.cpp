// The settings panel as the one reader and writer of the settings file's layout state, in a
// temporary folder.

#include "engine/settings.h"
#include "journal/settings_panel.h"
#include "kit/platform.h"
#include "workspace/workspace_layout_state.h"
#include "workspace/workspace_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

using engine::Dict;
using engine::Var;
using R = WorkspaceLayoutStore::Result;

namespace {

// The validator takes the rule for allowed pairs as a function, so the tests hand it the
// registry's own rule.
WorkspaceLayoutState::PairRule rule()
{
    return [](const QString& main, const QString& side) { return WorkspaceRegistry::pair_allowed(main, side); };
}

// Validating an empty value yields the default state, from which one device's profile is taken.
// With a label it differs from the default in "labels" alone; without one it is the default
// itself.
Dict profile(const QString& device, const QString& trade_label = QString())
{
    Dict p = WorkspaceLayoutState::validate(Var(), rule()).get_dict(device);
    if (!trade_label.isEmpty()) p.insert("labels", Dict{{"trade", trade_label}});
    return p;
}

// Member order matters: members are destroyed in reverse, so the panel goes before the settings
// use, the use before the settings it refers to, and the folder last, when nothing needs the file
// any more.
struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<engine::Settings> settings;
    std::unique_ptr<engine::Settings::Use> use;
    std::unique_ptr<SettingsPanel> panel;
    QString path() const { return dir.filePath("corvan_settings.cfg"); }

    explicit Rig(const QByteArray& text = QByteArray())
    {
        // A null text leaves the file absent, which differs from an empty file; the refused writes
        // rely on this to check that no file was created.
        if (!text.isNull()) {
            // The file object ends with this block, which closes and flushes it before the
            // settings below load the same path.
            QFile f(path());
            f.open(QIODevice::WriteOnly);
            f.write(text);
        }
        settings = std::make_unique<engine::Settings>(path());
        use = std::make_unique<engine::Settings::Use>(*settings);
        SettingsPanel::Ports ports;
        ports.device = SettingsDevice{};
        panel = std::make_unique<SettingsPanel>(nullptr, std::move(ports));
    }
    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Lists leftovers of a write, so a test can check that only the settings file itself remains.
    QStringList strays() const { return QDir(dir.path()).entryList({"*.tmp", "*layout-*"}, QDir::Files); }
};

}  // namespace

class SettingsLayoutsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void same_profile_twice_writes_once()
    {
        Rig r;
        QCOMPARE(r.panel->write_workspace_layout_config("desktop", profile("desktop", "Haul")), R::Ok);
        const QDateTime first = QFileInfo(r.path()).lastModified();
        const int writes = r.settings->writes();
        // The pause gives a second write a visibly later file time; without it two quick writes
        // could carry the same stamp and the comparison would prove nothing.
        QThread::msleep(20);
        QCOMPARE(r.panel->write_workspace_layout_config("desktop", profile("desktop", "Haul")), R::Ok);
        // The write counter and the file time are checked separately, so a write would show even
        // if one of them missed it.
        QCOMPARE(r.settings->writes(), writes);
        QCOMPARE(QFileInfo(r.path()).lastModified(), first);
        QCOMPARE(r.panel->workspace_layout_config().get_dict("desktop").get_dict("labels").get_text("trade"), QStringLiteral("Haul"));
    }

    void default_profile_without_a_key_writes_nothing()
    {
        Rig r("[login]\nname=\"skarn\"\n");
        const QByteArray before = r.bytes();
        // The file has no layout key, and the profile equals what reading it would give anyway.
        // The call still answers Ok, but adds no key and leaves the bytes as they were.
        QCOMPARE(r.panel->write_workspace_layout_config("desktop", profile("desktop")), R::Ok);
        QCOMPARE(r.settings->writes(), 0);
        QCOMPARE(r.bytes(), before);
    }

    void phone_write_keeps_the_rest()
    {
        Rig r("[keys]\nfire=\"Space\"\n[ui]\nchat_offset=3\n");
        QCOMPARE(r.panel->write_workspace_layout_config("desktop", profile("desktop", "Haul")), R::Ok);
        QCOMPARE(r.panel->write_workspace_layout_config("phone", profile("phone", "Pocket")), R::Ok);
        // A second settings object loads the file from disk, so the checks below see what was
        // really saved and not what the first one holds in memory.
        engine::Settings again(r.path());
        const Dict state = again.value("layout", "state").to_dict();
        QCOMPARE(state.get_dict("desktop").get_dict("labels").get_text("trade"), QStringLiteral("Haul"));
        QCOMPARE(state.get_dict("phone").get_dict("labels").get_text("trade"), QStringLiteral("Pocket"));
        QCOMPARE(again.value("keys", "fire").to_text(), QStringLiteral("Space"));
        QCOMPARE(again.value("ui", "chat_offset").to_int(), 3);
        QVERIFY(r.strays().isEmpty());
    }

    void refused_writes_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("result");
        // The profile passed in is a valid desktop one, so BadDevice comes from the device name
        // alone.
        QTest::newRow("tablet") << "tablet" << false << QStringList() << int(R::BadDevice);
        QTest::newRow("paused by the root node") << "desktop" << true << QStringList() << int(R::Skipped);
        // Both spellings are given, with and without a value. The answer is Skipped, as it is for
        // a pause.
        QTest::newRow("script run") << "desktop" << false << QStringList{"--script=walk.txt", "--script"} << int(R::Skipped);
    }
    void refused_writes()
    {
        QFETCH(QString, device);
        QFETCH(bool, paused);
        QFETCH(QStringList, args);
        QFETCH(int, result);
        // Set for each row, including those with an empty list, before the rig builds the panel.
        Platform::set_user_args(args);
        Rig r;
        r.panel->layout_io_paused = [paused] { return paused; };
        QCOMPARE(int(r.panel->write_workspace_layout_config(device, profile("desktop", "Haul"))), result);
        // The rig was made without a text, so a file at this path could only come from the write
        // that had to be refused.
        QVERIFY(!QFile::exists(r.path()));
        // Paused, the state reads as the default one.
        if (paused) QCOMPARE(r.panel->workspace_layout_config(), WorkspaceLayoutState::validate(Var(), rule()));
        // The arguments are shared by the whole process, so they are reset here; otherwise the
        // script row would make later layout writes answer Skipped.
        Platform::set_user_args(std::nullopt);
    }

    void unreadable_file_returns_the_load_error()
    {
        // The dictionary is never closed and the next section header lacks its bracket, so the
        // file cannot be parsed.
        const QByteArray broken("[layout]\nstate={\"v\":1\n[keys\n");
        Rig r(broken);
        QVERIFY(r.settings->load_failed());
        QCOMPARE(r.panel->write_workspace_layout_config("desktop", profile("desktop", "Haul")), R::Failed);
        // The broken file must stay byte for byte as it was: saving over it would lose whatever
        // the player could still recover by hand. Reading the layout falls back to the default
        // state.
        QCOMPARE(r.bytes(), broken);
        QVERIFY(r.strays().isEmpty());
        QCOMPARE(r.panel->workspace_layout_config(), WorkspaceLayoutState::validate(Var(), rule()));
    }
};

QTEST_MAIN(SettingsLayoutsTest)
#include "settings_layouts_test.moc"
