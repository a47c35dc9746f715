// The checks that stop a claim's deconstruct, first match wins, and which ships are known to be
// away from the Bastion.

#include "charter/charter_claim_review.h"
#include "charter/charter_tab_registry.h"
#include "kit/status_line.h"
#include "tests/charter/charter_rig.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Matches on id and region together, skips rows that are not dictionaries, and gives an empty Dict
// when nothing fits. The review takes that empty result as the Bastion being gone. It is handed to
// problem() as the finder and also backs AskingTab's own finder.
Dict find_row(const Dict& snap, const Dict& target)
{
    for (const Var& r : snap.get_dict(QStringLiteral("claims")).get_array(QStringLiteral("bastions")))
        if (r.is_dict() && r.get(QStringLiteral("id")) == target.value(QStringLiteral("id")) &&
            r.get(QStringLiteral("region")) == target.value(QStringLiteral("region")))
            return r.dict();
    return {};
}

// The baseline row: online, ore at level 2, at cell 4,5 of r-1. here() below names the same region
// as its layer and the same cell, so the two must change together.
Dict bastion(const char* state = "online")
{
    return Dict{{"id", "st-1"}, {"region", "r-1"}, {"state", state}, {"upgrades", Dict{{"ore", 2}}}, {"cell", Array{4, 5}}};
}

Dict here() { return Dict{{"alive", true}, {"in_space", true}, {"layer", "r-1"}, {"cell", Array{4, 5}}}; }

// With its defaults this snapshot passes the whole review: the lead of c1, an online Bastion and a
// ship at its cell. Each refusing case spoils part of it, so the expected sentence can be traced
// to that part.
Dict world(const Dict& row = bastion(), const Array& ships = Array{here()})
{
    return Dict{{"charter", Dict{{"id", "c1"}, {"my_role", "lead"}}}, {"region", "r-1"},
                {"claims", Dict{{"bastions", Array{row}}}}, {"ships", ships}};
}

// Sets one top-level key on its own parameter and returns it, so calls can nest to make several
// changes to one snapshot.
Dict with(Dict d, const char* key, const Var& v)
{
    d.insert(QLatin1String(key), v);
    return d;
}

// A claims tab that asks for a Bastion's deconstruct; its finder can lose the row behind the
// sheet's back, as a confirm that comes before the next snapshot would see it.
class AskingTab : public CharterHostedTab {
public:
    // Static because the registry's factory makes the tab and the finder captures nothing: the
    // finder reads the flag when it is called, so a change made after ask() is seen at the
    // confirm.
    static inline bool gone = false;
    void build(const Build&) override {}
    void ask()
    {
        CharterReviewAsk a;
        a.kind = QStringLiteral("deconstruct");
        a.title = QStringLiteral("Deconstruct the Bastion in Kessel Rim?");
        a.rows = [](const Dict&) { return Array{QStringLiteral("All of it goes to your stash.")}; };
        a.primary = QStringLiteral("Deconstruct");
        a.op = Dict{{"op", "deconstruct"}, {"id", "st-1"}};
        a.target = Dict{{"id", "st-1"}, {"region", "r-1"}};
        a.find = [](const Dict& snap, const Dict& target) { return gone ? Dict() : find_row(snap, target); };
        Q_EMIT review_asked(a);
    }
};

}  // namespace

class CharterClaimReviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void problem_data()
    {
        QTest::addColumn<Dict>("snap");
        QTest::addColumn<QString>("charter");
        QTest::addColumn<QString>("upgrade");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("sentence");
        const QString changed = QStringLiteral("Your charter changed. Review the claim again.");
        const QString gone = QStringLiteral("That Bastion is no longer your charter's claim.");
        const QString sealed = QStringLiteral("Not while the Bastion is sealed or its window runs.");
        const QString level = QStringLiteral("That upgrade level changed. Review it again.");
        const QString fly = QStringLiteral("Fly a ship to the Bastion's sector to deconstruct it.");
        // An empty upgrade asks for the whole Bastion; the level 0 beside it is then never put
        // into the target.
        QTest::newRow("passes") << world() << "c1" << "" << 0 << "";
        QTest::newRow("charter changed") << with(world(), "charter", Dict{{"id", "c2"}}) << "c1" << "" << 0 << changed;
        QTest::newRow("no charter id when asked") << world() << "" << "" << 0 << changed;
        QTest::newRow("charter not a dictionary") << with(world(), "charter", 3) << "c1" << "" << 0 << changed;
        QTest::newRow("not lead") << with(world(), "charter", Dict{{"id", "c1"}, {"my_role", "warden"}}) << "c1" << "" << 0
                                  << "Only the lead of this charter can deconstruct.";
        // The charter carries no role here, so the refusal must come from the my_role at the top
        // of the snapshot.
        QTest::newRow("not lead, beside the view") << with(with(world(), "charter", Dict{{"id", "c1"}}), "my_role", "member") << "c1" << ""
                                                   << 0 << "Only the lead of this charter can deconstruct.";
        // Only a role that is known and is not lead refuses; an empty or missing one lets the
        // claim through.
        QTest::newRow("empty role passes") << with(world(), "charter", Dict{{"id", "c1"}, {"my_role", ""}}) << "c1" << "" << 0 << "";
        QTest::newRow("missing role passes") << with(world(), "charter", Dict{{"id", "c1"}}) << "c1" << "" << 0 << "";
        QTest::newRow("Bastion gone") << with(world(), "claims", Dict{{"bastions", Array()}}) << "c1" << "" << 0 << gone;
        // The row is still listed and find_row would match it, so the snapshot's own region has to
        // be checked apart from the finder.
        Dict no_map = world();
        no_map.erase(QStringLiteral("region"));
        QTest::newRow("not the one-map game") << no_map << "c1" << "" << 0 << gone;
        QTest::newRow("sealed") << world(bastion("reinforced")) << "c1" << "" << 0 << sealed;
        // Ore is at level 2 as asked, so the window alone refuses: an upgrade's deconstruct is
        // held to it as well.
        QTest::newRow("window runs, for a level too") << world(bastion("window")) << "c1" << "ore" << 2 << sealed;
        QTest::newRow("level held") << world() << "c1" << "ore" << 2 << "";
        // The Bastion holds ore at 2 while the review was asked for 1. An upgrade that is absent,
        // or upgrades in an unreadable shape, count as changed too.
        QTest::newRow("level changed") << world() << "c1" << "ore" << 1 << level;
        QTest::newRow("level of an upgrade not there") << world() << "c1" << "gas" << 1 << level;
        QTest::newRow("upgrades not a dictionary") << world(with(bastion(), "upgrades", Array{2})) << "c1" << "ore" << 2 << level;
        QTest::newRow("a level needs no ship near") << world(bastion(), Array()) << "c1" << "ore" << 2 << "";
        QTest::newRow("offline Bastion") << world(bastion("offline")) << "c1" << "" << 0 << "Repair the Bastion before deconstructing it.";
        // Each of the four ships fails one condition: another cell, another layer, not in space,
        // not alive. A ship has to meet them all to count as there.
        QTest::newRow("no ship in the sector")
            << world(bastion(), Array{with(here(), "cell", Array{1, 1}), with(here(), "layer", "r-9"), with(here(), "in_space", false),
                                      with(here(), "alive", false)})
            << "c1" << "" << 0 << fly;
        QTest::newRow("an empty ship list is all away") << world(bastion(), Array()) << "c1" << "" << 0 << fly;
        // Rows that say nothing about place or state do not prove the ships are away, so they
        // pass, unlike the empty list above.
        QTest::newRow("bare ship rows pass") << world(bastion(), Array{Dict(), 7}) << "c1" << "" << 0 << "";
        QTest::newRow("one ship there is enough") << world(bastion(), Array{with(here(), "cell", Array{1, 1}), here()}) << "c1" << ""
                                                  << 0 << "";
        // With a null cell there is no place to hold ships against, so even an empty list passes.
        QTest::newRow("a Bastion without a cell needs no ship") << world(with(bastion(), "cell", Var()), Array()) << "c1" << "" << 0
                                                                << "";
    }
    void problem()
    {
        QFETCH(Dict, snap);
        QFETCH(QString, charter);
        QFETCH(QString, upgrade);
        QFETCH(int, level);
        QFETCH(QString, sentence);
        Dict target{{"id", "st-1"}, {"region", "r-1"}};
        // The level travels inside the target, where problem() compares it with the Bastion's
        // current one, and only for an upgrade.
        if (!upgrade.isEmpty()) {
            target.insert(QStringLiteral("level"), level);
            target.insert(QStringLiteral("label"), QStringLiteral("Ore prospecting II"));
        }
        // An empty sentence means nothing stops the deconstruct.
        QCOMPARE(CharterClaimReview::problem(snap, charter, target, upgrade, find_row), sentence);
    }

    // The sheet checks again at the confirm: a problem found then is posted and nothing is sent.
    void recheck_at_confirm()
    {
        // Registered before the panel opens on "claims", so that the sheet builds AskingTab for
        // it.
        CharterTabRegistry::set(QStringLiteral("claims"), [] { return new AskingTab(); });
        CharterRig r(1100, 800);
        r.sheet->open_panel(world(), false, QStringLiteral("claims"));
        r.settle();
        auto* tab = r.sheet->findChild<AskingTab*>();
        QVERIFY(tab);
        AskingTab::gone = false;
        tab->ask();
        QCOMPARE(r.sheet->review_kind(), QStringLiteral("deconstruct"));
        QVERIFY(r.review_rows().contains(QStringLiteral("All of it goes to your stash.")));
        // Flipped between the ask and the press: the review opened on a valid row, and only the
        // check at the confirm can find it missing.
        AskingTab::gone = true;
        r.press(r.sheet->review_box()->primary_button());
        QVERIFY(r.ops.isEmpty());
        QCOMPARE(r.sheet->status_line()->text(), QStringLiteral("That Bastion is no longer your charter's claim."));
        AskingTab::gone = false;
        // Looked up again, so the second round does not depend on the first tab having outlived
        // the refused confirm.
        tab = r.sheet->findChild<AskingTab*>();
        tab->ask();
        r.press(r.sheet->review_box()->primary_button());
        // The first op on record is this one, sent just as ask() gave it; the region stays in the
        // target and is not sent.
        QCOMPARE(r.ops.value(0), (Dict{{"op", "deconstruct"}, {"id", "st-1"}}));
        CharterTabRegistry::remove(QStringLiteral("claims"));
    }
};

QTEST_MAIN(CharterClaimReviewTest)
#include "charter_claim_review_test.moc"
