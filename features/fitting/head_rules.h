#pragma once
// The words and enabled states of the ship as a whole on the fitting sheet: the ship tabs, the
// head's title, the insurance button, Unfit all and the saved fittings' controls. Every
// disabled control keeps a tooltip whose effect gives the first reason that applies.

#include "engine/var.h"

#include <QList>
#include <QPair>
#include <QString>

class HeadRules {
public:
    HeadRules() = delete;

    static constexpr int SHIP_NAME_LEN = 24;
    static constexpr int TABS_NAMED_MAX = 5;
    static constexpr qint64 CARRIER = 4;

    struct Control {
        QString text;
        QString tip;
        bool enabled = true;
        bool moss = false;     // the insured look
        bool primary = false;  // Save fit while nothing is picked
    };

    static QString display_name(const engine::Var& ship);
    static bool berthed(const engine::Var& ship);
    static bool carrier(const engine::Var& ship);
    // The tab's number: the place counted from 1, modulo 10.
    static int tab_number(int place);
    static QString tab_text(int place, const engine::Var& ship, int ships);
    static QString tab_tip(int place, const engine::Var& ship);
    static QString faction_word(const engine::Var& ship);
    static QString hull_title(const engine::Var& ship);
    static QString title(const engine::Var& ship);
    static QString title_tip(const engine::Var& ship);
    static QString term_left(qint64 minutes);
    static bool free_port(const engine::Dict& snap);
    static qint64 fitted_count(const engine::Var& ship);

    static Control insure(const engine::Var& ship, qint64 scrip);
    static Control tempo(const engine::Var& ship);
    static Control unfit_all(const engine::Var& ship, const engine::Dict& snap);
    // The saved fittings' entries: (id, "%s (%d)").
    static QList<QPair<QString, QString>> fit_entries(const engine::Var& fittings);
    static Control fit_pick(const engine::Var& ship, bool any);
    static Control apply(const engine::Var& ship, bool any);
    static Control remove_fit(bool any);
    static Control save_fit(const engine::Var& ship, bool picked);
};
