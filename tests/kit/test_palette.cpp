// The palette: the contrast rule, lookups and their fallbacks, the look and mix switches.

#include "engine/build.h"
#include "engine/config_file.h"
#include "engine/settings.h"
#include "kit/palette.h"
#include "kit/platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

using engine::Var;


namespace {

// Expected colours go through the palette's own conversion, so a comparison turns on the number
// alone.
QColor hex(quint32 v) { return pal_detail::hex(v); }

// Writes a settings file of the given kind; returns its path ("" for no path at all).
QString make_settings(const QString& dir, const QString& kind)
{
    const QString path = dir + QStringLiteral("/settings.cfg");
    // Clears what an earlier call left in the same directory, so that "none" names a file that
    // does not exist.
    QFile::remove(path);
    if (kind == QLatin1String("empty_path")) return QString();
    if (kind == QLatin1String("none")) return path;
    if (kind == QLatin1String("broken")) {
        // The contrast key is there, but the file as a whole does not load.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("[settings]\ncontrast=\"high\"\nthis line is not a setting\n");
        // The file object goes out of scope here, which closes the file and writes it out before
        // the caller reads it.
        return path;
    }
    engine::ConfigFile cfg(path);
    // Apart from "standard", the other kinds miss a saved high contrast by one thing: the key is
    // absent, stands in another section, or holds a bool instead of text.
    if (kind == QLatin1String("high")) cfg.set("settings", "contrast", Var("high"));
    else if (kind == QLatin1String("standard")) cfg.set("settings", "contrast", Var("standard"));
    else if (kind == QLatin1String("nokey")) cfg.set("settings", "background_detail", Var("full"));
    else if (kind == QLatin1String("other_section")) cfg.set("ui", "contrast", Var("high"));
    else if (kind == QLatin1String("not_text")) cfg.set("settings", "contrast", Var(true));
    // The check macros of Qt Test return without a value, which a helper returning a QString
    // cannot do, so a failed write ends the run instead.
    if (!cfg.save()) qFatal("cannot write the settings fixture");
    return path;
}

}  // namespace

// The palette settles its contrast once for the process, so initTestCase must arrange a high
// contrast before anything reads a colour, and the later tests expect the high-contrast colours.
// The read_ functions take arguments, settings and build kind as parameters, which lets the tests
// cover the other outcomes without touching the choice made for the run.
class TestPalette : public QObject {
    Q_OBJECT

private:
    // Declared before the settings so that it is destroyed after them: the directory is removed
    // when this object goes.
    QTemporaryDir data_;
    // Installed as a bare pointer, so the object is kept here for as long as the tests run.
    std::unique_ptr<engine::Settings> settings_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(data_.isValid());
        // The run's contrast is read from the run's settings on first use: make it high.
        qputenv("CORVAN_USER_DATA", data_.path().toUtf8());
        // A contrast flag on the command line would outrank the saved value, so the run is given
        // no arguments.
        Platform::set_user_args(QStringList());
        settings_ = std::make_unique<engine::Settings>(make_settings(data_.path(), "high"));
        // This has to come before the first use of a palette colour. Once the contrast has been
        // read, installing other settings would not change it.
        engine::Settings::install(settings_.get());
    }

    // Looks at the high-contrast choice through its different readers: the flag itself, single
    // colours, colours that follow another one, and the lookups by name.
    void contrast_is_decided_once_for_the_run()
    {
        QVERIFY(bool(Pal::HIGH_CONTRAST));
        QCOMPARE(Pal::PEARL.color(), hex(0xFFFFFF));
        QCOMPARE(QColor(Pal::NOTICE), hex(0x7DB4FF));   // follows AZURE
        QCOMPARE(QColor(Pal::WARN), hex(0xFF6E62));     // follows FLARE
        QCOMPARE(QColor(Pal::TAC_WAR), hex(0xFF6E62));
        QCOMPARE(Pal::rarity("Common"), hex(0xD0D5DE));
        QCOMPARE(Pal::band("governed"), hex(0xA8DDBE));
        // Takes the standard colour first and the high-contrast one second, and returns the one in
        // force for the run.
        QCOMPARE(Pal::_hc(hex(0x111111), hex(0x222222)), hex(0x222222));
        // A later change waits for the next start.
        settings_->set_value("settings", "contrast", Var("standard"));
        // The installed settings now say "standard" and stay that way for the rest of the tests,
        // which still expect high contrast. They would fail if the palette read the setting again.
        QVERIFY(bool(Pal::HIGH_CONTRAST));
        QCOMPARE(Pal::NEW_TEXT.color(), hex(0xFFFFFF));
        // The standard colour stays readable under high contrast, next to the one in force.
        QCOMPARE(Pal::NEW_TEXT.standard(), hex(0xEAEEF3));
    }

    // Three sources in order of rank: a --contrast flag, then in development builds the flags for
    // tests and captures, then the saved setting. Whatever does not clearly say "high" ends as
    // standard, including a missing or broken file.
    void read_contrast_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("dev");
        QTest::addColumn<bool>("high");

        QTest::newRow("saved high") << QStringList() << "high" << true << true;
        QTest::newRow("saved standard") << QStringList() << "standard" << true << false;
        QTest::newRow("no key") << QStringList() << "nokey" << true << false;
        QTest::newRow("key in another section") << QStringList() << "other_section" << true << false;
        QTest::newRow("key not a text") << QStringList() << "not_text" << true << false;
        QTest::newRow("missing file") << QStringList() << "none" << true << false;
        QTest::newRow("empty path") << QStringList() << "empty_path" << true << false;
        QTest::newRow("file that does not load") << QStringList() << "broken" << true << false;
        // A flag decides whenever it is present. Any value but the exact "high" means standard, so
        // "HIGH" and an empty value turn a saved high contrast off.
        QTest::newRow("flag standard over saved high") << QStringList{"--contrast=standard"} << "high" << true << false;
        QTest::newRow("flag high without file") << QStringList{"--contrast=high"} << "none" << true << true;
        QTest::newRow("flag high over saved standard") << QStringList{"--contrast=high"} << "standard" << false << true;
        QTest::newRow("flag other value") << QStringList{"--contrast=HIGH"} << "high" << true << false;
        QTest::newRow("flag empty value") << QStringList{"--contrast="} << "high" << true << false;
        // The first flag settles it; the later "high" is not looked at.
        QTest::newRow("first flag decides") << QStringList{"--contrast=standard", "--contrast=high"} << "none" << true << false;
        // Development flags force standard over a saved high contrast, so such runs do not depend
        // on the user's setting. A contrast flag still outranks them, as the next row shows.
        QTest::newRow("self-test forces standard") << QStringList{"--self-test"} << "high" << true << false;
        QTest::newRow("self-test then contrast high") << QStringList{"--self-test", "--contrast=high"} << "none" << true << true;
        QTest::newRow("ui-tour") << QStringList{"--ui-tour"} << "high" << true << false;
        QTest::newRow("fight-bench") << QStringList{"--fight-bench"} << "high" << true << false;
        // These three are matched by their beginning, so "--shot-hangar=1" counts as a shot flag.
        // "--self-test" must match whole, which is why "--self-tests" below has no effect.
        QTest::newRow("shot prefix") << QStringList{"--shot-hangar=1"} << "high" << true << false;
        QTest::newRow("station-preview prefix") << QStringList{"--station-preview"} << "high" << true << false;
        QTest::newRow("snap-bench prefix") << QStringList{"--snap-bench=40"} << "high" << true << false;
        QTest::newRow("near miss is not a development flag") << QStringList{"--self-tests", "-shot"} << "high" << true << true;
        // The same flags with the build kind set to release: they are ignored and the saved high
        // contrast holds.
        QTest::newRow("release ignores development flags") << QStringList{"--self-test", "--shot"} << "high" << false << true;
    }

    // Each row gets a directory and settings object of its own and never installs them, so the
    // contrast of the run is left alone.
    void read_contrast()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(bool, dev);
        QFETCH(bool, high);
        QTemporaryDir dir;
        const QString path = make_settings(dir.path(), file);
        std::optional<engine::Settings> settings;
        // An empty path means no settings object at all, and read_contrast gets a null pointer.
        // This differs from "none", where the object exists but its file does not.
        if (!path.isEmpty()) settings.emplace(path);
        QCOMPARE(Pal::read_contrast(args, settings ? &*settings : nullptr, dev), high);
    }

    // With the third argument left out, the build kind is the real one. A development build obeys
    // the flag and gives false; a release build ignores it and gives the saved high contrast,
    // true.
    void read_contrast_follows_build_kind()
    {
        QTemporaryDir dir;
        const engine::Settings settings(make_settings(dir.path(), "high"));
        QCOMPARE(Pal::read_contrast({"--self-test"}, &settings), !engine::dev_build());
    }

    // Keys are held as Var because charter and rift_tier take one directly and must cope with any
    // type in it. The other lookups get the key converted to a number or text in colour_lookups.
    void colour_lookups_data()
    {
        QTest::addColumn<QString>("fn");
        QTest::addColumn<Var>("key");
        QTest::addColumn<QColor>("expected");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Charters run from 0 to 11, and anything outside gets INK_300. Text, bool and null are
        // not taken as numbers, so the text "3" does not find charter 3.
        QTest::newRow("charter 0") << "charter" << Var(0) << hex(0x00838F);
        QTest::newRow("charter 11") << "charter" << Var(11) << hex(0x90A4AE);
        QTest::newRow("charter 12") << "charter" << Var(12) << Pal::INK_300;
        QTest::newRow("charter -1") << "charter" << Var(-1) << Pal::INK_300;
        QTest::newRow("charter text 3") << "charter" << Var("3") << Pal::INK_300;
        QTest::newRow("charter null") << "charter" << Var() << Pal::INK_300;
        QTest::newRow("charter bool") << "charter" << Var(true) << Pal::INK_300;
        QTest::newRow("charter 3.0") << "charter" << Var(3.0) << hex(0xAD1457);
        // Fractions are cut towards zero before the range check: 3.9 becomes 3, 11.99 becomes 11,
        // and -0.5 becomes 0, which is a valid charter, while -1.0 stays outside.
        QTest::newRow("charter 3.9 cut") << "charter" << Var(3.9) << hex(0xAD1457);
        QTest::newRow("charter -0.5 cut to 0") << "charter" << Var(-0.5) << hex(0x00838F);
        QTest::newRow("charter 11.99") << "charter" << Var(11.99) << hex(0x90A4AE);
        QTest::newRow("charter 12.0") << "charter" << Var(12.0) << Pal::INK_300;
        QTest::newRow("charter -1.0") << "charter" << Var(-1.0) << Pal::INK_300;
        // Converting NaN, an infinity or a huge double to an integer is undefined in C++, so such
        // keys have to be caught before the cut. The rows from here to infinity hold that rule.
        QTest::newRow("charter NaN") << "charter" << Var(nan) << Pal::INK_300;
        QTest::newRow("charter 1e300") << "charter" << Var(1e300) << Pal::INK_300;
        QTest::newRow("charter -1e300") << "charter" << Var(-1e300) << Pal::INK_300;
        QTest::newRow("charter inf") << "charter" << Var(inf) << Pal::INK_300;
        QTest::newRow("charter int64 max") << "charter" << Var(std::numeric_limits<qint64>::max()) << Pal::INK_300;

        // Rift tiers are clamped to 1 through 6 where charters fall back: 0 gives the colour of
        // tier 1 and 9 that of tier 6. NaN and text have no place in the range and get tier 1, so
        // the text "5" is not tier 5.
        QTest::newRow("rift 0 clamps to 1") << "rift" << Var(0) << hex(0xA6D4B9);
        QTest::newRow("rift 1") << "rift" << Var(1) << hex(0xA6D4B9);
        QTest::newRow("rift 3") << "rift" << Var(3) << hex(0xBDA876);
        QTest::newRow("rift 6") << "rift" << Var(6) << hex(0xA04B5A);
        QTest::newRow("rift 9 clamps to 6") << "rift" << Var(9) << hex(0xA04B5A);
        QTest::newRow("rift int64 min") << "rift" << Var(std::numeric_limits<qint64>::min()) << hex(0xA6D4B9);
        QTest::newRow("rift 3.7") << "rift" << Var(3.7) << hex(0xBDA876);
        QTest::newRow("rift NaN") << "rift" << Var(nan) << hex(0xA6D4B9);
        QTest::newRow("rift 1e300") << "rift" << Var(1e300) << hex(0xA04B5A);
        QTest::newRow("rift -1e300") << "rift" << Var(-1e300) << hex(0xA6D4B9);
        QTest::newRow("rift -inf") << "rift" << Var(-inf) << hex(0xA6D4B9);
        QTest::newRow("rift text") << "rift" << Var("5") << hex(0xA6D4B9);

        // 0.3 itself still counts as sound, and 0.29 is the warning colour. NaN fails every
        // comparison and must land on the warning side.
        QTest::newRow("hull 0.3") << "hull" << Var(0.3) << Pal::MOSS.color();
        QTest::newRow("hull 0.29") << "hull" << Var(0.29) << Pal::FLARE.color();
        QTest::newRow("hull 1") << "hull" << Var(1.0) << Pal::MOSS.color();
        QTest::newRow("hull NaN") << "hull" << Var(nan) << Pal::FLARE.color();
        QTest::newRow("hull 1e300") << "hull" << Var(1e300) << Pal::MOSS.color();

        // Names must match in case as well: "Raiders" is unknown and gets the fallback.
        QTest::newRow("faction raiders") << "faction" << Var("raiders") << hex(0xD9774A);
        QTest::newRow("faction humans") << "faction" << Var("humans") << hex(0xC3C8D4);
        QTest::newRow("faction other case") << "faction" << Var("Raiders") << Pal::INK_300;
        QTest::newRow("faction empty") << "faction" << Var("") << Pal::INK_300;

        QTest::newRow("relation kos") << "relation" << Var("kos") << hex(0xE8203A);
        QTest::newRow("relation own") << "relation" << Var("own") << hex(0x7FD48F);
        // Fallbacks differ by lookup. An unknown relation is shown as neutral and an unknown
        // rarity as Common, while faction, band and material use INK_300.
        QTest::newRow("relation unknown is neutral") << "relation" << Var("ally") << hex(0xF4EEDF);

        QTest::newRow("rarity Rare") << "rarity" << Var("Rare") << hex(0x5E9BFF);
        QTest::newRow("rarity Ultimate") << "rarity" << Var("Ultimate") << hex(0xFFE9A6);
        QTest::newRow("rarity unknown is Common") << "rarity" << Var("rare") << hex(0xD0D5DE);

        QTest::newRow("band disputed") << "band" << Var("disputed") << hex(0xC9A26B);
        QTest::newRow("band unknown") << "band" << Var("lawless") << Pal::INK_300;
        // Shades fall back to INK_700, not to the INK_300 that the band colours use.
        QTest::newRow("band shade nml") << "band_shade" << Var("nml") << hex(0x3A1820);
        QTest::newRow("band shade unknown") << "band_shade" << Var("x") << Pal::INK_700;

        QTest::newRow("damage plasma") << "damage" << Var("plasma") << hex(0xF24FA0);
        // "mixed" is a known damage kind with a name, as words_and_ranks checks, but it has no
        // colour of its own and so looks like an unknown one here.
        QTest::newRow("damage mixed has no colour") << "damage" << Var("mixed") << Pal::INK_300;
        QTest::newRow("damage unknown") << "damage" << Var("heat") << Pal::INK_300;

        QTest::newRow("material helium3") << "material" << Var("helium3") << hex(0x7FE3E0);
        QTest::newRow("material plasma_core") << "material" << Var("plasma_core") << hex(0xC98AE0);
        QTest::newRow("material unknown") << "material" << Var("gold") << Pal::INK_300;

        QTest::newRow("look text") << "look" << Var("text") << hex(0xFFFFFF);
        QTest::newRow("look control") << "look" << Var("control") << hex(0x141C26);
        QTest::newRow("look unknown") << "look" << Var("glow") << Pal::INK_300;
    }

    // Calls the lookup named in the row. A misspelt name stops at the QFAIL instead of comparing
    // the invalid colour that got starts with.
    void colour_lookups()
    {
        QFETCH(QString, fn);
        QFETCH(Var, key);
        QFETCH(QColor, expected);
        QColor got;
        if (fn == "charter") got = Pal::charter(key);
        else if (fn == "rift") got = Pal::rift_tier(key);
        else if (fn == "hull") got = Pal::hull(key.to_float());
        else if (fn == "faction") got = Pal::faction(key.to_text());
        else if (fn == "relation") got = Pal::relation(key.to_text());
        else if (fn == "rarity") got = Pal::rarity(key.to_text());
        else if (fn == "band") got = Pal::band(key.to_text());
        else if (fn == "band_shade") got = Pal::band_shade(key.to_text());
        else if (fn == "damage") got = Pal::damage(key.to_text());
        else if (fn == "material") got = Pal::material(key.to_text());
        else if (fn == "look") got = Pal::look(key.to_text());
        else QFAIL("unknown lookup");
        QCOMPARE(got, expected);
    }

    void words_and_ranks()
    {
        QCOMPARE(Pal::faction_name("sentries"), QString("Sentry"));
        // Unknown keys give an empty word, not the key itself, so a caller can tell that there is
        // no name to show.
        QCOMPARE(Pal::faction_name("pirates"), QString());
        // The order is part of the check, not just the set of keys.
        QCOMPARE(Pal::faction_keys(), (QStringList{"raiders", "sentries", "breakers", "humans"}));
        QVERIFY(Pal::is_faction("breakers"));
        QVERIFY(!Pal::is_faction("Breaker"));
        QCOMPARE(Pal::damage_name("mixed"), QString("Split"));
        QCOMPARE(Pal::damage_short("mixed"), QString("SPLIT"));
        QCOMPARE(Pal::damage_glyph("phase"), QString("PHS"));
        QCOMPARE(Pal::damage_name("heat"), QString());
        QCOMPARE(Pal::relation_rank("kos"), -1);
        QCOMPARE(Pal::relation_rank("own"), 5);
        // An unknown relation ranks 2, between the -1 of "kos" and the 5 of "own", in line with
        // its neutral colour.
        QCOMPARE(Pal::relation_rank("ally"), 2);
        QCOMPARE(Pal::band_rank("nml"), 2);
        QCOMPARE(Pal::rarity_tier("Legendary"), 4);
        // The second argument is what an unknown rarity returns, and a different case is enough to
        // make it unknown.
        QCOMPARE(Pal::rarity_tier("legendary", -7), -7);
        QCOMPARE(QString(Pal::POLICE_NAME), QString("Haven Constabulary"));
    }

    void text_sizes()
    {
        // The switch returns the look that was in force, and the last line puts it back so that
        // later tests see the look of the run.
        const bool before = Pal::test_new_look(true);
        // The constant keeps the size of the earlier look, 18, while type_px asks for the look at
        // each call: 20 with the new one and 18 without. The caption is 13 in both.
        QCOMPARE(Pal::TITLE_PX, 18);
        QCOMPARE(Pal::type_px("title"), 20);
        QCOMPARE(Pal::type_px("label"), 11);
        QCOMPARE(Pal::type_px("caption"), 13);
        Pal::test_new_look(false);
        QCOMPARE(Pal::type_px("title"), 18);
        QCOMPARE(Pal::type_px("caption"), 13);
        Pal::test_new_look(before);
    }

    // The rows of LAYER are read by position as well as by key, so moving one would give a layer
    // the colours of another.
    void layer_rows_keep_their_order()
    {
        const QStringList keys{"tier-1", "tier-2", "tier-3", "tier-4", "tier-5", "tier-6", "tutorial", "rift"};
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(QString::fromLatin1(Pal::LAYER[size_t(i)].key.data(), qsizetype(Pal::LAYER[size_t(i)].key.size())), keys[i]);
        // A lookup by key answers with a null pointer when the key is unknown, so the result has
        // to be checked before use.
        QVERIFY(Pal::layer("rift-7") == nullptr);
        QCOMPARE(Pal::layer("tier-2")->colours[3], hex(0xF0A030));
        // A lookup by tier hands back a row instead of a pointer, so a tier outside the list still
        // needs an answer: 0 and 99 both get one.
        QCOMPARE(Pal::layer_of_tier(0).colours[0], hex(0x1E4E52));
        QCOMPARE(Pal::layer_of_tier(99).colours[0], hex(0x4F1626));
    }

    // Gives the high-contrast colour for a constant's name. No value means that the name has none,
    // which covers a misspelt or lower-case name as well as constants such as INK_300.
    void swapped_names()
    {
        QCOMPARE(Pal::swapped("PEARL"), std::optional<QColor>(hex(0xFFFFFF)));
        QCOMPARE(Pal::swapped("CONTESTED"), std::optional<QColor>(hex(0xFF6E62)));
        QCOMPARE(Pal::swapped("NEW_WELL"), std::optional<QColor>(hex(0x020407)));
        QVERIFY(!Pal::swapped("INK_300").has_value());
        QVERIFY(!Pal::swapped("pearl").has_value());
        QVERIFY(!Pal::swapped("NEW_SHEET_TOP").has_value());
    }

    void alpha_constants()
    {
        // rgb() leaves the alpha out, so this compares the colour alone and the next check the
        // alpha alone.
        QCOMPARE(Pal::NEW_CARD.rgb(), QColor(Qt::white).rgb());
        // QColor keeps alpha in 16 bits, so 0.018 comes back to within about 0.00001. Rounded to 8
        // bits it would be 5 / 255, about 0.0196, and fail the check.
        QVERIFY(std::abs(Pal::NEW_CARD.alphaF() - 0.018) < 1e-4);
        QVERIFY(std::abs(Pal::NEW_MODAL_SCRIM.alphaF() - 0.9) < 1e-4);
        QCOMPARE(Pal::NEW_MODAL_SCRIM.rgb(), Pal::VOID.rgb());
        // Alpha is brought into range: NaN becomes fully clear, and 7.0 becomes fully opaque.
        QCOMPARE(Pal::alpha(Pal::VOID, std::numeric_limits<double>::quiet_NaN()).alpha(), 0);
        QCOMPARE(Pal::alpha(Pal::VOID, 7.0).alpha(), 255);
    }

    // The two numbers are radius and then border width, 3 and 2 here. Left out, they are 6 and 1.
    // The content margin is 8 on all sides without being asked for.
    void flat_box()
    {
        auto b = Pal::box(Pal::INK_800, Pal::INK_500, 3, 2);
        QCOMPARE(b->fill(), Pal::INK_800);
        QCOMPARE(b->edge(), Pal::INK_500);
        QCOMPARE(b->radius(), 3);
        QCOMPARE(b->border(), 2);
        QCOMPARE(b->content_margins(), QMarginsF(8, 8, 8, 8));
        auto d = Pal::box(Pal::INK_800, Pal::INK_500);
        QCOMPARE(d->radius(), 6);
        QCOMPARE(d->border(), 1);
        // The two calls return separate boxes, not one shared object.
        QVERIFY(d.get() != b.get());
    }

    // The read_ functions work from the arguments and build kind passed in; new_look and new_mix
    // give the choice in force, which the test_ functions replace.
    void look_and_mix_switches()
    {
        QVERIFY(Pal::read_new_look({}, true));
        QVERIFY(!Pal::read_new_look({"--today-look"}, true));
        // In a release build the flag has no effect, so the new look stays. The mix flag follows
        // the same rule further down.
        QVERIFY(Pal::read_new_look({"--today-look"}, false));
        // The two flags are independent: asking for today's mix leaves the look alone.
        QVERIFY(Pal::read_new_look({"--today-mix"}, true));
        QVERIFY(!Pal::read_new_mix({"--today-mix"}, true));
        QVERIFY(Pal::read_new_mix({"--today-mix"}, false));

        // No --today-look among this run's arguments: the new look is in force.
        QVERIFY(Pal::new_look());
        // The test switch returns the previous choice, not the new one, so true here means that
        // the new look was on before the call.
        QCOMPARE(Pal::test_new_look(false), true);
        QVERIFY(!Pal::new_look());
        // Asked twice on purpose: reading the look must not make it go back to the arguments.
        QVERIFY(!Pal::new_look());
        QCOMPARE(Pal::test_new_look(true), false);
        QVERIFY(Pal::new_look());

        QVERIFY(Pal::new_mix());
        QCOMPARE(Pal::test_new_mix(false), true);
        QVERIFY(!Pal::new_mix());
        // Switches the new mix on again, as was done for the look above, so the test ends in the
        // state it began with.
        QCOMPARE(Pal::test_new_mix(true), false);
        QVERIFY(Pal::new_mix());
    }
};

// Nothing here opens a window or builds a widget, so the tests run on a plain QCoreApplication and
// need no display.
QTEST_GUILESS_MAIN(TestPalette)
#include "test_palette.moc"
