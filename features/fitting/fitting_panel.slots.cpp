/*
 * Builds the tray of wells for the current ship, the tips and notes about modules, and the
 * handling of presses and drops. _build_slots makes the wells through _well, measures each group,
 * lets TrayShape choose columns for the width from _tray_room, and lists modules without a well in
 * a row below. The pick is shared state: _picked holds an id and _picked_fitted tells whether it
 * sits on the ship or in the stash. Nothing here changes the ship; fits and removals go out as
 * signals with ids. Code that changes the pick also sets the preview and clears _stamp.
 */
#include "fitting/fitting_panel.h"

#include "fitting/fitting_stage.h"
#include "fitting/fitting_tiles.h"
#include "fitting/grid_meter.h"
#include "fitting/head_rules.h"
#include "fitting/slot_well.h"
#include "fitting/stash_cell.h"
#include "fitting/tray_shape.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A value that is not a number, or is NaN or infinite, gives the fallback, so the sums and texts
// built on it stay finite.
double num(const Var& v, double fallback)
{
    if (!v.is_number()) return fallback;
    const double x = v.to_float();
    return std::isfinite(x) ? x : fallback;
}

// Clamps in 64 bits before narrowing to int, so a huge id becomes 99 instead of wrapping. A row
// that is not a dict counts as class 0. The result counts from zero; the texts add 1.
int class_of(const Var& row) { return int(std::clamp<qint64>(row.is_dict() ? row.get(QStringLiteral("class_id")).to_int(0) : 0, 0, 99)); }

}  // namespace

// ---------------------------------------------------------------- module and well texts

double FittingPanel::free_power(const Var& ship)
{
    if (!ship.is_dict()) return 0.0;
    const Dict stats = ship.get_dict(QStringLiteral("stats"));
    // Each key is looked up in the stats first, then on the ship itself, then taken as 0, so one
    // figure can come from stats and the other from the ship.
    auto read = [&](const QString& key) {
        return num(stats.value(key), num(ship.get(key), 0.0));
    };
    // The result is not clamped: a grid_max of 10 with 12 in use gives -2.
    return read(QStringLiteral("grid_max")) - read(QStringLiteral("grid"));
}

// Chooses among three forms. Without a reply it gives the power free now; a reply with a grid dict
// gives use and pool after the fit; other replies are compared with the ship's present use.
QString FittingPanel::power_words(const Dict& item, const Var& ship, const Dict& reply)
{
    Q_UNUSED(item);
    const double free = free_power(ship);
    if (reply.empty()) return QStringLiteral(", %1 power free").arg(GridMeter::number(free));
    const Var& grid = reply.value(QStringLiteral("grid"));
    if (grid.is_dict()) {
        // The pool after the fit wins over the plain pool, so a module that changes the pool
        // itself is shown against the new one.
        const double pool = num(grid.get(QStringLiteral("after_pool")), num(grid.get(QStringLiteral("pool")), 0.0));
        return QStringLiteral(", grid %1 of %2 after")
            .arg(GridMeter::number(num(grid.get(QStringLiteral("after_used")), 0.0)), GridMeter::number(pool));
    }
    const Dict stats = ship.is_dict() ? ship.get_dict(QStringLiteral("stats")) : Dict();
    // The present use is also the fallback for the use after the fit, so a reply without that
    // figure counts as no change.
    const double now = num(stats.value(QStringLiteral("grid")), num(ship.is_dict() ? ship.get(QStringLiteral("grid")) : Var(), 0.0));
    const double after = num(reply.get_dict(QStringLiteral("after")).value(QStringLiteral("grid")), now);
    const double change = after - now;
    // Changes below 0.005 count as none. With 6 of 10 in use and 8.5 after, the change is 2.5 and
    // the free power is 4 - 2.5 = 1.5; this branch takes the pool as unchanged.
    if (std::abs(change) >= 0.005)
        return QStringLiteral(", power %1, %2 free").arg(GridMeter::number(change, true), GridMeter::number(free - change));
    return QStringLiteral(", %1 power free").arg(GridMeter::number(free));
}

// Callers read an empty text as not refused. A note without a refusal dict counts as well, so any
// such note brings the "!" text and the warning tone.
QString FittingPanel::_refusal(const Dict& item) const
{
    // A module's refusal comes with its preview reply: the refusal's sentence, else the note.
    const Dict reply = _fp->_echo_of(WellRules::id_text(item.value(QStringLiteral("id"))));
    const Var& refusal = reply.value(QStringLiteral("refusal"));
    return refusal.is_dict() ? refusal.get_text(QStringLiteral("text")) : reply.get_text(QStringLiteral("note"));
}

// Both classes are raised by 1 for display: class_id 2 on a hull with class_id 1 reads "class 3
// (too big for your class 2 hull)". A fitted module gets no power words or refusal, since both
// tell what fitting it would do.
QString FittingPanel::module_need(const Dict& item, bool fitted) const
{
    const Dict ship = _ship();
    const int mine = class_of(item) + 1, hull = class_of(ship) + 1;
    QString need = QStringLiteral("class %1").arg(mine);
    if (mine > hull) need += QStringLiteral(" (too big for your class %1 hull)").arg(hull);
    if (!fitted) {
        need += power_words(item, ship, _fp->_echo_of(WellRules::id_text(item.value(QStringLiteral("id")))));
        const QString refused = _refusal(item);
        if (!refused.isEmpty()) need += QStringLiteral("; ! ") + refused;
    }
    return need;
}

// Puts the item's own non-blank lines first and the need text last, all joined by semicolons.
QString FittingPanel::module_tip(const Dict& item, bool fitted) const
{
    QStringList parts;
    for (const Var& line : item.get_array(QStringLiteral("lines")))
        if (line.is_text() && !line.text().trimmed().isEmpty()) parts << line.text();
    parts << module_need(item, fitted);
    return Kit::tip(item.get_text(QStringLiteral("name"), QStringLiteral("Module")), parts.join(QStringLiteral("; ")));
}

QString FittingPanel::slot_tip(const QString& key) const
{
    const Dict ship = _ship();
    const Dict layout = WellRules::layout_of(ship);
    QString effect = QStringLiteral("empty; takes %1; class %2 or smaller, %3 power free; click to show the stash modules for it")
                         .arg(WellRules::well_kinds(key, layout))
                         .arg(class_of(ship) + 1)
                         .arg(GridMeter::number(free_power(ship)));
    // Only a stash pick adds to the tip: its home well shows the refusal, if there is one, and
    // other wells say where the module goes instead.
    if (!_picked.isEmpty() && !_picked_fitted) {
        const Dict picked = _find_stash(_picked);
        // The picked id can outlive its item in the snapshot, so the lookup may come back empty;
        // the tip then stays general.
        if (!picked.empty()) {
            const QString home = _home(picked, layout);
            if (home == key) {
                const QString refused = _refusal(picked);
                if (!refused.isEmpty()) effect += QStringLiteral("; ! ") + refused;
            } else {
                // Both texts go in with one arg call, so a "%2" inside a module's name is not
                // taken for a placeholder.
                effect += QStringLiteral("; %1 goes in a %2 well")
                              .arg(picked.get_text(QStringLiteral("name"), QStringLiteral("that module")), WellRules::slot_title(home));
            }
        }
    }
    return Kit::tip(QStringLiteral("%1 well").arg(WellRules::slot_title(key)), effect);
}

// The glow, the drop test, the well tip and the peek all ask here, so they agree on one well for a
// module. With a second rule elsewhere, a well could glow and still turn the drop away.
QString FittingPanel::_home(const Dict& item, const Dict& layout) const
{
    // A preview reply naming a well of the layout overrules the rule; without one the rule holds.
    const QString slot = _fp->_echo_of(WellRules::id_text(item.value(QStringLiteral("id")))).get_text(QStringLiteral("slot"));
    if (!slot.isEmpty() && layout.contains(slot)) return slot;
    return WellRules::well_of(item, layout);
}

// ---------------------------------------------------------------- the tray

double FittingPanel::_tray_room() const
{
    double room = _inner_w();
    if (_wide && !_phone_panes) room -= STACK_GAP + STATS_W;
    // Takes off the scroll bar's preferred width whether or not the bar is showing, so this term
    // does not vary as the bar comes and goes.
    room -= _page_scroll->verticalScrollBar()->sizeHint().width();
    room -= 2 * FittingStage::PAD + 2 * FittingStage::TRAY_PAD + _stage->tray_side_inset();
    // Never less than one tile, so the shape search gets a usable width even when the deductions
    // exceed the panel.
    return std::max(TILE, room);
}

SlotWell* FittingPanel::_well(const QString& key, const Dict& module, bool glow)
{
    // The well has no parent yet. _build_slots places it in a block, which then owns it and takes
    // it along when the grid is emptied.
    auto* well = new SlotWell(key, module);
    _well_list << well;
    const QString picked_id = module.empty() ? QString() : well->module_id();
    // The picked mark needs a fitted pick with a non-empty id; otherwise an empty well, whose id
    // is empty too, would match an empty pick.
    well->set_marks(glow, _picked_fitted && !_picked.isEmpty() && picked_id == _picked);
    well->setToolTip(module.empty() ? slot_tip(key) : module_tip(module, true));
    well->accepts = [this, key](const QString& stash_id) { return _can_drop(stash_id, key); };
    const QString swaps = picked_id;
    // Holds a copy of the id of the module now in the well, so the drop can name what it replaces.
    // An empty well passes an empty id.
    well->dropped = [this, swaps](const QString& stash_id) { _drop(stash_id, swaps); };
    connect(well, &QAbstractButton::clicked, this, [this, well] { _press_well(well); });
    return well;
}

// Rebuilds the whole tray from the ship's data. All groups are built and measured first, because
// the number of columns depends on every group's size; only then are they placed in the grid.
void FittingPanel::_build_slots(const Dict& ship)
{
    // Empty the grid and the no-slot row.
    while (QLayoutItem* item = _slots_grid->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hiding and unparenting take the widget out of the tray at once, while deleteLater
            // puts off its destruction, in case one of its own handlers is still running.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt hands over the layout item but not its widget, so the item needs its own delete.
        delete item;
    }
    _well_list.clear();
    if (_orphan_box) {
        _orphan_box->hide();
        _orphan_box->setParent(nullptr);
        _orphan_box->deleteLater();
        _orphan_box = nullptr;
    }
    // Returns only after the clearing, so a panel without a ship keeps no wells from the last one.
    if (ship.empty()) return;
    const Dict layout = WellRules::layout_of(ship);
    const QList<WellRules::Group> groups = WellRules::groups_for(layout);
    const QHash<QString, Array> by_well = WellRules::fitted_by_well(ship, layout);
    // Stays empty unless a stash module is picked; then all wells with this key glow, filled ones
    // included.
    QString target;
    if (!_picked.isEmpty() && !_picked_fitted) {
        const Dict picked = _find_stash(_picked);
        if (!picked.empty()) target = _home(picked, layout);
    }

    struct Built {
        TipLabel* head = nullptr;
        QList<SlotWell*> wells;
        TrayShape::Group shape;
    };
    QList<Built> built;
    for (const WellRules::Group& g : groups) {
        Built b;
        int wells = 0, filled = 0;
        QStringList kinds;
        for (const QString& key : g.keys) {
            const int n = WellRules::count(layout, key);
            if (n > 0) kinds << WellRules::well_kinds(key, layout);
            const Array mods = by_well.value(key);
            for (int i = 0; i < n; ++i) {
                // Wells fill in list order and the rest stay empty: a count of 3 with two modules
                // gives two filled wells, one empty well and "2/3" in the head.
                const Dict module = i < mods.size() ? mods[i].dict() : Dict();
                b.wells << _well(key, module, !target.isEmpty() && key == target);
                if (!module.empty()) ++filled;
                ++wells;
            }
        }
        b.head = Kit::caps(QStringLiteral("%1 %2/%3").arg(g.title).arg(filled).arg(wells));
        b.head->setObjectName(QStringLiteral("WellHead"));
        b.head->setProperty("well_head", true);
        b.head->setToolTip(Kit::tip(g.title, QStringLiteral("%1 of %2 wells filled; takes %3").arg(filled).arg(wells).arg(kinds.join(QStringLiteral("; ")))));
        b.shape.wells = wells;
        b.shape.head_w = b.head->sizeHint().width();
        // Takes the larger of the size hint and the set minimum over the group's wells, starting
        // from one tile so that a group without wells still has a width.
        double widest = TILE;
        for (SlotWell* w : b.wells) widest = std::max(widest, double(w->minimumSizeHint().width()));
        for (SlotWell* w : b.wells) widest = std::max(widest, double(w->minimumWidth()));
        b.shape.well_w = widest;
        built << b;
    }
    QList<TrayShape::Group> shapes;
    for (const Built& b : built) shapes << b.shape;
    const bool lines_first = Kit::phone() && _stage->tray_beside();
    const TrayShape::Shape shape = TrayShape::search(shapes, _tray_room(), lines_first);
    // At least 1, because it divides below; the same holds for per further down.
    const int columns = std::max(1, shape.columns);
    for (int i = 0; i < built.size(); ++i) {
        // Each band takes two grid rows, heads above and blocks below. With 3 columns, group index
        // 4 is in band 1, column 1: its head goes in row 2 and its block in row 3.
        const int band = i / columns, col = i % columns;
        _slots_grid->addWidget(built[i].head, band * 2, col, Qt::AlignLeft | Qt::AlignBottom);
        auto* block = new QWidget();
        block->setObjectName(QStringLiteral("WellBlock"));
        auto* lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(int(TILE_GAP));
        const int per = std::max(1, shape.per_line.value(i, 1));
        QHBoxLayout* line = nullptr;
        for (int k = 0; k < built[i].wells.size(); ++k) {
            // Starts a new line after every per wells: 5 wells at 2 per line give lines of 2, 2
            // and 1.
            if (k % per == 0) {
                line = new QHBoxLayout();
                line->setSpacing(int(TILE_GAP));
                lines->addLayout(line);
            }
            SlotWell* w = built[i].wells[k];
            // Empty wells are widened to the group's widest well, the width the shape search was
            // given; filled ones keep their own.
            if (w->empty()) w->setMinimumWidth(int(built[i].shape.well_w));
            line->addWidget(w);
        }
        // Keeps a short last line to the left. A group without wells never made a line, hence the
        // test.
        if (line) line->addStretch(1);
        _slots_grid->addWidget(block, band * 2 + 1, col, Qt::AlignLeft | Qt::AlignTop);
    }
    // Fillers keep the last band's columns.
    const int bands = (int(built.size()) + columns - 1) / columns;
    // With 5 groups in 3 columns there are (5 + 2) / 3 = 2 bands, so index 5 gets fillers in rows
    // 2 and 3 of column 2.
    for (int i = int(built.size()); i < bands * columns; ++i) {
        _slots_grid->addWidget(new QWidget(), (i / columns) * 2, i % columns);
        _slots_grid->addWidget(new QWidget(), (i / columns) * 2 + 1, i % columns);
    }

    const Array orphans = WellRules::orphan_modules(ship);
    if (orphans.isEmpty()) return;
    _orphan_box = new QWidget(_tray_col);
    _orphan_box->setObjectName(QStringLiteral("NoSlotRow"));
    auto* col = new QVBoxLayout(_orphan_box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* head = new ElideLabel(QStringLiteral("! No slot for these").toUpper());
    head->setObjectName(QStringLiteral("NoSlotHead"));
    head->setProperty("may_elide", true);
    head->setFont(Kit::caps(QString())->font());
    QPalette hp = head->palette();
    hp.setColor(QPalette::WindowText, Pal::FLARE);
    head->setPalette(hp);
    head->setToolTip(Kit::tip(QStringLiteral("No slot for these"),
                              QStringLiteral("this hull has no well for these modules, but they still use power grid; remove them")));
    head->setMinimumWidth(60);
    col->addWidget(head);
    const bool berthed = HeadRules::berthed(ship);
    const QString ship_id = WellRules::id_text(ship.value(QStringLiteral("id")));
    for (const Var& o : orphans) {
        const QString name = o.get_text(QStringLiteral("name"), QStringLiteral("Module"));
        const QString id = WellRules::id_text(o.get(QStringLiteral("id")));
        auto* line = new QWidget();
        line->setObjectName(QStringLiteral("NoSlotLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* label = new ElideLabel(name);
        label->setObjectName(QStringLiteral("NoSlotName"));
        label->setProperty("may_elide", true);
        label->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX, Kit::compact())));
        label->setToolTip(Kit::tip(name, QStringLiteral("fitted, but this hull has no well for it; it still uses power grid. "
                                                        "Remove returns it to the stash")));
        label->setMinimumWidth(40);
        row->addWidget(label, 1);
        TipButton* remove = Kit::button(QStringLiteral("Remove"),
                                        Kit::tip(QStringLiteral("Remove"), berthed ? QStringLiteral("returns the module to the stash")
                                                                                   : QStringLiteral("needs the ship berthed at Haven")),
                                        QStringLiteral("quiet"));
        remove->setObjectName(QStringLiteral("NoSlotRemove"));
        Kit::slim(remove, Pal::LABEL_PX);
        remove->setEnabled(berthed);
        // The ids are copied when the row is built, and the press only asks for the removal; the
        // line stays until the tray is built again.
        connect(remove, &QAbstractButton::clicked, this, [this, id, ship_id] { Q_EMIT remove_asked(id, ship_id); });
        row->addWidget(remove);
        col->addWidget(line);
    }
    _tray_col_lay->addWidget(_orphan_box);
}

QList<SlotWell*> FittingPanel::wells() const
{
    QList<SlotWell*> out;
    // The list holds QPointers, which turn null when a well is destroyed; those are skipped.
    for (const QPointer<SlotWell>& w : _well_list)
        if (w) out << w;
    return out;
}

// ---------------------------------------------------------------- presses and drops

void FittingPanel::_press_well(SlotWell* well)
{
    if (!well) return;
    const QString key = well->key();
    const bool has_filter = _filter_buttons.contains(key);
    const Dict ship = _ship();
    // An empty well only filters the stash and leaves the pick alone, so a picked module stays
    // picked while its well is pressed. A key without a filter button shows everything.
    if (well->empty()) {
        _set_filter(has_filter ? key : QStringLiteral("all"));
        return;
    }
    // On a phone reveal is false, which makes _set_filter leave the stash scroll where it is.
    if (has_filter) _set_filter(key, !Kit::phone());
    _picked = well->module_id();
    _picked_fitted = !_picked.isEmpty();
    // The preview tells about fitting a stash module, so a fitted pick drops it and sends an empty
    // request.
    _fp->_preview = Dict();
    _stamp.clear();
    _fp->_request(QString());
    Q_EMIT inspect_asked(_picked, WellRules::id_text(ship.value(QStringLiteral("id"))));
    refresh(_snap);
}

// Judges the well alone: the module must still be in the stash and have this key as its home.
// Class and power are not tested here.
bool FittingPanel::_can_drop(const QString& stash_id, const QString& key) const
{
    const Dict module = _find_stash(stash_id);
    if (module.empty()) return false;
    return _home(module, WellRules::layout_of(_ship())) == key;
}

// Asks for the fit and then forgets the pick. Unlike _press_well it does not call refresh itself.
void FittingPanel::_drop(const QString& stash_id, const QString& swaps_id)
{
    _let_go();
    Q_EMIT fit_swap_asked(stash_id, WellRules::id_text(_ship().value(QStringLiteral("id"))), swaps_id);
    _picked.clear();
    _picked_fitted = false;
    _fp->_preview = Dict();
    _stamp.clear();
}

bool FittingPanel::_can_unfit(const QString& fitted_id) const
{
    // Turned away first, so an empty id cannot match a fitted row whose id reads as empty.
    if (fitted_id.isEmpty()) return false;
    for (const Var& f : _ship().value(QStringLiteral("fitted")).to_array())
        if (f.is_dict() && WellRules::id_text(f.get(QStringLiteral("id"))) == fitted_id) return true;
    return false;
}

void FittingPanel::_unfit(const QString& fitted_id)
{
    _let_go();
    Q_EMIT remove_asked(fitted_id, WellRules::id_text(_ship().value(QStringLiteral("id"))));
    _picked.clear();
    _picked_fitted = false;
    _fp->_preview = Dict();
    _stamp.clear();
}
