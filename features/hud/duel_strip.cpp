/*
 * Turns a snapshot into the text, colour and buttons of two strips. Both functions start from a
 * default View, which is hidden, and fill it only when the snapshot has the expected shape, so
 * missing or odd data hides the strip. Neither keeps state between calls.
 */
#include "hud/duel_strip.h"

#include "kit/palette.h"

using engine::Dict;
using engine::Var;

DuelStrip::View DuelStrip::duel(const Dict& snap)
{
    View v;
    const Var& d = snap.value(QStringLiteral("duel"));
    if (!d.is_dict()) return v;
    const QString state = d.get_text(QStringLiteral("state"));
    const QString other = d.get_text(QStringLiteral("other"));
    if (state == QLatin1String("waiting")) {
        // The fields follow View's order: shown, text, colour, accept, decline. The pilot who made
        // the offer can only withdraw it.
        v = {true, QStringLiteral("Waiting for %1.").arg(other), QColor(Pal::INK_100), false, true};
    } else if (state == QLatin1String("offered")) {
        v = {true, QStringLiteral("%1 offered a duel.").arg(other), QColor(Pal::FLARE), true, true};
    }
    return v;
}

DuelStrip::View DuelStrip::invite(const Dict& snap)
{
    View v;
    const Var& team = snap.value(QStringLiteral("fireteam"));
    if (!team.is_dict()) return v;
    const Var& inv = team.dict().value(QStringLiteral("invite"));
    if (!inv.is_dict() || inv.dict().empty()) return v;
    v.shown = true;
    v.text = QStringLiteral("%1 invites you to a fireteam (%2 s).")
                 .arg(inv.get_text(QStringLiteral("from")))
                 .arg(inv.get_int(QStringLiteral("left")));
    v.colour = Pal::relation(QStringLiteral("fireteam"));
    v.accept = v.decline = true;
    return v;
}
