#pragma once
// The dock bar's tray: the panel behind the row of buttons. It stops clicks on its empty parts,
// draws the cut outline of the new look, and opens while the pointer rests on More.

#include <QWidget>

#include <functional>
#include <optional>

class DockBarTray : public QWidget {
public:
    static constexpr double OPEN_LINGER = 0.35;
    static constexpr double TRAY_CUT = 9.0;

    explicit DockBarTray(QWidget* parent = nullptr);

    // The More control, whose hover opens the tray.
    QWidget* more = nullptr;
    // Runs with the new open flag whenever the hover opening changes.
    std::function<void(bool)> changed;
    bool open = false;
    double away = 0.0;

    // One frame of the hover opening; pointer in the tray's parent's coordinates.
    void tick(double delta, const std::optional<QPointF>& pointer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
