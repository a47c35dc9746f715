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

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using engine::Array;
using engine::Dict;
using engine::Var;
using Result = WorkspaceLayoutStore::Result;

namespace {

QRectF on_layer(QWidget* w, QWidget* layer)
{
    if (!w || !layer || !w->isVisible())
        return {};
    return QRectF(w->mapTo(layer, QPoint(0, 0)), QSizeF(w->size()));
}

}  // namespace

Array RootWorkspace::_workspace_private_orders() const { return root_.snap.get_array("my_orders"); }

Dict RootWorkspace::_workspace_goal_pick() const { return hud_ ? hud_->goal_pick() : Dict(); }

void RootWorkspace::_build_workspace_parts(QWidget* layer)
{
    timeline_ = new WorkspaceTimeline(layer);
    connect(timeline_, &WorkspaceTimeline::details_asked, this,
            [this](const QString& id, const QRectF&) { _open_timeline_details(id); });
    trackers_ = new WorkspaceTrackerDisplay(layer);
    connect(trackers_, &WorkspaceTrackerDisplay::cause_asked, this, [this](const QString& id) {
        if (!_workspace_actions_allowed()) return;
        if (id.startsWith("job:")) open("industry", Dict{{"tab", "overview"}});
        else if (id.startsWith("market:")) open("market", Dict{{"command", Dict{{"kind", "open_order"}, {"order", id.mid(7)}}}});
        else if (id.startsWith("quest:"))
            for (const Dict& r : workspace_tracker_rows)
                if (r.get_text("id") == id)
                    open("quests", Dict{{"tab", r.get_text("tab")}, {"item", r.get_text("source_id")}, {"via", "goal_chip"}});
    });
    connect(trackers_, &WorkspaceTrackerDisplay::drag_moved, this, [this](const QString& id, const QPointF& p) {
        if (QWidget* card = trackers_->card(id)) card->move((p - QPointF(12, 14)).toPoint());
    });
    connect(trackers_, &WorkspaceTrackerDisplay::drag_finished, this,
            [this](const QString& id, const QPointF& p, bool cancelled) {
                QWidget* card = trackers_->card(id);
                const QRectF room = Kit::layout().view.adjusted(8, 8, -8, -8);
                if (cancelled || !card || room.width() <= card->width() || room.height() <= card->height()) {
                    _fit_workspace_trackers();
                    return;
                }
                const QPointF at = p - QPointF(12, 14);
                workspace_tracker_positions.insert(
                    id, QPointF(std::clamp((at.x() - room.left()) / (room.width() - card->width()), 0.0, 1.0),
                                std::clamp((at.y() - room.top()) / (room.height() - card->height()), 0.0, 1.0)));
                _fit_workspace_trackers();
                _workspace_layout_save_settled();
            });
    peek_ = new WorkspacePeekCard(layer);
    _build_workspace_layout_editor(layer);

    // The layout controls, reachable from the game menu's Layouts entry until the settings
    // panel hosts them.
    auto* panel = new QFrame(layer);
    panel->setObjectName(QStringLiteral("WorkspaceLayoutsPanel"));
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
    connect(timeline_box, &QCheckBox::toggled, this, [this](bool on) {
        engine::settings().set(TIMELINE, on);
        _sync_workspace_timeline();
    });
    inner->addWidget(timeline_box);
    inner->addWidget(Kit::column_head(QStringLiteral("TRACK UP TO THREE ITEMS")));
    tracker_picker_ = new QWidget;
    tracker_picker_->setObjectName(QStringLiteral("WorkspaceTrackerPicker"));
    new QVBoxLayout(tracker_picker_);
    tracker_picker_->layout()->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(tracker_picker_);
    layout_settings_ = new WorkspaceLayoutSettings;
    inner->addWidget(layout_settings_);
    panel->hide();
    layout_panel_ = panel;
    connect(layout_settings_, &WorkspaceLayoutSettings::save_requested, this, [this](const QString& slot) {
        _workspace_layout_settings_result(_workspace_layout_save(slot), "Layout saved.");
    });
    connect(layout_settings_, &WorkspaceLayoutSettings::apply_requested, this, [this](const QString& slot) {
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
                if (!line.isEmpty()) root_.hooks.hud->set_status(line);
                _present_workspace_layout_settings();
            });
    qApp->installEventFilter(this);
}

// ---------------------------------------------------------------- trackers

void RootWorkspace::_sync_workspace_trackers(bool force)
{
    if (!trackers_) return;
    if (!force && workspace_tracker_ids.isEmpty() && !(layout_panel_ && layout_panel_->isVisible())) return;
    const bool active = Pal::new_look() && root_.logged() && root_.session_ok();
    workspace_tracker_rows = WorkspaceTrackerModel::rows(active, root_.snap, _workspace_private_orders(),
                                                         _workspace_goal_pick(), Kit::server_time());
    QStringList present;
    for (const Dict& r : workspace_tracker_rows) present << r.get_text("id");
    for (int i = workspace_tracker_ids.size() - 1; i >= 0; --i) {
        if (!present.contains(workspace_tracker_ids[i])) {
            workspace_tracker_positions.remove(workspace_tracker_ids[i]);
            workspace_tracker_ids.removeAt(i);
        }
    }
    Array tracked;
    for (const QString& id : workspace_tracker_ids)
        for (const Dict& r : workspace_tracker_rows)
            if (r.get_text("id") == id) tracked.append(r);
    trackers_->sync_rows(tracked);
    if (tracker_picker_ && tracker_picker_->isVisible()) {
        QLayout* box = tracker_picker_->layout();
        while (QLayoutItem* item = box->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (workspace_tracker_rows.isEmpty()) box->addWidget(Kit::label(QStringLiteral("No active items to track")));
        for (const Dict& r : workspace_tracker_rows) {
            const QString id = r.get_text("id");
            auto* b = Kit::button(r.get_text("label"), Kit::tip(r.get_text("label"), r.get_text("detail")));
            b->setCheckable(true);
            b->setChecked(workspace_tracker_ids.contains(id));
            b->setEnabled(workspace_tracker_ids.contains(id) || workspace_tracker_ids.size() < WorkspaceTrackerDisplay::LIMIT);
            connect(b, &QAbstractButton::clicked, this, [this, id] { _toggle_workspace_tracker(id); });
            box->addWidget(b);
        }
    }
    _fit_workspace_trackers();
}

void RootWorkspace::_toggle_workspace_tracker(const QString& id)
{
    if (workspace_tracker_ids.contains(id)) {
        workspace_tracker_ids.removeAll(id);
        workspace_tracker_positions.remove(id);
    } else if (workspace_tracker_ids.size() < WorkspaceTrackerDisplay::LIMIT) {
        workspace_tracker_ids << id;
    }
    engine::defer([guard = QPointer<RootWorkspace>(this)] {
        if (guard) guard->_sync_workspace_trackers(true);
    });
}

void RootWorkspace::_fit_workspace_trackers()
{
    if (!trackers_) return;
    const bool passive = hud_->built() && (hud_->in_combat() || root_.hooks.hud->fight_busy());
    const bool shown = Pal::new_look() && root_.logged() && root_.session_ok() && !root_.snap.get_bool("docked") &&
                       !centre_open() && !workspace_tracker_ids.isEmpty();
    trackers_->set_phone(_phone());
    trackers_->set_passive(passive);
    const Kit::Rects rects = Kit::layout();
    const QRectF room = rects.view.adjusted(8, 8, -8, -8).intersected(
        QRectF(rects.view.left(), rects.view.top(), rects.view.width(),
               std::min(rects["dock"].isNull() ? rects.view.bottom() : rects["dock"].top(),
                        rects["command"].isNull() ? rects.view.bottom() : rects["command"].top()) - 8 - rects.view.top()));
    QList<QRectF> keepouts;
    for (const char* name : {"capsule", "rail"})
        if (!rects[name].isNull()) keepouts << rects[name].adjusted(-4, -4, 4, 4);
    if (timeline_ && timeline_->isVisible()) keepouts << QRectF(timeline_->geometry()).adjusted(-4, -4, 4, 4);
    if (hud_->built())
        for (const char* name : {"capsule", "top_bar", "news_ticker"}) {
            const QRectF r = on_layer(hud_->part(QLatin1String(name)), _layer());
            if (!r.isEmpty()) keepouts << r.adjusted(-4, -4, 4, 4);
        }
    const QStringList tracked = trackers_->ids();
    QList<QWidget*> parts;
    if (_phone()) parts << trackers_->phone_face();
    else
        for (const QString& id : tracked) parts << trackers_->card(id);
    for (int i = 0; i < parts.size(); ++i) {
        QWidget* w = parts[i];
        if (!w) continue;
        if (!shown) {
            w->hide();
            continue;
        }
        const QSizeF size = w->size();
        QList<QPointF> spots;
        const QString id = _phone() ? trackers_->pill_id() : tracked.value(i);
        if (workspace_tracker_positions.contains(id)) {
            const QPointF f = workspace_tracker_positions.value(id);
            spots << QPointF(room.left() + f.x() * (room.width() - size.width()),
                             room.top() + f.y() * (room.height() - size.height()));
        }
        spots << QPointF(room.right() - size.width(), room.bottom() - size.height())
              << QPointF(room.left(), room.bottom() - size.height()) << QPointF(room.right() - size.width(), room.top())
              << room.topLeft();
        if (!_phone())
            for (int k = 0; k < 4; ++k) {
                const QPointF c = spots[spots.size() - 4 + k];
                spots << c + QPointF(0, (k < 2 ? -1 : 1) * (size.height() + 6) * (i + 1));
            }
        bool placed = false;
        for (const QPointF& p : spots) {
            const QRectF r(p, size);
            if (WorkspaceEditGeometry::clear(room, r, keepouts)) {
                w->move(p.toPoint());
                keepouts << r.adjusted(-4, -4, 4, 4);
                placed = true;
                break;
            }
        }
        w->setVisible(placed);
        if (placed) w->raise();
    }
}

// ---------------------------------------------------------------- timeline

bool RootWorkspace::_timeline_enabled() const
{
    const Dict tutorial = root_.snap.get_dict("tutorial");
    const bool in_tutorial = tutorial.contains("step") && !tutorial.get_bool("retired");
    return Pal::new_look() && _history_enabled() && root_.session_ok() && !root_.snap.empty() && !in_tutorial &&
           engine::settings().get(TIMELINE);
}

void RootWorkspace::_clear_workspace_timeline()
{
    if (!timeline_) return;
    _dismiss_timeline_details();
    timeline_->fit(QRectF(), _phone());
    timeline_->sync({}, false, false);
}

void RootWorkspace::_sync_workspace_timeline()
{
    if (!timeline_) return;
    if (!_timeline_enabled()) {
        _clear_workspace_timeline();
        return;
    }
    const bool combat = hud_->in_combat();
    Var cell;
    for (const Var& s : root_.snap.get_array("ships"))
        if (s.get_bool("active")) cell = s["cell"];
    const auto events = WorkspaceTimelineModel::rows(root_.snap, combat, cell, _workspace_private_orders(), Kit::server_time());
    _fit_workspace_timeline();
    timeline_->sync(events, combat, _timeline_details_allowed());
    _sync_timeline_details(events);
}

void RootWorkspace::_fit_workspace_timeline()
{
    if (!timeline_) return;
    _fit_timeline_details();
    if (!_timeline_enabled() || _timeline_room_blocked()) {
        timeline_->fit(QRectF(), _phone());
        return;
    }
    const Kit::Rects rects = Kit::layout();
    const bool phone = _phone();
    QRectF band = rects.view.adjusted(4, 4, -4, -4);
    if (phone) band = band.intersected(rects.view.adjusted(190, Kit::EDGE, -190, -Kit::EDGE));
    const QRectF dock = rects["dock"];
    if (!phone && !dock.isNull()) band.setLeft(std::max(band.left(), dock.left())), band.setRight(std::min(band.right(), dock.right()));
    const QRectF capsule = rects["capsule"];
    if (!capsule.isNull()) band.setTop(std::max(band.top(), capsule.bottom() + Kit::EDGE));
    if (!dock.isNull()) band.setBottom(std::min(band.bottom(), dock.top() - Kit::EDGE));
    QList<QRectF> blocked;
    for (const char* name : {"capsule", "command"})
        if (!rects[name].isNull()) blocked << rects[name].adjusted(-4, -4, 4, 4);
    // The pieces that stand over the map: the capsule with its Titan panel, the top bar, the ticker.
    if (hud_->built()) {
        QWidget* layer = _layer();
        for (const char* name : {"capsule", "top_bar", "news_ticker"}) {
            const QRectF r = on_layer(hud_->part(QLatin1String(name)), layer);
            if (!r.isEmpty()) blocked << r.adjusted(-4, -4, 4, 4);
        }
        if (QWidget* cap = hud_->part(QStringLiteral("capsule")); cap && cap->isVisible())
            for (QWidget* child : cap->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QRectF r = on_layer(child, layer);
                if (!r.isEmpty()) blocked << r.adjusted(-4, -4, 4, 4);
            }
    }
    timeline_->fit(WorkspaceTimeline::edge_room(band, blocked, phone, 3, phone), phone, phone);
    _place_workspace_edit_part(QStringLiteral("timeline"), timeline_);
}

// ---------------------------------------------------------------- layout controls

void RootWorkspace::_present_workspace_layout_settings()
{
    if (!layout_settings_) return;
    _workspace_layout_read();
    Array saved;
    for (const QString& slot : workspace_layout_profile.get_dict("slots").keys()) saved.append(slot);
    layout_settings_->present(workspace_layout_profile.get_dict("labels"), saved, workspace_layout_profile.get_bool("auto"),
                              workspace_layout_profile.get_dict("situations"));
    const bool manage = Pal::new_look() && root_.logged() && _workspace_actions_allowed();
    const bool apply = manage && _workspace_layout_can_present(false);
    layout_settings_->set_access(manage, apply, apply, apply);
    // On a phone the preset editor needs the phone profile.
    layout_settings_->present_editor(apply && (!_phone() || workspace_layout_device == u"phone"), _phone(),
                                     workspace_layout_current);
    layout_settings_->set_touch(_phone());
}

void RootWorkspace::_open_workspace_layout_settings()
{
    QWidget* layer = _layer();
    if (!layout_panel_ || !layer) return;
    _dismiss_workspace_peek();
    _workspace_edit_capture_sheet();
    if (auto* box = layout_panel_->findChild<QCheckBox*>("TimelineSwitch")) {
        const QSignalBlocker block(box);
        box->setChecked(engine::settings().get(TIMELINE));
    }
    layout_panel_->show();
    _present_workspace_layout_settings();
    _sync_workspace_trackers(true);
    const QRectF view = Kit::layout().view;
    auto* scroll = layout_panel_->findChild<QScrollArea*>("WorkspaceLayoutsScroll");
    const QSize body = scroll && scroll->widget() ? scroll->widget()->sizeHint() : QSize(280, 400);
    const int w = std::min(int(view.width()) - 16, body.width() + 40);
    const int h = std::min(int(view.height()) - 16, body.height() + 70);
    layout_panel_->resize(w, h);
    layout_panel_->move(QPointF(view.center().x() - w / 2.0, view.top() + std::max(8.0, (view.height() - h) / 2.0)).toPoint());
    layout_panel_->raise();
}

// ---------------------------------------------------------------- peek driver

void RootWorkspace::_dismiss_workspace_peek()
{
    ++peek_generation_;
    if (peek_) peek_->dismiss();
}

void RootWorkspace::_queue_workspace_peek()
{
    const int generation = ++peek_generation_;
    engine::defer([guard = QPointer<RootWorkspace>(this), generation] {
        if (!guard || generation != guard->peek_generation_ || !guard->peek_) return;
        RootWorkspace& self = *guard;
        if (!self.peek_held_ || !Pal::new_look() || !self.root_.logged()) {
            self.peek_->dismiss();
            return;
        }
        QWidget* w = QApplication::widgetAt(QCursor::pos());
        while (w && WorkspacePeekCard::offered_token(w).isEmpty()) w = w->parentWidget();
        if (!w) {
            self.peek_->dismiss();
            return;
        }
        self.peek_->show_for(w, WorkspacePeekCard::offered_token(w), WorkspacePeekCard::offered_reader(w));
    });
}

bool RootWorkspace::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (_workspace_edit_active()) {
        if (t == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            edit_overlay_->ask_cancel();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (!k->isAutoRepeat() && k->key() == Qt::Key_Alt) {
            peek_held_ = t == QEvent::KeyPress && !(k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
            if (peek_held_) _queue_workspace_peek();
            else _dismiss_workspace_peek();
        } else if (t == QEvent::KeyPress && peek_held_) {
            _dismiss_workspace_peek();
        }
    } else if (peek_held_ && t == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->buttons() == Qt::NoButton && !(m->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            _queue_workspace_peek();
        else
            _dismiss_workspace_peek();
    } else if (peek_held_ && t == QEvent::MouseButtonPress) {
        _dismiss_workspace_peek();
    } else if (t == QEvent::ApplicationDeactivate) {
        peek_held_ = false;
        _dismiss_workspace_peek();
        _cancel_workspace_edit();
        if (trackers_) trackers_->cancel_input();
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the frame

void RootWorkspace::_tick_workspace_parts()
{
    if (!timeline_) return;
    if (!root_.snap.same(parts_seen_snap_)) {
        parts_seen_snap_ = root_.snap;
        _sync_workspace_trackers();
        _sync_workspace_timeline();
        if (peek_ && peek_->isVisible() && !peek_->refresh()) peek_->dismiss();
    }
    _fit_workspace_timeline();
    _tick_workspace_edit();
}
