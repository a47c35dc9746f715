#pragma once
// The Blueprint shop's rules: its kinds and taxonomy, which rows a filter keeps, the trimmed
// stat lines and their slot pieces, the grid's column count, and the buy review's rows and
// gate. No widgets.

#include "engine/var.h"

#include <QString>
#include <QStringList>

class IndustryShop {
public:
    IndustryShop() = delete;
    static constexpr int CARDS_MAX = 60;
    static constexpr int CARD_W = 200;

    struct Filter {
        QString kind = QStringLiteral("hull");  // "all" for every kind
        QString piece;
        QString cls;
        QString search;
    };
    static QString row_kind(const engine::Var& row);
    static QString kind_label(const QString& kind);
    static engine::Array taxonomy(const engine::Array& rows);
    static bool keeps(const engine::Var& row, const Filter& f);
    // The rows a filter keeps (every match), in the reply's order.
    static QList<int> matches(const engine::Array& rows, const Filter& f);
    // "%d of %d shown" when more match than get a card, else "%d shown".
    static QString count_text(int matched);
    // The class chips of a kind: [value, text].
    static QList<QPair<QString, QString>> class_chips(const QString& kind);
    // Stat lines with zero slot parts dropped; a "Slots: " line broken into its pieces.
    static QStringList stat_pieces(const engine::Array& stats);
    static int columns(double width, bool phone);
    static QString title(const engine::Var& row);
    static engine::Array buy_rows(const engine::Var& row, qint64 scrip);
    // Why the review's Buy is off (empty: it may buy).
    static QString buy_gate(const engine::Var& row, qint64 scrip, bool at_haven);
};
