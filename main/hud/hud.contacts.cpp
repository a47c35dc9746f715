// Hud: the contact columns beside the map: the virtual main list with its threat card, the
// friendly column and the police column, and the contact cards' attack asks.
#include "main/hud/hud.h"

#include "hud/contact_column.h"
#include "hud/hud_tac.h"
#include "hud/contact_sort.h"
#include "hud/hud_cards.h"
#include "hud/hud_layer.h"
#include "hud/station_card.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_label.h"
#include "main/fleets/fleet_hud.h"
#include "main/core/root_core.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Limits the height of the friendly and police windows, not the number of cards. With 14 friendly
// rows the head says 14 and all 14 cards exist, but the window is ten steps high and the rest is
// reached by scrolling.
constexpr int FRIENDLY_SHOWN = 10;

// Compares visibility relative to the parent. Plain isVisible() is false under a hidden ancestor,
// so it would call setVisible again on each sync there. A null widget is accepted.
void put_shown(QWidget* w, bool on)
{
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

// Accepts a null label, so the callers need not test each head first.
void put_text(QLabel* l, const QString& text)
{
    if (l && l->text() != text) l->setText(text);
}

}  // namespace

// Ties the built cards to the maker they came from. When the current maker differs from
// cards_made_by, the columns, the station card and its stored row are dropped, and both stamps are
// cleared so that the next sync cannot leave early on unchanged data. It must run before a column
// asks the maker for a card.
void Hud::_check_cards()
{
    // NullCards stands in when no maker is set, so the columns can call make_card without a test.
    if (!contacts_.cards) contacts_.cards = std::make_unique<NullCards>();
    if (contacts_.cards.get() == contacts_.cards_made_by) return;
    // Another card maker was connected: the cards made by the last one go with it.
    contacts_.cards_made_by = contacts_.cards.get();
    // The column was given the old maker by reference when it was constructed, so it cannot be
    // kept across a change.
    contacts_.contact_column.reset();
    contacts_.friendly_cards.clear();
    contacts_.police_cards.clear();
    contacts_.station_card.reset();
    contacts_.station_row = Dict();
    contacts_.structure_cards.clear();
    contacts_.contacts_stamp.clear();
    contacts_.structures_stamp.clear();
}

// Chooses the rows for the current view and may clear root_.view_wing on the way. It therefore has
// to finish before _sync_contacts_virtual, which reads view_wing for the tracked contact and for
// the head's text.
Array Hud::_view_contacts()
{
    bool wing_gone = false;
    const Array rows = ContactSort::in_view(root_.snap, root_.view_wing, &wing_gone);
    if (wing_gone) {
        // A viewed wing with no one present or no cell is dropped, on the command bar too.
        root_.view_wing.clear();
        if (fleets && fleets->bar()) fleets->bar()->set_view(QString());
    }
    return rows;
}

// Does the full pass only when one of the listed inputs has changed. Whatever else the columns
// come to read must join this list, or its change stays unseen until another input moves.
void Hud::_sync_contacts_share()
{
    const Dict& s = root_.snap;
    // The rows come from npcs, ships and the fleet; the columns also read the track, the sort,
    // combat, the view wing, the look, the danger cells and the docked flag.
    if (!contacts_.contacts_stamp.changed({s.value(QStringLiteral("npcs")), s.value(QStringLiteral("ships")),
                                 s.value(QStringLiteral("fleet")), s.value(QStringLiteral("track")),
                                 s.value(QStringLiteral("docked")), Var(contacts_.contact_sort), Var(top_.in_combat), Var(root_.view_wing),
                                 Var(rects().phone), Var(root_.reduced_flash), Var(contacts_.danger_cells.isEmpty()),
                                 Var(root_.logged())}))
        return;
    // The stamp was taken with the wing as it stood before this call. If the wing is dropped here,
    // the next check sees a change and the pass runs once more.
    _sync_contacts_virtual(_view_contacts());
}

// Fills the friendly, police and main columns from one set of rows. The big threat is chosen
// before police and main rows are shown, so one id decides the larger card for both. Cards are
// updated in place, and positions that depend on the main list's row tops are worked out after
// set_rows.
void Hud::_sync_contacts_virtual(const Array& rows)
{
    if (!contacts_.npc_box || !contacts_.npc_scroll) return;
    _check_cards();
    const Dict& s = root_.snap;
    const Dict ship = StationCard::active_ship(s);
    ContactSort::Context c;
    c.tracked = ContactSort::id_text(s.get_dict(QStringLiteral("track")).value(QStringLiteral("id")));
    // While a wing is viewed, its focus takes the place of the snapshot's track, also when the
    // wing has no focus.
    if (!root_.view_wing.isEmpty())
        c.tracked = ContactSort::id_text(s.get_dict(QStringLiteral("fleet")).get_dict(QStringLiteral("wings"))
                                             .get_dict(root_.view_wing).value(QStringLiteral("focus")));
    c.lock = ContactSort::id_text(ship.value(QStringLiteral("lock_target")));
    c.lock_at = ship.value(QStringLiteral("lock_at"));
    c.lock_total = ContactSort::lock_total_of(ship);
    c.sort = contacts_.contact_sort;
    c.in_combat = top_.in_combat;

    ContactSort::Split split = ContactSort::split(rows);
    // Friendly rows are left out, so a friendly card cannot become the big threat.
    Array rest = split.police + split.main;
    contacts_.big_threat_id = ContactSort::big_threat(rest, c, Pal::new_look(), rects().phone);

    // The friendly column: cards added as needed, never removed.
    contacts_.friendly_rows = ContactSort::friendly_sorted(split.friendly);
    if (contacts_.friendly_box && contacts_.friendly_col) {
        // With 8 cards made and 5 rows, cards 5 to 7 are hidden and kept for a later pass. The
        // insert index is the number of cards so far, which puts a new card after the older ones
        // and before the trailing stretch that _column added.
        while (contacts_.friendly_cards.size() < size_t(contacts_.friendly_rows.size())) {
            std::unique_ptr<HudCard> card = contacts_.cards->make_card(contacts_.friendly_box);
            if (auto* v = qobject_cast<QVBoxLayout*>(contacts_.friendly_box->layout()))
                v->insertWidget(int(contacts_.friendly_cards.size()), card->widget());
            contacts_.friendly_cards.push_back(std::move(card));
        }
        for (size_t k = 0; k < contacts_.friendly_cards.size(); ++k) {
            HudCard& card = *contacts_.friendly_cards[k];
            const bool shown = k < size_t(contacts_.friendly_rows.size());
            if (shown) {
                card.set_reduced_flash(root_.reduced_flash);
                card.set_tile(contacts_.friendly_rows[qsizetype(k)].dict(), true, false);
            }
            put_shown(card.widget(), shown);
        }
        put_text(contacts_.friendly_head, QStringLiteral("Friendly  %1").arg(contacts_.friendly_rows.size()));
        // Four rows give 4 * STEP, fourteen give 10 * STEP. Minimum and maximum are set to the
        // same value, which fixes the height.
        const int window = HudCard::STEP * int(std::min<qsizetype>(contacts_.friendly_rows.size(), FRIENDLY_SHOWN));
        if (contacts_.friendly_scroll && contacts_.friendly_scroll->minimumHeight() != window) {
            contacts_.friendly_scroll->setMinimumHeight(window);
            contacts_.friendly_scroll->setMaximumHeight(window);
        }
        // Read before put_shown changes it, so the column is resized only when it appears or goes.
        const bool was = contacts_.friendly_col->isVisibleTo(contacts_.friendly_col->parentWidget());
        put_shown(contacts_.friendly_col, !contacts_.friendly_rows.isEmpty());
        if (was != !contacts_.friendly_rows.isEmpty()) contacts_.friendly_col->adjustSize();
    }

    // The police column.
    contacts_.police_rows = ContactSort::sorted(split.police, c);
    if (contacts_.police_box && contacts_.police_col) {
        while (contacts_.police_cards.size() < size_t(contacts_.police_rows.size())) {
            std::unique_ptr<HudCard> card = contacts_.cards->make_card(contacts_.police_box);
            // The handlers ask the card for its id when pressed, because a reused card may show
            // another contact by then. The raw pointer stays valid for them, since they are
            // members of the card itself.
            HudCard* raw = card.get();
            card->on_attack = [this, raw](bool solo) { _on_attack_asked(solo, raw->card_id()); };
            card->on_inspect = [this, raw] {
                screens_->open(QStringLiteral("inspect"), Dict{{"ship", raw->card_id()}, {"own", false}});
            };
            if (auto* v = qobject_cast<QVBoxLayout*>(contacts_.police_box->layout()))
                v->insertWidget(int(contacts_.police_cards.size()), card->widget());
            contacts_.police_cards.push_back(std::move(card));
        }
        int window = 0;
        for (size_t k = 0; k < contacts_.police_cards.size(); ++k) {
            HudCard& card = *contacts_.police_cards[k];
            const bool shown = k < size_t(contacts_.police_rows.size());
            if (shown) {
                const Dict& row = contacts_.police_rows[qsizetype(k)].dict();
                const bool threat = row.get_bool(QStringLiteral("marked")) &&
                                    ContactSort::id_text(row.value(QStringLiteral("id"))) == contacts_.big_threat_id;
                card.set_reduced_flash(root_.reduced_flash);
                card.set_threat(threat);
                card.set_tile(row, false, false);
                // A threat card has its own step, so the height is summed card by card. Three rows
                // with one threat give two ordinary steps and one threat step; cards past the
                // tenth add nothing.
                if (k < size_t(FRIENDLY_SHOWN)) window += HudCard::step_for(threat);
            }
            put_shown(card.widget(), shown);
        }
        put_text(contacts_.police_head, QStringLiteral("%1  %2").arg(QString::fromLatin1(Pal::POLICE_NAME)).arg(contacts_.police_rows.size()));
        if (contacts_.police_scroll && contacts_.police_scroll->minimumHeight() != window) {
            contacts_.police_scroll->setMinimumHeight(window);
            contacts_.police_scroll->setMaximumHeight(window);
        }
        const bool shown = !contacts_.police_rows.isEmpty();
        if (contacts_.police_col->isVisibleTo(contacts_.police_col->parentWidget()) != shown) {
            put_shown(contacts_.police_col, shown);
            contacts_.police_col->adjustSize();
            _repin(contacts_.friendly_col);
        }
    }

    // The main list.
    const Array main = ContactSort::sorted(split.main, c);
    // Both vectors are indexed like main and must keep its length. The first marks threats and is
    // all false outside combat; the second marks a row that is marked and carries the big threat's
    // id.
    std::vector<bool> threat(size_t(main.size()));
    std::vector<bool> threat_card(size_t(main.size()));
    int threats = 0;
    for (qsizetype i = 0; i < main.size(); ++i) {
        const Dict& row = main[i].dict();
        threat[size_t(i)] = top_.in_combat && ContactSort::is_threat(row);
        if (threat[size_t(i)]) ++threats;
        threat_card[size_t(i)] = !contacts_.big_threat_id.isEmpty() && row.get_bool(QStringLiteral("marked")) &&
                                 ContactSort::id_text(row.value(QStringLiteral("id"))) == contacts_.big_threat_id;
    }
    top_.threat_count = threats;
    // The list is divided only when both groups have a row: 3 threats among 8 contacts divide it
    // and leave 5 others, while 8 among 8 or none at all leave it whole.
    const bool split_list = top_.in_combat && threats > 0 && threats < main.size();
    if (!contacts_.contact_column) {
        contacts_.contact_column = std::make_unique<ContactColumn>(contacts_.npc_box, *contacts_.cards);
        // The column makes its own cards, so the handlers are attached through this callback. It
        // is set before set_rows, so that a card made there does not miss them.
        contacts_.contact_column->on_made = [this](HudCard& card) {
            HudCard* raw = &card;
            card.on_attack = [this, raw](bool solo) { _on_attack_asked(solo, raw->card_id()); };
            card.on_hold = [this] { send(Dict{{"op", "stand"}}); };
            card.on_inspect = [this, raw] {
                screens_->open(QStringLiteral("inspect"), Dict{{"ship", raw->card_id()}, {"own", false}});
            };
        };
    }
    // Wired once for the life of the list box. The connection can outlast the column, which
    // _check_cards may drop, because _bind_contacts tests for it.
    if (!contacts_.contacts_scroll_wired) {
        contacts_.contacts_scroll_wired = true;
        QObject::connect(contacts_.npc_scroll->verticalScrollBar(), &QScrollBar::valueChanged, contacts_.npc_box, [this] { _bind_contacts(); });
    }
    contacts_.contact_column->reduced_flash = root_.reduced_flash;
    // Taken before set_rows for the comparison below. The window ends on a whole row, so new tops
    // can move its lower edge; _repin goes first so that _bind_contacts reads the viewport
    // afterwards.
    const QList<double> tops_were = contacts_.contact_column->row_tops();
    contacts_.contact_column->set_rows(main, threat, threat_card, split_list);
    // Other rows may end the window elsewhere.
    if (contacts_.contact_column->row_tops() != tops_were) {
        _repin(contacts_.npc_scroll);
        _bind_contacts();
    }

    // The heads.
    if (contacts_.others_head) {
        put_shown(contacts_.others_head, split_list);
        if (split_list) {
            put_text(contacts_.others_head, ContactSort::others_head(int(main.size()) - threats));
            contacts_.others_head->adjustSize();
            // The head is a child of the scrolled box, so this is a position within the list and
            // the head scrolls with the rows.
            contacts_.others_head->move(4, int(contacts_.contact_column->others_at()) + 4);
            contacts_.others_head->raise();
        }
    }
    // The threat head and the contacts head are pinned to the same spot, so one is hidden while
    // the other shows.
    const bool threat_shown = top_.in_combat && threats > 0;
    put_text(contacts_.threat_count_label, ContactSort::threat_head(threats));
    if (contacts_.threat_head) {
        put_shown(contacts_.threat_head, threat_shown);
        if (threat_shown) contacts_.threat_head->adjustSize();
    }
    put_shown(contacts_.contacts_head, !threat_shown);
    // Needed even when the row tops stayed the same, since the same places may now hold other
    // contacts.
    _bind_contacts();

    // The empty text and the contacts head.
    if (contacts_.contacts_empty) {
        put_text(contacts_.contacts_empty, ContactSort::empty_text(s.get_bool(QStringLiteral("docked")), !contacts_.danger_cells.isEmpty()));
        // All rows are tested, not just the main list, so a lone friendly or police contact also
        // keeps the text hidden.
        put_shown(contacts_.contacts_empty, root_.logged() && rows.isEmpty());
    }
    if (contacts_.contacts_head) {
        const QString head = ContactSort::contacts_head(int(rows.size()), root_.view_wing);
        if (contacts_.contacts_head->text() != head) {
            contacts_.contacts_head->setText(head);
            contacts_.contacts_head->adjustSize();
        }
    }
}

// Works out the list's place from the layout's box, the sector card and the row tops, in that
// order. An overlapping card can shrink the box to no height but not turn it over. The result
// follows the current row tops, so the list must be pinned again when they change.
QRectF Hud::_contact_list_rect(const Kit::Rects& r) const
{
    QRectF box = r["contact_box"];
    // On a desktop the sector card stands under the list; while it does not show, the list
    // takes its room down to the contact foot.
    const QRectF card = sheets_.tac_map ? sheets_.tac_map->sector_card() : QRectF();
    if (!r.phone && card.isEmpty()) box.setBottom(r["contact_foot"].top() - Kit::GLASS_PAD);
    // A card taller than the room the box leaves it (a small view) ends the list above it.
    if (!card.isEmpty() && card.left() < box.right() && card.right() > box.left() && card.top() - Kit::GLASS_PAD < box.bottom())
        box.setBottom(std::max(box.top(), card.top() - Kit::GLASS_PAD));
    // The window ends on a whole row.
    if (contacts_.contact_column) box.setHeight(ContactColumn::whole_rows(contacts_.contact_column->row_tops(), box.height()));
    return box;
}

// Tells the column which part of the list is in sight, as a scroll offset and a viewport height.
// It runs on scrolling and after new rows, and does nothing while the column or its scroll area is
// missing.
void Hud::_bind_contacts()
{
    if (!contacts_.contact_column || !contacts_.npc_scroll) return;
    contacts_.contact_column->bind(contacts_.npc_scroll->verticalScrollBar()->value(), contacts_.npc_scroll->viewport()->height());
}

void Hud::_on_attack_asked(bool solo, const QString& id)
{
    // The fleets family asks first for the Constabulary, then attacks.
    if (id.isEmpty() || !fleets) return;
    fleets->on_attack_asked(id, solo);
    // Read after the call, since on_attack_asked is what may open the question.
    contacts_.police_ask = fleets->police_ask();
}
