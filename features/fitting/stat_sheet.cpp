/*
 * Builds the stat popup once, then refills and moves the same widget for each stat. The
 * constructor makes the fixed parts, and show_stat swaps the rows, places the sheet, shows it and
 * hands focus to Close. While it is visible, fit_stat keeps it in position when the room or anchor
 * changes. Both take their rectangle from place and remember it in placed_. A click on a source
 * row leaves as source_asked, and hiding leaves as hidden, so the owner reacts through signals.
 */
#include "fitting/stat_sheet.h"

#include "engine/frame_loop.h"
#include "kit/kit.h"
#include "kit/kit_panel.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

StatSheet::StatSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WorkspaceStatDetails"));
    // It floats over the fitting sheet and the item card: an opaque frame, so that what lies
    // beneath does not show through its lines.
    auto* frame = new KitPanel(this);
    frame->set_box(Kit::glass_box(0, true));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* col = new QVBoxLayout(frame);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(6);
    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    title_ = Kit::caps(QString());
    title_->setObjectName(QStringLiteral("Title"));
    title_->setMinimumWidth(40);
    // An ignored width keeps a long title from widening the sheet; only the 40 pixel minimum
    // holds.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(title_, 1);
    close_ = Kit::button(QStringLiteral("Close"), Kit::tip(QStringLiteral("Close"), QStringLiteral("hides the stat details")));
    close_->setObjectName(QStringLiteral("Close"));
    close_->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
    connect(close_, &QAbstractButton::clicked, this, &QWidget::hide);
    top->addWidget(close_, 0);
    col->addLayout(top);
    scroll_ = new QScrollArea();
    scroll_->setObjectName(QStringLiteral("Sources"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    rows_box_ = new QWidget();
    rows_ = new QVBoxLayout(rows_box_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(6);
    scroll_->setWidget(rows_box_);
    col->addWidget(scroll_, 1);
    // An explicit hide keeps the sheet closed when its parent is shown; only show_stat opens it.
    hide();
}

// Emitting here rather than from the Close button also covers a hide() from other code and the
// hiding of a parent.
void StatSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT hidden();
}

// Joins one source row into a single line. A row with label "Coil", effect "Tracking" and text
// "+5%" that is broken and conditional but has no condition text gives "Coil  ·  Tracking  +5%  ·
// Broken  ·  Conditional effect".
QString StatSheet::source_caption(const Dict& s)
{
    QString caption = s.get_text(QStringLiteral("label")) + QStringLiteral("  ·  ") + s.get_text(QStringLiteral("effect"))
                      + QStringLiteral("  ") + s.get_text(QStringLiteral("text"));
    QString detail = s.get_text(QStringLiteral("condition"));
    if (detail.isEmpty() && s.get_bool(QStringLiteral("conditional"))) detail = QStringLiteral("Conditional effect");
    if (s.get_bool(QStringLiteral("broken")))
        detail = detail.isEmpty() ? QStringLiteral("Broken") : QStringLiteral("Broken  ·  ") + detail;
    if (!detail.isEmpty()) caption += QStringLiteral("  ·  ") + detail;
    return caption;
}

// On a phone the sheet takes the top right corner and ignores the anchor. Elsewhere it stands 4 to
// the right of the anchor, or to its left if it would overrun the room. In a 1000 by 600 room at
// the origin, an anchor from x 700 to 800 with top 400 first gives left 804 and right 1200, so
// left becomes 700 - 4 - 396 = 300, and top is clamped to 600 - 340 = 260.
QRect StatSheet::place(const QRectF& room, const QRectF& anchor, bool phone)
{
    const double w = std::min(SIZE.width(), room.width()), h = std::min(SIZE.height(), room.height());
    QRectF r;
    if (phone) {
        r = QRectF(room.right() - w, room.top(), w, h);
    } else {
        r = QRectF(anchor.right() + 4, anchor.top(), w, h);
        if (r.right() > room.right()) r.moveLeft(anchor.left() - 4 - w);
    }
    // Capping w and h to the room above keeps each upper bound from falling below its lower one,
    // which std::clamp requires.
    r.moveLeft(std::clamp(r.left(), room.left(), room.right() - w));
    r.moveTop(std::clamp(r.top(), room.top(), room.bottom() - h));
    return r.toRect();
}

void StatSheet::show_stat(const QString& label, const QString& value, const QString& preview, const Array& sources,
                          const QRectF& room, const QRectF& anchor, const QString& note)
{
    // Refused input changes nothing, so a sheet already open keeps its previous stat.
    if (label.isEmpty() || value.isEmpty() || room.width() <= 0 || room.height() <= 0) return;
    while (QLayoutItem* it = rows_->takeAt(0)) {
        // Deletion waits for the event loop because a listener of source_asked may call show_stat
        // while the clicked row is still emitting. The trailing stretch has no widget, so only its
        // layout item is deleted.
        if (QWidget* w = it->widget()) w->deleteLater();
        delete it;
    }
    title_->setText(label.toUpper());
    // The visible title is upper case; assistive tools get the label as it was passed.
    title_->setAccessibleName(label);
    auto line = [this](const QString& text, const QString& name) {
        TipLabel* l = Kit::label(text, Pal::BODY_PX);
        l->setObjectName(name);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rows_->addWidget(l);
        return l;
    };
    line(QStringLiteral("Current  ") + value, QStringLiteral("Current"));
    if (!preview.isEmpty()) line(QStringLiteral("Preview  ") + preview, QStringLiteral("Preview"));
    if (!note.isEmpty()) line(note, QStringLiteral("Note"));
    if (sources.isEmpty()) {
        line(QStringLiteral("No source values are available for this stat."), QStringLiteral("NoSources"));
    } else {
        rows_->addWidget(Kit::column_head(QStringLiteral("Fitted module values")));
        line(QStringLiteral("Module values use their own units. A complete breakdown is unavailable."), QStringLiteral("Units"));
        const bool big = Kit::phone() || Kit::input_touch();
        for (const Var& s : sources) {
            const QString caption = source_caption(s.dict());
            TipButton* b = Kit::button(caption, Kit::tip(s.get_text(QStringLiteral("label")),
                                                         QStringLiteral("%1 %2. Opens this fitted module.")
                                                             .arg(s.get_text(QStringLiteral("effect")), s.get_text(QStringLiteral("text")))));
            b->setObjectName(QStringLiteral("Source"));
            b->setAccessibleName(caption);
            b->setProperty("may_elide", true);
            // The caption's length must not set the row's width, or one long source would stretch
            // the whole column.
            b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            if (big) b->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
            else b->setMinimumHeight(36);
            const QString id = s.get_text(QStringLiteral("item"));
            connect(b, &QAbstractButton::clicked, this, [this, id] { Q_EMIT source_asked(id); });
            rows_->addWidget(b);
        }
    }
    rows_->addStretch(1);
    scroll_->verticalScrollBar()->setValue(0);
    // Numbers this showing, so that the deferred step below can tell whether a later show_stat has
    // replaced it.
    const int gen = ++generation_;
    placed_ = place(room, anchor, Kit::phone());
    setGeometry(placed_);
    show();
    raise();
    // The sheet may be destroyed before the deferred call runs; the guarded pointer then reads as
    // null.
    QPointer<StatSheet> self(this);
    engine::defer([self, gen] {
        if (!self || !self->isVisible() || self->generation_ != gen) return;
        // Reads placed_ at run time instead of a captured rectangle, so a move made by fit_stat in
        // between is kept.
        self->setGeometry(self->placed_);
        self->close_->setFocus(Qt::OtherFocusReason);
    });
}

// Moves an open sheet without touching its rows, scroll position, focus or generation. An
// unchanged rectangle ends the call early.
void StatSheet::fit_stat(const QRectF& room, const QRectF& anchor)
{
    if (!isVisible() || room.isEmpty() || anchor.isEmpty()) return;
    const QRect r = place(room, anchor, Kit::phone());
    if (r == placed_) return;
    placed_ = r;
    setGeometry(r);
}
