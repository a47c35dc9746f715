// The root node's trackers, timeline strip, peek driver, layout controls and layout editing.

#include "main/workspace/root_workspace.h"

#include "engine/frame_loop.h"
#include "hud/hud_layer.h"
#include "hud/news_ticker_strip.h"
#include "hud/top_bar.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "main/core/root_core.h"
#include "workspace/workspace_edit_geometry.h"
#include "workspace/workspace_layout_state.h"
#include "workspace/workspace_timeline_model.h"
#include "workspace/workspace_tracker_model.h"
#include "main/workspace/workspace_tracker_placement.h"
#include "kit/kit_motion.h"
#include "kit/review_box.h"
#include "kit/platform.h"
#include "main/map/root_map.h"
#include "hud/hud_tac.h"
#include "map/keymap.h"
#include "map/touch_input.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QTextEdit>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QMenu>
#include <QWidgetAction>

using engine::Array;
using engine::Dict;
using engine::Var;
using Result = WorkspaceLayoutStore::Result;

namespace {

// Whether deleteLater was called on the object or its destruction has begun.
struct BeingDeleted : QObject {
    // d_ptr is protected in QObject. Naming it through a derived type gives a member pointer that
    // works on any QObject, so no cast is needed. The object's memory must still be there: this
    // tells of a deletion under way, not of a dangling pointer.
    static bool check(const QObject* o)
    {
        const QObjectData* d = (o->*(&BeingDeleted::d_ptr)).data();
        return d && (d->wasDeleted || d->deleteLaterCalled);
    }
};

// Gives a widget's place in layer coordinates, or a null rectangle when it is missing or not
// visible. Callers can therefore pass parts that may not exist and test the result with isEmpty.
QRectF on_layer(QWidget* w, QWidget* layer)
{
    if (!w || !layer || !w->isVisible())
        return {};
    return QRectF(w->mapTo(layer, QPoint(0, 0)), QSizeF(w->size()));
}

}  // namespace

Array RootWorkspace::_workspace_private_orders() const
{
    // The market gets the current snapshot before it is asked, so its orders match the other rows
    // built in the same pass. With an empty snapshot it answers from what it already holds.
    if (!root_.snap.empty()) market_->set_snap(root_.snap);
    return market_->workspace_open_orders();
}

// Counts any Qt popup, the tracker menu included. The tracker cards are therefore hidden while
// their own picker is open, and need a new fit after it closes.
bool RootWorkspace::_focus_popup_open() const { return QApplication::activePopupWidget() != nullptr; }

QRectF RootWorkspace::_timeline_safe_view() const
{
    // The display's safe area: a platform query on native phones; none on this desktop.
    const QRectF view = Kit::layout().view;
    // Insets that would leave nothing of the view are ignored and the whole view is used, so
    // callers do not get an empty room because of them.
    const QRectF safe = view.marginsRemoved(safe_inset);
    return safe.isEmpty() ? view : safe;
}

void RootWorkspace::set_timeline_toast_rect(const QRectF& rect)
{
    // Only a real change moves the strip, so reporting the same rectangle again costs nothing.
    if (rect == timeline_toast_rect_) return;
    timeline_toast_rect_ = rect;
    _fit_workspace_timeline();
}

Dict RootWorkspace::_workspace_goal_pick() const { return hud_ ? hud_->goal_pick() : Dict(); }

void RootWorkspace::_build_workspace_parts(QWidget* layer)
{
    // Makes the workspace's widgets as children of the layer and wires them up. A set timeline_ is
    // also what _tick_workspace_parts takes as the sign that the parts exist, so nothing ticks
    // before this has run.
    timeline_ = new WorkspaceTimeline(layer);
    // The strip itself is passed as the button, so a request from a strip that is hidden by then
    // opens nothing.
    connect(timeline_, &WorkspaceTimeline::details_asked, this,
            [this](const QString& id, const QRectF&) { _open_timeline_details(id, timeline_); });
    trackers_ = new WorkspaceTrackerDisplay(layer);
    connect(trackers_, &WorkspaceTrackerDisplay::cause_asked, this, &RootWorkspace::_workspace_tracker_cause);
    connect(trackers_, &WorkspaceTrackerDisplay::drag_started, this, &RootWorkspace::_workspace_tracker_drag_started);
    connect(trackers_, &WorkspaceTrackerDisplay::drag_moved, this, &RootWorkspace::_workspace_tracker_drag_moved);
    connect(trackers_, &WorkspaceTrackerDisplay::drag_finished, this, &RootWorkspace::_workspace_tracker_drag_finished);
    connect(trackers_, &WorkspaceTrackerDisplay::shape_changed, this, &RootWorkspace::_fit_workspace_trackers);
    peek_ = new WorkspacePeekCard(layer);
    _build_workspace_layout_editor(layer);

    // The layout controls, reachable from the game menu's Layouts entry until the settings
    // panel hosts them.
    auto* panel = new QFrame(layer);
    panel->setObjectName(QStringLiteral("WorkspaceLayoutsPanel"));
    // A plain frame does not paint its background, so without this the map would show through the
    // controls.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(14, 14, 26));
    panel->setPalette(pal);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(12, 10, 12, 10);
    auto* head = new QHBoxLayout;
    head->addWidget(Kit::column_head(QStringLiteral("LAYOUTS")), 1);
    auto* close = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes the layout controls.")),
                              QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close->setAccessibleName(QStringLiteral("Close layouts"));
    connect(close, &QAbstractButton::clicked, panel, &QWidget::hide);
    head->addWidget(close);
    col->addLayout(head);
    // The body scrolls when the view is short (a phone held sideways).
    auto* scroll = new QScrollArea;
    // _open_workspace_layout_settings finds the scroll area by this name to measure its body, and
    // finds the timeline switch by its name below. Change a name in both places.
    scroll->setObjectName(QStringLiteral("WorkspaceLayoutsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(body);
    col->addWidget(scroll, 1);
    auto* timeline_box = new QCheckBox(QStringLiteral("Timeline"));
    timeline_box->setObjectName(QStringLiteral("TimelineSwitch"));
    timeline_box->setToolTip(Kit::tip(QStringLiteral("Timeline"), QStringLiteral("shows upcoming timed events in a HUD strip.")));
    // toggled also fires when code sets the box, not just on a click. The opener blocks the signal
    // while it brings the box in line with the setting.
    connect(timeline_box, &QCheckBox::toggled, this, [this](bool on) {
        engine::settings().set(TIMELINE, on);
        _sync_workspace_timeline();
    });
    inner->addWidget(timeline_box);
    // Until the settings screen lands, "Choose trackers" stands here with the layout controls.
    trackers_button_ = Kit::button(QStringLiteral("Choose trackers"),
                                   Kit::tip(QStringLiteral("Choose trackers"),
                                            QStringLiteral("select up to three items to watch in flight.")));
    trackers_button_->setObjectName(QStringLiteral("ChooseTrackers"));
    // The picker opens at whatever trackers_button_ points to when the click comes, not at the
    // button as it was when connected.
    connect(trackers_button_, &QAbstractButton::clicked, this, [this] { _open_workspace_tracker_picker(trackers_button_); });
    inner->addWidget(trackers_button_);
    _build_workspace_tracker_picker(layer);
    layout_settings_ = new WorkspaceLayoutSettings;
    inner->addWidget(layout_settings_);
    panel->hide();
    layout_panel_ = panel;
    // Saving, renaming, switching, assigning and resetting share one ending:
    // _workspace_layout_settings_result reports the outcome and fills the controls again from the
    // profile.
    connect(layout_settings_, &WorkspaceLayoutSettings::save_requested, this, [this](const QString& slot) {
        _workspace_layout_settings_result(_workspace_layout_save(slot), "Layout saved.");
    });
    connect(layout_settings_, &WorkspaceLayoutSettings::apply_requested, this, [this](const QString& slot) {
        // Applying tells the player about a refusal itself, so no result is posted here and the
        // controls are just refreshed.
        _workspace_layout_apply_from_input(slot);
        _present_workspace_layout_settings();
    });
    connect(layout_settings_, &WorkspaceLayoutSettings::rename_requested, this,
            [this](const QString& slot, const QString& label) {
                _workspace_layout_settings_result(_workspace_layout_rename(slot, label), "Layout renamed.", slot);
            });
    connect(layout_settings_, &WorkspaceLayoutSettings::automatic_requested, this, [this](bool on) {
        _workspace_layout_settings_result(_workspace_layout_automatic(on), "Layout switching updated.");
    });
    connect(layout_settings_, &WorkspaceLayoutSettings::situation_requested, this,
            [this](const QString& situation, const QString& slot) {
                _workspace_layout_settings_result(_workspace_layout_configure_situation(situation, slot),
                                                  "Layout assignment saved.");
            });
    connect(layout_settings_, &WorkspaceLayoutSettings::reset_requested, this, [this] {
        _workspace_layout_settings_result(_workspace_layout_reset(), "The current layout is reset.");
    });
    connect(layout_settings_, &WorkspaceLayoutSettings::edit_requested, this,
            [this](QWidget* source) { _workspace_edit_from_settings(source); });
    connect(layout_settings_, &WorkspaceLayoutSettings::phone_preset_requested, this,
            [this](const QString& preset, double scale) {
                const QString line = _workspace_phone_preset_requested(preset, scale);
                if (!line.isEmpty() && layout_host_) layout_host_->result(QString(line).remove(QStringLiteral("! ")), "warn", QString());
                else if (!line.isEmpty()) root_.hooks.hud->set_status(line);
                // The controls are filled again after a refusal too, so the editor goes back to
                // the arrangement that is really in use.
                _present_workspace_layout_settings();
            });
    // A host that was set before the controls existed could not adopt them. It is passed through
    // set_layout_host again now; the by-value parameter takes it out of the member before it is
    // put back.
    if (layout_host_) set_layout_host(std::move(layout_host_));
    // Installed on the application, so eventFilter sees the input of all its widgets. It comes
    // last because the stages use the parts made above.
    qApp->installEventFilter(this);
}

// ---------------------------------------------------------------- trackers

void RootWorkspace::_sync_workspace_trackers(bool force)
{
    if (!trackers_) return;
    const bool picker = tracker_menu_ && tracker_menu_->isVisible();
    // With nothing tracked, no picker open and no card left over, building rows would be wasted
    // work. The last test matters after the final tracker is removed: its card must still be
    // cleared away. force skips all of this.
    if (!force && workspace_tracker_ids.isEmpty() && !picker && trackers_->ids().isEmpty()) return;
    workspace_tracker_rows = _current_workspace_tracker_rows();
    QStringList present;
    for (const Dict& r : workspace_tracker_rows) present << r.get_text("id");
    // Drops tracked ids whose item is gone, and their saved places with them. It walks backwards
    // because removeAt shifts what follows: with a, b, c tracked and b gone, removing index 1
    // moves c to a place already checked.
    for (int i = workspace_tracker_ids.size() - 1; i >= 0; --i) {
        if (!present.contains(workspace_tracker_ids[i])) {
            workspace_tracker_positions.remove(workspace_tracker_ids[i]);
            workspace_tracker_ids.removeAt(i);
        }
    }
    // Tracked rows follow the order in which the player chose them, not the order of the model's
    // rows. That order also decides which card gets its place first.
    Array tracked;
    for (const QString& id : workspace_tracker_ids)
        for (const Dict& r : workspace_tracker_rows)
            if (r.get_text("id") == id) tracked.append(r);
    trackers_->sync_rows(tracked);
    // The picker is rebuilt only when the ids or their order differ from what it shows. Otherwise
    // its buttons stay, and with them the scroll position.
    if (tracker_menu_ && tracker_menu_->isVisible() && present != picker_ids_) _paint_workspace_tracker_picker();
    _fit_workspace_trackers();
}

void RootWorkspace::_toggle_workspace_tracker(const QString& id)
{
    // Switches one item on or off. Removing it forgets its place, so an item tracked again later
    // starts without one. At LIMIT a new id is ignored, but a tracked one can still be removed.
    if (workspace_tracker_ids.contains(id)) {
        workspace_tracker_ids.removeAll(id);
        workspace_tracker_positions.remove(id);
    } else if (workspace_tracker_ids.size() < WorkspaceTrackerDisplay::LIMIT) {
        workspace_tracker_ids << id;
    }
    // The sync waits for a deferred step, so several toggles in a row first settle the list of
    // ids.
    engine::defer([guard = QPointer<RootWorkspace>(this)] {
        if (guard) guard->_sync_workspace_trackers(true);
    });
}

void RootWorkspace::_build_workspace_tracker_picker(QWidget* layer)
{
    // The picker is a menu with a single widget action that holds the whole body, so it opens and
    // closes like other popups while showing its own scrolling list.
    tracker_menu_ = new QMenu(layer);
    tracker_menu_->setObjectName(QStringLiteral("WorkspaceTrackerMenu"));
    auto* holder = new QWidgetAction(tracker_menu_);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("WorkspaceTrackerPicker"));
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(10, 8, 8, 10);
    col->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(Kit::label(QStringLiteral("Track up to three items")), 1);
    auto* close = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes the tracker picker.")),
                              QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close->setObjectName(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close trackers"));
    close->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
    connect(close, &QAbstractButton::clicked, tracker_menu_, &QMenu::close);
    head->addWidget(close);
    col->addLayout(head);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This widget outlives repaints. _paint_workspace_tracker_picker empties and refills its
    // layout and leaves the frame around it alone.
    tracker_choices_ = new QWidget;
    tracker_choices_->setObjectName(QStringLiteral("WorkspaceTrackerChoices"));
    auto* list = new QVBoxLayout(tracker_choices_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(4);
    scroll->setWidget(tracker_choices_);
    col->addWidget(scroll, 1);
    holder->setDefaultWidget(body);
    tracker_menu_->addAction(holder);
    // aboutToHide comes while the menu is still up, when _focus_popup_open would keep the cards
    // hidden. The deferred fit runs after the menu has gone and brings them back.
    connect(tracker_menu_, &QMenu::aboutToHide, this, [this] {
        engine::defer([guard = QPointer<RootWorkspace>(this)] {
            if (guard) guard->_fit_workspace_trackers();
        });
    });
}

void RootWorkspace::_open_workspace_tracker_picker(QWidget* source)
{
    if (!tracker_menu_ || !source || !_workspace_actions_allowed()) return;
    // Forced, because with nothing tracked yet the sync would return early and the picker would
    // have no rows to offer.
    _sync_workspace_trackers(true);
    // Painted here as well, since the sync above repaints only a picker that is already visible.
    _paint_workspace_tracker_picker();
    const bool tall = _phone() || Platform::fingers_first();
    const int rows = std::max<int>(1, int(workspace_tracker_rows.size()));
    QWidget* body = tracker_menu_->findChild<QWidget*>(QStringLiteral("WorkspaceTrackerPicker"));
    // An empty list counts as one row, which gives the "No active items" line its space. Five rows
    // make 5 * 32 + 62 = 222 px, or 5 * 44 + 62 = 282 px with the taller rows for fingers.
    body->setFixedSize(260, rows * (tall ? 44 : 32) + 62);
    // The menu measures its one row again for the list's size.
    QAction* holder = tracker_menu_->actions().value(0);
    tracker_menu_->removeAction(holder);
    tracker_menu_->addAction(holder);
    hud_->popup_menu(tracker_menu_, source);
}

void RootWorkspace::_paint_workspace_tracker_picker()
{
    if (!tracker_choices_) return;
    QLayout* box = tracker_choices_->layout();
    // Deleting the layout item does not delete its widget, so both are deleted. The button map is
    // emptied right after and must not be used in between.
    while (QLayoutItem* item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    picker_buttons_.clear();
    picker_ids_.clear();
    if (workspace_tracker_rows.isEmpty()) box->addWidget(Kit::label(QStringLiteral("No active items to track")));
    const bool tall = _phone() || Platform::fingers_first();
    for (const Dict& r : workspace_tracker_rows) {
        const QString id = r.get_text("id");
        // Keeps the ids in row order. _sync_workspace_trackers compares this list with the present
        // rows to decide on a repaint, and a choice is accepted only for an id in it.
        picker_ids_ << id;
        // The row's label is outside text: shown plain, cut with an ellipsis by the kit's button.
        auto* b = Kit::button(r.get_text("label"), Kit::tip(r.get_text("label"), r.get_text("detail")), QStringLiteral("toggle"));
        // Colons are replaced in the object name: an id such as market:17 gives
        // TrackerChoice_market_17.
        b->setObjectName(QStringLiteral("TrackerChoice_") + QString(id).replace(':', '_'));
        b->setCheckable(true);
        if (tall) b->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
        // Connected to clicked and not toggled, so the setChecked calls in
        // _sync_workspace_tracker_picker_buttons do not come back as choices.
        connect(b, &QAbstractButton::clicked, this, [this, id] { _choose_workspace_tracker(id); });
        box->addWidget(b);
        picker_buttons_.insert(id, b);
    }
    _sync_workspace_tracker_picker_buttons();
}

void RootWorkspace::_sync_workspace_tracker_picker_buttons()
{
    // At the limit the untracked buttons go dead, while the tracked ones stay live so that one can
    // be given up for another.
    const bool full = workspace_tracker_ids.size() >= WorkspaceTrackerDisplay::LIMIT;
    for (auto it = picker_buttons_.begin(); it != picker_buttons_.end(); ++it) {
        TipButton* b = it.value();
        if (!b) continue;
        const bool tracked = workspace_tracker_ids.contains(it.key());
        // A checkable button flips itself on a click, before the choice is judged. This puts the
        // mark back if the choice was not taken.
        if (b->isChecked() != tracked) b->setChecked(tracked);
        const bool enabled = tracked || (!full && picker_ids_.contains(it.key()));
        if (b->isEnabled() != enabled) b->setEnabled(enabled);
    }
}

void RootWorkspace::_choose_workspace_tracker(const QString& id)
{
    // A choice counts only while the picker is open and actions are allowed. Unlike
    // _toggle_workspace_tracker, it also needs the id to be among those offered.
    if (!_workspace_actions_allowed() || !tracker_menu_ || !tracker_menu_->isVisible()) return;
    if (workspace_tracker_ids.contains(id)) {
        workspace_tracker_ids.removeAll(id);
        workspace_tracker_positions.remove(id);
    } else if (workspace_tracker_ids.size() < WorkspaceTrackerDisplay::LIMIT && picker_ids_.contains(id)) {
        workspace_tracker_ids << id;
    }
    // The sync may drop an id whose item has just ended, so the buttons are brought in line after
    // it and not before.
    _sync_workspace_trackers(true);
    _sync_workspace_tracker_picker_buttons();
}

QList<Dict> RootWorkspace::_current_workspace_tracker_rows() const
{
    // The model is called even when this is false and gets the flag as an argument, so the rule
    // for an inactive session lies there.
    const bool active = Pal::new_look() && root_.logged() && root_.session_ok() && _history_enabled();
    return WorkspaceTrackerModel::rows(active, root_.snap, _workspace_private_orders(), _workspace_goal_pick(),
                                       Kit::server_time());
}

bool RootWorkspace::_workspace_tracker_input_allowed() const
{
    // The gate for pressing and dragging cards. It is asked again at each step of a drag, so a
    // drag stops having effect as soon as a dialog, a popup or typing gets in the way.
    return _workspace_actions_allowed() && !_timeline_room_blocked() && !(root_.map() && root_.map()->_typing()) &&
           !ReviewBox::showing() && !_focus_popup_open();
}

void RootWorkspace::_workspace_tracker_cause(const QString& id)
{
    // The card may be older than the list, so the id must still be tracked. Its row is then looked
    // up afresh, and an item that has ended opens nothing.
    if (!_workspace_tracker_input_allowed() || !workspace_tracker_ids.contains(id)) return;
    for (const Dict& r : _current_workspace_tracker_rows()) {
        if (r.get_text("id") != id) continue;
        const QString source = r.get_text("source_id");
        // The prefix of the id picks the screen and source_id names the item there. A market order
        // is checked with the market first; jobs and quests open directly. An id with another
        // prefix does nothing.
        if (id.startsWith(QLatin1String("market:"))) {
            const Dict command{{"kind", "open_order"}, {"order", source}};
            if (market_->can_workspace(command)) open(QStringLiteral("market"), Dict{{"command", command}});
        } else if (id.startsWith(QLatin1String("job:"))) {
            open(QStringLiteral("industry"), Dict{{"tab", "overview"}});
        } else if (id.startsWith(QLatin1String("quest:"))) {
            open(QStringLiteral("quests"), Dict{{"tab", r.get_text("tab")}, {"item", source}, {"via", "goal_chip"}});
        }
        return;
    }
}

QRectF RootWorkspace::_workspace_tracker_room() const
{
    const Kit::Rects rects = Kit::layout();
    WorkspaceTrackerPlacement::RoomInputs in;
    in.safe_view = _timeline_safe_view();
    in.phone = _phone();
    // On a phone the cards keep to a middle strip, 190 px in from both sides of the view and 8 px
    // in from its top and foot.
    in.phone_overlay = rects.view.adjusted(190, 8, -190, -8);
    // The dock's real foot line is known once the hud is built. Before that the layout's rectangle
    // serves, and with neither the input keeps its default.
    if (hud_->built()) in.dock_top = hud_->dock_foot();
    else if (!rects["dock"].isEmpty()) in.dock_top = rects["dock"].top();
    const QRectF command = on_layer(hud_->part(QStringLiteral("orders")), _layer());
    if (!command.isEmpty()) in.command_top = command.top();
    QRectF room = WorkspaceTrackerPlacement::room(in);
    if (!in.phone) {
        // The glass side columns stand over the map on a desktop: the cards keep to the span
        // between them (no corner of the whole view is clear of them).
        const double middle = rects.view.center().x();
        // Each column part pushes the side its centre lies on, with 8 px to spare. A left part
        // ending at 220 moves the left edge to at least 228, and a right part starting at 1000
        // moves the right edge to at most 992.
        double left = room.left(), right = room.right();
        for (const QRectF& part : hud_->column_parts()) {
            if (part.isEmpty()) continue;
            if (part.center().x() < middle) left = std::max(left, part.right() + 8);
            else right = std::min(right, part.left() - 8);
        }
        // If the columns leave no span between them, the room stays as wide as it was. The columns
        // are still avoided, since they are among the keepouts too.
        if (right > left) room.setLeft(left), room.setRight(right);
    }
    return room;
}

QList<QRectF> RootWorkspace::_workspace_tracker_keepouts() const
{
    // Collects what the cards must not cover, in layer coordinates. Parts that are missing or not
    // visible come in as null rectangles from on_layer, so no test is needed per name.
    QWidget* layer = _layer();
    QList<QRectF> parts;
    for (const char* name : {"capsule", "top_bar", "goal", "touch_strip", "titan", "jump_spool", "alert_banner", "loot_prompt", "call_row"})
        parts << on_layer(hud_->part(QLatin1String(name)), layer);
    // The timeline strip counts with the place it had at its last fit.
    parts << on_layer(rail_, layer) << on_layer(timeline_, layer);
    // The glass side columns' parts stand over the map too.
    parts << hud_->column_parts();
    if (!timeline_toast_rect_.isEmpty()) parts << timeline_toast_rect_;
    if (_phone()) parts << _active_cell_rect();
    return WorkspaceTrackerPlacement::grown(parts);
}

bool RootWorkspace::_workspace_tracker_clear(const QRectF& at, const QRectF& room, const QList<QRectF>& keepouts) const
{
    // Besides the room and the keepouts, the hud is asked about danger marks under the rectangle,
    // since those are not in the list.
    return WorkspaceTrackerPlacement::clear(at, room, keepouts, [this](const QRectF& r) { return hud_->danger_under(r); });
}

QRectF RootWorkspace::_workspace_tracker_rect(const QString& id) const
{
    // A null rectangle stands for a card that does not exist or is hidden, so it takes no room
    // from a card being dragged.
    QWidget* card = trackers_ ? trackers_->card(id) : nullptr;
    return card && !card->isHidden() ? QRectF(card->geometry()) : QRectF();
}

void RootWorkspace::_fit_workspace_trackers()
{
    if (!trackers_) return;
    // These are the cards that exist now. They can differ from workspace_tracker_ids until the
    // next sync, which is why hiding goes by this list.
    const QStringList tracked = trackers_->ids();
    const auto hide_all = [this, &tracked] {
        if (QWidget* pill = trackers_->phone_face(); pill && !pill->isHidden()) pill->hide();
        for (const QString& id : tracked)
            if (QWidget* card = trackers_->card(id); card && !card->isHidden()) card->hide();
    };
    if (workspace_tracker_ids.isEmpty()) {
        hide_all();
        return;
    }
    // In combat or during a busy fight the cards turn passive. On a desktop they stay in view; on
    // a phone the pill is hidden further down.
    const bool passive = hud_->built() && (hud_->in_combat() || root_.hooks.hud->fight_busy());
    const bool phone = _phone();
    trackers_->set_phone(phone);
    trackers_->set_touch(phone || Platform::fingers_first());
    trackers_->set_passive(passive);
    const bool shown = Pal::new_look() && root_.logged() && root_.session_ok() && _history_enabled() &&
                       !root_.snap.get_bool("docked") && !_timeline_room_blocked() && !ReviewBox::showing() &&
                       !_focus_popup_open();
    if (!shown || (phone && passive)) {
        // Ends any press or drag in progress before the cards go, so that no card is left holding
        // input while hidden.
        trackers_->cancel_input();
        hide_all();
        return;
    }
    const QRectF room = _workspace_tracker_room();
    // Not const on purpose: each card that finds a place is added, so the next one avoids it.
    QList<QRectF> keepouts = _workspace_tracker_keepouts();
    const auto danger = [this](const QRectF& r) { return hud_->danger_under(r); };
    const auto put = [&](QWidget* w, std::optional<QPointF> saved) {
        // The widget may not have been laid out yet, so its size is raised to its minimum before a
        // place is sought. Otherwise a spot could be found that is too small for it.
        const QSizeF size = w->minimumSizeHint().isValid() ? QSizeF(w->size()).expandedTo(w->minimumSize()) : QSizeF(w->size());
        const std::optional<QRectF> at = WorkspaceTrackerPlacement::place(room, size, saved, phone, keepouts, danger);
        if (at) {
            if (w->pos() != at->topLeft().toPoint()) w->move(at->topLeft().toPoint());
            // The card with 4 px around it becomes a keepout. Cards earlier in the list therefore
            // choose first, and a later one that finds no room is hidden.
            keepouts << at->adjusted(-4, -4, 4, 4);
        }
        // True when the state is the wrong way round: hidden with a place, or not hidden without
        // one. When the two already agree, nothing is touched.
        if (w->isHidden() == bool(at)) w->setVisible(bool(at));
        if (at) w->raise();
        return bool(at);
    };
    if (phone) {
        QWidget* pill = trackers_->phone_face();
        // An expanded pill that does not fit is folded and tried once more at the smaller size.
        // The failed try added no keepout, so it does not stand in its own way.
        if (pill && !put(pill, std::nullopt) && trackers_->expanded()) {
            trackers_->set_expanded(false);
            put(pill, std::nullopt);
        }
        return;
    }
    const QString dragged = workspace_tracker_drag.get_text("id");
    for (const QString& id : tracked) {
        QWidget* card = trackers_->card(id);
        if (!card) continue;
        // An empty value means the player has given this card no place, and the placement then
        // picks one itself.
        std::optional<QPointF> saved;
        // A card under the pointer is asked to stay where it is, with its present position turned
        // into a share of the room. Fits also run when a snapshot arrives, and would otherwise
        // pull it back to its saved place in the middle of a drag.
        if (id == dragged)
            saved = WorkspaceTrackerPlacement::share_of(room, card->size(), card->pos());
        else if (workspace_tracker_positions.contains(id))
            saved = workspace_tracker_positions.value(id);
        put(card, saved);
    }
}

void RootWorkspace::_workspace_tracker_drag_started(const QString& id, const QPointF& pointer)
{
    QWidget* card = trackers_ ? trackers_->card(id) : nullptr;
    if (!card || !_workspace_tracker_input_allowed() || !workspace_tracker_ids.contains(id)) return;
    // The pointer comes in global coordinates and the cards live in the layer's, so it is mapped
    // first. Without a layer it is used as it came.
    const QPointF at = _layer() ? QPointF(_layer()->mapFromGlobal(pointer.toPoint())) : pointer;
    // Keeps where in the card the pointer took hold and where the drag began. With the pointer at
    // 300, 200 and the card at 280, 190, the hold is 20, 10. The moves need the hold, and the
    // finish needs the start.
    workspace_tracker_drag =
        Dict{{"id", id}, {"ox", at.x() - card->x()}, {"oy", at.y() - card->y()}, {"sx", at.x()}, {"sy", at.y()}};
}

void RootWorkspace::_workspace_tracker_drag_moved(const QString& id, const QPointF& pointer)
{
    QWidget* card = trackers_ ? trackers_->card(id) : nullptr;
    // Moves of a card whose start was refused are ignored, because the drag record then does not
    // carry its id.
    if (!card || workspace_tracker_drag.get_text("id") != id || !_workspace_tracker_input_allowed()) return;
    const QPointF at = _layer() ? QPointF(_layer()->mapFromGlobal(pointer.toPoint())) : pointer;
    const QRectF room = _workspace_tracker_room();
    const QPointF want = WorkspaceTrackerPlacement::dragged(
        room, card->size(), at, QPointF(workspace_tracker_drag.get_float("ox"), workspace_tracker_drag.get_float("oy")));
    QList<QRectF> keepouts = _workspace_tracker_keepouts();
    // The other cards are obstacles as well; the dragged card is left out, or it would block
    // itself.
    for (const QString& other : trackers_->ids())
        if (other != id) keepouts << WorkspaceTrackerPlacement::grown({_workspace_tracker_rect(other)});
    // The card moves only to a clear spot. Over an obstacle it waits at its last clear position
    // until the pointer reaches another one.
    if (_workspace_tracker_clear(QRectF(want, card->size()), room, keepouts)) card->move(want.toPoint());
}

void RootWorkspace::_workspace_tracker_drag_finished(const QString& id, const QPointF& pointer, bool cancelled)
{
    if (workspace_tracker_drag.get_text("id") != id) return;
    const Dict drag = workspace_tracker_drag;
    QWidget* card = trackers_ ? trackers_->card(id) : nullptr;
    const QPointF at = _layer() ? QPointF(_layer()->mapFromGlobal(pointer.toPoint())) : pointer;
    // Start and end of the drag are compared to tell a real drag from a press. A cancelled drag,
    // or one that ends while input is not allowed, saves nothing.
    const bool counted = !cancelled && card && _workspace_tracker_input_allowed() &&
                         WorkspaceTrackerPlacement::counts(QPointF(drag.get_float("sx"), drag.get_float("sy")), at);
    if (counted) {
        // Takes in the pointer's final position first, in case it is ahead of the last move that
        // was reported.
        _workspace_tracker_drag_moved(id, pointer);
        const QRectF room = _workspace_tracker_room();
        QList<QRectF> keepouts = _workspace_tracker_keepouts();
        for (const QString& other : trackers_->ids())
            if (other != id) keepouts << WorkspaceTrackerPlacement::grown({_workspace_tracker_rect(other)});
        // Works from where the card actually stands, which may be short of the pointer. The place
        // is kept as a share of the room, so it can be applied again when the room has another
        // size.
        const auto drop = WorkspaceTrackerPlacement::dropped(room, card->size(), card->pos(), keepouts,
                                                             [this](const QRectF& r) { return hud_->danger_under(r); });
        // A card with no saved place is compared with -1, -1, so its first drop counts as a
        // change.
        const bool changed = workspace_tracker_positions.value(id, QPointF(-1, -1)) != drop.share;
        workspace_tracker_positions.insert(id, drop.share);
        _workspace_layout_save_settled();
        // The sound needs both a snap and a new place: dropping a card back where it was makes
        // none.
        if (drop.snapped && changed) Kit::workspace_sound(QStringLiteral("snap"));
    }
    // Cleared for cancelled drags too. The deferred fit then no longer treats the card as held,
    // and returns it to its saved place if the drag did not count.
    workspace_tracker_drag = Dict();
    engine::defer([guard = QPointer<RootWorkspace>(this)] {
        if (guard) guard->_fit_workspace_trackers();
    });
}

// ---------------------------------------------------------------- timeline

bool RootWorkspace::_timeline_enabled() const { return WorkspaceTimelineGates::enabled(_timeline_state()); }

void RootWorkspace::_clear_workspace_timeline()
{
    // Closes the popup, gives up the strip's room and empties its rows. With the rows gone, the
    // next sync treats its events as the first ones and fits the strip twice.
    if (!timeline_) return;
    _dismiss_timeline_details();
    timeline_->fit(QRectF(), _phone());
    timeline_->sync({}, false, false);
}

QList<Dict> RootWorkspace::_current_timeline_rows() const
{
    const bool combat = hud_->in_combat();
    // Stays empty when no ship is marked active, and the model then gets an empty cell.
    Var cell;
    for (const Var& s : root_.snap.get_array("ships"))
        if (s.get_bool("active")) cell = s["cell"];
    return WorkspaceTimelineModel::rows(root_.snap, combat, cell, _workspace_private_orders(), Kit::server_time());
}

void RootWorkspace::_sync_workspace_timeline()
{
    if (!timeline_) return;
    if (!_timeline_enabled()) {
        _clear_workspace_timeline();
        return;
    }
    const QList<Dict> events = _current_timeline_rows();
    // Read before the sync below replaces the rows; afterwards it could no longer be told that
    // these are the first.
    const bool had_rows = !timeline_->rows().isEmpty();
    // Fits with the rows the strip has so far. With none it gets an empty room, which is why first
    // rows need the second fit below.
    _fit_workspace_timeline();
    timeline_->sync(events, hud_->in_combat(), _timeline_details_allowed());
    // The first rows: the strip takes its room for them now rather than a frame later.
    if (!had_rows && !events.isEmpty()) _fit_workspace_timeline();
    // The popup gets the very list the strip got, so the two cannot show different events.
    _sync_timeline_details(events);
}

void RootWorkspace::_fit_workspace_timeline()
{
    if (!timeline_) return;
    // The popup is fitted before any early return, because it can be open while the strip itself
    // has no rows.
    _fit_timeline_details();
    const bool phone = _phone();
    const bool touch = phone || Platform::fingers_first();
    if (!_timeline_enabled() || _timeline_room_blocked() || timeline_->rows().isEmpty()) {
        if (timeline_details_ && timeline_details_->isVisible() && _timeline_room_blocked()) _dismiss_timeline_details();
        // An empty rectangle takes the strip off the screen. It keeps its rows, so it can come
        // back when the obstacle is gone.
        timeline_->fit(QRectF(), phone, touch);
        return;
    }
    const Kit::Rects rects = Kit::layout();
    QRectF band = _timeline_safe_view().adjusted(4, 4, -4, -4);
    const QRectF dock = rects["dock"];
    // On a phone the strip keeps to the middle, 190 px in from both sides; on a desktop it is
    // limited to the width of the dock.
    if (phone) band = band.intersected(rects.view.adjusted(190, Kit::EDGE, -190, -Kit::EDGE));
    else if (!dock.isEmpty()) band = band.intersected(QRectF(dock.left(), band.top(), dock.width(), band.height()));
    QWidget* layer = _layer();
    // From 8 px under the capsule's foot down to 8 px above the dock's top.
    const QRectF capsule = on_layer(hud_->part(QStringLiteral("capsule")), layer);
    // The upper limit falls back in steps: the capsule's foot, then the top of the shell if one is
    // set, then the band itself.
    const double cap_foot = !capsule.isEmpty() ? capsule.bottom() : (Kit::shell_top > 0 ? Kit::shell_top : band.top());
    band.setTop(std::max(band.top(), cap_foot + Kit::EDGE));
    const double dock_top = hud_->built() ? hud_->dock_foot() : (dock.isEmpty() ? band.bottom() : dock.top());
    // With the capsule's foot at 56 and the dock's top at 700, the band runs from 64 to 692. The
    // max keeps the bottom from rising above the top on a very low view, which gives a band of no
    // height instead of a negative one.
    band.setBottom(std::max(band.top(), std::min(band.bottom(), dock_top - Kit::EDGE)));
    QList<QRectF> blocked;
    for (const char* name : {"capsule", "top_bar", "news_ticker", "jump_spool", "goal", "orders", "touch_strip", "titan", "loot_prompt", "call_row"})
        blocked << on_layer(hud_->part(QLatin1String(name)), layer);
    // The toast rectangle is remembered between reports, so it counts only while the toasts are in
    // view. Otherwise the strip would avoid an empty place.
    if (QWidget* toasts = hud_->part(QStringLiteral("qline_toasts")); toasts && toasts->isVisible())
        blocked << timeline_toast_rect_;
    blocked << _active_cell_rect();
    // The number of rows goes along with the band and the grown obstacles, so the room can suit
    // what the strip has to show.
    timeline_->fit(WorkspaceTimeline::edge_room(band, WorkspaceTrackerPlacement::grown(blocked), phone,
                                                int(timeline_->rows().size()), touch),
                   phone, touch);
    _place_workspace_edit_part(QStringLiteral("timeline"), timeline_);
}

// ---------------------------------------------------------------- layout controls

void RootWorkspace::_present_workspace_layout_settings()
{
    if (!layout_settings_) return;
    // The profile is read first, so the controls show what is stored and not what they were last
    // told.
    _workspace_layout_read();
    Array saved;
    for (const QString& slot : workspace_layout_profile.get_dict("slots").keys()) saved.append(slot);
    layout_settings_->present(workspace_layout_profile.get_dict("labels"), saved, workspace_layout_profile.get_bool("auto"),
                              workspace_layout_profile.get_dict("situations"));
    const bool manage = Pal::new_look() && root_.logged() && _workspace_actions_allowed();
    // Managing needs the new look, a login and allowed actions. Applying also needs a moment when
    // a layout can be presented, so a player may be able to manage layouts while applying is off.
    const bool apply = manage && _workspace_layout_can_present(false);
    layout_settings_->set_access(manage, apply, apply, apply);
    // On a phone the preset editor needs the phone profile.
    layout_settings_->present_editor(apply && (!_phone() || workspace_layout_device == u"phone"), _phone(),
                                     workspace_layout_current);
    layout_settings_->set_touch(_phone());
    // The host is told even when the controls are without access, so it can show or withdraw its
    // layouts section.
    if (layout_host_) layout_host_->present(Pal::new_look() && root_.logged() && root_.session_ok());
}

void RootWorkspace::set_layout_host(std::unique_ptr<WorkspaceLayoutHost> host)
{
    layout_host_ = std::move(host);
    // The controls come with the workspace's parts; a host that comes first takes them then.
    if (!layout_host_ || !layout_settings_) return;
    // The controls move to the host before the interim panel is deleted below. They are children
    // of that panel and would be destroyed with it.
    layout_host_->adopt(layout_settings_);
    QWidget* interim = layout_panel_;
    // The old button belongs to the interim panel and goes with it, so the pointer is turned to
    // the host's button first.
    trackers_button_ = layout_host_->trackers_button();
    layout_panel_ = layout_host_->panel();
    // Deleted only if the host brought another panel. Setting the same host's panel again must not
    // destroy the one in use.
    if (interim && interim != layout_panel_) delete interim;
}

void RootWorkspace::_open_workspace_layout_settings()
{
    QWidget* layer = _layer();
    if (!layout_panel_ || !layer) return;
    _dismiss_workspace_peek();
    _workspace_edit_capture_sheet();
    // A host shows the controls in its own screen, so the sizing and placing below is just for the
    // interim panel.
    if (layout_host_) {
        layout_host_->open_layouts();
        _present_workspace_layout_settings();
        _sync_workspace_trackers(true);
        return;
    }
    if (auto* box = layout_panel_->findChild<QCheckBox*>("TimelineSwitch")) {
        // Without the block, setChecked would fire toggled, write the setting back and sync the
        // timeline merely because the panel opened.
        const QSignalBlocker block(box);
        box->setChecked(engine::settings().get(TIMELINE));
    }
    layout_panel_->show();
    // Filled before it is measured, so the size hint below belongs to the content that will be
    // shown.
    _present_workspace_layout_settings();
    _sync_workspace_trackers(true);
    const QRectF view = Kit::layout().view;
    auto* scroll = layout_panel_->findChild<QScrollArea*>("WorkspaceLayoutsScroll");
    const QSize body = scroll && scroll->widget() ? scroll->widget()->sizeHint() : QSize(280, 400);
    // The body plus the panel's own frame, kept 16 px under the view's size. In a view of 360 by
    // 640 a body of 280 by 400 gives 320 by 470.
    const int w = std::min(int(view.width()) - 16, body.width() + 40);
    const int h = std::min(int(view.height()) - 16, body.height() + 70);
    layout_panel_->resize(w, h);
    // Centred, but at least 8 px below the top of the view: 470 high in 640 leaves 85 px above it.
    layout_panel_->move(QPointF(view.center().x() - w / 2.0, view.top() + std::max(8.0, (view.height() - h) / 2.0)).toPoint());
    layout_panel_->raise();
}

// ---------------------------------------------------------------- peek driver

bool RootWorkspace::_workspace_peek_allowed() const
{
    // Asked both when a card is about to show and when a new snapshot arrives, so a card that is
    // up also goes away once a dialog, a fight, typing or the tactical map takes over.
    if (!Pal::new_look() || !root_.logged() || !root_.session_ok() || !_history_enabled()) return false;
    if (root_.map() && root_.map()->_typing()) return false;
    if (hud_->built() && (hud_->modal_up() || root_.hooks.hud->fight_busy())) return false;
    if (_focus_popup_open() || ReviewBox::showing()) return false;
    HudTacticalMap* tac = hud_->tac_map();
    return !(tac && tac->shown());
}

void RootWorkspace::_dismiss_workspace_peek()
{
    // A check that is queued but has not run is made void by raising the generation. Without that,
    // it would bring the card back right after this dismissal.
    if (workspace_peek_pending) {
        workspace_peek_pending = false;
        ++peek_generation_;
    }
    if (peek_ && peek_->isVisible()) peek_->dismiss();
}

void RootWorkspace::_queue_workspace_peek()
{
    // However many events come in a frame, one source check runs at its end.
    if (workspace_peek_pending) return;
    // The generation goes along with the queued check, which compares it on arrival to learn
    // whether it was dismissed in between.
    workspace_peek_pending = true;
    const int generation = peek_generation_;
    engine::defer([guard = QPointer<RootWorkspace>(this), generation] {
        if (guard) guard->_sync_workspace_peek_source(generation);
    });
}

void RootWorkspace::_sync_workspace_peek_source(int generation)
{
    // A stale check leaves before it touches the pending flag. After queue, dismiss and queue
    // again the flag belongs to the second check, and clearing it here would let a third one in.
    if (generation != peek_generation_) return;
    workspace_peek_pending = false;
    ++peek_checks_;
    // The key may have been let go, or a dialog opened, between the queueing and this step.
    if (!peek_held_ || !_workspace_peek_allowed()) {
        _dismiss_workspace_peek();
        return;
    }
    // Starts at the widget under the pointer and climbs to the nearest one that carries an offer,
    // so a label inside an offering row counts as that row.
    QWidget* w = QApplication::widgetAt(QCursor::pos());
    while (w && !w->property(WorkspacePeekCard::OFFER).isValid()) w = w->parentWidget();
    const QString token = w ? WorkspacePeekCard::offered_token(w) : QString();
    // A source that is hidden or being taken down is never touched.
    if (!w || !w->isVisible() || BeingDeleted::check(w) || token.isEmpty() ||
        !WorkspacePeekCard::offered_reader(w)) {
        _dismiss_workspace_peek();
        return;
    }
    if (!peek_) return;
    peek_->show_for(w, token, WorkspacePeekCard::offered_reader(w));
    // Only when the card really came up is fitting told to hold back its own pointer preview for
    // this widget, so the two do not lie over each other.
    if (peek_->isVisible()) fitting_->suppress_workspace_pointer_preview(w);
}

void RootWorkspace::_refresh_workspace_peek()
{
    if (!peek_ || !peek_->isVisible()) return;
    // The tests run from left to right and stop at the first that fails, so the card is refreshed
    // only while it may still be shown. A refresh that returns false takes it down.
    if (!peek_held_ || !_workspace_peek_allowed() || !peek_->refresh()) _dismiss_workspace_peek();
}

void RootWorkspace::_workspace_peek_source_retired(QWidget* source)
{
    // For a widget that is about to stop offering: the card is told which source it was, so a card
    // for another source can stay.
    if (peek_ && source) peek_->dismiss_for_source(source);
}

void RootWorkspace::_observe_workspace_peek(QEvent* event)
{
    // Watches keys and pointer for the peek and returns nothing: the events themselves go on to
    // the later stages and the widgets.
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Repeats from a held key would otherwise queue a check each time without any change.
        if (k->isAutoRepeat()) return;
        // Alt by its key code or its physical key (a left or right Alt).
        const bool alt = k->key() == Qt::Key_Alt || k->nativeVirtualKey() == 0xffe9 || k->nativeVirtualKey() == 0xffea;
        if (alt) {
            // Alt together with Control or Meta belongs to another shortcut and does not start a
            // peek. A release always clears the flag.
            peek_held_ = t == QEvent::KeyPress && !(k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
            if (peek_held_) _queue_workspace_peek();
            else _dismiss_workspace_peek();
        } else if (t == QEvent::KeyPress && peek_held_) {
            // The flag stays: the next pointer move brings the card back.
            _dismiss_workspace_peek();
        }
        return;
    }
    if (!peek_held_) return;
    if (t != QEvent::MouseMove && t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick) return;
    auto* m = static_cast<QMouseEvent*>(event);
    // Mouse events the toolkit makes from touch never peek.
    if (m->pointingDevice() && m->pointingDevice()->type() != QInputDevice::DeviceType::Mouse) return;
    // In this mode the mouse stands in for touch, so it is treated like a finger and gives no
    // peek.
    if (TouchInput::mouse_makes_touch) return;
    // Plain movement looks for a source. A press, or movement with a button down, is the start of
    // real work and takes the card away.
    if (t == QEvent::MouseMove && m->buttons() == Qt::NoButton && !(m->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        _queue_workspace_peek();
    else
        _dismiss_workspace_peek();
}

// ---------------------------------------------------------------- the early input step

bool RootWorkspace::_workspace_history_key(QEvent* event)
{
    // Nothing is taken while a key is being assigned or the player types, so Alt with an arrow
    // keeps its meaning in a text field.
    if (Keymap::capturing || (root_.map() && root_.map()->_typing())) return false;
    int direction = 0;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        // The mouse's back button walks history only if the keymap has not given it to another
        // action.
        if (m->button() == Qt::BackButton && Keymap::action_of(event).isEmpty()) direction = -1;
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Qt can set the keypad flag on arrow keys, and the exact comparison with Alt would then
        // fail. Any other modifier still rules the key out.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (!k->isAutoRepeat() && mods == Qt::AltModifier) {
            if (k->key() == Qt::Key_Left) direction = -1;
            if (k->key() == Qt::Key_Right) direction = 1;
        }
    }
    if (direction == 0) return false;
    // Going back while one screen of a pair is maximized first brings the pair back, before
    // history is walked. Going forward does not do this.
    const bool restore = direction < 0 && workspace_pair.has_pair() && !workspace_pair.maximized_id.isEmpty();
    // With nowhere to go, the press is passed on and no popup is closed for it.
    if (screens.history_target(direction).isEmpty() && !restore) return false;
    // A popup or an overlay closes first; that press does nothing else.
    if (hud_->close_top_popup() || hud_->close_workspace_overlay()) return true;
    if (restore && _restore_workspace_pair()) return true;
    // Reached when there was nothing to restore or restoring failed; the press is consumed only if
    // history really moved.
    return screens.walk_history(direction);
}

bool RootWorkspace::_restore_workspace_pair()
{
    // The pair's state changes first and the panels follow. Without the reflow the screens would
    // keep their maximized places.
    if (!workspace_pair.restore_pair()) return false;
    _reflow_workspace_pair(true);
    return true;
}

bool RootWorkspace::_workspace_pair_owns_focus() const
{
    // True when the keyboard focus is inside the front screen of a pair. A focus on the hud or on
    // no widget at all gives false, and so does a phone.
    if (!workspace_pair.has_pair() || _phone()) return false;
    QWidget* front = panels_.value(_front_workspace_id());
    QWidget* focus = QApplication::focusWidget();
    return front && focus && front->isAncestorOf(focus);
}

bool RootWorkspace::_workspace_pair_input(QEvent* event)
{
    if (!workspace_pair.has_pair() || _phone() || (hud_->built() && root_.hooks.hud->fight_busy())) return false;
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Qt reports Shift and Tab as Backtab, so both are accepted. With two screens either
        // direction leads to the other one.
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        // Needs Control without Alt or Meta, so that plain Tab still moves between controls and
        // other combinations stay free.
        if (!tab || k->isAutoRepeat() || !(k->modifiers() & Qt::ControlModifier) ||
            (k->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) || (root_.map() && root_.map()->_typing()))
            return false;
        const QString other = workspace_pair.partner(workspace_pair.focused_id);
        return _focus_arranged_workspace(other);
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    auto* m = static_cast<QMouseEvent*>(event);
    if (m->button() != Qt::LeftButton) return false;
    // The main screen is tested before the side one. A hidden panel is passed over, which leaves
    // out the covered half of a maximized pair if it is hidden.
    for (const QString& id : {workspace_pair.main_id, workspace_pair.side_id}) {
        QWidget* panel = panels_.value(id);
        if (!panel || panel->isHidden()) continue;
        // The event's own position belongs to the widget that received it, so the global position
        // is mapped into each panel instead.
        const QPoint at = panel->mapFromGlobal(m->globalPosition().toPoint());
        if (!panel->rect().contains(at)) continue;
        if (event->type() == QEvent::MouseButtonDblClick) {
            // Only the title reacts to a double click. Elsewhere in the panel it is handled like a
            // single press.
            QLabel* title = Kit::workspace_title_label(Kit::phone_head_row(panel));
            if (title && title->rect().contains(title->mapFromGlobal(m->globalPosition().toPoint()))) {
                return _maximize_workspace(id);
            }
        }
        // The press moves the focus to this screen and is still passed on, so the control under
        // the pointer works with the first click.
        _focus_arranged_workspace(id);
        return false;
    }
    return false;
}

bool RootWorkspace::_maximize_workspace(const QString& id)
{
    // An id outside the pair is refused. Inside it this is a switch, so a second double click on
    // the title undoes the first.
    if (!_shell_on() || !workspace_pair.contains(id)) return false;
    workspace_pair.toggle_maximize(id);
    _reflow_workspace_pair(true);
    return true;
}

bool RootWorkspace::eventFilter(QObject* watched, QEvent* event)
{
    // The early input step, ahead of the controls: each event is looked at where a widget
    // receives it (the window's own copy is passed by).
    if (!watched->isWidgetType()) {
        // Losing the application's focus is reported to the application object and not to a
        // widget, so it is caught in this branch.
        if (event->type() == QEvent::ApplicationDeactivate) _lost_workspace_focus();
        return false;
    }
    const QEvent::Type t = event->type();
    const bool input = t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::MouseMove ||
                       t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick;
    // Other event types, such as paints and timers, leave here at once; this filter is called for
    // all of them.
    if (!input) return false;
    // Each stage may consume the event; the layout editor's stage may also end the step.
    using Stage = int (RootWorkspace::*)(QObject*, QEvent*);
    static constexpr Stage STAGES[] = {&RootWorkspace::_input_layout_editor, &RootWorkspace::_input_peek,
                                       &RootWorkspace::_input_history, &RootWorkspace::_input_pair,
                                       &RootWorkspace::_input_typing};
    // The order counts. The layout editor comes first and can end the step for the rest. Typing
    // comes last, so keys consumed by history or by the pair are not recorded as typed.
    for (const Stage stage : STAGES) {
        const int r = (this->*stage)(watched, event);
        // CONSUME keeps the event from the widget. END stops the stages but lets the widget have
        // it, and any other result goes on to the next stage.
        if (r == CONSUME) return true;
        if (r == END) return false;
    }
    return false;
}

int RootWorkspace::_input_layout_editor(QObject*, QEvent* event)
{
    if (!_workspace_edit_active()) return NEXT;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape is handed to the overlay as a request, and the key goes no further, so it does
        // not also close something underneath.
        edit_overlay_->ask_cancel();
        return CONSUME;
    }
    // While a layout is being edited, other input reaches the widgets, but peek, history and the
    // pair do not see it.
    return END;
}

int RootWorkspace::_input_peek(QObject*, QEvent* event)
{
    _observe_workspace_peek(event);
    return NEXT;
}

int RootWorkspace::_input_history(QObject*, QEvent* event) { return _workspace_history_key(event) ? CONSUME : NEXT; }

int RootWorkspace::_input_pair(QObject*, QEvent* event) { return _workspace_pair_input(event) ? CONSUME : NEXT; }

int RootWorkspace::_input_typing(QObject*, QEvent* event)
{
    // Notes the time of a key press that goes to a text field. It never consumes the key.
    if (event->type() != QEvent::KeyPress || !root_.map()) return NEXT;
    QWidget* focus = QApplication::focusWidget();
    // The focused widget may be a stage that holds another widget with its own focus. The inner
    // one decides whether this is a text field.
    if (QWidget* inside = WorkspaceSheetStage::focus_inside(focus)) focus = inside;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        root_.map()->typed_at_ms = engine::now_msec();
    return NEXT;
}

void RootWorkspace::_lost_workspace_focus()
{
    // The release of Alt goes to the other application after a switch, so the flag is cleared
    // here. Otherwise the peek would act as if the key were still down.
    peek_held_ = false;
    _dismiss_workspace_peek();
    // An edit or a drag in progress is cancelled as well, because its ending event may not reach
    // this window.
    _cancel_workspace_edit();
    if (trackers_) trackers_->cancel_input();
}

// ---------------------------------------------------------------- the frame

void RootWorkspace::_tick_workspace_parts()
{
    if (!timeline_) return;
    // Rows, picker and peek depend on the snapshot, so they are synced when a new one arrives and
    // not on each tick.
    if (!root_.snap.same(parts_seen_snap_)) {
        parts_seen_snap_ = root_.snap;
        const bool allowed = _workspace_actions_allowed();
        // The comparison is true exactly when the button's hidden flag contradicts what is
        // allowed, so setVisible is not called without need.
        if (trackers_button_ && trackers_button_->isHidden() == allowed) trackers_button_->setVisible(allowed);
        if (tracker_menu_ && tracker_menu_->isVisible()) {
            // The picker stays open across snapshots as long as actions are allowed. Once they are
            // not, it closes, since a choice in it would be refused anyway.
            if (allowed) _sync_workspace_tracker_picker_buttons();
            else tracker_menu_->close();
        }
        _sync_workspace_trackers();
        _sync_workspace_timeline();
        _refresh_workspace_peek();
    }
    // The strip is fitted on each tick, because the hud parts it avoids can move between two
    // snapshots.
    _fit_workspace_timeline();
    _tick_workspace_edit();
}
