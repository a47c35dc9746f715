/*
 * Turns key presses into a wing slot or a ship index, reading the snapshot without changing it.
 * Wing steps walk the ring that wing_ring builds anew on each call, so a wing that empties drops
 * out by itself. Only press keeps state: the last index and its time.
 */
#include "hud/key_pick.h"

#include "hud/contact_sort.h"

using engine::Array;
using engine::Dict;
using engine::Var;

QStringList KeyPick::wing_ring(const Dict& snap)
{
    QStringList ring{QString()};
    const Dict wings = snap.get_dict(QStringLiteral("fleet")).get_dict(QStringLiteral("wings"));
    const Array ships = snap.get_array(QStringLiteral("ships"));
    for (const QString& slot : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}) {
        bool manned = wings.get_dict(slot).get_int(QStringLiteral("present")) > 0;
        for (const Var& s : ships)
            if (s.is_dict() && s.dict().get_text(QStringLiteral("wing")) == slot) manned = true;
        // A ship row alone is not enough: the slot also needs its own dictionary under `wings`.
        if (manned && wings.value(slot).is_dict()) ring << slot;
    }
    return ring;
}

bool KeyPick::cycles_wings(const Dict& snap)
{
    const Var& fleet = snap.value(QStringLiteral("fleet"));
    return fleet.is_dict() && fleet.dict().value(QStringLiteral("wings")).is_dict() &&
           !snap.get_bool(QStringLiteral("docked"));
}

std::optional<QString> KeyPick::next_wing(const Dict& snap, int step)
{
    const QStringList ring = wing_ring(snap);
    if (ring.size() < 2) return std::nullopt;
    const Var& sel = snap.get_dict(QStringLiteral("fleet")).value(QStringLiteral("wing_sel"));
    QString current;
    if (sel.is_array() && sel.array().size() == 1) current = ContactSort::id_text(sel.array().first());
    qsizetype at = ring.indexOf(current);
    // A selection of several wings, or of one not in the ring, counts as the empty stop.
    if (at < 0) at = 0;
    const qsizetype n = ring.size();
    // The double modulo wraps negative steps: in a ring of 3, step -1 from 0 gives (-1 + 3) % 3 =
    // 2.
    const QString next = ring[((at + step) % n + n) % n];
    return next.isEmpty() ? QStringLiteral("0") : next;
}

int KeyPick::next_ship(const Dict& snap, int step)
{
    const Array ships = snap.get_array(QStringLiteral("ships"));
    if (ships.isEmpty() || step == 0) return -1;
    int from = 0;
    for (int i = 0; i < ships.size(); ++i)
        if (ships[i].is_dict() && ships[i].dict().get_bool(QStringLiteral("selected"))) {
            from = i;
            break;
        }
    const int n = int(ships.size());
    return ((from + step) % n + n) % n;
}

bool KeyPick::press(int index, qint64 now_ms)
{
    // The time is renewed on each press, so a third quick press counts as a repeat too.
    const bool again = index == last_index_ && now_ms - last_ms_ <= DOUBLE_MS;
    last_index_ = index;
    last_ms_ = now_ms;
    return again;
}
