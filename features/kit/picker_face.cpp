/*
 * Paints a closed picker as a themed button and names the state to paint it in. The state word
 * picks both the theme box and the ink colour, so paint expects one of the words that state
 * returns. Nothing is kept between calls.
 */
#include "kit/picker_face.h"

#include "kit/kit.h"
#include "kit/kit_theme.h"
#include "kit/palette.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

QString PickerFace::state(const QWidget* picker, bool open)
{
    if (!picker->isEnabled()) return QStringLiteral("disabled");
    if (open) return picker->underMouse() ? QStringLiteral("hover_pressed") : QStringLiteral("pressed");
    if (picker->underMouse()) return QStringLiteral("hover");
    return QStringLiteral("normal");
}

void PickerFace::paint(QWidget* picker, const QString& state, const QString& text)
{
    QPainter p(picker);
    p.setRenderHint(QPainter::Antialiasing, true);
    KitTheme* theme = KitTheme::of(picker);
    const QRectF r = picker->rect();
    const BoxRef box = theme->box(QStringLiteral("Button"), state);
    if (box) box->draw(p, r);
    const QRectF content = box ? r.marginsRemoved(box->content_margins()) : r;
    // The normal state has no word in its colour name: "normal" reads font_color, "hover" reads
    // font_hover_color.
    const QString colour_name = state == QLatin1String("normal") ? QStringLiteral("font_color") : QStringLiteral("font_%1_color").arg(state);
    const QColor ink = theme->colour(QStringLiteral("Button"), colour_name, Pal::NEW_TEXT);
    const double caret = 10.0;
    const QImage icon = Kit::icon(QStringLiteral("caret-down"));
    if (!icon.isNull()) {
        QImage tinted = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tp(&tinted);
        // SourceIn keeps the icon's alpha and replaces its colour with the ink, so the caret
        // matches the text.
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(tinted.rect(), ink);
        tp.end();
        p.drawImage(QRectF(content.right() - caret, content.center().y() - caret * 0.5, caret, caret), tinted);
    }
    // The caret takes 10 and the gap 4: a content width of 100 leaves 86 for text, and one of 12
    // gives 0 instead of a negative width.
    const QRectF text_rect(content.left(), content.top(), std::max(0.0, content.width() - caret - 4.0), content.height());
    p.setFont(picker->font());
    p.setPen(ink);
    p.drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               picker->fontMetrics().elidedText(text, Qt::ElideRight, int(text_rect.width())));
}
