#pragma once
// What the HUD needs of the tactical map family: the one-map view with the tactical map and
// the quick-jump spool it keeps current, the sector card, and the trace panel. The null
// stand-ins hold no tactical data and never show; the family connects the real ones when it
// is built.

#include "engine/var.h"
#include "hud/banner_rules.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class HudTacticalMap {
public:
    virtual ~HudTacticalMap() = default;
    // The spool takes every snapshot.
    virtual void spool_sync(const engine::Dict& snap) {}
    // Whether the one-map view is on for this snapshot.
    virtual bool is_on(const engine::Dict& snap) const { return false; }
    // Notes the region owner flips and hands the tactical map the snapshot.
    virtual void sync(const engine::Dict& snap, double server_now) {}
    // The current region's id, and the line shown when crossing into it.
    virtual QString region_id(const engine::Dict& snap) const { return QString(); }
    virtual QString crossing_line(const engine::Dict& snap) const { return QString(); }
    // The region's banner rows (keyed and worded), with the owner flips noted so far.
    virtual QList<BannerRules::Item> banners(const engine::Dict& snap, double server_now) const { return {}; }
    // The tier word (text, tooltip, band key; short on a phone); empty without a tier.
    virtual QStringList tier_line(const engine::Dict& snap, bool short_form) const { return {}; }
    // The new-pilot shield chip (text, tooltip) while the shield lasts; empty otherwise.
    virtual QStringList shield_chip(const engine::Dict& snap, double server_now, bool phone) const { return {}; }
    virtual bool has_data() const { return false; }
    // The sector card's rectangle under the contact list while it shows; empty otherwise.
    virtual QRectF sector_card() const { return QRectF(); }
    virtual bool shown() const { return false; }
    virtual void open(const engine::Dict& snap) {}
    virtual void close() {}
    // Picks a region and centres the map's view on it; false when it is not on the map.
    virtual bool pick_region(const QString& region) { return false; }
    // Ends the Shortcuts toggle's pending wish (an error reply arrived).
    virtual void clear_pending() {}
};

class HudTracePanel {
public:
    virtual ~HudTracePanel() = default;
    virtual bool visible() const { return false; }
    virtual QString row_id() const { return QString(); }
    virtual void open(const engine::Dict& reply) {}
    virtual void apply_view(const engine::Dict& reply) {}
    virtual void apply_probe(const engine::Dict& reply) {}
    virtual void refuse(const QString& text) {}
    virtual void hide_panel() {}
    // True while the panel shows in the phone layout: the dock's powers bar hides then.
    virtual bool hides_dock() const { return false; }
};
