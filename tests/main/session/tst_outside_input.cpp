// Hostile server texts through the whole client against the scripted peer on 127.0.0.1: a
// snapshot whose place texts are megabytes long reaches the HUD's labels cut to their bound,
// so no label holds (and lays out again at every repaint) the raw text.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "login/landing.h"
#include "main/hud/hud.h"
#include "main/session/kit_binding.h"
#include "main/root.h"
#include "main/scene_host.h"
#include "scripted_peer.h"
#include "tests/support/card_login.h"
#include "tests/support/frame_pump.h"
#include "tests/support/peer_client.h"

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QtTest>

using engine::Dict;
using engine::Var;

namespace {

// The place-name bound of the HUD's place labels.
constexpr qsizetype PLACE_MAX = 128;

struct Client {
    ScriptedPeer peer;
    QMainWindow window;
    std::unique_ptr<SceneHost> scene;

    Client() {
        auto& loop = engine::FrameLoop::instance();
        loop.reset();
        loop.set_manual(true);
        Dict world = scripted_world();
        scene = start_client(peer, window, world);
    }
    ~Client() {
        scene.reset();
        engine::FrameLoop::instance().reset();
    }
    Root* root() const { return scene->root(); }
    Hud* hud() const { return dynamic_cast<Hud*>(root()->hooks.hud.get()); }
    bool pump(const std::function<bool()>& done, int frames = 600) { return pump_frames(done, frames); }
};

QString label_text(QWidget* top, const char* name) {
    auto* l = top->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

}  // namespace

class TstOutsideInput : public QObject {
    Q_OBJECT
    QTemporaryDir user_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(user_.isValid());
        qputenv("CORVAN_USER_DATA", user_.path().toUtf8());
    }

    void long_place_texts_reach_labels_bounded_data() {
        QTest::addColumn<Dict>("change");
        QTest::addColumn<QString>("seen");  // what the place labels begin with
        const QString four_mb(4 << 20, u'q');
        const QString one_mb(1 << 20, u'n');
        QTest::newRow("layer key of 4 MB") << Dict{{"layer", four_mb}, {"layer_name", Var()}, {"region", Dict()}}
                                           << "qqq";
        QTest::newRow("layer name of 1 MB") << Dict{{"layer_name", one_mb}, {"region", Dict()}} << "nnn";
        QTest::newRow("region name of 1 MB")
            << Dict{{"region", Dict{{"name", one_mb}, {"tier", 2}, {"band", "nml"}}}} << "nnn";
    }
    void long_place_texts_reach_labels_bounded() {
        QFETCH(Dict, change);
        QFETCH(QString, seen);
        Client c;
        QVERIFY(log_in_by_card(*c.scene, c.hud() ? c.hud()->landing() : nullptr));
        Dict snap = change;
        snap.insert("type", "snap");
        QVERIFY(c.peer.send_all(snap) > 0);
        QWidget* top = &c.window;
        // The top bar syncs a few times a second; the badge at every spread.
        QVERIFY(c.pump([&] {
            return label_text(top, "LayerBadge").startsWith(seen, Qt::CaseInsensitive) ||
                   label_text(top, "TopPlace").startsWith(seen, Qt::CaseInsensitive);
        }));
        c.pump([] { return false; }, 10);
        for (const char* name : {"TopPlace", "LayerBadge", "CapLayer"}) {
            const QString text = label_text(top, name);
            QVERIFY2(!text.startsWith("<missing"), name);
            QVERIFY2(text.size() <= PLACE_MAX, qPrintable(QStringLiteral("%1 holds %2 characters").arg(name).arg(text.size())));
        }
        // No label of the whole client holds the raw text.
        for (QLabel* l : top->findChildren<QLabel*>())
            QVERIFY2(l->text().size() < 4096, qPrintable(l->objectName() + QStringLiteral(" holds %1").arg(l->text().size())));
    }
};

QTEST_MAIN(TstOutsideInput)
#include "tst_outside_input.moc"
