/*
 * Builds small widgets and adds them to a parent through Kit, with the drawing done by local
 * widget classes that paint from a function or a glyph name. Drawn backs the rule, the glyph and
 * the notches, while GlyphButton and glyph share draw_glyph, so a shape looks the same on a button
 * and on its own. The look comes from Pal and Kit, and several widgets carry Qt properties with
 * the values they were built from. Amounts pass through money before they become a numeral label.
 */
#include "art/market_parts.h"

#include "kit/kit_button.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A control that draws itself with a function and ignores the pointer.
class Drawn : public QWidget {
public:
    explicit Drawn(std::function<void(QPainter&, const QRectF&)> paint) : paint_(std::move(paint))
    {
        // Mouse events pass through to the widget underneath, so a drawing laid over a row does
        // not block its clicks or hover.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        paint_(p, QRectF(rect()));
    }

private:
    std::function<void(QPainter&, const QRectF&)> paint_;
};

// A quiet round button that draws a glyph over its face.
class GlyphButton : public TipButton {
public:
    // WA_Hover makes Qt repaint the button when the pointer enters or leaves, which the tone
    // chosen from underMouse in paintEvent depends on.
    explicit GlyphButton(QString kind) : kind_(std::move(kind)) { setAttribute(Qt::WA_Hover, true); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The button's face goes first, since the glyph would be covered if it were drawn before
        // it.
        TipButton::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor tone = underMouse() ? QColor(Pal::PEARL) : QColor(Pal::INK_200);
        // The inset of 11 on each side leaves a 14 by 14 glyph area in a button of the minimum 36
        // by 36 size.
        MarketParts::draw_glyph(p, kind_, QRectF(rect()).adjusted(11, 11, -11, -11), tone);
    }

private:
    QString kind_;
};

void polyline(QPainter& p, const QList<QPointF>& points, double width, const QColor& tone)
{
    QPen pen(tone, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points.data(), int(points.size()));
}

}  // namespace

QVBoxLayout* MarketParts::card(QWidget* parent, QPointF padding, int gap)
{
    auto* panel = new KitPanel();
    panel->setObjectName(QStringLiteral("Card"));
    auto box = Kit::card_box(QColor(10, 10, 18, 0), Pal::new_look() ? 0.0 : 0.05);
    return Kit::card_column(parent, panel, box, padding, gap);
}

QWidget* MarketParts::rule(QWidget* parent, double room)
{
    // Negative room counts as zero, which leaves a widget one pixel high. With room 12 the height
    // is 25 and the line sits at y 12.5, the middle of the 13th pixel row.
    const double r = std::max(0.0, room);
    auto* w = new Drawn([r](QPainter& p, const QRectF& area) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Kit::hairline(), 1));
        p.drawLine(QPointF(area.left(), r + 0.5), QPointF(area.right() + 1, r + 0.5));
    });
    w->setObjectName(QStringLiteral("Rule"));
    w->setFixedHeight(int(r * 2 + 1));
    w->setProperty("rule_y", r + 0.5);
    Kit::_add(parent, w);
    return w;
}

QWidget* MarketParts::glyph(const QString& kind, const QColor& tone, double size, QWidget* parent)
{
    auto* w = new Drawn([kind, tone](QPainter& p, const QRectF& area) { draw_glyph(p, kind, area, tone); });
    w->setObjectName(QStringLiteral("Glyph"));
    w->setFixedSize(int(size), int(size));
    // Without a parent the glyph is returned unattached, and the caller has to place it or delete
    // it.
    if (parent) Kit::_add(parent, w);
    return w;
}

// Shapes are given in units of half the shorter side, measured from the centre, so they scale with
// rect. An unknown kind draws nothing, and save and restore keep the pen and brush changes from
// the caller's painter.
void MarketParts::draw_glyph(QPainter& canvas, const QString& kind, const QRectF& rect, const QColor& tone)
{
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c = rect.center();
    const double r = std::min(rect.width(), rect.height()) / 2.0;
    auto at = [&](double x, double y) { return c + QPointF(x * r, y * r); };
    if (kind == QLatin1String("back")) {
        polyline(canvas, {at(0.25, -0.5), at(-0.25, 0), at(0.25, 0.5)}, 1.6, tone);
    } else if (kind == QLatin1String("up") || kind == QLatin1String("down")) {
        // Qt's y axis grows downwards, so "up" mirrors the "down" shape with s = -1: its tip lies
        // at y -0.55, above the centre, and for "down" at 0.55, below it.
        const double s = kind == QLatin1String("up") ? -1.0 : 1.0;
        const QPointF tip = at(0.8, 0.55 * s);
        polyline(canvas, {at(-0.8, -0.45 * s), at(-0.25, 0.1 * s), at(0.1, -0.15 * s), tip}, 1.5, tone);
        // The arrowhead runs from the tip back to the left and back against the direction of
        // travel, so s flips its second arm too.
        polyline(canvas, {tip + QPointF(-0.45 * r, 0), tip, tip + QPointF(0, -0.45 * s * r)}, 1.5, tone);
    } else if (kind == QLatin1String("minus") || kind == QLatin1String("plus")) {
        polyline(canvas, {at(-0.45, 0), at(0.45, 0)}, 1.5, tone);
        if (kind == QLatin1String("plus")) polyline(canvas, {at(0, -0.45), at(0, 0.45)}, 1.5, tone);
    }
    canvas.restore();
}

// The count follows the order of GRADES: "Rare" has index 2 and lights 3 notches.
int MarketParts::notches_lit(const QString& grade)
{
    const qsizetype i = GRADES.indexOf(grade);
    return i < 0 ? 0 : int(i) + 1;
}

QWidget* MarketParts::notches(const QString& grade, QWidget* parent)
{
    const int lit = notches_lit(grade);
    const QColor on = Pal::rarity(grade);
    auto* w = new Drawn([lit, on](QPainter& p, const QRectF&) {
        p.setRenderHint(QPainter::Antialiasing, false);
        // Notches 4 wide start every 6 pixels, so the fifth covers 24 to 28 and ends exactly at
        // the fixed width of 28.
        for (int i = 0; i < 5; ++i) p.fillRect(QRectF(6 * i, 1, 4, 10), i < lit ? on : Pal::alpha(Pal::INK_300, 0.35));
    });
    w->setObjectName(QStringLiteral("Notches"));
    w->setFixedSize(28, 12);
    w->setProperty("notches_lit", lit);
    Kit::_add(parent, w);
    return w;
}

TipButton* MarketParts::round_button(const QString& tip_text, const QString& kind, QWidget* parent)
{
    TipButton* b = nullptr;
    if (kind == QLatin1String("x")) {
        b = Kit::button(QString(), tip_text, QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    } else {
        // This branch bypasses Kit::button, so the style variation, the tooltip and the press
        // motion are set by hand.
        b = new GlyphButton(kind);
        b->variation = QStringLiteral("QuietButton");
        b->setToolTip(tip_text);
        Kit::press_motion(b);
    }
    b->setObjectName(QStringLiteral("RoundButton"));
    b->setProperty("glyph_kind", kind);
    b->setMinimumSize(36, 36);
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    Kit::_add(parent, b);
    return b;
}

// Handles KitButton and KitPanel; a null control or another widget type is left unchanged. A
// button takes a box for each listed state, while a panel has just one and takes it for "normal".
void MarketParts::flat(QWidget* control, const QColor& fill, const QColor& edge, int radius, const QStringList& states)
{
    if (!control) return;
    for (const QString& state : states) {
        // A fully transparent edge gets width 0, so the default edge colour means no border.
        auto box = Pal::box(fill, edge, Pal::new_look() ? 0 : radius, edge.alpha() > 0 ? 1 : 0);
        box->set_corner_detail(4);
        if (auto* b = qobject_cast<KitButton*>(control)) {
            b->set_box(state, box);
        } else if (auto* p = qobject_cast<KitPanel*>(control)) {
            if (state == QLatin1String("normal")) p->set_box(box);
        }
    }
}

TipLabel* MarketParts::digits(const QString& text, int size, const QColor& tone, QWidget* parent)
{
    TipLabel* l = Kit::numeral(text, false, nullptr);
    QFont f = l->font();
    f.setPixelSize(Kit::text_px(size, Kit::compact()));
    l->setFont(f);
    // Keeps the requested size, before Kit::text_px adapts it to the layout.
    l->setProperty("kit_px", size);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, tone);
    l->setPalette(pal);
    Kit::_add(parent, l);
    return l;
}

TipLabel* MarketParts::digits(qint64 amount, int size, const QColor& tone, QWidget* parent)
{
    return digits(money(amount), size, tone, parent);
}

QString MarketParts::money(qint64 amount)
{
    // The magnitude in unsigned arithmetic, so the most negative amount has one too.
    const quint64 magnitude = amount < 0 ? quint64(0) - quint64(amount) : quint64(amount);
    const QString digits = QString::number(magnitude);
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one
        // before index 1 (6 left) and index 4 (3 left), giving 1,234,567. The i > 0 test stops
        // 123456 from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0) out.append(u',');
        out.append(digits.at(i));
    }
    // The sign joins after the grouping, so it is never counted as a digit.
    return amount < 0 ? u'-' + out : out;
}
