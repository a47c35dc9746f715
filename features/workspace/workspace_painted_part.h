#pragma once
// The base of the workspace's HUD parts that the layout editor can scale and fade: the part
// paints itself at scale 1 into a scaled painter at its opacity, maps pointer positions back by
// the scale, and keeps as its mask only its painted surfaces, so the pointer passes elsewhere;
// presses inside the mask are tested against the hit areas by the part itself. A part that lets
// the pointer through its own surface (set_pointer_through) takes presses only on its hit
// areas: the part ignores the pointer, and one bare sibling per hit area, kept just above the
// part and following its place, scale and visibility, hands its input to the part. (Children
// of a widget that ignores the pointer would never be found under it.)

#include "workspace/workspace_editable.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class WorkspacePaintedPart : public QWidget, public WorkspaceEditable {
    Q_OBJECT
public:
    explicit WorkspacePaintedPart(QWidget* parent = nullptr);
    ~WorkspacePaintedPart() override;
    void setVisible(bool visible) override;

    QWidget* edit_widget() override { return this; }
    // The edit look: scale clamped to 0.85..1.15, opacity to 0.85..1 (1 and 1 outside an edit).
    void set_edit_look(double scale, double opacity) override;
    double edit_scale() const override { return scale_; }
    double edit_opacity() const override { return opacity_; }
    // The part's size at scale 1 (what the layout editor places).
    QSizeF unscaled_size() const override { return unscaled_; }
    // Index of the hit area under a point in widget coordinates; -1 when none.
    int hit(const QPointF& widget_pos) const;
    bool pointer_through() const { return through_; }

protected:
    // Sets the size at scale 1, the hit areas and the painted surfaces (the mask) in unscaled
    // coordinates.
    void set_unscaled(const QSizeF& size, const QList<QRectF>& hits, const QList<QRectF>& surfaces);
    // Only the hit areas take the pointer; the rest of the surface lets it through.
    void set_pointer_through(bool on);
    virtual void paint_part(QPainter& p) = 0;
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;
    QPointF unscaled_pos(const QPointF& widget_pos) const { return widget_pos / scale_; }
    const QList<QRectF>& hits() const { return hits_; }

private:
    friend class WorkspacePartHit;
    void _apply();
    void _pass(QEvent* event, const QPoint& offset);
    void _sync_hits();
    double scale_ = 1.0;
    double opacity_ = 1.0;
    bool through_ = false;
    QSizeF unscaled_;
    QList<QRectF> hits_;
    QList<QRectF> surfaces_;
    QList<QPointer<QWidget>> hit_areas_;
    bool stacking_ = false;
};
