/*
 * Works out where pop-ups and drop-downs stand, and switches menus between phone and desktop rows.
 * phone_menu ties the steps together: it fits the rows first, then measures the menu, asks
 * anchor_popup for a place and caps the menu at the size that came back; moving the menu is left
 * to the caller. The only state is a mark on the menu widget, which lets the desktop path undo an
 * earlier phone fit.
 */
#include "hud/hud_menus.h"

#include "kit/kit.h"

#include <QAbstractItemView>
#include <QMenu>

#include <algorithm>
#include <cmath>

QRect HudMenus::anchor_popup(const QRectF& view, const QRectF& anchor, const QSizeF& want, double lower, bool scrolls,
                             double floor)
{
    QRectF room = view.adjusted(Kit::EDGE, Kit::EDGE, -Kit::EDGE, -Kit::EDGE);
    // A floor below the room changes nothing, and one above the room's top leaves a height of
    // zero, not a negative one.
    if (floor > 0.0 && floor < room.bottom()) room.setBottom(std::max(room.top(), floor));
    const double w = std::min(want.width(), room.width());
    double h = std::min(want.height(), room.height());
    double x = anchor.right() - w;
    if (x < room.left()) x = anchor.left();
    const double below = std::max(anchor.bottom(), lower) + BELOW;
    QRectF at;
    // With a room from y 0 to 600, an anchor from 500 to 530, lower 0 and h 100, below is 534 and
    // 634 overshoots, so the popup goes above at 500 - 4 - 100 = 396.
    if (below + h <= room.bottom()) {
        at = QRectF(x, below, w, h);
    } else if (anchor.top() - BELOW - h >= room.top()) {
        at = QRectF(x, anchor.top() - BELOW - h, w, h);
    } else {
        const double space_below = room.bottom() - below;
        const double space_above = anchor.top() - BELOW - room.top();
        const double larger = std::max(space_below, space_above);
        // Three rows are 132 px; with less than that on both sides, a list stands beside the
        // anchor instead of being cut.
        if (scrolls && larger >= 3 * ROW_H) {
            h = std::min(h, larger);
            at = space_below >= space_above ? QRectF(x, below, w, h) : QRectF(x, anchor.top() - BELOW - h, w, h);
        } else if (anchor.right() + BELOW + w <= room.right()) {
            at = QRectF(anchor.right() + BELOW, anchor.top(), w, h);
        } else {
            at = QRectF(anchor.left() - BELOW - w, anchor.top(), w, h);
        }
    }
    // Clamped into the room.
    const double cx = std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - at.width()));
    // The inner max keeps the upper bound from falling under the lower one, which std::clamp
    // requires.
    const double cy = std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - at.height()));
    return QRect(int(std::floor(cx)), int(std::floor(cy)), int(std::floor(at.width())), int(std::floor(at.height())));
}

void HudMenus::fit_rows(QWidget* menu, bool phone)
{
    if (!menu) return;
    const bool was = menu->property("hud_phone_fit").toBool();
    auto* list = qobject_cast<QAbstractItemView*>(menu);
    const QString item = list ? QStringLiteral("QAbstractItemView::item") : QStringLiteral("QMenu::item");
    if (phone) {
        if (was) return;
        menu->setProperty("hud_phone_fit", true);
        QFont f = menu->font();
        f.setPixelSize(Kit::PHONE_BODY_PX);
        menu->setFont(f);
        // Rows of a tap target: the least height and the padding above and below make ROW_H.
        menu->setStyleSheet(QStringLiteral("%1 { min-height: %2px; padding: %3px 0px; }")
                                .arg(item)
                                .arg(int(ROW_H) - MENU_GAP)
                                .arg(MENU_GAP / 2));
        return;
    }
    menu->setProperty("hud_phone_fit", QVariant());
    // Only a menu that carried the mark is reset, so one with its own style sheet or font keeps
    // them on a desktop.
    if (was) {
        menu->setStyleSheet(QString());
        menu->setFont(QFont());
        menu->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        menu->adjustSize();
    }
}

QRect HudMenus::phone_menu(QWidget* menu, const QRectF& view, const QRectF& anchor, bool phone, double floor,
                           int min_width)
{
    if (!menu) return {};
    fit_rows(menu, phone);
    if (!phone) return {};
    auto* list = qobject_cast<QAbstractItemView*>(menu);
    menu->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QSizeF want = menu->sizeHint();
    if (list && list->model()) {
        // A picker's list: every row at a tap target's height, as wide as its widest row.
        const int rows = list->model()->rowCount(list->rootIndex());
        const int frame = 2 * (list->frameWidth() + 1);
        // Five rows with a frameWidth of 1 give a frame of 4 and a height of 5 * 44 + 4 = 224.
        want = QSizeF(list->sizeHintForColumn(0) + frame, rows * ROW_H + frame);
    }
    want.setWidth(std::max<double>(want.width(), min_width));
    // A floor of EDGE or less sets no bound, as anchor_popup ignores values not above 0.
    const QRect at = anchor_popup(view, anchor, want, 0.0, true, floor - Kit::EDGE);
    menu->setMaximumSize(at.size());
    return at;
}

double HudMenus::goal_top(double top, bool phone, bool hangar_shows, const QRectF& caption)
{
    // A caption bottom at 70 moves a top of 40 to 76, while a top of 90 stays.
    if (!phone || !hangar_shows || caption.isEmpty()) return top;
    return std::max(top, caption.bottom() + 6.0);
}

bool HudMenus::streaks_on(bool session_open, const engine::Dict& snap)
{
    const engine::Var& board = snap.value(QStringLiteral("board"));
    return session_open && board.kind() == engine::Var::Kind::Dict && board.has(QStringLiteral("streaks"));
}
