/*
 * Makes the look of module tiles and wells: boxes coloured by faction, grade and state, the
 * module's picture, and the grade notches. cell_style picks the colours and hands them to
 * module_tile, which tints the ground and wraps the box so that the grade's underline is drawn
 * over it. The picture is separate: picture finds or makes the image and draw_picture fits it into
 * a tile. The only state kept between calls is the notch cache.
 */
#include "fitting/fitting_tiles.h"

#include "art/art.h"
#include "art/module_card.h"
#include "fitting/well_rules.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/surface_box.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cmath>

using engine::Dict;

namespace {

// The module tile with its grade's underline along the bottom.
class GradeTile : public BoxStyle {
public:
    GradeTile(std::shared_ptr<SurfaceBox> base, const QColor& grade) : base_(std::move(base)), grade_(grade)
    {
        // Takes over the base's margins, so wrapping a box doesn't shift its content.
        set_content_margins(base_->content_margins());
    }
    void draw(QPainter& p, const QRectF& r) const override
    {
        base_->draw(p, r);
        // An invalid colour means no underline; module_tile passes one for an empty grade.
        if (!grade_.isValid()) return;
        QColor c = grade_;
        c.setAlphaF(0.85);
        // Kept one unit in from the sides and the bottom, so the tile's edge line stays visible
        // around it.
        p.fillRect(QRectF(r.left() + 1, r.bottom() - 1 - Kit::NEW_UNDERLINE, r.width() - 2, Kit::NEW_UNDERLINE), c);
    }
    QRectF draw_rect(const QRectF& r) const override { return base_->draw_rect(r); }

private:
    std::shared_ptr<SurfaceBox> base_;
    QColor grade_;
};

}  // namespace

QColor FittingTiles::tile_ground(const QString& faction, const QColor& ground)
{
    if (faction.isEmpty()) return ground;
    const QColor f = Pal::faction(faction);
    // Moves each channel a tenth of the way to the faction's colour: 0.20 towards 0.70 gives 0.25.
    // Alpha stays that of the ground.
    const double k = 0.10;
    return QColor::fromRgbF(ground.redF() + (f.redF() - ground.redF()) * k, ground.greenF() + (f.greenF() - ground.greenF()) * k,
                            ground.blueF() + (f.blueF() - ground.blueF()) * k, ground.alphaF());
}

// Invalid edge or ground colours fall back to the standard ones, so a caller can pass an empty
// QColor for either.
BoxRef FittingTiles::module_tile(const QString& faction, const QColor& edge, const QColor& ground, const QString& grade)
{
    auto base = Kit::cut_box(tile_ground(faction, ground.isValid() ? ground : QColor(Pal::NEW_800)),
                             edge.isValid() ? edge : QColor(Pal::NEW_LINE), Kit::CONTROL_CUT);
    base->set_content_margin_all(2);
    return std::make_shared<GradeTile>(base, grade.isEmpty() ? QColor() : Pal::rarity(grade));
}

BoxRef FittingTiles::well_box(const QColor& edge)
{
    auto b = Kit::surface(Pal::NEW_WELL, edge, 0);
    b->set_content_margins(QMarginsF(WELL_PAD / 2, 2, WELL_PAD / 2, 2));
    return b;
}

BoxRef FittingTiles::cell_style(const Dict& item, bool picked, const QString& state)
{
    const QString faction = item.get_text(QStringLiteral("faction"));
    const QString grade = item.get_text(QStringLiteral("grade"), QStringLiteral("Common"));
    // Picked wins over hover, so a picked cell looks the same under the mouse. An item without a
    // grade counts as Common and still gets an underline.
    if (picked) return module_tile(faction, Pal::PEARL, Pal::NEW_700, grade);
    const bool lit = state == QLatin1String("hover") || state == QLatin1String("hover_pressed");
    return module_tile(faction, lit ? QColor(Pal::NEW_LINE_2) : QColor(Pal::NEW_LINE), Pal::NEW_800, grade);
}

QImage FittingTiles::picture(const Dict& module)
{
    const QImage art = Art::module_item(module);
    // The placeholder is not null, so it is told apart by its source path.
    if (!art.isNull() && Art::source_path(art) != Art::source_path(Art::placeholder())) return art;
    // No art of its own: the slot icon of its kind, tinted dim.
    const QString icon = WellRules::slot_icon(module.get_text(QStringLiteral("slot")));
    QImage glyph = icon.isEmpty() ? QImage() : Kit::icon(icon);
    // With no icon either, the result is whatever the art lookup gave, which may be the
    // placeholder or a null image.
    if (glyph.isNull()) return art;
    glyph = glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&glyph);
    // SourceIn keeps the glyph's alpha and replaces its colour, so the fill tints the shape and
    // leaves the rest transparent.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(glyph.rect(), QColor(Pal::NEW_MID));
    return glyph;
}

QWidget* FittingTiles::place_notches(QWidget* tile, const QString& grade, double scale)
{
    // One picture per grade, scale and pixel ratio, drawn by the card's own notch glyph.
    static QHash<QString, QPair<QPixmap, int>> made;
    const qreal dpr = tile ? tile->devicePixelRatioF() : 1.0;
    // The pixel ratio is part of the key, so a tile moved to a sharper screen gets its own
    // rendering.
    const QString key = QStringLiteral("%1|%2|%3").arg(grade).arg(scale).arg(dpr);
    auto it = made.find(key);
    if (it == made.end()) {
        QWidget* source = ModuleCard::notch_glyph(grade);
        const QSize full = source->size();
        // At least one pixel each way, since a tiny scale could round to an empty pixmap.
        const QSize small(std::max(1, int(std::round(full.width() * scale))), std::max(1, int(std::round(full.height() * scale))));
        QPixmap pm(small * dpr);
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.scale(scale, scale);
            // Draws the children without the widget's own background, so the pixmap stays
            // transparent between the notches.
            source->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        // The tier is stored with the pixmap because the source widget is deleted next and later
        // calls don't make it again.
        it = made.insert(key, {pm, source->property("notch_tier").toInt()});
        delete source;
    }
    auto* l = new QLabel(tile);
    l->setObjectName(QStringLiteral("Notches"));
    l->setProperty("notch_tier", it->second);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setPixmap(it->first);
    // Back to logical size: a pixmap 20 pixels wide at ratio 2 needs a label 10 wide.
    l->setFixedSize(it->first.size() / it->first.devicePixelRatio());
    l->move(3, 3);
    return l;
}

void FittingTiles::draw_picture(QPainter& p, const QRectF& tile, const QImage& picture, double opacity)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return;
    const QRectF room = tile.adjusted(4, 4, -4, -4);
    if (room.width() <= 0 || room.height() <= 0) return;
    // The smaller ratio keeps the whole picture inside. A 48 by 48 tile leaves 40 by 40, so an 80
    // by 20 picture is scaled by 0.5 to 40 by 10 and centred with 15 free above and below. Small
    // pictures are enlarged the same way.
    const double s = std::min(room.width() / picture.width(), room.height() / picture.height());
    const QSizeF size(picture.width() * s, picture.height() * s);
    const QRectF at(room.center().x() - size.width() / 2, room.center().y() - size.height() / 2, size.width(), size.height());
    p.save();
    // Multiplied, so a fade already set on the painter still counts.
    p.setOpacity(p.opacity() * opacity);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(at, picture);
    p.restore();
}
