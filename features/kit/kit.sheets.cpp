// Kit: capsule shells (the sheet maker lives with the bottom sheet), dock items, the question popup, scrims, empty states, width caps, the
// hover light of text fields, help lines, scrolling a control into view and a few box styles.
#include "kit/kit.h"

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "kit/kit_button.h"
#include "kit/kit_motion.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit_boxes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// The dim of a scrim: VOID at the scrim's alpha, faded in by t (0..1).
class ScrimDim : public QWidget {
public:
    explicit ScrimDim(QWidget* parent) : QWidget(parent)
    {
        setObjectName("Dim");
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        engine::meta::set(this, Kit::OVERLAY_META, true);
    }
    // Multiplies SCRIM_ALPHA in paintEvent. It starts at 1.0, so a scrim that gets no fade paints
    // at its full dim straight away.
    double t = 1.0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Pal::alpha(Pal::VOID, Kit::SCRIM_ALPHA * t));
    }
};

// A scrim's layer: covers the whole view under the popup's parent and follows the window's size.
class ScrimLayer : public QWidget {
public:
    // The order matters: dim has to exist before cover(), which sets its geometry. The event
    // filter sits on the window and not on the parent, because the layer's size comes from the
    // window.
    explicit ScrimLayer(QWidget* parent) : QWidget(parent)
    {
        setObjectName(Kit::SCRIM_NAME);
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setProperty("kit_layer", Kit::SCRIM_LAYER);
        dim = new ScrimDim(this);
        if (QWidget* w = window()) w->installEventFilter(this);
        cover();
    }
    void cover()
    {
        QWidget* p = parentWidget();
        if (!p) return;
        QWidget* w = p->window();
        // The window's origin is mapped into the parent's coordinates, since a child's geometry is
        // relative to its parent. With the parent at (40, 100) in an 800 x 600 window, the layer
        // gets the rectangle (-40, -100, 800, 600).
        const QRect view(p->mapFrom(w, QPoint(0, 0)), w->size());
        setGeometry(view);
        dim->setGeometry(rect());
    }
    ScrimDim* dim = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == window()) cover();
        // The resize is only observed. Returning true here would keep the window from handling its
        // own event.
        return false;
    }
};

// Re-syncs a popup's scrim on every change of its visibility and drops it when the popup leaves.
class ScrimHook : public QObject {
public:
    // The hook is a child of the popup and so dies with it, which is why a plain popup_ pointer is
    // enough here while the layer needs a QPointer.
    ScrimHook(QWidget* popup, std::function<bool()> wanted) : QObject(popup), wanted(std::move(wanted)), popup_(popup)
    {
        popup->installEventFilter(this);
    }
    // The popup goes: its scrim goes with it.
    ~ScrimHook() override { delete layer.data(); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != popup_) return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            Kit::_sync_scrim(popup_);
            break;
        case QEvent::ParentChange:
            // Leaving its parent takes the popup out of the tree its scrim was made for.
            Kit::_drop_scrim(popup_);
            // The old layer must be dropped first: _sync_scrim returns early while a scrim is
            // still recorded, and the popup would then keep a layer under its former parent.
            Kit::_sync_scrim(popup_);
            break;
        default:
            break;
        }
        return false;
    }
    // An optional extra condition, asked by _sync_scrim at each sync that could show the scrim.
    // When empty, the popup's visibility and the look decide alone.
    std::function<bool()> wanted;
    // The layer is a child of the popup's parent, so it can be destroyed without the hook. The
    // QPointer then turns null by itself.
    QPointer<QWidget> layer;

private:
    QWidget* popup_;
};

// Finds the hook through the property that scrim() writes. The static_cast is unchecked, so
// nothing but a ScrimHook may be stored under that key. Gives null for a null popup or one that
// was never hooked.
ScrimHook* hook_of(const QWidget* popup)
{
    return popup ? static_cast<ScrimHook*>(popup->property("kit_scrim_hook").value<QObject*>()) : nullptr;
}

// The empty state's mark: a small diamond between two hairlines.
class EmptyMark : public QWidget {
public:
    EmptyMark()
    {
        setObjectName("Mark");
        setFixedSize(72, 12);
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(Pal::NEW_LINE_2), 1.0));
        // The half pixel puts the 1 px pen on pixel centres, so the hairlines come out sharp. At
        // 72 x 12 the centre is (36.5, 6.5) and the diamond runs from x 31.5 to 41.5.
        const double cx = std::floor(width() / 2.0) + 0.5;
        const double cy = std::floor(height() / 2.0) + 0.5;
        const QPointF diamond[4] = {{cx, cy - 5}, {cx + 5, cy}, {cx, cy + 5}, {cx - 5, cy}};
        p.drawPolygon(diamond, 4);
        // The hairlines stop 9 px from the centre while the diamond's tips reach 5 px, which
        // leaves a gap of 4 px on both sides.
        p.drawLine(QPointF(0, cy), QPointF(cx - 9, cy));
        p.drawLine(QPointF(cx + 9, cy), QPointF(width(), cy));
    }
};

// Sets the wrap width of an empty state's lines whenever the container is resized.
class EmptyWrap : public QObject {
public:
    // Owned by the container it watches. The labels are held as QPointers, so a line that is
    // deleted on its own is skipped at the next resize.
    EmptyWrap(QWidget* box, QList<QPointer<QLabel>> lines) : QObject(box), lines_(std::move(lines))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const double w = Kit::_empty_wrap(static_cast<QWidget*>(watched)->width());
            for (const QPointer<QLabel>& l : lines_) {
                // A width that already fits is left alone, as setting a fixed width again would
                // ask for another layout pass for nothing.
                if (l && std::abs(l->width() - w) > 0.5) l->setFixedWidth(int(std::round(w)));
            }
        }
        return false;
    }

private:
    QList<QPointer<QLabel>> lines_;
};

// Fits a capped control again whenever its size or its parent's layout may have changed.
class CapHook : public QObject {
public:
    explicit CapHook(QWidget* control) : QObject(control) { control->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::FontChange:
            // Fitting may resize the control and so bring a further Resize here. That ends by
            // itself, because the next pass finds the maximum already set and the width within it.
            Kit::_fit_cap(static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        return false;
    }
};

// Tells whether an object is a text field that should get the hover light. The line edit inside a
// spin box is left out by looking at its parent, so it is not lit as a field of its own. Null is
// allowed and gives false.
bool is_field(const QObject* o)
{
    if (!o || !o->isWidgetType()) return false;
    if (qobject_cast<const QAbstractSpinBox*>(o->parent())) return false;
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o) ||
           qobject_cast<const QTextEdit*>(o);
}

// A field counts only when it is enabled and not read-only. Widgets of other kinds give false, so
// field_lit never lights them.
bool editable(const QWidget* field)
{
    if (auto* e = qobject_cast<const QLineEdit*>(field)) return !e->isReadOnly() && e->isEnabled();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(field)) return !e->isReadOnly() && e->isEnabled();
    if (auto* e = qobject_cast<const QTextEdit*>(field)) return !e->isReadOnly() && e->isEnabled();
    return false;
}

// Lights a field while the pointer rests on it; any touch unlights it.
class FieldHoverHook : public QObject {
public:
    explicit FieldHoverHook(QWidget* field) : QObject(field) { field->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* field = static_cast<QWidget*>(watched);
        if (Kit::touch_event(event)) {
            Kit::field_lit(field, false);
        } else if (event->type() == QEvent::Enter) {
            // An Enter that comes after a touch does not light the field either: field_lit also
            // checks _touch_pointer, which FieldWatch updates first, as filters on the application
            // run before those on the object.
            Kit::field_lit(field, true);
        } else if (event->type() == QEvent::Leave) {
            Kit::field_lit(field, false);
        }
        return false;
    }
};

// Notes touch from every input event and wires every text field that enters the tree.
class FieldWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Kit::_note_pointer(event);
        // A child created with its parent in the constructor is still being built when ChildAdded
        // arrives, so its real type does not show yet and is_field fails. ChildPolished and Polish
        // catch it later. Seeing the same field more than once is harmless, since field_hover
        // hooks it only once.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (is_field(child)) Kit::field_hover(static_cast<QWidget*>(child));
        } else if (event->type() == QEvent::Polish && is_field(watched)) {
            Kit::field_hover(static_cast<QWidget*>(watched));
        }
        return false;
    }
};

// Watches the application's fields for the run.
QPointer<FieldWatch> g_field_watch;

// Reads a box pointer kept in a dynamic property. An unset property gives null.
QObject* held_box(const QWidget* w, const char* key) { return w->property(key).value<QObject*>(); }

}  // namespace

// ---- makers ----

KitPanel* Kit::_capsule_shell(const QString& name, int height, int gap, int pad, BoxRef box, QWidget* parent)
{
    auto* shell = new KitPanel();
    shell->setObjectName(name);
    // The shell handles no pointer events itself, so they pass on to what lies under it.
    shell->setMinimumSize(height * 2, height);
    // The padding is horizontal only. The height comes from the minimum size, and the content is
    // centred in it.
    if (box) box->set_content_margins(QMarginsF(pad, 0, pad, 0));
    shell->set_box(box);
    // Two nested rows: the outer one centres row_host in the shell, and the inner one, named
    // "Row", is where the items belong. The items thus stay together in the middle when the shell
    // is wider than they need.
    auto* outer = KitBoxes::row(shell);
    auto* row_host = new QWidget();
    auto* row = KitBoxes::row(row_host, gap, {}, "Row");
    row->setAlignment(Qt::AlignCenter);
    outer->addWidget(row_host, 0, Qt::AlignCenter);
    glass(shell);
    _add(parent, shell);
    return shell;
}

// With a height of 40 the capsule is at least 80 wide, with a gap of 10 between items and a
// padding of 16 at each end.
KitPanel* Kit::capsule(QWidget* parent) { return _capsule_shell("StatusCapsule", 40, 10, 16, capsule_box(), parent); }

// The same shell at a height of 62, so at least 124 wide, with tighter spacing and the HUD box in
// place of the capsule box.
KitPanel* Kit::capsule_dock(QWidget* parent) { return _capsule_shell("CapsuleDock", 62, 4, 10, hud_box(), parent); }

TipButton* Kit::dock_item(const QString& text, const QString& tip_text, QWidget* parent, const QString& icon_name)
{
    TipButton* b = button(text, tip_text, "quiet", nullptr, icon_name);
    const int radius = CONTROL_RADIUS + 1;
    // Every state's box from this helper has the same margins and radius, so the item's content
    // does not shift when the state changes.
    auto soft = [radius](const QColor& fill, const QColor& edge) {
        auto box = surface(fill, edge, radius);
        box->set_content_margins(QMarginsF(10, 6, 10, 6));
        return box;
    };
    const QColor clear(0, 0, 0, 0);
    b->set_box("normal", soft(clear, clear));
    b->set_box("disabled", soft(clear, clear));
    b->set_box("hover", glow(soft(Pal::PEARL.alpha(0.1), Pal::PEARL.alpha(0.16))));
    // One box serves both pressed states, so moving the pointer over a pressed item changes
    // nothing.
    BoxRef down = soft(Pal::PEARL.alpha(0.16), Pal::PEARL.alpha(0.22));
    b->set_box("pressed", down);
    b->set_box("hover_pressed", down);
    // The ring's radius is 2 more than the item's own CONTROL_RADIUS + 1.
    b->set_box("focus", key_ring(CONTROL_RADIUS + 3));
    _add(parent, b);
    return b;
}

// Builds the popup and returns it hidden, so the caller has to show it. Either button hides it
// again, and only the primary one then runs on_primary, which may be empty.
KitPanel* Kit::ask(const QString& question, const QString& primary_text, const QString& primary_tip,
                   const QString& quiet_text, const QString& quiet_tip, std::function<void()> on_primary,
                   QWidget* parent)
{
    auto* popup = new KitPanel();
    theme()->use(popup);
    popup->set_box(frame_box());
    auto* column = new QVBoxLayout(popup);
    column->setSpacing(14);

    TipLabel* q = head(question);
    // Without this the label would guess the format, and a question containing tags would be drawn
    // as rich text.
    q->setTextFormat(Qt::PlainText);
    q->setWordWrap(true);
    q->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(q);

    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    row->addStretch(1);
    TipButton* quiet = button(quiet_text, quiet_tip, "quiet");
    quiet->setObjectName("Quiet");
    tap_min(quiet, QSize(96, 0));
    TipButton* primary = button(primary_text, primary_tip, "primary");
    primary->setObjectName("Primary");
    tap_min(primary, QSize(96, 0));
    // Both buttons fill the row's height, so the quiet one is as tall as the primary one; the row
    // itself keeps its natural height.
    for (TipButton* b : {quiet, primary}) {
        QSizePolicy sp = b->sizePolicy();
        sp.setVerticalPolicy(QSizePolicy::Preferred);
        b->setSizePolicy(sp);
    }
    row->addWidget(quiet);
    row->addWidget(primary);
    row->addStretch(1);
    column->addLayout(row);
    column->setAlignment(row, Qt::AlignVCenter);

    QObject::connect(quiet, &QAbstractButton::clicked, popup, [popup] { popup->hide(); });
    QObject::connect(primary, &QAbstractButton::clicked, popup, [popup, on_primary] {
        // Hiding comes first, so the callback already finds the question closed and can open
        // another popup.
        popup->hide();
        if (on_primary) on_primary();
    });
    QPointer<TipButton> focus_to(primary);
    QObject::connect(popup, &KitPanel::visibility_changed, popup, [focus_to](bool shown) {
        if (!shown) return;
        // Focus is set later, not inside the visibility signal. By then the popup may be hidden or
        // gone, hence the QPointer and the visibility check.
        engine::defer([focus_to] {
            if (focus_to && focus_to->isVisible()) focus_to->setFocus(Qt::OtherFocusReason);
        });
    });

    if (parent) popup->setParent(parent);
    // An explicit hide keeps Qt from showing the popup along with its parent. It also comes before
    // scrim(), which would make a layer at once for a visible popup.
    popup->hide();
    scrim(popup);
    return popup;
}

// Leaves 32 px of the container free, then keeps the result between EMPTY_MIN_W and EMPTY_W. A
// container 300 wide gives 268 before the limits apply.
double Kit::_empty_wrap(double container_w) { return std::clamp(container_w - 32.0, EMPTY_MIN_W, EMPTY_W); }

// The mark is always there, while the title, the reason and the button are each left out when
// their text is empty. A button with text but no action is shown and does nothing when clicked.
QWidget* Kit::empty_state(QWidget* parent, const QString& title_text, const QString& reason,
                          const QString& action_text, std::function<void()> action, const QString& action_tip)
{
    auto* box = new QWidget();
    box->setObjectName("EmptyState");
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    box->setMinimumHeight(int(phone_sizes() ? EMPTY_ROOM_H_PHONE : EMPTY_ROOM_H));
    auto* centre = KitBoxes::column(box);

    auto* column_host = new QWidget();
    auto* column = KitBoxes::column(column_host, 8, {}, "Column");
    centre->addWidget(column_host, 0, Qt::AlignCenter);

    column->addWidget(new EmptyMark(), 0, Qt::AlignHCenter);
    QList<QPointer<QLabel>> lines;
    auto line = [&](TipLabel* l, const QString& name, const QColor& tone) {
        l->setObjectName(name);
        // Reasons and titles may carry outside text: always plain.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ink(tone));
        l->setPalette(pal);
        // Starts at the narrowest wrap width. The first resize of the container sets the real one
        // through EmptyWrap.
        l->setFixedWidth(int(EMPTY_MIN_W));
        column->addWidget(l, 0, Qt::AlignHCenter);
        lines.append(l);
    };
    if (!title_text.isEmpty()) line(head(title_text), "Title", Pal::INK_100);
    if (!reason.isEmpty()) line(label(reason, Pal::BODY_PX), "Why", Pal::INK_200);
    if (!action_text.isEmpty()) {
        TipButton* act = button(action_text, action_tip.isEmpty() ? action_text : action_tip, "quiet");
        act->setObjectName("Action");
        tap_min(act, QSize(120, 0));
        if (action) QObject::connect(act, &QAbstractButton::clicked, act, [action] { action(); });
        column->addWidget(act, 0, Qt::AlignHCenter);
    }
    // Created after the lines are collected, because it takes its own copy of the list, and before
    // the box is added to its parent, so it also sees the first resize from the layout. The box
    // owns it.
    new EmptyWrap(box, lines);
    _add(parent, box);
    return box;
}

TipLabel* Kit::empty_line(QWidget* parent, const QString& text)
{
    TipLabel* l = label(text, Pal::BODY_PX);
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, ink(Pal::INK_200));
    l->setPalette(pal);
    l->setWordWrap(true);
    // A wrapping label can be squeezed very narrow by a layout. This floor keeps the line
    // readable.
    l->setMinimumWidth(100);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setProperty("kit_empty", true);
    _add(parent, l);
    return l;
}

// ---- box styles ----

Kit::BarBoxes Kit::bar_boxes(const QColor& tone)
{
    return {Pal::box(Pal::NEW_LINE, Pal::NEW_LINE, 0, 0), Pal::box(tone, tone, 0, 0)};
}

QColor Kit::tip_hairline() { return hairline(); }

std::shared_ptr<FlatBox> Kit::tag_box(const QColor& tone, double margin_h, double margin_v)
{
    // The first colour is the tone at alpha 0 and the second the same tone at 0.6, so the inside
    // of the tag stays clear.
    auto b = Pal::box(Pal::alpha(tone, 0.0), Pal::alpha(tone, 0.6), 0, 1);
    b->set_content_margins(QMarginsF(margin_h, margin_v, margin_h, margin_v));
    return b;
}

std::shared_ptr<SurfaceBox> Kit::fitted_frame_box(double left, double top, double right, double bottom, bool opaque)
{
    auto b = frame_box(opaque);
    b->set_content_margins(QMarginsF(left, top, right, bottom));
    // The smallest margin governs the corners, because the content comes closest to the frame
    // there. Margins of 12, 8, 12 and 10 pass 8 to safe_radius and safe_cut.
    const double least = std::min({left, top, right, bottom});
    b->set_radius(safe_radius(least));
    // Only a frame that already has a cut gets a fitted one. A frame without a cut stays without.
    if (b->cut() > 0) b->set_cut(safe_cut(least));
    return b;
}

void Kit::flat_tab(QAbstractButton* button, double side, double vertical)
{
    auto* b = qobject_cast<KitButton*>(button);
    // Any button that is not a KitButton is left as it is, without a warning.
    if (!b) return;
    b->set_box("normal", _clear(side, vertical));
    b->set_box("hover", _clear(side, vertical));
    // The pressed states carry the underline, while a plain hover changes only the text colour.
    b->set_box("pressed", _underline(side, vertical, Pal::PEARL));
    b->set_box("hover_pressed", _underline(side, vertical, Pal::PEARL));
    b->set_text_colour("normal", Pal::NEW_DIM);
    for (const char* s : {"hover", "pressed", "hover_pressed"}) b->set_text_colour(s, Pal::NEW_TEXT);
    b->update();
}

// ---- scrims ----

void Kit::scrim(QWidget* popup, std::function<bool()> wanted)
{
    // A popup is hooked once. A later call returns here, and its wanted condition is dropped in
    // favour of the first.
    if (!popup || popup->property("kit_scrim_hooked").toBool()) return;
    popup->setProperty("kit_scrim_hooked", true);
    // The hook must be stored before _sync_scrim runs, since that function finds it through this
    // property and makes no layer without it.
    popup->setProperty("kit_scrim_hook", QVariant::fromValue<QObject*>(new ScrimHook(popup, std::move(wanted))));
    if (popup->isVisible()) _sync_scrim(popup);
}

QWidget* Kit::scrim_of(const QWidget* popup)
{
    ScrimHook* hook = hook_of(popup);
    return hook ? hook->layer.data() : nullptr;
}

// Brings the scrim in line with the popup's present state, and may be called at any time: it drops
// the layer when it should be off, keeps one that exists and otherwise makes a new one.
void Kit::_sync_scrim(QWidget* popup)
{
    if (!popup) return;
    ScrimHook* hook = hook_of(popup);
    QWidget* parent = popup->parentWidget();
    const bool in_tree = parent && popup->window() && popup->window()->isVisible();
    bool on = popup->isVisible() && in_tree && Pal::new_look();
    // The condition is asked only when everything else already speaks for a scrim, so wanted() is
    // not called for a hidden popup.
    if (on && hook && hook->wanted) on = hook->wanted();
    if (!on) {
        _drop_scrim(popup);
        return;
    }
    if (scrim_of(popup) || !parent) return;
    if (!hook) return;
    // The layer becomes a sibling of the popup, under the same parent. Only then can the stacking
    // order put it between the popup and the rest.
    auto* layer = new ScrimLayer(parent);
    hook->layer = layer;
    popup->setProperty("kit_scrim_layer", QVariant::fromValue(reinterpret_cast<quintptr>(layer)));
    layer->show();
    layer->raise();
    // The order of the two raises matters: first the layer goes above its siblings, then the popup
    // above the layer. The other way round the dim would cover the popup.
    popup->raise();
    if (!_still_ui()) {
        layer->dim->t = 0.0;
        // The dim may be deleted while the fade is still running, so each step checks the pointer
        // before touching it.
        QPointer<ScrimDim> dim = layer->dim;
        KitMotion::tween(layer, QUICK, 0.0, 1.0, [dim](double v) {
            if (!dim) return;
            dim->t = v;
            dim->update();
        });
    }
}

void Kit::_drop_scrim(QWidget* popup)
{
    if (!popup) return;
    ScrimHook* hook = hook_of(popup);
    QPointer<QWidget> layer = hook ? hook->layer : QPointer<QWidget>();
    popup->setProperty("kit_scrim_layer", QVariant());
    // The record is cleared right away, although the layer is deleted later. A sync that follows
    // at once can therefore make a new layer without meeting the old one.
    if (hook) hook->layer = nullptr;
    if (!layer) return;
    layer->hide();
    // The layer vanishes at once by hide(), but is deleted outside the current event handling. If
    // its parent has destroyed it by then, the pointer is null and the delete does nothing.
    engine::defer([layer] { delete layer.data(); });
}

// ---- width caps ----

QWidget* Kit::cap_width(QWidget* control, double most)
{
    if (!control) return control;
    // The cap is stored anew on each call, while the hook is installed only once. Calling again is
    // thus the way to change a cap, and 0 takes it away.
    control->setProperty(CAP_META, most);
    if (!control->property("kit_cap_hooked").toBool()) {
        control->setProperty("kit_cap_hooked", true);
        new CapHook(control);
    }
    _fit_cap(control);
    return control;
}

// A result of 0 means no cap. That covers phone sizes, a control without the property and a
// negative value.
double Kit::cap_of(const QWidget* control)
{
    if (!control || phone_sizes()) return 0.0;
    return std::max(0.0, control->property(CAP_META).toDouble());
}

void Kit::_fit_cap(QWidget* control)
{
    if (!control) return;
    const double cap = cap_of(control);
    if (cap <= 0.0) {
        // A cap the kit set earlier is lifted (a phone, or the cap taken away).
        if (control->property("kit_cap_set").isValid()) {
            control->setProperty("kit_cap_set", QVariant());
            control->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        return;
    }
    // The cap gives way to the width the control needs. With a cap of 200 and a minimum size hint
    // of 240, the control is allowed 240, so its content is not cut off.
    const double least = std::max(control->minimumWidth(), control->minimumSizeHint().width());
    const int allowed = int(std::ceil(std::clamp(std::max(cap, least), 0.0, double(QWIDGETSIZE_MAX))));
    if (control->maximumWidth() != allowed) {
        control->setProperty("kit_cap_set", allowed);
        control->setMaximumWidth(allowed);
    }
    if (control->width() > allowed + 0.5) control->resize(allowed, control->height());
}

void Kit::_cap_child(QWidget* child)
{
    // A control that already has a cap keeps it. The test is whether the property exists, so a
    // stored 0 also keeps the default cap away.
    if (!child || child->property(CAP_META).isValid()) return;
    if (qobject_cast<QLineEdit*>(child)) {
        cap_width(child, FIELD_MAX);
        return;
    }
    if (qobject_cast<KitButton*>(child)) {
        const QString kind = child->property("kit_kind").toString();
        // Only primary and danger buttons get a cap of their own. Other kinds keep their layout
        // width.
        if (kind == QLatin1String("primary") || kind == QLatin1String("danger")) cap_width(child, BUTTON_MAX);
    }
}

// ---- the hover light of text fields ----

bool Kit::touch_event(const QEvent* event)
{
    if (!event) return false;
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        // Qt or the system can turn touches into mouse events. These carry a source other than
        // "not synthesized" and count as touch here.
        if (mouse->source() != Qt::MouseEventNotSynthesized) return true;
        // Some mouse events are not marked as synthesized but still come from a touch screen,
        // which the device type reveals.
        return mouse->device() && mouse->device()->type() == QInputDevice::DeviceType::TouchScreen;
    }
    default:
        return false;
    }
}

void Kit::_note_pointer(const QEvent* event)
{
    if (!event) return;
    if (touch_event(event)) {
        _touch_pointer = true;
        return;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::HoverMove:
        // Only a real pointer event switches back from touch. Keys, timers, paints and other
        // events leave the last known pointer as it was.
        _touch_pointer = false;
        break;
    default:
        break;
    }
}

void Kit::_watch_fields()
{
    // Without an application the function returns before setting the flag, so a later call can
    // still install the watch.
    if (_fields_watched || !qApp) return;
    _fields_watched = true;
    g_field_watch = new FieldWatch();
    g_field_watch->setParent(qApp);
    qApp->installEventFilter(g_field_watch);
    // The filter only sees events from now on, so fields that already exist are wired here.
    for (QWidget* w : QApplication::allWidgets()) {
        if (is_field(w)) field_hover(w);
    }
}

// Returns true only when this call installed the hook, and false for null or an already wired
// field.
bool Kit::field_hover(QWidget* field)
{
    if (!field || field->property("kit_field_hover").toBool()) return false;
    field->setProperty("kit_field_hover", true);
    new FieldHoverHook(field);
    return true;
}

// Returns whether the field wears its lit box afterwards. Here lit is the box this function made,
// and worn is whatever box now fills the field's normal slot. Comparing the two keeps a box set by
// other code from being removed or replaced.
bool Kit::field_lit(QWidget* field, bool on)
{
    if (!field) return false;
    QObject* lit = held_box(field, "kit_field_lit");
    QObject* worn = held_box(field, "kit_box_normal");
    if (!on || !Pal::new_look() || !editable(field) || phone_sizes() || _touch_pointer) {
        if (lit && worn == lit) field->setProperty("kit_box_normal", QVariant());
        if (lit) {
            // The properties are cleared before the box is released, so no later lookup through
            // them finds a deleted box.
            field->setProperty("kit_field_lit", QVariant());
            lit->deleteLater();
            field->update();
        }
        return false;
    }
    if (lit && worn == lit) return true;
    if (worn) return false;
    // The lit box copies fill, radius, cut and margins from the theme's normal LineEdit box. Only
    // the edge and the glow differ, so the text does not move when the light comes on.
    auto* base = qobject_cast<SurfaceBox*>(KitTheme::of(field)->box("LineEdit", "normal").get());
    if (!base) return false;
    // The lit style is owned by the field.
    auto* box = new SurfaceBox(field);
    box->set_fill(base->fill());
    box->set_edge(Pal::NEW_DIM);
    box->set_radius(base->radius());
    box->set_cut(base->cut());
    box->set_content_margins(base->content_margins());
    QColor g = Pal::PEARL;
    g.setAlphaF(HOVER_GLOW);
    box->set_glow(g);
    box->set_glow_size(8);
    field->setProperty("kit_field_lit", QVariant::fromValue<QObject*>(box));
    field->setProperty("kit_box_normal", QVariant::fromValue<QObject*>(box));
    field->update();
    return true;
}

// ---- help lines and scrolling into view ----

QWidget* Kit::help_line(QWidget* node)
{
    // Visibility is decided at the time of the call: hidden at phone sizes, shown otherwise. Null
    // is handed back unchanged.
    if (!node) return node;
    node->setProperty(HELP_LINE, true);
    node->setVisible(!phone_sizes());
    return node;
}

void Kit::show_whole(QWidget* control)
{
    if (!control || !control->window() || !control->window()->isVisible()) return;
    QPointer<QWidget> guard(control);
    auto& loop = engine::FrameLoop::instance();
    // Scrolling waits for two frames, one nested in the other. The control may be deleted or
    // hidden in the meantime, so both are checked before _scroll_into, which expects a live
    // control.
    loop.next_frame([guard] {
        engine::FrameLoop::instance().next_frame([guard] {
            if (guard && guard->isVisible()) _scroll_into(guard);
        });
    });
}

void Kit::_scroll_into(QWidget* control)
{
    QScrollArea* scroll = nullptr;
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if ((scroll = qobject_cast<QScrollArea*>(w))) break;
    }
    if (!scroll || !scroll->widget()) return;
    QScrollBar* bar = scroll->verticalScrollBar();
    // The position is measured within the scrolled content, not the viewport, so it can be
    // compared directly with the bar's value.
    const int top = control->mapTo(scroll->widget(), QPoint(0, 0)).y();
    const int view = scroll->viewport()->height();
    const int offset = bar->value();
    int to = offset;
    // A control taller than the view cannot fit whole, so its top is shown. One that starts above
    // the view is also brought to the top edge.
    if (control->height() > view || top < offset) {
        to = top;
    } else if (top + control->height() > offset + view) {
        // Scrolls just far enough to show the bottom edge. With a view of 300, an offset of 100
        // and a control 40 high at 380, the bottom is at 420, past 400, so the bar goes to 120. A
        // control already in full view leaves the offset alone.
        to = top + control->height() - view;
    }
    bar->setValue(std::max(0, to));
}
