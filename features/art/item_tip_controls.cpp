/*
 * Decides which card a hovered item control shows, or keeps it quiet during a workspace peek. A
 * cell or tag first leaves its card with ItemTip and then asks TipCardHost for a tip; the order
 * matters, as the card maker looks for the waiting card.
 */
#include "art/item_tip_controls.h"

#include "kit/tip_card_host.h"

#include <QHelpEvent>

// Only the property's presence counts: even a value of false means peeked, until an invalid
// QVariant removes it.
bool ItemTip::PeekButton::peeked() const { return property(ItemTip::WORKSPACE_PEEK_ACTIVE).isValid(); }

QString ItemTip::PeekButton::tip_text() const { return peeked() ? QString() : toolTip(); }

void ItemTip::PeekButton::show_tooltip(QHelpEvent* event)
{
    if (peeked()) {
        TipCardHost::hide_card();
        return;
    }
    TipButton::show_tooltip(event);
}

QWidget* ItemTip::Cell::custom_tooltip() const
{
    if (peeked()) return nullptr;
    return ItemTip::tip_for(fields.item, fields.against, fields.note, fields.note_tone);
}

void ItemTip::Cell::show_tooltip(QHelpEvent* event)
{
    // Empty while peeked too, so no card is built then.
    const QString text = tip_text();
    if (text.isEmpty()) {
        TipCardHost::hide_card();
        return;
    }
    ItemTip::_show_next(custom_tooltip());
    TipCardHost::show_tip(this, text, event->globalPos());
}

QWidget* ItemTip::Tag::custom_tooltip() const
{
    return ItemTip::tip_for(fields.item, fields.against, fields.note, fields.note_tone);
}

bool ItemTip::Tag::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        if (toolTip().isEmpty()) return true;
        ItemTip::_show_next(custom_tooltip());
        TipCardHost::show_tip(this, toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    return TipLabel::event(event);
}
