/*
 * Turns a button into a drop target for ship cards. The three drag handlers ask one shared test
 * whether the dragged data yields a ship id, so the hover feedback and the drop agree. A drop that
 * passes leaves as the ship_dropped signal; moving the ship is up to the listener.
 */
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

bool NewWingButton::accepts_drop(const QObject* source, const QMimeData* data) const
{
    return isEnabled() && !ShipTile::dropped_ship(source, data).isEmpty();
}

bool NewWingButton::take_drop(const QObject* source, const QMimeData* data)
{
    // Tested again, so a direct call or a button disabled during the drag emits nothing.
    if (!accepts_drop(source, data)) return false;
    Q_EMIT ship_dropped(ShipTile::dropped_ship(source, data));
    return true;
}

void NewWingButton::dragEnterEvent(QDragEnterEvent* event)
{
    if (accepts_drop(event->source(), event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void NewWingButton::dragMoveEvent(QDragMoveEvent* event)
{
    if (accepts_drop(event->source(), event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void NewWingButton::dropEvent(QDropEvent* event)
{
    if (take_drop(event->source(), event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}
