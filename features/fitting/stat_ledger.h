#pragma once
// The stat ledger's words that the rest of the fitting sheet shares: the change chip of a stat
// row, the direction of a change text, money in groups of three, and the loading words.

#include <QString>

#include <optional>

class ChangeChip;
class QWidget;

class StatLedger {
public:
    StatLedger() = delete;

    static inline const QString LOADING_WORDS = QStringLiteral("Updating preview");
    static inline const QString UP = QStringLiteral("↑");
    static inline const QString DOWN = QStringLiteral("↓");
    static constexpr double DASH = 3.0;

    // 1 for a rising change ("+"), -1 for a falling one ("-" or "−"), 0 otherwise.
    static int direction(const QString& delta_text);
    // Whole Scrip with its digits in groups of three and a leading "-" when negative.
    static QString grouped(qint64 value);
    // The chip's words: the delta, then " ↑" or " ↓" by its sign.
    static QString chip_text(const QString& delta_text);
    // A new change chip named "Delta"; better: the server's judgement (none: no judgement).
    // A blank delta gives an invisible chip; with a tooltip the chip takes the pointer.
    static ChangeChip* chip(const QString& delta_text, std::optional<bool> better = std::nullopt,
                            const QString& tip_text = QString(), QWidget* parent = nullptr);
};
