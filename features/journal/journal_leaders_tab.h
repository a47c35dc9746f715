#pragma once
// The Leaders tab: the server's top ten on seven boards in a grid fitted to the journal's
// width, the player's own row green and their own line under a board that does not show
// them; then the charters' pinnacle boards. Also the ranked line that other boards reuse.

#include "engine/var.h"
#include "journal/journal_tab.h"

#include <QList>
#include <QString>

class QWidget;

class JournalLeadersTab : public JournalTab {
public:
    static constexpr int BOARD_MIN_W = 220;
    struct Board {
        QString key, title, caption;
    };
    static const QList<Board>& boards();

    void paint(JournalPanel& panel) override;
    // Refits the grid of boards to the panel's room.
    static void fit(JournalPanel& panel, QWidget* grid);
    // One ranked line added to a list of rows.
    static QWidget* board_row(QWidget* list, bool phone, qint64 rank, const QString& who, qint64 value, bool mine, qint64 of,
                              int value_w = 0);
    // "Rook · You", or "You" without a name.
    static QString you_name(const QString& me);
    // Whether the player's own line follows the board: the row and the rank it names.
    struct Own {
        bool shown = false;
        qint64 rank = 0;
        QString name;
        qint64 value = 0;
        int marked = -1;  // the index of the player's row among the rows, -1 when none
    };
    static Own own_line(const QString& key, const engine::Array& rows, const engine::Dict& mine, const QString& me);
    // The pinnacle data shown: the snapshot's when it holds titans or dreads, else the reply's.
    static engine::Dict pinnacle(const engine::Dict& snap, const engine::Dict& leaders);

private:
    static QWidget* shell(bool phone, const QString& title, const QString& caption);
    static void board_card(JournalPanel& p, QWidget* card, const Board& b);
    static void charter_board(QWidget* card, bool phone, const engine::Array& rows, bool titans, const QString& charter, qint64 rank);
};
