/*
 * Inspects a laid-out widget tree and its rendered picture and reports each fault as a sentence,
 * an empty result meaning that the check passed. Small helpers turn widget rectangles into the
 * view's coordinates, cut them to scroll viewports and look for parents that clip them; the checks
 * build on these. One entry point joins the checks that need no more than the view, a list of
 * names and a picture, while those for overlap, opacity and stacking are called on their own.
 * Nothing is kept between calls, and sizes are read as they stand, so the view has to be laid out
 * before a check runs.
 */
#include "tests/screens/screen_check.h"

#include "kit/elide_label.h"
#include "kit/painted_text.h"
#include "kit/review_box.h"

#include <QAbstractScrollArea>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QStyle>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Pixels of slack for rounding in layouts and font metrics.
constexpr int SLACK = 1;
// The fewest colours a picture of a screen holds.
constexpr int MIN_COLOURS = 32;

// Gives the class and, if there is one, the object name, as in: QLabel "Title". A widget without a
// name can still be told by its class in a fault.
QString who(const QWidget* w)
{
    const QString name = w->objectName();
    const QString kind = QString::fromLatin1(w->metaObject()->className());
    return name.isEmpty() ? kind : QStringLiteral("%1 \"%2\"").arg(kind, name);
}

QString rect_text(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The mark counts on the widget or on a parent below the view, so marking a container exempts what
// it holds. The walk stops before the view, so a mark on the view itself has no effect.
bool marked_elide(const QWidget* w, const QWidget* view)
{
    for (; w && w != view; w = w->parentWidget())
        if (w->property(MAY_ELIDE).toBool()) return true;
    return false;
}

// A viewport is a child of its scroll area, so the parent is asked whether w is the one it
// scrolls; other children of the area, such as scroll bars, do not match.
bool is_scroll_viewport(const QWidget* w)
{
    const auto* area = w->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

// The first parent up to the view that cuts rect (in w's coordinates), or null. A scroll area's
// viewport ends the walk: what lies past it is scrolled away on purpose.
const QWidget* cutting_parent(const QWidget* w, QRect rect, const QWidget* view)
{
    while (w != view) {
        const QWidget* parent = w->parentWidget();
        // A chain of parents that ends before the view is reached counts as uncut.
        if (!parent) return nullptr;
        // Moves rect from w's coordinates into its parent's: for a child at (10,5), a rect of (0,0
        // 50x20) becomes (10,5 50x20). This has to come before either test below, as both compare
        // it with the parent's own rect.
        rect.translate(w->pos());
        if (is_scroll_viewport(parent)) {
            // Past the viewport is scrolled away on purpose, unless that way cannot scroll.
            const auto* area = static_cast<const QAbstractScrollArea*>(parent->parentWidget());
            const QRect port = parent->rect().adjusted(-SLACK, -SLACK, SLACK, SLACK);
            // Only a direction whose scroll bar is always off counts as cut, since with the other
            // policies the rest can be scrolled into sight.
            const bool cut_y = area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                               (rect.top() < port.top() || rect.bottom() > port.bottom());
            const bool cut_x = area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                               (rect.left() < port.left() || rect.right() > port.right());
            return cut_x || cut_y ? parent : nullptr;
        }
        // The view is tested too, as the last parent, so text running past the view's edge names
        // the view as the cutter.
        if (!parent->rect().adjusted(-SLACK, -SLACK, SLACK, SLACK).contains(rect)) return parent;
        w = parent;
    }
    return nullptr;
}

// The part of w that can show, in the view's coordinates: its rect, cut to the viewport of
// each scroll area it sits in.
QRect shown_part(const QWidget* w, const QWidget* view)
{
    // Plain parents do not cut the rect here; finding those is left to cutting_parent. A widget
    // scrolled fully out of its viewport gives an empty rect, which callers test for.
    QRect rect(w->mapTo(view, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != view; p = p->parentWidget())
        if (is_scroll_viewport(p)) rect &= QRect(p->mapTo(view, QPoint(0, 0)), p->size());
    return rect;
}

// Whether w or a parent up to the view is faded out (an opacity effect at about 0).
bool faded(const QWidget* w, const QWidget* view)
{
    // An effect on a parent fades all it holds, so the walk goes up, stopping before the view. A
    // disabled effect paints nothing differently and is passed over.
    for (; w && w != view; w = w->parentWidget())
        if (const auto* e = qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect()); e && e->isEnabled() && e->opacity() < 0.02)
            return true;
    return false;
}

// Where a label draws its text: its contents less the margin and the indent.
QRect text_room(const QLabel* label)
{
    // Follows QLabel's own layout rules, so that the room matches what the label really has:
    // contents of 100x20 with a margin of 4 leave 92x12.
    QRect room = label->contentsRect();
    const int m = label->margin();
    room.adjust(m, m, -m, -m);
    int indent = label->indent();
    // A negative indent is QLabel's way of saying automatic: half the width of an "x" if the label
    // has a frame, and none otherwise.
    if (indent < 0 && label->frameWidth() > 0) indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        // The indent applies to the edge the text is aligned to, and a right-to-left layout swaps
        // left and right, so the alignment is resolved first. Centred text gets no indent on that
        // axis.
        const Qt::Alignment a = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (a & Qt::AlignLeft) room.setLeft(room.left() + indent);
        if (a & Qt::AlignRight) room.setRight(room.right() - indent);
        if (a & Qt::AlignTop) room.setTop(room.top() + indent);
        if (a & Qt::AlignBottom) room.setBottom(room.bottom() - indent);
    }
    return room;
}

bool rich(const QLabel* label)
{
    // Under AutoText the label picks rich or plain by the look of the text, so the same guess is
    // made here. Measuring markup as plain text would count its tags as words.
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The size the label's whole text takes, wrapped to the room's width when the label wraps.
QSize text_size(const QLabel* label, const QRect& room)
{
    if (rich(label)) {
        QTextDocument doc;
        // QTextDocument adds a margin of its own by default, which would make the text seem larger
        // than it is in the label.
        doc.setDocumentMargin(0);
        doc.setDefaultFont(label->font());
        doc.setHtml(label->text());
        if (label->wordWrap()) doc.setTextWidth(room.width());
        // With wrapping, idealWidth is the width the lines really use. It can exceed the text
        // width set above when a word cannot be broken, and that is how an overlong word comes to
        // light.
        const int width = int(std::ceil(label->wordWrap() ? doc.idealWidth() : doc.size().width()));
        return QSize(width, int(std::ceil(doc.size().height())));
    }
    int flags = int(label->alignment()) | Qt::TextExpandTabs;
    if (label->wordWrap()) flags |= Qt::TextWordWrap;
    // The measuring rect is far larger than a label, so that the result is the size the text wants
    // and not the size it was given. Only a wrapping label is held to the room's width, and to at
    // least 1 px, as a room eaten up by margins can be zero or negative.
    const int width = label->wordWrap() ? std::max(1, room.width()) : 100000;
    return label->fontMetrics().boundingRect(QRect(0, 0, width, 100000), flags, label->text()).size();
}

}  // namespace

QImage screen_picture(QWidget* view, const QColor& backdrop)
{
    // One image pixel stands for one widget unit, so widget coordinates can be used on the picture
    // directly.
    QImage img(view->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(backdrop);
    // DrawChildren without DrawWindowBackground leaves the backdrop in place wherever the widgets
    // paint nothing. check_solid and check_opaque depend on that to find gaps.
    view->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Several widgets may share a name, and one that shows properly is enough. If none does, the fault
// reported is that of the last visible candidate, or "does not show" when all of them are hidden.
QStringList check_named(QWidget* view, const QStringList& named)
{
    QStringList faults;
    for (const QString& name : named) {
        QList<QWidget*> found = view->findChildren<QWidget*>(name);
        // findChildren looks only below the view, so the view is added by hand when the name is
        // its own.
        if (view->objectName() == name) found.prepend(view);
        if (found.isEmpty()) {
            faults << QStringLiteral("no widget is named %1").arg(name);
            continue;
        }
        QString fault = QStringLiteral("%1 does not show").arg(name);
        bool ok = false;
        for (QWidget* w : found) {
            // isVisibleTo asks whether w would show if the view did, so the view itself need not
            // be on screen.
            if (w != view && !w->isVisibleTo(view)) continue;
            if (w->width() <= 0 || w->height() <= 0) {
                fault = QStringLiteral("%1 shows with no size").arg(name);
                continue;
            }
            // A part that is partly scrolled away still passes, as long as something of it is left
            // in the viewport.
            const QRect in_view = shown_part(w, view);
            if (in_view.isEmpty()) {
                fault = QStringLiteral("%1 is scrolled out of sight").arg(name);
                continue;
            }
            if (w != view && !view->rect().adjusted(-SLACK, -SLACK, SLACK, SLACK).contains(in_view)) {
                fault = QStringLiteral("%1 lies outside the view: %2 in %3x%4")
                            .arg(name, rect_text(in_view))
                            .arg(view->width())
                            .arg(view->height());
                continue;
            }
            // The whole rect goes in, not the visible part, because a rect already cut to the
            // viewport would hide a clipped edge in an area that cannot scroll.
            if (const QWidget* cut = w == view ? nullptr : cutting_parent(w, w->rect(), view)) {
                fault = QStringLiteral("%1 %2 is cut by %3").arg(name, rect_text(in_view), who(cut));
                continue;
            }
            ok = true;
            break;
        }
        if (!ok) faults << fault;
    }
    return faults;
}

QStringList check_not_flat(const QImage& picture)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) return {QStringLiteral("the picture is empty")};
    // The scan below reads each line as 32-bit pixels, so the picture is brought to such a format
    // first, whatever it came in.
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> count;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // The top byte carries no colour in RGB32. Setting it to one value keeps a colour from
        // being counted as two.
        for (int x = 0; x < img.width(); ++x) ++count[line[x] | 0xff000000u];
    }
    QRgb common = 0;
    qint64 most = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    const qint64 all = qint64(img.width()) * img.height();
    if (count.size() == 1)
        return {QStringLiteral("the picture is one flat colour (#%1)").arg(common, 8, 16, QLatin1Char('0'))};
    const QString few = QStringLiteral("only %1 colours").arg(count.size());
    // Whole-number form of "more than 90 %": of the 480000 pixels in an 800x600 picture, one
    // colour may cover 432000 and no more. Too few colours is then added to the same fault instead
    // of being reported separately.
    if (most * 10 > all * 9)
        return {QStringLiteral("the picture is nearly one flat colour: #%1 covers %2 % of it%3")
                    .arg(common, 8, 16, QLatin1Char('0'))
                    .arg(double(most) * 100.0 / double(all), 0, 'f', 1)
                    .arg(count.size() < MIN_COLOURS ? QStringLiteral(", in ") + few : QString())};
    if (count.size() < MIN_COLOURS) return {QStringLiteral("the picture has ") + few};
    return {};
}

QStringList check_overlaps(QWidget* view, const QStringList& parts, const QList<QPair<QString, QString>>& allowed)
{
    // The empty function tests as false in the full version, so no pair is excused by it.
    return check_overlaps(view, parts, allowed, {});
}

// Compares every two visible parts by what shows of them inside the view. Names that find no
// widget are passed over silently; check_named is the one that reports them.
QStringList check_overlaps(QWidget* view, const QStringList& parts, const QList<QPair<QString, QString>>& allowed,
                           const std::function<bool(const QWidget*, const QWidget*)>& laid_over)
{
    struct Seen {
        QString name;
        QWidget* widget;
        QRect rect;
    };
    QList<Seen> seen;
    for (const QString& name : parts)
        for (QWidget* w : view->findChildren<QWidget*>(name)) {
            if (!w->isVisibleTo(view) || faded(w, view)) continue;
            const QRect r = shown_part(w, view) & view->rect();
            // Parts that show a pixel or less in either direction are dropped, as they could not
            // pass the overlap threshold below.
            if (r.width() > SLACK && r.height() > SLACK) seen << Seen{name, w, r};
        }
    // An allowed pair holds in either order. "*" stands for any partner, but only as the second of
    // the pair: {"Toast", "*"} lets Toast lie over everything, while {"*", "Toast"} does not.
    auto may = [&allowed](const QString& a, const QString& b) {
        for (const auto& [x, y] : allowed)
            if ((x == a && (y == b || y == u"*")) || (x == b && (y == a || y == u"*"))) return true;
        return false;
    };
    QStringList faults;
    for (int i = 0; i < seen.size(); ++i)
        for (int j = i + 1; j < seen.size(); ++j) {
            const Seen& a = seen[i];
            const Seen& b = seen[j];
            // The same widget can be listed twice if a name is repeated in parts, and a parent
            // naturally covers its children; neither is an overlap.
            if (a.widget == b.widget || a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget)) continue;
            const QRect both = a.rect & b.rect;
            // Both directions must exceed the slack: parts sharing a column 1 px wide pass,
            // however tall it is, while a shared area of 2x2 px is a fault.
            if (both.width() <= SLACK || both.height() <= SLACK || may(a.name, b.name)) continue;
            // Asked last, for pairs that would otherwise be faults. The widgets come in the order
            // they were found, so the caller's function should not count on which of them is on
            // top.
            if (laid_over && laid_over(a.widget, b.widget)) continue;
            faults << QStringLiteral("%1 %2 overlaps %3 %4").arg(a.name, rect_text(a.rect), b.name, rect_text(b.rect));
        }
    return faults;
}

QStringList check_solid(QWidget* card, int inset)
{
    // A pixel that still has exactly this colour was not painted at all. A half-transparent one
    // blends to another colour and passes here; check_opaque is the check that finds those.
    const QColor backdrop(255, 0, 255);
    const QImage img = screen_picture(card, backdrop);
    // The rim of inset pixels is not looked at, which leaves room for rounded corners. The inset
    // must stay below half the shorter side: on a 40x20 card an inset of 10 leaves no rows to
    // scan, and the result is empty.
    const QRect inner = img.rect().adjusted(inset, inset, -inset, -inset);
    int holes = 0;
    QRect where;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (img.pixelColor(x, y) == backdrop) {
                // The fault gives the total count and one rectangle around all holes, so two
                // far-apart holes show as a large area with few pixels.
                ++holes;
                where |= QRect(x, y, 1, 1);
            }
    if (holes == 0) return {};
    return {QStringLiteral("%1 lets what lies beneath show through at %2 (%3 px)").arg(card->objectName(), rect_text(where)).arg(holes)};
}

QStringList check_opaque(QWidget* card, int inset)
{
    // An opaque pixel looks the same over black and over white, while a see-through one differs by
    // its missing share of 255. At 95 % opacity the gap is about 13 levels and is reported; at 98
    // % it is about 5 and stays within the tolerance.
    const QImage dark = screen_picture(card, Qt::black).convertToFormat(QImage::Format_RGB32);
    const QImage light = screen_picture(card, Qt::white).convertToFormat(QImage::Format_RGB32);
    const QRect inner = dark.rect().adjusted(inset, inset, -inset, -inset);
    // A few levels of slack for rounding in blended edges.
    constexpr int TOLERANCE = 8;
    int through = 0;
    QRect where;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb a = dark.pixel(x, y), b = light.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > TOLERANCE || std::abs(qGreen(a) - qGreen(b)) > TOLERANCE ||
                std::abs(qBlue(a) - qBlue(b)) > TOLERANCE) {
                ++through;
                where |= QRect(x, y, 1, 1);
            }
        }
    if (through == 0) return {};
    return {QStringLiteral("%1 is see-through at %2 (%3 px)").arg(card->objectName(), rect_text(where)).arg(through)};
}

// Looks for listed parts that are stacked above a card named top where the two meet. Overlap alone
// is fine here; what counts is which of them is in front.
QStringList check_on_top(QWidget* view, const QString& top, const QStringList& parts)
{
    QStringList faults;
    for (QWidget* card : view->findChildren<QWidget*>(top)) {
        if (!card->isVisibleTo(view) || faded(card, view)) continue;
        const QRect at = shown_part(card, view) & view->rect();
        for (const QString& name : parts)
            for (QWidget* part : view->findChildren<QWidget*>(name)) {
                // A part inside the card belongs to it, and a part that holds the card has to lie
                // beneath it, so neither is tested.
                if (part == card || !part->isVisibleTo(view) || part->isAncestorOf(card) || card->isAncestorOf(part)) continue;
                const QRect both = at & shown_part(part, view);
                if (both.width() <= SLACK || both.height() <= SLACK) continue;
                int covered = 0;
                // Samples a grid of every fourth pixel to keep the search cheap: a shared area of
                // 40x20 px takes 10 x 5 = 50 lookups. The count in the fault is of these points,
                // not of pixels.
                for (int y = both.top(); y <= both.bottom(); y += 4)
                    for (int x = both.left(); x <= both.right(); x += 4) {
                        // childAt returns the frontmost child at a point, so a hit on the part or
                        // on something within it means the part is above the card there.
                        QWidget* hit = view->childAt(QPoint(x, y));
                        if (hit && (hit == part || part->isAncestorOf(hit))) ++covered;
                    }
                if (covered > 0)
                    faults << QStringLiteral("%1 %2 lies over %3 %4 (%5 points)")
                                  .arg(name, rect_text(shown_part(part, view)), top, rect_text(at))
                                  .arg(covered);
            }
    }
    return faults;
}

// Tests in order for elided text, too little width, too little height and clipping by a parent,
// and returns the first fault found. Hidden labels, blank ones and those marked as allowed to
// elide give an empty string.
QString label_fault(QWidget* view, QLabel* label)
{
    if (label != view && !label->isVisibleTo(view)) return QString();
    if (label->text().trimmed().isEmpty() || marked_elide(label, view)) return QString();
    const QString text = label->text().simplified();
    const QString what = QStringLiteral("%1 \"%2\"").arg(who(label), text.size() > 60 ? text.left(57) + "..." : text);
    // An ElideLabel keeps its full text in text() and shows a shortened one, so measuring alone
    // would not tell that words were dropped.
    if (const auto* elide = qobject_cast<ElideLabel*>(label); elide && elide->shown_text() != label->text())
        return QStringLiteral("%1 is elided to \"%2\"").arg(what, elide->shown_text());
    const QRect room = text_room(label);
    const QSize need = text_size(label, room);
    if (need.width() > room.width() + SLACK)
        return QStringLiteral("%1 needs %2 px of width and has %3").arg(what).arg(need.width()).arg(room.width());
    if (need.height() > room.height() + SLACK)
        return QStringLiteral("%1 needs %2 px of height and has %3").arg(what).arg(need.height()).arg(room.height());
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    // Only the rectangle the text fills is tested against the parents, not the whole label. A wide
    // label with short text on the left passes even if its empty right side is cut.
    const QRect drawn = QStyle::alignedRect(label->layoutDirection(), align, need, room);
    if (const QWidget* cut = cutting_parent(label, drawn, view)) {
        const QRect in_view(drawn.translated(label->mapTo(view, QPoint(0, 0))));
        return QStringLiteral("%1 %2 is cut by %3").arg(what, rect_text(in_view), who(cut));
    }
    return QString();
}

// The counterpart of label_fault for text a widget paints itself, which no QLabel holds. It works
// from the box recorded for that text: the width needed and the room given, in the widget's
// coordinates.
QString painted_fault(QWidget* view, QWidget* control, const PaintedText::Box& box)
{
    if ((control != view && !control->isVisibleTo(view)) || box.text.trimmed().isEmpty() || marked_elide(control, view))
        return QString();
    const QString text = box.text.simplified();
    const QString what = QStringLiteral("%1 paints \"%2\"").arg(who(control), text.size() > 60 ? text.left(57) + "..." : text);
    // The need is rounded up and the room down for the message only; the test uses the exact
    // values.
    if (box.need > box.room.width() + SLACK)
        return QStringLiteral("%1, which needs %2 px of width and has %3").arg(what).arg(std::ceil(box.need)).arg(std::floor(box.room.width()));
    // A kit button's caption is held to its width only: its line may run past the button's
    // edge by the look's margins without cutting a word.
    if (box.key == u"caption") return QString();
    // Rounds outwards to whole pixels, so a fraction of a pixel past the edge is not lost before
    // the slack is applied.
    const QRect room = box.room.toAlignedRect();
    if (!control->rect().adjusted(-SLACK, -SLACK, SLACK, SLACK).contains(room))
        return QStringLiteral("%1 past its own edge %2").arg(what, rect_text(room));
    if (const QWidget* cut = cutting_parent(control, room, view))
        return QStringLiteral("%1 %2, cut by %3").arg(what, rect_text(room.translated(control->mapTo(view, QPoint(0, 0)))), who(cut));
    return QString();
}

QStringList check_labels(QWidget* view)
{
    QStringList faults;
    QList<QWidget*> painters = view->findChildren<QWidget*>();
    // The view may paint text or be a label itself, and findChildren leaves it out, so it is put
    // in front in both passes.
    painters.prepend(view);
    for (QWidget* w : painters)
        for (const PaintedText::Box& box : PaintedText::boxes(w)) {
            const QString fault = painted_fault(view, w, box);
            if (!fault.isEmpty()) faults << fault;
        }
    QList<QLabel*> labels = view->findChildren<QLabel*>();
    if (auto* self = qobject_cast<QLabel*>(view)) labels.prepend(self);
    for (QLabel* label : labels) {
        const QString fault = label_fault(view, label);
        if (!fault.isEmpty()) faults << fault;
    }
    return faults;
}

// Checks three things in each visible review box: no row is taller than its text needs, no gap is
// wider than the layout's spacing, and rows of a single line have equal heights.
QStringList check_review_rows(QWidget* view)
{
    // The height a label's text takes at the label's width, its frame included.
    auto text_height = [](const QLabel* l) {
        const QRect room = l->contentsRect();
        const int pad = 2 * std::max(0, l->margin());
        const QRect text = l->fontMetrics().boundingRect(QRect(0, 0, std::max(1, room.width() - pad), 1 << 20),
                                                         int(l->alignment()) | Qt::TextWordWrap, l->text());
        // Empty text still counts as one line. A text of 16 px with a margin of 2 in a frame of 1
        // px needs 16 + 4 + 2 = 22.
        return std::max(text.height(), l->fontMetrics().height()) + pad + (l->height() - room.height());
    };
    QStringList faults;
    for (ReviewBox* card : view->findChildren<ReviewBox*>()) {
        // isVisible takes in every parent up to the window, unlike isVisibleTo, so a card in a
        // view that was never shown is passed over.
        if (!card->isVisible()) continue;
        QWidget* rows = card->findChild<QWidget*>(QStringLiteral("Rows"));
        QLayout* box = rows ? rows->layout() : nullptr;
        if (!box || !rows->isVisible()) continue;
        const QWidget* above = nullptr;
        // Rows of one line each stand as tall as each other, whatever glyphs their text holds.
        struct OneLine {
            int index;
            QString text;
            int height;
        };
        QList<OneLine> one_line;
        for (int i = 0; i < box->count(); ++i) {
            QWidget* row = box->itemAt(i)->widget();
            if (!row || !row->isVisible()) continue;
            QList<QLabel*> texts = row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
            // A row is either a label itself or a container whose direct child labels hold the
            // text.
            if (auto* self = qobject_cast<QLabel*>(row)) texts = {self};
            int needed = 0;
            QString first;
            for (QLabel* l : texts) {
                if (!l->isVisible()) continue;
                // Labels may sit side by side, so the one reaching lowest decides. Its y already
                // holds the row's top margin, and the bottom one is added after the loop: a label
                // at y 6 needing 18, with a bottom margin of 6, makes 30.
                needed = std::max(needed, text_height(l) + (l == row ? 0 : l->y()));
                if (first.isEmpty()) first = l->text();
            }
            if (row->layout()) needed += row->layout()->contentsMargins().bottom();
            // A row is single when none of its visible labels has a line break or text wider than
            // its contents, which would wrap. Rows without labels are left out of the comparison.
            const bool single = !texts.isEmpty() && std::all_of(texts.begin(), texts.end(), [](const QLabel* l) {
                return !l->isVisible() || (!l->text().contains(QLatin1Char('\n')) &&
                                           l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width());
            });
            if (single) one_line << OneLine{i, first, row->height()};
            if (needed > 0 && row->height() > needed + 2 * SLACK)
                faults << QStringLiteral("%1: row %2 \"%3\" stands %4 px tall for %5 px of text, so the rows are spaced unevenly")
                              .arg(who(card))
                              .arg(i)
                              .arg(first)
                              .arg(row->height())
                              .arg(needed);
            // Measured from the last visible row, as hidden rows are skipped before this point. A
            // hidden row that still leaves a gap is therefore caught.
            if (above && row->y() - (above->y() + above->height()) > box->spacing() + SLACK)
                faults << QStringLiteral("%1: %2 px between rows %3 and %4, more than the rows' spacing of %5")
                              .arg(who(card))
                              .arg(row->y() - (above->y() + above->height()))
                              .arg(i - 1)
                              .arg(i)
                              .arg(box->spacing());
            above = row;
        }
        if (one_line.size() > 1) {
            // Comparing the tallest with the shortest covers every pair, so one fault at most is
            // given for each card.
            const auto [low, high] = std::minmax_element(one_line.begin(), one_line.end(),
                                                         [](const OneLine& a, const OneLine& b) { return a.height < b.height; });
            if (high->height - low->height > SLACK)
                faults << QStringLiteral("%1: row %2 \"%3\" stands %4 px tall and row %5 \"%6\" %7 px, each one line of text")
                              .arg(who(card))
                              .arg(high->index)
                              .arg(high->text)
                              .arg(high->height)
                              .arg(low->index)
                              .arg(low->text)
                              .arg(low->height);
        }
    }
    return faults;
}

QStringList check_screen(QWidget* view, const QStringList& named, const QImage& picture)
{
    // The plain-page mark lifts only the check on colours; the others still run. The picture is
    // taken as given and not rendered here, so the caller must pass one of this same view.
    const QStringList colours = view->property(PLAIN_PAGE).toBool() ? QStringList() : check_not_flat(picture);
    return check_named(view, named) + colours + check_labels(view) + check_review_rows(view) + check_head_titles(view);
}

QStringList check_head_titles(QWidget* view)
{
    QStringList faults;
    for (QLabel* title : view->findChildren<QLabel*>()) {
        // Only labels carrying this property are head titles here; it holds the full text that the
        // shown one is compared with.
        const QVariant full = title->property("kit_head_text");
        if (!full.isValid() || !title->isVisibleTo(view) || faded(title, view)) continue;
        // A title set in capitals is compared in capitals, since otherwise a complete title would
        // be reported as changed. A mark allowing elision is not consulted, so a shortened head
        // title is a fault either way.
        const QString whole = title->property("kit_upper").toBool() ? full.toString().toUpper() : full.toString();
        if (title->text() != whole)
            faults << QStringLiteral("the head title %1 shows \"%2\" of \"%3\"").arg(who(title), title->text(), whole);
    }
    return faults;
}

// Takes the first visible widget of each name and compares what shows of each pair. No slack is
// given, so a single shared pixel is a fault.
QStringList check_apart(QWidget* view, const QStringList& named)
{
    QStringList faults;
    QList<QPair<QString, QWidget*>> shown;
    for (const QString& name : named) {
        for (QWidget* w : view->findChildren<QWidget*>(name)) {
            if (w->isVisible()) {
                shown.append({name, w});
                break;
            }
        }
    }
    // What shows of a part: its rectangle cut by every parent up to the view (a page that
    // scrolls a part under its edge hides the rest).
    auto rect_of = [view](QWidget* w) {
        QRect r(w->mapTo(view, QPoint(0, 0)), w->size());
        for (QWidget* up = w->parentWidget(); up && up != view; up = up->parentWidget())
            r &= QRect(up->mapTo(view, QPoint(0, 0)), up->size());
        return r;
    };
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i].second;
            QWidget* b = shown[j].second;
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            const QRect both = rect_of(a).intersected(rect_of(b));
            if (both.width() > 0 && both.height() > 0)
                faults << QStringLiteral("%1 overlaps %2 by %3x%4 px").arg(shown[i].first, shown[j].first).arg(both.width()).arg(both.height());
        }
    return faults;
}

// Compares the named parts with one another, then the direct children within each row. Unlike the
// version without rows, it uses whole rectangles, uncut by parents, and lets neighbours share an
// edge pixel.
QStringList check_apart(QWidget* view, const QStringList& named, const QStringList& rows)
{
    QStringList faults;
    const auto shown_rect = [view](const QWidget* w) { return QRect(w->mapTo(view, QPoint(0, 0)), w->size()); };
    const auto first_shown = [view](const QString& name) -> QWidget* {
        for (QWidget* w : view->findChildren<QWidget*>(name))
            if (w->isVisibleTo(view) && w->width() > 0 && w->height() > 0) return w;
        return nullptr;
    };
    const auto apart = [&](const QList<QWidget*>& parts) {
        for (qsizetype i = 0; i < parts.size(); ++i)
            for (qsizetype j = i + 1; j < parts.size(); ++j) {
                // A part that holds the other is not in its way.
                if (parts[i]->isAncestorOf(parts[j]) || parts[j]->isAncestorOf(parts[i])) continue;
                // Rounding in layouts may let two neighbours share an edge pixel.
                const QRect both = shown_rect(parts[i]) & shown_rect(parts[j]);
                if (both.width() > SLACK && both.height() > SLACK)
                    faults << QStringLiteral("%1 %2 overlaps %3 %4")
                                  .arg(who(parts[i]), rect_text(shown_rect(parts[i])), who(parts[j]), rect_text(shown_rect(parts[j])));
            }
    };
    QList<QWidget*> parts;
    for (const QString& name : named)
        if (QWidget* w = first_shown(name)) parts << w;
    apart(parts);
    for (const QString& name : rows) {
        QWidget* row = first_shown(name);
        // A row that is missing or hidden is skipped without a fault.
        if (!row) continue;
        QList<QWidget*> kids;
        for (QWidget* w : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(view) && w->width() > 0 && w->height() > 0 && !w->testAttribute(Qt::WA_TransparentForMouseEvents))
                kids << w;
        apart(kids);
    }
    return faults;
}
