/*
 * Builds one BBCode text that credits the engine, the bundled works and the components, and prints
 * their licence texts. The names and file references come from a JSON credits file, and each
 * licence is read from the same content folder. Text taken from that data passes through
 * _escape(), so its brackets cannot act as tags. A licence file that cannot be read becomes a
 * notice inside its section, and the rest is still built. Colours are written into the text, so
 * bbcode() keeps one result for each look.
 */
#include "art/licenses_view.h"

#include "engine/json.h"
#include "engine/paths.h"
#include "kit/kit.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QString hex6(const QColor& c) { return QString::asprintf("%02x%02x%02x", c.red(), c.green(), c.blue()); }
// Alpha comes last, unlike QColor's own alpha-first names: red 255, green 128, blue 0, alpha 64
// gives "ff800040".
QString hex8(const QColor& c) { return QString::asprintf("%02x%02x%02x%02x", c.red(), c.green(), c.blue(), c.alpha()); }

// Accepts bare file names only, which keeps reads inside the content folder. A name such as "a..b"
// is refused as well.
bool plain_name(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."));
}

QString read_bounded(const QString& name)
{
    if (!plain_name(name)) return QString();
    const QString path = engine::content_path(QString::fromLatin1(LicensesView::DIR) + name);
    if (path.isEmpty()) return QString();
    QFile f(path);
    // The size is checked before anything is read. A refused name, an absent file and an oversized
    // one all give the same empty string, which callers treat as missing.
    if (!f.open(QIODevice::ReadOnly) || f.size() > LicensesView::MAX_FILE) return QString();
    return QString::fromUtf8(f.readAll());
}

// Each text once, in first-seen order.
void add_once(QStringList& list, const QString& text)
{
    if (!text.isEmpty() && !list.contains(text)) list.append(text);
}

}  // namespace

QString LicensesView::engine_version() { return QString::fromLatin1(qVersion()); }

QString LicensesView::_escape(const QString& text)
{
    QString out = text;
    // Replacing the opening bracket is enough to disarm a tag: "[b]" becomes "[lb]b]". Apply this
    // once only, since a second pass would escape the bracket of "[lb]" itself.
    out.replace(QLatin1String("["), QLatin1String("[lb]"));
    return out;
}

QString LicensesView::_head(const QString& text)
{
    return QStringLiteral("[b][color=%1]%2[/color][/b]\n").arg(hex6(Pal::PEARL), _escape(text));
}

QString LicensesView::_dim(const QString& text)
{
    return QStringLiteral("[color=%1]%2[/color]").arg(hex6(Kit::ink(Pal::INK_200)), _escape(text));
}

QString LicensesView::_plain(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Trimmed and then closed with exactly one line break, so the rule that follows a section
    // starts on its own line.
    return _escape(t.trimmed()) + u'\n';
}

QString LicensesView::_font_lines(const QString& text)
{
    // Matches the blanks before a font file name and its colon, but not the name itself: "A.ttf:
    // one B.otf: two" is broken just before "B.otf".
    static const QRegularExpression before_file(QStringLiteral(R"([ \t]+(?=[^\s:]+\.(?:ttf|otf|woff2?):\s))"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(before_file, QStringLiteral("\n"));
    return out;
}

QString LicensesView::_file(const QString& name) { return read_bounded(name).trimmed(); }

Dict LicensesView::_credits()
{
    const QString text = read_bounded(QString::fromLatin1(CREDITS));
    const auto parsed = engine::json::parse_object(text.toUtf8());
    // Unreadable or malformed credits give an empty dictionary; _build() then still writes the
    // engine section from its defaults.
    return parsed ? *parsed : Dict();
}

QColor LicensesView::rule_tone() { return Pal::new_look() ? QColor(Pal::NEW_LINE_2) : Pal::alpha(Pal::INK_400, 0.5); }

QStringList LicensesView::missing()
{
    QStringList out;
    for (const Var& w : _credits().get_array("works")) {
        const QString file = w.get_text("file");
        // A file holding only blanks also counts as missing, because _file() trims.
        if (_file(file).isEmpty()) out.append(file);
    }
    return out;
}

QString LicensesView::_build()
{
    const Dict credits = _credits();
    const Dict engine = credits.get_dict("engine");
    const QString name = engine.get_text("name", QStringLiteral("Qt"));
    QStringList sections;

    // The engine, under the licence its data names.
    {
        QString s = _head(name);
        // All three values go into one arg() call, so a "%2" inside a name is not taken for a
        // marker. Escaping comes after, on the whole sentence.
        s += _escape(QStringLiteral("Corvan is made with %1 %2, used under the %3.")
                         .arg(name, engine_version(), engine.get_text("license")))
            + u'\n';
        for (const Var& line : engine.get_array("copyright")) {
            if (line.is_text()) s += _dim(QStringLiteral("Copyright ") + line.text()) + u'\n';
        }
        s += u'\n';
        const QString text = _file(engine.get_text("file"));
        s += text.isEmpty() ? _dim(QStringLiteral("The license file %1 is missing from this build.").arg(engine.get_text("file"))) + u'\n'
                            : _plain(text);
        sections.append(s);
    }

    for (const Var& w : credits.get_array("works")) {
        if (!w.is_dict()) continue;
        QString s = _head(w.get_text("title"));
        s += _dim(QStringLiteral("Used for %1.").arg(w.get_text("use"))) + u'\n';
        s += u'\n';
        const QString file = w.get_text("file");
        const QString text = _file(file);
        s += text.isEmpty() ? _dim(QStringLiteral("The license file %1 is missing from this build.").arg(file)) + u'\n'
                            : _plain(_font_lines(text));
        sections.append(s);
    }

    const Array components = credits.get_array("components");
    if (!components.isEmpty()) {
        QString s = _head(QStringLiteral("Third-party parts of Corvan"));
        s += _dim(QStringLiteral("The client is built with these components; their license texts follow.")) + u'\n';
        s += u'\n';
        QStringList blocks;
        for (const Var& c : components) {
            if (!c.is_dict()) continue;
            QStringList licences, copyrights;
            for (const Var& part : c.get_array("parts")) {
                // Parts often repeat a licence: MIT, Zlib, MIT is listed as "MIT, Zlib".
                add_once(licences, part.get_text("license"));
                for (const Var& line : part.get_array("copyright")) add_once(copyrights, line.to_text());
            }
            QString block = QStringLiteral("[b]%1[/b]: %2").arg(_escape(c.get_text("name")), _escape(licences.join(QStringLiteral(", "))));
            for (const QString& line : copyrights) block += u'\n' + _dim(QStringLiteral("Copyright ") + line);
            blocks.append(block);
        }
        s += blocks.join(QStringLiteral("\n\n")) + u'\n';
        sections.append(s);
    }

    const Dict licences = credits.get_dict("licenses");
    QStringList names = licences.keys();
    // Gives a fixed order by character code, so capitals come before small letters.
    std::sort(names.begin(), names.end());
    for (const QString& licence : names) {
        const QString file = licences.get_text(licence);
        const QString text = _file(file);
        QString s = _head(licence);
        s += text.isEmpty() ? _dim(QStringLiteral("The license file %1 is missing from this build.").arg(file)) + u'\n'
                            : _plain(text);
        sections.append(s);
    }

    const QString rule = QStringLiteral("[hr height=1 width=100% color=#%1 align=left]\n").arg(hex8(rule_tone()));
    // The rule stands between sections only, not before the first or after the last.
    return sections.join(rule);
}

QString LicensesView::bbcode()
{
    // The look is the cache key; a stored text is returned without reading the files again.
    const bool look = Pal::new_look();
    auto it = _cache.find(look);
    if (it == _cache.end()) it = _cache.insert(look, _build());
    return it.value();
}

// An empty needle matches, so an empty search does not filter this view out.
bool LicensesView::matches(const QString& needle) { return needle.isEmpty() || SEARCH.contains(needle); }
