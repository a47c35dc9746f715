/*
 * Arranges the ship head, insurance box, floor and slot tray, and paints the pad with the ship on
 * it. phone_layout works out the flags and _arrange refills the layouts from them, so the flags
 * must be set first. show_ship keeps the row and lets _sync_view create, feed or drop the 3D view;
 * without a view, the paint falls back to the hero picture. Painting takes its geometry from where
 * the child widgets currently are, and it only notes where the view belongs, leaving the move to a
 * deferred _place_view. view_epoch_ tells the tick watcher when the view must be synced again.
 */
#include "fitting/fitting_stage.h"

#include "engine/frame_loop.h"
#include "facet/ship_view_3d.h"
#include "fitting/stage_art.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/surface_box.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Dict;

namespace {

// Draws its widget shifted and faded, leaving the layout where it is.
class SlideEffect : public QGraphicsEffect {
public:
    explicit SlideEffect(QObject* parent) : QGraphicsEffect(parent) {}
    double dx = 0.0;
    double opacity = 1.0;
    void set(double x, double o)
    {
        dx = x;
        opacity = o;
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        QPoint offset;
        const QPixmap pm = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(opacity);
        painter->drawPixmap(offset + QPointF(dx, 0), pm);
        painter->restore();
    }
};

// Deletes the layout items only. The widgets keep their parents and can be added again.
void take_all(QBoxLayout* lay)
{
    while (lay->count() > 0) delete lay->takeAt(0);
}

}  // namespace

FittingStage::FittingStage(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("FittingStage"));
    auto box = Kit::surface(Pal::NEW_CARD, Pal::NEW_LINE, 0);
    box->margins(PAD, PAD - 2);
    set_box(box);
    Kit::brackets(this, Pal::NEW_LINE_2);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    top_row_ = new QWidget(this);
    top_row_->setObjectName(QStringLiteral("StageTop"));
    top_lay_ = new QHBoxLayout(top_row_);
    top_lay_->setContentsMargins(0, 0, 0, 0);
    top_lay_->setSpacing(TOP_GAP);
    head = new QWidget(top_row_);
    head->setObjectName(QStringLiteral("StageHead"));
    head_lay = new QVBoxLayout(head);
    head_lay->setContentsMargins(0, 0, 0, 0);
    head_lay->setSpacing(2);
    insure_box = new QWidget(top_row_);
    insure_box->setObjectName(QStringLiteral("InsureBox"));
    insure_lay = new QHBoxLayout(insure_box);
    insure_lay->setContentsMargins(0, 0, 0, 0);
    insure_lay->setSpacing(4);

    floor_ = new QWidget(this);
    floor_->setObjectName(QStringLiteral("StageFloor"));
    // The floor only reserves space and hosts the 3D view, so the mouse passes through it.
    floor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    floor_->setMinimumHeight(int(floor_min_));
    floor_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    tray = new KitPanel(this);
    tray->setObjectName(QStringLiteral("StageTray"));
    auto inset = Kit::surface(Pal::NEW_900.alpha(0.8), Pal::NEW_LINE, 0);
    inset->set_content_margins(QMarginsF(TRAY_PAD, 9, TRAY_PAD, 9));
    tray->set_box(inset);
    tray_lay = new QVBoxLayout(tray);
    tray_lay->setContentsMargins(0, 0, 0, 0);
    tray_lay->setSpacing(0);

    // Starts in the desktop arrangement. Every widget and layout it places must exist by now.
    _arrange(false, false);
    // The stage paints around these children, so their moves and resizes must repaint it; see
    // eventFilter.
    floor_->installEventFilter(this);
    tray->installEventFilter(this);
    top_row_->installEventFilter(this);
    // Goes through the virtual call, so a derived stage's own paint_stage is used.
    over = [this](QPainter& p) { paint_stage(p); };
}

// Cuts the ticks before the members are destroyed, so none can reach a stage that is half gone.
FittingStage::~FittingStage() { QObject::disconnect(tick_); }

// Empties both layouts and fills them again. Adding a widget also moves it to that layout's
// parent, which is how the floor and tray travel between the stage and the top row. It reads
// tray_in_top_ and floor_in_top_, so both must be current.
void FittingStage::_arrange(bool on, bool beside)
{
    take_all(column_);
    take_all(top_lay_);
    const bool tray_top = tray_in_top_;
    // The top row: on a phone side by side the preview first, then the head, then the tray
    // or the insurance box.
    if (floor_in_top_) top_lay_->addWidget(floor_, 0, Qt::AlignTop);
    top_lay_->addWidget(head, tray_top ? 0 : 1);
    // The insurance box gets its own row on a stacked phone, or when the tray takes its place in
    // the top row. On a desktop, or beside a tray that stays below, it sits in the top row.
    const bool insure_in_column = on && (!beside || tray_top);
    if (!insure_in_column) top_lay_->addWidget(insure_box, 0, Qt::AlignTop);
    if (tray_top) top_lay_->addWidget(tray, 1, Qt::AlignTop);
    if (on && !beside) {
        column_->addWidget(floor_, 1);
        column_->addWidget(top_row_);
        if (insure_in_column) column_->addWidget(insure_box);
        column_->addWidget(tray);
    } else if (on) {
        column_->addWidget(top_row_);
        if (insure_in_column) column_->addWidget(insure_box);
        if (!tray_top) column_->addWidget(tray);
    } else {
        column_->addWidget(top_row_);
        column_->addWidget(floor_, 1);
        column_->addWidget(tray);
    }
    head->setMinimumWidth(tray_top ? int(PHONE_DETAILS_W) : 0);
    floor_->setMinimumWidth(floor_in_top_ ? int(PHONE_PREVIEW_W) : 0);
    // Equal minimum and maximum fix the strip's width; QWIDGETSIZE_MAX lifts that limit again.
    floor_->setMaximumWidth(floor_in_top_ ? int(PHONE_PREVIEW_W) : QWIDGETSIZE_MAX);
    // With the default floor of 96 a phone gets 96 too. A floor of 40 gives 64 on a phone and 40
    // on a desktop.
    floor_->setMinimumHeight(int(on ? std::max(PHONE_PREVIEW_H, floor_min_) : floor_min_));
    update();
}

void FittingStage::set_floor_min(double px)
{
    floor_min_ = std::max(0.0, px);
    floor_->setMinimumHeight(int(phone_ ? std::max(PHONE_PREVIEW_H, floor_min_) : floor_min_));
    update();
}

bool FittingStage::phone_layout(bool on, double room)
{
    const int gap = on ? 4 : 0;
    // The column's spacing doubles as the mark of which paddings are in force, so they are changed
    // only when the mode flips.
    if (column_->spacing() != gap) {
        column_->setSpacing(gap);
        if (auto box = std::dynamic_pointer_cast<SurfaceBox>(own_box()))
            box->set_content_margins(QMarginsF(PAD, on ? 4 : PAD - 2, PAD, on ? 4 : PAD - 2));
        if (auto inset = std::dynamic_pointer_cast<SurfaceBox>(tray->own_box()))
            inset->set_content_margins(QMarginsF(TRAY_PAD, on ? 4 : 9, TRAY_PAD, on ? 4 : 9));
    }
    // A room of 720 is enough for side by side; 719 still stacks. The tray joins the top row only
    // if the dock is lifted as well.
    const bool beside = on && room >= PHONE_SIDE_BY_SIDE_W;
    const bool tray_top = beside && Kit::dock_lifted;
    // Compared before the flags are overwritten, as this is the result the caller gets.
    const bool moved = tray_top != tray_in_top_;
    const bool changed = moved || beside != beside_ || on != phone_ || floor_in_top_ != beside;
    phone_ = on;
    beside_ = beside;
    tray_in_top_ = tray_top;
    floor_in_top_ = beside;
    if (changed) _arrange(on, beside);
    return moved;
}

double FittingStage::tray_side_inset() const
{
    if (!tray_in_top_) return 0.0;
    // The width taken to the left of the tray: 172 for the preview, at least 202 for the head and
    // two gaps of 8, so 390 at the least.
    return PHONE_PREVIEW_W + std::max(double(head->minimumWidth()), PHONE_DETAILS_W) + 2 * TOP_GAP;
}

// ---------------------------------------------------------------- the ship and its 3D view

void FittingStage::show_ship(const Dict& ship)
{
    ship_ = ship;
    _sync_view();
    update();
}

void FittingStage::_sync_view()
{
    // Recorded before anything else, so the watcher doesn't sync again for the same epoch.
    view_epoch_ = ShipView3D::epoch();
    bool can = ShipView3D::available(ship_);
    if (can) {
        if (!view_) {
            view_ = ShipView3D::make(floor_);
            // An empty rectangle differs from any real place, so the next paint schedules the
            // placing of the new view.
            view_rect_ = QRectF();
        }
        can = view_ && view_->show_ship(ship_);
    }
    if (!can && view_) {
        view_->hide();
        view_->deleteLater();
        // deleteLater leaves the object alive for a while. Clearing the pointer now makes the next
        // paint draw the picture.
        view_ = nullptr;
    }
    if (view_) view_->show();
}

void FittingStage::release_view()
{
    if (view_) {
        view_->hide();
        view_->deleteLater();
        view_ = nullptr;
    }
    // The mark resume_view looks for; with an epoch of 0 or more it does nothing.
    view_epoch_ = -1;
}

void FittingStage::resume_view()
{
    if (view_epoch_ >= 0) return;
    _sync_view();
    update();
}

// Follows ticks only between show and hide, and syncs when the shared epoch has moved on from the
// recorded one.
void FittingStage::_watch(bool on)
{
    engine::follow_ticks(tick_, on, this, [this](double) {
        if (!isVisible()) return;
        if (ShipView3D::epoch() != view_epoch_) {
            _sync_view();
            update();
        }
    });
}

void FittingStage::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    _watch(true);
}

void FittingStage::hideEvent(QHideEvent* event)
{
    KitPanel::hideEvent(event);
    _watch(false);
}

bool FittingStage::eventFilter(QObject* watched, QEvent* event)
{
    // Only asks for a repaint; the event itself carries on as usual.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::LayoutRequest)
        update();
    return KitPanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------- painting

QPointF FittingStage::_floor_origin() const { return QPointF(floor_->mapTo(this, QPoint(0, 0))); }

// The right edge of what the head really shows, not of its box, which may be stretched. Labels are
// measured by their text, in capitals where kit_upper is set, since capitals are usually wider.
double FittingStage::_head_right() const
{
    double widest = 0.0;
    for (QObject* o : head->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isHidden()) continue;
        double width = w->minimumSizeHint().width();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            const QString text = l->property("kit_upper").toBool() ? l->text().toUpper() : l->text();
            width = QFontMetricsF(l->font()).horizontalAdvance(text);
        }
        widest = std::max(widest, w->x() + width);
    }
    return head->mapTo(this, QPoint(0, 0)).x() + widest;
}

StageGeometry::Input FittingStage::paint_input() const
{
    StageGeometry::Input in;
    in.width = width();
    const QPointF origin = _floor_origin();
    in.floor = QRectF(origin, QSizeF(floor_->size()));
    in.column_top = contentsRect().top();
    // On a phone the tray may be beside the floor or below the head, so the floor's own bottom is
    // the limit.
    in.tray_top = phone_ ? in.floor.bottom() : tray->mapTo(this, QPoint(0, 0)).y();
    in.side_by_side = floor_in_top_;
    in.compact = floor_->height() < COMPACT_FLOOR && !Kit::phone();
    in.head_right = _head_right();
    in.insure_bottom = insure_box->mapTo(this, QPoint(0, 0)).y() + insure_box->height();
    return in;
}

void FittingStage::paint_stage(QPainter& p)
{
    // Cleared first, so a paint that draws no picture doesn't leave the old rectangle behind.
    hero_drawn_ = QRectF();
    if (width() < 40) return;
    const StageGeometry::Input in = paint_input();
    const StageGeometry::Pad pad = StageGeometry::pad(in);
    p.save();
    p.setClipRect(rect());
    StageArt::projector_pad(p, pad.centre, pad.rx, pad.ry, pad.area);
    if (view_) {
        const StageGeometry::ViewPlace place = StageGeometry::view_place(pad, in);
        const QPointF origin = _floor_origin();
        // The view is placed relative to the floor, so a moved floor needs a new placing even if
        // the rectangle in the stage is unchanged.
        if (place.rect != view_rect_ || place.focus != view_focus_ || origin != view_origin_) {
            view_rect_ = place.rect;
            view_focus_ = place.focus;
            // Several paints before the deferred call share one placing, which uses the latest
            // rectangle.
            if (!place_due_) {
                place_due_ = true;
                QPointer<FittingStage> guard(this);
                engine::defer([guard] {
                    if (guard) guard->_place_view();
                });
            }
        }
        p.restore();
        return;
    }
    const QImage picture = StageGeometry::hero(ship_);
    const QRectF used = StageArt::art_bounds(picture);
    const QRectF drawn = StageGeometry::hero_rect(pad, used);
    if (!picture.isNull() && !drawn.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(drawn, picture, used);
        hero_drawn_ = drawn;
    }
    p.restore();
}

void FittingStage::_place_view()
{
    // Cleared before the early return; otherwise a dropped view would block every later placing.
    place_due_ = false;
    if (!view_) return;
    view_origin_ = _floor_origin();
    // Turns stage coordinates into floor coordinates: (30, 80) with the floor at (14, 60) becomes
    // (16, 20).
    view_->place(view_rect_.topLeft() - view_origin_, view_rect_.size(), view_focus_);
}

// ---------------------------------------------------------------- the slide

void FittingStage::set_shift(double dx, double opacity)
{
    auto* effect = dynamic_cast<SlideEffect*>(graphicsEffect());
    if (!effect) {
        effect = new SlideEffect(this);
        // The widget owns the effect from here on; clear_shift deletes it by setting null.
        setGraphicsEffect(effect);
    }
    effect->set(dx, opacity);
}

void FittingStage::clear_shift()
{
    if (graphicsEffect()) setGraphicsEffect(nullptr);
}

bool FittingStage::shifted() const { return graphicsEffect() != nullptr; }
