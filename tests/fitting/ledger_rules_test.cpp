// The stat ledger, the pair compare, the compare target chip and the stat sources: their rules
// as tables, and the ledger's elements as the sheet finds them by name.

#include "art/module_card.h"
#include "engine/json.h"
#include "fitting/change_chip.h"
#include "fitting/compare_target.h"
#include "fitting/stat_ledger.h"
#include "fitting/stat_sheet.h"
#include "fitting/stat_sources.h"
#include "kit/kit.h"
#include "tests/support/click_at.h"

#include "kit/tip_button.h"

#include <QAbstractButton>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A reply that does not parse logs a warning and becomes an empty Dict, so the test carries on and
// fails later at its compares. When a row fails oddly, look for "bad json" in the output first.
Dict obj(const QString& json)
{
    // The parser takes only a whole JSON object, which is why tests that need a bare array wrap it
    // in one and read the member back out.
    auto d = engine::json::parse_object(json.toUtf8());
    if (!d) qWarning("bad json %s", qPrintable(json));
    return d ? *d : Dict();
}

// A fragment with no outer braces: callers put "{" before it and add their own members, starting
// with a comma, before the closing "}". The delta uses the true minus sign (U+2212), not a hyphen.
const char* SWAP_ROWS = R"("replaces": {"item": "f1", "well": "shield"}, "rows": [{"key": "shield_max", "label": "Shield", "group": "defense",
    "now_text": "702", "after_text": "536", "delta_text": "−166", "better": false}])";

QString label_text(QWidget* root, const QString& name)
{
    auto* l = root->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

// One entry of a ship's "fitted" list. Durability defaults to 1; passing 0 is how the stat source
// rows get their "broken" mark.
Var fitted(const QString& id, const QString& name, const QString& slot, const Array& stats, double durability = 1)
{
    return Var(Dict{{"id", id}, {"name", name}, {"slot", slot}, {"durability", durability}, {"stats", stats}});
}

// One entry of a module's "stats" list. The key argument lands under "stat", not "key". A
// condition may come without its label, and the two cases read differently in the fitted sources
// table.
Var effect(const QString& key, const QString& text, const QString& tag = "module", const QString& condition = QString(),
           const QString& condition_label = QString())
{
    return Var(Dict{{"tag", tag}, {"stat", key}, {"text", text}, {"condition", condition}, {"condition_label", condition_label}});
}

}  // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with "_data" first,
// then the test once per row. Column names and types in the "_data" slot must match the QFETCH and
// QTEST lines exactly, as they are only checked at run time.
class LedgerRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- the fit button's record ----
    void commit_for_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("removing");
        // The player's balance, with -1 standing for "not known".
        QTest::addColumn<int>("scrip");
        // The state number alone does not settle the button: 4 covers both a class lock and a bare
        // note, and 6 covers a disabled refusal as well as an enabled "Fit anyway".
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("enabled");
        // Held as a QString so that "{" + rows joins text; two plain char pointers cannot be
        // added.
        const QString rows = SWAP_ROWS;
        // The shortfall is price minus balance, 3400 - 2200 = 1200, written with a thousands
        // comma.
        QTest::newRow("short of Scrip") << "{" + rows + R"(, "source": {"kind": "market", "price": 3400}})" << false << 2200 << 2
                                        << "! Need 1,200 more" << "quiet" << false;
        // The same price as the row above, but the balance is -1. Were that read as a real balance
        // the button would be blocked; instead the check is skipped and the verdict decides.
        QTest::newRow("price unknown Scrip skips the check")
            << "{" + rows + R"(, "exact": true, "verdict": "upgrade", "source": {"kind": "market", "price": 3400}})" << false << -1
            << 9 << "Swap" << "primary" << true;
        // The overrun is after_used minus pool, 37 - 36 = 1. The "used" figure plays no part in
        // the text.
        QTest::newRow("over grid") << "{" + rows + R"(, "refusal": {"code": "over_grid", "text": "Not enough grid."}, "grid": {"used": 35, "pool": 36, "after_used": 37}})"
                                   << false << -1 << 3 << "! 1 grid over" << "quiet" << false;
        // 8.06 - 8.03 is not exactly 0.03 in binary floating point, so the difference has to be
        // rounded before it is shown. Whole numbers, as in the row above, carry no decimals.
        QTest::newRow("over grid by hundredths")
            << "{" + rows + R"(, "refusal": {"code": "over_grid", "text": "x"}, "grid": {"used": 7.91, "pool": 8.03, "after_used": 8.06}})"
            << false << -1 << 3 << "! 0.03 grid over" << "quiet" << false;
        // Here the server's own sentence goes on the button after "! ". The codes wrong_well and
        // not_docked use fixed words instead and drop the server's text.
        QTest::newRow("class lock") << R"({"refusal": {"code": "class_lock", "text": "That is a class 5 module."}})" << false << -1 << 4
                                    << "! That is a class 5 module." << "quiet" << false;
        // A note counts as a refusal only when the reply has no rows; it then lands in the same
        // state as a class lock.
        QTest::newRow("a note without rows") << R"({"note": "That module cannot go on this ship."})" << false << -1 << 4
                                             << "! That module cannot go on this ship." << "quiet" << false;
        QTest::newRow("wrong well") << R"({"refusal": {"code": "wrong_well", "text": "Wrong."}})" << false << -1 << 5 << "! Wrong well"
                                    << "quiet" << false;
        QTest::newRow("one of a kind") << R"({"refusal": {"code": "kind_fitted", "text": "A ship fits one Hardener."}})" << false << -1
                                       << 6 << "! A ship fits one Hardener." << "quiet" << false;
        // No effect is advice, not a refusal: the button turns quiet and says "Fit anyway", but
        // stays enabled.
        QTest::newRow("no effect") << R"({"rows": [], "no_effect": {"rule": "Only the first Hold counts."}})" << false << -1 << 6
                                   << "Fit anyway" << "quiet" << true;
        QTest::newRow("no change") << R"({"rows": [], "verdict": "none", "exact": true})" << false << -1 << 7 << "Fit anyway" << "quiet"
                                   << true;
        // Being in space disables the button even though the reply still carries rows to preview.
        QTest::newRow("not docked") << "{" + rows + R"(, "refusal": {"code": "not_docked", "text": "In space."}})" << false << -1 << 8
                                    << "! Dock at Haven to fit" << "quiet" << false;
        // State 9 needs both the "upgrade" verdict and "exact": true. The "mixed" row below has
        // the same verdict without "exact" and falls to state 11.
        QTest::newRow("upgrade") << "{" + rows + R"(, "exact": true, "verdict": "upgrade"})" << false << -1 << 9 << "Swap" << "primary"
                                 << true;
        // A pure downgrade is still allowed: the "! " and the quiet kind warn, while the button
        // stays enabled.
        QTest::newRow("downgrade") << "{" + rows + R"(, "exact": true, "verdict": "downgrade"})" << false << -1 << 10 << "! Swap"
                                   << "quiet" << true;
        QTest::newRow("mixed") << "{" + rows + R"(, "verdict": "upgrade"})" << false << -1 << 11 << "Swap" << "primary" << true;
        // With "replaces" null nothing comes out of the well, so the verb is "Fit" and not "Swap".
        QTest::newRow("a fit into room") << R"({"replaces": null, "rows": [{"key": "dps"}], "verdict": "mixed"})" << false << -1 << 11
                                         << "Fit" << "primary" << true;
        // The removing flag picks the verb, even though "replaces" is set here and would otherwise
        // read as a swap.
        QTest::newRow("a removal, every change worse")
            << R"({"replaces": {"item": "f1"}, "rows": [{"key": "dps"}], "exact": true, "verdict": "downgrade"})" << true << -1 << 10
            << "! Remove" << "quiet" << true;
        QTest::newRow("a removal in space") << R"({"rows": [], "refusal": {"code": "not_docked", "text": "x"}})" << true << -1 << 8
                                            << "! Dock at Haven to remove" << "quiet" << false;
    }
    // One call per row. The module names are the same throughout, as the table checks the button
    // and not the wording of its tip.
    void commit_for()
    {
        QFETCH(QString, reply);
        QFETCH(bool, removing);
        QFETCH(int, scrip);
        const Dict rec = StatLedger::commit_for(obj(reply), removing, scrip, "Sentry Shield", "Raider Shield");
        QTEST(int(rec.get_int("state")), "state");
        QTEST(rec.get_text("text"), "text");
        QTEST(rec.get_text("kind"), "kind");
        QTEST(rec.get_bool("enabled"), "enabled");
        // Every state must explain itself, the disabled ones included, so an empty tip fails any
        // row.
        QVERIFY(!rec.get_text("tip").isEmpty());
    }
    void commit_swap_tip()
    {
        // The order of the two names matters: the first goes in and the second goes to the stash.
        // Swapping the arguments would tell the player the reverse.
        const Dict rec = StatLedger::commit_for(obj(QString("{") + SWAP_ROWS + "}"), false, -1, "Sentry Shield", "Raider Shield");
        QVERIFY(rec.get_text("tip").contains("Sentry Shield in, Raider Shield to the stash"));
    }

    // ---- words of one preview ----
    void words()
    {
        // The verdict says "upgrade" but "exact" is false, so the word is "Mixed". The groups
        // cover the odd cases: two zeros read "no change", the stray 7 is skipped, a missing
        // "better" count is left out, and "cargo_space" becomes "Cargo Space".
        const Dict mixed = obj(R"({"verdict": "upgrade", "exact": false, "rows": [{"key": "a"}],
            "groups": [{"group": "defense", "better": 1, "worse": 8}, {"group": "offense", "better": 0, "worse": 0}, 7, {"group": "cargo_space", "worse": 2}]})");
        QCOMPARE(StatLedger::verdict_word(mixed), QString("Mixed"));
        QCOMPARE(StatLedger::groups_line(mixed), QString("Defense: 1 better, 8 worse · Offense: no change · Cargo Space: 2 worse"));
        QCOMPARE(StatLedger::verdict_word(obj(R"({"verdict": "downgrade", "exact": true})")), QString("Downgrade"));
        // A "none" verdict reads "No change" only when there are no rows; with a row present, as
        // in the next check, it reads "Mixed".
        QCOMPARE(StatLedger::verdict_word(obj(R"({"verdict": "none", "rows": []})")), QString("No change"));
        QCOMPARE(StatLedger::verdict_word(obj(R"({"verdict": "none", "rows": [{"key": "a"}]})")), QString("Mixed"));
        // Rows take precedence over a note: the same note is a refusal in the next line, where
        // there are no rows.
        QCOMPARE(StatLedger::refusal_text(obj(R"({"rows": [{"key": "a"}], "note": "n"})")), QString());
        QCOMPARE(StatLedger::refusal_text(obj(R"({"note": "n"})")), QString("n"));
        // A refusal code the client does not know must not count as hard, even with an empty rows
        // list.
        QVERIFY(!StatLedger::hard_refusal(obj(R"({"rows": [], "refusal": {"code": "mystery", "text": "t"}})")));
    }
    void spoken_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("said");
        // The sign is spoken as "down" or "up" and stripped from the number. The true minus here
        // and the plain hyphen in the next row must both read as "down".
        QTest::newRow("minus sign, worse") << R"({"key": "shield_max", "label": "Shield", "now_text": "702", "after_text": "536", "delta_text": "−166", "better": false})"
                                           << "Shield, 702 to 536, down 166, worse";
        QTest::newRow("hyphen, better") << R"({"key": "lock", "label": "Lock", "now_text": "1.20 s", "after_text": "1.03 s", "delta_text": "-0.17 s", "better": true})"
                                        << "Lock, 1.20 s to 1.03 s, down 0.17 s, better";
        // Without a label the key is spoken, an empty delta drops the up or down part, and a null
        // "better" adds no closing word.
        QTest::newRow("a word, no judgement") << R"({"key": "damage_type", "now_text": "Plasma", "after_text": "Phase", "delta_text": "", "better": null})"
                                              << "damage_type, Plasma to Phase";
        QTest::newRow("rise") << R"({"key": "dps", "label": "DPS", "now_text": "150", "after_text": "170", "delta_text": "+20"})"
                              << "DPS, 150 to 170, up 20";
    }
    void spoken()
    {
        QFETCH(QString, row);
        QTEST(StatLedger::spoken(obj(row)), "said");
    }
    void chips_data()
    {
        QTest::addColumn<QString>("delta");
        // An int because the judgement has three values; the test turns -1 into an empty optional.
        QTest::addColumn<int>("better");  // -1 none, 0 worse, 1 better
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        // The arrow follows the sign of the change while the colour follows the judgement, so a
        // fall that is good is green and still points down.
        QTest::newRow("a better fall is green with a down arrow") << "−0.17 s" << 1 << "−0.17 s ↓" << true;
        QTest::newRow("a worse fall") << "−166" << 0 << "−166 ↓" << true;
        QTest::newRow("a rise, no judgement") << "+5" << -1 << "+5 ↑" << true;
        // A delta of spaces is treated like an empty one: the text is cleared and the chip is
        // marked with the "chip_blank" property.
        QTest::newRow("blank is invisible") << "  " << -1 << "" << false;
    }
    void chips()
    {
        QFETCH(QString, delta);
        QFETCH(int, better);
        // The chip comes back without a parent here, so the test owns it and the unique_ptr
        // deletes it.
        std::unique_ptr<ChangeChip> c(StatLedger::chip(delta, better < 0 ? std::nullopt : std::optional<bool>(better == 1)));
        QTEST(c->text(), "text");
        QTEST(!c->property("chip_blank").toBool(), "shown");
        if (better == 1) QCOMPARE(c->ink(), Kit::ink(Pal::MOSS));
        // A worse chip has no valid edge colour, so it is not framed.
        if (better == 0) QVERIFY(!c->edge().isValid());
    }

    // ---- the ledger's elements ----
    void ledger_preview()
    {
        StatLedger l;
        // Three kinds of row at once: a judged number, one that also carries a cause, and a word
        // change with an empty delta.
        l.apply(obj(R"({"verdict": "mixed", "unchanged": 21, "groups": [{"group": "defense", "better": 1, "worse": 8}],
            "rows": [{"key": "shield_max", "label": "Shield", "group": "defense", "now_text": "702", "after_text": "536", "delta_text": "−166", "better": false},
                     {"key": "resist_shield_plasma", "label": "Shield PLS resist", "now_text": "12.2%", "after_text": "14.5%", "delta_text": "+2.3 pts", "better": true, "cause": "set_lost"},
                     {"key": "damage_type", "label": "Damage", "now_text": "Plasma", "after_text": "Phase", "delta_text": ""}]})"));
        QCOMPARE(l.mode, QString("preview"));
        QCOMPARE(label_text(&l, "Verdict"), QString("Mixed"));
        QCOMPARE(label_text(&l, "Unchanged"), QString("21 unchanged"));
        QWidget* rows = l.findChild<QWidget*>("Rows");
        QVERIFY(rows);
        // Rows are found by "Row_" plus the stat key, and the labels inside share plain names such
        // as "Now" and "Delta". Searching from the row and not from the ledger keeps the right
        // label in hand.
        QWidget* shield = rows->findChild<QWidget*>("Row_shield_max");
        QVERIFY(shield);
        QCOMPARE(shield->accessibleName(), QString("Shield, 702 to 536, down 166, worse"));
        QCOMPARE(label_text(shield, "Delta"), QString("−166 ↓"));
        QCOMPARE(label_text(shield, "Now"), QString("702"));
        QCOMPARE(label_text(shield, "After"), QString("536"));
        QWidget* resist = rows->findChild<QWidget*>("Row_resist_shield_plasma");
        // The cause code "set_lost" is turned into words for the player.
        QCOMPARE(label_text(resist, "Cause"), QString("Faction set lost"));
        // An empty delta makes no Delta element at all, rather than an empty one.
        QVERIFY(!rows->findChild<QWidget*>("Row_damage_type")->findChild<QWidget*>("Delta"));
        QSignalSpy all(&l, &StatLedger::show_all_toggled);
        l.findChild<QAbstractButton*>("ShowAll")->click();
        QCOMPARE(all.count(), 1);
        // The signal carries the new setting; a fresh ledger starts with the full list off, so the
        // first click sends true.
        QCOMPARE(all.first().first().toBool(), true);
    }
    void ledger_refusals_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("class lock: face, no rows") << R"({"refusal": {"code": "class_lock", "text": "That is a class 5 module."}})"
                                                   << QStringList{"Face", "Refusal"} << QStringList{"Rows", "Verdict", "Foot"}
                                                   << "! That is a class 5 module.";
        QTest::newRow("wrong well: fits line, no face") << R"({"refusal": {"code": "wrong_well", "text": "Wrong well."}})"
                                                        << QStringList{"Fits", "Refusal"} << QStringList{"Face", "Rows"} << "! Wrong well.";
        QTest::newRow("one of a kind: Show fitted") << R"({"refusal": {"code": "kind_fitted", "text": "A ship fits one Hardener."}})"
                                                    << QStringList{"ShowFitted"} << QStringList{"Rows"} << "! A ship fits one Hardener.";
        // Over grid is not a hard refusal: the rows stay, and the Verdict label carries a fixed
        // heading in place of the verdict word.
        QTest::newRow("over grid keeps rows under its head")
            << R"({"refusal": {"code": "over_grid", "text": "Not enough grid."}, "rows": [{"key": "dps"}]})"
            << QStringList{"Rows", "Row_dps", "Verdict", "Foot"} << QStringList{"Face"} << "! Not enough grid.";
        // The not_docked text is shown as a plain notice, without the "! " that the other refusals
        // get, and the preview under it stays whole.
        QTest::newRow("in space: a notice over rows")
            << R"({"refusal": {"code": "not_docked", "text": "This ship is in space."}, "rows": [{"key": "dps"}], "groups": [{"group": "offense", "better": 1}]})"
            << QStringList{"Verdict", "Groups", "Row_dps"} << QStringList{} << "This ship is in space.";
        QTest::newRow("a note: one warning line") << R"({"note": "That module cannot go on this ship."})" << QStringList{"Refusal"}
                                                  << QStringList{"Verdict", "ShowAll"} << "! That module cannot go on this ship.";
        QTest::newRow("no effect") << R"({"rows": [], "no_effect": {"rule": "Only the first Hold counts"}})" << QStringList{"NoEffect"}
                                   << QStringList{"Verdict"} << "<none>";
        QTest::newRow("no change") << R"({"rows": [], "verdict": "none", "exact": true, "unchanged": 30})" << QStringList{"NoChange"}
                                   << QStringList{"Verdict"} << "<none>";
    }
    void ledger_refusals()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        StatLedger l;
        // The face and the fits line need facts the reply does not carry, so they are set on the
        // ledger before apply() builds its elements.
        l.item = Dict{{"name", "Sentry"}, {"grade", "Rare"}};
        l.fits_text = "Fits: Shield wells";
        l.apply(obj(reply));
        for (const QString& n : present) QVERIFY2(l.findChild<QWidget*>(n), qPrintable(n));
        for (const QString& n : absent) QVERIFY2(!l.findChild<QWidget*>(n), qPrintable(n));
        QTEST(label_text(&l, "Refusal"), "refusal");
        // Presence is not enough for the face: it must be the top item of the layout.
        if (present.contains("Face")) QCOMPARE(l.layout()->itemAt(0)->widget()->objectName(), QString("Face"));
        // Comparing against a QByteArray compares the characters of the tag; two char pointers
        // would compare addresses.
        if (QTest::currentDataTag() == QByteArray("over grid keeps rows under its head"))
            QCOMPARE(label_text(&l, "Verdict"), StatLedger::OVER_HEAD);
        // The rule is joined into a sentence, so its first letter is lowered: "Only the first…"
        // becomes "No change: only the first…".
        if (QTest::currentDataTag() == QByteArray("no effect"))
            QCOMPARE(label_text(&l, "NoEffect"), QString("No change: only the first Hold counts"));
        if (auto* b = l.findChild<QAbstractButton*>("ShowFitted")) {
            QSignalSpy asked(&l, &StatLedger::show_fitted_asked);
            b->click();
            QCOMPARE(asked.count(), 1);
        }
    }
    void ledger_loading_and_failure()
    {
        StatLedger l;
        l.apply(obj(R"({"verdict": "upgrade", "exact": true, "rows": [{"key": "dps", "now_text": "1", "after_text": "2"}]})"));
        l.set_loading(true);
        // Called twice on purpose: a repeated call must not stack a second Loading strip, which
        // the count below checks among direct children only.
        l.set_loading(true);
        QCOMPARE(l.findChildren<QWidget*>("Loading", Qt::FindDirectChildrenOnly).size(), 1);
        QCOMPARE(l.layout()->itemAt(0)->widget()->objectName(), QString("Loading"));
        // The old verdict is hidden, not removed, while the rows stay in view. isHidden() is used
        // because the ledger is never shown, so isVisible() would be false for everything.
        QVERIFY(l.findChild<QWidget*>("Verdict")->isHidden());
        QVERIFY(l.findChild<QWidget*>("Row_dps"));
        QCOMPARE(label_text(l.findChild<QWidget*>("Loading"), "Words"), QString("Updating preview"));
        QVERIFY(l.findChild<QWidget*>("Sweep")->height() >= 3);
        // Failure is set while loading is still on, and its strip must then take the top place.
        l.set_failed(true);
        QCOMPARE(l.layout()->itemAt(0)->widget()->objectName(), QString("Failed"));
        QSignalSpy retry(&l, &StatLedger::retry_asked);
        l.findChild<QAbstractButton*>("Retry")->click();
        QCOMPARE(retry.count(), 1);
        l.set_loading(false);
        l.set_failed(false);
        // Widgets dropped with deleteLater() stay findable until their delete event is handled,
        // and no event loop runs here. Without this line the next two checks could still find the
        // old strips.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!l.findChild<QWidget*>("Loading"));
        QVERIFY(!l.findChild<QWidget*>("Failed"));
        // Clearing both states brings the earlier preview back without another apply().
        QVERIFY(!l.findChild<QWidget*>("Verdict")->isHidden());
        QVERIFY(l.findChild<QWidget*>("Row_dps"));
    }

    // ---- the pair compare ----
    void diff_text_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("diff");
        // The result is b minus a, 160.5 - 170 = -9.5, written with the true minus sign.
        QTest::newRow("decimals") << "170" << "160.5" << "−9.5";
        // A difference between two percentages is in points, so "%" becomes " pts"; other units,
        // such as the seconds below, are kept.
        QTest::newRow("percent points") << "14.5%" << "12.2%" << "−2.3 pts";
        QTest::newRow("seconds") << "1.20 s" << "1.03 s" << "−0.17 s";
        QTest::newRow("whole") << "702" << "536" << "−166";
        // Commas and a leading plus are accepted on input: 1250 - 1200 = 50.
        QTest::newRow("rise with sign and comma") << "1,200" << "+1,250" << "+50";
        QTest::newRow("minus sign read") << "−5" << "5" << "+10";
        QTest::newRow("equal") << "702" << "702" << "";
        // Equality is judged by value, so trailing zeros do not make a difference.
        QTest::newRow("equal at other precision") << "1.50" << "1.5" << "";
        QTest::newRow("words") << "Plasma" << "Phase" << "";
        // Nine decimal places is the limit. Ten gives no difference at all, while the next row, at
        // nine, is written out in full and not in exponent form.
        QTest::newRow("ten places gives none") << "0.0000000001" << "0.0000000002" << "";
        QTest::newRow("nine places") << "0.000000001" << "0.000000003" << "+0.000000002";
        QTest::newRow("too long a value gives none") << "1234567890123456789" << "1" << "";
    }
    void diff_text()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QTEST(StatLedger::diff_text(a, b), "diff");
    }
    void pair_rows_and_ledger()
    {
        // The two replies share only "dps"; each has one stat the other leaves unchanged. A side
        // without the row takes the other side's now_text: B's resist is 12.2%, and A's lock is
        // 1.20 s.
        const Dict a = obj(R"({"unchanged": 28, "rows": [
            {"key": "dps", "label": "DPS", "group": "offense", "now_text": "150", "after_text": "170", "delta_text": "+20", "better": true},
            {"key": "resist_shield_plasma", "label": "Shield PLS resist", "group": "defense", "now_text": "12.2%", "after_text": "14.5%", "delta_text": "+2.3 pts", "better": true}]})");
        const Dict b = obj(R"({"unchanged": 28, "rows": [
            {"key": "dps", "label": "DPS", "group": "offense", "now_text": "150", "after_text": "160.5", "delta_text": "+10.5", "better": true},
            {"key": "lock", "label": "Lock", "group": "sensors", "now_text": "1.20 s", "after_text": "1.03 s", "delta_text": "−0.17 s", "better": true}]})");
        // Empties the stat metadata, so better or worse has to come from the judgements in the
        // replies themselves.
        ModuleCard::set_stat_meta(Var());
        const Array rows = StatLedger::pair_rows(a, b);
        QCOMPARE(rows.size(), 3);
        QStringList said;
        for (const Var& r : rows)
            said << QString("%1 %2 %3 %4 %5").arg(r.get_text("key"), r.get_text("a_text"), r.get_text("b_text"), r.get_text("diff_text"),
                                                  r.get("better").is_null() ? "none" : r.get_bool("better") ? "better" : "worse");
        // A's rise of 20 was judged better, so B's being 9.5 lower is worse. B's fall in lock time
        // was judged better, so the same fall against A is better too.
        QCOMPARE(said, (QStringList{"dps 170 160.5 −9.5 worse", "resist_shield_plasma 14.5% 12.2% −2.3 pts worse",
                                    "lock 1.20 s 1.03 s −0.17 s better"}));
        StatLedger l;
        l.apply_pair(a, b, "Alpha", "Beta");
        QCOMPARE(l.mode, QString("pair"));
        QCOMPARE(label_text(&l, "Verdict"), QString("B vs A"));
        QCOMPARE(label_text(&l, "Groups"), QString("Offense: 1 worse · Defense: 1 worse · Sensors: 1 better"));
        QCOMPARE(l.findChild<QWidget*>("Row_dps")->accessibleName(), QString("DPS, A 170, B 160.5, B minus A −9.5, worse"));
        QCOMPARE(label_text(l.findChild<QWidget*>("Row_dps"), "Delta"), QString("−9.5 ↓"));
        // Each reply covers 28 unchanged plus 2 changed, 30 stats. The pair shows 3 rows between
        // them, which leaves 30 - 3 = 27.
        QCOMPARE(label_text(&l, "Unchanged"), QString("27 unchanged"));
        // A plain preview after a pair must leave pair mode, as the same ledger is reused for
        // both.
        l.apply(a);
        QCOMPARE(l.mode, QString("preview"));
    }
    void pair_order_of_b_only_keys()
    {
        const Dict a = obj(R"({"rows": [{"key": "x"}, {"key": "y"}]})");
        const Dict b = obj(R"({"rows": [{"key": "p"}, {"key": "y"}, {"key": "q"}, {"key": "x"}, {"key": "r"}]})");
        QStringList keys;
        for (const Var& r : StatLedger::pair_rows(a, b)) keys << r.get_text("key");
        // Shared keys keep A's order, x then y. A key found only in B follows the shared key it
        // comes after in B: r after x, q after y. One with no shared key before it, here p, goes
        // first.
        QCOMPARE(keys, (QStringList{"p", "x", "r", "y", "q"}));
    }
    void pair_better_data()
    {
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QString>("diff");
        QTest::addColumn<QString>("a_row");
        QTest::addColumn<int>("want");  // -1 none
        QTest::newRow("higher is better") << R"({"dps": {"better": "higher"}})" << "+3" << "{}" << 1;
        QTest::newRow("lower is better") << R"({"dps": {"better": "lower"}})" << "+3" << "{}" << 0;
        // With no metadata the row's own change is the guide: a rise of 20 was better, so a fall
        // is worse. The next row is the mirror case, where a fall was worse and so a rise is
        // better.
        QTest::newRow("the server's judgement of A's rise") << "{}" << "−9.5" << R"({"delta_text": "+20", "better": true})" << 0;
        QTest::newRow("a worse fall judged") << "{}" << "+1" << R"({"delta_text": "-2", "better": false})" << 1;
        QTest::newRow("no judgement") << "{}" << "+1" << R"({"delta_text": "+2"})" << -1;
        // No difference means no judgement, even when the metadata says which way is better.
        QTest::newRow("no difference") << R"({"dps": {"better": "higher"}})" << "" << "{}" << -1;
    }
    void pair_better()
    {
        QFETCH(QString, meta);
        QFETCH(QString, diff);
        QFETCH(QString, a_row);
        QFETCH(int, want);
        // The array holds A's row and then B's. B's is left empty, so any judgement from the
        // replies can only come from A.
        const std::optional<bool> got = StatLedger::pair_better("dps", diff, Array{Var(obj(a_row)), Var(Dict())}, obj(meta));
        QCOMPARE(got ? int(*got) : -1, want);
    }
    void pair_hard_refusal()
    {
        StatLedger l;
        // One hard refusal on either side removes the rows for both, and the message names the
        // side that was refused.
        l.apply_pair(obj(R"({"rows": [{"key": "dps"}]})"), obj(R"({"refusal": {"code": "class_lock", "text": "That is a class 5 module."}})"),
                     "A", "B");
        QCOMPARE(label_text(&l, "RefusalB"), QString("! B: That is a class 5 module."));
        QVERIFY(!l.findChild<QWidget*>("Rows"));
    }

    // ---- the compare target ----
    void compare_target_default()
    {
        auto w = [](const QString& id, const QString& stats) {
            return Var(Dict{{"id", id}, {"name", id}, {"stats", obj("{\"s\": " + stats + "}").get_array("s")}});
        };
        // Equal cycle times leave volley to decide: b, at 60 against 90, is the weaker weapon and
        // becomes the default to replace. With the flag false, no fitted module is chosen.
        const Array two{w("a", R"([{"key": "volley", "value": 90}, {"key": "cycle", "value": 1}])"),
                        w("b", R"([{"key": "volley", "value": 60}, {"key": "cycle", "value": 1}])")};
        QCOMPARE(CompareTarget::default_id(two, true), QString("b"));
        QCOMPARE(CompareTarget::default_id(two, false), QString());
        QCOMPARE(CompareTarget::default_id(Array{two[0]}, true), QString("a"));
        // On a tie the first in the list wins, so the default does not jump about.
        const Array tie{w("a", R"([{"key": "volley", "value": 5}])"), w("b", R"([{"key": "volley", "value": 5}])")};
        QCOMPARE(CompareTarget::default_id(tie, true), QString("a"));
        // A dps of 0 is a real figure and not a missing one: b counts as 0, below a's 5, even
        // though its volley is 500.
        const Array zero{w("a", R"([{"key": "volley", "value": 5}])"), w("b", R"([{"key": "dps", "value": 0}, {"key": "volley", "value": 500}])")};
        QCOMPARE(CompareTarget::default_id(zero, true), QString("b"));
        QStringList texts;
        for (const auto& c : CompareTarget::choices_for(two, true, "Weapon")) texts << c.text;
        // Numbers appear only when there is more than one module to tell apart; the single one
        // below is just "Weapon".
        QCOMPARE(texts, (QStringList{"Fitted: Weapon 1", "Fitted: Weapon 2"}));
        QCOMPARE(CompareTarget::choices_for(Array{two[0]}, true, "Weapon").first().text, QString("Fitted: Weapon"));

        CompareTarget chip;
        chip.setup(CompareTarget::choices_for(two, true, "Weapon"), CompareTarget::default_id(two, true));
        QCOMPARE(chip.label_text(), QString("vs Fitted: Weapon 2"));
        QVERIFY(chip.button()->isEnabled());
        QVERIFY(!chip.button()->toolTip().isEmpty());
        QSignalSpy changed(&chip, &CompareTarget::target_changed);
        // Only the first pick is a change. Picking the same index again and picking 7, beyond the
        // two choices, must send nothing.
        chip.pick_index(0);
        chip.pick_index(0);
        chip.pick_index(7);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QString("a"));
        QCOMPARE(chip.button()->text(), QString("vs Fitted: Weapon 1"));

        CompareTarget room;
        room.setup(CompareTarget::choices_for({}, false, "System"), QString());
        QCOMPARE(room.label_text(), QString("vs Empty well"));
        QVERIFY(!room.button()->isEnabled());
        QVERIFY(room.button()->toolTip().contains("nothing is swapped"));
        // Pins are added after the standing choice, so "Empty well" stays at index 0 and the pin
        // is at 1. The pin's id is "pin:" plus the letter in lower case, and having a second
        // choice enables the button.
        room.setup(CompareTarget::with_pins(CompareTarget::choices_for({}, false, "System"), {{"A", "Alpha"}}), QString());
        QVERIFY(room.button()->isEnabled());
        QSignalSpy pinned(&room, &CompareTarget::target_changed);
        room.pick_index(1);
        QCOMPARE(pinned.first().first().toString(), QString("pin:a"));
        QCOMPARE(room.label_text(), QString("vs Pinned A"));
    }
    void compare_target_menu_by_pointer()
    {
        QWidget window;
        window.resize(300, 120);
        auto* chip = new CompareTarget(&window);
        // Starts on "b" so that choosing the first menu entry is a real change and sends the
        // signal.
        chip->setup(CompareTarget::choices_for(Array{Var(Dict{{"id", "a"}, {"name", "Alpha"}}), Var(Dict{{"id", "b"}, {"name", "Beta"}})}, true,
                                               "Weapon"),
                    "b");
        chip->setGeometry(10, 10, 200, 30);
        window.show();
        // The click is aimed at a point in the window, so the window must be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changed(chip, &CompareTarget::target_changed);
        click_at(&window, centre_in(chip->button(), &window));
        QMenu* menu = chip->menu();
        // The menu may open only after events are handled, so the check is retried and not made
        // once.
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().first()->text(), QString("Fitted: Weapon 1: Alpha"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QString("a"));
    }

    // ---- stat sources ----
    void fitted_sources_data()
    {
        QTest::addColumn<QString>("stat");
        QTest::addColumn<QString>("weapon");
        QTest::addColumn<bool>("weapon_list");
        QTest::addColumn<QStringList>("rows");
        const QStringList none;
        QTest::newRow("outside the table") << "charisma" << "" << false << none;
        QTest::newRow("weapon without id") << "weapon" << "" << false << none;
        // Of the second Railgun's two volley effects only the 60 is listed; the 61 tagged "hull"
        // is left out.
        QTest::newRow("weapon: only its own effects") << "weapon" << "r2" << false << QStringList{"r2 Weapon 2 · Railgun 60"};
        // dps gathers volley and damage bonus effects. Naming r1 drops r2's volley, while the Amp,
        // which is no weapon, still counts.
        QTest::newRow("dps with a weapon id leaves the other weapon out")
            << "dps" << "r1" << false << QStringList{"r1 Weapon 1 · Railgun 90", "amp Amp +5%"};
        // With two weapons and nothing to say which one the stat belongs to, neither is listed.
        // The next row names r2 in the ship's weapon list, and its 60 appears.
        QTest::newRow("a primary stat with two weapons and no list") << "volley" << "" << false << QStringList{"amp Amp +5%"};
        QTest::newRow("a primary stat with the weapon list") << "volley" << "" << true
                                                             << QStringList{"r2 Weapon 2 · Railgun 60", "amp Amp +5%"};
        // The Hardener is conditional by its slot and gets a readable condition. The Plating's
        // "heat" has no label, so it is marked conditional without one. Durability 0 marks both
        // Plating lines broken.
        QTest::newRow("resist gathers shield, hull and its own key")
            << "resist_plasma" << "" << false
            << QStringList{"hd Hardener 10% [While Harden is active] cond", "pl Plating 4% cond broken", "pl Plating 1% broken"};
    }
    void fitted_sources()
    {
        QFETCH(QString, stat);
        QFETCH(QString, weapon);
        QFETCH(bool, weapon_list);
        // Results follow this order. Both weapons share a name, so they are told apart by number,
        // and r1's tracking effect has empty text.
        Dict ship{{"fitted",
                   Array{fitted("r1", "Railgun", "weapon", Array{effect("volley", "90"), effect("tracking", "", "module")}),
                         fitted("r2", "Railgun", "weapon", Array{effect("volley", "60"), effect("volley", "61", "hull")}),
                         fitted("amp", "Amp", "system", Array{effect("damage_bonus", "+5%")}),
                         fitted("hd", "Hardener", "hardener", Array{effect("typed_resistance:shield:plasma", "10%")}),
                         fitted("pl", "Plating", "armor",
                                Array{effect("typed_resistance:hull:plasma", "4%", "module", "heat"), effect("resist_plasma", "1%")}, 0)}}};
        if (weapon_list) ship.insert("stats", Dict{{"weapons", Array{Var(Dict{{"id", "r2"}})}}});
        QStringList got;
        for (const Var& s : StatSources::fitted_sources(ship, stat, weapon)) {
            // Flattens each source into one line, with the optional marks in a fixed order, so a
            // row can be compared as a plain list of strings.
            QString line = s.get_text("item") + " " + s.get_text("label") + " " + s.get_text("text");
            if (!s.get_text("condition").isEmpty()) line += " [" + s.get_text("condition") + "]";
            if (s.get_bool("conditional")) line += " cond";
            if (s.get_bool("broken")) line += " broken";
            got << line;
        }
        QTEST(got, "rows");
    }
    void preview_row_and_captions()
    {
        // Two rows with the same key are ambiguous, so neither is returned. Rows that are not a
        // list also give an empty result, as checked below.
        QVERIFY(StatSources::preview_row(obj(R"({"rows": [{"key": "dps"}, {"key": "dps"}]})"), "dps").empty());
        QCOMPARE(StatSources::preview_row(obj(R"({"rows": [{"key": "dps", "x": 1}, {"key": "lock"}]})"), "dps").get_int("x"), 1);
        QVERIFY(StatSources::preview_row(obj(R"({"rows": 3})"), "dps").empty());
        QCOMPARE(StatSheet::source_caption(obj(R"({"label": "Plating", "effect": "Hull", "text": "4%", "conditional": true, "broken": true})")),
                 QString("Plating  ·  Hull  4%  ·  Broken  ·  Conditional effect"));
    }
    void sheet_placement_data()
    {
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QRect>("placed");
        // The anchor ends at 100 + 80 = 180; a gap of 4 puts the sheet at 184, its top level with
        // the anchor's.
        QTest::newRow("right of the anchor") << QRect(8, 8, 1200, 800) << QRect(100, 100, 80, 20) << false << QRect(184, 100, 396, 340);
        // On the right the sheet would end at 884 + 396 = 1280, past the room's edge at 1008, so
        // it goes left: 800 - 4 - 396 = 400.
        QTest::newRow("left near the right edge") << QRect(8, 8, 1000, 800) << QRect(800, 100, 80, 20) << false << QRect(400, 100, 396, 340);
        // On a phone the anchor is ignored: the sheet's right edge meets the room's, 408 - 396 =
        // 12, at the room's top.
        QTest::newRow("phone: top right of the room") << QRect(8, 8, 400, 700) << QRect(20, 300, 80, 20) << true << QRect(12, 8, 396, 340);
        // The room is smaller than 396 by 340 both ways, so the sheet shrinks to fill it exactly.
        QTest::newRow("shrunk to a small room") << QRect(8, 8, 300, 200) << QRect(20, 20, 40, 20) << false << QRect(8, 8, 300, 200);
    }
    void sheet_placement()
    {
        QFETCH(QRect, room);
        QFETCH(QRect, anchor);
        QFETCH(bool, phone);
        // The rectangles are passed as QRectF, whose right edge is x plus width; QRect::right() is
        // one less. The result must be a QRect to match the column's type.
        QTEST(StatSheet::place(QRectF(room), QRectF(anchor), phone), "placed");
    }
};

// Supplies main() with the application object that widgets need. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(LedgerRulesTest)
#include "ledger_rules_test.moc"
