// The root node's history bar: Back, Forward, the phone's Search, the pair button, Park and
// Layouts in one small row seated in the front screen's title row; the long press on Back; and
// the history list of previous or recent screens.

#include "main/workspace/root_workspace.h"

#include "engine/frame_loop.h"
#include "hud/history_entries.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_motion.h"
#include "kit/palette.h"
#include "kit/platform.h"
#include "kit/tip_button.h"
#include "main/core/root_core.h"
#include "main/workspace/workspace_history_captions.h"
#include "main/workspace/workspace_search_candidates.h"
#include "workspace/workspace_registry.h"

#include <QApplication>
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineF>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidgetAction>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Watches Back: the press down starts the long press, the release and a drift cancel it.
class HoldWatch : public QObject {
public:
    // The button is the watcher's parent, so the two are deleted together and nothing needs to
    // keep a pointer to the watcher.
    HoldWatch(QWidget* button, RootWorkspace& ws) : QObject(button), ws_(ws) { button->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only a left press starts a hold, while a release of any button ends it. Moves are passed
        // on even when no hold runs; _workspace_back_motion then just records the position.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                ws_._hold_workspace_back(static_cast<QMouseEvent*>(event)->globalPosition());
            break;
        case QEvent::MouseMove: ws_._workspace_back_motion(static_cast<QMouseEvent*>(event)->globalPosition()); break;
        case QEvent::MouseButtonRelease: ws_._cancel_workspace_hold(); break;
        default: break;
        }
        // False lets the button handle the event too, so a short press still ends in clicked. The
        // filter also sees the release before the button does, so the hold is cancelled before the
        // click arrives.
        return false;
    }

private:
    RootWorkspace& ws_;
};

// A sheet that holds its column itself (no column widget): its head row is the first shown row
// of its own box that holds the title; the bar goes right after the title.
bool seat_in_own_head(QWidget* panel, QWidget* bar)
{
    // A panel laid out by anything but a box gives null here and is left for seat_by_close.
    auto* column = qobject_cast<QBoxLayout*>(panel->layout());
    if (!column) return false;
    for (int i = 0; i < column->count(); ++i) {
        QWidget* head = column->itemAt(i)->widget();
        // Spacers and nested layouts have no widget, and a hidden row takes up no place, so
        // neither counts as the head row.
        if (!head || head->isHidden()) continue;
        auto* row = qobject_cast<QHBoxLayout*>(head->layout());
        QLabel* title = row ? Kit::workspace_title_label(head) : nullptr;
        // The first shown widget decides: if it is no title row, later rows are not tried. A title
        // nested deeper would not be an item of this row, so indexOf would give -1 and the bar
        // would land at index 0.
        if (!title || title->parentWidget() != head) return false;
        // Another history bar directly in this head keeps the place. The same bar is let through,
        // because it may already sit here from an earlier sync.
        QWidget* other = head->findChild<QWidget*>("WorkspaceHistory", Qt::FindDirectChildrenOnly);
        if (other && other != bar) return false;
        if (bar->parentWidget() != head) {
            // The old layout gives up its item before the parent changes. Qt hides a widget that
            // changes parent, so the bar has to be shown again after seating;
            // _sync_workspace_history does that last.
            if (QWidget* from = bar->parentWidget(); from && from->layout()) from->layout()->removeWidget(bar);
            bar->setParent(head);
        } else {
            // The bar leaves first so that the title's index is counted without it. With the title
            // at 0 and the bar at 1, the bar goes out, the title is still 0 and the bar returns to
            // 1.
            row->removeWidget(bar);
        }
        row->insertWidget(row->indexOf(title) + 1, bar, 0, Qt::AlignVCenter);
        return true;
    }
    return false;
}

// The box layout (nested anywhere in from) that holds w as an item.
QBoxLayout* box_holding(QLayout* from, QWidget* w)
{
    // Widget and spacer items have no nested layout, so this check is also what ends the
    // recursion.
    if (!from) return nullptr;
    for (int i = 0; i < from->count(); ++i) {
        QLayoutItem* item = from->itemAt(i);
        // A button held by a grid or a form makes this cast null, and the caller then treats the
        // sheet as having no usable row.
        if (item->widget() == w) return qobject_cast<QBoxLayout*>(from);
        if (QBoxLayout* inner = box_holding(item->layout(), w)) return inner;
    }
    return nullptr;
}

// Any other sheet: the row that holds its Close button; the bar goes right after the title in
// that row, else just before the Close button.
bool seat_by_close(QWidget* panel, QWidget* bar)
{
    QAbstractButton* close = nullptr;
    // The button may be at any depth. isVisibleTo ignores whether the panel itself is on screen
    // and rejects a button hidden below it; buttons inside the bar are skipped so the bar cannot
    // be seated by its own contents.
    for (QAbstractButton* b : panel->findChildren<QAbstractButton*>(QStringLiteral("Close")))
        if (b->isVisibleTo(panel) && !bar->isAncestorOf(b)) {
            close = b;
            break;
        }
    QWidget* host = close ? close->parentWidget() : nullptr;
    auto* row = host ? box_holding(host->layout(), close) : nullptr;
    // The box directions are numbered with the two horizontal ones first, so anything above
    // RightToLeft is a column, where the bar would become a line of its own.
    if (!row || row->direction() > QBoxLayout::RightToLeft) return false;
    if (QWidget* other = host->findChild<QWidget*>("WorkspaceHistory", Qt::FindDirectChildrenOnly); other && other != bar)
        return false;
    // Picks the index. With Title 0, stretch 1, EscHint 2 and Close 3, it starts at 3, moves to 1
    // after the title, and the hint leaves it at 1. Without a title it starts at Close and the
    // hint pulls it back to just before itself.
    int at = row->indexOf(close);
    for (int i = 0; i < row->count(); ++i)
        if (QWidget* w = row->itemAt(i)->widget(); w && w->objectName() == QLatin1String("Title")) at = i + 1;
    if (QWidget* hint = host->findChild<QWidget*>("EscHint", Qt::FindDirectChildrenOnly); hint && row->indexOf(hint) >= 0)
        at = std::min(at, row->indexOf(hint));
    // A bar already in this row stays where it is. The index above is therefore used only for a
    // bar from elsewhere and needs no correction for the bar's own item.
    if (bar->parentWidget() == host && row->indexOf(bar) >= 0) return true;
    if (QWidget* from = bar->parentWidget(); from && from->layout()) from->layout()->removeWidget(bar);
    bar->setParent(host);
    bar->setObjectName(QStringLiteral("WorkspaceHistory"));
    row->insertWidget(at, bar, 0, Qt::AlignVCenter);
    return true;
}

}  // namespace

// Builds the bar, its menus and their wiring with everything hidden; _sync_workspace_history
// decides what shows. The layer is only the bar's first parent, since seating moves the bar into a
// screen, while the menus stay with the layer.
void RootWorkspace::_build_workspace_history(QWidget* layer)
{
    auto* bar = new QWidget(layer);
    bar->setObjectName(QStringLiteral("WorkspaceHistory"));
    auto* row = KitBoxes::row(bar, 4, QMargins(0, 0, 0, 0));
    auto make = [&](const QString& name, const QString& text, const QString& tip, const QString& icon) {
        TipButton* b = Kit::button(text, tip, QStringLiteral("quiet"), bar, icon);
        b->setObjectName(name);
        Kit::slim(b, Pal::LABEL_PX, Pal::INK_600, 6, 6);
        // Without a focus policy a click on the bar leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    // Back and Forward start without tips or accessible names; the sync writes those from the
    // titles of the screens they lead to.
    back_ = make("WorkspaceBack", QStringLiteral("‹"), QString(), QString());
    // A long press opens the history list on touch: no long-press tooltip there.
    back_->setProperty("workspace_history_hold", true);
    forward_ = make("WorkspaceForward", QStringLiteral("›"), QString(), QString());
    search_button_ = make("WorkspaceSearchButton", QString(), Kit::tip("Search", "finds screens, items and places."),
                          "magnifying-glass");
    search_button_->setAccessibleName(QStringLiteral("Search"));
    // Search gets its tap size here for good, because the bar shows it only on a phone. The sync
    // adjusts the size of Back, Forward and Park instead.
    search_button_->setMinimumSize(int(Kit::TAP_PX), int(Kit::TAP_PX));
    pair_button_ = make("WorkspacePairButton", QStringLiteral("Pin beside"),
                        Kit::tip("Pin beside", "opens another workspace alongside this one."), "");
    park_button_ = make("WorkspacePark", QStringLiteral("Park"), Kit::tip("Park", "keeps this screen in the tray."), "");
    layout_button_ = make("WorkspaceLayouts", "Layouts", Kit::tip("Layouts", "saves or applies a workspace layout."), "");
    pair_menu_ = new QMenu(layer);
    pair_menu_->setObjectName(QStringLiteral("WorkspacePairMenu"));
    layout_menu_ = new QMenu(layer);
    layout_menu_->setObjectName(QStringLiteral("LayoutMenu"));
    new HoldWatch(back_, *this);
    connect(back_, &QAbstractButton::clicked, this, &RootWorkspace::_press_workspace_back);
    // The button's rectangle goes along as the source of the step; an empty one stands in when the
    // button is gone.
    connect(forward_, &QAbstractButton::clicked, this, [this] {
        screens.walk_history(1, forward_ ? KitMotion::visual_source(forward_) : QRectF());
    });
    connect(park_button_, &QAbstractButton::clicked, this, [this] { _park_workspace(); });
    connect(search_button_, &QAbstractButton::clicked, this, [this] { _open_workspace_search(); });
    // The menu is filled at the press, so it reflects the state of that moment. A pair menu with
    // no entries is not opened at all.
    connect(pair_button_, &QAbstractButton::clicked, this, [this] {
        _fill_pair_menu();
        if (!pair_menu_->isEmpty()) hud_->popup_menu(pair_menu_, pair_button_);
    });
    connect(layout_button_, &QAbstractButton::clicked, this, [this] {
        _fill_layout_menu();
        hud_->popup_menu(layout_menu_, layout_button_);
    });
    // This runs before the tabs exist, so it hides only the bar's own buttons. The tabs are hidden
    // through their container and need no separate show.
    for (QWidget* b : bar->findChildren<TipButton*>()) b->hide();
    // The pair's tabs, after the pair button: one pane at a time while the sheet cannot split.
    pair_tabs_ = new QWidget(bar);
    pair_tabs_->setObjectName(QStringLiteral("WorkspacePairTabs"));
    auto* tabs = KitBoxes::row(pair_tabs_, 4, QMargins(0, 0, 0, 0));
    row->insertWidget(row->indexOf(pair_button_) + 1, pair_tabs_);
    // False stands for the main pane and true for the side pane. The handler reads the pair's ids
    // at the press, so the same two buttons serve whichever pair stands then.
    for (const bool side : {false, true}) {
        TipButton* t = Kit::button(QString(), QString(), QStringLiteral("toggle"), pair_tabs_);
        t->setObjectName(side ? QStringLiteral("WorkspacePairTabSide") : QStringLiteral("WorkspacePairTabMain"));
        Kit::slim(t, Pal::LABEL_PX, Pal::INK_600, 6, 6);
        t->setFocusPolicy(Qt::NoFocus);
        tabs->addWidget(t);
        (side ? pair_tab_side_ : pair_tab_main_) = t;
        connect(t, &QAbstractButton::clicked, this, [this, side] {
            _focus_arranged_workspace(side ? workspace_pair.side_id : workspace_pair.main_id);
            // A press on the tab in front keeps it pressed.
            _sync_workspace_history();
        });
    }
    pair_tabs_->hide();
    bar->hide();
    bar_ = bar;

    history_menu_ = new QMenu(layer);
    history_menu_->setObjectName(QStringLiteral("WorkspaceHistoryMenu"));
    _reset_workspace_history_list();
    connect(history_menu_, &QMenu::aboutToHide, this, [this] {
        // Previous screens go stale once the list closes.
        if (!history_thumbnails_) return;
        // Dropping the flag at once disarms the rows, whose action checks it.
        history_thumbnails_ = false;
        // A row's own callback can hide the menu, so the rows are deleted later instead of while
        // one may still be handling its press. The guarded pointer covers the root going away
        // before that.
        engine::defer([guard = QPointer<RootWorkspace>(this)] {
            if (guard) guard->_clear_workspace_history_choices();
        });
    });
    hud_->set_history_menu(history_menu_);
    connect(&screens, &WorkspaceRegistry::history_changed, this, &RootWorkspace::_workspace_history_changed);
}

// Brings the rail buttons, the bar's seat, its words and its visibility in line with the present
// state. It may be called repeatedly: visibility, captions and button sizes are written only where
// they differ.
void RootWorkspace::_sync_workspace_history()
{
    if (!rail_ || !bar_) return;
    const auto shown = [](QWidget* w, bool on) {
        // The two values are equal exactly when a change is needed: hidden but wanted, or not
        // hidden and unwanted. isHidden reads the widget's own flag; isVisible would also be false
        // under a parent not yet on screen.
        if (w && w->isHidden() == on) w->setVisible(on);
    };
    const bool available = Pal::new_look() && _history_enabled();
    const bool phone = _phone();
    // The fight hook is asked only once the HUD is built. A fight takes Search away from both the
    // rail and the bar.
    const bool fight = hud_->built() && root_.hooks.hud->fight_busy();
    shown(rail_->recents_button(), available && !phone && !screens.recents().isEmpty());
    const QString back_id = screens.history_target(-1);
    const QString forward_id = screens.history_target(1);
    const bool search = available && phone && !fight;
    shown(rail_->search_button(), available && !phone && !fight);
    const QString front = available ? _front_workspace_id() : QString();
    const bool tools = _sync_workspace_pair_controls(front, available && !phone);
    // Park gives way to the pair controls, so the two are not offered together.
    const bool park = !tools && _can_park_workspace(front);
    // One pane of the pair is maximized, and a press on Back brings the pair back. That alone
    // keeps the bar up, even with no history in either direction.
    const bool restore = workspace_pair.has_pair() && !workspace_pair.maximized_id.isEmpty();
    // Layouts is not in this list: it shows along with the other buttons but does not hold the bar
    // open by itself.
    if (!available || (back_id.isEmpty() && forward_id.isEmpty() && !search && !tools && !park && !restore)) {
        shown(bar_, false);
        return;
    }
    // The first shown screen that takes the bar into its title row (while paired: the front one).
    QWidget* seat = nullptr;
    for (const QString& id : WorkspaceRegistry::ids()) {
        QWidget* panel = panels_.value(id);
        if (!panel || panel->isHidden()) continue;
        if (workspace_pair.has_pair() && id != front) continue;
        // The seaters are tried in order and the first to accept has moved the bar. A refusal by
        // either of the two local helpers leaves the bar where it was.
        if (Kit::seat_workspace_history(panel, bar_) || seat_in_own_head(panel, bar_) || seat_by_close(panel, bar_)) {
            seat = panel;
            break;
        }
    }
    // The bar keeps its old parent when no screen takes it, so it must be hidden here or it could
    // show up there.
    if (!seat) {
        shown(bar_, false);
        return;
    }
    if (seat == panels_.value(QStringLiteral("fitting"))) fitting_->set_workspace_search_in_header(search);
    const auto title_of = [](const QString& id) {
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
        // An empty or unknown id has no record and gives an empty title, so the caption code is
        // called even without a Back target.
        return r ? r->title : QString();
    };
    const auto words = [](TipButton* b, const WorkspaceHistoryCaptions::Words& w) {
        if (b->text() != w.caption) b->setText(w.caption);
        if (b->accessibleName() != w.name) b->setAccessibleName(w.name);
        if (b->toolTip() != w.tip) b->setToolTip(w.tip);
    };
    words(back_, WorkspaceHistoryCaptions::back(phone, title_of(back_id), restore));
    shown(back_, WorkspaceHistoryCaptions::back_shown(phone, !back_id.isEmpty(), !forward_id.isEmpty(), restore));
    // Forward keeps its old words while it has no target, since it is hidden then. On a phone it
    // stays hidden even with a target; the recents list has a "Forward to" row for that step.
    if (!forward_id.isEmpty()) words(forward_, WorkspaceHistoryCaptions::forward(title_of(forward_id)));
    shown(forward_, !forward_id.isEmpty() && !phone);
    shown(search_button_, search);
    shown(park_button_, park);
    // Zero lifts the minimum again when neither case holds, so a change of layout does not leave
    // the large size behind.
    const int tall = phone || Platform::fingers_first() ? int(Kit::TAP_PX) : 0;
    // Tap targets on a phone or a touch-first device.
    for (TipButton* b : {back_.data(), forward_.data(), park_button_.data()})
        if (b && b->minimumHeight() != tall) b->setMinimumSize(tall, tall);
    shown(layout_button_, !phone);
    // This comes last because seating may have hidden the bar, and by now its buttons are settled.
    shown(bar_, true);
}

// ---------------------------------------------------------------- Back and its long press

void RootWorkspace::_press_workspace_back()
{
    // The click that ends a long press arrives after the list has opened. The flag swallows that
    // one click, which would otherwise also walk a step back.
    if (workspace_hold_opened) {
        workspace_hold_opened = false;
        return;
    }
    // The order sets what Back means: first bring back a pair with a maximized pane, then step
    // through history, and only when neither happens open the list of recent screens.
    if (_restore_workspace_pair()) return;
    const QRectF source = back_ ? KitMotion::visual_source(back_) : QRectF();
    if (screens.walk_history(-1, source)) return;
    _open_workspace_history_menu(back_, false);
}

void RootWorkspace::_hold_workspace_back(const QPointF& global)
{
    // The new number makes an earlier hold stale; the copy in hold_count_ is compared with it when
    // the time is up.
    ++workspace_hold;
    workspace_hold_opened = false;
    // This is the widget the bar is seated in. If the bar has moved to another title row by the
    // time the hold is due, the list does not open.
    hold_head_ = back_ ? back_->parentWidget() ? back_->parentWidget()->parentWidget() : nullptr : nullptr;
    // An origin is kept only while the left button is really down. Without one,
    // _workspace_hold_near accepts any position and drift does not count.
    workspace_hold_origin = QApplication::mouseButtons() & Qt::LeftButton ? std::optional<QPointF>(global) : std::nullopt;
    hold_pointer_ = global;
    hold_from_ms_ = engine::now_msec();
    hold_count_ = workspace_hold;
}

void RootWorkspace::_cancel_workspace_hold()
{
    ++workspace_hold;
    workspace_hold_origin.reset();
    // A negative start time means no hold is running. workspace_hold_opened is left alone on
    // purpose: the release comes here first, and the click after it still has to find the flag.
    hold_from_ms_ = -1;
}

bool RootWorkspace::_workspace_hold_near(const QPointF& global) const
{
    return !workspace_hold_origin || QLineF(*workspace_hold_origin, global).length() <= HOLD_SLOP_PX;
}

void RootWorkspace::_workspace_back_motion(const QPointF& global)
{
    hold_pointer_ = global;
    if (hold_from_ms_ >= 0 && !_workspace_hold_near(global)) _cancel_workspace_hold();
}

void RootWorkspace::_tick_workspace_hold()
{
    if (hold_from_ms_ < 0 || engine::now_msec() - hold_from_ms_ < HOLD_MS) return;
    // Cleared before the checks below, so one hold gets a single try even when they refuse it.
    hold_from_ms_ = -1;
    const QWidget* head = back_ && back_->parentWidget() ? back_->parentWidget()->parentWidget() : nullptr;
    const QWidget* window = root_.window();
    // A window without a native handle, and the offscreen platform, count as focused; otherwise
    // the window must be the active one.
    const bool focused = !window || !window->windowHandle() || window->isActiveWindow() || QGuiApplication::platformName() == u"offscreen";
    // The hold lapses if it was cancelled or restarted, if Back is hidden, if the bar changed its
    // seat or if the window lost focus.
    if (hold_count_ != workspace_hold || !back_ || !back_->isVisible() || head != hold_head_ || !focused) return;
    if (!_workspace_hold_near(hold_pointer_)) return;
    _open_workspace_history_menu(back_, true);
    // Set from what really happened: if the list was empty and did not open, the coming click
    // still works as a short press.
    workspace_hold_opened = history_menu_ && history_menu_->isVisible();
}

// ---------------------------------------------------------------- the history list

void RootWorkspace::_clear_workspace_history_choices()
{
    if (!history_options_) return;
    QLayout* box = history_options_->layout();
    // takeAt hands over the item, and deleting an item does not delete its widget, so both are
    // deleted. A null widget is fine for delete.
    while (QLayoutItem* item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void RootWorkspace::_reset_workspace_history_list()
{
    // A fresh list each time: the menu measures its rows when they are added.
    history_menu_->clear();
    auto* holder = new QWidgetAction(history_menu_);
    // Made without a parent because the widget action takes ownership below. Clearing the menu
    // deletes the old action, and its list with all rows goes with it.
    history_options_ = new QWidget;
    history_options_->setObjectName(QStringLiteral("WorkspaceHistoryOptions"));
    auto* list = new QVBoxLayout(history_options_);
    list->setContentsMargins(8, 8, 8, 8);
    list->setSpacing(4);
    holder->setDefaultWidget(history_options_);
    history_menu_->addAction(holder);
    history_holder_ = holder;
}

// Gives the label the names of a screen's tabs where the screen has them, so an entry can tell
// which tab it was on. Other screens pass an empty list, and an id without a record is titled by
// the id itself.
QString RootWorkspace::_workspace_back_label(const Dict& entry) const
{
    const QString id = entry.get_text("id");
    const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
    HistoryEntries::Tabs tabs;
    if (id == QLatin1String("industry")) tabs = WorkspaceSearchCandidates::industry_tabs();
    // The journal's tab names are used only when its alerts tab resolves to something.
    if (id == QLatin1String("journal") && !tabs_->journal_tab(QStringLiteral("alerts"), QString()).isEmpty())
        tabs = WorkspaceSearchCandidates::journal_tabs();
    if (id == QLatin1String("charter"))
        for (const WorkspaceTabsPort::Tab& t : tabs_->charter_destinations(root_.snap)) tabs << qMakePair(t.tab, t.label);
    return HistoryEntries::label(entry, r ? r->title : id, tabs);
}

void RootWorkspace::_fill_workspace_recents()
{
    QWidget* list = history_options_;
    const auto done = [menu = QPointer<QMenu>(history_menu_)] {
        if (menu) menu->hide();
    };
    bool steps = false;
    for (int direction : {-1, 1}) {
        const QString id = screens.history_target(direction);
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
        // A direction without a target has an empty id and finds no record, so it gets no row.
        if (!r) continue;
        HistoryEntries::add_choice(list, (direction < 0 ? QStringLiteral("Back to ") : QStringLiteral("Forward to ")) + r->title,
                                   [this, direction](const QRectF& source) { screens.walk_history(direction, source); },
                                   QString(), false, done);
        steps = true;
    }
    // The line is drawn only between two groups, not above a list that starts with the recents.
    if (steps && !screens.recents().isEmpty()) {
        auto* rule = new QFrame(list);
        rule->setObjectName(QStringLiteral("HistorySeparator"));
        rule->setFrameShape(QFrame::HLine);
        rule->setFixedHeight(1);
        list->layout()->addWidget(rule);
    }
    for (const QString& id : screens.recents()) {
        const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(id);
        if (!r) continue;
        // The id is copied into the action, which runs long after this loop has ended.
        HistoryEntries::add_choice(list, r->title, [this, id](const QRectF& source) { screens.open_recent(id, source); },
                                   r->icon, false, done);
    }
}

// Fills a fresh list and pops it up at the anchor. From a long press it offers previous screens;
// otherwise, or when there are none, it offers the steps and recents.
void RootWorkspace::_open_workspace_history_menu(QWidget* anchor, bool from_back)
{
    if (!history_menu_ || !anchor) return;
    if (history_menu_->isVisible()) history_menu_->hide();
    _reset_workspace_history_list();
    history_thumbnails_ = false;
    const auto done = [menu = QPointer<QMenu>(history_menu_)] {
        if (menu) menu->hide();
    };
    const Array entries = from_back ? screens.back_entries() : Array();
    if (!entries.isEmpty()) {
        history_thumbnails_ = true;
        for (const Var& v : entries) {
            const Dict entry = v.dict();
            const int position = int(entry.get_int("position", -1));
            const WorkspaceRegistry::Record* r = WorkspaceRegistry::find(entry.get_text("id"));
            HistoryEntries::add_choice(
                history_options_, _workspace_back_label(entry),
                [this, position](const QRectF& source) {
                    // Positions hold only for the history the list was built from. Once the menu
                    // hides the flag is off and the row does nothing.
                    if (history_thumbnails_) screens.visit_history_position(position, source);
                },
                r ? r->icon : QStringLiteral("list"), true, done);
        }
    } else {
        _fill_workspace_recents();
    }
    // With no rows no popup appears, and _tick_workspace_hold sees the menu still hidden.
    if (history_options_->layout()->count() == 0) return;
    if (_phone()) Kit::phone_fit(history_options_, true);
    const QSize least = history_options_->minimumSizeHint();
    // The list ends up at least 182 wide. A content width of 150 gives max(208, 176) - 26 = 182,
    // and one of 200 gives 226 - 26 = 200.
    history_options_->setMinimumWidth(std::max(208, least.width() + 26) - 26);
    // The menu takes the list's size now that it is filled.
    history_menu_->removeAction(history_holder_);
    history_menu_->addAction(history_holder_);
    hud_->popup_menu(history_menu_, anchor);
    // Only the list of previous screens takes the focus, on its first row, so the keyboard can
    // start there.
    if (history_thumbnails_)
        if (QLayoutItem* first = history_options_->layout()->itemAt(0); first && first->widget())
            first->widget()->setFocus(Qt::PopupFocusReason);
}

void RootWorkspace::_workspace_history_changed()
{
    _cancel_workspace_hold();
    // The list of previous screens refers to positions in the old history and must close. A list
    // of recents may stay open.
    if (history_thumbnails_ && history_menu_ && history_menu_->isVisible()) history_menu_->hide();
    _sync_workspace_history();
}
