/*
 * Shows one avatar: the emblem when the look is valid, otherwise the pilot's initials on a badge
 * that depends on the active palette look. `set_look` stores what `paintEvent` reads and asks for
 * a repaint only on a real change. AvatarArt draws the emblem and the older badge, while the newer
 * badge is painted here.
 */
#include "art/avatar_view.h"

#include "art/avatar_art.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/kit.h"

#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>

using engine::Var;

AvatarView::AvatarView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

AvatarView* AvatarView::make(int size_px, const Var& look, const QString& who, QWidget* parent)
{
    auto* view = new AvatarView(parent);
    view->setMinimumSize(size_px, size_px);
    view->resize(size_px, size_px);
    view->set_look(look, who);
    // Callers whose parent has a layout must not add the view again; without one they position it
    // themselves.
    if (parent && parent->layout())
        parent->layout()->addWidget(view);
    return view;
}

void AvatarView::set_look(const Var& new_look, const QString& new_who, bool new_dim)
{
    const engine::Dict d = new_look.is_dict() ? new_look.dict() : engine::Dict();
    // The picker calls this for each cell after each choice, so the check spares unchanged views a
    // repaint.
    if (d == look && new_who == who && new_dim == dim)
        return;
    look = d;
    who = new_who;
    dim = new_dim;
    ++redraws_;
    update();
}

bool AvatarView::has_emblem() const
{
    return AvatarArt::valid(Var(look));
}

bool AvatarView::new_badge(const Var& look)
{
    return Pal::new_look() && !AvatarArt::valid(look);
}

std::shared_ptr<SurfaceBox> AvatarView::badge_box()
{
    return Kit::surface(Pal::NEW_800, Pal::NEW_LINE_2, 0);
}

QColor AvatarView::badge_ink(bool pending)
{
    return pending ? Pal::NEW_DIM.color() : Pal::NEW_TEXT.color();
}

void AvatarView::paintEvent(QPaintEvent*)
{
    const Var held(look);
    const bool emblem = AvatarArt::valid(held);
    if (!emblem && !initials)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF area(rect());
    if (emblem) {
        AvatarArt::draw(p, area, held, who, dim);
        return;
    }
    if (!new_badge(held)) {
        AvatarArt::draw_today_badge(p, area, who, dim);
        return;
    }
    const double s = std::min(area.width(), area.height());
    const QRectF sq(area.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    badge_box()->draw(p, sq);
    const QString text = AvatarArt::initials(who);
    if (text.isEmpty())
        return;
    const QFont font = Kit::sized(Kit::numeral_font(), s >= 30 ? Pal::HEAD_PX : Pal::LABEL_PX);
    const QFontMetricsF fm(font);
    p.setFont(font);
    p.setPen(badge_ink(dim));
    // `drawText` takes the baseline, not the top. With s 30, ascent 12 and descent 4 the baseline
    // is at 19, leaving 7 px above and below.
    p.drawText(QPointF(sq.left() + (s - fm.horizontalAdvance(text)) / 2.0,
                       sq.top() + (s + fm.ascent() - fm.descent()) / 2.0), text);
}
