// Hud: the contact columns beside the map: the virtual main list with its threat card, the
// friendly column and the police column, and the contact cards' attack asks.
#include "main/hud/hud.h"

#include "hud/contact_column.h"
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

constexpr int FRIENDLY_SHOWN = 10;

void put_shown(QWidget* w, bool on)
{
    if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

void put_text(QLabel* l, const QString& text)
{
    if (l && l->text() != text) l->setText(text);
}

bool same_cell(const Var& a, const Var& b)
{
    if (!a.is_array() || !b.is_array() || a.array().size() < 2 || b.array().size() < 2) return false;
    return a.array()[0].to_int() == b.array()[0].to_int() && a.array()[1].to_int() == b.array()[1].to_int();
}

}  // namespace

void Hud::_check_cards()
{
    if (!cards) cards = std::make_unique<NullCards>();
    if (cards.get() == cards_made_by) return;
    // Another card maker was connected: the cards made by the last one go with it.
    cards_made_by = cards.get();
    contact_column.reset();
    friendly_cards.clear();
    police_cards.clear();
    station_card.reset();
    station_row = Dict();
    structure_cards.clear();
    contacts_stamp.clear();
    structures_stamp.clear();
}

Array Hud::_view_contacts()
{
    const Dict& s = root_.snap;
    const Array npcs = s.get_array(QStringLiteral("npcs"));
    const Dict fleet = s.get_dict(QStringLiteral("fleet"));
    if (!fleet.value(QStringLiteral("wings")).is_dict()) return npcs;
    auto rows_at = [&npcs](const Var& cell) {
        Array out;
        for (const Var& row : npcs)
            if (row.is_dict() && same_cell(row.dict().value(QStringLiteral("cell")), cell)) out.append(row);
        return out;
    };
    if (!view_wing.isEmpty()) {
        const Dict wing = fleet.get_dict(QStringLiteral("wings")).get_dict(view_wing);
        const Var& cell = wing.value(QStringLiteral("cell"));
        if (wing.get_int(QStringLiteral("present")) > 0 && cell.is_array() && cell.array().size() >= 2) return rows_at(cell);
        view_wing.clear();
    }
    const Dict ship = StationCard::active_ship(s);
    if (ship.empty() || !ship.get_bool(QStringLiteral("in_space"), true)) return npcs;
    const Var& cell = ship.value(QStringLiteral("cell"));
    return rows_at(cell.is_array() ? cell : Var(Array{8, 8}));
}

void Hud::_sync_contacts_share()
{
    const Dict& s = root_.snap;
    // The rows come from npcs, ships and the fleet; the columns also read the track, the sort,
    // combat, the view wing, the look, the danger cells and the docked flag.
    if (!contacts_stamp.changed({s.value(QStringLiteral("npcs")), s.value(QStringLiteral("ships")),
                                 s.value(QStringLiteral("fleet")), s.value(QStringLiteral("track")),
                                 s.value(QStringLiteral("docked")), Var(contact_sort), Var(in_combat), Var(view_wing),
                                 Var(rects().phone), Var(root_.reduced_flash), Var(danger_cells.isEmpty()),
                                 Var(root_.logged())}))
        return;
    _sync_contacts_virtual(_view_contacts());
}

void Hud::_sync_contacts_virtual(const Array& rows)
{
    if (!npc_box || !npc_scroll) return;
    _check_cards();
    const Dict& s = root_.snap;
    const Dict ship = StationCard::active_ship(s);
    ContactSort::Context c;
    c.tracked = ContactSort::id_text(s.get_dict(QStringLiteral("track")).value(QStringLiteral("id")));
    if (!view_wing.isEmpty())
        c.tracked = ContactSort::id_text(s.get_dict(QStringLiteral("fleet")).get_dict(QStringLiteral("wings"))
                                             .get_dict(view_wing).value(QStringLiteral("focus")));
    c.lock = ContactSort::id_text(ship.value(QStringLiteral("lock_target")));
    c.lock_at = ship.value(QStringLiteral("lock_at"));
    c.lock_total = ContactSort::lock_total_of(ship);
    c.sort = contact_sort;
    c.in_combat = in_combat;

    ContactSort::Split split = ContactSort::split(rows);
    Array rest = split.police + split.main;
    big_threat_id = ContactSort::big_threat(rest, c, Pal::new_look(), rects().phone);

    // The friendly column: cards added as needed, never removed.
    friendly_rows = ContactSort::friendly_sorted(split.friendly);
    if (friendly_box && friendly_col) {
        while (friendly_cards.size() < size_t(friendly_rows.size())) {
            std::unique_ptr<HudCard> card = cards->make_card(friendly_box);
            if (auto* v = qobject_cast<QVBoxLayout*>(friendly_box->layout()))
                v->insertWidget(int(friendly_cards.size()), card->widget());
            friendly_cards.push_back(std::move(card));
        }
        for (size_t k = 0; k < friendly_cards.size(); ++k) {
            HudCard& card = *friendly_cards[k];
            const bool shown = k < size_t(friendly_rows.size());
            if (shown) {
                card.set_reduced_flash(root_.reduced_flash);
                card.set_tile(friendly_rows[qsizetype(k)].dict(), true, false);
            }
            put_shown(card.widget(), shown);
        }
        put_text(friendly_head, QStringLiteral("Friendly  %1").arg(friendly_rows.size()));
        const int window = HudCard::STEP * int(std::min<qsizetype>(friendly_rows.size(), FRIENDLY_SHOWN));
        if (friendly_scroll && friendly_scroll->minimumHeight() != window) {
            friendly_scroll->setMinimumHeight(window);
            friendly_scroll->setMaximumHeight(window);
        }
        const bool was = friendly_col->isVisibleTo(friendly_col->parentWidget());
        put_shown(friendly_col, !friendly_rows.isEmpty());
        if (was != !friendly_rows.isEmpty()) friendly_col->adjustSize();
    }

    // The police column.
    police_rows = ContactSort::sorted(split.police, c);
    if (police_box && police_col) {
        while (police_cards.size() < size_t(police_rows.size())) {
            std::unique_ptr<HudCard> card = cards->make_card(police_box);
            HudCard* raw = card.get();
            card->on_attack = [this, raw](bool solo) { _on_attack_asked(solo, raw->card_id()); };
            card->on_inspect = [this, raw] {
                screens_->open(QStringLiteral("inspect"), Dict{{"ship", raw->card_id()}, {"own", false}});
            };
            if (auto* v = qobject_cast<QVBoxLayout*>(police_box->layout()))
                v->insertWidget(int(police_cards.size()), card->widget());
            police_cards.push_back(std::move(card));
        }
        int window = 0;
        for (size_t k = 0; k < police_cards.size(); ++k) {
            HudCard& card = *police_cards[k];
            const bool shown = k < size_t(police_rows.size());
            if (shown) {
                const Dict& row = police_rows[qsizetype(k)].dict();
                const bool threat = row.get_bool(QStringLiteral("marked")) &&
                                    ContactSort::id_text(row.value(QStringLiteral("id"))) == big_threat_id;
                card.set_reduced_flash(root_.reduced_flash);
                card.set_threat(threat);
                card.set_tile(row, false, false);
                if (k < size_t(FRIENDLY_SHOWN)) window += HudCard::step_for(threat);
            }
            put_shown(card.widget(), shown);
        }
        put_text(police_head, QStringLiteral("%1  %2").arg(QString::fromLatin1(Pal::POLICE_NAME)).arg(police_rows.size()));
        if (police_scroll && police_scroll->minimumHeight() != window) {
            police_scroll->setMinimumHeight(window);
            police_scroll->setMaximumHeight(window);
        }
        const bool shown = !police_rows.isEmpty();
        if (police_col->isVisibleTo(police_col->parentWidget()) != shown) {
            put_shown(police_col, shown);
            police_col->adjustSize();
            _repin(friendly_col);
        }
    }

    // The main list.
    const Array main = ContactSort::sorted(split.main, c);
    std::vector<bool> threat(size_t(main.size()));
    std::vector<bool> threat_card(size_t(main.size()));
    int threats = 0;
    for (qsizetype i = 0; i < main.size(); ++i) {
        const Dict& row = main[i].dict();
        threat[size_t(i)] = in_combat && ContactSort::is_threat(row);
        if (threat[size_t(i)]) ++threats;
        threat_card[size_t(i)] = !big_threat_id.isEmpty() && row.get_bool(QStringLiteral("marked")) &&
                                 ContactSort::id_text(row.value(QStringLiteral("id"))) == big_threat_id;
    }
    threat_count = threats;
    const bool split_list = in_combat && threats > 0 && threats < main.size();
    if (!contact_column) {
        contact_column = std::make_unique<ContactColumn>(npc_box, *cards);
        contact_column->on_made = [this](HudCard& card) {
            HudCard* raw = &card;
            card.on_attack = [this, raw](bool solo) { _on_attack_asked(solo, raw->card_id()); };
            card.on_hold = [this] { send(Dict{{"op", "stand"}}); };
            card.on_inspect = [this, raw] {
                screens_->open(QStringLiteral("inspect"), Dict{{"ship", raw->card_id()}, {"own", false}});
            };
        };
    }
    if (!contacts_scroll_wired) {
        contacts_scroll_wired = true;
        QObject::connect(npc_scroll->verticalScrollBar(), &QScrollBar::valueChanged, npc_box, [this] { _bind_contacts(); });
    }
    contact_column->reduced_flash = root_.reduced_flash;
    contact_column->set_rows(main, threat, threat_card, split_list);

    // The heads.
    if (others_head) {
        put_shown(others_head, split_list);
        if (split_list) {
            put_text(others_head, ContactSort::others_head(int(main.size()) - threats));
            others_head->adjustSize();
            others_head->move(4, int(contact_column->others_at()) + 4);
            others_head->raise();
        }
    }
    const bool threat_shown = in_combat && threats > 0;
    put_text(threat_count_label, ContactSort::threat_head(threats));
    if (threat_head) {
        put_shown(threat_head, threat_shown);
        if (threat_shown) threat_head->adjustSize();
    }
    put_shown(contacts_head, !threat_shown);
    _bind_contacts();

    // The empty text and the contacts head.
    if (contacts_empty) {
        put_text(contacts_empty, ContactSort::empty_text(s.get_bool(QStringLiteral("docked")), !danger_cells.isEmpty()));
        put_shown(contacts_empty, root_.logged() && rows.isEmpty());
    }
    if (contacts_head) {
        const QString head = ContactSort::contacts_head(int(rows.size()), view_wing);
        if (contacts_head->text() != head) {
            contacts_head->setText(head);
            contacts_head->adjustSize();
        }
    }
}

void Hud::_bind_contacts()
{
    if (!contact_column || !npc_scroll) return;
    contact_column->bind(npc_scroll->verticalScrollBar()->value(), npc_scroll->viewport()->height());
}

void Hud::_on_attack_asked(bool solo, const QString& id)
{
    // The fleets family asks first for the Constabulary, then attacks.
    if (id.isEmpty() || !fleets) return;
    fleets->on_attack_asked(id, solo);
    police_ask = fleets->police_ask();
}
