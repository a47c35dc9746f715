// The tactical family after a login to the scripted world: the sector card (in a sector, docked
// in a region, docked at an Enclave station), the quick-jump spool bar, and the trace panel on a
// fresh, a mid-game, a solved and a failed board, each at the desktop views 1280x720 and
// 1024x576 and the phone views 844x390 and 915x412. Taken in the standard contrast only.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "hud/drawer_mode.h"
#include "hud/hud_layer.h"
#include "kit/kit.h"
#include "kit/tip_button.h"
#include "main/hud/hud.h"
#include "main/root.h"
#include "tactical/jump_spool.h"
#include "tactical/sector_card.h"
#include "tactical/trace_board.h"
#include "tactical/trace_panel.h"
#include "tests/support/click_at.h"

#include <QAbstractButton>
#include <QRegion>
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

void view_rows(std::initializer_list<const char*> parts)
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("phone");
    for (const char* part : parts)
        for (const View& v : VIEWS)
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(part, v.name))) << QString::fromLatin1(part) << v.size << v.phone;
}

Dict snap_of(Dict& world) { return world.get_dict("snap"); }

// The trace board of the scripted world's trace_start reply, with the view's keys replaced.
Dict board_of(const Dict& world, const Dict& keys)
{
    Dict view;
    for (const Var& line : world.get_dict("replies").get_array("trace_start"))
        if (line.get_text("type") == QLatin1String("trace")) view = line.dict();
    for (const auto& [k, v] : keys) view.insert(k, v);
    return view;
}

void with_board(Dict& world, const Dict& view)
{
    Dict replies = world.get_dict("replies");
    replies.insert("trace_start", Var(Array{Var(view)}));
    world.insert("replies", Var(replies));
}

Var cell(int q, int r) { return Var(Array{Var(q), Var(r)}); }

// The mid-game board: 6 of 10 probes used, 1 of 2 sources fixed, and one reading of each kind.
Dict mid_game(const Dict& world)
{
    Array cells;
    for (int r = -3; r <= 3; ++r)
        for (int q = -3; q <= 3; ++q) {
            if (std::abs(q + r) > 3) continue;
            QString kind = QStringLiteral("open");
            if ((q == 2 && r == 0) || (q == -3 && r == 1)) kind = QStringLiteral("nebula");
            if ((q == -1 && r == -1) || (q == 1 && r == 1)) kind = QStringLiteral("ion");
            if ((q == 0 && r == 3) || (q == 3 && r == -3)) kind = QStringLiteral("debris");
            cells << Var(Array{Var(q), Var(r), Var(kind)});
        }
    Array probes{Var(Dict{{"cell", cell(0, 0)}, {"reading", "n"}, {"n", 2}}), Var(Dict{{"cell", cell(2, -2)}, {"reading", "fix"}}),
                 Var(Dict{{"cell", cell(-3, 3)}, {"reading", "quiet"}}),
                 Var(Dict{{"cell", cell(-1, -1)}, {"reading", "n"}, {"lo", 1}, {"hi", 2}}),
                 Var(Dict{{"cell", cell(2, 0)}, {"reading", "blind"}}), Var(Dict{{"cell", cell(-2, 0)}, {"reading", "echo"}})};
    return board_of(world, Dict{{"cells", Var(cells)}, {"probes", Var(probes)}, {"budget", 10}, {"used", 6}, {"fixed", 1},
                                {"sources", 2}, {"note", ""}});
}

// The contact drawer opens where the columns are drawers (a phone, the docked workspace), so
// that the card shows.
void show_card(Client& c)
{
    c.settle(20);
    if (c.hud()->shell().drawer_tabs.value(DrawerMode::CONTACT) && c.hud()->shell().drawer_tabs.value(DrawerMode::CONTACT)->isVisible()) {
        click_at(&c.window, centre_in(c.hud()->shell().drawer_tabs.value(DrawerMode::CONTACT), &c.window));
        c.settle(40);
    }
    c.settle(10);
}

// The picture of the window, saved, with the checks of the part: the named parts show inside
// the window, the picture is not flat, no label of the part is cut, and the part lies clear of
// the other parts named.
Shot shoot_part(Client& c, const QString& name, QWidget* part, const QStringList& named, const QStringList& clear_of)
{
    QCoreApplication::sendPostedEvents();
    Shot shot;
    shot.picture = c.window.grab().toImage();
    shot.saved = save(shot.picture, name);
    if (!shot.saved) return shot;
    shot.faults = check_named(&c.window, named) + check_not_flat(shot.picture) + check_labels(part);
    const QRect mine(part->mapTo(&c.window, QPoint(0, 0)), part->size());
    for (const QString& other : clear_of)
        for (QWidget* w : c.window.findChildren<QWidget*>(other)) {
            if (w == part || !w->isVisible()) continue;
            // What shows of the other part: its shown children where it has any (a shell's
            // rows that are hidden leave room it does not paint), else all of it.
            const QRect drawn = w->childrenRect().isEmpty() ? w->rect() : w->childrenRect() & w->rect();
            const QRect g(w->mapTo(&c.window, drawn.topLeft()), drawn.size());
            // Less what an open drawer stacked over it covers (a phone drawer stands on its scrim
            // above the capsule).
            QRegion shows(g);
            QWidget* up = w->parentWidget();
            for (QWidget* d : c.hud()->shell().drawers) {
                if (!d->isVisible() || d->parentWidget() != up || !up) continue;
                if (up->children().indexOf(d) < up->children().indexOf(w)) continue;
                const QRectF solid = static_cast<HudLayer*>(d)->solid();
                shows -= QRegion(QRect(d->mapTo(&c.window, solid.topLeft().toPoint()), solid.size().toSize()));
            }
            if (shows.intersects(mine)) {
                shot.faults << QStringLiteral("%1 (%2,%3 %4x%5) overlaps %6 (%7,%8 %9x%10)")
                                   .arg(part->objectName()).arg(mine.x()).arg(mine.y()).arg(mine.width()).arg(mine.height())
                                   .arg(other).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
            }
        }
    return shot;
}

QString size_text(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

SectorCard* card_of(Client& c) { return c.window.findChild<SectorCard*>(QStringLiteral("SectorCard")); }

}  // namespace

class ScreensTactical : public ScreensCase {
    Q_OBJECT

public:
    ScreensTactical() : ScreensCase("the HUD pictures are taken in the standard contrast") {}

private Q_SLOTS:
    // The sector card in the world's sector, docked in the region, and docked at an Enclave.
    void card_data() { view_rows({"sector", "docked", "station"}); }
    void card()
    {
        QFETCH(QString, part);
        QFETCH(QSize, size);
        QFETCH(bool, phone);
        auto script = [part](Dict& world) {
            Dict snap = snap_of(world);
            if (part != QLatin1String("sector")) snap.insert("docked", true);
            if (part == QLatin1String("station")) {
                snap.insert("station", Dict{{"name", "Glasswater Enclave"}, {"enclave", "sentries"}});
                snap.insert("factions", Dict{{"factions", Dict{{"sentries", Dict{{"standing", 3.4}, {"label", "Trusted"}, {"active", true}}}}}});
            }
            world.insert("snap", Var(snap));
        };
        Client c(phone, script, true, size, true);
        QVERIFY(log_in_world(c));
        show_card(c);
        SectorCard* card = card_of(c);
        QVERIFY(card);
        QVERIFY(c.pump([&] { return card->isVisible(); }));
        c.settle(10);
        QStringList named{"SectorCard", "SectorTitle"};
        if (part == QLatin1String("sector")) named << "RegionName" << "TacMapButton" << "RegionStation" << "RegionLaw" << "FlagPill";
        if (part == QLatin1String("docked")) named << "RegionName" << "RegionClaim" << "RegionStation" << "RegionLaw";
        if (part == QLatin1String("station")) named << "SectorMerchant";
        // The card stands on the foot of the contact column and may reach over the contact list's
        // lower part (the shell's glass ends above it); it keeps clear of the capsule and top bar.
        const Shot shot = shoot_part(c, QStringLiteral("tactical_card_%1_%2").arg(part, size_text(size)), card, named,
                                     {"StatusCapsule", "TopBar"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // The quick-jump spool bar under the capsule.
    void spool_data() { view_rows({"spool"}); }
    void spool()
    {
        QFETCH(QSize, size);
        QFETCH(bool, phone);
        // The bar alone under the capsule: the world's Titan fight would stand beside it.
        Client c(phone, [](Dict& world) {
            Dict snap = snap_of(world);
            snap.erase("titan");
            world.insert("snap", Var(snap));
        }, true, size, true);
        QVERIFY(log_in_world(c));
        auto* bar = c.window.findChild<JumpSpool*>(QStringLiteral("HudJumpSpool"));
        QVERIFY(bar);
        QVERIFY(c.pump([&] { return bar->isVisible(); }));
        c.settle(10);
        const Shot shot = shoot_part(c, QStringLiteral("tactical_spool_%1").arg(size_text(size)), bar,
                                     {"HudJumpSpool", "SpoolCaption", "SpoolLine", "SpoolProgress", "SpoolCancel"},
                                     {"StatusCapsule", "TopBar", "SectorCard"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // The trace panel, opened from the card's Trace button, on four boards.
    void trace_data() { view_rows({"fresh", "mid", "solved", "failed"}); }
    void trace()
    {
        QFETCH(QString, part);
        QFETCH(QSize, size);
        QFETCH(bool, phone);
        auto script = [part](Dict& world) {
            if (part == QLatin1String("mid")) with_board(world, mid_game(world));
            Dict ended = mid_game(world);
            if (part == QLatin1String("solved")) {
                Array probes = ended.get_array("probes");
                probes << Var(Dict{{"cell", cell(1, -1)}, {"reading", "fix"}});
                ended.insert("probes", Var(probes));
                ended.insert("used", 7);
                ended.insert("fixed", 2);
                ended.insert("state", "solved");
                with_board(world, ended);
            }
            if (part == QLatin1String("failed")) {
                ended.insert("used", 10);
                ended.insert("state", "failed");
                ended.insert("note", "The last source slipped away.");
                with_board(world, ended);
            }
        };
        Client c(phone, script, true, size, true);
        QVERIFY(log_in_world(c));
        show_card(c);
        SectorCard* card = card_of(c);
        QVERIFY(card && c.pump([&] { return card->isVisible() && card->trace_button(); }));
        // The player scrolls the card's rows to the Trace button where they do not all fit.
        if (auto* rows = card->findChild<QScrollArea*>(QStringLiteral("SectorRows"))) rows->ensureWidgetVisible(card->trace_button());
        c.settle(10);
        click_at(&c.window, centre_in(card->trace_button(), &c.window));
        auto* panel = c.window.findChild<TracePanel*>(QStringLiteral("TracePanel"));
        QVERIFY(panel);
        QVERIFY(c.pump([&] { return panel->isVisible(); }));
        c.settle(20);
        QCOMPARE(panel->built() == TracePanel::Built::Phone, phone);
        QCOMPARE(panel->hides_dock(), phone);
        const Shot shot = shoot_part(c, QStringLiteral("tactical_trace_%1_%2").arg(part, size_text(size)), panel,
                                     {"TracePanel", "TraceTitle", "TraceHelp", "TraceClose", "TraceProbes", "TraceFixed", "TraceStatus",
                                      "TraceQuit", "TraceBoard"},
                                     phone ? QStringList{"StatusCapsule", "TopBar", "PowersRow", "CapsuleDock"}
                                           : QStringList{"TopBar", "PowersRow", "CapsuleDock"});
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensTactical>(argc, argv); }

#include "screens_tactical.moc"
