/*
 * Swaps a model's standard materials for hologram copies and runs the scan that reveals them.
 * Surfaces that share a source material share one copy through a table, and later changes of scan,
 * heights or line width are pushed into the copies in that table. The owner paints hull and
 * modules, sets the heights, advances once per frame, and prunes after modules were exchanged.
 * Scan, heights and line width are kept here as well as in the copies, so a copy made in mid-scan
 * joins at the current state.
 */
#include "facet/ship_hologram.h"

#include "kit/kit.h"
#include "kit/palette.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using engine::FacetMaterial;
using engine::FacetNode;
using engine::MaterialRef;

namespace {

// The standard sRGB curve: a straight piece near black, a power above it. 0.5 becomes about 0.214.
float to_linear(float c)
{
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

QVector4D colour4(const QColor& c) { return QVector4D(c.redF(), c.greenF(), c.blueF(), c.alphaF()); }

}  // namespace

QVector4D ShipHologram::facet_tone(const QVector4D& c)
{
    return QVector4D(to_linear(c.x()), to_linear(c.y()), to_linear(c.z()), c.w());
}

QColor ShipHologram::facet_tone(const QColor& c)
{
    const QVector4D t = facet_tone(colour4(c));
    return QColor::fromRgbF(t.x(), t.y(), t.z(), t.w());
}

QVector4D ShipHologram::channel_mask(const QString& channel)
{
    if (channel == QLatin1String("red")) return {1, 0, 0, 0};
    if (channel == QLatin1String("green")) return {0, 1, 0, 0};
    if (channel == QLatin1String("blue")) return {0, 0, 1, 0};
    if (channel == QLatin1String("alpha")) return {0, 0, 0, 1};
    // An unknown or empty name weighs red, green and blue equally.
    return {1.0f / 3, 1.0f / 3, 1.0f / 3, 0};
}

ShipHologram::ShipHologram(bool new_look) : on_(new_look) {}

MaterialRef ShipHologram::make(const MaterialRef& source)
{
    auto it = table_.find(source.get());
    if (it != table_.end()) return it.value();
    auto m = std::make_shared<FacetMaterial>();
    m->name = source->name;
    m->shader = source->transparent ? QStringLiteral("holo_glass") : QStringLiteral("holo");
    // Holding the source keeps it alive as long as the copy, so the table's raw pointer key cannot
    // come to mean another material.
    m->source = source;
    m->transparent = source->transparent;
    QVariantMap& p = m->params;
    p["albedo"] = facet_tone(source->albedo);
    p["metallic"] = source->metallic;
    p["roughness"] = source->roughness;
    // A source with its clearcoat switched off gives 0, whatever amount it still carries.
    p["clearcoat"] = source->clearcoat ? source->clearcoat_amount : 0.0f;
    p["clearcoat_roughness"] = source->clearcoat_roughness;
    // The 1 only fills the fourth place and is dropped again below.
    const QVector4D glow = facet_tone(QVector4D(source->emission, 1));
    p["emission"] = QVector3D(glow.x(), glow.y(), glow.z());
    const bool emits = !source->emission.isNull();
    p["emission_energy"] = emits ? source->emission_energy : 0.0f;
    p["flat_lit"] = source->unshaded;
    p["rim"] = QColor(Pal::SEA);
    p["lines"] = QColor(Pal::SEA);
    // The shipped models carry no texture maps: every map slot is empty, channels at their defaults.
    p["has_normal"] = false;
    p["roughness_channel"] = channel_mask(QStringLiteral("green"));
    p["metallic_channel"] = channel_mask(QStringLiteral("blue"));
    p["ao_channel"] = channel_mask(QStringLiteral("red"));
    // Seeded here because hand_over reaches only copies already in the table.
    p["scan"] = scan_;
    p["scan_low"] = low_;
    p["scan_high"] = high_;
    p["line_px"] = line_px_;
    table_.insert(source.get(), m);
    return m;
}

MaterialRef ShipHologram::material_for(const FacetMaterial* source) const { return table_.value(source); }

void ShipHologram::paint(FacetNode& subtree)
{
    if (!on_) return;
    subtree.walk([&](FacetNode& n) {
        // A shader name marks a material that is already special, the copies from make included,
        // so painting a subtree twice does not copy a copy.
        for (MaterialRef& o : n.overrides)
            if (o && o->shader.isEmpty()) o = make(o);
    });
}

void ShipHologram::set_heights(float bounds_height, float radius, bool restart)
{
    // Takes the bounds as centred on the origin: a height of 4 scans from -2.05 to 3.
    low_ = -0.5f * bounds_height - 0.05f;
    high_ = 0.5f * bounds_height + 1.0f;  // MODULE_RISE above the hull
    radius_ = radius;
    if (restart) start_scan();
    hand_over();
}

void ShipHologram::start_scan()
{
    time_ = 0;
    // Starts finished when the interface is still or the look is off, which leaves advance no scan
    // to play.
    scan_ = (Kit::_still_ui() || !on_) ? 1.0f : 0.0f;
    hand_over();
}

void ShipHologram::set_scan(float s)
{
    scan_ = std::clamp(s, 0.0f, 1.0f);
    hand_over();
}

void ShipHologram::hand_over()
{
    // The nodes share these same objects, so a write here shows on the surfaces without repainting
    // them.
    for (auto& m : table_) {
        m->params["scan"] = scan_;
        m->params["scan_low"] = low_;
        m->params["scan_high"] = high_;
        m->params["line_px"] = line_px_;
    }
}

bool ShipHologram::advance(double dt, const QSize& target, int control_height)
{
    bool changed = false;
    // The size is remembered only once copies exist, so one that arrives before the first paint is
    // still handled later.
    if (target != handed_ && !table_.isEmpty()) {
        handed_ = target;
        // Keeps lines equally thick on dense screens: a target 1600 high for a control of 800
        // gives 6 pixels. The width does not drop below HOLO_LINE_PX.
        line_px_ = int(std::lround(HOLO_LINE_PX * std::max(1.0, double(target.height()) / std::max(1, control_height))));
        changed = true;
    }
    if (scan_ < 1) {
        // The step is capped at a thirtieth of a second, so a long stall cannot skip the scan: it
        // takes about 15 frames or more.
        time_ = Kit::_still_ui() ? SCAN_TIME : time_ + float(std::min(dt, 1.0 / 30.0));
        const float k = std::clamp(time_ / SCAN_TIME, 0.0f, 1.0f);
        // Fast at first, then slowing: halfway through the time the scan stands at 0.9375. At full
        // time it is exactly 1, which ends this branch.
        scan_ = 1.0f - std::pow(1.0f - k, 4.0f);
        changed = true;
    }
    if (changed) hand_over();
    return changed;
}

void ShipHologram::prune(FacetNode& hull)
{
    // Gathers source pointers because the table is keyed by source, not by copy.
    QSet<const FacetMaterial*> used;
    hull.walk([&](FacetNode& n) {
        for (const MaterialRef& o : n.overrides)
            if (o && o->source) used.insert(o->source.get());
    });
    for (auto it = table_.begin(); it != table_.end();) it = used.contains(it.key()) ? std::next(it) : table_.erase(it);
}

// Nodes that still hold a copy keep it, but it gets no further scan updates.
void ShipHologram::forget() { table_.clear(); }

engine::FacetLight ShipHologram::projector() const
{
    engine::FacetLight l;
    l.name = QStringLiteral("Projector");
    l.kind = engine::FacetLight::Spot;
    l.colour = QColor(Pal::SEA);
    l.energy = PROJECTOR_ENERGY;
    l.cone_deg = PROJECTOR_ANGLE;
    l.direction = QVector3D(0, 1, 0);
    // Depends on the last set_heights: with low_ at -1.05 and a radius of 2 the light sits at
    // -2.65 and reaches 6.
    l.position = QVector3D(0, low_ - PROJECTOR_DROP * radius_, 0);
    l.range = PROJECTOR_RANGE * radius_;
    return l;
}
