/*
 * Replaces the combo box's closed face with one painted by PickerFace and tracks in open_ whether
 * the menu is up.
 */
#include "kit/kit_picker.h"

#include "kit/kit_theme.h"
#include "kit/picker_face.h"
#include "kit/tip_card_host.h"

#include <QEvent>
#include <QHelpEvent>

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
    // Set before the menu shows, so a repaint during the opening already draws the open face.
    open_ = true;
    QComboBox::showPopup();
}

void KitPicker::hidePopup()
{
    QComboBox::hidePopup();
    // hidePopup can be called with no menu open; the saved flag limits the signal to one for each
    // opening. open_ is cleared first, so listeners already read the menu as closed.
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

void KitPicker::hold_widest()
{
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    // A widest text of 120 pixels gives a width of 160. Call this again after the items or the
    // font change.
    const int w = widest + 40;
    if (minimumWidth() != w) setMinimumWidth(w);
}

QSize KitPicker::minimumSizeHint() const { return sizeHint(); }

void KitPicker::paintEvent(QPaintEvent*) { PickerFace::paint(this, PickerFace::state(this, open_), currentText()); }

bool KitPicker::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        TipCardHost::show_plain(this, toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    return QComboBox::event(event);
}
