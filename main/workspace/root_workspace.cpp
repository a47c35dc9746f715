/*
 * Shows the game's screens on the HUD layer, singly or as a split pair, and keeps the tray, rail,
 * history and search in step with them. open() goes through the screen registry to the opener
 * bound in _bind_screens(), usually _show_centre(); the panel's own show or hide event then
 * reaches _workspace_visibility(), which tells the registry. workspace_pair holds the arrangement,
 * and workspace_pair_transition marks planned shows and hides so that they don't break the pair
 * up. _tick() builds the widgets once a layer exists and brings the rest up to date; follow-up
 * work is deferred behind a QPointer.
 */
#include "main/workspace/root_workspace.h"

#include "engine/frame_loop.h"
#include "fleets/ship_strip.h"
#include "hud/hud_layer.h"
#include "hud/drawer_mode.h"
#include "hud/top_bar.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_motion.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "login/landing.h"
#include "main/core/root_core.h"
#include "main/core/map_camera.h"
#include "hud/hud_tac.h"
#include "main/workspace/workspace_search_candidates.h"
#include "main/workspace/workspace_tray_host.h"
#include "kit/kit_sheet.h"
#include <QAbstractButton>
#include <QLabel>
#include "map/hex_grid.h"
#include "map/keymap.h"
#include "workspace/workspace_browser_history.h"
#include "workspace/workspace_divider.h"
#include "workspace/workspace_layout_state.h"
#include "workspace/workspace_placeholder.h"
#include "workspace/workspace_rail.h"
#include "workspace/workspace_search_popup.h"
#include "workspace/workspace_split.h"
#include "workspace/workspace_tray_strip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Watches a screen panel's own showing and hiding, and presses on it.
class MountWatch : public QObject {
public:
    // The panel is the parent, so the watch dies with it; watchers_ holds it through a QPointer,
    // which then reads null and makes the destructor's delete harmless. Both callbacks must be
    // set, since they are called without a test.
    MountWatch(QWidget* panel, std::function<void()> changed, std::function<void()> pressed)
        : QObject(panel), changed_(std::move(changed)), pressed_(std::move(pressed))
    {
        panel->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) changed_();
        if (event->type() == QEvent::MouseButtonPress) pressed_();
        // False lets the event go on to the panel, so watching changes nothing in how the screen
        // itself handles it.
        return false;
    }

private:
    std::function<void()> changed_;
    std::function<void()> pressed_;
};

// The ring around the focused pane of a split pair.
class PaneRing : public QWidget {
public:
    explicit PaneRing(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("WorkspacePaneFocus"));
        // The ring lies over the whole pane, so without this attribute it would take the clicks
        // meant for the screen beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(QColor(Pal::NEW_LINE_2), 2.0));
        // A pen 2 wide reaches 1 to each side of its path. Moving the path in by 1 keeps the whole
        // stroke inside the widget, where it isn't clipped.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

}  // namespace

// A null page is replaced by a port that stands in for it, so page_ can be dereferenced without a
// test from here on. The callbacks given to the registry look panels up by id when they are
// called, so they work for panels that are added later, and yield null for an id without one.
RootWorkspace::RootWorkspace(RootCore& root, std::unique_ptr<PageHistoryPort> page)
    : root_(root),
      page_(page ? std::move(page) : std::make_unique<NullPageHistoryPort>()),
      market_(std::make_unique<SnapMarketPort>()),
      fitting_(std::make_unique<WorkspaceFittingPort>()),
      tabs_(std::make_unique<WorkspaceTabsPort>()),
      regions_(std::make_unique<WorkspaceRegionPort>())
{
    screens.panel_of = [this](const QString& id) -> QWidget* { return panels_.value(id); };
    screens.hooks_of = [this](const QString& id) { return screen_hooks(id); };
    screens.default_close = [this] { close_centre(); };
    screens.close_exact = [this](const QString& id) {
        if (QWidget* p = panels_.value(id); p && !p->isHidden()) p->hide();
    };
    screens.focus_arranged = [this](const QString& id) { return _focus_arranged_workspace(id); };
    // The other screens go first, then the panel resumes its layout and gets its place while still
    // hidden, so it already has its final size when it is shown. Raising comes last because it
    // sets the order among the screens on display.
    screens.resume_from_tray = [this](QWidget* panel) {
        _hide_centre(panel);
        if (WorkspaceScreen* s = screen_hooks_of(panel)) s->workspace_resume_layout();
        _place_single(panel);
        panel->show();
        _raise_panel(panel);
    };
    screens.protect_retained = [this](const QString& id) { return workspace_pair.contains(id); };
    screens.history_enabled = [this] { return _history_enabled(); };
    screens.resolved_context = [this](const QString& id, const Dict& requested) {
        return _workspace_context(id, requested);
    };
    connect(&screens, &WorkspaceRegistry::history_changed, this, [this] {
        // Deferred, so the registry finishes its own change before the history controls read it.
        // The QPointer covers the case that this object is destroyed before the deferred call
        // runs.
        engine::defer([guard = QPointer<RootWorkspace>(this)] {
            if (guard) guard->_sync_workspace_history();
        });
    });
    connect(&screens, &WorkspaceRegistry::history_position_changed, this, &RootWorkspace::_browser_changed);
    // Bound before any panel exists, so the registry knows the openers from the start.
    // set_screen_table() and _build() bind again, because a table may bring openers of its own.
    _bind_screens();
    engine::follow_ticks(tick_link_, true, this, [this](double delta) { _tick(delta); });
}

RootWorkspace::~RootWorkspace()
{
    // Ticks stop before the widgets go, so _tick() can't run on a workspace that is half taken
    // down.
    QObject::disconnect(tick_link_);
    // The parts live in the HUD layer: stop watching, then take down what this family made.
    for (const QPointer<QObject>& w : watchers_) delete w.data();
    for (const QPointer<WorkspacePlaceholder>& p : std::as_const(placeholders_)) delete p.data();
    delete rail_.data();
    delete divider_.data();
    delete ring_.data();
    delete bar_.data();
    delete history_menu_.data();
    delete popup_.data();
}

// ---------------------------------------------------------------- HudScreens

QList<HudScreens::Record> RootWorkspace::records() const
{
    QList<Record> out;
    // Places shift by one because a Record uses 0 for "not there": a registry place of 0 becomes
    // 1, and -1 becomes 0.
    for (const WorkspaceRegistry::Record& r : WorkspaceRegistry::table())
        out.append({r.id, r.title, r.icon, r.effect, r.nav_effect, r.nav + 1, r.menu + 1});
    return out;
}

void RootWorkspace::open(const QString& id, const Dict& params, QWidget* from)
{
    // A screen may be asked for before the first tick, so the widgets are made here if the layer
    // is ready. Without a layer _build() does nothing and the request still goes to the registry,
    // where _show_centre() finds no panel and returns.
    if (!built_) _build();
    screens.open(id, params, from);
}

void WorkspaceHud::popup_menu(QMenu* menu, QWidget* from)
{
    if (menu && from) menu->popup(from->mapToGlobal(QPoint(0, from->height())));
}

QRect WorkspaceHud::popup_rect(const QRectF& anchor, const QSizeF& want)
{
    // Rounds outward to whole pixels: a left edge of 10.4 and a width of 100 span 10.4 to 110.4,
    // which becomes 10 to 111, so the popup is not cut short by a fraction.
    return QRectF(anchor.left(), anchor.bottom(), want.width(), want.height()).toAlignedRect();
}

QRectF RootWorkspace::front_sheet() const
{
    QWidget* p = panels_.value(_front_workspace_id());
    QWidget* layer = _layer();
    // isVisible() is false when the panel or an ancestor is hidden, so a hidden HUD has no front
    // sheet. mapTo() needs the layer to be an ancestor of the panel, which a panel handed to
    // set_panel() must respect.
    if (!p || !layer || !p->isVisible()) return {};
    return QRectF(p->mapTo(layer, QPoint(0, 0)), QSizeF(p->size()));
}

HudScreens::Stack RootWorkspace::stack() const
{
    Stack out;
    for (const WorkspaceRegistry::Record& r : WorkspaceRegistry::table())
        if (QWidget* p = panels_.value(r.id)) out.panels << p;
    out.rail = rail_;
    for (QWidget* w : {bar_.data(), ring_.data(), static_cast<QWidget*>(divider_.data())})
        if (w) out.top << w;
    return out;
}

void RootWorkspace::_raise_top_group()
{
    // The history row, then the pair controls: the topmost of the HUD.
    for (QWidget* w : {bar_.data(), ring_.data(), static_cast<QWidget*>(divider_.data())})
        if (w) w->raise();
}

void RootWorkspace::_raise_panel(QWidget* panel)
{
    // A screen comes to the front of the screens, still under the rail and the HUD's chrome.
    if (rail_ && rail_->parentWidget() == panel->parentWidget()) panel->stackUnder(rail_);
    else panel->raise();
}

bool RootWorkspace::centre_open() const
{
    // isHidden() asks whether the panel itself was hidden, not whether it can be seen, so a screen
    // still counts as open while the whole HUD layer is out of sight.
    for (auto it = panels_.begin(); it != panels_.end(); ++it)
        if (it.value() && !it.value()->isHidden()) return true;
    return false;
}

bool RootWorkspace::close_centre()
{
    const QString front = _front_workspace_id();
    if (front.isEmpty()) return false;
    // A maximized pane steps back to the pair first; closing a pane leaves its partner.
    if (workspace_pair.contains(front) && workspace_pair.restore_pair()) {
        // restore_pair() has already undone the maximizing, so the reflow gives both panes their
        // rooms and shows the partner again. True is returned although no screen closed, because
        // the request has been used up.
        _reflow_workspace_pair(true);
        return true;
    }
    screens.close(front);
    return true;
}

// ---------------------------------------------------------------- gates

void RootWorkspace::set_market_port(std::unique_ptr<WorkspaceMarketPort> port)
{
    market_ = port ? std::move(port) : std::make_unique<SnapMarketPort>();
}
void RootWorkspace::set_fitting_port(std::unique_ptr<WorkspaceFittingPort> port)
{
    fitting_ = port ? std::move(port) : std::make_unique<WorkspaceFittingPort>();
}
void RootWorkspace::set_tabs_port(std::unique_ptr<WorkspaceTabsPort> port)
{
    tabs_ = port ? std::move(port) : std::make_unique<WorkspaceTabsPort>();
}
void RootWorkspace::set_region_port(std::unique_ptr<WorkspaceRegionPort> port)
{
    regions_ = port ? std::move(port) : std::make_unique<WorkspaceRegionPort>();
}

void RootWorkspace::set_page_port(std::unique_ptr<PageHistoryPort> page)
{
    // The bridge was built on a reference to *page_, so it has to be closed and destroyed before
    // the port it uses is replaced. _browser_changed() then makes a new bridge on the new port at
    // the current position; a negative position means there is no history to carry over.
    if (bridge_) bridge_->close();
    bridge_.reset();
    page_ = page ? std::move(page) : std::make_unique<NullPageHistoryPort>();
    if (screens.history_position() >= 0) _browser_changed(screens.history_position(), false);
}

void RootWorkspace::set_hud(std::unique_ptr<WorkspaceHud> hud) { hud_ = hud ? std::move(hud) : std::make_unique<WorkspaceHud>(); }

QWidget* RootWorkspace::_layer() const { return hud_->layer(); }

bool RootWorkspace::_history_enabled() const
{
    QWidget* l = hud_->landing();
    return root_.logged() && !(l && l->isVisible());
}

bool RootWorkspace::_phone() const { return Kit::phone(); }

bool RootWorkspace::_shell_on() const { return Pal::new_look() && !_phone() && _history_enabled(); }

bool RootWorkspace::_workspace_actions_allowed() const
{
    // built() is tested first, so the HUD hook is not touched before the HUD stands. Other fight
    // tests in this class follow the same order.
    const bool fight = hud_->built() && (hud_->in_combat() || root_.hooks.hud->fight_busy());
    return Pal::new_look() && _history_enabled() && root_.session_ok() && !fight;
}

// ---------------------------------------------------------------- building

void RootWorkspace::set_screen_table(const ScreenTable* table)
{
    // The table has to arrive before the widgets are built, since _build() asks its rows for their
    // panels just once. Binding again replaces the plain openers of the constructor with those of
    // the table's rows.
    Q_ASSERT(!built_);
    table_ = table;
    _bind_screens();
}

void RootWorkspace::set_panel(const QString& id, QWidget* panel, WorkspaceScreen* hooks)
{
    // A new panel takes over the id, and without hooks the old entry is removed, so the hooks of
    // an earlier panel can't be called for this one.
    panels_.insert(id, panel);
    if (hooks) hooks_.insert(id, hooks);
    else hooks_.remove(id);
    if (built_ && panel) {
        _watch(id, panel);
    }
}

WorkspaceScreen* RootWorkspace::screen_hooks(const QString& id) const
{
    // Hooks are handed out while a panel is there to go with them; with a null panel the entry in
    // hooks_ is ignored, as it may belong to a widget that is gone.
    return panels_.value(id) ? hooks_.value(id) : nullptr;
}

WorkspaceScreen* RootWorkspace::screen_hooks_of(const QWidget* panel) const
{
    if (!panel) return nullptr;
    for (auto it = panels_.cbegin(); it != panels_.cend(); ++it)
        if (it.value() == panel) return screen_hooks(it.key());
    return nullptr;
}

void RootWorkspace::_bind_screens()
{
    for (const WorkspaceRegistry::Record& r : WorkspaceRegistry::table()) {
        if (r.id == QLatin1String("trace")) continue;  // shown by the root node when a trace reply comes
        const QString id = r.id;
        // A row with its own opener comes before the two defaults below, so such a screen does not
        // pass through _show_centre() unless its opener leads there. Rows without an opener fall
        // through.
        if (const ScreenRow* row = table_ ? table_->find(id) : nullptr; row && row->open) {
            screens.bind(id, row->open);
            continue;
        }
        // These screens send their route through _workspace_layout_context() before they are
        // shown; the others get the route just as it was asked for. `help` is in the list too, but
        // the branch below takes it first and _help_route() consults the layout context itself.
        const bool saved = QStringList{"journal", "charter", "industry", "stash", "quests", "help"}.contains(id);
        if (id == QLatin1String("help")) {
            screens.bind(id, [this](const Dict& route, QWidget*) { _show_centre("help", _help_route(route)); });
            continue;
        }
        screens.bind(id, [this, id, saved](const Dict& route, QWidget*) {
            _show_centre(id, saved ? _workspace_layout_context(id, route) : route);
        });
    }
}

Dict RootWorkspace::_help_route(const Dict& route) const
{
    if (!route.get_text("topic").isEmpty()) return route;
    // Without a topic: the topic of the screen in front, else the saved one, the asked fallback,
    // the help screen's own, and "controls" last.
    static const QHash<QString, QString> here{{"fitting", "fitting"}, {"industry", "manufacturing"},
                                              {"market", "market"},   {"charter", "charter"},
                                              {"skills", "skills"},   {"settings", "controls"},
                                              {"stash", "stash"}};
    Dict out = route;
    // Each source is tried when the one before gave an empty text. With the journal in front on
    // its "trade" tab the topic is "trade", on another tab "contracts". With the stash in front it
    // is "stash". A front screen missing from the table, or no front screen, leads on to the saved
    // topic. The result is therefore not empty.
    QString topic;
    const QString front = _front_workspace_id();
    if (front == QLatin1String("journal"))
        topic = _workspace_context("journal", {}).get_text("tab") == QLatin1String("trade") ? "trade" : "contracts";
    else topic = here.value(front);
    if (topic.isEmpty()) topic = _workspace_layout_context("help", route).get_text("topic");
    if (topic.isEmpty()) topic = route.get_text("fallback");
    if (topic.isEmpty()) topic = _workspace_context("help", {}).get_text("topic");
    if (topic.isEmpty()) topic = QStringLiteral("controls");
    out.insert("topic", topic);
    return out;
}

void RootWorkspace::_build()
{
    QWidget* layer = _layer();
    // Without a layer nothing is changed and built_ stays false, so the next tick tries again.
    // built_ is set before any panel is made, so a call to open() in the middle of building
    // doesn't start a second build.
    if (built_ || !layer) return;
    built_ = true;
    // Rows added since the table was handed over are bound now.
    _bind_screens();
    for (const WorkspaceRegistry::Record& r : WorkspaceRegistry::table()) {
        // A panel given through set_panel() before the build is kept, and `trace` gets none here.
        if (r.id == QLatin1String("trace") || panels_.value(r.id)) continue;
        if (const ScreenRow* row = table_ ? table_->find(r.id) : nullptr; row && row->make) {
            const ScreenPanel made = row->make(layer);
            // A maker may return no widget; the record then gets a placeholder like one without a
            // maker, so each id handled by this loop ends with a panel.
            if (made.widget) {
                set_panel(r.id, made.widget, made.hooks);
                continue;
            }
        }
        auto* p = new WorkspacePlaceholder(r.id, r.title, layer);
        placeholders_.insert(r.id, p);
        // The placeholder serves as both the panel and its hooks, so code that asks for hooks
        // treats it as it would a finished screen.
        set_panel(r.id, p, p);
        const QString id = r.id;
        connect(p, &WorkspacePlaceholder::close_asked, this, [this, id] { screens.close(id); });
    }
    _watch_workspace_mounts();

    ring_ = new PaneRing(layer);
    divider_ = new WorkspaceDivider(layer);
    connect(divider_, &WorkspaceDivider::resize_preview, this, [this](double x) { _resize_workspace_pair(x, false); });
    connect(divider_, &WorkspaceDivider::resize_committed, this, [this](double x) { _resize_workspace_pair(x, true); });
    connect(divider_, &WorkspaceDivider::resize_cancelled, this, [this] { _cancel_workspace_pair_resize(); });
    connect(divider_, &WorkspaceDivider::reset_requested, this, [this] { _reset_workspace_pair(); });

    rail_ = WorkspaceRail::make(layer);
    rail_->key_of = [this](const QString& action) { return _ws_key(action); };
    for (const QString& id : WorkspaceRegistry::listed(QStringLiteral("rail"))) {
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
        QPointer<WorkspaceRail> rail = rail_;
        rail_->add_item(
            id, r->title, r->icon, r->effect, r->key,
            [this, id, rail] {
                // The button is looked up at the press, through a QPointer, because the rail may
                // be gone by then. Its picture is where the opening motion starts; without a
                // button the motion gets an empty rectangle.
                TipButton* b = rail ? rail->item_button(id) : nullptr;
                screens.open(id, Dict{{"toggle", true}}, b, b ? KitMotion::visual_source(b) : QRectF());
            },
            [this, id] { return screens.in_front(id); }, [this, id] { screens.close(id); },
            id == QLatin1String("help"));
    }
    rail_->add_recents([this] {
        if (rail_) _open_workspace_history_menu(rail_->recents_button(), false);
    });
    rail_->add_search([this] { _open_workspace_search(); });

    // The tray starts in the rail, hidden. _fit_workspace_tray() later moves this one widget
    // between the rail, the top bar and the drawer, so its rows and connections survive a change
    // of place.
    tray_ = new WorkspaceTrayStrip(rail_->workspace_tray_host());
    rail_->workspace_tray_host()->layout()->addWidget(tray_);
    tray_->hide();
    tray_->menu_bounds = [this](const QRectF& anchor, const QSizeF& desired) { return hud_->popup_rect(anchor, desired); };
    tray_->menu_source = [](QWidget* b) { return QRectF(b->mapToGlobal(QPoint(0, 0)), QSizeF(b->size())); };
    connect(tray_, &WorkspaceTrayStrip::restore_asked, this,
            [this](const QString& id, const QRectF& source) { _restore_parked_workspace(id, source); });

    _build_bar(layer);
    _build_workspace_parts(layer);
    _build_workspace_layout_chooser(layer);
    hud_->on_search_pressed([guard = QPointer<RootWorkspace>(this)] {
        if (guard) guard->_open_workspace_search();
    });
    _sync_workspace_history();
}

void RootWorkspace::_build_bar(QWidget* layer)
{
    _build_workspace_history(layer);
    popup_ = new WorkspaceSearchPopup(layer);
    connect(popup_, &WorkspaceSearchPopup::search_changed, this, &RootWorkspace::_fill_workspace_search);
    connect(popup_, &WorkspaceSearchPopup::search_submitted, this, &RootWorkspace::_submit_workspace_search);
    connect(popup_, &WorkspaceSearchPopup::destination_chosen, this, &RootWorkspace::_choose_workspace_search);
}

QStringList RootWorkspace::_pair_choices(const QString& front) const
{
    QStringList out;
    if (front.isEmpty()) return out;
    for (const QString& other : WorkspaceRegistry::ids())
        if (other != front && screens.bound(other) && WorkspaceRegistry::pair_allowed(front, other)) out << other;
    return out;
}

void RootWorkspace::_fill_pair_menu()
{
    pair_menu_->clear();
    const bool fight = hud_->built() && root_.hooks.hud->fight_busy();
    const QString front = _front_workspace_id();
    // The menu is left empty when no choice applies. The actions below capture the front screen as
    // it is now, and the methods they lead to test it again, because the front may change while
    // the menu is open.
    if (!_shell_on() || fight || front.isEmpty()) return;
    // The texts name screens by their titles: plain text in a menu (no mnemonics, no markup).
    const auto plain = [](QString text) { return text.replace('&', QStringLiteral("&&")); };
    if (workspace_pair.has_pair()) {
        pair_menu_->addAction(QStringLiteral("Swap sides"), this, [this] { _workspace_pair_choice(QStringLiteral("swap")); });
        pair_menu_->addAction(workspace_pair.maximized_id.isEmpty() ? QStringLiteral("Maximize") : QStringLiteral("Restore pair"),
                              this, [this] { _workspace_pair_choice(QStringLiteral("maximize")); });
        pair_menu_->addAction(QStringLiteral("Unpin"), this, [this] { _workspace_pair_choice(QStringLiteral("unpin")); });
    } else {
        for (const QString& other : _pair_choices(front)) {
            const QString title = plain(WorkspaceRegistry::find(other)->title);
            pair_menu_->addAction(QStringLiteral("Pin %1 on the right").arg(title), this,
                                  [this, front, other] { _workspace_pair_choice(QStringLiteral("pin"), front, other, false); });
            pair_menu_->addAction(QStringLiteral("Pin %1 on the left").arg(title), this,
                                  [this, front, other] { _workspace_pair_choice(QStringLiteral("pin"), front, other, true); });
        }
    }
    if (_can_park_workspace(front))
        pair_menu_->addAction(QStringLiteral("Park %1").arg(plain(WorkspaceRegistry::find(front)->title)), this,
                              [this, front] { _workspace_pair_choice(QStringLiteral("park"), front); });
    pair_menu_->setFixedWidth(190);
}

void RootWorkspace::_workspace_pair_choice(const QString& action, const QString& main, const QString& side, bool left)
{
    // The gates of _fill_pair_menu() are tested again, since a fight may start or the shell may go
    // between opening the menu and the choice. A refused choice is dropped without a message.
    if (!_shell_on() || (hud_->built() && root_.hooks.hud->fight_busy())) return;
    if (action == QLatin1String("pin")) {
        _pin_workspace(main, side, left);
    } else if (action == QLatin1String("swap") && workspace_pair.has_pair()) {
        workspace_pair.swap_sides();
        _reflow_workspace_pair(true);
        _workspace_layout_save_settled();
    } else if (action == QLatin1String("maximize") && workspace_pair.has_pair()) {
        _maximize_workspace(_front_workspace_id());
    } else if (action == QLatin1String("unpin") && workspace_pair.has_pair()) {
        // The main pane stays and the side pane is hidden, whichever of the two has the focus.
        _clear_workspace_pair(workspace_pair.main_id);
        _workspace_layout_save_settled();
    } else if (action == QLatin1String("park")) {
        _park_workspace(main);
    }
}

bool RootWorkspace::_sync_workspace_pair_controls(const QString& front, bool tools)
{
    if (!pair_button_ || !pair_tabs_) return false;
    const bool fight = hud_->built() && root_.hooks.hud->fight_busy();
    const bool pair = workspace_pair.has_pair();
    // The tabs, while the pair's last rooms show one pane at a time.
    const bool tabs = tools && pair && workspace_pair_rooms.tabs;
    if (tabs) {
        // False stands for the main pane and true for the side pane. Texts, check marks and
        // visibility are written when they differ from what is wanted, so calling this repeatedly
        // doesn't make the widgets lay out or paint again for nothing.
        for (const bool side : {false, true}) {
            TipButton* t = side ? pair_tab_side_ : pair_tab_main_;
            const QString id = side ? workspace_pair.side_id : workspace_pair.main_id;
            const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
            const QString title = r ? r->title : id;
            if (t->text() != title) {
                t->setText(title);
                t->setToolTip(Kit::tip(title, QStringLiteral("shows this workspace.")));
            }
            if (t->isChecked() != (id == front)) t->setChecked(id == front);
            if (t->isHidden()) t->show();
        }
    }
    // The two values are equal when the state is wrong: hidden while wanted, or shown while not
    // wanted. The button below, the ring, the rail and the tray are switched by the same test.
    if (pair_tabs_->isHidden() == tabs) pair_tabs_->setVisible(tabs);
    const bool button = tools && !fight && !front.isEmpty() && (pair || !_pair_choices(front).isEmpty());
    const QString caption = pair ? QStringLiteral("Pair") : QStringLiteral("Pin beside");
    if (pair_button_->text() != caption) {
        pair_button_->setText(caption);
        pair_button_->setToolTip(pair ? Kit::tip(QStringLiteral("Pair"), QStringLiteral("arranges these workspaces."))
                                      : Kit::tip(QStringLiteral("Pin beside"),
                                                 QStringLiteral("opens another workspace alongside this one.")));
    }
    if (pair_button_->isHidden() == button) pair_button_->setVisible(button);
    // A menu whose button has gone would offer choices that no longer apply, for instance once a
    // fight has begun, so it is closed along with it.
    if (!button && pair_menu_ && pair_menu_->isVisible()) pair_menu_->close();
    return tabs || button;
}

void RootWorkspace::_fill_layout_menu()
{
    layout_menu_->clear();
    const Dict slots = workspace_layout_profile.get_dict("slots");
    const Dict labels = workspace_layout_profile.get_dict("labels");
    for (qsizetype i = 0; i < WorkspaceLayoutState::SLOTS.size(); ++i) {
        const QString slot = WorkspaceLayoutState::SLOTS[i];
        const QString label = WorkspaceLayoutState::slot_label(slot, labels.value(slot));
        layout_menu_->addAction(QStringLiteral("Save as %1").arg(label), this,
                                [this, slot] { _post_layout_result(_workspace_layout_save(slot), "Layout saved."); });
        // A slot can be saved to at any time but applied only once it holds a layout, so an empty
        // slot has a single entry.
        if (slots.contains(slot))
            layout_menu_->addAction(QStringLiteral("Apply %1").arg(label), this, [this, slot] {
                _post_layout_result(_workspace_layout_apply(slot), "Layout applied.");
            });
    }
    layout_menu_->addSeparator();
    QAction* automatic = layout_menu_->addAction(QStringLiteral("Switch layouts by situation"));
    automatic->setCheckable(true);
    automatic->setChecked(workspace_layout_profile.get_bool("auto"));
    // Connected after setChecked(), because toggled fires for changes made in code as well. The
    // other way round, filling the menu with the switch on would run the command and post its
    // message.
    connect(automatic, &QAction::toggled, this, [this](bool on) {
        _post_layout_result(_workspace_layout_automatic(on), on ? "Layouts now follow the situation." : "Layouts stay as you set them.");
    });
    // The words are matched to SITUATIONS by index, so both lists need the same order and length.
    // A situation added there needs a word here, or words[i] runs past the end.
    static const QStringList words{"In space", "Docked", "In combat"};
    const Dict bound = workspace_layout_profile.get_dict("situations");
    for (qsizetype i = 0; i < WorkspaceLayoutState::SITUATIONS.size(); ++i) {
        const QString situation = WorkspaceLayoutState::SITUATIONS[i];
        QMenu* pick = layout_menu_->addMenu(words[i]);
        QAction* none = pick->addAction(QStringLiteral("No layout"));
        none->setCheckable(true);
        none->setChecked(bound.get_text(situation).isEmpty());
        connect(none, &QAction::triggered, this, [this, situation] {
            _post_layout_result(_workspace_layout_configure_situation(situation, QString()), "Layout unbound.");
        });
        for (const QString& slot : WorkspaceLayoutState::SLOTS) {
            if (!slots.contains(slot)) continue;
            QAction* a = pick->addAction(WorkspaceLayoutState::slot_label(slot, labels.value(slot)));
            a->setCheckable(true);
            a->setChecked(bound.get_text(situation) == slot);
            connect(a, &QAction::triggered, this, [this, situation, slot] {
                _post_layout_result(_workspace_layout_configure_situation(situation, slot), "Layout bound.");
            });
        }
    }
    layout_menu_->addSeparator();
    layout_menu_->addAction(QStringLiteral("Reset layout"), this,
                            [this] { _post_layout_result(_workspace_layout_reset(), "Layout reset."); });
}

void RootWorkspace::_watch_workspace_mounts()
{
    for (const WorkspaceRegistry::Record& r : WorkspaceRegistry::table())
        if (QWidget* panel = panels_.value(r.id)) _watch(r.id, panel);
}

void RootWorkspace::_watch(const QString& id, QWidget* panel)
{
    QPointer<RootWorkspace> self(this);
    if (Pal::new_look()) KitMotion::workspace_attach(panel, [self] { return self && self->_history_enabled(); });
    const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
    // Screens that aren't kept alive get no watch, so showing and hiding them doesn't pass through
    // _workspace_visibility() and a press doesn't move the focus of a pair.
    if (!r || !r->keep_alive) return;
    QPointer<QWidget> guard(panel);
    watchers_.append(new MountWatch(
        panel,
        [self, guard, id] {
            if (self && guard) self->_workspace_visibility(guard, id);
        },
        [self, id] {
            // A press on the unfocused pane of a pair gives it the focus.
            if (self && self->workspace_pair.contains(id) && self->workspace_pair.focused_id != id)
                self->_focus_arranged_workspace(id);
        }));
}

// ---------------------------------------------------------------- showing and watching

void RootWorkspace::_place_single(QWidget* panel)
{
    if (!panel) return;
    // A panel that comes without a named HUD rectangle is given "frame", once, since the property
    // is valid from then on. _refit_open_sheet() looks the room up by this name.
    if (!panel->property("kit_rect").isValid()) Kit::place(panel, QStringLiteral("frame"));
    // Panes of a pair get their rectangles from _reflow_workspace_pair(), and a sheet placed
    // through the layout editor keeps its own. Giving either the full room here would undo that at
    // each tick.
    if (workspace_pair.contains(screens.id_of(panel)) || _workspace_sheet_placed(panel)) return;
    // _tick() comes here for each shown single panel, so the rectangle is assigned when something
    // differs. Both the noted room and the real geometry are compared: the first catches a changed
    // layout, the second a panel that was resized by other means.
    const QRectF room = _pane_room();
    if (panel->property("kit_workspace_rect").toRectF() != room || panel->geometry() != room.toAlignedRect())
        Kit::assign_workspace_rect(panel, room, Kit::layout());
}

void RootWorkspace::_hide_centre(QWidget* keep)
{
    const QString keep_id = screens.id_of(keep);
    // Keeping one pane of a pair keeps its partner too, so bringing a pane to the front doesn't
    // empty the other half. With no panel to keep, the shown screens are all hidden.
    const bool keep_pair = workspace_pair.contains(keep_id);
    for (auto it = panels_.begin(); it != panels_.end(); ++it) {
        QWidget* p = it.value();
        if (!p || p == keep || p->isHidden()) continue;
        if (keep_pair && workspace_pair.contains(it.key())) continue;
        p->hide();
    }
}

void RootWorkspace::_show_centre(const QString& id, const Dict& route)
{
    QWidget* panel = panels_.value(id);
    if (!panel) return;
    // A screen outside the pair breaks the pair up, and the empty id hides both panes. During a
    // transition the pair is still being put together by the caller and must be left alone.
    if (!workspace_pair_transition && workspace_pair.has_pair() && !workspace_pair.contains(id))
        _clear_workspace_pair(QString());
    _hide_centre(panel);
    if (WorkspacePlaceholder* p = placeholders_.value(id)) p->show_route(route);
    panel->show();
    // The shell is brought up to date before the panel is placed, because an open sheet can change
    // the HUD layout and with it the room that _place_single() reads. In the other order the panel
    // would stand in the old room until the next tick.
    _sync_shell_sheet();
    _place_single(panel);
    _raise_panel(panel);
    // Opening a screen that is already a pane moves the focus to it and lays the pair out again.
    // In a transition the caller does the reflow once the open has succeeded.
    if (workspace_pair.contains(id) && !workspace_pair_transition) {
        workspace_pair.focus(id);
        _reflow_workspace_pair(true);
    }
    _raise_top_group();
}

void RootWorkspace::_workspace_visibility(QWidget* panel, const QString& id)
{
    // After a logout the panels may still be shown or hidden, but nothing of that is kept for the
    // session that has ended.
    if (!root_.logged()) return;
    if (panel->isVisible()) {
        screens.retain(id);
        // A retained screen shown while docked, alone, becomes the screen the layout editor
        // edits; its stored placement comes on the next idle step.
        if (edit_overlay_ && !_phone() && root_.snap.get_bool("docked") && !workspace_pair.has_pair() &&
            workspace_edit_sheet_ != panel) {
            _workspace_edit_take_sheet(panel);
            engine::defer([guard = QPointer<RootWorkspace>(this)] {
                if (guard) guard->_layout_workspace_edited_parts();
            });
        }
        // A stored pair that waits for its screens is taken up when one of them appears. The
        // restoring is deferred, so it starts after this show event has been dealt with and not
        // inside it.
        if (!workspace_pair_transition &&
            (workspace_layout_pending_pair.get_text("main") == id || workspace_layout_pending_pair.get_text("side") == id))
            engine::defer([guard = QPointer<RootWorkspace>(this)] {
                if (guard) guard->_workspace_layout_restore_pair();
            });
        // A screen that shows itself has left the tray, however it was opened. The tray is
        // refreshed if this screen was in it or others still are; with nothing parked before or
        // after there is nothing to redraw.
        const bool was_parked = workspace_parked.remove(id) > 0;
        workspace_parked_order.removeAll(id);
        if (was_parked || !workspace_parked.isEmpty())
            engine::defer([guard = QPointer<RootWorkspace>(this)] {
                if (guard) guard->_sync_workspace_tray();
            });
    } else if (panel->isHidden()) {
        // This branch needs the panel itself to be hidden. When an ancestor disappears the panel
        // gets a hide event too, but isVisible() and isHidden() are then both false, so the screen
        // isn't suspended and a pair stays together.
        screens.note_context(id);
        screens.suspend(id);
        // A pane closed on its own ends the pair and its partner takes the whole sheet. With
        // market and stash paired, hiding market keeps stash. Hides made by the pair code run with
        // the transition flag set and skip this.
        if (!workspace_pair_transition && workspace_pair.contains(id))
            _clear_workspace_pair(workspace_pair.partner(id));
        if (!workspace_pair_transition) _workspace_layout_fill_tray(id);
    }
    engine::defer([guard = QPointer<RootWorkspace>(this)] {
        if (guard) guard->_sync_workspace_history();
    });
}

Dict RootWorkspace::_workspace_context(const QString& id, const Dict& requested) const
{
    // For these two screens the context is taken from the request, reduced to the fields that tell
    // one opening from another: another merchant faction or tab, or another ship, is another
    // context. The remaining screens report what they are showing, through the placeholder or the
    // table row, and an id with neither gives an empty context.
    if (id == QLatin1String("merchant"))
        return Dict{{"faction", requested.get_text("faction")}, {"tab", requested.get_text("tab")}};
    if (id == QLatin1String("inspect"))
        return Dict{{"ship", requested.get_text("ship")}, {"own", requested.get_bool("own")}};
    if (WorkspacePlaceholder* p = placeholders_.value(id)) return p->context();
    if (const ScreenRow* row = table_ ? table_->find(id) : nullptr; row && row->context) return row->context();
    return {};
}

QString RootWorkspace::_front_workspace_id() const
{
    // Both panes of a pair may count as in front, so the focused one is asked first. Otherwise the
    // registry's order decides between several, and an empty id means that no screen is in front.
    if (workspace_pair.has_pair() && screens.in_front(workspace_pair.focused_id)) return workspace_pair.focused_id;
    for (const QString& id : WorkspaceRegistry::ids())
        if (screens.in_front(id)) return id;
    return {};
}

void RootWorkspace::_end_workspace_session()
{
    _clear_workspace_timeline();
    peek_held_ = false;
    _dismiss_workspace_peek();
    _cancel_workspace_edit();
    _workspace_edit_take_sheet(nullptr);
    workspace_tracker_ids.clear();
    workspace_tracker_positions.clear();
    workspace_tracker_rows.clear();
    workspace_tracker_drag = Dict();
    if (trackers_) {
        trackers_->cancel_input();
        trackers_->sync_rows({});
    }
    _fit_workspace_trackers();
    // Runs while the pair and the parked screens still have their values; they are emptied in the
    // lines that follow.
    _workspace_layout_end_session();
    workspace_park_pending.clear();
    workspace_parked.clear();
    workspace_parked_order.clear();
    _sync_workspace_tray();
    // When _tick() calls this the login is already over, so _workspace_visibility() returns at
    // once for the panels hidden here. The registry forgets the session in the last step, after
    // the widgets have been put away.
    _clear_workspace_pair(QString());
    if (popup_) popup_->hide();
    if (layout_chooser_) layout_chooser_->hide();
    workspace_search.clear();
    KitMotion::workspace_reset();
    screens.end_session();
}

// ---------------------------------------------------------------- pairs

QRectF RootWorkspace::_pane_room() const
{
    const QRectF sheet = Kit::layout()["sheet"];
    return sheet;
}

bool RootWorkspace::_pin_workspace(const QString& main, const QString& side, bool left)
{
    const bool fight = hud_->built() && root_.hooks.hud->fight_busy();
    // The main screen has to be in front already, and an existing pair is not replaced: it must be
    // unpinned first. The test comes before any state changes, so a refusal leaves the screens as
    // they were.
    if (!_shell_on() || fight || workspace_pair.has_pair() || !screens.in_front(main) ||
        !WorkspaceRegistry::pair_allowed(main, side))
        return false;
    workspace_pair.configure(main, side, left);
    workspace_pair.focus(side);
    // The old value is put back instead of false, so a call made inside another transition doesn't
    // end the outer one early.
    const bool was = workspace_pair_transition;
    workspace_pair_transition = true;
    // The panes get their sizes before the side screen opens, without showing anything yet. The
    // side screen then appears at the width of its pane and not first across the whole sheet.
    _reflow_workspace_pair(false);
    const KitMotion::Intent pin = KitMotion::workspace_audio_intent(QStringLiteral("pin"));
    screens.open(side, {}, nullptr, QRectF(), false, false, pin);
    workspace_pair_transition = was;
    // The opener may decline or find no panel. The pair set up above is then taken apart again
    // with the main screen kept, and the pin sound is not committed.
    if (!screens.in_front(side)) {
        _clear_workspace_pair(main);
        return false;
    }
    _reflow_workspace_pair(true);
    _workspace_layout_save_settled();
    KitMotion::commit_workspace_audio(pin);
    _sync_workspace_history();
    return true;
}

void RootWorkspace::_clear_workspace_pair(const QString& keep)
{
    if (!workspace_pair.has_pair()) return;
    const bool was = workspace_pair_transition;
    workspace_pair_transition = true;
    const QStringList panes{workspace_pair.main_id, workspace_pair.side_id};
    // The pair is emptied before the panels change, so code reached from their hide events finds
    // no pair. The ids are copied to panes first, because the loops below still need them.
    workspace_pair.clear();
    workspace_pair_rooms = WorkspacePair::Rooms();
    workspace_drag_share = -1.0;
    for (const QString& id : panes) {
        QWidget* p = panels_.value(id);
        if (!p) continue;
        // An empty rectangle puts the panel back on the whole sheet and tells its hooks a pane
        // width of 0. With an id to keep, that panel is shown and the other hidden in the same
        // loop; with an empty id both are first resized and then hidden below.
        _assign_workspace_pane(p, QRectF(), Kit::layout());
        if (id == keep) p->show();
        else if (!keep.isEmpty()) p->hide();
    }
    if (keep.isEmpty())
        for (const QString& id : panes)
            if (QWidget* p = panels_.value(id)) p->hide();
    if (divider_) divider_->place(QRectF(), QRectF());
    if (ring_) ring_->hide();
    workspace_pair_transition = was;
    engine::defer([guard = QPointer<RootWorkspace>(this)] {
        if (guard) guard->_sync_workspace_history();
    });
}

QSizeF RootWorkspace::_pair_minima() const
{
    const WorkspaceRegistry::Record* m = WorkspaceRegistry::find(workspace_pair.main_id);
    const WorkspaceRegistry::Record* s = WorkspaceRegistry::find(workspace_pair.side_id);
    // The QSizeF is two numbers and not a size: width() carries the main pane's minimum and
    // height() the side pane's. The split code reads them that way, so swapping them would trade
    // the limits of the panes. An unknown id counts as 0.
    return QSizeF(m ? m->min_size : 0, s ? s->min_size : 0);
}

void RootWorkspace::_assign_workspace_pane(QWidget* panel, const QRectF& room, const Kit::Rects& rects)
{
    if (!panel) return;
    if (WorkspaceScreen* hooks = screen_hooks_of(panel)) hooks->set_workspace_width(room.isEmpty() ? 0.0 : room.width());
    // Without a pane the panel stands on its ordinary HUD rectangle, the whole sheet.
    Kit::assign_workspace_rect(panel, room.isEmpty() ? _pane_room() : room, rects);
}

void RootWorkspace::_show_retained_workspace(QWidget* panel)
{
    if (!panel || !panel->isHidden()) return;
    if (WorkspaceScreen* s = screen_hooks_of(panel)) s->workspace_resume_layout();
    panel->show();
}

void RootWorkspace::_reflow_workspace_pair(bool reveal)
{
    if (!workspace_pair.has_pair()) return;
    // Pairs belong to the new look, so when the look is switched off the pair is dissolved and
    // both panes are hidden.
    if (!Pal::new_look()) {
        _clear_workspace_pair(QString());
        return;
    }
    const Kit::Rects rects = Kit::layout();
    const WorkspacePair::Rooms rooms =
        workspace_pair.rooms(_pane_room(), _pair_minima(), Platform::fingers_first(), _phone(), Kit::window_scale());
    workspace_pair_rooms = rooms;
    // Without rooms the panels stay where they are. The empty result has been stored already, so
    // the tabs and the resize code know that there is no split at the moment.
    if (rooms.empty()) return;
    // An empty divider means one pane has the sheet, either maximized or in tab mode. The panels
    // then get the whole sheet, and rooms.panes tells which of them is to be seen.
    const bool split = !rooms.divider.isEmpty();
    // Hiding the pane without a room would otherwise look like closing it, and
    // _workspace_visibility() would break the pair up.
    const bool was = workspace_pair_transition;
    workspace_pair_transition = true;
    for (const QString& id : {workspace_pair.main_id, workspace_pair.side_id}) {
        QWidget* p = panels_.value(id);
        if (!p) continue;
        _assign_workspace_pane(p, split ? rooms.panes.value(id) : QRectF(), rects);
        // Without reveal just the rectangles change. With it, a panel whose id has a room is shown
        // and raised, and the other is hidden but remains part of the pair, ready for a swap of
        // tabs or a restore.
        if (reveal) {
            if (rooms.panes.contains(id)) {
                _show_retained_workspace(p);
                _raise_panel(p);
            } else if (!p->isHidden()) {
                p->hide();
            }
        }
    }
    workspace_pair_transition = was;
    if (divider_) divider_->place(rooms.divider, rooms.grip);
    if (ring_) {
        const QRectF focused = rooms.panes.value(workspace_pair.focused_id);
        const bool on = split && !focused.isEmpty();
        if (on) {
            ring_->setGeometry(focused.toAlignedRect());
            ring_->raise();
        }
        if (ring_->isHidden() == on) ring_->setVisible(on);
    }
    // Raising the panes may have put them over the bar, the ring and the divider, so these go back
    // on top at the end.
    _raise_top_group();
    engine::defer([guard = QPointer<RootWorkspace>(this)] {
        if (guard) guard->_sync_workspace_history();
    });
}

bool RootWorkspace::_focus_arranged_workspace(const QString& id)
{
    if (!workspace_pair.has_pair() || !workspace_pair.contains(id) || workspace_pair.focused_id == id) return false;
    // The context of the pane losing the focus is noted before the focus moves, while focused_id
    // still names it. The new pane is then reported as visited, though it may have been on screen
    // the whole time.
    screens.note_context(workspace_pair.focused_id);
    workspace_pair.focus(id);
    KitMotion::workspace_audio_passive([this] { _reflow_workspace_pair(true); });
    screens.visit_visible(id);
    return true;
}

bool RootWorkspace::_workspace_split_changed(double previous) const
{
    if (!workspace_pair.has_pair() || workspace_pair_rooms.divider.isEmpty() || previous == workspace_pair.main_share)
        return false;
    // Works on a copy of the pair, so the share in use isn't touched. A changed share alone is not
    // enough: where the minima hold the divider in place, two shares can give the same position,
    // and then nothing has moved. workspace_pair_rooms has to come from a reflow with the new
    // share.
    WorkspacePair before = workspace_pair;
    before.main_share = previous;
    const WorkspacePair::Rooms then =
        before.rooms(_pane_room(), _pair_minima(), Platform::fingers_first(), _phone(), Kit::window_scale());
    return !then.divider.isEmpty() && then.divider != workspace_pair_rooms.divider;
}

void RootWorkspace::_resize_workspace_pair(double pointer_x, bool commit)
{
    if (!workspace_pair.has_pair() || (root_.hooks.input && root_.hooks.input->typing())) return;
    const bool dragged = workspace_drag_share >= 0;
    // The share from before the drag is stored at the first preview and left alone by the later
    // ones. A drag from 0.5 over 0.55 to 0.6 thus keeps 0.5, which is what a cancel goes back to.
    // -1 means that no drag is under way.
    if (!dragged) workspace_drag_share = workspace_pair.main_share;
    const double before = workspace_pair.main_share;
    const bool touch = Platform::fingers_first();
    workspace_pair.main_share =
        WorkspaceSplit::dragged_share(_pane_room(), _pair_minima(), !workspace_pair.side_left, pointer_x, touch);
    // A commit ends the drag, so a cancel that comes after it has nothing to take back. Previews
    // keep the stored share and return below, before the layout is saved.
    if (commit) workspace_drag_share = -1.0;
    _reflow_workspace_pair(true);
    if (!commit) return;
    _workspace_layout_save_settled();
    // Compared with a tolerance because the share is a double that comes out of a calculation and
    // may differ from the stop in its last digits.
    const bool stop = std::any_of(std::begin(WorkspaceSplit::TOUCH_STOPS), std::end(WorkspaceSplit::TOUCH_STOPS),
                                  [&](double s) { return std::abs(s - workspace_pair.main_share) < 1e-9; });
    if (dragged && touch && stop && _workspace_split_changed(before)) Kit::workspace_sound(QStringLiteral("snap"));
}

void RootWorkspace::_cancel_workspace_pair_resize()
{
    if (workspace_drag_share < 0 || !workspace_pair.has_pair()) return;
    workspace_pair.main_share = workspace_drag_share;
    workspace_drag_share = -1.0;
    _reflow_workspace_pair(true);
}

void RootWorkspace::_reset_workspace_pair()
{
    if (!workspace_pair.has_pair()) return;
    const double before = workspace_pair.main_share;
    workspace_pair.main_share = 0.5;
    workspace_drag_share = -1.0;
    _reflow_workspace_pair(true);
    _workspace_layout_save_settled();
    if (_workspace_split_changed(before)) Kit::workspace_sound(QStringLiteral("snap"));
}

// ---------------------------------------------------------------- tray

bool RootWorkspace::_can_park_workspace(const QString& id) const
{
    // The screen has to be one the registry retains, since a parked screen comes back as it was
    // left. Modal windows and the tactical map block parking as well.
    if (id.isEmpty() || !_workspace_actions_allowed() || !screens.in_front(id) || !screens.retains(id)) return false;
    const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
    if (!r || !r->keep_alive) return false;
    if (hud_->built() && hud_->modal_up()) return false;
    HudTacticalMap* tac = hud_->tac_map();
    return !(tac && tac->shown());
}

bool RootWorkspace::_park_workspace(const QString& expected)
{
    const QString id = _front_workspace_id();
    // An empty expected id accepts whatever is in front; a given one must still be the front
    // screen. One park is handled at a time, so a second request is refused until the pending one
    // has finished.
    if (id.isEmpty() || (!expected.isEmpty() && expected != id) || !workspace_park_pending.isEmpty()) return false;
    if (!_can_park_workspace(id) || !panels_.value(id)) return false;
    screens.note_context(id);
    Dict record;
    // For a pane the whole arrangement is noted, so that a restore can rebuild it: both ids, the
    // side, the share and the partner. A screen parked alone gets an empty record.
    if (workspace_pair.contains(id)) {
        record = Dict{{"main", workspace_pair.main_id}, {"side", workspace_pair.side_id}, {"left", workspace_pair.side_left},
                      {"share", workspace_pair.main_share}, {"partner", workspace_pair.partner(id)}};
    }
    // The pending id gives the screen a row in the tray at once, through _tray_rows(), before it
    // is really parked. finish can then ask the tray where that row stands and let the screen move
    // towards it.
    workspace_park_pending = id;
    _sync_workspace_tray();
    auto finish = [guard = QPointer<RootWorkspace>(this), id, record] {
        if (!guard) return;
        RootWorkspace& self = *guard;
        if (self.workspace_park_pending != id) return;
        self.workspace_park_pending.clear();
        QWidget* panel = self.panels_.value(id);
        const QString partner = record.get_text("partner");
        // The arrangement must be the one the record describes: a single screen must not have
        // joined a pair since, and a pane must still have the same partner. Otherwise the park is
        // given up and the tray drops the pending row.
        const bool same_pair = partner.isEmpty() ? !self.workspace_pair.contains(id)
                                                 : self.workspace_pair.partner(id) == partner;
        if (!self._can_park_workspace(id) || self._front_workspace_id() != id || !panel || panel->isHidden() || !same_pair) {
            self._sync_workspace_tray();
            return;
        }
        const QRectF target = self.tray_ ? self.tray_->park_target(id) : QRectF();
        // The motion is prepared while the panel is still shown. The parked record is also written
        // before the panel is hidden, so whatever the hide sets off already finds the screen in
        // the tray.
        KitMotion::prepare_workspace_park(panel, target);
        self.workspace_parked.insert(id, record);
        self.workspace_parked_order.removeAll(id);
        self.workspace_parked_order.append(id);
        // For a pane, dissolving the pair in favour of the partner is what hides this screen, so
        // it isn't hidden a second time.
        if (self.workspace_pair.contains(id)) self._clear_workspace_pair(partner);
        else panel->hide();
        self._sync_workspace_tray();
        self._workspace_layout_save_settled();
    };
    // Without motion there is no need to wait, and the screen is parked before this call returns.
    // Otherwise finish runs later, which is why it tests everything again; true then means that
    // the park has begun, not that it is done.
    if (KitMotion::still()) finish();
    else engine::defer(finish);
    return true;
}

bool RootWorkspace::_restore_parked_workspace(const QString& id, const QRectF& source)
{
    if (!_workspace_actions_allowed() || !workspace_parked.contains(id) || !screens.retains(id)) return false;
    // A copy, because showing the panel makes _workspace_visibility() take the entry out of
    // workspace_parked while this method still needs it.
    const Dict record = workspace_parked.value(id);
    const QString partner = record.get_text("partner");
    // The pair comes back if the old partner is in front and stands alone. If the player has moved
    // on, the screen opens by itself and the noted share and side are not used.
    const bool paired = _shell_on() && !workspace_pair.has_pair() && !partner.isEmpty() && screens.in_front(partner) &&
                        WorkspaceRegistry::pair_allowed(record.get_text("main"), record.get_text("side"));
    const bool was = workspace_pair_transition;
    if (paired) {
        workspace_pair_transition = true;
        workspace_pair.configure(record.get_text("main"), record.get_text("side"), record.get_bool("left"));
        workspace_pair.main_share = record.get_float("share", 0.5);
        workspace_pair.focus(id);
        _reflow_workspace_pair(false);
    }
    screens.open(id, {}, nullptr, source, false, true);
    workspace_pair_transition = was;
    // A failed open undoes the pair and leaves the partner in front. The parked entry is not
    // removed here, so the tray can offer the screen again.
    if (!screens.in_front(id)) {
        if (paired) _clear_workspace_pair(partner);
        _sync_workspace_tray();
        return false;
    }
    workspace_parked.remove(id);
    workspace_parked_order.removeAll(id);
    // The pair was first laid out without showing anything; now that the screen is open, this
    // reflow shows both panes and sets the ring on the restored one.
    if (paired) _reflow_workspace_pair(true);
    _sync_workspace_tray();
    _workspace_layout_save_settled();
    return true;
}

Array RootWorkspace::_tray_rows() const
{
    Array rows;
    QStringList ids = workspace_parked_order;
    if (!workspace_park_pending.isEmpty() && !ids.contains(workspace_park_pending)) ids << workspace_park_pending;
    for (const QString& id : ids) {
        // The pending screen is listed without asking whether it is retained, as it is still on
        // display. Rows follow the order of parking, with the pending screen last.
        if (id != workspace_park_pending && !screens.retains(id)) continue;
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
        if (r) rows.append(Dict{{"id", id}, {"title", r->title}, {"icon", r->icon}});
    }
    return rows;
}

void RootWorkspace::_sync_workspace_tray()
{
    // A parked screen the registry released is gone for good.
    for (const QString& id : QStringList(workspace_parked_order)) {
        // The loop runs over a copy of the list, because entries are removed from the real one on
        // the way.
        if (screens.retains(id)) continue;
        workspace_parked.remove(id);
        workspace_parked_order.removeAll(id);
    }
    if (!tray_) return;
    tray_->sync_rows(_tray_rows());
    _fit_workspace_tray();
    _fit_workspace_layout_phone_button();
}

void RootWorkspace::_fit_workspace_tray()
{
    if (!tray_) return;
    WorkspaceTrayHost::Inputs in;
    HudTacticalMap* tac = hud_->tac_map();
    // The tray needs something parked or about to be, and gives way to modal windows, the tactical
    // map and fights. Its contents are kept meanwhile and appear again when the obstacle is gone.
    in.wanted = (!workspace_parked.isEmpty() || !workspace_park_pending.isEmpty()) && _workspace_actions_allowed() &&
                !(hud_->built() && hud_->modal_up()) && !(tac && tac->shown());
    in.phone = _phone();
    in.view = Kit::layout().view;
    QWidget* layer = _layer();
    auto* top = qobject_cast<TopBar*>(hud_->part(QStringLiteral("top_bar")));
    if (in.phone) {
        QWidget* tab = hud_->drawer_tab(DrawerMode::FLEET);
        in.fleet_drawer = hud_->drawer_open() == DrawerMode::FLEET && tab && tab->isVisible();
        // The tab's rectangle is given in the layer's coordinates, like the view, so that place()
        // can compare them.
        if (in.fleet_drawer && layer) in.drawer_tab = QRectF(tab->mapTo(layer, QPoint(0, 0)), QSizeF(tab->size()));
    } else {
        in.docked = root_.snap.get_bool("docked");
        in.top_bar = top && top->isVisible();
        in.top_bar_room = in.top_bar ? top->workspace_tray_room() : 0.0;
        in.rail = rail_ && rail_->isVisible();
    }
    const WorkspaceTrayHost::Place place = WorkspaceTrayHost::place(in);
    QWidget* host = nullptr;
    switch (place.host) {
    case WorkspaceTrayHost::Host::Drawer: host = hud_->drawer(DrawerMode::FLEET) ? hud_->drawer(DrawerMode::FLEET) : layer; break;
    case WorkspaceTrayHost::Host::TopBar: host = top->workspace_tray_host(); break;
    case WorkspaceTrayHost::Host::Rail: host = rail_->workspace_tray_host(); break;
    case WorkspaceTrayHost::Host::None: break;
    }
    if (!host) {
        if (!tray_->isHidden()) tray_->hide();
        return;
    }
    if (tray_->parentWidget() != host) {
        // An open menu hangs on the tray's old position, so it is closed before the tray moves.
        // setParent() also hides a widget in Qt; the last line of this method shows the tray
        // again.
        tray_->close_menu();
        QWidget* old = tray_->parentWidget();
        tray_->setParent(host);
        if (host->layout()) host->layout()->addWidget(tray_);
        // The top bar's seat shows only while it holds the tray.
        if (top && old == top->workspace_tray_host()) old->hide();
    }
    if (top && host == top->workspace_tray_host() && host->isHidden()) host->show();
    tray_->set_presentation(place.width, in.phone || Platform::fingers_first());
    bool show = true;
    if (place.host == WorkspaceTrayHost::Host::Drawer) {
        // The tray's size is settled before the test, since on a phone it may find no room beside
        // the drawer's tab. It is then hidden although screens are parked.
        const QSize least = tray_->sizeHint().expandedTo(tray_->minimumSize());
        show = WorkspaceTrayHost::phone_fits(place, QSizeF(least), in.view);
        if (show) {
            // The drawer's rest place is the whole layer: the tray rides in it.
            const QPoint origin = host == layer ? QPoint() : host->mapTo(layer, QPoint(0, 0));
            // The place is given in layer coordinates, while the geometry counts from the host's
            // corner. A place of (100, 300) in a drawer that starts at (80, 0) becomes (20, 300).
            const QRect at(place.at.toPoint() - origin, least);
            if (tray_->geometry() != at) tray_->setGeometry(at);
            tray_->raise();
        }
    }
    if (tray_->isHidden() == show) tray_->setVisible(show);
}

// ---------------------------------------------------------------- history, search, the bar

void RootWorkspace::_open_workspace_search()
{
    if (!built_) _build();
    const bool fight = hud_->built() && root_.hooks.hud->fight_busy();
    if (!popup_ || !Pal::new_look() || !_history_enabled() || fight) return;
    _dismiss_workspace_peek();
    popup_->show_search(_phone(), Kit::layout().view);
}

bool RootWorkspace::_workspace_search_open() const
{
    const bool fight = hud_->built() && root_.hooks.hud->fight_busy();
    return popup_ && popup_->isVisible() && _history_enabled() && !fight;
}

QString RootWorkspace::_ws_key(const QString& id) const
{
    if (!Keymap::has(id) || Keymap::binding(id) == Keymap::NONE) return {};
    return root_.hooks.keymap ? root_.hooks.keymap->label(id) : Keymap::label(id);
}

Array RootWorkspace::_workspace_search_candidates(const QString& query) const
{
    WorkspaceSearchCandidates::Sources from;
    from.snap = root_.snap;
    from.actions_allowed = _workspace_actions_allowed();
    if (from.actions_allowed) from.layout_rows = _workspace_layout_search_rows();
    from.recents = screens.recents();
    from.key_label = [this](const QString& action) { return _ws_key(action); };
    // An empty query gets recent screens and, when actions are allowed, stored layouts. The
    // market, tabs, regions and contacts are asked once there is text to look for.
    if (!WorkspaceSearch::normalise(query).isEmpty()) {
        // The market answers from the snapshot it was last given.
        if (!root_.snap.empty()) market_->set_snap(root_.snap);
        from.market = market_.get();
        from.tabs = tabs_.get();
        from.regions = regions_.get();
        from.contacts = hud_->view_contacts();
    }
    return WorkspaceSearchCandidates::build(query, from);
}

void RootWorkspace::_fill_workspace_search(const QString& query)
{
    // A late report for an older text is dropped.
    if (!popup_ || !popup_->isVisible() || query != popup_->current_query()) return;
    popup_->show_rows(workspace_search.find(query, _workspace_search_candidates(query)),
                      QStringLiteral("No matching destinations."), query);
}

void RootWorkspace::_submit_workspace_search(const QString& query)
{
    if (!_workspace_search_open() || query != popup_->current_query()) return;
    // The rows are found again instead of taken from the popup, so the choice rests on the present
    // snapshot and not on the one from when the list was drawn. If the first row can't be run, the
    // list is filled afresh.
    const Array rows = workspace_search.find(query, _workspace_search_candidates(query));
    if (!rows.isEmpty()) {
        const Dict first = rows.first().dict();
        TipButton* source = popup_->first_source(query, first.get_text("key"));
        if (source && !source->isVisible()) source = nullptr;
        if (_run_workspace_search_result(first, source)) return;
    }
    _fill_workspace_search(query);
}

void RootWorkspace::_choose_workspace_search(const QString& key, QWidget* trigger)
{
    if (!_workspace_search_open()) return;
    const QString query = popup_->current_query();
    for (const Var& v : workspace_search.find(query, _workspace_search_candidates(query))) {
        // The key identifies the row, because its position may have changed since it was drawn.
        // After a match that can't be run the search ends, and the list is refreshed, as it also
        // is when the key is gone.
        if (v.get_text("key") != key) continue;
        if (_run_workspace_search_result(v.dict(), trigger)) return;
        break;
    }
    _fill_workspace_search(query);
}

bool RootWorkspace::_run_workspace_search_result(const Dict& row, QWidget* trigger)
{
    const QString route = row.get_text("route");
    Dict params = row.get_dict("params");
    if (route == QLatin1String("layout")) {
        if (popup_) popup_->hide();
        const bool applied = _workspace_layout_apply_from_input(params.get_text("slot"), true);
        if (applied) workspace_search.used(WorkspaceSearch::result_rank_key(row));
        return applied;
    }
    // Read before the popup is hidden, while the pressed row still has a place on the screen for
    // the motion to start from.
    const QRectF source = trigger ? KitMotion::visual_source(trigger) : QRectF();
    const QString command = row.get_text("command");
    if (command == QLatin1String("sell")) {
        // The quantity stays a whole 64-bit number on its way to the market's sell form.
        const QString item = params.get_text("item");
        params = Dict{{"item", item}, {"command", Dict{{"kind", "sell"}, {"item", item}, {"qty", params.value("quantity")}}}};
    } else if (command == QLatin1String("order")) {
        params = Dict{{"command", Dict{{"kind", "open_order"}, {"order", params.get_text("order")}}}};
    }
    // The market is asked before the popup closes. When it refuses, the popup stays open, the
    // result isn't counted as used and the caller draws the list again.
    if (params.value("command").is_dict() && !market_->can_workspace(params.get_dict("command"))) return false;
    if (popup_) popup_->hide();
    workspace_search.used(WorkspaceSearch::result_rank_key(row));
    if (route == QLatin1String("recent")) {
        screens.open_recent(params.get_text("screen"), source);
    } else if (route == QLatin1String("haven")) {
        // The map has to be free to see the place: the tactical map closes and the screens are
        // hidden before the camera moves.
        if (HudTacticalMap* tac = hud_->tac_map(); tac && tac->shown()) tac->close();
        _hide_centre();
        hud_->open_drawer(QString(), true);
        const Array cell = params.get_array("cell");
        MapCamera* camera = root_.camera;
        if (camera && root_.hex && cell.size() == 2) {
            // The start is taken once and the camera is set from both ends: going from x 100 to
            // 300, t = 0.25 gives 150. A cell without exactly two numbers leaves the camera where
            // it is.
            const QPointF from = camera->position;
            const QPointF to = root_.hex->center(QPoint(int(cell[0].to_int()), int(cell[1].to_int())));
            QPointer<MapCamera> guard(camera);
            KitMotion::tween(camera, KitMotion::STANDARD, 0.0, 1.0, [guard, from, to](double t) {
                if (guard) guard->position = from + (to - from) * t;
            });
        }
    } else if (route == QLatin1String("region")) {
        if (HudTacticalMap* tac = hud_->tac_map(); tac && !tac->shown()) tac->open(root_.snap);
        regions_->find_go(params.get_text("id"), params.get_text("map"));
    } else if (WorkspaceRegistry::find(route)) {
        screens.open(route, params, nullptr, source);
    }
    return true;
}

void RootWorkspace::_sync_shell_sheet() { _sync_workspace_rail(); }

WorkspaceShellState RootWorkspace::_workspace_shell_state() const
{
    WorkspaceShellState::Inputs in;
    in.logged = Pal::new_look() && _history_enabled();
    in.phone = _phone();
    HudTacticalMap* tac = hud_->tac_map();
    in.tac_map = tac && tac->shown();
    // An open report counts as a sheet too, so the shell makes the same room for it as for a
    // screen.
    in.sheet_open = centre_open() || hud_->report_open();
    return WorkspaceShellState::of(in);
}

bool RootWorkspace::_rail_wanted(bool) const { return _workspace_shell_state().rail_shown; }

void RootWorkspace::_sync_workspace_rail()
{
    if (!rail_) return;
    const WorkspaceShellState shell = _workspace_shell_state();
    // One HUD layout and one refit per change of the shell; nothing while it stays the same.
    if (Kit::set_shell(shell.top, shell.rail, shell.strip, shell.sheet)) {
        // Reached when set_shell() reports a change. The HUD is laid out first, and then the open
        // sheets are fitted to the rooms that result.
        hud_->layout_hud();
        _refit_open_sheet();
    }
    if (rail_->isHidden() == shell.rail_shown) rail_->setVisible(shell.rail_shown);
    _sync_esc_hints();
    if (shell.rail_shown) {
        rail_->fit(Kit::layout()["rail"]);
        rail_->sync();
    }
    _fit_workspace_tray();
}

void RootWorkspace::_refit_open_sheet()
{
    const Kit::Rects rects = Kit::layout();
    for (auto it = panels_.begin(); it != panels_.end(); ++it) {
        QWidget* sheet = it.value();
        if (!sheet || sheet->isHidden() || workspace_pair.contains(it.key())) continue;
        const QString key = sheet->property("kit_rect").toString();
        if (key.isEmpty() || !rects.has(key)) continue;
        const QRectF room = rects[key];
        // Half a pixel is allowed for rounding: in a room 400.6 wide a sheet of 401 passes, since
        // 401 is below 401.1, while one of 402 doesn't.
        const auto least_fits = [&] { return sheet->minimumWidth() <= room.width() + 0.5; };
        const auto fits = [&] { return least_fits() && sheet->width() <= room.width() + 0.5; };
        const auto place = [&] {
            Kit::apply(sheet, rects);
            sheet->resize(sheet->minimumSizeHint().expandedTo(QSize(1, 1)).boundedTo(room.size().toSize()));
        };
        // The remedies go from mild to strong, and the first that works ends the round: shrink the
        // sheet to its least size, let the screen refit its contents, and at last build it again
        // or open it anew. A state the player has set up in the screen is thus disturbed as late
        // as possible.
        if (room.width() <= 0 || fits()) continue;
        place();
        if (fits()) continue;
        const ScreenRow* row = table_ ? table_->find(it.key()) : nullptr;
        if (row && row->refit) {
            row->refit();
            place();
            // After a refit the minimum width is what counts, because place() has bounded the size
            // by the room and a widget can't be made narrower than its minimum.
            if (least_fits()) continue;
        }
        // Built afresh for the new width: the screen's own rebuild, else a rail screen opens again.
        if (row && row->rebuild) row->rebuild();
        else if (const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(it.key()); r && r->rail >= 0)
            screens.open(it.key(), {});
        place();
    }
}

void RootWorkspace::_sync_esc_hints()
{
    const bool desktop_top = Kit::shell_top > 0.0 && !_phone();
    for (auto it = panels_.begin(); it != panels_.end(); ++it) {
        QWidget* sheet = it.value();
        if (!sheet || sheet->isHidden()) continue;
        // The property marks the sheet as done before its tabs are moved, so this happens once per
        // sheet although the method runs at each tick.
        if (desktop_top && it.key() != QLatin1String("market") && !sheet->property("workspace_tabs_inlined").toBool()) {
            sheet->setProperty("workspace_tabs_inlined", true);
            KitSheet::inline_tabs(sheet);
        }
        // The hint is made once, the first time the sheet shows; a sheet without a Close button
        // in a row keeps "none" and is not searched again.
        QVariant stored = sheet->property("esc_hint");
        // An invalid property means that the sheet hasn't been searched yet. Afterwards it holds
        // true or false, both valid, so the search through the child widgets isn't repeated.
        if (!stored.isValid()) {
            QLabel* hint = nullptr;
            for (QAbstractButton* close : sheet->findChildren<QAbstractButton*>(QStringLiteral("Close")))
                if (close->parentWidget() && close->parentWidget()->layout()) {
                    hint = KitSheet::esc_hint(close);
                    break;
                }
            esc_hints_.insert(sheet, hint);
            stored = QVariant(hint != nullptr);
            sheet->setProperty("esc_hint", stored);
        }
        if (QLabel* hint = esc_hints_.value(sheet)) KitSheet::sync_esc_hint(hint);
    }
}

double RootWorkspace::_bar_h() const
{
    return _phone() || Platform::fingers_first() ? Kit::TAP_PX + 8 : BAR_H;
}

void RootWorkspace::_browser_changed(int position, bool new_entry)
{
    // A negative position means there is no history, so the bridge is let go. The next valid
    // position makes a new one.
    if (position < 0) {
        if (bridge_) bridge_->close();
        bridge_.reset();
        return;
    }
    if (!bridge_) {
        bridge_ = std::make_unique<WorkspaceBrowserHistory>(*page_, [] { return engine::FrameLoop::instance().msec(); });
        connect(bridge_.get(), &WorkspaceBrowserHistory::position_requested, this, [this](int p) {
            // The browser's Back or Forward: a popup closes first, then an overlay, then a
            // maximized pair comes back; else the history walks. The browser then follows.
            bool handled = false;
            // The popup check comes first, so one press of Back closes one thing. A maximized pair
            // is brought back for a step backwards only; Forward goes straight on to the history.
            if (popup_ && popup_->isVisible()) {
                popup_->hide();
                handled = true;
            } else if (hud_->close_top_popup() || hud_->close_workspace_overlay()) {
                handled = true;
            } else if (p < screens.history_position() && _restore_workspace_pair()) {
                handled = true;
            }
            // The browser has already moved when it asks, so it has to be set back if the history
            // didn't follow. At position 5, Back asks for 4; if that just closed the popup, 5 is
            // selected again and the next Back still finds an entry to leave.
            if (handled || !screens.visit_history_position(p)) bridge_->select(screens.history_position());
        });
        bridge_->start(position);
        return;
    }
    // A new entry adds a step to the browser's history; otherwise the bridge moves to a position
    // that it has already.
    if (new_entry) bridge_->push(position);
    else bridge_->select(position);
}

// ---------------------------------------------------------------- the frame

void RootWorkspace::_tick(double)
{
    if (!built_) _build();
    if (!built_) return;
    const bool logged = root_.logged();
    // Acts on the tick where the login ends and not on those after it, so was_logged_ is updated
    // right below.
    if (was_logged_ && !logged) _end_workspace_session();
    was_logged_ = logged;
    if (bridge_) bridge_->poll();
    // The history comes before the rail, and the rail before the panes: a change of the shell
    // alters the sheet's room, which the pair's stamp and the single panels read further down in
    // the same tick.
    _sync_workspace_history();
    _sync_workspace_rail();
    screens.trim_retained();
    if (!Pal::new_look()) {
        screens.clear_retained(true);
        screens.clear_history();
    }
    if (workspace_pair.has_pair()) {
        // Re-lay the panes out only when what they depend on changed.
        const QString stamp = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                  .arg(workspace_pair.main_id, workspace_pair.side_id, workspace_pair.focused_id,
                                       workspace_pair.maximized_id)
                                  .arg(workspace_pair.main_share)
                                  .arg(QString::number(workspace_pair.side_left) + QString::number(_phone()) +
                                       QStringLiteral("%1,%2,%3,%4")
                                           .arg(_pane_room().x())
                                           .arg(_pane_room().y())
                                           .arg(_pane_room().width())
                                           .arg(_pane_room().height()));
        if (stamp != pair_stamp_) {
            // Stored before the reflow, so one change leads to one reflow, even if code called
            // from it looks at the stamp again. Moving the divider, swapping sides, a new focus or
            // a new room each alter the text.
            pair_stamp_ = stamp;
            // As the HUD is laid out: a pair that splits again shows both panes.
            KitMotion::workspace_audio_passive([this] { _reflow_workspace_pair(!workspace_pair_transition); });
        }
    }
    for (auto it = panels_.begin(); it != panels_.end(); ++it)
        if (it.value() && !it.value()->isHidden() && !workspace_pair.contains(it.key())) _place_single(it.value());
    _tick_workspace_hold();
    _sync_workspace_tray();
    if (popup_ && popup_->isVisible()) popup_->fit_search(Kit::layout().view);
    // The layout code runs when the snapshot differs from the one it last saw. The new one is
    // noted first, so a snapshot is handled once and quiet ticks cost no more than the comparison.
    if (!root_.snap.same(layout_seen_snap_)) {
        layout_seen_snap_ = root_.snap;
        _workspace_layout_update();
    }
    _tick_workspace_parts();
}
