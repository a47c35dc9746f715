#pragma once
// While the layout editor is shown, the presses meant for it reach it alone. A key press that
// arrives at a window goes straight to the focused control when that control belongs to the
// editor, and is dropped otherwise, so nothing that watches the window (the map's held pan
// keys, window-wide key actions) sees it; Escape cancels the edit. Pointer presses and wheel
// turns aimed at the map are dropped. Releases pass, so held keys and buttons still let go.
// The gate puts itself first among the application's filters when it is armed.

#include <QObject>
#include <QPointer>

#include <functional>

class WorkspaceEditOverlay;

class WorkspaceEditGate : public QObject {
public:
    // on_map tells whether a receiver is the map (its widget or the root beneath the HUD).
    WorkspaceEditGate(WorkspaceEditOverlay* overlay, std::function<bool(const QObject*)> on_map,
                      QObject* parent = nullptr);
    ~WorkspaceEditGate() override;

    // Installs the gate as the application's first filter; it acts only while the overlay shows.
    void arm();
    void disarm();
    bool armed() const { return armed_; }
    // Whether the gate holds input now (armed and the overlay shown).
    bool holding() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<WorkspaceEditOverlay> overlay_;
    std::function<bool(const QObject*)> on_map_;
    bool armed_ = false;
};
