/*
 * Draws and sizes a flat role button from a list of labels and a chosen index. The index is fixed
 * at construction; afterwards just the open flag changes, through set_open, which repaints so that
 * an open menu leaves its button looking pressed.
 */
#include "charter/charter_role_picker.h"

#include "kit/kit_theme.h"
#include "kit/picker_face.h"
#include "kit/tip_card_host.h"

#include <QEvent>
#include <QHelpEvent>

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
    // Fallback padding for a theme without a normal Button box. The final height is rounded up, so
    // fractional margins do not shave a pixel off the text.
    double pad_v = 8.0;
    if (const BoxRef box = KitTheme::of(this)->box(QStringLiteral("Button"), QStringLiteral("normal")))
        pad_v = box->content_margins().top() + box->content_margins().bottom();
    return {std::max(minimumWidth(), 40), int(std::ceil(fontMetrics().height() + pad_v))};
}

void CharterRolePicker::paintEvent(QPaintEvent*)
{
    PickerFace::paint(this, PickerFace::state(this, open_ || isDown()), current_text());
}

bool CharterRolePicker::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        TipCardHost::show_plain(this, toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    return QAbstractButton::event(event);
}
