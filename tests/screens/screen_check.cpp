#include "tests/screens/screen_check.h"

#include "kit/elide_label.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QStyle>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Pixels of slack for rounding in layouts and font metrics.
constexpr int SLACK = 1;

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

bool marked_elide(const QWidget* w, const QWidget* view)
{
    for (; w && w != view; w = w->parentWidget())
        if (w->property(MAY_ELIDE).toBool()) return true;
    return false;
}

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
        if (!parent) return nullptr;
        rect.translate(w->pos());
        if (is_scroll_viewport(parent)) {
            // Past the viewport is scrolled away on purpose, unless that way cannot scroll.
            const auto* area = static_cast<const QAbstractScrollArea*>(parent->parentWidget());
            const QRect port = parent->rect().adjusted(-SLACK, -SLACK, SLACK, SLACK);
            const bool cut_y = area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                               (rect.top() < port.top() || rect.bottom() > port.bottom());
            const bool cut_x = area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                               (rect.left() < port.left() || rect.right() > port.right());
            return cut_x || cut_y ? parent : nullptr;
        }
        if (!parent->rect().adjusted(-SLACK, -SLACK, SLACK, SLACK).contains(rect)) return parent;
        w = parent;
    }
    return nullptr;
}

// The part of w that can show, in the view's coordinates: its rect, cut to the viewport of
// each scroll area it sits in.
QRect shown_part(const QWidget* w, const QWidget* view)
{
    QRect rect(w->mapTo(view, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != view; p = p->parentWidget())
        if (is_scroll_viewport(p)) rect &= QRect(p->mapTo(view, QPoint(0, 0)), p->size());
    return rect;
}

// Where a label draws its text: its contents less the margin and the indent.
QRect text_room(const QLabel* label)
{
    QRect room = label->contentsRect();
    const int m = label->margin();
    room.adjust(m, m, -m, -m);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0) indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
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
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The size the label's whole text takes, wrapped to the room's width when the label wraps.
QSize text_size(const QLabel* label, const QRect& room)
{
    if (rich(label)) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(label->font());
        doc.setHtml(label->text());
        if (label->wordWrap()) doc.setTextWidth(room.width());
        const int width = int(std::ceil(label->wordWrap() ? doc.idealWidth() : doc.size().width()));
        return QSize(width, int(std::ceil(doc.size().height())));
    }
    int flags = int(label->alignment()) | Qt::TextExpandTabs;
    if (label->wordWrap()) flags |= Qt::TextWordWrap;
    const int width = label->wordWrap() ? std::max(1, room.width()) : 100000;
    return label->fontMetrics().boundingRect(QRect(0, 0, width, 100000), flags, label->text()).size();
}

}  // namespace

QImage screen_picture(QWidget* view, const QColor& backdrop)
{
    QImage img(view->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(backdrop);
    view->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

QStringList check_named(QWidget* view, const QStringList& named)
{
    QStringList faults;
    for (const QString& name : named) {
        QList<QWidget*> found = view->findChildren<QWidget*>(name);
        if (view->objectName() == name) found.prepend(view);
        if (found.isEmpty()) {
            faults << QStringLiteral("no widget is named %1").arg(name);
            continue;
        }
        QString fault = QStringLiteral("%1 does not show").arg(name);
        bool ok = false;
        for (QWidget* w : found) {
            if (w != view && !w->isVisibleTo(view)) continue;
            if (w->width() <= 0 || w->height() <= 0) {
                fault = QStringLiteral("%1 shows with no size").arg(name);
                continue;
            }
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
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (line[x] != first) return {};
    }
    return {QStringLiteral("the picture is one flat colour (#%1)").arg(first, 8, 16, QLatin1Char('0'))};
}

QString label_fault(QWidget* view, QLabel* label)
{
    if (label != view && !label->isVisibleTo(view)) return QString();
    if (label->text().trimmed().isEmpty() || marked_elide(label, view)) return QString();
    const QString text = label->text().simplified();
    const QString what = QStringLiteral("%1 \"%2\"").arg(who(label), text.size() > 60 ? text.left(57) + "..." : text);
    if (const auto* elide = qobject_cast<ElideLabel*>(label); elide && elide->shown_text() != label->text())
        return QStringLiteral("%1 is elided to \"%2\"").arg(what, elide->shown_text());
    const QRect room = text_room(label);
    const QSize need = text_size(label, room);
    if (need.width() > room.width() + SLACK)
        return QStringLiteral("%1 needs %2 px of width and has %3").arg(what).arg(need.width()).arg(room.width());
    if (need.height() > room.height() + SLACK)
        return QStringLiteral("%1 needs %2 px of height and has %3").arg(what).arg(need.height()).arg(room.height());
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    const QRect drawn = QStyle::alignedRect(label->layoutDirection(), align, need, room);
    if (const QWidget* cut = cutting_parent(label, drawn, view)) {
        const QRect in_view(drawn.translated(label->mapTo(view, QPoint(0, 0))));
        return QStringLiteral("%1 %2 is cut by %3").arg(what, rect_text(in_view), who(cut));
    }
    return QString();
}

QStringList check_labels(QWidget* view)
{
    QStringList faults;
    QList<QLabel*> labels = view->findChildren<QLabel*>();
    if (auto* self = qobject_cast<QLabel*>(view)) labels.prepend(self);
    for (QLabel* label : labels) {
        const QString fault = label_fault(view, label);
        if (!fault.isEmpty()) faults << fault;
    }
    return faults;
}

QStringList check_screen(QWidget* view, const QStringList& named, const QImage& picture)
{
    return check_named(view, named) + check_not_flat(picture) + check_labels(view);
}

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
