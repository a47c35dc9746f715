/*
 * Builds one slot button whose look and mouse behaviour depend on whether it holds a module, which
 * is fixed at construction. A change of marks rebuilds the background boxes through _looks(), and
 * painting lays the module's picture over what the base button drew. A left press followed by a
 * long enough move hands the module's id to FitDrag, while the three drop handlers share _takes()
 * to judge a dragged stash module.
 */
#include "fitting/slot_well.h"

#include "art/art.h"
#include "art/item_tip.h"
#include "fitting/fitting_tiles.h"
#include "fitting/well_rules.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_label.h"

#include <QApplication>
#include <QMimeData>

#include <cmath>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

using engine::Dict;

SlotWell::SlotWell(const QString& key, const Dict& module, QWidget* parent) : TipButton(parent), key_(key), module_(module)
{
    setObjectName(QStringLiteral("Well_") + key);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    setFixedHeight(int(FittingTiles::TILE));
    if (empty()) {
        setProperty("empty_well", true);
        setText(WellRules::slot_title(key));
        set_px(Pal::LABEL_PX);
        // The advance is rounded up so a fractional width does not clip the title. This is a
        // minimum, not a fixed width: a long title widens the well, while a short one still gets
        // TILE.
        const int w = int(std::ceil(QFontMetricsF(draw_font()).horizontalAdvance(text()) + FittingTiles::WELL_PAD));
        setMinimumWidth(std::max(int(FittingTiles::TILE), w));
    } else {
        // The module's tile: its picture, its size badge and its grade's notches.
        setProperty("touch_drags", true);
        picture_ = FittingTiles::picture(module_);
        setFixedWidth(int(FittingTiles::TILE));
        ItemTip::size_badge(this, module_);
        FittingTiles::place_notches(this, module_.get_text(QStringLiteral("grade"), QStringLiteral("Common")));
    }
    _looks();
}

QString SlotWell::module_id() const { return WellRules::id_text(module_.value(QStringLiteral("id"))); }

void SlotWell::set_marks(bool glow, bool picked)
{
    glow_ = glow;
    picked_ = picked;
    _looks();
}

void SlotWell::_looks()
{
    // picked_ outranks glow_, so a well with both marks is edged PEARL. Hover changes the edge
    // only when neither mark is set, so a marked well keeps its colour under the pointer.
    const QColor edge = picked_ ? QColor(Pal::PEARL) : glow_ ? QColor(Pal::SEA) : QColor(Pal::NEW_LINE);
    const QColor hover = picked_ ? QColor(Pal::PEARL) : glow_ ? QColor(Pal::SEA) : QColor(Pal::NEW_LINE_2);
    if (empty()) {
        for (const char* s : {"normal", "pressed", "disabled", "focus"}) set_box(s, FittingTiles::well_box(edge));
        set_box("hover", FittingTiles::well_box(hover));
        set_box("hover_pressed", FittingTiles::well_box(hover));
        set_text_colour("normal", Pal::NEW_DIM);
        set_text_colour("hover", Pal::NEW_TEXT);
    } else {
        const QString faction = module_.get_text(QStringLiteral("faction"));
        const QString grade = module_.get_text(QStringLiteral("grade"), QStringLiteral("Common"));
        for (const char* s : {"normal", "pressed", "disabled", "focus"})
            set_box(s, FittingTiles::module_tile(faction, edge, Pal::NEW_800, grade));
        set_box("hover", FittingTiles::module_tile(faction, hover, Pal::NEW_800, grade));
        set_box("hover_pressed", FittingTiles::module_tile(faction, hover, Pal::NEW_800, grade));
    }
    update();
}

void SlotWell::paintEvent(QPaintEvent* event)
{
    TipButton::paintEvent(event);
    if (picture_.isNull()) return;
    QPainter p(this);
    FittingTiles::draw_picture(p, rect(), picture_);
}

void SlotWell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        press_at_ = event->position().toPoint();
        pressing_ = true;
    }
    TipButton::mousePressEvent(event);
}

void SlotWell::mouseMoveEvent(QMouseEvent* event)
{
    // pressing_ is not cleared on release, so the button test is what stops a later plain move
    // from starting a drag. With a start distance of 10, moving 6 across and 4 down is enough.
    if (pressing_ && !empty() && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - press_at_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag starts so that further moves cannot start a second one;
        // setDown(false) keeps the button from staying drawn as pressed.
        pressing_ = false;
        setDown(false);
        FitDrag::start(this, QString::fromLatin1(FitDrag::FITTED), module_id(), picture_);
        return;
    }
    TipButton::mouseMoveEvent(event);
}

// Refuses when there is no readable payload, when it is not keyed STASH, or when accepts is unset.
// id may be null and is written only on success.
bool SlotWell::_takes(const QMimeData* data, QString* id) const
{
    const auto payload = FitDrag::read(data);
    if (!payload || payload->key != QLatin1String(FitDrag::STASH)) return false;
    if (!accepts || !accepts(payload->id)) return false;
    if (id) *id = payload->id;
    return true;
}

void SlotWell::dragEnterEvent(QDragEnterEvent* event)
{
    if (_takes(event->mimeData(), nullptr)) event->acceptProposedAction();
    else event->ignore();
}

void SlotWell::dragMoveEvent(QDragMoveEvent* event)
{
    if (_takes(event->mimeData(), nullptr)) event->acceptProposedAction();
    else event->ignore();
}

void SlotWell::dropEvent(QDropEvent* event)
{
    QString id;
    if (!_takes(event->mimeData(), &id)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (dropped) dropped(id);
}
