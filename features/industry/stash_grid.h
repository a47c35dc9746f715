#pragma once
// The module grid of a grid tab: the cells (or the sorted list), picking by click and by
// Shift/Ctrl-click, carrying a pick to another tab and dropping it on an empty cell, the picked
// detail and the unwanted row whose two-press Break down and Research use the picks up.

#include "engine/var.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class AccountMenu;
class KitTwice;
class QGridLayout;
class QWidget;
class StashGridCell;

class StashGrid {
public:
    static constexpr int PICK_MAX = 40;
    static constexpr int SIDE_MAX = 60;
    static constexpr int GAP = 4;
    static inline const QStringList ALIEN{"raiders", "sentries", "breakers"};
    static inline const QStringList RESEARCH_PIECES{"weapon", "drive",     "shield", "armor",    "grapple", "jam",
                                                    "sensor", "hull_brace", "hold",  "miner",    "harvester", "salvager",
                                                    "mender", "shield_mender", "spine", "rib"};
    static constexpr const char* PICKED_DETAIL = "StashPickedDetail";

    struct Fit {
        int columns = 1;
        int side = 32;
        int gap = GAP;
    };
    // The cells' fit in a width: the least side is 44 in a pane with touch input, else 32.
    static Fit fit_cells(int width, int tab_columns, bool pane, bool touch, int phone_side = SIDE_MAX);
    // The positions of a tab of size cells with these placed cells: 0..size-1, then each placed
    // cell at or past the size, rising.
    static QList<int> positions(int size, const QList<int>& placed);
    // "Returns ..." / "Breaks down ..." over the picked modules.
    static QString break_tip(const engine::Dict& snap, const engine::Array& modules);
    // The research classification: the tooltip and the ids it takes.
    static QString research_tip(const engine::Dict& snap, const engine::Array& modules, QStringList* taken);

    explicit StashGrid(AccountMenu& menu);

    void build(const engine::Array& modules);
    void fit(QWidget* grid);
    void click(const QString& id, Qt::KeyboardModifiers mods);
    void pick(const QString& id);
    void pick_more(const QString& id);
    void drop(int cell);
    // More than 40 ids: one stash_bulk; else one signal per id. Whether every send went out.
    bool use_up(const QString& kind, const QStringList& ids);
    void refused(const QString& op);
    // The workspace peek's reader for a module cell's token "tab|id|cell": the module while it
    // still stands there and shows, else an empty dictionary.
    engine::Dict peek_module(QWidget* source, const QString& token) const;

    QWidget* grid_widget() const { return grid_; }
    QList<StashGridCell*> cells() const;
    KitTwice* break_button() const;
    KitTwice* research_button() const;

private:
    QString _moving() const;
    void _unwanted(const engine::Array& shown);

    AccountMenu& menu_;
    QPointer<QWidget> grid_;
    QPointer<KitTwice> break_, research_;
    QStringList order_;
};
