/*
 * Builds the bar that picks wings and gives them orders, and keeps its chips in step with the
 * latest snapshot. sync() stores the snapshot and derives pressed states, words, tips and damage
 * flashes from it; a press changes no fleet data here but leaves as wing_asked or order_asked, and
 * a later sync shows the outcome. Gather and Assign take two taps: the first arms a flag, and
 * take_wing() spends it on the next wing chip. The rows have no Qt layout: their item lists are
 * lined up at scale 1 within frame_, then mapped to the bar's scale.
 */
#include "fleets/command_bar.h"

#include "fleets/command_chip.h"
#include "fleets/new_wing_button.h"
#include "fleets/fleet_keys.h"
#include "fleets/fleet_text.h"
#include "engine/frame_loop.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "kit/surface_box.h"
#include "kit/tip_label.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QString DOT = QString(QChar(0x00b7));

// A missing key or a value that is not a dict gives an empty Dict, so nested lookups such as
// _wing's need no check between the steps.
Dict dict_of(const Dict& d, const QString& key)
{
    const Var& v = d.value(key);
    return v.is_dict() ? v.dict() : Dict();
}

QString plural(qint64 n, const char* one, const char* many) { return QLatin1String(n == 1 ? one : many); }

}  // namespace

const QHash<QString, QString>& CommandBar::WING_LETTER()
{
    static const QHash<QString, QString> t{{"0", "Unassigned"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}};
    return t;
}

// Keyed by the order kind a wing carries in the snapshot, which chip_text looks up, and not by the
// action names used for the chips.
const QHash<QString, QString>& CommandBar::ORDER_WORD()
{
    static const QHash<QString, QString> t{
        {"hold", "Hold position"}, {"follow", "Follow"}, {"gather", "Gather"}, {"retreat", "Retreat"}};
    return t;
}

const QHash<QString, QString>& CommandBar::FIRE_WORD()
{
    static const QHash<QString, QString> t{{"engage", "Engage"}, {"hold", "Hold fire"}};
    return t;
}

// The first field names the action, which keys the chip and its shortcut; the third is the kind
// sent in the order. They differ for two entries: "stand" sends "hold", and "regroup" stands for
// "gather".
const QList<CommandBar::Order>& CommandBar::ORDERS()
{
    static const QList<Order> t{
        {"stand", "Hold position", "hold", "The picked wing stays where you left it and fires only on the target you order."},
        {"follow", "Follow", "follow", "The picked wing moves to wherever you move a wing next, one spool behind."},
        {"regroup", "Gather", "gather", "Tap Gather, then another wing: the picked wing spools to it and merges on arrival."},
        {"retreat", "Retreat", "retreat", "The picked wing spools toward Haven hex by hex and berths there."}};
    return t;
}

// The first field serves three ends: the key of the chip in fire_chips_, the stance sent on a
// click, and the value sync compares with the wings' stance.
const QList<CommandBar::Fire>& CommandBar::FIRE()
{
    static const QList<Fire> t{
        {"engage", "Engage",
         "The wing fires only on the target you order with Attack, and keeps after it: a ship that reaches its sector "
         "or loses its lock locks it again."},
        {"hold", "Hold fire",
         "The wing fires only on the target you order with Attack, once: a ship that loses its lock waits for your "
         "next Attack."}};
    return t;
}

// The order in which controls are appended to an item list is the order in which they are placed,
// so a new control belongs in both its row widget and that row's list.
CommandBar::CommandBar(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("CommandBar"));
    auto row = [this](const QString& name) {
        auto* w = new QWidget(this);
        w->setObjectName(name);
        return w;
    };
    wings_row_ = row(QStringLiteral("WingsRow"));
    orders_row_ = row(QStringLiteral("OrdersRow"));
    lower_row_ = row(QStringLiteral("LowerRow"));
    auto section = [](const QString& text, QWidget* parent) {
        TipLabel* l = Kit::caps(text, parent);
        l->setProperty("theme_variation", QStringLiteral("SectionHead"));
        l->setAlignment(Qt::AlignVCenter);
        return l;
    };
    wings_items_.append(section(QStringLiteral("Wings"), wings_row_));
    for (const QString& slot : WING_SLOTS) {
        auto* chip = new CommandChip(QStringLiteral("Wing %1").arg(slot), true, wings_row_);
        chip->setObjectName(QStringLiteral("Wing%1").arg(slot));
        wing_chips_.insert(slot, chip);
        wings_items_.append(chip);
        connect(chip, &CommandChip::pressed_with, this,
                [this, slot](Qt::MouseButton b, Qt::KeyboardModifiers m, bool twice) { _wing_press(slot, b, m, twice); });
        // The chip's own toggle is only a moment's echo; every sync sets it from the selection.
    }
    all_ = new CommandChip(QStringLiteral("All"), true, wings_row_);
    all_->setObjectName(QStringLiteral("AllWings"));
    wings_items_.append(all_);
    // Slot "0" stands for the whole fleet here; the real wing chips use the names in WING_SLOTS.
    connect(all_, &QAbstractButton::clicked, this, [this] { Q_EMIT wing_asked(QStringLiteral("0"), QStringLiteral("select")); });
    assign_ = new CommandChip(QStringLiteral("Assign"), true, wings_row_);
    assign_->setObjectName(QStringLiteral("Assign"));
    assign_->setToolTip(Kit::tip(QStringLiteral("Assign"), QStringLiteral("then tap a wing chip: the picked ships join that wing.")));
    assign_->hide();
    wings_items_.append(assign_);
    // Checking the chip sends nothing yet. It arms the next single left tap on a wing chip, which
    // take_wing turns into the request.
    connect(assign_, &QAbstractButton::toggled, this, [this](bool on) {
        assign_armed_ = on;
        _refresh_target();
    });

    orders_items_.append(section(QStringLiteral("Orders"), orders_row_));
    for (const Order& o : ORDERS()) {
        const QString action = QLatin1String(o.action);
        auto* chip = new CommandChip(QLatin1String(o.word), false, orders_row_);
        chip->setObjectName(QStringLiteral("Order_%1").arg(action));
        order_chips_.insert(action, chip);
        orders_items_.append(chip);
        const QString kind = QLatin1String(o.kind);
        connect(chip, &QAbstractButton::clicked, this, [this, action, kind] {
            // Gather needs a second wing as its target, so its chip just arms the bar; the other
            // orders are complete and go out at once.
            if (action == QLatin1String("regroup")) arm_gather();
            else _send(Dict{{"op", "order"}, {"kind", kind}});
        });
    }
    more_ = new CommandChip(QStringLiteral("More"), true, orders_row_);
    more_->setObjectName(QStringLiteral("More"));
    orders_items_.append(more_);
    // The new line-up comes before the signal, so a listener that asks for the bar's height gets
    // the new one.
    connect(more_, &QAbstractButton::toggled, this, [this](bool on) {
        _arrange();
        Q_EMIT more_toggled(on);
    });
    fire_label_ = section(QStringLiteral("Fire"), orders_row_);
    fire_tag_ = fire_label_;
    fire_tag_->setObjectName(QStringLiteral("FireTag"));
    orders_items_.append(fire_tag_);
    for (const Fire& f : FIRE()) {
        const QString stance = QLatin1String(f.stance);
        auto* chip = new CommandChip(QLatin1String(f.word), true, orders_row_);
        chip->setObjectName(QStringLiteral("Fire_%1").arg(stance));
        chip->setToolTip(Kit::tip(QLatin1String(f.word), QLatin1String(f.effect)));
        fire_chips_.insert(stance, chip);
        orders_items_.append(chip);
        connect(chip, &QAbstractButton::clicked, this, [this, stance, chip] {
            // Qt has already flipped a checkable button when clicked arrives. Flipping it back
            // leaves the chip showing the stance of the last snapshot, not the one just asked for.
            chip->set_pressed(!chip->isChecked());  // the next sync sets the look again
            _send(Dict{{"op", "stance"}, {"stance", stance}});
        });
    }
    one_wing_ = new CommandChip(QStringLiteral("One wing"), true, lower_row_);
    one_wing_->setObjectName(QStringLiteral("OneWing"));
    one_wing_->setToolTip(Kit::tip(QStringLiteral("One wing"),
                                   QStringLiteral("every ship flies in Wing 1. Off, + New wing under the fleet list fills "
                                                  "Wing 2 to Wing 4; making a second wing turns it off.")));
    lower_items_.append(one_wing_);
    connect(one_wing_, &QAbstractButton::toggled, this, [this](bool on) { _send(Dict{{"op", "wing_mode"}, {"one", on}}); });
    target_ = Kit::label(QString(), Pal::LABEL_PX, lower_row_);
    target_->setObjectName(QStringLiteral("TargetLine"));
    // set_armed puts a caller's text here, and plain format keeps any markup in it from being
    // interpreted.
    target_->setTextFormat(Qt::PlainText);
    target_->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Pal::NEW_DIM).name()));
    lower_items_.append(target_);
    for (auto [row, items] : _rows()) {
        // A control that changes its words or shows or hides asks its row for a new line-up.
        row->installEventFilter(this);
        // Labels alone need the filter for painting: chips are given the scale and opacity through
        // set_look.
        for (QWidget* w : *items)
            if (qobject_cast<QLabel*>(w)) w->installEventFilter(this);
    }
    Kit::glass(this);
    _restyle();
    // The chips get their words, with or without a key, before _arrange measures them.
    refresh_keys();
    _arrange();
}

// ---------------------------------------------------------------- looks and arrangement

void CommandBar::_restyle()
{
    const bool bare = Pal::new_look() && !compact_;
    // Remembers which backing was set last, so set_compact can tell when it has to be replaced.
    bare_ = bare;
    if (bare) {
        // No plate of its own on a desktop, but the column glass's translucent backing, so the
        // map's sprites never run through the tags and the target line.
        auto b = Kit::surface(Pal::alpha(Pal::NEW_VOID, 0.55), QColor(0, 0, 0, 0), Kit::SHELL_RADIUS);
        b->margins(14, 6);
        set_box(b);
    } else {
        auto b = Kit::cut_box(Pal::alpha(Pal::NEW_900, Kit::HUD_FILL), Pal::NEW_LINE, Kit::CONTROL_CUT);
        b->margins(14, 6);
        set_box(b);
    }
}

// Outside compact mode the whole bar shows, whatever the hidden More chip's state; in compact mode
// it takes a pressed More.
bool CommandBar::full() const { return !compact_ || more_->isChecked(); }
bool CommandBar::more_pressed() const { return more_->isChecked(); }
void CommandBar::set_more(bool on)
{
    // Goes through setChecked so that the toggled handler arranges the bar and emits more_toggled.
    // Asking for the present state does neither.
    if (more_->isChecked() != on) more_->setChecked(on);
}

void CommandBar::set_compact(bool on)
{
    const bool changed = on != compact_;
    compact_ = on;
    // Checked before the early return, because Pal::new_look() can change while the compact state
    // stays the same.
    if ((Pal::new_look() && !on) != bare_) _restyle();
    if (!changed) return;
    _arrange();
    refresh_keys();
}

// Tests isHidden rather than isVisible: children of a bar that is not on screen yet are not
// visible, but they must still be counted and placed.
QList<QWidget*> CommandBar::_shown(const QList<QWidget*>& items)
{
    QList<QWidget*> out;
    for (QWidget* w : items)
        if (!w->isHidden()) out << w;
    return out;
}

QSize CommandBar::_want(const QWidget* w)
{
    // A control's least size counts (the tap size on a phone); a scaled place is never held up
    // by one, as the bar is scaled only in the layout editor on a desktop.
    QSize s = w->sizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
    // Applied after the cap from the maximum size, so MIN_H wins over a smaller maximum height.
    s.setHeight(std::max(s.height(), MIN_H));
    return s;
}

// Returns the height the controls need at this width. Without a list for the places it just
// measures. height_for and _place both come through here, so the height reported and the line-up
// drawn follow the same rules.
int CommandBar::_line_up(const QList<QWidget*>& items, int width, QList<QRect>* placed)
{
    QList<FlowBox::Cell> cells;
    for (QWidget* w : items)
        cells << FlowBox::Cell{_want(w), w->maximumHeight()};
    return FlowBox::flow(cells, width, GAP, GAP, placed);
}

// Takes and returns sizes at scale 1, margins included; sizeHint applies the scale afterwards.
int CommandBar::height_for(int width) const
{
    const QMargins m = contentsMargins();
    const int inner = std::max(0, width - m.left() - m.right());
    int h = m.top() + m.bottom();
    int rows = 0;
    for (auto [row, items] : _rows()) {
        if (row->isHidden()) continue;
        h += _line_up(_shown(*items), inner, nullptr);
        ++rows;
    }
    // Gaps lie between rows: three visible rows add two, and the floor of 0 stops a bar with no
    // visible row from losing height.
    return h + std::max(0, rows - 1) * GAP;
}

QSize CommandBar::sizeHint() const
{
    // Every row on one line, at the bar's scale.
    const QMargins m = contentsMargins();
    int w = 0;
    for (auto [row, items] : _rows()) {
        if (row->isHidden()) continue;
        int line = 0;
        for (QWidget* c : _shown(*items))
            line += (line ? GAP : 0) + _want(c).width();
        w = std::max(w, line);
    }
    // The margins are added before height_for is asked, because it takes them off again to find
    // the room for the controls.
    w += m.left() + m.right();
    return _scaled(QSize(w, height_for(w)));
}

// Run this after a change of compact_ or of the More chip. Visibility is settled first, then the
// target line's row, and the size last, since the measuring skips hidden rows and controls.
void CommandBar::_arrange()
{
    more_->setVisible(compact_);
    const bool pressed = more_->isChecked();
    more_->setText(compact_ && pressed ? QStringLiteral("Less") : QStringLiteral("More"));
    more_->setToolTip(pressed ? Kit::tip(QStringLiteral("Less"), QStringLiteral("back to the orders alone, so the map shows."))
                              : Kit::tip(QStringLiteral("More"),
                                         QStringLiteral("shows the wing chips, the fire setting and One wing.")));
    const bool whole = full();
    wings_row_->setVisible(whole);
    lower_row_->setVisible(whole);
    fire_tag_->setVisible(whole);
    for (CommandChip* c : fire_chips_) c->setVisible(whole);
    // The target line stands in the lower row, or at the end of the orders row when compact.
    if (whole && target_->parentWidget() != lower_row_) {
        // The list and the parent have to change together. _place works out positions relative to
        // the row that owns the list, so a label listed under another row would land in the wrong
        // spot.
        orders_items_.removeOne(target_);
        target_->setParent(lower_row_);
        lower_items_.append(target_);
        // Qt hides a widget when its parent changes, so it has to be shown again.
        target_->show();
    } else if (!whole && target_->parentWidget() != orders_row_) {
        lower_items_.removeOne(target_);
        target_->setParent(orders_row_);
        orders_items_.append(target_);
        target_->show();
    }
    adjustSize();
    // adjustSize sends no resize event when the size stays the same, yet the set of visible
    // controls may have changed, so the placing is asked for directly.
    _place();
}

void CommandBar::resizeEvent(QResizeEvent* event)
{
    KitPanel::resizeEvent(event);
    // A size given from outside is the size at scale 1; a scaled bar takes it through set_frame.
    if (scale_ == 1.0) frame_ = size();
    _place();
}

void CommandBar::showEvent(QShowEvent* event)
{
    KitPanel::showEvent(event);
    // Chips shown or hidden while the bar was away took no place yet.
    _place();
}

// Rounds up so that no content is clipped. The tiny subtraction absorbs floating-point error: 110
// * 1.1 comes out a hair above 121 and would otherwise become 122.
QSize CommandBar::_scaled(const QSize& size) const
{
    return QSize(int(std::ceil(size.width() * scale_ - 1e-9)), int(std::ceil(size.height() * scale_ - 1e-9)));
}

QRect CommandBar::_scaled(const QRect& r) const
{
    // Edges map one by one, so neighbours stay neighbours.
    auto at = [this](int v) { return int(std::lround(v * scale_)); };
    // The right and bottom edges are scaled as the start of whatever comes next, then moved back
    // by one pixel. At scale 1.25 a control at 0 with width 10 ends at pixel 12, and one that
    // starts at 10 begins at 13.
    return QRect(QPoint(at(r.left()), at(r.top())), QPoint(at(r.left() + r.width()) - 1, at(r.top() + r.height()) - 1));
}

void CommandBar::_place()
{
    // The rows and their controls are lined up at scale 1 in the bar's unscaled frame, then
    // put at their scaled places: the controls paint scaled, so the pointer finds each where
    // it is drawn.
    const QMargins m = contentsMargins();
    const int inner = std::max(0, frame_.width() - m.left() - m.right());
    int y = m.top();
    bool first = true;
    for (auto [row, items] : _rows()) {
        // A hidden row is skipped before the gap is added, so it leaves no empty band.
        if (row->isHidden()) continue;
        const QList<QWidget*> shown = _shown(*items);
        QList<QRect> placed;
        const int h = _line_up(shown, inner, &placed);
        if (!first) y += GAP;
        first = false;
        const QRect at(m.left(), y, inner, h);
        const QRect put = _scaled(at);
        // Geometry is set just where it differs, here and for the controls below, so repeated
        // calls cause no needless resizing or repainting.
        if (row->geometry() != put) row->setGeometry(put);
        for (int i = 0; i < shown.size(); ++i) {
            // Placed within the row: scaled from the bar's origin, then made the row's own.
            const QRect r = _scaled(placed[i].translated(at.topLeft())).translated(-put.topLeft());
            if (shown[i]->geometry() != r) shown[i]->setGeometry(r);
        }
        y += h;
    }
}

void CommandBar::set_frame(const QSize& size)
{
    // Stored before the resize because resizeEvent calls _place, which reads frame_. An unchanged
    // size brings no resize event, so _place is then called directly.
    frame_ = size;
    const QSize want = _scaled(size);
    if (this->size() != want) resize(want);
    else _place();
}

void CommandBar::set_edit_look(double scale, double opacity)
{
    // Clamping comes before the comparison, so going further past a limit already reached changes
    // nothing.
    const double s = clamp_scale(scale), o = clamp_opacity(opacity);
    if (s == scale_ && o == opacity_) return;
    scale_ = s;
    opacity_ = o;
    for (auto [row, items] : _rows())
        for (QWidget* w : *items)
            if (auto* chip = qobject_cast<CommandChip*>(w)) chip->set_look(s, o);
            else w->update();
    // The frame keeps its unscaled size; passing it in again resizes the bar and places its
    // controls at the new scale.
    set_frame(frame_);
}

bool CommandBar::eventFilter(QObject* watched, QEvent* event)
{
    // Qt posts this to a visible parent without a layout when a child's size hint or visibility
    // changes, and it is what makes a row line up again after a chip's new text.
    if (event->type() == QEvent::LayoutRequest) {
        for (auto [row, items] : _rows())
            if (watched == row) _place();
        return KitPanel::eventFilter(watched, event);
    }
    // A word of the bar paints itself, unless the bar is scaled or faded: then it is drawn
    // here at scale 1 through the scaled painter, where its own painting cannot reach.
    if (event->type() != QEvent::Paint || (scale_ == 1.0 && opacity_ == 1.0)) return KitPanel::eventFilter(watched, event);
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label) return KitPanel::eventFilter(watched, event);
    QPainter p(label);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(opacity_);
    p.scale(scale_, scale_);
    p.setFont(label->font());
    // The text is laid out in unscaled units, since the painter scales it up: a label of 150 by 30
    // at scale 1.5 gives a rectangle of 100 by 20.
    const QRect inner =
        QRect(QPoint(0, 0), QSizeF(label->width() / scale_, label->height() / scale_).toSize()).marginsRemoved(label->contentsMargins());
    label->style()->drawItemText(&p, inner, int(label->alignment()), label->palette(), label->isEnabled(), label->text(),
                                 label->foregroundRole());
    // Returning true stops the label's own painting, which would draw the text a second time at
    // full size.
    return true;
}

bool CommandBar::keys_hidden() { return Platform::fingers_first() || Kit::phone(); }

// For slot 1 and a short key "K" the result is "K·Wing 1"; when keys are hidden or the wing has
// none it is plain "Wing 1".
QString CommandBar::_wing_key_text(const QString& slot) const
{
    const QString k = keys_hidden() ? QString() : FleetKeys::short_key(QStringLiteral("wing_") + slot);
    return k.isEmpty() ? QStringLiteral("Wing %1").arg(slot) : QStringLiteral("%1%2Wing %3").arg(k, DOT, slot);
}

QString CommandBar::_wing_base_tip(const QString& slot) const
{
    QString label = FleetKeys::label(QStringLiteral("wing_") + slot);
    if (label.isEmpty()) label = QStringLiteral("Unbound");
    // Both values go into one arg call, which fills the repeated key marker in both places and
    // does not search the inserted key name for markers.
    return QStringLiteral("%1 picks Wing %2: a tap on a hex then moves it as one piece, and orders and the fire setting "
                          "reach it alone. Shift adds it, double-tap shows its sector, Ctrl+%1 or a right click puts "
                          "the picked ships in it.")
        .arg(label, slot);
}

void CommandBar::refresh_keys()
{
    for (const Order& o : ORDERS()) {
        const QString action = QLatin1String(o.action);
        CommandChip* chip = order_chips_.value(action);
        const QString k = keys_hidden() ? QString() : FleetKeys::short_key(action);
        chip->setText(k.isEmpty() ? QLatin1String(o.word) : k + DOT + QLatin1String(o.word));
        const QString label = FleetKeys::label(action);
        chip->setToolTip(label.isEmpty() ? QLatin1String(o.tip) : QStringLiteral("%1. %2").arg(label, QLatin1String(o.tip)));
        // The new text may have another width; this asks the row for a new line-up.
        chip->updateGeometry();
    }
    const QString ak = keys_hidden() ? QString() : FleetKeys::short_key(QStringLiteral("wing_main"));
    all_->setText(ak.isEmpty() ? QStringLiteral("All") : ak + DOT + QStringLiteral("All"));
    QString al = FleetKeys::label(QStringLiteral("wing_main"));
    if (al.isEmpty()) al = QStringLiteral("Unbound");
    all_->setToolTip(Kit::tip(QStringLiteral("All"),
                              QStringLiteral("picks every wing: a tap on a hex moves them all, and orders reach every wing (%1).").arg(al)));
    for (const QString& slot : WING_SLOTS) {
        CommandChip* chip = wing_chips_.value(slot);
        chip->setText((slot == viewing_ ? QStringLiteral("Viewing ") : QString()) + _wing_key_text(slot));
        chip->updateGeometry();
    }
    // The wing tips name keys too, but sync is what composes them, so it runs again on the stored
    // snapshot once there is one.
    if (have_snap_) sync(snap_);
}

// ---------------------------------------------------------------- sync

Dict CommandBar::_wing(const QString& slot) const
{
    return dict_of(dict_of(dict_of(snap_, QStringLiteral("fleet")), QStringLiteral("wings")), slot);
}

bool CommandBar::_has_wings() const
{
    const Var& w = dict_of(snap_, QStringLiteral("fleet")).value(QStringLiteral("wings"));
    return w.is_dict() && !w.dict().empty();
}

QList<Dict> CommandBar::_ship_rows() const
{
    QList<Dict> rows;
    for (const Var& v : snap_.get_array(QStringLiteral("ships")))
        if (v.is_dict()) rows << v.dict();
    return rows;
}

// An empty list means that no wing is singled out, and sync and target_text then take in all the
// slots.
QStringList CommandBar::selected_wings() const
{
    if (!_has_wings()) return {};
    const Var& sel = dict_of(snap_, QStringLiteral("fleet")).value(QStringLiteral("wing_sel"));
    if (!sel.is_array()) return {};
    QStringList out;
    for (const Var& s : sel.array()) {
        const QString t = s.is_text() ? s.text() : FleetText::id_of(s);
        if (!t.isEmpty()) out << t;
    }
    return out;
}

// A wing with 3 ships present, order "follow", hull 0.5 and 2 hostiles reads "Wing 1 · 3 ships ·
// Follow · 50% · !2". The hull is a share of 1, and an order without a word of its own reads as
// Hold position.
QString CommandBar::chip_text(const QString& slot, const Dict& wing)
{
    const qint64 present = wing.get_int(QStringLiteral("present"));
    QString t = QStringLiteral("Wing %1 · %2 %3").arg(slot).arg(present).arg(plural(present, "ship", "ships"));
    t += QStringLiteral(" · ") + ORDER_WORD().value(wing.get_text(QStringLiteral("order")), QStringLiteral("Hold position"));
    t += QStringLiteral(" · %1%").arg(qRound(wing.get_float(QStringLiteral("hull")) * 100));
    if (wing.get_int(QStringLiteral("hostiles")) > 0) t += QStringLiteral(" · !%1").arg(wing.get_int(QStringLiteral("hostiles")));
    if (!FleetText::id_of(wing.value(QStringLiteral("focus"))).isEmpty()) t += QStringLiteral(" · aim");
    if (wing.get_bool(QStringLiteral("spooling"))) t += QStringLiteral(" · SPOOLING");
    if (wing.get_int(QStringLiteral("held")) > 0) t += QStringLiteral(" · HELD");
    return t;
}

double CommandBar::flash_share(double clock, bool still) { return still ? 0.5 : 0.5 + 0.5 * std::sin(clock * 14); }

void CommandBar::sync(const Dict& snap)
{
    // Stored first because _wing, selected_wings and _ship_rows read snap_. sync also runs again
    // on the same snapshot after a change of keys or view, so nothing below may count on the data
    // being new.
    snap_ = snap;
    have_snap_ = true;
    reduced_ = snap.get_bool(QStringLiteral("reduced_flash"));
    const Dict fleet = dict_of(snap, QStringLiteral("fleet"));
    const bool one = fleet.get_bool(QStringLiteral("one_wing"));
    {
        // The toggled handler sends a wing_mode order. Without the block, taking over the
        // snapshot's value would send that value back as a command.
        const bool b = one_wing_->blockSignals(true);
        one_wing_->setChecked(one);
        one_wing_->blockSignals(b);
    }
    const QStringList sel = selected_wings();
    // Fire chips.
    QSet<QString> stances;
    // Wings without members have no say, and a missing stance counts as engage.
    for (const QString& slot : sel.isEmpty() ? WING_SLOTS : sel) {
        const Dict w = _wing(slot);
        if (w.empty() || w.get_array(QStringLiteral("members")).isEmpty()) continue;
        stances.insert(w.get_text(QStringLiteral("stance"), QStringLiteral("engage")));
    }
    // A chip lights up when the wings counted share its stance. One wing on engage and one on hold
    // leave both chips dark, and the label turns to "Fire≠".
    for (auto it = fire_chips_.begin(); it != fire_chips_.end(); ++it)
        it.value()->set_pressed(stances.size() == 1 && *stances.begin() == it.key());
    if (stances.size() > 1) {
        fire_tag_->setText(QStringLiteral("Fire≠"));
        fire_tag_->setToolTip(QStringLiteral("The picked wings differ. A fire chip sets them all."));
    } else {
        fire_tag_->setText(QStringLiteral("Fire"));
        fire_tag_->setToolTip(QString());
    }
    // With one wing for the whole fleet, picking Wing 1 amounts to picking everything, so All
    // lights up for that too.
    all_->set_pressed(sel.isEmpty() || (one && sel == QStringList{QStringLiteral("1")}));
    int picked = 0;
    for (const Dict& r : _ship_rows())
        if (r.get_bool(QStringLiteral("picked"))) ++picked;
    const bool assign_shows = picked > 0 && !one;
    assign_->setVisible(assign_shows);
    // An armed Assign must not outlive its chip, or the next tap on a wing would still ask to
    // assign after the chip is gone.
    if (!assign_shows && assign_armed_) {
        assign_armed_ = false;
        assign_->set_pressed(false);
    }
    for (const QString& slot : WING_SLOTS) {
        CommandChip* chip = wing_chips_.value(slot);
        chip->setVisible(!one || slot == QLatin1String("1"));
        chip->setText((slot == viewing_ ? QStringLiteral("Viewing ") : QString()) + _wing_key_text(slot));
        chip->set_pressed(sel.contains(slot));
        const Dict w = _wing(slot);
        const bool members = !w.get_array(QStringLiteral("members")).isEmpty();
        // Setting a dynamic property does not repaint a widget, so the chip is updated by hand,
        // and just when the value flips. A property not set yet reads as false, meaning not empty.
        if (chip->property("empty_wing").toBool() != !members) {
            chip->setProperty("empty_wing", !members);
            chip->update();
        }
        chip->setEnabled(true);
        if (!members) {
            chip->setToolTip(_wing_base_tip(slot) +
                             QStringLiteral(" It is empty: pick a ship and press + New wing under the fleet list."));
            // Forgetting the old hull lets a refilled wing start afresh: its first snapshot is
            // recorded without being compared, so it cannot flash.
            seen_.remove(slot);
            continue;
        }
        // White means no tint. A chip that is flashing is left alone, since its colour belongs to
        // _tick until the flash ends.
        if (!flashes_.contains(slot)) chip->set_tint(QColor(255, 255, 255));
        QString tip = chip_text(slot, w) + QStringLiteral(". ") + _wing_base_tip(slot);
        tip += QStringLiteral(" Fire: %1.").arg(w.get_text(QStringLiteral("stance")) == QLatin1String("hold")
                                                     ? QStringLiteral("Hold fire")
                                                     : QStringLiteral("Engage"));
        const qint64 hostiles = w.get_int(QStringLiteral("hostiles"));
        if (hostiles > 0) tip += QStringLiteral(" %1 hostile%2 in its sector.").arg(hostiles).arg(hostiles == 1 ? "" : "s");
        const qint64 held = w.get_int(QStringLiteral("held"));
        if (held > 0) tip += QStringLiteral(" %1 held by a Grapple.").arg(held);
        if (slot == viewing_) tip += QStringLiteral(" You are viewing this wing's sector; Esc or F5 returns.");
        chip->setToolTip(tip);
        const double hull = w.get_float(QStringLiteral("hull"));
        if (seen_.contains(slot)) {
            const Seen s = seen_.value(slot);
            // A fall of more than 0.4 points of hull percentage or one more held ship starts a
            // flash: 0.80 to 0.79 does, 0.80 to 0.797 does not. The comparison is with the
            // previous sync, so several smaller losses do not add up, and a new hit restarts the
            // full time.
            if (s.hull - hull > 0.004 || held > s.held) {
                flashes_.insert(slot, FLASH_SECONDS);
                engine::follow_ticks(flash_link_, true, this, [this](double d) { _tick(d); });
            }
        }
        seen_.insert(slot, Seen{hull, held});
    }
    // A text from set_armed lasts until the next sync; an armed Gather is not touched by this.
    armed_text_set_ = false;
    _refresh_target();
    _refresh_new_wing();
}

void CommandBar::_tick(double delta)
{
    // One clock serves all flashing chips, so they pulse together.
    flash_clock_ += delta;
    const bool still = reduced_ || Kit::_still_ui();
    // Entries are erased while looping, so the iterator moves on either through erase or through
    // the increment at the end, not both.
    for (auto it = flashes_.begin(); it != flashes_.end();) {
        CommandChip* chip = wing_chips_.value(it.key());
        it.value() -= delta;
        if (!chip) {
            it = flashes_.erase(it);
            continue;
        }
        if (it.value() <= 0.0) {
            chip->set_tint(QColor(255, 255, 255));
            it = flashes_.erase(it);
            continue;
        }
        const double s = flash_share(flash_clock_, still);
        const QColor warn = Pal::WARN;
        // Blends from white at share 0 to the warning colour at share 1. A channel of 0.4 at share
        // 0.5 becomes 1 + (0.4 - 1) * 0.5 = 0.7.
        chip->set_tint(QColor::fromRgbF(1 + (warn.redF() - 1) * s, 1 + (warn.greenF() - 1) * s, 1 + (warn.blueF() - 1) * s));
        ++it;
    }
    // The tick link is dropped with the last flash, so an idle bar does no work per frame; sync
    // takes it up again when a wing is hit.
    if (flashes_.isEmpty()) engine::follow_ticks(flash_link_, false, this, {});
}

// ---------------------------------------------------------------- target line and armed states

QString CommandBar::target_text() const
{
    int picked = 0;
    for (const Dict& r : _ship_rows())
        if (r.get_bool(QStringLiteral("picked"))) ++picked;
    // Picked ships come before wings: with any picked, the wing selection is not mentioned.
    if (picked > 0) return QStringLiteral("%1 picked").arg(picked);
    const QStringList sel = selected_wings();
    qint64 sum = 0;
    // Two selected wings with 3 ships and 1 ship present read "2 wings: 4 ships"; with none
    // selected the sum runs over all the slots.
    for (const QString& slot : sel.isEmpty() ? WING_SLOTS : sel) sum += _wing(slot).get_int(QStringLiteral("present"));
    const QString who = sel.isEmpty()       ? QStringLiteral("All wings")
                        : sel.size() == 1 ? QStringLiteral("Wing %1").arg(sel.first())
                                          : QStringLiteral("%1 wings").arg(sel.size());
    return QStringLiteral("%1: %2 ship%3").arg(who).arg(sum).arg(sum == 1 ? "" : "s");
}

void CommandBar::_refresh_target()
{
    QString t;
    // The order of the tests is the order of rank: Gather, Assign, a text from set_armed, then the
    // selection. Before the first snapshot, with nothing armed, the line is empty.
    if (gather_armed_) t = QStringLiteral("Gather: tap the wing to gather on. Esc cancels.");
    else if (assign_armed_) t = QStringLiteral("Assign: tap the wing for the picked ships.");
    else if (armed_text_set_) t = armed_text_;
    else if (have_snap_) t = QStringLiteral("→ ") + target_text();
    // An unchanged text is not set again, which spares the row a repaint and a new line-up on each
    // sync.
    if (target_->text() != t) target_->setText(t);
}

void CommandBar::set_armed(const QString& text)
{
    // The text is stored even while Gather or Assign holds the line. It appears once they are
    // done, unless a sync has cleared it by then.
    armed_text_ = text;
    armed_text_set_ = !text.isEmpty();
    if (!gather_armed_ && !assign_armed_) {
        if (!text.isEmpty()) target_->setText(text);
        else _refresh_target();
    }
}

void CommandBar::arm_gather()
{
    gather_armed_ = true;
    if (assign_armed_) {
        assign_armed_ = false;
        assign_->set_pressed(false);
    }
    // The second tap needs a wing chip, and a compact bar hides those until More is pressed.
    if (compact_ && !more_->isChecked()) more_->setChecked(true);
    _refresh_target();
}

// Reports whether Gather or Assign was armed, so a caller can tell a real cancel from a call that
// had nothing to end. A text from set_armed is kept and may show again.
bool CommandBar::disarm()
{
    const bool was = gather_armed_ || assign_armed_;
    gather_armed_ = assign_armed_ = false;
    assign_->set_pressed(false);
    _refresh_target();
    return was;
}

// Returns true when an armed state used up the tap, in which case the caller must not treat it as
// a selection as well.
bool CommandBar::take_wing(const QString& slot)
{
    if (gather_armed_) {
        // Cleared before the order goes out, so code that runs in answer to the signal finds the
        // bar disarmed and one tap cannot gather twice.
        gather_armed_ = false;
        _send(Dict{{"op", "order"}, {"kind", "gather"}, {"target", slot}});
        _refresh_target();
        return true;
    }
    if (assign_armed_) {
        assign_armed_ = false;
        assign_->set_pressed(false);
        _refresh_target();
        Q_EMIT wing_asked(slot, QStringLiteral("assign"));
        return true;
    }
    return false;
}

void CommandBar::set_view(const QString& slot)
{
    viewing_ = slot;
    // The viewed slot appears in the tips as well as in the words, so a full sync is needed;
    // without a snapshot the words alone are set.
    if (have_snap_) sync(snap_);
    else
        for (const QString& s : WING_SLOTS)
            wing_chips_.value(s)->setText((s == viewing_ ? QStringLiteral("Viewing ") : QString()) + _wing_key_text(s));
}

void CommandBar::_wing_press(const QString& slot, Qt::MouseButton button, Qt::KeyboardModifiers mods, bool twice)
{
    // An armed state takes a single left tap before the modifiers are looked at, so even Ctrl or
    // Shift then names the target wing. A double tap or a right click passes by and leaves the
    // state armed.
    if (button == Qt::LeftButton && !twice && take_wing(slot)) return;
    if (button == Qt::RightButton || (mods & Qt::ControlModifier)) {
        Q_EMIT wing_asked(slot, QStringLiteral("assign"));
        return;
    }
    // Other buttons, such as the middle one, do nothing unless Ctrl was held, which the test above
    // has already handled.
    if (button != Qt::LeftButton) return;
    if (twice) {
        Q_EMIT wing_asked(slot, QStringLiteral("view"));
        return;
    }
    Q_EMIT wing_asked(slot, (mods & Qt::ShiftModifier) ? QStringLiteral("add") : QStringLiteral("select"));
}

void CommandBar::_send(const Dict& op) { Q_EMIT order_asked(op); }
