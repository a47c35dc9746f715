#include "kit/kit_picker.h"

#include "kit/kit_theme.h"
#include "kit/palette.h"
#include "kit/tip_card_host.h"
#include "kit/kit.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

KitPicker::KitPicker(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover, true);
}

void KitPicker::showPopup()
{
    open_ = true;
    QComboBox::showPopup();
}

void KitPicker::hidePopup()
{
    QComboBox::hidePopup();
    const bool was = open_;
    open_ = false;
    if (was) Q_EMIT menu_closed();
}

QSize KitPicker::sizeHint() const
{
    // The least width is set by the owner; the height follows the text.
    double pad_v = 8.0;
    if (const BoxRef box = KitTheme::of(this)->box(QStringLiteral("Button"), QStringLiteral("normal"))) {
        pad_v = box->content_margins().top() + box->content_margins().bottom();
    }
    return {minimumWidth(), int(std::ceil(fontMetrics().height() + pad_v))};
}

QSize KitPicker::minimumSizeHint() const { return sizeHint(); }

void KitPicker::paintEvent(QPaintEvent*)
{
    // Painted like a kit button: the theme's button box for the state, the shown text trimmed
    // with an ellipsis, and a caret at the right.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    KitTheme* theme = KitTheme::of(this);
    QString state = QStringLiteral("normal");
    if (!isEnabled()) state = QStringLiteral("disabled");
    else if (open_) state = underMouse() ? QStringLiteral("hover_pressed") : QStringLiteral("pressed");
    else if (underMouse()) state = QStringLiteral("hover");
    const QRectF r = rect();
    const BoxRef box = theme->box(QStringLiteral("Button"), state);
    if (box) box->draw(p, r);
    const QRectF content = box ? r.marginsRemoved(box->content_margins()) : r;
    const QString colour_name = state == "normal" ? QStringLiteral("font_color") : QStringLiteral("font_%1_color").arg(state);
    const QColor ink = theme->colour(QStringLiteral("Button"), colour_name, Pal::NEW_TEXT);
    const double caret = 10.0;
    const QImage icon = Kit::icon(QStringLiteral("caret-down"));
    if (!icon.isNull()) {
        QImage tinted = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tp(&tinted);
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(tinted.rect(), ink);
        tp.end();
        p.drawImage(QRectF(content.right() - caret, content.center().y() - caret * 0.5, caret, caret), tinted);
    }
    const QRectF text_rect(content.left(), content.top(), std::max(0.0, content.width() - caret - 4.0), content.height());
    p.setFont(font());
    p.setPen(ink);
    p.drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(currentText(), Qt::ElideRight, int(text_rect.width())));
}

bool KitPicker::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        TipCardHost::show_plain(this, toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    return QComboBox::event(event);
}
