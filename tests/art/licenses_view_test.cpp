// The licences page: the real engine licence from data, escaping, missing files, search and cache.
#include "art/licenses_view.h"
#include "kit/rich_markup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates the parent folders first, because opening a file for writing does not make them.
// WriteOnly truncates, so a second write replaces the first text, and the file closes when f goes
// out of scope, before the next read. A failed QVERIFY leaves only this helper; the calling test
// goes on.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const QByteArray CREDITS = R"J({
 "engine": {"name": "Qt", "license": "GNU Lesser General Public License, version 3 (LGPL-3.0)", "file": "LGPL.txt",
            "copyright": ["2016-2022 The Qt Company Ltd."]},
 "works": [{"title": "Barlow", "use": "the body font", "file": "Barlow.txt"},
           {"title": "Icons [set]", "use": "the interface icons", "file": "Icons.txt"}],
 "components": [{"name": "zlib [core]", "parts": [
     {"copyright": ["1995 Jean-loup Gailly"], "license": "Zlib"},
     {"copyright": ["1995 Jean-loup Gailly", "1995 Mark Adler"], "license": "Zlib"}]}],
 "licenses": {"Zlib": "Zlib.txt", "Apache-2.0": "Apache.txt"}
})J";

}  // namespace

class LicensesViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // The folder is emptied first, or the Icons.txt written by init() would still be there when
    // with_icons is false. The variable names the root above assets/licenses, and the reset comes
    // last so that no page built from earlier files is served.
    void fresh(bool with_icons)
    {
        const QString d = dir_.path() + "/assets/licenses/";
        QDir(d).removeRecursively();
        write(d + "credits.json", CREDITS);
        write(d + "LGPL.txt", "GNU LESSER GENERAL PUBLIC LICENSE\r\nVersion 3\r\n");
        write(d + "Barlow.txt", "  Copyright Barlow authors [b]bold[/b] <a>\n");
        if (with_icons) write(d + "Icons.txt", "Drawn for the game.");
        write(d + "Zlib.txt", "zlib licence");
        write(d + "Apache.txt", "Apache licence");
        qputenv("CORVAN_CONTENT_DIR", dir_.path().toUtf8());
        Licenses::_reset();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function, which also undoes the changed files and the
    // changed content folder of the test before.
    void init() { fresh(true); }

    void engine_section_names_its_real_licence()
    {
        const QString page = Licenses::bbcode();
        QVERIFY(page.startsWith("[b][color="));
        QVERIFY(page.contains("Corvan is made with Qt " + Licenses::engine_version()
                              + ", used under the GNU Lesser General Public License, version 3 (LGPL-3.0)."));
        QVERIFY(!page.contains("MIT"));
        // LGPL.txt is written with CRLF line ends, so this match also shows that the page carries
        // plain LF.
        QVERIFY(page.contains("GNU LESSER GENERAL PUBLIC LICENSE\nVersion 3\n"));
        QVERIFY(page.contains("Copyright 2016-2022 The Qt Company Ltd."));
        // Licence texts sorted by name.
        QVERIFY(page.indexOf("Apache licence") < page.indexOf("zlib licence"));
    }

    void outside_text_opens_no_markup()
    {
        const QString page = Licenses::bbcode();
        // Only the opening bracket is replaced: "[b]" becomes "[lb]b]", which no longer reads as a
        // tag. Angle brackets stay as they are at this stage and are escaped by
        // RichMarkup::to_html.
        QVERIFY(page.contains("Copyright Barlow authors [lb]b]bold[lb]/b] <a>\n"));
        QVERIFY(page.contains("[b]zlib [lb]core][/b]: Zlib"));
        // Jean-loup Gailly is named in both zlib parts, yet the line must come out once.
        QCOMPARE(page.count("Copyright 1995 Jean-loup Gailly"), 1);
        QCOMPARE(page.count("Copyright 1995 Mark Adler"), 1);
        const QString html = RichMarkup::to_html(page);
        // Here [lb] has become a plain "[" again, so the reader sees the author's text
        // "[b]bold[/b]" letter by letter and not in bold.
        QVERIFY(html.contains("[b]bold[/b] &lt;a&gt;"));
        QVERIFY(!html.contains("<a>"));
    }

    void font_credits_show_one_a_line()
    {
        // The credit runs on in one line. A break is expected before each font file name that a
        // colon follows, so "Barlow-Thin.ttf:" and "Barlow-Bold.otf:" each begin a line, while the
        // blank line and the licence sentence stay untouched.
        write(dir_.path() + "/assets/licenses/Barlow.txt",
              "Copyright 2017 The Authors (https://x.example/barlow) Barlow-Thin.ttf: Copyright 2017 The Authors "
              "Barlow-Bold.otf: Copyright 2017 The Authors\n\nThis Font Software is licensed under the OFL.\n");
        Licenses::_reset();
        const QString page = Licenses::bbcode();
        QVERIFY(page.contains("Copyright 2017 The Authors (https://x.example/barlow)\nBarlow-Thin.ttf: Copyright 2017 The "
                              "Authors\nBarlow-Bold.otf: Copyright 2017 The Authors\n\nThis Font Software is licensed "
                              "under the OFL.\n"));
        // Text without font file names keeps its lines.
        QCOMPARE(Licenses::_font_lines("use a.ttf file: fine"), QString("use a.ttf file: fine"));
    }

    void missing_files_keep_their_section()
    {
        QVERIFY(Licenses::missing().isEmpty());
        // Builds the same folder without Icons.txt. The work must stay on the page with its title,
        // and a sentence naming the file takes the place of the licence text.
        fresh(false);
        QCOMPARE(Licenses::missing(), QStringList{"Icons.txt"});
        const QString page = Licenses::bbcode();
        QVERIFY(page.contains("Icons [lb]set]"));
        QVERIFY(page.contains("The license file Icons.txt is missing from this build."));
    }

    void page_is_built_once()
    {
        const QString first = Licenses::bbcode();
        // Changes a source file without calling _reset(), so an equal page can only come from the
        // copy kept in memory.
        write(dir_.path() + "/assets/licenses/Barlow.txt", "changed");
        QCOMPARE(Licenses::bbcode(), first);
    }

    void search_words()
    {
        // An empty search matches. Neither "ofl" nor "third" occurs in the fixture files, so those
        // two matches do not depend on the credits data.
        QVERIFY(Licenses::matches(""));
        QVERIFY(Licenses::matches("ofl"));
        QVERIFY(Licenses::matches("third"));
        QVERIFY(Licenses::matches("lgpl"));
        QVERIFY(!Licenses::matches("zzz"));
    }

    void shipped_credits_are_complete()
    {
        // Leaves the fixture and reads the project's own assets. The variable must be set before
        // the reset and the first call, and init() points it back to the temporary folder for the
        // next test.
        qputenv("CORVAN_CONTENT_DIR", QByteArray(CORVAN_SOURCE_DIR));
        Licenses::_reset();
        QVERIFY2(Licenses::missing().isEmpty(), qPrintable(Licenses::missing().join(", ")));
        const QString page = Licenses::bbcode();
        QVERIFY(page.contains("LGPL-3.0"));
        QVERIFY(page.contains("GNU LESSER GENERAL PUBLIC LICENSE"));
        QVERIFY(!page.contains("under the MIT"));
        // The part's name is also the failure message, so a failed run tells which credit is
        // absent.
        for (const char* part : {"zlib", "simdjson", "tsl::ordered_map", "Barlow", "Noto Sans Symbols", "Apache License"})
            QVERIFY2(page.contains(part), part);
        QVERIFY(!page.contains("is missing from this build"));
    }

    void links_only_reach_topics()
    {
        const QString html = RichMarkup::to_html("[url=login]in[/url] [url=https://x.example/]out[/url] [lb]");
        QVERIFY(html.contains("<a href=\"topic:login\">in</a>"));
        // The address followed by a quote and ">" would appear only inside an href, so this rules
        // out a link while the next check still finds the tag as visible text.
        QVERIFY(!html.contains("x.example/\">"));
        QVERIFY(html.contains("[url=https://x.example/]out"));
        QVERIFY(html.endsWith(" ["));
    }
};

// The tests handle files and strings only, so no GUI application is started. The .moc include
// below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(LicensesViewTest)
#include "licenses_view_test.moc"
