#pragma once
// The open screen as a part the layout editor can scale and fade. A screen is a tree of
// ordinary widgets whose painting is not its own to scale, so while its look is not full size
// and full opacity it stands on a stage: a bare graphics view in the screen's place whose
// proxy lays the screen out at scale 1, paints it through the scaled painter at its opacity
// and maps every input back by the same scale. At full size and opacity it lives in its own
// parent again, untouched. The stage follows the screen's visibility and size.

#include "workspace/workspace_editable.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <QGraphicsView>

class QGraphicsProxyWidget;
class QGraphicsScene;

class WorkspaceSheetStage : public QObject, public WorkspaceEditable {
    Q_OBJECT
public:
    explicit WorkspaceSheetStage(QWidget* panel, QObject* parent = nullptr);
    ~WorkspaceSheetStage() override;

    // The stage while the screen stands on it, else the screen.
    QWidget* edit_widget() override;
    void set_edit_look(double scale, double opacity) override;
    double edit_scale() const override { return scale_; }
    double edit_opacity() const override { return opacity_; }
    QSizeF unscaled_size() const override;

    QWidget* panel() const { return panel_; }
    bool staged() const { return view_ != nullptr; }
    QGraphicsView* view() const { return view_; }
    // The widget with the keyboard focus inside the staged screen, or none.
    static QWidget* focus_inside(const QWidget* focus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _stage();
    void _unstage();
    void _fit();
    QPointer<QWidget> panel_;
    QPointer<QWidget> home_;
    QPointer<QGraphicsView> view_;
    QGraphicsScene* scene_ = nullptr;
    QGraphicsProxyWidget* proxy_ = nullptr;
    double scale_ = 1.0, opacity_ = 1.0;
};
