/*
 * Builds a confirmation card once, hidden, and refills it whenever it is opened. open stores the
 * two callbacks, updates title, rows and buttons, and shows the card; a button click goes through
 * press, which closes the card, emits closed and then runs the matching callback. The _open flag
 * is the gate: close and press do nothing while it is false. Widgets that are replaced leave the
 * layout at once but are deleted later through engine::defer, since a click on one of them may
 * still be running. Cards join a shared node group, which is how showing finds them.
 */
#include "kit/review_box.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "engine/node.h"
#include "kit/flow_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Whether deleteLater was called on the object or its destruction has begun.
struct DeathPeek : QObject {
    // QObject's d_ptr is protected; naming it through this derived struct yields a member pointer
    // that works on any QObject, giving access to Qt's internal deletion flags.
    static bool dying(const QObject* o)
    {
        const QObjectData* d = (o->*(&DeathPeek::d_ptr)).data();
        return d && (d->wasDeleted || d->deleteLaterCalled);
    }
};

const QString CONFIRM_EFFECT = QStringLiteral("do what this review shows.");
const QString CANCEL_EFFECT = QStringLiteral("close this review; nothing is spent.");

// Plain text format keeps markup characters in the text visible as typed. An invalid tone leaves
// the label's own colour in place.
TipLabel* body_label(const QString& text, const QColor& tone, int least)
{
    TipLabel* l = Kit::label(text, Pal::BODY_PX);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setMinimumWidth(least);
    if (tone.isValid()) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, tone);
        l->setPalette(pal);
    }
    return l;
}

void free_at_frame_end(QWidget* w)
{
    // The guarded pointer turns to null if something else deletes the widget before the deferred
    // call, and deleting null does nothing.
    QPointer<QWidget> guard(w);
    engine::defer([guard] { delete guard.data(); });
}

}  // namespace

ReviewBox::ReviewBox(QWidget* parent) : KitPanel(parent)
{
    setObjectName("Review");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto box = Kit::card_box(Pal::PEARL.alpha(0.55));
    box->set_content_margins(QMarginsF(12, 10, 12, 10));
    set_box(box);
    engine::Groups::add(this, LIVE_REVIEWS);

    column_ = new QVBoxLayout(this);
    column_->setSpacing(6);

    title_ = Kit::head(QString());
    title_->setObjectName("Title");
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    title_->setMinimumWidth(120);
    column_->addWidget(title_);

    rows_ = new QWidget();
    // Rows keep to the top of a box taller than they need, one under the other at the spacing.
    KitBoxes::column(rows_, 2, {}, "Rows")->setAlignment(Qt::AlignTop);
    column_->addWidget(rows_);

    note_ = body_label(QString(), Pal::WARN, 120);
    note_->setObjectName("Note");
    note_->hide();
    column_->addWidget(note_);

    actions_ = new QWidget();
    flow_ = new FlowBox(actions_, 8, 6);
    column_->addWidget(actions_);

    primary_ = Kit::button(QString(), Kit::tip("Confirm", CONFIRM_EFFECT), "primary");
    primary_->setObjectName("Primary");
    connect(primary_, &QAbstractButton::clicked, this, [this] { press(true); });
    flow_->addWidget(primary_);

    cancel_ = Kit::button("Cancel", Kit::tip("Cancel", CANCEL_EFFECT), "quiet");
    cancel_->setObjectName("Cancel");
    connect(cancel_, &QAbstractButton::clicked, this, [this] { press(false); });
    flow_->addWidget(cancel_);

    hide();
}

ReviewBox* ReviewBox::make(QWidget* parent)
{
    auto* card = new ReviewBox();
    if (parent) Kit::_add(parent, card);
    card->hide();
    return card;
}

bool ReviewBox::showing(const QWidget* tree)
{
    for (QObject* o : engine::Groups::nodes(LIVE_REVIEWS)) {
        auto* w = qobject_cast<QWidget*>(o);
        // A card given to deleteLater can stay visible until the event loop gets to it, so
        // visibility alone would count it as showing.
        if (!w || DeathPeek::dying(w) || !w->isVisible()) continue;
        if (tree && tree != w && !tree->isAncestorOf(w)) continue;
        return true;
    }
    return false;
}

QString ReviewBox::text_of(const engine::Var& v)
{
    using K = engine::Var::Kind;
    switch (v.kind()) {
    case K::Null: return QString();
    case K::Bool: return v.to_bool() ? QStringLiteral("true") : QStringLiteral("false");
    case K::Int: return QString::number(v.to_int());
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads "0.3", and 2.0 reads
    // "2".
    case K::Float: return QString::number(v.to_float(), 'g', 15);
    case K::Text: return v.text();
    default: return engine::json::write_text(v);
    }
}

QWidget* ReviewBox::make_row(const engine::Var& row) const
{
    // An array of two or more becomes a key and value line, and elements past the second are not
    // shown. Anything else, a one-element array included, becomes a single label through text_of.
    if (row.is_array() && row.array().size() >= 2) {
        auto* line = new QWidget();
        auto* h = KitBoxes::row(line, 8);
        TipLabel* key = body_label(text_of(row.array().at(0)), Kit::ink(Pal::INK_300), 80);
        TipLabel* value = body_label(text_of(row.array().at(1)), QColor(), 80);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Wrapped texts keep their height for width, so a row stands as tall as its text at
        // the width it gets, not at the narrow width of its bare size hint.
        QSizePolicy share(QSizePolicy::Expanding, QSizePolicy::Preferred);
        share.setHeightForWidth(true);
        for (TipLabel* l : {key, value}) {
            l->setSizePolicy(share);
            h->addWidget(l, 1);
        }
        return line;
    }
    return body_label(text_of(row), Kit::ink(Pal::INK_200), 120);
}

void ReviewBox::update_rows(const engine::Array& rows)
{
    QLayout* box = rows_->layout();
    // The same number of rows: only the rows that changed are drawn again.
    if (rows.size() == shown_rows_.size() && box->count() == rows.size()) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i) == shown_rows_.at(i)) continue;
            QWidget* old = box->itemAt(int(i))->widget();
            if (!old) continue;
            // replaceWidget puts the new row in the same place and hands back the old layout item,
            // which the caller must delete. The old widget is not deleted with it.
            delete box->replaceWidget(old, make_row(rows.at(i)));
            old->hide();
            old->setParent(nullptr);
            free_at_frame_end(old);
        }
        shown_rows_ = rows;
        return;
    }
    shown_rows_ = rows;
    // A different row count rebuilds the list. takeAt passes ownership of the item only, so the
    // widget is detached and freed separately; an empty array just leaves the list empty.
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            free_at_frame_end(w);
        }
        delete item;
    }
    for (const engine::Var& row : rows) box->addWidget(make_row(row));
}

void ReviewBox::set_kind(const QString& wanted)
{
    // Any word other than "danger" counts as "primary". The button made by the constructor has no
    // review_kind property and is read as "primary", which is the kind it was built with.
    const QString kind = wanted == QLatin1String("danger") ? QStringLiteral("danger") : QStringLiteral("primary");
    const QString now = primary_->property("review_kind").isValid() ? primary_->property("review_kind").toString()
                                                                    : QStringLiteral("primary");
    if (now == kind) return;
    TipButton* fresh = Kit::button(primary_->text(), primary_->toolTip(), kind);
    fresh->setObjectName("Primary");
    fresh->setProperty("review_kind", kind);
    connect(fresh, &QAbstractButton::clicked, this, [this] { press(true); });
    const int at = flow_->indexOf(primary_);
    // A callback may reopen this card while the old button is still emitting clicked, so the old
    // button is only hidden here and freed later. The new one takes its index, so the button order
    // stays the same.
    TipButton* old = primary_;
    flow_->removeWidget(old);
    old->hide();
    free_at_frame_end(old);
    flow_->insert_widget(at, fresh);
    primary_ = fresh;
}

void ReviewBox::open(const QString& title, const engine::Array& rows, const QString& primary_text,
                     std::function<void()> on_primary, const QString& cancel_text,
                     std::function<void()> on_cancel, const QString& kind)
{
    // Opening a card that is already open replaces its contents and callbacks without emitting
    // closed.
    title_->setText(title);
    set_kind(kind);
    primary_->setText(primary_text);
    primary_->setToolTip(Kit::tip(primary_text, CONFIRM_EFFECT));
    cancel_->setText(cancel_text);
    cancel_->setToolTip(Kit::tip(cancel_text, CANCEL_EFFECT));
    on_primary_ = std::move(on_primary);
    on_cancel_ = std::move(on_cancel);
    update_rows(rows);
    // Clears a disabled state and note left over from an earlier use.
    set_primary_enabled(true);
    _open = true;
    show();
    QPointer<ReviewBox> guard(this);
    // Deferred so that the layout can place the newly shown card before its position is used; the
    // guard covers a card deleted in between.
    engine::defer([guard] {
        if (guard) guard->scroll_into_view();
    });
}

void ReviewBox::scroll_into_view()
{
    if (!isVisible()) return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            if (scroll == consequences_) continue;
            scroll->ensureWidgetVisible(this, 0, 0);
            // The primary button is brought into view last, so when the card is taller than the
            // viewport the button wins over the card's top. Only the nearest enclosing scroll area
            // is moved.
            if (primary_) scroll->ensureWidgetVisible(primary_, 0, 0);
            return;
        }
    }
}

void ReviewBox::set_primary_enabled(bool on, const QString& reason)
{
    primary_->setEnabled(on);
    // The note appears only for a disabled button with a reason; disabling without one hides any
    // earlier note.
    if (!on && !reason.isEmpty()) {
        note_->setText(QStringLiteral("! ") + reason);
        note_->show();
    } else {
        note_->setText(QString());
        note_->hide();
    }
}

void ReviewBox::close(const QString& reason)
{
    if (!_open) return;
    // Cleared before the signal, so a slot that calls close again returns at once and closed is
    // emitted once per opening.
    _open = false;
    hide();
    Q_EMIT closed(reason);
}

QString ReviewBox::title_text() const { return title_->text(); }

// isHidden looks at the note's own flag, so the text is still returned when the note is out of
// sight only because a parent is hidden.
QString ReviewBox::note_text() const { return note_->isHidden() ? QString() : note_->text(); }

void ReviewBox::press(bool primary)
{
    // A closed card runs nothing: its callback ran already or was dropped.
    if (!_open || (primary && !primary_->isEnabled())) return;
    // The callback is copied and the card closed before it runs, so the callback can open the same
    // card again: open would overwrite the stored function, but not the copy being executed.
    std::function<void()> call = primary ? on_primary_ : on_cancel_;
    close();
    if (call) call();
}

void ReviewBox::set_consequence_scroll(bool on)
{
    if (on) {
        if (!consequences_) {
            consequences_ = new QScrollArea();
            consequences_->setObjectName("Consequences");
            consequences_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            consequences_->setWidgetResizable(true);
            consequences_->setFrameShape(QFrame::NoFrame);
            consequences_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            consequences_->hide();
        }
        // Does nothing to the layout when the rows are already inside. Otherwise the scroll area
        // takes over the rows' index in the column and becomes their parent.
        if (consequences_->widget() != rows_) {
            const int at = column_->indexOf(rows_);
            column_->removeWidget(rows_);
            column_->insertWidget(at, consequences_);
            rows_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            consequences_->setWidget(rows_);
            // Must follow setWidget, which switches the widget's background filling on; otherwise
            // the rows would cover the card's box.
            rows_->setAutoFillBackground(false);
            consequences_->viewport()->setAutoFillBackground(false);
            consequences_->show();
            QPointer<QScrollArea> scroll = consequences_;
            // Starts the list at its top once the layout has had a chance to settle.
            engine::defer([scroll] {
                if (scroll) scroll->verticalScrollBar()->setValue(0);
            });
        }
        setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        return;
    }
    if (!consequences_ || consequences_->widget() != rows_) return;
    const int at = column_->indexOf(consequences_);
    // takeWidget returns ownership of the rows, and insertWidget below gives them back to the
    // card. The empty scroll area stays a hidden child for the next switch on.
    consequences_->takeWidget();
    column_->removeWidget(consequences_);
    consequences_->hide();
    consequences_->setParent(this);
    column_->insertWidget(at, rows_);
    rows_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    rows_->show();
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
}

// QWidget ignores mouse presses by default and passes them to the parent; accepting them keeps a
// click on the card's empty space from reaching the sheet behind it.
void ReviewBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ReviewBox::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
