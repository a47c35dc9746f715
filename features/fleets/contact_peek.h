#pragma once
// A contact card's peek offer: the mark "workspace_peek_subject" on the card, with a token that
// changes whenever the offered contact changes, and the small identity subject the peek card
// reads for that token.

#include "engine/var.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class ContactPeek {
public:
    static constexpr const char* MARK = "workspace_peek_subject";

    // Whether a card's row may be inspected: the new look, a contact (no strip), a real row that
    // is no blip, scanned to detail 1.
    static bool inspectable(const engine::Dict& row, bool friendly, bool strip, bool new_look);

    explicit ContactPeek(QWidget* card = nullptr) : card_(card) {}
    // Offers wanted_id (empty withdraws); true when the offer changed (a new token or none).
    bool sync(const QString& wanted_id);
    QString offered_id() const { return offered_; }
    int generation() const { return generation_; }
    // "contact:%d" while an offer stands, else empty.
    QString token() const;

    // The subject for token, or an empty dictionary when the token is stale, the card hidden or
    // not inspectable, or the current row differs from the shown one or has no cell.
    engine::Dict subject(const QString& asked, const engine::Dict& current, const engine::Dict& shown,
                         bool visible, bool can_inspect) const;

private:
    QPointer<QWidget> card_;
    QString offered_;
    int generation_ = 0;
};
