#pragma once
// The "+ New wing" button under the fleet cards: a press moves the picked ships (or the active
// ship) into the first empty wing; a fleet card of this client dropped on it moves that ship.

#include "kit/tip_button.h"

#include <QString>

#include <functional>

class QMimeData;

class NewWingButton : public TipButton {
    Q_OBJECT
public:
    explicit NewWingButton(QWidget* parent = nullptr);
    // Takes a drop of one of this client's fleet cards while enabled (emitting ship_dropped).
    bool accepts_drop(const QObject* source, const QMimeData* data) const;
    bool take_drop(const QObject* source, const QMimeData* data);

Q_SIGNALS:
    void ship_dropped(const QString& ship_id);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

};
