// Kit: the HUD rectangles computed from the view and the shell state, and placing controls
// under them.
#include "kit/kit.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/kit_panel.h"

#include <QEvent>
#include <QLayout>

#include <algorithm>
#include <cmath>

namespace {

// Controls join this group in place(), and relayout() walks it to put each one back under its
// rectangle after the view or shell state changes.
constexpr const char* LAYOUT_GROUP = "kit_layout";

bool near(double a, double b) { return std::abs(a - b) < 1e-4; }

// The finite checks matter because an infinite width would pass the greater-than-zero test, and a
// NaN position would slip through unnoticed.
bool has_area(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()) &&
           r.width() > 0 && r.height() > 0;
}

}  // namespace

// Falls back in order: the base canvas, then the window holding the tree, then the DESIGN size
// when there is no tree yet.
QRectF Kit::view_rect()
{
    const QSizeF canvas = base_canvas();
    if (!canvas.isEmpty()) return QRectF(QPointF(0, 0), canvas);
    QWidget* root = tree();
    if (!root) return QRectF(0, 0, DESIGN.width(), DESIGN.height());
    return QRectF(QPointF(0, 0), QSizeF(root->window()->size()));
}

Kit::Rects Kit::layout(const QRectF& given)
{
    // A given rectangle without positive width and height is replaced by view_rect(). Only its
    // size feeds the sums below; its origin survives in out.view alone.
    const QRectF view = (given.width() > 0 && given.height() > 0) ? given : view_rect();
    const double w = view.width(), h = view.height();
    Rects out;
    out.view = view;
    auto& r = out.rects;

    const bool on_phone = phone_mode(view.size());
    // A phone ignores the shell's top bar, and the rail takes width only when a top bar exists.
    // With top0 at 0, rail_w matters only to the sheet further down.
    const double top0 = on_phone ? 0.0 : shell_top;
    const double left0 = (!on_phone && top0 > 0) ? rail_w : 0.0;
    // Both side columns share what is left after the rail and CENTRE_W, rounded down to a whole
    // pixel and held between COL_MIN and COL_W.
    const double col = on_phone ? COL_W : std::clamp(std::floor((w - left0 - CENTRE_W) * 0.5), COL_MIN, COL_W);
    // Even with both columns at their minimum the centre would be too slim, so the workspace form,
    // which spans the columns, takes over.
    const bool cramped = !on_phone && w - left0 - 2 * COL_MIN < CRAMPED_W;
    const bool ws = on_phone || docked_workspace || cramped || (top0 > 0 && sheet_workspace);

    QRectF centre;
    if (ws && on_phone) centre = QRectF(0, 0, w, h);
    else if (ws) centre = QRectF(left0, 0, w - left0, h);
    else centre = QRectF(left0 + col, 0, w - left0 - 2 * col, h);
    const bool narrow = centre.width() < NARROW_W;

    QRectF plate(centre.x() + EDGE, EDGE, centre.width() - 2 * EDGE, CAPSULE_H);
    if (ws) plate = QRectF(60, EDGE, w - 120, PHONE_CAPSULE_H);
    // This must come after the workspace plate, because a top bar overrides both earlier forms and
    // the plate then fills the bar's full height.
    if (top0 > 0) plate = QRectF(centre.x() + EDGE, 0, centre.width() - 2 * EDGE, top0);
    const double top = plate.bottom() + (on_phone ? PHONE_GAP : EDGE);

    const double bar_h = on_phone ? PHONE_DOCK_H : (narrow ? BAR_H_NARROW : BAR_H);
    const QRectF bar(centre.x(), h - GAP - bar_h, centre.width(), bar_h);

    const double dock_h = dock_lifted ? dock_lift_h(on_phone) : dock_rest_h(on_phone);
    // Measured up from the bottom edge. Command, sheet, chat and popup all end relative to this
    // line, so a taller dock shortens or lifts them, while bar keeps its place.
    const double dock_top = h - GAP - dock_float(on_phone) - dock_h;
    const QRectF command(centre.x() + EDGE, dock_top - COMMAND_H - EDGE, centre.width() - 2 * EDGE, COMMAND_H);

    const QRectF fleet_col(left0 + EDGE, top0 + EDGE, col - 14, h - top0 - 2 * EDGE);
    // The offsets leave 8 pixels at the right edge: w - col + 6 plus col - 14 ends at w - 8.
    const QRectF contact_col(w - col + 6, top0 + EDGE, col - 14, h - top0 - 2 * EDGE);
    const double shell_head = top0 + SHELL_HEAD;

    // Sheet room.
    QRectF sheet;
    if (!ws) {
        // Leaves 2 pixels beside each column: the left edge is left0 + col + 2 and the right edge
        // works out to w - col - 2.
        sheet = QRectF(left0 + col + 2, plate.bottom() + NEW_SHEET_GAP, w - 2 * col - left0 - 4,
                       dock_top - EDGE - (plate.bottom() + NEW_SHEET_GAP));
    } else if (top0 > 0) {
        sheet = QRectF(left0 + strip_w, top0, w - left0 - strip_w, dock_top - EDGE - top0);
    } else {
        const double gap = on_phone ? PHONE_GAP : EDGE;
        sheet = QRectF(EDGE, top, w - 2 * EDGE, dock_top - gap - top);
        // Without a top bar left0 is 0, so a rail has to be cut from the sheet here; the right
        // edge stays where it was.
        if (!on_phone && rail_w > 0) sheet = QRectF(sheet.x() + rail_w + EDGE, sheet.y(), sheet.width() - rail_w - EDGE, sheet.height());
    }

    QRectF dock_room(left0 + col + 2, bar.y(), w - 2 * col - left0 - 4, bar.height());
    if (ws) dock_room = QRectF(EDGE, bar.y(), w - 2 * EDGE, bar.height());
    if (ws && top0 > 0) dock_room = QRectF(left0 + EDGE, bar.y(), w - left0 - 2 * EDGE, bar.height());

    // Fleet column.
    const QRectF hold(fleet_col.x() + 12, fleet_col.bottom() - 80, fleet_col.width() - 24, HOLD_H);
    // Centres a 252-wide card, less 5, within 4 to 12. A 280-wide column gives 14 - 5 = 9, while a
    // 252-wide one gives -5 and is raised to 4.
    const double card_x = std::clamp(std::floor((fleet_col.width() - 252) * 0.5) - 5, 4.0, 12.0);
    const QRectF fleet_box(fleet_col.x() + card_x, shell_head, std::min(CARD_BOX_W, fleet_col.width() - card_x),
                           hold.y() - EDGE - shell_head);
    const QRectF fleet_foot(fleet_col.x() + 16, fleet_col.bottom() - 24, fleet_col.width() - 32, FOOT_H);

    // Contact side.
    QRectF side = contact_col;
    // On a phone the sector and its foot move one column width to the left, ending at w - col,
    // while contact_box stays in contact_col.
    if (on_phone) side = QRectF(contact_col.x() - 6 - contact_col.width(), contact_col.y(), contact_col.width(), contact_col.height());
    const double sector_bottom = contact_col.bottom() - 28;
    const double box_h = on_phone ? contact_col.bottom() - 12 - shell_head : sector_bottom - 150 - shell_head;
    const QRectF contact_box(contact_col.x() + card_x, shell_head, std::min(CARD_BOX_W, contact_col.width() - card_x), box_h);
    const double y0 = on_phone ? side.y() + EDGE : shell_head;
    const QRectF sector(side.x() + card_x, y0, side.width() - 2 * card_x, sector_bottom - y0);
    const QRectF contact_foot(side.x() + 16, side.bottom() - 24, side.width() - 32, FOOT_H);

    const double chat_w = std::min(CHAT_PANEL_W, centre.width() - 2 * EDGE);

    r["centre"] = centre;
    r["plate"] = plate;
    r["capsule"] = plate;
    r["bar"] = bar;
    r["dock"] = bar;
    r["dock_top"] = QRectF(centre.x(), dock_top, centre.width(), dock_h);
    r["command"] = command;
    r["fleet_col"] = fleet_col;
    r["contact_col"] = contact_col;
    r["fleet"] = QRectF(0, 0, col, h);
    r["contact"] = QRectF(w - col, 0, col, h);
    // Four keys share the sheet rectangle. "frame" must always be filled, since placed_rect()
    // falls back to it.
    r["frame"] = sheet;
    r["frame_short"] = sheet;
    r["fitting"] = sheet;
    r["sheet"] = sheet;
    r["dock_room"] = dock_room;
    r["hold"] = hold;
    r["fleet_box"] = fleet_box;
    r["fleet_foot"] = fleet_foot;
    r["contact_side"] = side;
    r["contact_box"] = contact_box;
    r["sector"] = sector;
    r["contact_foot"] = contact_foot;
    r["fleet_tab"] = QRectF(left0, top0 + EDGE, PHONE_TAB.width(), PHONE_TAB.height());
    r["contact_tab"] = QRectF(w - PHONE_TAB.width(), top0 + EDGE, PHONE_TAB.width(), PHONE_TAB.height());
    r["top_bar"] = QRectF(0, 0, w, top0);
    r["rail"] = QRectF(0, top0, left0, h - top0);
    r["strip"] = QRectF(left0, top0, on_phone ? 0.0 : strip_w, h - top0);
    r["chat"] = QRectF(centre.x() + std::floor((centre.width() - chat_w) * 0.5), top, chat_w, dock_top - EDGE - top);
    r["popup"] = QRectF(centre.x(), top, centre.width(), dock_top - GAP - top);

    // Design height over real height: a view twice as tall as DESIGN gives 0.5. The test avoids
    // dividing by zero.
    out.scale = h > 0 ? DESIGN.height() / h : 1.0;
    out.narrow = narrow;
    out.phone = on_phone;
    out.cramped = cramped;
    out.shell_head = shell_head;
    return out;
}

// Stores the new shell measures and returns true if any differed from the old ones, so the
// comparison has to run before the assignments. Nothing is moved here; placed controls follow at
// the next relayout().
bool Kit::set_shell(double top, double rail, double strip, bool sheet_open)
{
    const bool same = near(shell_top, top) && near(rail_w, rail) && near(strip_w, strip) && sheet_workspace == sheet_open;
    shell_top = top;
    rail_w = rail;
    strip_w = strip;
    sheet_workspace = sheet_open;
    return !same;
}

// An unchanged width returns early and skips the relayout. A null tree still stores the width and
// returns true, but leaves the controls where they are.
bool Kit::set_rail(bool on, double width, QWidget* tree)
{
    const double want = on ? width : 0.0;
    if (near(rail_w, want)) return false;
    rail_w = want;
    if (tree) relayout(tree);
    return true;
}

// A usable workspace rectangle set on the control wins over its key. A null control, an empty key
// or an unknown one gets "frame".
QRectF Kit::placed_rect(const QWidget* control, const Rects& rects)
{
    if (!control) return rects["frame"];
    const QRectF own = control->property("kit_workspace_rect").toRectF();
    if (control->property("kit_workspace_rect").isValid() && has_area(own)) return own;
    const QString key = control->property("kit_rect").toString();
    if (!key.isEmpty() && rects.has(key)) return rects[key];
    return rects["frame"];
}

void Kit::apply(QWidget* control, const Rects& rects)
{
    if (!control) return;
    const QRect r = placed_rect(control, rects).toRect();
    // The minimum goes first because Qt will not size a widget below it: going from 400 to 300
    // wide with the old minimum in force would leave it at 400.
    if (control->minimumSize() != r.size()) control->setMinimumSize(r.size());
    if (control->geometry() != r) control->setGeometry(r);
}

void Kit::assign_workspace_rect(QWidget* control, const QRectF& rect, const Rects& rects)
{
    if (!control) return;
    if (has_area(rect)) control->setProperty("kit_workspace_rect", rect);
    else control->setProperty("kit_workspace_rect", QVariant());
    apply(control, rects);
}

void Kit::place(QWidget* control, const QString& key)
{
    if (!control) return;
    // Set before apply(), which reads the key through placed_rect(). A workspace rectangle
    // assigned earlier still takes precedence.
    control->setProperty("kit_rect", key);
    if (!engine::Groups::in_group(control, LAYOUT_GROUP)) engine::Groups::add(control, LAYOUT_GROUP);
    apply(control, layout());
    if (FRAME_KEYS.contains(key)) {
        if (auto* panel = qobject_cast<KitPanel*>(control)) {
            _dress(panel);
            _hold_rect(panel);
        }
    }
    // A sheet placed on a phone gets its phone pass (head, filter fold) at the end of the frame.
    _phone_sheet_note(control);
}

void Kit::_hold_rect(QWidget* control)
{
    // The property marks the control as already held, so placing it again does not stack a second
    // filter.
    if (!control || control->property("kit_rect_hold").toBool()) return;
    control->setProperty("kit_rect_hold", true);
    // Qt has no minimum-size signal: the layout's request for a new size is the notice.
    class Hold : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
                // One deferred check covers a burst of events; later ones are dropped until it has
                // run.
                if (due_) return false;
                due_ = true;
                // The control or the filter may be destroyed before the deferred call runs, so
                // both are held by guarded pointers.
                QPointer<QWidget> w(static_cast<QWidget*>(watched));
                QPointer<Hold> self(this);
                engine::defer([w, self] {
                    // Cleared before the resize below, so the Resize event it causes can queue one
                    // more check, which finds no excess and stops.
                    if (self) self->due_ = false;
                    if (!w || w->minimumWidth() <= 0) return;
                    const QSize least = w->minimumSize();
                    const QSize hint = w->minimumSizeHint().expandedTo(least);
                    const bool wide = w->width() > least.width() + 0.5 && w->width() > hint.width() + 0.5;
                    const bool tall = w->height() > least.height() + 0.5 && w->height() > hint.height() + 0.5;
                    // Only gives back excess size. With a minimum of 400x300, a hint of 420x280
                    // and a current size of 500x300, the result is 420x300.
                    if (wide || tall) w->resize(least.expandedTo(hint).boundedTo(w->size()).expandedTo(least));
                });
            }
            return false;
        }

    private:
        bool due_ = false;
    };
    // The control is the filter's parent and deletes it along with itself.
    control->installEventFilter(new Hold(control));
}

// The argument is unused: every widget in the group is placed from one shared layout() result, and
// members that are not widgets are skipped.
void Kit::relayout(QWidget*)
{
    const Rects rects = layout();
    for (QObject* o : engine::Groups::nodes(LAYOUT_GROUP)) {
        if (auto* w = qobject_cast<QWidget*>(o)) apply(w, rects);
    }
}
