// Hud: the status capsule (building, location, pointer, placement and easing), the news
// ticker's feed, the online list, the Titan panel and the combat glow.
#include "main/hud/hud.h"

#include "hud/hud_tac.h"
#include "hud/drawer_mode.h"
#include "hud/hud_layer.h"
#include "hud/hud_menus.h"
#include "hud/news_ticker_strip.h"
#include "hud/online_list.h"
#include "hud/status_capsule.h"
#include "hud/titan_panel.h"
#include "hud/top_bar.h"
#include "kit/elide_label.h"
#include "kit/kit_box_label.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/root_flags.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "main/core/root_core.h"

#include "engine/frame_loop.h"
#include "engine/settings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;

namespace {

// The game menu was opened from the Menu button: it keeps hanging from it while it shows.
const char* const ANCHORED = "hud_anchored";

}  // namespace
using engine::Var;

namespace {

// Replaces a widget's own painting with a callback, without subclassing the widget. The hook is a
// QObject child of the widget it watches, so it needs no owner and goes when the widget goes; that
// is why the bare new in _build_capsule is enough.
class PaintHook : public QObject {
public:
    PaintHook(QWidget* on, std::function<void(QPainter&)> fn) : QObject(on), fn_(std::move(fn)) { on->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Events other than Paint go on to the widget untouched. For Paint the callback draws and
        // true is returned, so the widget's own paintEvent does not run afterwards and cannot draw
        // over the result.
        if (e->type() != QEvent::Paint) return false;
        QPainter p(static_cast<QWidget*>(o));
        fn_(p);
        return true;
    }

private:
    std::function<void(QPainter&)> fn_;
};

// Shows a widget's events to a callback before the widget gets them. It passes on each type of
// event, not only presses, so the callback has to test the type itself. Returning true swallows
// the event, false lets the widget handle it as usual. Like PaintHook it belongs to the widget it
// watches.
class PressHook : public QObject {
public:
    PressHook(QWidget* on, std::function<bool(QEvent*)> fn) : QObject(on), fn_(std::move(fn)) { on->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override { return fn_(e); }

private:
    std::function<bool(QEvent*)> fn_;
};

}  // namespace

// ---------------------------------------------------------------- building

void Hud::_build_online(QWidget* layer)
{
    // 1. and 2. The online button and the latency beside it (moved into the capsule's card).
    caps_.online_button = Kit::button(QStringLiteral("0 online"), ping_tip(-1.0), QStringLiteral("quiet"), layer);
    caps_.online_button->setObjectName(QStringLiteral("OnlineButton"));
    Kit::slim(caps_.online_button, Pal::LABEL_PX, Pal::INK_600, 8.0, 8.0);
    // A click must not take the keyboard focus away from whatever holds it.
    caps_.online_button->setFocusPolicy(Qt::NoFocus);
    caps_.online_button->setStyleSheet(QStringLiteral("color: %1; text-align: left;").arg(QColor(Pal::MOSS).name()));
    QObject::connect(caps_.online_button, &QAbstractButton::clicked, layer, [this] { _open_online(); });
    caps_.online_lag = Kit::label(QString(), Pal::LABEL_PX, layer);
    caps_.online_lag->setObjectName(QStringLiteral("OnlineLag"));
    caps_.online_lag->setTextFormat(Qt::PlainText);
    caps_.online_lag->setAttribute(Qt::WA_TransparentForMouseEvents);
    caps_.online_lag->setProperty(Kit::PHONE_ROW, true);
    caps_.online_lag->hide();
    // 3. The popover.
    caps_.online_popup = new OnlineList(layer);
    // The popover knows only the pilot's name and the spot that was asked for. Opening the menu
    // goes through call() by method name, so the keys name, x and y have to match what that method
    // reads.
    QObject::connect(caps_.online_popup, &OnlineList::pilot_menu_asked, layer, [this](const QString& name, const QPointF& at) {
        call(QStringLiteral("_open_pilot_menu"), Dict{{"name", name}, {"x", at.x()}, {"y", at.y()}});
    });
    // 4. and 6. The event banner: a box that stops the pointer, its tile and label.
    caps_.banner_box = new QWidget(layer);
    caps_.banner_box->setObjectName(QStringLiteral("EventBanner"));
    caps_.banner_box->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(caps_.banner_box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* slot = new QWidget(caps_.banner_box);
    // The slot is 32 px wide and the tile in it 24 px, so a centred tile has 4 px free on each
    // side and the label starts at the same x whatever the tile shows.
    slot->setFixedWidth(32);
    slot->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* slot_row = new QHBoxLayout(slot);
    slot_row->setContentsMargins(0, 0, 0, 0);
    caps_.banner_tile = new QLabel(slot);
    caps_.banner_tile->setObjectName(QStringLiteral("BannerTile"));
    caps_.banner_tile->setFixedSize(24, 24);
    caps_.banner_tile->setAlignment(Qt::AlignCenter);
    slot_row->addWidget(caps_.banner_tile, 0, Qt::AlignCenter);
    caps_.banner_label = Kit::label(QString(), Pal::BODY_PX, caps_.banner_box);
    caps_.banner_label->setObjectName(QStringLiteral("BannerLabel"));
    caps_.banner_label->setTextFormat(Qt::PlainText);
    caps_.banner_label->setWordWrap(false);
    caps_.banner_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The Ignored policy keeps a long text from widening the box and with it the capsule. The
    // label takes the width that is left, and the resize branch of the hook below fits the text to
    // it.
    caps_.banner_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(slot);
    row->addWidget(caps_.banner_label, 1, Qt::AlignVCenter);
    // A resize refits the text and still returns false, so the box's layout also gets the event.
    // Only a left press is consumed, and it dismisses the banner; other buttons pass through. The
    // tile's slot and the label let the mouse through, so a press on them lands on the box as
    // well.
    new PressHook(caps_.banner_box, [this](QEvent* e) {
        if (e->type() == QEvent::Resize) _fit_banner();
        if (e->type() != QEvent::MouseButtonPress) return false;
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        _dismiss_banner();
        return true;
    });
    caps_.banner_box->hide();
    // 5. The Titan panel at the frame's top left, 2 px down, at its own size.
    caps_.titan_hud = new TitanPanel(layer);
    // The spot is worked out from the panel's size at the time of the call, which is why
    // _sync_titan pins it again when the panel appears or goes. Only the corner of the slot is
    // used; the returned size is zero.
    _pin(caps_.titan_hud, [this](const Kit::Rects& rr) {
        const QRectF f = rr["frame"];
        return QRectF(_frame_slot(caps_.titan_hud, QRectF(QPointF(f.x(), f.y() + 2), QSizeF(caps_.titan_hud->size()))).topLeft(), QSizeF(0, 0));
    });
}

void Hud::_build_capsule(QWidget* layer)
{
    // Needs the alert banner, the status labels and the online widgets to exist already, because
    // they are handed to the capsule below: _build_online has to run first. The steps after the
    // adoption only wire signals and set the starting visibility.
    caps_.cap = new StatusCapsule(layer);
    caps_.capsule = caps_.cap;
    caps_.cap->set_phone(rects().phone);
    QObject::connect(caps_.cap->settings_cog, &QAbstractButton::clicked, layer, [this] {
        // The game menu's first entry, the Settings screen.
        int first = 0;
        // Finds the smallest positive menu number; 0 in first stands for none found yet. Records
        // with menu 0, 3 and 1 give 3, then 1, and the 0 is skipped. If no record has a positive
        // number, _on_menu gets 0.
        for (const HudScreens::Record& rec : screens_->records())
            if (rec.menu > 0 && (first == 0 || rec.menu < first)) first = rec.menu;
        _on_menu(first);
    });
    QObject::connect(caps_.cap->chat_pill, &QAbstractButton::clicked, layer, [this] { _chat_pill_pressed(); });
    // The borrowed elements: the capsule decides where they stand, their owners what they show.
    caps_.cap->adopt(sheets_.alert_banner, StatusCapsule::Slot::Notice, 1);
    caps_.cap->adopt(caps_.banner_box, StatusCapsule::Slot::Banner, 1);
    caps_.cap->adopt(top_.status_label, StatusCapsule::Slot::Line1, 1);
    caps_.cap->adopt(top_.chart_label, StatusCapsule::Slot::Line1);
    caps_.cap->adopt(top_.drill_label, StatusCapsule::Slot::Line2, 1);
    caps_.cap->adopt(caps_.online_button, StatusCapsule::Slot::Line2);
    caps_.cap->adopt(caps_.online_lag, StatusCapsule::Slot::Line2);
    caps_.report_button = Kit::button(
        QStringLiteral("Report"),
        Kit::tip(QStringLiteral("Report"),
                 QStringLiteral("sends Vesk a bug or a suggestion; your location and recent log go to Vesk only, and the "
                                "text and your pilot name are posted publicly in the community chat.")),
        QStringLiteral("quiet"), nullptr, QStringLiteral("flag"));
    Kit::slim(caps_.report_button);
    caps_.report_button->setObjectName(QStringLiteral("ReportButton"));
    caps_.report_button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(caps_.report_button, &QAbstractButton::clicked, layer, [this] { call(QStringLiteral("_toggle_report"), {}); });
    for (QWidget* b : {static_cast<QWidget*>(menus_.shard_button), static_cast<QWidget*>(menus_.help_button),
                       static_cast<QWidget*>(menus_.journal_button), static_cast<QWidget*>(menus_.menu_button),
                       static_cast<QWidget*>(caps_.report_button)}) {
        // A button that was not built is skipped, so the row simply has one entry fewer.
        if (!b) continue;
        caps_.cap->adopt(b, StatusCapsule::Slot::Line3);
        // The shard button shows only when it has a text. The others are switched on here, but are
        // seen only while the capsule's card is open.
        b->setVisible(b != menus_.shard_button || !menus_.shard_button->text().isEmpty());
    }
    for (TipLabel* l : {top_.status_label, top_.chart_label, top_.drill_label}) l->setVisible(true);
    sheets_.alert_text->setProperty("may_elide", true);
    caps_.cap->alert_line->setProperty("may_elide", true);
    _build_news_ticker();
    // The combat glow, the alert tint and the danger line follow the combat flag.
    QObject::connect(&root_, &RootCore::combat_changed, layer, [this](bool on) { _on_combat(on); });
    // These two lines close the loop of the glow: _on_combat starts it, each mix it reports goes
    // to _set_combat_mix, which asks edge_glow for a repaint, and the paint hook then draws with
    // the glow's current mix.
    caps_.glow_.on_mix = [this](double v) { _set_combat_mix(v); };
    new PaintHook(shell_.edge_glow, [this](QPainter& p) { _draw_edge_glow(p); });
    // Gives the capsule a real size before its first placement. It stays hidden until
    // _place_capsule finds a logged-in session and a situation in which it should be seen.
    caps_.cap->adjustSize();
    caps_.cap->hide();
}

void Hud::_build_news_ticker()
{
    // A second call does nothing, so there is one strip and one click connection. The strip is a
    // child of the capsule and cannot be built before it.
    if (caps_.news_ticker || !caps_.cap) return;
    caps_.news_ticker = new NewsTickerStrip(caps_.cap);
    caps_.news_ticker->line_label()->setProperty("may_elide", true);
    caps_.cap->add_ticker(caps_.news_ticker);
    caps_.news_ticker->hide();
    QObject::connect(caps_.news_ticker, &NewsTickerStrip::item_clicked, caps_.cap, [this](const Dict& row) { _open_news(row); });
}

// ---------------------------------------------------------------- the snapshot's share

void Hud::_refresh_capsule()
{
    // Brings the capsule's texts and chips in line with the current snapshot. It does not place
    // the capsule itself; the next _place_capsule measures the new contents and eases towards
    // them.
    if (!caps_.cap) return;
    const Dict info = top_info();
    _sync_capsule_status(info.get_text(QStringLiteral("name")), info.get_text(QStringLiteral("cell")), top_.place_word);
    _sync_titan();
    _sync_online();
    _sync_banner();
    // The danger line (the danger scan itself runs in the spread).
    if (top_.in_combat) _sync_combat_line();
    // Counts of zero are left out. With 2 near and 1 raid the chip reads "2 near · 1 inc", with no
    // raid just "2 near", and with neither the list is empty and the chip is hidden.
    QStringList scan;
    if (top_.top_near > 0) scan << QStringLiteral("%1 near").arg(top_.top_near);
    if (top_.top_raids > 0) scan << QStringLiteral("%1 inc").arg(top_.top_raids);
    caps_.cap->set_chip(caps_.cap->scanner, scan.join(QStringLiteral(" \u00b7 ")), top_.risk_tip, !scan.isEmpty());
    StatusCapsule::put_tone(caps_.cap->scanner, Pal::WARN);
    // The new-pilot shield, while it lasts.
    caps_.cap->set_chip(caps_.cap->shield_chip, top_.shield_chip.value(0).to_text(), top_.shield_chip.value(1).to_text(), !top_.shield_chip.isEmpty());
    _flow_plate();
}

void Hud::_sync_capsule_status(const QString& layer_word, const QString& cell, const QString& place)
{
    if (!caps_.cap) return;
    caps_.shell_sector = cell;
    // Comes before the tier check because it also fills the region word; the tier word below has
    // to be written after it to stay on the label.
    caps_.cap->set_location(layer_word, cell, place, status());
    // The tier line (short on a phone) replaces the region word where the region has a tier.
    const QStringList tier = sheets_.tac_map ? sheets_.tac_map->tier_line(root_.snap, Kit::phone()) : QStringList();
    // A tier line counts only when it has its three parts: the word to show, the second argument
    // of the word's look, and the key of its colour band. Anything shorter, or no map at all,
    // falls back to the status and the plain pearl tone.
    if (tier.size() >= 3) {
        StatusCapsule::put_text(caps_.cap->cap_layer, tier[0]);
        caps_.cap->set_word_look(tier[1], Pal::band(tier[2]));
    } else {
        caps_.cap->set_word_look(status(), Pal::PEARL);
    }
    // The tier word answers the pointer with its tooltip; the plain region word lets it pass.
    const bool answers = tier.size() >= 3;
    // The attribute means the opposite of answering, so when the two are equal the label is in the
    // wrong state. Writing it only then leaves the widget alone on most snapshots.
    if (caps_.cap->cap_layer->testAttribute(Qt::WA_TransparentForMouseEvents) == answers)
        caps_.cap->cap_layer->setAttribute(Qt::WA_TransparentForMouseEvents, !answers);
}

void Hud::_sync_titan()
{
    if (!caps_.titan_hud) return;
    // The visibility before the sync is kept because sync() may show or hide the panel. Only a
    // change of it moves things: the panel is pinned anew and the goal chip finds its place again.
    const bool was = caps_.titan_hud->isVisible();
    caps_.titan_hud->sync(root_.snap, top_.server_now ? top_.server_now() : Kit::server_time());
    if (caps_.titan_hud->isVisible() != was) {
        _repin(caps_.titan_hud);
        _place_goal_chip();
    }
}

// ---------------------------------------------------------------- online list

void Hud::_sync_online()
{
    if (!caps_.online_button) return;
    const Var& online = root_.snap.value(QStringLiteral("online"));
    // A snapshot whose online entry is missing or not an array counts as nobody online, so the
    // button reads "0 online".
    const qsizetype n = online.kind() == Var::Kind::Array ? online.size() : 0;
    const QString count = QStringLiteral("%1 online").arg(n);
    if (caps_.online_button->text() != count) caps_.online_button->setText(count);
    const double ms = root_.latency_ms();
    // Remembers which latency the labels show. _tick_capsule compares it with the live value and
    // calls this method between snapshots only when they differ.
    caps_.lag_synced_ = ms;
    const QString lag = OnlineList::lag_text(ms);
    StatusCapsule::put_text(caps_.online_lag, lag);
    // On phone sizes the separate latency label stays hidden even when it has a text; the
    // capsule's own cap_ms label is still filled below.
    StatusCapsule::put_shown(caps_.online_lag, !lag.isEmpty() && !Kit::phone_sizes());
    const QString tip = ping_tip(ms);
    StatusCapsule::put_tip(caps_.online_button, tip);
    // A negative latency means there is no measurement, as with the -1.0 given to the button's
    // first tooltip. The tone and the tooltip are then left as they were; a measured 41.6 gives
    // "42 ms" in the tooltip.
    if (ms >= 0.0) {
        StatusCapsule::put_tone(caps_.online_lag, OnlineList::lag_tone(ms));
        StatusCapsule::put_tip(caps_.online_lag, Kit::tip(QStringLiteral("Ping"), QStringLiteral("the round trip to the server: %1 ms.").arg(qRound(ms))));
    }
    if (caps_.cap) {
        StatusCapsule::put_text(caps_.cap->cap_ms, OnlineList::cap_ms_text(ms));
        StatusCapsule::put_tip(caps_.cap->cap_ms, tip);
        StatusCapsule::put_tone(caps_.cap->cap_ms, OnlineList::lag_tone(ms));
    }
    // A new list refills an open popover; a snapshot without one leaves it as it is.
    if (caps_.online_popup && caps_.online_popup->isVisible() && online.kind() == Var::Kind::Array && !online.same(caps_.online_popup->shown_list()))
        _fill_online();
}

void Hud::_fill_online()
{
    if (!caps_.online_popup) return;
    caps_.online_popup->fill(root_.snap.value(QStringLiteral("online")), root_.snap.get_text(QStringLiteral("name")));
    // New rows can change the size the popover wants, so an open one is placed again. A hidden one
    // is only filled.
    if (caps_.online_popup->isVisible()) caps_.online_popup->open_at(_online_spot());
}

QRect Hud::_online_spot()
{
    // Works in hud_layer coordinates. Without the popover, its button or the layer there is no
    // spot, and an empty rectangle goes back.
    if (!caps_.online_popup || !caps_.online_button || !shell_.hud_layer) return {};
    const QSize want = caps_.online_popup->wanted();
    QRectF anchor(caps_.online_button->mapTo(shell_.hud_layer, QPoint(0, 0)), caps_.online_button->size());
    // While the button sits in the capsule, the anchor reaches to the capsule's right edge, so the
    // popover lines up with the whole box and not with a short button in the middle of it.
    if (caps_.cap && caps_.cap->isAncestorOf(caps_.online_button)) anchor.setRight(std::max(anchor.right(), double(caps_.cap->geometry().right())));
    // Starts at the button's own foot and moves down to the foot of the Report button if that is
    // visible in the capsule and reaches lower. With feet at 60 and 92 the popover is placed with
    // 92, so the button row is not covered.
    double lower = anchor.bottom();
    if (caps_.report_button && caps_.cap && caps_.cap->isAncestorOf(caps_.report_button) && caps_.report_button->isVisible())
        lower = std::max(lower, double(caps_.report_button->mapTo(shell_.hud_layer, QPoint(0, caps_.report_button->height())).y()));
    return _anchor_popup(anchor, QSizeF(want), lower, false);
}

void Hud::_open_online()
{
    if (!caps_.online_popup) return;
    // Filled before it is placed, because _online_spot asks the popover for the size it wants.
    caps_.online_popup->fill(root_.snap.value(QStringLiteral("online")), root_.snap.get_text(QStringLiteral("name")));
    caps_.online_popup->open_at(_online_spot());
}

bool Hud::_seat_fitting_notice(bool on)
{
    // Moves the alert banner between its own notice row and the capsule's top row, and returns
    // whether it sits in the top row afterwards. _place_capsule calls it on each placement, so the
    // unchanged case must cost next to nothing.
    if (!caps_.cap || !sheets_.alert_banner || !sheets_.alert_text) return false;
    // The banner's parent is the state; there is no separate flag that could drift from it.
    const bool seated = sheets_.alert_banner->parentWidget() == caps_.cap->top_row;
    if (on == seated) return seated;
    // Not while the kit re-themes the whole tree; the next placement tries again.
    if (Kit::tree_busy) return seated;
    auto* top = static_cast<QHBoxLayout*>(caps_.cap->top_row->layout());
    // Qt can hide a widget when it gets a new parent, so its own shown state is read before the
    // move and put back after it. isHidden is used because isVisible would also be false while the
    // capsule around it is hidden.
    const bool shown = !sheets_.alert_banner->isHidden();
    if (on) {
        // The notice goes in second place and takes the stretch, while the location gives its
        // share up. The other branch reverses both, so the location fills the row again.
        top->insertWidget(1, sheets_.alert_banner, 1);
        top->setStretchFactor(caps_.cap->location, 0);
    } else {
        caps_.cap->adopt(sheets_.alert_banner, StatusCapsule::Slot::Notice, 1);
        top->setStretchFactor(caps_.cap->location, 1);
    }
    sheets_.alert_banner->setVisible(shown);
    const int gap = on ? StatusCapsule::SEATED_GAP : StatusCapsule::ITEM_GAP;
    top->setSpacing(gap);
    if (sheets_.alert_banner->layout()) sheets_.alert_banner->layout()->setSpacing(gap);
    // The seated notice needs the room of the glyph, the location words and the latency. Leaving
    // the seat shows them all again; the room check in _place_capsule then decides anew whether
    // the place and the latency fit.
    for (QWidget* w : QList<QWidget*>{caps_.cap->glyph, caps_.cap->cap_layer, caps_.cap->cap_cell, caps_.cap->cap_place, caps_.cap->ms_rule, caps_.cap->cap_ms})
        w->setVisible(!on);
    // At most two lines, 2 px tighter, with the full text as the tooltip.
    const QFontMetrics fm(sheets_.alert_text->font());
    // With a line spacing of 18 px the limit is 2 * 18 - 2 = 34 px. Unseated, the limit is lifted
    // again, as otherwise the notice row would keep cutting longer texts.
    sheets_.alert_text->setMaximumHeight(on ? 2 * fm.lineSpacing() - 2 : QWIDGETSIZE_MAX);
    // A label that lets the mouse through gets no hover, so the full text in the tooltip could not
    // be read.
    sheets_.alert_text->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    sheets_.alert_text->setToolTip(on ? sheets_.alert_text->text() : QString());
    return on;
}

void Hud::_open_game_menu()
{
    if (!menus_.menu_node || !menus_.menu_button || !shell_.hud_layer) return;
    // The Menu button is out of sight while the capsule's card is closed. Setting the hover state
    // and placing at once opens the card, so that the button can be visible by the next check and
    // its position can be measured. The linger time holds the card until the open menu itself
    // counts as hovering in _tick_capsule.
    if (caps_.cap && caps_.cap->isAncestorOf(menus_.menu_button) && !menus_.menu_button->isVisible()) {
        caps_.cap_hover = true;
        caps_.cap_hover_left = CapsuleRules::HOVER_LINGER;
        _place_capsule();
    }
    if (!menus_.menu_button->isVisible()) {
        // The button is not on screen: the list opens in the middle of the view.
        HudMenus::fit_rows(menus_.menu_node, rects().phone);
        // _place_popup may have limited the menu to a smaller box last time. The limit has to go
        // before adjustSize, or the menu would keep that size.
        menus_.menu_node->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        menus_.menu_node->adjustSize();
        const QSize s = menus_.menu_node->size();
        const QPointF c = rects().view.center();
        // Half the menu's size is taken off the centre: a 200 by 300 menu in a view centred on
        // 960, 540 opens at 860, 390.
        menus_.menu_node->popup(shell_.hud_layer->mapToGlobal(QPoint(int(c.x() - s.width() / 2.0), int(c.y() - s.height() / 2.0))));
        return;
    }
    const QRect at = _place_game_menu();
    // The mark tells _tick_capsule to move the open menu along with its button. The branch above
    // does not set it, since a centred menu has no button to follow.
    menus_.menu_node->setProperty(ANCHORED, true);
    menus_.menu_node->popup(shell_.hud_layer->mapToGlobal(at.topLeft()));
}

QRect Hud::_place_game_menu()
{
    if (!menus_.menu_node || !menus_.menu_button || !shell_.hud_layer) return {};
    const QRectF anchor(menus_.menu_button->mapTo(shell_.hud_layer, QPoint(0, 0)), menus_.menu_button->size());
    // The menu opens below the lowest button of the row and is never asked to be narrower than the
    // Menu button itself.
    return _place_popup(menus_.menu_node, anchor, _capsule_row_foot(anchor.bottom()), menus_.menu_button->width());
}

double Hud::_capsule_row_foot(double foot) const
{
    // Returns the given foot, or the foot of the Report button when that is visible in the capsule
    // and lies lower. The callers have already checked hud_layer, which the mapping needs.
    if (caps_.cap && caps_.report_button && caps_.report_button->isVisible() && caps_.cap->isAncestorOf(caps_.report_button))
        return std::max(foot, double(caps_.report_button->mapTo(shell_.hud_layer, QPoint(0, caps_.report_button->height())).y()));
    return foot;
}

QRect Hud::_place_popup(QWidget* popup, const QRectF& anchor, double below, int min_width)
{
    if (!popup) return {};
    const bool phone = rects().phone;
    HudMenus::fit_rows(popup, phone);
    // Undoes the limit set at the end of the previous call, so the size hint is not held down by
    // an older, smaller view.
    popup->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QSizeF want = popup->sizeHint();
    // A menu that wants 180 px under a button 220 px wide gets 220; one that wants 260 keeps 260.
    want.setWidth(std::max<double>(want.width(), min_width));
    // On a phone a popup keeps above the dock bar and its powers.
    const double floor = phone ? _dock_foot() - Kit::EDGE : 0.0;
    const QRect at = _anchor_popup(anchor, want, below, true, floor);
    // The size that fits is set as a limit as well as a size, so the popup cannot grow past the
    // view when it is shown. Both are compared first because the open game menu comes through here
    // on every tick.
    if (popup->maximumSize() != at.size()) popup->setMaximumSize(at.size());
    if (popup->size() != at.size()) popup->resize(at.size());
    return at;
}

void Hud::_popup_menu(QMenu* menu, QWidget* from)
{
    if (!menu || !from || !shell_.hud_layer) return;
    const QRectF anchor(from->mapTo(shell_.hud_layer, QPoint(0, 0)), from->size());
    // The menu is placed once, where its source widget stands now. This call does not set the
    // ANCHORED mark, so it does not make the menu follow a widget that moves later.
    const QRect at = _place_popup(menu, anchor, -1.0, 0);
    menu->popup(shell_.hud_layer->mapToGlobal(at.topLeft()));
}

QRect Hud::_anchor_popup(const QRectF& anchor, const QSizeF& want, double lower, bool scrolls, double floor)
{
    return HudMenus::anchor_popup(rects().view, anchor, want, lower, scrolls, floor);
}

QRect Hud::_phone_haven_menu(QWidget* menu, const QRectF& anchor, int min_width)
{
    const Kit::Rects& r = rects();
    return HudMenus::phone_menu(menu, r.view, anchor, r.phone && Pal::new_look(), r["dock_top"].top(), min_width);
}

void Hud::_fit_haven_picker(QComboBox* picker)
{
    if (!picker || !shell_.hud_layer) return;
    // The list of a combo box lives in a top-level container of its own. The view's window is that
    // container, and it is what gets the Show event and the geometry.
    QWidget* popup = picker->view()->window();
    // The hook belongs to the popup's window and its callback runs much later, so the picker is
    // held through a QPointer and checked on each event. Each call of this method installs one
    // more hook; one call per picker is enough.
    QPointer<QComboBox> guard(picker);
    new PressHook(popup, [this, guard, popup](QEvent* e) {
        if (e->type() != QEvent::Show || !guard || !shell_.hud_layer) return false;
        // The picker may not be a descendant of hud_layer, and mapTo works only towards an
        // ancestor. Both are therefore mapped to their common window, and the difference is the
        // picker's position in the layer.
        const QRectF anchor(guard->mapTo(shell_.hud_layer->window(), QPoint(0, 0)) - shell_.hud_layer->mapTo(shell_.hud_layer->window(), QPoint(0, 0)),
                            guard->size());
        const QRect at = _phone_haven_menu(guard->view(), anchor, guard->width());
        // An empty rectangle means there is no fit to apply, and the list keeps the place Qt gives
        // it.
        if (at.width() * at.height() <= 0) return false;
        // The list's own placement runs after the show; the fit follows at the end of the frame.
        QPointer<QWidget> p(popup);
        const QRect global(shell_.hud_layer->mapToGlobal(at.topLeft()), at.size());
        // The popup can be gone by the time this runs, hence the QPointer. The rectangle is
        // captured by value, already in global coordinates.
        engine::defer([p, global] {
            if (p && p->geometry() != global) p->setGeometry(global);
        });
        return false;
    });
}

double Hud::_phone_goal_top(double top, bool hangar_shows, const QRectF& caption)
{
    return HudMenus::goal_top(top, rects().phone, hangar_shows, caption);
}

bool Hud::_help_streaks() const { return HudMenus::streaks_on(root_.session_ok(), root_.snap); }

// ---------------------------------------------------------------- news ticker

bool Hud::_news_on() const
{
    // The ticker is on when the strip exists, the setting is on and the snapshot holds a news
    // array. An empty array passes here; whether there are rows to show is decided by set_rows.
    return caps_.news_ticker && engine::settings().get(NEWS_TICKER) &&
           root_.snap.get_dict(QStringLiteral("events")).value(QStringLiteral("news")).kind() == Var::Kind::Array;
}

void Hud::_place_news_ticker()
{
    if (!caps_.news_ticker) return;
    const Var& news = root_.snap.value(QStringLiteral("events")).get(QStringLiteral("news"));
    // The rows are handed over even while the strip is hidden, so it has current ones when it
    // appears. It then shows only if nothing else claims the view: no shot mode, centre screen,
    // trace panel or open chat.
    const bool rows = caps_.news_ticker->set_rows(news, top_.server_now ? top_.server_now() : Kit::server_time());
    const bool trace_up = sheets_.trace_panel && sheets_.trace_panel->visible();
    const bool show = rows && _news_on() && !RootFlags::is_shot() && !screens_->centre_open() && !trace_up &&
                      !(chat_->exists() && chat_->is_open());
    StatusCapsule::put_shown(caps_.news_ticker, show);
    // The strip moves by the time of the current tick. A placement outside a tick has a step of 0,
    // so the text does not jump ahead.
    if (show) caps_.news_ticker->advance(caps_.cap_step_);
}

// ---------------------------------------------------------------- pointer and tick

bool Hud::_cap_pointer(const std::optional<QPointF>& mouse, bool down)
{
    if (!caps_.cap) return false;
    const QRect place = top_.top_bar ? top_.top_bar->place_rect() : QRect();
    // With fingers there is no hover: a tap opens the card and it stays open between touches.
    // CapsuleRules::Tap works this out from the stored open state, the previous press state and
    // what the finger is on.
    if (_fingers_first()) {
        const bool on_cap = mouse && caps_.cap->isVisible() && caps_.cap->geometry().contains(mouse->toPoint());
        bool on_button = false;
        if (on_cap) {
            QWidget* at = caps_.cap->childAt(caps_.cap->mapFrom(shell_.hud_layer, mouse->toPoint()));
            // Walks up from the deepest child under the finger, so a label or icon inside a button
            // counts as the button. Tap gets this apart from on_cap, to tell pressing a button
            // from tapping the capsule. Over bare capsule childAt gives null and the loop ends at
            // once.
            for (QWidget* w = at; w && w != caps_.cap; w = w->parentWidget())
                if (qobject_cast<QAbstractButton*>(w)) on_button = true;
        }
        const bool on_place = mouse && !place.isEmpty() && place.contains(mouse->toPoint());
        CapsuleRules::Tap tap{caps_.cap_tap_open, caps_.cap_down_was};
        caps_.cap_tap_open = tap.step(down, on_cap, on_button, on_place);
        caps_.cap_down_was = down;
        return caps_.cap_tap_open;
    }
    // The press state is kept up to date here too, so a switch to finger input does not start from
    // an old value.
    caps_.cap_down_was = down;
    if (!mouse) return false;
    const bool top = _top_shown();
    // The box is 6 px larger on each side than the capsule: with a right edge at 500, a pointer at
    // 505 still counts, and a small slip does not close the card. A hidden capsule also answers
    // while the top bar is not shown, so pointing at its place can bring it back.
    if ((caps_.cap->isVisible() || !top) && QRectF(caps_.cap->geometry()).adjusted(-6, -6, 6, 6).contains(*mouse)) return true;
    return top && !place.isEmpty() && place.contains(mouse->toPoint());
}

void Hud::_tick_capsule(double delta)
{
    if (!caps_.cap) return;
    // The time step is a member because _place_capsule takes no argument. It is set here and
    // cleared at the end, so that calls from elsewhere, such as _open_game_menu, place the capsule
    // without moving its easing on a second time.
    caps_.cap_step_ = delta;
    // Runs before the placement, which reads these timers to tell whether the banner is still
    // fresh.
    caps_.banner_timers.run(delta);
    const std::optional<QPointF> mouse = shell_.pointer_at ? shell_.pointer_at() : std::nullopt;
    const bool down = top_.pointer_down ? top_.pointer_down() : bool(QApplication::mouseButtons() & Qt::LeftButton);
    // While a layout is edited its overlay takes the pointer: nothing beneath opens.
    const bool pointed = !_editing_layout() && _cap_pointer(mouse, down);
    // An open game menu or online list counts as pointing at the capsule. Otherwise the card would
    // close, with the button the menu hangs from, as soon as the pointer moved onto the menu.
    const bool menu_open = (menus_.menu_node && menus_.menu_node->isVisible()) || (caps_.online_popup && caps_.online_popup->isVisible());
    CapsuleRules::Hover hover{caps_.cap_hover, caps_.cap_hover_left};
    hover.step(pointed || menu_open, _fingers_first() && down, delta);
    caps_.cap_hover = hover.hover;
    caps_.cap_hover_left = hover.left;
    if (root_.latency_ms() != caps_.lag_synced_) _sync_online();
    _place_capsule();
    // The open game menu follows the Menu button it hangs from.
    if (menus_.menu_node && menus_.menu_node->isVisible() && menus_.menu_node->property(ANCHORED).toBool() &&
        menus_.menu_button && menus_.menu_button->isVisible()) {
        // Asked after _place_capsule, so the menu follows the button's position of this frame and
        // not of the one before.
        const QPoint at = shell_.hud_layer->mapToGlobal(_place_game_menu().topLeft());
        if (menus_.menu_node->pos() != at) menus_.menu_node->move(at);
    }
    caps_.cap_step_ = 0.0;
}

// ---------------------------------------------------------------- placement

void Hud::_place_capsule()
{
    // Decides what the capsule shows, then measures it, then sizes and places it. The order
    // matters: rows, chips and the seated notice have to be settled before the layout's minimum
    // size means anything, and the position needs the final width.
    if (!caps_.cap || !shell_.hud_layer) return;
    const Kit::Rects& r = rects();
    const bool phone = r.phone;
    caps_.cap->set_phone(phone);
    // 1.-3. The band, and the top bar mode below the shell's top bar.
    QRectF band = _drawer_band(r["capsule"]);
    // The top bar mode needs a top bar of some height and a view that is not a phone's. It moves
    // the capsule below that bar and hides its top row.
    const bool top_mode = Kit::shell_top > 0.0 && !phone;
    double left_limit = r.view.left(), right_limit = r.view.right();
    if (top_mode) {
        QWidget* fleet = shell_.drawers.value(DrawerMode::FLEET);
        QWidget* contact = shell_.drawers.value(DrawerMode::CONTACT);
        // A drawer that does not exist yet is treated like an open one, so its column is kept
        // free. Only a drawer that exists and is hidden gives its space to the capsule.
        if (!fleet || fleet->isVisible()) left_limit = r[DrawerMode::FLEET].right() + Kit::EDGE;
        if (!contact || contact->isVisible()) right_limit = r[DrawerMode::CONTACT].left() - Kit::EDGE;
        // The drawer tabs of a cramped view stand beside the capsule, not under it.
        if (QWidget* tab = shell_.drawer_tabs.value(DrawerMode::FLEET); tab && tab->isVisible())
            left_limit = std::max(left_limit, r["fleet_tab"].right() + Kit::EDGE);
        if (QWidget* tab = shell_.drawer_tabs.value(DrawerMode::CONTACT); tab && tab->isVisible())
            right_limit = std::min(right_limit, r["contact_tab"].left() - Kit::EDGE);
        // With limits of 300 and 1300 the band is 1000 px wide. If the limits cross on a very
        // narrow view, the width is 0 and not negative.
        band = QRectF(left_limit, r["capsule"].bottom() + Kit::EDGE, std::max(0.0, right_limit - left_limit), Kit::CAPSULE_H);
    }
    StatusCapsule::put_shown(caps_.cap->top_row, !top_mode);
    StatusCapsule::put_shown(caps_.cap->location, true);
    // 4. The situation.
    CapsuleRules::Inputs in;
    in.chat_open = chat_->exists() && chat_->is_open();
    // The trace panel stands where a centre screen does.
    in.centre_open = screens_->centre_open() || (sheets_.trace_panel && sheets_.trace_panel->visible());
    in.top_mode = top_mode;
    in.top_shown = _top_shown();
    in.alert_shown = alert_visible();
    in.banner_shown = caps_.banner_box && !caps_.banner_box->isHidden();
    // A banner is fresh for its notice time, or longer while a storm is on and the storm timer
    // still runs.
    in.banner_fresh = caps_.banner_timers.notice_left > 0.0 || (caps_.banner_storming && caps_.banner_timers.storm_left > 0.0);
    in.hovered = caps_.cap_hover;
    // This is the ticker's state from the last placement; its new one is known only at step 21,
    // where the value is read again.
    in.ticker_shown = caps_.news_ticker && !caps_.news_ticker->isHidden();
    const bool sheet_up = in.centre_open || in.chat_open || in.layouts_up;
    // Has to come before decide(), which reads in.seated. The wish to seat can be refused while
    // the kit is busy, so the rules get what really happened.
    in.seated = _seat_fitting_notice(Pal::new_look() && phone && sheet_up && in.alert_shown &&
                                     sheets_.alert_target == QLatin1String("alerts") && screens_->in_front(QStringLiteral("fitting")));
    const CapsuleRules::Situation s = CapsuleRules::decide(in);
    // 5. The top bar's notice slot.
    if (top_.top_bar) {
        QString text, tip;
        QColor tone = Pal::AZURE;
        // The alert goes before the banner when both want the slot. If neither applies, the text
        // stays empty and the slot is cleared through the same call.
        if (s.to_bar && in.alert_shown) {
            text = sheets_.alert_text->text();
            tip = sheets_.alert_banner->toolTip();
        } else if (s.to_bar && in.banner_shown && in.banner_fresh) {
            text = caps_.banner.short_text;
            tip = caps_.banner.tooltip;
            if (caps_.banner_storming) tone = Pal::FLARE;
        }
        // The key joins text, tooltip and tone, and show_notice runs only when one of them
        // changes. The unit separator between them keeps different pairs apart: "ab" with "c" does
        // not look like "a" with "bc".
        const QString key = text + QLatin1Char('\x1f') + tip + QLatin1Char('\x1f') + tone.name();
        if (key != caps_.notice_slot_) {
            caps_.notice_slot_ = key;
            top_.top_bar->show_notice(text, tone, tip);
        }
    }
    // 6. and 7. The card and the rows.
    const bool full_was = !caps_.cap->full->isHidden();
    // The old state has to be read before put_shown below changes it; fade_in at the end compares
    // the two to tell a row that has just appeared.
    const bool banner_was = !caps_.cap->banner_row->isHidden();
    StatusCapsule::put_shown(caps_.cap->full, s.open);
    // Phone lines: the chart share leaves line 1 and becomes the status line's tooltip.
    if (top_.chart_label && top_.status_label) {
        const bool phone_lines = Kit::phone_sizes();
        StatusCapsule::put_shown(top_.chart_label, !phone_lines && !top_.chart_label->text().isEmpty());
        QString tip;
        if (phone_lines && !top_.chart_label->text().isEmpty())
            tip = top_.chart_label->text() + (top_.chart_label->toolTip().isEmpty() ? QString() : QLatin1Char('\n') + top_.chart_label->toolTip());
        StatusCapsule::put_tip(top_.status_label, tip);
    }
    StatusCapsule::put_shown(caps_.cap->banner_row, s.banner_row);
    StatusCapsule::put_shown(caps_.cap->notice_row, s.notice_row);
    // 8. A notice held under a sheet on a phone becomes one toast.
    const QString toast = caps_.held_notice.offer(phone, s.offer_toast, in.alert_shown, sheets_.alert_text ? sheets_.alert_text->text() : QString());
    if (!toast.isEmpty()) {
        caps_.held_toasts << toast;
        if (KitBoxLabel* t = Kit::toast(shell_.hud_layer, toast, Pal::NOTICE, CapsuleRules::TOAST_S)) t->setObjectName(QStringLiteral("HeldNotice"));
    }
    // 9. The notice sound, once the notice can be seen.
    if (caps_.alert_sound_due && !in.alert_shown) caps_.alert_sound_due = false;
    // The sound waits until the notice can be seen in its row, in the seat or in the top bar. The
    // flag is cleared first, so each notice sounds once however many placements follow.
    if (caps_.alert_sound_due && (s.notice_row || in.seated || (s.to_bar && in.alert_shown))) {
        caps_.alert_sound_due = false;
        // A cue name, not a kit kind: it plays on the sound node.
        if (!Kit::quiet_ui()) root_.hooks.sound->play(Pal::new_mix() ? caps_.alert_sound_cue : QStringLiteral("ui_open"));
    }
    // 10. The storm chip, while the banner row is out of view.
    caps_.cap->set_chip(caps_.cap->storm_chip, caps_.cap_storm_text,
                  Kit::tip(QStringLiteral("Warning"),
                           caps_.banner.short_text + (top_mode ? QStringLiteral(". Hover here for the banner.")
                                                         : QStringLiteral(". Hover the capsule for the banner."))),
                  caps_.banner_storming && !caps_.cap_storm_text.isEmpty() && !s.banner_row);
    // 11. Combat.
    StatusCapsule::put_shown(caps_.cap->danger_chip, top_.in_combat);
    StatusCapsule::put_shown(caps_.cap->alert_row, top_.in_combat);
    // 12. The box.
    const bool instant = Kit::_instant_ui();
    const bool big = s.open || s.notice_up;
    StatusCapsule::Look look = big ? StatusCapsule::Look::Open : StatusCapsule::Look::Rest;
    // Without animations the alert state is part of the look and switches at once. With them the
    // look stays Open or Rest, and the tint comes gradually through _set_combat_mix.
    if (instant && top_.in_combat) look = big ? StatusCapsule::Look::Alert : StatusCapsule::Look::AlertRow;
    if (caps_.cap->look() != look) {
        caps_.cap->set_look(look);
        if (instant) Kit::set_glass_alert(caps_.cap, top_.in_combat);
    }
    // 13. The wanted width.
    const double want_w = in.seated ? band.width() : big ? std::min(Kit::CAPSULE_W, band.width()) : 0.0;
    // 16. Room for the top row: the place gives way first, then the latency.
    QLayout* lay = caps_.cap->layout();
    // Measured anew on each call, because the steps below show and hide parts between one reading
    // and the next.
    auto content = [&] { return QSizeF(lay->totalMinimumSize()); };
    if (!top_mode && !in.seated) {
        const double place_w = caps_.cap->cap_place->minimumSizeHint().width() + CapsuleRules::PART_PAD;
        const double lat_w = caps_.cap->cap_ms->minimumSizeHint().width() + CapsuleRules::PART_PAD;
        QSizeF now = content();
        // The decision has to rest on the full width, not on what happens to be shown. Content of
        // 300 with a hidden place of 80 counts as 380. Without adding it back, the place would
        // seem to fit once hidden, return, not fit, and flicker.
        double full_w = now.width();
        if (caps_.cap->cap_place->isHidden()) full_w += place_w;
        if (caps_.cap->cap_ms->isHidden()) full_w += lat_w;
        const CapsuleRules::Room room = CapsuleRules::room(band.width(), std::max(want_w, full_w), place_w);
        StatusCapsule::put_shown(caps_.cap->cap_place, room.place);
        StatusCapsule::put_shown(caps_.cap->cap_ms, room.latency);
    }
    // 15. The asked size.
    const QSizeF min = content();
    // The capsule is never asked to be smaller than its content: a wish of 0 with content of 240
    // gives 240, and a wish of 360 gives 360. The height likewise takes the larger of the stored
    // minimum and the content.
    QSizeF asked(std::max(want_w, min.width()), std::max(caps_.cap_min_h, min.height()));
    // 17. and 18. The ease: the width both ways, a growing height at once, a shrinking one
    // eased unless a sheet is up.
    const double step = std::clamp(caps_.cap_step_, 0.0, CapsuleRules::STEP_MAX);
    // Still mode, the first placement and the seated notice jump straight to the asked size. The
    // speed is cleared too, or the next eased step would carry on with an old motion.
    if (Kit::_still_ui() || !caps_.cap_placed_ || in.seated) {
        caps_.cap_shown = asked;
        caps_.cap_v = QPointF();
    } else {
        auto ease = [&](double shown, double v, double target, double& out_v) {
            auto [x, nv] = Kit::spring_step(shown, v, target, Kit::STANDARD, 1.0, step);
            // Both the distance and the speed must be small. Distance alone would stop the spring
            // while it passes through the target at full speed.
            if (std::abs(x - target) <= CapsuleRules::SETTLE_PX && std::abs(nv) < CapsuleRules::SETTLE_SPEED) {
                x = target;
                nv = 0.0;
            }
            out_v = nv;
            return x;
        };
        double vx = 0.0, vy = 0.0;
        const double w = ease(caps_.cap_shown.width(), caps_.cap_v.x(), asked.width(), vx);
        double h = ease(caps_.cap_shown.height(), caps_.cap_v.y(), asked.height(), vy);
        // Under an open sheet a shrinking height is taken at once, so the capsule does not overlap
        // the sheet while it eases. The speed is dropped with it.
        if (s.sheet_up && asked.height() < caps_.cap_shown.height()) {
            h = asked.height();
            vy = 0.0;
        }
        caps_.cap_shown = QSizeF(w, h);
        caps_.cap_v = QPointF(vx, vy);
        // The eased size may lag behind, but must not cut the content. If the width shown is 200
        // and the content needs 240, it becomes 240 in this frame and its speed is cleared. Half a
        // pixel is tolerated, so rounding does not stop a motion that is nearly done.
        if (min.width() > caps_.cap_shown.width() + 0.5) {
            caps_.cap_shown.setWidth(min.width());
            caps_.cap_v.setX(0.0);
        }
        // This is what makes a growing height take effect at once: new rows raise the layout's
        // minimum, and the height follows without a spring.
        if (min.height() > caps_.cap_shown.height() + 0.5) {
            caps_.cap_shown.setHeight(min.height());
            caps_.cap_v.setY(0.0);
        }
    }
    // The new rows fade in over the quick duration.
    auto fade_in = [&](QWidget* w, bool was) {
        if (!w) return;
        const bool shown = !w->isHidden();
        // Only a row that was hidden before this placement starts to fade, and not on the
        // capsule's first placement, where everything is new.
        if (shown && !was && caps_.cap_placed_ && !Kit::_still_ui()) caps_.row_fade_.insert(w, 0.0);
        if (!caps_.row_fade_.contains(w)) return;
        // The opacity grows by the share of the quick duration that has passed, so steps of a
        // quarter of it finish in four. A row hidden in mid-fade gets 1.0, which ends its fade and
        // removes the effect below.
        double a = shown ? std::min(1.0, caps_.row_fade_.value(w) + step / Kit::QUICK) : 1.0;
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
        if (a >= 1.0) {
            caps_.row_fade_.remove(w);
            // Setting a null effect deletes the old one. A finished row therefore paints directly
            // again, not through an opacity layer.
            if (effect) w->setGraphicsEffect(nullptr);
            return;
        }
        caps_.row_fade_.insert(w, a);
        if (!effect) {
            effect = new QGraphicsOpacityEffect(w);
            w->setGraphicsEffect(effect);
        }
        effect->setOpacity(a);
    };
    fade_in(caps_.cap->full, full_was);
    fade_in(caps_.cap->banner_row, banner_was);
    // Set only after the easing and the fades, which both read it to recognise the first
    // placement.
    caps_.cap_placed_ = true;
    // Rounds up so the content is not cut by a fraction, after taking off 0.01 for tiny spring
    // remainders: 300.004 stays 300, while 300.3 becomes 301.
    const QSize size(int(std::ceil(caps_.cap_shown.width() - 0.01)), int(std::ceil(caps_.cap_shown.height() - 0.01)));
    if (caps_.cap->minimumSize() != size) caps_.cap->setMinimumSize(size);
    // 19. The position.
    double x = std::floor(band.x() + (band.width() - size.width()) / 2.0);
    if (top_mode && _top_shown() && top_.top_bar) {
        const QRect place = top_.top_bar->place_rect();
        double room_l = r.view.left() + Kit::EDGE;
        if (Kit::rail_w > 0.0) room_l = std::max(room_l, r["rail"].right() + Kit::EDGE);
        room_l = std::max(room_l, left_limit);
        double room_r = std::min(r.view.right() - Kit::EDGE, right_limit);
        // A drawer tab reaching below the capsule's top keeps it clear.
        const TipButton* fleet_tab = shell_.drawer_tabs.value(DrawerMode::FLEET);
        // QRect::right() is the last pixel inside the rectangle, hence the + 1 before the gap is
        // added. The tab on the other side is measured from left(), which needs no correction.
        if (fleet_tab && fleet_tab->isVisible() && fleet_tab->geometry().bottom() >= band.top())
            room_l = std::max(room_l, double(fleet_tab->geometry().right() + 1) + Kit::EDGE);
        const TipButton* contact_tab = shell_.drawer_tabs.value(DrawerMode::CONTACT);
        if (contact_tab && contact_tab->isVisible() && contact_tab->geometry().bottom() >= band.top())
            room_r = std::min(room_r, double(contact_tab->geometry().left()) - Kit::EDGE);
        const double anchor = place.isEmpty() ? band.x() : place.left() + Kit::EDGE;
        // The capsule hangs from the place in the top bar but stays inside the room. With room
        // from 200 to 600 and a width of 300, an anchor at 400 is pulled back to 300, and one at
        // 100 is pushed to 200. If the capsule is wider than the room, the left limit wins.
        x = std::max(room_l, std::min(anchor, room_r - size.width()));
    }
    const QRect at(int(x), int(band.top()), size.width(), size.height());
    if (caps_.cap->geometry() != at) caps_.cap->setGeometry(at);
    // 20. The width at rest, for the goal chip.
    if (!big && !s.sheet_up && !top_mode) caps_.goal_rest_w = size.width();
    // 21. The ticker, then the capsule's own visibility.
    _place_news_ticker();
    // Placing the ticker may have shown or hidden it, and that can decide whether the capsule has
    // anything to show. The rules are asked a second time for the visibility alone; the rows keep
    // the first answer.
    in.ticker_shown = caps_.news_ticker && !caps_.news_ticker->isHidden();
    const bool visible = CapsuleRules::decide(in).visible;
    StatusCapsule::put_shown(caps_.cap, visible && root_.logged());
    if (caps_.cap->isVisible() && caps_.online_popup && caps_.online_popup->isVisible()) caps_.online_popup->raise();
    // The capsule's card opening on hover lies over the column below it and does not move it.
    if (!s.open || caps_.cap_rest_bottom_ == 0) caps_.cap_rest_bottom_ = caps_.cap->geometry().bottom();
    // Comes after the rest bottom is stored, so whatever is stacked below can use this frame's
    // value.
    _stack_frame_top();
    _place_goal_chip();
}

// ---------------------------------------------------------------- combat glow

void Hud::_on_combat(bool on)
{
    // The glass of the two columns takes the alert tint at once.
    for (KitPanel* p : shell_.shell_cols) Kit::set_glass_alert(p, on);
    // The glow jumps to its end state when animations are off or the window is not visible, as
    // nobody would see it ease.
    caps_.glow_.start(shell_.edge_glow, on, Kit::_instant_ui() || !root_.isVisible());
    _sync_combat_line();
}

void Hud::_set_combat_mix(double value)
{
    if (shell_.edge_glow && shell_.hud_layer) {
        // The glow covers the whole layer. Its size is checked on each mix, so a resize during
        // combat is picked up without a separate handler.
        if (shell_.edge_glow->geometry() != shell_.hud_layer->rect()) shell_.edge_glow->setGeometry(shell_.hud_layer->rect());
        // Below the drawing threshold the widget is hidden altogether, so a full-size overlay with
        // nothing to draw is not painted.
        StatusCapsule::put_shown(shell_.edge_glow, value > CombatGlow::DRAW_FROM);
        shell_.edge_glow->update();
    }
    if (!caps_.cap) return;
    caps_.cap->set_edge_mix(value);
    // Without animations _place_capsule sets the glass tint together with the look; writing a mix
    // here as well would give the tint two sources.
    if (!Kit::_instant_ui()) Kit::set_glass_mix(caps_.cap, value);
}

void Hud::_draw_edge_glow(QPainter& painter)
{
    if (shell_.edge_glow) CombatGlow::draw(painter, QRectF(shell_.edge_glow->rect()), caps_.glow_.mix());
}

void Hud::_sync_combat_line()
{
    if (!caps_.cap) return;
    const qint64 near = top_.top_near;
    caps_.cap->set_chip(caps_.cap->danger_chip, CombatGlow::chip_text(top_.threat_count), CombatGlow::chip_tip(top_.threat_count, near), top_.in_combat);
    // Reinforce comes with the dock bar; until then it is never ready.
    const bool reinforce = false;
    // The line is kept in top_ as well as on the label. The label may be elided in a narrow
    // capsule, so the same text also becomes its tooltip.
    top_.combat_line = CombatGlow::line(root_.snap.get_array(QStringLiteral("ships")), top_.threat_count, near, reinforce);
    caps_.cap->alert_line->setText(top_.combat_line);
    StatusCapsule::put_tip(caps_.cap->alert_line, top_.combat_line);
}
