#pragma once
// The fitting stage: one card with a top row (the ship head on the left, the insurance box on
// the right), the floor where the ship stands on a projector pad (its hero picture, or the
// hangar's live 3D view when that can show it) and the slot tray. On a phone it turns into a
// short preview strip above or beside the head. A derived bare stage may paint with its own
// geometry by overriding paint_stage.

#include "engine/var.h"
#include "facet/ship_view_3d.h"
#include "fitting/stage_geometry.h"
#include "kit/kit_panel.h"

#include <QMetaObject>
#include <QPointer>
#include <QRectF>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;


class FittingStage : public KitPanel {
    Q_OBJECT
public:
    static constexpr double PAD = 14.0;
    static constexpr double TRAY_PAD = 10.0;
    static constexpr double FLAT = StageGeometry::FLAT;
    static constexpr double COMPACT_FLOOR = StageGeometry::COMPACT_FLOOR;
    static constexpr double PHONE_PREVIEW_W = 172.0;
    static constexpr double PHONE_PREVIEW_H = 64.0;
    static constexpr double PHONE_SIDE_BY_SIDE_W = 720.0;
    static constexpr double PHONE_DETAILS_W = 202.0;
    static constexpr int TOP_GAP = 8;

    explicit FittingStage(QWidget* parent = nullptr);
    ~FittingStage() override;

    // The head column, the insurance box and the tray, which the sheet fills.
    QWidget* head = nullptr;
    QVBoxLayout* head_lay = nullptr;
    QWidget* insure_box = nullptr;
    QHBoxLayout* insure_lay = nullptr;
    KitPanel* tray = nullptr;
    QVBoxLayout* tray_lay = nullptr;

    void set_floor_min(double px);
    double floor_min() const { return floor_min_; }
    // Keeps the row, syncs the 3D view and repaints.
    void show_ship(const engine::Dict& ship);
    const engine::Dict& ship() const { return ship_; }
    bool uses_3d() const { return view_ != nullptr; }
    ShipView3D* view_3d() const { return view_; }
    void release_view();
    void resume_view();
    // Arranges the stage for a phone (true) at the sheet's inner width; true when the tray
    // moved to another parent.
    bool phone_layout(bool on, double room);
    bool tray_beside() const { return tray_in_top_; }
    bool floor_beside() const { return floor_in_top_; }
    double tray_side_inset() const;
    int view_epoch() const { return view_epoch_; }
    QWidget* floor() const { return floor_; }
    QWidget* top_row() const { return top_row_; }

    // The painting inputs in the stage's coordinates, as the last paint saw them.
    StageGeometry::Input paint_input() const;
    // The hero picture's rectangle of the last paint (empty when none was drawn).
    QRectF hero_drawn() const { return hero_drawn_; }
    QRectF view_rect() const { return view_rect_; }
    QPointF view_focus() const { return view_focus_; }

    // Draws the stage's own layer: the pad and the picture, or places the 3D view.
    virtual void paint_stage(QPainter& painter);

    // The ship switch's slide: drawn shifted by dx at an opacity, without the layout moving.
    void set_shift(double dx, double opacity);
    void clear_shift();
    bool shifted() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    void _sync_view();
    void _place_view();
    double _head_right() const;
    QPointF _floor_origin() const;

    engine::Dict ship_;
    QPointer<ShipView3D> view_;
    int view_epoch_ = -1;
    QRectF view_rect_;
    QPointF view_focus_;
    QPointF view_origin_;
    QRectF hero_drawn_;

private:
    void _arrange(bool on, bool beside);
    void _watch(bool on);

    QVBoxLayout* column_ = nullptr;
    QWidget* top_row_ = nullptr;
    QHBoxLayout* top_lay_ = nullptr;
    QWidget* floor_ = nullptr;
    double floor_min_ = 96.0;
    bool phone_ = false;
    bool beside_ = false;
    bool tray_in_top_ = false;
    bool floor_in_top_ = false;
    bool place_due_ = false;
    QMetaObject::Connection tick_;
};
