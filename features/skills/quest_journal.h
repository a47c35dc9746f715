#pragma once
// The quest journal of the quest sheet: one row per card the repaint built, shown as a column
// beside the cards on a wide sheet or as a drop-down otherwise, and the one card it picks shown
// alone (with its section, unfolded). The pick is the focus when it has a card, else the tab's
// remembered pick, else the first row.

#include "engine/var.h"

#include <QList>
#include <QPointer>
#include <QString>

class QuestJournalRow;
class QuestPanel;

class QuestJournal {
public:
    explicit QuestJournal(QuestPanel& panel) : p_(panel) {}

    // The picker caption of a row: label, " · Expires Monday" for an expiring weekly, " · " text.
    static QString caption(const engine::Dict& row);

    // After the tab was built: rows without repeats, the column or the picker, and the pick.
    void build();
    void clear();
    // Shows only the row's card.
    void select(const QString& id);
    bool used() const { return used_; }
    bool column_shown() const { return column_; }
    QString selected() const { return selected_; }
    QList<QuestJournalRow*> rows() const;

private:
    QuestPanel& p_;
    bool used_ = false;
    bool column_ = false;
    QString selected_;
    QList<QPointer<QuestJournalRow>> rows_;
    bool filling_ = false;
};
