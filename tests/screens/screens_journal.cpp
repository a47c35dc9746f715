// The journal after a login to the scripted world, desktop and phone: each tab of its first
// share (Alerts, Log with a refused bounty, Losses with a loss unfolded, Loot, an open trade,
// Bounties with the review open, Combat, Crafts, Polls and Leaders), then Contracts, Mapping
// with storm fronts and the Rift's storms, Collection, Hiscores (a board and the memorials) and
// the Library. Taken in the standard contrast only.

#include "tests/screens/screen_check.h"
#include "tests/screens/screens_client.h"

#include "journal/journal_fold_row.h"
#include "journal/journal_panel.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "map/hex_grid.h"
#include "main/core/map_camera.h"
#include "tests/support/click_at.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>

using engine::Dict;

namespace {

// Looks the panel up by object name on each call, so the answer is null while the window holds no
// such child. Callers must test it before use.
JournalPanel* journal_of(Client& c) { return c.window.findChild<JournalPanel*>(QStringLiteral("JournalPanel")); }

// Opens the journal on a tab as the screen registry does, and waits for it to paint.
JournalPanel* open_journal(Client& c, const QString& tab)
{
    // open() gives nothing back here, so success is judged by its effect: the panel exists, is
    // visible and reports the requested tab. The null test stands first because the pumped
    // condition dereferences the panel. If the tab never comes up the result is nullptr, which the
    // tests catch with QVERIFY.
    c.hud()->screens().open(QStringLiteral("journal"), Dict{{"tab", tab}}, nullptr);
    JournalPanel* j = journal_of(c);
    if (!j || !c.pump([&] { return j->isVisible() && j->current_tab() == tab; })) return nullptr;
    c.settle(10);
    return j;
}

// Presses a control of the journal at its place in the window.
bool press(Client& c, QWidget* w)
{
    // A null widget is refused here, so callers can pass the result of findChild straight in.
    if (!w || !w->isVisible()) return false;
    // Scrolled into view first, as the player does.
    if (JournalPanel* j = journal_of(c); j && j->body()->isAncestorOf(w)) {
        // Only what lies inside the scrolled body needs this; other controls of the window are
        // clicked where they stand. The short settle lets the scroll take effect before the centre
        // is measured, or the click would go to the old place.
        j->scroll()->ensureWidgetVisible(w);
        c.settle(2);
    }
    const QPoint at = centre_in(w, &c.window);
    QWidget* hit = widget_at(&c.window, at);
    // The click goes to the window at a point, not to the widget. The press therefore counts only
    // if the widget under that point is the control itself or a child of it, such as a label on a
    // row. A control covered by something else gives false.
    if (hit != w && !w->isAncestorOf(hit)) return false;
    click_at(&c.window, at);
    c.settle(6);
    // True says that the click was sent, not that it did anything, so callers check the effect
    // themselves.
    return true;
}

// Focuses the field with a real click, then types over it. The press also catches a null or
// covered field before it is dereferenced. No Enter is sent, so the caller has to press the button
// that submits the text.
bool type(Client& c, QLineEdit* f, const QString& text)
{
    if (!press(c, f)) return false;
    // With the old text selected, the first key replaces it. Without this the new text would be
    // added to what the field already holds.
    f->selectAll();
    QTest::keyClicks(f, text);
    c.settle(4);
    return true;
}

}  // namespace

// Each test builds a Client of its own and logs in afresh, so a bounty, trade or vote made in one
// row cannot show up in another.
class ScreensJournal : public ScreensCase {
    Q_OBJECT

public:
    ScreensJournal() : ScreensCase("the journal's pictures are taken in the standard contrast") {}

private Q_SLOTS:
    void tab_data()
    {
        // A part's name serves three times in tab(): as the tab to open, as the choice of branch
        // and as a piece of the picture's name. A new part needs a branch there too, or only the
        // three common names are looked for.
        part_rows({"alerts", "log", "losses", "loot", "trade", "bounties", "combat", "crafts", "polls", "leaders", "contracts", "mapping",
                   "collection", "hiscores", "memorials", "library", "factions"});
    }
    void tab()
    {
        QFETCH(QString, part);
        QFETCH(bool, phone);
        Client c(phone, {}, true, phone ? PHONE : DESKTOP, true);
        QVERIFY(log_in_world(c));
        // These three are expected on each tab; the branch for the part adds its own names before
        // the picture is taken.
        QStringList named{"JournalPanel", "Title", "JournalHeads"};
        // Rows whose parts stand side by side, none over another.
        QStringList rows;
        if (part == QLatin1String("log")) {
            // A refused bounty writes an error line first.
            JournalPanel* j = open_journal(c, QStringLiteral("bounties"));
            QVERIFY(j);
            QVERIFY(type(c, j->findChild<QLineEdit*>(QStringLiteral("BountyName")), QStringLiteral("Grel")));
            QVERIFY(type(c, j->findChild<QLineEdit*>(QStringLiteral("BountyAmount")), QStringLiteral("900")));
            QVERIFY(press(c, j->findChild<QWidget*>(QStringLiteral("PlaceBounty"))));
            QVERIFY(press(c, j->review()->primary_button()));
            // The journal stays on Bounties until the refusal has arrived as a warning. Moving to
            // the Log sooner could picture it before the error line is written.
            QVERIFY(c.pump([&] { return j->status_line()->kind() == QLatin1String("warn"); }));
        }
        // The key is taken out before open_journal runs, so the panel opens on a snapshot that
        // already lacks it.
        if (part == QLatin1String("contracts")) {
            // Before the server runs the Haven board, Contracts is the journal's own.
            c.hud()->root().snap.erase(QStringLiteral("board"));
        }
        // Memorials is no tab of its own but a chip within Hiscores, pressed further down. The
        // part keeps its name for the picture, so this row saves journal_memorials_phone or
        // journal_memorials_desktop.
        const QString tab = part == QLatin1String("memorials") ? QStringLiteral("hiscores") : part;
        JournalPanel* j = open_journal(c, tab);
        QVERIFY(j);
        if (part == QLatin1String("alerts")) {
            named << "Alert";
        } else if (part == QLatin1String("log")) {
            named << "ErrorTag";
        } else if (part == QLatin1String("losses")) {
            // The press goes to the row's line, and the detail must be visible straight after it,
            // as unfolding waits for no reply.
            auto* loss = j->findChild<JournalFoldRow*>(QStringLiteral("Loss"));
            QVERIFY(loss);
            QVERIFY(press(c, loss->line()));
            QVERIFY(loss->detail()->isVisible());
            named << "Loss" << "FoldDetail";
        } else if (part == QLatin1String("loot")) {
            named << "LootRow";
            // A name in this list is checked twice below: no row part may cover another, and none
            // may stick out of its row.
            rows << "LootRow";
        } else if (part == QLatin1String("trade")) {
            QVERIFY(type(c, j->findChild<QLineEdit*>(QStringLiteral("PartnerField")), QStringLiteral("Orrin Vale")));
            QVERIFY(press(c, j->findChild<QWidget*>(QStringLiteral("OpenTrade"))));
            // The offer appears only after the trade has opened, so the widget is looked up afresh
            // on each pass. The Scrip field is filled in only after that.
            QVERIFY(c.pump([&] { return j->findChild<QWidget*>(QStringLiteral("MyOffer")) != nullptr; }));
            c.settle(10);
            // The Scrip in the offer, in the money form.
            QVERIFY(type(c, j->findChild<QLineEdit*>(QStringLiteral("ScripField")), QStringLiteral("2,500")));
            QVERIFY(press(c, j->findChild<QWidget*>(QStringLiteral("SetScrip"))));
            // Two things must have happened: the typed 2,500 has become the plain 2500, and the
            // field has lost the focus. The field is found again on each pass, so the check holds
            // even if it is replaced meanwhile.
            QVERIFY(c.pump([&] {
                auto* f = j->findChild<QLineEdit*>(QStringLiteral("ScripField"));
                return f && f->text() == QLatin1String("2500") && !f->hasFocus();
            }));
            c.settle(6);
            named << "MyOffer" << "TheirOffer";
        } else if (part == QLatin1String("bounties")) {
            QVERIFY(type(c, j->findChild<QLineEdit*>(QStringLiteral("BountyName")), QStringLiteral("Hask Morrow")));
            QVERIFY(type(c, j->findChild<QLineEdit*>(QStringLiteral("BountyAmount")), QStringLiteral("500")));
            QVERIFY(press(c, j->findChild<QWidget*>(QStringLiteral("PlaceBounty"))));
            // The review is left open and unconfirmed for the picture; placed_and_voted() goes on
            // to confirm the same bounty.
            QVERIFY(j->review() && j->review()->is_open());
            c.settle(6);
            named << "BountyReview";
            if (!phone) named << "BountyForm";
        } else if (part == QLatin1String("combat")) {
            QVERIFY(c.pump([&] { return j->findChild<QWidget*>(QStringLiteral("Shot")) != nullptr; }));
            c.settle(6);
            named << "Shot" << "Fight";
        } else if (part == QLatin1String("crafts")) {
            QVERIFY(c.pump([&] { return j->findChild<QWidget*>(QStringLiteral("CraftFold")) != nullptr; }));
            c.settle(6);
            named << "CraftsTitle" << "CraftFold";
            rows << "CraftRow";
        } else if (part == QLatin1String("polls")) {
            named << "Poll7" << "VoteYes";
        } else if (part == QLatin1String("leaders")) {
            QVERIFY(c.pump([&] { return j->findChild<QWidget*>(QStringLiteral("Boards")) != nullptr; }));
            c.settle(10);
            named << "Board_scrip";
        } else if (part == QLatin1String("contracts")) {
            named << "DoneReading" << "Contract";
        } else if (part == QLatin1String("mapping")) {
            if (phone) {
                // The cards stand below the storm sections.
                j->scroll()->ensureWidgetVisible(j->findChild<QWidget*>(QStringLiteral("MapCard")));
                c.settle(4);
                named << "MapCard";
            } else {
                named << "Fronts" << "RiftGrid" << "ThisShift" << "MapCard";
            }
        } else if (part == QLatin1String("collection")) {
            QVERIFY(c.pump([&] { return j->findChild<QWidget*>(QStringLiteral("Entry")) != nullptr; }));
            c.settle(6);
            named << "CollectionChipsBar" << "Entry";
        } else if (part == QLatin1String("hiscores") || part == QLatin1String("memorials")) {
            // Both parts wait for the caption first. For the memorials the chip is pressed only
            // then, and a second wait follows for the pilot's grave.
            QVERIFY(c.pump([&] { return j->findChild<QWidget*>(QStringLiteral("Caption")) != nullptr; }));
            c.settle(6);
            if (part == QLatin1String("memorials")) {
                QVERIFY(press(c, j->findChild<QWidget*>(QStringLiteral("Chip_memorial"))));
                QVERIFY(c.pump([&] { return j->findChild<QWidget*>(QStringLiteral("MyGrave")) != nullptr; }));
                c.settle(6);
                named << "MyGrave" << "Grave";
            } else {
                named << "You";
            }
            named << "HiscoresChipsBar" << "Caption";
        } else if (part == QLatin1String("library")) {
            named << "Log" << "LogText";
        } else if (part == QLatin1String("factions")) {
            named << "Faction_raiders" << "Faction_sentries" << "Faction_breakers" << "StandingBar";
            if (!phone) named << "ShowOnMap" << "Merchant_raiders";
        }
        const Shot shot = shoot(c, QStringLiteral("journal_%1_%2").arg(part, phone ? "phone" : "desktop"), named);
        QVERIFY(shot.saved);
        // Faults are gathered rather than asserted one by one, so a failure lists them together.
        // The loop below compares a direct child's geometry, which is in the row's coordinates,
        // with the row's own rectangle: in a row 300 wide, a child at x 280 with width 30 ends at
        // 310 and is reported. Hidden rows and children are passed over.
        QStringList faults = shot.faults + check_apart(&c.window, {}, rows);
        // And each of their parts lies inside its row.
        for (const QString& name : rows)
            for (QWidget* row : c.window.findChildren<QWidget*>(name))
                for (QWidget* w : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (row->isVisible() && w->isVisible() && !row->rect().contains(w->geometry()))
                        faults << QStringLiteral("%1 of %2 lies outside its row").arg(w->objectName(), name);
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    }

    // Show on map for the door on the pilot's layer: the journal hides and the camera stands
    // over the door's cell at once.
    void door_on_map()
    {
        Client c(false, {}, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        JournalPanel* j = open_journal(c, QStringLiteral("factions"));
        QVERIFY(j);
        // The button is sought below this faction's card, since its name alone does not tell which
        // faction it belongs to.
        auto* raiders = j->findChild<QWidget*>(QStringLiteral("Faction_raiders"));
        QVERIFY(raiders);
        QWidget* show = raiders->findChild<QWidget*>(QStringLiteral("ShowOnMap"));
        // press() checks that a control is visible, not that it is enabled, so a disabled button
        // has to be caught here.
        QVERIFY(show && show->isEnabled());
        RootCore& root = c.hud()->root();
        QVERIFY(root.camera && root.hex);
        const QPointF before = root.camera->position;
        QVERIFY(press(c, show));
        QVERIFY(!j->isVisible());
        const QPointF at = root.camera->position;
        // Proves that the camera moved at all; the distance test alone would also pass if it had
        // started near the door.
        QVERIFY(at != before);
        // The door's cell is 9, 7. The camera may stand up to 400 map units from its centre.
        QVERIFY(QLineF(at, root.hex->center(QPoint(9, 7))).length() < 400.0);
        // At once: no glide carries it on.
        c.settle(20);
        // Had the first reading caught the camera in mid-glide, the position would have changed
        // during these passes.
        QCOMPARE(root.camera->position, at);
    }

    // A newcomer's round: a bounty placed and confirmed, a vote counted.
    void placed_and_voted()
    {
        Client c(false, {}, true, DESKTOP, true);
        QVERIFY(log_in_world(c));
        JournalPanel* j = open_journal(c, QStringLiteral("bounties"));
        QVERIFY(j);
        QVERIFY(type(c, j->findChild<QLineEdit*>(QStringLiteral("BountyName")), QStringLiteral("Hask Morrow")));
        QVERIFY(type(c, j->findChild<QLineEdit*>(QStringLiteral("BountyAmount")), QStringLiteral("500")));
        QVERIFY(press(c, j->findChild<QWidget*>(QStringLiteral("PlaceBounty"))));
        // Placing only opens the review; it is this second press that confirms the bounty.
        QVERIFY(press(c, j->review()->primary_button()));
        QVERIFY(c.pump([&] { return j->status_line()->kind() == QLatin1String("ok"); }));
        QCOMPARE(j->status_line()->text(), QStringLiteral("Bounty placed: 500 Scrip on Hask Morrow."));
        j = open_journal(c, QStringLiteral("polls"));
        QVERIFY(j);
        QVERIFY(press(c, j->findChild<QWidget*>(QStringLiteral("VoteNo"))));
        QVERIFY(c.pump([&] { return j->status_line()->kind() == QLatin1String("ok"); }));
        QCOMPARE(j->status_line()->text(), QStringLiteral("Your vote on poll #7 is No."));
        // The choice must show on the button itself as well as in the status line.
        QVERIFY(j->findChild<QAbstractButton*>(QStringLiteral("VoteNo"))->text().endsWith(QStringLiteral("your vote")));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file;
// without it the class has no meta-object code to link.
int main(int argc, char** argv) { return screens_main<ScreensJournal>(argc, argv); }

#include "screens_journal.moc"
