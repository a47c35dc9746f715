/*
 * Builds the wide layout of the skills panel: a side list of families under the total level, and
 * for the chosen family either compact rows beside a detail pane or a table of hulls by faction
 * and class. Widgets are created mostly without text and filed by skill id as SkillRowParts in the
 * panel's row map, then use_rows().update is called for that id. Rows must be filed before the
 * detail pane is built, because the pane adds its widgets to the picked row's entry. update_detail
 * writes the texts and the shown state of a pane, while refresh renews the hull cells and the side
 * list without rebuilding the page.
 */
#include "skills/wide_page.h"

#include "engine/json.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_box_label.h"
#include "kit/kit_panel.h"
#include "kit/kit_side_nav.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "skills/rank_rows.h"
#include "skills/skill_looks.h"
#include "skills/skill_reviews.h"
#include "skills/skills_panel.h"
#include "skills/use_rows.h"
#include "skills/use_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// A compact row at rest: no fill, a 1-pixel line at its foot.
class FootLine : public BoxStyle {
public:
    // QRectF's bottom is the true lower edge, unlike QRect's, so going up by 1.0 keeps the whole
    // line inside the rectangle.
    void draw(QPainter& p, const QRectF& r) const override
    {
        p.fillRect(QRectF(r.left(), r.bottom() - 1.0, r.width(), 1.0), QColor(Pal::NEW_LINE));
    }
};

// The gate box: a light fill with a 3-pixel lantern bar at its left edge.
class GateBox : public BoxStyle {
public:
    // The bar is painted after the fill so that it covers the fill at the left edge.
    void draw(QPainter& p, const QRectF& r) const override
    {
        p.fillRect(r, Pal::alpha(Pal::LANTERN, 0.06));
        p.fillRect(QRectF(r.left(), r.top(), 3.0, r.height()), QColor(Pal::LANTERN));
    }
};

BoxRef flat(const QColor& fill, const QColor& edge, int radius, int border, double h = 8, double v = 6)
{
    auto b = Pal::box(fill, edge, radius, border);
    b->set_content_margins(QMarginsF(h, v, h, v));
    return b;
}

// Every state keeps content margins of 8 and 6, the defaults of flat, so the row's content does
// not shift on hover or press.
void row_look(TipButton* b)
{
    auto rest = std::make_shared<FootLine>();
    rest->set_content_margins(QMarginsF(8, 6, 8, 6));
    b->set_box(QStringLiteral("normal"), rest);
    b->set_box(QStringLiteral("disabled"), rest);
    b->set_box(QStringLiteral("hover"), flat(Pal::alpha(Pal::NEW_700, 0.55), QColor(0, 0, 0, 0), 3, 0));
    const BoxRef picked = flat(Pal::NEW_700, Pal::NEW_LINE_2, 3, 1);
    b->set_box(QStringLiteral("pressed"), picked);
    b->set_box(QStringLiteral("hover_pressed"), picked);
}

// Ids are compared and used as keys in the text form that id_text gives, so reading one straight
// from a row could miss its entry.
QString id_of(const Dict& row) { return SkillModel::id_text(row.value(QStringLiteral("id"))); }

TipLabel* bright(const QString& text, int px)
{
    TipLabel* l = Kit::label(text, px);
    SkillLooks::tone(l, Pal::NEW_TEXT);
    return l;
}

// The number and the meter are looked up by object name and left alone when absent. Equal minimum
// and maximum heights pin the meter at 4 pixels.
QWidget* thin_bar(const QString& item)
{
    QWidget* bar = Kit::bar(0, 1, Pal::SEA, nullptr, item);
    bar->setObjectName(QStringLiteral("Bar"));
    if (QWidget* n = bar->findChild<QWidget*>(QStringLiteral("Number"))) n->hide();
    if (QWidget* m = bar->findChild<QWidget*>(QStringLiteral("Meter"))) {
        m->setMinimumHeight(4);
        m->setMaximumHeight(4);
    }
    return bar;
}

}  // namespace

WidePage::WidePage(SkillsPanel& panel) : p_(panel) {}

// ---------------------------------------------------------------- the side list

void WidePage::show_nav(bool on)
{
    // The side list is built on its first showing and afterwards just shown or hidden, so nav_ and
    // nav_total_ stay valid between pages. Hiding it before it was ever built does nothing.
    if (on && !nav_box_) {
        auto* box = new QWidget();
        box->setObjectName(QStringLiteral("WideNav"));
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        auto* tile = new KitPanel();
        tile->setObjectName(QStringLiteral("TotalTile"));
        tile->set_box(Kit::card_box());
        auto* tc = new QVBoxLayout(tile);
        tc->setContentsMargins(12, 10, 12, 10);
        tc->setSpacing(2);
        TipLabel* cap = Kit::caps(QStringLiteral("Total level"));
        SkillLooks::tone(cap, Pal::NEW_DIM);
        tc->addWidget(cap);
        // The total starts empty; _sync_total writes it at the end of build_nav.
        nav_total_ = Kit::label(QString(), Pal::TITLE_PX);
        nav_total_->setObjectName(QStringLiteral("NavTotal"));
        SkillLooks::_title_font(nav_total_, Kit::text_px(Pal::TITLE_PX));
        tc->addWidget(nav_total_);
        col->addWidget(tile);
        // The list starts without entries, which build_nav supplies. A click hands the family to
        // the panel, and the panel's current family is what gets selected later.
        nav_ = KitSideNav::make(QString(), Array(), [this](const QString& fam) { p_.pick_family(fam); }, SkillsPanel::NAV_W);
        nav_->setObjectName(QStringLiteral("FamilyNav"));
        col->addWidget(nav_, 1);
        p_.family_box()->insertWidget(0, box, 1);
        nav_box_ = box;
    }
    if (nav_box_) SkillLooks::put_shown(nav_box_, on);
}

void WidePage::build_nav()
{
    // This comes first because nav_ does not exist until the side list has been built.
    show_nav(true);
    const SkillModel& m = p_.model();
    Array items;
    for (const SkillModel::Role& role : SkillModel::roles())
        for (const QString& fam : role.families) {
            // A family without rows gets no entry, so an entry in the list leads to at least one
            // skill.
            if (m.family_rows(fam).isEmpty()) continue;
            const QString count = m.family_count(fam);
            items << Var(Dict{{"id", fam},
                              {"label", m.family_name(fam)},
                              {"count", count},
                              {"tip", Kit::tip(m.family_name(fam), QStringLiteral("shows only its skills; total level %1.").arg(count))}});
        }
    // The items are written out as JSON and compared with the last text, so the list is refilled
    // only when a name, count, tip or the order has changed.
    const QString stamp = engine::json::write_text(Var(items));
    if (stamp != nav_stamp_) {
        nav_stamp_ = stamp;
        nav_->set_items(items);
    }
    // The selection is set on each call, since the current family can change while the items stay
    // the same.
    nav_->select(p_.current_family());
    _sync_total();
}

void WidePage::_sync_total()
{
    // The label is missing until the side list is first shown, and there is nothing to write
    // before that.
    if (!nav_total_) return;
    const SkillModel& m = p_.model();
    const qint64 total = SkillModel::whole(m.use_view().value(QStringLiteral("total")), 0, 0, 1000000000LL);
    // The second figure is the highest total possible, skills times top level: 40 skills with a
    // top of 50 give 2000. The count is widened to 64 bits before the product.
    SkillLooks::put_text(nav_total_, QStringLiteral("%1 / %2").arg(SkillModel::grouped(total),
                                                                  SkillModel::grouped(qint64(m.rows.size()) * m.use_top())));
    const QString tip = p_.use_rows().total_tip();
    SkillLooks::put_tip(nav_total_, tip);
    // The tile gets the same tip, so it also appears when the pointer is beside the figure.
    if (nav_total_->parentWidget()) SkillLooks::put_tip(nav_total_->parentWidget(), tip);
}

// ---------------------------------------------------------------- picks

QString WidePage::picked_skill(const QString& fam) const
{
    // The hull pick is kept by the panel, the picks of the other families in skill_pick_ here.
    if (fam == QLatin1String("hulls")) return p_.hull_pick();
    const QList<Dict> rows = p_.model().family_rows(fam);
    const QString kept = skill_pick_.value(fam);
    for (const Dict& r : rows)
        if (id_of(r) == kept) return kept;
    // A kept pick that is no longer among the rows gives way to the first row, and an empty family
    // gives an empty id. The stored pick is not overwritten, so it counts again if its skill comes
    // back.
    return rows.isEmpty() ? QString() : id_of(rows.first());
}

void WidePage::_pick_skill(const QString& id)
{
    // The pick is stored before the list is rebuilt, because the rebuild reads it through
    // picked_skill. It goes under the skill's own family, so each family remembers its own.
    skill_pick_.insert(p_.model().row(id).get_text(QStringLiteral("family")), id);
    p_._build_list();
}

// ---------------------------------------------------------------- the family page

void WidePage::build(const QString& fam, const QList<Dict>& rows)
{
    const SkillModel& m = p_.model();
    // The cells belong to the previous page, so refresh must not find them once a new page is
    // being built.
    hull_cells_.clear();
    compact_list_ = nullptr;
    auto* pane = new QWidget();
    pane->setObjectName(QStringLiteral("WidePage"));
    auto* col = new QVBoxLayout(pane);
    col->setContentsMargins(14, 0, 4, 0);
    col->setSpacing(ROW_GAP);
    auto* head = new QHBoxLayout();
    head->setSpacing(10);
    if (fam == QLatin1String("hulls")) {
        head->addWidget(Kit::column_head(m.family_name(fam)));
    } else {
        TipLabel* name = bright(m.family_name(fam), Pal::HEAD_PX);
        name->setObjectName(QStringLiteral("FamilyName"));
        SkillLooks::_title_font(name, Kit::text_px(Pal::HEAD_PX));
        head->addWidget(name);
        TipLabel* count = Kit::label(m.family_count(fam), Pal::BODY_PX);
        SkillLooks::tone(count, Pal::NEW_DIM);
        head->addWidget(count);
    }
    head->addStretch(1);
    col->addLayout(head);
    TipLabel* rule = Kit::label(QStringLiteral("Skills level by use; only the unlock gates cost Scrip."), Pal::LABEL_PX);
    SkillLooks::tone(rule, Pal::NEW_DIM);
    col->addWidget(rule);
    // The pane joins the panel's list before the two layouts part, so the hull table and the split
    // page both fill the same column.
    p_.list_box()->addWidget(pane);
    if (fam == QLatin1String("hulls")) {
        build_hulls(col, rows);
        return;
    }
    auto* split = new QHBoxLayout();
    split->setSpacing(12);
    auto* list = new KitPanel();
    list->setObjectName(QStringLiteral("WideList"));
    list->set_box(Kit::card_box());
    auto* lc = new QVBoxLayout(list);
    lc->setContentsMargins(4, 4, 4, 4);
    lc->setSpacing(0);
    // make_row reads this pointer to choose where a row goes, so it is set just for the loop
    // below.
    compact_list_ = lc;
    auto* detail_col = new QWidget();
    detail_col->setObjectName(QStringLiteral("DetailColumn"));
    auto* dc = new QVBoxLayout(detail_col);
    dc->setContentsMargins(0, 0, 0, 0);
    dc->setSpacing(0);
    // Width is shared 100 to 115: apart from minimum sizes, 430 pixels split into 200 and 230. The
    // top alignment keeps a short list at its own height beside a tall detail pane.
    split->addWidget(list, 100, Qt::AlignTop);
    split->addWidget(detail_col, 115);
    col->addLayout(split);
    for (const Dict& r : rows) make_row(r);
    lc->addStretch(1);
    // Once this is cleared, a later make_row call adds its row straight to the panel's list box.
    compact_list_ = nullptr;
    const QString pick = picked_skill(fam);
    auto it = p_.rows().find(pick);
    // An empty family has no pick and so no entry, and the page then ends without a detail pane.
    if (it == p_.rows().end()) return;
    // The stored entry itself is passed, so the detail widgets land in the same parts as the
    // compact row.
    _wide_detail(dc, pick, *it);
    dc->addStretch(1);
    // make_row already updated this skill, but before its detail widgets existed, so it is updated
    // once more to fill them.
    p_.use_rows().update(pick);
}

void WidePage::make_row(const Dict& row)
{
    const QString id = id_of(row);
    // A row without an id could not be filed or found again, so it gets no widget.
    if (id.isEmpty()) return;
    const SkillModel& m = p_.model();
    SkillRowParts parts;
    TipButton* b = Kit::button(QString(), QString(), QStringLiteral("toggle"));
    b->setObjectName(QStringLiteral("Row_") + id);
    b->setFocusPolicy(Qt::StrongFocus);
    // The check mark comes from picked_skill, which also chooses the detail pane, so the marked
    // row and the pane agree.
    b->setChecked(picked_skill(row.get_text(QStringLiteral("family"))) == id);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    row_look(b);
    auto* in = new QVBoxLayout(b);
    in->setContentsMargins(8, 6, 8, 6);
    in->setSpacing(3);
    auto* heading = new QHBoxLayout();
    heading->setSpacing(8);
    auto* name = new ElideLabel(m.skill_name(id));
    name->setObjectName(QStringLiteral("Name"));
    SkillLooks::tone(name, Pal::NEW_TEXT);
    SkillLooks::_bold(name);
    heading->addWidget(name, 1);
    TipLabel* level = bright(QString(), Pal::BODY_PX);
    level->setObjectName(QStringLiteral("Level"));
    SkillLooks::_bold(level);
    heading->addWidget(level);
    in->addLayout(heading);
    auto* state = new ElideLabel();
    state->setObjectName(QStringLiteral("Cost"));
    state->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::LABEL_PX)));
    in->addWidget(state);
    QWidget* bar = thin_bar(m.skill_name(id));
    in->addWidget(bar);
    // The labels and the bar lie on top of the button; letting the mouse through them makes the
    // whole row hover and click as one.
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(level), static_cast<QWidget*>(state), bar})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The button has no text of its own to size it, so its least height is taken from the layout
    // inside it.
    b->setMinimumHeight(in->sizeHint().height());
    // With the button as context the connection ends when the button is deleted, and the id is
    // captured by value because the row it came from may be gone by then.
    QObject::connect(b, &QAbstractButton::clicked, b, [this, id] { _pick_skill(id); });
    parts.line = b;
    parts.name = name;
    parts.level = level;
    // The state line fills the cost slot of the parts, so code that writes the cost writes this
    // label on a wide row.
    parts.cost = state;
    parts.bar = bar;
    parts.wide_row = true;
    if (compact_list_) compact_list_->addWidget(b);
    else p_.list_box()->addWidget(b);
    // The parts are filed before the update, which is given nothing but the id.
    p_.rows().insert(id, parts);
    p_.use_rows().update(id);
}

// ---------------------------------------------------------------- the hull table

void WidePage::build_hulls(QVBoxLayout* pane, const QList<Dict>& rows)
{
    const SkillModel& m = p_.model();
    // gather sorts the rows into the classes, the factions and a map from "faction|class" to a
    // skill id, which the grid below is drawn from.
    const RankRows::Hulls h = RankRows::gather(rows);
    QString pick = p_.hull_pick();
    bool ok = false;
    for (const Dict& r : rows)
        if (id_of(r) == pick) ok = true;
    // A pick no longer among the hulls falls back to the first row, so rows must not be empty
    // here.
    if (!ok) pick = id_of(rows.first());
    // The settled pick goes back to the panel, so picked_skill and the checked cell name the same
    // hull.
    p_.set_hull_pick(pick);
    auto* table = new QWidget();
    table->setObjectName(QStringLiteral("HullTable"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Row 0 holds the class heads and column 0 the faction names, so the corner gets an empty
    // widget and all cells sit one step in.
    grid->addWidget(new QWidget(), 0, 0);
    for (int c = 0; c < h.classes.size(); ++c) {
        TipLabel* head = Kit::column_head(h.classes[c]);
        head->setAlignment(Qt::AlignCenter);
        head->setMinimumWidth(SkillsPanel::CELL_W);
        grid->addWidget(head, 0, c + 1);
        grid->setColumnStretch(c + 1, 1);
    }
    for (int f = 0; f < h.factions.size(); ++f) {
        const QString faction = h.factions[f];
        TipLabel* name = bright(RankRows::faction_word(faction), Pal::BODY_PX);
        SkillLooks::_bold(name);
        name->setMinimumWidth(110);
        grid->addWidget(name, f + 1, 0);
        for (int c = 0; c < h.classes.size(); ++c) {
            const QString cls = h.classes[c];
            const QString id = h.by.value(faction + u'|' + cls);
            // Not every faction has a skill for every class; such a place shows a dash with its
            // own tip, which keeps the columns aligned.
            if (id.isEmpty()) {
                TipLabel* dash = Kit::label(QStringLiteral("—"), Pal::BODY_PX);
                dash->setAlignment(Qt::AlignCenter);
                SkillLooks::tone(dash, Pal::NEW_DIM);
                // The class is lowered and its spaces replaced to form the object name, so "Heavy
                // Cruiser" ends it with heavy_cruiser.
                dash->setObjectName(QStringLiteral("Unavailable_%1_%2").arg(faction, cls.toLower().replace(u' ', u'_')));
                dash->setToolTip(Kit::tip(RankRows::faction_word(faction) + u' ' + cls, QStringLiteral("has no piloting skill listed.")));
                grid->addWidget(dash, f + 1, c + 1);
                continue;
            }
            const int level = m.use_level(id);
            TipButton* cell = Kit::button(QStringLiteral("Lv %1").arg(level), UseText::use_tip(m, id), QStringLiteral("toggle"));
            cell->setObjectName(QStringLiteral("Cell_") + id);
            cell->setChecked(id == pick);
            cell->setMinimumWidth(SkillsPanel::CELL_W);
            cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // Level 1 is the starting level, so those cells are dimmed and the hulls that have
            // gained a level stand out.
            cell->set_text_colour(QStringLiteral("normal"), level > 1 ? QColor(Pal::NEW_TEXT) : QColor(Pal::NEW_DIM));
            QObject::connect(cell, &QAbstractButton::clicked, cell, [this, id] { p_.pick_hull(id); });
            grid->addWidget(cell, f + 1, c + 1);
            // The cell is remembered by id so refresh can renew its text and tip without building
            // the table again.
            hull_cells_.insert(id, cell);
        }
    }
    pane->addWidget(table);
    TipLabel* note = Kit::label(QStringLiteral("Pick a cell for its level, XP and bonuses. A class you have never flown sits at Level 1."),
                                Pal::LABEL_PX);
    note->setWordWrap(true);
    SkillLooks::tone(note, Pal::NEW_DIM);
    pane->addWidget(note);
    // A pick the model does not know leaves the page with the table and the note alone.
    if (!m.has(pick)) return;
    // Hulls have no compact row, so these parts start empty and the detail pane's widgets also
    // serve as the row's name, level, cost, bar and line below.
    SkillRowParts parts;
    _wide_detail(pane, pick, parts);
    parts.name = parts.d_name;
    parts.level = parts.d_level;
    parts.cost = parts.d_xp;
    parts.bar = parts.d_bar;
    parts.line = parts.panel;
    // The bar now counts as the row's bar. With d_bar null, update_detail leaves its value alone
    // and reaches it through parts.bar when showing or hiding it.
    parts.d_bar = nullptr;
    // The shared pointers have to be set before this, because the update starts from the filed
    // entry.
    p_.rows().insert(pick, parts);
    p_.use_rows().update(pick);
}

// ---------------------------------------------------------------- the detail pane

void WidePage::_wide_detail(QBoxLayout* parent, const QString& id, SkillRowParts& parts)
{
    const SkillModel& m = p_.model();
    auto* panel = new KitPanel();
    panel->setObjectName(QStringLiteral("Detail_") + id);
    panel->set_box(Kit::card_box());
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(8);
    auto* title = new QHBoxLayout();
    title->setSpacing(10);
    auto* name = new ElideLabel(m.skill_name(id));
    name->setObjectName(QStringLiteral("DetailName"));
    SkillLooks::tone(name, Pal::NEW_TEXT);
    SkillLooks::_title_font(name, Kit::text_px(Pal::TITLE_PX));
    title->addWidget(name, 1);
    // The pill starts empty in the sea tone; update_detail writes the level and changes the tone
    // at the top level.
    KitBoxLabel* pill = Kit::pill(QString(), Pal::SEA);
    pill->setObjectName(QStringLiteral("LevelPill"));
    title->addWidget(pill, 0, Qt::AlignVCenter);
    col->addLayout(title);
    auto* xp_row = new QHBoxLayout();
    TipLabel* xp = SkillLooks::_dim_note(xp_row, QString());
    xp->setObjectName(QStringLiteral("DetailXp"));
    col->addLayout(xp_row);
    QWidget* bar = thin_bar(m.skill_name(id));
    col->addWidget(bar);
    auto* next_row = new QHBoxLayout();
    TipLabel* next = SkillLooks::_dim_note(next_row, QString());
    next->setObjectName(QStringLiteral("DetailNext"));
    col->addLayout(next_row);

    auto* gate = new KitPanel();
    gate->setObjectName(QStringLiteral("Gate"));
    auto gbox = std::make_shared<GateBox>();
    // The left margin of 14 keeps the text clear of the 3-pixel bar, and the layout below repeats
    // the same margins.
    gbox->set_content_margins(QMarginsF(14, 10, 10, 10));
    gate->set_box(gbox);
    auto* gc = new QVBoxLayout(gate);
    gc->setContentsMargins(14, 10, 10, 10);
    gc->setSpacing(6);
    TipLabel* gate_text = Kit::label(QString(), Pal::BODY_PX);
    gate_text->setObjectName(QStringLiteral("GateText"));
    gate_text->setWordWrap(true);
    SkillLooks::tone(gate_text, Pal::NEW_MID);
    gc->addWidget(gate_text);
    auto* gr = new QHBoxLayout();
    gr->setSpacing(10);
    TipButton* unlock = Kit::button(QStringLiteral("Unlock"),
                                    Kit::tip(QStringLiteral("Unlock"), QStringLiteral("unlocks the next tier for Scrip.")),
                                    QStringLiteral("quiet"));
    unlock->setObjectName(QStringLiteral("Unlock"));
    // The button does not unlock by itself; it passes the skill to the reviews.
    QObject::connect(unlock, &QAbstractButton::clicked, unlock, [this, id] { p_.reviews().review_unlock(id); });
    gr->addWidget(unlock);
    TipLabel* unlock_note = SkillLooks::_dim_note(gr, QString());
    unlock_note->setObjectName(QStringLiteral("UnlockNote"));
    gc->addLayout(gr);
    col->addWidget(gate);

    auto* bonuses = new QWidget();
    bonuses->setObjectName(QStringLiteral("Bonuses"));
    auto* bb = new QHBoxLayout(bonuses);
    bb->setContentsMargins(0, 0, 0, 0);
    bb->setSpacing(12);
    // The two bonus columns go straight into the parts, unlike most of the widgets here, which are
    // handed over at the end.
    parts.current = SkillLooks::bonus_column(QStringLiteral("Current"), Pal::INK_300, bb, true);
    parts.next_rank = SkillLooks::bonus_column(QStringLiteral("Next level"), Pal::INK_300, bb, true);
    col->addWidget(bonuses);
    TipLabel* trained_cap = Kit::column_head(QStringLiteral("Trained by"));
    col->addWidget(trained_cap);
    TipLabel* trained = bright(QString(), Pal::BODY_PX);
    trained->setObjectName(QStringLiteral("Trained"));
    trained->setWordWrap(true);
    col->addWidget(trained);
    // The compare part is added at this point so that it lies between the training text and the
    // prestige box.
    p_.use_rows().add_compare(parts, col, true);

    auto* pbox = new KitPanel();
    pbox->setObjectName(QStringLiteral("PrestigeBox"));
    pbox->set_box(flat(Pal::alpha(Pal::FLARE, 0.06), Pal::alpha(Pal::FLARE, 0.5), 3, 1, 12, 10));
    auto* pc = new QVBoxLayout(pbox);
    pc->setContentsMargins(12, 10, 12, 10);
    pc->setSpacing(6);
    pc->addWidget(Kit::column_head(QStringLiteral("Prestige"), nullptr, Pal::FLARE));
    auto* pn_row = new QHBoxLayout();
    // This note is written once with the skill's name and is not renewed by update_detail.
    TipLabel* pnote = SkillLooks::_dim_note(pn_row, QStringLiteral("Resets %1 to Level 1 for a permanent mark and removes both "
                                                                   "unlocks. Lifetime XP stays.").arg(m.skill_name(id)));
    pnote->setObjectName(QStringLiteral("PrestigeNote"));
    pc->addLayout(pn_row);
    TipButton* prestige = Kit::button(QStringLiteral("Prestige"),
                                      Kit::tip(QStringLiteral("Prestige"), QStringLiteral("opens a review of what resets; nothing "
                                                                                          "changes until you confirm there.")),
                                      QStringLiteral("danger"));
    prestige->setObjectName(QStringLiteral("Prestige"));
    // As the tip promises, a press goes to the reviews and changes nothing here.
    QObject::connect(prestige, &QAbstractButton::clicked, prestige, [this, id] { p_.reviews().press_prestige(id); });
    pc->addWidget(prestige, 0, Qt::AlignLeft);
    col->addWidget(pbox);
    parent->addWidget(panel);

    parts.panel = panel;
    // The pane is both the panel and the info widget of the parts, and its column is the info box,
    // so whatever is added there later lands below the prestige box.
    parts.info = panel;
    parts.info_box = col;
    parts.d_name = name;
    parts.d_level = pill;
    parts.d_xp = xp;
    parts.d_bar = bar;
    parts.d_next = next;
    parts.gate = gate;
    parts.gate_text = gate_text;
    parts.unlock = unlock;
    parts.unlock_note = unlock_note;
    parts.bonuses = bonuses;
    parts.trained_cap = trained_cap;
    parts.trained = trained;
    parts.prestige = prestige;
    parts.prestige_box = pbox;
    // Marks the entry as having a detail pane, which a plain compact row does not have.
    parts.detail = true;
}

// Expects parts filled by _wide_detail. From the state it reads the lock, the XP line and the
// reason an unlock is refused; levels, names and prices come from the model.
void WidePage::update_detail(const QString& id, SkillRowParts& parts, const Dict& st)
{
    const SkillModel& m = p_.model();
    const int level = m.use_level(id);
    const int top = m.use_top();
    const bool locked = st.get_bool("locked");
    const QString tip = UseText::use_tip(m, id);
    SkillLooks::put_text(parts.d_name, m.skill_name(id));
    SkillLooks::put_text(parts.d_level, UseText::level_text(m, id));
    // The level slot can hold other widgets than a pill, so the colouring is skipped unless the
    // cast succeeds.
    if (auto* pill = qobject_cast<KitBoxLabel*>(parts.d_level.data())) {
        const QColor tone = level >= top ? QColor(Pal::LANTERN) : QColor(Pal::SEA);
        // The pill keeps the tone after Kit::ink, so the comparison uses the same form; its box is
        // then rebuilt only when the tone really changes.
        if (pill->tone() != Kit::ink(tone)) {
            pill->set_tone(Kit::ink(tone));
            auto b = Pal::box(Pal::alpha(tone, 0.0), Pal::alpha(tone, 0.6), 0, 1);
            b->set_content_margins(QMarginsF(8, 8, 8, 8));
            pill->set_box(b);
        }
    }
    SkillLooks::put_text(parts.d_xp, st.get_text("line"));
    for (QWidget* w : {static_cast<QWidget*>(parts.d_name.data()), static_cast<QWidget*>(parts.d_level.data()),
                       static_cast<QWidget*>(parts.d_xp.data())})
        SkillLooks::put_tip(w, tip);
    // On the hull page d_bar is null because build_hulls moved the bar to the row slot.
    if (parts.d_bar) {
        const auto [value, most] = UseText::bar(m, id);
        Kit::set_bar(parts.d_bar, value, most);
        SkillLooks::put_tip(parts.d_bar, tip);
    }
    // A locked skill gains no level until its unlock, so its bar is hidden, whichever of the two
    // slots holds it.
    if (QWidget* bar = parts.d_bar ? parts.d_bar.data() : parts.bar.data()) SkillLooks::put_shown(bar, !locked);
    QString next;
    // The top level is tested before the lock, so a skill at the top does not read as locked. With
    // a top of 50, level 50 gives "Level 50 is the top."; an unlocked level 7 names Level 8 as its
    // next.
    if (level >= top) next = QStringLiteral("Level %1 is the top.").arg(top);
    else if (locked)
        next = QStringLiteral("Locked at Level %1 until %2 is unlocked.")
                   .arg(SkillModel::whole(m.use_row(id).value(QStringLiteral("gate")), level, 0, 1000000))
                   .arg(SkillModel::TIER_NAMES[m.next_tier(id)]);
    else
        next = QStringLiteral("%1 XP to Level %2")
                   .arg(SkillModel::_num(SkillModel::number(m.use_row(id).value(QStringLiteral("next"))), 2))
                   .arg(level + 1);
    SkillLooks::put_text(parts.d_next, next);
    // The lantern tone follows the same order as the text above: it marks a lock below the top
    // level and nothing else.
    SkillLooks::tone(parts.d_next, locked && level < top ? QColor(Pal::LANTERN) : QColor(Pal::NEW_DIM));
    // The button's own hidden flag is an input and must be set before this call; the lock can only
    // narrow it. isHidden is needed because the button sits inside the gate, and isVisible would
    // stay false once the gate was hidden.
    const bool unlock_shown = parts.unlock && !parts.unlock->isHidden() && locked;
    SkillLooks::put_shown(parts.unlock, unlock_shown);
    SkillLooks::put_shown(parts.gate, unlock_shown);
    SkillLooks::put_text(parts.gate_text, QStringLiteral("Unlock %1 on %2 for %3 Scrip. You hold %4 Scrip.")
                                              .arg(SkillModel::TIER_NAMES[m.next_tier(id)], m.skill_name(id),
                                                   SkillModel::grouped(UseText::unlock_price(m, id)), SkillModel::grouped(m.scrip)));
    // The reason is shown just while the button is disabled; an enabled button empties the note.
    SkillLooks::put_text(parts.unlock_note, parts.unlock && !parts.unlock->isEnabled() ? UseText::capital(st.get_text("unlock_why"))
                                                                                         : QString());
    QString trained = UseText::trained_by(m, id);
    // The column head already says "Trained by", so the 12 characters of the prefix and the final
    // point are cut: "Trained by: mining, hauling." becomes "mining, hauling".
    if (trained.startsWith(QLatin1String("Trained by: "))) trained = trained.mid(12);
    if (trained.endsWith(u'.')) trained.chop(1);
    SkillLooks::put_text(parts.trained, trained);
    // The text and its head hide together, so a skill with no training actions leaves no lone
    // heading.
    SkillLooks::put_shown(parts.trained, !trained.isEmpty());
    SkillLooks::put_shown(parts.trained_cap, !trained.isEmpty());
    // The box follows the hidden flag of the button inside it; isVisible would depend on the box
    // itself, which could then not come back.
    SkillLooks::put_shown(parts.prestige_box, parts.prestige && !parts.prestige->isHidden());
}

void WidePage::refresh()
{
    // The cells and the side list belong to the wide layout, so any other layout is left
    // untouched, and build_nav does not bring the list up there.
    if (!p_.wide_set()) return;
    for (auto it = hull_cells_.cbegin(); it != hull_cells_.cend(); ++it) {
        TipButton* cell = it.value();
        // An entry whose button is gone is skipped.
        if (!cell) continue;
        const int level = p_.model().use_level(it.key());
        const QString text = QStringLiteral("Lv %1").arg(level);
        // The text is set only when it differs, which spares a new layout and repaint on a refresh
        // that changes nothing.
        if (cell->text() != text) cell->setText(text);
        SkillLooks::put_tip(cell, UseText::use_tip(p_.model(), it.key()));
    }
    // The family counts and the total may have moved with the levels; the stamp in build_nav keeps
    // this cheap when they have not.
    build_nav();
}
