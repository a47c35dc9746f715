/*
 * Builds a column of selectable rows from a list of items and keeps one of them, at most, picked.
 * set_items() turns entries into rows keyed by id, and select() repaints them all to match
 * _picked. A click selects its row first and then calls _on_pick, while select() called from code
 * does not notify anyone. Replaced rows and footers are hidden and detached at once but deleted
 * later, so a click handler may rebuild the list it was called from.
 */
#include "kit/kit_side_nav.h"

#include "engine/frame_loop.h"
#include "kit/elide_label.h"
#include "kit/kit_ruler.h"
#include "kit/side_nav_row.h"
#include "kit/tip_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Deletion waits because the widget may be the sender of the signal now being handled. The guard
// covers a widget that something else deletes in the meantime.
void free_later(QWidget* w)
{
    QPointer<QWidget> guard(w);
    engine::defer([guard] { delete guard.data(); });
}

}  // namespace

KitSideNav::KitSideNav(QWidget* parent) : QWidget(parent)
{
    setObjectName("SideNav");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* column = KitBoxes::column(this, 6);

    // The title wears the column head's font and colour and clips with an ellipsis.
    TipLabel* head = Kit::column_head(QString());
    _title = new ElideLabel();
    _title->setObjectName("NavTitle");
    _title->setFont(head->font());
    _title->setPalette(head->palette());
    _title->setProperty("kit_px", head->property("kit_px"));
    delete head;
    column->addWidget(_title);

    _scroll = new QScrollArea();
    _scroll->setObjectName("NavScroll");
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    _list = new QWidget();
    _list->setObjectName("NavList");
    _list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _list_box = KitBoxes::column(_list, 3);
    // The stretch stays last and keeps the rows at the top; set_items() inserts each row just
    // before it.
    _list_box->addStretch(1);
    _scroll->setWidget(_list);
    // Rows sit on the sheet's surface: setWidget turns filling on, and the viewport fills by default.
    _list->setAutoFillBackground(false);
    _scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(_scroll, 1);

    _footer = new QWidget();
    KitBoxes::column(_footer, 6, {}, "NavFooter");
    _footer->hide();
    column->addWidget(_footer);
}

KitSideNav* KitSideNav::make(const QString& title, const engine::Array& items,
                             std::function<void(const QString&)> on_pick, int width)
{
    auto* nav = new KitSideNav();
    nav->_title->setText(title);
    nav->_title->setToolTip(title);
    nav->_title->setVisible(!title.isEmpty());
    nav->setMinimumWidth(width);
    nav->_on_pick = std::move(on_pick);
    // Filled last, though the order is not critical for _on_pick: building the rows selects
    // without calling it.
    nav->set_items(items);
    return nav;
}

SideNavRow* KitSideNav::make_row(const engine::Dict& item)
{
    const QString id = item.get_text("id");
    // An item without a label shows its id, and one without a tip gets a tip made from the label.
    const QString label = item.get_text("label", id);
    const QString tip = item.contains("tip") ? item.get_text("tip") : Kit::tip(label, "shows this section.");
    auto* r = new SideNavRow();
    r->setObjectName(QStringLiteral("Item_") + id);
    r->setText(label);
    r->setToolTip(tip);
    r->setProperty("kit_kind", QStringLiteral("quiet"));
    r->variation = QStringLiteral("QuietButton");
    r->set_icon_tints(Pal::NEW_MID, Pal::PEARL);
    r->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    r->setFocusPolicy(Qt::StrongFocus);
    r->setEnabled(!item.get_bool("disabled", false));
    if (Kit::phone()) r->setMinimumHeight(int(Kit::TAP_PX));
    Kit::press_motion(r);
    r->set_count(item.get_text("count"));
    // The row's box holds the right margin read when it was painted, so a change of room needs a
    // repaint. key() gives an empty string for a row not yet in _rows; the isEmpty() test keeps
    // that from matching an empty _picked.
    connect(r, &SideNavRow::room_changed, this, [this, r] { paint_row(r, _rows.key(r) == _picked && !_picked.isEmpty()); });
    connect(r, &QAbstractButton::clicked, this, [this, id] {
        // The new pick is already in place when the callback runs, so selected() returns it there.
        select(id);
        if (_on_pick) _on_pick(id);
    });
    return r;
}

// Replaces all rows but carries the pick and the keyboard focus over by id, when the new items
// still have it.
void KitSideNav::set_items(const engine::Array& items)
{
    QString focused;
    if (window() && window()->isVisible()) {
        for (auto it = _rows.cbegin(); it != _rows.cend(); ++it) {
            // Noted before the old rows are hidden, as hiding a row takes its focus away.
            if (it.value()->hasFocus()) focused = it.key();
        }
    }
    for (SideNavRow* r : std::as_const(_rows)) {
        _list_box->removeWidget(r);
        r->hide();
        r->setParent(nullptr);
        free_later(r);
    }
    _rows.clear();
    _order.clear();

    _items = items;
    for (const engine::Var& entry : items) {
        if (!entry.is_dict()) continue;
        const QString id = entry.get_text("id");
        // Ids must be present and unique: for a, b, a the second a is skipped and the first keeps
        // its row.
        if (id.isEmpty() || _rows.contains(id)) continue;
        SideNavRow* r = make_row(entry.dict());
        _list_box->insertWidget(_list_box->count() - 1, r);
        // Shown now, not when the layout gets to it, so that it can take the focus back.
        if (_list->isVisible()) r->show();
        _rows.insert(id, r);
        _order.append(id);
    }
    // Paints the new rows, and clears the pick if its id has gone.
    select(_picked);
    if (!focused.isEmpty()) {
        if (SideNavRow* r = _rows.value(focused)) r->setFocus(Qt::OtherFocusReason);
    }
}

// An unknown id leaves nothing picked.
void KitSideNav::select(const QString& id)
{
    _picked = _rows.contains(id) ? id : QString();
    for (auto it = _rows.cbegin(); it != _rows.cend(); ++it) paint_row(it.value(), it.key() == _picked && !_picked.isEmpty());
}

void KitSideNav::paint_row(SideNavRow* row, bool picked)
{
    if (!row) return;
    const double right = row->right_margin();
    auto style = [right](const QColor& fill, const QColor& edge) {
        auto b = Kit::surface(fill, edge, Kit::CHIP_RADIUS);
        b->set_content_margins(QMarginsF(ROW_PAD_H, ROW_PAD_V, right, ROW_PAD_V));
        return b;
    };
    const QColor solid = Pal::NEW_700, clear = Pal::NEW_700.alpha(0.0), line = Pal::NEW_LINE_2;
    if (picked) {
        // A picked row looks the same in these four states, so pointing at it or pressing it
        // changes nothing.
        for (const char* s : {"normal", "hover", "pressed", "hover_pressed"}) row->set_box(s, style(solid, line));
    } else {
        row->set_box("normal", style(clear, clear));
        for (const char* s : {"hover", "pressed", "hover_pressed"}) row->set_box(s, style(Pal::NEW_700.alpha(0.55), clear));
    }
    row->set_box("disabled", style(clear, clear));
    const QColor rest = picked ? QColor(Pal::NEW_TEXT) : QColor(Pal::NEW_MID);
    row->set_text_colour("normal", rest);
    row->set_text_colour("focus", rest);
    for (const char* s : {"hover", "pressed", "hover_pressed"}) row->set_text_colour(s, Pal::NEW_TEXT);
    row->set_text_colour("disabled", Pal::NEW_DIM.alpha(0.6));
    if (QLabel* count = row->count_label()) {
        QPalette pal = count->palette();
        pal.setColor(QPalette::WindowText, picked ? QColor(Pal::NEW_MID) : QColor(Pal::NEW_DIM));
        count->setPalette(pal);
    }
    row->update();
}

// Swaps the footer's content; a null node empties and hides the footer. The node passed in may be
// the one already there.
void KitSideNav::set_footer(QWidget* node)
{
    QLayout* foot = _footer->layout();
    while (QLayoutItem* item = foot->takeAt(0)) {
        // Taking an item out of a layout does not touch its widget, so the widget is released
        // separately, except for a node about to be put back.
        if (QWidget* w = item->widget(); w && w != node) {
            w->hide();
            w->setParent(nullptr);
            free_later(w);
        }
        delete item;
    }
    if (!node) {
        _footer->hide();
        return;
    }
    Kit::rule(_footer);
    node->setParent(nullptr);
    foot->addWidget(node);
    // Changing a widget's parent hides it, so the node has to be shown again.
    node->show();
    _footer->show();
}
