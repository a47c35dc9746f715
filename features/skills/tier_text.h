#pragma once
// The texts of the test tier card, from the server's `tier` view and the skills view's play
// multipliers: a tier's name, its numbers line, its pace line and its values tooltip, and the
// banner's lines. The client's one Money grouping of whole numbers lives here too.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class TierText {
public:
    TierText() = delete;

    static inline const QStringList TIERS{QStringLiteral("free"), QStringLiteral("basic"), QStringLiteral("premium")};
    static inline const QStringList NAMES{QStringLiteral("Free tier"), QStringLiteral("Basic tier"),
                                          QStringLiteral("Premium tier")};
    static inline const QString BANNER =
        QStringLiteral("Test tiers are free while Corvan is in alpha. No payment is taken and nothing is for sale.");

    // A whole number in groups of three digits with commas, a leading "-" for negatives.
    static QString _grouped(qint64 value);
    // A whole number when within a relative 0.00001 (an absolute one below 1) of one, else one
    // decimal.
    static QString _num(double value);

    // The first row of the view's `tiers` whose id is the tier; empty when none.
    static engine::Dict row(const engine::Dict& view, const QString& tier);
    static QString name(const engine::Dict& view, const QString& tier);
    // The numbers line; play: skills by doing, with its multipliers by tier.
    static QString numbers_text(const engine::Dict& view, const QString& tier, bool play, const engine::Dict& mults);
    static QString pace_text(const engine::Dict& view, const QString& tier);
    static QString values_tip(const engine::Dict& view, const QString& tier, bool play, const engine::Dict& mults);
    // The banner cut at every ". ", each part one line ending in a point.
    static QStringList banner_lines(const QString& text);
};
