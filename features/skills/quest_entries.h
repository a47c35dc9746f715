#pragma once
// The quest entries, the display records the quest sheet builds its cards from: one per story
// or chain, board row, faction quest and charter goal; the Active tab's order, the Haven
// board's sections, and the sheet's text functions. Pure functions of dictionaries.
//
// An entry: id, kind, label, text, count, share (missing: no meter), meta (list of texts), why,
// done, ready, ready_text, display_state, tone (a colour name), weekly_reset, carried, row.
// A section: key, title, figure, figure_tip, count (-1: none), lines (state lines), entries,
// empty (the empty text, or none).

#include "engine/var.h"

#include <QString>

class QuestEntries {
public:
    QuestEntries() = delete;

    static inline const QString WEEK_LINE = QStringLiteral("New contracts Monday 00:00 UTC");
    static inline const QString WEEKLY_TIP =
        QStringLiteral("new contracts each Monday at 00:00 UTC; the highest-progress unfinished contracts carry over at "
                       "their old pay, up to the stated limit. Others expire; each contract previews its current outcome.");

    // ---- entries ----
    static engine::Dict story_entry(const engine::Dict& story, bool chain);
    static engine::Dict row_entry(const engine::Dict& row);
    static engine::Dict faction_entry(const engine::Dict& entry, const engine::Dict& hauls);
    static engine::Dict charter_entry(const engine::Dict& goal);

    // The Active tab's entries, most urgent first: the board's own pick, the pin, then by share
    // (a weekly a hair ahead of an equal daily).
    static engine::Array active_order(const engine::Dict& board, const engine::Dict& hauls);
    // The Haven board's sections in their fixed order; sections without content are left out.
    static engine::Array haven_sections(const engine::Dict& board, const engine::Dict& snap);
    // On a phone: the entry of the board's own pick among the Active entries, rows and chains.
    static engine::Dict current_entry(const engine::Dict& board, const engine::Dict& hauls);

    // ---- text functions ----
    static QString display_state(const engine::Dict& entry);
    static QString group_digits(const QString& text);
    static QString row_place(const engine::Dict& row);
    static QString item_line(const engine::Dict& item);
    // The effect half of the cargo's tooltip (titled with the cargo's name).
    static QString item_tip(const engine::Dict& item);
    static QString charter_offer_text(qint64 offers);
    static QString slot_effect(const engine::Dict& snap);
    static QString slots_figure(const engine::Dict& snap);
    static QString roll_line(const engine::Dict& board, const QString& src);
    // Whether one of the meta words names a reward.
    static bool names_reward(const engine::Array& meta);
    // The weekly reset line of a card ("Will expire Monday ..."), empty for none.
    static QString reset_line(const engine::Dict& entry, const engine::Dict& board);
};
