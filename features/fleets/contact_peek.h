#pragma once
// A contact card's peek offer: the mark "workspace_peek_subject" on the card (the peek card's
// offer of a token and a reader), with a token that changes whenever the offered contact
// changes, and the small identity subject the peek card reads for that token.

#include "engine/var.h"
#include "workspace/workspace_peek_card.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class ContactPeek {
public:
    static constexpr const char* MARK = WorkspacePeekCard::OFFER;
    static constexpr const char* ACTIVE = WorkspacePeekCard::ACTIVE;

    // Whether a card's row may be inspected: the new look, a contact (no strip), a real row that
    // is no blip, scanned to detail 1.
    static bool inspectable(const engine::Dict& row, bool friendly, bool strip, bool new_look);

    explicit ContactPeek(QWidget* card = nullptr) : card_(card) {}
    // The reader the offer carries; without one the card makes no offer.
    void set_reader(WorkspacePeekReader reader) { reader_ = std::move(reader); }
    bool has_reader() const { return bool(reader_); }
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
    WorkspacePeekReader reader_;
    QString offered_;
    int generation_ = 0;
};
