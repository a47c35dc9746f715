// Hud: the snapshot fan-out (_refresh) and the steps that keep small texts and flags of the
// shell in step with the snapshot: the place and status line, the chart and drill labels,
// the tier entry, the combat, danger and docked state, the power cooldowns and the layer badge.
#include "main/hud/hud.h"

#include "hud/hud_counters.h"

#include "art/place_names.h"
#include "engine/printable.h"
#include "engine/frame_loop.h"
#include "hud/combat_state.h"
#include "hud/contact_column.h"
#include "hud/contact_sort.h"
#include "hud/hud_balance.h"
#include "hud/hud_cards.h"
#include "hud/hud_tac.h"
#include "hud/key_pick.h"
#include "hud/skill_polls.h"
#include "hud/station_card.h"
#include "hud/wave_banner.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "main/core/root_core.h"
#include "main/map/root_map.h"
#include "main/session/session.h"

#include <QMenu>

#include <algorithm>
#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

void put_text(QLabel* l, const QString& text)
{
    if (l && l->text() != text) l->setText(text);
}

void put_tip(QWidget* w, const QString& tip)
{
    if (w && w->toolTip() != tip) w->setToolTip(tip);
}

Dict dict_of(const Dict& d, const QString& key)
{
    const Var& v = d.value(key);
    return v.is_dict() ? v.dict() : Dict();
}

QString place_word_for(const QString& outside)
{
    // Outside text: cut to the place-name bound before anything else reads it.
    const QString key = engine::bounded(outside, Names::KEY_MAX);
    if (key.isEmpty()) return QString();
    if (Names::is_layer_key(key) || key.startsWith(QLatin1String("rift-")) || key.startsWith(QLatin1String("titan-")) ||
        key.startsWith(QLatin1String("belt-")))
        return Names::layer(key);
    return key.left(1).toUpper() + key.mid(1);
}

}  // namespace

// ---------------------------------------------------------------- the fan-out

void Hud::_refresh()
{
    if (!shell_.hud_layer) return;
    ++refreshes;
    using Step = void (Hud::*)();
    struct Row {
        const char* name;
        Step run;
    };
    // The fixed order. Steps of parts that are not built here yet are left out (see each
    // step's comment); the session runs the guest sync and the telemetry's account flag right
    // after this pass.
    static const Row STEPS[] = {
        {"one_map", &Hud::_sync_one_map},
        {"place", &Hud::_sync_place},
        {"corner", &Hud::_sync_corner_share},
        {"duel", &Hud::_sync_duel},
        {"team_invite", &Hud::_sync_team_invite},
        {"station", &Hud::_sync_station},
        {"structures", &Hud::_sync_structures},
        {"tier_entry", &Hud::_sync_tier_entry},
        {"reduced_flash", &Hud::_sync_reduced_flash},
        {"contacts", &Hud::_sync_contacts_share},
        {"log", &Hud::_sync_log_share},
        {"trade_watch", &Hud::_sync_trade_watch},
        {"inspect", &Hud::_sync_inspect},
        {"shard", &Hud::_sync_shard_share},
        {"power_cools", &Hud::_sync_power_cools},
        {"danger", &Hud::_sync_combat_danger},
        {"docked", &Hud::_sync_docked},
        {"back", &Hud::_sync_back},
        {"layer_badge", &Hud::_sync_layer_badge},
        {"notices", &Hud::_sync_notices},
        {"quests", &Hud::_sync_quests},
        {"welcome", &Hud::_sync_welcome},
        {"wrecks", &Hud::_sync_wrecks},
        {"fleet_strip", &Hud::_sync_fleet_strip},
    };
    // Registered steps run right after the built-in step they name, the others at the end.
    QSet<QString> built_in;
    for (const Row& row : STEPS) built_in.insert(QString::fromLatin1(row.name));
    auto run_after = [this](const QString& name) {
        for (const HudSlots::Step& step : slots_.steps()) {
            if (step.after != name || !step.run) continue;
            if (step_seen) step_seen(step.name);
            step.run();
        }
    };
    for (const Row& row : STEPS) {
        const QString name = QString::fromLatin1(row.name);
        if (step_seen) step_seen(name);
        (this->*row.run)();
        run_after(name);
    }
    for (const HudSlots::Step& step : slots_.steps()) {
        if (built_in.contains(step.after) || !step.run) continue;
        if (step_seen) step_seen(step.name);
        step.run();
    }
}

// Step 1: the spool, and while the one-map view is on, the tactical map and the region notice.
void Hud::_sync_one_map()
{
    if (!sheets_.tac_map) return;
    const Dict& s = root_.snap;
    sheets_.tac_map->spool_sync(s);
    if (!sheets_.tac_map->is_on(s)) return;
    Names::learn_regions(Var(s));
    sheets_.tac_map->sync(s, Kit::server_time());
    // The region notice: a step from one region into another, never the first region after
    // login nor a step out of all regions. The alert banner shows it for 3 s.
    const QString id = sheets_.tac_map->region_id(s);
    if (id == top_.region_seen) return;
    const bool crossing = !top_.region_seen.isEmpty() && !id.isEmpty();
    top_.region_seen = id;
    if (!crossing) return;
    top_.region_notice = sheets_.tac_map->crossing_line(s);
    call(QStringLiteral("_show_region_notice"), Dict{{"text", top_.region_notice}, {"seconds", REGION_NOTICE_S}});
}

QString Hud::place_text(const Dict& s, double transit_left)
{
    QString place;
    const Var sv(s);
    if (transit_left > 0.0) {
        const QString to = place_word_for(s.get_text(QStringLiteral("transit_dest")));
        place = to.isEmpty() ? QString::asprintf("Transit %.0f s", transit_left)
                             : QStringLiteral("To %1 %2 s").arg(to, QString::asprintf("%.0f", transit_left));
    } else if (const double berth = Kit::left_in(sv, QStringLiteral("dock_at")); berth > 0.0) {
        place = QString::asprintf("Berthing %.0f s", berth);
    } else if (s.get_bool(QStringLiteral("docked"))) {
        place = HudCounters::docked_word(s);
    } else {
        place = QStringLiteral("In space");
    }
    const Dict muster = dict_of(dict_of(s, QStringLiteral("fleet")), QStringLiteral("muster"));
    if (!muster.empty())
        place = QStringLiteral("Gathering fleet, %1 to come, %2 s")
                    .arg(muster.get_int(QStringLiteral("waiting")))
                    .arg(QString::asprintf("%.0f", Kit::left_in(Var(muster), QStringLiteral("at"))));
    return place;
}

// Step 2: the place text, the status line, the chart and drill labels.
void Hud::_sync_place()
{
    const Dict& s = root_.snap;
    const double transit = s.get_text(QStringLiteral("transit_dest")).isEmpty()
                               ? 0.0
                               : Kit::left_in(Var(s), QStringLiteral("transit_at"));
    const QString place = place_text(s, transit);
    const Dict ship = StationCard::active_ship(s);
    Array cell{8, 8};
    const Var& own = ship.value(QStringLiteral("cell"));
    const Var& haven = s.value(QStringLiteral("haven"));
    if (own.is_array() && own.array().size() >= 2) cell = own.array();
    else if (haven.is_array() && haven.array().size() >= 2) cell = haven.array();
    const QString word = place_word_for(s.get_text(QStringLiteral("layer_name"), s.get_text(QStringLiteral("layer"))));
    set_status(QStringLiteral("%1  %2,%3  %4").arg(word).arg(cell[0].to_int()).arg(cell[1].to_int()).arg(place));
    top_.capsule_place = place;
    // The chart label: the last mapping row of this layer wins.
    if (top_.chart_label) {
        QString text;
        QString tip;
        const QString layer = s.get_text(QStringLiteral("layer"));
        for (const Var& row : s.get_array(QStringLiteral("mapping"))) {
            if (!row.is_dict() || row.dict().get_text(QStringLiteral("layer")) != layer) continue;
            const Dict& m = row.dict();
            const qint64 seen = m.get_int(QStringLiteral("seen"));
            const qint64 total = std::max<qint64>(1, m.get_int(QStringLiteral("total")));
            qint64 pct = (100 * seen) / total;
            if (seen > 0 && pct == 0) pct = 1;
            text = m.get_bool(QStringLiteral("done")) ? QStringLiteral("Charted 100%") : QStringLiteral("Charted %1%").arg(pct);
            tip = QStringLiteral("%1 of %2 open sectors charted on this region's current shape. A full chart pays every shift.")
                      .arg(seen)
                      .arg(m.get_int(QStringLiteral("total")));
        }
        put_text(top_.chart_label, text);
        put_tip(top_.chart_label, tip);
    }
    if (top_.drill_label) {
        const bool drill = s.get_text(QStringLiteral("layer")) == QLatin1String("tier-1") && !s.get_bool(QStringLiteral("drill_done"));
        const QString text = drill ? s.get_text(QStringLiteral("drill_text")) : s.get_text(QStringLiteral("field_note"));
        put_text(top_.drill_label, text);
        const QString tip = s.get_text(QStringLiteral("field_tip"));
        put_tip(top_.drill_label, tip.isEmpty() ? text : tip);
    }
}

// Step 3: the shell's own share (place word, scanner, fleet strip). The status capsule's plate
// and the fleet column's corner (_flow_plate, _sync_corner, _sync_capsule_status with
// capsule_place) come with the capsule's share.
void Hud::_sync_corner_share() { _spread(); }

// Step 9: the game menu's "Test tiers" entry follows whether the snapshot has skills.
void Hud::_sync_tier_entry()
{
    if (!menus_.menu_node) return;
    QAction* entry = nullptr;
    for (QAction* a : menus_.menu_node->actions())
        if (a->data().toInt() == TIER_MENU_ID) entry = a;
    if (!root_.snap.contains(QStringLiteral("skills"))) {
        if (entry) {
            menus_.menu_node->removeAction(entry);
            entry->deleteLater();
        }
        if (sheets_.tier_card && sheets_.tier_card->visible()) sheets_.tier_card->close();
        return;
    }
    if (sheets_.tier_card) sheets_.tier_card->apply_snapshot(root_.snap);
    if (entry) return;
    QImage icon = Kit::icon(QStringLiteral("hexagon"));
    if (!icon.isNull()) {
        icon = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QColor c = icon.pixelColor(x, y);
                QColor t(Pal::INK_200);
                t.setAlpha(c.alpha());
                icon.setPixelColor(x, y, t);
            }
    }
    entry = menus_.menu_node->addAction(QIcon(QPixmap::fromImage(icon)), QStringLiteral("Test tiers"));
    entry->setData(TIER_MENU_ID);
    entry->setToolTip(Kit::tip(QStringLiteral("Test tiers"),
                               QStringLiteral("pick the Free, Basic or Premium tier; free while Corvan is in alpha.")));
}

// Step 11.
void Hud::_sync_reduced_flash() { root_.reduced_flash = root_.snap.get_bool(QStringLiteral("reduced_flash")); }

// Step 19: the log, without a repaint.
void Hud::_sync_log_share() { root_._sync_log(false); }

// End of step 20: a new trade partner opens the journal's trade tab once per trade.
void Hud::_sync_trade_watch()
{
    bool journal = false;
    for (const HudScreens::Record& rec : screens_->records())
        if (rec.id == QLatin1String("journal")) journal = true;
    if (!journal) return;
    const QString partner = dict_of(root_.snap, QStringLiteral("trade")).get_text(QStringLiteral("with"));
    if (!partner.isEmpty() && partner != strips_.trade_seen) screens_->open(QStringLiteral("journal"), Dict{{"tab", "trade"}});
    strips_.trade_seen = partner;
}

QString Hud::cool_text(const Dict& ship, const QString& key)
{
    if (ship.empty()) return QString();
    const double left = Kit::left_in(Var(ship), key);
    if (left <= 0.0) return QString();
    // Tenths rounded half up, so 2.46 reads 2.5.
    const qint64 tenths = qint64(std::floor(left * 10.0 + 0.5));
    return QStringLiteral("%1.%2s").arg(tenths / 10).arg(tenths % 10);
}

// Step 35: the power buttons' cooldown texts and the sensor word. The dock bar's power
// buttons take them with set_cool once they are built.
void Hud::_sync_power_cools()
{
    const Dict ship = StationCard::active_ship(root_.snap);
    top_.reinforce_cool = cool_text(ship, QStringLiteral("brace_at"));
    top_.jam_cool = cool_text(ship, QStringLiteral("jam_cd_at"));
    top_.sensor_word = ship.get_bool(QStringLiteral("cloaked")) ? QStringLiteral("Cloak") : QStringLiteral("Sweep");
}

// Step 36: the danger and contact cells, the scanner, and the combat test.
void Hud::_sync_combat_danger()
{
    if (!contacts_.combat) contacts_.combat = std::make_unique<CombatState>();
    const Dict& s = root_.snap;
    const CombatState::Scan scan = CombatState::scan(s);
    contacts_.danger_cells = scan.danger;
    contacts_.contact_cells = scan.contacts;
    contacts_.contact_at = scan.at;
    // The map draws the same cells (sorted, so that its back layer's key is steady).
    auto sorted = [](const QSet<QPoint>& cells) {
        QVector<QPoint> out(cells.begin(), cells.end());
        std::sort(out.begin(), out.end(), [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
        return out;
    };
    root_.map_state.danger_cells = sorted(scan.danger);
    root_.map_state.contact_cells = sorted(scan.contacts);
    contacts_.combat->in_combat = top_.in_combat;
    const qint64 now = clock_ms ? clock_ms() : engine::now_msec();
    if (contacts_.combat->test(s, !scan.contacts.isEmpty(), now, CombatState::linger_ms())) {
        Q_EMIT root_.combat_changed(contacts_.combat->in_combat);
        top_.in_combat = contacts_.combat->in_combat;
        _sync_contacts_share();
    }
    // The scanner's counts and tooltip (the capsule's combat line comes with the capsule).
    _sync_danger();
}

// Step 38.
void Hud::_sync_docked()
{
    if (!contacts_.docked) contacts_.docked = std::make_unique<DockedState>();
    if (contacts_.docked->sync(root_.snap)) Q_EMIT root_.docked_changed(contacts_.docked->is_docked, contacts_.docked->station);
}

// Step 39: the map's back layer takes this pass's cells; a new key repaints it.
void Hud::_sync_back()
{
    if (root_.hooks.map_draw) root_.map_state.back_key = root_.hooks.map_draw->sync_back();
}

// Step 41.
void Hud::_sync_layer_badge()
{
    if (!top_.layer_badge) return;
    const Dict& s = root_.snap;
    QString text = engine::bounded(s.get_text(QStringLiteral("layer_name"), s.get_text(QStringLiteral("layer"))), Names::KEY_MAX);
    if (text.isEmpty()) text = QStringLiteral("tier-1");
    put_text(top_.layer_badge, text.toUpper());
    const QString style = QStringLiteral("color: %1").arg(QColor(Pal::INK_200).name());
    if (top_.layer_badge->styleSheet() != style) top_.layer_badge->setStyleSheet(style);
}

// Step 30: the skill sheet's progress poll, then the Shard button of the snapshot's `shard`.
void Hud::_sync_shard_share()
{
    if (!sheets_.skill_polls) sheets_.skill_polls = std::make_unique<SkillPolls>();
    if (!sheets_.skill_polls->send) sheets_.skill_polls->send = [this](const Dict& op) { return send(op); };
    _sync_shard_panels();
    sheets_.skill_polls->sync_progress(root_.snap, root_.session_ok(), sheets_.skill_sheet);
    _sync_shard_skills(root_.snap.value(QStringLiteral("shard")));
}

void Hud::_sync_shard_skills(const Var& block)
{
    if (!menus_.shard_button) return;
    const int level = int(block.is_dict() ? block.get_int(QStringLiteral("level")) : 0);
    if (level == sheets_.shard_shown) return;
    sheets_.shard_shown = level;
    menus_.shard_button->setText(QStringLiteral("Shard %1").arg(level));
    Kit::slim(menus_.shard_button, Pal::BODY_PX, Pal::INK_600, 28, 10);
    menus_.shard_button->setToolTip(Kit::tip(QStringLiteral("Skills"), QStringLiteral("Shard %1; opens the skill sheet.").arg(level),
                                      root_.hooks.keymap->label(QStringLiteral("passives"))));
    // The emblem and the plate's flow come with the capsule.
}

QString Hud::_wave_banner(QStringList& keys, QStringList& parts, const QString& chip)
{
    const std::optional<WaveBanner::Part> p =
        WaveBanner::part(root_.snap, caps_.banner_dismissed, HudBalance::wave_warn_seconds(), chip);
    if (!p) return chip;
    keys << p->key;
    parts << p->text;
    return p->chip;
}

bool Hud::fight_busy() { return CombatState::fight_busy(root_.snap); }
