/*
 * Draws a stash tab's modules as a grid of square cells and turns clicks into picks, moves, and
 * break down or research orders. build makes the cells from the modules it is given, and fit then
 * places and sizes them. The picks, the carried module and the sort live in the menu; the click
 * methods change them and have the menu repaint, which brings the grid, the picked detail and the
 * action buttons back in step. Orders leave through the menu's ask, and refused passes a refusal
 * on to the buttons.
 */
#include "industry/stash_grid.h"

#include "art/stash_sort.h"
#include "industry/account_menu.h"
#include "industry/stash_grid_cell.h"
#include "industry/stash_rules.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_list_filter.h"
#include "kit/kit_twice.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "map/soft_keyboard.h"
#include "workspace/workspace_peek_card.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMap>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

int cell_of(const Var& m) { return int(m.get_int(QStringLiteral("cell"), -1)); }

TipLabel* wrapped(const QString& text, const QColor& tone, int px = Pal::BODY_PX)
{
    TipLabel* l = Kit::label(text, px);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Kit::ink(tone));
    l->setPalette(pal);
    return l;
}

}  // namespace

StashGrid::StashGrid(AccountMenu& menu) : menu_(menu) {}

KitTwice* StashGrid::break_button() const { return break_; }

KitTwice* StashGrid::research_button() const { return research_; }

// Settles the columns first, then the side, then the gap. least must not exceed SIDE_MAX, because
// std::clamp needs a lower bound no greater than the upper one.
StashGrid::Fit StashGrid::fit_cells(int width, int tab_columns, bool pane, bool touch, int phone_side)
{
    Fit f;
    const int least = pane && touch ? int(Kit::TAP_PX) : 32;
    f.columns = std::max(1, tab_columns);
    // Only a pane may drop columns; elsewhere the tab's own count stands. With a GAP of 4, say,
    // and a least of 32, a width of 200 fits 204 / 36 = 5 columns.
    if (pane) f.columns = std::clamp((width + GAP) / (least + GAP), 1, std::max(1, tab_columns));
    f.side = std::clamp((width - GAP * (f.columns - 1)) / f.columns, least, SIDE_MAX);
    f.side = std::min(f.side, std::max(least, phone_side));
    f.gap = GAP;
    // If the cells still overflow at their least side, the gap gives way. With a GAP of 4, say,
    // ten columns in 330 px want a side of (330 - 36) / 10 = 29, are raised to 32 and need 356 px,
    // so the gap becomes (330 - 320) / 9 = 1. It stops at 0. Testing for more than one column also
    // avoids a division by zero.
    if (f.columns > 1 && f.side * f.columns + GAP * (f.columns - 1) > width)
        f.gap = std::clamp((width - f.side * f.columns) / (f.columns - 1), 0, GAP);
    return f;
}

// Gives the tab's own cells, then the occupied ones past its end, so modules there still show.
// Size 20 with modules at 3, 25 and 22 gives 0 to 19, 22, 25. The sort must come before unique,
// which drops only equal neighbours.
QList<int> StashGrid::positions(int size, const QList<int>& placed)
{
    QList<int> out;
    out.reserve(size);
    for (int i = 0; i < size; ++i) out << i;
    QList<int> past;
    for (int c : placed)
        if (c >= size) past << c;
    std::sort(past.begin(), past.end());
    past.erase(std::unique(past.begin(), past.end()), past.end());
    return out + past;
}

// Adds up the returns per material: modules giving 3 and 5 of one material read as a single 8.
// QHash has no fixed order, so keys holds the order of first sight for the text. The amounts are
// used as stored; the 80 percent is wording, not a sum done here.
QString StashGrid::break_tip(const Dict& snap, const Array& modules)
{
    QStringList keys;
    QHash<QString, qint64> sums;
    for (const Var& m : modules) {
        const Dict bd = m.get_dict(QStringLiteral("break_down"));
        for (const auto& [key, amount] : bd) {
            if (!keys.contains(key)) keys << key;
            sums[key] += amount.to_int();
        }
    }
    QStringList parts;
    for (const QString& k : keys) parts << QStringLiteral("%1 %2").arg(sums.value(k)).arg(StashRules::material_label(snap, k));
    const QString returns = parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral(", "));
    if (modules.size() == 1) return QStringLiteral("Returns %1 (80 percent of its bill). Uses the module up.").arg(returns);
    return QStringLiteral("Breaks down %1 modules for %2 (80 percent of their bills). Uses them up.").arg(modules.size()).arg(returns);
}

// Counts the modules as alien, without a blueprint, or researchable, then words the tip for one
// module or several. taken may be null; otherwise it gets the researchable ids before the first
// return, so it is set on each path, even if empty.
QString StashGrid::research_tip(const Dict& snap, const Array& modules, QStringList* taken)
{
    int alien = 0, plain = 0;
    qint64 points = 0;
    QStringList took;
    for (const Var& m : modules) {
        const QString faction = m.get_text(QStringLiteral("faction"), QStringLiteral("humans"));
        // Faction is tested before slot, so an alien module counts once, as alien, whatever its
        // slot.
        if (ALIEN.contains(faction)) ++alien;
        else if (!RESEARCH_PIECES.contains(m.get_text(QStringLiteral("slot")))) ++plain;
        else {
            took << m.get_text(QStringLiteral("id"));
            points += m.get_int(QStringLiteral("research"));
        }
    }
    if (taken) *taken = took;
    if (modules.size() == 1) {
        const Var& m = modules.at(0);
        const QString faction = m.get_text(QStringLiteral("faction"), QStringLiteral("humans"));
        if (ALIEN.contains(faction)) {
            const QString name = Pal::faction_name(faction);
            return QStringLiteral("%1 blueprints come from the %2 merchant. Break it down instead.").arg(name, name);
        }
        if (took.isEmpty()) return QStringLiteral("That module has no blueprint to research. Break it down instead.");
        // held is the progress before this module: 20 points with 60 held and the default goal
        // read as +20, 60 of 100 now.
        const qint64 held = snap.get_dict(QStringLiteral("research")).get_int(m.get_text(QStringLiteral("research_key")));
        return QStringLiteral("+%1 toward a 1-run copy of its blueprint: %2 of %3 now. Uses the module up.")
            .arg(points)
            .arg(held)
            .arg(snap.get_int(QStringLiteral("research_goal"), 100));
    }
    QStringList skips;
    if (alien) skips << QStringLiteral("%1 alien (their blueprints come from the faction merchants)").arg(alien);
    if (plain) skips << QStringLiteral("%1 with no blueprint to research").arg(plain);
    if (took.isEmpty())
        return QStringLiteral("None of the %1 picked can be researched: %2. Break them down instead.")
            .arg(modules.size())
            .arg(skips.join(QStringLiteral(" and ")));
    if (!skips.isEmpty())
        return QStringLiteral("+%1 research from %2 modules toward copies of their blueprints. Uses them up. Skips %3.")
            .arg(points)
            .arg(took.size())
            .arg(skips.join(QStringLiteral(" and ")));
    return QStringLiteral("+%1 research from %2 modules toward copies of their blueprints. Uses them up.").arg(points).arg(took.size());
}

// A single pick wins over the carried module; with no pick or several, the carried one is used,
// which may be empty. build and drop both ask here, so the cells marked as targets agree with what
// a drop moves.
QString StashGrid::_moving() const
{
    const QStringList& picks = menu_.picks();
    return picks.size() == 1 ? picks.first() : menu_.carried();
}

QList<StashGridCell*> StashGrid::cells() const
{
    if (!grid_) return {};
    return grid_->findChildren<StashGridCell*>(QString(), Qt::FindDirectChildrenOnly);
}

// Adds, from top to bottom, a hint or button, a notice, the grid, the picked detail and the action
// row, leaving out those that do not apply. The cells sort shows real positions with their empty
// cells; other sorts pack the passing modules without holes. order_ keeps the ids in the order
// given, including modules without a cell.
void StashGrid::build(const Array& modules)
{
    const Dict& snap = menu_.snap();
    const QString tab = menu_.current_tab();
    QWidget* list = menu_.list();
    QVBoxLayout* box = menu_.list_box();
    const auto [cols, rows] = StashRules::grid_size(snap, tab);
    const int size = cols * rows;
    QMap<int, Dict> by_cell;
    order_.clear();
    for (const Var& m : modules) {
        order_ << m.get_text(QStringLiteral("id"));
        // QMap sorts its keys, so placed comes out in cell order. A later module with the same
        // cell replaces the earlier one.
        if (cell_of(m) >= 0) by_cell.insert(cell_of(m), m.dict());
    }
    const QList<int> placed = by_cell.keys();
    const QString moving = _moving();
    const bool open = menu_.open_now();
    const bool cells_sort = menu_.sort() == QLatin1String("cells");

    // While a module is on the move the empty notice is held back, since bare cells are then
    // places to drop it. The grid is built in either case.
    if (placed.isEmpty() && moving.isEmpty()) {
        Kit::empty_state(list, QStringLiteral("No modules in this tab"),
                         QStringLiteral("Modules you take off a ship or deposit from its hold are kept in the stash."),
                         QStringLiteral("Open Fitting"), [this] { menu_.ask(QStringLiteral("fitting_asked")); },
                         Kit::tip(QStringLiteral("Open Fitting"), QStringLiteral("opens the active ship's loadout.")));
    } else if (open && !menu_.carried().isEmpty() && !cells_sort) {
        TipButton* show = Kit::button(QStringLiteral("Show cells"),
                                      Kit::tip(QStringLiteral("Show cells"),
                                               QStringLiteral("changes the sort to Cells so you can choose where to place the picked module.")));
        show->setObjectName(QStringLiteral("StashShowCells"));
        show->setFocusPolicy(Qt::NoFocus);
        QObject::connect(show, &QAbstractButton::clicked, show, [this] {
            menu_.set_sort(QStringLiteral("cells"), false);
            menu_.repaint_content();
        });
        box->addWidget(show, 0, Qt::AlignHCenter);
    }

    const bool narrowed = menu_.narrowed();
    // What stands at each shown position: a module (with whether it passes) or an empty cell.
    struct Place {
        int cell;
        Dict module;
        bool passes = true;
    };
    QList<Place> places;
    int passing = 0;
    if (!cells_sort) {
        QList<StashSort::SortRow> sorted;
        for (int i = 0; i < modules.size(); ++i) {
            const Var& m = modules.at(i);
            if (cell_of(m) < 0 || !menu_.passes(m)) continue;
            sorted << StashSort::SortRow{i, m};
        }
        StashSort::order(sorted, menu_.sort(), menu_.reversed());
        // k is the place in the sorted view, not the stored cell. Code that needs the real cell
        // reads it from the module, as the peek token does.
        for (int k = 0; k < sorted.size(); ++k) places << Place{k, sorted.at(k).second.dict(), true};
        passing = int(sorted.size());
    } else {
        for (int c : positions(size, placed)) {
            Place p{c, by_cell.value(c), true};
            if (!p.module.empty()) {
                // A failing module keeps its place and is dimmed later; left out, its cell would
                // look free.
                p.passes = menu_.passes(Var(p.module));
                passing += p.passes ? 1 : 0;
            }
            places << p;
        }
    }
    if (!placed.isEmpty() && passing == 0 && (!cells_sort || narrowed)) {
        const QString text = !menu_.search().trimmed().isEmpty() ? QStringLiteral("No modules match. Try clearing search.")
                                                                 : menu_.list_filter()->empty_text();
        TipLabel* line = wrapped(text, Pal::INK_200);
        line->setObjectName(QStringLiteral("ListFilterEmpty"));
        box->addWidget(line);
    }

    auto* grid = new QWidget();
    grid->setObjectName(QStringLiteral("StashGrid"));
    grid->setProperty(AccountMenu::MODULE_GRID_COLUMNS, cols);
    auto* lay = new QGridLayout(grid);
    lay->setContentsMargins(0, 0, 0, 0);
    const QStringList& picks = menu_.picks();
    for (const Place& p : places) {
        auto* cell = new StashGridCell(p.module, p.cell, grid);
        if (p.module.empty()) {
            // Clicks on empty cells are wired either way, and drop does nothing when no module is
            // on the move.
            const bool target = open && !moving.isEmpty();
            cell->set_target(target);
            cell->setToolTip(target ? QStringLiteral("Move the picked module here.") : QStringLiteral("Empty cell."));
            const int at = p.cell;
            QObject::connect(cell, &QAbstractButton::clicked, cell, [this, at] { drop(at); });
        } else {
            QStringList tip{p.module.get_text(QStringLiteral("name"), QStringLiteral("Item"))};
            for (const Var& line : p.module.get_array(QStringLiteral("lines"))) tip << line.to_text();
            if (cells_sort && p.cell >= size) tip.prepend(QStringLiteral("! Past the tab's end: move it out or buy a row."));
            cell->setToolTip(tip.join(u'\n'));
            cell->set_picked(picks.contains(cell->module_id()));
            cell->set_dim(cells_sort && narrowed && !p.passes);
            if (!cell->module_id().isEmpty() && p.passes) {
                // peek_module splits this at the bars and checks each part, so tab, id and cell
                // must keep this order.
                const QString token = QStringLiteral("%1|%2|%3").arg(tab, cell->module_id()).arg(cell_of(Var(p.module)));
                WorkspacePeekCard::offer(cell, token, [this](QWidget* source, const QString& t) { return peek_module(source, t); });
            }
            const QString id = cell->module_id();
            QObject::connect(cell, &QAbstractButton::clicked, cell, [this, id, cell] { click(id, cell->press_mods()); });
        }
    }
    auto* holder = new QWidget();
    holder->setObjectName(QStringLiteral("StashGridRow"));
    auto* hl = KitBoxes::row(holder, 0, QMargins());
    hl->addStretch(1);
    hl->addWidget(grid);
    hl->addStretch(1);
    holder->setProperty(AccountMenu::MODULE_GRID_COLUMNS, cols);
    box->addWidget(holder);
    grid_ = grid;
    // The cells are in no layout until this call. A new grid has no stash_fit_columns, which reads
    // as 0 and differs from the least count of 1, so fit places them.
    fit(holder);

    // The picked detail and the unwanted row.
    Array shown;
    // Picks without a cell, or hidden by the search or filter, are left out, so the orders below
    // do not touch them.
    for (const Var& m : modules)
        if (picks.contains(m.get_text(QStringLiteral("id"))) && cell_of(m) >= 0 && menu_.passes(m)) shown << m;
    // Reset before the early return, so refused cannot reach for buttons of an earlier build.
    break_ = nullptr;
    research_ = nullptr;
    if (shown.isEmpty()) return;
    TipLabel* detail = nullptr;
    if (shown.size() == 1) {
        QStringList lines;
        for (const Var& l : shown.at(0).get_array(QStringLiteral("lines"))) lines << l.to_text();
        detail = wrapped(QStringLiteral("%1. %2").arg(shown.at(0).get_text(QStringLiteral("name"), QStringLiteral("Item")), lines.join(u' ')),
                         Pal::INK_100);
    } else {
        QString text = QStringLiteral("%1 picked").arg(picks.size());
        if (picks.size() >= PICK_MAX && !menu_.matched()) text += QStringLiteral(" (the most at once)");
        detail = wrapped(text, Pal::INK_100);
        QStringList names;
        for (const Var& m : shown) names << m.get_text(QStringLiteral("name"), QStringLiteral("Item"));
        detail->setToolTip(names.join(QStringLiteral(", ")));
    }
    detail->setObjectName(QString::fromLatin1(PICKED_DETAIL));
    detail->setMaximumWidth(std::min(620, menu_.inner_width()));
    box->addWidget(detail);
    _unwanted(shown);
}

// Adds the two buttons that use up the shown picks. Their handlers hold copies of the ids, because
// they clear the menu's picks before sending. Both need the docked flag, and Research also needs
// at least one researchable module.
void StashGrid::_unwanted(const Array& shown)
{
    const Dict& snap = menu_.snap();
    const bool docked = snap.get_bool(QStringLiteral("docked"));
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("StashUnwanted"));
    auto* lay = KitBoxes::row(row, 8, QMargins());
    QStringList ids;
    for (const Var& m : shown) ids << m.get_text(QStringLiteral("id"));
    const int picked = int(menu_.picks().size());

    auto self_b = std::make_shared<QPointer<KitTwice>>();
    auto* b = new KitTwice(QStringLiteral("Break down"), QStringLiteral("Break down"), break_tip(snap, shown),
                           picked > 1 ? QStringLiteral("Sure? Break down %1").arg(picked) : QString(), [this, ids, self_b] {
                               menu_.picks().clear();
                               menu_.set_matched(false);
                               return use_up(QStringLiteral("break"), ids);
                           });
    *self_b = b;
    b->setObjectName(QStringLiteral("StashBreakDown"));
    b->set_allowed(docked);
    lay->addWidget(b);
    break_ = b;

    // taken can be shorter than the picks: with five shown and two skipped, the button asks "Sure?
    // Research 3" and three ids are sent.
    QStringList taken;
    const QString research = research_tip(snap, shown, &taken);
    auto* r = new KitTwice(QStringLiteral("Research"), QStringLiteral("Research"), research,
                           picked > 1 ? QStringLiteral("Sure? Research %1").arg(taken.size()) : QString(), [this, taken] {
                               menu_.picks().clear();
                               menu_.set_matched(false);
                               return use_up(QStringLiteral("research"), taken);
                           });
    r->setObjectName(QStringLiteral("StashResearch"));
    r->set_allowed(docked && !taken.isEmpty());
    lay->addWidget(r);
    research_ = r;
    if (!docked) {
        TipLabel* note = Kit::label(QStringLiteral("Dock at Haven to break down or research."), Pal::LABEL_PX);
        note->setObjectName(QStringLiteral("StashDockNote"));
        QPalette pal = note->palette();
        pal.setColor(QPalette::WindowText, Pal::AZURE);
        note->setPalette(pal);
        lay->addWidget(note);
    }
    lay->addStretch(1);
    menu_.list_box()->addWidget(row);
}

// Accepts the grid itself or the holder around it. Cells are placed again only when the column
// count changes, while gap and side are set on each call because they can change without it.
void StashGrid::fit(QWidget* holder)
{
    QWidget* grid = holder->objectName() == QLatin1String("StashGrid") ? holder : holder->findChild<QWidget*>(QStringLiteral("StashGrid"));
    if (!grid) return;
    auto* lay = qobject_cast<QGridLayout*>(grid->layout());
    if (!lay) return;
    const int tab_cols = grid->property(AccountMenu::MODULE_GRID_COLUMNS).toInt();
    const bool pane = menu_.workspace_width() > 0;
    int phone_side = SIDE_MAX;
    // Limits the side so that three rows and the two gaps between them fit the scroll height: 308
    // px with a GAP of 4, say, gives (308 - 8) / 3 = 100 before the clamp. A height of 0 is passed
    // over.
    if (menu_.phone_layout() && menu_.scroll() && menu_.scroll()->height() > 0)
        phone_side = std::clamp((menu_.scroll()->height() - 2 * GAP) / 3, int(Kit::TAP_PX), SIDE_MAX);
    const Fit f = fit_cells(menu_.inner_width(), tab_cols, pane, pane && SoftKeyboard::touch(), phone_side);
    lay->setHorizontalSpacing(f.gap);
    lay->setVerticalSpacing(f.gap);
    const QList<StashGridCell*> all = grid->findChildren<StashGridCell*>(QString(), Qt::FindDirectChildrenOnly);
    const bool moved = grid->property("stash_fit_columns").toInt() != f.columns;
    if (moved) {
        for (StashGridCell* c : all) lay->removeWidget(c);
        for (int k = 0; k < all.size(); ++k) lay->addWidget(all.at(k), k / f.columns, k % f.columns);
        grid->setProperty("stash_fit_columns", f.columns);
    }
    for (StashGridCell* c : all) c->set_side(f.side);
}

void StashGrid::click(const QString& id, Qt::KeyboardModifiers mods)
{
    if (mods & (Qt::ShiftModifier | Qt::ControlModifier)) pick_more(id);
    else pick(id);
}

// Clicking the only pick clears it; with several picked, the clicked one alone remains. The
// carried module is let go as well, or _moving would fall back to it once the picks are empty.
void StashGrid::pick(const QString& id)
{
    menu_.set_carried(QString());
    QStringList& picks = menu_.picks();
    if (picks.size() == 1 && picks.first() == id) picks.clear();
    else picks = {id};
    menu_.set_matched(false);
    menu_.repaint_content();
}

// A picked id can be removed even at the limit, while a new one at the limit is ignored without a
// repaint.
void StashGrid::pick_more(const QString& id)
{
    QStringList& picks = menu_.picks();
    if (picks.contains(id)) picks.removeAll(id);
    else if (picks.size() < PICK_MAX) picks << id;
    else return;
    menu_.repaint_content();
}

// moving is read first because it comes from the picks and the carried module, which are cleared
// below whatever ask returns.
void StashGrid::drop(int cell)
{
    const QString moving = _moving();
    const QString tab = menu_.current_tab();
    if (moving.isEmpty() || !StashRules::is_grid(tab)) return;
    menu_.ask(QStringLiteral("order_asked"), Dict{{"op", Dict{{"op", "stash_move"}, {"item", moving}, {"cell", cell}, {"tab", tab}}}});
    menu_.set_carried(QString());
    menu_.picks().clear();
    menu_.set_matched(false);
    menu_.repaint_content();
}

// Sends more than PICK_MAX ids as one stash_bulk order, and fewer as one signal per module. An
// empty list sends nothing and returns true.
bool StashGrid::use_up(const QString& kind, const QStringList& ids)
{
    if (ids.size() > PICK_MAX) {
        Array items;
        for (const QString& id : ids) items << Var(id);
        return menu_.ask(QStringLiteral("order_asked"), Dict{{"op", Dict{{"op", "stash_bulk"}, {"kind", kind}, {"items", items}}}});
    }
    const QString signal = kind == QLatin1String("break") ? QStringLiteral("break_down_asked") : QStringLiteral("research_asked");
    bool all = true;
    // ask stands left of && so that it runs for each id; the other way round, one failure would
    // stop the rest.
    for (const QString& id : ids) all = menu_.ask(signal, Dict{{"item_id", id}}) && all;
    return all;
}

// Checks the token against the current snapshot and returns an empty Dict if it is out of date. A
// token made for cell 12 fails once its module has moved to cell 13, changed tab or stopped
// passing the filter.
Dict StashGrid::peek_module(QWidget* source, const QString& token) const
{
    const QStringList parts = token.split(u'|');
    if (parts.size() != 3 || !menu_.isVisible() || !menu_.stash_mode() || !source || !menu_.list()->isAncestorOf(source))
        return {};
    if (parts.at(0) != menu_.current_tab()) return {};
    for (const Var& m : menu_.snap().get_array(QStringLiteral("stash"))) {
        if (m.get_text(QStringLiteral("id")) != parts.at(1)) continue;
        if (StashRules::tab_of(m) != parts.at(0) || QString::number(cell_of(m)) != parts.at(2) || !menu_.passes(m)) return {};
        return Dict{{"token", token}, {"kind", "item"}, {"item", m}};
    }
    return {};
}

// stash_bulk serves both kinds and the op name does not tell which, so both buttons are told.
// Either may be null when nothing is picked.
void StashGrid::refused(const QString& op)
{
    if ((op == QLatin1String("reprocess") || op == QLatin1String("stash_bulk")) && break_) break_->refused();
    if ((op == QLatin1String("research_module") || op == QLatin1String("stash_bulk")) && research_) research_->refused();
}
