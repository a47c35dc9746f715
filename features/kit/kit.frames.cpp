// Kit: frames and their dressing, the glass layer and its alert mix, the opening motion,
// the scrolling body, pills and value bars.
#include "kit/kit.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/glass_layer.h"
#include "kit/kit_box_label.h"
#include "kit/kit_ghost.h"
#include "kit/kit_motion.h"
#include "kit/kit_panel.h"
#include "kit/kit_value_bar.h"
#include "kit/platform.h"
#include "kit/root_flags.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit_boxes.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

// The opening motion of a frame, one per frame.
constexpr const char* OPEN_TWEEN = "kit_open_tween";

constexpr const char* GLASS_GROUP = "kit_glass";
constexpr const char* MARGIN_GROUP = "kit_frame_margins";

// Caps widgets added to a scroll body after it was built. ChildAdded can arrive while the child is
// still being constructed, so the work is deferred, and the guarded pointer covers a child deleted
// before then.
class CapWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            QObject* c = static_cast<QChildEvent*>(event)->child();
            if (c && c->isWidgetType()) {
                QPointer<QWidget> w(static_cast<QWidget*>(c));
                engine::defer([w] {
                    if (w) Kit::_cap_child(w);
                });
            }
        }
        return false;
    }
};

QColor mix(const QColor& a, const QColor& b, double t)
{
    // Clamping lets callers pass weights beyond 0 to 1. Alpha is mixed along with the colour
    // channels.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

void install_dropper()
{
    // Both _dress and glass call this for every control; the flag keeps the dropper from being set
    // more than once.
    static bool done = false;
    if (done) return;
    done = true;
    GlassLayer::set_dropper([](QWidget* w) { Kit::_drop_glass(w); });
}

// The glass's tint at the top for an alert mix.
QColor glass_tint(double mix_k) { return mix(Pal::AZURE.alpha(0.11), Pal::FLARE.alpha(0.1), mix_k); }

}  // namespace

// ---- motion tests ----

bool Kit::_instant_ui()
{
    // True when motion must be left out altogether: self-tests, reduced flash, and shots other
    // than tour and motion shots.
    if (Platform::user_args().contains(QStringLiteral("--self-test"))) return true;
    if (RootFlags::is_reduced_flash()) return true;
    return RootFlags::is_shot() && !RootFlags::is_tour_shot() && !RootFlags::is_motion_shot();
}

bool Kit::_still_ui() { return reduce_motion || _instant_ui(); }

// Differs from _still_ui: under reduced motion alone, openings still fade, while an instant
// interface does not even do that.
bool Kit::fade_only() { return reduce_motion && !_instant_ui(); }

// ---- frames ----

QVBoxLayout* Kit::card_column(QWidget* parent, KitPanel* panel, std::shared_ptr<SurfaceBox> box, QPointF pad, int gap)
{
    // The margins go on the box first, and sync_margins runs only once both the box and the layout
    // are in place; keep that order when adding steps.
    box->set_content_margins(QMarginsF(pad.x(), pad.y(), pad.x(), pad.y()));
    panel->set_box(box);
    auto* lay = new QVBoxLayout(panel);
    lay->setSpacing(gap);
    panel->sync_margins();
    _add(parent, panel);
    return lay;
}

KitPanel* Kit::frame(const QString& title_text, const QSize& size, const QPoint& at, QWidget* parent)
{
    auto* panel = new KitPanel();
    if (parent) panel->setParent(parent);
    // An empty size and the point (-1, -1) each stand for "not given". With neither given, place()
    // handles the panel under the name "frame". With one given, the other comes from the layout's
    // frame rectangle: a size of 400 by 300 alone lands at that rectangle's top left corner.
    const bool placed = size.isEmpty() && at == QPoint(-1, -1);

    // The nesting of panel, Body and Top matters beyond looks: _header_bottom finds the header as
    // the first shown row of the first shown child with a box layout, and needs a label directly
    // in that row.
    auto* outer = KitBoxes::column(panel);
    auto* body = new QWidget(panel);
    auto* column = KitBoxes::column(body, KitBoxes::STYLE_SPACING, {}, "Body");
    outer->addWidget(body);

    auto* top = new QWidget(body);
    top->setObjectName("Top");
    top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = KitBoxes::row(top);
    column->addWidget(top, 0, Qt::AlignTop);

    TipLabel* title = nullptr;
    if (Pal::new_look()) {
        title = caps_title(title_text);
    } else {
        title = label(title_text, Pal::TITLE_PX);
        title->setFont(sized(face(), text_px(Pal::TITLE_PX, compact())));
    }
    title->setObjectName("Title");
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(title, 1);

    TipButton* close = button(QString(), tip("Close", "closes this panel", "Esc"), "quiet", nullptr, "x");
    // No click is connected here; the object name lets the owner of the frame find the button.
    close->setObjectName("Close");
    close->setMinimumSize(34, 34);
    row->addWidget(close, 0, Qt::AlignVCenter);

    if (placed) {
        place(panel, "frame");
    } else {
        const Rects rects = layout();
        const QRectF f = rects["frame"];
        panel->move(at == QPoint(-1, -1) ? f.topLeft().toPoint() : at);
        panel->resize(size.isEmpty() ? f.size().toSize() : size);
    }
    // _dress chooses the motion through is_sheet, which reads kit_rect, so whatever sets that
    // property has to run before this.
    _dress(panel);
    if (parent && parent->layout()) parent->layout()->addWidget(panel);
    else if (parent && parent->isVisible()) panel->show();
    return panel;
}

void Kit::_dress(KitPanel* panel, bool motion)
{
    // Dressing happens once per panel; a second pass would stack another watcher and another set
    // of connections.
    if (!panel || panel->property("kit_frame").toBool()) return;
    install_dropper();
    panel->setProperty("kit_frame", true);
    if (!panel->has_variation()) panel->set_variation("Frame");

    _adopt(panel);
    QPointer<KitPanel> guard(panel);
    // The second pass catches a box that the caller puts on the panel right after this call.
    engine::defer([guard] {
        if (guard) _adopt(guard);
    });

    // The raw pointer is fine in these two callbacks because the panel itself holds them. under
    // paints the glass and over the header.
    panel->under = [panel](QPainter& p) { _draw_glass(panel, p); };
    panel->over = [panel](QPainter& p) { _draw_header(panel, p); };
    if (!engine::Groups::in_group(panel, GLASS_GROUP)) engine::Groups::add(panel, GLASS_GROUP);
    QObject::connect(panel, &KitPanel::resized, panel, [panel] { panel->update(); });
    // Leaving the tree drops the glass layer; the next draw in a tree builds it again.
    class LeaveWatch : public QObject {
    public:
        explicit LeaveWatch(QWidget* w) : QObject(w) { w->installEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Only a change to no parent counts; moving from one parent to another keeps the
            // layer.
            if (event->type() == QEvent::ParentChange && !static_cast<QWidget*>(watched)->parentWidget()) {
                Kit::_drop_glass(static_cast<QWidget*>(watched));
            }
            return false;
        }
    };
    new LeaveWatch(panel);

    // Sheets get their motion from attach_motion and other frames from _open_motion on each change
    // of visibility, so a panel never runs both. With motion false it gets neither.
    if (motion && is_sheet(panel)) {
        attach_motion(panel);
    } else if (motion) {
        QObject::connect(panel, &KitPanel::visibility_changed, panel, [panel](bool shown) { _open_motion(panel, shown); });
    }
}

void Kit::_adopt(KitPanel* panel)
{
    if (!panel) return;
    if (panel->has_own_box()) {
        const BoxRef own = panel->own_box();
        auto* surface = dynamic_cast<SurfaceBox*>(own.get());
        auto* flat = dynamic_cast<FlatBox*>(own.get());
        // A plain FlatBox is exchanged for the frame's box with the same margins, opaque if its
        // fill was. A SurfaceBox is kept, which also makes the deferred second pass harmless.
        if (!surface && flat) {
            const QMarginsF m = own->content_margins();
            const bool opaque = flat->fill().alphaF() >= 0.999;
            panel->set_box(fitted_frame_box(m.left(), m.top(), m.right(), m.bottom(), opaque));
        }
    }
    _fit_margins(panel);
}

void Kit::_fit_margins(KitPanel* panel)
{
    if (!panel || !panel->has_own_box()) return;
    const BoxRef box = panel->own_box();
    // The unscaled margins are stored on the box at the first fit, and each later fit starts from
    // them. Scaling the current margins instead would shrink them every time: at a factor of 0.75,
    // 16 would become 12 and then 9. Panels that share a box share this record as well.
    QVariant full = box->property("kit_full_margins");
    if (!full.isValid()) {
        const QMarginsF m = box->content_margins();
        full = QVariantList{m.left(), m.top(), m.right(), m.bottom()};
        box->setProperty("kit_full_margins", full);
    }
    const QVariantList f = full.toList();
    // The index follows the order in which the margins were stored above: left, top, right,
    // bottom.
    auto side = [&](int i, const char* name) {
        const double want = std::round(f.value(i).toDouble() * COMPACT_SPACE);
        return _phone_pad_side(panel, QString::fromLatin1(name), want);
    };
    const QMarginsF fitted(side(0, "left"), side(1, "top"), side(2, "right"), side(3, "bottom"));
    if (box->content_margins() != fitted) box->set_content_margins(fitted);
    if (!engine::Groups::in_group(panel, MARGIN_GROUP)) engine::Groups::add(panel, MARGIN_GROUP);
}

int Kit::safe_radius(double margin)
{
    // The largest radius that keeps the content's corner 4 px inside the arc. That corner lies
    // margin * sqrt(2) along the diagonal, and the arc r * (sqrt(2) - 1). A margin of 10 gives
    // 10.14 / 0.414 = 24.5, so 24, before the limits below apply.
    const double r = std::floor((margin * std::sqrt(2.0) - 4.0) / (std::sqrt(2.0) - 1.0));
    // NaN would pass through the clamp, and its conversion to int is undefined.
    if (std::isnan(r)) return CARD_RADIUS;
    return int(std::clamp(r, double(CARD_RADIUS), double(FRAME_RADIUS)));
}

bool Kit::is_sheet(const QWidget* panel)
{
    // Works from the recorded rectangle name alone, so a panel without kit_rect counts as a sheet
    // only if FRAME_KEYS holds an empty name.
    return panel && FRAME_KEYS.contains(panel->property("kit_rect").toString());
}

// ---- header ----

double Kit::_header_bottom(const QWidget* panel)
{
    // Every way of finding no header returns 0.0, which _draw_header takes as nothing to draw.
    if (!panel) return 0.0;
    QWidget* column = nullptr;
    for (QObject* o : panel->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isHidden() && !w->isWindow() && qobject_cast<QBoxLayout*>(w->layout())) {
            column = w;
            break;
        }
    }
    if (!column) return 0.0;
    auto* col_layout = static_cast<QBoxLayout*>(column->layout());
    QWidget* row = nullptr;
    for (int i = 0; i < col_layout->count(); ++i) {
        // Spacers and nested layouts have no widget and are passed over, so they may stand above
        // the header row.
        QWidget* w = col_layout->itemAt(i)->widget();
        if (w && !w->isHidden()) {
            row = w;
            break;
        }
    }
    if (!row) return 0.0;
    auto* row_layout = qobject_cast<QBoxLayout*>(row->layout());
    if (!row_layout || (row_layout->direction() != QBoxLayout::LeftToRight &&
                        row_layout->direction() != QBoxLayout::RightToLeft)) {
        return 0.0;
    }
    // A horizontal row counts as a header only with a label directly in it; a row of buttons alone
    // gets no band.
    if (!row->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) return 0.0;
    const QPoint column_top = column->mapTo(panel, QPoint(0, 0));
    const int sep = std::max(0, col_layout->spacing());
    // The line falls in the middle of the gap below the row. A column at 16, a row at 0 with
    // height 34 and a spacing of 8 give 16 + 34 + 4 = 54.
    return column_top.y() + row->y() + row->height() + std::floor(sep * 0.5);
}

void Kit::_draw_header(KitPanel* panel, QPainter& p)
{
    auto* surface = dynamic_cast<SurfaceBox*>(panel ? panel->box().get() : nullptr);
    if (!surface) return;
    const double bottom = _header_bottom(panel);
    // Leaves out a missing header and one that would take over 40 percent of the panel: a bottom
    // of 54 is drawn at a height of 200 but not at 100.
    if (bottom <= 2.0 || bottom > panel->height() * 0.4) return;
    const double w = panel->width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (surface->cut() > 0) {
        p.setPen(QPen(QColor(Pal::NEW_LINE), 1.0));
        // The half pixel centres the 1 px pen on a pixel row, which keeps the line sharp.
        const double y = std::floor(bottom) + 0.5;
        p.drawLine(QPointF(1, y), QPointF(w - 1, y));
    } else {
        p.setRenderHint(QPainter::Antialiasing, true);
        // The band is inset by 1 px to leave the border clear, so its corners use a radius smaller
        // by the same amount.
        const double r = std::max(0, surface->radius() - 1);
        QPainterPath band;
        const QRectF area(1, 1, w - 2, std::floor(bottom) - 1);
        band.moveTo(area.left(), area.bottom());
        band.lineTo(area.left(), area.top() + r);
        band.quadTo(area.topLeft(), QPointF(area.left() + r, area.top()));
        band.lineTo(area.right() - r, area.top());
        band.quadTo(area.topRight(), QPointF(area.right(), area.top() + r));
        band.lineTo(area.right(), area.bottom());
        band.closeSubpath();
        p.fillPath(band, Pal::alpha(Pal::INK_800, BAND_ALPHA));
        p.setPen(QPen(QColor(Pal::INK_600), 1.0));
        const double y = std::floor(bottom) + 0.5;
        p.drawLine(QPointF(1, y), QPointF(w - 1, y));
        // Comes after the band, so that its painting lies over the fill and not beneath it.
        surface->draw_lit(p, QRectF(panel->rect()));
        if (is_sheet(panel)) {
            QPainterPath grab;
            // A small centred bar marks sheets only; on a panel 400 wide it runs from 182 to 218.
            grab.addRoundedRect(QRectF((w - 36) * 0.5, 6, 36, 4), 3, 3);
            p.fillPath(grab, Pal::PEARL.alpha(0.38));
        }
    }
    p.restore();
}

// ---- glass ----

std::shared_ptr<SurfaceBox> Kit::_surface_of(const QWidget* control)
{
    // Gives null for other kinds of control and for boxes that are not a SurfaceBox, so callers
    // must test the result. A button answers with its "normal" box whatever state it is in.
    if (auto* panel = qobject_cast<const KitPanel*>(control)) {
        return std::dynamic_pointer_cast<SurfaceBox>(panel->box());
    }
    if (auto* label = qobject_cast<const KitBoxLabel*>(control)) {
        return std::dynamic_pointer_cast<SurfaceBox>(label->box());
    }
    if (auto* button = qobject_cast<const KitButton*>(control)) {
        return std::dynamic_pointer_cast<SurfaceBox>(button->box("normal"));
    }
    return nullptr;
}

void Kit::glass(QWidget* control)
{
    // Frames already got their glass from _dress, and a control is set up only once.
    if (!control || control->property("kit_frame").toBool() || control->property("kit_glass_on").toBool()) return;
    install_dropper();
    control->setProperty("kit_glass_on", true);
    if (!engine::Groups::in_group(control, GLASS_GROUP)) engine::Groups::add(control, GLASS_GROUP);
    // Only panels get a painter here. Other controls just join the group and carry the mark.
    if (auto* panel = qobject_cast<KitPanel*>(control)) {
        panel->under = [panel](QPainter& p) { _draw_glass(panel, p); };
    }
}

void Kit::_draw_glass(KitPanel* panel, QPainter& p)
{
    if (!panel) return;
    const auto surface = _surface_of(panel);
    // Glass is worth drawing only behind a fill that lets it through, so a nearly opaque box goes
    // without.
    bool want = glass_on() && surface && surface->drawn_fill().alphaF() < 0.999;
    // A panel that is not a frame also needs its box to ask for glass; frames get it without
    // asking.
    if (want && !panel->property("kit_frame").toBool()) want = surface->glass();
    if (!want) {
        // Dropping asks for a repaint, so it happens only while a layer exists; the next draw then
        // finds none and the repaints end.
        if (engine::meta::has(panel, "kit_glass")) _drop_glass(panel);
        return;
    }
    if (!engine::meta::has(panel, "kit_glass")) {
        // The layer is built on the first draw; its material holds the tint at the top.
        const bool alert = panel->property("kit_glass_alert").toBool();
        // An exact mix wins over the alert flag, which can only mean 0 or 1.
        const double k = panel->property("kit_glass_mix").isValid() ? panel->property("kit_glass_mix").toDouble()
                                                                    : (alert ? 1.0 : 0.0);
        engine::meta::set(panel, "kit_glass", true);
        engine::meta::set(panel, "kit_glass_material", glass_tint(k));
    }
    const QColor tint_top = panel->property("kit_glass_material").value<QColor>();
    const QRectF r(panel->rect());
    // Limited to half the shorter side, so the corners of a small panel do not overlap.
    const double radius = std::min(double(surface->radius()), std::min(r.width(), r.height()) * 0.5);
    // The depth of the tinted zone at the top: a radius of 24 gives 42 px, and from a radius of 34
    // on it stays at 52.
    const double lens = std::min(radius + 18.0, 52.0);
    // No blur of the backdrop here: a translucent frosted fill stands for it.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // The tint's alpha times 4 is its weight in the mix, so the resting tint of 0.11 counts for
    // 0.44.
    g.setColorAt(0.0, mix(Pal::alpha(Pal::INK_800, 0.44), tint_top, tint_top.alphaF() * 4.0));
    // The depth becomes a share of the height: 42 px of 400 is 0.105. On a panel 40 px high it
    // would be 1.05, and the limit of 0.9 keeps this stop ahead of the last one. The inner max
    // avoids dividing by zero.
    g.setColorAt(std::min(0.9, lens / std::max(1.0, r.height())), Pal::alpha(Pal::INK_800, 0.44));
    g.setColorAt(1.0, Pal::alpha(Pal::INK_900, 0.58));
    p.save();
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, g);
    p.setPen(QPen(Pal::AZURE.alpha(0.2), 1.0));
    p.drawLine(QPointF(r.left() + radius, r.top() + 0.5), QPointF(r.right() - radius, r.top() + 0.5));
    p.setPen(QPen(Pal::alpha(Pal::VOID, 0.8), 1.0));
    p.drawLine(QPointF(r.left() + radius, r.bottom() - 0.5), QPointF(r.right() - radius, r.bottom() - 0.5));
    p.restore();
}

void Kit::_drop_glass(QWidget* control)
{
    // The mix and alert properties are left in place, so a layer built later returns with the same
    // tint.
    if (!control || !engine::meta::has(control, "kit_glass")) return;
    engine::meta::remove(control, "kit_glass");
    engine::meta::remove(control, "kit_glass_material");
    control->update();
}

void Kit::set_glass_alert(QWidget* control, bool on) { set_glass_mix(control, on ? 1.0 : 0.0); }

void Kit::set_glass_mix(QWidget* control, double mix_k)
{
    if (!control) return;
    // A mix that is not finite counts as 0, the resting state.
    const double k = std::clamp(std::isfinite(mix_k) ? mix_k : 0.0, 0.0, 1.0);
    control->setProperty("kit_glass_mix", k);
    control->setProperty("kit_glass_alert", k >= 0.5);
    if (const auto surface = _surface_of(control)) {
        const QVariant hud_edge = surface->property("kit_hud_edge");
        if (hud_edge.isValid()) {
            // Mixes from the stored resting edge and not from the current one, so a return to 0
            // restores the exact colour. Surfaces without kit_hud_edge keep their edge.
            const QColor want = mix(hud_edge.value<QColor>(), Pal::FLARE.alpha(0.55), k);
            if (surface->edge() != want) surface->set_edge(want);
        }
    }
    // Only a layer that exists is retinted; otherwise the first draw picks the mix up from the
    // property set above.
    if (engine::meta::has(control, "kit_glass")) engine::meta::set(control, "kit_glass_material", glass_tint(k));
    control->update();
}

// ---- opening motion ----

void Kit::_open_motion(KitPanel* panel, bool shown)
{
    if (!panel) return;
    const qint64 now = engine::now_msec();
    if (!shown) {
        panel->setProperty("kit_hidden_at", now);
        return;
    }
    const QVariant hidden_at = panel->property("kit_hidden_at");
    // A panel shown again within 50 ms of hiding counts as never having gone, so a brief hide and
    // show does not replay the opening.
    if (hidden_at.isValid() && now - hidden_at.toLongLong() < 50) return;
    if (_instant_ui() || Platform::headless()) return;
    // An effect another part put on the panel stays; the panel then shows at once.
    if (panel->graphicsEffect() && !panel->property("kit_open_tween").isValid()) return;

    // A running opening ends at its rest before the new one starts.
    if (KitTween* old = KitMotion::tween_of(panel, OPEN_TWEEN)) old->finish();
    // Ghosts from earlier openings of this panel are removed, so two pictures of it never overlap.
    // They are looked for among the window's direct children.
    for (KitGhost* g : panel->window()->findChildren<KitGhost*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (g->property("kit_ghost_of").value<QObject*>() == panel) g->deleteLater();
    }
    // The panel keeps its place and hit area; its picture moves while the panel draws nothing.
    KitGhost* ghost = KitGhost::of(panel);
    ghost->setProperty("kit_ghost_of", QVariant::fromValue<QObject*>(panel));
    auto* hide = new QGraphicsOpacityEffect(panel);
    hide->setOpacity(0.0);
    panel->setGraphicsEffect(hide);
    ghost->set_alpha(0.0);

    // Reduced motion only fades, over QUICK; else the alpha rises over 0.16 s while the picture
    // rises from OPEN_RISE lower over 0.22 s with a quintic ease-out. One tween of the time runs both.
    const bool rises = !fade_only();
    const double seconds = rises ? 0.22 : QUICK;
    const double fade_seconds = rises ? 0.16 : QUICK;
    if (rises) ghost->set_offset(QPointF(0, OPEN_RISE));
    QPointer<KitPanel> guard(panel);
    QPointer<KitGhost> ghost_guard(ghost);
    auto show = [ghost_guard, rises, seconds, fade_seconds](double u) {
        if (!ghost_guard) return;
        // While rising, the alpha gets ahead of the movement: halfway through it is 0.11 / 0.16 =
        // 0.69, and it is full at about 73 percent. When only fading, both times are equal and it
        // follows u.
        ghost_guard->set_alpha(std::min(1.0, u * seconds / fade_seconds));
        if (rises) ghost_guard->set_offset(QPointF(0, OPEN_RISE * (1.0 - KitTween::eased(KitMotion::Ease::OutQuint, u))));
    };
    // At the end, or when the tween goes with its panel or is stopped, the panel draws itself
    // again, unless a later opening has put its own effect on it.
    QPointer<QGraphicsOpacityEffect> veil(hide);
    // This can run twice, as the tween's end callback and again when the tween is destroyed, so
    // each step tests what it touches.
    auto finish = [guard, ghost_guard, veil] {
        if (guard && veil && guard->graphicsEffect() == veil) guard->setGraphicsEffect(nullptr);
        if (guard && !KitMotion::tween_of(guard, OPEN_TWEEN)) guard->setProperty("kit_open_tween", QVariant());
        if (ghost_guard) ghost_guard->deleteLater();
    };
    KitTween* open = KitMotion::tween(panel, seconds, 0.0, 1.0, show, finish,
                                      {.ease = KitMotion::Ease::Linear, .still = KitMotion::Still::Instant,
                                       .key = OPEN_TWEEN});
    // Covers a tween that goes without reaching its end. With the ghost as context, the connection
    // ends when the ghost does.
    QObject::connect(open, &QObject::destroyed, ghost, finish);
    // A tween may already be done on return, as Still::Instant allows. Recording it would leave a
    // stale mark, and the test above would then take a foreign effect for this motion's own.
    if (!open->done()) panel->setProperty("kit_open_tween", QVariant::fromValue<QObject*>(open));
}

// ---- scrolling body ----

QWidget* Kit::scroll_body(QWidget* parent, bool horizontal)
{
    // Returns the inner box and not the scroll area, so callers add their content straight to it.
    auto* scroll = new QScrollArea();
    scroll->setObjectName("Scroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With horizontal off there is no bar to reach anything wider than the view.
    scroll->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    auto* box = new QWidget();
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    KitBoxes::column(box);
    scroll->setWidget(box);
    // The frame's surface shows through: setWidget turns filling on, and the viewport fills by default.
    box->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    edge_fade(scroll);
    // Watches the box from now on, so each widget put into it later is passed to _cap_child.
    box->installEventFilter(new CapWatch(box));
    _add(parent, scroll);
    return box;
}

// ---- pills and value bars ----

KitBoxLabel* Kit::pill(const QString& text, const QColor& tone, QWidget* parent)
{
    auto* l = new KitBoxLabel(text);
    l->setProperty("kit_px", Pal::LABEL_PX);
    l->setFont(sized(body_font(), text_px(Pal::LABEL_PX, compact())));
    l->set_tone(ink(tone));
    if (Pal::new_look()) {
        // The new look uses a clear fill and square corners; the other look fills lightly and
        // rounds them.
        auto b = Pal::box(Pal::alpha(tone, 0.0), Pal::alpha(tone, 0.6), 0, 1);
        b->set_content_margins(QMarginsF(8, 8, 8, 8));
        l->set_box(b);
    } else {
        auto b = Pal::box(Pal::alpha(tone, 0.14), Pal::alpha(tone, 0.5), CHIP_RADIUS, 1);
        b->set_content_margins(QMarginsF(8, 2, 8, 2));
        l->set_box(b);
    }
    _add(parent, l);
    return l;
}

QString Kit::bar_tip(const QString& item, double value, double max_value)
{
    // Range-checked in double: NaN, infinities and huge values never reach the conversion.
    auto whole = [](double v) {
        return std::isfinite(v) ? qint64(std::clamp(std::trunc(v), -999999999999.0, 999999999999.0)) : qint64(0);
    };
    const QString amount = QStringLiteral("%1 of %2").arg(whole(value)).arg(whole(max_value));
    // Item "Hull" with 75.9 and 100 gives "Hull: 75 of 100", since fractions are cut off and not
    // rounded.
    return item.isEmpty() ? amount : tip(item, amount);
}

QWidget* Kit::bar(double value, double max_value, const QColor& tone, QWidget* parent, const QString& item)
{
    auto* row = new QWidget();
    // set_bar reads the item back from here each time it rebuilds the tooltip.
    row->setProperty("kit_bar_item", item);
    auto* lay = KitBoxes::row(row);
    auto* meter = new KitValueBar();
    meter->setObjectName("Meter");
    meter->tone = tone;
    meter->setMinimumSize(80, 10);
    meter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The pointer passes through the meter to the row, which carries the same tooltip.
    meter->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    lay->addWidget(meter, 1, Qt::AlignVCenter);
    TipLabel* number = label(QString(), Pal::LABEL_PX);
    number->setObjectName("Number");
    number->setFont(sized(tabular_body_font(), text_px(Pal::LABEL_PX, compact())));
    lay->addWidget(number);
    // Finds the meter and the number by object name, so both must be named and inside the row by
    // now.
    set_bar(row, value, max_value);
    _add(parent, row);
    return row;
}

void Kit::set_bar(QWidget* row, double value, double max_value)
{
    if (!row) return;
    // The limits lie inside the int range, so the conversion cannot overflow; NaN and infinities
    // become 0.
    auto whole = [](double v) { return std::isfinite(v) ? int(std::clamp(std::trunc(v), -2.0e9, 2.0e9)) : 0; };
    const QString tip_text = bar_tip(row->property("kit_bar_item").toString(), value, max_value);
    if (auto* meter = row->findChild<KitValueBar*>("Meter")) {
        // The maximum goes first, so that the value is set against the new range. A negative
        // maximum counts as 0.
        meter->setMaximum(std::max(0, whole(max_value)));
        meter->setValue(std::clamp(whole(value), 0, std::max(0, whole(max_value))));
        meter->setToolTip(tip_text);
    }
    // The number is not held to the maximum as the meter is: 120 of 100 fills the bar and still
    // reads 120.
    if (auto* number = row->findChild<QLabel*>("Number")) number->setText(QString::number(whole(value)));
    row->setToolTip(tip_text);
}
