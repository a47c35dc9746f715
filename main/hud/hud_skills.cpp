/*
 * Connects the skills sheet and the tier card to the HUD. The plug registers who takes refusals, a
 * factory for the card and the row of the "skills" screen, and the widgets are made only when
 * those callbacks run. Both are children of the HUD layer, reached through hud.sheets(): the sheet
 * by a raw pointer that is cleared on destruction, the card through a seat that holds it weakly.
 * Their requests leave through hud.send().
 */
#include "main/hud/hud_skills.h"

#include "engine/frame_loop.h"
#include "hud/hud_layer.h"
#include "hud/skill_polls.h"
#include "main/core/root_core.h"
#include "main/hud/hud.h"
#include "main/workspace/root_workspace.h"
#include "skills/skills_panel.h"
#include "skills/tier_card.h"

#include <QPointer>

using engine::Dict;

namespace {

// The HUD's tier card seam filled with the card (the card lives in the HUD layer; the seat only
// points at it). A visible card closes as soon as a centre screen opens.
class TierSeat : public HudTierCard {
public:
    TierSeat(TierCard* card, Hud& hud) : card_(card)
    {
        engine::follow_ticks(link_, true, card, [this, &hud](double) {
            if (card_ && card_->isVisible() && hud.screens().centre_open()) card_->close();
        });
    }
    // The tick handler captures this, while the card belongs to the layer and can outlive the
    // seat: left connected, a later tick would read a destroyed card_.
    ~TierSeat() override { QObject::disconnect(link_); }
    bool visible() const override { return card_ && card_->isVisible(); }
    void apply_view(const Dict& view) override
    {
        if (card_) card_->apply_view(view);
    }
    void apply_snapshot(const Dict& snap) override
    {
        if (card_) card_->apply_snapshot(snap);
    }
    void apply_skills_view(const Dict& view) override
    {
        if (card_) card_->apply_skills_view(view);
    }
    void open(const QRectF& rect) override
    {
        if (card_) card_->open(rect);
    }
    void place(const QRectF& rect) override
    {
        if (card_) card_->place(rect);
    }
    void close() override
    {
        if (card_) card_->close();
    }

private:
    // Turns null when the layer deletes the card; visible() then answers false and the other calls
    // do nothing.
    QPointer<TierCard> card_;
    QMetaObject::Connection link_;
};

}  // namespace

// The callbacks hold hud by reference, so it must outlive the registrations and both widgets.
void HudSkills::plug(Hud& hud)
{
    HudSlots& s = hud.slots();
    // By doing, the shown sheet takes the refusals of its own requests on its status line.
    s.add_refusal_sheet({Sheet::Skills, [&hud] { return hud.sheets().skill_sheet && hud.sheets().skill_sheet->visible(); },
                         [&hud](const QString& reason) {
                             // Looked up at call time, because the screen row makes the sheet
                             // later and it may be gone again.
                             if (hud.sheets().skill_sheet) hud.sheets().skill_sheet->refuse(reason);
                         }});
    hud.sheets().make_tier_card = [&hud]() -> std::unique_ptr<HudTierCard> {
        QWidget* layer = hud.shell().hud_layer;
        if (!layer) return nullptr;
        auto* card = new TierCard(layer);
        QObject::connect(card, &TierCard::order_asked, card, [&hud](const Dict& op) { hud.send(op); });
        return std::make_unique<TierSeat>(card, hud);
    };
    // The refusal entry and the card factory stand without a workspace; only the screen row needs
    // one.
    if (!hud.workspace()) return;
    s.screens().add({QStringLiteral("skills"),
                     [&hud](QWidget* layer) -> ScreenPanel {
                         auto* panel = new SkillsPanel(layer);
                         // Converted while the panel is whole: destroyed comes from the QObject
                         // destructor, when the SkillsPanel part is already gone, so the handler
                         // may only compare this address.
                         SkillSheet* sheet = panel;
                         hud.sheets().skill_sheet = sheet;
                         QObject::connect(panel, &QObject::destroyed, layer, [&hud, sheet] {
                             // If a second sheet was stored before the first one died, the pointer
                             // differs and the newer sheet stays registered.
                             if (hud.sheets().skill_sheet == sheet) hud.sheets().skill_sheet = nullptr;
                         });
                         QObject::connect(panel, &SkillsPanel::order_asked, panel, [&hud](const Dict& op) { hud.send(op); });
                         QObject::connect(panel, &SkillsPanel::help_asked, panel, [&hud](const QString& topic) {
                             hud.screens().open(QStringLiteral("help"), Dict{{"topic", topic}}, nullptr);
                         });
                         QObject::connect(panel, &SkillsPanel::tiers_asked, panel, [&hud] { hud._open_tier_card(); });
                         return {panel, panel};
                     },
                     [&hud](const Dict& route, QWidget*) { hud._open_skills(route.get_bool(QStringLiteral("resume"))); },
                     {},
                     {},
                     // Built afresh for a room the shell narrowed.
                     [&hud] {
                         if (hud.sheets().skill_sheet) hud.sheets().skill_sheet->apply_snapshot(hud.root().snap);
                     }});
}
