// The map of the scripted world after a login, one picture per kind of layer; fights in the
// cell of the own ships, zoomed in and out; the touch strip; the keys tab that binds the
// map's keys; the map at its zoom limits; and a map at rest that drags no HUD part into
// repainting.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/kit_theme.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "main/hud/hud.h"
#include "main/map/root_input.h"
#include "main/map/root_map_draw.h"
#include "main/root.h"
#include "map/bindings_tab.h"
#include "map/keymap.h"
#include "map/touch_strip.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollArea>
#include <QWheelEvent>

using engine::Array;
using engine::Dict;
using engine::Var;

class ScreensMap : public ScreensCase {
    Q_OBJECT

private Q_SLOTS:
    // ---------------------------------------------------------------- the map

    // The map of the scripted world after a login, one picture per kind of layer (map_*.png):
    // the faces must fill the view around the camera, the sector glass, the active ship's rim
    // and the station must show in their colours.
    void map_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("layer");
        QTest::newRow("tier_desktop") << false << QSize(1920, 1080) << "";
        QTest::newRow("tier_phone") << true << PHONE << "";
        QTest::newRow("rift") << false << QSize(1920, 1080) << "rift-3";
        QTest::newRow("belt") << false << QSize(1920, 1080) << "belt-surface-1";
        QTest::newRow("tutorial") << true << PHONE << "tutorial";
    }
    void map()
    {
        if (Pal::high_contrast()) QSKIP("the map pictures are taken in the standard contrast");
        QFETCH(bool, phone);
        QFETCH(QSize, size);
        QFETCH(QString, layer);
        auto script = [layer](Dict& world) {
            Dict snap = world.get_dict(QStringLiteral("snap"));
            // Marks of every kind on the map: a contact crowd, an incursion, a wreck, a warrant.
            snap.insert(QStringLiteral("incursions"), *engine::json::parse(R"([{"faction":"raiders","cells":[[16,12],[17,12]]}])"));
            snap.insert(QStringLiteral("wrecks"), *engine::json::parse(R"([{"cell":[11,11],"layer":"surface"}])"));
            snap.insert(QStringLiteral("warrant_marks"), *engine::json::parse(R"([{"id":"w1","cell":[9,7],"faction":"raiders"}])"));
            snap.insert(QStringLiteral("structures"), *engine::json::parse(
                R"({"here":[{"cell":[15,10],"type":"bastion","relation":"hostile","label":"<b>Keep</b>"},{"cell":[15,10],"type":"post","mine":true}]})"));
            if (!layer.isEmpty()) {
                snap.insert(QStringLiteral("layer"), Var(layer));
                Array ships = snap.get_array(QStringLiteral("ships"));
                for (Var& s : ships)
                    if (s.is_dict()) s.dict_ref().insert(QStringLiteral("layer"), Var(layer));
                snap.insert(QStringLiteral("ships"), Var(ships));
                if (layer.startsWith(QLatin1String("belt-")))
                    snap.insert(QStringLiteral("wormholes"), *engine::json::parse(R"([{"cell":[4,20],"belt":"surface"}])"));
            }
            world.insert(QStringLiteral("snap"), Var(snap));
        };
        Client c(phone, script, true, size, true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        QVERIFY(root->camera);
        c.settle(30);
        QCoreApplication::sendPostedEvents();
        const QImage picture = c.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString name = QStringLiteral("map_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(save_still(picture, name));
        QCOMPARE(picture.size(), size);
        QVERIFY2(check_not_flat(picture).isEmpty(), qPrintable(joined(check_not_flat(picture))));

        // World to the picture: the window shows the root node at its origin.
        const QPoint origin = root->mapTo(&c.window, QPoint(0, 0));
        const double zoom = root->camera->zoom.x();
        auto screen = [&](QPointF world) {
            return ((world - root->camera->position) * zoom + QPointF(root->width(), root->height()) / 2.0 + QPointF(origin)).toPoint();
        };
        // Drawn bounds: sector glass (a teal tint) reaches across most of the view.
        int left = size.width(), right = 0, top = size.height(), bottom = 0;
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3) {
                const QColor px = picture.pixelColor(x, y);
                if (px.green() > px.red() + 6 && px.blue() > px.red() + 6) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        QVERIFY2(right - left > size.width() / 2 && bottom - top > size.height() / 2,
                 qPrintable(QStringLiteral("faces span %1..%2 x %3..%4").arg(left).arg(right).arg(top).arg(bottom)));
        // The active ship's cell has the sea-coloured rim.
        const QPoint ship_at = screen(root->hex->center({12, 9}));
        bool sea = false;
        const QColor want = Pal::SEA;
        for (int dy = -40; dy <= 40 && !sea; ++dy)
            for (int dx = -40; dx <= 40 && !sea; ++dx) {
                const QPoint p = ship_at + QPoint(dx, dy);
                if (!picture.rect().contains(p)) continue;
                const QColor px = picture.pixelColor(p);
                sea = std::abs(px.red() - want.red()) + std::abs(px.green() - want.green()) + std::abs(px.blue() - want.blue()) < 90;
            }
        QVERIFY2(sea, "no sea-coloured rim at the active ship's cell");
        // The station at the haven cell differs from the plain face beside it.
        if (layer.isEmpty()) {
            const QPoint haven = screen(root->hex->center({14, 14}));
            const QPoint plain = screen(root->hex->center({14, 14}) + QPointF(0, 22));
            if (picture.rect().contains(haven) && picture.rect().contains(plain))
                QVERIFY(picture.pixel(haven) != picture.pixel(plain));
        }
    }

    // ---------------------------------------------------------------- the touch strip

    // The strip over the map's colour, as a desktop and a phone seat it.
    void touch_strip()
    {
        Keymap::reset_all();
        QWidget view;
        view.setAttribute(Qt::WA_DontShowOnScreen, true);
        Kit::theme()->use(&view);
        view.resize(360, 260);
        auto* desk = new TouchStrip({}, &view);
        desk->setObjectName(QStringLiteral("DesktopStrip"));
        desk->move(12, 12);
        auto* phone = new TouchStrip({}, &view);
        phone->setObjectName(QStringLiteral("PhoneStrip"));
        phone->fit_strip(true);
        phone->move(120, 12);
        phone->button(QStringLiteral("queue"))->setChecked(true);
        view.show();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(desk->size(), TouchStrip::strip_size(false));
        QCOMPARE(phone->size(), TouchStrip::strip_size(true));
        const QImage picture = screen_picture(&view, Pal::NEW_VOID);
        QVERIFY(save(picture, QStringLiteral("touch_strip")));
        const QStringList faults = check_screen(&view, {"DesktopStrip", "PhoneStrip", "Strip_regroup", "Strip_queue"},
                                                picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // ---------------------------------------------------------------- fights on the map

    // A small and a large fight in the cell of the own ships (fights_*.png), zoomed in (the
    // formation with its beams and class stacks) and zoomed out (region marks, the lit fight
    // cell and its strength bar), after a second snapshot has cut shields and hulls.
    void fights_data()
    {
        QTest::addColumn<int>("contacts");
        QTest::addColumn<double>("zoom");
        QTest::newRow("small_zoom3") << 8 << 3.0;
        QTest::newRow("small_zoom1") << 8 << 1.0;
        QTest::newRow("large_zoom3") << 300 << 3.0;
        QTest::newRow("large_zoom1") << 300 << 1.0;
    }
    void fights()
    {
        if (Pal::high_contrast()) QSKIP("the fight pictures are taken in the standard contrast");
        QFETCH(int, contacts);
        QFETCH(double, zoom);
        const QPoint cell(13, 10);
        static const char* RELS[] = {"hostile", "npc", "hostile", "kos", "neutral", "friendly"};
        auto contacts_of = [&](int cut) {
            engine::Array blips;
            const QList<QPoint> around = HexGrid::neighbors(cell);
            for (int i = 0; i < contacts; ++i) {
                const QPoint at = i % 3 == 2 ? around[(i / 3) % around.size()] : cell;
                Dict b;
                b.insert("id", Var(QStringLiteral("f%1").arg(i)));
                b.insert("cell", Var(engine::Array{Var(at.x()), Var(at.y())}));
                b.insert("relation", Var(QString::fromLatin1(RELS[i % 6])));
                b.insert("faction", Var(QStringLiteral("raiders")));
                b.insert("detail", Var(1));
                b.insert("class_id", Var(i % 5));
                b.insert("shield", Var(100 - cut * (i % 4 == 0 ? 30 : 0)));
                b.insert("hull", Var(200 - cut * (i % 4 == 0 ? 25 : 0)));
                b.insert("shield_max", Var(100));
                b.insert("hull_max", Var(200));
                blips << Var(b);
            }
            return blips;
        };
        auto ships_of = [&](const engine::Array& ships, int cut) {
            engine::Array out;
            int k = 0;
            for (Var s : ships) {
                if (!s.is_dict()) continue;
                Dict& d = s.dict_ref();
                d.insert("cell", Var(engine::Array{Var(cell.x()), Var(cell.y())}));
                d.insert("class_id", Var(k % 4));
                d.insert("firing", Var(true));
                d.insert("lock_target", Var(QStringLiteral("f%1").arg((k * 3) % contacts)));
                d.insert("cycle", Var(1.5));
                d.insert("cycle_left", Var(1.45));
                if (k == 0) d.insert("shield", Var(d.get_float("shield") - 60.0 * cut));
                ++k;
                out << s;
            }
            return out;
        };
        // As a server does, every contact comes twice: its card in `npcs`, its mark in `blips`.
        auto cards_of = [&](int cut) {
            engine::Array cards;
            for (Var b : contacts_of(cut)) {
                b.dict_ref().insert("label", Var(QStringLiteral("Raider")));
                cards << b;
            }
            return cards;
        };
        engine::Array base_ships;
        auto script = [&](Dict& world) {
            world.insert("loops", Var(engine::Array{}));
            Dict snap = world.get_dict("snap");
            base_ships = snap.get_array("ships");
            snap.insert("ships", Var(ships_of(base_ships, 0)));
            snap.insert("npcs", Var(cards_of(0)));
            snap.insert("blips", Var(contacts_of(0)));
            world.insert("snap", Var(snap));
        };
        Client c(false, script, true, QSize(1920, 1080), true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        QVERIFY(root->camera);
        c.settle(6);
        c.peer.send_all(Dict{{"type", "snap"}, {"ships", Var(ships_of(base_ships, 1))}, {"npcs", Var(cards_of(1))}, {"blips", Var(contacts_of(1))}});
        c.settle(3);
        root->camera->position = root->hex->center(cell);
        root->camera->zoom = QPointF(zoom, zoom);
        root->map()->camera_rig.zoom_easing = false;
        root->map()->camera_rig.cam_glide = false;
        c.settle(3);
        QCoreApplication::sendPostedEvents();
        const QImage picture = c.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString name = QStringLiteral("fights_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(save_still(picture, name));
        const QStringList faults = check_client(c, {"TopBar", "ContactColumn"}, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
        // The contacts in the own ships' cell are listed beside the map that draws them.
        Hud* hud = c.hud();
        QVERIFY(hud);
        QVERIFY(!hud->contacts().contacts_empty->isVisible());
        QVERIFY2(!hud->contacts().contacts_head->isVisible() || !hud->contacts().contacts_head->text().contains(QStringLiteral("none")),
                 qPrintable(hud->contacts().contacts_head->text()));

        auto* draw = dynamic_cast<RootMapDraw*>(root->hooks.map_draw.get());
        QVERIFY(draw);
        const FightPaint& f = draw->fights;
        QVERIFY(!f.marks().isEmpty());
        int in_cell = 0;
        for (const auto& [at, m] : f.marks()) in_cell += at == cell ? 1 : 0;
        if (zoom >= 2.0) {
            // Four own ships in formation, class stacks beside them (at most six per side).
            QCOMPARE(int(f.formation().ships.size()), 4);
            QVERIFY(in_cell >= 3 && in_cell <= 5 * FightStacks::STACK_BUDGET);
        } else {
            QVERIFY(f.formation().ships.isEmpty());
            QVERIFY(in_cell >= 1 && in_cell <= FightStacks::GROUP_BUDGET);
        }
        // The hit contacts and the hit own ship show damage numbers.
        QVERIFY(!f.numbers().isEmpty());
        QVERIFY(f.numbers().size() <= FightPaint::NUMBER_BUDGET);
        // Flare-coloured pixels (numbers, the lit fight cell) near the cell on screen.
        const QPoint origin = root->mapTo(&c.window, QPoint(0, 0));
        const double shown = root->camera->zoom.x();
        QCOMPARE(shown, zoom);
        const QPoint centre = ((root->hex->center(cell) - root->camera->position) * shown +
                               QPointF(root->width(), root->height()) / 2.0 + QPointF(origin)).toPoint();
        const QColor flare = Pal::FLARE;
        bool seen = false;
        const int reach = int(60 * std::max(zoom, 1.0));
        for (int dy = -reach; dy <= reach && !seen; dy += 2)
            for (int dx = -reach; dx <= reach && !seen; dx += 2) {
                const QPoint p = centre + QPoint(dx, dy);
                if (!picture.rect().contains(p)) continue;
                const QColor px = picture.pixelColor(p);
                seen = std::abs(px.red() - flare.red()) + std::abs(px.green() - flare.green()) + std::abs(px.blue() - flare.blue()) < 70;
            }
        QVERIFY2(seen, "no flare colour near the fight cell");
    }

    // ---------------------------------------------------------------- the map at its zoom limits

    // The map of the scripted world wheeled in to the closest zoom and out to the farthest
    // (map_zoom_*.png): once the zoom settles its cached layers are painted at that zoom, and
    // the frame shows what a fresh drawer shows for the same scene.
    void map_zoom_limits_data()
    {
        QTest::addColumn<bool>("in");
        QTest::newRow("closest") << true;
        QTest::newRow("farthest") << false;
    }
    void map_zoom_limits()
    {
        if (Pal::high_contrast()) QSKIP("the map pictures are taken in the standard contrast");
        QFETCH(bool, in);
        Kit::_reset_phone();
        Client c(false, nullptr, true, QSize(1920, 1080), true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        QVERIFY(root->camera);
        c.settle(10);
        QWidget* view = root->map()->view()->widget();
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        const double limit = in ? RootCore::ZOOM_MAX : RootCore::ZOOM_MIN;
        for (int i = 0; i < 80 && root->camera->zoom.x() != limit; ++i) {
            QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, in ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
            c.settle(1);
        }
        QCOMPARE(root->camera->zoom.x(), limit);
        c.settle(10);
        auto* draw = dynamic_cast<RootMapDraw*>(root->hooks.map_draw.get());
        QVERIFY(draw);
        QVERIFY(!draw->drawer.settle_at());
        QVERIFY(draw->drawer.bytes() <= MapDrawer::BYTES_MAX);
        const QString name = in ? QStringLiteral("map_zoom_closest") : QStringLiteral("map_zoom_farthest");
        const Shot shot = shoot(c, name, {});
        QVERIFY(shot.saved);
        QVERIFY2(check_not_flat(shot.picture).isEmpty(), qPrintable(joined(check_not_flat(shot.picture))));
        // The kept layers against a fresh drawer's, for the scene of the last frame with the
        // stars held still (the near layer's drift steps at its own pace).
        MapDrawer::Scene scene = draw->scene();
        scene.reduced_flash = true;
        QImage kept(scene.view.toSize(), QImage::Format_ARGB32_Premultiplied), fresh_picture(scene.view.toSize(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&kept);
            draw->drawer.paint_back(p, scene);
        }
        MapDrawer fresh;
        {
            QPainter p(&fresh_picture);
            fresh.paint_back(p, scene);
        }
        int differ = 0, worst = 0;
        for (int y = 0; y < kept.height(); y += 2)
            for (int x = 0; x < kept.width(); x += 2) {
                const QColor a = kept.pixelColor(x, y), b = fresh_picture.pixelColor(x, y);
                const int d = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
                if (d > 2) ++differ;
                worst = std::max(worst, d);
            }
        QVERIFY2(differ < kept.width() * kept.height() / 400,
                 qPrintable(QStringLiteral("%1 sampled pixels differ, by up to %2").arg(differ).arg(worst)));
    }

    // ---------------------------------------------------------------- the map at rest

    // After a login, with the camera still, ten frames repaint no HUD widget: the map asks to
    // repaint only the rectangles of what animates, and those under the HUD wait.
    void map_idle_paints()
    {
        if (Pal::high_contrast()) QSKIP("taken in the standard contrast");
        Kit::_reset_phone();
        Client c(false, nullptr, true, QSize(1920, 1080), true);
        QVERIFY(log_in_world(c));
        Root* root = c.scene->root();
        QVERIFY(root->camera);
        c.settle(40);
        // A small pan repaints the whole view once (the stars' drift with it); then the
        // camera holds still.
        root->camera->position += QPointF(0.5, 0.0);
        c.settle(6);
        QWidget* view = root->map()->view()->widget();
        // Every paint, with its region in the window's coordinates.
        struct Paints : QObject {
            QHash<QWidget*, QRegion> regions;
            QWidget* top = nullptr;
            bool eventFilter(QObject* o, QEvent* e) override {
                auto* w = qobject_cast<QWidget*>(o);
                if (e->type() == QEvent::Paint && w)
                    regions[w] += static_cast<QPaintEvent*>(e)->region().translated(w->mapTo(top, QPoint(0, 0)));
                return false;
            }
        } paints;
        paints.top = &c.window;
        for (QWidget* w : c.window.findChildren<QWidget*>()) w->installEventFilter(&paints);
        const int frames_before = root->map()->view()->frames();
        root->map()->view()->take_asked();
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            engine::FrameLoop::instance().run_frame(1.0 / 60.0);
            QCoreApplication::processEvents();
        }
        // No HUD widget painted where the map asked to repaint: the layers that span the
        // window hold the HUD's parts and paint nothing of their own; a part whose value
        // changed (a cooldown) repaints its own rectangle, apart from the map's.
        const QRegion map_region = root->map()->view()->take_asked().translated(view->mapTo(&c.window, QPoint(0, 0)));
        const double whole = double(c.window.width()) * c.window.height();
        QStringList painted;
        for (auto it = paints.regions.begin(); it != paints.regions.end(); ++it) {
            QWidget* w = it.key();
            if (w == view || w->isAncestorOf(view) || double(w->width()) * w->height() >= 0.9 * whole) continue;
            if (!it.value().intersects(map_region)) continue;
            painted << QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        }
        QVERIFY2(painted.isEmpty(), qPrintable(painted.join(QStringLiteral(", "))));
        // The map asked for its animated rectangles only, a small share of the view.
        QVERIFY(root->map()->view()->frames() > frames_before);
        qint64 area = 0;
        for (const QRect& r : map_region) area += qint64(r.width()) * r.height();
        QVERIFY2(area < qint64(view->width()) * view->height() / 4, qPrintable(QString::number(area)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensMap>(argc, argv); }

#include "screens_map.moc"
