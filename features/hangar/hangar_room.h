#pragma once
// The hangar's room, drawn behind everything: the back wall with its perspective lines, the
// floor grid and side panels, the window's frame and glass with its pylons (the backdrop
// shows through the glass as a child of the room), and the flown ship's name.

#include "engine/var.h"
#include "kit/box_style.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class HangarRoom : public QWidget {
public:
    explicit HangarRoom(QWidget* parent = nullptr);

    void set_frame(const QRectF& wall, const QRectF& window, const QRectF& name);
    void set_ship(const engine::Dict& ship);

    // The ship's name as drawn: the row's `label`, else `name`, else "No ship", in capitals.
    static QString caption(const engine::Dict& ship);
    // The box of the drawn name in this widget's coordinates; empty when the strip is too low.
    QRectF caption_rect() const;
    QString caption_text() const { return caption_; }
    QRectF window() const { return window_; }
    int redraws() const { return redraws_; }

    // The window's frame (true) or its glass (false).
    static BoxRef window_box(bool frame);
    // A colour of the room in the current look.
    static QColor room_tone(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF wall_;
    QRectF window_;
    QRectF name_;
    QString caption_;
    int redraws_ = 0;
};
