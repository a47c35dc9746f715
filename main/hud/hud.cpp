// Hud: building the interface (_build_ui and its ordered steps) and the root node's seams.
#include "main/hud/hud.h"

#include "engine/event_watch.h"
#include "engine/frame_loop.h"
#include "hud/combat_state.h"
#include "hud/contact_column.h"
#include "hud/dock_bar.h"
#include "hud/drawer_mode.h"
#include "hud/hud_cards.h"
#include "hud/fleet_corner.h"
#include "hud/hangar_handoff.h"
#include "main/hud/hud_item_card.h"
#include "hud/hud_layer.h"
#include "hud/hud_tac.h"
#include "main/hud/hud_tactical.h"
#include "hud/key_pick.h"
#include "hud/skill_polls.h"
#include "hud/status_capsule.h"
#include "hud/top_bar.h"
#include "hud/welcome_card.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "login/landing.h"
#include "main/fleets/fleet_cards.h"
#include "main/fleets/fleet_hud.h"
#include "main/hud/dock_bar_seam.h"
#include "main/hud/hud_chat_share.h"
#include "main/hud/hud_loot.h"
#include "main/hud/hud_dock_camera.h"
#include "main/hud/null_screens.h"
#include "main/map/root_map.h"
#include "main/core/root_core.h"
#include "main/session/session.h"
#include "main/workspace/root_workspace.h"
#include "main/hud/hud_family_seams.h"
#include "map/map_view.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using engine::Dict;

namespace {

using Watch = engine::EventWatch;

// Makes a quiet, slim button that takes no keyboard focus, so pressing it leaves the keys with
// whatever had them before.
TipButton* slim_button(const QString& text, const QString& tip, QWidget* parent, const QString& icon = QString())
{
    TipButton* b = Kit::button(text, tip, QStringLiteral("quiet"), parent, icon);
    Kit::slim(b);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

// Connects the parts the HUD works through; the layer and its widgets wait for build_interface. A
// null argument gets the game's own part in its place. Several parts receive *this while the
// object is still being constructed, so during their own construction they can rely only on
// members set further up.
Hud::Hud(RootCore& root, std::unique_ptr<HudScreens> screens, std::unique_ptr<HudChat> chat,
         std::unique_ptr<HudCards> card_maker)
    : root_(root), chat_(std::move(chat))
{
    // The chat share and the Wrecks window, unless a test hands in its own chat.
    if (!chat_) chat_ = std::make_unique<HudChatShare>(*this);
    sheets_.wrecks = std::make_unique<HudLoot>(*this);
    // When screens are handed in, workspace_ and panel_of are not set here, so code that uses the
    // workspace directly has to test for it, as the timeline handler in call() does.
    if (screens) {
        screens_ = std::move(screens);
    } else {
        auto workspace = std::make_unique<RootWorkspace>(root);
        workspace->set_hud(std::make_unique<HudWorkspaceSide>(*this));
        // A plain pointer to the object that screens_ is about to own. It is taken before the
        // move, which leaves the local pointer empty.
        workspace_ = workspace.get();
        screens_ = std::move(workspace);
        // The table is passed by address, so entries that are added to it afterwards can still be
        // found by the workspace.
        workspace_->set_screen_table(&slots_.screens());
        // The login screen lifts the panels of the screens it opens.
        shell_.panel_of = [this](const QString& id) { return workspace_ ? workspace_->panel_of(id) : nullptr; };
    }
    fleet_side_ = std::make_unique<HudFleetSide>(*this);
    _plug_own_parts();
    // FleetCards is constructed on *fleet_side_, so the fleet side has to exist by this line.
    contacts_.cards = card_maker ? std::move(card_maker) : std::make_unique<FleetCards>(*fleet_side_);
    // The clock is held as a function returning milliseconds since the epoch, so another one can
    // be put in its place.
    top_.now_ms = [] { return QDateTime::currentMSecsSinceEpoch(); };
    auto dock = std::make_unique<DockBarSeam>(*this);
    // Kept for the HUD's own use; ownership passes to root.hooks on the next line.
    dock_seam_ = dock.get();
    root.hooks.dock_bar = std::move(dock);
    // Gives the pointer in the layer's own coordinates, or nothing while there is no layer to
    // measure against.
    shell_.pointer_at = [this]() -> std::optional<QPointF> {
        if (!shell_.hud_layer) return std::nullopt;
        return QPointF(shell_.hud_layer->mapFromGlobal(QCursor::pos()));
    };
}

Hud::~Hud() = default;

// Builds the interface once: _build_ui sets built_, so a second call returns at once. _build_ui
// must come first because it makes hud_layer, which the quest step takes as its parent. The
// stacking at the end covers widgets that did not exist when _build_ui did its own.
void Hud::build_interface(RootCore& root)
{
    Q_UNUSED(root);
    if (built_) return;
    _build_ui();
    _build_input();
    _build_screens_share();
    _build_quests(shell_.hud_layer);
    // The workspace's screens, rail and history row exist from here; the whole HUD is stacked
    // once more with them and the parts built after the first pass.
    screens_->build_widgets();
    _restack();
}

// May be called before the interface exists. The login side keeps the text, and _build_ui reads
// status() when it makes the label, so an early status is not lost.
void Hud::set_status(const QString& text)
{
    LoginHud::set_status(text);
    if (top_.status_label && top_.status_label->text() != text) top_.status_label->setText(text);
}

bool Hud::centre_open() { return screens_->centre_open(); }

// Returns the notice's place in the top bar, or an empty rectangle when there is no bar or it has
// no such place; callers must allow for the empty one.
QRectF Hud::notice_rect()
{
    if (top_.top_bar && !top_.top_bar->notice_rect().isEmpty()) return top_.top_bar->notice_rect();
    return {};
}

// Tests isHidden() and not isVisible(): a banner under a hidden layer is not visible, yet it would
// come back with the layer unless it is hidden itself.
void Hud::hide_alert_banner()
{
    if (sheets_.alert_banner && !sheets_.alert_banner->isHidden()) sheets_.alert_banner->hide();
}

void Hud::apply_blocks(const Dict& msg)
{
    chat_->apply_blocks(msg);
    // The settings panel's list of blocked pilots follows the same message.
    call(QStringLiteral("settings_blocks"), msg);
}

void Hud::back_to_login()
{
    screens_->close_centre();
    _open_drawer(QString(), true);
}

// ---------------------------------------------------------------- _build_ui

void Hud::_build_ui()
{
    // Set before the first step, so code reached from the steps already finds the interface marked
    // as built. The steps depend on their order: later ones use widgets from earlier ones, and a
    // child added later stands over its older siblings until _restack raises the listed ones.
    built_ = true;
    RootCore& r = root_;
    // 1. The HUD level: one layer over the map, the pointer off inside while the login is up.
    shell_.hud_layer = new HudLayer(&r);
    // A root without a map or a view is allowed; the layer then gets no widget to stand in
    // relation to.
    if (MapView* view = r.map() ? r.map()->view() : nullptr) shell_.hud_layer->set_below(view->widget());
    shell_.hud_layer->setGeometry(r.rect());
    // Blocked from the start, before there is a login screen to follow. _bind_login_hud_hover
    // later ties this state to whether that screen is showing.
    shell_.hud_layer->set_blocked(true);
    shell_.hud_layer->show();
    QWidget* layer = shell_.hud_layer;

    // 2. The hangar, the lowest child of the layer.
    _build_hangar(layer);
    // 3. Shell glass and the edge glow.
    _build_shell(layer);
    // 4. The fleet-column corner.
    _build_corner(layer);
    // 5. The status texts (the status capsule takes them into its rows).
    top_.layer_badge = Kit::label(QString(), Pal::LABEL_PX, layer);
    top_.layer_badge->setObjectName(QStringLiteral("LayerBadge"));
    top_.status_label = Kit::label(status(), Pal::HEAD_PX, layer);
    top_.status_label->setObjectName(QStringLiteral("StatusLabel"));
    top_.status_label->setMinimumWidth(150);
    top_.drill_label = Kit::label(QString(), Pal::LABEL_PX, layer);
    top_.drill_label->setObjectName(QStringLiteral("DrillLabel"));
    top_.chart_label = Kit::label(QString(), Pal::LABEL_PX, layer);
    top_.chart_label->setObjectName(QStringLiteral("ChartLabel"));
    top_.ping_label = Kit::label(QString(), Pal::LABEL_PX, layer);
    top_.ping_label->setObjectName(QStringLiteral("PingLabel"));
    top_.ping_label->setTextFormat(Qt::RichText);
    // The ping label keeps the rich text set just above. The others are set to plain text, so a
    // character such as < in a name or message is shown as it is and not read as markup.
    for (TipLabel* l : {top_.status_label, top_.layer_badge, top_.drill_label, top_.chart_label, top_.ping_label}) {
        if (l != top_.ping_label) l->setTextFormat(Qt::PlainText);
        l->hide();  // shown in the capsule's rows
    }
    // 6. The online list, banners and the Titan panel.
    _build_online(layer);
    // 7. The duel strip.
    strips_.duel_strip = new QWidget(layer);
    strips_.duel_strip->setObjectName(QStringLiteral("DuelStrip"));
    auto* duel_row = new QHBoxLayout(strips_.duel_strip);
    duel_row->setContentsMargins(8, 0, 8, 0);
    strips_.duel_label = Kit::label(QString(), Pal::BODY_PX, strips_.duel_strip);
    strips_.duel_label->setTextFormat(Qt::PlainText);
    strips_.duel_label->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Pal::FLARE).name()));
    strips_.duel_accept = Kit::button(QStringLiteral("Accept"),
                              Kit::tip(QStringLiteral("Accept"),
                                       QStringLiteral("fights this pilot in a duel. Both pilots must accept.")),
                              QStringLiteral("primary"), strips_.duel_strip);
    strips_.duel_decline = Kit::button(QStringLiteral("Decline"),
                               Kit::tip(QStringLiteral("Decline"), QStringLiteral("turns the duel down, or withdraws your offer.")),
                               QStringLiteral("quiet"), strips_.duel_strip);
    duel_row->addWidget(strips_.duel_label, 1);
    duel_row->addWidget(strips_.duel_accept);
    duel_row->addWidget(strips_.duel_decline);
    QObject::connect(strips_.duel_accept, &QAbstractButton::clicked, layer, [this] { send(Dict{{"op", "duel_accept"}}); });
    QObject::connect(strips_.duel_decline, &QAbstractButton::clicked, layer, [this] { send(Dict{{"op", "duel_decline"}}); });
    strips_.duel_strip->hide();
    // The strip is at most 520 wide off the phone: a frame of 400 gives 400, a frame of 900 gives
    // 520. On a phone it takes the frame's full width, and the label's minimum is dropped so that
    // it cannot hold the strip wider than a narrow frame.
    _pin(strips_.duel_strip, [this](const Kit::Rects& rr) {
        const QRectF f = rr["frame"];
        if (strips_.duel_label) strips_.duel_label->setMinimumWidth(rr.phone ? 0 : DUEL_LABEL_W);
        return _frame_slot(strips_.duel_strip, QRectF(f.x(), f.y(), rr.phone ? f.width() : std::min(520.0, f.width()), 36));
    }, true);
    // 8. The fireteam strip and the police column (built after the friendly column, below), the
    // chat dock with the pilot safety box, the loot prompt and the calls row; 9. the stash
    // screen: its own share.
    chat_->build(layer);
    // 10. The fleet column.
    strips_.fleet_head = _header(layer, QPointF(), QStringLiteral("Fleet"));
    strips_.fleet_head->setObjectName(QStringLiteral("FleetHead"));
    strips_.fleet_strip = Kit::label(QString(), Pal::LABEL_PX, layer);
    strips_.fleet_strip->setObjectName(QStringLiteral("FleetStrip"));
    strips_.fleet_strip->setTextFormat(Qt::RichText);  // the parts are escaped, the warnings coloured
    // The pointer passes through this text to what lies beneath it.
    strips_.fleet_strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    strips_.fleet_strip->resize(150, 18);
    strips_.fleets_button = slim_button(QStringLiteral("Fleets"),
                                Kit::tip(QStringLiteral("Fleets"),
                                         QStringLiteral("stored fleets: switch, restock, and move ships at Haven.")),
                                layer);
    strips_.fleets_button->setObjectName(QStringLiteral("FleetsButton"));
    QObject::connect(strips_.fleets_button, &QAbstractButton::clicked, layer,
                     [this] { screens_->open(QStringLiteral("fleets"), {}, strips_.fleets_button); });
    // _column gives back two widgets: the inner list, which takes the cards, and through the last
    // argument the scroll area around it. Pins and hint targets use the scroll area.
    strips_.ship_box = _column(layer, rects()["fleet_box"], &strips_.fleet_scroll);
    strips_.fleet_scroll->setObjectName(QStringLiteral("FleetList"));
    _pin(strips_.fleet_scroll, [this](const Kit::Rects& rr) { return _fleet_list_rect(rr); }, true);

    // 11. The contact column's heads.
    contacts_.contacts_head = _header(layer, QPointF(), QStringLiteral("Contacts"));
    contacts_.contacts_head->setObjectName(QStringLiteral("ContactsHead"));
    contacts_.threat_head = new QWidget(layer);
    contacts_.threat_head->setObjectName(QStringLiteral("ThreatHead"));
    auto* threat_row = new QHBoxLayout(contacts_.threat_head);
    threat_row->setContentsMargins(0, 0, 0, 0);
    TipLabel* threats = Kit::caps(QStringLiteral("Threats"), contacts_.threat_head, Pal::FLARE);
    shell_.new_look_heads << threats;
    contacts_.threat_count_label = Kit::label(QStringLiteral("0"), Pal::LABEL_PX, contacts_.threat_head);
    threat_row->addWidget(threats);
    threat_row->addWidget(contacts_.threat_count_label);
    contacts_.threat_head->adjustSize();
    contacts_.threat_head->hide();
    contacts_.sort_button = slim_button(QStringLiteral("By lock"),
                              Kit::tip(QStringLiteral("Sort"),
                                       QStringLiteral("orders contacts by your lock, by lowest hull, or by name.")),
                              layer);
    contacts_.sort_button->setObjectName(QStringLiteral("SortButton"));
    // Sized here because the pins below subtract the button's width, and the first layout already
    // needs it.
    contacts_.sort_button->adjustSize();
    QObject::connect(contacts_.sort_button, &QAbstractButton::clicked, layer, [this] { _cycle_sort(); });
    contacts_.wreck_chip = slim_button(QStringLiteral("Wrecks"),
                             Kit::tip(QStringLiteral("Wrecks"), QStringLiteral("lists the wrecks where your ships are, with Take.")),
                             layer, QStringLiteral("package"));
    contacts_.wreck_chip->setObjectName(QStringLiteral("WreckChip"));
    contacts_.wreck_chip->adjustSize();
    contacts_.wreck_chip->hide();
    QObject::connect(contacts_.wreck_chip, &QAbstractButton::clicked, layer,
                     [this] { screens_->open(QStringLiteral("loot"), Dict{{"toggle", true}}, contacts_.wreck_chip); });
    // One line shared by the heads and the buttons beside them: 10 in from each side of the
    // column, 56 below its top and 22 high. A column at x 1000 and 300 wide gives a line from 1010
    // to 1290.
    auto head_line = [](const Kit::Rects& rr) {
        const QRectF c = rr["contact_col"];
        return QRectF(c.x() + 10, c.y() + 56, c.width() - 20, 22);
    };
    // This pin and the next three give a position with a zero size; the widgets get their size
    // from adjustSize instead.
    _pin(contacts_.contacts_head, [head_line](const Kit::Rects& rr) { return QRectF(head_line(rr).topLeft(), QSizeF(0, 0)); });
    _pin(contacts_.threat_head, [head_line](const Kit::Rects& rr) { return QRectF(head_line(rr).topLeft(), QSizeF(0, 0)); });
    // Aligned to the right by the button's present width, so a line ending at 1290 puts a button
    // 70 wide at 1220. A text that changes the width needs the pin worked out again.
    _pin(contacts_.sort_button, [this, head_line](const Kit::Rects& rr) {
        const QRectF h = head_line(rr);
        return QRectF(QPointF(h.right() - contacts_.sort_button->width(), h.y() - 2), QSizeF(0, 0));
    });
    // Stands 6 to the left of the sort button, so both widths count: with 70 for the button and 80
    // for the chip, a line ending at 1290 puts the chip at 1134.
    _pin(contacts_.wreck_chip, [this, head_line](const Kit::Rects& rr) {
        const QRectF h = head_line(rr);
        return QRectF(QPointF(h.right() - contacts_.sort_button->width() - 6 - contacts_.wreck_chip->width(), h.y() - 2), QSizeF(0, 0));
    });

    // 12. The contact list.
    contacts_.npc_box = _column(layer, rects()["contact_box"], &contacts_.npc_scroll);
    contacts_.npc_scroll->setObjectName(QStringLiteral("ContactList"));
    // A child of the list but not part of its layout; _sync_contacts_virtual moves it by hand to
    // where the other contacts begin.
    contacts_.others_head = Kit::caps(QStringLiteral("Others"), contacts_.npc_box);
    contacts_.others_head->hide();
    _pin(contacts_.npc_scroll, [this](const Kit::Rects& rr) { return _contact_list_rect(rr); }, true);

    // 13. The friendly column, outside the contact column on its left.
    contacts_.friendly_col = new QWidget(layer);
    contacts_.friendly_col->setObjectName(QStringLiteral("FriendlyColumn"));
    auto* fcol = new QVBoxLayout(contacts_.friendly_col);
    fcol->setContentsMargins(0, 0, 0, 0);
    contacts_.friendly_head = Kit::caps(QStringLiteral("Friendly"), contacts_.friendly_col, Pal::INK_100);
    shell_.new_look_heads << contacts_.friendly_head;
    fcol->addWidget(contacts_.friendly_head);
    // The height of 200 is only a start. The contacts sync fixes it to the number of friendly
    // rows.
    contacts_.friendly_box = _column(contacts_.friendly_col, QRectF(0, 0, Kit::CARD_BOX_W, 200), &contacts_.friendly_scroll);
    fcol->addWidget(contacts_.friendly_scroll);
    contacts_.friendly_col->resize(int(Kit::CARD_BOX_W), 240);
    contacts_.friendly_col->hide();
    // Shifted left by its own width and a gap of 10 from the contact column, with its top level
    // with the contact list and not with the column's head.
    _pin(contacts_.friendly_col, [](const Kit::Rects& rr) {
        const QRectF c = rr["contact_col"];
        return QRectF(QPointF(c.x() - (Kit::CARD_BOX_W + 10), rr["contact_box"].y()), QSizeF(0, 0));
    });

    // 14. The empty-contacts text.
    contacts_.contacts_empty = Kit::label(QStringLiteral("No contacts in your sectors.\nPulsing red hexes mark threats."),
                                Pal::LABEL_PX, layer);
    contacts_.contacts_empty->setObjectName(QStringLiteral("ContactsEmpty"));
    contacts_.contacts_empty->setTextFormat(Qt::PlainText);
    contacts_.contacts_empty->setWordWrap(true);
    contacts_.contacts_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    contacts_.contacts_empty->hide();
    _pin(contacts_.contacts_empty, [](const Kit::Rects& rr) {
        const QRectF b = rr["contact_box"];
        return QRectF(b.x(), b.y(), 248, 40);
    });

    // The fireteam strip and the police column of step 8.
    _build_follow_share(layer);

    // 15. The nav row: one item per screen with a nav place, then the recent-screens button.
    shell_.nav_row = new QWidget(layer);
    shell_.nav_row->setObjectName(QStringLiteral("Nav"));
    auto* nav_layout = new QHBoxLayout(shell_.nav_row);
    nav_layout->setContentsMargins(0, 0, 0, 0);
    nav_layout->setSpacing(2);
    QList<HudScreens::Record> navs;
    for (const HudScreens::Record& rec : screens_->records())
        if (rec.nav > 0) navs << rec;
    // A stable sort keeps records with the same nav number in the order records() gave them. The
    // menu below is sorted by its own number in the same way.
    std::stable_sort(navs.begin(), navs.end(), [](const auto& a, const auto& b) { return a.nav < b.nav; });
    for (const HudScreens::Record& rec : navs) {
        // Copied, because the lambda outlives the local list that rec refers to.
        const QString id = rec.id;
        TipButton* b = _nav_item(shell_.nav_row, rec, [this, id] { return screens_->in_front(id); });
        if (id == QLatin1String("fitting") || id == QLatin1String("industry") || id == QLatin1String("charter"))
            shell_.hint_targets.insert(id, b);
    }
    shell_.workspace_recent_phone = Kit::button(QString(),
                                         Kit::tip(QStringLiteral("Recent screens"), QStringLiteral("opens a screen you used recently.")),
                                         QStringLiteral("quiet"), nullptr, QStringLiteral("list"));
    shell_.workspace_recent_phone->setObjectName(QStringLiteral("RecentScreens"));
    shell_.workspace_recent_phone->setAccessibleName(QStringLiteral("Recent screens"));
    shell_.workspace_recent_phone->setMinimumSize(Kit::TAP_PX, Kit::TAP_PX);
    shell_.workspace_recent_phone->hide();
    // The button was made without a parent; adding it to this layout gives it to nav_row. Index 0
    // puts it before the screen items, although they were made first.
    nav_layout->insertWidget(0, shell_.workspace_recent_phone);
    _pin(shell_.nav_row, [](const Kit::Rects& rr) {
        const QRectF c = rr["contact_col"];
        return QRectF(c.x(), c.y(), c.width(), 50);
    }, true);

    // 16.-19. The Shard, Help, Journal and Menu buttons (the capsule shows them in its rows).
    menus_.shard_button = Kit::button(QString(), QString(), QStringLiteral("quiet"), layer);
    menus_.shard_button->setObjectName(QStringLiteral("ShardButton"));
    menus_.shard_button->setFocusPolicy(Qt::NoFocus);
    menus_.shard_button->hide();
    QObject::connect(menus_.shard_button, &QAbstractButton::clicked, layer,
                     [this] { screens_->open(QStringLiteral("skills"), Dict{{"toggle", true}}, menus_.shard_button); });
    menus_.help_button = Kit::button(QString(),
                              Kit::tip(QStringLiteral("Help"),
                                       QStringLiteral("every system, and the tutorial; the key opens help about the open screen.")),
                              QStringLiteral("quiet"), layer, QStringLiteral("question"));
    menus_.help_button->setObjectName(QStringLiteral("HelpButton"));
    QObject::connect(menus_.help_button, &QAbstractButton::clicked, layer,
                     [this] { screens_->open(QStringLiteral("help"), {}, menus_.help_button); });
    menus_.journal_button = Kit::button(QStringLiteral("Journal"), Kit::tip(QStringLiteral("Journal"), QStringLiteral("alerts, the log and polls.")),
                                 QStringLiteral("quiet"), layer, QStringLiteral("book-open"));
    menus_.journal_button->setObjectName(QStringLiteral("JournalButton"));
    QObject::connect(menus_.journal_button, &QAbstractButton::clicked, layer,
                     [this] { screens_->open(QStringLiteral("journal"), {}, menus_.journal_button); });
    shell_.hint_targets.insert(QStringLiteral("journal"), menus_.journal_button);
    menus_.menu_button = Kit::button(QStringLiteral("Menu"),
                              Kit::tip(QStringLiteral("Menu"), QStringLiteral("settings, quests, and the other screens.")),
                              QStringLiteral("quiet"), layer, QStringLiteral("list"));
    menus_.menu_button->setObjectName(QStringLiteral("MenuButton"));
    menus_.menu_button->setFocusPolicy(Qt::NoFocus);
    shell_.hint_targets.insert(QStringLiteral("menu"), menus_.menu_button);
    // A child of the menu button, so the menu goes when the button does.
    menus_.menu_node = new QMenu(menus_.menu_button);
    menus_.menu_node->setObjectName(QStringLiteral("GameMenu"));
    QList<HudScreens::Record> menus;
    for (const HudScreens::Record& rec : screens_->records())
        if (rec.menu > 0) menus << rec;
    std::stable_sort(menus.begin(), menus.end(), [](const auto& a, const auto& b) { return a.menu < b.menu; });
    for (const HudScreens::Record& rec : menus) {
        QAction* a = menus_.menu_node->addAction(QIcon(QPixmap::fromImage(Kit::icon(rec.icon))), rec.title);
        // Screen actions carry the record's own menu number, while the registered entries below
        // carry MENU_SLOT_BASE plus their index. _on_menu tells the two apart by number alone, so
        // a record's number must stay out of the registered entries' range.
        a->setData(rec.menu);
    }
    // The registered entries after the screens', each shown while it says so.
    for (int i = 0; i < slots_.menu_entries().size(); ++i) {
        const HudSlots::MenuEntry& e = slots_.menu_entries()[i];
        QAction* a = e.icon.isEmpty() ? menus_.menu_node->addAction(e.label)
                                      : menus_.menu_node->addAction(QIcon(QPixmap::fromImage(Kit::icon(e.icon))), e.label);
        // The index is the only link back to the entry, so the order of menu_entries() must not
        // change once the menu is built. An entry registered later would have no action here.
        a->setData(MENU_SLOT_BASE + i);
        a->setObjectName(e.id);
        a->setVisible(!e.shown || e.shown());
    }
    // The conditions are asked again at each opening, because they may have changed since the menu
    // was built. Screen actions fall below the base, give a negative index and are left alone; an
    // entry without a condition counts as shown.
    QObject::connect(menus_.menu_node, &QMenu::aboutToShow, layer, [this] {
        for (QAction* a : menus_.menu_node->actions()) {
            const int i = a->data().toInt() - MENU_SLOT_BASE;
            if (i < 0 || i >= slots_.menu_entries().size()) continue;
            const HudSlots::MenuEntry& e = slots_.menu_entries()[i];
            const bool shown = !e.shown || e.shown();
            if (a->isVisible() != shown) a->setVisible(shown);
        }
    });
    QObject::connect(menus_.menu_node, &QMenu::triggered, layer, [this](QAction* a) { _on_menu(a->data().toInt()); });
    QObject::connect(menus_.menu_node, &QMenu::aboutToHide, layer, [this] { menus_.menu_node->setProperty("hud_anchored", false); });
    QObject::connect(menus_.menu_button, &QAbstractButton::clicked, layer, [this] { _open_game_menu(); });
    for (QWidget* w : {static_cast<QWidget*>(menus_.help_button), static_cast<QWidget*>(menus_.journal_button),
                       static_cast<QWidget*>(menus_.menu_button)})
        w->hide();  // shown in the capsule's rows

    // 20. The workspace rail comes with the workspace; the top bar; the dock bar with its share.
    _build_top_bar(layer);
    _build_dock(layer);
    // 21. The panels come with their subsystems; their signals go through wire(). The item card.
    HudItemCard::build(*this, layer);
    // 22. The notice banner.
    sheets_.alert_banner = new QWidget(layer);
    sheets_.alert_banner->setObjectName(QStringLiteral("Notice"));
    sheets_.alert_banner->setCursor(Qt::PointingHandCursor);
    sheets_.alert_banner->setToolTip(Kit::tip(QStringLiteral("Alert"), QStringLiteral("opens the Journal's alerts.")));
    auto* banner_row = new QHBoxLayout(sheets_.alert_banner);
    banner_row->setSpacing(12);
    sheets_.alert_tile = new QLabel(sheets_.alert_banner);
    sheets_.alert_tile->setObjectName(QStringLiteral("NoticeTile"));
    static_cast<QLabel*>(sheets_.alert_tile)->setPixmap(QPixmap::fromImage(Kit::icon(QStringLiteral("book-open"))));
    sheets_.alert_text = Kit::label(QString(), Pal::BODY_PX, sheets_.alert_banner);
    sheets_.alert_text->setTextFormat(Qt::PlainText);
    sheets_.alert_text->setWordWrap(true);
    sheets_.notice_stash = Kit::button(QStringLiteral("Open stash"),
                               Kit::tip(QStringLiteral("Open stash"), QStringLiteral("shows the stash, where the hold went when you docked.")),
                               QStringLiteral("quiet"), sheets_.alert_banner, QStringLiteral("package"));
    sheets_.notice_stash->setObjectName(QStringLiteral("OpenStash"));
    sheets_.notice_stash->hide();
    sheets_.notice_shut = Kit::button(QString(), Kit::tip(QStringLiteral("Dismiss"), QStringLiteral("hides this notice; the Journal keeps it.")),
                              QStringLiteral("quiet"), sheets_.alert_banner, QStringLiteral("x"));
    sheets_.notice_shut->setFocusPolicy(Qt::NoFocus);
    banner_row->addWidget(sheets_.alert_tile);
    banner_row->addWidget(sheets_.alert_text, 1);
    banner_row->addWidget(sheets_.notice_stash);
    banner_row->addWidget(sheets_.notice_shut);
    QObject::connect(sheets_.notice_stash, &QAbstractButton::clicked, layer, [this] {
        hide_alert_banner();
        screens_->open(QStringLiteral("stash"), {}, sheets_.notice_stash);
    });
    QObject::connect(sheets_.notice_shut, &QAbstractButton::clicked, layer, [this] { hide_alert_banner(); });
    sheets_.alert_banner->hide();

    // 23. The wing footer and the hint targets; the other panels of this step come with theirs.
    strips_.wing_foot = new QWidget(layer);
    strips_.wing_foot->setObjectName(QStringLiteral("WingFoot"));
    strips_.wing_foot->setAttribute(Qt::WA_TransparentForMouseEvents);
    strips_.wing_foot->hide();
    // The hints for the fleet and the contacts point at the scroll areas, not at the lists inside
    // them, because an inner list can be far taller than the part in sight.
    shell_.hint_targets.insert(QStringLiteral("top_row"), shell_.nav_row);
    shell_.hint_targets.insert(QStringLiteral("fleet"), strips_.fleet_scroll);
    shell_.hint_targets.insert(QStringLiteral("contacts"), contacts_.npc_scroll);
    shell_.hint_overlay_ = new QWidget(layer);
    shell_.hint_overlay_->setObjectName(QStringLiteral("HintOverlay"));
    // The overlay covers the whole layer, so it has to let the pointer through or it would block
    // every control below it.
    shell_.hint_overlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
    shell_.hint_overlay_->setGeometry(layer->rect());
    shell_.hint_overlay_->hide();  // shown while the quest-line ring has a target

    // The fleet cards, the command bar and the own-ship strip.
    fleets = std::make_unique<FleetHud>(*fleet_side_);
    fleets->build(layer);

    // 24. The login screen, level 5, over the HUD layer.
    build_login(r);
    // 25. The parts registered with the interface (the report box); 26. the capsule.
    for (const HudSlots::Part& part : slots_.parts())
        if (part.build) part.build(layer);
    // Comes after the status texts and the Shard, Help, Journal and Menu buttons, because the
    // capsule takes them into its rows.
    _build_capsule(layer);
    // 27. The drawers (the touch strip, waypoint and layout chooser come with theirs).
    _build_drawers(layer);
    // The spool bar, the sector card in the contact drawer and the trace panel.
    HudTactical::build(*this, layer);
    // 28. The sheet scrim, the stacking, and the HUD's pointer following the login screen.
    _stack_hud(layer);
    _bind_login_hud_hover();
    _build_dock_powers();
    // 32. The first layout, and again whenever the window's size changes.
    watch_ = new Watch(shell_.hud_layer, [this](QObject* o, QEvent* e) {
        // Only a resize of the root itself counts. The layer takes the new size first, so the
        // layout does not run on a layer of the old size. The filter returns false so that the
        // root still receives the event.
        if (o == &root_ && e->type() == QEvent::Resize) {
            shell_.hud_layer->setGeometry(root_.rect());
            _layout_hud();
        }
        return false;
    });
    root_.installEventFilter(watch_);
    // Asked for directly, since the filter answers only to resizes that come after it was
    // installed.
    _layout_hud();
}

// Makes the glass behind both side columns, a head and a foot for each. The two panes of a column
// share one drawer key and are told apart by the map they are in, so a key leads to both. They are
// also listed together in shell_cols.
void Hud::_build_shell(QWidget* layer)
{
    auto pane = [&](const QString& title, const QString& key, bool head) {
        auto* p = new KitPanel(layer);
        p->setObjectName(title);
        // The panes are backdrops, so the pointer passes through to what is below them.
        p->setAttribute(Qt::WA_TransparentForMouseEvents);
        p->set_box(Kit::surface(Pal::alpha(Pal::NEW_VOID, 0.55), QColor(0, 0, 0, 0), Kit::SHELL_RADIUS));
        Kit::glass(p);
        (head ? shell_.shell_heads : shell_.shell_feet).insert(key, p);
        shell_.shell_cols << p;
        return p;
    };
    pane(QStringLiteral("FleetColumn"), DrawerMode::FLEET, true);
    pane(QStringLiteral("FleetFoot"), DrawerMode::FLEET, false);
    pane(QStringLiteral("ContactColumn"), DrawerMode::CONTACT, true);
    pane(QStringLiteral("ContactFoot"), DrawerMode::CONTACT, false);
    shell_.edge_glow = new QWidget(layer);
    shell_.edge_glow->setObjectName(QStringLiteral("EdgeGlow"));
    shell_.edge_glow->setAttribute(Qt::WA_TransparentForMouseEvents);
    shell_.edge_glow->hide();  // drawn by the combat glow while in combat
}

// Makes the bar and ties its signals to the HUD. Chat and report presses go through call() by
// name, which lets registered parts answer them too; the others run HUD methods or chip functions
// directly. The layer is the context of each connection, so none outlives it.
void Hud::_build_top_bar(QWidget* layer)
{
    top_.top_bar = TopBar::make(layer);
    QObject::connect(top_.top_bar, &TopBar::chat_pressed, layer, [this] { call(QStringLiteral("_chat_pill_pressed"), {}); });
    QObject::connect(top_.top_bar, &TopBar::report_pressed, layer, [this] { call(QStringLiteral("_toggle_report"), {}); });
    QObject::connect(top_.top_bar, &TopBar::place_pressed, layer, [this] { _on_place_pressed(); });
    QObject::connect(top_.top_bar, &TopBar::notice_pressed, layer, [this] { _on_notice_pressed(); });
    QObject::connect(top_.top_bar, &TopBar::extra_chip_pressed, layer, [this](const QString& id) {
        // The loop does not stop at a match, so two chips registered under one id both hear the
        // press. A chip without a function is passed over.
        for (const HudSlots::Chip& chip : slots_.chips())
            if (chip.id == id && chip.pressed) chip.pressed();
    });
    // Keeps the root's combat state at hand for the contacts pass, which marks and counts threats
    // only while it is true.
    QObject::connect(&root_, &RootCore::combat_changed, layer, [this](bool on) { top_.in_combat = on; });
    // The place chips' tooltips stand under the capsule that hovering them opens.
    top_.top_bar->tip_floor = [this] {
        QWidget* cap = caps_.capsule;
        if (!cap || !cap->isVisible()) return INT_MIN;
        return cap->mapToGlobal(QPoint(0, cap->height())).y();
    };
}

// Makes a heading in capitals that the pointer passes through, already sized to its text because a
// pin may give it no more than a position. Under the new look it also joins new_look_heads.
TipLabel* Hud::_header(QWidget* parent, const QPointF& at, const QString& text)
{
    TipLabel* l = Kit::caps(text, parent, Pal::INK_100);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->move(at.toPoint());
    l->adjustSize();
    if (Pal::new_look()) shell_.new_look_heads << l;
    return l;
}

// Builds a scroll area with a vertical list inside and returns the list, not the area. The area
// goes out through scroll, which may be null. Callers find the list's QVBoxLayout and insert their
// cards there.
QWidget* Hud::_column(QWidget* parent, const QRectF& rect, QScrollArea** scroll)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // HUD lists scroll by wheel and touch; the keyboard stays with the map and the open screen.
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setAttribute(Qt::WA_NoSystemBackground);
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->setGeometry(rect.toRect());
    area->setMinimumSize(rect.size().toSize());
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* v = new QVBoxLayout(list);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    // The stretch takes the spare height and keeps the cards at the top. Cards must be inserted
    // before it by index; one added at the end would land below the empty space.
    v->addStretch(1);
    area->setWidget(list);
    // Said again because QScrollArea::setWidget turns automatic filling on for its widget; without
    // this line the list would paint a background over the glass.
    list->setAutoFillBackground(false);
    if (scroll) *scroll = area;
    return list;
}

// Builds one cell of the nav row, an icon button above its name, and stores the button with its
// shown function in nav_items, so the checked look can be worked out again later. The same
// function decides what a press does: open the screen, or close it when it is already in front.
TipButton* Hud::_nav_item(QWidget* row, const HudScreens::Record& rec, std::function<bool()> shown)
{
    auto* cell = new QWidget(row);
    cell->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* v = new QVBoxLayout(cell);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    const QString tip = Kit::tip(rec.title, rec.nav_effect.isEmpty() ? rec.effect : rec.nav_effect);
    TipButton* b = Kit::button(QString(), tip, QStringLiteral("quiet"), cell, rec.icon);
    b->setObjectName(rec.title);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCheckable(true);
    b->setMinimumSize(36, 28);
    TipLabel* name = Kit::caps(rec.title, cell);
    name->setAlignment(Qt::AlignHCenter);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    v->addWidget(b, 0, Qt::AlignHCenter);
    v->addWidget(name, 0, Qt::AlignHCenter);
    // The row must already have a QHBoxLayout, since this cast is not checked. The equal stretch
    // shares the width evenly among the cells.
    static_cast<QHBoxLayout*>(row->layout())->addWidget(cell, 1);
    const QString id = rec.id;
    // The handler takes its own copies of id and shown, as rec and the parameter do not last until
    // a press.
    QObject::connect(b, &QAbstractButton::clicked, row, [this, b, id, shown] {
        // A press alone never flips the look: it follows whether the screen is in front.
        b->setChecked(shown());
        if (!shown()) screens_->open(id, Dict{{"toggle", true}}, b);
        else screens_->close_centre();
    });
    // The function is moved only now, after the click handler has taken its copy. Moved earlier,
    // it would leave that handler with an empty function, and calling one throws.
    shell_.nav_items << HudShellPart::NavItem{b, std::move(shown)};
    return b;
}

// Turns a menu number into an action, testing the registered entries first, then the tier card,
// then the screens. The number is the one _build_ui stored on the action.
void Hud::_on_menu(int id)
{
    if (const int i = id - MENU_SLOT_BASE; i >= 0 && i < slots_.menu_entries().size()) {
        if (menus_.menu_node) menus_.menu_node->hide();
        // An entry may have no function; choosing it then just closes the menu.
        if (const auto& run = slots_.menu_entries()[i].run) run();
        return;
    }
    // Taken before the records are searched, so a record with this number would not be opened from
    // here.
    if (id == 10) {
        call(QStringLiteral("_open_tier_card"), {});
        return;
    }
    // Help is the fallback for a number that no record has. The search runs to the end, so if two
    // records shared a number the later one would open.
    QString screen = QStringLiteral("help");
    for (const HudScreens::Record& rec : screens_->records())
        if (rec.menu == id) screen = rec.id;
    screens_->open(screen, Dict{{"via", "menu"}}, menus_.menu_button);
}

// Keeps the HUD layer blocked while the login screen is up. The present state is set once, then
// the screen's own show and hide events keep it current. It needs both the landing and the layer,
// so it runs after build_login, and without either it binds nothing.
void Hud::_bind_login_hud_hover()
{
    Landing* l = landing();
    if (!l || !shell_.hud_layer) return;
    // A login screen that is not hidden counts as up even if isVisible() is false, which is so
    // while the window around it has not been shown yet.
    shell_.hud_layer->set_blocked(l->isVisible() || !l->isHidden());
    auto* w = new Watch(shell_.hud_layer, [this](QObject*, QEvent* e) {
        if (e->type() == QEvent::Show) shell_.hud_layer->set_blocked(true);
        if (e->type() == QEvent::Hide) shell_.hud_layer->set_blocked(false);
        // False lets the login screen handle the event as usual.
        return false;
    });
    l->installEventFilter(w);
}

// Makes the sheet that dims the HUD and then sets the first order of the layer's children. The
// sheet is one of the widgets in that order, so it has to exist before _restack runs.
void Hud::_stack_hud(QWidget* layer)
{
    shell_.sheet_scrim = new QWidget(layer);
    shell_.sheet_scrim->setObjectName(QStringLiteral("SheetScrim"));
    // The sheet only darkens; presses go through it to what lies below.
    shell_.sheet_scrim->setAttribute(Qt::WA_TransparentForMouseEvents);
    shell_.sheet_scrim->setAutoFillBackground(true);
    QPalette p = shell_.sheet_scrim->palette();
    p.setColor(QPalette::Window, Pal::alpha(Pal::VOID, 0.46));
    shell_.sheet_scrim->setPalette(p);
    shell_.sheet_scrim->setGeometry(layer->rect());
    shell_.sheet_scrim->hide();
    _restack();
}

// The one list that decides what stands over what. Entries may be null, for parts not built or not
// open, and _restack passes over them. A widget raised by hand elsewhere falls below the listed
// ones at the next _restack, so a part that must stay on top belongs in this list.
QList<QWidget*> Hud::stack_order() const
{
    // Brought to the front in this order, the last topmost; everything else stays beneath the
    // edge glow in the order it was added.
    QList<QWidget*> order{shell_.edge_glow, shell_.sheet_scrim};
    // The workspace's widgets sit at three levels: its panels low, its rail just above them, and
    // its top parts over everything else. That is why they are added in separate places.
    const HudScreens::Stack ws = screens_->stack();
    order << ws.panels;
    order << ws.rail << (fleets ? static_cast<QWidget*>(fleets->strip()) : nullptr);
    if (DockBar* bar = dock_bar()) order << bar->tray() << bar->row();
    order << (contacts_.structure_menu ? contacts_.structure_menu->widget() : nullptr);
    order << chat_->dock_widget() << strips_.duel_strip << strips_.team_strip << top_.top_bar << caps_.cap;
    if (sheets_.welcome) order << sheets_.welcome->scrim() << sheets_.welcome->panel();
    order << sheets_.report_box << shell_.hint_overlay_;
    // Then the workspace's history row, pair controls and trackers, the topmost of all.
    order << ws.top;
    return order;
}

// Applies stack_order by raising its widgets one after another, so the last one raised ends on
// top. It can be run again freely, and has to be after building a widget that has a place in the
// order.
void Hud::_restack()
{
    QWidget* layer = shell_.hud_layer;
    if (!layer) return;
    // Widgets that now live under another parent are left alone, because raise() orders siblings
    // only and would disturb the order inside that parent.
    for (QWidget* w : stack_order())
        if (w && w->parentWidget() == layer) w->raise();
    // In drawer mode the open drawer and its tabs stand over all of it again.
    if (drawer_stack_ != QLatin1String("desk")) {
        // The recorded drawer state is dropped before the drawers are stacked again, as the loop
        // above has just raised other widgets over them.
        drawer_stack_.clear();
        _stack_drawers(true);
    }
}

// ---------------------------------------------------------------- panel wiring

bool Hud::send(const Dict& op)
{
    // A request that was not sent is not noted, so nothing shows as asked that was never asked.
    if (!root_._send(op)) return false;
    // Picks, wing selections and reinforce lines show as asked until the snapshot shows them.
    const QString name = op.get_text(QStringLiteral("op"));
    // The same object that the card menu overlays on the snapshot, so a choice noted here shows
    // there as well.
    ShipChoice::Pending& pending = sheets_.pending_choice;
    if (name == QLatin1String("pick")) pending.note_pick(op);
    else if (name == QLatin1String("wing_select")) pending.note_wing(op, root_.snap);
    else if (name == QLatin1String("trigger")) pending.note_trigger(op);
    else return true;
    // Reached only by the three noted requests; the others have returned by now. Syncing at once
    // lets the fleet's display follow the choice without waiting for a snapshot.
    if (fleets) fleets->sync();
    return true;
}

// Hands the actual sending to the cue system as a function. That function holds op by reference,
// so it is valid only during this call and must not be kept for later. It goes straight to
// root_._send and so adds nothing to the pending choices.
bool Hud::send_cued(const Dict& op, const QString& cue, const QString& by)
{
    // The cue system records what the request should change and sends it.
    return root_.session()->hooks().send_cued(op, cue, by, [this, &op] { return root_._send(op); });
}

void Hud::open(const QString& screen, const Dict& params) { screens_->open(screen, params); }

// Finds a handler by its exact name: first the HUD's own, then those the parts registered, then
// the item card. True means that the name was answered, not that something changed, since several
// branches do nothing when their part is missing. For an unknown name it logs a warning and
// returns false.
bool Hud::call(const QString& handler, const Dict& args)
{
    if (handler == QLatin1String("_on_chat_unread")) _on_chat_unread(args.get_int(QStringLiteral("count")));
    else if (handler == QLatin1String("_chat_pill_pressed")) _chat_pill_pressed();
    else if (handler == QLatin1String("_chat_or_more")) _chat_or_more(args.get_bool(QStringLiteral("chat_first")));
    else if (handler == QLatin1String("_sync_shell_glass")) _sync_shell_glass();
    else if (handler == QLatin1String("_open_tier_card")) _open_tier_card();
    else if (handler == QLatin1String("_sync_banner")) _sync_banner();
    else if (handler == QLatin1String("press_sound")) Kit::ui_sound(QStringLiteral("press"));
    else if (handler == QLatin1String("_touch_keep_bar")) {
        if (root_.touch_built) strips_.command_left = 3.0;
    }
    else if (handler == QLatin1String("_on_wing")) {
        if (fleets) fleets->on_wing(args.get_text(QStringLiteral("slot")), args.get_text(QStringLiteral("mode")));
    }
    else if (handler == QLatin1String("dock_bar_fit_deferred")) {
        if (DockBar* bar = dock_bar()) bar->fit_later();
    }
    else if (handler == QLatin1String("repin_fleet_list_deferred")) {
        // The list is held through a QPointer because the deferred function runs later, when the
        // widget may already have been destroyed; the pointer is null then.
        QPointer<QWidget> list = strips_.fleet_scroll;
        engine::FrameLoop::instance().defer([this, list] {
            if (list) _repin(list);
        });
    }
    else if (handler == QLatin1String("_send_fit_preview"))
        _send_fit_preview(args.get_text(QStringLiteral("ship_id")), args.get_text(QStringLiteral("item_id")),
                          args.get_text(QStringLiteral("swaps_id")));
    else if (handler == QLatin1String("_send_fit_swap"))
        _send_fit_swap(args.get_text(QStringLiteral("item_id")), args.get_text(QStringLiteral("ship_id")),
                       args.get_text(QStringLiteral("swaps_id")));
    else if (handler == QLatin1String("trace_start")) _trace_start(args.get_text(QStringLiteral("row_id")));
    else if (handler == QLatin1String("_open_guest_save")) {
        if (Session* s = root_.session()) s->_open_guest_save();
    }
    else if (handler == QLatin1String("_log_out_asked")) {
        if (Session* s = root_.session()) s->_log_out_asked();
    }
    else if (handler == QLatin1String("_sync_workspace_timeline")) {
        if (workspace_) workspace_->_sync_workspace_timeline();
    }
    else if (handler == QLatin1String("_on_select")) send(Dict{{"op", "take"}, {"ship", args.value(QStringLiteral("id"))}});
    else if (handler == QLatin1String("_glide_to_cell")) {
        const engine::Array cell = args.get_array(QStringLiteral("cell"));
        // A cell must be exactly two numbers: [4, 7] becomes QPoint(4, 7), and the camera glides
        // to the centre of that hex. Another length, or no hex grid yet, moves nothing.
        if (cell.size() == 2 && root_.hex) {
            RootCamera& cam = root_.map()->camera_rig;
            cam._glide_camera(root_.hex->center(QPoint(int(cell[0].to_int()), int(cell[1].to_int()))));
        }
    }
    else if (handler == QLatin1String("_show_region_notice")) {
        // No notice is shown in this mode, and this return also skips the parts' handlers that
        // would run at the end.
        if (root_.shot) return true;
        AlertNotices::Notice n;
        n.target = QStringLiteral("region");
        n.text = args.get_text(QStringLiteral("text"));
        // Without a time of its own the notice gets SHOW_S. An empty text shows nothing.
        n.seconds = args.get_float(QStringLiteral("seconds"), AlertNotices::SHOW_S);
        if (!n.text.isEmpty()) _show_notice(n);
    }
    else if (handler == QLatin1String("trace_start")) _trace_start(args.get_text(QStringLiteral("row_id")));
    else if (handler == QLatin1String("_toggle_tac_map")) _toggle_tac_map();
    else if (handler == QLatin1String("quit")) QApplication::quit();
    // A chat line from another pilot: the cue watchers pick its sound.
    else if (handler == QLatin1String("play_chat_cue")) root_.hooks.sound->chat_heard(root_.snap);
    else if (handler == QLatin1String("_send_fit_preview"))
        _send_fit_preview(args.get_text(QStringLiteral("ship_id")), args.get_text(QStringLiteral("item_id")),
                          args.get_text(QStringLiteral("swaps_id")));
    else if (handler == QLatin1String("_send_fit_swap"))
        _send_fit_swap(args.get_text(QStringLiteral("item_id")), args.get_text(QStringLiteral("ship_id")),
                       args.get_text(QStringLiteral("swaps_id")));
    else {
        // Handlers of the parts that registered them.
        bool ran = false;
        // The loop goes on after a match, so each part registered under the name is run. A handler
        // without a function does not count as an answer, and the item card is still tried.
        for (const HudSlots::Handler& h : slots_.handlers())
            if (h.name == handler && h.run) {
                h.run(args);
                ran = true;
            }
        if (ran) return true;
        // The item card opens, follows and hides by itself while no part answers for it.
        if (HudItemCard::call(*this, handler, args)) return true;
        // A handler of a part that is not built: said, and the signal goes nowhere.
        qWarning("HUD no handler %s", qPrintable(handler));
        return false;
    }
    // A call the HUD answers itself may be answered by parts too, after it (the fitting sheet
    // follows the ship the root node takes; its item card follows a swap).
    for (const HudSlots::Handler& h : slots_.handlers())
        if (h.name == handler && h.run) h.run(args);
    return true;
}

// Sends a panel's signal through the wiring table, which acts on this HUD. The table's own result
// says only whether the pair is known, and an unknown pair is logged. The caller gets done
// instead, which stays false unless the route sets it.
bool Hud::wire(const QString& panel, const QString& signal, const Dict& args)
{
    bool done = false;
    if (!PanelWiring::route(panel, signal, args, *this, &done)) qWarning("HUD no wiring for %s.%s", qPrintable(panel), qPrintable(signal));
    return done;
}
