/*
 * Draws sample pages of the kit's widgets off screen and writes each one as a PNG. In a
 * development build run_from_args looks for the gallery flag and hands its folder to save, which
 * builds one page per block, puts the shared theme on it, fills it and passes it to shoot. The
 * pages live on the stack and are never shown, so each page and its children are gone before the
 * next one starts.
 */
#include "features/kit_gallery.h"

#include "engine/build.h"
#include "features/kit_button.h"
#include "features/kit_list_filter.h"
#include "features/kit_meter.h"
#include "features/kit_ruler.h"
#include "features/tip_button.h"
#include "features/tip_label.h"
#include "features/tip_tabs.h"
#include "features/ui_kit.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Call it once the page is filled: the picture takes its size from the layout as it stands at that
// moment.
QString shoot(QWidget* w, const QString& dir, const QString& name)
{
    w->adjustSize();
    w->ensurePolished();
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and rendering with DrawChildren alone leaves out the
    // page's own background, so this fill is the backdrop of the picture.
    img.fill(QColor(Pal::NEW_VOID));
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    // The contrast mode is part of the name, so a run in each mode keeps both sets:
    // kit_labels_standard.png beside kit_labels_high.png.
    const QString path = QDir(dir).filePath(
        QStringLiteral("kit_%1_%2.png").arg(name, Pal::high_contrast() ? "high" : "standard"));
    img.save(path);
    return path;
}

// A plain widget that paints a box behind its children.
class BoxShow : public QWidget {
public:
    BoxShow(BoxRef box, const QString& text) : box_(std::move(box))
    {
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(18, 14, 18, 14);
        Kit::label(text, Pal::BODY_PX, this);
        setMinimumSize(150, 64);
    }

protected:
    // Qt paints a parent before its children, so the label ends up on top of the box.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by 8 px, so a box may draw a little past its rectangle without being clipped at
        // the widget's edge; at the minimum size of 150 by 64 the box gets 134 by 48.
        box_->draw(p, QRectF(rect()).adjusted(8, 8, -8, -8));
    }

private:
    BoxRef box_;
};

}  // namespace

QStringList KitGallery::save(const QString& dir)
{
    // QImage::save makes no folders, so the whole path has to exist before the first page is shot.
    QDir().mkpath(dir);
    QStringList out;
    KitTheme* theme = Kit::theme();

    {  // labels
        QWidget page;
        theme->use(&page);
        auto* lay = new QVBoxLayout(&page);
        lay->setContentsMargins(16, 12, 16, 12);
        Kit::title("Fleet command", &page);
        Kit::head("Wing 2 — Lancers", &page);
        Kit::label("Body text at the kit's body size, 0123456789.", Pal::BODY_PX, &page);
        Kit::label("LABEL TEXT AT ELEVEN", Pal::LABEL_PX, &page);
        Kit::label("<b>outside text stays plain</b>", Pal::BODY_PX, &page);
        QLabel* n = Kit::label("1,204,880", Pal::HEAD_PX, &page);
        n->setFont(Kit::sized(Kit::numeral_font(), 22));
        out << shoot(&page, dir, "labels");
    }
    {  // buttons in each kind and state
        QWidget page;
        theme->use(&page);
        auto* grid = new QGridLayout(&page);
        grid->setContentsMargins(16, 12, 16, 12);
        grid->setSpacing(10);
        // The empty last entry is a kind too: it reaches Kit::button as an empty string and gets
        // the caption Filled, while "danger" becomes Danger.
        const QStringList kinds{"quiet", "primary", "danger", "toggle", ""};
        for (int row = 0; row < kinds.size(); ++row) {
            const QString kind = kinds[row];
            const QString text = kind.isEmpty() ? "Filled" : kind.left(1).toUpper() + kind.mid(1);
            // Column 0 is the plain button, column 1 adds an icon, and column 2 shows the other
            // state: checked for the toggle, disabled for the four other kinds.
            for (int col = 0; col < 3; ++col) {
                TipButton* b = Kit::button(text, Kit::tip(text, "does its thing."), kind, nullptr,
                                           col == 1 ? "rocket-launch" : QString());
                if (col == 2) {
                    if (kind == "toggle") b->setChecked(true);
                    else b->setEnabled(false);
                }
                // The buttons are made without a parent; adding them to the grid hands them to the
                // page, which deletes them.
                grid->addWidget(b, row, col);
            }
        }
        out << shoot(&page, dir, "buttons");
    }
    {  // chips, meters, rulers, check boxes
        QWidget page;
        theme->use(&page);
        auto* lay = new QVBoxLayout(&page);
        lay->setContentsMargins(16, 12, 16, 12);
        lay->setSpacing(8);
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
        auto* check_off = Kit::style_check(new QCheckBox("Reduce motion"));
        auto* check_on = Kit::style_check(new QCheckBox("Show help lines"));
        check_on->setChecked(true);
        lay->addWidget(check_off);
        lay->addWidget(check_on);
        page.setMinimumWidth(280);
        out << shoot(&page, dir, "controls");
    }
    {  // boxes
        QWidget page;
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
        out << shoot(&page, dir, "boxes");
    }
    {  // the plain tooltip panel
        QWidget page;
        theme->use(&page);
        page.setMinimumSize(300, 60);
        auto* lay = new QVBoxLayout(&page);
        lay->setContentsMargins(10, 10, 10, 10);
        // A Qt tooltip opens in a window of its own and would be missing from a render of the
        // page, so its panel box and text are drawn as an ordinary child.
        auto* tipbox = new BoxShow(theme->box("TooltipPanel", "panel"), Kit::tip("Harden", "raises shields.", "H"));
        lay->addWidget(tipbox);
        out << shoot(&page, dir, "tooltip");
    }
    {  // tab strips with the pill, and a list filter
        QWidget page;
        theme->use(&page);
        auto* lay = new QVBoxLayout(&page);
        lay->setContentsMargins(16, 12, 16, 12);
        lay->setSpacing(10);
        TipTabs* main = Kit::tabs({"Browse", "My orders", "History"}, {}, &page);
        main->setCurrentIndex(1);
        Kit::tab_dot(main, 2, true);
        TipTabs* sub = Kit::sub_tabs({"Buy", "Sell"}, {}, &page);
        sub->setCurrentIndex(0);
        using engine::Array;
        using engine::Var;
        const Array taxonomy{
            KitListFilter::entry("weapon", "Weapons", {Var(Array{"weapon", "Weapon"}), Var(Array{"miner", "Mining laser"})}),
            KitListFilter::entry("hull", "Hull fittings", {Var(Array{"armor", "Armor"}), Var(Array{"shield", "Shield"})})};
        KitListFilter* filter = Kit::list_filter(QString(), taxonomy, "modules", &page);
        filter->pick("hull", "shield");
        Kit::label(filter->empty_text(), Pal::BODY_PX, &page);
        page.setMinimumWidth(320);
        out << shoot(&page, dir, "lists");
    }
    return out;
}

// The first matching argument decides: with an empty folder it returns false without looking at
// later ones.
bool KitGallery::run_from_args(const QStringList& args)
{
    if (!engine::dev_build()) return false;
    for (const QString& a : args) {
        if (a.startsWith("--kit-gallery=")) {
            const QString dir = a.mid(int(qstrlen("--kit-gallery=")));
            if (dir.isEmpty()) return false;
            save(dir);
            return true;
        }
    }
    return false;
}
