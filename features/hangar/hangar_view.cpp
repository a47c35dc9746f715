/*
 * Assembles the hangar from its room, stage, ruler, service cards and dock, and keeps them in step
 * with the game data and the window size. Data enters through sync(), which stores the snapshot
 * and the active ship and hands them on. Geometry comes from lay_out(), which keeps HangarLayout's
 * answer in out_ for place_view() and the phone tracker to use later. Both paths end in
 * sync_motion() and sync_view(), which decide whether the stage clock runs and whether a 3D view
 * exists. Presses leave through callbacks, each tested before it is called.
 */
#include "hangar/hangar_view.h"

#include "engine/frame_loop.h"
#include "hangar/hangar_dock.h"
#include "facet/ship_view_3d.h"
#include "hangar/hangar_space.h"
#include "hangar/service_card.h"
#include "kit/kit.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_ruler.h"
#include "kit/palette.h"

#include <QMouseEvent>
#include <QResizeEvent>

#include <cmath>

using engine::Dict;
using engine::Var;

HangarView::HangarView(QWidget* parent) : HangarSeam(parent) { build(); }

HangarView::~HangarView() = default;

BoxRef HangarView::service_box(bool primary, const QString& state) { return ServiceCard::service_box(primary, state); }

void HangarView::build()
{
    // The constructor and sync() both call build(); the flag lets only the first call create
    // children. Siblings stack in creation order, so the cards and the dock come out above the
    // stage.
    if (built_) return;
    built_ = true;
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(false);
    // Its children stay inside it.
    room_ = new HangarRoom(this);
    backdrop_ = new HangarSpace(room_);
    backdrop_->setObjectName(QStringLiteral("HangarSpace"));
    backdrop_->setAttribute(Qt::WA_TransparentForMouseEvents);
    stage_ = new HangarStage(this);
    ruler_ = Kit::rule(this, HangarLayout::RULER_W);
    ruler_->setObjectName(QStringLiteral("HangarRuler"));
    ruler_->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const HangarStatus::Service& s : HangarStatus::SERVICES()) {
        auto* card = new ServiceCard(s.key, s.key == QLatin1String("fitting"), this);
        card->set_title(s.title, s.icon);
        card->setToolTip(HangarStatus::card_tip(s.title, s.key, HangarStatus::Status{}));
        // The key is taken at the time of the press: Industry is the Merchant at an Enclave.
        connect(card, &QAbstractButton::clicked, this, [this, key = s.key] {
            if (service_asked) service_asked(HangarStatus::key_at(key, HangarStatus::at_enclave(snap_)));
        });
        cards_.insert(s.key, card);
    }
    dock_ = new HangarDock(this, this);
    // The dock's callbacks look up this widget's own at the time of the press, so an owner may set
    // or replace them after construction.
    dock_->undock_asked = [this] {
        if (undock_asked) undock_asked();
    };
    dock_->switch_ship_asked = [this](int step) {
        if (switch_ship_asked) switch_ship_asked(step);
    };
    dock_->open_fleet_asked = [this] {
        if (open_fleet_asked) open_fleet_asked();
    };
    dock_->service_asked = [this](const QString& key) {
        if (service_asked) service_asked(key);
    };
    dock_->row_changed = [this] { lay_out_later(); };
    lay_out();
}

bool HangarView::phone_now() const { return Kit::phone(); }

bool HangarView::pad_on() const { return Pal::new_look() && !phone_now(); }

bool HangarView::holo_wanted() const { return pad_on() && ShipView3D::available(active_); }

double HangarView::ship_y() const { return stage_ ? stage_->ship_y() : 0.0; }

int HangarView::filtered_step(int step) const { return dock_ ? dock_->filtered_step(step) : step; }

// ---------------------------------------------------------------- sync

void HangarView::sync(const Dict& snap, const Dict& active)
{
    build();
    // Stored before anything else is synced: sync_cards(), sync_view() and the cards' press
    // handlers read these members, not the arguments.
    snap_ = snap;
    active_ = active;
    if (backdrop_) backdrop_->sync(snap, active);
    sync_cards();
    dock_->sync(snap);
    room_->set_ship(active);
    stage_->set_ship(active);
    redraw_stage();
    sync_motion();
    sync_view();
}

void HangarView::sync_cards()
{
    const bool enclave = HangarStatus::at_enclave(snap_);
    for (const HangarStatus::Service& s : HangarStatus::SERVICES()) {
        // Cards are filed under the unswapped service key, so "industry" still finds its card
        // while that card is titled Merchant.
        ServiceCard* card = cards_.value(s.key);
        const QString title = HangarStatus::title_at(s.key, enclave);
        card->set_title(title, HangarStatus::icon_at(s.key, enclave));
        const HangarStatus::Status st = HangarStatus::status(s.key, snap_, active_, board_status);
        card->set_status(st.line, st.empty() ? QColor(Pal::INK_300) : st.tone, st.short_text);
        const QString tip = HangarStatus::card_tip(title, HangarStatus::key_at(s.key, enclave), st);
        if (card->toolTip() != tip) card->setToolTip(tip);
    }
}

// ---------------------------------------------------------------- the stage and the 3D view

QRectF HangarView::hero_rect() const
{
    if (!built_ || !stage_) return {};
    const QRectF r = stage_->hero_rect();
    // An empty rectangle is returned before the shift into window coordinates, so callers can
    // still test it for emptiness.
    if (r.isEmpty()) return {};
    const QWidget* top = window();
    return r.translated(QPointF(stage_->mapTo(top, QPoint(0, 0))));
}

QPixmap HangarView::hero_texture() const
{
    if (!stage_ || stage_->art().isNull()) return {};
    return QPixmap::fromImage(stage_->art().copy(stage_->art_region()));
}

void HangarView::set_hide_hero(bool on)
{
    if (hide_hero_ == on) return;
    hide_hero_ = on;
    redraw_stage();
}

void HangarView::redraw_stage()
{
    if (!stage_) return;
    stage_->set_hide_hero(hide_hero_);
    if (view_) {
        // Hiding the hero covers both forms of the ship: the 3D view is hidden here, and the stage
        // is told separately to leave out its 2D art.
        const bool show = !hide_hero_;
        if (view_->isVisible() != show) view_->setVisible(show);
    }
    stage_->set_view_shown(view_ && !hide_hero_);
}

QRectF HangarView::caption_rect() const
{
    if (!room_) return {};
    const QRectF r = room_->caption_rect();
    if (r.isEmpty()) return {};
    return r.translated(QPointF(room_->mapTo(window(), QPoint(0, 0))));
}

void HangarView::sync_view()
{
    bool wanted = holo_wanted();
    if (wanted && !view_) {
        view_ = ShipView3D::make(this);
        if (view_) {
            view_->setObjectName(QStringLiteral("Hologram"));
            // Puts the view directly beneath the ruler among its siblings, which keeps it above
            // the stage, created earlier.
            view_->stackUnder(ruler_);
        }
    }
    // A view that cannot show this ship is dropped like an unwanted one. With view_ null,
    // redraw_stage() tells the stage that no view stands over the pad, so it may draw the 2D art
    // again.
    if (wanted && view_ && !view_->show_ship(active_)) wanted = false;
    if (!wanted && view_) {
        ShipView3D* gone = view_;
        // The member is cleared first so that nothing reached from hide() finds a view on its way
        // out. deleteLater() leaves the destruction to the event loop.
        view_ = nullptr;
        gone->hide();
        gone->deleteLater();
    }
    place_view();
    redraw_stage();
}

void HangarView::place_view()
{
    if (!view_) return;
    if (!HangarStageShape::drawn(out_.cradle)) return;
    const QRectF at = HangarStageShape::view_rect(out_.cradle, out_.ruler, out_.floor);
    // The focus is taken from the stage's pad, so the stage must have its new frame before this
    // runs; lay_out() and reserve_phone_tracker() both call set_frame() first.
    const QPointF focus = HangarStageShape::view_focus(at, stage_->pad());
    view_->place(at.topLeft(), at.size(), focus);
}

void HangarView::sync_motion()
{
    if (!stage_) return;
    // The clock has work only where the ring is drawn, so a desktop pad keeps it stopped.
    // Visibility counts too, which is why the show and hide events call this.
    const bool on = isVisible() && !Kit::_still_ui() && !pad_on();
    if (on != stage_->animating()) stage_->set_animating(on);
}

// ---------------------------------------------------------------- layout

void HangarView::lay_out_later()
{
    // Several requests before the deferred call runs share one layout.
    if (layout_due_) return;
    layout_due_ = true;
    // The widget may be destroyed before the deferred call runs; the QPointer then reads null and
    // the call does nothing.
    QPointer<HangarView> self(this);
    engine::defer([self] {
        if (!self) return;
        // Cleared before the layout, so a request raised while laying out queues another pass and
        // is not lost.
        self->layout_due_ = false;
        self->lay_out();
    });
}

void HangarView::lay_out()
{
    if (!built_) return;
    ++layouts_;
    const bool phone = phone_now();
    HangarLayout::In in;
    in.size = QSizeF(size());
    in.phone = phone;
    const QRectF plate = Kit::layout()["plate"];
    // The plate's bottom is mapped from window coordinates into this widget's, which the layout
    // works in.
    in.plate_bottom = mapFrom(window(), QPoint(0, int(std::round(plate.bottom())))).y();
    in.row_w = dock_->row_width();
    in.filter = dock_->filter_size();
    if (!phone) tracker_ = QRectF();
    if (!tracker_.isEmpty())
        in.tracker = QRectF(QPointF(mapFromGlobal(tracker_.topLeft().toPoint())), tracker_.size());
    out_ = HangarLayout::layout(in);
    // A tracker that no longer fits is forgotten, so later layouts do not try to make room for it
    // again.
    if (phone && !out_.tracker_fits) tracker_ = QRectF();
    room_->setGeometry(rect());
    stage_->setGeometry(rect());
    dock_->set_filter_in_row(out_.filter_in_row);
    // Qt will not size a widget below its minimum, so the dock's is lifted to let the capsule's
    // rectangle apply in full.
    dock_->setMinimumSize(0, 0);
    dock_->setGeometry(out_.capsule.toRect());
    if (!out_.filter_in_row) {
        KitListFilter* f = dock_->filter();
        f->setGeometry(out_.filter.toRect());
        f->raise();
    }
    for (int i = 0; i < HangarStatus::SERVICES().size() && i < out_.cards.size(); ++i) {
        ServiceCard* c = cards_.value(HangarStatus::SERVICES()[i].key);
        c->setGeometry(out_.cards[i].toRect());
        c->set_flags(out_.cards_narrow, phone);
    }
    room_->set_frame(out_.wall, out_.window, out_.name);
    if (backdrop_) {
        if (out_.backdrop_shown) backdrop_->setGeometry(out_.backdrop.toRect());
        // Equal values mean the state is wrong: hidden though wanted, or the reverse. isHidden()
        // reads the widget's own flag and ignores its parents, so the test also holds while the
        // hangar itself is not on screen.
        if (backdrop_->isHidden() == out_.backdrop_shown) backdrop_->setVisible(out_.backdrop_shown);
    }
    ruler_->setGeometry(out_.ruler.toRect());
    if (ruler_->isHidden() == out_.ruler_shown) ruler_->setVisible(out_.ruler_shown);
    stage_->set_frame(out_.cradle, out_.ruler, phone, pad_on());
    for (ServiceCard* c : cards_) c->update();
    room_->update();
    sync_motion();
    sync_view();
}

double HangarView::phone_tracker_width() const { return out_.cradle_room.width(); }

double HangarView::phone_notice_floor() const { return mapToGlobal(QPoint(0, int(std::round(out_.cradle_room.bottom())))).y(); }

bool HangarView::reserve_phone_tracker(const QRectF& global)
{
    // Outside a built phone layout nothing can be reserved, so only an empty rectangle, which asks
    // for no room, succeeds.
    if (!built_ || !phone_now()) return global.isEmpty();
    tracker_ = global;
    const QRectF local = global.isEmpty() ? QRectF() : QRectF(QPointF(mapFromGlobal(global.topLeft().toPoint())), global.size());
    const QRectF was = out_.cradle;
    // Adjusts the cradle inside the last layout result without a full layout pass, so the old
    // cradle is kept above to tell whether the stage and the view have to move.
    const bool fits = HangarLayout::fit_cradle(out_, local);
    if (!fits) tracker_ = QRectF();
    if (out_.cradle != was) {
        stage_->set_frame(out_.cradle, out_.ruler, true, pad_on());
        place_view();
    }
    return fits;
}

// ---------------------------------------------------------------- events

void HangarView::resizeEvent(QResizeEvent* event)
{
    HangarSeam::resizeEvent(event);
    lay_out();
}

void HangarView::showEvent(QShowEvent* event)
{
    HangarSeam::showEvent(event);
    sync_motion();
}

void HangarView::hideEvent(QHideEvent* event)
{
    HangarSeam::hideEvent(event);
    sync_motion();
}

// The hangar keeps the pointer from the map under it.
void HangarView::mousePressEvent(QMouseEvent* event) { event->accept(); }
// Qt offers an ignored mouse or wheel event to the parent widget, so each handler here accepts its
// event even though it does nothing with it.
void HangarView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void HangarView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void HangarView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void HangarView::wheelEvent(QWheelEvent* event) { event->accept(); }
