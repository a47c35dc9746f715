/*
 * Fades one blend value between calm and combat, paints it as nested rings, and words the threat
 * for the chip and the combat line. start drives set_mix through a tween registered on the owner
 * under one key, and set_mix clamps each value and passes it to on_mix. Drawing and wording are
 * static: they take the blend and the counts as arguments and read no stored state.
 */
#include "hud/combat_glow.h"

#include "kit/kit.h"
#include "kit/kit_motion.h"
#include "kit/palette.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

using engine::Array;
using engine::Dict;
using engine::Var;

void CombatGlow::set_mix(double value)
{
    mix_ = std::clamp(value, 0.0, 1.0);
    if (on_mix) on_mix(mix_);
}

void CombatGlow::start(QObject* owner, bool on, bool instant)
{
    // A running fade is stopped first; otherwise its later steps would overwrite an instant jump
    // or compete with the new fade.
    if (KitTween* running = KitMotion::tween_of(owner, "combat_mix")) running->stop();
    const double target = on ? 1.0 : 0.0;
    if (instant || !owner) {
        set_mix(target);
        return;
    }
    const double from = mix_;
    KitTween::Style style;
    style.key = "combat_mix";
    // Linear here because the callback applies the sine curve itself; another ease would bend the
    // fade twice.
    style.ease = KitTween::Ease::Linear;
    // Reduced motion keeps the fade; only an instant interface jumps (above).
    style.still = KitTween::Still::Never;
    KitMotion::tween(owner, on ? IN_S : OUT_S, 0.0, 1.0,
                     [this, from, target](double u) {
                         // From 0 to 1, the halfway point u = 0.5 already gives a blend of about
                         // 0.71. The callback holds this, so the glow has to outlive the fade.
                         set_mix(from + (target - from) * std::sin(u * std::numbers::pi / 2.0));
                     },
                     {}, style);
}

QList<CombatGlow::Ring> CombatGlow::rings(const QRectF& full, double blend)
{
    QList<Ring> out;
    if (blend <= DRAW_FROM) return out;
    for (int i = 0; i < RINGS; ++i) {
        // At full blend ring 0 is inset 1 px with alpha 0.2, and ring 8 is inset 13.8 px with
        // alpha 0.05, since the fade is squared.
        const double inset = 1.0 + RING_STEP * i;
        const double fade = 1.0 - double(i) / RINGS;
        out << Ring{full.adjusted(inset, inset, -inset, -inset), 0.2 * blend * fade * fade};
    }
    return out;
}

void CombatGlow::draw(QPainter& painter, const QRectF& full, double blend)
{
    const QList<Ring> all = rings(full, blend);
    if (all.isEmpty()) return;
    painter.setBrush(Qt::NoBrush);
    for (const Ring& r : all) {
        // The pen is as wide as the ring spacing, so neighbouring strokes meet without a gap.
        painter.setPen(QPen(Pal::FLARE.alpha(r.alpha), RING_STEP));
        painter.drawRect(r.rect);
    }
}

QString CombatGlow::count_text(qint64 threats, qint64 near_cells)
{
    if (threats > 0) return QStringLiteral("%1 hostile%2 engaging").arg(threats).arg(threats == 1 ? "" : "s");
    if (near_cells > 0) return QStringLiteral("%1 hostile%2 near").arg(near_cells).arg(near_cells == 1 ? "" : "s");
    return QStringLiteral("Hostiles near");
}

QString CombatGlow::chip_text(qint64 threats)
{
    return threats > 0 ? QStringLiteral("! %1").arg(threats) : QStringLiteral("!");
}

QString CombatGlow::chip_tip(qint64 threats, qint64 near_cells)
{
    return Kit::tip(QStringLiteral("Under attack"),
                    count_text(threats, near_cells) + QStringLiteral("; hover the capsule for the most hurt ship."));
}

QString CombatGlow::line(const Array& ships, qint64 threats, qint64 near_cells, bool reinforce_ready)
{
    QStringList parts{count_text(threats, near_cells)};
    // The most hurt ship in space; on a tie the earlier one.
    Dict worst;
    double worst_share = 0.0;
    for (const Var& row : ships) {
        if (row.kind() != Var::Kind::Dict || !row.get_bool(QStringLiteral("in_space"), true)) continue;
        // The floor of 1 keeps a missing or zero hull_max from dividing by zero.
        const double share = Kit::hull_now(row) / std::max(1.0, row.get_float(QStringLiteral("hull_max")));
        if (worst.empty() || share < worst_share) {
            worst = row.to_dict();
            worst_share = share;
        }
    }
    if (!worst.empty()) {
        const QString name = worst.get_text(QStringLiteral("name"), QStringLiteral("Ship"));
        const int pct = int(std::lround(worst_share * 100.0));
        // A ship with no shield capacity also reads 0 shield, so shield_max is checked before the
        // shield is called down.
        if (worst.get_float(QStringLiteral("shield_max")) > 0.0 && Kit::shield_now(Var(worst)) <= 0.0)
            parts << QStringLiteral("%1 shield down").arg(name) << QStringLiteral("hull %1%").arg(pct);
        else
            parts << QStringLiteral("%1 hull %2%").arg(name).arg(pct);
    }
    if (reinforce_ready) parts << QStringLiteral("Reinforce is ready");
    return parts.join(QStringLiteral(" \u00b7 "));
}
