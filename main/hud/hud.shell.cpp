// Hud: layout with pins, the top bar's info record, shell glass, drawers and the shell tick.
#include "main/hud/hud.h"
#include "main/workspace/workspace_shell_state.h"

#include "art/place_names.h"
#include "engine/printable.h"
#include "hud/hud_tac.h"
#include "hud/dock_bar.h"
#include "hud/drawer_mode.h"
#include "hud/hud_layer.h"
#include "hud/shell_fade.h"
#include "hud/shell_glass.h"
#include "hud/skill_polls.h"
#include "hud/status_capsule.h"
#include "hud/top_bar.h"
#include "hud/welcome_card.h"
#include "kit/kit_motion.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "login/landing.h"
#include "main/fleets/fleet_hud.h"
#include "main/core/map_camera.h"
#include "map/hex_grid.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"
#include "main/workspace/root_workspace.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Built anew for each question, because the Kit values are shared state that changes between
// calls. A kept copy would give the drawer rules an older shell.
DrawerMode::Shell shell_now(const Kit::Rects& r)
{
    return DrawerMode::Shell{r.phone, Kit::shell_top, Kit::sheet_workspace, Kit::docked_workspace, r.cramped};
}

void put_text(QLabel* l, const QString& text)
{
    if (l && l->text() != text) l->setText(text);
}

void put_shown(QWidget* w, bool on)
{
    // Compares the widget's own state, not whether its ancestors show. With isVisible() a widget
    // inside a hidden column would look wrong on each tick and be set again for nothing.
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

// Puts w directly above anchor among their siblings.
void stack_after(QWidget* w, QWidget* anchor)
{
    // Qt keeps sibling widgets in their parent's child list from bottom to top, so the next widget
    // after the anchor is the one w has to go under. Children that are not widgets, and w itself,
    // are skipped. From w, anchor, a, b the order becomes anchor, w, a, b. With no widget above
    // the anchor, raising w is enough.
    QWidget* parent = anchor ? anchor->parentWidget() : nullptr;
    if (!w || !parent || w->parentWidget() != parent) return;
    const QObjectList& kids = parent->children();
    for (qsizetype i = kids.indexOf(anchor) + 1; i < kids.size(); ++i) {
        auto* next = qobject_cast<QWidget*>(kids.at(i));
        if (!next || next == w) continue;
        w->stackUnder(next);
        return;
    }
    w->raise();
}

}  // namespace

// ---------------------------------------------------------------- rectangles and pins

const Kit::Rects& Hud::rects()
{
    // The rectangles are worked out once and kept until _layout_hud() replaces them. The reference
    // returned here points into that store, so its values change with the next layout.
    if (!have_rects_) {
        shell_rects_ = Kit::layout();
        have_rects_ = true;
        have_drawer_rects_ = false;
    }
    // With the fleet drawer open on a phone, callers get a second set whose dock room starts to
    // the right of the fleet column. The answer therefore depends on drawer_open_, and code that
    // changes the drawer drops the second set.
    if (shell_rects_.phone && drawer_open_ == DrawerMode::FLEET) {
        if (!have_drawer_rects_) {
            drawer_rects_ = shell_rects_;
            const QRectF room = shell_rects_["dock_room"];
            const double left = shell_rects_["fleet_col"].right() + Kit::EDGE;
            // When the room beside the drawer would be narrower than the minimum, the dock keeps
            // its full room and lies behind the drawer.
            if (room.right() - left >= DRAWER_DOCK_MIN)
                drawer_rects_.rects["dock_room"] = QRectF(left, room.y(), room.right() - left, room.height());
            have_drawer_rects_ = true;
        }
        return drawer_rects_;
    }
    return shell_rects_;
}

QRectF Hud::_drawer_band(const QRectF& band)
{
    // Narrows a band so that it keeps clear of the drawer open on a phone. With no drawer open, or
    // off the phone, the band comes back unchanged.
    const Kit::Rects& r = rects();
    if (r.phone && drawer_open_ == DrawerMode::CONTACT) {
        // Mirrored beside the open contact drawer and its tab.
        double right = r["contact_col"].left() - Kit::EDGE;
        const TipButton* tab = shell_.drawer_tabs.value(DrawerMode::CONTACT);
        // The tab is avoided only if the band keeps its minimum width; otherwise only the drawer
        // itself is. With an edge of 8, a drawer starting at 600 and a band starting at 100, the
        // right end is 592 and the width 492.
        if (tab && tab->isVisible() && tab->geometry().left() - Kit::EDGE - band.left() >= DRAWER_BAND_MIN)
            right = std::min(right, double(tab->geometry().left()) - Kit::EDGE);
        // Too narrow even without the tab: the whole band is returned and may be covered, which is
        // better than a band nothing fits in.
        if (right - band.left() < DRAWER_BAND_MIN) return band;
        return QRectF(band.left(), band.y(), right - band.left(), band.height());
    }
    if (!r.phone || drawer_open_ != DrawerMode::FLEET) return band;
    double left = r["fleet_col"].right() + Kit::EDGE;
    // The open drawer's tab stands at its edge: the band keeps clear of it too, where the room
    // allows.
    const TipButton* tab = shell_.drawer_tabs.value(DrawerMode::FLEET);
    // QRect::right() is the last pixel inside, hence the added 1: a tab at 300 with a width of 52
    // has right() 351, and the first free pixel is 352.
    if (tab && tab->isVisible() && band.right() - (tab->geometry().right() + 1 + Kit::EDGE) >= DRAWER_BAND_MIN)
        left = std::max(left, double(tab->geometry().right() + 1) + Kit::EDGE);
    // So does the Layouts button under the tab.
    if (const QWidget* b = workspace_ ? workspace_->layout_phone_button() : nullptr; b && b->isVisible() && shell_.hud_layer) {
        // The button need not be a child of the HUD layer, so its right end is mapped into the
        // layer's coordinates, where the band is measured. Taken from the width, it needs no added
        // 1.
        const double right = b->mapTo(shell_.hud_layer, QPoint(b->width(), 0)).x() + Kit::EDGE;
        // The larger value wins, so this step can only push the band further from the drawer and
        // never undoes the room made for the tab.
        if (band.right() - right >= DRAWER_BAND_MIN) left = std::max(left, right);
    }
    if (band.right() - left < DRAWER_BAND_MIN) return band;
    return QRectF(left, band.y(), band.right() - left, band.height());
}

// Takes a fresh layout and not rects(), so that pinning a widget neither reads nor fills the
// stored rectangles.
void Hud::_pin(QWidget* node, HudPins::Place place, bool min_too)
{
    pins_.pin(node, std::move(place), min_too, Kit::layout());
}

void Hud::_repin(QWidget* node)
{
    pins_.repin(node, rects());
    // Tells the listener which part has moved. _layout_hud() calls the same function with null
    // after it has placed all the pins.
    if (shell_.placed_part) shell_.placed_part(node);
}

QRectF Hud::_fleet_list_rect(const Kit::Rects& r)
{
    // The new-wing button and its phone footer come with the command bar.
    if (fleets) return fleets->fleet_list_rect(r);
    // Without the fleets part the list takes the whole box, and the wing footer is hidden so that
    // it does not cover the last rows.
    if (strips_.wing_foot) put_shown(strips_.wing_foot, false);
    return r["fleet_box"];
}

// Lays out the whole HUD. The order is part of the contract: phone state, rectangles, widget
// sizes, pins, and then the steps that read where the widgets ended up, such as the fleet strip,
// the glass and the drawers. Geometry is written only where it differs, so a repeated layout
// causes few resize events.
void Hud::_layout_hud()
{
    if (!shell_.hud_layer) return;
    ++layouts_;
    // The tree takes the phone or desktop sizes of the view before the rectangles are read.
    Kit::sync_phone(&root_);
    shell_rects_ = Kit::layout();
    have_rects_ = true;
    // The drawer's copy was made from the old rectangles and must go with them.
    have_drawer_rects_ = false;
    const Kit::Rects& r = shell_rects_;
    const QRect full = r.view.toRect();
    for (QWidget* w : {static_cast<QWidget*>(shell_.sheet_scrim), shell_.hint_overlay_, shell_.drawer_scrim, shell_.edge_glow})
        if (w && w->geometry() != full) w->setGeometry(full);
    for (QWidget* d : shell_.drawers)
        if (d->geometry() != full) d->setGeometry(full);
    // Widgets placed by position only take their own size.
    for (QWidget* w : {static_cast<QWidget*>(strips_.fleet_head), static_cast<QWidget*>(contacts_.contacts_head),
                       static_cast<QWidget*>(strips_.fleets_button), static_cast<QWidget*>(contacts_.sort_button),
                       static_cast<QWidget*>(contacts_.wreck_chip), contacts_.threat_head}) {
        if (!w) continue;
        const QSize want = w->sizeHint().expandedTo(w->minimumSizeHint());
        if (w->size() != want) w->resize(want);
    }
    // Runs after the sizes above are set, since a pin may place a widget by its size.
    pins_.apply_all(r);
    if (shell_.placed_part) shell_.placed_part(nullptr);
    Kit::relayout(shell_.hud_layer);
    _dock_fit();
    if (top_.top_bar) top_.top_bar->fit(r["top_bar"]);
    // The head fonts change only when the layout crosses between phone and desktop, so an ordinary
    // resize skips this.
    if (r.phone != last_phone_) {
        last_phone_ = r.phone;
        _size_heads(r.phone);
    }
    // The column heads.
    const QRectF fc = r["fleet_col"];
    if (strips_.fleet_head) {
        const QPoint at(int(fc.x() + 10), int(fc.y() + 56));
        if (strips_.fleet_head->pos() != at) strips_.fleet_head->move(at);
        if (strips_.fleets_button) {
            const QPoint b(int(fc.right() - 10 - strips_.fleets_button->width()), at.y() - 2);
            if (strips_.fleets_button->pos() != b) strips_.fleets_button->move(b);
        }
        if (strips_.fleet_strip) {
            const int x0 = strips_.fleet_head->geometry().right() + 10;
            const int x1 = strips_.fleets_button ? strips_.fleets_button->x() - 6 : int(fc.right());
            // The strip fills the gap between the head and the fleets button. With the head ending
            // at 109 and the button at 250 it runs from 119 to 244, 125 wide. In a column too
            // narrow for both, the width stops at 0 and does not go negative.
            const QRect s(x0, at.y(), std::max(0, x1 - x0), 18);
            if (strips_.fleet_strip->geometry() != s) strips_.fleet_strip->setGeometry(s);
        }
    }
    _sync_shell_glass();
    _sync_drawers();
    _solid_phone_fleet(r);
    _sync_camera_phone();
    chat_->layout();
    _place_goal_chip();
    if (sheets_.tier_card && sheets_.tier_card->visible()) sheets_.tier_card->place(r["sheet"]);
}

void Hud::_set_docked_workspace(bool on)
{
    if (Kit::docked_workspace == on) return;
    // The drawer is folded at once while the old mode still holds; the flag changes next, and the
    // layout then reads the new mode.
    _open_drawer(QString(), true);
    Kit::docked_workspace = on;
    _layout_hud();
}

void Hud::_set_dock_lifted(bool on)
{
    // An unchanged value returns early, so callers may repeat the call without paying for a
    // layout.
    if (Kit::dock_lifted == on) return;
    Kit::dock_lifted = on;
    _layout_hud();
}

// Rescales the zoom once for each change between phone and desktop, by comparing with the state
// kept in the root. While there is no camera that state is left alone, so the change is still made
// when a camera appears. The x zoom is taken for both axes.
void Hud::_sync_camera_phone()
{
    MapCamera* cam = root_.camera;
    const bool phone = shell_rects_.phone;
    if (!cam || phone == root_.camera_phone) return;
    root_.camera_phone = phone;
    const double z = root_.map()->_phone_zoom_to(cam->zoom.x(), phone);
    cam->zoom = QPointF(z, z);
}

void Hud::_size_heads(bool phone)
{
    for (const QPointer<TipLabel>& h : shell_.new_look_heads) {
        // The heads are held by QPointer and may have been deleted since they were listed.
        if (!h) continue;
        Kit::_set_font_px(h, QStringLiteral("font_size"), phone ? 0 : Pal::HEAD_PX);
        h->adjustSize();
    }
}

void Hud::_cycle_sort()
{
    static const QStringList ORDER{"lock", "hull", "name"};
    // Steps from lock to hull to name and back to lock. A value not in the list has index -1, so
    // adding 1 gives 0 and the order starts again at lock.
    contacts_.contact_sort = ORDER[(ORDER.indexOf(contacts_.contact_sort) + 1) % ORDER.size()];
    if (contacts_.sort_button) {
        contacts_.sort_button->setText(QStringLiteral("By ") + contacts_.contact_sort);
        contacts_.sort_button->adjustSize();
        _repin(contacts_.sort_button);
        // The wreck chip is placed again too, since the button beside it may have a new width.
        _repin(contacts_.wreck_chip);
    }
    _refresh();
}

// ---------------------------------------------------------------- top bar

QString Hud::thousands(qint64 value)
{
    // The sign is taken off first so that it does not count as a digit. Commas go in from the
    // right, which keeps the positions still to come valid: 1234567 becomes 1234,567 and then
    // 1,234,567. With three digits or fewer the loop does not run.
    const bool neg = value < 0;
    QString digits = QString::number(neg ? -value : value);
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return neg ? QStringLiteral("-") + digits : digits;
}

QString Hud::short_count(qint64 value)
{
    // Tenths rounded half up in whole numbers: 1,250,000 reads 1.3M, 12,550 reads 12.6k.
    auto tenths = [](qint64 v, qint64 unit, const char* mark) {
        // Adding a twentieth of the unit is half of one tenth, and the whole division then cuts.
        // For thousands, 10,049 gives 100 tenths and reads 10.0k, while 10,050 gives 101 and reads
        // 10.1k.
        const qint64 t = (v + unit / 20) / (unit / 10);
        return QStringLiteral("%1.%2%3").arg(t / 10).arg(t % 10).arg(QLatin1String(mark));
    };
    // The larger unit is tried first. Values below 10,000 are written out in full.
    if (value >= 1000000) return tenths(value, 1000000, "M");
    if (value >= 10000) return tenths(value, 1000, "k");
    return QString::number(value);
}

QString Hud::cell_text(const Var& cell)
{
    // Both numbers are padded to two digits, so the cell 3, 12 reads 03·12. Anything with fewer
    // than two entries gives an empty text.
    const Array c = cell.to_array();
    if (c.size() < 2) return QString();
    return QStringLiteral("%1·%2").arg(c[0].to_int(), 2, 10, QLatin1Char('0')).arg(c[1].to_int(), 2, 10, QLatin1Char('0'));
}

// Gathers one record for the top bar out of the snapshot and the top_ fields, and changes nothing.
// The place word, the near count, the incursions and the risk tip come from _spread(), so that has
// to run for a new snapshot before the bar is synced.
Dict Hud::top_info() const
{
    const Dict& s = root_.snap;
    Dict info;
    const Dict region = s.get_dict(QStringLiteral("region"));
    QString name = region.get_text(QStringLiteral("name"));
    // The name falls back from the region to the layer's name and then to the layer's key.
    if (name.isEmpty()) name = s.get_text(QStringLiteral("layer_name"), s.get_text(QStringLiteral("layer")));
    name = engine::bounded(name, Names::KEY_MAX);  // outside text, cut before any label or tip takes it
    info.insert("name", name);
    // The cell of the active ship: the selected one, else the first in space.
    Var cell;
    for (const Var& row : s.get_array(QStringLiteral("ships"))) {
        const Dict d = row.to_dict();
        // The first cell found is kept until a selected ship replaces it and ends the search. With
        // ships at 4, 7 and at 9, 2, the second selected, the bar reads 09·02; with none selected
        // it reads 04·07. A selected ship without a cell leaves the text empty.
        if (d.get_bool(QStringLiteral("selected")) || cell.kind() == Var::Kind::Null) cell = d.value(QStringLiteral("cell"));
        if (d.get_bool(QStringLiteral("selected"))) break;
    }
    info.insert("cell", cell_text(cell));
    info.insert("place_tip", status());
    // The top bar's tier entry: the region view's long tier line without the region's name.
    const QStringList tier = WorkspaceShellState::top_tier(
        sheets_.tac_map ? sheets_.tac_map->tier_line(s, false) : QStringList(),
        s.get_dict(QStringLiteral("region")).get_text(QStringLiteral("name")));
    // With fewer than three parts the key is left out, so no half filled tier reaches the bar.
    if (tier.size() >= 3) info.insert("tier", Var(Array{Var(tier[0]), Var(tier[1]), Var(tier[2])}));
    info.insert("state", top_.place_word);
    info.insert("fight", top_.in_combat);
    info.insert("fight_text", fight_text(top_.threat_count));
    info.insert("fight_tip", Kit::tip(QStringLiteral("Under attack"), top_.combat_line));
    if (!top_.shield_chip.isEmpty()) info.insert("shield", Var(top_.shield_chip));
    info.insert("near", top_.top_near);
    info.insert("incursions", top_.top_raids);
    info.insert("risk_tip", top_.risk_tip);
    if (!top_.storm_chip.isEmpty()) info.insert("storm", Var(top_.storm_chip));
    info.insert("scrip", thousands(s.get_int(QStringLiteral("scrip"))));
    info.insert("quanta", short_count(s.get_int(QStringLiteral("quanta"))));
    info.insert("renown", short_count(s.get_int(QStringLiteral("renown"))));
    const Var& shard = s.value(QStringLiteral("shard"));
    // The value -1 means that the snapshot has no shard, which keeps it apart from a shard at
    // level 0.
    info.insert("shard", shard.kind() == Var::Kind::Dict ? shard.to_dict().get_int(QStringLiteral("level")) : qint64(-1));
    info.insert("wallet_tip", wallet_tip(s.get_int(QStringLiteral("quanta")), s.get_int(QStringLiteral("renown"))));
    info.insert("ping_ms", root_.latency_ms());
    info.insert("ping_tip", ping_tip(root_.latency_ms()));
    info.insert("search_key", root_.hooks.keymap->label(QStringLiteral("palette")));
    bool whole = false;
    // The count is read back from the pill's text. That text is empty when nothing is unread, the
    // conversion then fails, and 0 is used.
    const qint64 unread = top_.chat_pill.toLongLong(&whole);
    info.insert("chat_unread", whole ? unread : 0);
    return info;
}

// Building the record costs work, so calls closer together than TOP_SYNC_MS are skipped unless
// forced. A forced call also starts the interval again.
void Hud::_sync_top_bar(bool force)
{
    if (!top_.top_bar) return;
    const qint64 now = top_.now_ms();
    if (!force && now - top_synced_at_ < TOP_SYNC_MS) return;
    top_synced_at_ = now;
    top_.top_bar->sync(top_info());
    // The registered chips, after the status chips.
    for (const HudSlots::Chip& chip : slots_.chips())
        top_.top_bar->set_extra_chip(chip.id, chip.text ? chip.text() : QString(), chip.tip ? chip.tip() : QString());
}

bool Hud::_top_shown() const { return top_.top_bar && top_.top_bar->isVisible(); }

double Hud::_cap_foot() const
{
    // The bottom of whatever stands at the top, tried in order: a visible capsule, the desktop top
    // bar, then the last place of a hidden capsule after login. The added 1 turns the last pixel
    // inside into the first one below.
    if (caps_.capsule && caps_.capsule->isVisible()) return caps_.capsule->geometry().bottom() + 1;
    if (Kit::shell_top > 0.0 && !shell_rects_.phone) return Kit::shell_top;
    // Before a login the capsule is not placed.
    return caps_.capsule && root_.logged() ? caps_.capsule->geometry().bottom() + 1 : 0.0;
}

qint64 Hud::near_count(const Dict& snap)
{
    // Counts hostile blips whose nearest own ship is exactly one cell away. Own ships count only
    // when they are in space and on the snapshot's layer.
    const QString layer = snap.get_text(QStringLiteral("layer"));
    QList<HexGrid::Cube> own;
    for (const Var& row : snap.get_array(QStringLiteral("ships"))) {
        const Dict d = row.to_dict();
        const Array c = d.get_array(QStringLiteral("cell"));
        // A row without in_space counts as in space, and one without a layer as on the snapshot's
        // own layer.
        if (!d.get_bool(QStringLiteral("in_space"), true) || c.size() < 2) continue;
        if (d.get_text(QStringLiteral("layer"), layer) != layer) continue;
        own << HexGrid::cube_of(QPoint(int(c[0].to_int()), int(c[1].to_int())));
    }
    static const QStringList DANGER{QStringLiteral("npc"), QStringLiteral("hostile"), QStringLiteral("kos")};
    qint64 near = 0;
    for (const Var& row : snap.get_array(QStringLiteral("blips"))) {
        const Dict d = row.to_dict();
        // A blip without a relation counts as an npc and so as a danger. The constabulary is left
        // out below, whatever its relation says.
        if (!DANGER.contains(d.get_text(QStringLiteral("relation"), QStringLiteral("npc")))) continue;
        if (d.get_text(QStringLiteral("faction")) == QLatin1String("constabulary")) continue;
        const Array c = d.get_array(QStringLiteral("cell"));
        if (c.size() < 2) continue;
        const HexGrid::Cube b = HexGrid::cube_of(QPoint(int(c[0].to_int()), int(c[1].to_int())));
        // The nearest own ship one cell away: a blip sharing a cell is a fight, not a warning.
        int best = -1;
        for (const HexGrid::Cube& o : own) {
            // On a hex grid in cube coordinates the distance is half the sum of the three
            // differences: 1, -1, 0 gives 1, and 2, -1, -1 gives 2.
            const int dist = (std::abs(o.q - b.q) + std::abs(o.r - b.r) + std::abs(o.s - b.s)) / 2;
            if (best < 0 || dist < best) best = dist;
        }
        // With one ship in the blip's cell and another next to it, best is 0 and the blip is not
        // counted. With no own ships best stays at -1, so nothing is.
        if (best == 1) ++near;
    }
    return near;
}

void Hud::_sync_danger()
{
    const Dict& s = root_.snap;
    // The count is stored before the text is made, because the last part of the tip reads it back.
    top_.top_near = near_count(s);
    QString lines;
    qint64 raids = 0;
    for (const Var& row : s.get_array(QStringLiteral("incursions"))) {
        ++raids;
        const Dict d = row.to_dict();
        lines += QStringLiteral("%1 %2, %3 ships. ")
                     .arg(_faction_word(d.get_text(QStringLiteral("faction"))),
                          d.get_bool(QStringLiteral("training")) ? QStringLiteral("training incursion") : QStringLiteral("incursion"))
                     .arg(d.get_int(QStringLiteral("left")));
    }
    // This is the number of incursions, not of ships; the ships left in each are only named in the
    // tip.
    top_.top_raids = raids;
    if (top_.top_near > 0) lines += QStringLiteral("%1 contact%2 one sector out.").arg(top_.top_near).arg(top_.top_near == 1 ? "" : "s");
    top_.risk_tip = Kit::tip(QStringLiteral("Scanner"), lines.trimmed());
}

QString Hud::place_word_of(const Dict& snap)
{
    if (!snap.get_bool(QStringLiteral("docked"))) return QStringLiteral("In space");
    return QStringLiteral("Docked at %1").arg(snap.get_dict(QStringLiteral("station")).get_text(QStringLiteral("name")));
}

QString Hud::fight_text(qint64 threats)
{
    return threats > 0 ? QStringLiteral("Under attack · %1 hostile").arg(threats) : QStringLiteral("Under attack");
}

QString Hud::wallet_tip(qint64 quanta, qint64 renown)
{
    return Kit::tip(QStringLiteral("Quanta and Renown"),
                    QStringLiteral("%1 Quanta, %2 Renown; Quanta pay the Ultimate grade step and stash rows and tabs; "
                                   "Renown buys Capital Bulkheads.")
                        .arg(thousands(quanta), thousands(renown)));
}

QString Hud::ping_tip(double ms)
{
    QString tip = Kit::tip(QStringLiteral("Online"), QStringLiteral("pilots online now; click for names."));
    // A negative time adds no line to the tip, so a missing measurement is not shown as a number.
    if (ms >= 0.0) tip += QStringLiteral("\nRound trip to the server: %1 ms.").arg(qRound(ms));
    return tip;
}

bool Hud::_fingers_first() { return root_.touch_built && (Kit::input_touch() || rects().phone); }

void Hud::_on_place_pressed()
{
    // Only a touch or phone layout uses the press to open or close; with a mouse it does nothing.
    if (_fingers_first()) caps_.cap_tap_open = !caps_.cap_tap_open;
}

void Hud::_on_notice_pressed()
{
    // A visible notice takes the press and is opened. Otherwise the press dismisses the banner
    // lines now in view: their keys are remembered before _sync_banner runs, so that the sync
    // already knows of them.
    if (alert_visible()) {
        call(QStringLiteral("_open_notice"), {});
        return;
    }
    for (const QString& key : caps_.banner_keys) caps_.banner_dismissed.insert(key);
    call(QStringLiteral("_sync_banner"), {});
}

QString Hud::rich_line(const QString& text, const QColor& colour)
{
    // The text is escaped because the label reads the result as rich text, and a stray angle
    // bracket would otherwise be taken for markup.
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour.name(), text.toHtmlEscaped());
}

void Hud::_sync_ping()
{
    if (!top_.ping_label) return;
    const double ms = root_.latency_ms();
    const QString text = TopBar::ping_text(ms);
    const QString line = text.isEmpty() ? QString() : rich_line(text, TopBar::ping_colour(ms));
    if (top_.ping_label->text() != line) top_.ping_label->setText(line);
}

// ---------------------------------------------------------------- shell glass

void Hud::_sync_shell_glass()
{
    // Runs from the tick and from the layout, and both can come before the columns and their
    // scroll areas exist.
    if (shell_.shell_cols.size() < 4 || !strips_.fleet_scroll || !contacts_.npc_scroll) return;
    const Kit::Rects& r = rects();
    // Finds where the rows of a list end on screen, from the scroll area's place, its visible
    // height, the content's height and the scroll position. A list without rows gives 0.
    auto end_of = [](QScrollArea* s, bool rows) {
        if (!s || !rows) return 0.0;
        QWidget* content = s->widget();
        const double h = content ? content->sizeHint().height() : 0.0;
        return ShellGlass::list_end(s->y(), s->viewport()->height(), h, s->verticalScrollBar()->value());
    };
    const bool fleet_rows = strips_.ship_box && strips_.ship_box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() > 0;
    const double fleet_end = end_of(strips_.fleet_scroll, fleet_rows);
    double contact_end = 0.0;
    // The contact box needs more than one direct child to count as having rows, while a single
    // child is enough for the ship box.
    const bool contact_rows = contacts_.npc_box && contacts_.npc_box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() > 1;
    if (contact_rows) contact_end = end_of(contacts_.npc_scroll, true);
    else if (contacts_.contacts_empty && contacts_.contacts_empty->isVisibleTo(contacts_.contacts_empty->parentWidget())) contact_end = contacts_.contacts_empty->geometry().bottom();
    const double contact_foot_top = r["contact_foot"].top() - Kit::GLASS_PAD;
    auto place = [&](const QString& key, double end, double foot_top, const QRectF& foot_col) {
        const ShellGlass::Panes p = ShellGlass::place(r[key], r.shell_head, end, foot_top, foot_col);
        ShellGlass::apply(shell_.shell_heads.value(key), p.head, true);
        ShellGlass::apply(shell_.shell_feet.value(key), p.foot, !p.joined);
    };
    place(DrawerMode::FLEET, fleet_end, r["hold"].top() - Kit::GLASS_PAD, QRectF());
    const QRectF side = r["contact_side"];
    // The side panel is passed on only when it differs from the contact column; an empty rectangle
    // says that the foot has no column of its own.
    place(DrawerMode::CONTACT, contact_end, contact_foot_top, side != r["contact_col"] ? side : QRectF());
}

// ---------------------------------------------------------------- drawers

void Hud::_build_drawers(QWidget* layer)
{
    // Moves widgets already on the HUD layer into a drawer of the same size, so that a whole
    // column can slide, hide and be stacked as one. Later members are added above earlier ones,
    // which keeps the glass heads and feet at the bottom.
    auto make = [&](const QString& key, const QString& name, QWidget* after, const QList<QWidget*>& members) {
        auto* d = new HudLayer(layer);
        d->setObjectName(name);
        d->set_below(shell_.hud_layer->below());
        d->set_fitted(true);
        d->setGeometry(layer->rect());
        // Has to happen before the members move: the glass head named here must still be a sibling
        // for the drawer to take its place in the stack.
        if (after) d->stackUnder(after);
        for (QWidget* m : members) {
            // Null entries, and widgets that sit in some other parent, are left where they are.
            if (!m || m->parentWidget() != layer) continue;
            const QRect g = m->geometry();
            // Qt hides a widget and moves it to 0, 0 when its parent changes, so its geometry and
            // its own shown state are read first and put back after. The coordinates still fit
            // because the drawer covers the layer from its corner.
            const bool shown = m->isVisibleTo(layer);
            m->setParent(d);
            m->setGeometry(g);
            m->setVisible(shown);
        }
        d->show();
        shell_.drawers.insert(key, d);
        return d;
    };
    QWidget* fleet = make(DrawerMode::FLEET, QStringLiteral("FleetDrawer"), shell_.shell_heads.value(DrawerMode::FLEET),
                          {shell_.shell_heads.value(DrawerMode::FLEET), shell_.shell_feet.value(DrawerMode::FLEET), strips_.fleet_head,
                           strips_.fleet_strip, strips_.fleets_button, strips_.fleet_scroll, strips_.wing_foot});
    QWidget* contact = make(DrawerMode::CONTACT, QStringLiteral("ContactDrawer"), shell_.shell_heads.value(DrawerMode::CONTACT),
                            {shell_.shell_heads.value(DrawerMode::CONTACT), shell_.shell_feet.value(DrawerMode::CONTACT), contacts_.contacts_head,
                             contacts_.threat_head, contacts_.sort_button, contacts_.wreck_chip, contacts_.npc_scroll, contacts_.friendly_col, contacts_.police_col, contacts_.contacts_empty, shell_.nav_row});
    stack_after(contact, fleet);

    shell_.drawer_scrim = new QWidget(layer);
    shell_.drawer_scrim->setObjectName(QStringLiteral("DrawerScrim"));
    shell_.drawer_scrim->setAutoFillBackground(true);
    QPalette p = shell_.drawer_scrim->palette();
    p.setColor(QPalette::Window, Pal::alpha(Pal::NEW_VOID, 0.46));
    shell_.drawer_scrim->setPalette(p);
    shell_.drawer_scrim->setGeometry(layer->rect());
    shell_.drawer_scrim->hide();
    stack_after(shell_.drawer_scrim, contact);
    // A press beside the open drawer closes it. Returning true keeps that press from reaching the
    // map or a panel behind. The filter holds the Hud by a plain pointer, so the Hud must live at
    // least as long as the scrim.
    struct ScrimPress : QObject {
        Hud* hud;
        ScrimPress(QObject* o, Hud* h) : QObject(o), hud(h) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::TouchBegin) {
                hud->_open_drawer(QString());
                return true;
            }
            return false;
        }
    };
    shell_.drawer_scrim->installEventFilter(new ScrimPress(shell_.drawer_scrim, this));

    auto tab = [&](const QString& key, const QString& name, const QString& icon, const QString& tip) {
        TipButton* t = Kit::button(QString(), tip, QStringLiteral("quiet"), layer, icon);
        t->setObjectName(name);
        t->setCheckable(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->resize(52, 44);
        t->hide();
        QObject::connect(t, &QAbstractButton::clicked, layer,
                         [this, key] { _open_drawer(drawer_open_ == key ? QString() : key); });
        shell_.drawer_tabs.insert(key, t);
    };
    tab(DrawerMode::FLEET, QStringLiteral("FleetTab"), QStringLiteral("rocket-launch"),
        Kit::tip(QStringLiteral("Fleet"), QStringLiteral("opens your pilot, fleet cards and hold; tap again or beside it to close.")));
    tab(DrawerMode::CONTACT, QStringLiteral("ContactTab"), QStringLiteral("crosshair"),
        Kit::tip(QStringLiteral("Contacts"),
                 QStringLiteral("opens Fitting, Industry, Market, Charter, the contacts and the sector card; tap again or "
                                "beside it to close.")));
}

// DrawerMode::ask() has the last word on which drawer opens, so a key may come back changed or
// empty. The sound plays for an opening and not for a closing.
void Hud::_open_drawer(const QString& key, bool fold_immediately)
{
    const QString want = DrawerMode::ask(shell_now(rects()), key);
    if (want != drawer_open_) {
        drawer_open_ = want;
        have_drawer_rects_ = false;
        if (!want.isEmpty()) Kit::ui_sound(QStringLiteral("open"));
        // A phone's open fleet drawer gives the dock its room beside it: the tray fits again.
        if (DockBar* bar = dock_bar()) bar->fit();
    }
    // Runs even when the drawer is unchanged, so that a call with fold_immediately can cut short a
    // drawer still sliding out.
    _sync_drawers(fold_immediately);
}

void Hud::_sync_drawers(bool fold_immediately)
{
    if (shell_.drawers.size() < 2) return;
    const Kit::Rects& r = shell_rects_;
    const DrawerMode::Shell s = shell_now(r);
    // The drawer was allowed when it was opened, but the shell may have changed since, as from
    // phone to desktop. The choice is checked again on each sync and dropped when it no longer
    // fits.
    const QString allowed = DrawerMode::allowed(s, drawer_open_);
    if (allowed != drawer_open_) {
        drawer_open_ = allowed;
        have_drawer_rects_ = false;
    }
    const bool mode = DrawerMode::drawer_mode(s);
    const bool tabs = DrawerMode::tabs_shown(s);
    for (const QString& key : {DrawerMode::FLEET, DrawerMode::CONTACT}) {
        const bool shown = DrawerMode::column_shown(s, key, drawer_open_);
        // Folding at once applies only to a drawer going away; one that opens may still slide in.
        _set_drawer_shown(key, shown, fold_immediately && !shown);
        TipButton* t = shell_.drawer_tabs.value(key);
        put_shown(t, tabs);
        if (t && t->isChecked() != (drawer_open_ == key)) {
            // The tab only mirrors drawer_open_ here. With its signals blocked, setting the look
            // is not reported as if someone had switched it.
            const bool blocked = t->blockSignals(true);
            t->setChecked(drawer_open_ == key);
            t->blockSignals(blocked);
        }
    }
    if (mode) _place_drawer_tabs(r);
    // The scrim stands only behind an open drawer, so that with none open the map takes presses as
    // usual.
    put_shown(shell_.drawer_scrim, mode && !drawer_open_.isEmpty());
    _stack_drawers(mode);
    if (auto* ws = workspace_) ws->_fit_workspace_layout_phone_button();
}

void Hud::_place_drawer_tabs(const Kit::Rects& r)
{
    for (const QString& key : {DrawerMode::FLEET, DrawerMode::CONTACT}) {
        TipButton* t = shell_.drawer_tabs.value(key);
        if (!t) continue;
        QRectF at = r[key == DrawerMode::FLEET ? QStringLiteral("fleet_tab") : QStringLiteral("contact_tab")];
        // A closed drawer's tab rests in its own rectangle, and an open one's moves to the
        // drawer's inner edge. With an edge of 8, a fleet column ending at 300 puts the tab at
        // 308. A contact column starting at 500 with a tab 52 wide puts it at 440.
        if (drawer_open_ == key) {
            const QRectF col = r[key];
            const double x = key == DrawerMode::FLEET ? col.right() + Kit::EDGE : col.left() - Kit::EDGE - at.width();
            // A phone's open contact drawer holds the sector card in its side panel, under the
            // tab: the tab keeps the drawer's top, the card starts below it.
            const double y = key == DrawerMode::CONTACT && r.phone ? r["contact_side"].top() : r["sheet"].top();
            at = QRectF(x, y, at.width(), at.height());
        }
        if (t->geometry() != at.toRect()) t->setGeometry(at.toRect());
    }
}

// Slides a drawer in or out. The targets record where each drawer is heading, not where it is, so
// the repeated calls from the layout do not start a running slide afresh.
void Hud::_set_drawer_shown(const QString& key, bool shown, bool immediate)
{
    QWidget* d = shell_.drawers.value(key);
    if (!d) return;
    const bool first = !drawer_targets_.contains(key);
    // An unchanged target returns early, except when the drawer has to be gone at once and is
    // still visible on its way out.
    if (!first && drawer_targets_.value(key) == shown && !(immediate && d->isVisible())) return;
    drawer_targets_.insert(key, shown);
    if (KitTween* running = KitMotion::tween_of(d, "drawer")) running->stop();
    const QRect home(QPoint(0, 0), d->size());
    // Far enough to take the column fully off the screen, to the left for the fleet and to the
    // right for the contacts. A column of 280 with an edge of 8 travels 304.
    const int dist = int(rects()[key].width() + 3 * Kit::EDGE) * (key == DrawerMode::FLEET ? -1 : 1);
    // Set at the start of the slide, so that a closing drawer is blocked from the first moment and
    // not only when it has left the screen.
    static_cast<HudLayer*>(d)->set_blocked(!shown);
    // The first call for a drawer has no earlier state to slide from, so the drawer is simply put
    // in place. The same path serves an immediate fold and a still interface.
    if (first || immediate || Kit::_still_ui()) {
        if (d->pos() != home.topLeft()) d->move(home.topLeft());
        put_shown(d, shown);
        return;
    }
    const bool was_hidden = !d->isVisible();
    d->show();
    // A hidden drawer starts from outside the screen. One caught halfway through closing starts
    // from where it is, so that a quick second tap turns it round without a jump.
    const double from = shown ? (was_hidden ? dist : d->x()) : d->x();
    const double to = shown ? 0.0 : dist;
    // The drawer may be destroyed while the slide runs; both callbacks test this pointer before
    // they touch it.
    QPointer<QWidget> dp(d);
    KitTween::Style style;
    style.key = "drawer";
    KitMotion::tween(d, Kit::STANDARD, from, to,
                     [dp](double x) {
                         if (dp) dp->move(int(std::lround(x)), 0);
                     },
                     [dp, shown] {
                         if (!dp) return;
                         // Hidden first and moved home second: the other way round, a closed
                         // drawer could flash at its open place.
                         dp->setVisible(shown);
                         dp->move(0, 0);
                     },
                     style);
}

// The stack is rebuilt only when the mode or the open drawer changes; the text kept in
// drawer_stack_ stands for both. Restacking on each call would raise these widgets over anything
// put on top since.
void Hud::_stack_drawers(bool drawer_mode)
{
    if (!shell_.hud_layer || !shell_.sheet_scrim) return;
    const QString want = drawer_mode ? QStringLiteral("phone:") + drawer_open_ : QStringLiteral("desk");
    if (want == drawer_stack_) return;
    drawer_stack_ = want;
    QWidget* menu = contacts_.structure_menu ? contacts_.structure_menu->widget() : nullptr;
    if (drawer_mode) {
        // Each raise goes to the very top, so the list reads from bottom to top: the scrim, the
        // open drawer over it, then the tabs, the menu and the hint. With no drawer open the
        // lookup gives null and is skipped.
        for (QWidget* w : {shell_.drawer_scrim, shell_.drawers.value(drawer_open_), static_cast<QWidget*>(shell_.drawer_tabs.value(DrawerMode::FLEET)),
                           static_cast<QWidget*>(shell_.drawer_tabs.value(DrawerMode::CONTACT)), menu, shell_.hint_overlay_})
            if (w && w->parentWidget() == shell_.hud_layer) w->raise();
    } else {
        // Each one lands directly beneath the sheet scrim, above those placed before it: fleet,
        // contacts, then the drawer scrim.
        for (QWidget* w : {shell_.drawers.value(DrawerMode::FLEET), shell_.drawers.value(DrawerMode::CONTACT), shell_.drawer_scrim})
            if (w) w->stackUnder(shell_.sheet_scrim);
        // The structure menu goes back beneath the first of the chat dock, the duel strip, the
        // capsule, the welcome card and the report box that it stands above.
        if (menu && menu->parentWidget() == shell_.hud_layer) {
            // This is the live child list, and a restack changes it. The loop therefore moves the
            // menu at most once and leaves, before an index could go stale.
            const QObjectList& kids = shell_.hud_layer->children();
            QWidget* welcome = sheets_.welcome ? sheets_.welcome->panel() : nullptr;
            for (QWidget* w : {chat_->dock_widget(), static_cast<QWidget*>(strips_.duel_strip), static_cast<QWidget*>(caps_.cap), welcome,
                               static_cast<QWidget*>(sheets_.report_box)}) {
                if (!w || w->parentWidget() != shell_.hud_layer) continue;
                if (kids.indexOf(menu) > kids.indexOf(w)) menu->stackUnder(w);
                break;
            }
        }
        if (shell_.hint_overlay_) shell_.hint_overlay_->raise();
    }
}

// ---------------------------------------------------------------- chat pill

QString Hud::chat_pill_text(qint64 count) { return count > 0 ? QString::number(count) : QString(); }

QString Hud::chat_pill_tip(qint64 count)
{
    QString effect = QStringLiteral("opens chat: the ship log and the Region, Charter, Fireteam, Market and Global channels.");
    if (count > 0) effect += QStringLiteral(" %1 unread.").arg(count);
    return Kit::tip(QStringLiteral("Chat"), effect, QStringLiteral("Enter"));
}

// The old text is compared before it is overwritten. A changed count forces the top bar, which
// reads its number from this same text and would otherwise wait for its interval.
void Hud::_on_chat_unread(qint64 count)
{
    const QString text = chat_pill_text(count);
    const bool changed = text != top_.chat_pill;
    top_.chat_pill = text;
    top_.chat_pill_tooltip = chat_pill_tip(count);
    if (caps_.cap && caps_.cap->chat_pill) {
        TipButton* pill = caps_.cap->chat_pill;
        if (pill->text() != text) pill->setText(text);
        if (pill->toolTip() != top_.chat_pill_tooltip) pill->setToolTip(top_.chat_pill_tooltip);
        pill->set_text_colour(QStringLiteral("normal"), count > 0 ? QColor(Pal::PEARL) : Pal::INK_300);
    }
    if (changed) _sync_top_bar(true);
}

void Hud::_open_chat(bool on, bool focus)
{
    if (on) chat_->open_panel(focus);
    else chat_->hide_panel();
}

void Hud::_chat_pill_pressed() { _open_chat(!chat_->is_open(), false); }

void Hud::_chat_or_more(bool chat_first)
{
    // On a phone with the compact command bar, the chat and the bar's More panel share the same
    // room. When both are open one gives way, and chat_first says that the chat stays.
    if (!rects().phone || !strips_.command->compact()) return;
    if (!chat_->exists() || !chat_->is_open() || !strips_.command->more_pressed()) return;
    if (chat_first) strips_.command->set_more(false);
    else _open_chat(false, false);
}

void Hud::_fit_chat_room()
{
    if (!chat_->exists()) return;
    // Outside the phone layout the room sets no limit.
    const Kit::Rects& r = rects();
    // Left empty outside the phone layout, which tells the chat that there is no limit.
    QRectF room;
    if (r.phone) {
        const QRectF v = r.view;
        double left = v.left();
        // The touch strip takes room only while it shows at its default place; once moved
        // elsewhere it no longer narrows the chat.
        if (shell_.touch_strip && shell_.touch_strip_default && shell_.touch_strip->isVisible())
            left = std::max(left, double(shell_.touch_strip->x() + shell_.touch_strip->width()) + Kit::EDGE);
        double foot = v.bottom();
        if (strips_.command_bar && strips_.command_bar->isVisible()) foot = std::min(foot, double(strips_.command_bar->y()) - Kit::EDGE);
        // Neither side may go negative when the strip and the command bar leave no room.
        room = QRectF(left, v.top(), std::max(0.0, v.right() - left), std::max(0.0, foot - v.top()));
    }
    if (chat_->phone_room() != room) chat_->set_phone_room(room);
}

// ---------------------------------------------------------------- the shell tick

void Hud::_sync_shell_state()
{
    // The desktop shell: logged in, not on a phone, the login screen hidden.
    Landing* l = landing();
    // Missing and hidden login screens count the same.
    const bool login_up = l && l->isVisible();
    const bool phone = rects().phone;
    const bool shell = root_.logged() && !login_up && !phone && Pal::new_look();
    const double top = shell ? Kit::TOP_BAR_H : 0.0;
    // set_shell() returns true when a value has changed, and only then is the HUD laid out again.
    // That happens before the top bar is fitted below, so the fit reads the new rectangles.
    if (Kit::set_shell(top, Kit::rail_w, Kit::strip_w, Kit::sheet_workspace)) _layout_hud();
    if (top_.top_bar) {
        // Taken before the bar is shown, since afterwards it would be false. A bar that has just
        // appeared is synced at once and does not show old figures until the next interval.
        const bool became = shell && !top_.top_bar->isVisible();
        put_shown(top_.top_bar, shell);
        if (shell) {
            top_.top_bar->fit(rects()["top_bar"]);
            _sync_top_bar(became);
        }
    }
}

// Runs its work once for each changed snapshot by comparing with a kept copy. The spread_once_
// flag lets the first call through even when the snapshot equals the empty copy.
void Hud::_spread()
{
    // The parts of the snapshot the shell shows itself.
    if (spread_once_ && root_.snap.same(spread_of_)) return;
    spread_of_ = root_.snap;
    spread_once_ = true;
    const Dict& s = root_.snap;
    top_.place_word = place_word_of(s);
    _sync_danger();
    int ships = 0, in_space = 0;
    QSet<QString> wings;
    for (const Var& row : s.get_array(QStringLiteral("ships"))) {
        const Dict d = row.to_dict();
        ++ships;
        if (d.get_bool(QStringLiteral("in_space"), true)) ++in_space;
        const QString w = d.get_text(QStringLiteral("wing"));
        if (!w.isEmpty() && w != QLatin1String("0")) wings.insert(w);
    }
    _sync_fleet_strip();
    // The empty-contacts text follows the contact columns (the fan-out's contacts step).
    if (fleets) fleets->sync();
    _refresh_capsule();
}

// Advances the shell by one frame. The order counts: the snapshot's values are spread first, so
// that the top bar and the capsule further down read fresh ones, and a layout asked for on the way
// waits until the end.
void Hud::tick_shell(double delta)
{
    if (!shell_.hud_layer) return;
    _spread();
    _tick_dock(delta);
    // 6. Shell glass.
    _sync_shell_glass();
    // 7. The sheet scrim.
    if (shell_.sheet_scrim) {
        const bool open = screens_->centre_open();
        const bool still = Kit::_still_ui();
        // A scrim that was hidden starts clear and fades in; in a still interface it starts at
        // full strength.
        if (open && !shell_.sheet_scrim->isVisible()) scrim_opacity_ = still ? 1.0 : 0.0;
        if (open || shell_.sheet_scrim->isVisible()) {
            const double next = ShellFade::scrim_step(scrim_opacity_, open, delta, still);
            // In a still interface the opacity is already at its goal, so the first test alone
            // would skip the effect. The second makes sure that it is set before the scrim is
            // shown for the first time.
            if (next != scrim_opacity_ || (open && !shell_.sheet_scrim->isVisible())) {
                scrim_opacity_ = next;
                auto* effect = qobject_cast<QGraphicsOpacityEffect*>(shell_.sheet_scrim->graphicsEffect());
                if (!effect) {
                    effect = new QGraphicsOpacityEffect(shell_.sheet_scrim);
                    shell_.sheet_scrim->setGraphicsEffect(effect);
                }
                effect->setOpacity(scrim_opacity_);
            }
            // Stays up after the centre has closed until the fade reaches zero.
            put_shown(shell_.sheet_scrim, open || scrim_opacity_ > 0.0);
        }
    }
    // 8. The chat dock sits low while a centre screen is open.
    if (chat_->exists()) {
        const bool low = screens_->centre_open();
        if (chat_->low() != low) chat_->set_low(low);
    }
    // 9. The nav row's pressed looks.
    for (const HudShellPart::NavItem& item : shell_.nav_items) {
        if (!item.button) continue;
        const bool on = item.shown();
        if (item.button->isChecked() != on) {
            // The button only follows the state of its panel here, so the change must not go out
            // as a press.
            const bool blocked = item.button->blockSignals(true);
            item.button->setChecked(on);
            item.button->blockSignals(blocked);
        }
    }
    // 10. The shell state: the top bar and the shell top.
    _sync_shell_state();
    _sync_ping();
    _tick_capsule(delta);
    // 11. The command bar's fade; the chat room does not wait for the command bar.
    _fade_command_bar(delta);
    if (fleets) fleets->tick();
    _draw_hint();
    _fit_chat_room();
    chat_->tick(delta);
    if (layout_due_) {
        // The flag is cleared before the layout runs, so a request made during it survives to the
        // next tick. However many requests came since the last tick, they cost one layout here.
        layout_due_ = false;
        _layout_hud();
    }
}

const QHash<QString, QString>& Hud::qline_ring()
{
    // Maps a quest step to the name of the part the hint points at. Two steps share the dock, and
    // a step not listed gives an empty name, which means no hint.
    static const QHash<QString, QString> RING{
        {QStringLiteral("core.basics.2"), QStringLiteral("command_bar")},
        {QStringLiteral("core.basics.3"), QStringLiteral("new_wing")},
        {QStringLiteral("core.basics.4"), QStringLiteral("contacts")},
        {QStringLiteral("core.basics.5"), QStringLiteral("dock")},
        {QStringLiteral("core.basics.6"), QStringLiteral("dock")},
        {QStringLiteral("core.basics.7"), QStringLiteral("fitting")},
    };
    return RING;
}

QString Hud::_hint_key() const
{
    // The tracked step is kept apart from the snapshot, so both are checked: without a quest line
    // in the snapshot, a step left over from before gives no hint.
    if (root_.snap.value(QStringLiteral("qline")).kind() != Var::Kind::Dict) return QString();
    const Var& step = quests_.qline_tracked.value(QStringLiteral("step"));
    if (step.kind() != Var::Kind::Dict) return QString();
    return qline_ring().value(step.to_dict().get_text(QStringLiteral("id")));
}

void Hud::_fade_command_bar(double delta)
{
    // Counts down even while there is no bar, and stops at zero.
    strips_.command_left = std::max(0.0, strips_.command_left - delta);
    if (!strips_.command_bar) return;
    const Kit::Rects& r = rects();
    ShellFade::CommandInputs in;
    in.docked = root_.snap.get_bool(QStringLiteral("docked"));
    in.centre_open = screens_->centre_open();
    in.touch = root_.touch_built;
    for (const Var& row : root_.snap.get_array(QStringLiteral("ships"))) {
        in.has_ship = true;
        if (row.to_dict().get_bool(QStringLiteral("selected"))) break;
    }
    // Without a pointer function, or when it has no position to give, the pointer's fields keep
    // their defaults.
    if (const std::optional<QPointF> at = shell_.pointer_at ? shell_.pointer_at() : std::nullopt) {
        in.pointer_known = true;
        in.pointer = *at;
    }
    in.centre = r["centre"];
    in.command = r["command"];
    in.bar = QRectF(strips_.command_bar->geometry());
    in.bar_visible = strips_.command_bar->isVisible();
    in.command_left = strips_.command_left;
    in.hint_key = _hint_key();
    // command_wanted() decides whether the bar should be seen, and command_step() moves the
    // opacity toward that by the time passed. The effect below is touched only when the value
    // changed, and is made on the first change.
    const double next = ShellFade::command_step(command_opacity_, ShellFade::command_wanted(in), delta, Kit::_still_ui());
    if (next != command_opacity_) {
        command_opacity_ = next;
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(strips_.command_bar->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(strips_.command_bar);
            strips_.command_bar->setGraphicsEffect(effect);
        }
        effect->setOpacity(command_opacity_);
    }
    // A bar at or below the threshold is hidden outright, so one too faint to see does not catch
    // presses.
    put_shown(strips_.command_bar, command_opacity_ > ShellFade::VISIBLE_FROM);
}
