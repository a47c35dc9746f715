#pragma once
// The screen of a subsystem that is not in this build: a centre sheet with the screen's title,
// a line that says so, what it was asked to show, and a close button. It serves the workspace
// like any screen (retained, paired, parked, found by search).

#include "engine/var.h"
#include "kit/kit_panel.h"
#include "workspace/workspace_screen.h"

#include <QString>

class TipButton;
class TipLabel;

class WorkspacePlaceholder : public KitPanel, public WorkspaceScreen {
    Q_OBJECT
public:
    WorkspacePlaceholder(const QString& id, const QString& title, QWidget* parent = nullptr);

    const QString& id() const { return id_; }
    // Shows what the opener was asked for (its tab, item, ship ...).
    void show_route(const engine::Dict& route);
    // The context the screen shows now.
    engine::Dict context() const { return context_; }
    TipButton* close_button() const { return close_; }
    static QString missing_text(const QString& title);

    void workspace_release() override;
    void workspace_end_session() override;

Q_SIGNALS:
    void close_asked();

private:
    QString id_;
    engine::Dict context_;
    TipLabel* title_ = nullptr;
    TipLabel* note_ = nullptr;
    TipLabel* detail_ = nullptr;
    TipButton* close_ = nullptr;
};
