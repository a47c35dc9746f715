/*
 * Builds the sentences that describe a region from its row in the model. Small helpers each make
 * one text and return an empty string when it doesn't apply; card and facts gather these, add
 * their own conditions and drop the empty ones, so a new helper should keep to that rule. Nothing
 * is stored, and times are compared with the clock the caller passes in.
 */
#include "tactical/tac_facts.h"

#include "art/place_names.h"
#include "engine/printable.h"
#include "kit/palette.h"
#include "tactical/one_map_view.h"
#include "tactical/tac_model.h"

#include <algorithm>
#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

QString line(const QString& s) { return engine::one_line(s, OneMap::TEXT_MAX); }

// Returns false for anything that isn't a finite number below 1e13 in size, which keeps the casts
// to qint64 after a successful call in range. A value that is no number leaves out as the caller
// set it.
bool number(const Var& v, double& out)
{
    if (!v.is_number()) return false;
    out = v.to_float();
    return std::isfinite(out) && std::abs(out) < 1.0e13;
}

QString capitalised(const QString& s) { return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1); }

}  // namespace

QString TacFacts::name_of(const Dict& row, const QString& rid)
{
    const QString name = line(row.get_text(QStringLiteral("name")));
    // The region's id stands in when the row has no name, so a title isn't left blank while an id
    // is known.
    return name.isEmpty() ? line(rid) : name;
}

QString TacFacts::band_name(const QString& band) { return Names::band(band); }

qint64 TacFacts::tier_of(const Dict& row)
{
    double t = 0;
    // The effective tier wins over the plain one whenever it is a usable number, even 0. Both are
    // cut towards zero, and 0 is the answer if neither can be read.
    if (number(row.value(QStringLiteral("effective_tier")), t)) return qint64(std::trunc(t));
    if (number(row.value(QStringLiteral("tier")), t)) return qint64(std::trunc(t));
    return 0;
}

QString TacFacts::faction_single(const QString& faction)
{
    // Known factions have a display name in the palette; an unknown id is shown as it came, on one
    // line with its first letter raised.
    return Pal::is_faction(faction) ? Pal::faction_name(faction) : capitalised(line(faction));
}

// Tries the viewer's own charter first, then the owner's entry in the model, and last a numbered
// name, so a claimed row gets some name in each case.
QString TacFacts::claim_name(const TacModel& model, const Dict& row)
{
    if (model._claim_mine(row)) {
        const QString mine = line(model.full().get_dict(QStringLiteral("charter")).get_text(QStringLiteral("name")));
        return mine.isEmpty() ? QStringLiteral("Your charter") : QStringLiteral("%1 (yours)").arg(mine);
    }
    const QString name = line(model._owner_entry(model._claim_key(row)).get_text(QStringLiteral("name")));
    if (!name.isEmpty()) return name;
    double c = 0;
    number(row.value(QStringLiteral("claim_colour")), c);
    // Colours count from 0 but names from 1: claim_colour 4 reads "Charter 5". A missing colour
    // leaves c at 0 and reads "Charter 1".
    return QStringLiteral("Charter %1").arg(qint64(std::trunc(c)) + 1);
}

QString TacFacts::space_text(const Dict& row)
{
    const QString npc = row.get_text(QStringLiteral("npc_faction"));
    // Space is named after the NPC faction only while nobody holds or claims the region; otherwise
    // the owner or claim text speaks for it.
    if (npc.isEmpty() || !TacModel::_holder(row).isEmpty() || !row.value(QStringLiteral("claim_colour")).is_null()) return QString();
    return QStringLiteral("%1 space").arg(faction_single(npc));
}

QString TacFacts::station_of(const Dict& row)
{
    // The presence of station_owner decides, not its value: an empty or unknown owner means no
    // station, and the station flag below isn't consulted. A port gives no station in this branch.
    if (row.contains(QStringLiteral("station_owner"))) {
        const QString s = row.get_text(QStringLiteral("station_owner"));
        return Pal::is_faction(s) && !row.get_bool(QStringLiteral("port")) ? s : QString();
    }
    // Without station_owner, the flag says that a station exists and the region's holder is taken
    // as its owner. Core regions are left out.
    if (!row.get_bool(QStringLiteral("station")) || TacModel::_is_core(row)) return QString();
    const QString holder = TacModel::_holder(row);
    return Pal::is_faction(holder) ? holder : QString();
}

QString TacFacts::station_text(const Dict& row)
{
    const QString h = station_of(row);
    if (h.isEmpty()) return QString();
    if (h == QLatin1String("humans")) return QStringLiteral("Haven station");
    return QStringLiteral("%1 station").arg(OneMap::faction_name(h));
}

QString TacFacts::reference_party_text(const Dict& row)
{
    double n = 0;
    // A group of one or fewer isn't worth telling, so no text is given.
    if (!number(row.value(QStringLiteral("recommended_players")), n) || n <= 1) return QString();
    return QStringLiteral("Reference group: %1 endgame pilots").arg(qint64(std::trunc(n)));
}

QString TacFacts::protected_text(const Dict& row, qint64 now)
{
    double until = 0;
    if (!number(row.value(QStringLiteral("protected_until")), until) || until <= now) return QString();
    // Rounds up so that protection with seconds left still shows a minute. For 3661 seconds, 61.02
    // minutes becomes 62, shown as "1h 2m".
    const qint64 minutes = qint64(std::ceil((until - now) / 60.0));
    return QStringLiteral("Protected: %1h %2m").arg(minutes / 60).arg(minutes % 60);
}

double TacFacts::prog_of(const Dict& row)
{
    double p = 0;
    // Returns -1 because 0 is a valid progress for a region that has just begun to change hands.
    // The clamp below keeps real progress from 0 to 1, so a negative result can only mean none.
    if (!row.get_bool(QStringLiteral("contested")) || !number(row.value(QStringLiteral("prog")), p)) return -1.0;
    return std::clamp(p, 0.0, 1.0);
}

QString TacFacts::prog_text(const Dict& row)
{
    const double p = prog_of(row);
    return p < 0 ? QString() : QStringLiteral("Changing hands: %1%").arg(qint64(std::lround(p * 100.0)));
}

QString TacFacts::campaign_text(const Dict& row)
{
    const Var& c = row.value(QStringLiteral("campaign"));
    // A campaign may be a plain flag or an id. Null and false give no text, true gives "Campaign:
    // Yes", and other values show their id with a capital.
    if (c.is_null() || (c.is_bool() && !c.to_bool())) return QString();
    const QString text = c.is_bool() ? QStringLiteral("yes") : line(OneMap::id_text(c));
    return QStringLiteral("Campaign: %1").arg(capitalised(text));
}

QString TacFacts::incursion_text(const Dict& raid, double now)
{
    if (raid.get_bool(QStringLiteral("live"))) return QStringLiteral("Incursion");
    double until = 0;
    number(raid.value(QStringLiteral("until")), until);
    // Both times lose their fractions before subtracting, so the wait is in whole seconds. A
    // missing until stays 0 and falls through to the text without an end.
    const qint64 left = qint64(std::trunc(until)) - qint64(std::trunc(now));
    if (left > 0) return QStringLiteral("Incursion waiting for a pilot, ends in %1").arg(OneMap::wait_text(double(left)));
    return QStringLiteral("Incursion waiting for a pilot");
}

QString TacFacts::storm_text(double at, double now)
{
    // Written as a negated comparison so that NaN is also turned away; at <= 0 would let it
    // through.
    if (!(at > 0)) return QString();
    return QStringLiteral("Storm in %1").arg(OneMap::wait_text(std::max(0.0, at - now)));
}

QString TacFacts::owner_text(const Dict& row)
{
    // Core is tested first, so a core region reads "Human core" whatever its owner field says.
    if (TacModel::_is_core(row)) return QStringLiteral("Human core");
    return OneMap::owner_line(row.get_text(QStringLiteral("owner")), row.get_bool(QStringLiteral("contested")), row.get_text(QStringLiteral("band")));
}

TacFacts::Card TacFacts::card(const TacModel& model, const QString& rid, int sectors, double now)
{
    Card c;
    const Dict row = model.rows().value(rid);
    const bool mine = !rid.isEmpty() && rid == model._me();
    c.name = name_of(row, rid);
    c.band = QStringLiteral("%1 · Tier %2").arg(band_name(row.get_text(QStringLiteral("band")))).arg(tier_of(row));
    // On the rift map the band keeps its name but is drawn in a neutral ink.
    c.band_ink = model.shown_map() == QLatin1String("rift") ? QColor(Pal::INK_200) : Pal::band(row.get_text(QStringLiteral("band")));
    c.owner = owner_text(row);
    const QString holder = TacModel::_holder(row);
    c.owner_ink = holder.isEmpty() ? QColor(Pal::INK_200) : Pal::faction(holder);
    // Colour 0 is a real claim, so the test is for null and not for zero.
    if (!row.value(QStringLiteral("claim_colour")).is_null()) {
        c.claim_shown = true;
        c.claim_ink = model._claim_hue(row);
        const bool own = model._claim_mine(row);
        QString name;
        const Var& claim = model.full().get_dict(QStringLiteral("region")).value(QStringLiteral("claim"));
        // For the region the viewer is in, the charter name in the full snapshot comes first; the
        // owner's entry is asked only if that is empty and the claim isn't the viewer's own.
        if (mine && claim.is_dict()) name = line(claim.get_text(QStringLiteral("charter")));
        if (name.isEmpty() && !own) name = line(model._owner_entry(model._claim_key(row)).get_text(QStringLiteral("name")));
        c.claim = !name.isEmpty() ? QStringLiteral("Claimed by %1").arg(name) : own ? QStringLiteral("Your charter's claim") : QStringLiteral("Claimed by a charter");
    }
    QStringList more{reference_party_text(row), space_text(row), station_text(row)};
    if (row.get_bool(QStringLiteral("port"))) more << QStringLiteral("Free port: dock and repair");
    if (sectors > 0) more << QStringLiteral("%1 sectors").arg(sectors);
    more << campaign_text(row);
    const Var& raid = model.shown().get_dict(QStringLiteral("raids")).value(rid);
    if (raid.is_dict()) more << incursion_text(raid.dict(), now);
    if (row.get_bool(QStringLiteral("storm_held"))) more << QStringLiteral("Storm Shield holds");
    more << storm_text(model._storm_of(row), now);
    // Protection takes whole seconds, so the clock is rounded down and the remaining time isn't
    // understated.
    more << protected_text(row, qint64(std::floor(now)));
    // Helpers with nothing to say returned empty strings; left in, they would show as doubled
    // separators after the join.
    more.removeAll(QString());
    c.more = more.join(QStringLiteral(" · "));
    return c;
}

// Shares its helpers with card but differs in content: the claim is worded by claim_name, the
// progress of changing hands is added, and the protection time is left out. A new fact meant for
// both views must be added in both.
QStringList TacFacts::facts(const TacModel& model, const QString& rid, int sectors, double now)
{
    const Dict row = model.rows().value(rid);
    QStringList out{QStringLiteral("%1, tier %2").arg(band_name(row.get_text(QStringLiteral("band")))).arg(tier_of(row)),
                    reference_party_text(row), owner_text(row), space_text(row), station_text(row)};
    if (row.get_bool(QStringLiteral("port"))) out << QStringLiteral("Free port: dock and repair");
    if (sectors > 0) out << QStringLiteral("%1 sectors").arg(sectors);
    if (!row.value(QStringLiteral("claim_colour")).is_null()) out << claim_name(model, row);
    out << campaign_text(row) << prog_text(row);
    const Var& raid = model.shown().get_dict(QStringLiteral("raids")).value(rid);
    if (raid.is_dict()) out << incursion_text(raid.dict(), now);
    if (row.get_bool(QStringLiteral("storm_held"))) out << QStringLiteral("Storm Shield holds");
    out << storm_text(model._storm_of(row), now);
    out.removeAll(QString());
    return out;
}
