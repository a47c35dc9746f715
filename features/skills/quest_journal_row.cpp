/*
 * Draws one journal row as a checkable button: the quest text on at most two lines, with a dimmer
 * line below. _lines() does the wrapping for both heightForWidth() and paintEvent(), so the height
 * asked for and the lines drawn agree as long as both use the same fonts and margins. The checked
 * state is set from outside; the row itself tracks only hovering.
 */
#include "skills/quest_journal_row.h"

#include "kit/kit.h"
#include "kit/painted_text.h"
#include "kit/palette.h"
#include "skills/quest_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

constexpr int SIDE = 8;
constexpr int DOWN = 7;
constexpr int LINE_GAP = 1;

QFont text_font() { return QuestCard::bold_face(Pal::BODY_PX); }

QFont sub_font() { return Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX)); }

}  // namespace

QuestJournalRow::QuestJournalRow(const QString& id, const QString& text, const QString& sub, QWidget* parent)
    : QAbstractButton(parent), id_(id), text_(text), sub_(sub)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString QuestJournalRow::sub_text(const QString& label, const QString& reset_tag, const QString& state, const QString& count)
{
    // The reset tag brings its own separator, so it is joined to the label directly. "Board", " ·
    // Expires Monday", "Active" and "3/5" give "Board · Expires Monday · Active · 3/5"; a count
    // equal to the state is dropped.
    QStringList parts{label + reset_tag};
    if (!state.isEmpty()) parts << state;
    if (!count.isEmpty() && count != state) parts << count;
    return parts.join(QStringLiteral(" · "));
}

QStringList QuestJournalRow::_lines(int width) const
{
    // A width of 178 leaves 162 for text; the floor of 10 keeps the wrap width positive on a very
    // narrow row.
    const int w = std::max(10, width - 2 * SIDE);
    QTextLayout layout(text_, text_font());
    layout.beginLayout();
    QStringList out;
    int at = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(w);
        if (out.size() == 1) {
            // The second line takes the rest, cut with an ellipsis.
            out << QFontMetricsF(text_font()).elidedText(text_.mid(at).trimmed(), Qt::ElideRight, w);
            break;
        }
        // The space at the wrap point belongs to the first line, so it is trimmed off; at marks
        // where the second line starts.
        out << text_.mid(line.textStart(), line.textLength()).trimmed();
        at = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // At least one line is returned, so an empty text still takes up a line's height.
    if (out.isEmpty()) out << QString();
    return out;
}

int QuestJournalRow::heightForWidth(int width) const
{
    const QFontMetricsF t(text_font()), s(sub_font());
    const int lines = int(_lines(width).size());
    // With font heights of 18 and 14, two lines need 14 + 36 + 1 + 14 = 65. Rounding up keeps
    // fractional heights from being cut off; paintEvent() steps down by the same amounts.
    return int(std::ceil(DOWN * 2 + lines * t.height() + LINE_GAP + s.height()));
}

QSize QuestJournalRow::sizeHint() const
{
    // Before the row has a width, 178 is used to work out the height.
    const int w = width() > 0 ? width() : 178;
    return {w, heightForWidth(w)};
}

void QuestJournalRow::enterEvent(QEnterEvent* event)
{
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void QuestJournalRow::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void QuestJournalRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px outline inside the widget and on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool picked = isChecked() && isEnabled();
    if (picked) {
        QPainterPath path;
        path.addRoundedRect(r, 3, 3);
        p.fillPath(path, Kit::ink(Pal::look(QStringLiteral("raised"))));
        p.setPen(QPen(Kit::ink(Pal::NEW_LINE_2), 1));
        p.drawPath(path);
    } else {
        if (hover_ && isEnabled()) {
            QColor faint = Kit::ink(Pal::look(QStringLiteral("raised")));
            faint.setAlphaF(0.55);
            p.fillRect(r, faint);
        }
        p.setPen(QPen(Kit::hairline(), 1));
        p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    }
    const QFontMetricsF t(text_font()), s(sub_font());
    double y = DOWN;
    p.setFont(text_font());
    p.setPen(Kit::ink(Pal::look(QStringLiteral("text"))));
    // Each line is noted for the screen checks with the room the row gives it.
    const double room_w = std::max(0.0, double(width() - 2 * SIDE));
    int n = 0;
    for (const QString& line : _lines(width())) {
        // drawText() takes the baseline, so the ascent is added to the line's top.
        p.drawText(QPointF(SIDE, y + t.ascent()), line);
        PaintedText::note(this, QStringLiteral("line%1").arg(n++), line, QRectF(SIDE, y, room_w, t.height()), t.horizontalAdvance(line));
        y += t.height();
    }
    y += LINE_GAP;
    p.setFont(sub_font());
    p.setPen(Kit::ink(Pal::look(QStringLiteral("dim"))));
    const QString sub = s.elidedText(sub_, Qt::ElideRight, width() - 2 * SIDE);
    p.drawText(QPointF(SIDE, y + s.ascent()), sub);
    PaintedText::note(this, QStringLiteral("sub"), sub, QRectF(SIDE, y, room_w, s.height()), s.horizontalAdvance(sub));
}
