/*
 * Draws one square of the stash grid and keeps the little state the picture depends on: picked,
 * target, dimmed and hovered. The setters and the enter and leave handlers only change a flag and
 * ask for a repaint, and paintEvent turns the flags into colours. A cell built from an empty
 * module is a bare place, and paintEvent stops for it after the tile. The module is fixed at
 * construction, so a changed module needs a new cell.
 */
#include "industry/stash_grid_cell.h"

#include "art/art.h"
#include "art/item_tip.h"
#include "kit/kit.h"
#include "industry/stash_plain_tips.h"
#include "kit/palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using engine::Dict;

StashGridCell::StashGridCell(const Dict& module, int cell, QWidget* parent) : QAbstractButton(parent), module_(module), cell_(cell)
{
    ++made;
    // The name tells the two sorts apart: a place is named by its position, a module by its id, so
    // a module's name does not change with the cell it stands in.
    setObjectName(module.empty() ? QStringLiteral("StashCell_%1").arg(cell) : QStringLiteral("StashModule_%1").arg(module_id()));
    setFocusPolicy(Qt::NoFocus);
    if (!module_.empty()) {
        picture_ = Art::module_item(module_);
        if (!module_.get_text(QStringLiteral("slot")).isEmpty() && module_.get_text(QStringLiteral("kind")) != QLatin1String("quest"))
            ItemTip::size_badge(this, engine::Var(module_));
    }
    setFixedSize(side_, side_);
    StashPlainTips::watch(this);
}

void StashGridCell::set_picked(bool on)
{
    // An unchanged flag returns early, so setting the state of a whole grid repaints just the
    // cells that differ.
    if (picked_ == on) return;
    picked_ = on;
    update();
}

void StashGridCell::set_target(bool on)
{
    if (target_ == on) return;
    target_ = on;
    update();
}

void StashGridCell::set_dim(bool on)
{
    if (dim_ == on) return;
    dim_ = on;
    update();
}

void StashGridCell::set_side(int side)
{
    // The fixed size and the badge positions both derive from the side. With a side of 44, a badge
    // 14 wide lands at x = 44 - 14 - 3 = 27, three pixels clear of the right edge.
    if (side == side_) return;
    side_ = side;
    setFixedSize(side, side);
    // The size badge keeps to the bottom-right corner.
    for (QWidget* badge : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        badge->move(side - badge->width() - 3, side - badge->height() - 3);
}

QSize StashGridCell::sizeHint() const { return QSize(side_, side_); }

void StashGridCell::enterEvent(QEnterEvent* event)
{
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void StashGridCell::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void StashGridCell::mousePressEvent(QMouseEvent* event)
{
    // Stored before the base class handles the press, so a slot on the pressed signal already
    // reads the new modifiers. A click arrives at release, when the keys may be up again.
    mods_ = event->modifiers();
    QAbstractButton::mousePressEvent(event);
}

void StashGridCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so the tile, picture and underline all fade together.
    if (dim_) p.setOpacity(0.28);
    QColor ground = Pal::NEW_WELL, rim = hover_ ? QColor(Pal::NEW_LINE_2) : QColor(Pal::NEW_LINE);
    if (empty()) {
        if (target_) rim = hover_ ? QColor(Pal::SEA) : Pal::SEA.alpha(0.7);
    } else if (picked_) {
        ground = Pal::NEW_700;
        rim = Pal::PEARL;
    } else {
        ground = Pal::NEW_800;
        const QString faction = module_.get_text(QStringLiteral("faction"));
        if (!faction.isEmpty()) {
            const QColor f = Pal::faction(faction);
            // Nine parts plain ground to one part faction colour: a red of 0.20 under a faction
            // red of 0.80 gives 0.18 + 0.08 = 0.26.
            ground = QColor::fromRgbF(ground.redF() * 0.9 + f.redF() * 0.1, ground.greenF() * 0.9 + f.greenF() * 0.1,
                                      ground.blueF() * 0.9 + f.blueF() * 0.1);
        }
    }
    // The half-pixel inset centres the one-pixel rim on whole pixels; on the bare rectangle it
    // would straddle two and be clipped at the edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double c = Kit::CONTROL_CUT;
    QPainterPath path;
    path.moveTo(r.left() + c, r.top());
    path.lineTo(r.right() - c, r.top());
    path.lineTo(r.right(), r.top() + c);
    path.lineTo(r.right(), r.bottom() - c);
    path.lineTo(r.right() - c, r.bottom());
    path.lineTo(r.left() + c, r.bottom());
    path.lineTo(r.left(), r.bottom() - c);
    path.lineTo(r.left(), r.top() + c);
    path.closeSubpath();
    p.fillPath(path, ground);
    p.setPen(QPen(rim, 1.0));
    p.drawPath(path);
    if (empty()) return;
    if (!picture_.isNull()) {
        const QRectF inner = QRectF(rect()).adjusted(4, 4, -4, -4);
        // Fits the whole picture without distortion: a 100 by 50 picture in a 40 by 40 space
        // becomes 40 by 20, then is centred.
        const QSizeF s = QSizeF(picture_.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        const QRectF at(inner.center().x() - s.width() / 2, inner.center().y() - s.height() / 2, s.width(), s.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(at, picture_);
    }
    const QColor grade = Pal::rarity(module_.get_text(QStringLiteral("grade"), QStringLiteral("Common")));
    QColor bar = grade;
    bar.setAlphaF(0.85);
    p.fillRect(QRectF(1, height() - 1 - Kit::NEW_UNDERLINE, width() - 2, Kit::NEW_UNDERLINE), bar);
}
