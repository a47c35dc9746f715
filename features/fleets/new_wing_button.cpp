#include "fleets/new_wing_button.h"

#include "fleets/ship_tile.h"
#include "kit/kit.h"
#include "kit/palette.h"

#include <QDropEvent>

NewWingButton::NewWingButton(QWidget* parent) : TipButton(parent)
{
    setObjectName(QStringLiteral("NewWing"));
    setText(QStringLiteral("+ New wing"));
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

bool NewWingButton::_accepts(const QDropEvent* event) const
{
    return isEnabled() && !ShipTile::dropped_ship(event).isEmpty();
}

void NewWingButton::dragEnterEvent(QDragEnterEvent* event)
{
    if (_accepts(event)) event->acceptProposedAction();
    else event->ignore();
}

void NewWingButton::dragMoveEvent(QDragMoveEvent* event)
{
    if (_accepts(event)) event->acceptProposedAction();
    else event->ignore();
}

void NewWingButton::dropEvent(QDropEvent* event)
{
    if (!_accepts(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT ship_dropped(ShipTile::dropped_ship(event));
}
