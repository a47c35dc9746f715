// The checks that stop a claim's deconstruct, first match wins, and which ships are known to be
// away from the Bastion.

#include "charter/charter_claim_review.h"

#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Dict find(const Dict& snap, const Dict& target)
{
    for (const Var& r : snap.get_dict(QStringLiteral("claims")).get_array(QStringLiteral("bastions")))
        if (r.is_dict() && r.get(QStringLiteral("id")) == target.value(QStringLiteral("id")) &&
            r.get(QStringLiteral("region")) == target.value(QStringLiteral("region")))
            return r.dict();
    return {};
}

Dict bastion(const char* state = "online")
{
    return Dict{{"id", "st-1"}, {"region", "r-1"}, {"state", state}, {"upgrades", Dict{{"ore", 2}}}, {"cell", Array{4, 5}}};
}

Dict here() { return Dict{{"alive", true}, {"in_space", true}, {"layer", "r-1"}, {"cell", Array{4, 5}}}; }

Dict world(const Dict& row = bastion(), const Array& ships = Array{here()})
{
    return Dict{{"charter", Dict{{"id", "c1"}}}, {"my_role", "lead"}, {"region", "r-1"},
                {"claims", Dict{{"bastions", Array{row}}}}, {"ships", ships}};
}

Dict with(Dict d, const char* key, const Var& v)
{
    d.insert(QLatin1String(key), v);
    return d;
}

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
        QTest::newRow("passes") << world() << "c1" << "" << 0 << "";
        QTest::newRow("charter changed") << with(world(), "charter", Dict{{"id", "c2"}}) << "c1" << "" << 0 << changed;
        QTest::newRow("no charter id when asked") << world() << "" << "" << 0 << changed;
        QTest::newRow("charter not a dictionary") << with(world(), "charter", 3) << "c1" << "" << 0 << changed;
        QTest::newRow("not lead") << with(world(), "my_role", "officer") << "c1" << "" << 0
                                  << "Only the lead of this charter can deconstruct.";
        QTest::newRow("empty role passes") << with(world(), "my_role", "") << "c1" << "" << 0 << "";
        QTest::newRow("Bastion gone") << with(world(), "claims", Dict{{"bastions", Array()}}) << "c1" << "" << 0 << gone;
        Dict no_map = world();
        no_map.erase(QStringLiteral("region"));
        QTest::newRow("not the one-map game") << no_map << "c1" << "" << 0 << gone;
        QTest::newRow("sealed") << world(bastion("reinforced")) << "c1" << "" << 0 << sealed;
        QTest::newRow("window runs, for a level too") << world(bastion("window")) << "c1" << "ore" << 2 << sealed;
        QTest::newRow("level held") << world() << "c1" << "ore" << 2 << "";
        QTest::newRow("level changed") << world() << "c1" << "ore" << 1 << level;
        QTest::newRow("level of an upgrade not there") << world() << "c1" << "gas" << 1 << level;
        QTest::newRow("upgrades not a dictionary") << world(with(bastion(), "upgrades", Array{2})) << "c1" << "ore" << 2 << level;
        QTest::newRow("a level needs no ship near") << world(bastion(), Array()) << "c1" << "ore" << 2 << "";
        QTest::newRow("offline Bastion") << world(bastion("offline")) << "c1" << "" << 0 << "Repair the Bastion before deconstructing it.";
        QTest::newRow("no ship in the sector")
            << world(bastion(), Array{with(here(), "cell", Array{1, 1}), with(here(), "layer", "r-9"), with(here(), "in_space", false),
                                      with(here(), "alive", false)})
            << "c1" << "" << 0 << fly;
        QTest::newRow("an empty ship list is all away") << world(bastion(), Array()) << "c1" << "" << 0 << fly;
        QTest::newRow("bare ship rows pass") << world(bastion(), Array{Dict(), 7}) << "c1" << "" << 0 << "";
        QTest::newRow("one ship there is enough") << world(bastion(), Array{with(here(), "cell", Array{1, 1}), here()}) << "c1" << ""
                                                  << 0 << "";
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
        if (!upgrade.isEmpty()) {
            target.insert(QStringLiteral("level"), level);
            target.insert(QStringLiteral("label"), QStringLiteral("Ore prospecting II"));
        }
        QCOMPARE(CharterClaimReview::problem(snap, charter, target, upgrade, find), sentence);
    }
};

QTEST_GUILESS_MAIN(CharterClaimReviewTest)
#include "charter_claim_review_test.moc"
