// The tactical map after a login to the scripted world, opened with B: the main map at fit and
// at near zoom, the Rift, the layers hidden, a picked region's card, the spool box, search hits
// and the legend, at the desktop views 1280x720 and 1024x576 and the phone views 844x390 and
// 915x412. Taken in the standard contrast only.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "kit/kit_panel.h"
#include "main/hud/hud.h"
#include "tactical/tac_map.h"
#include "tests/support/click_at.h"

#include <QLineEdit>
#include <QScrollArea>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

struct View {
    const char* name;
    QSize size;
    bool phone;
};
const View VIEWS[] = {{"1280x720", {1280, 720}, false},
                      {"1024x576", {1024, 576}, false},
                      {"844x390", {844, 390}, true},
                      {"915x412", {915, 412}, true}};

TacMap* map_of(Client& c) { return c.window.findChild<TacMap*>(QStringLiteral("TacMap")); }

// Opens the map with its key, as a player does, and waits for its land.
TacMap* open_map(Client& c)
{
    c.settle(20);
    QTest::keyClick(c.window.windowHandle(), Qt::Key_B);
    TacMap* map = map_of(c);
    if (!map || !c.pump([&] { return map->isVisible() && !map->building(); }, 1200)) return nullptr;
    c.settle(10);
    return map;
}

// The parts of the map that show must not overlap one another.
QStringList apart(TacMap* map)
{
    QList<QWidget*> parts;
    for (QWidget* w : {static_cast<QWidget*>(map->head()), static_cast<QWidget*>(map->legend_box()), static_cast<QWidget*>(map->card()),
                       static_cast<QWidget*>(map->spool_box())})
        if (w->isVisible()) parts << w;
    QStringList faults;
    for (int i = 0; i < parts.size(); ++i)
        for (int j = i + 1; j < parts.size(); ++j)
            if (parts.at(i)->geometry().intersects(parts.at(j)->geometry()))
                faults << QStringLiteral("%1 overlaps %2").arg(parts.at(i)->objectName(), parts.at(j)->objectName());
    return faults;
}

// No owner or region name lies under a part over the map (its head, legend, card or spool box).
QStringList names_clear(TacMap* map)
{
    QStringList faults;
    for (QWidget* w : {static_cast<QWidget*>(map->head()), static_cast<QWidget*>(map->legend_box()), static_cast<QWidget*>(map->card()),
                       static_cast<QWidget*>(map->spool_box())}) {
        if (!w->isVisible()) continue;
        for (const QRectF& box : map->name_boxes())
            if (box.intersects(QRectF(w->geometry())))
                faults << QStringLiteral("a name at %1,%2 %3x%4 lies under %5")
                              .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()).arg(w->objectName());
    }
    return faults;
}

}  // namespace

class ScreensTacmap : public ScreensCase {
    Q_OBJECT

public:
    ScreensTacmap() : ScreensCase("the HUD pictures are taken in the standard contrast") {}

private Q_SLOTS:
    void map_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("phone");
        for (const char* part : {"fit", "near", "rift", "layers", "card", "search", "legend"})
            for (const View& v : VIEWS)
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(part, v.name))) << QString::fromLatin1(part) << v.size << v.phone;
    }
    void map()
    {
        QFETCH(QString, part);
        QFETCH(QSize, size);
        QFETCH(bool, phone);
        Client c(phone, [](Dict&) {}, true, size, true);
        QVERIFY(log_in_world(c));
        TacMap* map = open_map(c);
        QVERIFY(map);
        QStringList named{"TacMap", "Head", "MapSwitch", "Risky", "LegendToggle", "Close", "Find"};
        if (part == u"near") {
            const QPoint mid = map->rect().center();
            for (int i = 0; i < 12; ++i) map->zoom_at(mid, 1.12);
            c.settle(20);
        } else if (part == u"rift") {
            click_at(&c.window, centre_in(map->findChild<QWidget*>(QStringLiteral("Rift")), &c.window));
            QVERIFY(c.pump([&] { return map->shown_map() == u"rift" && !map->building(); }, 1200));
            named << "Where";
        } else if (part == u"layers") {
            if (phone) click_at(&c.window, centre_in(map->findChild<QWidget*>(QStringLiteral("LegendToggle")), &c.window));
            QVERIFY(c.pump([&] { return map->legend_box()->isVisible(); }));
            c.settle(5);
            for (const char* layer : {"Layer_factions", "Layer_links"}) {
                QWidget* row = map->legend_box()->findChild<QWidget*>(QString::fromLatin1(layer));
                QVERIFY(row);
                // The player scrolls the legend to the row where it does not all fit.
                if (auto* scroll = map->legend_box()->findChild<QScrollArea*>()) scroll->ensureWidgetVisible(row);
                c.settle(2);
                click_at(&c.window, centre_in(row, &c.window));
                c.settle(5);
            }
            QVERIFY(!map->layer_on("factions") && !map->layer_on("links"));
            named << "LegendBox";
        } else if (part == u"card") {
            const QPointF at = map->region_screen(QStringLiteral("surface"));
            click_at(&c.window, map->mapTo(&c.window, at.toPoint()));
            QVERIFY(c.pump([&] { return map->card()->isVisible(); }));
            named << "Card" << "RegionName" << "Band" << "Owner" << "RouteHere" << "OpenMap" << "JumpSpool" << "SpoolLine" << "SpoolCancel";
        } else if (part == u"search") {
            click_at(&c.window, centre_in(map->find_field(), &c.window));
            QTest::keyClicks(map->find_field(), QStringLiteral("r"));
            QVERIFY(c.pump([&] { return map->find_list()->isVisible(); }));
            named << "FindList" << "FindHit";
        } else if (part == u"legend") {
            if (phone) click_at(&c.window, centre_in(map->findChild<QWidget*>(QStringLiteral("LegendToggle")), &c.window));
            QVERIFY(c.pump([&] { return map->legend_box()->isVisible(); }));
            // On a phone the legend scrolls: its first rows show.
            named << "LegendBox" << "Layer_factions" << "Layer_charters";
            if (!phone) named << "Layer_bands" << "Layer_links";
        }
        c.settle(10);
        // The map covers the HUD: only its own parts are checked.
        QCoreApplication::sendPostedEvents();
        const QImage picture = c.window.grab().toImage();
        QVERIFY(save(picture, QStringLiteral("tacmap_%1_%2x%3").arg(part).arg(size.width()).arg(size.height())));
        QStringList faults = check_named(&c.window, named) + check_not_flat(picture) + apart(map) + names_clear(map);
        for (QWidget* w : {static_cast<QWidget*>(map->head()), static_cast<QWidget*>(map->card()), static_cast<QWidget*>(map->spool_box()),
                           static_cast<QWidget*>(map->find_list())})
            if (w->isVisible()) faults += check_labels(w);
        // The legend scrolls where it does not fit (a phone): its rows are checked on a desktop.
        if (!phone && map->legend_box()->isVisible()) faults += check_labels(map->legend_box());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensTacmap>(argc, argv); }

#include "screens_tacmap.moc"
