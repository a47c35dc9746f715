/*
 * Joins the JournalPanel to the HUD through one shared seat: a QPointer that is empty until the
 * screen row's maker fills it and empty again if the panel is destroyed. plug() gives the same
 * seat to the root's journal hook, the snapshot step, the refusal sheet and the screen row, so all
 * of them can be registered before a panel exists. Snapshots, log rows and replies flow in through
 * the seat; the panel's signals flow out as sends, screen openings or a camera jump. The hook must
 * be installed before the step runs, because the step calls it unchecked.
 */
#include "main/hud/hud_journal.h"

#include "hud/hud_layer.h"
#include "journal/journal_panel.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"
#include "map/hex_grid.h"
#include "tactical/one_map_view.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "workspace/workspace_rail.h"

#include <QPointer>

#include <memory>

using engine::Dict;

namespace {

using Seat = std::shared_ptr<QPointer<JournalPanel>>;

// The root's journal seat filled with the panel.
class JournalSeat : public JournalHooks {
public:
    JournalSeat(Hud& hud, Seat seat) : hud_(hud), seat_(std::move(seat)) {}
    bool ready() override { return bool(*seat_); }
    void set_log(const QList<LogRow>& rows, bool repaint) override
    {
        // Rows that arrive before the panel exists are dropped here, not queued. Callers can ask
        // ready() first.
        if (!*seat_) return;
        QList<JournalLogRow> out;
        out.reserve(rows.size());
        for (const LogRow& r : rows) out.append(JournalLogRow{r.text, r.count, r.error});
        (*seat_)->set_log(out, repaint);
    }
    void sync_journal_dot() override
    {
        if (!*seat_) return;
        // The panel decides whether errors are unseen. The HUD is told only when that answer
        // differs from the stored flag, so calling this for every snapshot costs little.
        const bool unseen = (*seat_)->log_errors_unseen();
        if (hud_.sheets().journal_errors_new != unseen) {
            hud_.sheets().journal_errors_new = unseen;
            hud_._sync_journal_dot();
        }
        // The workspace rail's Journal entry shows the same dot.
        const bool on = hud_.sheets().journal_dot_on;
        // The dot state is read after the HUD's own sync above, so a change made there reaches the
        // rail in the same call.
        WorkspaceRail* rail = hud_.workspace() ? hud_.workspace()->rail() : nullptr;
        // rail_dot_ remembers the last state sent. It is left alone while there is no rail, so a
        // dot that came on earlier still differs from false and is sent at the first sync that
        // finds one.
        if (rail && on != rail_dot_) {
            rail_dot_ = on;
            rail->set_dot(QStringLiteral("journal"), on);
        }
    }
    // The HUD's notice of a skill gain, from the same game log.
    void skill_xp_notice(const QString& line) override { hud_._skill_xp_notice(line); }
    void apply(const QString& kind, const Dict& msg) override
    {
        // Routes a reply to the panel by its kind. Unknown kinds, and replies that come before the
        // panel exists, are ignored.
        JournalPanel* p = *seat_;
        if (!p) return;
        if (kind == QLatin1String("combat_log"))
            p->apply_combat(msg);
        else if (kind == QLatin1String("craft_history"))
            p->apply_crafts(msg);
        else if (kind == QLatin1String("leaders"))
            p->apply_leaders(msg);
        else if (kind == QLatin1String("collection"))
            p->apply_collection(msg);
        else if (kind == QLatin1String("hiscores"))
            p->apply_hiscores(msg);
    }
    void clear_crafts() override
    {
        if (*seat_) (*seat_)->clear_crafts();
    }
    void take_refused(const QString& op, const QString& note) override
    {
        if (*seat_) (*seat_)->take_refused(op, note);
    }

private:
    // The root owns this object while it refers to the HUD, so the HUD must stay alive for as long
    // as the hook can be called.
    Hud& hud_;
    Seat seat_;
    bool rail_dot_ = false;
};

}  // namespace

JournalPanel* HudJournal::panel(const Hud& hud)
{
    QWidget* layer = hud.shell().hud_layer;
    // This search also goes through nested children, as findChild does by default.
    return layer ? layer->findChild<JournalPanel*>(QStringLiteral("JournalPanel")) : nullptr;
}

void HudJournal::plug(Hud& hud)
{
    // Each lambda copies the shared pointer, not the QPointer inside it, so filling the seat once
    // in the maker is seen by all of them.
    auto seat = std::make_shared<QPointer<JournalPanel>>();
    hud.root().hooks.journal = std::make_unique<JournalSeat>(hud, seat);
    HudSlots& s = hud.slots();
    // The journal takes every snapshot, shown or hidden (hidden, only its marks move).
    s.add_step({QStringLiteral("journal"), QString(), [seat, &hud] {
                    if (!*seat) return;
                    (*seat)->refresh(hud.root().snap);
                    // Comes after refresh() so that the dot is judged on the panel's state with
                    // the new snapshot.
                    hud.root().hooks.journal->sync_journal_dot();
                }});
    // Refusals are taken only while the panel is visible; a hidden journal does not claim them.
    s.add_refusal_sheet({Sheet::Journal, [seat] { return *seat && (*seat)->isVisible(); },
                         [seat](const QString& reason) {
                             if (*seat) (*seat)->refuse(reason);
                         }});
    // Without a workspace no screen row is added, so the seat is never filled and the hook and
    // steps above stay idle.
    if (!hud.workspace()) return;
    s.screens().add({QStringLiteral("journal"),
                     [seat, &hud](QWidget* layer) -> ScreenPanel {
                         // The layer is the Qt parent and so owns the panel. The seat only watches
                         // it.
                         auto* p = new JournalPanel(layer);
                         *seat = p;
                         // The plain send: journal requests arm no confirmation cue.
                         QObject::connect(p, &JournalPanel::order_asked, p, [&hud](const Dict& op) { hud.send(op); });
                         QObject::connect(p, &JournalPanel::quests_asked, p, [&hud](const QString& tab) {
                             hud.screens().open(QStringLiteral("quests"), Dict{{"tab", tab}, {"via", "journal"}}, nullptr);
                         });
                         QObject::connect(p, &JournalPanel::merchant_asked, p, [&hud](const QString& faction) {
                             hud.screens().open(QStringLiteral("merchant"), Dict{{"faction", faction}}, nullptr);
                         });
                         // A door on the map: the journal hides and the camera moves there at once.
                         QObject::connect(p, &JournalPanel::show_cell, p, [p, &hud](const engine::Var& cell) {
                             // The journal closes before the cell is checked, so it goes away even
                             // when the camera cannot move. closed() is emitted by hand here, next
                             // to hide(), for whoever listens to it.
                             p->hide();
                             Q_EMIT p->closed();
                             RootCore& root = hud.root();
                             const QPoint at = OneMap::cell_of(cell);
                             // A negative x is treated as no cell. Camera, grid and map are all
                             // needed for the jump, so a lack of one ends it here.
                             if (!root.camera || !root.hex || !root.map() || at.x() < 0) return;
                             root.map()->camera_rig._jump_camera(root.hex->center(at));
                         });
                         // Fills the new panel at once; otherwise it would stay empty until the
                         // next snapshot step.
                         p->refresh(hud.root().snap);
                         return {p, p};
                     },
                     [seat, &hud](const Dict& route, QWidget*) {
                         JournalPanel* p = *seat;
                         if (!p || !hud.workspace()) return;
                         // The layout context settles the tab and group before the journal is
                         // opened, while the resume flag below is read from the route itself.
                         const Dict asked = hud.workspace()->_workspace_layout_context(QStringLiteral("journal"), route);
                         hud._open_journal(route);
                         // The current snapshot goes in before open_tab(), so the tab opens on
                         // fresh data.
                         p->refresh(hud.root().snap);
                         p->open_tab(p->workspace_tab(asked.get_text(QStringLiteral("tab")), asked.get_text(QStringLiteral("group"))),
                                     route.get_bool(QStringLiteral("resume")));
                         p->raise();
                         // Opening a tab can change which errors count as unseen, so the dots are
                         // synced now rather than at the next snapshot.
                         hud.root().hooks.journal->sync_journal_dot();
                     },
                     [seat]() -> Dict {
                         // The keys returned are the ones the opener reads back, so this Dict can
                         // serve as a route to the same tab.
                         if (!*seat) return {};
                         return Dict{{"tab", (*seat)->current_tab()}, {"group", (*seat)->workspace_group()}};
                     }});
}
