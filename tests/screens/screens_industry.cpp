// The Industry sheet after a login to the scripted world: the Jobs tab, Blueprints with a
// picked blueprint's preview, Refine, the Blueprint shop, the Workbench tab, a cancel review
// open and the kept-data card; desktop and phone. Taken in the standard contrast. Then what a
// newcomer does: previews a blueprint, starts and cancels a job, refines and buys a copy, each
// answered by the scripted peer.

#include "tests/screens/screens_client.h"
#include "tests/screens/screen_check.h"

#include "hud/welcome_card.h"
#include "industry/industry_panel.h"
#include "industry/workbench_tab.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_tabs.h"
#include "main/hud/hud.h"
#include "tests/support/click_at.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollArea>
#include <QtTest>

using engine::Dict;

namespace {

// Drives the client with simulated clicks, then either takes a picture of one Industry state or
// checks the status line after each action. The helpers build on each other: enter logs in and
// puts the welcome card away, open asks the HUD for a tab and waits for it, shown finds a visible
// widget by object name, and press clicks what it found. A failed lookup gives null and a failed
// click false, so a missing widget stops the test at the QVERIFY around the outermost call. The
// widgets belong to the Client's window, so their pointers are good only while that Client lives.
IndustryPanel* sheet_of(Client& c) { return c.window.findChild<IndustryPanel*>(QStringLiteral("IndustryPanel")); }

// Null and hidden widgets are refused, which lets callers nest shown() straight into it. True
// means the click was sent, not that it had an effect; callers check that themselves.
bool press(Client& c, QWidget* w)
{
    if (!w || !w->isVisible()) return false;
    // Scroll areas can be nested, so each one above the widget is scrolled, innermost first.
    // Otherwise the centre of a widget below the fold would lie outside what is on view.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w);
    // Delivers events still queued after the scroll before the position is read; the click is
    // given as a window point, so a stale position would miss.
    QCoreApplication::sendPostedEvents();
    click_at(&c.window, centre_in(w, &c.window));
    c.settle(6);
    return true;
}

// Several widgets can share an object name, and a plain findChild might return a hidden one.
// Visible here is Qt's sense: a widget scrolled out of view still counts, and press brings it in.
QWidget* shown(IndustryPanel* s, const QString& name)
{
    for (QWidget* w : s->findChildren<QWidget*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

// A newcomer hint that came up meanwhile is dismissed as a player would.
void dismiss_hint(Client& c)
{
    if (QWidget* got = c.window.findChild<QWidget*>(QStringLiteral("HintGotIt")); got && got->isVisible()) press(c, got);
}

// False means only that the login failed. The welcome card is optional, so its press is not
// checked.
bool enter(Client& c, const QString& pilot = QStringLiteral("Vessa Kade"))
{
    if (!log_in_world(c, pilot)) return false;
    c.settle(10);
    if (WelcomeCard* w = c.hud()->sheets().welcome; w && w->panel()->isVisible()) press(c, w->later_button());
    return true;
}

// The panel is looked up anew on each pass because it may not exist when the wait begins. Being
// visible is not enough: it must also hold a view and stand on the asked tab. If the wait fails,
// null is returned even when a panel was found.
IndustryPanel* open(Client& c, const QString& tab)
{
    c.hud()->screens().open(QStringLiteral("industry"), Dict{{"tab", tab}}, nullptr);
    IndustryPanel* s = nullptr;
    const bool ok = c.pump([&] {
        s = sheet_of(c);
        return s && s->isVisible() && s->has_view() && s->current_tab() == tab;
    });
    c.settle(10);
    return ok ? s : nullptr;
}

// Tabs are areas of one strip, not widgets, so press cannot reach them; the tab's centre is mapped
// to the window instead. In the calls below 0 is Jobs, 2 Refine, 3 the shop and 4 the Workbench.
// It does not wait for the tab's content.
bool press_tab(Client& c, IndustryPanel* s, int index)
{
    TipTabs* bar = s->tab_strip();
    if (!bar->isVisible()) return false;
    click_at(&c.window, bar->mapTo(&c.window, bar->tabRect(index).center()));
    c.settle(8);
    return true;
}

}  // namespace

class ScreensIndustry : public ScreensCase {
    Q_OBJECT

public:
    ScreensIndustry() : ScreensCase("the industry pictures are taken in the standard contrast") {}

private Q_SLOTS:
    // Each name must match a branch in industry(). "cached" is matched by none and takes the last
    // else, as a misspelt name would.
    void industry_data() { part_rows({"jobs", "blueprints", "refine", "shop", "workbench", "points", "candidate", "review", "cached"}); }
    void industry()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : QSize(1600, 900), true);
        // The point-mode bench is another pilot's.
        const bool points = part == QLatin1String("points") || part == QLatin1String("candidate");
        QVERIFY(enter(c, points ? QStringLiteral("Juno Ashgrove") : QStringLiteral("Vessa Kade")));
        // The names the picture must account for. Branches append to it, and the order counts: the
        // scroll loop at the end walks it front to back.
        QStringList named{"IndustryPanel", "IndustryTabs", "BuildHull", "Close"};
        IndustryPanel* s = nullptr;
        if (part == QLatin1String("jobs") || part == QLatin1String("review")) {
            s = open(c, QStringLiteral("overview"));
            QVERIFY(s);
            if (!phone || part == QLatin1String("jobs")) named << "JobCard";
            if (!phone) named << "ReadyCard";
            if (part == QLatin1String("review")) {
                QVERIFY(press(c, shown(s, QStringLiteral("CancelJob"))));
                QVERIFY(c.pump([&] { return s->review_box()->is_open(); }));
                c.settle(10);
                named << "ReviewArea";
                // As it opens, the review shows its title and both buttons whole in its area.
                auto* area = s->findChild<QScrollArea*>(QStringLiteral("ReviewArea"));
                QVERIFY(area);
                // Positions are measured in the viewport, so its rect starts at 0,0. In a viewport
                // 600 high, a 44 high button at y 556 just fits, and one at 557 fails.
                QWidget* port = area->viewport();
                for (const char* part_name : {"Title", "Primary", "Cancel"}) {
                    QWidget* w = s->review_box()->findChild<QWidget*>(QString::fromLatin1(part_name));
                    QVERIFY(w && w->isVisible());
                    const QRect at(w->mapTo(port, QPoint(0, 0)), w->size());
                    QVERIFY2(port->rect().contains(at), qPrintable(QStringLiteral("the review's %1 lies at (%2,%3 %4x%5), out of its area's %6x%7")
                                                                        .arg(QString::fromLatin1(part_name)).arg(at.x()).arg(at.y()).arg(at.width())
                                                                        .arg(at.height()).arg(port->width()).arg(port->height())));
                }
            } else {
                named << "WaitingLine";
            }
        } else if (part == QLatin1String("blueprints")) {
            s = open(c, QStringLiteral("blueprints"));
            QVERIFY(s);
            QVERIFY(press(c, shown(s, QStringLiteral("Blueprint_bp-2"))));
            // The preview is waited for on a phone too, though only the desktop names its parts
            // for the picture.
            QVERIFY(c.pump([&] { return shown(s, QStringLiteral("PreviewHead")) != nullptr; }));
            c.settle(10);
            named << "BlueprintList";
            if (!phone) named << "PreviewHead" << "PreviewTiles";
            if (!phone) named << "StartJob" << "BillCard";
        } else if (part == QLatin1String("refine")) {
            s = open(c, QStringLiteral("refine"));
            QVERIFY(s);
            named << "OreCard" << "RefineAll";
            if (!phone) named << "AlloysCard";
        } else if (part == QLatin1String("shop")) {
            s = open(c, QStringLiteral("shop"));
            QVERIFY(s);
            if (phone) {
                // A phone folds the shop's filters behind the head's Filters toggle.
                QVERIFY(!shown(s, QStringLiteral("ShopSearch")));
                QVERIFY(press(c, shown(s, QStringLiteral("Filters"))));
                named << "Filters";
            }
            named << "ShopFilters" << "ShopSearch";
            if (!phone) named << "ShopGrid";
        } else if (part == QLatin1String("workbench")) {
            s = open(c, QStringLiteral("workbench"));
            QVERIFY(s);
            QVERIFY(c.pump([&] { return shown(s, QStringLiteral("WorkbenchList")) != nullptr; }));
            c.settle(10);
            named << "WorkbenchList";
            if (phone) {
                // The phone picks its kit from the action row's drop-down, one tap target high.
                auto* kits = qobject_cast<QComboBox*>(shown(s, QStringLiteral("WorkbenchKits")));
                QVERIFY(kits && kits->height() >= 44);
                dismiss_hint(c);
                QVERIFY(press(c, kits));
                QVERIFY(kits->view()->isVisible());
                // The keys go to the open list: Down moves the selection and Return takes it. The
                // picked_mod check then proves the choice reached the tab.
                QTest::keyClick(kits->view(), Qt::Key_Down);
                QTest::keyClick(kits->view(), Qt::Key_Return);
                c.settle(6);
                QCOMPARE(s->workbench()->picked_mod(), QStringLiteral("retrofit_kit"));
                QVERIFY(shown(s, QStringLiteral("WorkbenchApply"))->isEnabled());
                named << "WorkbenchCompact" << "WorkbenchKits" << "WorkbenchApply";
            } else {
                QVERIFY(press(c, shown(s, QStringLiteral("Kit_retrofit_kit"))));
                named << "WorkbenchHead" << "ApplyCard" << "WorkbenchApply";
            }
        } else if (points) {
            s = open(c, QStringLiteral("workbench"));
            QVERIFY(s);
            QVERIFY(c.pump([&] { return shown(s, QStringLiteral("PointActions")) != nullptr; }));
            c.settle(10);
            // The order matters: protect a point, ask for a quote, then wait, since the commit
            // button is looked for only once the quote is asked. "points" stops there, while
            // "candidate" commits and waits for the comparison.
            QVERIFY(press(c, shown(s, QStringLiteral("Protect_0"))));
            QVERIFY(press(c, shown(s, QStringLiteral("GetQuote"))));
            QVERIFY(c.pump([&] { return shown(s, QStringLiteral("PointCommit")) != nullptr; }));
            // A phone stacks the list over the details: the picture shows the end of the column.
            if (!phone) named << "WorkbenchList" << "WorkbenchHead";
            if (part == QLatin1String("candidate")) {
                QVERIFY(press(c, shown(s, QStringLiteral("PointCommit"))));
                QVERIFY(c.pump([&] { return shown(s, QStringLiteral("PointCompare")) != nullptr; }));
                named << "PointCompare" << "AcceptCandidate" << "KeepExisting";
            } else {
                if (!phone) named << "PointActions";
                named << "PointQuote" << "PointCommit";
            }
            c.settle(10);
        } else {
            s = open(c, QStringLiteral("overview"));
            QVERIFY(s);
            // The sheet is opened live first, then released and given the HUD's snapshot as its
            // kept data.
            s->workspace_release();
            s->workspace_present_cache(c.hud()->root().snap, QStringLiteral("overview"));
            c.settle(10);
            named << "EmptyState";
        }
        // When two names share a scroll area, the later one decides where it rests. Names not
        // found are passed over here but still go to shoot; "IndustryPanel" is one, as the search
        // looks only below the panel itself.
        for (const QString& name : named)
            if (QWidget* w = shown(s, name))
                for (QWidget* p = w->parentWidget(); p && p != s; p = p->parentWidget())
                    if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w, 0, 16);
        c.settle(4);
        // Done last before the picture, since a hint may come up while the client settles.
        dismiss_hint(c);
        const Shot shot = shoot(c, QStringLiteral("industry_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // What a newcomer does, against the scripted peer.
    void newcomer_road()
    {
        // One Client carries the whole road, so each step starts from the state the last one left.
        // Each wait looks for a different status text, so a message left from the step before
        // cannot satisfy it.
        Client c(false, {}, true, QSize(1600, 900), true);
        QVERIFY(enter(c));
        IndustryPanel* s = open(c, QStringLiteral("blueprints"));
        QVERIFY(s);
        // Preview the hull copy and start it.
        QVERIFY(press(c, shown(s, QStringLiteral("Blueprint_bp-3"))));
        // Waits for the view to name bp-3, not just for some preview, so that StartJob acts on the
        // chosen blueprint.
        QVERIFY(c.pump([&] { return s->view().get_dict("preview").get_text("bp") == QLatin1String("bp-3"); }));
        c.settle(6);
        QVERIFY(press(c, shown(s, QStringLiteral("StartJob"))));
        QVERIFY(s->review_box()->is_open());
        QVERIFY(press(c, s->review_box()->primary_button()));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Job started: Raider Skiff."); }));
        // Cancel the laser job on Jobs.
        QVERIFY(press_tab(c, s, 0));
        // The cancel button is sought inside this job's row, because its name alone does not tell
        // which job it belongs to.
        QWidget* row = shown(s, QStringLiteral("Job_job-7"));
        QVERIFY(row);
        QVERIFY(press(c, row->findChild<TipButton*>(QStringLiteral("CancelJob"))));
        QVERIFY(press(c, s->review_box()->primary_button()));
        QVERIFY(c.pump([&] { return s->status_line()->text().startsWith(QLatin1String("Job cancelled")); }));
        // Refine the ore.
        QVERIFY(press_tab(c, s, 2));
        QVERIFY(press(c, shown(s, QStringLiteral("RefineAll"))));
        QVERIFY(c.pump([&] { return s->status_line()->text().startsWith(QLatin1String("Refining")); }));
        // Buy the Jammer copy.
        QVERIFY(press_tab(c, s, 3));
        QWidget* card = shown(s, QStringLiteral("ShopCard_shop-5"));
        if (!card) {
            // The shop opens on hulls: every kind.
            s->set_shop_filter({"all", "", "", ""});
            // The tab is pressed again after the filter changes, and the card is looked up afresh.
            QVERIFY(press_tab(c, s, 3));
            card = shown(s, QStringLiteral("ShopCard_shop-5"));
        }
        QVERIFY(card);
        QVERIFY(press(c, card->findChild<TipButton*>(QStringLiteral("ShopBuy"))));
        QVERIFY(press(c, s->review_box()->primary_button()));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Bought Jammer copy."); }));
        // Apply a Retrofit Kit on the Workbench, its tab pressed at the end of the strip (nothing
        // of the HUD stands over it on a 1600 by 900 desktop).
        QVERIFY(press_tab(c, s, 4));
        QCOMPARE(s->current_tab(), QStringLiteral("workbench"));
        // The tab is current before its kits need be there, so the kit is waited for before it is
        // pressed.
        QVERIFY(c.pump([&] { return shown(s, QStringLiteral("Kit_retrofit_kit")) != nullptr; }));
        QVERIFY(press(c, shown(s, QStringLiteral("Kit_retrofit_kit"))));
        QVERIFY(press(c, shown(s, QStringLiteral("WorkbenchApply"))));
        QVERIFY(s->review_box()->is_open());
        QVERIFY(press(c, s->review_box()->primary_button()));
        QVERIFY(c.pump([&] { return s->status_line()->text().startsWith(QLatin1String("Retrofit Kit applied")); }));
    }
};

// Q_OBJECT is used in a .cpp here, so the moc output is included below the class; without it the
// link would lack the class's meta-object.
int main(int argc, char** argv) { return screens_main<ScreensIndustry>(argc, argv); }
#include "screens_industry.moc"
