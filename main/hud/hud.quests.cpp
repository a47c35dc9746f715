// Hud: the quest sheet's and the goal chip's glue (their wiring, the board sync with its quest
// done notice) and where the chip sits: under the capsule on a desktop, in a free corner of
// the map room on a phone in space, clear of the Titan panel and of open popup lists.
#include "main/hud/hud.h"

#include "engine/frame_loop.h"
#include "engine/settings.h"
#include "hud/dock_bar.h"
#include "hud/dock_bar_tray.h"
#include "hud/fleet_corner.h"
#include "hud/goal_chip_place.h"
#include "hud/hangar_handoff.h"
#include "hud/hud_layer.h"
#include "hud/news_ticker_strip.h"
#include "hud/online_list.h"
#include "hud/status_capsule.h"
#include "hud/titan_panel.h"
#include "hud/top_bar.h"
#include "hud/welcome_card.h"
#include "hud/skill_polls.h"
#include "kit/kit.h"
#include "kit/kit_tween.h"
#include "main/map/root_waypoint.h"
#include "main/core/root_core.h"
#include "main/hud/hud_chat_share.h"
#include "main/hud/hud_toast_stack.h"
#include "main/map/root_map.h"
#include "main/workspace/root_workspace.h"
#include "map/hex_grid.h"
#include "map/layer_layout.h"

#include "art/avatar_picker.h"

#include <QChildEvent>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Hears the toasts added to the reward column.
class ToastWatch : public QObject {
public:
    ToastWatch(QWidget* column, std::function<void(QWidget*)> added) : QObject(column), added_(std::move(added))
    {
        column->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ChildAdded)
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child())) added_(w);
        return false;
    }

private:
    std::function<void(QWidget*)> added_;
};

// Reports where the reward column stands on the HUD layer (empty while it shows no toast),
// once per burst of moves, resizes and toasts coming and going.
class ToastRoomWatch : public QObject {
public:
    ToastRoomWatch(QWidget* column, std::function<void(const QRectF&)> report)
        : QObject(column), column_(column), report_(std::move(report))
    {
        column->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ChildAdded:
            if (watched == column_)
                if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child())) w->installEventFilter(this);
            [[fallthrough]];
        case QEvent::ChildRemoved:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            schedule();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void schedule()
    {
        if (due_) return;
        due_ = true;
        engine::defer([guard = QPointer<ToastRoomWatch>(this)] {
            if (!guard) return;
            guard->due_ = false;
            guard->report_(guard->room());
        });
    }
    QRectF room() const
    {
        if (!column_ || !column_->isVisible()) return {};
        for (QWidget* toast : column_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (toast->isVisible()) return QRectF(column_->geometry());
        return {};
    }

    QPointer<QWidget> column_;
    std::function<void(const QRectF&)> report_;
    bool due_ = false;
};

bool shown(const QWidget* w) { return w && w->isVisible(); }

}  // namespace

// ---------------------------------------------------------------- wiring

void Hud::_build_quests(QWidget* layer)
{
    if (!layer || !quests_.quest_side) return;
    if (quests_.quest_panel && quests_.quests_made_by == quests_.quest_side.get()) return;
    // Another maker: the earlier sheet and chip go.
    if (quests_.goal_chip) delete quests_.goal_chip.data();
    quests_.quest_panel.reset();
    quests_.quests_made_by = quests_.quest_side.get();

    // 1. The sheet on the HUD layer; its Haven picker fits the phone's list room.
    quests_.quest_panel = quests_.quest_side->make_sheet(layer);
    if (!quests_.quest_panel) quests_.quest_panel = std::make_unique<QuestSheet>();
    if (QComboBox* picker = quests_.quest_panel->haven_picker()) _fit_haven_picker(picker);
    // 2. Requests and help.
    quests_.quest_panel->order_asked = [this](const Dict& op) { root_._send(op); };
    quests_.quest_panel->help_asked = [this](const QString& topic) {
        const QStringList known = sheets_.help_topics ? sheets_.help_topics() : QStringList();
        screens_->open(QStringLiteral("help"), Dict{{"topic", known.contains(topic) ? topic : QStringLiteral("tasks")}});
    };
    // 3. The waypoint of the source "quest"; its edge arrow lives on the HUD layer.
    if (WaypointMarker* marker = root_.map()->waypoint.goal_marker.get()) marker->adopt(layer);
    auto locate = [this](const Dict& goal) {
        const QPoint at = WaypointMarker::normalize(goal).cell;
        root_.map()->waypoint.set_waypoint(goal.get_text(QStringLiteral("layer")), at, goal.get_text(QStringLiteral("label")),
                                           QStringLiteral("quest"), goal);
    };
    quests_.quest_panel->waypoint_asked = locate;
    quests_.quest_panel->waypoint_cleared = [this] { root_.map()->waypoint.clear_waypoint(QStringLiteral("quest")); };
    // 5. The confused report from the quest line.
    quests_.quest_panel->confused_asked = [this] {
        if (sheets_.send_confused) sheets_.send_confused(QString(), QStringLiteral("qline"));
    };
    // 4. The chip starts hidden.
    quests_.goal_chip = quests_.quest_side->make_chip(layer);
    if (quests_.goal_chip) {
        quests_.goal_chip->hide();
        quests_.goal_chip->opened = [this](const QString& id, const QString& tab) { _open_goal_quest(id, tab); };
        quests_.goal_chip->locate_asked = locate;
        quests_.goal_chip->expand_changed = [this] { _place_goal_chip(true); };
    }

    // The reward toasts' column.
    if (!quests_.qline_toasts) {
        quests_.qline_toasts = new QWidget(layer);
        quests_.qline_toasts->setObjectName(QStringLiteral("QlineToasts"));
        quests_.qline_toasts->setAttribute(Qt::WA_TransparentForMouseEvents);
        quests_.qline_toasts->setProperty(Kit::TOAST_STACK_TIMING, true);
        auto* column = new QVBoxLayout(quests_.qline_toasts);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        // The timeline and the trackers keep clear of the column wherever it is placed.
        new ToastRoomWatch(quests_.qline_toasts, [this](const QRectF& rect) {
            if (RootWorkspace* ws = workspace()) ws->set_timeline_toast_rect(rect);
        });
        // The cue system dresses and plays the stack's toasts; until it exists each plays at once.
        new ToastWatch(quests_.qline_toasts, [this](QWidget* toast) {
            QPointer<QWidget> t(toast);
            engine::defer([this, t] {
                if (!t) return;
                if (quests_.dress_qline_toast) {
                    quests_.dress_qline_toast(t);
                    return;
                }
                if (auto* life = qobject_cast<KitTween*>(t->property(Kit::TOAST_TWEEN).value<QObject*>())) life->play();
            });
        });
    }

    // The game menu re-places the chip after it moved or closed.
    if (menus_.menu_node && !menus_.menu_node->property("goal_chip_wired").toBool()) {
        menus_.menu_node->setProperty("goal_chip_wired", true);
        auto later = [this] {
            QPointer<QWidget> alive(shell_.hud_layer);
            engine::defer([this, alive] {
                if (alive) _place_goal_chip();
            });
        };
        QObject::connect(menus_.menu_node, &QMenu::aboutToShow, layer, later);
        QObject::connect(menus_.menu_node, &QMenu::aboutToHide, layer, later);
    }
}

void Hud::_open_goal_quest(const QString& item_id, const QString& tab)
{
    screens_->open(QStringLiteral("quests"), Dict{{"tab", tab}, {"item", item_id}, {"via", "goal_chip"}});
}

// ---------------------------------------------------------------- board sync

bool Hud::_in_tutorial() const
{
    const Dict t = root_.snap.get_dict(QStringLiteral("tutorial"));
    return t.contains(QStringLiteral("step")) && !t.get_bool(QStringLiteral("retired"));
}

void Hud::_sync_quests()
{
    if (!quests_.quest_panel) return;
    // 1. The sheet, then the chip from the sheet's board.
    quests_.quest_panel->refresh(root_.snap);
    const Dict board = quests_.quest_panel->board();
    const Dict qline = quests_.quest_panel->qline();
    if (quests_.goal_chip) {
        quests_.goal_chip->set_board(board, qline);
        const Dict item = quests_.goal_chip->item();
        quests_.qline_tracked = item.get_text(QStringLiteral("kind")) == u"qline" ? item : Dict();
    }
    // 2. Completions on a real board, outside the tutorial and screenshots.
    const bool real = !board.get_bool(QStringLiteral("legacy"));
    if (real && !_in_tutorial() && !root_.shot) {
        const Array done = quests_.quest_panel->completions(quests_.quest_board_was, board);
        if (!done.isEmpty()) {
            const Dict next = quests_.goal_chip ? quests_.goal_chip->pick(board, qline) : Dict();
            quests_.quest_notice = quests_.quest_panel->banner_line(done.last().to_dict(), next);
        }
    }
    // The hangar's Haven board card.
    if (dock_.hangar) {
        const QStringList value = quests_.quest_panel->board_value();
        dock_.hangar->set_board_value(value.value(0), value.value(1));
    }
    // 3. The previous board: a copy of its own (values, not shared with the sheet).
    quests_.quest_board_was = real ? board : Dict();
    // 4. A waiting line shows once no fight is on.
    if (quests_.quest_notice.isEmpty() || top_.in_combat || !sheets_.alert_banner) return;
    AlertNotices::Notice n;
    n.target = QStringLiteral("quests");
    n.text = quests_.quest_notice;
    n.seconds = AlertNotices::SHOW_S;
    n.cue = QStringLiteral("notice_info");
    n.quest_tab = QStringLiteral("active");
    n.quest_item = QString();
    _show_notice(n);
    quests_.quest_notice.clear();
}

// ---------------------------------------------------------------- the tests the chip needs

bool Hud::_modal_card_up() const
{
    if (shown(shell_.pilot_safety)) return true;
    if (dock_.corner && shown(dock_.corner->avatar_picker)) return true;
    if (sheets_.tier_card && sheets_.tier_card->visible()) return true;
    return shown(sheets_.report_box);
}

bool Hud::_goal_chip_wanted()
{
    if (!quests_.goal_chip || !caps_.capsule) return false;
    if (!caps_.capsule->isVisible() && !_top_shown()) return false;
    if (root_.snap.empty()) return false;
    if (!engine::settings().get(RootWaypoint::GOAL_CHIP)) return false;
    if (_in_tutorial()) return false;
    if (screens_->centre_open()) return false;
    if (chat_->exists() && chat_->is_open()) return false;
    if (rects().phone && (!drawer_open_.isEmpty() || top_.in_combat)) return false;
    return !_modal_card_up();
}

namespace {

QTransform map_transform(RootCore& root)
{
    const QPointF c = root.view_rect().center();
    RootCamera& cam = root.map()->camera_rig;
    const double z = cam.zoom();
    const QPointF p = cam.position();
    return QTransform().translate(c.x(), c.y()).scale(z, z).translate(-p.x(), -p.y());
}

}  // namespace

bool Hud::_danger_under(const QRectF& rect, bool include_fight) const
{
    if (!root_.hex) return false;
    QList<QPoint> cells(contacts_.danger_cells.begin(), contacts_.danger_cells.end());
    if (include_fight)
        for (const QPoint c : contacts_.contact_cells)
            if (!contacts_.danger_cells.contains(c)) cells << c;
    return GoalChipPlace::cells_under(*root_.hex, cells, map_transform(root_), rect);
}

QRectF Hud::_own_hex_screen() const
{
    if (!root_.hex) return {};
    const Dict ship = LayerLayout::active_ship(root_.snap);
    const Var& cell = ship.value(QStringLiteral("cell"));
    if (cell.kind() != Var::Kind::Array || cell.size() != 2) return {};
    const QPoint at(int(cell.array()[0].to_int()), int(cell.array()[1].to_int()));
    if (!HexGrid::on_grid(at)) return {};
    return GoalChipPlace::cell_box(*root_.hex, at, map_transform(root_));
}

double Hud::_dock_foot()
{
    double foot = rects()["dock_top"].top();
    if (DockBar* bar = dock_bar(); bar && shell_.hud_layer)
        if (QWidget* row = bar->row(); row && row->isVisible())
            foot = std::min(foot, double(row->mapTo(shell_.hud_layer, QPoint(0, 0)).y()));
    // The tray as it stands (raised in a fight, taller while open).
    if (DockBar* bar = dock_bar(); bar && bar->tray() && bar->tray()->isVisible() && shell_.hud_layer)
        foot = std::min(foot, double(bar->tray()->mapTo(shell_.hud_layer, QPoint(0, 0)).y()));
    return foot;
}

// ---------------------------------------------------------------- positions

QPointF Hud::_clear_of_titan(const QPointF& at, const QSizeF& size, const QRectF& band)
{
    // Beside the frame's top column (the strips, the prompt over the frame, the panel) at the
    // first level that has the room; else clear of it as one block.
    const QRectF column = _frame_column();
    if (column.isEmpty()) return at;
    if (const QPointF beside = GoalChipPlace::beside_column(at, size, _under_capsule_room(band), _frame_parts()); GoalChipPlace::placed(beside))
        return beside;
    return GoalChipPlace::clear_of_titan(at, size, band, column, _dock_foot());
}

QPointF Hud::_clear_of_list(const QPointF& at, const QSizeF& size, const QRectF& band, bool phone, const QRectF& list)
{
    const Kit::Rects& r = rects();
    return GoalChipPlace::clear_of_list(at, size, band, phone, list, r.view, r["dock_top"].top());
}

QPointF Hud::_clear_of_menu(const QPointF& at, const QSizeF& size, const QRectF& band, bool phone)
{
    if (!shell_.hud_layer) return at;
    // The open popups in the HUD layer's coordinates (a popup window stands in global ones).
    auto rect_of = [this](const QWidget* w) {
        if (w->isWindow()) return QRectF(QRect(shell_.hud_layer->mapFromGlobal(w->geometry().topLeft()), w->size()));
        return QRectF(QRect(w->mapTo(shell_.hud_layer->window(), QPoint(0, 0)) - shell_.hud_layer->mapTo(shell_.hud_layer->window(), QPoint(0, 0)),
                            w->size()));
    };
    QList<const QWidget*> popups{static_cast<const QWidget*>(menus_.menu_node), static_cast<const QWidget*>(caps_.online_popup), menus_.command_palette.data()};
    if (auto* ws = workspace_) popups << ws->search_popup();
    if (phone) popups << menus_.layout_chooser.data();
    QList<QRectF> lists;
    for (const QWidget* w : popups)
        if (shown(w)) lists << rect_of(w);
    const Kit::Rects& r = rects();
    return GoalChipPlace::clear_of_lists(at, size, band, phone, lists, r.view, r["dock_top"].top());
}

QPointF Hud::_phone_tracker_position(double top, const QSizeF& size, const QRectF& band, double foot)
{
    const Kit::Rects& r = rects();
    QRectF view = GoalChipPlace::overlay_room(r.view);
    const bool compact = !quests_.goal_chip || !quests_.goal_chip->expanded();
    if (compact) {
        // The waypoint's open room, cut to the band's span across and the overlay room's down.
        const QRectF open = root_.map()->waypoint._waypoint_open_rect();
        const double x0 = std::max(open.left(), band.left()), x1 = std::min(open.right(), band.right());
        const double y0 = std::max(open.top(), view.top()), y1 = std::min(open.bottom(), view.bottom());
        view = QRectF(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
        top = std::max(top, view.top());
    }
    const QRectF own = _own_hex_screen();
    const QRectF strip = shown(shell_.touch_strip) ? QRectF(shell_.touch_strip->geometry()) : QRectF();
    // The toast stack's shown cards, with the stack's gap around them: the compact chip gives way.
    const HudToastStack* stack = compact ? HudToastStack::of(*this) : nullptr;
    const QRectF cards = stack && !stack->cards_rect().isEmpty()
                             ? QRectF(stack->cards_rect()).adjusted(-HudToastStack::GAP, -HudToastStack::GAP, HudToastStack::GAP, HudToastStack::GAP)
                             : QRectF();
    auto clear = [&](const QPointF& at) { return _clear_of_menu(_clear_of_titan(at, size, band), size, band, true); };
    auto free = [&](const QRectF& chip) {
        if (chip.bottom() > foot + 0.5) return false;
        if (!own.isEmpty() && own.intersects(chip)) return false;
        if (_danger_under(chip, false)) return false;
        if (!strip.isEmpty() && strip.intersects(chip)) return false;
        if (!cards.isEmpty() && cards.intersects(chip)) return false;
        if (compact && sheets_.sector_face_under && sheets_.sector_face_under(chip)) return false;
        return true;
    };
    return GoalChipPlace::phone_corner(view, top, size, clear, free);
}

// ---------------------------------------------------------------- placing the chip

void Hud::_release_goal_room()
{
    if (quests_.goal_room_kept && dock_.hangar) dock_.hangar->reserve_phone_tracker(QRectF());
    quests_.goal_room_kept = false;
}

void Hud::_place_goal_chip(bool from_toggle)
{
    // 1. The reward toasts follow after this frame's work.
    if (quests_.place_qline_toasts) {
        QPointer<QWidget> alive(shell_.hud_layer);
        engine::defer([this, alive] {
            if (alive && quests_.place_qline_toasts) quests_.place_qline_toasts();
        });
    }
    // 2. Not wanted: no room kept in the hangar, no chip.
    if (!_goal_chip_wanted()) {
        _release_goal_room();
        if (quests_.goal_chip && !quests_.goal_chip->isHidden()) {
            quests_.goal_chip->hide();
            _repin(contacts_.friendly_col);
        }
        return;
    }
    // 3. Where the player is.
    const Kit::Rects& r = rects();
    const bool phone = r.phone;
    const bool docked = root_.snap.get_bool(QStringLiteral("docked"));
    const bool in_space = phone && !docked;
    const bool in_hangar = phone && docked && dock_.hangar && dock_.hangar->isVisible() && !HangarHandoff::leaving(dock_.hangar);
    // 4. The width limit.
    const QRectF band = r["capsule"];
    GoalChipPlace::Width w;
    w.band = band;
    w.view = r.view;
    w.phone = phone;
    w.in_space = in_space;
    w.in_hangar = in_hangar;
    w.own_hex = in_space ? _own_hex_screen() : QRectF();
    w.hangar_w = in_hangar ? dock_.hangar->phone_tracker_width() : 0.0;
    w.panel = quests_.goal_chip->panel_mode();
    w.panel_w = HudGoalChip::PANEL_W;
    w.rest_w = caps_.goal_rest_w;
    const double max_w = GoalChipPlace::width_limit(w);
    // 5. The top: under the capsule and a ticker of its own, or under the spool while it shows.
    double top = _cap_foot() + GoalChipPlace::TOP_GAP;
    if (caps_.news_ticker && caps_.news_ticker->isVisible() && caps_.news_ticker->parentWidget() != caps_.cap) top += caps_.news_ticker->height();
    if (shown(sheets_.jump_spool)) top = sheets_.jump_spool->geometry().bottom() + 1 + GoalChipPlace::TOP_GAP;
    // 6. The foot.
    double foot = std::numeric_limits<double>::infinity();
    if (in_space) {
        foot = _dock_foot() - GoalChipPlace::FOOT_GAP;
        if (shown(strips_.command_bar)) foot = std::min(foot, strips_.command_bar->geometry().top() - GoalChipPlace::FOOT_GAP);
    }
    // 7. The chip's own size.
    const QSizeF size = quests_.goal_chip->fit(max_w, phone, foot - top);
    // 8. The place.
    QPointF at;
    if (in_space) {
        at = _phone_tracker_position(top, size, band, foot);
    } else {
        double y = top;
        if (in_hangar && shell_.hud_layer) {
            const QRectF c = dock_.hangar->caption_rect();
            const QRectF caption = c.isEmpty() ? c : c.translated(-QPointF(shell_.hud_layer->mapTo(shell_.hud_layer->window(), QPoint(0, 0))));
            y = _phone_goal_top(top, true, caption);
        }
        at = QPointF(std::floor(band.x() + (band.width() - size.width()) / 2.0), y);
        at = _clear_of_titan(at, size, band);
        at = _clear_of_menu(at, size, band, phone);
        // Moved clear of an open list, it may land on the Titan panel: clear of it once more.
        at = _clear_of_titan(at, size, band);
    }
    // 9. and 10. Whether it can take that place.
    const bool limited = phone && quests_.goal_chip->expanded() && size.width() > max_w + 0.5;
    bool placeable = GoalChipPlace::placed(at) && !limited;
    const QRect box = placeable ? QRect(int(std::floor(at.x())), int(std::floor(at.y())), int(std::ceil(size.width())),
                                        int(std::ceil(size.height())))
                                : QRect();
    bool reserved = false;
    if (in_hangar && placeable && shell_.hud_layer)
        reserved = placeable = dock_.hangar->reserve_phone_tracker(QRectF(QRect(shell_.hud_layer->mapToGlobal(box.topLeft()), box.size())));
    if (reserved) quests_.goal_room_kept = true;
    else _release_goal_room();
    // 11. and 12. An expanded tracker without room collapses.
    const double bottom = (GoalChipPlace::placed(at) ? at.y() : top) + size.height();
    const bool short_room = in_space && (limited || bottom > foot + 0.5);
    if (((in_hangar && !placeable) || short_room) && quests_.goal_chip->expanded()) {
        quests_.goal_chip->set_expanded(false);
        if (from_toggle) {
            // The player just opened it: Quests opens at the item instead.
            quests_.goal_chip->hide();
            _repin(contacts_.friendly_col);
            const Dict item = quests_.goal_chip->item();
            const QString tab = item.get_text(QStringLiteral("tab"));
            if (quests_.goal_chip->opened)
                quests_.goal_chip->opened(item.get_text(QStringLiteral("id")), tab.isEmpty() ? QStringLiteral("tutorial") : tab);
            return;
        }
        _place_goal_chip(false);
        return;
    }
    // 13. The place taken.
    if (placeable && quests_.goal_chip->geometry() != box) quests_.goal_chip->setGeometry(box);
    if (quests_.goal_chip->isHidden() == placeable) {
        quests_.goal_chip->setVisible(placeable);
        if (placeable) {
            // Over the map's parts, beneath the HUD's front group (menus, chat, strips, top
            // bar, capsule, welcome card, report box, hint ring).
            QWidget* chip = quests_.goal_chip;
            chip->raise();
            const QObjectList& kids = chip->parentWidget()->children();
            QWidget* lowest = nullptr;
            for (QWidget* w : std::initializer_list<QWidget*>{contacts_.structure_menu ? contacts_.structure_menu->widget() : nullptr, chat_->dock_widget(),
                               static_cast<QWidget*>(strips_.duel_strip), static_cast<QWidget*>(strips_.team_strip),
                               static_cast<QWidget*>(top_.top_bar), static_cast<QWidget*>(caps_.cap),
                               sheets_.welcome ? sheets_.welcome->scrim() : nullptr, sheets_.welcome ? sheets_.welcome->panel() : nullptr,
                               static_cast<QWidget*>(sheets_.report_box), shell_.hint_overlay_})
                if (w && w->parentWidget() == chip->parentWidget() && (!lowest || kids.indexOf(w) < kids.indexOf(lowest))) lowest = w;
            if (lowest) chip->stackUnder(lowest);
        }
    }
    if (shell_.placed_part) shell_.placed_part(quests_.goal_chip);
    // The friendly column starts below the chip where the chip stands over it.
    _repin(contacts_.friendly_col);
}
