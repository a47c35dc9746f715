#pragma once
// What the dock bar's buttons show and send, worked out from the snapshot alone: which power
// or service applies, whether it is enabled, lit or in effect, its cooldown, key badge,
// label and tooltip, which buttons stand at rest, and the request each press sends.

#include "engine/var.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class PowerRules {
public:
    PowerRules() = delete;

    // The buttons of the row, in their built order (More last).
    static const QStringList ORDER;
    // The powers that stand at rest in combat, in their order.
    static const QStringList LIFTED;
    // The station services, in their order (Deposit hold first).
    static const QStringList HAVEN;
    static const QStringList HARDEN_TYPES;

    // What one button shows. An empty label leaves the button's name as it is.
    struct View {
        bool eligible = true;
        bool visible = true;
        bool enabled = true;
        bool lit = false;
        bool in_effect = false;
        QString tip;
        QString label;
        QString key;
        bool cool_set = false;  // the cooldown below applies
        double ratio = 0.0;
        QString cool_text;
    };

    // Key map answers: the short badge of an action and its label while it is bound.
    struct Keys {
        std::function<QString(const QString&)> short_of;
        std::function<QString(const QString&)> label_of;
        QString badge(const QString& action) const { return short_of ? short_of(action) : QString(); }
        QString label(const QString& action) const { return label_of ? label_of(action) : QString(); }
    };

    // The shared rule: disabled when docked or not fitted, with the matching tooltip ending.
    static View power_state(bool docked, bool fitted, const QString& base, const QString& missing);

    static QSet<QString> fleet_slots(const engine::Dict& snap);
    static QSet<QString> gear_fitted(const engine::Dict& snap);

    static View reinforce(const engine::Dict& snap, const engine::Dict& active);
    static View snare(const engine::Dict& snap);
    static View jam(const engine::Dict& snap);
    static View cut_free(const engine::Dict& snap, const engine::Dict& active);
    static View relay(const engine::Dict& snap);
    static View sweep(const engine::Dict& snap, const engine::Dict& active);
    static View siege(const engine::Dict& snap, const engine::Dict& active);
    static View beacon(const engine::Dict& snap, const engine::Dict& active);
    // A gear power of the POWERS table; max holds the largest time left seen per op.
    static View gear(const QString& op, const engine::Dict& snap, const engine::Dict& active, const Keys& keys,
                     QHash<QString, double>& max);
    // The largest-seen cooldown rule: the sweep and "%.1fs" of a time left.
    static View gear_cool(const QString& op, double left, QHash<QString, double>& max);
    static View harden_type(const engine::Dict& snap, const engine::Dict& active);
    static QString next_harden_type(const QString& type);
    // The active ship's id while it carries a Hardener, else empty.
    static engine::Var harden_ship(const engine::Dict& active);
    static QString harden_type_of(const engine::Dict& active);
    static View canopy(const engine::Dict& snap, const engine::Dict& active, const Keys& keys);
    static bool shield_full(const engine::Dict& ship);
    static double beacons_in_stash(const engine::Dict& snap);

    // The request a press of a power sends (solo: right click or long press; keys pass it
    // off); empty when it sends nothing.
    static engine::Dict request(const QString& id, bool solo, const engine::Dict& active);
    static engine::Dict harden_type_request(const QString& type, const engine::Var& ship);

    // Station services and travel.
    static qint64 hold_count(const engine::Dict& snap);
    static bool berthed_any(const engine::Dict& snap);
    static View undock(const engine::Dict& snap);
    static View dock(const engine::Dict& snap, const engine::Dict& active);
    static View deploy(const engine::Dict& snap);
    static View deposit(const engine::Dict& snap);
    static View service(const QString& id, const engine::Dict& snap);
    static engine::Array enclave_routes(const engine::Dict& snap);
    static QString enclave_name(const engine::Dict& row);
    static View enclaves(const engine::Dict& snap);
    static View haven(const engine::Dict& snap);
    // The faction the merchant of this station belongs to ("raiders" when none).
    static QString station_faction(const engine::Dict& snap);

    // Whether a shown button stands without the tray being opened.
    static bool at_rest(const QString& id, bool docked, bool combat, bool enabled, bool cooling);
    // The look word of a button: "lifted", "primary" or "item".
    static QString look_of(const QString& id, bool docked, bool combat, bool enabled);
};
