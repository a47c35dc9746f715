#pragma once
// The peek card: while Alt is held over a control that offers a subject, a small card beside it
// shows an item tooltip, a module card or an identity card. The card never takes the pointer;
// it follows its source and goes away when the source hides, leaves or drops its offer.

#include "engine/var.h"

#include <QFrame>
#include <QPointer>
#include <QRectF>

#include <functional>

// The reader of a peek offer: the current subject for a token, or an empty dictionary when the
// offer is stale.
using WorkspacePeekReader = std::function<engine::Dict(QWidget* source, const QString& token)>;

class WorkspacePeekCard : public QFrame {
    Q_OBJECT
public:
    // The marks: the offer a control carries (token and reader, set with offer()) and the one
    // the card sets on its source while it shows.
    static constexpr const char* OFFER = "workspace_peek_subject";
    static constexpr const char* ACTIVE = "workspace_peek_active";
    static constexpr double GAP = 8.0;
    static constexpr double IDENTITY_W = 232.0;
    static constexpr int DETAIL_ROWS = 8;

    explicit WorkspacePeekCard(QWidget* parent = nullptr);

    // Marks a control with an offer; an empty token drops it.
    static void offer(QWidget* control, const QString& token, WorkspacePeekReader reader);
    static QString offered_token(const QWidget* control);
    static WorkspacePeekReader offered_reader(const QWidget* control);

    bool show_for(QWidget* source, const QString& token, WorkspacePeekReader reader, const QRectF& safe = {});
    bool refresh(const QRectF& safe = {});
    bool owns_source(const QWidget* source) const;
    void dismiss_for_source(const QWidget* source);
    void dismiss();
    QWidget* face() const { return face_; }
    bool expanded() const { return expanded_; }
    QWidget* source() const { return source_; }

    // Where the card goes for an anchor in a room: beside on the wider side, then the other,
    // below, above; an empty rectangle when it fits nowhere.
    static QRectF place_beside(const QRectF& anchor, const QRectF& room, const QSizeF& size);
    // The room the card may use, in window coordinates (default: the kit's view less the edge).
    std::function<QRectF()> view_room;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _build(const engine::Dict& subject, bool expanded) const;
    QWidget* _identity(const engine::Dict& subject) const;
    void _set_face(QWidget* face);
    bool _place(const QRectF& anchor, const QRectF& room);
    bool _current() const;
    QRectF _visible_rect() const;

    QPointer<QWidget> source_;
    QString token_;
    WorkspacePeekReader reader_;
    const void* reader_id_ = nullptr;
    bool had_offer_ = false;
    QWidget* face_ = nullptr;
    engine::Dict last_;
    QSizeF room_size_;
    bool expanded_ = false;
};
