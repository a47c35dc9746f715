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
    if (icon.isNull()) return icon;
    icon = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&icon);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(icon.rect(), tone);
    return icon;
}

}  // namespace

void Hud::_build_screens_share()
{
    QWidget* layer = hud_layer;
    if (!layer || welcome) return;
    notices = std::make_unique<AlertNotices>();
    welcome = new WelcomeCard(layer);
    QObject::connect(welcome, &WelcomeCard::start_asked, layer, [this] {
        screens_->open(QStringLiteral("quests"), Dict{{"tab", "tutorial"}, {"via", "welcome"}}, welcome->start_button());
    });
    QObject::connect(welcome, &WelcomeCard::scrim_shown, layer, [this] {
        if (chat_->is_open()) _open_chat(false, false);
    });
    _pin(welcome->panel(), [this](const Kit::Rects& r) {
        welcome->place(r.phone, r["centre"], r["dock_top"], r["sheet"]);
        return QRectF(welcome->panel()->geometry());
    });
    QObject::connect(notice_shut, &QAbstractButton::clicked, layer, [this] { root_.alert_left = 0.0; });
    alert_banner->installEventFilter(new Watch(alert_banner, [this](QObject*, QEvent* e) {
        if (e->type() != QEvent::MouseButtonPress) return false;
        _open_notice();
        return true;
    }));
    // The Shard emblem in the room its button leaves left of the text.
    if (shard_button) {
        auto* emblem = new QWidget(shard_button);
        emblem->setObjectName(QStringLiteral("ShardEmblem"));
        emblem->setAttribute(Qt::WA_TransparentForMouseEvents);
        emblem->setGeometry(0, 0, SHARD_ART_W, shard_button->height());
        emblem->installEventFilter(new Watch(emblem, [this](QObject* o, QEvent* e) {
            if (e->type() != QEvent::Paint) return false;
            QPainter p(static_cast<QWidget*>(o));
            _draw_shard_button(p);
            return true;
        }));
        shard_button->installEventFilter(new Watch(emblem, [emblem](QObject* o, QEvent* e) {
            if (e->type() == QEvent::Resize) emblem->resize(SHARD_ART_W, static_cast<QWidget*>(o)->height());
            return false;
        }));
    }
    _build_hint();
}

// ---------------------------------------------------------------- openers

void Hud::_open_journal(const Dict& route)
{
    send(Dict{{"op", "journal_open"}});
    if (auto* ws = workspace_)
        ws->_show_centre(QStringLiteral("journal"), ws->_workspace_layout_context(QStringLiteral("journal"), route));
}

bool Hud::_open_stash(bool resume, const QString& tab, const QString& group)
{
    if (!stash->can_open_workspace(tab, group, root_.snap)) {
        set_status(tab.isEmpty() ? QStringLiteral("The stash cannot open now.")
                                 : QStringLiteral("The stash cannot open on that tab now."));
        return false;
    }
    if (auto* ws = workspace_)
        ws->_show_centre(QStringLiteral("stash"), Dict{{"tab", tab}, {"group", group}, {"resume", resume}});
    stash->open_stash(resume);
    stash->refresh(root_.snap, fight_busy());
    stash->show_workspace_tab(tab, group);
    return true;
}

bool Hud::_open_loot()
{
    if (wrecks->visible()) {
        wrecks->close();
        return false;
    }
    if (auto* ws = workspace_) ws->_show_centre(QStringLiteral("loot"), {});
    wrecks->open(root_.snap);
    return true;
}

// ---------------------------------------------------------------- the welcome card

void Hud::_sync_welcome()
{
    if (!welcome) return;
    if (welcome->sync(root_.snap.get_dict(QStringLiteral("qline")), root_.shot)) _repin(welcome->panel());
}

// ---------------------------------------------------------------- notices

void Hud::_notice_look(const QString& target, const QString& kind)
{
    alert_target = target;
    alert_kind = kind;
    const QColor band = Pal::band(root_.snap.get_dict(QStringLiteral("region")).get_text(QStringLiteral("band")));
    const AlertNotices::Look look = AlertNotices::look(target, kind, band);
    alert_tone = look.fill;
    if (auto* tile = qobject_cast<QLabel*>(alert_tile)) {
        QImage icon = Kit::icon(look.icon);
        tile->setPixmap(QPixmap::fromImage(tinted(icon, look.fill)));
    }
    const QString tip = Kit::tip(look.tip_item, look.tip_effect);
    if (alert_banner->toolTip() != tip) alert_banner->setToolTip(tip);
    if (notice_stash->isVisibleTo(alert_banner) != look.stash_button) notice_stash->setVisible(look.stash_button);
}

void Hud::_show_notice(const AlertNotices::Notice& n)
{
    _notice_look(n.target, n.kind);
    alert_quest_tab = n.quest_tab;
    alert_quest_item = n.quest_item;
    if (alert_text->text() != n.text) alert_text->setText(n.text);
    root_.alert_left = n.seconds;  // the root counts it down where it can be seen
    alert_sound_cue = n.cue;
    alert_sound_due = !n.cue.isEmpty();
    if (alert_banner->isHidden()) alert_banner->show();
    alert_banner->raise();
}

void Hud::_sync_notices()
{
    if (!notices || root_.snap.empty()) return;
    const qint64 unread = AlertNotices::unread(root_.snap);
    if (unread != journal_unread) {
        journal_unread = unread;
        _sync_journal_dot();
    }
    if (root_.shot) return;
    const AlertNotices::Shown shown{alert_visible() ? alert_target : QString(), alert_text->text(), root_.alert_left,
                                    alert_sound_cue};
    std::optional<AlertNotices::Notice> n = notices->alerts(root_.snap, shown);
    if (auto stash = notices->dock_stash(root_.snap)) n = stash;
    if (auto quest = notices->quest_done(root_.snap, _in_tutorial())) n = quest;
    if (n) _show_notice(*n);
}

void Hud::_open_notice()
{
    hide_alert_banner();
    if (alert_target == QLatin1String("quests"))
        screens_->open(QStringLiteral("quests"), Dict{{"tab", alert_quest_tab}, {"item", alert_quest_item}, {"via", "notice"}});
    else if (alert_target == QLatin1String("stash"))
        screens_->open(QStringLiteral("stash"), {});
    else if (alert_target != QLatin1String("region"))
        screens_->open(QStringLiteral("journal"), Dict{{"tab", "alerts"}});
}

// ---------------------------------------------------------------- counters

void Hud::_sync_journal_dot()
{
    if (!journal_button) return;
    const bool errors = root_.hooks.journal->ready() && journal_errors_new;
    const QString tip = Kit::tip(QStringLiteral("Journal"), HudCounters::journal_effect(journal_unread, errors));
    if (journal_button->toolTip() != tip) journal_button->setToolTip(tip);
    const bool want = journal_unread > 0 || errors;
    if (want != journal_dot_on) {
        journal_dot_on = want;
        Kit::dot(journal_button, want);
    }
}

void Hud::_sync_wrecks()
{
    if (!wreck_chip) return;
    const Dict& s = root_.snap;
    const qint64 count = wrecks->wrecks_here(s);
    const QString text = QStringLiteral("Wrecks %1").arg(count);
    if (wreck_chip->text() != text) {
        wreck_chip->setText(text);
        wreck_chip->setToolTip(
            Kit::tip(QStringLiteral("Wrecks"), QStringLiteral("%1 where your ships are; opens the list with Take.").arg(count)));
        _place_wreck_chip();
    }
    if (wreck_chip->isHidden() == (count > 0)) wreck_chip->setVisible(count > 0);
    if (!wrecks->visible()) return;
    if (wrecks->out_of_space(s)) wrecks->close();
    else wrecks->refresh(s);
}

void Hud::_place_wreck_chip()
{
    wreck_chip->resize(wreck_chip->sizeHint().expandedTo(wreck_chip->minimumSizeHint()));
    _repin(wreck_chip);
}

void Hud::_sync_shard_panels()
{
    const Dict& s = root_.snap;
    if (skill_sheet) skill_sheet->apply_snapshot(s);
    const Var& skills = s.value(QStringLiteral("skills"));
    help_panel->set_skills_on(skills.is_dict());
    help_panel->set_runtime_modes(skills.is_dict() && skills.dict().value(QStringLiteral("by_doing")).is_dict(),
                                  s.get_bool(QStringLiteral("point_mode")));
}

void Hud::_draw_shard_button(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    ShardArt::draw_pilot(painter, QPointF(SHARD_ART_W / 2.0, shard_button->height() / 2.0), 8.0, std::max(0, shard_shown));
}

void Hud::_sync_fleet_strip()
{
    if (!fleet_strip) return;
    const QList<HudCounters::Part> all = HudCounters::fleet_parts(root_.snap, in_combat, false);
    const QFontMetricsF fm(fleet_strip->font());
    const double room = std::max(40, fleet_strip->width());
    const QList<HudCounters::Part> parts =
        HudCounters::fit_parts(all, [&fm](const QString& t) { return fm.horizontalAdvance(t); }, room);
    const QString text = root_.snap.get_array(QStringLiteral("ships")).isEmpty() ? QString() : HudCounters::rich(parts);
    if (fleet_strip->text() != text) fleet_strip->setText(text);
}
