#pragma once
// Rich tooltips: the item card (a module's name, tags and stat rows with comparison chips), the
// text card for long or multi-line tooltip texts, size letters and badges, and the wells that
// decide which fitted module an item is compared with.

#include "engine/var.h"
#include "kit/box_style.h"
#include "kit/palette.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
class QLabel;
class TipLabel;

class ItemTip {
public:
    ItemTip() = delete;

    // A stat row: label, number, and the shown text (the number as written with its unit).
    struct Row {
        QString label;
        double number = 0.0;
        QString shown;
        bool operator==(const Row& o) const { return label == o.label && number == o.number && shown == o.shown; }
    };
    // A comparison chip; an empty text means no chip.
    struct Change {
        QString text;
        bool good = false;
    };

    static constexpr double WIDTH = 252.0;
    static constexpr int MAX_ROWS = 10;
    static inline const QStringList HERO_KEYS{"DPS", "Shield", "Fight hull", "Move cut", "Cargo",
                                              "Grapple", "Silence", "Battery", "Range"};
    static inline const QStringList LOWER_GOOD{"Cycle", "Grid", "Lock", "Shot cost", "Jump wind-up"};
    static inline const QStringList CARD_KEYS{"Grid", "Rank", "Quality", "Durability"};
    static inline const QStringList SKIP_KEYS{"Size"};
    static inline const QStringList WEAPON_SLOTS{"weapon", "miner", "harvester"};
    static inline const QStringList SYSTEM_SLOTS{"jam", "grapple", "hull_brace", "sensor", "reactor",
                                                 "mobility", "suppression", "interception", "salvager",
                                                 "mender", "shield_mender", "spine", "rib"};
    static inline const QStringList FAMILIES{"defence", "offence", "utility"};
    static inline const QStringList WEAPON_FAMILIES{"gun", "driver", "lance"};
    static const engine::Dict& DEFAULT_WELLS();
    static const QHash<QString, QString>& FAMILY();
    static inline const QStringList SIZE_TAGS{"S", "M", "L", "H", "X", "XX"};
    static inline const QStringList SIZE_NAMES{"Small", "Medium", "Large", "Huge", "Massive", "Colossal"};
    static inline const QStringList SIZE_HULLS{"Patrol", "Frigate", "Destroyer", "Cruiser", "Carrier", "Dreadnought"};
    static constexpr const char* WORKSPACE_PEEK_ACTIVE = "workspace_peek_active";

    // Makes kit labels, buttons and tab strips show long tooltips as text cards.
    static void install();

    static QList<Row> stats(const engine::Var& item);
    static QString words(const engine::Var& item);
    static std::optional<Row> hero(const QList<Row>& rows);
    static Change change(const Row& row, const QList<Row>& other_rows);
    static QLabel* chip(const QString& text, bool good);
    static QString well(const QString& slot);
    static bool typed(const engine::Dict& layout);
    static QString well_in(const engine::Var& item, const engine::Dict& layout);
    static engine::Dict fitted_like(const engine::Var& ship, const engine::Var& item);
    // against: a fitted module, an empty dictionary for an empty well, or null for none.
    static QWidget* build(const engine::Var& item, const engine::Var& against = engine::Var(),
                          const QString& note = QString(), const QColor& note_tone = Pal::INK_300);
    static QString size_tag(const engine::Var& item);
    static TipLabel* size_label(const engine::Var& class_id, QWidget* parent, bool on_tile = false);
    static TipLabel* size_badge(QWidget* tile, const engine::Var& item);
    static QWidget* tip_for(const engine::Var& item, const engine::Var& against = engine::Var(),
                            const QString& note = QString(), const QColor& note_tone = Pal::INK_300);
    static bool wants_card(const QString& text);
    static QWidget* custom_tip(const QString& text);
    static QWidget* text_card(const QString& text);
    static BoxRef chip_box(const QColor& tone);
    static BoxRef badge_box(bool on_tile);

    // class_id read as an integer held within 0..5.
    static int size_class(const engine::Var& class_id);
    // The card the next tooltip of an item control shows (taken by the card maker once).
    static void _show_next(QWidget* card);

    class PeekButton;
    class Cell;
    class Tag;
    class TextTag;
};
