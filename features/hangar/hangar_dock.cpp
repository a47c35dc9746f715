/*
 * Builds the capsule's row of buttons and keeps it in step with the latest snapshot. sync stores
 * the snapshot first, then the deposit button, the arrows and the More menu are each worked out
 * from that stored copy through HangarShips, and widgets are written mostly when a value differs
 * from what they show. Presses go the other way: each click ends in a callback that is skipped
 * when unset. The filter is shared state, since its picks decide both the arrows' look and the
 * step they ask for.
 */
#include "hangar/hangar_dock.h"

#include "hangar/hangar_status.h"
#include "hud/power_button.h"
#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_list_filter.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_card_host.h"
#include "map/keymap.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

// Recolours an icon to one ink: SourceIn keeps the alpha of the drawn image and replaces its
// colour, so the fill shows only where the icon has pixels. An icon that fails to load gives an
// empty QIcon.
QIcon tinted_icon(const QString& name)
{
    const QImage icon = Kit::icon(name);
    if (icon.isNull()) return QIcon();
    QImage tinted(icon.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    QPainter p(&tinted);
    p.drawImage(0, 0, icon);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(tinted.rect(), Kit::ink(Pal::INK_200));
    p.end();
    return QIcon(QPixmap::fromImage(tinted));
}

// Empty when the action is unknown or has no key bound, so callers get no label to show.
QString key_text()
{
    const QString id = QStringLiteral("ship_next");
    if (!Keymap::has(id) || Keymap::binding(id) == Keymap::NONE) return QString();
    return Keymap::label(id);
}

void set_tip(QWidget* w, const QString& tip)
{
    if (w && w->toolTip() != tip) w->setToolTip(tip);
}

}  // namespace

// The guard is kept as hangar_ too, because it becomes the filter's parent whenever the filter
// leaves the row. The order of the addWidget calls below is the order of the row from left to
// right.
HangarDock::HangarDock(QWidget* guard, QWidget* parent) : KitPanel(parent), hangar_(guard)
{
    setObjectName(QStringLiteral("HangarDock"));
    BoxRef box = Kit::hud_box();
    box->set_content_margins(QMarginsF(PAD, 0, PAD, 0));
    set_box(box);
    Kit::glass(this);
    QHBoxLayout* outer = KitBoxes::row(this);
    row_host_ = new QWidget(this);
    row_ = KitBoxes::row(row_host_, ROW_GAP, {}, QStringLiteral("Row"));
    row_->setAlignment(Qt::AlignCenter);
    outer->addWidget(row_host_, 0, Qt::AlignCenter);

    auto power = [this](const QString& text, const QString& icon, PowerButton::Look look) {
        auto* b = new PowerButton(row_host_);
        b->setup(text, QString(), Pal::INK_400, icon);
        b->set_look(look);
        // Without a focus policy a click leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        row_->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    undock_ = power(QStringLiteral("Undock"), QStringLiteral("rocket-launch"), PowerButton::Look::Primary);
    undock_->setObjectName(QStringLiteral("HangarUndock"));
    undock_->setToolTip(Kit::tip(QStringLiteral("Undock"), QStringLiteral("launch every berthed ship from this station.")));
    connect(undock_, &QAbstractButton::clicked, this, [this] {
        if (undock_asked) undock_asked();
    });

    filter_ = Kit::list_filter(QString::fromLatin1(LIST_KEY), Array(), QStringLiteral("ships"));
    filter_->setObjectName(QStringLiteral("ShipFilter"));
    filter_->guard = guard;
    filter_->setToolTip(Kit::tip(QStringLiteral("Ship filter"),
                                 QStringLiteral("limits which ships the arrows and Tab step through.")));
    row_->addWidget(filter_, 0, Qt::AlignVCenter);
    connect(filter_, &KitListFilter::changed, this, [this] { refresh_arrows(); });

    auto arrow = [this](const QString& text, const char* name) {
        TipButton* b = Kit::button(text, QString(), QStringLiteral("quiet"));
        b->setObjectName(QString::fromLatin1(name));
        b->set_px(Pal::HEAD_PX);
        b->setMinimumSize(32, 40);
        b->setFocusPolicy(Qt::NoFocus);
        row_->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    prev_ = arrow(QStringLiteral("‹"), "PrevShip");
    next_ = arrow(QStringLiteral("›"), "NextShip");
    connect(prev_, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(next_, &QAbstractButton::clicked, this, [this] { step(1); });

    fleet_ = power(QStringLiteral("Fleet"), QStringLiteral("users-three"), PowerButton::Look::Item);
    fleet_->setObjectName(QStringLiteral("HangarFleet"));
    fleet_->setToolTip(
        Kit::tip(QStringLiteral("Fleet"), QStringLiteral("your fleets: which one flies, and the ships waiting here.")));
    connect(fleet_, &QAbstractButton::clicked, this, [this] {
        if (open_fleet_asked) open_fleet_asked();
    });
    deposit_ = power(QStringLiteral("Deposit hold"), QStringLiteral("package"), PowerButton::Look::Item);
    deposit_->setObjectName(QStringLiteral("DepositHold"));
    connect(deposit_, &QAbstractButton::clicked, this, [this] {
        if (service_asked) service_asked(QStringLiteral("deposit"));
    });
    more_ = power(QString(), QString(), PowerButton::Look::More);
    more_->setObjectName(QStringLiteral("HangarMore"));
    more_->setToolTip(HangarShips::more_tip(0, false));
    connect(more_, &QAbstractButton::clicked, this, [this] { open_more(); });

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("HangarMoreMenu"));
    menu_->setToolTipsVisible(true);
    menu_->installEventFilter(this);
    // Deploy must stay the first action: sync_menu finds it at index 0 and keeps it when it
    // rebuilds everything after it.
    QAction* deploy = menu_->addAction(tinted_icon(QStringLiteral("rocket-launch")), QStringLiteral("Deploy"));
    deploy->setData(HangarShips::DEPLOY_ID);
    connect(menu_, &QMenu::triggered, this, [this](QAction* a) {
        if (!a || !service_asked) return;
        const int id = a->data().toInt();
        if (id == HangarShips::DEPLOY_ID) service_asked(QStringLiteral("deploy"));
        else if (id == HangarShips::HOME_ID) service_asked(QStringLiteral("enclave:home"));
        else if (id >= HangarShips::ROUTE_ID && id - HangarShips::ROUTE_ID < menu_routes_.size())
            service_asked(QStringLiteral("enclave:") +
                          menu_routes_[id - HangarShips::ROUTE_ID].dict().get_text(QStringLiteral("faction")));
    });
    // Runs on the still empty snapshot, so the button and arrows have a defined state before the
    // first sync. row_changed is not set yet and is not called.
    sync_deposit();
    refresh_arrows();
}

HangarShips::Picks HangarDock::picks() const
{
    HangarShips::Picks p;
    p.category = filter_->category;
    p.sub = filter_->subcategory;
    return p;
}

int HangarDock::filtered_step(int step) const
{
    return HangarShips::filtered_step(snap_.get_array(QStringLiteral("ships")), picks(), step);
}

void HangarDock::step(int direction)
{
    // An offset of zero means there is no ship to switch to, and the press is dropped.
    const int s = filtered_step(direction);
    if (s != 0 && switch_ship_asked) switch_ship_asked(s);
}

void HangarDock::sync(const Dict& snap)
{
    // Must come first: the three calls below read snap_, not the argument.
    snap_ = snap;
    sync_deposit();
    refresh_arrows();
    sync_menu();
}

void HangarDock::sync_deposit()
{
    const qint64 n = HangarShips::hold_count(snap_);
    const QString text = HangarShips::deposit_text(n);
    // Remembered before the text is written, because the callback at the end needs to know whether
    // the width may have changed. It fires last, when text, state and tooltip already agree.
    const bool changed = deposit_->text() != text;
    if (changed) deposit_->set_name(text);
    if (deposit_->isEnabled() != (n > 0)) deposit_->setEnabled(n > 0);
    set_tip(deposit_, HangarShips::deposit_tip(n));
    if (changed && row_changed) row_changed();
}

// The shown argument is the cache for this one arrow, prev_shown_ or next_shown_. Until
// arrows_written_ is set the comparison is ignored, so the first call writes even when the new
// state equals a default Arrow.
void HangarDock::write_arrow(TipButton* button, const HangarShips::Arrow& arrow, HangarShips::Arrow& shown)
{
    if (arrows_written_ && arrow == shown) return;
    shown = arrow;
    ++arrow_writes_;
    if (button->isEnabled() != arrow.enabled) button->setEnabled(arrow.enabled);
    set_tip(button, arrow.tip);
}

void HangarDock::refresh_arrows()
{
    const QString key = key_text();
    const Array ships = snap_.get_array(QStringLiteral("ships"));
    const QString scope = HangarShips::scope_text(key);
    const Array taxonomy = HangarShips::ship_taxonomy(ships);
    // taxonomy_set_ forces the first hand-over even when the taxonomy is empty. The new values are
    // stored before set_taxonomy runs, so if that call raised changed and came back here, it would
    // find nothing new and not repeat.
    if (filter_->scope != scope || !taxonomy_set_ || !(taxonomy == taxonomy_)) {
        filter_->scope = scope;
        taxonomy_ = taxonomy;
        taxonomy_set_ = true;
        filter_->set_taxonomy(taxonomy);
    }
    // Read after the update above, so both arrows follow the filter as it now stands.
    const HangarShips::Picks p = picks();
    const QString empty = filter_->empty_text();
    write_arrow(prev_, HangarShips::arrow(false, ships, p, key, empty), prev_shown_);
    write_arrow(next_, HangarShips::arrow(true, ships, p, key, empty), next_shown_);
    arrows_written_ = true;
}

void HangarDock::sync_menu()
{
    QAction* first = menu_->actions().value(0);
    const QString deploy = HangarShips::deploy_text(snap_);
    // Done before the early return, since this text can change while the travel entries stay the
    // same.
    if (first && first->text() != deploy) first->setText(deploy);
    const Array routes = HangarShips::routes(snap_);
    const bool home = HangarShips::home(snap_);
    const int travel = int(routes.size()) + (home ? 1 : 0);
    // Deploy alone makes 1. With travel there are also a separator and the entries: two routes and
    // home give 2 + 3 = 5. menu_count_ starts at -1, so the first call always rebuilds.
    const int expected = travel > 0 ? 2 + travel : 1;
    const bool same = menu_count_ == expected && home == menu_home_ && routes == menu_routes_ &&
                      int(menu_->actions().size()) == expected;
    set_tip(more_, HangarShips::more_tip(routes.size(), home));
    if (same) return;
    ++menu_builds_;
    menu_routes_ = routes;
    menu_home_ = home;
    menu_count_ = expected;
    const QList<QAction*> actions = menu_->actions();
    // Starts at 1 to spare Deploy. removeAction only detaches an action, so each is also deleted,
    // later, in case it is still in use further up the call stack.
    for (int i = 1; i < actions.size(); ++i) {
        menu_->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    for (const HangarShips::Entry& e : HangarShips::entries(snap_)) {
        if (e.id == HangarShips::DEPLOY_ID) continue;
        if (e.separator) {
            menu_->addSeparator();
            continue;
        }
        QAction* a = menu_->addAction(tinted_icon(e.icon), e.text);
        // The triggered handler decodes this id against menu_routes_, so entries and menu_routes_
        // have to come from the same snapshot.
        a->setData(e.id);
        a->setToolTip(e.tip);
    }
}

void HangarDock::open_more()
{
    if (!menu_) return;
    const QSize want = menu_->sizeHint();
    const QPoint button_top_right = more_->mapToGlobal(QPoint(more_->width(), 0));
    const int capsule_top = mapToGlobal(QPoint(0, 0)).y();
    // The menu's right edge meets the button's, and its foot stands 8 above the higher of the
    // button and the capsule. With the button's right edge at 900, tops at 700 and 690 and a menu
    // of 200 by 150, it opens at (700, 532).
    const int higher = std::min(button_top_right.y(), capsule_top);
    menu_->popup(QPoint(button_top_right.x() - want.width(), higher - 8 - want.height()));
}

double HangarDock::row_width() const
{
    // The row's least width as it stands, less the filter and its gap while it is in the row.
    const double w = row_->minimumSize().width();
    if (!filter_in_row_) return w;
    // HangarLayout::layout expects the width without the filter and adds the filter and a gap of 4
    // itself. A row of 600 with a filter of 150 gives 446.
    return w - filter_->minimumSizeHint().width() - ROW_GAP;
}

QSizeF HangarDock::filter_size() const
{
    const QSize s = filter_->minimumSizeHint().expandedTo(filter_->minimumSize());
    return QSizeF(s);
}

void HangarDock::set_filter_in_row(bool in)
{
    if (in == filter_in_row_) return;
    filter_in_row_ = in;
    if (in) {
        filter_->setParent(row_host_);
        // The position is looked up from the previous arrow, so the filter returns to its place
        // whatever stands before it.
        row_->insertWidget(row_->indexOf(prev_), filter_, 0, Qt::AlignVCenter);
    } else {
        row_->removeWidget(filter_);
        filter_->setParent(hangar_);
    }
    // setParent hides a widget, so it has to be shown again after either move.
    filter_->show();
}

bool HangarDock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menu_ && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QAction* a = menu_->actionAt(help->pos());
        // An action without a tooltip of its own reports its text, which would only repeat the
        // entry; such entries hide the card instead. Returning true keeps QMenu from showing its
        // own tooltip as well.
        if (a && !a->toolTip().isEmpty() && a->toolTip() != a->text()) TipCardHost::show_tip(menu_, a->toolTip(), help->globalPos());
        else TipCardHost::hide_card();
        return true;
    }
    return KitPanel::eventFilter(watched, event);
}
