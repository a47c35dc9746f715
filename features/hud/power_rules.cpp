/*
 * Works out, from a game snapshot and the active ship's row, how each dock-bar button should
 * stand: whether it is eligible, enabled or lit, and its label, tip and cooldown. Separate
 * functions build a View per button, most module powers going through the shared power_state() and
 * the table-driven gear(). The caller then passes plain flags to at_rest() and look_of() to place
 * and style the button, and request() turns a press into the op Dict to send. Nothing is
 * remembered between calls here: the longest cooldown seen per op lives in a hash the caller owns
 * and must pass back to gear() each time.
 */
#include "hud/power_rules.h"

#include "art/gear_icons.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

// Buttons are known by these plain strings. LIFTED and HAVEN repeat them, and request(),
// service(), at_rest() and look_of() compare against them, so a renamed id has to change in all
// those places together.
const QStringList PowerRules::ORDER{"undock",  "deposit", "dock",     "deploy",   "enclaves", "haven",  "reinforce",
                                    "snare",   "jam",     "cut_free", "relay",    "sweep",    "harden", "harden_type",
                                    "recharge", "burn",   "mark",     "spoof",    "paint",    "drain",  "drag",
                                    "canopy",  "siege",   "beacon",   "fitting",  "stash",    "industry", "market",
                                    "merchant", "more"};

// These are the ids at_rest() lets through in combat, and the ones look_of() then calls "lifted".
// Relay and sweep are not in the list, so at_rest() answers false for both during a fight.
const QStringList PowerRules::LIFTED{"reinforce", "snare",  "jam",   "cut_free", "harden", "harden_type",
                                     "recharge",  "burn",   "mark",  "spoof",    "paint",  "drain",
                                     "drag",      "canopy", "siege", "beacon"};

// Only at_rest() reads this list here, for the docked case. Undock, enclaves and haven also rest
// while docked but are tested there by name.
const QStringList PowerRules::HAVEN{"deposit", "fitting", "stash", "industry", "market", "merchant"};

// The order is the cycling order of next_harden_type(), and the entries are lower case to match
// what harden_type_of() returns.
const QStringList PowerRules::HARDEN_TYPES{"impact", "phase", "plasma"};

namespace {

bool docked_of(const Dict& snap) { return snap.get_bool(QStringLiteral("docked")); }

// Own ships in space; a row without in_space counts as berthed here.
QList<Dict> ships_in_space(const Dict& snap)
{
    // The result holds own ships flying now. Module checks built on it ignore whatever is fitted
    // to a berthed ship.
    QList<Dict> out;
    for (const Var& row : snap.get_array(QStringLiteral("ships"))) {
        const Dict d = row.to_dict();
        if (d.get_bool(QStringLiteral("in_space"), false)) out << d;
    }
    return out;
}

Dict op_of(const QString& op, bool solo)
{
    // The solo key is written only when true, so an ordinary press sends the op alone.
    Dict d{{"op", op}};
    if (solo) d.insert("solo", true);
    return d;
}

// Compares ids by kind: two numbers as integers, two texts as strings. Mixed kinds do not match,
// so 7 and "7" differ, and an id that is neither number nor text matches nothing.
bool same_id(const Var& a, const Var& b)
{
    if (a.is_number() && b.is_number()) return a.to_int() == b.to_int();
    return a.is_text() && b.is_text() && a.text() == b.text();
}

}  // namespace

// Shared base for module powers. Docked is tested before the module, so a docked fleet lacking the
// module is told to undock first, and the missing text appears only in space. Callers may pass a
// condition other than a fitted module as fitted, as cut_free() and canopy() do.
PowerRules::View PowerRules::power_state(bool docked, bool fitted, const QString& base, const QString& missing)
{
    View v;
    v.enabled = !docked && fitted;
    if (docked) v.tip = base + QStringLiteral(" Undock first.");
    else if (!fitted) v.tip = base + QLatin1Char(' ') + missing;
    else v.tip = base + QStringLiteral(" It acts on the picked ship.");
    return v;
}

// Collects raw slot names over the whole fleet in space, so one ship with a grapple is enough to
// satisfy the check for every ship. Modules with an empty slot are skipped.
QSet<QString> PowerRules::fleet_slots(const Dict& snap)
{
    QSet<QString> out;
    for (const Dict& ship : ships_in_space(snap))
        for (const Var& m : ship.get_array(QStringLiteral("fitted"))) {
            const QString slot = m.to_dict().get_text(QStringLiteral("slot"));
            if (!slot.isEmpty()) out.insert(slot);
        }
    return out;
}

// Works like fleet_slots(), but keys on the kind GearIcons derives from the whole module row,
// which is what the gear table's "kind" column is compared with in gear().
QSet<QString> PowerRules::gear_fitted(const Dict& snap)
{
    QSet<QString> out;
    for (const Dict& ship : ships_in_space(snap))
        for (const Var& m : ship.get_array(QStringLiteral("fitted"))) {
            const QString kind = GearIcons::item_kind(m.to_dict());
            if (!kind.isEmpty()) out.insert(kind);
        }
    return out;
}

PowerRules::View PowerRules::reinforce(const Dict& snap, const Dict& active)
{
    const bool docked = docked_of(snap);
    const bool fitted = fleet_slots(snap).contains(QStringLiteral("hull_brace"));
    View v = power_state(docked, fitted,
                         QStringLiteral("Q. Switches Reinforce on or off: while on, it restores fight hull every cycle the "
                                        "hull is below full, for battery. Jam silences it."),
                         QStringLiteral("Needs an Armor Repairer module."));
    // Eligibility depends on docking alone, so without the module the button stays eligible but
    // disabled, with the tip naming what is needed. gear() differs: there a missing module also
    // ends eligibility.
    v.eligible = !docked;
    // The ship's flag alone is not enough to light the button: a leftover reinforce_on has no
    // effect once the fleet is docked or no flying ship carries the module.
    v.lit = fitted && !docked && active.get_bool(QStringLiteral("reinforce_on"));
    return v;
}

PowerRules::View PowerRules::snare(const Dict& snap)
{
    const bool docked = docked_of(snap);
    const Dict row = snap.get_dict(QStringLiteral("fleet")).get_dict(QStringLiteral("snare"));
    const qint64 ready = row.get_int(QStringLiteral("ready"));
    const QString state = row.get_text(QStringLiteral("state"));
    View v = power_state(docked, fleet_slots(snap).contains(QStringLiteral("grapple")),
                         QStringLiteral("W. Snare: arms on the locked enemy's wing for 2 s and holds it if it spools; "
                                        "right-click arms it on this hex for an arriving wing. %1 ready.")
                             .arg(ready),
                         QStringLiteral("Needs a Grapple module."));
    v.eligible = !docked;
    const double left = Kit::left_in(Var(row), QStringLiteral("end_at"));
    double total = row.get_float(QStringLiteral("span"));
    // The span sent with the row wins. Without a positive one, a length is chosen by state, and
    // the final 1 keeps the division below from hitting zero.
    if (!(total > 0)) {
        if (state == QLatin1String("armed")) total = 2;
        else if (state == QLatin1String("held")) total = 6;
        else if (state == QLatin1String("cool")) total = 12;
        else total = 1;
    }
    v.lit = state == QLatin1String("armed") || state == QLatin1String("held");
    v.cool_set = true;
    // The seconds show in any named state other than ready, but the bar fills only while cooling.
    // With state "cool", no span and 3 s left, total is 12, so the ratio is 0.25 and the text
    // "3s". Armed with 1.4 s left gives "2s" and a ratio of 0.
    if (left > 0 && !state.isEmpty() && state != QLatin1String("ready")) {
        v.cool_text = QStringLiteral("%1s").arg(qint64(std::ceil(left)));
        v.ratio = state == QLatin1String("cool") ? std::clamp(left / total, 0.0, 1.0) : 0.0;
    }
    return v;
}

PowerRules::View PowerRules::jam(const Dict& snap)
{
    const bool docked = docked_of(snap);
    View v = power_state(docked, fleet_slots(snap).contains(QStringLiteral("jam")),
                         QStringLiteral("E. Silences Grapple, Reinforce, Sweep, and shield regen."),
                         QStringLiteral("Needs a Jam module."));
    v.eligible = !docked;
    return v;
}

PowerRules::View PowerRules::cut_free(const Dict& snap, const Dict& active)
{
    const bool docked = docked_of(snap);
    // The gate here is the active ship being held, not a module: the power needs no gear, only
    // something to break.
    View v = power_state(docked, active.get_bool(QStringLiteral("held")),
                         QStringLiteral("X. Breaks every Grapple or Snare on the picked ship; for half a second no Grapple "
                                        "can catch it, and the stopped move goes again."),
                         QStringLiteral("Nothing is grappling the picked ship."));
    v.eligible = !docked;
    return v;
}

PowerRules::View PowerRules::relay(const Dict& snap)
{
    const bool docked = docked_of(snap);
    // Passing true for fitted leaves docking as the only thing that can disable it, so the empty
    // missing text is not reached.
    View v = power_state(docked, true, QStringLiteral("Marks the ship in this sector. No module. Jam does not stop it."),
                         QString());
    v.eligible = !docked;
    return v;
}

PowerRules::View PowerRules::sweep(const Dict& snap, const Dict& active)
{
    const bool docked = docked_of(snap);
    const QSet<QString> slots = fleet_slots(snap);
    // Either slot name satisfies the check, since two kinds of module drive this one button.
    View v = power_state(docked, slots.contains(QStringLiteral("sensor")) || slots.contains(QStringLiteral("scanner")),
                         QStringLiteral("Scan or cloak, chosen when fitted."), QStringLiteral("Needs a Sensor or scanner."));
    v.eligible = !docked;
    v.label = active.get_bool(QStringLiteral("cloaked")) ? QStringLiteral("Cloak") : QStringLiteral("Sweep");
    return v;
}

// Hidden and disabled unless the active ship is a Dreadnought in space. While the timer runs the
// button is lit but disabled, because a siege cannot be ended early.
PowerRules::View PowerRules::siege(const Dict& snap, const Dict& active)
{
    const bool docked = docked_of(snap);
    View v;
    v.cool_set = true;
    v.visible = active.get_bool(QStringLiteral("dreadnought")) && !docked;
    v.eligible = v.visible;
    if (!v.visible) {
        v.enabled = false;
        return v;
    }
    const double left = Kit::left_in(Var(active), QStringLiteral("siege_at"));
    // The floor of 1 keeps a zero or tiny total from breaking the ratio. With 15 s left of the
    // default 60 the ratio is 0.25. The same total supplies the length quoted in the idle tip.
    const double total = std::max(1.0, active.get_float(QStringLiteral("siege_total"), 60.0));
    v.enabled = left <= 0;
    v.lit = v.in_effect = left > 0;
    if (left > 0) {
        v.ratio = std::clamp(left / total, 0.0, 1.0);
        v.cool_text = QStringLiteral("%1s").arg(qint64(std::ceil(left)));
        v.tip = QStringLiteral("Sieged for %1 more seconds. No early exit: the Dreadnought cannot move or be recalled "
                               "until the timer ends.")
                    .arg(qint64(std::ceil(left)));
    } else {
        v.tip = QStringLiteral("S. Siege: root this Dreadnought for %1 s. Its guns hit three times as hard and it "
                               "resists more, but it cannot move, jump, or be recalled. The timer has no early exit.")
                    .arg(qint64(total));
    }
    return v;
}

// Adds up the three beacon kinds, because the button treats them as one supply. A materials value
// that is not a Dict counts as none, which keeps the beacon button hidden.
double PowerRules::beacons_in_stash(const Dict& snap)
{
    const Var& m = snap.value(QStringLiteral("materials"));
    if (m.kind() != Var::Kind::Dict) return 0;
    const Dict d = m.to_dict();
    return d.get_float(QStringLiteral("beacon_raiders")) + d.get_float(QStringLiteral("beacon_sentries")) +
           d.get_float(QStringLiteral("beacon_breakers"));
}

PowerRules::View PowerRules::beacon(const Dict& snap, const Dict& active)
{
    const double held = beacons_in_stash(snap);
    View v;
    // All three conditions must hold: a Dreadnought active, the fleet in space and a beacon in the
    // stash. Using up the last beacon hides the button at the next snapshot.
    v.visible = active.get_bool(QStringLiteral("dreadnought")) && !docked_of(snap) && held > 0;
    v.eligible = v.visible;
    v.tip = QStringLiteral("Light a Titan Beacon (you hold %1): opens a Titan pocket at this sector. If it can't light, "
                           "the log says why.")
                .arg(qint64(held));
    return v;
}

// Scales the cooldown bar without being told the full length: the largest remaining time seen for
// the op stands for the whole. First seen at 8.0 s, the ratio is 1; at 6.0 s it is 6 / 8 = 0.75.
// If the time left jumps up to 10, the record rises with it and the bar is full again.
PowerRules::View PowerRules::gear_cool(const QString& op, double left, QHash<QString, double>& max)
{
    View v;
    v.cool_set = true;
    if (!(left > 0)) {
        // Forgetting the record when the cooldown ends lets the next one be measured afresh.
        // Otherwise a 4 s cooldown after an 8 s one would start half full.
        max.remove(op);
        return v;
    }
    const double most = std::max(max.value(op, 0.0), left);
    max.insert(op, most);
    v.ratio = left / std::max(0.01, most);
    v.cool_text = QString::asprintf("%.1fs", left);
    return v;
}

PowerRules::View PowerRules::gear(const QString& op, const Dict& snap, const Dict& active, const Keys& keys,
                                  QHash<QString, double>& max)
{
    const Dict row = GearIcons::power_row(op);
    // An op with no row in the gear table gets a view with everything off, so an unknown id yields
    // a dead button instead of one with blank texts.
    if (row.empty()) {
        View none;
        none.eligible = none.visible = none.enabled = false;
        return none;
    }
    const bool docked = docked_of(snap);
    const QString kind = row.get_text(QStringLiteral("kind"));
    const bool has = gear_fitted(snap).contains(kind);
    QString effect = row.get_text(QStringLiteral("effect"));
    // Harden alone adds the chosen damage type to its tip. With no type set, the word is empty and
    // the plain effect text stays.
    if (op == QLatin1String("harden")) {
        const QString word = Pal::damage_name(harden_type_of(active));
        if (!word.isEmpty()) effect += QStringLiteral(" Now against %1.").arg(word);
    }
    const QString action = row.get_text(QStringLiteral("key"));
    const QString base = Kit::tip(row.get_text(QStringLiteral("word")), effect, keys.label(action));
    View v = power_state(docked, has,
                         base, QStringLiteral("Needs a %1 module.").arg(GearIcons::KINDS.value(kind).label));
    v.eligible = has && !docked;
    v.key = keys.badge(action);
    // This call updates the caller's hash even when the fleet is docked or the module is missing,
    // so the record follows the active ship's cooldown whatever the button shows.
    const View cool = gear_cool(op, GearIcons::power_cd_left(active, op), max);
    v.cool_set = true;
    v.ratio = cool.ratio;
    v.cool_text = cool.cool_text;
    v.lit = has && !docked && GearIcons::power_on(active, op);
    return v;
}

// Lower-cased so that the result can be looked up in HARDEN_TYPES. It is empty when no type has
// been set.
QString PowerRules::harden_type_of(const Dict& active)
{
    return GearIcons::power_value(active, QStringLiteral("harden"), QStringLiteral("type"), Var(QString()))
        .to_text()
        .toLower();
}

// Gives the active ship's id only if that ship itself carries a hardener, otherwise a null Var.
// The id is the kind of value harden_type_request() takes as its ship.
Var PowerRules::harden_ship(const Dict& active)
{
    for (const Var& m : active.get_array(QStringLiteral("fitted")))
        if (GearIcons::item_kind(m.to_dict()) == QLatin1String("hardener")) return active.value(QStringLiteral("id"));
    return Var();
}

QString PowerRules::next_harden_type(const QString& type)
{
    const qsizetype at = HARDEN_TYPES.indexOf(type);
    // Wraps around: impact, phase, plasma, then (2 + 1) % 3 = 0, impact again. An unset or unknown
    // type has index -1 and starts at impact.
    return at < 0 ? HARDEN_TYPES.first() : HARDEN_TYPES[(at + 1) % HARDEN_TYPES.size()];
}

PowerRules::View PowerRules::harden_type(const Dict& snap, const Dict& active)
{
    const bool docked = docked_of(snap);
    Dict hardener;
    bool has = false;
    // Unlike gear(), this looks only at the active ship, since the type is set per ship. The first
    // hardener found decides, including the Prism check below.
    for (const Var& m : active.get_array(QStringLiteral("fitted"))) {
        if (GearIcons::item_kind(m.to_dict()) == QLatin1String("hardener")) {
            hardener = m.to_dict();
            has = true;
            break;
        }
    }
    const QString type = harden_type_of(active);
    const QString word = Pal::damage_name(type);
    const QString next = next_harden_type(type);
    View v;
    v.eligible = has && !docked && active.get_bool(QStringLiteral("in_space"), true);
    v.label = word.isEmpty() ? QStringLiteral("Type") : word;
    const QString base = Kit::tip(QStringLiteral("Hardener type"),
                                  QStringLiteral("the damage type the next Harden resists, now %1; click for %2.")
                                      .arg(word.isEmpty() ? QStringLiteral("unset") : word, Pal::damage_name(next)));
    // Starts disabled, and only the last branch enables it. The order sets which reason is given:
    // no module, then docked, then a Prism, which has no type to choose, then a Harden still
    // running.
    v.enabled = false;
    if (!has) v.tip = base + QStringLiteral(" Needs a Hardener module.");
    else if (docked) v.tip = base + QStringLiteral(" Undock first.");
    else if (hardener.get_text(QStringLiteral("unique")) == QLatin1String("prism"))
        v.tip = Kit::tip(QStringLiteral("Hardener type"), QStringLiteral("the Prism hardens against all three types."));
    else if (GearIcons::power_left(active, QStringLiteral("harden")) > 0)
        v.tip = base + QStringLiteral(" Harden is running; set the type when it ends.");
    else {
        v.enabled = true;
        v.tip = base;
    }
    return v;
}

// Decides whether a canopy could be raised. Unknown figures count as full: a missing maximum reads
// as -1 and gives true, as does a missing shield value. A maximum of exactly 0 gives false.
bool PowerRules::shield_full(const Dict& ship)
{
    const double cap = ship.get_float(QStringLiteral("shield_max"), -1.0);
    if (cap <= 0 || !ship.contains(QStringLiteral("shield"))) return cap != 0.0;
    // The 0.05 margin absorbs rounding: with a maximum of 100, 99.96 counts as full and 99.9 does
    // not.
    return Kit::shield_now(Var(ship)) >= cap - 0.05;
}

// One pass over the flying ships gathers four things: whether any carries the projector, whether
// any carrier has a full shield, which ship has its canopy up, and which note to show. The texts
// and state are then built from those.
PowerRules::View PowerRules::canopy(const Dict& snap, const Dict& active, const Keys& keys)
{
    const bool docked = docked_of(snap);
    const Var active_id = active.value(QStringLiteral("id"));
    bool has = false, full = false;
    Dict low, up;
    bool have_low = false, have_up = false;
    QString note;
    for (const Dict& ship : ships_in_space(snap)) {
        bool carries = false;
        for (const Var& m : ship.get_array(QStringLiteral("fitted")))
            if (m.to_dict().get_text(QStringLiteral("slot")) == QLatin1String("interception")) carries = true;
        const bool is_active = same_id(ship.value(QStringLiteral("id")), active_id);
        if (carries) {
            has = true;
            if (shield_full(ship)) full = true;
            // Keeps the ship to name in the "Needs a full shield" tip: the first carrier found,
            // replaced by the active ship if that is a carrier too.
            if (!have_low || is_active) {
                low = ship;
                have_low = true;
            }
        }
        if (!have_up && ship.get_bool(QStringLiteral("canopy_on"))) {
            up = ship;
            have_up = true;
        }
        // The first note found is used until the active ship's own replaces it. A later ship that
        // is not active cannot overwrite a note that has text.
        if ((note.isEmpty() || is_active) && ship.contains(QStringLiteral("canopy_note")))
            note = ship.get_text(QStringLiteral("canopy_note"));
    }
    // A raised canopy counts as ready even when no shield is full, because the press then lowers
    // it. Asking for a full shield there would leave no way to take it down.
    const bool ready = full || have_up;
    QString effect;
    if (have_up) {
        const QString name = up.get_text(QStringLiteral("name"));
        effect = QStringLiteral("up on %1 over %2 ships, %3 battery a second. Press to lower; it rises again at full shield.")
                     .arg(name.isEmpty() ? QStringLiteral("your ship") : name)
                     .arg(up.get_int(QStringLiteral("canopy_ships")))
                     .arg(QString::asprintf("%.1f", up.get_float(QStringLiteral("canopy_rate"))));
    } else if (!note.isEmpty()) {
        QString rest = note;
        // The tip already opens with the title Canopy, so the same word and its space, 7
        // characters, are cut from the note to avoid saying it twice.
        if (rest.startsWith(QLatin1String("Canopy "))) rest = rest.mid(7);
        effect = rest + QStringLiteral(". Raised at full shield, its shield takes every hit on your and your fireteam's "
                                       "ships in its sector, for battery.");
    } else {
        effect = QStringLiteral("raised at full shield, its shield takes every hit on your and your fireteam's ships in "
                                "its sector, for battery. Press again to lower.");
    }
    QString missing = QStringLiteral("Needs a Canopy Projector module.");
    if (has && !ready) {
        const QString name = low.get_text(QStringLiteral("name"));
        missing = QStringLiteral("Needs a full shield on %1.").arg(name.isEmpty() ? QStringLiteral("your ship") : name);
    }
    const QString base = Kit::tip(QStringLiteral("Canopy"), effect, keys.label(QStringLiteral("canopy")));
    View v = power_state(docked, has && ready, base, missing);
    // Replaces the tip from power_state(), whose added sentence about the picked ship does not fit
    // a power that may sit on any carrier in the fleet.
    if (has && ready && !docked) v.tip = base;
    v.eligible = has && !docked;
    v.key = keys.badge(QStringLiteral("canopy"));
    v.lit = has && !docked && have_up;
    return v;
}

// Turns a button press into the Dict to send. An empty Dict means there is nothing to send, so the
// caller has to check for it. The enabled state is not examined here, only Dreadnought status for
// siege and beacon.
Dict PowerRules::request(const QString& id, bool solo, const Dict& active)
{
    if (id == QLatin1String("reinforce") || id == QLatin1String("jam") || id == QLatin1String("relay") ||
        id == QLatin1String("sweep") || id == QLatin1String("canopy"))
        return op_of(id, solo);
    if (id == QLatin1String("snare")) {
        Dict d{{"op", "snare"}};
        // For the snare, solo is sent as a target instead of a solo flag: it arms on the ship's
        // own hex rather than on the locked enemy.
        if (solo) d.insert("target", "here");
        return d;
    }
    if (id == QLatin1String("cut_free")) return Dict{{"op", "cut_free"}};
    if (id == QLatin1String("siege"))
        return active.get_bool(QStringLiteral("dreadnought")) ? Dict{{"op", "siege"}} : Dict();
    if (id == QLatin1String("beacon")) {
        if (!active.get_bool(QStringLiteral("dreadnought"))) return {};
        // The beacon names its ship, so that it never lights another one than the one meant.
        Dict d{{"op", "beacon_use"}};
        if (active.contains(QStringLiteral("id"))) d.insert("ship", active.value(QStringLiteral("id")));
        return d;
    }
    // Ids not handled above count as gear ops if the gear table knows them, so a new table row
    // needs no branch here.
    if (!GearIcons::power_row(id).empty()) return op_of(id, solo);
    return {};
}

Dict PowerRules::harden_type_request(const QString& type, const Var& ship)
{
    return Dict{{"op", "harden_type"}, {"type", type}, {"ship", ship}};
}

// Counts what the hold contains for the Deposit label. The items list adds one per entry, and each
// numeric amount is cut to a whole number before adding: 12.7 ore and 3 items make 15. Values of
// other kinds are skipped.
qint64 PowerRules::hold_count(const Dict& snap)
{
    const Var& h = snap.value(QStringLiteral("hold"));
    if (h.kind() != Var::Kind::Dict) return 0;
    qint64 n = 0;
    const Dict hold = h.to_dict();
    for (auto it = hold.begin(); it != hold.end(); ++it) {
        if (it->first == QLatin1String("items")) n += it->second.to_array().size();
        else if (it->second.kind() == Var::Kind::Int || it->second.kind() == Var::Kind::Float)
            n += qint64(it->second.to_float());
    }
    return n;
}

bool PowerRules::berthed_any(const Dict& snap)
{
    for (const Var& row : snap.get_array(QStringLiteral("ships")))
        if (!row.to_dict().get_bool(QStringLiteral("in_space"), true)) return true;
    return false;
}

PowerRules::View PowerRules::undock(const Dict& snap)
{
    View v;
    // Ships can be berthed while the fleet as a whole is not docked, so either condition offers
    // the button.
    v.eligible = docked_of(snap) || berthed_any(snap);
    v.tip = QStringLiteral("Launch every berthed ship from Haven.");
    return v;
}

PowerRules::View PowerRules::dock(const Dict& snap, const Dict& active)
{
    View v;
    v.label = QStringLiteral("Dock");
    v.eligible = !docked_of(snap);
    // A snapshot without a haven key falls back to cell 8,8. A key that is present but holds fewer
    // than two numbers means the region has no Haven, and the size test then guards the indexing
    // below.
    Array haven{Var(qint64(8)), Var(qint64(8))};
    if (snap.contains(QStringLiteral("haven"))) haven = snap.get_array(QStringLiteral("haven"));
    const bool has_haven = haven.size() >= 2;
    const bool berth = snap.get_bool(QStringLiteral("berth_here"));
    const Array cell = active.get_array(QStringLiteral("cell"));
    const bool on_cell = has_haven && cell.size() >= 2 && cell[0].to_int() == haven[0].to_int() &&
                         cell[1].to_int() == haven[1].to_int();
    // Docking needs an active ship that is either on the Haven cell or in a place flagged
    // berth_here. The flag works without any Haven, which lets a region that has none still offer
    // Dock.
    const bool at_haven = !active.empty() && (on_cell || berth);
    const bool free_port = snap.get_dict(QStringLiteral("region")).value(QStringLiteral("free_port")).kind() ==
                           Var::Kind::Array;
    v.enabled = at_haven;
    // The free port text gives way when berth_here is set, so such a spot gets the ordinary berth
    // tip. The later branches cover a ship that has not arrived, and print the cell only where
    // has_haven is true.
    if (at_haven && free_port && !berth)
        v.tip = QStringLiteral("Dock at the free port. Fills hull, shield, and battery; it only docks and repairs.");
    else if (at_haven) v.tip = QStringLiteral("Berth at Haven. Fills hull, shield, and battery.");
    else if (free_port && has_haven)
        v.tip = QStringLiteral("Fly the selected ship to the free port, %1,%2, to dock.")
                    .arg(haven[0].to_int())
                    .arg(haven[1].to_int());
    else if (!has_haven)
        v.tip = QStringLiteral("This region has no Haven. Set a Route to a station, or dock at your charter's berth.");
    else
        v.tip = QStringLiteral("Fly the selected ship to Haven, %1,%2, to dock.").arg(haven[0].to_int()).arg(haven[1].to_int());
    return v;
}

PowerRules::View PowerRules::deploy(const Dict& snap)
{
    View v;
    // A missing hangar count reads as 1, so Deploy is shown unless the snapshot says outright that
    // no spare hull is left.
    if (snap.get_int(QStringLiteral("hangar"), 1) > 0) {
        v.label = QStringLiteral("Deploy");
        v.tip = QStringLiteral("Put the next spare hull in space. Deploy slots open from First Flight (Menu > Quests).");
    } else {
        v.label = QStringLiteral("Build hull");
        v.tip = QStringLiteral("The hangar is empty. Opens the hull copies in the Blueprint shop.");
    }
    return v;
}

PowerRules::View PowerRules::deposit(const Dict& snap)
{
    View v;
    v.eligible = docked_of(snap);
    const qint64 n = hold_count(snap);
    v.label = n > 0 ? QStringLiteral("Deposit hold (%1)").arg(n) : QStringLiteral("Deposit hold");
    // An empty hold disables the button, and at_rest() uses that to drop it from the docked set.
    v.enabled = n > 0;
    v.tip = QStringLiteral("Move the cargo of every ship at Haven, ore and gas included, into the stash.");
    return v;
}

QString PowerRules::station_faction(const Dict& snap)
{
    const Var& st = snap.value(QStringLiteral("station"));
    const QString f = st.kind() == Var::Kind::Dict ? st.to_dict().get_text(QStringLiteral("enclave")) : QString();
    // A station that is missing, is not a Dict or names no enclave falls back to raiders, so the
    // result is not empty.
    return f.isEmpty() ? QStringLiteral("raiders") : f;
}

PowerRules::View PowerRules::service(const QString& id, const Dict& snap)
{
    static const QHash<QString, QPair<QString, QString>> TEXT{
        {"fitting", {"Fitting", "fit and remove modules on your selected ship."}},
        {"stash", {"Stash", "the modules and goods stored at Haven."}},
        {"industry", {"Industry", "start and collect jobs at Haven."}},
        {"market", {"Market", "buy and sell with other pilots."}},
        {"merchant", {"Merchant", "the faction's own merchant at this station."}}};
    View v;
    const bool docked = docked_of(snap);
    const bool enclave = !snap.get_dict(QStringLiteral("station")).get_text(QStringLiteral("enclave")).isEmpty();
    // Industry and Merchant exclude each other: an enclave station offers the merchant, any other
    // the industry jobs. The remaining services need only docking.
    if (id == QLatin1String("industry")) v.eligible = docked && !enclave;
    else if (id == QLatin1String("merchant")) v.eligible = docked && enclave;
    else v.eligible = docked;
    const auto t = TEXT.value(id);
    v.tip = Kit::tip(t.first, t.second);
    return v;
}

Array PowerRules::enclave_routes(const Dict& snap)
{
    Array out;
    // Rows without a faction are dropped, so enclave_name() has at least that id to build a name
    // from when a row carries no name.
    for (const Var& row : snap.get_dict(QStringLiteral("enclave_routes")).get_array(QStringLiteral("found")))
        if (row.kind() == Var::Kind::Dict && !row.to_dict().get_text(QStringLiteral("faction")).isEmpty()) out.append(row);
    return out;
}

QString PowerRules::enclave_name(const Dict& row)
{
    const QString name = row.get_text(QStringLiteral("name"));
    if (!name.isEmpty()) return name;
    const QString f = row.get_text(QStringLiteral("faction"));
    const QString word = Pal::faction_name(f);
    return QStringLiteral("%1 Enclave").arg(word.isEmpty() ? f : word);
}

PowerRules::View PowerRules::enclaves(const Dict& snap)
{
    View v;
    const Array routes = enclave_routes(snap);
    const bool ready = snap.get_dict(QStringLiteral("enclave_routes")).get_bool(QStringLiteral("ready"));
    v.eligible = ready && !routes.isEmpty();
    // Leaving early keeps the label and tip at their defaults and guarantees that routes[0] exists
    // below.
    if (!v.eligible) return v;
    const QString leave = docked_of(snap) ? QStringLiteral(" It undocks the fleet first.") : QString();
    if (routes.size() == 1) {
        const QString name = enclave_name(routes[0].to_dict());
        v.label = name;
        v.tip = Kit::tip(QStringLiteral("Travel to ") + name,
                         QStringLiteral("free, from this Haven. The route opens once you have entered the Enclave through "
                                        "its wandering door.") +
                             leave);
    } else {
        QStringList names;
        for (const Var& r : routes) names << enclave_name(r.to_dict());
        v.label = QStringLiteral("Enclaves");
        v.tip = Kit::tip(QStringLiteral("Enclave travel"),
                         QStringLiteral("free, from this Haven, to %1. An Enclave joins the list once you have entered it "
                                        "through its wandering door.%2")
                             .arg(names.join(QStringLiteral(", ")), leave));
    }
    return v;
}

PowerRules::View PowerRules::haven(const Dict& snap)
{
    View v;
    v.eligible = snap.get_dict(QStringLiteral("enclave_routes")).get_bool(QStringLiteral("home"));
    v.tip = Kit::tip(QStringLiteral("Travel to Haven"),
                     QStringLiteral("free, back to Haven.") +
                         (docked_of(snap) ? QStringLiteral(" It undocks the fleet first.") : QString()));
    return v;
}

// Tells whether a button belongs in the bar's resting set, with combat outranking docked. In
// space, the fixed ids stay and the others need to be usable or cooling, so a power on cooldown
// does not vanish. Eligible and visible are not considered: "beacon" passes here even when
// beacon() hides it, so the caller has to apply those as well.
bool PowerRules::at_rest(const QString& id, bool docked, bool combat, bool enabled, bool cooling)
{
    if (combat) return LIFTED.contains(id);
    if (docked) {
        // Has to come before the HAVEN test, because deposit is in that list and would otherwise
        // rest there with an empty hold.
        if (id == QLatin1String("deposit")) return enabled;
        return id == QLatin1String("undock") || HAVEN.contains(id) || id == QLatin1String("enclaves") ||
               id == QLatin1String("haven");
    }
    static const QStringList ALWAYS{"haven", "dock", "deploy", "undock", "siege", "beacon"};
    return ALWAYS.contains(id) || enabled || cooling;
}

// Dock and Undock take the primary look in turn: Undock whenever docked, Dock only in space and
// once the ship can actually dock. A Dock button still out of reach stays a plain item.
QString PowerRules::look_of(const QString& id, bool docked, bool combat, bool enabled)
{
    if (combat && LIFTED.contains(id)) return QStringLiteral("lifted");
    if (id == QLatin1String("dock") && !docked && enabled) return QStringLiteral("primary");
    if (id == QLatin1String("undock") && docked) return QStringLiteral("primary");
    return QStringLiteral("item");
}
