// The screen registry: its table look-ups and pairing rule, and the instance that opens,
// retains, trims, suspends and closes screens, keeps the history and the recent screens.
// Panels are plain widgets that record their workspace hooks; openers show them.

#include "workspace/workspace_registry.h"
#include "workspace/workspace_screen.h"
#include "kit/kit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Tests the registry without real screens: Panel is a bare widget that logs the workspace hooks it
// receives, and Rig gives the registry one Panel per id, with callbacks and openers that act on
// those panels. A test calls Rig::show, the registry runs the bound opener, the opener logs its
// route and changes which panel is visible, and the registry's answer, history and retained list
// are then checked. The callbacks read Rig's switches (refuse, phone, the pair and the focus) at
// each call, so a test can change them midway. The table look-ups are static and need no Rig.
class Panel : public QWidget, public WorkspaceScreen {
public:
    QStringList hooks;
    Dict shows;  // the context the screen shows now
    void workspace_suspend() override { hooks << "suspend"; }
    void workspace_release() override { hooks << "release"; }
    void workspace_end_session() override { hooks << "end"; }
};

// A registry over one panel per screen, each opener recording its route and showing the
// panel (hiding the others) unless told to refuse.
struct Rig {
    // Declared before reg and so destroyed after it: the panels, as its children, outlive the
    // registry whose callbacks look them up.
    QWidget parent;
    QHash<QString, Panel*> panels;
    WorkspaceRegistry reg;
    // One line per opener run, as "id resume|fresh tab"; without a tab the line ends in a space,
    // as in "journal resume ".
    QStringList routes;
    // Ids whose opener logs the route but shows nothing.
    QSet<QString> refuse;
    bool phone = false;
    QString pair_a, pair_b;  // the panes of a pair, both shown
    QString focused;

    // The callbacks capture this, so a Rig has to stay where it was built.
    Rig()
    {
        // A child widget counts as visible only while its parent is shown, so without this no
        // panel could stand in front.
        parent.show();
        reg.new_look = [] { return true; };
        reg.phone = [this] { return phone; };
        reg.history_enabled = [] { return true; };
        reg.panel_of = [this](const QString& id) -> QWidget* { return panels.value(id); };
        reg.close_exact = [this](const QString& id) { panels[id]->hide(); };
        // With no pair set both names are empty and match no screen id, so nothing is protected.
        reg.protect_retained = [this](const QString& id) { return id == pair_a || id == pair_b; };
        // Answers true only when it moved the focus to the other pane of a pair. False, for no
        // pair, a screen outside it or the pane already focused, lets the registry go on with the
        // request, such as closing.
        reg.focus_arranged = [this](const QString& id) {
            if (pair_a.isEmpty() || (id != pair_a && id != pair_b) || id == focused) return false;
            focused = id;
            reg.visit_visible(id);
            return true;
        };
        // What the panel shows now wins over what was asked for; a panel with an empty shows falls
        // back to the request.
        reg.resolved_context = [this](const QString& id, const Dict& asked) {
            return panels[id]->shows.empty() ? asked : panels[id]->shows;
        };
        reg.resume_from_tray = [](QWidget* p) { p->show(); };
        for (const QString& id : WorkspaceRegistry::ids()) {
            auto* p = new Panel;
            p->setParent(&parent);
            p->hide();
            panels.insert(id, p);
            // trace keeps a panel but gets no opener, which gives the tests a known screen that
            // cannot be opened.
            if (id == "trace") continue;
            // Captures id by value, because the loop's reference is gone by the time the opener
            // runs.
            reg.bind(id, [this, id](const Dict& route, QWidget*) {
                routes << id + " " + (route.get_bool("resume") ? "resume" : "fresh") + " " + route.get_text("tab");
                // Comes after the log line, so a refused attempt still shows in routes, and before
                // the hiding, so the screen in front stays there.
                if (refuse.contains(id)) return;
                // Stands in for the single-screen layout: everything but the new screen and the
                // panes of a pair goes.
                for (auto it = panels.begin(); it != panels.end(); ++it)
                    if (it.key() != id && it.key() != pair_a && it.key() != pair_b) it.value()->hide();
                panels[id]->show();
            });
        }
    }
    // Hides a panel in three steps: its context is noted while it is still up, and the suspend
    // comes once it is hidden. The openers hide panels without these steps, so only screens hidden
    // here get a suspend hook.
    void hide(const QString& id)
    {
        reg.note_context(id);
        panels[id]->hide();
        reg.suspend(id);
    }
    // Opens and, as the root node does on a show, retains.
    bool show(const QString& id, const Dict& params = {})
    {
        const bool ok = reg.open(id, params);
        // Looks at what is in front, not at ok, so a refused screen is not retained.
        if (reg.in_front(id)) reg.retain(id);
        return ok;
    }
    QStringList history_ids() const
    {
        QStringList out;
        for (const Var& e : reg.history()) out << e.get_text("id");
        return out;
    }
};

}  // namespace

class WorkspaceRegistryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rule depends on the order: fitting may take market at its side, but market may not take
    // fitting. A screen never pairs with itself, and an unknown id on either side is refused.
    void pair_rule_data()
    {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("side");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("fitting, market") << "fitting" << "market" << true;
        QTest::newRow("market, fitting") << "market" << "fitting" << false;
        QTest::newRow("quests, quests") << "quests" << "quests" << false;
        QTest::newRow("settings, quests") << "settings" << "quests" << false;
        QTest::newRow("journal, quests") << "journal" << "quests" << true;
        QTest::newRow("quests, journal") << "quests" << "journal" << false;
        QTest::newRow("industry, market") << "industry" << "market" << true;
        QTest::newRow("charter, help") << "charter" << "help" << true;
        QTest::newRow("fleets, market") << "fleets" << "market" << false;
        QTest::newRow("unknown main") << "nowhere" << "quests" << false;
        QTest::newRow("unknown side") << "fitting" << "nowhere" << false;
    }
    void pair_rule()
    {
        QFETCH(QString, main);
        QFETCH(QString, side);
        QFETCH(bool, allowed);
        QCOMPARE(WorkspaceRegistry::pair_allowed(main, side), allowed);
    }

    void lookups()
    {
        QCOMPARE(WorkspaceRegistry::listed("rail"), QStringList({"fitting", "fleets", "market", "industry", "charter",
                                                                  "quests", "skills", "journal", "help", "settings"}));
        QCOMPARE(WorkspaceRegistry::listed("menu"), QStringList({"settings", "quests", "journal", "fitting",
                                                                  "industry", "market", "charter", "fleets", "help"}));
        QCOMPARE(WorkspaceRegistry::listed("nav"), QStringList({"fitting", "industry", "market", "charter"}));
        QCOMPARE(WorkspaceRegistry::listed("shelf"), QStringList());
        // Menu indices count from 0 in the order of the menu list above: its nine entries take 0
        // to 8, and 9 gives an empty string.
        QCOMPARE(WorkspaceRegistry::menu_id(0), QString("settings"));
        QCOMPARE(WorkspaceRegistry::menu_id(8), QString("help"));
        QCOMPARE(WorkspaceRegistry::menu_id(9), QString());
        QCOMPARE(WorkspaceRegistry::id_of_key(""), QString());
        QCOMPARE(WorkspaceRegistry::id_of_key("passives"), QString("skills"));
        QCOMPARE(WorkspaceRegistry::id_of_key("palette"), QString());
        QVERIFY(!WorkspaceRegistry::workspace_keys().contains("help"));
        // passives resolves to skills through id_of_key, but is not listed among the workspace
        // keys.
        QVERIFY(!WorkspaceRegistry::workspace_keys().contains("passives"));
        QVERIFY(WorkspaceRegistry::record("nowhere").empty());
        QCOMPARE(WorkspaceRegistry::record("charter").get_text("nav_effect").isEmpty(), false);
        // A record without the effect lacks the key itself, so contains can tell the two apart.
        QVERIFY(!WorkspaceRegistry::record("market").contains("nav_effect"));
    }

    // Every record that names an icon finds it in the kit's set, drawn as named.
    void every_record_has_its_icon()
    {
        for (const WorkspaceRegistry::Record& r : WorkspaceRegistry::table())
            QVERIFY2(r.icon.isEmpty() || !Kit::icon(r.icon).isNull(), qPrintable(r.id + QStringLiteral(": ") + r.icon));
    }

    // An empty string is dropped but false is kept, as group and own show. The filter is reduced
    // as well: kind stays, class goes, and a filter with nothing left is omitted, so the last case
    // gives an empty context.
    void context_keeps_only_screen_keys()
    {
        const Dict c = WorkspaceRegistry::context_of(
            Dict{{"toggle", true}, {"tab", "log"}, {"group", ""}, {"own", false}, {"ship", 7},
                 {"filter", Dict{{"kind", "copy"}, {"class", 3}}}, {"via", "rail"}});
        QCOMPARE(c, (Dict{{"tab", "log"}, {"filter", Dict{{"kind", "copy"}}}, {"own", false}}));
        QVERIFY(WorkspaceRegistry::context_of(Dict{{"filter", Dict{{"class", 3}}}}).empty());
    }

    void open_answers_what_stands_in_front()
    {
        Rig r;
        QVERIFY(r.show("journal"));
        QVERIFY(r.reg.in_front("journal"));
        QCOMPARE(r.reg.id_of(r.panels["journal"]), QString("journal"));
        QCOMPARE(r.reg.id_of(&r.parent), QString());
        // An opener that refuses to show leaves no history, no recent entry, and answers false.
        r.refuse.insert("stash");
        QVERIFY(!r.show("stash", Dict{{"tab", "weapons"}}));
        // journal was never hidden, since the refusing opener returns first, and it is still the
        // only recent screen and history entry.
        QCOMPARE(r.reg.recents(), QStringList({"journal"}));
        QCOMPARE(r.history_ids(), QStringList({"journal"}));
        // trace has no opener.
        QVERIFY(!r.reg.open("trace"));
        QVERIFY(!r.reg.in_front("nowhere"));
        // Toggling a screen in front closes it and answers false.
        QVERIFY(!r.reg.open("journal", Dict{{"toggle", true}}));
        QVERIFY(!r.reg.in_front("journal"));
        // Without panel_of nothing is ever in front, so open cannot claim success.
        r.reg.panel_of = nullptr;
        // The market opener does run and shows its panel, but the answer comes from panel_of, not
        // from the opener.
        QVERIFY(!r.reg.open("market"));
    }

    void resume_or_rebuild()
    {
        Rig r;
        r.show("journal", Dict{{"tab", "log"}});
        // Stands for a tab switched inside the screen after it was opened with log.
        r.panels["journal"]->shows = Dict{{"tab", "trade"}};
        r.hide("journal");
        r.show("market");
        // The noted context is what the screen showed when it was hidden, trade, not the log it
        // was opened with.
        QCOMPARE(r.reg.mount_context("journal"), (Dict{{"tab", "trade"}}));
        // Drops the routes of the setup, so the list compared below starts with the return to
        // journal.
        r.routes.clear();
        r.show("journal");
        r.show("market");
        r.show("journal", Dict{{"tab", "alerts"}});
        r.show("journal", Dict{{"fresh", true}});
        // Without context a retained hidden screen resumes; a tab rebuilds it; in front it is
        // rebuilt again (to switch its tab); fresh never resumes.
        QCOMPARE(r.routes, QStringList({"journal resume ", "market resume ", "journal fresh alerts", "journal fresh "}));
    }

    // Both rows show the same seven screens. Six stay retained on the desktop and three on a
    // phone, listed from the oldest to the newest.
    void retention_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("desktop") << false
                                 << QStringList({"market", "fitting", "help", "fleets", "charter", "industry"});
        QTest::newRow("phone") << true << QStringList({"fleets", "charter", "industry"});
    }
    void retention()
    {
        QFETCH(bool, phone);
        QFETCH(QStringList, kept);
        Rig r;
        r.phone = phone;
        for (const QString& id : {"journal", "market", "fitting", "help", "fleets", "charter", "industry"}) r.show(id);
        QCOMPARE(r.reg.retained(), kept);
        // Released once and never suspended, as it was hidden by the next opener and not through
        // Rig::hide.
        QCOMPARE(r.panels["journal"]->hooks, QStringList({"release"}));
        // These three are never retained, even when asked for directly.
        for (const QString& id : {"merchant", "loot", "inspect"}) {
            r.reg.retain(id);
            QVERIFY(!r.reg.retains(id));
        }
    }

    // Eight screens are shown against a limit of six. The pair is the oldest, so without
    // protection it would go first; instead journal is released and both panes stay.
    void trimming_spares_the_pair()
    {
        Rig r;
        r.show("fitting");
        r.show("market");
        r.pair_a = "fitting";
        r.pair_b = "market";
        for (const QString& id : {"journal", "help", "fleets", "charter", "industry", "quests"}) r.show(id);
        QCOMPARE(r.reg.retained().size(), 6);
        QVERIFY(r.reg.retains("fitting") && r.reg.retains("market"));
        QVERIFY(r.panels["journal"]->hooks.contains("release"));
        // Every retained screen protected: trimming stops over the limit.
        r.phone = true;
        r.reg.protect_retained = [](const QString&) { return true; };
        r.reg.trim_retained();
        QCOMPARE(r.reg.retained().size(), 6);
    }

    void suspend_only_retained()
    {
        Rig r;
        r.show("market");
        r.hide("market");
        // Opened through the registry directly, so it is not retained and its suspend reaches no
        // hook.
        r.reg.open("inspect", Dict{{"ship", "s1"}});
        r.hide("inspect");
        QCOMPARE(r.panels["market"]->hooks, QStringList({"suspend"}));
        QVERIFY(r.panels["inspect"]->hooks.isEmpty());
    }

    void pair_panes_focus_before_closing()
    {
        Rig r;
        r.show("fitting");
        // Shown without its opener, which would hide fitting as long as no pair is set.
        r.panels["market"]->show();
        r.reg.retain("market");
        r.pair_a = "fitting";
        r.pair_b = "market";
        r.focused = "fitting";
        QVERIFY(r.reg.in_front("fitting") && r.reg.in_front("market"));
        // The unfocused pane is focused by a toggle or a close; the next one closes it.
        QVERIFY(!r.reg.open("market", Dict{{"toggle", true}}));
        QCOMPARE(r.focused, QString("market"));
        QVERIFY(r.reg.in_front("market"));
        r.reg.close("market");
        QVERIFY(!r.reg.in_front("market"));
    }

    void history_walks()
    {
        Rig r;
        // Attached before the first visit so that it sees each move of the cursor.
        QSignalSpy moved(&r.reg, &WorkspaceRegistry::history_position_changed);
        r.show("journal");
        r.show("market");
        r.show("fitting");
        QVERIFY(r.reg.walk_history(-1));
        QCOMPARE(r.reg.history_position(), 1);
        QVERIFY(r.reg.in_front("market"));
        QVERIFY(r.reg.walk_history(1));
        // Walking moves only the cursor: going back to market and forward to fitting leaves the
        // three entries as they were.
        QCOMPARE(r.history_ids(), QStringList({"journal", "market", "fitting"}));
        QVERIFY(r.reg.walk_history(-1));
        // A visit from the middle cuts off what lay ahead: with the cursor on market, help
        // replaces fitting.
        r.show("help");
        QCOMPARE(r.history_ids(), QStringList({"journal", "market", "help"}));
        QVERIFY(!r.reg.walk_history(1));
        // A step beyond the start is refused, not clamped to the first entry.
        QVERIFY(!r.reg.walk_history(-5));
        // A walk whose screen refuses to show leaves the cursor where it was.
        r.refuse.insert("market");
        QVERIFY(!r.reg.walk_history(-1));
        QCOMPARE(r.reg.history_position(), 2);
        // The latest signal carries position 2 too, so listeners agree with the cursor after the
        // failed walk.
        const QList<QVariant> last = moved.last();
        QCOMPARE(last.at(0).toInt(), 2);
        QCOMPARE(last.at(1).toBool(), true);
    }

    // The same screen with the same context still announces history_changed once, but neither the
    // entry count nor the position changes.
    void a_repeat_visit_adds_no_entry()
    {
        Rig r;
        r.show("journal", Dict{{"tab", "log"}});
        QSignalSpy changed(&r.reg, &WorkspaceRegistry::history_changed);
        QSignalSpy moved(&r.reg, &WorkspaceRegistry::history_position_changed);
        r.show("journal", Dict{{"tab", "log"}});
        QCOMPARE(r.reg.history().size(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(moved.size(), 0);
    }

    // Positions number the visits and are not list indices. Of 33 visits, numbered 0 to 32, the
    // first is dropped at the limit of 32, so the newest entry has position 32 and the oldest one
    // left has position 1.
    void history_limit_and_back_entries()
    {
        Rig r;
        for (int i = 0; i < 33; ++i) r.show(i % 2 ? "market" : "journal");
        QCOMPARE(r.reg.history().size(), 32);
        QCOMPARE(r.reg.history_position(), 32);
        const Array back = r.reg.back_entries();
        QCOMPARE(back.size(), 5);
        // Back entries run from the nearest to the farthest, five at most: from 32 they are 31
        // down to 27.
        QCOMPARE(back.first().get_int("position"), 31);
        QCOMPARE(back.last().get_int("position"), 27);
        QCOMPARE(r.reg.recents(), QStringList({"journal", "market"}));
        QVERIFY(r.reg.visit_history_position(1));
        QCOMPARE(r.reg.history_position(), 1);
        // Position 1 is the oldest entry left, so nothing lies behind it.
        QVERIFY(r.reg.back_entries().isEmpty());
    }

    // Six visits with room for five, newest first: journal falls out and can no longer be opened
    // as a recent screen.
    void recents_keep_five_and_replay()
    {
        Rig r;
        for (const QString& id : {"journal", "market", "fitting", "help", "fleets", "charter"}) r.show(id);
        QCOMPARE(r.reg.recents(), QStringList({"charter", "fleets", "help", "fitting", "market"}));
        QVERIFY(!r.reg.open_recent("journal"));
        r.routes.clear();
        QVERIFY(r.reg.open_recent("market"));
        // market is still retained, so the replay resumes it instead of rebuilding it.
        QCOMPARE(r.routes, QStringList({"market resume "}));
    }

    // Ending a session clears the retained list, history and recents and puts the position at -1.
    // A second end must do no harm: history is already empty, so no further history_changed is
    // sent.
    void end_session_twice()
    {
        Rig r;
        r.show("journal");
        r.show("market");
        QSignalSpy changed(&r.reg, &WorkspaceRegistry::history_changed);
        r.reg.end_session();
        QVERIFY(r.reg.retained().isEmpty());
        QVERIFY(r.reg.history().isEmpty() && r.reg.recents().isEmpty());
        QCOMPARE(r.reg.history_position(), -1);
        QCOMPARE(changed.size(), 1);
        r.reg.end_session();
        QCOMPARE(changed.size(), 1);
        // The second end reaches journal although nothing is retained by then, so the hook does
        // not depend on the retained list.
        QCOMPARE(r.panels["journal"]->hooks.count("end"), 2);
        QVERIFY(r.panels["journal"]->hooks.contains("release"));
    }

    // With new_look answering false a screen still opens and stands in front, but it is neither
    // retained nor entered in the history.
    void classic_look_keeps_nothing()
    {
        Rig r;
        r.reg.new_look = [] { return false; };
        QVERIFY(r.show("journal"));
        QVERIFY(!r.reg.retains("journal"));
        QVERIFY(r.reg.history().isEmpty());
    }
};

QTEST_MAIN(WorkspaceRegistryTest)
#include "workspace_registry_test.moc"
