// Hud: the status capsule (building, location, pointer, placement and easing), the news
// ticker's feed, the online list, the Titan panel and the combat glow.
#include "main/hud/hud.h"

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
using engine::Var;

namespace {

class PaintHook : public QObject {
public:
    PaintHook(QWidget* on, std::function<void(QPainter&)> fn) : QObject(on), fn_(std::move(fn)) { on->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint) return false;
        QPainter p(static_cast<QWidget*>(o));
        fn_(p);
        return true;
    }

private:
    std::function<void(QPainter&)> fn_;
};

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
    online_button = Kit::button(QStringLiteral("0 online"), ping_tip(-1.0), QStringLiteral("quiet"), layer);
    online_button->setObjectName(QStringLiteral("OnlineButton"));
    Kit::slim(online_button, Pal::LABEL_PX, Pal::INK_600, 8.0, 8.0);
    online_button->setFocusPolicy(Qt::NoFocus);
    online_button->setStyleSheet(QStringLiteral("color: %1; text-align: left;").arg(QColor(Pal::MOSS).name()));
    QObject::connect(online_button, &QAbstractButton::clicked, layer, [this] { _open_online(); });
    online_lag = Kit::label(QString(), Pal::LABEL_PX, layer);
    online_lag->setObjectName(QStringLiteral("OnlineLag"));
    online_lag->setTextFormat(Qt::PlainText);
    online_lag->setAttribute(Qt::WA_TransparentForMouseEvents);
    online_lag->setProperty(Kit::PHONE_ROW, true);
    online_lag->hide();
    // 3. The popover.
    online_popup = new OnlineList(layer);
    QObject::connect(online_popup, &OnlineList::pilot_menu_asked, layer, [this](const QString& name, const QPointF& at) {
        call(QStringLiteral("_open_pilot_menu"), Dict{{"name", name}, {"x", at.x()}, {"y", at.y()}});
    });
    // 4. and 6. The event banner: a box that stops the pointer, its tile and label.
    banner_box = new QWidget(layer);
    banner_box->setObjectName(QStringLiteral("EventBanner"));
    banner_box->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(banner_box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* slot = new QWidget(banner_box);
    slot->setFixedWidth(32);
    slot->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* slot_row = new QHBoxLayout(slot);
    slot_row->setContentsMargins(0, 0, 0, 0);
    banner_tile = new QLabel(slot);
    banner_tile->setObjectName(QStringLiteral("BannerTile"));
    banner_tile->setFixedSize(24, 24);
    banner_tile->setAlignment(Qt::AlignCenter);
    slot_row->addWidget(banner_tile, 0, Qt::AlignCenter);
    banner_label = Kit::label(QString(), Pal::BODY_PX, banner_box);
    banner_label->setObjectName(QStringLiteral("BannerLabel"));
    banner_label->setTextFormat(Qt::PlainText);
    banner_label->setWordWrap(false);
    banner_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    banner_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(slot);
    row->addWidget(banner_label, 1, Qt::AlignVCenter);
    new PressHook(banner_box, [this](QEvent* e) {
        if (e->type() == QEvent::Resize) _fit_banner();
        if (e->type() != QEvent::MouseButtonPress) return false;
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        _dismiss_banner();
        return true;
    });
    banner_box->hide();
    // 5. The Titan panel at the frame's top left, 2 px down, at its own size.
    titan_hud = new TitanPanel(layer);
    _pin(titan_hud, [](const Kit::Rects& rr) {
        const QRectF f = rr["frame"];
        return QRectF(QPointF(f.x(), f.y() + 2), QSizeF(0, 0));
    });
}

void Hud::_build_capsule(QWidget* layer)
{
    cap = new StatusCapsule(layer);
    capsule = cap;
    cap->set_phone(rects().phone);
    QObject::connect(cap->settings_cog, &QAbstractButton::clicked, layer, [this] {
        // The game menu's first entry, the Settings screen.
        int first = 0;
        for (const HudScreens::Record& rec : screens_->records())
            if (rec.menu > 0 && (first == 0 || rec.menu < first)) first = rec.menu;
        _on_menu(first);
    });
    QObject::connect(cap->chat_pill, &QAbstractButton::clicked, layer, [this] { _chat_pill_pressed(); });
    // The borrowed elements: the capsule decides where they stand, their owners what they show.
    cap->adopt(alert_banner, StatusCapsule::Slot::Notice, 1);
    cap->adopt(banner_box, StatusCapsule::Slot::Banner, 1);
    cap->adopt(status_label, StatusCapsule::Slot::Line1, 1);
    cap->adopt(chart_label, StatusCapsule::Slot::Line1);
    cap->adopt(drill_label, StatusCapsule::Slot::Line2, 1);
    cap->adopt(online_button, StatusCapsule::Slot::Line2);
    cap->adopt(online_lag, StatusCapsule::Slot::Line2);
    report_button = Kit::button(QStringLiteral("Report"),
                                Kit::tip(QStringLiteral("Report"), QStringLiteral("send a bug report or an idea.")),
                                QStringLiteral("quiet"), nullptr, QStringLiteral("bug"));
    report_button->setObjectName(QStringLiteral("ReportButton"));
    report_button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(report_button, &QAbstractButton::clicked, layer, [this] { call(QStringLiteral("_toggle_report"), {}); });
    for (QWidget* b : {static_cast<QWidget*>(shard_button), static_cast<QWidget*>(help_button),
                       static_cast<QWidget*>(journal_button), static_cast<QWidget*>(menu_button),
                       static_cast<QWidget*>(report_button)}) {
        if (!b) continue;
        cap->adopt(b, StatusCapsule::Slot::Line3);
        b->setVisible(b != shard_button || !shard_button->text().isEmpty());
    }
    for (TipLabel* l : {status_label, chart_label, drill_label}) l->setVisible(true);
    alert_text->setProperty("may_elide", true);
    cap->alert_line->setProperty("may_elide", true);
    _build_news_ticker();
    // The combat glow, the alert tint and the danger line follow the combat flag.
    QObject::connect(&root_, &RootCore::combat_changed, layer, [this](bool on) { _on_combat(on); });
    glow_.on_mix = [this](double v) { _set_combat_mix(v); };
    new PaintHook(edge_glow, [this](QPainter& p) { _draw_edge_glow(p); });
    cap->adjustSize();
    cap->hide();
}

void Hud::_build_news_ticker()
{
    if (news_ticker || !cap) return;
    news_ticker = new NewsTickerStrip(cap);
    news_ticker->line_label()->setProperty("may_elide", true);
    cap->add_ticker(news_ticker);
    news_ticker->hide();
    QObject::connect(news_ticker, &NewsTickerStrip::item_clicked, cap, [this](const Dict& row) { _open_news(row); });
}

// ---------------------------------------------------------------- the snapshot's share

void Hud::_refresh_capsule()
{
    if (!cap) return;
    const Dict info = top_info();
    _sync_capsule_status(info.get_text(QStringLiteral("name")), info.get_text(QStringLiteral("cell")), place_word);
    _sync_titan();
    _sync_online();
    _sync_banner();
    // The danger line (the danger scan itself runs in the spread).
    if (in_combat) _sync_combat_line();
    QStringList scan;
    if (top_near > 0) scan << QStringLiteral("%1 near").arg(top_near);
    if (top_raids > 0) scan << QStringLiteral("%1 inc").arg(top_raids);
    cap->set_chip(cap->scanner, scan.join(QStringLiteral(" \u00b7 ")), risk_tip, !scan.isEmpty());
    StatusCapsule::put_tone(cap->scanner, Pal::WARN);
    // The new-pilot shield, while it lasts.
    cap->set_chip(cap->shield_chip, shield_chip.value(0).to_text(), shield_chip.value(1).to_text(), !shield_chip.isEmpty());
    _flow_plate();
}

void Hud::_sync_capsule_status(const QString& layer_word, const QString& cell, const QString& place)
{
    if (!cap) return;
    shell_sector = cell;
    cap->set_location(layer_word, cell, place, status());
    // The tier line replaces the region word where the region has a tier.
    const Var tier = top_info().value(QStringLiteral("tier"));
    if (tier.kind() == Var::Kind::Array && tier.size() >= 3) {
        StatusCapsule::put_text(cap->cap_layer, tier.array()[0].to_text());
        cap->set_word_look(tier.array()[1].to_text(), Pal::band(tier.array()[2].to_text()));
    } else {
        cap->set_word_look(status(), Pal::PEARL);
    }
    // The tier word answers the pointer with its tooltip; the plain region word lets it pass.
    const bool answers = tier.kind() == Var::Kind::Array;
    if (cap->cap_layer->testAttribute(Qt::WA_TransparentForMouseEvents) == answers)
        cap->cap_layer->setAttribute(Qt::WA_TransparentForMouseEvents, !answers);
}

void Hud::_sync_titan()
{
    if (!titan_hud) return;
    const bool was = titan_hud->isVisible();
    titan_hud->sync(root_.snap, server_now ? server_now() : Kit::server_time());
    if (titan_hud->isVisible() != was) {
        _repin(titan_hud);
        _place_goal_chip();
    }
}

// ---------------------------------------------------------------- online list

void Hud::_sync_online()
{
    if (!online_button) return;
    const Var& online = root_.snap.value(QStringLiteral("online"));
    const qsizetype n = online.kind() == Var::Kind::Array ? online.size() : 0;
    const QString count = QStringLiteral("%1 online").arg(n);
    if (online_button->text() != count) online_button->setText(count);
    const double ms = root_.latency_ms();
    lag_synced_ = ms;
    const QString lag = OnlineList::lag_text(ms);
    StatusCapsule::put_text(online_lag, lag);
    StatusCapsule::put_shown(online_lag, !lag.isEmpty() && !Kit::phone_sizes());
    const QString tip = ping_tip(ms);
    StatusCapsule::put_tip(online_button, tip);
    if (ms >= 0.0) {
        StatusCapsule::put_tone(online_lag, OnlineList::lag_tone(ms));
        StatusCapsule::put_tip(online_lag, Kit::tip(QStringLiteral("Ping"), QStringLiteral("the round trip to the server: %1 ms.").arg(qRound(ms))));
    }
    if (cap) {
        StatusCapsule::put_text(cap->cap_ms, OnlineList::cap_ms_text(ms));
        StatusCapsule::put_tip(cap->cap_ms, tip);
        StatusCapsule::put_tone(cap->cap_ms, OnlineList::lag_tone(ms));
    }
    // A new list refills an open popover; a snapshot without one leaves it as it is.
    if (online_popup && online_popup->isVisible() && online.kind() == Var::Kind::Array && !online.same(online_popup->shown_list()))
        _fill_online();
}

void Hud::_fill_online()
{
    if (!online_popup) return;
    online_popup->fill(root_.snap.value(QStringLiteral("online")), root_.snap.get_text(QStringLiteral("name")));
    if (online_popup->isVisible()) online_popup->open_at(_online_spot());
}

QRect Hud::_online_spot()
{
    if (!online_popup || !online_button || !hud_layer) return {};
    const QSize want = online_popup->wanted();
    QRectF anchor(online_button->mapTo(hud_layer, QPoint(0, 0)), online_button->size());
    if (cap && cap->isAncestorOf(online_button)) anchor.setRight(std::max(anchor.right(), double(cap->geometry().right())));
    double lower = anchor.bottom();
    if (report_button && cap && cap->isAncestorOf(report_button) && report_button->isVisible())
        lower = std::max(lower, double(report_button->mapTo(hud_layer, QPoint(0, report_button->height())).y()));
    return _anchor_popup(anchor, QSizeF(want), lower, false);
}

void Hud::_open_online()
{
    if (!online_popup) return;
    online_popup->fill(root_.snap.value(QStringLiteral("online")), root_.snap.get_text(QStringLiteral("name")));
    online_popup->open_at(_online_spot());
}

bool Hud::_seat_fitting_notice(bool on)
{
    if (!cap || !alert_banner || !alert_text) return false;
    const bool seated = alert_banner->parentWidget() == cap->top_row;
    if (on == seated) return seated;
    // Not while the kit re-themes the whole tree; the next placement tries again.
    if (Kit::tree_busy) return seated;
    auto* top = static_cast<QHBoxLayout*>(cap->top_row->layout());
    const bool shown = !alert_banner->isHidden();
    if (on) {
        top->insertWidget(1, alert_banner, 1);
        top->setStretchFactor(cap->location, 0);
    } else {
        cap->adopt(alert_banner, StatusCapsule::Slot::Notice, 1);
        top->setStretchFactor(cap->location, 1);
    }
    alert_banner->setVisible(shown);
    const int gap = on ? StatusCapsule::SEATED_GAP : StatusCapsule::ITEM_GAP;
    top->setSpacing(gap);
    if (alert_banner->layout()) alert_banner->layout()->setSpacing(gap);
    for (QWidget* w : QList<QWidget*>{cap->glyph, cap->cap_layer, cap->cap_cell, cap->cap_place, cap->ms_rule, cap->cap_ms})
        w->setVisible(!on);
    // At most two lines, 2 px tighter, with the full text as the tooltip.
    const QFontMetrics fm(alert_text->font());
    alert_text->setMaximumHeight(on ? 2 * fm.lineSpacing() - 2 : QWIDGETSIZE_MAX);
    alert_text->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    alert_text->setToolTip(on ? alert_text->text() : QString());
    return on;
}

void Hud::_open_game_menu()
{
    if (!menu_node || !menu_button || !hud_layer) return;
    if (cap && cap->isAncestorOf(menu_button) && !menu_button->isVisible()) {
        cap_hover = true;
        cap_hover_left = CapsuleRules::HOVER_LINGER;
        _place_capsule();
    }
    const QRect at = _place_game_menu();
    menu_node->popup(hud_layer->mapToGlobal(at.topLeft()));
}

QRect Hud::_place_game_menu()
{
    if (!menu_node || !menu_button || !hud_layer) return {};
    const QRectF anchor(menu_button->mapTo(hud_layer, QPoint(0, 0)), menu_button->size());
    const QRect at = _anchor_popup(anchor, QSizeF(menu_node->sizeHint()), anchor.bottom(), true);
    if (menu_node->maximumSize() != at.size()) menu_node->setMaximumSize(at.size());
    return at;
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
    if (!picker || !hud_layer) return;
    QWidget* popup = picker->view()->window();
    QPointer<QComboBox> guard(picker);
    new PressHook(popup, [this, guard, popup](QEvent* e) {
        if (e->type() != QEvent::Show || !guard || !hud_layer) return false;
        const QRectF anchor(guard->mapTo(hud_layer->window(), QPoint(0, 0)) - hud_layer->mapTo(hud_layer->window(), QPoint(0, 0)),
                            guard->size());
        const QRect at = _phone_haven_menu(guard->view(), anchor, guard->width());
        if (at.width() * at.height() <= 0) return false;
        // The list's own placement runs after the show; the fit follows at the end of the frame.
        QPointer<QWidget> p(popup);
        const QRect global(hud_layer->mapToGlobal(at.topLeft()), at.size());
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
    return news_ticker && engine::settings().get(NEWS_TICKER) &&
           root_.snap.get_dict(QStringLiteral("events")).value(QStringLiteral("news")).kind() == Var::Kind::Array;
}

void Hud::_place_news_ticker()
{
    if (!news_ticker) return;
    const Var& news = root_.snap.value(QStringLiteral("events")).get(QStringLiteral("news"));
    const bool rows = news_ticker->set_rows(news, server_now ? server_now() : Kit::server_time());
    const bool show = rows && _news_on() && !RootFlags::is_shot() && !screens_->centre_open() &&
                      !(chat_->exists() && chat_->is_open());
    StatusCapsule::put_shown(news_ticker, show);
    if (show) news_ticker->advance(cap_step_);
}

// ---------------------------------------------------------------- pointer and tick

bool Hud::_cap_pointer(const std::optional<QPointF>& mouse, bool down)
{
    if (!cap) return false;
    const QRect place = top_bar ? top_bar->place_rect() : QRect();
    if (_fingers_first()) {
        const bool on_cap = mouse && cap->isVisible() && cap->geometry().contains(mouse->toPoint());
        bool on_button = false;
        if (on_cap) {
            QWidget* at = cap->childAt(cap->mapFrom(hud_layer, mouse->toPoint()));
            for (QWidget* w = at; w && w != cap; w = w->parentWidget())
                if (qobject_cast<QAbstractButton*>(w)) on_button = true;
        }
        const bool on_place = mouse && !place.isEmpty() && place.contains(mouse->toPoint());
        CapsuleRules::Tap tap{cap_tap_open, cap_down_was};
        cap_tap_open = tap.step(down, on_cap, on_button, on_place);
        cap_down_was = down;
        return cap_tap_open;
    }
    cap_down_was = down;
    if (!mouse) return false;
    const bool top = _top_shown();
    if ((cap->isVisible() || !top) && QRectF(cap->geometry()).adjusted(-6, -6, 6, 6).contains(*mouse)) return true;
    return top && !place.isEmpty() && place.contains(mouse->toPoint());
}

void Hud::_tick_capsule(double delta)
{
    if (!cap) return;
    cap_step_ = delta;
    banner_timers.run(delta);
    const std::optional<QPointF> mouse = pointer_at ? pointer_at() : std::nullopt;
    const bool down = pointer_down ? pointer_down() : bool(QApplication::mouseButtons() & Qt::LeftButton);
    const bool pointed = _cap_pointer(mouse, down);
    const bool menu_open = (menu_node && menu_node->isVisible()) || (online_popup && online_popup->isVisible());
    CapsuleRules::Hover hover{cap_hover, cap_hover_left};
    hover.step(pointed || menu_open, _fingers_first() && down, delta);
    cap_hover = hover.hover;
    cap_hover_left = hover.left;
    if (root_.latency_ms() != lag_synced_) _sync_online();
    _place_capsule();
    cap_step_ = 0.0;
}

// ---------------------------------------------------------------- placement

void Hud::_place_capsule()
{
    if (!cap || !hud_layer) return;
    const Kit::Rects& r = rects();
    const bool phone = r.phone;
    cap->set_phone(phone);
    // 1.-3. The band, and the top bar mode below the shell's top bar.
    QRectF band = _drawer_band(r["capsule"]);
    const bool top_mode = Kit::shell_top > 0.0 && !phone;
    double left_limit = r.view.left(), right_limit = r.view.right();
    if (top_mode) {
        QWidget* fleet = drawers.value(DrawerMode::FLEET);
        QWidget* contact = drawers.value(DrawerMode::CONTACT);
        if (!fleet || fleet->isVisible()) left_limit = r[DrawerMode::FLEET].right() + Kit::EDGE;
        if (!contact || contact->isVisible()) right_limit = r[DrawerMode::CONTACT].left() - Kit::EDGE;
        band = QRectF(left_limit, r["capsule"].bottom() + Kit::EDGE, std::max(0.0, right_limit - left_limit), Kit::CAPSULE_H);
    }
    StatusCapsule::put_shown(cap->top_row, !top_mode);
    StatusCapsule::put_shown(cap->location, true);
    // 4. The situation.
    CapsuleRules::Inputs in;
    in.chat_open = chat_->exists() && chat_->is_open();
    in.centre_open = screens_->centre_open();
    in.top_mode = top_mode;
    in.top_shown = _top_shown();
    in.alert_shown = alert_visible();
    in.banner_shown = banner_box && !banner_box->isHidden();
    in.banner_fresh = banner_timers.notice_left > 0.0 || (banner_storming && banner_timers.storm_left > 0.0);
    in.hovered = cap_hover;
    in.ticker_shown = news_ticker && !news_ticker->isHidden();
    const bool sheet_up = in.centre_open || in.chat_open || in.layouts_up;
    in.seated = _seat_fitting_notice(Pal::new_look() && phone && sheet_up && in.alert_shown &&
                                     alert_target == QLatin1String("alerts") && screens_->in_front(QStringLiteral("fitting")));
    const CapsuleRules::Situation s = CapsuleRules::decide(in);
    // 5. The top bar's notice slot.
    if (top_bar) {
        QString text, tip;
        QColor tone = Pal::AZURE;
        if (s.to_bar && in.alert_shown) {
            text = alert_text->text();
            tip = alert_banner->toolTip();
        } else if (s.to_bar && in.banner_shown && in.banner_fresh) {
            text = banner.short_text;
            tip = banner.tooltip;
            if (banner_storming) tone = Pal::FLARE;
        }
        const QString key = text + QLatin1Char('\x1f') + tip + QLatin1Char('\x1f') + tone.name();
        if (key != notice_slot_) {
            notice_slot_ = key;
            top_bar->show_notice(text, tone, tip);
        }
    }
    // 6. and 7. The card and the rows.
    const bool full_was = !cap->full->isHidden();
    const bool banner_was = !cap->banner_row->isHidden();
    StatusCapsule::put_shown(cap->full, s.open);
    // Phone lines: the chart share leaves line 1 and becomes the status line's tooltip.
    if (chart_label && status_label) {
        const bool phone_lines = Kit::phone_sizes();
        StatusCapsule::put_shown(chart_label, !phone_lines && !chart_label->text().isEmpty());
        QString tip;
        if (phone_lines && !chart_label->text().isEmpty())
            tip = chart_label->text() + (chart_label->toolTip().isEmpty() ? QString() : QLatin1Char('\n') + chart_label->toolTip());
        StatusCapsule::put_tip(status_label, tip);
    }
    StatusCapsule::put_shown(cap->banner_row, s.banner_row);
    StatusCapsule::put_shown(cap->notice_row, s.notice_row);
    // 8. A notice held under a sheet on a phone becomes one toast.
    const QString toast = held_notice.offer(phone, s.offer_toast, in.alert_shown, alert_text ? alert_text->text() : QString());
    if (!toast.isEmpty()) {
        held_toasts << toast;
        if (KitBoxLabel* t = Kit::toast(hud_layer, toast, Pal::NOTICE, CapsuleRules::TOAST_S)) t->setObjectName(QStringLiteral("HeldNotice"));
    }
    // 9. The notice sound, once the notice can be seen.
    if (alert_sound_due && !in.alert_shown) alert_sound_due = false;
    if (alert_sound_due && (s.notice_row || in.seated || (s.to_bar && in.alert_shown))) {
        alert_sound_due = false;
        Kit::ui_sound(Pal::new_mix() ? alert_sound_cue : QStringLiteral("ui_open"));
    }
    // 10. The storm chip, while the banner row is out of view.
    cap->set_chip(cap->storm_chip, cap_storm_text,
                  Kit::tip(QStringLiteral("Warning"),
                           banner.short_text + (top_mode ? QStringLiteral(". Hover here for the banner.")
                                                         : QStringLiteral(". Hover the capsule for the banner."))),
                  banner_storming && !cap_storm_text.isEmpty() && !s.banner_row);
    // 11. Combat.
    StatusCapsule::put_shown(cap->danger_chip, in_combat);
    StatusCapsule::put_shown(cap->alert_row, in_combat);
    // 12. The box.
    const bool instant = Kit::_instant_ui();
    const bool big = s.open || s.notice_up;
    StatusCapsule::Look look = big ? StatusCapsule::Look::Open : StatusCapsule::Look::Rest;
    if (instant && in_combat) look = big ? StatusCapsule::Look::Alert : StatusCapsule::Look::AlertRow;
    if (cap->look() != look) {
        cap->set_look(look);
        if (instant) Kit::set_glass_alert(cap, in_combat);
    }
    // 13. The wanted width.
    const double want_w = in.seated ? band.width() : big ? std::min(Kit::CAPSULE_W, band.width()) : 0.0;
    // 16. Room for the top row: the place gives way first, then the latency.
    QLayout* lay = cap->layout();
    auto content = [&] { return QSizeF(lay->totalMinimumSize()); };
    if (!top_mode && !in.seated) {
        const double place_w = cap->cap_place->minimumSizeHint().width() + CapsuleRules::PART_PAD;
        const double lat_w = cap->cap_ms->minimumSizeHint().width() + CapsuleRules::PART_PAD;
        QSizeF now = content();
        double full_w = now.width();
        if (cap->cap_place->isHidden()) full_w += place_w;
        if (cap->cap_ms->isHidden()) full_w += lat_w;
        const CapsuleRules::Room room = CapsuleRules::room(band.width(), std::max(want_w, full_w), place_w);
        StatusCapsule::put_shown(cap->cap_place, room.place);
        StatusCapsule::put_shown(cap->cap_ms, room.latency);
    }
    // 15. The asked size.
    const QSizeF min = content();
    QSizeF asked(std::max(want_w, min.width()), std::max(cap_min_h, min.height()));
    // 17. and 18. The ease: the width both ways, a growing height at once, a shrinking one
    // eased unless a sheet is up.
    const double step = std::clamp(cap_step_, 0.0, CapsuleRules::STEP_MAX);
    if (Kit::_still_ui() || !cap_placed_ || in.seated) {
        cap_shown = asked;
        cap_v = QPointF();
    } else {
        auto ease = [&](double shown, double v, double target, double& out_v) {
            auto [x, nv] = Kit::spring_step(shown, v, target, Kit::STANDARD, 1.0, step);
            if (std::abs(x - target) <= CapsuleRules::SETTLE_PX && std::abs(nv) < CapsuleRules::SETTLE_SPEED) {
                x = target;
                nv = 0.0;
            }
            out_v = nv;
            return x;
        };
        double vx = 0.0, vy = 0.0;
        const double w = ease(cap_shown.width(), cap_v.x(), asked.width(), vx);
        double h = ease(cap_shown.height(), cap_v.y(), asked.height(), vy);
        if (s.sheet_up && asked.height() < cap_shown.height()) {
            h = asked.height();
            vy = 0.0;
        }
        cap_shown = QSizeF(w, h);
        cap_v = QPointF(vx, vy);
        if (min.width() > cap_shown.width() + 0.5) {
            cap_shown.setWidth(min.width());
            cap_v.setX(0.0);
        }
        if (min.height() > cap_shown.height() + 0.5) {
            cap_shown.setHeight(min.height());
            cap_v.setY(0.0);
        }
    }
    // The new rows fade in over the quick duration.
    auto fade_in = [&](QWidget* w, bool was) {
        if (!w) return;
        const bool shown = !w->isHidden();
        if (shown && !was && cap_placed_ && !Kit::_still_ui()) row_fade_.insert(w, 0.0);
        if (!row_fade_.contains(w)) return;
        double a = shown ? std::min(1.0, row_fade_.value(w) + step / Kit::QUICK) : 1.0;
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
        if (a >= 1.0) {
            row_fade_.remove(w);
            if (effect) w->setGraphicsEffect(nullptr);
            return;
        }
        row_fade_.insert(w, a);
        if (!effect) {
            effect = new QGraphicsOpacityEffect(w);
            w->setGraphicsEffect(effect);
        }
        effect->setOpacity(a);
    };
    fade_in(cap->full, full_was);
    fade_in(cap->banner_row, banner_was);
    cap_placed_ = true;
    const QSize size(int(std::ceil(cap_shown.width() - 0.01)), int(std::ceil(cap_shown.height() - 0.01)));
    if (cap->minimumSize() != size) cap->setMinimumSize(size);
    // 19. The position.
    double x = std::floor(band.x() + (band.width() - size.width()) / 2.0);
    if (top_mode && _top_shown() && top_bar) {
        const QRect place = top_bar->place_rect();
        double room_l = r.view.left() + Kit::EDGE;
        if (Kit::rail_w > 0.0) room_l = std::max(room_l, r["rail"].right() + Kit::EDGE);
        room_l = std::max(room_l, left_limit);
        const double room_r = std::min(r.view.right() - Kit::EDGE, right_limit);
        const double anchor = place.isEmpty() ? band.x() : place.left() + Kit::EDGE;
        x = std::max(room_l, std::min(anchor, room_r - size.width()));
    }
    const QRect at(int(x), int(band.top()), size.width(), size.height());
    if (cap->geometry() != at) cap->setGeometry(at);
    // 20. The width at rest, for the goal chip.
    if (!big && !s.sheet_up && !top_mode) goal_rest_w = size.width();
    // 21. The ticker, then the capsule's own visibility.
    _place_news_ticker();
    in.ticker_shown = news_ticker && !news_ticker->isHidden();
    const bool visible = CapsuleRules::decide(in).visible;
    StatusCapsule::put_shown(cap, visible && root_.logged());
    if (cap->isVisible() && online_popup && online_popup->isVisible()) online_popup->raise();
    // The Titan panel stands at the frame's top left, below the capsule where the two meet.
    if (titan_hud && titan_hud->isVisible()) {
        const QRectF f = r["frame"];
        int y = int(f.y() + 2);
        // The capsule's card opening on hover lies over the panel and does not move it.
        const QRect c = cap->geometry();
        if (!s.open || cap_rest_bottom_ == 0) cap_rest_bottom_ = c.bottom();
        if (cap->isVisible() && c.left() < f.x() + titan_hud->width() && c.right() > f.x() && cap_rest_bottom_ >= y)
            y = cap_rest_bottom_ + 1 + int(Kit::GAP) + 2;
        const QPoint want(int(f.x()), y);
        if (titan_hud->pos() != want) titan_hud->move(want);
    }
    _place_goal_chip();
}

// ---------------------------------------------------------------- combat glow

void Hud::_on_combat(bool on)
{
    // The glass of the two columns takes the alert tint at once.
    for (KitPanel* p : shell_cols) Kit::set_glass_alert(p, on);
    glow_.start(edge_glow, on, Kit::_instant_ui() || !root_.isVisible());
    _sync_combat_line();
}

void Hud::_set_combat_mix(double value)
{
    if (edge_glow && hud_layer) {
        if (edge_glow->geometry() != hud_layer->rect()) edge_glow->setGeometry(hud_layer->rect());
        StatusCapsule::put_shown(edge_glow, value > CombatGlow::DRAW_FROM);
        edge_glow->update();
    }
    if (!cap) return;
    cap->set_edge_mix(value);
    if (!Kit::_instant_ui()) Kit::set_glass_mix(cap, value);
}

void Hud::_draw_edge_glow(QPainter& painter)
{
    if (edge_glow) CombatGlow::draw(painter, QRectF(edge_glow->rect()), glow_.mix());
}

void Hud::_sync_combat_line()
{
    if (!cap) return;
    const qint64 near = top_near;
    cap->set_chip(cap->danger_chip, CombatGlow::chip_text(threat_count), CombatGlow::chip_tip(threat_count, near), in_combat);
    // Reinforce comes with the dock bar; until then it is never ready.
    const bool reinforce = false;
    combat_line = CombatGlow::line(root_.snap.get_array(QStringLiteral("ships")), threat_count, near, reinforce);
    cap->alert_line->setText(combat_line);
    StatusCapsule::put_tip(cap->alert_line, combat_line);
}
