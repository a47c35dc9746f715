/*
 * Builds pages of kit and art widgets from fixed texts and fixture data, and paints the open one
 * into an image. A table pairs page names with maker functions; open() runs the matching maker,
 * lets the layout settle and hands back the widget that picture() then renders. A maker asks the
 * Stage either for a plain widget or for a Screen, which takes the place of the kit's tree while
 * it lives. The gallery swaps process-wide state, namely the run flags and the frame loop's manual
 * mode, and its destructor puts both back. motion() stands apart: it closes the open page and
 * shoots a frame opening and closing on a Screen of its own.
 */
#include "tests/screens/kit_gallery.h"
#include "tests/screens/screen_check.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "art/art.h"
#include "art/avatar_art.h"
#include "art/avatar_picker.h"
#include "art/avatar_view.h"
#include "kit/kit_box_label.h"
#include "kit/kit_button.h"
#include "art/item_tip.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_meter.h"
#include "art/module_card.h"
#include "kit/kit_motion.h"
#include "kit/kit_panel.h"
#include "kit/kit_ruler.h"
#include "kit/kit_sheet.h"
#include "kit/kit_side_nav.h"
#include "art/licenses_view.h"
#include "art/market_parts.h"
#include "kit/platform.h"
#include "kit/review_box.h"
#include "kit/root_flags.h"
#include "kit/ruled_column.h"
#include "art/shard_art.h"
#include "art/sheet_codex_parts.h"
#include "art/sheet_fleet_parts.h"
#include "kit/status_line.h"
#include "kit/tip_button.h"
#include "kit/tip_card_host.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "kit/kit.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLayout>
#include <QPointer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A plain widget that paints a box behind its children.
class BoxShow : public QWidget {
public:
    BoxShow(BoxRef box, const QString& text) : box_(std::move(box))
    {
        // The layout is installed before the label is made, because Kit::label is handed only the
        // parent widget and no layout.
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(18, 14, 18, 14);
        Kit::label(text, Pal::BODY_PX, this);
        setMinimumSize(150, 64);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The box is drawn 8 px inside the widget. With layout margins of 18 and 14, the text
        // starts 10 px in from the box's left edge and 6 px below its top edge.
        box_->draw(p, QRectF(rect()).adjusted(8, 8, -8, -8));
    }

private:
    BoxRef box_;
};

using engine::Var;

// A file of tests/fixtures/, parsed; null when it is missing or broken.
Var fixture(const QString& file)
{
    // CORVAN_SOURCE_DIR has to be a string literal set by the build, since it is joined to the
    // path at compile time. Both failures only log a warning and give a null Var, so a page can
    // come up without its data and the log is the place to look.
    QFile f(QStringLiteral(CORVAN_SOURCE_DIR "/tests/fixtures/") + file);
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("gallery: no fixture %s", qPrintable(file));
        return Var();
    }
    QString error;
    auto v = engine::json::parse(f.readAll(), &error);
    if (!v) qWarning("gallery: %s: %s", qPrintable(file), qPrintable(error));
    return v ? *v : Var();
}

// The gallery's items, stat names and journal rows.
const Var& gallery_fixture()
{
    // Parsed on the first call and kept for the rest of the process. A failed load is kept as
    // well: the null Var is not retried.
    static const Var items = fixture(QStringLiteral("gallery_items.json"));
    return items;
}

Var item(const char* id) { return gallery_fixture().get("items").get(QString::fromLatin1(id)); }

// The scripted world's snapshot: the pilot, the region, the ships.
const Var& world_snap()
{
    static const Var snap = fixture(QStringLiteral("world.json")).get("snap");
    return snap;
}


// A picture of the kit's tooltip window holding a card (or a plain text when card is null),
// as the player sees it over the page.
QPixmap tip_shot(QWidget* owner, QWidget* card, const QString& text)
{
    // The card is handed over ahead of show_tip, which takes only the text, so the two calls
    // belong together and in this order. grab() copies the pixels, which lets the picture outlive
    // hide_card(). With no tooltip window the result is a null pixmap.
    ItemTip::_show_next(card);
    TipCardHost::show_tip(owner, text, QPoint(0, 0));
    QPixmap shot;
    if (QWidget* win = TipCardHost::shown_window()) shot = win->grab();
    TipCardHost::hide_card();
    return shot;
}

// A column of tooltip pictures, each under a caption.
void add_shot(QGridLayout* grid, int row, int col, const QString& caption, const QPixmap& shot)
{
    auto* cell = new QWidget();
    auto* lay = new QVBoxLayout(cell);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    Kit::caps(caption, cell);
    auto* pic = new QLabel(cell);
    pic->setPixmap(shot);
    // The label is pinned to the picture's size so the grid cannot stretch it. A null picture
    // gives a size of 0 by 0, which leaves just the caption in the cell.
    pic->setFixedSize(shot.size());
    lay->addWidget(pic);
    lay->addStretch(1);
    grid->addWidget(cell, row, col, Qt::AlignTop | Qt::AlignLeft);
}

// The licences page's markup read as the help panel's rich-text view reads it: bold, colour,
// horizontal rules and the escaped bracket; every other character is text.
QString page_html(const QString& markup)
{
    // Escaping comes first, so that angle brackets in the text stay text while the tags put in
    // below are real HTML. Done later, it would escape those tags too.
    QString html = markup.toHtmlEscaped();
    // The rule takes its own line break with it. Otherwise the last replacement would turn that
    // break into a <br> and leave an extra gap under the line.
    html.replace(QRegularExpression(QStringLiteral("\\[hr[^\\]]*\\]\\n?")), QStringLiteral("<hr>"));
    // Six hex digits are kept and up to two more are dropped, so [color=#ffcc0080] becomes #ffcc00
    // and loses its alpha.
    html.replace(QRegularExpression(QStringLiteral("\\[color=#?([0-9A-Fa-f]{6})[0-9A-Fa-f]{0,2}\\]")),
                 QStringLiteral("<span style='color:#\\1'>"));
    html.replace(QStringLiteral("[/color]"), QStringLiteral("</span>"));
    html.replace(QStringLiteral("[b]"), QStringLiteral("<b>"));
    html.replace(QStringLiteral("[/b]"), QStringLiteral("</b>"));
    // The escaped bracket is undone after the tags are replaced. "[lb]b]" then ends as the visible
    // text "[b]"; replaced earlier, it would be taken for a bold tag.
    html.replace(QStringLiteral("[lb]"), QStringLiteral("["));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

// The page with each run of plain text lines cut to its first few, so every section shows.
QString page_outline(const QString& markup, int keep)
{
    QStringList out;
    int run = 0;
    for (const QString& line : markup.split(QLatin1Char('\n'))) {
        // A line that opens with a tag ends the run and is kept, while one that opens with the
        // escaped bracket is ordinary text. Blank lines neither count nor reset the run. With keep
        // at 4, four text lines pass, the fifth becomes "…", and the rest are dropped, blank ones
        // too, until the next line that starts with a tag.
        const bool plain = !line.startsWith(QLatin1Char('[')) || line.startsWith(QStringLiteral("[lb]"));
        if (!plain) run = 0;
        else if (!line.trimmed().isEmpty()) ++run;
        if (run <= keep) out << line;
        else if (run == keep + 1 && !line.trimmed().isEmpty()) out << QStringLiteral("…");
    }
    return out.join(QLatin1Char('\n'));
}

// The top of a long rich text, cut at a height.
class PageShow : public QWidget {
public:
    PageShow(const QString& html, const QFont& font, const QColor& ink, int width, int most_height) : ink_(ink)
    {
        doc_.setDefaultFont(font);
        doc_.setDocumentMargin(0);
        // The default style sheet must be set before setHtml, because a QTextDocument applies it
        // only to HTML that is set afterwards.
        doc_.setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(ink.name()));
        doc_.setHtml(QStringLiteral("<body>%1</body>").arg(html));
        doc_.setTextWidth(width);
        // The height is known only once the text width is set, since wrapping decides it. A
        // document 5000 px tall with most_height 3200 gives a widget of 3200, and the rest is cut
        // off.
        setFixedSize(width, std::min(int(std::ceil(doc_.size().height())), most_height));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QAbstractTextDocumentLayout::PaintContext ctx;
        // The clip lets the layout skip blocks below the cut, and the palette colour reaches text
        // that has no colour of its own in the HTML.
        ctx.clip = QRectF(rect());
        ctx.palette.setColor(QPalette::Text, ink_);
        doc_.documentLayout()->draw(&p, ctx);
    }

private:
    QTextDocument doc_;
    QColor ink_;
};

// The run flags of a screenshot run: the interface is quiet, and still unless motion is shot.
class ShotFlags : public RootFlags {
public:
    bool motion = false;
    bool shot() const override { return true; }
    bool motion_shot() const override { return motion; }
};

// Runs frames so deferred work (phone passes, placement, springs) settles.
void settle(double seconds = 0.1)
{
    // The gallery puts the loop in manual mode, so this is how a page lets kit time pass. The
    // posted events come second, so that layout requests raised during those frames are delivered
    // before anything is measured or painted.
    engine::FrameLoop::instance().advance(seconds);
    QCoreApplication::sendPostedEvents();
}

// A stand-in for the game window, the kit's tree while it lives: a desktop view, or a
// phone-sized view forced the way "--view=" forces it.
class Screen {
public:
    static constexpr QSize DESKTOP{1280, 720};
    static constexpr QSize PHONE{800, 480};

    // Saves the run's arguments and the kit's current tree before changing either, for the
    // destructor to put back. The arguments are replaced first, and the root is sized, shown and
    // made the kit's tree before the view and phone state are applied to it. A phone screen adds
    // "--view=800x480"; a desktop one passes no view argument at all.
    Screen(KitTheme* theme, bool phone) : args_(Platform::user_args()), prior_tree_(Kit::tree())
    {
        // The run's own view and scale arguments give way to the screen's.
        QStringList args;
        for (const QString& a : args_) {
            if (!a.startsWith(QLatin1String("--view=")) && !a.startsWith(QLatin1String("--scale="))) args << a;
        }
        if (phone) args << QStringLiteral("--view=%1x%2").arg(PHONE.width()).arg(PHONE.height());
        Platform::set_user_args(args);
        root_.setObjectName("GalleryScreen");
        theme->use(&root_);
        // Must be set before show(): the widget then counts as visible and gets its layout, but no
        // window appears on the desktop.
        root_.setAttribute(Qt::WA_DontShowOnScreen, true);
        root_.resize(phone ? PHONE : DESKTOP);
        root_.show();
        Kit::set_tree(&root_);
        Kit::apply_view_arg(&root_);
        Kit::sync_phone(&root_);
        settle();
    }
    // Undoes the constructor while the root is still the kit's tree: the run's own arguments
    // return, the phone state is synced again and settled, and only then does the earlier tree
    // take over. Being a QPointer, prior_tree_ is null if that widget was deleted in the meantime.
    // The root and its children are destroyed after this body.
    ~Screen()
    {
        Platform::set_user_args(args_);
        Kit::sync_phone(&root_);
        settle();
        Kit::set_tree(prior_tree_);
        Kit::_reset_phone();
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    QWidget* root() { return &root_; }
    QImage picture()
    {
        // Pending layout work is delivered first, so the picture does not show stale positions.
        // The render flags leave out the window background, which is why the image is filled
        // beforehand: the fill is what shows wherever no widget paints.
        QCoreApplication::sendPostedEvents();
        QImage img(root_.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(Pal::NEW_VOID));
        root_.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        return img;
    }

private:
    QStringList args_;
    QPointer<QWidget> prior_tree_;
    QWidget root_;
};

// The column inside a frame or sheet that its content goes into, ahead of a closing stretch.
QVBoxLayout* body_column(QWidget* panel)
{
    // Null when there is no descendant named "Body" or when its layout is not a QVBoxLayout.
    // Callers test for this and leave the frame without content.
    auto* body = panel->findChild<QWidget*>("Body");
    return body ? qobject_cast<QVBoxLayout*>(body->layout()) : nullptr;
}

void put(QVBoxLayout* column, QWidget* w)
{
    // If the last item is a spacer, the widget goes in just before it: with a title and a stretch,
    // count is 2 and the index is 1. An index of -1 makes insertWidget append. Added behind the
    // stretch, the content would be pushed to the foot of the panel.
    const int at = column->count() && column->itemAt(column->count() - 1)->spacerItem() ? column->count() - 1 : -1;
    column->insertWidget(at, w);
}

// A page's column in the theme, with the gallery's margins and, when given, the gap.
QVBoxLayout* page_column(QWidget* page, KitTheme* theme, int gap = -1)
{
    theme->use(page);
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(16, 12, 16, 12);
    // A negative gap leaves the spacing that the style gives the layout.
    if (gap >= 0) lay->setSpacing(gap);
    return lay;
}

// A page's grid in the theme, with the gallery's margins.
QGridLayout* page_grid(QWidget* page, KitTheme* theme)
{
    theme->use(page);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 12, 16, 12);
    return grid;
}

// A row of controls with no frame of its own.
QWidget* row_of(QWidget* parent = nullptr, int spacing = 8)
{
    auto* row = new QWidget(parent);
    // Callers cast this layout back to QHBoxLayout without a check, so its type must not change
    // alone.
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    return row;
}

// A square picture cell: the image scaled to fit, smooth, centred, with a caption under it.
class PictureCell : public QWidget {
public:
    PictureCell(const QImage& picture, const QString& caption, int side)
        : picture_(picture), caption_(caption), side_(side)
    {
        // The width leaves 8 px on either side of the square. The height covers 4 px above it and
        // the caption, whose 20 px box starts at side + 8. For a side of 96 the cell is 112 by 126
        // and the caption box runs from 104 to 124.
        setFixedSize(side + 16, side + 30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF area(8, 4, side_, side_);
        p.fillRect(area, Pal::alpha(Pal::INK_800, 0.5));
        if (!picture_.isNull()) {
            // Fits the picture into the square less 8 px each way, keeping its proportions. With a
            // side of 96 the limit is 88 by 88, so a 200 by 100 image becomes 88 by 44 and is
            // drawn from (12, 30), centred on (56, 52).
            QSizeF s = QSizeF(picture_.size()).scaled(area.size() - QSizeF(8, 8), Qt::KeepAspectRatio);
            p.drawImage(QRectF(area.center() - QPointF(s.width(), s.height()) * 0.5, s), picture_);
        }
        QFont f = Kit::body_font();
        f.setPixelSize(Kit::text_px(Pal::LABEL_PX, true));
        p.setFont(f);
        p.setPen(Kit::ink(Pal::INK_200));
        p.drawText(QRectF(0, side_ + 8, width(), 20), Qt::AlignHCenter | Qt::AlignTop, caption_);
    }

private:
    QImage picture_;
    QString caption_;
    int side_;
};

// The Shard emblem at one level, both kinds side by side.
class ShardCell : public QWidget {
public:
    ShardCell(int level, double radius) : level_(level), radius_(radius)
    {
        // Each emblem gets a half of 2.5 radii plus 12 px, with its centre in the middle of that
        // half. A radius of 40 gives a cell of 224 by 134 with centres at x 56 and 168 and y 54.
        // The factors here and in paintEvent have to change together, or the emblems leave their
        // halves or run into the caption at y 110.
        setFixedSize(int(radius * 5 + 24), int(radius * 2.5 + 34));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double cy = radius_ * 1.25 + 4;
        ShardArt::draw_pilot(p, QPointF(radius_ * 1.25 + 6, cy), radius_, level_);
        ShardArt::draw_charter(p, QPointF(radius_ * 3.75 + 18, cy), radius_, level_);
        QFont f = Kit::body_font();
        f.setPixelSize(Kit::text_px(Pal::LABEL_PX, true));
        p.setFont(f);
        p.setPen(Kit::ink(Pal::INK_200));
        p.drawText(QRectF(0, radius_ * 2.5 + 10, width(), 20), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Level %1").arg(level_));
    }

private:
    int level_;
    double radius_;
};

// A frame's body from the world's first ship: a heading, value bars, pills and a row for each
// ship.
void fill_frame(QWidget* frame)
{
    QVBoxLayout* column = body_column(frame);
    if (!column) return;
    const Var& snap = world_snap();
    const engine::Array ships = snap.get_array("ships");
    // value(0) gives an empty Var when the fixture has no ships, so the heading and bars are still
    // built instead of reading past the end.
    const Var lead = ships.value(0);
    QWidget* box = Kit::scroll_body(nullptr);
    // scroll_body returns the widget that holds the content. Its parent is the viewport and its
    // grandparent the scroll area, and the scroll area is what belongs in the column.
    put(column, box->parentWidget()->parentWidget());
    Kit::head(QStringLiteral("%1 — wing %2").arg(lead.get_text("name"), lead.get_text("wing")), box);
    Kit::bar(double(lead.get_int("shield")), double(lead.get_int("shield_max")), Pal::SHIELD, box, "Shield");
    Kit::bar(double(lead.get_int("hull")), double(lead.get_int("hull_max")), Pal::LANTERN, box, "Hull");
    QWidget* pills = row_of(box);
    const QString band = snap.get("region").get_text("band");
    Kit::pill(band.left(1).toUpper() + band.mid(1), Pal::MOSS, pills);
    Kit::pill(QStringLiteral("Tier %1").arg(snap.get("region").get_int("tier")), Pal::INK_300, pills);
    Kit::pill("Under fire", Pal::FLARE, pills);
    static_cast<QHBoxLayout*>(pills->layout())->addStretch(1);
    // row_of made the row a child of the box but did not put it into the box's layout; this call
    // does.
    Kit::_add(box, pills);
    Kit::rule(box);
    for (const Var& ship : ships) {
        Kit::label(QStringLiteral("%1 · wing %2 · hull %3 of %4")
                       .arg(ship.get_text("name"), ship.get_text("wing"), MarketParts::money(ship.get_int("hull")),
                            MarketParts::money(ship.get_int("hull_max"))),
                   Pal::BODY_PX, box);
    }
    // Takes up the spare height, so the rows stay together at the top when the frame is taller
    // than its content.
    static_cast<QVBoxLayout*>(box->layout())->addStretch(1);
}

// The HUD around a frame: the status capsule at the top and the dock bar at the foot.
void backdrop(QWidget* root)
{
    KitPanel* capsule = Kit::capsule(root);
    Kit::place(capsule, "capsule");
    QWidget* cap_row = capsule->findChild<QWidget*>("Row");
    const Var snap = world_snap();
    Kit::caps(QStringLiteral("%1 · Tier %2").arg(snap.get("region").get_text("name")).arg(snap.get("region").get_int("tier")),
              cap_row);
    Kit::numeral(MarketParts::money(snap.get_int("scrip")), false, cap_row);
    if (snap.get_bool("docked")) Kit::pill("Docked", Pal::MOSS, cap_row);
    else Kit::pill("In space", Pal::SEA, cap_row);
    // Qt keeps a child hidden when it is added to a parent that is already visible, and the
    // Screen's root was shown in its constructor. That is why both the capsule and the dock are
    // shown explicitly once they are filled.
    capsule->show();
    KitPanel* dock = Kit::capsule_dock(root);
    Kit::place(dock, "dock");
    QWidget* dock_row = dock->findChild<QWidget*>("Row");
    Kit::dock_item("Fleet", Kit::tip("Fleet", "opens the fleet sheet.", "F"), dock_row, "rocket-launch");
    Kit::dock_item("Market", Kit::tip("Market", "opens the market.", "M"), dock_row);
    Kit::dock_item("Journal", Kit::tip("Journal", "opens the journal.", "J"), dock_row);
    dock->show();
}

}  // namespace

// The page that is open: a plain page, or a stand-in for the game window.
struct KitGallery::Stage {
    KitTheme* theme = Kit::theme();
    // Installed as the run flags for as long as the gallery lives. The provider is held by
    // address, so this object must not move or go away before the gallery's destructor has put the
    // earlier flags back.
    ShotFlags still;
    const RootFlags* prior_flags = nullptr;
    bool prior_manual = false;
    bool prior_running = false;
    // No more than one of plain and shown is set, since page() and screen() both close what was
    // open before they make their own.
    std::unique_ptr<QWidget> plain;
    std::unique_ptr<Screen> shown;
    QStringList named;

    QWidget& page()
    {
        close();
        plain = std::make_unique<QWidget>();
        plain->setObjectName("GalleryPage");
        named = {"GalleryPage"};
        return *plain;
    }
    Screen& screen(bool phone)
    {
        // The old Screen has to be gone before the new one is built. If the assignment below
        // replaced it instead, the new constructor would save the old screen's arguments and tree
        // as the state to restore, and the old destructor would then take the kit's tree away from
        // the new screen.
        close();
        shown = std::make_unique<Screen>(theme, phone);
        named = {"GalleryScreen"};
        return *shown;
    }
    void close()
    {
        plain.reset();
        shown.reset();
        named.clear();
    }
    QWidget* view() { return plain ? plain.get() : shown ? shown->root() : nullptr; }
};

namespace {

using Stage = KitGallery::Stage;

// Labels.
void make_labels(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    page_column(&page, theme);
    Kit::title("Fleet command", &page);
    Kit::head("Wing 2 — Lancers", &page);
    Kit::label("Body text at the kit's body size, 0123456789.", Pal::BODY_PX, &page);
    Kit::label("LABEL TEXT AT ELEVEN", Pal::LABEL_PX, &page);
    // The tags are part of the test text: were the label to read markup, they would vanish and the
    // words would turn bold.
    Kit::label("<b>outside text stays plain</b>", Pal::BODY_PX, &page);
    QLabel* n = Kit::label("1,204,880", Pal::HEAD_PX, &page);
    n->setFont(Kit::sized(Kit::numeral_font(), 22));
}

// Buttons in each kind and state.
void make_buttons(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    auto* grid = page_grid(&page, theme);
    grid->setSpacing(10);
    // One row per kind, the empty kind being captioned "Filled". The first column is the plain
    // button, the second adds an icon, and the third shows a state: checked for the toggle,
    // disabled for the others.
    const QStringList kinds{"quiet", "primary", "danger", "toggle", ""};
    for (int row = 0; row < kinds.size(); ++row) {
        const QString kind = kinds[row];
        const QString text = kind.isEmpty() ? "Filled" : kind.left(1).toUpper() + kind.mid(1);
        for (int col = 0; col < 3; ++col) {
            TipButton* b = Kit::button(text, Kit::tip(text, "does its thing."), kind, nullptr,
                                       col == 1 ? "rocket-launch" : QString());
            if (col == 2) {
                if (kind == "toggle") b->setChecked(true);
                else b->setEnabled(false);
            }
            grid->addWidget(b, row, col);
        }
    }
}

// Chips, meters, rulers, check boxes.
void make_controls(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    auto* lay = page_column(&page, theme, 8);
    auto* chips = new QWidget(&page);
    auto* row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    Kit::chip("Weapons", Pal::PEARL, chips);
    Kit::chip("Defense", Pal::SEA, chips)->setChecked(true);
    Kit::chip("Rare", Pal::rarity("Rare"), chips)->setChecked(true);
    lay->addWidget(chips);
    Kit::meter(7.9, 10, "shield", &page, "Shield");
    Kit::meter(0.25, 1, "hull", &page);
    Kit::meter(0.8, 1, "sea", &page, "", 16);
    Kit::ruler(&page);
    Kit::rule(&page);
    // The check boxes are made without a parent, so unlike the kit calls above, which are given
    // the page, they have to be added to the layout by hand.
    auto* check_off = Kit::style_check(new QCheckBox("Reduce motion"));
    auto* check_on = Kit::style_check(new QCheckBox("Show help lines"));
    check_on->setChecked(true);
    lay->addWidget(check_off);
    lay->addWidget(check_on);
    page.setMinimumWidth(280);
}

// Boxes.
void make_boxes(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    theme->use(&page);
    auto* grid = new QGridLayout(&page);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(24);
    grid->addWidget(new BoxShow(Kit::sheet_box(), "sheet_box"), 0, 0);
    grid->addWidget(new BoxShow(Kit::card_box(), "card_box"), 0, 1);
    grid->addWidget(new BoxShow(Kit::hud_box(), "hud_box"), 1, 0);
    grid->addWidget(new BoxShow(Kit::capsule_box(), "capsule_box"), 1, 1);
    grid->addWidget(new BoxShow(theme->box("LineEdit", "normal"), "text field"), 2, 0);
    grid->addWidget(new BoxShow(Kit::focus_ring(0), "focus_ring"), 2, 1);
}

// The tooltip window: plain tooltips and a text card on the theme's tooltip panel.
void make_tooltip(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    auto* grid = page_grid(&page, theme);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(14);
    add_shot(grid, 0, 0, "Plain tooltip", tip_shot(&page, nullptr, Kit::tip("Harden", "raises shields.", "H")));
    const QString chip_tip = Kit::tip("Filter", "shows only modules that fit the hull of the ship you fly now.");
    // tip_shot goes through show_tip; this picture needs show_plain, so the same steps of show,
    // grab and hide are written out here.
    TipCardHost::show_plain(&page, chip_tip, QPoint(0, 0));
    QPixmap chip_shot;
    if (QWidget* win = TipCardHost::shown_window()) chip_shot = win->grab();
    TipCardHost::hide_card();
    add_shot(grid, 1, 0, "A chip's long tooltip stays plain", chip_shot);
    add_shot(grid, 2, 0, "A line break makes a card",
             tip_shot(&page, nullptr, Kit::tip("Harden", "raises shields.\nCosts one battery charge.", "H")));
}

// Tab strips with the pill, and a list filter.
void make_lists(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    page_column(&page, theme, 10);
    TipTabs* main = Kit::tabs({"Browse", "My orders", "History"}, {}, &page);
    main->setCurrentIndex(1);
    Kit::tab_dot(main, 2, true);
    TipTabs* sub = Kit::sub_tabs({"Buy", "Sell"}, {}, &page);
    sub->setCurrentIndex(0);
    using engine::Array;
    using engine::Var;
    // An entry holds a category key, its caption and a list of pairs of subcategory key and
    // caption. The keys are what pick() is given below, so the two must agree.
    const Array taxonomy{
        KitListFilter::entry("weapon", "Weapons", {Var(Array{"weapon", "Weapon"}), Var(Array{"miner", "Mining laser"})}),
        KitListFilter::entry("hull", "Hull fittings", {Var(Array{"armor", "Armor"}), Var(Array{"shield", "Shield"})})};
    KitListFilter* filter = Kit::list_filter(QString(), taxonomy, "modules", &page);
    filter->pick("hull", "shield");
    // The text is read after the pick, so that it belongs to the chosen category. The label keeps
    // that copy and would not follow a later pick.
    Kit::label(filter->empty_text(), Pal::BODY_PX, &page);
    page.setMinimumWidth(320);
}

// Item tooltip cards and text cards in the tooltip window.
void make_item_tips(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    auto* grid = page_grid(&page, theme);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(14);
    const Var ember = item("ember_lance");
    const Var fitted = item("tern_lance_fitted");
    const Var ward = item("ward_plate");
    const Var quest = item("sealed_beacon");
    add_shot(grid, 0, 0, "Against a fitted module", tip_shot(&page, ItemTip::build(ember, fitted), "Ember Lance"));
    // The empty Dict stands for a slot with nothing fitted in it. The Ward Plate call below passes
    // no second value at all, which is a separate case.
    add_shot(grid, 0, 1, "Slot empty, with a note",
             tip_shot(&page, ItemTip::build(ember, Var(engine::Dict()), "Fits your second weapon well.", Pal::SEA),
                      "Ember Lance"));
    add_shot(grid, 1, 0, "Twelve stat rows show ten", tip_shot(&page, ItemTip::build(ward), "Ward Plate"));
    add_shot(grid, 1, 1, "Quest item, long name", tip_shot(&page, ItemTip::build(quest), "Sealed beacon"));
    const QString long_tip = Kit::tip("Harden", "raises the shield of every ship in the wing for a short while; "
                                                "it costs one battery charge.", "H");
    add_shot(grid, 2, 0, "Long tooltip", tip_shot(&page, ItemTip::text_card(long_tip), long_tip));
    add_shot(grid, 2, 1, "Lines and no head",
             tip_shot(&page, ItemTip::text_card("Three lines of help.\nThe second one.\nThe third one."), "x"));
    add_shot(grid, 3, 0, "Plain tooltip", tip_shot(&page, nullptr, Kit::tip("Back", "goes back.", "Esc")));
}

// Module cards: the tooltip face and the detail.
void make_module_cards(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    auto* grid = page_grid(&page, theme);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(14);
    // The stat names are handed over before a card on this page is built. They are static state of
    // ModuleCard, not of the page, and closing the page does not take them back.
    ModuleCard::set_stat_meta(gallery_fixture().get("stat_meta"));
    const Var gun = item("tern_lance");
    const Var points = item("overcharger");
    add_shot(grid, 0, 0, "Tooltip face", tip_shot(&page, ItemTip::tip_for(gun, Var(), "Sold by the Haven broker.", Pal::INK_300), "Tern Lance"));
    add_shot(grid, 0, 1, "Raw stat points", tip_shot(&page, ItemTip::tip_for(points), "Overcharger"));
    add_shot(grid, 1, 0, "Detail", tip_shot(&page, ModuleCard::build(gun, QString(), Pal::INK_300, true), "Tern Lance"));
}

// Market row parts.
void make_market_parts(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    page_column(&page, theme, 10);
    QVBoxLayout* card = MarketParts::card(&page);
    // MarketParts::card returns the card's layout, and parentWidget() gives the widget that owns
    // it. The kit calls take the widget, while rows built by hand go in through the layout.
    QWidget* body = card->parentWidget();
    Kit::head("Ember Lance — 4 offers", body);
    MarketParts::rule(body);
    for (const QString& grade : MarketParts::GRADES) {
        auto* row = new QWidget();
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        row->setMinimumHeight(int(MarketParts::ROW_H));
        MarketParts::notches(grade, row);
        Kit::label(grade, Pal::BODY_PX, row);
        h->addStretch(1);
        // The amount grows with the number of lit notches, so the rows show figures of different
        // sizes: one notch gives 1,199,880 and three give 3,609,640. The cast makes the product a
        // 64-bit value.
        MarketParts::digits(qint64(1204880) * (MarketParts::notches_lit(grade)) - 5000, Pal::BODY_PX, Pal::PEARL, row);
        card->addWidget(row);
    }
    MarketParts::rule(body, 4);
    auto* glyphs = new QWidget();
    auto* g = new QHBoxLayout(glyphs);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(10);
    for (const char* kind : {"back", "up", "down", "minus", "plus"}) MarketParts::glyph(kind, Pal::INK_200, 14, glyphs);
    MarketParts::glyph("up", Pal::MOSS, 14, glyphs);
    MarketParts::glyph("down", Pal::FLARE, 14, glyphs);
    g->addStretch(1);
    for (const char* kind : {"back", "minus", "plus", "x"})
        MarketParts::round_button(Kit::tip("Step", "does the row's step."), kind, glyphs);
    card->addWidget(glyphs);
    // The lowest value a signed 64-bit integer can hold, with separators. No other 64-bit amount
    // needs more characters, so it shows how the card copes with the longest one.
    MarketParts::digits(QStringLiteral("-9,223,372,036,854,775,808"), Pal::HEAD_PX, Pal::FLARE, body);
    page.setMinimumWidth(380);
}

// Fleet sheet rows.
void make_fleet_parts(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    page_column(&page, theme, 8);
    // The world's own ships, one row each, keyed by their wing.
    const engine::Array ships = world_snap().get_array("ships");
    SheetFleetParts::head("Fleets", &page, QString::number(ships.size()));
    RuledColumn* rows = SheetFleetParts::rows(&page);
    qint64 hull = 0, shield = 0;
    for (int i = 0; i < ships.size(); ++i) {
        const Var& ship = ships[i];
        hull += ship.get_int("hull");
        shield += ship.get_int("shield");
        // The last ship's key button is shown disabled and "Unbound", and the first ship's badge
        // gets the extra flag. With a single ship, one row shows both.
        const bool last = i == ships.size() - 1;
        QWidget* row = SheetFleetParts::row(rows);
        SheetFleetParts::badge(ship.get_text("wing"), row, i == 0);
        Kit::label(ship.get_text("name"), Pal::BODY_PX, row);
        SheetFleetParts::spacer(row);
        SheetFleetParts::key_chip(QStringLiteral("F%1").arg(i + 1), row);
        TipButton* b = SheetFleetParts::key_button(last ? "Unbound" : "Ctrl+Shift+F", Kit::tip("Key", "press to rebind."), row);
        if (last) b->setEnabled(false);
    }
    QWidget* stats = SheetFleetParts::row(&page, 54);
    SheetFleetParts::stat("Ships", QString::number(ships.size()), stats, Kit::tip("Ships", "in every wing."));
    SheetFleetParts::stat("Hull", MarketParts::money(hull), stats);
    SheetFleetParts::stat("Shield", MarketParts::money(shield), stats);
    page.setMinimumWidth(420);
}

// Codex sheet rows.
void make_codex_parts(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    auto* lay = page_column(&page, theme, 8);
    QVBoxLayout* card = SheetCodexParts::card(&page);
    QWidget* body = card->parentWidget();
    const engine::Array journal = gallery_fixture().get_array("journal");
    SheetCodexParts::head("Journal entries with a caption long enough to be cut", body,
                          SheetCodexParts::count(int(journal.size()), "entry", "entries"));
    RuledColumn* rows = SheetCodexParts::rows(body);
    for (const Var& entry : journal) {
        const qint64 secs = entry.get_int("wait");
        QWidget* row = SheetCodexParts::row(rows);
        SheetCodexParts::key(row, entry.get_text("what"));
        // The figure is just the waiting time multiplied by 13, to give the rows differing
        // amounts: an entry with a wait of 60 shows 780.
        SheetCodexParts::figure(row, MarketParts::money(secs * 13), Pal::INK_100, 60);
        SheetCodexParts::stamp(row, SheetCodexParts::wait(secs));
    }
    SheetCodexParts::rule(body);
    SheetCodexParts::text(body, "Longer words wrap at word boundaries inside the card, and the text keeps to the card's width.");
    SheetCodexParts::empty(body, "No entries in this desk yet.");
    // The returned layout is not kept, so this card stays empty and shows only its own surface
    // with the margins and colour given here.
    SheetCodexParts::card(&page, QPointF(14, 12), 6, Pal::SEA);
    QVBoxLayout* empty = SheetCodexParts::card(&page);
    SheetCodexParts::empty_state(empty->parentWidget(), "Nothing to read", "New topics arrive with patches.",
                                 "Open help", [] {}, Kit::tip("Help", "opens the help panel."));
    auto* topics = new QWidget(&page);
    auto* t = new QVBoxLayout(topics);
    t->setContentsMargins(0, 0, 0, 0);
    t->setSpacing(2);
    t->addWidget(SheetCodexParts::topic_row("Licenses", Kit::tip("Licenses", "the notices for the engine, the fonts and the icons."), true));
    t->addWidget(SheetCodexParts::topic_row("Controls and keys", Kit::tip("Controls", "shows this topic."), false));
    lay->addWidget(topics);
    page.setMinimumWidth(420);
}

// The licences page, its first screens.
void make_licenses(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    auto* lay = page_column(&page, theme, 8);
    Kit::title("Licenses", &page);
    Kit::caps("About", &page);
    QFont f = Kit::body_font();
    f.setPixelSize(Kit::text_px(Pal::BODY_PX, Kit::compact()));
    Kit::label("Each licence text is cut to its first four lines here.", Pal::LABEL_PX, &page);
    // Text on the page's fill.
    page.setProperty(PLAIN_PAGE, true);
    // The outline is taken from the raw markup, because it relies on line breaks and leading
    // brackets that page_html replaces. Swapping the two calls would leave nothing to split on.
    lay->addWidget(new PageShow(page_html(page_outline(LicensesView::bbcode(), 4)), f, Kit::ink(Pal::INK_100), 620, 3200));
}

// Frames, capsules and the dock.
void make_frames(Stage& s, bool phone)
{
    Screen& screen = s.screen(phone);
    KitPanel* frame = Kit::frame("Fleet command", QSize(0, 0), QPoint(-1, -1), screen.root());
    fill_frame(frame);
    backdrop(screen.root());
}

// A frame with an empty state.
void make_empty(Stage& s, bool phone)
{
    Screen& screen = s.screen(phone);
    KitPanel* frame = Kit::frame("Market", QSize(0, 0), QPoint(-1, -1), screen.root());
    if (QVBoxLayout* column = body_column(frame)) {
        auto* holder = new QWidget();
        auto* v = new QVBoxLayout(holder);
        v->setContentsMargins(0, 0, 0, 0);
        put(column, holder);
        Kit::empty_state(holder, "No offers", "Nobody sells Ember Lances in this region right now.",
                         "Post a buy order", [] {}, Kit::tip("Buy order", "asks sellers for the item."));
        Kit::empty_line(holder, "Orders you post show here.");
    }
}

// The ask popup over its scrim.
void make_ask(Stage& s, bool phone)
{
    Screen& screen = s.screen(phone);
    backdrop(screen.root());
    // Unlike make_frames, the backdrop is built first, then the frame, then the popup. Qt stacks
    // later siblings above earlier ones, so the creation order matters for what covers what.
    fill_frame(Kit::frame("Fleet command", QSize(0, 0), QPoint(-1, -1), screen.root()));
    KitPanel* ask = Kit::ask("Leave the fleet? Your ships stay docked at Haven.", "Leave",
                             Kit::tip("Leave", "leaves the fleet."), "Stay", Kit::tip("Stay", "keeps you in."),
                             [] {}, screen.root());
    // The width is fixed before adjustSize, so that the height follows from how the question wraps
    // at that width, and the popup is centred only when its size is final. On the desktop screen a
    // width of 380 gives x = (1280 - 380) / 2 = 450; on the phone 420 gives 190.
    ask->setFixedWidth(phone ? 420 : 380);
    ask->adjustSize();
    ask->move((screen.root()->width() - ask->width()) / 2, (screen.root()->height() - ask->height()) / 2);
    ask->show();
}

// The review box and the status line in a frame.
void make_review(Stage& s, bool phone)
{
    Screen& screen = s.screen(phone);
    KitPanel* frame = Kit::frame("Market", QSize(0, 0), QPoint(-1, -1), screen.root());
    // Stays null when the frame has no body column, and the post at the end is then skipped.
    StatusLine* status = nullptr;
    if (QVBoxLayout* column = body_column(frame)) {
        auto* holder = new QWidget();
        auto* v = new QVBoxLayout(holder);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(8);
        put(column, holder);
        Kit::head("Iron ore — 3 offers", holder);
        ReviewBox* review = ReviewBox::make(holder);
        // A pair is a row with a name and a value; the bare text at the end is a note with no
        // value.
        review->open("Buy 30 Iron ore?",
                     engine::Array{Var(engine::Array{"Price", "30 × 41"}),
                                   Var(engine::Array{"Total", "1,230"}),
                                   Var(engine::Array{"Wallet after", "1,203,650"}),
                                   Var("The ore goes to your stash at Haven.")},
                     "Buy", [] {});
        v->addStretch(1);
        status = StatusLine::make(holder);
    }
    // The frame is laid out before the message is posted, so the line already has its place in it
    // when the text arrives. open() settles once more afterwards.
    settle();
    if (status) status->post("Bought 30 Iron ore for 1,230.", "ok");
}

// Toasts stacked above the dock bar.
void make_toasts(Stage& s, bool phone)
{
    Screen& screen = s.screen(phone);
    backdrop(screen.root());
    // A few toasts over the backdrop.
    s.view()->setProperty(PLAIN_PAGE, true);
    auto* toasts = new QWidget(screen.root());
    toasts->setObjectName("Toasts");
    auto* stack = new QVBoxLayout(toasts);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    Kit::toast(toasts, "Order filled: 30 Iron ore.", Pal::MOSS, 30);
    Kit::toast(toasts, "Wing 2 is under fire near the belt.", Pal::FLARE, 30);
    Kit::toast(toasts, "Patch notes are in.", Pal::INK_100, 30);
    Kit::toast(toasts, "Saved.", Pal::SEA, 30);
    // The stack is sized and placed only after the toasts have settled, because its y position
    // depends on its final height. It ends 12 px above the dock: with the dock's top at 660 and a
    // stack 150 high, y is 498.
    settle();
    toasts->adjustSize();
    const QRectF dock = Kit::layout()["dock"];
    toasts->move((screen.root()->width() - toasts->width()) / 2, int(dock.top()) - toasts->height() - 12);
    toasts->show();
    toasts->raise();
}

// Side navigation beside a bottom sheet, with tabs and a list filter.
void make_side_nav_sheet(Stage& s)
{
    Screen& screen = s.screen(false);
    backdrop(screen.root());
    KitSheet* sheet = Kit::sheet("Codex", screen.root());
    if (QVBoxLayout* column = body_column(sheet)) {
        QWidget* split = row_of(nullptr, 16);
        put(column, split);
        using engine::Dict;
        const engine::Array items{Var(Dict{{"id", "alerts"}, {"label", "Alerts"}, {"count", "3"}}),
                                  Var(Dict{{"id", "log"}, {"label", "Fight log"}}),
                                  Var(Dict{{"id", "losses"}, {"label", "Losses"}, {"count", "12"}}),
                                  Var(Dict{{"id", "archive"}, {"label", "Archive"}, {"disabled", true},
                                           {"tip", Kit::tip("Archive", "opens at tier 4.")}})};
        KitSideNav* nav = KitSideNav::make("Journal", items, {});
        // The selected id must be among the items above, and the page table expects an object
        // named "Item_losses", so renaming this id means changing both places.
        nav->select("losses");
        split->layout()->addWidget(nav);
        auto* right = new QWidget();
        auto* v = new QVBoxLayout(right);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(10);
        TipTabs* tabs = Kit::tabs({"Recent", "By ship", "By place"}, {}, right);
        tabs->setCurrentIndex(1);
        using engine::Array;
        const Array taxonomy{
            KitListFilter::entry("ship", "Ships", {Var(Array{"lancer", "Lancer"}), Var(Array{"hauler", "Hauler"})}),
            KitListFilter::entry("place", "Places", {Var(Array{"belt", "Belts"})})};
        KitListFilter* filter = Kit::list_filter(QString(), taxonomy, "losses", right);
        filter->pick("ship", "lancer");
        for (const char* line : {"Lancer lost at the Haven belt · 2 h ago", "Lancer lost in tier 3 · yesterday"})
            Kit::label(line, Pal::BODY_PX, right);
        v->addStretch(1);
        // The stretch factor of 1 gives the right column the width that the navigation leaves
        // over.
        static_cast<QHBoxLayout*>(split->layout())->addWidget(right, 1);
    }
    sheet->open();
    // Lets far more loop time pass than the default 0.1 seconds, so the sheet has come to rest
    // before the picture is taken.
    settle(1.5);
}

// Ships of every faction and class.
void make_ships(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    auto* grid = page_grid(&page, theme);
    grid->setSpacing(6);
    // Matched to the factions by index, so the order must follow Art::FACTIONS. A faction beyond
    // the end of the list gets an empty word from value(), and its caption shows just the class.
    const QStringList words{"Human", "Raider", "Breaker", "Sentry"};  // as Art::FACTIONS
    const QStringList classes{"S", "M", "L", "H", "X", "XX"};
    for (int f = 0; f < Art::FACTIONS.size(); ++f) {
        for (int c = 0; c < classes.size(); ++c) {
            const QString caption = words.value(f) + " " + classes[c];
            // The column doubles as the class number: S is passed as 0 and XX as 5, so the order
            // of the class names matters.
            grid->addWidget(new PictureCell(Art::ship(Art::FACTIONS[f], c), caption, 96), f, c);
        }
    }
}

// Avatars: every frame in every tone, the glyphs across them, initials and a dimmed look.
void make_avatars(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    auto* grid = page_grid(&page, theme);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // Row 0 holds the tone names and column 0 the frame names, which is why the avatars sit one
    // row down and one column to the right of their indexes.
    for (int t = 0; t < AvatarArt::TONES.size(); ++t) {
        TipLabel* head = Kit::caps(AvatarArt::TONE_NAME.value(AvatarArt::TONES[t]));
        grid->addWidget(head, 0, t + 1, Qt::AlignHCenter);
    }
    int glyph = 0;
    for (int f = 0; f < AvatarArt::FRAMES.size(); ++f) {
        grid->addWidget(Kit::caps(AvatarArt::FRAME_NAME.value(AvatarArt::FRAMES[f])), f + 1, 0);
        for (int t = 0; t < AvatarArt::TONES.size(); ++t) {
            // The glyph counter runs on from row to row and wraps at the end of the list, so
            // neighbouring cells differ and the rows do not repeat one sequence, unless the number
            // of tones is a multiple of the number of glyphs.
            const engine::Dict look{{"glyph", AvatarArt::GLYPHS[glyph++ % AvatarArt::GLYPHS.size()]},
                                    {"tone", AvatarArt::TONES[t]},
                                    {"frame", AvatarArt::FRAMES[f]}};
            grid->addWidget(AvatarView::make(48, Var(look), "Vela Orin"), f + 1, t + 1, Qt::AlignCenter);
        }
    }
    const int last = AvatarArt::FRAMES.size() + 1;
    grid->addWidget(Kit::caps("Sizes"), last, 0);
    const engine::Dict look{{"glyph", "corvan"}, {"tone", "sea"}, {"frame", "hex"}};
    // The last row goes on in one sequence: four sizes in columns 1 to 4, the dimmed look in 5, an
    // empty look in 6 and the glyph name "nope" in 7.
    int col = 1;
    for (int px : {16, 24, 32, 56}) {
        grid->addWidget(AvatarView::make(px, Var(look), "Vela Orin"), last, col++, Qt::AlignCenter);
    }
    AvatarView* dim = AvatarView::make(48, Var(look), "Vela Orin");
    dim->set_look(Var(look), "Vela Orin", true);
    grid->addWidget(dim, last, col++, Qt::AlignCenter);
    grid->addWidget(AvatarView::make(48, Var(engine::Dict()), "Vela Orin"), last, col++, Qt::AlignCenter);
    grid->addWidget(AvatarView::make(48, Var(engine::Dict{{"glyph", "nope"}}), "ko"), last, col++, Qt::AlignCenter);
}

// The avatar picker.
void make_avatar_picker(Stage& s, bool phone)
{
    Screen& screen = s.screen(phone);
    auto* picker = new AvatarPicker(screen.root());
    // Replaces the picker's way out before a choice is made, so that no request leaves the
    // gallery. The false return is the answer the picker gets if it tries to send.
    picker->sender = [](const engine::Dict&) { return false; };
    picker->open(Var(engine::Dict{{"glyph", "comet"}, {"tone", "moss"}, {"frame", "shield"}}), "Vela Orin");
    // The choice differs from the moss tone the picker was opened with, so the picture shows a
    // change in progress and not the starting look.
    picker->choose("tone", "azure");
}

// The Shard emblem at its stage levels, large and small.
void make_shard(Stage& s)
{
    KitTheme* theme = s.theme;
    QWidget& page = s.page();
    auto* grid = page_grid(&page, theme);
    grid->setSpacing(10);
    // Mostly taken from ShardArt's own thresholds, so the cells follow when those move. The list
    // ends with 100 and need not be in rising order.
    const int levels[] = {0, ShardArt::ORBIT_LEVELS[0], ShardArt::ORBIT_LEVELS[1], ShardArt::FORK_LEVEL,
                          ShardArt::ORBIT_LEVELS[2], ShardArt::ARC_MAX * ShardArt::ARC_EVERY,
                          ShardArt::ORBIT_LEVELS[3],
                          ShardArt::CORONA_LEVEL, 100};
    int i = 0;
    for (int level : levels) {
        grid->addWidget(new ShardCell(level, 40), i / 5, i % 5, Qt::AlignCenter);
        ++i;
    }
    // Rounds the rows of large emblems up, five to a row: nine levels give (9 + 4) / 5 = 2, so the
    // small ones start in row 2 and do not land on the large ones.
    const int small_row = (i + 4) / 5;
    i = 0;
    for (int level : levels) {
        grid->addWidget(new ShardCell(level, 12), small_row + i / 5, i % 5, Qt::AlignCenter);
        ++i;
    }
}

struct PageMaker {
    // Compared as Latin-1 by open(), which takes the first match, so a name used twice would make
    // the second page unreachable.
    const char* name;
    std::function<void(Stage&)> make;
    // The empty default lets an entry leave the list out. open() adds these names to the one the
    // Stage sets for the page itself.
    QStringList named = {};  // what the page must show, by object name
};

// Built once, on first use. The order here is the order pages() reports, and a maker that serves
// both the desktop and the phone view is bound to one of them by a small lambda.
const QList<PageMaker>& makers()
{
    static const QList<PageMaker> list{
        {"labels", make_labels},
        {"buttons", make_buttons},
        {"controls", make_controls},
        {"boxes", make_boxes},
        {"tooltip", make_tooltip},
        {"lists", make_lists, {"ListFilter", "ListCategory", "ListSubcategory"}},
        {"item_tips", make_item_tips},
        {"module_cards", make_module_cards},
        {"market_parts", make_market_parts, {"Card", "Notches", "RoundButton"}},
        {"fleet_parts", make_fleet_parts, {"Head", "Rows", "Badge", "KeyButton", "Stat"}},
        {"codex_parts", make_codex_parts, {"Card", "Rows", "Key", "Figure", "Stamp", "EmptyState", "Action", "Topic"}},
        {"licenses", make_licenses},
        {"frames_desktop", [](Stage& s) { make_frames(s, false); }, {"StatusCapsule", "CapsuleDock", "Title", "Close", "Meter"}},
        {"frames_phone", [](Stage& s) { make_frames(s, true); }, {"StatusCapsule", "CapsuleDock", "Title", "Close", "Meter"}},
        {"empty_desktop", [](Stage& s) { make_empty(s, false); }, {"EmptyState", "Why", "Action", "Close"}},
        {"empty_phone", [](Stage& s) { make_empty(s, true); }, {"EmptyState", "Why", "Action", "Close"}},
        {"ask_desktop", [](Stage& s) { make_ask(s, false); }, {"KitScrim", "Primary", "Quiet", "StatusCapsule"}},
        {"ask_phone", [](Stage& s) { make_ask(s, true); }, {"KitScrim", "Primary", "Quiet", "StatusCapsule"}},
        {"review_desktop", [](Stage& s) { make_review(s, false); }, {"Review", "Primary", "Cancel", "StatusLine"}},
        {"review_phone", [](Stage& s) { make_review(s, true); }, {"Review", "Primary", "Cancel", "StatusLine"}},
        {"toasts_desktop", [](Stage& s) { make_toasts(s, false); }, {"Toasts", "StatusCapsule", "CapsuleDock"}},
        {"toasts_phone", [](Stage& s) { make_toasts(s, true); }, {"Toasts", "StatusCapsule", "CapsuleDock"}},
        {"side_nav_sheet", make_side_nav_sheet, {"Sheet", "SideNav", "Item_losses", "ListFilter"}},
        {"ships", make_ships},
        {"avatars", make_avatars},
        {"avatar_picker_desktop", [](Stage& s) { make_avatar_picker(s, false); }, {"AvatarScrim", "Close"}},
        {"avatar_picker_phone", [](Stage& s) { make_avatar_picker(s, true); }, {"AvatarScrim", "Close"}},
        {"shard", make_shard},
    };
    return list;
}

}  // namespace

KitGallery::KitGallery() : stage_(std::make_unique<Stage>())
{
    // The flags in force are saved before they are replaced. The new provider lives inside the
    // heap-allocated Stage, so its address stays the same for the gallery's whole life.
    stage_->prior_flags = RootFlags::provider();
    RootFlags::set_provider(&stage_->still);
    engine::FrameLoop& loop = engine::FrameLoop::instance();
    // Both states are read before set_manual(true), so the destructor knows whether it has to
    // start the loop again as well as reset the mode.
    stage_->prior_manual = loop.manual();
    stage_->prior_running = loop.running();
    loop.set_manual(true);
    ItemTip::install();
}

KitGallery::~KitGallery()
{
    // The page goes first, while the manual loop and the still flags are in place, because a
    // Screen's destructor advances the loop. The flags are put back before the Stage that holds
    // the gallery's own is destroyed.
    stage_->close();
    engine::FrameLoop& loop = engine::FrameLoop::instance();
    loop.set_manual(stage_->prior_manual);
    if (stage_->prior_running) loop.start();
    RootFlags::set_provider(stage_->prior_flags);
}

QStringList KitGallery::pages()
{
    QStringList names;
    for (const PageMaker& m : makers()) names << QString::fromLatin1(m.name);
    return names;
}

QWidget* KitGallery::open(const QString& page)
{
    // Whatever was open is closed even when the name turns out to be unknown. The caller then gets
    // a null pointer, and picture() returns a null image.
    stage_->close();
    for (const PageMaker& m : makers()) {
        if (page != QLatin1String(m.name)) continue;
        m.make(*stage_);
        // Added after the maker has run: page() and screen() set the list afresh, so names added
        // earlier would be lost.
        stage_->named += m.named;
        if (QWidget* w = stage_->plain.get()) {
            // Shown off screen so that layouts settle as they do in a window (wrapped texts included).
            w->setAttribute(Qt::WA_DontShowOnScreen, true);
            w->show();
            // For a window, adjustSize works from the size hint and stays within two thirds of the
            // screen, which can be too short for wrapped text. The step below therefore sets the
            // height the layout needs at the width now reached, but not less than the minimum: a
            // need of 900 against a minimum of 400 gives 900.
            w->adjustSize();
            if (QLayout* lay = w->layout(); lay && lay->hasHeightForWidth())
                w->resize(w->width(), std::max(w->minimumHeight(), lay->totalHeightForWidth(w->width())));
            QCoreApplication::sendPostedEvents();
        } else {
            settle();
        }
        return stage_->view();
    }
    return nullptr;
}

QImage KitGallery::picture()
{
    // A Screen paints itself. The plain page below goes through the same steps: deliver pending
    // events, fill the image, then render without the window background.
    if (stage_->shown) return stage_->shown->picture();
    QWidget* w = stage_->view();
    if (!w) return QImage();
    QCoreApplication::sendPostedEvents();
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(Pal::NEW_VOID));
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

QStringList KitGallery::named() const { return stage_->named; }

// Returns twelve pictures, six of the frame opening and then six of it closing. The page that was
// open is closed first and not reopened, so view and names are empty afterwards.
QList<QImage> KitGallery::motion()
{
    stage_->close();
    QList<QImage> frames;
    ShotFlags moving;
    moving.motion = true;
    const RootFlags* still_flags = RootFlags::provider();
    // The provider now points at a local object, so the earlier flags must be back in place before
    // this function returns.
    RootFlags::set_provider(&moving);
    Platform::set_headless_override(false);
    {
        // The inner block makes sure the Screen is destroyed, with the settling its destructor
        // does, while the moving flags and the headless override still hold.
        Screen screen(stage_->theme, false);
        backdrop(screen.root());
        // Made without a parent and filled first. setParent leaves a widget hidden, so the frame
        // joins the screen unseen and its opening begins with the show() below, not while it is
        // being built.
        KitPanel* frame = Kit::frame("Fleet command", QSize(0, 0), QPoint(-1, -1), nullptr);
        fill_frame(frame);
        frame->setParent(screen.root());
        settle();
        // Moments counted from the start, not steps. The loop advances by the difference, so 0.1
        // to 0.2 settles for 0.1 and 0.35 to 1.0 for 0.65. At 0.0 nothing advances, and the first
        // picture shows the frame just as show() left it.
        const double open_at[] = {0.0, 0.05, 0.1, 0.2, 0.35, 1.0};
        const double close_at[] = {0.0, 0.03, 0.06, 0.1, 0.18, 1.0};
        double t = 0.0;
        frame->show();
        for (double at : open_at) {
            if (at > t) settle(at - t);
            t = at;
            frames << screen.picture();
        }
        frame->hide();
        // One frame runs between hide() and the first closing picture, and the closing times are
        // counted from after it.
        engine::FrameLoop::instance().run_frame(1.0 / 60);
        t = 0.0;
        for (double at : close_at) {
            if (at > t) settle(at - t);
            t = at;
            frames << screen.picture();
        }
        // Motion state is cleared while the frame and the screen still exist, before the end of
        // the block destroys them.
        KitMotion::_reset();
    }
    Platform::set_headless_override(std::nullopt);
    RootFlags::set_provider(still_flags);
    return frames;
}
