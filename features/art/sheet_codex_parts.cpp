/*
 * Builds styled Qt widgets from Kit parts and formats two kinds of short text, a counted noun and
 * a waiting time. A maker such as text or figure creates its label, gives it an object name, a
 * size and an ink, hands it to the parent through Kit::_add and returns it so the caller can
 * update it. topic_row differs: it takes no parent, so its caller has to place the button. Nothing
 * is kept between calls.
 */
#include "art/sheet_codex_parts.h"

#include "kit/elide_label.h"
#include "kit/kit_panel.h"
#include "kit/ruled_column.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "art/tip_parts.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Changes WindowText, the role QLabel draws its text with, in a copy of the palette, so the other
// roles stay as they were.
void set_ink(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

// Kit::_add has to run first, since setAlignment finds the child only once the layout holds it.
// Without a parent or a layout the alignment is skipped.
void add_centred(QWidget* parent, QWidget* child)
{
    Kit::_add(parent, child);
    if (parent && parent->layout()) parent->layout()->setAlignment(child, Qt::AlignVCenter);
}

class Strip : public QWidget {
public:
    explicit Strip(double room) : room_(room) { setAttribute(Qt::WA_TransparentForMouseEvents, true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(SheetCodexParts::hair(), 1));
        // The half pixel puts the 1 px pen on the centre of a pixel row, so the line fills one row
        // instead of straddling two.
        p.drawLine(QPointF(0, room_ + 0.5), QPointF(width(), room_ + 0.5));
    }

private:
    double room_;
};

// Sets a label's font size; the label keeps the size as its kit_px.
void sized(TipLabel* l, int px)
{
    QFont f = l->font();
    f.setPixelSize(Kit::text_px(px, Kit::compact()));
    l->setFont(f);
    l->setProperty("kit_px", px);
}

// A flat fill with a pearl bar on the left side only.
class LeftEdgeBox : public BoxStyle {
public:
    LeftEdgeBox(const QColor& fill, int edge) : fill_(fill), edge_(edge) {}
    void draw(QPainter& p, const QRectF& r) const override
    {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(fill_);
        const double radius = Pal::new_look() ? 0.0 : 3.0;
        p.drawRoundedRect(r, radius, radius);
        // Painted after the fill so that the bar lies on top; an edge of 0 leaves the plain fill.
        if (edge_ > 0) p.fillRect(QRectF(r.left(), r.top(), edge_, r.height()), QColor(Pal::PEARL));
        p.restore();
    }
    int edge() const { return edge_; }

private:
    QColor fill_;
    int edge_;
};

}  // namespace

// k is a switch, not a scale: up to 1.0 gives the shared hairline, anything above it the
// NEW_LINE_2 tone.
QColor SheetCodexParts::hair(double k) { return k <= 1.0 ? Kit::hairline() : QColor(Pal::NEW_LINE_2); }

QVBoxLayout* SheetCodexParts::card(QWidget* parent, QPointF pad, int gap, const QColor& tone)
{
    auto* panel = new KitPanel();
    panel->setObjectName(QStringLiteral("Card"));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Has to equal the default tone in the declaration, because this is how a call without a tone
    // is recognised. Change both together.
    const bool plain = tone == Pal::alpha(Pal::INK_200, 0.55);
    std::shared_ptr<SurfaceBox> box;
    if (plain) {
        box = Kit::card_box();
    } else {
        QColor edge = tone;
        // Caps the opacity of the edge: a tone at alpha 1.0 drops to 0.6, one at 0.4 stays at 0.4.
        edge.setAlphaF(std::min(double(edge.alphaF()), 0.6));
        box = Kit::card_box(edge);
    }
    return Kit::card_column(parent, panel, box, pad, gap);
}

// The height is the room above, one pixel of line and the room below: room 6 gives 13 px with the
// line at y 6.5. A negative room counts as 0 and leaves just the line.
QWidget* SheetCodexParts::rule(QWidget* parent, double room)
{
    const double r = std::max(0.0, room);
    auto* w = new Strip(r);
    w->setObjectName(QStringLiteral("Rule"));
    w->setFixedHeight(int(r * 2 + 1));
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Kit::_add(parent, w);
    return w;
}

QWidget* SheetCodexParts::head(const QString& caption, QWidget* parent, const QString& count, const QColor& tone)
{
    auto* w = new QWidget();
    auto* h = KitBoxes::row(w, 8, {}, QStringLiteral("HeadRow"));
    ElideLabel* c = TipParts::eliding(Kit::caps(caption, nullptr, tone));
    c->setObjectName(QStringLiteral("Head"));
    // Stretch 1 gives the caption the spare width, which pushes the count to the right end at its
    // own width.
    h->addWidget(c, 1);
    if (!count.isEmpty()) {
        TipLabel* n = Kit::label(count, Pal::LABEL_PX);
        n->setObjectName(QStringLiteral("Count"));
        set_ink(n, Kit::ink(Pal::INK_300));
        h->addWidget(n, 0, Qt::AlignVCenter);
    }
    Kit::_add(parent, w);
    return w;
}

RuledColumn* SheetCodexParts::rows(QWidget* parent, int gap)
{
    auto* col = new RuledColumn([] { return hair(); }, false, gap);
    col->setObjectName(QStringLiteral("Rows"));
    Kit::_add(parent, col);
    return col;
}

QWidget* SheetCodexParts::row(QWidget* parent, int gap)
{
    auto* w = new QWidget();
    KitBoxes::row(w, gap, {}, QStringLiteral("Row"));
    // A minimum, not a fixed height, so a row can grow when a text in it wraps.
    w->setMinimumHeight(ROW_H);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Kit::_add(parent, w);
    return w;
}

TipLabel* SheetCodexParts::text(QWidget* parent, const QString& value, const QColor& tone, int px)
{
    TipLabel* l = Kit::label(value, px);
    l->setObjectName(QStringLiteral("Text"));
    l->setWordWrap(true);
    // Keeps a crowded row from squeezing the wrapped text into a tall, thin column.
    l->setMinimumWidth(100);
    // Wrapped text keeps its height for its width.
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    l->setSizePolicy(sp);
    set_ink(l, Kit::ink(tone));
    add_centred(parent, l);
    return l;
}

TipLabel* SheetCodexParts::key(QWidget* parent, const QString& value, const QColor& tone)
{
    ElideLabel* l = TipParts::eliding(Kit::_typed_label(value, QStringLiteral("StatLabel"), nullptr));
    l->setObjectName(QStringLiteral("Key"));
    // The default tone leaves the StatLabel ink untouched; another tone replaces it.
    if (tone != QColor(Pal::INK_300)) set_ink(l, Kit::ink(tone));
    add_centred(parent, l);
    return l;
}

TipLabel* SheetCodexParts::figure(QWidget* parent, const QString& value, const QColor& tone, int width)
{
    TipLabel* l = Kit::numeral(value, false, nullptr);
    l->setObjectName(QStringLiteral("Figure"));
    sized(l, Pal::BODY_PX);
    set_ink(l, Kit::ink(tone));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Figures given the same width end at the same right edge when stacked. A longer value can
    // still widen its label.
    if (width > 0) l->setMinimumWidth(width);
    add_centred(parent, l);
    return l;
}

TipLabel* SheetCodexParts::stamp(QWidget* parent, const QString& value, int width, const QColor& tone)
{
    TipLabel* l = Kit::numeral(value, false, nullptr);
    l->setObjectName(QStringLiteral("Stamp"));
    sized(l, Pal::LABEL_PX);
    set_ink(l, Kit::ink(tone));
    l->setMinimumWidth(width);
    add_centred(parent, l);
    return l;
}

// Without many, the plural is one plus "s": 1 with "ship" gives "1 ship", 0 gives "0 ships".
// Irregular words need many, as in 3 with "entry" and "entries".
QString SheetCodexParts::count(qint64 n, const QString& one, const QString& many)
{
    const QString word = n == 1 ? one : (many.isEmpty() ? one + u's' : many);
    return QStringLiteral("%1 %2").arg(n).arg(word);
}

// Rounds down to whole minutes: 5400 gives "1 h 30 min", 3630 gives "1 h", 119 gives "1 min" and
// 59 "under 1 min". Zero and negative waits give "now".
QString SheetCodexParts::wait(qint64 seconds)
{
    const qint64 s = std::max<qint64>(0, seconds);
    const qint64 hours = s / 3600;
    const qint64 minutes = (s % 3600) / 60;
    QString out;
    if (hours > 0 && minutes == 0)
        out = QStringLiteral("%1 h").arg(hours);
    else if (hours > 0)
        out = QStringLiteral("%1 h %2 min").arg(hours).arg(minutes);
    else if (minutes > 0)
        out = QStringLiteral("%1 min").arg(minutes);
    else if (s > 0)
        out = QStringLiteral("under 1 min");
    else
        out = QStringLiteral("now");
    // Done once for all the branches, so that a wrapping label can't split a number from its unit.
    out.replace(u' ', NBSP);
    return out;
}

TipLabel* SheetCodexParts::empty(QWidget* parent, const QString& value) { return Kit::empty_line(parent, value); }

QWidget* SheetCodexParts::empty_state(QWidget* parent, const QString& value, const QString& why,
                                      const QString& action_text, std::function<void()> on_action,
                                      const QString& action_tip)
{
    // With neither a reason nor an action, value is passed as the reason line and the title stays
    // empty. The label named "Why" is returned, or the box if there is no such label.
    if (why.isEmpty() && action_text.isEmpty()) {
        QWidget* box = Kit::empty_state(parent, QString(), value);
        auto* line = box->findChild<QLabel*>(QStringLiteral("Why"));
        if (line) set_ink(line, Kit::ink(Pal::INK_300));
        return line ? static_cast<QWidget*>(line) : box;
    }
    QWidget* box = Kit::empty_state(parent, value, why, action_text, std::move(on_action), action_tip);
    auto* title = box->findChild<QLabel*>(QStringLiteral("Title"));
    // The returned title sits inside the box, so hiding or deleting it doesn't remove the whole
    // state.
    return title ? static_cast<QWidget*>(title) : box;
}

TipButton* SheetCodexParts::topic_row(const QString& value, const QString& tip_text, bool picked)
{
    auto* b = new TipButton();
    b->setAttribute(Qt::WA_Hover, true);
    b->text_left = true;
    b->elide = true;
    b->setText(value);
    b->setToolTip(tip_text);
    b->variation = QStringLiteral("QuietButton");
    Kit::press_motion(b);
    b->setObjectName(QStringLiteral("Topic"));
    b->setMinimumHeight(ROW_H);
    b->set_px(Pal::BODY_PX);
    b->setProperty("topic_picked", picked);
    // A picked topic has the same fill and 2 px bar in all these states. An unpicked one has a
    // clear fill at rest and a faint one otherwise.
    for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled"}) {
        const double alpha = picked ? 0.07 : (QLatin1String(s) == QLatin1String("normal") ? 0.0 : 0.04);
        auto box = std::make_shared<LeftEdgeBox>(Pal::alpha(Pal::INK_100, alpha), picked ? 2 : 0);
        // The left margin is the same with or without the bar, so the text doesn't shift when the
        // pick changes.
        box->set_content_margins(QMarginsF(10, 2, 6, 2));
        b->set_box(s, box);
    }
    const QColor text = picked ? QColor(Pal::PEARL) : QColor(Pal::INK_200);
    for (const char* s : {"normal", "focus", "pressed"}) b->set_text_colour(s, text);
    b->set_text_colour("hover", Pal::PEARL);
    return b;
}
