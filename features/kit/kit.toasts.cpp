// Kit: toasts and their card, corner brackets, edge tints and the typography makers.
#include "kit/kit.h"

#include "engine/frame_loop.h"
#include "kit/kit_box_label.h"
#include "kit/kit_brackets.h"
#include "kit/kit_motion.h"
#include "kit/kit_panel.h"
#include "kit/tip_label.h"
#include "kit/kit_boxes.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QGraphicsEffect>

#include <algorithm>
#include <cmath>

namespace {

// Compares the four channels as 0 to 1 values and allows one 8-bit step plus a sliver for
// rounding. Reds of 120 and 121 match (about 0.0039 apart), while 120 and 122 (about 0.0078) do
// not.
bool near_colour(const QColor& a, const QColor& b)
{
    const double e = 1.0 / 255.0 + 1e-6;
    return std::abs(a.redF() - b.redF()) <= e && std::abs(a.greenF() - b.greenF()) <= e &&
           std::abs(a.blueF() - b.blueF()) <= e && std::abs(a.alphaF() - b.alphaF()) <= e;
}

// Lifts a unit label so it stands on its numeral's baseline, without moving the layout.
class LiftEffect : public QGraphicsEffect {
public:
    explicit LiftEffect(double dy, QObject* parent) : QGraphicsEffect(parent), dy_(dy) {}
    // Reaches dy_ further up than the source, because draw paints that much higher and anything
    // outside this rectangle may be clipped. With dy_ at 4, a top of 10 becomes 6 and the bottom
    // stays put.
    QRectF boundingRectFor(const QRectF& rect) const override { return rect.adjusted(0, -dy_, 0, 0); }

protected:
    void draw(QPainter* painter) override
    {
        painter->save();
        painter->translate(0, -dy_);
        drawSource(painter);
        painter->restore();
    }

private:
    double dy_;
};

}  // namespace

// ---- the toast card ----

void Kit::ToastCard::setup(BoxRef surface_box, const QColor& edge_tone, const QImage& texture, double size_px)
{
    base = std::move(surface_box);
    tone = edge_tone;
    glyph = texture;
    glyph_px = size_px;
    // The left margin keeps text clear of the edge strip and, when there is a glyph, of the icon
    // and its gap. A null glyph reserves no icon space, matching the early return in draw.
    const double left = TOAST_PAD.width() + TOAST_EDGE_PX + (glyph.isNull() ? 0.0 : glyph_px + 8.0);
    set_content_margins(QMarginsF(left, TOAST_PAD.height(), TOAST_PAD.width(), TOAST_PAD.height()));
}

QRectF Kit::ToastCard::draw_rect(const QRectF& rect) const { return base ? base->draw_rect(rect) : rect; }

void Kit::ToastCard::draw(QPainter& p, const QRectF& rect) const
{
    if (base) base->draw(p, rect);
    p.fillRect(QRectF(rect.left(), rect.top(), TOAST_EDGE_PX, rect.height()), tone);
    if (glyph.isNull()) return;
    // Works on a converted copy, so the stored glyph keeps its own colours. The format needs an
    // alpha channel because the SourceIn fill keeps the glyph's alpha and swaps its colour for the
    // tone.
    QImage tinted = glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The inner scope ends this painter before the image is drawn on the card below.
        QPainter tp(&tinted);
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(tinted.rect(), tone);
    }
    // Centred vertically: a 16 px icon in a 40 px card starts 12 px down. It sits 2 px left of the
    // padding, so with the 8 px added in setup the gap to the text is 10 px.
    const QRectF at(rect.left() + TOAST_EDGE_PX + TOAST_PAD.width() - 2, rect.top() + (rect.height() - glyph_px) * 0.5,
                    glyph_px, glyph_px);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(at, tinted);
    p.restore();
}

// ---- toasts ----

QString Kit::toast_icon(const QColor& tone)
{
    // Matching goes through near_colour, so a tone that is one step off through rounding still
    // finds its icon. A tone that fits neither pair gets the flag.
    if (near_colour(tone, Pal::MOSS) || near_colour(tone, Pal::SEA)) return QStringLiteral("check");
    if (near_colour(tone, Pal::FLARE) || near_colour(tone, Pal::WARN)) return QStringLiteral("x");
    return QStringLiteral("flag");
}

KitBoxLabel* Kit::toast(QWidget* parent, const QString& text, const QColor& tone, double seconds)
{
    auto* l = new KitBoxLabel();
    // Toast texts often come from the server or other players: never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    // Keeps the unscaled size on the label, while the font set next carries the size text_px gives
    // for the compact state.
    l->setProperty("kit_px", Pal::BODY_PX);
    l->setFont(sized(body_font(), text_px(Pal::BODY_PX, compact())));
    l->set_tone(tone);
    // Must come before _dress_toast, which aligns the label within the parent's layout; a layout
    // can only align a widget it already holds.
    _add(parent, l);
    _dress_toast(l, tone, parent);

    // The toast's life: it waits its seconds, fades out over 0.6 s and is freed. NaN waits not
    // at all; very long lives are held within reach.
    const double wait = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, 2.0e6);
    // The tween's callbacks may run after the label has been destroyed elsewhere; the guard then
    // reads null and they do nothing.
    QPointer<KitBoxLabel> guard(l);
    KitTween* life = KitMotion::tween(
        l, 0.6, 1.0, 0.0,
        [guard](double a) {
            if (guard) guard->set_alpha(a);
        },
        [guard] {
            if (guard) guard->deleteLater();
        },
        {.ease = KitMotion::Ease::Linear, .still = KitMotion::Still::Instant, .delay = wait});
    l->setProperty(TOAST_TWEEN, QVariant::fromValue<QObject*>(life));
    // A tween that has already finished is neither held nor played. If its end callback has run,
    // deleteLater has only queued the deletion, so the caller still gets a valid pointer for now.
    if (life->done()) return l;
    // A stack's toast waits with its life held until its owner plays it; any other starts at the
    // next frame.
    life->pause();
    if (!(parent && parent->property(TOAST_STACK_TIMING).toBool())) {
        QPointer<KitTween> held(life);
        engine::FrameLoop::instance().next_frame([held] {
            if (held) held->play();
        });
    }
    return l;
}

void Kit::_dress_toast(KitBoxLabel* l, const QColor& tone, QWidget* parent)
{
    if (!l) return;
    auto card = std::make_shared<ToastCard>();
    const double icon_px = phone_sizes() ? 16.0 : TOAST_ICON_PX;
    card->setup(hud_box(), tone, icon(toast_icon(tone)), icon_px);
    l->set_box(card);
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    if (parent && parent->layout()) parent->layout()->setAlignment(l, Qt::AlignHCenter);

    // pixelSize is -1 for a font set in points, hence the fallback. The size feeds only the
    // measuring copy f; the label's own font is not changed here.
    int px = l->font().pixelSize() > 0 ? l->font().pixelSize() : Pal::BODY_PX;
    if (phone_sizes()) px = std::max(px, int(PHONE_BODY_PX));
    QFont f = l->font();
    f.setPixelSize(px);
    const QMarginsF m = card->content_margins();
    // Width the text needs on one line, margins included. An advance of 180.3 with 54 of margins
    // gives 181 + 54 + 2 = 237.
    const double natural = std::ceil(QFontMetricsF(f).horizontalAdvance(l->text())) + m.left() + m.right() + 2;
    // The parent's width counts only once it has been given a size, since a widget never sized
    // reports a default width that says nothing about the real room.
    const double room = (parent && parent->width() > 0 && parent->testAttribute(Qt::WA_Resized)) ? parent->width()
                                                                                               : TOAST_MAX_W;
    // Never wider than the text needs, and otherwise the room but at least TOAST_MIN_W. With 320
    // of room, and a TOAST_MIN_W no larger than that, a natural width of 237 stays 237 and one of
    // 500 becomes 320.
    const double least = std::min(natural, std::max(TOAST_MIN_W, room));
    l->setMinimumWidth(int(std::ceil(least)));
    // Only text that does not fit wraps. Equal minimum and maximum widths pin the label, so the
    // extra lines add height instead.
    if (natural > least) {
        l->setWordWrap(true);
        l->setMaximumWidth(int(std::ceil(least)));
    }
}

// ---- brackets and edges ----

void Kit::brackets(QWidget* control, const QColor& tone, double length, double inset, const QString& ends)
{
    if (!control) return;
    control->setProperty("kit_brackets", QVariantList{tone, length, inset, ends});
    // Looks for a layer from an earlier call, so repeated calls restyle it instead of stacking
    // another. Searching direct children only leaves alone the brackets of a control nested inside
    // this one.
    auto* layer = control->findChild<KitBrackets*>("KitBrackets", Qt::FindDirectChildrenOnly);
    if (!layer) {
        layer = new KitBrackets(control);
        control->setProperty("kit_brackets_on", true);
    }
    layer->tone = tone;
    layer->length = length;
    layer->inset = inset;
    layer->ends = ends;
    layer->update();
}

void Kit::tint_edge(QWidget* control, const QColor& tone)
{
    // A null control or one that is not a KitPanel gives null here and is left as it is; so is a
    // panel whose box is not a SurfaceBox.
    auto* panel = qobject_cast<KitPanel*>(control);
    if (!panel) return;
    if (auto* surface = dynamic_cast<SurfaceBox*>(panel->box().get())) {
        if (surface->edge() != tone) surface->set_edge(tone);
    }
}

// ---- typography ----

TipLabel* Kit::_typed_label(const QString& text, const QString& type, QWidget* parent)
{
    auto* l = new TipLabel(text);
    l->setProperty("kit_variation", type);
    KitTheme* t = _own_theme();
    l->setFont(sized(t->font(type), t->font_size(type)));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, t->colour(type, "font_color", Pal::NEW_TEXT));
    l->setPalette(pal);
    _add(parent, l);
    return l;
}

TipLabel* Kit::caps(const QString& text, QWidget* parent, const QColor& tone)
{
    TipLabel* l = _typed_label(text, "SectionHead", parent);
    // INK_300 stands for "no special tone": the colour _typed_label took from the theme stays. Any
    // other tone goes through ink and replaces it.
    if (tone != QColor(Pal::INK_300)) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ink(tone));
        l->setPalette(pal);
    }
    return l;
}

TipLabel* Kit::column_head(const QString& text, QWidget* parent, const QColor& tone)
{
    // The string itself is upper-cased, so text set on the label later does not get this treatment
    // from here. The kit_upper property marks such labels.
    TipLabel* l = _typed_label(text.toUpper(), "ColumnHead", parent);
    l->setProperty("kit_upper", true);
    if (tone != QColor(Pal::INK_300)) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ink(tone));
        l->setPalette(pal);
    }
    return l;
}

TipLabel* Kit::caps_title(const QString& text, QWidget* parent)
{
    TipLabel* l = _typed_label(text.toUpper(), "CapsTitle", parent);
    l->setProperty("kit_upper", true);
    return l;
}

TipLabel* Kit::numeral(const QString& text, bool hero, QWidget* parent)
{
    return _typed_label(text, hero ? "HeroNumeral" : "Numeral", parent);
}

QWidget* Kit::reading(const QString& value_text, const QString& unit, bool hero, QWidget* parent)
{
    auto* row = new QWidget();
    auto* lay = KitBoxes::row(row, 5);
    lay->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    TipLabel* value = numeral(value_text, hero);
    value->setObjectName("Value");
    TipLabel* unit_label = column_head(unit);
    unit_label->setObjectName("Unit");
    lay->addWidget(value, 0, Qt::AlignBottom);
    lay->addWidget(unit_label, 0, Qt::AlignBottom);
    // The deferred call may run after the row is gone, so both labels are held weakly and checked.
    QPointer<TipLabel> v(value), u(unit_label);
    engine::defer([v, u] {
        if (!v || !u) return;
        // Both labels are bottom-aligned, so each baseline sits its own descent above the bottom.
        // With descents of 12 and 4 the unit is raised by 8; without a positive difference no
        // effect is made.
        const double lift = QFontMetricsF(v->font()).descent() - QFontMetricsF(u->font()).descent();
        if (lift > 0) u->setGraphicsEffect(new LiftEffect(lift, u));
    });
    _add(parent, row);
    return row;
}
