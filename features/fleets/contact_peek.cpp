/*
 * Keeps a card's peek offer in step with the contact it shows and answers the reader with a small
 * subject. sync raises the generation on each change of id, token builds its text from that
 * number, and subject refuses a token other than the current one. A reader holding an older token
 * therefore gets an empty dictionary.
 */
#include "fleets/contact_peek.h"

#include "fleets/inspect_words.h"
#include "kit/kit.h"

#include <QVariant>

#include <cmath>

using engine::Dict;
using engine::Var;

bool ContactPeek::inspectable(const Dict& row, bool friendly, bool strip, bool new_look)
{
    return new_look && !friendly && !strip && !row.empty() && !row.get_bool(QStringLiteral("blip")) &&
           row.get_int(QStringLiteral("detail")) >= 1;
}

bool ContactPeek::sync(const QString& wanted_id)
{
    if (wanted_id == offered_) return false;
    offered_ = wanted_id;
    // Rises on a withdrawal too: offering A, nothing, then A again gives contact:1, no token, then
    // contact:3, so the first token does not become valid again.
    ++generation_;
    if (card_) WorkspacePeekCard::offer(card_, token(), reader_);
    return true;
}

QString ContactPeek::token() const
{
    return offered_.isEmpty() ? QString() : QStringLiteral("contact:%1").arg(generation_);
}

Dict ContactPeek::subject(const QString& asked, const Dict& current, const Dict& shown, bool visible,
                          bool can_inspect) const
{
    const QString offered = card_ ? WorkspacePeekCard::offered_token(card_) : token();
    if (asked.isEmpty() || asked != token() || asked != offered || !visible || !can_inspect) return Dict();
    if (current.empty() || current != shown || !InspectWords::cell_of(current, nullptr)) return Dict();
    const InspectWords w = InspectWords::of(current, false, nullptr);
    Dict out{{"token", asked}, {"kind", "contact"}, {"name", w.name}, {"relation", w.relation},
             {"tone", w.tone.name()}, {"where", w.where}};
    out.insert("picture", !w.picture.isNull());
    auto pair = [&](const char* key, const char* cap, double now) {
        const Var& v = current.value(QString::fromLatin1(key));
        const Var& m = current.value(QString::fromLatin1(cap));
        if (!v.is_number() || !m.is_number()) return;
        const double max = m.to_float();
        // A gauge with unusable numbers is left out: 40 of 100 is kept, a negative value or a
        // maximum of 0 is not.
        if (!std::isfinite(now) || !std::isfinite(max) || now < 0 || max <= 0) return;
        out.insert(QString::fromLatin1(key), Var(engine::Array{Var(now), Var(max)}));
    };
    pair("shield", "shield_max", Kit::shield_now(Var(current)));
    pair("hull", "hull_max", Kit::hull_now(Var(current)));
    return out;
}
