/*
 * Turns a snapshot and the panel's own state into one text stamp, so that two moments can be
 * compared as strings. The stamp is put together in a fixed order, with extra pieces for the tabs
 * that show them. Most pieces go through a slot that keeps the last JSON and writes it again only
 * when its value or clock bits change. Times are cut down to flags or whole minutes, so a passing
 * second does not alter the stamp by itself. The place of the member list is recorded, which lets
 * two stamps be tested for a change in members alone.
 */
#include "charter/charter_stamp.h"

#include "charter/charter_rules.h"
#include "charter/charter_tabs.h"
#include "engine/json.h"
#include "market/buy_all_card.h"

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QString js(const Var& v) { return engine::json::write_text(v); }

// Strictly later than now: a time equal to now has arrived, and a missing or non-number value
// counts as not ahead.
bool ahead(const Var& v, double now) { return v.is_number() && v.to_float() > now; }

// The bits of the view that move with the clock.
QString view_clock(const Dict& view, double now)
{
    const Var& h = view.value(QStringLiteral("hangar"));
    if (!h.is_dict()) return QString();
    // These bits go into the slot's key next to the view, since the view can stay the same while a
    // time passes. With cool_at 100 the bit is 1 at 99 and 0 at 100, which forces a rewrite. They
    // must cover the same fields that steady_view flattens.
    QString out = ahead(h.get(QStringLiteral("cool_at")), now) ? QStringLiteral("1") : QStringLiteral("0");
    const Var& b = h.get(QStringLiteral("build"));
    if (b.is_dict()) out += ahead(b.get(QStringLiteral("at")), now) ? u'1' : u'0';
    return out;
}

// A missing flag is not false, so a ship without an "alive" field still counts as alive.
bool is_false(const Var& v) { return v.is_bool() && !v.to_bool(); }

const Var& key(const Dict& d, const char* k) { return d.value(QLatin1String(k)); }

}  // namespace

// Swaps the hangar's two times for 1 while they lie ahead and 0 afterwards, working on copies so
// the caller's view keeps the real times. A view without a hangar comes back as it is.
Dict CharterStamp::steady_view(const Dict& view, double now)
{
    const Var& h = view.value(QStringLiteral("hangar"));
    if (!h.is_dict()) return view;
    Dict hangar = h.dict();
    hangar.insert(QStringLiteral("cool_at"), ahead(hangar.value(QStringLiteral("cool_at")), now) ? 1 : 0);
    const Var& b = hangar.value(QStringLiteral("build"));
    if (b.is_dict()) {
        Dict build = b.dict();
        build.insert(QStringLiteral("at"), ahead(build.value(QStringLiteral("at")), now) ? 1 : 0);
        hangar.insert(QStringLiteral("build"), build);
    }
    Dict out = view;
    out.insert(QStringLiteral("hangar"), hangar);
    return out;
}

Array CharterStamp::coarse_structures(const Dict& snap, double now)
{
    Array out;
    const Var& s = snap.value(QStringLiteral("structures"));
    if (!s.is_dict()) return out;
    for (const Var& r : s.get(QStringLiteral("mine")).array()) {
        if (!r.is_dict()) continue;
        const double ready = r.get(QStringLiteral("ready_at")).to_float();
        // Whole minutes, rounded down: 150 seconds left gives 2, and the entry next changes when
        // less than 120 remain. A time already past gives 0, not a negative count.
        const qint64 minutes = ready > now ? qint64(std::floor((ready - now) / 60.0)) : 0;
        out.append(Dict{{"id", r.get(QStringLiteral("id"))},
                        {"state", r.get(QStringLiteral("state"))},
                        {"hull", qint64(std::floor(r.get(QStringLiteral("hull")).to_float() / 500.0))},
                        {"minutes", minutes},
                        {"store", r.get(QStringLiteral("store"))},
                        {"level", r.get(QStringLiteral("level"))},
                        {"upgrading", ahead(r.get(QStringLiteral("upgrade_at")), now)}});
    }
    return out;
}

// True when the text before and after the two spans matches and the spans themselves differ, so
// equal stamps give false. The spans may differ in length. The bounds are checked first because
// slicing a string view outside its text is not allowed.
bool CharterStamp::members_only(const QString& before, Span a, const QString& after, Span b)
{
    if (a.at < 0 || b.at < 0 || a.at + a.size > before.size() || b.at + b.size > after.size()) return false;
    const QStringView x(before), y(after);
    return x.first(a.at) == y.first(b.at) && x.sliced(a.at + a.size) == y.sliced(b.at + b.size) &&
           x.sliced(a.at, a.size) != y.sliced(b.at, b.size);
}

void CharterStamp::forget()
{
    members_ = Span();
    for (Slot* s : {&view_, &members_rows_, &standings_, &rescue_, &materials_, &blueprints_, &ships_, &wars_, &recruit_, &land_})
        *s = Slot();
}

const QString& CharterStamp::part(Slot& slot, const Var& v, const QString& extra, const std::function<QString()>& write)
{
    const bool container = v.is_dict() || v.is_array();
    // Containers are compared through same(), other values with ==, and a change from one kind to
    // the other counts as new. Whatever the writer reads besides the value must be in extra, or
    // old text would be kept.
    const bool kept = slot.set && slot.extra == extra &&
                      (container ? slot.held.same(v) : (!slot.held.is_dict() && !slot.held.is_array() && slot.held == v));
    if (!kept) {
        slot.held = v;
        slot.extra = extra;
        slot.json = write();
        slot.set = true;
        ++written_;
    }
    return slot.json;
}

QString CharterStamp::make(const Input& in)
{
    written_ = 0;
    const Dict& snap = in.snap;
    const double now = in.now;
    QString out = in.tab;
    out += u'|';
    const Var& charter = key(snap, "charter");
    const Dict view = charter.is_dict() ? charter.dict() : Dict();
    out += part(view_, charter, view_clock(view, now), [&] {
        Dict rest = steady_view(view, now);
        // The members are written separately just below. Left in here, a change to them would also
        // alter the text before their span, and members_only would fail.
        rest.erase(QStringLiteral("members"));
        return js(rest);
    });
    const Var& members = view.value(QStringLiteral("members"));
    members_.at = out.size();
    out += part(members_rows_, members, QString(), [&] { return js(members); });
    members_.size = out.size() - members_.at;
    const Var& standings = key(snap, "standings");
    out += part(standings_, standings, QString(), [&] { return standings.is_dict() ? js(standings) : QStringLiteral("{}"); });
    const Var& rescue = key(snap, "rescue");
    QString rescue_clock;
    // Stays empty when there is no ready_at, which also tells the writer below to leave the
    // dictionary as it is.
    if (rescue.is_dict() && rescue.dict().contains(QStringLiteral("ready_at")))
        rescue_clock = ahead(rescue.get(QStringLiteral("ready_at")), now) ? QStringLiteral("1") : QStringLiteral("0");
    out += part(rescue_, rescue, rescue_clock, [&] {
        if (!rescue.is_dict() || rescue_clock.isEmpty()) return js(rescue);
        Dict r = rescue.dict();
        r.insert(QStringLiteral("ready_at"), rescue_clock == QLatin1String("1") ? 1 : 0);
        return js(r);
    });
    // Structures move with the clock in whole minutes: always worked out, cheap.
    const Var& structures = key(snap, "structures");
    const Array coarse = coarse_structures(snap, now);
    out += js(coarse);
    const Var& materials = key(snap, "materials");
    out += part(materials_, materials, QString(), [&] { return materials.is_dict() ? js(materials) : QStringLiteral("{}"); });
    const Var& blueprints = key(snap, "blueprints");
    out += part(blueprints_, blueprints, QString(), [&] { return blueprints.is_array() ? js(blueprints) : QStringLiteral("[]"); });
    const Var& ships = key(snap, "ships");
    // The whole fleet is reduced to one bit: whether any living ship is in space. Other ship
    // changes may run this again but give the same text.
    out += part(ships_, ships, QString(), [&] {
        for (const Var& s : ships.array())
            if (s.is_dict() && s.get_bool(QStringLiteral("in_space")) && !is_false(s.get(QStringLiteral("alive"))))
                return QStringLiteral("1");
        return QStringLiteral("0");
    });
    out += u'|';
    out += in.layout_key;
    if (in.tab == QLatin1String("structures")) {
        out += QStringLiteral("|") + key(snap, "quanta").to_text() + u'|' + QString::number(key(snap, "stash").array().size());
        const Var& claims = key(snap, "claims");
        if (claims.is_dict() && claims.dict().contains(QStringLiteral("bill_day")))
            out += u'|' + claims.get(QStringLiteral("bill_day")).to_text();
        if (structures.is_dict() && structures.dict().contains(QStringLiteral("land")))
            out += u'|' + part(land_, structures.get(QStringLiteral("land")), QString(), [&] { return js(structures.get(QStringLiteral("land"))); });
        const Array& list = ships.array();
        // The first living ship in space is the fallback; a selected one replaces it and ends the
        // search. If the second and third are in space and the third is selected, the third is
        // used.
        const Var* active = nullptr;
        for (const Var& s : list)
            if (s.is_dict() && s.get_bool(QStringLiteral("in_space")) && !is_false(s.get(QStringLiteral("alive")))) {
                if (!active) active = &s;
                if (s.get_bool(QStringLiteral("selected"))) {
                    active = &s;
                    break;
                }
            }
        if (active)
            out += u'|' + active->get(QStringLiteral("id")).to_text() + u'|' + active->get(QStringLiteral("layer")).to_text() +
                   u'|' + js(active->get(QStringLiteral("cell")));
    }
    // The bills' Buy all opens and shuts with the Market.
    if (in.tab == QLatin1String("structures") || in.tab == QLatin1String("hangar"))
        out += u'|' + BuyAllCard::closed_reason(snap);
    if (in.tab == QLatin1String("treasury")) out += QStringLiteral("|") + key(snap, "scrip").to_text();
    if (in.tab == QLatin1String("wars")) {
        const Var& wars = key(snap, "wars");
        out += u'|' + part(wars_, wars, QString(), [&] { return js(wars); });
    }
    // Someone outside a charter gets the recruit data in the stamp on every tab, a member only on
    // the recruit tab.
    if (in.tab == QLatin1String("recruit") || !in.member) {
        const Var& recruit = key(snap, "recruit");
        out += u'|' + part(recruit_, recruit, QString(), [&] { return recruit.is_dict() ? js(recruit) : QString(); }) + u'|' +
               in.recruit_mode;
    }
    if (in.tab == QLatin1String("overview") && in.member && in.wide) out += QStringLiteral("|") + key(snap, "name").to_text();
    if (!in.hosted.isEmpty()) out += u'|' + in.hosted;
    return out;
}
