#pragma once
// What the HUD needs of the card widgets (contact, threat, station and structure cards, made
// by the fleets family) and of the structure menu: a small seam, with null stand-ins that hold
// the row they were given and draw a plain frame. The real cards are connected by the root
// node's start-up when their family is built.

#include "engine/var.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

// One card widget; the card owns its widget and frees it when it goes.
class HudCard {
public:
    static constexpr int STEP = 46;         // a card of 43 px and a 3 px gap
    static constexpr int THREAT_STEP = 103;  // a threat card and its gap
    static int step_for(bool threat) { return threat ? THREAT_STEP : STEP; }

    virtual ~HudCard() = default;
    virtual QWidget* widget() = 0;
    virtual void set_tile(const engine::Dict& row, bool friendly, bool active) = 0;
    virtual void set_threat(bool on) = 0;
    virtual void set_reduced_flash(bool on) = 0;
    // The id of the row shown now, as text ("" before the first row).
    virtual QString card_id() const = 0;

    // The card's asks, set by the HUD.
    std::function<void()> on_chosen;
    std::function<void(bool solo)> on_attack;
    std::function<void()> on_hold;
    std::function<void()> on_inspect;
};

// Makes card widgets.
class HudCards {
public:
    virtual ~HudCards() = default;
    virtual std::unique_ptr<HudCard> make_card(QWidget* parent) = 0;
};

// The stand-in card: a framed box with the row's name in plain text; no bars, no buttons.
class NullCard : public HudCard {
public:
    explicit NullCard(QWidget* parent);
    ~NullCard() override;
    QWidget* widget() override { return frame_; }
    void set_tile(const engine::Dict& row, bool friendly, bool active) override;
    void set_threat(bool on) override;
    void set_reduced_flash(bool on) override { reduced_flash = on; }
    QString card_id() const override;

    engine::Dict row;
    bool friendly = false;
    bool active = false;
    bool threat = false;
    bool reduced_flash = false;
    int tiles = 0;  // how many times a row was given

private:
    QWidget* frame_ = nullptr;
    QLabel* name_ = nullptr;
};

class NullCards : public HudCards {
public:
    std::unique_ptr<HudCard> make_card(QWidget* parent) override { return std::make_unique<NullCard>(parent); }
};

// The structure menu of the charter holdings family.
class HudStructureMenu {
public:
    virtual ~HudStructureMenu() = default;
    virtual bool visible() const { return false; }
    virtual QString structure_id() const { return QString(); }
    virtual void open(const engine::Dict& row, const engine::Var& jump_points, double top) {}
    virtual void refresh(const engine::Dict& row, const engine::Var& jump_points) {}
    virtual void close() {}
    // The popup on the HUD layer, for the HUD's stacking; null while there is none.
    virtual QWidget* widget() const { return nullptr; }
};

// The ship inspect sheet of the fleets family, for own ships and scanned contacts.
class HudInspect {
public:
    virtual ~HudInspect() = default;
    virtual bool visible() const { return false; }
    virtual void open(const QString& id, bool own, const engine::Dict& snap) {}
    virtual void refresh(const engine::Dict& snap) {}
};
