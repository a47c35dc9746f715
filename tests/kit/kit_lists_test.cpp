// The list filter (picks, saved picks, holding) and the kit's tab strips (pill drive, tab
// sound, content fade, size steps).
#include "engine/build.h"
#include "engine/config_file.h"
#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_picker.h"
#include "kit/kit_tabs.h"
#include "kit/platform.h"
#include "kit/sound_sink.h"
#include "kit/tip_tabs.h"
#include "kit/kit.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using engine::Array;
using engine::Var;

namespace {

// The tests pick menu rows by number, so the order here matters. Row 0 is the "Any" entry, row 1
// is weapon, row 2 is hull. With hull picked, row 2 of the second menu is shield.
Array modules()
{
    return {KitListFilter::entry("weapon", "Weapons", {Var(Array{"weapon", "Weapon"}), Var(Array{"miner", "Mining laser"})}),
            KitListFilter::entry("hull", "Hull fittings", {Var(Array{"armor", "Armor"}), Var(Array{"shield", "Shield"})})};
}

// These categories have no subcategories and share no key with modules(). A swap to them therefore
// leaves a hull or weapon pick without a match.
Array ores() { return {KitListFilter::entry("ore", "Ore"), KitListFilter::entry("volatiles", "Volatiles")}; }

// Reads the rows from top to bottom, the "Any" row included, so a compare checks wording and order
// together.
QStringList items(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Gives what follows the first ": " and keeps later ones. "Subcategory: Shield. Shows one kind"
// becomes "Shield. Shows one kind". A text without ": " gives an empty string.
QString effect_of(const QString& tooltip) { return tooltip.section(QStringLiteral(": "), 1); }

// The guarding panel of a filter: one of the program's own widget classes.
class Panel : public QWidget {
    Q_OBJECT
};

// Keeps the kinds in the order they came. Comparing the whole list catches an extra sound as well
// as a missing one.
class RecordingSound : public QObject, public SoundSink {
public:
    QStringList played;
    void ui(const QString& kind) override { played << kind; }
    bool workspace_ui(const QString&) override { return false; }
};

}  // namespace

// The test functions share one folder but use different file names, so a pick stored by one is not
// read by another. use() opens a settings object, and cleanup() drops it after the test's own
// filters have gone out of scope.
class KitListsTest : public QObject {
    Q_OBJECT
private:
    // Declared before settings_, so it is destroyed after it. The folder is still there if the
    // settings write on their way out.
    QTemporaryDir dir_;
    std::unique_ptr<engine::Settings> settings_;
    // Only builds the path. The file does not exist until something writes it, which some tests
    // rely on.
    QString cfg(const QString& name) { return dir_.filePath(name); }
    // The run's settings over a file of the test folder, read afresh as at a start.
    engine::Settings& use(const QString& name)
    {
        // Must come before make_unique. A plain assignment would build the new object while the
        // old one still lived, and on the same path it would read the file before the last values
        // were in it.
        settings_.reset();  // writes what waits
        settings_ = std::make_unique<engine::Settings>(cfg(name));
        // The pointer is lent, as settings_ stays the owner. The reference returned below is good
        // until the next use() or cleanup().
        engine::Settings::install(settings_.get());
        return *settings_;
    }

private Q_SLOTS:
    // Runs before each test function. Arguments set by a test that stopped at a failed check do
    // not reach the next one.
    void init() { Platform::set_user_args(QStringList{}); }
    void cleanup() { settings_.reset(); }

    void menus_picks_and_texts()
    {
        use("picks.cfg");
        KitListFilter f;
        // The third argument is the noun the texts use, as in "No modules yet." further down.
        f.setup("fitting_stash", modules(), "modules");
        QCOMPARE(items(f.cat_pick), (QStringList{"Any group", "Weapons", "Hull fittings"}));
        // With no category picked, the second menu lists the subcategories of both categories, in
        // taxonomy order.
        QCOMPARE(items(f.sub_pick), (QStringList{"Any kind", "Weapon", "Mining laser", "Armor", "Shield"}));
        QCOMPARE(f.cat_pick->currentText(), QString("Any group"));
        QCOMPARE(f.sub_pick->currentText(), QString("Any kind"));
        QVERIFY(effect_of(f.cat_pick->toolTip()).startsWith("Any group."));
        QVERIFY(effect_of(f.sub_pick->toolTip()).startsWith("Any kind."));
        QCOMPARE(f.empty_text(), QString("No modules yet."));
        QCOMPARE(f.objectName(), QString("ListFilter"));
        QCOMPARE(f.cat_pick->focusPolicy(), Qt::NoFocus);

        QSignalSpy changed(&f, &KitListFilter::changed);
        QSignalSpy shown(&f, &KitListFilter::shown);
        // Qt sends activated for a user's choice and not for a change made in code, so emitting it
        // stands for a player's pick. Row 2 is "Hull fittings".
        Q_EMIT f.cat_pick->activated(2);
        QCOMPARE(items(f.sub_pick), (QStringList{"Any kind", "Armor", "Shield"}));
        // takeFirst() also empties the spy, so the next compare sees only the signal of the next
        // pick.
        QCOMPARE(changed.takeFirst(), (QVariantList{"hull", "all"}));
        QCOMPARE(shown.size(), 1);
        // The row number counts in the narrowed menu, where 2 is Shield. In the full menu of
        // before, row 2 was "Mining laser".
        Q_EMIT f.sub_pick->activated(2);
        QCOMPARE(changed.takeFirst(), (QVariantList{"hull", "shield"}));
        QCOMPARE(shown.size(), 1);  // a subcategory pick only reports changed

        // With both levels picked, an item must match both. Right category with wrong kind, wrong
        // category with right kind, and an item without a kind are refused below.
        QVERIFY(f.keeps("hull", "shield"));
        QVERIFY(!f.keeps("hull", "armor"));
        QVERIFY(!f.keeps("weapon", "shield"));
        QVERIFY(!f.keeps("hull"));
        // The text names both picks and the two menus to widen. With only a category picked, as
        // tested further down, it names "Any group" alone.
        QCOMPARE(f.empty_text(), QString("No modules in Hull fittings > Shield. Choose Any group and Any kind to see every one."));
        QVERIFY(effect_of(f.cat_pick->toolTip()).startsWith("Hull fittings."));
        QVERIFY(effect_of(f.sub_pick->toolTip()).startsWith("Shield."));
        QCOMPARE(f.sub_pick->toolTip(), QString("Subcategory: Shield. Shows one kind of modules in Hull fittings."));

        // The scope sentence is read when the tooltips are built. pick() is called again with the
        // pick that already stands, and the new sentence then shows at the end of both.
        f.scope = "Only fitted ships count.";
        f.pick("hull", "shield");
        QVERIFY(f.cat_pick->toolTip().endsWith(" Only fitted ships count."));
        QVERIFY(f.sub_pick->toolTip().endsWith(" Only fitted ships count."));

        Q_EMIT f.sub_pick->activated(99);  // out of range counts as all
        QCOMPARE(f.subcategory, QString("all"));
        QCOMPARE(f.empty_text(), QString("No modules in Hull fittings. Choose Any group to see every one."));

        // Two menus of 97 take 194 of the 200 pixels and leave 6 for the rest of the row, so the
        // size hint can stay within 200.
        f.set_narrow(200);
        QCOMPARE(f.cat_pick->minimumWidth(), 97);
        QCOMPARE(f.sub_pick->minimumWidth(), 97);
        QVERIFY(f.minimumSizeHint().width() <= 200);
        // Zero ends the narrow form, and the menus get their usual least width of 118 back.
        f.set_narrow(0);
        QCOMPARE(f.cat_pick->minimumWidth(), 118);
        QCOMPARE(f.narrow, 0.0);
    }

    void unchanged_taxonomy_leaves_menus_alone()
    {
        use("untouched.cfg");
        KitListFilter f;
        f.setup("x", modules());
        // One counter serves both menus: a reset of the category model or removed rows in the
        // subcategory model would raise it.
        int resets = 0;
        connect(f.cat_pick->model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
        connect(f.sub_pick->model(), &QAbstractItemModel::rowsRemoved, [&resets] { ++resets; });
        // modules() builds a new list on this call, so the filter has to compare the content to
        // see that nothing changed.
        f.set_taxonomy(modules());
        QCOMPARE(resets, 0);
        // Bad rows are skipped, the first row with a key wins.
        Array messy = modules();
        // Adds a text, a row with one item and a second row with the key "hull". The menu below
        // still has three rows, and "Hull fittings" keeps its title.
        messy << Var("not a row") << Var(Array{"lonely"}) << KitListFilter::entry("hull", "Second hull");
        f.set_taxonomy(messy);
        QCOMPARE(items(f.cat_pick), (QStringList{"Any group", "Weapons", "Hull fittings"}));
    }

    void saved_picks_keep_other_sections_and_follow_tabs()
    {
        const QString path = cfg("settings.cfg");
        {
            // Fills the file with values of other owners first, one of them in the same "ui"
            // section the filter writes to. They must still be there after the filter has saved
            // its pick.
            engine::ConfigFile file(path);
            file.set("login", "name", Var("Vela"));
            file.set("ui", "news_seen", Var(3));
            file.set("keys", "move", Var("M"));
            QVERIFY(file.save());
        }
        {
            use("settings.cfg");
            KitListFilter f;
            f.setup("market", modules(), "item types", "browse");
            // The key is made from the filter's name and its tab, so two tabs of one screen keep
            // separate picks.
            QCOMPARE(f.store_key(), QString("list_filter_market_browse"));
            f.pick("hull", "shield");  // the owner's pick is not saved
            // Hull and shield are already shown through the owner's pick. Choosing the same rows
            // in the menus must still store them.
            Q_EMIT f.cat_pick->activated(2);
            Q_EMIT f.sub_pick->activated(2);
            // Writes at once, because the checks after this block read the file from disk.
            QVERIFY(settings_->flush());
        }
        engine::ConfigFile file(path);
        QVERIFY(file.load());
        QCOMPARE(file.get("login", "name").to_text(), QString("Vela"));
        QCOMPARE(file.get("ui", "news_seen").to_int(), 3);
        QCOMPARE(file.get("keys", "move").to_text(), QString("M"));
        // A pick is stored as a list of two keys, category first.
        QCOMPARE(file.get("ui", "list_filter_market_browse"), Var(Array{"hull", "shield"}));

        // Opens the same file again as a new start would, so the pick seen by the next filter has
        // come from disk.
        use("settings.cfg");
        KitListFilter g;
        g.setup("market", modules(), "item types", "browse");
        QCOMPARE(g.category, QString("hull"));
        QCOMPARE(g.subcategory, QString("shield"));
        // The "mine" tab has no stored pick, so the filter goes idle there. Going back to "browse"
        // brings hull and shield again.
        g.set_tab("mine", modules());
        QVERIFY(!g.active());
        g.set_tab("browse", modules());
        QCOMPARE(g.wanted(), (QStringList{"hull", "shield"}));
        QCOMPARE(g.subcategory, QString("shield"));

        KitListFilter r;
        // The pick handed to resume() wins over the stored one: the file says shield, and the
        // filter shows armor.
        r.resume("market", modules(), "item types", {"hull", "armor"}, "browse");
        QCOMPARE(r.category, QString("hull"));
        QCOMPARE(r.subcategory, QString("armor"));
    }

    void owners_pick_is_shown_not_saved_nor_reported()
    {
        const QString path = cfg("owner.cfg");
        {
            use("owner.cfg");
            KitListFilter f;
            f.setup("stash", modules(), "modules");
            // The spy is set up after setup() and before pick(), so it counts only what the
            // owner's pick would report.
            QSignalSpy changed(&f, &KitListFilter::changed);
            f.pick("hull", "shield");
            QCOMPARE(f.cat_pick->currentText(), QString("Hull fittings"));
            QCOMPARE(f.sub_pick->currentText(), QString("Shield"));
            QVERIFY(f.keeps("hull", "shield"));
            QCOMPARE(changed.size(), 0);
            // Nothing waiting means that dropping the settings at the end of this test cannot
            // write the pick either.
            QVERIFY(!settings_->pending());
        }
        engine::ConfigFile file(path);
        // The result is not checked, since the file need not exist when nothing was stored. The
        // missing value then reads as null.
        file.load();
        QVERIFY(file.get("ui", "list_filter_stash").is_null());
        use("owner.cfg");
        KitListFilter g;
        g.setup("stash", modules(), "modules");
        QVERIFY(!g.active());
    }

    void wanted_pick_survives_taxonomy_changes()
    {
        use("fallback.cfg");
        KitListFilter f;
        // The last argument is the pick to start with when nothing is stored. The empty tab leaves
        // the key without a tab part.
        f.setup("industry_materials", modules(), "materials", "", {"weapon", "miner"});
        QCOMPARE(f.category, QString("weapon"));
        QCOMPARE(f.subcategory, QString("miner"));
        // Neither weapon nor miner exists among the ores, so the filter shows everything. It keeps
        // the wish, though, and the return of modules() below brings weapon and miner back with no
        // new pick.
        f.set_taxonomy(ores());
        QCOMPARE(f.category, QString("all"));
        QCOMPARE(f.subcategory, QString("all"));
        QCOMPARE(items(f.sub_pick), QStringList{"Any kind"});
        // Only the "Any kind" row is left, so there is nothing to choose and the menu is switched
        // off.
        QVERIFY(!f.sub_pick->isEnabled());
        QCOMPARE(effect_of(f.sub_pick->toolTip()), QString("Any kind. This list has no smaller groups here."));
        f.set_taxonomy(modules());
        QCOMPARE(f.category, QString("weapon"));
        QCOMPARE(f.subcategory, QString("miner"));
        // Succeeds with nothing to write, and creates no file. The starting pick and the fallback
        // to "all" were not the player's.
        QVERIFY(settings_->flush());
        QVERIFY(!QFile::exists(cfg("fallback.cfg")));  // nothing saved without a player's pick
    }

    void stored_values_of_the_wrong_shape_are_ignored_data()
    {
        QTest::addColumn<QString>("text");
        // The stored texts name hull where they name a category, while the test starts from
        // weapon. A value taken by mistake would show up in the compare.
        QTest::newRow("not a list") << R"("hull")";
        QTest::newRow("one item") << R"(["hull"])";
        QTest::newRow("a dictionary") << R"({"a":1})";
    }
    void stored_values_of_the_wrong_shape_are_ignored()
    {
        QFETCH(QString, text);
        const QString path = cfg("shape.cfg");
        QFile out(path);
        // The rows of the data table share this path, so the text of the row before has to be cut
        // off.
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QStringLiteral("[ui]\nlist_filter_fleets=%1\n").arg(text).toUtf8());
        // Closing pushes the buffered text to disk. Settings opened before that could find an
        // empty file.
        out.close();
        use("shape.cfg");
        KitListFilter f;
        // The starting pick has only a category, and the filter fills the missing second part with
        // "all".
        f.setup("fleets", modules(), "ships", "", {"weapon"});
        QCOMPARE(f.wanted(), (QStringList{"weapon", "all"}));
    }

    void outside_keys_never_shape_the_file()
    {
        const QString path = cfg("escape.cfg");
        use("escape.cfg");
        KitListFilter f;
        // Written as it is, this tab name would end its line and open a [login] section holding a
        // key of its own.
        f.setup("stash", modules(), "items", "tab=1\n[login]\nname");
        // The characters that could break the line are written as percent codes: "=" as %3D, the
        // line break as %0A, the brackets as %5B and %5D.
        QCOMPARE(f.store_key(), QString("list_filter_stash_tab%3D1%0A%5Blogin%5D%0Aname"));
        Q_EMIT f.cat_pick->activated(1);
        QVERIFY(settings_->flush());
        engine::ConfigFile file(path);
        QVERIFY(file.load());
        // One section with one key proves that the tab name stayed inside the key when the file
        // was read back.
        QCOMPARE(file.sections(), QStringList{"ui"});
        QCOMPARE(file.keys("ui"), QStringList{f.store_key()});
        // Plain letters, digits, "-" and "_" stay as they are. The letter ü is two bytes in UTF-8,
        // so it gives two codes, C3 and BC.
        QCOMPARE(KitListFilter::_safe_key("Grün-1_a"), QString("Gr%C3%BCn-1_a"));
    }

    void unreadable_file_is_left_whole()
    {
        const QString path = cfg("a_folder.cfg");
        // A folder at this path cannot be opened as a file for anyone, so the load fails without
        // any play with access rights.
        QVERIFY(QDir().mkpath(path));  // exists, but is no file
        use("a_folder.cfg");
        QVERIFY(settings_->load_failed());
        KitListFilter f;
        f.setup("fleets", modules(), "ships", "", {"hull"});
        QCOMPARE(f.category, QString("hull"));
        // The pick still works in memory for this run, though it has nowhere to be stored.
        Q_EMIT f.cat_pick->activated(1);
        QCOMPARE(f.category, QString("weapon"));
        QVERIFY(settings_->flush());  // nothing waits: the failed file is not written
        QVERIFY(QFileInfo(path).isDir());
    }

    void self_test_runs_store_nothing_in_the_default_file()
    {
        if (!engine::dev_build()) QSKIP("development builds only");
        // The arguments must be in place before the filter is set up, because setup() is where a
        // stored pick would be read.
        Platform::set_user_args(QStringList{"--self-test"});
        QVERIFY(KitListFilter::no_store());
        engine::Settings& settings = use("self_test.cfg");
        // Puts a pick in the store by hand, different from the one made below. The test can then
        // see both a read and a write that should not happen.
        settings.set_value("ui", "list_filter_fleets", Var(Array{"hull", "all"}));
        QVERIFY(settings.flush());
        KitListFilter f;
        f.setup("fleets", modules(), "ships");
        QCOMPARE(f.category, QString("all"));  // the stored pick is not read
        Q_EMIT f.cat_pick->activated(1);
        QCOMPARE(f.category, QString("weapon"));
        QCOMPARE(settings.value("ui", "list_filter_fleets"), Var(Array{"hull", "all"}));  // nor replaced
        QVERIFY(!settings.pending());
        // A "--shot-market" run counts as one without a store too. With the arguments cleared the
        // store is in use again.
        Platform::set_user_args(QStringList{"--shot-market"});
        QVERIFY(KitListFilter::no_store());
        Platform::set_user_args(QStringList{});
        QVERIFY(!KitListFilter::no_store());
    }

    void typing_or_an_open_menu_holds_a_new_taxonomy()
    {
        use("hold.cfg");
        Panel panel;
        auto* lay = new QVBoxLayout(&panel);
        auto* field = new QLineEdit(&panel);
        lay->addWidget(field);
        KitListFilter* f = Kit::list_filter("workbench", modules(), "modules", &panel);
        QCOMPARE(f->guarding_panel(), &panel);
        panel.show();
        // A field can hold the keyboard focus only in the active window, and the focus may arrive
        // a little later. That is why the checks below wait for it.
        QApplication::setActiveWindow(&panel);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(f->held());
        // The new list is handed over while the field has the focus. The filter keeps it aside and
        // applies it in the frame after the focus has gone.
        f->set_taxonomy(ores());
        QCOMPARE(items(f->cat_pick).size(), 3);  // held: the menus stay
        field->clearFocus();
        engine::FrameLoop::instance().run_frame(0.016);
        QCOMPARE(items(f->cat_pick), (QStringList{"Any group", "Ore", "Volatiles"}));

        // Picking releases the typing field.
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // The menus take no focus themselves, so a click on one would leave the field focused. The
        // filter has to release it, or the hold would last on.
        Q_EMIT f->cat_pick->activated(1);
        QVERIFY(!field->hasFocus());

        // An open menu holds too; closing it retries at the end of the frame.
        f->cat_pick->showPopup();
        QVERIFY(f->held());
        f->set_taxonomy(modules());
        QCOMPARE(items(f->cat_pick).size(), 3);
        // Both lists give three rows, so the text of row 1 tells which of them is shown.
        QCOMPARE(items(f->cat_pick)[1], QString("Ore"));
        f->cat_pick->hidePopup();
        // Closing the menu alone changes nothing yet. The waiting list goes in when the next frame
        // runs.
        QCOMPARE(items(f->cat_pick)[1], QString("Ore"));
        engine::FrameLoop::instance().run_frame(0.016);
        QCOMPARE(items(f->cat_pick)[1], QString("Weapons"));
    }

    // ---- tab strips ----

    void strips_and_steps()
    {
        // There are two tabs and one tip, so the second tab simply has no tooltip.
        TipTabs* main = Kit::tabs({"Browse", "Mine"}, {Kit::tip("Browse", "lists item types.")});
        QCOMPARE(main->count(), 2);
        QCOMPARE(main->tabToolTip(0), QString("Browse: lists item types."));
        QCOMPARE(main->tabToolTip(1), QString());
        QCOMPARE(main->font().pixelSize(), 13);
        QVERIFY(engine::Groups::in_group(main, Kit::TAB_ROWS));
        KitTabs* drive = KitTabs::of(main);
        QVERIFY(drive && drive->owns());
        QCOMPARE(main->own_tab_box("tab_unselected")->content_margins(), QMarginsF(10, 4, 10, 4));
        Kit::_tab_step(main, 9);  // held within the steps
        // Step 9 became 3, the last one. From step 0 to 3 the font goes from 13 to 11 and the side
        // margins from 10 to 5, while the top and bottom stay at 4.
        QCOMPARE(main->property("kit_tab_step").toInt(), 3);
        QCOMPARE(main->font().pixelSize(), 11);
        QCOMPARE(main->own_tab_box("tab_selected")->content_margins(), QMarginsF(5, 4, 5, 4));

        TipTabs* sub = Kit::sub_tabs({"Orders", "History"});
        // A secondary strip shows its titles in capitals, so code that looks up a tab by its text
        // must expect that.
        QCOMPARE(sub->tabText(1), QString("HISTORY"));
        QCOMPARE(sub->font().pixelSize(), 11);
        QCOMPARE(sub->tab_colour("font_unselected_color"), QColor(Pal::NEW_DIM));
        QCOMPARE(sub->own_tab_box("tab_unselected")->content_margins(), QMarginsF(9, 3, 9, 3));

        // Phone sizes: 16 on a main strip at step 0, 14 on a secondary one.
        Kit::_phone_on = true;
        Kit::_tab_step(main, 0);
        Kit::_tab_step(sub, 0);
        QCOMPARE(main->font().pixelSize(), 16);
        QCOMPARE(sub->font().pixelSize(), 14);
        Kit::_phone_on = false;
        Kit::_tab_step(main, 0);
        QCOMPARE(main->font().pixelSize(), 13);
        // The two strips were made without a parent, so nothing else deletes them.
        delete main;
        delete sub;
    }

    void pill_follows_the_selected_tab()
    {
        // Answers "not headless" whatever platform runs the test. The empty value at the end takes
        // the override away for the tests that follow.
        Platform::set_headless_override(false);
        QWidget host;
        auto* col = new QVBoxLayout(&host);
        TipTabs* strip = Kit::tabs({"One", "Two", "Three"}, {}, &host);
        // No content is named for this strip. The fade below lands on this label, which follows
        // the strip in the column.
        auto* below = new QLabel("content", &host);
        col->addWidget(below);
        host.resize(400, 120);
        KitTabs* drive = KitTabs::of(strip);

        // Hidden: the pill jumps and nothing fades.
        strip->setCurrentIndex(1);
        QVERIFY(!drive->sliding());
        QCOMPARE(drive->rect(), QRectF(strip->tabRect(1)));

        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        strip->repaint();
        strip->setCurrentIndex(2);
        QVERIFY(drive->sliding());
        QCOMPARE(drive->rect(), QRectF(strip->tabRect(1)));  // starts where the pill stands
        engine::FrameLoop::instance().run_frame(0.016);      // the content fade starts at the frame's end
        auto* fx = qobject_cast<QGraphicsOpacityEffect*>(below->graphicsEffect());
        QVERIFY(fx);
        QCOMPARE(fx->opacity(), KitTabs::CONTENT_FROM);
        // With the frame above, at most STANDARD - 0.034 s have passed, so the pill still slides.
        // The next 0.06 s take it past the end even if that frame did not count.
        engine::FrameLoop::instance().advance(Kit::STANDARD - 0.05);
        QVERIFY(drive->sliding());
        QVERIFY(below->graphicsEffect() == nullptr);  // the content fade is the shorter
        engine::FrameLoop::instance().advance(0.06);
        QVERIFY(!drive->sliding());
        QCOMPARE(drive->rect(), QRectF(strip->tabRect(2)));
        {  // the pill is drawn under the selected tab only
            // Only the children are drawn, without the window's background, so the black fill
            // stays wherever no pill is painted. The bottom row of a tab is then light under the
            // selected one and black under the first.
            QImage img(strip->size(), QImage::Format_ARGB32);
            img.fill(Qt::black);
            strip->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
            const int y = strip->tabRect(2).bottom();
            QVERIFY(img.pixelColor(strip->tabRect(2).center().x(), y).lightness() > 150);
            QCOMPARE(img.pixelColor(strip->tabRect(0).center().x(), y).lightness(), 0);
        }

        // Reduced motion: no slide, a fade at the new tab.
        Kit::reduce_motion = true;
        strip->setCurrentIndex(0);
        QCOMPARE(drive->rect(), QRectF(strip->tabRect(0)));
        QCOMPARE(drive->opacity(), 0.0);
        engine::FrameLoop::instance().advance(Kit::QUICK + 0.02);
        QVERIFY(!drive->sliding());
        QCOMPARE(drive->opacity(), 1.0);
        Kit::reduce_motion = false;

        // Hover line: only on another enabled tab, only while the drive owns the look.
        drive->set_hover(0);
        // Tab 0 is the selected one here, so pointing at it shows no line.
        QVERIFY(!drive->hover_shown());
        drive->set_hover(1);
        QVERIFY(drive->hover_shown());
        strip->setTabEnabled(1, false);
        QVERIFY(!drive->hover_shown());
        strip->setTabEnabled(1, true);
        // A box set from outside takes the look away from the drive. It then has no target and
        // draws no hover line.
        strip->set_tab_box("tab_selected", Kit::_underline(4, 4));
        QVERIFY(!drive->owns());
        QVERIFY(!drive->hover_shown());
        QCOMPARE(drive->target(), QRectF());
        // restyle() changes the boxes and leaves the drive in charge. The hover on tab 1 was
        // remembered, so its line returns without another set_hover().
        KitTabs::restyle(strip, Kit::_underline(4, 4), Kit::_clear(4, 4));
        QVERIFY(drive->owns());
        QVERIFY(drive->hover_shown());
        Platform::set_headless_override(std::nullopt);
    }

    void named_content_fades_hidden_is_left_alone()
    {
        Platform::set_headless_override(false);
        QWidget host;
        auto* row = new QHBoxLayout(&host);
        TipTabs* strip = Kit::tabs({"A", "B"}, {}, &host);
        auto* far = new QLabel("far", &host);
        auto* hidden = new QLabel("hidden", &host);
        row->addWidget(far);
        row->addWidget(hidden);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Hidden only after the window is up, so the label is a hidden part of a visible window
        // when the fade starts.
        hidden->hide();
        KitTabs::set_content(strip, QList<QWidget*>{far, hidden});
        strip->setCurrentIndex(1);
        engine::FrameLoop::instance().run_frame(0.016);
        QVERIFY(qobject_cast<QGraphicsOpacityEffect*>(far->graphicsEffect()));
        QVERIFY(hidden->graphicsEffect() == nullptr);
        // A plain list of nodes serves as well; two quick changes restart from the low opacity.
        strip->setProperty("kit_tab_content", QVariantList{QVariant::fromValue<QObject*>(far)});
        // Lifts the opacity as if the first fade were nearly done. Only a real restart brings it
        // back to CONTENT_FROM for the compare below.
        qobject_cast<QGraphicsOpacityEffect*>(far->graphicsEffect())->setOpacity(0.9);
        strip->setCurrentIndex(0);
        engine::FrameLoop::instance().run_frame(0.016);
        QCOMPARE(qobject_cast<QGraphicsOpacityEffect*>(far->graphicsEffect())->opacity(), KitTabs::CONTENT_FROM);
        Platform::set_headless_override(std::nullopt);
    }

    void only_the_players_tab_change_sounds()
    {
        Platform::set_headless_override(false);
        RecordingSound sink;
        // The strip is never told about the sink. Its sounds come through the "sfx" group.
        engine::Groups::add(&sink, "sfx");
        QWidget host;
        new QVBoxLayout(&host);
        TipTabs* strip = Kit::tabs({"Alpha", "Beta"}, {}, &host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        strip->setCurrentIndex(1);
        QCOMPARE(sink.played, QStringList{});
        // A real click on the tab, unlike setCurrentIndex() before and after it, which changes the
        // tab in silence.
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
        QCOMPARE(strip->currentIndex(), 0);
        QCOMPARE(sink.played, QStringList{"toggle"});
        strip->setCurrentIndex(1);
        QCOMPARE(sink.played, QStringList{"toggle"});
        // The sink lives on the stack, so it has to leave the group before this function ends.
        // Otherwise the group would keep a pointer to a dead object.
        engine::Groups::remove(&sink, "sfx");
        Platform::set_headless_override(std::nullopt);
    }

    void strips_fit_their_frame()
    {
        QWidget frame;
        frame.setProperty("kit_rect", "frame");
        auto* col = new QVBoxLayout(&frame);
        // The side margins add up to 24, which is why the least widths below are set to room + 24.
        col->setContentsMargins(12, 0, 12, 0);
        const QStringList names{"Overview", "Members", "Treasury", "Standings", "Recruiting"};
        TipTabs* strip = Kit::tabs(names, {}, &frame);
        QList<int> widths;
        for (int i = 0; i < 4; ++i) {
            Kit::_tab_step(strip, i);
            widths << strip->minimumSizeHint().width();
        }
        QVERIFY(widths[0] > widths[3]);
        // A least width whose room lies between steps 1 and 2 keeps step 2.
        const int room = (widths[1] + widths[2]) / 2;
        frame.setMinimumWidth(room + 24);
        Kit::_fit_tabs(strip);
        QCOMPARE(strip->property("kit_tab_room").toDouble(), double(room));
        QCOMPARE(strip->property("kit_tab_step").toInt(), 2);
        // Less than half a pixel does not re-step.
        Kit::_tab_step(strip, 0);
        // The fit compares the new room with the one it noted last. A difference of 0.4 counts as
        // none, so the strip stays at step 0, although this room would call for step 2.
        strip->setProperty("kit_tab_room", room + 0.4);
        Kit::_fit_tabs(strip);
        QCOMPARE(strip->property("kit_tab_step").toInt(), 0);
        // Nothing fits: the last step stays.
        frame.setMinimumWidth(30);
        Kit::_fit_tabs(strip);
        QCOMPARE(strip->property("kit_tab_step").toInt(), 3);
        // A screen that restyled the strip by hand is never re-stepped.
        strip->set_tab_box("tab_selected", Kit::_underline(4, 4));
        // This width has room for step 0, so the step staying at 3 shows that the fit left the
        // strip alone.
        frame.setMinimumWidth(2000);
        Kit::_fit_tabs(strip);
        QCOMPARE(strip->property("kit_tab_step").toInt(), 3);

        // Inside a scroll container the strip keeps step 0.
        QWidget placed;
        placed.setProperty("kit_rect", "frame");
        // A frame this narrow would push the strip to its last step if its width counted through
        // the scroll area.
        placed.setMinimumWidth(40);
        auto* outer = new QVBoxLayout(&placed);
        auto* scroll = new QScrollArea(&placed);
        outer->addWidget(scroll);
        auto* inner = new QWidget;
        new QVBoxLayout(inner);
        TipTabs* scrolled = Kit::tabs(names, {}, inner);
        scroll->setWidget(inner);
        Kit::_fit_tabs(scrolled);
        QCOMPARE(scrolled->property("kit_tab_step").toInt(), 0);

        // Several requests in one frame give one fit, at the next frame.
        frame.setMinimumWidth(room + 24);
        // Gives the strip a box of the drive's own again, so that the fit may step it once more.
        strip->set_tab_box("tab_selected", KitTabs::of(strip)->clear());
        // No real room is negative, so the next fit cannot take the room as unchanged and skip the
        // work.
        strip->setProperty("kit_tab_room", -1.0);
        Kit::_queue_tab_fit(strip);
        Kit::_queue_tab_fit(strip);
        // The mark shows that a fit is waiting. It is gone once the frames below have run.
        QVERIFY(strip->property("kit_tab_fit_queued").toBool());
        engine::FrameLoop::instance().run_frame(0.016);
        engine::FrameLoop::instance().run_frame(0.016);
        QVERIFY(!strip->property("kit_tab_fit_queued").toBool());
        QCOMPARE(strip->property("kit_tab_step").toInt(), 2);
    }
};

int main(int argc, char** argv)
{
    // Made before the application and so removed after it. The environment variable is set before
    // the application starts, too.
    QTemporaryDir user;
    qputenv("CORVAN_USER_DATA", user.path().toUtf8());
    QApplication app(argc, argv);
    // From here on time moves only when a test calls run_frame() or advance(), so durations do not
    // depend on the speed of the machine.
    engine::FrameLoop::instance().set_manual(true);
    KitListsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "kit_lists_test.moc"
