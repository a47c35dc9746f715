#pragma once
// What the layout editor needs of a part it can move, scale and fade. Every editable part
// works alike: it lays itself out and paints at scale 1, its painting goes through a painter
// scaled by its scale at its opacity, and whatever takes the pointer stands at its scaled
// place, so input maps back by the same scale. Self-painted parts get this from
// WorkspacePaintedPart; a part made of its own painted controls scales them itself.

#include "workspace/workspace_edit_geometry.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>

class QWidget;

class WorkspaceEditable {
public:
    virtual ~WorkspaceEditable() = default;
    // The part's widget: the editor moves it and reads its place on screen.
    virtual QWidget* edit_widget() = 0;
    // The edit look: scale and opacity, clamped by clamp_scale and clamp_opacity.
    virtual void set_edit_look(double scale, double opacity) = 0;
    virtual double edit_scale() const = 0;
    virtual double edit_opacity() const = 0;
    // The part's size at scale 1 (what the editor places).
    virtual QSizeF unscaled_size() const = 0;

    // 0.85..1.15; 1 when not finite.
    static double clamp_scale(double s)
    {
        return std::isfinite(s) ? std::clamp(s, WorkspaceEditGeometry::MIN_SCALE, WorkspaceEditGeometry::MAX_SCALE) : 1.0;
    }
    // 0.85..1; 1 when not finite.
    static double clamp_opacity(double o) { return std::isfinite(o) ? std::clamp(o, 0.85, 1.0) : 1.0; }
};
