// The screens share of the HUD: the journal, stash and wrecks openers, the welcome card, the
// notices the snapshot raises on the banner (alerts, the stash, legacy quests), and the small
// counters (the Journal's tooltip and dot, the wreck chip, the fleet strip).

#include "main/hud/hud.h"

#include "art/shard_art.h"
#include "engine/event_watch.h"
#include "hud/alert_notices.h"
#include "hud/skill_polls.h"
#include "hud/hud_counters.h"
#include "hud/hud_layer.h"
#include "hud/welcome_card.h"
#include "kit/kit_panel.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "main/core/root_core.h"
#include "main/session/session.h"
#include "main/workspace/root_workspace.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

using Watch = engine::EventWatch;

// A white interface icon in one colour.
QImage tinted(QImage icon, const QColor& tone)
{
    // A null image has no pixels for a QPainter to work on, so it goes back as it came.
    if (icon.isNull()) return icon;
    icon = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&icon);
    // SourceIn keeps the fill's colour and scales it by the alpha already in the image. The icon's
    // shape and soft edges stay while its own colours go: a clear pixel stays clear, and a half
    // opaque one becomes the tone at half strength. This needs the alpha channel of the format set
    // above.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(icon.rect(), tone);
    return icon;
}

}  // namespace

// Runs once; the welcome card doubles as the mark that the share is built. The alert banner, its
// shut button and the chat are used here without a check, so they must exist before this call.
void Hud::_build_screens_share()
{
    QWidget* layer = shell_.hud_layer;
    if (!layer || sheets_.welcome) return;
    sheets_.notices = std::make_unique<AlertNotices>();
    sheets_.welcome = new WelcomeCard(layer);
    // The layer is the context object of these connections, so they end when the layer is
    // destroyed.
    QObject::connect(sheets_.welcome, &WelcomeCard::start_asked, layer, [this] {
        screens_->open(QStringLiteral("quests"), Dict{{"tab", "tutorial"}, {"via", "welcome"}}, sheets_.welcome->start_button());
    });
    QObject::connect(sheets_.welcome, &WelcomeCard::scrim_shown, layer, [this] {
        // An open chat is folded when the card's scrim comes up, so the two do not stand over each
        // other.
        if (chat_->is_open()) _open_chat(false, false);
    });
    // The card chooses its own place from several rectangles, and the pin then gets back the
    // geometry that came of it. The pin thus confirms the card's choice and does not move it.
    _pin(sheets_.welcome->panel(), [this](const Kit::Rects& r) {
        sheets_.welcome->place(r.phone, r["centre"], r["dock_top"], r["sheet"]);
        return QRectF(sheets_.welcome->panel()->geometry());
    });
    // Shutting only sets the time left to zero; the countdown of alert_left takes the banner down.
    QObject::connect(sheets_.notice_shut, &QAbstractButton::clicked, layer, [this] { root_.alert_left = 0.0; });
    // A press anywhere on the banner opens what the notice is about. Returning true keeps the
    // press from going on to the widgets behind, while other events pass untouched.
    sheets_.alert_banner->installEventFilter(new Watch(sheets_.alert_banner, [this](QObject*, QEvent* e) {
        if (e->type() != QEvent::MouseButtonPress) return false;
        _open_notice();
        return true;
    }));
    // The Shard emblem in the room its button leaves left of the text.
    if (menus_.shard_button) {
        auto* emblem = new QWidget(menus_.shard_button);
        emblem->setObjectName(QStringLiteral("ShardEmblem"));
        // Clicks on the emblem fall through to the button beneath it, so the whole button stays
        // one target.
        emblem->setAttribute(Qt::WA_TransparentForMouseEvents);
        emblem->setGeometry(0, 0, SHARD_ART_W, menus_.shard_button->height());
        // The emblem is a plain widget painted from its event filter. Returning true after drawing
        // stops the widget's own paint handling.
        emblem->installEventFilter(new Watch(emblem, [this](QObject* o, QEvent* e) {
            if (e->type() != QEvent::Paint) return false;
            QPainter p(static_cast<QWidget*>(o));
            _draw_shard_button(p);
            return true;
        }));
        // The emblem is not in a layout, so it follows the button's height by hand. False lets the
        // button handle its own resize as well; the emblem's width stays fixed.
        menus_.shard_button->installEventFilter(new Watch(emblem, [emblem](QObject* o, QEvent* e) {
            if (e->type() == QEvent::Resize) emblem->resize(SHARD_ART_W, static_cast<QWidget*>(o)->height());
            return false;
        }));
    }
    _build_hint();
}

// ---------------------------------------------------------------- openers

void Hud::_open_journal(const Dict& route)
{
    // The op goes out with or without a workspace; only the pane depends on one.
    send(Dict{{"op", "journal_open"}});
    if (auto* ws = workspace_)
        ws->_show_centre(QStringLiteral("journal"), ws->_workspace_layout_context(QStringLiteral("journal"), route));
}

// All checks come before any change: a refused tab leaves the screen as it was, with a status line
// to say why. The return value tells whether the stash is open.
bool Hud::_open_stash(bool resume, const QString& tab, const QString& group)
{
    if (!sheets_.stash->can_open_workspace(tab, group, root_.snap)) {
        set_status(tab.isEmpty() ? QStringLiteral("The stash cannot open now.")
                                 : QStringLiteral("The stash cannot open on that tab now."));
        return false;
    }
    if (auto* ws = workspace_)
        ws->_show_centre(QStringLiteral("stash"), Dict{{"tab", tab}, {"group", group}, {"resume", resume}});
    sheets_.stash->open_stash(resume);
    // Filled from the snapshot before the tab is chosen, so the tab is picked over current
    // contents.
    sheets_.stash->refresh(root_.snap, fight_busy());
    sheets_.stash->show_workspace_tab(tab, group);
    return true;
}

// Works as a toggle, and false means that the list was open and has now been closed.
bool Hud::_open_loot()
{
    if (sheets_.wrecks->visible()) {
        sheets_.wrecks->close();
        return false;
    }
    if (auto* ws = workspace_) ws->_show_centre(QStringLiteral("loot"), {});
    sheets_.wrecks->open(root_.snap);
    return true;
}

// ---------------------------------------------------------------- the welcome card

void Hud::_sync_welcome()
{
    if (!sheets_.welcome) return;
    // The card is pinned again only when sync() returns true, which saves the placing on the other
    // passes.
    if (sheets_.welcome->sync(root_.snap.get_dict(QStringLiteral("qline")), root_.shot)) _repin(sheets_.welcome->panel());
}

// ---------------------------------------------------------------- notices

void Hud::_notice_look(const QString& target, const QString& kind)
{
    // Target and kind are kept because _open_notice() later goes by the target, and
    // _sync_notices() hands it on as what is on show.
    sheets_.alert_target = target;
    sheets_.alert_kind = kind;
    const QColor band = Pal::band(root_.snap.get_dict(QStringLiteral("region")).get_text(QStringLiteral("band")));
    const AlertNotices::Look look = AlertNotices::look(target, kind, band);
    sheets_.alert_tone = look.fill;
    if (auto* tile = qobject_cast<QLabel*>(sheets_.alert_tile)) {
        QImage icon = Kit::icon(look.icon);
        tile->setPixmap(QPixmap::fromImage(tinted(icon, look.fill)));
    }
    const QString tip = Kit::tip(look.tip_item, look.tip_effect);
    if (sheets_.alert_banner->toolTip() != tip) sheets_.alert_banner->setToolTip(tip);
    // isVisibleTo() reads the button's own state even while the banner is hidden. isVisible()
    // would be false then, and the comparison would not tell whether the button is set to show.
    if (sheets_.notice_stash->isVisibleTo(sheets_.alert_banner) != look.stash_button) sheets_.notice_stash->setVisible(look.stash_button);
}

void Hud::_show_notice(const AlertNotices::Notice& n)
{
    _notice_look(n.target, n.kind);
    sheets_.alert_quest_tab = n.quest_tab;
    sheets_.alert_quest_item = n.quest_item;
    if (sheets_.alert_text->text() != n.text) sheets_.alert_text->setText(n.text);
    root_.alert_left = n.seconds;  // the root counts it down where it can be seen
    caps_.alert_sound_cue = n.cue;
    // A notice with an empty cue is silent. The cue is stored here and only marked as due; no
    // sound is played in this method.
    caps_.alert_sound_due = !n.cue.isEmpty();
    if (sheets_.alert_banner->isHidden()) sheets_.alert_banner->show();
    sheets_.alert_banner->raise();
}

// The journal's unread count is brought up to date before the shot check, so in a shot the dot
// still follows the snapshot while no banner is raised.
void Hud::_sync_notices()
{
    if (!sheets_.notices || root_.snap.empty()) return;
    const qint64 unread = AlertNotices::unread(root_.snap);
    if (unread != sheets_.journal_unread) {
        sheets_.journal_unread = unread;
        _sync_journal_dot();
    }
    if (root_.shot) return;
    // The target is passed as empty while the banner is down, since alert_target keeps its last
    // value and would otherwise read as still showing.
    const AlertNotices::Shown shown{alert_visible() ? sheets_.alert_target : QString(), sheets_.alert_text->text(), root_.alert_left,
                                    caps_.alert_sound_cue};
    // There is one banner, so the last to answer wins: a finished quest over the stash, and the
    // stash over an alert. All three are asked on each pass, even when an earlier one already has
    // a notice.
    std::optional<AlertNotices::Notice> n = sheets_.notices->alerts(root_.snap, shown);
    if (auto stash = sheets_.notices->dock_stash(root_.snap)) n = stash;
    if (auto quest = sheets_.notices->quest_done(root_.snap, _in_tutorial())) n = quest;
    if (n) _show_notice(*n);
}

// The target and quest fields are read after the banner is hidden, so hide_alert_banner() has to
// leave them alone. A region notice opens nothing and only goes away; a target not named here
// leads to the journal's alerts.
void Hud::_open_notice()
{
    hide_alert_banner();
    if (sheets_.alert_target == QLatin1String("quests"))
        screens_->open(QStringLiteral("quests"), Dict{{"tab", sheets_.alert_quest_tab}, {"item", sheets_.alert_quest_item}, {"via", "notice"}});
    else if (sheets_.alert_target == QLatin1String("stash"))
        screens_->open(QStringLiteral("stash"), {});
    else if (sheets_.alert_target != QLatin1String("region"))
        screens_->open(QStringLiteral("journal"), Dict{{"tab", "alerts"}});
}

// ---------------------------------------------------------------- counters

void Hud::_sync_journal_dot()
{
    if (!menus_.journal_button) return;
    // New errors count only once the journal reports ready. The dot then shows for unread alerts,
    // for errors or for both.
    const bool errors = root_.hooks.journal->ready() && sheets_.journal_errors_new;
    const QString tip = Kit::tip(QStringLiteral("Journal"), HudCounters::journal_effect(sheets_.journal_unread, errors));
    if (menus_.journal_button->toolTip() != tip) menus_.journal_button->setToolTip(tip);
    const bool want = sheets_.journal_unread > 0 || errors;
    if (want != sheets_.journal_dot_on) {
        sheets_.journal_dot_on = want;
        Kit::dot(menus_.journal_button, want);
    }
}

void Hud::_sync_wrecks()
{
    if (!contacts_.wreck_chip) return;
    const Dict& s = root_.snap;
    const qint64 count = sheets_.wrecks->wrecks_here(s);
    const QString text = QStringLiteral("Wrecks %1").arg(count);
    // The chip's width follows its text, as from "Wrecks 9" to "Wrecks 10", so it is sized and
    // placed again only when the text changes.
    if (contacts_.wreck_chip->text() != text) {
        contacts_.wreck_chip->setText(text);
        contacts_.wreck_chip->setToolTip(
            Kit::tip(QStringLiteral("Wrecks"), QStringLiteral("%1 where your ships are; opens the list with Take.").arg(count)));
        _place_wreck_chip();
    }
    // The two sides are equal exactly when the chip is in the wrong state: hidden with wrecks to
    // show, or shown with none. With a count of 0 and the chip up, false equals false and the chip
    // is hidden.
    if (contacts_.wreck_chip->isHidden() == (count > 0)) contacts_.wreck_chip->setVisible(count > 0);
    if (!sheets_.wrecks->visible()) return;
    // An open list closes by itself once out_of_space() says so; otherwise it follows the
    // snapshot.
    if (sheets_.wrecks->out_of_space(s)) sheets_.wrecks->close();
    else sheets_.wrecks->refresh(s);
}

void Hud::_place_wreck_chip()
{
    // The size is set before the pin runs, so the pin can place the chip by its new width.
    contacts_.wreck_chip->resize(contacts_.wreck_chip->sizeHint().expandedTo(contacts_.wreck_chip->minimumSizeHint()));
    _repin(contacts_.wreck_chip);
}

void Hud::_sync_shard_panels()
{
    const Dict& s = root_.snap;
    if (sheets_.skill_sheet) sheets_.skill_sheet->apply_snapshot(s);
    const Var& skills = s.value(QStringLiteral("skills"));
    // Skills count as on when the snapshot holds them as a dictionary. Learning by doing needs a
    // further dictionary inside that one, so a missing or null entry reads as off.
    sheets_.help_panel->set_skills_on(skills.is_dict());
    sheets_.help_panel->set_runtime_modes(skills.is_dict() && skills.dict().value(QStringLiteral("by_doing")).is_dict(),
                                  s.get_bool(QStringLiteral("point_mode")));
}

void Hud::_draw_shard_button(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // A negative shard_shown is drawn as 0.
    ShardArt::draw_pilot(painter, QPointF(SHARD_ART_W / 2.0, menus_.shard_button->height() / 2.0), 8.0, std::max(0, sheets_.shard_shown));
}

void Hud::_sync_fleet_strip()
{
    if (!strips_.fleet_strip) return;
    const QList<HudCounters::Part> all = HudCounters::fleet_parts(root_.snap, top_.in_combat, false);
    const QFontMetricsF fm(strips_.fleet_strip->font());
    // _layout_hud() may leave the strip with no width at all. The floor of 40 still gives
    // fit_parts() some room to work with.
    const double room = std::max(40, strips_.fleet_strip->width());
    const QList<HudCounters::Part> parts =
        HudCounters::fit_parts(all, [&fm](const QString& t) { return fm.horizontalAdvance(t); }, room);
    // With no ships the strip is blank, whatever parts were counted.
    const QString text = root_.snap.get_array(QStringLiteral("ships")).isEmpty() ? QString() : HudCounters::rich(parts);
    if (strips_.fleet_strip->text() != text) strips_.fleet_strip->setText(text);
}
