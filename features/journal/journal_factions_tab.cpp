/*
 * Draws a card per faction with its standing, quest, goal and door, in a grid on the desk layout
 * or as a strip with detail cards below on the phone. All facts come from the panel's snapshot
 * through small static readers that turn missing or malformed parts into empty values, and text
 * makers turn those into lines. Clicks leave as panel signals carrying a cell or a faction key.
 * The desk grid records its column count, which fit() later compares with the room to decide on a
 * repaint.
 */
#include "journal/journal_factions_tab.h"

#include "art/sheet_codex_parts.h"
#include "art/standing_bar.h"
#include "journal/journal_panel.h"
#include "kit/elide_label.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "tactical/one_map_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

// These keys look up the snapshot, colour and name the cards and travel with the merchant signal;
// their order is the order on screen. paint() writes out three grid columns, so a change in the
// number of keys must be carried there too.
const QStringList JournalFactionsTab::KEYS{QStringLiteral("raiders"), QStringLiteral("sentries"), QStringLiteral("breakers")};
const QString JournalFactionsTab::RESTITUTION_LINE = QStringLiteral("Restitution hunt on the board: no docking needed.");

namespace {

// Changes a copy of the widget's own palette, so its other colour roles stay as they were.
void ink(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Kit::ink(c));
    w->setPalette(p);
}

// Lets nested lookups chain without checks: once one level is absent or of another type, the
// levels below read from an empty dictionary.
Dict dict_of(const Var& v) { return v.is_dict() ? v.dict() : Dict(); }

// The sign is always printed: 12.34 gives "+12.3" and 0 gives "+0.0".
QString standing_text(double v) { return QString::asprintf("%+.1f", v); }

const QString NO_QUEST = QStringLiteral("No active quest.");

TipLabel* no_door(QWidget* parent, int px)
{
    TipLabel* l = Kit::label(QStringLiteral("No door known"), px);
    l->setObjectName(QStringLiteral("NoDoor"));
    l->setToolTip(Kit::tip(QStringLiteral("Door"), QStringLiteral("not found. It moves when it collapses; scout Layer 2 to Layer 6.")));
    ink(l, Pal::INK_200);
    Kit::_add(parent, l);
    return l;
}

// The goal's standing is marked only on the bar of the faction the goal names; the others get NONE
// for the tick. The bar is returned without a parent, so the caller must put it in a layout to
// give it an owner.
StandingBar* bar_for(const Dict& snap, const QString& key, const Dict& row, const QString& label, QSize least)
{
    auto* bar = new StandingBar();
    bar->setMinimumSize(least);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const Dict goal = JournalFactionsTab::goal(snap);
    const double tick = goal.get_text(QStringLiteral("faction")) == key ? goal.get_float(QStringLiteral("standing")) : StandingBar::NONE;
    bar->show_value(JournalFactionsTab::standing(row), Pal::faction(key), StandingBar::NONE, tick, label);
    return bar;
}

}  // namespace

// The key `factions` is nested twice: the outer one holds the whole reply, the inner one the rows
// by faction. The goal sits beside the inner one. An unknown key gives an empty row, which the
// callers draw with default values.
Dict JournalFactionsTab::row(const Dict& snap, const QString& key)
{
    return dict_of(dict_of(dict_of(snap.value(QStringLiteral("factions"))).value(QStringLiteral("factions"))).value(key));
}

Dict JournalFactionsTab::goal(const Dict& snap) { return dict_of(dict_of(snap.value(QStringLiteral("factions"))).value(QStringLiteral("goal"))); }

// A missing or non-numeric standing counts as neutral 0.0.
double JournalFactionsTab::standing(const Dict& row)
{
    const Var& v = row.value(QStringLiteral("standing"));
    return v.is_number() ? v.to_float() : 0.0;
}

// `label` wins over `level`, and an empty text counts as absent. The fallback differs by caller:
// the cards pass "Accepted" for the printed word, while the desk bar passes an empty string and so
// stays unlabelled.
QString JournalFactionsTab::level_word(const Dict& row, const QString& fallback)
{
    for (const char* k : {"label", "level"}) {
        const Var& v = row.value(QLatin1String(k));
        if (v.is_text() && !v.text().isEmpty()) return v.text();
    }
    return fallback;
}

Dict JournalFactionsTab::active(const Dict& row) { return dict_of(row.value(QStringLiteral("active"))); }

// Needs both a Hostile or KOS level and at least one offer flagged as restitution; a flagged offer
// at another level does not count. It reads the raw `level`, not level_word(), because a display
// label could hide the value compared here.
bool JournalFactionsTab::_faction_restitution(const Dict& row)
{
    const QString level = row.get_text(QStringLiteral("level"));
    if (level != QLatin1String("Hostile") && level != QLatin1String("KOS")) return false;
    const Var& offers = row.value(QStringLiteral("offers"));
    if (!offers.is_array()) return false;
    for (const Var& o : offers.array())
        if (o.is_dict() && o.get_bool(QStringLiteral("restitution"))) return true;
    return false;
}

// A finished quest shows where to hand it in instead of its progress, and that place depends on
// the restitution flag. With progress 3 and need 10 the line ends in "(3 of 10)"; a missing need
// reads as 1.
QString JournalFactionsTab::_faction_quest_line(const Dict& active)
{
    const bool rest = active.get_bool(QStringLiteral("restitution"));
    const QString state = active.get_bool(QStringLiteral("done"))
                              ? QStringLiteral("done, %1").arg(rest ? QStringLiteral("hand it in from anywhere") : QStringLiteral("hand it in at the station"))
                              : QStringLiteral("%1 of %2").arg(active.get_int(QStringLiteral("progress"))).arg(active.get_int(QStringLiteral("need"), 1));
    return QStringLiteral("%1: %2 (%3)").arg(rest ? QStringLiteral("Restitution") : QStringLiteral("Quest"), active.get_text(QStringLiteral("text")), state);
}

// The short form for the phone strip, decided in order: no quest, finished, under way. The
// `restitution` argument matters only without an active quest, when it announces an offer; a
// running quest is named by its own flag.
QString JournalFactionsTab::_faction_quest_summary(const Dict& active, bool restitution)
{
    if (active.empty()) return restitution ? QStringLiteral("Restitution available") : NO_QUEST;
    if (active.get_bool(QStringLiteral("done"))) return QStringLiteral("Ready to hand in");
    return QStringLiteral("%1 %2 of %3")
        .arg(active.get_bool(QStringLiteral("restitution")) ? QStringLiteral("Restitution") : QStringLiteral("Quest"))
        .arg(active.get_int(QStringLiteral("progress")))
        .arg(active.get_int(QStringLiteral("need"), 1));
}

// Every " copy" is cut from the label. A label "Blade copy" with standing 12.34 and a goal of 20
// gives "Goal: Blade: 12.3 of 20.0".
QString JournalFactionsTab::_faction_goal_line(const Dict& goal, double standing)
{
    QString label = goal.get_text(QStringLiteral("label"));
    label.remove(QStringLiteral(" copy"));
    return QStringLiteral("Goal: %1: %2 of %3").arg(label, QString::number(standing, 'f', 1), QString::number(goal.get_float(QStringLiteral("standing")), 'f', 1));
}

// Empty for a door not found, so callers test `found` first and use no_door() or nothing instead.
QString JournalFactionsTab::door_line(const Dict& door)
{
    if (!door.get_bool(QStringLiteral("found"))) return QString();
    const QPoint cell = OneMap::cell_of(door.value(QStringLiteral("cell")));
    const QString name = door.get_text(QStringLiteral("layer_name"));
    const QString code = door.get_text(QStringLiteral("code"));
    // A cell that is not two numbers names no sector.
    if (cell.x() < 0 && cell.y() < 0 && !door.value(QStringLiteral("cell")).is_array())
        return QStringLiteral("Door: found, %1 (%2)").arg(name, code);
    return QStringLiteral("Door: found, %1, sector %2, %3 (%4)").arg(name).arg(cell.x()).arg(cell.y()).arg(code);
}

// Puts the text in `description` and the button in `actions`. The desk card passes two widgets;
// the phone detail card passes one row twice, so text and button stand side by side.
QWidget* JournalFactionsTab::found_door(JournalPanel& p, const Dict& door, QWidget* description, QWidget* actions)
{
    TipLabel* line = JournalPanel::small(door_line(door), Pal::MOSS, description);
    line->setObjectName(QStringLiteral("DoorLine"));
    const QString layer = door.get_text(QStringLiteral("layer"));
    const Var cell = door.value(QStringLiteral("cell"));
    // The button works only when the door's layer is known, the player is on that same layer and
    // the cell reads as a valid position. Without the empty check, a door with no layer would
    // match a snapshot with none.
    const bool here = !layer.isEmpty() && p.snap().get_text(QStringLiteral("layer")) == layer && OneMap::cell_of(cell).x() >= 0;
    TipButton* b = Kit::button(QStringLiteral("Show on map"),
                               Kit::tip(QStringLiteral("Show on map"), here ? QStringLiteral("pans the map to the door.")
                                                                            : QStringLiteral("needs you on %1 to see the door on your map.")
                                                                                  .arg(door.get_text(QStringLiteral("layer_name")))),
                               QStringLiteral("quiet"));
    b->setObjectName(QStringLiteral("ShowOnMap"));
    b->setEnabled(here);
    JournalPanel* panel = &p;
    // The cell is copied into the handler since `door` may be gone by the time of a click; the
    // panel is a bare pointer and must outlive the button.
    QObject::connect(b, &QAbstractButton::clicked, b, [panel, cell] { Q_EMIT panel->show_cell(cell); });
    Kit::_add(actions, b);
    return b;
}

// Only emits the key; opening the merchant is left to whoever listens to the panel. The key is
// also part of the object name, which keeps the buttons of different factions apart.
QWidget* JournalFactionsTab::merchant(JournalPanel& p, const QString& key, QWidget* actions)
{
    TipButton* b = Kit::button(QStringLiteral("Merchant"),
                               Kit::tip(QStringLiteral("Merchant"), QStringLiteral("browse the quests and the shop; accepting and buying need you docked "
                                                                                   "at the station, a restitution hunt does not.")),
                               QStringLiteral("quiet"));
    b->setObjectName(QStringLiteral("Merchant_") + key);
    JournalPanel* panel = &p;
    QObject::connect(b, &QAbstractButton::clicked, b, [panel, key] { Q_EMIT panel->merchant_asked(key); });
    Kit::_add(actions, b);
    return b;
}

// Fills a card that already has a QVBoxLayout, top to bottom in call order. `wide` is set when the
// cards stand in a single column and there is room for the bar beside the name.
void JournalFactionsTab::desk_card(JournalPanel& p, QWidget* card, const QString& key, bool wide)
{
    auto* col = static_cast<QVBoxLayout*>(card->layout());
    const Dict& snap = p.snap();
    const Dict r = row(snap, key);
    const double s = standing(r);
    const QString word = level_word(r, QStringLiteral("Accepted"));
    auto* top = new QWidget();
    top->setObjectName(QStringLiteral("FactionTop"));
    auto* tv = KitBoxes::column(top, 4, QMargins());
    auto* line = new QWidget();
    auto* h = KitBoxes::row(line, 10, QMargins());
    TipLabel* name = Kit::head(Pal::faction_name(key));
    name->setObjectName(QStringLiteral("FactionName"));
    h->addWidget(name, 0, Qt::AlignVCenter);
    StandingBar* bar = bar_for(snap, key, r, level_word(r, QString()), QSize(170, 18));
    // The bar has no parent yet. Exactly one of this branch and the narrow one below adds it, so
    // it never ends up as a loose window or leaks.
    if (wide) h->addWidget(bar, 1, Qt::AlignVCenter);
    else h->addStretch(1);
    TipLabel* value = Kit::numeral(standing_text(s), false, nullptr);
    value->setObjectName(QStringLiteral("Standing"));
    h->addWidget(value, 0, Qt::AlignVCenter);
    TipLabel* lw = Kit::label(word, Pal::BODY_PX);
    lw->setObjectName(QStringLiteral("Level"));
    ink(lw, Pal::faction(key));
    h->addWidget(lw, 0, Qt::AlignVCenter);
    tv->addWidget(line);
    // Narrow: the bar wraps onto its own line.
    if (!wide) tv->addWidget(bar);
    col->addWidget(top);
    const Dict act = active(r);
    if (!act.empty()) {
        JournalPanel::small(_faction_quest_line(act), Pal::INK_100, card)->setObjectName(QStringLiteral("Quest"));
    } else {
        JournalPanel::small(NO_QUEST, Pal::INK_400, card)->setObjectName(QStringLiteral("Quest"));
    }
    if (_faction_restitution(r)) JournalPanel::small(RESTITUTION_LINE, Pal::FLARE, card)->setObjectName(QStringLiteral("Restitution"));
    const Dict g = goal(snap);
    // A snapshot without a goal gives an empty faction text, which matches no key, so no goal line
    // appears.
    if (g.get_text(QStringLiteral("faction")) == key) JournalPanel::small(_faction_goal_line(g, s), Pal::PEARL, card)->setObjectName(QStringLiteral("Goal"));
    auto* actions = new QWidget();
    actions->setObjectName(QStringLiteral("Actions"));
    auto* ah = KitBoxes::row(actions, 8, QMargins());
    const Dict door = dict_of(r.value(QStringLiteral("door")));
    if (door.get_bool(QStringLiteral("found")))
        found_door(p, door, card, actions);
    else
        no_door(card, Pal::BODY_PX);
    merchant(p, key, actions);
    ah->addStretch(1);
    // Takes up spare height above the actions, so the buttons of cards side by side line up at the
    // bottom even when their texts differ in length.
    col->addStretch(1);
    col->addWidget(actions);
}

// Works in two passes over the factions: first a strip with a compact card for each, then
// full-width detail cards for those with more to tell. The strip has room only for a quest summary
// and a door mark; the full lines go below.
void JournalFactionsTab::phone_cards(JournalPanel& p)
{
    const Dict& snap = p.snap();
    auto* strip = new QWidget();
    strip->setObjectName(QStringLiteral("FactionStrip"));
    auto* sh = KitBoxes::row(strip, 8, QMargins());
    for (const QString& key : KEYS) {
        const Dict r = row(snap, key);
        const double s = standing(r);
        const QString word = level_word(r, QStringLiteral("Accepted"));
        const bool rest = _faction_restitution(r);
        QVBoxLayout* col = Codex::card(nullptr, QPointF(10, 8), 4, Pal::faction(key));
        QWidget* card = col->parentWidget();
        card->setObjectName(QStringLiteral("Faction_") + key);
        // With no minimum width the cards can shrink to share a narrow screen; the name and
        // summary are clipped to allow it.
        card->setMinimumWidth(0);
        auto* top = new QWidget();
        auto* h = KitBoxes::row(top, 6, QMargins());
        ElideLabel* name = JournalPanel::clipped(Kit::head(Pal::faction_name(key)));
        name->setObjectName(QStringLiteral("FactionName"));
        ink(name, Pal::faction(key));
        h->addWidget(name, 1, Qt::AlignVCenter);
        TipLabel* value = Kit::numeral(standing_text(s), false, nullptr);
        value->setObjectName(QStringLiteral("Standing"));
        h->addWidget(value, 0, Qt::AlignVCenter);
        TipLabel* lw = Kit::label(word, Pal::LABEL_PX);
        lw->setObjectName(QStringLiteral("Level"));
        h->addWidget(lw, 0, Qt::AlignVCenter);
        col->addWidget(top);
        col->addWidget(bar_for(snap, key, r, word, QSize(70, 18)));
        auto* status = new QWidget();
        auto* st = KitBoxes::row(status, 6, QMargins());
        const QString summary = _faction_quest_summary(active(r), rest);
        ElideLabel* sum = JournalPanel::clipped(Kit::label(summary, Pal::LABEL_PX));
        sum->setObjectName(QStringLiteral("Summary"));
        sum->setToolTip(Kit::tip(QStringLiteral("Quest"), summary));
        st->addWidget(sum, 1, Qt::AlignVCenter);
        const Dict door = dict_of(r.value(QStringLiteral("door")));
        if (door.get_bool(QStringLiteral("found"))) {
            TipLabel* d = Kit::label(QStringLiteral("Door found"), Pal::LABEL_PX);
            d->setObjectName(QStringLiteral("DoorFound"));
            d->setToolTip(Kit::tip(QStringLiteral("Door"), door_line(door)));
            ink(d, Pal::MOSS);
            st->addWidget(d, 0, Qt::AlignVCenter);
        } else {
            no_door(status, Pal::LABEL_PX);
        }
        col->addWidget(status);
        QWidget* m = merchant(p, key, card);
        // Raises the button to the touch target height; the desk card leaves it at its normal
        // size.
        m->setMinimumHeight(int(Kit::TAP_PX));
        sh->addWidget(card, 1);
    }
    p.body_box()->addWidget(strip);
    // The detail cards of the factions that have something to say.
    const Dict g = goal(snap);
    for (const QString& key : KEYS) {
        const Dict r = row(snap, key);
        const Dict act = active(r);
        const bool rest = _faction_restitution(r);
        const bool has_goal = g.get_text(QStringLiteral("faction")) == key;
        const Dict door = dict_of(r.value(QStringLiteral("door")));
        const bool found = door.get_bool(QStringLiteral("found"));
        // A faction with no quest, restitution offer, goal or found door would give a card with
        // only a title, so it is skipped. One of the four is enough.
        if (act.empty() && !rest && !has_goal && !found) continue;
        QVBoxLayout* col = Codex::card(p.body(), QPointF(12, 10), 4, Pal::faction(key));
        QWidget* card = col->parentWidget();
        card->setObjectName(QStringLiteral("Detail_") + key);
        col->addWidget(Kit::caps(Pal::faction_name(key), nullptr, Pal::faction(key)));
        if (!act.empty()) JournalPanel::small(_faction_quest_line(act), Pal::INK_100, card)->setObjectName(QStringLiteral("Quest"));
        if (rest) JournalPanel::small(RESTITUTION_LINE, Pal::FLARE, card)->setObjectName(QStringLiteral("Restitution"));
        if (has_goal) JournalPanel::small(_faction_goal_line(g, standing(r)), Pal::PEARL, card)->setObjectName(QStringLiteral("Goal"));
        if (found) {
            auto* line = new QWidget();
            auto* lh = KitBoxes::row(line, 8, QMargins());
            found_door(p, door, line, line);
            (void)lh;
            col->addWidget(line);
        }
    }
}

void JournalFactionsTab::paint(JournalPanel& p)
{
    if (!p.desk()) {
        phone_cards(p);
        return;
    }
    auto* grid = new QWidget();
    grid->setObjectName(QStringLiteral("FactionCards"));
    auto* g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(10);
    // The count is stored on the grid for fit(), which would otherwise have nothing to compare the
    // present room with.
    const int n = columns(p.room());
    grid->setProperty("columns", n);
    for (int i = 0; i < KEYS.size(); ++i) {
        const QString& key = KEYS.at(i);
        QVBoxLayout* col = Codex::card(nullptr, QPointF(14, 12), 6, Pal::faction(key));
        QWidget* card = col->parentWidget();
        card->setObjectName(QStringLiteral("Faction_") + key);
        card->setMinimumWidth(n == 3 ? FACTION_MIN_W - 10 : 0);
        desk_card(p, card, key, n == 1);
        // With three columns card i goes to row 0, column i; otherwise the cards stack in column
        // 0, one per row.
        g->addWidget(card, n == 3 ? 0 : i, n == 3 ? i : 0);
    }
    // Columns in use share the width equally; the rest get stretch 0 and take no space.
    for (int c = 0; c < 3; ++c) g->setColumnStretch(c, c < n ? 1 : 0);
    p.body_box()->addWidget(grid);
}

// Does nothing without a grid or while the column count still holds, so resizing within one form
// costs no repaint. A changed count needs new cards, not just new places, because desk_card() puts
// the bar elsewhere in a single column. The repaint is handed to p.later() instead of being called
// from here.
void JournalFactionsTab::fit(JournalPanel& p, QWidget* grid)
{
    if (!grid || grid->property("columns").toInt() == columns(p.room())) return;
    // The cards take another form at another column count: paint them again.
    p.later([&p] { p.repaint_now(); });
}
