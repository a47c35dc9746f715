// The layout state record: validate() over good and broken records, with_profile, slot labels
// and part places; and its storage in the shared settings file (real files in a temporary
// folder): the integer version survives the file, a real 1.0 does not count, a save keeps the
// other sections, an unreadable file is left untouched, and a paused run writes nothing.

#include "engine/json.h"
#include "engine/settings.h"
#include "workspace/workspace_layout_state.h"
#include "workspace/workspace_layout_store.h"
#include "workspace/workspace_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using engine::Array;
using engine::Dict;
using engine::Var;
using State = WorkspaceLayoutState;
using Store = WorkspaceLayoutStore;

namespace {

// Hands the registry's own pair check to validate(), with_profile() and the store, so the pairs
// these tests accept or refuse follow the registry and not a table kept here.
const State::PairRule RULE = [](const QString& m, const QString& s) { return WorkspaceRegistry::pair_allowed(m, s); };

// Takes well-formed JSON only: the parse result is dereferenced without a check.
Var parse(const char* text) { return *engine::json::parse(QByteArray(text)); }

// A state with one desktop arrangement as current.
Dict desktop_current(const Var& arrangement)
{
    // The literal 1 makes the version an integer. With any other kind of version, validate() would
    // answer with defaults and the arrangement under test would be lost before it was looked at.
    return State::validate(Var(Dict{{"version", 1}, {"desktop", Dict{{"current", arrangement}}}}), RULE)
        .get_dict("desktop")
        .get_dict("current");
}

Dict phone_current(const Var& arrangement)
{
    return State::validate(Var(Dict{{"version", 1}, {"phone", Dict{{"current", arrangement}}}}), RULE)
        .get_dict("phone")
        .get_dict("current");
}

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes still fails
// when the file is gone.
QByteArray read_all(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Void because QVERIFY returns without a value on failure, and that return leaves only this
// helper. The QFile closes on the way out, so the bytes are in the file before the caller builds a
// Settings object over it.
void write_all(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

// QtTest runs each private slot as a test and takes a slot's rows from the slot of the same name
// ending in _data. The storage tests share one temporary folder and one file name, so they depend
// on init() to start from nothing.
class WorkspaceLayoutTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path() const { return dir_.filePath("corvan_settings.cfg"); }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here stops the whole run, as the storage tests have nowhere to put their file.
        QVERIFY(dir_.isValid());
        // The topic list is static state that stays for the run. The help row in
        // screen_contexts_data relies on "market" being in it.
        State::set_help_topics({"fitting", "market", "controls"});
    }
    // Runs before every test function and every data row, so no test sees settings saved by an
    // earlier one.
    void init() { QFile::remove(path()); }

    // The dictionary rows carry "auto":true as a telltale: if validate() took the record despite
    // its version, the desktop profile would no longer equal the default one.
    void broken_records_become_defaults_data()
    {
        QTest::addColumn<Var>("value");
        QTest::newRow("not a dictionary") << Var(Array{1, 2});
        QTest::newRow("no version") << parse(R"({"desktop":{"auto":true}})");
        QTest::newRow("version 2") << parse(R"({"version":2,"desktop":{"auto":true}})");
        QTest::newRow("version 1.0") << parse(R"({"version":1.0,"desktop":{"auto":true}})");
        QTest::newRow("version text") << parse(R"({"version":"1","desktop":{"auto":true}})");
    }
    void broken_records_become_defaults()
    {
        QFETCH(Var, value);
        const Dict out = State::validate(value, RULE);
        QCOMPARE(out.get_int("version"), 1);
        // The type is checked apart from the value. validate() refuses a version of 1.0, so a
        // record that came out with a real version would be thrown away the next time it was read.
        QVERIFY(out.value("version").is_int());
        QCOMPARE(out.get_dict("desktop"), State::default_profile("desktop"));
        QCOMPARE(out.get_dict("phone"), State::default_profile("phone"));
    }

    void slots_labels_and_situations()
    {
        const Dict p = State::validate(parse(R"({"version":1,"desktop":{
            "slots":{"trade":{"tray":[]},"build":{"tray":[],"pair":{}},"fight":{"tray":"x","pair":{}}},
            "labels":{"trade":"  Haul run  ","build":"Build","fight":"a\u202Eb"},
            "auto":1,
            "situations":{"space":"trade","docked":"build","combat":7}},
          "phone":{"slots":{"trade":{"tray":[],"preset":"tiny"},"build":{"tray":[],"preset":"compact"}},
            "current":{"preset":"tiny","scale":1.2}}})"),
                                         RULE);
        const Dict d = p.get_dict("desktop");
        // A desktop slot without a pair key is dropped; an empty pair will do.
        QCOMPARE(d.get_dict("slots").keys(), QStringList({"build"}));
        // Only a label that differs from the slot's default is stored: "Build" equals the default,
        // and the label with the override character falls back to it, so both leave no entry.
        QCOMPARE(d.get_dict("labels"), (Dict{{"trade", "Haul run"}}));
        // The number 1 does not count as true.
        QCOMPARE(d.value("auto"), Var(false));
        // "space" pointed at the trade slot, which was dropped above, and 7 is not a slot name. A
        // situation survives only with a slot that was kept.
        QCOMPARE(d.get_dict("situations"), (Dict{{"docked", "build"}}));
        const Dict ph = p.get_dict("phone");
        QCOMPARE(ph.get_dict("slots").keys(), QStringList({"build"}));
        // An unknown preset in the current arrangement is replaced, where the same fault in a
        // saved slot drops the slot. The scale of 1.2 likewise comes back as 1.0.
        QCOMPARE(ph.get_dict("current").get_text("preset"), QString("standard"));
        QCOMPARE(ph.get_dict("current").get_float("scale"), 1.0);
    }

    // A label is trimmed and then cut to 24 characters. Control and direction characters are not
    // stripped out: one of them makes the whole label fall back to the slot's default name.
    void slot_labels_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<Var>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("trimmed") << "trade" << Var("  Ore run ") << "Ore run";
        QTest::newRow("line break") << "trade" << Var("Ore\nrun") << "Trade";
        QTest::newRow("tab") << "build" << Var("a\tb") << "Build";
        QTest::newRow("right-to-left override") << "fight" << Var(QString("a") + QChar(0x202E)) << "Fight";
        QTest::newRow("isolate") << "fight" << Var(QString("a") + QChar(0x2067)) << "Fight";
        QTest::newRow("c1 control") << "fight" << Var(QString("a") + QChar(0x85)) << "Fight";
        QTest::newRow("thirty characters") << "trade" << Var(QString(30, 'x')) << QString(24, 'x');
        // The space is the 24th character, so the cut leaves it at the end. This pins the order:
        // trimming comes before the cut and is not repeated after it.
        QTest::newRow("cut keeps a space") << "trade" << Var("abcdefghijklmnopqrstuvw yz") << "abcdefghijklmnopqrstuvw ";
        QTest::newRow("blank") << "trade" << Var("   ") << "Trade";
        QTest::newRow("not text") << "trade" << Var(5) << "Trade";
        // A slot that does not exist has no default name to fall back to, so even a good label
        // gives empty text.
        QTest::newRow("unknown slot") << "spare" << Var("Mine") << "";
    }
    void slot_labels()
    {
        QFETCH(QString, slot);
        QFETCH(Var, value);
        QFETCH(QString, label);
        QCOMPARE(State::slot_label(slot, value), label);
    }

    // The share and the tray both depend on the pair. Without an accepted pair the share returns
    // to 0.5 whatever was stored, and the tray may hold six entries instead of four.
    void pair_share_and_tray_data()
    {
        QTest::addColumn<Var>("stored");
        QTest::addColumn<Dict>("pair");
        QTest::addColumn<double>("share");
        QTest::addColumn<QStringList>("tray");
        const Dict fm{{"main", "fitting"}, {"side", "market"}, {"edge", "left"}};
        QTest::newRow("valid pair keeps 0.7")
            << parse(R"({"pair":{"main":"fitting","side":"market","edge":"left"},"share":0.7})") << fm << 0.7
            << QStringList();
        // A share of 1 is replaced by the default 0.5, not clamped to the nearest allowed value.
        QTest::newRow("share 1 exactly") << parse(R"({"pair":{"main":"fitting","side":"market","edge":"left"},"share":1})")
                                         << fm << 0.5 << QStringList();
        QTest::newRow("no pair, no share") << parse(R"({"share":0.7})") << Dict() << 0.5 << QStringList();
        QTest::newRow("refused pair") << parse(R"({"pair":{"main":"fleets","side":"market","edge":"left"},"share":0.7})")
                                      << Dict() << 0.5 << QStringList();
        QTest::newRow("journal is no side") << parse(R"({"pair":{"main":"quests","side":"journal","edge":"right"}})")
                                            << Dict() << 0.5 << QStringList();
        QTest::newRow("bad edge") << parse(R"({"pair":{"main":"fitting","side":"market","edge":"up"}})") << Dict() << 0.5
                                  << QStringList();
        // The limit counts entries that passed the other checks. Market is in the pair, journal is
        // refused as a side and the second help is a duplicate, so help, quests, skills and stash
        // fill the four places and charter and merchant are cut.
        QTest::newRow("tray without the pair, four at most")
            << parse(R"({"pair":{"main":"fitting","side":"market","edge":"left"},"tray":[
                {"screen":"market","slot":"main"},{"screen":"journal","slot":"side"},{"screen":"help","slot":"side"},
                {"screen":"help","slot":"main"},{"screen":"quests","slot":"main"},{"screen":"skills","slot":"side"},
                {"screen":"stash","slot":"main"},{"screen":"charter","slot":"main"},{"screen":"merchant","slot":"main"}]})")
            << fm << 0.5 << QStringList({"help", "quests", "skills", "stash"});
        // With no pair shown, fitting and market may both sit in the tray. The first six of the
        // eight are kept in stored order; skills and ore fall off the end.
        QTest::newRow("six without a pair")
            << parse(R"({"tray":[{"screen":"fitting","slot":"main"},{"screen":"fleets","slot":"side"},
                {"screen":"market","slot":"main"},{"screen":"industry","slot":"main"},{"screen":"charter","slot":"main"},
                {"screen":"quests","slot":"main"},{"screen":"skills","slot":"main"},{"screen":"ore","slot":"main"}]})")
            << Dict() << 0.5 << QStringList({"fitting", "fleets", "market", "industry", "charter", "quests"});
    }
    void pair_share_and_tray()
    {
        QFETCH(Var, stored);
        QFETCH(Dict, pair);
        QFETCH(double, share);
        QFETCH(QStringList, tray);
        const Dict a = desktop_current(stored);
        QCOMPARE(a.get_dict("pair"), pair);
        QCOMPARE(a.get_float("share"), share);
        // Only screen names and their order are compared, so these rows do not tell which slot
        // value an entry kept.
        QStringList screens;
        for (const Var& e : a.get_array("tray")) screens << e.get_text("screen");
        QCOMPARE(screens, tray);
    }

    // The phone tray stops at three. Market is dropped for its side slot, which leaves room for
    // journal, help and quests, and skills would be the fourth. Journal is accepted here because
    // it asks for the main slot.
    void phone_tray_has_no_side_entries()
    {
        const Dict a = phone_current(parse(R"({"tray":[{"screen":"market","slot":"side"},{"screen":"journal","slot":"main"},
            {"screen":"help","slot":"main"},{"screen":"quests","slot":"main"},{"screen":"skills","slot":"main"}]})"));
        QCOMPARE(a.get_array("tray"), (Array{Dict{{"screen", "journal"}, {"slot", "main"}},
                                            Dict{{"screen", "help"}, {"slot", "main"}},
                                            Dict{{"screen", "quests"}, {"slot", "main"}}}));
    }

    void trackers_and_parts()
    {
        // Positions run from 0 to 1 with both ends included, so the tracker at x 1.2 is dropped
        // and the one at (0, 1) stays.
        const Dict a = desktop_current(parse(R"({
            "trackers":{"first":{"x":1.2,"y":0.5},"second":{"x":0,"y":1},"third":{"x":0.5,"y":0.5,"scale":2}},
            "parts":{"orders":{"x":0.5,"y":0.5},"goal":{"x":0.1,"y":0.2,"scale":1.1,"opacity":0.5},
                     "hat":{"x":0.5,"y":0.5,"scale":1}}})"));
        // A tracker with a missing or too large scale is kept and given 1.0. The whole numbers 0
        // and 1 come back as reals.
        QCOMPARE(a.get_dict("trackers"), (Dict{{"second", Dict{{"x", 0.0}, {"y", 1.0}, {"scale", 1.0}}},
                                               {"third", Dict{{"x", 0.5}, {"y", 0.5}, {"scale", 1.0}}}}));
        // Parts are stricter than trackers: "orders" goes because it has no scale. "hat" is well
        // formed but is not a known part. The goal's opacity of 0.5 becomes 1.0.
        QCOMPARE(a.get_dict("parts"),
                 (Dict{{"goal", Dict{{"x", 0.1}, {"y", 0.2}, {"scale", 1.1}, {"opacity", 1.0}}}}));
        QVERIFY(State::edit_part("hat", parse(R"({"x":0.5,"y":0.5,"scale":1})")).empty());
    }

    // Each row gives the stored screens and what must remain. A detail that does not suit its tab
    // is removed while the tab stays; a screen left with nothing valid loses its entry.
    void screen_contexts_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<Var>("screens");
        QTest::addColumn<Dict>("kept");
        QTest::newRow("journal group not holding the tab")
            << "desktop" << parse(R"({"journal":{"tab":"leaders","group":"timeline"}})")
            << Dict{{"journal", Dict{{"tab", "leaders"}}}};
        QTest::newRow("phone journal group")
            << "phone" << parse(R"({"journal":{"tab":"leaders","group":"leaders"}})")
            << Dict{{"journal", Dict{{"tab", "leaders"}, {"group", "leaders"}}}};
        // The same filter kind is kept under the blueprints tab in the next row, so it is the tab
        // that decides here.
        QTest::newRow("industry shop drops filter")
            << "desktop" << parse(R"({"industry":{"tab":"shop","filter":{"kind":"copy"}}})")
            << Dict{{"industry", Dict{{"tab", "shop"}}}};
        QTest::newRow("industry blueprint filter")
            << "desktop" << parse(R"({"industry":{"tab":"blueprints","filter":{"kind":"copy","class":"7"}}})")
            << Dict{{"industry", Dict{{"tab", "blueprints"}, {"filter", Dict{{"kind", "copy"}}}}}};
        QTest::newRow("stash shield only on hull fittings")
            << "desktop" << parse(R"({"stash":{"tab":"weapons","group":"shield"},"charter":{"tab":"wars"}})")
            << Dict{{"charter", Dict{{"tab", "wars"}}}, {"stash", Dict{{"tab", "weapons"}}}};
        QTest::newRow("help topic must ship")
            << "desktop" << parse(R"({"help":{"topic":"market"},"quests":{"tab":"nowhere"}})")
            << Dict{{"help", Dict{{"topic", "market"}}}};
        QTest::newRow("tabless screens never stored")
            << "desktop" << parse(R"({"market":{"item":"mat:ore"},"fitting":{"ship":"s1"},"settings":{"tab":"keys"}})")
            << Dict();
    }
    void screen_contexts()
    {
        QFETCH(QString, device);
        QFETCH(Var, screens);
        QFETCH(Dict, kept);
        const Dict a = device == "phone" ? phone_current(Var(Dict{{"screens", screens}}))
                                         : desktop_current(Var(Dict{{"screens", screens}}));
        QCOMPARE(a.get_dict("screens"), kept);
        // With nothing kept, the key itself must be missing; an empty dictionary under "screens"
        // would fail here though the comparison above would pass.
        QCOMPARE(a.contains("screens"), !kept.empty());
    }

    // The earlier state holds only a phone profile, so its "auto" shows that replacing the desktop
    // leaves the other device alone. An unknown device gives an empty dictionary, not the earlier
    // state unchanged.
    void with_profile_replaces_one_device()
    {
        const Var before = Var(Dict{{"version", 1}, {"phone", Dict{{"auto", true}}}});
        const Dict out = State::with_profile(before, "desktop", Var(Dict{{"auto", true}}), RULE);
        QCOMPARE(out.get_dict("desktop").value("auto"), Var(true));
        QCOMPARE(out.get_dict("phone").value("auto"), Var(true));
        QVERIFY(State::with_profile(before, "tablet", Var(Dict()), RULE).empty());
    }

    // ---- storage ----

    void store_round_trip_keeps_other_sections()
    {
        // Text and a real number are both used, to show that a save brings back foreign values
        // with their types.
        write_all(path(), "[ui]\nlist_filter_fleets=\"pinned\"\n[keys]\nzoom=1.5\n");
        {
            // The store takes no settings object as an argument; it works on the one named by the
            // Use in force. This inner scope ends both before the file is loaded again, so the
            // checks after it can only see what reached the disk.
            engine::Settings s(path());
            engine::Settings::Use use(s);
            Dict profile = State::default_profile("desktop");
            Dict current = State::default_arrangement("desktop");
            // The pair is needed for the share to survive: without one, validation would put 0.6
            // back to 0.5 and the round trip would show nothing.
            current.insert("pair", Dict{{"main", "fitting"}, {"side", "market"}, {"edge", "right"}});
            current.insert("share", 0.6);
            profile.insert("current", current);
            QCOMPARE(Store::write("desktop", profile, RULE, false), Store::Result::Ok);
            QCOMPARE(Store::write("tablet", profile, RULE, false), Store::Result::BadDevice);
        }
        engine::Settings again(path());
        engine::Settings::Use use(again);
        QCOMPARE(again.value("ui", "list_filter_fleets"), Var("pinned"));
        QCOMPARE(again.value("keys", "zoom"), Var(1.5));
        const Dict state = Store::read(RULE, false);
        QVERIFY(state.value("version").is_int());
        QCOMPARE(state.get_dict("desktop").get_dict("current").get_float("share"), 0.6);
    }

    void store_ignores_a_real_version_in_the_file()
    {
        write_all(path(), "[layout]\nstate={\"version\":1.0,\"desktop\":{\"auto\":true}}\n");
        engine::Settings s(path());
        engine::Settings::Use use(s);
        // Makes sure the settings parser kept 1.0 as a real. If it had become an integer, the next
        // line would not be testing the version rule.
        QVERIFY(s.value("layout", "state").get("version").is_float());
        QCOMPARE(Store::read(RULE, false).get_dict("desktop"), State::default_profile("desktop"));
        // The counterpart case: the same record with an integer version is accepted, so the
        // default result above came from the version alone. A second Settings object is built
        // because the first was loaded from the earlier text.
        write_all(path(), "[layout]\nstate={\"version\":1,\"desktop\":{\"auto\":true}}\n");
        engine::Settings t(path());
        engine::Settings::Use use_t(t);
        QCOMPARE(Store::read(RULE, false).get_dict("desktop").value("auto"), Var(true));
    }

    void store_leaves_an_unreadable_file()
    {
        // The section header is never closed and control bytes follow, enough for the load to
        // fail.
        const QByteArray broken = "[layout\nstate={\"version\":1\n\x01\x02 not a settings file";
        write_all(path(), broken);
        engine::Settings s(path());
        engine::Settings::Use use(s);
        QVERIFY(s.load_failed());
        QCOMPARE(Store::read(RULE, false).get_dict("desktop"), State::default_profile("desktop"));
        Dict profile = State::default_profile("desktop");
        // The profile must differ from the default. Proposing the default with nothing stored
        // returns Ok without writing, which would hide the failure expected here.
        profile.insert("auto", true);
        QCOMPARE(Store::write("desktop", profile, RULE, false), Store::Result::Failed);
        // Even an explicit flush must leave the file as it was, so the bytes are compared after
        // it.
        s.flush();
        QCOMPARE(read_all(path()), broken);
    }

    void store_writes_nothing_needless()
    {
        // init() has removed the file, so the settings start without a layout section.
        engine::Settings s(path());
        engine::Settings::Use use(s);
        // Nothing stored and the default proposed: nothing is written.
        QCOMPARE(Store::write("desktop", State::default_profile("desktop"), RULE, false), Store::Result::Ok);
        QVERIFY(!s.has("layout", "state"));
        // A paused run skips, and the player is told nothing.
        Dict profile = State::default_profile("desktop");
        profile.insert("auto", true);
        // The last argument marks the paused run. The same profile is written with false further
        // down and gives Ok, so the pause is the only reason for skipping.
        QCOMPARE(Store::write("desktop", profile, RULE, true), Store::Result::Skipped);
        QVERIFY(!s.has("layout", "state"));
        QCOMPARE(Store::result_text(Store::Result::Skipped, "Layout saved."), QString());
        QCOMPARE(Store::result_text(Store::Result::Ok, "Layout saved."), QString("Layout saved."));
        // The leading "! " sets a failure apart from the success text passed in.
        QVERIFY(Store::result_text(Store::Result::Failed, "Layout saved.").startsWith("! "));
        QCOMPARE(Store::write("desktop", profile, RULE, false), Store::Result::Ok);
        // The count is taken after the first real save. Saving the same profile again reports Ok
        // but must not raise it.
        const int writes = s.writes();
        QCOMPARE(Store::write("desktop", profile, RULE, false), Store::Result::Ok);
        QCOMPARE(s.writes(), writes);
    }
};

// Supplies main(). The moc include that follows is needed because a Q_OBJECT class is declared in
// a .cpp file.
QTEST_MAIN(WorkspaceLayoutTest)
#include "workspace_layout_test.moc"
