/*
 * Shows a passive card next to a source control, with content that a reader callback supplies.
 * show_for() binds the card to a source, token and reader, and refresh() then reads the subject,
 * builds a face for it when needed and places it in window coordinates. A refresh that finds the
 * source gone, the subject stale or no room ends in dismiss(), which unbinds the card, so
 * show_for() has to be called again. The offer stored as a property on the control is compared by
 * pointer to notice when it was replaced.
 */
#include "workspace/workspace_peek_card.h"

#include "art/avatar_view.h"
#include "art/item_tip.h"
#include "art/module_card.h"
#include "kit/kit.h"
#include "kit/kit_motion.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// The offer lives on the control as a shared holder, so that its identity can be compared.
struct Offer {
    QString token;
    WorkspacePeekReader reader;
};
using OfferPtr = std::shared_ptr<Offer>;

// A null control or one without the property gives a null pointer, which callers read as no offer.
OfferPtr offer_of(const QWidget* control)
{
    return control ? control->property(WorkspacePeekCard::OFFER).value<OfferPtr>() : OfferPtr();
}

// A value that is not text, or text that QColor cannot parse, gives the fallback.
QColor tone_of(const Var& v, const QColor& fallback)
{
    const QColor c(v.to_text());
    return v.is_text() && c.isValid() ? c : fallback;
}

// findChildren() goes through nested children too, so this has to run on a finished face; widgets
// added later would still take the pointer, focus or a tooltip.
void make_passive(QWidget* w)
{
    for (QWidget* child : w->findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->setFocusPolicy(Qt::NoFocus);
        child->setToolTip(QString());
    }
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
    w->setToolTip(QString());
}

}  // namespace

Q_DECLARE_METATYPE(OfferPtr)

WorkspacePeekCard::WorkspacePeekCard(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("WorkspacePeekCard"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setContentsMargins(12, 10, 12, 10);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(14, 14, 26, 240));
    setPalette(pal);
    setFrameShape(QFrame::Box);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    view_room = [] { return Kit::view_rect().adjusted(Kit::EDGE, Kit::EDGE, -Kit::EDGE, -Kit::EDGE); };
    hide();
}

// Each marking allocates a new Offer, even for an unchanged token. A card that is showing the
// previous offer then sees another pointer and dismisses itself at its next refresh, so controls
// should not be marked again without need.
void WorkspacePeekCard::offer(QWidget* control, const QString& token, WorkspacePeekReader reader)
{
    if (!control)
        return;
    if (token.isEmpty() || !reader) {
        control->setProperty(OFFER, QVariant());
        return;
    }
    control->setProperty(OFFER, QVariant::fromValue(std::make_shared<Offer>(Offer{token, std::move(reader)})));
}

QString WorkspacePeekCard::offered_token(const QWidget* control)
{
    const OfferPtr o = offer_of(control);
    return o ? o->token : QString();
}

WorkspacePeekReader WorkspacePeekCard::offered_reader(const QWidget* control)
{
    const OfferPtr o = offer_of(control);
    return o ? o->reader : WorkspacePeekReader();
}

bool WorkspacePeekCard::show_for(QWidget* source, const QString& token, WorkspacePeekReader reader, const QRectF& safe)
{
    if (!source || !source->isVisible() || token.isEmpty() || !reader) {
        dismiss();
        return false;
    }
    const OfferPtr o = offer_of(source);
    const void* id = o ? static_cast<const void*>(o.get()) : nullptr;
    // Another source, token or offer object starts afresh, and so does an offer that has appeared
    // or gone since the card was bound. Otherwise the reader already held stays in use and the
    // face can be kept. dismiss() must come before the assignments because it clears these same
    // fields and takes the event filter off the old source.
    if (source != source_ || token != token_ || (o && id != reader_id_) || (!o && reader_id_)) {
        dismiss();
        source_ = source;
        token_ = token;
        reader_ = std::move(reader);
        reader_id_ = id;
        had_offer_ = bool(o);
        source->installEventFilter(this);
    }
    if (!refresh(safe))
        return false;
    // Set only after a successful refresh, so the mark is not left on a source whose card could
    // not be shown; dismiss() removes it.
    if (!source->property(ACTIVE).toBool())
        source->setProperty(ACTIVE, true);
    return true;
}

// A source bound without an offer stays current as long as it is visible. One bound with an offer
// must still carry that same object with the same token.
bool WorkspacePeekCard::_current() const
{
    if (!source_ || !source_->isVisible())
        return false;
    if (!had_offer_)
        return true;
    const OfferPtr o = offer_of(source_);
    return o && o->token == token_ && o.get() == reader_id_;
}

QRectF WorkspacePeekCard::_visible_rect() const
{
    // Window coordinates throughout; a panel in motion is followed through its stand-in.
    QWidget* window = source_->window();
    const auto in_window = [window](QWidget* w) { return QRectF(w->mapTo(window, QPoint(0, 0)), QSizeF(w->size())); };
    QRectF r = KitMotion::visual_source(source_);
    if (r.isEmpty())
        r = in_window(source_);
    // Clipping by each ancestor leaves the part that can be seen: a control 100 wide with 60
    // inside its scroll viewport gives a rectangle 60 wide. The loop stops once nothing is left,
    // and refresh() then dismisses the card.
    for (QWidget* up = source_->parentWidget(); up && r.width() > 0 && r.height() > 0; up = up->parentWidget())
        r = r.intersected(in_window(up));
    return r;
}

// Runs the whole update and returns true only with the card shown. The cheap checks on source and
// anchor come before the reader is called.
bool WorkspacePeekCard::refresh(const QRectF& safe)
{
    if (!_current() || !reader_) {
        dismiss();
        return false;
    }
    QRectF room = view_room();
    if (safe.width() > 0 && safe.height() > 0)
        room = room.intersected(safe);
    const QRectF anchor = _visible_rect().intersected(room);
    if (anchor.width() <= 0 || anchor.height() <= 0) {
        dismiss();
        return false;
    }
    const Dict subject = reader_(source_, token_);
    // The reader has to put the requested token into the subject it returns; a missing or
    // different token counts as stale.
    if (subject.empty() || subject.get_text(QStringLiteral("token")) != token_) {
        dismiss();
        return false;
    }
    // The face is rebuilt only when the subject or the size of the room changes; a moved anchor
    // just places the card again. A card that fell back to the short face therefore keeps it until
    // one of those changes.
    if (!face_ || subject != last_ || room.size() != room_size_) {
        last_ = subject;
        room_size_ = room.size();
        const Var& item = subject.value(QStringLiteral("item"));
        expanded_ = subject.get_text(QStringLiteral("kind")) == u"item" && item.is_dict() &&
                    !item.get_array(QStringLiteral("stats")).isEmpty();
        _set_face(_build(subject, expanded_));
    }
    if (_place(anchor, room)) {
        show();
        raise();
        return true;
    }
    // An item card with stats that fits nowhere is tried once more without its detail before the
    // card gives up.
    if (expanded_) {
        expanded_ = false;
        _set_face(_build(subject, false));
        if (_place(anchor, room)) {
            show();
            raise();
            return true;
        }
    }
    dismiss();
    return false;
}

// Tries the spots in order and returns the first that lies wholly in the room. With room 0,0
// 400x300, anchor 100,100 40x20 and size 120x60, the right has 260 free against 100 on the left,
// so the card goes to x 140 + 8 = 148 and y 110 - 30 = 80.
QRectF WorkspacePeekCard::place_beside(const QRectF& anchor, const QRectF& room, const QSizeF& size)
{
    if (size.width() > room.width() || size.height() > room.height())
        return {};
    // The size test above keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const double x = std::clamp(anchor.center().x() - size.width() / 2, room.left(), room.right() - size.width());
    const double y = std::clamp(anchor.center().y() - size.height() / 2, room.top(), room.bottom() - size.height());
    const QPointF left(anchor.left() - GAP - size.width(), y), right(anchor.right() + GAP, y);
    QList<QPointF> spots;
    if (anchor.left() - room.left() > room.right() - anchor.right())
        spots << left << right;
    else
        spots << right << left;
    spots << QPointF(x, anchor.bottom() + GAP) << QPointF(x, anchor.top() - GAP - size.height());
    for (const QPointF& p : spots) {
        const QRectF r(p, size);
        if (r.left() >= room.left() && r.top() >= room.top() && r.right() <= room.right() && r.bottom() <= room.bottom())
            return r;
    }
    return {};
}

bool WorkspacePeekCard::_place(const QRectF& anchor, const QRectF& room)
{
    if (!face_)
        return false;
    // Measured with its text at the sizes it shows now (a phone switch may have changed them).
    if (face_->layout()) face_->layout()->activate();
    // The 24 and 20 are the constructor's margins of 12 and 10 counted on both sides, so the two
    // places must change together. A face of 232x80 needs a card of 256x100.
    const QSize min = face_->minimumSizeHint().expandedTo(face_->minimumSize());
    const QSizeF want(min.width() + 24, min.height() + 20);
    const QRectF spot = place_beside(anchor, room, want);
    if (spot.isNull())
        return false;
    // The spot is in window coordinates, but setGeometry() expects those of the parent.
    const QPoint local = parentWidget() ? parentWidget()->mapFrom(parentWidget()->window(), spot.topLeft().toPoint())
                                        : spot.topLeft().toPoint();
    setGeometry(QRect(local, want.toSize()));
    return true;
}

// Returns a new face without a parent, which _set_face() adopts, or null for an unknown kind or an
// empty item. Null makes _place() fail, so refresh() ends in a dismissal.
QWidget* WorkspacePeekCard::_build(const Dict& subject, bool expanded) const
{
    const QString kind = subject.get_text(QStringLiteral("kind"));
    if (kind == u"item") {
        const Var& item = subject.value(QStringLiteral("item"));
        if (!item.is_dict() || item.size() == 0)
            return nullptr;
        const QColor note_tone = tone_of(subject.value(QStringLiteral("note_tone")), Pal::INK_300);
        const QString note = subject.get_text(QStringLiteral("note"));
        Array stats = item.get_array(QStringLiteral("stats"));
        if (stats.isEmpty())
            return ItemTip::build(item, subject.value(QStringLiteral("against")), note, note_tone);
        Dict copy = item.dict();
        if (expanded) {
            // Only the copy is cut, so the subject kept for comparison retains its full list; 12
            // stats show as the first 8.
            if (stats.size() > DETAIL_ROWS)
                stats = stats.mid(0, DETAIL_ROWS);
            copy.insert(QStringLiteral("stats"), stats);
            return ModuleCard::build(copy, note, note_tone, true);
        }
        // The short form leaves out the note as well.
        return ModuleCard::build(copy, QString(), note_tone, false);
    }
    if (kind == u"contact" || kind == u"pilot")
        return _identity(subject);
    return nullptr;
}

// A pilot gets just the avatar and name. A contact gets no avatar, but has lines for relation and
// place where given, then its readings. Without a name there is no face.
QWidget* WorkspacePeekCard::_identity(const Dict& subject) const
{
    const QString name = subject.get_text(QStringLiteral("name"));
    if (name.isEmpty())
        return nullptr;
    const bool pilot = subject.get_text(QStringLiteral("kind")) == u"pilot";
    auto* face = new QWidget;
    face->setObjectName(QStringLiteral("PeekIdentity"));
    face->setMinimumWidth(int(IDENTITY_W));
    auto* col = new QVBoxLayout(face);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    if (pilot)
        head->addWidget(AvatarView::make(28, subject.value(QStringLiteral("avatar")), name));
    auto* title = Kit::head(name);
    title->setObjectName(QStringLiteral("PeekName"));
    head->addWidget(title, 1);
    col->addLayout(head);
    const auto line = [col](const QString& text, const QColor& tone, const QString& node) {
        auto* l = Kit::label(text, Pal::BODY_PX);
        l->setObjectName(node);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Kit::ink(tone));
        l->setPalette(p);
        col->addWidget(l);
    };
    if (!pilot) {
        const QString relation = subject.get_text(QStringLiteral("relation"));
        if (!relation.isEmpty())
            line(relation, tone_of(subject.value(QStringLiteral("tone")), Pal::INK_300), QStringLiteral("PeekRelation"));
        const QString where = subject.get_text(QStringLiteral("where"));
        if (!where.isEmpty())
            line(where, Pal::INK_100, QStringLiteral("PeekWhere"));
        // Adds a text line and a bar for a pair of current value and capacity, or adds nothing and
        // returns false when the pair is malformed, negative or has no positive capacity. A shield
        // pair of 75.4 and 100 reads "Shield  75 / 100".
        const auto reading = [&](const QString& key, const QString& title_text, const QColor& tone) {
            const Array pair = subject.get_array(key);
            if (pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number())
                return false;
            const double cur = pair[0].to_float(), cap = pair[1].to_float();
            if (!std::isfinite(cur) || !std::isfinite(cap) || cur < 0 || cap <= 0)
                return false;
            line(QStringLiteral("%1  %2 / %3").arg(title_text).arg(qRound64(cur)).arg(qRound64(cap)), Pal::INK_100,
                 QStringLiteral("Peek") + title_text);
            QWidget* bar = Kit::bar(cur, cap, tone);
            bar->setObjectName(title_text);
            col->addWidget(bar);
            return true;
        };
        // A missing shield reading is passed over silently; it is the missing hull that brings up
        // "Not scanned".
        reading(QStringLiteral("shield"), QStringLiteral("Shield"), Pal::SHIELD);
        if (!reading(QStringLiteral("hull"), QStringLiteral("Hull"), Pal::PEARL))
            line(QStringLiteral("Not scanned"), Pal::INK_300, QStringLiteral("PeekNotScanned"));
    }
    return face;
}

void WorkspacePeekCard::_set_face(QWidget* face)
{
    if (face_) {
        // deleteLater() keeps the old face alive until the event loop runs, so it is hidden at
        // once to keep it out of sight and out of the layout's measurements.
        face_->hide();
        face_->deleteLater();
    }
    face_ = face;
    if (face_) {
        make_passive(face_);
        face_->setParent(this);
        layout()->addWidget(face_);
        // Its text takes the phone sizes now, before the card is measured, and each line keeps
        // the whole height of its text.
        Kit::phone_fit(face_, Kit::phone_sizes());
        for (QLabel* l : face_->findChildren<QLabel*>()) {
            // Measured in a huge rectangle so that only explicit line breaks add height. The
            // minimum is raised, never lowered, and wrapping labels are left alone because their
            // height depends on their width.
            const int need = l->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), int(l->alignment()), l->text()).height();
            if (!l->wordWrap() && l->minimumHeight() < need) l->setMinimumHeight(need);
        }
        face_->show();
    }
}

bool WorkspacePeekCard::owns_source(const QWidget* source) const
{
    return isVisible() && source && source == source_ && _current();
}

void WorkspacePeekCard::dismiss_for_source(const QWidget* source)
{
    if (source && source == source_)
        dismiss();
}

void WorkspacePeekCard::dismiss()
{
    // source_ is a QPointer, so it is null here if the control was already destroyed; the rest of
    // the state is still cleared.
    if (source_) {
        source_->setProperty(ACTIVE, QVariant());
        source_->removeEventFilter(this);
    }
    source_.clear();
    token_.clear();
    reader_ = nullptr;
    reader_id_ = nullptr;
    had_offer_ = false;
    last_ = Dict();
    room_size_ = QSizeF();
    expanded_ = false;
    hide();
    _set_face(nullptr);
}

// Hiding an ancestor of the source also ends the card, since Qt sends hide events to its visible
// children. The event is not consumed, so the source still handles it.
bool WorkspacePeekCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == source_ && (event->type() == QEvent::Hide || event->type() == QEvent::ParentChange ||
                               event->type() == QEvent::Destroy))
        dismiss();
    return QFrame::eventFilter(watched, event);
}
