// Hud: the strips over the map frame (duel, fireteam invite), the station and structure cards
// at the head of the own-ship column, and building the widgets of this share.
#include "main/hud/hud.h"

#include "hud/contact_sort.h"
#include "hud/duel_strip.h"
#include "hud/hud_cards.h"
#include "hud/hud_layer.h"
#include "hud/station_card.h"
#include "kit/elide_label.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "main/core/root_core.h"
#include "main/map/root_clicks.h"
#include "main/map/root_map.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Tests the widget's own flag against its parent: isVisible() would read false under a hidden
// ancestor and cause a needless setVisible on each sync.
void put_shown(QWidget* w, bool on)
{
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

void put_text(QLabel* l, const QString& text)
{
    if (l && l->text() != text) l->setText(text);
}

// Replaces the widget's whole style sheet, so it suits widgets with no other styling of their own.
// name() gives "#rrggbb", which drops any alpha. The comparison spares a style pass when the
// colour is unchanged.
void put_colour(QWidget* w, const QColor& c)
{
    const QString style = QStringLiteral("color: %1").arg(c.name());
    if (w && w->styleSheet() != style) w->setStyleSheet(style);
}

}  // namespace

// Builds the widgets hidden and pins their places; the sync methods and snapshots decide later
// what shows. The friendly column is only pinned here, and its pin reads the column's width and
// height, so it must exist before that pin runs.
void Hud::_build_follow_share(QWidget* layer)
{
    // The fireteam invite, 40 px below the frame's top (and below the duel strip).
    strips_.team_strip = new QWidget(layer);
    strips_.team_strip->setObjectName(QStringLiteral("TeamStrip"));
    auto* row = new QHBoxLayout(strips_.team_strip);
    row->setContentsMargins(8, 0, 8, 0);
    auto* label = new ElideLabel(QString(), strips_.team_strip);
    label->setObjectName(QStringLiteral("TeamLabel"));
    // The text comes from the snapshot, so it is shown as typed and never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setProperty("may_elide", true);
    Kit::_set_font_px(label, QStringLiteral("font_size"), Pal::BODY_PX);
    strips_.team_label = label;
    put_colour(strips_.team_label, Pal::relation(QStringLiteral("fireteam")));
    TipButton* join = Kit::button(
        QStringLiteral("Join"),
        Kit::tip(QStringLiteral("Join"),
                 QStringLiteral("joins this pilot's fireteam: shared auras, remote repair, rescue and fireteam chat.")),
        QStringLiteral("primary"), strips_.team_strip);
    TipButton* decline = Kit::button(
        QStringLiteral("Decline"),
        Kit::tip(QStringLiteral("Decline"), QStringLiteral("turns the fireteam invite down; that pilot waits 5 minutes to ask again.")),
        QStringLiteral("quiet"), strips_.team_strip);
    row->addWidget(strips_.team_label, 1);
    row->addWidget(join);
    row->addWidget(decline);
    // Both buttons only send a request. The strip stays up until _sync_team_invite() reads a
    // snapshot whose invite view is no longer shown. With the layer as context, the connections
    // end with it.
    QObject::connect(join, &QAbstractButton::clicked, layer, [this] { send(Dict{{"op", "fireteam_join"}}); });
    QObject::connect(decline, &QAbstractButton::clicked, layer, [this] { send(Dict{{"op", "fireteam_decline"}}); });
    strips_.team_strip->hide();
    // On a desktop the strip is at most 520 wide: a frame of 800 gives 520, a frame of 400 gives
    // 400. A phone uses the full frame width.
    _pin(strips_.team_strip, [this](const Kit::Rects& rr) {
        const QRectF f = rr["frame"];
        return _frame_slot(strips_.team_strip, QRectF(f.x(), f.y() + TEAM_STRIP_DOWN, rr.phone ? f.width() : std::min(520.0, f.width()), 36));
    }, true);

    // The police column, 10 px left of the contacts column and 98 px below its top.
    contacts_.police_col = new QWidget(layer);
    contacts_.police_col->setObjectName(QStringLiteral("PoliceColumn"));
    auto* pcol = new QVBoxLayout(contacts_.police_col);
    pcol->setContentsMargins(0, 0, 0, 0);
    contacts_.police_head = Kit::caps(QString::fromLatin1(Pal::POLICE_NAME), contacts_.police_col, Pal::POLICE_BLUE);
    contacts_.police_head->setTextFormat(Qt::PlainText);
    contacts_.police_head->setToolTip(Kit::tip(QString::fromLatin1(Pal::POLICE_NAME),
                                     QStringLiteral("Haven's police: attacking them flags you criminal.")));
    pcol->addWidget(contacts_.police_head);
    contacts_.police_scroll = new QScrollArea(contacts_.police_col);
    contacts_.police_scroll->setFrameShape(QFrame::NoFrame);
    contacts_.police_scroll->setFocusPolicy(Qt::NoFocus);
    contacts_.police_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contacts_.police_scroll->setWidgetResizable(true);
    contacts_.police_scroll->viewport()->setAutoFillBackground(false);
    contacts_.police_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    contacts_.police_box = new QWidget;
    auto* pv = new QVBoxLayout(contacts_.police_box);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(3);
    // The stretch takes the spare height, so cards inserted before it stay packed at the top.
    pv->addStretch(1);
    contacts_.police_scroll->setWidget(contacts_.police_box);
    pcol->addWidget(contacts_.police_scroll);
    // Its cards' width: fitted to the head's, the cards would be cut at the viewport's edge.
    contacts_.police_col->setMinimumWidth(int(Kit::CARD_BOX_W));
    contacts_.police_col->resize(int(Kit::CARD_BOX_W), 240);
    contacts_.police_col->hide();
    _pin(contacts_.police_col, [](const Kit::Rects& rr) {
        const QRectF c = rr["contact_col"];
        return QRectF(QPointF(c.x() - (Kit::CARD_BOX_W + 10), c.y() + 98), QSizeF(0, 0));
    });
    // The friendly column stands one column further left while the police column shows, and
    // starts below the quick-jump spool and the goal chip where they stand over its span.
    _pin(contacts_.friendly_col, [this](const Kit::Rects& rr) {
        const QRectF c = rr["contact_col"];
        // Counts the columns to step left of the contacts: 2 while the police column is shown,
        // otherwise 1. Each step is CARD_BOX_W plus a 10 px gap.
        const double cols = contacts_.police_col && contacts_.police_col->isVisibleTo(contacts_.police_col->parentWidget()) ? 2.0 : 1.0;
        const double x = c.x() - cols * (Kit::CARD_BOX_W + 10);
        double top = rr["contact_box"].y();
        const double w = std::max(Kit::CARD_BOX_W, double(contacts_.friendly_col->width()));
        const double h = contacts_.friendly_col->height();
        // The spool first: the goal chip stands under it.
        for (QWidget* part : {static_cast<QWidget*>(sheets_.jump_spool.data()), static_cast<QWidget*>(quests_.goal_chip.data())}) {
            if (!part || !part->isVisible()) continue;
            // geometry() is in the part's parent's coordinates, so comparing it with x and top
            // relies on that parent sharing the column's origin.
            const QRectF at(part->geometry());
            // Only a part that overlaps the column's present span pushes it down: one ending at y
            // 140 moves top to 141 plus Kit::GAP. The goal chip is then tested against the span
            // already moved by the spool, which is why the order of the two matters.
            if (at.right() + 1 > x && at.left() < x + w && at.top() < top + h && at.bottom() + 1 > top)
                top = at.bottom() + 1 + Kit::GAP;
        }
        return QRectF(QPointF(x, top), QSizeF(0, 0));
    });
}

// ---------------------------------------------------------------- duel and fireteam invite

void Hud::_sync_duel()
{
    if (!strips_.duel_strip) return;
    const DuelStrip::View v = DuelStrip::duel(root_.snap);
    // The contents are set before the strip itself is shown, so it appears already filled. The
    // colour is touched only for a view that shows.
    put_text(strips_.duel_label, v.text);
    if (v.shown) put_colour(strips_.duel_label, v.colour);
    put_shown(strips_.duel_accept, v.accept);
    put_shown(strips_.duel_decline, v.decline);
    put_shown(strips_.duel_strip, v.shown);
}

void Hud::_sync_team_invite()
{
    // The loot prompt and the calls row follow in the chat share's step after this one; with no
    // calls left an armed call is dropped without a note.
    const Dict& s = root_.snap;
    // Calls may stand as a dictionary or an array at the top level, or as an array inside the
    // fireteam; one non-empty place is enough to keep the armed call.
    const bool calls = !s.get_dict(QStringLiteral("calls")).empty() || !s.get_array(QStringLiteral("calls")).isEmpty() ||
                       !s.get_dict(QStringLiteral("fireteam")).get_array(QStringLiteral("calls")).isEmpty();
    // Done before the strip's null check, so an armed call is dropped even when the strip has not
    // been built.
    if (!calls) root_.map()->clicks.call_armed.clear();
    if (!strips_.team_strip) return;
    const DuelStrip::View v = DuelStrip::invite(root_.snap);
    put_text(strips_.team_label, v.text);
    put_shown(strips_.team_strip, v.shown);
}

// ---------------------------------------------------------------- station and structure cards

void Hud::_sync_station()
{
    if (!strips_.ship_box) return;
    const std::optional<Dict> row = StationCard::row(root_.snap);
    _check_cards();
    // The card is made on the first snapshot that has a station row. After that it is kept and
    // merely hidden, so a later station reuses it.
    if (!contacts_.station_card && !row) return;
    if (!contacts_.station_card) {
        contacts_.station_card = contacts_.cards->make_card(strips_.ship_box);
        contacts_.station_card->widget()->setObjectName(QStringLiteral("StationCard"));
        contacts_.station_card->on_chosen = [this] { screens_->open(QStringLiteral("fitting"), Dict{{"fresh", true}}); };
        // Enters the column at its head; _sync_structures() starts its own cards at index 1 while
        // this card shows.
        if (auto* v = qobject_cast<QVBoxLayout*>(strips_.ship_box->layout())) v->insertWidget(0, contacts_.station_card->widget());
    }
    // The last drawn row is remembered even while the card is hidden. If the row goes away and the
    // same one returns, the card is shown again without redrawing its tile.
    if (row && *row != contacts_.station_row) {
        contacts_.station_card->set_tile(*row, true, false);
        contacts_.station_row = *row;
    }
    put_shown(contacts_.station_card->widget(), bool(row));
}

// Matches the structure cards to the structures near the active ship: known ids keep their card,
// new ids get one, and the rest are dropped. It also keeps the open menu's contents current, and
// closes the menu when its structure is gone.
void Hud::_sync_structures()
{
    if (!strips_.ship_box) return;
    if (!contacts_.structure_menu) contacts_.structure_menu = std::make_unique<HudStructureMenu>();
    _check_cards();
    const Dict& s = root_.snap;
    // The stamp must list each input the pass below depends on. Besides the snapshot parts, that
    // is the menu's state, which sets the highlighted card, and the station card's visibility,
    // which sets the first index. An input left out would leave the cards stale until another one
    // changed.
    if (!contacts_.structures_stamp.changed({s.value(QStringLiteral("structures")), s.value(QStringLiteral("ships")),
                                   s.value(QStringLiteral("docked")), Var(contacts_.structure_menu->visible()),
                                   Var(contacts_.structure_menu->structure_id()),
                                   Var(contacts_.station_card && contacts_.station_card->widget()->isVisibleTo(strips_.ship_box))}))
        return;
    const Array here = StationCard::here(s, StationCard::active_ship(s));
    const Var jump_points = s.get_dict(QStringLiteral("structures")).value(QStringLiteral("jump_points"));
    auto* v = qobject_cast<QVBoxLayout*>(strips_.ship_box->layout());
    // Read once before the loop, so all cards in this pass are judged against the same menu state.
    const bool menu_shown = contacts_.structure_menu->visible();
    const QString menu_id = contacts_.structure_menu->structure_id();
    bool menu_here = false;
    QList<QPair<QString, std::shared_ptr<HudCard>>> kept;
    // The layout index for the next structure card. With the station card shown, two structures
    // are aimed at 1 and 2; without it, at 0 and 1.
    int at = contacts_.station_card && contacts_.station_card->widget()->isVisibleTo(strips_.ship_box) ? 1 : 0;
    for (const Var& r : here) {
        const Dict& row = r.dict();
        const QString id = ContactSort::id_text(row.value(QStringLiteral("id")));
        // The id is the key for reusing cards, for the click and for the menu, so a row without
        // one gets no card and takes no index.
        if (id.isEmpty()) continue;
        std::shared_ptr<HudCard> card;
        for (const auto& [cid, c] : contacts_.structure_cards)
            if (cid == id) card = c;
        if (!card) {
            card = std::shared_ptr<HudCard>(contacts_.cards->make_card(strips_.ship_box));
            // Captures the id and not the row, because the row belongs to this snapshot; the click
            // looks up the current one.
            card->on_chosen = [this, id] { _on_structure_card(id); };
        }
        // The mark goes on a copy, which leaves the snapshot's row as it came.
        Dict shown = row;
        shown.insert(QStringLiteral("structure"), true);
        card->set_tile(shown, true, menu_shown && menu_id == id);
        // A new card gives indexOf -1 and is inserted by the same path as a moved one. Cards
        // already in place are left alone, which avoids a needless relayout. removeWidget only
        // takes the card out of the layout and does not delete it.
        if (v && v->indexOf(card->widget()) != at) {
            v->removeWidget(card->widget());
            v->insertWidget(at, card->widget());
        }
        card->widget()->show();
        ++at;
        if (menu_shown && menu_id == id) {
            menu_here = true;
            contacts_.structure_menu->refresh(row, jump_points);
        }
        kept.append({id, card});
    }
    contacts_.structure_cards = kept;  // cards of structures no longer here are freed
    // Closing flips the menu's visibility, which is part of the stamp, so the next sync makes one
    // more full pass.
    if (menu_shown && !menu_here) contacts_.structure_menu->close();
}

// Works as a toggle: choosing the structure whose menu is open closes it, and choosing another
// opens the menu for that one. If the structure has left the snapshot or has no card, nothing
// opens.
void Hud::_on_structure_card(const QString& id)
{
    Kit::ui_sound(QStringLiteral("click"));
    if (!contacts_.structure_menu) contacts_.structure_menu = std::make_unique<HudStructureMenu>();
    if (contacts_.structure_menu->visible() && contacts_.structure_menu->structure_id() == id) {
        contacts_.structure_menu->close();
    } else {
        const Dict& s = root_.snap;
        Dict row;
        for (const Var& r : StationCard::here(s, StationCard::active_ship(s)))
            if (ContactSort::id_text(r.dict().value(QStringLiteral("id"))) == id) row = r.dict();
        HudCard* card = nullptr;
        for (const auto& [cid, c] : contacts_.structure_cards)
            if (cid == id) card = c.get();
        if (!row.empty() && card) {
            // The card's top edge in HUD layer coordinates, so the menu can open level with it.
            // mapTo needs the layer to be an ancestor of the card.
            const double top = card->widget()->mapTo(shell_.hud_layer, QPoint(0, 0)).y();
            contacts_.structure_menu->open(row, s.get_dict(QStringLiteral("structures")).value(QStringLiteral("jump_points")), top);
        }
    }
    // The menu's state is in the stamp, so this pass moves the highlight at once without waiting
    // for a snapshot.
    _sync_structures();
}
