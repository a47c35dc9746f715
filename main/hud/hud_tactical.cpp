#include "main/hud/hud_tactical.h"

#include "engine/frame_loop.h"
#include "hud/drawer_mode.h"
#include "hud/goal_chip_place.h"
#include "hud/hud_tac.h"
#include "hud/status_capsule.h"
#include "kit/kit.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "map/layer_layout.h"
#include "tactical/jump_spool.h"
#include "kit/tip_card_host.h"
#include "main/map/root_clicks.h"
#include "main/map/root_map.h"
#include "main/workspace/root_workspace.h"
#include "main/workspace/workspace_ports.h"
#include "tactical/one_map_view.h"
#include "tactical/sector_card.h"
#include "hud/hud_layer.h"
#include "tactical/tac_map.h"
#include "tactical/trace_panel.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <cmath>
#include <memory>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

Array array_of(const QStringList& list)
{
    Array out;
    for (const QString& s : list) out << Var(s);
    return out;
}

// The HUD's tactical seam: the one-map view's texts and banners with the owner flips it notes,
// the tactical map screen (which holds the snapshot model), the spool bar and the sector card.
class TacSeat : public HudTacticalMap {
public:
    QPointer<TacMap> map;
    QPointer<JumpSpool> spool;
    QPointer<SectorCard> card;
    Dict seen;
    QList<OneMap::Flip> flips;

    void spool_sync(const Dict& snap) override
    {
        if (spool) spool->sync(snap);
    }
    bool is_on(const Dict& snap) const override { return OneMap::is_on(snap); }
    void sync(const Dict& snap, double now) override
    {
        seen = OneMap::note_flips(seen, snap, now, flips);
        if (map) map->sync(snap);
    }
    QString region_id(const Dict& snap) const override { return OneMap::id_text(OneMap::region(snap).value(QStringLiteral("id"))); }
    QString crossing_line(const Dict& snap) const override { return OneMap::crossing_line(snap); }
    QList<BannerRules::Item> banners(const Dict& snap, double now) const override
    {
        QList<BannerRules::Item> out;
        for (const OneMap::Banner& b : OneMap::banners(snap, now, flips)) out << BannerRules::Item{b.key, b.text};
        return out;
    }
    QStringList tier_line(const Dict& snap, bool short_form) const override { return OneMap::tier_line(snap, short_form); }
    QStringList shield_chip(const Dict& snap, double now, bool phone) const override { return OneMap::shield_chip(snap, now, phone); }
    QRectF sector_card() const override { return card && card->isVisible() ? QRectF(card->geometry()) : QRectF(); }
    bool has_data() const override { return map && map->model().full().value(QStringLiteral("tac")).is_dict(); }
    bool shown() const override { return map && map->is_open(); }
    void open(const Dict& snap) override
    {
        if (!map) return;
        map->sync(snap);
        map->open();
    }
    void close() override
    {
        if (map) map->close();
    }
    bool pick_region(const QString& region) override
    {
        if (!map) return false;
        const QPointF at = map->region_screen(region);
        if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return false;
        map->find_go(region);
        return true;
    }
    void clear_pending() override
    {
        if (map) map->clear_pending();
    }
};

// The workspace search's regions: the tactical map's ranking and going there.
class TacRegions : public WorkspaceRegionPort {
public:
    explicit TacRegions(TacMap* map) : map_(map) {}
    bool exists() const override { return bool(map_); }
    QList<Match> find_matches(const QString& text, int limit) const override
    {
        QList<Match> out;
        if (!map_) return out;
        for (const TacSearch::Hit& h : map_->find_matches(text, limit)) out << Match{h.id, h.name, h.map};
        return out;
    }
    void find_go(const QString& id, const QString& map) override
    {
        if (map_) map_->find_go(id, map);
    }

private:
    QPointer<TacMap> map_;
};

void wire_map(Hud& hud, TacMap* map)
{
    QPointer<TacMap> guard(map);
    QObject::connect(map, &TacMap::route_asked, map, [&hud, guard](const QString& region, bool risky) {
        hud.send(Dict{{"op", "route"}, {"to", region}, {"risky", risky}});
        if (guard) guard->close();
    });
    QObject::connect(map, &TacMap::risky_asked, map, [&hud](bool on) { hud.send(Dict{{"op", "route_risky"}, {"on", on}}); });
    QObject::connect(map, &TacMap::jump_asked, map, [&hud](const QString& region) { hud.send(Dict{{"op", "quick_jump"}, {"to", region}}); });
    QObject::connect(map, &TacMap::jump_cancel_asked, map, [&hud] { hud.send(Dict{{"op", "quick_jump_cancel"}}); });
    QObject::connect(map, &TacMap::open_map_asked, map, [&hud, guard](const QString&) {
        if (guard) guard->close();
        if (RootMap* m = hud.root().map()) m->clicks._run_action(QStringLiteral("center"));
    });
    QObject::connect(map, &TacMap::site_tip_asked, map, [guard](const QString& text, const QPoint& at) {
        if (guard) TipCardHost::show_plain(guard, text, at);
    });
}

// The HUD's trace seam over the trace panel.
class TraceSeat : public HudTracePanel {
public:
    explicit TraceSeat(TracePanel* panel) : panel_(panel) {}
    bool visible() const override { return panel_ && panel_->isVisible(); }
    QString row_id() const override { return panel_ ? panel_->row_id() : QString(); }
    void open(const Dict& reply) override
    {
        if (panel_) panel_->open(reply);
    }
    void apply_view(const Dict& reply) override
    {
        if (panel_) panel_->apply_view(reply);
    }
    void apply_probe(const Dict& reply) override
    {
        if (panel_) panel_->apply_probe(reply);
    }
    void refuse(const QString& text) override
    {
        if (panel_) panel_->refuse(text);
    }
    void hide_panel() override
    {
        if (panel_) panel_->hide_panel();
    }
    bool hides_dock() const override { return panel_ && panel_->hides_dock(); }

private:
    QPointer<TracePanel> panel_;
};

// The card's area: the kit's sector rectangle, below the capsule where the capsule stands over
// it. An open phone contact drawer, which reaches the top of the view, stands over the capsule
// on its scrim: there the card takes the drawer's whole height.
QRectF card_area(Hud& hud, const Kit::Rects& r)
{
    QRectF a = r["sector"];
    const QRectF band = r["capsule"];
    const bool drawer_over = r.phone && hud.drawer_open() == DrawerMode::CONTACT;
    const bool capsule = hud.caps().capsule && hud.caps().capsule->isVisible() && !drawer_over;
    // The open drawer's tab stands at its top, over the side panel.
    const QWidget* tab = hud.shell().drawer_tabs.value(DrawerMode::CONTACT);
    if (drawer_over && tab && !tab->isHidden() && tab->geometry().left() < a.right() && tab->geometry().right() > a.left())
        a.setTop(std::min(a.bottom(), std::max(a.top(), tab->geometry().bottom() + 1 + Kit::GAP)));
    if (capsule && band.left() < a.right() && band.right() > a.left()) {
        const double foot = hud._cap_foot() + Kit::EDGE;
        if (foot > a.top()) a.setTop(std::min(a.bottom(), foot));
    }
    // Below the contacts' empty text while it shows in the card's column (the rows scroll to
    // what is left).
    const QLabel* empty = hud.contacts().contacts_empty;
    QWidget* layer = hud.shell().hud_layer;
    if (empty && layer && empty->parentWidget() && !empty->isHidden() && !empty->text().isEmpty()) {
        const QPointF at = empty->parentWidget()->mapTo(layer, empty->pos());
        const double foot = at.y() + empty->height() + Kit::GAP;
        if (at.x() < a.right() && at.x() + empty->width() > a.left() && foot > a.top() && at.y() < a.bottom())
            a.setTop(std::min(a.bottom(), foot));
    }
    return a;
}

// The trace panel's desktop room: the frame rectangle, ending above the dock where the dock
// (wrapped onto two rows in a narrow view) reaches into it.
QRectF trace_room(QWidget* layer, const Kit::Rects& r)
{
    QRectF f = r["frame"];
    if (!layer) return f;
    for (const char* name : {"CapsuleDock", "PowersRow"}) {
        QWidget* w = layer->findChild<QWidget*>(QString::fromLatin1(name));
        if (!w || !w->isVisible()) continue;
        const QRectF g(w->mapTo(layer, QPoint(0, 0)), w->size());
        if (g.intersects(f)) f.setBottom(std::max(f.top() + 1.0, g.top() - Kit::EDGE));
    }
    return f;
}

void wire_card(Hud& hud, SectorCard* card)
{
    auto wire = [&hud](const char* signal, const Dict& args = {}) { hud.wire(QStringLiteral("sector_card"), QString::fromLatin1(signal), args); };
    QObject::connect(card, &SectorCard::wormhole_asked, card, [wire] { wire("wormhole_asked"); });
    QObject::connect(card, &SectorCard::industry_asked, card, [wire] { wire("industry_asked"); });
    QObject::connect(card, &SectorCard::merchant_asked, card, [wire](const QString& f) { wire("merchant_asked", Dict{{"faction", f}}); });
    QObject::connect(card, &SectorCard::trace_asked, card, [wire](const QString& row) { wire("trace_asked", Dict{{"row_id", row}}); });
    QObject::connect(card, &SectorCard::tac_asked, card, [wire] { wire("tac_asked"); });
    QObject::connect(card, &SectorCard::cross_asked, card, [wire](const QString& region, const QPoint& cell) {
        wire("cross_asked", Dict{{"layer", region}, {"goal", Var(Array{Var(cell.x()), Var(cell.y())})}});
    });
    QObject::connect(card, &SectorCard::port_attack_asked, card, [wire](const QString& t) { wire("port_attack_asked", Dict{{"target", t}}); });
    QObject::connect(card, &SectorCard::geometry_changed, card, [wire] { wire("geometry_changed"); });
}

void wire_trace(Hud& hud, TracePanel* panel)
{
    QObject::connect(panel, &TracePanel::probe_requested, panel, [&hud](const QString& row, const QPoint& cell) {
        hud.send(Dict{{"op", "trace_probe"}, {"row", row}, {"cell", Var(Array{Var(cell.x()), Var(cell.y())})}});
    });
    QObject::connect(panel, &TracePanel::quit_requested, panel, [&hud](const QString& row) { hud.send(Dict{{"op", "trace_quit"}, {"row", row}}); });
    QObject::connect(panel, &TracePanel::help_asked, panel, [&hud](const QString& topic) {
        const QStringList known = hud.sheets().help_topics ? hud.sheets().help_topics() : QStringList();
        hud.screens().open(QStringLiteral("help"), Dict{{"topic", known.contains(topic) ? topic : QString()}}, nullptr);
    });
    QObject::connect(panel, &TracePanel::closed, panel, [&hud] { hud._sync_hangar(); });
}

// Once a frame: the spool bar under the capsule while a spool runs and the map does not show;
// a trace panel gives way to a screen that opens.
void tick(Hud& hud, JumpSpool* spool, TracePanel* panel)
{
    RootCore& root = hud.root();
    const bool map_shows = hud.sheets().tac_map && hud.sheets().tac_map->shown();
    // On a phone with a drawer open beside a Titan fight, the loot prompt (the player's pending
    // choice) keeps its place and the spool gives way until the drawer closes, as the calls row
    // does: between the Titan panel and the raised dock there is no room for both.
    const Kit::Rects& r = hud.rects();
    const bool held = r.phone && !hud.drawer_open().isEmpty() && !hud._phone_keep_out(r).isEmpty() && hud.chat().shown_prompt();
    const bool want = spool->spooling() && !root.snap.empty() && root.logged() && !map_shows && !held;
    if (want) {
        // Beside an open phone fleet drawer, as the capsule's band is.
        const QRectF band = hud._drawer_band(hud.rects()["capsule"]);
        const bool above = (hud.caps().capsule && hud.caps().capsule->isVisible()) || hud._top_shown();
        double top = above ? hud._cap_foot() + 6.0 : band.top();
        // A phone's open capsule card lies over the spool without moving it (there it would
        // push the spool onto the prompt): the spool keeps to the capsule at rest.
        if (const StatusCapsule* cap = hud.caps().cap;
            hud.rects().phone && above && cap && cap->isVisible() && cap->full && cap->full->isVisible() && hud.caps().cap_rest_bottom_ > 0)
            top = std::min(top, hud.caps().cap_rest_bottom_ + 1 + 6.0);
        const QSize size = spool->fit(int(band.width()));
        QPointF want(band.left() + std::floor((band.width() - size.width()) / 2.0), top);
        // Beside the strips and the Titan panel at the frame's top left, at the first level
        // with the room; else below them.
        if (const QPointF beside = GoalChipPlace::beside_column(want, QSizeF(size), hud._under_capsule_room(band), hud._frame_parts(),
                                                                   GoalChipPlace::COLUMN_GAP);
            GoalChipPlace::placed(beside))
            want = beside;
        else
            want.setY(hud._frame_column().bottom() + Kit::EDGE);
        const QPoint at = want.toPoint();
        if (spool->pos() != at) {
            spool->move(at);
            // The friendly column starts below the spool where the spool stands over it.
            if (spool->isVisible()) hud._repin(hud.contacts().friendly_col);
        }
    }
    if (spool->isHidden() == want) {
        spool->setVisible(want);
        // Under the sheets and the capsule: an open screen's head and the capsule's open card
        // lie over it.
        if (want && hud.shell().sheet_scrim) spool->stackUnder(hud.shell().sheet_scrim);
        hud._place_goal_chip();
    }
    if (panel && panel->isVisible() && hud.screens().centre_open()) panel->hide_panel();
}

}  // namespace

void HudTactical::build(Hud& hud, QWidget* layer)
{
    auto seat = std::make_unique<TacSeat>();
    TacSeat* tac = seat.get();

    // The spool bar, on the HUD layer; the chip below sits under it while it shows.
    auto* spool = new JumpSpool(layer);
    QObject::connect(spool, &JumpSpool::cancel_asked, spool, [&hud] { hud.send(Dict{{"op", "quick_jump_cancel"}}); });
    hud.sheets().jump_spool = spool;
    tac->spool = spool;

    // The sector card, in the contact drawer (the layer while there is none).
    QWidget* drawer = hud.shell().drawers.value(DrawerMode::CONTACT, layer);
    auto* card = new SectorCard(drawer);
    card->area = [&hud] { return card_area(hud, hud.rects()); };
    wire_card(hud, card);
    QPointer<SectorCard> card_ptr(card);
    hud._pin(card, [&hud, card_ptr](const Kit::Rects& r) { return card_ptr ? card_ptr->place_in(card_area(hud, r)) : QRectF(); });
    // The contact list ends above the card: it is laid out again, once, when the card comes,
    // goes or changes its size.
    auto list_due = std::make_shared<bool>(false);
    QObject::connect(card, &SectorCard::geometry_changed, card, [&hud, list_due] {
        if (*list_due) return;
        *list_due = true;
        engine::defer([&hud, list_due] {
            *list_due = false;
            if (!hud.contacts().npc_scroll) return;
            const QRect was = hud.contacts().npc_scroll->geometry();
            hud._repin(hud.contacts().npc_scroll);
            if (hud.contacts().npc_scroll->geometry() != was) hud._bind_contacts();
        });
    });
    tac->card = card;

    // The tactical map screen, one of the last children of the HUD layer.
    auto* map = new TacMap(layer);
    wire_map(hud, map);
    tac->map = map;
    hud.sheets().tac_map = std::move(seat);
    if (RootWorkspace* ws = hud.workspace()) ws->set_region_port(std::make_unique<TacRegions>(map));

    // The trace panel, on the HUD layer; it opens only through the trace routing.
    auto* panel = new TracePanel(layer);
    QPointer<QWidget> layer_ptr(layer);
    panel->room = [layer_ptr](const Kit::Rects& r) { return trace_room(layer_ptr, r); };
    wire_trace(hud, panel);
    hud.sheets().trace_panel = std::make_unique<TraceSeat>(panel);

    // The border ghosts of the map: the region view's placement.
    hud.root().map_state.layout.set_ghost_cells([](const Dict& snap, const HexGrid& hex, const LayerLayout& layout) {
        QList<LayerLayout::Ghost> out;
        for (const OneMap::Ghost& g : OneMap::ghost_cells(snap, hex, layout.cells())) out << LayerLayout::Ghost{g.cell, g.edge};
        return out;
    });

    HudSlots& s = hud.slots();
    // The new-pilot shield chip follows the one-map view; the card follows the quests.
    s.add_step({QStringLiteral("shield_chip"), QStringLiteral("one_map"), [&hud] {
                    const QStringList chip = hud.sheets().tac_map
                                                 ? hud.sheets().tac_map->shield_chip(hud.root().snap, Kit::server_time(), Kit::phone())
                                                 : QStringList();
                    hud.top().shield_chip = array_of(chip);
                }});
    // The card takes its area again when the contacts' empty text comes or goes.
    auto empty_was = std::make_shared<bool>(false);
    s.add_step({QStringLiteral("sector_card"), QStringLiteral("quests"), [&hud, card_ptr, empty_was] {
                    if (!card_ptr) return;
                    card_ptr->sync(hud.root().snap);
                    const QLabel* empty = hud.contacts().contacts_empty;
                    const bool shown = empty && !empty->isHidden();
                    if (shown == *empty_was) return;
                    *empty_was = shown;
                    hud._repin(card_ptr);
                }});
    // Escape closes the trace panel where it closes a centre screen.
    QPointer<TracePanel> trace(panel);
    s.add_escape_step({QStringLiteral("trace"), EscapeLadder::Step::CloseCentrePanel, [trace] { return trace && trace->isVisible(); },
                       [trace] {
                           if (trace) trace->hide_panel();
                       }});

    // Once a frame, for as long as the bar lives; the card takes its area again when an open
    // phone contact drawer starts or stops standing over the capsule.
    QPointer<JumpSpool> spool_ptr(spool);
    auto drawer_over = std::make_shared<bool>(false);
    QObject::connect(&engine::FrameLoop::instance(), &engine::FrameLoop::tick, spool, [&hud, spool_ptr, trace, card_ptr, drawer_over](double) {
        if (spool_ptr) tick(hud, spool_ptr, trace);
        const bool over = hud.rects().phone && hud.drawer_open() == DrawerMode::CONTACT;
        if (card_ptr && over != *drawer_over) {
            *drawer_over = over;
            hud._repin(card_ptr);
        }
    });
}
