#pragma once
// The docked hangar: while the player is docked and no full screen is open it fills the HUD's
// centre rectangle with the room and its window onto space, the flown ship on its stage, the
// station's seven service cards and the dock capsule along its foot. The HUD creates it once,
// hidden, feeds it the snapshot with the flown ship, and turns its asks into requests and
// screens. Built once; every sync only rewrites what changed.

#include "engine/var.h"
#include "hangar/hangar_layout.h"
#include "hangar/hangar_room.h"
#include "hangar/hangar_stage.h"
#include "hangar/hangar_status.h"
#include "hud/hangar_seam.h"
#include "kit/box_style.h"

#include <QHash>
#include <QPointer>

class HangarSpace;
#include "facet/ship_view_3d.h"
class HangarDock;
class KitRuler;
class ServiceCard;

class HangarView : public HangarSeam {
public:
    explicit HangarView(QWidget* parent = nullptr);
    ~HangarView() override;

    // ---- the screen (the snapshot, the flown ship) ----
    void sync(const engine::Dict& snap, const engine::Dict& active) override;
    static bool wanted(const engine::Var& snap) { return HangarStatus::wanted(snap); }
    static QString grouped(qint64 value) { return HangarStatus::grouped(value); }
    static BoxRef service_box(bool primary, const QString& state);
    int filtered_step(int step) const override;
    const engine::Dict& snap() const { return snap_; }
    const engine::Dict& active() const { return active_; }

    // ---- the stage and the ship's art ----
    QRectF hero_rect() const override;
    QPixmap hero_texture() const override;
    void set_hide_hero(bool on) override;
    void redraw_stage();
    QRectF caption_rect() const override;
    // Its dock capsule holds Undock and the ship controls: the dock bar steps aside for it.
    bool has_dock_row() const override { return true; }
    bool pad_on() const;
    bool holo_wanted() const;
    ShipView3D* view_3d() const { return view_; }
    double ship_y() const;
    static QRect art_bounds(const QImage& texture) { return HangarStage::art_bounds(texture); }
    static void projector_pad(QPainter& canvas, const QPointF& centre, double rx, double ry, const QRectF& area)
    {
        HangarStage::projector_pad(canvas, centre, rx, ry, area);
    }
    static QPolygonF pad_ellipse(const QPointF& centre, const QSizeF& radii, int points = 64)
    {
        return HangarStage::pad_ellipse(centre, radii, points);
    }
    static BoxRef window_box(bool frame) { return HangarRoom::window_box(frame); }
    static QColor room_tone(const QColor& colour) { return HangarRoom::room_tone(colour); }

    // ---- the layout and the phone tracker ----
    void lay_out();
    double phone_tracker_width() const override;
    double phone_notice_floor() const override;
    bool reserve_phone_tracker(const QRectF& global) override;
    const HangarLayout::Out& placed() const { return out_; }
    int layouts() const { return layouts_; }

    // ---- parts (tests and the HUD read them) ----
    ServiceCard* card(const QString& key) const { return cards_.value(key); }
    HangarDock* dock() const { return dock_; }
    HangarStage* stage() const { return stage_; }
    HangarRoom* room() const { return room_; }
    HangarSpace* backdrop() const { return backdrop_; }
    KitRuler* ruler() const { return ruler_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void build();
    void sync_cards();
    void sync_view();
    void sync_motion();
    void place_view();
    void lay_out_later();
    bool phone_now() const;

    bool built_ = false;
    engine::Dict snap_;
    engine::Dict active_;
    HangarRoom* room_ = nullptr;
    HangarSpace* backdrop_ = nullptr;
    HangarStage* stage_ = nullptr;
    KitRuler* ruler_ = nullptr;
    QHash<QString, ServiceCard*> cards_;
    HangarDock* dock_ = nullptr;
    QPointer<ShipView3D> view_;
    HangarLayout::Out out_;
    QRectF tracker_;  // the kept tracker reservation, global
    int layouts_ = 0;
    bool layout_due_ = false;
};
