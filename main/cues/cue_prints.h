#pragma once
// The pure rules the confirmation cues share: the snapshot paths each request watches, picking
// along a path, the fingerprints (compact JSON text of picked values), the inference of the log
// lines added between two snapshots, the lead ship, stamps, and the role evidence of
// `charter_role`.

#include "engine/var.h"

#include <QString>
#include <QStringList>

#include <optional>

class CuePrints {
public:
    static constexpr int LOG_LIMIT = 8;

    static const QStringList& SHIP_KEYS();
    static const QStringList& GOODS_KEYS();
    static const QStringList& CHARTER_KEYS();
    static const QStringList& GOODS_SETTLED();
    static const QStringList& DENY_OPS();

    // A value as text: a text itself, a whole number without fraction, "" for null or absent.
    static QString text_of(const engine::Var& v);
    // The watched paths of a request; nullopt when the request is not in the table.
    static std::optional<QStringList> op_keys(const QString& op);

    static engine::Var cue_pick(const engine::Var& value, const QStringList& path);
    static QString print(const engine::Var& value);
    static QString cue_op_print(const QString& op, const QString& ship, const QString& by, const engine::Dict& state);
    static QString cue_print(const QString& by, const engine::Dict& state);
    // The picked values behind those fingerprints (null where the fingerprint is ""): two
    // fingerprints are equal exactly when their values are, so the passes compare values and
    // leave the text unwritten.
    static engine::Var cue_op_value(const QString& op, const QString& ship, const QString& by, const engine::Dict& state);
    static engine::Var cue_value(const QString& by, const engine::Dict& state);
    static QString cue_industry_print(const engine::Dict& view);

    // The lines added from previous to current; nullopt when unknown.
    static std::optional<engine::Array> private_log_append(const engine::Var& previous, const engine::Var& current);
    // The lead ship row; nullopt when none.
    static std::optional<engine::Dict> crown(const engine::Var& rows);
    static double scan_stamp(const engine::Var& value);
    // The `cell` of the first `blips` row whose id (as text) is id; null when none.
    static engine::Var blip_cell(const engine::Dict& state, const QString& id);

    // charter_role: the evidence taken at the send (empty when none) and its proof.
    static engine::Dict role_evidence(const engine::Dict& op, const engine::Dict& state);
    // The role fact of a member: {key, fixed, label}, or empty.
    static engine::Dict role_fact(const engine::Var& charter, const QString& member);
    static bool role_confirmed(const engine::Dict& evidence, const engine::Dict& state);
};
