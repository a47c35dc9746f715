/*
 * Stacks a pressable line over a detail block and keeps the open state in the panel, under the
 * row's key. A left press on the line reaches the row through an event filter, which flips the
 * panel's state, runs the stored builder if the detail is still unfilled, and shows or hides the
 * detail. The two painted widgets hold a pointer back to the row and read its open and hover state
 * at each paint, so a change of state needs only an update() on them. The static helpers need no
 * row; they lay out list rows and the contents of a detail.
 */
#include "journal/journal_fold_row.h"

#include "art/sheet_codex_parts.h"
#include "art/tip_parts.h"
#include "journal/journal_panel.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/ruled_column.h"
#include "kit/tip_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The chevron: right while closed, down while open.
class FoldMark : public QWidget {
public:
    explicit FoldMark(JournalFoldRow* row) : row_(row)
    {
        setObjectName(QStringLiteral("FoldMark"));
        setFixedSize(JournalPanel::FOLD_W, 16);
        // Mouse events pass through the mark, so a press on the chevron lands on the line, where
        // the row's filter listens.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool lit = row_->is_open() || row_->hovered();
        p.setPen(QPen(Kit::ink(lit ? Pal::INK_100 : Pal::INK_400), 1.4));
        // Both shapes turn about this point, two pixels left of the middle: the open one is 8 wide
        // and 4 high, the closed one 4 wide and 8 high.
        const QPointF c(width() / 2.0 - 2, height() / 2.0);
        if (row_->is_open())
            p.drawPolyline(QPolygonF{c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)});
        else
            p.drawPolyline(QPolygonF{c + QPointF(-2, -4), c + QPointF(2, 0), c + QPointF(-2, 4)});
    }

private:
    JournalFoldRow* row_;
};

// The line tints itself while open, a little more while hovered.
class FoldLine : public QWidget {
public:
    explicit FoldLine(JournalFoldRow* row) : row_(row) { setObjectName(QStringLiteral("FoldLine")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Hover wins over open, so an open row under the pointer gets 0.10, not 0.16; a closed row
        // at rest paints nothing.
        const double a = row_->hovered() ? 0.10 : (row_->is_open() ? 0.06 : 0.0);
        if (a <= 0.0) return;
        QPainter p(this);
        p.fillRect(rect(), Pal::alpha(Pal::INK_100, a));
    }

private:
    JournalFoldRow* row_;
};

}  // namespace

JournalFoldRow::JournalFoldRow(JournalPanel& panel, const QString& key, const QString& tip) : panel_(panel), key_(key)
{
    setObjectName(QStringLiteral("FoldRow"));
    auto* col = KitBoxes::column(this, 0, QMargins());
    line_ = new FoldLine(this);
    line_->setMinimumHeight(Codex::ROW_H);
    line_->setCursor(Qt::PointingHandCursor);
    line_->setToolTip(tip);
    line_->setAttribute(Qt::WA_Hover);
    // The row watches the line from outside, so presses on the detail below do not toggle it.
    line_->installEventFilter(this);
    line_box_ = KitBoxes::row(line_, 8, QMargins(), QStringLiteral("Line"));
    mark_ = new FoldMark(this);
    line_box_->addWidget(mark_, 0, Qt::AlignVCenter);
    col->addWidget(line_);
    detail_ = new QWidget();
    detail_->setObjectName(QStringLiteral("FoldDetail"));
    // The detail's left edge clears the mark and the line's spacing of 8; when not narrow it also
    // clears a stamp column and one more gap of 8.
    const int indent = JournalPanel::FOLD_W + 8 + (panel.narrow() ? 0 : JournalPanel::STAMP_W + 8);
    KitBoxes::column(detail_, 6, QMargins(indent, 4, 0, 8));
    // A row rebuilt under a key that was left open starts with its detail showing, still empty
    // until set_builder() runs.
    detail_->setVisible(is_open());
    col->addWidget(detail_);
}

// A ruled column takes rows through its own inner layout; any other widget goes through Kit::_add.
JournalFoldRow* JournalFoldRow::add(QWidget* list, JournalPanel& panel, const QString& key, const QString& tip)
{
    auto* row = new JournalFoldRow(panel, key, tip);
    if (auto* rc = qobject_cast<RuledColumn*>(list))
        rc->column()->addWidget(row);
    else
        Kit::_add(list, row);
    return row;
}

void JournalFoldRow::gap(QHBoxLayout* line)
{
    auto* room = new QWidget();
    room->setObjectName(QStringLiteral("FoldGap"));
    room->setFixedWidth(JournalPanel::FOLD_W);
    line->insertWidget(0, room);
}

// The narrow case hands back one widget twice, so a caller that fills the first column and then
// the second gets the second's content below the first's.
std::pair<QWidget*, QWidget*> JournalFoldRow::columns(QWidget* detail, bool narrow)
{
    auto* grid = new QWidget();
    grid->setObjectName(QStringLiteral("FoldColumns"));
    if (narrow) {
        auto* col = KitBoxes::column(grid, 8, QMargins());
        (void)col;
        Kit::_add(detail, grid);
        return {grid, grid};
    }
    auto* row = KitBoxes::row(grid, 18, QMargins());
    auto* a = new QWidget();
    auto* b = new QWidget();
    KitBoxes::column(a, 8, QMargins());
    KitBoxes::column(b, 8, QMargins());
    row->addWidget(a, 1, Qt::AlignTop);
    row->addWidget(b, 1, Qt::AlignTop);
    Kit::_add(detail, grid);
    return {a, b};
}

RuledColumn* JournalFoldRow::section(QWidget* parent, const QString& title, const QString& count)
{
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("Section"));
    auto* col = KitBoxes::column(box, 2, QMargins());
    auto* head = new QWidget();
    auto* h = KitBoxes::row(head, 8, QMargins());
    TipLabel* t = Kit::caps(title);
    t->setObjectName(QStringLiteral("SectionTitle"));
    h->addWidget(t, 1);
    if (!count.isEmpty()) {
        TipLabel* n = Kit::label(count, Pal::LABEL_PX);
        n->setObjectName(QStringLiteral("Count"));
        QPalette p = n->palette();
        p.setColor(QPalette::WindowText, Kit::ink(Pal::INK_300));
        n->setPalette(p);
        h->addWidget(n);
    }
    col->addWidget(head);
    RuledColumn* rows = Codex::rows(box);
    Kit::_add(parent, box);
    return rows;
}

// An invalid colour, which is what the defaults are, picks the standard tone. The tooltip carries
// the full name because the label may be cut short.
QWidget* JournalFoldRow::kv(RuledColumn* rows, const QString& name, const QString& value, const QColor& value_tone,
                            const QColor& name_tone)
{
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("Kv"));
    w->setMinimumHeight(22);
    auto* h = KitBoxes::row(w, 8, QMargins());
    ElideLabel* n = JournalPanel::clipped(Kit::label(name, Pal::BODY_PX));
    n->setObjectName(QStringLiteral("Name"));
    n->setToolTip(name);
    QPalette p = n->palette();
    p.setColor(QPalette::WindowText, Kit::ink(name_tone.isValid() ? name_tone : Pal::INK_200));
    n->setPalette(p);
    h->addWidget(n, 1);
    TipLabel* v = Codex::figure(w, value, value_tone.isValid() ? value_tone : Pal::INK_100);
    v->setObjectName(QStringLiteral("Value"));
    rows->column()->addWidget(w);
    return w;
}

// A closed row only stores the builder and leaves the call to toggle(). The detail is not emptied
// here, so a second builder on a filled row adds to what is there.
void JournalFoldRow::set_builder(std::function<void(QWidget* detail)> build)
{
    build_ = std::move(build);
    built_ = false;
    if (is_open() && build_) {
        built_ = true;
        build_(detail_);
    }
}

bool JournalFoldRow::is_open() const { return panel_.folded_open(key_); }

// The panel's state changes first, since the mark and line read it when they repaint, and the
// detail is filled before it is shown.
void JournalFoldRow::toggle()
{
    const bool open = !is_open();
    panel_.set_fold(key_, open);
    if (open && !built_ && build_) {
        built_ = true;
        build_(detail_);
    }
    detail_->setVisible(open);
    Kit::ui_sound(QStringLiteral("toggle"));
    line_->update();
    mark_->update();
}

// A left press is consumed here; the other events go on to the normal handling after the hover
// flag is set.
bool JournalFoldRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == line_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                toggle();
                return true;
            }
            break;
        case QEvent::HoverEnter:
        case QEvent::Enter:
            hover_ = true;
            line_->update();
            mark_->update();
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            hover_ = false;
            line_->update();
            mark_->update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
