/*
 * Small stateless builders that give the tabs one look. A tab starts with card, whose returned
 * column is what head_row, cap_row, tiles, rows, frow and note add themselves to. Two of them work
 * in pairs: tile goes into the flow from tiles, and lr goes into the widget from rows, which
 * paints the lines between its rows itself. Pieces get object names, often with a fallback when
 * the caller passes none, and builders that show a value return its label so that the caller can
 * go on changing it.
 */
#include "charter/charter_cards.h"

#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The hairline above every visible row but the first.
class RuledRows : public QWidget {
public:
    RuledRows() { setObjectName(QStringLiteral("Rows")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Kit::hairline(), 1));
        bool first = true;
        // The children come in the order they were added, which matches the layout order because
        // lr only appends. The list also holds the layout object, which the cast filters out.
        for (QObject* o : children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Hidden rows don't count as the first: if the top row is hidden, the next visible one
            // goes without a line.
            if (!w || !w->isVisible()) continue;
            // A row at y 34 gets its line at y 33. The parent paints before its children, so the
            // line shows only where the row above leaves its last pixel row unpainted.
            if (!first) p.drawLine(0, w->y() - 1, width(), w->y() - 1);
            first = false;
        }
    }
};

class Hairline : public QWidget {
public:
    Hairline()
    {
        setFixedHeight(9);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Kit::hairline(), 1));
        // In a height of 9 px, y 4 leaves 4 px on either side of the line; change the two numbers
        // together.
        p.drawLine(0, 4, width(), 4);
    }
};

}  // namespace

QColor CharterCards::dim() { return Kit::ink(Pal::INK_400); }

// Sets three palette roles because labels, buttons and text fields each draw their text from a
// different one. The rest of the palette is kept, and a null widget or invalid colour changes
// nothing, so callers may pass an unset colour.
void CharterCards::tone(QWidget* w, const QColor& colour)
{
    if (!w || !colour.isValid()) return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    pal.setColor(QPalette::Text, colour);
    w->setPalette(pal);
}

void CharterCards::bold(QWidget* w)
{
    QFont f = w->font();
    f.setWeight(QFont::DemiBold);
    w->setFont(f);
}

QVBoxLayout* CharterCards::card(QWidget* parent, bool wide, const QColor& edge, bool compact, const QString& name)
{
    auto* panel = new KitPanel();
    panel->setObjectName(name.isEmpty() ? QStringLiteral("Card") : name);
    // Maximum makes the size hint the tallest the card may get, so spare height in the parent
    // doesn't stretch it.
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // These edges count as no accent in the narrow layout: the box then gets a colour with alpha
    // 0, while other edges are drawn at 0.35. The wide layout uses neither this test nor compact,
    // and takes a valid edge as it is.
    const bool plain = !edge.isValid() || edge == Pal::INK_600 || edge == Pal::INK_500 || edge == Pal::INK_400 ||
                       edge == QColor(Pal::AZURE);
    if (wide) {
        auto box = Kit::surface(Kit::ink(Pal::NEW_800), edge.isValid() ? edge : Kit::hairline(), 4);
        return Kit::card_column(parent, panel, box, QPointF(12, 10), 6);
    }
    auto box = Kit::card_box(plain ? QColor(10, 10, 18, 0) : Pal::alpha(edge, 0.35), 0.05);
    QVBoxLayout* col = Kit::card_column(parent, panel, box, QPointF(14, compact ? 7 : 11), 6);
    return col;
}

QHBoxLayout* CharterCards::head_row(QVBoxLayout* into, bool wide, const QString& title, const QString& count)
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    TipLabel* head = wide ? Kit::column_head(title) : Kit::caps(title);
    head->setObjectName(QStringLiteral("Head"));
    // The stretch of 1 gives the heading all the spare width, which pushes the count to the right
    // end.
    row->addWidget(head, 1);
    if (!count.isEmpty()) {
        TipLabel* c = wide ? Kit::label(count, Pal::LABEL_PX) : Kit::caps(count);
        c->setObjectName(QStringLiteral("Count"));
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(c);
    }
    into->addLayout(row);
    return row;
}

QHBoxLayout* CharterCards::cap_row(QVBoxLayout* into, const QString& title, const QString& right)
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    TipLabel* head = Kit::column_head(title);
    head->setObjectName(QStringLiteral("Head"));
    head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(head, 1);
    if (!right.isEmpty()) {
        TipLabel* r = Kit::label(right, Pal::LABEL_PX);
        r->setObjectName(QStringLiteral("Right"));
        tone(r, dim());
        row->addWidget(r);
    }
    into->addLayout(row);
    return row;
}

FlowBox* CharterCards::tiles(QVBoxLayout* into, const QString& name)
{
    auto* host = new QWidget();
    host->setObjectName(name.isEmpty() ? QStringLiteral("Tiles") : name);
    auto* flow = new FlowBox(host, 10, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    into->addWidget(host);
    return flow;
}

TipLabel* CharterCards::tile(FlowBox* into, const QString& label, const QString& value, const QString& unit,
                             const QString& tip, const QString& name)
{
    auto* t = new QWidget();
    t->setObjectName(name.isEmpty() ? QStringLiteral("Tile") : name);
    t->setMinimumWidth(96);
    t->setToolTip(tip);
    auto* col = KitBoxes::column(t, 2);
    TipLabel* cap = Kit::label(label, Pal::LABEL_PX);
    tone(cap, dim());
    cap->setToolTip(tip);
    col->addWidget(cap);
    auto* line = new QHBoxLayout();
    line->setSpacing(4);
    TipLabel* v = Kit::numeral(value, true);
    v->setObjectName(QStringLiteral("Value"));
    v->setToolTip(tip);
    line->addWidget(v);
    if (!unit.isEmpty()) {
        TipLabel* u = Kit::label(unit, Pal::LABEL_PX);
        u->setObjectName(QStringLiteral("Unit"));
        tone(u, dim());
        u->setToolTip(tip);
        line->addWidget(u, 0, Qt::AlignBottom);
    }
    // The stretch takes up the spare width, so the unit stays right beside the numeral.
    line->addStretch(1);
    col->addLayout(line);
    into->addWidget(t);
    return v;
}

TipLabel* CharterCards::stat(QGridLayout* into, int at, int columns, const QString& name, const QString& value,
                             const QString& tip, bool hero)
{
    auto* b = new QWidget();
    b->setObjectName(QStringLiteral("Stat"));
    b->setToolTip(tip);
    auto* col = KitBoxes::column(b, 2);
    TipLabel* cap = Kit::caps(name);
    cap->setToolTip(tip);
    col->addWidget(cap);
    TipLabel* v = Kit::numeral(value, hero);
    v->setObjectName(QStringLiteral("Value"));
    v->setToolTip(tip);
    col->addWidget(v);
    // Turns a running index into a grid place: with 3 columns, index 4 lands in row 1, column 1.
    // The column count must not be 0.
    into->addWidget(b, at / columns, at % columns);
    return v;
}

QWidget* CharterCards::rows(QVBoxLayout* into)
{
    auto* r = new RuledRows();
    auto* col = KitBoxes::column(r, 0);
    col->setContentsMargins(0, 0, 0, 0);
    into->addWidget(r);
    return r;
}

QHBoxLayout* CharterCards::lr(QWidget* rows, int min_h, const QString& name)
{
    auto* row = new QWidget();
    if (!name.isEmpty()) row->setObjectName(name);
    row->setMinimumHeight(min_h);
    auto* box = KitBoxes::row(row, 8);
    // Relies on the layout that rows gave its widget, so pass only a widget that already has one.
    // The box returned belongs to the new row, and its parentWidget is how a caller reaches that
    // row, to set a tooltip for example.
    rows->layout()->addWidget(row);
    return box;
}

FlowBox* CharterCards::frow(QVBoxLayout* into, const QString& name)
{
    auto* host = new QWidget();
    host->setObjectName(name.isEmpty() ? QStringLiteral("Flow") : name);
    auto* flow = new FlowBox(host, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    into->addWidget(host);
    return flow;
}

TipLabel* CharterCards::note(QVBoxLayout* into, const QString& text, const QString& name)
{
    TipLabel* l = Kit::label(text, Pal::LABEL_PX);
    l->setObjectName(name.isEmpty() ? QStringLiteral("Note") : name);
    l->setWordWrap(true);
    // Stops a wrapping note from being squeezed into a column narrower than 120 px.
    l->setMinimumWidth(120);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tone(l, dim());
    into->addWidget(l);
    return l;
}

TipLabel* CharterCards::text(const QString& text, const QColor& colour, int px)
{
    // The px asked for picks a step of the type scale and is not used as an exact size: up to 11
    // is label, 12 and 13 body, 14 to 16 head, and anything above title.
    TipLabel* l = Kit::label(text, px <= 11 ? Pal::LABEL_PX : px <= 13 ? Pal::BODY_PX : px <= 16 ? Pal::HEAD_PX : Pal::TITLE_PX);
    // The length is counted in characters, not measured in pixels: 60 stay on one line, 61 wrap.
    if (text.size() > 60) {
        l->setWordWrap(true);
        l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    if (colour.isValid()) tone(l, colour);
    return l;
}

QWidget* CharterCards::field(const QString& caption, QWidget* control)
{
    auto* w = new QWidget();
    auto* col = KitBoxes::column(w, 3);
    TipLabel* cap = Kit::label(caption, Pal::LABEL_PX);
    tone(cap, Kit::ink(Pal::INK_200));
    col->addWidget(cap);
    // The control becomes a child of the new widget and is deleted with it, so the caller must not
    // delete it separately.
    col->addWidget(control);
    col->setAlignment(Qt::AlignBottom);
    return w;
}

QWidget* CharterCards::hairline() { return new Hairline(); }

QVBoxLayout* CharterCards::empty_card(QWidget* parent, bool wide, const QString& title, const QString& line)
{
    // The unset edge gives the card its plain look, with the hairline as its edge in the wide
    // layout.
    QVBoxLayout* col = card(parent, wide, QColor(), false, QStringLiteral("EmptyCard"));
    head_row(col, wide, title);
    note(col, line, QStringLiteral("Why"));
    return col;
}
