// The root node's layout edit mode: the editable parts, their rooms and keep-outs, the parts
// chooser, starting, applying and cancelling an edit in the overlay, and putting the stored
// placements back on the parts after every layout.

#include "main/workspace/root_workspace.h"

#include "engine/frame_loop.h"
#include "hud/hud_tac.h"
#include "hud/top_bar.h"
#include "kit/kit.h"
#include "kit/kit_motion.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"
#include "map/keymap.h"
#include "map/map_view.h"
#include "workspace/workspace_edit_geometry.h"
#include "workspace/workspace_edit_gate.h"
#include "workspace/workspace_edit_parts.h"
#include "workspace/workspace_layout_state.h"
#include "workspace/workspace_screen.h"

#include <QFrame>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using engine::Dict;
using engine::Var;
using Result = WorkspaceLayoutStore::Result;

namespace {

// Dynamic property set on a part's edit widget while the part stands at a stored or applied
// placement. _reset_workspace_edit_part() acts on marked parts alone, and
// _workspace_sheet_placed() answers from the same mark.
constexpr const char* EDITED = "workspace_edit_active";

// Gives the widget's rectangle in the layer's coordinates, or an empty one when either is null or
// the widget is not visible, which includes a hidden ancestor. The widget must be a descendant of
// the layer for mapTo() to work.
QRectF on_layer(QWidget* w, QWidget* layer)
{
    if (!w || !layer || !w->isVisible())
        return {};
    return QRectF(w->mapTo(layer, QPoint(0, 0)), QSizeF(w->size()));
}

// True when w is painted before `top` (an earlier branch under their common ancestor), so
// `top` covers it where they overlap.
bool drawn_under(const QWidget* w, const QWidget* top)
{
    // Climbs from w until the parent also holds `top`, then climbs from `top` to its branch under
    // that same parent. If one widget lies inside the other, both climbs end on the same child,
    // the indexes are equal and the answer is false.
    for (const QWidget* a = w; a && top; a = a->parentWidget()) {
        const QWidget* common = a->parentWidget();
        if (!common || !common->isAncestorOf(top)) continue;
        const QWidget* b = top;
        while (b->parentWidget() != common) b = b->parentWidget();
        const QObjectList& kids = common->children();
        // Qt paints siblings in the order of the children list, later ones on top, so the lower
        // index is the covered one.
        return kids.indexOf(const_cast<QWidget*>(a)) < kids.indexOf(const_cast<QWidget*>(b));
    }
    return false;
}

}  // namespace

void RootWorkspace::_build_workspace_layout_editor(QWidget* layer)
{
    // Builds once. Without the new look the overlay stays null, and _workspace_edit_allowed() then
    // refuses every way into editing.
    if (!Pal::new_look() || edit_overlay_) return;
    edit_overlay_ = new WorkspaceEditOverlay(layer);
    connect(edit_overlay_, &WorkspaceEditOverlay::apply_asked, this,
            [this](const QString& part, const Dict& raw) { _apply_workspace_edit(part, raw); });
    // A cancel has no placement to undo: the part itself is changed only by an apply, so
    // forgetting the target and disarming the gate is enough.
    connect(edit_overlay_, &WorkspaceEditOverlay::cancel_asked, this, [this](const QString&) {
        workspace_edit_target.clear();
        if (edit_gate_) edit_gate_->disarm();
    });
    edit_gate_ = new WorkspaceEditGate(
        edit_overlay_,
        [this](const QObject* o) {
            // The map view is looked up on each call, because the map may not exist at that
            // moment.
            const MapView* view = root_.map() ? root_.map()->view() : nullptr;
            return o == &root_ || (view && o == view->widget());
        },
        this);

    auto* chooser = new QFrame(layer);
    chooser->setObjectName(QStringLiteral("WorkspaceEditParts"));
    chooser->setAutoFillBackground(true);
    QPalette pal = chooser->palette();
    pal.setColor(QPalette::Window, QColor(14, 14, 26));
    chooser->setPalette(pal);
    auto* col = new QVBoxLayout(chooser);
    col->setContentsMargins(8, 8, 8, 8);
    auto* head = new QHBoxLayout;
    head->addWidget(Kit::column_head(QStringLiteral("EDIT LAYOUT")), 1);
    auto* close = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes Edit layout.")),
                              QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close->setAccessibleName(QStringLiteral("Close Edit layout"));
    close->setMinimumSize(Kit::TAP_PX, Kit::TAP_PX);
    connect(close, &QAbstractButton::clicked, chooser, &QWidget::hide);
    head->addWidget(close);
    col->addLayout(head);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("WorkspaceEditRows"));
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    // This stretch stays the last item of the list. _open_workspace_edit_chooser() inserts its
    // rows before it and leaves it in place when it empties the list.
    list->addStretch(1);
    scroll->setWidget(rows);
    col->addWidget(scroll, 1);
    chooser->hide();
    edit_chooser_ = chooser;
    // Parts the HUD places take their stored placement back right after, before anything paints.
    hud_->on_placed([guard = QPointer<RootWorkspace>(this)](QWidget* node) {
        if (guard) guard->_place_hud_edited_parts(node);
    });
}

// ---------------------------------------------------------------- parts, rooms, keep-outs

WorkspaceEditable* RootWorkspace::_workspace_edit_part(const QString& part) const
{
    // A part is editable when it scales and fades its painting (WorkspaceEditable); one that
    // cannot stands only as a keep-out.
    if (part == u"timeline") return timeline_.data();
    if (part == u"orders" || part == u"goal") return hud_->editable(part);
    // The sheet counts as a part only while the stage still holds the very panel that was
    // captured. A panel that has gone, or a stage for another panel, gives null.
    if (part == u"docked_sheet")
        return workspace_edit_sheet_ && sheet_stage_ && sheet_stage_->panel() == workspace_edit_sheet_ ? sheet_stage_.get()
                                                                                                  : nullptr;
    return nullptr;
}

// The common condition for opening the chooser, starting, applying and continuing an edit. The
// in_settings flag lifts the check on the open layout controls, so that the settings route can
// pass before it hides them.
bool RootWorkspace::_workspace_edit_allowed(bool in_settings) const
{
    if (!edit_overlay_ || _phone() || !_workspace_layout_can_present(in_settings)) return false;
    // The layout controls stand in for the settings screen: editing waits until they close.
    if (!in_settings && layout_panel_ && layout_panel_->isVisible()) return false;
    HudTacticalMap* tac = hud_->tac_map();
    return !(tac && tac->shown());
}

double RootWorkspace::_workspace_edit_lowest() const
{
    return WorkspaceEditParts::lowest_scale(Platform::fingers_first());
}

QRectF RootWorkspace::_workspace_edit_room(const QString& part) const
{
    const Kit::Rects rects = Kit::layout();
    return WorkspaceEditParts::room(rects.view, rects["dock"], part);
}

// Collects where the other furniture stands now, in layer coordinates. It is worked out afresh for
// each placement, because parts that are hidden at the moment give empty rectangles and so change
// the result.
QList<QRectF> RootWorkspace::_workspace_edit_keepouts(const QString& part) const
{
    QWidget* layer = _layer();
    QHash<QString, QRectF> named;
    if (hud_->built())
        for (const char* name : {"top_bar", "nav_row", "capsule", "orders", "goal"})
            named.insert(name, on_layer(hud_->part(QLatin1String(name)), layer));
    named.insert("rail", on_layer(rail_.data(), layer));
    named.insert("timeline", on_layer(timeline_.data(), layer));
    WorkspaceEditable* sheet = _workspace_edit_part(QStringLiteral("docked_sheet"));
    if (sheet) named.insert("docked_sheet", on_layer(sheet->edit_widget(), layer));
    // The open screen is drawn over the capsule where they meet: what it already covers is
    // not in view, so it is nothing the screen must keep clear of.
    QWidget* capsule = hud_->part(QStringLiteral("capsule"));
    if (sheet && part == u"docked_sheet" && capsule && named.value("capsule").intersects(named.value("docked_sheet")) &&
        drawn_under(capsule, sheet->edit_widget()))
        named.remove("capsule");
    return WorkspaceEditParts::keepouts(part, named);
}

// ---------------------------------------------------------------- the chooser

QString RootWorkspace::_workspace_panel_id(const QWidget* panel) const
{
    // Searches the panels by pointer, since they are keyed by id. A null or unknown panel gives an
    // empty id, which callers treat as no screen.
    for (auto it = panels_.begin(); it != panels_.end(); ++it)
        if (panel && it.value().data() == panel) return it.key();
    return {};
}

// Picks the screen that "docked_sheet" stands for: the front one, if the view is docked, no pair
// is open and the screen is retained. In other cases null is passed on, which gives up an earlier
// capture.
void RootWorkspace::_workspace_edit_capture_sheet()
{
    QWidget* captured = nullptr;
    if (!_phone() && root_.snap.get_bool("docked") && !workspace_pair.has_pair()) {
        const QString front = _front_workspace_id();
        if (!front.isEmpty() && screens.retained().contains(front)) captured = panels_.value(front);
    }
    _workspace_edit_take_sheet(captured);
}

void RootWorkspace::_workspace_edit_take_sheet(QWidget* panel)
{
    // Nothing to do when the same panel is already on its stage, or when there is neither an old
    // nor a new one. The same panel without a stage goes on and gets one.
    if (panel == workspace_edit_sheet_.data() && (!panel || (sheet_stage_ && sheet_stage_->panel() == panel))) return;
    // The screen given up loses its placement and goes back to its room.
    if (sheet_stage_) {
        // The reset must come before the stage is dropped: it compares the control with
        // sheet_stage_ to know that this is the screen to be placed again.
        _reset_workspace_edit_part(sheet_stage_.get());
        sheet_stage_.reset();
    }
    workspace_edit_sheet_ = panel;
    if (panel) sheet_stage_ = std::make_unique<WorkspaceSheetStage>(panel);
}

bool RootWorkspace::_workspace_sheet_placed(const QWidget* panel) const
{
    return panel && sheet_stage_ && sheet_stage_->panel() == panel && sheet_stage_->edit_widget() &&
           sheet_stage_->edit_widget()->property(EDITED).toBool();
}

// The sheet is captured before the chooser opens, because the list of offered parts includes it
// only once it has a stage. With no button to open from, the anchor is a one-pixel square in the
// middle of the room.
void RootWorkspace::_workspace_edit_from_key()
{
    if (!_workspace_edit_allowed()) return;
    _workspace_edit_capture_sheet();
    const QPointF c = _workspace_edit_room(QString()).center();
    _open_workspace_edit_chooser(QRectF(c, QSizeF(1, 1)));
}

void RootWorkspace::_workspace_edit_from_settings(QWidget* source)
{
    if (!_workspace_edit_allowed(true)) return;
    QWidget* layer = _layer();
    // Measured before the layout controls are hidden: on_layer() gives an empty rectangle for a
    // widget that is no longer visible, and the source may sit inside them.
    const QRectF anchor = source && layer ? on_layer(source, layer) : QRectF();
    // The controls have to be hidden first, since the chooser checks _workspace_edit_allowed()
    // without the settings flag and would refuse while they are visible.
    KitMotion::workspace_audio_passive([&] {
        if (layout_panel_) layout_panel_->hide();
    });
    engine::defer([guard = QPointer<RootWorkspace>(this), anchor] {
        if (!guard) return;
        // A source that was missing or not visible leaves an empty anchor, and the chooser then
        // opens from the middle of the room.
        const QRectF at = anchor.isEmpty() ? QRectF(guard->_workspace_edit_room(QString()).center(), QSizeF(1, 1)) : anchor;
        guard->_open_workspace_edit_chooser(at);
    });
}

QStringList RootWorkspace::_workspace_edit_offered() const
{
    QStringList out;
    for (const QString& id : WorkspaceEditParts::ORDER) {
        WorkspaceEditable* control = _workspace_edit_part(id);
        // A captured sheet is offered even while its screen is hidden, because
        // _begin_workspace_edit() can show it again. The other parts must be visible already.
        if (control && (id == u"docked_sheet" || control->edit_widget()->isVisible())) out << id;
    }
    return out;
}

void RootWorkspace::_open_workspace_edit_chooser(const QRectF& anchor)
{
    if (!edit_chooser_ || !_workspace_edit_allowed()) return;
    QWidget* rows = edit_chooser_->findChild<QWidget*>("WorkspaceEditRows");
    auto* list = static_cast<QVBoxLayout*>(rows->layout());
    // Empties the rows of the last opening but keeps the final stretch. A layout item does not own
    // its widget, so both are deleted.
    while (list->count() > 1) {
        QLayoutItem* item = list->takeAt(0);
        delete item->widget();
        delete item;
    }
    const QStringList offered = _workspace_edit_offered();
    if (offered.isEmpty()) {
        root_._note_local(QStringLiteral("There are no editable parts in this view."));
        edit_chooser_->hide();
        return;
    }
    QWidget* first = nullptr;
    for (int i = 0; i < offered.size(); ++i) {
        const QString id = offered[i];
        const QString label = WorkspaceEditParts::label(id);
        auto* row = Kit::button(label, Kit::tip(label, QStringLiteral("adjusts position, scale and opacity.")),
                                QStringLiteral("quiet"));
        row->setObjectName(QStringLiteral("Edit_") + id);
        row->setMinimumSize(Kit::TAP_PX, Kit::TAP_PX);
        // The edit starts after the click has been handled, with the chooser already hidden. The
        // guard covers the workspace going away in between.
        connect(row, &QAbstractButton::clicked, this, [this, id] {
            if (edit_chooser_) edit_chooser_->hide();
            engine::defer([guard = QPointer<RootWorkspace>(this), id] {
                if (guard) guard->_begin_workspace_edit(id);
            });
        });
        list->insertWidget(i, row);
        if (!first) first = row;
    }
    const QRectF view = Kit::layout().view;
    // Never larger than the view, which also keeps the lower bound of the clamps below from
    // exceeding the upper one.
    const QSizeF size(std::min(236.0, view.width()), std::min(240.0, view.height()));
    QPointF at(anchor.left(), anchor.bottom() + 4);
    // Opens below the anchor, or above it if there is no room. With a view bottom of 720, an
    // anchor from 600 to 630 and a height of 240, 634 + 240 passes 720, so the top becomes 600 - 4
    // - 240 = 356.
    if (at.y() + size.height() > view.bottom()) at.setY(anchor.top() - 4 - size.height());
    at.setX(std::clamp(at.x(), view.left(), view.right() - size.width()));
    at.setY(std::clamp(at.y(), view.top(), view.bottom() - size.height()));
    edit_chooser_->setGeometry(QRectF(at, size).toAlignedRect());
    edit_chooser_->show();
    edit_chooser_->raise();
    // Focus waits until the chooser has been shown. The pointer is guarded because another opening
    // may have deleted the row by then.
    engine::defer([row = QPointer<QWidget>(first)] {
        if (row) row->setFocus();
    });
}

// ---------------------------------------------------------------- an edit

bool RootWorkspace::_workspace_edit_active() const { return edit_overlay_ && edit_overlay_->isVisible(); }

// Also serves when only the chooser is open: the overlay is asked only during an edit, while the
// chooser, target and gate are cleared in either case.
void RootWorkspace::_cancel_workspace_edit()
{
    if (_workspace_edit_active()) edit_overlay_->ask_cancel();
    if (edit_chooser_) edit_chooser_->hide();
    workspace_edit_target.clear();
    if (edit_gate_) edit_gate_->disarm();
}

bool RootWorkspace::_begin_workspace_edit(const QString& part)
{
    QWidget* layer = _layer();
    if (!layer || !_workspace_edit_allowed()) return false;
    _workspace_layout_read();
    WorkspaceEditable* control = _workspace_edit_part(part);
    QWidget* panel = part == u"docked_sheet" && control ? workspace_edit_sheet_.data() : nullptr;
    // A captured screen that was hidden since is brought back first, as the steps below measure a
    // visible widget. If its id is unknown or it is no longer retained, the edit does not start.
    if (panel && panel->isHidden()) {
        const QString id = _workspace_panel_id(panel);
        if (id.isEmpty() || !screens.retained().contains(id)) return false;
        if (WorkspaceScreen* s = screen_hooks(id)) s->workspace_cache_only();
        KitMotion::workspace_audio_passive([&] {
            _hide_centre(panel);
            if (WorkspaceScreen* s = screen_hooks(id)) s->workspace_resume_layout();
            panel->show();
        });
    }
    QWidget* widget = control ? control->edit_widget() : nullptr;
    // Tested after the screen has been shown, and it also catches a part whose parent is hidden.
    // Its rectangle would be empty, leaving the overlay nothing to start from.
    if (!widget || !widget->isVisible()) return false;
    const bool sheet = part == u"docked_sheet";
    const QRectF room = _workspace_edit_room(part);
    const QList<QRectF> keepouts = _workspace_edit_keepouts(part);
    const QRectF original = on_layer(widget, layer);
    const QRectF toolbar = WorkspaceEditParts::toolbar(room, QSizeF(edit_overlay_->toolbar_minimum()),
                                                       sheet ? QRectF() : original, keepouts);
    if (!edit_overlay_->begin(part, WorkspaceEditParts::label(part), original, control->edit_scale(), room, keepouts,
                              toolbar, _workspace_edit_lowest(), false, control->edit_opacity())) {
        root_._note_local(QStringLiteral("There is no clear room to edit that part."));
        return false;
    }
    // Set only once the overlay has accepted the edit. An apply must name this target, and each
    // tick compares the room kept here with the current one to notice a changed layout.
    workspace_edit_target = part;
    workspace_edit_room = room;
    edit_overlay_->raise();
    if (edit_gate_) edit_gate_->arm();
    return true;
}

// Puts a look and a position on a part. A null rectangle leaves an ordinary part where it is,
// changing just scale and opacity; for the timeline it means unplaced, so the strip goes back to
// seating itself.
void RootWorkspace::_put_workspace_edit_part(WorkspaceEditable* control, const QRectF& rect, double scale,
                                             double opacity)
{
    if (control == static_cast<WorkspaceEditable*>(timeline_.data())) {
        // The strip seats itself in its refresh: the placement goes in there, so it never
        // stands in its corner first.
        timeline_->set_placement(rect, scale, opacity);
        return;
    }
    control->set_edit_look(scale, opacity);
    // Asked for after the look is set, because a screen shown scaled stands on its stage and the
    // widget to move can then be a different one.
    QWidget* w = control->edit_widget();
    // Positions are rounded to whole pixels, so (100.4, 50.6) becomes (100, 51). The comparison
    // avoids a needless move, as this runs for placed parts on every frame.
    if (!rect.isNull() && w->pos() != rect.topLeft().toPoint()) w->move(rect.topLeft().toPoint());
}

void RootWorkspace::_apply_workspace_edit(const QString& part, const Dict& raw)
{
    if (!edit_overlay_) return;
    const Dict placement = WorkspaceLayoutState::edit_part(part, Var(raw));
    WorkspaceEditable* control = _workspace_edit_part(part);
    QWidget* widget = control ? control->edit_widget() : nullptr;
    QWidget* layer = _layer();
    const bool strip = control == static_cast<WorkspaceEditable*>(timeline_.data());
    // The situation may have changed since the edit began, so everything is checked again. A
    // request for another part, or a placement that edit_part() turns into an empty one, is
    // refused before anything is touched.
    if (part != workspace_edit_target || !_workspace_edit_allowed() || placement.empty() || !widget ||
        !widget->isVisible() || !layer) {
        edit_overlay_->finish_apply(false, QStringLiteral("That part is unavailable."));
        return;
    }
    const QPoint was_at = widget->pos();
    // What a refused apply puts back: the part's look and its place (the strip's own when unplaced).
    const bool was_placed = widget->property(EDITED).toBool() || !strip;
    // Null only for a timeline that had no placement. Handing that back later returns the strip to
    // its own seat instead of pinning it where it happened to be.
    const QRectF was_rect = was_placed ? QRectF(widget->geometry()) : QRectF();
    const double was_scale = control->edit_scale(), was_opacity = control->edit_opacity();
    const QRectF room = _workspace_edit_room(part);
    const QList<QRectF> keepouts = _workspace_edit_keepouts(part);
    const QRectF dest = WorkspaceEditGeometry::place(room, control->unscaled_size(), Var(placement), keepouts,
                                                     _workspace_edit_lowest());
    if (dest.isNull()) {
        edit_overlay_->finish_apply(false, QStringLiteral("That position is blocked."));
        return;
    }
    const QRectF room_on_screen = room.translated(layer->mapToGlobal(QPoint(0, 0)));
    // Records what already reached outside the room, so that only new overflow counts. If A stuck
    // out before and A and B do afterwards, B alone makes the apply fail.
    const QList<QWidget*> before = WorkspaceEditGeometry::outside_view(widget, room_on_screen);
    _put_workspace_edit_part(control, dest, placement.get_float("scale", 1.0), placement.get_float("opacity", 1.0));
    bool overflow = false;
    // Listed again on the part as it now stands (a screen shown scaled stands on its stage,
    // which clips it).
    for (QWidget* w : WorkspaceEditGeometry::outside_view(control->edit_widget(), room_on_screen))
        overflow = overflow || !before.contains(w);
    const Dict old_current = workspace_layout_current;
    Dict arrangement = workspace_layout_current;
    Dict parts = arrangement.get_dict("parts");
    parts.insert(part, placement);
    arrangement.insert("parts", parts);
    // The new arrangement is put in use before the snapshot for the profile is taken. old_current
    // keeps the way back if the save fails.
    workspace_layout_current = arrangement;
    Dict profile = workspace_layout_profile;
    profile.insert("current", _workspace_layout_snapshot());
    // An overflow counts as a failed save and skips the write, so the stored profile is not given
    // a placement that pushes content out of view.
    const Result r = overflow ? Result::Failed : _workspace_layout_write(profile);
    // Skipped is accepted like Ok: the placement stays in use although nothing was written. Any
    // other result restores the old arrangement, place and look.
    if (r != Result::Ok && r != Result::Skipped) {
        workspace_layout_current = old_current;
        _put_workspace_edit_part(control, was_rect, was_scale, was_opacity);
        edit_overlay_->finish_apply(false, QStringLiteral("This layout could not be saved safely."));
        return;
    }
    if (r == Result::Ok) workspace_layout_current = workspace_layout_profile.get_dict("current");
    workspace_layout_loaded_current = true;
    widget->setProperty(EDITED, true);
    workspace_edit_target.clear();
    edit_overlay_->finish_apply(true);
    if (edit_gate_) edit_gate_->disarm();
    // The strip moves in its own refresh, so its position may still be the old one here and the
    // destination is compared instead. A snap that ends on the same pixel makes no sound.
    const bool moved = (strip ? dest.topLeft().toPoint() : widget->pos()) != was_at;
    if (raw.get_bool("snap_cue") && moved) Kit::workspace_sound(QStringLiteral("snap"));
}

// ---------------------------------------------------------------- stored placements

void RootWorkspace::_reset_workspace_edit_part(WorkspaceEditable* control)
{
    // An unmarked part is left alone, which makes it harmless to call this on every frame.
    if (!control || !control->edit_widget()->property(EDITED).toBool()) return;
    QWidget* widget = control->edit_widget();
    // The mark goes before the part is placed again: placing a HUD part can call back into
    // _place_hud_edited_parts(), and a part still marked would be reset a second time.
    widget->setProperty(EDITED, QVariant());
    _put_workspace_edit_part(control, QRectF(), 1.0, 1.0);
    // Back at its normal place (the strip seats itself; the others are placed again).
    if (hud_->built() && widget == hud_->part(QStringLiteral("orders"))) hud_->repin(widget);
    else if (hud_->built() && widget == hud_->part(QStringLiteral("goal"))) hud_->place_goal_chip();
    else if (control == sheet_stage_.get() && sheet_stage_->panel() && !sheet_stage_->panel()->isHidden()) {
        // A screen that became a pane is placed with its pair, else in its room.
        QWidget* panel = sheet_stage_->panel();
        if (workspace_pair.contains(screens.id_of(panel))) _reflow_workspace_pair(false);
        else _place_single(panel);
    }
}

// A null node means both HUD parts. Otherwise only the part whose widget was just placed is
// handled.
void RootWorkspace::_place_hud_edited_parts(QWidget* node)
{
    for (const char* id : {"orders", "goal"}) {
        WorkspaceEditable* control = _workspace_edit_part(QLatin1String(id));
        if (control && (!node || node == control->edit_widget())) _place_workspace_edit_part(QLatin1String(id), control);
    }
}

void RootWorkspace::_place_workspace_edit_part(const QString& part, WorkspaceEditable* control)
{
    if (!control) return;
    QWidget* widget = control->edit_widget();
    // On a phone, or with no arrangement in use, the slot is empty, and the part falls through to
    // the reset below.
    const Dict slot = _phone() || workspace_layout_current.empty()
                          ? Dict()
                          : WorkspaceLayoutState::edit_part(part, workspace_layout_current.get_dict("parts").value(part));
    // A part being edited keeps its look: the overlay's preview stands for it.
    if (part == workspace_edit_target && _workspace_edit_active()) return;
    QRectF placed;
    if (!slot.empty() && !widget->isHidden())
        placed = WorkspaceEditGeometry::place(_workspace_edit_room(part), control->unscaled_size(), Var(slot),
                                              _workspace_edit_keepouts(part), _workspace_edit_lowest());
    // Null when nothing is stored, the part is hidden or its placement no longer fits. The stored
    // entry is kept, so the placement returns by itself once it fits again.
    if (placed.isNull()) {
        // The strip is told outright that it is unplaced, because the reset returns early for a
        // part without the mark.
        if (control == static_cast<WorkspaceEditable*>(timeline_.data())) timeline_->set_placement(QRectF(), 1.0, 1.0);
        _reset_workspace_edit_part(control);
        return;
    }
    _put_workspace_edit_part(control, placed, slot.get_float("scale", 1.0), slot.get_float("opacity", 1.0));
    widget->setProperty(EDITED, true);
}

// The sheet keeps its placement only while its screen is docked, in front and not in a pair.
// Otherwise it returns to its normal room, yet stays captured, so the placement can come back
// later.
void RootWorkspace::_layout_workspace_edited_parts()
{
    WorkspaceEditable* sheet = _workspace_edit_part(QStringLiteral("docked_sheet"));
    if (!sheet) return;
    const QString id = _workspace_panel_id(workspace_edit_sheet_.data());
    if (root_.snap.get_bool("docked") && !id.isEmpty() && screens.in_front(id) && !workspace_pair.has_pair())
        _place_workspace_edit_part(QStringLiteral("docked_sheet"), sheet);
    else
        _reset_workspace_edit_part(sheet);
}

// The check on a running edit comes first. If it cancels, the target is already clear when the
// placements are put back below, and the part takes its stored one in the same frame.
void RootWorkspace::_tick_workspace_edit()
{
    if (_workspace_edit_active()) {
        // Editing ends when the situation no longer allows it or the part's room moved.
        if (!_workspace_edit_allowed() || _workspace_edit_room(workspace_edit_target) != workspace_edit_room)
            _cancel_workspace_edit();
    } else if (edit_gate_ && edit_gate_->armed()) {
        // Catches an edit whose overlay was hidden without passing through a cancel or an apply,
        // so the gate does not stay armed with nothing being edited.
        edit_gate_->disarm();
    }
    // The command bar shows while the pointer is near; while it is being edited it stays up.
    if (_workspace_edit_active() && workspace_edit_target == u"orders")
        hud_->hold_command(1.0);
    // The HUD shows and hides its parts between layouts (the command bar fades): each frame
    // puts their placements back too.
    _place_hud_edited_parts(nullptr);
    _layout_workspace_edited_parts();
}
