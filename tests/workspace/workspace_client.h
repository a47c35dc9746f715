#pragma once
// The client's window with the HUD and its workspace on a quiet scripted link, and the settings
// file on a temporary folder that a restart reads again.

#include "engine/json.h"
#include "engine/settings.h"
#include "kit/kit.h"
#include "main/workspace/root_workspace.h"
#include "tests/main/hud/hud_scene.h"

#include <QDateTime>
#include <functional>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// The kit's clock held at a time for the client's life (from before its scene is built).
class WorkspaceTestClock {
public:
    explicit WorkspaceTestClock(double now) { Kit::test_now = now; }
    ~WorkspaceTestClock() { Kit::test_now = 0.0; }
};

// What a test asks of its client beyond the common rig.
struct WorkspaceClientOptions {
    // The snapshot's clock marks ("$now+N") become times, as the peer sends them: from
    // stamps_from, or from the wall clock at entry with wall_clock; left as they are otherwise.
    std::optional<double> stamps_from;
    bool wall_clock = false;
    double test_now = 0.0;  // the kit's clock (0: the wall clock)
    // Runs on the new HUD before the scene starts (such as handing the workspace a page).
    std::function<void(Hud&)> plug;
};

class WorkspaceClient : private WorkspaceTestClock, public HudScene {
public:
    using Options = WorkspaceClientOptions;

    explicit WorkspaceClient(Options options = {})
        : WorkspaceTestClock(options.test_now), HudScene(QSize(1600, 900), true, true, options.plug), options_(options)
    {
    }

    RootWorkspace* ws() const { return hud()->workspace(); }
    bool shown(const QString& id) const { return ws()->screens.in_front(id); }

    void enter_game()
    {
        if (options_.wall_clock)
            HudScene::enter_game(stamped_snap(double(QDateTime::currentSecsSinceEpoch())));
        else if (options_.stamps_from)
            HudScene::enter_game(stamped_snap(*options_.stamps_from));
        else
            HudScene::enter_game();
    }

    // The scripted world's snapshot, its clock marks ("$now+N") read against now.
    static engine::Dict stamped_snap(double now)
    {
        QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/world.json"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QString text = QString::fromUtf8(f.readAll());
        static const QRegularExpression mark(QStringLiteral("\"\\$now([+-]\\d+)?\""));
        QString filled;
        qsizetype last = 0;
        for (auto it = mark.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            filled += text.mid(last, m.capturedStart() - last) +
                      QString::number(now + m.captured(1).toDouble(), 'f', 0);
            last = m.capturedEnd();
        }
        filled += text.mid(last);
        const auto world = engine::json::parse_object(filled.toUtf8());
        return world ? world->get_dict(QStringLiteral("snap")) : engine::Dict();
    }

private:
    Options options_;
};

// The settings file in a temporary folder, in use while open.
class WorkspaceSettingsFile {
public:
    QString path() const { return dir_.filePath("corvan_settings.cfg"); }
    engine::Settings* operator->() const { return settings_.get(); }
    // A fresh file in use (init); false when the folder could not be made.
    bool open_empty()
    {
        if (!dir_.isValid()) return false;
        QFile::remove(path());
        reload();
        return true;
    }
    // The file read again, as a restart reads it.
    void reload()
    {
        use_.reset();
        settings_ = std::make_unique<engine::Settings>(path());
        use_ = std::make_unique<engine::Settings::Use>(*settings_);
    }
    void close()
    {
        use_.reset();
        settings_.reset();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<engine::Settings> settings_;
    std::unique_ptr<engine::Settings::Use> use_;
};
