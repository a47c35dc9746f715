#pragma once
// The destinations the workspace search is given for one query: saved layouts, recent screens,
// the rail's screens and Stash, Haven, and for a typed query the screens' tabs, the market's
// books, sell forms and open orders, own ships, scanned contacts and regions. A pure function
// of what it is handed; the search index ranks the rows.

#include "engine/var.h"
#include "main/workspace/workspace_ports.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class WorkspaceSearchCandidates {
public:
    WorkspaceSearchCandidates() = delete;

    struct Sources {
        engine::Dict snap;
        bool actions_allowed = false;
        // The saved-layout rows, ready made (their own shape).
        engine::Array layout_rows;
        // The registry's recent screens, most recent first.
        QStringList recents;
        // The label of a key map action's binding; empty when unbound.
        std::function<QString(const QString& action)> key_label;
        const WorkspaceMarketPort* market = nullptr;
        const WorkspaceTabsPort* tabs = nullptr;
        const WorkspaceRegionPort* regions = nullptr;
        // The contacts of the viewed cell.
        engine::Array contacts;
    };

    static engine::Array build(const QString& query, const Sources& from);
    // Haven's cell when the search offers it, else (-1, -1).
    static QPoint haven(const engine::Dict& snap);
    // The industry sheet's tabs: [tab, name].
    static const QList<QPair<QString, QString>>& industry_tabs();
    // The journal's tabs: [tab, label].
    static const QList<QPair<QString, QString>>& journal_tabs();
};

// The market as the snapshot shows it, until the market window answers: the materials held
// (and material stash rows) are its books, the snapshot's "my_orders" its open orders.
class SnapMarketPort : public WorkspaceMarketPort {
public:
    void set_snap(const engine::Dict& snap) override { snap_ = snap; }
    engine::Array workspace_items() const override;
    engine::Array workspace_open_orders() const override;
    bool can_workspace(const engine::Dict& command) const override;

private:
    engine::Dict snap_;
};
