// Kit: tooltip text, the small drawn parts' makers and the scene reset.
#include "kit/kit.h"

#include "kit/kit_meter.h"
#include "kit/kit_motion.h"
#include "kit/kit_ruler.h"
#include "kit/kit_scroll_fade.h"
#include "kit/kit_sweep.h"
#include "kit/scene_jobs.h"

#include <QAbstractScrollArea>
#include <QLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The resets that owners outside this file added; made on first use, so that static
// initialisers in any library may add to it.
std::vector<std::function<void()>>& scene_resets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

QString Kit::tip(const QString& item, const QString& effect, const QString& key)
{
    // Both texts go in with one arg call, so a percent sign and digit inside item is not taken for
    // a place to fill. "Close", "closes this panel" and "Esc" give "Close: closes this panel
    // (Esc)".
    QString out = QStringLiteral("%1: %2").arg(item, effect);
    if (!key.isEmpty()) out += QStringLiteral(" (%1)").arg(key);
    return out;
}

void Kit::_add(QWidget* parent, QWidget* child)
{
    // Without a parent the child stays parentless, and the caller owns it.
    if (!parent || !child) return;
    if (QLayout* lay = parent->layout()) {
        lay->addWidget(child);
    } else {
        child->setParent(parent);
        // Qt keeps a child hidden when it is added to a parent already on screen, so it must be
        // shown here.
        if (parent->isVisible()) child->show();
    }
}

KitMeter* Kit::meter(double value, double max_value, const QString& kind, QWidget* parent, const QString& item,
                     int blocks)
{
    auto* m = new KitMeter();
    m->kind = kind;
    m->item = item;
    // Zero or less keeps the meter's own block count.
    if (blocks > 0) m->blocks = blocks;
    m->set_value(value, max_value);
    _add(parent, m);
    return m;
}

KitRuler* Kit::ruler(QWidget* parent, double width)
{
    auto* r = new KitRuler();
    if (width > 0.0) {
        // The cap at Qt's largest widget size comes before the conversion, so a huge or infinite
        // width still fits an int; 120.2 becomes 121.
        r->setMinimumWidth(int(std::ceil(std::min(width, double(QWIDGETSIZE_MAX)))));
        r->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    _add(parent, r);
    return r;
}

KitRuler* Kit::rule(QWidget* parent, double width)
{
    KitRuler* r = ruler(parent, width);
    r->ticks = false;
    if (Pal::new_look()) r->line = Pal::NEW_LINE;
    return r;
}

KitScrollFade* Kit::edge_fade(QAbstractScrollArea* scroll) { return KitScrollFade::attach(scroll); }

void Kit::draw_sweep(QPainter& on, const QRectF& rect, double remaining, double radius)
{
    KitSweep::draw_on(on, rect, remaining, radius);
}

// ---- scene reset ----

bool Kit::on_scene_reset(std::function<void()> reset)
{
    Q_ASSERT(reset);
    // Calling an empty function would throw during a reset, and release builds drop the assertion,
    // hence the second test. The constant true result lets a static bool be initialised with this
    // call.
    if (reset) scene_resets().push_back(std::move(reset));
    return true;
}

void Kit::reset_scene()
{
    KitMotion::_reset();
    _reset_phone();
    tree_busy = false;
    dock_lifted = false;
    shell_top = 0.0;
    rail_w = 0.0;
    strip_w = 0.0;
    sheet_workspace = false;
    docked_workspace = false;
    held_button = 0;
    server_offset = 0.0;
    // Negative means no trip measured yet, so the next smoothed sample starts the average afresh.
    trip_avg = -1.0;
    _sheets_due.clear();
    SceneJobs::_reset();
    // Added resets run last, in the order they were added, and find the kit's own state already
    // cleared. None may call on_scene_reset, since growing the vector would break this loop.
    for (const std::function<void()>& reset : scene_resets()) reset();
}
