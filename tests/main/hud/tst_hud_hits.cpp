// The pointer in the client's HUD: every visible control takes its own press and hover where it
// stands, and a map click happens only where no HUD part is.

#include "hud_scene.h"

#include "fleets/ship_tile.h"
#include "hud/dock_bar.h"
#include "hud/dock_bar_tray.h"
#include "hud/hud_layer.h"
#include "hud/power_button.h"
#include "hud/top_bar.h"
#include "kit/kit_box_label.h"
#include "kit/tip_card_host.h"
#include "main/workspace/root_workspace.h"
#include "tests/support/click_at.h"
#include "tests/support/test_user.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QTest>

namespace {

// Whether a point of the window shows the widget: inside every ancestor's rectangle.
bool shows_at(const QWidget* w, const QWidget* window, QPoint at)
{
    // The walk starts at the widget itself and stops below the window. A control scrolled out of
    // its viewport keeps its own rectangle but fails at the viewport's, so it does not count as
    // shown.
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (!p->rect().contains(p->mapFrom(window, at))) return false;
    return true;
}

// The visible controls of the HUD: buttons and cards, each where it shows.
QList<QWidget*> controls(QWidget* layer, QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : layer->findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<ShipTile*>(w)) continue;
        if (!w->isVisible() || w->width() < 4 || w->height() < 4 || !w->isEnabled()) continue;
        bool passes = false;
        // The attribute on a parent takes the whole subtree out of the mouse's reach, so each
        // ancestor is asked. The walk ends before the layer, whose own attribute does not rule its
        // children out.
        for (QWidget* p = w; p && p != layer; p = p->parentWidget())
            passes = passes || p->testAttribute(Qt::WA_TransparentForMouseEvents);
        // The centre has to show because the tests hover and press there; a control cut off at its
        // centre is left out even if an edge of it is visible.
        if (passes || !shows_at(w, window, centre_in(w, window))) continue;
        out << w;
    }
    return out;
}

// For failure messages only: a ship tile is no button, so its text comes out as empty quotes after
// the object name.
QString name_of(const QWidget* w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return QStringLiteral("%1 \"%2\"").arg(w->objectName(), b ? b->text() : QString());
}

// Matches the raw text of the line, so it relies on the link writing its JSON without a space
// after the colon.
QStringList moves(const QStringList& sent)
{
    QStringList out;
    for (const QString& line : sent)
        if (line.contains(QStringLiteral("\"op\":\"move\""))) out << line;
    return out;
}

// Widgets of the client that show as windows of their own (a widget shown before it has a
// parent flashes up on the desktop and takes the focus); menus and tooltips are windows by
// kind and do not count.
class StrayWindows : public QObject {
public:
    // The filter sits on the application, so it sees the events of every widget, but only from
    // here on: build it before the step that is to be watched.
    explicit StrayWindows(QWidget* main) : main_(main) { qApp->installEventFilter(this); }
    ~StrayWindows() override { qApp->removeEventFilter(this); }
    QStringList seen;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr;
        // Popups, tooltips, tools and dialogs have window types of their own and fall through. The
        // main window is left out by pointer, as it is a plain window too.
        if (e->type() == QEvent::Show && w && w != main_ && w->isWindow() &&
            (w->windowType() == Qt::Widget || w->windowType() == Qt::Window))
            seen << w->objectName() + ":" + w->metaObject()->className();
        // False lets the event go on to its receiver; the filter only watches.
        return false;
    }

private:
    QWidget* main_;
};

// Closing one popup can leave another active beneath it, such as a menu under its submenu, so this
// repeats until none is left.
void close_popups()
{
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
}

}  // namespace

// Each test builds its own HudScene, so the world and the sent lines start fresh. The folded state
// of a wing is read and set through static calls on ShipTile, so a test that changes it has to put
// it back.
class TstHudHits : public QObject {
    Q_OBJECT
    TestUser user_;

    // The client entered on the scripted world, the command bar up and the capsule open (the
    // pointer on the top bar's place).
    static void enter(HudScene& s)
    {
        s.enter_game();
        s.hud()->strips().command_left = 60.0;
        TopBar* bar = s.hud()->top().top_bar;
        QVERIFY(bar && bar->isVisible());
        // QCursor takes desktop coordinates while place_rect() is in the bar's own, hence the
        // mapping. The frames settled afterwards give the capsule time to open.
        QCursor::setPos(bar->mapToGlobal(bar->place_rect().center()));
        s.settle(40);
    }

private Q_SLOTS:
    void init() { user_.open_settings(QStringLiteral("corvan_settings.cfg"), true); }
    void cleanup()
    {
        // Runs after every data row, also when a check has returned early, so a menu left open by
        // one row cannot take the next row's clicks.
        close_popups();
        user_.close_settings();
    }

    void every_control_takes_its_own_press_and_hover_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("1024x600") << QSize(1024, 600);
    }
    void every_control_takes_its_own_press_and_hover()
    {
        QFETCH(QSize, size);
        HudScene s(size, true, true);
        enter(s);
        QWidget* layer = s.hud()->shell().hud_layer;
        const QList<QWidget*> all = controls(layer, &s.window);
        // The loop below would pass on an empty list, so the count and the named controls prove
        // first that the HUD was really filled.
        QVERIFY(all.size() > 20);
        QStringList names;
        for (QWidget* w : all) names << w->objectName();
        for (const char* must : {"FleetsButton", "NewWing", "FleetCard", "HelpButton", "JournalButton", "MenuButton",
                                 "ReportButton", "Order_follow"})
            QVERIFY2(names.contains(QString::fromLatin1(must)), must);
        QStringList missed;
        for (QWidget* w : all) {
            const QPoint at = centre_in(w, &s.window);
            QWidget* hit = widget_at(&s.window, at);
            // A child of the control, such as a label inside a card, may be the widget hit. Misses
            // are collected rather than failing at once, so one run names every covered control.
            if (hit != w && !w->isAncestorOf(hit)) {
                missed << name_of(w) + " under " + hit->objectName();
                continue;
            }
            QTest::mouseMove(&s.window, at);
            if (!w->underMouse()) missed << name_of(w) + " not hovered";
        }
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral("; "))));
    }

    // A press on each control does what it says, and never moves a ship.
    void a_press_does_its_own_action_data()
    {
        // The name is an object name with an optional part after a space: "FleetCard head" gives
        // "FleetCard" and "head", while "Order_follow" gives an empty part. The outcome's first
        // word picks the check.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Fleets") << "FleetsButton" << "screen fleets";
        QTest::newRow("+ New wing") << "NewWing" << "sends wing_set";
        QTest::newRow("a ship card") << "FleetCard" << "sends take";
        QTest::newRow("the wing head") << "FleetCard head" << "folds";
        QTest::newRow("the wing picker") << "FleetCard badge" << "popup";
        QTest::newRow("an order") << "Order_follow" << "sends order";
        QTest::newRow("Help") << "HelpButton" << "screen help";
        QTest::newRow("Journal") << "JournalButton" << "screen journal";
        QTest::newRow("Menu") << "MenuButton" << "popup";
        // "taken" matches none of the outcome branches: this row checks that the press lands on
        // the button, sends no move and shows no stray window.
        QTest::newRow("Report") << "ReportButton" << "taken";
    }
    void a_press_does_its_own_action()
    {
        QFETCH(QString, name);
        QFETCH(QString, outcome);
        HudScene s(QSize(1280, 720), true, true);
        StrayWindows stray(&s.window);
        enter(s);
        QWidget* layer = s.hud()->shell().hud_layer;
        const QString object = name.section(u' ', 0, 0);
        const QString part = name.section(u' ', 1);
        QWidget* target = nullptr;
        QPoint at;
        for (QWidget* w : controls(layer, &s.window)) {
            if (w->objectName() != object) continue;
            auto* card = qobject_cast<ShipTile*>(w);
            // Several tiles share the name FleetCard; only one that carries a wing head, or a
            // badge for the next line, can serve these rows. The first match wins.
            if (part == u"head" && !(card && card->head())) continue;
            if (part == u"badge" && !(card && card->has_badge())) continue;
            target = w;
            // A wing head is a strip WING_HEAD_H high along the tile's top, so the press goes to
            // the middle of that strip, not the middle of the tile.
            at = part == u"head"    ? w->mapTo(&s.window, QPoint(w->width() / 2, ShipTile::WING_HEAD_H / 2))
                 : part == u"badge" ? w->mapTo(&s.window, card->badge_rect().center().toPoint())
                                    : centre_in(w, &s.window);
            break;
        }
        QVERIFY2(target, qPrintable(name));
        // Entering the game may already have sent lines; only those after this count belong to the
        // press.
        const qsizetype before = s.fake->sent().size();
        // Rank and fold are read before the click, since the press is what changes the fold.
        const int rank = part == u"head" ? static_cast<ShipTile*>(target)->wing_rank() : 0;
        const bool folded = part == u"head" && ShipTile::wing_folded(rank);
        QWidget* hit = click_at(&s.window, at);
        QVERIFY2(hit == target || target->isAncestorOf(hit), qPrintable(hit->objectName()));
        s.settle(3);
        const QStringList sent = s.fake->sent().mid(before);
        QVERIFY2(moves(sent).isEmpty(), qPrintable(moves(sent).join(u' ')));
        if (outcome.startsWith(u"sends ")) {
            // Dropping the six characters of "sends " leaves the op: "sends take" looks for
            // "op":"take" in the sent lines.
            const QString op = QStringLiteral("\"op\":\"%1\"").arg(outcome.mid(6));
            QVERIFY2(sent.join(u' ').contains(op), qPrintable(sent.join(u' ')));
        } else if (outcome.startsWith(u"screen ")) {
            QVERIFY(s.hud()->workspace()->screens.in_front(outcome.mid(7)));
        } else if (outcome == u"folds") {
            QCOMPARE(ShipTile::wing_folded(rank), !folded);
            // Puts the shared fold back, so later rows find the tiles as this one did.
            ShipTile::set_wing_folded(rank, folded);
        } else if (outcome == u"popup") {
            // Polls instead of checking once, as the popup may open some time after the settled
            // frames.
            QTRY_VERIFY(QApplication::activePopupWidget());
        }
        QVERIFY2(stray.seen.isEmpty(), qPrintable(stray.seen.join(u' ')));
    }

    // The opened tray wraps its row upward: the command bar stands above it, More stays where
    // a click reaches it and folds the tray again, and the bar has a backing of its own.
    void the_opened_tray_stays_clear_of_the_command_bar()
    {
        HudScene s(QSize(1024, 600), true, true);
        enter(s);
        DockBar* dock = s.hud()->dock_bar();
        QWidget* bar = s.hud()->strips().command_bar;
        QVERIFY(dock && bar && bar->isVisible());
        PowerButton* more = dock->button(QStringLiteral("more"));
        QVERIFY(more && more->isVisible());
        // Measured while the tray is closed; it is the yardstick both for the wrapped height and
        // for the return after the second click.
        const int rest_h = dock->tray()->height();
        QWidget* hit = click_at(&s.window, centre_in(more, &s.window));
        QCOMPARE(hit, static_cast<QWidget*>(more));
        s.settle(5);
        QVERIFY2(dock->tray()->height() > rest_h, "the opened row wraps onto a second line");
        // QRect::bottom() is the last row inside the rectangle: a bar at y 100 and 40 high gives
        // 139, not 140.
        QVERIFY2(bar->geometry().bottom() < dock->tray()->y() - Kit::EDGE + 1,
                 qPrintable(QStringLiteral("bar %1, tray top %2").arg(bar->geometry().bottom()).arg(dock->tray()->y())));
        QCOMPARE(widget_at(&s.window, centre_in(more, &s.window)), static_cast<QWidget*>(more));
        // The centre is worked out anew because opening the tray may have moved More.
        click_at(&s.window, centre_in(more, &s.window));
        s.settle(5);
        QCOMPARE(dock->tray()->height(), rest_h);
        // Its margin left of the first tag is painted, not the map.
        const QImage plate = bar->grab().toImage();
        // Six pixels in from the left at half height, the alpha must pass 100 of 255; an unpainted
        // margin would come out transparent.
        QVERIFY(qAlpha(plate.pixel(6, plate.height() / 2)) > 100);
    }

    // Pointing at a place chip opens the capsule under the bar; the chip's tooltip stands below
    // the open capsule instead of over it.
    void a_place_chip_tip_stands_under_the_open_capsule()
    {
        HudScene s(QSize(1280, 720), true, true);
        // The shared enter() is not used here, since it would open the capsule from the bar; the
        // pointer on the chip has to do that itself.
        s.enter_game();
        s.settle(5);
        TopBar* bar = s.hud()->top().top_bar;
        KitBoxLabel* chip = nullptr;
        // Keeps the first chip in this order that is visible and has a tooltip, as a chip without
        // one could show no card.
        for (const char* name : {"RiskChip", "StormChip", "TierChip"})
            if (KitBoxLabel* c = bar->chip(QString::fromLatin1(name)); !chip && c && c->isVisible() && !c->toolTip().isEmpty()) chip = c;
        QVERIFY(chip);
        const QPoint at = centre_in(chip, &s.window);
        QCursor::setPos(s.window.mapToGlobal(at));
        s.settle(10);
        QWidget* cap = s.hud()->caps().capsule;
        QVERIFY(cap && cap->isVisible());
        QWidget* hit = widget_at(&s.window, at);
        QCOMPARE(hit, static_cast<QWidget*>(chip));
        // Clears a card the hover may already have raised, so the one checked below comes from the
        // event sent here.
        TipCardHost::hide_card();
        // Sending the help event directly skips the hover delay. It carries the point twice, in
        // the chip's coordinates and in the desktop's.
        QHelpEvent help(QEvent::ToolTip, hit->mapFrom(&s.window, at), s.window.mapToGlobal(at));
        QApplication::sendEvent(hit, &help);
        QWidget* tip = TipCardHost::shown_window();
        QVERIFY(tip);
        // The tip is a window, so its geometry is in desktop coordinates; the capsule is mapped to
        // the same before the two are compared.
        const QRect cap_at(cap->mapToGlobal(QPoint(0, 0)), cap->size());
        QVERIFY2(!tip->geometry().intersects(cap_at),
                 qPrintable(QStringLiteral("tip at %1,%2 %3x%4, capsule %5,%6 %7x%8")
                                .arg(tip->x()).arg(tip->y()).arg(tip->width()).arg(tip->height())
                                .arg(cap_at.x()).arg(cap_at.y()).arg(cap_at.width()).arg(cap_at.height())));
        TipCardHost::hide_card();
    }

    // Between the controls the map takes the click: an empty cell under no HUD part moves.
    void the_map_takes_a_click_where_no_hud_part_is()
    {
        HudScene s(QSize(1280, 720), true, true);
        enter(s);
        // In this window the point is 680, 420, off the exact centre.
        const QPoint at(s.window.width() / 2 + 40, s.window.height() / 2 + 60);
        QWidget* hit = widget_at(&s.window, at);
        QVERIFY2(!s.hud()->shell().hud_layer->isAncestorOf(hit) || hit == s.hud()->shell().hud_layer,
                 qPrintable(hit->objectName()));
        const qsizetype before = s.fake->sent().size();
        click_at(&s.window, at);
        s.settle(3);
        const QStringList sent = s.fake->sent().mid(before);
        // Any request will do here; the check does not ask which op the map chose.
        QVERIFY2(sent.join(u' ').contains(QStringLiteral("\"op\":\"")), qPrintable(sent.join(u' ')));
    }
};

// Supplies main() with a QApplication, which the widgets and the application-wide filter need. The
// moc include after it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstHudHits)
#include "tst_hud_hits.moc"
