/*
 * Builds and refreshes the widgets of the skills sheet's list: family chips, the hull selector and
 * the row of a single skill. The builders put widgets into the layouts of the panel and keep
 * pointers to them, chips and hull cells here, row parts in the panel's rows(); the refreshers
 * find them again by family or skill id and rewrite their texts in place. make() ends in update(),
 * so a new row and a later refresh are filled by the same code, and update() does nothing for an
 * id that make() has not registered. Clicks change no rank here: they go back to the panel through
 * pick_family, pick_hull and _ask.
 */
#include "skills/rank_rows.h"

#include "art/pip_strip.h"
#include "kit/elide_label.h"
#include "kit/flow_box.h"
#include "kit/kit.h"
#include "kit/kit_button.h"
#include "kit/kit_picker.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_card_host.h"
#include "kit/tip_label.h"
#include "skills/rank_lines.h"
#include "skills/skill_looks.h"
#include "skills/skills_panel.h"
#include "skills/use_text.h"
#include "skills/wide_page.h"

#include <QGridLayout>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

using engine::Dict;
using engine::Var;

namespace {

// Empties a layout except for the widget `keep`; a null `keep` spares nothing. The walk runs
// backwards because takeAt(i) shifts the later items down, which would make a forward walk skip
// entries.
void clear_box(QLayout* box, QWidget* keep)
{
    if (!box) return;
    for (int i = box->count() - 1; i >= 0; --i) {
        QLayoutItem* item = box->itemAt(i);
        QWidget* w = item->widget();
        if (w && w == keep) continue;
        box->takeAt(i);
        if (w) {
            // Hiding and unparenting take effect at once, while deleteLater waits for the event
            // loop, so a widget whose own click is still being handled stays alive until control
            // returns.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt hands the layout item to the caller. Deleting it frees only the item, not the
        // widget it wrapped, which is why the widget is dealt with separately above.
        delete item;
    }
}

QString id_of(const Dict& row) { return SkillModel::id_text(row.value(QStringLiteral("id"))); }

// The More menu's entries show their tooltips as plain text through the kit's card: the
// sentences name skills, whose names are the server's.
class PlainMenuTips : public QObject {
public:
    using QObject::QObject;
    // Returning true for a tooltip event keeps QMenu from showing its own tooltip as well; other
    // events pass through untouched. The cast to QMenu is unchecked, so this filter may be
    // installed on menus only, as make() does.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip) return false;
        auto* menu = static_cast<QMenu*>(watched);
        const auto* help = static_cast<QHelpEvent*>(event);
        QAction* a = menu->actionAt(help->pos());
        // Between entries, or over an entry without a tooltip, the card of the entry left behind
        // is taken down.
        if (a && !a->toolTip().isEmpty()) TipCardHost::show_plain(menu, a->toolTip(), help->globalPos());
        else TipCardHost::hide_card();
        return true;
    }
};

}  // namespace

// The panel is held by reference and has to outlive this object.
RankRows::RankRows(SkillsPanel& panel) : p_(panel) {}

// ---------------------------------------------------------------- hull helpers

QString RankRows::class_of(const Dict& row)
{
    // A row whose scope names no class counts as class "Hull". Two such rows of one faction share
    // a key in gather(), where the first one wins.
    const QString c = row.get_dict(QStringLiteral("scope")).get_text(QStringLiteral("class"));
    return c.isEmpty() ? QStringLiteral("Hull") : c;
}

QString RankRows::faction_of(const Dict& row) { return row.get_dict(QStringLiteral("scope")).get_text(QStringLiteral("faction")); }

// The palette's name for the faction, else the key with its first letter raised, so an unlisted
// "abc" reads "Abc". An empty key without a palette name stays empty.
QString RankRows::faction_word(const QString& key)
{
    const QString word = Pal::faction_name(key);
    if (!word.isEmpty()) return word;
    return key.left(1).toUpper() + key.mid(1);
}

// Rows (a, X), (b, X), (a, Y) give factions a, b and classes X, Y, with no entry for "b|Y". The
// grid relies on that gap to draw a blank place. A second skill with the same faction and class is
// not entered in `by`.
RankRows::Hulls RankRows::gather(const QList<Dict>& rows)
{
    Hulls h;
    for (const Dict& r : rows) {
        const QString f = faction_of(r);
        const QString c = class_of(r);
        if (!h.factions.contains(f)) h.factions << f;
        if (!h.classes.contains(c)) h.classes << c;
        const QString key = f + u'|' + c;
        if (!h.by.contains(key)) h.by.insert(key, id_of(r));
    }
    return h;
}

// ---------------------------------------------------------------- families

void RankRows::clear_families()
{
    // Forgetting the grid makes grid_columns() report 0; the grid's widget itself is not deleted
    // here.
    grid_ = nullptr;
    grid_cols_ = 0;
    QWidget* nav = p_.wide_page().nav_box();
    clear_box(p_.family_box(), nav);
    // The chip row is emptied and taken out of the list but not deleted, because build_families()
    // puts the same widget back. Without a parent it is no longer reachable from the list, so
    // clearing the list cannot delete it.
    if (QWidget* row = p_.chip_row()) {
        clear_box(row->layout(), nullptr);
        if (row->parentWidget()) {
            p_.list_box()->removeWidget(row);
            row->setParent(nullptr);
        }
    }
    chips_.clear();
}

QString RankRows::chip_tip(const QString& fam) const
{
    const SkillModel& m = p_.model();
    // family_count() is worded as a total level by doing and as trained ranks in the rank system.
    if (m.by_doing())
        return Kit::tip(m.family_name(fam), QStringLiteral("shows only its skills; total level %1.").arg(m.family_count(fam)));
    return Kit::tip(m.family_name(fam),
                    QStringLiteral("shows only its skills; %1 ranks trained (every skill has three tiers of five).")
                        .arg(m.family_count(fam)));
}

void RankRows::build_families()
{
    // Clearing first lets this be called again at any time without doubling the chips.
    clear_families();
    // In the wide layout the page's navigation takes the place of the chips, so chips_ stays empty
    // and refresh_cells() has no chip to touch.
    if (p_.wide_set()) {
        p_.wide_page().show_nav(true);
        p_.wide_page().build_nav();
        return;
    }
    p_.wide_page().show_nav(false);
    const SkillModel& m = p_.model();
    const bool as_chips = p_.families_as_chips();
    QWidget* row = p_.chip_row();
    if (as_chips && row) {
        p_.list_box()->insertWidget(0, row);
        // Taking away a widget's parent hides it in Qt, so the reinserted row has to be shown
        // explicitly.
        row->show();
    }
    const QString current = p_.current_family();
    // An out-of-range role falls to the nearest valid index: with three roles, 7 becomes 2 and -1
    // becomes 0. There has to be at least one role.
    const int role = std::clamp(p_.role(), 0, int(SkillModel::roles().size()) - 1);
    for (const QString& fam : SkillModel::roles()[role].families) {
        if (m.family_rows(fam).isEmpty()) continue;
        KitButton* chip = Kit::chip(m.family_text(fam), Pal::PEARL);
        chip->setObjectName(QStringLiteral("Fam_") + fam);
        chip->setChecked(fam == current);
        chip->setToolTip(chip_tip(fam));
        SkillLooks::tap(chip, p_.phone_layout());
        // The family is captured by value because the loop variable is gone by the time of the
        // click. Using the chip as context ends the connection with the chip.
        QObject::connect(chip, &QAbstractButton::clicked, chip, [this, fam] { p_.pick_family(fam); });
        if (as_chips && row) {
            row->layout()->addWidget(chip);
        } else {
            // In the family column a chip fills the width with left-aligned text and shortens what
            // does not fit. This branch also serves when chips are wanted but no chip row exists.
            chip->text_left = true;
            chip->elide = true;
            chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            p_.family_box()->addWidget(chip);
        }
        chips_.insert(fam, chip);
    }
}

// ---------------------------------------------------------------- the hull grid

QString RankRows::cell_rank(const QString& id) const
{
    const SkillModel& m = p_.model();
    if (m.by_doing()) return QStringLiteral("Lv %1").arg(m.use_level(id));
    return m.rank_text(m.rank(id));
}

QString RankRows::cell_tip(const QString& id) const
{
    return p_.model().by_doing() ? UseText::use_tip(p_.model(), id) : pips_tip(id);
}

// Settles the pick and its faction first, then builds the selector around them and finally the
// picked skill's row. `rows` must not be empty, since its first entry is the fallback pick.
void RankRows::build_hull_grid(const QList<Dict>& rows)
{
    SkillModel& m = p_.model();
    const Hulls h = gather(rows);
    // The cells of an earlier build are dropped before the layout is chosen, so on a phone, where
    // no cells are made, the table stays empty.
    cells_.clear();
    bool pick_ok = false;
    for (const Dict& r : rows)
        if (id_of(r) == p_.hull_pick()) pick_ok = true;
    QString pick = pick_ok ? p_.hull_pick() : id_of(rows.first());
    QString faction = p_.hull_faction();
    // A stored faction that no longer occurs in the rows is replaced by the pick's faction, and
    // failing that by the first one gathered.
    if (!h.factions.contains(faction)) {
        faction = faction_of(m.row(pick));
        if (!h.factions.contains(faction)) faction = h.factions.value(0);
    }
    // A pick outside the shown faction gives way to the faction's first hull skill.
    if (faction_of(m.row(pick)) != faction)
        for (const Dict& r : rows)
            if (faction_of(r) == faction) {
                pick = id_of(r);
                break;
            }
    // The settled faction is written back, so the panel's stored value agrees with what the picker
    // shows even when a fallback was used.
    p_.set_hull_faction(faction);
    const bool phone = p_.phone_layout();

    auto* sel = new QWidget();
    sel->setObjectName(QStringLiteral("HullSelector"));
    auto* sbox = new QHBoxLayout(sel);
    sbox->setContentsMargins(0, 0, 0, 0);
    sbox->setSpacing(8);
    if (!phone) sbox->addWidget(Kit::caps(QStringLiteral("Hull specialization")), 1);
    auto* fp = new KitPicker();
    fp->setObjectName(QStringLiteral("HullFaction"));
    fp->setToolTip(Kit::tip(QStringLiteral("Hull faction"),
                            QStringLiteral("shows every hull class for this faction; choose a hull to inspect its training.")));
    int widest = 0;
    // The longest faction word is measured while the picker is filled, so that outside the compact
    // side pane its minimum width fits every name.
    for (const QString& f : h.factions) {
        fp->addItem(faction_word(f), f);
        widest = std::max(widest, fp->fontMetrics().horizontalAdvance(faction_word(f)));
    }
    fp->setCurrentIndex(std::max(0, int(h.factions.indexOf(faction))));
    fp->setMinimumWidth(p_.compact_side() ? 90 : widest + 44);
    fp->setMinimumHeight(44);
    if (phone) fp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // `activated` fires for the user's choice only, so setting the index during the build picks
    // nothing. The lambda holds its own copy of `rows`, as the caller's list may be gone by then.
    // Choosing a faction picks its first hull skill in row order.
    QObject::connect(fp, &QComboBox::activated, fp, [this, fp, rows](int index) {
        const QString f = fp->itemData(index).toString();
        p_.set_hull_faction(f);
        for (const Dict& r : rows)
            if (faction_of(r) == f) {
                p_.pick_hull(id_of(r));
                return;
            }
    });
    sbox->addWidget(fp, phone ? 1 : 0);
    faction_picker_ = fp;
    p_.list_box()->addWidget(sel);

    if (phone) {
        auto* cp = new KitPicker();
        cp->setObjectName(QStringLiteral("HullClass"));
        cp->setToolTip(Kit::tip(QStringLiteral("Hull class"),
                                QStringLiteral("selects this faction's hull specialization; its bonuses and training appear below.")));
        for (const Dict& r : rows) {
            if (faction_of(r) != faction) continue;
            const QString id = id_of(r);
            cp->addItem(class_of(r), id);
            // The tooltip belongs to the entry, not the picker; refresh_cells() rewrites it using
            // the skill id kept as the entry's data.
            cp->setItemData(cp->count() - 1, cell_tip(id), Qt::ToolTipRole);
            if (id == pick) cp->setCurrentIndex(cp->count() - 1);
        }
        cp->setMinimumHeight(44);
        cp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QObject::connect(cp, &QComboBox::activated, cp, [this, cp](int index) { p_.pick_hull(cp->itemData(index).toString()); });
        sbox->addWidget(cp, 1);
        class_picker_ = cp;
    } else {
        // Only one of the two forms exists at a time, and a null class picker tells
        // refresh_cells() to leave that part out.
        class_picker_ = nullptr;
        auto* grid_box = new QWidget();
        grid_box->setObjectName(QStringLiteral("HullGrid"));
        auto* grid = new QGridLayout(grid_box);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(8);
        const int cols = p_.grid_columns();
        int n = 0;
        // The loop runs over the classes of all factions, not just the shown one, so a class keeps
        // its place in the grid when the faction changes.
        for (const QString& c : h.classes) {
            QWidget* cell = nullptr;
            const QString id = h.by.value(faction + u'|' + c);
            // This faction has no skill of the class: an empty label holds the place.
            if (id.isEmpty()) {
                cell = new QLabel();
            } else {
                auto* b = Kit::button(QString(), cell_tip(id), QStringLiteral("toggle"));
                b->setObjectName(QStringLiteral("Cell_") + id);
                b->setChecked(id == pick);
                // The height is the row height plus 14 but at least 44: a row height of 40 gives
                // 54, one of 20 gives 44.
                b->setMinimumSize(SkillsPanel::CELL_W, std::max(44, p_.row_height() + 14));
                b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                auto* in = new QVBoxLayout(b);
                in->setContentsMargins(8, 4, 8, 4);
                in->setSpacing(0);
                auto* top = new ElideLabel(c);
                top->setObjectName(QStringLiteral("CellClass"));
                top->setAlignment(Qt::AlignCenter);
                // The two labels lie on top of the button, so they must let the mouse through or
                // clicks on the text would not reach it.
                top->setAttribute(Qt::WA_TransparentForMouseEvents);
                auto* low = new ElideLabel(cell_rank(id));
                low->setObjectName(QStringLiteral("CellRank"));
                low->setAlignment(Qt::AlignCenter);
                low->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX)));
                SkillLooks::tone(low, Pal::INK_200);
                low->setAttribute(Qt::WA_TransparentForMouseEvents);
                in->addWidget(top);
                in->addWidget(low);
                // The button's own text is empty because the labels draw it; this property carries
                // the two lines together, and refresh_cells() has to keep it in step with them.
                b->setProperty("cell_text", c + u'\n' + cell_rank(id));
                QObject::connect(b, &QAbstractButton::clicked, b, [this, id] { p_.pick_hull(id); });
                cells_.insert(id, b);
                cell = b;
            }
            // Fills row by row: with three columns the fifth class (n = 4) lands in row 1, column
            // 1. The column count must be at least 1.
            grid->addWidget(cell, n / cols, n % cols);
            ++n;
        }
        // Equal stretch keeps the columns the same width even where one holds only blank places.
        for (int c = 0; c < cols; ++c) grid->setColumnStretch(c, 1);
        p_.list_box()->addWidget(grid_box);
        grid_ = grid_box;
        grid_cols_ = cols;
    }
    // The pick is stored before its row is requested, so the panel already knows the final choice,
    // which may differ from the one it held on entry.
    p_.set_hull_pick(pick);
    p_._make_row(m.row(pick));
}

// Updates texts in place without rebuilding, so the selection stays. The tables hold QPointers: an
// entry whose widget has been deleted reads as null and is skipped.
void RankRows::refresh_cells()
{
    for (auto it = chips_.cbegin(); it != chips_.cend(); ++it) {
        KitButton* chip = it.value();
        if (!chip) continue;
        const QString text = p_.model().family_text(it.key());
        if (chip->text() != text) chip->setText(text);
        SkillLooks::put_tip(chip, chip_tip(it.key()));
    }
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        TipButton* b = it.value();
        if (!b) continue;
        const QString rank = cell_rank(it.key());
        SkillLooks::put_text(b->findChild<QLabel*>(QStringLiteral("CellRank")), rank);
        // Both labels are found by the object names given in build_hull_grid(); renaming one there
        // breaks this lookup.
        b->setProperty("cell_text", b->findChild<QLabel*>(QStringLiteral("CellClass"))->text() + u'\n' + rank);
        SkillLooks::put_tip(b, cell_tip(it.key()));
    }
    if (class_picker_)
        for (int i = 0; i < class_picker_->count(); ++i)
            class_picker_->setItemData(i, cell_tip(class_picker_->itemData(i).toString()), Qt::ToolTipRole);
}

// ---------------------------------------------------------------- rank rows

void RankRows::make(const Dict& row)
{
    const QString id = id_of(row);
    // Rows are stored and found by id, so a row without one could never be updated and is not
    // built.
    if (id.isEmpty()) return;
    SkillRowParts parts;
    auto* line = new QWidget();
    line->setObjectName(QStringLiteral("Row_") + id);
    line->setMinimumHeight(p_.row_height());
    auto* box = new QHBoxLayout(line);
    box->setContentsMargins(0, 2, 0, 2);
    box->setSpacing(8);
    auto* info = new QWidget();
    info->setObjectName(QStringLiteral("Info"));
    auto* col = new QVBoxLayout(info);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    auto* name = new ElideLabel(p_.model().skill_name(id));
    name->setObjectName(QStringLiteral("Name"));
    name->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX)));
    col->addWidget(name);
    auto* sub = new QHBoxLayout();
    sub->setSpacing(8);
    auto* pips = new PipStrip();
    sub->addWidget(pips, 0, Qt::AlignVCenter);
    auto* cost = new ElideLabel();
    cost->setObjectName(QStringLiteral("Cost"));
    cost->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX)));
    SkillLooks::tone(cost, Pal::INK_200);
    sub->addWidget(cost, 1);
    col->addLayout(sub);
    auto* bonuses = new QWidget();
    bonuses->setObjectName(QStringLiteral("Bonuses"));
    auto* bbox = new QHBoxLayout(bonuses);
    bbox->setContentsMargins(0, 0, 0, 0);
    bbox->setSpacing(12);
    parts.current = SkillLooks::bonus_column(QStringLiteral("Current"), Pal::SEA, bbox);
    parts.next_rank = SkillLooks::bonus_column(QStringLiteral("Next rank"), Pal::INK_200, bbox);
    col->addWidget(bonuses);
    box->addWidget(info, 1);

    // Makes one action button and adds it to the row. `kind` and `id` are captured by value
    // because the click comes long after make() has returned. The kind strings must match those
    // update() compares with press.kind(), or the waiting tint would miss its button.
    auto button = [&](const QString& text, const QString& object, const QString& effect, const QString& kind) {
        TipButton* b = Kit::button(text, Kit::tip(text, effect), QStringLiteral("quiet"));
        b->setObjectName(object);
        SkillLooks::tap(b, p_.phone_layout());
        QObject::connect(b, &QAbstractButton::clicked, b, [this, kind, id] { p_._ask(kind, id); });
        box->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    parts.buy = button(QStringLiteral("Buy"), QStringLiteral("Buy"), QStringLiteral("trains the next rank now."), QStringLiteral("buy"));
    parts.queue = button(QStringLiteral("Queue"), QStringLiteral("QueueRank"), QStringLiteral("adds the next rank to the queue."),
                         QStringLiteral("queue"));
    parts.unlock = button(QStringLiteral("Unlock"), QStringLiteral("Unlock"), QStringLiteral("unlocks the next tier for Scrip."),
                          QStringLiteral("unlock"));
    TipButton* more = Kit::button(QStringLiteral("More"),
                                  Kit::tip(QStringLiteral("More"), QStringLiteral("queue the next rank, or unlock the next tier.")),
                                  QStringLiteral("quiet"));
    more->setObjectName(QStringLiteral("More"));
    SkillLooks::tap(more, p_.phone_layout());
    // As a child of the row widget the menu is deleted with it; the tooltip filter in turn belongs
    // to the menu.
    auto* menu = new QMenu(line);
    menu->setObjectName(QStringLiteral("MoreMenu"));
    menu->setToolTipsVisible(true);
    menu->installEventFilter(new PlainMenuTips(menu));
    QObject::connect(more, &QAbstractButton::clicked, more, [more, menu] {
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    // An entry's data says what it asks for: 0 queues, anything else unlocks. update() sets these
    // numbers when it fills the menu.
    QObject::connect(menu, &QMenu::triggered, menu, [this, id](QAction* a) {
        p_._ask(a->data().toInt() == 0 ? QStringLiteral("queue") : QStringLiteral("unlock"), id);
    });
    box->addWidget(more, 0, Qt::AlignVCenter);
    parts.more = more;
    parts.more_menu = menu;
    parts.line = line;
    parts.info = info;
    parts.info_box = col;
    parts.name = name;
    parts.pips = pips;
    parts.cost = cost;
    parts.bonuses = bonuses;
    p_.list_box()->addWidget(line);
    // The table stores a copy, so the parts have to be complete before the insert, and the insert
    // has to come before update(), which looks the row up there.
    p_.rows().insert(id, parts);
    update(id, SkillModel::pool_now(p_.model().block));
}

// Brings one row up to date for the given pool of points: status and pips, bonus columns,
// tooltips, buttons, then lead action and menu. Unknown ids and rows whose widget is gone are
// ignored.
void RankRows::update(const QString& id, double xp)
{
    auto it = p_.rows().find(id);
    if (it == p_.rows().end() || !it->line) return;
    SkillRowParts& parts = *it;
    const SkillModel& m = p_.model();
    const SkillPress& press = p_.press();
    const bool waiting = press.waiting();
    const Dict st = m.row_state(id, xp, waiting);
    const int rank = m.rank(id);
    const int held = m.held(id);
    const int top = m.top();
    SkillLooks::put_text(parts.cost, st.get_text("line"));
    // The third argument is the rank reached once the queue is done: rank 4 with 2 queued passes 4
    // and 6.
    parts.pips->set_pips(m.per_tier(), rank, rank + m.queued(id), held);

    // What the trained and the next rank give.
    const Dict& row = m.row(id);
    QString current;
    QString next;
    // Values are read only if every effect covers all ranks; otherwise both columns say that
    // details are unavailable, except that a fully trained row still says so.
    if (RankLines::has_ranks(row, m.per_tier())) {
        QStringList now_lines;
        QStringList next_lines;
        for (const Var& e : row.get_array(QStringLiteral("effects"))) {
            now_lines << RankLines::effect_text(e.dict(), RankLines::_at(e.dict(), rank));
            // At the top rank there is no next value, so no rank past the end is asked for.
            if (rank < top) next_lines << RankLines::effect_text(e.dict(), RankLines::_at(e.dict(), rank + 1));
        }
        current = now_lines.join(u'\n');
        next = rank >= top ? QStringLiteral("Fully trained") : next_lines.join(u'\n');
    } else {
        current = QStringLiteral("Bonus details unavailable");
        next = rank >= top ? QStringLiteral("Fully trained") : QStringLiteral("Bonus details unavailable");
    }
    SkillLooks::put_text(parts.current, current);
    SkillLooks::put_text(parts.next_rank, next);

    // Tooltips.
    const QString detail = detail_tip(id);
    SkillLooks::put_tip(parts.name, title_tip(id));
    SkillLooks::put_tip(parts.cost, pips_tip(id) + detail);
    SkillLooks::put_tip(parts.pips, pips_tip(id) + detail);

    // The three buttons, their sentences and the waiting tint.
    struct Act {
        TipButton* b;
        const char* flag;
        const char* why;
        const char* item;
        const char* kind;
    };
    // The names of the state's flag and reason stand beside each button, so one loop handles the
    // three alike. The order has no effect.
    const Act acts[] = {{parts.buy, "buy_ok", "buy_why", "Buy", "buy"},
                        {parts.queue, "queue_ok", "queue_why", "Queue", "queue"},
                        {parts.unlock, "unlock_ok", "unlock_why", "Unlock", "unlock"}};
    const bool mine = waiting && press.pending_id() == id;
    for (const Act& a : acts) {
        if (!a.b) continue;
        const bool ok = st.get_bool(QString::fromLatin1(a.flag));
        if (a.b->isEnabled() != ok) a.b->setEnabled(ok);
        SkillLooks::put_tip(a.b, Kit::tip(QString::fromLatin1(a.item), st.get_text(QString::fromLatin1(a.why))));
        SkillLooks::wait_tint(a.b, mine && press.kind() == QLatin1String(a.kind));
    }
    // If the pending action is not the lead button's, it was started from the More menu, so More
    // carries the tint instead.
    SkillLooks::wait_tint(parts.more, mine && !parts.lead.isEmpty() && press.kind() != parts.lead);
    // While a request is pending, the lead button, menu and fading stay as they were; otherwise
    // the button just pressed could be swapped for another under the pointer. A row with no lead
    // so far goes on, so that a newly made one still gets its buttons set.
    if (waiting && !parts.lead.isEmpty()) return;

    // The lead action and the More menu.
    QString lead;
    // Buying comes first. If the next rank lies in a tier above the highest one held, unlocking
    // leads even when it is not yet allowed, so the disabled button can show why. Queueing is
    // last. Tier indexes run from 0 to 2, hence held < 2 means a tier is still locked.
    if (st.get_bool("buy_ok")) lead = QStringLiteral("buy");
    else if (m.tier_of(rank + 1) > held && held < 2 && rank < top) lead = QStringLiteral("unlock");
    else if (st.get_bool("queue_ok")) lead = QStringLiteral("queue");
    parts.lead = lead;
    SkillLooks::put_shown(parts.buy, lead == QLatin1String("buy"));
    SkillLooks::put_shown(parts.queue, lead == QLatin1String("queue"));
    SkillLooks::put_shown(parts.unlock, lead == QLatin1String("unlock"));
    QMenu* menu = parts.more_menu;
    // The menu is refilled on each pass and offers only what the lead button does not.
    menu->clear();
    if (lead != QLatin1String("queue") && st.get_bool("queue_ok")) {
        QAction* a = menu->addAction(QStringLiteral("Queue next rank"));
        a->setData(0);
        a->setToolTip(st.get_text("queue_why"));
    }
    // While a tier is still locked the entry appears even if unlocking is refused; it is then
    // disabled and its tooltip gives the reason.
    if (lead != QLatin1String("unlock") && (st.get_bool("unlock_ok") || held < 2)) {
        QAction* a = menu->addAction(QStringLiteral("Unlock next tier"));
        a->setData(1);
        a->setEnabled(st.get_bool("unlock_ok"));
        a->setToolTip(st.get_text("unlock_why"));
    }
    SkillLooks::put_shown(parts.more, !menu->actions().isEmpty());
    // A row is dimmed when it offers neither a lead nor a menu entry and is not fully trained.
    // With held below 2 there is always an unlock button or entry, so this can only happen once
    // the last tier is open.
    const bool able = !lead.isEmpty() || !menu->actions().isEmpty() || rank >= top;
    SkillLooks::strength(parts.info, able ? 1.0 : SkillsPanel::LOCKED_ALPHA);
}

// ---------------------------------------------------------------- tooltips

QString RankRows::title_tip(const QString& id) const
{
    const SkillModel& m = p_.model();
    QString text = m.row(id).get_text(QStringLiteral("text")).trimmed();
    while (text.endsWith(u'.')) text.chop(1);
    // The sentence is made to run on after the skill's name: trailing full stops are cut, the
    // first letter is lowered and one stop is added, so "Raises speed.." becomes "raises speed."
    // An empty text stays empty.
    if (!text.isEmpty()) text = text.left(1).toLower() + text.mid(1) + u'.';
    return Kit::tip(m.skill_name(id), text) + detail_tip(id);
}

// Splits the rank over the three tiers by clamping. With five ranks per tier, rank 7 and held 1,
// the tiers get 5, 2 and, from 7 - 10 = -3, 0, the last one marked locked.
QString RankRows::pips_tip(const QString& id) const
{
    const SkillModel& m = p_.model();
    const int r = m.per_tier();
    const int rank = m.rank(id);
    const int held = m.held(id);
    QStringList tiers;
    for (int t = 0; t < 3; ++t)
        tiers << QStringLiteral("%1 %2 of %3%4")
                     .arg(SkillModel::TIER_NAMES[t])
                     .arg(std::clamp(rank - t * r, 0, r))
                     .arg(r)
                     .arg(t > held ? QStringLiteral(" (locked)") : QString());
    QString effect = tiers.join(QStringLiteral(", "));
    if (const int q = m.queued(id); q > 0) effect += QStringLiteral(", %1 queued").arg(q);
    return Kit::tip(m.skill_name(id), effect + u'.');
}

// Starts with a line break because callers append it straight to another tooltip; with no lines it
// returns nothing, so no blank line is left. On a phone the shorter form is requested.
QString RankRows::detail_tip(const QString& id) const
{
    const SkillModel& m = p_.model();
    const QStringList lines = RankLines::rank_lines(m.row(id), m.rank(id), m.held(id), m.view.get_dict(QStringLiteral("prices")),
                                                    m.per_tier(), !p_.phone_layout());
    return lines.isEmpty() ? QString() : u'\n' + lines.join(u'\n');
}
