#pragma once
// The Collection tab: the player's collection log by kind (a chip per kind, the pick kept in
// the settings), each entry found, held or not found with its count and first day. Holds the
// last `collection` reply and the ask.

#include "engine/settings.h"
#include "engine/var.h"
#include "journal/journal_ask.h"
#include "journal/journal_tab.h"

#include <QString>

class QWidget;

class JournalCollectionTab : public JournalTab {
public:
    static inline const engine::Setting<QString> PICK{"ui", "journal_collection_kind", QStringLiteral("unique")};
    static constexpr int DAY_W = 84;
    static constexpr int COUNT_W = 36;
    static constexpr int WORD_W = 84;

    JournalCollectionTab() : ask_(PICK) {}
    void paint(JournalPanel& panel) override;

    // ---- the reply ----
    void apply(const engine::Dict& reply);
    void clear();
    JournalAsk& ask() { return ask_; }
    const engine::Array& kinds() const { return kinds_; }
    // The stamp part while the tab shows: flags and the pick (the kinds go in on their own).
    QString flags(qint64 now_ms) const;

    // ---- text makers ----
    static engine::Array rows_of(const engine::Dict& kind);
    static qint64 found(const engine::Dict& kind);
    static QString chip_text(const engine::Dict& kind);
    static QString chip_tip(const engine::Dict& kind);
    static QString earn(const QString& kind);
    // "Found", "Held" or "Not found".
    static QString word(const engine::Dict& row);
    // The UTC day "2025-03-14" of unix seconds above 0, else empty.
    static QString day(qint64 t);
    static QString row_tip(const engine::Dict& row);

private:
    void row(QWidget* list, bool desk, const engine::Dict& r);
    JournalAsk ask_;
    engine::Array kinds_;
};
