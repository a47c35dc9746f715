/*
 * Shows one spare module as a focusable button that can be dragged out and can receive a fitted
 * module. Its boxes are rebuilt when the picked mark changes, while the dimming is applied at
 * paint time. A drag out calls drag_began and then FitDrag with the STASH key; a drop in must
 * carry the FITTED key and pass unfit_accepts before unfit gets its id. The callbacks are
 * optional, and without unfit_accepts every drop is refused.
 */
#include "fitting/stash_cell.h"

#include "fitting/fit_drag.h"
#include "fitting/fitting_tiles.h"
#include "fitting/well_rules.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

using engine::Dict;

StashCell::StashCell(const Dict& item, const QString& token, QWidget* parent)
    : ItemTip::Cell(parent), item_(item), token_(token)
{
    setObjectName(QStringLiteral("StashCell"));
    setProperty("token", token);
    setProperty("touch_drags", true);
    setFixedSize(int(CELL), int(CELL));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    fields.item = item;
    picture_ = FittingTiles::picture(item);
    ItemTip::size_badge(this, item);
    FittingTiles::place_notches(this, item.get_text(QStringLiteral("grade"), QStringLiteral("Common")));
    _looks();
}

QString StashCell::item_id() const { return WellRules::id_text(item_.value(QStringLiteral("id"))); }

void StashCell::set_picked(bool on)
{
    picked_ = on;
    _looks();
}

void StashCell::set_too_big(bool on)
{
    // A repaint is enough here, because paintEvent() reads the flag itself; the picked mark is
    // built into the boxes and needs _looks().
    too_big_ = on;
    update();
}

void StashCell::_looks()
{
    for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled"})
        set_box(QString::fromLatin1(s), FittingTiles::cell_style(item_, picked_, QString::fromLatin1(s)));
    update();
}

void StashCell::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The opacity is set before anything is drawn, so the box, the picture and the focus ring fade
    // together.
    if (too_big_) p.setOpacity(0.45);
    if (BoxRef b = box(state())) b->draw(p, rect());
    FittingTiles::draw_picture(p, rect(), picture_);
    if (hasFocus()) {
        if (BoxRef f = box(QStringLiteral("focus"))) f->draw(p, rect());
    }
    Q_UNUSED(event);
}

void StashCell::mousePressEvent(QMouseEvent* event)
{
    // Set for any mouse button, and before the base class handles the press, so whatever that
    // triggers already reads the right source. keyPressEvent() clears it in the same order.
    pointer_press_ = true;
    if (event->button() == Qt::LeftButton) {
        pressing_ = true;
        press_at_ = event->position().toPoint();
    }
    ItemTip::Cell::mousePressEvent(event);
}

void StashCell::mouseMoveEvent(QMouseEvent* event)
{
    if (pressing_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - press_at_).manhattanLength() >= QApplication::startDragDistance()) {
        // Ending the press first means one press starts at most one drag. drag_began runs before
        // FitDrag::start, so the owner can prepare while no drag is under way yet.
        pressing_ = false;
        setDown(false);
        if (drag_began) drag_began();
        FitDrag::start(this, QString::fromLatin1(FitDrag::STASH), item_id(), picture_);
        return;
    }
    ItemTip::Cell::mouseMoveEvent(event);
}

void StashCell::keyPressEvent(QKeyEvent* event)
{
    pointer_press_ = false;
    ItemTip::Cell::keyPressEvent(event);
}

bool StashCell::_takes(const QMimeData* data, QString* id) const
{
    const auto payload = FitDrag::read(data);
    if (!payload || payload->key != QLatin1String(FitDrag::FITTED)) return false;
    if (!unfit_accepts || !unfit_accepts(payload->id)) return false;
    if (id) *id = payload->id;
    return true;
}

void StashCell::dragEnterEvent(QDragEnterEvent* event)
{
    if (_takes(event->mimeData(), nullptr)) event->acceptProposedAction();
    else event->ignore();
}

void StashCell::dragMoveEvent(QDragMoveEvent* event)
{
    if (_takes(event->mimeData(), nullptr)) event->acceptProposedAction();
    else event->ignore();
}

void StashCell::dropEvent(QDropEvent* event)
{
    QString id;
    // The payload is judged again at the drop, which also fetches the id that the enter and move
    // handlers do not ask for.
    if (!_takes(event->mimeData(), &id)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (unfit) unfit(id);
}
