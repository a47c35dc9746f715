/*
 * Draws a short text on a rounded ground, with an optional verdict choosing the colours. The text
 * colour is fixed in the palette at construction, while ground and outline are picked at each
 * paint. The box goes down first and the base label then paints over it.
 */
#include "fitting/change_chip.h"

#include "fitting/stat_ledger.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QPainter>

namespace {
constexpr int PAD_H = 5;
constexpr int PAD_V = 1;
}  // namespace

ChangeChip::ChangeChip(const QString& text, std::optional<bool> better, QWidget* parent)
    : TipLabel(text, parent), better_(better)
{
    setObjectName(QStringLiteral("Delta"));
    setProperty("kit_px", Pal::LABEL_PX);
    setFont(Kit::sized(Kit::numeral_font(), Kit::text_px(Pal::LABEL_PX, Kit::compact())));
    setAlignment(Qt::AlignCenter);
    setContentsMargins(PAD_H, PAD_V, PAD_H, PAD_V);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ink());
    setPalette(pal);
}

QColor ChangeChip::ink() const
{
    if (!better_) return Pal::INK_300;
    return *better_ ? QColor(Pal::MOSS) : QColor(Pal::FLARE);
}

QColor ChangeChip::fill() const
{
    if (better_ && *better_) return Pal::MOSS.alpha(0.14);
    return Pal::INK_900;
}

QColor ChangeChip::edge() const
{
    if (!better_) return Pal::INK_400;
    if (*better_) return Pal::MOSS.alpha(0.35);
    // The invalid colour makes paintEvent drop the solid pen, leaving the outline to the dashed
    // pass.
    return QColor();
}

QSize ChangeChip::sizeHint() const
{
    // Measured as drawn: the arrows may come from a taller fallback font.
    const QFontMetrics fm(font());
    const QRect drawn = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::TextExpandTabs, text());
    // The extra 2 leaves a pixel on each side for the outline: text 40 wide asks for 40 + 10 + 2 =
    // 52.
    return QSize(std::max(fm.horizontalAdvance(text()), drawn.width()) + 2 * PAD_H + 2, std::max(fm.height(), drawn.height()) + 2 * PAD_V);
}

QSize ChangeChip::minimumSizeHint() const { return sizeHint(); }

void ChangeChip::paintEvent(QPaintEvent* event)
{
    {
        // This painter lives in its own block because it must end before TipLabel paints on the
        // same widget.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside
        // the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setBrush(fill());
        const QColor e = edge();
        p.setPen(e.isValid() ? QPen(e, 1.0) : Qt::NoPen);
        p.drawRoundedRect(r, Kit::CHIP_RADIUS, Kit::CHIP_RADIUS);
        if (better_ && !*better_) {
            QPen dash(QColor(Pal::FLARE), 1.0);
            dash.setDashPattern({StatLedger::DASH, StatLedger::DASH});
            p.setPen(dash);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r, Kit::CHIP_RADIUS, Kit::CHIP_RADIUS);
        }
    }
    TipLabel::paintEvent(event);
}
