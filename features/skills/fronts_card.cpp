/*
 * Works in two stages: bands() turns the snapshot into plain data, the captions, lines and buttons
 * to show with the request each button carries, and build() makes widgets of it. The card appears
 * only when the snapshot has "fronts"; the assault band, present if "here" has data, stands above
 * the patrol band. The patrol band has two forms: progress while an assignment is held, otherwise
 * an offer with a faction picker. While a front request is pending the buttons are all disabled,
 * and a click goes back through the panel's press_front.
 */
#include "skills/fronts_card.h"

#include "kit/kit.h"
#include "kit/kit_boxes.h"
#include "kit/kit_panel.h"
#include "kit/kit_picker.h"
#include "kit/palette.h"
#include "kit/surface_box.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "skills/goal_model.h"
#include "skills/quest_panel.h"
#include "tactical/one_map_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

using engine::Dict;
using engine::Var;

namespace {

// A real read in double and kept finite and within sane bounds; the fallback otherwise.
double real(const Dict& d, const char* key, double fallback = 0.0)
{
    const Var& v = d.value(QString::fromLatin1(key));
    if (!v.is_number()) return fallback;
    // NaN must stop here: std::clamp would pass it through, and lround has no defined result for
    // it.
    const double x = v.to_float();
    return std::isfinite(x) && std::abs(x) <= 1.0e12 ? x : fallback;
}

qint64 whole(const Dict& d, const char* key, qint64 fallback) { return GoalModel::whole_of(d, QString::fromLatin1(key), fallback); }

QString or_text(const QString& text, const QString& fallback) { return text.isEmpty() ? fallback : text; }

}  // namespace

QString FrontsCard::faction_word(const QString& key)
{
    const QString name = Pal::faction_name(key);
    if (!name.isEmpty()) return name;
    // A key the palette has no name for is shown with its first letter raised, "abc" as "Abc"; an
    // empty key stays empty.
    return key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
}

QList<FrontsCard::Band> FrontsCard::bands(const Dict& snap, const QString& faction, bool pending)
{
    QList<Band> out;
    // An absent "fronts" means no card at all; a present but empty one still gives the patrol
    // band, since the reads below then work on empty values.
    if (!snap.contains(QStringLiteral("fronts"))) return out;
    const Dict fronts = snap.get_dict(QStringLiteral("fronts"));
    const Dict here = fronts.get_dict(QStringLiteral("here"));
    const Dict held = fronts.get_dict(QStringLiteral("assignment"));
    const bool active = here.get_bool(QStringLiteral("assault_active"));
    // The regional assault.
    if (!here.empty()) {
        Band b;
        b.caption = QStringLiteral("Regional assault");
        b.lines << QStringLiteral("Fight local patrols to open faction-held outer territory as No Man's Land. No assignment is needed.");
        if (here.get_bool(QStringLiteral("can_assault")) || active) {
            // A progress of 0.456 shows as 46%; values outside 0 to 1 are held to the ends.
            const double share = std::clamp(real(here, "assault_progress"), 0.0, 1.0);
            b.lines << QStringLiteral("Neutralization %1%").arg(qint64(std::lround(share * 100.0)));
        }
        Control c;
        c.name = QStringLiteral("assault");
        c.label = active ? QStringLiteral("Stop regional assault") : QStringLiteral("Begin regional assault");
        c.effect = active ? QStringLiteral("stops your regional assault; completed territorial work remains.")
                 : !held.empty() ? QStringLiteral("abandon or finish your assignment before beginning a regional assault.")
                                 : QStringLiteral("begins a direct assault in eligible tier 5 or 6 territory; no quest is required.");
        // With no request pending, a running assault can be stopped even while an assignment is
        // held; starting one needs can_assault and no assignment. The request carries the opposite
        // of the present state, so one button serves both.
        c.enabled = !pending && (active || (here.get_bool(QStringLiteral("can_assault")) && held.empty()));
        c.request = Dict{{"op", "front_assault"}, {"on", !active}};
        b.controls << c;
        out << b;
    }
    // The patrol assignment.
    Band b;
    b.caption = QStringLiteral("Patrol assignment");
    if (!held.empty()) {
        // An assignment without a faction counts as one for humans, and a key the palette cannot
        // name also reads as "Humans".
        const QString target = held.get_bool(QStringLiteral("neutralize"))
                                   ? QStringLiteral("No Man's Land")
                                   : or_text(Pal::faction_name(or_text(held.get_text(QStringLiteral("faction")), QStringLiteral("humans"))),
                                             QStringLiteral("Humans"));
        // Both values go in with one arg() call, so a region name that itself contains "%2" is not
        // filled in again.
        b.lines << QStringLiteral("%1 · %2").arg(or_text(held.get_text(QStringLiteral("name")), QStringLiteral("Target region")), target);
        // The stage is counted from 0 in the data and from 1 on screen: stage 0 of 3 reads "Stage
        // 1 of 3". Missing totals read as 1.
        b.lines << QStringLiteral("Stage %1 of %2 · patrols %3 of %4")
                       .arg(whole(held, "stage", 0) + 1)
                       .arg(whole(held, "stages", 1))
                       .arg(whole(held, "kills", 0))
                       .arg(whole(held, "kills_needed", 1));
        b.lines << QStringLiteral("Territorial work %1 of %2").arg(real(held, "work"), 0, 'f', 1).arg(real(held, "work_needed"), 0, 'f', 1);
        b.lines << QStringLiteral("Defeat hostile patrols in the target region, then report each stage. Control takes time after enough work is completed.");
        Control report;
        report.name = QStringLiteral("report");
        report.label = QStringLiteral("Report stage");
        // A reason in the snapshot replaces the standard sentence whether or not the button is
        // enabled.
        report.effect = or_text(held.get_text(QStringLiteral("report_reason")),
                                QStringLiteral("reports your completed patrol objective from the target region."));
        report.enabled = !pending && held.get_bool(QStringLiteral("can_hand_in"));
        report.primary = true;
        report.request = Dict{{"op", "front_hand_in"}};
        Control drop;
        drop.name = QStringLiteral("abandon");
        drop.label = QStringLiteral("Abandon assignment");
        drop.effect = QStringLiteral("clears this assignment; completed territorial work remains.");
        drop.enabled = !pending;
        drop.request = Dict{{"op", "front_abandon"}};
        b.controls << report << drop;
        out << b;
        // A held assignment ends the list here, so the picker and the two offers below appear only
        // without one.
        return out;
    }
    // The region's name: the server's, else the tactical map's row for it, else the layer's.
    QString name = here.get_text(QStringLiteral("name"));
    if (name.isEmpty() && !here.get_text(QStringLiteral("region")).isEmpty())
        name = OneMap::tac_row(snap, here.get_text(QStringLiteral("region"))).get_text(QStringLiteral("name"));
    if (name.isEmpty()) name = snap.get_text(QStringLiteral("layer_name"));
    b.lines << or_text(name, QStringLiteral("Current region"));
    b.lines << QStringLiteral("Support a faction in this region, or open eligible frontier land as No Man's Land. Territorial work and "
                              "faction standing are separate; fighting patrols may still change standing.");
    b.picker = true;
    const QString region = here.get_text(QStringLiteral("region"));
    Control support;
    support.name = QStringLiteral("support");
    support.label = QStringLiteral("Support control");
    support.effect = or_text(here.get_text(QStringLiteral("capture_reason")), QStringLiteral("takes a patrol assignment for your chosen faction in this region."));
    support.enabled = !pending && !active && here.get_bool(QStringLiteral("can_capture"));
    support.primary = true;
    // A faction outside FACTIONS is sent as the first one, which is also the entry build() then
    // selects in the picker, so the request matches what the player sees.
    support.request = Dict{{"op", "front_accept"}, {"region", region}, {"faction", FACTIONS.contains(faction) ? faction : FACTIONS.first()}, {"neutralize", false}};
    Control open;
    open.name = QStringLiteral("neutral");
    open.label = QStringLiteral("Open neutral territory");
    open.effect = or_text(here.get_text(QStringLiteral("neutralize_reason")),
                          QStringLiteral("takes a patrol assignment to open eligible tier 5 or 6 land as No Man's Land."));
    open.enabled = !pending && !active && here.get_bool(QStringLiteral("can_neutralize"));
    // The picker has no say here: the faction is fixed, and neutralize tells this request from the
    // support one, which shares the same op.
    open.request = Dict{{"op", "front_accept"}, {"region", region}, {"faction", "humans"}, {"neutralize", true}};
    b.controls << support << open;
    if (const QString reason = here.get_text(QStringLiteral("reason")); !reason.isEmpty()) b.lines << reason;
    out << b;
    return out;
}

void FrontsCard::build(QuestPanel& p)
{
    const QList<Band> list = bands(p.snap(), p.front_faction(), p.front_pending());
    if (list.isEmpty()) return;
    const bool wide = p.wide();
    auto* card = new KitPanel();
    card->setObjectName(QStringLiteral("FrontsCard"));
    auto box = Kit::card_box();
    box->set_content_margins(QMarginsF(12, 8, 12, 8));
    card->set_box(box);
    auto* col = new QVBoxLayout(card);
    col->setSpacing(wide ? 6 : 8);
    card->sync_margins();
    TipLabel* head = wide ? Kit::head(QStringLiteral("Territorial assignments")) : Kit::caps(QStringLiteral("Territorial assignments"));
    head->setObjectName(QStringLiteral("FrontsHead"));
    col->addWidget(head);
    for (const Band& b : list) {
        auto* band = new QWidget();
        // Both forms of the patrol band get the same object name, so it stays the same when an
        // assignment is taken or dropped.
        band->setObjectName(b.picker || b.caption == u"Patrol assignment" ? QStringLiteral("PatrolBand") : QStringLiteral("AssaultBand"));
        QVBoxLayout* text_col = nullptr;
        QBoxLayout* controls = nullptr;
        if (wide) {
            auto* row = KitBoxes::row(band, 16, QMargins());
            auto* left = new QWidget();
            text_col = KitBoxes::column(left, 2, QMargins());
            row->addWidget(left, 1);
            auto* right = new QWidget();
            controls = KitBoxes::column(right, 8, QMargins());
            row->addWidget(right, 0, Qt::AlignVCenter);
        } else {
            text_col = KitBoxes::column(band, 8, QMargins());
            // On the narrow sheet both names mean one layout, so picker and buttons follow the
            // text in the same column; on the wide one they stand in a second column, and the
            // text's stretch of 1 takes the spare width.
            controls = text_col;
        }
        TipLabel* cap = Kit::caps(b.caption, nullptr, wide ? QColor(Pal::INK_200) : QColor(Pal::INK_300));
        text_col->addWidget(cap);
        for (const QString& line : b.lines) {
            TipLabel* l = Kit::label(line, Pal::BODY_PX);
            l->setObjectName(QStringLiteral("FrontLine"));
            // Names and reasons come from the snapshot; as plain text, any markup characters in
            // them are shown as they are.
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(true);
            text_col->addWidget(l);
        }
        if (b.picker) {
            auto* picker = new KitPicker();
            picker->setObjectName(QStringLiteral("FrontFaction"));
            picker->setToolTip(Kit::tip(QStringLiteral("Support"), QStringLiteral("chooses who gains control from a capture assignment.")));
            for (const QString& key : FACTIONS) picker->addItem(faction_word(key), key);
            const int at = std::max(0, int(FACTIONS.indexOf(p.front_faction())));
            picker->setCurrentIndex(at);
            picker->setFont(Kit::sized(Kit::body_font(), Kit::text_px(Pal::BODY_PX)));
            picker->setMinimumContentsLength(10);
            picker->setMinimumWidth(200);
            picker->setMinimumHeight(wide || Kit::phone() ? int(Kit::TAP_PX) : 28);
            // activated fires on the player's choice only, so the setCurrentIndex above does not
            // call the panel. Entries are added in the order of FACTIONS, which lets the row index
            // find the key.
            QObject::connect(picker, &QComboBox::activated, &p, [panel = &p](int i) {
                if (i >= 0 && i < FACTIONS.size()) panel->set_front_faction(FACTIONS.at(i));
            });
            controls->addWidget(picker, 0, Qt::AlignLeft);
        }
        for (const Control& c : b.controls) {
            TipButton* btn = Kit::button(c.label, Kit::tip(c.label, c.effect), c.primary ? QStringLiteral("primary") : QStringLiteral("quiet"));
            btn->setObjectName(QStringLiteral("Front_") + c.name);
            btn->setEnabled(c.enabled);
            if (wide) btn->setMinimumHeight(int(Kit::TAP_PX));
            // The handler outlives the list of bands, a local of this call, so it keeps its own
            // copy of the request. With the panel as context, the connection ends when the panel
            // does.
            const Dict request = c.request;
            QObject::connect(btn, &QAbstractButton::clicked, &p, [panel = &p, request] { panel->press_front(request); });
            controls->addWidget(btn);
        }
        col->addWidget(band);
    }
    p.list_box()->addWidget(card);
}
