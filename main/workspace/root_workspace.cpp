#include "main/workspace/root_workspace.h"

#include "engine/frame_loop.h"
#include "fleets/ship_strip.h"
#include "hud/hud_layer.h"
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
#include "map/hex_grid.h"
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

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Watches a screen panel's own showing and hiding, and presses on it.
class MountWatch : public QObject {
public:
    MountWatch(QWidget* panel, std::function<void()> changed, std::function<void()> pressed)
        : QObject(panel), changed_(std::move(changed)), pressed_(std::move(pressed))
    {
        panel->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) changed_();
        if (event->type() == QEvent::MouseButtonPress) pressed_();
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
        setObjectName(QStringLiteral("WorkspacePaneRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(QColor(Pal::NEW_LINE_2), 2.0));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

}  // namespace

RootWorkspace::RootWorkspace(RootCore& root, std::unique_ptr<PageHistoryPort> page)
    : root_(root), page_(page ? std::move(page) : std::make_unique<NullPageHistoryPort>())
{
    screens.panel_of = [this](const QString& id) -> QWidget* { return panels_.value(id); };
    screens.hooks_of = [this](const QString& id) { return screen_hooks(id); };
    screens.default_close = [this] { close_centre(); };
    screens.close_exact = [this](const QString& id) {
        if (QWidget* p = panels_.value(id); p && !p->isHidden()) p->hide();
    };
    screens.focus_arranged = [this](const QString& id) { return _focus_arranged_workspace(id); };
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
        engine::defer([guard = QPointer<RootWorkspace>(this)] {
            if (guard) guard->_sync_workspace_history();
        });
    });
    connect(&screens, &WorkspaceRegistry::history_position_changed, this, &RootWorkspace::_browser_changed);
    _bind_screens();
    engine::follow_ticks(tick_link_, true, this, [this](double delta) { _tick(delta); });
}

RootWorkspace::~RootWorkspace()
{
    QObject::disconnect(tick_link_);
    // The parts live in the HUD layer: stop watching, then take down what this family made.
    for (const QPointer<QObject>& w : watchers_) delete w.data();
    for (const QPointer<WorkspacePlaceholder>& p : std::as_const(placeholders_)) delete p.data();
    delete rail_.data();
    delete divider_.data();
    delete ring_.data();
    delete bar_.data();
    delete popup_.data();
}

// ---------------------------------------------------------------- HudScreens

QList<HudScreens::Record> RootWorkspace::records() const
{
    QList<Record> out;
    for (const WorkspaceRegistry::Record& r : WorkspaceRegistry::table())
        out.append({r.id, r.title, r.icon, r.effect, r.nav_effect, r.nav + 1, r.menu + 1});
    return out;
}

void RootWorkspace::open(const QString& id, const Dict& params, QWidget* from)
{
    if (!built_) _build();
    screens.open(id, params, from);
}

void WorkspaceHud::popup_menu(QMenu* menu, QWidget* from)
{
    if (menu && from) menu->popup(from->mapToGlobal(QPoint(0, from->height())));
}

QRect WorkspaceHud::popup_rect(const QRectF& anchor, const QSizeF& want)
{
    return QRectF(anchor.left(), anchor.bottom(), want.width(), want.height()).toAlignedRect();
}

QRectF RootWorkspace::front_sheet() const
{
    QWidget* p = panels_.value(_front_workspace_id());
    QWidget* layer = _layer();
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
        _reflow_workspace_pair(true);
        return true;
    }
    screens.close(front);
    return true;
}

// ---------------------------------------------------------------- gates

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
    const bool fight = hud_->built() && (hud_->in_combat() || root_.hooks.hud->fight_busy());
    return Pal::new_look() && _history_enabled() && root_.session_ok() && !fight;
}

// ---------------------------------------------------------------- building

void RootWorkspace::set_screen_table(const ScreenTable* table)
{
    Q_ASSERT(!built_);
    table_ = table;
    _bind_screens();
}

void RootWorkspace::set_panel(const QString& id, QWidget* panel, WorkspaceScreen* hooks)
{
    panels_.insert(id, panel);
    if (hooks) hooks_.insert(id, hooks);
    else hooks_.remove(id);
    if (built_ && panel) {
        _watch(id, panel);
    }
}

WorkspaceScreen* RootWorkspace::screen_hooks(const QString& id) const
{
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
        if (const ScreenRow* row = table_ ? table_->find(id) : nullptr; row && row->open) {
            screens.bind(id, row->open);
            continue;
        }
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
    if (built_ || !layer) return;
    built_ = true;
    // Rows added since the table was handed over are bound now.
    _bind_screens();
    for (const WorkspaceRegistry::Record& r : WorkspaceRegistry::table()) {
        if (r.id == QLatin1String("trace") || panels_.value(r.id)) continue;
        if (const ScreenRow* row = table_ ? table_->find(r.id) : nullptr; row && row->make) {
            const ScreenPanel made = row->make(layer);
            if (made.widget) {
                set_panel(r.id, made.widget, made.hooks);
                continue;
            }
        }
        auto* p = new WorkspacePlaceholder(r.id, r.title, layer);
        placeholders_.insert(r.id, p);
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
    rail_->key_of = [this](const QString& action) { return root_.hooks.keymap->label(action); };
    for (const QString& id : WorkspaceRegistry::listed(QStringLiteral("rail"))) {
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
        QPointer<WorkspaceRail> rail = rail_;
        rail_->add_item(
            id, r->title, r->icon, r->effect, r->key,
            [this, id, rail] {
                TipButton* b = rail ? rail->item_button(id) : nullptr;
                screens.open(id, Dict{{"toggle", true}}, b, b ? KitMotion::visual_source(b) : QRectF());
            },
            [this, id] { return screens.in_front(id); }, [this, id] { screens.close(id); },
            id == QLatin1String("help"));
    }
    recent_menu_ = new QMenu(layer);
    recent_menu_->setObjectName(QStringLiteral("RecentScreensMenu"));
    rail_->add_recents([this] {
        recent_menu_->clear();
        for (const QString& id : screens.recents()) {
            const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
            if (!r) continue;
            recent_menu_->addAction(r->title, this, [this, id] { screens.open_recent(id); });
        }
        if (TipButton* b = rail_->recents_button()) hud_->popup_menu(recent_menu_, b);
    });
    rail_->add_search([this] { _open_workspace_search(); });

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
    auto* bar = new KitPanel(layer);
    bar->setObjectName(QStringLiteral("WorkspaceBar"));
    bar->set_box(Kit::cut_box(Pal::NEW_900, Pal::NEW_LINE));
    auto* row = KitBoxes::row(bar, 4, QMargins(6, 3, 6, 3));
    auto make = [&](const QString& name, const QString& text, const QString& tip, const QString& icon) {
        TipButton* b = Kit::button(text, tip, QStringLiteral("quiet"), bar, icon);
        b->setObjectName(name);
        Kit::slim(b, Pal::LABEL_PX, Pal::INK_600, 6, 6);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    back_ = make("WorkspaceBack", "Back", Kit::tip("Back", "returns to the screen before."), "caret-left");
    forward_ = make("WorkspaceForward", "Forward", Kit::tip("Forward", "goes to the next screen again."), "caret-right");
    search_button_ = make("WorkspaceSearchButton", "Search", Kit::tip("Search", "finds screens, items and places."),
                          "magnifying-glass");
    row->addStretch(1);
    bar_tray_host_ = new QWidget(bar);
    KitBoxes::row(bar_tray_host_, 0);
    row->addWidget(bar_tray_host_);
    pair_button_ = make("WorkspacePair", "Pair", Kit::tip("Pair", "shows a second screen beside this one."), "");
    park_button_ = make("WorkspacePark", "Park", Kit::tip("Park", "keeps this screen in the tray."), "");
    layout_button_ = make("WorkspaceLayouts", "Layouts", Kit::tip("Layouts", "saves or applies a workspace layout."), "");
    pair_menu_ = new QMenu(bar);
    pair_menu_->setObjectName(QStringLiteral("PairMenu"));
    layout_menu_ = new QMenu(bar);
    layout_menu_->setObjectName(QStringLiteral("LayoutMenu"));
    connect(back_, &QAbstractButton::clicked, this, [this] { screens.walk_history(-1); });
    connect(forward_, &QAbstractButton::clicked, this, [this] { screens.walk_history(1); });
    connect(park_button_, &QAbstractButton::clicked, this, [this] { _park_workspace(); });
    connect(search_button_, &QAbstractButton::clicked, this, [this] { _open_workspace_search(); });
    search_button_->hide();
    connect(pair_button_, &QAbstractButton::clicked, this, [this] {
        _fill_pair_menu();
        hud_->popup_menu(pair_menu_, pair_button_);
    });
    connect(layout_button_, &QAbstractButton::clicked, this, [this] {
        _fill_layout_menu();
        hud_->popup_menu(layout_menu_, layout_button_);
    });
    bar->hide();
    bar_ = bar;

    popup_ = new WorkspaceSearchPopup(layer);
    connect(popup_, &WorkspaceSearchPopup::search_changed, this, [this](const QString& q) {
        if (popup_->isVisible() && q == popup_->current_query()) _fill_workspace_search(q);
    });
    connect(popup_, &WorkspaceSearchPopup::search_submitted, this, [this](const QString& q) {
        const Array rows = workspace_search.find(q, _workspace_search_candidates(q));
        if (rows.isEmpty()) return;
        const Dict first = rows.first().dict();
        if (!_run_workspace_search_result(first, popup_->first_source(q, first.get_text("key")))) _fill_workspace_search(q);
    });
    connect(popup_, &WorkspaceSearchPopup::destination_chosen, this, [this](const QString& key, QWidget* from) {
        const QString q = popup_->current_query();
        for (const Var& v : workspace_search.find(q, _workspace_search_candidates(q))) {
            if (v.get_text("key") != key) continue;
            if (!_run_workspace_search_result(v.dict(), from)) _fill_workspace_search(q);
            return;
        }
    });
}

void RootWorkspace::_fill_pair_menu()
{
    pair_menu_->clear();
    const QString front = _front_workspace_id();
    if (workspace_pair.has_pair()) {
        pair_menu_->addAction(QStringLiteral("Swap sides"), this, [this] {
            workspace_pair.swap_sides();
            _reflow_workspace_pair(false);
            _workspace_layout_save_settled();
        });
        const QString other = workspace_pair.partner(workspace_pair.focused_id);
        if (const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(other))
            pair_menu_->addAction(QStringLiteral("Focus %1").arg(r->title), this,
                                  [this, other] { _focus_arranged_workspace(other); });
        pair_menu_->addAction(workspace_pair.maximized_id.isEmpty() ? QStringLiteral("Maximize") : QStringLiteral("Side by side"),
                              this, [this] {
                                  workspace_pair.toggle_maximize(workspace_pair.focused_id);
                                  _reflow_workspace_pair(true);
                              });
        pair_menu_->addAction(QStringLiteral("Unpair"), this, [this] {
            _clear_workspace_pair(workspace_pair.focused_id);
            _workspace_layout_save_settled();
        });
        return;
    }
    for (const QString& other : WorkspaceRegistry::ids()) {
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(other);
        if (front.isEmpty() || !screens.bound(other)) continue;
        if (WorkspaceRegistry::pair_allowed(front, other)) {
            pair_menu_->addAction(QStringLiteral("%1 beside").arg(r->title), this,
                                  [this, front, other] { _pin_workspace(front, other, false); });
        } else if (WorkspaceRegistry::pair_allowed(other, front)) {
            pair_menu_->addAction(QStringLiteral("Beside %1").arg(r->title), this,
                                  [this, front, other] { _pin_workspace(other, front, true); });
        }
    }
    if (pair_menu_->isEmpty()) pair_menu_->addAction(QStringLiteral("No screen pairs with this one"))->setEnabled(false);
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
        if (slots.contains(slot))
            layout_menu_->addAction(QStringLiteral("Apply %1").arg(label), this, [this, slot] {
                _post_layout_result(_workspace_layout_apply(slot), "Layout applied.");
            });
    }
    layout_menu_->addSeparator();
    QAction* automatic = layout_menu_->addAction(QStringLiteral("Switch layouts by situation"));
    automatic->setCheckable(true);
    automatic->setChecked(workspace_layout_profile.get_bool("auto"));
    connect(automatic, &QAction::toggled, this, [this](bool on) {
        _post_layout_result(_workspace_layout_automatic(on), on ? "Layouts now follow the situation." : "Layouts stay as you set them.");
    });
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
    if (!panel->property("kit_rect").isValid()) Kit::place(panel, QStringLiteral("frame"));
    if (workspace_pair.contains(screens.id_of(panel)) || _workspace_sheet_placed(panel)) return;
    const QRectF room = _pane_room();
    if (panel->property("kit_workspace_rect").toRectF() != room || panel->geometry() != room.toAlignedRect())
        Kit::assign_workspace_rect(panel, room, Kit::layout());
}

void RootWorkspace::_hide_centre(QWidget* keep)
{
    const QString keep_id = screens.id_of(keep);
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
    if (!workspace_pair_transition && workspace_pair.has_pair() && !workspace_pair.contains(id))
        _clear_workspace_pair(QString());
    _hide_centre(panel);
    if (WorkspacePlaceholder* p = placeholders_.value(id)) p->show_route(route);
    panel->show();
    _sync_shell_sheet();
    _place_single(panel);
    _raise_panel(panel);
    if (workspace_pair.contains(id) && !workspace_pair_transition) {
        workspace_pair.focus(id);
        _reflow_workspace_pair(true);
    }
    _raise_top_group();
}

void RootWorkspace::_workspace_visibility(QWidget* panel, const QString& id)
{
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
        if (!workspace_pair_transition &&
            (workspace_layout_pending_pair.get_text("main") == id || workspace_layout_pending_pair.get_text("side") == id))
            engine::defer([guard = QPointer<RootWorkspace>(this)] {
                if (guard) guard->_workspace_layout_restore_pair();
            });
        const bool was_parked = workspace_parked.remove(id) > 0;
        workspace_parked_order.removeAll(id);
        if (was_parked || !workspace_parked.isEmpty())
            engine::defer([guard = QPointer<RootWorkspace>(this)] {
                if (guard) guard->_sync_workspace_tray();
            });
    } else if (panel->isHidden()) {
        screens.note_context(id);
        screens.suspend(id);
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
    if (trackers_) trackers_->sync_rows({});
    _workspace_layout_end_session();
    workspace_parked.clear();
    workspace_parked_order.clear();
    _sync_workspace_tray();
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
    return sheet.adjusted(0, _bar_h() + Kit::GAP, 0, 0);
}

bool RootWorkspace::_pin_workspace(const QString& main, const QString& side, bool left)
{
    if (!WorkspaceRegistry::pair_allowed(main, side) || !Pal::new_look() || _phone()) return false;
    const bool was = workspace_pair_transition;
    workspace_pair_transition = true;
    const QString front = _front_workspace_id();
    workspace_pair.configure(main, side, left);
    for (const QString& id : {main, side})
        if (!screens.in_front(id)) screens.open(id, {});
    workspace_pair.focus(front == side ? side : main);
    _reflow_workspace_pair(true);
    workspace_pair_transition = was;
    const bool both = screens.in_front(main) && screens.in_front(side);
    if (!both) _clear_workspace_pair(screens.in_front(main) ? main : QString());
    else _workspace_layout_save_settled();
    _sync_workspace_history();
    return both;
}

void RootWorkspace::_clear_workspace_pair(const QString& keep)
{
    if (!workspace_pair.has_pair()) return;
    const bool was = workspace_pair_transition;
    workspace_pair_transition = true;
    const QStringList panes{workspace_pair.main_id, workspace_pair.side_id};
    workspace_pair.clear();
    for (const QString& id : panes) {
        QWidget* p = panels_.value(id);
        if (!p) continue;
        if (WorkspaceScreen* s = screen_hooks(id)) s->set_workspace_width(0);
        Kit::assign_workspace_rect(p, _pane_room(), Kit::layout());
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

void RootWorkspace::_reflow_workspace_pair(bool reveal)
{
    if (!workspace_pair.has_pair()) return;
    if (!Pal::new_look()) {
        _clear_workspace_pair(QString());
        return;
    }
    const WorkspaceRegistry::Record* m = WorkspaceRegistry::find(workspace_pair.main_id);
    const WorkspaceRegistry::Record* s = WorkspaceRegistry::find(workspace_pair.side_id);
    const QSizeF minima(m ? m->min_size : 0, s ? s->min_size : 0);
    const Kit::Rects rects = Kit::layout();
    const WorkspacePair::Rooms rooms =
        workspace_pair.rooms(_pane_room(), minima, Platform::fingers_first(), _phone(), Kit::window_scale());
    const bool was = workspace_pair_transition;
    workspace_pair_transition = true;
    for (const QString& id : {workspace_pair.main_id, workspace_pair.side_id}) {
        QWidget* p = panels_.value(id);
        if (!p) continue;
        const QRectF at = rooms.panes.value(id);
        if (WorkspaceScreen* hooks = screen_hooks(id)) hooks->set_workspace_width(at.width());
        if (!at.isEmpty()) Kit::assign_workspace_rect(p, at, rects);
        if (reveal) {
            if (rooms.panes.contains(id)) {
                p->show();
                _raise_panel(p);
            } else {
                p->hide();
            }
        }
    }
    workspace_pair_transition = was;
    if (divider_) divider_->place(rooms.divider, rooms.grip);
    if (ring_) {
        const QRectF focused = rooms.panes.value(workspace_pair.focused_id);
        const bool on = !rooms.divider.isEmpty() && !focused.isEmpty();
        if (on) {
            ring_->setGeometry(focused.toAlignedRect());
        }
        if (ring_->isHidden() == on) ring_->setVisible(on);
    }
    _raise_top_group();
}

bool RootWorkspace::_focus_arranged_workspace(const QString& id)
{
    if (!workspace_pair.has_pair() || !workspace_pair.contains(id) || workspace_pair.focused_id == id) return false;
    screens.note_context(workspace_pair.focused_id);
    workspace_pair.focus(id);
    KitMotion::workspace_audio_passive([this] { _reflow_workspace_pair(true); });
    screens.visit_visible(id);
    return true;
}

void RootWorkspace::_resize_workspace_pair(double pointer_x, bool commit)
{
    if (!workspace_pair.has_pair()) return;
    if (drag_share_before_ < 0) drag_share_before_ = workspace_pair.main_share;
    const WorkspaceRegistry::Record* m = WorkspaceRegistry::find(workspace_pair.main_id);
    const WorkspaceRegistry::Record* s = WorkspaceRegistry::find(workspace_pair.side_id);
    workspace_pair.main_share =
        WorkspaceSplit::dragged_share(_pane_room(), QSizeF(m->min_size, s->min_size), !workspace_pair.side_left,
                                      pointer_x, Platform::fingers_first());
    _reflow_workspace_pair(false);
    if (!commit) return;
    drag_share_before_ = -1.0;
    _workspace_layout_save_settled();
}

void RootWorkspace::_cancel_workspace_pair_resize()
{
    if (drag_share_before_ >= 0) workspace_pair.main_share = drag_share_before_;
    drag_share_before_ = -1.0;
    _reflow_workspace_pair(false);
}

void RootWorkspace::_reset_workspace_pair()
{
    if (!workspace_pair.has_pair()) return;
    workspace_pair.main_share = 0.5;
    _reflow_workspace_pair(false);
    _workspace_layout_save_settled();
}

// ---------------------------------------------------------------- tray

bool RootWorkspace::_park_workspace(const QString& expected)
{
    const QString id = _front_workspace_id();
    if (id.isEmpty() || (!expected.isEmpty() && expected != id)) return false;
    if (!screens.retains(id) || !_workspace_actions_allowed()) return false;
    screens.note_context(id);
    Dict record;
    if (workspace_pair.contains(id)) {
        const QString partner = workspace_pair.partner(id);
        record = Dict{{"main", workspace_pair.main_id}, {"side", workspace_pair.side_id},
                      {"left", workspace_pair.side_left}, {"share", workspace_pair.main_share}, {"partner", partner}};
    }
    workspace_parked.insert(id, record);
    workspace_parked_order.removeAll(id);
    workspace_parked_order.append(id);
    _sync_workspace_tray();
    QWidget* panel = panels_.value(id);
    if (panel && tray_) KitMotion::prepare_workspace_park(panel, tray_->park_target(id));
    if (workspace_pair.contains(id)) {
        _clear_workspace_pair(workspace_pair.partner(id));
    } else if (panel) {
        panel->hide();
    }
    _sync_workspace_tray();
    _workspace_layout_save_settled();
    return true;
}

bool RootWorkspace::_restore_parked_workspace(const QString& id, const QRectF& source)
{
    if (!_workspace_actions_allowed() || !workspace_parked.contains(id) || !screens.retains(id)) return false;
    const Dict record = workspace_parked.value(id);
    const QString partner = record.get_text("partner");
    bool paired = false;
    if (!partner.isEmpty() && screens.in_front(partner) &&
        WorkspaceRegistry::pair_allowed(record.get_text("main"), record.get_text("side"))) {
        workspace_pair.configure(record.get_text("main"), record.get_text("side"), record.get_bool("left"));
        workspace_pair.main_share = record.get_float("share", 0.5);
        paired = true;
    }
    const bool was = workspace_pair_transition;
    workspace_pair_transition = paired;
    screens.open(id, {}, nullptr, source, false, true);
    if (paired) {
        workspace_pair.focus(id);
        _reflow_workspace_pair(true);
    }
    workspace_pair_transition = was;
    const bool shown = screens.in_front(id);
    if (shown) {
        workspace_parked.remove(id);
        workspace_parked_order.removeAll(id);
    } else if (paired) {
        _clear_workspace_pair(partner);
    }
    _sync_workspace_tray();
    _workspace_layout_save_settled();
    return shown;
}

Array RootWorkspace::_tray_rows() const
{
    Array rows;
    for (const QString& id : workspace_parked_order) {
        if (!screens.retains(id)) continue;
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
        if (r) rows.append(Dict{{"id", id}, {"title", r->title}, {"icon", r->icon}});
    }
    return rows;
}

void RootWorkspace::_sync_workspace_tray()
{
    for (const QString& id : QStringList(workspace_parked_order)) {
        if (screens.retains(id)) continue;
        workspace_parked.remove(id);
        workspace_parked_order.removeAll(id);
    }
    if (!tray_) return;
    tray_->sync_rows(_tray_rows());
    const bool want = !workspace_parked.isEmpty() && _workspace_actions_allowed();
    QWidget* host = _phone() ? bar_tray_host_.data() : (rail_ ? rail_->workspace_tray_host() : nullptr);
    if (host && tray_->parentWidget() != host) {
        tray_->close_menu();
        tray_->setParent(host);
        host->layout()->addWidget(tray_);
    }
    const double width = _phone() ? 100.0 : WorkspaceRail::RAIL_W - 12;
    tray_->set_presentation(width, _phone() || Platform::fingers_first());
    if (tray_->isHidden() == want) tray_->setVisible(want);
    _fit_workspace_layout_phone_button();
}

// ---------------------------------------------------------------- history, search, the bar

void RootWorkspace::_sync_workspace_history()
{
    if (!rail_) return;
    const auto shown = [](QWidget* w, bool on) {
        if (w && w->isHidden() == on) w->setVisible(on);
    };
    const auto enabled = [](QWidget* w, bool on) {
        if (w && w->isEnabled() != on) w->setEnabled(on);
    };
    const bool fight = hud_->built() && root_.hooks.hud->fight_busy();
    const bool search = Pal::new_look() && _history_enabled() && !fight;
    shown(rail_->recents_button(), !screens.recents().isEmpty() && !_phone());
    shown(rail_->search_button(), search && !_phone());
    // On a phone the rail is away: search sits in the bar.
    shown(search_button_, search && _phone());
    enabled(back_, !screens.history_target(-1).isEmpty());
    enabled(forward_, !screens.history_target(1).isEmpty());
    const QString front = _front_workspace_id();
    enabled(park_button_, !front.isEmpty() && screens.retains(front) && _workspace_actions_allowed());
    enabled(pair_button_, !front.isEmpty() && !_phone());
}

void RootWorkspace::_open_workspace_search()
{
    if (!built_) _build();
    const bool fight = hud_->built() && root_.hooks.hud->fight_busy();
    if (!popup_ || !Pal::new_look() || !_history_enabled() || fight) return;
    popup_->show_search(_phone(), Kit::layout().view);
}

Array RootWorkspace::_workspace_search_candidates(const QString& query) const
{
    Array rows;
    if (_workspace_actions_allowed()) rows = _workspace_layout_search_rows();
    for (const QString& id : screens.recents()) {
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
        rows.append(Dict{{"key", "recent:" + id}, {"rank_key", "screen:" + id}, {"label", r->title},
                         {"detail", "Recent"}, {"icon", r->icon}, {"route", "recent"},
                         {"params", Dict{{"id", id}}}, {"suggest", "recent"}, {"searchable", false}});
    }
    QStringList listed = WorkspaceRegistry::listed(QStringLiteral("rail"));
    listed << QStringLiteral("stash");
    for (const QString& id : listed) {
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
        Dict row{{"key", "screen:" + id}, {"label", r->title}, {"icon", r->icon}, {"route", id},
                 {"params", Dict()}, {"terms", Array{r->effect}}, {"suggest", "screen"}};
        const QString key = root_.hooks.keymap->label(r->key);
        if (!r->key.isEmpty() && !key.isEmpty()) row.insert("shortcut", key);
        rows.append(row);
    }
    const Dict station = root_.snap.get_dict("station");
    const engine::Array cell = station.get_array("cell");
    if (station.get_text("name").compare(QLatin1String("Haven"), Qt::CaseInsensitive) == 0 && cell.size() == 2 &&
        !station.get_bool("free_port") && !station.get_bool("enclave") &&
        station.get_text("layer", root_.snap.get_text("layer")) == root_.snap.get_text("layer")) {
        rows.append(Dict{{"key", "place:haven"}, {"label", "Show Haven on map"}, {"icon", "map"}, {"route", "haven"},
                         {"params", Dict{{"cell", cell}}}, {"command", "place"}, {"command_value", "haven"},
                         {"terms", engine::Array{"Haven"}}, {"suggest", "place"}});
    }
    if (WorkspaceSearch::normalise(query).isEmpty()) return rows;
    static const QHash<QString, QString> tab_names{
        {"alerts", "Alerts"},     {"log", "Log"},         {"trade", "Trade"},       {"losses", "Losses"},
        {"leaders", "Leaders"},   {"overview", "Overview"}, {"blueprints", "Blueprints"}, {"refine", "Refining"},
        {"shop", "Blueprint shop"}, {"members", "Members"}, {"wars", "Wars"},       {"treasury", "Treasury"},
        {"materials", "Materials"}, {"weapons", "Weapons"}, {"hull_fittings", "Hull fittings"}};
    for (const QString& screen : {QStringLiteral("stash"), QStringLiteral("journal"), QStringLiteral("industry"),
                                  QStringLiteral("charter")}) {
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(screen);
        for (auto it = tab_names.begin(); it != tab_names.end(); ++it) {
            const Dict ctx = WorkspaceLayoutState::clean_arrangement(
                                 "desktop", Var(Dict{{"screens", Dict{{screen, Dict{{"tab", it.key()}}}}}}), pair_rule())
                                 .get_dict("screens")
                                 .get_dict(screen);
            if (ctx.get_text("tab") != it.key()) continue;
            rows.append(Dict{{"key", QStringLiteral("tab:%1:%2:").arg(screen, it.key())}, {"label", it.value()},
                             {"detail", r->title}, {"route", screen}, {"params", Dict{{"tab", it.key()}}},
                             {"terms", Array{r->title + " " + it.value(), r->title + ": " + it.value()}}});
        }
    }
    // Sell forms for the materials the player holds: they only fill the market's sell form.
    for (const Var& item : root_.snap.get_array("stash")) {
        const QString key = item.get_text("key");
        const QString name = item.get_text("name");
        if (!key.startsWith(QLatin1String("mat:")) || name.isEmpty()) continue;
        rows.append(Dict{{"key", "sell:" + key}, {"rank_key", "book:" + key}, {"label", name},
                         {"detail", "Market sell form"}, {"route", "market"}, {"params", Dict{{"item", key}}},
                         {"command", "sell"}, {"command_value", name.toLower()},
                         {"owned", item.get_int("count", item.get_int("qty"))}, {"searchable", false}});
    }
    // The market's books: a "Market" row opens the book; a material book the player holds also
    // gives a hidden sell command that fills the market's sell form.
    QSet<QString> sell_keys;
    for (const Var& r : rows) sell_keys.insert(r.get_text("key"));
    for (const Var& e : hud_->market_items()) {
        const QString key = e.get_text("key");
        const QString label = e.get_text("label");
        rows.append(Dict{{"key", "book:" + key}, {"label", label}, {"detail", "Market"}, {"icon", "storefront"},
                         {"route", "market"}, {"params", Dict{{"item", key}}}, {"terms", Array{"Market " + label, key}}});
        if (key.startsWith(QLatin1String("mat:")) && e.get_int("available") > 0 && !sell_keys.contains("sell:" + key))
            rows.append(Dict{{"key", "sell:" + key}, {"rank_key", "book:" + key}, {"label", label},
                             {"detail", "Market sell form"}, {"route", "market"}, {"params", Dict{{"item", key}}},
                             {"command", "sell"}, {"command_value", label.toLower()}, {"available", e.get_int("available")},
                             {"owned", e.get_int("available")}, {"searchable", false}});
    }
    for (const Var& ship : root_.snap.get_array("ships")) {
        const QString id = ship.get_text("id");
        const QString name = ship.get_text("name");
        if (id.isEmpty() || name.isEmpty()) continue;
        rows.append(Dict{{"key", "ship:" + id}, {"label", name}, {"detail", "Your ship"}, {"route", "fitting"},
                         {"params", Dict{{"ship", id}}}, {"terms", Array{"ship " + name}}});
    }
    for (const Var& npc : root_.snap.get_array("npcs")) {
        const QString id = npc.get_text("id");
        const QString name = npc.get_text("name");
        if (id.isEmpty() || name.isEmpty() || name == QLatin1String("Contact")) continue;
        if (npc.get_int("detail") < 1 && !npc.get_bool("pilot")) continue;
        rows.append(Dict{{"key", "contact:" + id}, {"label", name}, {"detail", "Contact"}, {"route", "inspect"},
                         {"params", Dict{{"ship", id}, {"own", false}}}, {"terms", Array{"contact " + name}}});
    }
    return rows;
}

void RootWorkspace::_fill_workspace_search(const QString& query)
{
    if (!popup_) return;
    popup_->show_rows(workspace_search.find(query, _workspace_search_candidates(query)),
                      QStringLiteral("No matching destinations."), query);
}

bool RootWorkspace::_run_workspace_search_result(const Dict& row, QWidget* trigger)
{
    const QString route = row.get_text("route");
    const Dict params = row.get_dict("params");
    if (route == QLatin1String("layout")) {
        popup_->hide();
        const bool applied = _workspace_layout_apply_from_input(params.get_text("slot"), true);
        if (applied) workspace_search.used(WorkspaceSearch::result_rank_key(row));
        return applied;
    }
    bool done = false;
    if (route == QLatin1String("recent")) {
        popup_->hide();
        done = screens.open_recent(params.get_text("id"));
    } else if (row.get_text("command") == QLatin1String("sell")) {
        // A sell row fills the market's sell form; the market's review box does the selling.
        popup_->hide();
        done = screens.open(QStringLiteral("market"),
                            Dict{{"item", params.get_text("item")},
                                 {"command", Dict{{"kind", "sell"}, {"item", params.get_text("item")},
                                                  {"qty", params.get_int("quantity")}}}},
                            trigger);
    } else if (route == QLatin1String("haven")) {
        popup_->hide();
        const engine::Array cell = params.get_array("cell");
        MapCamera* camera = root_.camera;
        if (camera && root_.hex && cell.size() == 2) {
            close_centre();
            hud_->open_drawer(QString(), true);
            const QPointF from = camera->position;
            const QPointF to = root_.hex->center(QPoint(int(cell[0].to_int()), int(cell[1].to_int())));
            QPointer<MapCamera> guard(camera);
            KitMotion::tween(camera, KitMotion::STANDARD, 0.0, 1.0, [guard, from, to](double t) {
                if (guard) guard->position = from + (to - from) * t;
            });
            done = true;
        }
    } else if (WorkspaceRegistry::find(route)) {
        popup_->hide();
        done = screens.open(route, params, trigger, trigger ? KitMotion::visual_source(trigger) : QRectF());
    }
    if (done) workspace_search.used(WorkspaceSearch::result_rank_key(row));
    return done;
}

void RootWorkspace::_sync_shell_sheet()
{
    // An open centre screen, or the report box, leaves room for the own-ship strip beside the rail.
    const bool sheet = _shell_on() && (centre_open() || hud_->report_open());
    if (Kit::set_shell(Kit::shell_top, Kit::rail_w, sheet ? ShipStrip::STRIP_W : 0.0, sheet)) {
        hud_->layout_hud();
    }
}

double RootWorkspace::_bar_h() const
{
    return _phone() || Platform::fingers_first() ? Kit::TAP_PX + 8 : BAR_H;
}

void RootWorkspace::_fit_workspace_bar()
{
    if (!bar_) return;
    const bool want = Pal::new_look() && _history_enabled() && (centre_open() || (_phone() && !workspace_parked.isEmpty()));
    if (want) {
        const QRectF sheet = Kit::layout()["sheet"];
        const QRect at = QRectF(sheet.x(), sheet.y(), sheet.width(), _bar_h()).toAlignedRect();
        if (bar_->geometry() != at) bar_->setGeometry(at);
        const int tall = _phone() || Platform::fingers_first() ? int(Kit::TAP_PX) : 0;
        for (TipButton* b : bar_->findChildren<TipButton*>())
            if (b->minimumHeight() != tall && b->parentWidget() == bar_) b->setMinimumHeight(tall);
    }
    if (bar_->isHidden() == want) {
        bar_->setVisible(want);
        if (want) _raise_top_group();
    }
}

void RootWorkspace::_browser_changed(int position, bool new_entry)
{
    if (position < 0) {
        if (bridge_) bridge_->close();
        bridge_.reset();
        return;
    }
    if (!bridge_) {
        bridge_ = std::make_unique<WorkspaceBrowserHistory>(*page_, [] { return engine::FrameLoop::instance().msec(); });
        connect(bridge_.get(), &WorkspaceBrowserHistory::position_requested, this, [this](int p) {
            bool handled = false;
            if (popup_ && popup_->isVisible()) {
                popup_->hide();
                handled = true;
            } else if (p < screens.history_position() && workspace_pair.restore_pair()) {
                _reflow_workspace_pair(true);
                handled = true;
            }
            if (handled || !screens.visit_history_position(p)) bridge_->select(screens.history_position());
        });
        bridge_->start(position);
        return;
    }
    if (new_entry) bridge_->push(position);
    else bridge_->select(position);
}

// ---------------------------------------------------------------- the frame

void RootWorkspace::_tick(double)
{
    if (!built_) _build();
    if (!built_) return;
    const bool logged = root_.logged();
    if (was_logged_ && !logged) _end_workspace_session();
    was_logged_ = logged;
    if (bridge_) bridge_->poll();
    _sync_workspace_history();
    // The rail: the desktop shell's left column; an open screen takes the shell's whole sheet.
    const bool rail_on = _shell_on();
    _sync_shell_sheet();
    if (Kit::set_rail(rail_on, WorkspaceRail::RAIL_W, _layer())) {
        hud_->layout_hud();
    }
    if (rail_) {
        if (rail_on) {
            rail_->fit(Kit::layout()["rail"]);
            rail_->sync();
        }
        if (rail_->isHidden() == rail_on) {
            rail_->setVisible(rail_on);
        }
    }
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
            pair_stamp_ = stamp;
            _reflow_workspace_pair(false);
        }
    }
    for (auto it = panels_.begin(); it != panels_.end(); ++it)
        if (it.value() && !it.value()->isHidden() && !workspace_pair.contains(it.key())) _place_single(it.value());
    _fit_workspace_bar();
    _sync_workspace_tray();
    if (popup_ && popup_->isVisible()) popup_->fit_search(Kit::layout().view);
    if (!root_.snap.same(layout_seen_snap_)) {
        layout_seen_snap_ = root_.snap;
        _workspace_layout_update();
    }
    _tick_workspace_parts();
}
