#pragma once
// A module's open lines, read the same on every screen that shows them: how many open slots a
// module has, which lines fill them, how one line is worded, the short texts that sum them up,
// and a block of labels that shows them. Class-level functions only; they keep no state, read
// the item afresh on every call and never change it. Shared by the item card, the market and
// the workbench.

#include "engine/var.h"

#include <QHash>
#include <QString>

class QWidget;

class ModuleLines {
public:
    ModuleLines() = delete;

    // Open slots by grade when the item gives no number of its own.
    static const QHash<QString, int>& OPEN_SLOTS();
    // More slots than this from the server count as this many (a bound on what is built).
    static constexpr int SLOTS_MAX = 32;

    // The open lines: `open_lines` when it is a list, else `lines` when that is; only their
    // dictionary members, in order.
    static engine::Array open_lines(const engine::Var& item);
    static bool is_unique(const engine::Var& item);
    // The grade, "Common" when missing, null or empty.
    static QString grade_of(const engine::Var& item);
    // 0 for a unique; else the larger of the slot number and the number of open lines.
    static int open_slots(const engine::Var& item);
    // Whether the item has open lines to show at all.
    static bool carries_lines(const engine::Var& item);
    static bool is_locked(const engine::Var& line);
    static QString line_text(const engine::Var& line);
    static QString count_text(const engine::Var& item);
    static QString lines_summary(const engine::Var& item);
    static QString wear_text(const engine::Var& item, bool short_form = false);
    static QString lines_tip(const engine::Var& item);
    static QString row_tip(const engine::Var& item, const QString& action);
    // The line block under parent (its layout when it has one); none for an item without lines.
    static QWidget* lines_block(QWidget* parent, const engine::Var& item);
    static QWidget* lock_tag(QWidget* parent);

    // The amount of a value read by its op ("percent", "points", "flat", "mult").
    static QString amount(double value, const QString& op);
    // Whether a value counts as whole (within 0.00001, or that share of it past 1).
    static bool whole(double value);
};
