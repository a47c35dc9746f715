#pragma once
// The one table of screens: screen id -> the maker of its panel and what opening it does.
// Every screen of the registry is bound through it when the workspace is built; a screen
// without a row (its subsystem not built yet) gets the workspace's placeholder sheet and the
// plain opener. A later subsystem adds one row.

#include "engine/var.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class WorkspaceScreen;

struct ScreenPanel {
    QWidget* widget = nullptr;
    // The panel's workspace hooks; none when it has none.
    WorkspaceScreen* hooks = nullptr;
};

struct ScreenRow {
    QString id;
    // Makes the panel in the HUD layer, once, when the workspace is built; none: the placeholder.
    std::function<ScreenPanel(QWidget* layer)> make;
    // What opening the screen does with its route; none: the workspace shows the panel in the
    // centre with the screen's saved context.
    std::function<void(const engine::Dict& route, QWidget* from)> open;
    // The screen's present context for the history (such as the shown ship); none: the
    // workspace's own record of it.
    std::function<engine::Dict()> context;
    // Fits the shown panel to a narrower room by itself (such as the market window's narrow
    // form); none: it cannot.
    std::function<void()> refit;
    // Builds the shown panel afresh for a new width; none: a rail screen opens again, others
    // are only placed again.
    std::function<void()> rebuild;
    // Whether a saved layout's context can be used now (such as a help topic listed now); none:
    // it can. When it cannot, the screen opens as asked, without it.
    std::function<bool(const engine::Dict& saved)> restorable;
};

class ScreenTable {
public:
    // Adds a row. A row for an id the registry does not know, or for an id that has a row
    // already, is refused (false) and noted in refused().
    bool add(ScreenRow row);
    const QList<ScreenRow>& rows() const { return rows_; }
    // The row of an id; none when it has none.
    const ScreenRow* find(const QString& id) const;
    // Whether the id's panel is the placeholder (no row, or a row without a maker).
    bool placeholder(const QString& id) const;
    // What was refused, one line a row ("duplicate fleets", "unknown tradeposts").
    const QStringList& refused() const { return refused_; }

private:
    QList<ScreenRow> rows_;
    QStringList refused_;
};
