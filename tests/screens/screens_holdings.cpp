// The charter's holdings after a login to the scripted world as Vessa Kade (lead of Lantern
// Reach): the Structures tab (wide on a desktop, narrow on a phone) with its build cards, your
// structures and the storehouse card, and a Build review; desktop and phone. Then what a
// newcomer does against the scripted peer: reviews and confirms a Garrison, and stores goods.

#include "tests/screens/screen_check.h"
#include "tests/screens/screens_client.h"

#include "charter/charter_panel.h"
#include "hud/welcome_card.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "main/hud/hud.h"
#include "tests/support/click_at.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>

using engine::Dict;

namespace {

CharterPanel* sheet_of(Client& c) { return c.window.findChild<CharterPanel*>(QStringLiteral("CharterPanel")); }

bool press(Client& c, QWidget* w)
{
    if (!w || !w->isVisible()) return false;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(w);
    QCoreApplication::sendPostedEvents();
    click_at(&c.window, centre_in(w, &c.window));
    c.settle(6);
    return true;
}

QWidget* shown(QWidget* in, const QString& name)
{
    for (QWidget* w : in->findChildren<QWidget*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

bool enter(Client& c)
{
    if (!log_in_world(c, QStringLiteral("Vessa Kade"))) return false;
    c.settle(10);
    if (WelcomeCard* w = c.hud()->sheets().welcome; w && w->panel()->isVisible()) press(c, w->later_button());
    return true;
}

CharterPanel* open(Client& c, const QString& tab)
{
    c.hud()->screens().open(QStringLiteral("charter"), Dict{{"tab", tab}}, nullptr);
    CharterPanel* s = nullptr;
    const bool ok = c.pump([&] {
        s = sheet_of(c);
        return s && s->isVisible() && s->current_tab() == tab;
    });
    c.settle(10);
    return ok ? s : nullptr;
}

// Scrolls the sheet's body so that w's top sits at the top of the view.
void show_in(CharterPanel* s, QWidget* w)
{
    if (w) s->body_scroll()->verticalScrollBar()->setValue(w->mapTo(s->body(), QPoint(0, 0)).y() - 8);
}

}  // namespace

class ScreensHoldings : public ScreensCase {
    Q_OBJECT

public:
    ScreensHoldings() : ScreensCase("the holdings pictures are taken in the standard contrast") {}

private Q_SLOTS:
    void holdings_data() { part_rows({"structures", "stores", "build_review"}); }
    void holdings()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : QSize(1920, 1080), true);
        QVERIFY(enter(c));
        QStringList named{"CharterPanel", "Close"};
        CharterPanel* s = open(c, QStringLiteral("structures"));
        QVERIFY(s);
        if (part == QLatin1String("structures")) {
            named << "StructuresTab" << "Kind_bastion";
            if (phone) named << "StructuresIntro" << "BastionHead";
            else named << "StructureTiles" << "Kind_garrison" << "YourStructures";
        }
        if (part == QLatin1String("stores")) {
            QWidget* store = shown(s, QStringLiteral("Store_st-2"));
            QVERIFY(store);
            show_in(s, store);
            c.settle(4);
            named << "StoreTitle" << "StoreTabs";
        }
        if (part == QLatin1String("build_review")) {
            QWidget* card = shown(s, QStringLiteral("Kind_garrison"));
            QVERIFY(card);
            QVERIFY(press(c, shown(card, QStringLiteral("BuildHere"))));
            QVERIFY(s->review_box()->is_open());
            QCOMPARE(s->review_kind(), QStringLiteral("build"));
            c.settle(6);
            named << "Review";
        }
        for (const char* trimmed : {"MineName", "MinePlace", "StoreMaterial", "StoreModule", "StoreBlueprint", "Hull", "BuildTime"})
            for (QWidget* w : s->findChildren<QWidget*>(QLatin1String(trimmed))) w->setProperty(MAY_ELIDE, !w->toolTip().isEmpty());
        c.settle(4);
        const Shot shot = shoot(c, QStringLiteral("holdings_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // What a newcomer does, against the scripted peer: reviews a Garrison and builds it, sees
    // the new row, and stores a Hematite in the storehouse.
    void newcomer_road()
    {
        Client c(false, {}, true, QSize(1600, 900), true);
        QVERIFY(enter(c));
        CharterPanel* s = open(c, QStringLiteral("structures"));
        QVERIFY(s);
        QWidget* card = shown(s, QStringLiteral("Kind_garrison"));
        QVERIFY(card);
        QVERIFY(press(c, shown(card, QStringLiteral("BuildHere"))));
        QVERIFY(s->review_box()->is_open());
        QVERIFY(press(c, s->review_box()->primary_button()));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Garrison construction started at Ashfall Reach 12,9."); }));
        QVERIFY(c.pump([&] { return shown(s, QStringLiteral("Mine_st-4")) != nullptr; }));
        QWidget* store = shown(s, QStringLiteral("Store_st-2"));
        QVERIFY(store);
        auto* pick = qobject_cast<QComboBox*>(shown(store, QStringLiteral("MaterialPick")));
        QVERIFY(pick);
        QCOMPARE(pick->currentData().toString(), QStringLiteral("hematite"));
        QVERIFY(press(c, shown(store, QStringLiteral("Store"))));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Stored 1 Hematite in the Reach Storehouse."); }));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensHoldings>(argc, argv); }
#include "screens_holdings.moc"
