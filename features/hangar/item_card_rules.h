#pragma once
// What the item card shows and offers for one module, worked out from the module record, the
// ship it is fitted on, the selected ship and the snapshot alone: finding the module, the
// stamp that decides a rebuild, the berths, the upgrade, rank, repair, remove or fit and
// recycle sections with every button's text, state and tooltip, the description without
// repeated stats, and the ship word.

#include "engine/var.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ItemCardRules {
public:
    ItemCardRules() = delete;

    static constexpr qint64 QUANTUM_SCRIP = 10000;
    static constexpr int RANK_MAX = 10;
    // The grade one raise reaches, and the Quanta for one raise when the balance block is silent.
    static const QHash<QString, QString>& NEXT();
    static const QHash<QString, qint64>& COST();
    static inline const QStringList FACTION_BLUEPRINTS{"raiders", "sentries", "breakers"};

    // ---- the module and the stamp ----
    struct Found {
        engine::Dict item;
        engine::Var ship;  // the ship it is fitted on; null for the stash
        bool found = false;
        bool fitted() const { return !ship.is_null(); }
    };
    // The ships' fitted lists in order, then the stash; the first entry with that id.
    static Found find(const engine::Dict& snap, const engine::Var& item_id);
    // Two ids name the same thing when their texts are equal.
    static QString id_text(const engine::Var& id);
    static bool same_id(const engine::Var& a, const engine::Var& b);
    // The compact JSON of what the card is built from; the berths its rules read are part of it.
    static QString stamp(const Found& found, const engine::Var& selected, const engine::Dict& snap, qint64 balance_gen);
    // A ship is berthed when its row's `in_space` is false; an unknown id is not.
    static bool berthed(const engine::Dict& snap, const engine::Var& ship);
    static bool any_berthed(const engine::Dict& snap);

    // ---- texts ----
    static QString card_words(const engine::Var& item);
    // The ship's custom name, else its name, else "a ship", with its place in the list (mod 10).
    static QString ship_word(const engine::Dict& snap, const engine::Var& ship);
    static qint64 step_cost(const QString& grade);
    static qint64 quantum_scrip();
    // "Common" for a missing or empty grade.
    static QString grade_of(const engine::Dict& item);
    static QString faction_word(const QString& faction);
    // An id shown capitalised: underscores read as blanks, every word begun with a capital.
    static QString capitalised(const QString& id);
    // The tags row's tooltip.
    static QString tags_tip(const engine::Dict& item);

    // ---- sections ----
    struct Button {
        bool shown = false;
        QString text;
        bool enabled = false;
        QString tip;
        bool primary = false;
    };
    struct Offer {
        qint64 qty = 0;
        Button button;
    };
    enum class Upgrade { None, Rarity, Priced, Quanta };
    struct Card {
        bool fitted = false;
        bool berthed = false;  // the berth the card's rank, repair, remove and fit ask
        Upgrade upgrade = Upgrade::None;
        Button raise;
        QList<Offer> offers;
        bool rank_shown = false;
        QString rank_line;
        Button rank_down, rank_up;
        Button repair;
        Button remove;
        Button fit;
        bool recycle = false;
        Button break_down, research;
        QString break_note;
        QString research_text;
        bool dock_note = false;
        engine::Var owner;  // the ship rank and repair act on
    };
    // selected: the selected ship (the one a stash module would be fitted to).
    static Card card(const Found& found, const engine::Var& selected, const engine::Dict& snap);

    // The parts of a bill: "%d %s" per material, named from material_info (else capitalised).
    static QStringList bill_parts(const engine::Var& bill, const engine::Dict& snap);
    // The Quanta offers when the Quanta held fall short of the cost.
    static QList<qint64> offers(qint64 cost, qint64 held);
    static QString research_text(const engine::Dict& item, const engine::Dict& snap);
};
