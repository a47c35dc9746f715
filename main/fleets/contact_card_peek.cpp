/*
 * Keeps a tile's peek offer in step with what the tile shows and answers reads of that offer. New
 * rows, shows and hides all end in _sync(), which hands the wanted row id to peek_; read() later
 * checks the tile again and looks its row up in the current snapshot.
 */
#include "main/fleets/contact_card_peek.h"

#include "fleets/ship_inspect.h"
#include "fleets/ship_tile.h"
#include "workspace/workspace_peek_card.h"

#include <QEvent>

using engine::Dict;

namespace {

// The keys the contact columns derive into a row against the active ship.
const char* const DERIVED[] = {"marked", "locking", "my_lock_at", "my_lock_total"};

}  // namespace

ContactCardPeek::ContactCardPeek(ShipTile* tile, std::function<const Dict&()> snap,
                                 std::function<WorkspacePeekCard*()> peek_card)
    : QObject(tile), tile_(tile), snap_(std::move(snap)), peek_card_(std::move(peek_card)), peek_(tile)
{
    QPointer<ContactCardPeek> self(this);
    // The guarded pointer makes the reader answer with an empty dictionary once this object is
    // gone.
    peek_.set_reader([self](QWidget* source, const QString& token) { return self ? self->read(source, token) : Dict(); });
    if (tile) tile->installEventFilter(this);
    sync();
}

void ContactCardPeek::shown_row(const Dict& row)
{
    raw_ = row;
    sync();
}

void ContactCardPeek::sync() { _sync(tile_ && tile_->isVisible()); }

void ContactCardPeek::_sync(bool visible)
{
    // An empty id stands for no offer, so hiding the tile and showing a row that can't be
    // inspected take the same path.
    const QString wanted = tile_ && visible && tile_->inspectable() ? tile_->row_id() : QString();
    if (!peek_.sync(wanted)) return;
    if (WorkspacePeekCard* card = peek_card_ ? peek_card_() : nullptr) card->dismiss_for_source(tile_);
    Q_EMIT changed();
}

Dict ContactCardPeek::read(QWidget* source, const QString& token) const
{
    if (!tile_ || source != tile_ || !tile_->isVisible() || !tile_->inspectable() || !snap_) return Dict();
    const Dict current = ShipInspect::find_row(snap_(), tile_->row_id(), false);
    // The columns give the card the row with their derived keys; the snapshot's row has none.
    Dict shown = raw_;
    // A derived key is dropped just when the snapshot's row lacks it, so the two rows can be
    // compared on equal terms.
    for (const char* key : DERIVED)
        if (!current.contains(QString::fromLatin1(key))) shown.erase(QString::fromLatin1(key));
    return peek_.subject(token, current, shown, tile_->isVisible(), tile_->inspectable());
}

bool ContactCardPeek::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous events come from the window system, as when the window is minimised, and leave
    // the offer alone.
    if (watched == tile_ && !event->spontaneous()) {
        if (event->type() == QEvent::Show) _sync(tile_->isVisible());
        else if (event->type() == QEvent::Hide) _sync(false);
    }
    return QObject::eventFilter(watched, event);
}
