/*
 * Keeps one ship card in step with its data row, covering size, buttons, tooltip, live refresh,
 * wing grouping and mouse input. set_tile takes a row, checks it for hits, fits the size, sets the
 * buttons, builds the tooltip and starts a tick that refreshes running values between rows. Fleet
 * cards also queue a deferred arrange of their column, which sorts them by wing and tells each its
 * role through set_wing. The fold state is one table for the whole process, so a header press
 * changes it and queues a new arrange. Other presses and drops leave as signals and do not alter
 * the row here.
 */
#include "fleets/ship_tile.h"

#include "map/touch_input.h"

#include "fleets/contact_peek.h"

#include "fleets/constabulary.h"
#include "fleets/fleet_keys.h"
#include "fleets/fleet_text.h"
#include "fleets/ship_rows.h"
#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QEnterEvent>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Fold state by wing rank, held outside the tiles so it outlives any one card and every card of a
// wing reads the same answer. It lasts as long as the process.
QHash<int, bool>& folds()
{
    static QHash<int, bool> f;
    return f;
}

// Dynamic property set on the column widget while an arrange is queued. It lets many cards ask for
// a pass while only one is scheduled.
constexpr const char* ARRANGE_FLAG = "tile_arrange";

// Returns the fallback for a missing or non-numeric value, so a caller can tell "not sent" from a
// real zero by passing a value such as -1.
double number(const Dict& row, const QString& key, double fallback)
{
    const Var& v = row.value(key);
    return v.is_number() ? v.to_float() : fallback;
}

}  // namespace

ShipTile::ShipTile(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ShipTile"));
    setAttribute(Qt::WA_Hover, false);
    // Without tracking, Qt sends move events only while a button is down, and the header and badge
    // highlights in mouseMoveEvent would not follow a bare pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    setFixedSize(W, FLEET_H);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    attack_ = Kit::button(QStringLiteral("Attack"), ATTACK_TIP, QStringLiteral("quiet"), this);
    attack_->setObjectName(QStringLiteral("Attack"));
    attack_->setFocusPolicy(Qt::NoFocus);
    // Both buttons start hidden, since a new tile has no row yet; set_tile decides whether they
    // show.
    attack_->hide();
    // The Attack button takes left and right presses of its own.
    attack_->installEventFilter(this);
    beacon_ = Kit::button(QStringLiteral("Beacon"), BEACON_TIP, QStringLiteral("quiet"), this);
    beacon_->setObjectName(QStringLiteral("Beacon"));
    beacon_->setFocusPolicy(Qt::NoFocus);
    beacon_->set_px(Pal::LABEL_PX);
    beacon_->resize(54, 16);
    auto look = [](const QColor& fill, const QColor& edge) {
        auto b = Kit::cut_box(fill, edge, Kit::CONTROL_CUT);
        b->margins(4, 0);
        return b;
    };
    beacon_->set_box(QStringLiteral("normal"), look(Pal::NEW_800, Pal::alpha(Pal::LANTERN, 0.75)));
    beacon_->set_box(QStringLiteral("hover"), look(Pal::NEW_700, Pal::LANTERN));
    beacon_->set_box(QStringLiteral("pressed"), look(Pal::alpha(Pal::LANTERN, 0.25), Pal::LANTERN));
    beacon_->set_box(QStringLiteral("disabled"), look(Pal::alpha(Pal::NEW_900, 0.9), Pal::NEW_LINE));
    for (const char* s : {"normal", "hover", "pressed"}) beacon_->set_text_colour(QLatin1String(s), Pal::NEW_TEXT);
    beacon_->set_text_colour(QStringLiteral("disabled"), Pal::NEW_DIM);
    beacon_->hide();
    // Beacon uses the ordinary clicked signal, unlike Attack, whose presses are handled in
    // eventFilter.
    connect(beacon_, &QAbstractButton::clicked, this, [this] { Q_EMIT beacon_asked(); });
    // Comes last, after the boxes and colours above are set, so what the classic look sets is not
    // overwritten by them.
    if (!Pal::new_look()) _classic_beacon();
}

// A contact card differs from a fleet card only in object name at this point. Whether it acts as a
// contact depends on the is_friendly flag passed to set_tile.
ShipTile* ShipTile::make_contact(QWidget* parent)
{
    auto* t = new ShipTile(parent);
    t->setObjectName(QStringLiteral("ContactCard"));
    return t;
}

// ---------------------------------------------------------------- kinds and sizes

int ShipTile::wing_rank_of(const Dict& row) { return ShipRows::wing_rank(row); }
int ShipTile::wing_rank() const { return ShipRows::wing_rank(info_); }
// Sorts by number key with 0 at the end, as on a keyboard: key 1 gives 0, key 9 gives 8 and key 0
// gives 9.
int ShipTile::fleet_rank() const { return int((info_.get_int(QStringLiteral("key")) + 9) % 10); }
bool ShipTile::strip() const
{
    return info_.get_bool(QStringLiteral("station")) || info_.get_bool(QStringLiteral("structure"));
}
// True only once a friendly row is set that is neither station nor structure. Arranging, dragging,
// the header and the badge all depend on this, so an empty tile takes no part in them.
bool ShipTile::is_fleet_card() const { return friendly_ && !strip() && !info_.empty(); }
bool ShipTile::is_structure() const { return info_.get_bool(QStringLiteral("structure")); }
bool ShipTile::is_ally() const { return !friendly_ && ShipRows::is_ally(info_); }
bool ShipTile::police() const { return !friendly_ && Constabulary::is_police(Var(info_)); }
QString ShipTile::row_id() const { return FleetText::id_of(info_.value(QStringLiteral("id"))); }
bool ShipTile::inspectable() const { return ContactPeek::inspectable(info_, friendly_, strip(), Pal::new_look()); }

// Height of a fleet card. A collapsed head shrinks to the wing header alone, an open head adds the
// header above the normal card, and other cards keep FLEET_H.
int ShipTile::height_for() const
{
    if (head_ && collapsed_) return WING_HEAD_H;
    return FLEET_H + (head_ ? WING_HEAD_H : 0);
}

// Works from a row alone, without a tile, so it can't know about wing headers. _fit_size therefore
// replaces its answer with height_for for fleet cards. An ally never gets the threat height, even
// when the threat flag is passed.
int ShipTile::height_of(const Dict& row, bool is_friendly, bool threat)
{
    if (is_friendly && (row.get_bool(QStringLiteral("station")) || row.get_bool(QStringLiteral("structure"))))
        return STATION_H;
    if (!is_friendly && threat && !ShipRows::is_ally(row)) return THREAT_H;
    return FLEET_H;
}

void ShipTile::_fit_size()
{
    int h = height_of(info_, friendly_, threat_);
    if (is_fleet_card()) h = height_for();
    if (minimumSize() != QSize(W, h) || maximumSize() != QSize(W, h)) setFixedSize(W, h);
    // Placed on every call because top() can differ after a header comes or goes.
    beacon_->move(190, top() + 3);
}

// ---------------------------------------------------------------- set_tile

QString ShipTile::_view_key() const
{
    if (!view_wing_of || !window()) return QString();
    return view_wing_of();
}

// Takes a new row for this card. The order below matters: hits are tested against the old row and
// old capacities before these are replaced, and the size, buttons and tooltip are worked out only
// after info_ and the flags hold the new values.
void ShipTile::set_tile(const Dict& next, bool is_friendly, bool is_active)
{
    const QString view = _view_key();
    // Skips the whole update when nothing that feeds it has changed. The threat flag and the view
    // are compared too, because both can change while the row stays equal and both affect the
    // card.
    if (shown_once_ && is_friendly == friendly_ && is_active == active_ && threat_ == shown_threat_ &&
        view == shown_view_ && next == last_row_)
        return;
    shown_once_ = true;
    shown_threat_ = threat_;
    shown_view_ = view;
    last_row_ = next;
    const Dict old = info_;
    // Hits are compared only between two rows of the same ship. A tile reused for another ship
    // would otherwise flash for the difference between two hulls.
    const bool same_ship = !old.empty() && FleetText::id_of(old.value(QStringLiteral("id"))) ==
                                               FleetText::id_of(next.value(QStringLiteral("id")));
    if (same_ship) _test_hits(old, next);
    // Remembered for the next call, where _test_hits compares it with the new capacity. -1 marks a
    // capacity that was not sent, matching the fallback used there.
    last_hull_max_ = next.value(QStringLiteral("hull_max")).is_number() ? next.get_float(QStringLiteral("hull_max")) : -1.0;
    last_shield_max_ =
        next.value(QStringLiteral("shield_max")).is_number() ? next.get_float(QStringLiteral("shield_max")) : -1.0;
    info_ = next;
    friendly_ = is_friendly;
    active_ = is_active;
    _fit_size();
    // Attack button.
    const bool attackable = !friendly_ && !info_.get_bool(QStringLiteral("station")) && !is_ally();
    attack_->setVisible(attackable);
    if (attackable) {
        const QString safe = FleetText::plain(info_.get_text(QStringLiteral("safe")));
        const bool locking = info_.get_bool(QStringLiteral("locking"));
        // A "safe" reason wins over everything and also disables the button. "Stop" needs a lock
        // in progress and an empty view key; with locking true and a view key set, the label stays
        // "Attack" and the tooltip is ATTACK_TIP_VIEW.
        attack_->setText(!safe.isEmpty()           ? QStringLiteral("Safe")
                         : locking && view.isEmpty() ? QStringLiteral("Stop")
                                                     : QStringLiteral("Attack"));
        attack_->setEnabled(safe.isEmpty());
        attack_->setToolTip(!safe.isEmpty() ? safe
                            : !view.isEmpty() ? ATTACK_TIP_VIEW
                            : locking         ? ATTACK_TIP_STOP
                                              : ATTACK_TIP);
        // Must follow setEnabled, because the cached look depends on whether the button is
        // enabled.
        _style_lock();
    }
    _sync_beacon();
    // The tooltip is built before the live key, since _live_key starts from tip_.
    tip_ = _build_tip();
    live_key_ = _live_key();
    update();
    _start_tick();
    // A new row may change the ship's wing, key or active state, so the column is sorted again.
    // The request is cheap to repeat, as queue_arrange merges requests.
    if (is_fleet_card() && parentWidget()) queue_arrange(parentWidget());
}

void ShipTile::_sync_beacon()
{
    // A collapsed header has no room for the button, so it hides there even when the beacon is
    // ready. A row without "in_space" counts as being in space.
    const bool on = friendly_ && info_.get_bool(QStringLiteral("beacon_ready")) &&
                    info_.get_bool(QStringLiteral("in_space"), true) && !(head_ && collapsed_);
    beacon_->setVisible(on);
}

void ShipTile::_style_lock()
{
    const bool threat = threat_face() || height_of(info_, friendly_, threat_) == THREAT_H;
    const bool on = ShipRows::locked(info_) && _view_key().isEmpty();
    const bool phone = Kit::phone_sizes();
    QRect at;
    if (threat) at = phone ? QRect(156, 12, 84, 30) : QRect(170, 46, 72, 18);
    else at = QRect(192, 3, 52, 18);
    // Place and text size are set on every call, ahead of the cache check below, so they follow a
    // change between phone and desktop sizes even when the look itself is unchanged.
    attack_->setGeometry(at);
    const int px = threat && phone ? Pal::BODY_PX : Pal::LABEL_PX;
    attack_->set_px(phone ? Kit::phone_px(px) : px);
    if (!Pal::new_look()) return _classic_lock(threat, on);
    // Names the combination of inputs that decides the boxes and colours: a threat card, not
    // locked, with the button enabled gives "new 1 0 0". An equal key means the boxes are already
    // right and need not be built again.
    const QString key = QStringLiteral("new %1 %2 %3").arg(threat).arg(on).arg(!attack_->isEnabled());
    if (key == lock_look_) return;
    lock_look_ = key;
    attack_->set_icon_image(threat ? Kit::icon(QStringLiteral("crosshair")) : QImage());
    const double m = threat ? 4 : 0;
    auto look = [m](const QColor& fill, const QColor& edge) {
        auto b = Kit::cut_box(fill, edge, Kit::CONTROL_CUT);
        if (m > 0) b->margins(m, 0);
        return b;
    };
    const QColor flare = Pal::FLARE;
    attack_->set_box(QStringLiteral("normal"),
                     look(on ? Pal::alpha(flare, 0.9) : QColor(Pal::NEW_800), on ? flare : QColor(Pal::NEW_LINE_2)));
    attack_->set_box(QStringLiteral("hover"), look(on ? flare : QColor(Pal::NEW_700), on ? flare : Pal::alpha(flare, 0.7)));
    for (const char* s : {"pressed", "hover_pressed"})
        attack_->set_box(QLatin1String(s), look(on ? Pal::alpha(flare, 0.75) : Pal::alpha(flare, 0.25), flare));
    attack_->set_box(QStringLiteral("disabled"), look(Pal::alpha(Pal::NEW_900, 0.6), Pal::NEW_LINE));
    const QColor rest = on ? QColor(Pal::NEW_VOID) : QColor(Pal::NEW_MID);
    for (const char* s : {"normal", "pressed", "hover_pressed"}) attack_->set_text_colour(QLatin1String(s), rest);
    attack_->set_text_colour(QStringLiteral("hover"), on ? QColor(Pal::NEW_VOID) : QColor(Pal::NEW_TEXT));
    attack_->set_text_colour(QStringLiteral("disabled"), Pal::NEW_DIM);
}

// Starts a flash for hull and shield where the new row shows a loss. The Pool pointers let one
// loop write to the members of either pool.
void ShipTile::_test_hits(const Dict& old_row, const Dict& row)
{
    struct Pool {
        const char* key;
        double last_cap;
        double* flash;
        double* from;
    };
    for (const Pool& p : {Pool{"hull", last_hull_max_, &hull_flash_, &hull_from_},
                          Pool{"shield", last_shield_max_, &shield_flash_, &shield_from_}}) {
        const QString key = QLatin1String(p.key);
        const QString max_key = key + QStringLiteral("_max");
        const double cap = number(row, max_key, -1.0);
        if (cap != p.last_cap) continue;  // a changed or newly sent capacity never flashes
        const double loss = ShipRows::hit(old_row, row, key);
        if (loss <= 0.0) continue;
        const double now = row.get_float(key, 0.0);
        // The flash begins at the level before the hit. With 120 left after a loss of 30 and a cap
        // of 200, it starts from ratio(150, 200). If an earlier flash still runs, the higher start
        // is kept, so quick hits in a row show as one drop; a start left from a finished flash is
        // ignored.
        const double from = ShipRows::ratio(now + loss, cap);
        *p.from = std::max(from, *p.flash > 0.0 ? *p.from : 0.0);
        *p.flash = FLASH_S;
    }
}

// ---------------------------------------------------------------- live tick

double ShipTile::live_step() const
{
    if (info_.empty()) return 0.0;
    const double now = Kit::server_time();
    if (info_.value(QStringLiteral("shield_rate")).is_number() && info_.get_float(QStringLiteral("shield_rate")) != 0.0)
        return LIVE_STEP;
    if (info_.value(QStringLiteral("battery_rate")).is_number() && info_.get_float(QStringLiteral("battery_rate")) != 0.0)
        return LIVE_STEP;
    // A stamp still counts for one step after it has passed. That leaves time for a refresh that
    // shows the ended state, instead of stopping on the last running value.
    for (const QString& k : LIVE_STAMPS) {
        const Var& v = info_.value(k);
        if (v.is_number() && v.to_float() > now - LIVE_STEP) return LIVE_STEP;
    }
    const Var& powers = info_.value(QStringLiteral("powers"));
    if (powers.is_dict())
        for (const QString& op : powers.dict().keys()) {
            const Var& at = powers.dict().value(op).get(QStringLiteral("at"));
            if (powers.dict().value(op).is_dict() && at.is_number() && at.to_float() > now - LIVE_STEP) return LIVE_STEP;
        }
    for (const QString& k : SLOW_STAMPS) {
        const Var& v = info_.value(k);
        if (v.is_number() && v.to_float() > now - SLOW_STEP) return SLOW_STEP;
    }
    return 0.0;
}

void ShipTile::_start_tick()
{
    const bool on = live_step() > 0.0 || hull_flash_ > 0.0 || shield_flash_ > 0.0;
    // The countdown is set only when no tick is running yet. Resetting it on each new row would
    // let frequent rows push the refresh back again and again.
    if (on && !tick_link_) countdown_ = live_step();
    engine::follow_ticks(tick_link_, on, this, [this](double d) { _tick(d); });
}

QString ShipTile::_live_key() const
{
    // Everything of the live values that a face or the tooltip shows, at the precision shown.
    const Var row(info_);
    QString k = tip_;
    // Values are scaled before rounding so the key changes only with a visible digit: a shield of
    // 83.24 gives 832 and 83.26 gives 833. Each part sits behind a bar so that neighbouring
    // numbers can't run together.
    k += QLatin1Char('|') + QString::number(qRound(Kit::shield_now(row) * 10));
    k += QLatin1Char('|') + QString::number(qRound(Kit::battery_now(row) * 10));
    k += QLatin1Char('|') + QString::number(qRound(Kit::hull_now(row)));
    k += QLatin1Char('|') + QString::number(std::ceil(ShipRows::lock_left(info_) * 10));
    k += QLatin1Char('|') + QString::number(std::ceil(Kit::left_in(row, QStringLiteral("cycle_at")) * 10));
    if (!friendly_) {
        // Only the words of the state are used, so the colour passed in does not matter.
        if (auto w = CardWords::contact_state(info_, QColor())) k += QLatin1Char('|') + w->text;
    }
    // Slow stamps count in whole minutes: 125 seconds left gives 2, and the key stays the same
    // until less than 120 remain.
    for (const QString& s : SLOW_STAMPS) k += QLatin1Char('|') + QString::number(int(Kit::left_in(row, s) / 60));
    return k;
}

void ShipTile::_tick(double delta)
{
    // Read before the timers go down, so the frame in which a flash reaches zero still repaints
    // and clears it.
    const bool flashing = hull_flash_ > 0.0 || shield_flash_ > 0.0;
    hull_flash_ = std::max(0.0, hull_flash_ - delta);
    shield_flash_ = std::max(0.0, shield_flash_ - delta);
    if (flashing) update();
    const double step = live_step();
    if (step > 0.0) {
        // The min shortens a countdown begun for a longer step as soon as the card needs a shorter
        // one; otherwise a value that has just started to run would wait out the old, slower step.
        countdown_ = std::min(countdown_, step) - delta;
        if (countdown_ <= 0.0) {
            countdown_ = step;
            tip_ = _build_tip();
            const QString key = _live_key();
            // The tooltip text is replaced on each refresh, but the card repaints only when
            // something shown has changed.
            if (key != live_key_) {
                live_key_ = key;
                update();
            }
        }
    } else if (!flashing || (hull_flash_ <= 0.0 && shield_flash_ <= 0.0)) {
        // One last look once the stamps ran out, then the tick stops.
        tip_ = _build_tip();
        const QString key = _live_key();
        if (key != live_key_) {
            live_key_ = key;
            update();
        }
        if (hull_flash_ <= 0.0 && shield_flash_ <= 0.0) engine::follow_ticks(tick_link_, false, this, {});
    }
}

// ---------------------------------------------------------------- wings

bool ShipTile::wing_folded(int rank) { return folds().value(rank, false); }
// Only stores the choice. Cards change when the column is next arranged, so a caller has to queue
// that itself, as mousePressEvent does.
void ShipTile::set_wing_folded(int rank, bool folded) { folds().insert(rank, folded); }

// Called by arrange to give a card its role in the wing. Only a head can be collapsed, and only a
// collapsed head keeps the wing's risk, because in that state it stands in for the cards it hides.
void ShipTile::set_wing(bool grouped, bool head, int count, bool folded, const CardWords::Risk& risk, bool spool)
{
    const bool collapsed = head && folded;
    const CardWords::Risk r = collapsed ? risk : CardWords::Risk{};
    const bool sp = head && spool;
    const bool changed = grouped != grouped_ || head != head_ || count != count_ || collapsed != collapsed_ ||
                         r.text != risk_.text || sp != wing_spool_;
    grouped_ = grouped;
    head_ = head;
    count_ = count;
    collapsed_ = collapsed;
    risk_ = r;
    wing_spool_ = sp;
    // In a folded wing the head stays visible to carry the header, and the other cards hide.
    setVisible(head || !folded);
    if (changed) {
        // Runs after the members are stored, because height_for and _sync_beacon read head_ and
        // collapsed_.
        _fit_size();
        _sync_beacon();
        tip_ = _build_tip();
        update();
    }
}

CardWords::Risk ShipTile::risk() const { return CardWords::risk(info_); }
bool ShipTile::spooling() const { return CardWords::spooling(info_, friendly_); }

// Puts off the sort until the current work is done, so a run of set_tile calls over a column leads
// to one arrange instead of one per card.
void ShipTile::queue_arrange(QWidget* column)
{
    if (!column || column->property(ARRANGE_FLAG).toBool()) return;
    column->setProperty(ARRANGE_FLAG, true);
    // The column may be destroyed before the deferred call runs; the guarded pointer is then null
    // and the call does nothing.
    QPointer<QWidget> box(column);
    engine::defer([box] {
        if (!box) return;
        arrange(box);
    });
}

void ShipTile::arrange(QWidget* column)
{
    // Cleared first, so a request made during this pass queues another one, and an early return
    // can't leave the column blocked.
    column->setProperty(ARRANGE_FLAG, false);
    auto* layout = qobject_cast<QBoxLayout*>(column->layout());
    if (!layout) return;
    struct Entry {
        ShipTile* tile;
        int rank, fleet, index;
    };
    QList<Entry> cards;
    // Layout positions held by fleet cards, in rising order. Other items are not listed and keep
    // their own places.
    QList<int> slots;
    for (int i = 0; i < layout->count(); ++i) {
        auto* t = qobject_cast<ShipTile*>(layout->itemAt(i)->widget());
        if (!t || !t->is_fleet_card()) continue;
        cards << Entry{t, t->wing_rank(), t->fleet_rank(), i};
        slots << i;
    }
    // Order is wing, then number key, then present position. The position settles ties, which
    // std::sort alone would leave in any order.
    std::sort(cards.begin(), cards.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.rank, a.fleet, a.index) < std::tie(b.rank, b.fleet, b.index);
    });
    QHash<int, int> count;
    QHash<int, bool> has_active, spools;
    QHash<int, CardWords::Risk> worst;
    bool unassigned = false;
    for (const Entry& e : cards) {
        ++count[e.rank];
        if (e.tile->active()) has_active[e.rank] = true;
        if (e.tile->spooling()) spools[e.rank] = true;
        const CardWords::Risk r = e.tile->risk();
        // A lower level is the worse risk: levels 3, 1 and 2 in one wing leave 1 for its header.
        if (!worst.contains(e.rank) || r.level < worst[e.rank].level) worst[e.rank] = r;
        if (e.rank == 0) unassigned = true;
    }
    // Headers appear once the cards span more than one rank, or when none is unassigned. Three
    // cards all of rank 0 stay a plain list, while three cards all in wing 2 get a header.
    const bool grouped = count.size() > 1 || (!cards.isEmpty() && !unassigned);
    QSet<int> seen;
    // Take the cards out, then put each into the k-th remembered place.
    for (const Entry& e : cards) layout->removeWidget(e.tile);
    // Filling the places in rising order keeps each index valid. With cards A and B at 0 and 2
    // around another item at 1, removing both leaves that item at 0; putting B in at 0 moves it
    // back to 1, and A goes in at 2.
    for (int k = 0; k < cards.size(); ++k) {
        const Entry& e = cards[k];
        // The sort puts a wing's cards together, so the first card seen of a rank is its head.
        // Rank 0 never gets a header.
        const bool head = grouped && e.rank > 0 && !seen.contains(e.rank);
        seen.insert(e.rank);
        // A wing that holds the active ship stays open whatever the stored choice. The choice
        // itself is kept and applies again once the active ship is elsewhere.
        const bool folded = grouped && e.rank > 0 && wing_folded(e.rank) && !has_active.value(e.rank);
        e.tile->set_wing(grouped, head, count.value(e.rank), folded, worst.value(e.rank), spools.value(e.rank));
        layout->insertWidget(slots[k], e.tile);
    }
}

// ---------------------------------------------------------------- badge and drops

bool ShipTile::has_badge() const
{
    if (!is_fleet_card() || !info_.contains(QStringLiteral("wing")) || (head_ && collapsed_)) return false;
    // The badge exists only while something listens for its menu, so a panel that doesn't connect
    // wing_menu_asked gets cards without badge, drag or drops.
    static const QMetaMethod sig = QMetaMethod::fromSignal(&ShipTile::wing_menu_asked);
    return isSignalConnected(sig);
}

QRectF ShipTile::badge_rect() const
{
    // An empty rectangle means no badge, and _hit_badge relies on that to refuse every point.
    if (!has_badge()) return QRectF();
    const bool wide = !Kit::phone_sizes();
    return wide ? QRectF(W - 12 - BADGE_W, top() + 3, BADGE_W, 14) : QRectF(W - 12 - BADGE_W, top() + 4, BADGE_W, 16);
}

QString ShipTile::badge_text() const { return QStringLiteral("W%1").arg(wing_rank()); }

bool ShipTile::_hit_badge(const QPointF& at) const
{
    QRectF r = badge_rect();
    if (r.isEmpty()) return false;
    if (touch_active && touch_active()) {
        // For touch, the target grows around the badge's centre to at least TAP_PX each way. A
        // side that is already longer keeps its length, and the drawn badge is unaffected.
        const QPointF c = r.center();
        r = QRectF(c.x() - std::max(r.width(), double(Kit::TAP_PX)) / 2, c.y() - std::max(r.height(), double(Kit::TAP_PX)) / 2,
                   std::max(r.width(), double(Kit::TAP_PX)), std::max(r.height(), double(Kit::TAP_PX)));
    }
    return r.contains(at);
}

bool ShipTile::_in_head(const QPointF& at) const { return head_ && at.y() < WING_HEAD_H; }

QString ShipTile::dropped_ship(const QObject* source, const QMimeData* data)
{
    // Only this client's own fleet cards start ship drags; anything else (another program, a
    // file, another widget) is refused.
    auto* card = qobject_cast<const ShipTile*>(source);
    if (!card || !card->is_fleet_card() || !data) return QString();
    const auto parsed = engine::json::parse_object(data->data(DRAG_FORMAT));
    if (!parsed) return QString();
    const QString id = FleetText::id_of(parsed->value(QStringLiteral("wing_ship")));
    // The id in the payload must still match the card the drag came from. If that card was given
    // another ship during the drag, the drop is refused.
    return id == card->row_id() ? id : QString();
}

QString ShipTile::dropped_ship(const QDropEvent* event) { return dropped_ship(event->source(), event->mimeData()); }

// Only a card in wings 1 to 4 is a target, so an unassigned card takes no drops, and neither does
// the dragged ship's own card. An id is empty when the payload was refused.
bool ShipTile::accepts_drop(const QObject* source, const QMimeData* data) const
{
    const QString id = dropped_ship(source, data);
    const int rank = wing_rank();
    return has_badge() && rank >= 1 && rank <= 4 && !id.isEmpty() && id != row_id();
}

bool ShipTile::take_drop(const QObject* source, const QMimeData* data)
{
    if (!accepts_drop(source, data)) return false;
    // Sends the dragged ship's id and this card's wing number as text. The dragged card moves only
    // when a later row puts it in the new wing.
    Q_EMIT wing_drop_asked(dropped_ship(source, data), QString::number(wing_rank()));
    return true;
}

void ShipTile::dragEnterEvent(QDragEnterEvent* event)
{
    if (accepts_drop(event->source(), event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void ShipTile::dragMoveEvent(QDragMoveEvent* event)
{
    // Asked again on each move, since a new row can change this card's wing while the drag is
    // under way.
    if (accepts_drop(event->source(), event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void ShipTile::dropEvent(QDropEvent* event)
{
    if (take_drop(event->source(), event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void ShipTile::_start_drag()
{
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(DRAG_FORMAT, engine::json::write(Var(Dict{{"wing_ship", row_id()}})));
    drag->setMimeData(data);
    QString name = info_.get_text(QStringLiteral("label"));
    if (name.isEmpty()) name = ShipRows::label(info_);
    const QString text = QStringLiteral("%1 → wing").arg(FleetText::plain(name));
    QFont f = Kit::body_font();
    f.setPixelSize(Pal::LABEL_PX);
    const QFontMetrics fm(f);
    QPixmap preview(fm.horizontalAdvance(text) + 8, fm.height() + 4);
    preview.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the drag; a pixmap
        // should not be used elsewhere while it is being painted on.
        QPainter p(&preview);
        p.setFont(f);
        p.setPen(QColor(Pal::PEARL));
        p.drawText(preview.rect(), Qt::AlignCenter, text);
    }
    drag->setPixmap(preview);
    // Blocks in its own event loop until the drag ends, so rows and ticks may reach this card
    // before the call returns.
    drag->exec(Qt::MoveAction);
}

// ---------------------------------------------------------------- input

void ShipTile::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // With touch input a finger's press waits: its lift is this press, a hold the right button's.
    if (TouchInput::defer(event, [this](QMouseEvent* e) { mousePressEvent(e); }, this)) return;
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    const QPointF at = event->position();
    // The special areas come before selection: badge, then wing header, then Shift+click. Each
    // returns early, so none of them also emits chosen.
    if (_hit_badge(at)) {
        Q_EMIT wing_menu_asked();
        return;
    }
    if (is_fleet_card() && _in_head(at)) {
        if (event->button() == Qt::LeftButton) {
            const int rank = wing_rank();
            // Flips the stored choice, not collapsed_, so a wing held open by the active ship can
            // still be unfolded for good. A right press on the header is swallowed without effect.
            set_wing_folded(rank, !wing_folded(rank));
            if (parentWidget()) queue_arrange(parentWidget());
        }
        return;
    }
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier) && is_fleet_card()) {
        Q_EMIT picked();
        return;
    }
    press_at_ = at;
    // Arms a possible drag but does not start it; mouseMoveEvent does that once the pointer has
    // gone far enough. Touch never arms one, nor does a card without a badge.
    may_drag_ = event->button() == Qt::LeftButton && has_badge() && !(touch_active && touch_active());
    // A right press selects the card too, and chosen goes out before the inspect and menu signals.
    Q_EMIT chosen();
    if (event->button() == Qt::RightButton) {
        if (inspectable()) Q_EMIT inspect_asked();
        if (is_fleet_card()) Q_EMIT menu_asked();
    }
}

void ShipTile::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    const bool head = _in_head(at);
    const bool badge = _hit_badge(at);
    // Repaints only when the pointer crosses the edge of the header or badge, not on each move.
    if (head != hover_head_ || badge != hover_badge_) {
        hover_head_ = head;
        hover_badge_ = badge;
        update();
    }
    if (may_drag_ && (event->buttons() & Qt::LeftButton) &&
        (at - press_at_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag starts, because its event loop may not deliver a release here,
        // and a later move would begin a second drag.
        may_drag_ = false;
        _start_drag();
    }
}

void ShipTile::mouseReleaseEvent(QMouseEvent* event)
{
    may_drag_ = false;
    event->accept();
}

void ShipTile::enterEvent(QEnterEvent* event)
{
    Q_UNUSED(event);
    hover_ = true;
    update();
}

void ShipTile::leaveEvent(QEvent* event)
{
    Q_UNUSED(event);
    hover_ = hover_head_ = hover_badge_ = false;
    update();
}

bool ShipTile::event(QEvent* e)
{
    // Tooltips are served by hand because their text depends on the spot under the pointer.
    // Returning true keeps QWidget from handling the event as well.
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        // While the peek card shows for this card, it has no tooltip of its own.
        const QString text = property(ContactPeek::ACTIVE).toBool() ? QString() : tip_at(help->pos());
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(e);
}

bool ShipTile::eventFilter(QObject* o, QEvent* e)
{
    if (o == attack_ && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // A press on the disabled button is swallowed, so it neither attacks nor selects the card
        // beneath.
        if (!attack_->isEnabled()) return true;
        // A finger's tap attacks, its hold attacks solo.
        if (TouchInput::defer(m, [this](QMouseEvent* r) { eventFilter(attack_, r); }, attack_)) return true;
        if (m->button() == Qt::LeftButton) Q_EMIT attack_asked(false);
        else if (m->button() == Qt::RightButton) Q_EMIT attack_asked(true);
        // The press is consumed after acting, so the button's own clicked signal does not follow;
        // attack_asked is the only result.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- tooltips

QString ShipTile::tip_at(const QPointF& at) const
{
    // Small areas are tested first, from leader mark to badge to wing header, and the card's
    // general text is what remains.
    if (!friendly_ && lead_rect_.contains(at))
        return Kit::tip(QStringLiteral("Leader"), QStringLiteral("this NPC leads its squad or fireteam."));
    if (_hit_badge(at)) {
        const int rank = wing_rank();
        return Kit::tip(rank > 0 ? QStringLiteral("Wing %1").arg(rank) : QStringLiteral("Unassigned"),
                        QStringLiteral("tap or right-click to move this ship to another wing. On a desktop, drag its card "
                                       "onto a card of another wing, or onto + New wing."));
    }
    if (is_fleet_card() && _in_head(at)) {
        const int rank = wing_rank();
        QString effect = QStringLiteral("%1 %2.").arg(count_).arg(count_ == 1 ? "ship" : "ships");
        // A wing marked folded but not collapsed is being kept open for the active ship, which
        // needs its own wording.
        if (wing_folded(rank) && !collapsed_)
            effect += QStringLiteral(" Stays open while it holds the active ship; click to unfold it for good.");
        else effect += QStringLiteral(" Click to %1 its cards.").arg(collapsed_ ? "show" : "fold away");
        return Kit::tip(rank > 0 ? QStringLiteral("Wing %1").arg(rank) : QStringLiteral("Wing ?"), effect);
    }
    return tip_;
}

QString ShipTile::_keys_text() const
{
    const qint64 key = info_.get_int(QStringLiteral("key"));
    QStringList labels;
    // Key 0 belongs to the tenth ship action, so it asks for ship_10. Actions with no label are
    // left out, and if neither has one the whole sentence is dropped.
    for (const QString& a : {QStringLiteral("ship_%1").arg(key == 0 ? 10 : key), QStringLiteral("ship_next")}) {
        const QString l = FleetKeys::label(a);
        if (!l.isEmpty()) labels << l;
    }
    return labels.isEmpty() ? QString() : QStringLiteral(" Key %1 also takes control.").arg(labels.join(QStringLiteral(" or ")));
}

// Builds the general tooltip from the row, picking structure, station, own ship or contact in that
// order. The earlier cases return at once, so a structure's text wins even if the row is also
// marked as a station.
QString ShipTile::_build_tip() const
{
    if (info_.empty()) return QString();
    const QString sector = CardWords::sector(info_);
    const Var row(info_);
    if (is_structure()) {
        return QStringLiteral("%1 of %2, sector %3, %4. Click to open its menu.")
            .arg(FleetText::plain(info_.get_text(QStringLiteral("label"), QStringLiteral("Structure"))),
                 FleetText::plain(info_.get_text(QStringLiteral("charter"))), sector,
                 FleetText::plain(info_.get_text(QStringLiteral("state"))));
    }
    if (info_.get_bool(QStringLiteral("station")))
        return QStringLiteral("%1, sector %2. Click to open Fitting.")
            .arg(FleetText::plain(info_.get_text(QStringLiteral("name"), QStringLiteral("Haven"))), sector);
    if (friendly_) {
        QStringList lines;
        QString label = FleetText::plain(info_.get_text(QStringLiteral("label")));
        lines << (label.isEmpty() ? QStringLiteral("Ship") : label);
        lines << CardWords::subtitle(info_, active_);
        // Shield, hull and battery are the values as of now, not as sent, so this line goes stale
        // while they change. That is why _tick builds the tooltip again.
        lines << QStringLiteral("Shield %1 / %2   Hull %3 / %4   Battery %5")
                     .arg(qRound(Kit::shield_now(row)))
                     .arg(qRound(info_.get_float(QStringLiteral("shield_max"))))
                     .arg(qRound(Kit::hull_now(row)))
                     .arg(qRound(info_.get_float(QStringLiteral("hull_max"))))
                     .arg(qRound(Kit::battery_now(row)));
        if (info_.contains(QStringLiteral("cargo_room")))
            lines << QStringLiteral("Hold %1 / %2")
                         .arg(info_.get_int(QStringLiteral("cargo_used")))
                         .arg(info_.get_int(QStringLiteral("cargo_room")));
        const QString safe = FleetText::plain(info_.get_text(QStringLiteral("safe_down")));
        if (!safe.isEmpty()) lines << safe + QStringLiteral(": it can't be lost here, and its hull refills out of combat.");
        const QString canopy = FleetText::plain(info_.get_text(QStringLiteral("canopy_note")));
        if (!canopy.isEmpty()) lines << canopy + QLatin1Char('.');
        QStringList facts;
        const QString f = Pal::faction_name(info_.get_text(QStringLiteral("faction")));
        if (!f.isEmpty()) facts << f + QStringLiteral(" hull");
        // Insurance is mentioned only when the row carries a true or false value; a missing one is
        // not reported as uninsured.
        if (info_.value(QStringLiteral("insured")).is_bool())
            facts << (info_.get_bool(QStringLiteral("insured")) ? QStringLiteral("insured")
                                                                 : QStringLiteral("uninsured (Fitting > Insure)"));
        for (const CardWords::Tag& t : CardWords::status_tags(info_)) facts << t.text.toLower();
        if (!facts.isEmpty()) lines << facts.join(QStringLiteral(", "));
        lines << QStringLiteral("Click: take control. Shift+click: pick for orders.") + _keys_text();
        return lines.join(QLatin1Char('\n'));
    }
    const QString leader = (!info_.get_bool(QStringLiteral("pilot")) && info_.get_bool(QStringLiteral("lead")))
                               ? QStringLiteral("\n") + Kit::tip(QStringLiteral("Leader"),
                                                                 QStringLiteral("this NPC leads its squad or fireteam."))
                               : QString();
    // Added only to the plain "Deals" texts below; ally, spooling, Captain, named leader and
    // unscanned contacts go without it.
    const QString inc = info_.get_bool(QStringLiteral("inc"))
                            ? QStringLiteral("\nIncursion: a faction raid on this region that lands in waves. Clear every "
                                             "wave to end it; the pilots who fought it share its pay.")
                            : QString();
    auto name = [this](const char* fallback) {
        const QString n = FleetText::plain(info_.get_text(QStringLiteral("name")));
        return n.isEmpty() ? QString::fromLatin1(fallback) : n;
    };
    const QString damage = info_.get_text(QStringLiteral("damage"));
    // Without a known damage type a Captain or named leader skips its own text and ends at the
    // final "Scan for more detail" line. Ally and spooling texts don't need the type.
    const bool typed = !damage.isEmpty();
    QString t;
    if (is_ally())
        t = QStringLiteral("%1, sector %2. A charter mate or a pilot at Friendly standing.").arg(name("Pilot"), sector);
    else if (spooling()) {
        const QString w = CardWords::spool_word(info_);
        // Whatever follows the first nine characters names the edge. A word of 13 characters gives
        // its last 4, and one of nine or fewer adds no edge.
        const QString edge = w.size() > 9 ? QStringLiteral(" out by its %1 edge").arg(w.mid(9)) : QString();
        t = QStringLiteral("%1, sector %2. Spooling a jump%3: it leaves this sector when the spool ends.")
                .arg(name("Contact"), sector, edge);
    } else if (info_.get_bool(QStringLiteral("captain")) && typed)
        t = QStringLiteral("%1, sector %2. A quest Captain: it holds its sector and deals %3 damage.")
                .arg(name("Captain"), sector, CardWords::capital(damage));
    else if (info_.get_bool(QStringLiteral("named")) && typed)
        t = QStringLiteral("%1, sector %2. A named fireteam's leader: its wreck holds better modules. It deals %3 damage.")
                .arg(name("Leader"), sector, CardWords::capital(damage));
    else if (damage == QLatin1String("mixed"))
        t = QStringLiteral("%1, sector %2. Deals Plasma, Impact, and Phase in equal thirds.%3").arg(name("Contact"), sector, inc);
    else if (typed)
        t = QStringLiteral("%1, sector %2. Deals %3 damage.%4").arg(name("Contact"), sector, CardWords::capital(damage), inc);
    else t = QStringLiteral("Contact. Scan for more detail.");
    return t + leader;
}
