/*
 * Builds and runs the fleet part of the HUD: station strip, one card per own ship, command bar,
 * new-wing button and own-ship strip. build() creates the widgets and must come first; sync() then
 * brings cards and bar in line with the snapshot, and tick() looks after the strip. Clicks and
 * wing keys become op dictionaries sent through FleetSide, so ship and wing state changes on
 * screen when a snapshot or a pending choice shows it. The viewed wing is the exception: it lives
 * in RootCore and is set here directly, together with the camera.
 */
#include "main/fleets/fleet_hud.h"

#include "hud/ship_choice.h"

#include "fleets/command_bar.h"
#include "fleets/constabulary.h"
#include "fleets/fleet_text.h"
#include "fleets/new_wing_button.h"
#include "fleets/ship_rows.h"
#include "fleets/ship_strip.h"
#include "fleets/ship_tile.h"
#include "engine/event_watch.h"
#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "main/fleets/fleet_screens.h"
#include "main/fleets/fleet_side.h"
#include "hud/hud_layer.h"
#include "login/landing.h"
#include "main/core/root_core.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Null when there is no box or its layout isn't a QVBoxLayout; callers have to check.
QVBoxLayout* column_of(QWidget* box) { return box ? qobject_cast<QVBoxLayout*>(box->layout()) : nullptr; }

}  // namespace

FleetHud::FleetHud(FleetSide& hud) : hud_(hud) {}

FleetHud::~FleetHud()
{
    // The cards' hooks read this HUD and its root node; they go with them.
    ShipTile::view_wing_of = {};
    ShipTile::active_cell_of = {};
    ShipTile::touch_active = {};
}

void FleetHud::build(QWidget* layer)
{
    RootCore& root = hud_.root();
    ShipTile::view_wing_of = [this] { return view_wing(); };
    ShipTile::active_cell_of = [&root](QPoint* out) {
        const Array c = ShipRows::active_ship(root.snap).get_array(QStringLiteral("cell"));
        // On false the caller's point is left as it was.
        if (c.size() < 2 || !c[0].is_number() || !c[1].is_number()) return false;
        *out = QPoint(int(c[0].to_int()), int(c[1].to_int()));
        return true;
    };
    ShipTile::touch_active = [&root] { return root.touch_built; };
    QVBoxLayout* column = column_of(hud_.ship_box());
    // The station strip: the first child of the fleet column, shown while at the station.
    station_ = new ShipTile(hud_.ship_box());
    station_->setObjectName(QStringLiteral("StationStrip"));
    station_->hide();
    if (column) column->insertWidget(0, station_);
    // With layer as the context object, the connection ends when the layer is destroyed.
    QObject::connect(station_, &ShipTile::chosen, layer, [this] {
        hud_.open(QStringLiteral("fitting"), Dict{{"fresh", true}});
    });
    // The command bar over the dock.
    bar_ = new CommandBar(layer);
    hud_.set_command_bar(bar_);
    hud_.add_hint_target(QStringLiteral("command_bar"), bar_);
    // The bar's signals go through the HUD's panel wiring.
    QObject::connect(bar_, &CommandBar::order_asked, layer, [this](const Dict& op) {
        hud_.wire(QStringLiteral("command_bar"), QStringLiteral("order_asked"), Dict{{"op", Var(op)}});
    });
    QObject::connect(bar_, &CommandBar::wing_asked, layer, [this](const QString& slot, const QString& mode) {
        hud_.wire(QStringLiteral("command_bar"), QStringLiteral("wing_asked"), Dict{{"slot", slot}, {"mode", mode}});
    });
    QObject::connect(bar_, &CommandBar::more_toggled, layer, [this](bool) {
        hud_.wire(QStringLiteral("command_bar"), QStringLiteral("more_toggled"), {});
        hud_.repin(bar_);
    });
    bar_->installEventFilter(new engine::EventWatch(bar_, [this](QObject* o, QEvent* e) {
        if (o == bar_ && e->type() == QEvent::Resize)
            hud_.wire(QStringLiteral("command_bar"), QStringLiteral("min_size_changed"), {});
        return false;
    }));
    bar_->set_compact(hud_.rects().phone);
    hud_.pin(bar_, [this](const Kit::Rects& r) {
        if (bar_) bar_->set_compact(r.phone);
        const QRectF c = r["command"];
        const double hh = bar_ ? bar_->height_for(int(c.width())) : 0;
        // The bar takes its size at scale 1 itself; the pin only moves it (the layout editor
        // may then move and scale it again).
        if (bar_) bar_->set_frame(QSizeF(c.width(), hh).toSize());
        // Above the powers bar when that stands higher (a row wrapped in the opened tray).
        double bottom = c.bottom();
        // A visible tray may push the bar up but never down, since the smaller of the two bottoms
        // is taken.
        if (QWidget* tray = hud_.powers_bar(); tray && !tray->isHidden())
            bottom = std::min(bottom, tray->y() - Kit::EDGE);
        return QRectF(c.x(), bottom - hh, 0, 0);
    });
    // The tray grows and shrinks as it opens and folds: the bar follows its top.
    if (QWidget* tray = hud_.powers_bar()) {
        struct TrayWatch : QObject {
            FleetHud* fleets;
            TrayWatch(QObject* parent, FleetHud* f) : QObject(parent), fleets(f) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                // The filter watches and returns false, so the tray still handles its own events.
                // Being a child of bar_, it goes away with the bar.
                const QEvent::Type t = e->type();
                if (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show || t == QEvent::Hide)
                    fleets->repin_command_bar();
                return false;
            }
        };
        tray->installEventFilter(new TrayWatch(bar_, this));
    }
    bar_->hide();
    // The new-wing button: the last item of the fleet card list.
    NewWingButton* button = bar_->new_wing_button();
    button->setParent(hud_.ship_box());
    // Goes in ahead of the item that is last in the column at this point, which therefore stays
    // last.
    if (column) column->insertWidget(column->count() - 1, button);
    hud_.add_hint_target(QStringLiteral("new_wing"), button);
    button->installEventFilter(new engine::EventWatch(button, [this](QObject*, QEvent* e) {
        // These two events follow the button's own show and hide even while its parent is hidden,
        // when plain Show and Hide wouldn't arrive.
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)
            hud_.wire(QStringLiteral("command_bar"), QStringLiteral("new_wing_visibility"), {});
        return false;
    }));
    // The own-ship strip beside the rail.
    strip_ = ShipStrip::make(layer);
    QObject::connect(strip_, &ShipStrip::picked, layer, [this](const QString& id) { on_select(id); });
    // The stored fleets sheet and the inspect sheet.
    screens_ = std::make_unique<FleetScreens>(hud_, *this);
    screens_->build(layer);
}

void FleetHud::repin_command_bar()
{
    if (bar_) hud_.repin(bar_);
}

QList<ShipTile*> FleetHud::cards() const
{
    QList<ShipTile*> out;
    for (const auto& c : cards_)
        if (c) out << c;
    return out;
}

bool FleetHud::_send(const Dict& op) { return hud_.send(op); }

ShipTile* FleetHud::_make_card(const QString& id)
{
    // The handlers below capture the id, so a card belongs to one ship for life and sync() makes a
    // new card rather than hand an old one to another ship.
    auto* card = new ShipTile(hud_.ship_box());
    card->setObjectName(QStringLiteral("FleetCard"));
    QObject::connect(card, &ShipTile::chosen, card, [this, id] { on_select(id); });
    QObject::connect(card, &ShipTile::picked, card, [this, id] { on_pick(id); });
    QObject::connect(card, &ShipTile::beacon_asked, card, [this, id] { on_beacon(id); });
    QObject::connect(card, &ShipTile::menu_asked, card, [this, id] { hud_.card_menu(id); });
    if (bar_) bar_->wire_card(card, id);
    cards_.insert(id, card);
    // Shown until the arrangement folds its wing away.
    card->show();
    return card;
}

void FleetHud::sync()
{
    if (screens_) screens_->sync();
    RootCore& root = hud_.root();
    // The picks and the wing selection as the player asked them, until the snapshot shows them.
    const Dict snap = hud_.pending_choice().overlay(root.snap);
    QVBoxLayout* column = column_of(hud_.ship_box());
    if (!column) return;
    // The station strip.
    if (station_) {
        const Dict st = snap.get_dict(QStringLiteral("station"));
        // Being docked counts as being at the station even if the station entry doesn't say so.
        const bool here = st.get_bool(QStringLiteral("here")) || snap.get_bool(QStringLiteral("docked"));
        station_->setVisible(here && root.logged());
        if (here) {
            Var cell = st.value(QStringLiteral("cell"));
            if (!cell.is_array()) cell = Var(Array{Var(8), Var(8)});
            station_->set_tile(Dict{{"name", FleetText::plain(st.get_text(QStringLiteral("name"), QStringLiteral("Haven")))},
                                    {"station", true},
                                    {"cell", cell}},
                               true, false);
        }
    }
    // The fleet cards, one per ship id, in wing order after the strips.
    const Array rows = ShipRows::wing_order(ShipRows::derive_ships(snap));
    const bool reduced = snap.get_bool(QStringLiteral("reduced_flash"));
    QSet<QString> ids;
    int place = 1;  // after the station strip
    for (const Var& v : rows) {
        const Dict row = v.to_dict();
        const QString id = FleetText::id_of(row.value(QStringLiteral("id")));
        // Rows without an id are skipped and a repeated id keeps its first row; otherwise one card
        // would be moved and counted twice in the same pass.
        if (id.isEmpty() || ids.contains(id)) continue;
        ids.insert(id);
        ShipTile* card = cards_.value(id);
        if (!card) card = _make_card(id);
        card->set_reduced_flash(reduced);
        card->set_compact(hud_.rects().phone);
        // A card moves just when it stands in the wrong place. With the column at station, B, A
        // and the order A, B, card A is taken from 2 to 1, which leaves B at 2, already right.
        if (column->indexOf(card) != place) {
            column->removeWidget(card);
            column->insertWidget(place, card);
        }
        ++place;
        card->set_tile(row, true, row.get_bool(QStringLiteral("selected")));
    }
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (!ids.contains(it.key()) || !it.value()) {
            // deleteLater lets a card finish a signal it may still be sending when its ship drops
            // out of the snapshot.
            if (it.value()) it.value()->deleteLater();
            it = cards_.erase(it);
        } else ++it;
    }
    ShipTile::queue_arrange(hud_.ship_box());
    if (bar_) {
        bar_->sync(snap);
        // The bar's content may have changed its height, so it is pinned again after its sync, and
        // the fleet list after the bar.
        hud_.repin(bar_);
        if (hud_.fleet_scroll()) hud_.repin(hud_.fleet_scroll());
    }
}

// Besides working out the list's rectangle, this moves the new-wing button: into the ship column
// on a desktop layout, into the footer on a phone. Without footer, button or column the plain box
// is returned and nothing moves.
QRectF FleetHud::fleet_list_rect(const Kit::Rects& r)
{
    const QRectF box = r["fleet_box"];
    QWidget* foot = hud_.wing_foot();
    NewWingButton* button = bar_ ? bar_->new_wing_button() : nullptr;
    QVBoxLayout* column = column_of(hud_.ship_box());
    if (!foot || !button || !column) return box;
    if (!r.phone) {
        if (button->parentWidget() != hud_.ship_box()) {
            // Qt hides a widget when its parent changes, so the button's own state is read before
            // and put back after. isHidden() is used because isVisible() would also be false when
            // merely the parent is hidden.
            const bool shown = !button->isHidden();
            button->setParent(hud_.ship_box());
            column->insertWidget(column->count() - 1, button);
            button->setVisible(shown);
        }
        if (!foot->isHidden()) foot->hide();
        return box;
    }
    if (button->parentWidget() != foot) {
        const bool shown = !button->isHidden();
        column->removeWidget(button);
        button->setParent(foot);
        button->setVisible(shown);
        foot->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    const bool shows = !button->isHidden();
    // The footer follows the button; the comparison is true when the two disagree, so nothing is
    // set when they already match.
    if (foot->isHidden() == shows) foot->setVisible(shows);
    if (!shows) return box;
    button->adjustSize();
    const int h = std::max({button->height(), button->sizeHint().height(), button->minimumHeight()});
    // The footer stands above the hold box: the list gives up the room.
    QRectF list = box;
    // Leaves one gap between list and footer and one between footer and hold box. If the gap were
    // 4, a hold top of 600 and a height of 40 would put the list's bottom at 552 and the footer
    // from 556 to 596. The list can shrink to nothing but not turn inside out.
    if (const QRectF hold = r["hold"]; !hold.isEmpty() && list.bottom() + WING_FOOT_GAP + h > hold.top() - WING_FOOT_GAP)
        list.setBottom(std::max(list.top(), hold.top() - 2 * WING_FOOT_GAP - h));
    const QRect at(int(list.x()), int(list.bottom()) + WING_FOOT_GAP, int(list.width()), h);
    // Setting just a changed geometry keeps repeated calls with the same rectangles from touching
    // the footer.
    if (foot->geometry() != at) foot->setGeometry(at);
    if (button->pos() != QPoint(0, 0)) button->move(0, 0);
    return list;
}

void FleetHud::tick()
{
    if (!strip_) return;
    RootCore& root = hud_.root();
    const Kit::Rects& r = hud_.rects();
    const bool shell = Pal::new_look() && root.logged() && !r.phone && !(hud_.landing() && hud_.landing()->isVisible());
    // strip_wanted, when set, replaces the test for an open centre, but the shell conditions above
    // still apply.
    const bool wanted = shell && (strip_wanted ? strip_wanted() : hud_.centre_open());
    if (strip_->isVisible() != wanted) strip_->setVisible(wanted);
    // A hidden strip isn't fitted or synced; it catches up in the same tick that shows it again.
    if (!wanted) return;
    QRectF at = r["strip"];
    if (at.width() <= 0) at.setWidth(ShipStrip::STRIP_W);
    strip_->fit(at);
    strip_->sync(root.snap.get_array(QStringLiteral("ships")));
}

// ---------------------------------------------------------------- handlers

void FleetHud::on_select(const QString& id)
{
    if (id.isEmpty()) return;
    _send(Dict{{"op", "take"}, {"ship", id}});
}

void FleetHud::on_pick(const QString& id)
{
    // Built on what was asked and not yet shown, so two quick taps keep both.
    _send(ShipChoice::pick(hud_.pending_choice().overlay(hud_.root().snap), id));
}

void FleetHud::on_beacon(const QString& id) { hud_.beacon_card(Var(id)); }

void FleetHud::on_wing(const QString& slot, const QString& mode)
{
    // Slot "0" also ends a wing view and brings the camera back to the active ship.
    if (slot == QLatin1String("0")) {
        _send(Dict{{"op", "wing_select"}, {"slot", "0"}});
        return_view();
        return;
    }
    if (mode == QLatin1String("assign")) _send(Dict{{"op", "wing_set"}, {"slot", slot}});
    else if (mode == QLatin1String("add")) _send(Dict{{"op", "wing_select"}, {"slot", slot}, {"add", true}});
    else if (mode == QLatin1String("view")) {
        // The order goes out first, but view_wing_of() judges by the snapshot at hand, not by the
        // answer to this order.
        _send(Dict{{"op", "wing_select"}, {"slot", slot}});
        view_wing_of(slot);
    } else _send(Dict{{"op", "wing_select"}, {"slot", slot}});
}

void FleetHud::on_wing_key(int number, bool shift, bool ctrl)
{
    // Key 5 stands for slot "0" and is dealt with before the bar is asked.
    if (number == 5) {
        on_wing(QStringLiteral("0"), QStringLiteral("select"));
        return;
    }
    const QString slot = QString::number(number);
    // The bar gets the first chance at the key; if it takes it, no order is sent from here and the
    // press isn't noted for the double tap.
    if (bar_ && bar_->take_wing(slot)) return;
    const qint64 now = engine::now_msec();
    // Ctrl wins over shift, and both over the double tap. Key 2 at 1000 ms and again at 1300 views
    // the wing; a second press at 1400 is no longer under 400 ms and selects again.
    if (ctrl) on_wing(slot, QStringLiteral("assign"));
    else if (shift) on_wing(slot, QStringLiteral("add"));
    else if (last_wing_key_ == number && now - last_wing_key_ms_ < 400) on_wing(slot, QStringLiteral("view"));
    else on_wing(slot, QStringLiteral("select"));
    last_wing_key_ = number;
    last_wing_key_ms_ = now;
}

QString FleetHud::view_wing() const { return hud_.root().view_wing; }

void FleetHud::_jump_camera(const Var& cell)
{
    RootCore& root = hud_.root();
    if (!root.camera || !root.hex) return;
    const Array c = cell.is_array() ? cell.array() : Array{};
    // A missing or short cell sends the camera to (8, 8), the same fallback that sync() gives the
    // station.
    const QPoint at = c.size() >= 2 ? QPoint(int(c[0].to_int()), int(c[1].to_int())) : QPoint(8, 8);
    root.camera->position = root.hex->center(at);
}

void FleetHud::view_wing_of(const QString& slot)
{
    RootCore& root = hud_.root();
    // Cleared before the checks, so a wing that fails them leaves no view open, and the bar and
    // HUD below are told so.
    root.view_wing.clear();
    const Dict& snap = root.snap;
    const Dict wing = snap.get_dict(QStringLiteral("fleet")).get_dict(QStringLiteral("wings")).get_dict(slot);
    const Var cell = wing.value(QStringLiteral("cell"));
    const Dict active = ShipRows::active_ship(snap);
    const Var mine = active.contains(QStringLiteral("cell")) ? active.value(QStringLiteral("cell")) : Var(Array{8, 8});
    // The view opens when more ships of the wing are present than away and the wing stands in
    // another cell than the active ship. With 3 present and 3 away, or without an active ship, it
    // stays closed.
    if (!wing.empty() && cell.is_array() && cell.array().size() >= 2 &&
        wing.get_int(QStringLiteral("present")) > wing.get_int(QStringLiteral("away")) && !active.empty() &&
        !(cell == mine)) {
        root.view_wing = slot;
        _jump_camera(cell);
    }
    if (bar_) bar_->set_view(root.view_wing);
    if (root.hooks.hud) root.hooks.hud->refresh();
}

void FleetHud::return_view()
{
    RootCore& root = hud_.root();
    const bool had = !root.view_wing.isEmpty();
    root.view_wing.clear();
    if (bar_) bar_->set_view(QString());
    // The bar is always cleared, but camera and HUD are left alone unless a view was open, so
    // selecting slot "0" otherwise doesn't jerk the camera.
    if (!had) return;
    const Dict active = ShipRows::active_ship(root.snap);
    if (!active.empty()) _jump_camera(active.value(QStringLiteral("cell")));
    if (root.hooks.hud) root.hooks.hud->refresh();
}

// ---------------------------------------------------------------- attacks on contacts

ContactAttack::Context FleetHud::_attack_context()
{
    // Made anew for each ask, so the order is judged by the snapshot and viewed wing of that
    // moment.
    ContactAttack::Context c;
    c.snap = hud_.root().snap;
    c.view_wing = view_wing();
    c.send = [this](const Dict& op) { return _send(op); };
    c.note_error = [this](const QString& text) { hud_.root()._note_error(text); };
    // The question may be asked later, when the layer could be gone; the guarded pointer then
    // drops it.
    QPointer<QWidget> layer(hud_.layer());
    c.ask = [this, layer](std::function<void()> go) {
        if (!layer) return;
        // A new question replaces the one before, so an older prompt can't still be answered.
        if (police_ask_) police_ask_->deleteLater();
        police_ask_ = Constabulary::ask(layer, std::move(go));
    };
    return c;
}

void FleetHud::on_attack_asked(const QString& id, bool solo) { ContactAttack::attack_asked(_attack_context(), id, solo); }

void FleetHud::focus_order(const QString& id) { ContactAttack::focus_order(_attack_context(), id); }

void FleetHud::wire_contact(ShipTile* card)
{
    if (!card) return;
    // The id is read from the card at the click, not captured here, because a contact card can be
    // given other rows over its life, unlike the fleet cards from _make_card().
    QPointer<ShipTile> c(card);
    QObject::connect(card, &ShipTile::attack_asked, card, [this, c](bool solo) {
        if (c) on_attack_asked(c->row_id(), solo);
    });
    QObject::connect(card, &ShipTile::hold_asked, card, [this](bool solo) {
        // The stand order names no contact, and solo is left out unless it was asked for.
        Dict op{{"op", "stand"}};
        if (solo) op.insert(QStringLiteral("solo"), true);
        _send(op);
    });
}
