/*
 * Turns the player's attack on a contact into one server operation, after the police question
 * where one is due. attack_asked and focus_order hold the operation back by handing a callback to
 * the context's ask; attack itself never asks and picks among wing_focus, stand and attack.
 */
#include "fleets/contact_attack.h"

#include "fleets/constabulary.h"
#include "fleets/fleet_text.h"
#include "fleets/ship_rows.h"

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QString lock_target(const Dict& snap)
{
    return FleetText::id_of(ShipRows::active_ship(snap).value(QStringLiteral("lock_target")));
}

void send(const ContactAttack::Context& c, const Dict& op)
{
    if (c.send) c.send(op);
}

}  // namespace

void ContactAttack::attack_asked(const Context& c, const QString& id, bool solo)
{
    // While another wing's sector shows, every police contact asks.
    const QString target = c.view_wing.isEmpty() ? lock_target(c.snap) : QString();
    if (Constabulary::needs_ask(c.snap, id, target)) {
        // The callback holds its own copies of the context and id, as the answer may come after
        // this call has returned. Without an ask handler the attack is dropped.
        if (c.ask) c.ask([c, id, solo] { attack(c, id, solo); });
        return;
    }
    attack(c, id, solo);
}

void ContactAttack::attack(const Context& c, const QString& id, bool solo)
{
    if (id.isEmpty()) return;
    if (!c.view_wing.isEmpty()) {
        if (solo) {
            if (c.note_error) c.note_error(SOLO_AWAY);
            return;
        }
        send(c, Dict{{"op", "wing_focus"}, {"target", id}, {"wings", Var(Array{Var(c.view_wing)})}});
        return;
    }
    // Comes before solo is read: with "12" locked, either attack on "12" sends stand.
    if (lock_target(c.snap) == id) {
        send(c, Dict{{"op", "stand"}});
        return;
    }
    Dict op{{"op", "attack"}, {"target", id}};
    if (solo) op.insert(QStringLiteral("solo"), true);
    send(c, op);
}

void ContactAttack::focus_order(const Context& c, const QString& id)
{
    auto go = [c, id] { send(c, Dict{{"op", "order"}, {"kind", "focus"}, {"target", id}}); };
    if (Constabulary::needs_ask(c.snap, id, lock_target(c.snap))) {
        if (c.ask) c.ask(go);
        return;
    }
    go();
}
