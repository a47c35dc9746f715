// Hud: the card menu's fit to the HUD's sizes, and the solid backs of the phone drawers.
#include "main/hud/hud.h"

#include "hud/drawer_mode.h"
#include "hud/hud_layer.h"
#include "kit/palette.h"
#include "main/core/root_core.h"

#include <QFontMetrics>
#include <QMenu>

#include <algorithm>

void Hud::_nl_card_menu_fit(QMenu* menu)
{
    if (!menu) return;
    const bool phone = Pal::new_look() && Kit::phone_sizes();
    QFont f = menu->font();
    if (phone) {
        // Tap-sized rows in the phone's body size.
        const int px = Kit::phone_px(Pal::BODY_PX);
        f.setPixelSize(px);
        menu->setFont(f);
        const int text_h = QFontMetrics(f).height();
        const int gap = std::max(0, int(Kit::TAP_PX) - text_h);
        menu->setStyleSheet(QStringLiteral("QMenu::item { padding-top: %1px; padding-bottom: %2px; }")
                                .arg(gap / 2)
                                .arg(gap - gap / 2));
        menu->setProperty("card_menu_phone", true);
        menu->setMinimumSize(0, 0);
    } else {
        if (menu->property("card_menu_phone").toBool()) {
            menu->setStyleSheet(QString());
            menu->setProperty("card_menu_phone", false);
        }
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
