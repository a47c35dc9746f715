/*
 * Fills, sizes and places a popup for one charter structure, from a row Dict and a list of jump
 * points. The static helpers turn the row into texts, percentages and offers; _build calls them
 * and makes all rows anew, then _place measures the result and finds its corner. That order
 * matters, because the corner depends on the finished size. stamp_ holds a text of the data built
 * last, which lets refresh skip equal data. Pressing an action button emits order_asked with a
 * request Dict and then closes the menu.
 */
#include "holdings/structure_menu.h"

#include "art/art.h"
#include "charter/charter_cards.h"
#include "engine/json.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

QString text_of(const Dict& row, const char* key) { return row.value(QLatin1String(key)).to_text(); }

// The fallback also covers a value of the wrong type, not just a missing one.
double number_of(const Dict& row, const char* key, double fallback)
{
    const Var& v = row.value(QLatin1String(key));
    return v.is_number() ? v.to_float() : fallback;
}

// A cell as [column, row]; (-1, -1) when missing or malformed.
QPoint cell_of(const Var& v)
{
    const Array& a = v.array();
    if (!v.is_array() || a.size() < 2 || !a[0].is_number() || !a[1].is_number()) return QPoint(-1, -1);
    return QPoint(int(a[0].to_int()), int(a[1].to_int()));
}

// Seconds from now until the time stored under key. A missing, non-numeric, zero or negative time
// means that none is set and gives 0, as does one already past.
double left_until(const Dict& row, const char* key, double now)
{
    const Var& v = row.value(QLatin1String(key));
    if (!v.is_number() || v.to_float() <= 0.0) return 0.0;
    return std::max(0.0, v.to_float() - now);
}

QString capitalised(const QString& word) { return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1); }

// Appends one wrapped text row. Wrapping makes its height depend on its width, so the least width
// stops the layout from squeezing it into a tall, narrow column.
TipLabel* line(QVBoxLayout* into, const QString& text, const QColor& tone, const QString& name)
{
    TipLabel* l = Kit::label(text, Pal::LABEL_PX + 1);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setMinimumWidth(StructureMenu::LINE_W);
    CharterCards::tone(l, tone);
    into->addWidget(l);
    return l;
}

}  // namespace

StructureMenu::StructureMenu(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("StructureMenu"));
    set_box(panel_box());
    // Keeps mouse events that land on the panel from travelling on to its parent widget.
    setAttribute(Qt::WA_NoMousePropagation);
    setMinimumWidth(PANEL_W);
    column_ = new QVBoxLayout(this);
    column_->setSpacing(6);
    // Makes the layout raise the panel's minimum size to what its rows need.
    column_->setSizeConstraint(QLayout::SetMinimumSize);
    sync_margins();
    hide();
}

// ---------------------------------------------------------------- pure parts

QPoint StructureMenu::anchor_at(const QHash<QString, QRectF>& rects, double top, const QSize& want)
{
    // Callers may leave out any of the rectangles. Without a fleet column col is empty with its
    // right side at 0, so x starts at EDGE.
    const QRectF view = rects.contains(QStringLiteral("view")) ? rects.value(QStringLiteral("view")) : Kit::view_rect();
    const QRectF col = rects.contains(QStringLiteral("fleet_col")) ? rects.value(QStringLiteral("fleet_col"))
                       : rects.contains(QStringLiteral("fleet"))   ? rects.value(QStringLiteral("fleet"))
                                                                   : QRectF();
    // The lower bound wins where the view leaves no room.
    double x = col.right() + EDGE;
    x = std::max(view.left() + EDGE, std::min(x, view.right() - want.width() - EDGE));
    // With a view bottom of 600 and a height of 300, a top of 400 is pulled up to 292, while a top
    // of 20 is pushed down to 74.
    double y = std::max<double>(TOP, std::min(top, view.bottom() - EDGE - want.height()));
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

// Tries the wanted corner first, then each pairing of the candidate columns and rows, and keeps
// the clear one with the shortest way. For example, a 100 by 50 menu at (10, 80) meets a part
// spanning 0 to 60.5 across and 70 to 120 down. The candidates are x 10 or 69 and y 80 or 128;
// (69, 80) costs 59 steps and (10, 128) costs 48, so the menu goes below the part.
QPoint StructureMenu::clear_of(const QPoint& at, const QSize& size, const QList<QRectF>& parts, const QRectF& room)
{
    auto clear = [&](const QRectF& r) {
        // An empty room sets no limit; otherwise the whole menu must fit inside it.
        if (!room.isEmpty() && !room.contains(r)) return false;
        return std::none_of(parts.begin(), parts.end(), [&r](const QRectF& p) { return !p.isEmpty() && p.intersects(r); });
    };
    if (clear(QRectF(at, QSizeF(size)))) return at;
    // Beside or under what it meets: each part's right or foot, one edge out.
    QList<double> xs{double(at.x())}, ys{double(at.y())};
    for (const QRectF& p : parts) {
        if (p.isEmpty()) continue;
        // Rounding up keeps the gap at no less than EDGE when a part ends on a fraction, and makes
        // the later cast to int lossless.
        xs << std::ceil(p.right()) + EDGE;
        ys << std::ceil(p.bottom()) + EDGE;
    }
    std::optional<QPoint> best;
    double best_way = 0.0;
    for (const double x : xs)
        for (const double y : ys) {
            // The menu moves only right or down from at, so candidates to the left or above are
            // dropped.
            if (x < at.x() || y < at.y() || !clear(QRectF(QPointF(x, y), QSizeF(size)))) continue;
            const double way = (x - at.x()) + (y - at.y());
            // On equal ways the earlier candidate stays, which keeps the choice stable for the
            // same list of parts.
            if (!best || way < best_way) {
                best = QPoint(int(x), int(y));
                best_way = way;
            }
        }
    return best.value_or(at);
}

QString StructureMenu::words(const QString& text)
{
    QStringList out;
    // Replaces in a copy, since QString::replace changes its object. "iron__ore" becomes "Iron
    // Ore": the empty piece between the two underscores is skipped.
    for (const QString& w : QString(text).replace(u'_', u' ').split(u' ', Qt::SkipEmptyParts)) out << capitalised(w);
    return out.join(u' ');
}

QString StructureMenu::name_of(const Dict& row)
{
    // A label of blanks alone counts as none; the type in words comes next, and a fixed word last,
    // so the name is never empty.
    const QString label = text_of(row, "label").trimmed();
    if (!label.isEmpty()) return label;
    const QString kind = words(text_of(row, "type").trimmed());
    return kind.isEmpty() ? QStringLiteral("Structure") : kind;
}

QString StructureMenu::head_text(const Dict& row)
{
    const QString charter = text_of(row, "charter").trimmed();
    // Only the structure's name is put in capitals; the charter keeps its own spelling.
    const QString name = name_of(row).toUpper();
    return charter.isEmpty() ? name : name + QStringLiteral(" · ") + charter;
}

bool StructureMenu::esc(const QKeyEvent& event)
{
    return event.type() == QEvent::KeyPress && event.key() == Qt::Key_Escape && !event.isAutoRepeat();
}

std::shared_ptr<SurfaceBox> StructureMenu::panel_box()
{
    auto b = Kit::cut_box(Pal::NEW_800, Pal::NEW_LINE, Kit::CARD_CUT);
    b->margins(8, 8);
    return b;
}

StructureMenu::Bar StructureMenu::bar_boxes(const QColor& tint)
{
    const Kit::BarBoxes b = Kit::bar_boxes(tint);
    return {b.background, b.fill};
}

int StructureMenu::hull_percent(const Dict& row)
{
    // The result is not limited to 0 to 100: a hull above hull_max reads over 100, and a negative
    // one below 0. The hull bar limits its own copy.
    const double most = std::max(1.0, number_of(row, "hull_max", 1.0));
    return int(std::floor(100.0 * number_of(row, "hull", 0.0) / most));
}

QString StructureMenu::status_text(const Dict& row, double now)
{
    const QString state = text_of(row, "state");
    QString out = capitalised(state);
    // Whole minutes plus one, so 59 seconds reads 1 min, 60 seconds reads 2, and a time already
    // reached still reads 1 rather than 0.
    if (state == QLatin1String("building"))
        out += QStringLiteral(", ready in %1 min").arg(qint64(std::floor(left_until(row, "ready_at", now) / 60.0)) + 1);
    else
        out += QStringLiteral(", hull %1%").arg(hull_percent(row));
    if (text_of(row, "type") == QLatin1String("outpost"))
        out += QStringLiteral(", vision %1").arg(qint64(number_of(row, "level", 1)));
    return out;
}

QString StructureMenu::protect_text(const Dict& row, double now)
{
    // Cut to whole seconds before the test, so 0.9 seconds gives no line. 3700 seconds reads "1h
    // 01m", and anything from 1 to 59 seconds reads "0h 00m".
    const qint64 left = qint64(std::floor(left_until(row, "protected_until", now)));
    if (left < 1) return QString();
    return QStringLiteral("Protected: %1h %2m").arg(left / 3600).arg((left % 3600) / 60, 2, 10, QLatin1Char('0'));
}

// Lists the goods in the Dict's own order. Materials of 5 under "iron" with 20 scrip give "costs 5
// Iron and 20 Scrip."
QString StructureMenu::repair_effect(const Dict& row)
{
    const Dict repair = row.value(QStringLiteral("repair")).dict();
    const qint64 scrip = repair.value(QStringLiteral("scrip")).to_int();
    QStringList goods;
    const Dict materials = repair.value(QStringLiteral("materials")).dict();
    for (const auto& [key, qty] : materials) goods << QStringLiteral("%1 %2").arg(qty.to_int()).arg(words(key));
    // With no materials the bill is Scrip alone.
    if (goods.isEmpty()) return QStringLiteral("costs %1 Scrip.").arg(scrip);
    return QStringLiteral("costs %1 and %2 Scrip.").arg(goods.join(QStringLiteral(", "))).arg(scrip);
}

QString StructureMenu::pack_effect(const Dict& row)
{
    const Var& share = row.value(QStringLiteral("return_share"));
    // A row without a numeric share gets a sentence that promises no percentage.
    if (!share.is_number()) return QStringLiteral("removes the module; its bill and any stock go to your stash.");
    // The small addition makes up for binary fractions: 0.29 * 100 comes out just below 29 and
    // would otherwise be cut to 28.
    const int now_pct = int(std::floor(share.to_float() * 100.0 + 0.0001));
    const int peak = int(std::lround(number_of(row, "return_peak", 0.8) * 100.0));
    return QStringLiteral("removes it; it returns %1% of its bill (%2%3% at full hull), and any stock comes back whole, to your stash.")
        .arg(now_pct)
        .arg(row.value(QStringLiteral("captured")).to_bool() ? QStringLiteral("captured, ") : QString())
        .arg(peak);
}

Array StructureMenu::jumps_from(const Dict& row, const Var& jumps)
{
    Array out;
    const QString type = text_of(row, "type");
    // Only an online post or outpost can send ships, so other rows leave with an empty list.
    if ((type != QLatin1String("post") && type != QLatin1String("outpost")) || text_of(row, "state") != QLatin1String("online"))
        return out;
    const QString id = text_of(row, "id");
    const QString layer = text_of(row, "layer");
    const QPoint cell = cell_of(row.value(QStringLiteral("cell")));
    for (const Var& p : jumps.array()) {
        if (!p.is_dict()) continue;
        const Dict& point = p.dict();
        // The structure itself may be among the points. The sector test below applies only to
        // points that carry a cell; one without is kept.
        if (text_of(point, "id") == id) continue;
        // A point in our own sector is no jump.
        if (point.contains(QStringLiteral("cell")) && text_of(point, "layer") == layer &&
            cell_of(point.value(QStringLiteral("cell"))) == cell)
            continue;
        out.append(p);
    }
    return out;
}

bool StructureMenu::vision_open(const Dict& row, double now)
{
    // A missing level counts as 1 and a missing vision_max as 5. An upgrade_at still ahead means
    // an upgrade is running and closes the offer.
    return text_of(row, "type") == QLatin1String("outpost") && text_of(row, "state") == QLatin1String("online") &&
           number_of(row, "level", 1) < number_of(row, "vision_max", 5) && left_until(row, "upgrade_at", now) <= 0.0;
}

// ---------------------------------------------------------------- the popup

QString StructureMenu::_stamp_of(const Dict& row, const Var& jumps) const
{
    // Any change in the row or the jump points changes this text. The clock is not part of it, so
    // the passing of time alone causes no rebuild.
    return engine::json::write_text(Var(Array{Var(row), jumps}));
}

void StructureMenu::open(const Dict& row, const Var& jumps, double top)
{
    // Unlike refresh, this builds even when the data equal the last build. The id and top are
    // stored first because _place reads top_, and refresh later reuses the same top.
    structure_id_ = text_of(row, "id");
    stamp_.clear();
    top_ = top;
    _build(row, jumps);
    // Shown at its place in the HUD's stack, which the HUD keeps.
    show();
    _place();
}

void StructureMenu::refresh(const Dict& row, const Var& jumps)
{
    // An equal stamp leaves the widgets alone, so a button is not replaced under the pointer by an
    // update that changes nothing.
    if (_stamp_of(row, jumps) == stamp_) return;
    _build(row, jumps);
    _place();
}

void StructureMenu::close_menu()
{
    // Visibility is read before hide, so closing an already hidden menu emits nothing. The signal
    // goes last, when structure_id_ is already empty for its receivers.
    const bool was = isVisible();
    hide();
    structure_id_.clear();
    stamp_.clear();
    if (was) Q_EMIT closed();
}

void StructureMenu::_place()
{
    // Rows added to a shown menu show at once, so that its size counts them.
    for (int i = 0; i < column_->count(); ++i)
        if (QWidget* w = column_->itemAt(i)->widget())
            if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
    // Applies pending layout changes now, so the size hints below count the new rows instead of
    // the old ones.
    if (QLayout* l = layout()) l->activate();
    // The least size: the least width, and the height the wrapped lines take at that width.
    const int w = std::max(PANEL_W, minimumSizeHint().width());
    const int h = std::max(minimumSizeHint().height(), hasHeightForWidth() ? heightForWidth(w) : sizeHint().height());
    // Must come before the corner is sought, since both anchor_at and clear_of work from size().
    resize(w, h);
    const Kit::Rects r = Kit::layout();
    QHash<QString, QRectF> rects = r.rects;
    rects.insert(QStringLiteral("view"), r.view);
    QPoint at = anchor_at(rects, top_, size());
    // The clearance is asked for at each placing, so it reflects where the HUD parts are now.
    // Without the callback the anchored corner stands.
    if (clearance_) {
        const Clearance c = clearance_();
        at = clear_of(at, size(), c.parts, c.room);
    }
    move(at);
}

void StructureMenu::_act(const Dict& op)
{
    // The request goes out before the menu closes, so receivers can still read structure_id()
    // while handling it.
    Q_EMIT order_asked(op);
    close_menu();
}

void StructureMenu::_clear()
{
    // takeAt passes ownership of the item to this loop, which therefore deletes it. Deleting a
    // layout item does not delete its widget, so that is handled apart.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once because deleteLater acts only when control returns to the event loop.
            // The delay matters: a receiver of order_asked may cause a rebuild while the pressed
            // button is still handling its click.
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            while (QLayoutItem* sub = inner->takeAt(0)) {
                if (QWidget* w = sub->widget()) {
                    w->hide();
                    w->deleteLater();
                }
                delete sub;
            }
        }
        delete item;
    }
}

void StructureMenu::_build(const Dict& row, const Var& jumps)
{
    ++builds_;
    // Set from the same data the rows are built from, so the next refresh compares against what is
    // on show.
    stamp_ = _stamp_of(row, jumps);
    _clear();
    // Read once, so that the status, the protection line and the Vision offer agree on the time.
    const double now = Kit::server_time();
    const QString id = text_of(row, "id");
    const QString state = text_of(row, "state");
    const QString name = name_of(row);
    // Offline outranks the relation, and the tint colours both the title and the hull bar.
    const QColor tint = state == QLatin1String("offline") ? Pal::INK_400 : Pal::relation(text_of(row, "relation"));

    // Head: picture, name and charter, close.
    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("Head"));
    auto* h = new QHBoxLayout(head);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    const QImage picture = Art::structure(text_of(row, "type"));
    // Without a picture no empty space is kept; the title moves to the left edge.
    if (!picture.isNull()) {
        auto* pic = new QLabel(head);
        pic->setObjectName(QStringLiteral("Picture"));
        pic->setFixedSize(PICTURE_PX, PICTURE_PX);
        pic->setPixmap(QPixmap::fromImage(picture.scaled(PICTURE_PX, PICTURE_PX, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        pic->setAlignment(Qt::AlignCenter);
        h->addWidget(pic);
    }
    auto* title = new ElideLabel(head_text(row), head);
    title->setObjectName(QStringLiteral("Title"));
    title->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, true)));
    CharterCards::tone(title, tint);
    title->setToolTip(Kit::tip(name, QStringLiteral("owned by the %1 charter.").arg(text_of(row, "charter").trimmed())));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    h->addWidget(title, 1);
    TipButton* shut = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this menu."), QStringLiteral("Esc")),
                                  QStringLiteral("quiet"), head, QStringLiteral("x"));
    shut->setObjectName(QStringLiteral("Close"));
    // The buttons take no keyboard focus, so clicking one leaves it where it was.
    shut->setFocusPolicy(Qt::NoFocus);
    shut->setMinimumSize(CLOSE_PX, CLOSE_PX);
    connect(shut, &QAbstractButton::clicked, this, [this] { close_menu(); });
    h->addWidget(shut);
    column_->addWidget(head);

    line(column_, status_text(row, now), Pal::INK_200, QStringLiteral("Status"));
    const QString guard = protect_text(row, now);
    if (!guard.isEmpty()) line(column_, guard, Pal::MOSS, QStringLiteral("Protected"));

    // The hull bar: the fill's share of the row is the hull percent.
    auto* bar = new KitPanel(this);
    bar->setObjectName(QStringLiteral("HullBar"));
    const Bar boxes = bar_boxes(tint);
    bar->set_box(boxes.background);
    bar->setFixedHeight(BAR_H);
    bar->setToolTip(Kit::tip(QStringLiteral("Hull"), QStringLiteral("%1%").arg(hull_percent(row))));
    // The tooltip shows the raw percent, but the fill must not run past the bar or get a negative
    // width.
    const int pct = std::clamp(hull_percent(row), 0, 100);
    // The width is read at each paint, so the fill follows a resize: 40% of a 250 pixel bar draws
    // 100 pixels. Capturing fill by value shares its ownership, which keeps the box alive after
    // _build returns.
    bar->over = [bar, fill = boxes.fill, pct](QPainter& p) {
        if (pct > 0) fill->draw(p, QRectF(0, 0, bar->width() * pct / 100.0, bar->height()));
    };
    column_->addWidget(bar);

    // Adds one button that sends op when clicked. The click handler holds its own copy of op,
    // because the Dict passed in is gone by the time anyone presses.
    auto action = [this](const QString& text, const QString& tip, const QString& kind, const QString& name,
                         const Dict& op) {
        TipButton* a = Kit::button(text, tip, kind, this);
        a->setObjectName(name);
        a->setFocusPolicy(Qt::NoFocus);
        if (Kit::phone()) a->setMinimumHeight(int(Kit::TAP_PX));
        connect(a, &QAbstractButton::clicked, this, [this, op] { _act(op); });
        column_->addWidget(a);
        return a;
    };

    // Another charter's structure gets Attack, an offline note or nothing, and the return below
    // keeps the owner's actions away from it.
    if (!row.value(QStringLiteral("mine")).to_bool()) {
        if (!guard.isEmpty()) {
            // Nothing can be done to it while it is protected.
        } else if (state != QLatin1String("offline")) {
            action(QStringLiteral("Attack"),
                   Kit::tip(QStringLiteral("Attack"),
                            QStringLiteral("lock and fire on this %1; its charter's structures will fire back.").arg(name)),
                   QStringLiteral("danger"), QStringLiteral("Attack"), Dict{{"op", "attack"}, {"target", QStringLiteral("s:") + id}});
        } else {
            line(column_, QStringLiteral("Offline."), Pal::INK_300, QStringLiteral("Offline"));
        }
        return;
    }

    // The Scrip part of the bill decides: with none, no Repair button appears even if materials
    // are listed.
    if (row.value(QStringLiteral("repair")).dict().value(QStringLiteral("scrip")).to_int() > 0)
        action(QStringLiteral("Repair"), Kit::tip(QStringLiteral("Repair"), repair_effect(row)), QStringLiteral("quiet"),
               QStringLiteral("Repair"), Dict{{"op", "structure_repair"}, {"id", id}});
    // One button for each point, in the order given. The request names this structure as from and
    // the point as to.
    for (const Var& p : jumps_from(row, jumps))
        action(QStringLiteral("Jump: %1").arg(p.get_text(QStringLiteral("label"))),
               Kit::tip(QStringLiteral("Jump"),
                        QStringLiteral("ships in this sector jump there, are protected for a short time on arrival, and wait before they jump again.")),
               QStringLiteral("quiet"), QStringLiteral("Jump"),
               Dict{{"op", "structure_jump"}, {"from", id}, {"to", p.get(QStringLiteral("id")).to_text()}});
    // The button names the level to be reached: an outpost at level 2 offers "Vision 3".
    if (vision_open(row, now))
        action(QStringLiteral("Vision %1").arg(qint64(number_of(row, "level", 1)) + 1),
               Kit::tip(QStringLiteral("Vision"), QStringLiteral("raises the outpost's vision radius by one sector; the upgrade takes time.")),
               QStringLiteral("quiet"), QStringLiteral("Vision"), Dict{{"op", "structure_upgrade"}, {"id", id}});
    // Offered for our own structure in every state, and placed last, below the other actions.
    action(QStringLiteral("Pack up"), Kit::tip(QStringLiteral("Pack up"), pack_effect(row)), QStringLiteral("danger"),
           QStringLiteral("PackUp"), Dict{{"op", "structure_pack"}, {"id", id}});
}

// Presses on the menu stay on it: none reaches the map below.
void StructureMenu::mousePressEvent(QMouseEvent* event) { event->accept(); }
void StructureMenu::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
// Qt delivers the second press of a double click here instead of to mousePressEvent, so it has to
// be accepted separately.
void StructureMenu::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
