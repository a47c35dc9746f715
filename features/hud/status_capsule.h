#pragma once
// The status capsule "StatusCapsule": the small pill at the top of the map view. Its stack
// holds the top row (region word, cell, place, scanner text, the danger, storm and shield
// chips, latency, the Settings cog and the chat pill), the notice row, the banner row, the
// full card (the alert row with the combat line and three lines of borrowed elements) and,
// last, the news ticker. It shows what the HUD hands it; every setter writes only what
// differs, so a capsule that does not change causes no layout work.

#include "kit/kit_panel.h"

#include <QColor>
#include <memory>

class ElideLabel;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class SurfaceBox;
class TipButton;
class TipLabel;

class StatusCapsule : public KitPanel {
    Q_OBJECT
public:
    static constexpr int ROW_GAP = 6;
    static constexpr int ITEM_GAP = 12;
    static constexpr int SEATED_GAP = 8;
    static constexpr int LOCATION_GAP = 10;
    static constexpr int SIDE = 16;

    enum class Look { Rest, Open, Alert, AlertRow };
    // Where a borrowed element goes.
    enum class Slot { Notice, Banner, Line1, Line2, Line3 };

    explicit StatusCapsule(QWidget* parent = nullptr);

    // Moves an element built elsewhere into one of the capsule's rows.
    void adopt(QWidget* element, Slot slot, int stretch = 0);
    // The news ticker as the last row, stretched to the capsule's width.
    void add_ticker(QWidget* ticker);

    void set_location(const QString& word, const QString& cell, const QString& place, const QString& tip);
    void set_word_look(const QString& tip, const QColor& tone);
    void set_chip(TipLabel* chip, const QString& text, const QString& tip, bool shown);
    void set_look(Look look);
    Look look() const { return look_; }
    // Blends the rest and open boxes' edge toward the flare edge (the combat glow).
    void set_edge_mix(double mix);
    void set_phone(bool phone);

    // Small writers that compare first.
    static void put_text(QLabel* label, const QString& text);
    static void put_tip(QWidget* w, const QString& tip);
    static void put_shown(QWidget* w, bool on);
    static void put_tone(QWidget* w, const QColor& tone);

    QVBoxLayout* stack() const { return stack_; }
    QWidget* top_row = nullptr;
    QWidget* location = nullptr;
    QLabel* glyph = nullptr;
    TipLabel* cap_layer = nullptr;
    TipLabel* cap_cell = nullptr;
    TipLabel* cap_place = nullptr;
    TipLabel* scanner = nullptr;
    TipLabel* danger_chip = nullptr;
    TipLabel* storm_chip = nullptr;
    TipLabel* shield_chip = nullptr;
    QWidget* ms_rule = nullptr;
    TipLabel* cap_ms = nullptr;
    TipButton* settings_cog = nullptr;
    TipButton* chat_pill = nullptr;
    QWidget* notice_row = nullptr;
    QWidget* banner_row = nullptr;
    QWidget* full = nullptr;
    QWidget* alert_row = nullptr;
    TipLabel* alert_title = nullptr;
    ElideLabel* alert_line = nullptr;
    QWidget* line1 = nullptr;
    QWidget* line2 = nullptr;
    QWidget* line3 = nullptr;
    QWidget* ticker_row = nullptr;
    QColor edge_rest;

private:
    QVBoxLayout* stack_ = nullptr;
    std::shared_ptr<SurfaceBox> rest_, open_, alert_, alert_row_box_;
    Look look_ = Look::Rest;
    double edge_mix_ = -1.0;
    bool phone_ = false;
};
