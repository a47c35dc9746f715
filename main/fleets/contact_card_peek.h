#pragma once
// Hooks a contact card into the workspace peek: while the card shows an inspectable contact it
// offers that contact under a token of its own (new with every change of the offered contact),
// the reader answers with the contact's identity as the snapshot now holds it, and a change of
// the offer dismisses a peek card that shows for this card.

#include "engine/var.h"
#include "fleets/contact_peek.h"

#include <QObject>
#include <QPointer>

#include <functional>

class ShipTile;
class WorkspacePeekCard;

class ContactCardPeek : public QObject {
    Q_OBJECT
public:
    // snap: the root node's snapshot now; peek_card: the workspace's peek card, or none.
    ContactCardPeek(ShipTile* tile, std::function<const engine::Dict&()> snap,
                    std::function<WorkspacePeekCard*()> peek_card);

    // The card was given a row (the snapshot's row, before the card's derived keys).
    void shown_row(const engine::Dict& row);
    // Offers, renews or withdraws the offer for what the card shows now.
    void sync();
    // The reader of the offer: the subject for the token, or an empty dictionary.
    engine::Dict read(QWidget* source, const QString& token) const;
    const ContactPeek& offer() const { return peek_; }

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _sync(bool visible);

    QPointer<ShipTile> tile_;
    std::function<const engine::Dict&()> snap_;
    std::function<WorkspacePeekCard*()> peek_card_;
    ContactPeek peek_;
    engine::Dict raw_;
};
