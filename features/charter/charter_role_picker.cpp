#include "charter/charter_role_picker.h"

#include "kit/kit.h"
#include "kit/kit_theme.h"
#include "kit/palette.h"
#include "kit/tip_card_host.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

CharterRolePicker::CharterRolePicker(const QString& who, const QStringList& labels, const QStringList& keys, int selected, QWidget* parent)
    : QAbstractButton(parent), who_(who), labels_(labels), keys_(keys), selected_(selected)
{
    setObjectName(QStringLiteral("RolePick"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover, true);
}

void CharterRolePicker::set_open(bool on)
{
    if (open_ == on) return;
    open_ = on;
    update();
}

QSize CharterRolePicker::sizeHint() const
{
    double pad_v = 8.0;
    if (const BoxRef box = KitTheme::of(this)->box(QStringLiteral("Button"), QStringLiteral("normal")))
        pad_v = box->content_margins().top() + box->content_margins().bottom();
    return {std::max(minimumWidth(), 40), int(std::ceil(fontMetrics().height() + pad_v))};
}

void CharterRolePicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    KitTheme* theme = KitTheme::of(this);
    QString state = QStringLiteral("normal");
    if (!isEnabled()) state = QStringLiteral("disabled");
    else if (open_ || isDown()) state = underMouse() ? QStringLiteral("hover_pressed") : QStringLiteral("pressed");
    else if (underMouse()) state = QStringLiteral("hover");
    const QRectF r = rect();
    const BoxRef box = theme->box(QStringLiteral("Button"), state);
    if (box) box->draw(p, r);
    const QRectF content = box ? r.marginsRemoved(box->content_margins()) : r;
    const QString colour_name = state == QLatin1String("normal") ? QStringLiteral("font_color") : QStringLiteral("font_%1_color").arg(state);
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
               fontMetrics().elidedText(current_text(), Qt::ElideRight, int(text_rect.width())));
}

bool CharterRolePicker::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        TipCardHost::show_plain(this, toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    return QAbstractButton::event(event);
}
