#pragma once
// The Hiscores tab: every pilot ranked on four boards (the top 25 of the picked board, the
// player's own rank, their rows green) and the Ironman memorials. A chip per board; the pick
// is kept in the settings. Holds the last `hiscores` reply and the ask.

#include "engine/settings.h"
#include "engine/var.h"
#include "journal/journal_ask.h"
#include "journal/journal_tab.h"

#include <QList>
#include <QString>

class QWidget;

class JournalHiscoresTab : public JournalTab {
public:
    static inline const engine::Setting<QString> PICK{"ui", "journal_hiscores_board", QStringLiteral("skill")};
    static const QString NO_GRAVES;
    struct Board {
        QString key, title, what;
    };
    static const QList<Board>& boards();
    struct Column {
        QString field, head, words;
    };
    static const QList<Column>& memorial_columns();

    JournalHiscoresTab() : ask_(PICK) {}
    void paint(JournalPanel& panel) override;

    // ---- the reply ----
    void apply(const engine::Dict& reply);
    void clear();
    JournalAsk& ask() { return ask_; }
    const engine::Dict& boards_got() const { return boards_; }
    const engine::Dict& mine() const { return mine_; }
    QString flags(qint64 now_ms) const;

    // ---- text makers ----
    static const Board& board(const QString& key);
    static engine::Array rows_of(const engine::Dict& boards, const QString& key);
    // The count ranked on a board: the reply's number, else the rows, never below the rows.
    static qint64 ranked(const engine::Dict& counts, const QString& key, qint64 rows);
    static QString caption(qint64 ranked);
    static QString memorial_caption(qint64 listed);
    // The player's entry on a board: `mine`'s, else the first row named as the player.
    struct Entry {
        bool ranked = false;
        qint64 rank = 0;
        qint64 value = 0;
    };
    static Entry entry(const engine::Dict& mine, const QString& key, const engine::Array& rows, const QString& me);
    static QString you_text(const Entry& e, qint64 ranked, const QString& title, bool desk);
    static QString you_tip(const Entry& e, bool desk);
    static QString notes(const QString& key);
    // ", ran 2025-03-01 to 2025-03-14 UTC", ", ended 2025-03-14 UTC" or empty.
    static QString memorial_run(const engine::Dict& row);
    static QString memorial_tip(const engine::Dict& row);

private:
    void paint_aside(JournalPanel& p, const engine::Array& rows, const QString& key);
    static void memorial_row(QWidget* list, const engine::Dict& row, const QString& me, const QList<int>& widths);
    JournalAsk ask_;
    engine::Dict boards_;
    engine::Dict mine_;
    engine::Dict ranked_;
    QString me_;
};
