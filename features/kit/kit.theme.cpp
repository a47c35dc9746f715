// Kit: fonts, text sizes, the theme, box makers, focus rings and check box icons.
#include "kit/kit.h"

#include "engine/build.h"
#include "engine/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Rows run from light to heavy. new_font_path() takes the first row as the lightest, and the loops
// over these tables count on three rows in each.
struct FontRow {
    int weight;
    const char* file;
};
constexpr FontRow BODY_FILES[] = {{400, "Barlow-Regular.ttf"}, {500, "Barlow-Medium.ttf"}, {600, "Barlow-SemiBold.ttf"}};
constexpr FontRow FACE_FILES[] = {
    {500, "BarlowCondensed-Medium.ttf"}, {600, "BarlowCondensed-SemiBold.ttf"}, {700, "BarlowCondensed-Bold.ttf"}};
constexpr const char* SYMBOLS_2 = "NotoSansSymbols2-Regular.otf";
constexpr const char* SYMBOLS_1 = "NotoSansSymbols-Regular.otf";
constexpr const char* OLD_BODY = "InterVariable.ttf";
constexpr const char* OLD_FACE = "ChakraPetch-SemiBold.ttf";
constexpr const char* OLD_REGULAR = "ChakraPetch-Regular.ttf";

// Caches shared by the font, theme and icon functions here. An empty optional means "not built
// yet"; set_font_dir() empties those that depend on the folder.
struct FontState {
    QString dir;  // empty: the shipped folder
    // 0: not checked, 1: the six new files loaded, -1: at least one did not.
    int new_fonts = 0;
    // Set once the new default font has been tried; set_font_dir() leaves it alone, so the
    // application font is not set a second time.
    bool default_set = false;
    QHash<QString, QFont> loaded;  // file path -> its font (default QFont when it did not load)
    std::optional<QStringList> face_fallbacks, body_fallbacks;
    std::optional<QFont> face, body, tabular_body, hero_value, numeral, hero_numeral, caps_title, section;
    QHash<int, QImage> check_icons;
    // Guarded pointers: a deleted theme turns null here and themes() sweeps it out.
    QList<QPointer<KitTheme>> themes;
    QPointer<KitTheme> own;
};

// The fonts live for the run.
FontState& st()
{
    static FontState s;
    return s;
}

QString in_dir(const QString& file) { return Kit::font_dir() + QLatin1Char('/') + file; }

// Reads a weight from a style name, ignoring case and spaces, so "Semi Bold" gives DemiBold. The
// compound names must be tested before plain "bold", which they contain. A name with none of these
// words counts as Normal.
int os2_weight(const QString& style)
{
    const QString s = style.toLower().remove(QLatin1Char(' '));
    if (s.contains("semibold") || s.contains("demibold")) return QFont::DemiBold;
    if (s.contains("extrabold")) return QFont::ExtraBold;
    if (s.contains("bold")) return QFont::Bold;
    if (s.contains("medium")) return QFont::Medium;
    if (s.contains("light")) return QFont::Light;
    return QFont::Normal;
}

// A font file beside the given one with tabular figures baked in, when one ships.
QString tabular_twin(const QString& path)
{
    QFileInfo info(path);
    const QString twin = info.path() + QLatin1Char('/') + info.completeBaseName() + "-Tabular." + info.suffix();
    return QFileInfo::exists(twin) ? twin : path;
}

}  // namespace

// ---- fonts ----

QString Kit::font_dir()
{
    return st().dir.isEmpty() ? engine::content_path("assets/fonts") : st().dir;
}

// Takes effect for fonts asked for from now on: the cached fonts and fallback lists are emptied
// and the new-font check runs again. The loaded files stay cached, since they are keyed by path
// with the folder included. An empty dir returns to the shipped folder.
void Kit::set_font_dir(const QString& dir)
{
    FontState& s = st();
    s.dir = dir;
    s.new_fonts = 0;
    s.face_fallbacks.reset();
    s.body_fallbacks.reset();
    s.face.reset();
    s.body.reset();
    s.tabular_body.reset();
    s.hero_value.reset();
    s.numeral.reset();
    s.hero_numeral.reset();
    s.caps_title.reset();
    s.section.reset();
}

// Loads a font file once and remembers the outcome under its path, failures included, so a missing
// file is not tried again. Failure is reported as a default QFont; callers compare with QFont() to
// detect it.
QFont Kit::_file_font(const QString& path)
{
    FontState& s = st();
    auto it = s.loaded.find(path);
    if (it != s.loaded.end()) return it.value();
    QFont font;
    bool ok = false;
    const int id = QFileInfo::exists(path) ? QFontDatabase::addApplicationFont(path) : -1;
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) {
            const QString family = families.first();
            const QStringList styles = QFontDatabase::styles(family);
            // The style of this file: the face named in the file stem after the family's dash.
            QString style = QFileInfo(path).completeBaseName().section(QLatin1Char('-'), 1, 1);
            // A stem without a dash, such as "InterVariable", gives an empty name, and a file may
            // also name a style the family does not list. Both take the family's first listed
            // style.
            if (!styles.contains(style)) style = styles.value(0);
            font = QFont(family);
            font.setStyleName(style);
            font.setWeight(QFont::Weight(os2_weight(style)));
            ok = true;
        }
    }
    if (!ok) font = QFont();
    font.setStyleStrategy(QFont::PreferAntialias);
    // The style strategy set above must not reach the failure result, or its comparison with
    // QFont() would no longer match.
    s.loaded.insert(path, ok ? font : QFont());
    return ok ? font : QFont();
}

// The new look needs all six files; one failure turns the whole set down, so old and new faces are
// not mixed by weight. The answer is kept until set_font_dir() resets it, which also limits the
// warning to once per check.
bool Kit::new_fonts_ready()
{
    FontState& s = st();
    if (s.new_fonts != 0) return s.new_fonts > 0;
    bool all = true;
    for (const auto& rows : {BODY_FILES, FACE_FILES}) {
        // Both arrays decay to pointers in the braced list and lose their length, hence the
        // written-out 3.
        for (int i = 0; i < 3; ++i) {
            if (_file_font(in_dir(rows[i].file)) == QFont()) all = false;
        }
    }
    s.new_fonts = all ? 1 : -1;
    if (!all && engine::dev_build()) {
        qWarning().noquote() << "KIT fonts: the new-look fonts are not imported; today's faces are used";
    }
    return all;
}

bool Kit::_new_faces() { return Pal::new_look() && new_fonts_ready(); }

// Picks the heaviest file that is not heavier than the wanted weight. Body at 650 gives the 600
// file; body with weight 0 wants 500 and gets Medium; a face at 400 finds nothing light enough and
// falls to its 500 file. "regular" ignores the weight, and roles other than "regular" and "body"
// use the face table.
QString Kit::new_font_path(const QString& role, int weight)
{
    if (role == "regular") return in_dir(BODY_FILES[0].file);
    const bool body = role == "body";
    const FontRow* rows = body ? BODY_FILES : FACE_FILES;
    const int wanted = weight > 0 ? weight : (body ? 500 : 600);
    const FontRow* pick = nullptr;
    for (int i = 0; i < 3; ++i) {
        if (rows[i].weight <= wanted && (!pick || rows[i].weight > pick->weight)) pick = &rows[i];
    }
    if (!pick) pick = &rows[0];  // every listed weight is heavier: the lightest
    return in_dir(pick->file);
}

// In the old set a face has two files: weights 1 to 599 take the regular one, while 600 and up, or
// 0 for no stated weight, take the semibold. The old body is one file whatever the weight;
// _inter() sets its weight afterwards.
QString Kit::font_path(const QString& role, int weight)
{
    if (_new_faces()) return new_font_path(role, weight);
    if (role == "regular" || (role == "face" && weight >= 1 && weight <= 599)) return in_dir(OLD_REGULAR);
    if (role == "body") return in_dir(OLD_BODY);
    return in_dir(OLD_FACE);
}

// Builds both lists on the first call and keeps them. Kit files that failed to load are left out,
// while the system names are appended without a check. The order matters, as Qt tries families
// from first to last.
QStringList Kit::fallbacks(bool system)
{
    FontState& s = st();
    if (!s.face_fallbacks) {
        QStringList list;
        QStringList files{SYMBOLS_2, SYMBOLS_1};
        if (_new_faces()) files << OLD_BODY;
        for (const QString& f : files) {
            const QFont font = _file_font(in_dir(f));
            if (font != QFont()) list << font.family();
        }
        s.face_fallbacks = list;
        s.body_fallbacks = list + QStringList{"Segoe UI", "Segoe UI Symbol", "Arial"};
    }
    return system ? *s.body_fallbacks : *s.face_fallbacks;
}

// Puts the font's own family first, then the fallbacks. A default font passes through untouched,
// because it stands for "did not load" and callers still test for that.
QFont Kit::with_fallbacks(const QFont& font, bool system)
{
    if (font == QFont()) return font;
    QFont out = font;
    QStringList families{font.family()};
    families << fallbacks(system);
    out.setFamilies(families);
    return out;
}

// The cached base face. caps_title_font() and section_font() copy it and change the letter spacing
// on the copy, so the cached one keeps its own.
QFont Kit::face()
{
    FontState& s = st();
    if (!s.face) s.face = with_fallbacks(_file_font(font_path("face")));
    return *s.face;
}

// Body text at a given weight. For 650 the new faces use their 600 file, or its tabular twin,
// while the old variable font is really set to 650. A failed load returns early, before a weight
// could make it differ from QFont().
QFont Kit::_inter(int weight, bool tabular)
{
    QString path = font_path("body", weight);
    if (tabular) path = tabular_twin(path);
    QFont font = _file_font(path);
    if (font == QFont()) return font;
    // Without the new faces the weight picks a weight of the variable font; with them the
    // weight comes from the file alone.
    if (!_new_faces()) font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return with_fallbacks(font, true);
}

QFont Kit::body_font()
{
    if (!st().body) st().body = _inter(500);
    return *st().body;
}

QFont Kit::tabular_body_font()
{
    if (!st().tabular_body) st().tabular_body = _inter(500, true);
    return *st().tabular_body;
}

QFont Kit::hero_value_font()
{
    if (!st().hero_value) st().hero_value = _inter(650, true);
    return *st().hero_value;
}

// Uses the tabular twin of the face file when there is one, so digits share one width and a
// changing number does not shift.
QFont Kit::numeral_font()
{
    FontState& s = st();
    if (!s.numeral) s.numeral = with_fallbacks(_file_font(tabular_twin(font_path("face"))));
    return *s.numeral;
}

// Adds tracking to a copy of numeral_font(), so plain numerals keep their normal spacing.
QFont Kit::hero_numeral_font()
{
    FontState& s = st();
    if (!s.hero_numeral) {
        QFont f = numeral_font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, HERO_TRACK);
        s.hero_numeral = f;
    }
    return *s.hero_numeral;
}

QFont Kit::caps_title_font()
{
    FontState& s = st();
    if (!s.caps_title) {
        QFont f = face();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        s.caps_title = f;
    }
    return *s.caps_title;
}

QFont Kit::section_font()
{
    FontState& s = st();
    if (!s.section) {
        QFont f = face();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        s.section = f;
    }
    return *s.section;
}

// Without the new faces it returns before setting the flag, so a later theme() can still do the
// work. With them the flag is set before the load, so a failed regular file is not retried.
void Kit::_set_default_font()
{
    FontState& s = st();
    if (s.default_set || !_new_faces()) return;
    s.default_set = true;
    const QFont regular = with_fallbacks(_file_font(font_path("regular")));
    if (regular == QFont()) return;
    QApplication::setFont(regular);
    // The last resort for characters none of the listed fonts hold.
    QFont::insertSubstitutions(regular.family(), fallbacks());
}

QFont Kit::sized(QFont font, int px)
{
    // QFont accepts only pixel sizes above zero; 0 or less here means keep the font's current
    // size.
    if (px > 0) font.setPixelSize(px);
    return font;
}

// ---- text sizes ----

int Kit::text_px(int px, bool tight)
{
    if (tight && px > Pal::LABEL_PX) return std::max(Pal::LABEL_PX, px - COMPACT_STEP);
    return px;
}

// On phone sizes the phone scale decides alone, and tight has no effect.
int Kit::_theme_px(int px, bool tight)
{
    if (phone_sizes()) return phone_px(px);
    return text_px(px, tight);
}

namespace {

// Margins at normal density, horizontal then vertical. They repeat the ones theme() gives the same
// boxes, so a changed margin there has to be changed here too: density() runs last and its value
// wins.
struct DensityRow {
    const char* type;
    QStringList states;
    double h, v;
};

const QList<DensityRow>& density_boxes()
{
    static const QList<DensityRow> rows{
        {"Button", {"normal", "hover", "pressed", "hover_pressed", "disabled"}, 8, 4},
        {"QuietButton", {"normal"}, 8, 4},
        {"LineEdit", {"normal", "read_only"}, 8, 6},
        {"PanelContainer", {"panel"}, 16, 14},
        {"Frame", {"panel"}, 16, 14},
        {"Card", {"panel"}, 10, 8},
        {"Tree", {"panel"}, 8, 6},
        {"TooltipPanel", {"panel"}, 10, 6},
    };
    return rows;
}

struct LabelRow {
    const char* variation;
    int px;  // 0: keeps its own fixed size
};

}  // namespace

// Rewrites the sizes and margins of a theme in place. It works from fixed base values, not from
// what the theme holds now, so switching between compact and normal many times does not drift.
// Phone adjustments come after the common values, which would otherwise overwrite them.
void Kit::density(KitTheme* theme, bool tight)
{
    if (!theme) return;
    theme->default_font_size = _theme_px(Pal::HEAD_PX, tight);
    const LabelRow labels[] = {
        {"TitleLabel", Pal::TITLE_PX}, {"HeroValue", Pal::TITLE_PX}, {"HeadLabel", Pal::HEAD_PX},
        {"Numeral", Pal::HEAD_PX},     {"StatLabel", Pal::BODY_PX},  {"StatValue", Pal::BODY_PX},
        {"CapsTitle", Pal::type_px("title")}, {"SectionHead", Pal::LABEL_PX}, {"ColumnHead", Pal::LABEL_PX},
    };
    for (const LabelRow& row : labels) theme->set_font_size(row.variation, _theme_px(row.px, tight));
    // These two are set directly, so neither compact nor phone scaling applies to them here.
    theme->set_font_size("HeroNumeral", HERO_PX);
    theme->set_font_size("DisplayNumeral", DISPLAY_PX);

    const double k = tight ? COMPACT_SPACE : 1.0;
    for (const DensityRow& row : density_boxes()) {
        for (const QString& state : row.states) {
            // Skips states the theme has no box for. States that share one box, such as a button's
            // pressed and hover_pressed, get the same margins twice, which does no harm.
            if (!theme->has_box(row.type, state)) continue;
            const BoxRef box = theme->box(row.type, state);
            const double h = std::round(row.h * k), v = std::round(row.v * k);
            box->set_content_margins(QMarginsF(h, v, h, v));
        }
    }
    const int gap = int(std::round(BOX_GAP * k));
    theme->set_constant("BoxContainer", "separation", gap);
    theme->set_constant("GridContainer", "h_separation", gap);
    theme->set_constant("GridContainer", "v_separation", gap);
    // Phone adjustments of section heads, column heads and frame margins.
    _phone_theme(theme);
    if (theme->has_box("VScrollBar", "scroll")) {
        const BoxRef track = theme->box("VScrollBar", "scroll");
        const double side = phone_sizes() ? PHONE_SCROLL_SIDE : SCROLL_SIDE;
        // Starts from the present margins so that top and bottom stay as they are.
        QMarginsF m = track->content_margins();
        m.setLeft(side);
        m.setRight(side);
        track->set_content_margins(m);
    }
}

// Moves widgets from one density to the other. kit_px holds the normal size, and a widget changes
// only if its font still has the size the other density would give; one given a different size
// since then is left alone.
void Kit::retext(const QList<QWidget*>& nodes, bool tight)
{
    for (QWidget* node : nodes) {
        if (!node || !node->property("kit_px").isValid()) continue;
        const int base = node->property("kit_px").toInt();
        if (node->font().pixelSize() == text_px(base, !tight)) {
            QFont f = node->font();
            f.setPixelSize(text_px(base, tight));
            node->setFont(f);
        }
    }
}

// ---- theme ----

KitTheme* Kit::_own_theme()
{
    FontState& s = st();
    // A guarded pointer, so if the theme has been deleted the next call builds another.
    if (!s.own) {
        // The kit's own theme serves controls that wear none, for the whole run.
        s.own = theme();
        s.own->setParent(qApp);
    }
    return s.own;
}

// Returns the themes still alive and drops the dead entries on the way, so the list does not grow
// with themes that came and went.
QList<KitTheme*> Kit::themes()
{
    QList<KitTheme*> out;
    auto& list = st().themes;
    list.removeIf([](const QPointer<KitTheme>& t) { return t.isNull(); });
    for (const auto& t : list) out << t.data();
    return out;
}

// Builds a complete theme: boxes, colours and icons first, then label fonts, then sizes and
// margins through density(). Each call makes a new one and lists it for themes(). Most boxes are
// made for this theme alone, so density() can change them in place without touching another theme.
KitTheme* Kit::theme()
{
    _set_default_font();
    // No owner: the theme lives as long as the widgets that wear it (use()).
    auto* t = new KitTheme;
    t->default_font = body_font();

    const QColor text = Pal::NEW_TEXT, mid = Pal::NEW_MID, dim = Pal::NEW_DIM, pearl = Pal::PEARL;
    const QColor line = Pal::NEW_LINE, line2 = Pal::NEW_LINE_2;

    // Buttons.
    auto margins = [](BoxRef b, double h, double v) {
        b->set_content_margins(QMarginsF(h, v, h, v));
        return b;
    };
    t->set_box("Button", "normal", margins(cut_box(Pal::NEW_700, line2), 8, 4));
    t->set_box("Button", "hover", margins(glow(cut_box(line, dim)), 8, 4));
    // One box serves both pressed states, so a later change to either shows in both.
    BoxRef pressed = margins(cut_box(Pal::NEW_800, Pal::PEARL.alpha(0.7)), 8, 4);
    t->set_box("Button", "pressed", pressed);
    t->set_box("Button", "hover_pressed", pressed);
    t->set_box("Button", "disabled", margins(cut_box(Pal::NEW_800.alpha(0.55), Pal::NEW_LINE.alpha(0.8)), 8, 4));
    t->set_box("Button", "focus", key_ring(0));
    t->set_colour("Button", "font_color", text);
    t->set_colour("Button", "font_focus_color", text);
    t->set_colour("Button", "font_hover_color", pearl);
    t->set_colour("Button", "font_pressed_color", pearl);
    t->set_colour("Button", "font_hover_pressed_color", pearl);
    t->set_colour("Button", "font_disabled_color", dim);
    t->set_constant("Button", "h_separation", 6);
    t->set_constant("Button", "icon_max_width", ICON_PX);
    t->set_colour("Button", "icon_normal_color", mid);
    t->set_colour("Button", "icon_focus_color", mid);
    t->set_colour("Button", "icon_hover_color", pearl);
    t->set_colour("Button", "icon_pressed_color", pearl);
    t->set_colour("Button", "icon_hover_pressed_color", pearl);
    t->set_colour("Button", "icon_disabled_color", line2);

    t->set_variation("QuietButton", "Button");
    t->set_box("QuietButton", "normal", margins(cut_box(Pal::NEW_700.alpha(0), line2), 8, 4));
    // Disabled, a quiet button keeps no face of its own and only a faint edge: it must not read
    // as a live control.
    t->set_box("QuietButton", "disabled", margins(cut_box(Pal::NEW_700.alpha(0), Pal::NEW_LINE.alpha(0.6)), 8, 4));
    t->set_colour("QuietButton", "font_color", mid);
    t->set_colour("QuietButton", "font_focus_color", mid);
    t->set_variation("ArtButton", "Button");
    t->set_constant("ArtButton", "icon_max_width", 0);
    // Fills "icon_%1_color" for the six states, which gives "icon_normal_color" and so on,
    // replacing the tints set for Button above.
    for (const char* s : {"normal", "focus", "hover", "pressed", "hover_pressed", "disabled"}) {
        t->set_colour("ArtButton", QStringLiteral("icon_%1_color").arg(s), Qt::white);
    }

    // The window behind every control.
    t->set_colour("Window", "background_color", Pal::NEW_900);

    // Labels and check boxes.
    t->set_colour("Label", "font_color", mid);
    for (const char* s : {"normal", "pressed", "disabled"}) t->set_box("CheckBox", s, _clear(2, 2));
    // Its margins match the clear boxes of the other states, so the label does not move when the
    // pointer enters.
    BoxRef check_hover = margins(surface(Pal::NEW_800.alpha(0.7), Pal::NEW_LINE.alpha(0.5), 0), 2, 2);
    t->set_box("CheckBox", "hover", check_hover);
    t->set_box("CheckBox", "hover_pressed", check_hover);
    t->set_colour("CheckBox", "font_color", mid);
    for (const char* s : {"font_hover_color", "font_pressed_color", "font_hover_pressed_color", "font_focus_color"}) {
        t->set_colour("CheckBox", s, Pal::INK_100);
    }
    t->set_constant("CheckBox", "h_separation", 8);
    t->set_icon("CheckBox", "unchecked", check_icon(false, false));
    t->set_icon("CheckBox", "checked", check_icon(true, false));
    t->set_icon("CheckBox", "unchecked_disabled", check_icon(false, true));
    t->set_icon("CheckBox", "checked_disabled", check_icon(true, true));

    // Text fields.
    t->set_box("LineEdit", "normal", margins(surface(Pal::NEW_WELL, line2, 0), 8, 6));
    t->set_box("LineEdit", "read_only", margins(surface(Pal::NEW_WELL.alpha(0.6), line, 0), 8, 6));
    t->set_box("LineEdit", "focus", focus_ring(0));
    t->set_colour("LineEdit", "font_color", text);
    t->set_colour("LineEdit", "background_color", Pal::NEW_WELL);
    t->set_colour("LineEdit", "font_placeholder_color", dim);
    t->set_colour("LineEdit", "caret_color", text);
    t->set_colour("LineEdit", "selection_color", Pal::PEARL.alpha(0.22));

    // Panels.
    auto panel = surface(Pal::NEW_900.alpha(0.97), line, 0, 0.0, true);
    panel->set_shadow_size(6);
    panel->set_shadow_drop(2);
    panel->set_shadow_alpha(0.35);
    t->set_box("PanelContainer", "panel", margins(panel, 16, 14));
    t->set_variation("Frame", "PanelContainer");
    // frame_box() brings its own 16 and 14 margins, the same as the Frame row in the density
    // table.
    t->set_box("Frame", "panel", frame_box());
    t->set_variation("Card", "PanelContainer");
    t->set_box("Card", "panel", margins(cut_box(Pal::NEW_CARD, line, CARD_CUT), 10, 8));
    t->set_box("Tree", "panel", margins(surface(Pal::NEW_900.alpha(0.9), line, 0), 8, 6));
    t->set_colour("Tree", "font_color", mid);
    t->set_box("TooltipPanel", "panel", margins(surface(Pal::NEW_800, line2, 0), 10, 6));
    t->set_colour("TooltipLabel", "font_color", text);
    {  // the toolkit's own tooltips, for controls that do not go through the kit's tooltip window
        // Starts from the current tooltip palette so that the roles not set here keep their
        // colours. This setting holds for the whole application, not just for widgets wearing this
        // theme.
        QPalette tips = QToolTip::palette();
        tips.setColor(QPalette::ToolTipBase, Pal::NEW_800);
        tips.setColor(QPalette::ToolTipText, text);
        QToolTip::setPalette(tips);
    }

    // Popup menus.
    t->set_box("PopupMenu", "panel", margins(surface(Pal::NEW_800, line2, 0), 6, 6));
    t->set_box("PopupMenu", "hover", margins(surface(Pal::NEW_700, Pal::NEW_700.alpha(0), 0), 6, 2));
    t->set_colour("PopupMenu", "font_color", mid);
    t->set_colour("PopupMenu", "font_hover_color", pearl);
    t->set_colour("PopupMenu", "font_disabled_color", line2);
    t->set_constant("PopupMenu", "icon_max_width", ICON_PX);
    t->set_constant("PopupMenu", "h_separation", 6);

    // Tab bars.
    for (const char* s : {"tab_unselected", "tab_disabled", "tab_hovered"}) t->set_box("TabBar", s, _clear());
    // Starting margins for the selected tab; a kit strip replaces its own boxes through
    // _tab_step() as it steps down.
    t->set_box("TabBar", "tab_selected", _underline(10, 4));
    t->set_box("TabBar", "tab_focus", key_ring(0));
    t->set_colour("TabBar", "font_unselected_color", dim);
    t->set_colour("TabBar", "font_hovered_color", text);
    t->set_colour("TabBar", "font_selected_color", text);
    t->set_colour("TabBar", "font_disabled_color", line2);

    // Vertical scroll bars.
    auto grabber = [](const QColor& c) {
        auto b = Pal::box(c, QColor(0, 0, 0, 0), 3, 0);
        b->set_border(1);
        b->set_content_margin_all(0);
        return b;
    };
    t->set_box("VScrollBar", "grabber", grabber(Pal::alpha(Pal::INK_500, 0.6)));
    t->set_box("VScrollBar", "grabber_highlight", grabber(Pal::alpha(Pal::INK_400, 0.75)));
    t->set_box("VScrollBar", "grabber_pressed", grabber(Pal::alpha(Pal::INK_300, 0.75)));
    auto track = Pal::box(Pal::alpha(Pal::INK_800, 0.25), QColor(0, 0, 0, 0), 3, 0);
    track->set_content_margins(QMarginsF(SCROLL_SIDE, 0, SCROLL_SIDE, 0));
    t->set_box("VScrollBar", "scroll", track);

    // Label variations.
    struct Var {
        const char* name;
        QFont font;
        QColor colour;
    };
    const Var vars[] = {
        {"TitleLabel", face(), text},          {"HeadLabel", face(), text},
        {"SectionHead", face(), dim},          {"ColumnHead", section_font(), dim},
        {"StatLabel", body_font(), dim},       {"StatValue", tabular_body_font(), text},
        {"HeroValue", hero_value_font(), text}, {"Numeral", numeral_font(), text},
        {"HeroNumeral", hero_numeral_font(), text}, {"DisplayNumeral", hero_numeral_font(), text},
        {"CapsTitle", caps_title_font(), text},
    };
    for (const Var& v : vars) {
        t->set_variation(v.name, "Label");
        t->set_font(v.name, v.font);
        t->set_colour(v.name, "font_color", v.colour);
    }

    // Has to follow the box and label set-up, because it adjusts only boxes that already exist.
    density(t, compact());
    st().themes.append(QPointer<KitTheme>(t));
    watch_frames();
    return t;
}

// ---- boxes ----

std::shared_ptr<SurfaceBox> Kit::surface(const QColor& fill, const QColor& edge, int radius, double lit, bool raised)
{
    auto b = std::make_shared<SurfaceBox>();
    b->set_fill(fill);
    b->set_edge(edge);
    b->set_radius(radius);
    b->set_lit(lit);
    b->set_shadow(raised);
    return b;
}

// Passes radius 0, since the corners are shaped by the cut instead of by rounding.
std::shared_ptr<SurfaceBox> Kit::cut_box(const QColor& fill, const QColor& edge, int corner)
{
    auto b = surface(fill, edge, 0);
    b->set_cut(corner);
    return b;
}

// Layers three fill tones, an outer keyline and a wide shadow over the plain surface. frame_box()
// and glass_box() are both made from it, so a change here shows in both.
std::shared_ptr<SurfaceBox> Kit::sheet_box(int corner)
{
    auto b = surface(Pal::NEW_SHEET_TOP, Pal::NEW_LINE_2, 0, 0.0, true);
    b->set_fill_mid(Pal::NEW_SHEET_MID);
    b->set_fill_low(Pal::NEW_900);
    b->set_cut(corner);
    b->set_keyline(Pal::NEW_VOID.alpha(0.85));
    b->set_shadow_size(40);
    b->set_shadow_drop(20);
    b->set_shadow_alpha(0.6);
    b->set_shadow_foot(true);
    return b;
}

std::shared_ptr<SurfaceBox> Kit::frame_box(bool)
{
    auto b = sheet_box();
    b->margins(16, 14);
    return b;
}

// The radius is not drawn; it only sorts the box into one of two sizes, with FRAME_RADIUS and
// above getting the larger frame cut.
std::shared_ptr<SurfaceBox> Kit::glass_box(int radius, bool)
{
    return sheet_box(radius >= FRAME_RADIUS ? FRAME_CUT : CARD_CUT);
}

std::shared_ptr<SurfaceBox> Kit::card_box(const QColor& tone, double)
{
    // A tone that is practically transparent means "no tone", and the card falls back to the plain
    // line colour rather than losing its edge.
    const QColor edge = tone.alphaF() < 0.001 ? QColor(Pal::NEW_LINE) : tone;
    return cut_box(Pal::NEW_CARD, edge, CARD_CUT);
}

std::shared_ptr<SurfaceBox> Kit::hud_box(int)
{
    auto b = surface(Pal::NEW_900.alpha(NEW_HUD_FILL), Pal::NEW_LINE, 0);
    // Records the resting edge colour on the box itself. capsule_box() stores its own under the
    // same name, so code holding either kind can read it back.
    b->setProperty("kit_hud_edge", QColor(Pal::NEW_LINE));
    return b;
}

std::shared_ptr<SurfaceBox> Kit::capsule_box()
{
    auto b = cut_box(Pal::alpha(Pal::NEW_SHEET_TOP, 0.98), Pal::PEARL.alpha(0.32), CARD_CUT);
    b->set_fill_mid(Pal::NEW_800.alpha(0.98));
    b->set_fill_low(Pal::NEW_900.alpha(0.98));
    b->set_keyline(Pal::NEW_VOID.alpha(0.8));
    b->set_shadow(true);
    b->set_shadow_alpha(0.22);
    b->set_shadow_size(12);
    b->set_shadow_drop(3);
    // Must repeat the edge passed to cut_box() above, including its 0.32 alpha, or the recorded
    // edge would differ from the drawn one.
    b->setProperty("kit_hud_edge", Pal::PEARL.alpha(0.32));
    return b;
}

// Adds the glow to the given box and returns that same box, so other holders of it glow too. A
// null box comes back as null.
std::shared_ptr<SurfaceBox> Kit::glow(std::shared_ptr<SurfaceBox> box, const QColor& tone)
{
    if (!box) return box;
    QColor c = tone.isValid() ? tone : QColor(Pal::PEARL);
    // Replaces whatever alpha the tone had, so glows in different tones have the same strength.
    c.setAlphaF(HOVER_GLOW);
    box->set_glow(c);
    box->set_glow_size(8);
    return box;
}

std::shared_ptr<FlatBox> Kit::_clear(double margin_h, double margin_v)
{
    auto b = Pal::box(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), 0, 0);
    b->set_content_margins(QMarginsF(margin_h, margin_v, margin_h, margin_v));
    return b;
}

// Makes the mark under a selected tab. An invalid tone becomes pearl.
std::shared_ptr<FlatBox> Kit::_underline(double margin_h, double margin_v, const QColor& tone)
{
    // A clear box whose only mark is a bottom border: drawn as an edge-coloured strip.
    class Underline : public FlatBox {
    public:
        QColor tone;
        void draw(QPainter& p, const QRectF& r) const override
        {
            // Measured up from the bottom edge, so the strip stays inside the box: with a height
            // of 30 and a thickness of 2, say, it covers 28 to 30. Nothing else is painted.
            p.fillRect(QRectF(r.left(), r.bottom() - NEW_UNDERLINE, r.width(), NEW_UNDERLINE), tone);
        }
    };
    auto b = std::make_shared<Underline>();
    b->tone = tone.isValid() ? tone : QColor(Pal::PEARL);
    b->set_fill(QColor(0, 0, 0, 0));
    b->set_edge(b->tone);
    b->set_draw_center(false);
    b->set_content_margins(QMarginsF(margin_h, margin_v, margin_h, margin_v));
    return b;
}

// Grows 3 beyond the control on each side so the ring lies around it, leaves the centre undrawn so
// the control shows through, and takes no content margin, so gaining focus does not move the
// content.
std::shared_ptr<FlatBox> Kit::focus_ring(int radius)
{
    auto b = Pal::box(QColor(0, 0, 0, 0), Pal::PEARL.alpha(0.8), radius, 2);
    b->set_draw_center(false);
    b->set_corner_detail(10);
    b->set_expand(QMarginsF(3, 3, 3, 3));
    b->set_content_margin_all(0);
    return b;
}

std::shared_ptr<KitFocus> Kit::key_ring(int radius)
{
    watch_input();
    auto ring = std::make_shared<KitFocus>();
    ring->setup(radius, 3.0);
    return ring;
}

// ---- colours and corners ----

QColor Kit::hairline() { return Pal::NEW_LINE; }

// Translates old ink shades to the new palette by exact match; other colours pass unchanged.
// INK_300 and INK_400 both become NEW_DIM, so the mapping cannot be reversed.
QColor Kit::ink(const QColor& colour)
{
    if (colour == Pal::INK_100) return Pal::NEW_TEXT;
    if (colour == Pal::INK_200) return Pal::NEW_MID;
    if (colour == Pal::INK_300 || colour == Pal::INK_400) return Pal::NEW_DIM;
    return colour;
}

// The largest whole corner cut for a given margin, from 0 up to FRAME_CUT. A margin of 16 gives 32
// - 5.66 = 26.34, so 26 before the cap; a margin of 2 gives -1.66, which ends as 0.
int Kit::safe_cut(double margin)
{
    const double cut = std::floor(2.0 * margin - 4.0 * std::sqrt(2.0));
    // Tested before the clamp, because NaN would pass through it and has no defined conversion to
    // int.
    if (std::isnan(cut)) return 0;
    return int(std::clamp(cut, 0.0, double(FRAME_CUT)));
}

bool Kit::glass_on() { return GLASS && !SurfaceBox::solid; }

// ---- check box icons ----

QImage Kit::check_icon(bool on, bool disabled)
{
    FontState& s = st();
    // Gives four distinct keys: 0 off, 1 on, 2 off and disabled, 3 on and disabled.
    const int key = int(on) + 2 * int(disabled);
    auto it = s.check_icons.find(key);
    if (it != s.check_icons.end()) return it.value();

    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // Distance from a point to a line segment; the clamp keeps the nearest point between the two
    // ends. The ends must differ, or the division would be by zero, as they do for both strokes
    // below.
    auto seg_dist = [](double px, double py, double ax, double ay, double bx, double by) {
        const double dx = bx - ax, dy = by - ay;
        const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
    };
    // Blends red, green and blue only; the caller sets alpha afterwards.
    auto mix = [](const QColor& a, const QColor& b, double t) {
        t = std::clamp(t, 0.0, 1.0);
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t);
    };
    const double dim = disabled ? 0.45 : 1.0;
    const QColor pearl = Pal::PEARL;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Shares of the pixel, from 0 to 1, covered by the whole box, by its inside without
            // the rim, and by the tick.
            double shape = 0, core = 0, mark = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double px = x + (sx + 0.5) / 4.0, py = y + (sy + 0.5) / 4.0;
                    const double qx = std::abs(px - 8.0) - 4.0, qy = std::abs(py - 8.0) - 4.0;
                    // Signed distance to a rounded square, negative inside. The flat half-width of
                    // 4 plus the corner radius of 3.5 reaches 7.5 from the centre. On the middle
                    // row, x = 0.625 gives 3.375 - 3.5 = -0.125, just inside, while x = 0.375
                    // gives 0.125, outside.
                    const double d = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) +
                                     std::min(std::max(qx, qy), 0.0) - 3.5;
                    if (d <= 0) shape += 1.0 / 16.0;
                    // The inside begins 1.25 further in, which leaves a rim 1.25 pixels wide.
                    if (d <= -1.25) core += 1.0 / 16.0;
                    // The tick is two strokes meeting at (7, 11). Points within 1.0 of either
                    // count, so the strokes are 2 pixels wide with round ends.
                    if (on && std::min(seg_dist(px, py, 4.3, 8.3, 7.0, 11.0), seg_dist(px, py, 7.0, 11.0, 11.9, 5.3)) <= 1.0) {
                        mark += 1.0 / 16.0;
                    }
                }
            }
            QColor c;
            if (on) {
                c = mix(pearl, Pal::INK_900, mark);
                c.setAlphaF(std::clamp(shape * dim, 0.0, 1.0));
            } else {
                const double rim = shape - core;
                // The inside shows at 0.6 and the rim at full strength. A middle pixel has core 1
                // and rim 0, so alpha is 0.6 and the colour is pure VOID; when disabled its alpha
                // becomes 0.6 * 0.45 = 0.27.
                const double alpha = 0.6 * core + rim;
                // The image is already transparent there, and going on would divide by zero in the
                // blend below.
                if (alpha <= 0) continue;
                c = mix(Pal::VOID, Pal::INK_300, rim / alpha);
                c.setAlphaF(std::clamp(alpha * dim, 0.0, 1.0));
            }
            img.setPixelColor(x, y, c);
        }
    }
    s.check_icons.insert(key, img);
    return img;
}

namespace {

// Draws check box indicators from the kit's four icons.
class KitCheckStyle : public QProxyStyle {
public:
    // Built from the style's name, the proxy creates a base style of its own; handing it the
    // application's style object would make it take ownership of that one.
    KitCheckStyle() : QProxyStyle(QApplication::style()->name()) {}
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        if (pe == PE_IndicatorCheckBox) {
            const bool on = opt->state & State_On;
            const bool disabled = !(opt->state & State_Enabled);
            const QImage icon = Kit::check_icon(on, disabled);
            const QRect r = opt->rect;
            // Centres the icon at its own size without scaling: a rect 20 wide puts it 2 pixels
            // in.
            p->drawImage(QRect(r.x() + (r.width() - 16) / 2, r.y() + (r.height() - 16) / 2, 16, 16), icon);
            return;
        }
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }
    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override
    {
        // Must equal the icon size that check_icon() draws, so the layout reserves exactly the
        // space painted.
        if (m == PM_IndicatorWidth || m == PM_IndicatorHeight) return 16;
        // The same gap as the theme's h_separation for CheckBox; change them together.
        if (m == PM_CheckBoxLabelSpacing) return 8;
        return QProxyStyle::pixelMetric(m, opt, w);
    }
};

}  // namespace

// Gives the box the shared style and returns the same box, so the call can be chained; null comes
// back as null.
QCheckBox* Kit::style_check(QCheckBox* box)
{
    if (!box) return box;
    static QPointer<KitCheckStyle> style;  // one for the run
    if (!style) style = new KitCheckStyle();
    // QWidget::setStyle() does not take ownership, so the application owns the style and it
    // outlives the single boxes that use it.
    style->setParent(qApp);
    box->setStyle(style);
    box->setProperty("kit_check_icons", true);
    return box;
}
