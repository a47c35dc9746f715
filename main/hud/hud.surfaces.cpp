// Hud: the card menu's fit to the HUD's sizes, and the solid backs of the phone drawers.
#include "main/hud/hud.h"

#include "hud/drawer_mode.h"
#include "hud/hud_layer.h"
#include "kit/kit_style.h"
#include "kit/palette.h"
#include "main/core/root_core.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

#include <algorithm>

void Hud::_nl_card_menu_fit(QMenu* menu)
{
    if (!menu) return;
    const bool phone = Pal::new_look() && Kit::phone_sizes();
    QFont f = menu->font();
    if (menu->property(KitStyle::TAP_ROWS).toBool() != phone) {
        menu->setProperty(KitStyle::TAP_ROWS, phone);
        // The menu measures its rows again.
        QEvent changed(QEvent::StyleChange);
        QCoreApplication::sendEvent(menu, &changed);
    }
    if (phone) {
        // Tap-sized rows in the phone's body size; the style keeps the toggles' boxes.
        f.setPixelSize(Kit::phone_px(Pal::BODY_PX));
        menu->setFont(f);
        menu->setMinimumSize(0, 0);
    } else {
        if (Pal::new_look()) {
            f.setPixelSize(Pal::BODY_PX);
            menu->setFont(f);
        }
        menu->setMinimumSize(240, 10);
    }
    // Kept inside the view.
    const QRect view = _view_box();
    const QSize size = menu->sizeHint().expandedTo(menu->minimumSize());
    QPoint at = menu->pos();
    at.setX(std::clamp(at.x(), view.left(), std::max(view.left(), view.right() - size.width())));
    at.setY(std::clamp(at.y(), view.top(), std::max(view.top(), view.bottom() - size.height())));
    if (at != menu->pos()) menu->move(at);
}

QRect Hud::_view_box() const
{
    const QRectF v = root_.view_rect();
    return v.toRect();
}

void Hud::_solid_phone_fleet(const Kit::Rects& r)
{
    const bool solid = r.phone && Pal::new_look();
    for (const QString& key : {DrawerMode::FLEET, DrawerMode::CONTACT}) {
        auto* d = static_cast<HudLayer*>(shell_.drawers.value(key));
        if (!d) continue;
        QRectF back;
        if (solid) {
            back = r[key];
            if (key == DrawerMode::CONTACT) back = back.united(r["contact_side"]);
        }
        d->set_solid(back);
    }
}
