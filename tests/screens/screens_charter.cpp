// The charter sheet after a login to the scripted world: the Overview with the rail on a wide
// desktop and in one column on a phone, the Skills tab, the Treasury with a Deposit review, the
// Members table with the role card, the Standings lists and form, the Wars with an Accept
// review, the Overview's actions and colour cards, the no-charter view of a pilot outside a
// charter, the skills reset review and a bill with its Buy all quote; desktop and phone. Then
// what a newcomer does against the scripted peer: picks a colour, deposits through the review,
// changes a member's role, sets a standing, reviews a war and buys a bill through Buy all.

#include "tests/screens/screen_check.h"
#include "tests/screens/screens_client.h"

#include "charter/charter_bills.h"
#include "charter/charter_cards.h"
#include "charter/charter_hosted_tab.h"
#include "charter/charter_panel.h"
#include "charter/charter_tab_registry.h"
#include "hud/welcome_card.h"
#include "kit/review_box.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "market/buy_all_card.h"
#include "tests/support/click_at.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QScrollArea>
#include <QVBoxLayout>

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

QWidget* shown(CharterPanel* s, const QString& name)
{
    for (QWidget* w : s->findChildren<QWidget*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

bool enter(Client& c, const QString& pilot = QStringLiteral("Vessa Kade"))
{
    if (!log_in_world(c, pilot)) return false;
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

// A Claims tab as the holdings will register one: it asks the sheet for a deconstruct review.
class ProbeClaims : public CharterHostedTab {
public:
    void build(const Build&) override {}
    void ask()
    {
        CharterReviewAsk a;
        a.kind = QStringLiteral("deconstruct");
        a.title = QStringLiteral("Deconstruct the Bastion?");
        a.rows = [](const Dict&) {
            engine::Array rows;
            for (int i = 0; i < 12; ++i) rows.append(QStringLiteral("What goes, line %1.").arg(i + 1));
            return rows;
        };
        a.primary = QStringLiteral("Deconstruct");
        a.op = Dict{{"op", "deconstruct"}, {"id", "b1"}};
        a.check = [](const Dict&) { return QString(); };
        Q_EMIT review_asked(a);
    }
};

// The Structures tab's bill cards as the holdings draw them, for a world without that tab yet:
// each kind's bill block with its Buy all row and, when held, the quote's card under it.
class ProbeStructures : public CharterHostedTab {
public:
    void build(const Build& b) override
    {
        setObjectName(QStringLiteral("StructuresTab"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        for (const engine::Var& k : b.snap.get_dict(QStringLiteral("structures")).get_array(QStringLiteral("kinds"))) {
            const Dict kind = k.dict();
            QVBoxLayout* card = CharterCards::card(this, b.wide, QColor(), false, QStringLiteral("Kind_") + kind.get_text(QStringLiteral("type")));
            CharterCards::head_row(card, b.wide, kind.get_text(QStringLiteral("label")));
            const Dict bill = kind.get_dict(QStringLiteral("bill"));
            CharterBills::bill_lines(card->parentWidget(), bill, -1);
            bills->buy_row(card->parentWidget(), BuyAllCard::missing_bill(bill, b.snap.get_dict(QStringLiteral("materials"))),
                           QStringLiteral("build:") + kind.get_text(QStringLiteral("type")));
        }
    }
};

// The world's pilot with a verified identity, whom the Market lets buy.
void verified(Dict& world)
{
    Dict snap = world.get_dict(QStringLiteral("snap"));
    snap.insert(QStringLiteral("identity"), Dict{{"verified", true}, {"discord", false}});
    world.insert(QStringLiteral("snap"), snap);
}

// Draws the Structures tab with the probe unless the holdings registered theirs; undone at the end.
struct StructuresTab {
    bool probe = !CharterTabRegistry::has(QStringLiteral("structures"));
    StructuresTab()
    {
        if (probe) CharterTabRegistry::set(QStringLiteral("structures"), [] { return new ProbeStructures(); });
    }
    ~StructuresTab()
    {
        if (probe) CharterTabRegistry::remove(QStringLiteral("structures"));
    }
};

}  // namespace

class ScreensCharter : public ScreensCase {
    Q_OBJECT

public:
    ScreensCharter() : ScreensCase("the charter pictures are taken in the standard contrast") {}

private Q_SLOTS:
    void charter_data()
    {
        part_rows({"overview", "actions", "colour", "skills", "treasury", "roles", "members", "standings", "wars", "outside", "reset", "bill", "recruit",
                   "recruit_list", "charter_page"});
    }
    void charter()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        const StructuresTab structures;
        Client c(phone, part == QLatin1String("bill") ? verified : std::function<void(Dict&)>(), true,
                 phone ? PHONE : QSize(1920, 1080), true);
        const bool outside = part == QLatin1String("outside") || part == QLatin1String("recruit_list") || part == QLatin1String("charter_page");
        QVERIFY(enter(c, outside ? QStringLiteral("Corin Ashe") : QStringLiteral("Vessa Kade")));
        QStringList named{"CharterPanel", "Close"};
        const QString tab = part == QLatin1String("skills") || part == QLatin1String("reset") ? QStringLiteral("passives")
                            : part == QLatin1String("bill")                                   ? QStringLiteral("structures")
                            : part == QLatin1String("treasury") ? QStringLiteral("treasury")
                            : part == QLatin1String("roles") || part == QLatin1String("members") ? QStringLiteral("members")
                            : part == QLatin1String("standings")                                   ? QStringLiteral("standings")
                            : part == QLatin1String("wars")                                        ? QStringLiteral("wars")
                            : part == QLatin1String("recruit")                                     ? QStringLiteral("recruit")
                                                                : QStringLiteral("overview");
        CharterPanel* s = open(c, tab);
        QVERIFY(s);
        QCOMPARE(s->rail()->isVisible(), !phone);
        if (!phone) named << "CharterRail";
        if (outside) {
            QVERIFY(!s->member());
            if (part == QLatin1String("outside")) named << "FoundCard" << "FoundName";
            // On a phone the list pushes what a charter gives below the fold.
            if (part == QLatin1String("outside") && !phone) named << "GivesCard";
        } else {
            QVERIFY(s->member());
            if (!phone) named << "DangerZone";
        }
        if (part == QLatin1String("skills")) {
            named << "SkillsCard" << "Skill_reach";
            QWidget* row = shown(s, QStringLiteral("Skill_reach"));
            QVERIFY(row);
            s->body_scroll()->ensureWidgetVisible(row, 0, 8);
            c.settle(4);
        }
        if (part == QLatin1String("roles")) {
            QWidget* roles = shown(s, QStringLiteral("Role_warden"));
            QVERIFY(roles);
            for (QWidget* p = roles->parentWidget(); p; p = p->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(roles, 0, 8);
            c.settle(4);
            named << "Role_warden";
        }
        if (part == QLatin1String("actions") || part == QLatin1String("colour")) {
            const bool colour = part == QLatin1String("colour");
            if (colour) named << "ColourCard" << "CharterSwatches" << "Swatch0" << "Swatch3";
            else if (phone) named << "ActionsCard" << "InviteField" << "RenameField" << "Leave" << "Pending";
            else named << "OverviewActions" << "InviteCard" << "RenameCard" << "Pending";
            QWidget* card = shown(s, colour ? QStringLiteral("ColourCard") : phone ? QStringLiteral("ActionsCard") : QStringLiteral("OverviewActions"));
            QVERIFY(card);
            s->body_scroll()->ensureWidgetVisible(card, 0, 8);
            c.settle(4);
        }
        if (part == QLatin1String("members")) {
            named << "MembersTab" << "Members";
            if (phone) named << "MemberActions";
            else named << "MemberView";
            if (!phone) QVERIFY(shown(s, QStringLiteral("WhySlot")));
        }
        if (part == QLatin1String("standings")) {
            named << "StandingsTab" << "Standings_personal" << "Standings_charter" << "StandName";
            if (!phone) named << "StandingLists" << "SetStanding";
            if (phone) {
                s->body_scroll()->ensureWidgetVisible(shown(s, QStringLiteral("StandName")), 0, 8);
                c.settle(4);
            }
        }
        if (part == QLatin1String("wars")) {
            // On a phone the review is scrolled into view over the cards.
            if (!phone) named << "WarsTab" << "DeclareCard" << "War_w-12";
            QVERIFY(press(c, shown(s, QStringLiteral("Accept"))));
            QCOMPARE(s->review_kind(), QStringLiteral("war_accept"));
            c.settle(6);
            named << "Review";
        }
        if (part == QLatin1String("reset")) {
            QVERIFY(press(c, shown(s, QStringLiteral("ResetSkills"))));
            QCOMPARE(s->review_kind(), QStringLiteral("skills_reset"));
            c.settle(6);
            named << "Review";
        }
        if (part == QLatin1String("bill")) {
            // The scripted Market prices what the depot's bill misses; the card shows under it.
            named << "Bill" << "BuyAllRow";
            if (structures.probe) named << "Kind_depot";
            QVERIFY(press(c, shown(s, QStringLiteral("BuyAll"))));
            QVERIFY(c.pump([&] { return shown(s, QStringLiteral("BuyAllConfirm")) != nullptr; }));
            c.settle(6);
            named << "BuyAllConfirm" << "BuyAllGo";
        }
        if (part == QLatin1String("treasury")) {
            auto* field = qobject_cast<QLineEdit*>(shown(s, QStringLiteral("DepositAmount")));
            QVERIFY(press(c, field));
            QTest::keyClicks(field, QStringLiteral("1,000"));
            QVERIFY(press(c, shown(s, QStringLiteral("Deposit"))));
            QVERIFY(s->review_box()->is_open());
            c.settle(10);
            named << "Review";
        }
        if (part == QLatin1String("recruit")) {
            named << "RecruitTab" << "BrowseCharters" << "PageEditor" << "JoinMode";
            if (!phone) named << "SavePage" << "Queue" << "QueuedApp";
        }
        if (part == QLatin1String("recruit_list") || part == QLatin1String("charter_page")) {
            // The list arrives from the scripted peer after the sheet's own ask.
            QVERIFY(c.pump([&] { return shown(s, QStringLiteral("ListingView")) != nullptr; }));
            c.settle(4);
            if (part == QLatin1String("charter_page")) {
                QVERIFY(press(c, shown(s, QStringLiteral("ListingView"))));
                QVERIFY(c.pump([&] { return shown(s, QStringLiteral("CharterPage")) != nullptr; }));
                c.settle(4);
                named << "CharterPage" << "PageBack" << "PageName" << "ModePill";
                if (!phone) named << "Note" << "Apply";
            } else {
                named << "CharterList" << "RecruitSearch" << "Listing";
                if (!phone) named << "Applications";
            }
            QWidget* first = shown(s, part == QLatin1String("charter_page") ? QStringLiteral("CharterPage") : QStringLiteral("CharterList"));
            s->body_scroll()->ensureWidgetVisible(first, 0, 8);
            s->body_scroll()->verticalScrollBar()->setValue(first->mapTo(s->body(), QPoint(0, 0)).y() - 8);
            c.settle(4);
        }
        // Member names and the away notes are trimmed by design, the full text in the tooltip.
        for (const char* trimmed : {"MemberName", "Why", "ListingName", "ListingFacts", "PageName", "AppName", "AppPilot"})
            for (QWidget* w : s->findChildren<QWidget*>(QLatin1String(trimmed))) w->setProperty(MAY_ELIDE, !w->toolTip().isEmpty());
        c.settle(4);
        const Shot shot = shoot(c, QStringLiteral("charter_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
    }

    // On a phone a deconstruct review takes the pane over the body; closing it gives the body back.
    void deconstruct_takes_the_pane()
    {
        CharterTabRegistry::set(QStringLiteral("claims"), [] { return new ProbeClaims(); });
        Client c(true, {}, true, PHONE, true);
        QVERIFY(enter(c));
        CharterPanel* s = open(c, QStringLiteral("claims"));
        QVERIFY(s);
        auto* claims = s->findChild<ProbeClaims*>(QStringLiteral("ClaimsTab"));
        QVERIFY(claims);
        claims->ask();
        c.settle(6);
        QVERIFY(s->review_box()->isVisible());
        QVERIFY(!s->body_scroll()->isVisible());
        const Shot shot = shoot(c, QStringLiteral("charter_deconstruct_phone"), {"CharterPanel", "Review"});
        CharterTabRegistry::remove(QStringLiteral("claims"));
        QVERIFY(shot.saved);
        QVERIFY2(shot.faults.isEmpty(), qPrintable(joined(shot.faults)));
        QVERIFY(press(c, s->review_box()->cancel_button()));
        QVERIFY(s->body_scroll()->isVisible());
        QVERIFY(!s->review_box()->is_open());
    }

    // A bill bought through Buy all against the scripted Market: a second press while it asks
    // sends nothing, the quote shows under the bill, the purchase closes it and the bill that
    // the stash now covers shows no Buy all row.
    void bill_purchase()
    {
        const StructuresTab structures;
        Client c(false, verified, true, QSize(1600, 900), true);
        QVERIFY(enter(c));
        CharterPanel* s = open(c, QStringLiteral("structures"));
        QVERIFY(s);
        int asks = 0;
        QObject::connect(s, &CharterPanel::order_asked, s, [&asks](const Dict& op) {
            asks += op.get_text(QStringLiteral("op")) == QLatin1String("market_buy_all");
        });
        auto* buy = qobject_cast<TipButton*>(shown(s, QStringLiteral("BuyAll")));
        QVERIFY(buy && buy->isEnabled());
        click_at(&c.window, centre_in(buy, &c.window));
        click_at(&c.window, centre_in(buy, &c.window));
        QVERIFY(c.pump([&] { return shown(s, QStringLiteral("BuyAllConfirm")) != nullptr; }));
        QCOMPARE(asks, 1);
        QVERIFY(press(c, shown(s, QStringLiteral("BuyAllGo"))));
        QCOMPARE(asks, 2);
        QVERIFY(c.pump([&] { return !shown(s, QStringLiteral("BuyAllConfirm")) && !shown(s, QStringLiteral("BuyAllRow")); }));
        QVERIFY(shown(s, QStringLiteral("Bill")));
        QCOMPARE(s->snap().get_dict(QStringLiteral("materials")).get_int(QStringLiteral("frame")), 1);
    }

    // What a newcomer does, against the scripted peer: reads the overview, stays through the
    // Leave review, deposits through its review, picks the goal and saves a role.
    void newcomer_road()
    {
        Client c(false, {}, true, QSize(1600, 900), true);
        QVERIFY(enter(c));
        CharterPanel* s = open(c, QStringLiteral("overview"));
        QVERIFY(s);
        QVERIFY(shown(s, QStringLiteral("ShardSum")));
        QVERIFY(press(c, s->findChild<TipButton*>(QStringLiteral("LeaveCharter"))));
        QVERIFY(s->review_box()->is_open());
        QVERIFY(press(c, s->review_box()->cancel_button()));
        QVERIFY(!s->review_box()->is_open());
        // A colour: a free swatch, answered with the charter wearing it.
        QVERIFY(press(c, shown(s, QStringLiteral("Swatch0"))));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Lantern Reach now wears color 1."); }));
        QVERIFY(c.pump([&] {
            QWidget* zero = shown(s, QStringLiteral("Swatch0"));
            return zero && !zero->isEnabled();
        }));
        QVERIFY(shown(s, QStringLiteral("Swatch3"))->isEnabled());
        // The goal.
        QWidget* offer = shown(s, QStringLiteral("Offer_0"));
        QVERIFY(offer);
        QVERIFY(press(c, offer->findChild<TipButton*>(QStringLiteral("Pick"))));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Charter goal set: Clear 30 Raider pockets in Tier 2."); }));
        QVERIFY(c.pump([&] { return shown(s, QStringLiteral("GoalText")) != nullptr; }));
        // The deposit.
        QVERIFY(press(c, s->section_button(QStringLiteral("treasury"))));
        auto* field = qobject_cast<QLineEdit*>(shown(s, QStringLiteral("DepositAmount")));
        QVERIFY(press(c, field));
        QTest::keyClicks(field, QStringLiteral("1,000"));
        QTest::keyClick(field, Qt::Key_Return);
        c.settle(4);
        QVERIFY(s->review_box()->is_open());
        QVERIFY(press(c, s->review_box()->primary_button()));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Deposited 1,000 Scrip into the Lantern Reach treasury."); }));
        QVERIFY(c.pump([&] { return s->view().get_int(QStringLiteral("treasury")) == 2451000; }));
        // A role.
        QVERIFY(press(c, s->section_button(QStringLiteral("members"))));
        QWidget* warden = shown(s, QStringLiteral("Role_warden"));
        QVERIFY(warden);
        QVERIFY(press(c, warden->findChild<QCheckBox*>(QStringLiteral("Right_kick"))));
        QVERIFY(press(c, warden->findChild<TipButton*>(QStringLiteral("SaveRole"))));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Warden rights saved."); }));
        // The history names the charter's tab.
        QCOMPARE(c.workspace()->_workspace_back_label(Dict{{"id", "charter"}, {"params", Dict{{"tab", "treasury"}}}}),
                 QStringLiteral("Charter \u00b7 Treasury"));
        // A member's role, picked in the row.
        QWidget* tamsin = shown(s, QStringLiteral("Member_Tamsin Lark"));
        QVERIFY(tamsin);
        QWidget* pick = tamsin->findChild<QWidget*>(QStringLiteral("RolePick"));
        QVERIFY(press(c, pick));
        QMenu* roles = nullptr;
        QVERIFY(c.pump([&] {
            roles = s->findChild<QMenu*>(QStringLiteral("RoleMenu"));
            return roles && roles->isVisible();
        }));
        QAction* warden_role = nullptr;
        for (QAction* a : roles->actions())
            if (a->text() == QLatin1String("Warden")) warden_role = a;
        QVERIFY(warden_role);
        click_at(roles, roles->actionGeometry(warden_role).center());
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Tamsin Lark is now a Warden."); }));
        // A standing on the own list.
        QVERIFY(press(c, s->section_button(QStringLiteral("standings"))));
        auto* name = qobject_cast<QLineEdit*>(shown(s, QStringLiteral("StandName")));
        QVERIFY(press(c, name));
        QTest::keyClicks(name, QStringLiteral("Rift Runners"));
        auto* kind = qobject_cast<QComboBox*>(shown(s, QStringLiteral("StandKind")));
        QVERIFY(press(c, kind));
        QVERIFY(c.pump([&] { return kind->view()->isVisible(); }));
        QTest::keyClick(kind->view(), Qt::Key_Down);
        QTest::keyClick(kind->view(), Qt::Key_Return);
        QVERIFY(press(c, shown(s, QStringLiteral("SetStandingGo"))));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Rift Runners is now Hostile to you."); }));
        QVERIFY(c.pump([&] { return s->snap().get_dict(QStringLiteral("standings")).get_array(QStringLiteral("personal")).size() == 3; }));
        // A war reviewed: the Declare review shows the fee and the treasury after it; Cancel sends nothing.
        QVERIFY(press(c, s->section_button(QStringLiteral("wars"))));
        auto* target = qobject_cast<QLineEdit*>(shown(s, QStringLiteral("WarTarget")));
        QVERIFY(press(c, target));
        QTest::keyClicks(target, QStringLiteral("Rift Runners"));
        QTest::keyClick(target, Qt::Key_Return);
        c.settle(4);
        QCOMPARE(s->review_kind(), QStringLiteral("war_declare"));
        QVERIFY(press(c, s->review_box()->cancel_button()));
        QVERIFY(!s->review_box()->is_open());
    }

    // A pilot without a charter finds one in the list, opens its page and applies with a note;
    // a lead saves the own page and accepts an application. All answered by the scripted peer.
    void newcomer_applies()
    {
        {
            Client c(false, {}, true, QSize(1600, 900), true);
            QVERIFY(enter(c, QStringLiteral("Corin Ashe")));
            CharterPanel* s = open(c, QStringLiteral("overview"));
            QVERIFY(s);
            QVERIFY(c.pump([&] { return shown(s, QStringLiteral("ListingView")) != nullptr; }));
            QVERIFY(press(c, shown(s, QStringLiteral("ListingView"))));
            QVERIFY(c.pump([&] { return shown(s, QStringLiteral("Note")) != nullptr; }));
            auto* note = qobject_cast<QPlainTextEdit*>(shown(s, QStringLiteral("Note")));
            QVERIFY(press(c, note));
            QTest::keyClicks(note, QStringLiteral("I fly a Kestrel and mine in the evenings."));
            QVERIFY(press(c, shown(s, QStringLiteral("Apply"))));
            QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Application sent to Ashfall Wardens."); }));
            QVERIFY(c.pump([&] { return shown(s, QStringLiteral("Why")) != nullptr; }));
            QVERIFY(press(c, shown(s, QStringLiteral("PageBack"))));
            QVERIFY(c.pump([&] { return shown(s, QStringLiteral("Withdraw")) != nullptr; }));
        }
        Client c(false, {}, true, QSize(1600, 900), true);
        QVERIFY(enter(c));
        CharterPanel* s = open(c, QStringLiteral("recruit"));
        QVERIFY(s);
        QVERIFY(press(c, shown(s, QStringLiteral("SavePage"))));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Recruitment page saved."); }));
        QVERIFY(c.pump([&] { return shown(s, QStringLiteral("Accept")) != nullptr; }));
        QVERIFY(press(c, shown(s, QStringLiteral("Accept"))));
        QVERIFY(c.pump([&] { return s->status_line()->text() == QLatin1String("Nell Ashby joins Lantern Reach as a recruit."); }));
        QVERIFY(c.pump([&] {
            int rows = 0;
            for (QWidget* w : s->findChildren<QWidget*>(QStringLiteral("QueuedApp"))) rows += w->isVisible();
            return rows == 1;
        }));
    }
};

int main(int argc, char** argv) { return screens_main<ScreensCharter>(argc, argv); }
#include "screens_charter.moc"
