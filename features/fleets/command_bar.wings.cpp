// CommandBar: the "+ New wing" button, the wing menu of the fleet cards and wing drops.
#include "fleets/command_bar.h"

#include "fleets/fleet_text.h"
#include "fleets/new_wing_button.h"
#include "fleets/ship_rows.h"
#include "fleets/ship_tile.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QBoxLayout>
#include <QCursor>
#include <QMenu>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

// The button is made on the first call, hidden and without a parent; whoever calls has to place it
// in a layout. It is held by a QPointer, so after the button is destroyed the next call builds and
// connects a new one.
NewWingButton* CommandBar::new_wing_button()
{
    if (button_) return button_;
    button_ = new NewWingButton();
    Kit::slim(button_, Pal::LABEL_PX, Pal::INK_600, 8, 8);
    button_->hide();
    connect(button_, &QAbstractButton::clicked, this, [this] {
        const QString slot = next_empty_wing();
        const QStringList ships = new_wing_ships();
        if (slot.isEmpty() || ships.isEmpty()) return;
        // One blank id stops the whole request, so a wing is never set from a partly readable
        // selection.
        for (const QString& id : ships)
            if (id.isEmpty()) return;
        _send(Dict{{"op", "wing_set"}, {"slot", slot}, {"ships", Var(Array(ships.begin(), ships.end()))}});
    });
    connect(button_, &NewWingButton::ship_dropped, this, [this](const QString& id) {
        const QString slot = next_empty_wing();
        int alive = 0;
        for (const Dict& r : _ship_rows())
            if (r.get_bool(QStringLiteral("alive"), true)) ++alive;
        // A drop follows the same rule as the button's enabled state: at least two ships alive. A
        // lone ship stays where it is. When no wing is free the slot is empty and move_to_wing
        // turns it away.
        if (alive >= 2) move_to_wing(id, slot);
    });
    if (have_snap_) _refresh_new_wing();
    return button_;
}

// Wire a card once for its ship: the id is captured by value, and a second call would connect the
// signals again, so one drop would send twice. wired_ keeps a QPointer, so a destroyed card later
// reads as null in wing_anchor.
void CommandBar::wire_card(ShipTile* card, const QString& id)
{
    if (!card) return;
    connect(card, &ShipTile::wing_menu_asked, this, [this, id] { open_wing_menu(id); });
    connect(card, &ShipTile::wing_drop_asked, this, [this](const QString& ship, const QString& slot) { move_to_wing(ship, slot); });
    wired_.insert(id, card);
    card->update();
}

// Returns the lowest free slot: with ships in wings 1 and 3 the answer is "2". A wing that is
// missing, or whose members are not an array, counts as free. An empty string means either no wing
// data or four filled wings, and callers must check for it.
QString CommandBar::next_empty_wing() const
{
    if (!_has_wings()) return QString();
    for (const QString& slot : WING_SLOTS) {
        const Dict w = _wing(slot);
        if (w.empty() || !w.value(QStringLiteral("members")).is_array() || w.get_array(QStringLiteral("members")).isEmpty())
            return slot;
    }
    return QString();
}

// Picked ships win over the selected one: with A and C picked and B selected, the result is A and
// C. Ships that are not alive are passed over in both cases, and a row without the flag counts as
// alive.
QStringList CommandBar::new_wing_ships() const
{
    QStringList picked;
    QString active;
    for (const Dict& r : _ship_rows()) {
        if (!r.get_bool(QStringLiteral("alive"), true)) continue;
        const QString id = FleetText::id_of(r.value(QStringLiteral("id")));
        if (r.get_bool(QStringLiteral("picked"))) picked << id;
        if (active.isEmpty() && r.get_bool(QStringLiteral("selected"))) active = id;
    }
    if (!picked.isEmpty()) return picked;
    if (!active.isEmpty()) return {active};
    return {};
}

void CommandBar::move_to_wing(const QString& ship_id, const QString& slot)
{
    if (!WING_SLOTS.contains(slot) || ship_id.isEmpty()) return;
    // Only ships of this fleet move: an id the snapshot does not list is dropped.
    bool known = false;
    for (const Dict& r : _ship_rows())
        if (FleetText::id_of(r.value(QStringLiteral("id"))) == ship_id) known = true;
    if (!known) return;
    _send(Dict{{"op", "wing_set"}, {"slot", slot}, {"ships", Var(Array{Var(ship_id)})}});
}

void CommandBar::_refresh_new_wing()
{
    if (!button_) return;
    int alive = 0;
    for (const Dict& r : _ship_rows())
        if (r.get_bool(QStringLiteral("alive"), true)) ++alive;
    const QString empty = next_empty_wing();
    // The button shows from one living ship on, but works only from two and with a free wing. In
    // between it stays visible and disabled, and the tooltip gives the reason.
    button_->setVisible(alive >= 1 && _has_wings());
    button_->setEnabled(alive >= 2 && !empty.isEmpty());
    QString effect;
    if (alive < 2) effect = QStringLiteral("waits for a second ship: your only ship stays in the wing it is in.");
    else if (empty.isEmpty())
        effect = QStringLiteral("all four wings hold ships. Move a ship with the wing badge on its card.");
    else {
        const int n = int(new_wing_ships().size());
        effect = QStringLiteral("moves %1 into Wing %2. Shift+click cards to pick more than one; the wing badge on a card "
                                "moves just that ship.")
                     .arg(n > 1 ? QStringLiteral("the %1 picked ships").arg(n) : QStringLiteral("the picked ship"), empty);
    }
    button_->setToolTip(Kit::tip(QStringLiteral("+ New wing"), effect));
    if (QWidget* parent = button_->parentWidget()) {
        if (QLayout* l = parent->layout()) {
            const int at = l->indexOf(button_);
            // Stays under the last fleet card (before the column's closing stretch, if any).
            int last = l->count() - 1;
            if (last >= 0 && !l->itemAt(last)->widget()) --last;
            // Removing the button moves the later items down by one, so inserting at the old index
            // of the last widget lands right behind it. With cards at 0, 1 and 3, the button at 2
            // and a stretch at 4, last is 3; after the removal the last card sits at 2 and the
            // button goes to 3, ahead of the stretch.
            if (at >= 0 && at != last) {
                if (auto* box = qobject_cast<QBoxLayout*>(l)) {
                    box->removeWidget(button_);
                    box->insertWidget(last, button_);
                }
            }
        }
    }
}

void CommandBar::open_wing_menu(const QString& id)
{
    Dict row;
    bool found = false;
    for (const Dict& r : _ship_rows())
        if (FleetText::id_of(r.value(QStringLiteral("id"))) == id) {
            row = r;
            found = true;
            break;
        }
    // The menu is a child of the button, so it cannot open before the button exists and has been
    // placed in a parent.
    if (!found || !button_ || !button_->parentWidget()) return;
    // One menu is reused for every card. Its triggered connection is made only here, because
    // clear() drops the actions but keeps the connection.
    if (!menu_) {
        menu_ = new QMenu(button_);
        menu_->setObjectName(QStringLiteral("WingMenu"));
        // The kit's drawn tick boxes stand in for the menu's own.
        menu_->setStyleSheet(QStringLiteral("QMenu::indicator { width: 0px; height: 0px; }"));
        connect(menu_, &QMenu::triggered, this, [this](QAction* a) { choose_wing(a->data().toInt()); });
    }
    menu_->clear();
    // The actions carry only a wing number, so the ship has to be remembered here for choose_wing.
    menu_ship_ = id;
    const QString own = FleetText::plain(row.get_text(QStringLiteral("custom_name")));
    menu_->addSection(own.isEmpty() ? QStringLiteral("Move this ship to") : QStringLiteral("Move %1 to").arg(own));
    const int mine = ShipRows::wing_rank(row);
    for (const QString& slot : WING_SLOTS) {
        const qint64 n = _wing(slot).get_array(QStringLiteral("members")).size();
        const QString count = n == 0 ? QStringLiteral("new") : QStringLiteral("%1 ship%2").arg(n).arg(n == 1 ? "" : "s");
        QAction* a = menu_->addAction(QStringLiteral("Wing %1 · %2").arg(slot, count));
        a->setData(slot.toInt());
        a->setCheckable(true);
        // The ship's present wing is ticked and disabled, so it can't be chosen again. The labels
        // read "new" for 0 members, "1 ship" for 1 and "3 ships" for 3.
        const bool own_wing = slot.toInt() == mine;
        a->setChecked(own_wing);
        a->setEnabled(!own_wing);
        a->setIcon(QIcon(QPixmap::fromImage(Kit::check_icon(own_wing, own_wing))));
    }
    menu_boxes_ = true;
    menu_->adjustSize();
    const QRect anchor = wing_anchor(id);
    const QPoint at = anchor.isEmpty() ? wing_clear(QCursor::pos()) : wing_spot(anchor);
    menu_->popup(at);
    // popup() may shift the menu to fit the screen, so the position is set again afterwards.
    // Without a badge to hang from, the place popup() settled on is kept and only clamped.
    menu_->move(anchor.isEmpty() ? wing_clear(menu_->pos()) : wing_spot(anchor));
    engine::follow_ticks(menu_link_, true, this, [this](double) { _follow_menu(); });
}

// Runs on each tick while the menu is open, so it stays under the badge when the card moves. Once
// the menu is hidden or gone, the tick link is dropped; open_wing_menu starts it again.
void CommandBar::_follow_menu()
{
    if (!menu_ || !menu_->isVisible() || menu_ship_.isEmpty()) {
        engine::follow_ticks(menu_link_, false, this, {});
        return;
    }
    const QRect anchor = wing_anchor(menu_ship_);
    const QPoint want = anchor.isEmpty() ? wing_clear(menu_->pos()) : wing_spot(anchor);
    if (menu_->pos() != want) menu_->move(want);
}

void CommandBar::choose_wing(int id)
{
    if (id < 1 || id > 4 || menu_ship_.isEmpty()) return;
    move_to_wing(menu_ship_, QString::number(id));
}

// An empty rectangle tells callers there is no badge to hang from: the card was not wired, is
// destroyed or hidden, or has no badge area. Otherwise the badge is given in screen coordinates.
QRect CommandBar::wing_anchor(const QString& id) const
{
    ShipTile* card = wired_.value(id);
    if (!card || !card->isVisible()) return QRect();
    const QRectF b = card->badge_rect();
    if (b.isEmpty()) return QRect();
    return QRect(card->mapToGlobal(b.topLeft().toPoint()), b.size().toSize());
}

// QRect::bottom() is the last row inside the rectangle, so 1 reaches the edge and 2 more leave a
// gap. A badge at top 100 with height 20 has bottom 119 and puts the menu at 122.
QPoint CommandBar::wing_spot(const QRect& anchor) const { return wing_clear(QPoint(anchor.left(), anchor.bottom() + 1 + 2)); }

QPoint CommandBar::wing_clear(const QPoint& at) const
{
    if (!menu_) return at;
    // The view in screen coordinates: the top-level window of the bar.
    const QWidget* top = window();
    const QRect view(top->mapToGlobal(QPoint(0, 0)), top->size());
    const QSize m = menu_->sizeHint();
    // The far edge is applied first and the near edge last, so a menu larger than the window keeps
    // its top left corner in view. In a window 800 wide starting at 0, a menu 200 wide asked for
    // at 700 moves to 600.
    int x = std::max(view.left(), std::min(at.x(), view.right() + 1 - m.width()));
    int y = std::max(view.top(), std::min(at.y(), view.bottom() + 1 - m.height()));
    const QRectF bar = Kit::layout()["bar"];
    if (!bar.isEmpty()) {
        const QRect bar_on_screen(top->mapToGlobal(bar.topLeft().toPoint()), bar.size().toSize());
        // A menu that would cover the bar is lifted to end 4 pixels above it: bar top 500 and menu
        // height 120 give 376. The window's top edge still limits the lift.
        if (QRect(x, y, m.width(), m.height()).intersects(bar_on_screen))
            y = std::max(view.top(), bar_on_screen.top() - 4 - m.height());
    }
    return QPoint(x, y);
}
