/*
 * Turns snapshot rows into the words and colours for one sector. The lookups pick rows by cell,
 * and the dictionaries they return have the shape the line builders take: a node for node_line and
 * mining_text, a wormhole for wormhole_line and the lines that go with it. Nothing is kept between
 * calls, so each answer depends on its arguments alone. Numbers that are missing or unfit fall
 * back to 0, and a Line with empty text means there is nothing to show.
 */
#include "tactical/sector_words.h"

#include "art/dread_view.h"
#include "engine/printable.h"
#include "art/active_ship.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "tactical/one_map_view.h"

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QString plain(const QString& text) { return engine::one_line(text, OneMap::TEXT_MAX); }

// Gives the fallback for a value that is no number, NaN or infinite, and clamps the rest to 1e12
// either way. The clamp keeps the cast in whole inside the range of qint64.
double number_or(const Var& v, double fallback)
{
    if (!v.is_number()) return fallback;
    const double d = v.to_float();
    return std::isfinite(d) ? std::clamp(d, -1.0e12, 1.0e12) : fallback;
}

// Cuts towards zero, so 3.9 gives 3 and -3.9 gives -3; a missing number gives 0.
qint64 whole(const Var& v) { return qint64(std::trunc(number_or(v, 0.0))); }

QString plural(qint64 n) { return n == 1 ? QString() : QStringLiteral("s"); }

}  // namespace

QString SectorWords::hazard_of(const Dict& snap, QPoint cell)
{
    const Dict cells = snap.get_dict(QStringLiteral("layout")).get_dict(QStringLiteral("cells"));
    // Cells are keyed by column and row joined with a comma and no space, so cell (3, -2) is
    // looked up as "3,-2".
    const QString kind = cells.get_text(QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()));
    return kind.isEmpty() ? QStringLiteral("open") : kind;
}

SectorWords::Line SectorWords::hazard_line(const QString& kind)
{
    if (kind == QLatin1String("nebula"))
        return {QStringLiteral("Nebula: contacts here are hidden from outside, and your ships here see only this sector."), Pal::LILAC};
    if (kind == QLatin1String("ion")) return {QStringLiteral("Ion storm: moves out of this sector take twice as long."), Pal::AZURE};
    if (kind == QLatin1String("narrows")) return {QStringLiteral("Narrows: Patrol, Frigate, and Destroyer hulls only."), Pal::INK_200};
    return {};
}

Dict SectorWords::wormhole_in(const Dict& snap, QPoint cell)
{
    Dict found;
    // The loop runs on after a match, so a later row in the same cell replaces an earlier one.
    // Without a match the result is an empty Dict.
    for (const Var& row : snap.get_array(QStringLiteral("wormholes")))
        if (row.is_dict() && OneMap::cell_of(row.get(QStringLiteral("cell"))) == cell) found = row.dict();
    return found;
}

Dict SectorWords::node_in(const Dict& snap, QPoint cell)
{
    Dict found;
    // An emptied node is passed over, so it can't hide another node in the same cell that still
    // has units.
    for (const Var& row : snap.get_array(QStringLiteral("nodes")))
        if (row.is_dict() && OneMap::cell_of(row.get(QStringLiteral("cell"))) == cell && number_or(row.get(QStringLiteral("units")), 0) > 0)
            found = row.dict();
    return found;
}

int SectorWords::tools_in(const Dict& snap, QPoint cell, const QString& slot)
{
    int n = 0;
    for (const Var& row : snap.get_array(QStringLiteral("ships"))) {
        if (!row.is_dict() || !ActiveShip::in_space(row.dict())) continue;
        if (OneMap::cell_of(row.get(QStringLiteral("cell"))) != cell) continue;
        // Counts fittings, not ships: two ships in the cell with two matching fittings each give
        // 4.
        for (const Var& f : row.get_array(QStringLiteral("fitted")))
            if (f.is_dict() && f.get_text(QStringLiteral("slot")) == slot) ++n;
    }
    return n;
}

bool SectorWords::hold_full(const Dict& snap)
{
    const double room = number_or(snap.value(QStringLiteral("hold_room")), 0.0);
    // A missing, zero or negative room counts as unknown, not full. Without this test an empty
    // hold would be full, as 0 >= 0.
    if (room <= 0.0) return false;
    double used = 0.0;
    // A given total wins over adding up the hold, even when that total is 0.
    if (snap.contains(QStringLiteral("hold_used"))) {
        used = number_or(snap.value(QStringLiteral("hold_used")), 0.0);
    } else {
        for (const auto& [key, value] : snap.get_dict(QStringLiteral("hold"))) {
            // The items entry is a list, so each element takes one unit of room; other entries are
            // amounts. With 30 ore, 12 gas and 3 items the sum is 45.
            if (key == QLatin1String("items")) used += value.is_array() ? double(value.array().size()) : 0.0;
            else used += number_or(value, 0.0);
        }
    }
    return used >= room;
}

// Any kind other than "cloud", a missing one included, is treated as a belt. The tool key, the
// tool name and the node's line all ask here, so they agree.
bool SectorWords::is_cloud(const Dict& node) { return node.get_text(QStringLiteral("kind")) == QLatin1String("cloud"); }

QString SectorWords::tool_key(const Dict& node) { return QString::fromLatin1(is_cloud(node) ? HARVESTER : MINER); }

QString SectorWords::tool_name(const Dict& node) { return is_cloud(node) ? QStringLiteral("gas harvester") : QStringLiteral("mining laser"); }

SectorWords::Line SectorWords::node_line(const Dict& node)
{
    const QString resource = node.get_text(QStringLiteral("resource"));
    return {QStringLiteral("%1 %2, %3 units left")
                .arg(plain(node.get_text(QStringLiteral("label"))), is_cloud(node) ? QStringLiteral("cloud") : QStringLiteral("belt"))
                .arg(whole(node.value(QStringLiteral("units")))),
            resource.isEmpty() ? QColor(Pal::INK_300) : Pal::material(resource)};
}

// Merges the mining ships into one sentence: rates are added, the soonest next unit is taken, and
// one full ship is enough to replace the whole text with the hold message. If no ship is mining,
// it explains what the tools do instead. The clock must be in seconds, on the same base as
// next_at.
QString SectorWords::mining_text(const Dict& snap, const Dict& node, int tools, double now)
{
    double rate = 0.0;
    bool full = false, mines = false;
    // Negative means no ship has given a time yet; 0 can't serve, because it is a real answer for
    // a unit due now.
    double next = -1.0;
    for (const Var& row : snap.get_array(QStringLiteral("ships"))) {
        // The conditional yields a temporary when the row isn't a Dict; binding it to a const
        // reference keeps it alive for the rest of the loop body.
        const Var& m = row.is_dict() ? row.get(QStringLiteral("mining")) : Var();
        if (!m.is_dict() || m.get_text(QStringLiteral("resource")).isEmpty()) continue;
        mines = true;
        rate += number_or(m.get(QStringLiteral("per_hour")), 0.0);
        full = full || m.get_bool(QStringLiteral("full"));
        const Var& at = m.get(QStringLiteral("next_at"));
        if (at.is_number()) {
            // A time already past counts as 0. With now at 100 and next_at values of 130 and
            // 112.5, the waits are 30 and 12.5, and the text says 13 s after rounding up.
            const double left = std::max(0.0, number_or(at, 0.0) - now);
            next = next < 0.0 ? left : std::min(next, left);
        }
    }
    const QString name = tool_name(node) + (tools > 1 ? QStringLiteral("s") : QString());
    if (full) return Kit::HOLD_FULL;
    if (mines)
        return QStringLiteral("Mining %1 with %2 %3: next unit in %4 s, about %5 an hour.")
            .arg(plain(node.get_text(QStringLiteral("label"))))
            .arg(tools)
            .arg(name)
            .arg(qint64(std::ceil(std::max(0.0, next))))
            .arg(qint64(std::llround(rate)));
    return QStringLiteral("Mining with %1 %2. Ore goes to the hold; Deposit it at Haven.").arg(tools).arg(name);
}

// The first match decides: belt, then enclave, then plain wormhole. Belt lines leave out the age
// and its warning mark, while the other two start with "! " at the end of life.
SectorWords::Line SectorWords::wormhole_line(const Dict& hole, const QString& layer)
{
    const QString code = plain(hole.get_text(QStringLiteral("code")));
    const QString age = plain(hole.get_text(QStringLiteral("age")));
    const QString mark = age == QLatin1String("end of life") ? QStringLiteral("! ") : QString();
    // The layer being viewed decides the wording: on a layer whose name starts with "belt-" the
    // same hole is the way out.
    if (!hole.get_text(QStringLiteral("belt")).isEmpty())
        return {QStringLiteral("%1 %2").arg(layer.startsWith(QLatin1String("belt-")) ? QStringLiteral("Belt exit") : QStringLiteral("Asteroid belt"), code),
                Pal::PEARL};
    const QString enclave = hole.get_text(QStringLiteral("enclave"));
    if (!enclave.isEmpty())
        return {QStringLiteral("%1%2 Enclave door %3, %4").arg(mark, OneMap::faction_name(enclave), code, age), Pal::faction(enclave)};
    const QColor tone = !mark.isEmpty() ? QColor(Pal::FLARE) : age == QLatin1String("aging") ? QColor(Pal::INK_300) : QColor(Pal::PEARL);
    return {QStringLiteral("%1Wormhole %2, %3").arg(mark, code, age), tone};
}

SectorWords::Line SectorWords::pocket_line(const Dict& hole)
{
    const QString titan = hole.get_text(QStringLiteral("titan"));
    // Allows twice the usual text length for the pocket sentence before it is cut to one line.
    return {engine::one_line(DreadView::pocket_line(hole), OneMap::TEXT_MAX * 2), titan.isEmpty() ? QColor(Pal::WARN) : Pal::faction(titan)};
}

SectorWords::Line SectorWords::leads_line(const Dict& hole)
{
    QString text = QStringLiteral("Leads to %1").arg(plain(hole.get_text(QStringLiteral("leads"))));
    const Array far = hole.get_array(QStringLiteral("far_cell"));
    // The cell is added only when both coordinates are numbers, since whole would otherwise show a
    // bad one as 0.
    if (far.size() >= 2 && far[0].is_number() && far[1].is_number())
        text += QStringLiteral(" at %1, %2").arg(whole(far[0])).arg(whole(far[1]));
    return {text, Pal::INK_200};
}

SectorWords::Line SectorWords::inside_line(const Dict& hole)
{
    // A missing count gives no line, which differs from a count of 0, shown as "0 pilots inside".
    // Pockets get no such line.
    if (!hole.contains(QStringLiteral("inside")) || DreadView::is_pocket(hole)) return {};
    const qint64 n = whole(hole.value(QStringLiteral("inside")));
    return {QStringLiteral("%1 pilot%2 inside").arg(n).arg(plural(n)), n > 0 ? QColor(Pal::WARN) : QColor(Pal::INK_300)};
}

SectorWords::Line SectorWords::danger_line(const Dict& hole)
{
    const QString danger = plain(hole.get_text(QStringLiteral("danger")));
    if (danger.isEmpty()) return {};
    const qint64 level = whole(hole.value(QStringLiteral("danger_level")));
    // Levels up to 1 are MOSS, 2 and 3 PEARL, and 4 upwards WARN with the "! " mark added below. A
    // missing level reads as 0, so it takes the MOSS tone.
    const QColor tone = level <= 1 ? QColor(Pal::MOSS) : level <= 3 ? QColor(Pal::PEARL) : QColor(Pal::WARN);
    return {(level >= 4 ? QStringLiteral("! ") : QString()) + danger, tone};
}

// Each text starts with a space because it is appended to an existing tooltip. Pocket is tested
// before belt, so a hole that is both gets the pocket's text.
QString SectorWords::tip_addition(const Dict& hole)
{
    if (DreadView::is_pocket(hole))
        return QStringLiteral(" Anyone may follow. It collapses when the Titan falls or the time runs out, and everyone inside is thrown back out.");
    if (!hole.get_text(QStringLiteral("belt")).isEmpty())
        return QStringLiteral(" It moves at the region's storm, which refills the belt and sends everyone inside back out.");
    return QStringLiteral(" It collapses in time, and new ones open elsewhere.");
}

QString SectorWords::jump_text(const Dict& snap)
{
    const Dict muster = snap.get_dict(QStringLiteral("fleet")).get_dict(QStringLiteral("muster"));
    // Without a muster there is nobody to wait for; with one, a missing waiting count shows as 0
    // still coming.
    if (muster.empty()) return QStringLiteral("Jump through");
    return QStringLiteral("Jump now (%1 still coming)").arg(whole(muster.value(QStringLiteral("waiting"))));
}
