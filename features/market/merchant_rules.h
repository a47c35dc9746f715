#pragma once
// What the merchant panel shows, as pure functions of the snapshot and the panel's state: the
// faction views and rows, the counts held and purchase status, the repaint stamp, the Quests
// tab's costs, chips and reroll answer, the Shop's taxonomy and card filters, the rumour's state
// and the Standing log's times.

#include "engine/var.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <array>
#include <optional>

class MerchantRules {
public:
    MerchantRules() = delete;

    struct TabDef {
        const char* key;
        const char* name;
        const char* effect;
    };
    static const std::array<TabDef, 3> TABS;
    static const QStringList FACTIONS;
    static const QStringList NOT_GOODS;
    static const QStringList SLOT_ORDER;
    static constexpr int SHORT_TITLE_W = 540;
    static constexpr int PHONE_BAR_ROOM = 12;
    static constexpr int SNAP_ROW_MAX = 72;
    static constexpr int STANDING_W = 72;  // the standing price column
    static constexpr int SCRIP_W = 96;     // the Scrip price column
    static constexpr int MARK_W = 52;
    static constexpr double NONE = -99.0;
    static constexpr double REACH = 0.000001;
    static const QString RUMOUR_WHAT;

    // The tab name of a key of TABS; empty for another key.
    static QString tab_name(const QString& key);

    // ---- the snapshot ----
    static engine::Dict views_of(const engine::Dict& snap);
    static engine::Dict view_of(const engine::Dict& snap, const QString& faction);
    static engine::Dict goal_of(const engine::Dict& snap);
    static engine::Array rows_of(const engine::Dict& snap, const QString& faction);
    static engine::Dict row_of(const engine::Array& rows, const QString& id);
    static QString word(const QString& key);
    static QString plural(const QString& key);
    // The view's label, else its level, else fallback.
    static QString label_of(const engine::Dict& view, const QString& fallback);

    // ---- merchant rows ----
    static bool pinnacle(const engine::Dict& row);
    static bool goods(const engine::Dict& row);
    static QString goods_key(const engine::Dict& row);
    static QString goods_name(const engine::Dict& row);
    static int lot(const engine::Dict& row);
    // How many of the row the player holds, at the merchant of faction.
    static int owned(const engine::Dict& snap, const QString& faction, const engine::Dict& row);
    struct Status {
        QString text;
        QColor colour;
        bool buy = false;
    };
    // A row's (or a record of `standing` and `fee` totals') purchase status.
    static Status status(double standing, qint64 scrip, const engine::Dict& row);
    static QString thousands(qint64 value);
    static QString no_widow(const QString& text);

    // ---- the panel ----
    static QString title(const QString& faction, int width);
    static QString greeting(const engine::Dict& view, const QString& faction);
    // Where a purchase of the picked row would leave the standing; NONE when nothing is picked
    // on the Shop tab or the pick names no row.
    static double after_value(const engine::Dict& snap, const QString& faction, const QString& tab,
                              const QString& pick, int qty);
    // The goal's standing when the goal is this faction's; NONE otherwise.
    static double goal_tick(const engine::Dict& snap, const QString& faction);

    struct StampInputs {
        QString faction, tab, pick, confirm, reply;
        int qty = 1;
        bool can_only = false;
        QString section = QStringLiteral("all");
        QString slot;
        int class_filter = -1;
        bool phone = false;
        bool narrow = false;
    };
    // The JSON text of every input of a repaint.
    static QByteArray stamp(const engine::Dict& snap, const StampInputs& in);

    // ---- Quests ----
    static double abandon_cost(double reward);
    // The reroll answer among the lines new since the press; none while there is none.
    static std::optional<QString> take_reply(const QStringList& saved, const QStringList& now);
    static QStringList texts_of(const engine::Var& log);
    static QString kind_word(const engine::Dict& snap, const QString& kind);
    static QString kind_icon(const QString& kind);
    // The chips of a quest; as_offer gives a restitution offer its hunt wording.
    static QStringList chip_parts(const engine::Dict& quest, const QString& faction, bool as_offer);
    static QColor chip_colour(const QString& chip);
    // The price of a reroll: the abandon cost, at most the standing (none below 0).
    static double reroll_price(double reward, double standing);
    static QString reroll_price_text(double price, const QString& faction);

    // ---- Shop ----
    // [[key, label, subs]] in fixed order; only `module` has subs.
    static engine::Array shop_taxonomy(const engine::Array& rows);
    struct Filter {
        bool can_only = false;
        QString section = QStringLiteral("all");
        QString slot;
        int class_filter = -1;
    };
    struct Card {
        QString key;  // titan, goods, hull, module
        QString title;
        QList<engine::Dict> rows;
    };
    // The cards the Shop paints and the rows each keeps, the rows sorted by standing, then fee.
    static QList<Card> shop_cards(const engine::Array& rows, const Filter& f, double standing, qint64 scrip);
    // The name a shop row shows at the merchant of faction.
    static QString shop_name(const engine::Dict& row, const QString& faction);
    // The row's tooltip effect.
    static QString card_tip(const engine::Dict& row, int owned, const Status& status);

    // ---- Standing and rumour ----
    // The Buy text and its reason (empty: the button is enabled).
    static QPair<QString, QString> rumour_state(const engine::Dict& offer, bool docked, qint64 scrip,
                                                const QString& faction);
    // "MM-dd hh:mm" of a unix time in the zone, with the offset of that date.
    static QString log_time(qint64 at, const QTimeZone& zone);
};
